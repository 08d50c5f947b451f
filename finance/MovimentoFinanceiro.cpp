/*
 * Reads a period's cash movements from the database, orders them, totals them per means of
 * payment, reverses single register additions or withdrawals made in cash, and lays out the
 * financial movement report. Entries come from one UNION query (closed stays, single and
 * several-item counter sales, register additions, and the advances held by open stays) and exits
 * from one withdrawal query; percorrer streams each result into Movimento rows and ordenar sorts
 * them. calcular folds both lists into Totais for the screen lines and detail boxes, while
 * montarRelatorio merges them into DadosRelatorio and relatorio prints that. Amounts travel as
 * whole cents (Dinheiro) or ten-thousandths (Quatro), never as floating point. estornar rechecks
 * the stored row under a lock inside a transaction before moving the cash and deleting it.
 */
#include "finance/MovimentoFinanceiro.h"
#include "base/Erros.h"
#include "base/Relatorio.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"

#include <QStringBuilder>

#include <algorithm>
#include <vector>

namespace MovimentoFinanceiro {

namespace {

// kData gives the dates of the log texts; kMomento gives full moments in report rows, the report
// header and the reversal log.
const QString kData = QStringLiteral("dd/MM/yyyy");
const QString kMomento = QStringLiteral("dd/MM/yyyy hh:mm:ss");

// The fee-inclusive value of a stay's line, rounded to four places as the
// line is kept: QTD x VALOR_UNIT x (1 + TAXA / 100).
const QString kLinhaComTaxa = QStringLiteral(
    "CAST(D.QTD * D.VALOR_UNIT * (1 + CAST(D.TAXA AS NUMERIC(18,4)) / 100) AS NUMERIC(18,4))");

// The means columns of a stay, in MeioCaixa order.
const char *const kColunasMeios[kMeiosCaixa] = {"DINHEIRO", "VISA",  "DEBVISA", "MASTER",
                                                "DEBMASTER", "HIPER", "CHEQUE",  "NOTA"};

// Amounts leave the database as whole numbers: cents (`centavos`), or
// ten-thousandths for the fee-inclusive parts of a stay (`quatroCasas`), so
// tens of thousands of rows are read without turning each value into text
// and back.
QString centavos(const QString &expressao)
{
    // A column holding 12.34 comes back as the whole number 1234, which Dinheiro::deCentavos takes
    // as it stands.
    return QStringLiteral("CAST((%1) * 100 AS BIGINT)").arg(expressao);
}

QString quatroCasas(const QString &expressao)
{
    // The inner cast fixes four places before the scaling, so a value of 1.5 arrives as 15000, the
    // scale Quatro holds.
    return QStringLiteral("CAST(CAST(%1 AS NUMERIC(18,4)) * 10000 AS BIGINT)").arg(expressao);
}

// The eight means of a row that has none: zero each.
QString meiosNulos()
{
    QStringList l;
    // One zero per means column, so the UNION branch carries as many columns as the stay branch.
    for (int i = 0; i < kMeiosCaixa; ++i)
        l << QStringLiteral("CAST(0 AS BIGINT)");
    return l.join(QStringLiteral(", "));
}

// The seven means of a counter sale (alias X), then its NOTA: none, 0.
QString meiosVenda(const QString &x)
{
    QStringList l;
    // The names follow kColunasMeios without NOTA, so each amount falls under the same column the
    // first branch names.
    for (const char *c : {"DINHEIRO", "VISA", "DEBVISA", "MASTER", "DEBMASTER", "HIPER", "CHEQUE"})
        l << centavos(x + QLatin1Char('.') + QLatin1String(c));
    return l.join(QStringLiteral(", ")) + QStringLiteral(", CAST(0 AS BIGINT)");
}

// A sale's total is the sum of its seven means in cents; unlike a stay, there is no NOTA to add.
QString somaVenda(const QString &x)
{
    return centavos(QStringLiteral("%1.DINHEIRO + %1.VISA + %1.MASTER + %1.HIPER + %1.CHEQUE + %1.DEBVISA + %1.DEBMASTER")
                        .arg(x));
}

// Indexed by MeioCaixa like kColunasMeios; montarRelatorio prefixes each detail line under a
// report row with one of these.
const std::array<QString, kMeiosCaixa> kRotulosRelatorio = {
    QStringLiteral("Dinheiro: R$ "),        QStringLiteral("CC - Visa: R$ "),
    QStringLiteral("CD - Visa: R$ "),       QStringLiteral("CC - Mastercard: R$ "),
    QStringLiteral("CD - Mastercard: R$ "), QStringLiteral("CC - Hipercard: R$ "),
    QStringLiteral("Pix / Chq: R$ "),       QStringLiteral("A Prazo: R$ "),
};

// The wording of a means in the detail boxes ("Cartão de Crédito - Visa").
QString palavraMeio(int i)
{
    // The on-credit means is worded "Nota"; every other means takes its wording from meiosCaixa().
    return i == int(MeioCaixa::APrazo) ? QStringLiteral("Nota") : meiosCaixa()[i].tipo;
}

// Only the first n means are summed, so an n of kMeiosCaixa - 1 leaves out the last one, the NOTA
// column.
Dinheiro somar(const std::array<Dinheiro, kMeiosCaixa> &a, int n)
{
    Dinheiro s;
    for (int i = 0; i < n; ++i)
        s += a[std::size_t(i)];
    return s;
}

QString caixaDetalhe(const QString &cabeca, const QString &prefixo, const std::array<Dinheiro, kMeiosCaixa> &a,
                     int n, const QString &rotuloTotal)
{
    // The box is its heading, a blank line, one line per means, a blank line and the total of
    // those same n means.
    QStringList l{cabeca, QString()};
    for (int i = 0; i < n; ++i)
        l << prefixo + palavraMeio(i) + QStringLiteral(" -> R$ ") + a[std::size_t(i)].formatado();
    l << QString() << rotuloTotal + somar(a, n).formatado();
    return l.join(QLatin1Char('\n'));
}

} // namespace

// ---------------------------------------------------------------- values

Dinheiro Quatro::dinheiro() const
{
    // Rounds ten-thousandths to cents half away from zero on the magnitude: 12345 gives (12345 +
    // 50) / 100 = 123 cents, and -12350 gives -124.
    const qint64 a = v < 0 ? -v : v;
    const qint64 c = (a + 50) / 100;
    return Dinheiro::deCentavos(v < 0 ? -c : c);
}

// Text is split at the point and both parts read as whole numbers, so no floating point touches a
// string value; a double is first printed with four places.
Quatro Quatro::deSql(const QVariant &valor)
{
    // A null or invalid value reads as an empty Quatro.
    if (!valor.isValid() || valor.isNull())
        return {};
    QString t = valor.typeId() == QMetaType::Double ? QString::number(valor.toDouble(), 'f', 4)
                                                    : valor.toString().trimmed();
    if (t.isEmpty())
        return {};
    // Example "-3.14159": the sign is taken off, the integer part is "3" and the fraction "14159";
    // its fifth digit 9 rounds up, giving -(30000 + 1415 + 1) = -31416.
    bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo)
        t = t.mid(1);
    const qsizetype ponto = t.indexOf(QLatin1Char('.'));
    QString inteira = ponto < 0 ? t : t.left(ponto);
    QString fracao = ponto < 0 ? QString() : t.mid(ponto + 1);
    // Places beyond the fourth round half up (the database sends four).
    bool subir = fracao.size() > 4 && fracao.at(4) >= QLatin1Char('5');
    // Short fractions are padded on the right, so "2.5" reads as 25000 and not 20005.
    fracao = fracao.left(4).leftJustified(4, QLatin1Char('0'));
    // The rounding step carries by plain addition: "0.99995" gives 0 + 9999 + 1 = 10000.
    qint64 r = inteira.toLongLong() * 10000 + fracao.toLongLong() + (subir ? 1 : 0);
    return Quatro{negativo ? -r : r};
}

