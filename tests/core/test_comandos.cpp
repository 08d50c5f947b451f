// Commands of the main window: the remote-access tool (start, unpack,
// download from a real FTP server on loopback), the support panel, the news
// panel (a real HTTP server on loopback), the chat pictures, the fiscal
// command and the progress gauge of the exports.
#include "base/Caminhos.h"
#include "base/Erros.h"
#include "core/PainelNoticias.h"
#include "core/PainelSuporte.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "app/UnitQuintara.h"
#include "platform/AcessoRemoto.h"
#include "platform/Processos.h"
#include "platform/ProgramaCompanheiro.h"
#include "platform/ProgramasEstacao.h"
#include "restaurant/UnitRotinasFiscais.h"
#include "support/BancoTeste.h"
#include "core/UnitBatePapo.h"
#include "base/Telas.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QMutex>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBrowser>
#include <QThread>
#include <QToolButton>

#include <atomic>

namespace {

// Wraps QString::fromUtf8 so that literals with accented letters, such as "Não" or "Notícias",
// compare as the real text shown to the user. Without it, those bytes would be read in another
// encoding.
QString u8(const char *t) { return QString::fromUtf8(t); }

// Records what the program asks of the operating system; waiting for a
// program really runs it (the unpacking).
class ProcessosGravados : public Processos {
public:
    // Records the program and its folder and drops the arguments. It returns false only while
    // recusar is set. Nothing is launched, so a test can check both the start path and the failure
    // message without running real programs.
    bool iniciar(const QString &programa, const QStringList &argumentos, const QString &pasta) override
    {
        iniciados.append(programa);
        Q_UNUSED(argumentos);
        pastas.append(pasta);
        return !recusar;
    }
    // Records the wait and then hands the call to a real ProcessosLinux. Because of this the
    // unpacking truly runs, and the tests can check afterwards that the tool exists on disk.
    int executarEAguardar(const QString &programa, const QStringList &argumentos, const QString &pasta) override
    {
        aguardados.append(programa);
        return real.executarEAguardar(programa, argumentos, pasta);
    }
    // Only records the name and always reports success. No process is ended.
    bool encerrarProcesso(const QString &nome) override
    {
        encerrados.append(nome);
        return true;
    }
    // Records the address, for example the manufacturer's site opened by a click, and always
    // reports success.
    bool abrirDocumento(const QString &endereco) override
    {
        documentos.append(endereco);
        return true;
    }
    // Each list keeps calls in the order they were made. The tests compare them with exact
    // QStringLists, so both the order and the count matter. pastas grows together with iniciados,
    // one entry per start.
    QStringList iniciados, pastas, aguardados, encerrados, documentos;
    // Tests turn this on and off around a single command. It affects iniciar only; waiting, ending
    // and opening still succeed.
    bool recusar = false; // a program that does not start
    // Used only by executarEAguardar.
    ProcessosLinux real;
};

// A small FTP server on loopback, in its own thread (the client blocks the
// test's thread while it transfers). Passive mode only.
class ServidorFtp : public QThread {
public:
    // start() runs run() on the new thread. acquire() blocks until run() has listened and released
    // pronto. Without this, porta could still be 0 when apontarServidor copies it.
    ServidorFtp()
    {
        start();
        pronto.acquire();
    }
    // Sets the flag that both serving loops check between their 50 ms waits, then joins the
    // thread. A test that ends in the middle of a session still stops the server.
    ~ServidorFtp() override
    {
        parar = true;
        wait();
    }
    // The one file the server can send. SIZE reports its length and RETR sends it whole. Tests
    // assign it after construction; the server thread reads it only when a client asks.
    QByteArray conteudo;
    // The only login accepted by PASS. A test that changes the password gets 530 back, and the
    // client reports that as a connection error.
    QString usuario = QStringLiteral("suporte");
    QString senha = QStringLiteral("0123456789");
    // The only folder tree the server has. CWD accepts only prefixes of it, and the file exists
    // only at its full depth. A test replaces it to make CWD fail.
    QStringList pasta{QStringLiteral("www"), QStringLiteral("info"), QStringLiteral("Essenciais")};
    // 0 until run() listens on an ephemeral port. It is written by the server thread and read by
    // the test thread only after pronto has been released.
    quint16 porta = 0;

