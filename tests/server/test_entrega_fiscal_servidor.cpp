// Two workstations pressing "NFCe" on the same stay's statement at the same
// moment, through the Firebird server: agent processes (tests/agente, op
// "nfce") hand the stay over together; the control program's database gets
// one order and one receivable, the stay one record, and the other
// workstation is told the stay is already prepared.
#include "server/EstacoesServidor.h"
#include "stays/EntregaFiscal.h"

namespace {

class EntregaFiscalServidor : public EstacoesServidor {
protected:
    void SetUp() override
    {
        EstacoesServidor::SetUp();
        if (semServidor())
            return;
        // The control program's database on the same server.
        m_controle = companheiroNoServidor(QStringLiteral("controle"));
        m_dm->ConexaoZentroControle.definirCaminho(m_controle);
    }
    void TearDown() override
    {
        if (m_dm)
            m_dm->ConexaoZentroControle.desconectar();
        EstacoesServidor::TearDown();
    }
    QString m_controle;
};

} // namespace

TEST_F(EntregaFiscalServidor, DuasEstacoesNaMesmaHospedagemGeramUmPedido)
{
    banco().executar(QStringLiteral("UPDATE PARAMETROS SET NFCE = 'S', NFCE_AP_PROD = 'S'"));
    banco().executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, CNPJ_CPF) VALUES (7, 'ANA', 'F', '')"));
    banco().executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_P_S, ID_PDV, DESCRICAO, VALOR) "
                                    "VALUES (501, 1, 'CERVEJA', 10)"));
    banco().executar(QStringLiteral("INSERT INTO WALK_IN (ID_WALK_IN, DATA_ENTRADA, HORA_ENTRADA, ID_CLIENTE, "
                                    "QTD_ADULTOS, VALOR_DIARIA, BAIXA) VALUES (12, CURRENT_DATE, '14:00:00', 7, 1, 100, 'S')"));
    banco().executar(QStringLiteral("INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT, TAXA, DATA, HORA) "
                                    "VALUES (12, 501, 2, 10, 0, CURRENT_DATE, '20:00:00')"));
    const QStringList saidas = linhasDosAgentes(2, QStringLiteral("nfce"), 1, QStringLiteral("12|") + m_controle);
    ASSERT_EQ(saidas.size(), 2) << saidas.join(QLatin1Char('\n')).toStdString();
    // Each line: the hand-over's message, then the notice that the control
    // program is not installed on this machine.
    QStringList primeiras;
    for (const QString &s : saidas)
        primeiras << s.section(QLatin1Char('|'), 0, 0);
    primeiras.sort();
    QStringList esperadas{EntregaFiscal::kMsgSucessoNfce, EntregaFiscal::kMsgJaPreparada};
    esperadas.sort();
    EXPECT_EQ(primeiras, esperadas) << saidas.join(QLatin1Char('\n')).toStdString();

    ConexaoBanco &ctl = m_dm->ConexaoZentroControle;
    ctl.garantirConectada();
    EXPECT_EQ(ctl.valor(QStringLiteral("SELECT COUNT(*) FROM PEDIDO")).toLongLong(), 1);
    EXPECT_EQ(ctl.valor(QStringLiteral("SELECT COUNT(*) FROM RECEBER")).toLongLong(), 1);
    EXPECT_EQ(ctl.valor(QStringLiteral("SELECT COUNT(*) FROM NFE")).toLongLong(), 1);
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM ENTREGA_FISCAL WHERE ID_ENTRADA = 12")).toLongLong(), 1);
}

TEST_F(EntregaFiscalServidor, NfceDuranteOCheckOutNaoEnviaAEstadiaAberta)
{
    banco().executar(QStringLiteral("UPDATE PARAMETROS SET NFCE = 'S', NFCE_AP_PROD = 'N'"));
    banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, ATUAL, VALOR_ABERT) "
                                    "VALUES (CURRENT_DATE, CURRENT_TIME, 'ADMIN', 0, 0)"));
    // An open stay of two nights of 100,00 being checked out on one
    // workstation, its transaction held, while another presses "NFCe".
    banco().executar(QStringLiteral("INSERT INTO WALK_IN (ID_WALK_IN, DATA_ENTRADA, HORA_ENTRADA, ID_CLIENTE, "
                                    "QTD_ADULTOS, VALOR_DIARIA) VALUES (12, CURRENT_DATE - 2, '14:00:00', 1, 1, 100)"));
    for (int d = 2; d >= 1; --d)
        banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (12, ?, 100, 1)"),
                         {QDate::currentDate().addDays(-d)});
    const Disputa d = disputar({QStringLiteral("saida"), QStringLiteral("12"), {}},
                               {QStringLiteral("nfce"), QStringLiteral("12|") + m_controle, {}});
    ASSERT_TRUE(d.segurou);
    EXPECT_EQ(d.primeira, QStringList{QStringLiteral("0|")});
    // The stay as it stood (open, nothing paid) is not handed over.
    EXPECT_EQ(d.segunda, QStringList{EntregaFiscal::kMsgAberta});
    ConexaoBanco &ctl = m_dm->ConexaoZentroControle;
    ctl.garantirConectada();
    EXPECT_EQ(ctl.valor(QStringLiteral("SELECT COUNT(*) FROM PEDIDO")).toLongLong(), 0);
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM ENTREGA_FISCAL")).toLongLong(), 0);

    // Closed, it goes with what it was paid.
    const QStringList depois = linhasDosAgentes(1, QStringLiteral("nfce"), 1, QStringLiteral("12|") + m_controle);
    ASSERT_EQ(depois.size(), 1);
    EXPECT_EQ(depois[0].section(QLatin1Char('|'), 0, 0), EntregaFiscal::kMsgSucessoNfce);
    EXPECT_EQ(ctl.ler(QStringLiteral("SELECT VALOR FROM RECEBER")).dinheiro(QStringLiteral("VALOR")).formatado(),
              QStringLiteral("200,00"));
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM ENTREGA_FISCAL WHERE ID_ENTRADA = 12")).toLongLong(), 1);
}
