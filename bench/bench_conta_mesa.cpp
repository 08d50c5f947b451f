// Two measures of the restaurant's link to the point of sale, each against
// the raw Firebird client (bench/ClienteBruto.h) writing the same rows:
//  - the hand-over of a 200-line table account ("Converter em DAV": the
//    table claimed and freed, the lines read, the document and its 200 items
//    with their digests written in the point of sale's database), 10 accounts;
//    the raw client runs the same writes, one transaction per database;
//  - the mirror of 5,000 products into the point of sale's ESTOQUE (first
//    run: inserts; second run: updates), in one transaction; the raw client
//    runs the same inserts / updates in one transaction.
// Prints both times and their ratios.
#include "ClienteBruto.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/UnitDM.h"
#include "restaurant/Consumos.h"
#include "restaurant/EspelhoPDV.h"
#include "restaurant/Mesas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Accounts the system hands over; another kContas accounts are prepared for the raw client, so 2 x
// kContas tables are opened below.
constexpr int kContas = 10;
// Lines per account. With kContas = 10 the check after the hand-over expects 10 x 200 = 2000
// ITEMORCAMENTO rows.
constexpr int kLinhas = 200;
// Products inserted for the mirror, with ids 10000 to 14999.
constexpr int kProdutos = 5000;

// Copies a template database from ZV_BANCOS_TESTE into the temporary folder under a new name and
// returns the new path. The program ends with status 1 when the template is absent. The copy's
// permissions are replaced by owner read and write only.
QString copiar(const QString &pasta, const QString &modelo, const QString &nome)
{
    const QString destino = pasta + QLatin1Char('/') + nome;
    if (!QFile::copy(QStringLiteral(ZV_BANCOS_TESTE) + QLatin1Char('/') + modelo, destino)) {
        std::cerr << "modelo " << modelo.toStdString() << " não encontrado em " ZV_BANCOS_TESTE
                  << " (rode o ctest uma vez)\n";
        std::exit(1);
    }
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    return destino;
}

// Turns text into an SQL literal for the raw client's statements, which carry no bound values.
// Each single quote is doubled, so D'ÁVILA becomes 'D''ÁVILA'.
std::string q(const QString &t)
{
    QString s = t;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return "'" + s.toStdString() + "'";
}

// The writes of one hand-over as literal statements: main database, point of sale.
struct EscritasDav {
    // The principal statements run on the main database copy; the pdv statements run on the raw
    // client's point-of-sale copy.
    std::vector<std::string> principal, pdv;
};

// Builds literal statements for the document that the system's hand-over writes for one account.
// It reads the account's lines from DM->Conexao and computes the totals with the same arguments
// that converterEmDav gets in main (Dinheiro::deReais(10), false). It must run while the lines are
// still in the main database, before the raw client starts.
EscritasDav escritasDav(qint64 mesa, qint64 chk, qint64 codigo, const QDateTime &agora)
{
    const QList<Consumos::Item> itens = Consumos::lerItens(DM->Conexao, chk);
    const Consumos::Totais t = Consumos::calcular(itens, Dinheiro::deReais(10), false);
    const Consumos::Dav d = Consumos::montarDav(codigo, agora, QStringLiteral("CLIENTE ESPECIAL"), itens, t.total,
                                                Dinheiro(), 1, QStringLiteral("MESA %1 - CHK %2").arg(mesa).arg(chk));
    EscritasDav e;
    // On the main database, the check-in gets its exit date and time and the table is set free.
    // This is the same moment Relogio is set to in main.
    e.principal = {"UPDATE CHECK_IN SET DATA_SAIDA = DATE '2026-12-11', HORA_SAIDA = TIME '20:30:00' WHERE ID_CHECK_IN = "
                       + std::to_string(chk),
                   "UPDATE MESA SET STATUS = 'L', AGUARDANDO_PAG = 'N' WHERE ID_MESA = " + std::to_string(mesa)};
    // The document header; d.codigo fills both CODIGO and NUMERO_DAV.
    e.pdv.push_back("INSERT INTO ORCAMENTO (CODIGO, DTEMISSAO, CODCLIENTE, NOMECLIENTE, CODVENDEDOR, DESCONTO, VALOR, "
                    "TOTALCUSTO, OBS, NUMERO_DAV, VALIDADE, SITUACAO, FLAG, HORA, HASH) VALUES ("
                    + std::to_string(d.codigo) + ", DATE '2026-12-11', '0001', " + q(d.nomeCliente) + ", 1, 0, "
                    + d.valor.sql().toStdString() + ", 0, " + q(d.obs) + ", " + std::to_string(d.codigo)
                    + ", DATE '2026-12-11', 'A', '0', TIME '20:30:00', " + q(d.hash) + ")");
    // One ITEMORCAMENTO row per item of the document, carrying each item's own digest.
    for (const Consumos::ItemDav &i : d.itens)
        e.pdv.push_back("INSERT INTO ITEMORCAMENTO (CODIGO, CONTROLE, CODPRODUTO, QTDE, PRECO, TOTALITEN, CUSTO, TABELA, "
                        "DESCRICAO, MAODEOBRA, CANCELADO, HASH) VALUES ("
                        + std::to_string(d.codigo) + ", " + std::to_string(i.controle) + ", "
                        + std::to_string(i.codProduto) + ", " + i.qtde.toStdString() + ", " + i.preco.toStdString()
                        + ", " + i.totalIten.toStdString() + ", 0, 'V', " + q(i.descricao) + ", 'N', 'N', "
                        + q(i.hash) + ")");
    return e;
}

