// The server workstation's program starting while another desk holds an
// open stay's row in a transaction of its own, past the lock wait: the
// window's first tick fails its posting. The program starts all the same,
// the "Servidor desatualizado!" panel shows, the error is shown once the
// window is on screen, in Portuguese with the engine's words behind it, and
// not again while the server retries behind the panel, unless the error
// changes; once the row is released the nights are posted, each once.
#include "app/UnitQuintara.h"
#include "base/Caminhos.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/Telas.h"
#include "core/Diarias.h"
#include "core/Inicializacao.h"
#include "support/MensagensRoteiro.h"
#include "EstacoesServidor.h"

#include <QLabel>
#include <QTemporaryDir>

namespace {

class PostagemServidor : public EstacoesServidor {
protected:
    void SetUp() override
    {
        EstacoesServidor::SetUp();
        if (semServidor())
            return;
        ASSERT_TRUE(m_instalacao.isValid());
        Caminhos::definirPastaInstalacao(m_instalacao.path());
        Caminhos::definirRaizExterna(m_instalacao.path() + QStringLiteral("/C"));
        msg = std::make_unique<MensagensRoteiro>();
        Relogio::definir(QDateTime(hoje, QTime(0, 5)));
        Sessao::reiniciar();
        // A short lock wait keeps the test short; the behaviour is the same.
        banco().definirEsperaBloqueio(2);
    }
    void TearDown() override
    {
        janela.reset();
        Telas::liberarTodas();
        tParametros().definir(Linha());
        Sessao::reiniciar();
        msg.reset();
        Relogio::liberar();
        Caminhos::definirPastaInstalacao({});
        Caminhos::definirRaizExterna({});
        EstacoesServidor::TearDown();
    }

    // The program started on the server workstation, as the start-up leaves
    // it before creating the main window.
    void iniciar()
    {
        janela.reset();
        Sessao::atual().AuxNomePC = QStringLiteral("SERVIDOR");
        Sessao::atual().AuxTipoPC = QStringLiteral("NORMA");
        Inicio::semearAtualizacao(banco());
        Sessao::atual().ServidorAtualizado = Inicio::servidorAtualizado(banco());
        janela = std::make_unique<TFrmQuintara>();
    }
    qint64 estadia(const QDate &entrada)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO WALK_IN (ID_CLIENTE, ID_UH, DATA_ENTRADA, VALOR_DIARIA, QTD_ADULTOS) "
                                  "VALUES (1, 1, ?, 150, 2) RETURNING ID_WALK_IN"),
                   {entrada})
            .toLongLong();
    }
    QList<QDate> noites(qint64 id)
    {
        QList<QDate> l;
        for (const Linha &o :
             banco().lerTodas(QStringLiteral("SELECT DATA FROM OCUPACAO WHERE ID_ENTRADA = ? ORDER BY DATA"), {id}))
            l.append(o.data(QStringLiteral("DATA")));
        return l;
    }
    bool painel() const { return !janela->pnlServidorDesatualizado->isHidden(); }

    const QDate hoje{2026, 12, 10};
    QTemporaryDir m_instalacao;
    std::unique_ptr<MensagensRoteiro> msg;
    std::unique_ptr<TFrmQuintara> janela;
};

} // namespace

