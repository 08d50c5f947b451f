/*
 * Draws a horizontal bar chart of incomes or outgoings for a chosen month or year and prints it.
 * The constructor builds the option row and an empty chart. gerar reads the data into m_grafico,
 * redraws, and maximises the window with the header hidden; restaurar undoes the maximising. The
 * printed page and imagem redraw the stored m_grafico onto another chart through desenhar, so they
 * show whatever gerar last read. Each bar's mark is a loose text item, moved by posicionarMarcas
 * whenever the plot area changes.
 */
#include "finance/UnitGrafFinanceiro.h"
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

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QValueAxis>
#include <QVBoxLayout>

TFrmGrafFinanceiro *FrmGrafFinanceiro = nullptr;

using namespace GrafFinanceiro;

namespace {

// Fraction of the single category taken by all bars together; setBarWidth and the mark placing
// both use it, so marks stay level with their bars.
constexpr double kLarguraBarras = 0.95;

// The marks beside the bars, placed again whenever the plot area changes.
void posicionarMarcas(QChart *chart, QHorizontalBarSeries *serie, const QList<QGraphicsSimpleTextItem *> &marcas)
{
    // Marks are created in the same order as the bar sets, so index i pairs mark i with set i.
    const int n = int(marcas.size());
    for (int i = 0; i < n; ++i) {
        QBarSet *set = serie->barSets().value(i);
        if (!set)
            continue;
        // Sets stand side by side inside the one category, the first at the bottom.
        const double y = -kLarguraBarras / 2 + (i + 0.5) * kLarguraBarras / n;
        const QPointF p = chart->mapToPosition(QPointF(set->at(0), y), serie);
        QGraphicsSimpleTextItem *t = marcas[i];
        // Three pixels right of the bar's end, centred vertically on the bar.
        t->setPos(p.x() + 3, p.y() - t->boundingRect().height() / 2);
    }
}

} // namespace

