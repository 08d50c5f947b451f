// The integration jobs on the big hotel (scripts/gerar-banco-grande) against
// the raw Firebird client running the same writes in one transaction:
// 100,000 telephones brought to the ninth digit, a 50,000-line customer
// import, 5,000 products and 10,000 customers exported to the companion
// control program, 5,000 products exported to the companion point of sale.
//
//   bench_integracao [BANCO]
//
// BANCO defaults to $ZV_BANCO_GRANDE, else build/banco-grande/grande.fdb. It
// is copied first: the jobs change the copy, never the database given. The
// companion databases are fresh copies of the test templates. Our side runs
// the system's own rules (with their per-row lookups); the raw side runs
// only the writes, as literal statements prepared before the clock starts.
#include "BancoGrande.h"
#include "ClienteBruto.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/UnitDM.h"
#include "integration/ExportacaoControle.h"
#include "integration/ExportacaoPDV.h"
#include "restaurant/EspelhoPDV.h"
#include "integration/ImportacaoClientes.h"
#include "integration/NonoDigito.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Only a lower bound for the ninth-digit step: main warns, and does not stop, when the hotel has
// fewer customers than this or when not every counted customer was updated.
constexpr int kFones = 100000;
// Lines generated for the import; also the count that main expects back in `importados`.
constexpr int kLinhasImportacao = 50000;
// Target product count. The control step tops PRODUTOS_SERVICOS up from its current largest id:
// with a largest id of 1,200, WALK_IN rows with ids 1 to 3,800 become products 1,201 to 5,000. The
// total reaches 5,000 only if WALK_IN holds every one of those ids.
constexpr int kProdutos = 5000;
// Customers kept for the control export; those with a larger ID_CLIENTE are deleted first.
constexpr int kClientesControle = 10000;

// Wall time of `f` in milliseconds on the steady clock, so a change of the system clock during a
// run cannot skew it. If `f` throws, no time is returned.
double medirMs(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Quotes `t` as an SQL string literal by doubling each single quote, so `d'ávila` becomes
// `'d''ávila'`. The raw statements carry their values inline this way instead of as parameters.
std::string literal(const QString &t)
{
    QString r = t;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return "'" + r.toStdString() + "'";
}

// Prints one job's two times. A ratio above 1 means the system's rules took longer than the raw
// writes.
void linha(const char *oque, double nosso, double bruto)
{
    std::cout << oque << ": sistema " << nosso << " ms, cliente bruto " << bruto << " ms, razão " << nosso / bruto
              << "\n";
}

} // namespace

