/*
 * Moves amounts into and out of the balance columns of the open CAIXA shift, one column for each
 * means of payment. meiosCaixa maps each MeioCaixa to its column, captions and refusal text, and
 * comandos turns that table once into UPDATE statements. AtualizarSaldoCaixa and
 * DevolverSaldoCaixa run those statements and return the changed-row count. ControleCaixa (cash)
 * and MovimentarCaixa (other means) wrap them in a transaction; when no row changed, they count
 * open shifts to tell a missing or duplicated shift from a short balance. MovimentarCaixaDinheiro
 * and RegistrarDeposito add RET_CAIXA or ADIC_CAIXA rows, and ControleCaixa keeps Sessao's
 * CaixaSucesso and SaldoCaixa flags.
 */
#include "finance/ControleCaixa.h"
#include "base/Erros.h"
#include "base/Rotinas.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/UnitLog.h"
#include "base/UnitDM.h"

#include <QRegularExpression>

#include <array>

// oQue is appended after both arg calls, so a "%1" inside it stays as written. contaMesa(true, 7,
// 12, "Fechamento") gives "Conta do Cartão 7 (N.º 12): Fechamento".
QString TextosCaixa::contaMesa(bool cartao, qint64 mesa, qint64 idCheckIn, const QString &oQue)
{
    return (cartao ? QStringLiteral("Conta do Cartão %1 (N.º %2): ") : QStringLiteral("Conta da Mesa %1 (N.º %2): "))
               .arg(mesa)
               .arg(idCheckIn)
        + oQue;
}

bool TextosCaixa::ehContaMesa(const QString &descricao)
{
    // Anchored at the start and compiled once; it accepts the prefix contaMesa writes when both
    // numbers are plain digit runs, whatever text follows the colon and space.
    static const QRegularExpression conta(QStringLiteral("^Conta d(a Mesa|o Cartão) \\d+ \\(N\\.º \\d+\\): "));
    return conta.match(descricao).hasMatch();
}

void ResultadoCaixa::mostrar() const
{
    // Results with no text, such as a success called without "S", show nothing.
    if (mensagem.isEmpty())
        return;
    Mensagem::mostrar(tipo, mensagem, Mensagem::Ok, Mensagem::Ok);
}

// Built once on first use. Its order must stay the enum's order, because dadosMeio and comandos
// index it by int(meio).
const QList<DadosMeioCaixa> &meiosCaixa()
{
    static const QList<DadosMeioCaixa> meios{
        {MeioCaixa::Dinheiro, QStringLiteral("Dinheiro"), QStringLiteral("ATUAL"), QStringLiteral("Dinheiro"), false,
         QStringLiteral("Valor Inexistente em Dinheiro!")},
        {MeioCaixa::CreditoVisa, QStringLiteral("Crédito - Visa"), QStringLiteral("ATUAL_CARTAO"),
         QStringLiteral("Cartão de Crédito - Visa"), true, QStringLiteral("Valor Inexistente em Crédito - Visa!")},
        {MeioCaixa::DebitoVisa, QStringLiteral("Débito - Visa"), QStringLiteral("ATUAL_DEBVISA"),
         QStringLiteral("Cartão de Débito - Visa"), true, QStringLiteral("Valor Inexistente em Débito - Visa!")},
        {MeioCaixa::CreditoMaster, QStringLiteral("Crédito - Mastercard"), QStringLiteral("ATUAL_MASTER"),
         QStringLiteral("Cartão de Crédito - Mastercard"), true,
         QStringLiteral("Valor Inexistente em Crédito - Mastercard!")},
        {MeioCaixa::DebitoMaster, QStringLiteral("Débito - Mastercard"), QStringLiteral("ATUAL_DEBMASTER"),
         QStringLiteral("Cartão de Débito - Mastercard"), true,
         QStringLiteral("Valor Inexistente em Débito - Mastercard!")},
        {MeioCaixa::Hipercard, QStringLiteral("Crédito - Hipercard"), QStringLiteral("ATUAL_HIPER"),
         QStringLiteral("Cartão de Crédito - Hipercard"), true,
         QStringLiteral("Valor Inexistente em Crédito - Hipercard!")},
        {MeioCaixa::PixChq, QStringLiteral("Pix / Chq"), QStringLiteral("ATUAL_CHEQUE"), QStringLiteral("Pix / Chq"),
         false, QStringLiteral("Valor Inexistente em Pix / Chq!")},
        {MeioCaixa::APrazo, QStringLiteral("A Prazo"), QStringLiteral("ATUAL_NOTAS"), QStringLiteral("A Prazo"), false,
         QStringLiteral("Valor Inexistente em A Prazo!")},
    };
    return meios;
}

