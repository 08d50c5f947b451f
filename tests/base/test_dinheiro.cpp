/*
 * Tests for turning typed and stored text into exact whole-cent amounts and back. Money,
 * quantities, percentages and counts all go through one reader, NumeroDigitado::ler, which takes
 * the decimal places, sign policy, empty policy and ceiling as arguments. Dinheiro::deTexto,
 * Dinheiro::digitado and the ler call with two decimals and the money ceiling must give the same
 * result for the same text. Amounts are then formatted for screen and SQL, read back, used in
 * exact arithmetic, and passed through the money box's enter and leave formatting.
 */
#include "base/CamposEdicao.h"
#include "base/Dinheiro.h"
#include "base/NumeroDigitado.h"
#include "base/Erros.h"

#include <gtest/gtest.h>

#include <limits>

// Thousands dots are real grouping: "1.000" is one thousand, 100000 cents, never one. The last
// case is the largest value a signed 64-bit cent count holds; one cent more is in the refused list
// below.
TEST(Dinheiro, LeTextoDigitado)
{
    struct Caso {
        const char *texto;
        std::int64_t centavos;
    } casos[] = {
        {"1.234,56", 123456}, {"1234,56", 123456},   {"0,00", 0},          {"10", 1000},
        {"1,5", 150},         {"-3,25", -325},       {"R$ 1.000,00", 100000}, {"  7,1 ", 710},
        {"1.234.567,89", 123456789}, {"1.000", 100000}, {"12.345,5", 1234550}, {"-1.234,56", -123456},
        {"R$ -0,05", -5},     {"92.233.720.368.547.758,07", std::numeric_limits<std::int64_t>::max()},
    };
    // Every accepted text must give exactly the listed cents, so a wrong value fails as clearly as
    // a refusal.
    for (const auto &c : casos) {
        auto d = Dinheiro::deTexto(QString::fromUtf8(c.texto));
        ASSERT_TRUE(d.has_value()) << c.texto;
        EXPECT_EQ(d->centavos(), c.centavos) << c.texto;
    }
    // The program's own texts are read as a typed amount is: a dot is a
    // thousands dot only between groups of three after a first group that
    // does not start with 0, two decimals at most, nothing rounded, dropped
    // or guessed.
    for (const char *ruim : {"", "abc", "1,2,3", "1a", "-", "R$", "0.5", "1.5", "2.50", "1.2.3", "1234.56", "1.2345,00",
                             "12.34,5", ".5", "0.500", "0,005", "0,004", "2,999", ",5", "5,", "+5", "1 5",
                             "92.233.720.368.547.758,08"})
        EXPECT_FALSE(Dinheiro::deTexto(QString::fromUtf8(ruim)).has_value()) << ruim;
    // An empty text gives zero here, while deTexto refuses the same empty text in the list above.
    EXPECT_THROW(Dinheiro::deTextoOuErro(QStringLiteral("12x")), ErroConversao);
    EXPECT_EQ(Dinheiro::deTextoOuErro(QString()).centavos(), 0);
}

