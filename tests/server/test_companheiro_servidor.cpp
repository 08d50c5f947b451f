// The point of sale's database is a file of this workstation (embedded
// engine) while the system's database is on the Firebird server. Its own
// program holding the file for a minute and a half refuses the table's
// hand-over, the product mirror and a stay's hand-over, each saying to close
// or wait for the point of sale and writing nothing there; once the program
// lets the file go, the next of each goes through without a restart. The
// embedded engine stays loaded the whole time: left unused for a minute the
// client library unloads it, and loaded again in a process that is also a
// client of a server it was seen not to come back.
#include "EstacoesServidor.h"
#include "base/Parametros.h"
#include "base/Sessao.h"
#include "restaurant/Consumos.h"
#include "restaurant/Mesas.h"
#include "restaurant/Produtos.h"
#include "stays/EntregaFiscal.h"
#include "stays/Extrato.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

const QString kPdvAberto = QStringLiteral(
    "O Zentro PDV está com o seu banco de dados aberto nesta estação: feche ou aguarde o Zentro PDV e repita.");

// Whether this process has the embedded engine's module loaded.
bool motorEmbutidoCarregado()
{
    QFile f(QStringLiteral("/proc/self/maps"));
    return f.open(QIODevice::ReadOnly) && f.readAll().contains("libEngine12");
}

class CompanheiroServidor : public EstacoesServidor {
protected:
    void SetUp() override
    {
        EstacoesServidor::SetUp();
        if (semServidor())
            return;
        Sessao::reiniciar();
        Sessao::atual().login = QStringLiteral("ADMIN");
        const QString pasta = m_pasta->path() + QStringLiteral("/pdv");
        QDir().mkpath(pasta);
        m_pdv = copiarBancoModelo(pasta, QStringLiteral("companion-pdv.fdb"));
        m_dm->ConexaoPDV.definirCaminho(m_pdv);
        for (int i = 1; i <= 2; ++i)
            banco().executar(QStringLiteral("INSERT INTO MESA (DESCRICAO) VALUES (?)"), {QStringLiteral("MESA %1").arg(i)});
        banco().executar(QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, "
                                        "ID_GRUPO_PRODUTO, EMBALAGEM, UN_MEDIDA, SIT_TRIBUT) "
                                        "VALUES (103, '103', 'REFRIGERANTE', 10, 1, 'N', 'UN', '17')"));
        banco().executar(QStringLiteral("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, CPF, COD_FUNCIONARIO, DEMITIDO) "
                                        "VALUES (1, 'ANA PAULA SOUZA', '111.111.111-11', '0007', 'N')"));
        banco().executar(QStringLiteral("UPDATE PARAMETROS SET TAXA_ATEND = 10, UTILIZA_FISCAL = 'S'"));
        tParametros().recarregar();
        // Stay 12, closed: one night of 100,00 and two beers of 10,00, paid in cash.
        banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, USUARIO) VALUES (CURRENT_DATE, 'ADMIN')"));
        banco().executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_P_S, ID_PDV, DESCRICAO, VALOR) "
                                        "VALUES (501, 1, 'CERVEJA', 10)"));
        banco().executar(QStringLiteral("INSERT INTO WALK_IN (ID_WALK_IN, DATA_ENTRADA, HORA_ENTRADA, ID_CLIENTE, ID_UH, "
                                        "QTD_ADULTOS, VALOR_DIARIA) VALUES (12, CURRENT_DATE - 1, '14:00:00', 1, 1, 1, 100)"));
        banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (12, CURRENT_DATE - 1, 100, 1)"));
        banco().executar(QStringLiteral("INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT, TAXA, DATA, HORA) "
                                        "VALUES (12, 501, 2, 10, 0, CURRENT_DATE - 1, '20:00:00')"));
        Pagamentos::Valores v;
        v[MeioCaixa::Dinheiro] = Dinheiro::deReais(120);
        Pagamentos::lancar(banco(), 12, v, false);
        banco().executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'S', DATA_SAIDA = CURRENT_DATE, "
                                        "HORA_SAIDA = '11:00:00' WHERE ID_WALK_IN = 12"));
    }
    void TearDown() override
    {
        if (m_dm)
            m_dm->ConexaoPDV.desconectar();
        tParametros().definir(Linha());
        Sessao::reiniciar();
        EstacoesServidor::TearDown();
    }

    // Table `mesa` opened with one line of 1 × 10,00.
    qint64 ocupar(qint64 mesa)
    {
        const Mesas::Resultado r =
            Mesas::abrir(banco(), mesa, QStringLiteral("1"), QStringLiteral("CLIENTE"), QDateTime::currentDateTime());
        EXPECT_TRUE(r.feito) << r.mensagem.toStdString();
        banco().executar(QStringLiteral("INSERT INTO CONSUMO (ID_PRODUTO, ID_CHECK_IN, QTD, VALOR_UNIT, DATA, HORA, "
                                        "VIAGEM, TAXA_EMBALAGEM) VALUES (103, ?, 1, 10, CURRENT_DATE, CURRENT_TIME, 'N', 0)"),
                         {r.chave});
        return r.chave;
    }
    Consumos::Resultado converter(qint64 mesa, qint64 chk)
    {
        return Consumos::converterEmDav(banco(), Mesas::Textos::de(false), mesa, chk, Dinheiro::deReais(10), false);
    }
    static Produtos::Produto produto(const QString &descricao)
    {
        Produtos::Produto p;
        p.idPdv = 1;
        p.descricao = descricao;
        p.cst = p.ncm = p.cest = p.estoque = p.minimo = QStringLiteral("0");
        p.valor = QStringLiteral("3,50");
        p.sitTribut = QStringLiteral("FF");
        return p;
    }
    // A stay's "Cupom Fiscal" as one of a range: nothing asked or shown.
    EntregaFiscal::Resultado entregarEstadia()
    {
        const auto x = ExtratoConta::montar(banco(), 12, QString(), QDateTime::currentDateTime());
        EXPECT_TRUE(x.has_value());
        EntregaFiscal::Faixa faixa;
        const EntregaFiscal::Resultado r = EntregaFiscal::cupomFiscal(banco(), x.value_or(ExtratoConta::Extrato()), &faixa);
        EXPECT_EQ(faixa.motivo, QString());
        return r;
    }
    // What the point of sale's program reads in its file.
    QString lerNoPdv(const QString &sql) { return lerEmOutroProcesso(m_pdv, sql); }

    QString m_pdv;
};

} // namespace

