/*
 * Lists the entries and exits of a chosen period in two read-only grids, with summary lines per
 * group, the entry and exit totals and the balance. Any edit of a date or time clears the screen
 * through limpar. "Calcular" checks the period, reads both lists from DM->Conexao, computes the
 * totals, resets the two models over the member lists, fills the labels and shows the "+" buttons.
 * The models keep only pointers to m_entradas and m_saidas, so each change to those lists must be
 * followed by definir. A reversal acts on the grid's current row, asks for confirmation and then
 * recalculates the period.
 */
#include "finance/UnitMovimentoFinanceiro.h"
#include "base/CabecalhoTela.h"
#include "base/Grade.h"
#include "base/Mensagem.h"
#include "base/Relogio.h"
#include "base/TelaEdicao.h"
#include "base/TelaRelatorio.h"
#include "base/Telas.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"
#include "finance/UnitRelMovFinanceiro.h"

#include <QAbstractTableModel>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace MovimentoFinanceiro;

// Set while the screen is open; the report's period callback installed in the constructor reads
// the dates through it and gets nothing when it is null.
TFrmMovimentoFinanceiro *FrmMovimentoFinanceiro = nullptr;
// Empty until another part of the program assigns it; dbgMovDblClick checks for that before
// calling it.
std::function<void(qint64)> TFrmMovimentoFinanceiro::extratoConta;

// The rows of one grid, read-only, with the system's colours.
class ModeloMovimentos : public QAbstractTableModel {
public:
    // One grid column: its header text, the function that turns a movement into the cell's text,
    // and whether it is right-aligned as a number.
    struct Coluna {
        QString titulo;
        std::function<QString(const Movimento &)> valor;
        bool numero = false;
    };
    ModeloMovimentos(QList<Coluna> colunas, QObject *pai) : QAbstractTableModel(pai), m_colunas(std::move(colunas)) {}

    // The model keeps the pointer and not a copy, and it does not watch the list. Whoever replaces
    // or clears the list must call this again so the views re-read every row. The reset also emits
    // modelReset, which refreshes the reversal buttons.
    void definir(const QList<Movimento> *linhas)
    {
        beginResetModel();
        m_linhas = linhas;
        endResetModel();
    }
    // A flat table: child indexes have no rows, and there are no rows until a list has been given.
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() || !m_linhas ? 0 : int(m_linhas->size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_colunas.size()); }
    QVariant data(const QModelIndex &i, int papel) const override
    {
        // Also guards against a row that is beyond a list which shrank without a reset.
        if (!m_linhas || !i.isValid() || i.row() >= m_linhas->size())
            return {};
        const Coluna &c = m_colunas[i.column()];
        if (papel == Qt::DisplayRole)
            return c.valor((*m_linhas)[i.row()]);
        if (papel == Qt::TextAlignmentRole)
            return int((c.numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        // A history longer than its column is read whole over any cell of its row.
        if (papel == Qt::ToolTipRole)
            return (*m_linhas)[i.row()].tipo;
        // Other roles, including background and font, are left to the view and its delegate.
        return {};
    }
    QVariant headerData(int s, Qt::Orientation o, int papel) const override
    {
        // Only horizontal display titles come from the columns; every other header request goes to
        // the base class.
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && s < m_colunas.size())
            return m_colunas[s].titulo;
        return QAbstractTableModel::headerData(s, o, papel);
    }

private:
    QList<Coluna> m_colunas;
    const QList<Movimento> *m_linhas = nullptr;
};

