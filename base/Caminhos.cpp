/*
 * Resolves paths against two process-wide settings, the installation folder and the external root.
 * Each is held in a function-local static string that starts empty, and an empty value means the
 * default is used: the running application's folder (the current folder before a QCoreApplication
 * exists), and ZV_RAIZ_C or /opt/zentro/C. naInstalacao and mapearWindows both build their results
 * through juntar. real gives one name per file, whatever path reaches it.
 */
#include "base/Caminhos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace Caminhos {
namespace {
// A function-local static exists from its first use, whatever order the globals are initialised
// in.
QString &pasta()
{
    static QString p;
    return p;
}
QString &raiz()
{
    static QString r;
    return r;
}
// Backslashes become slashes and leading slashes are dropped, so the relative part can never
// replace the base: juntar("/opt/x", "\\img\\cli") gives "/opt/x/img/cli".
QString juntar(const QString &base, QString relativo)
{
    relativo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (relativo.startsWith(QLatin1Char('/')))
        relativo.remove(0, 1);
    // An empty relative part yields the cleaned base itself, with no trailing slash.
    if (relativo.isEmpty())
        return QDir::cleanPath(base);
    return QDir::cleanPath(base + QLatin1Char('/') + relativo);
}
} // namespace

QString pastaInstalacao()
{
    // The default is not cached, so the answer changes from the current folder to the
    // application's folder once an application object exists.
    if (pasta().isEmpty()) {
        if (QCoreApplication::instance())
            return QCoreApplication::applicationDirPath();
        return QDir::currentPath();
    }
    return pasta();
}

void definirPastaInstalacao(const QString &p) { pasta() = p; }

QString raizExterna()
{
    if (!raiz().isEmpty())
        return raiz();
    // While no root has been set, the environment is read again on every call.
    const QByteArray env = qgetenv("ZV_RAIZ_C");
    return env.isEmpty() ? QStringLiteral("/opt/zentro/C") : QString::fromLocal8Bit(env);
}

void definirRaizExterna(const QString &r) { raiz() = r; }

QString naInstalacao(const QString &relativo) { return juntar(pastaInstalacao(), relativo); }

QString mapearWindows(const QString &caminhoWindows)
{
    // Only a drive letter, a colon and a separator match, so "C:foo" is returned unchanged.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (!drive.match(caminhoWindows).hasMatch())
        return caminhoWindows;
    // mid(3) drops the "X:\" prefix whatever the letter; the drive letter plays no further part,
    // so "D:\Tevra\x" and "C:\Tevra\x" map to the same place.
    QString resto = caminhoWindows.mid(3);
    resto.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "quintara" must be the whole first folder, in any case: "Quintara\img\a.png" maps to
    // <instalação>/img/a.png, while "QuintaraX\a" goes under raizExterna() as "QuintaraX/a".
    static const QRegularExpression quintara(QStringLiteral("^quintara(/|$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const auto m = quintara.match(resto);
    if (m.hasMatch())
        return juntar(pastaInstalacao(), resto.mid(m.capturedLength()));
    return juntar(raizExterna(), resto);
}

QString real(const QString &caminho)
{
    const QFileInfo f(caminho);
    const QString canonico = f.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the absolute path is then cleaned
    // but its links are not resolved.
    return canonico.isEmpty() ? QDir::cleanPath(f.absoluteFilePath()) : canonico;
}

} // namespace Caminhos
