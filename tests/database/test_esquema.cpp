// The database as an installation brings it: the tables, keys and generators
// the code relies on, the rows that come with it, the key triggers, the
// deletion register and the views and procedure.
#include "support/BancoTeste.h"

namespace {

// Checks that a freshly installed database has the schema and seed data the program relies on,
// using the system catalog and the seeded rows themselves. The first test walks kTabelas to check
// each table, its primary-key column, its key generator and its insert trigger, then checks the
// views and the procedure. The other tests check seed rows, trigger and default behaviour, the
// deletion register, view and procedure sums, and the companion databases. Every query runs
// through the three Esquema helpers or directly on banco() from BancoTeste.
struct TabelaEsperada {
    // Compared for exact equality with the name stored in the catalog, so the case must match the
    // stored name.
    const char *tabela;
    const char *chave;    // "" for link tables without a key of their own
    const char *gerador;  // "" when the database does not fill the key
};

// Tables and keys the screens use (link tables have no key).
const TabelaEsperada kTabelas[] = {
    {"PARAMETROS", "ID_PARAMETROS", ""},
    {"USUARIO", "ID_USUARIO", "GEN_ID_USUARIO"},
    {"LOG", "ID_LOG", "GEN_ID_LOG"},
    {"ONLINE", "ID_ONLINE", "GEN_ID_ONLINE"},
    {"ATUALIZACAO", "ID_ATUALIZACAO", "GEN_ID_ATUALIZACAO"},
    {"ANULACAO", "ID_ANULACAO", "GEN_ID_ANULACAO"},
    {"CHAT", "ID_CHAT", "GEN_ID_CHAT"},
    {"LEMBRETE", "ID_LEMBRETE", "GEN_ID_LEMBRETE"},
    {"CLIENTE", "ID_CLIENTE", "GEN_ID_CLIENTE"},
    {"EMAIL", "ID_EMAIL", ""},
    {"TIPO_UH", "ID_TIPO_UH", "GEN_ID_TIPO_UH"},
    {"UH", "ID_UH", "GEN_ID_UH"},
    {"CARAC_UH", "ID_CARAC_UH", "GEN_ID_CARAC_UH"},
    {"CARAC_TIPO_UH", "ID_CARAC_TIPO_UH", "GEN_ID_CARAC_TIPO_UH"},
    {"PADRAO_ITEM", "ID_PADRAO_ITEM", "GEN_ID_PADRAO_ITEM"},
    {"PADRAO_PS", "ID_PADRAO_PS", "GEN_ID_PADRAO_PS"},
    {"PADRAO_UH", "ID_PADRAO_UH", "GEN_ID_PADRAO_UH"},
    {"PADRAO_PS_UH", "ID_PADRAO_PS_UH", "GEN_ID_PADRAO_PS_UH"},
    {"RESERVA", "ID_RESERVA", "GEN_ID_RESERVA"},
    {"RESERVA_UH", "", ""},
    {"WALK_IN", "ID_WALK_IN", "GEN_ID_WALK_IN"},
    {"HOSPEDE", "ID_HOSPEDE", "GEN_ID_HOSPEDE"},
    {"VEICULO", "ID_VEICULO", "GEN_ID_VEICULO"},
    {"OCUPACAO", "ID_OCUPACAO", "GEN_ID_OCUPACAO"},
    {"DESPESA_UH", "ID_DESPESA_UH", "GEN_ID_DESPESA_UH"},
    {"ITEM_ENTRADA", "", ""},
    {"PS_ENTRADA", "", ""},
    {"NOTA", "ID_NOTA", "GEN_ID_NOTA"},
    {"CAIXA", "ID_CAIXA", "GEN_ID_CAIXA"},
    {"RET_CAIXA", "ID_RET_CAIXA", "GEN_ID_RET_CAIXA"},
    {"ADIC_CAIXA", "ID_ADIC_CAIXA", "GEN_ID_ADIC_CAIXA"},
    {"DESPESA_AVULSA", "ID_DESPESA_AVULSA", "GEN_ID_DESPESA_AVULSA"},
    {"V_DESPESA_AVULSA", "ID_V_DESPESA_AVULSA", "GEN_ID_V_DESPESA_AVULSA"},
    {"V_I_DESPESA_AVULSA", "ID_V_I_DESPESA_AVULSA", "GEN_ID_V_I_DESPESA_AVULSA"},
    {"CHEQUE", "COD_GERAL_CHEQUE", "GEN_ID_CHEQUE"},
    {"PRODUTOS_SERVICOS", "ID_P_S", "GEN_ID_P_S"},
    {"PDV", "ID_PDV", "GEN_ID_PDV"},
    {"ITEM", "ID_ITEM", "GEN_ID_ITEM"},
    {"ITEM_HISTORICO", "ID_ITEM_HISTORICO", "GEN_ID_ITEM_HISTORICO"},
    {"FORNECEDOR", "ID_FORNECEDOR", "GEN_ID_FORNECEDOR"},
    {"NF", "ID_NF", "GEN_ID_NF"},
    {"PRODUTO", "ID_PRODUTO", "GEN_ID_PRODUTO"},
    {"GRUPO_PRODUTO", "ID_GRUPO_PRODUTO", "GEN_ID_GRUPO_PRODUTO"},
    {"MESA", "ID_MESA", "GEN_ID_MESA"},
    {"CHECK_IN", "ID_CHECK_IN", "GEN_ID_CHECK_IN"},
    {"CONSUMO", "ID_CONSUMO", "GEN_ID_CONSUMO"},
    {"DAV_LIBERADO", "ID_DAV_LIBERADO", "GEN_ID_DAV_LIBERADO"},
    {"CST", "ID_CST", "GEN_ID_CST"},
    {"TIPI", "ID_TIPI", "GEN_ID_TIPI"},
    {"TAB_CEST", "ID_TAB_CEST", "GEN_ID_TAB_CEST"},
    {"FUNCIONARIO", "ID_FUNCIONARIO", "GEN_ID_FUNCIONARIO"},
    {"PONTO", "ID_PONTO", "GEN_ID_PONTO"},
    {"ESCALA", "ID_ESCALA", "GEN_ID_ESCALA"},
    {"ESCALA_DET", "ID_ESCALA_DET", "GEN_ID_ESCALA_DET"},
    {"FUNCIONARIO_PAGAMENTO", "COD_GERAL_F_P", "GEN_ID_FUNCIONARIO_PAGAMENTO"},
    {"DIGITO9", "ID_DIGITO9", "GEN_ID_DIGITO9"},
};

class Esquema : public BancoTeste {
protected:
    // Joins the table's PRIMARY KEY constraint to the segments of its index to get the key
    // column's name. A table without a primary key gives no row, and link tables are expected to
    // compare equal to an empty string. ler yields a single Linha, so for a key of several columns
    // only one of them, in no set order, would be compared.
    QString chavePrimaria(const QString &tabela)
    {
        // The catalog stores names padded with blanks, so TRIM is needed before comparing with the
        // plain expected name.
        return banco()
            .ler(QStringLiteral(
                     "SELECT TRIM(S.RDB$FIELD_NAME) AS CAMPO FROM RDB$RELATION_CONSTRAINTS C "
                     "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                     "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                 {tabela})
            .texto(QStringLiteral("CAMPO"));
    }
    // True when the query, bound to the one name, returns at least one row. The SQL must hold
    // exactly one placeholder. It takes a C string so callers can pass catalog queries as
    // literals, read as Latin-1.
    bool existe(const char *sql, const QString &nome)
    {
        return !banco().ler(QString::fromLatin1(sql), {nome}).vazia();
    }
    // Reads the first column of the row as a 64-bit integer. Callers use it for COUNT(*) and also
    // for scalar reads such as SCRIPT, MAX(ID_FORNECEDOR) and SUM(QTD).
    qint64 contar(const QString &sql, const Valores &v = {})
    {
        return banco().ler(sql, v).valor(0).toLongLong();
    }
};

} // namespace

// ASSERT_TRUE inside the loop ends the whole test at the first missing table, so tables after it
// go unchecked. SCOPED_TRACE names the table in every failure inside the loop.
TEST_F(Esquema, TabelasChavesGeradoresEGatilhos)
{
    for (const auto &t : kTabelas) {
        const QString tabela = QString::fromLatin1(t.tabela);
        SCOPED_TRACE(t.tabela);
        // Views also live in RDB$RELATIONS. A NULL VIEW_BLR is what marks a real table here.
        ASSERT_TRUE(existe("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ? AND RDB$VIEW_BLR IS NULL", tabela));
        // For link tables the expected key is empty, so this line also checks that they have no
        // primary key at all.
        EXPECT_EQ(chavePrimaria(tabela), QString::fromLatin1(t.chave));
        // An empty generator name skips both the generator and the trigger check. PARAMETROS and
        // EMAIL, for example, keep a key column but have no generator.
        if (*t.gerador) {
            EXPECT_TRUE(existe("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?", QString::fromLatin1(t.gerador)));
            // The insert trigger is looked up by name only, as the table name plus _BI (e.g.
            // CLIENTE_BI). What its body does is covered by the trigger test below.
            EXPECT_TRUE(existe("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?", tabela + QStringLiteral("_BI")));
        }
    }
    // These three names must be views, the opposite VIEW_BLR test from the table check.
    for (const char *v : {"VW_CONFERENCIA", "VW_CONFERENCIA_PS", "VW_GRAF_ENTRADA"})
        EXPECT_TRUE(existe("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ? AND RDB$VIEW_BLR IS NOT NULL",
                           QString::fromLatin1(v)))
            << v;
    EXPECT_TRUE(existe("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ?", QStringLiteral("SP_MEL_RECEPCIONISTAS")));
}

// Checks the rows an installation brings: the single parameter row, the first user with full
// rights, a client, a product, and the non-empty reference tables.
TEST_F(Esquema, LinhasQueVemComAInstalacao)
{
    // Exactly one parameter row, so the unfiltered PARAMETROS reads below see that row and no
    // other.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PARAMETROS")), 1);
    // The SCRIPT value is pinned exactly. contar reads it as an integer.
    EXPECT_EQ(contar(QStringLiteral("SELECT SCRIPT FROM PARAMETROS")), 113);
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT MODO_MOTEL FROM PARAMETROS")).texto("MODO_MOTEL"), QStringLiteral("N"));

    // User 1 must exist, and the loop then requires each of its right flags to hold 'S'.
    const Linha u = banco().ler(QStringLiteral("SELECT * FROM USUARIO WHERE ID_USUARIO = 1"));
    ASSERT_FALSE(u.vazia());
    for (const char *d : {"INCLUI", "ALTERA", "EXCLUI", "CONSULTA", "IMPRIME", "UTILITARIOS", "PARAMETROS",
                          "MOVIMENTOS", "USUARIOS", "ACESSO_TOTAL"})
        EXPECT_EQ(u.texto(QString::fromLatin1(d)), QStringLiteral("S")) << d;

    // The seeded client 1 must exist and must not be marked as deleted.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE ID_CLIENTE = 1 AND EXCLUIDO = 'N'")), 1);
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT DESCRICAO FROM PRODUTOS_SERVICOS WHERE ID_P_S = 1")).texto("DESCRICAO"),
              QStringLiteral("DIARIA"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM EMAIL")), 1);
    // DIGITO9 must come with exactly this many rows. The tables in the next loop only need at
    // least one row.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DIGITO9")), 67);
    for (const char *t : {"CST", "TIPI", "TAB_CEST", "PRODUTO", "GRUPO_PRODUTO"})
        EXPECT_GT(contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))), 0) << t;

    // The next key after the seeded rows does not collide with them.
    for (const char *g : {"GEN_ID_USUARIO", "GEN_ID_CLIENTE", "GEN_ID_P_S", "GEN_ID_PDV", "GEN_ID_PRODUTO"})
        EXPECT_GE(banco().gerador(QString::fromLatin1(g), 0), 1) << g;
    // These inserts give no key, so the triggers draw from the generators just checked. A
    // generator still behind a seeded key would give a key that collides with that row.
    banco().executar(QStringLiteral("INSERT INTO CLIENTE (NOME) VALUES ('NOVO')"));
    banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES ('NOVO', 'X')"));
}

