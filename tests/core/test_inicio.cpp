// Start-up: the workstation file, the date format, the update package, the
// shortcuts, folders and required files, the connection, the single copy,
// the database locator and the splash gauge.
#include "base/Caminhos.h"
#include "base/Relogio.h"
#include "core/Inicializacao.h"
#include "base/Parametros.h"
#include "base/Sessao.h"
#include "base/Telas.h"
#include "core/UnitLocalizaBD.h"
#include "app/UnitQuintara.h"
#include "core/UnitSplash.h"
#include "platform/Atalhos.h"
#include "platform/InstanciaUnica.h"
#include "platform/Processos.h"
#include "core/AtualizacaoBanco.h"
#include "core/BancoAnterior.h"
#include "support/BancoTeste.h"
#include "support/SomenteLeitura.h"

#include <QCoreApplication>
#include <QDir>
#include <QAbstractItemView>
#include <QComboBox>
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QFileDialog>
#include <QTemporaryDir>
#include <future>
#include <thread>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>

namespace {

// Programs are not really started (the backup tool, the regional settings);
// waiting for a program (the extractor) runs it for real.
class ProcessosTeste : public Processos {
public:
    // Records the program in iniciados and reports success without starting anything, so tests can
    // check which programs start-up launches (the backup tool, for one) and in what order.
    bool iniciar(const QString &programa, const QStringList &, const QString &) override
    {
        iniciados.append(programa);
        return true;
    }
    // Hands the call to the real Linux runner, so the update package's extractor really runs and
    // its exit code reaches the start-up code; the update tests depend on real extraction.
    int executarEAguardar(const QString &programa, const QStringList &argumentos, const QString &pasta) override
    {
        return ProcessosLinux().executarEAguardar(programa, argumentos, pasta);
    }
    // Only records the name; the splash close test checks that confirming the close asks to end
    // the copies named after the program.
    bool encerrarProcesso(const QString &nome) override
    {
        encerrados.append(nome);
        return true;
    }
    // Opening a document is accepted and does nothing.
    bool abrirDocumento(const QString &) override { return true; }
    // Filled in call order by iniciar and encerrarProcesso; tests compare whole lists, so one
    // extra or missing call fails them.
    QStringList iniciados;
    QStringList encerrados;
};

// Turns a UTF-8 literal into a QString, so the accented Portuguese messages compare equal to what
// the program builds.
QString u8(const char *t) { return QString::fromUtf8(t); }

// Creates the parent folders first, so files can be planted in nested installation folders such as
// snd/ or img/; returns false only when the file cannot be opened for writing, as when a folder
// occupies the path.
bool gravar(const QString &arquivo, const QByteArray &conteudo)
{
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(conteudo);
    return true;
}

// An empty array stands for a missing or unreadable file, so a comparison with expected content
// fails instead of throwing.
QByteArray ler(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The full text start-up returns for a missing required file: the given first line followed by the
// fixed warning paragraph; tests compare r.mensagem against this exactly.
QString mensagemArquivo(const QString &inicio)
{
    return inicio
        + u8("\n\nO Sistema não poderá funcionar corretamente!\n\n"
             "Entre em contato com o Suporte calvori e informe o nome do arquivo!");
}

} // namespace

// Each test starts on a fresh database from BancoTeste, a fresh session, the recording process
// runner and shortcut folders under the test folder; TearDown undoes these so no test sees
// another's leftovers.
class InicioTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Sessao::reiniciar();
        // Installed before any start-up code runs, and cleared in TearDown so the platform never
        // keeps a pointer to this member after the fixture is gone.
        Plataforma::definirProcessos(&processos);
        // Shortcuts land in menu and autostart under the test folder, where AtalhosDoMenuEDaSessao
        // reads them back.
        Atalhos::definirPastas(pasta() + QStringLiteral("/menu"), pasta() + QStringLiteral("/autostart"));
        // Kept before any case repoints the connection, so instalacaoCompleta can keep naming the
        // test database in param.ini.
        bancoModelo = banco().caminho();
    }
    void TearDown() override
    {
        Plataforma::definirProcessos(nullptr);
        Atalhos::definirPastas({}, {});
        // Empties the settings row that CarregarParametros loaded, so the next test does not begin
        // with this one's values.
        tParametros().definir(Linha());
        Sessao::reiniciar();
        BancoTeste::TearDown();
    }

    // Path of a file relative to the installation folder, the same place the program looks for its
    // own files.
    QString inst(const QString &relativo) const { return Caminhos::naInstalacao(relativo); }

    // A complete installation: the files the program requires and a
    // workstation file naming the test database.
    void instalacaoCompleta()
    {
        // One byte of content is enough: the required-files check only looks for these files, in
        // this order.
        for (const char *f : {"snd/entrou.wav", "img/nofoto.jpg", "img/Quintara3.jpg", "img/Quintara3_Tela.jpg"})
            ASSERT_TRUE(gravar(inst(QString::fromLatin1(f)), "x"));
        // Without the backup tool prepararPastas refuses to go on, so a complete installation
        // needs it.
        ASSERT_TRUE(gravar(inst(QString::fromLatin1(Inicio::kFerramentaBackup)), "#!/bin/sh\n"));
        // The current form of the workstation file, with both sections and every key present.
        param(QStringLiteral("[BD]\nCAMINHO=%1\n[CONFIG]\nTIPO_PC=NORMA\nNOME_PC=RECEPCAO\nPERMITIDO=\n")
                  .arg(bancoModelo)
                  .toUtf8());
    }
    // Overwrites param.ini with raw bytes, so cases can write the old, partial or damaged forms.
    void param(const QByteArray &conteudo) { ASSERT_TRUE(gravar(inst(QStringLiteral("param.ini")), conteudo)); }

    // The program's start as app/main.cpp runs it, then the settings row as
    // the main window loads it after the login.
    Inicio::Resultado iniciar(const QString &formatoData = QStringLiteral("dd/MM/yyyy"))
    {
        // Like the program's entry point, a missing workstation file ends the start before any
        // step runs; the message "<localizador>" is what the table cases match for that outcome.
        if (Inicio::arquivoParam().isEmpty())
            return Inicio::Resultado::encerrar(QStringLiteral("<localizador>"));
        // The same order as the real start: the splash steps, then the steps after the splash,
        // then the settings row; each stage returns at once when its result says not to go on.
        Inicio::SequenciaInicio seq(banco());
        seq.formatoData = formatoData;
        Inicio::Resultado r = seq.executarSplash();
        if (!r.seguir)
            return r;
        r = seq.depoisDoSplash();
        if (!r.seguir)
            return r;
        return Principal::CarregarParametros();
    }

    // Row count of a table through the fixture's connection.
    qint64 contar(const QString &tabela)
    {
        return banco().ler(QStringLiteral("SELECT COUNT(*) AS N FROM ") + tabela).inteiro(QStringLiteral("N"));
    }

    ProcessosTeste processos;
    QString bancoModelo;
};

// ------------------------------------------------------------ the whole start

