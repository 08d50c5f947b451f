// Screens on a real X server under a window manager (Xvfb and openbox,
// started here): what the offscreen platform of the other tests cannot show.
// A borderless screen's combo list must open over its combo, and a message
// box over the screen that asked for it, where the screen really stands, also
// over another screen.
#include "base/Aplicacao.h"
#include "base/Mensagem.h"
#include "base/Telas.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

xcb_connection_t *conexaoX()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t raiz()
{
    return xcb_setup_roots_iterator(xcb_get_setup(conexaoX())).data->root;
}

// Where a native window really stands on the screen, as the X server says.
QPoint posicaoReal(xcb_window_t janela)
{
    xcb_connection_t *c = conexaoX();
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> r(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, janela, raiz(), 0, 0), nullptr), &std::free);
    return r ? QPoint(r->dst_x, r->dst_y) : QPoint(-1, -1);
}

// A window manager runs once it has named itself on the root window.
bool gerenciadorAtivo()
{
    xcb_connection_t *c = conexaoX();
    const char nome[] = "_NET_SUPPORTING_WM_CHECK";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atomo(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof nome - 1, nome), nullptr), &std::free);
    if (!atomo || atomo->atom == XCB_ATOM_NONE)
        return false;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> p(
        xcb_get_property_reply(c, xcb_get_property(c, 0, raiz(), atomo->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    return p && xcb_get_property_value_length(p.get()) > 0;
}

// The title a window shows in its frame (the window manager reads it from
// _NET_WM_NAME).
QString tituloNoQuadro(xcb_window_t janela)
{
    xcb_connection_t *c = conexaoX();
    const auto atomo = [c](const char *nome) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(nome)), nome), nullptr), &std::free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> p(
        xcb_get_property_reply(c, xcb_get_property(c, 0, janela, atomo("_NET_WM_NAME"), atomo("UTF8_STRING"), 0, 1024),
                               nullptr),
        &std::free);
    if (!p)
        return {};
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(p.get())),
                             xcb_get_property_value_length(p.get()));
}

bool esperar(const std::function<bool()> &pronto, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!pronto()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

void deixarAssentar(int ms = 500)
{
    esperar([] { return false; }, ms);
}

// Where a shown screen and its combo really stand, and where the combo's list
// opens (read from the X server), the list closed again after.
struct ListaMedida {
    QPoint telaReal;
    QRect comboReal, listaReal;
    bool aberta = false;
};

ListaMedida medirLista(QDialog &tela, QComboBox *combo)
{
    ListaMedida m;
    m.telaReal = posicaoReal(xcb_window_t(tela.winId()));
    m.comboReal = QRect(m.telaReal + combo->geometry().topLeft(), combo->size());
    combo->showPopup();
    deixarAssentar(300);
    QWidget *lista = combo->view()->window();
    m.aberta = lista->isVisible();
    m.listaReal = QRect(posicaoReal(xcb_window_t(lista->winId())), lista->size());
    combo->hidePopup();
    return m;
}

// The screen stood away from the monitor's corner and its list opened over
// the combo.
void conferirLista(const ListaMedida &m)
{
    ASSERT_GT(m.telaReal.x() + m.telaReal.y(), 40) << "a tela ficou no canto: o caso não é exercido";
    ASSERT_TRUE(m.aberta);
    EXPECT_TRUE(m.listaReal.intersects(m.comboReal))
        << "lista em " << m.listaReal.x() << "," << m.listaReal.y() << "; combo em " << m.comboReal.x() << ","
        << m.comboReal.y();
    EXPECT_LE(std::abs(m.listaReal.left() - m.comboReal.left()), 4);
}

} // namespace