namespace {

// The moment format used by the "Data e Hora" column of both grids.
const QString kMomento = QStringLiteral("dd/MM/yyyy hh:mm:ss");

// An absent amount shows as an empty cell instead of "0,00".
QString valorOuVazio(const std::optional<Dinheiro> &v) { return v ? v->formatado() : QString(); }

QPushButton *botao(const QString &legenda, QWidget *pai, const char *nome)
{
    auto *b = new QPushButton(legenda, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // In a QDialog an auto-default button becomes the default when it has focus, so Enter would
    // press it. Turning this off keeps Enter from firing Calcular, Sair or a reversal.
    b->setAutoDefault(false);
    return b;
}

QPushButton *botaoMais(QWidget *pai, const char *nome)
{
    QPushButton *b = botao(QStringLiteral("+"), pai, nome);
    b->setFixedWidth(28);
    // Hidden until a calculation fills the totals it details; limpar hides it again.
    b->hide();
    return b;
}

QLabel *rotulo(const QString &texto, QWidget *pai, const char *nome)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    // Selectable so a total or summary line can be copied.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QTableView *grade(QWidget *pai, const char *nome)
{
    auto *g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    prepararGrade(g);
    g->setItemDelegate(new DelegateGrade(g));
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace

TFrmMovimentoFinanceiro::TFrmMovimentoFinanceiro(QWidget *parent) : QDialog(parent)
{
    // The printed report asks this screen for its period. It gets only the two dates, not the
    // times, and gets nullopt when the screen is not open.
    TFrmRelMovFinanceiro::periodoDoMovimento = []() -> std::optional<std::pair<QDate, QDate>> {
        if (!FrmMovimentoFinanceiro)
            return std::nullopt;
        return std::pair{FrmMovimentoFinanceiro->edtData1->date(), FrmMovimentoFinanceiro->edtData2->date()};
    };
    setWindowTitle(kTitulo);
    auto *layout = new QVBoxLayout(this);
    // Ctrl+X closes the screen the same way "Sair" does.
    menuAtalhos = criarMenuAtalhos(this, {{QStringLiteral("|| Sair - (Ctrl + X) ||"),
                                            QKeySequence(Qt::CTRL | Qt::Key_X), [this] { reject(); }}});
    layout->addWidget(criarCabecalhoTela(this));

    // The period and the buttons.
    auto *periodo = new QHBoxLayout;
    // Both dates start at today. With the times defaulting to 00:00:00 and 23:59:59, the default
    // period is the whole of today.
    const QDate hoje = Relogio::hoje();
    const auto data = [this, &hoje](const char *nome) {
        auto *d = new QDateEdit(hoje, this);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    const auto hora = [this](const char *nome, QTime t) {
        auto *h = new QTimeEdit(t, this);
        h->setObjectName(QString::fromLatin1(nome));
        h->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        return h;
    };
    edtData1 = data("edtData1");
    edtHora1 = hora("edtHora1", QTime(0, 0, 0));
    edtData2 = data("edtData2");
    edtHora2 = hora("edtHora2", QTime(23, 59, 59));
    periodo->addWidget(new QLabel(QStringLiteral("De"), this));
    periodo->addWidget(edtData1);
    periodo->addWidget(edtHora1);
    periodo->addSpacing(12);
    periodo->addWidget(new QLabel(QStringLiteral("Até"), this));
    periodo->addWidget(edtData2);
    periodo->addWidget(edtHora2);
    periodo->addStretch();
    btnCalcular = botao(QStringLiteral("Calcular"), this, "btnCalcular");
    btnImprimir = botao(QStringLiteral("Imprimir"), this, "btnImprimir");
    btnSair = botao(QStringLiteral("Sair"), this, "btnSair");
    periodo->addWidget(btnCalcular);
    periodo->addWidget(btnImprimir);
    periodo->addWidget(btnSair);
    layout->addLayout(periodo);

    // Entries.
    auto *grpEntradas = new QGroupBox(QStringLiteral("Entradas (+)"), this);
    auto *le = new QGridLayout(grpEntradas);
    le->addWidget(new QLabel(QStringLiteral("Duplo-clique para visualizar o Extrato de Conta"), grpEntradas), 0, 0, 1, 3);
    // Eight columns. Diárias and Consumos are filled only for movements whose origin is Hospedagem
    // and are blank for the other origins. The amount columns are right-aligned.
    dbgMov = grade(grpEntradas, "dbgMov");
    m_modeloMov = new ModeloMovimentos(
        {{QStringLiteral("Histórico"), [](const Movimento &m) { return m.tipo; }},
         {QStringLiteral("Data e Hora"), [](const Movimento &m) { return m.momento.toString(kMomento); }},
         {QStringLiteral("(+)Diárias"),
          [](const Movimento &m) { return m.origem == Origem::Hospedagem ? m.diarias.formatado() : QString(); }, true},
         {QStringLiteral("(+)Consumos"),
          [](const Movimento &m) { return m.origem == Origem::Hospedagem ? m.consumos.formatado() : QString(); }, true},
         {QStringLiteral("(-)Desconto"), [](const Movimento &m) { return valorOuVazio(m.desconto); }, true},
         {QStringLiteral("(+)Acréscimo"), [](const Movimento &m) { return valorOuVazio(m.acrescimo); }, true},
         {QStringLiteral("(=)Valor Total"), [](const Movimento &m) { return valorOuVazio(m.valor); }, true},
         {QStringLiteral("Usuário"), [](const Movimento &m) { return m.usuario; }}},
        this);
    dbgMov->setModel(m_modeloMov);
    // The history takes what the amounts leave of the screen's width: each
    // amount starts at its title's and figures' width (the grid widens it
    // to them) instead of the view's default, the moment at its text's. A
    // history longer than its column keeps its end, which tells two
    // histories of one source apart ("...: Pagamento Parcial", "...: Conta
    // Fechada"), and shows whole as the row's tooltip.
    dbgMov->setTextElideMode(Qt::ElideMiddle);
    dbgMov->setColumnWidth(0, 440);
    dbgMov->setColumnWidth(1, 130);
    // Columns 2 to 6 are the five amount columns. Usuário, the last one, takes the leftover width
    // because the grid stretches its last section.
    for (int c = 2; c <= 6; ++c)
        dbgMov->setColumnWidth(c, 1);
    // An icon-only button: its text lives in the tooltip set by habilitarEstornos.
    btnEstornoReposicao = botao(QString(), grpEntradas, "btnEstornoReposicao");
    btnEstornoReposicao->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnEstornoReposicao->setFixedSize(34, 34);
    // Row 0 holds the hint and row 1 the grid in columns 0–1 with the reversal button in column 2.
    // Row 2 holds the summary lines. Column 1 absorbs the extra width.
    le->setColumnStretch(1, 1);
    le->addWidget(dbgMov, 1, 0, 1, 2);
    le->addWidget(btnEstornoReposicao, 1, 2, Qt::AlignTop);
    // Puts a "+" button in column 0 and its text across columns 1–2. Column 2 stretches, so the
    // texts stay packed to the left.
    const auto linhaResumo = [](QGridLayout *g, int linha, QPushButton *mais, QLabel *texto) {
        g->addWidget(mais, linha, 0);
        g->addWidget(texto, linha, 1, 1, 2);
    };
    btnMaisHospedagens = botaoMais(grpEntradas, "btnMaisHospedagens");
    btnMaisDespesasAvulsas = botaoMais(grpEntradas, "btnMaisDespesasAvulsas");
    btnMaisAdiantados = botaoMais(grpEntradas, "btnMaisAdiantados");
    btnMaisReposicoes = botaoMais(grpEntradas, "btnMaisReposicoes");
    // The labels start with the same zero texts that limpar restores.
    lblHospedagens = rotulo(linhaHospedagensZero(), grpEntradas, "lblHospedagens");
    lblDespesasAvulsas = rotulo(linhaDespesasAvulsasZero(), grpEntradas, "lblDespesasAvulsas");
    lblAdiantados = rotulo(linhaAdiantadosZero(), grpEntradas, "lblAdiantados");
    lblReposicoes = rotulo(linhaReposicoesZero(), grpEntradas, "lblReposicoes");
    auto *resumoEntradas = new QGridLayout;
    linhaResumo(resumoEntradas, 0, btnMaisHospedagens, lblHospedagens);
    linhaResumo(resumoEntradas, 1, btnMaisDespesasAvulsas, lblDespesasAvulsas);
    linhaResumo(resumoEntradas, 2, btnMaisAdiantados, lblAdiantados);
    linhaResumo(resumoEntradas, 3, btnMaisReposicoes, lblReposicoes);
    resumoEntradas->setColumnStretch(2, 1);
    le->addLayout(resumoEntradas, 2, 0, 1, 3);
    // Stretch 3 for the entries against 2 for the exits and 0 for the balance, so the entries get
    // three fifths of any extra height.
    layout->addWidget(grpEntradas, 3);

    // Exits.
    auto *grpSaidas = new QGroupBox(QStringLiteral("Saídas (-)"), this);
    auto *ls = new QGridLayout(grpSaidas);
    dbgSaidas = grade(grpSaidas, "dbgSaidas");
    m_modeloSaidas = new ModeloMovimentos(
        {{QStringLiteral("Histórico"), [](const Movimento &m) { return m.tipo; }},
         {QStringLiteral("Data e Hora"), [](const Movimento &m) { return m.momento.toString(kMomento); }},
         {QStringLiteral("Saída - Valor  (R$)"), [](const Movimento &m) { return valorOuVazio(m.valor); }, true},
         {QStringLiteral("Usuário"), [](const Movimento &m) { return m.usuario; }}},
        this);
    dbgSaidas->setModel(m_modeloSaidas);
    dbgSaidas->setTextElideMode(Qt::ElideMiddle);
    dbgSaidas->setColumnWidth(0, 420);
    dbgSaidas->setColumnWidth(1, 130);
    btnEstornoRetirada = botao(QString(), grpSaidas, "btnEstornoRetirada");
    btnEstornoRetirada->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnEstornoRetirada->setFixedSize(34, 34);
    ls->setColumnStretch(1, 1);
    ls->addWidget(dbgSaidas, 0, 0, 1, 2);
    ls->addWidget(btnEstornoRetirada, 0, 2, Qt::AlignTop);
    btnMaisSaidas = botaoMais(grpSaidas, "btnMaisSaidas");
    lblSaidas = rotulo(linhaSaidasZero(), grpSaidas, "lblSaidas");
    auto *resumoSaidas = new QGridLayout;
    linhaResumo(resumoSaidas, 0, btnMaisSaidas, lblSaidas);
    resumoSaidas->setColumnStretch(2, 1);
    ls->addLayout(resumoSaidas, 1, 0, 1, 3);
    layout->addWidget(grpSaidas, 2);

    // The balance.
    auto *grpSaldo = new QGroupBox(this);
    auto *lb = new QGridLayout(grpSaldo);
    // The spacing places each title word roughly above the total below it.
    auto *titulo = new QLabel(
        QStringLiteral("         Entradas (R$)          -          Saídas (R$)       =       Saldo (R$)"), grpSaldo);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    lb->addWidget(titulo, 0, 0, 1, 3, Qt::AlignHCenter);
    lblTotalEntradas = rotulo(QStringLiteral("0,00"), grpSaldo, "lblTotalEntradas");
    lblTotalSaidas = rotulo(QStringLiteral("0,00"), grpSaldo, "lblTotalSaidas");
    lblSaldo = rotulo(QStringLiteral("0,00"), grpSaldo, "lblSaldo");
    QFont grande = negrito;
    // The totals use the bold font enlarged by 3 points.
    grande.setPointSize(grande.pointSize() + 3);
    int coluna = 0;
    // The three totals go left to right in row 1, under the title spanning columns 0–2.
    for (QLabel *l : {lblTotalEntradas, lblTotalSaidas, lblSaldo}) {
        l->setFont(grande);
        l->setAlignment(Qt::AlignCenter);
        lb->addWidget(l, 1, coluna++);
    }
    layout->addWidget(grpSaldo);

    // Any change to a date or time clears the results and calculado(). The figures shown therefore
    // never belong to a period other than the one in the editors.
    for (QDateEdit *d : {edtData1, edtData2})
        connect(d, &QDateEdit::dateChanged, this, &TFrmMovimentoFinanceiro::periodoAlterado);
    for (QTimeEdit *t : {edtHora1, edtHora2})
        connect(t, &QTimeEdit::timeChanged, this, &TFrmMovimentoFinanceiro::periodoAlterado);
    connect(btnCalcular, &QPushButton::clicked, this, &TFrmMovimentoFinanceiro::btnCalcularClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TFrmMovimentoFinanceiro::btnImprimirClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnEstornoReposicao, &QPushButton::clicked, this, &TFrmMovimentoFinanceiro::btnEstornoReposicaoClick);
    connect(btnEstornoRetirada, &QPushButton::clicked, this, &TFrmMovimentoFinanceiro::btnEstornoRetiradaClick);
    connect(dbgMov, &QTableView::doubleClicked, this, &TFrmMovimentoFinanceiro::dbgMovDblClick);
    // A reversal acts on the row chosen in its grid: without one it is disabled.
    for (QTableView *g : {dbgMov, dbgSaidas}) {
        // The selection model is taken after setModel because setModel replaces it, and a
        // connection made earlier would go to the discarded one. The reset connection covers
        // calculations and limpar, which can leave no current row.
        connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &TFrmMovimentoFinanceiro::habilitarEstornos);
        connect(g->model(), &QAbstractItemModel::modelReset, this, &TFrmMovimentoFinanceiro::habilitarEstornos);
    }
    // These "+" boxes show text built from the last calculated totals.
    connect(btnMaisHospedagens, &QPushButton::clicked, this, [this] { Mensagem::info(m_totais.detalheEntradas()); });
    connect(btnMaisDespesasAvulsas, &QPushButton::clicked, this,
            [this] { Mensagem::info(m_totais.detalheDespesasAvulsas()); });
    connect(btnMaisReposicoes, &QPushButton::clicked, this, [this] { Mensagem::info(m_totais.detalheReposicoes()); });
    connect(btnMaisSaidas, &QPushButton::clicked, this, [this] { Mensagem::info(m_totais.detalheSaidas()); });
    // Unlike the others, this box queries the database at click time and does not use m_totais.
    connect(btnMaisAdiantados, &QPushButton::clicked, this,
            [] { Mensagem::info(detalheAdiantados(DM->Conexao)); });
    // Wide enough for a long history (a table account's part payment) beside
    // the amounts.
    resize(1280, 720);
    // The lists are still empty here, so both reversal buttons start disabled with their hint.
    habilitarEstornos();
    TelaRelatorio::acaoAoAtivar(this, kTitulo);
}

void TFrmMovimentoFinanceiro::habilitarEstornos()
{
    // Pairs each reversal button with its grid and list. The list is held by reference, so it
    // reflects the current contents.
    const struct {
        QPushButton *botao;
        QTableView *grade;
        const QList<Movimento> &linhas;
        QString legenda, dica;
    } estornos[] = {
        {btnEstornoReposicao, dbgMov, m_entradas, QStringLiteral("Estornar Reposição de Caixa em Dinheiro"),
         QStringLiteral("Calcule o período e escolha na grade de entradas a reposição a estornar")},
        {btnEstornoRetirada, dbgSaidas, m_saidas, QStringLiteral("Estornar Retirada de Caixa em Dinheiro"),
         QStringLiteral("Calcule o período e escolha na grade de saídas a retirada a estornar")},
    };
    for (const auto &e : estornos) {
        // A button is enabled for any current row, not only a reversible one; estornar checks that
        // later. Before any calculation the lists are empty, so the tooltip reads "Estornar
        // Retirada de Caixa em Dinheiro: Calcule o período e escolha...".
        const bool linha = atual(e.grade, e.linhas) != nullptr;
        e.botao->setEnabled(linha);
        e.botao->setToolTip(linha ? e.legenda : e.legenda + QStringLiteral(": ") + e.dica);
    }
}

Periodo TFrmMovimentoFinanceiro::periodo() const
{
    // Only joins each date with its time; the period is judged later by recusa.
    return {QDateTime(edtData1->date(), edtHora1->time()), QDateTime(edtData2->date(), edtHora2->time())};
}

void TFrmMovimentoFinanceiro::limpar()
{
    // Cleared first, so the screen does not count as calculated while its data is being discarded.
    m_calculado = false;
    m_entradas.clear();
    m_saidas.clear();
    // Resetting the models after clearing the lists makes the views drop their rows, and the
    // modelReset connection disables the reversal buttons.
    m_modeloMov->definir(&m_entradas);
    m_modeloSaidas->definir(&m_saidas);
    m_totais = Totais{};
    lblHospedagens->setText(linhaHospedagensZero());
    lblDespesasAvulsas->setText(linhaDespesasAvulsasZero());
    lblAdiantados->setText(linhaAdiantadosZero());
    lblReposicoes->setText(linhaReposicoesZero());
    lblSaidas->setText(linhaSaidasZero());
    for (QLabel *l : {lblTotalEntradas, lblTotalSaidas, lblSaldo})
        l->setText(QStringLiteral("0,00"));
    for (QPushButton *b : {btnMaisHospedagens, btnMaisDespesasAvulsas, btnMaisAdiantados, btnMaisReposicoes, btnMaisSaidas})
        b->hide();
}

void TFrmMovimentoFinanceiro::periodoAlterado() { limpar(); }

void TFrmMovimentoFinanceiro::btnCalcularClick()
{
    const Periodo p = periodo();
    const QString recusa = p.recusa();
    if (!recusa.isEmpty()) {
        // An invalid period also clears old results, so they never stay on screen beside a period
        // they do not match.
        limpar();
        Mensagem::aviso(recusa);
        return;
    }
    // Cleared before reading. If a read throws, the screen stays empty with calculado() false
    // rather than mixing old and new data.
    limpar();
    m_entradas = lerEntradas(DM->Conexao, p);
    m_saidas = lerSaidas(DM->Conexao, p);
    m_totais = calcular(m_entradas, m_saidas);
    // The lists were replaced by assignment, so the models must be reset for the views to see the
    // new rows.
    m_modeloMov->definir(&m_entradas);
    m_modeloSaidas->definir(&m_saidas);
    lblHospedagens->setText(m_totais.linhaHospedagens());
    lblDespesasAvulsas->setText(m_totais.linhaDespesasAvulsas());
    lblAdiantados->setText(m_totais.linhaAdiantados());
    lblReposicoes->setText(m_totais.linhaReposicoes());
    lblSaidas->setText(m_totais.linhaSaidas());
    lblTotalEntradas->setText(m_totais.totalEntradas().formatado());
    lblTotalSaidas->setText(m_totais.saidas.formatado());
    lblSaldo->setText(m_totais.saldo().formatado());
    for (QPushButton *b : {btnMaisHospedagens, btnMaisDespesasAvulsas, btnMaisAdiantados, btnMaisReposicoes, btnMaisSaidas})
        b->show();
    // Set only after every label is filled.
    m_calculado = true;
    NovoRegistrarLog(kOperacaoConsulta, textoLogCalculo(p), QString());
}

void TFrmMovimentoFinanceiro::btnImprimirClick()
{
    // The report takes its period from the callback installed in the constructor.
    Telas::abrir<TFrmRelMovFinanceiro>(FrmRelMovFinanceiro, this);
}

// Uses the view's current index (the focused cell), not the selection. It returns null when there
// is no current index or the row is past the end of the list.
const Movimento *TFrmMovimentoFinanceiro::atual(QTableView *grade, const QList<Movimento> &l) const
{
    const QModelIndex i = grade->currentIndex();
    if (!i.isValid() || i.row() >= l.size())
        return nullptr;
    // The pointer points into the list and is valid only until the list is next replaced or
    // cleared.
    return &l[i.row()];
}

void TFrmMovimentoFinanceiro::estornar(const Movimento *m, const QString &pergunta)
{
    // A movement without an identifier has nothing to reverse, so nothing happens and no message
    // is shown.
    if (!m || m->identificador.isEmpty())
        return;
    const QString recusa = recusaEstorno(*m);
    if (!recusa.isEmpty()) {
        Mensagem::info(recusa);
        return;
    }
    // The default answer is "Não", so pressing Enter declines.
    if (!Mensagem::pergunta(pergunta, {}, Mensagem::Nao))
        return;
    const Estorno e = MovimentoFinanceiro::estornar(DM->Conexao, *m);
    if (!e.mensagem.isEmpty())
        Mensagem::mostrar(e.tipo, e.mensagem, Mensagem::Ok);
    // The period is recalculated after a reversal, or when the movement was already reversed, so
    // the grids match the database. That replaces the lists, so m must not be used after this
    // call.
    if (e.feito() || e.situacao == Estorno::Situacao::JaEstornado)
        btnCalcularClick();
}

void TFrmMovimentoFinanceiro::btnEstornoReposicaoClick() { estornar(atual(dbgMov, m_entradas), kPerguntaReposicao); }

void TFrmMovimentoFinanceiro::btnEstornoRetiradaClick() { estornar(atual(dbgSaidas, m_saidas), kPerguntaRetirada); }

void TFrmMovimentoFinanceiro::dbgMovDblClick()
{
    const Movimento *m = atual(dbgMov, m_entradas);
    // Acts only on a hospitality entry whose history starts with kPrefixoHospedagem, and only once
    // a statement handler is set. Otherwise the double-click does nothing.
    if (!m || m->origem != Origem::Hospedagem || !m->tipo.startsWith(kPrefixoHospedagem) || !extratoConta)
        return;
    // An error here reaches the central handler's "Erro" box.
    extratoConta(m->identificador.toLongLong());
}

void abrirMovimentoFinanceiro() { Telas::abrir<TFrmMovimentoFinanceiro>(FrmMovimentoFinanceiro); }
