// The data module against a real Firebird database.
#include "support/BancoTeste.h"
#include "support/ServidorAusente.h"
#include "base/Caminhos.h"
#include "base/Sessao.h"
#include "base/UnitLog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlField>
#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <functional>

class DataModule : public BancoTeste {
};

TEST_F(DataModule, ValorComAspasEAcentosGravadoComoDigitado)
{
    const QString login = QStringLiteral("D'Ávila");
    const QString senha = QStringLiteral("x'OR'1'='1");
    banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES (?, ?)"), {login, senha});
    const Linha l = banco().ler(QStringLiteral("SELECT LOGIN, SENHA FROM USUARIO WHERE LOGIN = ?"), {login});
    ASSERT_FALSE(l.vazia());
    EXPECT_EQ(l.texto("LOGIN"), login);
    EXPECT_EQ(l.texto("SENHA"), senha);
    // named values
    const Linha n = banco().ler(QStringLiteral("SELECT COUNT(*) AS N FROM USUARIO WHERE SENHA = :SENHA"),
                                ValoresNomeados{{QStringLiteral("SENHA"), senha}});
    EXPECT_EQ(n.inteiro("N"), 1);
}

TEST_F(DataModule, LinhaAusenteLeVazioEZero)
{
    const Linha l = banco().ler(QStringLiteral("SELECT * FROM USUARIO WHERE ID_USUARIO = ?"), {-1});
    EXPECT_TRUE(l.vazia());
    EXPECT_EQ(l.texto("LOGIN"), QString());
    EXPECT_EQ(l.inteiro("ID_USUARIO"), 0);
    EXPECT_TRUE(l.dinheiro("QUALQUER").zero());
    EXPECT_FALSE(l.data("DATA").isValid());
    EXPECT_FALSE(banco().valor(QStringLiteral("SELECT LOGIN FROM USUARIO WHERE ID_USUARIO = -1")).isValid());
    EXPECT_TRUE(banco().lerTodas(QStringLiteral("SELECT * FROM USUARIO WHERE 1 = 0")).isEmpty());
}

TEST_F(DataModule, TransacaoDesfeitaNaoDeixaNada)
{
    const auto contar = [&] {
        return banco().ler(QStringLiteral("SELECT COUNT(*) AS N FROM USUARIO")).inteiro("N");
    };
    const qint64 antes = contar();
    EXPECT_THROW(banco().emTransacao([&] {
        banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES (?, ?)"),
                         {QStringLiteral("NOVO"), QStringLiteral("1")});
        // the second statement fails: the whole operation goes
        banco().executar(QStringLiteral("INSERT INTO TABELA_QUE_NAO_EXISTE (A) VALUES (?)"), {1});
    }), ErroBanco);
    EXPECT_EQ(contar(), antes);
    EXPECT_FALSE(banco().emTransacao());

    {
        Transacao t(banco());
        banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES ('X', 'Y')"));
        // no confirmar(): rolled back when leaving the scope
    }
    EXPECT_EQ(contar(), antes);

    banco().emTransacao([&] {
        banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES ('X', 'Y')"));
    });
    EXPECT_EQ(contar(), antes + 1);
}

TEST_F(DataModule, RetornandoForaDeTransacaoFicaGravado)
{
    // A statement that returns a row must still be committed.
    const qint64 id = banco()
                          .valor(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES (?, ?) RETURNING ID_USUARIO"),
                                 {QStringLiteral("RET"), QStringLiteral("1")})
                          .toLongLong();
    EXPECT_GT(id, 1);
    banco().desconectar();
    banco().conectar();
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT LOGIN FROM USUARIO WHERE ID_USUARIO = ?"), {id}).texto("LOGIN"),
              QStringLiteral("RET"));
}

TEST_F(DataModule, DinheiroExatoIdaEVolta)
{
    banco().executar(QStringLiteral("CREATE TABLE T_VALOR (ID INTEGER, V NUMERIC(15,2), D NUMERIC(18,2))"));
    const std::int64_t valores[] = {0, 1, 10, 29, 110, 123456, -123456, 999999999999LL, 99999999999999LL, 70,
                                    4999999999995LL};
    int i = 0;
    for (std::int64_t c : valores) {
        const Dinheiro d = Dinheiro::deCentavos(c);
        banco().executar(QStringLiteral("INSERT INTO T_VALOR (ID, V, D) VALUES (?, ?, ?)"),
                         {++i, d.paraBanco(), d.paraBanco()});
        const Linha l = banco().ler(QStringLiteral("SELECT V, D FROM T_VALOR WHERE ID = ?"), {i});
        EXPECT_EQ(l.dinheiro("V").centavos(), c);
        EXPECT_EQ(l.dinheiro("D").centavos(), c);
    }
    // sums stay exact
    const Linha s = banco().ler(QStringLiteral("SELECT SUM(V) AS S FROM T_VALOR WHERE ID <= 4"));
    EXPECT_EQ(s.dinheiro("S").centavos(), 0 + 1 + 10 + 29);
    // a conditional update reports the rows it changed
    EXPECT_EQ(banco().executar(QStringLiteral("UPDATE T_VALOR SET V = V - ? WHERE ID = 3 AND V >= ?"),
                               {Dinheiro::deCentavos(5).paraBanco(), Dinheiro::deCentavos(5).paraBanco()}),
              1);
    EXPECT_EQ(banco().executar(QStringLiteral("UPDATE T_VALOR SET V = V - ? WHERE ID = 3 AND V >= ?"),
                               {Dinheiro::deCentavos(50).paraBanco(), Dinheiro::deCentavos(50).paraBanco()}),
              0);
}