// An insert that brings its own key must keep it, and an insert without one must get the
// generator's next value.
TEST_F(Esquema, GatilhoGuardaChaveDadaEPreencheAusente)
{
    // A screen that reserved its key inserts with it; the trigger keeps it.
    const qint64 reservada = banco().gerador(QStringLiteral("GEN_ID_WALK_IN"), 1);
    // The reserved key is passed explicitly. The trigger may fill ID_WALK_IN only when it arrives
    // NULL.
    banco().executar(QStringLiteral("INSERT INTO WALK_IN (ID_WALK_IN, ID_CLIENTE, ID_UH, DATA_ENTRADA) VALUES (?, 1, 1, ?)"),
                     {reservada, QDate(2026, 12, 10)});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM WALK_IN WHERE ID_WALK_IN = ?"), {reservada}), 1);
    // Without a key the generator fills the next one.
    const qint64 nova = banco()
                            .valor(QStringLiteral("INSERT INTO WALK_IN (ID_CLIENTE, ID_UH, DATA_ENTRADA) VALUES (1, 1, ?) "
                                                  "RETURNING ID_WALK_IN"),
                                   {QDate(2026, 12, 10)})
                            .toLongLong();
    // Worked example: if the reservation returned 5, the generator moves only for the second
    // insert, which gets 6. A trigger that also drew a value for the explicit key would make this
    // 7.
    EXPECT_EQ(nova, reservada + 1);
}