    // Returns a copy taken under the mutex, because the server thread appends while the test
    // thread reads.
    QStringList comandos()
    {
        QMutexLocker l(&m);
        return m_comandos;
    }

protected:
    // Listens on loopback with a port chosen by the system and publishes that port. It then serves
    // connections one at a time: atender returns before the next connection is accepted. The 50 ms
    // poll lets the thread see parar.
    void run() override
    {
        QTcpServer srv;
        srv.listen(QHostAddress::LocalHost, 0);
        porta = srv.serverPort();
        pronto.release();
        while (!parar) {
            if (!srv.waitForNewConnection(50))
                continue;
            // The socket is deleted when its session ends, instead of staying a child of srv until
            // srv is destroyed.
            std::unique_ptr<QTcpSocket> c(srv.nextPendingConnection());
            atender(*c);
        }
    }

private:
    // Adds the CRLF that FTP replies need, then blocks up to 2 s. This thread runs no event loop,
    // so nothing else would flush the socket.
    void responder(QTcpSocket &c, const QByteArray &r)
    {
        c.write(r + "\r\n");
        c.waitForBytesWritten(2000);
    }
    // Holds the state of one FTP session: the current folder as a list of parts, whether login
    // succeeded, and the data listener opened by the last PASV or EPSV. Each line is recorded
    // before it is answered, failed ones included. Any command other than USER or PASS gets 530
    // until login succeeds.
    void atender(QTcpSocket &c)
    {
        responder(c, "220 Servidor de teste");
        QStringList cwd;
        bool logado = false;
        QString nomeUsuario;
        std::unique_ptr<QTcpServer> dados;
        while (!parar && c.state() == QAbstractSocket::ConnectedState) {
            if (!c.canReadLine() && !c.waitForReadyRead(50))
                continue;
            while (c.canReadLine()) {
                const QString linha = QString::fromUtf8(c.readLine()).trimmed();
                // The command is the first word, upper-cased. The argument is everything after the
                // first space. "RETR AcessoRemotoCalvori.rar" gives RETR and the file name; "QUIT"
                // gives an empty argument.
                const QString cmd = linha.section(QLatin1Char(' '), 0, 0).toUpper();
                const QString arg = linha.section(QLatin1Char(' '), 1);
                {
                    QMutexLocker l(&m);
                    m_comandos.append(linha);
                }
                if (cmd == QLatin1String("USER")) {
                    nomeUsuario = arg;
                    responder(c, "331 Senha");
                } else if (cmd == QLatin1String("PASS")) {
                    // Worked out again at each PASS, so a wrong PASS after a right one ends the
                    // login.
                    logado = nomeUsuario == usuario && arg == senha;
                    responder(c, logado ? "230 Bem-vindo" : "530 Login incorreto");
                } else if (!logado) {
                    responder(c, "530 Não logado");
                } else if (cmd == QLatin1String("PWD")) {
                    responder(c, "257 \"/\"");
                } else if (cmd == QLatin1String("CWD")) {
                    // A path starting with "/" starts from the root; otherwise its parts are added
                    // to cwd. From the root, "CWD www/info" and then "CWD Essenciais" reach all
                    // three parts and get 250. With pasta set to ["outra"], "CWD www" gives
                    // ["www"], which is not a prefix, so it gets 550 and cwd stays as it was.
                    QStringList novo = arg.startsWith(QLatin1Char('/')) ? QStringList() : cwd;
                    for (const QString &p : arg.split(QLatin1Char('/'), Qt::SkipEmptyParts))
                        novo.append(p);
                    if (novo.size() <= pasta.size() && pasta.mid(0, novo.size()) == novo) {
                        cwd = novo;
                        responder(c, "250 OK");
                    } else {
                        responder(c, "550 Pasta inexistente");
                    }
                } else if (cmd == QLatin1String("TYPE")) {
                    // Any type is accepted and echoed back. The server sends bytes unchanged
                    // whatever the client asked for.
                    responder(c, "200 Tipo " + arg.toUtf8());
                } else if (cmd == QLatin1String("SIZE")) {
                    // Succeeds only at the full folder depth and for AcessoRemoto::nomeArquivo().
                    // The 213 reply carries the byte count, and the download test expects the
                    // gauge maximum to equal it.
                    if (arquivoExiste(cwd, arg))
                        responder(c, "213 " + QByteArray::number(conteudo.size()));
                    else
                        responder(c, "550 Arquivo inexistente");
                } else if (cmd == QLatin1String("REST")) {
                    // The restart position is acknowledged but never used. RETR always sends the
                    // content from its first byte.
                    responder(c, "350 Posição " + arg.toUtf8());
                } else if (cmd == QLatin1String("EPSV") || cmd == QLatin1String("PASV")) {
                    // Each PASV or EPSV opens a new listener on an ephemeral port and drops the
                    // previous one. PASV splits the port into two bytes: port 50000 is sent as
                    // 195,80, because 195×256+80 = 50000.
                    dados = std::make_unique<QTcpServer>();
                    dados->listen(QHostAddress::LocalHost, 0);
                    const quint16 p = dados->serverPort();
                    if (cmd == QLatin1String("EPSV"))
                        responder(c, "229 Modo passivo estendido (|||" + QByteArray::number(p) + "|)");
                    else
                        responder(c, "227 Modo passivo (127,0,0,1," + QByteArray::number(p / 256) + ","
                                         + QByteArray::number(p % 256) + ")");
                } else if (cmd == QLatin1String("RETR")) {
                    // A transfer needs the file at the current folder and an earlier PASV or EPSV.
                    // Otherwise it gets 550, and continue moves on to the next buffered line.
                    if (!arquivoExiste(cwd, arg) || !dados) {
                        responder(c, "550 Arquivo inexistente");
                        continue;
                    }
                    // The 150 reply goes out before the data connection is taken. If the client
                    // has not connected yet, the server waits up to 5 s for it.
                    responder(c, "150 Enviando " + QByteArray::number(conteudo.size()) + " bytes");
                    if (!dados->hasPendingConnections())
                        dados->waitForNewConnection(5000);
                    std::unique_ptr<QTcpSocket> d(dados->nextPendingConnection());
                    if (d) {
                        // The socket is detached from dados. Otherwise dados.reset() below would
                        // delete it as a child while d still owns it, and d's destructor would
                        // delete it again.
                        d->setParent(nullptr);
                        // Sends 16 KB pieces and waits for each one. A 200 000-byte file takes 13
                        // writes: 12 × 16384 = 196 608 bytes, and the last write carries 3 392.
                        for (qsizetype i = 0; i < conteudo.size(); i += 16384) {
                            d->write(conteudo.mid(i, 16384));
                            d->waitForBytesWritten(5000);
                        }
                        // Closing the data connection is how the client learns the file has ended.
                        // The 226 reply is sent only after that.
                        d->disconnectFromHost();
                        if (d->state() != QAbstractSocket::UnconnectedState)
                            d->waitForDisconnected(2000);
                    }
                    // Each transfer uses up its listener, so a second RETR needs a new PASV or
                    // EPSV.
                    dados.reset();
                    responder(c, "226 Transferência completa");
                } else if (cmd == QLatin1String("QUIT")) {
                    // Replies 221 and returns, which ends the session so run() can accept the next
                    // client.
                    responder(c, "221 Até logo");
                    c.disconnectFromHost();
                    return;
                } else {
                    // Unknown commands get 502 but are still recorded in m_comandos.
                    responder(c, "502 Comando não implementado");
                }
            }
        }
    }
    // True only when cwd equals the whole of pasta and the name is AcessoRemoto::nomeArquivo().
    bool arquivoExiste(const QStringList &cwd, const QString &nome) const
    {
        return cwd == pasta && nome == AcessoRemoto::nomeArquivo();
    }

    // pronto is released once, by run(). parar is atomic because the test thread writes it while
    // the server thread reads it. m guards m_comandos.
    QSemaphore pronto;
    std::atomic<bool> parar{false};
    QMutex m;
    QStringList m_comandos;
};

// The progress panel, as the download uses it, recorded.
class PainelGravado : public AcessoRemoto::PainelProgresso {
public:
    // mostrar and esconder go into one list so that their order can be checked. visivel keeps the
    // last state.
    void mostrar() override { eventos.append(QStringLiteral("mostrar")); visivel = true; }
    void esconder() override { eventos.append(QStringLiteral("esconder")); visivel = false; }
    void status(const QString &t) override { estados.append(t); }
    // maximoGauge stays -1 until maximo is called, so a test can tell whether it was called at
    // all.
    void maximo(qint64 m) override { maximoGauge = m; }
    void posicao(qint64 p) override { posicoes.append(p); }
    void taxa(const QString &t) override { taxas.append(t); }
    QStringList eventos, estados, taxas;
    QList<qint64> posicoes;
    qint64 maximoGauge = -1;
    bool visivel = false;
};

// Sends only a left-button release at (2,2), with no press first. sendEvent delivers it before
// returning, so the effect of the click can be checked on the next line.
void clicar(QWidget *w)
{
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Each test starts logged in as ADMIN on workstation SERVIDOR, with parameters reloaded. Every
// start, wait, end and document open goes to the recorder, so no real program is ever launched.
class ComandosTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Sessao::reiniciar();
        Sessao::atual().login = QStringLiteral("ADMIN");
        Sessao::atual().AuxNomePC = QStringLiteral("SERVIDOR");
        tParametros().recarregar();
        // Plugs in a pointer to the fixture's own member. TearDown unplugs it before the member is
        // destroyed.
        Plataforma::definirProcessos(&processos);
    }
    void TearDown() override
    {
        // Puts back every global that the tests change: the process layer, the FTP server, the
        // unpacker, the site, the console hook, the parameters and the session. This keeps one
        // test from leaking into the next.
        Plataforma::definirProcessos(nullptr);
        AcessoRemoto::restaurarServidor();
        AcessoRemoto::restaurarDescompactador();
        Fabricante::definirSite({});
        PainelSuporte::abrirSuporte = nullptr;
        tParametros().definir(Linha());
        Sessao::reiniciar();
        BancoTeste::TearDown();
    }

    // An archive (tar, read by bsdtar as any other) holding the tool.
    QByteArray archivoComFerramenta(qsizetype tamanho = 200000)
    {
        // The caller skips the test when this returns empty because bsdtar is missing.
        const QString bsdtar = QStandardPaths::findExecutable(QStringLiteral("bsdtar"));
        if (bsdtar.isEmpty())
            return {};
        QDir(pasta()).mkpath(QStringLiteral("origem"));
        QFile f(pasta() + QStringLiteral("/origem/AcessoRemotoCalvori.exe"));
        f.open(QIODevice::WriteOnly);
        // The file has a shell header and tamanho 'x' bytes. With the default size that is 200 010
        // bytes, so the archive spans many 16 KB pieces on the server.
        QByteArray corpo("#!/bin/sh\n");
        corpo += QByteArray(tamanho, 'x');
        f.write(corpo);
        f.close();
        const QString saida = pasta() + QStringLiteral("/pacote.rar");
        // -C enters origem first, so the archive stores the bare file name. Unpacking then puts
        // the tool directly in the target folder. The name ends in .rar but the content is tar;
        // bsdtar reads it by its content.
        QProcess::execute(bsdtar, {QStringLiteral("-cf"), saida, QStringLiteral("-C"), pasta() + QStringLiteral("/origem"),
                                   QStringLiteral("AcessoRemotoCalvori.exe")});
        QFile a(saida);
        a.open(QIODevice::ReadOnly);
        return a.readAll();
    }
    // Must run after the server's constructor has returned, so that porta is set. It also sets the
    // login again, which undoes a wrong password set by an earlier step of the same test.
    void apontarServidor(const ServidorFtp &s)
    {
        AcessoRemoto::Servidor cfg;
        cfg.host = QStringLiteral("127.0.0.1");
        cfg.porta = s.porta;
        cfg.usuario = s.usuario;
        cfg.senha = s.senha;
        AcessoRemoto::definirServidor(cfg);
    }

