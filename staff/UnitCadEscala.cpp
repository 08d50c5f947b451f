/*
 * Edits one work schedule: its description plus a chain of periods, each with a start date and
 * time, a load, a computed end and an employee. On first show the dialog either reserves a new
 * key, registering a cleanup statement with the reservation, or takes the key and description from
 * the list's current row; only then are the two grids opened with that key. Double-clicking an
 * employee writes a period to the database at once and moves the start fields to that period's
 * end. Double-clicking a period deletes it. Confirm only saves the description through
 * Escala::salvar. Closing an unconfirmed new schedule abandons the reservation, and its periods go
 * with it.
 */
#include "staff/UnitCadEscala.h"
#include "base/FluxoLista.h"
#include "base/TelaLista.h"
#include "base/CabecalhoTela.h"
#include "base/Mensagem.h"
#include "base/Relogio.h"
#include "staff/Escala.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

// Starts null; this file never assigns it.
TFrmCadEscala *FrmCadEscala = nullptr;

namespace {

// The periods with the weekday worked out by the database (0 is Sunday).
const QString kSqlPeriodosGrade = QStringLiteral(
    "SELECT D.ID_ESCALA_DET, D.DATA_INICIO, D.HORA_INICIO, D.DATA_TERMINO, D.HORA_TERMINO, F.NOME, "
    "CASE EXTRACT(WEEKDAY FROM D.DATA_INICIO) WHEN 0 THEN 'Domingo' WHEN 1 THEN 'Segunda-Feira' "
    "WHEN 2 THEN 'Terça-Feira' WHEN 3 THEN 'Quarta-Feira' WHEN 4 THEN 'Quinta-Feira' "
    "WHEN 5 THEN 'Sexta-Feira' ELSE 'Sábado' END AS DIA_SEMANA "
    "FROM ESCALA_DET D LEFT JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = D.ID_FUNCIONARIO "
    "WHERE D.ID_ESCALA = ? ORDER BY D.DATA_INICIO, D.HORA_INICIO, D.ID_ESCALA_DET");

// Both grids are built here, so they get the same prepararGrade setup. The view is created as a
// child of `pai`, and the model is set before that setup runs.
QTableView *novaGrade(QWidget *pai, ModeloConsulta *modelo, const QString &nome)
{
    auto *g = new QTableView(pai);
    g->setObjectName(nome);
    g->setModel(modelo);
    prepararGrade(g);
    return g;
}

} // namespace

