/*
 * Runs the fiscal printer routines and issues a fiscal coupon. The left column holds the daily
 * routines: reading fiscal memory over a date range, X reading, Z reduction, querying and adding
 * tax rates, and cancelling the last coupon. The right panel, Panel1, shows the coupon lines held
 * in m_linhas. These come either from the stays listed in ListBox1 or, when DespesaAvulsa is
 * "SIM", from a counter sale. mostrarLinhas redraws the grid and subtotal, and recalcularTotal
 * applies the discount. JvXPButton7Click gathers lines, discount, payment, buyer and
 * m_chavesVistas into a DadosCupom, and accepts the dialog only when the coupon prints, leaving
 * estadiasImpressas for the caller.
 */
#include "restaurant/UnitRotinasFiscais.h"
#include "base/CamposEdicao.h"
#include "base/CabecalhoTela.h"
#include "base/ComboBusca.h"
#include "base/Digitacao.h"
#include "base/Erros.h"
#include "base/Grade.h"
#include "base/Mensagem.h"
#include "base/Parametros.h"
#include "base/Telas.h"
#include "base/UnitDM.h"
#include "platform/ImpressoraFiscal.h"
#include "restaurant/UnitAliquotas.h"
#include "stays/EntregaFiscal.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmRotinasFiscais *FrmRotinasFiscais = nullptr;

using namespace RotinasFiscais;

namespace {

// Grid column indices in header order; mostrarLinhas builds each row's texts in this same order,
// so the two must change together.
enum ColunaItens { ColSel, ColCodigo, ColDescricao, ColValorUnit, ColQtd, ColValorFinal, ColEntrada };

// Item data roles in which the client search model keeps each client's document, name and address;
// cbClienteChange reads them back from the combo.
constexpr int kRoleCpf = Qt::UserRole + 1;
constexpr int kRoleNome = Qt::UserRole + 2;
constexpr int kRoleEndereco = Qt::UserRole + 3;

// Leaving a money field: "#,##0.00", empty gives "0,00"; an unreadable text
// stays as typed (the confirmation says what is wrong with it).
QString reformatado(const QString &t)
{
    // Text made only of spaces counts as empty.
    if (t.trimmed().isEmpty())
        return QStringLiteral("0,00");
    const auto v = lerDesconto(t);
    if (!v)
        return t;
    return Dinheiro::deCentavos(*v).formatado();
}

} // namespace

