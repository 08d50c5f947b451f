// The support console as the support person uses it: each tool's button,
// its message and whether the console stays open, the import with its
// errors, and the commands the subsystem hands the main window.
#include "base/Comandos.h"
#include "base/Telas.h"
#include "core/PainelSuporte.h"
#include "integration/Comandos.h"
#include "integration/ImportacaoClientes.h"
#include "integration/TransferenciaPDV.h"
#include "integration/UnitSuporte.h"
#include "support/TelasTeste.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// Fixture for the console tests. TearDown releases every screen the test left registered and
// clears PainelSuporte::abrirSuporte, so the hook that registrarComandos sets in
// ComandosDaIntegracao does not reach the next test.
class Console : public TelasTeste {
protected:
    void TearDown() override
    {
        Telas::liberarTodas();
        PainelSuporte::abrirSuporte = nullptr;
        TelasTeste::TearDown();
    }
};

// Records only the names passed to registrarComando; timer tasks, daily tasks and opening hooks
// are accepted and dropped, so registering the integration commands runs none of them.
class Registro : public RegistroComandos {
public:
    void registrarComando(const QString &nome, std::function<void()>) override { nomes << nome; }
    void adicionarTarefaTimer1(std::function<void()>) override {}
    void adicionarTarefaTimer2(std::function<void()>) override {}
    void adicionarTarefaDoDia(CriarTarefa) override {}
    void definirAbertura(Abertura, std::function<void()>) override {}
    QStringList nomes;
};

} // namespace

// Registering the integration commands must add the three named commands and set
// PainelSuporte::abrirSuporte; calling that hook then has to build a TFrmSuporte with the expected
// title, the same object the global FrmSuporte points to.
TEST_F(Console, ComandosDaIntegracao)
{
    Registro r;
    Integracao::registrarComandos(r);
    EXPECT_TRUE(r.nomes.contains(QStringLiteral("dxBarLargeButton39Click")));
    EXPECT_TRUE(r.nomes.contains(QStringLiteral("dxBarLargeButton47Click")));
    EXPECT_TRUE(r.nomes.contains(QStringLiteral("btnNonoDigitoClick")));
    ASSERT_TRUE(bool(PainelSuporte::abrirSuporte));
    bool aberta = false;
    // The lambda receives the form the hook opens and answers Rejected, so the test checks the
    // form without a user closing it; aberta proves the hook reached it.
    Telas::interceptar<TFrmSuporte>([&](TFrmSuporte *f) {
        aberta = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Zentro Zurerodi Suporte"));
        EXPECT_EQ(FrmSuporte, f);
        return int(QDialog::Rejected);
    });
    PainelSuporte::abrirSuporte();
    EXPECT_TRUE(aberta);
}

// Each case gives a button, the message its click must show, and whether the console then closes
// with Accepted; for example btnFormasDespesas and btnPessoas leave it open. A new TFrmSuporte per
// case keeps one tool's result out of the next.
TEST_F(Console, FerramentasFechamOuFicamConformeOTexto)
{
    struct Caso {
        // A pointer to member lets one loop click a different button on each fresh form through
        // (tela.*c.botao).
        QPushButton *TFrmSuporte::*botao;
        const QString *mensagem;
        bool fecha;
    } casos[] = {
        {&TFrmSuporte::btnEntradas, &Suporte::kMsgRealizada, true},
        {&TFrmSuporte::btnFormasPagamento, &Suporte::kMsgRealizada, true},
        {&TFrmSuporte::btnFormasDespesas, &Suporte::kMsgRealizada, false},
        {&TFrmSuporte::btnFuncionarios, &Suporte::kMsgRealizada, true},
        {&TFrmSuporte::btnAcentos, &Suporte::kMsgRealizada, true},
        {&TFrmSuporte::btnPessoas, &Suporte::kMsgConcluida, false},
    };
    for (const Caso &c : casos) {
        TFrmSuporte tela;
        tela.show();
        // The message is queued before the click; pendentes() at 0 afterwards shows it was shown.
        // A null mensagem queues nothing.
        if (c.mensagem)
            msg->esperar(*c.mensagem);
        (tela.*c.botao)->click();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(tela.result() == QDialog::Accepted, c.fecha) << (tela.*c.botao)->text().toStdString();
        EXPECT_TRUE(tela.Progresso->isHidden());
    }
}

