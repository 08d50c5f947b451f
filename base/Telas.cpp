#include "base/Telas.h"
#include "base/Centrar.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include <QColorDialog>
#include <QFileDialog>

namespace Telas {
namespace {
std::map<std::type_index, Interceptador> &mapa()
{
    static std::map<std::type_index, Interceptador> m;
    return m;
}
SemInterceptador &semInterceptador()
{
    static SemInterceptador f;
    return f;
}
} // namespace

void interceptar(std::type_index tipo, Interceptador f) { mapa()[tipo] = std::move(f); }
void liberar(std::type_index tipo) { mapa().erase(tipo); }
void liberarTodas() { mapa().clear(); }

const Interceptador *interceptadorDe(std::type_index tipo)
{
    auto it = mapa().find(tipo);
    return it == mapa().end() ? nullptr : &it->second;
}

QWidget *telaQueAbre(const QWidget *excluir)
{
    for (QWidget *w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (w && w != excluir && w->isVisible())
            return w;
    return nullptr;
}

namespace {

bool semBorda(const QWidget *janela) { return janela->windowFlags() & Qt::FramelessWindowHint; }

// Where a shown window's native window stands, as the X server says; nothing
// on other display systems or before the window is on the screen.
std::optional<QPoint> posicaoNoServidor(const QWidget *janela)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const QWindow *nativa = janela->windowHandle();
    if (!x11 || !nativa || !nativa->isExposed() || !janela->internalWinId())
        return std::nullopt;
    xcb_connection_t *c = x11->connection();
    // A platform that offers the interface without a connection (offscreen).
    if (!c)
        return std::nullopt;
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> r(
        xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, xcb_window_t(janela->internalWinId()), raiz, 0, 0), nullptr),
        &std::free);
    if (!r)
        return std::nullopt;
    return QPoint(r->dst_x, r->dst_y);
}

// The place a window stands on. A maximised (or full-screen) window fills its
// monitor's free area: its own geometry is not used, as right after it was
// maximised it still holds the size and place it had before until the
// window manager has answered. A borderless window is where the X server has
// it: the place Qt keeps for it may be a stale answer of the window manager
// (the screen's corner) that has not been put right yet.
QRect areaDe(const QWidget *quem)
{
    const QWidget *janela = quem->window();
    if (const QScreen *monitor = janela->screen()) {
        if (janela->windowState() & Qt::WindowFullScreen)
            return monitor->geometry();
        if (janela->windowState() & Qt::WindowMaximized)
            return monitor->availableGeometry();
    }
    if (semBorda(janela) && janela->isVisible())
        if (const std::optional<QPoint> real = posicaoNoServidor(janela))
            return QRect(*real, janela->size());
    return janela->frameGeometry();
}

} // namespace

void centrarSobre(QWidget *tela, const QWidget *quem)
{
    QRect r(QPoint(0, 0), tela->frameGeometry().size());
    r.moveCenter(areaDe(quem).center());
    if (const QScreen *monitor = quem->window()->screen()) {
        const QRect area = monitor->availableGeometry();
        // Kept on the monitor when it fits there; a larger one stays centred.
        if (r.width() <= area.width())
            r.moveLeft(qBound(area.left(), r.left(), area.right() + 1 - r.width()));
        if (r.height() <= area.height())
            r.moveTop(qBound(area.top(), r.top(), area.bottom() + 1 - r.height()));
    }
    tela->move(r.topLeft());
}

void acertarPosicaoNativa(QWidget *janela)
{
    if (!janela->isWindow() || !semBorda(janela) || !janela->isVisible())
        return;
    QWindow *nativa = janela->windowHandle();
    if (!nativa)
        return;
    // Under X the server knows where the window is (the window manager's
    // stale answer may have reached the widget's place too); elsewhere the
    // widget's place is the one the program gave.
    const QPoint onde = posicaoNoServidor(janela).value_or(janela->geometry().topLeft());
    if (nativa->position() != onde)
        nativa->setPosition(onde);
}

namespace {

// Centres the screen once it shows (its size is final by then).
class CentrarAoMostrar : public QObject {
public:
    CentrarAoMostrar(QDialog *tela, QWidget *quem) : QObject(tela), m_tela(tela), m_quem(quem) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_tela && e->type() == QEvent::Show) {
            if (m_quem && !(m_tela->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                centrarSobre(m_tela, m_quem);
            m_tela->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QDialog *m_tela;
    QPointer<QWidget> m_quem;
};

} // namespace

void centrarSobreQuemAbriu(QDialog *tela)
{
    // A maximised screen fills the monitor. A screen with a parent stands over
    // that parent (placed here, not by Qt: Qt would use the parent's geometry
    // of before a maximisation the window manager has not answered yet).
    if (tela->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    QWidget *quem = tela->parentWidget() ? tela->parentWidget()->window() : telaQueAbre(tela);
    if (!quem)
        return;
    // Centred at the size it will show with (Qt sizes a window nobody sized
    // only as it shows), so showing does not move it again: a borderless
    // screen over another screen moved at that moment took itself for
    // standing in the corner, and opened its combo lists and boxes there.
    if (!tela->testAttribute(Qt::WA_Resized)) {
        tela->adjustSize();
        tela->setAttribute(Qt::WA_Resized, false);
    }
    centrarSobre(tela, quem);
    tela->installEventFilter(new CentrarAoMostrar(tela, quem));
}

int executar(QDialog *tela, std::type_index tipo)
{
    // Every screen stands centred on the one that opened it.
    centrarSobreQuemAbriu(tela);
    if (const Interceptador *f = interceptadorDe(tipo)) {
        // The test sees the screen as shown, acts on it and gives the result.
        tela->setAttribute(Qt::WA_DontShowOnScreen, true);
        tela->show();
        const int r = (*f)(tela);
        tela->hide();
        return r;
    }
    if (semInterceptador()) {
        semInterceptador()(tipo.name());
        return QDialog::Rejected;
    }
    return tela->exec();
}

void definirSemInterceptador(SemInterceptador f) { semInterceptador() = std::move(f); }

QString escolherArquivo(QWidget *pai, const QString &titulo, const QString &pasta, const QString &filtro)
{
    QFileDialog d(pai, titulo, pasta, filtro);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    if (executar(&d, typeid(QFileDialog)) != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().constFirst();
}

QStringList escolherArquivos(QWidget *pai, const QString &titulo, const QString &pasta, const QString &filtro)
{
    QFileDialog d(pai, titulo, pasta, filtro);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFiles);
    if (executar(&d, typeid(QFileDialog)) != QDialog::Accepted)
        return {};
    return d.selectedFiles();
}

QColor escolherCor(QWidget *pai, const QColor &inicial, const QString &titulo)
{
    QColorDialog d(inicial, pai);
    d.setWindowTitle(titulo);
    d.setOption(QColorDialog::DontUseNativeDialog);
    if (executar(&d, typeid(QColorDialog)) != QDialog::Accepted)
        return {};
    return d.selectedColor();
}

} // namespace Telas
