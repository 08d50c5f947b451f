#include "base/SelecaoAoEntrar.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

// Set on a box whose focus went to another window (a message, a pop-up): its
// coming back is no entering.
const char *const kFocoEmOutraJanela = "_zvFocoEmOutraJanela";
// Set on a box entered by a mouse press, until the button is let go.
const char *const kEntrouPorClique = "_zvEntrouPorClique";

// The text of a box that takes the focus: a line edit of its own (not the
// inner one of a date, time or number box), or the line of an editable combo.
QLineEdit *textoDaCaixa(QObject *o)
{
    if (auto *le = qobject_cast<QLineEdit *>(o))
        return qobject_cast<QAbstractSpinBox *>(le->parentWidget()) ? nullptr : le;
    if (auto *cb = qobject_cast<QComboBox *>(o))
        return cb->lineEdit();
    return nullptr;
}

// The box that holds the focus for a line edit: an editable combo for its
// line, the line edit itself otherwise.
QWidget *donoDoFoco(QLineEdit *le)
{
    if (auto *cb = qobject_cast<QComboBox *>(le->parentWidget()); cb && cb->lineEdit() == le)
        return cb;
    return le;
}

void selecionar(QLineEdit *le)
{
    if (SelecaoAoEntrar::mascaraVazia(le))
        le->setCursorPosition(0);
    else
        le->selectAll();
}

} // namespace

namespace SelecaoAoEntrar {

bool deOutraJanela(Qt::FocusReason motivo)
{
    return motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason
        || motivo == Qt::MenuBarFocusReason;
}

bool mascaraVazia(const QLineEdit *caixa)
{
    if (!caixa || caixa->inputMask().isEmpty())
        return false;
    for (QChar c : caixa->text())
        if (c.isLetterOrNumber())
            return false;
    return true;
}

bool interessa(const QEvent *evento)
{
    const QEvent::Type t = evento->type();
    return t == QEvent::FocusIn || t == QEvent::FocusOut || t == QEvent::MouseButtonRelease || t == QEvent::Show;
}

void depoisDoEvento(QObject *receptor, const QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::FocusIn: {
        QLineEdit *le = textoDaCaixa(receptor);
        auto *caixa = qobject_cast<QWidget *>(receptor);
        // A box whose own entering sent the focus elsewhere was not entered.
        if (!le || !caixa->hasFocus())
            return;
        const Qt::FocusReason motivo = static_cast<const QFocusEvent *>(evento)->reason();
        const bool deVolta = caixa->property(kFocoEmOutraJanela).toBool();
        caixa->setProperty(kFocoEmOutraJanela, QVariant());
        if (deOutraJanela(motivo) && deVolta)
            return;
        if (motivo == Qt::MouseFocusReason) {
            // The press places the cursor after this: the text is selected
            // when the button is let go.
            caixa->setProperty(kEntrouPorClique, true);
            return;
        }
        if (!le->isReadOnly())
            selecionar(le);
        return;
    }
    case QEvent::FocusOut: {
        if (!textoDaCaixa(receptor))
            return;
        auto *caixa = static_cast<QWidget *>(receptor);
        const Qt::FocusReason motivo = static_cast<const QFocusEvent *>(evento)->reason();
        caixa->setProperty(kFocoEmOutraJanela, deOutraJanela(motivo) ? QVariant(true) : QVariant());
        caixa->setProperty(kEntrouPorClique, QVariant());
        return;
    }
    case QEvent::MouseButtonRelease: {
        auto *le = qobject_cast<QLineEdit *>(receptor);
        if (!le || !textoDaCaixa(donoDoFoco(le)))
            return;
        QWidget *caixa = donoDoFoco(le);
        if (!caixa->property(kEntrouPorClique).toBool())
            return;
        caixa->setProperty(kEntrouPorClique, QVariant());
        // A click that dragged over a part of the text keeps that part.
        if (caixa->hasFocus() && !le->hasSelectedText() && !le->isReadOnly())
            selecionar(le);
        return;
    }
    case QEvent::Show: {
        // A window shown (again) opens on its box anew: no coming back.
        auto *janela = qobject_cast<QWidget *>(receptor);
        if (janela && janela->isWindow())
            if (QWidget *caixa = janela->focusWidget())
                caixa->setProperty(kFocoEmOutraJanela, QVariant());
        return;
    }
    default:
        return;
    }
}

} // namespace SelecaoAoEntrar