// Inserts rows that give only their required columns and reads back the defaults the schema
// supplies.
TEST_F(Esquema, ValoresPadraoDeQuemInsereSemEles)
{
    // Only the client, unit and entry date are given, so every other WALK_IN column comes from its
    // default.
    banco().executar(QStringLiteral("INSERT INTO WALK_IN (ID_CLIENTE, ID_UH, DATA_ENTRADA) VALUES (1, 1, ?)"),
                     {QDate(2026, 12, 10)});
    // Reads the single WALK_IN row. The test relies on this insert being the only one.
    const Linha w = banco().ler(QStringLiteral("SELECT * FROM WALK_IN"));
    EXPECT_EQ(w.texto("BAIXA"), QStringLiteral("N"));
    EXPECT_EQ(w.texto("EXCLUIDO"), QStringLiteral("N"));
    // Money columns must default to a non-NULL zero, so an expression such as DINHEIRO + VISA over
    // a fresh row does not become NULL.
    for (const char *c : {"ADIANTADO", "DESCONTO", "ACRESCIMO", "DINHEIRO", "VISA", "NOTA"})
        EXPECT_TRUE(!w.nulo(QString::fromLatin1(c)) && w.dinheiro(QString::fromLatin1(c)).zero()) << c;

    banco().executar(QStringLiteral("INSERT INTO UH (NUMERO, ID_TIPO_UH) VALUES ('101', 1)"));
    // A new unit gets SITUACAO 'L' by default. EXCLUIDO is selected but not checked here.
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT SITUACAO, EXCLUIDO FROM UH")).texto("SITUACAO"), QStringLiteral("L"));

    // A new note defaults PAGO to 'N', and so does a unit expense below.
    banco().executar(QStringLiteral("INSERT INTO NOTA (ID_ENTRADA, VALOR) VALUES (1, 10)"));
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT PAGO FROM NOTA")).texto("PAGO"), QStringLiteral("N"));

    banco().executar(QStringLiteral("INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT) VALUES (1, 1, 1, 5)"));
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT PAGO FROM DESPESA_UH")).texto("PAGO"), QStringLiteral("N"));

    // The inserted product is found by its description and must default EXCLUIDO to 'N'.
    banco().executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (DESCRICAO, VALOR, ID_PDV) VALUES ('AGUA', 3, 1)"));
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT EXCLUIDO FROM PRODUTOS_SERVICOS WHERE DESCRICAO = 'AGUA'")).texto("EXCLUIDO"),
              QStringLiteral("N"));
}

