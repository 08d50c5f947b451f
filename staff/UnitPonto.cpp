/*
 * Builds the time-clock book screen: a ribbon of punch actions, a quick-search panel by date or by
 * live employee, a colour legend, a grid of punches and an excuse panel. The grid's statement is
 * set by listarDia or listarFuncionario and loaded by reabrir, which also rereads the tolerances
 * and mode that statusDaLinha uses to colour each row. The punch form is opened through
 * abrirMarcacao after OP ("AUTO", "I", "A" or "V") and MarcacaoAutomatica are set on this screen.
 * Excusing and clearing act on the current row through Ponto functions on DM->Conexao, then call
 * reabrir so the grid shows the result.
 */
#include "staff/UnitPonto.h"

#include "base/CabecalhoTela.h"
#include "base/Mensagem.h"
#include "base/Relogio.h"
#include "base/Telas.h"
#include "base/TelaEdicao.h"
#include "staff/Funcionarios.h"
#include "staff/UnitCadPonto.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Instance pointer handed to Telas::abrir by abrirLivroPonto; it starts null.
TFrmPonto *FrmPonto = nullptr;

namespace {

// Grid columns in display order; ID_PONTO is also the list key, and the widths are applied by
// index in the constructor. The static list is built once, on the first call.
const QList<ColunaGrade> &colunas()
{
    static const QList<ColunaGrade> c = {
        {QStringLiteral("ID_PONTO"), QStringLiteral("Código"), FormatoColuna::Texto, 60},
        {QStringLiteral("NOME"), QStringLiteral("Funcionário"), FormatoColuna::Texto, 240},
        {QStringLiteral("DATA_DEFINIDA"), QStringLiteral("Data Definida"), FormatoColuna::Data, 90},
        {QStringLiteral("HORA_DEFINIDA"), QStringLiteral("Hora Definida"), FormatoColuna::Hora, 90},
        {QStringLiteral("TP"), QStringLiteral("Entrada/Saída"), FormatoColuna::Texto, 90},
        {QStringLiteral("DATA"), QStringLiteral("Data Marcação"), FormatoColuna::Data, 95},
        {QStringLiteral("HORA"), QStringLiteral("Hora Marcação"), FormatoColuna::Hora, 95},
        {QStringLiteral("OBS"), QStringLiteral("Observações"), FormatoColuna::Texto, 260},
        {QStringLiteral("USUARIO"), QStringLiteral("Usuário"), FormatoColuna::Texto, 80},
        {QStringLiteral("ABONADO"), QStringLiteral("Abonado?"), FormatoColuna::Texto, 70},
    };
    return c;
}

// A QLabel has no clicked signal, so the "x" works only through the filter object's eventFilter,
// which reacts to the mouse release on it.
QLabel *fechar(QWidget *pai, QObject *filtro)
{
    auto *l = new QLabel(QStringLiteral("x"), pai);
    l->setToolTip(QStringLiteral("Fechar"));
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(filtro);
    return l;
}

// Date picker that starts on Relogio's today, shows dd/MM/yyyy and opens a calendar popup.
QDateEdit *seletorData(QWidget *pai, const char *nome)
{
    auto *d = new QDateEdit(Relogio::hoje(), pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// Both the main Return key and the keypad Enter count as confirming.
bool teclaEnter(const QKeyEvent *k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

} // namespace

TFrmPonto::TFrmPonto(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Zentro Vedez - Livro de Ponto"));
    resize(1150, 650);
    auto *layout = new QVBoxLayout(this);
    imgCabecalho = criarCabecalhoTela(this);
    layout->addWidget(imgCabecalho);

    // ------------------------------------------------------------ the ribbon
    auto *fita = new QTabWidget(this);
    auto *aba = new QWidget(fita);
    auto *abaLayout = new QHBoxLayout(aba);
    abaLayout->setContentsMargins(4, 4, 4, 4);
    // Adds a titled group with a horizontal layout to the ribbon tab; groups appear left to right
    // in call order.
    auto grupo = [&](const QString &titulo) {
        auto *g = new QGroupBox(titulo, aba);
        new QHBoxLayout(g);
        abaLayout->addWidget(g);
        return g;
    };
    // Appends a text-only tool button to the group's layout and returns it so it can be stored in
    // a member.
    auto botao = [](QGroupBox *g, const QString &texto, const QString &dica) {
        auto *b = new QToolButton(g);
        b->setText(texto);
        b->setToolTip(dica);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumHeight(34);
        g->layout()->addWidget(b);
        return b;
    };
    QGroupBox *marcacao = grupo(QStringLiteral("Marcação"));
    btnAutomatica = botao(marcacao, QStringLiteral("Automática"), QStringLiteral("Marcação Automática (F2)"));
    btnManual = botao(marcacao, QStringLiteral("Manual"),
                      QStringLiteral("Marcação Manual (Insert): altera a linha escolhida; sem linhas, marca um "
                                     "ponto novo (ou digite uma letra na grade)"));
    btnAbonar = botao(marcacao, QStringLiteral("Abonar"), QStringLiteral("Abonar Marcação"));
    btnLimpar = botao(marcacao, QStringLiteral("Limpar Marcação"), QStringLiteral("Limpar Marcação"));
    QGroupBox *utilitarios = grupo(QStringLiteral("Utilitários"));
    btnConsultaRapida = botao(utilitarios, QStringLiteral("Consulta Rápida"), QStringLiteral("Consulta Rápida"));
    abaLayout->addStretch();
    fita->addTab(aba, QStringLiteral("Operações"));
    // Capping the ribbon at its size hint leaves the spare height to the grid, which has stretch
    // 1.
    fita->setMaximumHeight(fita->sizeHint().height());
    layout->addWidget(fita);
    // F2 and Insert are window-wide actions that click the buttons, so a shortcut runs the same
    // handler as the mouse and works while focus is in the grid or a panel.
    for (auto [b, tecla] : {std::pair{btnAutomatica, QKeySequence(Qt::Key_F2)},
                            std::pair{btnManual, QKeySequence(Qt::Key_Insert)}}) {
        auto *a = new QAction(this);
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, b, &QToolButton::click);
        addAction(a);
    }

    // ------------------------------------------------------------ quick search
    pnlFiltro = new QGroupBox(QStringLiteral("Consulta Rápida"), this);
    auto *lf = new QHBoxLayout(pnlFiltro);
    rbData = new QRadioButton(QStringLiteral("Data"), pnlFiltro);
    rbFuncionario = new QRadioButton(QStringLiteral("Funcionário"), pnlFiltro);
    // The button group makes Data and Funcionário exclusive; the panel starts in date mode.
    auto *grupoFiltro = new QButtonGroup(pnlFiltro);
    grupoFiltro->addButton(rbData);
    grupoFiltro->addButton(rbFuncionario);
    rbData->setChecked(true);
    dtFiltro = seletorData(pnlFiltro, "dtFiltro");
    // Enter and Escape typed in the date or employee field are handled in eventFilter.
    dtFiltro->installEventFilter(this);
    cbFuncionario = new QComboBox(pnlFiltro);
    cbFuncionario->setObjectName(QStringLiteral("cbFuncionario"));
    cbFuncionario->setMinimumWidth(320);
    cbFuncionario->installEventFilter(this);
    btnFiltrar = new QToolButton(pnlFiltro);
    btnFiltrar->setText(QStringLiteral("Filtrar"));
    lblFecharFiltro = fechar(pnlFiltro, this);
    lf->addWidget(rbData);
    lf->addWidget(rbFuncionario);
    lf->addWidget(dtFiltro);
    lf->addWidget(cbFuncionario);
    lf->addWidget(btnFiltrar);
    lf->addStretch();
    lf->addWidget(lblFecharFiltro);
    // The panel stays hidden until Consulta Rápida is used.
    pnlFiltro->hide();
    layout->addWidget(pnlFiltro);

    // ------------------------------------------------------------ legend
    auto *legendas = new QHBoxLayout;
    lblOk = legendaCor(QStringLiteral("Ok"), Ponto::kCorOk, this);
    lblAtraso = legendaCor(QStringLiteral("Atraso ou Saída Ant."), Ponto::kCorAtraso, this);
    lblFalta = legendaCor(QStringLiteral("Falta"), Ponto::kCorFalta, this);
    lblExtra = legendaCor(QStringLiteral("Hora Extra"), Ponto::kCorExtra, this);
    lblAbonado = legendaCor(QStringLiteral("Abonado"), Ponto::kCorAbonado, this);
    for (QLabel *l : {lblOk, lblAtraso, lblFalta, lblExtra, lblAbonado})
        legendas->addWidget(l);
    legendas->addStretch();
    layout->addLayout(legendas);

    // ------------------------------------------------------------ the grid
    lista = new TelaLista(this);
    dbgPonto = lista->grade();
    dbgPonto->setObjectName(QStringLiteral("dbgPonto"));
    lista->definirColunas(colunas());
    lista->definirChave(QStringLiteral("ID_PONTO"));
    lista->definirAcaoAtual(QStringLiteral("Livro de Ponto"));
    // Widths come from the column table, matched to grid columns by position.
    for (int i = 0; i < colunas().size(); ++i)
        dbgPonto->setColumnWidth(i, colunas()[i].largura);
    // The status is worked out from the row the list read, never by another statement.
    dbgPonto->setItemDelegate(
        new DelegateCorLinha([this](int linha) { return Ponto::corStatus(statusDaLinha(linha)); }, dbgPonto));
    // Keystrokes in the grid reach eventFilter, where a printable character starts a new manual
    // punch.
    dbgPonto->installEventFilter(this);
    layout->addWidget(dbgPonto, 1);

    // ------------------------------------------------------------ the excuse panel
    pnlAbono = new QGroupBox(QStringLiteral("Abonar Marcação"), this);
    auto *la = new QGridLayout(pnlAbono);
    lblAbonoFuncionario = new QLabel(pnlAbono);
    lblAbonoDataDefinida = new QLabel(pnlAbono);
    lblAbonoDataMarcacao = new QLabel(pnlAbono);
    lblAbonoObs = new QLabel(pnlAbono);
    rbFerias = new QRadioButton(QStringLiteral("Férias"), pnlAbono);
    rbFolga = new QRadioButton(QStringLiteral("Folga"), pnlAbono);
    rbEsqueceu = new QRadioButton(QStringLiteral("Esqueceu de Marcar"), pnlAbono);
    auto *grupoMotivo = new QButtonGroup(pnlAbono);
    for (QRadioButton *r : {rbFerias, rbFolga, rbEsqueceu})
        grupoMotivo->addButton(r);
    edtJustificativa = new QLineEdit(pnlAbono);
    edtJustificativa->setObjectName(QStringLiteral("edtJustificativa"));
    emMaiusculas(edtJustificativa, 250);
    edtJustificativa->installEventFilter(this);
    rbApenasSelecionada = new QRadioButton(QStringLiteral("Apenas Selecionada"), pnlAbono);
    rbPorPeriodo = new QRadioButton(QStringLiteral("Por Período"), pnlAbono);
    auto *grupoAlcance = new QButtonGroup(pnlAbono);
    grupoAlcance->addButton(rbApenasSelecionada);
    grupoAlcance->addButton(rbPorPeriodo);
    dtAbonoDe = seletorData(pnlAbono, "dtAbonoDe");
    dtAbonoAte = seletorData(pnlAbono, "dtAbonoAte");
    btnConfirmarAbono = new QToolButton(pnlAbono);
    btnConfirmarAbono->setText(QStringLiteral("Confirmar Abono"));
    lblFecharAbono = fechar(pnlAbono, this);
    // r counts the grid rows, so the order of the addWidget calls sets the layout; column 5 holds
    // the close label and the confirm button.
    int r = 0;
    la->addWidget(new QLabel(QStringLiteral("Funcionário:"), pnlAbono), r, 0);
    la->addWidget(lblAbonoFuncionario, r, 1, 1, 3);
    la->addWidget(lblFecharAbono, r, 5, Qt::AlignRight);
    ++r;
    la->addWidget(new QLabel(QStringLiteral("Data Definida:"), pnlAbono), r, 0);
    la->addWidget(lblAbonoDataDefinida, r, 1);
    la->addWidget(new QLabel(QStringLiteral("Data Marcação:"), pnlAbono), r, 2);
    la->addWidget(lblAbonoDataMarcacao, r, 3);
    ++r;
    la->addWidget(new QLabel(QStringLiteral("Observação:"), pnlAbono), r, 0);
    la->addWidget(lblAbonoObs, r, 1, 1, 5);
    ++r;
    la->addWidget(rbFerias, r, 1);
    la->addWidget(rbFolga, r, 2);
    la->addWidget(rbEsqueceu, r, 3);
    ++r;
    la->addWidget(new QLabel(QStringLiteral("Justificativa:"), pnlAbono), r, 0);
    la->addWidget(edtJustificativa, r, 1, 1, 5);
    ++r;
    la->addWidget(rbApenasSelecionada, r, 0);
    la->addWidget(rbPorPeriodo, r, 1);
    la->addWidget(new QLabel(QStringLiteral("Período:     De:"), pnlAbono), r, 2, Qt::AlignRight);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(dtAbonoDe);
    periodo->addWidget(new QLabel(QStringLiteral("Até:"), pnlAbono));
    periodo->addWidget(dtAbonoAte);
    la->addLayout(periodo, r, 3);
    la->addWidget(btnConfirmarAbono, r, 5);
    pnlAbono->hide();
    layout->addWidget(pnlAbono);

    connect(btnAutomatica, &QToolButton::clicked, this, &TFrmPonto::btnAutomaticaClick);
    connect(btnManual, &QToolButton::clicked, this, &TFrmPonto::btnManualClick);
    connect(btnAbonar, &QToolButton::clicked, this, &TFrmPonto::btnAbonarClick);
    connect(btnLimpar, &QToolButton::clicked, this, &TFrmPonto::btnLimparClick);
    connect(btnConsultaRapida, &QToolButton::clicked, this, &TFrmPonto::btnConsultaRapidaClick);
    connect(btnFiltrar, &QToolButton::clicked, this, &TFrmPonto::btnFiltrarClick);
    connect(rbData, &QRadioButton::clicked, this, &TFrmPonto::rbDataClick);
    connect(rbFuncionario, &QRadioButton::clicked, this, &TFrmPonto::rbFuncionarioClick);
    // Both scope radios share rbPeriodoClick, which reads only rbPorPeriodo's state.
    connect(rbApenasSelecionada, &QRadioButton::clicked, this, &TFrmPonto::rbPeriodoClick);
    connect(rbPorPeriodo, &QRadioButton::clicked, this, &TFrmPonto::rbPeriodoClick);
    // Picking a motive fills the justification field with the motive's text.
    for (QRadioButton *b : {rbFerias, rbFolga, rbEsqueceu})
        connect(b, &QRadioButton::clicked, this, &TFrmPonto::escolhaJustificativa);
    connect(btnConfirmarAbono, &QToolButton::clicked, this, &TFrmPonto::btnConfirmarAbonoClick);
    // Activating a row opens it in the form in view mode.
    connect(lista, &TelaLista::ativada, this, &TFrmPonto::dbgPontoDblClick);
    // Excusing and clearing act on a row: without rows they are disabled.
    connect(lista, &TelaLista::aberta, this, [this] {
        const bool linhas = !lista->vazia();
        btnAbonar->setEnabled(linhas);
        btnLimpar->setEnabled(linhas);
    });

    // The book opens on today's rows.
    MarcacaoAutomatica = false;
    // Loaded here as well as in reabrir so the colour delegate has values before the first show.
    m_tolerancias = Ponto::tolerancias();
    m_modo = Ponto::modoAtual();
    listarDia(Relogio::hoje());
}

void TFrmPonto::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only the first show loads the header image and the rows; later shows after a hide keep the
    // grid as it was.
    if (m_mostrada)
        return;
    m_mostrada = true;
    imgCabecalho->setPixmap(imagemPadrao());
    reabrir();
    dbgPonto->setFocus();
}

// Out-of-range rows give an empty status. Otherwise the row the list already read becomes a
// Marcacao and is judged with the cached tolerances and mode, so no query runs per painted row.
QString TFrmPonto::statusDaLinha(int linha) const
{
    if (linha < 0 || linha >= tPonto()->total())
        return {};
    return Ponto::status(Ponto::Marcacao::de(tPonto()->registro(linha)), m_tolerancias, m_modo);
}

QVariantMap TFrmPonto::linhaAtual() const
{
    // With no rows the caller gets an empty map.
    if (lista->vazia())
        return {};
    return tPonto()->registro(lista->linhaAtual());
}

// Only sets the list's statement and values; the callers here follow it with reabrir, either
// directly or through showEvent.
void TFrmPonto::listarDia(const QDate &dia)
{
    const Ponto::Consulta c = Ponto::consultaDia(dia);
    lista->definirConsulta(c.sql, c.valores);
}

void TFrmPonto::listarFuncionario(qint64 funcionario)
{
    const Ponto::Consulta c = Ponto::consultaFuncionario(funcionario);
    lista->definirConsulta(c.sql, c.valores);
}

void TFrmPonto::reabrir()
{
    // Tolerances and mode are reread before the reload so status colours follow the current
    // settings; the viewport update repaints rows whose colour comes only from the delegate.
    m_tolerancias = Ponto::tolerancias();
    m_modo = Ponto::modoAtual();
    lista->reabrir();
    dbgPonto->viewport()->update();
}

// Callers set OP and MarcacaoAutomatica before this; the screen is passed as parent and as the
// further argument.
void TFrmPonto::abrirMarcacao() { Telas::abrir<TFrmCadPonto>(FrmCadPonto, this, this); }

void TFrmPonto::btnAutomaticaClick()
{
    // Automatic punch: the form runs in "AUTO" mode with the automatic flag on.
    MarcacaoAutomatica = true;
    OP = QStringLiteral("AUTO");
    abrirMarcacao();
}

void TFrmPonto::btnManualClick()
{
    if (lista->vazia()) {
        // No row to alter: a new manual punch, as typing in the grid starts.
        MarcacaoAutomatica = false;
        OP = QStringLiteral("I");
        abrirMarcacao();
        return;
    }
    // With rows, any OP other than "V" becomes "A"; an OP of "V" is kept.
    if (OP != QLatin1String("V"))
        OP = QStringLiteral("A");
    abrirMarcacao();
}

void TFrmPonto::dbgPontoDblClick()
{
    // Activation on an empty list does nothing, as there is no row to view.
    if (lista->vazia())
        return;
    OP = QStringLiteral("V");
    abrirMarcacao();
}

bool TFrmPonto::eventFilter(QObject *o, QEvent *e)
{
    // A mouse release on either "x" closes its panel and is consumed; the excuse panel closes
    // through esconderAbono so focus returns to the grid.
    if (e->type() == QEvent::MouseButtonRelease && (o == lblFecharFiltro || o == lblFecharAbono)) {
        if (o == lblFecharFiltro)
            pnlFiltro->hide();
        else
            esconderAbono();
        return true;
    }
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    if (o == dbgPonto) {
        // Any character typed in the grid starts a manual punch.
        const QString t = k->text();
        // Only printable text without Ctrl or Alt counts: typing "a" opens a new punch, while
        // Ctrl+C and navigation keys, whose text is empty, reach the grid as usual.
        if (!t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            MarcacaoAutomatica = false;
            OP = QStringLiteral("I");
            abrirMarcacao();
            return true;
        }
    } else if (o == dtFiltro || o == cbFuncionario) {
        // In the employee list the keys act only while it shows an employee.
        if (o == cbFuncionario && cbFuncionario->currentData().toLongLong() <= 0)
            return QDialog::eventFilter(o, e);
        if (teclaEnter(k)) {
            btnFiltrarClick();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            pnlFiltro->hide();
            return true;
        }
    } else if (o == edtJustificativa) {
        if (teclaEnter(k)) {
            btnConfirmarAbonoClick();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            esconderAbono();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// ------------------------------------------------------------------ quick search

void TFrmPonto::btnConsultaRapidaClick()
{
    pnlFiltro->show();
    // setChecked does not emit clicked, so the employee list is filled by calling
    // rbFuncionarioClick directly.
    rbFuncionario->setChecked(true);
    rbFuncionarioClick();
}

void TFrmPonto::rbFuncionarioClick()
{
    dtFiltro->hide();
    // The list is rebuilt on each call from the live employees ordered by name, behind a blank
    // entry with data 0 that means no employee is chosen.
    cbFuncionario->clear();
    cbFuncionario->addItem(QString(), 0);
    for (const Linha &f : DM->Conexao.lerTodas(QStringLiteral("SELECT ID_FUNCIONARIO, NOME FROM FUNCIONARIO WHERE ")
                                               + Funcionarios::kCondicaoVivos + QStringLiteral(" ORDER BY NOME")))
        cbFuncionario->addItem(f.texto(QStringLiteral("NOME")), f.inteiro(QStringLiteral("ID_FUNCIONARIO")));
    cbFuncionario->setCurrentIndex(0);
    cbFuncionario->show();
    cbFuncionario->setFocus();
}

void TFrmPonto::rbDataClick()
{
    cbFuncionario->hide();
    // Date mode resets the picker to today; focus moves only when the panel is on screen.
    dtFiltro->setDate(Relogio::hoje());
    dtFiltro->show();
    if (pnlFiltro->isVisible())
        dtFiltro->setFocus();
}

void TFrmPonto::btnFiltrarClick()
{
    if (rbFuncionario->isChecked()) {
        const qint64 f = cbFuncionario->currentData().toLongLong();
        // With the blank employee chosen nothing happens: the panel stays open and the grid keeps
        // its rows.
        if (f <= 0)
            return;
        listarFuncionario(f);
    } else {
        listarDia(dtFiltro->date());
    }
    // The new statement is loaded, then the panel closes and focus goes back to the grid.
    reabrir();
    pnlFiltro->hide();
    dbgPonto->setFocus();
}

// ------------------------------------------------------------------ excusing

void TFrmPonto::btnAbonarClick()
{
    if (lista->vazia())
        return;
    // The status is the cached one of the current row; a row that Ponto::podeAbonar refuses never
    // opens the panel.
    if (!Ponto::podeAbonar(statusDaLinha(lista->linhaAtual()))) {
        Mensagem::erro(Ponto::kMsgNaoPodeAbonar);
        return;
    }
    const Ponto::Marcacao m = Ponto::Marcacao::de(linhaAtual());
    const QString d = QStringLiteral("dd/MM/yyyy"), h = QStringLiteral("HH:mm:ss");
    lblAbonoFuncionario->setText(lista->texto(QStringLiteral("NOME")));
    lblAbonoDataDefinida->setText(m.dataDefinida.toString(d) + QStringLiteral("  ") + m.horaDefinida.toString(h));
    lblAbonoDataMarcacao->setText(m.data.toString(d) + QStringLiteral("  ") + m.hora.toString(h));
    lblAbonoObs->setText(m.obs);
    // Each opening starts with no motive, an empty justification, scope on the selected row and
    // both dates on today and disabled.
    for (QRadioButton *b : {rbFerias, rbFolga, rbEsqueceu}) {
        // a radio of an exclusive group unticks only with the group off
        b->group()->setExclusive(false);
        b->setChecked(false);
        b->group()->setExclusive(true);
    }
    edtJustificativa->clear();
    rbApenasSelecionada->setChecked(true);
    dtAbonoDe->setDate(Relogio::hoje());
    dtAbonoAte->setDate(Relogio::hoje());
    dtAbonoDe->setEnabled(false);
    dtAbonoAte->setEnabled(false);
    pnlAbono->show();
    edtJustificativa->setFocus();
}

void TFrmPonto::escolhaJustificativa()
{
    // Choosing a motive overwrites whatever was typed in the justification.
    if (auto *b = qobject_cast<QRadioButton *>(sender()))
        edtJustificativa->setText(b->text().toUpper()); // the field holds capitals
    edtJustificativa->setFocus();
}

void TFrmPonto::rbPeriodoClick()
{
    const bool periodo = rbPorPeriodo->isChecked();
    // Going back to the selected row resets both dates to today, so the request never carries an
    // old period.
    if (!periodo) {
        dtAbonoDe->setDate(Relogio::hoje());
        dtAbonoAte->setDate(Relogio::hoje());
    }
    dtAbonoDe->setEnabled(periodo);
    dtAbonoAte->setEnabled(periodo);
    if (periodo)
        dtAbonoDe->setFocus();
    else
        edtJustificativa->setFocus();
}

void TFrmPonto::btnConfirmarAbonoClick()
{
    // Enter in the justification reaches this too, so it acts only while the panel is shown and
    // the list has rows.
    if (!pnlAbono->isVisible() || lista->vazia())
        return;
    Ponto::PedidoAbono p;
    // The key is the current row's; the dates are sent even when the scope is the selected row,
    // holding today's date then.
    p.chave = lista->inteiro(QStringLiteral("ID_PONTO"));
    p.porPeriodo = rbPorPeriodo->isChecked();
    p.de = dtAbonoDe->date();
    p.ate = dtAbonoAte->date();
    p.justificativa = edtJustificativa->text();
    // The tolerances are read afresh from Ponto here, not the cached m_tolerancias.
    switch (Ponto::abonar(DM->Conexao, p, Ponto::tolerancias())) {
    // An invalid period keeps the panel open with focus on Até and does not reload.
    case Ponto::ResultadoAbono::PeriodoInvalido:
        Mensagem::info(Ponto::kMsgPeriodoInvalido);
        dtAbonoAte->setFocus();
        return;
    case Ponto::ResultadoAbono::NaoPode:
        // changed on another workstation since the list was read
        Mensagem::erro(Ponto::kMsgNaoPodeAbonar);
        break;
    case Ponto::ResultadoAbono::Feito:
        Mensagem::info(Ponto::kMsgAbonoFeito);
        break;
    }
    // After either refusal or success the rows are reloaded and the panel closes.
    reabrir();
    esconderAbono();
}

void TFrmPonto::esconderAbono()
{
    pnlAbono->hide();
    dbgPonto->setFocus();
}

// ------------------------------------------------------------------ clearing

void TFrmPonto::btnLimparClick()
{
    if (lista->vazia())
        return;
    const Ponto::Marcacao m = Ponto::Marcacao::de(linhaAtual());
    // A row without a marking date has nothing to clear and is refused before any question.
    if (!m.data.isValid()) {
        Mensagem::erro(Ponto::kMsgNaoPodeLimpar);
        return;
    }
    // The question puts Ponto::avisoLimpeza's text first, then the code, the employee's name, the
    // type written out, and the marking date and time.
    const QString pergunta =
        Ponto::avisoLimpeza(DM->Conexao, m.id, Relogio::agora())
        + QStringLiteral("\nDeseja realmente limpar esta marcação?\n     Código: ")
        + QString::number(m.id) + QStringLiteral("\n     ") + lista->texto(QStringLiteral("NOME"))
        + QStringLiteral("\n     ") + Ponto::tipoPorExtenso(m.tipo) + QStringLiteral(" - ")
        + m.data.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + m.hora.toString(QStringLiteral("HH:mm:ss"));
    // The default answer is Não, so pressing Enter on the prompt keeps the marking.
    if (!Mensagem::perguntaAviso(pergunta, {}, Mensagem::Nao))
        return;
    if (Ponto::limparMarcacao(DM->Conexao, m.id))
        Mensagem::info(Ponto::kMsgLimpezaFeita);
    else
        Mensagem::erro(Ponto::kMsgNaoPodeLimpar);
    // The rows are reloaded whether the clearing succeeded or not.
    reabrir();
}

// Entry point that opens the screen through Telas::abrir with the given parent.
void abrirLivroPonto(QWidget *parent) { Telas::abrir<TFrmPonto>(FrmPonto, parent); }
