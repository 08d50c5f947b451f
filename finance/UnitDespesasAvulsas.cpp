/*
 * Runs the screen for one-off sales of products and services. Two tabs list saved sales, one for
 * single-item sales and one for several-item sales. "Nova Despesa" opens an entry panel where
 * items are read by barcode or from the product list. "Finalizar" works out the amount due and
 * opens the payment panel. "Confirmar" checks the payment, saves the sale and reopens both lists
 * on it. Delete, receipt and fiscal coupon act on the current sale of the active tab. Reading,
 * totalling, validation and saving are left to the `DespesasAvulsas` functions; this class holds
 * the entered items, the product tax and the amount due between the steps.
 */
#include "finance/UnitDespesasAvulsas.h"
#include "base/CamposEdicao.h"
#include "base/CabecalhoTela.h"
#include "base/Grade.h"
#include "base/Mensagem.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/TelaEdicao.h"
#include "base/Telas.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"
#include "finance/UnitRelRecibo.h"
#include "platform/ProgramaCompanheiro.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

// Handed to `Telas::abrir` by `abrirDespesasAvulsas`.
TFrmDespesasAvulsas *FrmDespesasAvulsas = nullptr;

using namespace DespesasAvulsas;

namespace {

// Turns auto-default off so Enter in a line edit presses no button; Enter on a focused button is
// handled in `eventFilter`.
QPushButton *botao(const QString &legenda, QWidget *pai, const char *nome)
{
    auto *b = new QPushButton(legenda, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

// Builds the small red "x" button that closes a panel.
QPushButton *botaoFechar(QWidget *pai, const char *nome)
{
    QPushButton *b = botao(QStringLiteral("x"), pai, nome);
    b->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    b->setFixedWidth(28);
    return b;
}

// Builds a named line edit with starting text and a length limit.
QLineEdit *campo(QWidget *pai, const char *nome, const QString &inicial, int maximo)
{
    auto *e = new QLineEdit(inicial, pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(maximo);
    return e;
}

// Blank text becomes "0,00", and text that reads as money is shown formatted. Text that doesn't
// read is left as typed.
QString formatarDinheiro(const QString &t)
{
    if (t.trimmed().isEmpty())
        return QStringLiteral("0,00");
    const std::optional<Dinheiro> d = Dinheiro::deTexto(t);
    return d ? d->formatado() : t;
}

// Object names for the payment fields, in the same order as `meioCaixa(i)`.
const char *const kNomesMeios[kMeios] = {"edtDinheiro", "edtVisa",  "edtDebVisa", "edtMaster",
                                         "edtDebMaster", "edtHiper", "edtCheque"};

// The unit price can be edited with the MOVIMENTOS right or with a non-empty `Permitido`.
bool podeEditarPreco()
{
    const Sessao &s = Sessao::atual();
    return s.direitos.MOVIMENTOS || !s.Permitido.isEmpty();
}

} // namespace

TFrmDespesasAvulsas::TFrmDespesasAvulsas(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(kTitulo);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(criarCabecalhoTela(this));

    auto *topo = new QHBoxLayout;
    btnNovaDespesa = botao(QStringLiteral("Nova Despesa"), this, "btnNovaDespesa");
    btnExcluirDespesa = botao(QStringLiteral("Excluir Despesa"), this, "btnExcluirDespesa");
    btnRecibo = botao(QStringLiteral("Recibo"), this, "btnRecibo");
    btnCupomFiscal = botao(QStringLiteral("Cupom Fiscal"), this, "btnCupomFiscal");
    btnSair = botao(QStringLiteral("Sair"), this, "btnSair");
    for (QPushButton *b : {btnNovaDespesa, btnExcluirDespesa, btnRecibo, btnCupomFiscal})
        topo->addWidget(b);
    topo->addStretch();
    topo->addWidget(btnSair);
    layout->addLayout(topo);

    // --- the two lists
    pgDespesas = new QTabWidget(this);
    pgDespesas->setObjectName(QStringLiteral("pgDespesas"));
    // Columns for the single-item list; its key column is ID_DESPESA_AVULSA.
    tDespesa = new ModeloConsulta(this);
    tDespesa->definirColunas({
        {QStringLiteral("ID_DESPESA_AVULSA"), QStringLiteral("Código"), FormatoColuna::Texto, 60},
        {QStringLiteral("PS"), QStringLiteral("Produto / Serviço"), FormatoColuna::Texto, 220},
        {QStringLiteral("QTD"), QStringLiteral("Qtd."), FormatoColuna::Texto, 45},
        {QStringLiteral("VALOR_UNIT"), QStringLiteral("Valor Unit.(R$)"), FormatoColuna::Dinheiro, 95},
        {QStringLiteral("TAXA"), QStringLiteral("Taxa(%)"), FormatoColuna::Dinheiro, 60},
        {QStringLiteral("QTDXUNIT"), QStringLiteral("Qtd. X Unit. + Taxa(R$)"), FormatoColuna::Dinheiro, 140},
        {QStringLiteral("DESCONTO"), QStringLiteral("Desconto"), FormatoColuna::Dinheiro, 75},
        {QStringLiteral("ACRESCIMO"), QStringLiteral("Acréscimo"), FormatoColuna::Dinheiro, 75},
        {QStringLiteral("VALORFINAL"), QStringLiteral("Valor Final R$"), FormatoColuna::Dinheiro, 95},
        {QStringLiteral("COMANDA"), QStringLiteral("Comanda"), FormatoColuna::Texto, 65},
        {QStringLiteral("DATA"), QStringLiteral("Data"), FormatoColuna::Data, 80},
        {QStringLiteral("HORA"), QStringLiteral("Hora"), FormatoColuna::Hora, 65},
        {QStringLiteral("USUARIO"), QStringLiteral("Usuário"), FormatoColuna::Texto, 80},
        {QStringLiteral("FUNCIONARIO"), QStringLiteral("Funcionário"), FormatoColuna::Texto, 160},
    });
    grdItemUnico = new QTableView(pgDespesas);
    grdItemUnico->setObjectName(QStringLiteral("grdItemUnico"));
    grdItemUnico->setModel(tDespesa);
    prepararGrade(grdItemUnico);
    // These widths are applied again by `abrirListas` after each time the list is opened.
    m_larguras1 = {60, 220, 45, 95, 60, 140, 75, 75, 95, 65, 80, 65, 80, 160};
    pgDespesas->addTab(grdItemUnico, QStringLiteral("Individual"));

    // Columns for the several-item list; its key column is ID_V_DESPESA_AVULSA.
    tDespesaVarias = new ModeloConsulta(this);
    tDespesaVarias->definirColunas({
        {QStringLiteral("ID_V_DESPESA_AVULSA"), QStringLiteral("Código"), FormatoColuna::Texto, 60},
        {QStringLiteral("ITENS"), QStringLiteral("Qtd. de Itens"), FormatoColuna::Texto, 85},
        {QStringLiteral("TOTAL"), QStringLiteral("Valor Total R$"), FormatoColuna::Dinheiro, 100},
        {QStringLiteral("DESCONTO"), QStringLiteral("Desconto"), FormatoColuna::Dinheiro, 75},
        {QStringLiteral("ACRESCIMO"), QStringLiteral("Acréscimo"), FormatoColuna::Dinheiro, 75},
        {QStringLiteral("VALORFINAL"), QStringLiteral("Valor Final R$"), FormatoColuna::Dinheiro, 95},
        {QStringLiteral("DATA"), QStringLiteral("Data"), FormatoColuna::Data, 80},
        {QStringLiteral("HORA"), QStringLiteral("Hora"), FormatoColuna::Hora, 65},
        {QStringLiteral("USUARIO"), QStringLiteral("Usuário"), FormatoColuna::Texto, 80},
        {QStringLiteral("FUNCIONARIO"), QStringLiteral("Funcionário"), FormatoColuna::Texto, 160},
    });
    grdVariosItens = new QTableView(pgDespesas);
    grdVariosItens->setObjectName(QStringLiteral("grdVariosItens"));
    grdVariosItens->setModel(tDespesaVarias);
    prepararGrade(grdVariosItens);
    m_larguras2 = {60, 85, 100, 75, 75, 95, 80, 65, 80, 160};
    pgDespesas->addTab(grdVariosItens, QStringLiteral("Várias"));
    layout->addWidget(pgDespesas, 1);

    // --- entry panel
    pnlIncluir = new QGroupBox(QStringLiteral("Incluir Despesa Avulsa:"), this);
    pnlIncluir->setObjectName(QStringLiteral("pnlIncluir"));
    auto *gi = new QGridLayout(pnlIncluir);
    // The barcode is upper-cased and capped at 20 characters; Enter and "*" in it are handled in
    // `eventFilter`.
    edtCodBarras = campo(pnlIncluir, "edtCodBarras", QString(), 20);
    emMaiusculas(edtCodBarras, 20);
    cbPS = new QComboBox(pnlIncluir);
    cbPS->setObjectName(QStringLiteral("cbPS"));
    cbPS->setMinimumWidth(280);
    // An empty entry means quantity 1, price 0,00 and comanda 0; `limparEntrada` restores these
    // same values.
    edtQtd = campo(pnlIncluir, "edtQtd", QStringLiteral("1"), 20);
    edtValorUnit = campo(pnlIncluir, "edtValorUnit", QStringLiteral("0,00"), 20);
    edtValorUnit->setAlignment(Qt::AlignRight);
    edtComanda = campo(pnlIncluir, "edtComanda", QStringLiteral("0"), 20);
    btnFinalizar = botao(QStringLiteral("Finalizar"), pnlIncluir, "btnFinalizar");
    btnFecharIncluir = botaoFechar(pnlIncluir, "btnFecharIncluir");
    btnMais = botao(QStringLiteral("+"), pnlIncluir, "btnMais");
    btnMais->setToolTip(QStringLiteral("Adicionar Item"));
    btnMenos = botao(QStringLiteral("-"), pnlIncluir, "btnMenos");
    btnMenos->setToolTip(QStringLiteral("Remover Item"));
    btnMenos->setFocusPolicy(Qt::ClickFocus); // Tab skips it
    gi->addWidget(new QLabel(QStringLiteral("Código de Barras:"), pnlIncluir), 0, 0);
    gi->addWidget(new QLabel(QStringLiteral("P / S:"), pnlIncluir), 0, 1);
    gi->addWidget(new QLabel(QStringLiteral("Qtd.:"), pnlIncluir), 0, 2);
    gi->addWidget(new QLabel(QStringLiteral("Valor Unit. R$"), pnlIncluir), 0, 3);
    gi->addWidget(new QLabel(QStringLiteral("Comanda:"), pnlIncluir), 0, 4);
    gi->addWidget(btnFecharIncluir, 0, 7, Qt::AlignRight);
    gi->addWidget(edtCodBarras, 1, 0);
    gi->addWidget(cbPS, 1, 1);
    gi->addWidget(edtQtd, 1, 2);
    gi->addWidget(edtValorUnit, 1, 3);
    gi->addWidget(edtComanda, 1, 4);
    gi->addWidget(btnMais, 1, 5);
    gi->addWidget(btnMenos, 1, 6);
    gi->addWidget(btnFinalizar, 1, 7);
    gridItens = new QTableWidget(0, 6, pnlIncluir);
    gridItens->setObjectName(QStringLiteral("gridItens"));
    gridItens->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Qtd."),
                                          QStringLiteral("Valor Unit."), QStringLiteral("Qtd. x Unit. R$"),
                                          QStringLiteral("Comanda")});
    prepararGrade(gridItens);
    gridItens->setMaximumHeight(130);
    gi->addWidget(gridItens, 2, 0, 1, 8);
    lblTotalVariasDespesas = new QLabel(QStringLiteral("0,00"), pnlIncluir);
    lblTotalVariasDespesas->setObjectName(QStringLiteral("lblTotalVariasDespesas"));
    auto *rotTotal = new QLabel(QStringLiteral("Valor Total: R$"), pnlIncluir);
    gi->addWidget(rotTotal, 3, 5, 1, 2, Qt::AlignRight);
    gi->addWidget(lblTotalVariasDespesas, 3, 7);
    // The several-item parts show on the "Várias" tab only.
    for (QWidget *w : {static_cast<QWidget *>(btnMais), static_cast<QWidget *>(btnMenos),
                       static_cast<QWidget *>(gridItens), static_cast<QWidget *>(rotTotal),
                       static_cast<QWidget *>(lblTotalVariasDespesas)})
        w->setProperty("soVarias", true);
    pnlIncluir->hide();
    layout->addWidget(pnlIncluir);

    // --- payment panel
    pnlPagamento = new QGroupBox(QStringLiteral("Forma de Pagamento"), this);
    pnlPagamento->setObjectName(QStringLiteral("pnlPagamento"));
    auto *gp = new QGridLayout(pnlPagamento);
    lblRestante = new QLabel(QStringLiteral("R$ 0,00"), pnlPagamento);
    lblRestante->setObjectName(QStringLiteral("lblRestante"));
    QFont grande = lblRestante->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 3);
    lblRestante->setFont(grande);
    rbCliente = new QRadioButton(QStringLiteral("Cliente"), pnlPagamento);
    rbFuncionario = new QRadioButton(QStringLiteral("Funcionário"), pnlPagamento);
    rbCliente->setChecked(true);
    cbFuncionario = new QComboBox(pnlPagamento);
    cbFuncionario->setObjectName(QStringLiteral("cbFuncionario"));
    cbFuncionario->setMinimumWidth(260);
    cbFuncionario->hide();
    gp->addWidget(lblRestante, 0, 0, 1, 2);
    gp->addWidget(rbCliente, 0, 2);
    gp->addWidget(rbFuncionario, 0, 3);
    gp->addWidget(cbFuncionario, 0, 4, 1, 3);
    // One label and one field per payment means. Each field's filter formats money on focus
    // changes. Any non-empty edit updates the total; emptying a field leaves the shown total as it
    // was until the next non-empty text.
    for (int i = 0; i < kMeios; ++i) {
        auto *rot = new QLabel(dadosMeio(meioCaixa(i)).escolha, pnlPagamento);
        auto *e = campo(pnlPagamento, kNomesMeios[i], QStringLiteral("0,00"), 20);
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this](const QString &t) {
            if (!t.isEmpty())
                mostrarTotalMeios();
        });
        // `rbClienteClick` and `rbFuncionarioClick` find the means labels by this property to show
        // or hide them.
        rot->setProperty("meio", true);
        edtMeios[size_t(i)] = e;
        gp->addWidget(rot, 1, i);
        gp->addWidget(e, 2, i);
    }
    lblTotal = new QLabel(QStringLiteral("Total  ->  R$ 0,00"), pnlPagamento);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    btnDescontoAcrescimo = botao(QStringLiteral("Descontos / Acréscimos"), pnlPagamento, "btnDescontoAcrescimo");
    btnConfirmar = botao(QStringLiteral("Confirmar"), pnlPagamento, "btnConfirmar");
    btnCancelar = botao(QStringLiteral("Cancelar"), pnlPagamento, "btnCancelar");
    gp->addWidget(lblTotal, 3, 0, 1, 2);
    gp->addWidget(btnDescontoAcrescimo, 3, 2, 1, 2);
    gp->addWidget(btnConfirmar, 3, 5);
    gp->addWidget(btnCancelar, 3, 6);

    // The discount/surcharge row sits inside the payment panel and opens only through "Descontos /
    // Acréscimos".
    pnlDesconto = new QGroupBox(pnlPagamento);
    pnlDesconto->setObjectName(QStringLiteral("pnlDesconto"));
    auto *ld = new QHBoxLayout(pnlDesconto);
    rbDesconto = new QRadioButton(QStringLiteral("Desconto"), pnlDesconto);
    rbAcrescimo = new QRadioButton(QStringLiteral("Acréscimo"), pnlDesconto);
    rbDesconto->setChecked(true);
    edtDescontoAcrescimo = campo(pnlDesconto, "edtDescontoAcrescimo", QStringLiteral("0,00"), 90);
    edtDescontoAcrescimo->setAlignment(Qt::AlignRight);
    edtDescontoAcrescimo->installEventFilter(this);
    btnAplicar = botao(QStringLiteral("Aplicar"), pnlDesconto, "btnAplicar");
    btnFecharDesconto = botaoFechar(pnlDesconto, "btnFecharDesconto");
    for (QWidget *w : {static_cast<QWidget *>(rbDesconto), static_cast<QWidget *>(rbAcrescimo),
                       static_cast<QWidget *>(edtDescontoAcrescimo), static_cast<QWidget *>(btnAplicar),
                       static_cast<QWidget *>(btnFecharDesconto)})
        ld->addWidget(w);
    pnlDesconto->hide();
    gp->addWidget(pnlDesconto, 4, 0, 1, 7);
    pnlPagamento->hide();
    layout->addWidget(pnlPagamento);

    menuAtalhos = criarMenuAtalhos(this, {
        {QStringLiteral("|| Novo Despesa  - (F2) ||"), QKeySequence(Qt::Key_F2), {}, btnNovaDespesa},
        {QStringLiteral("|| Excluir Despesa - F12) ||"), QKeySequence(Qt::Key_F12), {}, btnExcluirDespesa},
        {QStringLiteral("|| Sair - (Ctrl + X) ||"), QKeySequence(Qt::CTRL | Qt::Key_X), {}, btnSair},
    });
    // `value()` gives null when the index is out of range. `atualizarBotoes` checks `m_acExcluir`
    // before using it.
    m_acNova = menuAtalhos->actions().value(1);
    m_acExcluir = menuAtalhos->actions().value(2);

    // Enter moves on across the screen; buttons and the barcode act on it.
    instalarComportamentoEdicao(this, {});
    edtCodBarras->installEventFilter(this);
    edtValorUnit->installEventFilter(this);
    // Every push button, including those in the panels, gets the filter that turns Enter into a
    // click.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->installEventFilter(this);

    connect(btnNovaDespesa, &QPushButton::clicked, this, &TFrmDespesasAvulsas::btnNovaDespesaClick);
    connect(btnExcluirDespesa, &QPushButton::clicked, this, &TFrmDespesasAvulsas::btnExcluirDespesaClick);
    connect(btnRecibo, &QPushButton::clicked, this, &TFrmDespesasAvulsas::btnReciboClick);
    connect(btnCupomFiscal, &QPushButton::clicked, this, &TFrmDespesasAvulsas::btnCupomFiscalClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbPS, &QComboBox::currentIndexChanged, this, &TFrmDespesasAvulsas::cbPSChange);
    connect(btnFinalizar, &QPushButton::clicked, this, &TFrmDespesasAvulsas::btnFinalizarClick);
    connect(btnFecharIncluir, &QPushButton::clicked, this, &TFrmDespesasAvulsas::btnFecharIncluirClick);
    connect(btnMais, &QPushButton::clicked, this, &TFrmDespesasAvulsas::btnMaisClick);
    connect(btnMenos, &QPushButton::clicked, this, &TFrmDespesasAvulsas::btnMenosClick);
    connect(rbCliente, &QRadioButton::clicked, this, &TFrmDespesasAvulsas::rbClienteClick);
    connect(rbFuncionario, &QRadioButton::clicked, this, &TFrmDespesasAvulsas::rbFuncionarioClick);
    connect(btnDescontoAcrescimo, &QPushButton::clicked, this, &TFrmDespesasAvulsas::btnDescontoAcrescimoClick);
    // Switching between discount and surcharge resets the amount to 0,00 and focuses it.
    connect(rbDesconto, &QRadioButton::clicked, this, [this] {
        edtDescontoAcrescimo->setText(QStringLiteral("0,00"));
        edtDescontoAcrescimo->setFocus();
    });
    connect(rbAcrescimo, &QRadioButton::clicked, this, [this] {
        edtDescontoAcrescimo->setText(QStringLiteral("0,00"));
        edtDescontoAcrescimo->setFocus();
    });
    connect(btnAplicar, &QPushButton::clicked, this, &TFrmDespesasAvulsas::btnAplicarClick);
    connect(btnFecharDesconto, &QPushButton::clicked, pnlDesconto, &QWidget::hide);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmDespesasAvulsas::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmDespesasAvulsas::btnCancelarClick);
    connect(grdVariosItens, &QTableView::doubleClicked, this, &TFrmDespesasAvulsas::grdVariosItensDblClick);
    // A tab change updates the rights and the receipt and coupon buttons for the newly active
    // list.
    connect(pgDespesas, &QTabWidget::currentChanged, this, &TFrmDespesasAvulsas::atualizarBotoes);
    resize(1100, 680);
}

