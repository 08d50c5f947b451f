#include "base/Aplicacao.h"
#include "base/Centrar.h"
#include "base/Erros.h"
#include "base/EscolhaCombo.h"
#include "base/Mensagem.h"
#include "base/SelecaoAoEntrar.h"

#include "base/Sessao.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"

#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <exception>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

void fixarFusoHorario()
{
    if (qEnvironmentVariableIsSet("TZ") || !QFile::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
}

TAplicacao::TAplicacao(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The application's title is its name. No display name: Qt would add it
    // to every window's caption ("Caixa — Zentro Vedez 4"), and the system's
    // captions are shown as they are.
    setApplicationName(QStringLiteral("Zentro Vedez 4"));
    // A name typed over a box's items finds its item in every box.
    EscolhaCombo::instalar();
}

bool TAplicacao::notify(QObject *receptor, QEvent *evento)
{
    try {
        // A borderless window's place as the system knows it is checked as
        // the window paints (the window manager has placed it by then) and
        // as it activates.
        if ((evento->type() == QEvent::Paint || evento->type() == QEvent::WindowActivate) && receptor->isWidgetType())
            Telas::acertarPosicaoNativa(static_cast<QWidget *>(receptor));
        // A box entered any way selects its text: looked at once the box
        // (and whatever the screen does as it is entered) has had the event.
        if (SelecaoAoEntrar::interessa(evento) && receptor->isWidgetType()) {
            const QPointer<QObject> vivo(receptor);
            const bool tratado = QApplication::notify(receptor, evento);
            if (vivo)
                SelecaoAoEntrar::depoisDoEvento(receptor, evento);
            return tratado;
        }
        return QApplication::notify(receptor, evento);
    } catch (...) {
        mostrarErro(std::current_exception());
    }
    return false;
}

void TAplicacao::mostrarErro(const std::exception_ptr &erro)
{
    // An error without a text is told all the same, in words of ours.
    const auto texto = [](const QString &t) { return t.isEmpty() ? QStringLiteral("Erro inesperado.") : t; };
    try {
        std::rethrow_exception(erro);
    } catch (const ErroBanco &e) {
        Mensagem::erro(texto(textoParaUsuario(e)), {}, detalheParaUsuario(e));
    } catch (const ErroSistema &e) {
        Mensagem::erro(texto(e.texto()));
    } catch (const std::exception &e) {
        Mensagem::erro(texto(QString::fromUtf8(e.what())));
    } catch (...) {
        Mensagem::erro(texto(QString()));
    }
}

// ---------------------------------------------------------------- signals

namespace {
int g_par[2] = {-1, -1};
struct sigaction g_anteriorTerm, g_anteriorInt;
bool g_instalado = false;
QSocketNotifier *g_aviso = nullptr;
std::function<void(int)> g_aoEncerrar;

void aoSinal(int sinal)
{
    // Only async-signal-safe work here: the main thread does the rest.
    const char c = char(sinal);
    [[maybe_unused]] const auto n = ::write(g_par[0], &c, 1);
}
} // namespace

bool TAplicacao::tratarSinaisDeEncerramento(std::function<void(int)> aoEncerrar)
{
    restaurarSinais();
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_par) != 0)
        return false;
    for (int fd : g_par)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(g_par[0], F_SETFL, O_NONBLOCK);
    g_aoEncerrar = std::move(aoEncerrar);
    g_aviso = new QSocketNotifier(g_par[1], QSocketNotifier::Read);
    QObject::connect(g_aviso, &QSocketNotifier::activated, [] {
        char c = 0;
        if (::read(g_par[1], &c, 1) != 1)
            return;
        if (g_aoEncerrar)
            g_aoEncerrar(int(c));
    });
    struct sigaction sa {};
    sa.sa_handler = aoSinal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, &g_anteriorTerm);
    ::sigaction(SIGINT, &sa, &g_anteriorInt);
    g_instalado = true;
    return true;
}

void TAplicacao::restaurarSinais()
{
    if (!g_instalado)
        return;
    ::sigaction(SIGTERM, &g_anteriorTerm, nullptr);
    ::sigaction(SIGINT, &g_anteriorInt, nullptr);
    delete g_aviso;
    g_aviso = nullptr;
    for (int &fd : g_par) {
        ::close(fd);
        fd = -1;
    }
    g_aoEncerrar = nullptr;
    g_instalado = false;
}

void encerrarPorSinal(int sinal)
{
    Q_UNUSED(sinal);
    static bool encerrando = false;
    if (encerrando)
        return;
    encerrando = true;
    registrarSaidaPorSinal();
    QCoreApplication::exit(0);
}

void registrarSaidaPorSinal()
{
    if (DM && !Sessao::atual().login.isEmpty()) {
        try {
            DM->Conexao.emTransacao([] {
                RemoverPresenca();
                RegistrarLog(QStringLiteral("Saiu do Sistema"));
            });
        } catch (const ErroSistema &e) {
            qWarning("Saída não registrada: %s", qPrintable(e.texto()));
        }
    }
}
