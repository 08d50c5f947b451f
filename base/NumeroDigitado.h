#pragma once
// What a number typed by a user is, said once for the whole program: money,
// quantities, percentages and counts are all read here, and each field only
// says how many decimals it takes, its sign, what an empty field means and
// its largest value (and shows its own message when the text is refused).
//
// A typed number, as a Brazilian writes it (blanks around it are dropped):
//  - an optional "-" (the field's sign rule decides whether it is taken);
//    never "+";
//  - a whole part of at least one digit, written either without dots
//    ("1234", "0", "007") or grouped by thousands with a dot before every
//    group of exactly three digits after a first group of one to three
//    digits that does not start with 0 ("1.000", "12.345", "1.234.567");
//  - optionally a decimal comma followed by one or more digits, at most as
//    many as the field takes ("0,5", "12,345" where four places are taken).
// Anything else is no number and is refused, never read with a character
// dropped, rounded or guessed: "0.500", "000.500", "01.000", "1.5",
// "1234.56", "1.2.3", "2,999" (money), "1 5", "+5", ",5", "5,", letters and
// digits other than 0 to 9.
#include <QString>
#include <QtGlobal>
#include <optional>

// How a number typed by a user may be signed: each field says which.
enum class SinalDigitado {
    Positivo,       // more than zero
    ZeroOuPositivo, // zero or more; a typed "-" is refused
    Qualquer,       // a leading "-" gives a negative number
};
// What an empty field means: a refusal, or zero.
enum class VazioDigitado { Recusado, Zero };

// Why a typed number was refused.
enum class RecusaDigitado {
    Nenhuma,
    Vazio,    // nothing typed where a number is required
    Formato,  // not a number as above, or more decimals than the field takes
    Negativo, // a "-" where the field takes none
    Zero,     // zero where more than zero is required
    Limite,   // beyond the largest value the field holds (either sign)
};

struct NumeroDigitado {
    // The value in units of the field's last decimal place: cents for two
    // places ("12,5" -> 1250), ten-thousandths for four, units for none.
    std::optional<qint64> valor;
    RecusaDigitado recusa = RecusaDigitado::Nenhuma;

    explicit operator bool() const { return valor.has_value(); }

    // The reader. `casas`: decimals the field takes (0 to 6); `teto`: the
    // largest value, in the same units, that either sign may reach.
    static NumeroDigitado ler(const QString &texto, int casas, SinalDigitado sinal, VazioDigitado vazio,
                              qint64 teto);

    // A whole number (a count, a stock, a quantity of units).
    static NumeroDigitado inteiro(const QString &texto, SinalDigitado sinal, VazioDigitado vazio,
                                  qint64 teto);
    // A percentage from 0 to 100 with up to two decimals, in hundredths of
    // a percent ("12,5" -> 1250; "100" -> 10000).
    static NumeroDigitado percentual(const QString &texto, VazioDigitado vazio);
};
