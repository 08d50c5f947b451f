/*
 * Edits one employee in four tabs: personal, bank, restaurant-attendant and badge data with the
 * photo; the time-clock parameters; a third tab; and a financial history that is shown only with
 * the MOVIMENTOS right. The op "I", "A" or "V" decides the opening. Insert shows the next
 * generator value; the others fill every widget from the row map in preencher. Field rules run
 * when a field is left, through an event filter on six widgets. Confirm collects the widgets into
 * Funcionarios::Dados, lets Funcionarios::salvar check and write them, then writes the framed
 * photo. m_visita follows a captured photo and is confirmed on save or cancelled in done.
 */
#include "staff/UnitCadFuncionarios.h"

#include "base/CampoTelefone.h"
#include "base/CamposEdicao.h"
#include "base/CabecalhoTela.h"
#include "base/Caminhos.h"
#include "base/Erros.h"
#include "base/FluxoLista.h"
#include "base/Grade.h"
#include "base/Mensagem.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Rotinas.h"
#include "base/Sessao.h"
#include "base/TelaEdicao.h"
#include "core/UnitCaptura.h"
#include "staff/CodigoBarras.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

// Starts null; this file never assigns it.
TFrmCadFuncionarios *FrmCadFuncionarios = nullptr;

namespace {

// Input masks (a digit the user may leave blank is "0" here).
const QString kMascaraCpf = QStringLiteral("000.000.000-00; ");
// In a Qt mask a '9' digit is required, so a masked CEP needs all eight digits. The space after
// ';' is the blank shown for each digit not yet typed.
const QString kMascaraCep = QStringLiteral("99999-999; ");
// This is what the masked CEP displays when nothing has been typed: blanks around the literal
// dash. It is used to treat such a field as empty.
const QString kCepVazio = QStringLiteral("     -   ");
// A fixed sample rendered as the badge's barcode. It is the same for every employee and comes from
// no field.
const QString kAmostraCracha = QStringLiteral("000000000000");

// Reads a column as text and drops trailing spaces only. Leading spaces are kept, and a missing
// column gives an empty string.
QString campo(const QVariantMap &l, const char *nome)
{
    QString t = l.value(QString::fromLatin1(nome)).toString();
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

// A missing, null or unreadable time becomes 00:00, so the time editors always receive a valid
// value.
QTime hora(const QVariantMap &l, const char *nome)
{
    const QVariant v = l.value(QString::fromLatin1(nome));
    const QTime t = v.toTime();
    return t.isValid() ? t : QTime(0, 0);
}

// Every clock editor starts at 00:00 and disabled. The checkbox rules further down enable them.
QTimeEdit *seletorHora(QWidget *pai, const char *nome)
{
    auto *t = new QTimeEdit(QTime(0, 0), pai);
    t->setObjectName(QString::fromLatin1(nome));
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    t->setEnabled(false);
    return t;
}

// Focus that moves because the window was activated or a popup opened returns true. The filter
// then counts it neither as entering nor as leaving a field, so switching windows runs no field
// rule. Events that are not about focus return false.
bool focoDeJanela(QEvent *e)
{
    if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
    return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
}

} // namespace

// `op` is "I", "A" or "V". `linha` holds the list row's columns and is empty when inserting.
TFrmCadFuncionarios::TFrmCadFuncionarios(const QString &op, const QVariantMap &linha, QWidget *parent)
    : QDialog(parent)
    , m_op(op)
    , m_linha(linha)
{
    setWindowTitle(QStringLiteral("Funcionários"));
    setWindowState(windowState() | Qt::WindowMaximized);
    auto *layout = new QVBoxLayout(this);
    const TopoEdicao topo = adicionarTopoEdicao(this, layout, QStringLiteral("CÓDIGO DO FUNCIONÁRIO:"),
                                                QStringLiteral("lblCodigo"));
    imgCabecalho = topo.cabecalho;
    lblTitulo = topo.titulo;
    lblCodigo = topo.codigo;

    pgcDados = new QTabWidget(this);
    tabDados = new QWidget(pgcDados);
    tabPonto = new QWidget(pgcDados);
    tabHistoricoPonto = new QWidget(pgcDados);
    tabFinanceiro = new QWidget(pgcDados);
    pgcDados->addTab(tabDados, QStringLiteral("Dados Necessários"));
    pgcDados->addTab(tabPonto, QStringLiteral("Dados de Marcação de Ponto"));
    pgcDados->addTab(tabHistoricoPonto, QStringLiteral("Histórico de Marcação de Ponto"));
    pgcDados->addTab(tabFinanceiro, QStringLiteral("Histórico Financeiro"));
    layout->addWidget(pgcDados, 1);

    // ------------------------------------------------------------ "Dados Necessários"
    auto edit = [](QWidget *pai, const char *nome, int maximo, bool maiusculas = true) {
        auto *e = new QLineEdit(pai);
        e->setObjectName(QString::fromLatin1(nome));
        // Upper-case fields go through emMaiusculas with the length. The CEP, salary and INSS
        // fields get only a maximum length.
        if (maiusculas)
            emMaiusculas(e, maximo);
        else
            e->setMaxLength(maximo);
        return e;
    };
    // Label texts are UTF-8 literals because many carry accents.
    auto rotulo = [](QWidget *pai, const char *t) { return new QLabel(QString::fromUtf8(t), pai); };

    auto *lDados = new QHBoxLayout(tabDados);
    auto *colEsq = new QVBoxLayout;
    auto *gPessoais = new QGroupBox(QStringLiteral("Dados Pessoais"), tabDados);
    auto *g = new QGridLayout(gPessoais);
    edtNome = edit(gPessoais, "edtNome", 90);
    edtCPF = new QLineEdit(gPessoais);
    edtCPF->setObjectName(QStringLiteral("edtCPF"));
    edtCPF->setInputMask(kMascaraCpf);
    edtRG = edit(gPessoais, "edtRG", 20);
    edtCTPS = edit(gPessoais, "edtCTPS", 10);
    edtSerie = edit(gPessoais, "edtSerie", 10);
    edtEndereco = edit(gPessoais, "edtEndereco", 100);
    edtBairro = edit(gPessoais, "edtBairro", 20);
    edtCidade = edit(gPessoais, "edtCidade", 30);
    edtEstado = edit(gPessoais, "edtEstado", 2);
    edtCEP = edit(gPessoais, "edtCEP", 9, false);
    edtFone = edit(gPessoais, "edtFone", 20);
    edtFone2 = edit(gPessoais, "edtFone2", 20);
    edtSenhaPonto = new QLineEdit(gPessoais);
    edtSenhaPonto->setObjectName(QStringLiteral("edtSenhaPonto"));
    edtSenhaPonto->setMaxLength(10);
    edtSenhaPonto->setEchoMode(QLineEdit::Password);
    // textEdited fires only for the user's typing, so the setText below does not trigger this
    // handler again. The cursor is restored because setText moves it to the end.
    connect(edtSenhaPonto, &QLineEdit::textEdited, edtSenhaPonto, [this](const QString &t) {
        const QString m = t.toLower();
        if (m != t) {
            const int pos = edtSenhaPonto->cursorPosition();
            edtSenhaPonto->setText(m);
            edtSenhaPonto->setCursorPosition(pos);
        }
    });
    edtObs = edit(gPessoais, "edtObs", 250);
    edtSangue = edit(gPessoais, "edtSangue", 3);
    // 1900-01-01 is both the lowest date and the default, and preencher uses it for a missing
    // birth date as well.
    dtNascimento = new QDateEdit(QDate(1900, 1, 1), gPessoais);
    dtNascimento->setObjectName(QStringLiteral("dtNascimento"));
    dtNascimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtNascimento->setMinimumDate(QDate(1900, 1, 1));
    dtNascimento->setCalendarPopup(true);
    int r = 0;
    g->addWidget(rotulo(gPessoais, "Funcionário:"), r, 0);
    g->addWidget(edtNome, r, 1, 1, 5);
    ++r;
    g->addWidget(rotulo(gPessoais, "CPF:"), r, 0);
    g->addWidget(edtCPF, r, 1);
    g->addWidget(rotulo(gPessoais, "RG:"), r, 2);
    g->addWidget(edtRG, r, 3);
    g->addWidget(rotulo(gPessoais, "Tipo Sang.:"), r, 4);
    g->addWidget(edtSangue, r, 5);
    ++r;
    g->addWidget(rotulo(gPessoais, "CTPS:"), r, 0);
    g->addWidget(edtCTPS, r, 1);
    g->addWidget(rotulo(gPessoais, "Série:"), r, 2);
    g->addWidget(edtSerie, r, 3);
    g->addWidget(rotulo(gPessoais, "Data de Nascimento:"), r, 4);
    g->addWidget(dtNascimento, r, 5);
    ++r;
    g->addWidget(rotulo(gPessoais, "Endereço:"), r, 0);
    g->addWidget(edtEndereco, r, 1, 1, 3);
    g->addWidget(rotulo(gPessoais, "Bairro:"), r, 4);
    g->addWidget(edtBairro, r, 5);
    ++r;
    g->addWidget(rotulo(gPessoais, "Cidade:"), r, 0);
    g->addWidget(edtCidade, r, 1);
    g->addWidget(rotulo(gPessoais, "Estado:"), r, 2);
    g->addWidget(edtEstado, r, 3);
    g->addWidget(rotulo(gPessoais, "CEP:"), r, 4);
    g->addWidget(edtCEP, r, 5);
    ++r;
    g->addWidget(rotulo(gPessoais, "Telefone (1):"), r, 0);
    g->addWidget(edtFone, r, 1);
    g->addWidget(rotulo(gPessoais, "Telefone (2):"), r, 2);
    g->addWidget(edtFone2, r, 3);
    ++r;
    g->addWidget(rotulo(gPessoais, "Senha para Marcação de Ponto Manual:"), r, 0, 1, 2);
    g->addWidget(edtSenhaPonto, r, 2, 1, 2);
    ++r;
    g->addWidget(rotulo(gPessoais, "Observações:"), r, 0);
    g->addWidget(edtObs, r, 1, 1, 5);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 1);
    colEsq->addWidget(gPessoais);

