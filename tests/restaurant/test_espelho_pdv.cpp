// The point of sale's copy of the products: tax-rate codes and texts, the
// digests against vectors computed elsewhere, the row written by each
// operation, the generator, the export, and the product screens reaching it.
#include "base/Telas.h"
#include "restaurant/EspelhoPDV.h"
#include "restaurant/Produtos.h"
#include "restaurant/UnitCadProdutosServicos.h"
#include "restaurant/UnitProdutosServicos.h"
#include "support/TelasTeste.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// 75 characters: DESCRICAO keeps the first 60.
const QString kDescricao75 =
    QStringLiteral("BOLO DE CHOCOLATE COM COBERTURA DE BRIGADEIRO E RASPAS DE CHOCOLATE BRANCOX");
// The first 60 characters of kDescricao75. This is what the mirror's DESCRICAO column should hold,
// while DESCRIFISCAL keeps all 75.
const QString kDescricao60 = QStringLiteral("BOLO DE CHOCOLATE COM COBERTURA DE BRIGADEIRO E RASPAS DE CH");

// Before each test the fiscal parameter is switched on and the point-of-sale connection is open.
// The helpers then read the mirror through that connection and write products through the main
// database.
class Espelho_ : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        prepararCompanheiros();
        // The mirror is written only while UTILIZA_FISCAL is "S". The new-product test turns it to
        // "N" and checks that the ESTOQUE row count stays the same.
        parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("S"));
        pdv().garantirConectada();
    }
    void TearDown() override
    {
        // Screens opened or intercepted during a test are released before the base fixture's own
        // teardown runs.
        Telas::liberarTodas();
        TelasTeste::TearDown();
    }
    ConexaoBanco &pdv() { return DM->ConexaoPDV; }

    qint64 produto(qint64 chave, const QString &descricao, const QString &valor = QStringLiteral("3.50"),
                   int estoque = 0, const QString &sit = QStringLiteral("FF"), const QVariant &barras = {},
                   const QString &excluido = QStringLiteral("N"))
    {
        // Inserts straight into PRODUTOS_SERVICOS without going through Produtos::salvar, so no
        // mirror row is written. ID_PDV is always 1. An invalid barras becomes a typed null
        // string, which leaves CODIGO_BARRAS as NULL rather than empty. Returns chave so the
        // caller can keep it as the product's key.
        banco().executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_P_S, ID_PDV, DESCRICAO, VALOR, ESTOQUE, "
                                        "SIT_TRIBUT, CODIGO_BARRAS, EXCLUIDO) VALUES (?, 1, ?, ?, ?, ?, ?, ?)"),
                         {chave, descricao, valor, estoque, sit,
                          barras.isValid() ? barras : QVariant(QMetaType(QMetaType::QString)), excluido});
        return chave;
    }
    Linha estoque(qint64 codigo)
    {
        // Returns the mirror row whose CODIGO is the product key. When no row matches, the result
        // is empty, which the tests check with vazia().
        return pdv().ler(QStringLiteral("SELECT * FROM ESTOQUE WHERE CODIGO = ?"), {codigo});
    }
    qint64 linhasEstoque() { return pdv().valor(QStringLiteral("SELECT COUNT(*) FROM ESTOQUE")).toLongLong(); }
    qint64 gerador()
    {
        // GEN_ID with an increment of 0 reads the generator's current value without moving it, so
        // checking it has no effect on later inserts.
        return pdv().valor(QStringLiteral("SELECT GEN_ID(GEN_ESTOQUE_ID, 0) FROM RDB$DATABASE")).toLongLong();
    }
    // Every column of a mirror row as "COLUNA=valor" texts.
    QStringList colunas(qint64 codigo)
    {
        const Linha l = estoque(codigo);
        QStringList r;
        // Columns come in the record's field order. Comparing two lists therefore checks column
        // order as well as values.
        for (int i = 0; i < l.registro().count(); ++i)
            r << l.registro().fieldName(i) + QLatin1Char('=') + l.texto(l.registro().fieldName(i));
        return r;
    }
    // A minimal product accepted by Produtos::salvar. The value is typed the way the screen takes
    // it, with a decimal comma ("3,50"), unlike the SQL "3.50" used by produto().
    static Produtos::Produto novo(const QString &descricao)
    {
        Produtos::Produto p;
        p.idPdv = 1;
        p.descricao = descricao;
        p.cst = p.ncm = p.cest = p.estoque = p.minimo = QStringLiteral("0");
        p.valor = QStringLiteral("3,50");
        p.sitTribut = QStringLiteral("FF");
        return p;
    }
};

} // namespace

