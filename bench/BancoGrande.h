#pragma once
// The big hotel of scripts/gerar-banco-grande as a benchmark takes it: the
// database given as the first argument, else $ZV_BANCO_GRANDE, else
// build/banco-grande/grande.fdb; and a copy of a database, which is what the
// benchmark works on, never the database given.
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <iostream>

inline QString caminhoBancoGrande(int argc, char **argv)
{
    QString origem = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("ZV_BANCO_GRANDE");
    if (origem.isEmpty())
        origem = QStringLiteral(ZV_RAIZ_FONTES "/build/banco-grande/grande.fdb");
    return origem;
}

// Copies `origem` over `destino`, writable by its owner; ends the program
// when it cannot.
inline QString copiarBanco(const QString &origem, const QString &destino)
{
    QFile::remove(destino);
    if (!QFile::copy(origem, destino)) {
        std::cerr << "não foi possível copiar " << origem.toStdString() << "\n";
        std::exit(1);
    }
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    return destino;
}