TFrmRotinasFiscais::TFrmRotinasFiscais(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(kTitulo);
    auto *raiz = new QVBoxLayout(this);
    imgCabecalho = criarCabecalhoTela(this);
    raiz->addWidget(imgCabecalho);
    auto *corpo = new QHBoxLayout;
    raiz->addLayout(corpo, 1);

    // The daily routines.
    auto *colunaRotinas = new QWidget(this);
    colunaRotinas->setFixedWidth(270);
    auto *rotinas = new QVBoxLayout(colunaRotinas);
    rotinas->setContentsMargins(0, 0, 0, 0);
    // Each call makes a button owned by the column and appends it, so the buttons stack in the
    // order of the calls below.
    auto botao = [colunaRotinas, rotinas](const char *texto) {
        auto *b = new QPushButton(QString::fromUtf8(texto), colunaRotinas);
        b->setMinimumHeight(34);
        rotinas->addWidget(b);
        return b;
    };
    btnLeituraMemoria = botao("Leitura da Memória Fiscal");
    btnLeituraX = botao("Leitura X");
    btnReducaoZ = botao("Redução Z");
    btnConsultarAliquotas = botao("Consultar Alíquotas Cadastradas");
    btnAdicionarAliquota = botao("Adicionar Nova Alíquota Tributária");
    btnCancelarCupom = botao("Cancelar Último Cupom Fiscal");

    pnlDatas = new QGroupBox(colunaRotinas);
    auto *datas = new QGridLayout(pnlDatas);
    edtDataInicial = new QLineEdit(pnlDatas);
    edtDataFinal = new QLineEdit(pnlDatas);
    // In Qt masks, 9 allows a blank digit and 0 requires one, so the year's two digits are
    // required; '_' fills unfilled places.
    for (QLineEdit *e : {edtDataInicial, edtDataFinal})
        e->setInputMask(QStringLiteral("99/99/00;_"));
    btnOkDatas = new QPushButton(QStringLiteral("OK"), pnlDatas);
    datas->addWidget(new QLabel(QStringLiteral("Data Inicial:"), pnlDatas), 0, 0);
    datas->addWidget(edtDataInicial, 0, 1);
    datas->addWidget(new QLabel(QStringLiteral("Data Final:"), pnlDatas), 1, 0);
    datas->addWidget(edtDataFinal, 1, 1);
    datas->addWidget(btnOkDatas, 2, 1);
    // Stays hidden until the fiscal memory button shows it; btnOkDatasClick hides it again after a
    // valid range.
    pnlDatas->setVisible(false);
    rotinas->addWidget(pnlDatas);
    rotinas->addStretch(1);
    corpo->addWidget(colunaRotinas);

    // The coupon panel.
    Panel1 = new QWidget(this);
    auto *cupom = new QVBoxLayout(Panel1);
    cupom->setContentsMargins(0, 0, 0, 0);
    gradeItens = new QTableWidget(0, 7, Panel1);
    gradeItens->setHorizontalHeaderLabels({QStringLiteral("Sel.?"), QStringLiteral("Código"),
                                           QStringLiteral("Descrição"), QStringLiteral("Valor Unit. R$"),
                                           QStringLiteral("Qtd."), QStringLiteral("Valor Final R$"),
                                           QStringLiteral("Entrada")});
    // Cells cannot be edited; in individual mode a line's selection is toggled only by
    // double-clicking it.
    gradeItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gradeItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    gradeItens->setSelectionMode(QAbstractItemView::SingleSelection);
    gradeItens->verticalHeader()->hide();
    gradeItens->horizontalHeader()->setSectionResizeMode(ColDescricao, QHeaderView::Stretch);
    for (int c : {ColSel, ColCodigo, ColQtd, ColEntrada})
        gradeItens->setColumnWidth(c, 60);
    // Hidden on open; mostrarLinhas shows this column only in individual mode.
    gradeItens->setColumnHidden(ColSel, true);
    cupom->addWidget(gradeItens, 1);

    auto *totais = new QGridLayout;
    edtSubTotal = new QLineEdit(QStringLiteral("0,00"), Panel1);
    edtSubTotal->setReadOnly(true);
    edtDesconto = new QLineEdit(QStringLiteral("0,00"), Panel1);
    edtTotal = new QLineEdit(QStringLiteral("0,00"), Panel1);
    edtTotal->setReadOnly(true);
    for (QLineEdit *e : {edtSubTotal, edtDesconto, edtTotal}) {
        e->setAlignment(Qt::AlignRight);
        // The dialog's eventFilter reformats these money fields on focus changes; the read-only
        // ones are filtered too.
        e->installEventFilter(this);
    }
    rbPercentual = new QRadioButton(QStringLiteral("Percentual"), Panel1);
    rbValor = new QRadioButton(QStringLiteral("Valor"), Panel1);
    rbPercentual->setChecked(true);
    totais->addWidget(new QLabel(QStringLiteral("SubTotal: R$"), Panel1), 0, 0);
    totais->addWidget(edtSubTotal, 0, 1);
    totais->addWidget(new QLabel(QStringLiteral("Desconto:"), Panel1), 1, 0);
    totais->addWidget(edtDesconto, 1, 1);
    auto *tipos = new QHBoxLayout;
    tipos->addWidget(rbPercentual);
    tipos->addWidget(rbValor);
    // A counter sale's coupon repeats its discount or its addition.
    auto *ajuste = new QWidget(Panel1);
    auto *ajusteLayout = new QHBoxLayout(ajuste);
    ajusteLayout->setContentsMargins(0, 0, 0, 0);
    rbDesconto = new QRadioButton(QStringLiteral("Desconto"), ajuste);
    rbAcrescimo = new QRadioButton(QStringLiteral("Acréscimo"), ajuste);
    rbDesconto->setChecked(true);
    ajusteLayout->addWidget(rbDesconto);
    ajusteLayout->addWidget(rbAcrescimo);
    ajuste->setObjectName(QStringLiteral("pnlAjuste"));
    ajuste->setVisible(false);
    totais->addWidget(ajuste, 0, 2);
    totais->addLayout(tipos, 1, 2);
    totais->addWidget(new QLabel(QStringLiteral("Valor Total do Cupom: R$"), Panel1), 2, 0);
    totais->addWidget(edtTotal, 2, 1);
    cupom->addLayout(totais);

    auto *comprador = new QGridLayout;
    edtNome = new QLineEdit(Panel1);
    edtNome->setMaxLength(39);
    edtCpfCnpj = new QLineEdit(Panel1);
    edtCpfCnpj->setMaxLength(38);
    edtEndereco = new QLineEdit(Panel1);
    edtEndereco->setMaxLength(42);
    cbCliente = new QComboBox(Panel1);
    cbCliente->setPlaceholderText(QStringLiteral("NENHUM CLIENTE SELECIONADO"));
    comprador->addWidget(new QLabel(QStringLiteral("Cliente:"), Panel1), 0, 0);
    comprador->addWidget(cbCliente, 0, 1);
    comprador->addWidget(new QLabel(QStringLiteral("Em Nome de:"), Panel1), 1, 0);
    comprador->addWidget(edtNome, 1, 1);
    comprador->addWidget(new QLabel(QStringLiteral("CPF ou CNPJ:"), Panel1), 2, 0);
    comprador->addWidget(edtCpfCnpj, 2, 1);
    comprador->addWidget(new QLabel(QStringLiteral("Endereço:"), Panel1), 3, 0);
    comprador->addWidget(edtEndereco, 3, 1);
    cupom->addLayout(comprador);

    auto *opcoes = new QHBoxLayout;
    auto *grpForma = new QGroupBox(QStringLiteral("   Selecione a Forma de Pagamento   "), Panel1);
    auto *formas = new QGridLayout(grpForma);
    // The position of each option in rbFormas and edtFormas is the payment number used by
    // PagamentoCupom, d.formaPagamento and the pagamentos list, so the order must not change.
    for (const char *f : {"Dinheiro", "Cartão de Crédito  -  Visa", "Cartão de Crédito  -  Mastercard",
                          "Cartão de Crédito  -  Hipercard", "Cheque", "Duplicata"}) {
        auto *rb = new QRadioButton(QString::fromUtf8(f), grpForma);
        // A counter sale paid over several means: the amount of each.
        auto *valor = new QLineEdit(grpForma);
        valor->setAlignment(Qt::AlignRight);
        valor->setMaximumWidth(90);
        valor->setVisible(false);
        valor->installEventFilter(this);
        // The row is the list size before appending, so each option and its amount field share a
        // grid row.
        formas->addWidget(rb, int(rbFormas.size()), 0);
        formas->addWidget(valor, int(rbFormas.size()), 1);
        rbFormas.append(rb);
        edtFormas.append(valor);
    }
    rbFormas.first()->setChecked(true);
    opcoes->addWidget(grpForma);

    grpHospedagens = new QGroupBox(QStringLiteral("Hospedagens"), Panel1);
    auto *hosp = new QGridLayout(grpHospedagens);
    ListBox1 = new QListWidget(grpHospedagens);
    btnMais = new QPushButton(QStringLiteral("+"), grpHospedagens);
    btnMenos = new QPushButton(QStringLiteral("-"), grpHospedagens);
    hosp->addWidget(ListBox1, 0, 0, 2, 1);
    hosp->addWidget(btnMais, 0, 1);
    hosp->addWidget(btnMenos, 1, 1);
    opcoes->addWidget(grpHospedagens);

    grpEscolha = new QGroupBox(Panel1);
    auto *esc = new QVBoxLayout(grpEscolha);
    rbTodos = new QRadioButton(QStringLiteral("Todos"), grpEscolha);
    rbIndividual = new QRadioButton(QStringLiteral("Selecionar Individualmente"), grpEscolha);
    rbApenasDiarias = new QRadioButton(QStringLiteral("Apenas Diárias"), grpEscolha);
    rbApenasConsumos = new QRadioButton(QStringLiteral("Apenas Consumos"), grpEscolha);
    rbTodos->setChecked(true);
    for (QRadioButton *rb : {rbTodos, rbIndividual, rbApenasDiarias, rbApenasConsumos}) {
        esc->addWidget(rb);
        // Every choice reloads the lines from the stays.
        connect(rb, &QRadioButton::clicked, this, &TFrmRotinasFiscais::escolhaClick);
    }
    opcoes->addWidget(grpEscolha);
    cupom->addLayout(opcoes);

    auto *acoes = new QHBoxLayout;
    acoes->addStretch(1);
    JvXPButton7 = new QPushButton(QStringLiteral("Confirmar"), Panel1);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), Panel1);
    acoes->addWidget(JvXPButton7);
    acoes->addWidget(btnCancelar);
    cupom->addLayout(acoes);
    corpo->addWidget(Panel1, 1);
    // The panel starts hidden and Confirmar disabled; mostrarCupom turns both on, and
    // btnCancelarClick turns them off again.
    Panel1->setVisible(false);
    JvXPButton7->setEnabled(false);

    connect(btnLeituraMemoria, &QPushButton::clicked, this, &TFrmRotinasFiscais::btnLeituraMemoriaClick);
    connect(btnOkDatas, &QPushButton::clicked, this, &TFrmRotinasFiscais::btnOkDatasClick);
    connect(btnLeituraX, &QPushButton::clicked, this, &TFrmRotinasFiscais::btnLeituraXClick);
    connect(btnReducaoZ, &QPushButton::clicked, this, &TFrmRotinasFiscais::btnReducaoZClick);
    connect(btnConsultarAliquotas, &QPushButton::clicked, this, &TFrmRotinasFiscais::btnConsultarAliquotasClick);
    connect(btnAdicionarAliquota, &QPushButton::clicked, this, &TFrmRotinasFiscais::btnAdicionarAliquotaClick);
    connect(btnCancelarCupom, &QPushButton::clicked, this, &TFrmRotinasFiscais::btnCancelarCupomClick);
    connect(btnMais, &QPushButton::clicked, this, &TFrmRotinasFiscais::btnMaisClick);
    connect(btnMenos, &QPushButton::clicked, this, &TFrmRotinasFiscais::btnMenosClick);
    connect(rbPercentual, &QRadioButton::clicked, this, &TFrmRotinasFiscais::tipoDescontoClick);
    connect(rbValor, &QRadioButton::clicked, this, &TFrmRotinasFiscais::tipoDescontoClick);
    // textEdited fires only on user typing, so setText calls elsewhere do not come through here;
    // mostrarLinhas calls recalcularTotal itself.
    connect(edtDesconto, &QLineEdit::textEdited, this, &TFrmRotinasFiscais::recalcularTotal);
    connect(rbDesconto, &QRadioButton::clicked, this, &TFrmRotinasFiscais::tipoDescontoClick);
    connect(rbAcrescimo, &QRadioButton::clicked, this, &TFrmRotinasFiscais::tipoDescontoClick);
    // The column is ignored: a double-click anywhere on a row toggles that line.
    connect(gradeItens, &QTableWidget::cellDoubleClicked, this,
            [this](int linha, int) { gradeItensDblClick(linha); });
    connect(cbCliente, &QComboBox::currentIndexChanged, this, &TFrmRotinasFiscais::cbClienteChange);
    connect(JvXPButton7, &QPushButton::clicked, this, &TFrmRotinasFiscais::JvXPButton7Click);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmRotinasFiscais::btnCancelarClick);
    resize(1000, 640);
}

