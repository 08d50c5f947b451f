/*
 * Shows a dialog where the user picks a monthly or yearly period, occupancy by daily rates or by
 * beds, and a month and year, then charts the result as horizontal bars. gerar checks the year,
 * reads a Grafico into m_grafico, and redraws it with the static desenhar, which the printed page
 * and imagem share. It then stretches the dialog over a maximised window, and restaurar undoes
 * that. desenhar tags its own text items with item data, so that posicionarLegenda can find them
 * and lay them beside their bars whenever the plot area changes. Esc on Visualizar first restores
 * a stretched chart and only then closes the dialog.
 */
#include "rooms/UnitGrafOcupacao.h"
#include "base/CabecalhoTela.h"
#include "base/GraficoPagina.h"
#include "base/Mensagem.h"
#include "base/Relatorio.h"
#include "base/RelatorioPintura.h"
#include "base/Relogio.h"
#include "base/TelaRelatorio.h"
#include "base/Telas.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QKeyEvent>
#include <QLabel>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

TFrmGrafOcupacao *FrmGrafOcupacao = nullptr;

using namespace GrafOcupacao;

namespace {

// Fraction of the plot height the bars fill, centred. posicionarLegenda uses the same fraction, so
// the legend lines stay level with the bars.
constexpr qreal kLarguraBarras = 0.95;
constexpr int kChaveLegenda = 0;   // item data: the entry's index (a legend line)
constexpr int kChaveMarca = 1;     // item data: the entry's index (a bar's mark)
constexpr int kChaveValor = 2;     // item data: the bar's length (a bar's mark)

// The legend: one line per entry, beside its own bar (day 1 on top), its
// text sized to the bars' height. Qt's own legend spaces its entries too far
// apart for 32 of them on an ordinary screen, so the chart draws its own.
// Each bar carries its mark at its end: the entry's day (or month) and count.
void posicionarLegenda(QChart *chart)
{
    QList<QGraphicsSimpleTextItem *> textos, marcas;
    for (QGraphicsItem *i : chart->childItems())
        if (auto *t = qgraphicsitem_cast<QGraphicsSimpleTextItem *>(i)) {
            // Legend lines are tested first. A mark never carries key 0, so it always reaches the
            // else branch.
            if (t->data(kChaveLegenda).isValid())
                textos << t;
            else if (t->data(kChaveMarca).isValid())
                marcas << t;
        }
    // With no legend lines there is nothing to lay out, and the margins stay as desenhar left
    // them.
    if (textos.isEmpty())
        return;
    const QRectF area = chart->plotArea();
    // Each entry's slot height. For example, a plot 400 px high with 31 entries gives 400 × 0.95 /
    // 31 ≈ 12.26 px, and the font is then clamp(int(9.8), 6, 14) = 9 px.
    const qreal linha = area.height() * kLarguraBarras / textos.size();
    QFont f = chart->font();
    f.setPixelSize(std::clamp(int(linha * 0.8), 6, 14));
    const QFontMetricsF m(f);
    qreal largura = 0;
    for (QGraphicsSimpleTextItem *t : textos) {
        t->setFont(f);
        largura = std::max(largura, m.horizontalAdvance(t->text()));
    }
    // The bars leave (1 − 0.95) / 2 of the height free above them. For a 400 px plot that puts the
    // first slot 10 px below the top.
    const qreal topo = area.top() + area.height() * (1 - kLarguraBarras) / 2;
    for (QGraphicsSimpleTextItem *t : textos) {
        const int i = t->data(kChaveLegenda).toInt();
        // Line i is centred vertically on slot i and sits 14 px right of the plot, inside the
        // right margin set below.
        t->setPos(area.right() + 14, topo + (i + 0.5) * linha - m.height() / 2);
    }
    const QList<QAbstractSeries *> series = chart->series();
    for (QGraphicsSimpleTextItem *t : marcas) {
        t->setFont(f);
        const int i = t->data(kChaveMarca).toInt();
        // The mark starts 4 px past the x where the bar's value maps on the first series. If there
        // is no series, it starts at the plot's left edge.
        const qreal fim = series.isEmpty() ? area.left()
                                           : chart->mapToPosition(QPointF(t->data(kChaveValor).toDouble(), 0),
                                                                  series.first()).x();
        t->setPos(fim + 4, topo + (i + 0.5) * linha - m.height() / 2);
    }
    // room on the right for the longest line (only the width changes, so the
    // lines keep their places)
    const int direita = int(largura) + 24;
    // A changed margin moves the plot area, which fires plotAreaChanged and runs this function
    // again. This comparison lets that second run end without another change.
    if (chart->margins().right() != direita) {
        QMargins mg = chart->margins();
        mg.setRight(direita);
        chart->setMargins(mg);
    }
}

} // namespace

