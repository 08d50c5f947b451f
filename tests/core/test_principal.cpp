// The main window: the ribbon and its rights, the show sequence after the
// login, the settings load, the cash-register gate, the automatic room
// states and leaving the program.
#include "base/Erros.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Rotinas.h"
#include "base/Sessao.h"
#include "base/Telas.h"
#include "core/Inicializacao.h"
#include "core/UnitAcesso.h"
#include "core/UnitAviso.h"
#include "core/UnitBackup.h"
#include "core/PainelSuporte.h"
#include "app/UnitQuintara.h"
#include "finance/UnitCadCaixa.h"
#include "finance/UnitCaixa.h"
#include "support/BancoTeste.h"
#include "support/ServidorAusente.h"
#include "core/UnitAnulacoes.h"
#include "core/UnitParametros.h"
#include "staff/Ponto.h"
#include "staff/PontoAutomatico.h"
#include "core/UnitUsuarios.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QTimer>
#include <QToolButton>

#include <chrono>

namespace {
QString u8(const char *t) { return QString::fromUtf8(t); }
} // namespace

class PrincipalTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Sessao::reiniciar();
        Sessao::atual().AuxNomePC = QStringLiteral("SERVIDOR");
        Sessao::atual().AuxTipoPC = QStringLiteral("NORMA");
        // What the start-up leaves before the window: today's seed row of the
        // postings and the look-up of today's posting.
        Inicio::semearAtualizacao(banco());
        Sessao::atual().ServidorAtualizado = Inicio::servidorAtualizado(banco());
        janela = std::make_unique<TFrmQuintara>();
    }
    // The program started again on workstation `estacao` with the database as
    // it stands now.
    void reabrir(const QString &estacao)
    {
        janela.reset();
        Sessao::atual().AuxNomePC = estacao;
        Sessao::atual().ServidorAtualizado = Inicio::servidorAtualizado(banco());
        janela = std::make_unique<TFrmQuintara>();
    }
    void TearDown() override
    {
        janela.reset();
        tParametros().definir(Linha());
        Sessao::reiniciar();
        BancoTeste::TearDown();
    }

    // The login dialog answered with this user and password.
    void loginCom(const QString &login, const QString &senha)
    {
        Telas::interceptar<TFrmAcesso>([login, senha](TFrmAcesso *f) {
            EXPECT_TRUE(f->escolherUsuario(login));
            f->edtSenha->setText(senha);
            f->btnAcessarClick();
            return f->result();
        });
    }
    // ADMIN logs in while the cash register stands open in ADMIN's name.
    void entrarComCaixaAberto()
    {
        loginCom(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
        msg->esperar(QStringLiteral("AVISO!!!  O Caixa se Encontra Aberto para o Usuário:     ADMIN     Se não "
                                    "for você, Favor Registrar o Fechamento do Caixa!"));
        ASSERT_TRUE(janela->iniciarSessao());
    }
    void abrirCaixa(const QString &usuario)
    {
        banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, TURNO) VALUES (?, ?, ?, 1)"),
                         {QDate(2026, 12, 10), QTime(8, 0), usuario});
    }
    QStringList operacoes()
    {
        QStringList l;
        for (const Linha &r : banco().lerTodas(QStringLiteral("SELECT USUARIO, OPERACAO FROM LOG ORDER BY ID_LOG")))
            l.append(r.texto(QStringLiteral("USUARIO")) + QLatin1Char('|') + r.texto(QStringLiteral("OPERACAO")));
        return l;
    }
    qint64 uh(const QString &numero, const QString &situacao, const QString &excluido = QStringLiteral("N"))
    {
        return banco()
            .ler(QStringLiteral("INSERT INTO UH (NUMERO, SITUACAO, EXCLUIDO) VALUES (?, ?, ?) RETURNING ID_UH"),
                 {numero, situacao, excluido})
            .inteiro(QStringLiteral("ID_UH"));
    }
    // A reservation of room `idUH` with one reserved day per date.
    void reserva(qint64 idUH, const QList<QDate> &dias, const QString &confirmada = QStringLiteral("N"),
                 const QString &excluido = QStringLiteral("N"))
    {
        const qint64 id = banco()
                              .ler(QStringLiteral("INSERT INTO RESERVA (DATA_ENTRADA, DATA_SAIDA, ID_CLIENTE, ID_UH, "
                                                  "QTD_PESSOAS, CONFIRMADA, EXCLUIDO) VALUES (?, ?, 1, ?, 1, ?, ?) "
                                                  "RETURNING ID_RESERVA"),
                                   {dias.first(), dias.last(), idUH, confirmada, excluido})
                              .inteiro(QStringLiteral("ID_RESERVA"));
        for (const QDate &d : dias)
            banco().executar(QStringLiteral("INSERT INTO RESERVA_UH (ID_RESERVA, DATA_ENTRADA, ID_UH) VALUES (?, ?, ?)"),
                             {id, d, idUH});
    }
    QString situacao(qint64 idUH)
    {
        return banco().ler(QStringLiteral("SELECT SITUACAO FROM UH WHERE ID_UH = ?"), {idUH}).texto(QStringLiteral("SITUACAO"));
    }
    // Buttons of the ribbon that are disabled, as "tab/caption".
    QSet<QString> desabilitados()
    {
        QSet<QString> r;
        for (const Ribbon::Entrada &e : Ribbon::entradas()) {
            QToolButton *b = janela->dxRibbon1->botao(u8(e.aba), u8(e.legenda));
            if (b && !b->isEnabled())
                r.insert(u8(e.aba) + QLatin1Char('/') + u8(e.legenda));
        }
        return r;
    }
    void registrarTodos()
    {
        for (const Ribbon::Entrada &e : Ribbon::entradas())
            if (e.manipulador[0] != '\0')
                janela->registrarComando(QString::fromLatin1(e.manipulador), [] {});
    }

    std::unique_ptr<TFrmQuintara> janela;
    const QDate hoje{2026, 12, 10};
};

// ------------------------------------------------------------ ribbon

TEST_F(PrincipalTeste, FaixaDeOpcoesAbasGruposEDicas)
{
    TRibbon *r = janela->dxRibbon1;
    EXPECT_EQ(janela->windowTitle(), u8("Zentro Vedez 4 - Sistema de Gestão Hoteleira"));
    QStringList abas;
    for (int i = 0; i < r->count(); ++i)
        abas.append(r->tabText(i));
    EXPECT_EQ(abas, (QStringList{u8("Cadastros"), u8("Financeiro"), u8("Consultas"), u8("Fiscalização"), u8("Gráficos"),
                                 u8("Relatórios"), u8("Utilitários"), u8("Configurações"), u8("Informações"),
                                 u8("Integração"), u8("Pesquisa de Satisfação")}));
    EXPECT_EQ(r->currentIndex(), 0);
    QStringList gruposRelatorios;
    for (const Ribbon::Entrada &e : Ribbon::entradas()) {
        QToolButton *b = r->botao(u8(e.aba), u8(e.legenda));
        ASSERT_NE(b, nullptr) << e.legenda;
        EXPECT_EQ(b->toolTip(), b->text());
        EXPECT_EQ(b->toolButtonStyle() == Qt::ToolButtonTextUnderIcon, u8(e.aba) != u8("Relatórios")) << e.legenda;
        if (u8(e.aba) == u8("Relatórios") && !gruposRelatorios.contains(u8(e.grupo)))
            gruposRelatorios.append(u8(e.grupo));
    }
    EXPECT_EQ(gruposRelatorios, (QStringList{u8("Gerenciais"), u8("Financeiros"), u8("Extratos")}));
    // Handler names are unique: a subsystem wires exactly one button.
    QSet<QString> nomes;
    int comComando = 0;
    for (const Ribbon::Entrada &e : Ribbon::entradas())
        if (e.manipulador[0] != '\0') {
            nomes.insert(QString::fromLatin1(e.manipulador));
            ++comComando;
        }
    EXPECT_EQ(nomes.size(), comComando);
    EXPECT_EQ(r->botao(QStringLiteral("dxBarLargeButton12Click"))->text(), QStringLiteral("Caixa"));
}

