// The financial chart: the texts of its bars, legend and title for months
// and years (a short February, exact shares, the 8,33 % average, a month or
// a period without money), the sums read from the entries view and the
// withdrawals, the screen's drawing, Esc, the log lines, and the chart
// printed on a landscape page.
#include "base/Relatorio.h"
#include "base/RelatorioPintura.h"
#include "base/Telas.h"
#include "finance/GrafFinanceiro.h"
#include "finance/UnitGrafFinanceiro.h"
#include "support/TelasTeste.h"

#include <QChartView>
#include <QComboBox>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace GrafFinanceiro;

namespace {

// The expected texts carry accented letters, so every literal is built as UTF-8 before it is
// compared.
QString u8(const char *t) { return QString::fromUtf8(t); }
// Builds a Dinheiro from money text with a comma before the cents, such as "0,40".
Dinheiro r(const char *t) { return Dinheiro::deTextoOuErro(QString::fromUtf8(t)); }

// The fixture gives the screen tests the database (banco), the log lines (logs), key presses, the
// expected messages (msg), a work folder (pasta) and the row counter (contar).
class Grafico_ : public TelasTeste {};

} // namespace

TEST(GrafFinanceiroTextos, BarrasLegendasEMedias)
{
    // February 2026: no 29th to 31st; the 3rd had a movement of 0,00; the
    // 10th brought 0,40 of the month's 40,00 (1,00 %, not 0,00 %).
    const Grafico g = mensal(Tipo::Entradas, 2, 2026,
                             {{QDate(2026, 2, 10), r("0,40")}, {QDate(2026, 2, 3), r("0,00")},
                              {QDate(2026, 2, 20), r("39,60")}});
    // The cases read bars 0 to 31: bar 0 is the average and bars 1 to 31 are the days.
    ASSERT_EQ(g.barras.size(), kEntradas);
    EXPECT_EQ(g.titulo, u8("Gráfico Financeiro de Entradas (R$) de FEVEREIRO de 2026"));
    EXPECT_EQ(g.tituloLegenda, u8("TOTAL MENSAL - R$ 40,00 (100,00%)"));
    // marca is the text on the bar and legenda is the text in the legend. They differ on purpose:
    // for some empty days the legend has no space in "R$0,00", and the mark on day 3 lacks "do
    // Total".
    struct Caso {
        int indice;
        const char *marca, *legenda;
        const char *valor;
    };
    // The average here is 40,00 / 3 = 13,33, which is 33,33 % of 40,00. The divisor is the three
    // days that had movements, the 0,00 day included, not the 28 days of February. Day 10 gives
    // 0,40 / 40,00 = 1,00 %, and day 20 gives 39,60 / 40,00 = 99,00 %.
    const Caso casos[] = {
        {0, "", "MÉDIA DIÁRIA - R$ 13,33 (33,33 % do Total)", "0,00"},
        {1, "DIA 1, Domingo - R$ 0,00 (0,00 % do Total)", "DIA 1, Domingo - R$0,00 (0,00 % do Total)", "0,00"},
        {3, "DIA 3, Terça-Feira - R$ 0,00 (0,00 %)", "DIA 3, Terça-Feira - R$ 0,00 (0,00 % do Total)", "0,00"},
        {10, "DIA 10, Terça-Feira - R$ 0,40 (1,00 % do Total)", "DIA 10, Terça-Feira - R$ 0,40 (1,00 % do Total)", "0,40"},
        {20, "DIA 20, Sexta-Feira - R$ 39,60 (99,00 % do Total)", "DIA 20, Sexta-Feira - R$ 39,60 (99,00 % do Total)", "39,60"},
        {28, "DIA 28, Sábado - R$ 0,00 (0,00 % do Total)", "DIA 28, Sábado - R$0,00 (0,00 % do Total)", "0,00"},
        {29, "DIA 29, --- - R$ 0,00 (0,00 % do Total)", "DIA 29, --- - R$0,00 (0,00 % do Total)", "0,00"},
        {31, "DIA 31, --- - R$ 0,00 (0,00 % do Total)", "DIA 31, --- - R$0,00 (0,00 % do Total)", "0,00"},
    };
    for (const Caso &c : casos) {
        // A failing case reports which bar index it was checking.
        SCOPED_TRACE(c.indice);
        EXPECT_EQ(g.barras[c.indice].marca, u8(c.marca));
        EXPECT_EQ(g.barras[c.indice].legenda, u8(c.legenda));
        EXPECT_EQ(g.barras[c.indice].valor.formatado(), u8(c.valor));
    }

    // A year of 120,00 with an empty February: the average is 8,33 % of it.
    QList<Soma> meses;
    // January holds 20,00 and the ten other months hold 10,00 each, so the year totals 120,00.
    // February has no entry at all.
    for (int m = 1; m <= 12; ++m)
        if (m != 2)
            meses.append({QDate(2025, m, 1), m == 1 ? r("20,00") : r("10,00")});
    // Unlike the month, the yearly average divides by all 12 months: 120,00 / 12 = 10,00, and
    // 10,00 / 120,00 = 8,33 %. January's share is 20,00 / 120,00 = 16,67 %.
    const Grafico a = anual(Tipo::Saidas, 2025, meses);
    EXPECT_EQ(a.titulo, u8("Gráfico Financeiro de Saídas (R$) de 2025"));
    EXPECT_EQ(a.tituloLegenda, u8("TOTAL ANUAL - R$ 120,00 (100,00%)"));
    EXPECT_EQ(a.barras[0].legenda, u8("MÉDIA MENSAL - R$ 10,00 (8,33 % do Total)"));
    EXPECT_EQ(a.barras[1].marca, u8("MÊS 1,  - R$ 20,00 (16,67 % do Total)"));
    EXPECT_EQ(a.barras[2].marca, u8("MÊS 2,  - R$ 0,00 (0,00 %)"));
    EXPECT_EQ(a.barras[2].legenda, u8("MÊS 2,  - R$0,00 (0,00 % do Total)"));
    // Bar 13 lies past the twelve months and its legend is just a dash.
    EXPECT_EQ(a.barras[13].legenda, QStringLiteral("-"));

    // Nothing in the period: zeros, no division.
    const Grafico z = mensal(Tipo::Saidas, 4, 2026, {});
    // With no money in the period, the total still reads 100,00 % and the average reads 0,00 %.
    EXPECT_EQ(z.tituloLegenda, u8("TOTAL MENSAL - R$ 0,00 (100,00%)"));
    EXPECT_EQ(z.barras[0].legenda, u8("MÉDIA DIÁRIA - R$ 0,00 (0,00 % do Total)"));
    EXPECT_EQ(z.barras[31].marca, u8("DIA 31, --- - R$ 0,00 (0,00 % do Total)"));
    EXPECT_EQ(anual(Tipo::Entradas, 2026, {}).barras[0].legenda, u8("MÉDIA MENSAL - R$ 0,00 (0,00 % do Total)"));
}

