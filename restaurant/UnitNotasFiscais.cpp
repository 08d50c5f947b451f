/*
 * Lists invoices and lets the user add one through an entry panel or delete the selected one. The
 * constructor builds the list, the hidden panel and the buttons, and the first show loads the
 * list. Nova Nota Fiscal reloads the units, resets every field and then shows the panel. Confirmar
 * hands the fields to NotasFiscais::incluir: on refusal the focus goes to the field the result
 * names; on success the list is reloaded and the panel hidden. Delete asks first, then reloads the
 * list before telling the result, and an event filter makes Enter move to the next field.
 */
#include "restaurant/UnitNotasFiscais.h"
#include "base/CabecalhoTela.h"
#include "base/ComboBusca.h"
#include "base/Mensagem.h"
#include "base/Relogio.h"
#include "base/Telas.h"
#include "base/CamposEdicao.h"
#include "restaurant/NotasFiscais.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The one instance of this screen, passed by reference to Telas::abrir in abrirNotasFiscais.
TFrmNotasFiscais *FrmNotasFiscais = nullptr;

TFrmNotasFiscais::TFrmNotasFiscais(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Notas Fiscais"));
    resize(900, 600);
    auto *layout = new QVBoxLayout(this);
    imgCabecalho = criarCabecalhoTela(this);
    layout->addWidget(imgCabecalho);

    lista = new TelaLista(this);
    dbgNF = lista->grade();
    dbgNF->setObjectName(QStringLiteral("dbgNF"));
    lista->definirConsulta(NotasFiscais::sqlLista());
    // The list stands on its last row: it is read from there, a batch at a
    // time as the user scrolls up, whatever the years of invoices behind it.
    lista->definirLeituraDoFim(NotasFiscais::partesLista(), NotasFiscais::chavesLista());
    lista->definirColunas({{QStringLiteral("DATA_ENTRADA"), QStringLiteral("Data de Entrada"), FormatoColuna::Data, 110},
                           {QStringLiteral("DATA_SAIDA"), QStringLiteral("Data de Saída"), FormatoColuna::Data, 110},
                           {QStringLiteral("QTD_ADULTOS"), QStringLiteral("Qtd. Hóspedes"), FormatoColuna::Texto, 100},
                           {QStringLiteral("NUMERO"), QStringLiteral("UH"), FormatoColuna::Texto, 70},
                           {QStringLiteral("NOME"), QStringLiteral("Nome"), FormatoColuna::Texto, 300},
                           {QStringLiteral("VALOR"), QStringLiteral("Valor das Diárias"), FormatoColuna::Dinheiro, 130}});
    layout->addWidget(dbgNF, 1);

    pnlNota = new QGroupBox(QStringLiteral("Informe os dados da Nota Fiscal"), this);
    pnlNota->setObjectName(QStringLiteral("pnlNota"));
    auto *campos = new QFormLayout(pnlNota);
    cbCliente = new QComboBox(pnlNota);
    cbCliente->setObjectName(QStringLiteral("cbCliente"));
    cbCliente->setMinimumWidth(420);
    // Every customer, read on demand and looked up by the typed name or
    // document: a hotel keeps tens of thousands.
    m_clientes = instalarBusca(cbCliente, DM->Conexao, NotasFiscais::buscaClientes());
    edtHospedes = new QLineEdit(pnlNota);
    edtHospedes->setObjectName(QStringLiteral("edtHospedes"));
    edtHospedes->setMaxLength(4);
    edtHospedes->setMaximumWidth(80);
    dtEntrada = new QDateEdit(pnlNota);
    dtSaida = new QDateEdit(pnlNota);
    for (QDateEdit *d : {dtEntrada, dtSaida}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    cbUH = new QComboBox(pnlNota);
    cbUH->setObjectName(QStringLiteral("cbUH"));
    // The value field starts at "0,00", the same text btnNovoClick puts back, and
    // CamposEdicao::dinheiro sets it up as a money field.
    edtValor = new QLineEdit(QStringLiteral("0,00"), pnlNota);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setMaxLength(20);
    edtValor->setMaximumWidth(140);
    edtValor->setAlignment(Qt::AlignRight);
    CamposEdicao::dinheiro(edtValor);
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), pnlNota);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), pnlNota);
    campos->addRow(QStringLiteral("Cliente:"), cbCliente);
    campos->addRow(QStringLiteral("Qtd. de Hóspedes:"), edtHospedes);
    campos->addRow(QStringLiteral("Data de Entrada:"), dtEntrada);
    campos->addRow(QStringLiteral("Data de Saida:"), dtSaida);
    campos->addRow(QStringLiteral("UH:"), cbUH);
    campos->addRow(QStringLiteral("Valor Total das Diarias: R$"), edtValor);
    auto *botoesNota = new QHBoxLayout;
    botoesNota->addStretch();
    botoesNota->addWidget(btnConfirmar);
    botoesNota->addWidget(btnCancelar);
    campos->addRow(botoesNota);
    layout->addWidget(pnlNota);
    // Hidden until btnNovoClick fills it; Confirmar on a stored invoice and Cancelar both hide it
    // again.
    pnlNota->hide();
    // Enter moves to the next field, except on the two buttons.
    for (QWidget *w : std::initializer_list<QWidget *>{cbCliente, edtHospedes, dtEntrada, dtSaida, cbUH, edtValor})
        w->installEventFilter(this);

    auto *botoes = new QHBoxLayout;
    btnNovo = new QPushButton(QStringLiteral("Nova Nota Fiscal"), this);
    btnExcluir = new QPushButton(QStringLiteral("Excluir Nota Fiscal"), this);
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    // With auto-default off, no button becomes the dialog's default when it gets the focus, so
    // Enter in a field is never taken as a click; the event filter moves the focus instead.
    for (QPushButton *b : {btnNovo, btnExcluir, btnSair, btnConfirmar, btnCancelar})
        b->setAutoDefault(false);
    botoes->addWidget(btnNovo);
    botoes->addWidget(btnExcluir);
    botoes->addStretch();
    botoes->addWidget(btnSair);
    layout->addLayout(botoes);

    connect(btnNovo, &QPushButton::clicked, this, &TFrmNotasFiscais::btnNovoClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TFrmNotasFiscais::btnExcluirClick);
    connect(btnSair, &QPushButton::clicked, this, &TFrmNotasFiscais::btnSairClick);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmNotasFiscais::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmNotasFiscais::btnCancelarClick);
}

