// The pre-statement of an open motel stay (which writes its charge row) and
// its check-out on another workstation, through the Firebird server, each
// holding its transaction while the other runs: whichever goes first, the
// charge row ends as the check-out wrote it and the guest paid it, and the
// statement never rewrites a stay closed meanwhile. The statement of a
// closed stay, alone or in a range, prints while another desk holds its row.
#include "base/Parametros.h"
#include "base/RelatorioPintura.h"
#include "base/Telas.h"
#include "server/EstacoesServidor.h"
#include "stays/UnitRelExtratoConta.h"
#include "support/DigitacoesRoteiro.h"
#include "support/MensagensRoteiro.h"

namespace {

class ExtratoServidor : public EstacoesServidor, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        EstacoesServidor::SetUp();
        if (semServidor())
            return;
        banco().executar(QStringLiteral("UPDATE PARAMETROS SET MODO_MOTEL = 'S', TEMPO_INICIAL = '02:00:00', "
                                        "TOLERANCIA_SAIDA = '00:15:00', TERMINO_PERNOITE = '12:00:00', "
                                        "DESCONSIDERAR_PERNOITE = '04:00:00'"));
        banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, ATUAL, VALOR_ABERT) "
                                        "VALUES (CURRENT_DATE, CURRENT_TIME, 'ADMIN', 0, 0)"));
        const qint64 tipo = banco()
                                .valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV, P1, P2, P3) "
                                                      "VALUES ('SUITE', 'ST', 60, 15, 120) RETURNING ID_TIPO_UH"))
                                .toLongLong();
        const qint64 uh = banco()
                              .valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO, SITUACAO) VALUES (?, '7', 'O') "
                                                    "RETURNING ID_UH"),
                                     {tipo})
                              .toLongLong();
        // Arrived 3 h 40 min ago at the initial rate P1 (60,00), with the
        // charge row of its check-in. Checked out now it owes 1 h 40 min past
        // the initial two hours: 1 hour plus 1 for 40 min over the 15 min of
        // tolerance, 60,00 + 2 x 15,00 = 90,00.
        const QDateTime chegada = QDateTime::currentDateTime().addSecs(-(3 * 3600 + 40 * 60));
        m_estadia = banco()
                        .valor(QStringLiteral("INSERT INTO WALK_IN (DATA_ENTRADA, HORA_ENTRADA, ID_CLIENTE, ID_UH, "
                                              "QTD_ADULTOS, VALOR_DIARIA) VALUES (?, ?, 1, ?, 1, 60) RETURNING ID_WALK_IN"),
                               {chegada.date(), chegada.time(), uh})
                        .toLongLong();
        banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, 60, 1)"),
                         {m_estadia, chegada.date()});
    }
    QString cobranca()
    {
        const Linha o =
            banco().ler(QStringLiteral("SELECT VALOR, ADICIONAL FROM OCUPACAO WHERE ID_ENTRADA = ?"), {m_estadia});
        return o.dinheiro(QStringLiteral("VALOR")).formatado() + QLatin1Char('|') + o.texto(QStringLiteral("ADICIONAL"));
    }
    // The statement priced an hour later than the check-out: 2 h 40 min past,
    // 60,00 + 3 x 15,00 = 105,00, so a statement written over the check-out
    // would show.
    Mesa preExtrato() const { return {QStringLiteral("pre-extrato"), QStringLiteral("%1,3600").arg(m_estadia), {}}; }
    Mesa checkOut() const { return {QStringLiteral("saida-ajustes"), QString::number(m_estadia), {}}; }
    qint64 m_estadia = 0;
};

} // namespace

TEST_P(ExtratoServidor, PreExtratoECheckOutEmDuasEstacoes)
{
    const bool checkOutPrimeiro = GetParam();
    const Disputa d = checkOutPrimeiro ? disputar(checkOut(), preExtrato()) : disputar(preExtrato(), checkOut());
    ASSERT_TRUE(d.segurou);
    // The second desk waited for the first one's hold on the stay's row.
    EXPECT_FALSE(d.segundaTerminou);
    EXPECT_EQ(checkOutPrimeiro ? d.primeira : d.segunda, QStringList{QStringLiteral("0|")});
    // The statement priced the stay while it was open, and left it alone
    // once it found it closed.
    EXPECT_EQ(checkOutPrimeiro ? d.segunda : d.primeira,
              QStringList{checkOutPrimeiro ? QStringLiteral("sem-mudanca") : QStringLiteral("repreciada")});
    EXPECT_EQ(cobranca(), QStringLiteral("90,00|S"));
    EXPECT_EQ(contasFechadasErradas(), QStringList());
}

