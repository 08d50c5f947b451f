/*
 * Records advance payments on a stay and pays a new consumption line at the moment it is entered.
 * `ler` turns the typed fields into Pagamentos::Valores, `registrar` posts them as an advance, and
 * `pagarConsumo` validates a line and checks that the payment matches its worth before writing the
 * line, its means and the payment together. Both writers check the values first, then work inside
 * one transaction that starts by locking the stay open with Estadias::travarAberta. Cash-desk
 * refusals, a closed stay and a consumption limit are exceptions raised inside that transaction;
 * they are caught here and returned as a message, with `gravado` left false.
 */
#include "stays/Adiantamento.h"

#include "base/Erros.h"
#include "base/NumeroDigitado.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"
#include "stays/Estadias.h"
#include "stays/Saida.h"

namespace Adiantamento {

namespace {

// The log's caption of each means, in the order of MeioCaixa.
const char *const kRotuloLog[kMeiosCaixa - 1] = {
    "Dinheiro -> R$ ",        "Crédito - Visa -> R$ ", "Débito - Visa -> R$ ", "Crédito - Master -> R$ ",
    "Débito - Master -> R$ ", "Hipercard -> R$ ",      "Pix / Chq -> R$ ",
};

// The stay was found closed inside the payment's transaction.
struct EstadiaFechada {};

Resultado recusaFechada()
{
    Resultado x;
    x.mensagem = Saida::Textos::JaFechada;
    x.fechada = true;
    return x;
}

Resultado recusaCaixa(const Pagamentos::RecusaCaixa &r)
{
    Resultado x;
    x.mensagem = r.caixa.mensagem;
    x.tipo = r.caixa.tipo;
    return x;
}

} // namespace

std::optional<Pagamentos::Valores> ler(const Digitado &d)
{
    Pagamentos::Valores v;
    // A field that is empty reads as zero, but any field that does not parse or is negative
    // rejects the whole form, not just that means.
    for (int i = 0; i < kMeiosCaixa - 1; ++i) {
        const std::optional<Dinheiro> x =
            Dinheiro::digitado(d.meio[i], SinalDigitado::ZeroOuPositivo, VazioDigitado::Zero).valor;
        if (!x)
            return std::nullopt;
        v.meio[size_t(i)] = *x;
    }
    const std::optional<Dinheiro> dep =
        Dinheiro::digitado(d.deposito, SinalDigitado::ZeroOuPositivo, VazioDigitado::Zero).valor;
    if (!dep)
        return std::nullopt;
    v.deposito = *dep;
    return v;
}

QString textoLog(qint64 idEntrada, const QString &cliente, const QString &numeroUH, const Pagamentos::Valores &v)
{
    QString t = QStringLiteral("Entrada Nº ") + QString::number(idEntrada) + QStringLiteral(" (") + cliente
        + QStringLiteral(" - UH ") + numeroUH + QStringLiteral(")");
    for (int i = 0; i < kMeiosCaixa - 1; ++i)
        t += QLatin1Char('\r') + QString::fromUtf8(kRotuloLog[i]) + v.meio[size_t(i)].formatado();
    return t;
}

// Takes the deposit and the A Prazo amount out of the total, leaving what the receipt covers: a
// total of 150.00 with deposit 30.00 and A Prazo 20.00 gives 100.00.
Dinheiro valorRecibo(const Pagamentos::Valores &v) { return v.total() - v.deposito - v[MeioCaixa::APrazo]; }

QString referenteRecibo(qint64 idEntrada, const QString &numeroUH)
{
    return QStringLiteral("Pagamento Adiantado Entrada Nº ") + QString::number(idEntrada) + QStringLiteral(" - UH ")
        + numeroUH;
}

Resultado registrar(ConexaoBanco &conexao, qint64 idEntrada, const Pagamentos::Valores &v, const QString &cliente, const QString &numeroUH)
{
    Resultado r;
    // These checks run before any transaction: a negative amount is refused as invalid, and an
    // all-zero form is refused as having no value.
    if (v.negativo()) {
        r.mensagem = Textos::ValorInvalido;
        return r;
    }
    if (v.total().zero()) {
        r.mensagem = Textos::SemValor;
        return r;
    }
    try {
        conexao.emTransacao([&] {
            // The open check and the writes share one transaction, so a stay closed between the
            // form's load and this call is refused rather than paid.
            if (!Estadias::travarAberta(conexao, idEntrada))
                throw EstadiaFechada{};
            Pagamentos::lancar(conexao, idEntrada, v, true);
            NovoRegistrarLog(conexao, Textos::OperacaoLog, textoLog(idEntrada, cliente, numeroUH, v), QString());
        });
    } catch (const Pagamentos::RecusaCaixa &x) {
        return recusaCaixa(x);
    } catch (const EstadiaFechada &) {
        return recusaFechada();
    }
    // Only reached when the transaction returned without throwing.
    r.gravado = true;
    return r;
}

// The worth the panel must pay: a quantity or unit price that fails to parse counts as zero, and a
// quantity of zero or less makes the whole line worth zero.
Dinheiro valorLinha(ConexaoBanco &conexao, const Consumo::LinhaNova &l)
{
    const int qtd = Consumo::quantidadeDigitada(l.qtd).value_or(0);
    const Dinheiro unit =
        Dinheiro::digitado(l.valorUnit, SinalDigitado::ZeroOuPositivo, VazioDigitado::Zero).valor.value_or(Dinheiro());
    return qtd > 0 ? Consumo::valorLinha(qtd, unit, Consumo::taxaDoProduto(conexao, l.produto)).value_or(Dinheiro())
                   : Dinheiro();
}

Pagamento pagarConsumo(ConexaoBanco &conexao, qint64 idEntrada, const QString &numeroUH, const Consumo::LinhaNova &linha,
                       const Pagamentos::Valores &v)
{
    Pagamento r;
    // A stay that has no key yet has nothing to lock or post to, so the line cannot be paid until
    // the check-in is saved.
    if (idEntrada <= 0) {
        r.mensagem = Textos::PagoAntesDaEntrada;
        return r;
    }
    Consumo::LinhaNova l = linha;
    // The line is dated today, and it is validated against today as well.
    l.data = Relogio::hoje();
    std::optional<Consumo::Recusa> x = Consumo::validar(l, Relogio::hoje());
    // The value check runs only when the plain validation passed, so the first refusal found is
    // the one reported.
    if (!x)
        x = Consumo::verificarValor(conexao, l);
    if (x) {
        r.mensagem = x->mensagem;
        r.tipo = x->tipo;
        return r;
    }
    // The panel has no deposit nor A Prazo: those never pay a line at once.
    if (v.negativo() || !v.deposito.zero() || !v[MeioCaixa::APrazo].zero()) {
        r.mensagem = Textos::ValorInvalido;
        return r;
    }
    // The payment must equal the line's computed worth exactly; a difference is reported as
    // information rather than as an error.
    if (v.total() != valorLinha(conexao, l)) {
        r.mensagem = Textos::ValorDiferente;
        r.tipo = Mensagem::Tipo::Informacao;
        return r;
    }
    // Only the means with a nonzero amount are recorded against the line, in the order
    // meiosCaixa() gives.
    QList<Consumo::Pagamento> meios;
    for (const DadosMeioCaixa &m : meiosCaixa())
        if (!v[m.meio].zero())
            meios.append({m.meio, v[m.meio]});
    try {
        // The transaction's result is the new line's key, which becomes `idDespesa` once the
        // transaction returns.
        r.idDespesa = conexao.emTransacao([&] {
            if (!Estadias::travarAberta(conexao, idEntrada))
                throw EstadiaFechada{};
            const qint64 id = Consumo::gravarLinha(conexao, idEntrada, l, Sessao::atual().login, true);
            Consumo::registrarPagamento(conexao, id, meios);
            Pagamentos::lancar(conexao, idEntrada, v, true);
            RegistrarLog(conexao, QStringLiteral("Incluiu Despesa ou Consumo -> Código ") + QString::number(idEntrada)
                         + QStringLiteral(" (") + l.descricao + QStringLiteral(" - ") + numeroUH
                         + QStringLiteral(")"));
            return id;
        });
    } catch (const Pagamentos::RecusaCaixa &x) {
        // A refusal is returned as a fresh Pagamento whose Resultado part holds the message, so
        // `gravado` stays false.
        Pagamento p;
        static_cast<Resultado &>(p) = recusaCaixa(x);
        return p;
    } catch (const EstadiaFechada &) {
        Pagamento p;
        static_cast<Resultado &>(p) = recusaFechada();
        return p;
    } catch (const Consumo::ForaDoLimite &f) {
        r.mensagem = f.recusa.mensagem;
        r.tipo = f.recusa.tipo;
        return r;
    }
    r.gravado = true;
    return r;
}

} // namespace Adiantamento
