#include "platform/Estacao.h"
#include "platform/Processos.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QLocale>
#include <QNetworkInterface>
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

QString idMaquina()
{
    static const QString id = [] {
        const QString doSistema = QString::fromLatin1(QSysInfo::machineUniqueId()).trimmed();
        if (!doSistema.isEmpty())
            return doSistema;
        const QString pasta = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                            + QStringLiteral("/zentro-vedez");
        QFile f(pasta + QStringLiteral("/maquina.id"));
        if (f.open(QIODevice::ReadOnly)) {
            const QString guardado = QString::fromLatin1(f.readAll()).trimmed();
            if (!guardado.isEmpty())
                return guardado;
            f.close();
        }
        const QString novo = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QDir().mkpath(pasta);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(novo.toLatin1());
        return novo;
    }();
    return id;
}

} // namespace Estacao