TEST_F(DataModule, DatasEHorasVinculadas)
{
    banco().executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES (?)"), {QDate(2026, 2, 28)});
    const Linha l = banco().ler(QStringLiteral("SELECT DATA FROM ATUALIZACAO WHERE DATA = ?"), {QDate(2026, 2, 28)});
    EXPECT_EQ(l.data("DATA"), QDate(2026, 2, 28));
    EXPECT_EQ(l.texto("DATA"), QStringLiteral("28/02/2026"));
}

TEST_F(DataModule, GeradorReservaChaves)
{
    const qint64 a = banco().gerador(QStringLiteral("GEN_ID_USUARIO"), 1);
    const qint64 b = banco().gerador(QStringLiteral("GEN_ID_USUARIO"), 1);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(banco().gerador(QStringLiteral("GEN_ID_USUARIO"), 0), b);
    EXPECT_THROW(banco().gerador(QStringLiteral("GEN_ID_USUARIO, 1) FROM RDB$DATABASE; --"), 1), ErroBanco);
}

TEST_F(DataModule, ErroDoBancoChegaComOTextoDoMotor)
{
    try {
        banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES (?, ?)"),
                         {QStringLiteral("LOGIN_LONGO_DEMAIS"), QStringLiteral("1")});
        FAIL() << "devia falhar";
    } catch (const ErroBanco &e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("truncation"), Qt::CaseInsensitive)) << e.texto().toStdString();
        EXPECT_FALSE(e.conflito());
    }
}

TEST_F(DataModule, ConflitoComOutraEstacaoRepeteAOperacao)
{
    // Another workstation holds the row in an open transaction; our update
    // waits, fails with an update conflict when the other side commits, and
    // the whole operation runs again.
    std::atomic<bool> segurando{false};
    const QString caminho = banco().caminho();
    std::unique_ptr<QThread> outra(QThread::create([&] {
        ConexaoBanco c(QStringLiteral("OutraEstacao"), caminho);
        c.conectar();
        c.iniciarTransacao();
        c.executar(QStringLiteral("UPDATE USUARIO SET SENHA = 'B' WHERE ID_USUARIO = 1"));
        segurando = true;
        QThread::msleep(400);
        c.confirmarTransacao();
    }));
    outra->start();
    while (!segurando)
        QThread::msleep(5);

    int tentativas = 0;
    banco().emTransacao([&] {
        ++tentativas;
        banco().executar(QStringLiteral("UPDATE USUARIO SET SENHA = 'A' WHERE ID_USUARIO = 1"));
    });
    outra->wait();
    EXPECT_EQ(tentativas, 2);
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT SENHA FROM USUARIO WHERE ID_USUARIO = 1")).texto("SENHA"),
              QStringLiteral("A"));

    // Never resolved: the user is told after a few attempts.
    tentativas = 0;
    try {
        banco().emTransacao([&] {
            ++tentativas;
            throw ErroBanco(QStringLiteral("update conflicts with concurrent update"), QStringLiteral("-913"));
        });
        FAIL();
    } catch (const ErroBanco &e) {
        // Retried with short pauses for a bounded time, well beyond the
        // immediate retries that gave up under real contention.
        EXPECT_GT(tentativas, ConexaoBanco::kTentativas);
        EXPECT_EQ(e.texto(), QStringLiteral(
            "O registro está sendo alterado em outra estação. Aguarde um instante e tente novamente."));
        EXPECT_EQ(e.detalhe(), QStringLiteral("update conflicts with concurrent update"));
    }
}

