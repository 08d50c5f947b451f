// Ending the program by a signal and the engine errors as the user reads them.
#include "base/Aplicacao.h"
#include "base/Erros.h"
#include "support/TelasTeste.h"

#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <functional>

namespace {
// The fixture puts the signal handling back in TearDown, because an ASSERT that fails inside a
// test returns before the test's own restore call and would otherwise leave the test's handler
// installed for the tests after it.
class Sinais : public TelasTeste {
protected:
    void TearDown() override
    {
        // Restoring comes before the base TearDown, so the handler (whose callback in these tests
        // writes to the database) is removed before the fixture's own cleanup runs.
        TAplicacao::restaurarSinais();
        TelasTeste::TearDown();
    }
};
} // namespace

// Each of SIGTERM and SIGINT is checked in turn, with a fresh presence row and a fresh handler for
// each one.
TEST_F(Sinais, TermOuIntRemovemAPresencaComAConexaoViva)
{
    for (int sinal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sinal);
        // This inserts a presence row for ADMIN on SERVIDOR; the count at the end expects the
        // callback's registrarSaidaPorSinal to have removed it.
        banco().executar(QStringLiteral("INSERT INTO ONLINE (ID_ONLINE, USUARIO, MAQUINA, ACAO) "
                                        "VALUES (GEN_ID(GEN_ID_ONLINE, 1), 'ADMIN', 'SERVIDOR', '')"));
        // It starts at 0, which is not the number of any signal, so the wait below can tell that
        // the callback has not yet run.
        int recebido = 0;
        ASSERT_TRUE(TAplicacao::tratarSinaisDeEncerramento([&](int s) {
            recebido = s;
            registrarSaidaPorSinal();
        }));
        // The signal is raised in this process, but the test does not check for the callback
        // straight away; it pumps the event loop first.
        std::raise(sinal);
        // This runs at most 100 rounds of up to 20 ms each, about 2 seconds in all, and stops as
        // soon as the callback has recorded the signal.
        for (int i = 0; i < 100 && recebido == 0; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(recebido, sinal);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ONLINE WHERE USUARIO = 'ADMIN' AND MAQUINA = 'SERVIDOR'")),
                  0);
        // Leaving by signal must be logged as the user's exit, and it must be the latest log
        // entry.
        EXPECT_EQ(logs().last(), QStringLiteral("ADMIN|Saiu do Sistema"));
        // Restoring inside the loop lets the next signal's handler be installed on a clean state.
        TAplicacao::restaurarSinais();
    }
}

