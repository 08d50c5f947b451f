// Backup and restore of the database through the engine's tool, and the
// automatic backup of the server workstation.
#include "base/Janela.h"
#include "base/Relogio.h"
#include "base/UnitLog.h"
#include "core/AtualizacaoBanco.h"
#include "core/BancoAnterior.h"
#include "core/CadastroUsuario.h"
#include "core/DefinicaoBanco.h"
#include "core/UnitBackup.h"
#include "platform/Backup.h"
#include "support/RestauracaoNoMesmoSegundo.h"
#include "support/SomenteLeitura.h"
#include "support/TelasTeste.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixture over the screen-test base. The backup rules ask to end the application through a hook,
// and this fixture counts those requests instead of acting on them. It also creates the default
// backup folder before each test, because several tests list that folder's files.
class BackupTeste : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        // Reset for each test, so a test that expects exactly one end request (or none) sees only
        // its own.
        encerrou = 0;
        // The automatic backup ends the application after it succeeds; routing that request here
        // lets the tests check it happened, while the test process goes on.
        BackupRegras::encerrarAplicacao = [this] { ++encerrou; };
        // mkpath creates any missing parents and does nothing when the folder already exists.
        QDir().mkpath(BackupRegras::pastaPadrao());
    }
    void TearDown() override
    {
        // Some tests install ServicoComFalha. Clearing the service here, before the base
        // tear-down, keeps that failing service from reaching the next test.
        Backup::definirServico(nullptr);
        // The hook is set back to a lambda that captures nothing. A lambda still holding this
        // fixture's pointer would dangle once the fixture is destroyed.
        BackupRegras::encerrarAplicacao = [] {};
        TelasTeste::TearDown();
    }
    // Returns the ANTES text of every LOG row with the given operation, ordered by ID_LOG, so the
    // rows come back in the order they were written. The tests compare both the count and the
    // exact texts.
    QStringList operacoes(const QString &op)
    {
        QStringList r;
        for (const Linha &l : banco().lerTodas(
                 QStringLiteral("SELECT ANTES FROM LOG WHERE OPERACAO = ? ORDER BY ID_LOG"), {op}))
            r << l.texto(QStringLiteral("ANTES"));
        return r;
    }
    int encerrou = 0;
};

// A service that fails, as the server would when it is not running.
class ServicoComFalha : public Backup::Servico {
public:
    // Both operations throw the same ErroSistema. The rules must catch it, leave the live
    // connection open and wrap the text under their own failure message.
    void backup(const QString &, const QString &, const Backup::Credenciais &, const Backup::Saida &) override
    {
        throw ErroSistema(QStringLiteral("unavailable database"));
    }
    void restaurar(const QString &, const QString &, const Backup::Credenciais &, const Backup::Saida &) override
    {
        throw ErroSistema(QStringLiteral("unavailable database"));
    }
};

// The main window's part: counts the ends of the session the screen asks for.
class JanelaSessoes : public Janela::Servico {
public:
    // Each end of the session the backup screen asks the main window for adds one. Tests compare
    // the count after uninstalling the window.
    void encerrarSessao() override { ++encerradas; }
    int encerradas = 0;
};