// Each situation code maps to a rate code, a rate text and a receipt code. "18" breaks the
// sequence with code 12 and receipt "07". An unknown code ("XX") and an empty one give three empty
// strings.
TEST_F(Espelho_, CodigoDaAliquotaETextosDaTabelaDoPdv)
{
    struct {
        const char *sit, *codigo, *aliquota, *cupom;
    } casos[] = {{"05", "1", "0500", "01"}, {"07", "2", "0700", "02"}, {"12", "3", "1200", "03"},
                 {"17", "4", "1700", "04"}, {"18", "12", "1800", "07"}, {"25", "5", "2500", "05"},
                 {"27", "6", "2700", "06"}, {"II", "7", "II", "II"},     {"FF", "8", "FF", "FF"},
                 {"NN", "9", "NN", "NN"},   {"XX", "", "", ""},           {"", "", "", ""}};
    // codigoAliquota is static, while the rate texts are read through an Espelho bound to the
    // point-of-sale connection.
    EspelhoPDV::Espelho e(pdv());
    for (const auto &c : casos) {
        EXPECT_EQ(EspelhoPDV::codigoAliquota(QString::fromLatin1(c.sit)), QString::fromLatin1(c.codigo)) << c.sit;
        const EspelhoPDV::Aliquota a = e.aliquota(QString::fromLatin1(c.sit));
        EXPECT_EQ(a.aliquota, QString::fromLatin1(c.aliquota)) << c.sit;
        EXPECT_EQ(a.codigoCupom, QString::fromLatin1(c.cupom)) << c.sit;
    }
}

// Vectors: MD5 of the joined texts in Windows-1252, computed with Python's
// hashlib ("12AGUA MINERAL07180012,50", "7D'ÁVILA CAFÉFFFF1200,50", ...).
TEST_F(Espelho_, DigestosContraVetoresIndependentes)
{
    struct {
        qint64 chave;
        QString descricao;
        const char *valor;
        qint64 estoque;
        const char *sit, *hash, *hash2;
    } casos[] = {
        {12, QStringLiteral("AGUA MINERAL"), "12.50", 40, "18", "D037889772AB5C66E940EF9F61A1E0F5",
         "D4B5E7A099C82AFAC37F163B400F55B6"},
        {7, QStringLiteral("D'ÁVILA CAFÉ"), "1200.50", 3, "FF", "02BD2B7CDBB67BA5FB3CCDD2A30B3C1A",
         "A284ECC09CD2DBDB004ED52BCA83FFB8"},
        // No rate for "XX": both texts empty; the description cut to 60.
        {5, kDescricao75, "0.00", 3, "XX", "C49DE75AEB723F40B1338A6087F8301C", "4C37A21B53E7652FCD9CF41E77BE2721"},
    };
    EspelhoPDV::Espelho e(pdv());
    for (const auto &c : casos) {
        EspelhoPDV::Produto p;
        p.chave = c.chave;
        p.descricao = c.descricao;
        p.valor = *Dinheiro::deSql(QString::fromLatin1(c.valor));
        p.estoque = c.estoque;
        p.sitTribut = QString::fromLatin1(c.sit);
        EXPECT_EQ(EspelhoPDV::hash(p, e.aliquota(p.sitTribut)), QString::fromLatin1(c.hash)) << c.chave;
        // hash2 is given the description already cut to 60 characters, matching what the mirror
        // stores in DESCRICAO. The third case's 75-character text is exactly where this matters.
        EXPECT_EQ(EspelhoPDV::hash2(p.chave, p.descricao.left(60), p.estoque), QString::fromLatin1(c.hash2))
            << c.chave;
    }
    // precoHash always writes two decimals with a comma, uses no thousands separator and drops the
    // sign. So "12.5" gives "12,50" and "-3" gives "3,00".
    struct {
        const char *sql, *hash;
    } precos[] = {{"1200.50", "1200,50"}, {"12.5", "12,50"},  {"0", "0,00"},
                  {"-3", "3,00"},         {"1234567.89", "1234567,89"}};
    for (const auto &c : precos)
        EXPECT_EQ(EspelhoPDV::precoHash(*Dinheiro::deSql(QString::fromLatin1(c.sql))), QString::fromLatin1(c.hash))
            << c.sql;
}