// Client 2 is stored as 'JOSÉ', and the added CHECK refuses the name 'JOSE', so the accents tool
// fails on that row: one error box naming client 2, the console not accepted, the progress bar
// hidden and the stored name unchanged.
TEST_F(Console, ErroDeUmaFerramentaNumaCaixaEConsoleAberto)
{
    banco().executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME) VALUES (2, 'JOSÉ')"));
    banco().executar(QStringLiteral("ALTER TABLE CLIENTE ADD CONSTRAINT CHK_RECUSA CHECK (NOME <> 'JOSE')"));
    TFrmSuporte tela;
    tela.show();
    // Queues one message whose text the test then reads through mostradas().
    msg->esperar(QString());
    tela.btnAcentos->click();
    ASSERT_EQ(msg->mostradas().size(), 1);
    EXPECT_EQ(msg->mostradas()[0].tipo, Mensagem::Tipo::Erro);
    EXPECT_TRUE(msg->mostradas()[0].texto.startsWith(QStringLiteral("O banco de dados recusou o cliente 2 (JOSÉ). Nada foi alterado.")))
        << msg->mostradas()[0].texto.toStdString();
    EXPECT_NE(tela.result(), int(QDialog::Accepted));
    EXPECT_TRUE(tela.Progresso->isHidden());
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT NOME FROM CLIENTE WHERE ID_CLIENTE = 2")).toString(), QStringLiteral("JOSÉ"));
}

// A walk-in row whose FORMA_PAG is 'Pix' is not recognised by the payment-forms tool: it is listed
// in one message and left as it was, then the usual success message follows, both queued in that
// order.
TEST_F(Console, FormasDesconhecidasSaoListadas)
{
    banco().executar(QStringLiteral("INSERT INTO WALK_IN (ID_WALK_IN, DATA_ENTRADA, DATA_SAIDA, BAIXA, FORMA_PAG, VALOR_DIARIA) "
                                    "VALUES (4, '2025-03-01', '2025-03-02', 'S', 'Pix', 10)"));
    TFrmSuporte tela;
    msg->esperar(QStringLiteral("Estes registros foram deixados como estavam:\nEntrada 4: forma de pagamento \"Pix\" desconhecida"));
    msg->esperar(Suporte::kMsgRealizada);
    tela.btnFormasPagamento->click();
    EXPECT_EQ(msg->pendentes(), 0);
}

// Five lines are written: Ana and Dani are complete, Bia has an empty date, Caio has the date 'x',
// and one line has a single field; three errors are expected and only the two complete clients
// stored.
TEST_F(Console, ImportacaoComErrosNoMemo)
{
    const QString arquivo = pasta() + QStringLiteral("/clientes.txt");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Builds one CRLF line of 14 pipe-separated fields, all quoted except the fourth, the date,
    // which is left bare so an empty or bad date can be written.
    auto linha = [](const char *nome, const char *data) {
        return QStringLiteral("\"1\"|\"%1\"|\"\"|%2|\"\"|\"SP\"|\"\"|\"\"|\"\"|\"\"|\"\"|\"\"|\"\"|\"\"\r\n")
            .arg(QString::fromUtf8(nome), QString::fromLatin1(data));
    };
    f.write((linha("Ana D'Ávila", "1980-05-20") + linha("Bia", "") + linha("Caio", "x") + QStringLiteral("\"so isso\"\r\n")
             + linha("Dani", "1990-01-01"))
                .toUtf8());
    f.close();
    TFrmSuporte tela;
    tela.show();
    EXPECT_FALSE(tela.btnImportar->isEnabled()); // no file yet: nothing to import
    tela.btnImportar->click();
    // The base starts with one client; a click with no file chosen must leave it at one.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTE")), 1);
    tela.arquivoImportacaoEscolhido(arquivo);
    EXPECT_EQ(tela.lblTotalReg->text(), QStringLiteral("5"));
    // Choosing the file only reads it: Memo1 shows the five lines, separated by four newlines, and
    // lblTotalReg the count, before any import.
    EXPECT_EQ(tela.Memo1->toPlainText().count(QLatin1Char('\n')), 4);
    msg->esperar(QStringLiteral("Erros: 3"));
    tela.btnImportar->click();
    // After the import the label shows processed over total, here all 5 of 5.
    EXPECT_EQ(tela.lblTotalReg->text(), QStringLiteral("5/5"));
    EXPECT_EQ(tela.MemoErros->toPlainText().split(QLatin1Char('\n')).size(), 3);
    // Names are stored upper-cased with the accent and apostrophe kept; the client present before
    // the import is no longer listed.
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT LIST(NOME, ';') FROM CLIENTE")).toString(), QStringLiteral("ANA D'ÁVILA;DANI"));
    EXPECT_TRUE(tela.Progresso->isHidden());
}