// Every typed number goes through one reader; each kind of field only says
// its decimals, sign and bounds. What people type, read by each kind: money
// (two decimals, any sign), a quantity (four decimals, any sign: its caller
// refuses what is not above zero), a percentage (0 to 100, two decimals) and
// a count (a whole number from 0).
TEST(NumeroDigitado, OQueSeDigitaLidoPorCadaTipoDeCampo)
{
    using N = std::optional<std::int64_t>;
    // An empty optional means the reader refused the text for that kind of field.
    const N nada;
    const struct Caso {
        const char *texto;
        N dinheiro, quantidade, percentual, contagem;
    } casos[] = {
        // a first group of zero is no thousands group
        {"0.500", nada, nada, nada, nada},
        {"000.500", nada, nada, nada, nada},
        {"0.005", nada, nada, nada, nada},
        {"00.100", nada, nada, nada, nada},
        {"0.456", nada, nada, nada, nada},
        {"01.000", nada, nada, nada, nada},
        {"0.050", nada, nada, nada, nada},
        {"-0.500", nada, nada, nada, nada},
        // nor any other dot that is not between thousands
        {"0.5", nada, nada, nada, nada},
        {"2.50", nada, nada, nada, nada},
        {"1.2.3", nada, nada, nada, nada},
        {"1234.56", nada, nada, nada, nada},
        {"1.23", nada, nada, nada, nada},
        {"1.2345", nada, nada, nada, nada},
        {".5", nada, nada, nada, nada},
        {"1.", nada, nada, nada, nada},
        // no rounding, no blanks dropped, no loose sign or comma
        {"2,999", nada, 29990, nada, nada},
        {"12,34567", nada, nada, nada, nada},
        {"1 5", nada, nada, nada, nada},
        {"1 000", nada, nada, nada, nada},
        {"+5", nada, nada, nada, nada},
        {",5", nada, nada, nada, nada},
        {"5,", nada, nada, nada, nada},
        {"1,2,3", nada, nada, nada, nada},
        {"--5", nada, nada, nada, nada},
        {"5-", nada, nada, nada, nada},
        {"x", nada, nada, nada, nada},
        {"\xef\xbc\x95", nada, nada, nada, nada}, // a full-width 5
        {"", nada, nada, nada, nada},
        {"   ", nada, nada, nada, nada},
        // what keeps working
        {"0,5", 50, 5000, 50, nada},
        {"0,500", nada, 5000, nada, nada},
        {"0,456", nada, 4560, nada, nada},
        {"0,05", 5, 500, 5, nada},
        {"1.000", 100000, 10000000, nada, 1000},
        {"12.345,5", 1234550, 123455000, nada, nada},
        {"1.234.567", 123456700, 12345670000, nada, 1234567},
        {"0", 0, 0, 0, 0},
        {"007", 700, 70000, 700, 7},
        {"100", 10000, 1000000, 10000, 100},
        {"100,01", 10001, 1000100, nada, nada},
        {" 7,1 ", 710, 71000, 710, nada},
        {"-5", -500, -50000, nada, nada},
        {"-1.000,5", -100050, -10005000, nada, nada},
    };
    // One text is checked five ways. If the two-decimal reader, digitado and deTexto disagree on
    // any text, the money field and the program's own texts would read differently.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const QString t = QString::fromUtf8(c.texto);
        // Two decimals, any sign, empty refused. The ceiling is in cents and equals the largest
        // amount later accepted under tetoNumeric15.
        EXPECT_EQ(NumeroDigitado::ler(t, 2, SinalDigitado::Qualquer, VazioDigitado::Recusado, 999'999'999'999'999LL).valor,
                  c.dinheiro);
        const std::optional<Dinheiro> d =
            Dinheiro::digitado(t, SinalDigitado::Qualquer, VazioDigitado::Recusado).valor;
        EXPECT_EQ(d ? N(d->centavos()) : nada, c.dinheiro);
        const std::optional<Dinheiro> programa = Dinheiro::deTexto(t);
        EXPECT_EQ(programa ? N(programa->centavos()) : nada, c.dinheiro);
        // Four decimals pad shorter fractions instead of refusing them: "2,999" gives 29990
        // ten-thousandths, while money refuses that same text because it has a third decimal.
        EXPECT_EQ(NumeroDigitado::ler(t, 4, SinalDigitado::Qualquer, VazioDigitado::Recusado, 9'999'999'999'999'999LL)
                      .valor,
                  c.quantidade);
        // Read in hundredths, so "100" gives 10000 and "100,01" goes past the ceiling and is
        // refused.
        EXPECT_EQ(NumeroDigitado::percentual(t, VazioDigitado::Recusado).valor, c.percentual);
        // No decimal places, so "0,5" is refused. The ceiling is the largest 32-bit signed
        // integer, and "1.000" gives 1000.
        EXPECT_EQ(NumeroDigitado::inteiro(t, SinalDigitado::ZeroOuPositivo, VazioDigitado::Recusado, 2'147'483'647).valor,
                  c.contagem);
    }

    // Why a text was refused, for the fields that say so.
    using R = RecusaDigitado;
    // The ceiling is in units of the last decimal place. With two places and a ceiling of 100,
    // "1,01" becomes 101 and is refused as Limite. "-101" is refused too, so the ceiling bounds
    // the magnitude whatever the sign.
    const struct {
        const char *texto;
        int casas;
        SinalDigitado sinal;
        VazioDigitado vazio;
        std::int64_t teto;
        R recusa;
    } porque[] = {
        {"0.500", 2, SinalDigitado::Qualquer, VazioDigitado::Recusado, 100000, R::Formato},
        {"2,999", 2, SinalDigitado::Qualquer, VazioDigitado::Recusado, 100000, R::Formato},
        {"", 0, SinalDigitado::Qualquer, VazioDigitado::Recusado, 100, R::Vazio},
        {"", 0, SinalDigitado::Positivo, VazioDigitado::Zero, 100, R::Zero},
        {"-1", 0, SinalDigitado::ZeroOuPositivo, VazioDigitado::Recusado, 100, R::Negativo},
        {"0,00", 2, SinalDigitado::Positivo, VazioDigitado::Recusado, 100, R::Zero},
        {"101", 0, SinalDigitado::ZeroOuPositivo, VazioDigitado::Recusado, 100, R::Limite},
        {"-101", 0, SinalDigitado::Qualquer, VazioDigitado::Recusado, 100, R::Limite},
        {"1,01", 2, SinalDigitado::ZeroOuPositivo, VazioDigitado::Recusado, 100, R::Limite},
        {"99999999999999999999999", 0, SinalDigitado::ZeroOuPositivo, VazioDigitado::Recusado,
         std::numeric_limits<std::int64_t>::max(), R::Limite},
        {"9.223.372.036.854.775.808", 0, SinalDigitado::ZeroOuPositivo, VazioDigitado::Recusado,
         std::numeric_limits<std::int64_t>::max(), R::Limite},
        {"9.223.372.036.854.775.807", 0, SinalDigitado::ZeroOuPositivo, VazioDigitado::Recusado,
         std::numeric_limits<std::int64_t>::max(), R::Nenhuma},
        {"000000000000000000000001", 0, SinalDigitado::ZeroOuPositivo, VazioDigitado::Recusado, 1, R::Nenhuma},
    };
    // A result converts to true only when its refusal is Nenhuma, so callers can test it as a
    // boolean.
    for (const auto &c : porque) {
        SCOPED_TRACE(c.texto);
        const NumeroDigitado n = NumeroDigitado::ler(QString::fromUtf8(c.texto), c.casas, c.sinal, c.vazio, c.teto);
        EXPECT_EQ(n.recusa, c.recusa);
        EXPECT_EQ(bool(n), c.recusa == R::Nenhuma);
    }
}

// Like the table above, but the ceiling is given as an amount of money and the refusal is
// LeituraDinheiro's own enumeration.
TEST(Dinheiro, LeValorDigitadoPeloUsuario)
{
    using R = LeituraDinheiro::Recusa;
    constexpr auto Pos = SinalDigitado::Positivo;
    constexpr auto ZeroPos = SinalDigitado::ZeroOuPositivo;
    constexpr auto Qualquer = SinalDigitado::Qualquer;
    constexpr auto Recusado = VazioDigitado::Recusado;
    constexpr auto Zero = VazioDigitado::Zero;
    // The smallest ceiling used: "9.999.999,99" passes and "10.000.000,00" is refused.
    const Dinheiro teto9 = Dinheiro::tetoNumeric9();
    struct Caso {
        const char *texto;
        SinalDigitado sinal;
        VazioDigitado vazio;
        Dinheiro teto;
        R recusa;
        // Checked only for accepted cases; refused cases carry 0 as a placeholder.
        std::int64_t centavos; // when accepted
    } casos[] = {
        {"1.234,56", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Nenhuma, 123456},
        {"1234,56", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Nenhuma, 123456},
        {"12,5", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Nenhuma, 1250},
        {"0,01", Pos, Recusado, Dinheiro::tetoNumeric15(), R::Nenhuma, 1},
        {"1.234.567,89", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Nenhuma, 123456789},
        {" R$ 1.000 ", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Nenhuma, 100000},
        {"007", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Nenhuma, 700},
        // thousands dots only in whole groups of three, never as a decimal point
        {"1.23,45", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Formato, 0},
        {"1234.56", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Formato, 0},
        {"50.5", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Formato, 0},
        {"1.2345,00", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Formato, 0},
        {".123,00", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Formato, 0},
        {"0.500", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Formato, 0},
        {"01.000,00", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Formato, 0},
        {"+5", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Formato, 0},
        {",5", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Formato, 0},
        // at most two decimals: a third is refused, never rounded away
        {"12,345", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Formato, 0},
        {"0,005", Qualquer, Recusado, Dinheiro::tetoNumeric15(), R::Formato, 0},
        {"abc", Qualquer, Zero, Dinheiro::tetoNumeric15(), R::Formato, 0},
        {"12,3,4", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Formato, 0},
        {"1 234,00", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Formato, 0},
        {"12,", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Formato, 0},
        {"-", Qualquer, Recusado, Dinheiro::tetoNumeric15(), R::Formato, 0},
        {"--5", Qualquer, Recusado, Dinheiro::tetoNumeric15(), R::Formato, 0},
        {"５", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Formato, 0},
        // the sign is the field's own policy
        {"-5", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Negativo, 0},
        {"-5", Pos, Recusado, Dinheiro::tetoNumeric15(), R::Negativo, 0},
        {"-5", Qualquer, Recusado, Dinheiro::tetoNumeric15(), R::Nenhuma, -500},
        {"-1.234,5", Qualquer, Recusado, Dinheiro::tetoNumeric15(), R::Nenhuma, -123450},
        {"0,00", Pos, Recusado, Dinheiro::tetoNumeric15(), R::Zero, 0},
        {"0,00", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Nenhuma, 0},
        // so is an empty field
        {"", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Vazio, 0},
        {"  ", ZeroPos, Zero, Dinheiro::tetoNumeric15(), R::Nenhuma, 0},
        {"", Pos, Zero, Dinheiro::tetoNumeric15(), R::Zero, 0},
        {"R$", Qualquer, Recusado, Dinheiro::tetoNumeric15(), R::Vazio, 0},
        // the largest amount the column holds, and no overflow past it
        {"9.999.999,99", ZeroPos, Recusado, teto9, R::Nenhuma, 999999999},
        {"10.000.000,00", ZeroPos, Recusado, teto9, R::Limite, 0},
        {"-10000000", Qualquer, Recusado, teto9, R::Limite, 0},
        {"9.999.999.999.999,99", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Nenhuma, 999999999999999LL},
        {"10000000000000", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Limite, 0},
        {"99999999999999999999999", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Limite, 0},
        {"0000000000000000000001,00", ZeroPos, Recusado, Dinheiro::tetoNumeric15(), R::Nenhuma, 100},
    };
    // digitado is given the field's sign, empty policy and ceiling, as a form would pass them.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const LeituraDinheiro l = Dinheiro::digitado(QString::fromUtf8(c.texto), c.sinal, c.vazio, c.teto);
        EXPECT_EQ(l.recusa, c.recusa);
        EXPECT_EQ(bool(l), c.recusa == R::Nenhuma);
        // The value is read only after an accepted result, because a refused one has no value.
        if (l)
            EXPECT_EQ(l.valor->centavos(), c.centavos);
        // The message is empty exactly when the text is accepted, so a form can show it without
        // checking the refusal first.
        EXPECT_EQ(l.mensagem().isEmpty(), c.recusa == R::Nenhuma);
    }
}

