/*
 * Converts money between integer cents and four kinds of text: typed Brazilian text, SQL text,
 * database values, and the two output notations. Typed input goes through NumeroDigitado with two
 * decimals and the caller's ceiling in cents. SQL text and database values go through the local
 * digit reader lerNumero, which builds cents without floating point. formatado writes digits from
 * the right into a fixed buffer, and percentual scales through a 128-bit product.
 */
#include "base/Dinheiro.h"
#include "base/Erros.h"

#include <limits>

namespace {

// Reads "[-]digits[<sep>digits]" into cents, rounding extra decimals half up.
std::optional<std::int64_t> lerNumero(QStringView t, QChar separador)
{
    bool negativo = false;
    // A sign may be followed by blanks, so "- 12.5" reads as -1250 cents.
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negativo = t.front() == u'-';
        t = t.mid(1).trimmed();
    }
    if (t.isEmpty())
        return std::nullopt;
    const qsizetype pos = t.indexOf(separador);
    QStringView inteira = pos < 0 ? t : t.left(pos);
    QStringView fracao = pos < 0 ? QStringView() : t.mid(pos + 1);
    // A lone separator is refused, while "5." and ".5" both read, as 500 and 50 cents.
    if (inteira.isEmpty() && fracao.isEmpty())
        return std::nullopt;
    std::int64_t reais = 0;
    for (QChar c : inteira) {
        // isDigit alone would accept digits of other scripts, so anything above 127 refuses the
        // whole text.
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
        // The check comes before the multiplication: it keeps reais below about 9e14, so reais *
        // 100 below still fits in int64.
        if (reais > 90'000'000'000'000'000LL / 1000)
            return std::nullopt;
        reais = reais * 10 + (c.unicode() - '0');
    }
    std::int64_t cent = 0;
    int casas = 0;
    bool arredonda = false;
    for (QChar c : fracao) {
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
        // The first two decimals build the cents, the third only decides rounding, and later ones
        // are dropped: "1.005" gives 100 + 1 = 101 cents, "1.0049" gives 100.
        if (casas < 2)
            cent = cent * 10 + (c.unicode() - '0');
        else if (casas == 2)
            arredonda = c.unicode() >= '5';
        ++casas;
    }
    // A single decimal is tenths: "3.5" reads as 50 cents, not 5.
    if (casas == 1)
        cent *= 10;
    std::int64_t total = reais * 100 + cent + (arredonda ? 1 : 0);
    // Rounding works on the magnitude before the sign, so "-1.005" gives -101.
    return negativo ? -total : total;
}

} // namespace

LeituraDinheiro Dinheiro::digitado(const QString &texto, SinalDigitado sinal, VazioDigitado vazio, Dinheiro teto)
{
    QString t = texto.trimmed();
    if (t.startsWith(QLatin1String("R$")))
        t = t.mid(2);
    const NumeroDigitado n = NumeroDigitado::ler(t, 2, sinal, vazio, teto.centavos());
    LeituraDinheiro l;
    l.recusa = n.recusa;
    if (n.valor)
        l.valor = deCentavos(*n.valor);
    return l;
}

QString LeituraDinheiro::mensagem() const
{
    switch (recusa) {
    case Recusa::Nenhuma:
        return {};
    case Recusa::Vazio:
        return QStringLiteral("Informe o valor.");
    case Recusa::Formato:
        return QStringLiteral("Valor inválido! Informe o valor em reais, como 1.234,56.");
    case Recusa::Negativo:
        return QStringLiteral("O valor não pode ser negativo.");
    case Recusa::Zero:
        return QStringLiteral("O valor deve ser maior que zero.");
    case Recusa::Limite:
        return QStringLiteral("Valor acima do limite permitido.");
    }
    return {};
}

std::optional<Dinheiro> Dinheiro::deTexto(const QString &texto)
{
    return digitado(texto, SinalDigitado::Qualquer, VazioDigitado::Recusado,
                    deCentavos(std::numeric_limits<std::int64_t>::max())).valor;
}

Dinheiro Dinheiro::deTextoOuErro(const QString &texto)
{
    // A blank text reads as zero instead of raising.
    if (texto.trimmed().isEmpty())
        return {};
    auto d = deTexto(texto);
    if (!d)
        throw ErroConversao(QStringLiteral("'%1' não é um valor válido.").arg(texto));
    return *d;
}

std::optional<Dinheiro> Dinheiro::deSql(const QString &texto)
{
    const QString t = texto.trimmed();
    // Only dot notation is read here, so "1.234.56" is refused.
    if (t.isEmpty() || t.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    auto c = lerNumero(t, QLatin1Char('.'));
    if (!c)
        return std::nullopt;
    return deCentavos(*c);
}

Dinheiro Dinheiro::deVariant(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    // Integer values are whole reais: an INTEGER 12 gives 1200 cents.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return deReais(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // Only reached when a query was not opened with high precision; the
        // shortest text of the double gives back the stored decimal.
        return deSql(QString::number(v.toDouble(), 'f', 4)).value_or(Dinheiro());
    default:
        break;
    }
    auto d = deSql(v.toString());
    if (!d)
        throw ErroConversao(QStringLiteral("'%1' não é um valor válido.").arg(v.toString()));
    return *d;
}

QString Dinheiro::formatado() const
{
    const bool negativo = m_centavos < 0;
    // Negating m_centavos + 1 before widening avoids overflow on the smallest int64.
    std::uint64_t abs = negativo ? std::uint64_t(-(m_centavos + 1)) + 1 : std::uint64_t(m_centavos);
    // Written from the right in one buffer (reports format thousands):
    // cents, the comma, the whole part with a dot every three digits.
    QChar b[32];
    int i = 32;
    // For 123456 cents this writes "56", the comma, then 4, 3, 2, a dot and 1, giving "1.234,56".
    for (int c = 0; c < 2; ++c, abs /= 10)
        b[--i] = QLatin1Char(char('0' + abs % 10));
    b[--i] = QLatin1Char(',');
    int digitos = 0;
    // The do-while writes at least one whole digit, so 5 cents shows as "0,05".
    do {
        if (digitos > 0 && digitos % 3 == 0)
            b[--i] = QLatin1Char('.');
        b[--i] = QLatin1Char(char('0' + abs % 10));
        abs /= 10;
        ++digitos;
    } while (abs > 0);
    if (negativo)
        b[--i] = QLatin1Char('-');
    return QString(b + i, 32 - i);
}

QString Dinheiro::sql() const
{
    const bool negativo = m_centavos < 0;
    // -350 cents gives "-3.50"; the cents are zero-padded to two digits.
    const std::uint64_t abs = negativo ? std::uint64_t(-(m_centavos + 1)) + 1 : std::uint64_t(m_centavos);
    return QStringLiteral("%1%2.%3")
        .arg(negativo ? QStringLiteral("-") : QString())
        .arg(abs / 100)
        .arg(int(abs % 100), 2, 10, QLatin1Char('0'));
}

Dinheiro Dinheiro::percentual(std::int64_t p) const
{
    // value * p / 10000, rounded half away from zero
    const __int128 n = static_cast<__int128>(m_centavos) * p;
    __int128 q = n / 10000;
    const __int128 r = n % 10000;
    // Division truncates toward zero and the remainder keeps the sign. 333 cents at 1500 gives
    // 499500, so q is 49 and r is 9500, which rounds to 50; the negative amount gives -50.
    if (r * 2 >= 10000)
        ++q;
    else if (r * 2 <= -10000)
        --q;
    return deCentavos(static_cast<std::int64_t>(q));
}
