#include "base/EscolhaCombo.h"
#include "base/ComboBusca.h"
#include "base/Rotinas.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QRegularExpression>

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

// ---------------------------------------------------------------- a name typed

// What was typed over a box's items so far (one name, letter by letter).
const char *const kDigitado = "_zvNomeDigitado";

// A printable key without Ctrl or Alt: a letter of a name. A blank is one
// only inside a name ("J U L H O" typed as written); before one it keeps its
// meaning on the box (it opens the list).
QString letraDigitada(const QComboBox *combo, const QKeyEvent *k)
{
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString t = k->text();
    if (t.size() != 1 || !t.at(0).isPrint())
        return {};
    if (t.at(0).isSpace() && combo->property(kDigitado).toString().isEmpty())
        return {};
    return t;
}

// Any other key but a modifier (Shift for a capital) ends the name typed.
void fimDoNome(QComboBox *combo, const QKeyEvent *k)
{
    switch (k->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return;
    default:
        combo->setProperty(kDigitado, QVariant());
    }
}

// A box whose items a typed name goes over here: not editable (an editable
// box takes the name as its text) and not a search over a table (ComboBusca
// looks the name up itself).
bool buscaPeloNome(const QComboBox *combo)
{
    return combo && !combo->isEditable() && !qobject_cast<const ModeloBusca *>(combo->model());
}

// The box whose open list `o` is.
QComboBox *comboDaLista(QObject *o)
{
    auto *vista = qobject_cast<QAbstractItemView *>(o);
    QWidget *caixa = vista ? vista->parentWidget() : nullptr;
    auto *combo = caixa ? qobject_cast<QComboBox *>(caixa->parentWidget()) : nullptr;
    return combo && combo->view() == vista ? combo : nullptr;
}

QStringList itensDe(const QComboBox *combo)
{
    QStringList l;
    for (int i = 0; i < combo->count(); ++i)
        l.append(combo->itemText(i));
    return l;
}

// A letter typed over the items: the name typed so far with it, or that
// letter alone as a new name (pressed again, it goes on to the next item
// that begins with it). Returns the row found, or -1.
int procurarNome(QComboBox *combo, int atual, const QString &letra)
{
    const QStringList itens = itensDe(combo);
    const QString nome = combo->property(kDigitado).toString() + letra;
    int linha = nome.size() > 1 ? EscolhaCombo::linhaDoNome(itens, nome, qMax(atual, 0)) : -1;
    if (linha >= 0) {
        combo->setProperty(kDigitado, nome);
        return linha;
    }
    linha = EscolhaCombo::linhaDoNome(itens, letra, atual + 1);
    combo->setProperty(kDigitado, linha >= 0 ? letra : QString());
    return linha;
}

// Sees the keys, the wheel and the focus leaving of every box given to
// aoEscolher before anything else does (the screen's own habits included,
// such as Enter moving on), whatever the order they were installed in; and
// the letters typed over the items of every box, closed or with its list open.
class FiltroEscolhas : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::KeyPress && t != QEvent::Wheel && t != QEvent::FocusOut)
            return false;
        auto *combo = qobject_cast<QComboBox *>(o);
        if (t == QEvent::FocusOut && buscaPeloNome(combo))
            combo->setProperty(kDigitado, QVariant());
        if (t == QEvent::KeyPress && !combo)
            return nomeNaLista(o, static_cast<QKeyEvent *>(e));
        Controle *c = combo ? controleDe(combo) : nullptr;
        // The letters of a name over a box's items (after the box's choice
        // has seen the key, when the box has one).
        if (t == QEvent::KeyPress && (!c || c->entregando()) && buscaPeloNome(combo))
            return nomeNaCaixa(combo, static_cast<QKeyEvent *>(e));
        if (!c || c->entregando())
            return false;
        // A disabled box leaves the wheel to what holds it (a page that scrolls).
        if (t == QEvent::Wheel && !combo->isEnabled())
            return false;
        c->tratar(e);
        return true;
    }

private:
    static bool nomeNaCaixa(QComboBox *combo, QKeyEvent *k)
    {
        const QString letra = letraDigitada(combo, k);
        if (letra.isEmpty()) {
            fimDoNome(combo, k);
            return false;
        }
        const int linha = procurarNome(combo, combo->currentIndex(), letra);
        if (linha >= 0 && linha != combo->currentIndex()) {
            // As the box's own search does: the item the keys landed on is
            // also "activated" (a choice only where aoEscolher says so).
            combo->setCurrentIndex(linha);
            emit combo->activated(linha);
            emit combo->textActivated(combo->itemText(linha));
        }
        k->accept();
        return true;
    }

    static bool nomeNaLista(QObject *o, QKeyEvent *k)
    {
        QComboBox *combo = comboDaLista(o);
        if (!buscaPeloNome(combo))
            return false;
        const QString letra = letraDigitada(combo, k);
        if (letra.isEmpty()) {
            fimDoNome(combo, k);
            return false;
        }
        QAbstractItemView *vista = combo->view();
        const int linha = procurarNome(combo, vista->currentIndex().row(), letra);
        if (linha >= 0)
            vista->setCurrentIndex(combo->model()->index(linha, combo->modelColumn(), combo->rootModelIndex()));
        k->accept();
        return true;
    }
};

void instalarFiltro()
{
    static QPointer<FiltroEscolhas> filtro;
    if (!filtro) {
        filtro = new FiltroEscolhas(qApp);
        qApp->installEventFilter(filtro);
    }
}

// The text of an item as a typed name is compared with it: no accents, no
// case, no blanks ("J U L H O" reads JULHO, "M A R Ç O" MARCO).
QString comoNome(const QString &t)
{
    static const QRegularExpression brancos(QStringLiteral("\\s"));
    QString r = RemoveAcento(t).toUpper();
    r.remove(brancos);
    return r;
}

} // namespace

namespace EscolhaCombo {

void instalar() { instalarFiltro(); }

void aoEscolher(QComboBox *combo, QObject *contexto, std::function<void(int)> acao)
{
    instalarFiltro();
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

int linhaDoNome(const QStringList &itens, const QString &digitado, int desde)
{
    const QString nome = comoNome(digitado);
    const int n = int(itens.size());
    if (nome.isEmpty() || n == 0)
        return -1;
    desde = ((desde % n) + n) % n;
    // The whole text first, then the name after a code ("2 / FRIGOBAR").
    for (int i = 0; i < n; ++i) {
        const int linha = (desde + i) % n;
        if (comoNome(itens.at(linha)).startsWith(nome))
            return linha;
    }
    static const QRegularExpression separador(QStringLiteral("\\s+(?:/|-)\\s+|/"));
    for (int i = 0; i < n; ++i) {
        const int linha = (desde + i) % n;
        const QStringList partes = itens.at(linha).split(separador);
        for (int p = 1; p < partes.size(); ++p)
            if (comoNome(partes.at(p)).startsWith(nome))
                return linha;
    }
    return -1;
}

} // namespace EscolhaCombo