// A click as the user gives it: through the application, whose handler
// shows an error that escapes the button's slot.
void clicar(QPushButton *b)
{
    // The centre is taken in the button's own coordinates; mapToGlobal turns it into the screen
    // position that each event also carries.
    const QPointF centro = QRectF(b->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centro, b->mapToGlobal(centro), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The release reports Qt::NoButton as its buttons state, because no button is held once it is
    // let go. The button emits clicked only after a press followed by a release inside it.
    QMouseEvent solta(QEvent::MouseButtonRelease, centro, b->mapToGlobal(centro), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    // Both events go through QApplication::sendEvent, so they are delivered synchronously, and the
    // slot has run by the time clicar returns.
    QApplication::sendEvent(b, &press);
    QApplication::sendEvent(b, &solta);
}

} // namespace

// The name is built as folder, separator, fixed prefix, then the trade name kept verbatim,
// "_Backup_", the day_month_year, and the hhmmss time in parentheses, with ".fbk". A trailing
// slash on the folder is not doubled. Spaces in the folder or the name are kept. An empty trade
// name leaves two underscores side by side.
TEST(BackupRegrasTeste, NomeDoArquivo)
{
    const QDateTime m(QDate(2026, 3, 4), QTime(7, 5, 9));
    struct Caso {
        QString pasta, fantasia, esperado;
    } casos[] = {
        {"/bk", "HOTEL SOL", "/bk/Quintara_HOTEL SOL_Backup_04_03_2026(070509).fbk"},
        {"/bk/", "  X ", "/bk/Quintara_  X _Backup_04_03_2026(070509).fbk"},
        {"/a b/c", "", "/a b/c/Quintara__Backup_04_03_2026(070509).fbk"},
    };
    // On failure the folder of the failing case is streamed into the message, to tell the cases
    // apart.
    for (const auto &c : casos)
        EXPECT_EQ(BackupRegras::nomeArquivoBackup(c.pasta, c.fantasia, m), c.esperado) << c.pasta.toStdString();
}

// campo says which field the message points at: 0 for the database, 1 for the folder or
// destination, and -1 when nothing is missing. A blank or all-space database is reported before
// the folder, so "  " with an empty folder still asks for the database. An empty folder and a bare
// drive root in either letter case are refused; a folder under the root passes.
TEST(BackupRegrasTeste, EntradasQueFaltam)
{
    using namespace BackupRegras;
    struct Caso {
        QString banco, pasta, mensagem;
        int campo;
    } casos[] = {
        {"", "/bk", kMsgIndiqueBanco, 0},        {"  ", "", kMsgIndiqueBanco, 0},
        {"/x.fdb", "", kMsgIndiquePasta, 1},     {"/x.fdb", "C:\\", kMsgIndiquePasta, 1},
        {"/x.fdb", "c:\\", kMsgIndiquePasta, 1}, {"/x.fdb", "/", kMsgIndiquePasta, 1},
        {"/x.fdb", "C:\\Backups", {}, -1},       {"/x.fdb", "/bk", {}, -1},
    };
    for (const auto &c : casos) {
        const auto f = verificarBackup(c.banco, c.pasta);
        EXPECT_EQ(f.mensagem, c.mensagem) << c.pasta.toStdString();
        EXPECT_EQ(f.campo, c.campo);
    }
    // For a restore, the backup file is checked before the destination. The missing destination
    // points at field 1, and both present gives ok().
    EXPECT_EQ(verificarRestauracao("", "/x.fdb").mensagem, kMsgIndiqueArquivo);
    EXPECT_EQ(verificarRestauracao("/a.fbk", "").mensagem, kMsgIndiqueDestino);
    EXPECT_EQ(verificarRestauracao("/a.fbk", "").campo, 1);
    EXPECT_TRUE(verificarRestauracao("/a.fbk", "/x.fdb").ok());

    // semAspas removes one pair of surrounding double quotes and leaves an unquoted path as it is.
    EXPECT_EQ(semAspas("\"/dados/x.fdb\""), "/dados/x.fdb");
    EXPECT_EQ(semAspas("\"C:\\Quintara\\x.fdb\""), "C:\\Quintara\\x.fdb");
    EXPECT_EQ(semAspas("/dados/x.fdb"), "/dados/x.fdb");
    // A path is remote only when a host part, optionally with "/port", comes before the colon at
    // its start. Drive letters and plain Unix paths are local. A "3051:" that appears after a
    // slash inside the path does not make it remote.
    EXPECT_FALSE(Backup::caminhoRemoto("/dados/x.fdb"));
    EXPECT_FALSE(Backup::caminhoRemoto("C:\\Quintara\\x.fdb"));
    EXPECT_TRUE(Backup::caminhoRemoto("localhost:/dados/x.fdb"));
    EXPECT_TRUE(Backup::caminhoRemoto("192.168.0.10:C:\\Quintara\\x.fdb"));
    EXPECT_TRUE(Backup::caminhoRemoto("127.0.0.1/3051:/dados/x.fdb"));
    EXPECT_FALSE(Backup::caminhoRemoto("/dados/3051:x/x.fdb"));
}

// Runs the real engine tool. Its output lines are collected through the callback, and the log and
// connection state are checked afterwards.
TEST_F(BackupTeste, BackupRealGravaArquivoRegistraLogEMantemConexao)
{
    // The trade name parameter is what the backup's file name is built from.
    parametro(QStringLiteral("NOME_FANTASIA"), QStringLiteral("POUSADA MAR"));
    QStringList linhas;
    const QString arquivo = BackupRegras::fazerBackup(banco().caminho(), BackupRegras::pastaPadrao(),
                                                      [&](const QString &l) { linhas << l; });
    // The expected name uses the fixture's clock, so the time stamp in it is fixed for every run.
    EXPECT_EQ(arquivo, BackupRegras::pastaPadrao() + "/Quintara_POUSADA MAR_Backup_10_12_2026(100000).fbk");
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_GT(QFileInfo(arquivo).size(), 0);
    // The ASSERT guards the mid() below: with fewer than three lines, the slice would not be the
    // last three.
    ASSERT_GE(linhas.size(), 4);
    EXPECT_TRUE(linhas.size() > 10) << "the tool's verbose lines reach the screen";
    // The last three lines are a blank line, the completion heading and the full path of the file
    // written.
    EXPECT_EQ(linhas.mid(linhas.size() - 3), QStringList({"", "Backup Completado - Arquivo Salvo em:", arquivo}));
    EXPECT_TRUE(banco().conectada());
    // The log keeps the success text and the path in one ANTES value, separated by a carriage
    // return.
    EXPECT_EQ(operacoes("Criou Backup"),
              QStringList{"Operação Realizada com Sucesso\rBackup Criado em " + arquivo});

    // Within the same second the same name: the second backup fails and
    // the first file stays.
    const qint64 tamanho = QFileInfo(arquivo).size();
    // The clock has not moved, so the second backup gets the same file name. The call throws, the
    // first file keeps its size (it was not overwritten), and no second log row appears.
    EXPECT_THROW(BackupRegras::fazerBackup(banco().caminho(), BackupRegras::pastaPadrao(), {}), ErroSistema);
    EXPECT_EQ(QFileInfo(arquivo).size(), tamanho);
    EXPECT_EQ(operacoes("Criou Backup").size(), 1);
    EXPECT_TRUE(banco().conectada());
}

// A "/" in the trade name turns the file name into a path through a folder that does not exist, so
// the backup fails. It fails before a log row is written, and the connection survives.
TEST_F(BackupTeste, NomeFantasiaInvalidoParaArquivoFalhaSemLog)
{
    parametro(QStringLiteral("NOME_FANTASIA"), QStringLiteral("HOTEL A/B"));
    EXPECT_THROW(BackupRegras::fazerBackup(banco().caminho(), BackupRegras::pastaPadrao(), {}), ErroSistema);
    EXPECT_TRUE(banco().conectada());
    EXPECT_TRUE(operacoes("Criou Backup").isEmpty());
}

// After the backup, a row is added. A successful restore must drop it from the live database,
// while the displaced database, kept under caminhoAnterior, must still have it.
TEST_F(BackupTeste, RestauracaoSubstituiOBancoEReabreAConexao)
{
    const QString arquivo = BackupRegras::fazerBackup(banco().caminho(), BackupRegras::pastaPadrao(), {});
    banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES ('DEPOIS', '1')"));
    QStringList linhas;
    const BackupRegras::Restauracao r =
        BackupRegras::restaurar(arquivo, banco().caminho(), [&](const QString &l) { linhas << l; });
    EXPECT_TRUE(banco().conectada());
    EXPECT_FALSE(linhas.isEmpty());
    EXPECT_EQ(r.banco, banco().caminho());
    EXPECT_TRUE(r.atualizacoes.isEmpty());
    // The database it replaced is kept beside it, whole, and named.
    EXPECT_EQ(r.anterior, BackupRegras::caminhoAnterior(banco().caminho(), Relogio::agora()));
    // The last two progress lines report that the old database was kept, and then its path.
    EXPECT_EQ(linhas.mid(linhas.size() - 2), (QStringList{BackupRegras::kMsgAnteriorGuardado, r.anterior}));
    {
        // A separately named connection opens the kept file; the block closes it before the live
        // database is queried again.
        ConexaoBanco anterior(QStringLiteral("Anterior"), r.anterior);
        anterior.conectar();
        EXPECT_EQ(anterior.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE LOGIN = 'DEPOIS'")).toInt(), 1);
        anterior.desconectar();
    }
    EXPECT_TRUE(banco().ler(QStringLiteral("SELECT LOGIN FROM USUARIO WHERE LOGIN = 'DEPOIS'")).vazia());
    // The backup was taken before its own log line was written.
    EXPECT_TRUE(operacoes("Criou Backup").isEmpty());
    EXPECT_EQ(operacoes("Restaurou Backup"),
              QStringList{"Operação Realizada com Sucesso\rBackup Restaurado de " + arquivo});
    // Page size of the restored database: the one a new database gets.
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")).toInt(), 8192);
}

// Every kind of bad backup must fail with its own user text and keep the engine's wording in the
// details, while leaving the live database untouched.
TEST_F(BackupTeste, RestauracaoComFalhaNaoTocaNoBancoAtual)
{
    const QString bom = BackupRegras::fazerBackup(banco().caminho(), BackupRegras::pastaPadrao(), {});
    const QString pastaBk = BackupRegras::pastaPadrao();
    // The service is called directly with these credentials, so the bad backups below skip the
    // rules' naming and logging.
    const Backup::Credenciais conta{TDM::usuario(), TDM::senha()};
    // A backup cut in the middle, as a copy interrupted on its way.
    const QString cortado = pastaBk + "/cortado.fbk";
    {
        QFile origem(bom);
        ASSERT_TRUE(origem.open(QIODevice::ReadOnly));
        QFile f(cortado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only the first half of the good backup's bytes is copied, which gives a file the tool
        // stops reading partway through.
        f.write(origem.read(origem.size() / 2));
    }
    // A file that is not a backup at all.
    const QString texto = pastaBk + "/planilha.fbk";
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two hundred copies of a small CSV text give a file with content but no backup header.
        f.write(QByteArray("NOME;VALOR\nD'AVILA;10,00\n").repeated(200));
    }
    // Real backups of other programs' databases: one without a settings row,
    // one that happens to have a PARAMETROS table with one row.
    prepararCompanheiros();
    const QString outro = pastaBk + "/outro.fbk";
    // A real backup of another program's database, which has neither the system's tables nor its
    // settings row.
    Backup::servico().backup(DM->ConexaoPDV.caminho(), outro, conta, {});
    const QString comParametros = pastaBk + "/loja.fbk";
    {
        ConexaoBanco c(QStringLiteral("Loja"), DM->ConexaoPDVFrente.caminho());
        c.conectar();
        // The table is created and filled in separate transactions, so the CREATE is committed
        // before the INSERT uses it.
        c.emTransacao([&] { c.executar(QStringLiteral("CREATE TABLE PARAMETROS (ID INTEGER, NOME VARCHAR(20))")); });
        c.emTransacao([&] { c.executar(QStringLiteral("INSERT INTO PARAMETROS VALUES (1, 'LOJA')")); });
        c.desconectar();
    }
    Backup::servico().backup(DM->ConexaoPDVFrente.caminho(), comParametros, conta, {});
    // This system's backup of a version this program does not upgrade.
    const QString script112 = pastaBk + "/script112.fbk";
    {
        // This database is built at an earlier version, and its SCRIPT value is changed to the one
        // the case expects to be refused as too old.
        const QString antigo = BancoAnterior::criar(pasta(), BancoAnterior::Versao::Primeira, "script112.fdb");
        ConexaoBanco c(QStringLiteral("Antigo"), antigo);
        c.conectar();
        c.emTransacao([&] { c.executar(QStringLiteral("UPDATE PARAMETROS SET SCRIPT = 112")); });
        c.desconectar();
        Backup::servico().backup(antigo, script112, conta, {});
        // Only the backup is needed; removing the source keeps the installation folder's file list
        // as the loop later compares it.
        QFile::remove(antigo);
    }

    // Backups of this version's database with part of its definition gone,
    // and of a later program's.
    auto alterado = [&](const QString &nome, const QStringList &mudar) {
        // Each variant is copied into its own subfolder, so the model copies do not collide. Each
        // statement runs in its own transaction, and the source is removed once its backup exists.
        const QString sub = pasta() + QLatin1Char('/') + nome;
        QDir().mkpath(sub);
        const QString caminho = copiarBancoModelo(sub);
        ConexaoBanco c(QStringLiteral("Alterado"), caminho);
        c.conectar();
        for (const QString &sql : mudar)
            c.emTransacao([&] { c.executar(sql); });
        c.desconectar();
        const QString arquivo = pastaBk + QLatin1Char('/') + nome + QStringLiteral(".fbk");
        Backup::servico().backup(caminho, arquivo, conta, {});
        QFile::remove(caminho);
        return arquivo;
    };
    const QString semColunas = alterado("sem-colunas", {"ALTER TABLE UH DROP RAMAL", "ALTER TABLE CLIENTE DROP EMAIL"});
    const QString semDepois = alterado("sem-depois", {"ALTER TABLE LOG DROP DEPOIS"});
    const QString semIndice = alterado("sem-indice", {"DROP INDEX IDX_ONLINE_USUARIO_MAQUINA"});
    const QString semGatilho = alterado("sem-gatilho", {"DROP TRIGGER LEMBRETE_BI"});
    const QString script114 = alterado("script114", {"UPDATE PARAMETROS SET SCRIPT = 114"});

    // This row exists only in the live database. After each refused restore, the count of 1 shows
    // the live database was not replaced.
    banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES ('DEPOIS', '1')"));
    // A snapshot of the installation folder's files. Each case must end with exactly this list, so
    // no restored file is left and nothing is renamed.
    const QStringList antes = QDir(pasta()).entryList(QDir::Files);
    const QString falhou = BackupRegras::kMsgRestauracaoFalhou + QStringLiteral("\n\n");
    // The prefix shared by the four cases whose backups lack part of this version's definition;
    // each case appends its own list of differences.
    const QString definicao = falhou + BackupRegras::kMsgDefinicaoDiferente
        + QString(u8"\nO banco de dados não tem a definição desta versão do sistema: ");
    struct Caso {
        QString arquivo;
        QString inicio;  // the message the user sees
        QString detalhe; // part of the tool's or the engine's words behind it
    } casos[] = {
        {cortado, falhou + QString(u8"O arquivo de backup está incompleto ou danificado: ") + cortado,
         "Backup incomplete"},
        {texto, falhou + QString(u8"O arquivo indicado não é um backup de banco de dados: ") + texto,
         "expected backup description record"},
        {outro,
         falhou + BackupRegras::kMsgNaoEhDoSistema
             + QString(u8"\nO banco de dados não é deste sistema: faltam 61 das 62 tabelas do sistema (PARAMETROS, "
                       u8"USUARIO, LOG, ONLINE, ATUALIZACAO e outras)."),
         "Tabelas que faltam: PARAMETROS, USUARIO, LOG,"},
        {comParametros,
         falhou + BackupRegras::kMsgNaoEhDoSistema
             + QString(u8"\nO banco de dados não é deste sistema: faltam 61 das 62 tabelas do sistema (USUARIO, LOG, "
                       u8"ONLINE, ATUALIZACAO, ANULACAO e outras)."),
         "Tabelas que faltam: USUARIO, LOG,"},
        {script112,
         falhou + BackupRegras::kMsgVersaoAnterior
             + QString(u8"\nO banco de dados é de uma versão anterior (Script 112) que este programa não "
                              u8"atualiza: ele trabalha com o Script 113."),
         {}},
        {semColunas, definicao + QString(u8"falta a coluna CLIENTE.EMAIL; falta a coluna UH.RAMAL."),
         u8"falta a coluna CLIENTE.EMAIL\n  definição: "},
        {semDepois, definicao + QString(u8"falta a coluna LOG.DEPOIS."), u8"falta a coluna LOG.DEPOIS"},
        {semIndice, definicao + QString(u8"falta o índice IDX_ONLINE_USUARIO_MAQUINA."),
         u8"falta o índice IDX_ONLINE_USUARIO_MAQUINA"},
        {semGatilho, definicao + QString(u8"falta o gatilho LEMBRETE_BI."), u8"falta o gatilho LEMBRETE_BI"},
        {script114,
         falhou + BackupRegras::kMsgVersaoPosterior
             + QString(u8"\nO banco de dados é de uma versão mais nova (Script 114) que a deste programa, que "
                       u8"trabalha com o Script 113: atualize o programa antes de usá-lo."),
         {}},
    };
    // Each backup is restored into the live path. The trace names the file in any failure inside
    // the iteration.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        try {
            // The restore must throw ErroBanco. The user text is compared exactly, and the details
            // only need to contain the case's fragment of the tool's or engine's words.
            BackupRegras::restaurar(c.arquivo, banco().caminho(), {});
            ADD_FAILURE() << "a restauração devia falhar";
        } catch (const ErroBanco &e) {
            EXPECT_EQ(e.texto().toStdString(), c.inicio.toStdString());
            EXPECT_TRUE(e.detalhe().contains(c.detalhe)) << e.detalhe().toStdString();
        }
        // The live database is the same, still open, with the row written
        // after the backup, and writes go on.
        EXPECT_TRUE(banco().conectada());
        EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE LOGIN = 'DEPOIS'")).toInt(), 1);
        // Writing a log row after the failure shows the session can still write to the live
        // database.
        EXPECT_NO_THROW(NovoRegistrarLog(QStringLiteral("Teste"), c.arquivo, QString()));
        // No restored file left behind, nothing renamed.
        EXPECT_EQ(QDir(pasta()).entryList(QDir::Files), antes);
    }
    // None of the refused restores left a "Restaurou Backup" row.
    EXPECT_TRUE(operacoes("Restaurou Backup").isEmpty());
}