TEST_F(InicioTeste, DesfechosDaInicializacao)
{
    // One start-up outcome: how to spoil the complete installation, whether the start goes on, and
    // the exact message expected.
    struct Caso {
        const char *nome;
        std::function<void(InicioTeste &)> preparar;
        bool seguir;
        QString mensagem;
        // The cause behind the box's details: its Portuguese sentence, then
        // the engine's words.
        const char *causa = nullptr;
    };
    const QString semBanco = bancoModelo;
    const QList<Caso> casos{
        {"tudo presente", [](InicioTeste &) {}, true, {}},
        {"sem param.ini: o localizador",
         [this](InicioTeste &) { QFile::remove(inst(QStringLiteral("param.ini"))); }, false,
         QStringLiteral("<localizador>")},
        {"param.ini antigo de uma linha",
         [this](InicioTeste &) { param((bancoModelo + QStringLiteral("\r\n")).toUtf8()); }, true, {}},
        {"caminho .GDB",
         [this](InicioTeste &) {
             // Only BANCO.FDB exists while param.ini names BANCO.GDB: the start succeeds because
             // an upper-case .GDB extension is read as .FDB, as the normalization cases show.
             QFile::copy(bancoModelo, pasta() + QStringLiteral("/BANCO.FDB"));
             param(QStringLiteral("[BD]\nCAMINHO=%1/BANCO.GDB\n[CONFIG]\nTIPO_PC=NORMA\nNOME_PC=X\n")
                         .arg(pasta())
                         .toUtf8());
         },
         true, {}},
        {"formato de data dd/MM/yy", [](InicioTeste &) {}, false, u8(Inicio::kMsgFormatoData)},
        {"figura obrigatória ausente",
         [this](InicioTeste &) { QFile::remove(inst(QStringLiteral("img/nofoto.jpg"))); }, false,
         mensagemArquivo(QStringLiteral("Arquivo  >>   nofoto.jpg   << não encontrado!"))},
        {"ferramenta de cópia ausente",
         [this](InicioTeste &) { QFile::remove(inst(QString::fromLatin1(Inicio::kFerramentaBackup))); }, false,
         u8(Inicio::kMsgBackupNaoInstalado)},
        {"arquivo do banco ausente",
         [this](InicioTeste &) {
             // Names a database file that does not exist and leaves out the CONFIG section; the
             // message names only the file, not its folder.
             param(QStringLiteral("[BD]\nCAMINHO=%1/QUINTARA.FDB\n").arg(pasta()).toUtf8());
         },
         false, mensagemArquivo(QStringLiteral("Arquivo de Banco de Dados  >>   QUINTARA.FDB   << não encontrado!"))},
        {"arquivo do banco danificado",
         [this](InicioTeste &) {
             // A file is present but its 40000 bytes are not a Firebird database, so the start
             // fails at the connection rather than at the required-files check.
             gravar(pasta() + QStringLiteral("/ESTRAGADO.FDB"), QByteArray(40000, 'z'));
             param(QStringLiteral("[BD]\nCAMINHO=%1/ESTRAGADO.FDB\n").arg(pasta()).toUtf8());
         },
         false, u8(Inicio::kMsgServidorNaoIniciado), "O arquivo indicado não é um banco de dados do Firebird."},
        {"servidor inacessível",
         [this](InicioTeste &) { param("[BD]\nCAMINHO=127.0.0.1/1:/nao/existe.fdb\n"); }, false,
         u8(Inicio::kMsgServidorNaoIniciado), "O servidor do banco de dados não respondeu."},
        {"param.ini danificado",
         [this](InicioTeste &) { param(QByteArray("\x01\xff\xfe\x00lixo\x02\n\x7f", 11)); }, false,
         QStringLiteral("Arquivo de Banco de Dados  >>   ")},
        {"banco com script 112",
         [this](InicioTeste &) { banco().executar(QStringLiteral("UPDATE PARAMETROS SET SCRIPT = 112")); }, false,
         u8(Principal::kMsgBancoDesatualizado)},
    };
    // SCOPED_TRACE tags any failure with the case's name, since all cases share one test.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case starts from the complete installation and database.
        TearDown();
        SetUp();
        instalacaoCompleta();
        c.preparar(*this);
        // Only the date-format case passes the two-digit year format; every other case passes the
        // accepted one.
        const Inicio::Resultado r =
            iniciar(QString::fromLatin1(c.nome).contains(QStringLiteral("formato de data")) ? QStringLiteral("dd/MM/yy")
                                                                                             : QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(r.seguir, c.seguir);
        // A damaged file names whatever it holds as the database: only the start is fixed.
        if (c.mensagem.endsWith(QStringLiteral(">>   "))) {
            EXPECT_TRUE(r.mensagem.startsWith(c.mensagem)) << r.mensagem.toStdString();
        } else {
            EXPECT_EQ(r.mensagem.toStdString(), c.mensagem.toStdString());
        }
        // The details must open with the Portuguese cause and a blank line, and hold more after
        // it: the engine's own text.
        if (c.causa) {
            const QString causa = QString::fromUtf8(c.causa) + QStringLiteral("\n\n");
            EXPECT_TRUE(r.detalhes.startsWith(causa) && r.detalhes.size() > causa.size()) << r.detalhes.toStdString();
        } else {
            EXPECT_EQ(r.detalhes, QString());
        }
        // A successful start leaves the connection open and seeds exactly one ATUALIZACAO row.
        if (c.seguir) {
            EXPECT_TRUE(banco().conectada());
            EXPECT_EQ(contar(QStringLiteral("ATUALIZACAO")), 1);
        }
    }
}

// An old one-line param.ini is rewritten in the current form during the same start, and the
// defaults NORMA and SERVIDOR reach both the rewritten file and the session.
TEST_F(InicioTeste, ArquivoAntigoConvertidoEEstacaoComPadroesNaMesmaPartida)
{
    instalacaoCompleta();
    param((bancoModelo + QStringLiteral("\r\n")).toUtf8());
    ASSERT_TRUE(iniciar().seguir);
    const Inicio::ConfigEstacao c = Inicio::lerParam(inst(QStringLiteral("param.ini")));
    EXPECT_EQ(c.CAMINHO, bancoModelo);
    EXPECT_EQ(c.TIPO_PC, QStringLiteral("NORMA"));
    EXPECT_EQ(c.NOME_PC, QStringLiteral("SERVIDOR"));
    EXPECT_EQ(Sessao::atual().AuxTipoPC, QStringLiteral("NORMA"));
    EXPECT_EQ(Sessao::atual().AuxNomePC, QStringLiteral("SERVIDOR"));
    EXPECT_TRUE(ler(inst(QStringLiteral("param.ini"))).contains("[BD]"));
}

// A database of a later program: this one says it is the older and ends,
// and writes nothing into it (neither the first posting day nor the version
// that opened it).
TEST_F(InicioTeste, BancoDeVersaoMaisNovaEhRecusadoSemNadaGravado)
{
    // Script 114 is one past the 113 the program works with, as the expected message says;
    // ULTIMA_VERSAO is set to 'X' so any write of the version would show.
    instalacaoCompleta();
    banco().executar(QStringLiteral("UPDATE PARAMETROS SET SCRIPT = 114, ULTIMA_VERSAO = 'X'"));
    const Inicio::Resultado r = iniciar();
    EXPECT_FALSE(r.seguir);
    EXPECT_EQ(r.tipo, Mensagem::Tipo::Erro);
    EXPECT_EQ(r.mensagem.toStdString(),
              std::string("Este Programa é de uma Versão Anterior à do Banco de Dados (o Banco Está no Script 114 e o "
                          "Programa Trabalha com o Script 113). Atualize o Programa Nesta Estação Antes de Usar Este "
                          "Banco de Dados!"));
    // The refused start may have left the fixture's connection closed; reconnecting lets the
    // checks read the untouched rows.
    banco().garantirConectada();
    EXPECT_EQ(contar(QStringLiteral("ATUALIZACAO")), 0);
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT ULTIMA_VERSAO FROM PARAMETROS")).texto("ULTIMA_VERSAO"),
              QStringLiteral("X"));
}