TEST_F(Sinais, ErrosDoMotorExplicadosEmPortugues)
{
    // Each case holds a statement, its bound values and the exact Portuguese sentence the user
    // must read.
    struct Caso {
        const char *sql;
        QVariantList valores;
        const char *inicio;
    };
    // ANA gives the UPDATE a row to hit. The INSERT with ID_USUARIO 1 expects that key to be taken
    // already, which makes it a duplicate key.
    banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES ('ANA', '1')"));
    const Caso casos[] = {
        {"INSERT INTO USUARIO (ID_USUARIO, LOGIN, SENHA) VALUES (1, 'OUTRO', '1')", {},
         "Já existe um registro com este valor. Nada foi gravado."},
        {"UPDATE USUARIO SET LOGIN = ? WHERE LOGIN = 'ANA'", {QStringLiteral("UM LOGIN COMPRIDO DEMAIS")},
         "Um texto informado é maior do que o campo permite. Nada foi gravado."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        try {
            // Running inside emTransacao means the failing statement leaves nothing written.
            banco().emTransacao([&] { banco().executar(QString::fromUtf8(c.sql), c.valores); });
            // This is reached only when the statement did not throw.
            ADD_FAILURE() << "devia falhar";
        } catch (const ErroBanco &e) {
            // The sentence alone; the engine's own words are the detail.
            EXPECT_EQ(textoParaUsuario(e), QString::fromUtf8(c.inicio));
            // For engine errors, the detail is the engine's own text, unchanged.
            EXPECT_EQ(detalheParaUsuario(e), e.texto());
        }
    }
    // Errors of the engine that no user should read in English: each as a
    // Portuguese sentence naming the cause, the engine's words kept as detail.
    const struct {
        // A std::function lets lambdas that capture this, and connections built on the spot, sit
        // in one array.
        std::function<void()> falha;
        const char *inicio;
    } motor[] = {
        {[this] { banco().valor(QStringLiteral("SELECT X FROM TABELA_QUE_NAO_EXISTE")); },
         "O banco de dados não tem uma tabela que o programa usa (banco de outra versão)."},
        {[this] { banco().valor(QStringLiteral("SELECT COLUNA_QUE_NAO_EXISTE FROM USUARIO")); },
         "O banco de dados não tem uma coluna que o programa usa (banco de outra versão)."},
        {[this] { banco().emTransacao([&] { banco().executar(QStringLiteral("EXECUTE PROCEDURE NAO_EXISTE")); }); },
         "O banco de dados recusou a operação. Nada foi gravado."},
        {[this] {
             // This connection is aimed at a folder that does not exist, so connecting fails with
             // a file-not-found error from the engine.
             ConexaoBanco outro(QStringLiteral("inexistente"), QString());
             outro.definirCaminho(pasta() + QStringLiteral("/nao-existe/BANCO.FDB"));
             outro.conectar();
         },
         "O arquivo do banco de dados não foi encontrado no caminho configurado."},
        {[this] {
             // The file holds 8192 bytes of 'x': it exists but is not a database, which separates
             // the case of a wrong file from that of a missing one.
             QFile f(pasta() + QStringLiteral("/texto.fdb"));
             // If this ASSERT fails, it only returns from the lambda; no exception is thrown, so
             // the ADD_FAILURE after the call reports it too.
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(8192, 'x'));
             f.close();
             ConexaoBanco outro(QStringLiteral("texto"), QString());
             outro.definirCaminho(f.fileName());
             outro.conectar();
         },
         "O arquivo indicado não é um banco de dados do Firebird."},
    };
    for (const auto &c : motor) {
        SCOPED_TRACE(c.inicio);
        try {
            c.falha();
            ADD_FAILURE() << "devia falhar";
        } catch (const ErroBanco &e) {
            // Every case in this array must be flagged as coming from the engine.
            EXPECT_TRUE(e.doMotor());
            EXPECT_EQ(textoParaUsuario(e), QString::fromUtf8(c.inicio));
            EXPECT_EQ(detalheParaUsuario(e), e.texto());
        }
    }
    // A sentence of ours is shown as it is.
    EXPECT_EQ(textoParaUsuario(ErroBanco(QStringLiteral("A operação foi desfeita."))),
              QStringLiteral("A operação foi desfeita."));
    // A sentence of our own carries no detail, so the detail is empty.
    EXPECT_EQ(detalheParaUsuario(ErroBanco(QStringLiteral("A operação foi desfeita."))), QString());
    // Built from textoConflito() with code -913: the user gets the retry sentence, and the
    // engine's deadlock words become the detail.
    ErroBanco conflito(ConexaoBanco::textoConflito(), QStringLiteral("-913"),
                       QStringLiteral("deadlock - update conflicts with concurrent update"));
    EXPECT_EQ(textoParaUsuario(conflito),
              QStringLiteral("O registro está sendo alterado em outra estação. Aguarde um instante e tente novamente."));
    EXPECT_EQ(detalheParaUsuario(conflito), QStringLiteral("deadlock - update conflicts with concurrent update"));
    // A sentence of ours over the engine's words (a companion database that
    // refused a row) keeps its own text; the words are its detail.
    const ErroBanco embrulhado(QStringLiteral("Não foi possível abrir o banco de dados do Zentro PDV. Nada foi alterado."),
                               QStringLiteral("-902"),
                               QStringLiteral("I/O error during \"open\" operation for file \"/x/BANCO.FDB\"\n"
                                              "-Error while trying to open file\n-No such file or directory"));
    // Even with code -902 and file-open words that would map to "not found", the wrapping sentence
    // is what the user reads.
    EXPECT_EQ(textoParaUsuario(embrulhado), embrulhado.texto());
    EXPECT_EQ(detalheParaUsuario(embrulhado), embrulhado.detalhe());
    // Through the central handler, as a screen's escaped error.
    msg->esperar(QStringLiteral("Já existe um registro com este valor. Nada foi gravado."),
                 QStringLiteral("x violation of PRIMARY or UNIQUE KEY constraint y"));
    // The error goes through the central handler as an exception_ptr. msg->esperar above fixes the
    // text and the detail the box must show; here the detail is the error's own text.
    TAplicacao::mostrarErro(std::make_exception_ptr(
        ErroBanco(QStringLiteral("x violation of PRIMARY or UNIQUE KEY constraint y"), QStringLiteral("-803"))));
}

// A database opened on a file that is not there, as a screen's escaped error:
// the box says so in Portuguese; the engine's English is only in its details.
TEST_F(Sinais, BancoAusenteEmPortuguesComOMotorNosDetalhes)
{
    // This is a connection to a path under a folder that does not exist.
    ConexaoBanco outro(QStringLiteral("ausente"), QString());
    outro.definirCaminho(pasta() + QStringLiteral("/nao-existe/BANCO.FDB"));
    // An empty expectation lets any box through; its contents are read back from mostradas()
    // below.
    msg->esperar(QString()); // its texts are checked below
    try {
        outro.conectar();
        FAIL() << "devia falhar";
    } catch (const ErroBanco &) {
        // current_exception is valid only inside the catch, which is why the handler is called
        // there.
        TAplicacao::mostrarErro(std::current_exception());
    }
    // Exactly one box must have been shown.
    ASSERT_EQ(msg->mostradas().size(), 1);
    const Mensagem::Pedido &p = msg->mostradas().first();
    EXPECT_EQ(p.tipo, Mensagem::Tipo::Erro);
    EXPECT_EQ(p.texto, QStringLiteral("O arquivo do banco de dados não foi encontrado no caminho configurado."));
    // Each English fragment must be missing from the main text and present in the details.
    for (const char *ingles : {"I/O error", "No such file or directory"}) {
        EXPECT_FALSE(p.texto.contains(QLatin1String(ingles))) << ingles;
        EXPECT_TRUE(p.detalhes.contains(QLatin1String(ingles))) << p.detalhes.toStdString();
    }
    // The details also name the missing path.
    EXPECT_TRUE(p.detalhes.contains(QStringLiteral("nao-existe/BANCO.FDB"))) << p.detalhes.toStdString();
}