// A backup of an earlier version of this system is brought up to date by
// the upgrade's own steps before it takes the place of the database in use,
// which is kept and named.
TEST_F(BackupTeste, RestauracaoDeVersaoAnteriorDoSistemaAtualizaOBanco)
{
    // This version's definition is read from the live database before anything changes. It is the
    // reference the upgraded restore is compared with at the end.
    const DefinicaoBanco::Definicao definicao = DefinicaoBanco::ler(banco());
    // The earlier-version database is backed up directly, and then its source is removed.
    const QString anteriorDoSistema = BancoAnterior::criar(pasta(), BancoAnterior::Versao::Primeira, "antiga.fdb");
    const QString arquivo = BackupRegras::pastaPadrao() + "/antiga.fbk";
    Backup::servico().backup(anteriorDoSistema, arquivo, {TDM::usuario(), TDM::senha()}, {});
    QFile::remove(anteriorDoSistema);
    // This row is only in the database in use, so it must end up in the kept file and not in the
    // restored one.
    banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES ('ATUAL', '1')"));

    TFrmBackup f;
    f.show();
    f.edtArquivoBackup->setText(arquivo);
    // Computed from the same clock the screen reads, which is why the expected success text can
    // name the kept file before the click.
    const QString guardado = BackupRegras::caminhoAnterior(banco().caminho(), Relogio::agora());
    // Two messages are expected in order: the confirmation, answered Sim, and then the success
    // text. That text joins the restore, upgrade and kept-database notices with blank lines and
    // puts the kept path on its own line.
    msg->esperar(BackupRegras::kMsgConfirmaRestauracao, Mensagem::Sim)
        .esperar(BackupRegras::kMsgRestauracaoOk + "\n\n" + BackupRegras::kMsgRestauradoAtualizado + "\n\n"
                 + BackupRegras::kMsgAnteriorGuardado + "\n" + guardado);
    // click() calls the slot directly; the expected messages must have been consumed by the time
    // it returns.
    f.btnRestaurar->click();
    EXPECT_EQ(msg->pendentes(), 0);
    // The progress memo lists each upgrade step applied to the restored database.
    EXPECT_TRUE(f.mmRestaurar->toPlainText().contains(u8"Aplicado: chave PADRAO_ITEM.ID_PADRAO_ITEM"));

    // The database in use is the restored one, at this version, and works.
    EXPECT_TRUE(banco().conectada());
    // The restored database is reported at this version, and the row written before the restore is
    // gone.
    EXPECT_TRUE(AtualizacaoBanco::diagnosticar(banco()).atual());
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE LOGIN = 'ATUAL'")).toInt(), 0);
    EXPECT_EQ(operacoes("Restaurou Backup").size(), 1);
    // The connection is closed so the definition can be read by path, from the file itself.
    banco().desconectar();
    // Comparing the upgraded database's definition with the one read at the start must give no
    // differences.
    const DefinicaoBanco::Diferencas d = DefinicaoBanco::comparar(definicao, DefinicaoBanco::ler(banco().caminho()));
    EXPECT_TRUE(d.vazia()) << d.texto().toStdString();
    // The one it replaced, whole.
    ConexaoBanco c(QStringLiteral("Guardado"), guardado);
    c.conectar();
    EXPECT_EQ(c.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE LOGIN = 'ATUAL'")).toInt(), 1);
    c.desconectar();
}

// At the screen: a backup without a column of this version is refused in
// the error box, the difference in its text and its details, and the
// database in use goes on.
TEST_F(BackupTeste, TelaRecusaBackupSemADefinicaoInteira)
{
    // A model copy in its own folder, with the UH.RAMAL column dropped, and then backed up
    // directly.
    const QString modelo = pasta() + "/sem-ramal";
    QDir().mkpath(modelo);
    const QString caminho = copiarBancoModelo(modelo);
    {
        ConexaoBanco c(QStringLiteral("SemRamal"), caminho);
        c.conectar();
        c.emTransacao([&] { c.executar(QStringLiteral("ALTER TABLE UH DROP RAMAL")); });
        c.desconectar();
    }
    const QString arquivo = BackupRegras::pastaPadrao() + "/sem-ramal.fbk";
    Backup::servico().backup(caminho, arquivo, {TDM::usuario(), TDM::senha()}, {});
    QString ramal;
    // Looks up the attributes of UH.RAMAL in the live definition. The details text of the error
    // box ends with exactly these attributes.
    for (const DefinicaoBanco::Objeto &o : DefinicaoBanco::ler(banco()))
        if (o.tipo == "coluna" && o.nome == "UH.RAMAL")
            ramal = o.atributos();
    ASSERT_FALSE(ramal.isEmpty());

    TFrmBackup f;
    f.show();
    f.edtArquivoBackup->setText(arquivo);
    // After the confirmation, answered Sim, the error box is expected with its text and, as a
    // second part, the definition differences followed by the column's attributes.
    msg->esperar(BackupRegras::kMsgConfirmaRestauracao, Mensagem::Sim)
        .esperar(BackupRegras::kMsgRestauracaoFalhou + "\n\n" + BackupRegras::kMsgDefinicaoDiferente
                     + QString(u8"\nO banco de dados não tem a definição desta versão do sistema: falta a coluna "
                               u8"UH.RAMAL."),
                 QString(u8"Diferenças da definição desta versão do sistema:\nfalta a coluna UH.RAMAL\n  definição: ")
                     + ramal);
    // The refusal is shown by the application's error handler and not by the slot, so the click
    // goes through event delivery rather than click().
    clicar(f.btnRestaurar);
    EXPECT_EQ(msg->pendentes(), 0);
    ASSERT_FALSE(msg->mostradas().isEmpty());
    // The last message shown must be of the error type, not a notice.
    EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Erro);
    EXPECT_TRUE(banco().conectada());
    // The live database still has the column the backup lacked, which proves it was not replaced.
    EXPECT_NO_THROW(banco().ler(QStringLiteral("SELECT FIRST 1 RAMAL FROM UH")));
    EXPECT_TRUE(operacoes("Restaurou Backup").isEmpty());
}