TEST_F(Grafico_, SomasLidasDaVisaoEDasRetiradas)
{
    const QDate d(2026, 3, 5);
    // Two entries of 10,50 on the 5th make the 21,00 on day 5.
    banco().executar(QStringLiteral("INSERT INTO ADIC_CAIXA (DATA_ADIC, HORA_ADIC, VALOR, TIPO) VALUES (?, '08:00', 10.5, 'Dinheiro')"), {d});
    banco().executar(QStringLiteral("INSERT INTO ADIC_CAIXA (DATA_ADIC, HORA_ADIC, VALOR, TIPO) VALUES (?, '09:00', 10.5, 'Dinheiro')"), {d});
    // The loose-expense row on the 6th counts as an entry: its DINHEIRO 4 plus VISA 5 give 9,00.
    // The month totals 30,00, and its average is 30,00 / 2 days = 15,00 (50,00 %).
    banco().executar(QStringLiteral("INSERT INTO V_DESPESA_AVULSA (DATA, HORA, DINHEIRO, VISA) VALUES (?, '10:00', 4, 5)"), {d.addDays(1)});
    // Withdrawals: the date counts, not the time.
    for (const char *h : {"00:00:00", "23:59:59"})
        banco().executar(QStringLiteral("INSERT INTO RET_CAIXA (DATA_RET, HORA_RET, VALOR, TIPO) VALUES (?, ?, 7, 'Dinheiro')"),
                         {d, QTime::fromString(QString::fromLatin1(h), QStringLiteral("hh:mm:ss"))});
    // This withdrawal falls in April, so it only shows in the yearly chart.
    banco().executar(QStringLiteral("INSERT INTO RET_CAIXA (DATA_RET, HORA_RET, VALOR, TIPO) VALUES (?, '12:00', 100, 'Dinheiro')"),
                     {QDate(2026, 4, 1)});
    const Grafico e = ler(banco(), Periodo::Mensal, Tipo::Entradas, 3, 2026);
    EXPECT_EQ(e.total.formatado(), u8("30,00"));
    EXPECT_EQ(e.barras[5].marca, u8("DIA 5, Quinta-Feira - R$ 21,00 (70,00 % do Total)"));
    EXPECT_EQ(e.barras[6].marca, u8("DIA 6, Sexta-Feira - R$ 9,00 (30,00 % do Total)"));
    EXPECT_EQ(e.barras[0].legenda, u8("MÉDIA DIÁRIA - R$ 15,00 (50,00 % do Total)"));
    const Grafico s = ler(banco(), Periodo::Mensal, Tipo::Saidas, 3, 2026);
    // Both withdrawals of 7 on the 5th count, at the first and the last second of the day, giving
    // 14,00.
    EXPECT_EQ(s.barras[5].valor.formatado(), u8("14,00"));
    // The month argument is still passed, yet the bars cover the whole year. March holds 14,00 and
    // April holds 100,00, out of 114,00: that is 12,28 % and 87,72 %.
    const Grafico sa = ler(banco(), Periodo::Anual, Tipo::Saidas, 3, 2026);
    EXPECT_EQ(sa.barras[3].marca, u8("MÊS 3,  - R$ 14,00 (12,28 % do Total)"));
    EXPECT_EQ(sa.barras[4].marca, u8("MÊS 4,  - R$ 100,00 (87,72 % do Total)"));
}

