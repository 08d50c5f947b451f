/*
 * Runs a dialog that adds, alters or shows one cheque. The mode comes from `op`. The Emitido and
 * Recebido radio buttons decide which party list can be used: the supplier list for an emitted
 * cheque, the customer list for a received one. Confirm copies the fields into a `Cheques::Dados`
 * and passes it to `Cheques::confirmar`. The result then decides whether to focus a field, close
 * the dialog, or clear it for another cheque. Both party combos must have their search installed
 * by `carregarPartes` before the radio handlers run, because those handlers pick rows through
 * `escolher`.
 */
#include "finance/UnitCadCheques.h"
#include "base/CabecalhoTela.h"
#include "base/ComboBusca.h"
#include "base/FluxoLista.h"
#include "base/Mensagem.h"
#include "base/Relogio.h"
#include "base/UnitDM.h"
#include "base/CamposEdicao.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Starts null; this file never assigns it.
TFrmCadCheques *FrmCadCheques = nullptr;

namespace {

// Builds a date field with a calendar popup that shows day/month/year.
QDateEdit *campoData(QWidget *pai, const char *nome)
{
    auto *d = new QDateEdit(pai);
    d->setObjectName(QLatin1String(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

} // namespace

// The steps run in a fixed order: build the widgets and tab order, connect the signals, install
// the party searches, and only then apply the mode. The last step calls the radio handlers, which
// select combo rows and so need the searches already installed.
TFrmCadCheques::TFrmCadCheques(QString &op, const ChequeAtual &atual, QWidget *parent)
    : QDialog(parent), m_op(op), m_modo(modoDeOP(op)), m_atual(atual)
{
    setWindowTitle(QStringLiteral("Cheques"));
    auto *layout = new QVBoxLayout(this);
    imgCabecalho = criarCabecalhoTela(this);
    layout->addWidget(imgCabecalho);
    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = lblTitulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    lblTitulo->setFont(f);
    layout->addWidget(lblTitulo);

    auto *tipos = new QHBoxLayout;
    rbEmitido = new QRadioButton(QStringLiteral("Emitido"), this);
    rbEmitido->setObjectName(QStringLiteral("rbEmitido"));
    rbRecebido = new QRadioButton(QStringLiteral("Recebido"), this);
    rbRecebido->setObjectName(QStringLiteral("rbRecebido"));
    auto *grupo = new QButtonGroup(this);
    grupo->addButton(rbEmitido);
    grupo->addButton(rbRecebido);
    tipos->addWidget(rbEmitido);
    tipos->addWidget(rbRecebido);
    tipos->addStretch();
    layout->addLayout(tipos);

    auto *campos = new QFormLayout;
    edtEmissao = campoData(this, "edtEmissao");
    edtPredatado = campoData(this, "edtPredatado");
    edtConta = new QLineEdit(this);
    edtConta->setObjectName(QStringLiteral("edtConta"));
    // Each text field goes through `emMaiusculas` with its size limit taken from `Cheques`.
    emMaiusculas(edtConta, Cheques::kTamConta);
    edtNumero = new QLineEdit(this);
    edtNumero->setObjectName(QStringLiteral("edtNumero"));
    emMaiusculas(edtNumero, Cheques::kTamNumero);
    edtBanco = new QLineEdit(this);
    edtBanco->setObjectName(QStringLiteral("edtBanco"));
    emMaiusculas(edtBanco, Cheques::kTamBanco);
    cbCliente = new QComboBox(this);
    cbCliente->setObjectName(QStringLiteral("cbCliente"));
    cbFornecedor = new QComboBox(this);
    cbFornecedor->setObjectName(QStringLiteral("cbFornecedor"));
    edtTitular = new QLineEdit(this);
    edtTitular->setObjectName(QStringLiteral("edtTitular"));
    emMaiusculas(edtTitular, Cheques::kTamTitular);
    edtValor = new QLineEdit(this);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    // Caps the value at 18 characters before `CamposEdicao::dinheiro` sets the money behaviour.
    edtValor->setMaxLength(18);
    edtValor->setAlignment(Qt::AlignRight);
    CamposEdicao::dinheiro(edtValor);
    edtHistorico = new QLineEdit(this);
    edtHistorico->setObjectName(QStringLiteral("edtHistorico"));
    emMaiusculas(edtHistorico, Cheques::kTamHistorico);
    edtCompensacao = campoData(this, "edtCompensacao");
    // The clearing date can only be read; it is shown only in Ver mode and only when the stored
    // date is valid.
    edtCompensacao->setEnabled(false);
    campos->addRow(QStringLiteral("Emissão/Recebimento:"), edtEmissao);
    campos->addRow(QStringLiteral("Pré-Datado Para:"), edtPredatado);
    campos->addRow(QStringLiteral("Núm. da Conta:"), edtConta);
    campos->addRow(QStringLiteral("Núm. do Cheque:"), edtNumero);
    campos->addRow(QStringLiteral("Banco:"), edtBanco);
    campos->addRow(QStringLiteral("Cliente:"), cbCliente);
    campos->addRow(QStringLiteral("Fornecedor:"), cbFornecedor);
    campos->addRow(QStringLiteral("Titular:"), edtTitular);
    campos->addRow(QStringLiteral("Valor do Cheque:    R$"), edtValor);
    campos->addRow(QStringLiteral("Histórico:"), edtHistorico);
    lblCompensacao = new QLabel(QStringLiteral("Data de Compensação:"), this);
    campos->addRow(lblCompensacao, edtCompensacao);
    lblCompensacao->hide();
    edtCompensacao->hide();
    layout->addLayout(campos);

    const BotoesEdicao botoes = adicionarBotoesEdicao(this, layout);
    btnConfirmar = botoes.confirmar;
    btnCancelar = botoes.cancelar;
    // Chains the tab order: the radios, then the dates, then each field down to Cancel.
    setTabOrder(rbEmitido, rbRecebido);
    setTabOrder(rbRecebido, edtEmissao);
    QWidget *anterior = edtEmissao;
    for (QWidget *w : std::initializer_list<QWidget *>{edtPredatado, edtConta, edtNumero, edtBanco, cbCliente,
                                                       cbFornecedor, edtTitular, edtValor, edtHistorico,
                                                       btnConfirmar, btnCancelar}) {
        setTabOrder(anterior, w);
        anterior = w;
    }

    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmCadCheques::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmCadCheques::btnCancelarClick);
    connect(rbEmitido, &QRadioButton::clicked, this, &TFrmCadCheques::rbEmitidoClick);
    connect(rbRecebido, &QRadioButton::clicked, this, &TFrmCadCheques::rbRecebidoClick);
    // Lets `eventFilter` catch the E and R keys on the radio buttons.
    rbEmitido->installEventFilter(this);
    rbRecebido->installEventFilter(this);

    // Must come before the mode setup below, since `rbEmitidoClick` and `rbRecebidoClick` select
    // rows in these combos.
    carregarPartes();
    const QDate hoje = Relogio::hoje();
    edtEmissao->setDate(hoje);
    edtPredatado->setDate(hoje);
    // A new cheque starts as Emitido with no supplier selected, because the handler's "own cheque"
    // test is false when including.
    if (m_modo == ModoEdicao::Incluir) {
        lblTitulo->setText(QStringLiteral("Novo Cheque"));
        rbEmitido->setChecked(true);
        rbEmitidoClick();
    } else {
        const Cheques::Dados &d = m_atual.dados;
        lblTitulo->setText(m_modo == ModoEdicao::Alterar ? QStringLiteral("Alterar Cheque")
                                                          : QStringLiteral("Ver Cheque"));
        // A stored type other than "R" or "E" checks neither radio and runs neither handler, so
        // both party combos keep their constructed state.
        if (d.tipo == QLatin1String("R")) {
            rbRecebido->setChecked(true);
            rbRecebidoClick();
        } else if (d.tipo == QLatin1String("E")) {
            rbEmitido->setChecked(true);
            rbEmitidoClick();
        }
        // An invalid stored date leaves today's date set just above.
        if (d.emissao.isValid())
            edtEmissao->setDate(d.emissao);
        if (d.predatado.isValid())
            edtPredatado->setDate(d.predatado);
        edtConta->setText(d.conta);
        edtNumero->setText(d.numero);
        edtBanco->setText(d.banco);
        edtValor->setText(CamposEdicao::formatarDinheiro(d.valor));
        edtHistorico->setText(d.historico);
        edtTitular->setText(d.titular);
        // Ver mode disables every input and Confirm but leaves Cancel active, so the dialog can
        // still be closed.
        if (m_modo == ModoEdicao::Ver) {
            for (QWidget *w : std::initializer_list<QWidget *>{rbEmitido, rbRecebido, edtEmissao, edtPredatado,
                                                               edtConta, edtNumero, edtBanco, cbCliente, cbFornecedor,
                                                               edtTitular, edtValor, edtHistorico, btnConfirmar})
                w->setEnabled(false);
            if (m_atual.compensacao.isValid()) {
                edtCompensacao->setDate(m_atual.compensacao);
                lblCompensacao->show();
                edtCompensacao->show();
            }
        }
    }
    setWindowTitle(lblTitulo->text());
    // F10 confirms; F12 goes through `btnCancelar->click()`, so it clears `m_op` the same way the
    // button does.
    instalarComportamentoEdicao(this, {[this] { btnConfirmarClick(); }, [this] { btnCancelar->click(); },
                                       QStringLiteral("|| Confirmar Cheque  - (F10) ||"),
                                       QStringLiteral("|| Cancelar Cheque - (F12) ||")});
    resize(560, sizeHint().height());
}

// Puts focus where each mode starts: the type for a new cheque, the issue date when altering,
// Cancel when viewing.
void TFrmCadCheques::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    imgCabecalho->setPixmap(imagemPadrao());
    if (m_modo == ModoEdicao::Incluir)
        rbEmitido->setFocus();
    else if (m_modo == ModoEdicao::Alterar)
        edtEmissao->setFocus();
    else
        btnCancelar->setFocus();
}

void TFrmCadCheques::carregarPartes()
{
    // Both lists read their rows on demand and look typed names up in the
    // database: a hotel keeps tens of thousands of customers.
    const auto parte = [](const QString &tabela, const QString &chave) {
        // Each search shows the key and NOME columns as "key / name", so id 42 named ANA appears
        // as "42 / ANA". It searches by key and starts with an empty item.
        DefinicaoBusca d;
        d.tabela = tabela;
        d.colunas = chave + QStringLiteral(", NOME");
        d.chave = chave;
        d.buscaChave = true;
        d.itemVazio = true;
        d.texto = [](const QSqlRecord &, const QVector<QVariant> &v) {
            return textoDeValor(v.value(0)) + QStringLiteral(" / ") + textoDeValor(v.value(1));
        };
        return d;
    };
    instalarBusca(cbCliente, DM->Conexao, parte(QStringLiteral("CLIENTE"), QStringLiteral("ID_CLIENTE")))->reabrir();
    instalarBusca(cbFornecedor, DM->Conexao, parte(QStringLiteral("FORNECEDOR"), QStringLiteral("ID_FORNECEDOR")))
        ->reabrir();
}

// With a search model, `garantir` returns the row for `chave`; otherwise the row is found in the
// combo's own data. A key that isn't found falls back to row 0.
void TFrmCadCheques::escolher(QComboBox *cb, qint64 chave)
{
    int i = -1;
    if (auto *m = qobject_cast<ModeloBusca *>(cb->model()))
        i = m->garantir(chave);
    else
        i = cb->findData(chave);
    cb->setCurrentIndex(i < 0 ? 0 : i);
}

// Returns the customer key first, then the supplier key, counting only an enabled combo with a
// positive key; returns 0 when neither has one.
qint64 TFrmCadCheques::parteEscolhida() const
{
    if (cbCliente->isEnabled() && cbCliente->currentData().toLongLong() > 0)
        return cbCliente->currentData().toLongLong();
    if (cbFornecedor->isEnabled() && cbFornecedor->currentData().toLongLong() > 0)
        return cbFornecedor->currentData().toLongLong();
    return 0;
}

// The party is preset only for the cheque's own type, when altering or
// viewing; a new cheque starts with none.
void TFrmCadCheques::rbEmitidoClick()
{
    // `proprio` is true only when altering or viewing a stored emitted cheque. Its party is then
    // reselected; any other case selects key 0.
    const bool proprio = m_modo != ModoEdicao::Incluir && m_atual.dados.tipo == QLatin1String("E");
    cbFornecedor->setEnabled(m_modo != ModoEdicao::Ver);
    escolher(cbFornecedor, proprio ? m_atual.dados.parte : 0);
    cbCliente->setCurrentIndex(0);
    cbCliente->setEnabled(false);
}

void TFrmCadCheques::rbRecebidoClick()
{
    const bool proprio = m_modo != ModoEdicao::Incluir && m_atual.dados.tipo == QLatin1String("R");
    cbCliente->setEnabled(m_modo != ModoEdicao::Ver);
    escolher(cbCliente, proprio ? m_atual.dados.parte : 0);
    cbFornecedor->setCurrentIndex(0);
    cbFornecedor->setEnabled(false);
}

// On rbEmitido, E checks Emitido and R switches to Recebido; both keys are consumed. On a checked
// rbRecebido, any key except Tab, Backtab, Return or Enter reruns `rbRecebidoClick`, and the key
// still passes on.
bool TFrmCadCheques::eventFilter(QObject *o, QEvent *e)
{
    if ((o == rbEmitido || o == rbRecebido) && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (o == rbEmitido && k == Qt::Key_E) {
            rbEmitido->setChecked(true);
            rbEmitidoClick();
            return true;
        }
        if (o == rbEmitido && k == Qt::Key_R) {
            rbRecebido->setChecked(true);
            rbRecebidoClick();
            return true;
        }
        if (o == rbRecebido && rbRecebido->isChecked() && k != Qt::Key_Tab && k != Qt::Key_Backtab
            && k != Qt::Key_Return && k != Qt::Key_Enter)
            rbRecebidoClick();
    }
    return QDialog::eventFilter(o, e);
}

void TFrmCadCheques::btnConfirmarClick()
{
    if (m_modo == ModoEdicao::Ver)
        return;
    Cheques::Dados d;
    // The type is empty when neither radio is checked, as happens after `limpar`.
    d.tipo = rbEmitido->isChecked() ? QStringLiteral("E") : rbRecebido->isChecked() ? QStringLiteral("R") : QString();
    d.emissao = edtEmissao->date();
    d.predatado = edtPredatado->date();
    d.conta = edtConta->text();
    d.numero = edtNumero->text();
    d.banco = edtBanco->text();
    d.parte = parteEscolhida();
    d.titular = edtTitular->text();
    d.valor = edtValor->text();
    d.historico = edtHistorico->text();
    // `confirmar` validates and saves. Its result says whether the cheque was saved, which message
    // to show and which field to focus.
    const Cheques::Resultado r = Cheques::confirmar(DM->Conexao, m_modo, m_atual.chave, d);
    if (!r.salvo) {
        Mensagem::info(r.mensagem);
        QWidget *foco = nullptr;
        // Focuses the field the result names; `Campo::Nenhum` closes the dialog as rejected
        // instead.
        switch (r.foco) {
        case Cheques::Campo::Tipo: foco = rbEmitido; break;
        case Cheques::Campo::Numero: foco = edtNumero; break;
        case Cheques::Campo::Conta: foco = edtConta; break;
        case Cheques::Campo::Banco: foco = edtBanco; break;
        case Cheques::Campo::Valor: foco = edtValor; break;
        case Cheques::Campo::Nenhum: reject(); return;
        }
        foco->setFocus();
        return;
    }
    m_gravada = r.chave;
    // An alteration closes the dialog after the message.
    if (m_modo == ModoEdicao::Alterar) {
        Mensagem::info(r.mensagem);
        accept();
        return;
    }
    // A new cheque is reported to `FluxoLista`. Answering no to the question closes the dialog;
    // answering yes clears it for another cheque.
    FluxoLista::gravado(r.chave);
    if (!Mensagem::pergunta(r.mensagem)) {
        accept();
        return;
    }
    limpar();
}

// Another cheque: today's dates, no type, every field empty.
void TFrmCadCheques::limpar()
{
    const QDate hoje = Relogio::hoje();
    edtEmissao->setDate(hoje);
    edtPredatado->setDate(hoje);
    // The group must be made non-exclusive for a moment; an exclusive group won't leave both
    // buttons unchecked.
    auto *grupo = rbEmitido->group();
    if (grupo)
        grupo->setExclusive(false);
    rbEmitido->setChecked(false);
    rbRecebido->setChecked(false);
    if (grupo)
        grupo->setExclusive(true);
    for (QLineEdit *l : {edtConta, edtNumero, edtBanco, edtValor, edtHistorico, edtTitular})
        l->clear();
    cbCliente->setCurrentIndex(0);
    cbFornecedor->setCurrentIndex(0);
    rbEmitido->setFocus();
}

// Clears `m_op` before rejecting; the constructor received it as `op`.
void TFrmCadCheques::btnCancelarClick()
{
    m_op.clear();
    reject();
}
