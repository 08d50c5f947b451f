/*
 * Runs every database statement of the program directly through the Firebird client API, on the
 * attachment Qt's QIBASE driver opened, and turns the results into Linha rows. ConexaoBanco owns
 * that attachment. It caches prepared Comando objects by their SQL text, nests transactions by
 * depth so only the outermost one commits or rolls back, and tells lock time-outs, conflicts and
 * lost connections apart in the ErroBanco it throws. CursorBanco reads a large result in batches
 * inside its own read-only transaction, and the connection closes every such cursor before it
 * detaches. TDM holds the program's fixed connections; a process-wide service attachment keeps the
 * embedded engine loaded while any ConexaoBanco exists.
 */
#include "base/UnitDM.h"
#include "base/Caminhos.h"

#include <QAtomicInt>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QThread>
#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <unordered_map>
#include <cmath>
#include <list>
#include <mutex>
#include <vector>

// The shared TDM instance; the TDM destructor clears it only when it points at that instance.
TDM *DM = nullptr;

// True when the error was marked as an expired lock wait, or when the engine's text or detail
// mentions a lock time-out.
bool ErroBanco::bloqueioExpirado() const
{
    return m_expirado
        || (texto() + QLatin1Char(' ') + detalhe()).contains(QLatin1String("lock time-out"), Qt::CaseInsensitive);
}

// An expired lock wait is never reported as a conflict, even though the engine gives it the same
// codes. Otherwise a conflict is SQL code -913 or one of the texts below, matched in lower case.
bool ErroBanco::conflito() const
{
    if (bloqueioExpirado())
        return false;
    const QString t = (texto() + QLatin1Char(' ') + detalhe()).toLower();
    // "cannot update erased record": another workstation deleted the row this
    // statement was changing; run again, the operation finds it gone.
    return m_codigo == QLatin1String("-913") || t.contains(QLatin1String("update conflicts with concurrent update"))
        || t.contains(QLatin1String("deadlock")) || t.contains(QLatin1String("erased record"));
}

namespace {

// Recognises a lost connection from the words of Qt's driver and of the engine, joined and
// lower-cased; used for failures that come through QSqlDatabase, such as opening it.
bool conexaoPerdida(const QSqlError &e)
{
    const QString t = e.databaseText().toLower() + QLatin1Char(' ') + e.driverText().toLower();
    return t.contains(QLatin1String("connection lost")) || t.contains(QLatin1String("connection shutdown"))
        || t.contains(QLatin1String("error writing data to the connection"))
        || t.contains(QLatin1String("error reading data from the connection"))
        || t.contains(QLatin1String("connection rejected"));
}

// Prefers the engine's text, then the driver's, then Qt's combined text, whichever is first not
// blank after trimming.
QString mensagemDe(const QSqlError &e)
{
    QString texto = e.databaseText().trimmed();
    if (texto.isEmpty())
        texto = e.driverText().trimmed();
    if (texto.isEmpty())
        texto = e.text().trimmed();
    return texto;
}

} // namespace

// ---------------------------------------------------------------- Linha

Linha::Linha(const QSqlRecord &r)
    : m_registro(r)
    , m_existe(true)
{
    // Fixed-length text (SQL_TEXT) comes back padded to the column's byte
    // length, so a CHAR(1) flag "S" reads "S   " in UTF-8. Blanks at the end
    // of a CHAR value are padding by definition.
    constexpr int kSqlText = 452;
    // Only the raw engine type stored on each field (see setSqlType in Comando::preparar) marks a
    // CHAR column; the value alone cannot tell CHAR from VARCHAR.
    for (int i = 0; i < m_registro.count(); ++i) {
        // typeID is deprecated in Qt, but it is the only place that still holds the engine's type
        // code.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        const int tipo = m_registro.field(i).typeID();
        QT_WARNING_POP
        const QVariant v = m_registro.value(i);
        // Clearing the low bit makes a nullable CHAR match as well; a null value and a value that
        // is not a string are left untouched.
        if ((tipo & ~1) == kSqlText && !v.isNull() && v.typeId() == QMetaType::QString) { // low bit: nullable
            QString t = v.toString();
            qsizetype n = t.size();
            // Only trailing blanks go, so "  A  " becomes "  A" and an all-blank value becomes an
            // empty string, not null.
            while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
                --n;
            t.truncate(n);
            m_registro.setValue(i, t);
        }
    }
}

// A Linha that holds no row (the empty Linha that ler returns when nothing matched) and an unknown
// column name both give an invalid QVariant.
QVariant Linha::valor(const QString &coluna) const
{
    if (!m_existe)
        return {};
    const int i = m_registro.indexOf(coluna);
    return i < 0 ? QVariant() : m_registro.value(i);
}

// An index out of range gives an invalid QVariant instead of asserting.
QVariant Linha::valor(int indice) const
{
    if (!m_existe || indice < 0 || indice >= m_registro.count())
        return {};
    return m_registro.value(indice);
}

// True for an SQL null, and also for a missing column or a Linha without a row, because both of
// those read as invalid.
bool Linha::nulo(const QString &coluna) const
{
    const QVariant v = valor(coluna);
    return !v.isValid() || v.isNull();
}

QString Linha::texto(const QString &coluna) const { return textoDeValor(valor(coluna)); }

// Dates and times are formatted day/month/year with 24-hour time; every other type uses QVariant's
// own text; null gives an empty string.
QString textoDeValor(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        return v.toString();
    }
}

// Null and missing give 0. An integer or a whole-number text converts directly; a NUMERIC read as
// text, such as "12.00", fails that conversion and goes through Dinheiro.
qint64 Linha::inteiro(const QString &coluna) const
{
    const QVariant v = valor(coluna);
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    // High-precision NUMERIC text such as "12.00"
    const auto d = Dinheiro::deSql(v.toString());
    // Whole units of the amount: 1200 cents give 12, and 1299 cents give 12 as well, because
    // integer division drops the cents; a text that is not money gives 0.
    return d ? d->centavos() / 100 : 0;
}

Dinheiro Linha::dinheiro(const QString &coluna) const { return Dinheiro::deVariant(valor(coluna)); }

