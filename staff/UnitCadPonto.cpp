/*
 * Records time-clock punches: a new punch ("I"), an alteration ("A"), a view ("V"), or the kiosk
 * mode ("AUTO"), where a badge reader picks the employee. The employee combo is filled from
 * FUNCIONARIO, with a blank first row. Confirming checks the chosen employee and the punch
 * password, then, only for "I", builds a Ponto::Pedido, stores it with Ponto::marcar and may take
 * a photo of the punch. In the kiosk the dialog stays open: Timer1 shows a full-screen success or
 * error panel for five seconds and then resets the form. Outside the kiosk the book is reopened
 * and the dialog closes. Timer2 refreshes the shown date and time each second. The session's
 * FotoOculta flag is true while the dialog is shown.
 */
#include "staff/UnitCadPonto.h"

#include "base/CabecalhoTela.h"
#include "base/Caminhos.h"
#include "base/Erros.h"
#include "base/Mensagem.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Rotinas.h"
#include "base/Sessao.h"
#include "base/TelaEdicao.h"
#include "core/UnitCaptura.h"
#include "staff/Funcionarios.h"
#include "staff/Ponto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

TFrmCadPonto *FrmCadPonto = nullptr;

namespace {

// A line break used to space out the kiosk panels' texts; repeated(5) gives five of them.
const QString kBranco = QStringLiteral("\n");

// Fits the image inside the frame's size, keeping its proportions; for example, 640x480 into
// 160x200 gives 160x120. A null image (a file that could not be read) gives an empty pixmap, so
// the frame shows nothing.
QPixmap figura(const QImage &i, const QSize &tamanho)
{
    if (i.isNull())
        return {};
    return QPixmap::fromImage(i.scaled(tamanho, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Builds a full-screen kiosk panel with the given background and white text. The colour is set in
// the Active, Inactive and Disabled groups so it looks the same in every state. The panel starts
// hidden; Timer1Timer shows it and resizeEvent sizes it.
QFrame *painel(QWidget *pai, const QColor &fundo)
{
    auto *f = new QFrame(pai);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, fundo);
        p.setColor(g, QPalette::WindowText, Qt::white);
    }
    f->setPalette(p);
    f->hide();
    return f;
}

} // namespace

TFrmCadPonto::TFrmCadPonto(LivroPonto *livro, QWidget *parent) : QDialog(parent), m_livro(livro)
{
    setWindowTitle(QStringLiteral("Marcação de Ponto"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    // Every form widget lives in m_conteudo, so Timer1Timer can disable the whole form at once.
    // The panels are children of the dialog itself and stay outside it.
    m_conteudo = new QWidget(this);
    raiz->addWidget(m_conteudo);
    auto *layout = new QVBoxLayout(m_conteudo);

    const TopoEdicao topo = adicionarTopoEdicao(this, layout, QStringLiteral("CÓDIGO DA MARCAÇÃO:"),
                                                QStringLiteral("lblCodPonto"), QString(), true);
    imgCabecalho = topo.cabecalho;
    lblTitulo = topo.titulo;
    lblTitulo->setText(QStringLiteral("Marcação de Ponto"));
    lblCodPonto = topo.codigo;

    edtCracha = new QLineEdit(m_conteudo);
    edtCracha->setObjectName(QStringLiteral("edtCracha"));
    edtCracha->setMaxLength(20);
    edtCracha->setToolTip(QStringLiteral("Código do Cartão de Identificação"));
    layout->addWidget(edtCracha);

    pnlDados = new QGroupBox(m_conteudo);
    auto *g = new QGridLayout(pnlDados);
    cbFuncionario = new QComboBox(pnlDados);
    cbFuncionario->setObjectName(QStringLiteral("cbFuncionario"));
    cbFuncionario->setMinimumWidth(360);
    edtSenha = new QLineEdit(pnlDados);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setMaxLength(10);
    // Lowercases the password as it is typed. The cursor is put back because setText moves it to
    // the end. textEdited fires only for user edits, so neither this setText nor the one in
    // edtCrachaEnter runs the handler again.
    connect(edtSenha, &QLineEdit::textEdited, edtSenha, [this](const QString &t) {
        const QString m = t.toLower();
        if (m != t) {
            const int pos = edtSenha->cursorPosition();
            edtSenha->setText(m);
            edtSenha->setCursorPosition(pos);
        }
    });
    edtObs = new QLineEdit(pnlDados);
    edtObs->setObjectName(QStringLiteral("edtObs"));
    emMaiusculas(edtObs, 250);
    // The punch's date and time from one reading of the clock.
    const QDateTime agora = Relogio::agora();
    dtData = new QDateEdit(agora.date(), pnlDados);
    dtData->setObjectName(QStringLiteral("dtData"));
    dtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtData->setCalendarPopup(true);
    // The date and time edits start disabled; chkAtualizarClick enables them only when the
    // automatic update is unchecked.
    dtData->setEnabled(false);
    dtHora = new QTimeEdit(agora.time(), pnlDados);
    dtHora->setObjectName(QStringLiteral("dtHora"));
    dtHora->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    dtHora->setEnabled(false);
    chkAtualizar = new QCheckBox(QStringLiteral("Atualizar Data e Hora Automáticamente"), pnlDados);
    chkAtualizar->setChecked(true);
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Funcionário:"), pnlDados), r, 0);
    g->addWidget(cbFuncionario, r, 1, 1, 3);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Senha:"), pnlDados), r, 0);
    g->addWidget(edtSenha, r, 1);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Observações:"), pnlDados), r, 0);
    g->addWidget(edtObs, r, 1, 1, 3);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Data no Sistema:"), pnlDados), r, 0);
    g->addWidget(dtData, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Hora no Sistema:"), pnlDados), r, 2);
    g->addWidget(dtHora, r, 3);
    ++r;
    g->addWidget(chkAtualizar, r, 1, 1, 3);
    layout->addWidget(pnlDados);

    grpFotos = new QGroupBox(QStringLiteral("Foto do Funcionário                    Foto Capturada"), m_conteudo);
    auto *lf = new QHBoxLayout(grpFotos);
    imgFotoFuncionario = new QLabel(grpFotos);
    imgFotoCapturada = new QLabel(grpFotos);
    for (QLabel *l : {imgFotoFuncionario, imgFotoCapturada}) {
        l->setFixedSize(160, 200);
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        lf->addWidget(l);
    }
    // The photo frames are shown only in view mode.
    grpFotos->hide();
    layout->addWidget(grpFotos);

    const BotoesEdicao botoes = adicionarBotoesEdicao(this, layout);
    btnConfirmar = botoes.confirmar;
    btnCancelar = botoes.cancelar;

    lblFaixa = new QLabel(
        QStringLiteral("Para Marcação Automática: Posicione o Cartão de Identificação Sobre a Luz do Leitor"), m_conteudo);
    lblFaixa->setObjectName(QStringLiteral("lblFaixa"));
    lblFaixa->setAlignment(Qt::AlignCenter);
    lblFaixa->setAutoFillBackground(true);
    {
        QPalette p = lblFaixa->palette();
        p.setColor(QPalette::Window, Qt::black);
        p.setColor(QPalette::WindowText, Qt::white);
        lblFaixa->setPalette(p);
        QFont f = lblFaixa->font();
        f.setBold(true);
        lblFaixa->setFont(f);
    }
    lblFaixa->setMinimumHeight(32);
    layout->addWidget(lblFaixa);

    // F10 and F12 call the same slots as the buttons, so the checks in those slots also cover the
    // shortcuts.
    menuAtalhos = instalarComportamentoEdicao(this, {[this] { btnConfirmarClick(); }, [this] { btnCancelarClick(); },
                                                     QStringLiteral("|| Confirmar - (F10) ||"),
                                                     QStringLiteral("|| Cancelar - (F12) ||")});
    // The badge reader's Enter reads the badge (not the next field).
    edtCracha->installEventFilter(this);

    // The kiosk's panels cover the whole screen.
    pnlSucesso = painel(this, QColor(0, 100, 0));
    auto *ls = new QHBoxLayout(pnlSucesso);
    imgFotoKiosk = new QLabel(pnlSucesso);
    imgFotoKiosk->setFixedSize(200, 250);
    imgFotoKiosk->setAlignment(Qt::AlignCenter);
    lblSucesso = new QLabel(pnlSucesso);
    lblSucesso->setObjectName(QStringLiteral("lblSucesso"));
    lblSucesso->setWordWrap(true);
    {
        QFont f = lblSucesso->font();
        f.setPointSize(f.pointSize() + 4);
        f.setBold(true);
        lblSucesso->setFont(f);
    }
    ls->addWidget(imgFotoKiosk);
    ls->addWidget(lblSucesso, 1);
    pnlErro = painel(this, QColor(160, 0, 0));
    auto *le = new QVBoxLayout(pnlErro);
    lblErro = new QLabel(pnlErro);
    lblErro->setObjectName(QStringLiteral("lblErro"));
    lblErro->setAlignment(Qt::AlignCenter);
    lblErro->setWordWrap(true);
    lblErro->setFont(lblSucesso->font());
    le->addWidget(lblErro);

    Timer1 = new QTimer(this);
    // The 1 ms interval lets iniciarTimer1 run the panel logic on the next event-loop pass.
    // Timer1Timer then raises it to 5000 to hold a panel on screen.
    Timer1->setInterval(1);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);

    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmCadPonto::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmCadPonto::btnCancelarClick);
    connect(chkAtualizar, &QCheckBox::clicked, this, &TFrmCadPonto::chkAtualizarClick);
    connect(Timer1, &QTimer::timeout, this, &TFrmCadPonto::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TFrmCadPonto::Timer2Timer);

    // The list is filled before the index signal is connected. Reloads are also made under a
    // QSignalBlocker, so filling the combo never runs funcionarioEscolhido.
    carregarFuncionarios();
    connect(cbFuncionario, &QComboBox::currentIndexChanged, this, [this] { funcionarioEscolhido(); });
}

// Clears FotoOculta as done() does, so the flag is also restored if the dialog is destroyed
// without being closed.
TFrmCadPonto::~TFrmCadPonto() { Sessao::atual().FotoOculta = false; }

void TFrmCadPonto::carregarFuncionarios()
{
    // Keeps the chosen employee's key and restores that choice after the model is replaced. If the
    // employee is no longer listed, the blank row is chosen.
    const qint64 atual = funcionarioAtual();
    const QSignalBlocker b(cbFuncionario);
    m_func = DM->Conexao.lerTodas(QStringLiteral("SELECT ID_FUNCIONARIO, CPF, NOME, SENHA_PONTO, FOTO FROM FUNCIONARIO "
                                                 "WHERE ")
                                  + Funcionarios::kCondicaoVivos + QStringLiteral(" ORDER BY NOME"));
    auto *modelo = new QStandardItemModel(0, 2, cbFuncionario);
    // Row 0 is empty and stands for "no employee"; employee i of m_func sits at combo index i + 1.
    modelo->appendRow({new QStandardItem(QString()), new QStandardItem(QString())});
    for (const Linha &f : m_func)
        modelo->appendRow({new QStandardItem(f.texto(QStringLiteral("CPF")) + QStringLiteral(" /")),
                           new QStandardItem(f.texto(QStringLiteral("NOME")))});
    auto *vista = new QTableView(cbFuncionario);
    vista->horizontalHeader()->hide();
    vista->verticalHeader()->hide();
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->horizontalHeader()->setStretchLastSection(true);
    cbFuncionario->setModel(modelo);
    cbFuncionario->setView(vista);
    vista->setColumnWidth(0, 120);
    cbFuncionario->setModelColumn(1);
    escolherFuncionario(atual);
}

const Linha *TFrmCadPonto::funcionario() const
{
    // The combo index minus one gives the position in m_func: index 0 gives -1 and so nullptr,
    // index 3 gives m_func[2]. The pointer refers into m_func and must not be kept across
    // carregarFuncionarios.
    const int i = cbFuncionario->currentIndex() - 1;
    return i >= 0 && i < m_func.size() ? &m_func[i] : nullptr;
}

qint64 TFrmCadPonto::funcionarioAtual() const
{
    const Linha *f = funcionario();
    // 0 means that no employee is chosen.
    return f ? f->inteiro(QStringLiteral("ID_FUNCIONARIO")) : 0;
}

void TFrmCadPonto::escolherFuncionario(qint64 chave)
{
    // A key that is not found, including 0, leaves index 0, the blank row. If a key appears twice,
    // the last match wins.
    int indice = 0;
    for (int i = 0; i < m_func.size(); ++i)
        if (m_func[i].inteiro(QStringLiteral("ID_FUNCIONARIO")) == chave)
            indice = i + 1;
    cbFuncionario->setCurrentIndex(indice);
}

void TFrmCadPonto::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Setup runs only on the first show, so showing the dialog again does not redo the OP handling
    // below.
    if (m_mostrada)
        return;
    m_mostrada = true;
    Sessao::atual().FotoOculta = true;
    Tipo.clear();
    imgCabecalho->setPixmap(imagemPadrao());
    // Fills the date and time from the clock, then enables or disables their edits to match the
    // checkbox.
    Timer2Timer();
    chkAtualizarClick();
    // With the parameter "N", the checkbox is hidden while still checked, so the date and time
    // cannot be edited by hand.
    if (tParametros().texto(QStringLiteral("PERMITIR_MARCACAO_MANUAL")) == QLatin1String("N"))
        chkAtualizar->hide();

    // A reference to the book's OP. Turning "AUTO" into "I" makes btnConfirmarClick and
    // funcionarioEscolhido treat the kiosk as an insert. The combo is disabled there, so only the
    // badge picks the employee.
    QString &op = m_livro->OP;
    if (op == QLatin1String("AUTO")) {
        op = QStringLiteral("I");
        m_quiosque = true;
        cbFuncionario->setEnabled(false);
    } else {
        edtCracha->hide();
    }
    const QVariantMap linha = m_livro->linhaAtual();
    if (op == QLatin1String("I")) {
        mostrarCodigoPrevisto();
        lblTitulo->setText(QStringLiteral("Marcar Ponto"));
    } else if (op == QLatin1String("A") || op == QLatin1String("V")) {
        const bool ver = op == QLatin1String("V");
        const Ponto::Marcacao m = Ponto::Marcacao::de(linha);
        lblCodPonto->setText(QString::number(m.id));
        lblTitulo->setText(ver ? QStringLiteral("Ver Ponto") : QStringLiteral("Alterar Ponto"));
        edtObs->setText(m.obs);
        // This runs funcionarioEscolhido, which loads the employee's photo; the open-punch lookup
        // there is skipped because OP is not "I".
        escolherFuncionario(m.funcionario.toLongLong());
        cbFuncionario->setFocus();
        if (ver) {
            pnlDados->setEnabled(false);
            btnConfirmar->setEnabled(false);
            // the employee's photo and the one taken at the punch; one that
            // cannot be read leaves its frame empty
            const Linha f = Funcionarios::porChave(DM->Conexao, m.funcionario.toLongLong(), true);
            imgFotoFuncionario->setPixmap(figura(QImage(f.texto(QStringLiteral("FOTO"))), imgFotoFuncionario->size()));
            imgFotoCapturada->setPixmap(figura(QImage(m.foto), imgFotoCapturada->size()));
            grpFotos->show();
        }
    }
    // Timer2 ticks every second, but Timer2Timer changes the fields only while the automatic
    // update is checked.
    Timer2->start();
    if (m_quiosque)
        edtCracha->setFocus();
    else if (op == QLatin1String("I"))
        cbFuncionario->setFocus();
}

void TFrmCadPonto::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // Keeps both kiosk panels covering the whole dialog as it is resized.
    pnlSucesso->setGeometry(rect());
    pnlErro->setGeometry(rect());
}

