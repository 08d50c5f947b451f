// Moves and merges of table accounts meeting another desk on the same
// account, through the Firebird server, each side holding its transaction
// open while the other runs, in both orders: a line moved while the kitchen
// cancels it, and a table merged while its account takes a partial payment.
// Whatever the order, the accounts' money, their cash rows, the dishes
// billed and the kitchen queue come out as if one desk had acted after the
// other.
#include "ContasMesasServidor.h"
#include "restaurant/Consumos.h"
#include "restaurant/Mesas.h"
#include "restaurant/Pedidos.h"
#include "support/InvarianteMesas.h"

#include <gtest/gtest.h>

namespace {

// The template's feijoada (49,90, in the kitchen queue) and a dish of 10,05
// added here (not in it).
constexpr qint64 kFeijoada = 10, kPrato = 201;

class MesasMovimentosServidor : public ContasMesasServidor {
protected:
    void SetUp() override
    {
        ContasMesasServidor::SetUp();
        if (semServidor())
            return;
        banco().executar(QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, ID_GRUPO_PRODUTO, "
                                        "UN_MEDIDA, SIT_TRIBUT) VALUES (?, '201', 'PRATO DO DIA', 10.05, 2, 'UN', '17')"),
                         {kPrato});
    }

    void abrir(qint64 mesa)
    {
        const Mesas::Resultado r =
            Mesas::abrir(banco(), mesa, QStringLiteral("1"), QStringLiteral("CLIENTE ESPECIAL"), Relogio::agora());
        EXPECT_TRUE(r.feito) << r.mensagem.toStdString();
    }
    // An order line of `qtd` whole units, as the panel stores it.
    qint64 pedir(qint64 mesa, qint64 produto, int qtd)
    {
        const qint64 chk = Mesas::lerMesa(banco(), mesa)->idCheckIn;
        const QString preco = produto == kFeijoada ? QStringLiteral("49,90") : QStringLiteral("10,05");
        const Pedidos::Gravacao g =
            Pedidos::incluir(banco(), t, {mesa, chk, produto, QString::number(qtd), preco, false, {}}, Relogio::agora());
        EXPECT_TRUE(g.gravado) << g.mensagem.toStdString();
        return g.id;
    }
    Dinheiro pago(qint64 mesa) { return Consumos::lerAbertura(banco(), Mesas::lerMesa(banco(), mesa)->idCheckIn).pagParcial; }
    QStringList linhas(qint64 mesa) { return linhasDaMesa(banco(), mesa); }
};

} // namespace

