// The kitchen queue holds what is still to be made, not the history: an
// account that ends (closed with F10, handed over to the point of sale, also
// after another table was merged into it) takes its lines of products outside
// the queue with it, in the transaction that ends it; a product put in the
// queue later brings back no paid line, only the lines of accounts still
// open; a paid dish stays in the queue until the kitchen concludes it. An
// older database is brought to the same state by the statement its README
// paragraph gives.
#include "base/Relogio.h"
#include "base/Telas.h"
#include "core/AtualizacaoBanco.h"
#include "restaurant/Consumos.h"
#include "restaurant/Mesas.h"
#include "restaurant/Pedidos.h"
#include "restaurant/UnitMesas.h"
#include "support/TelasTeste.h"

#include <QLabel>
#include <QTableWidget>

namespace {

// Products of the template database: 5 a beer the kitchen does not list, 10 a
// feijoada it prepares.
constexpr qint64 kCerveja = 5, kFeijoada = 10;

enum class Fim { Fechar, Dav };

class FilaCozinha : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        Relogio::definir(QDateTime(QDate(2026, 12, 11), QTime(20, 30)));
        for (int i = 1; i <= 8; ++i)
            banco().executar(QStringLiteral("INSERT INTO MESA (DESCRICAO) VALUES (?)"), {QStringLiteral("MESA %1").arg(i)});
        ana = banco()
                  .valor(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF, COD_FUNCIONARIO, DEMITIDO) "
                                        "VALUES ('ANA PAULA SOUZA', '111.111.111-11', '0007', 'N') RETURNING ID_FUNCIONARIO"))
                  .toString();
        parametro(QStringLiteral("TAXA_ATEND"), QStringLiteral("10"));
        // F10 takes the account's money into the open shift; the hand-over
        // writes into this workstation's point of sale.
        banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, ATUAL, VALOR_ABERT) "
                                        "VALUES ('2026-12-11', '08:00', 'ADMIN', 100, 100)"));
        prepararCompanheiros();
        parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("S"));
    }
    void TearDown() override
    {
        DM->Conexao.definirAntesDeConfirmar({});
        Telas::liberarTodas();
        TelasTeste::TearDown();
    }

    Mesas::Textos textos() const { return Mesas::Textos::de(false); }
    Dinheiro taxa() const { return Dinheiro::deReais(10); }
    qint64 chk(qint64 mesa) { return Mesas::lerMesa(DM->Conexao, mesa)->idCheckIn; }

    void abrir(qint64 mesa)
    {
        const Mesas::Resultado r = Mesas::abrir(DM->Conexao, mesa, ana, QStringLiteral("CLIENTE ESPECIAL"), Relogio::agora());
        ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    }
    // An order line as the panel stores it, at the menu's price.
    qint64 pedir(qint64 mesa, qint64 produto, const QString &qtd)
    {
        const Pedidos::Gravacao g =
            Pedidos::incluir(DM->Conexao, textos(),
                             {mesa, chk(mesa), produto, qtd, Pedidos::lerProduto(DM->Conexao, produto)->valorTexto(), false, {}},
                             Relogio::agora());
        EXPECT_TRUE(g.gravado) << g.mensagem.toStdString();
        return g.id;
    }
    bool juntar(qint64 origem, qint64 destino)
    {
        const Mesas::Resultado r =
            Mesas::transferir(DM->Conexao, textos(), *Mesas::lerMesa(DM->Conexao, origem), *Mesas::lerMesa(DM->Conexao, destino));
        EXPECT_TRUE(r.feito) << r.mensagem.toStdString();
        return r.feito;
    }
    // Ends table `mesa`'s account; an error that escapes counts as not done.
    bool encerrar(Fim fim, qint64 mesa)
    {
        try {
            const qint64 abertura = chk(mesa);
            return (fim == Fim::Fechar ? Consumos::fecharConta(DM->Conexao, textos(), mesa, abertura, taxa(), false)
                                       : Consumos::converterEmDav(DM->Conexao, textos(), mesa, abertura, taxa(), false))
                .feito;
        } catch (const std::exception &) {
            return false;
        }
    }
    QString concluido(qint64 idConsumo)
    {
        return banco().ler(QStringLiteral("SELECT CONCLUIDO FROM CONSUMO WHERE ID_CONSUMO = ?"), {idConsumo}).texto(QStringLiteral("CONCLUIDO"));
    }
    // The queue as the board names its dishes, oldest first.
    QStringList fila()
    {
        QStringList r;
        for (const Mesas::Pedido &p : Mesas::lerFila(DM->Conexao))
            r << Mesas::nomePedido(p);
        return r;
    }
    void porNaFila(qint64 produto)
    {
        banco().executar(QStringLiteral("UPDATE PRODUTO SET ORDEM_PEDIDOS = 'S' WHERE ID_PRODUTO = ?"), {produto});
    }

    QString ana;
};

} // namespace

