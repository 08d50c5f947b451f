// The occupancy chart: its content built from the nights (labels, bars,
// percentages, averages, zero divisors), the log texts, the widget drawing
// that content and the landscape page with the chart as a picture.
#include "base/RelatorioPintura.h"
#include "base/Telas.h"
#include "rooms/GrafOcupacao.h"
#include "rooms/UnitGrafOcupacao.h"
#include "support/TelasTeste.h"

#include <QBarSet>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalBarSeries>
#include <QRadioButton>
#include <QSpinBox>
#include <QValueAxis>

#include <algorithm>

using namespace GrafOcupacao;

namespace {

// Fixture helpers that insert rooms, stays and nightly occupancy rows for the chart's database
// read.
class Grafico_ : public TelasTeste {
protected:
    // Inserts a room numbered '1' with situation 'L' and returns its ID; repeated calls make
    // several rooms with the same number, and "S" marks a room deleted.
    qint64 uh(const char *excluido = "N")
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO UH (NUMERO, SITUACAO, EXCLUIDO) VALUES ('1', 'L', ?) RETURNING ID_UH"),
                   {QString::fromLatin1(excluido)})
            .toLongLong();
    }
    // Inserts an open stay (BAIXA 'N') dated 1/1/2026 on the given room and returns its ID; "S"
    // cancels it.
    qint64 estadia(qint64 idUH, const char *excluido = "N")
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO WALK_IN (ID_UH, DATA_ENTRADA, BAIXA, EXCLUIDO) VALUES (?, ?, 'N', ?) "
                                  "RETURNING ID_WALK_IN"),
                   {idUH, QDate(2026, 1, 1), QString::fromLatin1(excluido)})
            .toLongLong();
    }
    // `n` nights of a stay on a day, with `qtd` guests each (null when < 0).
    void noites(qint64 estadia, const QDate &d, int n, int qtd = 2)
    {
        // Each iteration inserts one OCUPACAO row for the same date with VALOR 100. So n rows
        // count as n nights under Diarias, and each adds qtd guests under Leitos.
        for (int i = 0; i < n; ++i)
            banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, 100, ?)"),
                             {estadia, d, qtd < 0 ? QVariant() : QVariant(qtd)});
    }
};

} // namespace