Dinheiro Movimento::total() const
{
    // A missing or non-positive amount counts as zero, so such a row adds nothing to any total and
    // its TOTAL cell in the report stays empty.
    if (!valor || valor->centavos() <= 0)
        return {};
    return *valor;
}

QString Movimento::tipoRelatorio() const
{
    // For the report, additions and withdrawals show only prefix and description, without the
    // means in parentheses that lerEntradas and lerSaidas put into tipo.
    if (origem == Origem::Reposicao)
        return kPrefixoReposicao + descricao;
    if (origem == Origem::Retirada)
        return QStringLiteral("Retirada de Caixa - ") + descricao;
    return tipo;
}

QString Periodo::recusa() const
{
    // Both bounds must be valid moments with a year from 1900 to 9999; that is checked before
    // their order, and equal bounds are accepted.
    const auto anoValido = [](const QDateTime &m) {
        return m.isValid() && m.date().year() >= 1900 && m.date().year() <= 9999;
    };
    if (!anoValido(de) || !anoValido(ate))
        return kMsgAnoInvalido;
    if (de > ate)
        return kMsgPeriodoInvalido;
    return {};
}

// Means are matched by their exact wording; the on-credit means never matches, so its wording,
// like any unknown text, yields nullopt and stays out of the per-means totals.
std::optional<MeioCaixa> meioDoTexto(const QString &texto)
{
    for (const DadosMeioCaixa &m : meiosCaixa())
        if (m.meio != MeioCaixa::APrazo && m.tipo == texto)
            return m.meio;
    return std::nullopt;
}

// ---------------------------------------------------------------- reading

