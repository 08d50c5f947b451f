/*
 * Implements the cash-register shift rules: each function reads or writes CAIXA through the
 * ConexaoBanco it is given. Opening, closing, deletion and the withdrawals and additions each run
 * their writes and their RegistrarLog line inside one conexao.emTransacao. A shift is a CAIXA row
 * whose DATA_FECHA is null while open. Opening copies the newest row's balances, and closing
 * writes the date, time and column sum onto the still-open row. Deletion refuses the newest row
 * because its balances seed the next opening, and withdrawals and additions go through
 * MovimentarCaixa before their RET_CAIXA or ADIC_CAIXA row is written.
 */
#include "finance/Caixa.h"
#include "base/Aplicacao.h"
#include "base/Erros.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"
#include "base/Janela.h"

#include <QCoreApplication>

namespace Caixa {

namespace {

// The eight balance columns in the order of MeioCaixa, and their sum.
QString colunasSaldos()
{
    // Built from meiosCaixa() on each call, so a means added there appears in every SELECT that
    // uses this list.
    QStringList c;
    for (const DadosMeioCaixa &m : meiosCaixa())
        c << m.coluna;
    return c.join(QStringLiteral(", "));
}

// The same columns joined with " + ", giving the SQL expression the closing UPDATE assigns to
// VALOR_FECHA, so the database computes the total from the row's own balances.
QString somaSaldos()
{
    QStringList c;
    for (const DadosMeioCaixa &m : meiosCaixa())
        c << m.coluna;
    return c.join(QStringLiteral(" + "));
}

// The columns of a shift; `primeira` reads only the first row.
QString sqlTurno(bool primeira = false)
{
    // The text ends with "FROM CAIXA " and its trailing space so callers append WHERE or ORDER BY
    // directly; the columns named here must be the ones Turno::de reads.
    return (primeira ? QStringLiteral("SELECT FIRST 1 ") : QStringLiteral("SELECT "))
        + QStringLiteral("ID_CAIXA, DATA_ABERT, HORA_ABERT, TURNO, USUARIO, ") + colunasSaldos()
        + QStringLiteral(", VALOR_ABERT, IP, DATA_FECHA, HORA_FECHA, VALOR_FECHA FROM CAIXA ");
}

// The session login cut to its first 10 characters, as inserirTurno also cuts USUARIO.
QString login10() { return Sessao::atual().login.left(10); }

// The texts of each balance: on the status line, and on the detail's
// opening, closing and current (or difference) lines.
struct Rotulos {
    const char *status;
    const char *abertura;
    const char *fechamento;
    const char *atual;
};
// Indexed by int(MeioCaixa) in textoMeio and detalhe, so the rows must stay in the enum's order
// and number kMeiosCaixa.
const Rotulos kRotulos[kMeiosCaixa] = {
    {"Dinheiro  -  R$ ", "Abertura em Dinheiro -> R$ ", "Fechamento em Dinheiro -> R$ ", "Dinheiro -> R$ "},
    {"Crédito - Visa  -  R$ ", "Abertura em Cartão de Crédito - Visa -> R$ ",
     "Fechamento em Cartão de Crédito - Visa -> R$ ", "Cartão de Crédito - Visa -> R$ "},
    {"Débito - Visa  -  R$ ", "Abertura em Cartão de Débito - Visa -> R$ ", "Fechamento em Cartão de Débito - Visa -> R$ ",
     "Cartão de Débito - Visa -> R$ "},
    {"Crédito - Mastercard  -  R$ ", "Abertura em Cartão de Crédito - Mastercard -> R$ ",
     "Fechamento em Cartão de Crédito - Mastercard -> R$ ", "Cartão de Crédito - Mastercard -> R$ "},
    {"Débito - Mastercard  -  R$ ", "Abertura em Cartão de Débito - Mastercard -> R$ ",
     "Fechamento em Cartão de Débito - Mastercard -> R$ ", "Cartão de Débito - Mastercard -> R$ "},
    {"Crédito - Hipercard  -  R$ ", "Abertura em Cartão de Crédito - Hipercard -> R$ ",
     "Fechamento em Cartão de Crédito - Hipercard -> R$ ", "Cartão de Crédito - Hipercard -> R$ "},
    {"Pix / Chq  -  R$ ", "Abertura em Pix / Chq -> R$ ", "Fechamento em Pix / Chq -> R$ ", "Pix / Chq -> R$ "},
    {"A Prazo  -  R$ ", "Abertura em A Prazo -> R$ ", "Fechamento em A Prazo -> R$ ", "A Prazo -> R$ "},
};
// The on-account line of a shift that has no previous one.
const char *const kAberturaSemAnterior = "Abertura em Nota -> R$ ";

// Label then amount: the cash status label with an amount formatted as 1.234,56 gives "Dinheiro  -
// R$ 1.234,56".
QString rotulo(const char *inicio, Dinheiro valor) { return QString::fromUtf8(inicio) + valor.formatado(); }

} // namespace

QString mensagemOutraMaquina(const QString &ipAbertura)
{
    // The address is the one stored when the shift opened, so the message names the workstation
    // that must close it.
    return QStringLiteral("Impossível Fechar o Caixa por esta Máquina! Realize o Fechamento na Máquina que Registrou a "
                          "Abertura! (")
        + ipAbertura + QLatin1Char(')');
}

// ---------------------------------------------------------------- balances

Dinheiro Saldos::total() const
{
    // Starts from a default Dinheiro and adds every entry of valores.
    Dinheiro t;
    for (Dinheiro v : valores)
        t += v;
    return t;
}

Dinheiro Saldos::cartoes() const
{
    // Only means whose DadosMeioCaixa sets cartao count: cash 100,00 and Visa credit 50,00 give
    // 50,00 here and 150,00 from total().
    Dinheiro t;
    for (const DadosMeioCaixa &m : meiosCaixa())
        if (m.cartao)
            t += (*this)[m.meio];
    return t;
}

Saldos Saldos::de(const Linha &linha)
{
    // Each balance is read by its own column name, so the row only has to contain the columns, in
    // any order.
    Saldos s;
    for (const DadosMeioCaixa &m : meiosCaixa())
        s[m.meio] = linha.dinheiro(m.coluna);
    return s;
}

Turno Turno::de(const Linha &l)
{
    // Reads every column sqlTurno selects; aberto() then treats an invalid DATA_FECHA as an open
    // shift.
    Turno t;
    t.id = l.inteiro(QStringLiteral("ID_CAIXA"));
    t.dataAbertura = l.data(QStringLiteral("DATA_ABERT"));
    t.horaAbertura = l.hora(QStringLiteral("HORA_ABERT"));
    t.numero = int(l.inteiro(QStringLiteral("TURNO")));
    t.usuario = l.texto(QStringLiteral("USUARIO"));
    t.saldos = Saldos::de(l);
    t.valorAbertura = l.dinheiro(QStringLiteral("VALOR_ABERT"));
    t.ip = l.texto(QStringLiteral("IP"));
    t.dataFechamento = l.data(QStringLiteral("DATA_FECHA"));
    t.horaFechamento = l.hora(QStringLiteral("HORA_FECHA"));
    t.valorFechamento = l.dinheiro(QStringLiteral("VALOR_FECHA"));
    return t;
}

std::optional<Turno> lerTurno(ConexaoBanco &conexao, qint64 id)
{
    // An id with no row gives an empty Linha and so std::nullopt, which excluir and detalhe each
    // handle on their own terms.
    const Linha l = conexao.ler(sqlTurno() + QStringLiteral("WHERE ID_CAIXA = ?"), {id});
    if (l.vazia())
        return std::nullopt;
    return Turno::de(l);
}

std::optional<Turno> ultimoTurno(ConexaoBanco &conexao)
{
    // Highest key first with FIRST 1: the newest shift, whether open or closed.
    const Linha l = conexao.ler(sqlTurno(true) + QStringLiteral("ORDER BY ID_CAIXA DESC"));
    if (l.vazia())
        return std::nullopt;
    return Turno::de(l);
}

bool existeTurnoAberto(ConexaoBanco &conexao)
{
    // Only tests whether an open row exists; abrir still relies on the database refusal for a
    // shift opened between this check and the insert.
    return !conexao.ler(QStringLiteral("SELECT FIRST 1 ID_CAIXA FROM CAIXA WHERE DATA_FECHA IS NULL")).vazia();
}

// ---------------------------------------------------------------- status line

QString Status::textoTotal() const { return rotulo("Saldo Atual do Caixa  -  R$ ", total); }
QString Status::textoCartoes() const { return rotulo("Total em Cartões  -  R$ ", saldos.cartoes()); }
// The label comes from the means' position in kRotulos.
QString Status::textoMeio(MeioCaixa meio) const { return rotulo(kRotulos[int(meio)].status, saldos[meio]); }

Status status(ConexaoBanco &conexao)
{
    Status s;
    const std::optional<Turno> t = ultimoTurno(conexao);
    // With no shift at all the default Status, zero total and zero balances, is returned.
    if (!t)
        return s;
    s.saldos = t->saldos;
    // A closed shift shows the total it was closed with.
    s.total = t->aberto() ? t->saldos.total() : t->valorFechamento;
    return s;
}

// ---------------------------------------------------------------- opening

Saldos saldosDeAbertura(ConexaoBanco &conexao)
{
    // Reads only the balance columns of the newest row, open or closed.
    return Saldos::de(conexao.ler(QStringLiteral("SELECT FIRST 1 ") + colunasSaldos()
                                  + QStringLiteral(" FROM CAIXA ORDER BY ID_CAIXA DESC")));
}

int proximoTurno(ConexaoBanco &conexao, const QDate &data)
{
    // Counts only closed shifts opened on that date: closed shifts 1 and 2 that day give 3; none
    // makes MAX null and gives 1. An open shift of the day is not counted.
    const QVariant maior = conexao.valor(
        QStringLiteral("SELECT MAX(TURNO) FROM CAIXA WHERE DATA_FECHA IS NOT NULL AND DATA_ABERT = ?"), {data});
    return (maior.isNull() ? 0 : maior.toInt()) + 1;
}

qint64 inserirTurno(ConexaoBanco &conexao, const QDate &data, const QTime &hora, const QString &usuario,
                    const QString &ip)
{
    return conexao.emTransacao([&]() -> qint64 {
        // The carried balances and the day's number are read in the same transaction as the insert
        // that stores them.
        const Saldos s = saldosDeAbertura(conexao);
        const int numero = proximoTurno(conexao, data);
        // Columns are listed by hand rather than through colunasSaldos, so placeholders and values
        // must stay paired: ATUAL takes cash, VALOR_ABERT the carried total, ATUAL_CHEQUE
        // Pix/cheque and ATUAL_NOTAS on-account; RETURNING ID_CAIXA yields the new key.
        return conexao
            .ler(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, ATUAL, VALOR_ABERT, "
                                "ATUAL_CARTAO, ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE, ATUAL_NOTAS, IP, ATUAL_DEBVISA, "
                                "ATUAL_DEBMASTER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID_CAIXA"),
                 {data, hora, numero, usuario.left(10), s[MeioCaixa::Dinheiro].paraBanco(), s.total().paraBanco(),
                  s[MeioCaixa::CreditoVisa].paraBanco(), s[MeioCaixa::CreditoMaster].paraBanco(),
                  s[MeioCaixa::Hipercard].paraBanco(), s[MeioCaixa::PixChq].paraBanco(),
                  s[MeioCaixa::APrazo].paraBanco(), ip.left(15), s[MeioCaixa::DebitoVisa].paraBanco(),
                  s[MeioCaixa::DebitoMaster].paraBanco()})
            .inteiro(QStringLiteral("ID_CAIXA"));
    });
}