// The screen is placed by the window manager (centred on the screen that
// opened it) and paints; its combo list then opens over the combo, not at
// the screen's corner where its native window was created.
TEST(JanelasX11, ListaDoComboDeTelaSemBordaAbreSobreOCombo)
{
    ASSERT_TRUE(gerenciadorAtivo());
    QDialog pai;
    pai.setWindowTitle(QStringLiteral("pai"));
    pai.resize(900, 600);
    pai.show();
    deixarAssentar();

    // The window manager's answers race with the program's own placing: the
    // screen is opened several times, sized before it opens and sized by its
    // layout as it shows (placed again then, as a record screen is).
    for (int vez = 1; vez <= 20; ++vez) {
        const bool tamanhoDado = vez <= 10;
        SCOPED_TRACE(vez);
        QDialog tela;
        tela.setWindowFlags(tela.windowFlags() | Qt::FramelessWindowHint);
        tela.setStyleSheet(QStringLiteral("QDialog { background: #f0f0f0; }"));
        auto *layout = new QVBoxLayout(&tela);
        auto *combo = new QComboBox;
        combo->addItems({QStringLiteral("HOSPEDAGEM"), QStringLiteral("RESTAURANTE"), QStringLiteral("FRIGOBAR")});
        layout->addWidget(combo);
        if (tamanhoDado)
            tela.resize(400, 200);
        else
            layout->addWidget(new QLineEdit);
        // Opened modal, as the system's screens are; looked at once it has been
        // placed and painted.
        ListaMedida medida;
        QTimer::singleShot(700, &tela, [&] {
            medida = medirLista(tela, combo);
            tela.done(QDialog::Accepted);
        });
        // through the helper that opens every screen over the one that opened it
        Telas::executar(&tela, typeid(QDialog));
        conferirLista(medida);
    }
}

// As the system opens them: the borderless screen (sized by its contents as
// it shows) over a list screen over the maximised main window.
TEST(JanelasX11, ListaDoComboDeTelaSemBordaSobreOutraTelaAbreSobreOCombo)
{
    ASSERT_TRUE(gerenciadorAtivo());
    QWidget principal;
    principal.setWindowTitle(QStringLiteral("principal"));
    principal.showMaximized();
    deixarAssentar();
    for (int vez = 1; vez <= 5; ++vez) {
        SCOPED_TRACE(vez);
        QDialog lista(&principal);
        lista.setWindowTitle(QStringLiteral("lista"));
        lista.resize(980, 620);
        ListaMedida medida;
        QTimer::singleShot(500, &lista, [&] {
            QDialog tela(&lista);
            tela.setWindowFlags(tela.windowFlags() | Qt::FramelessWindowHint);
            tela.setMinimumWidth(660);
            auto *layout = new QVBoxLayout(&tela);
            auto *combo = new QComboBox;
            combo->addItems({QStringLiteral("HOSPEDAGEM"), QStringLiteral("RESTAURANTE")});
            layout->addWidget(combo);
            for (int i = 0; i < 12; ++i)
                layout->addWidget(new QComboBox);
            QTimer::singleShot(1000, &tela, [&] {
                medida = medirLista(tela, combo);
                tela.done(QDialog::Accepted);
            });
            Telas::executar(&tela, typeid(QDialog));
            lista.done(QDialog::Accepted);
        });
        Telas::executar(&lista, typeid(QDialog));
        conferirLista(medida);
    }
}

// A window's frame shows its caption as the system gives it, nothing added.
TEST(JanelasX11, TituloNoQuadroEOProprioTitulo)
{
    ASSERT_TRUE(gerenciadorAtivo());
    for (const QString &titulo : {QStringLiteral("Zentro Vedez 4 - Sistema de Gestão Hoteleira"), QStringLiteral("Caixa"),
                                  QStringLiteral("Informação")}) {
        SCOPED_TRACE(titulo.toStdString());
        QDialog tela;
        tela.setWindowTitle(titulo);
        tela.resize(300, 100);
        tela.show();
        deixarAssentar(300);
        EXPECT_EQ(tituloNoQuadro(xcb_window_t(tela.winId())).toStdString(), titulo.toStdString());
    }
}