// A deletion register row for one entity must leave every other entity's lists whole.
TEST_F(Esquema, AnulacaoDeUmaEntidadeNaoEscondeOutras)
{
    banco().executar(QStringLiteral("INSERT INTO FORNECEDOR (NOME) VALUES ('FORNECEDOR A')"));
    banco().executar(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF) VALUES ('FUNCIONARIO A', '529.982.247-25')"));
    banco().executar(QStringLiteral("INSERT INTO ITEM (DESCRICAO) VALUES ('TOALHA')"));
    // MAX returns the newest supplier key, the one just inserted.
    const qint64 fornecedor = contar(QStringLiteral("SELECT MAX(ID_FORNECEDOR) FROM FORNECEDOR"));
    // One deleted supplier: its row sets only that column.
    banco().executar(QStringLiteral("INSERT INTO ANULACAO (ID_FORNECEDOR) VALUES (?)"), {fornecedor});

    // The register row sets only ID_FORNECEDOR. Every other entity column must arrive as 0 from
    // its default.
    const Linha a = banco().ler(QStringLiteral("SELECT * FROM ANULACAO"));
    for (const char *c : {"ID_USUARIO", "ID_FUNCIONARIO", "ID_ITEM", "ID_PDV", "ID_TIPO_UH", "ID_CARAC_UH",
                          "COD_GERAL_CHEQUE", "ID_CLIENTE", "ID_P_S", "ID_RESERVA"}) {
        EXPECT_FALSE(a.nulo(QString::fromLatin1(c))) << c; // NOT IN over a NULL would hide every row
        // 0 matches no row whose keys start at 1, so a default of 0 excludes nothing from a NOT IN
        // list.
        EXPECT_EQ(a.inteiro(QString::fromLatin1(c)), 0) << c;
    }
    // Each query keeps the rows not named in ANULACAO. With the zero defaults every list keeps its
    // single row, except suppliers, where the one registered supplier disappears. The last query
    // repeats the employee list with an explicit filter on the 0.
    struct {
        const char *sql;
        qint64 linhas;
    } listas[] = {
        {"SELECT COUNT(*) FROM FUNCIONARIO WHERE ID_FUNCIONARIO NOT IN (SELECT ID_FUNCIONARIO FROM ANULACAO)", 1},
        {"SELECT COUNT(*) FROM ITEM WHERE ID_ITEM NOT IN (SELECT ID_ITEM FROM ANULACAO)", 1},
        {"SELECT COUNT(*) FROM USUARIO WHERE ID_USUARIO NOT IN (SELECT ID_USUARIO FROM ANULACAO)", 1},
        {"SELECT COUNT(*) FROM CLIENTE WHERE ID_CLIENTE NOT IN (SELECT ID_CLIENTE FROM ANULACAO)", 1},
        {"SELECT COUNT(*) FROM FORNECEDOR WHERE ID_FORNECEDOR NOT IN (SELECT ID_FORNECEDOR FROM ANULACAO)", 0},
        {"SELECT COUNT(*) FROM FUNCIONARIO WHERE ID_FUNCIONARIO NOT IN "
         "(SELECT ID_FUNCIONARIO FROM ANULACAO WHERE ID_FUNCIONARIO <> '0')", 1},
    };
    for (const auto &l : listas)
        EXPECT_EQ(contar(QString::fromLatin1(l.sql)), l.linhas) << l.sql;
}

