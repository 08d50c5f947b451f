/*
 * Stay entry form for a new stay (mode "I"), an edit ("A"), a view ("V"), and the check-out,
 * consumption and room-item modes of an existing stay; the mode always comes from the stay list
 * context given to the constructor. A new stay lives in memory in m_nova (guests, vehicles, room
 * items, minibar and consumption lines) under a key reserved when the form is first shown, and
 * only Entrada::incluir writes it. An existing stay's changes go to the database at once through
 * Entrada, Consumo and Adiantamento, and the grids are then reloaded from it. Room, persons,
 * dates, rate and the overnight box feed CalculoEstadia for the rate and the figures, while
 * m_carregando keeps every change handler quiet during loading. Floating panels collect
 * consumption, items, minibar lines, advances and the payment of a line paid at once; any refusal
 * saying the stay was closed elsewhere locks the form through mostrarFechadaEmOutraEstacao.
 */
#include "stays/UnitCadWalkIn.h"
#include "base/CamposEdicao.h"
#include "base/Janela.h"
#include "rooms/UnitTiposUH.h"

#include "base/CabecalhoTela.h"
#include "base/EscolhaCombo.h"
#include "base/Grade.h"
#include "base/Mensagem.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Rotinas.h"
#include "base/Sessao.h"
#include "base/TelaEdicao.h"
#include "base/Telas.h"
#include "base/UnitLog.h"
#include "finance/UnitRelRecibo.h"
#include "stays/Adiantamento.h"
#include "stays/CalculoEstadia.h"
#include "stays/UnitBuscarVeiculo.h"
#include "stays/ContextoListaEstadias.h"
#include "rooms/EstadoUH.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <typeindex>

// Global handle to the open entry form, starting null.
TFrmCadWalkIn *FrmCadWalkIn = nullptr;

using namespace Estadias;

namespace CadWalkIn {
// Shown by btnSalvarObsClick once Entrada::gravarObservacao has written the observation.
const char *const kMsgObsAtualizada = "Observação Atualizada!";
}

namespace {

// The grid's current row, its first when none is current; -1 when empty.
int linhaEscolhida(const QTableWidget *g)
{
    if (g->rowCount() == 0)
        return -1;
    // A current row left beyond the end after a reload is clamped to the last row, and no current
    // row means the first: with 3 rows and currentRow -1 the result is 0.
    return g->currentRow() < 0 ? 0 : qMin(g->currentRow(), g->rowCount() - 1);
}

// Creates an empty grid with one column per title and hands it to prepararGrade for the shared
// grid setup; the parent widget owns it.
QTableWidget *grade(QWidget *pai, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setHorizontalHeaderLabels(titulos);
    prepararGrade(g);
    return g;
}

// Appends one row of text cells and stores the key in the first cell's Qt::UserRole, where the
// remove handlers read it back: a database key for an existing stay, or an index into the matching
// m_nova list for a new one.
void linha(QTableWidget *g, const QStringList &valores, const QVariant &chave = {})
{
    const int r = g->rowCount();
    g->insertRow(r);
    for (int c = 0; c < valores.size(); ++c) {
        auto *it = new QTableWidgetItem(valores[c]);
        // Only column 0 carries the key, so every reader takes item(r, 0).
        if (c == 0)
            it->setData(Qt::UserRole, chave);
        g->setItem(r, c, it);
    }
}

// Default time for the arrival and expected departure editors before a stay is loaded, and for the
// departure when the reservation is cleared.
const QString kHora12 = QStringLiteral("12:00:00");

} // namespace

// Only builds the widgets: the lists and the stay are read at the first show (showEvent), when the
// mode in the list context is settled.
TFrmCadWalkIn::TFrmCadWalkIn(ContextoListaEstadias *lista, const CadWalkIn::Predefinicao &pre, QWidget *parent)
    : QDialog(parent), m_lista(lista), m_pre(pre)
{
    montar();
}

TFrmCadWalkIn::~TFrmCadWalkIn() = default;

// Without a list context the mode is empty and matches none of the mode checks, so confirm writes
// nothing and the form loads no stay.
QString TFrmCadWalkIn::op() const
{
    return m_lista ? m_lista->modo() : QString();
}

