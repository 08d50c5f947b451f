/*
 * Finds, raises or starts the companion point of sale. emExecucao scans /proc for processes whose
 * executable link or first two command-line arguments resolve to the program's path.
 * abrirZentroPDV first runs the hook set by definirAvisoAntesDeFaturar, then raises a running copy
 * with wmctrl, or starts a detached one in its folder with the session's key and password. The
 * hook is one function-local static shared by every caller.
 */
#include "platform/ProgramaCompanheiro.h"
#include "base/Caminhos.h"
#include "base/Mensagem.h"
#include "base/Sessao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace ProgramaCompanheiro {

namespace {

// /proc/<pid>/cmdline separates arguments by NUL bytes; empty pieces such as the trailing one are
// dropped, and an unreadable file gives an empty list.
QStringList linhaDeComando(const QString &pidDir)
{
    QFile f(pidDir + QStringLiteral("/cmdline"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bruto = f.readAll();
    QStringList args;
    for (const QByteArray &a : bruto.split('\0'))
        if (!a.isEmpty())
            args.append(QString::fromLocal8Bit(a));
    return args;
}

// An empty argument is refused, since QFileInfo would turn it into the current folder; relative
// arguments resolve against this program's folder.
bool mesmoArquivo(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

QList<qint64> emExecucao(const QString &programa)
{
    QList<qint64> achados;
    const QString alvo = QFileInfo(programa).absoluteFilePath();
    // The exe link holds a resolved path, so the canonical path also matches a program reached
    // through a symlink; it is empty when the file does not exist.
    const QString canonico = QFileInfo(programa).canonicalFilePath();
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entradas = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &e : entradas) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        // Skips non-numeric entries such as "self".
        if (!ok)
            continue;
        const QString dir = proc.filePath(e);
        // Empty when the link cannot be read, as for other users' processes; those fall back to
        // the command line.
        const QString exe = QFile::symLinkTarget(dir + QStringLiteral("/exe"));
        bool roda = !exe.isEmpty() && (exe == alvo || (!canonico.isEmpty() && exe == canonico));
        if (!roda) {
            const QStringList args = linhaDeComando(dir);
            // argv[0] of the program itself, or argv[1] of the interpreter running it
            for (int i = 0; i < qMin<qsizetype>(2, args.size()) && !roda; ++i)
                roda = mesmoArquivo(args[i], alvo);
        }
        if (roda)
            achados.append(pid);
    }
    return achados;
}

bool iniciar(const QString &programa, const QStringList &argumentos, const QString &pasta, qint64 *pid)
{
    return QProcess::startDetached(programa, argumentos, pasta, pid);
}

bool trazerParaFrente(const QString &tituloJanela)
{
    const QString wmctrl = QStandardPaths::findExecutable(QStringLiteral("wmctrl"));
    if (wmctrl.isEmpty())
        return false;
    return QProcess::execute(wmctrl, {QStringLiteral("-a"), tituloJanela}) == 0;
}


QString caminhoZentroPDV()
{
    return Caminhos::mapearWindows(QStringLiteral("C:\\Zentro\\Zentro PDV\\ZentroPDV.exe"));
}

QString pastaZentroPDV() { return Caminhos::mapearWindows(QStringLiteral("C:\\Zentro\\Zentro PDV\\")); }

QStringList argumentosZentroPDV()
{
    // "<key> <password>": the password may itself hold blanks.
    const QString aux = Sessao::atual().AuxUsu.trimmed();
    if (aux.isEmpty())
        return {};
    // "ana se nha" gives {"ana", "se nha"}; "ana" alone gives {"ana"}.
    const qsizetype espaco = aux.indexOf(QLatin1Char(' '));
    if (espaco < 0)
        return {aux};
    return {aux.left(espaco), aux.mid(espaco + 1)};
}

namespace {
std::function<void()> &avisoAntesDeFaturar()
{
    // A function-local static is built on first use, so setting it does not depend on static
    // initialisation order.
    static std::function<void()> aviso;
    return aviso;
}
} // namespace

void definirAvisoAntesDeFaturar(std::function<void()> aviso) { avisoAntesDeFaturar() = std::move(aviso); }

void avisarAntesDeFaturar()
{
    // An unset std::function would throw when called.
    if (avisoAntesDeFaturar())
        avisoAntesDeFaturar()();
}

Resultado abrirZentroPDV(qint64 *pid, Linha linha)
{
    avisarAntesDeFaturar();
    const QString programa = caminhoZentroPDV();
    const QList<qint64> rodando = emExecucao(programa);
    if (!rodando.isEmpty()) {
        // The raise's result is ignored: a running copy is reported even when no window could be
        // raised.
        trazerParaFrente(QStringLiteral("Zentro PDV"));
        if (pid)
            *pid = rodando.first();
        return Resultado::JaEmExecucao;
    }
    if (!QFileInfo(programa).isFile()) {
        Mensagem::aviso(QStringLiteral("O programa Zentro PDV não foi encontrado em:\n") + programa);
        return Resultado::NaoEncontrado;
    }
    const QStringList argumentos = linha == Linha::ComUsuario ? argumentosZentroPDV() : QStringList();
    if (!iniciar(programa, argumentos, pastaZentroPDV(), pid)) {
        Mensagem::erro(QStringLiteral("Não foi possível iniciar o programa Zentro PDV:\n") + programa);
        return Resultado::FalhaAoIniciar;
    }
    return Resultado::Iniciado;
}

} // namespace ProgramaCompanheiro

// Uses the defaults (no pid, user's command line) and drops the Resultado; failures were already
// shown to the user.
void abrirZentroPDV() { ProgramaCompanheiro::abrirZentroPDV(); }