// A TIMESTAMP column gives its date part, so callers may read a date from either a DATE or a
// TIMESTAMP column.
QDate Linha::data(const QString &coluna) const
{
    const QVariant v = valor(coluna);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

// Like data(): a TIMESTAMP gives its time of day.
QTime Linha::hora(const QString &coluna) const
{
    const QVariant v = valor(coluna);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    return v.toTime();
}

QDateTime Linha::momento(const QString &coluna) const { return valor(coluna).toDateTime(); }

// ---------------------------------------------------------------- statements
//
// Statements run through the Firebird client directly on the attachment that
// Qt's driver opened: Qt's driver ties a prepared statement to the transaction
// it was prepared in, so it cannot be kept across operations, and it reads the
// column catalogue again for every row of a NUMERIC result. Values are read
// and bound exactly as the driver does (NUMERIC as its shortest decimal text,
// BLOBs as bytes, CHAR padded), so the rows look the same to every caller.

namespace {

// Dialect 3 for every prepare, describe, execute and fetch call.
constexpr unsigned short kDialeto = SQL_DIALECT_V6;

// Room for the client's status vector. An error is a first cluster of type isc_arg_gds with a
// non-zero code.
struct StatusFb {
    ISC_STATUS v[20] = {};
    bool erro() const { return v[0] == 1 && v[1] > 0; }
};

// fb_interpret moves p forward by one message per call; the messages are joined with " - " in the
// order the engine gave them.
QString textoFb(const ISC_STATUS *status)
{
    QString msg;
    char buf[512];
    const ISC_STATUS *p = status;
    while (fb_interpret(buf, sizeof buf, &p)) {
        if (!msg.isEmpty())
            msg += QLatin1String(" - ");
        msg += QString::fromUtf8(buf);
    }
    return msg;
}

// Walks the status clusters looking for any of the network, shutdown or bad-handle codes, each of
// which means the attachment cannot be used again.
bool perdaFb(const ISC_STATUS *status)
{
    static const ISC_STATUS codigos[] = {isc_network_error, isc_net_read_err,   isc_net_write_err,
                                         isc_lost_db_connection, isc_conn_lost, isc_att_shutdown,
                                         isc_shutdown,      isc_bad_db_handle};
    // A string argument (isc_arg_cstring) takes three slots, for its length and its pointer; every
    // other cluster takes two. Stopping at 18 keeps status[i + 1] and the skip inside the 20 slots
    // of StatusFb.
    for (int i = 0; i < 18 && status[i] != isc_arg_end;) {
        if (status[i] == isc_arg_gds) {
            for (ISC_STATUS c : codigos)
                if (status[i + 1] == c)
                    return true;
        }
        i += status[i] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

// The connection is gone: our sentence for the user, the engine's words as
// its detail.
ErroBanco erroConexaoPerdida(const QString &codigo, const QString &motor)
{
    // The fixed Portuguese sentence becomes the text shown; `motor` goes in as the detail.
    ErroBanco erro(QStringLiteral("A conexão com o banco de dados foi perdida."), codigo, motor);
    // The mark is what rodar, buscar and the callers check before connecting again.
    erro.marcarConexaoPerdida();
    return erro;
}

// The engine's error as an ErroBanco (engine text, SQL code), marked when the
// connection is gone.
ErroBanco erroFb(const StatusFb &st)
{
    // A code of -1 is left out, giving an empty code string.
    const ISC_LONG codigo = isc_sqlcode(st.v);
    ErroBanco e(textoFb(st.v), codigo != -1 ? QString::number(codigo) : QString());
    // Marked as the engine's own error, as opposed to a sentence of the program.
    e.marcarDoMotor();
    if (perdaFb(st.v))
        e.marcarConexaoPerdida();
    return e;
}

void verificar(const StatusFb &st)
{
    if (st.erro())
        throw erroFb(st);
}

// Allocated with calloc so every XSQLVAR starts zeroed, and always with at least one slot; the
// owner releases it with std::free. sqln is the capacity, and the describe calls write the real
// count into sqld.
XSQLDA *novoDA(int n)
{
    auto *da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(qMax(1, n))));
    da->version = SQLDA_VERSION1;
    da->sqln = short(qMax(1, n));
    return da;
}

// The Qt type the driver would give a column; the nullable bit is ignored. Scaled integers are
// declared Double here, but proxima delivers them as exact decimal text.
QMetaType::Type tipoQt(short sqltype, bool escala)
{
    switch (sqltype & ~1) {
    case SQL_VARYING:
    case SQL_TEXT:
        return QMetaType::QString;
    case SQL_LONG:
    case SQL_SHORT:
        return escala ? QMetaType::Double : QMetaType::Int;
    case SQL_INT64:
        return escala ? QMetaType::Double : QMetaType::LongLong;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return QMetaType::Double;
    case SQL_TIMESTAMP:
        return QMetaType::QDateTime;
    case SQL_TYPE_TIME:
        return QMetaType::QTime;
    case SQL_TYPE_DATE:
        return QMetaType::QDate;
    case SQL_ARRAY:
        return QMetaType::QVariantList;
    case SQL_BLOB:
        return QMetaType::QByteArray;
    case SQL_BOOLEAN:
        return QMetaType::Bool;
    default:
        return QMetaType::UnknownType;
    }
}

// Day zero of the engine's DATE and the date part of TIMESTAMP values.
const QDate kDataBase(1858, 11, 17);

// The engine counts time in ten-thousandths of a second: 00:00:01.500 is 1500 ms, stored as 15000.
ISC_TIMESTAMP paraTimestamp(const QDateTime &dt)
{
    ISC_TIMESTAMP ts;
    ts.timestamp_time = ISC_TIME(QTime(0, 0).msecsTo(dt.time()) * 10);
    ts.timestamp_date = ISC_DATE(kDataBase.daysTo(dt.date()));
    return ts;
}

// A decimal text ("-12.345") as an integer scaled by 10^casas, rounded half
// away from zero; nullopt when it is not a plain decimal.
std::optional<qint64> decimalEscalado(const QString &texto, int casas)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negativo = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negativo = t[0] == u'-';
        ++i;
    }
    qint64 n = 0;
    int depois = -1;
    bool digitos = false;
    bool arredondaCima = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // Only the first point counts; a second point fails the digit test below and gives
        // nullopt.
        if (c == u'.' && depois < 0) {
            depois = 0;
            continue;
        }
        // Only ASCII digits count; other Unicode digits and any other sign, space or letter make
        // the text invalid.
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
        digitos = true;
        // Digits past the wanted places never reach n: the first one decides the rounding and the
        // rest are skipped.
        if (depois >= 0 && depois >= casas) {
            if (depois == casas)
                arredondaCima = c.unicode() >= u'5';
            ++depois;
            continue;
        }
        // Refuses a value that would overflow qint64 instead of wrapping around.
        if (n > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
        if (depois >= 0)
            ++depois;
    }
    // A bare sign or point ("-", ".") is not a number.
    if (!digitos)
        return std::nullopt;
    // Fills the places the text did not give: "12" with 2 places becomes 1200, and "1.5" becomes
    // 150.
    for (int k = qMax(depois, 0); k < casas; ++k)
        n *= 10;
    if (arredondaCima)
        ++n;
    return negativo ? -n : n;
}

// A scaled integer of the engine (NUMERIC/DECIMAL) as its exact decimal
// text: 1234 with 2 places reads "12.34", -5 reads "-0.05".
QString textoEscalado(qint64 n, int casas)
{
    // Written backwards into a buffer and made a string once: a report reads
    // hundreds of thousands of these.
    char buf[48];
    // Digits are written from the end backwards. 1234 with 2 places writes 4, then 3, then the
    // point, then 2 and 1, giving "12.34".
    char *fim = buf + sizeof buf;
    char *p = fim;
    // Negating in unsigned arithmetic also handles the smallest qint64, whose positive value does
    // not fit in a qint64.
    quint64 a = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    int escritos = 0;
    do {
        if (escritos == casas && casas > 0)
            *--p = '.';
        *--p = char('0' + a % 10);
        a /= 10;
        ++escritos;
    } while (a != 0 || escritos <= casas);
    if (n < 0)
        *--p = '-';
    return QString::fromLatin1(p, fim - p);
}

// A text value is scaled exactly; any other value, or a text that is not a plain decimal, goes
// through double and rounds half up: 12.345 with 2 places gives floor(1234.5 + 0.5) = 1235.
qint64 inteiroEscalado(const QVariant &v, int casas)
{
    if (casas <= 0)
        return v.toLongLong();
    if (v.typeId() == QMetaType::QString)
        if (auto n = decimalEscalado(v.toString(), casas))
            return *n;
    return qint64(std::floor(0.5 + v.toDouble() * std::pow(10.0, casas)));
}

} // namespace

// One prepared statement with its parameter and result descriptors and the buffers behind them. It
// is cached per SQL text in Bruto::comandos, or owned by one CursorBanco.
struct ConexaoBanco::Comando {
    isc_stmt_handle stmt = 0;
    XSQLDA *entrada = nullptr;
    XSQLDA *saida = nullptr;
    // The parameters as described at preparation. vincular rewrites the type and length of the
    // live descriptor for text values, so every call starts again from this copy.
    std::vector<XSQLVAR> descricao;   // the parameters as the engine described them
    std::vector<QByteArray> bufEntrada;
    std::vector<short> indEntrada;
    std::vector<QByteArray> bufSaida;
    std::vector<short> indSaida;
    // Set by preparar from the statement-type info; decides whether execution opens a cursor,
    // returns one row, or counts affected rows.
    int tipo = 0;                      // isc_info_sql_stmt_*
    QStringList nomes;                 // ":NOME" markers in their order
    QSqlRecord colunas;
    bool cursorAberto = false;
    // Set when EXECUTE PROCEDURE has filled the output descriptor; proxima hands that row out
    // once.
    bool linhaPendente = false;        // the one row of EXECUTE PROCEDURE / RETURNING
    bool umaLinha = false;             // INSERT ... VALUES: always one row
    // This command's place in Bruto::recentes, so a cache hit can move it to the front without
    // searching.
    std::list<QString>::iterator posicao;

    // DSQL_drop frees the statement handle on the engine; the descriptors came from calloc.
    ~Comando()
    {
        if (stmt) {
            StatusFb st;
            isc_dsql_free_statement(st.v, &stmt, DSQL_drop);
        }
        std::free(entrada);
        std::free(saida);
    }

    // An EXECUTE PROCEDURE counts as returning rows only when it declares output columns.
    bool devolveLinhas() const
    {
        return tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd
            || (tipo == isc_info_sql_stmt_exec_procedure && saida->sqld > 0);
    }