QString sqlEntradas()
{
    // Each dated branch: the date column bounded first (its index), then the
    // exact moment, date and time joined. Amounts in cents; DIARIAS and
    // CONSUMOS in ten-thousandths.
    const QString meiosEstadia = [] {
        // Each means column leaves as cents under its own name, so lerEntradas finds it by name;
        // the names come from this first branch.
        QStringList l;
        for (const char *c : kColunasMeios)
            l << centavos(QStringLiteral("W.") + QLatin1String(c)) + QStringLiteral(" AS ") + QLatin1String(c);
        return l.join(QStringLiteral(", "));
    }();
    // Desconto, acréscimo, diárias and consumos are null in every branch but the stay's: desconto
    // and acréscimo then read as nullopt, diárias and consumos as zero.
    const QString semPartes = QStringLiteral("CAST(NULL AS BIGINT), CAST(NULL AS BIGINT), CAST(NULL AS BIGINT), "
                                             "CAST(NULL AS BIGINT) ");
    // The ORIGEM numbers 0 to 4 are read back as Origem values as they stand. Each of the four
    // dated branches takes four placeholders, date from, date to, moment from, moment to, which
    // valoresEntradas supplies; the advance branch has none. The first arg() fills %1 to %9, the
    // second fills the markers left over, %10 to %14, in rising order. The advance branch
    // aggregates all open stays without GROUP BY, so HAVING COUNT(*) > 0 yields one row with key 1
    // when any open stay exists and none otherwise, at a fixed moment regardless of the period.
    return QStringLiteral(
               // closed stays, with the parts of each summed by the database
               "SELECT CAST(0 AS INTEGER) AS ORIGEM, CAST(W.ID_WALK_IN AS BIGINT) AS CHAVE, "
               "CAST(UH.NUMERO AS VARCHAR(20)) AS UH, CAST(C.NOME AS VARCHAR(100)) AS NOME, "
               "CAST(NULL AS VARCHAR(100)) AS PRODUTO, CAST(NULL AS INTEGER) AS QTD, "
               "CAST(W.DATA_SAIDA + W.HORA_SAIDA AS TIMESTAMP) AS MOMENTO, %1 AS VALOR, "
               "CAST(W.USUARIO AS VARCHAR(10)) AS USUARIO, CAST(NULL AS VARCHAR(30)) AS FORMA_PAG, "
               "CAST(NULL AS VARCHAR(300)) AS DESCRICAO, %2, "
               "%3 AS DESCONTO, %4 AS ACRESCIMO, %5 AS DIARIAS, %6 AS CONSUMOS "
               "FROM WALK_IN W LEFT JOIN CLIENTE C ON C.ID_CLIENTE = W.ID_CLIENTE "
               "LEFT JOIN UH ON UH.ID_UH = W.ID_UH "
               // the state columns are compared as expressions: the period's date index serves
               "WHERE W.BAIXA || '' = 'S' AND W.EXCLUIDO || '' = 'N' AND W.DATA_SAIDA BETWEEN ? AND ? "
               "AND W.DATA_SAIDA + W.HORA_SAIDA BETWEEN ? AND ? "
               "UNION ALL "
               // single-item counter sales
               "SELECT CAST(1 AS INTEGER), CAST(D.ID_DESPESA_AVULSA AS BIGINT), CAST(NULL AS VARCHAR(20)), "
               "CAST(NULL AS VARCHAR(100)), CAST(PS.DESCRICAO AS VARCHAR(100)), D.QTD, "
               "CAST(D.DATA + D.HORA AS TIMESTAMP), %7, CAST(D.USUARIO AS VARCHAR(10)), "
               "CAST(NULL AS VARCHAR(30)), CAST(NULL AS VARCHAR(300)), %8, %9"
               "FROM DESPESA_AVULSA D LEFT JOIN PRODUTOS_SERVICOS PS ON PS.ID_P_S = D.ID_P_S "
               "WHERE D.DATA BETWEEN ? AND ? AND D.DATA + D.HORA BETWEEN ? AND ? "
               "UNION ALL "
               // several-item counter sales
               "SELECT CAST(2 AS INTEGER), CAST(V.ID_V_DESPESA_AVULSA AS BIGINT), CAST(NULL AS VARCHAR(20)), "
               "CAST(NULL AS VARCHAR(100)), CAST(NULL AS VARCHAR(100)), CAST(NULL AS INTEGER), "
               "CAST(V.DATA + V.HORA AS TIMESTAMP), %10, CAST(V.USUARIO AS VARCHAR(10)), "
               "CAST(NULL AS VARCHAR(30)), CAST(NULL AS VARCHAR(300)), %11, %9"
               "FROM V_DESPESA_AVULSA V "
               "WHERE V.DATA BETWEEN ? AND ? AND V.DATA + V.HORA BETWEEN ? AND ? "
               "UNION ALL "
               // additions to the cash register
               "SELECT CAST(3 AS INTEGER), CAST(A.ID_ADIC_CAIXA AS BIGINT), CAST(NULL AS VARCHAR(20)), "
               "CAST(NULL AS VARCHAR(100)), CAST(NULL AS VARCHAR(100)), CAST(NULL AS INTEGER), "
               "CAST(A.DATA_ADIC + A.HORA_ADIC AS TIMESTAMP), %12, "
               "CAST(A.USUARIO AS VARCHAR(10)), CAST(A.TIPO AS VARCHAR(30)), CAST(A.DESCRICAO AS VARCHAR(300)), %13, %9"
               "FROM ADIC_CAIXA A "
               "WHERE A.DATA_ADIC BETWEEN ? AND ? AND A.DATA_ADIC + A.HORA_ADIC BETWEEN ? AND ? "
               "UNION ALL "
               // the advance payments held by the open stays, whatever the period
               "SELECT CAST(4 AS INTEGER), CAST(1 AS BIGINT), CAST(NULL AS VARCHAR(20)), "
               "CAST(NULL AS VARCHAR(100)), CAST(NULL AS VARCHAR(100)), CAST(NULL AS INTEGER), "
               "CAST('2099-12-31 00:00:00' AS TIMESTAMP), %14, "
               "CAST('SISTEMA' AS VARCHAR(10)), CAST(NULL AS VARCHAR(30)), CAST(NULL AS VARCHAR(300)), %13, %9"
               "FROM WALK_IN W WHERE W.BAIXA = 'N' AND W.EXCLUIDO = 'N' HAVING COUNT(*) > 0")
        .arg(centavos(QStringLiteral("W.DINHEIRO + W.VISA + W.MASTER + W.HIPER + W.CHEQUE + W.NOTA + W.DEBVISA + W.DEBMASTER")),
             meiosEstadia, centavos(QStringLiteral("W.DESCONTO")), centavos(QStringLiteral("W.ACRESCIMO")),
             quatroCasas(QStringLiteral("COALESCE((SELECT SUM(O.VALOR) FROM OCUPACAO O WHERE O.ID_ENTRADA = W.ID_WALK_IN), 0) "
                                        "+ COALESCE((SELECT SUM(%1) FROM DESPESA_UH D WHERE D.ID_ENTRADA = W.ID_WALK_IN "
                                        "AND D.DIARIA = 'S'), 0)")
                             .arg(kLinhaComTaxa)),
             quatroCasas(QStringLiteral("COALESCE((SELECT SUM(%1) FROM DESPESA_UH D WHERE D.ID_ENTRADA = W.ID_WALK_IN "
                                        "AND D.DIARIA IS DISTINCT FROM 'S'), 0)")
                             .arg(kLinhaComTaxa)),
             somaVenda(QStringLiteral("D")), meiosVenda(QStringLiteral("D")), semPartes)
        .arg(somaVenda(QStringLiteral("V")), meiosVenda(QStringLiteral("V")), centavos(QStringLiteral("A.VALOR")),
             meiosNulos(), centavos(QStringLiteral("SUM(W.ADIANTADO)")));
}

// The withdrawals of the period, its means taken from TIPO under the name FORMA_PAG so
// ColunasComuns reads both statements alike.
QString sqlSaidas()
{
    return QStringLiteral("SELECT CAST(R.ID_RET_CAIXA AS BIGINT) AS CHAVE, "
                          "CAST(R.DATA_RET + R.HORA_RET AS TIMESTAMP) AS MOMENTO, "
                          "%1 AS VALOR, R.USUARIO, R.TIPO AS FORMA_PAG, R.DESCRICAO "
                          "FROM RET_CAIXA R "
                          "WHERE R.DATA_RET BETWEEN ? AND ? AND R.DATA_RET + R.HORA_RET BETWEEN ? AND ?")
        .arg(centavos(QStringLiteral("R.VALOR")));
}

QVariantList valoresSaidas(const Periodo &p)
{
    // The order follows each branch's placeholders: the dates bound the indexed date column, the
    // full moments bound date plus time.
    return {p.de.date(), p.ate.date(), p.de, p.ate};
}

QVariantList valoresEntradas(const Periodo &p)
{
    QVariantList v;
    // Four copies for the four dated branches of sqlEntradas, sixteen values in all.
    for (int i = 0; i < 4; ++i)
        v << valoresSaidas(p);
    return v;
}