// Each amount goes to the screen form (comma decimals, dot thousands) and the SQL form (dot
// decimals, no grouping). Both must read back to the same cents, and digitado must accept the
// screen form unchanged.
TEST(Dinheiro, FormataELeNotacaoSql)
{
    struct Caso {
        std::int64_t centavos;
        const char *tela;
        const char *sql;
    } casos[] = {
        {0, "0,00", "0.00"},
        {5, "0,05", "0.05"},
        {123456, "1.234,56", "1234.56"},
        {100000000, "1.000.000,00", "1000000.00"},
        {-123456, "-1.234,56", "-1234.56"},
        {-5, "-0,05", "-0.05"},
        {99999, "999,99", "999.99"},
        {-100000, "-1.000,00", "-1000.00"},
        {999999999999999LL, "9.999.999.999.999,99", "9999999999999.99"},
    };
    // Round trip for each case: screen and SQL text from the cents, then each text parsed again.
    for (const auto &c : casos) {
        const Dinheiro d = Dinheiro::deCentavos(c.centavos);
        EXPECT_EQ(d.formatado().toStdString(), c.tela);
        EXPECT_EQ(d.sql().toStdString(), c.sql);
        EXPECT_EQ(Dinheiro::deSql(d.sql())->centavos(), c.centavos);
        EXPECT_EQ(Dinheiro::deTexto(d.formatado())->centavos(), c.centavos);
        EXPECT_EQ(Dinheiro::digitado(d.formatado(), SinalDigitado::Qualquer, VazioDigitado::Recusado).valor,
                  d);
    }
    // The SQL reader takes fewer than two decimals or none: "12.3" is 1230 cents and "12" is 1200.
    EXPECT_EQ(Dinheiro::deSql(QStringLiteral("12.3"))->centavos(), 1230);
    EXPECT_EQ(Dinheiro::deSql(QStringLiteral("12"))->centavos(), 1200);
    // A comma is not SQL notation, so the SQL reader refuses it.
    EXPECT_FALSE(Dinheiro::deSql(QStringLiteral("1,5")).has_value());
}