// A database the program cannot work with as it is: one in read-only mode
// (every write of the session would be refused), and one an upgrade did not
// finish (or never ran on: each lacks part of this version's definition).
// The start says which and the command that mends it, writes nothing, and
// ends; once the command ran, the program starts on it.
TEST_F(InicioTeste, BancoQueOProgramaNaoPodeUsarDizOComandoQueOResolve)
{
    // An upgrade of the first version stopped half-way: its first change made.
    const QString metade = BancoAnterior::criar(pasta(), BancoAnterior::Versao::Primeira, "metade.fdb");
    {
        // A separate connection to the copy carries out the half-done upgrade: one index dropped,
        // a unique one created, ATUALIZACAO emptied and the version marked 'X', each statement in
        // its own transaction.
        ConexaoBanco c(QStringLiteral("Metade"), metade);
        c.conectar();
        for (const char *sql : {"DROP INDEX IX_PRODUTOS_SERVICOS_DESCRICAO",
                                "CREATE UNIQUE INDEX UQ_PRODUTOS_SERVICOS_DESCRICAO ON PRODUTOS_SERVICOS (DESCRICAO)",
                                "DELETE FROM ATUALIZACAO", "UPDATE PARAMETROS SET ULTIMA_VERSAO = 'X'"})
            c.emTransacao([&] { c.executar(QString::fromLatin1(sql)); });
        // Closed before any start opens the same file.
        c.desconectar();
    }
    // The sentence both messages share before their own command.
    const QString comando = u8("\n\nCom o Programa Fechado em Todas as Estações, ");
    struct Caso {
        const char *nome;
        QString caminho;
        QString inicio, fim; // the message, %1 the database
        // Run on the database after the refused start; it mends the database so the second start
        // on it succeeds.
        std::function<void(const QString &)> resolver;
    } casos[] = {
        {"somente leitura", bancoModelo,
         u8("O Banco de Dados Está em Modo Somente Leitura, e o Sistema Grava no Seu Banco de Dados:\n%1") + comando
             + u8("Torne-o Gravável com o Comando:\ngfix -mode read_write %1"),
         {}, [](const QString &c) { modoDoBanco(c, "read_write"); }},
        {"atualização que não terminou", metade,
         u8("Este Banco de Dados é de uma Versão Anterior do Sistema, ou a Sua Atualização Não Terminou (Falta: "
            "código de barras único dos produtos (UQ_PRODUTOS_SERVICOS_COD_BARRAS) e mais "),
         u8(" alteração(ões)):\n%1") + comando + u8("Atualize-o com o Comando:\nscripts/upgrade-db %1"),
         [](const QString &c) {
             // Lines from the upgrade tool's error stream are kept so a non-zero exit prints them
             // with the failure.
             QStringList erro;
             EXPECT_EQ(AtualizacaoBanco::executarFerramenta(
                           c, [](const QString &) {}, [&](const QString &l) { erro << l; }),
                       0)
                 << erro.join('\n').toStdString();
         }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // instalacaoCompleta writes bancoModelo into param.ini, so this makes the start open this
        // case's database.
        bancoModelo = caso.caminho;
        instalacaoCompleta();
        // The fixture's connection is closed before it is repointed or the file is made read-only.
        banco().desconectar();
        // The half-way case needs the fixture's connection repointed at the copy, since the later
        // checks read through it.
        if (caso.caminho == metade) {
            banco().definirCaminho(metade);
        } else {
            // The 'X' marker goes in through a separate connection before the file turns
            // read-only, because afterwards no write would be accepted.
            ConexaoBanco c(QStringLiteral("Leitura"), caso.caminho);
            c.conectar();
            c.emTransacao([&] { c.executar(QStringLiteral("UPDATE PARAMETROS SET ULTIMA_VERSAO = 'X'")); });
            c.desconectar();
            somenteLeitura(caso.caminho);
        }
        const Inicio::Resultado r = iniciar();
        EXPECT_FALSE(r.seguir);
        EXPECT_EQ(r.tipo, Mensagem::Tipo::Erro);
        // With no fim the whole message is known; otherwise the count of missing changes in the
        // middle is left open, and only the start and the end are compared.
        if (caso.fim.isEmpty()) {
            EXPECT_EQ(r.mensagem.toStdString(), caso.inicio.arg(caso.caminho).toStdString());
        } else {
            EXPECT_TRUE(r.mensagem.startsWith(caso.inicio)) << r.mensagem.toStdString();
            EXPECT_TRUE(r.mensagem.endsWith(caso.fim.arg(caso.caminho))) << r.mensagem.toStdString();
        }
        // The refused start shows no message box itself: the text travels back in the result for
        // the caller to show.
        EXPECT_TRUE(msg->mostradas().isEmpty());
        // Nothing written: neither the first posting day nor the version.
        banco().garantirConectada();
        EXPECT_EQ(contar(QStringLiteral("ATUALIZACAO")), 0);
        EXPECT_EQ(banco().ler(QStringLiteral("SELECT ULTIMA_VERSAO FROM PARAMETROS")).texto("ULTIMA_VERSAO"),
                  QStringLiteral("X"));

        // Closed before the mending command works on the file.
        banco().desconectar();
        caso.resolver(caso.caminho);
        // The second start on the mended database goes on and seeds the one ATUALIZACAO row.
        EXPECT_TRUE(iniciar().seguir);
        EXPECT_EQ(contar(QStringLiteral("ATUALIZACAO")), 1);
    }
}

// On the first start the session learns that today was not yet posted before the seed inserts
// today's row; after the seed servidorAtualizado reads true.
TEST_F(InicioTeste, PrimeiraPartidaSemeiaAtualizacaoDepoisDeSaberQueOServidorNaoLancou)
{
    instalacaoCompleta();
    ASSERT_EQ(contar(QStringLiteral("ATUALIZACAO")), 0);
    ASSERT_TRUE(iniciar().seguir);
    // The window learned before the seed that today was not posted.
    EXPECT_FALSE(Sessao::atual().ServidorAtualizado);
    // The seeded row carries the test clock's current day.
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT DATA FROM ATUALIZACAO")).data(QStringLiteral("DATA")),
              QDate(2026, 12, 10));
    EXPECT_TRUE(Inicio::servidorAtualizado(DM->Conexao));
    // A table with rows is left alone.
    Relogio::avancar(86400);
    // The table is not empty, so no row is added, and servidorAtualizado goes false because no row
    // is for the new day.
    Inicio::semearAtualizacao(DM->Conexao);
    EXPECT_EQ(contar(QStringLiteral("ATUALIZACAO")), 1);
    EXPECT_FALSE(Inicio::servidorAtualizado(DM->Conexao));
}