bool recusaPorTurnoAberto(const ErroBanco &erro)
{
    // Recognises the unique-index refusal by the index name appearing anywhere in the error text,
    // in any letter case.
    return erro.texto().contains(QLatin1String("UNQ_CAIXA_ABERTO"), Qt::CaseInsensitive);
}

Abertura abrir(ConexaoBanco &conexao, const QDate &data, const QString &ip)
{
    Abertura a;
    // The shift opens at one reading of the clock: today's date checked and
    // the time recorded from the same moment.
    const QDateTime agora = Relogio::agora();
    // A date other than today's is refused before any database access; focoData lets the screen
    // return to the date field.
    if (data != agora.date()) {
        a.mensagem = kMsgDataInvalida;
        a.focoData = true;
        return a;
    }
    try {
        a.id = conexao.emTransacao([&]() -> qint64 {
            // 0 stands for refused, so aberto below comes out false and the already-open message
            // is shown.
            if (existeTurnoAberto(conexao))
                return 0;
            const qint64 id = inserirTurno(conexao, data, agora.time(), Sessao::atual().login, ip);
            RegistrarLog(conexao, QStringLiteral("Registrou Abertura do Caixa"));
            return id;
        });
    } catch (const ErroBanco &e) {
        // Only the open-shift refusal becomes an ordinary refusal; any other database error
        // propagates to the caller.
        if (!recusaPorTurnoAberto(e))
            throw;
        a.id = 0;
    }
    a.aberto = a.id != 0;
    a.mensagem = a.aberto ? kMsgCaixaAberto : kMsgCaixaJaAberto;
    return a;
}