TEST_F(DataModule, EsperaPorRegistroPresoTemLimite)
{
    // Another workstation stopped in the middle of an operation (a box left
    // open, a hung process) and holds the row well past our wait: our
    // operation is undone after the wait and the user is told the record is
    // in use; the retry of conflicts does not stretch the wait.
    banco().definirEsperaBloqueio(2);
    std::atomic<bool> segurando{false}, soltar{false};
    const QString caminho = banco().caminho();
    std::unique_ptr<QThread> outra(QThread::create([&] {
        ConexaoBanco c(QStringLiteral("EstacaoParada"), caminho);
        c.conectar();
        c.iniciarTransacao();
        c.executar(QStringLiteral("UPDATE USUARIO SET SENHA = 'B' WHERE ID_USUARIO = 1"));
        segurando = true;
        while (!soltar)
            QThread::msleep(10);
        c.confirmarTransacao();
    }));
    outra->start();
    while (!segurando)
        QThread::msleep(5);

    // The other side lets go only after our operation returned: without a
    // bounded wait this test never ends.
    int tentativas = 0;
    try {
        banco().emTransacao([&] {
            ++tentativas;
            banco().executar(QStringLiteral("INSERT INTO LOG (USUARIO, OPERACAO) VALUES ('A', 'ANTES')"));
            banco().executar(QStringLiteral("UPDATE USUARIO SET SENHA = 'A' WHERE ID_USUARIO = 1"));
        });
        ADD_FAILURE() << "devia desistir";
    } catch (const ErroBanco &e) {
        EXPECT_EQ(e.texto(), ConexaoBanco::textoEmUso());
        EXPECT_TRUE(e.bloqueioExpirado());
        EXPECT_FALSE(e.conflito());
        EXPECT_TRUE(textoParaUsuario(e).startsWith(ConexaoBanco::textoEmUso())) << textoParaUsuario(e).toStdString();
    }
    soltar = true;
    outra->wait();
    EXPECT_EQ(tentativas, 1);
    // Nothing of ours stayed; the other workstation's change did.
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO = 'ANTES'")).toInt(), 0);
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT SENHA FROM USUARIO WHERE ID_USUARIO = 1")).texto("SENHA"),
              QStringLiteral("B"));

    // A wait of zero or less is the default one.
    banco().definirEsperaBloqueio(0);
    EXPECT_EQ(banco().esperaBloqueio(), ConexaoBanco::kEsperaBloqueioPadrao);
}

TEST_F(DataModule, CaminhoDeServidorPassaInalterado)
{
    ConexaoBanco c(QStringLiteral("Servidor"), QString());
    c.definirCaminho(QStringLiteral("servidor:/dados/QUINTARA.FDB"));
    EXPECT_EQ(c.caminho(), QStringLiteral("servidor:/dados/QUINTARA.FDB"));
    EXPECT_EQ(Caminhos::mapearWindows(QStringLiteral("servidor:/dados/QUINTARA.FDB")),
              QStringLiteral("servidor:/dados/QUINTARA.FDB"));
}

TEST_F(DataModule, CaminhosWindowsMapeados)
{
    EXPECT_EQ(Caminhos::mapearWindows(QStringLiteral("C:\\Quintara\\img\\cli")), pasta() + QStringLiteral("/img/cli"));
    EXPECT_EQ(Caminhos::mapearWindows(QStringLiteral("C:\\Zentro\\Zentro PDV\\BD\\BANCO.FDB")),
              pasta() + QStringLiteral("/C/Zentro/Zentro PDV/BD/BANCO.FDB"));
    EXPECT_EQ(Caminhos::naInstalacao(QStringLiteral("BANCO DE DADOS\\Backups")),
              pasta() + QStringLiteral("/BANCO DE DADOS/Backups"));
}

TEST_F(DataModule, CompanheiroAusenteLevantaErroSoQuandoUsado)
{
    // Nothing connects the companion databases until a screen asks for them.
    EXPECT_FALSE(m_dm->ConexaoPDV.conectada());
    EXPECT_THROW(m_dm->ConexaoPDV.garantirConectada(), ErroBanco);
    EXPECT_TRUE(m_dm->Conexao.conectada());
}

TEST_F(DataModule, ConexaoPerdidaVoltaNaProximaInstrucao)
{
    banco().desconectar();
    // the next statement connects again
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT SCRIPT FROM PARAMETROS")).inteiro("SCRIPT"), 113);
}