TEST_F(Espelho_, ProdutoNovoGravaALinhaInteiraEOGeradorVaiAoMaiorCodigo)
{
    // Rows the point of sale already has: the generator goes to 10, not to
    // the count 3, and its next product takes 11 without a clash.
    for (int c : {1, 2, 10})
        pdv().executar(QStringLiteral("INSERT INTO ESTOQUE (CODIGO, DESCRICAO) VALUES (?, ?)"),
                       {c, QStringLiteral("PDV %1").arg(c)});
    EspelhoPDV::Espelho e(pdv());
    // ajustarGerador moves GEN_ESTOQUE_ID to the largest CODIGO present, here 10, and returns that
    // value.
    EXPECT_EQ(e.ajustarGerador(), 10);
    EXPECT_EQ(gerador(), 10);
    // An insert without CODIGO is expected to receive 11, the value after the adjusted generator.
    // A row with that code must exist afterwards.
    pdv().executar(QStringLiteral("INSERT INTO ESTOQUE (DESCRICAO) VALUES ('DO BALCAO')"));
    EXPECT_FALSE(estoque(11).vazia());

    // With GEN_ID_P_S at 19, the next product gets key 20, which the assertions below rely on.
    banco().executar(QStringLiteral("SET GENERATOR GEN_ID_P_S TO 19"));
    Produtos::Produto p = novo(kDescricao75);
    // Screen format with a dot for thousands and a comma for decimals. The row must show it as
    // 1200.50 in all three price columns.
    p.valor = QStringLiteral("1.200,50");
    p.estoque = QStringLiteral("40");
    p.sitTribut = QStringLiteral("18");
    p.codigoBarras = QStringLiteral("7891234567895");
    const Produtos::Resultado r = Produtos::salvar(DM->Conexao, ModoEdicao::Incluir, 0, p);
    ASSERT_TRUE(r.salvo);
    ASSERT_EQ(r.chave, 20);
    EXPECT_EQ(r.erroEspelho, "");
    // The expected HASH is computed from the product as read back from the main database, together
    // with the rate texts for "18".
    const QString hash = EspelhoPDV::hash(*EspelhoPDV::lerProduto(banco(), 20), e.aliquota(QStringLiteral("18")));
    // Some columns come from fixed values: MED=UN, IAT=A, IPPT=T, INATIVO=N, BALANCA=N. QTDEEF
    // repeats QTDE, CODALIQUOTA=12 comes from situation "18", and HASH2 covers the 60-character
    // description.
    EXPECT_EQ(colunas(20),
              QStringList({"CODIGO=20", "CODBARRA=7891234567895", "REFERENCIA=", "DESCRICAO=" + kDescricao60,
                           "DESCRIFISCAL=" + kDescricao75, "MED=UN", "PRECOVENDA=1200.50", "PRECOPRAZO=1200.50",
                           "PRECO3=1200.50", "QTDE=40.000", "QTDEEF=40.000", "CODALIQUOTA=12", "INATIVO=N",
                           "BALANCA=N", "COD_NCM=", "IPI=0.00", "DESCONTOMAX=0.00", "IAT=A", "IPPT=T",
                           "GERA_REL_REPOSICAO=N", "PRINCIPIO_ATIVO=", "FABRICANTE=", "HASH=" + hash,
                           "HASH2=" + EspelhoPDV::hash2(20, kDescricao60, 40)}));
    // After the insert, the mirror's generator has followed the new code 20. A later insert
    // without a code cannot clash with it.
    EXPECT_EQ(gerador(), 20);

    // A quote typed in a description is stored as typed on both sides.
    const Produtos::Resultado aspas = Produtos::salvar(DM->Conexao, ModoEdicao::Incluir, 0, novo(QStringLiteral("D'ÁVILA CAFÉ")));
    ASSERT_TRUE(aspas.salvo);
    EXPECT_EQ(estoque(aspas.chave).texto(QStringLiteral("DESCRICAO")), QStringLiteral("D'ÁVILA CAFÉ"));
    // The generator again equals the key of the product just mirrored.
    EXPECT_EQ(gerador(), aspas.chave);

    // Without UTILIZA_FISCAL nothing reaches the point of sale.
    parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("N"));
    const qint64 antes = linhasEstoque();
    ASSERT_TRUE(Produtos::salvar(DM->Conexao, ModoEdicao::Incluir, 0, novo(QStringLiteral("SUCO"))).salvo);
    // The product is saved, but the ESTOQUE row count is unchanged.
    EXPECT_EQ(linhasEstoque(), antes);
}