// ---------------------------------------------------------------- lists

void TFrmDespesasAvulsas::showEvent(QShowEvent *e)
{
    // Both lists are reopened each time the screen is shown.
    QDialog::showEvent(e);
    abrirListas();
}

void TFrmDespesasAvulsas::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // Each time the screen becomes the active window it passes `kTitulo` to `AcaoAtual`.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        AcaoAtual(kTitulo);
}

namespace {

const QString kChaveIndividual = QStringLiteral("ID_DESPESA_AVULSA");
const QString kChaveVarias = QStringLiteral("ID_V_DESPESA_AVULSA");

// The key of a list's current sale; empty when there is none.
QString chaveAtual(const QTableView *g, const ModeloConsulta *m, const QString &coluna)
{
    if (!m->aberta() || m->vazia() || !g->currentIndex().isValid())
        return {};
    return m->texto(g->currentIndex().row(), coluna);
}

// The sale a deletion leaves current: the next one, or the one before the last.
QString chaveSeguinte(const QTableView *g, const ModeloConsulta *m, const QString &coluna)
{
    if (!m->aberta() || m->vazia() || !g->currentIndex().isValid())
        return {};
    const int linha = g->currentIndex().row();
    // For current row 3 of 5 this gives row 4's key. For the last row 4 it gives row 3's key. With
    // a single row it gives an empty key.
    if (linha + 1 < m->total())
        return m->texto(linha + 1, coluna);
    return linha > 0 ? m->texto(linha - 1, coluna) : QString();
}

// Opens a list and makes `chave` its current row; the newest sale (the first
// row) when the key is empty or gone.
void abrirEm(QTableView *g, ModeloConsulta *m, const QString &coluna, const Consulta &q, const QString &chave)
{
    m->definirConsulta(q.sql, q.valores);
    m->abrir();
    if (m->vazia())
        return;
    // `localizar` gives a negative row when the key is no longer in the list; the first row is
    // used then.
    int linha = chave.isEmpty() ? -1 : m->localizar(coluna, chave);
    if (linha < 0)
        linha = 0;
    g->selectRow(linha);
    // Keeps the column the cursor was in when there was one; otherwise it uses column 0.
    g->setCurrentIndex(m->index(linha, qMax(0, g->currentIndex().column())));
    g->scrollTo(m->index(linha, 0));
}

} // namespace

