// A Firebird server that answers at once and is then slow (a loaded server,
// a long way off): the connection's short wait covers only the server's
// first answer, so such a server is waited for and the program connects.
#include "EstacoesServidor.h"
#include "support/ServidorAusente.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A relay on loopback in front of the server: it hands the server's first
// answer on each connection to the program at once and holds the next one
// for `atraso` before it hands it on.
class RetransmissorLento {
public:
    // Without a port from escutarNoLoopback, m_porta stays 0, so no thread starts and ouvindo()
    // reports false.
    RetransmissorLento(const QString &host, int porta, std::chrono::milliseconds atraso)
        : m_host(host)
        , m_portaServidor(porta)
        , m_atraso(atraso)
    {
        m_fd = escutarNoLoopback(m_porta);
        if (!m_porta)
            return;
        // The accept loop polls in 20 ms steps so that it sees m_fim soon after the destructor
        // sets it. Each accepted connection gets its own relay thread in m_pares.
        m_fio = std::thread([this] {
            while (!m_fim) {
                pollfd p{m_fd, POLLIN, 0};
                if (::poll(&p, 1, 20) <= 0)
                    continue;
                const int c = ::accept(m_fd, nullptr, nullptr);
                if (c >= 0)
                    m_pares.emplace_back([this, c] { retransmitir(c); });
            }
        });
    }
    // m_fim is set first so that every 20 ms poll loop ends. m_fio is joined before m_pares
    // because only m_fio appends to that vector, and it must stop appending before the vector is
    // walked.
    ~RetransmissorLento()
    {
        m_fim = true;
        if (m_fio.joinable())
            m_fio.join();
        for (std::thread &t : m_pares)
            t.join();
        ::close(m_fd);
    }
    bool ouvindo() const { return m_porta != 0; }
    QString endereco() const { return QStringLiteral("127.0.0.1/%1").arg(m_porta); }

private:
    // A new IPv4 connection to the real server is made for each connection the program opens. It
    // returns -1 when name resolution or connect fails.
    int conectarServidor() const
    {
        addrinfo dica{};
        dica.ai_family = AF_INET;
        dica.ai_socktype = SOCK_STREAM;
        addrinfo *r = nullptr;
        if (::getaddrinfo(m_host.toUtf8().constData(), QByteArray::number(m_portaServidor).constData(), &dica, &r)
            != 0)
            return -1;
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        const bool ok = ::connect(s, r->ai_addr, r->ai_addrlen) == 0;
        ::freeaddrinfo(r);
        if (!ok) {
            ::close(s);
            return -1;
        }
        return s;
    }
    // If the server can't be reached, the loop never runs and the program's socket is simply
    // closed, so the program sees its connection drop.
    void retransmitir(int programa)
    {
        const int servidor = conectarServidor();
        int respostas = 0;
        char buf[65536];
        while (!m_fim && servidor >= 0) {
            pollfd p[2] = {{programa, POLLIN, 0}, {servidor, POLLIN, 0}};
            if (::poll(p, 2, 20) <= 0)
                continue;
            if (p[0].revents) {
                const ssize_t n = ::read(programa, buf, sizeof buf);
                // An end of stream, a read error or a short write on either side ends this pair,
                // and both sockets are closed below.
                if (n <= 0 || ::write(servidor, buf, size_t(n)) != n)
                    break;
            }
            if (p[1].revents) {
                const ssize_t n = ::read(servidor, buf, sizeof buf);
                if (n <= 0)
                    break;
                // respostas counts reads from the server, not protocol packets. The first read
                // passes at once, only the second is held for m_atraso, and later ones pass at
                // once.
                if (++respostas == 2)
                    std::this_thread::sleep_for(m_atraso);
                if (::write(programa, buf, size_t(n)) != n)
                    break;
            }
        }
        if (servidor >= 0)
            ::close(servidor);
        ::close(programa);
    }

    QString m_host;
    int m_portaServidor;
    std::chrono::milliseconds m_atraso;
    int m_fd = -1;
    int m_porta = 0;
    std::atomic<bool> m_fim{false};
    std::thread m_fio;
    std::vector<std::thread> m_pares; // touched by m_fio only, joined after it
};

class ConexaoLenta : public EstacoesServidor {};

} // namespace

TEST_F(ConexaoLenta, ServidorQueRespondeDevagarEhEsperado)
{
    if (semServidor())
        return;
    // host/port:file
    const QString caminho = banco().caminho();
    // For "srv/3051:/dados/x.fdb", host is "srv" and porta is "3051". With no "/port", section 1
    // is empty and 3050 is used.
    const qsizetype doisPontos = caminho.indexOf(QLatin1Char(':'));
    const QString endereco = caminho.left(doisPontos);
    const QString host = endereco.section(QLatin1Char('/'), 0, 0);
    const QString porta = endereco.section(QLatin1Char('/'), 1, 1);
    // The hold is the connection's short wait plus 2 s, so the delayed answer comes after that
    // wait would have run out; for a wait of 5 s this is 7000 ms.
    constexpr std::chrono::milliseconds kAtraso{(ConexaoBanco::kEsperaConexaoS + 2) * 1000};
    RetransmissorLento lento(host, porta.isEmpty() ? 3050 : porta.toInt(), kAtraso);
    ASSERT_TRUE(lento.ouvindo());

    // Only host and port are swapped for the relay's loopback address; the ":file" part is kept as
    // it was.
    ConexaoBanco c(QStringLiteral("Lenta"), lento.endereco() + caminho.mid(doisPontos));
    QElapsedTimer t;
    t.start();
    try {
        c.conectar();
    } catch (const ErroBanco &e) {
        FAIL() << e.texto().toStdString() << " / " << e.detalhe().toStdString();
    }
    // Taking at least the hold shows the connect went through the delayed answer instead of
    // failing or ending early.
    EXPECT_GE(t.elapsed(), kAtraso.count());
    EXPECT_EQ(c.ler(QStringLiteral("SELECT SCRIPT FROM PARAMETROS")).inteiro(QStringLiteral("SCRIPT")), 113);
    c.desconectar();
}