// Builds every widget, then the floating panels, then the shortcuts and connections; montarPaineis
// must run before the barcode filter and the panel connections because it creates those widgets.
void TFrmCadWalkIn::montar()
{
    setWindowFlag(Qt::FramelessWindowHint, true);
    setWindowTitle(QStringLiteral("Entrada de Hóspedes"));
    resize(1024, 700);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 0, 6, 6);
    raiz->setSpacing(4);
    // The header image is capped at 60 pixels so the form's fields keep the height.
    imgFundo = criarCabecalhoTela(this);
    imgFundo->setMaximumHeight(60);
    raiz->addWidget(imgFundo);

    auto *cab = new QHBoxLayout;
    Label1 = new QLabel(this);
    QFont f = Label1->font();
    // The title and the stay code share this font, five points above the default and bold.
    f.setPointSize(f.pointSize() + 5);
    f.setBold(true);
    Label1->setFont(f);
    cab->addWidget(Label1, 1);
    cab->addWidget(new QLabel(QStringLiteral("CÓDIGO DA ENTRADA:"), this));
    lblCodEntrada = new QLabel(this);
    lblCodEntrada->setFont(f);
    cab->addWidget(lblCodEntrada);
    // Replaced by the mode's status text from modoFormulario once the form is shown.
    lblStatus = new QLabel(QStringLiteral("EM CADASTRAMENTO"), this);
    lblStatus->setStyleSheet(QStringLiteral("QLabel { color: #800000; font-weight: bold; }"));
    cab->addSpacing(20);
    cab->addWidget(lblStatus);
    raiz->addLayout(cab);

    pnlPrincipal = new QWidget(this);
    auto *g = new QGridLayout(pnlPrincipal);
    g->setContentsMargins(0, 0, 0, 0);
    cbReserva = new QComboBox(pnlPrincipal);
    cbCliente = new QComboBox(pnlPrincipal);
    lblCpf = new QLabel(QStringLiteral("DOC.: "), pnlPrincipal);
    cbUH = new QComboBox(pnlPrincipal);
    edtNumPessoas = new QLineEdit(pnlPrincipal);
    // Two characters, so at most 99 persons can be typed.
    edtNumPessoas->setMaxLength(2);
    edtData1 = new QDateEdit(pnlPrincipal);
    edtHora1 = new QTimeEdit(pnlPrincipal);
    edtData2 = new QDateEdit(pnlPrincipal);
    edtHora2 = new QTimeEdit(pnlPrincipal);
    for (QDateEdit *d : {edtData1, edtData2}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    for (QTimeEdit *t : {edtHora1, edtHora2})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    edtDiaria = new QLineEdit(QStringLiteral("0,00"), pnlPrincipal);
    edtDiaria->setAlignment(Qt::AlignRight);
    chkPernoite = new QCheckBox(QStringLiteral("Pernoite"), pnlPrincipal);
    // Hidden until lerTarifa or carregarEstadia gets visivel from CalculoEstadia::decidirPernoite,
    // which only happens for a motel.
    chkPernoite->hide();
    edtObs = new QLineEdit(pnlPrincipal);
    emMaiusculas(edtObs, 250);
    btnSalvarObs = new QPushButton(QStringLiteral("Salvar Obs."), pnlPrincipal);
    // The captions are char literals with accented letters, hence fromUtf8; each label belongs to
    // the main panel.
    const auto rotulo = [this](const char *t) { return new QLabel(QString::fromUtf8(t), pnlPrincipal); };
    g->addWidget(rotulo("Reserva:"), 0, 0);
    g->addWidget(cbReserva, 0, 1);
    g->addWidget(rotulo("Cliente:"), 0, 2);
    g->addWidget(cbCliente, 0, 3, 1, 3);
    g->addWidget(lblCpf, 1, 3, 1, 3);
    g->addWidget(rotulo("Unidade Hab.:"), 1, 0);
    g->addWidget(cbUH, 1, 1);
    g->addWidget(rotulo("N.º Pessoas:"), 2, 0);
    g->addWidget(edtNumPessoas, 2, 1);
    g->addWidget(rotulo("Data Chegada:"), 2, 2);
    g->addWidget(edtData1, 2, 3);
    g->addWidget(rotulo("Hora Chegada:"), 2, 4);
    g->addWidget(edtHora1, 2, 5);
    m_rotDiaria = rotulo("Diária: R$");
    g->addWidget(m_rotDiaria, 3, 0);
    auto *diaria = new QHBoxLayout;
    diaria->addWidget(edtDiaria);
    diaria->addWidget(chkPernoite);
    g->addLayout(diaria, 3, 1);
    g->addWidget(rotulo("Previsão Data Saída:"), 3, 2);
    g->addWidget(edtData2, 3, 3);
    g->addWidget(rotulo("Previsão Hora Saída:"), 3, 4);
    g->addWidget(edtHora2, 3, 5);
    g->addWidget(rotulo("Observação:"), 4, 0);
    g->addWidget(edtObs, 4, 1, 1, 4);
    g->addWidget(btnSalvarObs, 4, 5);
    // Tab and Enter go over the fields as they read, line by line: the rate
    // (and the overnight box of a motel) before the expected departure.
    ordemDeTab({cbReserva, cbCliente,   cbUH,     edtNumPessoas, edtData1, edtHora1,
                edtDiaria, chkPernoite, edtData2, edtHora2,      edtObs,   btnSalvarObs});
    // These labels are rewritten by recalcular on every change of dates, rate, persons or
    // consumption.
    lblQtdDiarias = new QLabel(QStringLiteral("0"), pnlPrincipal);
    lblTotalDiarias = new QLabel(QStringLiteral("0,00"), pnlPrincipal);
    lblValor = new QLabel(QStringLiteral("0,00"), pnlPrincipal);
    lblValorDividido = new QLabel(QStringLiteral("0,00"), pnlPrincipal);
    lblValorAdiantado = new QLabel(QStringLiteral("0,00"), pnlPrincipal);
    // The figures in two rows, each caption beside its value.
    auto *figuras = new QGridLayout;
    figuras->setHorizontalSpacing(6);
    int posicao = 0;
    // Places each caption and value pair three to a row: the first three figures go to row 0 in
    // columns 0/1, 2/3 and 4/5, the fourth to row 1 in columns 0/1 and the fifth to row 1 in
    // columns 2/3; the caption is returned so recalcular can rename or hide it.
    const auto figura = [&](const char *t, QLabel *v) {
        v->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
        v->setMinimumWidth(70);
        auto *rot = new QLabel(QString::fromUtf8(t), pnlPrincipal);
        figuras->addWidget(rot, posicao / 3, (posicao % 3) * 2);
        figuras->addWidget(v, posicao / 3, (posicao % 3) * 2 + 1);
        ++posicao;
        return rot;
    };
    m_rotQtdDiarias = figura("Quantidade de Diárias:", lblQtdDiarias);
    m_rotTotalDiarias = figura("Valor Total das Diárias: R$", lblTotalDiarias);
    figura("Valor Total da Estadia (R$)", lblValor);
    m_rotDividido = figura("Valor Dividido pela Quantidade de Pessoas (R$)", lblValorDividido);
    figura("Total Pago Adiantado: R$", lblValorAdiantado);
    // The stretch after the last value column keeps the figures packed to the left.
    figuras->setColumnStretch(5, 1);
    g->addLayout(figuras, 5, 0, 1, 6);
    // Only the field columns stretch; the caption columns keep their natural width.
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);
    btnAdiantamento = new QPushButton(QStringLiteral("Adicionar Adiantamento"), pnlPrincipal);
    btnVeiculos = new QPushButton(QStringLiteral("Veículos"), pnlPrincipal);
    auto *bl = new QHBoxLayout;
    bl->addWidget(btnAdiantamento);
    bl->addWidget(btnVeiculos);
    bl->addStretch(1);
    g->addLayout(bl, 6, 0, 1, 6);
    raiz->addWidget(pnlPrincipal);

    // Detail area: room items, minibar, guests, consumption.
    auto *detalhe = new QGridLayout;
    // Builds one detail block: a group box with its grid and Incluir/Remover buttons, handing the
    // grid and the buttons back through the reference parameters so the members are set.
    const auto bloco = [this](const QString &titulo, QTableWidget *&grid, const QStringList &cols,
                              QPushButton *&incluir, QPushButton *&remover) {
        auto *box = new QGroupBox(titulo, this);
        auto *v = new QVBoxLayout(box);
        v->setContentsMargins(4, 4, 4, 4);
        grid = grade(box, cols);
        v->addWidget(grid);
        auto *h = new QHBoxLayout;
        incluir = new QPushButton(QStringLiteral("Incluir"), box);
        remover = new QPushButton(QStringLiteral("Remover"), box);
        h->addStretch(1);
        h->addWidget(incluir);
        h->addWidget(remover);
        v->addLayout(h);
        return box;
    };
    pnlItens = bloco(QStringLiteral("Itens de Estoque Contidos na UH Selecionada"), dbgItens,
                     {QStringLiteral("Código"), QStringLiteral("Item"), QStringLiteral("Qtd.")}, btnIncluirItem,
                     btnRemoverItem);
    pnlFrigobar = bloco(QStringLiteral("Itens de Frigobar Contidos na UH Selecionada"), dbgFrigobar,
                        {QStringLiteral("Código"), QStringLiteral("Produto / Serviço"), QStringLiteral("Qtd."),
                         QStringLiteral("Valor Unit. (R$)")},
                        btnIncluirFrigobar, btnRemoverFrigobar);
    pnlHospedes = bloco(QStringLiteral("Hóspedes"), dbgHospedes, {QStringLiteral("Nome")}, btnIncluirHospede,
                        btnRemoverHospede);
    pnlDespesas = bloco(QStringLiteral("Despesas e Consumos"), dbgDespesas,
                        {QStringLiteral("Código"), QStringLiteral("Produto / Serviço"), QStringLiteral("Qtd."),
                         QStringLiteral("Valor Unit.(R$)"), QStringLiteral("Taxa(%)"),
                         QStringLiteral("Qtd. X Unit.+Taxa(R$)"), QStringLiteral("Data"), QStringLiteral("Hora"),
                         QStringLiteral("Comanda"), QStringLiteral("Usuário"), QStringLiteral("Responsável")},
                        btnIncluirDespesa, btnRemoverDespesa);
    // The "=" prefix is handled by nomeHospede when the name is confirmed; the same hint sits on
    // the name edit.
    btnIncluirHospede->setToolTip(QStringLiteral("Digite \"=\" antes do nome para o Hóspede Responsável"));
    detalhe->addWidget(pnlItens, 0, 0);
    detalhe->addWidget(pnlFrigobar, 0, 1);
    detalhe->addWidget(pnlHospedes, 1, 0);
    detalhe->addWidget(pnlDespesas, 1, 1);
    raiz->addLayout(detalhe, 1);

    // Panels shown on demand.
    pnlNovoHospede = new QGroupBox(QStringLiteral("Incluir Novo Hóspede"), this);
    {
        auto *h = new QHBoxLayout(pnlNovoHospede);
        h->addWidget(new QLabel(QStringLiteral("Nome:"), pnlNovoHospede));
        edtNomeHospede = new QLineEdit(pnlNovoHospede);
        emMaiusculas(edtNomeHospede, 90);
        edtNomeHospede->setToolTip(QStringLiteral("Digite \"=\" antes do nome para o Hóspede Responsável"));
        h->addWidget(edtNomeHospede, 1);
        btnConfirmarHospede = new QPushButton(QStringLiteral("Confirmar"), pnlNovoHospede);
        h->addWidget(btnConfirmarHospede);
        auto *x = new QPushButton(QStringLiteral("x"), pnlNovoHospede);
        x->setFixedWidth(26);
        h->addWidget(x);
        // The "x" only hides the panel; the typed name stays until the next Incluir clears it.
        connect(x, &QPushButton::clicked, pnlNovoHospede, &QWidget::hide);
    }
    pnlNovoHospede->hide();
    raiz->addWidget(pnlNovoHospede);
    pnlVeiculos = new QGroupBox(QStringLiteral("Veículos"), this);
    {
        auto *v = new QVBoxLayout(pnlVeiculos);
        dbgVeiculos = grade(pnlVeiculos, {QStringLiteral("Modelo"), QStringLiteral("Placa")});
        dbgVeiculos->setMaximumHeight(110);
        v->addWidget(dbgVeiculos);
        auto *h = new QHBoxLayout;
        btnIncluirVeiculo = new QPushButton(QStringLiteral("Incluir"), pnlVeiculos);
        btnRemoverVeiculo = new QPushButton(QStringLiteral("Remover"), pnlVeiculos);
        auto *x = new QPushButton(QStringLiteral("x"), pnlVeiculos);
        x->setFixedWidth(26);
        h->addStretch(1);
        h->addWidget(btnIncluirVeiculo);
        h->addWidget(btnRemoverVeiculo);
        h->addWidget(x);
        v->addLayout(h);
        connect(x, &QPushButton::clicked, pnlVeiculos, &QWidget::hide);
        // Nested in the vehicles panel, so hiding the vehicles panel also hides an open
        // new-vehicle entry.
        pnlNovoVeiculo = new QGroupBox(QStringLiteral("Incluir Novo Veículo"), pnlVeiculos);
        auto *n = new QHBoxLayout(pnlNovoVeiculo);
        n->addWidget(new QLabel(QStringLiteral("Modelo:"), pnlNovoVeiculo));
        edtModelo = new QLineEdit(pnlNovoVeiculo);
        emMaiusculas(edtModelo, 30);
        n->addWidget(edtModelo, 1);
        n->addWidget(new QLabel(QStringLiteral("Placa:"), pnlNovoVeiculo));
        edtPlaca = new QLineEdit(pnlNovoVeiculo);
        emMaiusculas(edtPlaca, 8);
        n->addWidget(edtPlaca);
        btnBuscar = new QPushButton(QStringLiteral("Buscar"), pnlNovoVeiculo);
        btnConfirmarVeiculo = new QPushButton(QStringLiteral("Confirmar"), pnlNovoVeiculo);
        auto *x2 = new QPushButton(QStringLiteral("x"), pnlNovoVeiculo);
        x2->setFixedWidth(26);
        n->addWidget(btnBuscar);
        n->addWidget(btnConfirmarVeiculo);
        n->addWidget(x2);
        connect(x2, &QPushButton::clicked, pnlNovoVeiculo, &QWidget::hide);
        v->addWidget(pnlNovoVeiculo);
        pnlNovoVeiculo->hide();
    }
    pnlVeiculos->hide();
    raiz->addWidget(pnlVeiculos);

    auto *rodape = new QHBoxLayout;
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnTiposUH = new QPushButton(QStringLiteral("Tipos de UH"), this);
    btnFecharConta = new QPushButton(QStringLiteral("Fechar Conta (Walk-Out)"), this);
    btnExtratoConta = new QPushButton(QStringLiteral("Extrato de Conta"), this);
    btnExtratoConferencia = new QPushButton(QStringLiteral("Extrato de Conferência"), this);
    // All six footer buttons share the height and the row; the three check-out buttons are hidden
    // below until travarEstadia shows them in check-out mode.
    for (QPushButton *b : {btnConfirmar, btnCancelar, btnTiposUH, btnFecharConta, btnExtratoConta,
                           btnExtratoConferencia}) {
        b->setMinimumHeight(30);
        rodape->addWidget(b);
    }
    for (QPushButton *b : {btnFecharConta, btnExtratoConta, btnExtratoConferencia})
        b->hide();
    rodape->addStretch(1);
    raiz->addLayout(rodape);

    montarPaineis();

    // The shared edit behaviour maps the shortcut keys to confirm and cancel; confirm goes through
    // the enabled check so the key cannot bypass a disabled button.
    ComportamentoEdicao comp;
    comp.confirmar = [this] {
        if (btnConfirmar->isEnabled())
            btnConfirmarClick();
    };
    comp.cancelar = [this] { btnCancelarClick(); };
    comp.legendaConfirmar = QStringLiteral("|| Confirmar Entrada - (F10) ||");
    comp.legendaCancelar = QStringLiteral("|| Cancelar Entrada - (F12) ||");
    // The modes that only show or move lines leave "Confirmar" disabled, and
    // its entry with it.
    comp.botaoConfirmar = btnConfirmar;
    // The returned shortcut menu is kept as a member.
    menuAtalhos = instalarComportamentoEdicao(this, comp);
    // Enter on the barcode looks the product up instead of moving on (this
    // filter, installed last, sees the key first).
    edtCodBarras->installEventFilter(this);

    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmCadWalkIn::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmCadWalkIn::btnCancelarClick);
    connect(btnSalvarObs, &QPushButton::clicked, this, &TFrmCadWalkIn::btnSalvarObsClick);
    // The room type screen is opened on its own; nothing here reloads the rate afterwards.
    connect(btnTiposUH, &QPushButton::clicked, this, [] { abrirTiposUH(); });
    // fecharConta and abrirExtrato are hooks that may be unset, so each click tests them before
    // calling.
    connect(btnFecharConta, &QPushButton::clicked, this, [this] {
        if (CadWalkIn::fecharConta)
            CadWalkIn::fecharConta(*this);
    });
    connect(btnExtratoConta, &QPushButton::clicked, this, [this] {
        if (CadWalkIn::abrirExtrato)
            CadWalkIn::abrirExtrato(m_chave, CadWalkIn::Extrato::Saida, momentoSaida());
    });
    connect(btnExtratoConferencia, &QPushButton::clicked, this, [this] {
        if (CadWalkIn::abrirExtrato)
            CadWalkIn::abrirExtrato(m_chave, CadWalkIn::Extrato::Conferencia, momentoSaida());
    });
    // The three selector handlers all return early while m_carregando is set, so loading a stay
    // does not reset its rate or offer reservations.
    connect(cbUH, qOverload<int>(&QComboBox::currentIndexChanged), this, &TFrmCadWalkIn::cbUHChange);
    connect(cbCliente, qOverload<int>(&QComboBox::currentIndexChanged), this, &TFrmCadWalkIn::cbClienteChange);
    connect(cbReserva, qOverload<int>(&QComboBox::currentIndexChanged), this, &TFrmCadWalkIn::cbReservaChange);
    // What a room, customer or reservation passed over by keys left for the
    // choice: the offer of today's reservation, the move to the rate.
    EscolhaCombo::aoEscolher(cbUH, this, [this](int) {
        if (m_ofertaUHAdiada && !m_carregando)
            oferecerReserva(true);
    });
    EscolhaCombo::aoEscolher(cbCliente, this, [this](int) {
        if (m_ofertaClienteAdiada && !m_carregando)
            oferecerReserva(false);
    });
    EscolhaCombo::aoEscolher(cbReserva, this, [this](int) {
        if (chaveDe(cbReserva) > 0 && !m_carregando)
            edtDiaria->setFocus();
    });
    // Every keystroke in persons re-reads the room type's rate for the new count.
    connect(edtNumPessoas, &QLineEdit::textChanged, this, &TFrmCadWalkIn::edtNumPessoasChange);
    connect(btnIncluirHospede, &QPushButton::clicked, this, &TFrmCadWalkIn::btnIncluirHospedeClick);
    connect(btnConfirmarHospede, &QPushButton::clicked, this, &TFrmCadWalkIn::btnConfirmarHospedeClick);
    connect(btnRemoverHospede, &QPushButton::clicked, this, &TFrmCadWalkIn::btnRemoverHospedeClick);
    connect(btnVeiculos, &QPushButton::clicked, this, &TFrmCadWalkIn::btnVeiculosClick);
    connect(btnIncluirVeiculo, &QPushButton::clicked, this, &TFrmCadWalkIn::btnIncluirVeiculoClick);
    connect(btnConfirmarVeiculo, &QPushButton::clicked, this, &TFrmCadWalkIn::btnConfirmarVeiculoClick);
    connect(btnRemoverVeiculo, &QPushButton::clicked, this, &TFrmCadWalkIn::btnRemoverVeiculoClick);
    connect(btnBuscar, &QPushButton::clicked, this, &TFrmCadWalkIn::btnBuscarClick);
    // A rate change only recomputes the figures; it never reads the room type again.
    connect(edtDiaria, &QLineEdit::textChanged, this, &TFrmCadWalkIn::edtDiariaChange);
    connect(edtData1, &QDateEdit::dateChanged, this, &TFrmCadWalkIn::edtDataChange);
    connect(edtData2, &QDateEdit::dateChanged, this, &TFrmCadWalkIn::edtDataChange);
    connect(chkPernoite, &QCheckBox::clicked, this, &TFrmCadWalkIn::chkPernoiteClick);
    connect(btnIncluirDespesa, &QPushButton::clicked, this, &TFrmCadWalkIn::btnIncluirDespesaClick);
    connect(btnRemoverDespesa, &QPushButton::clicked, this, &TFrmCadWalkIn::btnRemoverDespesaClick);
    // Moving through the consumption grid re-evaluates whether the current line may be removed
    // (paid lines need a right).
    connect(dbgDespesas, &QTableWidget::currentCellChanged, this, [this] { habilitarRemoverDespesa(); });
    connect(btnIncluirItem, &QPushButton::clicked, this, &TFrmCadWalkIn::btnIncluirItemClick);
    connect(btnRemoverItem, &QPushButton::clicked, this, &TFrmCadWalkIn::btnRemoverItemClick);
    connect(btnIncluirFrigobar, &QPushButton::clicked, this, &TFrmCadWalkIn::btnIncluirFrigobarClick);
    connect(btnRemoverFrigobar, &QPushButton::clicked, this, &TFrmCadWalkIn::btnRemoverFrigobarClick);
    connect(btnAdiantamento, &QPushButton::clicked, this, &TFrmCadWalkIn::btnAdiantamentoClick);
    // The rate edit gets its own money formatting in eventFilter, using Entrada::lerDiaria instead
    // of Dinheiro::deTexto.
    edtDiaria->installEventFilter(this);
}

// ---------------------------------------------------------------- show

void TFrmCadWalkIn::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Loading happens once, at the first show: a later show would otherwise reload the lists and
    // reserve another key for a new stay.
    if (m_mostrado)
        return;
    m_mostrado = true;
    mostrar();
}

void TFrmCadWalkIn::carregarListas()
{
    // Each combo starts with an empty item keyed 0, which chaveDe reads as nothing chosen.
    const bool novo = op() == QLatin1String("I");
    ConexaoBanco &c = DM->Conexao;
    cbCliente->clear();
    cbCliente->addItem(QString(), 0);
    for (const Linha &l : c.lerTodas(QStringLiteral("SELECT ID_CLIENTE, NOME FROM CLIENTE ORDER BY NOME")))
        cbCliente->addItem(l.texto(QStringLiteral("NOME")), l.inteiro(QStringLiteral("ID_CLIENTE")));
    cbUH->clear();
    cbUH->addItem(QString(), 0);
    // A new stay lists only rooms free ('L') or reserved ('R'); any other mode lists every room
    // not deleted, so an occupied room's own stay still finds it.
    const QString sqlUH = QStringLiteral("SELECT UH.ID_UH, UH.NUMERO, T.ABREV FROM UH LEFT JOIN TIPO_UH T ON "
                                         "T.ID_TIPO_UH = UH.ID_TIPO_UH WHERE UH.EXCLUIDO = 'N'")
                          + (novo ? QStringLiteral(" AND (UH.SITUACAO = 'L' OR UH.SITUACAO = 'R')") : QString())
                          + QStringLiteral(" ORDER BY UH.NUMERO");
    for (const Linha &l : c.lerTodas(sqlUH))
        cbUH->addItem(l.texto(QStringLiteral("NUMERO")) + QStringLiteral(" / ") + l.texto(QStringLiteral("ABREV")),
                      l.inteiro(QStringLiteral("ID_UH")));
    cbReserva->clear();
    cbReserva->addItem(QString(), 0);
    QList<Linha> reservas;
    // Every pending reservation, whatever its days: a guest arriving early
    // must find the one made for later.
    if (novo)
        reservas = c.lerTodas(QStringLiteral("SELECT ID_RESERVA, DATA_ENTRADA, DATA_SAIDA FROM RESERVA WHERE "
                                             "CONFIRMADA = 'N' AND EXCLUIDO = 'N' ORDER BY ID_RESERVA"));
    else if (m_lista && m_lista->campo(QStringLiteral("ID_RESERVA")).toLongLong() > 0)
        reservas = c.lerTodas(QStringLiteral("SELECT ID_RESERVA, DATA_ENTRADA, DATA_SAIDA FROM RESERVA WHERE "
                                             "ID_RESERVA = ?"),
                              {m_lista->campo(QStringLiteral("ID_RESERVA"))});
    for (const Linha &l : reservas)
        cbReserva->addItem(l.texto(QStringLiteral("ID_RESERVA")) + QStringLiteral("   ")
                               + l.data(QStringLiteral("DATA_ENTRADA")).toString(QStringLiteral("dd/MM/yyyy"))
                               + QStringLiteral(" a ")
                               + l.data(QStringLiteral("DATA_SAIDA")).toString(QStringLiteral("dd/MM/yyyy")),
                           l.inteiro(QStringLiteral("ID_RESERVA")));
}