void TFrmRotinasFiscais::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrada)
        return;
    // FormShow sets m_mostrada, so the loading below happens on the first show only.
    FormShow();
}

void TFrmRotinasFiscais::FormShow()
{
    m_mostrada = true;
    imgCabecalho->setPixmap(imagemPadrao());
    carregarClientes();
    // Counter sale mode: the stays and choice groups are hidden, the width narrows to 665 and the
    // sale is loaded; ListBox1 is not read.
    if (DespesaAvulsa == QLatin1String("SIM")) {
        grpEscolha->setVisible(false);
        grpHospedagens->setVisible(false);
        // Activating the layout first updates the size constraints after the groups are hidden, so
        // the resize works from current values.
        layout()->activate();
        resize(665, height());
        carregarDespesaAvulsa();
        return;
    }
    rbTodos->setChecked(true);
    carregarLinhas();
    // The plain opening shows the routines alone.
    if (!Panel1->isVisibleTo(this)) {
        layout()->activate();
        resize(minimumSizeHint().width(), 480);
    }
}

void TFrmRotinasFiscais::carregarDespesaAvulsa()
{
    // The coupon as the sale was paid; the clerk may still change it.
    const std::optional<CupomVenda> v = cupomDespesaAvulsa(DM->Conexao, tipoDespesaAvulsa, idDespesaAvulsa);
    Panel1->findChild<QWidget *>(QStringLiteral("pnlAjuste"))->setVisible(true);
    for (QLineEdit *e : edtFormas) {
        e->setVisible(true);
        e->setText(QStringLiteral("0,00"));
    }
    m_linhas = v ? v->linhas : QList<LinhaCupom>();
    // The amount received is carried into DadosCupom.valorVenda when confirming.
    m_valorVenda = v ? std::optional<Dinheiro>(v->recebido) : std::nullopt;
    if (v) {
        // The sale's adjustment is an amount, not a percentage, so the value type is chosen before
        // its text is set.
        rbValor->setChecked(true);
        (v->acrescimo ? rbAcrescimo : rbDesconto)->setChecked(true);
        edtDesconto->setText(v->ajuste.formatado());
        Dinheiro maior;
        for (const PagamentoCupom &p : v->pagamentos) {
            // p.forma indexes edtFormas and rbFormas with at(), so it has to be one of the six
            // options' positions.
            edtFormas.at(p.forma)->setText(p.valor.formatado());
            // The largest part of the payment is the chosen one.
            if (p.valor > maior) {
                maior = p.valor;
                rbFormas.at(p.forma)->setChecked(true);
            }
        }
    }
    mostrarLinhas();
}