TEST_F(PostagemServidor, InicioComEstadiaPresaEmOutraMesaPostaDepoisUmaVez)
{
    if (semServidor())
        return;
    // After the release the posting runs on the next try, a minute after
    // the last one, or on the next start of the program.
    for (const bool reiniciar : {false, true}) {
        SCOPED_TRACE(reiniciar ? "started again" : "a minute later");
        for (const char *t : {"OCUPACAO", "WALK_IN", "ATUALIZACAO"})
            banco().executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Relogio::definir(QDateTime(hoje, QTime(0, 5)));
        banco().executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES (?)"), {hoje.addDays(-2)});
        const qint64 presa = estadia(hoje.addDays(-5));
        const qint64 livre = estadia(hoje.addDays(-4));
        const qsizetype caixas = msg->mostradas().size() + 1; // the boxes shown with the one of this start

        // Another desk holds the first stay's row in an open transaction.
        ConexaoBanco outra(QStringLiteral("OutraMesa"), banco().caminho());
        outra.conectar();
        outra.iniciarTransacao();
        outra.ler(QStringLiteral("SELECT ID_WALK_IN FROM WALK_IN WHERE ID_WALK_IN = ? WITH LOCK"), {presa});

        // The window is built: no box over an empty screen.
        iniciar();
        EXPECT_EQ(msg->mostradas().size(), caixas - 1);
        EXPECT_TRUE(painel());
        EXPECT_FALSE(Sessao::atual().ServidorAtualizado);
        EXPECT_FALSE(Diarias::postadas(banco(), hoje));
        EXPECT_TRUE(noites(livre).isEmpty()); // nothing half posted

        // On screen, the window tells the error once.
        msg->esperar(ConexaoBanco::textoEmUso());
        janela->show();
        janela->Timer1Timer();
        ASSERT_EQ(msg->pendentes(), 0);
        ASSERT_EQ(msg->mostradas().size(), caixas);
        EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Erro);
        EXPECT_FALSE(msg->mostradas().last().detalhes.isEmpty()); // the engine's words

        // The ticks of the next minute neither wait for the row again nor
        // show another box; the tries of the minutes after wait for it
        // again and fail the same way, silently.
        Relogio::avancar(Diarias::Controle::kNovaTentativaS - 1);
        janela->Timer1Timer();
        EXPECT_TRUE(painel());
        EXPECT_EQ(msg->mostradas().size(), caixas);
        for (int minuto = 0; minuto < 2; ++minuto) {
            Relogio::avancar(Diarias::Controle::kNovaTentativaS);
            janela->Timer1Timer();
            janela->Timer1Timer();
        }
        EXPECT_TRUE(painel());
        EXPECT_EQ(msg->mostradas().size(), caixas);
        EXPECT_FALSE(Diarias::postadas(banco(), hoje));

        outra.desfazerTransacao();
        if (reiniciar)
            iniciar();
        else {
            Relogio::avancar(Diarias::Controle::kNovaTentativaS);
            janela->Timer1Timer();
        }
        const QList<QDate> esperadas{hoje.addDays(-2), hoje.addDays(-1)};
        EXPECT_EQ(noites(presa), esperadas);
        EXPECT_EQ(noites(livre), esperadas);
        EXPECT_TRUE(Diarias::postadas(banco(), hoje));
        EXPECT_TRUE(Sessao::atual().ServidorAtualizado);
        janela->Timer1Timer();
        EXPECT_FALSE(painel());

        // Later ticks and another start post nothing more.
        Relogio::avancar(Diarias::Controle::kNovaTentativaS);
        janela->Timer1Timer();
        iniciar();
        janela->Timer1Timer();
        EXPECT_EQ(noites(presa), esperadas);
        EXPECT_EQ(noites(livre), esperadas);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ATUALIZACAO WHERE DATA = ?"), {hoje}), 1);
        EXPECT_EQ(msg->mostradas().size(), caixas);
        outra.desconectar();
        janela.reset();
    }
}

// The connection cut on the server's side, as a restart of the server leaves
// it: the timers connect again under their short connection time-out and
// work as before, with no box: the new day is looked up and the server
// workstation posts the night that ended.
TEST_F(PostagemServidor, TimersReconectamAoServidorEPostam)
{
    if (semServidor())
        return;
    for (const char *t : {"OCUPACAO", "WALK_IN", "ATUALIZACAO"})
        banco().executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    banco().executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES (?)"), {hoje.addDays(-1)});
    const qint64 e = estadia(hoje.addDays(-3));
    iniciar();
    EXPECT_EQ(noites(e), QList<QDate>{hoje.addDays(-1)});
    janela->show();
    janela->Timer1Timer();
    EXPECT_FALSE(painel());
    const qsizetype caixas = msg->mostradas().size();

    cortarConexao(banco());
    Relogio::avancar(86400);
    const qint64 anexacoes = banco().anexacoes();
    janela->Timer2Timer();
    EXPECT_EQ(banco().anexacoes(), anexacoes + 1);
    EXPECT_FALSE(Sessao::atual().ServidorAtualizado);
    janela->Timer1Timer();
    janela->Timer1Timer();
    EXPECT_EQ(noites(e), (QList<QDate>{hoje.addDays(-1), hoje}));
    EXPECT_FALSE(painel());

    // The same on the one-second tick alone.
    cortarConexao(banco());
    Relogio::avancar(86400);
    Sessao::atual().ServidorAtualizado = false;
    janela->Timer1Timer();
    EXPECT_EQ(banco().anexacoes(), anexacoes + 2);
    EXPECT_EQ(noites(e), (QList<QDate>{hoje.addDays(-1), hoje, hoje.addDays(1)}));
    EXPECT_EQ(msg->mostradas().size(), caixas);
    janela->hide();
}