    ProcessosGravados processos;
};

// ------------------------------------------------------------ download progress

TEST(ProgressoDownload, TaxaETempoRestantePassoAPasso)
{
    const QDateTime inicio(QDate(2026, 12, 10), QTime(10, 0));
    AcessoRemoto::ProgressoDownload p;
    // No size announced: the gauge runs to the server's size.
    p.comecar(inicio, 0, 1048576);
    EXPECT_EQ(p.maximo(), 1048576);
    // No time elapsed: the rate stays at 1 KB/s and nothing follows "; ".
    EXPECT_EQ(p.passo(16384, inicio), QStringLiteral("Taxa de Transferencia: 1,00 KB/s; "));
    // 2,5 s later, half done: the remaining time uses the rate before this step.
    EXPECT_EQ(p.passo(524288, inicio.addMSecs(2500)),
              QStringLiteral("Taxa de Transferencia: 204,80 KB/s; Tempo de download 00:08:32"));
    // Everything received: 1048576 / 1024 / 5 = 204.80 KB/s, and nothing is left, so 00:00:00.
    EXPECT_EQ(p.passo(1048576, inicio.addMSecs(5000)),
              QStringLiteral("Taxa de Transferencia: 204,80 KB/s; Tempo de download 00:00:00"));
    // Hours in the remaining time; an announced size wins over the server's.
    AcessoRemoto::ProgressoDownload lento;
    // The announced 8 MiB wins over the 100 bytes reported by the server.
    lento.comecar(inicio, 8 * 1048576, 100);
    EXPECT_EQ(lento.maximo(), 8 * 1048576);
    AcessoRemoto::ProgressoDownload grande;
    grande.comecar(inicio, 0, 20000LL * 1024);
    // No step came before this one, so the time left uses the starting rate of 1 KB/s. 20 480 000
    // − 1024 bytes is 19 999 KB, which is 19 999 s, or 5 h 33 min 19 s.
    EXPECT_EQ(grande.passo(1024, inicio.addSecs(1)),
              QStringLiteral("Taxa de Transferencia: 1,00 KB/s; Tempo de download 05:33:19"));
}

// ------------------------------------------------------------ remote access

TEST_F(ComandosTeste, AcessoRemotoComAFerramentaPresenteSoIniciaSemRede)
{
    // The tool already exists, so iniciar ends the two named processes and starts it in util. The
    // server is on port 1, which proves no network is used. The panel is never shown and nothing
    // is unpacked.
    QDir().mkpath(AcessoRemoto::pastaUtil());
    QFile f(AcessoRemoto::ferramenta());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    AcessoRemoto::Servidor inexistente;
    inexistente.host = QStringLiteral("127.0.0.1");
    inexistente.porta = 1; // nothing listens: any network use would fail
    AcessoRemoto::definirServidor(inexistente);
    msg->esperar(u8("Por favor, clique em OK e aguarde, o Acesso Remoto Calvori será iniciado!"));
    PainelGravado painel;
    AcessoRemoto::iniciar(painel);
    // Both names are ended, in this order. The list is compared exactly.
    EXPECT_EQ(processos.encerrados, (QStringList{QStringLiteral("TeamViewer.exe"), QStringLiteral("TeamViewer")}));
    EXPECT_EQ(processos.iniciados, QStringList{AcessoRemoto::ferramenta()});
    EXPECT_EQ(processos.pastas, QStringList{AcessoRemoto::pastaUtil()});
    EXPECT_TRUE(painel.eventos.isEmpty());
    EXPECT_TRUE(processos.aguardados.isEmpty());
    EXPECT_EQ(msg->pendentes(), 0);
}

TEST_F(ComandosTeste, AcessoRemotoDescompactaOArquivoEIniciaOuAvisaSemDescompactador)
{
    // The archive is put straight where the download would leave it, so only unpacking and
    // starting are exercised. A 100-byte body keeps it small.
    const QByteArray pacote = archivoComFerramenta(100);
    if (pacote.isEmpty())
        GTEST_SKIP() << "bsdtar não instalado";
    QDir().mkpath(AcessoRemoto::pastaUtil());
    QFile a(AcessoRemoto::arquivo());
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write(pacote);
    a.close();
    PainelGravado painel;

    // Without the unpacking program: the message, nothing ended, nothing started.
    AcessoRemoto::definirDescompactador(QString());
    msg->esperar(u8("Arquivo UnRAR.exe não encontrado! Entre em contato com o Suporte calvori e informe o nome do arquivo!"));
    AcessoRemoto::iniciar(painel);
    EXPECT_TRUE(processos.encerrados.isEmpty());
    EXPECT_TRUE(processos.iniciados.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(AcessoRemoto::ferramenta()));

    // With it: unpacked into "util" and started.
    AcessoRemoto::restaurarDescompactador();
    msg->esperar(u8("Por favor, clique em OK e aguarde, o Acesso Remoto Calvori será descompactado e iniciado!"));
    AcessoRemoto::iniciar(painel);
    EXPECT_EQ(processos.aguardados.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(AcessoRemoto::ferramenta()));
    EXPECT_EQ(processos.encerrados.size(), 2);
    EXPECT_EQ(processos.iniciados, QStringList{AcessoRemoto::ferramenta()});
    EXPECT_TRUE(painel.eventos.isEmpty());
    EXPECT_EQ(msg->pendentes(), 0);
}

TEST_F(ComandosTeste, AcessoRemotoBaixaDoServidorFtpDescompactaEInicia)
{
    // The full download path: the real archive at its default size, served from the folder the
    // client is expected to find.
    const QByteArray pacote = archivoComFerramenta();
    if (pacote.isEmpty())
        GTEST_SKIP() << "bsdtar não instalado";
    ServidorFtp ftp;
    ftp.conteudo = pacote;
    apontarServidor(ftp);
    // A leftover piece of an earlier attempt is thrown away first.
    QDir().mkpath(AcessoRemoto::pastaUtil());

    // Declined: nothing happens.
    msg->esperar(u8("O Acesso Remoto Calvori não foi encontrado no seu PC, deseja baixá-lo agora do servidor da CALVORI?"),
                 Mensagem::Nao);
    // When the user says no, the panel shows no events and the server receives no command. The
    // question comes before any connection.
    PainelGravado recusado;
    AcessoRemoto::iniciar(recusado);
    EXPECT_TRUE(recusado.eventos.isEmpty());
    EXPECT_TRUE(ftp.comandos().isEmpty());

    msg->esperar(u8("O Acesso Remoto Calvori não foi encontrado no seu PC, deseja baixá-lo agora do servidor da CALVORI?"),
                 Mensagem::Sim);
    msg->esperar(u8("Por favor, clique em OK e aguarde, o Acesso Remoto Calvori será descompactado e iniciado!"));
    PainelGravado painel;
    AcessoRemoto::iniciar(painel);

    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(painel.eventos, (QStringList{QStringLiteral("mostrar"), QStringLiteral("esconder")}));
    QFile baixado(AcessoRemoto::arquivo());
    ASSERT_TRUE(baixado.open(QIODevice::ReadOnly));
    // The file on disk is byte for byte what the server sent.
    EXPECT_EQ(baixado.readAll(), pacote);
    EXPECT_TRUE(QFileInfo::exists(AcessoRemoto::ferramenta()));
    EXPECT_EQ(processos.iniciados, QStringList{AcessoRemoto::ferramenta()});

    // contains is used, so other commands the client may send do not matter. RETR succeeded, and
    // the server allows that only at the full depth, so "CWD Essenciais" came after the client had
    // reached www/info.
    const QStringList c = ftp.comandos();
    EXPECT_TRUE(c.contains(QStringLiteral("USER suporte")));
    EXPECT_TRUE(c.contains(QStringLiteral("PASS 0123456789")));
    EXPECT_TRUE(c.contains(QStringLiteral("TYPE I")));
    EXPECT_TRUE(c.contains(QStringLiteral("CWD Essenciais")));
    EXPECT_TRUE(c.contains(QStringLiteral("SIZE AcessoRemotoCalvori.rar")));
    EXPECT_TRUE(c.contains(QStringLiteral("RETR AcessoRemotoCalvori.rar")));
    EXPECT_TRUE(c.contains(QStringLiteral("QUIT")));

    // The status label's texts, in order, with the server's replies between them.
    const QStringList e = painel.estados;
    // The status list begins with resolving and connecting, includes the server's greeting as it
    // was sent, and ends with disconnecting and then disconnected.
    ASSERT_GE(e.size(), 5);
    EXPECT_EQ(e.first(), QStringLiteral("Resolvendo..."));
    EXPECT_EQ(e.at(1), QStringLiteral("Conectando..."));
    EXPECT_TRUE(e.contains(QStringLiteral("220 Servidor de teste")));
    EXPECT_LT(e.indexOf(QStringLiteral("Conectado ao Servidor FTP! Aguarde...")), e.indexOf(QStringLiteral("Transferindo...")));
    EXPECT_EQ(e.at(e.size() - 2), QStringLiteral("Desconectando..."));
    EXPECT_EQ(e.last(), QStringLiteral("Desconectado!"));
    // The gauge runs to the file's size, counts the bytes and ends at 100.
    EXPECT_EQ(painel.maximoGauge, pacote.size());
    ASSERT_GE(painel.posicoes.size(), 3);
    EXPECT_TRUE(painel.posicoes.contains(pacote.size()));
    EXPECT_EQ(painel.posicoes.last(), 100);
    ASSERT_FALSE(painel.taxas.isEmpty());
    EXPECT_TRUE(painel.taxas.last().startsWith(QStringLiteral("Taxa de Transferencia: "))) << painel.taxas.last().toStdString();
}