// Checks the standard-contents views: items per unit type plus per unit, and minibar products the
// same way, with deleted entries left out.
TEST_F(Esquema, ConferenciaDosItensPadrao)
{
    // room type 1 has 2 towels; room 7 has 1 pillow; a deleted item is left out
    banco().executar(QStringLiteral("INSERT INTO ITEM (ID_ITEM, DESCRICAO) VALUES (10, 'TOALHA')"));
    banco().executar(QStringLiteral("INSERT INTO ITEM (ID_ITEM, DESCRICAO) VALUES (11, 'TRAVESSEIRO')"));
    banco().executar(QStringLiteral("INSERT INTO ITEM (ID_ITEM, DESCRICAO) VALUES (12, 'ROUPAO')"));
    // Unit type 1 gets 2 of item 10 and 1 of item 12. Room 7 gets 1 of item 11 on its own.
    banco().executar(QStringLiteral("INSERT INTO PADRAO_ITEM (ID_TIPO_UH, ID_ITEM, QTD) VALUES (1, 10, 2)"));
    banco().executar(QStringLiteral("INSERT INTO PADRAO_ITEM (ID_TIPO_UH, ID_ITEM, QTD) VALUES (1, 12, 1)"));
    banco().executar(QStringLiteral("INSERT INTO PADRAO_UH (ID_UH, ID_ITEM, QTD) VALUES (7, 11, 1)"));
    // Registering item 12 as deleted must drop its standard row from the view.
    banco().executar(QStringLiteral("INSERT INTO ANULACAO (ID_ITEM) VALUES (12)"));
    // Worked sum: 2 from type 1 plus 1 from room 7 gives 3. If deleted item 12 were kept, the sum
    // would be 4.
    EXPECT_EQ(contar(QStringLiteral("SELECT SUM(QTD) FROM VW_CONFERENCIA WHERE ID_TIPO_UH = 1 OR ID_UH = 7")), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VW_CONFERENCIA WHERE ID_ITEM = 12")), 0);

    // minibar: a product of the type and one of the room; a deleted product is left out
    banco().executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_P_S, DESCRICAO, VALOR, ID_PDV) VALUES (20, 'AGUA', 3, 1)"));
    // Product 21 is deleted through its own EXCLUIDO flag, not through ANULACAO.
    banco().executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_P_S, DESCRICAO, VALOR, ID_PDV, EXCLUIDO) "
                                    "VALUES (21, 'REFRI', 5, 1, 'S')"));
    banco().executar(QStringLiteral("INSERT INTO PADRAO_PS (ID_TIPO_UH, ID_P_S, QTD, VALOR) VALUES (1, 20, 2, 3)"));
    banco().executar(QStringLiteral("INSERT INTO PADRAO_PS (ID_TIPO_UH, ID_P_S, QTD, VALOR) VALUES (1, 21, 2, 5)"));
    // The per-room table names its product column ID_PS, while PADRAO_PS uses ID_P_S.
    banco().executar(QStringLiteral("INSERT INTO PADRAO_PS_UH (ID_UH, ID_PS, QTD) VALUES (7, 20, 1)"));
    banco().executar(QStringLiteral("INSERT INTO PADRAO_PS_UH (ID_UH, ID_PS, QTD) VALUES (7, 21, 1)"));
    // The view exposes the product under ID_ITEM. Product 20 gets 2 from the type plus 1 from room
    // 7, giving 3.
    EXPECT_EQ(contar(QStringLiteral("SELECT SUM(QTD) FROM VW_CONFERENCIA_PS WHERE ID_ITEM = 20")), 3);
    // Product 21, flagged deleted, appears in neither the type row nor the room row.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM VW_CONFERENCIA_PS WHERE ID_ITEM = 21")), 0);
}