TEST_F(PrincipalTeste, BotaoSemComandoFicaVisivelEDesabilitadoAteSerRegistrado)
{
    // Every subsystem registers its entries with the window, so a ribbon of
    // its own shows an entry before anything is registered.
    TRibbon ribbon;
    Direitos todos;
    todos.MOVIMENTOS = true;
    ribbon.aplicarDireitos(todos, false);
    QToolButton *osMaisMais = ribbon.botao(u8("Relatórios"), u8("Os Mais Mais"));
    EXPECT_FALSE(osMaisMais->isEnabled());
    EXPECT_FALSE(osMaisMais->isHidden());
    int cliques = 0;
    ribbon.registrarComando(QStringLiteral("btnRelOsMaisMaisClick"), [&] { ++cliques; });
    EXPECT_TRUE(osMaisMais->isEnabled());
    osMaisMais->click();
    EXPECT_EQ(cliques, 1);
    Sessao::atual().direitos.MOVIMENTOS = true;
    janela->CarregaPermissoes();
    // The window's own commands work from the start; the survey buttons have
    // none: they are shown, and disabled.
    EXPECT_TRUE(janela->dxRibbon1->botao(QStringLiteral("dxBarLargeButton12Click"))->isEnabled());
    EXPECT_TRUE(janela->dxRibbon1->botao(QStringLiteral("btnLogClick"))->isEnabled());
    for (const char *p : {"Análises", "Perguntas", "Respostas"}) {
        QToolButton *b = janela->dxRibbon1->botao(u8("Pesquisa de Satisfação"), u8(p));
        ASSERT_NE(b, nullptr) << p;
        EXPECT_FALSE(b->isEnabled()) << p;
        EXPECT_FALSE(b->isHidden()) << p;
    }
    EXPECT_THROW(janela->registrarComando(QStringLiteral("btnQueNaoExisteClick"), [] {}), ErroSistema);
}

TEST_F(PrincipalTeste, DireitosHabilitamOsBotoes)
{
    registrarTodos();
    const QSet<QString> porMovimentos{
        u8("Cadastros/Funcionários"),         u8("Financeiro/Movimento Financeiro"), u8("Financeiro/Cheques"),
        u8("Consultas/Mapa de Rede Online"),  u8("Fiscalização/Notas Fiscais"),      u8("Gráficos/Gráfico de Ocupação"),
        u8("Gráficos/Gráficos Financeiros"),  u8("Relatórios/Funcionários"),         u8("Relatórios/Os Mais Mais"),
        u8("Relatórios/Notas Fiscais"),       u8("Relatórios/Movimento Financeiro"), u8("Informações/Log de Registro"),
    };
    const QString parametros = u8("Configurações/Parâmetros");
    const QString usuarios = u8("Configurações/Usuários e Permissões");
    const QString controle = u8("Integração/Sincronizar Zentro Controle");
    // The survey buttons have no command: disabled whatever the rights.
    const QSet<QString> pesquisa{u8("Pesquisa de Satisfação/Análises"), u8("Pesquisa de Satisfação/Perguntas"),
                                 u8("Pesquisa de Satisfação/Respostas")};
    struct Caso {
        const char *nome;
        std::function<void(Direitos &)> direitos;
        bool zentroControle;
        QSet<QString> esperado;
    };
    const QList<Caso> casos{
        {"sem direitos", [](Direitos &) {}, false, porMovimentos + QSet<QString>{parametros, usuarios, controle}},
        {"MOVIMENTOS", [](Direitos &d) { d.MOVIMENTOS = true; }, false, {parametros, usuarios, controle}},
        {"USUARIOS e PARAMETROS", [](Direitos &d) { d.USUARIOS = d.PARAMETROS = true; }, false,
         porMovimentos + QSet<QString>{controle}},
        {"todos os outros", [](Direitos &d) { d.INCLUI = d.ALTERA = d.EXCLUI = d.CONSULTA = d.IMPRIME = d.UTILITARIOS = d.ACESSO_TOTAL = true; },
         false, porMovimentos + QSet<QString>{parametros, usuarios, controle}},
        {"ZENTROCONTROLE S", [](Direitos &d) { d.MOVIMENTOS = d.USUARIOS = d.PARAMETROS = true; }, true, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Direitos d;
        c.direitos(d);
        Sessao::atual().direitos = d;
        banco().executar(QStringLiteral("UPDATE PARAMETROS SET ZENTROCONTROLE = ?"),
                         {c.zentroControle ? QStringLiteral("S") : QStringLiteral("N")});
        tParametros().recarregar();
        janela->CarregaPermissoes();
        EXPECT_EQ(desabilitados(), c.esperado + pesquisa);
    }
}

// ------------------------------------------------------------ settings

TEST_F(PrincipalTeste, ParametrosRegistramVersaoEPreenchemABarraDeStatus)
{
    Sessao::atual().login = QStringLiteral("ADMIN");
    ASSERT_TRUE(janela->tParametrosAfterOpen());
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT ULTIMA_VERSAO FROM PARAMETROS")).texto(QStringLiteral("ULTIMA_VERSAO")),
              GetVersaoArq());
    EXPECT_EQ(janela->JvLabel4->text(), QStringLiteral("HOTEL MODELO"));
    EXPECT_EQ(janela->painel(2)->text(), QStringLiteral("EMPRESA: HOTEL MODELO"));
    EXPECT_EQ(janela->painel(3)->text(), u8("USUÁRIO: ADMIN"));
    EXPECT_EQ(janela->painel(4)->text(), u8("Versão: ") + GetVersaoArq());
    EXPECT_EQ(janela->painel(5)->text(), QString());
    EXPECT_EQ(janela->painel(6)->text(), QStringLiteral("BD: Script 113"));
    janela->Timer1Timer();
    EXPECT_EQ(janela->painel(0)->text(), QStringLiteral("10/12/2026"));
    EXPECT_EQ(janela->painel(1)->text(), QStringLiteral("10:00:00"));
    // A later reload (the settings screen saving) shows the new name.
    banco().executar(QStringLiteral("UPDATE PARAMETROS SET NOME_FANTASIA = 'POUSADA SOL'"));
    tParametros().recarregar();
    EXPECT_EQ(janela->painel(2)->text(), QStringLiteral("EMPRESA: POUSADA SOL"));
    EXPECT_FALSE(janela->encerrado());
}

TEST_F(PrincipalTeste, EsquemaAbaixoDe113EncerraDepoisDeRegistrarAVersao)
{
    banco().executar(QStringLiteral("UPDATE PARAMETROS SET SCRIPT = 112, ULTIMA_VERSAO = ''"));
    msg->esperar(u8("Versão do Banco de Dados desatualizado, para atualização, Entre em contato com a calvori!"));
    EXPECT_FALSE(janela->tParametrosAfterOpen());
    EXPECT_TRUE(janela->encerrado());
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT ULTIMA_VERSAO FROM PARAMETROS")).texto(QStringLiteral("ULTIMA_VERSAO")),
              GetVersaoArq());
}

// ------------------------------------------------------------ show sequence

