/*
 * Lets a permitted user run typed SQL on the system's database, and builds the panel that offers
 * it. executarComando first asks podeExecutar, which rereads the logged user's row on each call,
 * then refuses a blank text, and otherwise runs the statement and its log line in one transaction.
 * Each refusal is logged by registrarRecusa in a transaction of its own. TPainelSuporte is built
 * hidden; mostrar sets its support buttons from the session's login, the global abrirSuporte and
 * the presence of the administration tool, and the Execute button turns the outcome into a
 * message.
 */
#include "core/PainelSuporte.h"
#include "base/Caminhos.h"
#include "base/Erros.h"
#include "base/Mensagem.h"
#include "base/Sessao.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"
#include "platform/Processos.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace PainelSuporte {

const char *const kMsgSucesso = "Comando Executado com Sucesso!";
const char *const kMsgErro = "Erro ao Executar Comando!";
const char *const kMsgSemPermissao =
    "Somente o Suporte (Login SUPORTE) ou um Usuário com Acesso Total Pode Executar Comandos no Banco de Dados!";
const char *const kLogComando = "Executou Comando no Banco de Dados";
const char *const kMotivoVazio = "Nenhum comando foi digitado.";
const char *const kDicaIBO =
    "Abre a ferramenta de administração do banco de dados (BANCO DE DADOS/IBO/IBOConsole.exe).";
const char *const kDicaIBOIndisponivel =
    "Indisponível nesta estação: a ferramenta de administração do banco de dados "
    "(BANCO DE DADOS/IBO/IBOConsole.exe) não está instalada ou não pode ser executada aqui.";

std::function<void()> abrirSuporte;

bool podeExecutar(ConexaoBanco &conexao)
{
    // A user id listed in ANULACAO reads as no row at all, the same as an id with no USUARIO row.
    const Linha u = conexao.ler(QStringLiteral("SELECT LOGIN, ACESSO_TOTAL FROM USUARIO WHERE ID_USUARIO = ? "
                                               "AND ID_USUARIO NOT IN (SELECT ID_USUARIO FROM ANULACAO)"),
                                {Sessao::atual().idUsuario});
    // An empty row denies. Otherwise either test grants, compared exactly, so a login "suporte" or
    // an ACESSO_TOTAL of "s" does not count.
    return !u.vazia()
        && (u.texto(QStringLiteral("LOGIN")) == QLatin1String("SUPORTE")
            || u.texto(QStringLiteral("ACESSO_TOTAL")) == QLatin1String("S"));
}

namespace {

// A statement that did not run, logged on its own: the attempt is on record
// too. A log that cannot be written does not hide the refusal.
void registrarRecusa(ConexaoBanco &conexao, const QString &resultado, const QString &sql, const QString &motivo)
{
    try {
        // The log line has a transaction of its own, apart from the statement's, so the attempt is
        // kept whether or not anything ran.
        conexao.emTransacao([&] {
            NovoRegistrarLog(conexao, QString::fromUtf8(kLogComando) + QStringLiteral(" -> ") + resultado, sql,
                             motivo);
        });
    } catch (const ErroSistema &semLog) {
        // Only ErroSistema is caught here, and the caller still returns its refusal.
        qWarning("Comando do suporte sem registro no log: %s", qPrintable(semLog.texto()));
    }
}

} // namespace

Resultado executarComando(ConexaoBanco &conexao, const QString &sql)
{
    // Rights are tested before the text, so a blank box from a user without rights is logged and
    // answered as SemPermissao.
    if (!podeExecutar(conexao)) {
        const QString motivo = QString::fromUtf8(kMsgSemPermissao);
        // The rights message serves as both the log line's result and its reason.
        registrarRecusa(conexao, motivo, sql, motivo);
        return Resultado::SemPermissao;
    }
    // A text of only spaces or line breaks counts as empty and never reaches the database.
    if (sql.trimmed().isEmpty()) {
        registrarRecusa(conexao, QString::fromUtf8(kMsgErro), sql, QString::fromUtf8(kMotivoVazio));
        return Resultado::Recusado;
    }
    const QString operacao = QString::fromUtf8(kLogComando) + QStringLiteral(" -> ");
    try {
        conexao.emTransacao([&] {
            // A negative count from executar is logged as 0. For 3 changed rows the result reads
            // "3 Registro(s) Alterado(s)".
            const int linhas = qMax(0, conexao.executar(sql));
            const QString resultado = QStringLiteral("%1 Registro(s) Alterado(s)").arg(linhas);
            // The log line is written inside the statement's transaction, so a failing log also
            // ends in the catch below, together with the statement.
            NovoRegistrarLog(conexao, operacao + resultado, sql, resultado);
        });
        return Resultado::Executado;
    } catch (const ErroSistema &erro) {
        QString palavras = erro.texto();
        // For a database error that carries engine detail, the user-facing text and that detail,
        // one per line, replace the plain error text in both the warning and the log.
        if (const auto *b = dynamic_cast<const ErroBanco *>(&erro))
            if (const QString motor = detalheParaUsuario(*b); !motor.isEmpty())
                palavras = textoParaUsuario(*b) + QLatin1Char('\n') + motor;
        qWarning("Comando do suporte recusado: %s", qPrintable(palavras));
        // Undone, and logged on its own.
        registrarRecusa(conexao, QString::fromUtf8(kMsgErro), sql, palavras);
        return Resultado::Recusado;
    }
}

