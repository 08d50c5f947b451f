#pragma once
// A database host on loopback for the tests of a server that went away or
// went silent.
#include <QString>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// A listening socket on a free loopback port; `porta` stays 0 when none
// could be had.
inline int escutarNoLoopback(int &porta)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), n) == 0 && ::listen(fd, 16) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &n) == 0)
        porta = ntohs(a.sin_port);
    return fd;
}

// A database host that went away: it takes each connection and drops it at
// once, and counts the connections the program attempts. With `silencio` it
// keeps each connection that long without a word before it drops it: a host
// that takes the connection and never answers, for as long as a test may
// wait on it.
class ServidorAusente {
public:
    explicit ServidorAusente(std::chrono::seconds silencio = std::chrono::seconds(0))
    {
        m_fd = escutarNoLoopback(m_porta);
        if (!m_porta)
            return;
        m_fio = std::thread([this, silencio] {
            using Tempo = std::chrono::steady_clock;
            std::vector<std::pair<int, Tempo::time_point>> caladas;
            while (!m_fim) {
                for (auto it = caladas.begin(); it != caladas.end();) {
                    if (Tempo::now() - it->second < silencio) {
                        ++it;
                        continue;
                    }
                    ::close(it->first);
                    it = caladas.erase(it);
                }
                pollfd p{m_fd, POLLIN, 0};
                if (::poll(&p, 1, 20) <= 0)
                    continue;
                const int c = ::accept(m_fd, nullptr, nullptr);
                if (c >= 0) {
                    ++m_conexoes;
                    caladas.emplace_back(c, Tempo::now());
                }
            }
            for (const auto &[c, desde] : caladas)
                ::close(c);
        });
    }
    ~ServidorAusente()
    {
        m_fim = true;
        if (m_fio.joinable())
            m_fio.join();
        ::close(m_fd);
    }
    // The database path on this host.
    QString caminho() const { return QStringLiteral("127.0.0.1/%1:/dados/QUINTARA.FDB").arg(m_porta); }
    int conexoes() const { return m_conexoes; }
    bool ouvindo() const { return m_porta != 0; }

private:
    int m_fd = -1;
    int m_porta = 0;
    std::atomic<bool> m_fim{false};
    std::atomic<int> m_conexoes{0};
    std::thread m_fio;
};