TEST_F(PrincipalTeste, EntradaComUmCaixaAbertoInformaODonoEPreparaODia)
{
    abrirCaixa(QStringLiteral("MARIA"));
    const qint64 livre = uh(QStringLiteral("101"), QStringLiteral("L"));
    reserva(livre, {hoje});
    Sessao &s = Sessao::atual();
    s.WalkInExpresso = true;
    s.WalkInExpressoCLIENTE = QStringLiteral("7");
    s.WalkInExpressoUH = QStringLiteral("3");
    s.AuxTipoPC = QStringLiteral("RESTA");
    s.mostroualerta = s.mostrouaviso = true;
    int consumo = 0;
    janela->abrirConsumoRestaurante = [&] { ++consumo; };
    loginCom(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    msg->esperar(QStringLiteral("AVISO!!!  O Caixa se Encontra Aberto para o Usuário:     MARIA     Se não for você, "
                                "Favor Registrar o Fechamento do Caixa!"));

    ASSERT_TRUE(janela->iniciarSessao());
    EXPECT_TRUE(janela->logado());
    EXPECT_EQ(janela->JvLabel5->text(), QStringLiteral("ADMIN"));
    EXPECT_EQ(janela->painel(3)->text(), u8("USUÁRIO: ADMIN"));
    EXPECT_EQ(janela->Abriu(), 2);
    EXPECT_FALSE(s.WalkInExpresso);
    EXPECT_TRUE(s.WalkInExpressoCLIENTE.isEmpty() && s.WalkInExpressoUH.isEmpty());
    EXPECT_FALSE(s.mostroualerta || s.mostrouaviso);
    EXPECT_EQ(s.Data_Abertura, hoje);
    EXPECT_TRUE(s.Ponto_Vazio);
    // A user with ACESSO_TOTAL works as on an ordinary front desk.
    EXPECT_EQ(s.AuxTipoPC, QStringLiteral("NORMA"));
    EXPECT_EQ(consumo, 0);
    EXPECT_EQ(situacao(livre), QStringLiteral("R"));
    EXPECT_EQ(operacoes(), (QStringList{u8("ADMIN|Acesso de Sistema"), u8("ADMIN|SISTEMA - Reserva Automática da UH 101")}));
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT ACAO FROM ONLINE")).texto(QStringLiteral("ACAO")), u8("Tela Principal"));
    // The gate is done: further moves show nothing.
    janela->Image1MouseMove();
}

TEST_F(PrincipalTeste, LoginAbandonadoEncerraSemMaisNada)
{
    abrirCaixa(QStringLiteral("MARIA"));
    Telas::interceptar<TFrmAcesso>([](TFrmAcesso *) { return int(QDialog::Rejected); });
    EXPECT_FALSE(janela->iniciarSessao());
    EXPECT_TRUE(janela->encerrado());
    EXPECT_FALSE(janela->logado());
    EXPECT_TRUE(operacoes().isEmpty());
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT ULTIMA_VERSAO FROM PARAMETROS")).texto(QStringLiteral("ULTIMA_VERSAO")),
              QString());
    EXPECT_EQ(janela->JvLabel5->text(), u8("Usuário"));
    // Mouse moves after the end do nothing.
    janela->Image1MouseMove();
}

TEST_F(PrincipalTeste, ErroQueEncerraOLoginMostraOErroEEncerraSemAcesso)
{
    // Whatever ends the login dialog with an error (the user list that cannot
    // be read, a connection lost), nobody gets into the system.
    Telas::interceptar<TFrmAcesso>([](TFrmAcesso *) -> int {
        throw ErroBanco(QStringLiteral("Conexão com o banco de dados perdida"));
    });
    msg->esperar(QStringLiteral("Conexão com o banco de dados perdida"));
    EXPECT_FALSE(janela->iniciarSessao());
    EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Erro);
    EXPECT_TRUE(janela->encerrado());
    EXPECT_FALSE(janela->logado());
    EXPECT_EQ(janela->JvLabel5->text(), u8("Usuário"));
    EXPECT_TRUE(operacoes().isEmpty());
}

TEST_F(PrincipalTeste, ErroDepoisDoLoginMantemOUsuarioOPortaoEASaida)
{
    // The settings step fails after a successful login: the error reaches the
    // error box and the window stays open with the user logged in.
    banco().executar(QStringLiteral("ALTER TABLE PARAMETROS DROP ULTIMA_VERSAO"));
    int telasCaixa = 0;
    Telas::interceptar<TFrmCaixa>([&](TFrmCaixa *) { ++telasCaixa; return int(QDialog::Rejected); });
    loginCom(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    EXPECT_THROW(janela->iniciarSessao(), ErroBanco);
    EXPECT_TRUE(janela->logado());
    EXPECT_FALSE(janela->encerrado());
    EXPECT_EQ(janela->JvLabel5->text(), QStringLiteral("ADMIN"));
    EXPECT_TRUE(janela->dxRibbon1->botao(QStringLiteral("btnLogClick"))->isEnabled());
    // The cash-register gate still demands an open shift on the next move.
    msg->esperar(u8("Necessário Abrir o Caixa para Funcionamento do Sistema!"));
    janela->Image1MouseMove();
    EXPECT_EQ(telasCaixa, 1);
    // Leaving still asks and keeps the presence on No.
    msg->esperar(u8("Deseja Realmente Sair do Sistema?"), Mensagem::Nao);
    janela->close();
    EXPECT_FALSE(janela->encerrado());
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT COUNT(*) AS N FROM ONLINE")).inteiro(QStringLiteral("N")), 1);
}

TEST_F(PrincipalTeste, PortaoDoCaixaInsisteAteHaverExatamenteUmTurnoAberto)
{
    int telasCaixa = 0;
    std::function<void()> noCaixa;
    Telas::interceptar<TFrmCaixa>([&](TFrmCaixa *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Caixa"));
        EXPECT_EQ(FrmCaixa, f);
        ++telasCaixa;
        if (noCaixa)
            noCaixa();
        return int(QDialog::Rejected);
    });
    const QString necessario = u8("Necessário Abrir o Caixa para Funcionamento do Sistema!");
    loginCom(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    msg->esperar(necessario);
    ASSERT_TRUE(janela->iniciarSessao());
    EXPECT_EQ(telasCaixa, 1);
    EXPECT_EQ(janela->Abriu(), 1);

    // Every move repeats the demand while no shift is open.
    msg->esperar(necessario);
    janela->Image1MouseMove();
    EXPECT_EQ(telasCaixa, 2);

    // A shift opened on the cash-register screen: the next move is satisfied, silently.
    noCaixa = [&] { abrirCaixa(QStringLiteral("BIA")); };
    msg->esperar(necessario);
    janela->Image1MouseMove();
    EXPECT_EQ(telasCaixa, 3);
    EXPECT_EQ(janela->Abriu(), 1);
    janela->Image1MouseMove();
    EXPECT_EQ(janela->Abriu(), 2);
    janela->Image1MouseMove();
    EXPECT_EQ(telasCaixa, 3);
    EXPECT_EQ(msg->mostradas().size(), 3);
}

TEST_F(PrincipalTeste, NovoUsuarioAbreOPrimeiroCaixaEChegaAJanelaPrincipal)
{
    // A fresh database: no shift was ever opened. A user just registered,
    // who may include records but not handle money, logs in.
    banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA, INCLUI) VALUES ('BIA', '123', 'S')"));
    ASSERT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA")).toInt(), 0);
    Telas::interceptar<TFrmCaixa>([](TFrmCaixa *f) {
        f->reabrir();
        EXPECT_TRUE(f->btnAbrir->isEnabled());
        Telas::interceptar<TFrmCadCaixa>([](TFrmCadCaixa *c) {
            c->btnConfirmarClick();
            return c->result();
        });
        f->btnAbrirClick();
        f->btnSairClick();
        return f->result();
    });
    loginCom(QStringLiteral("BIA"), QStringLiteral("123"));
    msg->esperar(u8("Necessário Abrir o Caixa para Funcionamento do Sistema!"));
    msg->esperar(u8("Caixa Aberto com Sucesso!"));
    ASSERT_TRUE(janela->iniciarSessao());
    EXPECT_EQ(msg->pendentes(), 0);

    // The next move over the background finds the shift and lets the user work.
    janela->Image1MouseMove();
    EXPECT_EQ(janela->Abriu(), 2);
    janela->Image1MouseMove();
    EXPECT_EQ(msg->mostradas().size(), 2);
    const Linha turno = banco().ler(QStringLiteral("SELECT * FROM CAIXA"));
    EXPECT_EQ(turno.texto(QStringLiteral("USUARIO")), QStringLiteral("BIA"));
    EXPECT_EQ(turno.inteiro(QStringLiteral("TURNO")), 1);
    EXPECT_EQ(turno.data(QStringLiteral("DATA_ABERT")), hoje);
    EXPECT_TRUE(turno.nulo(QStringLiteral("DATA_FECHA")));
    EXPECT_EQ(operacoes(), (QStringList{u8("BIA|Acesso de Sistema"), u8("BIA|Registrou Abertura do Caixa")}));
    EXPECT_EQ(janela->JvLabel5->text(), QStringLiteral("BIA"));
}

TEST_F(PrincipalTeste, TerminalDeRestauranteVoltaAoConsumoACadaMovimento)
{
    abrirCaixa(QStringLiteral("ADMIN"));
    const qint64 id = banco()
                          .ler(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA, MOVIMENTOS) VALUES ('GARCOM', '1', 'S') "
                                              "RETURNING ID_USUARIO"))
                          .inteiro(QStringLiteral("ID_USUARIO"));
    ASSERT_GT(id, 1);
    Sessao::atual().AuxTipoPC = QStringLiteral("RESTA");
    int consumo = 0;
    janela->abrirConsumoRestaurante = [&] { ++consumo; };
    loginCom(QStringLiteral("GARCOM"), QStringLiteral("1"));
    msg->esperar({});
    ASSERT_TRUE(janela->iniciarSessao());
    EXPECT_EQ(consumo, 1);
    janela->Image1MouseMove();
    EXPECT_EQ(consumo, 2);
    EXPECT_EQ(Sessao::atual().AuxTipoPC, QStringLiteral("RESTA"));
}