TEST_F(ComandosTeste, AcessoRemotoSemConexaoOuSemPastaNoServidor)
{
    // One panel serves three failures. Each one shows the panel and hides it again.
    PainelGravado painel;
    // Nothing listens: "Erro de conexão!", the panel goes, the command ends.
    {
        // Listening and then closing leaves a local port where nothing listens, so the connection
        // is refused.
        QTcpServer fechado;
        fechado.listen(QHostAddress::LocalHost, 0);
        AcessoRemoto::Servidor s;
        s.host = QStringLiteral("127.0.0.1");
        s.porta = fechado.serverPort();
        fechado.close();
        AcessoRemoto::definirServidor(s);
    }
    msg->esperar(u8("O Acesso Remoto Calvori não foi encontrado no seu PC, deseja baixá-lo agora do servidor da CALVORI?"),
                 Mensagem::Sim);
    msg->esperar(u8("Erro de conexão!"));
    AcessoRemoto::iniciar(painel);
    EXPECT_EQ(painel.eventos, (QStringList{QStringLiteral("mostrar"), QStringLiteral("esconder")}));
    EXPECT_EQ(msg->pendentes(), 0);

    // A wrong password is a failed connection too.
    ServidorFtp ftp;
    ftp.conteudo = "conteudo";
    apontarServidor(ftp);
    // Reads back the settings made by apontarServidor and changes only the password. The server
    // answers PASS with 530, and the client reports "Erro de conexão!".
    AcessoRemoto::Servidor errado = AcessoRemoto::servidor();
    errado.senha = QStringLiteral("errada");
    AcessoRemoto::definirServidor(errado);
    msg->esperar(u8("O Acesso Remoto Calvori não foi encontrado no seu PC, deseja baixá-lo agora do servidor da CALVORI?"),
                 Mensagem::Sim);
    msg->esperar(u8("Erro de conexão!"));
    AcessoRemoto::iniciar(painel);
    EXPECT_EQ(msg->pendentes(), 0);

    // Connected, but the folder is missing: the message, then the transfer
    // fails, the command asks again and the error goes on; no piece of the
    // archive is left behind.
    ftp.pasta = QStringList{QStringLiteral("outra")};
    apontarServidor(ftp);
    msg->esperar(u8("O Acesso Remoto Calvori não foi encontrado no seu PC, deseja baixá-lo agora do servidor da CALVORI?"),
                 Mensagem::Sim);
    msg->esperar(u8("Erro de conexão!"));
    msg->esperar(u8("O Acesso Remoto Calvori não foi encontrado no seu PC, deseja baixá-lo agora do servidor da CALVORI?"),
                 Mensagem::Nao);
    painel.eventos.clear();
    EXPECT_THROW(AcessoRemoto::iniciar(painel), ErroSistema);
    EXPECT_EQ(painel.eventos, (QStringList{QStringLiteral("mostrar"), QStringLiteral("esconder")}));
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_FALSE(QFileInfo::exists(AcessoRemoto::arquivo()));
    EXPECT_TRUE(processos.iniciados.isEmpty());
}

// ------------------------------------------------------------ support panel

TEST_F(ComandosTeste, ComandoDoSuporteRodaInteiroOuNadaFica)
{
    // Blank text and text made only of spaces are refused. A misspelled keyword and an unknown
    // table are refused by the database. A SELECT counts as executed.
    Sessao::atual().idUsuario = 1; // ADMIN, with total access
    struct Caso {
        const char *sql;
        bool ok;
    };
    const QList<Caso> casos{
        {"UPDATE PARAMETROS SET NOME_FANTASIA = 'HOTEL DO SUPORTE'", true},
        {"", false},
        {"   \n  ", false},
        {"UPDAT PARAMETROS SET NOME_FANTASIA = 'X'", false},
        {"UPDATE TABELA_QUE_NAO_EXISTE SET A = 1", false},
        // Selecting is a statement too.
        {"SELECT * FROM PARAMETROS", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        // The count before each attempt proves that exactly one LOG row is added per attempt. The
        // newest row is read by ID_LOG in descending order.
        const qint64 antes = banco().valor(QStringLiteral("SELECT COUNT(*) FROM LOG")).toLongLong();
        EXPECT_EQ(PainelSuporte::executarComando(DM->Conexao, QString::fromUtf8(c.sql)),
                  c.ok ? PainelSuporte::Resultado::Executado : PainelSuporte::Resultado::Recusado);
        // Each attempt is on record, an empty box too.
        const Linha l = banco().ler(QStringLiteral("SELECT FIRST 1 USUARIO, OPERACAO, ANTES, DEPOIS FROM LOG "
                                                   "ORDER BY ID_LOG DESC"));
        EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM LOG")).toLongLong(), antes + 1);
        EXPECT_EQ(l.texto(QStringLiteral("USUARIO")), QStringLiteral("ADMIN"));
        // ANTES keeps the statement exactly as typed, spaces and line breaks included.
        EXPECT_EQ(l.texto(QStringLiteral("ANTES")), QString::fromUtf8(c.sql));
        if (QString::fromUtf8(c.sql).trimmed().isEmpty()) {
            EXPECT_EQ(l.texto(QStringLiteral("OPERACAO")),
                      u8("Executou Comando no Banco de Dados -> Erro ao Executar Comando!"));
            EXPECT_EQ(l.texto(QStringLiteral("DEPOIS")), u8("Nenhum comando foi digitado."));
        }
    }
    // Of all the cases, only the first UPDATE changes the name.
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT NOME_FANTASIA FROM PARAMETROS")).texto(QStringLiteral("NOME_FANTASIA")),
              QStringLiteral("HOTEL DO SUPORTE"));
    // A block that fails halfway leaves nothing of its first part.
    EXPECT_EQ(PainelSuporte::executarComando(DM->Conexao, QStringLiteral(
                  "EXECUTE BLOCK AS BEGIN UPDATE PARAMETROS SET NOME_FANTASIA = 'METADE'; "
                  "UPDATE PARAMETROS SET SCRIPT = CAST(NOME_FANTASIA AS INTEGER); END")),
              PainelSuporte::Resultado::Recusado);
    // The block's second UPDATE casts a non-numeric name to INTEGER and fails. Its first UPDATE is
    // undone too, so the name is still the one from before.
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT NOME_FANTASIA FROM PARAMETROS")).texto(QStringLiteral("NOME_FANTASIA")),
              QStringLiteral("HOTEL DO SUPORTE"));
}