void TFrmCadWalkIn::mostrar()
{
    // m_carregando stays set while lists and fields are filled, so the change handlers do nothing;
    // each branch clears it before the steps that must run them.
    m_carregando = true;
    imgFundo->setPixmap(imagemPadrao());
    lblStatus->setText(QStringLiteral("EM CADASTRAMENTO"));
    const QString modo = op();
    // In room-map mode the stay picked on the map is loaded into the list context first, since
    // carregarEstadia reads from it.
    if (m_lista && m_lista->modoUH() == QLatin1String("SIM") && m_lista->entradaDoMapa() > 0)
        m_lista->carregarEstadia(m_lista->entradaDoMapa());
    carregarListas();
    const QDate hoje = Relogio::hoje();
    edtData1->setDate(hoje);
    edtData2->setDate(hoje);
    // Both times start at 12:00 until the mode decides: a new stay overwrites them with now, an
    // existing one with its stored times.
    edtHora1->setTime(QTime::fromString(kHora12, QStringLiteral("HH:mm:ss")));
    edtHora2->setTime(edtHora1->time());

    if (modo == QLatin1String("I")) {
        btnAdiantamento->setEnabled(false);
        // A new stay's arrival is the moment of the form opening, one clock reading, and cannot be
        // edited.
        const QDateTime agora = Relogio::agora();
        edtData1->setDate(agora.date());
        edtHora1->setTime(agora.time());
        edtData1->setEnabled(false);
        edtHora1->setEnabled(false);
        edtData2->setDate(agora.date());
        edtHora2->setTime(agora.time());
        // The stay's key, reserved now: the check-in inserts the stay with it.
        m_chave = DM->Conexao.emTransacao([] { return DM->Conexao.gerador(QStringLiteral("GEN_ID_WALK_IN"), 1); });
        m_nova.idEntrada = m_chave;
        lblCodEntrada->setText(QString::number(m_chave));
        lblValorAdiantado->setText(QStringLiteral("0,00"));
        // Consumption, items and minibar are held until the check-in.
        m_despesasLiberadas = true;
        // A new stay has no stored observation to save yet.
        btnSalvarObs->setEnabled(false);
        if (motel()) {
            // The motel rate comes from the room type only.
            edtDiaria->setReadOnly(true);
            // Persons are read-only in a motel as well as the rate.
            edtNumPessoas->setReadOnly(true);
        }
        // Cleared before the presets so that choosing them runs the handlers: a preset reservation
        // fills customer, room, persons and departure through cbReservaChange.
        m_carregando = false;
        if (!m_pre.pessoas.isEmpty())
            edtNumPessoas->setText(m_pre.pessoas);
        // A preset reservation wins over a preset customer and room, because the reservation
        // brings both.
        if (m_pre.idReserva > 0) {
            definirChave(cbReserva, m_pre.idReserva);
        } else {
            if (m_pre.idCliente > 0)
                definirChave(cbCliente, m_pre.idCliente);
            if (m_pre.idUH > 0)
                definirChave(cbUH, m_pre.idUH);
        }
        if (m_pre.travarSelecoes) {
            for (QWidget *w : {static_cast<QWidget *>(cbCliente), static_cast<QWidget *>(cbUH),
                               static_cast<QWidget *>(cbReserva)})
                w->setEnabled(false);
            // The room (or the reservation) the opener chose was taken on
            // another workstation after the opener read it: the form lists
            // only rooms still free or reserved and pending reservations.
            Entrada::Tomada perdida = Entrada::Tomada::Nenhuma;
            // definirChave falls back to the empty item when the key is not listed, so a preset
            // reservation no longer pending leaves a different key, and a preset room no longer
            // free or reserved leaves key 0.
            if (m_pre.idReserva > 0 && chaveDe(cbReserva) != m_pre.idReserva)
                perdida = Entrada::Tomada::Reserva;
            else if (m_pre.idUH > 0 && chaveDe(cbUH) == 0)
                perdida = Entrada::Tomada::UH;
            if (perdida != Entrada::Tomada::Nenhuma)
                QMetaObject::invokeMethod(this, [this, perdida] { fecharEscolhaTomada(perdida); },
                                          Qt::QueuedConnection);
        }
    } else {
        carregarEstadia();
        // travarEstadia may set the departure to now; m_carregando is still set, so edtDataChange
        // does not replace the stored rate with the room type's.
        travarEstadia();
        m_carregando = false;
    }
    // The title and status depend on mode, customer, room number and whether the stay is closed
    // (m_baixa).
    const ModoFormulario m = modoFormulario(modo, cbCliente->currentText(), textoUH(), m_baixa);
    Label1->setText(m.titulo);
    lblStatus->setText(m.status);
    recarregarHospedes();
    recarregarItens();
    recarregarDespesas();
    btnRemoverHospede->setVisible(dbgHospedes->rowCount() > 0);
    // Cash only: each means edit's parent is its row widget (see linhaMeio), so hiding the parent
    // hides the caption with it; cash stays.
    if (tParametros().sim(QStringLiteral("APENAS_ESPECIE"))) {
        // Cash only, in both payment panels.
        for (QLineEdit *e : {edtVisa2, edtDebVisa2, edtMaster2, edtDebMaster2, edtHiper2, edtCheque2, edtDeposito,
                             edtVisa, edtDebVisa, edtMaster, edtDebMaster, edtHiper, edtCheque})
            e->parentWidget()->hide();
    }
    // The first computation, run with m_carregando already clear.
    recalcular();
}

void TFrmCadWalkIn::carregarEstadia()
{
    // Reads the stay from the list context's current row; an empty list leaves the form as shown.
    if (!m_lista || m_lista->vazia())
        return;
    ContextoListaEstadias &l = *m_lista;
    m_chave = l.idEntrada();
    lblCodEntrada->setText(QString::number(m_chave));
    m_baixa = l.texto(QStringLiteral("BAIXA"));
    // The advance is read from WALK_IN and not from the list row, so advances booked since the
    // list was loaded are shown.
    lblValorAdiantado->setText(
        DM->Conexao.ler(QStringLiteral("SELECT ADIANTADO FROM WALK_IN WHERE ID_WALK_IN = ?"), {m_chave})
            .dinheiro(QStringLiteral("ADIANTADO"))
            .formatado());
    definirChave(cbReserva, l.campo(QStringLiteral("ID_RESERVA")).toLongLong());
    edtData1->setDate(l.campo(QStringLiteral("DATA_ENTRADA")).toDate());
    edtHora1->setTime(l.campo(QStringLiteral("HORA_ENTRADA")).toTime());
    edtData2->setDate(l.campo(QStringLiteral("DATA_SAIDA")).toDate());
    edtHora2->setTime(l.campo(QStringLiteral("HORA_SAIDA")).toTime());
    definirChave(cbCliente, l.campo(QStringLiteral("ID_CLIENTE")).toLongLong());
    lblCpf->setText(QStringLiteral("DOC.: ")
                    + DM->Conexao.ler(QStringLiteral("SELECT CNPJ_CPF FROM CLIENTE WHERE ID_CLIENTE = ?"),
                                      {l.campo(QStringLiteral("ID_CLIENTE"))})
                          .texto(QStringLiteral("CNPJ_CPF")));
    definirChave(cbUH, l.campo(QStringLiteral("ID_UH")).toLongLong());
    edtNumPessoas->setText(l.texto(QStringLiteral("QTD_ADULTOS")));
    // The stored rate is shown as it stands; only a change of persons, room, dates or the
    // overnight box reads the room type again.
    edtDiaria->setText(Dinheiro::deVariant(l.campo(QStringLiteral("VALOR_DIARIA"))).formatado());
    // A motel stay at the overnight rate reopens with "Pernoite" shown and ticked.
    const CalculoEstadia::TaxasTipo taxas = CalculoEstadia::lerTaxas(DM->Conexao, l.campo(QStringLiteral("ID_UH")).toLongLong());
    const Dinheiro gravada = Dinheiro::deVariant(l.campo(QStringLiteral("VALOR_DIARIA")));
    if (motel()) {
        const CalculoEstadia::Pernoite p = CalculoEstadia::decidirPernoite(
            QDateTime(edtData1->date(), edtHora1->time()), gravada, taxas, CalculoEstadia::ConfigMotel::deParametros(),
            m_carregouPernoite);
        chkPernoite->setVisible(p.visivel);
        if (p.marcar) {
            chkPernoite->setChecked(true);
            m_carregouPernoite = true;
        }
    }
    // The references of the rate limits: the room type's rate and floor for
    // the stay's persons (the stored rate is kept on screen).
    const CalculoEstadia::TaxaPessoas ref =
        CalculoEstadia::taxaParaPessoas(taxas, Entrada::numeroPessoas(l.texto(QStringLiteral("QTD_ADULTOS"))), motel(),
                                        chkPernoite->isVisibleTo(this) && chkPernoite->isChecked());
    m_valorDiariaPadrao = ref.diaria;
    m_valorMin = ref.minimo;
    // The observation edit is a single line, so stored line breaks become spaces; saving then
    // writes the joined text.
    QString obs = l.texto(QStringLiteral("OBS"));
    obs.replace(QLatin1Char('\r'), QLatin1Char(' '));
    obs.replace(QLatin1Char('\n'), QLatin1Char(' '));
    edtObs->setText(obs);
}

void TFrmCadWalkIn::travarEstadia()
{
    const QString modo = op();
    for (QWidget *w : std::initializer_list<QWidget *>{
             btnIncluirHospede, btnRemoverHospede, btnIncluirFrigobar, btnRemoverFrigobar, btnIncluirDespesa,
             btnRemoverDespesa, btnIncluirItem, btnRemoverItem, cbReserva, cbCliente, cbUH, edtData1, edtHora1,
             edtData2, edtHora2, edtNumPessoas, edtDiaria, chkPernoite, edtObs, btnAdiantamento})
        w->setEnabled(false);
    btnSalvarObs->setEnabled(true);
    // The departure is now, one reading of the clock: its date and its time
    // read apart would straddle midnight and charge a day backwards.
    const auto agora = [this] {
        const QDateTime m = Relogio::agora();
        edtData2->setDate(m.date());
        edtHora2->setTime(m.time());
    };
    if (modo == QLatin1String("V")) {
        // View mode: nothing can be saved, and the vehicle buttons are off as well.
        btnSalvarObs->setEnabled(false);
        btnConfirmar->setEnabled(false);
        btnIncluirVeiculo->setEnabled(false);
        btnRemoverVeiculo->setEnabled(false);
    } else if (modo == QStringLiteral("Saída")) {
        btnAdiantamento->setEnabled(true);
        agora();
        btnConfirmar->setEnabled(false);
        edtObs->setEnabled(true);
        btnIncluirDespesa->setEnabled(true);
        m_despesasLiberadas = true;
        for (QPushButton *b : {btnFecharConta, btnExtratoConta, btnExtratoConferencia})
            b->show();
    } else if (modo == QLatin1String("Despesas") || modo == QLatin1String("Itens")) {
        // Consumption or items mode: the main panel and the other blocks go, leaving only the grid
        // being worked on, and Cancelar becomes Fechar because nothing is pending to discard.
        const bool despesas = modo == QLatin1String("Despesas");
        agora();
        btnConfirmar->setEnabled(false);
        btnCancelar->setText(QStringLiteral("Fechar"));
        edtObs->setEnabled(true);
        (despesas ? btnIncluirDespesa : btnIncluirItem)->setEnabled(true);
        if (despesas)
            m_despesasLiberadas = true;
        else
            btnRemoverItem->setEnabled(true);
        pnlPrincipal->hide();
        btnTiposUH->hide();
        (despesas ? pnlItens : pnlDespesas)->hide();
        pnlFrigobar->hide();
        pnlHospedes->hide();
        if (despesas) {
            // consumption in the main panel's place
        }
    }
}

// ---------------------------------------------------------------- selectors

void TFrmCadWalkIn::definirChave(QComboBox *c, qint64 chave)
{
    // A key not present (0, or a row no longer listed) selects the empty item, so chaveDe returns
    // 0 afterwards.
    const int i = c->findData(chave);
    c->setCurrentIndex(i < 0 ? 0 : i);
}

qint64 TFrmCadWalkIn::chaveDe(QComboBox *c) const
{
    // The empty first item holds 0, so 0 means nothing chosen; callers test > 0 for a choice.
    return c->currentData().toLongLong();
}

QString TFrmCadWalkIn::textoUH() const
{
    // The room combo shows "number / type", so "101 / STD" yields "101", the text written into
    // logs and messages.
    return cbUH->currentText().section(QStringLiteral(" / "), 0, 0);
}

void TFrmCadWalkIn::lerTarifa()
{
    // The floor is cleared first so a failed lookup leaves no limit from the previous room or
    // count.
    m_valorMin = Dinheiro();
    if (edtNumPessoas->text().trimmed().isEmpty()) {
        // Without persons the default rate is whatever the rate edit holds, or zero when it is no
        // amount; callers set "0,00" first, so this is usually zero.
        m_valorDiariaPadrao = Entrada::lerDiaria(edtDiaria->text()).value_or(Dinheiro());
        return;
    }
    const int n = Entrada::numeroPessoas(edtNumPessoas->text());
    CalculoEstadia::TaxaPessoas t;
    // Only a count of at least one with a room chosen reads the room type; otherwise t keeps its
    // defaults and those are written to the rate and the floor.
    if (n >= 1 && chaveDe(cbUH) > 0) {
        const CalculoEstadia::TaxasTipo taxas = CalculoEstadia::lerTaxas(DM->Conexao, chaveDe(cbUH));
        if (motel()) {
            // The overnight box first: it chooses between the initial period and the overnight.
            std::optional<Dinheiro> gravada;
            // A new stay has no stored rate, so the optional stays empty.
            if (op() != QLatin1String("I") && m_lista && !m_lista->vazia())
                gravada = Dinheiro::deVariant(m_lista->campo(QStringLiteral("VALOR_DIARIA")));
            const CalculoEstadia::Pernoite p = CalculoEstadia::decidirPernoite(
                QDateTime(edtData1->date(), edtHora1->time()), gravada, taxas, CalculoEstadia::ConfigMotel::deParametros(),
                m_carregouPernoite);
            chkPernoite->setVisible(p.visivel);
            if (p.marcar) {
                chkPernoite->setChecked(true);
                m_carregouPernoite = true;
            }
        }
        // The overnight rate only counts while the box is both visible and ticked; a hotel never
        // shows it.
        t = CalculoEstadia::taxaParaPessoas(taxas, n, motel(), chkPernoite->isVisibleTo(this) && chkPernoite->isChecked());
    }
    m_valorMin = t.minimo;
    // The looked-up rate replaces whatever was typed; recalcular runs through the rate edit's
    // textChanged.
    edtDiaria->setText(t.diaria.formatado());
    m_valorDiariaPadrao = t.diaria;
}

