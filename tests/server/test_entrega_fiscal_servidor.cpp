// Two workstations pressing "NFCe" on the same stay's statement at the same
// moment, through the Firebird server: agent processes (tests/agente, op
// "nfce") hand the stay over together; the control program's database gets
// one order and one receivable, the stay one record, and the other
// workstation is told the stay is already prepared or was just sent. Each
// workstation with a control program's database of its own: a stay sent at
// one is asked about at the other, and both at once make one document. The
// fiscal routines'
// coupon (op "cupom", each desk with its own printer) against another
// coupon, an NFC-e or a desk holding the stay's row: one fiscal document
// per stay, and a coupon printed only once recorded.
#include "restaurant/RotinasFiscais.h"
#include "server/EstacoesServidor.h"
#include "stays/EntregaFiscal.h"
#include "support/ImpressoraFiscalTeste.h"

#include <QJsonDocument>
#include <QJsonObject>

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
    // A desk's own fiscal printer: the folder holding its BemaFI32.ini
    // (the agent's installation folder) and the printer's folder "ecf".
    QString impressora(const QString &mesa)
    {
        const QString pasta = m_pasta->path() + QLatin1Char('/') + mesa;
        EXPECT_TRUE(ImpressoraFiscalTeste::instalar(pasta));
        return pasta;
    }
    // Coupons finished on that printer's tape.
    static int cupons(const QString &pasta)
    {
        QFile f(pasta + QStringLiteral("/ecf/bobina.txt"));
        return f.open(QIODevice::ReadOnly) ? int(QString::fromUtf8(f.readAll()).count(RotinasFiscais::kDespedida)) : 0;
    }
    // That printer's serial number, as its state keeps it once it printed.
    static QString serie(const QString &pasta)
    {
        QFile f(pasta + QStringLiteral("/ecf/estado.json"));
        return f.open(QIODevice::ReadOnly)
                   ? QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("serie")).toString()
                   : QString();
    }
    // How the messages name that printer's coupon of a stay, as another desk
    // reads its record: printed, or not confirmed yet (with its number, or
    // before the printer gave it).
    static QStringList comoNomeado(const QString &pasta)
    {
        const QString impressora = QStringLiteral(" da impressora ") + serie(pasta);
        return {QStringLiteral("às Rotinas Fiscais da estação SERVIDOR (Cupom Fiscal COO 000001%1)").arg(impressora),
                QStringLiteral("às Rotinas Fiscais da estação SERVIDOR (Cupom Fiscal COO 000001%1, não confirmado)").arg(impressora),
                QStringLiteral("às Rotinas Fiscais da estação SERVIDOR (Cupom Fiscal%1, não confirmado)").arg(impressora)};
    }
    // The agent's argument for a coupon of the stay on that printer.
    static QString cupom(qint64 estadia, const QString &pasta)
    {
        return QStringLiteral("%1|%2|0").arg(estadia).arg(pasta);
    }
    // What the agent of a coupon prints when it printed nothing: the box on one line.
    static QString naoImpresso(const QString &caixa)
    {
        return QStringLiteral("nao-impresso|") + QString(caixa).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    // A closed stay of one night of 100,00 and two beers of 10,00, paid in
    // cash in the open shift.
    void estadiaFechada(qint64 id)
    {
        if (contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE DATA_FECHA IS NULL")) == 0)
            banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, USUARIO) VALUES (CURRENT_DATE, 'ADMIN')"));
        if (contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS_SERVICOS WHERE ID_P_S = 501")) == 0)
            banco().executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_P_S, ID_PDV, DESCRICAO, VALOR) "
                                            "VALUES (501, 1, 'CERVEJA', 10)"));
        banco().executar(QStringLiteral("INSERT INTO WALK_IN (ID_WALK_IN, DATA_ENTRADA, HORA_ENTRADA, ID_CLIENTE, ID_UH, "
                                        "QTD_ADULTOS, VALOR_DIARIA) VALUES (?, CURRENT_DATE - 1, '14:00:00', 1, 1, 1, 100)"),
                         {id});
        banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, CURRENT_DATE - 1, 100, 1)"),
                         {id});
        banco().executar(QStringLiteral("INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT, TAXA, DATA, HORA) "
                                        "VALUES (?, 501, 2, 10, 0, CURRENT_DATE - 1, '20:00:00')"),
                         {id});
        Pagamentos::Valores v;
        v[MeioCaixa::Dinheiro] = Dinheiro::deReais(120);
        Pagamentos::lancar(banco(), id, v, false);
        banco().executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'S', DATA_SAIDA = CURRENT_DATE, "
                                        "HORA_SAIDA = '11:00:00' WHERE ID_WALK_IN = ?"),
                         {id});
    }
    // A workstation's own control program's database (a file of its own).
    QString controleDa(const QString &estacao)
    {
        return companheiroNoServidor(QStringLiteral("controle"), QStringLiteral("controle-") + estacao.toLower());
    }
    // An agent that runs as workstation `estacao`; `sim`: it answers "Sim".
    static QStringList ambienteDa(const QString &estacao, bool sim = false)
    {
        QStringList a{QStringLiteral("ZV_NOME_PC=") + estacao};
        if (sim)
            a << QStringLiteral("ZV_RESPONDER_SIM=1");
        return a;
    }
    // The "NFCe" of stay `id` at workstation `estacao`, alone: the boxes it
    // showed, the first line of each.
    QStringList nfceNaEstacao(const QString &estacao, const QString &controle, qint64 id, bool sim = false)
    {
        for (const QString &a : ambienteDa(estacao, sim))
            qputenv(a.section(QLatin1Char('='), 0, 0).toUtf8(), a.section(QLatin1Char('='), 1).toUtf8());
        const QStringList linhas = linhasDosAgentes(1, QStringLiteral("nfce"), 1, QStringLiteral("%1|%2").arg(id).arg(controle));
        qunsetenv("ZV_NOME_PC");
        qunsetenv("ZV_RESPONDER_SIM");
        return linhas.value(0).split(QLatin1Char('|'));
    }
    // A count in a control program's database.
    static qint64 contarNo(const QString &banco, const QString &sql)
    {
        static int n = 0;
        ConexaoBanco c(QStringLiteral("controle-teste-%1").arg(++n), banco);
        c.conectar();
        const qint64 r = c.valor(sql).toLongLong();
        c.desconectar();
        return r;
    }
    // What a control program's database holds: "<orders>|<receivables>|<NFC-e requests>".
    static QString pedidosNo(const QString &banco)
    {
        return QStringLiteral("%1|%2|%3")
            .arg(contarNo(banco, QStringLiteral("SELECT COUNT(*) FROM PEDIDO")))
            .arg(contarNo(banco, QStringLiteral("SELECT COUNT(*) FROM RECEBER")))
            .arg(contarNo(banco, QStringLiteral("SELECT COUNT(*) FROM NFE")));
    }
    // The stay's records: "<destination>|<document>|<workstation>", oldest first.
    QStringList registrosDa(qint64 id)
    {
        QStringList r;
        for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT DESTINO, DOCUMENTO, ESTACAO FROM ENTREGA_FISCAL "
                                                              "WHERE ID_ENTRADA = ? ORDER BY ID_ENTREGA_FISCAL"),
                                               {id}))
            r << QStringLiteral("%1|%2|%3")
                     .arg(l.texto(QStringLiteral("DESTINO")).trimmed())
                     .arg(l.inteiro(QStringLiteral("DOCUMENTO")))
                     .arg(l.texto(QStringLiteral("ESTACAO")).trimmed());
        return r;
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
    // The second one finds the receivable the first wrote, or, when it read
    // the control program before that, the first one's record under the
    // stay's lock.
    const QString enviada = EntregaFiscal::kMsgOutraEstacao.arg(
        QStringLiteral("ao Zentro Controle da estação SERVIDOR para a NFC-e (Pedido Nº 1)"));
    ASSERT_TRUE(primeiras.contains(EntregaFiscal::kMsgSucessoNfce)) << saidas.join(QLatin1Char('\n')).toStdString();
    primeiras.removeOne(EntregaFiscal::kMsgSucessoNfce);
    EXPECT_TRUE(primeiras == QStringList{EntregaFiscal::kMsgJaPreparada} || primeiras == QStringList{enviada})
        << saidas.join(QLatin1Char('\n')).toStdString();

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