// Outside counter sale mode this is false whatever radio is checked, so stays are always
// discounted.
bool TFrmRotinasFiscais::acrescimo() const { return DespesaAvulsa == QLatin1String("SIM") && rbAcrescimo->isChecked(); }

void TFrmRotinasFiscais::mostrarCupom()
{
    Panel1->setVisible(true);
    JvXPButton7->setEnabled(true);
}

QList<qint64> TFrmRotinasFiscais::hospedagens() const
{
    QList<qint64> l;
    for (int i = 0; i < ListBox1->count(); ++i)
        l.append(ListBox1->item(i)->text().toLongLong());
    return l;
}

void TFrmRotinasFiscais::adicionarHospedagem(qint64 idEntrada, qint64 chaveVista)
{
    ListBox1->addItem(QString::number(idEntrada));
    // Keeps the last key seen when the stay was added; the whole map goes to emitirCupom as
    // d.chavesVistas.
    m_chavesVistas.insert(idEntrada, chaveVista);
}

void TFrmRotinasFiscais::carregarClientes()
{
    // Read on demand and looked up by the typed name or document: a hotel
    // may keep many thousands of customers.
    auto *modelo = qobject_cast<ModeloBusca *>(cbCliente->model());
    // The search model is installed on the first call; later calls only reopen it.
    if (!modelo) {
        DefinicaoBusca d;
        d.tabela = QStringLiteral("CLIENTE");
        d.colunas = QStringLiteral("ID_CLIENTE, CNPJ_CPF, NOME, ENDERECO");
        d.condicao = QStringLiteral("EXCLUIDO = 'N'");
        d.documento = QStringLiteral("CNPJ_CPF");
        // Each entry shows "document - name", taken from the second and third columns of
        // d.colunas.
        d.texto = [](const QSqlRecord &, const QVector<QVariant> &v) {
            return textoDeValor(v.value(1)) + QStringLiteral(" - ") + textoDeValor(v.value(2));
        };
        d.papeis = {{kRoleCpf, QStringLiteral("CNPJ_CPF")},
                    {kRoleNome, QStringLiteral("NOME")},
                    {kRoleEndereco, QStringLiteral("ENDERECO")}};
        // Blocks currentIndexChanged while the model is installed, so cbClienteChange does not
        // run.
        const QSignalBlocker b(cbCliente);
        modelo = instalarBusca(cbCliente, DM->Conexao, d);
    }
    const QSignalBlocker b(cbCliente);
    modelo->reabrir();
    // Index -1 leaves the placeholder showing; with signals blocked, the buyer fields keep their
    // current text.
    cbCliente->setCurrentIndex(-1);
}