// The statements of "Executar" run for the login SUPORTE and for users with
// total access only, as the user's row stands when it runs: a clerk without
// rights can neither give himself total access nor take money from the open
// shift, a right taken away or a deleted user counts at once. Every attempt
// is logged with its statement and its result: the rows it changed, the
// database's words for a statement it refused, or the rights for one that
// was not run.
TEST_F(ComandosTeste, ComandoDoSuporteSoParaSuporteOuAcessoTotalESempreNoLog)
{
    // Inserts a user with the given login and total-access flag and returns its new ID_USUARIO
    // through RETURNING.
    const auto usuario = [&](const char *login, const char *total) {
        return banco()
            .ler(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA, ACESSO_TOTAL) VALUES (?, '1', ?) RETURNING ID_USUARIO"),
                 {QString::fromLatin1(login), QString::fromLatin1(total)})
            .inteiro(QStringLiteral("ID_USUARIO"));
    };
    const qint64 caixa1 = usuario("CAIXA1", "N");
    const qint64 suporte = usuario("SUPORTE", "N");
    const qint64 gerente = usuario("GERENTE", "S");
    const qint64 antigo = usuario("ANTIGO", "S");
    // ANTIGO has 'S' but also a row in ANULACAO. The cases below expect it to be refused, like the
    // clerk.
    banco().executar(QStringLiteral("INSERT INTO ANULACAO (ID_USUARIO) VALUES (?)"), {antigo});
    // An open shift, with no DATA_FECHA, holding 1000. Each run of retirar that is allowed takes
    // 300 from it.
    banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, TURNO, ATUAL) "
                                    "VALUES (?, ?, 'CAIXA1', 1, 1000)"),
                     {QDate(2026, 12, 10), QTime(8, 0)});
    const QString darAcesso = QStringLiteral("UPDATE USUARIO SET ACESSO_TOTAL = 'S' WHERE LOGIN = 'CAIXA1'");
    const QString retirar = QStringLiteral("UPDATE CAIXA SET ATUAL = ATUAL - 300 WHERE DATA_FECHA IS NULL");
    // The session flag is always set to true. Each refusal below therefore proves the check reads
    // the user's row in the database, not what the session holds.
    const auto entrar = [](const char *login, qint64 id) {
        Sessao::atual().login = u8(login);
        Sessao::atual().idUsuario = id;
        // What the login left: the rights of that moment.
        Sessao::atual().direitos.ACESSO_TOTAL = true;
    };

    // Turns each LOG row into "USUARIO|OPERACAO|ANTES|DEPOIS", oldest first.
    const auto linhasLog = [&] {
        QStringList linhas;
        for (const Linha &l : banco().lerTodas(
                 QStringLiteral("SELECT USUARIO, OPERACAO, ANTES, DEPOIS FROM LOG ORDER BY ID_LOG")))
            linhas.append(QStringList{l.texto(QStringLiteral("USUARIO")), l.texto(QStringLiteral("OPERACAO")),
                                      l.texto(QStringLiteral("ANTES")), l.texto(QStringLiteral("DEPOIS"))}
                              .join(QLatin1Char('|')));
        return linhas;
    };
    const QString prefixo = QStringLiteral("Executou Comando no Banco de Dados -> ");
    const QString semPermissao = u8("Somente o Suporte (Login SUPORTE) ou um Usuário com Acesso Total Pode Executar "
                                    "Comandos no Banco de Dados!");
    // The expected row for a refused statement: the operation is the prefix followed by the
    // refusal text, ANTES is the statement, and DEPOIS repeats the refusal text.
    const auto recusa = [&](const QString &login, const QString &sql) {
        return login + QLatin1Char('|') + prefixo + semPermissao + QLatin1Char('|') + sql + QLatin1Char('|')
            + semPermissao;
    };

    using PainelSuporte::Resultado;
    // "USUÁRIO" with id 0 matches no user row. Only SUPORTE and GERENTE run the statements.
    const struct {
        const char *login;
        qint64 id;
        Resultado esperado;
    } casos[] = {
        {"CAIXA1", caixa1, Resultado::SemPermissao},
        {"ANTIGO", antigo, Resultado::SemPermissao},
        {"USUÁRIO", 0, Resultado::SemPermissao},
        {"SUPORTE", suporte, Resultado::Executado},
        {"GERENTE", gerente, Resultado::Executado},
    };
    QStringList recusas;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.login);
        entrar(c.login, c.id);
        const qsizetype antes = linhasLog().size();
        // retirar runs before darAcesso in every case, and that order fixes the order of the log
        // rows.
        for (const QString &sql : {retirar, darAcesso})
            EXPECT_EQ(PainelSuporte::executarComando(DM->Conexao, sql), c.esperado) << sql.toStdString();
        if (c.esperado == Resultado::SemPermissao) {
            // While every attempt is refused, the cash stays at 1000, which is 100000 in cents,
            // and the clerk keeps 'N'.
            EXPECT_EQ(banco().valor(QStringLiteral("SELECT CAST(ATUAL * 100 AS INTEGER) FROM CAIXA")).toLongLong(), 100000);
            EXPECT_EQ(banco().valor(QStringLiteral("SELECT ACESSO_TOTAL FROM USUARIO WHERE ID_USUARIO = ?"), {caixa1})
                          .toString(),
                      QStringLiteral("N"));
            // Nothing ran, and the attempts are on record.
            const QStringList esperadas{recusa(u8(c.login), retirar), recusa(u8(c.login), darAcesso)};
            EXPECT_EQ(linhasLog().mid(antes), esperadas);
            recusas += esperadas;
        }
    }
    // Two users were allowed, each took 300: 1000 − 600 = 400, which is 40000 in cents.
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT CAST(ATUAL * 100 AS INTEGER) FROM CAIXA")).toLongLong(), 40000);

    // Total access taken away while the manager is logged in: refused at once.
    banco().executar(QStringLiteral("UPDATE USUARIO SET ACESSO_TOTAL = 'N' WHERE ID_USUARIO = ?"), {gerente});
    entrar("GERENTE", gerente);
    EXPECT_EQ(PainelSuporte::executarComando(DM->Conexao, retirar), Resultado::SemPermissao);

    // A statement the database refuses, logged with the database's words.
    entrar("SUPORTE", suporte);
    EXPECT_EQ(PainelSuporte::executarComando(DM->Conexao, QStringLiteral("DELETE FROM TABELA_QUE_NAO_EXISTE")),
              Resultado::Recusado);

    // 12 rows: 6 refusals (3 users × 2 statements), 4 runs, GERENTE's late refusal, and the
    // database's error.
    const QStringList linhas = linhasLog();
    ASSERT_EQ(linhas.size(), 12);
    const QString um = QStringLiteral("1 Registro(s) Alterado(s)");
    EXPECT_EQ(linhas.mid(0, 6), recusas);
    EXPECT_EQ(linhas.mid(6, 5),
              (QStringList{QStringLiteral("SUPORTE|") + prefixo + um + QLatin1Char('|') + retirar + QLatin1Char('|') + um,
                           QStringLiteral("SUPORTE|") + prefixo + um + QLatin1Char('|') + darAcesso + QLatin1Char('|') + um,
                           QStringLiteral("GERENTE|") + prefixo + um + QLatin1Char('|') + retirar + QLatin1Char('|') + um,
                           QStringLiteral("GERENTE|") + prefixo + um + QLatin1Char('|') + darAcesso + QLatin1Char('|') + um,
                           recusa(QStringLiteral("GERENTE"), retirar)}));
    EXPECT_TRUE(linhas[11].startsWith(QStringLiteral("SUPORTE|") + prefixo + u8("Erro ao Executar Comando!|DELETE FROM TABELA_QUE_NAO_EXISTE|")))
        << linhas[11].toStdString();
    // After the statement, the database's words.
    EXPECT_TRUE(linhas[11].section(QLatin1Char('|'), 3).contains(QStringLiteral("Table unknown")))
        << linhas[11].toStdString();

    // At the panel the clerk, without total access again, is told why
    // nothing ran.
    banco().executar(QStringLiteral("UPDATE USUARIO SET ACESSO_TOTAL = 'N' WHERE ID_USUARIO = ?"), {caixa1});
    entrar("CAIXA1", caixa1);
    // The same rule through the window: the button shows a warning and writes one more refused
    // row.
    TFrmQuintara janela;
    janela.mostrarSuporte();
    janela.pnlSuporte->Memo1->setPlainText(darAcesso);
    msg->esperar(semPermissao);
    janela.pnlSuporte->btnExecutar->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Aviso);
    EXPECT_EQ(linhasLog().mid(12), QStringList{recusa(QStringLiteral("CAIXA1"), darAcesso)});
}