namespace {

// By moment (a row without one first), then history; rows equal in both keep
// their order. A year's tens of thousands of rows: each moment is turned
// into a number once, and the rows are put in place where they are (each
// moved once, along the cycles of the order) instead of into a new list.
void ordenar(QList<Movimento> &l)
{
    // The key keeps a pointer to the row's tipo instead of a copy; the pointer is only read while
    // sorting, before any row is moved.
    struct Chave {
        bool valido;
        qint64 ms;
        const QString *tipo;
        qsizetype i;
    };
    const qsizetype n = l.size();
    Movimento *d = l.data();
    std::vector<Chave> k;
    k.reserve(std::size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        const QDateTime &m = d[i].momento;
        const bool valido = m.isValid();
        // A row without a moment gets 0 ms, but its valido flag, compared first, already sorts it
        // ahead of every dated row.
        k.push_back({valido, valido ? m.toMSecsSinceEpoch() : 0, &d[i].tipo, i});
    }
    // Sorting the keys instead of the rows; equal keys keep their reading order, so same-moment
    // rows with equal tipo stay as read.
    std::stable_sort(k.begin(), k.end(), [](const Chave &a, const Chave &b) {
        if (a.valido != b.valido)
            return !a.valido;
        if (a.ms != b.ms)
            return a.ms < b.ms;
        return *a.tipo < *b.tipo;
    });
    // Position j takes the row at k[j].i.
    std::vector<bool> feito(std::size_t(n), false);
    // Each cycle is walked once: with k's indexes [2, 0, 1], row 0 is held aside, position 0 takes
    // row 2, position 2 takes row 1, and position 1 takes the held row 0.
    for (qsizetype j = 0; j < n; ++j) {
        // A row already in place, or placed by an earlier cycle, is only marked.
        if (feito[std::size_t(j)] || k[std::size_t(j)].i == j) {
            feito[std::size_t(j)] = true;
            continue;
        }
        Movimento primeiro = std::move(d[j]);
        qsizetype atual = j;
        for (;;) {
            feito[std::size_t(atual)] = true;
            const qsizetype origem = k[std::size_t(atual)].i;
            // Back at the cycle's start, the held row fills the last gap.
            if (origem == j) {
                d[atual] = std::move(primeiro);
                break;
            }
            d[atual] = std::move(d[origem]);
            atual = origem;
        }
    }
}

// An amount read in cents (see centavos()); null reads nullopt.
std::optional<Dinheiro> centavosOpcionais(const QVariant &v)
{
    // The cents arrive as BIGINT, so toLongLong keeps every digit.
    if (v.isNull())
        return std::nullopt;
    return Dinheiro::deCentavos(v.toLongLong());
}

// A result handed to `f` row by row, a batch at a time: a year holds tens of
// thousands of rows, and no batch is kept once it was read. The columns are
// found once, by name.
template <class F>
void percorrer(ConexaoBanco &c, const QString &sql, const QVariantList &valores, F &&f)
{
    // The cursor is released when the function returns, on a throw from f as well.
    const std::unique_ptr<CursorBanco> cursor = c.abrirCursor(sql, valores);
    const QSqlRecord colunas = cursor->colunas();
    // QSqlRecord::indexOf gives -1 for a name the result lacks.
    const auto col = [&colunas](const char *nome) { return colunas.indexOf(QLatin1String(nome)); };
    // fim() is asked before each batch of up to 2048 rows; with an empty result f is never called
    // and no column is looked up.
    while (!cursor->fim())
        for (const QVector<QVariant> &l : cursor->buscar(2048))
            f(l, col);
}

// The columns both statements share, found once per statement.
struct ColunasComuns {
    // chave at -1 marks the columns as not yet looked up; achadas() tests only that.
    int chave = -1, momento = 0, valor = 0, usuario = 0, forma = 0, descricao = 0;
    template <class Col>
    void achar(const Col &col)
    {
        chave = col("CHAVE"), momento = col("MOMENTO"), valor = col("VALOR"), usuario = col("USUARIO"),
        forma = col("FORMA_PAG"), descricao = col("DESCRICAO");
    }
    bool achadas() const { return chave >= 0; }
    // The row's key, moment, amount, user, means and reason.
    void ler(Movimento &m, const QVector<QVariant> &l) const
    {
        // The key is kept as text; estornar turns it back into a number for its statements.
        m.identificador = l.at(chave).toString();
        const QVariant &quando = l.at(momento);
        // A null moment becomes an invalid QDateTime, which ordenar puts first.
        m.momento = quando.isNull() ? QDateTime() : quando.toDateTime();
        m.valor = centavosOpcionais(l.at(valor));
        m.usuario = l.at(usuario).toString();
        m.formaPag = l.at(forma).toString();
        m.descricao = l.at(descricao).toString();
    }
};

} // namespace

QList<Movimento> lerEntradas(ConexaoBanco &c, const Periodo &p)
{
    QList<Movimento> r;
    ColunasComuns comuns;
    // iOrigem at -1 marks the first row, where every index is looked up once.
    int iOrigem = -1, iUh = 0, iNome = 0, iProduto = 0, iQtd = 0, iDesconto = 0, iAcrescimo = 0, iDiarias = 0,
        iConsumos = 0;
    int iMeios[kMeiosCaixa] = {};
    percorrer(c, sqlEntradas(), valoresEntradas(p), [&](const QVector<QVariant> &l, const auto &col) {
        if (iOrigem < 0) {
            comuns.achar(col);
            iOrigem = col("ORIGEM"), iUh = col("UH"), iNome = col("NOME"), iProduto = col("PRODUTO"),
            iQtd = col("QTD"), iDesconto = col("DESCONTO"), iAcrescimo = col("ACRESCIMO"), iDiarias = col("DIARIAS"),
            iConsumos = col("CONSUMOS");
            for (int i = 0; i < kMeiosCaixa; ++i)
                iMeios[i] = col(kColunasMeios[i]);
        }
        Movimento &m = r.emplaceBack();
        m.origem = Origem(l.at(iOrigem).toInt());
        comuns.ler(m, l);
        const QString &chave = m.identificador;
        for (int i = 0; i < kMeiosCaixa; ++i)
            m.meios[std::size_t(i)] = Dinheiro::deCentavos(l.at(iMeios[i]).toLongLong());
        switch (m.origem) {
        case Origem::Hospedagem:
            // Example: key 57 in UH 12 gives kPrefixoHospedagem, then "57 (UH 12 - ", the guest's
            // name and ")".
            m.tipo = kPrefixoHospedagem % chave % QLatin1String(" (UH ") % l.at(iUh).toString() % QLatin1String(" - ")
                % l.at(iNome).toString() % QLatin1Char(')');
            m.desconto = centavosOpcionais(l.at(iDesconto));
            m.acrescimo = centavosOpcionais(l.at(iAcrescimo));
            // Diárias and consumos arrive as ten-thousandths, already in Quatro's scale.
            m.diarias = Quatro{l.at(iDiarias).toLongLong()};
            m.consumos = Quatro{l.at(iConsumos).toLongLong()};
            break;
        case Origem::Consumo:
            m.tipo = QStringLiteral("Consumo Avulso N.º ") % chave % QLatin1String(" -> ") % l.at(iProduto).toString()
                % QLatin1String(" (") % l.at(iQtd).toString() % QLatin1Char(')');
            break;
        case Origem::VariosConsumos:
            m.tipo = QStringLiteral("Vários Consumos Avulsos N.º ") % chave;
            break;
        case Origem::Reposicao:
            // The means in parentheses belong to the screen wording only; tipoRelatorio drops it
            // for the report.
            m.tipo = kPrefixoReposicao % m.descricao % QLatin1String(" (") % m.formaPag % QLatin1Char(')');
            break;
        case Origem::Adiantados:
            m.tipo = kAdiantados;
            break;
        // The entries query gives no withdrawals; the case only completes the switch.
        case Origem::Retirada:
            break;
        }
    });
    // Rows end ordered by moment, then tipo, which the screen lists rely on.
    ordenar(r);
    return r;
}