// With no override, each list reopens on its own current sale.
void TFrmDespesasAvulsas::abrirListas() { abrirListas(Tipo::Individual, QString()); }

void TFrmDespesasAvulsas::abrirListas(Tipo tipo, const QString &atual)
{
    // Each list keeps its own current sale; `atual` overrides the one of
    // `tipo` (the sale just saved, the neighbour of one just deleted).
    QString individual = chaveAtual(grdItemUnico, tDespesa, kChaveIndividual);
    QString varias = chaveAtual(grdVariosItens, tDespesaVarias, kChaveVarias);
    if (!atual.isEmpty())
        (tipo == Tipo::Varias ? varias : individual) = atual;
    // Without MOVIMENTOS only today's single-item sales.
    abrirEm(grdItemUnico, tDespesa, kChaveIndividual,
            consultaIndividual(!Sessao::atual().direitos.MOVIMENTOS, Relogio::hoje()), individual);
    abrirEm(grdVariosItens, tDespesaVarias, kChaveVarias, consultaVarias(), varias);
    // Sets the stored column widths again after both lists have been opened.
    for (int i = 0; i < m_larguras1.size(); ++i)
        grdItemUnico->setColumnWidth(i, m_larguras1[i]);
    for (int i = 0; i < m_larguras2.size(); ++i)
        grdVariosItens->setColumnWidth(i, m_larguras2[i]);
    atualizarBotoes();
}