void TFrmRotinasFiscais::cbClienteChange(int indice)
{
    // Clearing the combo clears the buyer fields; choosing a client overwrites anything typed in
    // them.
    if (indice < 0) {
        edtNome->clear();
        edtCpfCnpj->clear();
        edtEndereco->clear();
        return;
    }
    edtNome->setText(cbCliente->itemData(indice, kRoleNome).toString());
    edtCpfCnpj->setText(cbCliente->itemData(indice, kRoleCpf).toString());
    edtEndereco->setText(cbCliente->itemData(indice, kRoleEndereco).toString());
}

Escolha TFrmRotinasFiscais::escolha() const
{
    if (rbIndividual->isChecked())
        return Escolha::Individual;
    if (rbApenasDiarias->isChecked())
        return Escolha::ApenasDiarias;
    if (rbApenasConsumos->isChecked())
        return Escolha::ApenasConsumos;
    return Escolha::Todos;
}

bool TFrmRotinasFiscais::individual() const
{
    // In counter sale mode individual selection is never used, even if its radio is checked.
    return DespesaAvulsa != QLatin1String("SIM") && rbIndividual->isChecked();
}

void TFrmRotinasFiscais::carregarLinhas()
{
    const QList<qint64> estadias = hospedagens();
    // With no stays the list is emptied without a query; AGRUPARCONSUMOFISCAL is read again on
    // each load.
    m_linhas = estadias.isEmpty()
                   ? QList<LinhaCupom>()
                   : linhasHospedagens(DM->Conexao, estadias, tParametros().sim(QStringLiteral("AGRUPARCONSUMOFISCAL")), escolha());
    mostrarLinhas();
}