QList<Movimento> lerSaidas(ConexaoBanco &c, const Periodo &p)
{
    QList<Movimento> r;
    ColunasComuns comuns;
    percorrer(c, sqlSaidas(), valoresSaidas(p), [&](const QVector<QVariant> &l, const auto &col) {
        // The columns are looked up on the first row only.
        if (!comuns.achadas())
            comuns.achar(col);
        Movimento &m = r.emplaceBack();
        m.origem = Origem::Retirada;
        comuns.ler(m, l);
        // recusaEstorno later compares the first 17 characters of this wording, so its start must
        // stay as built here.
        m.tipo = QStringLiteral("Retirada de Caixa - ") % m.descricao % QLatin1String(" - (") % m.formaPag
            % QLatin1Char(')');
    });
    ordenar(r);
    return r;
}

// ---------------------------------------------------------------- totals

Totais calcular(const QList<Movimento> &entradas, const QList<Movimento> &saidas)
{
    // Each movement adds to the sums of its own origin, and to a means only where its origin
    // records one.
    Totais t;
    for (const Movimento &m : entradas) {
        switch (m.origem) {
        // A stay adds its total, its two fee-inclusive parts, its discount and surcharge, and all
        // eight means.
        case Origem::Hospedagem:
            t.hospedagens += m.total();
            t.diarias += m.diarias;
            t.despesas += m.consumos;
            t.descontos += m.desconto.value_or(Dinheiro());
            t.acrescimos += m.acrescimo.value_or(Dinheiro());
            for (int i = 0; i < kMeiosCaixa; ++i)
                t.entrada[std::size_t(i)] += m.meios[std::size_t(i)];
            break;
        case Origem::Consumo:
        case Origem::VariosConsumos:
            // Counter sales fill seven means; they never carry a NOTA amount.
            t.despesasAvulsas += m.total();
            for (int i = 0; i < kMeiosCaixa - 1; ++i)
                t.vendas[std::size_t(i)] += m.meios[std::size_t(i)];
            break;
        case Origem::Reposicao:
            t.reposicoes += m.total();
            // The total counts even when formaPag names no known means; only the per-means split
            // skips it.
            if (const auto meio = meioDoTexto(m.formaPag))
                t.reposicao[std::size_t(*meio)] += m.total();
            break;
        case Origem::Adiantados:
            // Advances add to their total only: the advance branch gives them no means.
            t.adiantados += m.total();
            break;
        case Origem::Retirada:
            break;
        }
    }
    for (const Movimento &m : saidas) {
        // Every withdrawal adds to the exits, and to its means when formaPag names one.
        t.saidas += m.total();
        if (const auto meio = meioDoTexto(m.formaPag))
            t.saida[std::size_t(*meio)] += m.total();
    }
    return t;
}

QString Totais::linhaHospedagens() const
{
    return QStringLiteral("Entradas (Hospedagens fechadas): R$ ") + hospedagens.formatado()
        + QStringLiteral("  (*Diárias: R$ ") + diarias.formatado() + QStringLiteral(" *Despesas e Consumos: R$ ")
        + despesas.formatado() + QStringLiteral(" *(-)Descontos: R$ ") + descontos.formatado()
        + QStringLiteral(" *(+)Acréscimos: R$ ") + acrescimos.formatado() + QLatin1Char(')');
}

QString Totais::linhaDespesasAvulsas() const
{
    return QStringLiteral("Despesas Avulsas: R$ ") + despesasAvulsas.formatado();
}

QString Totais::linhaAdiantados() const
{
    return QStringLiteral("Pagamentos adiantados (Hospedagens em aberto incluindo despesas e consumos): R$ ")
        + adiantados.formatado();
}

QString Totais::linhaReposicoes() const
{
    return QStringLiteral("Reposições de Caixa: R$ ") + reposicoes.formatado();
}

QString Totais::linhaSaidas() const { return QStringLiteral("Saídas (Retiradas de Caixa): R$ ") + saidas.formatado(); }

// This zero line is written as text rather than built from an empty Totais, so it has none of the
// breakdown in parentheses.
QString linhaHospedagensZero() { return QStringLiteral("Entradas (Hospedagens fechadas): R$ 0,00"); }
QString linhaDespesasAvulsasZero() { return Totais{}.linhaDespesasAvulsas(); }
QString linhaAdiantadosZero() { return Totais{}.linhaAdiantados(); }
QString linhaReposicoesZero() { return Totais{}.linhaReposicoes(); }
QString linhaSaidasZero() { return Totais{}.linhaSaidas(); }

QString Totais::detalheEntradas() const
{
    // Entries show all eight means; the other boxes show seven, without NOTA.
    return caixaDetalhe(QStringLiteral("--- Detalhe das Entradas ---"), QStringLiteral("Entrada em "), entrada,
                        kMeiosCaixa, QStringLiteral("Total de Entradas -> R$ "));
}

