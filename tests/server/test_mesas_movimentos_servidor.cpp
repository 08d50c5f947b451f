// Moves and merges of table accounts meeting another desk on the same
// account, through the Firebird server, each side holding its transaction
// open while the other runs, in both orders: a line moved while the kitchen
// cancels or concludes it, a table merged while its account takes a partial
// payment, and a line's quantity changed on the account screen while the
// account takes a payment or the kitchen concludes the line; and the kitchen
// acting on the queue it read before another desk moved its dishes.
// Whatever the order, the accounts' money, their cash rows, the dishes
// billed and the kitchen queue come out as if one desk had acted after the
// other, and the kitchen changes at most the dishes its queue showed.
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
// moves 1 of table 1's feijoadas to table 2 while the kitchen cancels or
// concludes table 1's line as its queue showed it (2). Moved first, the
// feijoada stays in the queue under table 2 (not joined to the served one)
// and the kitchen, whose line no longer holds 2, changes nothing; cancelled
// first, the line is gone and nothing moves; concluded first, the served
// feijoada joins table 2's served one.
TEST_F(MesasMovimentosServidor, LinhaMovidaContraCancelamentoNaCozinha)
{
    if (semServidor())
        return;
    struct Caso {
        const char *nome;
        bool moverPrimeiro;
        QString operacao;             // the kitchen's
        QString movimento, cozinha;   // the line each desk printed
        QStringList origem, destino;  // table 1's and table 2's lines after both
        const char *aPreparar, *naConta;
    };
    const QString cancelar = QStringLiteral("cancelarpedido"), concluir = QStringLiteral("concluirpedido");
    const Caso casos[] = {
        {"a transferência segura o cancelamento", true, cancelar, QStringLiteral("movida"),
         QStringLiteral("recusa|") + Mesas::kMsgPedidoSumiu, {"10 1 N"}, {"10 1 S", "10 1 N"}, "2", "3"},
        {"a cozinha segura o cancelamento", false, cancelar, QStringLiteral("recusa|") + Consumos::kMsgLinhaMudou,
         QStringLiteral("cancelado"), {}, {"10 1 S"}, "0", "1"},
        {"a transferência segura a conclusão", true, concluir, QStringLiteral("movida"),
         QStringLiteral("recusa|") + Mesas::kMsgPedidoMudou, {"10 1 N"}, {"10 1 S", "10 1 N"}, "2", "3"},
        {"a cozinha segura a conclusão", false, concluir, QStringLiteral("movida"), QStringLiteral("concluido"), {"10 1 S"},
         {"10 2 S"}, "0", "3"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco().executar(QStringLiteral("DELETE FROM CONSUMO"));
        banco().executar(QStringLiteral("UPDATE MESA SET STATUS = 'L'"));
        abrir(1);
        abrir(2);
        pedir(1, kFeijoada, 2);
        ASSERT_TRUE(Mesas::concluirPedido(banco(), Mesas::lerPedido(banco(), pedir(2, kFeijoada, 1)).value()).feito);
        EXPECT_EQ(faltasMesas(banco(), taxa, {{kFeijoada, QStringLiteral("3")}}, {{kFeijoada, QStringLiteral("2")}}), QStringList());

        const Mesa movimento{QStringLiteral("moverlinha"), QStringLiteral("1,2,1,0,0"), {}};
        const Mesa cozinha{c.operacao, QStringLiteral("1,0,0"), {}};
        const Disputa d = c.moverPrimeiro ? disputar(movimento, cozinha) : disputar(cozinha, movimento);
        EXPECT_TRUE(d.segurou);
        EXPECT_EQ(c.moverPrimeiro ? d.primeira : d.segunda, QStringList{c.movimento});
        EXPECT_EQ(c.moverPrimeiro ? d.segunda : d.primeira, QStringList{c.cozinha});
        EXPECT_EQ(linhas(1), c.origem);
        EXPECT_EQ(linhas(2), c.destino);
        EXPECT_EQ(faltasMesas(banco(), taxa, {{kFeijoada, QString::fromUtf8(c.naConta)}},
                              {{kFeijoada, QString::fromUtf8(c.aPreparar)}}),
                  QStringList());
    }
}

// The kitchen's queue read on this desk ("(2) - MESA 1", "(1) - MESA 2"),
// then another desk moves table 1's 2 feijoadas to table 2. The kitchen,
// still on the queue it read, concludes or cancels "(1) - MESA 2": one dish
// is served or leaves the bill, not three, and the moved dishes stay in the
// queue with their own line; its "(2) - MESA 1" is gone and changes nothing.
TEST_F(MesasMovimentosServidor, FilaLidaAntesDaTransferenciaMudaSoOQueMostrou)
{
    if (semServidor())
        return;
    struct Caso {
        const char *nome;
        bool cancelar;
        QStringList destino;
        const char *naConta, *aPreparar, *total; // table 2's account with the fee
    };
    const Caso casos[] = {
        {"concluir", false, {"10 1 S", "10 2 N"}, "3", "2", "164,67"},
        {"cancelar", true, {"10 2 N"}, "2", "2", "109,78"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco().executar(QStringLiteral("DELETE FROM CONSUMO"));
        banco().executar(QStringLiteral("UPDATE MESA SET STATUS = 'L'"));
        abrir(1);
        abrir(2);
        pedir(1, kFeijoada, 2);
        pedir(2, kFeijoada, 1);
        const QList<Mesas::Pedido> lida = Mesas::lerFila(banco());
        ASSERT_EQ(lida.size(), 2);
        ASSERT_EQ(lida[0].mesa, QStringLiteral("MESA 1"));
        ASSERT_EQ(lida[1].mesa, QStringLiteral("MESA 2"));

        EXPECT_EQ(linhasDosAgentes(1, QStringLiteral("moverlinha"), 1, QStringLiteral("1,2,2,0,0")),
                  QStringList{QStringLiteral("movida")});

        const Mesas::Resultado naMesa2 = c.cancelar ? Mesas::cancelarPedido(banco(), t, lida[1]) : Mesas::concluirPedido(banco(), lida[1]);
        EXPECT_TRUE(naMesa2.feito) << naMesa2.mensagem.toStdString();
        const Mesas::Resultado naMesa1 = c.cancelar ? Mesas::cancelarPedido(banco(), t, lida[0]) : Mesas::concluirPedido(banco(), lida[0]);
        EXPECT_FALSE(naMesa1.feito);
        EXPECT_EQ(naMesa1.mensagem, c.cancelar ? Mesas::kMsgPedidoSumiu : Mesas::kMsgPedidoMudou);
        EXPECT_EQ(linhas(1), QStringList());
        EXPECT_EQ(linhas(2), c.destino);
        EXPECT_EQ(Consumos::calcular(Consumos::lerItens(banco(), Mesas::lerMesa(banco(), 2)->idCheckIn), taxa, false).total.formatado(),
                  QString::fromUtf8(c.total));
        EXPECT_EQ(faltasMesas(banco(), taxa, {{kFeijoada, QString::fromUtf8(c.naConta)}},
                              {{kFeijoada, QString::fromUtf8(c.aPreparar)}}),
                  QStringList());
    }
}

// "Alterar Consumo Selecionado" on one desk against another desk on the same
// account, each holding its transaction open while the other runs. Two
// dishes of 10,05 (22,11 with the fee): lowered to one while 22,11 is paid,
// the payment is refused when the lower came first, and the lower gives
// 12,06 back out of the cash when the payment came first (10,05 left, what
// the account closes for without the fee). Two feijoadas raised to three
// while the kitchen concludes the two it showed: the kitchen changes nothing
// when the raise came first, and the served line keeps its quantity when
// the kitchen came first.
TEST_F(MesasMovimentosServidor, AlterarConsumoContraOutraEstacao)
{
    if (semServidor())
        return;
    abrirTurno(QStringLiteral("100"));
    struct Caso {
        const char *nome;
        qint64 produto;
        bool alterarPrimeiro;
        Mesa outra;
        const char *qtd;
        QString alteracao, daOutra;   // the line each desk printed
        QStringList linhas;           // table 1's after both
        const char *pago;
        qint64 caixaMudou;            // cents
        const char *aPreparar;
    };
    const Caso casos[] = {
        {"baixar segura o pagamento", kPrato, true, {QStringLiteral("parcial"), QStringLiteral("1,2211,0,0"), {}}, "1",
         QStringLiteral("alterado"), QStringLiteral("recusa|") + Consumos::kMsgParcialMaior, {"201 1 N"}, "0,00", 0, "0"},
        {"o pagamento segura a baixa", kPrato, false, {QStringLiteral("parcial"), QStringLiteral("1,2211,0,0"), {}}, "1",
         QStringLiteral("alterado|devolvido=12,06"), QStringLiteral("pago=22,11"), {"201 1 N"}, "10,05", 1005, "0"},
        {"aumentar segura a cozinha", kFeijoada, true, {QStringLiteral("concluirpedido"), QStringLiteral("1,0,0"), {}}, "3",
         QStringLiteral("alterado"), QStringLiteral("recusa|") + Mesas::kMsgPedidoMudou, {"10 3 N"}, "0,00", 0, "3"},
        {"a cozinha segura o aumento", kFeijoada, false, {QStringLiteral("concluirpedido"), QStringLiteral("1,0,0"), {}}, "3",
         QStringLiteral("recusa|") + Consumos::kMsgConsumoServido, QStringLiteral("concluido"), {"10 2 S"}, "0,00", 0, "0"},
    };
    // What every account billed, the closed ones' too, and what the queue shows.
    QMap<qint64, int> faturados, aPreparar;
    auto emTexto = [](const QMap<qint64, int> &m) {
        QtdPorProduto r;
        for (auto i = m.cbegin(); i != m.cend(); ++i)
            r[i.key()] = QString::number(i.value());
        return r;
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        abrir(1);
        pedir(1, c.produto, 2);
        const Dinheiro antes = caixa();
        const Mesa alteracao{QStringLiteral("alterarconsumo"), QStringLiteral("1,%1,0,0").arg(QString::fromUtf8(c.qtd)), {}};
        const Disputa d = c.alterarPrimeiro ? disputar(alteracao, c.outra) : disputar(c.outra, alteracao);
        EXPECT_TRUE(d.segurou);
        EXPECT_EQ(c.alterarPrimeiro ? d.primeira : d.segunda, QStringList{c.alteracao});
        EXPECT_EQ(c.alterarPrimeiro ? d.segunda : d.primeira, QStringList{c.daOutra});
        EXPECT_EQ(linhas(1), c.linhas);
        EXPECT_EQ(pago(1).formatado(), QString::fromUtf8(c.pago));
        EXPECT_EQ(caixa().formatado(), (antes + Dinheiro::deCentavos(c.caixaMudou)).formatado());
        faturados[c.produto] += c.linhas.first().section(QLatin1Char(' '), 1, 1).toInt();
        // The queue keeps every dish still to prepare, those of the accounts
        // closed in the cases before too (a paid dish is still made).
        aPreparar[kFeijoada] += QByteArray(c.aPreparar).toInt();
        EXPECT_EQ(faltasMesas(banco(), taxa, emTexto(faturados), emTexto(aPreparar)), QStringList());
        // The account closes with what is left: no money stays behind it.
        const Consumos::Resultado f = Consumos::fecharConta(banco(), t, 1, Mesas::lerMesa(banco(), 1)->idCheckIn, taxa, false);
        EXPECT_TRUE(f.feito) << f.mensagem.toStdString();
        EXPECT_EQ(faltasMesas(banco(), taxa, emTexto(faturados), emTexto(aPreparar)), QStringList());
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