void TFrmDespesasAvulsas::atualizarBotoes()
{
    // The rights on the active list: a tab without sales has nothing to delete.
    const bool temLinhas = !(tipoAtivo() == Tipo::Varias ? tDespesaVarias : tDespesa)->vazia();
    PermissaoTela(btnNovaDespesa, nullptr, btnExcluirDespesa, m_acNova, nullptr, m_acExcluir, temLinhas);
    const bool movimentos = Sessao::atual().direitos.MOVIMENTOS;
    // When there are rows, deleting also requires the MOVIMENTOS right, whatever `PermissaoTela`
    // set.
    if (temLinhas)
        btnExcluirDespesa->setEnabled(movimentos);
    if (m_acExcluir)
        m_acExcluir->setEnabled(btnExcluirDespesa->isEnabled());
    // Receipt and coupon work on the active list's current sale.
    // The companion point of sale takes any sale the clerk rings up there.
    const bool temVenda = vendaAtual() != 0;
    btnRecibo->setEnabled(temVenda);
    // With the UTILIZA_FISCAL parameter set, the coupon button works even without a sale.
    // Otherwise it needs a current sale and a non-null `abrirCupomFiscal`.
    btnCupomFiscal->setEnabled(tParametros().sim(QStringLiteral("UTILIZA_FISCAL"))
                               || (temVenda && bool(abrirCupomFiscal)));
}

