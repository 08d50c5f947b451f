/*
 * Books and reverses the money of a stay, one amount per means. Each non-zero amount passes
 * through the register (AtualizarSaldoCaixa to book, DevolverCaixa to return) and then through the
 * WALK_IN column that colunaEstadia names. Everything runs inside one emTransacao, so a
 * RecusaCaixa thrown for a later means also undoes the means already booked. Negative amounts are
 * refused before any transaction starts.
 */
#include "stays/Pagamentos.h"

#include "base/Erros.h"
#include "base/UnitDM.h"

namespace Pagamentos {

namespace {

// Indexed by the MeioCaixa value in colunaEstadia, so the order must stay the enum's order.
const char *const kColunas[kMeiosCaixa] = {"DINHEIRO", "VISA", "DEBVISA", "MASTER", "DEBMASTER", "HIPER", "CHEQUE", "NOTA"};

void exigirPositivo(const Valores &v)
{
    if (v.negativo())
        throw ErroConversao(QStringLiteral("Valor negativo não é permitido em um pagamento."));
}

[[noreturn]] void recusar(const ResultadoCaixa &r) { throw RecusaCaixa{r}; }

bool turnoUnico(ConexaoBanco &c)
{
    // True only for exactly one open shift. No open shift and several open shifts are both refused
    // as "no shift".
    return c.valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE DATA_FECHA IS NULL")).toLongLong() == 1;
}

ResultadoCaixa semTurno()
{
    // The refusal for "no single open shift". It is used both when the register update does not
    // touch exactly one row and when a deposit finds no single shift.
    return {false, Mensagem::Tipo::Aviso, TextosCaixa::SemCaixaUnico, ResultadoCaixa::Falha::SemTurno};
}

} // namespace

QString colunaEstadia(MeioCaixa meio) { return QString::fromLatin1(kColunas[int(meio)]); }

Dinheiro Valores::total() const
{
    // The deposit counts in the total: for example 50 cash + 30 Visa + 20 deposit gives 100.
    Dinheiro t = deposito;
    for (const Dinheiro &d : meio)
        t += d;
    return t;
}

bool Valores::negativo() const
{
    if (deposito < Dinheiro())
        return true;
    for (const Dinheiro &d : meio)
        if (d < Dinheiro())
            return true;
    return false;
}

void lancar(ConexaoBanco &c, qint64 idEntrada, const Valores &v, bool adiantado)
{
    exigirPositivo(v);
    c.emTransacao([&] {
        for (const DadosMeioCaixa &m : meiosCaixa()) {
            const Dinheiro valor = v[m.meio];
            if (valor.zero())
                continue;
            // Anything other than exactly one register row updated is treated as having no open
            // shift. The throw rolls back the means booked before this one.
            if (AtualizarSaldoCaixa(c, m.meio, true, valor) != 1)
                recusar(semTurno());
            const QString col = colunaEstadia(m.meio);
            c.executar(QStringLiteral("UPDATE WALK_IN SET %1 = %1 + ? WHERE ID_WALK_IN = ?").arg(col),
                       {valor.paraBanco(), idEntrada});
        }
        // A deposit does not touch the register's cash, but it still needs a single open shift
        // before RegistrarDeposito writes its withdrawal row.
        if (!v.deposito.zero()) {
            if (!turnoUnico(c))
                recusar(semTurno());
            RegistrarDeposito(c, v.deposito, DescricaoDeposito);
        }
        // The total here includes the deposit, so a deposited advance also raises ADIANTADO.
        if (adiantado && !v.total().zero())
            c.executar(QStringLiteral("UPDATE WALK_IN SET ADIANTADO = ADIANTADO + ? WHERE ID_WALK_IN = ?"),
                       {v.total().paraBanco(), idEntrada});
    });
}

void estornar(ConexaoBanco &c, qint64 idEntrada, const Valores &v, bool adiantado)
{
    exigirPositivo(v);
    c.emTransacao([&] {
        for (const DadosMeioCaixa &m : meiosCaixa()) {
            const Dinheiro valor = v[m.meio];
            if (valor.zero())
                continue;
            // Cards and Pix come back off the open shift whichever shift took
            // them in; cash only while the register holds it.
            const ResultadoCaixa r = DevolverCaixa(c, m.meio, valor);
            // A SemTurno failure is replaced by the standard no-shift refusal. Any other failure
            // is thrown as DevolverCaixa returned it.
            if (!r.sucesso)
                recusar(r.falha == ResultadoCaixa::Falha::SemTurno ? semTurno() : r);
            const QString col = colunaEstadia(m.meio);
            // The `%1 >= ?` guard keeps the column from going below zero. With 40 in VISA and a
            // reversal of 50, no row matches and the throw marks `estadia`. The register return
            // above rolls back with it.
            if (c.executar(QStringLiteral("UPDATE WALK_IN SET %1 = %1 - ? WHERE ID_WALK_IN = ? AND %1 >= ?").arg(col),
                           {valor.paraBanco(), idEntrada, valor.paraBanco()})
                != 1)
                throw RecusaCaixa{{false, Mensagem::Tipo::Aviso, m.recusa, ResultadoCaixa::Falha::SaldoInsuficiente},
                                  true};
        }
        // The deposit is taken out again, so only the means are removed from ADIANTADO.
        const Dinheiro total = v.total() - v.deposito;
        // ADIANTADO has the same guard: a reversal above the current advance updates no row and
        // refuses the whole operation.
        if (adiantado && !total.zero()
            && c.executar(QStringLiteral("UPDATE WALK_IN SET ADIANTADO = ADIANTADO - ? "
                                         "WHERE ID_WALK_IN = ? AND ADIANTADO >= ?"),
                          {total.paraBanco(), idEntrada, total.paraBanco()})
                   != 1)
            throw RecusaCaixa{{false, Mensagem::Tipo::Aviso, TextosCaixa::SaldoInsuficiente,
                               ResultadoCaixa::Falha::SaldoInsuficiente},
                              true};
    });
}

} // namespace Pagamentos