// ---------------------------------------------------------------- closing

std::function<void()> encerrarPrograma = [] { Janela::encerrarPrograma(); };

Fechamento fechar(ConexaoBanco &conexao, const QString &ip)
{
    Fechamento f;
    // Reads the open row without FIRST 1; the unique index keeps it to at most one.
    const Linha aberto = conexao.ler(QStringLiteral("SELECT ID_CAIXA, IP FROM CAIXA WHERE DATA_FECHA IS NULL"));
    if (aberto.vazia()) {
        f.mensagem = kMsgJaFechado;
        return f;
    }
    f.id = aberto.inteiro(QStringLiteral("ID_CAIXA"));
    const QString ipAbertura = aberto.texto(QStringLiteral("IP"));
    // Refused only when the addresses differ and the setting is anything other than exactly "N".
    if (ipAbertura != ip && tParametros().texto(QStringLiteral("FECHAR_CAIXA_OUTRO_PC")) != QLatin1String("N")) {
        f.situacao = Fechamento::Situacao::OutraMaquina;
        f.mensagem = mensagemOutraMaquina(ipAbertura);
        return f;
    }
    // Read once so the closing date and time come from the same moment.
    const QDateTime agora = Relogio::agora();
    const bool fechou = conexao.emTransacao([&] {
        // The WHERE repeats DATA_FECHA IS NULL, so a shift closed meanwhile by another workstation
        // updates no row; n is then 0 and no log line is written.
        const int n = conexao.executar(QStringLiteral("UPDATE CAIXA SET DATA_FECHA = ?, HORA_FECHA = ?, VALOR_FECHA = ")
                                               + somaSaldos()
                                               + QStringLiteral(" WHERE ID_CAIXA = ? AND DATA_FECHA IS NULL"),
                                           {agora.date(), agora.time(), f.id});
        if (n != 1)
            return false;
        RegistrarLog(conexao, QStringLiteral("Registrou Fechamento do Caixa"));
        return true;
    });
    // Reports kMsgJaFechado with situacao left at its default, JaFechado.
    if (!fechou) {
        f.mensagem = kMsgJaFechado;
        return f;
    }
    f.situacao = Fechamento::Situacao::Fechado;
    return f;
}