// A database host that takes the connection and never answers. Whatever
// attaches again once the connection is gone (connecting, a screen's first
// statement or transaction, the report of the screen in use when a window is
// activated) gives up after the connection's few seconds and says the server
// did not answer, instead of holding the program for the client's minutes.
TEST_F(DataModule, ServidorQueNaoRespondeSeguraCadaAnexacaoPoucosSegundos)
{
    // The host keeps a connection silent for longer than an attachment may
    // take: one that waits for it past this fails the test instead of
    // holding it for minutes.
    constexpr int kSilencioS = 45, kMaximoMs = 30000;
    static_assert(ConexaoBanco::kEsperaConexaoS * 1000 < kMaximoMs && kMaximoMs < kSilencioS * 1000);
    Sessao::reiniciar();
    Sessao::atual().login = QStringLiteral("ADMIN");
    Sessao::atual().AuxNomePC = QStringLiteral("RECEPCAO2");
    ServidorAusente mudo{std::chrono::seconds(kSilencioS)};
    ASSERT_TRUE(mudo.ouvindo());
    const QString caminho = banco().caminho();
    banco().desconectar();
    banco().definirCaminho(mudo.caminho());
    const struct {
        const char *nome;
        std::function<void()> anexar;
    } casos[] = {
        {"conectar", [this] { banco().conectar(); }},
        {"primeira leitura", [this] { banco().ler(QStringLiteral("SELECT SCRIPT FROM PARAMETROS")); }},
        {"primeira operação",
         [this] { banco().emTransacao([this] { banco().executar(QStringLiteral("UPDATE PARAMETROS SET SCRIPT = SCRIPT")); }); }},
        {"tela atual", [] { AcaoAtual(QStringLiteral("Tela Principal")); }},
    };
    int tentativas = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QElapsedTimer t;
        t.start();
        try {
            c.anexar();
            ADD_FAILURE() << "attached to a host that never answers";
        } catch (const ErroBanco &e) {
            EXPECT_EQ(e.texto(), ConexaoBanco::textoSemResposta());
            EXPECT_EQ(textoParaUsuario(e), QString::fromUtf8("O servidor do banco de dados não respondeu."));
        }
        ASSERT_LT(t.elapsed(), kMaximoMs);
        EXPECT_GE(t.elapsed(), ConexaoBanco::kEsperaConexaoS * 1000 - 500);
        EXPECT_EQ(mudo.conexoes(), ++tentativas);
        EXPECT_FALSE(banco().conectada());
    }
    // Back on its database, the connection works as before.
    banco().definirCaminho(caminho);
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT SCRIPT FROM PARAMETROS")).inteiro("SCRIPT"), 113);
    Sessao::reiniciar();
}

TEST_F(DataModule, TextoFixoSemOPreenchimento)
{
    // CHAR columns and literals come back without the padding of their byte width.
    const Linha l = banco().ler(QStringLiteral(
        "SELECT 'S' AS FLAG, CAST('Á' AS CHAR(3)) AS C3, CAST(' a ' AS VARCHAR(5)) AS V FROM RDB$DATABASE"));
    EXPECT_EQ(l.texto("FLAG"), QStringLiteral("S"));
    EXPECT_EQ(l.valor("FLAG").toString(), QStringLiteral("S"));
    EXPECT_EQ(l.texto("C3"), QStringLiteral("Á"));
    EXPECT_EQ(l.texto("V"), QStringLiteral(" a ")); // variable text is kept as stored
}

TEST_F(DataModule, ColunaCharQueAceitaNuloSemPreenchimento)
{
    banco().executar(QStringLiteral("CREATE TABLE T_FLAG (A CHAR(1), B CHAR(1) NOT NULL)"));
    banco().executar(QStringLiteral("INSERT INTO T_FLAG (A, B) VALUES ('S', 'N')"));
    const Linha l = banco().ler(QStringLiteral("SELECT * FROM T_FLAG"));
    EXPECT_EQ(l.texto("A"), QStringLiteral("S"));
    EXPECT_EQ(l.texto("B"), QStringLiteral("N"));
    // A NULL stays NULL (stripping the padding must not turn it into "").
    banco().executar(QStringLiteral("UPDATE T_FLAG SET A = NULL"));
    const Linha n = banco().ler(QStringLiteral("SELECT A, B FROM T_FLAG"));
    EXPECT_TRUE(n.nulo("A"));
    EXPECT_FALSE(n.nulo("B"));
}

TEST_F(DataModule, InstrucaoPreparadaUmaVezEGuardadaComLimite)
{
    const QString sql = QStringLiteral("SELECT LOGIN FROM USUARIO WHERE ID_USUARIO = ?");
    const qint64 antes = banco().preparacoes();
    for (int i = 0; i < 50; ++i)
        banco().ler(sql, {i});
    banco().emTransacao([&] { banco().ler(sql, {1}); });
    EXPECT_EQ(banco().preparacoes() - antes, 1);

    // Distinct texts beyond the limit: the least recently used go first.
    const auto texto = [](int i) { return QStringLiteral("SELECT %1 AS N FROM RDB$DATABASE").arg(i); };
    const int n = ConexaoBanco::kComandosGuardados + 5;
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(banco().valor(texto(i)).toInt(), i);
    EXPECT_EQ(banco().comandosGuardados(), ConexaoBanco::kComandosGuardados);
    qint64 p = banco().preparacoes();
    banco().valor(texto(n - 1));
    EXPECT_EQ(banco().preparacoes(), p);
    banco().valor(texto(0));
    EXPECT_EQ(banco().preparacoes(), p + 1);
}