// There is no range check, so meio must be one of the eight enum values.
const DadosMeioCaixa &dadosMeio(MeioCaixa meio) { return meiosCaixa()[int(meio)]; }

namespace {

// Every refusal is a warning with sucesso false.
ResultadoCaixa recusa(const QString &texto, ResultadoCaixa::Falha falha)
{
    return {false, Mensagem::Tipo::Aviso, texto, falha};
}

// The statements of each balance column, built once from the fixed list of
// columns: only the single open shift changes, a withdrawal only while its
// balance covers it.
struct Comandos {
    // Adds the amount to the column.
    QString entrada;
    // Subtracts the amount only while the column holds at least that much; the amount is bound
    // twice.
    QString saida;
    QString devolucao; // a withdrawal whatever the balance
};

// The statement set for meio, built on the first call from meiosCaixa and reused afterwards.
const Comandos &comandos(MeioCaixa meio)
{
    static const std::array<Comandos, kMeiosCaixa> todos = [] {
        std::array<Comandos, kMeiosCaixa> c;
        // Both clauses are needed. DATA_FECHA IS NULL picks the open row, and the count makes the
        // statement change nothing when two shifts are open, instead of changing both. For cash
        // out this gives UPDATE CAIXA SET ATUAL = ATUAL - ? WHERE DATA_FECHA IS NULL AND (...) = 1
        // AND ATUAL >= ?.
        const QString unico = QStringLiteral(
            " WHERE DATA_FECHA IS NULL AND (SELECT COUNT(*) FROM CAIXA C2 WHERE C2.DATA_FECHA IS NULL) = 1");
        for (const DadosMeioCaixa &m : meiosCaixa()) {
            const QString &col = m.coluna;
            c[int(m.meio)].entrada = QStringLiteral("UPDATE CAIXA SET %1 = %1 + ?").arg(col) + unico;
            c[int(m.meio)].devolucao = QStringLiteral("UPDATE CAIXA SET %1 = %1 - ?").arg(col) + unico;
            c[int(m.meio)].saida = c[int(m.meio)].devolucao + QStringLiteral(" AND %1 >= ?").arg(col);
        }
        return c;
    }();
    return todos[int(meio)];
}

// Asked only after an UPDATE changed no row, to choose between the no-shift and short-balance
// refusals.
qint64 turnosAbertos(ConexaoBanco &conexao)
{
    return conexao.valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE DATA_FECHA IS NULL")).toLongLong();
}

// Zero passes; only a negative amount throws, and it does so before any statement runs.
void exigirPositivo(Dinheiro valor)
{
    if (valor.centavos() < 0)
        throw ErroConversao(QStringLiteral("'%1' não é um valor válido.").arg(valor.formatado()));
}

} // namespace

// A withdrawal binds the amount for both the subtraction and the guard. With ATUAL at 50,00, a
// withdrawal of 80,00 matches no row and returns 0, leaving the balance at 50,00.
int AtualizarSaldoCaixa(ConexaoBanco &conexao, MeioCaixa meio, bool entrada, Dinheiro valor)
{
    exigirPositivo(valor);
    const Comandos &c = comandos(meio);
    if (entrada)
        return conexao.executar(c.entrada, {valor.paraBanco()});
    return conexao.executar(c.saida, {valor.paraBanco(), valor.paraBanco()});
}