// semAspas drops surrounding double quotes from a path and leaves an unquoted path as it is.
TEST_F(Console, NomeEntreAspasPerdeAsAspas)
{
    EXPECT_EQ(TFrmSuporte::semAspas(QStringLiteral("\"C:\\BD\\ANTIGO.FDB\"")), QStringLiteral("C:\\BD\\ANTIGO.FDB"));
    EXPECT_EQ(TFrmSuporte::semAspas(QStringLiteral("/tmp/antigo.fdb")), QStringLiteral("/tmp/antigo.fdb"));
}

// The current base has client 2 with a phone number lacking its area code; a copy of the model
// base, renamed antigo.fdb, has the same client with '(11)'. The tool, started on the old base
// typed into the panel, must copy that prefixed number into the current base.
TEST_F(Console, CorrecaoDDDsMostraOPainelEIniciaNoBancoEscolhido)
{
    banco().executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, FONE_1) VALUES (2, 'ANA', '3456-7890')"));
    const QString antigo = pasta() + QStringLiteral("/antigo.fdb");
    ASSERT_TRUE(QFile::rename(copiarBancoModelo(pasta()), antigo));
    {
        // A separate connection prepares the old base and is closed when the block ends, before
        // the tool opens the same file.
        ConexaoBanco c(QStringLiteral("prep"), antigo);
        c.conectar();
        c.executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, FONE_1, FAX) VALUES (2, 'ANA', '(11)3456-7890', '')"));
        c.desconectar();
    }
    TFrmSuporte tela;
    tela.show();
    EXPECT_TRUE(tela.pnlBDAntigo->isHidden());
    tela.btnDDDs->click();
    EXPECT_FALSE(tela.pnlBDAntigo->isHidden());
    tela.edtBDAntigo->setText(antigo);
    msg->esperar(Suporte::kMsgExecutada);
    tela.btnIniciar->click();
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT FONE_1 FROM CLIENTE WHERE ID_CLIENTE = 2")).toString(),
              QStringLiteral("(11)3456-7890"));
    // The console stays open after the tool: its result is still 0.
    EXPECT_EQ(tela.result(), 0);
}

// A transfer that succeeds copies the seller into the companion, shows its message and hides the
// progress bar. After the connection is closed and pointed at a folder that does not exist, the
// next transfer shows the not-found message and the console stays open.
TEST_F(Console, TransferenciaAvisaOResultadoEFicaAberto)
{
    prepararCompanheiros();
    TFrmSuporte tela;
    tela.show();
    msg->esperar(TransferenciaPDV::kMsgSucesso);
    tela.btnTransferir->click();
    EXPECT_EQ(DM->ConexaoPDV.valor(QStringLiteral("SELECT NOME FROM VENDEDOR")).toString(), QStringLiteral("LOJA (VENDA)"));
    EXPECT_TRUE(tela.Progresso->isHidden());

    DM->ConexaoPDV.desconectar();
    DM->ConexaoPDV.definirCaminho(pasta() + QStringLiteral("/sem-pdv/BANCO.FDB"));
    msg->esperar(TransferenciaPDV::kMsgNaoEncontrado);
    tela.btnTransferir->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_NE(tela.result(), int(QDialog::Accepted));
}

