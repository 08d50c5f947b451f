/*
 * Gives a QLineEdit an event filter, owned by the box, that switches its input mask between a
 * line's and a mobile's as the user enters, types, pastes and leaves. Entering sets the line's
 * mask on a box that shows only separators. A digit typed after a full line's number makes it a
 * mobile, and a digit past a mobile's eleven is refused. Leaving drops a mask with no digits under
 * it, or shrinks a mobile's mask that holds ten digits. A one-character user edit on an unmasked
 * box brings the mask back. Focus moves that come from another window are ignored.
 */
#include "base/CampoTelefone.h"
#include "base/Parametros.h"
#include "base/SelecaoAoEntrar.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace CampoTelefone {

namespace {

// The mask part of each mask, the text before its ';'.
const QString kFixo = kMascaraFixo.section(QLatin1Char(';'), 0, 0);
const QString kCelular = kMascaraCelular.section(QLatin1Char(';'), 0, 0);

// Only the separators of a mask (or nothing).
bool soMascara(const QString &t)
{
    // True for empty text and for text made only of " .-/()", such as kVazio; any digit or letter
    // makes it false.
    for (QChar c : t)
        if (!QStringLiteral(" .-/()").contains(c))
            return false;
    return true;
}

QString digitos(const QString &t)
{
    QString d;
    for (QChar c : t)
        if (c.isDigit())
            d += c;
    return d;
}

// m_maximo keeps the box's maxLength from before any mask, and it is put back whenever the mask is
// removed.
class Filtro : public QObject {
public:
    Filtro(QLineEdit *caixa, std::function<bool()> semMascara)
        : QObject(caixa), m_caixa(caixa), m_semMascara(std::move(semMascara)), m_maximo(caixa->maxLength())
    {
        caixa->installEventFilter(this);
        // textEdited is emitted only for the user's edits, never for setText, so the filter's own
        // setText calls do not start recomecar.
        connect(caixa, &QLineEdit::textEdited, this, [this](const QString &t) { recomecar(t); });
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o != m_caixa)
            return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            // Only a box without a mask is given one; a box already masked keeps its mask.
            if (!deOutraJanela(e) && m_caixa->inputMask().isEmpty()) {
                const QString m = mascaraAoEntrar(m_caixa->text(), semFormato());
                if (!m.isEmpty())
                    m_caixa->setInputMask(m);
            }
            // The filter returns false for focus events, so the box still handles them itself.
            return false;
        case QEvent::FocusOut:
            if (!deOutraJanela(e))
                aoSair();
            return false;
        case QEvent::KeyPress:
            return tecla(static_cast<QKeyEvent *>(e));
        default:
            return false;
        }
    }