void TFrmNotasFiscais::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only the first show sets the header image, loads the list and focuses it, so showing the
    // screen again keeps the rows and the focus it had.
    if (m_mostrada)
        return;
    m_mostrada = true;
    imgCabecalho->setPixmap(imagemPadrao());
    reabrir();
    dbgNF->setFocus();
}

void TFrmNotasFiscais::reabrir() { lista->reabrir(); }

bool TFrmNotasFiscais::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        auto *combo = qobject_cast<QComboBox *>(o);
        // While a combo's popup is open, Enter is left to the combo so it can take the highlighted
        // item. Otherwise the focus moves on and the key is consumed, so it never reaches the
        // dialog.
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !(combo && combo->view()->isVisible())) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFrmNotasFiscais::btnNovoClick()
{
    // The customer search and the units list are read again on each new invoice, so units added
    // since the last one show up.
    m_clientes->reabrir();
    cbUH->clear();
    for (const Linha &l : DM->Conexao.lerTodas(NotasFiscais::sqlUHs()))
        cbUH->addItem(l.texto(QStringLiteral("NUMERO")) + QStringLiteral(" - ") + l.texto(QStringLiteral("ABREV")),
                      l.inteiro(QStringLiteral("ID_UH")));
    // Index -1 leaves both combos with no choice, so a note confirmed without picking either is
    // sent with id 0.
    cbCliente->setCurrentIndex(-1);
    cbUH->setCurrentIndex(-1);
    dtEntrada->setDate(Relogio::hoje());
    dtSaida->setDate(Relogio::hoje());
    edtHospedes->setText(QStringLiteral("1"));
    edtValor->setText(QStringLiteral("0,00"));
    pnlNota->show();
    cbCliente->setFocus();
}

void TFrmNotasFiscais::btnConfirmarClick()
{
    NotasFiscais::Nota n;
    n.entrada = dtEntrada->date();
    n.saida = dtSaida->date();
    n.hospedes = edtHospedes->text();
    // With no unit or customer chosen (index -1) the id is sent as 0; whether that is accepted is
    // up to NotasFiscais::incluir.
    n.idUH = cbUH->currentIndex() < 0 ? 0 : cbUH->currentData().toLongLong();
    n.idCliente = cbCliente->currentIndex() < 0 ? 0 : cbCliente->currentData().toLongLong();
    // The typed value goes through formatarDinheiro before it is stored in the note.
    n.valor = CamposEdicao::formatarDinheiro(edtValor->text());
    const NotasFiscais::Resultado r = NotasFiscais::incluir(DM->Conexao, n);
    if (!r.feito) {
        Mensagem::info(r.mensagem);
        using C = NotasFiscais::Campo;
        // The field that r.foco names gets the focus so the user can correct it. Any Campo value
        // not listed here, including one for the entry date, puts the focus on the value field.
        QWidget *foco = r.foco == C::Saida      ? static_cast<QWidget *>(dtSaida)
                        : r.foco == C::Hospedes ? static_cast<QWidget *>(edtHospedes)
                        : r.foco == C::UH       ? static_cast<QWidget *>(cbUH)
                        : r.foco == C::Cliente  ? static_cast<QWidget *>(cbCliente)
                                                : static_cast<QWidget *>(edtValor);
        foco->setFocus();
        return;
    }
    // The list is reloaded before the message so the new invoice is already in it behind the
    // message.
    reabrir();
    Mensagem::info(r.mensagem);
    pnlNota->hide();
    dbgNF->setFocus();
}

void TFrmNotasFiscais::btnCancelarClick()
{
    pnlNota->hide();
    dbgNF->setFocus();
}

void TFrmNotasFiscais::btnExcluirClick()
{
    // With an empty list there is nothing to delete, and the click does nothing and says nothing.
    if (lista->vazia())
        return;
    const qint64 id = lista->inteiro(QStringLiteral("ID_NF"));
    // A row whose ID_NF is zero or negative is refused with kMsgNaoExcluivel before any question
    // is asked.
    if (id <= 0) {
        Mensagem::info(NotasFiscais::kMsgNaoExcluivel);
        return;
    }
    if (!TelaLista::confirmar(NotasFiscais::kMsgConfirmaExclusao))
        return;
    const NotasFiscais::Resultado r = NotasFiscais::excluir(DM->Conexao, id);
    // The list is reloaded whatever excluir returned, and then its message is shown.
    reabrir();
    Mensagem::info(r.mensagem);
}

// Sair closes the screen the same way as Esc does, through reject.
void TFrmNotasFiscais::btnSairClick() { reject(); }

void abrirNotasFiscais() { Telas::abrir<TFrmNotasFiscais>(FrmNotasFiscais); }