void TFrmRotinasFiscais::mostrarLinhas()
{
    // One reading of the mode drives the column's visibility, the row colors and the subtotal, so
    // all three agree.
    const bool sel = individual();
    gradeItens->setColumnHidden(ColSel, !sel);
    // Every row is rebuilt with new items, so a toggle or reload replaces the whole grid contents.
    gradeItens->setRowCount(int(m_linhas.size()));
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaCupom &l = m_linhas.at(i);
        const QStringList textos = {l.selecionado,
                                    QString::number(l.codigo()),
                                    l.descricao(),
                                    l.valorUnit.formatado(),
                                    QString::number(l.qtd),
                                    l.valor().formatado(),
                                    l.idEntrada ? QString::number(l.idEntrada) : QString()};
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos.at(c));
            if (c == ColValorUnit || c == ColValorFinal)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (sel) {
                // Two different BGR colors tell selected lines from unselected ones, and only in
                // individual mode.
                item->setBackground(corBGR(l.selecionada() ? 9699219 : 8716272));
                item->setForeground(Qt::black);
            }
            gradeItens->setItem(i, c, item);
        }
    }
    // The mode is passed so the subtotal follows the same mode as the grid.
    m_subtotal = subtotal(m_linhas, sel);
    edtSubTotal->setText(m_subtotal.formatado());
    recalcularTotal();
}

void TFrmRotinasFiscais::recalcularTotal()
{
    // A blank discount means the total equals the subtotal, e.g. 120,00 stays 120,00.
    if (edtDesconto->text().trimmed().isEmpty()) {
        edtTotal->setText(m_subtotal.formatado());
        return;
    }
    // While the discount is not readable the total stays as it was.
    const auto total = totalCupom(m_subtotal,
                                  rbValor->isChecked() ? TipoDesconto::Valor : TipoDesconto::Percentual,
                                  edtDesconto->text(), nullptr, acrescimo());
    if (total)
        edtTotal->setText(total->formatado());
}