TEST_F(ExtratoServidor, EstadiaFechadaImprimeSemEsperarAOutraMesa)
{
    if (semServidor())
        return;
    tParametros().recarregar();
    // A stay of the same room closed this morning with its charge of 75,00.
    const Linha aberta =
        banco().ler(QStringLiteral("SELECT ID_UH, DATA_ENTRADA FROM WALK_IN WHERE ID_WALK_IN = ?"), {m_estadia});
    const qint64 fechada =
        banco()
            .valor(QStringLiteral("INSERT INTO WALK_IN (DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, HORA_SAIDA, ID_CLIENTE, "
                                  "ID_UH, QTD_ADULTOS, VALOR_DIARIA, BAIXA, DINHEIRO) "
                                  "VALUES (?, '01:00:00', ?, '04:00:00', 1, ?, 1, 60, 'S', 75) RETURNING ID_WALK_IN"),
                   {aberta.data(QStringLiteral("DATA_ENTRADA")), aberta.data(QStringLiteral("DATA_ENTRADA")),
                    aberta.inteiro(QStringLiteral("ID_UH"))})
            .toLongLong();
    banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD, ADICIONAL) "
                                    "VALUES (?, ?, 75, 1, 'S')"),
                     {fechada, aberta.data(QStringLiteral("DATA_ENTRADA"))});
    const auto cobrancaDe = [this](qint64 id) {
        return banco()
            .ler(QStringLiteral("SELECT VALOR FROM OCUPACAO WHERE ID_ENTRADA = ?"), {id})
            .dinheiro(QStringLiteral("VALOR"))
            .formatado();
    };

    // Another desk holds the closed stay's row (a correction of its payment
    // under way) past this desk's lock wait.
    banco().definirEsperaBloqueio(2);
    ConexaoBanco outra(QStringLiteral("OutraMesa"), banco().caminho());
    outra.conectar();
    outra.iniciarTransacao();
    outra.ler(QStringLiteral("SELECT ID_WALK_IN FROM WALK_IN WHERE ID_WALK_IN = ? WITH LOCK"), {fechada});

    MensagensRoteiro msg; // no box: a wait past the lock would show one
    QList<Relatorio> previas;
    Telas::interceptar<TFrmVisualizaRelatorio>([&](TFrmVisualizaRelatorio *t) {
        previas << t->relatorio();
        return int(QDialog::Accepted);
    });
    // Alone, from the room map or the bills, and in a range with the open stay.
    ExtratoConta::imprimirOculto(fechada, false);
    {
        DigitacoesRoteiro digitar;
        digitar.esperar(ExtratoConta::kPerguntaInicial, QString::number(m_estadia))
            .esperar(ExtratoConta::kPerguntaFinal, QString::number(fechada));
        TFrmRelExtratoConta f;
        f.Button1Click();
        EXPECT_EQ(digitar.pendentes(), 0);
    }
    EXPECT_TRUE(msg.mostradas().isEmpty());
    ASSERT_EQ(previas.size(), 3);
    EXPECT_EQ(previas[0].titulo(), QStringLiteral("Extrato de Conta"));
    EXPECT_EQ(previas[1].titulo(), QStringLiteral("Pré-Extrato de Conta"));
    EXPECT_EQ(previas[2].titulo(), QStringLiteral("Extrato de Conta"));
    // The closed stay keeps its charge; the open one is priced now.
    EXPECT_EQ(cobrancaDe(fechada), QStringLiteral("75,00"));
    EXPECT_EQ(cobranca(), QStringLiteral("90,00|S"));

    outra.desfazerTransacao();
    outra.desconectar();
    Telas::liberarTodas();
    tParametros().definir(Linha());
}

INSTANTIATE_TEST_SUITE_P(Ordens, ExtratoServidor, ::testing::Bool(), [](const ::testing::TestParamInfo<bool> &i) {
    return std::string(i.param ? "CheckOutSegurado" : "PreExtratoSegurado");
});