// A box asked for by a borderless screen (a record saved, a question) stands
// centred on that screen, not at the corner of the monitor over the main
// window's ribbon. The main window is maximised, a list screen opens over it
// and the record screen over the list, as the program's screens do.
TEST(JanelasX11, CaixaDeMensagemAbreSobreATelaQuePediu)
{
    ASSERT_TRUE(gerenciadorAtivo());
    QWidget principal;
    principal.setWindowTitle(QStringLiteral("principal"));
    (new QVBoxLayout(&principal))->addWidget(new QLabel(QStringLiteral("faixa de botões")), 0, Qt::AlignTop);
    principal.showMaximized();
    deixarAssentar();

    // The window manager's answers race with the program's own placing: the
    // screens and the boxes are opened several times.
    for (int vez = 1; vez <= 8; ++vez) {
        SCOPED_TRACE(vez);
        QDialog lista(&principal);
        lista.resize(900, 560);
        QRect telaReal;
        QList<QRect> caixas;
        QTimer::singleShot(400, &lista, [&] {
            // A record screen: borderless, its size given by its layout as
            // it shows (not the size it was created with).
            QDialog tela(&lista);
            tela.setWindowFlags(tela.windowFlags() | Qt::FramelessWindowHint);
            tela.setStyleSheet(QStringLiteral("QDialog { background: #f0f0f0; }"));
            auto *campos = new QVBoxLayout(&tela);
            for (const char *rotulo : {"Descrição:", "Sigla:", "Taxa de Serviço:"}) {
                campos->addWidget(new QLabel(QString::fromUtf8(rotulo)));
                campos->addWidget(new QLineEdit);
            }
            QTimer::singleShot(500, &tela, [&] {
                telaReal = QRect(posicaoReal(xcb_window_t(tela.winId())), tela.size());
                // A saved record's box, then a question, each looked at once
                // the window manager has shown it.
                for (int caixa = 0; caixa < 2; ++caixa) {
                    QTimer::singleShot(0, &tela, [&] {
                        auto *c = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                        if (!c) {
                            caixas.append(QRect());
                            return;
                        }
                        esperar([c] { return c->isVisible() && c->windowHandle() && c->windowHandle()->isExposed(); });
                        deixarAssentar(300);
                        caixas.append(QRect(posicaoReal(xcb_window_t(c->winId())), c->size()));
                        c->done(0);
                    });
                    if (caixa == 0)
                        Mensagem::info(QStringLiteral("PDV Alterado com Sucesso!"));
                    else
                        Mensagem::pergunta(QStringLiteral("Deseja Cadastrar Outro?"));
                }
                tela.done(QDialog::Accepted);
            });
            Telas::executar(&tela, typeid(QDialog));
            lista.done(QDialog::Accepted);
        });
        Telas::executar(&lista, typeid(QDialog));
        ASSERT_GT(telaReal.x() + telaReal.y(), 100) << "a tela ficou no canto: o caso não é exercido";
        ASSERT_EQ(caixas.size(), 2);
        for (const QRect &caixa : caixas) {
            ASSERT_TRUE(caixa.isValid()) << "a caixa não se abriu";
            // centred on the screen, give or take the window manager's frame
            EXPECT_LE(std::abs(caixa.center().x() - telaReal.center().x()), 12)
                << "caixa em " << caixa.x() << "," << caixa.y() << "; tela em " << telaReal.x() << ","
                << telaReal.y();
            EXPECT_LE(std::abs(caixa.center().y() - telaReal.center().y()), 30)
                << "caixa em " << caixa.x() << "," << caixa.y() << "; tela em " << telaReal.x() << ","
                << telaReal.y();
        }
    }
}

int main(int argc, char **argv)
{
    // A display of our own: the first free number from 90.
    int numero = 90;
    while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(numero))
           || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(numero)))
        ++numero;
    const QString tela = QStringLiteral(":%1").arg(numero);
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {tela, QStringLiteral("-screen"), QStringLiteral("0"),
                                         QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                                         QStringLiteral("tcp")});
    if (!xvfb.waitForStarted(10000)) {
        std::fprintf(stderr, "Xvfb não iniciou (pacote xvfb)\n");
        return 1;
    }
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(numero)) && t.elapsed() < 10000)
        QThread::msleep(50);
    qputenv("DISPLAY", tela.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QProcess gerenciador;
    gerenciador.start(QStringLiteral("openbox"), {});
    if (!gerenciador.waitForStarted(10000)) {
        std::fprintf(stderr, "openbox não iniciou (pacote openbox)\n");
        xvfb.kill();
        xvfb.waitForFinished();
        return 1;
    }
    int r = 1;
    {
        TAplicacao app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        if (!esperar(gerenciadorAtivo))
            std::fprintf(stderr, "o gerenciador de janelas não respondeu\n");
        r = RUN_ALL_TESTS();
    }
    gerenciador.kill();
    gerenciador.waitForFinished();
    xvfb.kill();
    xvfb.waitForFinished();
    return r;
}