void TFrmCadWalkIn::oferecer(bool porUH, qint64 chave)
{
    // Looks up a reservation for today matching the chosen room (porUH) or customer; none means no
    // question.
    const std::optional<Oferta> o = reservaDeHoje(DM->Conexao, porUH, chave, Relogio::hoje());
    if (!o)
        return;
    if (Mensagem::pergunta(textoOferta(*o, porUH)))
        definirChave(cbReserva, o->idReserva);
}

// A new stay's room chosen before its customer (porUH), or its customer
// before its room, offers the reservation of today; true when the clerk took
// it (the reservation then filled the form). While keys pass over the items
// the offer waits for the choice: a question in the middle of a typed name
// would take the next letters, "S" answering it.
bool TFrmCadWalkIn::oferecerReserva(bool porUH)
{
    QComboBox *escolhido = porUH ? cbUH : cbCliente;
    bool &adiada = porUH ? m_ofertaUHAdiada : m_ofertaClienteAdiada;
    // Cleared first so a postponed offer is tried once, by whichever call comes next.
    adiada = false;
    const qint64 chave = chaveDe(escolhido);
    // Offers only for a new stay, with a real choice, while the other selector and the reservation
    // are still empty; once the form holds both, nothing is asked.
    if (op() != QLatin1String("I") || chave <= 0 || chaveDe(porUH ? cbCliente : cbUH) != 0 || chaveDe(cbReserva) != 0)
        return false;
    // While keys are passing over the items the offer waits; the aoEscolher callbacks in montar
    // retry it when the choice settles.
    if (EscolhaCombo::passando(escolhido)) {
        adiada = true;
        return false;
    }
    oferecer(porUH, chave);
    // True only when the clerk accepted, telling the caller that the reservation already filled
    // the form.
    return chaveDe(cbReserva) > 0;
}

void TFrmCadWalkIn::cbUHChange()
{
    if (m_carregando)
        return;
    const bool novo = op() == QLatin1String("I");
    if (oferecerReserva(true))
        return; // the reservation filled the form, this room included
    // Zeroed before lerTarifa so that, with persons still empty, the default rate becomes zero
    // instead of the previous room's.
    edtDiaria->setText(QStringLiteral("0,00"));
    lerTarifa();
    if (novo) {
        // The room's standard items replace whatever the previous room brought.
        const Padroes p = chaveDe(cbUH) > 0 ? padroesDaUH(DM->Conexao, chaveDe(cbUH)) : Padroes();
        m_nova.itens = p.itens;
        m_nova.frigobar = p.frigobar;
        recarregarItens();
    }
}

void TFrmCadWalkIn::cbClienteChange()
{
    if (m_carregando)
        return;
    const qint64 cliente = chaveDe(cbCliente);
    if (oferecerReserva(false))
        return;
    if (cliente > 0)
        lblCpf->setText(QStringLiteral("DOC.: ")
                        + DM->Conexao.ler(QStringLiteral("SELECT CNPJ_CPF FROM CLIENTE WHERE ID_CLIENTE = ?"), {cliente})
                              .texto(QStringLiteral("CNPJ_CPF")));
}

void TFrmCadWalkIn::cbReservaChange()
{
    if (m_carregando)
        return;
    // A reservation key of 0 (the empty item) finds nothing and falls through to clearing the
    // form.
    const std::optional<Oferta> r = reservaPorId(DM->Conexao, chaveDe(cbReserva));
    if (r) {
        edtData2->setDate(r->saida);
        edtHora2->setTime(r->horaSaida);
        {
            // The customer first, without an offer of its own.
            const QSignalBlocker b(cbCliente);
            definirChave(cbCliente, r->idCliente);
        }
        cbClienteChange();
        // Setting the index already current emits no change, so the same room's handler is called
        // directly to reload the rate and the items.
        if (chaveDe(cbUH) == r->idUH)
            cbUHChange(); // the same room: its change runs all the same
        else
            definirChave(cbUH, r->idUH);
        // Set after the room so the persons change reads the rate of the reservation's room.
        edtNumPessoas->setText(r->pessoas > 0 ? QString::number(r->pessoas) : QString());
        edtObs->setText(r->obs);
        // Keys passing over the reservations leave the focus on the box
        // until one is chosen.
        if (!EscolhaCombo::passando(cbReserva))
            edtDiaria->setFocus();
        return;
    }
    // Cleared: a new stay keeps its real arrival (now); otherwise today at 12:00.
    const QTime doze = QTime::fromString(kHora12, QStringLiteral("HH:mm:ss"));
    const QDateTime agora = Relogio::agora();
    edtData1->setDate(agora.date());
    edtHora1->setTime(op() == QLatin1String("I") ? agora.time() : doze);
    edtData2->setDate(agora.date());
    edtHora2->setTime(doze);
    {
        // Signals blocked so emptying the selectors neither offers a reservation nor reads a rate.
        const QSignalBlocker b1(cbCliente), b2(cbUH);
        cbCliente->setCurrentIndex(0);
        cbUH->setCurrentIndex(0);
    }
    lblCpf->setText(QStringLiteral("DOC.: "));
    if (op() == QLatin1String("I")) {
        m_nova.itens.clear();
        m_nova.frigobar.clear();
        recarregarItens();
    }
    {
        // Blocked so clearing persons does not trigger a rate lookup; the rate is zeroed just
        // below.
        const QSignalBlocker b(edtNumPessoas);
        edtNumPessoas->clear();
    }
    edtDiaria->setText(QStringLiteral("0,00"));
    edtObs->clear();
}

void TFrmCadWalkIn::edtNumPessoasChange()
{
    if (m_carregando)
        return;
    // Zeroed first for the same reason as in cbUHChange: with persons erased, lerTarifa takes the
    // default rate from the edit.
    edtDiaria->setText(QStringLiteral("0,00"));
    lerTarifa();
}

// ---------------------------------------------------------------- grids

void TFrmCadWalkIn::recarregarHospedes()
{
    dbgHospedes->setRowCount(0);
    if (op() == QLatin1String("I")) {
        // New stay: keys are indices into m_nova.hospedes, so removal uses removeAt and the reload
        // renumbers the rows.
        for (int i = 0; i < m_nova.hospedes.size(); ++i)
            linha(dbgHospedes, {m_nova.hospedes[i]}, i);
    } else {
        for (const Linha &l : DM->Conexao.lerTodas(
                 QStringLiteral("SELECT ID_HOSPEDE, NOME FROM HOSPEDE WHERE ID_ENTRADA = ? ORDER BY NOME"), {m_chave}))
            linha(dbgHospedes, {l.texto(QStringLiteral("NOME"))}, l.inteiro(QStringLiteral("ID_HOSPEDE")));
    }
    // The remove button is only shown while there is a guest to remove.
    btnRemoverHospede->setVisible(dbgHospedes->rowCount() > 0);
}

void TFrmCadWalkIn::recarregarVeiculos()
{
    dbgVeiculos->setRowCount(0);
    if (op() == QLatin1String("I")) {
        // Same keying as guests: indices for a new stay, ID_VEICULO for an existing one.
        for (int i = 0; i < m_nova.veiculos.size(); ++i)
            linha(dbgVeiculos, {m_nova.veiculos[i].modelo, m_nova.veiculos[i].placa}, i);
    } else {
        for (const Linha &l : DM->Conexao.lerTodas(QStringLiteral("SELECT ID_VEICULO, MODELO, PLACA FROM VEICULO WHERE "
                                                                  "ID_ENTRADA = ? ORDER BY MODELO"),
                                                   {m_chave}))
            linha(dbgVeiculos, {l.texto(QStringLiteral("MODELO")), l.texto(QStringLiteral("PLACA"))},
                  l.inteiro(QStringLiteral("ID_VEICULO")));
    }
    btnRemoverVeiculo->setVisible(dbgVeiculos->rowCount() > 0);
}

void TFrmCadWalkIn::recarregarItens()
{
    dbgItens->setRowCount(0);
    dbgFrigobar->setRowCount(0);
    ConexaoBanco &c = DM->Conexao;
    if (op() == QLatin1String("I")) {
        // One line per item with the summed quantity, by description.
        QMap<qint64, int> itens;
        // Two additions of the same item land in one map entry: 2 plus 1 towels become one row of
        // 3.
        for (const ItemQtd &i : m_nova.itens)
            itens[i.id] += i.qtd;
        QList<QPair<QString, qint64>> ordem;
        for (auto it = itens.cbegin(); it != itens.cend(); ++it)
            ordem.append({c.ler(QStringLiteral("SELECT DESCRICAO FROM ITEM WHERE ID_ITEM = ?"), {it.key()})
                              .texto(QStringLiteral("DESCRICAO")),
                          it.key()});
        // Sorted by description and then key, matching the ORDER BY of the stored grid.
        std::sort(ordem.begin(), ordem.end());
        for (const auto &[d, id] : ordem)
            linha(dbgItens, {QString::number(id), d, QString::number(itens[id])}, id);
        // Keyed by product and unit value in cents, so the same product at two prices stays on two
        // lines; removal matches on both.
        QMap<QPair<qint64, qint64>, int> ps;
        for (const ProdutoQtd &p : m_nova.frigobar)
            ps[{p.id, p.valor.centavos()}] += p.qtd;
        for (auto it = ps.cbegin(); it != ps.cend(); ++it)
            linha(dbgFrigobar,
                  {QString::number(it.key().first),
                   c.ler(QStringLiteral("SELECT DESCRICAO FROM PRODUTOS_SERVICOS WHERE ID_P_S = ?"), {it.key().first})
                       .texto(QStringLiteral("DESCRICAO")),
                   QString::number(it.value()), Dinheiro::deCentavos(it.key().second).formatado()},
                  it.key().first);
        dbgItens->resizeColumnsToContents();
        dbgFrigobar->resizeColumnsToContents();
        btnRemoverItem->setVisible(dbgItens->rowCount() > 0);
        btnRemoverFrigobar->setVisible(dbgFrigobar->rowCount() > 0);
        return;
    }
    // The stored items are summed per item and description, so repeated inserts show as one row.
    for (const Linha &l : c.lerTodas(QStringLiteral("SELECT E.ID_ITEM, I.DESCRICAO, SUM(E.QTD) AS QTD FROM ITEM_ENTRADA E "
                                                    "LEFT JOIN ITEM I ON I.ID_ITEM = E.ID_ITEM WHERE E.ID_ENTRADA = ? "
                                                    "GROUP BY E.ID_ITEM, I.DESCRICAO ORDER BY I.DESCRICAO"),
                                     {m_chave}))
        linha(dbgItens, {l.texto(QStringLiteral("ID_ITEM")), l.texto(QStringLiteral("DESCRICAO")), l.texto(QStringLiteral("QTD"))},
              l.inteiro(QStringLiteral("ID_ITEM")));
    for (const Linha &l :
         c.lerTodas(QStringLiteral("SELECT E.ID_P_S, S.DESCRICAO, E.VALOR, SUM(E.QTD) AS QTD FROM PS_ENTRADA E LEFT JOIN "
                                   "PRODUTOS_SERVICOS S ON S.ID_P_S = E.ID_P_S WHERE E.ID_ENTRADA = ? GROUP BY "
                                   "E.ID_P_S, S.DESCRICAO, E.VALOR ORDER BY S.DESCRICAO"),
                    {m_chave}))
        linha(dbgFrigobar,
              {l.texto(QStringLiteral("ID_P_S")), l.texto(QStringLiteral("DESCRICAO")), l.texto(QStringLiteral("QTD")),
               l.dinheiro(QStringLiteral("VALOR")).formatado()},
              l.inteiro(QStringLiteral("ID_P_S")));
    dbgItens->resizeColumnsToContents();
    dbgFrigobar->resizeColumnsToContents();
    btnRemoverItem->setVisible(dbgItens->rowCount() > 0);
    btnRemoverFrigobar->setVisible(dbgFrigobar->rowCount() > 0);
}