// Two starts seeding at once must end with one row for the day, and the losing one must not fail.
TEST_F(InicioTeste, DuasEstacoesPartindoJuntasSemeiamUmaVez)
{
    // The other workstation seeds today's row and commits while this one,
    // having found the table empty, inserts the same day.
    instalacaoCompleta();
    const QString caminho = banco().caminho();
    std::promise<void> escreveu;
    std::promise<void> podeConfirmar;
    // The other workstation uses its own connection: it inserts today's row inside an open
    // transaction, signals, waits for leave, then sleeps 300 ms before committing, so this
    // thread's seed runs while that insert is still pending.
    std::thread outra([&] {
        ConexaoBanco c(QStringLiteral("outra-estacao"), caminho);
        c.definirCaminho(caminho);
        c.conectar();
        c.iniciarTransacao();
        c.executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES (?)"), {Relogio::hoje()});
        escreveu.set_value();
        podeConfirmar.get_future().wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        c.confirmarTransacao();
        c.desconectar();
    });
    // The main thread waits until the other row is written but not committed, lets it commit after
    // its pause, and seeds at the same time; semearAtualizacao must not throw and one row must
    // remain.
    escreveu.get_future().wait();
    podeConfirmar.set_value();
    EXPECT_NO_THROW(Inicio::semearAtualizacao(DM->Conexao));
    outra.join();
    EXPECT_EQ(contar(QStringLiteral("ATUALIZACAO")), 1);
}

// ------------------------------------------------------------ param.ini