TEST_F(Grafico_, MesComDiasSemLinhasPercentuaisEMediaSobreOsDiasComLinhas)
{
    // April 2026: nights only on days 3 and 17; 10 live rooms.
    const QList<Dia> dias{{QDate(2026, 4, 17), 2}, {QDate(2026, 4, 3), 4}};
    // The last argument is the divisor for percentages, here 10 live rooms. The days list is given
    // out of order, and each value lands on its own day's entry.
    const Grafico g = mensal(Tipo::Diarias, 4, 2026, dias, 10);
    // Entry 0 holds the average and entries 1 to 31 the days, so April still has a 31st entry.
    ASSERT_EQ(g.entradas.size(), 32);
    EXPECT_EQ(g.titulo, QStringLiteral("Gráfico de Ocupação por Diárias de ABRIL de 2026"));
    // Total 6 = 4 on day 3 plus 2 on day 17.
    EXPECT_EQ(g.tituloLegenda, QStringLiteral("TOTAL MENSAL - 6 (Diárias)"));
    EXPECT_FALSE(g.entradas[0].barra);
    // The average divides by days that have rows, not by the 30 days of April: 6 / 2 = 3,0, and 3
    // / 10 rooms = 30,00 %.
    EXPECT_EQ(g.entradas[0].texto, QStringLiteral("MÉDIA DIÁRIA - 3,0 (30,00 % de Ocupação)"));
    // Day 3 has 4 of 10 rooms, so it reads 40,00 %. Day 31 does not exist in April, so its weekday
    // reads "---" while it keeps a bar.
    const struct {
        int dia;
        qint64 valor;
        const char *texto;
    } casos[] = {
        {1, 0, "DIA 1, Quarta-Feira - 0 (0,00 % de Ocupação)"},
        {3, 4, "DIA 3, Sexta-Feira - 4 (40,00 % de Ocupação)"},
        {17, 2, "DIA 17, Sexta-Feira - 2 (20,00 % de Ocupação)"},
        {19, 0, "DIA 19, Domingo - 0 (0,00 % de Ocupação)"},
        {31, 0, "DIA 31, --- - 0 (0,00 % de Ocupação)"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dia);
        EXPECT_TRUE(g.entradas[c.dia].barra);
        EXPECT_EQ(g.entradas[c.dia].valor, c.valor);
        EXPECT_EQ(g.entradas[c.dia].texto, QString::fromUtf8(c.texto));
    }
    // Only days 3 and 17 carry a value above zero.
    int comBarra = 0;
    for (int d = 1; d <= 31; ++d)
        comBarra += g.entradas[d].valor > 0;
    EXPECT_EQ(comBarra, 2);

    // Leitos: 5 guest-nights of 20 beds read 25,00.
    const Grafico l = mensal(Tipo::Leitos, 12, 2026, {{QDate(2026, 12, 1), 5}}, 20);
    EXPECT_EQ(l.entradas[1].texto, QStringLiteral("DIA 1, Terça-Feira - 5 (25,00 % de Ocupação)"));
    EXPECT_EQ(l.tituloLegenda, QStringLiteral("TOTAL MENSAL - 5 (Leitos)"));
    EXPECT_EQ(l.entradas[0].texto, QStringLiteral("MÉDIA DIÁRIA - 5,0 (25,00 % de Ocupação)"));
}

TEST_F(Grafico_, AnoComTotalEMediaMensal)
{
    QList<qint64> meses(12, 9);    // 120 in the year: 9 a month...
    meses[2] = 30;                 // ...but March 30
    meses[3] = 0;                  // and April none
    const Grafico g = anual(Tipo::Diarias, 2026, meses);
    EXPECT_EQ(g.titulo, QStringLiteral("Gráfico de Ocupação por Diárias de 2026"));
    // Ten months of 9 plus March's 30 and April's 0 give the total of 120.
    EXPECT_EQ(g.tituloLegenda, QStringLiteral("TOTAL ANUAL - 120 (Diárias) (100,00%)"));
    EXPECT_EQ(g.entradas[3].valor, 30);
    // 30 / 120 = 25,00 % of the year's total.
    EXPECT_EQ(g.entradas[3].texto, QStringLiteral("MÊS 3, 30 (25,00 % do Total)"));
    EXPECT_EQ(g.entradas[4].texto, QStringLiteral("MÊS 4, 0 (0,00 % do Total)"));
    // The monthly average divides by all 12 months, April's zero included: 120 / 12 = 10,0, and 10
    // / 120 = 8,33 %.
    EXPECT_EQ(g.entradas[0].texto, QStringLiteral("MÉDIA MENSAL - 10,0 (8,33 % do Total)"));
    // the entries the annual chart does not use keep their dash and no bar
    EXPECT_FALSE(g.entradas[13].barra);
    EXPECT_EQ(g.entradas[31].texto, QStringLiteral("-"));
}