TEST_F(Espelho_, AlteracaoCompraEExclusaoAtualizamSoALinhaQueExiste)
{
    const qint64 agua = produto(30, QStringLiteral("AGUA"), QStringLiteral("2.00"), 10, QStringLiteral("17"),
                                QStringLiteral("111"));
    // agua gets a mirror row just below, while sem never has one. The second half of the test
    // depends on that difference.
    const qint64 sem = produto(31, QStringLiteral("SEM ESPELHO"));
    EspelhoPDV::Espelho e(pdv());
    // incluir writes the row directly, with barcode "111", so the save below finds a row to
    // update.
    e.incluir(*EspelhoPDV::lerProduto(banco(), agua), QStringLiteral("111"));

    // Altered: the row is rewritten under the saved product's own key.
    Produtos::Produto p = novo(kDescricao75);
    p.valor = QStringLiteral("4,75");
    p.estoque = QStringLiteral("10");
    p.sitTribut = QStringLiteral("05");
    p.codigoBarras = QStringLiteral("12345678901234567890");
    Produtos::Resultado r = Produtos::salvar(DM->Conexao, ModoEdicao::Alterar, agua, p, 10);
    ASSERT_TRUE(r.salvo);
    EXPECT_EQ(r.erroEspelho, "");
    Linha l = estoque(agua);
    EXPECT_EQ(l.texto(QStringLiteral("DESCRICAO")), kDescricao60);
    EXPECT_EQ(l.texto(QStringLiteral("DESCRIFISCAL")), kDescricao75);
    EXPECT_EQ(l.texto(QStringLiteral("CODBARRA")), "12345678901234567890");
    EXPECT_EQ(l.texto(QStringLiteral("PRECOVENDA")), "4.75");
    // "05" maps to rate code 1, as in the first test's table.
    EXPECT_EQ(l.texto(QStringLiteral("CODALIQUOTA")), "1");
    const QString hashAlterado = l.texto(QStringLiteral("HASH"));
    EXPECT_EQ(hashAlterado, EspelhoPDV::hash(*EspelhoPDV::lerProduto(banco(), agua), e.aliquota(QStringLiteral("05"))));

    // A purchase: stock and HASH2 (over the 60 characters stored), HASH kept.
    r = Produtos::comprar(DM->Conexao, agua, kDescricao75, QStringLiteral("5"));
    ASSERT_TRUE(r.salvo);
    l = estoque(agua);
    EXPECT_EQ(l.texto(QStringLiteral("QTDE")), "15.000");
    EXPECT_EQ(l.texto(QStringLiteral("QTDEEF")), "15.000");
    EXPECT_EQ(l.texto(QStringLiteral("HASH2")), EspelhoPDV::hash2(agua, kDescricao60, 15));
    // The purchase rewrites only stock-related columns, so HASH keeps the value from the
    // alteration.
    EXPECT_EQ(l.texto(QStringLiteral("HASH")), hashAlterado);

    // Deleted: inactive, the row stays.
    r = Produtos::excluir(DM->Conexao, agua, kDescricao75);
    ASSERT_TRUE(r.salvo);
    // The row stays in the mirror and is marked inactive rather than removed.
    EXPECT_EQ(estoque(agua).texto(QStringLiteral("INATIVO")), "S");

    // A product without a mirror row gets none from any of the three.
    ASSERT_TRUE(Produtos::salvar(DM->Conexao, ModoEdicao::Alterar, sem, novo(QStringLiteral("SEM ESPELHO 2"))).salvo);
    ASSERT_TRUE(Produtos::comprar(DM->Conexao, sem, QStringLiteral("SEM ESPELHO 2"), QStringLiteral("3")).salvo);
    ASSERT_TRUE(Produtos::excluir(DM->Conexao, sem, QStringLiteral("SEM ESPELHO 2")).salvo);
    EXPECT_TRUE(estoque(sem).vazia());
    // Only agua's row exists, so none of the three operations created a row for sem.
    EXPECT_EQ(linhasEstoque(), 1);
}