    // Prepares with a one-column output descriptor first and describes again into a larger one
    // when the engine reports more columns; the bind side follows the same two-step pattern.
    void preparar(isc_db_handle *db, isc_tr_handle *tr, const QString &sql)
    {
        StatusFb st;
        isc_dsql_allocate_statement(st.v, db, &stmt);
        verificar(st);
        saida = novoDA(1);
        const QByteArray texto = sql.toUtf8();
        isc_dsql_prepare(st.v, tr, &stmt, 0, texto.constData(), kDialeto, saida);
        verificar(st);
        if (saida->sqld > saida->sqln) {
            const int n = saida->sqld;
            std::free(saida);
            saida = novoDA(n);
            isc_dsql_describe(st.v, &stmt, kDialeto, saida);
            verificar(st);
        }
        entrada = novoDA(1);
        isc_dsql_describe_bind(st.v, &stmt, kDialeto, entrada);
        verificar(st);
        if (entrada->sqld > entrada->sqln) {
            const int n = entrada->sqld;
            std::free(entrada);
            entrada = novoDA(n);
            isc_dsql_describe_bind(st.v, &stmt, kDialeto, entrada);
            verificar(st);
        }
        // The reply holds the item code, a two-byte length in the client's portable byte order,
        // then the value of that length.
        char pedido = isc_info_sql_stmt_type;
        char resposta[16] = {};
        isc_dsql_sql_info(st.v, &stmt, 1, &pedido, sizeof resposta, resposta);
        verificar(st);
        if (resposta[0] == isc_info_sql_stmt_type) {
            const short n = short(isc_vax_integer(resposta + 1, 2));
            tipo = int(isc_vax_integer(resposta + 3, n));
        }

        // An INSERT whose text holds no SELECT inserts exactly one row, so afetadas can answer
        // without asking the engine.
        umaLinha = tipo == isc_info_sql_stmt_insert && !sql.contains(QLatin1String("SELECT"), Qt::CaseInsensitive);
        descricao.assign(entrada->sqlvar, entrada->sqlvar + entrada->sqld);
        bufEntrada.assign(entrada->sqld, QByteArray());
        indEntrada.assign(entrada->sqld, 0);
        for (int i = 0; i < entrada->sqld; ++i) {
            // At least 8 bytes, and 2 more than the described length for the length prefix of
            // VARYING values.
            bufEntrada[i].resize(qMax<int>(8, entrada->sqlvar[i].sqllen + 2));
            entrada->sqlvar[i].sqlind = &indEntrada[i];
        }

        bufSaida.assign(saida->sqld, QByteArray());
        indSaida.assign(saida->sqld, 0);
        for (int i = 0; i < saida->sqld; ++i) {
            XSQLVAR &v = saida->sqlvar[i];
            bufSaida[i].resize(qMax<int>(8, v.sqllen + 2));
            // The output buffers are sized once here and never resized, so the pointers stored in
            // the descriptor stay valid for the command's whole life.
            v.sqldata = bufSaida[i].data();
            v.sqlind = &indSaida[i];
            // The field name is the column alias with its whitespace simplified; the table comes
            // from the engine's relation name.
            QSqlField f(QString::fromUtf8(v.aliasname, v.aliasname_length).simplified(),
                        QMetaType(tipoQt(v.sqltype, v.sqlscale < 0)),
                        QString::fromUtf8(v.relname, v.relname_length));
            f.setLength(v.sqllen);
            f.setPrecision(qAbs(v.sqlscale));
            f.setRequiredStatus((v.sqltype & 1) == 0 ? QSqlField::Required : QSqlField::Optional);
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            f.setSqlType(v.sqltype);
            QT_WARNING_POP
            colunas.append(f);
        }
    }

    // Closes an open cursor but keeps the prepared statement for the next execution; it also drops
    // a procedure row that was never read.
    void fecharCursor()
    {
        if (cursorAberto) {
            StatusFb st;
            isc_dsql_free_statement(st.v, &stmt, DSQL_close);
            cursorAberto = false;
        }
        linhaPendente = false;
    }

    // More values than markers is refused; fewer leaves the remaining parameters null (see valores
    // below).
    void vincular(isc_db_handle *db, isc_tr_handle *tr, const QVariantList &valores)
    {
        if (valores.size() > entrada->sqld)
            throw ErroBanco(QStringLiteral("A instrução espera %1 valor(es) e recebeu %2.")
                                .arg(entrada->sqld)
                                .arg(valores.size()));
        for (int i = 0; i < entrada->sqld; ++i) {
            XSQLVAR &v = entrada->sqlvar[i];
            const XSQLVAR &d = descricao[i];
            // Every parameter is marked nullable so the indicator decides null; type, length and
            // scale are restored from the description.
            v.sqltype = short(d.sqltype | 1);
            v.sqllen = d.sqllen;
            v.sqlscale = d.sqlscale;
            v.sqlsubtype = d.sqlsubtype;
            QByteArray &buf = bufEntrada[i];
            v.sqldata = buf.data();
            const QVariant val = i < valores.size() ? valores[i] : QVariant();
            if (val.isNull()) {
                indEntrada[i] = -1;
                continue;
            }
            indEntrada[i] = 0;
            char *p = buf.data();
            switch (d.sqltype & ~1) {
            case SQL_INT64: {
                // The value is scaled by the column's places: "12.34" for a NUMERIC with 2 places
                // is sent as 1234.
                const qint64 n = inteiroEscalado(val, -d.sqlscale);
                std::memcpy(p, &n, 8);
                break;
            }
            case SQL_LONG: {
                const qint64 n = inteiroEscalado(val, -d.sqlscale);
                if (d.sqllen == 8) {
                    std::memcpy(p, &n, 8);
                } else {
                    // A 4-byte parameter gets the low 32 bits of the scaled value.
                    const qint32 m = qint32(n);
                    std::memcpy(p, &m, 4);
                }
                break;
            }
            case SQL_SHORT: {
                // Scaled like the other integers, then narrowed to 16 bits.
                const short m = short(inteiroEscalado(val, -d.sqlscale));
                std::memcpy(p, &m, 2);
                break;
            }
            case SQL_FLOAT: {
                const float f = float(val.toDouble());
                std::memcpy(p, &f, 4);
                break;
            }
            case SQL_DOUBLE: {
                const double f = val.toDouble();
                std::memcpy(p, &f, 8);
                break;
            }
            case SQL_TIMESTAMP: {
                const ISC_TIMESTAMP ts = paraTimestamp(val.toDateTime());
                std::memcpy(p, &ts, sizeof ts);
                break;
            }
            case SQL_TYPE_TIME: {
                const ISC_TIME t = ISC_TIME(QTime(0, 0).msecsTo(val.toTime()) * 10);
                std::memcpy(p, &t, sizeof t);
                break;
            }
            case SQL_TYPE_DATE: {
                const ISC_DATE t = ISC_DATE(kDataBase.daysTo(val.toDate()));
                std::memcpy(p, &t, sizeof t);
                break;
            }
            case SQL_VARYING:
            case SQL_TEXT: {
                // Sent with its own length: the engine converts it to the
                // parameter's type and refuses a value longer than that.
                const QByteArray u = val.toString().toUtf8();
                // A text longer than 32765 bytes is refused before it is sent, with the engine's
                // own truncation message and code -802, so callers handle it like the engine's
                // refusal.
                if (u.size() > 32765)
                    throw ErroBanco(QStringLiteral("arithmetic exception, numeric overflow, or string truncation - "
                                                   "string right truncation"),
                                    QStringLiteral("-802"))
                        .marcarDoMotor();
                // The buffer grows to fit, and the pointer is taken again afterwards because the
                // resize may move the data.
                if (buf.size() < u.size() + 2)
                    buf.resize(u.size() + 2);
                p = buf.data();
                v.sqldata = p;
                const short n = short(u.size());
                std::memcpy(p, &n, 2);
                std::memcpy(p + 2, u.constData(), u.size());
                // Always sent as VARYING with the text's own byte length.
                v.sqltype = SQL_VARYING | 1;
                v.sqllen = n;
                break;
            }
            // A new BLOB is created inside the statement's transaction and written in segments of
            // up to 16384 bytes; the parameter carries only its id.
            case SQL_BLOB: {
                const QByteArray dados = val.toByteArray();
                StatusFb st;
                isc_blob_handle blob = 0;
                ISC_QUAD id{};
                isc_create_blob2(st.v, db, tr, &blob, &id, 0, nullptr);
                verificar(st);
                for (qsizetype k = 0; k < dados.size(); k += 16384) {
                    const unsigned short n = ushort(qMin<qsizetype>(16384, dados.size() - k));
                    isc_put_segment(st.v, &blob, n, dados.constData() + k);
                    // A failed segment cancels the half-written BLOB before the error is thrown.
                    if (st.erro()) {
                        StatusFb st2;
                        isc_cancel_blob(st2.v, &blob);
                        throw erroFb(st);
                    }
                }
                isc_close_blob(st.v, &blob);
                verificar(st);
                std::memcpy(p, &id, sizeof id);
                break;
            }
            case SQL_BOOLEAN:
                p[0] = val.toBool() ? 1 : 0;
                break;
            // A type the switch does not handle is sent as null.
            default:
                indEntrada[i] = -1;
                break;
            }
        }
    }

    // Any cursor left open by an earlier execution is closed first, because the same handle may be
    // executed again.
    void executar(isc_db_handle *db, isc_tr_handle *tr, const QVariantList &valores)
    {
        fecharCursor();
        vincular(db, tr, valores);
        StatusFb st;
        // A procedure returns its single output row directly into the result descriptor; any other
        // statement is executed, and a SELECT leaves a cursor open to fetch from.
        if (tipo == isc_info_sql_stmt_exec_procedure) {
            isc_dsql_execute2(st.v, tr, &stmt, kDialeto, entrada, saida->sqld > 0 ? saida : nullptr);
            verificar(st);
            linhaPendente = saida->sqld > 0;
        } else {
            isc_dsql_execute(st.v, tr, &stmt, kDialeto, entrada);
            verificar(st);
            cursorAberto = tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
        }
    }