// Starts with Mensal and Diarias checked and with today's month and year. It draws an empty
// Grafico, so the chart starts without series or title.
TFrmGrafOcupacao::TFrmGrafOcupacao(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(kTitulo);
    auto *layout = new QVBoxLayout(this);
    imgCabecalho = criarCabecalhoTela(this);
    imgCabecalho->setPixmap(imagemPadrao());
    layout->addWidget(imgCabecalho);

    m_opcoes = new QWidget(this);
    auto *linha = new QHBoxLayout(m_opcoes);
    linha->setContentsMargins(0, 0, 0, 0);
    auto *grpPeriodo = new QGroupBox(QStringLiteral("   Período do Gráfico:   "), m_opcoes);
    auto *lp = new QVBoxLayout(grpPeriodo);
    rbMensal = new QRadioButton(QStringLiteral("Mensal"), grpPeriodo);
    rbAnual = new QRadioButton(QStringLiteral("Anual"), grpPeriodo);
    lp->addWidget(rbMensal);
    lp->addWidget(rbAnual);
    rbMensal->setChecked(true);
    auto *grpTipo = new QGroupBox(QStringLiteral("   Tipo de Gráfico:   "), m_opcoes);
    auto *lt = new QVBoxLayout(grpTipo);
    rbDiarias = new QRadioButton(QStringLiteral("Ocupação por Diárias"), grpTipo);
    rbLeitos = new QRadioButton(QStringLiteral("Ocupação por Leitos"), grpTipo);
    lt->addWidget(rbDiarias);
    lt->addWidget(rbLeitos);
    rbDiarias->setChecked(true);
    linha->addWidget(grpPeriodo);
    linha->addWidget(grpTipo);

    auto *datas = new QVBoxLayout;
    cbMes = new QComboBox(m_opcoes);
    for (int m = 1; m <= 12; ++m)
        cbMes->addItem(nomeMes(m));
    edtAno = new QSpinBox(m_opcoes);
    // any year may be typed; the chart checks it
    edtAno->setRange(0, 99999);
    datas->addWidget(new QLabel(QStringLiteral("Mês:"), m_opcoes));
    datas->addWidget(cbMes);
    datas->addWidget(new QLabel(QStringLiteral("Ano:"), m_opcoes));
    datas->addWidget(edtAno);
    linha->addLayout(datas);

    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), m_opcoes);
    btnVisualizar->setToolTip(QStringLiteral("Gerar Gráfico"));
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), m_opcoes);
    btnImprimir->setToolTip(QStringLiteral("Imprimir"));
    btnSair = new QPushButton(QStringLiteral("Sair"), m_opcoes);
    btnSair->setToolTip(QStringLiteral("Sair"));
    // No button is auto-default. Enter on Visualizar is handled by eventFilter instead.
    for (QPushButton *b : {btnVisualizar, btnImprimir, btnSair}) {
        b->setAutoDefault(false);
        linha->addWidget(b);
    }
    layout->addWidget(m_opcoes);

    Chart1 = new QChartView(new QChart, this);
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setMinimumSize(640, 360);
    layout->addWidget(Chart1, 1);

    connect(rbMensal, &QRadioButton::clicked, this, &TFrmGrafOcupacao::periodoClick);
    connect(rbAnual, &QRadioButton::clicked, this, &TFrmGrafOcupacao::periodoClick);
    connect(btnVisualizar, &QPushButton::clicked, this, &TFrmGrafOcupacao::btnVisualizarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TFrmGrafOcupacao::btnImprimirClick);
    connect(btnSair, &QPushButton::clicked, this, &TFrmGrafOcupacao::btnSairClick);
    // Sends Visualizar's key presses to eventFilter for Return, Enter and Esc.
    btnVisualizar->installEventFilter(this);

    const QDate hoje = Relogio::hoje();
    // The combo holds months 1–12 at indexes 0–11.
    cbMes->setCurrentIndex(hoje.month() - 1);
    edtAno->setValue(hoje.year());
    desenhar(Chart1->chart(), Grafico{});
    TelaRelatorio::acaoAoAtivar(this, QStringLiteral("Gráficos de Ocupação"));
}