// After each mirror operation the point of sale's program (another process,
// embedded engine) opens its database and reads what the operation wrote.
TEST_F(Espelho_, PdvAbreSeuBancoDepoisDeCadaEspelho)
{
    // Every case below works on product 40: the insert takes 40, and the later cases address it by
    // that key.
    banco().executar(QStringLiteral("SET GENERATOR GEN_ID_P_S TO 39"));
    Produtos::Produto p = novo(QStringLiteral("AGUA"));
    p.estoque = QStringLiteral("10");
    // The lambdas capture p by reference, and the cases run in order. "alterado" changes the
    // description saved by "novo", and each expected reading builds on the one before.
    struct Caso {
        const char *operacao;
        std::function<Produtos::Resultado()> gravar;
        const char *lido; // DESCRICAO|QTDE|INATIVO of product 40 in the point of sale
    } casos[] = {
        {"novo", [&] { return Produtos::salvar(DM->Conexao, ModoEdicao::Incluir, 0, p); }, "AGUA|10.000|N"},
        {"alterado",
         [&] {
             p.descricao = QStringLiteral("AGUA COM GAS");
             return Produtos::salvar(DM->Conexao, ModoEdicao::Alterar, 40, p, 10);
         },
         "AGUA COM GAS|10.000|N"},
        {"compra", [&] { return Produtos::comprar(DM->Conexao, 40, QStringLiteral("AGUA COM GAS"), QStringLiteral("5")); },
         "AGUA COM GAS|15.000|N"},
        {"excluido", [&] { return Produtos::excluir(DM->Conexao, 40, QStringLiteral("AGUA COM GAS")); },
         "AGUA COM GAS|15.000|S"},
    };
    for (const Caso &c : casos) {
        const Produtos::Resultado r = c.gravar();
        ASSERT_TRUE(r.salvo) << c.operacao;
        EXPECT_EQ(r.erroEspelho, "") << c.operacao;
        // The mirror connection is closed after each operation. The other process can then open
        // the embedded database file.
        EXPECT_FALSE(pdv().conectada()) << c.operacao;
        // TRIM removes padding from DESCRICAO. contains is used because the other process's output
        // may carry more text around the selected line.
        const QString lido = lerEmOutroProcesso(
            pdv().caminho(), QStringLiteral("SELECT 'ESTOQUE=' || TRIM(DESCRICAO) || '|' || QTDE || '|' || INATIVO "
                                            "FROM ESTOQUE WHERE CODIGO = 40;"));
        EXPECT_TRUE(lido.contains(QStringLiteral("ESTOQUE=") + QString::fromUtf8(c.lido))) << c.operacao << ": " << lido.toStdString();
    }
}

TEST_F(Espelho_, PdvInalcancavelGuardaOProdutoEDizOErro)
{
    pdv().desconectar();
    // The connection is closed and pointed at a folder that does not exist, so the next mirror
    // attempt must fail.
    pdv().definirCaminho(pasta() + QStringLiteral("/nao-existe/pdv.fdb"));
    const Produtos::Resultado r = Produtos::salvar(DM->Conexao, ModoEdicao::Incluir, 0, novo(QStringLiteral("AGUA")));
    ASSERT_TRUE(r.salvo);
    EXPECT_TRUE(r.erroEspelho.startsWith(Produtos::kMsgEspelhoFalhou));
    EXPECT_GT(r.erroEspelho.size(), Produtos::kMsgEspelhoFalhou.size()); // the engine's error follows
    // A mirror failure does not undo the product's save in the main database.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS_SERVICOS WHERE DESCRICAO = 'AGUA'")), 1);

    // The screen shows the error, then the usual success box.
    auto f = std::make_unique<TFrmProdutosServicos>();
    f->setAttribute(Qt::WA_DontShowOnScreen);
    f->show();
    ativar(f.get());
    f->lista->irParaLinha(f->tPS()->localizar(QStringLiteral("ID_P_S"), QString::number(r.chave)));
    // The screen is expected to show three boxes in order: the delete confirmation answered Yes,
    // then a box matched by an empty text, then the success message.
    msg->esperar(Produtos::kMsgConfirmaExclusao, Mensagem::Sim).esperar(QString()).esperar(Produtos::kMsgExcluido);
    f->btnExcluir->click();
    EXPECT_EQ(msg->pendentes(), 0);
    // Exactly three boxes were shown, and the middle one is the mirror error, of type Erro.
    ASSERT_EQ(msg->mostradas().size(), 3);
    EXPECT_EQ(msg->mostradas()[1].tipo, Mensagem::Tipo::Erro);
    EXPECT_TRUE(msg->mostradas()[1].texto.startsWith(Produtos::kMsgEspelhoFalhou));
}