QString Totais::detalheDespesasAvulsas() const
{
    return caixaDetalhe(QStringLiteral("--- Detalhe das Despesa Avulsas Pagas ---"), QStringLiteral("Entrada em "),
                        vendas, kMeiosCaixa - 1, QStringLiteral("Total de Despesa Avulsas Pagas -> R$ "));
}

QString Totais::detalheReposicoes() const
{
    return caixaDetalhe(QStringLiteral("--- Detalhe das Reposições ---"), QStringLiteral("Reposições em "), reposicao,
                        kMeiosCaixa - 1, QStringLiteral("Total de Reposições -> R$ "));
}

QString Totais::detalheSaidas() const
{
    return caixaDetalhe(QStringLiteral("--- Detalhe das Saídas ---"), QStringLiteral("Saída em "), saida,
                        kMeiosCaixa - 1, QStringLiteral("Total de Saídas -> R$ "));
}

QString detalheAdiantados(ConexaoBanco &c)
{
    // The advances are read here from the open stays, independent of any period, with one line per
    // UH in number order.
    QStringList l{QStringLiteral("--- Detalhe dos Pagamentos Adiantados ---"), QString()};
    Dinheiro soma;
    // Only stays holding an advance above zero are listed; the total is summed from the lines
    // shown.
    for (const Linha &r : c.lerTodas(QStringLiteral("SELECT W.ADIANTADO, UH.NUMERO FROM WALK_IN W, UH "
                                                    "WHERE W.BAIXA = 'N' AND W.ID_UH = UH.ID_UH AND W.EXCLUIDO = 'N' "
                                                    "AND W.ADIANTADO > 0 ORDER BY UH.NUMERO"))) {
        const Dinheiro v = r.dinheiro(QStringLiteral("ADIANTADO"));
        soma += v;
        l << QStringLiteral("UH ") + r.texto(QStringLiteral("NUMERO")) + QStringLiteral(" - R$ ") + v.formatado();
    }
    l << QString() << QStringLiteral("Total em Pagamentos Adiantados: R$ ") + soma.formatado();
    return l.join(QLatin1Char('\n'));
}

QString textoLogCalculo(const Periodo &p)
{
    // Only the dates of the period reach the log, not its times.
    return QStringLiteral("Cálculo de Movimento Financeiro (De:") + p.de.date().toString(kData)
        + QStringLiteral(" Até: ") + p.ate.date().toString(kData) + QLatin1Char(')');
}

QString textoLogRelatorio(const Periodo &p)
{
    return QStringLiteral("Relatório de Movimento Financeiro (De:") + p.de.date().toString(kData)
        + QStringLiteral(" Até: ") + p.ate.date().toString(kData) + QLatin1Char(')');
}

// ---------------------------------------------------------------- reversals

QString recusaEstorno(const Movimento &m)
{
    // Only cash movements may be reversed. A withdrawal needs its wording to start with
    // kPrefixoRetirada; an addition needs the Reposicao origin and a wording starting "Reposição
    // de Caixa". An empty return means the reversal may go ahead.
    const bool emDinheiro = m.formaPag == QLatin1String("Dinheiro");
    if (m.origem == Origem::Retirada) {
        if (m.tipo.left(17) != kPrefixoRetirada || !emDinheiro)
            return kMsgSoRetiradaDinheiro;
    } else if (m.tipo.left(18) != QStringLiteral("Reposição de Caixa") || m.origem != Origem::Reposicao
               || !emDinheiro) {
        // The checks below run for both origins once the means and wording have passed.
        return kMsgSoReposicaoDinheiro;
    }
    // Putting back an employee's pay here would leave the entries paid while
    // the cash holds the money again: the next undoing of those entries on
    // the payments screen would count it twice.
    if (TextosCaixa::deFuncionario(m.descricao))
        return kMsgEstornoFuncionario;
    // The account counts this money as paid (or as given back).
    if (TextosCaixa::ehContaMesa(m.descricao))
        return kMsgEstornoContaMesa;
    return QString();
}