    // Reads the BLOB in 16384-byte pieces into one byte array, inside the same transaction as the
    // row.
    QVariant lerBlob(isc_db_handle *db, isc_tr_handle *tr, ISC_QUAD *id)
    {
        StatusFb st;
        isc_blob_handle blob = 0;
        isc_open_blob2(st.v, db, tr, &blob, id, 0, nullptr);
        verificar(st);
        QByteArray dados;
        char pedaco[16384];
        for (;;) {
            unsigned short n = 0;
            const ISC_STATUS r = isc_get_segment(st.v, &blob, &n, sizeof pedaco, pedaco);
            // isc_segment means the piece was only part of a segment: it is kept and reading goes
            // on.
            if (r == 0 || st.v[1] == isc_segment) {
                dados.append(pedaco, n);
                continue;
            }
            break;
        }
        // Reaching the end of the BLOB is the normal exit. Any other failure is thrown only after
        // the BLOB has been closed.
        const bool erro = st.v[1] != isc_segstr_eof && st.erro();
        const StatusFb falha = st;
        StatusFb st2;
        isc_close_blob(st2.v, &blob);
        if (erro)
            throw erroFb(falha);
        return dados;
    }

    // The next row into `linha`; false at the end of the result.
    bool proxima(isc_db_handle *db, isc_tr_handle *tr, QVector<QVariant> &linha)
    {
        if (tipo == isc_info_sql_stmt_exec_procedure) {
            if (!linhaPendente)
                return false;
            linhaPendente = false;
        } else {
            if (!cursorAberto)
                return false;
            StatusFb st;
            const ISC_STATUS r = isc_dsql_fetch(st.v, &stmt, kDialeto, saida);
            // 100 marks the end of the result set; the cursor is closed at once.
            if (r == 100) {
                fecharCursor();
                return false;
            }
            verificar(st);
        }
        linha.resize(saida->sqld);
        for (int i = 0; i < saida->sqld; ++i) {
            const XSQLVAR &v = saida->sqlvar[i];
            const char *buf = v.sqldata;
            const bool escala = v.sqlscale < 0;
            QVariant r;
            // A null is a null QVariant of the column's type. A scaled column's null Double
            // becomes a null string, so scaled columns always carry the string type, null or not.
            if ((v.sqltype & 1) && *v.sqlind) {
                r.convert(QMetaType(tipoQt(v.sqltype, escala)));
                if (r.userType() == QMetaType::Double)
                    r.convert(QMetaType(QMetaType::QString));
                linha[i] = std::move(r);
                continue;
            }
            switch (v.sqltype & ~1) {
            case SQL_VARYING: {
                short n;
                std::memcpy(&n, buf, 2);
                r = QString::fromUtf8(buf + 2, n);
                break;
            }
            case SQL_TEXT:
                // CHAR arrives padded to its byte length; Linha and tirarPreenchimento remove the
                // trailing blanks.
                r = QString::fromUtf8(buf, v.sqllen);
                break;
            case SQL_INT64: {
                qint64 n;
                std::memcpy(&n, buf, 8);
                r = escala ? QVariant(textoEscalado(n, -v.sqlscale)) : QVariant(n);
                break;
            }
            case SQL_LONG: {
                if (v.sqllen == 4) {
                    qint32 n;
                    std::memcpy(&n, buf, 4);
                    r = escala ? QVariant(textoEscalado(n, -v.sqlscale)) : QVariant(n);
                } else {
                    qint64 n;
                    std::memcpy(&n, buf, 8);
                    r = QVariant(n);
                }
                break;
            }
            case SQL_SHORT: {
                short n;
                std::memcpy(&n, buf, 2);
                r = escala ? QVariant(textoEscalado(n, -v.sqlscale)) : QVariant(int(n));
                break;
            }
            case SQL_FLOAT: {
                float f;
                std::memcpy(&f, buf, 4);
                r = double(f);
                break;
            }
            case SQL_DOUBLE: {
                double f;
                std::memcpy(&f, buf, 8);
                r = f;
                break;
            }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP ts;
                std::memcpy(&ts, buf, sizeof ts);
                // The date is counted from kDataBase; the time is in ten-thousandths of a second
                // and is cut to milliseconds.
                r = QDateTime(kDataBase.addDays(ts.timestamp_date), QTime(0, 0).addMSecs(int(ts.timestamp_time / 10)));
                break;
            }
            case SQL_TYPE_TIME: {
                ISC_TIME t;
                std::memcpy(&t, buf, sizeof t);
                r = QTime(0, 0).addMSecs(int(t / 10));
                break;
            }
            case SQL_TYPE_DATE: {
                ISC_DATE d;
                std::memcpy(&d, buf, sizeof d);
                r = kDataBase.addDays(d);
                break;
            }
            case SQL_BLOB: {
                ISC_QUAD id;
                std::memcpy(&id, buf, sizeof id);
                r = lerBlob(db, tr, &id);
                break;
            }
            case SQL_BOOLEAN:
                r = QVariant(bool(buf[0]));
                break;
            default:
                break;
            }
            // Any scaled value that is not already text ends up as text, so NUMERIC columns always
            // read as decimal text.
            if (escala && r.userType() != QMetaType::QString)
                r.convert(QMetaType(QMetaType::QString)); // read exactly as text
            linha[i] = std::move(r);
        }
        return true;
    }

    // Rows the last execution touched, from the engine's record counts; -1 when the statement type
    // has no count or the request fails.
    int afetadas()
    {
        if (umaLinha)
            return 1; // INSERT ... VALUES that ran: one row, no need to ask the engine

        char pedido = isc_info_sql_records;
        char buf[64] = {};
        char tipoContagem = 0;
        bool procedimento = false;
        switch (tipo) {
        case isc_info_sql_stmt_select:
            tipoContagem = isc_info_req_select_count;
            break;
        case isc_info_sql_stmt_update:
            tipoContagem = isc_info_req_update_count;
            break;
        case isc_info_sql_stmt_delete:
            tipoContagem = isc_info_req_delete_count;
            break;
        case isc_info_sql_stmt_insert:
            tipoContagem = isc_info_req_insert_count;
            break;
        case isc_info_sql_stmt_exec_procedure:
            procedimento = true;
            break;
        default:
            return -1;
        }
        StatusFb st;
        isc_dsql_sql_info(st.v, &stmt, 1, &pedido, sizeof buf, buf);
        if (st.erro())
            return -1;
        int resultado = -1;
        // Skips the item code and the two-byte total length; each entry then gives its kind, a
        // two-byte length and a value of that length.
        for (char *p = buf + 3; p < buf + sizeof buf && *p != isc_info_end;) {
            const char t = *p++;
            const short n = short(isc_vax_integer(p, 2));
            p += 2;
            const int valor = int(isc_vax_integer(p, n));
            p += n;
            // A procedure reports the sum of its inserts, updates and deletes: 2 updated and 1
            // deleted give 3; -1 when none of those counts appear.
            if (procedimento) {
                if (t == isc_info_req_insert_count || t == isc_info_req_update_count || t == isc_info_req_delete_count)
                    resultado = qMax(resultado, 0) + valor;
            } else if (t == tipoContagem) {
                return valor;
            }
        }
        return resultado;
    }
};

// ":NOME" markers become "?" outside quotes and comments ("::" is left alone).
namespace {
// "WHERE A = :ID AND B = ':X'" becomes "WHERE A = ? AND B = ':X'" with nomes ["ID"]. A name used
// twice is listed twice, and rodar fills both markers from the same value. An unclosed quote or
// comment is copied through to the end.
QString posicionalDe(const QString &sql, QStringList &nomes)
{
    QString r;
    r.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype fim = sql.indexOf(c, i + 1);
            const qsizetype ate = fim < 0 ? n : fim + 1;
            r += QStringView(sql).mid(i, ate - i);
            i = ate - 1;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype fim = sql.indexOf(u'\n', i);
            const qsizetype ate = fim < 0 ? n : fim;
            r += QStringView(sql).mid(i, ate - i);
            i = ate - 1;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype ate = fim < 0 ? n : fim + 2;
            r += QStringView(sql).mid(i, ate - i);
            i = ate - 1;
            continue;
        }
        // "::" is copied whole so its second colon cannot start a name.
        if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            r += QLatin1String("::");
            ++i;
            continue;
        }
        if (c == u':' && i + 1 < n && (sql[i + 1].isLetterOrNumber() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            nomes.append(sql.mid(i + 1, j - i - 1));
            r += QLatin1Char('?');
            i = j - 1;
            continue;
        }
        r += c;
    }
    return r;
}
} // namespace