TEST_F(InicioTeste, NormalizacaoDoArquivoDaEstacao)
{
    // The path that replaces a missing file or an empty CAMINHO.
    const QString padrao = Inicio::caminhoBancoPadrao();
    struct Caso {
        const char *nome;
        QByteArray conteudo; // empty: no file
        Inicio::ConfigEstacao esperado;
    };
    // Old files give their lines in order as CAMINHO, TIPO_PC, NOME_PC and PERMITIDO, with missing
    // ones defaulting to NORMA, SERVIDOR and empty; only an upper-case .GDB becomes .FDB; sections
    // and keys match in any case; an old file in Latin-1 is decoded as such.
    const QList<Caso> casos{
        {"ausente", {}, {padrao, "NORMA", "SERVIDOR", ""}},
        {"do localizador", "/dados/HOTEL.FDB\n", {"/dados/HOTEL.FDB", "NORMA", "SERVIDOR", ""}},
        {"antigo completo", "/dados/H.FDB\r\nRESTA\r\nBAR\r\nS\r\n", {"/dados/H.FDB", "RESTA", "BAR", "S"}},
        {"antigo com tipo só", "/dados/H.FDB\nMESAS\n", {"/dados/H.FDB", "MESAS", "SERVIDOR", ""}},
        {"atual vazio", "[BD]\nCAMINHO=\n[CONFIG]\nTIPO_PC=\nNOME_PC=\nPERMITIDO=\n", {padrao, "NORMA", "SERVIDOR", ""}},
        {"atual sem CONFIG", "[BD]\nCAMINHO=srv:/d/H.FDB\n", {"srv:/d/H.FDB", "NORMA", "SERVIDOR", ""}},
        {"GDB maiúsculo", "[BD]\nCAMINHO=C:\\Quintara\\BANCO.GDB\n", {"C:\\Quintara\\BANCO.FDB", "NORMA", "SERVIDOR", ""}},
        {"gdb minúsculo", "[BD]\nCAMINHO=/d/banco.gdb\n", {"/d/banco.gdb", "NORMA", "SERVIDOR", ""}},
        {"seções e chaves em outra caixa", "[bd]\ncaminho=/d/X.FDB\n[config]\ntipo_pc=RESTA\n",
         {"/d/X.FDB", "RESTA", "SERVIDOR", ""}},
        {"antigo em Latin-1", QByteArray("/dados/Pousada S\xE3o Jo\xE3o.FDB\n"),
         {u8("/dados/Pousada São João.FDB"), "NORMA", "SERVIDOR", ""}},
    };
    const QString arquivo = inst(QStringLiteral("param.ini"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Removed first so that an empty conteudo means no file at all.
        QFile::remove(arquivo);
        if (!c.conteudo.isEmpty()) {
            ASSERT_TRUE(gravar(arquivo, c.conteudo));
        }
        // After normalizing, every case's file must hold PERMITIDO=, that is be in the full
        // current form, whatever it started as.
        ASSERT_TRUE(Inicio::normalizarParam(arquivo).seguir);
        const Inicio::ConfigEstacao v = Inicio::lerParam(arquivo);
        EXPECT_EQ(v.CAMINHO, c.esperado.CAMINHO);
        EXPECT_EQ(v.TIPO_PC, c.esperado.TIPO_PC);
        EXPECT_EQ(v.NOME_PC, c.esperado.NOME_PC);
        EXPECT_EQ(v.PERMITIDO, c.esperado.PERMITIDO);
        EXPECT_TRUE(ler(arquivo).contains("PERMITIDO=")) << ler(arquivo).toStdString();
    }
}

TEST_F(InicioTeste, ArquivoAtualCompletoFicaIntactoEOutrasLinhasSobrevivem)
{
    // Written as Param.ini so the lookup is shown to find the file whatever the case of its name.
    const QString arquivo = inst(QStringLiteral("Param.ini"));
    const QByteArray atual = "; estação da recepção\n[BD]\nCAMINHO=C:\\Quintara\\BANCO DE DADOS\\QUINTARA.FDB\n"
                             "[CONFIG]\nTIPO_PC=NORMA\nNOME_PC=RECEPCAO\nPERMITIDO=\n[EXTRA]\nCOR=azul\n";
    ASSERT_TRUE(gravar(arquivo, atual));
    // Found whatever the case of its name.
    EXPECT_EQ(Inicio::arquivoParam(), arquivo);
    // A complete current file, comment line and extra section included, is left byte for byte as
    // it was.
    ASSERT_TRUE(Inicio::normalizarParam(arquivo).seguir);
    EXPECT_EQ(ler(arquivo), atual);

    // An incomplete file is rewritten: the unknown section survives and the .GDB path becomes
    // .FDB.
    ASSERT_TRUE(gravar(arquivo, "[BD]\nCAMINHO=/d/A.GDB\n[EXTRA]\nCOR=azul\n"));
    ASSERT_TRUE(Inicio::normalizarParam(arquivo).seguir);
    const Inicio::ArquivoIni ini(QString::fromUtf8(ler(arquivo)));
    EXPECT_EQ(ini.valor(QStringLiteral("EXTRA"), QStringLiteral("COR")), QStringLiteral("azul"));
    EXPECT_EQ(ini.valor(QStringLiteral("BD"), QStringLiteral("CAMINHO")), QStringLiteral("/d/A.FDB"));
}

TEST_F(InicioTeste, ArquivoDaEstacaoIlegivelEncerraComMensagem)
{
    // A folder where the file should be: neither read nor written.
    const QString arquivo = inst(QStringLiteral("param.ini"));
    // mkpath leaves a folder at the file's path, so it can be neither read nor written.
    QDir().mkpath(arquivo);
    const Inicio::Resultado r = Inicio::normalizarParam(arquivo);
    EXPECT_FALSE(r.seguir);
    EXPECT_TRUE(r.mensagem.startsWith(u8("Não foi possível usar o arquivo de configuração da estação:")))
        << r.mensagem.toStdString();
}

TEST_F(InicioTeste, CaminhoDoBancoComoAConexaoRecebe)
{
    // The file is created in upper case; the two lookups below use other cases and must find it.
    gravar(pasta() + QStringLiteral("/BANCO DE DADOS/QUINTARA.FDB"), "x");
    // A Windows path of the system maps into the installation; the file's case is found.
    EXPECT_EQ(Inicio::resolverCaminhoBanco(QStringLiteral("C:\\Quintara\\BANCO DE DADOS\\Quintara.FDB")),
              pasta() + QStringLiteral("/BANCO DE DADOS/QUINTARA.FDB"));
    EXPECT_EQ(Inicio::resolverCaminhoBanco(QStringLiteral("BANCO DE DADOS/quintara.fdb")),
              pasta() + QStringLiteral("/BANCO DE DADOS/QUINTARA.FDB"));
    // A server path goes unchanged.
    for (const char *servidor : {"servidor:/var/lib/firebird/3.0/data/QUINTARA.FDB", "192.168.0.10:C:\\Dados\\Q.FDB",
                                 "localhost/3051:/d/Q.FDB"}) {
        // Server forms: a host and path, an address with a drive path, and a host with a port;
        // each is recognised and passed on unchanged.
        EXPECT_TRUE(Inicio::caminhoServidor(QString::fromLatin1(servidor))) << servidor;
        EXPECT_EQ(Inicio::resolverCaminhoBanco(QString::fromLatin1(servidor)), QString::fromLatin1(servidor));
    }
    // A drive path and an absolute Unix path belong to this workstation, not to a server.
    EXPECT_FALSE(Inicio::caminhoServidor(QStringLiteral("C:\\Quintara\\Q.FDB")));
    EXPECT_FALSE(Inicio::caminhoServidor(QStringLiteral("/srv/Q.FDB")));
}

// ------------------------------------------------------------ date format

TEST(InicioFormatoData, SoDiaMesAnoCompletoEAceito)
{
    // Accepted: day, month and four-digit year with slashes, the month letter in either case and
    // the year as yyyy or aaaa.
    for (const char *aceito : {"dd/MM/yyyy", "dd/MM/aaaa", "dd/mm/yyyy", "dd/mm/aaaa"})
        EXPECT_TRUE(Inicio::verificarFormatoData(QString::fromLatin1(aceito)).seguir) << aceito;
    // Any other order, separator, short year or empty format gets the same error message.
    for (const char *recusado : {"dd/MM/yy", "d/M/yyyy", "M/d/yy", "yyyy-MM-dd", "dd.MM.yyyy", "d MMM yyyy", ""}) {
        const Inicio::Resultado r = Inicio::verificarFormatoData(QString::fromLatin1(recusado));
        EXPECT_FALSE(r.seguir) << recusado;
        EXPECT_EQ(r.mensagem, u8("Erro na configuração de data. Configure o formato de data para dd/MM/aaaa!"));
        EXPECT_EQ(r.tipo, Mensagem::Tipo::Erro);
    }
}

// ------------------------------------------------------------ folders and files

TEST_F(InicioTeste, PastasCriadasFerramentaDeCopiaIniciadaEExigida)
{
    // Without the backup tool the step fails and starts nothing, yet it has already made the
    // folders in kPastasCriadas and the tool's backup folder.
    Inicio::Resultado r = Inicio::prepararPastas();
    EXPECT_FALSE(r.seguir);
    EXPECT_EQ(r.mensagem, u8(Inicio::kMsgBackupNaoInstalado));
    EXPECT_TRUE(processos.iniciados.isEmpty());
    for (const QString &p : Inicio::kPastasCriadas)
        EXPECT_TRUE(QFileInfo(inst(p)).isDir()) << p.toStdString();
    EXPECT_TRUE(QFileInfo(inst(QStringLiteral("Apps/Zentro Backup/Backups"))).isDir());
    // The database folders come only after the tool is found.
    EXPECT_FALSE(QFileInfo::exists(inst(QStringLiteral("BANCO DE DADOS"))));

    // With the tool present the step succeeds, starts the tool exactly once by its installation
    // path, and only now makes the database backup folder.
    ASSERT_TRUE(gravar(inst(QString::fromLatin1(Inicio::kFerramentaBackup)), "#!/bin/sh\n"));
    r = Inicio::prepararPastas();
    EXPECT_TRUE(r.seguir);
    EXPECT_EQ(processos.iniciados, QStringList{inst(QString::fromLatin1(Inicio::kFerramentaBackup))});
    EXPECT_TRUE(QFileInfo(inst(QStringLiteral("BANCO DE DADOS/Backups"))).isDir());
}

TEST_F(InicioTeste, ArquivosObrigatoriosNaOrdemOPrimeiroAusenteEncerra)
{
    // The database path given to the check, in the installation's database folder.
    const QString banco = pasta() + QStringLiteral("/BANCO DE DADOS/QUINTARA.FDB");
    const QList<QPair<QString, QString>> ordem{
        {QStringLiteral("snd/entrou.wav"), QStringLiteral("Arquivo  >>   entrou.wav   << não encontrado!")},
        {QStringLiteral("img/nofoto.jpg"), QStringLiteral("Arquivo  >>   nofoto.jpg   << não encontrado!")},
        {QStringLiteral("img/Quintara3.jpg"), QStringLiteral("Arquivo  >>   Quintara3.jpg   << não encontrado!")},
        {QStringLiteral("img/Quintara3_Tela.jpg"),
         QStringLiteral("Arquivo  >>   Quintara3_Tela.jpg   << não encontrado!")},
        {QStringLiteral("BANCO DE DADOS/QUINTARA.FDB"),
         QStringLiteral("Arquivo de Banco de Dados  >>   QUINTARA.FDB   << não encontrado!")},
    };
    // Each pass expects the message for the first file still missing, then creates that file,
    // which proves the order: the sound, the three images, then the database.
    for (const auto &[arquivo, mensagem] : ordem) {
        const Inicio::Resultado r = Inicio::verificarArquivosObrigatorios(banco);
        EXPECT_FALSE(r.seguir);
        EXPECT_EQ(r.mensagem, mensagemArquivo(mensagem));
        ASSERT_TRUE(gravar(inst(arquivo), "x"));
    }
    EXPECT_TRUE(Inicio::verificarArquivosObrigatorios(banco).seguir);
    // A database on a server is not a file of this workstation.
    QFile::remove(banco);
    // A server path skips the database file check, while the same local path fails again once its
    // file is gone.
    EXPECT_TRUE(Inicio::verificarArquivosObrigatorios(QStringLiteral("servidor:/d/QUINTARA.FDB")).seguir);
    EXPECT_FALSE(Inicio::verificarArquivosObrigatorios(banco).seguir);
}

TEST_F(InicioTeste, AtalhosDoMenuEDaSessao)
{
    // A file criarAtalhos deletes, as the last check shows.
    ASSERT_TRUE(gravar(inst(QStringLiteral("atual.txt")), "1"));
    Inicio::criarAtalhos();
    const QString menu = pasta() + QStringLiteral("/menu/Calvori Zurerodi/");
    const QByteArray programa = ler(menu + QStringLiteral("Zentro Vedez 4.desktop"));
    EXPECT_TRUE(programa.startsWith("[Desktop Entry]\n")) << programa.toStdString();
    EXPECT_TRUE(programa.contains("Name=Zentro Vedez 4\n"));
    // A target with blanks is quoted.
    const auto exec = [](const QString &alvo) {
        return ("Exec=" + (alvo.contains(QLatin1Char(' ')) ? '"' + alvo + '"' : alvo) + "\n").toUtf8();
    };
    EXPECT_TRUE(programa.contains(exec(inst(QStringLiteral("zentro-vedez"))))) << programa.toStdString();
    EXPECT_TRUE(programa.contains(("Path=" + pasta() + "\n").toUtf8()));
    const QByteArray backup = ler(menu + QStringLiteral("Zentro Backup.desktop"));
    EXPECT_TRUE(backup.contains(exec(inst(QString::fromLatin1(Inicio::kFerramentaBackup))))) << backup.toStdString();
    // The autostart entry of the backup tool is byte for byte the menu entry.
    EXPECT_EQ(ler(pasta() + QStringLiteral("/autostart/Zentro Backup.desktop")), backup);
    EXPECT_TRUE(QFileInfo::exists(menu + QStringLiteral("Acesso Remoto Calvori.desktop")));
    EXPECT_FALSE(QFileInfo::exists(inst(QStringLiteral("atual.txt"))));
}

// ------------------------------------------------------------ update package

class AtualizacaoTeste : public InicioTeste {
protected:
    // Skipped when bsdtar is missing; otherwise the current and older program files are planted so
    // their replacement can be seen.
    void SetUp() override
    {
        InicioTeste::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("bsdtar")).isEmpty())
            GTEST_SKIP() << "bsdtar (libarchive-tools) não instalado";
        ASSERT_TRUE(gravar(inst(QStringLiteral("zentro-vedez")), "programa atual"));
        ASSERT_TRUE(gravar(inst(QStringLiteral("old")), "programa mais antigo"));
    }
    // A package with these files (relative path -> content), in a format the
    // extractor reads, named as the update package.
    void pacote(const QList<QPair<QString, QByteArray>> &arquivos)
    {
        const QString origem = pasta() + QStringLiteral("/origem");
        for (const auto &[nome, conteudo] : arquivos)
            ASSERT_TRUE(gravar(origem + QLatin1Char('/') + nome, conteudo));
        QDir().mkpath(inst(QStringLiteral("Atualizador")));
        QStringList args{QStringLiteral("-c"), QStringLiteral("--format"), QStringLiteral("zip"), QStringLiteral("-f"),
                         inst(QString::fromLatin1(Inicio::kPacoteAtualizacao)), QStringLiteral("-C"), origem};
        for (const auto &a : arquivos)
            args.append(a.first);
        ASSERT_EQ(QProcess::execute(QStringLiteral("bsdtar"), args), 0);
    }
    // The update warning is expected to be shown before the step that installs the package runs.
    Inicio::Resultado atualizar()
    {
        Inicio::SequenciaInicio seq(banco());
        msg->esperar(u8(Inicio::kMsgAvisoAtualizacao));
        return seq.exibicao();
    }
};