bool TFrmRotinasFiscais::eventFilter(QObject *o, QEvent *e)
{
    auto *edit = qobject_cast<QLineEdit *>(o);
    // Only the registered money fields are reformatted; the event is always passed on and never
    // consumed.
    if (edit && (edit == edtSubTotal || edit == edtDesconto || edit == edtTotal || edtFormas.contains(edit))) {
        if (e->type() == QEvent::FocusIn)
            edit->setText(CamposEdicao::aoEntrarDinheiro(edit->text()));
        else if (e->type() == QEvent::FocusOut)
            edit->setText(reformatado(edit->text()));
    }
    return QDialog::eventFilter(o, e);
}

void TFrmRotinasFiscais::escolhaClick() { carregarLinhas(); }

void TFrmRotinasFiscais::tipoDescontoClick()
{
    // Giving focus to the discount field can trigger the FocusIn handling in eventFilter before
    // the total is recalculated.
    edtDesconto->setFocus();
    recalcularTotal();
}

void TFrmRotinasFiscais::gradeItensDblClick(int linha)
{
    // Toggling works only in individual mode and on a row inside m_linhas.
    if (!individual() || linha < 0 || linha >= m_linhas.size())
        return;
    LinhaCupom &l = m_linhas[linha];
    // Flips "S" and "N"; the redraw recomputes the subtotal and total, and the row is selected
    // again because the grid was rebuilt.
    l.selecionado = l.selecionada() ? QStringLiteral("N") : QStringLiteral("S");
    mostrarLinhas();
    gradeItens->selectRow(linha);
}

void TFrmRotinasFiscais::btnMaisClick()
{
    const std::optional<QString> resposta = Digitacao::texto(kTituloCodigoEntrada, kCodigoEntrada);
    // An empty optional means the input was cancelled, so nothing is reported.
    if (!resposta)
        return;
    const QString texto = resposta->trimmed();
    if (texto.isEmpty()) {
        Mensagem::aviso(kMsgInformeEntrada);
        return;
    }
    bool ok = false;
    // Text that is not a whole number, such as "12a", fails here and shows the add error.
    const qint64 id = texto.toLongLong(&ok);
    if (!ok) {
        Mensagem::erro(kMsgErroAdicionar);
        return;
    }
    try {
        const EntregaFiscal::Situacao s = EntregaFiscal::situacao(DM->Conexao, id);
        // An unknown stay returns here with no message from this method.
        if (!s.existe)
            return;
        // A stay already in the list is refused once it is known to exist.
        if (hospedagens().contains(id)) {
            Mensagem::aviso(kMsgEntradaJaAdicionada);
            return;
        }
        // Only what may be couponed: a closed stay, and one handed over
        // before (to any destination) only when the clerk agrees.
        if (const QString motivo = EntregaFiscal::motivoEntrada(id, s); !motivo.isEmpty()) {
            Mensagem::aviso(motivo);
            return;
        }
        // If the stay has earlier hand-over records, the clerk must confirm, with No as the
        // default; refusing leaves the list unchanged.
        if (!s.registros.isEmpty()
            && !Mensagem::pergunta(EntregaFiscal::perguntaNovoDocumento(id, s.registros.last(), EntregaFiscal::kDestinoEcf),
                                   {}, Mensagem::Nao))
            return;
        adicionarHospedagem(id, s.ultimaChave);
        rbTodos->setChecked(true);
        carregarLinhas();
    } catch (const ErroSistema &) {
        Mensagem::erro(kMsgErroAdicionar);
    }
}

void TFrmRotinasFiscais::btnMenosClick()
{
    // At least one stay must stay in the list, so with zero or one item nothing is removed.
    if (ListBox1->count() < 2) {
        Mensagem::aviso(kMsgUmaHospedagem);
        return;
    }
    if (ListBox1->currentRow() >= 0)
        delete ListBox1->takeItem(ListBox1->currentRow());
    rbTodos->setChecked(true);
    carregarLinhas();
    // The plain opening shows the routines alone.
    if (!Panel1->isVisibleTo(this)) {
        layout()->activate();
        resize(minimumSizeHint().width(), 480);
    }
}