    auto *gBanco = new QGroupBox(QStringLiteral("Dados Bancários e Financeiros"), tabDados);
    auto *gb = new QGridLayout(gBanco);
    edtAgencia = edit(gBanco, "edtAgencia", 10);
    edtConta = edit(gBanco, "edtConta", 10);
    edtSalario = edit(gBanco, "edtSalario", 18, false);
    edtINSS = edit(gBanco, "edtINSS", 18, false);
    // Both money fields start at "0,00", right aligned. The event filter reformats them whenever
    // they are left.
    for (QLineEdit *e : {edtSalario, edtINSS}) {
        e->setText(QStringLiteral("0,00"));
        e->setAlignment(Qt::AlignRight);
    }
    gb->addWidget(rotulo(gBanco, "Agência:"), 0, 0);
    gb->addWidget(edtAgencia, 0, 1);
    gb->addWidget(rotulo(gBanco, "Número da Conta:"), 0, 2);
    gb->addWidget(edtConta, 0, 3);
    gb->addWidget(rotulo(gBanco, "Salário-Base: R$"), 1, 0);
    gb->addWidget(edtSalario, 1, 1);
    gb->addWidget(rotulo(gBanco, "Desconto INSS (%):"), 1, 2);
    gb->addWidget(edtINSS, 1, 3);
    colEsq->addWidget(gBanco);
    auto *gAtendente = new QGroupBox(QStringLiteral("Atendimento no Restaurante"), tabDados);
    auto *ga = new QGridLayout(gAtendente);
    edtCodigoAtendente = new QLineEdit(gAtendente);
    edtCodigoAtendente->setObjectName(QStringLiteral("edtCodigoAtendente"));
    edtCodigoAtendente->setMaxLength(4);
    // Only up to four digits can be typed. The event filter pads the code when the field is left.
    edtCodigoAtendente->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), edtCodigoAtendente));
    edtCodigoAtendente->setToolTip(QStringLiteral("Código digitado no quadro de Mesas / Cartões (de 1 a 9999)"));
    edtSenhaPrevenda = edit(gAtendente, "edtSenhaPrevenda", 10);
    edtSenhaPrevenda->setEchoMode(QLineEdit::Password);
    ga->addWidget(rotulo(gAtendente, "Código do Atendente:"), 0, 0);
    ga->addWidget(edtCodigoAtendente, 0, 1);
    ga->addWidget(rotulo(gAtendente, "Senha de Pré-Venda:"), 0, 2);
    ga->addWidget(edtSenhaPrevenda, 0, 3);
    colEsq->addWidget(gAtendente);
    colEsq->addStretch();
    lDados->addLayout(colEsq, 3);

    auto *gVisuais = new QGroupBox(QStringLiteral("Identificações Visuais"), tabDados);
    auto *gv = new QVBoxLayout(gVisuais);
    auto *gFoto = new QGroupBox(QStringLiteral("Foto"), gVisuais);
    auto *lf = new QVBoxLayout(gFoto);
    // The frame has a fixed size, and mostrarFoto scales every picture into it.
    imgFoto = new QLabel(gFoto);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setFixedSize(148, 186);
    imgFoto->setFrameShape(QFrame::Box);
    imgFoto->setAlignment(Qt::AlignCenter);
    lf->addWidget(imgFoto, 0, Qt::AlignHCenter);
    auto *lbf = new QHBoxLayout;
    btnCapturarFoto = new QPushButton(QStringLiteral("Capturar Foto"), gFoto);
    btnExcluirFoto = new QPushButton(QStringLiteral("Excluir Foto"), gFoto);
    // Capture is enabled by verificarCpf. Delete is enabled once a stored or captured photo is
    // shown.
    btnCapturarFoto->setEnabled(false);
    btnExcluirFoto->setEnabled(false);
    lbf->addWidget(btnCapturarFoto);
    lbf->addWidget(btnExcluirFoto);
    lf->addLayout(lbf);
    gv->addWidget(gFoto);
    gv->addWidget(rotulo(gVisuais, "Código de Barras Impresso no Crachá"));
    imgCodigoBarras = new QLabel(gVisuais);
    imgCodigoBarras->setObjectName(QStringLiteral("imgCodigoBarras"));
    // The barcode is drawn from the fixed sample at 440x80.
    imgCodigoBarras->setPixmap(QPixmap::fromImage(CodigoBarras::imagem(kAmostraCracha, QSize(440, 80))));
    gv->addWidget(imgCodigoBarras);
    auto *gc = new QGridLayout;
    edtNomeCracha = edit(gVisuais, "edtNomeCracha", 16);
    edtFuncao = edit(gVisuais, "edtFuncao", 16);
    chkCamareira = new QCheckBox(QStringLiteral("Camareira?"), gVisuais);
    gc->addWidget(rotulo(gVisuais, "Nome no Crachá:"), 0, 0);
    gc->addWidget(edtNomeCracha, 0, 1);
    gc->addWidget(rotulo(gVisuais, "Função:"), 1, 0);
    gc->addWidget(edtFuncao, 1, 1);
    gc->addWidget(chkCamareira, 2, 1);
    gv->addLayout(gc);
    gv->addStretch();
    lDados->addWidget(gVisuais, 1);

    // ------------------------------------------------------------ "Dados de Marcação de Ponto"
    auto *lPonto = new QVBoxLayout(tabPonto);
    auto *gParam = new QGroupBox(QStringLiteral("Parâmetros"), tabPonto);
    auto *gp = new QGridLayout(gParam);
    // The bold name repeats edtNome. It is updated in preencher and whenever the name field is
    // left.
    lblNomePonto = new QLabel(gParam);
    lblNomePonto->setObjectName(QStringLiteral("lblNomePonto"));
    QFont fn = lblNomePonto->font();
    fn.setBold(true);
    lblNomePonto->setFont(fn);
    chkSolicitaPonto = new QCheckBox(QStringLiteral("Solicitar Marcação de Ponto"), gParam);
    dtTurno1Ent = seletorHora(gParam, "dtTurno1Ent");
    dtTurno1Sai = seletorHora(gParam, "dtTurno1Sai");
    dtTurno2Ent = seletorHora(gParam, "dtTurno2Ent");
    dtTurno2Sai = seletorHora(gParam, "dtTurno2Sai");
    dtTurno3Ent = seletorHora(gParam, "dtTurno3Ent");
    dtTurno3Sai = seletorHora(gParam, "dtTurno3Sai");
    dtCargaDia = seletorHora(gParam, "dtCargaDia");
    chkPontoSabado = new QCheckBox(QStringLiteral("Solicitar Marcação de Ponto aos Sábados"), gParam);
    dtCargaSabado = seletorHora(gParam, "dtCargaSabado");
    chkPontoDomingo = new QCheckBox(QStringLiteral("Solicitar Marcação de Ponto aos Domingos"), gParam);
    dtCargaDomingo = seletorHora(gParam, "dtCargaDomingo");
    // The weekend boxes stay disabled until chkSolicitaPontoClick turns clocking on.
    chkPontoSabado->setEnabled(false);
    chkPontoDomingo->setEnabled(false);
    // The rows run: name 0, the clocking box 1, "Horários:" 2, turns 1 to 3 in rows 3 to 5, the
    // daily load 6, Saturday 7 and Sunday 8.
    r = 0;
    gp->addWidget(lblNomePonto, r++, 0, 1, 5);
    gp->addWidget(chkSolicitaPonto, r++, 0, 1, 5);
    gp->addWidget(rotulo(gParam, "Horários:"), r++, 0);
    const QList<QPair<const char *, QPair<QTimeEdit *, QTimeEdit *>>> turnos = {
        {"Turno 1", {dtTurno1Ent, dtTurno1Sai}}, {"Turno 2", {dtTurno2Ent, dtTurno2Sai}},
        {"Turno 3", {dtTurno3Ent, dtTurno3Sai}}};
    for (const auto &t : turnos) {
        gp->addWidget(rotulo(gParam, t.first), r, 0);
        gp->addWidget(rotulo(gParam, "Entrada ->"), r, 1);
        gp->addWidget(t.second.first, r, 2);
        gp->addWidget(rotulo(gParam, "Saída ->"), r, 3);
        gp->addWidget(t.second.second, r, 4);
        ++r;
    }
    gp->addWidget(rotulo(gParam, "Carga Horária Diária ->"), r, 0, 1, 2);
    gp->addWidget(dtCargaDia, r++, 2);
    gp->addWidget(chkPontoSabado, r, 0, 1, 2);
    gp->addWidget(rotulo(gParam, "Carga Horária aos Sábados ->"), r, 3);
    gp->addWidget(dtCargaSabado, r++, 4);
    gp->addWidget(chkPontoDomingo, r, 0, 1, 2);
    gp->addWidget(rotulo(gParam, "Carga Horária aos Domingos ->"), r, 3);
    gp->addWidget(dtCargaDomingo, r++, 4);
    gp->setColumnStretch(5, 1);
    lPonto->addWidget(gParam);
    lPonto->addStretch();

    // ------------------------------------------------------------ "Histórico Financeiro"
    auto *lFin = new QVBoxLayout(tabFinanceiro);
    dbgPagFuncionarios = new QTableView(tabFinanceiro);
    dbgPagFuncionarios->setObjectName(QStringLiteral("dbgPagFuncionarios"));
    // Only the columns are set here. abrirFinanceiro binds the query, and only for a user with the
    // MOVIMENTOS right.
    qPagFuncionarios = new ModeloConsulta(this);
    qPagFuncionarios->definirColunas({
        {QStringLiteral("COD_GERAL_F_P"), QStringLiteral("Cód. Pag."), FormatoColuna::Texto, 70},
        {QStringLiteral("ID_FUNCIONARIO_PAGAMENTO"), QStringLiteral("Cód. Funcionário"), FormatoColuna::Texto, 100},
        {QStringLiteral("NOME"), QStringLiteral("Funcionário"), FormatoColuna::Texto, 220},
        {QStringLiteral("DATA_VENC"), QStringLiteral("Vencimento"), FormatoColuna::Data, 90},
        {QStringLiteral("DATA_PAG"), QStringLiteral("Pagamento"), FormatoColuna::Data, 90},
        {QStringLiteral("TIPO"), QStringLiteral("Tipo (+/-)"), FormatoColuna::Texto, 70},
        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), FormatoColuna::Texto, 300},
        {QStringLiteral("VALOR"), QStringLiteral("Valor"), FormatoColuna::Dinheiro, 100},
    });
    dbgPagFuncionarios->setModel(qPagFuncionarios);
    prepararGrade(dbgPagFuncionarios);
    ModeloConsulta *modeloFin = qPagFuncionarios;
    // Each row is coloured by Funcionarios::corStatus from its AUXSTATUS column. The lambda
    // captures the model pointer, and the model is a child of the dialog, so it outlives the view.
    dbgPagFuncionarios->setItemDelegate(new DelegateCorLinha(
        [modeloFin](int l) { return Funcionarios::corStatus(modeloFin->texto(l, QStringLiteral("AUXSTATUS"))); },
        dbgPagFuncionarios));
    lFin->addWidget(dbgPagFuncionarios, 1);
    // Both totals start from a default Dinheiro until abrirFinanceiro writes the employee's
    // figures.
    lblTotalAPagar = new QLabel(Funcionarios::textoAPagar(Dinheiro()), tabFinanceiro);
    lblTotalAPagar->setObjectName(QStringLiteral("lblTotalAPagar"));
    lblTotalPago = new QLabel(Funcionarios::textoPago(Dinheiro()), tabFinanceiro);
    lblTotalPago->setObjectName(QStringLiteral("lblTotalPago"));
    lFin->addWidget(lblTotalAPagar);
    lFin->addWidget(lblTotalPago);
    auto *legendas = new QHBoxLayout;
    // The lambda captures by reference, which holds because it is called only inside this
    // constructor.
    auto legenda = [&](quint32 cor, const char *texto, const char *dica) {
        QLabel *l = legendaCor(QString::fromUtf8(texto), cor, tabFinanceiro);
        l->setToolTip(QString::fromUtf8(dica));
        legendas->addWidget(l);
    };
    legenda(Funcionarios::kCorOk, "Pagamento OK", "          Pagamento ou Desconto Já Contabilizado");
    legenda(Funcionarios::kCorAtrasado, "Pagamento Atrasado", "          Pagamento ou Desconto Atrasado");
    legenda(Funcionarios::kCorAVencer, "Pagamento Programado a Vencer",
            "          Pagamento ou Desconto Apenas Programado");
    legendas->addStretch();
    lFin->addLayout(legendas);

    const BotoesEdicao botoes = adicionarBotoesEdicao(this, layout);
    btnConfirmar = botoes.confirmar;
    btnCancelar = botoes.cancelar;

    // This sets an explicit tab order across the groups of the first tab, ending at the two
    // buttons.
    ordemDeTab({edtNome,   edtCPF,        edtRG,        edtSangue,    edtCTPS,       edtSerie,
                dtNascimento, edtEndereco, edtBairro,   edtCidade,    edtEstado,     edtCEP,
                edtFone,   edtFone2,      edtSenhaPonto, edtObs,      edtAgencia,    edtConta,
                edtSalario, edtINSS,      edtCodigoAtendente, edtSenhaPrevenda, btnCapturarFoto, btnExcluirFoto,
                edtNomeCracha, edtFuncao, chkCamareira, btnConfirmar, btnCancelar});

    // These six are exactly the widgets eventFilter acts on.
    for (QWidget *w : std::initializer_list<QWidget *>{edtNome, edtCPF, edtCEP, edtSalario, edtINSS,
                                                              edtCodigoAtendente})
        w->installEventFilter(this);
    // Both phones are read back through CampoTelefone::texto in dados().
    for (QLineEdit *e : {edtFone, edtFone2})
        CampoTelefone::instalar(e);
    connect(edtCEP, &QLineEdit::textEdited, this, [this](const QString &t) {
        // This acts only while the CEP is unmasked and the user's first character has just gone
        // in, as when the field was focused by a window switch that the filter ignores. Any other
        // edit is left alone.
        if (!edtCEP->inputMask().isEmpty() || t.trimmed().size() != 1)
            return;
        const QString primeiro = t.trimmed();
        // The mask is applied and the field cleared, then the character is put back at the start
        // only if it is a digit. Typing "3" leaves "3" followed by the blank mask; typing "a"
        // leaves the mask empty.
        edtCEP->setInputMask(kMascaraCep);
        edtCEP->clear();
        if (primeiro.at(0).isDigit()) {
            edtCEP->setCursorPosition(0);
            edtCEP->insert(primeiro);
        }
    });

    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmCadFuncionarios::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmCadFuncionarios::btnCancelarClick);
    connect(btnCapturarFoto, &QPushButton::clicked, this, &TFrmCadFuncionarios::btnCapturarFotoClick);
    connect(btnExcluirFoto, &QPushButton::clicked, this, &TFrmCadFuncionarios::btnExcluirFotoClick);
    connect(chkSolicitaPonto, &QCheckBox::clicked, this, &TFrmCadFuncionarios::chkSolicitaPontoClick);
    connect(chkPontoSabado, &QCheckBox::clicked, this, &TFrmCadFuncionarios::chkPontoSabadoClick);
    connect(chkPontoDomingo, &QCheckBox::clicked, this, &TFrmCadFuncionarios::chkPontoDomingoClick);

    // F10 calls the handler directly. btnConfirmarClick itself returns for "V", so F10 does
    // nothing in view mode.
    menuAtalhos = instalarComportamentoEdicao(this, {[this] { btnConfirmarClick(); }, [this] { btnCancelarClick(); },
                                                     QStringLiteral("|| Confirmar - (F10) ||"),
                                                     QStringLiteral("|| Cancelar - (F12) ||")});

    // Opening: the code, the financial tab for MOVIMENTOS, the row's values.
    pgcDados->setTabVisible(pgcDados->indexOf(tabFinanceiro), Sessao::atual().direitos.MOVIMENTOS);
    if (m_op == QLatin1String("I")) {
        // This code is only displayed. After saving, the list receives the key that salvar
        // returns.
        const qint64 proximo = DM->Conexao.gerador(QStringLiteral("GEN_ID_FUNCIONARIO"), 0) + 1;
        lblCodigo->setText(QString::number(proximo));
        lblTitulo->setText(QStringLiteral("Novo Funcionário"));
        // A new employee's document counts as unchecked until verificarCpf accepts a CPF.
        Doc = false;
        mostrarPadrao();
    } else {
        // For "A" and "V" every widget is filled from the row.
        preencher();
    }
}

