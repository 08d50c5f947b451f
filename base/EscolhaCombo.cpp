#include "base/EscolhaCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QList>
#include <QPointer>

namespace {

class Controle;

// The boxes given to aoEscolher, each with its controller.
QHash<const QComboBox *, Controle *> &controles()
{
    static QHash<const QComboBox *, Controle *> h;
    return h;
}

Controle *controleDe(const QComboBox *combo) { return controles().value(combo); }

// The box holds the keyboard focus of its window (also while another window,
// a question it asked, is in front).
bool temFoco(QComboBox *combo)
{
    QWidget *f = combo->window()->focusWidget();
    return f && (f == combo || combo->isAncestorOf(f));
}

bool teclaDeEscolha(const QKeyEvent *k)
{
    const Qt::KeyboardModifiers mod = k->modifiers() & ~Qt::KeypadModifier;
    return mod == Qt::NoModifier
        && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab);
}

class Controle : public QObject {
public:
    explicit Controle(QComboBox *combo) : QObject(combo), m_combo(combo)
    {
        controles().insert(combo, this);
        // Qt's own "activated" is a choice only when it comes from the open
        // list (a click, Enter there): one brought by a key, the wheel or the
        // focus leaving the box itself is held back.
        connect(combo, &QComboBox::activated, this, [this](int linha) {
            if (m_entregando == 0)
                escolher(linha);
        });
    }
    ~Controle() override { controles().remove(m_combo); }

    void acrescentar(QObject *contexto, std::function<void(int)> acao)
    {
        m_acoes.append({QPointer<QObject>(contexto), std::move(acao)});
    }
    bool passando() const { return m_passando; }
    bool entregando() const { return m_entregando > 0; }

    // An event sent to the box itself (a key, the wheel, the focus leaving):
    // handed to the box here, with what follows from it.
    void tratar(QEvent *e)
    {
        QPointer<Controle> eu(this);
        if (e->type() == QEvent::FocusOut) {
            // Items passed over and left by a click elsewhere are not chosen.
            if (static_cast<QFocusEvent *>(e)->reason() != Qt::PopupFocusReason)
                m_pendente = false;
            entregar(e, false);
            return;
        }
        if (e->type() == QEvent::KeyPress && m_pendente && teclaDeEscolha(static_cast<QKeyEvent *>(e))) {
            escolher(linhaEscolhida());
            // A choice that took the focus elsewhere (the next field, a panel)
            // used the key; otherwise the key does what it does on the box.
            if (!eu || !temFoco(m_combo)) {
                e->accept();
                return;
            }
            entregar(e, false);
            return;
        }
        const int antes = m_combo->currentIndex();
        const QString textoAntes = m_combo->currentText();
        const bool focado = temFoco(m_combo);
        entregar(e, true);
        // Passed over while the box kept the focus: Enter or Tab there chooses.
        if (eu && focado && temFoco(m_combo)
            && (m_combo->currentIndex() != antes || m_combo->currentText() != textoAntes))
            m_pendente = true;
    }

private:
    void escolher(int linha)
    {
        m_pendente = false;
        QPointer<Controle> eu(this);
        const auto acoes = m_acoes;
        for (const auto &a : acoes) {
            if (a.first)
                a.second(linha);
            if (!eu)
                return;
        }
    }

    // The row an Enter or a Tab chooses; on an editable box the item its
    // text names becomes the current one.
    int linhaEscolhida()
    {
        if (!m_combo->isEditable())
            return m_combo->currentIndex();
        const int linha = EscolhaCombo::linhaDoTexto(m_combo);
        if (linha >= 0 && linha != m_combo->currentIndex())
            m_combo->setCurrentIndex(linha);
        return linha;
    }

    // The event handed to the box (and, as Qt does, on to its parents when the
    // box leaves a key); `passo` marks keys and wheel that pass over items.
    void entregar(QEvent *e, bool passo)
    {
        QPointer<Controle> eu(this);
        const bool passandoAntes = m_passando;
        ++m_entregando;
        m_passando = m_passando || passo;
        struct Fim {
            QPointer<Controle> &c;
            bool passando;
            ~Fim()
            {
                if (c) {
                    --c->m_entregando;
                    c->m_passando = passando;
                }
            }
        } fim{eu, passandoAntes};
        QCoreApplication::sendEvent(m_combo, e);
        // Delivered here in full: not to the parents a second time.
        e->accept();
    }

    QComboBox *m_combo;
    QList<QPair<QPointer<QObject>, std::function<void(int)>>> m_acoes;
    int m_entregando = 0;
    bool m_passando = false;
    bool m_pendente = false; // items passed over since the box last had a choice
};

// Sees the keys, the wheel and the focus leaving of every box given to
// aoEscolher before anything else does (the screen's own habits included,
// such as Enter moving on), whatever the order they were installed in.
class FiltroEscolhas : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::KeyPress && t != QEvent::Wheel && t != QEvent::FocusOut)
            return false;
        auto *combo = qobject_cast<QComboBox *>(o);
        Controle *c = combo ? controleDe(combo) : nullptr;
        if (!c || c->entregando())
            return false;
        // A disabled box leaves the wheel to what holds it (a page that scrolls).
        if (t == QEvent::Wheel && !combo->isEnabled())
            return false;
        c->tratar(e);
        return true;
    }
};

} // namespace

namespace EscolhaCombo {

void aoEscolher(QComboBox *combo, QObject *contexto, std::function<void(int)> acao)
{
    static QPointer<FiltroEscolhas> filtro;
    if (!filtro) {
        filtro = new FiltroEscolhas(qApp);
        qApp->installEventFilter(filtro);
    }
    Controle *c = controleDe(combo);
    if (!c)
        c = new Controle(combo);
    c->acrescentar(contexto, std::move(acao));
}

bool passando(const QComboBox *combo)
{
    const Controle *c = controleDe(combo);
    return c && c->passando();
}

int linhaDoTexto(const QComboBox *combo)
{
    const QString texto = combo->currentText();
    if (texto.isEmpty())
        return -1;
    const int linha = combo->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return linha >= 0 ? linha : combo->findText(texto, Qt::MatchFixedString);
}

} // namespace EscolhaCombo
