#include "base/LinhaConsumo.h"
#include "base/NumeroDigitado.h"

#include <limits>

namespace LinhaConsumo {

bool linhaCabe(Quantidade q, Dinheiro valorUnit)
{
    if (q <= 0 || q > kQuantidadeColuna)
        return false;
    // Ten-thousandths × cents, to the cent (halves up).
    const __int128 centavos = valorUnit.centavos() < 0 ? -__int128(valorUnit.centavos())
                                                       : __int128(valorUnit.centavos());
    return __int128(q) * centavos <= __int128(kTotalLinhaMaximo) * kUmaUnidade + kUmaUnidade / 2 - 1;
}

std::optional<Quantidade> lerQuantidade(const QString &texto)
{
    // A typed number with up to four decimals and twelve whole digits; the
    // callers bound it.
    return NumeroDigitado::ler(texto, 4, SinalDigitado::Qualquer, VazioDigitado::Recusado, 9'999'999'999'999'999LL)
        .valor;
}

std::optional<int> unidadesDigitadas(const QString &texto)
{
    const QString t = texto.trimmed();
    const std::optional<Quantidade> q = lerQuantidade(t);
    if (!q) {
        // A number with more digits than any quantity is none a line takes;
        // no number at all is no quantity.
        const NumeroDigitado n = NumeroDigitado::ler(t, 6, SinalDigitado::Qualquer, VazioDigitado::Recusado,
                                                     std::numeric_limits<qint64>::max());
        return n || n.recusa == RecusaDigitado::Limite ? std::nullopt : std::optional<int>(0);
    }
    if (*q <= 0)
        return 0;
    if (*q % kUmaUnidade != 0 || *q > kQuantidadeMaxima)
        return std::nullopt;
    return int(*q / kUmaUnidade);
}

} // namespace LinhaConsumo
