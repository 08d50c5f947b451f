// Two desks on one table account through the Firebird server, one side's
// transaction held open while the other runs, in both orders: the kitchen
// cancels a dish while the desk closes the account with the service fee
// waived (F10) or hands it over ("Converter em DAV"), both of which give back
// what was paid above the total. Whichever lands second sees what the first
// did, and the accounts' rules hold after each (support/ContasEmOrdem.h).
#include "ContasMesasServidor.h"
#include "restaurant/Consumos.h"
#include "support/ContasEmOrdem.h"

namespace {

// The table accounts' fixture with the fiscal hand-over on, the point of
// sale's database on the server and a shift open with 100,00.
class AcertoServidor : public ContasMesasServidor {
protected:
    void SetUp() override
    {
        ContasMesasServidor::SetUp();
        if (semServidor())
            return;
        m_pdv = companheiroNoServidor(QStringLiteral("pdv"));
        m_dm->ConexaoPDV.definirCaminho(m_pdv);
        // A dish of 10,00 the kitchen prepares.
        banco().executar(QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, ID_GRUPO_PRODUTO, "
                                        "EMBALAGEM, UN_MEDIDA, SIT_TRIBUT, ORDEM_PEDIDOS) VALUES "
                                        "(103, '103', 'PASTEL', 10, 1, 'N', 'UN', '17', 'S')"));
        banco().executar(QStringLiteral("UPDATE PARAMETROS SET UTILIZA_FISCAL = 'S'"));
        banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, ATUAL, VALOR_ABERT) "
                                        "VALUES (CURRENT_DATE, '08:00', 'ADMIN', 100, 100)"));
        tParametros().recarregar();
    }
    void TearDown() override
    {
        if (m_dm)
            m_dm->ConexaoPDV.desconectar();
        ContasMesasServidor::TearDown();
    }
    ConexaoBanco &pdv()
    {
        m_dm->ConexaoPDV.garantirConectada();
        return m_dm->ConexaoPDV;
    }
    Dinheiro caixa()
    {
        return banco().ler(QStringLiteral("SELECT ATUAL FROM CAIXA WHERE DATA_FECHA IS NULL")).dinheiro(QStringLiteral("ATUAL"));
    }

    QString m_pdv;
};