TEST_F(ComandosTeste, PainelDoSuporteMensagensBotoesDoLoginSuporteECancelar)
{
    Sessao::atual().idUsuario = 1; // ADMIN, with total access
    TFrmQuintara janela;
    TPainelSuporte *p = janela.pnlSuporte;
    EXPECT_TRUE(p->isHidden());
    // The handler name opens the panel. For ADMIN, the buttons meant for the SUPORTE login stay
    // hidden.
    ASSERT_TRUE(janela.executarComando(QStringLiteral("btnSuporteClick")));
    EXPECT_FALSE(p->isHidden());
    EXPECT_TRUE(p->btnComandosZentro->isHidden());
    EXPECT_TRUE(p->btnIBO->isHidden());

    p->Memo1->setPlainText(QStringLiteral("UPDATE PARAMETROS SET NOME_FANTASIA = 'NOVO'"));
    msg->esperar(u8("Comando Executado com Sucesso!"));
    // A successful run shows an information message and keeps both the text and the panel.
    p->btnExecutar->click();
    EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Informacao);
    EXPECT_EQ(p->Memo1->toPlainText(), QStringLiteral("UPDATE PARAMETROS SET NOME_FANTASIA = 'NOVO'"));
    EXPECT_FALSE(p->isHidden());
    p->Memo1->setPlainText(QStringLiteral("UPDATE PARAMETROS SET"));
    msg->esperar(u8("Erro ao Executar Comando!"));
    p->btnExecutar->click();
    // A failed statement is also reported with the Informacao type, and the panel stays open.
    EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Informacao);
    EXPECT_FALSE(p->isHidden());
    EXPECT_EQ(msg->pendentes(), 0);
    // Each run is logged, the one that failed too.
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM LOG")).toInt(), 2);

    // Cancel hides the panel and empties the text.
    p->btnCancelar->click();
    EXPECT_TRUE(p->isHidden());
    EXPECT_TRUE(p->Memo1->toPlainText().isEmpty());

    // The login SUPORTE sees the console (enabled only while it is set) and the tool.
    Sessao::atual().login = QStringLiteral("SUPORTE");
    // With no hook, the console button is visible but disabled. Once a hook is set, showing the
    // panel again enables it, and a click calls the hook once.
    PainelSuporte::abrirSuporte = nullptr;
    janela.mostrarSuporte();
    EXPECT_FALSE(p->btnComandosZentro->isHidden());
    EXPECT_FALSE(p->btnIBO->isHidden());
    EXPECT_FALSE(p->btnComandosZentro->isEnabled());
    int consoles = 0;
    PainelSuporte::abrirSuporte = [&] { ++consoles; };
    janela.mostrarSuporte();
    ASSERT_TRUE(p->btnComandosZentro->isEnabled());
    p->btnComandosZentro->click();
    EXPECT_EQ(consoles, 1);
    EXPECT_TRUE(PainelSuporte::programaIBO().endsWith(QStringLiteral("BANCO DE DADOS/IBO/IBOConsole.exe")));

    // "IBO" likewise: disabled while the tool is not a program this
    // workstation runs (missing, or a file it cannot execute), saying so.
    const QString indisponivel = u8("Indisponível nesta estação: a ferramenta de administração do banco de dados "
                                    "(BANCO DE DADOS/IBO/IBOConsole.exe) não está instalada ou não pode ser "
                                    "executada aqui.");
    // While the tool is missing, the button is disabled and its tooltip says why. A click on a
    // disabled button does nothing.
    EXPECT_FALSE(p->btnIBO->isEnabled());
    EXPECT_EQ(p->btnIBO->toolTip(), indisponivel);
    p->btnIBO->click();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(PainelSuporte::programaIBO()).path()));
    QFile ferramenta(PainelSuporte::programaIBO());
    ASSERT_TRUE(ferramenta.open(QIODevice::WriteOnly));
    ferramenta.write("#!/bin/sh\n");
    ferramenta.close();
    // A file that exists but lacks execute permission still leaves the button disabled, and
    // nothing is started.
    janela.mostrarSuporte();
    EXPECT_FALSE(p->btnIBO->isEnabled());
    EXPECT_TRUE(processos.iniciados.isEmpty());
    // Runnable here: enabled, says what it does and starts it.
    ASSERT_TRUE(ferramenta.setPermissions(ferramenta.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser));
    janela.mostrarSuporte();
    ASSERT_TRUE(p->btnIBO->isEnabled());
    EXPECT_EQ(p->btnIBO->toolTip(),
              u8("Abre a ferramenta de administração do banco de dados (BANCO DE DADOS/IBO/IBOConsole.exe)."));
    p->btnIBO->click();
    EXPECT_EQ(processos.iniciados, QStringList{PainelSuporte::programaIBO()});
    // Gone since the panel was shown: the click says so and starts nothing.
    ASSERT_TRUE(ferramenta.remove());
    // The panel was shown while the tool existed, so the button is still enabled. The click checks
    // again, shows the message, starts nothing and disables the button.
    msg->esperar(indisponivel);
    p->btnIBO->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(processos.iniciados.size(), 1);
    EXPECT_FALSE(p->btnIBO->isEnabled());
}

// ------------------------------------------------------------ news panel

namespace {

// A tiny HTTP server answering every request with the page given.
class ServidorHttp : public QTcpServer {
public:
    // Answers every request with pagina and records its first line. It runs on the test thread's
    // event loop, so it can only answer while the test processes events.
    QByteArray pagina = "<html><body><h1>Novidades</h1><p>Versão nova disponível</p></body></html>";
    QStringList pedidos;
    ServidorHttp()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray pedido = s->readAll();
                    pedidos.append(QString::fromUtf8(pedido.left(pedido.indexOf('\r'))));
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n"
                             "Content-Length: "
                             + QByteArray::number(pagina.size()) + "\r\n\r\n" + pagina);
                    // With "Connection: close" and the disconnect, the body ends at the
                    // connection's end. Each socket deletes itself once it is disconnected.
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
};

// Runs the event loop in 20 ms slices until cond holds or ms has passed. It then returns a final
// check, so a condition met right at the deadline still counts.
bool esperarAte(const std::function<bool()> &cond, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return cond();
}

} // namespace

TEST_F(ComandosTeste, EnderecoDasNoticiasMudaACadaMomento)
{
    Fabricante::definirSite(QStringLiteral("https://www.exemplo.com.br/"));
    // The address is the site, then "noticia?zentro=hotel&q=", then the date as ddMMyyyy, a space
    // encoded as %20, and the time as HHmmss. At 00:00:00 the time is left out. A trailing slash
    // on the site does not produce a double slash.
    EXPECT_EQ(PainelNoticias::endereco(QDateTime(QDate(2026, 12, 10), QTime(10, 5, 7))).toString(QUrl::FullyEncoded),
              QStringLiteral("https://www.exemplo.com.br/noticia?zentro=hotel&q=10122026%20100507"));
    EXPECT_EQ(PainelNoticias::endereco(QDateTime(QDate(2026, 1, 2), QTime(0, 0))).toString(QUrl::FullyEncoded),
              QStringLiteral("https://www.exemplo.com.br/noticia?zentro=hotel&q=02012026"));
}

