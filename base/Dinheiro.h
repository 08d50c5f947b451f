#pragma once
// Money in integer cents. Parsed from and shown in Brazilian notation
// ("1.234,56"), read from the database as exact text ("1234.56"), never
// through a binary floating point.
#include "base/NumeroDigitado.h"

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

struct LeituraDinheiro;

class Dinheiro {
public:
    constexpr Dinheiro() = default;
    static constexpr Dinheiro deCentavos(std::int64_t c) { Dinheiro d; d.m_centavos = c; return d; }
    static constexpr Dinheiro deReais(std::int64_t r) { return deCentavos(r * 100); }

    // Largest amount a NUMERIC(15,2) column holds: 9.999.999.999.999,99.
    static constexpr Dinheiro tetoNumeric15() { return deCentavos(999'999'999'999'999LL); }
    // Largest amount a NUMERIC(9,2) column holds: 9.999.999,99.
    static constexpr Dinheiro tetoNumeric9() { return deCentavos(999'999'999LL); }

    // The reader of every amount a user types in a field: a typed number
    // (NumeroDigitado) with at most two decimals, after an optional "R$"
    // ("1234,56", "1.234,56", "R$ 10"). The sign, the meaning of an empty
    // field and the largest amount are the caller's; anything else is
    // refused with its reason.
    static LeituraDinheiro digitado(const QString &texto, SinalDigitado sinal, VazioDigitado vazio,
                                    Dinheiro teto = tetoNumeric15());

    // The same reading, any sign, for a text the program wrote itself (a
    // label, a grid cell, a fixture: formatado()'s "-1.234,56", "R$ 10,00").
    // Empty or not an amount gives nullopt.
    static std::optional<Dinheiro> deTexto(const QString &texto);
    // Same, but an unreadable text raises ErroConversao with a clear message.
    static Dinheiro deTextoOuErro(const QString &texto);
    // Text in SQL notation ("1234.56", "-3.5", "12"), as the database returns
    // a NUMERIC read with high precision. Extra decimals are rounded half up.
    static std::optional<Dinheiro> deSql(const QString &texto);
    // A value read from the database (text, integer or null). Null reads zero.
    static Dinheiro deVariant(const QVariant &v);

    std::int64_t centavos() const { return m_centavos; }
    bool zero() const { return m_centavos == 0; }

    // "#,##0.00" in Brazilian notation: 1.234,56
    QString formatado() const;
    // SQL notation: 1234.56
    QString sql() const;
    // The value to bind to a NUMERIC parameter.
    QVariant paraBanco() const { return sql(); }

    Dinheiro operator+(Dinheiro o) const { return deCentavos(m_centavos + o.m_centavos); }
    Dinheiro operator-(Dinheiro o) const { return deCentavos(m_centavos - o.m_centavos); }
    Dinheiro operator-() const { return deCentavos(-m_centavos); }
    Dinheiro &operator+=(Dinheiro o) { m_centavos += o.m_centavos; return *this; }
    Dinheiro &operator-=(Dinheiro o) { m_centavos -= o.m_centavos; return *this; }
    // Quantity times price, exact.
    Dinheiro operator*(std::int64_t q) const { return deCentavos(m_centavos * q); }
    // A percentage of the value (percent given in hundredths: 1050 = 10,50%),
    // rounded half away from zero to the cent.
    Dinheiro percentual(std::int64_t centesimosDePorCento) const;
    auto operator<=>(const Dinheiro &) const = default;

private:
    std::int64_t m_centavos = 0;
};

// The outcome of Dinheiro::digitado: the amount, or why it was refused.
struct LeituraDinheiro {
    using Recusa = RecusaDigitado;
    std::optional<Dinheiro> valor;
    Recusa recusa = Recusa::Nenhuma;

    explicit operator bool() const { return valor.has_value(); }
    // A plain Portuguese text of the refusal, for fields without one of their own.
    QString mensagem() const;
};