// ------------------------------------------------------------ room states

TEST_F(PrincipalTeste, SituacaoDasUHsSegueAsReservasDoDia)
{
    const QDate ontem = hoje.addDays(-1), amanha = hoje.addDays(1);
    const qint64 u101 = uh(QStringLiteral("101"), QStringLiteral("L"));
    reserva(u101, {ontem, hoje, amanha}); // arrived yesterday: today is its second day
    const qint64 u102 = uh(QStringLiteral("102"), QStringLiteral("L"));
    reserva(u102, {hoje}, QStringLiteral("S")); // already turned into a stay
    const qint64 u103 = uh(QStringLiteral("103"), QStringLiteral("L"));
    reserva(u103, {hoje}, QStringLiteral("N"), QStringLiteral("S")); // deleted reservation
    const qint64 u104 = uh(QStringLiteral("104"), QStringLiteral("L"));
    reserva(u104, {amanha});
    const qint64 u105 = uh(QStringLiteral("105"), QStringLiteral("R"));
    reserva(u105, {ontem});
    const qint64 u106 = uh(QStringLiteral("106"), QStringLiteral("R"));
    reserva(u106, {hoje, amanha});
    const qint64 u107 = uh(QStringLiteral("107"), QStringLiteral("R"));
    reserva(u107, {hoje}, QStringLiteral("N"), QStringLiteral("S"));
    const qint64 u108 = uh(QStringLiteral("108"), QStringLiteral("O"));
    reserva(u108, {hoje});
    const qint64 u109 = uh(QStringLiteral("109"), QStringLiteral("L"), QStringLiteral("S"));
    reserva(u109, {hoje});
    Sessao::atual().login = QStringLiteral("ADMIN");

    const QList<Principal::MudancaUH> m = Principal::AtualizacaoAutomaticaUH();
    ASSERT_EQ(m.size(), 3);
    const QList<QPair<qint64, QString>> esperado{{u101, "R"}, {u102, "L"}, {u103, "L"}, {u104, "L"}, {u105, "L"},
                                                 {u106, "R"}, {u107, "L"}, {u108, "O"}, {u109, "L"}};
    for (const auto &[id, sit] : esperado)
        EXPECT_EQ(situacao(id), sit) << id;
    EXPECT_EQ(operacoes(), (QStringList{u8("ADMIN|SISTEMA - Reserva Automática da UH 101"),
                                        u8("ADMIN|SISTEMA - Cancelamento de Reserva Automático da UH 105"),
                                        u8("ADMIN|SISTEMA - Cancelamento de Reserva Automático da UH 107")}));
    // Nothing left to change: no second log.
    EXPECT_TRUE(Principal::AtualizacaoAutomaticaUH().isEmpty());
    EXPECT_EQ(operacoes().size(), 3);
}

TEST_F(PrincipalTeste, MudancaDeDiaRefazASituacaoUmaVez)
{
    abrirCaixa(QStringLiteral("ADMIN"));
    const qint64 u201 = uh(QStringLiteral("201"), QStringLiteral("L"));
    reserva(u201, {hoje.addDays(1)});
    loginCom(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    msg->esperar({});
    ASSERT_TRUE(janela->iniciarSessao());
    janela->Timer2Timer();
    EXPECT_EQ(situacao(u201), QStringLiteral("L"));
    Relogio::avancar(86400);
    janela->Timer2Timer();
    EXPECT_EQ(situacao(u201), QStringLiteral("R"));
    EXPECT_EQ(Sessao::atual().Data_Abertura, hoje.addDays(1));
    EXPECT_FALSE(Sessao::atual().ServidorAtualizado);
}

// The time clock's new day is prepared on every workstation whichever of
// the window's timers sees the date change first (the minute timer moves
// the window's day on its own): the morning shift's punch at 05:58 finds
// its row. The workstation logged in on a day another one had prepared.
TEST_F(PrincipalTeste, NovoDiaDoPontoPreparadoQualquerQueSejaOTimerQueOVe)
{
    abrirCaixa(QStringLiteral("ADMIN"));
    banco().executar(QStringLiteral("UPDATE PARAMETROS SET PONTO_DEFINIDO = 'S'"));
    const qint64 ana =
        banco()
            .valor(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF, SOLICITA_PONTO, SOLICITA_PONTO_SAB, "
                                  "SOLICITA_PONTO_DOM, TURNO_1_ENT, TURNO_1_SAI) VALUES ('ANA', '000.000.000-00', "
                                  "'S', 'S', 'S', '06:00:00', '14:00:00') RETURNING ID_FUNCIONARIO"))
            .toLongLong();
    const QDate amanha = hoje.addDays(1);
    for (const bool minutoPrimeiro : {true, false}) {
        SCOPED_TRACE(minutoPrimeiro ? "the minute timer first" : "the second timer first");
        banco().executar(QStringLiteral("DELETE FROM PONTO"));
        PontoAutomatico::preparar(banco(), QDateTime(hoje, QTime(5, 0)), QStringLiteral("OUTRA"));
        Relogio::definir(QDateTime(hoje, QTime(23, 59, 58)));
        reabrir(QStringLiteral("RECEPCAO2"));
        ASSERT_NO_FATAL_FAILURE(entrarComCaixaAberto());
        ASSERT_FALSE(Sessao::atual().Ponto_Vazio);
        janela->Timer1Timer();
        janela->Timer2Timer();

        Relogio::definir(QDateTime(amanha, QTime(0, 0, 1)));
        if (minutoPrimeiro)
            janela->Timer2Timer();
        janela->Timer1Timer();
        if (!minutoPrimeiro)
            janela->Timer2Timer();
        EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE DATA_DEFINIDA = ?"), {amanha}).toInt(), 2);

        Relogio::definir(QDateTime(amanha, QTime(5, 58)));
        Ponto::Pedido p;
        p.funcionario = ana;
        p.nome = QStringLiteral("ANA");
        p.data = amanha;
        p.hora = QTime(5, 58);
        p.hoje = amanha;
        const Ponto::Registro r = Ponto::marcar(banco(), p);
        EXPECT_FALSE(r.jaCumpriu);
        EXPECT_EQ(r.tipo, QStringLiteral("Entrada"));
    }
}

// ------------------------------------------------------------ leaving