// Uses the unguarded statement, so the balance may go below zero. Cash is refused with ErroSistema
// before the database is touched.
int DevolverSaldoCaixa(ConexaoBanco &conexao, MeioCaixa meio, Dinheiro valor)
{
    exigirPositivo(valor);
    if (meio == MeioCaixa::Dinheiro)
        throw ErroSistema(QStringLiteral("O dinheiro do caixa sai somente pelo controle de caixa."));
    return conexao.executar(comandos(meio).devolucao, {valor.paraBanco()});
}

ResultadoCaixa DevolverCaixa(ConexaoBanco &conexao, MeioCaixa meio, Dinheiro valor)
{
    if (meio == MeioCaixa::Dinheiro)
        return ControleCaixa(conexao, QStringLiteral("-"), valor, QStringLiteral("N"));
    // This path has no balance guard, so zero rows can only mean there is not exactly one open
    // shift.
    if (DevolverSaldoCaixa(conexao, meio, valor) != 1)
        return recusa(TextosCaixa::SemCaixaUnico, ResultadoCaixa::Falha::SemTurno);
    return {true, Mensagem::Tipo::Informacao, QString(), ResultadoCaixa::Falha::Nenhuma};
}

ResultadoCaixa ControleCaixa(ConexaoBanco &conexao, const QString &tipo, const QString &valor, const QString &mostraSucesso)
{
    // Cleared first, so a conversion error thrown below leaves the flag false.
    Sessao::atual().CaixaSucesso = false;
    // The amount as the screens type it: thousands dots, decimal comma.
    const auto lido = Dinheiro::deTexto(valor);
    // Blank text is not an error: it reaches the other overload as a default Dinheiro.
    if (!lido && !valor.trimmed().isEmpty())
        throw ErroConversao(QStringLiteral("'%1' não é um valor válido.").arg(valor));
    return ControleCaixa(conexao, tipo, lido.value_or(Dinheiro()), mostraSucesso);
}

ResultadoCaixa ControleCaixa(ConexaoBanco &conexao, const QString &tipo, Dinheiro valor, const QString &mostraSucesso)
{
    // Both session flags are reset before validation, so an early refusal or a throw leaves them
    // false.
    Sessao &s = Sessao::atual();
    s.CaixaSucesso = false;
    s.SaldoCaixa = false;
    exigirPositivo(valor);
    const bool entrada = tipo == QLatin1String("+");
    const bool saida = tipo == QLatin1String("-");
    // An unknown tipo never reaches the database and is reported as a short balance.
    if (!entrada && !saida)
        return recusa(TextosCaixa::SaldoInsuficiente, ResultadoCaixa::Falha::SaldoInsuficiente);

    ResultadoCaixa r = conexao.emTransacao([&]() -> ResultadoCaixa {
        const int alteradas = AtualizarSaldoCaixa(conexao, MeioCaixa::Dinheiro, entrada, valor);
        // SaldoCaixa is true only between a covered cash withdrawal and the reset after the
        // transaction.
        if (saida)
            s.SaldoCaixa = alteradas == 1;
        if (alteradas == 1)
            return {true, Mensagem::Tipo::Informacao,
                    mostraSucesso == QLatin1String("S") ? TextosCaixa::Sucesso : QString(),
                    ResultadoCaixa::Falha::Nenhuma};
        // Counted in the same transaction. More than one open shift, or none for a deposit, is a
        // shift problem; with one shift, the withdrawal was not covered. With no shift, a
        // withdrawal gets the short-balance text but Falha::SemTurno.
        const qint64 abertos = turnosAbertos(conexao);
        if (abertos > 1 || (abertos == 0 && entrada))
            return recusa(TextosCaixa::SemCaixaUnico, ResultadoCaixa::Falha::SemTurno);
        // No shift (a balance of nothing) or a balance below the amount.
        return recusa(TextosCaixa::SaldoInsuficiente, abertos == 0 ? ResultadoCaixa::Falha::SemTurno
                                                                   : ResultadoCaixa::Falha::SaldoInsuficiente);
    });
    // Reset after the transaction returns, whatever its result; CaixaSucesso then mirrors
    // r.sucesso.
    s.SaldoCaixa = false;
    s.CaixaSucesso = r.sucesso;
    return r;
}

