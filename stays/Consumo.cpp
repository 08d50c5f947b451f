/*
 * Writes and removes what a stay consumes: consumption lines charged to it, stock items lent to
 * its room and its minibar contents. Each entry point first checks the typed text without the
 * database (validar, lerFrigobar, the item checks). It then runs its write through escrever, which
 * opens one transaction, has exigirAberta lock the stay's row while open, and turns a Desistencia
 * or ForaDoLimite thrown inside into a returned Recusa. A consumption line is bounded twice:
 * quantity × unit price before the transaction, then with the product's fee and the stay's whole
 * account inside it by gravarLinha. remover keeps its own try, because it also maps the register's
 * refusals while giving a paid line's money back.
 */
#include "stays/Consumo.h"

#include "base/LinhaConsumo.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"
#include "stays/CalculoEstadia.h"
#include "stays/Estadias.h"
#include "stays/Saida.h"
#include "stays/Pagamentos.h"


namespace Consumo {

namespace {

// A refusal found inside a transaction: everything is rolled back.
struct Desistencia {
    // What the caller returns as its result; escrever and remover copy it out of the caught
    // exception.
    Recusa recusa;
};

// Checked at compile time: this file's unit bound, scaled into LinhaConsumo's units, must equal
// the table line's bound, or linhaCabe below would pass a quantity the shared check reads
// differently.
static_assert(qint64(kQuantidadeMaxima) * LinhaConsumo::kUmaUnidade == LinhaConsumo::kQuantidadeMaxima,
              "a stay's line takes what a table's order line takes");

// The quantity of a checked line.
int quantidade(const QString &texto) { return quantidadeDigitada(texto).value_or(0); }

// Quantity × unit price within a line, as a table's order line is bounded.
bool linhaCabe(qint64 qtd, Dinheiro valorUnit)
{
    // Quantity is checked here in whole units, then scaled by kUmaUnidade for the shared check. A
    // quantity of 0 (what quantidade gives for unreadable text) fails the first test.
    return qtd > 0 && qtd <= kQuantidadeMaxima && LinhaConsumo::linhaCabe(qtd * LinhaConsumo::kUmaUnidade, valorUnit);
}

// The unit price typed: empty is zero, never negative.
std::optional<Dinheiro> preco(const QString &texto)
{
    // Empty text reads as zero and a negative value gives no value, so a caller can tell "free"
    // from "unreadable".
    return Dinheiro::digitado(texto, SinalDigitado::ZeroOuPositivo, VazioDigitado::Zero).valor;
}

// The stay's row locked and open, or the transaction stops with the
// "already closed" refusal.
void exigirAberta(ConexaoBanco &c, qint64 idEntrada)
{
    // travarAberta both tests and locks the row, so a check-out or cancellation elsewhere waits
    // for this transaction or is seen already done.
    if (!Estadias::travarAberta(c, idEntrada)) {
        Recusa r{Saida::Textos::JaFechada, Campo::Nenhum, Mensagem::Tipo::Aviso};
        // Marks the refusal so the caller can tell a closed stay from an input error and reload
        // it.
        r.fechada = true;
        throw Desistencia{r};
    }
}

// Runs a write that may stop with a refusal; the refusal or nothing.
template <class F>
std::optional<Recusa> escrever(ConexaoBanco &conexao, F &&operacao)
{
    // Only these two refusal types are caught; any other exception leaves emTransacao and reaches
    // the caller unchanged.
    try {
        conexao.emTransacao(operacao);
    } catch (const Desistencia &d) {
        return d.recusa;
    } catch (const ForaDoLimite &f) {
        return f.recusa;
    }
    return std::nullopt;
}

std::optional<MeioCaixa> meioDoTexto(const QString &texto)
{
    // Linear search of the register's means by their stored text. An empty or unknown FORMA_PAG
    // matches none and gives nothing.
    for (const DadosMeioCaixa &m : meiosCaixa())
        if (m.tipo == texto)
            return m.meio;
    return std::nullopt;
}

// The product's fee and what a bought-in product does to the stock.
Linha lerProduto(ConexaoBanco &c, qint64 idProduto)
{
    // LEFT JOIN keeps a product with no point of sale, whose TAXA then comes back empty (a fee of
    // 0 per the header).
    return c.ler(QStringLiteral("SELECT P.FAB_PROPRIA, P.DIARIA, PDV.TAXA FROM PRODUTOS_SERVICOS P "
                                "LEFT JOIN PDV ON PDV.ID_PDV = P.ID_PDV WHERE P.ID_P_S = ?"),
                 {idProduto});
}

std::optional<Recusa> recusaDoValor(const LinhaNova &l, Dinheiro taxa)
{
    // Uses the lenient readers (unreadable quantity → 0, unreadable price → zero), so an unchecked
    // line is refused by valorLinha instead of dereferencing an empty optional.
    if (!valorLinha(quantidade(l.qtd), preco(l.valorUnit).value_or(Dinheiro()), taxa))
        return Recusa{Textos::LimiteLinha, Campo::Quantidade};
    return std::nullopt;
}

} // namespace

std::optional<int> quantidadeDigitada(const QString &texto)
{
    // The reader of every consumption line, in whole units.
    return LinhaConsumo::unidadesDigitadas(texto);
}

std::optional<Dinheiro> valorLinha(qint64 qtd, Dinheiro valorUnit, Dinheiro taxaPercentual)
{
    // A negative unit price or a quantity outside 1..kQuantidadeMaxima is refused before any
    // multiplication.
    if (valorUnit < Dinheiro() || !linhaCabe(qtd, valorUnit))
        return std::nullopt;
    // Within a line the product is exact in 64 bits; the fee is weighed in
    // 128 before it is taken.
    const Dinheiro teto = Dinheiro::tetoNumeric15();
    // The fee is percent in cents (10% is 1000), so the fee in cents is this product divided by
    // 10000. Example: 5000 cents × 1000 = 5,000,000, i.e. R$ 5.00 on R$ 50.00. The 128-bit product
    // cannot overflow even at the ceiling.
    const __int128 taxa = __int128((valorUnit * qtd).centavos()) * taxaPercentual.centavos();
    // Compares the fee itself against ±teto by scaling teto by 10000 instead of dividing, keeping
    // the test exact. The lower bound matters for a negative fee.
    if (taxa > __int128(teto.centavos()) * 10000 || taxa < -__int128(teto.centavos()) * 10000)
        return std::nullopt;
    const Dinheiro v = CalculoEstadia::valorLinhaConsumo(qtd, valorUnit, taxaPercentual);
    // The rounded worth is checked again: a negative fee can bring it below zero, and a positive
    // one above the ceiling.
    if (v > teto || v < Dinheiro())
        return std::nullopt;
    return v;
}

std::optional<Recusa> validar(const LinhaNova &l, const QDate &hoje)
{
    // Checks run in field order and stop at the first failure, so the refusal's Campo points at
    // the earliest bad field.
    if (l.produto <= 0)
        return Recusa{Textos::SemProduto, Campo::Produto};
    const std::optional<int> qtd = quantidadeDigitada(l.qtd);
    // Fractions and quantities above kQuantidadeMaxima give no value and are refused as invalid;
    // zero, empty or negative read as 0 and are refused as missing.
    if (!qtd)
        return Recusa{Textos::QuantidadeInvalida, Campo::Quantidade};
    if (*qtd == 0)
        return Recusa{Textos::SemQuantidade, Campo::Quantidade};
    const std::optional<Dinheiro> unit = preco(l.valorUnit);
    if (!unit)
        return Recusa{Textos::ValorInvalido, Campo::ValorUnit};
    if (!linhaCabe(*qtd, *unit))
        return Recusa{Textos::LimiteLinha, Campo::Quantidade};
    // An invalid date means none was typed; gravarLinha then dates the line today. A date one day
    // after hoje is refused.
    if (l.data.isValid() && l.data > hoje)
        return Recusa{Textos::DataFutura, Campo::Data};
    return std::nullopt;
}

std::optional<Recusa> verificarValor(ConexaoBanco &c, const LinhaNova &l)
{
    // Needs the database only for the fee, so it is separate from validar and can run before the
    // transaction.
    return recusaDoValor(l, taxaDoProduto(c, l.produto));
}

Dinheiro taxaDoProduto(ConexaoBanco &c, qint64 idProduto)
{
    return lerProduto(c, idProduto).dinheiro(QStringLiteral("TAXA"));
}

qint64 gravarLinha(ConexaoBanco &c, qint64 idEntrada, const LinhaNova &l, const QString &usuario, bool pago)
{
    // The product is read once, so the fee checked, the fee written and the stock rule all come
    // from the same row.
    const Linha p = lerProduto(c, l.produto);
    const int qtd = quantidade(l.qtd);
    // Re-checked inside the transaction, because the product's fee may have changed since
    // verificarValor. Thrown before any write, so nothing needs undoing.
    if (const std::optional<Recusa> r = recusaDoValor(l, p.dinheiro(QStringLiteral("TAXA"))))
        throw ForaDoLimite{*r};
    // The stay's account as stored: its nights and every consumption line.
    const Dinheiro noites = c.ler(QStringLiteral("SELECT SUM(VALOR) AS TOTAL FROM OCUPACAO WHERE ID_ENTRADA = ?"),
                                  {idEntrada})
                                .dinheiro(QStringLiteral("TOTAL"));
    // Dereferenced without a test: recusaDoValor just passed with the same quantity and fee. The
    // price must have been checked by validar beforehand.
    const Dinheiro linha = *valorLinha(qtd, *preco(l.valorUnit), p.dinheiro(QStringLiteral("TAXA")));
    if (noites + CalculoEstadia::totalConsumo(c, idEntrada) > Dinheiro::tetoNumeric15() - linha)
        throw ForaDoLimite{Recusa{Textos::LimiteEstadia, Campo::Quantidade}};
    // Only a bought-in product (FAB_PROPRIA not "S") lowers stock; remover and cancellation raise
    // it back under the same test.
    if (p.texto(QStringLiteral("FAB_PROPRIA")) != QLatin1String("S"))
        c.executar(QStringLiteral("UPDATE PRODUTOS_SERVICOS SET ESTOQUE = ESTOQUE - ? WHERE ID_P_S = ?"),
                   {qtd, l.produto});
    // Any DIARIA value other than "S" is stored as "N".
    const QString diaria = p.texto(QStringLiteral("DIARIA")) == QLatin1String("S") ? QStringLiteral("S")
                                                                                    : QStringLiteral("N");
    const QDateTime agora = Relogio::agora();
    // FORMA_PAG starts empty; registrarPagamento fills it or the payment rows later. User and
    // responsible are cut to 10 and 90 characters, the responsible upper-cased.
    return c
        .valor(QStringLiteral("INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, VALOR_UNIT, QTD, COMANDA, USUARIO, DATA, "
                              "HORA, TAXA, PAGO, FORMA_PAG, RESPONSAVEL, DIARIA) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?) RETURNING ID_DESPESA_UH"),
               {idEntrada, l.produto, preco(l.valorUnit).value_or(Dinheiro()).paraBanco(), qtd, l.comanda,
                usuario.left(10), l.data.isValid() ? l.data : agora.date(), agora.time(),
                p.dinheiro(QStringLiteral("TAXA")).paraBanco(), pago ? QStringLiteral("S") : QStringLiteral("N"),
                l.responsavel.toUpper().left(90), diaria})
        .toLongLong();
}

Inclusao incluir(ConexaoBanco &conexao, qint64 idEntrada, const QString &numeroUH, const LinhaNova &l)
{
    Inclusao r;
    // Input checks run outside the transaction against today's date; a refusal here returns
    // without touching the connection.
    if ((r.recusa = validar(l, Relogio::hoje())))
        return r;
    r.recusa = escrever(conexao, [&] {
        // The stay is locked first, so the line, the stock change and the log all belong to a stay
        // still open.
        exigirAberta(conexao, idEntrada);
        // Written unpaid (pago defaults to false), under the session's login.
        r.id = gravarLinha(conexao, idEntrada, l, Sessao::atual().login);
        RegistrarLog(conexao, TextoLogCodigo(QStringLiteral("Incluiu Despesa ou Consumo"), idEntrada, l.descricao, numeroUH));
    });
    // On any refusal the transaction was rolled back, so no stored row has this key; the result
    // keeps id 0.
    if (r.recusa)
        r.id = 0;
    return r;
}

QList<Pagamento> pagamentosDaLinha(ConexaoBanco &c, qint64 idDespesa)
{
    QList<Pagamento> r;
    // Split payments first, ordered by means text; rows whose means text is unknown are skipped.
    for (const Linha &l : c.lerTodas(
             QStringLiteral("SELECT FORMA_PAG, VALOR FROM DESPESA_UH_PAG WHERE ID_DESPESA_UH = ? ORDER BY FORMA_PAG"),
             {idDespesa})) {
        if (const auto meio = meioDoTexto(l.texto(QStringLiteral("FORMA_PAG"))))
            r.append({*meio, l.dinheiro(QStringLiteral("VALOR"))});
    }
    // A line paid in one means has no split rows. Its means is in FORMA_PAG and its amount is the
    // whole line, recomputed the way the statement charges it.
    if (!r.isEmpty())
        return r;
    const Linha d = c.ler(QStringLiteral("SELECT QTD, VALOR_UNIT, TAXA, FORMA_PAG FROM DESPESA_UH "
                                         "WHERE ID_DESPESA_UH = ?"),
                          {idDespesa});
    // An unpaid line, or an empty or unknown FORMA_PAG, gives an empty list.
    if (const auto meio = meioDoTexto(d.texto(QStringLiteral("FORMA_PAG"))))
        r.append({*meio, CalculoEstadia::valorLinhaConsumo(d.inteiro(QStringLiteral("QTD")),
                                                           d.dinheiro(QStringLiteral("VALOR_UNIT")),
                                                           d.dinheiro(QStringLiteral("TAXA")))});
    return r;
}

void registrarPagamento(ConexaoBanco &c, qint64 idDespesa, const QList<Pagamento> &pagamentos)
{
    c.emTransacao([&] {
        // Old split rows go first, so a call replaces the line's payment record instead of adding
        // to it.
        c.executar(QStringLiteral("DELETE FROM DESPESA_UH_PAG WHERE ID_DESPESA_UH = ?"), {idDespesa});
        // One means is stored as text in FORMA_PAG; several leave FORMA_PAG empty and get a row
        // each. Example: cash 30 and card 20 give '' and two rows. An empty list clears both.
        const QString forma = pagamentos.size() == 1 ? dadosMeio(pagamentos.first().meio).tipo : QString();
        c.executar(QStringLiteral("UPDATE DESPESA_UH SET FORMA_PAG = ? WHERE ID_DESPESA_UH = ?"), {forma, idDespesa});
        if (pagamentos.size() > 1)
            for (const Pagamento &p : pagamentos)
                c.executar(QStringLiteral("INSERT INTO DESPESA_UH_PAG (ID_DESPESA_UH, FORMA_PAG, VALOR) "
                                          "VALUES (?, ?, ?)"),
                           {idDespesa, dadosMeio(p.meio).tipo, p.valor.paraBanco()});
    });
}

Remocao remover(ConexaoBanco &conexao, qint64 idDespesa, const QString &motivo, const QString &numeroUH)
{
    Remocao r;
    // A blank or spaces-only reason is refused before any database access.
    if (motivo.trimmed().isEmpty()) {
        r.recusa = Recusa{Textos::SemMotivo, Campo::Motivo, Mensagem::Tipo::Aviso};
        return r;
    }
    ConexaoBanco &c = conexao;
    try {
        c.emTransacao([&] {
            // LEFT JOIN so a line whose product is gone can still be removed; its description then
            // comes back empty in the log.
            const Linha l = c.ler(QStringLiteral("SELECT D.ID_ENTRADA, D.ID_P_S, D.QTD, D.PAGO, P.DESCRICAO, "
                                                 "P.FAB_PROPRIA FROM DESPESA_UH D LEFT JOIN PRODUTOS_SERVICOS P "
                                                 "ON P.ID_P_S = D.ID_P_S WHERE D.ID_DESPESA_UH = ?"),
                                  {idDespesa});
            // No row: another workstation removed the line since the list was shown.
            if (l.vazia())
                throw Desistencia{Recusa{Textos::LinhaRemovida, Campo::Nenhum, Mensagem::Tipo::Aviso}};
            const qint64 entrada = l.inteiro(QStringLiteral("ID_ENTRADA"));
            // The stay is read from the line itself, so the lock is taken on the stay that owns
            // it.
            exigirAberta(c, entrada);
            // The payment first: the row's delete below would hide how it was paid.
            if (l.texto(QStringLiteral("PAGO")) == QLatin1String("S")) {
                Pagamentos::Valores v;
                // Amounts are summed per means; zero or negative entries are left out of the
                // refund.
                for (const Pagamento &p : pagamentosDaLinha(c, idDespesa))
                    if (p.valor > Dinheiro())
                        v[p.meio] += p.valor;
                try {
                    // estornar throws RecusaCaixa on refusal; the two cases below turn it into a
                    // Desistencia so the whole removal rolls back.
                    Pagamentos::estornar(c, entrada, v, true);
                } catch (const Pagamentos::RecusaCaixa &x) {
                    // x.estadia: the stay's paid columns cannot absorb the refund. Otherwise the
                    // register's own message and level are passed on.
                    if (x.estadia)
                        throw Desistencia{Recusa{Textos::PagoNaoCobre, Campo::Nenhum, Mensagem::Tipo::Erro}};
                    throw Desistencia{Recusa{x.caixa.mensagem, Campo::Nenhum, x.caixa.tipo}};
                }
            }
            // Exactly one row must go; zero means it vanished between the read and the delete, and
            // the refund above is undone with it.
            if (c.executar(QStringLiteral("DELETE FROM DESPESA_UH WHERE ID_DESPESA_UH = ?"), {idDespesa}) != 1)
                throw Desistencia{Recusa{Textos::LinhaRemovida, Campo::Nenhum, Mensagem::Tipo::Aviso}};
            c.executar(QStringLiteral("DELETE FROM DESPESA_UH_PAG WHERE ID_DESPESA_UH = ?"), {idDespesa});
            // Stock comes back only for bought-in products, mirroring gravarLinha's decrease with
            // the quantity stored on the line.
            if (l.texto(QStringLiteral("FAB_PROPRIA")) != QLatin1String("S"))
                c.executar(QStringLiteral("UPDATE PRODUTOS_SERVICOS SET ESTOQUE = ESTOQUE + ? WHERE ID_P_S = ?"),
                           {l.inteiro(QStringLiteral("QTD")), l.inteiro(QStringLiteral("ID_P_S"))});
            // The trimmed reason is appended in parentheses after the standard log text.
            RegistrarLog(conexao, TextoLogCodigo(QStringLiteral("Excluiu Despesa ou Consumo"), entrada,
                                  l.texto(QStringLiteral("DESCRICAO")), numeroUH)
                         + QStringLiteral(" (") + motivo.trimmed() + QStringLiteral(")"));
        });
        // Reached only when the transaction completed; any Desistencia leaves removida false.
        r.removida = true;
    } catch (const Desistencia &x) {
        r.recusa = x.recusa;
    }
    return r;
}

void gravarItem(ConexaoBanco &c, qint64 idEntrada, const Estadias::ItemQtd &i, const QString &numeroUH)
{
    c.executar(QStringLiteral("INSERT INTO ITEM_ENTRADA (ID_ENTRADA, ID_ITEM, QTD) VALUES (?, ?, ?)"),
               {idEntrada, i.id, i.qtd});
    // Only an item the clerk added is logged; copies of the room's standard pass incluido false.
    if (i.incluido)
        RegistrarLog(c, TextoLogCodigo(QStringLiteral("Incluiu Item de Estoque"), idEntrada, i.descricao, numeroUH));
}

void gravarFrigobar(ConexaoBanco &c, qint64 idEntrada, const Estadias::ProdutoQtd &p, const QString &numeroUH)
{
    // VALOR is the unit price; removerFrigobar matches on it to tell apart lines of one product at
    // different prices.
    c.executar(QStringLiteral("INSERT INTO PS_ENTRADA (ID_ENTRADA, ID_P_S, VALOR, QTD) VALUES (?, ?, ?, ?)"),
               {idEntrada, p.id, p.valor.paraBanco(), p.qtd});
    if (p.incluido)
        RegistrarLog(c, TextoLogCodigo(QStringLiteral("Incluiu Item de Frigobar"), idEntrada, p.descricao, numeroUH));
}

std::optional<Recusa> incluirItem(ConexaoBanco &conexao, qint64 idEntrada, qint64 idItem, const QString &qtd, const QString &descricao,
                                  const QString &numeroUH)
{
    // The item's quantity is not bounded by price, since an item has none; only readability and
    // non-zero are checked.
    if (idItem <= 0)
        return Recusa{Textos::SemItem, Campo::Produto};
    const std::optional<int> n = quantidadeDigitada(qtd);
    if (!n)
        return Recusa{Textos::QuantidadeInvalida, Campo::Quantidade};
    if (*n == 0)
        return Recusa{Textos::SemQuantidadeItem, Campo::Quantidade};
    return escrever(conexao, [&] {
        exigirAberta(conexao, idEntrada);
        // Built with incluido true, so gravarItem logs the addition.
        gravarItem(conexao, idEntrada, {idItem, *n, true, descricao}, numeroUH);
    });
}

std::optional<Recusa> removerItem(ConexaoBanco &conexao, qint64 idEntrada, qint64 idItem, qint64 idTipoUH, qint64 idUH,
                                  const QString &descricao, const QString &numeroUH)
{
    ConexaoBanco &c = conexao;
    return escrever(conexao, [&] {
        exigirAberta(c, idEntrada);
        // The log row is written first but inside the same transaction, so it rolls back with the
        // delete.
        RegistrarLog(conexao, TextoLogCodigo(QStringLiteral("Excluiu Item de Estoque"), idEntrada, descricao, numeroUH));
        // Removes every row of the item for this stay, the standard copies and the added ones
        // alike.
        c.executar(QStringLiteral("DELETE FROM ITEM_ENTRADA WHERE ID_ENTRADA = ? AND ID_ITEM = ?"), {idEntrada, idItem});
        // Sums the standard for the room's type and for the room itself. Example: type standard 2
        // and room standard 1 put back one row of 3.
        const QVariant padrao = c.valor(QStringLiteral("SELECT SUM(QTD) FROM VW_CONFERENCIA "
                                                       "WHERE ID_ITEM = ? AND (ID_TIPO_UH = ? OR ID_UH = ?)"),
                                        {idItem, idTipoUH, idUH});
        // SUM over no matching rows is NULL; then no row is written back.
        if (padrao.isValid() && !padrao.isNull())
            c.executar(QStringLiteral("INSERT INTO ITEM_ENTRADA (ID_ENTRADA, ID_ITEM, QTD) VALUES (?, ?, ?)"),
                       {idEntrada, idItem, padrao.toLongLong()});
    });
}

LinhaFrigobar lerFrigobar(qint64 idProduto, const QString &qtd, const QString &valorUnit)
{
    LinhaFrigobar r;
    const std::optional<int> n = quantidadeDigitada(qtd);
    const std::optional<Dinheiro> v = preco(valorUnit);
    // Both texts are read first, but refusals come in field order; on any refusal qtd stays 0 and
    // valor stays zero.
    if (idProduto <= 0)
        r.recusa = Recusa{Textos::SemProduto, Campo::Produto};
    else if (!n)
        r.recusa = Recusa{Textos::QuantidadeInvalida, Campo::Quantidade};
    else if (*n == 0)
        r.recusa = Recusa{Textos::SemQuantidadeItem, Campo::Quantidade};
    else if (!v)
        r.recusa = Recusa{Textos::ValorInvalido, Campo::ValorUnit};
    else if (!linhaCabe(*n, *v))
        r.recusa = Recusa{Textos::LimiteLinha, Campo::Quantidade};
    else {
        r.qtd = *n;
        r.valor = *v;
    }
    return r;
}

std::optional<Recusa> incluirFrigobar(ConexaoBanco &conexao, qint64 idEntrada, qint64 idProduto, const QString &qtd,
                                      const QString &valorUnit, const QString &descricao, const QString &numeroUH)
{
    const LinhaFrigobar f = lerFrigobar(idProduto, qtd, valorUnit);
    // All checks happen before the transaction; the write then uses the parsed quantity and price.
    if (f.recusa)
        return f.recusa;
    return escrever(conexao, [&] {
        exigirAberta(conexao, idEntrada);
        // incluido true makes gravarFrigobar log the addition.
        gravarFrigobar(conexao, idEntrada, {idProduto, f.qtd, f.valor, true, descricao}, numeroUH);
    });
}

std::optional<Recusa> removerFrigobar(ConexaoBanco &conexao, qint64 idEntrada, qint64 idProduto, Dinheiro valor, const QString &descricao,
                                      const QString &numeroUH)
{
    return escrever(conexao, [&] {
        exigirAberta(conexao, idEntrada);
        RegistrarLog(conexao, TextoLogCodigo(QStringLiteral("Excluiu Item de Frigobar"), idEntrada, descricao, numeroUH));
        // Deletes every row of this product at exactly this unit price: rows of it at another
        // price stay.
        conexao.executar(
            QStringLiteral("DELETE FROM PS_ENTRADA WHERE ID_ENTRADA = ? AND ID_P_S = ? AND VALOR = ?"),
            {idEntrada, idProduto, valor.paraBanco()});
    });
}

} // namespace Consumo
