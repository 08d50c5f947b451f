#include "platform/Estacao.h"
#include "platform/Processos.h"
#include "base/Caminhos.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QLocale>
#include <QNetworkInterface>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

namespace Estacao {

QString formatoDataCurta() { return QLocale::system().dateFormat(QLocale::ShortFormat); }

bool abrirConfiguracaoRegional()
{
    // The regional settings of the desktops found on Debian workstations.
    const struct {
        const char *programa;
        const char *argumento;
    } ferramentas[] = {
        {"gnome-control-center", "region"},
        {"systemsettings", "kcm_regionandlang"},
        {"xfce4-settings-manager", nullptr},
        {"lxqt-config-locale", nullptr},
    };
    for (const auto &f : ferramentas) {
        const QString caminho = QStandardPaths::findExecutable(QString::fromLatin1(f.programa));
        if (caminho.isEmpty())
            continue;
        QStringList args;
        if (f.argumento)
            args << QString::fromLatin1(f.argumento);
        if (Plataforma::processos().iniciar(caminho, args))
            return true;
    }
    return false;
}

QString ipLocal()
{
    QString loopback;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        if (!(i.flags() & QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries()) {
            const QHostAddress a = e.ip();
            if (a.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            if (a.isLoopback()) {
                loopback = a.toString();
                continue;
            }
            return a.toString().left(15);
        }
    }
    return loopback.isEmpty() ? QStringLiteral("127.0.0.1") : loopback;
}

namespace {

QStringList &arquivosId()
{
    static QStringList a;
    return a;
}
QString &computador()
{
    static QString c;
    return c;
}

QString lerId(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.read(256)).trimmed();
}

// The id kept in `arquivo`, written there first when there is none: a new
// one is written beside it and takes the name only when no other process
// wrote it meanwhile, so every process of the machine reads the same id.
QString idGuardado(const QString &arquivo)
{
    if (const QString guardado = lerId(arquivo); !guardado.isEmpty())
        return guardado;
    const QFileInfo info(arquivo);
    const bool criar = !info.absoluteDir().exists();
    if (!QDir().mkpath(info.absolutePath()))
        return {};
    // A folder made here is read by every user of the machine.
    if (criar)
        QFile::setPermissions(info.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                       | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                       | QFileDevice::ExeOther);
    const QString novo = QUuid::createUuid().toString(QUuid::Id128);
    QFile temp(arquivo + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128));
    if (!temp.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return {};
    const bool escrito = temp.write(novo.toLatin1()) == novo.size() && temp.flush();
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    temp.close();
    if (!escrito) {
        temp.remove();
        return {};
    }
    if (!temp.rename(arquivo))
        temp.remove(); // another process wrote it first: its id is the machine's
    return lerId(arquivo);
}

// Where the machine's own id is kept when the system has none.
QString arquivoDaMaquina() { return Caminhos::mapearWindows(QStringLiteral("C:\\Zentro\\maquina.id")); }

// The id the system gives the machine; empty when it gives none.
QString idDoSistema()
{
    const QStringList arquivos = arquivosId().isEmpty()
                                     ? QStringList{QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")}
                                     : arquivosId();
    for (const QString &a : arquivos)
        if (const QString id = lerId(a); !id.isEmpty())
            return id;
    return {};
}

QString lugarComId(const QString &id, const QString &lugar)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((id + QLatin1Char('\n') + lugar).toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

QString idMaquina()
{
    if (const QString id = idDoSistema(); !id.isEmpty())
        return id;
    // The same for every user of the machine, or none: an id of the user's
    // own (or of this run) would make each user another machine, and each
    // of them another printer starting its coupons again.
    return idGuardado(arquivoDaMaquina());
}

QString semIdentificacao()
{
    if (!idMaquina().isEmpty())
        return {};
    // What to do about the machine's folder: make it where it is missing,
    // open it to every user where it stands.
    const QString pasta = QFileInfo(arquivoDaMaquina()).absolutePath();
    const QString fazer =
        QFileInfo(pasta).isDir()
            ? QStringLiteral("Dê permissão de leitura e gravação na pasta %1 a todos os usuários desta máquina")
            : QStringLiteral("Crie a pasta %1 com permissão de leitura e gravação para todos os usuários desta máquina");
    return QStringLiteral(
               "Esta máquina não tem uma identificação que todos os seus usuários leiam: não há /etc/machine-id e o "
               "arquivo %1 não pôde ser lido nem criado. %2 (ou crie /etc/machine-id, com \"sudo "
               "systemd-machine-id-setup\") e tente de novo. Até lá, a impressora fiscal e a conversão em DAV não "
               "podem ser usadas nesta máquina.")
        .arg(arquivoDaMaquina(), fazer.arg(pasta));
}

QString idNestaMaquina(const QString &lugar)
{
    const QString id = idMaquina();
    return id.isEmpty() ? QString() : lugarComId(id, lugar);
}

QString idAnteriorNestaMaquina(const QString &lugar)
{
    const QString sistema = idDoSistema();
    if (sistema.isEmpty())
        return {};
    const QString guardado = lerId(arquivoDaMaquina());
    return guardado.isEmpty() || guardado == sistema ? QString() : lugarComId(guardado, lugar);
}

QString nomeComputador()
{
    return computador().isEmpty() ? QSysInfo::machineHostName() : computador();
}

void definirArquivosIdMaquina(const QStringList &arquivos) { arquivosId() = arquivos; }
void definirNomeComputador(const QString &nome) { computador() = nome; }

} // namespace Estacao