Finalizacao finalizarEstacao()
{
    Finalizacao f;
    // Only the workstation named SERVIDOR logs the exit here and asks for the backup; every other
    // workstation goes through RegistrarSaida.
    if (Sessao::atual().AuxNomePC != QLatin1String("SERVIDOR")) {
        RegistrarSaida();
    } else {
        RegistrarLog(QStringLiteral("Saiu do Sistema"));
        f.backup = true;
    }
    return f;
}

// ---------------------------------------------------------------- deletion

Exclusao excluir(ConexaoBanco &conexao, qint64 id)
{
    Exclusao e;
    // The checks and the delete share one transaction, and the first failing check sets the
    // message and returns false.
    e.excluido = conexao.emTransacao([&] {
        const std::optional<Turno> t = lerTurno(conexao, id);
        // A missing row reports kMsgExcluido with excluido false, as if it had already been
        // deleted.
        if (!t) {
            e.mensagem = kMsgExcluido;
            return false;
        }
        if (t->aberto()) {
            e.mensagem = kMsgExcluirAberto;
            return false;
        }
        const std::optional<Turno> ultimo = ultimoTurno(conexao);
        if (ultimo && ultimo->id == id) {
            e.mensagem = kMsgExcluirUltimo;
            return false;
        }
        // Any VENDA row dated on the shift's opening date blocks deletion.
        if (!conexao.ler(QStringLiteral("SELECT FIRST 1 ID_VENDA FROM VENDA WHERE DATA_VENDA = ?"), {t->dataAbertura})
                 .vazia()) {
            e.mensagem = kMsgPendencias;
            return false;
        }
        // The DELETE repeats the closed and not-newest conditions, so a shift reopened or made
        // newest meanwhile deletes nothing, and n != 1 then reports kMsgExcluirUltimo.
        const int n = conexao.executar(
            QStringLiteral("DELETE FROM CAIXA WHERE ID_CAIXA = ? AND DATA_FECHA IS NOT NULL "
                           "AND ID_CAIXA < (SELECT MAX(C2.ID_CAIXA) FROM CAIXA C2)"),
            {id});
        if (n != 1) {
            e.mensagem = kMsgExcluirUltimo;
            return false;
        }
        RegistrarLog(conexao, QStringLiteral("Excluiu Movimentação do Caixa -> Código ") + QString::number(id));
        e.mensagem = kMsgExcluido;
        return true;
    });
    return e;
}