TEST_F(EntregaFiscalServidor, DuasEstacoesNoCupomDaMesmaHospedagemImprimemUm)
{
    estadiaFechada(12);
    const QString a = impressora(QStringLiteral("mesa-a"));
    const QString b = impressora(QStringLiteral("mesa-b"));
    // The first desk holds its record of the coupon while the second confirms
    // the same stay's coupon.
    const Disputa d = disputar({QStringLiteral("cupom"), cupom(12, a), {}}, {QStringLiteral("cupom"), cupom(12, b), {}});
    ASSERT_TRUE(d.segurou);
    EXPECT_EQ(d.primeira, QStringList{QStringLiteral("impresso")});
    // The first desk's coupon as the second one reads it: printed, or not
    // confirmed yet when it reads before the first desk's printer finished.
    QStringList recusas;
    for (const QString &cupom : comoNomeado(a))
        recusas << naoImpresso(EntregaFiscal::kMsgEnviadaNoMeioTempo.arg(12).arg(cupom) + QStringLiteral("\n\n")
                               + EntregaFiscal::kMsgNenhumCupom);
    EXPECT_EQ(d.segunda.size(), 1);
    EXPECT_TRUE(recusas.contains(d.segunda.value(0))) << d.segunda.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(cupons(a) + cupons(b), 1);
    EXPECT_EQ(cupons(a), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ENTREGA_FISCAL WHERE ID_ENTRADA = 12 AND DESTINO = 'ECF'")), 1);
}

// A coupon and an NFC-e of the same stay on two desks, each desk holding
// its record while the other runs: one fiscal document, both orders.
TEST_F(EntregaFiscalServidor, CupomENfceDaMesmaHospedagemGeramUmDocumento)
{
    banco().executar(QStringLiteral("UPDATE PARAMETROS SET NFCE = 'S', NFCE_AP_PROD = 'N'"));
    const QString a = impressora(QStringLiteral("mesa-a"));
    const QString b = impressora(QStringLiteral("mesa-b"));
    ConexaoBanco &ctl = m_dm->ConexaoZentroControle;
    const auto pedidos = [&](qint64 id) {
        ctl.garantirConectada();
        return ctl.valor(QStringLiteral("SELECT COUNT(*) FROM RECEBER WHERE DESCRICAO = ?"),
                         {EntregaFiscal::descricaoHospedagem(id)})
            .toLongLong();
    };
    const auto registros = [&](qint64 id) {
        QStringList r;
        for (const Linha &l : banco().lerTodas(
                 QStringLiteral("SELECT DESTINO FROM ENTREGA_FISCAL WHERE ID_ENTRADA = ? ORDER BY ID_ENTREGA_FISCAL"), {id}))
            r << l.texto(QStringLiteral("DESTINO")).trimmed();
        return r;
    };

    // The coupon's record held: the NFC-e, once it may read the stay, finds
    // the coupon and asks (the agent answers "Não").
    estadiaFechada(12);
    Disputa d = disputar({QStringLiteral("cupom"), cupom(12, a), {}},
                         {QStringLiteral("nfce"), QStringLiteral("12|") + m_controle, {}});
    ASSERT_TRUE(d.segurou);
    EXPECT_EQ(d.primeira, QStringList{QStringLiteral("impresso")});
    // The coupon printed, or not confirmed yet when read before the first
    // desk's printer finished.
    const QStringList nomes = comoNomeado(a);
    const QStringList perguntas{EntregaFiscal::kPerguntaOutroDestino.arg(12).arg(nomes.at(0)),
                                EntregaFiscal::kPerguntaCupomNaoConfirmado.arg(12).arg(nomes.at(1)),
                                EntregaFiscal::kPerguntaCupomNaoConfirmado.arg(12).arg(nomes.at(2))};
    EXPECT_EQ(d.segunda.size(), 1);
    EXPECT_TRUE(perguntas.contains(d.segunda.value(0))) << d.segunda.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(cupons(a), 1);
    EXPECT_EQ(pedidos(12), 0);
    EXPECT_EQ(registros(12), QStringList{QStringLiteral("ECF")});

    // The NFC-e's record held (after its order was written in the control
    // program): the coupon is refused and prints nothing.
    estadiaFechada(13);
    d = disputar({QStringLiteral("nfce"), QStringLiteral("13|") + m_controle, {}},
                 {QStringLiteral("cupom"), cupom(13, b), {}});
    ASSERT_TRUE(d.segurou) << d.primeira.join(QLatin1Char('\n')).toStdString() << "\n"
                           << d.segunda.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(d.primeira.size(), 1);
    EXPECT_EQ(d.primeira[0].section(QLatin1Char('|'), 0, 0), EntregaFiscal::kMsgSucessoNfce);
    EXPECT_EQ(d.segunda, QStringList{naoImpresso(
                             EntregaFiscal::kMsgEnviadaNoMeioTempo.arg(13).arg(
                                 QStringLiteral("ao Zentro Controle da estação SERVIDOR para a NFC-e (Pedido Nº 1)"))
                             + QStringLiteral("\n\n") + EntregaFiscal::kMsgNenhumCupom)});
    EXPECT_EQ(cupons(b), 0);
    EXPECT_EQ(pedidos(13), 1);
    EXPECT_EQ(registros(13), QStringList{QStringLiteral("NFCE")});
}

// Another desk holds the stay's row (a correction of its payment) past this
// desk's lock wait: the coupon cannot be recorded and prints nothing; pressed
// again once the row is free, it prints once.
TEST_F(EntregaFiscalServidor, CupomComAHospedagemPresaNaoImprimeERepetidoImprimeUmaVez)
{
    estadiaFechada(12);
    const QString b = impressora(QStringLiteral("mesa-b"));
    const Disputa d = disputar({QStringLiteral("forma"), QStringLiteral("12"), {}},
                               {QStringLiteral("cupom"), cupom(12, b), {QStringLiteral("ZV_ESPERA_BLOQUEIO=1")}});
    ASSERT_TRUE(d.segurou);
    EXPECT_TRUE(d.segundaTerminou);
    EXPECT_EQ(d.primeira, QStringList{QStringLiteral("feito")});
    EXPECT_EQ(d.segunda, QStringList{naoImpresso(EntregaFiscal::kMsgCupomSemRegistro.arg(ConexaoBanco::textoEmUso())
                                                 + QStringLiteral("\n\n") + EntregaFiscal::kMsgNenhumCupom)});
    EXPECT_EQ(cupons(b), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ENTREGA_FISCAL")), 0);

    EXPECT_EQ(linhasDosAgentes(1, QStringLiteral("cupom"), 1, cupom(12, b)), QStringList{QStringLiteral("impresso")});
    EXPECT_EQ(cupons(b), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ENTREGA_FISCAL WHERE ID_ENTRADA = 12 AND DESTINO = 'ECF'")), 1);
}

// Each workstation has its own control program's database, and both number
// their orders from 1. A stay sent to the NFC-e at one workstation is asked
// about at the other, naming the order and its workstation; "Não" writes
// nothing anywhere. "Sim" makes the other workstation's own order, recorded
// as its own; each workstation pressed again finds its own receivable.
TEST_F(EntregaFiscalServidor, NfceNumaEstacaoEDepoisNaOutraPergunta)
{
    banco().executar(QStringLiteral("UPDATE PARAMETROS SET NFCE = 'S', NFCE_AP_PROD = 'N'"));
    estadiaFechada(2);
    const QString recepcao = controleDa(QStringLiteral("RECEPCAO"));
    const QString bar = controleDa(QStringLiteral("BAR"));

    EXPECT_EQ(nfceNaEstacao(QStringLiteral("RECEPCAO"), recepcao, 2).value(0), EntregaFiscal::kMsgSucessoNfce);
    const QString pergunta = EntregaFiscal::kPerguntaOutroDestino.arg(2).arg(
        QStringLiteral("ao Zentro Controle da estação RECEPCAO para a NFC-e (Pedido Nº 1)"));
    EXPECT_EQ(nfceNaEstacao(QStringLiteral("BAR"), bar, 2), QStringList{pergunta});
    EXPECT_EQ(pedidosNo(recepcao), QStringLiteral("1|1|1"));
    EXPECT_EQ(pedidosNo(bar), QStringLiteral("0|0|0"));
    EXPECT_EQ(registrosDa(2), QStringList{QStringLiteral("NFCE|1|RECEPCAO")});

    // Agreed to: the second workstation's own order 1, recorded as its own.
    const QStringList sim = nfceNaEstacao(QStringLiteral("BAR"), bar, 2, true);
    EXPECT_EQ(sim.mid(0, 2), (QStringList{pergunta, EntregaFiscal::kMsgSucessoNfce}));
    EXPECT_EQ(pedidosNo(bar), QStringLiteral("1|1|1"));
    EXPECT_EQ(registrosDa(2), (QStringList{QStringLiteral("NFCE|1|RECEPCAO"), QStringLiteral("NFCE|1|BAR")}));

    // Pressed again at each: its own receivable refuses, nothing new.
    for (const auto &[estacao, controle] : {std::pair{QStringLiteral("RECEPCAO"), recepcao}, std::pair{QStringLiteral("BAR"), bar}}) {
        SCOPED_TRACE(estacao.toStdString());
        EXPECT_EQ(nfceNaEstacao(estacao, controle, 2).value(0), EntregaFiscal::kMsgJaPreparada);
        EXPECT_EQ(pedidosNo(controle), QStringLiteral("1|1|1"));
    }
    EXPECT_EQ(registrosDa(2).size(), 2);
}

// Two workstations, each with its own control program's database, press
// "NFCe" on the same stay at once: one holds its hand-over open (order
// written, record made, not committed) while the other runs; the other waits
// for the stay, then finds the first one's record and asks ("Não"). One
// document, both orders.
TEST_F(EntregaFiscalServidor, NfceNasDuasEstacoesAoMesmoTempoGeramUmDocumento)
{
    banco().executar(QStringLiteral("UPDATE PARAMETROS SET NFCE = 'S', NFCE_AP_PROD = 'N'"));
    QMap<QString, QString> controles;
    for (const QString &e : {QStringLiteral("RECEPCAO"), QStringLiteral("BAR")})
        controles[e] = controleDa(e);
    struct Caso {
        qint64 estadia;
        QString segura, corre;
    } casos[] = {{2, QStringLiteral("RECEPCAO"), QStringLiteral("BAR")},
                 {3, QStringLiteral("BAR"), QStringLiteral("RECEPCAO")}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.segura.toStdString());
        estadiaFechada(c.estadia);
        const auto mesa = [&](const QString &estacao) {
            return Mesa{QStringLiteral("nfce"), QStringLiteral("%1|%2").arg(c.estadia).arg(controles[estacao]),
                        ambienteDa(estacao)};
        };
        const Disputa d = disputar(mesa(c.segura), mesa(c.corre));
        ASSERT_TRUE(d.segurou);
        ASSERT_EQ(d.primeira.size(), 1);
        EXPECT_EQ(d.primeira[0].section(QLatin1Char('|'), 0, 0), EntregaFiscal::kMsgSucessoNfce);
        EXPECT_EQ(d.segunda, QStringList{EntregaFiscal::kPerguntaOutroDestino.arg(c.estadia).arg(
                                 QStringLiteral("ao Zentro Controle da estação %1 para a NFC-e (Pedido Nº 1)").arg(c.segura))});
        EXPECT_EQ(registrosDa(c.estadia), QStringList{QStringLiteral("NFCE|1|") + c.segura});
    }
    EXPECT_EQ(pedidosNo(controles[QStringLiteral("RECEPCAO")]), QStringLiteral("1|1|1"));
    EXPECT_EQ(pedidosNo(controles[QStringLiteral("BAR")]), QStringLiteral("1|1|1"));
}