Tipo TFrmDespesasAvulsas::tipoAtivo() const
{
    // Tab index 1 is "Várias"; any other index counts as the single-item list.
    return pgDespesas->currentIndex() == 1 ? Tipo::Varias : Tipo::Individual;
}

// Returns 0 for an empty list; with no current index it takes the first row's key.
qint64 TFrmDespesasAvulsas::vendaAtual() const
{
    const bool varias = tipoAtivo() == Tipo::Varias;
    const QTableView *g = varias ? grdVariosItens : grdItemUnico;
    const ModeloConsulta *m = varias ? tDespesaVarias : tDespesa;
    if (m->vazia())
        return 0;
    const int linha = g->currentIndex().isValid() ? g->currentIndex().row() : 0;
    return m->inteiro(linha, varias ? kChaveVarias : kChaveIndividual);
}

// ---------------------------------------------------------------- entry

void TFrmDespesasAvulsas::carregarProdutos()
{
    // Blocks signals so clearing and refilling doesn't run `cbPSChange`. The first item is empty
    // with key 0, and the others read "id / description".
    const QSignalBlocker bloqueio(cbPS);
    cbPS->clear();
    cbPS->addItem(QString(), qint64(0));
    for (const Linha &l : DM->Conexao.lerTodas(QStringLiteral("SELECT ID_P_S, DESCRICAO FROM PRODUTOS_SERVICOS "
                                                              "WHERE EXCLUIDO = 'N' ORDER BY DESCRICAO")))
        cbPS->addItem(l.texto(QStringLiteral("ID_P_S")) + QStringLiteral(" / ") + l.texto(QStringLiteral("DESCRICAO")),
                      l.inteiro(QStringLiteral("ID_P_S")));
    cbPS->setCurrentIndex(0);
}

qint64 TFrmDespesasAvulsas::produtoEscolhido() const { return cbPS->currentData().toLongLong(); }

// Takes the part after the first " / ", so "15 / CAFE" gives "CAFE".
QString TFrmDespesasAvulsas::descricaoEscolhida() const
{
    return cbPS->currentText().section(QStringLiteral(" / "), 1);
}

// An id not in the list selects the empty first item.
void TFrmDespesasAvulsas::escolherProduto(qint64 id)
{
    const int i = cbPS->findData(id);
    cbPS->setCurrentIndex(i < 0 ? 0 : i);
}

void TFrmDespesasAvulsas::escolherFuncionario(qint64 id)
{
    const int i = cbFuncionario->findData(id);
    cbFuncionario->setCurrentIndex(i < 0 ? 0 : i);
}

// `lerItem` returns either a finished item or a refusal that names the field to focus.
Leitura TFrmDespesasAvulsas::lerEntrada() const
{
    return lerItem(produtoEscolhido(), descricaoEscolhida(), edtQtd->text(), edtValorUnit->text(), edtComanda->text());
}

// `m_taxa` is reset here by hand because `carregarProdutos` blocks the `cbPSChange` that would
// otherwise reset it.
void TFrmDespesasAvulsas::limparEntrada()
{
    carregarProdutos();
    edtCodBarras->clear();
    edtQtd->setText(QStringLiteral("1"));
    edtValorUnit->setText(QStringLiteral("0,00"));
    edtComanda->setText(QStringLiteral("0"));
    m_taxa = Dinheiro();
}

void TFrmDespesasAvulsas::btnNovaDespesaClick()
{
    // The F2 shortcut can reach this method too; it does nothing while the button is disabled or
    // hidden during an entry.
    if (!btnNovaDespesa->isEnabled() || !btnNovaDespesa->isVisible())
        return;
    btnNovaDespesa->hide();
    btnExcluirDespesa->hide();
    limparEntrada();
    const bool varias = tipoAtivo() == Tipo::Varias;
    for (QWidget *w : pnlIncluir->findChildren<QWidget *>())
        if (w->property("soVarias").toBool())
            w->setVisible(varias);
    // A new sale always starts with no items and a zero total.
    m_itens.clear();
    mostrarTotalItens();
    pnlIncluir->show();
    travarAbas(true);
    edtCodBarras->setFocus();
}

void TFrmDespesasAvulsas::travarAbas(bool travar)
{
    // While a sale is entered or paid the active tab decides what is saved.
    for (int i = 0; i < pgDespesas->count(); ++i)
        pgDespesas->setTabEnabled(i, !travar || i == pgDespesas->currentIndex());
}

