/*
 * The occupancy chart model is built here. ler sums OCUPACAO nights of live stays
 * (WALK_IN.EXCLUIDO "N") per day of a month or per month of a year, and for monthly charts also
 * reads a divisor. mensal or anual then fill a Grafico that starts from vazio, setting titles, bar
 * values, labels and percentages. Numbers are written with a Brazilian Portuguese QLocale.
 * eixoInteiro and marcaDaBarra serve the drawing code, which sizes the axis and labels the bar
 * ends.
 */
#include "rooms/GrafOcupacao.h"
#include "base/UnitDM.h"

#include <QLocale>
#include <algorithm>

namespace GrafOcupacao {

namespace {

const QLocale &brasil()
{
    // The locale is built once, on the first call. It writes decimal commas and dot grouping, so
    // duasCasas(1234.5) gives "1.234,50".
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

QString diaDaSemana(const QDate &d)
{
    static const char *nomes[] = {"Segunda-Feira", "Terça-Feira", "Quarta-Feira", "Quinta-Feira",
                                  "Sexta-Feira",   "Sábado",      "Domingo"};
    // Qt numbers weekdays from 1 (Monday) to 7 (Sunday), hence the -1. An invalid date, such as
    // the 31st of a 30-day month, gives "---".
    return d.isValid() ? QString::fromUtf8(nomes[d.dayOfWeek() - 1]) : QStringLiteral("---");
}

QString rotuloTipo(Tipo t) { return t == Tipo::Diarias ? QStringLiteral("Diárias") : QStringLiteral("Leitos"); }

// a / b, or 0 when b is 0
double razao(double a, double b) { return b == 0 ? 0.0 : a / b; }

// Every entry starts with no bar, value 0 and text "-". Entries anual never fills (13 to 31) keep
// these values, and entry 0 never gets a bar.
Grafico vazio()
{
    Grafico g;
    for (int i = 0; i < kEntradas; ++i)
        g.entradas.append({false, 0, QStringLiteral("-")});
    return g;
}

} // namespace

QString nomeMes(int mes)
{
    static const char *nomes[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                  "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
    // A month outside 1..12 gives an empty string.
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

QString duasCasas(double v) { return brasil().toString(v, 'f', 2); }
QString umaCasa(double v) { return brasil().toString(v, 'f', 1); }

bool anoValido(int ano) { return ano >= 1900 && ano <= 9999; }

QString marcaDaBarra(const Entrada &e)
{
    // The text is cut at the last " (", so "DIA 3, Quinta-Feira - 1 (5,00 % de Ocupação)" loses
    // its percentage. A text without " (" is returned whole.
    const qsizetype fim = e.texto.lastIndexOf(QStringLiteral(" ("));
    return fim < 0 ? e.texto : e.texto.left(fim);
}

EixoInteiro eixoInteiro(qint64 maior)
{
    // The target is about 10% above maior plus one, and never below 1. The step is the smallest of
    // 1, 2 or 5 times a power of ten that gives at most ten intervals, and the top is the target
    // rounded up to a whole step. For example, maior 37 gives alvo 41; 41 exceeds 10 and 20 but
    // not 50, so passo is 5 and topo is 45.
    const qint64 alvo = std::max<qint64>(1, maior + maior / 10 + 1);
    qint64 passo = 1;
    for (qint64 base = 1;; base *= 10) {
        passo = 0;
        for (qint64 m : {1, 2, 5})
            if (alvo <= base * m * 10) {
                passo = base * m;
                break;
            }
        if (passo)
            break;
    }
    return {(alvo + passo - 1) / passo * passo, passo};
}

Grafico mensal(Tipo tipo, int mes, int ano, const QList<Dia> &dias, qint64 divisor)
{
    Grafico g = vazio();
    g.titulo = QStringLiteral("Gráfico de Ocupação por %1 de %2 de %3").arg(rotuloTipo(tipo), nomeMes(mes)).arg(ano);
    // one total per date, walked in date order
    QList<Dia> linhas = dias;
    // Sorting lets the single forward walk below match rows to days, whatever order the rows came
    // in.
    std::sort(linhas.begin(), linhas.end(), [](const Dia &a, const Dia &b) { return a.data < b.data; });
    qint64 total = 0;
    int linha = 0;
    // The loop always covers 31 days, and entry d holds day d. A day the month lacks makes an
    // invalid QDate, which gets value 0 and "---" but still a bar.
    for (int d = 1; d <= 31; ++d) {
        const QDate data(ano, mes, d);
        qint64 valor = 0;
        // Rows dated before the current day are skipped. If two rows share a date, only the first
        // is used; the second is skipped on the next day.
        while (linha < linhas.size() && data.isValid() && linhas[linha].data < data)
            ++linha;   // a row of another month has no day here
        if (data.isValid() && linha < linhas.size() && linhas[linha].data == data) {
            valor = linhas[linha].total;
            ++linha;
        }
        total += valor;
        // "Diárias": nights x 100 / rooms; "Leitos": guest-nights / beds x 100
        const double pct = tipo == Tipo::Diarias ? razao(double(valor * 100), double(divisor))
                                                 : razao(double(valor), double(divisor)) * 100;
        Entrada &e = g.entradas[d];
        e.barra = true;
        e.valor = valor;
        e.texto = QStringLiteral("DIA %1, %2 - %3 (%4 % de Ocupação)")
                      .arg(d)
                      .arg(diaDaSemana(data))
                      .arg(valor)
                      .arg(duasCasas(valor ? pct : 0));
    }
    // The average divides by the number of rows dated in the month, not by calendar days. For
    // example, a total of 90 over 3 rows gives 30,0, and with divisor 50 that line shows 60,00 %.
    const auto comDia = std::count_if(linhas.cbegin(), linhas.cend(), [&](const Dia &x) {
        return x.data.year() == ano && x.data.month() == mes;
    });
    g.tituloLegenda = QStringLiteral("TOTAL MENSAL - %1 (%2)").arg(total).arg(rotuloTipo(tipo));
    const double media = razao(double(total), double(comDia));
    g.entradas[0].texto = QStringLiteral("MÉDIA DIÁRIA - %1 (%2 % de Ocupação)")
                              .arg(umaCasa(media), duasCasas(razao(media, double(divisor)) * 100));
    return g;
}

Grafico anual(Tipo tipo, int ano, const QList<qint64> &meses)
{
    Grafico g = vazio();
    g.titulo = QStringLiteral("Gráfico de Ocupação por %1 de %2").arg(rotuloTipo(tipo)).arg(ano);
    // The year total sums every element given, so the percentages are shares of that sum.
    qint64 totalAno = 0;
    for (qint64 m : meses)
        totalAno += m;
    for (int m = 1; m <= 12; ++m) {
        // value() gives 0 past the end, so a list shorter than twelve leaves the remaining months
        // at zero.
        const qint64 valor = meses.value(m - 1);
        Entrada &e = g.entradas[m];
        e.barra = true;
        e.valor = valor;
        e.texto = QStringLiteral("MÊS %1, %2 (%3 % do Total)")
                      .arg(m)
                      .arg(valor)
                      .arg(duasCasas(valor ? razao(double(valor * 100), double(totalAno)) : 0));
    }
    g.tituloLegenda = QStringLiteral("TOTAL ANUAL - %1 (%2) (100,00%)").arg(totalAno).arg(rotuloTipo(tipo));
    // The monthly average always divides by 12, whether or not every month has figures.
    const double media = double(totalAno) / 12;
    g.entradas[0].texto = QStringLiteral("MÉDIA MENSAL - %1 (%2 % do Total)")
                              .arg(umaCasa(media), duasCasas(razao(media, double(totalAno)) * 100));
    return g;
}

QString textoLog(Periodo periodo, Tipo tipo, int mes, int ano)
{
    return QStringLiteral("Gráfico de Ocupação (") + nomeMes(mes) + QLatin1Char('/') + QString::number(ano)
        + QStringLiteral(")\rTipo:") + (periodo == Periodo::Mensal ? QStringLiteral("Mensal, ") : QStringLiteral("Anual, "))
        + (tipo == Tipo::Diarias ? QStringLiteral("Ocupação por UHs (Diárias)") : QStringLiteral("Ocupação por Leitos"));
}

Grafico ler(ConexaoBanco &c, Periodo periodo, Tipo tipo, int mes, int ano)
{
    // Nights of live stays; a night without its number of guests counts none.
    const QString medida = tipo == Tipo::Diarias ? QStringLiteral("COUNT(O.ID_ENTRADA)")
                                                 : QStringLiteral("CAST(COALESCE(SUM(O.QTD), 0) AS INTEGER)");
    if (periodo == Periodo::Anual) {
        // Months without a row stay 0. The month check guards the index against an unexpected
        // EXTRACT result.
        QList<qint64> meses(12, 0);
        for (const Linha &l : c.lerTodas(QStringLiteral("SELECT EXTRACT(MONTH FROM O.DATA) AS MES, ") + medida
                                             + QStringLiteral(" AS TOTAL FROM OCUPACAO O JOIN WALK_IN W ON "
                                                              "W.ID_WALK_IN = O.ID_ENTRADA WHERE O.DATA >= ? AND "
                                                              "O.DATA <= ? AND W.EXCLUIDO = 'N' GROUP BY 1"),
                                         {QDate(ano, 1, 1), QDate(ano, 12, 31)})) {
            const qint64 m = l.inteiro(QStringLiteral("MES"));
            if (m >= 1 && m <= 12)
                meses[m - 1] = l.inteiro(QStringLiteral("TOTAL"));
        }
        return anual(tipo, ano, meses);
    }
    // The range runs from the first to the last day of the month; for April, 1 to 30.
    const QDate inicio(ano, mes, 1);
    QList<Dia> dias;
    for (const Linha &l : c.lerTodas(QStringLiteral("SELECT O.DATA, ") + medida
                                         + QStringLiteral(" AS TOTAL FROM OCUPACAO O JOIN WALK_IN W ON "
                                                          "W.ID_WALK_IN = O.ID_ENTRADA WHERE O.DATA >= ? AND "
                                                          "O.DATA <= ? AND W.EXCLUIDO = 'N' GROUP BY O.DATA "
                                                          "ORDER BY O.DATA"),
                                     {inicio, inicio.addMonths(1).addDays(-1)}))
        dias.append({l.data(QStringLiteral("DATA")), l.inteiro(QStringLiteral("TOTAL"))});
    // "Diárias" divide by the rooms live now, "Leitos" by the beds of the settings.
    const qint64 divisor =
        tipo == Tipo::Diarias
            ? c.valor(QStringLiteral("SELECT COUNT(*) FROM UH WHERE EXCLUIDO = 'N'")).toLongLong()
            : c.valor(QStringLiteral("SELECT COALESCE(MAX(LEITOS), 0) FROM PARAMETROS")).toLongLong();
    return mensal(tipo, mes, ano, dias, divisor);
}

} // namespace GrafOcupacao