TEST_F(DataModule, InstrucaoGuardadaRodaDepoisDaConexaoPerdida)
{
    const QString sql = QStringLiteral("SELECT LOGIN FROM USUARIO WHERE ID_USUARIO = ?");
    const QString login = banco().ler(sql, {1}).texto("LOGIN");
    ASSERT_FALSE(login.isEmpty());
    const qint64 idAntes = banco().valor(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();

    cortarConexao(banco());
    // Between operations the loss costs nothing: the statement runs on a new connection.
    EXPECT_EQ(banco().ler(sql, {1}).texto("LOGIN"), login);
    EXPECT_NE(banco().valor(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong(), idAntes);
    EXPECT_EQ(banco().ler(sql, {1}).texto("LOGIN"), login);
}

TEST_F(DataModule, ConexaoPerdidaNoMeioDaTransacaoNaoTravaAEstacao)
{
    const auto contar = [&](const char *login) {
        return banco().valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE LOGIN = ?"), {QString::fromLatin1(login)})
            .toInt();
    };
    const QString inserir = QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES (?, '1')");
    try {
        banco().emTransacao([&] {
            banco().executar(inserir, {QStringLiteral("PRIMEIRO")});
            cortarConexao(banco());
            banco().executar(inserir, {QStringLiteral("SEGUNDO")});
        });
        FAIL() << "devia falhar";
    } catch (const ErroBanco &e) {
        EXPECT_TRUE(e.conexaoPerdida());
        EXPECT_TRUE(e.texto().startsWith(QStringLiteral("A conexão com o banco de dados foi perdida.")))
            << e.texto().toStdString();
        EXPECT_FALSE(e.detalhe().isEmpty());
    }
    EXPECT_FALSE(banco().emTransacao());
    // The next operation reconnects and finds nothing of the lost one.
    EXPECT_EQ(contar("PRIMEIRO"), 0);
    banco().emTransacao([&] { banco().executar(inserir, {QStringLiteral("TERCEIRO")}); });
    EXPECT_EQ(contar("TERCEIRO"), 1);

    // Lost while a grid's cursor is open: the cursor ends, nothing hangs.
    auto cursor = banco().abrirCursor(QStringLiteral("SELECT ID_USUARIO FROM USUARIO"));
    cortarConexao(banco());
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE LOGIN = 'TERCEIRO'")).toInt(), 1);
    EXPECT_TRUE(cursor->fim());
    EXPECT_TRUE(cursor->buscar(10).isEmpty());
}

TEST_F(DataModule, ValoresLidosEVinculadosComoPeloDriverDoQt)
{
    // Every caller reads rows as Qt's driver gives them: the same types and
    // values, NULL included, through the statement cache. Scaled numbers are
    // the one difference: Qt's driver passes them through a double ("12.5",
    // "-5e-04", "1e+05"); here they are the exact decimal text with every
    // place of the column.
    banco().executar(QStringLiteral(
        "CREATE TABLE T_TIPOS (ID INTEGER, PQ SMALLINT, GR BIGINT, V NUMERIC(15,2), Q NUMERIC(18,4), "
        "N4 NUMERIC(9,3), F DOUBLE PRECISION, D DATE, H TIME, M TIMESTAMP, C CHAR(3), T VARCHAR(20), "
        "B BLOB SUB_TYPE TEXT, BIN BLOB SUB_TYPE 0, L BOOLEAN)"));
    const QString inserir = QStringLiteral(
        "INSERT INTO T_TIPOS (ID, PQ, GR, V, Q, N4, F, D, H, M, C, T, B, BIN, L) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QList<QVariantList> linhas{
        {1, 7, Q_INT64_C(9000000000), QStringLiteral("1234.56"), QStringLiteral("-0.0005"), 12.5, 0.1,
         QDate(2026, 2, 28), QTime(23, 59, 58, 120), QDateTime(QDate(2026, 12, 10), QTime(10, 0, 1, 5)),
         QStringLiteral("Á"), QStringLiteral("D'ÁVILA 😀 %_"), QStringLiteral("linha 1\nação 😀"),
         QByteArray("\x00\x01\xff", 3), true},
        {2, -1, -1, QStringLiteral("12.00"), QStringLiteral("3"), QStringLiteral("-7.125"), -2.5, QDate(1900, 1, 1),
         QTime(0, 0), QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QString(), QString(), QString(), QByteArray(),
         false},
        {3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
         QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {4, 0, 0, QStringLiteral("100000.00"), QStringLiteral("98765432101.2345"), QStringLiteral("0.001"), 0.0,
         QDate(2026, 1, 1), QTime(0, 0), QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QString(), QString(), QString(),
         QByteArray(), false},
    };
    const QSet<QString> escaladas{QStringLiteral("V"), QStringLiteral("Q"), QStringLiteral("N4")};
    banco().emTransacao([&] {
        for (const QVariantList &l : linhas)
            banco().executar(inserir, l);
    });
    const QString ler = QStringLiteral("SELECT * FROM T_TIPOS ORDER BY ID");
    const auto nossas = banco().consultar(ler);
    QSqlQuery q(banco().banco());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ASSERT_TRUE(q.exec(ler));
    const QSqlRecord colunasQt = q.record();
    ASSERT_EQ(nossas.colunas.count(), colunasQt.count());
    for (int c = 0; c < colunasQt.count(); ++c) {
        EXPECT_EQ(nossas.colunas.fieldName(c), colunasQt.fieldName(c));
        EXPECT_EQ(nossas.colunas.field(c).metaType(), colunasQt.field(c).metaType()) << colunasQt.fieldName(c).toStdString();
    }
    int i = 0;
    while (q.next()) {
        ASSERT_LT(i, nossas.linhas.size());
        const Linha esperada(q.record());
        for (int c = 0; c < colunasQt.count(); ++c) {
            const QVariant a = nossas.linhas[i].valor(c), b = esperada.valor(c);
            const std::string onde = "linha " + std::to_string(i + 1) + " coluna " + colunasQt.fieldName(c).toStdString();
            EXPECT_EQ(a.typeId(), b.typeId()) << onde;
            EXPECT_EQ(a.isNull(), b.isNull()) << onde;
            if (escaladas.contains(colunasQt.fieldName(c)))
                EXPECT_NEAR(a.toString().toDouble(), b.toString().toDouble(), 1e-3) << onde;
            else
                EXPECT_EQ(a, b) << onde << ": " << a.toString().toStdString() << " / " << b.toString().toStdString();
        }
        ++i;
    }
    EXPECT_EQ(i, nossas.linhas.size());
    EXPECT_EQ(nossas.linhas[0].texto("T"), QStringLiteral("D'ÁVILA 😀 %_"));
    EXPECT_EQ(nossas.linhas[0].dinheiro("V").centavos(), 123456);
    const QStringList exatas{
        nossas.linhas[0].texto("V"), nossas.linhas[0].texto("Q"), nossas.linhas[0].texto("N4"),
        nossas.linhas[1].texto("V"), nossas.linhas[1].texto("Q"), nossas.linhas[1].texto("N4"),
        nossas.linhas[3].texto("V"), nossas.linhas[3].texto("Q"), nossas.linhas[3].texto("N4")};
    EXPECT_EQ(exatas, (QStringList{"1234.56", "-0.0005", "12.500", "12.00", "3.0000", "-7.125", "100000.00",
                                   "98765432101.2345", "0.001"}));
    // A round amount of six figures is money like any other.
    EXPECT_EQ(nossas.linhas[3].dinheiro("V").centavos(), 10000000);
}

TEST_F(DataModule, CursorLeOsMesmosValoresQueALeituraCompleta)
{
    // Reports and grids read large results through a cursor, a batch at a
    // time: every value must be what the full read gives (exact decimal text
    // of every sign and scale, CHAR without its padding, NULL numbers and
    // dates still NULL, local moments), also across batch boundaries.
    banco().executar(QStringLiteral("CREATE TABLE T_CURSOR (ID INTEGER, V NUMERIC(15,2), Q NUMERIC(18,4), "
                                    "P SMALLINT, C CHAR(3), T VARCHAR(10), M TIMESTAMP)"));
    const QList<QVariantList> linhas{
        {1, QStringLiteral("-0.05"), QStringLiteral("-0.0005"), 7, QStringLiteral("Á"), QStringLiteral(" a "),
         QDateTime(QDate(2026, 12, 10), QTime(23, 59, 59))},
        {2, QStringLiteral("0.00"), QStringLiteral("98765432101.2345"), -1, QStringLiteral("S"), QString(),
         QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
        {3, QVariant(), QVariant(), QVariant(), QStringLiteral("ABC"), QVariant(), QVariant()},
        {4, QStringLiteral("-9999999999999.99"), QStringLiteral("12.5"), 0, QStringLiteral(" B"),
         QStringLiteral("x"), QDateTime(QDate(2026, 2, 28), QTime(12, 0, 1))},
    };
    banco().emTransacao([&] {
        for (const QVariantList &l : linhas)
            banco().executar(QStringLiteral("INSERT INTO T_CURSOR VALUES (?, ?, ?, ?, ?, ?, ?)"), l);
    });
    const QString sql = QStringLiteral("SELECT ID, V, Q, P, C, T, M, CAST(V * 100 AS BIGINT) AS CENTAVOS "
                                       "FROM T_CURSOR ORDER BY ID");
    const auto completa = banco().consultar(sql);
    auto cursor = banco().abrirCursor(sql);
    QList<QVector<QVariant>> lidas;
    while (!cursor->fim())
        lidas.append(cursor->buscar(3));
    ASSERT_EQ(lidas.size(), completa.linhas.size());
    for (int i = 0; i < lidas.size(); ++i)
        for (int c = 0; c < completa.colunas.count(); ++c) {
            const QVariant a = lidas[i].value(c), b = completa.linhas[i].valor(c);
            const std::string onde = "linha " + std::to_string(i + 1) + " coluna " +
                                     completa.colunas.fieldName(c).toStdString();
            EXPECT_EQ(a.typeId(), b.typeId()) << onde;
            EXPECT_EQ(a.isNull(), b.isNull()) << onde;
            EXPECT_EQ(a, b) << onde << ": " << a.toString().toStdString() << " / " << b.toString().toStdString();
        }
    EXPECT_EQ(lidas[0].value(1).toString(), QStringLiteral("-0.05"));
    EXPECT_EQ(lidas[0].value(2).toString(), QStringLiteral("-0.0005"));
    EXPECT_EQ(lidas[0].value(4).toString(), QStringLiteral("Á"));
    EXPECT_EQ(lidas[0].value(5).toString(), QStringLiteral(" a "));
    EXPECT_EQ(lidas[0].value(6).toDateTime(), QDateTime(QDate(2026, 12, 10), QTime(23, 59, 59)));
    EXPECT_EQ(lidas[0].value(6).toDateTime().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(lidas[1].value(2).toString(), QStringLiteral("98765432101.2345"));
    EXPECT_EQ(lidas[2].value(1).isNull(), true);
    EXPECT_EQ(lidas[2].value(7).isNull(), true);
    EXPECT_EQ(lidas[3].value(1).toString(), QStringLiteral("-9999999999999.99"));
    EXPECT_EQ(lidas[3].value(2).toString(), QStringLiteral("12.5000"));
    EXPECT_EQ(lidas[3].value(4).toString(), QStringLiteral(" B"));
    EXPECT_EQ(lidas[3].value(7).toLongLong(), Q_INT64_C(-999999999999999));
}

TEST_F(DataModule, MarcadoresComNomeSoForaDeTextos)
{
    const Linha l = banco().ler(
        QStringLiteral("SELECT CAST(:A AS VARCHAR(10)) AS X, ':B' AS Y, CAST(:A AS VARCHAR(10)) || ':C' AS Z "
                       "FROM RDB$DATABASE /* :D */"),
        ValoresNomeados{{QStringLiteral("A"), QStringLiteral("um")}});
    EXPECT_EQ(l.texto("X"), QStringLiteral("um"));
    EXPECT_EQ(l.texto("Y"), QStringLiteral(":B"));
    EXPECT_EQ(l.texto("Z"), QStringLiteral("um:C"));
}

TEST_F(DataModule, ValoresDemaisRecusadosSemTocarNoBanco)
{
    EXPECT_THROW(banco().executar(QStringLiteral("UPDATE USUARIO SET SENHA = ? WHERE ID_USUARIO = ?"),
                                  {QStringLiteral("ZZZ"), 1, 3}),
                 ErroBanco);
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE SENHA = 'ZZZ'")).toInt(), 0);
}

// A companion program's database on the embedded engine is attached only
// while an operation of this program uses it: once any way of using it
// ends, the companion program (another process) opens its own file. While
// an operation holds it, it is this process's. The system's own database
// stays connected.
TEST_F(DataModule, CompanheiroEmbutidoSoltoAoFimDeCadaUso)
{
    prepararCompanheiros();
    ConexaoBanco &pdv = m_dm->ConexaoPDV;
    const QString arquivo = pdv.caminho();
    const QString contagem = QStringLiteral("SELECT 'VENDEDORES=' || COUNT(*) FROM VENDEDOR;");
    auto inserir = [&](int codigo) {
        pdv.executar(QStringLiteral("INSERT INTO VENDEDOR (CODIGO, NOME, PERCCOMISSAOPRAZO, PERCCOMISSAOVISTA, INATIVO) "
                                    "VALUES (?, 'LOJA', 0, 0, 'N')"),
                     {codigo});
    };
    struct Caso {
        const char *uso;
        std::function<void()> operacao;
        int vendedores; // what the other process reads after it
    } casos[] = {
        {"instrução avulsa", [&] { inserir(1); }, 1},
        {"leitura", [&] { EXPECT_EQ(pdv.valor(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR")).toInt(), 1); }, 1},
        {"transação", [&] { pdv.emTransacao([&] { inserir(2); inserir(3); }); }, 3},
        {"transação desfeita",
         [&] {
             EXPECT_THROW(pdv.emTransacao([&] {
                 inserir(4);
                 throw ErroSistema(QStringLiteral("desfeita"));
             }),
                          ErroSistema);
         },
         3},
        {"cursor",
         [&] {
             auto c = pdv.abrirCursor(QStringLiteral("SELECT CODIGO FROM VENDEDOR ORDER BY CODIGO"));
             EXPECT_EQ(c->buscar(2).size(), 2);
             EXPECT_TRUE(pdv.conectada());
         },
         3},
        {"garantirConectada", [&] { pdv.garantirConectada(); }, 3},
        {"uso que junta operações",
         [&] {
             const UsoBanco uso(pdv);
             {
                 const UsoBanco dentro(pdv);
                 inserir(5);
             }
             pdv.emTransacao([&] { inserir(6); });
             EXPECT_TRUE(pdv.conectada());
             const QString preso = lerEmOutroProcesso(arquivo, contagem);
             EXPECT_FALSE(preso.contains(QLatin1String("VENDEDORES="))) << preso.toStdString();
         },
         5},
    };
    for (const Caso &c : casos) {
        c.operacao();
        EXPECT_FALSE(pdv.conectada()) << c.uso;
        const QString lido = lerEmOutroProcesso(arquivo, contagem);
        EXPECT_TRUE(lido.contains(QStringLiteral("VENDEDORES=%1").arg(c.vendedores))) << c.uso << ": " << lido.toStdString();
    }
    EXPECT_TRUE(banco().conectada());
}

// A companion's file held by its own program (another process on the
// embedded engine): the use is refused naming that program and what to do,
// the engine's words and the file kept as the detail, and nothing stays
// attached; once the file is let go the next use attaches. A file of the
// system's own database held the same way keeps the advice about the server.
TEST_F(DataModule, ArquivoPresoPorOutroProgramaDizOQueFazer)
{
    prepararCompanheiros();
    const QString pastaPropria = pasta() + QStringLiteral("/proprio");
    QDir().mkpath(pastaPropria);
    ConexaoBanco proprio(QStringLiteral("Proprio"), copiarBancoModelo(pastaPropria, QStringLiteral("companion-pdv.fdb")));
    struct {
        const char *conexao;
        ConexaoBanco *c;
        const char *texto;
    } casos[] = {
        {"Zentro PDV", &m_dm->ConexaoPDV,
         "O Zentro PDV está com o seu banco de dados aberto nesta estação: feche ou aguarde o Zentro PDV e repita."},
        {"Zentro PDV (frente)", &m_dm->ConexaoPDVFrente,
         "O Zentro PDV está com o seu banco de dados aberto nesta estação: feche ou aguarde o Zentro PDV e repita."},
        {"Zentro Controle", &m_dm->ConexaoZentroControle,
         "O Zentro Controle está com o seu banco de dados aberto nesta estação: feche ou aguarde o Zentro Controle e "
         "repita."},
        {"banco do sistema", &proprio,
         "O arquivo do banco de dados já está aberto por outro programa; várias estações usam o servidor Firebird."},
    };
    const QString um = QStringLiteral("SELECT 1 FROM RDB$DATABASE");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.conexao);
        PosseEmOutroProcesso posse(c.c->caminho());
        ASSERT_TRUE(posse.segura()) << posse.saida().toStdString();
        for (int vez = 0; vez < 2; ++vez) { // an operation's hold, then a statement of its own
            try {
                if (vez == 0)
                    UsoBanco uso(*c.c);
                else
                    c.c->valor(um);
                ADD_FAILURE() << "o arquivo preso não recusou a conexão";
            } catch (const ErroBanco &e) {
                EXPECT_EQ(textoParaUsuario(e), QString::fromUtf8(c.texto));
                const QString detalhe = detalheParaUsuario(e);
                EXPECT_TRUE(detalhe.contains(QLatin1String("Database already opened with engine instance"))) << detalhe.toStdString();
                EXPECT_TRUE(detalhe.contains(c.c->caminho())) << detalhe.toStdString();
            }
            EXPECT_FALSE(c.c->conectada());
        }
        posse.soltar();
        {
            const UsoBanco uso(*c.c);
            EXPECT_EQ(c.c->valor(um).toInt(), 1);
        }
        EXPECT_EQ(c.c->conectada(), !c.c->soDuranteUso());
    }
}

// Only a file path is left between uses; a database on a server is shared
// by the server, and its connection is kept.
TEST_F(DataModule, CaminhoDeServidorOuDeArquivo)
{
    struct {
        const char *caminho;
        bool servidor;
    } casos[] = {{"servidor:/var/lib/firebird/3.0/data/BANCO.FDB", true},
                 {"127.0.0.1/3051:/srv/pdv/BANCO.FDB", true},
                 {"servidor:C:\\Zentro\\Zentro PDV\\BD\\BANCO.FDB", true},
                 {"/opt/zentro/C/Zentro/Zentro PDV/BD/BANCO.FDB", false},
                 {"C:\\Zentro\\Zentro PDV\\BD\\BANCO.FDB", false},
                 {"BD/BANCO.FDB", false}};
    for (const auto &c : casos)
        EXPECT_EQ(ConexaoBanco::caminhoDeServidor(QString::fromUtf8(c.caminho)), c.servidor) << c.caminho;
}