// Cash is delegated whole, session flags included. Other means refuse with their own text from
// meiosCaixa and never touch Sessao.
ResultadoCaixa MovimentarCaixa(ConexaoBanco &conexao, MeioCaixa meio, const QString &tipo, Dinheiro valor, const QString &mostraSucesso)
{
    if (meio == MeioCaixa::Dinheiro)
        return ControleCaixa(conexao, tipo, valor, mostraSucesso);
    exigirPositivo(valor);
    const QString &recusaSaldo = dadosMeio(meio).recusa;
    const bool entrada = tipo == QLatin1String("+");
    if (!entrada && tipo != QLatin1String("-"))
        return recusa(recusaSaldo, ResultadoCaixa::Falha::SaldoInsuficiente);
    return conexao.emTransacao([&]() -> ResultadoCaixa {
        if (AtualizarSaldoCaixa(conexao, meio, entrada, valor) == 1)
            return {true, Mensagem::Tipo::Informacao,
                    mostraSucesso == QLatin1String("S") ? TextosCaixa::Sucesso : QString(),
                    ResultadoCaixa::Falha::Nenhuma};
        // Any count other than one is a shift problem; with exactly one, the withdrawal was not
        // covered.
        if (turnosAbertos(conexao) != 1)
            return recusa(TextosCaixa::SemCaixaUnico, ResultadoCaixa::Falha::SemTurno);
        return recusa(recusaSaldo, ResultadoCaixa::Falha::SaldoInsuficiente);
    });
}

ResultadoCaixa MovimentarCaixaDinheiro(ConexaoBanco &conexao, Dinheiro entrada, const QString &descricao,
                                       const QString &mostraSucesso)
{
    // Zero counts as money out, so a 0,00 move still needs the single open shift and writes no
    // row. Example: -25,00 gives sai true and valor 25,00, so ControleCaixa takes 25,00 out and
    // RET_CAIXA records 25,00.
    const bool sai = entrada.centavos() <= 0;
    const Dinheiro valor = sai ? -entrada : entrada;
    return conexao.emTransacao([&]() -> ResultadoCaixa {
        const ResultadoCaixa r =
            ControleCaixa(conexao, sai ? QStringLiteral("-") : QStringLiteral("+"), valor, mostraSucesso);
        // A refused move writes nothing, and a zero move stops here after the balance statement.
        if (!r.sucesso || valor.zero())
            return r;
        QString texto = descricao;
        // 297 characters plus "..." keep the stored text at 300.
        if (texto.size() > 300)
            texto = texto.left(297) + QStringLiteral("...");
        const QDateTime agora = Relogio::agora();
        // The login is cut to 10 characters, and TIPO comes from the cash entry of meiosCaixa.
        conexao.executar(sai ? QStringLiteral("INSERT INTO RET_CAIXA (DATA_RET, HORA_RET, VALOR, DESCRICAO, TIPO, "
                                              "USUARIO) VALUES (?, ?, ?, ?, ?, ?)")
                             : QStringLiteral("INSERT INTO ADIC_CAIXA (DATA_ADIC, HORA_ADIC, VALOR, DESCRICAO, TIPO, "
                                              "USUARIO) VALUES (?, ?, ?, ?, ?, ?)"),
                         {agora.date(), agora.time(), valor.paraBanco(), texto, dadosMeio(MeioCaixa::Dinheiro).tipo,
                          Sessao::atual().login.left(10)});
        return r;
    });
}

// Only records the withdrawal row and the log line. No balance column is changed, and nothing here
// checks for an open shift.
void RegistrarDeposito(ConexaoBanco &conexao, Dinheiro valor, const QString &descricao)
{
    exigirPositivo(valor);
    const QDateTime agora = Relogio::agora();
    conexao.executar(QStringLiteral("INSERT INTO RET_CAIXA (DATA_RET, HORA_RET, VALOR, DESCRICAO, TIPO, USUARIO) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {agora.date(), agora.time(), valor.paraBanco(), descricao, QStringLiteral("Dinheiro"),
                      Sessao::atual().login.left(10)});
    RegistrarLog(conexao, QStringLiteral("Retirou ") + valor.formatado() + QStringLiteral(" do Caixa em Dinheiro! (") + descricao
                 + QLatin1Char(')'));
}