private:
    static bool deOutraJanela(QEvent *e)
    {
        // The cast holds because this is called only for FocusIn and FocusOut.
        return SelecaoAoEntrar::deOutraJanela(static_cast<QFocusEvent *>(e)->reason());
    }

    bool semFormato() const
    {
        return tParametros().sim(QStringLiteral("FONE_SEM_FORMATO")) || (m_semMascara && m_semMascara());
    }

    // The number under the mask of its digits: a line's ten or a mobile's eleven.
    void numero(const QString &d)
    {
        // The bare digits are set and the mask places them; eleven digits take the mobile's mask
        // and any other count the line's.
        m_caixa->setInputMask(d.size() == 11 ? kMascaraCelular : kMascaraFixo);
        m_caixa->setText(d);
        m_caixa->setCursorPosition(m_caixa->displayText().size());
    }

    void semMascaraCom(const QString &t)
    {
        m_caixa->setInputMask(QString());
        m_caixa->setMaxLength(m_maximo);
        m_caixa->setText(t);
    }

    void aoSair()
    {
        // A box without a mask is left as it stands. A mask with digits under it other than the
        // case below is also kept.
        if (m_caixa->inputMask().isEmpty())
            return;
        const QString d = digitos(m_caixa->text());
        if (d.isEmpty()) {
            semMascaraCom(QString());
        } else if (m_caixa->inputMask() == kCelular && d.size() == 10) {
            numero(d);
        }
    }

    // Erased and typed again without the mask: the mask comes back with the
    // first character typed.
    void recomecar(const QString &t)
    {
        // Acts only on an unmasked box whose trimmed text is one character, while formatting is
        // on. A typed "2" becomes "(2 )    -    " with the cursor after the 2. A first character
        // that is not a digit is cleared, and the cursor stands at 0.
        if (!m_caixa->inputMask().isEmpty() || t.trimmed().size() != 1 || semFormato())
            return;
        const QString primeiro = t.trimmed();
        m_caixa->setInputMask(kMascaraFixo);
        m_caixa->clear();
        if (primeiro.at(0).isDigit()) {
            m_caixa->setText(primeiro);
            m_caixa->setCursorPosition(2);
        } else {
            m_caixa->setCursorPosition(0);
        }
    }

    // Where the cursor stands after every digit typed.
    bool cursorNoFim() const
    {
        // True when no digit follows the cursor. For "(24)3322-1100" with the cursor at the end it
        // is true; with the cursor at 5 it is false.
        const QString mostrado = m_caixa->displayText();
        for (int i = m_caixa->cursorPosition(); i < mostrado.size(); ++i)
            if (mostrado.at(i).isDigit())
                return false;
        return true;
    }

    bool tecla(QKeyEvent *k)
    {
        // A read-only or unmasked box handles its keys normally.
        if (m_caixa->isReadOnly() || m_caixa->inputMask().isEmpty())
            return false;
        const QString d = digitos(m_caixa->text());
        // "Everything" means no digits yet, or a selection from position 0 covering the whole
        // displayed text.
        const bool tudo = d.isEmpty()
            || (m_caixa->selectionStart() == 0 && m_caixa->selectionLength() >= m_caixa->displayText().size());
        // A paste is taken over only when it replaces everything. "(24) 99988-7766" holds eleven
        // digits and takes the mobile's mask. "ramal 12" leaves the box unmasked, showing "ramal
        // 12".
        if (k->matches(QKeySequence::Paste)) {
            if (!tudo)
                return false;
            const QString colado = QApplication::clipboard()->text().trimmed();
            const QString dc = digitos(colado);
            if (dc.size() == 10 || dc.size() == 11)
                numero(dc);
            else
                semMascaraCom(colado);
            return true;
        }
        const QString t = k->text();
        // Only a single digit typed at the end, with nothing selected, is handled here; any other
        // key goes to the mask.
        if (t.size() != 1 || !t.at(0).isDigit() || m_caixa->hasSelectedText() || !cursorNoFim())
            return false;
        // An eleventh digit on a full line rebuilds the number under the mobile's mask: 2433221100
        // followed by 5 shows "(24)33221-1005".
        if (m_caixa->inputMask() == kFixo && d.size() == 10) {
            numero(d + t);
            return true;
        }
        // A twelfth digit is consumed with a beep, so the number is left unchanged.
        if (m_caixa->inputMask() == kCelular && d.size() == 11) {
            QApplication::beep();
            return true;
        }
        // While the number has fewer digits than the mask holds, the mask places the digit itself.
        return false;
    }

    QLineEdit *m_caixa;
    std::function<bool()> m_semMascara;
    int m_maximo;
};

} // namespace

void instalar(QLineEdit *caixa, std::function<bool()> semMascara)
{
    // A null box is ignored; otherwise the filter's parent is the box.
    if (caixa)
        new Filtro(caixa, std::move(semMascara));
}

QString texto(const QLineEdit *caixa)
{
    if (caixa->inputMask().isEmpty())
        return caixa->text();
    // With a mask, a box holding no digits gives "", and one holding digits gives its displayed
    // form, such as "(24)3322-1100".
    return digitos(caixa->text()).isEmpty() ? QString() : caixa->displayText();
}

QString mascaraAoEntrar(const QString &textoAtual, bool semFormato)
{
    // "" and kVazio take the line's mask. "ramal 12", or any text while formatting is off, gives
    // "" and the box keeps what it has.
    if (semFormato || !soMascara(textoAtual))
        return QString();
    return kMascaraFixo;
}

} // namespace CampoTelefone