void TFrmDespesasAvulsas::edtCodBarrasEnter()
{
    // An empty barcode just moves focus to the product list. A code whose product is found and
    // listed selects it and moves on to the quantity; any other code leaves the product list
    // focused.
    const QString codigo = edtCodBarras->text().trimmed();
    if (codigo.isEmpty()) {
        cbPS->setFocus();
        return;
    }
    const qint64 id = produtoDoCodigoBarras(DM->Conexao, codigo);
    edtCodBarras->clear();
    if (id > 0 && cbPS->findData(id) >= 0) {
        escolherProduto(id);
        edtQtd->setFocus();
    } else {
        cbPS->setFocus();
    }
}

void TFrmDespesasAvulsas::edtCodBarrasAsterisco()
{
    // Text typed before "*" is read as a quantity. If it can't be read, the refusal is shown; if
    // neither applies, the field is only cleared.
    const QString antes = edtCodBarras->text();
    edtCodBarras->clear();
    if (const std::optional<QString> q = quantidadeDoAsterisco(antes)) {
        edtQtd->setText(*q);
    } else if (const std::optional<Recusa> r = recusaDoAsterisco(antes)) {
        // The quantity meant does not read: the one there before is not the
        // sale's either. The clerk types it in its own field.
        edtQtd->clear();
        recusar(*r);
    }
}

void TFrmDespesasAvulsas::cbPSChange()
{
    const qint64 id = produtoEscolhido();
    // Every product change resets the tax first, so the tax always belongs to the product that is
    // selected.
    m_taxa = Dinheiro();
    if (id <= 0) {
        edtValorUnit->setText(QStringLiteral("0,00"));
        return;
    }
    // If the product can't be read, the price field keeps its previous text and the tax stays
    // empty.
    if (const std::optional<Produto> p = lerProduto(DM->Conexao, id)) {
        edtValorUnit->setText(p->valor.formatado());
        m_taxa = p->taxa;
    }
    if (edtQtd->text().trimmed().isEmpty())
        edtQtd->setText(QStringLiteral("1"));
}

void TFrmDespesasAvulsas::focarCampo(Campo c)
{
    switch (c) {
    case Campo::Produto: cbPS->setFocus(); break;
    case Campo::Quantidade: edtQtd->setFocus(); break;
    case Campo::ValorUnit: edtValorUnit->setFocus(); break;
    case Campo::Comanda: edtComanda->setFocus(); break;
    case Campo::Desconto: edtDescontoAcrescimo->setFocus(); break;
    // Payment goes to the employee list when paying by employee, otherwise to the first means
    // field.
    case Campo::Pagamento:
        if (rbFuncionario->isChecked())
            cbFuncionario->setFocus();
        else
            edtMeios[0]->setFocus();
        break;
    case Campo::Nenhum: break;
    }
}

void TFrmDespesasAvulsas::recusar(const Recusa &r)
{
    Mensagem::mostrar(r.tipo, r.mensagem, Mensagem::Ok, Mensagem::Ok);
    focarCampo(r.foco);
}

void TFrmDespesasAvulsas::mostrarTotalItens()
{
    // Rebuilds the whole grid from `m_itens`, then shows their gross total from `bruto`.
    gridItens->setRowCount(int(m_itens.size()));
    for (int i = 0; i < m_itens.size(); ++i) {
        const Item &it = m_itens[i];
        const QStringList valores{QString::number(it.produto), it.descricao, QString::number(it.qtd),
                                  it.valorUnit.formatado(), it.total().formatado(), QString::number(it.comanda)};
        for (int c = 0; c < valores.size(); ++c)
            gridItens->setItem(i, c, new QTableWidgetItem(valores[c]));
    }
    lblTotalVariasDespesas->setText(bruto(m_itens).formatado());
}

void TFrmDespesasAvulsas::btnMaisClick()
{
    const Leitura l = lerEntrada();
    if (l.recusa) {
        recusar(*l.recusa);
    } else {
        // After a valid item is added, the entry is reset for the next one and the new last row is
        // selected.
        m_itens.append(*l.item);
        limparEntrada();
        mostrarTotalItens();
        gridItens->selectRow(int(m_itens.size()) - 1);
    }
    edtCodBarras->setFocus();
}

void TFrmDespesasAvulsas::btnMenosClick()
{
    if (!m_itens.isEmpty()) {
        const int linha = gridItens->currentRow();
        // Removes the selected row, or the last item when no valid row is selected.
        m_itens.removeAt(linha >= 0 && linha < m_itens.size() ? linha : int(m_itens.size()) - 1);
        mostrarTotalItens();
    }
    edtCodBarras->setFocus();
}

void TFrmDespesasAvulsas::btnFinalizarClick()
{
    // A single-item sale is read again from the entry fields and taxed with `m_taxa`, and only
    // this kind can take a discount or surcharge. A several-item sale needs at least one item.
    if (tipoAtivo() == Tipo::Individual) {
        const Leitura l = lerEntrada();
        if (l.recusa) {
            recusar(*l.recusa);
            return;
        }
        m_devido = bruto(*l.item, m_taxa);
        btnDescontoAcrescimo->show();
    } else {
        if (m_itens.isEmpty()) {
            recusar(Recusa{kMsgSemItens, Campo::Produto});
            return;
        }
        m_devido = bruto(m_itens);
        btnDescontoAcrescimo->hide();
    }
    pnlDesconto->hide();
    pnlPagamento->show();
    rbCliente->setChecked(true);
    rbClienteClick();
    // The first means starts with the whole amount due and the others with 0,00, so confirming at
    // once pays everything by the first means.
    for (QLineEdit *e : edtMeios)
        e->setText(QStringLiteral("0,00"));
    lblRestante->setText(QStringLiteral("R$ ") + m_devido.formatado());
    edtMeios[0]->setText(m_devido.formatado());
    mostrarTotalMeios();
    edtMeios[0]->setFocus();
    edtMeios[0]->selectAll();
    // Only the single-item grid is locked while paying; `terminarPagamento` unlocks it.
    grdItemUnico->setEnabled(false);
}

// Hides the entry panel first, so `terminarPagamento` brings back the list buttons and unlocks the
// tabs.
void TFrmDespesasAvulsas::btnFecharIncluirClick()
{
    pnlIncluir->hide();
    terminarPagamento();
}