TEST_F(PrincipalTeste, SairPerguntaENaoMantemPresenca)
{
    abrirCaixa(QStringLiteral("ADMIN"));
    loginCom(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    msg->esperar({});
    ASSERT_TRUE(janela->iniciarSessao());
    // Another workstation of the same user keeps its row.
    banco().executar(QStringLiteral("INSERT INTO ONLINE (USUARIO, MAQUINA) VALUES ('ADMIN', 'BAR')"));
    const auto presencas = [&] {
        QStringList l;
        for (const Linha &r : banco().lerTodas(QStringLiteral("SELECT MAQUINA FROM ONLINE ORDER BY MAQUINA")))
            l.append(r.texto(QStringLiteral("MAQUINA")));
        return l;
    };

    msg->esperar(u8("Deseja Realmente Sair do Sistema?"), Mensagem::Nao);
    janela->close();
    EXPECT_FALSE(janela->encerrado());
    EXPECT_EQ(presencas(), (QStringList{QStringLiteral("BAR"), QStringLiteral("SERVIDOR")}));
    EXPECT_FALSE(operacoes().contains(u8("ADMIN|Saiu do Sistema")));

    msg->esperar(u8("Deseja Realmente Sair do Sistema?"), Mensagem::Sim);
    janela->close();
    EXPECT_TRUE(janela->encerrado());
    EXPECT_EQ(presencas(), QStringList{QStringLiteral("BAR")});
    EXPECT_EQ(operacoes().last(), u8("ADMIN|Saiu do Sistema"));
    EXPECT_EQ(msg->mostradas().last().titulo, QStringLiteral("Confirme"));
}

TEST_F(PrincipalTeste, BotoesDeConfiguracaoAbremSuasTelas)
{
    Direitos d;
    d.USUARIOS = d.PARAMETROS = true;
    Sessao::atual().direitos = d;
    janela->CarregaPermissoes();
    QStringList abertas;
    Telas::interceptar<TFrmParametros>([&](TFrmParametros *) { abertas << "parametros"; return 0; });
    Telas::interceptar<TFrmUsuarios>([&](TFrmUsuarios *) { abertas << "usuarios"; return 0; });
    Telas::interceptar<TFrmAnulacoes>([&](TFrmAnulacoes *) { abertas << "lixeira"; return 0; });
    EXPECT_TRUE(janela->executarComando(QStringLiteral("btnParametrosClick")));
    EXPECT_TRUE(janela->executarComando(QStringLiteral("btnUsuariosClick")));
    EXPECT_TRUE(janela->executarComando(QStringLiteral("btnAnulacoesClick")));
    EXPECT_EQ(abertas, (QStringList{"parametros", "usuarios", "lixeira"}));
}

// ------------------------------------------------------------ daily work

TEST_F(PrincipalTeste, ServidorLancaAsDiariasUmaVezEOutrasEstacoesEsperam)
{
    abrirCaixa(QStringLiteral("ADMIN"));
    // The last posting was yesterday; the program starts on another workstation.
    banco().executar(QStringLiteral("UPDATE ATUALIZACAO SET DATA = ?"), {hoje.addDays(-1)});
    const qint64 estadia = banco()
                               .valor(QStringLiteral("INSERT INTO WALK_IN (ID_CLIENTE, ID_UH, DATA_ENTRADA, VALOR_DIARIA, "
                                                     "QTD_ADULTOS) VALUES (1, 1, ?, 150, 2) RETURNING ID_WALK_IN"),
                                      {hoje.addDays(-3)})
                               .toLongLong();
    reabrir(QStringLiteral("RECEPCAO2"));
    auto noites = [&] {
        return banco().ler(QStringLiteral("SELECT COUNT(*) AS N FROM OCUPACAO WHERE ID_ENTRADA = ?"), {estadia}).inteiro("N");
    };
    loginCom(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    msg->esperar(QStringLiteral("AVISO!!!  O Caixa se Encontra Aberto para o Usuário:     ADMIN     Se não for você, "
                                "Favor Registrar o Fechamento do Caixa!"));
    ASSERT_TRUE(janela->iniciarSessao());

    // Another workstation: the panel shows until the server has posted.
    Sessao::atual().AuxNomePC = QStringLiteral("RECEPCAO2");
    janela->Timer1Timer();
    EXPECT_FALSE(janela->pnlServidorDesatualizado->isHidden());
    EXPECT_EQ(noites(), 0);

    // The server posts once; the next tick hides the panel.
    Sessao::atual().AuxNomePC = QStringLiteral("SERVIDOR");
    janela->Timer1Timer();
    EXPECT_EQ(noites(), 1);
    janela->Timer1Timer();
    janela->Timer1Timer();
    EXPECT_TRUE(janela->pnlServidorDesatualizado->isHidden());
    EXPECT_EQ(noites(), 1);
    EXPECT_TRUE(Sessao::atual().ServidorAtualizado);

    // Motel mode posts nothing and never shows the panel.
    banco().executar(QStringLiteral("UPDATE PARAMETROS SET MODO_MOTEL = 'S'"));
    tParametros().recarregar();
    Sessao::atual().ServidorAtualizado = false;
    Relogio::avancar(86400);
    janela->Timer1Timer();
    EXPECT_TRUE(janela->pnlServidorDesatualizado->isHidden());
    EXPECT_EQ(noites(), 1);
}

// A workstation that is not the server loses the database, before the login
// and with a user in. Every one-second tick would fail the same way: the
// window tells it once, keeps the panel up, and leaves the database alone
// until the next try a minute later, so a host that does not answer does
// not hold the window every second. Each new kind of failure is told once
// (the host refusing the connection, then nothing listening on it, then an
// error without a text); the same kinds again are not, until the ticks run
// whole again.
TEST_F(PrincipalTeste, BancoAusenteAvisadoUmaVezPorTipoDeFalha)
{
    abrirCaixa(QStringLiteral("ADMIN"));
    const QString caminho = banco().caminho();
    const QString recusada = u8("O servidor do banco de dados recusou a conexão.");
    const QString semResposta = u8("O servidor do banco de dados não respondeu.");
    // A port nobody listens on.
    QString fechado;
    {
        ServidorAusente livre;
        ASSERT_TRUE(livre.ouvindo());
        fechado = livre.caminho();
    }
    for (const bool logado : {false, true}) {
        SCOPED_TRACE(logado ? "logged in" : "at the login");
        Relogio::definir(QDateTime(hoje, QTime(10, 0)));
        // The server posted yesterday and not yet today.
        banco().executar(QStringLiteral("UPDATE ATUALIZACAO SET DATA = ?"), {hoje.addDays(-1)});
        tParametros().definir(Linha());
        reabrir(QStringLiteral("RECEPCAO2"));
        bool falharSemTexto = false;
        janela->adicionarTarefaTimer1([&] {
            if (falharSemTexto)
                throw ErroSistema(QString());
        });
        if (logado)
            ASSERT_NO_FATAL_FAILURE(entrarComCaixaAberto());
        janela->show();
        janela->Timer1Timer();
        const auto painel = [&] { return !janela->pnlServidorDesatualizado->isHidden(); };
        EXPECT_TRUE(painel());
        const qsizetype antes = msg->mostradas().size();
        const auto caixas = [&] { return msg->mostradas().size() - antes; };

        // The database goes away: its connection is cut and its host takes
        // no connection any more.
        ServidorAusente ausente;
        ASSERT_TRUE(ausente.ouvindo());
        cortarConexao(banco());
        banco().definirCaminho(ausente.caminho());

        // Ten ticks: one box, the panel all along, and one connection
        // attempted, by the first.
        msg->esperar(recusada);
        for (int i = 0; i < 10; ++i) {
            janela->Timer1Timer();
            EXPECT_TRUE(painel());
            EXPECT_EQ(ausente.conexoes(), 1);
            Relogio::avancar(1);
        }
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(caixas(), 1);

        // A minute after the failure one tick tries again, and fails the
        // same way, silently; the one-minute timer too.
        Relogio::avancar(Diarias::Controle::kNovaTentativaS);
        for (int i = 0; i < 5; ++i) {
            janela->Timer1Timer();
            Relogio::avancar(1);
        }
        janela->Timer2Timer();
        // The minute's timer keeps the pause of the tick's failure, also at
        // the login, where it looks up the day every minute.
        EXPECT_EQ(ausente.conexoes(), 2);
        EXPECT_EQ(caixas(), 1);
        EXPECT_TRUE(painel());

        // Nothing listening on the host any more: another kind, told once.
        banco().definirCaminho(fechado);
        Relogio::avancar(Diarias::Controle::kNovaTentativaS);
        msg->esperar(semResposta);
        for (int minuto = 0; minuto < 3; ++minuto) {
            janela->Timer1Timer();
            Relogio::avancar(1);
            janela->Timer1Timer();
            janela->Timer2Timer();
            Relogio::avancar(Diarias::Controle::kNovaTentativaS);
        }
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(caixas(), 2);
        EXPECT_TRUE(painel());

        // The database back, an error without a text is told all the same.
        banco().definirCaminho(caminho);
        falharSemTexto = true;
        msg->esperar(QStringLiteral("Erro inesperado."));
        janela->Timer1Timer();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(caixas(), 3);
        EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Erro);
        Relogio::avancar(Diarias::Controle::kNovaTentativaS);
        janela->Timer1Timer();
        EXPECT_EQ(caixas(), 3);

        // Whole ticks again: the failures are over, and the first kind is
        // told again when the host goes away again.
        falharSemTexto = false;
        Relogio::avancar(Diarias::Controle::kNovaTentativaS);
        janela->Timer1Timer();
        EXPECT_TRUE(painel()); // the server has not posted today
        cortarConexao(banco());
        banco().definirCaminho(ausente.caminho());
        msg->esperar(recusada);
        janela->Timer1Timer();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(caixas(), 4);
        banco().definirCaminho(caminho);
        janela->hide();
    }
}

// A database host that takes the connection and never answers. A tick
// waits for it only the connection's time-out, a few seconds, and gives the
// window back; during the next minute, counted from the end of that wait,
// neither the ticks nor the one-minute timer nor the window's activation
// (closing the box activates it) reach the host; one box is shown; a minute
// later one tick tries again, as briefly, and silently, and the one-minute
// timer right after it leaves the host alone. On the server workstation the
// posting and the reads after it share the tick's one attempt; on another
// workstation, logged in, the reads of the logged user too.
TEST_F(PrincipalTeste, ServidorQueNaoRespondeSeguraOTickPoucosSegundos)
{
    abrirCaixa(QStringLiteral("ADMIN"));
    const QString caminho = banco().caminho();
    const QString semResposta = u8("O servidor do banco de dados não respondeu.");
    // The host keeps a connection silent for longer than a tick may take:
    // a tick that waits for it past this fails the test instead of holding
    // it for minutes.
    constexpr int kSilencioS = 45, kTickMaximoMs = 30000;
    static_assert(ConexaoBanco::kEsperaConexaoS * 1000 < kTickMaximoMs && kTickMaximoMs < kSilencioS * 1000);
    const struct {
        const char *estacao;
        bool logado;
    } casos[] = {{"SERVIDOR", false}, {"RECEPCAO2", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.estacao);
        // The clock runs: the wait on the host moves it as it moves the real one.
        Relogio::correr(QDateTime(hoje, QTime(10, 0)));
        banco().definirCaminho(caminho);
        // The server posted yesterday and not yet today.
        banco().executar(QStringLiteral("DELETE FROM ATUALIZACAO"));
        banco().executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES (?)"), {hoje.addDays(-1)});
        tParametros().definir(Linha());
        reabrir(QString::fromLatin1(c.estacao));
        if (c.logado)
            ASSERT_NO_FATAL_FAILURE(entrarComCaixaAberto());
        janela->show();
        janela->Timer1Timer();
        const qsizetype antes = msg->mostradas().size();

        ServidorAusente mudo{std::chrono::seconds(kSilencioS)};
        ASSERT_TRUE(mudo.ouvindo());
        cortarConexao(banco());
        banco().definirCaminho(mudo.caminho());

        msg->esperar(semResposta, QStringLiteral("connection rejected by remote interface"));
        const auto tick = [&] {
            QElapsedTimer t;
            t.start();
            janela->Timer1Timer();
            return t.elapsed();
        };
        ASSERT_LT(tick(), kTickMaximoMs);
        EXPECT_EQ(mudo.conexoes(), 1);
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(msg->mostradas().size() - antes, 1);
        EXPECT_FALSE(janela->pnlServidorDesatualizado->isHidden());

        // The minute after the failure: no tick reaches the host.
        const auto minuto = [&] {
            Sessao::atual().Data_Abertura = {}; // a day to look up
            QElapsedTimer t;
            t.start();
            janela->Timer2Timer();
            return t.elapsed();
        };
        for (int s = 1; s < Diarias::Controle::kNovaTentativaS - 2; ++s) {
            Relogio::avancar(1);
            janela->Timer1Timer();
            if (s == 20) {
                QEvent ativacao(QEvent::WindowActivate);
                QApplication::sendEvent(janela.get(), &ativacao);
                QEvent entrada(QEvent::Enter);
                QApplication::sendEvent(janela.get(), &entrada);
                janela->Image1MouseMove();
                ASSERT_LT(minuto(), kTickMaximoMs);
            }
            ASSERT_EQ(mudo.conexoes(), 1) << s << " s after the failure";
        }
        EXPECT_FALSE(janela->pnlServidorDesatualizado->isHidden());

        // A minute later one tick tries again, as briefly, without a box;
        // the one-minute timer right after it leaves the host alone.
        Relogio::avancar(3);
        ASSERT_LT(tick(), kTickMaximoMs);
        EXPECT_EQ(mudo.conexoes(), 2);
        ASSERT_LT(minuto(), kTickMaximoMs);
        EXPECT_EQ(mudo.conexoes(), 2);
        EXPECT_EQ(msg->mostradas().size() - antes, 1);
        janela->hide();
    }
    banco().definirCaminho(caminho);
}

// The window activated while the database host has gone silent and no tick
// has noticed it yet: its presence report gives up after the connection's
// few seconds, shows no box of its own and counts as the timers' failure:
// until their next try, a minute later, activations, the pointer and the
// ticks leave the host alone, and the next tick shows the one box.
TEST_F(PrincipalTeste, AtivacaoComServidorQueNaoRespondeEsperaPoucosSegundosUmaVez)
{
    abrirCaixa(QStringLiteral("ADMIN"));
    const QString caminho = banco().caminho();
    constexpr int kSilencioS = 45, kMaximoMs = 30000;
    Relogio::correr(QDateTime(hoje, QTime(10, 0)));
    reabrir(QStringLiteral("RECEPCAO2"));
    ASSERT_NO_FATAL_FAILURE(entrarComCaixaAberto());
    janela->show();
    janela->Timer1Timer();
    const qsizetype antes = msg->mostradas().size();

    ServidorAusente mudo{std::chrono::seconds(kSilencioS)};
    ASSERT_TRUE(mudo.ouvindo());
    cortarConexao(banco());
    banco().definirCaminho(mudo.caminho());
    const auto enviar = [&](QEvent::Type tipo) {
        QElapsedTimer t;
        t.start();
        QEvent e(tipo);
        QApplication::sendEvent(janela.get(), &e);
        return t.elapsed();
    };
    ASSERT_LT(enviar(QEvent::WindowActivate), kMaximoMs);
    EXPECT_EQ(mudo.conexoes(), 1);
    EXPECT_EQ(msg->mostradas().size(), antes);
    EXPECT_FALSE(janela->pnlServidorDesatualizado->isHidden());
    for (int i = 0; i < 3; ++i) {
        ASSERT_LT(enviar(QEvent::WindowActivate), kMaximoMs);
        ASSERT_LT(enviar(QEvent::Enter), kMaximoMs);
        janela->Image1MouseMove();
    }
    EXPECT_EQ(mudo.conexoes(), 1);

    msg->esperar(u8("O servidor do banco de dados não respondeu."),
                 QStringLiteral("connection rejected by remote interface"));
    Relogio::avancar(1);
    janela->Timer1Timer();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(msg->mostradas().size() - antes, 1);
    EXPECT_EQ(mudo.conexoes(), 1);

    // Back: the next try finds the database and the window records itself again.
    banco().definirCaminho(caminho);
    Relogio::avancar(Diarias::Controle::kNovaTentativaS);
    janela->Timer1Timer();
    banco().executar(QStringLiteral("UPDATE ONLINE SET ACAO = NULL"));
    enviar(QEvent::WindowActivate);
    const Linha presenca = banco().ler(QStringLiteral("SELECT ACAO FROM ONLINE WHERE USUARIO = 'ADMIN' AND MAQUINA = 'RECEPCAO2'"));
    EXPECT_EQ(presenca.texto(QStringLiteral("ACAO")), QStringLiteral("Tela Principal"));
    EXPECT_EQ(msg->mostradas().size() - antes, 1);
    janela->hide();
}

// The program left at the login across midnight: the timers keep running in
// the login dialog's event loop, the new day is looked up, the server posts
// the night of the day that ended and the other workstations show that it is
// due. What belongs to a user waits for the login: the reminders notice, the
// time clock's absences (signed with the user) and the room states.
TEST_F(PrincipalTeste, MeiaNoiteNaTelaDeAcesso)
{
    const qint64 estadia = banco()
                               .valor(QStringLiteral("INSERT INTO WALK_IN (ID_CLIENTE, ID_UH, DATA_ENTRADA, VALOR_DIARIA, "
                                                     "QTD_ADULTOS) VALUES (1, 1, ?, 150, 2) RETURNING ID_WALK_IN"),
                                      {hoje.addDays(-2)})
                               .toLongLong();
    banco().executar(QStringLiteral("INSERT INTO LEMBRETE (DATA, HORA, DESCRICAO, USUARIO) VALUES (?, ?, 'A', 'ADMIN')"),
                     {hoje, QTime(9, 0)});
    banco().executar(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF, SOLICITA_PONTO, SOLICITA_PONTO_SAB, "
                                    "SOLICITA_PONTO_DOM, TURNO_1_ENT, TURNO_1_SAI) VALUES ('ANA', '000.000.000-00', "
                                    "'S', 'S', 'S', '08:00:00', '17:00:00')"));
    const qint64 quarto = uh(QStringLiteral("301"), QStringLiteral("L"));
    reserva(quarto, {hoje.addDays(1)});
    auto noites = [&] {
        QList<QDate> l;
        for (const Linha &o : banco().lerTodas(
                 QStringLiteral("SELECT DATA FROM OCUPACAO WHERE ID_ENTRADA = ? ORDER BY DATA"), {estadia}))
            l.append(o.data(QStringLiteral("DATA")));
        return l;
    };

    struct Caso {
        const char *estacao;
        const char *motel;      // MODO_MOTEL
        QList<QDate> esperadas; // the stay's nights after midnight
        bool painel;            // "Servidor desatualizado!" shown
    };
    const Caso casos[] = {
        {"SERVIDOR", "N", {hoje}, false},
        {"RECEPCAO2", "N", {}, true},
        {"SERVIDOR", "S", {}, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.estacao + std::string(" motel ") + c.motel);
        banco().executar(QStringLiteral("DELETE FROM OCUPACAO"));
        banco().executar(QStringLiteral("DELETE FROM ATUALIZACAO"));
        // Posted this morning; the program starts late in the evening.
        banco().executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES (?)"), {hoje});
        // With expected entries the time clock would prepare the day.
        banco().executar(QStringLiteral("UPDATE PARAMETROS SET MODO_MOTEL = ?, PONTO_DEFINIDO = 'S'"),
                         {QString::fromLatin1(c.motel)});
        Relogio::definir(QDateTime(hoje, QTime(23, 59)));
        Sessao::reiniciar();
        reabrir(QString::fromLatin1(c.estacao));

        Telas::interceptar<TFrmAcesso>([&](TFrmAcesso *) {
            EXPECT_TRUE(janela->Timer1->isActive());
            EXPECT_TRUE(janela->Timer2->isActive());
            EXPECT_TRUE(janela->pnlServidorDesatualizado->isHidden());
            Relogio::avancar(120);
            // The dialog's event loop, with ticks faster than the program's.
            janela->Timer1->setInterval(5);
            janela->Timer2->setInterval(10);
            int minutos = 0;
            QObject::connect(janela->Timer2, &QTimer::timeout, janela.get(), [&] { ++minutos; });
            QElapsedTimer decorrido;
            decorrido.start();
            while (minutos < 5 && decorrido.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            EXPECT_GE(minutos, 5);

            EXPECT_FALSE(janela->logado());
            EXPECT_EQ(noites(), c.esperadas);
            EXPECT_EQ(janela->pnlServidorDesatualizado->isHidden(), !c.painel);
            EXPECT_EQ(Sessao::atual().ServidorAtualizado, c.esperadas.size() == 1);
            EXPECT_FALSE(Sessao::atual().mostrouaviso);
            EXPECT_TRUE(janela->findChildren<TFrmAviso *>().isEmpty());
            EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM PONTO")).toInt(), 0);
            EXPECT_EQ(situacao(quarto), QStringLiteral("L"));
            EXPECT_TRUE(operacoes().isEmpty());
            return int(QDialog::Rejected);
        });
        EXPECT_FALSE(janela->iniciarSessao());
    }
}

TEST_F(PrincipalTeste, AvisosEnchemAArvoreEControleMouseEsvazia)
{
    abrirCaixa(QStringLiteral("ADMIN"));
    banco().executar(QStringLiteral("INSERT INTO ITEM (DESCRICAO, ESTOQUE, AVISAR) VALUES ('TOALHA', 1, 2)"));
    loginCom(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    msg->esperar(QStringLiteral("AVISO!!!  O Caixa se Encontra Aberto para o Usuário:     ADMIN     Se não for você, "
                                "Favor Registrar o Fechamento do Caixa!"));
    ASSERT_TRUE(janela->iniciarSessao());
    EXPECT_EQ(janela->TreeView1->topLevelItemCount(), 1);

    QMouseEvent clique(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(janela->lblAvisos, &clique);
    EXPECT_FALSE(janela->pnlAlertas->isHidden());
    ASSERT_EQ(janela->TreeView1->topLevelItemCount(), 1 + 7); // ADMIN has MOVIMENTOS: seven groups
    EXPECT_EQ(janela->TreeView1->topLevelItem(0)->text(0),
              QStringLiteral("------------------------- Alertas para Hoje (10/12/2026) -------------------------"));
    EXPECT_EQ(janela->TreeView1->topLevelItem(5)->text(0), u8("Itens de Estoque em Final de Estoque (1)"));
    EXPECT_EQ(janela->TreeView1->topLevelItem(5)->child(0)->text(0), u8("TOALHA -> (1)"));

    janela->ControleMouse(janela->Image1);
    EXPECT_EQ(janela->TreeView1->topLevelItemCount(), 1);
}

// ------------------------------------------------------------ restore

// "Restaurar" of "Cópia de Segurança" on the screen, as the user does it from
// the ribbon: the backup file, the target the screen proposes (the database
// in service) or another one, "Sim" to the question. While the success box
// is up `enquanto` runs; the boxes `depois` come after it.
static void restaurarPelaFaixa(TFrmQuintara &janela, MensagensRoteiro &msg, const QString &arquivo,
                               const QString &destino = {}, std::function<void()> enquanto = [] {},
                               const QStringList &depois = {})
{
    Telas::interceptar<TFrmBackup>([&](TFrmBackup *f) {
        f->iniciar();
        f->edtArquivoBackup->setText(arquivo);
        if (!destino.isEmpty())
            f->edtBancoRestaurar->setText(destino);
        f->btnRestaurar->click();
        return f->result();
    });
    msg.esperar(BackupRegras::kMsgConfirmaRestauracao, Mensagem::Sim).esperar({}, Mensagem::Ok, std::move(enquanto));
    for (const QString &texto : depois)
        msg.esperar(texto);
    janela.dxRibbon1->botao(u8("Utilitários"), u8("Cópia de Segurança"))->click();
    Telas::liberar(typeid(TFrmBackup));
}

// A clerk restores a backup in which her login is a manager with total
// access and the hotel has other settings. The session on the replaced
// database ends at once: while the success box is up nobody is logged in,
// no right, setting or typed support statement is left, and the day's work
// of the timers does not run. The login comes back, and after it the user,
// the rights, the settings (company, fiscal use, the companion control
// program) and the day's work are the restored database's, which carries
// "Restaurou Backup" under the login that restored it.
TEST_F(PrincipalTeste, RestauracaoEncerraASessaoEOAcessoVoltaNoBancoRestaurado)
{
    QDir().mkpath(BackupRegras::pastaPadrao());
    abrirCaixa(QStringLiteral("ADMIN"));
    banco().executar(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF, SOLICITA_PONTO, SOLICITA_PONTO_SAB, "
                                    "SOLICITA_PONTO_DOM, TURNO_1_ENT, TURNO_1_SAI) VALUES ('ANA', '000.000.000-00', "
                                    "'S', 'S', 'S', '06:00:00', '14:00:00')"));
    // The database the backup holds.
    banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA, INCLUI, ALTERA, EXCLUI, CONSULTA, IMPRIME, "
                                    "UTILITARIOS, PARAMETROS, MOVIMENTOS, USUARIOS, ACESSO_TOTAL) VALUES "
                                    "('MARIA.S', '123', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S')"));
    banco().executar(QStringLiteral("UPDATE PARAMETROS SET NOME_FANTASIA = 'POUSADA RESTAURADA', UTILIZA_FISCAL = 'S', "
                                    "ZENTROCONTROLE = 'S', PONTO_DEFINIDO = 'S'"));
    const QString arquivo = BackupRegras::fazerBackup(banco().caminho(), BackupRegras::pastaPadrao(), {});
    // The database in use: MARIA.S is a clerk without rights.
    banco().executar(QStringLiteral("UPDATE USUARIO SET INCLUI = 'N', ALTERA = 'N', EXCLUI = 'N', CONSULTA = 'N', "
                                    "IMPRIME = 'N', UTILITARIOS = 'N', PARAMETROS = 'N', MOVIMENTOS = 'N', "
                                    "USUARIOS = 'N', ACESSO_TOTAL = 'N' WHERE LOGIN = 'MARIA.S'"));
    banco().executar(QStringLiteral("UPDATE PARAMETROS SET NOME_FANTASIA = 'HOTEL EM USO', UTILIZA_FISCAL = 'N', "
                                    "ZENTROCONTROLE = 'N'"));
    int rotinasFiscais = 0;
    janela->abrirRotinasFiscais = [&] { ++rotinasFiscais; };
    const QString caixaDoAdmin = QStringLiteral("AVISO!!!  O Caixa se Encontra Aberto para o Usuário:     ADMIN     Se "
                                                "não for você, Favor Registrar o Fechamento do Caixa!");
    const QString logDeRegistro = u8("Informações/Log de Registro");
    const QString zentroControle = u8("Integração/Sincronizar Zentro Controle");
    const auto pontoDeHoje = [&] {
        return banco().valor(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE DATA_DEFINIDA = ?"), {hoje}).toInt();
    };

    loginCom(QStringLiteral("MARIA.S"), QStringLiteral("123"));
    msg->esperar(caixaDoAdmin);
    ASSERT_TRUE(janela->iniciarSessao());
    janela->Timer1Timer(); // the day's time clock, in the database in use
    ASSERT_GT(pontoDeHoje(), 0);
    ASSERT_EQ(janela->JvLabel4->text(), QStringLiteral("HOTEL EM USO"));
    ASSERT_TRUE(desabilitados().contains(logDeRegistro));
    janela->dxRibbon1->botao(u8("Fiscalização"), u8("Impressora Fiscal"))->click();
    ASSERT_EQ(rotinasFiscais, 1);
    janela->mostrarSuporte();
    janela->pnlSuporte->Memo1->setPlainText(QStringLiteral("UPDATE PARAMETROS SET NOME_FANTASIA = 'DELA'"));

    int acessos = 0;
    Telas::interceptar<TFrmAcesso>([&](TFrmAcesso *f) {
        ++acessos;
        // The login of the restored database.
        EXPECT_EQ(f->lblEmpresa->text(), QStringLiteral("POUSADA RESTAURADA"));
        EXPECT_TRUE(f->escolherUsuario(QStringLiteral("MARIA.S")));
        f->edtSenha->setText(QStringLiteral("123"));
        f->btnAcessarClick();
        return f->result();
    });
    restaurarPelaFaixa(*janela, *msg, arquivo, {}, [&] {
        // Between the restore and the login nothing of the session is left.
        const Sessao &s = Sessao::atual();
        EXPECT_EQ(acessos, 0);
        EXPECT_FALSE(janela->logado());
        EXPECT_EQ(s.login, u8("Usuário"));
        EXPECT_EQ(s.idUsuario, 0);
        EXPECT_FALSE(s.direitos.ACESSO_TOTAL || s.direitos.MOVIMENTOS);
        EXPECT_FALSE(tParametros().carregado());
        EXPECT_EQ(janela->JvLabel5->text(), u8("Usuário"));
        EXPECT_EQ(janela->JvLabel4->text(), QString());
        EXPECT_EQ(janela->painel(3)->text(), QString());
        EXPECT_TRUE(desabilitados().contains(logDeRegistro));
        EXPECT_TRUE(janela->pnlSuporte->isHidden());
        EXPECT_TRUE(janela->pnlSuporte->Memo1->toPlainText().isEmpty());
        EXPECT_EQ(PainelSuporte::executarComando(banco(), QStringLiteral("UPDATE PARAMETROS SET NOME_FANTASIA = 'DELA'")),
                  PainelSuporte::Resultado::SemPermissao);
        janela->Timer1Timer();
        EXPECT_EQ(pontoDeHoje(), 0);
    }, {caixaDoAdmin});
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_TRUE(msg->mostradas().at(msg->mostradas().size() - 2).texto.startsWith(BackupRegras::kMsgRestauracaoOk));

    EXPECT_EQ(acessos, 1);
    EXPECT_TRUE(janela->logado());
    EXPECT_FALSE(janela->encerrado());
    const Sessao &s = Sessao::atual();
    EXPECT_EQ(s.login, QStringLiteral("MARIA.S"));
    EXPECT_TRUE(s.direitos.ACESSO_TOTAL && s.direitos.MOVIMENTOS && s.direitos.PARAMETROS);
    EXPECT_EQ(janela->JvLabel5->text(), QStringLiteral("MARIA.S"));
    EXPECT_EQ(janela->JvLabel4->text(), QStringLiteral("POUSADA RESTAURADA"));
    EXPECT_EQ(janela->painel(2)->text(), QStringLiteral("EMPRESA: POUSADA RESTAURADA"));
    EXPECT_EQ(janela->painel(3)->text(), u8("USUÁRIO: MARIA.S"));
    EXPECT_FALSE(desabilitados().contains(logDeRegistro));
    EXPECT_FALSE(desabilitados().contains(zentroControle));
    EXPECT_EQ(tParametros().texto(QStringLiteral("NOME_FANTASIA")), QStringLiteral("POUSADA RESTAURADA"));
    // Fiscal use is the companion point of sale's now: the routines stay closed.
    janela->dxRibbon1->botao(u8("Fiscalização"), u8("Impressora Fiscal"))->click();
    EXPECT_EQ(rotinasFiscais, 1);
    // The day's time clock is prepared in the restored database too.
    janela->Timer1Timer();
    EXPECT_GT(pontoDeHoje(), 0);
    // The statement tried between the two sessions was nobody's.
    const QStringList ops = operacoes();
    const qsizetype restaurou = ops.indexOf(u8("MARIA.S|Restaurou Backup"));
    ASSERT_GE(restaurou, 0) << ops.join(u8(", ")).toStdString();
    EXPECT_EQ(ops.mid(restaurou),
              (QStringList{u8("MARIA.S|Restaurou Backup"),
                           u8("Usuário|Executou Comando no Banco de Dados -> ")
                               + QString::fromUtf8(PainelSuporte::kMsgSemPermissao),
                           u8("MARIA.S|Acesso de Sistema")}));
}

// A restore into another file leaves the database in service and its
// session alone. One that replaces the database in service gives the
// workstation back as it started: a restaurant terminal, which a user with
// total access had turned into a front desk, is one again for the next user.
TEST_F(PrincipalTeste, RestauracaoEmOutroArquivoMantemASessaoEASessaoNovaComecaComoAEstacao)
{
    QDir().mkpath(BackupRegras::pastaPadrao());
    abrirCaixa(QStringLiteral("ADMIN"));
    banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES ('GARCOM', '1')"));
    const QString arquivo = BackupRegras::fazerBackup(banco().caminho(), BackupRegras::pastaPadrao(), {});
    janela.reset();
    Sessao::atual().AuxTipoPC = QStringLiteral("RESTA");
    janela = std::make_unique<TFrmQuintara>();
    int consumo = 0;
    janela->abrirConsumoRestaurante = [&] { ++consumo; };
    const QString caixaDoAdmin = QStringLiteral("AVISO!!!  O Caixa se Encontra Aberto para o Usuário:     ADMIN     Se "
                                                "não for você, Favor Registrar o Fechamento do Caixa!");
    loginCom(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    msg->esperar(caixaDoAdmin);
    ASSERT_TRUE(janela->iniciarSessao());
    ASSERT_EQ(Sessao::atual().AuxTipoPC, QStringLiteral("NORMA"));
    ASSERT_EQ(consumo, 0);

    int acessos = 0;
    Telas::interceptar<TFrmAcesso>([&](TFrmAcesso *f) {
        ++acessos;
        EXPECT_TRUE(f->escolherUsuario(QStringLiteral("GARCOM")));
        f->edtSenha->setText(QStringLiteral("1"));
        f->btnAcessarClick();
        return f->result();
    });
    const QString outro = pasta() + QStringLiteral("/OUTRO.FDB");
    restaurarPelaFaixa(*janela, *msg, arquivo, outro);
    EXPECT_TRUE(QFileInfo::exists(outro));
    EXPECT_EQ(acessos, 0);
    EXPECT_TRUE(janela->logado());
    EXPECT_EQ(Sessao::atual().login, QStringLiteral("ADMIN"));
    EXPECT_EQ(janela->JvLabel5->text(), QStringLiteral("ADMIN"));
    EXPECT_TRUE(tParametros().carregado());

    restaurarPelaFaixa(*janela, *msg, arquivo, {}, [] {}, {caixaDoAdmin});
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(acessos, 1);
    EXPECT_EQ(Sessao::atual().login, QStringLiteral("GARCOM"));
    EXPECT_EQ(Sessao::atual().AuxTipoPC, QStringLiteral("RESTA"));
    EXPECT_EQ(consumo, 1);
}