// The wait of an order runs from the moment its workstation stamped it: an
// order from a workstation whose clock runs ahead waits 00:00 until that
// moment comes here, never the time still to come; across midnight the wait
// counts on.
TEST_F(FilaCozinha, EsperaDePedidoDeEstacaoAdiantadaComecaEmZero)
{
    const QDate dia(2026, 12, 11);
    Relogio::definir(QDateTime(dia, QTime(22, 20)));
    abrir(3);
    // The moments the ordering workstations' clocks read.
    for (const QDateTime &m : {QDateTime(dia, QTime(22, 25)), QDateTime(dia.addDays(1), QTime(0, 5)),
                               QDateTime(dia.addDays(1), QTime(0, 40)), QDateTime(dia.addDays(2), QTime(0, 30))}) {
        Relogio::definir(m);
        pedir(3, kFeijoada, QStringLiteral("1"));
    }
    const auto esperas = [] {
        QStringList r;
        for (const Mesas::Pedido &p : Mesas::lerFila(DM->Conexao))
            r << Mesas::linhaFila(p, Relogio::agora());
        return r;
    };
    const QString prato = QStringLiteral("FEIJOADA COMPLETA (1) - MESA 3 (%1 min.)");
    Relogio::definir(QDateTime(dia.addDays(1), QTime(0, 30)));
    EXPECT_EQ(esperas(), (QStringList{prato.arg(QStringLiteral("02:05")), prato.arg(QStringLiteral("00:25")),
                                      prato.arg(QStringLiteral("00:00")), prato.arg(QStringLiteral("00:00"))}));
    Relogio::definir(QDateTime(dia.addDays(1), QTime(0, 45)));
    EXPECT_EQ(esperas(), (QStringList{prato.arg(QStringLiteral("02:20")), prato.arg(QStringLiteral("00:40")),
                                      prato.arg(QStringLiteral("00:05")), prato.arg(QStringLiteral("00:00"))}));
}

// Each way an account ends marks its beer done in the transaction that ends
// it: when that commit fails, the account is open and its beer not done; the
// feijoada stays for the kitchen either way. A merged account's lines wait for
// the account they joined.
TEST_F(FilaCozinha, ContaEncerradaLevaAsLinhasForaDaFila)
{
    const struct {
        const char *nome;
        Fim fim;
        bool juntar;  // another table with a beer is merged into it first
        int commit;   // the commit that ends the account (the hand-over's first one claims the document)
    } casos[] = {
        {"F10", Fim::Fechar, false, 1},
        {"Converter em DAV", Fim::Dav, false, 2},
        {"junção e F10", Fim::Fechar, true, 1},
        {"junção e Converter em DAV", Fim::Dav, true, 2},
    };
    qint64 mesa = 0;
    QStringList pagos;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        mesa += 2;
        abrir(mesa);
        QList<qint64> cervejas{pedir(mesa, kCerveja, QStringLiteral("2"))};
        const qint64 prato = pedir(mesa, kFeijoada, QStringLiteral("1"));
        if (c.juntar) {
            abrir(mesa - 1);
            cervejas << pedir(mesa - 1, kCerveja, QStringLiteral("1"));
            ASSERT_TRUE(juntar(mesa - 1, mesa));
        }
        const qint64 abertura = chk(mesa);
        for (const qint64 l : cervejas)
            EXPECT_EQ(concluido(l), QStringLiteral("N"));

        int commits = 0;
        DM->Conexao.definirAntesDeConfirmar([&] {
            if (++commits == c.commit)
                throw ErroBanco(QStringLiteral("conexão perdida"));
        });
        EXPECT_FALSE(encerrar(c.fim, mesa));
        DM->Conexao.definirAntesDeConfirmar({});
        EXPECT_FALSE(Consumos::lerAbertura(DM->Conexao, abertura).encerrada);
        for (const qint64 l : cervejas)
            EXPECT_EQ(concluido(l), QStringLiteral("N"));

        ASSERT_TRUE(encerrar(c.fim, mesa));
        EXPECT_TRUE(Consumos::lerAbertura(DM->Conexao, abertura).encerrada);
        for (const qint64 l : cervejas)
            EXPECT_EQ(concluido(l), QStringLiteral("S"));
        EXPECT_EQ(concluido(prato), QStringLiteral("N"));
        pagos << QStringLiteral("FEIJOADA COMPLETA (1) - MESA %1").arg(mesa);
        EXPECT_EQ(fila(), pagos);
    }
}