// Each pair sits in its own group box, so exactly one of the two is checked and the other value
// follows from it.
Periodo TFrmGrafOcupacao::periodo() const { return rbAnual->isChecked() ? Periodo::Anual : Periodo::Mensal; }
Tipo TFrmGrafOcupacao::tipo() const { return rbLeitos->isChecked() ? Tipo::Leitos : Tipo::Diarias; }

// The month applies only to Mensal, so the combo is disabled for Anual. Focus moves to the field
// that is still to be filled.
void TFrmGrafOcupacao::periodoClick()
{
    const bool mensal = rbMensal->isChecked();
    cbMes->setEnabled(mensal);
    if (mensal)
        cbMes->setFocus();
    else
        edtAno->setFocus();
}

void TFrmGrafOcupacao::desenhar(QChart *chart, const Grafico &g)
{
    // desenhar can run many times on one chart, so everything a previous call added is removed
    // first: series, axes, the plotAreaChanged handler and the tagged text items. Without the
    // disconnect, each redraw would add another handler.
    chart->removeAllSeries();
    for (QAbstractAxis *a : chart->axes())
        chart->removeAxis(a);
    QObject::disconnect(chart, &QChart::plotAreaChanged, chart, nullptr);
    for (QGraphicsItem *i : chart->childItems())
        if (i->data(kChaveLegenda).isValid() || i->data(kChaveMarca).isValid())
            delete i;
    // Every draw starts from 20 px margins, and posicionarLegenda then widens the right one.
    chart->setMargins(QMargins(20, 20, 20, 20));
    // The title and, under it, the legend's title.
    chart->setTitle(g.titulo.isEmpty() ? QString()
                                       : QStringLiteral("<b>%1</b><br>%2").arg(g.titulo.toHtmlEscaped(),
                                                                               g.tituloLegenda.toHtmlEscaped()));
    // With no entries the chart keeps only its title, with no series, axis or legend.
    if (g.entradas.isEmpty())
        return;
    // One set per entry, side by side at one place. The sets go in from the
    // last entry: Qt stacks them from the bottom, and day 1 reads on top.
    auto *serie = new QHorizontalBarSeries(chart);
    qint64 maior = 0;
    for (auto it = g.entradas.crbegin(); it != g.entradas.crend(); ++it) {
        const Entrada &e = *it;
        auto *set = new QBarSet(e.texto, serie);
        // An entry without a bar still gets a set, valued 0, so it keeps its slot. maior still
        // takes that entry's valor.
        set->append(e.barra ? double(e.valor) : 0.0);
        set->setColor(QColor(0xFF, 0, 0));
        set->setLabelColor(Qt::black);
        serie->append(set);
        maior = std::max(maior, e.valor);
    }
    // Uses the same width that posicionarLegenda lays the lines out by.
    serie->setBarWidth(kLarguraBarras);
    chart->addSeries(serie);
    // Counts are whole: every mark of the axis is a whole number, each once.
    const EixoInteiro marcas = eixoInteiro(maior);
    auto *eixo = new QValueAxis(chart);
    eixo->setRange(0, double(marcas.topo));
    // There is one tick per step plus the zero. For example, topo 10 with passo 2 gives 6 ticks:
    // 0, 2, …, 10.
    eixo->setTickCount(int(marcas.topo / marcas.passo) + 1);
    eixo->setMinorTickCount(0);
    eixo->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(eixo, Qt::AlignBottom);
    serie->attachAxis(eixo);
    chart->legend()->setVisible(false);
    // Legend items use the entries' own order (index 0 on top), while the sets above went in
    // reversed. Only entries with a bar get a mark.
    for (int i = 0; i < g.entradas.size(); ++i) {
        auto *t = new QGraphicsSimpleTextItem(g.entradas[i].texto, chart);
        t->setData(kChaveLegenda, i);
        if (g.entradas[i].barra) {
            auto *marca = new QGraphicsSimpleTextItem(marcaDaBarra(g.entradas[i]), chart);
            marca->setData(kChaveMarca, i);
            marca->setData(kChaveValor, double(g.entradas[i].valor));
        }
    }
    // Re-lays the legend on each plot area change, such as a resize or a margin change, and once
    // now for the current area.
    QObject::connect(chart, &QChart::plotAreaChanged, chart, [chart] { posicionarLegenda(chart); });
    posicionarLegenda(chart);
}