// The restored file takes the owner and the permissions of the one it
// replaces: the server and the workstations that opened the old one open
// it too.
TEST_F(BackupTeste, RestauracaoGuardaDonoEPermissoesDoBancoSubstituido)
{
    // Changing a file's owner with chown needs an effective user id of 0, so the test skips
    // otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "só o administrador dá um arquivo a outro dono";
    const QString arquivo = BackupRegras::fazerBackup(banco().caminho(), BackupRegras::pastaPadrao(), {});
    const QByteArray caminho = QFile::encodeName(banco().caminho());
    // The live file is given another owner and group and mode 0640 before the restore. Both are
    // values the restored file would not get by default.
    ASSERT_EQ(::chown(caminho.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(caminho.constData(), 0640), 0);
    const BackupRegras::Restauracao r = BackupRegras::restaurar(arquivo, banco().caminho(), {});
    EXPECT_TRUE(banco().conectada());
    // The restored file and the kept one must both carry them. Masking with 07777 keeps the
    // permission, setuid, setgid and sticky bits and drops the file-type bits.
    for (const QString &f : {banco().caminho(), r.anterior}) {
        SCOPED_TRACE(f.toStdString());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
}

// On a server nothing is replaced: the question says so and names the new
// database.
TEST_F(BackupTeste, TelaNoServidorPerguntaPeloBancoNovo)
{
    TFrmBackup f;
    f.show();
    f.edtArquivoBackup->setText(pasta() + "/qualquer.fbk");
    // A remote destination is not replaced. The rules compute a new file beside it with
    // caminhoNovo, and the confirmation question names that file.
    f.edtBancoRestaurar->setText("localhost:/dados/QUINTARA.FDB");
    msg->esperar(BackupRegras::kMsgConfirmaRestauracaoServidor.arg(
                     "localhost:/dados/QUINTARA_restaurado_20261210_100000.FDB"),
                 Mensagem::Nao);
    f.btnRestaurar->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_TRUE(f.mmRestaurar->toPlainText().isEmpty());
    EXPECT_TRUE(banco().conectada());
}

// A backup that cannot be written says why in Portuguese and keeps the
// tool's words in the details; no file is left and nothing is logged.
TEST_F(BackupTeste, BackupQueNaoPodeSerGravadoDizPorque)
{
    // The tool on a full disk: what gbak writes when the disk fills up under
    // it, after part of the file was written.
    const QString discoCheio = pasta() + "/gbak-disco-cheio";
    {
        QFile f(discoCheio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n"
                "echo 'gbak:readied database for backup'\n"
                "printf 'parte do backup' > \"$6\"\n"
                "printf 'Done with volume #1, \"%s\"\\tPress return to reopen that file, or type a new\\n"
                "\\tname followed by return to open a different file.  Name: \\n\\n' \"$6\"\n"
                "echo 'ERROR: Backup incomplete'\n"
                "exit 1\n");
    }
    // The owner must be able to execute the script for it to run as the tool.
    QFile::setPermissions(discoCheio, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A plain file stands where the backup folder should be.
    const QString arquivoNoCaminho = pasta() + "/Backups";
    {
        QFile f(arquivoNoCaminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Caso {
        const char *nome;
        QString pasta, ferramenta, texto, detalhe;
    } casos[] = {
        {"pasta que sumiu", pasta() + "/sumiu", {},
         QString(u8"O backup não foi gravado: a pasta %1/sumiu não existe.").arg(pasta()),
         "cannot open backup file"},
        {"arquivo no lugar da pasta", arquivoNoCaminho, {},
         QString(u8"O backup não foi gravado: %1 não é uma pasta (há um arquivo com esse nome).")
             .arg(arquivoNoCaminho),
         "cannot open backup file"},
        {"disco cheio", BackupRegras::pastaPadrao(), discoCheio,
         QString(u8"O backup não foi gravado: não há espaço livre no disco da pasta %1.")
             .arg(BackupRegras::pastaPadrao()),
         "Backup incomplete"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Only the disk-full case swaps the tool; the others run the real tool and fail on the
        // folder.
        if (!c.ferramenta.isEmpty())
            qputenv("ZV_GBAK", c.ferramenta.toLocal8Bit());
        try {
            BackupRegras::fazerBackup(banco().caminho(), c.pasta, {});
            ADD_FAILURE() << "devia falhar";
        } catch (const ErroBanco &e) {
            // The raw text and the user-facing text are the same translated sentence, while the
            // details keep the tool's words.
            EXPECT_EQ(e.texto(), c.texto);
            EXPECT_EQ(textoParaUsuario(e), c.texto);
            EXPECT_TRUE(detalheParaUsuario(e).contains(c.detalhe)) << detalheParaUsuario(e).toStdString();
        }
        // Unset after each case, so the next case and later tests run the real tool.
        qunsetenv("ZV_GBAK");
        EXPECT_TRUE(banco().conectada());
        EXPECT_TRUE(QDir(BackupRegras::pastaPadrao()).entryList(QDir::Files).isEmpty());
    }
    EXPECT_TRUE(operacoes("Criou Backup").isEmpty());

    // At the button, the box says the same and keeps the tool's words.
    TFrmBackup f;
    f.show();
    f.edtPasta->setText(pasta() + "/sumiu");
    // The details are the tool's own error line. It carries the full name the backup would have
    // had, built from the fixture database's trade name and the fixture clock.
    msg->esperar(casos[0].texto, QStringLiteral("gbak: ERROR:cannot open backup file ") + pasta()
                                     + "/sumiu/Quintara_HOTEL MODELO_Backup_10_12_2026(100000).fbk");
    clicar(f.btnCriar);
    EXPECT_EQ(msg->pendentes(), 0);
    ASSERT_FALSE(msg->mostradas().isEmpty());
    EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Erro);
}

TEST_F(BackupTeste, ServicoComFalhaNaoFechaAConexao)
{
    // With the failing service installed, restaurar must report the service's text under its own
    // failure message and leave the connection open.
    Backup::definirServico(std::make_unique<ServicoComFalha>());
    try {
        BackupRegras::restaurar("/nada.fbk", banco().caminho(), {});
        ADD_FAILURE() << "devia falhar";
    } catch (const ErroSistema &e) {
        EXPECT_EQ(e.texto(), BackupRegras::kMsgRestauracaoFalhou + QStringLiteral("\n\nunavailable database"));
    }
    EXPECT_TRUE(banco().conectada());
    // The user count is unchanged, so nothing was replaced.
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO")).toInt(), 1);
    EXPECT_TRUE(operacoes("Restaurou Backup").isEmpty());
}

TEST_F(BackupTeste, FerramentaQueNaoTerminaEhInterrompidaNoPrazo)
{
    // A tool that waits for ever: it is ended at the limit, nothing changes.
    const QString falso = pasta() + "/gbak-parado";
    {
        QFile f(falso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // After printing two lines, the script replaces itself with a long sleep, so it never ends
        // on its own.
        f.write("#!/bin/sh\necho 'gbak: restoring'\necho 'gbak: ERROR: waiting'\nexec sleep 600\n");
    }
    QFile::setPermissions(falso, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("ZV_GBAK", falso.toLocal8Bit());
    // A short limit keeps the test fast. It is set back afterwards, so it does not carry into
    // later tests.
    Backup::ServicoGbak::definirLimiteMs(1500);
    const QString arquivo = pasta() + "/qualquer.fbk";
    QFile(arquivo).open(QIODevice::WriteOnly);
    try {
        BackupRegras::restaurar(arquivo, banco().caminho(), {});
        ADD_FAILURE() << "devia falhar";
    } catch (const ErroBanco &e) {
        EXPECT_EQ(e.texto(), BackupRegras::kMsgRestauracaoFalhou
                                 + QStringLiteral("\n\nO serviço de backup não terminou em 1 minuto(s) e foi "
                                                  "interrompido."));
        // The details keep only the tool's error line, not its progress line.
        EXPECT_EQ(e.detalhe(), "gbak: ERROR: waiting");
    }
    qunsetenv("ZV_GBAK");
    Backup::ServicoGbak::definirLimiteMs(0);
    EXPECT_TRUE(banco().conectada());
    // The settings table still has its single row, so the live database was left as it was.
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM PARAMETROS")).toInt(), 1);
}

TEST_F(BackupTeste, TelaPerguntaAntesDeSubstituir)
{
    const QString arquivo = BackupRegras::fazerBackup(banco().caminho(), BackupRegras::pastaPadrao(), {});
    // A row added after the backup. Its count tells whether the restore happened: it is still 1
    // after Nao and 0 after Sim.
    banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES ('DEPOIS', '1')"));
    TFrmBackup f;
    f.show();
    f.edtArquivoBackup->setText(arquivo);
    // "Não": nothing happens.
    msg->esperar(BackupRegras::kMsgConfirmaRestauracao, Mensagem::Nao);
    f.btnRestaurar->click();
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE LOGIN = 'DEPOIS'")).toInt(), 1);
    // After Nao no tool ran, so the progress memo is still empty.
    EXPECT_TRUE(f.mmRestaurar->toPlainText().isEmpty());
    // "Sim": the backup replaces the database, which is kept and named.
    const QString guardado = BackupRegras::caminhoAnterior(banco().caminho(), Relogio::agora());
    msg->esperar(BackupRegras::kMsgConfirmaRestauracao, Mensagem::Sim)
        .esperar(BackupRegras::kMsgRestauracaoOk + "\n\n" + BackupRegras::kMsgAnteriorGuardado + "\n" + guardado);
    f.btnRestaurar->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE LOGIN = 'DEPOIS'")).toInt(), 0);
    EXPECT_FALSE(f.mmRestaurar->toPlainText().isEmpty());
    EXPECT_TRUE(QFile::exists(guardado));
}

// caminhoNovo adds "_restaurado_" plus the moment as yyyyMMdd_hhmmss before the extension, keeping
// the extension's case. A host prefix before the colon stays as it is. A dot in a folder name is
// not taken as an extension, so a file without one just gets the suffix.
TEST(BackupRegrasTeste, CaminhoDoBancoRestaurado)
{
    const QDateTime m(QDate(2026, 3, 4), QTime(7, 5, 9));
    struct Caso {
        QString banco, esperado;
    } casos[] = {
        {"/dados/Quintara.FDB", "/dados/Quintara_restaurado_20260304_070509.FDB"},
        {"localhost:/dados/Quintara.fdb", "localhost:/dados/Quintara_restaurado_20260304_070509.fdb"},
        {"servidor:C:\\Quintara\\BANCO.FDB", "servidor:C:\\Quintara\\BANCO_restaurado_20260304_070509.FDB"},
        {"/dados.v2/banco", "/dados.v2/banco_restaurado_20260304_070509"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(BackupRegras::caminhoNovo(c.banco, m), c.esperado) << c.banco.toStdString();
}

TEST_F(BackupTeste, TelaRecusaEntradasQueFaltamEPreencheOsCampos)
{
    TFrmBackup f;
    f.show();
    // The screen opens with both database fields holding the live path and the folder field
    // holding the default backup folder.
    EXPECT_EQ(f.edtBanco->text(), banco().caminho());
    EXPECT_EQ(f.edtBancoRestaurar->text(), banco().caminho());
    EXPECT_EQ(f.edtPasta->text(), BackupRegras::pastaPadrao());
    EXPECT_EQ(f.size(), QSize(620, 441));

    struct Caso {
        QLineEdit *limpar;
        QPushButton *botao;
        QString mensagem;
        QLineEdit *foco;
    } casos[] = {
        {f.edtBanco, f.btnCriar, BackupRegras::kMsgIndiqueBanco, f.edtBanco},
        {f.edtPasta, f.btnCriar, BackupRegras::kMsgIndiqueBanco, f.edtBanco},
        {f.edtArquivoBackup, f.btnRestaurar, BackupRegras::kMsgIndiqueArquivo, f.edtArquivoBackup},
    };
    // The fields are cleared one after another and never refilled. In the second case the database
    // field is still empty from the first, so the backup button still asks for the database and
    // not the folder.
    for (const auto &c : casos) {
        c.limpar->clear();
        msg->esperar(c.mensagem);
        c.botao->click();
    }
    // With the database restored, a bare drive root is the only problem left for the backup
    // button.
    f.edtBanco->setText(banco().caminho());
    f.edtPasta->setText(QStringLiteral("C:\\"));
    msg->esperar(BackupRegras::kMsgIndiquePasta);
    f.btnCriar->click();
    f.edtArquivoBackup->setText("/x.fbk");
    // Here the backup file is filled in, so the restore button reports the empty destination
    // instead.
    f.edtBancoRestaurar->clear();
    msg->esperar(BackupRegras::kMsgIndiqueDestino);
    f.btnRestaurar->click();
    EXPECT_EQ(msg->pendentes(), 0);
    // None of the refusals wrote a file or a log row.
    EXPECT_FALSE(QDir(BackupRegras::pastaPadrao()).entryList(QDir::Files).size());
    EXPECT_TRUE(operacoes("Criou Backup").isEmpty());
}

TEST_F(BackupTeste, TelaCriaBackupEMostraOAndamento)
{
    TFrmBackup f;
    f.show();
    msg->esperar(BackupRegras::kMsgBackupOk);
    f.btnCriar->click();
    EXPECT_TRUE(f.mmCriar->toPlainText().contains("Backup Completado - Arquivo Salvo em:"));
    EXPECT_EQ(QDir(BackupRegras::pastaPadrao()).entryList(QDir::Files).size(), 1);
    // A backup made from the button does not ask to end the application; only the automatic path
    // does.
    EXPECT_EQ(encerrou, 0);
}

TEST_F(BackupTeste, AutomaticoFazBackupRemovePresencaEEncerra)
{
    // Three presence rows. After the automatic backup, only ADMIN at SERVIDOR must be gone; the
    // same user on another machine and another user on the same machine stay.
    for (const char *par : {"ADMIN|SERVIDOR", "ADMIN|CAIXA2", "MARIA|SERVIDOR"})
        banco().executar(QStringLiteral("INSERT INTO ONLINE (USUARIO, MAQUINA) VALUES (?, ?)"),
                         {QString::fromLatin1(par).section('|', 0, 0), QString::fromLatin1(par).section('|', 1)});
    // With this flag set, showing the screen runs the backup by itself. The success message must
    // be queued before show(), because it appears while show() runs.
    Sessao::atual().RealizarBackup = QStringLiteral("S");
    msg->esperar(BackupRegras::kMsgBackupOk);
    TFrmBackup f;
    f.show();
    EXPECT_TRUE(f.automatico());
    EXPECT_EQ(encerrou, 1);
    // A single message is shown, and the application is asked to end exactly once.
    EXPECT_EQ(msg->mostradas().size(), 1);
    const QStringList arquivos = QDir(BackupRegras::pastaPadrao()).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    // The file carries the fixture clock's time stamp in its name.
    EXPECT_TRUE(arquivos.first().endsWith("_Backup_10_12_2026(100000).fbk"));
    QStringList resto;
    for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT USUARIO, MAQUINA FROM ONLINE ORDER BY 1, 2")))
        resto << l.texto("USUARIO") + "|" + l.texto("MAQUINA");
    EXPECT_EQ(resto, QStringList({"ADMIN|CAIXA2", "MARIA|SERVIDOR"}));
}

TEST_F(BackupTeste, AutomaticoComFalhaNaoRemovePresencaNemEncerra)
{
    banco().executar(QStringLiteral("INSERT INTO ONLINE (USUARIO, MAQUINA) VALUES ('ADMIN', 'SERVIDOR')"));
    Backup::definirServico(std::make_unique<ServicoComFalha>());
    Sessao::atual().RealizarBackup = QStringLiteral("S");
    TFrmBackup f;
    // iniciar() is called without show(). The service's ErroSistema reaches the caller, and
    // neither the presence removal nor the end request follows.
    EXPECT_THROW(f.iniciar(), ErroSistema);
    EXPECT_EQ(encerrou, 0);
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM ONLINE")).toInt(), 1);
    EXPECT_TRUE(operacoes("Criou Backup").isEmpty());
}

// "Banco de Dados" typed as a link is the file it points to, restored in its
// place. A link to the file in use restores the database in service: the one
// it replaced is kept beside that file, the message names it and the session
// ends, as for the path itself; the link stays a link to it. A chain of links
// to another file restores that file; links that never end at a file are
// refused and nothing changes.
TEST_F(BackupTeste, AtalhoEhOArquivoParaOQualAponta)
{
    // ANTES exists in the backup and DEPOIS does not, so the counts show which database a
    // connection sees.
    banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES ('ANTES', '1')"));
    const QString arquivo = BackupRegras::fazerBackup(banco().caminho(), BackupRegras::pastaPadrao(), {});
    banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES ('DEPOIS', '1')"));
    const QString emUso = banco().caminho();
    // The live path must be a plain file; otherwise reaching it through the link would prove
    // nothing about link resolution.
    ASSERT_FALSE(QFileInfo(emUso).isSymLink());
    const QString atalho = pasta() + "/ATALHO.FDB";
    ASSERT_TRUE(QFile::link(emUso, atalho));
    const auto contar = [](ConexaoBanco &c, const char *login) {
        return c.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE LOGIN = ?"), {QString::fromLatin1(login)})
            .toInt();
    };

    JanelaSessoes janela;
    // The window service is installed, so the session end the screen asks for is counted. It is
    // removed before the count is checked.
    Janela::instalar(&janela);
    {
        TFrmBackup f;
        f.show();
        f.edtArquivoBackup->setText(arquivo);
        f.edtBancoRestaurar->setText(atalho);
        // The kept name is derived from the resolved file, not from the link's path.
        const QString guardado = BackupRegras::caminhoAnterior(emUso, Relogio::agora());
        msg->esperar(BackupRegras::kMsgConfirmaRestauracao, Mensagem::Sim)
            .esperar(BackupRegras::kMsgRestauracaoOk + "\n\n" + BackupRegras::kMsgAnteriorGuardado + "\n" + guardado);
        clicar(f.btnRestaurar);
        EXPECT_EQ(msg->pendentes(), 0);
        ConexaoBanco c(QStringLiteral("Guardado"), guardado);
        c.conectar();
        EXPECT_EQ(contar(c, "DEPOIS"), 1);
        c.desconectar();
    }
    Janela::instalar(nullptr);
    // Restoring the database in service through the link ends the session once, as restoring by
    // its path would.
    EXPECT_EQ(janela.encerradas, 1);
    // The database in service is the backup's, and says it was restored.
    EXPECT_TRUE(banco().conectada());
    EXPECT_EQ(contar(banco(), "DEPOIS"), 0);
    EXPECT_EQ(contar(banco(), "ANTES"), 1);
    EXPECT_EQ(operacoes("Restaurou Backup").size(), 1);
    EXPECT_TRUE(QFileInfo(atalho).isSymLink());
    // The link is not replaced by a file: it still points to the live path, and no extra
    // ATALHO-named entry appears.
    EXPECT_EQ(QFileInfo(atalho).symLinkTarget(), emUso);
    EXPECT_EQ(QDir(pasta()).entryList({"ATALHO*"}, QDir::Files | QDir::System), QStringList{"ATALHO.FDB"});

    // A chain of links to a file not in use: that file, in its place.
    const QString pastaOutro = pasta() + "/outro";
    QDir().mkpath(pastaOutro);
    const QString outro = copiarBancoModelo(pastaOutro);
    const QString meio = pasta() + "/MEIO.FDB", ponta = pasta() + "/PONTA.FDB";
    ASSERT_TRUE(QFile::link(outro, meio));
    ASSERT_TRUE(QFile::link(meio, ponta));
    // An explicit moment is passed to restaurar, so the kept name can be predicted without relying
    // on the clock.
    const QDateTime momento(QDate(2026, 12, 10), QTime(11, 0, 0));
    // PONTA leads to MEIO, which leads to the other copy. The resolved end of the chain is the
    // file restored, and it is not in service.
    const BackupRegras::Restauracao r = BackupRegras::restaurar(arquivo, ponta, {}, momento);
    EXPECT_EQ(r.banco, outro);
    EXPECT_FALSE(r.emServico);
    EXPECT_EQ(r.anterior, BackupRegras::caminhoAnterior(outro, momento));
    EXPECT_TRUE(QFileInfo(ponta).isSymLink() && QFileInfo(meio).isSymLink());
    {
        // Opening the chain's head reaches the restored file, which now has the backup's row.
        ConexaoBanco c(QStringLiteral("Outro"), ponta);
        c.conectar();
        EXPECT_EQ(contar(c, "ANTES"), 1);
        c.desconectar();
    }

    // Links in a loop: refused, nothing written.
    const QString laco1 = pasta() + "/LACO1.FDB", laco2 = pasta() + "/LACO2.FDB";
    // Each link points to the other, so resolving either never reaches a file.
    ASSERT_TRUE(QFile::link(laco2, laco1));
    ASSERT_TRUE(QFile::link(laco1, laco2));
    // The listing adds System so link entries are compared too; the refusal must leave the list as
    // it was.
    const QStringList antes = QDir(pasta()).entryList(QDir::Files | QDir::System);
    const QStringList restauracoes = operacoes("Restaurou Backup");
    try {
        BackupRegras::restaurar(arquivo, laco1, {});
        ADD_FAILURE() << "a restauração devia ser recusada";
    } catch (const ErroBanco &e) {
        // The refusal names the link the user typed.
        EXPECT_EQ(e.texto(), BackupRegras::kMsgRestauracaoFalhou + "\n\n" + laco1
                                 + QString(u8" é um atalho que não leva a nenhum arquivo."));
    }
    EXPECT_EQ(QDir(pasta()).entryList(QDir::Files | QDir::System), antes);
    EXPECT_TRUE(banco().conectada());
    // The restore log is unchanged, compared by its texts.
    EXPECT_EQ(operacoes("Restaurou Backup"), restauracoes);
}

// The restored database put in service carries "Restaurou Backup" under the
// login that restored it; that login is kept there among the logins ever
// given even when none of the backup's users has it, so no new user takes
// it and its line.
TEST_F(BackupTeste, LoginDeQuemRestaurouNaoEhDadoAOutroUsuario)
{
    // The backup is taken before MARIA exists, so the restored database has no user with that
    // login.
    const QString arquivo = BackupRegras::fazerBackup(banco().caminho(), BackupRegras::pastaPadrao(), {});
    banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA, ACESSO_TOTAL) VALUES ('MARIA', '1', 'S')"));
    // The session's login and id are those of the user doing the restore. The restore's log row is
    // written under this login.
    Sessao::atual().login = QStringLiteral("MARIA");
    Sessao::atual().idUsuario =
        banco().valor(QStringLiteral("SELECT ID_USUARIO FROM USUARIO WHERE LOGIN = 'MARIA'")).toLongLong();

    ASSERT_TRUE(BackupRegras::restaurar(arquivo, banco().caminho(), {}).emServico);
    EXPECT_TRUE(banco().ler(QStringLiteral("SELECT 1 FROM USUARIO WHERE LOGIN = 'MARIA'")).vazia());
    // The restored database's "Restaurou Backup" row is under MARIA, although no user there has
    // that login.
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT USUARIO FROM LOG WHERE OPERACAO = 'Restaurou Backup'")).toString(),
              "MARIA");
    struct Caso {
        const char *login;
        bool aceito;
    } casos[] = {{"MARIA", false}, {"JOANA", true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.login);
        // A new user with the login kept from the log is refused as a duplicate, while a login
        // never given is saved.
        const CadUsu::Resultado novo =
            CadUsu::confirmar(banco(), "N_U", 0, {}, QString::fromLatin1(c.login), "2", "2");
        EXPECT_EQ(novo.salvo, c.aceito);
        if (!c.aceito)
            EXPECT_EQ(novo.mensagem, QString(u8"Usuário Já Cadastrado!"));
    }
    // Nor by a rename.
    const qint64 joana =
        banco().valor(QStringLiteral("SELECT ID_USUARIO FROM USUARIO WHERE LOGIN = 'JOANA'")).toLongLong();
    // Renaming JOANA to MARIA is refused the same way, and the count confirms no MARIA user
    // exists.
    EXPECT_FALSE(CadUsu::confirmar(banco(), "A_U", joana, "JOANA", "MARIA", "2", "2").salvo);
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE LOGIN = 'MARIA'")).toInt(), 0);
}

// Two restores of the database in use in the same second share the new
// file's name: the second, refused because the name is taken, removes
// nothing, and the first one, whose database that is, completes.
TEST_F(BackupTeste, DuasRestauracoesNoMesmoSegundo)
{
    const QString arquivo = BackupRegras::fazerBackup(banco().caminho(), BackupRegras::pastaPadrao(), {});
    banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES ('DEPOIS', '1')"));
    const QDateTime momento = Relogio::agora();
    // The helper's restore runs at this same moment, before this one. This restore is then given
    // the same moment, so both compute the same new-file name.
    segundaRestauracaoNoMesmoSegundo(arquivo, banco().caminho(), momento);
    BackupRegras::Restauracao r;
    // This restore must complete and put the backup in service despite the other attempt.
    ASSERT_NO_THROW(r = BackupRegras::restaurar(arquivo, banco().caminho(), {}, momento));
    EXPECT_EQ(r.banco, banco().caminho());
    EXPECT_TRUE(r.emServico);
    EXPECT_TRUE(banco().conectada());
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE LOGIN = 'DEPOIS'")).toInt(), 0);
    EXPECT_EQ(operacoes("Restaurou Backup").size(), 1);
    // No file with the new name for that moment is left behind.
    EXPECT_FALSE(QFile::exists(BackupRegras::caminhoNovo(banco().caminho(), momento)));
}

// "Banco de Dados" names the file a restore puts in service. A folder (the
// one of the database in use, the default folder without the file's name,
// a link to a folder) and a link to a file that does not exist are refused
// at the button, before the question, with a message that asks for the
// database file: nothing is written, moved or logged, and the session goes
// on in the database in use.
TEST_F(BackupTeste, DestinoQueNaoEhUmArquivoEhRecusadoSemNadaMovido)
{
    const QString arquivo = BackupRegras::fazerBackup(banco().caminho(), BackupRegras::pastaPadrao(), {});
    const QString emUso = banco().caminho();
    const QString pastaEmUso = QFileInfo(emUso).absolutePath();
    const QString pastaPadrao = pasta() + "/BANCO DE DADOS";
    const QString atalhoPasta = pasta() + "/PASTA.FDB";
    // A link named like a database file but pointing to a folder.
    ASSERT_TRUE(QFile::link(pastaPadrao, atalhoPasta));
    const QString atalhoSemArquivo = pasta() + "/SUMIU.FDB";
    // A link whose target path does not exist.
    ASSERT_TRUE(QFile::link(pasta() + "/nao-existe/QUINTARA.FDB", atalhoSemArquivo));
    // Every name under the installation.
    const auto arvore = [&] {
        // Lists every entry under the installation, recursively, including hidden and system
        // entries and links. The list is sorted, so comparisons do not depend on iteration order.
        QStringList r;
        QDirIterator it(pasta(), QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            r << it.filePath();
        }
        r.sort();
        return r;
    };
    // %1 is filled with an example file path. In each folder case it is the folder (for the link
    // case, the link's target folder) joined with modelo.fdb.
    const QString pastaNaoArquivo =
        QString(u8" é uma pasta. Indique em \"Banco de Dados\" o arquivo do banco de dados que o backup substituirá "
                u8"(por exemplo %1), não a pasta.");
    struct Caso {
        const char *nome;
        QString destino;
        QString motivo;
    } casos[] = {
        {"pasta do banco em uso", pastaEmUso, pastaEmUso + pastaNaoArquivo.arg(pastaEmUso + "/modelo.fdb")},
        {"pasta padrão sem o nome do arquivo", pastaPadrao,
         pastaPadrao + pastaNaoArquivo.arg(pastaPadrao + "/modelo.fdb")},
        {"atalho para uma pasta", atalhoPasta, atalhoPasta + pastaNaoArquivo.arg(pastaPadrao + "/modelo.fdb")},
        {"atalho para um arquivo que não existe", atalhoSemArquivo,
         atalhoSemArquivo
             + QString(u8" é um atalho para %1, que não existe. Indique o arquivo do banco de dados que o backup "
                       u8"substituirá.")
                   .arg(pasta() + "/nao-existe/QUINTARA.FDB")},
    };
    JanelaSessoes janela;
    Janela::instalar(&janela);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QStringList antes = arvore();
        TFrmBackup f;
        f.show();
        f.edtArquivoBackup->setText(arquivo);
        f.edtBancoRestaurar->setText(c.destino);
        // Only the refusal is expected. It comes before the confirmation question, which is never
        // shown.
        msg->esperar(BackupRegras::kMsgRestauracaoFalhou + "\n\n" + c.motivo);
        clicar(f.btnRestaurar);
        EXPECT_EQ(msg->pendentes(), 0);
        ASSERT_FALSE(msg->mostradas().isEmpty());
        EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Erro);
        EXPECT_EQ(arvore(), antes);
        EXPECT_TRUE(banco().conectada());
        EXPECT_EQ(banco().caminho(), emUso);
        // A login that is different in each iteration, taken from the number of messages shown so
        // far, so the inserts do not collide while the live database keeps accepting writes.
        EXPECT_NO_THROW(banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES (?, '1')"),
                                         {QStringLiteral("U%1").arg(msg->mostradas().size())}));
    }
    Janela::instalar(nullptr);
    // No refusal ended the session.
    EXPECT_EQ(janela.encerradas, 0);
    EXPECT_TRUE(operacoes("Restaurou Backup").isEmpty());
}

// A backup of a database in read-only mode (gfix -mode read_only), of this
// version or of an earlier one, is restored writable: it takes the place of
// the database in use, its "Restaurou Backup" is written, an older one is
// upgraded, and the session's writes go on.
TEST_F(BackupTeste, BackupDeBancoSomenteLeituraEhRestauradoGravavel)
{
    struct Caso {
        const char *nome;
        bool anterior;
    } casos[] = {{"desta versão", false}, {"de uma versão anterior", true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own subfolder, named by 0 or 1.
        const QString sub = pasta() + "/leitura-" + QString::number(int(c.anterior));
        QDir().mkpath(sub);
        const QString origem = c.anterior
            ? BancoAnterior::criar(sub, BancoAnterior::Versao::EntregaSemEstacao, QStringLiteral("leitura.fdb"))
            : copiarBancoModelo(sub);
        // The source is made read-only before its backup, and the block below confirms it really
        // is.
        somenteLeitura(origem);
        const QString arquivo = sub + "/leitura.fbk";
        Backup::servico().backup(origem, arquivo, {TDM::usuario(), TDM::senha()}, {});
        {
            ConexaoBanco l(QStringLiteral("Leitura"), origem);
            l.conectar();
            ASSERT_TRUE(emSomenteLeitura(l));
            l.desconectar();
        }

        BackupRegras::Restauracao r;
        // The second case is moved one second later. Both cases replace the same live path, so the
        // later moment gives the second kept file a name different from the first one's.
        ASSERT_NO_THROW(r = BackupRegras::restaurar(arquivo, banco().caminho(), {},
                                                    Relogio::agora().addSecs(c.anterior ? 1 : 0)));
        EXPECT_TRUE(r.emServico);
        // Upgrade steps are reported only for the earlier-version backup.
        EXPECT_EQ(r.atualizacoes.isEmpty(), !c.anterior);
        EXPECT_TRUE(banco().conectada());
        EXPECT_FALSE(emSomenteLeitura(banco()));
        // The restore brings in the backup's LOG table, so after each case only that case's
        // restore row is present.
        EXPECT_EQ(operacoes("Restaurou Backup").size(), 1);
        // Writing a log row shows the restored database accepts writes, although its source was
        // read-only.
        EXPECT_NO_THROW(NovoRegistrarLog(QStringLiteral("Teste"), c.nome, QString()));
    }
}