// Beers of closed and handed-over accounts stay out of the queue when the
// beer is put in it; those of open accounts (also moved there by a merge) and
// the paid feijoada show. Lines ordered while the beer is listed stay after
// their account ends, until the kitchen concludes them.
TEST_F(FilaCozinha, ProdutoPostoNaFilaDepoisNaoTrazContasEncerradas)
{
    abrir(1);
    pedir(1, kCerveja, QStringLiteral("2"));
    const qint64 prato = pedir(1, kFeijoada, QStringLiteral("1"));
    ASSERT_TRUE(encerrar(Fim::Fechar, 1));
    abrir(2);
    pedir(2, kCerveja, QStringLiteral("4"));
    ASSERT_TRUE(encerrar(Fim::Dav, 2));
    abrir(3);
    pedir(3, kCerveja, QStringLiteral("3"));
    abrir(4);
    pedir(4, kCerveja, QStringLiteral("1"));
    ASSERT_TRUE(juntar(4, 3));
    ASSERT_EQ(fila(), QStringList{QStringLiteral("FEIJOADA COMPLETA (1) - MESA 1")});

    porNaFila(kCerveja);
    auto quadro = std::make_unique<TFrmMesas>();
    quadro->setAttribute(Qt::WA_DontShowOnScreen);
    quadro->show();
    const QStringList esperada{QStringLiteral("FEIJOADA COMPLETA (1) - MESA 1"),
                               QStringLiteral("CERVEJA LONG NECK 355ML (3) - MESA 3"),
                               QStringLiteral("CERVEJA LONG NECK 355ML (1) - MESA 3")};
    EXPECT_EQ(fila(), esperada);
    EXPECT_EQ(quadro->grdFila->rowCount(), 3);
    EXPECT_EQ(quadro->lblRodapeFila->text(), QStringLiteral("3 Pedido(s)"));

    // Table 3 closes with a beer ordered while the beer is listed: its beers
    // are dishes the kitchen has not concluded, and stay.
    const qint64 nova = pedir(3, kCerveja, QStringLiteral("1"));
    ASSERT_TRUE(encerrar(Fim::Fechar, 3));
    EXPECT_EQ(concluido(nova), QStringLiteral("N"));
    EXPECT_EQ(fila(), esperada + QStringList{QStringLiteral("CERVEJA LONG NECK 355ML (1) - MESA 3")});

    // The kitchen concludes the paid feijoada: it leaves the queue.
    quadro->atualizar();
    quadro->grdFila->setCurrentCell(0, 0);
    msg->esperar(QStringLiteral("Confirma a conclusão deste pedido?\n\nFEIJOADA COMPLETA (1) - MESA 1"), Mensagem::Sim);
    quadro->mnuConcluirClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(concluido(prato), QStringLiteral("S"));
    EXPECT_EQ(quadro->grdFila->rowCount(), 3);
}

// A database whose accounts ended before they took their lines out of the
// queue: the upgrade of an older database (scripts/upgrade-db, the restore of
// an older backup) marks the lines of ended accounts outside the queue done,
// and nothing else; run again, it changes nothing.
TEST_F(FilaCozinha, AtualizacaoDeBancoAntigoConcluiSoAsLinhasForaDaFila)
{
    abrir(1);
    const qint64 fechada = pedir(1, kCerveja, QStringLiteral("2"));
    const qint64 prato = pedir(1, kFeijoada, QStringLiteral("1"));
    ASSERT_TRUE(encerrar(Fim::Fechar, 1));
    abrir(2);
    const qint64 entregue = pedir(2, kCerveja, QStringLiteral("4"));
    ASSERT_TRUE(encerrar(Fim::Dav, 2));
    abrir(3);
    const qint64 aberta = pedir(3, kCerveja, QStringLiteral("3"));
    // As an earlier version left them.
    banco().executar(QStringLiteral("UPDATE CONSUMO SET CONCLUIDO = 'N'"));

    EXPECT_EQ(AtualizacaoBanco::atualizar(banco()),
              QStringList{QStringLiteral("consumos de contas encerradas concluídos fora da fila de pedidos: 2 linha(s)")});
    EXPECT_EQ(concluido(fechada), QStringLiteral("S"));
    EXPECT_EQ(concluido(entregue), QStringLiteral("S"));
    EXPECT_EQ(concluido(prato), QStringLiteral("N"));
    EXPECT_EQ(concluido(aberta), QStringLiteral("N"));
    EXPECT_EQ(AtualizacaoBanco::atualizar(banco()), QStringList());
    porNaFila(kCerveja);
    EXPECT_EQ(fila(), (QStringList{QStringLiteral("FEIJOADA COMPLETA (1) - MESA 1"),
                                   QStringLiteral("CERVEJA LONG NECK 355ML (3) - MESA 3")}));
}