// The raw state behind one ConexaoBanco: the attachment and transaction handles taken from Qt's
// driver, the command cache, and the open cursors.
struct ConexaoBanco::Bruto {
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // The SQL texts of the cached commands, most recently used first; the last one is evicted
    // first.
    std::list<QString> recentes; // most recently used first
    std::unordered_map<QString, std::unique_ptr<Comando>> comandos;
    // Cursors reading on this attachment in their own transactions; while any is open,
    // soltarSeLivre keeps the attachment.
    QSet<CursorBanco *> cursores;
    qint64 preparacoes = 0;
    qint64 anexacoes = 0;
    // Set by rodar for any statement other than a plain SELECT; confirmarTransacao runs the
    // pre-commit hook only when it is set.
    bool escreveu = false; // the open transaction wrote or locked a row
    // Set while encerrarCursores closes every cursor, so the soltarSeLivre that each fechar calls
    // does not detach in the middle of the loop.
    bool fechandoCursores = false;
};

// ---------------------------------------------------------------- CursorBanco

struct CursorBanco::Estado {
    // The cursor's own read-only transaction, separate from the connection's.
    isc_tr_handle tr = 0;
    ConexaoBanco::Comando *comando = nullptr; // owned here
    std::vector<int> colunasTexto;             // the CHAR columns, padded by the engine
    ~Estado() { delete comando; }
};

// Destroying a cursor always closes it, releasing its transaction and statement.
CursorBanco::~CursorBanco() { fechar(); }

// Can be called again: m_fim is set first, and the state and the connection pointer are cleared,
// so a second call returns early.
void CursorBanco::fechar()
{
    m_fim = true;
    if (!m_estado)
        return;
    if (m_conexao && m_conexao->m_bruto)
        m_conexao->m_bruto->cursores.remove(this);
    if (m_estado->comando)
        m_estado->comando->fecharCursor();
    // Commits the read-only transaction; if the commit fails, it is rolled back so the handle is
    // released either way.
    if (m_estado->tr) {
        StatusFb st;
        isc_commit_transaction(st.v, &m_estado->tr);
        if (st.erro()) {
            StatusFb st2;
            isc_rollback_transaction(st2.v, &m_estado->tr);
        }
    }
    m_estado.reset();
    // The pointer is cleared before soltarSeLivre runs, so any later call on this cursor no longer
    // reaches the connection.
    ConexaoBanco *conexao = m_conexao;
    m_conexao = nullptr;
    if (conexao && conexao->m_bruto)
        conexao->soltarSeLivre();
}

namespace {
// The columns of fixed-length text, found once per result.
std::vector<int> colunasDeTexto(const QSqlRecord &colunas)
{
    constexpr int kSqlText = 452;
    std::vector<int> r;
    for (int i = 0; i < colunas.count(); ++i) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        const int tipo = colunas.field(i).typeID();
        QT_WARNING_POP
        if ((tipo & ~1) == kSqlText)
            r.push_back(i);
    }
    return r;
}

// Fixed-length text comes back padded to the column's byte length; the
// blanks at the end of a CHAR value are padding (as Linha removes them).
void tirarPreenchimento(const std::vector<int> &colunasTexto, QVector<QVariant> &linha)
{
    for (const int i : colunasTexto) {
        if (i >= linha.size() || linha[i].typeId() != QMetaType::QString)
            continue;
        QString t = linha[i].toString();
        qsizetype n = t.size();
        while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
            --n;
        t.truncate(n);
        linha[i] = t;
    }
}
} // namespace

// Hands out the rows read ahead first (the whole result when the cursor was opened inside a
// transaction), then fetches more up to `maximo`. The end of the result closes the cursor; an
// error closes it too, detaches the connection when the connection is lost, and is thrown again.
QList<QVector<QVariant>> CursorBanco::buscar(int maximo)
{
    QList<QVector<QVariant>> linhas;
    while (!m_pendentes.isEmpty() && linhas.size() < maximo)
        linhas.append(m_pendentes.takeFirst());
    if (m_fim || !m_estado || !m_conexao)
        return linhas;
    try {
        QVector<QVariant> linha;
        while (linhas.size() < maximo) {
            if (!m_estado->comando->proxima(&m_conexao->m_bruto->db, &m_estado->tr, linha)) {
                fechar();
                break;
            }
            tirarPreenchimento(m_estado->colunasTexto, linha);
            linhas.append(std::move(linha));
            // Gives the moved-from vector a fresh value before proxima fills it again.
            linha = QVector<QVariant>();
        }
    } catch (const ErroBanco &e) {
        ConexaoBanco *c = m_conexao;
        fechar();
        if (e.conexaoPerdida() && c)
            c->desconectar();
        throw;
    }
    return linhas;
}

// ---------------------------------------------------------------- ConexaoBanco

namespace {

// The embedded engine kept loaded while connections exist. The client
// library unloads it about a minute after the last attachment of a file ends
// and loads it again at the next one. Loaded again in a process that is also
// a client of a Firebird server (the system's database there, a companion's
// file here), it was seen not to come back: every later attachment of a file
// failed until the process ended. A companion held by its own program for
// more than a minute, with an operation refused at the start, leaves exactly
// that gap before the next try. An attachment to the embedded engine's
// service manager (it opens no database file) keeps the engine in use; it
// ends with the last connection, before the library's own shutdown.
std::mutex g_motorTrava;
// The service-manager attachment that keeps the embedded engine loaded; guarded by g_motorTrava.
isc_svc_handle g_motor = 0;
// Counted under g_motorTrava; the destructor that brings it to zero detaches the service.
int g_conexoes = 0; // ConexaoBanco objects alive

// Attaches to the service manager once. The service parameter block is the version bytes followed
// by items of tag, one-byte length and value, so user and password are cut to 255 bytes.
void manterMotorEmbutido()
{
    const std::lock_guard<std::mutex> trava(g_motorTrava);
    if (g_motor)
        return;
    const QByteArray usuario = TDM::usuario().toUtf8().left(255), senha = TDM::senha().toUtf8().left(255);
    QByteArray spb;
    spb.append(char(isc_spb_version)).append(char(isc_spb_current_version));
    spb.append(char(isc_spb_user_name)).append(char(usuario.size())).append(usuario);
    spb.append(char(isc_spb_password)).append(char(senha.size())).append(senha);
    StatusFb st;
    char nome[] = "service_mgr";
    isc_service_attach(st.v, 0, nome, &g_motor, static_cast<unsigned short>(spb.size()), spb.data());
    if (st.erro())
        g_motor = 0; // the engine is then loaded by each attachment, as before
}

// Called by the last ConexaoBanco destructor; the handle is cleared even if the detach reports an
// error.
void soltarMotorEmbutido()
{
    const std::lock_guard<std::mutex> trava(g_motorTrava);
    if (!g_motor)
        return;
    StatusFb st;
    isc_service_detach(st.v, &g_motor);
    g_motor = 0;
}

} // namespace

// The counter makes each QSqlDatabase name unique, so two objects created with the same name do
// not share one registered connection; the connection asks for UTF-8 text.
ConexaoBanco::ConexaoBanco(const QString &nomeConexao, const QString &caminhoPadrao)
    : m_caminho(caminhoPadrao)
    , m_bruto(std::make_unique<Bruto>())
{
    static QAtomicInt contador;
    m_nome = QStringLiteral("%1#%2").arg(nomeConexao).arg(contador.fetchAndAddRelaxed(1));
    {
        const std::lock_guard<std::mutex> trava(g_motorTrava);
        ++g_conexoes;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_nome);
    db.setUserName(TDM::usuario());
    db.setPassword(TDM::senha());
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
}

// Disconnects before removing the Qt connection so no statement or transaction outlives the
// attachment; the last object alive releases the engine.
ConexaoBanco::~ConexaoBanco()
{
    desconectar();
    QSqlDatabase::removeDatabase(m_nome);
    bool ultima = false;
    {
        const std::lock_guard<std::mutex> trava(g_motorTrava);
        ultima = --g_conexoes == 0;
    }
    if (ultima)
        soltarMotorEmbutido();
}

void ConexaoBanco::definirCaminho(const QString &caminho)
{
    m_caminho = caminho;
}

// `false`: looking the connection up never opens it.
QSqlDatabase ConexaoBanco::banco() const { return QSqlDatabase::database(m_nome, false); }

// Connected only when Qt holds it open and the raw handle was taken from the driver.
bool ConexaoBanco::conectada() const { return banco().isOpen() && m_bruto->db; }

int ConexaoBanco::comandosGuardados() const { return int(m_bruto->comandos.size()); }

qint64 ConexaoBanco::preparacoes() const { return m_bruto->preparacoes; }

qint64 ConexaoBanco::anexacoes() const { return m_bruto->anexacoes; }