// ---------------------------------------------------------------- detail

QString detalhe(ConexaoBanco &conexao, qint64 id)
{
    const std::optional<Turno> atual = lerTurno(conexao, id);
    // A missing shift gives an empty string rather than a detail.
    if (!atual)
        return {};
    // The previous shift is the one before in key order; keys have gaps.
    const Linha anteriorLinha = conexao.ler(QStringLiteral("SELECT FIRST 1 ") + colunasSaldos()
                                                    + QStringLiteral(" FROM CAIXA WHERE ID_CAIXA < ? ORDER BY ID_CAIXA DESC"),
                                                {id});
    // With no previous shift the opening balances are zeros and the on-account line uses
    // kAberturaSemAnterior.
    const bool temAnterior = !anteriorLinha.vazia();
    const Saldos anterior = temAnterior ? Saldos::de(anteriorLinha) : Saldos();
    const bool fechado = !atual->aberto();

    QString t;
    auto linha = [&t](const char *inicio, Dinheiro v) { t += rotulo(inicio, v) + QLatin1Char('\n'); };

    t += QStringLiteral("--- Detalhe dos Saldos na Abertura ---\n");
    for (const DadosMeioCaixa &m : meiosCaixa())
        linha(m.meio == MeioCaixa::APrazo && !temAnterior ? kAberturaSemAnterior : kRotulos[int(m.meio)].abertura,
              anterior[m.meio]);
    linha("Total na Abertura -> R$ ", anterior.total());
    t += QLatin1Char('\n');

    t += fechado ? QStringLiteral("--- Detalhe dos Saldos no Fechamento ---\n")
                 : QStringLiteral("--- Detalhe dos Saldos (Atual) ---\n");
    for (const DadosMeioCaixa &m : meiosCaixa())
        linha(fechado ? kRotulos[int(m.meio)].fechamento : kRotulos[int(m.meio)].atual, atual->saldos[m.meio]);
    linha(fechado ? "Total no Fechamento -> R$ " : "Total no Saldo Atual -> R$ ", atual->saldos.total());
    t += QLatin1Char('\n');

    t += QStringLiteral("--- Diferença dos Saldos ---\n");
    Dinheiro diferencas;
    for (const DadosMeioCaixa &m : meiosCaixa()) {
        // Opening cash 100,00 and current cash 150,00 give a cash line of 50,00; diferencas sums
        // these lines, so it equals the current total minus the opening total.
        const Dinheiro d = atual->saldos[m.meio] - anterior[m.meio];
        diferencas += d;
        linha(kRotulos[int(m.meio)].atual, d);
    }
    linha("Total de Diferenças -> R$ ", diferencas);
    t += QLatin1Char('\n');
    return t;
}

// ---------------------------------------------------------------- withdrawals and additions