// `lista` may be null; showEvent then treats the dialog as an insert. The constructor only builds
// widgets and connections. Nothing is read from the database until the first show, because the key
// is not known yet.
TFrmCadEscala::TFrmCadEscala(ListaCadastro *lista, QWidget *parent) : QDialog(parent), m_lista(lista)
{
    setWindowTitle(QStringLiteral("Escala de Trabalho"));
    // Wide enough for the six columns of the periods, the employee's last.
    resize(1000, 620);
    auto *layout = new QVBoxLayout(this);
    const TopoEdicao topo = adicionarTopoEdicao(this, layout, QStringLiteral("CÓDIGO DA ESCALA:"),
                                                QStringLiteral("lblCodigo"), QString(), true);
    imgCabecalho = topo.cabecalho;
    lblTitulo = topo.titulo;
    lblCodigo = topo.codigo;
    // The code label gets a red background with white text, which sets it apart from the title.
    lblCodigo->setStyleSheet(QStringLiteral("background-color: #C00000; color: white; padding: 2px;"));

    pnlCampos = new QWidget(this);
    auto *campos = new QVBoxLayout(pnlCampos);
    campos->setContentsMargins(0, 0, 0, 0);
    auto *form = new QFormLayout;
    edtDescricao = new QLineEdit(pnlCampos);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    emMaiusculas(edtDescricao, 50);
    form->addRow(QStringLiteral("Descrição da Escala:"), edtDescricao);

    // Both factories parent the editors to pnlCampos. Disabling pnlCampos in view mode therefore
    // disables them along with everything else.
    auto dataEdit = [this](const QString &nome) {
        auto *d = new QDateEdit(pnlCampos);
        d->setObjectName(nome);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    auto horaEdit = [this](const QString &nome) {
        auto *h = new QTimeEdit(pnlCampos);
        h->setObjectName(nome);
        h->setDisplayFormat(QStringLiteral("HH:mm"));
        return h;
    };
    dtpInicio = dataEdit(QStringLiteral("dtpInicio"));
    hrInicio = horaEdit(QStringLiteral("hrInicio"));
    dtpTermino = dataEdit(QStringLiteral("dtpTermino"));
    hrTermino = horaEdit(QStringLiteral("hrTermino"));
    // The end is never typed. calcularTermino alone fills it from the start and the load, so it is
    // read-only and skipped by focus.
    dtpTermino->setReadOnly(true);
    hrTermino->setReadOnly(true);
    dtpTermino->setFocusPolicy(Qt::NoFocus);
    hrTermino->setFocusPolicy(Qt::NoFocus);
    hrCarga = horaEdit(QStringLiteral("hrCarga"));
    auto *inicio = new QHBoxLayout;
    inicio->addWidget(dtpInicio);
    inicio->addWidget(hrInicio);
    inicio->addSpacing(20);
    inicio->addWidget(new QLabel(QStringLiteral("Término:"), pnlCampos));
    inicio->addWidget(dtpTermino);
    inicio->addWidget(hrTermino);
    inicio->addSpacing(20);
    inicio->addWidget(new QLabel(QStringLiteral("Carga Horária:"), pnlCampos));
    inicio->addWidget(hrCarga);
    inicio->addStretch();
    form->addRow(QStringLiteral("Início:"), inicio);
    campos->addLayout(form);

    // The grid shows only the name, but the model's rows still carry ID_FUNCIONARIO, which the
    // double-click reads.
    m_funcionarios = new ModeloConsulta(this);
    m_funcionarios->definirConsulta(Escala::kSqlFuncionarios);
    m_funcionarios->definirColunas({{QStringLiteral("NOME"), QStringLiteral("Funcionário"), FormatoColuna::Texto, 260}});
    // Only the columns are set here. The query needs m_chave and is bound in abrirPeriodos once
    // showEvent knows the key.
    m_periodos = new ModeloConsulta(this);
    m_periodos->definirColunas(
        {{QStringLiteral("DIA_SEMANA"), QStringLiteral("Dia da semana"), FormatoColuna::Texto, 110},
         {QStringLiteral("DATA_INICIO"), QStringLiteral("Data de Entrada"), FormatoColuna::Data, 95},
         {QStringLiteral("HORA_INICIO"), QStringLiteral("Hora de Entrada"), FormatoColuna::Hora, 95},
         {QStringLiteral("DATA_TERMINO"), QStringLiteral("Data de Saída"), FormatoColuna::Data, 95},
         {QStringLiteral("HORA_TERMINO"), QStringLiteral("Hora de Saída"), FormatoColuna::Hora, 95},
         {QStringLiteral("NOME"), QStringLiteral("Funcionário"), FormatoColuna::Texto, 200}});

    auto *grades = new QHBoxLayout;
    auto *gbFunc = new QGroupBox(QStringLiteral("Funcionários"), pnlCampos);
    auto *lf = new QVBoxLayout(gbFunc);
    dbgFuncionarios = novaGrade(gbFunc, m_funcionarios, QStringLiteral("dbgFuncionarios"));
    lf->addWidget(dbgFuncionarios);
    auto *notaFunc = new QLabel(QStringLiteral("* Para incluir funcionários na escala, selecione a data de início e a "
                                               "carga horária a ser trabalhada e clique duas vezes sobre o nome do "
                                               "funcionário"),
                                gbFunc);
    notaFunc->setWordWrap(true);
    lf->addWidget(notaFunc);
    auto *gbEscala = new QGroupBox(QStringLiteral("Montagem da Escala"), pnlCampos);
    auto *le = new QVBoxLayout(gbEscala);
    auto *notaEscala =
        new QLabel(QStringLiteral("* Para remover período da escala, clique duas vezes sobre o período abaixo"), gbEscala);
    notaEscala->setWordWrap(true);
    le->addWidget(notaEscala);
    dbgEscala = novaGrade(gbEscala, m_periodos, QStringLiteral("dbgEscala"));
    le->addWidget(dbgEscala);
    // The periods grid gets three times the width of the employee list.
    grades->addWidget(gbFunc, 1);
    grades->addWidget(gbEscala, 3);
    campos->addLayout(grades, 1);
    layout->addWidget(pnlCampos, 1);

    const BotoesEdicao botoes = adicionarBotoesEdicao(this, layout);
    btnConfirmar = botoes.confirmar;
    btnCancelar = botoes.cancelar;
    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmCadEscala::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmCadEscala::btnCancelarClick);
    // The clicked row is passed on as an index. Each handler checks it against the model's total
    // before using it.
    connect(dbgFuncionarios, &QTableView::doubleClicked, this,
            [this](const QModelIndex &i) { dbgFuncionariosDblClick(i.row()); });
    connect(dbgEscala, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { dbgEscalaDblClick(i.row()); });
    // A change to the start date, the start time or the load recomputes the end straight away.
    connect(dtpInicio, &QDateEdit::dateChanged, this, &TFrmCadEscala::calcularTermino);
    connect(hrInicio, &QTimeEdit::timeChanged, this, &TFrmCadEscala::calcularTermino);
    connect(hrCarga, &QTimeEdit::timeChanged, this, &TFrmCadEscala::calcularTermino);

    // F10 clicks confirm only while it is enabled, so it does nothing in view mode. F12 always
    // cancels.
    menuAtalhos = instalarComportamentoEdicao(
        this, {[this] {
                   if (btnConfirmar->isEnabled())
                       btnConfirmar->click();
               },
               [this] { btnCancelar->click(); }, QStringLiteral("|| Confirmar Escala  - (F10) ||"),
               QStringLiteral("|| Cancelar Escala - (F12) ||")});
}