// Builds four stays and one cash addition, then checks the entry chart for one day and the
// per-user ranking over two days.
TEST_F(Esquema, GraficoDeEntradasERankingDeRecepcionistas)
{
    const QDate d1(2026, 12, 1), d2(2026, 12, 2);
    // Adds one walk-in stay for client 1 and unit 1. Amounts are passed in cents and converted
    // with Dinheiro before binding.
    auto estadia = [&](const char *usuario, int adultos, const QDate &entrada, const QDate &saida, const char *baixa,
                       const char *excluido, qint64 dinheiro, qint64 visa) {
        banco().executar(QStringLiteral("INSERT INTO WALK_IN (ID_CLIENTE, ID_UH, DATA_ENTRADA, DATA_SAIDA, QTD_ADULTOS, "
                                        "BAIXA, EXCLUIDO, USUARIO_ENTRADA, DINHEIRO, VISA) VALUES (1, 1, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {entrada, saida, adultos, QString::fromLatin1(baixa), QString::fromLatin1(excluido),
                          QString::fromLatin1(usuario), Dinheiro::deCentavos(dinheiro).paraBanco(),
                          Dinheiro::deCentavos(visa).paraBanco()});
    };
    estadia("ANA", 1, d1, d2, "S", "N", 10000, 5050);
    estadia("ANA", 2, d1, d2, "S", "N", 10000, 0);
    // The only stay entered on day 2 itself, and it is still open.
    estadia("BIA", 4, d2, d2, "N", "N", 0, 0);       // open: no entry in the chart yet
    estadia("BIA", 3, d1, d2, "S", "S", 99900, 0);   // cancelled: counts nowhere
    banco().executar(QStringLiteral("INSERT INTO ADIC_CAIXA (DATA_ADIC, VALOR, DESCRICAO, TIPO, USUARIO) "
                                    "VALUES (?, ?, 'TROCO', 'Dinheiro', 'ANA')"),
                     {d2, Dinheiro::deCentavos(2500).paraBanco()});

    // Worked total for day 2: the closed stays 100.00 + 50.50 and 100.00, plus the 25.00 cash
    // addition, give 275.50 (27550 cents). Both closed stays entered on day 1 and count on day 2.
    // The open stay and the cancelled one add nothing.
    const Linha g = banco().ler(QStringLiteral("SELECT SUM(TOTAL) AS T FROM VW_GRAF_ENTRADA WHERE DATA = ?"), {d2});
    EXPECT_EQ(g.dinheiro("T").centavos(), 10000 + 5050 + 10000 + 2500);

    // The procedure takes the first and last date. The ORDER BY fixes which user is row 0.
    const auto linhas = banco().lerTodas(
        QStringLiteral("SELECT * FROM SP_MEL_RECEPCIONISTAS(?, ?) ORDER BY DESCRICAO"), {d1, d2});
    // Exactly two users appear. The second one appears because of the open stay, since its
    // cancelled stay counts nowhere.
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].texto("DESCRICAO"), QStringLiteral("ANA"));
    // The QTDn columns count stays by number of adults. The first user had one stay with 1 adult
    // and one with 2.
    EXPECT_EQ(linhas[0].inteiro("QTD1"), 1);
    EXPECT_EQ(linhas[0].inteiro("QTD2"), 1);
    // 25050 = 10000 + 5050 + 10000 cents. The stays' cash and card amounts count, and the 25.00
    // cash addition by the same user does not.
    EXPECT_EQ(linhas[0].dinheiro("VALOR").centavos(), 25050);
    EXPECT_EQ(linhas[1].texto("DESCRICAO"), QStringLiteral("BIA"));
    // The open 4-adult stay counts here although it is absent from the chart. The cancelled
    // 3-adult stay leaves QTD3 at 0.
    EXPECT_EQ(linhas[1].inteiro("QTD4"), 1);
    EXPECT_EQ(linhas[1].inteiro("QTD3"), 0);
}