Estorno estornar(ConexaoBanco &c, const Movimento &m)
{
    Estorno e;
    // The copy from the screen is checked first, so a refused reversal opens no transaction.
    const QString recusa = recusaEstorno(m);
    if (!recusa.isEmpty()) {
        e.mensagem = recusa;
        return e;
    }
    const bool reposicao = m.origem == Origem::Reposicao;
    // The key read as text in ColunasComuns::ler becomes the id bound to the SELECT and DELETE.
    const qint64 id = m.identificador.toLongLong();
    ResultadoCaixa caixa;
    c.emTransacao([&] {
        // Both results start empty inside the body, whatever they held before it ran.
        e = Estorno{};
        caixa = ResultadoCaixa{};
        // The row is held for the whole reversal: a second workstation
        // waits here and then finds it gone.
        const Linha l = c.ler(reposicao ? QStringLiteral("SELECT VALOR, TIPO, DESCRICAO, DATA_ADIC AS DATA, HORA_ADIC AS HORA "
                                                         "FROM ADIC_CAIXA WHERE ID_ADIC_CAIXA = ? WITH LOCK")
                                        : QStringLiteral("SELECT VALOR, TIPO, DESCRICAO, DATA_RET AS DATA, HORA_RET AS HORA "
                                                         "FROM RET_CAIXA WHERE ID_RET_CAIXA = ? WITH LOCK"),
                              {id});
        // No row under the lock means another reversal already deleted it; that is reported as a
        // warning, not an error.
        if (l.vazia()) {
            e.situacao = Estorno::Situacao::JaEstornado;
            e.tipo = Mensagem::Tipo::Aviso;
            e.mensagem = reposicao ? kMsgReposicaoJaEstornada : kMsgRetiradaJaEstornada;
            return;
        }
        // The stored means decides: a row changed away from cash since it was read is refused.
        if (l.texto(QStringLiteral("TIPO")) != QLatin1String("Dinheiro")) {
            e.mensagem = reposicao ? kMsgSoReposicaoDinheiro : kMsgSoRetiradaDinheiro;
            return;
        }
        // The row as stored decides, whatever the screen read of it.
        Movimento guardado = m;
        // Only the description is taken from storage; origin and wording stay as the screen had
        // them.
        guardado.descricao = l.texto(QStringLiteral("DESCRICAO"));
        if (const QString r = recusaEstorno(guardado); !r.isEmpty()) {
            e.mensagem = r;
            return;
        }
        const Dinheiro valor = l.dinheiro(QStringLiteral("VALOR"));
        // Reversing an addition takes its amount out of the cash, reversing a withdrawal puts it
        // back; the stored VALOR is used, not the screen's.
        caixa = ControleCaixa(c, reposicao ? QStringLiteral("-") : QStringLiteral("+"), valor, QStringLiteral("N"));
        if (!caixa.sucesso) {
            // A lack of balance maps to SemSaldo; every other failure of ControleCaixa maps to
            // SemTurno.
            e.situacao = caixa.falha == ResultadoCaixa::Falha::SaldoInsuficiente ? Estorno::Situacao::SemSaldo
                                                                                  : Estorno::Situacao::SemTurno;
            e.tipo = caixa.tipo;
            e.mensagem = caixa.mensagem;
            return;
        }
        // The locked row must be deleted exactly once; any other count throws ErroSistema out of
        // the body.
        const int apagadas = c.executar(reposicao ? QStringLiteral("DELETE FROM ADIC_CAIXA WHERE ID_ADIC_CAIXA = ?")
                                                  : QStringLiteral("DELETE FROM RET_CAIXA WHERE ID_RET_CAIXA = ?"),
                                        {id});
        if (apagadas != 1)
            throw ErroSistema(QStringLiteral("O estorno não encontrou o lançamento %1 ao apagá-lo.").arg(id));
        // The log names the movement's own date and time, from the stored DATA and HORA columns.
        const QString dia = QDateTime(l.data(QStringLiteral("DATA")), l.hora(QStringLiteral("HORA"))).toString(kMomento);
        RegistrarLog(c, reposicao ? QStringLiteral("Estornou Reposição de ") + valor.formatado()
                                        + QStringLiteral(" em Dinheiro! (Reposiçao do dia ") + dia + QLatin1Char(')')
                                  : QStringLiteral("Estornou Retirada de ") + valor.formatado()
                                        + QStringLiteral(" em Dinheiro! (Retirada do dia ") + dia + QLatin1Char(')'));
        e.situacao = Estorno::Situacao::Feito;
        e.mensagem = reposicao ? kMsgReposicaoEstornada : kMsgRetiradaEstornada;
    });
    return e;
}

// ---------------------------------------------------------------- report

QStringList DadosRelatorio::resumo() const
{
    // The last wording is empty because the on-credit entry has its own text in the loop below.
    static const std::array<QString, kMeiosCaixa> meios = {
        QStringLiteral("Dinheiro"),        QStringLiteral("CC - Visa"),       QStringLiteral("CD - Visa"),
        QStringLiteral("CC - Mastercard"), QStringLiteral("CD - Mastercard"), QStringLiteral("CC - Hipercard"),
        QStringLiteral("Pix / Chq"),       QString()};
    QStringList r;
    // relatorio reads this list by position: entries at 0 to 7, exits at 8 to 14, the breakdown at
    // 15 and the column heading at 16.
    for (int i = 0; i < kMeiosCaixa; ++i)
        r << (i == int(MeioCaixa::APrazo) ? QStringLiteral("Entrada A Prazo: R$ ")
                                          : QStringLiteral("Entrada em ") + meios[std::size_t(i)] + QStringLiteral(": R$ "))
                + entrada[std::size_t(i)].formatado();
    // Exits list seven means: the on-credit means has no exit line.
    for (int i = 0; i < kMeiosCaixa - 1; ++i)
        r << QStringLiteral("Saída em ") + meios[std::size_t(i)] + QStringLiteral(": R$ ") + saida[std::size_t(i)].formatado();
    r << QStringLiteral("(*Diárias: R$ ") + diarias.formatado() + QStringLiteral(" *Despesas e Consumos: R$ ")
            + despesas.formatado() + QStringLiteral(" *(-)Descontos: R$ ") + descontos.formatado()
            + QStringLiteral(" *(+)Acréscimos: R$ ") + acrescimos.formatado() + QLatin1Char(')');
    r << QStringLiteral("Entradas (R$)          -          Saídas (R$)       =       Saldo Atual (R$)");
    return r;
}

DadosRelatorio montarRelatorio(const QList<Movimento> &entradas, const QList<Movimento> &saidas, bool detalhado)
{
    // Items point into the two input lists, which must outlive the loop below.
    struct Item {
        const Movimento *m;
        QString cd, tipo;
    };
    QList<Item> itens;
    for (const Movimento &m : entradas)
        itens.append({&m, QStringLiteral("+"), m.tipoRelatorio()});
    for (const Movimento &m : saidas)
        itens.append({&m, QStringLiteral("-"), m.tipoRelatorio()});
    // Merged by moment, then "+" before "-" (the plus sign sorts first), then wording; equal items
    // keep entries before exits.
    std::stable_sort(itens.begin(), itens.end(), [](const Item &a, const Item &b) {
        if (a.m->momento != b.m->momento)
            return a.m->momento < b.m->momento;
        if (a.cd != b.cd)
            return a.cd < b.cd;
        return a.tipo < b.tipo;
    });

    DadosRelatorio d;
    for (const Item &it : std::as_const(itens)) {
        const Movimento &m = *it.m;
        LinhaRelatorio l;
        l.tipo = it.tipo;
        l.cd = it.cd;
        l.momento = m.momento.toString(kMomento);
        l.total = m.total();
        l.usuario = m.usuario;
        // Only stays carry the four parts; every other row leaves them empty in its line.
        if (m.origem == Origem::Hospedagem) {
            l.diarias = m.diarias;
            l.consumos = m.consumos;
            l.desconto = m.desconto;
            l.acrescimo = m.acrescimo;
        }
        if (m.entrada()) {
            d.totalEntrada += l.total;
            d.diarias += m.diarias;
            d.despesas += m.consumos;
            d.descontos += m.desconto.value_or(Dinheiro());
            d.acrescimos += m.acrescimo.value_or(Dinheiro());
        } else {
            d.totalSaida += l.total;
        }
        const auto linhaMeio = [&](int i, Dinheiro v) {
            if (detalhado)
                l.detalhes << kRotulosRelatorio[std::size_t(i)] + v.formatado();
        };
        switch (m.origem) {
        case Origem::Hospedagem:
        case Origem::Consumo:
        case Origem::VariosConsumos: {
            // Stays spread over all eight means, sales over seven; every amount adds to the entry
            // sums, but only positive ones get a detail line.
            const int n = m.origem == Origem::Hospedagem ? kMeiosCaixa : kMeiosCaixa - 1;
            for (int i = 0; i < n; ++i) {
                const Dinheiro v = m.meios[std::size_t(i)];
                d.entrada[std::size_t(i)] += v;
                // Sales' means go into the same entry columns as stays, unlike calcular, which
                // keeps them apart in vendas.
                if (v.centavos() > 0)
                    linhaMeio(i, v);
            }
            break;
        }
        case Origem::Reposicao:
        case Origem::Retirada:
            // An addition counts its total under entries and a withdrawal under exits, in the
            // means named by formaPag; unknown wording counts in the totals only.
            if (const auto meio = meioDoTexto(m.formaPag)) {
                (m.origem == Origem::Reposicao ? d.entrada : d.saida)[std::size_t(*meio)] += l.total;
                linhaMeio(int(*meio), l.total);
            }
            break;
        // Advances count in the total entry but under no means.
        case Origem::Adiantados:
            break;
        }
        const int n = int(l.detalhes.size());
        if (n > 0) {
            // With detail lines the heights grow with their count: two lines give a band of 57
            // units and boxes of 51. A moment formatted with kMomento has 19 characters, so a
            // dated row without detail takes 38 and 34.
            l.alturaBanda = (n + 1) * 19;
            l.alturaHistorico = l.alturaDetalhe = (n + 1) * 17;
        } else if (l.tipo.size() > 40 || l.momento.size() > 10) {
            l.alturaBanda = 38;
            l.alturaHistorico = 34;
        } else {
            l.alturaBanda = 19;
            l.alturaHistorico = 17;
        }
        d.linhas << l;
    }
    return d;
}

