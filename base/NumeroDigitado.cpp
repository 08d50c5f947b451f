/*
 * Reads a typed number as a whole count of the field's last decimal place. ler checks the text
 * against the Brazilian format, the decimals the field takes, its sign rule and its ceiling, while
 * inteiro and percentual only fix those settings. Every refusal comes back with no value and its
 * reason.
 */
#include "base/NumeroDigitado.h"

#include <QRegularExpression>

namespace {

NumeroDigitado recusado(RecusaDigitado r)
{
    NumeroDigitado n;
    n.recusa = r;
    return n;
}

} // namespace

NumeroDigitado NumeroDigitado::ler(const QString &texto, int casas, SinalDigitado sinal, VazioDigitado vazio,
                                   qint64 teto)
{
    // The zero rule is applied to the finished value, so under Positivo "0,00" and "000" are
    // refused as Zero.
    const auto aceito = [&](qint64 v) {
        if (sinal == SinalDigitado::Positivo && v == 0)
            return recusado(RecusaDigitado::Zero);
        NumeroDigitado n;
        n.valor = v;
        return n;
    };
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return vazio == VazioDigitado::Zero ? aceito(0) : recusado(RecusaDigitado::Vazio);

    // sign; whole part plain or in thousands groups; decimal comma with digits
    static const QRegularExpression formato(
        QStringLiteral("^(-?)([1-9][0-9]{0,2}(?:\\.[0-9]{3})+|[0-9]+)(?:,([0-9]+))?$"));
    const QRegularExpressionMatch m = formato.match(t);
    // A negative `casas` is refused, as is a fraction longer than the field takes: "2,999" with
    // two places is a Formato refusal.
    if (!m.hasMatch() || casas < 0 || m.capturedLength(3) > casas)
        return recusado(RecusaDigitado::Formato);
    const bool negativo = m.capturedLength(1) > 0;
    if (negativo && sinal != SinalDigitado::Qualquer)
        return recusado(RecusaDigitado::Negativo);

    QString inteira = m.captured(2).remove(QLatin1Char('.'));
    // Leading zeros aside, a whole part longer than the largest value's cannot fit.
    while (inteira.size() > 1 && inteira.front() == u'0')
        inteira.remove(0, 1);
    qint64 escala = 1;
    for (int i = 0; i < casas; ++i)
        escala *= 10;
    // Comparing digit counts first keeps toLongLong from overflowing. With teto 10000 and two
    // places, escala is 100 and maiorInteira is "100", so "1000" is refused here. "100,01" passes
    // this check and is caught below (10001 > 10000).
    const QString maiorInteira = QString::number(teto / escala);
    if (teto < 0 || inteira.size() > maiorInteira.size()
        || (inteira.size() == maiorInteira.size() && inteira > maiorInteira))
        return recusado(RecusaDigitado::Limite);
    // The sum is done in 128 bits so that it cannot wrap before it is compared with teto.
    const __int128 v = __int128(inteira.toLongLong()) * escala
        + m.captured(3).leftJustified(casas, QLatin1Char('0')).toLongLong();
    if (v > teto)
        return recusado(RecusaDigitado::Limite);
    return aceito(negativo ? -qint64(v) : qint64(v));
}

NumeroDigitado NumeroDigitado::inteiro(const QString &texto, SinalDigitado sinal, VazioDigitado vazio,
                                       qint64 teto)
{
    return ler(texto, 0, sinal, vazio, teto);
}

NumeroDigitado NumeroDigitado::percentual(const QString &texto, VazioDigitado vazio)
{
    return ler(texto, 2, SinalDigitado::ZeroOuPositivo, vazio, 10000);
}