void TFrmCadWalkIn::recarregarDespesas()
{
    dbgDespesas->setRowCount(0);
    // Stores the line's PAGO flag in the last row's first cell, under Qt::UserRole + 1, where
    // habilitarRemoverDespesa reads it.
    const auto pago = [this](const QString &p) {
        dbgDespesas->item(dbgDespesas->rowCount() - 1, 0)->setData(Qt::UserRole + 1, p);
    };
    if (op() == QLatin1String("I")) {
        // Lines held until the check-in: the fee as it will be written.
        const QString login = Sessao::atual().login;
        for (int i = 0; i < m_nova.consumo.size(); ++i) {
            const Consumo::LinhaNova &l = m_nova.consumo[i];
            const Dinheiro unit = Dinheiro::deTexto(l.valorUnit).value_or(Dinheiro());
            // The time column stays blank because a held line has no time until it is written at
            // check-in; the user column shows the current login.
            linha(dbgDespesas,
                  {QString::number(l.produto), l.descricao, l.qtd.trimmed(), unit.formatado(),
                   Consumo::taxaDoProduto(DM->Conexao, l.produto).formatado(),
                   Adiantamento::valorLinha(DM->Conexao, l).formatado(), l.data.toString(QStringLiteral("dd/MM/yyyy")), QString(),
                   QString::number(l.comanda), login, l.responsavel.toUpper()},
                  i);
            // A held line can never be paid: btnConfirmarDespesaClick refuses the paid box for a
            // new stay.
            pago(QStringLiteral("N"));
        }
    } else {
        for (const Linha &l : DM->Conexao.lerTodas(
                 QStringLiteral("SELECT D.ID_DESPESA_UH, D.ID_P_S, S.DESCRICAO, D.QTD, D.VALOR_UNIT, D.TAXA, D.DATA, "
                                "D.HORA, D.COMANDA, D.USUARIO, D.RESPONSAVEL, D.PAGO FROM DESPESA_UH D "
                                "LEFT JOIN PRODUTOS_SERVICOS S ON S.ID_P_S = D.ID_P_S WHERE D.ID_ENTRADA = ? "
                                "ORDER BY D.DATA, D.ID_DESPESA_UH"),
                 {m_chave})) {
            const Dinheiro unit = l.dinheiro(QStringLiteral("VALOR_UNIT"));
            const Dinheiro taxa = l.dinheiro(QStringLiteral("TAXA"));
            linha(dbgDespesas,
                  {l.texto(QStringLiteral("ID_P_S")), l.texto(QStringLiteral("DESCRICAO")), l.texto(QStringLiteral("QTD")),
                   unit.formatado(), taxa.formatado(),
                   CalculoEstadia::valorLinhaConsumo(l.inteiro(QStringLiteral("QTD")), unit, taxa).formatado(),
                   l.data(QStringLiteral("DATA")).toString(QStringLiteral("dd/MM/yyyy")),
                   l.hora(QStringLiteral("HORA")).toString(QStringLiteral("HH:mm:ss")), l.texto(QStringLiteral("COMANDA")),
                   l.texto(QStringLiteral("USUARIO")), l.texto(QStringLiteral("RESPONSAVEL"))},
                  l.inteiro(QStringLiteral("ID_DESPESA_UH")));
            pago(l.texto(QStringLiteral("PAGO")));
        }
    }
    dbgDespesas->resizeColumnsToContents();
    // The first row becomes current so the remove button has a line to judge.
    if (dbgDespesas->rowCount() > 0 && dbgDespesas->currentRow() < 0)
        dbgDespesas->setCurrentCell(0, 0);
    habilitarRemoverDespesa();
}

// ---------------------------------------------------------------- guests

void TFrmCadWalkIn::btnIncluirHospedeClick()
{
    edtNomeHospede->clear();
    pnlNovoHospede->show();
    edtNomeHospede->setFocus();
}

void TFrmCadWalkIn::btnConfirmarHospedeClick()
{
    QString erro;
    // nomeHospede returns nothing and fills erro when the name is refused; focus goes back to the
    // name.
    const std::optional<QString> nome = nomeHospede(edtNomeHospede->text(), &erro);
    if (!nome) {
        Mensagem::aviso(erro);
        edtNomeHospede->setFocus();
        return;
    }
    if (op() == QLatin1String("I")) {
        m_nova.hospedes.append(*nome);
    } else {
        // An existing stay writes the guest at once, with the room number for the log.
        Entrada::incluirHospede(DM->Conexao, m_chave, *nome, textoUH());
    }
    recarregarHospedes();
    pnlNovoHospede->hide();
}

void TFrmCadWalkIn::btnRemoverHospedeClick()
{
    const int r = linhaEscolhida(dbgHospedes);
    if (r < 0)
        return;
    const QString nome = dbgHospedes->item(r, 0)->text();
    const qint64 chave = dbgHospedes->item(r, 0)->data(Qt::UserRole).toLongLong();
    if (op() == QLatin1String("I")) {
        // The key is the list index; the reload renumbers the remaining rows, so the next removal
        // still points at the right guest.
        m_nova.hospedes.removeAt(int(chave));
    } else {
        // The name and room number are passed for the log line.
        Entrada::excluirHospede(DM->Conexao, m_chave, chave, nome, textoUH());
    }
    recarregarHospedes();
}

// ---------------------------------------------------------------- vehicles

void TFrmCadWalkIn::btnVeiculosClick()
{
    // Toggles the panel and reloads so it shows what is stored now.
    pnlVeiculos->setVisible(!pnlVeiculos->isVisible());
    recarregarVeiculos();
}

void TFrmCadWalkIn::btnIncluirVeiculoClick()
{
    edtModelo->clear();
    edtPlaca->clear();
    pnlNovoVeiculo->show();
    edtModelo->setFocus();
}

void TFrmCadWalkIn::btnConfirmarVeiculoClick()
{
    QString erro;
    const std::optional<Veiculo> v = veiculo(edtModelo->text(), edtPlaca->text(), &erro);
    if (!v) {
        Mensagem::aviso(erro);
        edtModelo->setFocus();
        return;
    }
    if (op() == QLatin1String("I")) {
        m_nova.veiculos.append(*v);
    } else {
        Entrada::incluirVeiculo(DM->Conexao, m_chave, *v);
    }
    recarregarVeiculos();
    pnlNovoVeiculo->hide();
}

void TFrmCadWalkIn::btnRemoverVeiculoClick()
{
    const int r = linhaEscolhida(dbgVeiculos);
    if (r < 0)
        return;
    const QString modelo = dbgVeiculos->item(r, 0)->text();
    const QString placa = dbgVeiculos->item(r, 1)->text();
    const qint64 chave = dbgVeiculos->item(r, 0)->data(Qt::UserRole).toLongLong();
    if (op() == QLatin1String("I")) {
        m_nova.veiculos.removeAt(int(chave));
    } else {
        Entrada::excluirVeiculo(DM->Conexao, m_chave, chave, Entrada::Veiculo{modelo, placa});
    }
    recarregarVeiculos();
}

void TFrmCadWalkIn::btnBuscarClick()
{
    // The search screen fills the model and plate edits, filtered by the chosen customer.
    Telas::abrir<TFrmBuscarVeiculo>(FrmBuscarVeiculo, chaveDe(cbCliente), edtModelo, edtPlaca);
    edtModelo->setFocus();
}

// ---------------------------------------------------------------- confirm / cancel

Entrada::Dados TFrmCadWalkIn::reunir() const
{
    // Starts from m_nova so a new stay's held guests, vehicles, items and consumption go to
    // Entrada::incluir with it.
    Entrada::Dados d = m_nova;
    d.idEntrada = m_chave;
    d.reserva = chaveDe(cbReserva);
    if (op() != QLatin1String("I") && m_lista && !m_lista->vazia()) {
        // The stored reservation key lets the checks compare it with the one now chosen.
        d.reservaGravada = m_lista->campo(QStringLiteral("ID_RESERVA")).toLongLong();
        // The checks count the stay's guests as stored.
        d.existente = true;
    }
    d.cliente = chaveDe(cbCliente);
    d.nomeCliente = cbCliente->currentText();
    d.uh = chaveDe(cbUH);
    d.numeroUH = textoUH();
    d.pessoas = edtNumPessoas->text().trimmed();
    d.dataEntrada = edtData1->date();
    d.horaEntrada = edtHora1->time();
    d.dataSaida = edtData2->date();
    d.horaSaida = edtHora2->time();
    // The rate text goes as typed; Entrada::verificar parses it and refuses a text that is no
    // amount.
    d.diaria = edtDiaria->text().trimmed();
    d.obs = edtObs->text();
    d.valorDiariaPadrao = m_valorDiariaPadrao;
    d.valorMin = m_valorMin;
    // Completes the data with stored values from the database, through Entrada::lerGravados.
    Entrada::lerGravados(DM->Conexao, d);
    return d;
}

namespace {

void mostrarRecusa(const Entrada::Recusa &r)
{
    // A refusal flagged as an error shows as an error box, any other as a warning.
    if (r.erro)
        Mensagem::erro(r.mensagem);
    else
        Mensagem::aviso(r.mensagem);
}

} // namespace

void TFrmCadWalkIn::btnConfirmarClick()
{
    // Repeated here because the F10 shortcut and a queued click can arrive after the button was
    // disabled.
    if (!btnConfirmar->isEnabled())
        return;
    const QString modo = op();
    const bool novo = modo == QLatin1String("I");
    // Only a new stay and an edit write; the other modes leave by Cancelar or Fechar.
    if (!novo && modo != QLatin1String("A"))
        return;
    const Entrada::Dados d = reunir();
    const auto focar = [this](Entrada::Campo c) {
        switch (c) {
        case Entrada::Campo::Cliente: cbCliente->setFocus(); break;
        case Entrada::Campo::UH: cbUH->setFocus(); break;
        case Entrada::Campo::Pessoas: edtNumPessoas->setFocus(); break;
        case Entrada::Campo::Diaria: edtDiaria->setFocus(); break;
        case Entrada::Campo::IncluirHospede: btnIncluirHospede->setFocus(); break;
        case Entrada::Campo::Saida: edtData2->setFocus(); break;
        case Entrada::Campo::Nenhum: break;
        }
    };
    const Entrada::Verificacao v = Entrada::verificar(DM->Conexao, d, Entrada::Regras::atuais(), Relogio::agora(),
                                                      [](const QString &t) { return Mensagem::pergunta(t); });
    if (v.abandonada) {
        btnCancelarClick(); // nothing was written: leaving discards the form's children
        return;
    }
    if (v.recusa) {
        mostrarRecusa(*v.recusa);
        focar(v.recusa->foco);
        return;
    }
    // Pressed once: a second press waits for this one's outcome.
    btnConfirmar->setEnabled(false);
    // Re-enables Confirmar on every early return below; ok is set only after a successful write,
    // so the button stays disabled while the dialog closes.
    struct Reabilita {
        QPushButton *b;
        bool ok = false;
        ~Reabilita()
        {
            if (!ok)
                b->setEnabled(true);
        }
    } reabilita{btnConfirmar};
    const Entrada::Gravacao g = novo ? Entrada::incluir(DM->Conexao, d, Sessao::atual().login)
                                     : Entrada::alterar(DM->Conexao, d);
    if (g.recusa) {
        // A room or reservation taken elsewhere closes the form only when the opener locked its
        // choice; otherwise the refusal is shown and the clerk can pick another.
        if (g.recusa->tomada != Entrada::Tomada::Nenhuma && m_pre.travarSelecoes) {
            fecharEscolhaTomada(g.recusa->tomada);
            return;
        }
        mostrarRecusa(*g.recusa);
        focar(g.recusa->foco);
        return;
    }
    reabilita.ok = true;
    if (novo) {
        m_nova = Entrada::Dados(); // written under the stay's key
        // Only a hotel is offered the entry statement, for the key the write returned.
        if (!motel() && Mensagem::pergunta(Entrada::Textos::PerguntaExtrato) && CadWalkIn::abrirExtrato)
            CadWalkIn::abrirExtrato(g.idEntrada, CadWalkIn::Extrato::Entrada, QDateTime());
    } else {
        if (m_lista)
            m_lista->reabrir();
        Mensagem::info(Entrada::Textos::Atualizada);
    }
    accept();
}

void TFrmCadWalkIn::fecharEscolhaTomada(Entrada::Tomada tomada)
{
    // The opener locked its choice: the form cannot be saved with another
    // room. The desk is told as the room map tells it and the form closes
    // with nothing written; the map then shows the rooms as they are.
    QString texto = QString::fromUtf8(EstadoUH::kMsgReservaMudou);
    if (tomada == Entrada::Tomada::UH) {
        // When the room fell back to the empty item, the preset room is the one looked up for the
        // message.
        const qint64 uh = chaveDe(cbUH) > 0 ? chaveDe(cbUH) : m_pre.idUH;
        const Linha l = DM->Conexao.ler(QStringLiteral("SELECT NUMERO, SITUACAO FROM UH WHERE ID_UH = ?"), {uh});
        texto = EstadoUH::mensagemUHTomada(l.texto(QStringLiteral("NUMERO")), l.texto(QStringLiteral("SITUACAO")));
    }
    Mensagem::aviso(texto);
    btnCancelarClick();
}

void TFrmCadWalkIn::btnCancelarClick()
{
    // A new stay's guests, vehicles and items were never written: leaving
    // discards them with the form.
    m_nova = Entrada::Dados();
    // Check-out and consumption modes keep their mode on the list; any other mode is cleared.
    if (m_lista && m_lista->modo() != QLatin1String("Despesas") && m_lista->modo() != QStringLiteral("Saída"))
        m_lista->definirModo(QString());
    // reject of the base class is called directly, because this class's reject calls back here.
    QDialog::reject();
}

void TFrmCadWalkIn::reject()
{
    // Escape and the window's close go through the same cleanup as Cancelar.
    btnCancelarClick();
}

void TFrmCadWalkIn::btnSalvarObsClick()
{
    // Saves against the list's current stay, and only when the button is enabled, which shortcuts
    // do not check.
    if (!btnSalvarObs->isEnabled() || !m_lista || m_lista->vazia())
        return;
    const qint64 id = m_lista->idEntrada();
    Entrada::gravarObservacao(DM->Conexao, id, edtObs->text());
    Mensagem::info(QString::fromUtf8(CadWalkIn::kMsgObsAtualizada));
}