void TFrmCadEscala::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The set-up runs only on the first show. Showing the dialog again would otherwise reserve a
    // second key and reset the fields.
    if (m_mostrada)
        return;
    m_mostrada = true;
    Confirma = false;
    imgCabecalho->setPixmap(imagemPadrao());
    // Without a list the dialog can only insert.
    m_modo = m_lista ? modoDeOP(m_lista->OP) : ModoEdicao::Incluir;
    if (m_modo == ModoEdicao::Incluir) {
        // The cleanup is registered before the key is reserved. Abandoning that key in done also
        // runs Escala::sqlLimpezaNovo for the periods already written under it.
        m_reserva.aoAbandonar(Escala::sqlLimpezaNovo());
        m_reserva.reservar(QStringLiteral("GEN_ID_ESCALA"));
        m_chave = m_reserva.valor();
        lblTitulo->setText(QStringLiteral("Nova Escala"));
    } else {
        // When editing or viewing, the key and description come from the list's current row.
        m_chave = m_lista->lista->inteiro(QStringLiteral("ID_ESCALA"));
        edtDescricao->setText(m_lista->lista->texto(QStringLiteral("DESCRICAO")));
        lblTitulo->setText(m_modo == ModoEdicao::Alterar ? QStringLiteral("Alterar Escala")
                                                         : QStringLiteral("Ver Escala"));
    }
    lblCodigo->setText(QString::number(m_chave));
    // These setters fire calcularTermino only if they change a value. The explicit call below
    // makes sure the end is filled even when none of them did.
    dtpInicio->setDate(Relogio::hoje());
    hrInicio->setTime(QTime(0, 0));
    hrCarga->setTime(QTime(0, 0));
    m_funcionarios->abrir();
    abrirPeriodos(false);
    calcularTermino();
    // In view mode the whole field panel is disabled, so the grids take no double-clicks. The
    // handlers also check the mode as a second guard.
    if (m_modo == ModoEdicao::Ver) {
        pnlCampos->setEnabled(false);
        btnConfirmar->setEnabled(false);
        btnCancelar->setFocus();
    } else {
        edtDescricao->setFocus();
    }
}