TEST_F(Esquema, BancosDosProgramasCompanheiros)
{
    // Prepares the companion databases, and must run before their connections are used below.
    prepararCompanheiros();
    struct {
        ConexaoBanco *c;
        // Each companion database is paired with eight table names that must appear in its
        // catalog.
        const char *tabelas[8];
    } bancos[] = {
        {&m_dm->ConexaoPDV, {"USUARIOS_PDV", "CLIENTE", "ESTOQUE", "ECFALIQUOTA", "ORCAMENTO", "ITEMORCAMENTO", "EMPRESA", "VENDEDOR"}},
        {&m_dm->ConexaoZentroControle, {"USUARIO", "PRODUTO", "HISTORICO_PRODUTO", "CLIENTE", "PEDIDO", "RECEBER", "NFE", "COD_MUN_IBGE"}},
    };
    for (auto &b : bancos) {
        // Connects on demand before the catalog reads.
        b.c->garantirConectada();
        for (const char *t : b.tabelas)
            EXPECT_FALSE(b.c->ler(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
                                  {QString::fromLatin1(t)})
                             .vazia())
                << t;
    }
    // Generators are checked only in the point-of-sale database.
    for (const char *g : {"GEN_USUARIOS_PDV_ID", "GEN_CLIENTE_ID", "GEN_ESTOQUE_ID", "GEN_ORCAMENTO_ID"})
        EXPECT_FALSE(m_dm->ConexaoPDV.ler(QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"),
                                          {QString::fromLatin1(g)})
                         .vazia())
            << g;
}