bool TFrmCadWalkIn::eventFilter(QObject *o, QEvent *e)
{
    // Enter on the barcode is consumed so the edit behaviour does not move the focus on; the
    // lookup moves it instead.
    if (o == edtCodBarras && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            edtCodBarrasEnter();
            return true;
        }
    }
    // The barcode is a code, not an amount: it keeps what was typed.
    if (o == edtCodBarras)
        return QDialog::eventFilter(o, e);
    auto *edit = qobject_cast<QLineEdit *>(o);
    // Every other line edit with this filter (payment means, unit values, quantities, order
    // ticket) is handled on focus in and out; the rate is handled apart below.
    if (edit && edit != edtDiaria && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        const bool entrou = e->type() == QEvent::FocusIn;
        if (edit == edtQtd || edit == edtComanda || edit == edtQtdItem || edit == edtQtdFrigobar) {
            // Leaving a quantity (or the order ticket) empty writes its default.
            if (!entrou && edit->text().trimmed().isEmpty())
                edit->setText(edit == edtQtd ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (entrou) {
            // A money edit: the thousands dots go while it is typed in.
            edit->setText(CamposEdicao::aoEntrarDinheiro(edit->text()));
            if (edit == edtValorUnit || edit == edtValorFrigobar)
                edit->setReadOnly(!Sessao::atual().direitos.MOVIMENTOS && Sessao::atual().Permitido.isEmpty());
        } else {
            // On leaving, an empty amount becomes "0,00" and a readable one is formatted; an
            // unreadable text is left as typed, and the totals count it as zero.
            if (edit->text().trimmed().isEmpty())
                edit->setText(QStringLiteral("0,00"));
            else if (const auto v = Dinheiro::deTexto(edit->text()))
                edit->setText(v->formatado());
            edit->setReadOnly(false);
        }
    }
    if (o == edtDiaria) {
        if (e->type() == QEvent::FocusIn)
            edtDiaria->setText(CamposEdicao::aoEntrarDinheiro(edtDiaria->text()));
        else if (e->type() == QEvent::FocusOut) {
            // a text that is no amount stays as typed: the confirmation refuses it
            if (edtDiaria->text().trimmed().isEmpty())
                edtDiaria->setText(QStringLiteral("0,00"));
            else if (const auto v = Entrada::lerDiaria(edtDiaria->text()))
                edtDiaria->setText(v->formatado());
        }
    }
    return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------- reason box

TFrmMotivo *FrmMotivo = nullptr;

// A modal box asking a reason, limited to 150 characters; the consumption removal reads it after
// the dialog closes.
TFrmMotivo::TFrmMotivo(const QString &titulo, const QString &pergunta, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(titulo);
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(pergunta, this));
    edtMotivo = new QLineEdit(this);
    edtMotivo->setMaxLength(150);
    v->addWidget(edtMotivo);
    auto *h = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    ok->setDefault(true);
    h->addStretch(1);
    h->addWidget(ok);
    h->addWidget(cancelar);
    v->addLayout(h);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(380, sizeHint().height());
}

// Trimmed, so a reason of only spaces counts as empty and the removal is refused.
QString TFrmMotivo::motivo() const { return edtMotivo->text().trimmed(); }

// ---------------------------------------------------------------- panels on demand

namespace {

// A money edit of a payment panel: "0,00" to start with.
QLineEdit *editDinheiro(QWidget *pai)
{
    // Twenty characters fit an amount such as "1.234.567,89" with room to spare.
    auto *e = new QLineEdit(QStringLiteral("0,00"), pai);
    e->setAlignment(Qt::AlignRight);
    e->setMaxLength(20);
    e->setFixedWidth(110);
    return e;
}

// An unreadable amount counts as zero, so panel totals still add up while the clerk types.
Dinheiro valorDe(const QLineEdit *e) { return Dinheiro::deTexto(e->text()).value_or(Dinheiro()); }

QPushButton *botaoFechar(QWidget *painel)
{
    auto *x = new QPushButton(QStringLiteral("x"), painel);
    x->setFixedWidth(26);
    QObject::connect(x, &QPushButton::clicked, painel, &QWidget::hide);
    return x;
}

// A child of the form outside any layout: it floats above the form, is placed by mostrarFlutuante
// and starts hidden.
QGroupBox *painelFlutuante(const QString &titulo, QWidget *pai)
{
    auto *p = new QGroupBox(titulo, pai);
    p->setAutoFillBackground(true);
    p->setStyleSheet(QStringLiteral("QGroupBox { background-color: #ECECEC; border: 2px solid #000080; "
                                    "margin-top: 10px; padding-top: 6px; font-weight: bold; }"
                                    "QGroupBox::title { subcontrol-origin: margin; left: 8px; }"));
    p->hide();
    return p;
}

} // namespace

void TFrmCadWalkIn::montarPaineis()
{
    const auto rot = [](const char *t, QWidget *pai) { return new QLabel(QString::fromUtf8(t), pai); };
    // Consumption entry.
    pnlNovaDespesa = painelFlutuante(QStringLiteral("Incluir Despesa:"), this);
    {
        auto *g = new QGridLayout(pnlNovaDespesa);
        lblCodBarras = rot("Código de Barras:", pnlNovaDespesa);
        edtCodBarras = new QLineEdit(pnlNovaDespesa);
        edtCodBarras->setMaxLength(20);
        // Digits only, so a scanned code reaches the lookup as typed.
        edtCodBarras->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtCodBarras));
        cbProduto = new QComboBox(pnlNovaDespesa);
        cbProduto->setMinimumWidth(320);
        edtQtd = new QLineEdit(pnlNovaDespesa);
        edtQtd->setMaxLength(20);
        edtValorUnit = editDinheiro(pnlNovaDespesa);
        edtDataDespesa = new QDateEdit(pnlNovaDespesa);
        edtDataDespesa->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        edtDataDespesa->setCalendarPopup(true);
        chkPago = new QCheckBox(QStringLiteral("Pago?"), pnlNovaDespesa);
        edtComanda = new QLineEdit(pnlNovaDespesa);
        edtComanda->setMaxLength(9);
        // The order ticket accepts up to nine digits and nothing else, so toInt in linhaDigitada
        // never overflows.
        edtComanda->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtComanda));
        edtResponsavel = new QLineEdit(pnlNovaDespesa);
        emMaiusculas(edtResponsavel, 90);
        btnConfirmarDespesa = new QPushButton(QStringLiteral("Confirmar"), pnlNovaDespesa);
        g->addWidget(lblCodBarras, 0, 0);
        g->addWidget(edtCodBarras, 0, 1);
        g->addWidget(botaoFechar(pnlNovaDespesa), 0, 3, Qt::AlignRight);
        g->addWidget(rot("P / S:", pnlNovaDespesa), 1, 0);
        g->addWidget(cbProduto, 1, 1, 1, 3);
        g->addWidget(rot("Qtd.:", pnlNovaDespesa), 2, 0);
        g->addWidget(edtQtd, 2, 1);
        g->addWidget(rot("Valor Unit. R$", pnlNovaDespesa), 2, 2);
        g->addWidget(edtValorUnit, 2, 3);
        g->addWidget(rot("Data:", pnlNovaDespesa), 3, 0);
        g->addWidget(edtDataDespesa, 3, 1);
        g->addWidget(chkPago, 3, 2);
        g->addWidget(rot("Comanda:", pnlNovaDespesa), 4, 0);
        g->addWidget(edtComanda, 4, 1);
        g->addWidget(rot("Responsável:", pnlNovaDespesa), 5, 0);
        g->addWidget(edtResponsavel, 5, 1, 1, 3);
        g->addWidget(btnConfirmarDespesa, 6, 3);
    }
    // Room item entry.
    pnlNovoItem = painelFlutuante(QStringLiteral("Incluir Item de Estoque:"), this);
    {
        auto *g = new QGridLayout(pnlNovoItem);
        cbItem = new QComboBox(pnlNovoItem);
        cbItem->setMinimumWidth(280);
        edtQtdItem = new QLineEdit(QStringLiteral("0"), pnlNovoItem);
        edtQtdItem->setMaxLength(20);
        btnConfirmarItem = new QPushButton(QStringLiteral("Confirmar"), pnlNovoItem);
        g->addWidget(rot("Item:", pnlNovoItem), 0, 0);
        g->addWidget(cbItem, 0, 1);
        g->addWidget(botaoFechar(pnlNovoItem), 0, 2);
        g->addWidget(rot("Qtd.:", pnlNovoItem), 1, 0);
        g->addWidget(edtQtdItem, 1, 1);
        g->addWidget(btnConfirmarItem, 2, 1, Qt::AlignRight);
    }
    // Minibar entry.
    pnlNovoFrigobar = painelFlutuante(QStringLiteral("Incluir Produto / Serviço:"), this);
    {
        auto *g = new QGridLayout(pnlNovoFrigobar);
        cbProdutoFrigobar = new QComboBox(pnlNovoFrigobar);
        cbProdutoFrigobar->setMinimumWidth(280);
        edtQtdFrigobar = new QLineEdit(QStringLiteral("0"), pnlNovoFrigobar);
        edtQtdFrigobar->setMaxLength(20);
        edtValorFrigobar = editDinheiro(pnlNovoFrigobar);
        btnConfirmarFrigobar = new QPushButton(QStringLiteral("Confirmar"), pnlNovoFrigobar);
        g->addWidget(rot("P / S:", pnlNovoFrigobar), 0, 0);
        g->addWidget(cbProdutoFrigobar, 0, 1, 1, 3);
        g->addWidget(botaoFechar(pnlNovoFrigobar), 0, 4);
        g->addWidget(rot("Qtd.:", pnlNovoFrigobar), 1, 0);
        g->addWidget(edtQtdFrigobar, 1, 1);
        g->addWidget(rot("Valor Unit. R$", pnlNovoFrigobar), 1, 2);
        g->addWidget(edtValorFrigobar, 1, 3);
        g->addWidget(btnConfirmarFrigobar, 2, 3);
    }
    // The payment panels: one row (caption and edit) per means.
    const auto linhaMeio = [this](QGroupBox *p, QVBoxLayout *v, const QString &rotulo) {
        auto *linha = new QWidget(p);
        auto *h = new QHBoxLayout(linha);
        h->setContentsMargins(0, 0, 0, 0);
        auto *r = new QLabel(rotulo, linha);
        r->setMinimumWidth(150);
        h->addWidget(r);
        QLineEdit *e = editDinheiro(linha);
        h->addWidget(e);
        v->addWidget(linha);
        e->installEventFilter(this);
        // The panel total is re-added on each change, except while the edit is momentarily empty.
        connect(e, &QLineEdit::textChanged, this, [this, p, e] {
            if (!e->text().isEmpty())
                somarPainel(p);
        });
        return e;
    };
    const QStringList meios = {QStringLiteral("Dinheiro"),           QStringLiteral("Crédito - Visa"),
                               QStringLiteral("Débito - Visa"),      QStringLiteral("Crédito - Mastercard"),
                               QStringLiteral("Débito - Mastercard"), QStringLiteral("Crédito - Hipercard"),
                               QStringLiteral("Pix / Chq")};
    pnlAdiantamento = painelFlutuante(QStringLiteral("Forma de Adiantamento"), this);
    {
        auto *v = new QVBoxLayout(pnlAdiantamento);
        // Pointers to the member pointers, in the order of the captions in meios, so each edit is
        // stored into its member.
        QLineEdit **e[] = {&edtDinheiro2, &edtVisa2, &edtDebVisa2, &edtMaster2, &edtDebMaster2, &edtHiper2, &edtCheque2};
        for (int i = 0; i < 7; ++i)
            *e[i] = linhaMeio(pnlAdiantamento, v, meios[i]);
        // The deposit exists only in the advance panel; a consumption paid at once cannot be paid
        // by deposit.
        edtDeposito = linhaMeio(pnlAdiantamento, v, QStringLiteral("Deposito em Conta"));
        lblTotal2 = new QLabel(QStringLiteral("Total -> R$ 0,00"), pnlAdiantamento);
        lblTotal2->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: #000080; }"));
        v->addWidget(lblTotal2);
        auto *h = new QHBoxLayout;
        btnConfirmarAdiantamento = new QPushButton(QStringLiteral("Confirmar"), pnlAdiantamento);
        btnCancelarAdiantamento = new QPushButton(QStringLiteral("Cancelar"), pnlAdiantamento);
        h->addStretch(1);
        h->addWidget(btnConfirmarAdiantamento);
        h->addWidget(btnCancelarAdiantamento);
        v->addLayout(h);
        connect(btnCancelarAdiantamento, &QPushButton::clicked, pnlAdiantamento, &QWidget::hide);
        connect(btnConfirmarAdiantamento, &QPushButton::clicked, this, &TFrmCadWalkIn::btnConfirmarAdiantamentoClick);
    }
    pnlPagamento = painelFlutuante(QStringLiteral("Forma de Pagamento"), this);
    {
        auto *v = new QVBoxLayout(pnlPagamento);
        lblRestante = new QLabel(QStringLiteral("R$ 0,00"), pnlPagamento);
        lblRestante->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: #800000; }"));
        v->addWidget(lblRestante);
        QLineEdit **e[] = {&edtDinheiro, &edtVisa, &edtDebVisa, &edtMaster, &edtDebMaster, &edtHiper, &edtCheque};
        for (int i = 0; i < 7; ++i)
            *e[i] = linhaMeio(pnlPagamento, v, meios[i]);
        lblTotal = new QLabel(QStringLiteral("Total -> R$ 0,00"), pnlPagamento);
        lblTotal->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: #000080; }"));
        v->addWidget(lblTotal);
        auto *h = new QHBoxLayout;
        btnConfirmarPagamento = new QPushButton(QStringLiteral("Confirmar"), pnlPagamento);
        btnCancelarPagamento = new QPushButton(QStringLiteral("Cancelar"), pnlPagamento);
        h->addStretch(1);
        h->addWidget(btnConfirmarPagamento);
        h->addWidget(btnCancelarPagamento);
        v->addLayout(h);
        connect(btnConfirmarPagamento, &QPushButton::clicked, this, &TFrmCadWalkIn::btnConfirmarPagamentoClick);
        connect(btnCancelarPagamento, &QPushButton::clicked, this, &TFrmCadWalkIn::btnCancelarPagamentoClick);
    }
    // Both unit values get the money handling and the per-right read-only rule of eventFilter.
    for (QLineEdit *e : {edtValorUnit, edtValorFrigobar})
        e->installEventFilter(this);
    // The quantities and the order ticket get their defaults when left empty.
    for (QLineEdit *e : {edtQtd, edtComanda, edtQtdItem, edtQtdFrigobar})
        e->installEventFilter(this);
    connect(cbProduto, qOverload<int>(&QComboBox::currentIndexChanged), this, &TFrmCadWalkIn::cbProdutoChange);
    connect(btnConfirmarDespesa, &QPushButton::clicked, this, &TFrmCadWalkIn::btnConfirmarDespesaClick);
    connect(btnConfirmarItem, &QPushButton::clicked, this, &TFrmCadWalkIn::btnConfirmarItemClick);
    connect(cbProdutoFrigobar, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TFrmCadWalkIn::cbProdutoFrigobarChange);
    connect(btnConfirmarFrigobar, &QPushButton::clicked, this, &TFrmCadWalkIn::btnConfirmarFrigobarClick);
}

void TFrmCadWalkIn::mostrarFlutuante(QWidget *painel)
{
    painel->adjustSize();
    const QSize t = painel->sizeHint().expandedTo(painel->minimumSizeHint());
    painel->resize(t);
    // Centred on the form: a 400x300 panel on a 1024x700 form goes to (312, 200); the top is
    // clamped at 0 when the panel is taller than the form.
    painel->move((width() - t.width()) / 2, qMax(0, (height() - t.height()) / 2));
    painel->raise();
    painel->show();
}