// Table 1 has 2 feijoadas still to prepare, table 2 one served. One desk
// moves 1 of table 1's feijoadas to table 2 while the kitchen cancels table
// 1's line. Moved first, the feijoada stays in the queue under table 2 (not
// joined to the served one) and the kitchen cancels the one left; cancelled
// first, the line is gone and nothing moves.
TEST_F(MesasMovimentosServidor, LinhaMovidaContraCancelamentoNaCozinha)
{
    if (semServidor())
        return;
    struct Caso {
        const char *nome;
        bool moverPrimeiro;
        QString movimento, cozinha;   // the line each desk printed
        QStringList destino;          // table 2's lines after both
        const char *aPreparar, *naConta;
    };
    const Caso casos[] = {
        {"a transferência segura", true, QStringLiteral("movida"), QStringLiteral("cancelado"), {"10 1 S", "10 1 N"}, "1", "2"},
        {"a cozinha segura", false, QStringLiteral("recusa|") + Consumos::kMsgLinhaMudou, QStringLiteral("cancelado"), {"10 1 S"},
         "0", "1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco().executar(QStringLiteral("DELETE FROM CONSUMO"));
        banco().executar(QStringLiteral("UPDATE MESA SET STATUS = 'L'"));
        abrir(1);
        abrir(2);
        pedir(1, kFeijoada, 2);
        Mesas::concluirPedido(banco(), pedir(2, kFeijoada, 1));
        EXPECT_EQ(faltasMesas(banco(), taxa, {{kFeijoada, QStringLiteral("3")}}, {{kFeijoada, QStringLiteral("2")}}), QStringList());

        const Mesa movimento{QStringLiteral("moverlinha"), QStringLiteral("1,2,1,0,0"), {}};
        const Mesa cozinha{QStringLiteral("cancelarpedido"), QStringLiteral("1,0,0"), {}};
        const Disputa d = c.moverPrimeiro ? disputar(movimento, cozinha) : disputar(cozinha, movimento);
        EXPECT_TRUE(d.segurou);
        EXPECT_EQ(c.moverPrimeiro ? d.primeira : d.segunda, QStringList{c.movimento});
        EXPECT_EQ(c.moverPrimeiro ? d.segunda : d.primeira, QStringList{c.cozinha});
        EXPECT_EQ(linhas(1), QStringList());
        EXPECT_EQ(linhas(2), c.destino);
        EXPECT_EQ(faltasMesas(banco(), taxa, {{kFeijoada, QString::fromUtf8(c.naConta)}},
                              {{kFeijoada, QString::fromUtf8(c.aPreparar)}}),
                  QStringList());
    }
}

// Tables 1 and 2 each hold one dish of 10,05 (11,06 with the fee); table 2
// is paid in full. One desk merges table 1 into table 2 while another takes
// 11,06 on table 1's account. Paid first, the merged account (22,11) holds a
// cent too much: the merge gives it back out of the cash. Merged first,
// no table holds table 1's account any more: the payment is refused as on a
// table changed at another terminal.
TEST_F(MesasMovimentosServidor, JuncaoContraPagamentoParcialNaOrigem)
{
    if (semServidor())
        return;
    abrirTurno(QStringLiteral("100"));
    struct Caso {
        const char *nome;
        bool juntarPrimeiro;
        QString juncao, pagamento;   // the line each desk printed
        const char *pagoDepois;      // on table 2's (merged) account
        qint64 caixaMudou;           // cents the cash moved by both
    };
    const Caso casos[] = {
        {"o pagamento segura", false, QStringLiteral("feito|") + Mesas::kMsgJuncaoDevolvida.arg(QStringLiteral("0,01")),
         QStringLiteral("pago=11,06"), "22,11", 1105},
        {"a junção segura", true, QStringLiteral("feito"), QStringLiteral("recusa|") + Mesas::msgMesaMudou(Mesas::Textos::de(false), 1),
         "11,06", 0},
    };
    int pratos = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco().executar(QStringLiteral("UPDATE MESA SET STATUS = 'L'"));
        abrir(1);
        abrir(2);
        pedir(1, kPrato, 1);
        pedir(2, kPrato, 1);
        pratos += 2;
        const Consumos::Resultado p =
            Consumos::adicionarParcial(banco(), Mesas::lerMesa(banco(), 2)->idCheckIn, QStringLiteral("11,06"), taxa, false,
                                       QStringLiteral("Consumos - Mesa 2"));
        ASSERT_TRUE(p.feito) << p.mensagem.toStdString();
        const Dinheiro antes = caixa();
        const QtdPorProduto naConta{{kPrato, QString::number(pratos)}};
        EXPECT_EQ(faltasMesas(banco(), taxa, naConta, {}), QStringList());

        const Mesa juncao{QStringLiteral("juntar"), QStringLiteral("1,2,0,0"), {}};
        const Mesa pagamento{QStringLiteral("parcial"), QStringLiteral("1,1106,0,0"), {}};
        const Disputa d = c.juntarPrimeiro ? disputar(juncao, pagamento) : disputar(pagamento, juncao);
        EXPECT_TRUE(d.segurou);
        EXPECT_EQ(c.juntarPrimeiro ? d.primeira : d.segunda, QStringList{c.juncao});
        EXPECT_EQ(c.juntarPrimeiro ? d.segunda : d.primeira, QStringList{c.pagamento});
        EXPECT_EQ(Mesas::lerMesa(banco(), 1)->status, QStringLiteral("L"));
        EXPECT_EQ(linhas(2), (QStringList{QStringLiteral("201 1 N"), QStringLiteral("201 1 N")}));
        EXPECT_EQ(pago(2).formatado(), QString::fromUtf8(c.pagoDepois));
        EXPECT_EQ(caixa().formatado(), (antes + Dinheiro::deCentavos(c.caixaMudou)).formatado());
        EXPECT_EQ(faltasMesas(banco(), taxa, naConta, {}), QStringList());
        // The merged account closes with what is left.
        const Mesas::Mesa m = *Mesas::lerMesa(banco(), 2);
        EXPECT_TRUE(Consumos::fecharConta(banco(), t, 2, m.idCheckIn, taxa, false).feito);
        EXPECT_EQ(faltasMesas(banco(), taxa, naConta, {}), QStringList());
    }
}
