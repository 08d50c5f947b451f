/*
 * Validates and stores cheques issued (E) or received (R), voids, clears and passes them on, and
 * builds the SQL that lists and filters them. Every write runs inside ConexaoBanco::emTransacao,
 * and all but repassar write their log line in the same callback as the row change. A cheque
 * counts as live while ANULACAO has no row naming it. The alteration, clearing and passing-on
 * statements carry that condition and check the changed-row count, and every list query starts
 * from it, so voided cheques are neither changed nor listed.
 */
#include "finance/Cheques.h"
#include "base/Anulacao.h"
#include "base/Rotinas.h"
#include "base/UnitLog.h"

#include <limits>

namespace Cheques {

namespace {

// A cheque is live while no ANULACAO row names it.
const QString kVivo = QStringLiteral(
    "NOT EXISTS (SELECT 1 FROM ANULACAO A WHERE A.COD_GERAL_CHEQUE = CH.COD_GERAL_CHEQUE)");

// Log fragment shared by inclusion and alteration: trimmed number and account, the type's caption,
// "R$ " plus the formatted amount, then the history in parentheses.
QString pedacoLog(const Dados &d, const Dinheiro &valor)
{
    return d.numero.trimmed() + QStringLiteral(" de Conta N.º -> ") + d.conta.trimmed() + QStringLiteral(" (")
           + nomeTipo(d.tipo) + QStringLiteral(") de Valor -> R$ ") + valor.formatado() + QStringLiteral(" (")
           + d.historico + QStringLiteral(")");
}

// Party key as stored in ID_FORNECEDOR_CLIENTE: a positive key becomes its decimal text (42 gives
// "42"), and zero or a negative key gives a null value, so a cheque with no party stores NULL.
QVariant parteParaBanco(qint64 parte) { return parte > 0 ? QVariant(QString::number(parte)) : QVariant(); }

} // namespace

// Caption for a TIPO_CHEQUE code, the same words the CASE in kModelo produces; any code other than
// "E" or "R" gives an empty string.
QString nomeTipo(const QString &tipo)
{
    if (tipo == QLatin1String("E"))
        return QStringLiteral("Emitido");
    if (tipo == QLatin1String("R"))
        return QStringLiteral("Recebido");
    return {};
}

// Parses a cheque number. Surrounding blanks are dropped, then the text must hold 1 to kTamNumero
// characters, all ASCII digits, with a value from 1 to the largest qint32. Leading zeros are
// accepted, so " 00123 " gives 123, the same as "123"; "0", "12a" and "2147483648" give nullopt.
std::optional<qint64> numeroCheque(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > kTamNumero)
        return std::nullopt;
    // isDigit also accepts non-ASCII decimal digits; the code-point test turns them away before
    // toLongLong sees them.
    for (const QChar ch : t)
        if (!ch.isDigit() || ch.unicode() > 127)
            return std::nullopt;
    // A text toLongLong cannot read yields 0, which the range test below rejects.
    const qint64 n = t.toLongLong();
    if (n < 1 || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return n;
}

// Validates d field by field in screen order (type, number, account, bank, amount) and stops at
// the first failure with its message and the field to focus. The amount must read as positive and
// must not be empty. In ModoEdicao::Ver a valid form returns an unsaved, empty result. Incluir
// inserts and returns the generated COD_GERAL_CHEQUE in r.chave; any other mode updates the row
// chave.
Resultado confirmar(ConexaoBanco &c, ModoEdicao modo, qint64 chave, const Dados &d)
{
    Resultado r;
    // Every refusal goes through this lambda: it fills r and returns a copy, so salvo stays false
    // and chave stays unset.
    auto recusa = [&r](const QString &m, Campo f) {
        r.mensagem = m;
        r.foco = f;
        return r;
    };
    if (d.tipo != QLatin1String("E") && d.tipo != QLatin1String("R"))
        return recusa(kMsgTipo, Campo::Tipo);
    const std::optional<qint64> numero = numeroCheque(d.numero);
    if (!numero)
        return recusa(kMsgNumero, Campo::Numero);
    if (d.conta.trimmed().isEmpty())
        return recusa(kMsgConta, Campo::Conta);
    if (d.banco.trimmed().isEmpty())
        return recusa(kMsgBanco, Campo::Banco);
    const LeituraDinheiro valor = Dinheiro::digitado(d.valor, SinalDigitado::Positivo, VazioDigitado::Recusado);
    if (!valor)
        return recusa(kMsgValor, Campo::Valor);
    if (modo == ModoEdicao::Ver)
        return r;

    // Parameter order matches both the INSERT column list and the UPDATE SET list; the number is
    // bound as the parsed integer and the amount through paraBanco.
    const Valores v{d.conta.trimmed(), *numero, d.banco.trimmed(), parteParaBanco(d.parte), valor.valor->paraBanco(),
                    d.emissao, d.predatado, d.historico, d.titular, d.tipo};
    const QString log = pedacoLog(d, *valor.valor);
    if (modo == ModoEdicao::Incluir) {
        r.chave = c.emTransacao([&] {
            const qint64 k = c.valor(QStringLiteral("INSERT INTO CHEQUE (ID_CONTA, ID_CHEQUE, BANCO, ID_FORNECEDOR_CLIENTE, "
                                                    "VALOR, DATA_EMISSAO, PREDATADO, HISTORICO, TITULAR, TIPO_CHEQUE) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING COD_GERAL_CHEQUE"),
                                     v)
                                 .toLongLong();
            RegistrarLog(c, QStringLiteral("Incluiu Cheque de N.º -> ") + log);
            return k;
        });
        r.salvo = true;
        r.mensagem = kMsgCadastrado;
        return r;
    }
    // An alteration keeps the clearing date and the recipient; a cheque voided
    // meanwhile on another workstation is not written.
    Valores va = v;
    // The key goes last to bind the WHERE placeholder that follows the ten SET values.
    va << chave;
    const bool gravou = c.emTransacao([&] {
        const int n = c.executar(QStringLiteral("UPDATE CHEQUE CH SET ID_CONTA = ?, ID_CHEQUE = ?, BANCO = ?, "
                                                "ID_FORNECEDOR_CLIENTE = ?, VALOR = ?, DATA_EMISSAO = ?, PREDATADO = ?, "
                                                "HISTORICO = ?, TITULAR = ?, TIPO_CHEQUE = ? WHERE COD_GERAL_CHEQUE = ? AND ")
                                     + kVivo,
                                 va);
        // Zero rows means the key no longer names a live cheque; nothing is logged and the
        // callback returns false.
        if (n != 1)
            return false;
        RegistrarLog(c, QStringLiteral("Alterou Cheque de N.º -> ") + log);
        return true;
    });
    // Refused with no field to focus, because the form itself was valid.
    if (!gravou)
        return recusa(kMsgAlteradoOutraEstacao, Campo::Nenhum);
    r.salvo = true;
    r.chave = chave;
    r.mensagem = kMsgAlterado;
    return r;
}

// Voids a live cheque by adding its ANULACAO row. Returns false and writes nothing when the key
// names no cheque or the cheque is already voided.
bool anular(ConexaoBanco &c, qint64 chave, const QString &historico)
{
    return c.emTransacao([&] {
        // The cheque row is locked first: two workstations voiding it at once
        // give one register row.
        if (c.ler(QStringLiteral("SELECT COD_GERAL_CHEQUE FROM CHEQUE WHERE COD_GERAL_CHEQUE = ? WITH LOCK"), {chave})
                .vazia())
            return false;
        // Read only once the lock is held, so an already voided cheque never gets a second
        // register row.
        if (Anulacao::anulado(c, QStringLiteral("COD_GERAL_CHEQUE"), chave))
            return false;
        Anulacao::registrar(c, QStringLiteral("COD_GERAL_CHEQUE"), chave);
        RegistrarLog(c, QStringLiteral("Excluiu Cheque de Código -> ") + QString::number(chave) + QStringLiteral(" (")
                     + historico + QStringLiteral(")"));
        return true;
    });
}

// Records the clearing date once. The UPDATE matches only a live cheque with no DATA_COMPENSACAO,
// so a second call, a voided cheque or an unknown key changes no row and returns false without
// logging. banco appears only in the log line.
bool compensar(ConexaoBanco &c, qint64 chave, const QDate &data, const QString &banco)
{
    return c.emTransacao([&] {
        const int n = c.executar(QStringLiteral("UPDATE CHEQUE CH SET DATA_COMPENSACAO = ? WHERE COD_GERAL_CHEQUE = ? "
                                                "AND DATA_COMPENSACAO IS NULL AND ")
                                     + kVivo,
                                 {data, chave});
        if (n != 1)
            return false;
        RegistrarLog(c, QStringLiteral("Registrou Compensação de Cheque de Código -> ") + QString::number(chave)
                     + QStringLiteral("(") + banco + QStringLiteral(")"));
        return true;
    });
}

// Marks a live, uncleared cheque as passed on to the trimmed `para` and fills DATA_COMPENSACAO in
// the same statement, so compensar no longer matches it afterwards. Returns true only when exactly
// one row changed, and logs nothing.
bool repassar(ConexaoBanco &c, qint64 chave, const QDate &data, const QString &para)
{
    return c.emTransacao([&] {
        return c.executar(QStringLiteral("UPDATE CHEQUE CH SET REPASSADO = ?, DATA_COMPENSACAO = ? "
                                         "WHERE COD_GERAL_CHEQUE = ? AND DATA_COMPENSACAO IS NULL AND ")
                              + kVivo,
                          {para.trimmed(), data, chave})
               == 1;
    });
}

// ---------------------------------------------------------------- the list

namespace {

// Every live cheque with its type's and party's names; %1 is the condition,
// %2 the order.
const QString kModelo = QStringLiteral(
    "SELECT CH.*, CASE CH.TIPO_CHEQUE WHEN 'E' THEN 'Emitido' WHEN 'R' THEN 'Recebido' END AS TIPO, "
    "CL.NOME AS CLIENTE, F.NOME AS FORNECEDOR FROM CHEQUE CH "
    "LEFT JOIN CLIENTE CL ON CH.TIPO_CHEQUE = 'R' AND CL.ID_CLIENTE = CH.ID_FORNECEDOR_CLIENTE "
    "LEFT JOIN FORNECEDOR F ON CH.TIPO_CHEQUE = 'E' AND F.ID_FORNECEDOR = CH.ID_FORNECEDOR_CLIENTE "
    "WHERE %1%2");
// Filled in as %2 for the full list and for the value, number, account and party filters; the
// date, bank and holder filters leave it out.
const QString kOrdem = QStringLiteral(" ORDER BY CH.DATA_EMISSAO");

// Puts the live-cheque condition first and ANDs any extra condition to it, so no query built here
// can list a voided cheque; both placeholders are filled in one arg call. Example:
// montar("CH.VALOR = ?", true) ends in WHERE NOT EXISTS (...) AND CH.VALOR = ? ORDER BY
// CH.DATA_EMISSAO.
QString montar(const QString &condicao, bool ordenar)
{
    return kModelo.arg(condicao.isEmpty() ? kVivo : kVivo + QStringLiteral(" AND ") + condicao,
                       ordenar ? kOrdem : QString());
}

} // namespace

// All live cheques ordered by emission date, with no bound values.
QString sqlLista() { return montar(QString(), true); }

// Turns a filter choice and its inputs into SQL plus bound values, or into an error message with
// no SQL. For value, number, account and bank, an empty text falls back to the full list. The date
// filters refuse an invalid date, and the value filter accepts zero.
ConsultaFiltro consultaFiltro(Filtro f, const QString &texto, const QDate &data, qint64 parte)
{
    ConsultaFiltro q;
    const QString t = texto.trimmed();
    auto todos = [&q] {
        q.sql = sqlLista();
        return q;
    };
    auto porData = [&](const char *coluna) {
        if (!data.isValid()) {
            q.erro = kMsgDataFiltro;
            return q;
        }
        q.sql = montar(QStringLiteral("CH.%1 = ?").arg(QLatin1String(coluna)), false);
        q.valores = {data};
        return q;
    };
    switch (f) {
    case Filtro::Valor: {
        if (t.isEmpty())
            return todos();
        const LeituraDinheiro v = Dinheiro::digitado(t, SinalDigitado::ZeroOuPositivo, VazioDigitado::Recusado);
        if (!v) {
            q.erro = kMsgValor;
            return q;
        }
        q.sql = montar(QStringLiteral("CH.VALOR = ?"), true);
        q.valores = {v.valor->paraBanco()};
        return q;
    }
    case Filtro::Numero: {
        if (t.isEmpty())
            return todos();
        const std::optional<qint64> n = numeroCheque(t);
        if (!n) {
            q.erro = kMsgNumero;
            return q;
        }
        q.sql = montar(QStringLiteral("CH.ID_CHEQUE = ?"), true);
        q.valores = {*n};
        return q;
    }
    case Filtro::Conta:
        if (t.isEmpty())
            return todos();
        q.sql = montar(sqlIgual(QStringLiteral("CH.ID_CONTA")), true);
        q.valores = {valorIgual(t)};
        return q;
    case Filtro::Banco:
        if (t.isEmpty())
            return todos();
        q.sql = montar(sqlContem(QStringLiteral("CH.BANCO")), false);
        q.valores = {valorContem(t)};
        return q;
    case Filtro::Titular:
        q.sql = montar(sqlContem(QStringLiteral("CH.TITULAR")), false);
        q.valores = {valorContem(t)};
        return q;
    case Filtro::Compensacao:
        return porData("DATA_COMPENSACAO");
    case Filtro::Emissao:
        return porData("DATA_EMISSAO");
    case Filtro::Predatado:
        return porData("PREDATADO");
    case Filtro::Cliente:
    case Filtro::Fornecedor:
        // A customer's and a supplier's keys may be equal: the party's kind
        // is part of the condition.
        q.sql = montar(QStringLiteral("CH.TIPO_CHEQUE = ? AND CH.ID_FORNECEDOR_CLIENTE = ?"), true);
        // The party key is bound as decimal text, the same form parteParaBanco writes.
        q.valores = {f == Filtro::Cliente ? QStringLiteral("R") : QStringLiteral("E"), QString::number(parte)};
        return q;
    }
    // Reached only for a Filtro value outside the cases above.
    return todos();
}

} // namespace Cheques
