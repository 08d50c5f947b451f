#pragma once
// What one consumption line takes, the same wherever it is ordered: a
// table's order line and a stay's consumption line. A quantity is kept in
// ten-thousandths (the NUMERIC(18,4) of the lines: 1,6 is 16000); one line
// takes at most 99.999 units or kilograms, and its worth (quantity × unit
// price) stays within the NUMERIC(15,2) of the money columns. A bar code read
// into the quantity by mistake, or a typing slip of many digits, is refused
// instead of becoming an account of trillions.
#include "base/Dinheiro.h"

#include <QString>
#include <optional>

namespace LinhaConsumo {

// A quantity in ten-thousandths.
using Quantidade = qint64;
constexpr Quantidade kUmaUnidade = 10000;
// The most one line takes: 99.999 units or kilograms.
constexpr Quantidade kQuantidadeMaxima = 99999LL * kUmaUnidade;
// The largest quantity the column holds (NUMERIC(18,4)).
constexpr Quantidade kQuantidadeColuna = 999999999999999999;
// The largest line total (quantity × unit price), in cents: NUMERIC(15,2).
constexpr qint64 kTotalLinhaMaximo = 999999999999999;

// Whether a line of this quantity and unit price can be stored: a quantity
// above zero, within the column, whose total (rounded to the cent) fits.
bool linhaCabe(Quantidade q, Dinheiro valorUnit);

// A quantity as typed, in ten-thousandths ("0,456" -> 4560, "1.234,5" ->
// 12345000), read as every typed number (NumeroDigitado): a dot only between
// thousands, so "0.5", "0.500", "2.50" or "1.2.3" are nothing, never 5, 500,
// 250 or 123. Nothing for a text that is not a number or has more than four
// decimals; a negative or zero quantity is returned as it is (the caller
// refuses it), and so is one above kQuantidadeMaxima (up to twelve whole
// digits).
std::optional<Quantidade> lerQuantidade(const QString &texto);

// A quantity as typed, in whole units ("1.000" is a thousand). 0 when
// nothing above zero was typed (empty, zero, negative, not a number); nothing
// when it is a number no line of whole units takes: a fraction, or more than
// kQuantidadeMaxima.
std::optional<int> unidadesDigitadas(const QString &texto);

} // namespace LinhaConsumo