TEST_F(ComandosTeste, NoticiasAbremCarregamEFechamNoMesmoLugar)
{
    ServidorHttp http;
    Fabricante::definirSite(QStringLiteral("http://127.0.0.1:%1").arg(http.serverPort()));
    TFrmQuintara janela;
    TPainelNoticias *n = janela.pnlNoticias;
    // Closed, the panel is 166×27. Opened, it keeps its top edge, moves 220 to the left and
    // becomes 390×550.
    const QRect fechado = n->geometry();
    EXPECT_EQ(fechado.size(), QSize(166, 27));
    EXPECT_EQ(n->lblStatus->text(), QStringLiteral("Browser"));
    EXPECT_TRUE(n->lblStatus->isHidden());

    clicar(n->lblNoticias);
    EXPECT_EQ(n->geometry(), QRect(fechado.x() - 220, fechado.y(), 390, 550));
    EXPECT_FALSE(n->lblStatus->isHidden());
    EXPECT_FALSE(n->imgFechar->isHidden());
    EXPECT_EQ(n->lblStatus->text(), QStringLiteral("Conectando..."));
    ASSERT_TRUE(esperarAte([&] { return n->lblStatus->text() == u8("Notícias Calvori Zurerodi carregadas"); }));
    EXPECT_TRUE(n->WebBrowser1->toPlainText().contains(u8("Versão nova disponível")));
    ASSERT_EQ(http.pedidos.size(), 1);
    // One request, carrying 10/12/2026 10:00:00, the time the test clock holds.
    EXPECT_EQ(http.pedidos.first(), QStringLiteral("GET /noticia?zentro=hotel&q=10122026%20100000 HTTP/1.1"));

    clicar(n->imgFechar);
    EXPECT_EQ(n->geometry(), fechado);
    EXPECT_TRUE(n->lblStatus->isHidden());
    EXPECT_TRUE(n->imgFechar->isHidden());

    // A page that cannot be reached says so instead of claiming the news.
    http.close();
    clicar(n->imgNoticias);
    ASSERT_TRUE(esperarAte([&] { return n->lblStatus->text() == u8(PainelNoticias::kFalha); }));
    EXPECT_TRUE(n->WebBrowser1->toPlainText().startsWith(u8(PainelNoticias::kFalha)));
    n->alternar();
    EXPECT_EQ(n->geometry(), fechado);
}

// ------------------------------------------------------------ background and ribbon

TEST_F(ComandosTeste, FiguraDoChatSegueAsMensagensEAbreOChat)
{
    TFrmQuintara janela;
    EXPECT_EQ(janela.imgChat->toolTip(), u8("Abrir Chat, Você não possui novas mensagens"));
    EXPECT_EQ(janela.imgChatNovas->toolTip(), u8("Você Recebeu Novas Mensagens"));
    EXPECT_FALSE(janela.imgChat->isHidden());
    EXPECT_TRUE(janela.imgChatNovas->isHidden());
    // mostrarIconeChat swaps which of the two images is visible, and iconeChatNovas reports the
    // swap.
    janela.mostrarIconeChat(true);
    EXPECT_TRUE(janela.iconeChatNovas());
    EXPECT_TRUE(janela.imgChat->isHidden());
    EXPECT_FALSE(janela.imgChatNovas->isHidden());
    janela.mostrarIconeChat(false);
    EXPECT_FALSE(janela.imgChat->isHidden());
    EXPECT_TRUE(janela.imgChatNovas->isHidden());

    // The window wires the chat itself: a click opens the chat window.
    EXPECT_TRUE(janela.lblChat->isEnabled());
    int janelasChat = 0;
    // The chat window is caught instead of shown, and the callback counts it. liberarTodas removes
    // every such catch.
    Telas::interceptar<TFrmBatePapo>([&](TFrmBatePapo *) { ++janelasChat; return 0; });
    clicar(janela.lblChat);
    EXPECT_EQ(janelasChat, 1);
    Telas::liberarTodas();
    int chats = 0, mapas = 0;
    janela.abrirChat = [&] { ++chats; };
    janela.abrirCentralUH = [&] { ++mapas; };
    // With the hooks replaced, each of the three chat widgets calls abrirChat once. The
    // lblCentralUH label and the imgCompromissos image each call abrirCentralUH.
    janela.atualizarFundo();
    EXPECT_TRUE(janela.lblChat->isEnabled());
    for (QLabel *l : {janela.lblChat, janela.imgChat, janela.imgChatNovas})
        clicar(l);
    EXPECT_EQ(chats, 3);
    clicar(janela.lblCentralUH);
    clicar(janela.imgCompromissos);
    EXPECT_EQ(mapas, 2);
    EXPECT_EQ(janela.imgCompromissos->toolTip(), u8("Existem Compromissos para Hoje"));
}

TEST_F(ComandosTeste, SiteDoFabricanteEAcessoRemotoPeloFundo)
{
    Fabricante::definirSite(QStringLiteral("https://www.exemplo.com.br"));
    TFrmQuintara janela;
    EXPECT_EQ(janela.imgSite->toolTip(), u8("Acesse o site da Calvori Zurerodi"));
    EXPECT_EQ(janela.imgAcessoRemoto->toolTip(), u8("Iniciar o Acesso Remoto Calvori"));
    EXPECT_EQ(janela.lblAcessoRemoto->text(), QStringLiteral("Suporte\nremoto"));
    // Both the label and the image open the site through the process layer, one recorded address
    // per click.
    clicar(janela.lblSite);
    clicar(janela.imgSite);
    EXPECT_EQ(processos.documentos,
              (QStringList{QStringLiteral("https://www.exemplo.com.br"), QStringLiteral("https://www.exemplo.com.br")}));

    QDir().mkpath(AcessoRemoto::pastaUtil());
    QFile f(AcessoRemoto::ferramenta());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    msg->esperar(u8("Por favor, clique em OK e aguarde, o Acesso Remoto Calvori será iniciado!"));
    // The tool is present, so only the notice appears. The progress panel is never shown.
    clicar(janela.lblAcessoRemoto);
    EXPECT_EQ(processos.iniciados, QStringList{AcessoRemoto::ferramenta()});
    EXPECT_TRUE(janela.pnlProgresso->isHidden());
}

TEST_F(ComandosTeste, DownloadPelaJanelaMostraOAndamentoEEscondeOPainel)
{
    // The same download as before, driven by the window's own progress widgets: pnlProgresso,
    // lblStatusFtp, Gauge1 and lblTaxaFtp.
    const QByteArray pacote = archivoComFerramenta();
    if (pacote.isEmpty())
        GTEST_SKIP() << "bsdtar não instalado";
    ServidorFtp ftp;
    ftp.conteudo = pacote;
    apontarServidor(ftp);
    TFrmQuintara janela;
    msg->esperar(u8("O Acesso Remoto Calvori não foi encontrado no seu PC, deseja baixá-lo agora do servidor da CALVORI?"),
                 Mensagem::Sim);
    msg->esperar(u8("Por favor, clique em OK e aguarde, o Acesso Remoto Calvori será descompactado e iniciado!"));
    clicar(janela.imgAcessoRemoto);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_TRUE(janela.pnlProgresso->isHidden());
    EXPECT_EQ(janela.lblStatusFtp->text(), QStringLiteral("Desconectado!"));
    // The gauge runs to the archive's size and ends at 100, matching the recorded panel of the
    // earlier test.
    EXPECT_EQ(janela.Gauge1->maximum(), pacote.size());
    EXPECT_EQ(janela.Gauge1->value(), 100);
    // The clock stands still in tests: no time elapsed, so no remaining time.
    EXPECT_EQ(janela.lblTaxaFtp->text(), QStringLiteral("Taxa de Transferencia: 1,00 KB/s; "));
    EXPECT_EQ(processos.iniciados, QStringList{AcessoRemoto::ferramenta()});
}