TEST_F(AtualizacaoTeste, PacoteInstaladoGuardaOProgramaAnterior)
{
    // The new program is inside a folder of the package, beside a notes file.
    pacote({{QStringLiteral("versao/new"), "programa novo"}, {QStringLiteral("versao/leiame.txt"), "notas"}});
    const Inicio::Resultado r = atualizar();
    // A successful install ends this start with kMsgAtualizado: the new program replaces
    // zentro-vedez and is executable, the previous one becomes old, and no new, package or
    // extraction leftovers remain.
    EXPECT_FALSE(r.seguir);
    EXPECT_EQ(r.mensagem, u8(Inicio::kMsgAtualizado));
    EXPECT_EQ(ler(inst(QStringLiteral("zentro-vedez"))), "programa novo");
    EXPECT_TRUE(QFileInfo(inst(QStringLiteral("zentro-vedez"))).isExecutable());
    EXPECT_EQ(ler(inst(QStringLiteral("old"))), "programa atual");
    EXPECT_FALSE(QFileInfo::exists(inst(QStringLiteral("new"))));
    EXPECT_FALSE(QFileInfo::exists(inst(QString::fromLatin1(Inicio::kPacoteAtualizacao))));
    // Files come without their folders.
    EXPECT_EQ(ler(inst(QStringLiteral("leiame.txt"))), "notas");
    EXPECT_EQ(QDir(inst(QStringLiteral("Atualizador"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
}

TEST_F(AtualizacaoTeste, PacoteRuimNaoTrocaOPrograma)
{
    struct Caso {
        const char *nome;
        std::function<void(AtualizacaoTeste &)> preparar;
        QString extrator;
    };
    const QList<Caso> casos{
        {"danificado",
         [this](AtualizacaoTeste &) {
             gravar(inst(QString::fromLatin1(Inicio::kPacoteAtualizacao)), QByteArray("Rar!\x1a\x07\x00lixo", 11));
         },
         QStringLiteral("bsdtar")},
        {"sem o novo programa",
         [this](AtualizacaoTeste &) { pacote({{QStringLiteral("leiame.txt"), "notas"}}); }, QStringLiteral("bsdtar")},
        {"sem descompactador",
         [this](AtualizacaoTeste &) { pacote({{QStringLiteral("new"), "novo"}}); },
         QStringLiteral("descompactador-que-nao-existe")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The package and the source folder from the previous case are cleared first.
        QFile::remove(inst(QString::fromLatin1(Inicio::kPacoteAtualizacao)));
        QDir(pasta() + QStringLiteral("/origem")).removeRecursively();
        c.preparar(*this);
        Inicio::SequenciaInicio seq(banco());
        // The third case names an extractor that cannot be found.
        seq.extrator = c.extrator;
        msg->esperar(u8(Inicio::kMsgAvisoAtualizacao));
        const Inicio::Resultado r = seq.exibicao();
        // Start-up goes on in the current version, after saying why.
        EXPECT_TRUE(r.seguir);
        EXPECT_EQ(r.tipo, Mensagem::Tipo::Erro);
        EXPECT_TRUE(r.mensagem.startsWith(u8("Não foi possível instalar a atualização do sistema."))) << r.mensagem.toStdString();
        EXPECT_EQ(ler(inst(QStringLiteral("zentro-vedez"))), "programa atual");
        EXPECT_EQ(ler(inst(QStringLiteral("old"))), "programa mais antigo");
        EXPECT_FALSE(QFileInfo::exists(inst(QStringLiteral("leiame.txt"))));
        EXPECT_TRUE(QFileInfo::exists(inst(QString::fromLatin1(Inicio::kPacoteAtualizacao))));
    }
}

// ------------------------------------------------------------ single copy

TEST_F(InicioTeste, SegundaCopiaRecusadaEAPrimeiraSegue)
{
    // Two locks with the same name and folder: the second is refused with an information message;
    // once it is gone the first still holds its lock and file, and after release a third can take
    // it.
    InstanciaUnica primeira(QStringLiteral("InstanciaIniciada"), pasta());
    EXPECT_TRUE(Inicio::verificarInstanciaUnica(primeira).seguir);
    {
        InstanciaUnica segunda(QStringLiteral("InstanciaIniciada"), pasta());
        const Inicio::Resultado r = Inicio::verificarInstanciaUnica(segunda);
        EXPECT_FALSE(r.seguir);
        EXPECT_EQ(r.mensagem, u8("Atenção: O programa já está aberto, maximize através da barra iniciar do windows!"));
        EXPECT_EQ(r.titulo, u8("Atenção"));
        EXPECT_EQ(r.tipo, Mensagem::Tipo::Informacao);
    }
    EXPECT_TRUE(primeira.tomada());
    EXPECT_TRUE(QFileInfo::exists(primeira.arquivo()));
    primeira.liberar();
    InstanciaUnica terceira(QStringLiteral("InstanciaIniciada"), pasta());
    EXPECT_TRUE(terceira.tomar());
}

TEST_F(InicioTeste, TravaDeCopiaQueTerminouMalEAssumida)
{
    // The lock of a process that no longer runs.
    ASSERT_TRUE(gravar(pasta() + QStringLiteral("/InstanciaIniciada.lock"), "999999\nzentro-vedez\n\n"));
    InstanciaUnica nova(QStringLiteral("InstanciaIniciada"), pasta());
    EXPECT_TRUE(nova.tomar());
}

// ------------------------------------------------------------ database locator

TEST_F(InicioTeste, LocalizadorGravaOCaminhoComoUnicaLinha)
{
    // An empty path is refused with a warning and nothing is written.
    TFrmLocalizaBD f;
    f.arquivoParam = inst(QStringLiteral("param.ini"));
    msg->esperar(u8("Caminho Inválido!"));
    f.btnConfirmarClick();
    EXPECT_FALSE(QFileInfo::exists(f.arquivoParam));
    EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Aviso);

    // Quotes around a pasted path are stripped; the path is written alone on one line and the
    // dialog is accepted.
    f.edtCaminho->setText(QStringLiteral("\"/srv/dados/QUINTARA.FDB\""));
    msg->esperar(u8("Localização do Banco de Dados Registrada com Sucesso! O Sistema Precisa Ser Reiniciado!"));
    f.btnConfirmarClick();
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(ler(f.arquivoParam), "/srv/dados/QUINTARA.FDB\n");
    // The next start reads it in the older form.
    EXPECT_EQ(Inicio::lerParam(f.arquivoParam).CAMINHO, QStringLiteral("/srv/dados/QUINTARA.FDB"));
}

TEST_F(InicioTeste, LocalizadorCanceladoNaoGravaNada)
{
    // Cancelling warns that the system cannot start without a database, rejects the dialog and
    // writes no file, even with a path typed.
    TFrmLocalizaBD f;
    f.arquivoParam = inst(QStringLiteral("param.ini"));
    f.edtCaminho->setText(QStringLiteral("/srv/Q.FDB"));
    msg->esperar(u8("O Sistema Não Pode Ser Iniciado sem um Banco de Dados!"));
    f.btnCancelarClick();
    EXPECT_EQ(f.result(), int(QDialog::Rejected));
    EXPECT_FALSE(QFileInfo::exists(f.arquivoParam));
}

TEST(InicioLocalizador, CaminhoColadoEntreAspas)
{
    // A matching pair of quotes around the path is removed; unquoted paths stay as typed.
    EXPECT_EQ(Inicio::limparCaminhoColado(QStringLiteral("\"C:\\Quintara\\Q.FDB\"")), QStringLiteral("C:\\Quintara\\Q.FDB"));
    EXPECT_EQ(Inicio::limparCaminhoColado(QStringLiteral("'/srv/a b/Q.FDB'")), QStringLiteral("/srv/a b/Q.FDB"));
    EXPECT_EQ(Inicio::limparCaminhoColado(QStringLiteral("/srv/Q.FDB")), QStringLiteral("/srv/Q.FDB"));
    EXPECT_EQ(Inicio::limparCaminhoColado(QStringLiteral("C:\\Q.FDB")), QStringLiteral("C:\\Q.FDB"));
    // A lone quote is not a pair and stays.
    EXPECT_EQ(Inicio::limparCaminhoColado(QStringLiteral("\"")), QStringLiteral("\""));
    // Other marks around a drive path go too.
    EXPECT_EQ(Inicio::limparCaminhoColado(u8("«C:\\Quintara\\Q.FDB»")), QStringLiteral("C:\\Quintara\\Q.FDB"));
    // A server named with two letters, or a folder with a colon, is left as typed.
    for (const char *intacto : {"db:/dados/Q.FDB", "s1:C:\\Dados\\Q.FDB", "/a:b/Q.FDB"})
        EXPECT_EQ(Inicio::limparCaminhoColado(QString::fromLatin1(intacto)), QString::fromLatin1(intacto)) << intacto;
}

// ------------------------------------------------------------ splash gauge

TEST_F(InicioTeste, SplashRodaOsPassosNasPosicoesDoMedidor)
{
    // The file is in the old one-line form and the database closed, so the splash has both to
    // convert and to connect.
    instalacaoCompleta();
    param((bancoModelo + QStringLiteral("\n")).toUtf8());
    banco().desconectar();
    Inicio::SequenciaInicio seq(banco());
    seq.formatoData = QStringLiteral("dd/MM/yyyy");
    TFrmSplash s(seq);
    EXPECT_EQ(s.lblVersao->text(), u8("Versão 5.0"));
    EXPECT_EQ(s.lblStatus->text(), QStringLiteral("Iniciando Zentro Vedez..."));
    // With no pause each tick runs its action at once.
    s.pausaAcao = 0;
    int ticks = 0;
    // The 200-tick cap keeps a stuck splash from looping for ever.
    while (s.result() != QDialog::Accepted && ticks < 200) {
        s.tmrInicioTimer();
        ++ticks;
        // After the action at 1 the file has its current form; the connection comes at 50.
        if (s.Gauge1->value() == 2) {
            EXPECT_TRUE(ler(inst(QStringLiteral("param.ini"))).contains("[BD]"));
        }
        if (s.Gauge1->value() == 11) {
            EXPECT_FALSE(banco().conectada());
        }
        if (s.Gauge1->value() == 51) {
            EXPECT_TRUE(banco().conectada());
        }
    }
    EXPECT_EQ(s.result(), int(QDialog::Accepted));
    // 101 ticks to reach acceptance, which fixes the number of gauge positions the sequence walks.
    EXPECT_EQ(ticks, 101);
    EXPECT_TRUE(QFileInfo(inst(QStringLiteral("BANCO DE DADOS/Backups"))).isDir());
}

TEST_F(InicioTeste, EsperaPorRegistroPresoVemDoArquivoDaEstacao)
{
    // The connection made at start-up waits for a held row as long as the
    // workstation file says; absent or unreadable, the default.
    const struct {
        const char *linha;
        int esperado;
    } casos[] = {{"ESPERA_BLOQUEIO=3\n", 3},
                 {"", ConexaoBanco::kEsperaBloqueioPadrao},
                 {"ESPERA_BLOQUEIO=muito\n", ConexaoBanco::kEsperaBloqueioPadrao},
                 {"ESPERA_BLOQUEIO=0\n", ConexaoBanco::kEsperaBloqueioPadrao}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linha);
        instalacaoCompleta();
        // %2 places the line inside the BD section, after CAMINHO.
        param(QStringLiteral("[BD]\nCAMINHO=%1\n%2[CONFIG]\nTIPO_PC=NORMA\nNOME_PC=RECEPCAO\nPERMITIDO=\n")
                  .arg(bancoModelo, QString::fromLatin1(c.linha))
                  .toUtf8());
        // The wait is set to 7 beforehand, so the result shows that step 50 set it; a missing,
        // non-numeric or zero value gives the default.
        banco().definirEsperaBloqueio(7);
        banco().desconectar();
        Inicio::SequenciaInicio seq(banco());
        ASSERT_TRUE(seq.passo(50).seguir);
        EXPECT_EQ(banco().esperaBloqueio(), c.esperado);
    }
}

TEST_F(InicioTeste, SplashParaNoPrimeiroPassoQueFalha)
{
    instalacaoCompleta();
    // The first required file is removed, so the splash must stop at the check at position 10.
    QFile::remove(inst(QStringLiteral("snd/entrou.wav")));
    banco().desconectar();
    Inicio::SequenciaInicio seq(banco());
    seq.formatoData = QStringLiteral("dd/MM/yyyy");
    TFrmSplash s(seq);
    s.pausaAcao = 0;
    msg->esperar(mensagemArquivo(QStringLiteral("Arquivo  >>   entrou.wav   << não encontrado!")));
    // Ticks go on until the gauge reaches 100, the expected message has been shown or 200 ticks
    // pass.
    for (int i = 0; i < 200 && s.Gauge1->value() < 100 && msg->pendentes() > 0; ++i)
        s.tmrInicioTimer();
    EXPECT_EQ(s.result(), int(QDialog::Rejected));
    EXPECT_EQ(s.Gauge1->value(), 10);
    EXPECT_FALSE(banco().conectada());
}

TEST_F(InicioTeste, FecharSplashEncerraAsCopiasDoPrograma)
{
    Inicio::SequenciaInicio seq(banco());
    TFrmSplash s(seq);
    // Answering No ends nothing; answering Yes ends the copies of the program by name, rejects the
    // splash and finally shows a warning.
    msg->esperar(u8("Deseja encerrar a execução do sistema?"), Mensagem::Nao);
    s.imgFecharClick();
    EXPECT_TRUE(processos.encerrados.isEmpty());
    msg->esperar(u8("Deseja encerrar a execução do sistema?"), Mensagem::Sim);
    s.imgFecharClick();
    EXPECT_EQ(processos.encerrados, QStringList{QStringLiteral("zentro-vedez")});
    EXPECT_EQ(s.result(), int(QDialog::Rejected));
    EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Aviso);
}

TEST_F(InicioTeste, ErroInesperadoNumPassoEncerraComOTextoDoErro)
{
    instalacaoCompleta();
    // A database from another system: the table of the posted nights is missing.
    banco().executar(QStringLiteral("DROP TABLE ATUALIZACAO"));
    const Inicio::Resultado r = iniciar();
    EXPECT_FALSE(r.seguir);
    EXPECT_EQ(r.tipo, Mensagem::Tipo::Erro);
    // In Portuguese; the engine's words, naming the table, behind the details.
    EXPECT_EQ(r.mensagem, u8("O banco de dados não tem uma tabela que o programa usa (banco de outra versão)."));
    EXPECT_TRUE(r.detalhes.contains(QStringLiteral("ATUALIZACAO"))) << r.detalhes.toStdString();
}

// Qt's own dialogs (print, page setup, files, the standard buttons) speak
// Portuguese like the rest of the program once start-up loaded Qt's
// translations.
TEST(InicioTraducoes, DialogosDoQtEmPortugues)
{
    // The translations are loaded as start-up loads them, then looked up in three Qt contexts.
    Inicio::traduzirDialogosPadrao(*QCoreApplication::instance());
    const struct {
        const char *contexto, *texto, *traducao;
    } casos[] = {
        {"QPrintPreviewDialog", "Print", "Imprimir"},
        {"QPlatformTheme", "Cancel", "Cancelar"},
        {"QPrintDialog", "Print", "Imprimir"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(QCoreApplication::translate(c.contexto, c.texto), QString::fromUtf8(c.traducao))
            << c.contexto << " / " << c.texto;
}

// The save dialog as the user sees it: every label, button, header and the
// kind of each entry ("Pasta", not "Folder") in Portuguese.
TEST(InicioTraducoes, DialogoDeArquivoSemTextoEmIngles)
{
    // A non-native save dialog in detail view, never put on screen, over a folder holding one
    // subfolder and one PDF.
    Inicio::traduzirDialogosPadrao(*QCoreApplication::instance());
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QDir(pasta.path()).mkdir(QStringLiteral("relatorios"));
    QFile arquivo(pasta.path() + QStringLiteral("/extrato.pdf"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    QFileDialog d(nullptr, QStringLiteral("Salvar Relatório"), pasta.path(), QStringLiteral("Arquivos PDF (*.pdf)"));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setViewMode(QFileDialog::Detail);
    d.setAttribute(Qt::WA_DontShowOnScreen);
    d.show();
    auto *modelo = d.findChild<QFileSystemModel *>();
    ASSERT_NE(modelo, nullptr);
    QElapsedTimer t;
    t.start();
    // The file model fills in asynchronously, so events are pumped until the folder shows its two
    // entries or five seconds pass.
    while (modelo->rowCount(modelo->index(pasta.path())) < 2 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Every label, button text and tooltip, combo item, view header and cell is gathered.
    QStringList textos;
    for (QLabel *l : d.findChildren<QLabel *>())
        textos << l->text();
    for (QAbstractButton *b : d.findChildren<QAbstractButton *>())
        textos << b->text() << b->toolTip();
    for (QComboBox *c : d.findChildren<QComboBox *>())
        for (int i = 0; i < c->count(); ++i)
            textos << c->itemText(i);
    for (QAbstractItemView *v : d.findChildren<QAbstractItemView *>()) {
        QAbstractItemModel *m = v->model();
        const QModelIndex raiz = v->rootIndex();
        for (int c = 0; c < m->columnCount(raiz); ++c) {
            textos << m->headerData(c, Qt::Horizontal).toString();
            for (int r = 0; r < m->rowCount(raiz); ++r)
                textos << m->data(m->index(r, c, raiz)).toString();
        }
    }
    // The folder's kind must read Pasta.
    EXPECT_TRUE(textos.contains(QStringLiteral("Pasta"))) << textos.join(QLatin1Char('|')).toStdString();
    const QStringList ingles{QStringLiteral("Folder"), QStringLiteral("File"), QStringLiteral("Drive"),
                             QStringLiteral("Unknown"), QStringLiteral("Look in:"), QStringLiteral("File name:"),
                             QStringLiteral("Files of type:"), QStringLiteral("Save"), QStringLiteral("Cancel"),
                             QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
                             QStringLiteral("Date Modified"), QStringLiteral("Back"), QStringLiteral("Forward"),
                             QStringLiteral("Parent Directory"), QStringLiteral("Create New Folder"),
                             QStringLiteral("Detail View"), QStringLiteral("List View"), QStringLiteral("pdf File"),
                             QStringLiteral("Computer"), QStringLiteral("My Computer")};
    for (const QString &texto : textos) {
        // Ampersands are mnemonic marks, so they are removed before comparing with the English
        // texts.
        const QString limpo = QString(texto).remove(QLatin1Char('&'));
        EXPECT_FALSE(ingles.contains(limpo)) << limpo.toStdString();
    }
}