TEST_F(Grafico_, DivisoresZeroDaoZeroNuncaInfinito)
{
    // Each chart is built in the table and one entry's text is checked. With 0 live rooms or 0
    // beds, the days and the average keep their counts and only the percentage turns 0,00. A month
    // with no rows averages 0,0, and a year with no nights gives 0,00 % of its zero total.
    const struct {
        const char *caso;
        Grafico g;
        int entrada;
        const char *texto;
    } casos[] = {
        {"sem UH viva", mensal(Tipo::Diarias, 3, 2026, {{QDate(2026, 3, 2), 4}}, 0), 2,
         "DIA 2, Segunda-Feira - 4 (0,00 % de Ocupação)"},
        {"sem UH viva: média", mensal(Tipo::Diarias, 3, 2026, {{QDate(2026, 3, 2), 4}}, 0), 0,
         "MÉDIA DIÁRIA - 4,0 (0,00 % de Ocupação)"},
        {"LEITOS 0", mensal(Tipo::Leitos, 3, 2026, {{QDate(2026, 3, 2), 4}}, 0), 2,
         "DIA 2, Segunda-Feira - 4 (0,00 % de Ocupação)"},
        {"mês sem linhas", mensal(Tipo::Diarias, 3, 2026, {}, 10), 0, "MÉDIA DIÁRIA - 0,0 (0,00 % de Ocupação)"},
        {"ano sem noites", anual(Tipo::Leitos, 2026, QList<qint64>(12, 0)), 0, "MÉDIA MENSAL - 0,0 (0,00 % do Total)"},
        {"ano sem noites: mês", anual(Tipo::Leitos, 2026, QList<qint64>(12, 0)), 5, "MÊS 5, 0 (0,00 % do Total)"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(c.g.entradas[c.entrada].texto, QString::fromUtf8(c.texto));
    }
}

TEST_F(Grafico_, LidoDoBancoSemCanceladasNemQtdNula)
{
    // Two live rooms plus one deleted room. Only the two live ones divide Diarias, so 2 nights on
    // day 3 read 100,00 %.
    const qint64 u1 = uh(), u2 = uh();
    uh("S");   // a deleted room is no divisor
    const qint64 viva = estadia(u1);
    // Cancelled stay: its five nights on day 3 are left out of every count.
    const qint64 cancelada = estadia(u2, "S");
    // a room deleted later: its nights still count
    const qint64 antiga = estadia(uh("S"));
    noites(viva, QDate(2026, 4, 3), 1, 3);
    noites(antiga, QDate(2026, 4, 3), 1, -1);   // QTD null counts 0 guests
    noites(cancelada, QDate(2026, 4, 3), 5);
    noites(viva, QDate(2026, 4, 17), 1, 2);
    // 31 March falls outside the April chart but counts as March in the annual read.
    noites(viva, QDate(2026, 3, 31), 1);        // another month
    // LEITOS is the bed count that divides the Leitos percentages.
    parametro(QStringLiteral("LEITOS"), 20);

    const Grafico d = ler(banco(), Periodo::Mensal, Tipo::Diarias, 4, 2026);
    // Day 3: viva's night plus antiga's night = 2 of 2 live rooms.
    EXPECT_EQ(d.entradas[3].texto, QStringLiteral("DIA 3, Sexta-Feira - 2 (100,00 % de Ocupação)"));
    // Month total 3 = two nights on day 3 plus one on day 17.
    EXPECT_EQ(d.tituloLegenda, QStringLiteral("TOTAL MENSAL - 3 (Diárias)"));
    const Grafico l = ler(banco(), Periodo::Mensal, Tipo::Leitos, 4, 2026);
    // Guests on day 3: 3 + 0 (null QTD) = 3 of 20 beds, 15,00 %.
    EXPECT_EQ(l.entradas[3].texto, QStringLiteral("DIA 3, Sexta-Feira - 3 (15,00 % de Ocupação)"));
    // (3 + 2) / 2 days with rows = 2,5 guests, and 2,5 / 20 = 12,50 %.
    EXPECT_EQ(l.entradas[0].texto, QStringLiteral("MÉDIA DIÁRIA - 2,5 (12,50 % de Ocupação)"));
    // The month argument is passed, but the annual chart covers the whole year: 1 night in March
    // and 3 in April, total 4.
    const Grafico a = ler(banco(), Periodo::Anual, Tipo::Diarias, 4, 2026);
    EXPECT_EQ(a.tituloLegenda, QStringLiteral("TOTAL ANUAL - 4 (Diárias) (100,00%)"));
    EXPECT_EQ(a.entradas[3].texto, QStringLiteral("MÊS 3, 1 (25,00 % do Total)"));
    EXPECT_EQ(a.entradas[4].texto, QStringLiteral("MÊS 4, 3 (75,00 % do Total)"));
}

// The count axis: whole steps, at most ten intervals, the top past the
// longest bar, so no mark repeats a rounded value ("0 0 1 1 2").
TEST(GraficoEixo, MarcasInteirasSemRepeticao)
{
    // Each case holds the longest bar, the expected top and the expected step. For 95, a step of
    // 20 gives a top of 120 in six intervals; for 10, a step of 2 gives 12.
    const struct {
        qint64 maior, topo, passo;
    } casos[] = {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {9, 10, 1}, {10, 12, 2}, {30, 35, 5},
                 {95, 120, 20}, {1000, 1200, 200}, {123456, 140000, 20000}};
    // Besides the exact values, each axis must split evenly, keep to ten intervals and reach past
    // the longest bar; every failure names the input.
    for (const auto &c : casos) {
        const EixoInteiro e = eixoInteiro(c.maior);
        EXPECT_EQ(e.topo, c.topo) << c.maior;
        EXPECT_EQ(e.passo, c.passo) << c.maior;
        EXPECT_EQ(e.topo % e.passo, 0) << c.maior;
        EXPECT_LE(e.topo / e.passo, 10) << c.maior;
        EXPECT_GT(e.topo, c.maior) << c.maior;
    }
}

TEST_F(Grafico_, TelaDesenhaOConteudoRegistraEImprimeEmPaisagem)
{
    const qint64 e = estadia(uh());
    // One room and one night on 3 December, so the chart has one nonzero bar.
    noites(e, QDate(2026, 12, 3), 1);
    TFrmGrafOcupacao f;
    EXPECT_EQ(f.cbMes->currentText(), QStringLiteral("DEZEMBRO"));
    EXPECT_EQ(f.edtAno->value(), 2026);
    // Annual mode disables the month combo, and monthly mode enables it again.
    f.rbAnual->click();
    EXPECT_FALSE(f.cbMes->isEnabled());
    f.rbMensal->click();
    EXPECT_TRUE(f.cbMes->isEnabled());

    // a year out of range: said, nothing read, nothing logged
    f.edtAno->setValue(1899);
    // The message is registered before the click; pendentes() at 0 confirms it was shown.
    msg->esperar(kMsgAnoInvalido);
    f.btnVisualizarClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(logs(), QStringList());
    f.edtAno->setValue(2026);

    f.btnVisualizarClick();
    // esticado() is true after viewing and is checked false again after printing.
    EXPECT_TRUE(f.esticado());
    // the widget draws the tested content: 32 entries with their bars (Qt
    // stacks the sets from the bottom, so the last entry goes in first)
    const Grafico &g = f.grafico();
    // The first series must be a horizontal bar series with one set per entry.
    auto *serie = qobject_cast<QHorizontalBarSeries *>(f.Chart1->chart()->series().value(0));
    ASSERT_NE(serie, nullptr);
    ASSERT_EQ(serie->count(), 32);
    for (int i = 0; i < 32; ++i) {
        // Set 31 - i holds entry i: its label and single value both match the content.
        EXPECT_EQ(serie->barSets()[31 - i]->label(), g.entradas[i].texto);
        EXPECT_EQ(serie->barSets()[31 - i]->at(0), double(g.entradas[i].valor));
    }
    // 3 December 2026 is a Thursday; 1 night of 1 live room reads 100,00 %.
    EXPECT_EQ(g.entradas[3].texto, QStringLiteral("DIA 3, Quinta-Feira - 1 (100,00 % de Ocupação)"));
    // the legend, from the top, lists the entries in order, each line level
    // with its own bar: day 3's line beside the only red bar
    f.resize(1000, 700);
    f.show();
    QCoreApplication::processEvents();
    QList<QGraphicsSimpleTextItem *> legenda, marcas;
    // Text items carrying data key 1 are bar marks; all the others are legend lines.
    for (QGraphicsItem *i : f.Chart1->chart()->childItems())
        if (auto *t = qgraphicsitem_cast<QGraphicsSimpleTextItem *>(i))
            (t->data(1).isValid() ? marcas : legenda) << t;   // item data 1: a bar's mark
    // Sorted top to bottom, so the i-th line can be matched with entry i.
    std::sort(legenda.begin(), legenda.end(), [](auto *a, auto *b) { return a->scenePos().y() < b->scenePos().y(); });
    QStringList textos;
    for (auto *t : legenda)
        textos << t->text();
    QStringList esperados;
    for (const Entrada &e : g.entradas)
        esperados << e.texto;
    EXPECT_EQ(textos, esperados);
    ASSERT_EQ(legenda.size(), 32);
    // Scans the left half of the grabbed view for pure red, stopping each row at its first red
    // pixel. de and ate keep the first and last red rows, which bound day 3's bar.
    const QImage tela = f.Chart1->grab().toImage();
    int de = -1, ate = -1;
    for (int y = 0; y < tela.height(); ++y)
        for (int x = 0; x < tela.width() / 2; ++x) {
            const QColor c = tela.pixelColor(x, y);
            if (c.red() > 240 && c.green() < 20 && c.blue() < 20) {
                if (de < 0)
                    de = y;
                ate = y;
                break;
            }
        }
    ASSERT_GE(de, 0);
    // View-space y of legend line i's centre.
    auto meio = [&](int i) { return f.Chart1->mapFromScene(legenda[i]->sceneBoundingRect().center()).y(); };
    // Spacing between two adjacent legend lines, used as the tolerance unit below.
    const int linha = meio(4) - meio(3);
    EXPECT_GT(linha, 0);
    // The red bar's middle row must lie within half a line of day 3's legend line.
    EXPECT_LE(std::abs((de + ate) / 2 - meio(3)), linha / 2 + 1);
    // every bar carries its day and count at its end, level with its legend
    // line; day 3's mark stands past the end of its red bar
    ASSERT_EQ(marcas.size(), 31);
    std::sort(marcas.begin(), marcas.end(), [](auto *a, auto *b) { return a->scenePos().y() < b->scenePos().y(); });
    // A mark reads the legend text up to the count, without the percentage.
    EXPECT_EQ(marcas[2]->text(), QStringLiteral("DIA 3, Quinta-Feira - 1"));
    EXPECT_EQ(marcas[0]->text(), QStringLiteral("DIA 1, Terça-Feira - 0"));
    for (int i = 0; i < marcas.size(); ++i)
        EXPECT_LE(std::abs(f.Chart1->mapFromScene(marcas[i]->sceneBoundingRect().center()).y() - meio(i + 1)), 1) << i;
    // Last red pixel on the bar's middle row, which is the right end of the bar.
    int fimBarra = 0;
    for (int x = 0; x < tela.width(); ++x) {
        const QColor c = tela.pixelColor(x, (de + ate) / 2);
        if (c.red() > 240 && c.green() < 20 && c.blue() < 20)
            fimBarra = x;
    }
    EXPECT_GE(f.Chart1->mapFromScene(marcas[2]->sceneBoundingRect().topLeft()).x(), fimBarra);
    // the count axis reads whole numbers, each once: 0, 1, 2
    auto *eixo = qobject_cast<QValueAxis *>(f.Chart1->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(eixo, nullptr);
    EXPECT_EQ(eixo->min(), 0);
    EXPECT_EQ(eixo->max(), 2);
    EXPECT_EQ(eixo->tickCount(), 3);
    EXPECT_TRUE(f.Chart1->chart()->title().contains(QStringLiteral("TOTAL MENSAL - 1 (Diárias)")));
    // The rejected year 1899 logged nothing, so this is the only LOG row at this point.
    const Linha log = banco().ler(QStringLiteral("SELECT OPERACAO, ANTES FROM LOG"));
    EXPECT_EQ(log.texto(QStringLiteral("OPERACAO")), QStringLiteral("Vizualização de Gráfico"));
    // ANTES joins the period line and the type line with a carriage return.
    EXPECT_EQ(log.texto(QStringLiteral("ANTES")),
              QStringLiteral("Gráfico de Ocupação (DEZEMBRO/2026)\rTipo:Mensal, Ocupação por UHs (Diárias)"));

    // printing through the print dialog: the chart on a landscape page as a
    // picture; logged only when the dialog printed
    f.rbAnual->click();
    // paginaImpressa builds the page that printing sends, so it can be inspected without a
    // printer.
    const Relatorio rel = f.paginaImpressa();
    EXPECT_TRUE(rel.paisagem());
    const QSizeF pagina = rel.tamanhoPagina();
    EXPECT_GT(pagina.width(), pagina.height());
    int figuras = 0;
    for (const Relatorio::Banda &b : rel.bandas())
        if (b.tipo == Relatorio::TipoBanda::Figura) {
            ++figuras;
            EXPECT_FALSE(b.imagem.isNull());
            EXPECT_GT(b.tamanho.width(), b.tamanho.height());
            // the chart is drawn: its red bar is in the picture
            bool vermelho = false;
            // Samples every second pixel until one pure red pixel is found.
            for (int y = 0; y < b.imagem.height() && !vermelho; y += 2)
                for (int x = 0; x < b.imagem.width() && !vermelho; x += 2) {
                    const QColor c = b.imagem.pixelColor(x, y);
                    vermelho = c.red() > 240 && c.green() < 20 && c.blue() < 20;
                }
            EXPECT_TRUE(vermelho);
        }
    EXPECT_EQ(figuras, 1);
    int dialogos = 0;
    bool imprime = false;
    // The dialog must offer landscape. It is pointed at a PDF file and accepted only when imprime
    // is set.
    Telas::interceptar<QPrintDialog>([&](QPrintDialog *d) {
        ++dialogos;
        EXPECT_EQ(d->printer()->pageLayout().orientation(), QPageLayout::Landscape);
        d->printer()->setOutputFormat(QPrinter::PdfFormat);
        d->printer()->setOutputFileName(pasta() + QStringLiteral("/ocupacao.pdf"));
        return int(imprime ? QDialog::Accepted : QDialog::Rejected);
    });
    // The rejected dialog adds no print line to the log.
    f.btnImprimirClick(); // cancelled
    imprime = true;
    f.btnImprimirClick();
    EXPECT_EQ(dialogos, 2);
    EXPECT_FALSE(f.esticado());
    // The file exists with over 1000 bytes after the accepted print.
    EXPECT_GT(QFileInfo(pasta() + QStringLiteral("/ocupacao.pdf")).size(), 1000);
    // Entries read user|operation: three views and a single print, from the accepted dialog.
    EXPECT_EQ(logs(), (QStringList{"ADMIN|Vizualização de Gráfico", "ADMIN|Vizualização de Gráfico",
                                   "ADMIN|Vizualização de Gráfico", "ADMIN|Impressão de Gráfico"}));
    // The print log holds only the chart title, without period or type.
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT ANTES FROM LOG WHERE OPERACAO = 'Impressão de Gráfico'")).toString(),
              QStringLiteral("Gráfico de Ocupação"));
    // Two of the view lines name the annual type, both written after the switch to annual.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ANTES = ?"),
                     {QStringLiteral("Gráfico de Ocupação (DEZEMBRO/2026)\rTipo:Anual, Ocupação por UHs (Diárias)")}),
              2);
}