TEST_F(Console, ImportarComArquivoIlegivelNaoApagaOsClientes)
{
    banco().executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME) VALUES (2, 'ANA')"));
    const QString bom = pasta() + QStringLiteral("/clientes.txt");
    {
        QFile f(bom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"1\"|\"BIA\"|\"\"|1980-05-20|\"\"|\"SP\"|\"\"|\"\"|\"\"|\"\"|\"\"|\"\"|\"\"|\"\"\r\n");
    }
    const QString ilegivel = pasta() + QStringLiteral("/nao-existe/clientes.txt");
    const auto clientes = [&] { return banco().valor(QStringLiteral("SELECT LIST(NOME, ';') FROM CLIENTE")).toString(); };
    const QString antes = clientes();
    TFrmSuporte tela;
    tela.show();

    // A name that cannot be read, chosen after a file that was: its error,
    // then "Importar" reads nothing and deletes nothing.
    tela.arquivoImportacaoEscolhido(bom);
    EXPECT_EQ(tela.lblTotalReg->text(), QStringLiteral("1"));
    msg->esperar(QString());
    // Choosing an unreadable name returns false and resets the count and Memo1, so the good file
    // read just before can no longer be imported.
    EXPECT_FALSE(tela.arquivoImportacaoEscolhido(ilegivel));
    EXPECT_EQ(tela.lblTotalReg->text(), QStringLiteral("0"));
    EXPECT_TRUE(tela.Memo1->toPlainText().isEmpty());
    msg->esperar(QString());
    tela.btnImportar->click();
    // Two messages: the one from choosing the unreadable file and the error from Importar.
    ASSERT_EQ(msg->mostradas().size(), 2);
    EXPECT_EQ(msg->mostradas()[1].tipo, Mensagem::Tipo::Erro);
    EXPECT_TRUE(msg->mostradas()[1].texto.startsWith(Suporte::kMsgArquivoNaoLido)) << msg->mostradas()[1].texto.toStdString();
    EXPECT_EQ(clientes(), antes);
    EXPECT_TRUE(tela.MemoErros->toPlainText().isEmpty());

    // A name typed over a file read (not yet read itself): the same.
    tela.arquivoImportacaoEscolhido(bom);
    // The typed name, not the file read before, is what Importar uses.
    tela.edtArquivo->setText(ilegivel);
    msg->esperar(QString());
    tela.btnImportar->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_TRUE(msg->mostradas().last().texto.startsWith(Suporte::kMsgArquivoNaoLido));
    EXPECT_EQ(clientes(), antes);

    // A readable name typed and never read: read, then imported.
    tela.edtArquivo->setText(bom);
    msg->esperar(Importacao::kMsgSucesso);
    tela.btnImportar->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(clientes(), QStringLiteral("BIA"));
}

TEST_F(Console, UmSegundoCliqueDuranteAFerramentaNaoARodaDeNovo)
{
    const QString arquivo = pasta() + QStringLiteral("/clientes.txt");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const char *nome : {"ANA", "BIA", "CAIO"})
            f.write(QStringLiteral("\"1\"|\"%1\"|\"\"|1980-05-20|\"\"|\"SP\"|\"\"|\"\"|\"\"|\"\"|\"\"|\"\"|\"\"|\"\"\r\n")
                        .arg(QString::fromLatin1(nome))
                        .toUtf8());
    }
    TFrmSuporte tela;
    tela.show();
    tela.arquivoImportacaoEscolhido(arquivo);

    // A click a running tool lets through its window events reaches a
    // disabled button: the import runs once, keys 1 to 3, the generator at 3.
    QList<QPushButton *> botoes = {tela.btnImportar, tela.btnPessoas, tela.btnTransferir, tela.btnIniciar};
    int cliques = 0;
    QTimer relogio;
    relogio.setSingleShot(true);
    // The single-shot 0 ms timer can fire only while the event loop runs, which here happens
    // inside the running tool; each time it checks that every button is disabled and clicks them
    // anyway. cliques above 0 proves it fired during the run.
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        for (QPushButton *b : botoes) {
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
            b->click();
        }
        ++cliques;
    });
    relogio.start(0);
    msg->esperar(Importacao::kMsgSucesso);
    tela.btnImportar->click();
    relogio.stop();
    EXPECT_GT(cliques, 0);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(msg->mostradas().size(), 1);
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT LIST(ID_CLIENTE || '=' || NOME, ';') FROM "
                                           "(SELECT ID_CLIENTE, NOME FROM CLIENTE ORDER BY ID_CLIENTE)"))
                  .toString(),
              QStringLiteral("1=ANA;2=BIA;3=CAIO"));
    // The client generator at 3 shows that no second run drew extra keys.
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT GEN_ID(GEN_ID_CLIENTE, 0) FROM RDB$DATABASE")).toLongLong(), 3);
    // Once the tool ends, every button is enabled again.
    for (QPushButton *b : botoes)
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();

    // A repair tool the same way: one run, one message.
    cliques = 0;
    // The same check with a repair tool; mostradas() then holds 2 because the import's message is
    // still counted.
    botoes = {tela.btnPessoas, tela.btnImportar, tela.btnAcentos};
    relogio.start(0);
    msg->esperar(Suporte::kMsgConcluida);
    tela.btnPessoas->click();
    relogio.stop();
    EXPECT_GT(cliques, 0);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(msg->mostradas().size(), 2);
    EXPECT_TRUE(tela.btnPessoas->isEnabled());
}