// The query is rebound to the current key on every call and then reopened. With `ultima`, all rows
// are fetched first so that total() counts every one. The last row in start order is then
// selected.
void TFrmCadEscala::abrirPeriodos(bool ultima)
{
    m_periodos->definirConsulta(kSqlPeriodosGrade, {m_chave});
    m_periodos->abrir();
    if (ultima) {
        m_periodos->buscarTodas();
        if (m_periodos->total() > 0)
            dbgEscala->selectRow(m_periodos->total() - 1);
    }
}

void TFrmCadEscala::calcularTermino()
{
    // The end is worked out by Escala::periodo from the start date, start time and load, the same
    // call the employee double-click uses.
    const Escala::Periodo p = Escala::periodo(dtpInicio->date(), hrInicio->time(), hrCarga->time());
    dtpTermino->setDate(p.dataTermino);
    hrTermino->setTime(p.horaTermino);
}

void TFrmCadEscala::dbgFuncionariosDblClick(int linha)
{
    // This does nothing in view mode or for a row outside the employee model.
    if (m_modo == ModoEdicao::Ver || linha < 0 || linha >= m_funcionarios->total())
        return;
    const qint64 funcionario = m_funcionarios->inteiro(linha, QStringLiteral("ID_FUNCIONARIO"));
    const Escala::Periodo p = Escala::periodo(dtpInicio->date(), hrInicio->time(), hrCarga->time());
    // The period is written at once, not at confirm. A result of 0 means it was refused: the
    // message is shown and the employee list is reloaded.
    if (Escala::incluirPeriodo(DM->Conexao, m_chave, funcionario, p) == 0) {
        Mensagem::info(Escala::kMsgFuncionarioInvalido);
        m_funcionarios->abrir();
        return;
    }
    // The grid is reopened with the newest period selected.
    abrirPeriodos(true);
    // the chain moves on: the next period starts where this one ended
    const QSignalBlocker b1(dtpInicio), b2(hrInicio);
    // With the start fields' signals blocked, setting the date and then the time does not run
    // calcularTermino twice on a half-updated start. A single explicit call follows instead.
    dtpInicio->setDate(p.dataTermino);
    hrInicio->setTime(p.horaTermino);
    calcularTermino();
}

// This removes the period whose ID_ESCALA_DET is on the clicked row. It reopens the grid without
// selecting anything, and the start fields keep their values.
void TFrmCadEscala::dbgEscalaDblClick(int linha)
{
    if (m_modo == ModoEdicao::Ver || linha < 0 || linha >= m_periodos->total())
        return;
    Escala::removerPeriodo(DM->Conexao, m_periodos->inteiro(linha, QStringLiteral("ID_ESCALA_DET")));
    abrirPeriodos(false);
}

void TFrmCadEscala::btnConfirmarClick()
{
    if (m_modo == ModoEdicao::Ver)
        return;
    // Only the description is saved here. The periods were already written one by one.
    const Escala::Resultado r = Escala::salvar(DM->Conexao, m_modo, m_chave, edtDescricao->text());
    // On refusal the dialog stays open. Focus returns to the description only when the result asks
    // for it.
    if (!r.salvo) {
        Mensagem::info(r.mensagem);
        if (r.focoDescricao)
            edtDescricao->setFocus();
        return;
    }
    // Confirma must be set before accept(), because accept() reaches done, which abandons the
    // reservation when it is false.
    Confirma = true;
    if (m_modo == ModoEdicao::Incluir) {
        // For a new schedule, the reservation is kept and the list is told the saved key.
        m_reserva.confirmar();
        FluxoLista::gravado(m_chave);
    }
    Mensagem::info(r.mensagem);
    accept();
}

void TFrmCadEscala::btnCancelarClick() { reject(); }

// Accept, reject and closing the window all end up here.
void TFrmCadEscala::done(int r)
{
    // Left unsaved: a new schedule's periods go with it.
    if (!Confirma && m_modo == ModoEdicao::Incluir)
        m_reserva.abandonar();
    // The list's pending operation is cleared whenever the dialog closes, saved or not.
    if (m_lista)
        m_lista->OP.clear();
    QDialog::done(r);
}