// The point of sale's program holding its database: the product is saved
// here and the box says to close or wait for the point of sale; once the file
// is free the next product is mirrored.
TEST_F(Espelho_, PdvComOBancoAbertoGuardaOProdutoEDizOQueFazer)
{
    // The connection is closed here so that the file is held only by the other process.
    pdv().desconectar();
    PosseEmOutroProcesso posse(pdv().caminho());
    ASSERT_TRUE(posse.segura()) << posse.saida().toStdString();
    const Produtos::Resultado r = Produtos::salvar(DM->Conexao, ModoEdicao::Incluir, 0, novo(QStringLiteral("AGUA")));
    ASSERT_TRUE(r.salvo);
    // For a locked file the error is the usual prefix plus a specific hint, instead of the
    // engine's text.
    EXPECT_EQ(r.erroEspelho, Produtos::kMsgEspelhoFalhou
                                 + QStringLiteral("O Zentro PDV está com o seu banco de dados aberto nesta estação: feche "
                                                  "ou aguarde o Zentro PDV e repita."));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS_SERVICOS WHERE DESCRICAO = 'AGUA'")), 1);

    // Once the file is released, the next save mirrors normally and closes the connection again.
    posse.soltar();
    const Produtos::Resultado depois = Produtos::salvar(DM->Conexao, ModoEdicao::Incluir, 0, novo(QStringLiteral("CAFE")));
    ASSERT_TRUE(depois.salvo);
    EXPECT_EQ(depois.erroEspelho, QString());
    EXPECT_FALSE(pdv().conectada());
    EXPECT_EQ(estoque(depois.chave).texto(QStringLiteral("DESCRICAO")), QStringLiteral("CAFE"));
}