TEST_F(ComandosTeste, ImpressoraFiscalAbreAsRotinasOuOPontoDeVendaSemSegundaCopia)
{
    TFrmQuintara janela;
    // The fiscal button is enabled from the start.
    EXPECT_TRUE(janela.dxRibbon1->botao(QStringLiteral("dxBarLargeButton23Click"))->isEnabled());
    int rotinas = 0;
    // Without UTILIZA_FISCAL "S": the fiscal routines screen, plainly (no
    // stay, no coupon panel).
    Telas::interceptar<TFrmRotinasFiscais>([&](TFrmRotinasFiscais *f) {
        // FormShow is called by hand because the caught screen is never shown.
        ++rotinas;
        f->FormShow();
        EXPECT_TRUE(f->hospedagens().isEmpty());
        EXPECT_FALSE(f->Panel1->isVisibleTo(f));
        return int(QDialog::Rejected);
    });
    banco().executar(QStringLiteral("UPDATE PARAMETROS SET UTILIZA_FISCAL = 'N'"));
    tParametros().recarregar();
    EXPECT_TRUE(janela.executarComando(QStringLiteral("dxBarLargeButton23Click")));
    // Opening the fiscal routines writes no LOG row.
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM LOG")).toInt(), 0);
    EXPECT_EQ(rotinas, 1);

    // With "S": a missing point of sale gives no message (msg fails on any box).
    banco().executar(QStringLiteral("UPDATE PARAMETROS SET UTILIZA_FISCAL = 'S'"));
    tParametros().recarregar();
    janela.executarComando(QStringLiteral("dxBarLargeButton23Click"));
    EXPECT_EQ(rotinas, 1);
    EXPECT_TRUE(msg->mostradas().isEmpty());

    // A running copy is brought forward, never started again.
    const QString programa = ProgramaCompanheiro::caminhoZentroPDV();
    QDir().mkpath(QFileInfo(programa).path());
    QFile f(programa);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Started through /bin/sh, the script runs its sleep as a child, so the shell itself stays
    // listed under the program's path.
    f.write("#!/bin/sh\n# not the last command: the shell must not replace itself with it\nsleep 30\nexit 0\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    QProcess rodando;
    rodando.start(QStringLiteral("/bin/sh"), {programa});
    ASSERT_TRUE(rodando.waitForStarted());
    // Waits until exactly one running copy is seen before the command runs.
    ASSERT_TRUE(esperarAte([&] { return ProgramaCompanheiro::emExecucao(programa).size() == 1; }));
    janela.executarComando(QStringLiteral("dxBarLargeButton23Click"));
    QThread::msleep(100);
    // 100 ms after the command there is still one copy, and the routines screen was not opened
    // either.
    EXPECT_EQ(ProgramaCompanheiro::emExecucao(programa).size(), 1);
    rodando.kill();
    rodando.waitForFinished();
    EXPECT_EQ(rotinas, 1);
    // Removes only this screen's catch.
    Telas::liberar(typeid(TFrmRotinasFiscais));
}

TEST_F(ComandosTeste, ProgressoDasExportacoesAparecePassaEEsconde)
{
    TFrmQuintara janela;
    EXPECT_TRUE(janela.Progresso->isHidden());
    try {
        // Creating the object shows Progresso with maximum 4 and value 0.
        Principal::ProgressoExportacao p(4);
        EXPECT_FALSE(janela.Progresso->isHidden());
        EXPECT_EQ(janela.Progresso->maximum(), 4);
        EXPECT_EQ(janela.Progresso->value(), 0);
        p.avancar();
        p.avancar(2);
        // 1 + 2 = 3.
        EXPECT_EQ(janela.Progresso->value(), 3);
        p.avancar(5); // never beyond the end
        // 3 + 5 would be 8, but the value is held at the maximum of 4.
        EXPECT_EQ(janela.Progresso->value(), 4);
        throw ErroSistema(QStringLiteral("falha no meio da exportação"));
    } catch (const ErroSistema &) {
    }
    // Leaving the scope through the exception destroyed the object, and the bar is hidden again.
    EXPECT_TRUE(janela.Progresso->isHidden());
}

// "Calculadora" and "Verificar Atualizações": each starts its program or says
// in Portuguese why it could not; neither is ever silent.
TEST_F(ComandosTeste, CalculadoraEAtualizadorIniciamOuDizemPorQueNao)
{
    TFrmQuintara janela;
    // PATH is set to an empty folder of this test, so only the scripts written here can be found.
    // The old value is restored at the end.
    const QByteArray caminhoAntes = qgetenv("PATH");
    const QString bin = pasta() + QStringLiteral("/bin");
    QDir().mkpath(bin);
    qputenv("PATH", bin.toLocal8Bit());
    // Writes a shell header and adds the owner's execute permission, which is enough for a search
    // on PATH to find the file.
    const auto executavel = [](const QString &arquivo) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };

    // No calculator on this desktop.
    msg->esperar(u8(ProgramasEstacao::kMsgSemCalculadora));
    EXPECT_TRUE(janela.executarComando(QStringLiteral("btnCalculadoraClick")));
    EXPECT_TRUE(processos.iniciados.isEmpty());
    // The desktop's calculator found on the PATH (the first known one) and started.
    executavel(bin + QStringLiteral("/xcalc"));
    executavel(bin + QStringLiteral("/galculator"));
    EXPECT_TRUE(janela.executarComando(QStringLiteral("btnCalculadoraClick")));
    EXPECT_EQ(processos.iniciados, QStringList{bin + QStringLiteral("/galculator")});
    // Found but refused by the system.
    processos.recusar = true;
    msg->esperar(u8(ProgramasEstacao::kMsgCalculadoraFalhou).arg(bin + QStringLiteral("/galculator")));
    EXPECT_TRUE(janela.executarComando(QStringLiteral("btnCalculadoraClick")));
    processos.recusar = false;
    processos.iniciados.clear();
    processos.pastas.clear();

    // The updater: missing, then present and started in its folder, then refused.
    const QString atualizador = ProgramasEstacao::atualizador();
    msg->esperar(u8(ProgramasEstacao::kMsgSemAtualizador).arg(atualizador));
    EXPECT_TRUE(janela.executarComando(QStringLiteral("btnVerificarAtualizacoesClick")));
    EXPECT_TRUE(processos.iniciados.isEmpty());
    QDir().mkpath(QFileInfo(atualizador).path());
    executavel(atualizador);
    msg->esperar(u8(ProgramasEstacao::kMsgAtualizadorIniciado));
    EXPECT_TRUE(janela.executarComando(QStringLiteral("btnVerificarAtualizacoesClick")));
    EXPECT_EQ(processos.iniciados, QStringList{atualizador});
    EXPECT_EQ(processos.pastas, QStringList{QFileInfo(atualizador).path()});
    processos.recusar = true;
    msg->esperar(u8(ProgramasEstacao::kMsgAtualizadorFalhou).arg(atualizador));
    EXPECT_TRUE(janela.executarComando(QStringLiteral("btnVerificarAtualizacoesClick")));
    EXPECT_EQ(msg->pendentes(), 0);
    qputenv("PATH", caminhoAntes);
}

TEST_F(ComandosTeste, ComandosDeTelasFuturasFicamDesabilitados)
{
    TFrmQuintara janela;
    // Screens of other subsystems are wired by them; until then visible and
    // disabled (a ribbon nobody registered in). Every button has its screen now.
    TRibbon fita;
    for (const Ribbon::Entrada &e : Ribbon::entradas()) {
        const QString h = QString::fromLatin1(e.manipulador);
        if (h.isEmpty())
            continue;
        QToolButton *b = fita.botao(h);
        ASSERT_NE(b, nullptr) << e.manipulador;
        EXPECT_FALSE(b->isHidden()) << e.manipulador;
        EXPECT_FALSE(b->isEnabled()) << e.manipulador;
        EXPECT_TRUE(janela.dxRibbon1->registrado(h)) << e.manipulador;
    }
    // These eight handlers must be enabled in the window.
    for (const char *h : {"btnSuporteClick", "dxBarLargeButton23Click", "btnCalculadoraClick",
                          "btnVerificarAtualizacoesClick", "btnAnulacoesClick", "btnCentralUHClick",
                          "btnReservasClick", "btnWalkInClick"})
        EXPECT_TRUE(janela.dxRibbon1->botao(QString::fromLatin1(h))->isEnabled()) << h;
}