TEST_F(Grafico_, TelaDesenhaRegistraEscEImprimeEmPaisagem)
{
    banco().executar(QStringLiteral("INSERT INTO RET_CAIXA (DATA_RET, HORA_RET, VALOR, TIPO) VALUES (?, '08:00', 40, 'Dinheiro')"),
                     {QDate(2026, 12, 3)});
    TFrmGrafFinanceiro f;
    // Today's month and year at show.
    EXPECT_EQ(f.cbMes->currentText(), QStringLiteral("DEZEMBRO"));
    EXPECT_EQ(f.edtAno->value(), 2026);
    f.rbSaidas->setChecked(true);
    f.show();
    // Viewing the chart stretches the window and writes one log line, user|operation. The LOG
    // row's ANTES column joins the title and the type with a carriage return.
    f.btnVisualizarClick();
    EXPECT_TRUE(f.esticado());
    EXPECT_EQ(f.grafico().barras[3].valor.formatado(), u8("40,00"));
    EXPECT_EQ(logs().last(), u8("ADMIN|Vizualização de Gráfico"));
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT FIRST 1 ANTES FROM LOG ORDER BY ID_LOG DESC")).texto(QStringLiteral("ANTES")),
              u8("Gráfico Financeiro (DEZEMBRO/2026)\rTipo:Mensal, Saídas (R$)"));
    // The bars drawn: red pixels in the picture of the chart.
    const QImage img = f.imagem(QSize(900, 600));
    // Setting the variable saves the picture to that path, so it can be looked at by hand.
    if (!qEnvironmentVariableIsEmpty("ZV_GRAVAR_GRAFICO"))
        img.save(qEnvironmentVariable("ZV_GRAVAR_GRAFICO"));
    int vermelhos = 0;
    // Only every second pixel in each direction is sampled. More than 50 pure red samples show
    // that the bars were drawn.
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            if (img.pixelColor(x, y) == QColor(255, 0, 0))
                ++vermelhos;
    EXPECT_GT(vermelhos, 50);

    // Esc on "Visualizar": first back to the normal window, then closed.
    f.btnVisualizar->setFocus();
    // The first Esc only leaves the stretched view and keeps the window open; the second Esc
    // closes it.
    tecla(f.btnVisualizar, Qt::Key_Escape);
    EXPECT_FALSE(f.esticado());
    EXPECT_TRUE(f.isVisible());
    tecla(f.btnVisualizar, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());

    // Printed through the print dialog: landscape, the chart as a picture,
    // then the window restored; a cancelled dialog prints and logs nothing.
    f.rbAnual->setChecked(true);
    // The yearly chart is laid out as one landscape page whose first band is the chart as a
    // figure.
    const Relatorio rel = f.paginaImpressa();
    EXPECT_TRUE(rel.paisagem());
    EXPECT_GT(rel.tamanhoPagina().width(), rel.tamanhoPagina().height());
    EXPECT_EQ(rel.bandas().value(0).tipo, Relatorio::TipoBanda::Figura);
    EXPECT_EQ(rel.paginas().size(), 1);
    const QString pdf = pasta() + QStringLiteral("/grafico.pdf");
    // The cancelled pass runs first, so the PDF is expected to be larger than 1000 bytes only
    // after the accepted pass.
    for (const bool imprime : {false, true}) {
        SCOPED_TRACE(imprime);
        int dialogos = 0;
        // The dialog is answered here and never shown. It must already arrive set to landscape,
        // and it sends the output to the PDF file.
        Telas::interceptar<QPrintDialog>([&](QPrintDialog *d) {
            ++dialogos;
            EXPECT_EQ(d->printer()->pageLayout().orientation(), QPageLayout::Landscape);
            d->printer()->setOutputFormat(QPrinter::PdfFormat);
            d->printer()->setOutputFileName(pdf);
            return int(imprime ? QDialog::Accepted : QDialog::Rejected);
        });
        f.btnImprimirClick();
        EXPECT_EQ(dialogos, 1);
        EXPECT_FALSE(f.esticado());
        EXPECT_EQ(QFileInfo(pdf).size() > 1000, imprime);
        // A cancelled print adds no log line, so the last line is still the earlier viewing line.
        EXPECT_EQ(logs().last(), imprime ? u8("ADMIN|Impressão de Gráfico") : u8("ADMIN|Vizualização de Gráfico"));
    }
    // Across both passes only the accepted print was logged.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO = ?"), {u8("Impressão de Gráfico")}), 1);

    // A year outside 1900..9999: told, nothing read or logged.
    const qint64 antes = contar(QStringLiteral("SELECT COUNT(*) FROM LOG"));
    f.edtAno->setValue(1899);
    // The invalid-year message is announced before the click that raises it. With 1899, the click
    // reads nothing and adds no LOG row.
    msg->esperar(kMsgAnoInvalido);
    f.btnVisualizarClick();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG")), antes);
}