void TFrmCadWalkIn::somarPainel(QGroupBox *painel)
{
    const bool adiantamento = painel == pnlAdiantamento;
    Dinheiro total;
    // Adds every line edit inside the panel, so the advance total includes the deposit.
    for (QLineEdit *e : painel->findChildren<QLineEdit *>())
        total += valorDe(e);
    (adiantamento ? lblTotal2 : lblTotal)->setText(QStringLiteral("Total -> R$ ") + total.formatado());
}

// The departure as shown, passed to the statements.
QDateTime TFrmCadWalkIn::momentoSaida() const { return QDateTime(edtData2->date(), edtHora2->time()); }

// Read from the parameters on each call, so every motel check follows the current setting.
bool TFrmCadWalkIn::motel() const { return tParametros().sim(QStringLiteral("MODO_MOTEL")); }

void TFrmCadWalkIn::carregarProdutos(QComboBox *c)
{
    // Blocked so refilling the list does not run the price handler on the empty item.
    const QSignalBlocker b(c);
    c->clear();
    c->addItem(QString(), 0);
    for (const Linha &l : DM->Conexao.lerTodas(QStringLiteral("SELECT ID_P_S, DESCRICAO FROM PRODUTOS_SERVICOS "
                                                              "WHERE EXCLUIDO = 'N' ORDER BY DESCRICAO")))
        c->addItem(l.texto(QStringLiteral("DESCRICAO")), l.inteiro(QStringLiteral("ID_P_S")));
}

// ---------------------------------------------------------------- charge

void TFrmCadWalkIn::edtDiariaChange() { recalcular(); }

void TFrmCadWalkIn::edtDataChange()
{
    // Ignored while loading, so stored stays keep their rate when their dates are set.
    if (m_carregando)
        return;
    // A date change puts back the room type's rate for the persons (a typed rate is replaced).
    const int n = Entrada::numeroPessoas(edtNumPessoas->text());
    Dinheiro tarifa;
    // Without persons or room the rate goes to zero; the overnight box is not passed here.
    if (!edtNumPessoas->text().trimmed().isEmpty() && chaveDe(cbUH) > 0)
        tarifa = CalculoEstadia::taxaParaPessoas(CalculoEstadia::lerTaxas(DM->Conexao, chaveDe(cbUH)), n).diaria;
    edtDiaria->setText(tarifa.formatado());
    recalcular();
}

void TFrmCadWalkIn::chkPernoiteClick()
{
    // An existing stay keeps its stored rate: its corrections are the stay list's.
    if (m_carregando || !chkPernoite->isEnabled())
        return;
    lerTarifa();
}

void TFrmCadWalkIn::recalcular()
{
    // Skipped while loading; mostrar calls it once loading ends.
    if (m_carregando)
        return;
    const bool novo = op() == QLatin1String("I");
    CalculoEstadia::Estadia e;
    e.motel = motel();
    e.nova = novo;
    // A new stay has no stored rows, so key 0 keeps the computation off the database's nights and
    // consumption.
    e.idEntrada = novo ? 0 : m_chave;
    e.chegada = QDateTime(edtData1->date(), edtHora1->time());
    e.saida = QDateTime(edtData2->date(), edtHora2->time());
    // An open stay shows the nights it stayed: up to the departure the
    // check-out and the movements modes fixed (now), otherwise up to today;
    // a closed one what it holds.
    if (!novo && m_baixa != QLatin1String("S")) {
        const QString modo = op();
        const bool saidaAgora = modo == QStringLiteral("Saída") || modo == QLatin1String("Despesas")
                                || modo == QLatin1String("Itens");
        // Check-out, consumption and items modes already set the departure to now, so its date
        // bounds the nights; an open stay in any other mode counts up to today.
        e.diaNoites = saidaAgora ? edtData2->date() : Relogio::hoje();
    }
    e.diaria = Entrada::lerDiaria(edtDiaria->text()).value_or(Dinheiro());
    e.pessoas = Entrada::numeroPessoas(edtNumPessoas->text());
    if (chaveDe(cbUH) > 0)
        e.taxas = CalculoEstadia::lerTaxas(DM->Conexao, chaveDe(cbUH));
    if (e.motel)
        e.motelConfig = CalculoEstadia::ConfigMotel::deParametros();
    if (novo)
        for (const Consumo::LinhaNova &l : m_nova.consumo)
            e.consumoPendente += Adiantamento::valorLinha(DM->Conexao, l);
    const CalculoEstadia::Resultado r = CalculoEstadia::calcular(DM->Conexao, e);
    lblQtdDiarias->setText(QString::number(r.noites));
    lblTotalDiarias->setText(r.totalDiarias.formatado());
    lblValor->setText(r.total.formatado());
    lblValorDividido->setText(r.porPessoa ? r.porPessoa->formatado() : QStringLiteral("0,00"));
    // A motel has no nights count and no split per person, so those figures and their captions are
    // hidden.
    for (QWidget *w : {static_cast<QWidget *>(m_rotQtdDiarias), static_cast<QWidget *>(lblQtdDiarias),
                       static_cast<QWidget *>(m_rotDividido), static_cast<QWidget *>(lblValorDividido)})
        w->setVisible(!e.motel);
    if (e.motel) {
        // In a motel the rate is the initial period and the nights total is the additional hours.
        m_rotDiaria->setText(QStringLiteral("Inicial: R$"));
        m_rotTotalDiarias->setText(QStringLiteral("Valor Adicional: R$"));
    }
}

// ---------------------------------------------------------------- consumption

void TFrmCadWalkIn::btnIncluirDespesaClick()
{
    // Repeated because shortcuts can call the handler while the button is off.
    if (!btnIncluirDespesa->isEnabled())
        return;
    carregarProdutos(cbProduto);
    edtCodBarras->clear();
    edtQtd->setText(QStringLiteral("1"));
    // Today is the latest date a line can carry.
    edtDataDespesa->setMaximumDate(Relogio::hoje());
    edtDataDespesa->setDate(Relogio::hoje());
    edtValorUnit->setText(QStringLiteral("0,00"));
    // The fee is read again when a product is chosen.
    m_taxaProduto = Dinheiro();
    chkPago->setChecked(false);
    edtComanda->setText(QStringLiteral("0"));
    edtResponsavel->clear();
    const bool m = motel();
    // The motel hides the barcode and starts on the product list.
    lblCodBarras->setVisible(!m);
    edtCodBarras->setVisible(!m);
    mostrarFlutuante(pnlNovaDespesa);
    (m ? static_cast<QWidget *>(cbProduto) : edtCodBarras)->setFocus();
}

void TFrmCadWalkIn::edtCodBarrasEnter()
{
    const QString codigo = edtCodBarras->text().trimmed();
    // Enter on an empty barcode simply moves to the product list.
    if (codigo.isEmpty()) {
        cbProduto->setFocus();
        return;
    }
    // FIRST 1 takes a single product when several share the code; deleted products are not found.
    const QVariant id = DM->Conexao.valor(QStringLiteral("SELECT FIRST 1 ID_P_S FROM PRODUTOS_SERVICOS WHERE "
                                                         "CODIGO_BARRAS = CAST(? AS VARCHAR(200)) AND EXCLUIDO = 'N'"),
                                          {codigo});
    // The code is cleared whether or not it was found, so the next scan starts empty.
    edtCodBarras->clear();
    if (id.isValid() && !id.isNull()) {
        // Choosing the product runs cbProdutoChange, which fills its price and fee.
        definirChave(cbProduto, id.toLongLong());
        edtQtd->setFocus();
    } else {
        cbProduto->setFocus();
    }
}

void TFrmCadWalkIn::cbProdutoChange()
{
    const qint64 p = chaveDe(cbProduto);
    // Cleared first so a product with no fee, or none chosen, does not keep the previous
    // product's.
    m_taxaProduto = Dinheiro();
    if (p <= 0) {
        edtValorUnit->setText(QStringLiteral("0,00"));
        return;
    }
    edtValorUnit->setText(
        DM->Conexao.ler(QStringLiteral("SELECT VALOR FROM PRODUTOS_SERVICOS WHERE ID_P_S = ?"), {p})
            .dinheiro(QStringLiteral("VALOR"))
            .formatado());
    // Kept in m_taxaProduto.
    m_taxaProduto = Consumo::taxaDoProduto(DM->Conexao, p);
}

Consumo::LinhaNova TFrmCadWalkIn::linhaDigitada() const
{
    Consumo::LinhaNova l;
    l.produto = chaveDe(cbProduto);
    l.descricao = cbProduto->currentText();
    l.qtd = edtQtd->text().trimmed();
    l.valorUnit = edtValorUnit->text().trimmed();
    l.data = edtDataDespesa->date();
    // An empty ticket reads as 0 through toInt.
    l.comanda = edtComanda->text().trimmed().toInt();
    l.responsavel = edtResponsavel->text();
    return l;
}

void TFrmCadWalkIn::btnConfirmarDespesaClick()
{
    const Consumo::LinhaNova l = linhaDigitada();
    // Any refusal shows its type and message and sends focus to the field it names.
    if (const std::optional<Consumo::Recusa> r = Consumo::validar(l, Relogio::hoje())) {
        Mensagem::mostrar(r->tipo, r->mensagem, Mensagem::Ok);
        switch (r->foco) {
        case Consumo::Campo::Produto: cbProduto->setFocus(); break;
        case Consumo::Campo::Quantidade: edtQtd->setFocus(); break;
        case Consumo::Campo::ValorUnit: edtValorUnit->setFocus(); break;
        case Consumo::Campo::Data: edtDataDespesa->setFocus(); break;
        default: break;
        }
        return;
    }
    const bool novo = op() == QLatin1String("I");
    if (chkPago->isChecked()) {
        if (novo) {
            // The stay does not exist yet: its payment would have nowhere to go.
            Mensagem::aviso(Adiantamento::Textos::PagoAntesDaEntrada);
            chkPago->setFocus();
            return;
        }
        // The amount to pay is the line's full value with fee, proposed in cash with the other
        // means zeroed; the clerk may split it.
        m_totalPagamento = Adiantamento::valorLinha(DM->Conexao, l);
        // The payment panel is shown over a reduced form: the main panel and the item and guest
        // blocks are hidden until it closes.
        despesaAmpliada(true);
        for (QLineEdit *e : {edtVisa, edtDebVisa, edtMaster, edtDebMaster, edtHiper, edtCheque})
            e->setText(QStringLiteral("0,00"));
        edtDinheiro->setText(m_totalPagamento.formatado());
        lblRestante->setText(QStringLiteral("R$ ") + m_totalPagamento.formatado());
        lblTotal->setText(QStringLiteral("Total -> R$ ") + m_totalPagamento.formatado());
        pnlNovaDespesa->hide(); // its fields stay as typed for the payment's confirm
        mostrarFlutuante(pnlPagamento);
        edtDinheiro->setFocus();
        return;
    }
    if (novo) {
        // Held until check-in; the grid and total include it at once.
        m_nova.consumo.append(l);
    } else {
        // An existing stay writes the line now; a refusal flagged fechada means the stay was
        // closed elsewhere and the form is locked.
        const Consumo::Inclusao i = Consumo::incluir(DM->Conexao, m_chave, textoUH(), l);
        if (i.recusa) {
            Mensagem::mostrar(i.recusa->tipo, i.recusa->mensagem, Mensagem::Ok);
            if (i.recusa->fechada)
                mostrarFechadaEmOutraEstacao();
            return;
        }
    }
    pnlNovaDespesa->hide();
    recarregarDespesas();
    recalcular();
}

void TFrmCadWalkIn::despesaAmpliada(bool ampliada)
{
    // In consumption mode the panel already has the whole form.
    if (op() == QLatin1String("Despesas") || m_despesaAmpliada == ampliada)
        return;
    m_despesaAmpliada = ampliada;
    if (ampliada) {
        m_visiveisAntes.clear();
        // Only the blocks visible now are hidden and remembered, so restoring never shows a block
        // that the mode had hidden.
        for (QWidget *w : {pnlPrincipal, static_cast<QWidget *>(pnlItens), static_cast<QWidget *>(pnlFrigobar),
                           static_cast<QWidget *>(pnlHospedes)})
            if (w->isVisibleTo(this)) {
                m_visiveisAntes.append(w);
                w->hide();
            }
    } else {
        for (QWidget *w : std::as_const(m_visiveisAntes))
            w->show();
        m_visiveisAntes.clear();
    }
}

// Cancelling the payment also drops the typed line: nothing was written.
void TFrmCadWalkIn::btnCancelarPagamentoClick()
{
    pnlPagamento->hide();
    pnlNovaDespesa->hide();
    despesaAmpliada(false);
}

void TFrmCadWalkIn::btnConfirmarPagamentoClick()
{
    Adiantamento::Digitado d;
    const QLineEdit *e[] = {edtDinheiro, edtVisa, edtDebVisa, edtMaster, edtDebMaster, edtHiper, edtCheque};
    for (int i = 0; i < 7; ++i)
        d.meio[i] = e[i]->text();
    // Unreadable or negative input yields nothing and the message asks for amounts in reais.
    const std::optional<Pagamentos::Valores> v = Adiantamento::ler(d);
    if (!v) {
        Mensagem::aviso(Adiantamento::Textos::ValorInvalido);
        return;
    }
    // The line is reread from the still-filled consumption panel and written with its payment by
    // Adiantamento::pagarConsumo.
    const Adiantamento::Pagamento p = Adiantamento::pagarConsumo(DM->Conexao, m_chave, textoUH(), linhaDigitada(), *v);
    if (!p.gravado) {
        Mensagem::mostrar(p.tipo, p.mensagem.value_or(QString()), Mensagem::Ok);
        if (p.fechada)
            mostrarFechadaEmOutraEstacao();
        return;
    }
    recarregarDespesas();
    // A paid line counts in the advance, so the shown advance is reread.
    recarregarAdiantado();
    recalcular();
    pnlPagamento->hide();
    pnlNovaDespesa->hide();
    despesaAmpliada(false);
}