void TFrmCadPonto::mostrarCodigoPrevisto() { lblCodPonto->setText(QString::number(Ponto::codigoPrevisto(DM->Conexao))); }

void TFrmCadPonto::funcionarioEscolhido()
{
    const Linha *f = funcionario();
    if (!f)
        return;
    imgFotoKiosk->setPixmap(figura(Funcionarios::lerFoto(f->texto(QStringLiteral("FOTO"))), imgFotoKiosk->size()));
    // In Previsto mode, a new punch shows the key of the employee's first open punch at the shown
    // date and time, in place of the predicted code. A result of 0 leaves the label as it was.
    if (Ponto::modoAtual() == Ponto::Modo::Previsto && m_livro->OP == QLatin1String("I")) {
        if (const qint64 aberta = Ponto::primeiraAberta(DM->Conexao, f->inteiro(QStringLiteral("ID_FUNCIONARIO")),
                                                        QDateTime(dtData->date(), dtHora->time())))
            lblCodPonto->setText(QString::number(aberta));
    }
}

bool TFrmCadPonto::eventFilter(QObject *o, QEvent *e)
{
    // Return or Enter in the badge field reads the badge and is consumed there.
    if (o == edtCracha && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            edtCrachaEnter();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFrmCadPonto::edtCrachaEnter()
{
    // The field is read-only while a panel is on screen, so badge reads during those five seconds
    // are ignored.
    if (edtCracha->isReadOnly())
        return;
    const Linha f = Funcionarios::porCracha(DM->Conexao, edtCracha->text());
    if (f.vazia()) {
        iniciarTimer1(1); // unknown badge: the error panel
        return;
    }
    const qint64 chave = f.inteiro(QStringLiteral("ID_FUNCIONARIO"));
    escolherFuncionario(chave);
    // The badge's employee is missing from the list, so the list is reloaded before the employee
    // is chosen again.
    if (funcionarioAtual() != chave) {
        // an employee stored after the screen opened
        carregarFuncionarios();
        escolherFuncionario(chave);
    }
    // The stored punch password is filled in, so the badge stands in for the password. The confirm
    // below then runs the same checks as a manual punch.
    edtSenha->setText(f.texto(QStringLiteral("SENHA_PONTO")));
    btnConfirmarClick();
}

void TFrmCadPonto::btnConfirmarClick()
{
    // The button is disabled in view mode; this check keeps F10 and the badge from confirming
    // there too.
    if (!btnConfirmar->isEnabled())
        return;
    const Linha *f = funcionario();
    if (!f) {
        Mensagem::info(Ponto::kMsgFuncionarioInvalido);
        cbFuncionario->setFocus();
        return;
    }
    // The typed text must match the stored password exactly.
    if (edtSenha->text() != f->texto(QStringLiteral("SENHA_PONTO"))) {
        Mensagem::info(Ponto::kMsgSenhaInvalida);
        edtSenha->setFocus();
        return;
    }
    // For "A" and "V", a valid employee and password end here and the dialog stays open.
    if (m_livro->OP != QLatin1String("I"))
        return; // alter and view store nothing

    Ponto::Pedido p;
    p.funcionario = f->inteiro(QStringLiteral("ID_FUNCIONARIO"));
    p.nome = f->texto(QStringLiteral("NOME"));
    p.data = dtData->date();
    p.hora = dtHora->time();
    p.obs = edtObs->text();
    // hoje comes from the clock, apart from the shown date, which may have been edited by hand.
    p.hoje = Relogio::hoje();
    p.modo = Ponto::modoAtual();
    const Ponto::Registro r = Ponto::marcar(DM->Conexao, p);
    if (!r.gravado()) {
        // Nothing written: the screen stays as it was.
        Mensagem::info(Ponto::mensagemRecusa(QDateTime(p.data, p.hora), r));
        return;
    }
    // The punch type is kept for the success panel's text.
    Tipo = r.tipo;
    lblCodPonto->setText(QString::number(r.chave));
    m_nomeSucesso = p.nome;
    // The photo is taken only after the punch is stored, so a failed photo never undoes the punch.
    if (tParametros().sim(QStringLiteral("FOTO_PONTO")))
        tirarFoto(r.chave);

    // The kiosk stays open for the next person: the panel is shown, the next predicted code
    // appears and the employee, password and notes are cleared. Choosing index 0 makes
    // funcionarioEscolhido return at once.
    if (m_quiosque) {
        iniciarTimer1(0);
        mostrarCodigoPrevisto();
        escolherFuncionario(0);
        edtSenha->clear();
        edtObs->clear();
    } else {
        // The book is reopened so its list shows the new punch.
        m_livro->reabrir();
        accept();
    }
}

void TFrmCadPonto::tirarFoto(qint64 chave)
{
    // The camera writes <installation>/<key>.bmp; made a JPEG, it goes to img/pnt.
    const QString base = Caminhos::naInstalacao(QString::number(chave));
    if (!capturarFoto(this, base + QStringLiteral(".bmp")))
        return;
    // If conversion throws, the bitmap is deleted and the punch keeps no photo.
    try {
        ConverteParaJpeg(base);
    } catch (const ErroSistema &) {
        QFile::remove(base + QStringLiteral(".bmp"));
        return; // the punch stands without its photo
    }
    // An empty result from guardarFoto means the photo was not kept, so the JPEG is deleted.
    if (Ponto::guardarFoto(DM->Conexao, chave, base + QStringLiteral(".jpg")).isEmpty())
        QFile::remove(base + QStringLiteral(".jpg"));
}

// Tag 0 asks for the success panel and tag 1 for the error panel. Restarting at 1 ms shows the
// panel once the current handler returns.
void TFrmCadPonto::iniciarTimer1(int tag)
{
    m_tag = tag;
    Timer1->stop();
    Timer1->setInterval(1);
    Timer1->start();
}

// A small state machine. Tags 0 and 1 show their panel, set the tag to 3 and wait 5000 ms. The
// next tick, under any other tag, hides the panels, stops the timer and gives the form back. For
// example, a good read shows success at about 1 ms and clears at about 5 s.
void TFrmCadPonto::Timer1Timer()
{
    m_conteudo->setEnabled(false);
    switch (m_tag) {
    case 0: {
        edtCracha->setReadOnly(true);
        const QDateTime agora = Relogio::agora();
        // The date and time shown come from the clock at display time, not from the stored punch.
        lblSucesso->setText(kBranco.repeated(5) + QStringLiteral("Marcação Efetuada com Sucesso! ") + kBranco.repeated(2)
                            + QStringLiteral("Funcionário: ") + m_nomeSucesso + kBranco + QStringLiteral("Tipo: ") + Tipo
                            + kBranco + QStringLiteral("Data: ") + agora.date().toString(QStringLiteral("dd/MM/yyyy"))
                            + kBranco + QStringLiteral("Hora: ") + agora.time().toString(QStringLiteral("HH:mm:ss"))
                            + kBranco.repeated(3) + QStringLiteral("Por Favor, Aguarde para a Próxima Marcação...!"));
        pnlSucesso->setGeometry(rect());
        pnlSucesso->show();
        pnlSucesso->raise();
        Timer1->setInterval(5000);
        m_tag = 3;
        break;
    }
    case 1:
        edtCracha->setReadOnly(true);
        lblErro->setText(QStringLiteral("Erro na Leitura do Cartão") + kBranco.repeated(5)
                         + QStringLiteral("Aguarde para Tentar Novamente..."));
        pnlErro->setGeometry(rect());
        pnlErro->show();
        pnlErro->raise();
        Timer1->setInterval(5000);
        m_tag = 3;
        break;
    default:
        edtCracha->setReadOnly(false);
        pnlSucesso->hide();
        pnlErro->hide();
        lblSucesso->clear();
        Timer1->stop();
        m_tag = 0;
        Timer1->setInterval(1);
        Tipo.clear();
        m_conteudo->setEnabled(true);
        // Selecting the old badge code lets the next read replace it.
        edtCracha->selectAll();
        edtCracha->setFocus();
        break;
    }
}

void TFrmCadPonto::Timer2Timer()
{
    // When unchecked, the values typed by hand are kept.
    if (!chkAtualizar->isChecked())
        return;
    const QDateTime agora = Relogio::agora();
    dtData->setDate(agora.date());
    dtHora->setTime(agora.time());
}

void TFrmCadPonto::chkAtualizarClick()
{
    const bool auto_ = chkAtualizar->isChecked();
    if (auto_)
        Timer2Timer();
    dtData->setEnabled(!auto_);
    dtHora->setEnabled(!auto_);
}

void TFrmCadPonto::btnCancelarClick()
{
    // Clears the book's OP before it reopens. reject() goes through done(), which stops the timers
    // first.
    m_livro->OP.clear();
    reject();
    m_livro->reabrir();
}

void TFrmCadPonto::done(int r)
{
    // done() is the common close path for accept, reject and Esc. Stopping both timers here keeps
    // any tick from running after the dialog closes.
    Timer1->stop();
    Timer2->stop();
    Sessao::atual().FotoOculta = false;
    QDialog::done(r);
}