bool TFrmGrafOcupacao::gerar()
{
    const int ano = edtAno->value();
    // The year is checked before the chart is touched, so an invalid year leaves the chart as it
    // was. This is the only path that returns false.
    if (!anoValido(ano)) {
        Mensagem::aviso(kMsgAnoInvalido);
        return false;
    }
    const int mes = cbMes->currentIndex() + 1;
    // m_grafico and the chart are both emptied before the read, so neither holds the previous
    // chart while ler runs.
    m_grafico = Grafico{};
    desenhar(Chart1->chart(), m_grafico);
    // The month is passed even for Anual.
    m_grafico = ler(DM->Conexao, periodo(), tipo(), mes, ano);
    desenhar(Chart1->chart(), m_grafico);
    // The chart stretched over the maximised window.
    m_esticado = true;
    imgCabecalho->hide();
    setWindowState(windowState() | Qt::WindowMaximized);
    NovoRegistrarLog(kOperacaoVisualizacao, textoLog(periodo(), tipo(), mes, ano), QString());
    return true;
}

// Undoes only the stretch made by gerar. m_grafico stays, so imagem and paginaImpressa still draw
// it.
void TFrmGrafOcupacao::restaurar()
{
    m_esticado = false;
    imgCabecalho->show();
    setWindowState(windowState() & ~Qt::WindowMaximized);
}

void TFrmGrafOcupacao::btnVisualizarClick() { gerar(); }

QImage TFrmGrafOcupacao::imagem(const QSize &tamanho) const
{
    // Draws m_grafico through the static desenhar on whatever chart GraficoPagina::imagem hands
    // the lambda.
    return GraficoPagina::imagem([this](QChart *c) { desenhar(c, m_grafico); }, tamanho);
}

Relatorio TFrmGrafOcupacao::paginaImpressa() const
{
    // The chart on a landscape page, as a picture filling it.
    return GraficoPagina::pagina(QStringLiteral("Gráfico de Ocupação"), [this](QChart *c) { desenhar(c, m_grafico); });
}

void TFrmGrafOcupacao::btnImprimirClick()
{
    // Rebuilds the chart from the current options first, so the page matches the fields. An
    // invalid year prints nothing.
    if (!gerar())
        return;
    // Logged only when the print dialog was not cancelled.
    if (RelatorioPintura::imprimir(paginaImpressa(), this))
        NovoRegistrarLog(kOperacaoImpressao, QStringLiteral("Gráfico de Ocupação"), QString());
    // Runs whether the print was confirmed or cancelled.
    restaurar();
}

void TFrmGrafOcupacao::btnSairClick() { reject(); }

bool TFrmGrafOcupacao::eventFilter(QObject *o, QEvent *e)
{
    // Only key presses on Visualizar are handled here. Every other event goes to QDialog.
    if (o == btnVisualizar && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            btnVisualizarClick();
            return true;
        }
        if (k == Qt::Key_Escape) {
            // Esc first restores a stretched chart, then closes.
            if (m_esticado)
                restaurar();
            else
                reject();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void abrirGrafOcupacao(QWidget *parent) { Telas::abrir<TFrmGrafOcupacao>(FrmGrafOcupacao, parent); }