void TFrmCadWalkIn::habilitarRemoverDespesa()
{
    const int r = dbgDespesas->currentRow();
    // Removal needs released lines (new stay, check-out or consumption mode), any mode but view,
    // and a current row.
    bool pode = m_despesasLiberadas && op() != QLatin1String("V") && r >= 0 && r < dbgDespesas->rowCount();
    if (pode && dbgDespesas->item(r, 0)) {
        const QString pago = dbgDespesas->item(r, 0)->data(Qt::UserRole + 1).toString();
        // An unpaid line ("N") can be removed by anyone; a paid line ("S") only with the
        // MOVIMENTOS right; any other flag, never.
        pode = pago == QLatin1String("N") || (pago == QLatin1String("S") && Sessao::atual().direitos.MOVIMENTOS);
    }
    btnRemoverDespesa->setEnabled(pode);
    // The button is shown while the grid has lines, even when the current one may not be removed.
    btnRemoverDespesa->setVisible(dbgDespesas->rowCount() > 0);
}

void TFrmCadWalkIn::btnRemoverDespesaClick()
{
    const int r = dbgDespesas->currentRow();
    if (!btnRemoverDespesa->isEnabled() || r < 0 || r >= dbgDespesas->rowCount())
        return;
    QString motivo;
    // FrmMotivo points at the box only while it is open, and the box is deleted right after its
    // reason is read.
    std::unique_ptr<TFrmMotivo> tela(new TFrmMotivo(Consumo::Textos::TituloMotivo, Consumo::Textos::PerguntaMotivo, this));
    FrmMotivo = tela.get();
    const int resposta = Telas::executar(tela.get(), std::type_index(typeid(TFrmMotivo)));
    motivo = tela->motivo();
    FrmMotivo = nullptr;
    tela.reset();
    // A cancelled box or an empty reason removes nothing.
    if (resposta != QDialog::Accepted)
        return;
    if (motivo.isEmpty()) {
        Mensagem::aviso(Consumo::Textos::SemMotivo);
        return;
    }
    const qint64 chave = dbgDespesas->item(r, 0)->data(Qt::UserRole).toLongLong();
    if (op() == QLatin1String("I")) {
        // For a new stay the key is the index into m_nova.consumo, checked against its size before
        // removal.
        if (chave >= 0 && chave < m_nova.consumo.size())
            m_nova.consumo.removeAt(int(chave));
    } else {
        // The reason and room number go to the removal, which may refuse it or report the stay
        // closed elsewhere.
        const Consumo::Remocao x = Consumo::remover(DM->Conexao, chave, motivo, textoUH());
        if (x.recusa)
            Mensagem::mostrar(x.recusa->tipo, x.recusa->mensagem, Mensagem::Ok);
        if (x.recusa && x.recusa->fechada) {
            mostrarFechadaEmOutraEstacao();
            return;
        }
        // Removing a paid line can change the advance, so it is reread.
        recarregarAdiantado();
    }
    recarregarDespesas();
    recalcular();
}

void TFrmCadWalkIn::mostrarFechadaEmOutraEstacao()
{
    // Every floating panel is closed, since each would write to a stay now closed.
    for (QWidget *p : {static_cast<QWidget *>(pnlNovaDespesa), static_cast<QWidget *>(pnlPagamento),
                       static_cast<QWidget *>(pnlAdiantamento), static_cast<QWidget *>(pnlNovoItem),
                       static_cast<QWidget *>(pnlNovoFrigobar)})
        p->hide();
    despesaAmpliada(false);
    // Marks the stay closed so recalcular no longer counts nights up to now.
    m_baixa = QStringLiteral("S");
    // Consumption lines can no longer be removed after this, whatever the mode.
    m_despesasLiberadas = false;
    for (QPushButton *b : {btnAdiantamento, btnIncluirDespesa, btnRemoverDespesa, btnIncluirItem, btnRemoverItem,
                           btnIncluirFrigobar, btnRemoverFrigobar, btnFecharConta})
        b->setEnabled(false);
    // Reloads advance, items and consumption so the form shows what the other workstation left.
    recarregarAdiantado();
    recarregarItens();
    recarregarDespesas();
    recalcular();
}

void TFrmCadWalkIn::recarregarAdiantado()
{
    // A new stay has no stored advance: it stays at the "0,00" set when the form was shown.
    if (op() == QLatin1String("I"))
        return;
    lblValorAdiantado->setText(
        DM->Conexao.ler(QStringLiteral("SELECT ADIANTADO FROM WALK_IN WHERE ID_WALK_IN = ?"), {m_chave})
            .dinheiro(QStringLiteral("ADIANTADO"))
            .formatado());
}

// ---------------------------------------------------------------- room items

void TFrmCadWalkIn::btnIncluirItemClick()
{
    if (!btnIncluirItem->isEnabled())
        return;
    {
        const QSignalBlocker b(cbItem);
        cbItem->clear();
        cbItem->addItem(QString(), 0);
        // Items listed in ANULACAO are left out of the choice.
        for (const Linha &l : DM->Conexao.lerTodas(QStringLiteral("SELECT ID_ITEM, DESCRICAO FROM ITEM WHERE ID_ITEM NOT IN "
                                                                  "(SELECT ID_ITEM FROM ANULACAO) ORDER BY DESCRICAO")))
            cbItem->addItem(l.texto(QStringLiteral("DESCRICAO")), l.inteiro(QStringLiteral("ID_ITEM")));
    }
    // Starts at 0 so the quantity must be typed.
    edtQtdItem->setText(QStringLiteral("0"));
    mostrarFlutuante(pnlNovoItem);
    cbItem->setFocus();
}

void TFrmCadWalkIn::btnConfirmarItemClick()
{
    const qint64 item = chaveDe(cbItem);
    if (op() == QLatin1String("I")) {
        const int n = Entrada::numeroPessoas(edtQtdItem->text()); // a whole number, 0 otherwise
        // A held item needs an item chosen and a whole quantity of at least 1; focus goes to the
        // faulty field.
        if (item <= 0 || n < 1) {
            Mensagem::erro(item <= 0 ? Consumo::Textos::SemItem : Consumo::Textos::SemQuantidadeItem);
            (item <= 0 ? static_cast<QWidget *>(cbItem) : edtQtdItem)->setFocus();
            return;
        }
        m_nova.itens.append({item, n, true, cbItem->currentText()});
    } else if (const auto r = Consumo::incluirItem(DM->Conexao, m_chave, item, edtQtdItem->text(), cbItem->currentText(), textoUH())) {
        Mensagem::mostrar(r->tipo, r->mensagem, Mensagem::Ok);
        if (r->fechada) {
            mostrarFechadaEmOutraEstacao();
            return;
        }
        (r->foco == Consumo::Campo::Produto ? static_cast<QWidget *>(cbItem) : edtQtdItem)->setFocus();
        return;
    }
    pnlNovoItem->hide();
    recarregarItens();
}

void TFrmCadWalkIn::btnRemoverItemClick()
{
    const int r = linhaEscolhida(dbgItens);
    if (r < 0 || !btnRemoverItem->isEnabled())
        return;
    const qint64 item = dbgItens->item(r, 0)->data(Qt::UserRole).toLongLong();
    const QString descricao = dbgItens->item(r, 1)->text();
    // The room on screen decides the standard the item returns to.
    const qint64 uh = chaveDe(cbUH);
    if (op() == QLatin1String("I")) {
        // Back to the room's standard: an extra item goes, a standard one returns to its quantity.
        m_nova.itens.removeIf([item](const ItemQtd &i) { return i.id == item; });
        for (const ItemQtd &i : padroesDaUH(DM->Conexao, uh).itens)
            if (i.id == item)
                m_nova.itens.append(i);
    } else {
        const qint64 tipo =
            DM->Conexao.valor(QStringLiteral("SELECT ID_TIPO_UH FROM UH WHERE ID_UH = ?"), {uh}).toLongLong();
        if (const auto x = Consumo::removerItem(DM->Conexao, m_chave, item, tipo, uh, descricao, textoUH())) {
            Mensagem::mostrar(x->tipo, x->mensagem, Mensagem::Ok);
            if (x->fechada) {
                mostrarFechadaEmOutraEstacao();
                return;
            }
        }
    }
    recarregarItens();
}

// ---------------------------------------------------------------- minibar

void TFrmCadWalkIn::btnIncluirFrigobarClick()
{
    if (!btnIncluirFrigobar->isEnabled())
        return;
    carregarProdutos(cbProdutoFrigobar);
    edtQtdFrigobar->setText(QStringLiteral("0"));
    edtValorFrigobar->setText(QStringLiteral("0,00"));
    mostrarFlutuante(pnlNovoFrigobar);
    cbProdutoFrigobar->setFocus();
}

void TFrmCadWalkIn::cbProdutoFrigobarChange()
{
    const qint64 p = chaveDe(cbProdutoFrigobar);
    edtValorFrigobar->setText(
        p <= 0 ? QStringLiteral("0,00")
               : DM->Conexao.ler(QStringLiteral("SELECT VALOR FROM PRODUTOS_SERVICOS WHERE ID_P_S = ?"), {p})
                     .dinheiro(QStringLiteral("VALOR"))
                     .formatado());
}

void TFrmCadWalkIn::btnConfirmarFrigobarClick()
{
    const qint64 p = chaveDe(cbProdutoFrigobar);
    if (op() == QLatin1String("I")) {
        // Quantity and unit value are parsed and checked by Consumo::lerFrigobar before the line
        // is held.
        const Consumo::LinhaFrigobar f = Consumo::lerFrigobar(p, edtQtdFrigobar->text(), edtValorFrigobar->text());
        if (f.recusa) {
            Mensagem::mostrar(f.recusa->tipo, f.recusa->mensagem, Mensagem::Ok);
            return;
        }
        // The grid groups held lines by product and price, so this may add to an existing row.
        m_nova.frigobar.append({p, f.qtd, f.valor, true, cbProdutoFrigobar->currentText()});
    } else if (const auto r = Consumo::incluirFrigobar(DM->Conexao, m_chave, p, edtQtdFrigobar->text(), edtValorFrigobar->text(),
                                                       cbProdutoFrigobar->currentText(), textoUH())) {
        Mensagem::mostrar(r->tipo, r->mensagem, Mensagem::Ok);
        if (r->fechada)
            mostrarFechadaEmOutraEstacao();
        return;
    }
    pnlNovoFrigobar->hide();
    recarregarItens();
}

void TFrmCadWalkIn::btnRemoverFrigobarClick()
{
    const int r = linhaEscolhida(dbgFrigobar);
    if (r < 0 || !btnRemoverFrigobar->isEnabled())
        return;
    const qint64 p = dbgFrigobar->item(r, 0)->data(Qt::UserRole).toLongLong();
    const QString descricao = dbgFrigobar->item(r, 1)->text();
    // The unit value is parsed back from the formatted cell to pick the lines at that price.
    const Dinheiro valor = Dinheiro::deTexto(dbgFrigobar->item(r, 3)->text()).value_or(Dinheiro());
    if (op() == QLatin1String("I"))
        m_nova.frigobar.removeIf([&](const ProdutoQtd &x) { return x.id == p && x.valor == valor; });
    else if (const auto x = Consumo::removerFrigobar(DM->Conexao, m_chave, p, valor, descricao, textoUH())) {
        Mensagem::mostrar(x->tipo, x->mensagem, Mensagem::Ok);
        if (x->fechada) {
            mostrarFechadaEmOutraEstacao();
            return;
        }
    }
    recarregarItens();
}

// ---------------------------------------------------------------- advance

void TFrmCadWalkIn::btnAdiantamentoClick()
{
    if (!btnAdiantamento->isEnabled())
        return;
    // Every means starts at zero so only typed amounts are booked.
    for (QLineEdit *e : {edtDinheiro2, edtVisa2, edtDebVisa2, edtMaster2, edtDebMaster2, edtHiper2, edtCheque2, edtDeposito})
        e->setText(QStringLiteral("0,00"));
    lblTotal2->setText(QStringLiteral("Total -> R$ 0,00"));
    mostrarFlutuante(pnlAdiantamento);
    edtDinheiro2->setFocus();
}

void TFrmCadWalkIn::btnConfirmarAdiantamentoClick()
{
    Adiantamento::Digitado d;
    const QLineEdit *e[] = {edtDinheiro2, edtVisa2, edtDebVisa2, edtMaster2, edtDebMaster2, edtHiper2, edtCheque2};
    for (int i = 0; i < 7; ++i)
        d.meio[i] = e[i]->text();
    // The deposit comes from the advance panel only.
    d.deposito = edtDeposito->text();
    const std::optional<Pagamentos::Valores> v = Adiantamento::ler(d);
    if (!v) {
        Mensagem::aviso(Adiantamento::Textos::ValorInvalido);
        return;
    }
    const QString cliente = cbCliente->currentText();
    // Adiantamento::registrar books the advance; a refusal flagged fechada locks the form.
    const Adiantamento::Resultado r = Adiantamento::registrar(DM->Conexao, m_chave, *v, cliente, textoUH());
    if (!r.gravado) {
        Mensagem::mostrar(r.tipo, r.mensagem.value_or(QString()), Mensagem::Ok);
        if (r.fechada)
            mostrarFechadaEmOutraEstacao();
        return;
    }
    recarregarAdiantado();
    pnlAdiantamento->hide();
    // A deposit also produces an automatic withdrawal, announced before the success message.
    if (!v->deposito.zero())
        Mensagem::info(kMsgRetiradaDeposito);
    Mensagem::info(Adiantamento::Textos::Sucesso);
    // The receipt is optional; declining ends here.
    if (!Mensagem::pergunta(Adiantamento::Textos::PerguntaRecibo))
        return;
    std::unique_ptr<TFrmRelRecibo> recibo(new TFrmRelRecibo(this));
    FrmRelRecibo = recibo.get();
    recibo->edtRecebemos->setText(cliente);
    recibo->edtImportancia->setText(Adiantamento::valorRecibo(*v).formatado());
    recibo->edtReferente->setText(Adiantamento::referenteRecibo(m_chave, textoUH()));
    // Declared after the receipt, so it is destroyed first and the global pointer is cleared
    // before the receipt dialog is deleted, on every exit from the function.
    struct Limpa {
        ~Limpa() { FrmRelRecibo = nullptr; }
    } limpa;
    Telas::executar(recibo.get(), std::type_index(typeid(TFrmRelRecibo)));
}

void TFrmCadWalkIn::done(int r)
{
    // The alerts are refreshed after every close, accepted or not.
    QDialog::done(r);
    // The alerts may no longer be true (a reservation used, a bill left).
    Janela::atualizarAlertas(false);
}