// Units at 96 per inch become millimetres: 19 units give 19 x 25.4 / 96, about 5.03 mm.
double mmDeUnidades(int unidades) { return unidades * 25.4 / 96.0; }

Relatorio relatorio(const DadosRelatorio &d, const Periodo &p)
{
    Relatorio rel(kTituloRelatorio);
    // The header shows the period's full moments, not only its dates.
    rel.linhaCabecalho(QStringLiteral("(De: ") + p.de.toString(kMomento) + QStringLiteral("   Até: ")
                       + p.ate.toString(kMomento) + QLatin1Char(')'));
    using T = Relatorio::Tipo;
    // Nine columns, in the order of the cells built for each row below.
    rel.coluna(QStringLiteral("TIPO DE MOVIMENTAÇÃO"), 54);
    rel.coluna(QStringLiteral("+ / -"), 5, T::Texto, false, Relatorio::Alinhamento::Centro);
    // The moment's box is narrow: the date over the time.
    rel.coluna(QStringLiteral("DATA"), 22);
    rel.coluna(QStringLiteral("DIÁRIAS"), 13, T::Dinheiro);
    rel.coluna(QStringLiteral("DESPES."), 13, T::Dinheiro);
    rel.coluna(QStringLiteral("(-) DESC."), 11, T::Dinheiro);
    rel.coluna(QStringLiteral("(+)ACR."), 11, T::Dinheiro);
    rel.coluna(QStringLiteral("TOTAL R$"), 14, T::Dinheiro);
    rel.coluna(QStringLiteral("USUARIO"), 24);
    // The fee-inclusive parts are printed rounded to cents through Quatro::dinheiro; a row without
    // them gets an empty cell.
    const auto quatro = [](const std::optional<Quatro> &q) {
        return q ? Relatorio::Celula(q->dinheiro()) : Relatorio::Celula();
    };
    const auto dinheiro = [](const std::optional<Dinheiro> &v) {
        return v ? Relatorio::Celula(*v) : Relatorio::Celula();
    };
    for (const LinhaRelatorio &l : d.linhas) {
        // The detail lines go under the history, in its box.
        QString historico = l.tipo;
        for (const QString &det : l.detalhes)
            historico += QStringLiteral("\n    ") + det;
        QString momento = l.momento;
        // Only the first space becomes a line break, so "dd/MM/yyyy hh:mm:ss" prints as date over
        // time.
        if (const qsizetype espaco = momento.indexOf(QLatin1Char(' ')); espaco >= 0)
            momento[espaco] = QLatin1Char('\n');
        // A total of zero or less prints as an empty cell, as Movimento::total makes such rows
        // zero.
        const QList<Relatorio::Celula> celulas{historico, l.cd, momento, quatro(l.diarias),
                                              quatro(l.consumos), dinheiro(l.desconto), dinheiro(l.acrescimo),
                                              l.total.centavos() > 0 ? Relatorio::Celula(l.total) : Relatorio::Celula(),
                                              l.usuario};
        // The band is as high as its rule says, and higher when its history
        // needs more lines: every text is printed whole.
        rel.linhaAlta(celulas, mmDeUnidades(l.alturaBanda));
    }
    // A report without rows ends here, with no summary or closing lines.
    if (rel.vazio())
        return rel;
    const QStringList r = d.resumo();
    // Each summary label is the resumo text with the formatted amount cut from its end; the amount
    // goes in its own cell.
    for (int i = 0; i < kMeiosCaixa; ++i)
        rel.resumo(r[i].left(r[i].size() - d.entrada[std::size_t(i)].formatado().size()),
                   d.entrada[std::size_t(i)].formatado());
    for (int i = 0; i < kMeiosCaixa - 1; ++i) {
        const QString &t = r[kMeiosCaixa + i];
        rel.resumo(t.left(t.size() - d.saida[std::size_t(i)].formatado().size()), d.saida[std::size_t(i)].formatado());
    }
    // Position 15 is the breakdown of the parts, 16 the heading over the balance line that
    // follows.
    rel.fechamento(r[2 * kMeiosCaixa - 1]);
    rel.fechamento(r[2 * kMeiosCaixa]);
    // The closing line reads entries minus exits equal the balance from valorTotal.
    rel.fechamento(d.totalEntrada.formatado() + QStringLiteral("          -          ") + d.totalSaida.formatado()
                   + QStringLiteral("       =       ") + d.valorTotal().formatado());
    return rel;
}

} // namespace MovimentoFinanceiro