LeituraValor lerValor(const QString &texto)
{
    // NUMERIC(15,2) holds at most 9.999.999.999.999,99.
    const LeituraDinheiro l = Dinheiro::digitado(texto, SinalDigitado::ZeroOuPositivo, VazioDigitado::Recusado);
    // Maps each refusal to its message; any refusal not named here gets kMsgValorInvalido.
    switch (l.recusa) {
    case LeituraDinheiro::Recusa::Nenhuma:
        return {l.valor, {}};
    case LeituraDinheiro::Recusa::Vazio:
        return {std::nullopt, kMsgInformeValor};
    case LeituraDinheiro::Recusa::Negativo:
        return {std::nullopt, kMsgValorNegativo};
    default:
        return {std::nullopt, kMsgValorInvalido};
    }
}

ResultadoOperacao operar(ConexaoBanco &conexao, Operacao operacao, MeioCaixa meio, const QString &valor, const QString &observacoes)
{
    ResultadoOperacao r;
    const LeituraValor lido = lerValor(valor);
    if (!lido.valor) {
        r.avisos.append({Mensagem::Tipo::Informacao, lido.mensagem});
        r.foco = ResultadoOperacao::Foco::Valor;
        return r;
    }
    // The amount the screen starts with, left as it is, books a zero
    // movement and needs no reason; any other amount does.
    const bool zeroIntocado = valor.trimmed() == QLatin1String("0,00");
    if (!zeroIntocado && observacoes.trimmed().isEmpty()) {
        r.avisos.append({Mensagem::Tipo::Informacao, kMsgMotivo});
        r.foco = ResultadoOperacao::Foco::Observacoes;
        return r;
    }
    const Dinheiro v = *lido.valor;
    // The reason is cut to kTamanhoObservacoes characters before it is both stored and logged, so
    // the log shows the stored text.
    const QString motivo = observacoes.left(kTamanhoObservacoes);
    const DadosMeioCaixa &m = dadosMeio(meio);
    const bool retirada = operacao == Operacao::Retirar;
    const QDateTime agora = Relogio::agora();

    ResultadoCaixa caixa;
    conexao.emTransacao([&] {
        // MovimentarCaixa changes the balance of meio by v with the given sign; when it fails the
        // lambda returns before the row and the log line, so neither is written.
        caixa = MovimentarCaixa(conexao, meio, retirada ? QStringLiteral("-") : QStringLiteral("+"), v, QStringLiteral("N"));
        if (!caixa.sucesso)
            return;
        conexao.executar(retirada ? QStringLiteral("INSERT INTO RET_CAIXA (DATA_RET, HORA_RET, VALOR, DESCRICAO, "
                                                       "TIPO, USUARIO) VALUES (?, ?, ?, ?, ?, ?)")
                                      : QStringLiteral("INSERT INTO ADIC_CAIXA (DATA_ADIC, HORA_ADIC, VALOR, DESCRICAO, "
                                                       "TIPO, USUARIO) VALUES (?, ?, ?, ?, ?, ?)"),
                             {agora.date(), agora.time(), v.paraBanco(), motivo, m.tipo, login10()});
        RegistrarLog(conexao, retirada ? QStringLiteral("Retirou ") + v.formatado() + QStringLiteral(" do Caixa em ") + m.tipo
                                    + QStringLiteral("! (") + motivo + QLatin1Char(')')
                              : QStringLiteral("Realizou Reposição de ") + v.formatado()
                                    + QStringLiteral(" ao Caixa em ") + m.tipo + QStringLiteral("! (") + motivo
                                    + QLatin1Char(')'));
    });

    if (caixa.sucesso) {
        r.feito = true;
        r.avisos.append({Mensagem::Tipo::Informacao, retirada ? kMsgRetirada : kMsgReposicao});
        return r;
    }
    r.foco = ResultadoOperacao::Foco::Valor;
    // No open shift gives a single warning, without the means' refusal text.
    if (caixa.falha == ResultadoCaixa::Falha::SemTurno) {
        r.avisos.append({Mensagem::Tipo::Aviso, TextosCaixa::SemCaixaUnico});
        return r;
    }
    // Cash says so first, as every cash withdrawal does.
    if (meio == MeioCaixa::Dinheiro)
        r.avisos.append({caixa.tipo, caixa.mensagem});
    // Every other failure ends with the means' own refusal text, after the cash message when there
    // is one.
    r.avisos.append({Mensagem::Tipo::Informacao, m.recusa});
    return r;
}

} // namespace Caixa