void TFrmCadFuncionarios::preencher()
{
    const QVariantMap &l = m_linha;
    const qint64 chave = l.value(QStringLiteral("ID_FUNCIONARIO")).toLongLong();
    lblCodigo->setText(QString::number(chave));
    abrirFinanceiro(chave);
    // A stored CPF counts as checked. The first show runs verificarCpf, which may clear this
    // again.
    Doc = true;
    lblTitulo->setText(m_op == QLatin1String("A") ? QStringLiteral("Alterar Funcionário")
                                                  : QStringLiteral("Ver Funcionário"));
    edtNome->setText(campo(l, "NOME"));
    lblNomePonto->setText(edtNome->text());
    edtCPF->setText(campo(l, "CPF"));
    edtRG->setText(campo(l, "RG"));
    edtCTPS->setText(campo(l, "CTPS"));
    edtSerie->setText(campo(l, "SERIE"));
    edtEndereco->setText(campo(l, "ENDERECO"));
    edtBairro->setText(campo(l, "BAIRRO"));
    edtCidade->setText(campo(l, "CIDADE"));
    edtEstado->setText(campo(l, "ESTADO"));
    // The stored CEP goes in without a mask and stays free text of up to nine characters.
    edtCEP->setText(campo(l, "CEP"));
    edtFone->setText(campo(l, "FONE"));
    edtFone2->setText(campo(l, "FONE_2"));
    edtSenhaPonto->setText(campo(l, "SENHA_PONTO"));
    edtObs->setText(campo(l, "OBSERVACAO"));
    edtSangue->setText(campo(l, "SANGUE"));
    const QDate nasc = l.value(QStringLiteral("NASCIMENTO")).toDate();
    dtNascimento->setDate(nasc.isValid() ? nasc : QDate(1900, 1, 1));
    edtAgencia->setText(campo(l, "AGENCIA"));
    edtConta->setText(campo(l, "CONTA"));
    // Both money columns are shown in the same format the event filter gives them.
    edtINSS->setText(Dinheiro::deVariant(l.value(QStringLiteral("INSS"))).formatado());
    edtSalario->setText(Dinheiro::deVariant(l.value(QStringLiteral("SALARIO_BASE"))).formatado());
    edtNomeCracha->setText(campo(l, "NOME_CRACHA"));
    edtFuncao->setText(campo(l, "FUNCAO"));
    edtCodigoAtendente->setText(campo(l, "COD_FUNCIONARIO"));
    edtSenhaPrevenda->setText(campo(l, "SENHA_PREVENDA"));
    // Only "S" or "N" set the box and then run its click rule. Any other value leaves the box
    // unchecked and its editors disabled.
    auto marcar = [](QCheckBox *c, const QString &v, auto regra) {
        if (v == QLatin1String("S") || v == QLatin1String("N")) {
            c->setChecked(v == QLatin1String("S"));
            regra();
        }
    };
    // Clocking must be decided first, because its rule enables the weekend boxes and, when it is
    // off, zeroes every load.
    marcar(chkSolicitaPonto, campo(l, "SOLICITA_PONTO"), [this] { chkSolicitaPontoClick(); });
    marcar(chkPontoSabado, campo(l, "SOLICITA_PONTO_SAB"), [this] { chkPontoSabadoClick(); });
    marcar(chkPontoDomingo, campo(l, "SOLICITA_PONTO_DOM"), [this] { chkPontoDomingoClick(); });
    chkCamareira->setChecked(campo(l, "CAMAREIRA") == QLatin1String("S"));
    // The times are set after the rules, so a rule that zeroes the editors cannot wipe the stored
    // values.
    dtTurno1Ent->setTime(hora(l, "TURNO_1_ENT"));
    dtTurno1Sai->setTime(hora(l, "TURNO_1_SAI"));
    dtTurno2Ent->setTime(hora(l, "TURNO_2_ENT"));
    dtTurno2Sai->setTime(hora(l, "TURNO_2_SAI"));
    dtTurno3Ent->setTime(hora(l, "TURNO_3_ENT"));
    dtTurno3Sai->setTime(hora(l, "TURNO_3_SAI"));
    dtCargaDia->setTime(hora(l, "CARGA_HORARIA_DIA"));
    dtCargaSabado->setTime(hora(l, "CARGA_HORARIA_SAB"));
    dtCargaDomingo->setTime(hora(l, "CARGA_HORARIA_DOM"));
    // An empty FOTO column shows the placeholder. If the stored file cannot be read, mostrarFoto
    // ignores the null image while delete is still enabled.
    const QString foto = campo(l, "FOTO");
    if (!foto.isEmpty()) {
        mostrarFoto(Funcionarios::lerFoto(foto));
        btnExcluirFoto->setEnabled(true);
    } else {
        mostrarPadrao();
    }
    // In view mode the first two tabs and confirm are disabled, and the financial tab stays
    // browsable.
    if (m_op == QLatin1String("V")) {
        tabDados->setEnabled(false);
        tabPonto->setEnabled(false);
        btnConfirmar->setEnabled(false);
    }
}