QString programaIBO()
{
    // A fixed Windows path, turned into this workstation's location by Caminhos::mapearWindows.
    return Caminhos::mapearWindows(QStringLiteral("C:\\Quintara\\BANCO DE DADOS\\IBO\\IBOConsole.exe"));
}

bool ferramentaIBODisponivel()
{
    const QFileInfo f(programaIBO());
    // A missing path, a folder, or a file this workstation cannot execute all count as
    // unavailable.
    return f.isFile() && f.isExecutable();
}

} // namespace PainelSuporte

TPainelSuporte::TPainelSuporte(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlSuporte"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *l = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Suporte"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    l->addWidget(titulo);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Stretch factor 1 gives the text box all the height the title and the buttons leave.
    l->addWidget(Memo1, 1);
    auto *botoes = new QHBoxLayout;
    btnExecutar = new QPushButton(QStringLiteral("Executar"), this);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnComandosZentro = new QPushButton(QStringLiteral("Comandos Zentro"), this);
    btnIBO = new QPushButton(QStringLiteral("IBO"), this);
    for (QPushButton *b : {btnExecutar, btnCancelar, btnComandosZentro, btnIBO})
        botoes->addWidget(b);
    botoes->addStretch();
    l->addLayout(botoes);
    connect(btnExecutar, &QPushButton::clicked, this, &TPainelSuporte::btnExecutarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TPainelSuporte::btnCancelarClick);
    connect(btnComandosZentro, &QPushButton::clicked, this, &TPainelSuporte::btnComandosZentroClick);
    connect(btnIBO, &QPushButton::clicked, this, &TPainelSuporte::btnIBOClick);
    // The panel is built hidden, and only mostrar shows it.
    hide();
}

void TPainelSuporte::mostrar()
{
    // This is an exact comparison: only the login "SUPORTE" sees the two support buttons, and
    // total access alone does not.
    const bool suporte = Sessao::atual().login == QLatin1String("SUPORTE");
    btnComandosZentro->setVisible(suporte);
    // The button is enabled only while abrirSuporte holds a target.
    btnComandosZentro->setEnabled(bool(PainelSuporte::abrirSuporte));
    btnIBO->setVisible(suporte);
    // Availability is checked on each showing, so a tool installed or removed in the meantime is
    // reflected.
    const bool ibo = PainelSuporte::ferramentaIBODisponivel();
    btnIBO->setEnabled(ibo);
    btnIBO->setToolTip(QString::fromUtf8(ibo ? PainelSuporte::kDicaIBO : PainelSuporte::kDicaIBOIndisponivel));
    show();
    raise();
    Memo1->setFocus();
}

// Runs the box's whole text through executarComando on DM->Conexao. A database refusal shows only
// kMsgErro here; its words go to the warning output and the log.
void TPainelSuporte::btnExecutarClick()
{
    // The text stays in the box and the panel stays open either way.
    switch (PainelSuporte::executarComando(DM->Conexao, Memo1->toPlainText())) {
    case PainelSuporte::Resultado::Executado:
        Mensagem::info(QString::fromUtf8(PainelSuporte::kMsgSucesso));
        break;
    case PainelSuporte::Resultado::Recusado:
        Mensagem::info(QString::fromUtf8(PainelSuporte::kMsgErro));
        break;
    case PainelSuporte::Resultado::SemPermissao:
        Mensagem::aviso(QString::fromUtf8(PainelSuporte::kMsgSemPermissao));
        break;
    }
}

void TPainelSuporte::btnCancelarClick()
{
    // Clearing before hiding means the next mostrar starts with an empty box.
    Memo1->clear();
    hide();
}

void TPainelSuporte::btnComandosZentroClick()
{
    if (PainelSuporte::abrirSuporte)
        PainelSuporte::abrirSuporte();
}

void TPainelSuporte::btnIBOClick()
{
    // The tool went away since the panel was shown: the desk is told.
    if (!PainelSuporte::ferramentaIBODisponivel()) {
        btnIBO->setEnabled(false);
        btnIBO->setToolTip(QString::fromUtf8(PainelSuporte::kDicaIBOIndisponivel));
        Mensagem::info(QString::fromUtf8(PainelSuporte::kDicaIBOIndisponivel));
        return;
    }
    const QString programa = PainelSuporte::programaIBO();
    // The tool starts with no arguments and its own folder as the working directory.
    Plataforma::processos().iniciar(programa, {}, QFileInfo(programa).path());
}
