#pragma once
// Test fixture with a fresh copy of the template database for each test,
// a data module connected to it, scripted messages and a frozen clock.
#include "base/UnitDM.h"
#include "support/MensagensRoteiro.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Ends a connection from the engine's side, as a server restart or a network
// failure would: a second attachment deletes its MON$ATTACHMENTS row. The
// connection itself learns of it at its next statement.
void cortarConexao(ConexaoBanco &c);

// What another process (isql-fb, as a companion program on this machine)
// answers when it opens `banco` (a file: the embedded engine; host:/path: the
// server) and runs `sql` (statements ending in ";"): its output and its
// errors. On the embedded engine it opens the file only when no process
// here keeps it attached.
QString lerEmOutroProcesso(const QString &banco, const QString &sql);

// Another process (isql-fb, as a companion program on this machine) holding
// the database file `banco` open on the embedded engine until soltar() or the
// end of the object. segura() is true once it answered a first statement,
// that is, once it holds the file.
class PosseEmOutroProcesso {
public:
    explicit PosseEmOutroProcesso(const QString &banco);
    ~PosseEmOutroProcesso();
    PosseEmOutroProcesso(const PosseEmOutroProcesso &) = delete;
    PosseEmOutroProcesso &operator=(const PosseEmOutroProcesso &) = delete;
    bool segura() const { return m_segura; }
    // What it printed (its errors when it could not open the file).
    QString saida() const { return QString::fromUtf8(m_saida); }
    // Ends the process (the file is free when this returns).
    void soltar();

private:
    std::unique_ptr<QProcess> m_isql;
    QByteArray m_saida;
    bool m_segura = false;
};

// Copies a template database (modelo.fdb or companion-<nome>.fdb) into `pasta`.
QString copiarBancoModelo(const QString &pasta, const QString &nomeModelo = QStringLiteral("modelo.fdb"));

class BancoTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Connects DM.ConexaoPDV / ConexaoPDVFrente / ConexaoZentroControle paths to
    // fresh copies of the companion templates (not connected yet: lazily).
    void prepararCompanheiros();

    ConexaoBanco &banco() { return m_dm->Conexao; }
    QString pasta() const { return m_pasta.path(); }

    std::unique_ptr<TDM> m_dm;
    QTemporaryDir m_pasta;
    std::unique_ptr<MensagensRoteiro> msg;
};