TEST_F(AcertoServidor, CancelamentoNaCozinhaContraOAcertoDaConta)
{
    if (semServidor())
        return;
    struct Caso {
        const char *nome;
        bool dav;            // the desk hands the account over; else F10
        bool contaPrimeiro;  // the desk's transaction is the one held
        QString conta;       // what the desk printed ("%1": the document)
        QStringList cozinha; // what the kitchen may print ("%1": the document)
        const char *devolvido;  // what went back out of the cash, in all
        const char *pagoDepois;
        const char *documento;  // VALOR|DESCONTO of the document
    };
    // Two dishes of 10,00, paid 22,00 (with the fee); the desk waives the fee.
    const Caso casos[] = {
        {"fechamento segura", false, true, QStringLiteral("fechada=0,00|devolvido=2,00"),
         {QStringLiteral("recusa|") + Mesas::kMsgPedidoContaFechada}, "2,00", "20,00", nullptr},
        {"cozinha segura antes do fechamento", false, false, QStringLiteral("fechada=0,00"),
         {QStringLiteral("cancelado|") + Mesas::kMsgPedidoDevolvido.arg(QStringLiteral("12,00"))}, "12,00", "10,00", nullptr},
        // The kitchen finds the account claimed, or already handed over.
        {"conversão segura", true, true, QStringLiteral("dav=%1|devolvido=2,00"),
         {QStringLiteral("recusa|") + Mesas::kMsgPedidoEmEntrega, QStringLiteral("recusa|") + Mesas::kMsgPedidoEntregue}, "2,00",
         "20,00", "20,00|20,00"},
        {"cozinha segura antes da conversão", true, false, QStringLiteral("dav=%1"),
         {QStringLiteral("cancelado|") + Mesas::kMsgPedidoDevolvido.arg(QStringLiteral("12,00"))}, "12,00", "10,00",
         "10,00|10,00"},
    };
    const Mesas::Textos t = Mesas::Textos::de(false);
    qint64 mesa = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ++mesa;
        const Mesas::Resultado aberta =
            Mesas::abrir(banco(), mesa, QStringLiteral("1"), QStringLiteral("CLIENTE ESPECIAL"), Relogio::agora());
        ASSERT_TRUE(aberta.feito) << aberta.mensagem.toStdString();
        const qint64 chk = aberta.chave;
        for (int k = 0; k < 2; ++k)
            banco().executar(QStringLiteral("INSERT INTO CONSUMO (ID_PRODUTO, ID_CHECK_IN, QTD, VALOR_UNIT, DATA, HORA, VIAGEM, "
                                            "TAXA_EMBALAGEM) VALUES (103, ?, 1, 10, CURRENT_DATE, CURRENT_TIME, 'N', 0)"),
                             {chk});
        const Consumos::Resultado pago =
            Consumos::adicionarParcial(banco(), chk, QStringLiteral("22,00"), Dinheiro::deReais(10), false, {});
        ASSERT_TRUE(pago.feito) << pago.mensagem.toStdString();
        const Dinheiro antes = caixa();

        const Mesa conta{c.dav ? QStringLiteral("dav") : QStringLiteral("fecharconta"),
                         QStringLiteral("%1,0,0").arg(mesa) + (c.dav ? QLatin1Char(',') + m_pdv : QString()),
                         {QStringLiteral("ZV_SEM_TAXA=1")}};
        const Mesa cozinha{QStringLiteral("cancelarpedido"), QStringLiteral("%1,0,0").arg(mesa), {}};
        const Disputa d = c.contaPrimeiro ? disputar(conta, cozinha) : disputar(cozinha, conta);
        EXPECT_TRUE(d.segurou);
        const QStringList daConta = c.contaPrimeiro ? d.primeira : d.segunda;
        const QStringList daCozinha = c.contaPrimeiro ? d.segunda : d.primeira;
        const qint64 doc = contar(QStringLiteral("SELECT COALESCE(DOCUMENTO_DAV, 0) FROM CHECK_IN WHERE ID_CHECK_IN = ?"), {chk});
        EXPECT_EQ(daConta, QStringList{c.dav ? c.conta.arg(doc) : c.conta});
        ASSERT_EQ(daCozinha.size(), 1);
        QStringList cozinhaPode;
        for (const QString &l : c.cozinha)
            cozinhaPode << (l.contains(QLatin1String("%1")) ? l.arg(doc) : l);
        EXPECT_TRUE(cozinhaPode.contains(daCozinha.first())) << daCozinha.first().toStdString();

        EXPECT_EQ(Mesas::lerMesa(banco(), mesa)->status, QStringLiteral("L"));
        EXPECT_TRUE(Consumos::lerAbertura(banco(), chk).encerrada);
        EXPECT_EQ(Consumos::lerAbertura(banco(), chk).pagParcial.formatado(), QString::fromUtf8(c.pagoDepois));
        EXPECT_EQ(caixa().formatado(), (antes - Dinheiro::deTexto(QString::fromUtf8(c.devolvido)).value()).formatado());
        if (c.documento) {
            const Linha o = pdv().ler(QStringLiteral("SELECT VALOR, DESCONTO FROM ORCAMENTO WHERE CODIGO = ?"), {doc});
            EXPECT_EQ(o.dinheiro(QStringLiteral("VALOR")).formatado() + QLatin1Char('|')
                          + o.dinheiro(QStringLiteral("DESCONTO")).formatado(),
                      QString::fromUtf8(c.documento));
        }
        EXPECT_EQ(faltasContas(banco(), &pdv()), QStringList());
    }
}

} // namespace