// A companion's database is attached only while it is in use (see soltarSeLivre), and a refusal
// because the file is already held names `programa`.
void ConexaoBanco::definirCompanheiro(const QString &programa)
{
    m_companheiro = programa;
    m_soDuranteUso = true;
}

QString ConexaoBanco::textoCompanheiroAberto(const QString &programa)
{
    return QStringLiteral("O %1 está com o seu banco de dados aberto nesta estação: feche ou aguarde o %1 e repita.")
        .arg(programa);
}

// Iterates over a copy, because each fechar removes itself from the set.
void ConexaoBanco::encerrarCursores()
{
    const auto cursores = m_bruto->cursores;
    m_bruto->fechandoCursores = true;
    for (CursorBanco *c : cursores)
        c->fechar();
    m_bruto->fechandoCursores = false;
    m_bruto->cursores.clear();
}

// Destroying the cached commands frees their statement handles, so desconectar calls this while
// the attachment still exists.
void ConexaoBanco::descartarComandos()
{
    m_bruto->comandos.clear();
    m_bruto->recentes.clear();
}

namespace {

// The client's words for a connection that never became one: the host took
// it and said nothing, or dropped it.
bool semConexao(const ISC_STATUS *status)
{
    static const ISC_STATUS codigos[] = {isc_connect_reject, isc_network_error, isc_net_read_err,
                                         isc_net_connect_err};
    for (int i = 0; i < 18 && status[i] != isc_arg_end;) {
        if (status[i] == isc_arg_gds
            && std::find(std::begin(codigos), std::end(codigos), status[i + 1]) != std::end(codigos))
            return true;
        i += status[i] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

// Attaches `caminho` on a Firebird server waiting at most `segundos` for it
// to answer, and detaches again. Qt's driver passes no connection time-out
// to the client (whose own is minutes), so the server is first reached here
// with one. The time-out covers the server's first answer only: a server
// that answered and is slow to open the database or to check the user is
// waited for as long as it takes.
void sondarServidor(const QString &caminho, int segundos)
{
    const auto item = [](QByteArray &dpb, char tipo, const QByteArray &v) {
        dpb.append(tipo).append(char(v.size())).append(v);
    };
    QByteArray dpb(1, char(isc_dpb_version1));
    item(dpb, char(isc_dpb_user_name), TDM::usuario().toLocal8Bit().left(255));
    item(dpb, char(isc_dpb_password), TDM::senha().toLocal8Bit().left(255));
    item(dpb, char(isc_dpb_lc_ctype), QByteArrayLiteral("UTF8"));
    const ISC_LONG espera = segundos;
    const char bytes[] = {char(espera & 0xff), char((espera >> 8) & 0xff), char((espera >> 16) & 0xff),
                          char((espera >> 24) & 0xff)};
    item(dpb, char(isc_dpb_connect_timeout), QByteArray(bytes, sizeof bytes));
    const QByteArray nome = caminho.toLocal8Bit();
    const qint64 inicio = ConexaoBanco::relogioMonotonicoMs();
    StatusFb st;
    isc_db_handle h = 0;
    isc_attach_database(st.v, 0, nome.constData(), &h, short(dpb.size()), dpb.constData());
    // A successful probe detaches at once; Qt's driver then makes the real attachment.
    if (!st.erro()) {
        StatusFb fim;
        isc_detach_database(fim.v, &h);
        return;
    }
    const ISC_LONG codigo = isc_sqlcode(st.v);
    const QString sqlcode = codigo != -1 ? QString::number(codigo) : QString();
    // The client's words for a server that took the connection and never
    // answered are those of a refused connection: the time spent tells them
    // apart.
    if (semConexao(st.v) && ConexaoBanco::relogioMonotonicoMs() - inicio >= qint64(segundos) * 1000 - 250)
        throw ErroBanco(ConexaoBanco::textoSemResposta(), sqlcode, textoFb(st.v));
    throw ErroBanco(textoFb(st.v), sqlcode).marcarDoMotor();
}

} // namespace

// Without a single-attempt scope every call tries again; inside one, the first failure is kept and
// thrown again by each later call.
void ConexaoBanco::conectar()
{
    if (!m_tentativa) {
        abrir();
        return;
    }
    // Work that connects once at most: an attachment that failed is not
    // tried again before the work ends.
    if (m_tentativa->falha)
        std::rethrow_exception(m_tentativa->falha);
    try {
        abrir();
    } catch (...) {
        m_tentativa->falha = std::current_exception();
        throw;
    }
}

// Always starts from a clean state. A local file keeps the embedded engine loaded and a server
// path is probed with a time-out; then Qt opens the database and its native handle is taken over.
void ConexaoBanco::abrir()
{
    desconectar();
    const bool arquivo = !caminhoDeServidor(m_caminho);
    if (arquivo)
        manterMotorEmbutido();
    else
        sondarServidor(m_caminho, kEsperaConexaoS);
    QSqlDatabase db = banco();
    db.setDatabaseName(m_caminho);
    if (!db.open()) {
        const QSqlError e = db.lastError();
        const QString motor = mensagemDe(e);
        // The companion's own program holds its file (the embedded engine
        // gives a file to one process): our sentence, the engine's words as
        // the detail.
        if (arquivo && !m_companheiro.isEmpty()
            && motor.contains(QLatin1String("already opened with engine instance"), Qt::CaseInsensitive))
            throw ErroBanco(textoCompanheiroAberto(m_companheiro), e.nativeErrorCode(), motor);
        throw ErroBanco(motor, e.nativeErrorCode()).marcarDoMotor();
    }
    ++m_bruto->anexacoes;
    const QVariant h = db.driver()->handle();
    // The driver hands over the attachment as an isc_db_handle stored inside a QVariant.
    m_bruto->db = h.isValid() ? *static_cast<const isc_db_handle *>(h.constData()) : 0;
    if (!m_bruto->db) {
        db.close();
        throw ErroBanco(QStringLiteral("O driver do banco de dados não entregou a conexão."));
    }
}

// Cheap check used before every statement; it connects only when there is no raw handle.
void ConexaoBanco::anexar()
{
    // The attachment handle alone: asking Qt for the connection by name on
    // every statement costs a lock and a copy.
    if (!m_bruto->db)
        conectar();
}

// Makes sure a connection can be made; a connection kept only during use detaches again at once
// when nothing holds it.
void ConexaoBanco::garantirConectada()
{
    anexar();
    soltarSeLivre();
}

// "srv:C:\\x.fdb" and "srv/3050:/db.fdb" are server paths; "C:\\x.fdb" and "/home/x.fdb" are not.
bool ConexaoBanco::caminhoDeServidor(const QString &caminho)
{
    // "C:\..." alone is a local drive path; a name of two characters or more
    // before the colon (and an optional /port) is a host.
    static const QRegularExpression servidor(QStringLiteral("^[^/\\\\:]{2,}(/\\d+)?:"));
    return servidor.match(caminho.trimmed()).hasMatch();
}

// Detaches only a connection marked for use-time attachment, and only with no UsoBanco, no open
// transaction, no open cursor, and not during encerrarCursores; server connections are never
// released here.
void ConexaoBanco::soltarSeLivre()
{
    if (!m_soDuranteUso || m_usos > 0 || m_profundidade > 0 || !m_bruto->db || m_bruto->fechandoCursores
        || !m_bruto->cursores.isEmpty() || caminhoDeServidor(m_caminho))
        return;
    desconectar();
}

// While any UsoBanco lives, the connection stays attached; the last one to end may detach it.
UsoBanco::UsoBanco(ConexaoBanco &c)
    : m_c(c)
{
    m_c.anexar();
    ++m_c.m_usos;
}

UsoBanco::~UsoBanco()
{
    --m_c.m_usos;
    m_c.soltarSeLivre();
}

// The order matters: cursors end their transactions, the main transaction rolls back, cached
// statements are freed, and only then is the attachment closed. The transaction depth is reset to
// zero.
void ConexaoBanco::desconectar()
{
    encerrarCursores();
    if (m_bruto->tr) {
        StatusFb st;
        isc_rollback_transaction(st.v, &m_bruto->tr);
        m_bruto->tr = 0;
    }
    descartarComandos();
    m_bruto->db = 0;
    QSqlDatabase db = banco();
    if (db.isOpen())
        db.close();
    m_profundidade = 0;
    m_desfeita = false;
}

// A lost connection is detached and reported with the program's sentence; anything else becomes
// the engine's error.
void ConexaoBanco::falhar(const QSqlError &e, const QString &sql)
{
    Q_UNUSED(sql);
    if (conexaoPerdida(e)) {
        desconectar();
        throw erroConexaoPerdida(e.nativeErrorCode(), mensagemDe(e));
    }
    throw ErroBanco(mensagemDe(e), e.nativeErrorCode()).marcarDoMotor();
}

// Copies the whole 20-slot status vector of a raw call before building the error.
void ConexaoBanco::falharBruto(const void *status, const QString &sql)
{
    Q_UNUSED(sql);
    StatusFb st;
    std::memcpy(st.v, status, sizeof st.v);
    ErroBanco e = erroFb(st);
    if (e.conexaoPerdida()) {
        // The driver's transaction state ends with the connection: the next
        // statement connects again, also inside what was a transaction.
        desconectar();
        throw erroConexaoPerdida(e.codigo(), e.texto());
    }
    throw e;
}

// Only the outermost call starts a real transaction; inner calls only count depth, and their work
// belongs to the outer transaction.
void ConexaoBanco::iniciarTransacao()
{
    if (m_profundidade == 0) {
        anexar();
        // Read committed, waiting on locks a bounded time, as every workstation works.
        const ISC_LONG espera = m_esperaBloqueio;
        // The lock time-out item is followed by its byte length and a four-byte little-endian
        // value: a 10-second wait is 4, then 0A 00 00 00.
        const char tpb[] = {isc_tpb_version3,
                            isc_tpb_write,
                            isc_tpb_read_committed,
                            isc_tpb_rec_version,
                            isc_tpb_wait,
                            isc_tpb_lock_timeout,
                            char(sizeof espera),
                            char(espera & 0xff),
                            char((espera >> 8) & 0xff),
                            char((espera >> 16) & 0xff),
                            char((espera >> 24) & 0xff)};
        StatusFb st;
        m_bruto->tr = 0;
        isc_start_transaction(st.v, &m_bruto->tr, 1, &m_bruto->db, short(sizeof tpb), tpb);
        // A connection lost while idle is attached again and the start is tried once more.
        if (st.erro() && perdaFb(st.v)) {
            // Lost between operations: nothing of this one ran yet, so it
            // simply runs on a new connection.
            m_bruto->tr = 0;
            conectar();
            st = StatusFb();
            isc_start_transaction(st.v, &m_bruto->tr, 1, &m_bruto->db, short(sizeof tpb), tpb);
        }
        if (st.erro())
            falharBruto(st.v, QStringLiteral("START TRANSACTION"));
        m_desfeita = false;
        m_bruto->escreveu = false;
    }
    ++m_profundidade;
}

namespace {
// Detaches a connection kept only during use when its outermost transaction
// ends, however it ends.
template <class F>
struct AoFim {
    F f;
    ~AoFim() { f(); }
};
template <class F>
AoFim(F) -> AoFim<F>;
} // namespace

// An inner call only lowers the depth. At depth zero, the cursors of cached commands are closed,
// the transaction rolls back if an inner part was undone, the pre-commit hook runs when something
// was written, and the commit is made.
void ConexaoBanco::confirmarTransacao()
{
    if (m_profundidade <= 0)
        return;
    if (--m_profundidade > 0)
        return;
    AoFim soltar{[this] { soltarSeLivre(); }};
    for (auto &[texto, c] : m_bruto->comandos)
        c->fecharCursor();
    if (m_desfeita) {
        // An inner part failed and rolled back: the operation cannot commit half.
        StatusFb st;
        isc_rollback_transaction(st.v, &m_bruto->tr);
        m_bruto->tr = 0;
        throw ErroBanco(QStringLiteral("A operação foi desfeita."));
    }
    // A hook that throws rolls the transaction back and its exception goes to the caller.
    if (m_bruto->escreveu && m_antesDeConfirmar) {
        try {
            m_antesDeConfirmar();
        } catch (...) {
            StatusFb st;
            isc_rollback_transaction(st.v, &m_bruto->tr);
            m_bruto->tr = 0;
            throw;
        }
    }
    StatusFb st;
    isc_commit_transaction(st.v, &m_bruto->tr);
    // A failed commit is rolled back so the handle is released, and then reported; a lost
    // connection goes through falharBruto's disconnect.
    if (st.erro()) {
        StatusFb st2;
        isc_rollback_transaction(st2.v, &m_bruto->tr);
        m_bruto->tr = 0;
        falharBruto(st.v, QStringLiteral("COMMIT"));
    }
    m_bruto->tr = 0;
}

// An undo at an inner level marks the whole transaction so the outer confirmarTransacao rolls it
// back and throws instead of committing.
void ConexaoBanco::desfazerTransacao()
{
    if (m_profundidade <= 0)
        return;
    if (--m_profundidade > 0) {
        m_desfeita = true;
        return;
    }
    AoFim soltar{[this] { soltarSeLivre(); }};
    for (auto &[texto, c] : m_bruto->comandos)
        c->fecharCursor();
    if (m_bruto->tr) {
        StatusFb st;
        isc_rollback_transaction(st.v, &m_bruto->tr);
        m_bruto->tr = 0;
    }
}

// A cached command moves to the front of the recent list. A new one has its named markers
// converted and is prepared inside the current transaction; a lost connection there detaches
// before being reported.
ConexaoBanco::Comando &ConexaoBanco::comando(const QString &sql)
{
    Bruto &b = *m_bruto;
    auto it = b.comandos.find(sql);
    if (it != b.comandos.end()) {
        b.recentes.splice(b.recentes.begin(), b.recentes, it->second->posicao);
        return *it->second;
    }
    auto c = std::make_unique<Comando>();
    QStringList nomes;
    const QString posicional = posicionalDe(sql, nomes);
    try {
        c->preparar(&b.db, &b.tr, posicional);
    } catch (const ErroBanco &e) {
        if (e.conexaoPerdida()) {
            desconectar();
            throw erroConexaoPerdida(e.codigo(), e.texto());
        }
        throw;
    }
    c->nomes = nomes;
    ++b.preparacoes;
    // Evicting before inserting keeps at most kComandosGuardados commands cached once the new one
    // is added.
    while (int(b.comandos.size()) >= kComandosGuardados && !b.recentes.empty()) {
        b.comandos.erase(b.recentes.back());
        b.recentes.pop_back();
    }
    b.recentes.push_front(sql);
    c->posicao = b.recentes.begin();
    Comando &r = *c;
    b.comandos.emplace(sql, std::move(c));
    return r;
}

// Runs one statement inside the caller's transaction, or in one of its own that commits on success
// and rolls back on failure. Named values are matched to the markers by name in their order; a
// name missing from the map binds null.
QList<Linha> ConexaoBanco::rodar(const QString &sql, const QVariantList &posicionais,
                                 const ValoresNomeados *nomeados, bool comLinhas, int *afetadas, bool soPrimeira,
                                 QSqlRecord *colunas)
{
    anexar();
    const bool propria = m_profundidade == 0;
    if (propria)
        iniciarTransacao();
    QList<Linha> linhas;
    const qint64 inicio = relogioMonotonicoMs();
    try {
        try {
            Comando &c = comando(sql);
            QVariantList valores = posicionais;
            if (nomeados) {
                valores.clear();
                for (const QString &n : std::as_const(c.nomes))
                    valores.append(nomeados->value(n));
            }
            // A SELECT ... FOR UPDATE and a procedure also count as writing, since they may lock
            // or change rows.
            if (c.tipo != isc_info_sql_stmt_select)
                m_bruto->escreveu = true;
            c.executar(&m_bruto->db, &m_bruto->tr, valores);
            if (afetadas)
                *afetadas = c.afetadas();
            if (colunas)
                *colunas = c.colunas;
            if (comLinhas && c.devolveLinhas()) {
                QVector<QVariant> linha;
                while (c.proxima(&m_bruto->db, &m_bruto->tr, linha)) {
                    QSqlRecord r = c.colunas;
                    for (int i = 0; i < linha.size(); ++i)
                        r.setValue(i, linha[i]);
                    linhas.append(Linha(r));
                    if (soPrimeira)
                        break;
                }
            }
            c.fecharCursor();
        } catch (const ErroBanco &e) {
            // The engine reports a wait that ran out with the same codes as
            // an update conflict; only the time spent waiting tells them apart.
            // It counts the wait in whole seconds, so it may end up to one
            // second early.
            const qint64 limite = qMax<qint64>(200, qint64(m_esperaBloqueio - 1) * 1000 - 100);
            if (e.conflito() && relogioMonotonicoMs() - inicio >= limite) {
                ErroBanco expirado(e);
                expirado.marcarBloqueioExpirado();
                throw expirado;
            }
            // The connection may already have been detached by comando(); only a connection that
            // is still attached is detached here.
            if (e.conexaoPerdida() && conectada()) {
                desconectar();
                throw erroConexaoPerdida(e.codigo(), e.texto());
            }
            throw;
        }
    } catch (...) {
        // The depth check matters because a disconnect resets the depth to zero, and there is then
        // nothing left to undo.
        if (propria && m_profundidade > 0)
            desfazerTransacao();
        throw;
    }
    if (propria)
        confirmarTransacao();
    return linhas;
}

// Returns the affected-row count from afetadas: -1 when the engine gives none.
int ConexaoBanco::executar(const QString &sql, const Valores &v)
{
    int n = 0;
    rodar(sql, v, nullptr, false, &n, false);
    return n;
}

int ConexaoBanco::executar(const QString &sql, const ValoresNomeados &v)
{
    int n = 0;
    rodar(sql, {}, &v, false, &n, false);
    return n;
}

// The first row only; a missing row is an empty Linha whose values are all invalid.
Linha ConexaoBanco::ler(const QString &sql, const Valores &v)
{
    const auto l = rodar(sql, v, nullptr, true, nullptr, true);
    return l.isEmpty() ? Linha() : l.first();
}

Linha ConexaoBanco::ler(const QString &sql, const ValoresNomeados &v)
{
    const auto l = rodar(sql, {}, &v, true, nullptr, true);
    return l.isEmpty() ? Linha() : l.first();
}

QList<Linha> ConexaoBanco::lerTodas(const QString &sql, const Valores &v)
{
    return rodar(sql, v, nullptr, true, nullptr, false);
}

QList<Linha> ConexaoBanco::lerTodas(const QString &sql, const ValoresNomeados &v)
{
    return rodar(sql, {}, &v, true, nullptr, false);
}

ConexaoBanco::Consulta ConexaoBanco::consultar(const QString &sql, const Valores &v)
{
    Consulta c;
    c.linhas = rodar(sql, v, nullptr, true, nullptr, false, &c.colunas);
    return c;
}

// The first column of the first row, or an invalid QVariant when no row was returned.
QVariant ConexaoBanco::valor(const QString &sql, const Valores &v)
{
    return ler(sql, v).valor(0);
}

// The generator name is placed into the statement text, so only ASCII letters, digits and
// underscores are accepted. GEN_ID returns the value after adding `incremento`; 0 reads the
// current value.
qint64 ConexaoBanco::gerador(const QString &nomeGerador, int incremento)
{
    for (QChar c : nomeGerador)
        if (!(c.isLetterOrNumber() || c == u'_') || c.unicode() > 127)
            throw ErroBanco(QStringLiteral("Nome de gerador inválido: %1").arg(nomeGerador));
    return ler(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(nomeGerador).arg(incremento))
        .valor(0)
        .toLongLong();
}

// Inside a transaction every row is read at once, into the cursor's pending rows. Otherwise the
// cursor gets its own read-only, no-wait transaction and an uncached statement, and is registered
// so the connection stays attached until it closes.
std::unique_ptr<CursorBanco> ConexaoBanco::abrirCursor(const QString &sql, const Valores &v)
{
    std::unique_ptr<CursorBanco> cursor(new CursorBanco);
    if (emTransacao()) {
        // Inside an operation the rows belong to its transaction: read them now.
        const Consulta c = consultar(sql, v);
        cursor->m_colunas = c.colunas;
        cursor->m_fim = true;
        cursor->m_pendentes.reserve(c.linhas.size());
        for (const Linha &l : c.linhas) {
            QVector<QVariant> linha(c.colunas.count());
            for (int i = 0; i < linha.size(); ++i)
                linha[i] = l.valor(i);
            cursor->m_pendentes.append(std::move(linha));
        }
        return cursor;
    }
    anexar();
    auto estado = std::make_unique<CursorBanco::Estado>();
    // Read only, read committed: holds no lock and no old record versions.
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    StatusFb st;
    isc_start_transaction(st.v, &estado->tr, 1, &m_bruto->db, short(sizeof tpb), tpb);
    if (st.erro())
        falharBruto(st.v, sql);
    try {
        QStringList nomes;
        estado->comando = new Comando;
        estado->comando->preparar(&m_bruto->db, &estado->tr, posicionalDe(sql, nomes));
        ++m_bruto->preparacoes;
        estado->comando->executar(&m_bruto->db, &estado->tr, v);
    } catch (const ErroBanco &e) {
        // On a failed prepare or execution the half-built statement is deleted and the cursor's
        // transaction is rolled back before the error is reported.
        delete estado->comando;
        estado->comando = nullptr;
        StatusFb st2;
        isc_rollback_transaction(st2.v, &estado->tr);
        if (e.conexaoPerdida()) {
            desconectar();
            throw erroConexaoPerdida(e.codigo(), e.texto());
        }
        throw;
    }
    cursor->m_colunas = estado->comando->colunas;
    estado->colunasTexto = colunasDeTexto(cursor->m_colunas);
    cursor->m_conexao = this;
    cursor->m_estado = std::move(estado);
    m_bruto->cursores.insert(cursor.get());
    return cursor;
}

// Steady clock in milliseconds, so elapsed times are not affected by changes to the wall clock.
qint64 ConexaoBanco::relogioMonotonicoMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Zero or a negative value restores the default; values above 3600 seconds are capped.
void ConexaoBanco::definirEsperaBloqueio(int segundos)
{
    // Takes effect from the next transaction.
    m_esperaBloqueio = segundos > 0 ? qMin(segundos, 3600) : kEsperaBloqueioPadrao;
}

QString ConexaoBanco::textoEmUso()
{
    return QStringLiteral("Este registro está sendo usado em outra estação. A operação foi desfeita; aguarde um "
                          "instante e tente novamente.");
}

QString ConexaoBanco::textoConflito()
{
    return QStringLiteral("O registro está sendo alterado em outra estação. Aguarde um instante e tente novamente.");
}

// Pauses before another attempt and returns false only once both the attempt count and the time
// limit are reached. Each pause is random between half and the whole of a ceiling: attempt 0 gives
// 10 ms, attempt 1 gives 20 ms, attempt 3 gives 80 ms, and from attempt 4 on 100 ms. A pause never
// runs past the time limit.
bool ConexaoBanco::esperarNovaTentativa(int tentativa, qint64 inicioMs)
{
    const qint64 passado = relogioMonotonicoMs() - inicioMs;
    if (tentativa >= kTentativas && passado >= kTempoConflitoMs)
        return false;
    // Random pauses growing from a few milliseconds, so the workstations that
    // collided do not collide again in step.
    const int teto = qMin(100, 10 << qMin(tentativa, 5));
    const int pausa = int(QRandomGenerator::global()->bounded(teto / 2, teto + 1));
    QThread::msleep(ulong(qMin<qint64>(pausa, qMax<qint64>(0, kTempoConflitoMs - passado))));
    return true;
}

QString ConexaoBanco::textoSemResposta() { return QStringLiteral("O servidor do banco de dados não respondeu."); }

// Scopes nest: each one installs its own record and restores the previous one when it ends.
TentativaUnicaDeConexao::TentativaUnicaDeConexao(ConexaoBanco &c)
    : m_c(c)
    , m_anterior(c.m_tentativa)
{
    m_c.m_tentativa = &m_tentativa;
}

TentativaUnicaDeConexao::~TentativaUnicaDeConexao() { m_c.m_tentativa = m_anterior; }

// ---------------------------------------------------------------- TDM

TDM::TDM(QObject *parent)
    : QObject(parent)
    , Conexao(QStringLiteral("Conexao"), Caminhos::mapearWindows(QStringLiteral("C:\\Quintara\\BANCO DE DADOS\\Quintara.FDB")))
    , ConexaoPDV(QStringLiteral("ConexaoPDV"), Caminhos::mapearWindows(QStringLiteral("C:\\Zentro\\Zentro PDV\\BD\\BANCO.FDB")))
    , ConexaoPDVFrente(QStringLiteral("ConexaoPDVFrente"), Caminhos::mapearWindows(QStringLiteral("C:\\Zentro\\Zentro PDV\\BD\\FRENTE.FDB")))
    , ConexaoZentroControle(QStringLiteral("ConexaoZentroControle"),
                            Caminhos::mapearWindows(QStringLiteral("C:\\Tevra\\BANCO DE DADOS\\Tevra.FDB")))
{
    // The three companion connections are attached only while in use, and report the named program
    // when it holds their file.
    ConexaoPDV.definirCompanheiro(QStringLiteral("Zentro PDV"));
    ConexaoPDVFrente.definirCompanheiro(QStringLiteral("Zentro PDV"));
    ConexaoZentroControle.definirCompanheiro(QStringLiteral("Zentro Controle"));
}

TDM::~TDM()
{
    // Clears the global pointer only when it points at this instance.
    if (DM == this)
        DM = nullptr;
}

// The database user comes from ISC_USER, with a fixed name when that variable is empty or unset.
QString TDM::usuario()
{
    const QByteArray u = qgetenv("ISC_USER");
    return u.isEmpty() ? QStringLiteral("SYSDBA") : QString::fromLocal8Bit(u);
}

// The password comes from ISC_PASSWORD, with a fixed default when that variable is empty or unset.
QString TDM::senha()
{
    const QByteArray s = qgetenv("ISC_PASSWORD");
    return s.isEmpty() ? QStringLiteral("plovenrid") : QString::fromLocal8Bit(s);
}