// The jobs run in this order on one copy and each depends on the one before. The import replaces
// every customer with 50,000 new ones, the control step trims them to 10,000 and adds products,
// and the point-of-sale step reads those products.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString origem = caminhoBancoGrande(argc, argv);
    // The copies of the hotel and of the companion templates all live in this folder, which
    // QTemporaryDir deletes when main returns.
    QTemporaryDir pasta;
    const QString banco = copiarBanco(origem, pasta.path() + QStringLiteral("/grande.fdb"));
    const QString modelos = qEnvironmentVariable("ZV_BANCOS_TESTE", QStringLiteral(ZV_BANCOS_TESTE));

    // The system's code reaches the connections through the global DM, so it points at this local
    // TDM until it is cleared before `dm` goes out of scope.
    TDM dm;
    DM = &dm;
    dm.Conexao.definirCaminho(banco);
    dm.Conexao.conectar();
    Sessao::atual().login = QStringLiteral("SUPORTE");
    tParametros().recarregar();
    // The no-progress reporter handed to every job, so that reporting does not take part in the
    // timings.
    Integracao::AndamentoNenhum nada;

    // ------------------------------------------------------------ ninth digit
    {
        // Every customer with an eight-digit mobile number and no area code:
        // each one gets the hotel's code and the ninth digit.
        auto preparar = [&] {
            // Gives the hotel's own phone area code 11 and gives every customer an eight-digit
            // number built from its id with no area code. For ID 1234 that is '9' || '234' || '-'
            // || '8638' (1234 × 7 = 8638), so "9234-8638".
            dm.Conexao.emTransacao([&] {
                dm.Conexao.executar(QStringLiteral("UPDATE PARAMETROS SET FONE1 = '(11)3333-4444', FONE_SEM_FORMATO = 'N'"));
                dm.Conexao.executar(QStringLiteral(
                    "UPDATE CLIENTE SET FAX = '', FONE_1 = '9' || LPAD(MOD(ID_CLIENTE, 1000), 3, '0') || '-' || "
                    "LPAD(MOD(ID_CLIENTE * 7, 10000), 4, '0')"));
            });
        };
        preparar();
        // Every customer gets such a number, so every one is expected to be converted.
        const int fones = dm.Conexao.valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTE")).toInt();
        std::vector<std::string> sqls;
        // The raw statements are built before the clock starts, with the same comDDD and
        // com9Digito conversions the system uses. The raw side therefore writes the same new
        // numbers without doing any lookups.
        for (const Linha &l : dm.Conexao.lerTodas(QStringLiteral("SELECT ID_CLIENTE, FONE_1 FROM CLIENTE")))
            sqls.push_back("UPDATE CLIENTE SET FONE_1 = "
                           + literal(NonoDigito::com9Digito(
                               NonoDigito::comDDD(l.texto(QStringLiteral("FONE_1")), QStringLiteral("11"))))
                           + " WHERE ID_CLIENTE = " + l.texto(QStringLiteral("ID_CLIENTE")).toStdString());
        // Our connection is closed while the raw client writes to the same file, and reopened
        // afterwards.
        dm.Conexao.desconectar();
        double bruto;
        {
            // The inner block ends the raw client's life before our connection reopens. The same
            // pattern is used for every job.
            ClienteBruto b(banco);
            bruto = medirMs([&] { b.executar(sqls); });
        }
        dm.Conexao.conectar();
        // The raw run has already converted the numbers, so they are reset to the same eight-digit
        // input before the system's run.
        preparar();
        NonoDigito::Resultado r;
        const double nosso = medirMs([&] { r = NonoDigito::atualizar(dm.Conexao, QStringLiteral("11"), nada); });
        // A mismatch only prints a warning; the timing is still reported.
        if (r.com9 != fones || fones < kFones)
            std::cerr << "aviso: " << r.com9 << " telefones atualizados de " << fones << "\n";
        linha("9º dígito (telefones de clientes)", nosso, bruto);
    }

    // ------------------------------------------------------------ import
    {
        QStringList linhas;
        for (int i = 0; i < kLinhasImportacao; ++i)
            linhas << QStringLiteral("\"%1\"|\"cliente %1 d'ávila\"|\"%2\"|1980-05-20|\"12.345\"|\"sp\"|\"01310-100\"|"
                                     "\"av. paulista, %1\"|\"bela vista\"|\"são paulo\"|\"(11)3456-7890\"|\"\"|"
                                     "\"c%1@mail.com\"|\"obs %1\"")
                          .arg(i)
                          .arg(i % 3 == 0 ? QString() : QString::number(10000000000LL + i));
        // The raw side first empties CLIENTE and then inserts ids 1 to 50,000. This mirrors the
        // import, which replaces the customers.
        std::vector<std::string> sqls{"DELETE FROM CLIENTE"};
        int inventados = 0;
        for (int i = 0; i < linhas.size(); ++i) {
            // Each line is parsed with the system's own reader, so the raw inserts carry the same
            // field values that the import will write.
            const auto c = Importacao::lerLinha(linhas[i], inventados, nullptr);
            sqls.push_back("INSERT INTO CLIENTE (ID_CLIENTE, CNPJ_CPF, RG_INSC_EST, NOME, FONE_1, FAX, ENDERECO, BAIRRO, "
                           "CIDADE, ESTADO, CEP, EMAIL, OBSERVACAO, DATA_NASC, EXCLUIDO, USUARIO) VALUES ("
                           + std::to_string(i + 1) + "," + literal(c->documento) + "," + literal(c->rg) + ","
                           + literal(c->nome) + "," + literal(c->fone) + "," + literal(c->fax) + ","
                           + literal(c->endereco) + "," + literal(c->bairro) + "," + literal(c->cidade) + ","
                           + literal(c->estado) + "," + literal(c->cep) + "," + literal(c->email) + ","
                           + literal(c->observacao) + ",'1980-05-20','N','SUPORTE')");
        }
        dm.Conexao.desconectar();
        double bruto;
        {
            ClienteBruto b(banco);
            bruto = medirMs([&] { b.executar(sqls); });
        }
        dm.Conexao.conectar();
        Importacao::Resultado r;
        // The raw run has already filled CLIENTE, so the import starts from the same table state
        // as the raw run's DELETE left it.
        const double nosso = medirMs([&] { r = Importacao::importar(dm.Conexao, linhas, nada); });
        if (r.importados != kLinhasImportacao)
            std::cerr << "aviso: " << r.importados << " linhas importadas, " << r.erros.size() << " erros\n";
        linha("importação de clientes (50.000 linhas)", nosso, bruto);
    }

    // ------------------------------------------------------------ control export
    {
        dm.Conexao.emTransacao([&] {
            // Leaves the customers with ID_CLIENTE up to 10,000, all of them from the import.
            dm.Conexao.executar(QStringLiteral("DELETE FROM CLIENTE WHERE ID_CLIENTE > ?"), {kClientesControle});
            // The largest product id sets the offset for the new rows, so they follow the existing
            // products without clashing with them.
            const qint64 maior = dm.Conexao.valor(QStringLiteral("SELECT MAX(ID_P_S) FROM PRODUTOS_SERVICOS")).toLongLong();
            dm.Conexao.executar(QStringLiteral(
                                    "INSERT INTO PRODUTOS_SERVICOS (ID_P_S, ID_PDV, DESCRICAO, VALOR, ESTOQUE, MINIMO, "
                                    "DIARIA, SIT_TRIBUT, EXCLUIDO) SELECT ID_WALK_IN + ?, 1, 'PRODUTO ' || ID_WALK_IN, "
                                    "MOD(ID_WALK_IN, 300) + 0.5, MOD(ID_WALK_IN, 50), 2, 'N', '18', 'N' FROM WALK_IN "
                                    "WHERE ID_WALK_IN <= ?"),
                                {maior, kProdutos - maior});
        });
        // Products, customers and users are read before timing; they are the source of the raw
        // statements below.
        const QList<Linha> produtos = dm.Conexao.lerTodas(QStringLiteral("SELECT * FROM PRODUTOS_SERVICOS"));
        const QList<Linha> clientes = dm.Conexao.lerTodas(QStringLiteral("SELECT * FROM CLIENTE"));
        const QList<Linha> usuarios = dm.Conexao.lerTodas(QStringLiteral("SELECT * FROM USUARIO"));
        std::cout << produtos.size() << " produtos, " << clientes.size() << " clientes, " << usuarios.size()
                  << " usuários\n";
        std::vector<std::string> sqls;
        for (const Linha &u : usuarios)
            sqls.push_back("INSERT INTO USUARIO (ID_USUARIO, LOGIN, SENHA) VALUES (" + u.texto(QStringLiteral("ID_USUARIO")).toStdString()
                           + "," + literal(u.texto(QStringLiteral("LOGIN"))) + ",'00AABB')");
        // Each product becomes five rows: the product, its history entry, one colour link, one
        // upholstery link and one stock row. The stock quantity is used as both stock and balance.
        for (const Linha &p : produtos) {
            const std::string id = p.texto(QStringLiteral("ID_P_S")).toStdString();
            const std::string est = p.texto(QStringLiteral("ESTOQUE")).toStdString();
            sqls.push_back("INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, SALDO, SALDOF, VALOR_VENDA, VALOR_VAREJO, AVISAR, "
                           "SIT_TRIBUT, DATA_CADASTRO, UN_MEDIDA, MULT_DIV, CODIGO_BARRAS, VALOR_VENDA_3, VALOR_VENDA_4, "
                           "SERVICO, CST, NCMSH, CEST, EXCLUIDO) VALUES (" + id + "," + literal(p.texto(QStringLiteral("DESCRICAO")))
                           + "," + est + "," + est + ",1,1,0,'18','2025-03-10','UN','X','',1,1,'N','','','','N')");
            sqls.push_back("INSERT INTO HISTORICO_PRODUTO (ID_PRODUTO, OPERACAO, ESTOQUE_ANT, ESTOQUE_POS, SALDO_ANT, "
                           "SALDO_POS, USUARIO, DATA) VALUES (" + id + ",'CADASTRO DE PRODUTO',0," + est + ",0," + est
                           + ",'SUPORTE','2025-03-10')");
            sqls.push_back("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO) VALUES (1," + id + ")");
            sqls.push_back("INSERT INTO COR_ESTOFADO (ID_ESTOFADO, ID_PRODUTO) VALUES (1," + id + ")");
            sqls.push_back("INSERT INTO ESTOQUE (ID_PRODUTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (" + id + ",1,1,"
                           + est + "," + est + ")");
        }
        for (const Linha &c : clientes) {
            // Quotes one column of the current customer row as a literal.
            auto t = [&](const char *col) { return literal(c.texto(QString::fromLatin1(col))); };
            // The column mapping is as written: ID_CLIENTE receives CNPJ_CPF, COMPLEMENTO receives
            // BAIRRO, COD_CIDADE is empty, and COD_CLIENTE comes from the system's own code for
            // the customer id.
            sqls.push_back("INSERT INTO CLIENTE (COD_CLIENTE, TIPO_PESSOA, ID_CLIENTE, RG_INSC_EST, NOME, CONTATO, ENDERECO, "
                           "COMPLEMENTO, CIDADE, COD_CIDADE, ESTADO, CEP, FONE_1, FAX, NUMERO, EMAIL, OBSERVACAO, "
                           "DATA_CADASTRO, USUARIO) VALUES ("
                           + literal(ExportacaoControle::codigoCliente(c.inteiro(QStringLiteral("ID_CLIENTE")))) + ","
                           + t("TIPO_PESSOA") + "," + t("CNPJ_CPF") + "," + t("RG_INSC_EST") + "," + t("NOME") + ","
                           + t("CONTATO") + "," + t("ENDERECO") + "," + t("BAIRRO") + "," + t("CIDADE") + ",''," + t("ESTADO")
                           + "," + t("CEP") + "," + t("FONE_1") + "," + t("FAX") + "," + t("NUMERO") + "," + t("EMAIL")
                           + "," + t("OBSERVACAO") + ",'2025-03-10','SUPORTE')");
        }
        // The raw side and the system each get a separate fresh copy of the template, so both
        // write into the same starting state.
        const QString controleBruto =
            copiarBanco(modelos + QStringLiteral("/companion-controle.fdb"), pasta.path() + QStringLiteral("/controle-bruto.fdb"));
        double bruto;
        {
            ClienteBruto b(controleBruto);
            bruto = medirMs([&] { b.executar(sqls); });
        }
        dm.ConexaoZentroControle.definirCaminho(
            copiarBanco(modelos + QStringLiteral("/companion-controle.fdb"), pasta.path() + QStringLiteral("/controle.fdb")));
        // The first export writes every product and customer into the empty companion copy.
        const double nosso = medirMs([&] {
            ExportacaoControle::exportar(dm.Conexao, dm.ConexaoZentroControle, QDate(2025, 3, 10),
                                         QStringLiteral("SUPORTE"), nada);
        });
        linha("exportação ao Zentro Controle (5.000 produtos, 10.000 clientes)", nosso, bruto);
        // The second export runs against the target the first one filled, so it times the pass
        // over rows that already exist.
        const double segunda = medirMs([&] {
            ExportacaoControle::exportar(dm.Conexao, dm.ConexaoZentroControle, QDate(2025, 3, 10),
                                         QStringLiteral("SUPORTE"), nada);
        });
        std::cout << "  a mesma exportação de novo (só atualizações): " << segunda << " ms\n";
    }

    // ------------------------------------------------------------ point-of-sale export
    {
        // Products are read with the system's own reader, so the raw rows hold the same key,
        // price, stock and description.
        const QList<EspelhoPDV::Produto> produtos = EspelhoPDV::lerProdutos(dm.Conexao);
        const QString pdvBruto =
            copiarBanco(modelos + QStringLiteral("/companion-pdv.fdb"), pasta.path() + QStringLiteral("/pdv-bruto.fdb"));
        std::vector<std::string> sqls;
        {
            // A separate TDM opens the raw copy only to look up tax rates for the hashes. It is
            // disconnected before the raw client takes over the same file.
            TDM aux;
            aux.ConexaoPDV.definirCaminho(pdvBruto);
            EspelhoPDV::Espelho e(aux.ConexaoPDV);
            for (const EspelhoPDV::Produto &p : produtos) {
                // The rate found here is an input to the first hash; the second hash depends only
                // on key, short description and stock.
                const EspelhoPDV::Aliquota a = e.aliquota(p.sitTribut);
                const QString preco = p.valor.sql(), qtd = QString::number(p.estoque);
                // DESCRICAO and the second hash use the first 60 characters of the description,
                // while DESCRIFISCAL keeps it whole.
                sqls.push_back("INSERT INTO ESTOQUE (CODIGO,CODBARRA,REFERENCIA,DESCRICAO,DESCRIFISCAL,MED,PRECOVENDA,"
                               "PRECOPRAZO,PRECO3,QTDE,QTDEEF,CODALIQUOTA,INATIVO,BALANCA,COD_NCM,IPI,DESCONTOMAX,IAT,IPPT,"
                               "GERA_REL_REPOSICAO,PRINCIPIO_ATIVO,FABRICANTE,HASH,HASH2) VALUES ("
                               + std::to_string(p.chave) + ",'',''," + literal(p.descricao.left(60)) + ","
                               + literal(p.descricao) + ",'UN'," + preco.toStdString() + "," + preco.toStdString() + ","
                               + preco.toStdString() + "," + qtd.toStdString() + "," + qtd.toStdString() + ","
                               + literal(EspelhoPDV::codigoAliquota(p.sitTribut)) + (p.inativo ? ",'S'" : ",'N'")
                               + ",'N','',0,0,'A','T','N','',''," + literal(EspelhoPDV::hash(p, a)) + ","
                               + literal(EspelhoPDV::hash2(p.chave, p.descricao.left(60), p.estoque)) + ")");
            }
            aux.ConexaoPDV.desconectar();
        }
        double bruto;
        {
            ClienteBruto b(pdvBruto);
            bruto = medirMs([&] { b.executar(sqls); });
        }
        // The system exports into its own fresh copy of the template, separate from the raw one.
        dm.ConexaoPDV.definirCaminho(
            copiarBanco(modelos + QStringLiteral("/companion-pdv.fdb"), pasta.path() + QStringLiteral("/pdv.fdb")));
        ExportacaoPDV::Resultado r;
        const double nosso = medirMs([&] { r = ExportacaoPDV::exportar(dm.Conexao, dm.ConexaoPDV, nada); });
        std::cout << r.incluidos << " produtos incluídos no Zentro PDV\n";
        linha("exportação ao Zentro PDV (5.000 produtos, primeira vez)", nosso, bruto);
        // The second run reuses `r`, so the count printed next is that run's number of updates.
        const double segunda = medirMs([&] { r = ExportacaoPDV::exportar(dm.Conexao, dm.ConexaoPDV, nada); });
        std::cout << "  a mesma exportação de novo (" << r.atualizados << " atualizações): " << segunda << " ms\n";
    }
    // Cleared while `dm` still exists, so DM is not left pointing at a destroyed object once main
    // returns.
    DM = nullptr;
    return 0;
}