TEST_F(Espelho_, ExportacaoAtualizaOuInsereEMarcaOsExcluidos)
{
    // Three products set up three cases. CAFE is active and already mirrored, CHA is marked
    // EXCLUIDO, and BOLO is active but listed in ANULACAO.
    produto(40, QStringLiteral("CAFE"), QStringLiteral("5.00"), 7, QStringLiteral("18"), QStringLiteral("789"));
    produto(41, QStringLiteral("CHA"), QStringLiteral("4.00"), 2, QStringLiteral("FF"), QStringLiteral("790"),
            QStringLiteral("S"));
    produto(42, QStringLiteral("BOLO"), QStringLiteral("9.00"), 1, QStringLiteral("II"));
    banco().executar(QStringLiteral("INSERT INTO ANULACAO (ID_P_S) VALUES (42)"));
    // CAFE already has a row, with a bar code the point of sale keeps.
    pdv().executar(QStringLiteral("INSERT INTO ESTOQUE (CODIGO, CODBARRA, DESCRICAO) VALUES (40, '555', 'VELHO')"));

    // lerProdutos must return the products sorted by key.
    const QList<EspelhoPDV::Produto> produtos = EspelhoPDV::lerProdutos(banco());
    QList<qint64> chaves;
    for (const EspelhoPDV::Produto &p : produtos)
        chaves << p.chave;
    EXPECT_TRUE(std::is_sorted(chaves.begin(), chaves.end()));
    EspelhoPDV::Espelho e(pdv());
    QList<qint64> inseridos;
    // exportar returns true only when it inserts a new row. Updating an existing row returns
    // false.
    for (const EspelhoPDV::Produto &p : produtos)
        if (e.exportar(p))
            inseridos << p.chave;
    EXPECT_FALSE(inseridos.contains(40));
    EXPECT_TRUE(inseridos.contains(41));

    struct {
        qint64 chave;
        const char *barras, *inativo, *aliquota;
    } casos[] = {{40, "555", "N", "12"}, {41, "", "S", "8"}, {42, "", "S", "7"}};
    for (const auto &c : casos) {
        const Linha l = estoque(c.chave);
        EXPECT_EQ(l.texto(QStringLiteral("CODBARRA")), QString::fromLatin1(c.barras)) << c.chave;
        EXPECT_EQ(l.texto(QStringLiteral("INATIVO")), QString::fromLatin1(c.inativo)) << c.chave;
        EXPECT_EQ(l.texto(QStringLiteral("CODALIQUOTA")), QString::fromLatin1(c.aliquota)) << c.chave;
    }
    // The existing row's description "VELHO" is overwritten with the product's own.
    EXPECT_EQ(estoque(40).texto(QStringLiteral("DESCRICAO")), "CAFE");

    // A rerun writes the same values.
    QList<QStringList> antes;
    for (qint64 c : chaves)
        antes << colunas(c);
    // Every product now has a row, so a fresh Espelho only updates, and every column must come out
    // the same.
    EspelhoPDV::Espelho de_novo(pdv());
    for (const EspelhoPDV::Produto &p : EspelhoPDV::lerProdutos(banco()))
        EXPECT_FALSE(de_novo.exportar(p)) << p.chave;
    QList<QStringList> depois;
    for (qint64 c : chaves)
        depois << colunas(c);
    EXPECT_EQ(depois, antes);
}

TEST_F(Espelho_, TelasDoProdutoGravamEInativamNoPdv)
{
    qint64 mostrado = 0;
    // The registration screen is replaced by this callback. It fills in the fields, records the
    // code the screen showed, and confirms, answering No to the registered message.
    Telas::interceptar<TFrmCadProdutosServicos>([&](TFrmCadProdutosServicos *c) {
        mostrado = c->lblCodigo->text().toLongLong();
        c->cbPDV->setCurrentIndex(c->cbPDV->findData(1));
        c->edtDescricao->setText(QStringLiteral("REFRIGERANTE"));
        c->edtValor->setText(QStringLiteral("6,00"));
        c->edtEstoque->setText(QStringLiteral("12"));
        c->edtCodigoBarras->setText(QStringLiteral("7890000000001"));
        msg->esperar(Produtos::kMsgCadastrado, Mensagem::Nao);
        c->btnConfirmar->click();
        return c->result();
    });
    auto f = std::make_unique<TFrmProdutosServicos>();
    f->setAttribute(Qt::WA_DontShowOnScreen);
    f->show();
    ativar(f.get());
    // The new button opens the intercepted registration screen, which saves the product and
    // mirrors it.
    f->btnNovo->click();
    ASSERT_GT(mostrado, 0);
    Linha l = estoque(mostrado);
    ASSERT_FALSE(l.vazia());
    EXPECT_EQ(l.texto(QStringLiteral("DESCRICAO")), "REFRIGERANTE");
    EXPECT_EQ(l.texto(QStringLiteral("CODBARRA")), "7890000000001");
    EXPECT_EQ(l.texto(QStringLiteral("QTDE")), "12.000");
    EXPECT_EQ(l.texto(QStringLiteral("INATIVO")), "N");

    f->lista->irParaLinha(f->tPS()->localizar(QStringLiteral("ID_P_S"), QString::number(mostrado)));
    // The delete confirmation is answered Yes, followed by the success message. There is no error
    // box in between, since the mirror is reachable.
    msg->esperar(Produtos::kMsgConfirmaExclusao, Mensagem::Sim).esperar(Produtos::kMsgExcluido);
    f->btnExcluir->click();
    EXPECT_EQ(msg->pendentes(), 0);
    // Deleting from the screen marks the mirror row inactive.
    EXPECT_EQ(estoque(mostrado).texto(QStringLiteral("INATIVO")), "S");
}
