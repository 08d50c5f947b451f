#pragma once
// A database put in read-only mode as an administrator does it, with the
// engine's gfix, in another process: no connection of this process may be
// attached to the file meanwhile.
#include "base/UnitDM.h"
#include "platform/Backup.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

inline void modoDoBanco(const QString &caminho, const char *modo)
{
    QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (gfix.isEmpty())
        gfix = QFileInfo(Backup::ServicoGbak::executavel()).absolutePath() + QStringLiteral("/gfix");
    QProcess p;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("ISC_USER"), TDM::usuario());
    amb.insert(QStringLiteral("ISC_PASSWORD"), TDM::senha());
    p.setProcessEnvironment(amb);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(gfix, {QStringLiteral("-mode"), QString::fromLatin1(modo), caminho});
    ASSERT_TRUE(p.waitForFinished(60000)) << gfix.toStdString();
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}

inline void somenteLeitura(const QString &caminho) { modoDoBanco(caminho, "read_only"); }

// The mode the engine reports for the database of `c`.
inline bool emSomenteLeitura(ConexaoBanco &c)
{
    return c.valor(QStringLiteral("SELECT MON$READ_ONLY FROM MON$DATABASE")).toInt() == 1;
}
