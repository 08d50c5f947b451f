#pragma once
// The simulated fiscal printer of an installation, and the fiscal documents
// recorded on the stays, as the fiscal tests set them up and read them.
#include "base/UnitDM.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace ImpressoraFiscalTeste {

// Writes the installation's BemaFI32.ini pointing at the printer's folder
// (`impressora`, "ecf" unless said: another folder is another printer) and
// creates that folder; false when either could not be made.
inline bool instalar(const QString &pastaInstalacao, const QString &impressora = QStringLiteral("ecf"))
{
    if (!QDir().mkpath(pastaInstalacao + QLatin1Char('/') + impressora))
        return false;
    QFile ini(QDir(pastaInstalacao).filePath(QStringLiteral("BemaFI32.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    return ini.write(QStringLiteral("[Simulador]\nPasta=%1\n").arg(impressora).toUtf8()) > 0;
}

// The hand-overs recorded on the stays: "<stay>|<destination>", oldest first.
inline QStringList registros(ConexaoBanco &banco)
{
    QStringList r;
    for (const Linha &l :
         banco.lerTodas(QStringLiteral("SELECT ID_ENTRADA, DESTINO FROM ENTREGA_FISCAL ORDER BY ID_ENTREGA_FISCAL")))
        r << QString::number(l.inteiro(QStringLiteral("ID_ENTRADA"))) + QLatin1Char('|')
                 + l.texto(QStringLiteral("DESTINO")).trimmed();
    return r;
}

} // namespace ImpressoraFiscalTeste