// Builds one literal statement per product: an INSERT when atualizar is false, or an UPDATE keyed
// by CODIGO when it is true. The digests use the rate that the Espelho gives for the product's
// SIT_TRIBUT.
std::vector<std::string> escritasEspelho(const QList<EspelhoPDV::Produto> &produtos, EspelhoPDV::Espelho &e,
                                         bool atualizar)
{
    std::vector<std::string> r;
    // One statement per product, so the vector is reserved to that size.
    r.reserve(size_t(produtos.size()));
    for (const EspelhoPDV::Produto &p : produtos) {
        const EspelhoPDV::Aliquota a = e.aliquota(p.sitTribut);
        const std::string preco = p.valor.sql().toStdString(), qtde = std::to_string(p.estoque);
        // DESCRICAO and HASH2 use the description cut to 60 characters, while DESCRIFISCAL keeps
        // the whole text.
        const std::string h = q(EspelhoPDV::hash(p, a)), h2 = q(EspelhoPDV::hash2(p.chave, p.descricao.left(60), p.estoque));
        const std::string cod = q(EspelhoPDV::codigoAliquota(p.sitTribut));
        if (atualizar)
            r.push_back("UPDATE ESTOQUE SET DESCRICAO = " + q(p.descricao.left(60)) + ",DESCRIFISCAL = " + q(p.descricao)
                        + ",MED = 'UN',PRECOVENDA = " + preco + ",PRECOPRAZO = " + preco + ",PRECO3 = " + preco
                        + ",QTDE = " + qtde + ",QTDEEF = " + qtde + ",CODALIQUOTA = " + cod
                        + ",INATIVO = 'N',BALANCA = 'N',COD_NCM = '',IPI = 0,DESCONTOMAX = 0,IAT = 'A',IPPT = 'T',"
                          "GERA_REL_REPOSICAO = 'N',PRINCIPIO_ATIVO = '',FABRICANTE = '',HASH = "
                        + h + ",HASH2 = " + h2 + " WHERE CODIGO = " + std::to_string(p.chave));
        else
            r.push_back("INSERT INTO ESTOQUE (CODIGO,CODBARRA,REFERENCIA,DESCRICAO,DESCRIFISCAL,MED,PRECOVENDA,"
                        "PRECOPRAZO,PRECO3,QTDE,QTDEEF,CODALIQUOTA,INATIVO,BALANCA,COD_NCM,IPI,DESCONTOMAX,IAT,IPPT,"
                        "GERA_REL_REPOSICAO,PRINCIPIO_ATIVO,FABRICANTE,HASH,HASH2) VALUES ("
                        + std::to_string(p.chave) + ",'',''," + q(p.descricao.left(60)) + "," + q(p.descricao)
                        + ",'UN'," + preco + "," + preco + "," + preco + "," + qtde + "," + qtde + "," + cod
                        + ",'N','N','',0,0,'A','T','N','',''," + h + "," + h2 + ")");
    }
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Relogio is fixed to this moment. It matches the literal times that escritasDav writes for
    // the raw client.
    const QDateTime agora(QDate(2026, 12, 11), QTime(20, 30));
    Relogio::definir(agora);
    Sessao::atual().login = QStringLiteral("ADMIN");
    QTemporaryDir pasta;
    // Three copies are made: principal serves both the system and the raw client. pdv1 and pdv2
    // come from the same template, pdv1 for the system and pdv2 for the raw client.
    const QString principal = copiar(pasta.path(), QStringLiteral("modelo.fdb"), QStringLiteral("principal.fdb"));
    const QString pdvSistema = copiar(pasta.path(), QStringLiteral("companion-pdv.fdb"), QStringLiteral("pdv1.fdb"));
    const QString pdvBruto = copiar(pasta.path(), QStringLiteral("companion-pdv.fdb"), QStringLiteral("pdv2.fdb"));

    TDM dm;
    // Consumos and Mesas are handed DM->Conexao, so DM points at this local module until it is
    // cleared at the end.
    DM = &dm;
    dm.Conexao.definirCaminho(principal);
    dm.Conexao.conectar();
    ConexaoBanco &c = dm.Conexao;
    tParametros().recarregar();

    // ------------------------------------------------------------ hand-over
    // 2 x kContas tables, each with a 200-line account (two products).
    std::vector<std::pair<qint64, qint64>> contas; // table, opening
    // Two products are created, 101 and 103; the account lines alternate between them.
    c.emTransacao([&] {
        c.executar(QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, ID_GRUPO_PRODUTO, "
                                  "EMBALAGEM, UN_MEDIDA, SIT_TRIBUT) VALUES (101, '101', 'PICANHA NA CHAPA', 49.90, 1, "
                                  "'N', 'KG', '17')"));
        c.executar(QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, ID_GRUPO_PRODUTO, "
                                  "EMBALAGEM, UN_MEDIDA, SIT_TRIBUT) VALUES (103, '103', 'CAFÉ EXPRESSO', 5, 1, 'N', "
                                  "'UN', 'FF')"));
        // The attendant the tables are opened with, registered with a code.
        c.executar(QStringLiteral("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, CPF, COD_FUNCIONARIO, DEMITIDO) "
                                  "VALUES (1, 'ANA PAULA SOUZA', '111.111.111-11', '0001', 'N')"));
    });
    for (int i = 0; i < 2 * kContas; ++i) {
        // The table is created and its id read back through RETURNING.
        const qint64 mesa = c.valor(QStringLiteral("INSERT INTO MESA (DESCRICAO) VALUES (?) RETURNING ID_MESA"),
                                    {QStringLiteral("MESA %1").arg(i + 1)})
                                .toLongLong();
        const Mesas::Resultado r = Mesas::abrir(DM->Conexao, mesa, QStringLiteral("1"), QStringLiteral("CLIENTE ESPECIAL"), agora);
        // An account cannot be built on a table that did not open, so the run stops.
        if (!r.feito) {
            std::cerr << "mesa não aberta\n";
            return 1;
        }
        // All 200 lines go in one transaction. Even l is product 101, quantity 0.350 at 49.90; odd
        // l is product 103, quantity 2 at 5.00. That gives 100 of each.
        c.emTransacao([&] {
            for (int l = 0; l < kLinhas; ++l)
                c.executar(QStringLiteral("INSERT INTO CONSUMO (ID_PRODUTO, ID_CHECK_IN, QTD, VALOR_UNIT, DATA, HORA, "
                                          "VIAGEM, TAXA_EMBALAGEM) VALUES (?, ?, ?, ?, '2026-12-11', '20:00', 'N', 0)"),
                           {l % 2 ? 103 : 101, r.chave, l % 2 ? QStringLiteral("2") : QStringLiteral("0.350"),
                            l % 2 ? QStringLiteral("5.00") : QStringLiteral("49.90")});
        });
        // Each entry is the table id and the key returned by Mesas::abrir, in the order the tables
        // were opened.
        contas.push_back({mesa, r.chave});
    }
    // The raw client's statements for the second half, read before it runs.
    std::vector<EscritasDav> brutas;
    // The raw client gets the second half, accounts 10 to 19 with codes 1010 to 1019. The system
    // never hands these over, so both sides write to untouched rows. The statements are built
    // here, outside the timed part.
    for (int i = kContas; i < 2 * kContas; ++i)
        brutas.push_back(escritasDav(contas[size_t(i)].first, contas[size_t(i)].second, 1000 + i, agora));

    dm.ConexaoPDV.definirCaminho(pdvSistema);
    // The point-of-sale connection is attached before the timer starts.
    dm.ConexaoPDV.garantirConectada();
    QElapsedTimer t;
    t.start();
    // Only the first kContas accounts are timed through the system's hand-over.
    for (int i = 0; i < kContas; ++i) {
        const Consumos::Resultado r = Consumos::converterEmDav(DM->Conexao, Mesas::Textos::de(false), contas[size_t(i)].first,
                                                               contas[size_t(i)].second, Dinheiro::deReais(10), false);
        if (!r.feito) {
            std::cerr << "entrega recusada: " << r.mensagem.toStdString() << "\n";
            return 1;
        }
    }
    const qint64 msDav = t.elapsed();
    // A count other than kContas x kLinhas means lines were lost, and the benchmark fails.
    if (dm.ConexaoPDV.valor(QStringLiteral("SELECT COUNT(*) FROM ITEMORCAMENTO")).toLongLong() != kContas * kLinhas) {
        std::cerr << "itens faltando\n";
        return 1;
    }
    // Both connections are detached before the raw client opens the same main file and its own
    // point-of-sale copy.
    dm.ConexaoPDV.desconectar();
    c.desconectar();
    qint64 msDavBruto = 0;
    {
        ClienteBruto bp(principal), bv(pdvBruto);
        t.restart();
        // For each account the point-of-sale writes run first, then the main database writes.
        for (const EscritasDav &e : brutas) {
            bv.executar(e.pdv);
            bp.executar(e.principal);
        }
        msDavBruto = t.elapsed();
    }

    // ------------------------------------------------------------ mirror
    c.conectar();
    // Creates 5000 products. The price text is i.(i % 100), for example 123 becomes 123.23; the
    // stock is i % 50. Every i divisible by 3 gets FF, the rest get 18. The apostrophe in the
    // description passes through q in the raw statements.
    c.emTransacao([&] {
        for (int i = 0; i < kProdutos; ++i)
            c.executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_P_S, ID_PDV, DESCRICAO, VALOR, ESTOQUE, "
                                      "SIT_TRIBUT) VALUES (?, 1, ?, ?, ?, ?)"),
                       {10000 + i, QStringLiteral("PRODUTO D'ÁVILA %1").arg(i), QStringLiteral("%1.%2").arg(i).arg(i % 100),
                        i % 50, i % 3 ? QStringLiteral("18") : QStringLiteral("FF")});
    });
    // ConexaoPDV is still detached; its transaction below attaches it.
    dm.ConexaoPDV.definirCaminho(pdvSistema);
    qint64 msEspelho[2] = {0, 0};
    // Round 0 inserts into ESTOQUE and round 1 updates the same rows. Each timed round includes
    // reading the products and ajustarGerador.
    for (int rodada = 0; rodada < 2; ++rodada) {
        t.restart();
        const QList<EspelhoPDV::Produto> produtos = EspelhoPDV::lerProdutos(c);
        EspelhoPDV::Espelho e(dm.ConexaoPDV);
        dm.ConexaoPDV.emTransacao([&] {
            for (const EspelhoPDV::Produto &p : produtos)
                e.exportar(p);
        });
        e.ajustarGerador();
        msEspelho[rodada] = t.elapsed();
    }
    // This count is printed with the results.
    const qint64 linhasEspelho = dm.ConexaoPDV.valor(QStringLiteral("SELECT COUNT(*) FROM ESTOQUE")).toLongLong();
    std::vector<std::string> inserir, atualizar;
    {
        // The raw statements come from a fresh read taken after both rounds, outside any timing.
        const QList<EspelhoPDV::Produto> produtos = EspelhoPDV::lerProdutos(c);
        EspelhoPDV::Espelho e(dm.ConexaoPDV);
        inserir = escritasEspelho(produtos, e, false);
        atualizar = escritasEspelho(produtos, e, true);
    }
    dm.ConexaoPDV.desconectar();
    c.desconectar();
    qint64 msEspelhoBruto[2] = {0, 0};
    {
        // pdv2 has had no mirror run. Its inserts are timed separately from its updates, each in a
        // single executar call.
        ClienteBruto bv(pdvBruto);
        t.restart();
        bv.executar(inserir);
        msEspelhoBruto[0] = t.elapsed();
        t.restart();
        bv.executar(atualizar);
        msEspelhoBruto[1] = t.elapsed();
    }
    // DM is cleared before dm goes out of scope.
    DM = nullptr;

    // The ratio is 0 when the raw time is 0 ms instead of dividing by zero; for example 300 and
    // 120 give 2.50.
    auto razao = [](qint64 a, qint64 b) { return b > 0 ? double(a) / double(b) : 0.0; };
    std::printf("entrega de conta de %d linhas, %d contas\n", kLinhas, kContas);
    // The per-account figure is the total divided by kContas, so 850 ms prints 85.0.
    std::printf("  sistema: %lld ms (%.1f ms por conta)\n", static_cast<long long>(msDav), double(msDav) / kContas);
    std::printf("  cliente bruto, mesmas escritas: %lld ms (%.1f ms por conta)\n", static_cast<long long>(msDavBruto),
                double(msDavBruto) / kContas);
    std::printf("  razão sistema / cliente bruto: %.2f\n", razao(msDav, msDavBruto));
    std::printf("espelho de %d produtos (%lld linhas no ESTOQUE)\n", kProdutos, static_cast<long long>(linhasEspelho));
    std::printf("  inclusão: sistema %lld ms, cliente bruto %lld ms, razão %.2f\n",
                static_cast<long long>(msEspelho[0]), static_cast<long long>(msEspelhoBruto[0]),
                razao(msEspelho[0], msEspelhoBruto[0]));
    std::printf("  atualização: sistema %lld ms, cliente bruto %lld ms, razão %.2f\n",
                static_cast<long long>(msEspelho[1]), static_cast<long long>(msEspelhoBruto[1]),
                razao(msEspelho[1], msEspelhoBruto[1]));
    return 0;
}