TEST(Dinheiro, ContasExatas)
{
    // 0,10 + 0,20 is exactly 0,30 (the classic binary floating point trap)
    EXPECT_EQ(Dinheiro::deCentavos(10) + Dinheiro::deCentavos(20), Dinheiro::deCentavos(30));
    // Multiplying by a whole number keeps cents exact: 333 × 3 = 999, with no float in between.
    EXPECT_EQ((Dinheiro::deCentavos(333) * 3).centavos(), 999);
    // 10% service fee on 12,35 = 1,235 -> 1,24 (half away from zero)
    EXPECT_EQ(Dinheiro::deCentavos(1235).percentual(1000).centavos(), 124);
    // Negative amounts round away from zero too: 10% of -12,35 is -1,235, which becomes -1,24
    // rather than -1,23.
    EXPECT_EQ(Dinheiro::deCentavos(-1235).percentual(1000).centavos(), -124);
    // The argument is in hundredths of a percent: 1050 is 10,50%, and 10,50% of 10,00 is exactly
    // 1,05.
    EXPECT_EQ(Dinheiro::deCentavos(1000).percentual(1050).centavos(), 105);
}

// A money box shows its amount without thousands dots when entered and
// formatted when left; entering it again, as often as it is entered, never
// changes what the text means: a negative amount stays negative (and is
// refused where it must be), a text that is no amount stays as typed.
TEST(Dinheiro, CaixaDeDinheiroEntradaDeNovoGuardaOSentido)
{
    // Each row gives what was typed, the text after entering the box, and the text after leaving
    // it.
    const struct {
        const char *digitado, *aoEntrar, *aoSair;
    } casos[] = {
        {"-50,00", "-50,00", "-50,00"},
        {"-1.234,50", "-1234,50", "-1.234,50"},
        {"1.234,5", "1234,5", "1.234,50"},
        {"R$ 1.000,00", "R$ 1000,00", "1.000,00"},
        {"0.500", "0.500", "0.500"}, // no amount: never 500
        {"5-", "5-", "5-"},
        {"(10,00)", "(10,00)", "(10,00)"},
        {"", "", "0,00"},
    };
    // For example, "1.234,5" loses its thousands dot on entering ("1234,5") and comes back as
    // "1.234,50" on leaving. An empty box leaves as "0,00". Texts that are not amounts pass
    // through unchanged both ways.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        QString t = CamposEdicao::aoEntrarDinheiro(QString::fromUtf8(c.digitado));
        EXPECT_EQ(t.toStdString(), c.aoEntrar);
        t = CamposEdicao::formatarDinheiro(t);
        EXPECT_EQ(t.toStdString(), c.aoSair);
        // left and entered again, twice: the same amount, the same text left
        for (int vez = 2; vez <= 3; ++vez) {
            SCOPED_TRACE(vez);
            const QString entrado = CamposEdicao::aoEntrarDinheiro(t);
            // Entering must not change the parsed value, including when neither text parses, as
            // with "0.500" or "(10,00)".
            EXPECT_EQ(Dinheiro::deTexto(entrado), Dinheiro::deTexto(t));
            // The leading minus must survive entering, so a negative amount reaches the sign check
            // and can still be refused there.
            EXPECT_EQ(entrado.startsWith(QLatin1Char('-')), t.startsWith(QLatin1Char('-')));
            t = CamposEdicao::formatarDinheiro(entrado);
            EXPECT_EQ(t.toStdString(), c.aoSair);
        }
    }
}