TFrmGrafFinanceiro::TFrmGrafFinanceiro(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(kTitulo);
    auto *layout = new QVBoxLayout(this);
    imgCabecalho = criarCabecalhoTela(this);
    layout->addWidget(imgCabecalho);

    m_opcoes = new QWidget(this);
    auto *linha = new QHBoxLayout(m_opcoes);
    linha->setContentsMargins(0, 0, 0, 0);
    auto *datas = new QVBoxLayout;
    cbMes = new QComboBox(m_opcoes);
    cbMes->setObjectName(QStringLiteral("cbMes"));
    for (int m = 1; m <= 12; ++m)
        cbMes->addItem(nomeMes(m));
    edtAno = new QSpinBox(m_opcoes);
    edtAno->setObjectName(QStringLiteral("edtAno"));
    // Any year may be typed; drawing checks it.
    edtAno->setRange(0, 99999);
    edtAno->setGroupSeparatorShown(false);
    datas->addWidget(new QLabel(QStringLiteral("Mês:"), m_opcoes));
    datas->addWidget(cbMes);
    datas->addWidget(new QLabel(QStringLiteral("Ano:"), m_opcoes));
    datas->addWidget(edtAno);
    linha->addLayout(datas);
    auto *grpTipo = new QGroupBox(QStringLiteral("   Tipo de Gráfico:   "), m_opcoes);
    auto *lt = new QVBoxLayout(grpTipo);
    rbEntradas = new QRadioButton(QStringLiteral("Entradas (R$)"), grpTipo);
    rbSaidas = new QRadioButton(QStringLiteral("Saídas (R$)"), grpTipo);
    lt->addWidget(rbEntradas);
    lt->addWidget(rbSaidas);
    rbEntradas->setChecked(true);
    auto *grpPeriodo = new QGroupBox(QStringLiteral("   Período do Gráfico:   "), m_opcoes);
    auto *lp = new QVBoxLayout(grpPeriodo);
    rbMensal = new QRadioButton(QStringLiteral("Mensal"), grpPeriodo);
    rbAnual = new QRadioButton(QStringLiteral("Anual"), grpPeriodo);
    lp->addWidget(rbMensal);
    lp->addWidget(rbAnual);
    rbMensal->setChecked(true);
    linha->addWidget(grpTipo);
    linha->addWidget(grpPeriodo);
    auto *botoes = new QVBoxLayout;
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), m_opcoes);
    btnVisualizar->setToolTip(QStringLiteral("Gerar Gráfico"));
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), m_opcoes);
    btnSair = new QPushButton(QStringLiteral("Sair"), m_opcoes);
    for (QPushButton *b : {btnVisualizar, btnImprimir, btnSair}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    linha->addLayout(botoes);
    auto *obs = new QLabel(kObs1 + QLatin1Char('\n') + kObs2, m_opcoes);
    linha->addWidget(obs);
    linha->addStretch();
    layout->addWidget(m_opcoes);

    Chart1 = new QChartView(new QChart, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setInteractive(false);
    Chart1->setMinimumSize(640, 360);
    layout->addWidget(Chart1, 1);

    connect(rbMensal, &QRadioButton::clicked, this, &TFrmGrafFinanceiro::periodoClick);
    connect(rbAnual, &QRadioButton::clicked, this, &TFrmGrafFinanceiro::periodoClick);
    connect(btnVisualizar, &QPushButton::clicked, this, &TFrmGrafFinanceiro::btnVisualizarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TFrmGrafFinanceiro::btnImprimirClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // Lets eventFilter handle Return and Esc while Visualizar has focus.
    btnVisualizar->installEventFilter(this);

    // Starts on the current month and year; drawing an empty Grafico leaves only an untitled chart
    // with no legend.
    const QDate hoje = Relogio::hoje();
    cbMes->setCurrentIndex(hoje.month() - 1);
    edtAno->setValue(hoje.year());
    desenhar(Chart1->chart(), Grafico{});
    resize(1000, 700);
    TelaRelatorio::acaoAoAtivar(this, QStringLiteral("Gráficos Financeiros"));
}

// Anual only when its button is checked; anything else counts as Mensal.
Periodo TFrmGrafFinanceiro::periodo() const { return rbAnual->isChecked() ? Periodo::Anual : Periodo::Mensal; }
Tipo TFrmGrafFinanceiro::tipo() const { return rbSaidas->isChecked() ? Tipo::Saidas : Tipo::Entradas; }

// Moves focus to the field the chosen period depends on: the month for Mensal, the year for Anual.
void TFrmGrafFinanceiro::periodoClick()
{
    if (rbMensal->isChecked())
        cbMes->setFocus();
    else
        edtAno->setFocus();
}

void TFrmGrafFinanceiro::desenhar(QChart *chart, const Grafico &g)
{
    // The same chart is redrawn many times, so the previous series, axes and marks (found by their
    // "marca" tag) are removed first.
    chart->removeAllSeries();
    for (QAbstractAxis *a : chart->axes())
        chart->removeAxis(a);
    for (QGraphicsItem *filho : chart->childItems())
        if (filho->data(0).toString() == QLatin1String("marca"))
            delete filho;
    // The previous drawing's placing of its marks ends with it.
    delete chart->findChild<QObject *>(QStringLiteral("marcas"), Qt::FindDirectChildrenOnly);
    // Set here for the empty case, which returns below; a drawing with bars overwrites it with the
    // legend title added.
    chart->setTitle(g.titulo.isEmpty() ? QString() : QStringLiteral("<b>%1</b>").arg(g.titulo.toHtmlEscaped()));
    chart->legend()->setVisible(!g.barras.isEmpty());
    if (g.barras.isEmpty())
        return;
    auto *serie = new QHorizontalBarSeries(chart);
    Dinheiro maior;
    QList<QGraphicsSimpleTextItem *> marcas;
    for (const Barra &b : g.barras) {
        auto *set = new QBarSet(b.legenda, serie);
        // Cents to reais for the bar length, e.g. 12345 cents gives 123.45.
        set->append(double(b.valor.centavos()) / 100.0);
        set->setColor(QColor(0xFF, 0, 0));
        serie->append(set);
        // The largest value sets the axis range below.
        maior = std::max(maior, b.valor);
        // An unused entry ("-") shows neither a mark nor a legend line.
        auto *marca = new QGraphicsSimpleTextItem(b.legenda == QLatin1String("-") ? QString() : b.marca, chart);
        marca->setData(0, QStringLiteral("marca"));
        QFont f = marca->font();
        f.setPointSizeF(7);
        marca->setFont(f);
        marcas << marca;
    }
    serie->setBarWidth(kLarguraBarras);
    chart->addSeries(serie);
    auto *eixo = new QValueAxis(chart);
    const double topo = double(maior.centavos()) / 100.0;
    // Room to the right of the longest bar for its mark.
    eixo->setRange(0, topo > 0 ? topo * 1.6 : 1);
    eixo->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(eixo, Qt::AlignBottom);
    serie->attachAxis(eixo);
    auto *categorias = new QBarCategoryAxis(chart);
    // One blank, unlabelled category holds every set, so the bars stand side by side in it.
    categorias->append(QStringLiteral(" "));
    categorias->setLabelsVisible(false);
    chart->addAxis(categorias, Qt::AlignLeft);
    serie->attachAxis(categorias);
    QLegend *legenda = chart->legend();
    const QList<QLegendMarker *> marcadores = legenda->markers(serie);
    // Hides the legend line of each "-" entry, bounded by both counts in case they differ.
    for (int i = 0; i < marcadores.size() && i < g.barras.size(); ++i)
        marcadores[i]->setVisible(g.barras[i].legenda != QLatin1String("-"));
    legenda->setAlignment(Qt::AlignRight);
    QFont fl = legenda->font();
    fl.setPointSizeF(7);
    legenda->setFont(fl);
    chart->setToolTip(g.tituloLegenda);
    // The legend's title (the period total) heads the legend: shown under the chart's title.
    chart->setTitle(QStringLiteral("<b>%1</b><br>%2").arg(g.titulo.toHtmlEscaped(), g.tituloLegenda.toHtmlEscaped()));
    // The connection lives only as long as this guard; the next desenhar deletes the guard, so the
    // old lambda stops firing with marks that have already been deleted.
    auto *guarda = new QObject(chart);
    guarda->setObjectName(QStringLiteral("marcas"));
    QObject::connect(chart, &QChart::plotAreaChanged, guarda,
                     [chart, serie, marcas] { posicionarMarcas(chart, serie, marcas); });
    // Placed once now, since the plot area may not change again.
    posicionarMarcas(chart, serie, marcas);
}

bool TFrmGrafFinanceiro::gerar()
{
    const int ano = edtAno->value();
    // An invalid year warns and returns false, leaving m_grafico and the chart as they were.
    if (!anoValido(ano)) {
        Mensagem::aviso(kMsgAnoInvalido);
        return false;
    }
    const int mes = cbMes->currentIndex() + 1;
    // The month from the combo index is passed for both periods.
    m_grafico = ler(DM->Conexao, periodo(), tipo(), mes, ano);
    desenhar(Chart1->chart(), m_grafico);
    // The chart stretched over the maximised window.
    m_esticado = true;
    imgCabecalho->hide();
    setWindowState(windowState() | Qt::WindowMaximized);
    // Logs each successful generation with the period, type, month and year.
    NovoRegistrarLog(kOperacaoVisualizacao, textoLog(periodo(), tipo(), mes, ano), QString());
    btnVisualizar->setFocus();
    return true;
}

void TFrmGrafFinanceiro::restaurar()
{
    m_esticado = false;
    imgCabecalho->show();
    setWindowState(windowState() & ~Qt::WindowMaximized);
}

void TFrmGrafFinanceiro::btnVisualizarClick() { gerar(); }

QImage TFrmGrafFinanceiro::imagem(const QSize &tamanho) const
{
    // Redraws the stored m_grafico onto whatever chart GraficoPagina::imagem supplies, at the
    // requested size.
    return GraficoPagina::imagem([this](QChart *c) { desenhar(c, m_grafico); }, tamanho);
}

Relatorio TFrmGrafFinanceiro::paginaImpressa() const
{
    // The chart on a landscape page, as a picture filling it.
    return GraficoPagina::pagina(QStringLiteral("Gráfico Financeiro"), [this](QChart *c) { desenhar(c, m_grafico); });
}

void TFrmGrafFinanceiro::btnImprimirClick()
{
    // Printing generates first, so an invalid year stops it, and the print shows the current
    // options.
    if (!gerar())
        return;
    // Logged only when the print dialog was not cancelled.
    if (RelatorioPintura::imprimir(paginaImpressa(), this))
        NovoRegistrarLog(kOperacaoImpressao, QStringLiteral("Gráfico Financeiro"), QString());
    // The window is restored whether or not the print went through.
    restaurar();
}

bool TFrmGrafFinanceiro::eventFilter(QObject *o, QEvent *e)
{
    // Only key presses on Visualizar are handled here; all other events go to QDialog.
    if (o == btnVisualizar && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        // Return and Enter generate the chart instead of the default button behaviour.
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

void abrirGrafFinanceiro() { Telas::abrir<TFrmGrafFinanceiro>(FrmGrafFinanceiro); }