// ---------------------------------------------------------------- payment

void TFrmDespesasAvulsas::mostrarTotalMeios()
{
    std::array<QString, kMeios> t;
    for (int i = 0; i < kMeios; ++i)
        t[size_t(i)] = edtMeios[size_t(i)]->text();
    Dinheiro soma;
    // Fields not (yet) readable count as nothing while typing.
    for (const QString &s : t)
        if (const auto d = Dinheiro::deTexto(s))
            soma += *d;
    lblTotal->setText(QStringLiteral("Total -> R$ ") + soma.formatado());
}

void TFrmDespesasAvulsas::rbClienteClick()
{
    for (QLineEdit *e : edtMeios)
        e->show();
    for (QLabel *l : pnlPagamento->findChildren<QLabel *>())
        if (l->property("meio").toBool())
            l->show();
    lblTotal->show();
    cbFuncionario->hide();
    // Choosing to pay as a customer clears the employee list; `rbFuncionarioClick` fills it again.
    cbFuncionario->clear();
    edtMeios[0]->setFocus();
    edtMeios[0]->selectAll();
}

void TFrmDespesasAvulsas::rbFuncionarioClick()
{
    for (QLineEdit *e : edtMeios)
        e->hide();
    for (QLabel *l : pnlPagamento->findChildren<QLabel *>())
        if (l->property("meio").toBool())
            l->hide();
    lblTotal->hide();
    cbFuncionario->clear();
    cbFuncionario->addItem(kSelecioneFuncionario, qint64(0));
    // Lists only employees not found in ANULACAO, after a placeholder item with key 0.
    for (const Linha &l : DM->Conexao.lerTodas(QStringLiteral(
             "SELECT ID_FUNCIONARIO, NOME FROM FUNCIONARIO WHERE ID_FUNCIONARIO NOT IN "
             "(SELECT ID_FUNCIONARIO FROM ANULACAO) ORDER BY NOME")))
        cbFuncionario->addItem(l.texto(QStringLiteral("ID_FUNCIONARIO")) + QStringLiteral(" / ")
                                   + l.texto(QStringLiteral("NOME")),
                               l.inteiro(QStringLiteral("ID_FUNCIONARIO")));
    cbFuncionario->setCurrentIndex(0);
    cbFuncionario->show();
    cbFuncionario->setFocus();
}

void TFrmDespesasAvulsas::btnDescontoAcrescimoClick()
{
    pnlDesconto->show();
    rbDesconto->setChecked(true);
    edtDescontoAcrescimo->setText(QStringLiteral("0,00"));
    edtDescontoAcrescimo->setFocus();
    edtDescontoAcrescimo->selectAll();
}

void TFrmDespesasAvulsas::btnAplicarClick()
{
    // Always from the gross: discounts never pile up.
    const Leitura l = lerEntrada();
    if (l.recusa) {
        recusar(*l.recusa);
        return;
    }
    const std::optional<Dinheiro> valor =
        Dinheiro::digitado(edtDescontoAcrescimo->text(), SinalDigitado::ZeroOuPositivo, VazioDigitado::Zero).valor;
    if (!valor) {
        recusar(Recusa{kMsgValorPagoInvalido, Campo::Desconto});
        return;
    }
    const std::optional<Dinheiro> devido =
        aplicarDescontoAcrescimo(bruto(*l.item, m_taxa), *valor, rbDesconto->isChecked());
    // No result means the discount is larger than the gross.
    if (!devido) {
        recusar(Recusa{kMsgDescontoMaior, Campo::Desconto});
        return;
    }
    // Only the amount due and the remaining label change; the payment fields keep what they
    // already hold.
    m_devido = *devido;
    lblRestante->setText(QStringLiteral("R$ ") + m_devido.formatado());
    Mensagem::info(kMsgDescontoAcrescimo);
    pnlDesconto->hide();
}

void TFrmDespesasAvulsas::btnCancelarClick()
{
    // Back to browsing: nothing of the sale is kept.
    m_itens.clear();
    pnlIncluir->hide();
    terminarPagamento();
}

void TFrmDespesasAvulsas::terminarPagamento()
{
    pnlDesconto->hide();
    pnlPagamento->hide();
    // The list buttons and tabs come back only once the entry panel is hidden; each caller here
    // hides it first.
    if (!pnlIncluir->isVisible()) {
        btnNovaDespesa->show();
        btnExcluirDespesa->show();
        travarAbas(false);
    }
    grdItemUnico->setEnabled(true);
}

void TFrmDespesasAvulsas::btnConfirmarClick()
{
    std::array<QString, kMeios> textos;
    for (int i = 0; i < kMeios; ++i)
        textos[size_t(i)] = edtMeios[size_t(i)]->text();
    Pagamento p;
    const bool funcionario = rbFuncionario->isChecked();
    // When paying by employee, the placeholder gives key 0, and `aceitar` judges that case.
    if (funcionario) {
        p.funcionario = cbFuncionario->currentData().toLongLong();
    } else {
        // Every means field must read as money, otherwise the whole payment is refused.
        const auto meios = lerMeios(textos);
        if (!meios) {
            recusar(Recusa{kMsgValorPagoInvalido, Campo::Pagamento});
            return;
        }
        p.meios = *meios;
    }
    // `aceitar` compares the payment with `m_devido` and returns a refusal when it doesn't fit.
    if (const auto r = aceitar(m_devido, p, funcionario)) {
        recusar(*r);
        return;
    }
    Gravacao g;
    if (tipoAtivo() == Tipo::Individual) {
        // The single item is never stored, so it is read again from the entry fields at save time.
        const Leitura l = lerEntrada();
        if (l.recusa) {
            recusar(*l.recusa);
            return;
        }
        g = gravarIndividual(DM->Conexao, *l.item, m_devido, p);
    } else {
        g = gravarVarias(DM->Conexao, m_itens, m_devido, p);
    }
    if (g.recusa) {
        recusar(*g.recusa);
        return;
    }
    // On success the form resets before the lists are reopened, so a refused save keeps everything
    // entered.
    for (QLineEdit *e : edtMeios)
        e->setText(QStringLiteral("0,00"));
    m_itens.clear();
    pnlIncluir->hide();
    terminarPagamento();
    // The sale just saved is the one "Recibo", "Cupom Fiscal" and "Excluir
    // Despesa" act on next.
    abrirListas(tipoAtivo(), QString::number(g.id));
    btnNovaDespesa->setFocus();
}