void TFrmRotinasFiscais::JvXPButton7Click()
{
    DadosCupom d;
    const bool sel = individual();
    // In individual mode only selected lines go to the coupon; otherwise every line does.
    for (const LinhaCupom &l : m_linhas)
        if (!sel || l.selecionada())
            d.linhas.append(l);
    d.tipoDesconto = rbValor->isChecked() ? TipoDesconto::Valor : TipoDesconto::Percentual;
    d.desconto = edtDesconto->text();
    // The radio buttons share one parent, so only one is checked and its position becomes the
    // payment number.
    for (int i = 0; i < rbFormas.size(); ++i)
        if (rbFormas.at(i)->isChecked())
            d.formaPagamento = i;
    d.nome = edtNome->text();
    d.cpfCnpj = edtCpfCnpj->text();
    d.endereco = edtEndereco->text();
    d.aliquotaDiaria = tParametros().texto(QStringLiteral("ALIQUOTADIARIA"));
    d.chavesVistas = m_chavesVistas;
    if (DespesaAvulsa == QLatin1String("SIM")) {
        d.acrescimo = acrescimo();
        d.valorVenda = m_valorVenda;
        // Amounts typed beside the payment choices pay the coupon part by
        // part; none: the chosen payment takes the whole total.
        for (int i = 0; i < edtFormas.size(); ++i) {
            const QString t = edtFormas.at(i)->text().trimmed();
            const std::optional<Dinheiro> v =
                Dinheiro::digitado(t, SinalDigitado::ZeroOuPositivo, VazioDigitado::Zero).valor;
            if (!v) {
                Mensagem::aviso(kMsgPagamentoInvalido);
                edtFormas.at(i)->setFocus();
                return;
            }
            // Zero amounts are left out, so each entry in pagamentos is a payment option with a
            // positive amount.
            if (!v->zero())
                d.pagamentos.append({i, *v});
        }
    }
    // Any result other than Impresso leaves the dialog open with its data unchanged.
    if (emitirCupom(DM->Conexao, d) == Resultado::Impresso) {
        // Stays are taken from the lines actually sent, so unselected lines in individual mode do
        // not count.
        estadiasImpressas = estadiasDoCupom(d.linhas);
        accept();
    }
}

void TFrmRotinasFiscais::btnCancelarClick()
{
    // Hides the panel without clearing lines, stays or buyer fields.
    Panel1->setVisible(false);
    JvXPButton7->setEnabled(false);
}

void TFrmRotinasFiscais::btnLeituraMemoriaClick()
{
    pnlDatas->setVisible(true);
    edtDataInicial->setFocus();
}

void TFrmRotinasFiscais::btnOkDatasClick()
{
    const auto inicio = lerDataMemoria(edtDataInicial->text());
    const auto fim = lerDataMemoria(edtDataFinal->text());
    if (!inicio || !fim) {
        Mensagem::aviso(kMsgDataInvalida);
        (inicio ? edtDataFinal : edtDataInicial)->setFocus();
        return;
    }
    // Equal dates are accepted as a one-day range.
    if (*fim < *inicio) {
        Mensagem::aviso(kMsgPeriodoInvertido);
        edtDataFinal->setFocus();
        return;
    }
    // The masked texts go to the printer as typed; the panel closes after the call returns.
    Analisa_iRetorno(Bematech_FI_LeituraMemoriaFiscalData(edtDataInicial->text(), edtDataFinal->text()));
    pnlDatas->setVisible(false);
}

void TFrmRotinasFiscais::btnLeituraXClick() { leituraX(DM->Conexao); }

void TFrmRotinasFiscais::btnReducaoZClick()
{
    if (!Mensagem::pergunta(kPerguntaReducaoZ))
        return;
    reducaoZ(DM->Conexao);
}

void TFrmRotinasFiscais::btnConsultarAliquotasClick()
{
    // The printer call fills a text that starts as 79 spaces, which is then appended to the
    // message as it stands.
    QString buffer(79, QLatin1Char(' '));
    Analisa_iRetorno(Bematech_FI_RetornoAliquotas(buffer));
    Mensagem::info(kAliquotasProgramadas + buffer);
}

// The tax rate screen opens with this dialog as its parent.
void TFrmRotinasFiscais::btnAdicionarAliquotaClick() { Telas::abrir<TFrmAliquotas>(FrmAliquotas, this); }

void TFrmRotinasFiscais::btnCancelarCupomClick() { cancelarUltimoCupom(DM->Conexao); }