TEST_F(CompanheiroServidor, BancoDoPdvPresoUmMinutoEMeioVoltaQuandoSolto)
{
    if (semServidor())
        return;
    const qint64 chk = ocupar(1);

    PosseEmOutroProcesso posse(m_pdv);
    ASSERT_TRUE(posse.segura()) << posse.saida().toStdString();
    const QDeadlineTimer solta(90000);

    // Refused at the start of the hold, each saying what to do, nothing written.
    const Consumos::Resultado dav = converter(1, chk);
    EXPECT_FALSE(dav.feito);
    EXPECT_EQ(dav.mensagem, Consumos::kMsgDavFalhou.arg(kPdvAberto));
    EXPECT_TRUE(dav.detalhe.contains(QLatin1String("Database already opened with engine instance"))) << dav.detalhe.toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COALESCE(DOCUMENTO_DAV, 0) FROM CHECK_IN WHERE ID_CHECK_IN = ?"), {chk}), 0);
    EXPECT_EQ(Mesas::lerMesa(banco(), 1)->status, QStringLiteral("O"));

    const Produtos::Resultado agua = Produtos::salvar(banco(), ModoEdicao::Incluir, 0, produto(QStringLiteral("AGUA")));
    ASSERT_TRUE(agua.salvo);
    EXPECT_EQ(agua.erroEspelho, Produtos::kMsgEspelhoFalhou + kPdvAberto);

    try {
        entregarEstadia();
        ADD_FAILURE() << "a entrega da estadia chegou ao banco preso";
    } catch (const ErroBanco &e) {
        EXPECT_EQ(textoParaUsuario(e), kPdvAberto);
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ENTREGA_FISCAL WHERE ID_ENTRADA = 12")), 0);
    EXPECT_FALSE(m_dm->ConexaoPDV.conectada());

    // The point of sale keeps its file a minute and a half; this desk waits
    // with its engine unused.
    bool semprecarregado = true;
    while (!solta.hasExpired()) {
        QThread::msleep(500);
        semprecarregado = semprecarregado && motorEmbutidoCarregado();
    }
    posse.soltar();
    EXPECT_TRUE(semprecarregado) << "o motor embutido foi descarregado durante a espera";

    // Let go: the next of each goes through.
    const Consumos::Resultado depois = converter(1, chk);
    ASSERT_TRUE(depois.feito) << depois.mensagem.toStdString() << " | " << depois.detalhe.toStdString();
    const Produtos::Resultado cafe = Produtos::salvar(banco(), ModoEdicao::Incluir, 0, produto(QStringLiteral("CAFE")));
    ASSERT_TRUE(cafe.salvo);
    EXPECT_EQ(cafe.erroEspelho, QString());
    EXPECT_EQ(entregarEstadia(), EntregaFiscal::Resultado::Enviado);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ENTREGA_FISCAL WHERE ID_ENTRADA = 12")), 1);
    EXPECT_FALSE(m_dm->ConexaoPDV.conectada());

    // And the point of sale's program opens its file and finds all three.
    const QString lido = lerNoPdv(QStringLiteral(
        "SELECT 'DAV=' || COUNT(*) FROM ORCAMENTO WHERE CODIGO = %1 AND OBS LIKE '%- CHK %2';"
        "SELECT 'HOS=' || COUNT(*) FROM ORCAMENTO WHERE OBS = 'HOS 12';"
        "SELECT 'ESTOQUE=' || TRIM(DESCRICAO) FROM ESTOQUE WHERE CODIGO = %3;")
                                     .arg(depois.documento)
                                     .arg(chk)
                                     .arg(cafe.chave));
    EXPECT_TRUE(lido.contains(QLatin1String("DAV=1"))) << lido.toStdString();
    EXPECT_TRUE(lido.contains(QLatin1String("HOS=1"))) << lido.toStdString();
    EXPECT_TRUE(lido.contains(QLatin1String("ESTOQUE=CAFE"))) << lido.toStdString();
}