// ---------------------------------------------------------------- list actions

void TFrmDespesasAvulsas::btnExcluirDespesaClick()
{
    // The F12 shortcut can reach this method too, so it checks the button state first.
    if (!btnExcluirDespesa->isEnabled() || !btnExcluirDespesa->isVisible())
        return;
    const Tipo tipo = tipoAtivo();
    const qint64 id = vendaAtual();
    if (id == 0) // an empty list: nothing to delete
        return;
    const bool varias = tipo == Tipo::Varias;
    if (!Mensagem::pergunta(varias ? kPerguntaExcluirVarias : kPerguntaExcluir, {}, Mensagem::Nao))
        return;
    // The neighbour's key is taken before deleting, because after the delete the deleted row is no
    // longer in the list.
    const QString seguinte = varias ? chaveSeguinte(grdVariosItens, tDespesaVarias, kChaveVarias)
                                    : chaveSeguinte(grdItemUnico, tDespesa, kChaveIndividual);
    const Exclusao e = varias ? excluirVarias(DM->Conexao, id) : excluirIndividual(DM->Conexao, id);
    // The other tab's list keeps its current sale.
    abrirListas(tipo, e.excluida ? seguinte : QString());
    if (e.excluida)
        Mensagem::info(varias ? kMsgExcluidaVarias : kMsgExcluida);
    else if (e.recusa)
        Mensagem::mostrar(e.recusa->tipo, e.recusa->mensagem, Mensagem::Ok, Mensagem::Ok);
}

void TFrmDespesasAvulsas::btnReciboClick()
{
    const qint64 id = vendaAtual();
    if (id == 0)
        return;
    // No data means the sale no longer exists; the lists are reloaded so it disappears.
    const std::optional<DadosRecibo> d = dadosRecibo(DM->Conexao, tipoAtivo(), id);
    if (!d) {
        Mensagem::aviso(kMsgJaExcluida);
        abrirListas();
        return;
    }
    std::unique_ptr<TFrmRelRecibo> recibo(new TFrmRelRecibo(this));
    FrmRelRecibo = recibo.get();
    // `Limpa` is declared after `recibo`, so it is destroyed first: `FrmRelRecibo` is reset to
    // null before the dialog is deleted, on every way out.
    struct Limpa {
        ~Limpa() { FrmRelRecibo = nullptr; }
    } limpa;
    recibo->edtRecebemos->clear();
    recibo->edtImportancia->setText(d->valor.formatado());
    recibo->edtReferente->setText(d->referente);
    Telas::executar(recibo.get(), std::type_index(typeid(TFrmRelRecibo)));
}

void TFrmDespesasAvulsas::btnCupomFiscalClick()
{
    if (!btnCupomFiscal->isEnabled())
        return;
    // With UTILIZA_FISCAL set, the coupon is handled by the companion program, which is opened
    // without passing the current sale.
    if (tParametros().sim(QStringLiteral("UTILIZA_FISCAL"))) {
        // The clerk rings the sale up in the companion point of sale, which
        // starts with no command line of ours.
        ProgramaCompanheiro::abrirZentroPDV(nullptr, ProgramaCompanheiro::Linha::SemParametros);
        return;
    }
    const qint64 id = vendaAtual();
    if (id != 0 && abrirCupomFiscal)
        abrirCupomFiscal(tipoAtivo(), id);
}

void TFrmDespesasAvulsas::grdVariosItensDblClick()
{
    // Shows the details of the double-clicked several-item sale; nothing happens on an empty list.
    const int linha = grdVariosItens->currentIndex().isValid() ? grdVariosItens->currentIndex().row() : -1;
    if (linha < 0 || tDespesaVarias->vazia())
        return;
    Mensagem::info(textoDetalhe(DM->Conexao, tDespesaVarias->inteiro(linha, QStringLiteral("ID_V_DESPESA_AVULSA"))));
}

// ---------------------------------------------------------------- keys and fields

bool TFrmDespesasAvulsas::eventFilter(QObject *o, QEvent *e)
{
    // Enter and "*" in the barcode field are consumed here, so they don't reach the generic edit
    // behaviour.
    if (o == edtCodBarras && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            edtCodBarrasEnter();
            return true;
        }
        if (k->text() == QLatin1String("*") || k->key() == Qt::Key_Asterisk) {
            edtCodBarrasAsterisco();
            return true;
        }
    }
    if (auto *b = qobject_cast<QPushButton *>(o); b && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            b->click();
            return true;
        }
    }
    // The money fields are the unit price, the discount/surcharge amount and each means field.
    auto *edit = qobject_cast<QLineEdit *>(o);
    const bool dinheiro = edit && (edit == edtValorUnit || edit == edtDescontoAcrescimo
                                   || std::find(edtMeios.begin(), edtMeios.end(), edit) != edtMeios.end());
    // On focus in, the text goes through `aoEntrarDinheiro`. The unit price is read-only unless
    // `podeEditarPreco` allows it. On focus out, the text is formatted and the price field is made
    // editable again.
    if (dinheiro && e->type() == QEvent::FocusIn) {
        edit->setText(CamposEdicao::aoEntrarDinheiro(edit->text()));
        if (edit == edtValorUnit)
            edit->setReadOnly(!podeEditarPreco());
    } else if (dinheiro && e->type() == QEvent::FocusOut) {
        edit->setText(formatarDinheiro(edit->text()));
        if (edit == edtValorUnit)
            edit->setReadOnly(false);
    }
    return QDialog::eventFilter(o, e);
}

// Opens the screen through `Telas::abrir`, using the global pointer.
void abrirDespesasAvulsas() { Telas::abrir<TFrmDespesasAvulsas>(FrmDespesasAvulsas); }
