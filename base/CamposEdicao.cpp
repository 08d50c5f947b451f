/*
 * Attaches to a QLineEdit an event filter, owned by the field, that rewrites the field's text when
 * it gains or loses focus and never consumes an event. A money field loses its thousands dots when
 * entered (aoEntrarDinheiro) and is formatted through Dinheiro when left (formatarDinheiro). Any
 * other field gets a fallback text when left blank. dinheiro and zeroQuandoVazio choose the mode,
 * and both text functions can also be used on their own.
 */
#include "base/CamposEdicao.h"
#include "base/Dinheiro.h"

#include <QEvent>
#include <QLineEdit>

namespace CamposEdicao {

namespace {

class Filtro : public QObject {
public:
    Filtro(QLineEdit *campo, bool ehDinheiro, const QString &vazio)
        : QObject(campo), m_campo(campo), m_dinheiro(ehDinheiro), m_vazio(vazio)
    {
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o != m_campo)
            return false;
        // A field that is not a money field is not touched when entered.
        if (e->type() == QEvent::FocusIn && m_dinheiro) {
            m_campo->setText(aoEntrarDinheiro(m_campo->text()));
        } else if (e->type() == QEvent::FocusOut) {
            if (m_dinheiro)
                m_campo->setText(formatarDinheiro(m_campo->text()));
            else if (m_campo->text().trimmed().isEmpty())
                m_campo->setText(m_vazio);
        }
        // Returning false lets the field handle its focus events as well.
        return false;
    }

private:
    QLineEdit *m_campo;
    bool m_dinheiro;
    QString m_vazio;
};

} // namespace

QString formatarDinheiro(const QString &texto)
{
    // A blank text becomes "0,00" without being parsed.
    if (texto.trimmed().isEmpty())
        return QStringLiteral("0,00");
    const std::optional<Dinheiro> d = Dinheiro::deTexto(texto);
    // Text that Dinheiro cannot read is returned as typed.
    return d ? d->formatado() : texto;
}

QString aoEntrarDinheiro(const QString &texto)
{
    // Only a readable amount loses its dots, so "12.000,00" becomes "12000,00".
    if (!Dinheiro::deTexto(texto))
        return texto;
    // A readable amount holds no other mark than its dots and its sign.
    return QString(texto).remove(QLatin1Char('.'));
}

// The filter is created with the field as its parent and is deleted with it.
void dinheiro(QLineEdit *campo) { new Filtro(campo, true, {}); }
void zeroQuandoVazio(QLineEdit *campo, const QString &vazio) { new Filtro(campo, false, vazio); }

} // namespace CamposEdicao