void TFrmCadFuncionarios::abrirFinanceiro(qint64 chave)
{
    // Without MOVIMENTOS the tab is hidden, and no financial query is run.
    if (!Sessao::atual().direitos.MOVIMENTOS)
        return;
    // The grid query is bound to the key and today's date, and the totals come from a separate
    // read.
    qPagFuncionarios->definirConsulta(Funcionarios::kSqlFinanceiro,
                                      Funcionarios::valoresFinanceiro(chave, Relogio::hoje()));
    qPagFuncionarios->abrir();
    const Funcionarios::Totais t = Funcionarios::totais(DM->Conexao, chave);
    lblTotalAPagar->setText(Funcionarios::textoAPagar(t.aPagar));
    lblTotalPago->setText(Funcionarios::textoPago(t.pago));
}

void TFrmCadFuncionarios::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The set-up runs only on the first show.
    if (m_mostrada)
        return;
    m_mostrada = true;
    imgCabecalho->setPixmap(imagemPadrao());
    if (m_op != QLatin1String("I")) {
        // the CPF's rule runs once, as on leaving its field
        verificarCpf();
    }
    // Focus goes to the name on every mode, view included.
    edtNome->setFocus();
}

void TFrmCadFuncionarios::mostrarFoto(const QImage &foto)
{
    // A null image is ignored, so the frame and m_foto keep the previous picture.
    if (foto.isNull())
        return;
    // The full-size image is kept because confirm writes it to disk. Only the frame gets the
    // scaled copy, which keeps its aspect ratio.
    m_foto = foto;
    imgFoto->setPixmap(
        QPixmap::fromImage(m_foto).scaled(imgFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The placeholder becomes m_foto too, so confirming after this writes the placeholder as the photo
// file.
void TFrmCadFuncionarios::mostrarPadrao() { mostrarFoto(Funcionarios::fotoPadrao()); }

// With a mask, the displayed text is taken, separators and blanks included. Without one, it is the
// plain text.
QString TFrmCadFuncionarios::textoMascarado(const QLineEdit *e) const
{
    return e->inputMask().isEmpty() ? e->text() : e->displayText();
}

void TFrmCadFuncionarios::verificarCpf()
{
    // The parameter decides the rule: "S" validates the CPF, "N" only needs some digits, and any
    // other value changes nothing.
    const QString verif = tParametros().texto(QStringLiteral("VERIF_CPF_CNPJ"));
    const QString digitos = TiraPontoTracoBarra(textoMascarado(edtCPF)).trimmed();
    // A failed check also swaps the frame to the placeholder, so a captured or stored picture
    // would be replaced by it on confirm.
    if (verif == QLatin1String("S")) {
        if (Valida_CPF(digitos)) {
            Doc = true;
            btnCapturarFoto->setEnabled(true);
        } else {
            Mensagem::info(Funcionarios::kMsgCpfInvalido);
            Doc = false;
            btnCapturarFoto->setEnabled(false);
            mostrarPadrao();
        }
    } else if (verif == QLatin1String("N")) {
        btnCapturarFoto->setEnabled(!digitos.isEmpty());
        if (digitos.isEmpty())
            mostrarPadrao();
    }
}

bool TFrmCadFuncionarios::eventFilter(QObject *o, QEvent *e)
{
    // A focus change from a window switch or popup counts as neither entering nor leaving, so no
    // rule runs then.
    const bool deJanela = focoDeJanela(e);
    const bool entra = e->type() == QEvent::FocusIn && !deJanela;
    const bool sai = e->type() == QEvent::FocusOut && !deJanela;
    // The CPF rule runs on leaving the field, except in view mode.
    if (o == edtCPF && sai && m_op != QLatin1String("V"))
        verificarCpf();
    else if (o == edtNome && sai)
        lblNomePonto->setText(edtNome->text());
    else if (o == edtCEP) {
        // Entering an empty, unmasked CEP applies the mask.
        if (entra && edtCEP->text().isEmpty() && edtCEP->inputMask().isEmpty())
            edtCEP->setInputMask(kMascaraCep);
        else if (sai && edtCEP->displayText() == kCepVazio) {
            edtCEP->setInputMask(QString());
            edtCEP->clear();
            edtCEP->setMaxLength(9);
        }
    } else if (o == edtSalario || o == edtINSS) {
        // On entry the text is handed to CamposEdicao::aoEntrarDinheiro for editing.
        auto *ed = static_cast<QLineEdit *>(o);
        if (entra)
            ed->setText(CamposEdicao::aoEntrarDinheiro(ed->text()));
        else if (sai) {
            // On leaving, an empty field becomes "0,00" and text that parses as money is
            // reformatted.
            const QString t = ed->text().trimmed();
            if (t.isEmpty())
                ed->setText(QStringLiteral("0,00"));
            else if (const std::optional<Dinheiro> v = Dinheiro::deTexto(t))
                ed->setText(v->formatado());
            // a text that is not money stays as typed: the confirm chain refuses it
        }
    } else if (o == edtCodigoAtendente && sai) {
        // shown as the board looks it up: 7 -> 0007
        const std::optional<QString> c = Funcionarios::codigoAtendente(edtCodigoAtendente->text());
        // A code that does not convert, or converts to empty, stays as typed.
        if (c && !c->isEmpty())
            edtCodigoAtendente->setText(*c);
    }
    // The event is always passed on and never consumed, so the fields still get their own focus
    // handling.
    return QDialog::eventFilter(o, e);
}

// This takes a plain snapshot of the widgets with no checks; salvar does the validating and
// refuses bad values.
Funcionarios::Dados TFrmCadFuncionarios::dados() const
{
    Funcionarios::Dados d;
    d.nome = edtNome->text();
    // The CPF goes out as displayed, with its mask separators.
    d.cpf = textoMascarado(edtCPF);
    d.rg = edtRG->text();
    d.ctps = edtCTPS->text();
    d.serie = edtSerie->text();
    d.endereco = edtEndereco->text();
    d.bairro = edtBairro->text();
    d.cidade = edtCidade->text();
    d.estado = edtEstado->text();
    // An unmasked CEP is taken as typed. A masked one left blank gives an empty string, and
    // otherwise its displayed text.
    d.cep = edtCEP->inputMask().isEmpty() ? edtCEP->text()
                                          : (edtCEP->displayText() == kCepVazio ? QString() : edtCEP->displayText());
    d.fone = CampoTelefone::texto(edtFone);
    d.fone2 = CampoTelefone::texto(edtFone2);
    d.senhaPonto = edtSenhaPonto->text();
    d.observacao = edtObs->text();
    d.sangue = edtSangue->text();
    d.nascimento = dtNascimento->date();
    d.agencia = edtAgencia->text();
    d.conta = edtConta->text();
    // The money fields go out as text, since a value that would not parse was left as typed.
    d.salario = edtSalario->text();
    d.inss = edtINSS->text();
    d.nomeCracha = edtNomeCracha->text();
    d.funcao = edtFuncao->text();
    d.codigoAtendente = edtCodigoAtendente->text();
    d.senhaPrevenda = edtSenhaPrevenda->text();
    d.camareira = chkCamareira->isChecked();
    d.solicitaPonto = chkSolicitaPonto->isChecked();
    d.pontoSabado = chkPontoSabado->isChecked();
    d.pontoDomingo = chkPontoDomingo->isChecked();
    // The order is turn 1 entry and exit, then turn 2, then turn 3.
    d.turnos = {dtTurno1Ent->time(), dtTurno1Sai->time(), dtTurno2Ent->time(),
                dtTurno2Sai->time(), dtTurno3Ent->time(), dtTurno3Sai->time()};
    d.cargaDia = dtCargaDia->time();
    d.cargaSabado = dtCargaSabado->time();
    d.cargaDomingo = dtCargaDomingo->time();
    return d;
}

void TFrmCadFuncionarios::focarCampo(Funcionarios::Campo c)
{
    using C = Funcionarios::Campo;
    QWidget *w = nullptr;
    switch (c) {
    case C::Nome: w = edtNome; break;
    case C::Cpf: w = edtCPF; break;
    case C::Rg: w = edtRG; break;
    case C::Ctps: w = edtCTPS; break;
    case C::Serie: w = edtSerie; break;
    case C::Endereco: w = edtEndereco; break;
    case C::Bairro: w = edtBairro; break;
    case C::Cidade: w = edtCidade; break;
    case C::Estado: w = edtEstado; break;
    case C::Cep: w = edtCEP; break;
    case C::Fone: w = edtFone; break;
    case C::Fone2: w = edtFone2; break;
    case C::Senha: w = edtSenhaPonto; break;
    case C::Observacao: w = edtObs; break;
    case C::Sangue: w = edtSangue; break;
    case C::Agencia: w = edtAgencia; break;
    case C::Conta: w = edtConta; break;
    case C::Salario: w = edtSalario; break;
    case C::Inss: w = edtINSS; break;
    case C::NomeCracha: w = edtNomeCracha; break;
    case C::Funcao: w = edtFuncao; break;
    case C::CodigoAtendente: w = edtCodigoAtendente; break;
    case C::SenhaPrevenda: w = edtSenhaPrevenda; break;
    case C::Nenhum: break;
    }
    // Funcionarios::Campo::Nenhum leaves the focus where it is.
    if (!w)
        return;
    // Every mapped widget lives on the first tab, so that tab is brought forward before the focus
    // moves.
    pgcDados->setCurrentWidget(tabDados);
    // Moving there is not leaving the field the user was in: no field rule runs.
    w->setFocus(Qt::OtherFocusReason);
}

void TFrmCadFuncionarios::btnConfirmarClick()
{
    // Saving happens only for "I" and "A", which also covers F10 in view mode.
    if (m_op != QLatin1String("I") && m_op != QLatin1String("A"))
        return;
    Funcionarios::Contexto c;
    c.modo = modoDeOP(m_op);
    c.verificarCpf = tParametros().texto(QStringLiteral("VERIF_CPF_CNPJ"));
    c.doc = Doc;
    // When inserting, the row map is empty and the key is 0.
    c.chave = m_linha.value(QStringLiteral("ID_FUNCIONARIO")).toLongLong();
    // The stored CPF goes along so that salvar can compare it with the one typed.
    c.cpfAnterior = campo(m_linha, "CPF");
    const Funcionarios::Dados d = dados();
    const Funcionarios::Gravacao g = Funcionarios::salvar(DM->Conexao, d, c);
    // On refusal the message is shown and the offending field focused. The dialog stays open, and
    // m_salvo stays false.
    if (g.recusa.recusado()) {
        Mensagem::info(g.recusa.mensagem);
        focarCampo(g.recusa.foco);
        return;
    }
    // m_salvo is set before accept(), so done() does not cancel the photo visit.
    m_salvo = true;
    // Only a new employee's key is reported to the list.
    if (c.modo == ModoEdicao::Incluir)
        FluxoLista::gravado(g.chave);
    // The photo file follows the saved row: the picture the frame shows
    // (a capture, the stored photo, or the placeholder).
    if (!Funcionarios::gravarFoto(m_foto, g.arquivoFoto))
        Mensagem::aviso(QStringLiteral("O funcionário foi gravado, mas não foi possível gravar a foto em ")
                        + g.arquivoFoto + QLatin1Char('.'));
    // The visit is confirmed with the CPF's digits, the same digits the capture file was named
    // after.
    m_visita.confirmar(Funcionarios::digitosCpf(d.cpf));
    Mensagem::info(g.mensagem);
    accept();
}

void TFrmCadFuncionarios::btnCancelarClick() { reject(); }

void TFrmCadFuncionarios::done(int r)
{
    // Any close without a save cancels the visit and whatever capture it received.
    if (!m_salvo)
        m_visita.cancelar();
    QDialog::done(r);
}

void TFrmCadFuncionarios::btnCapturarFotoClick()
{
    // The capture file is named after the CPF digits, so nothing happens without them.
    const QString digitos = TiraPontoTracoBarra(textoMascarado(edtCPF)).trimmed();
    if (digitos.isEmpty())
        return;
    // The camera writes <installation>/<digits>.bmp, made a JPEG beside it
    // and then moved among the employees' photos.
    const QString base = Caminhos::naInstalacao(digitos);
    // If the capture is cancelled or fails, nothing changes.
    if (!capturarFoto(this, base + QStringLiteral(".bmp")))
        return;
    try {
        // A failed JPEG conversion throws ErroSistema; its text is shown and the capture is
        // dropped.
        ConverteParaJpeg(base);
    } catch (const ErroSistema &e) {
        Mensagem::erro(e.texto());
        return;
    }
    // m_visita takes the JPEG into the photo folder, and a refusal leaves the frame as it was.
    if (!m_visita.receberCaptura(digitos, base + QStringLiteral(".jpg"))) {
        Mensagem::aviso(QStringLiteral("Não foi possível guardar a foto capturada em ") + Funcionarios::pastaFotos()
                        + QLatin1Char('.'));
        return;
    }
    // The frame is reloaded from the photo folder, the place the file now lives.
    mostrarFoto(Funcionarios::lerFoto(QDir(Funcionarios::pastaFotos()).filePath(digitos + QStringLiteral(".jpg"))));
    btnExcluirFoto->setEnabled(true);
}

// Only the frame changes here. The placeholder becomes m_foto and is written over the photo file
// on confirm.
void TFrmCadFuncionarios::btnExcluirFotoClick()
{
    mostrarPadrao();
    btnExcluirFoto->setEnabled(false);
}

void TFrmCadFuncionarios::chkSolicitaPontoClick()
{
    const bool sim = chkSolicitaPonto->isChecked();
    // Turning clocking off zeroes each turn time and the daily load before disabling them.
    for (QTimeEdit *t : {dtTurno1Ent, dtTurno1Sai, dtTurno2Ent, dtTurno2Sai, dtTurno3Ent, dtTurno3Sai, dtCargaDia}) {
        if (!sim)
            t->setTime(QTime(0, 0));
        t->setEnabled(sim);
    }
    // The weekend boxes follow the main box. Their loads stay disabled until each box is checked
    // itself.
    chkPontoSabado->setEnabled(sim);
    chkPontoDomingo->setEnabled(sim);
    // With clocking off, both weekend boxes are cleared and their loads zeroed and disabled.
    if (!sim) {
        for (QCheckBox *c : {chkPontoSabado, chkPontoDomingo})
            c->setChecked(false);
        for (QTimeEdit *t : {dtCargaSabado, dtCargaDomingo}) {
            t->setTime(QTime(0, 0));
            t->setEnabled(false);
        }
    }
}

// Clearing the Saturday box zeroes its load, then disables it.
void TFrmCadFuncionarios::chkPontoSabadoClick()
{
    const bool sim = chkPontoSabado->isChecked();
    if (!sim)
        dtCargaSabado->setTime(QTime(0, 0));
    dtCargaSabado->setEnabled(sim);
}

// Clearing the Sunday box zeroes its load, then disables it.
void TFrmCadFuncionarios::chkPontoDomingoClick()
{
    const bool sim = chkPontoDomingo->isChecked();
    if (!sim)
        dtCargaDomingo->setTime(QTime(0, 0));
    dtCargaDomingo->setEnabled(sim);
}
