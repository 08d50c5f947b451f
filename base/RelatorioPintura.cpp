/*
 * Paints a Relatorio model onto Qt paged devices (printer, PDF writer, print preview) and exports
 * its detail rows to a spreadsheet. pintar walks the model's pages. For each page it paints the
 * header, either the compact receipt form or the full form with a logo. It then copies each
 * non-figure band, lets completarBanda fill it in, and hands it to pintarBanda, which dispatches
 * on the band type to the text, cell and total helpers. Every position comes from the model in
 * millimetres and is scaled to device pixels by Escala. configurarPagina sets the device to the
 * report's page size with zero margins and is called before pintar. exibir routes a report to the
 * preview, the printer or a PDF, and writes the log entries.
 */
#include "base/RelatorioPintura.h"
#include "base/Erros.h"
#include "base/Mensagem.h"
#include "base/Planilha.h"
#include "base/Telas.h"
#include "base/UnitLog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QEvent>
#include <QGraphicsView>
#include <QAction>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace RelatorioPintura {
namespace {

using Banda = Relatorio::Banda;
using TipoBanda = Relatorio::TipoBanda;
using Alinhamento = Relatorio::Alinhamento;

// Fill of the full header when the logo is not wide, and of total, summary and closing bands
// unless the report uses a wide logo or a compact format.
const QColor kPrata(0xC0, 0xC0, 0xC0);
// Group header fill used when the format sets no corGrupo of its own.
const QColor kFaixaGrupo(0xE8, 0xE8, 0xE8);

// Millimetres to device pixels.
class Escala {
public:
    // X and Y get separate factors because a device's logical DPI can differ per axis. At 300 dpi,
    // 1 mm is 300/25.4 ≈ 11.81 px, so a 10 mm box is about 118 px wide.
    explicit Escala(QPaintDevice *d) : m_f(d->logicalDpiX() / 25.4), m_fy(d->logicalDpiY() / 25.4) {}
    QRectF r(double x, double y, double w, double h) const { return QRectF(x * m_f, y * m_fy, w * m_f, h * m_fy); }
    double x(double mm) const { return mm * m_f; }
    double y(double mm) const { return mm * m_fy; }

private:
    double m_f;
    double m_fy;
};

// Every font painted here comes through this helper, so the family, size and hinting are the same
// ones the line breaking and spacing calls on Relatorio are given as point sizes.
QFont fonte(double pontos, bool negrito = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    // As the model measures: the same widths on every device.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The printable strip of the page (mm).
double esquerda(const Relatorio &rel) { return rel.margens().left(); }
double larguraUtil(const Relatorio &rel) { return rel.larguraUtil(); }

// Any value other than Direita or Centro, Esquerda included, maps to left. Vertical centring is
// always added because each line fills its own row.
Qt::Alignment alinhamento(Alinhamento a)
{
    switch (a) {
    case Alinhamento::Direita: return Qt::AlignRight | Qt::AlignVCenter;
    case Alinhamento::Centro: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// One line of text, whole: wider than its box, it prints smaller.
void escrever(QPainter &p, const QRectF &caixa, Qt::Alignment a, const QString &texto)
{
    // Width is measured with the device's own metrics, so it is in the same pixels as the box. An
    // empty text measures 0 and takes the first branch.
    const double largura = QFontMetricsF(p.font(), p.device()).horizontalAdvance(texto);
    if (largura <= caixa.width() || largura <= 0) {
        p.drawText(caixa, int(a | Qt::TextDontClip), texto);
        return;
    }
    const QFont original = p.font();
    QFont menor = original;
    // Shrinks in proportion with 2% to spare. For example, text 120 px wide in a 100 px box at 10
    // pt becomes 10 × 100/120 × 0.98 ≈ 8.17 pt.
    menor.setPointSizeF(original.pointSizeF() * caixa.width() / largura * 0.98);
    p.setFont(menor);
    p.drawText(caixa, int(a | Qt::TextDontClip), texto);
    // Restores the caller's font, so later text on the same painter keeps its size.
    p.setFont(original);
}

// Lines as the model broke them, one under the other, the block centred in
// the box's height (mm); each line is printed whole.
void escreverLinhas(QPainter &p, const Escala &e, const QRectF &caixaMm, Qt::Alignment a, const QStringList &linhas,
                    double espacoMm)
{
    // Only the horizontal part of the caller's alignment is kept, because each line is centred
    // vertically in its own row of espacoMm.
    const Qt::Alignment h = (a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    // Centres the block: a 12 mm box holding 2 lines of 4 mm starts at top + (12 − 8)/2 = top + 2.
    // More lines than fit start above the box and overflow equally at top and bottom.
    double y = caixaMm.top() + (caixaMm.height() - double(linhas.size()) * espacoMm) / 2;
    for (const QString &l : linhas) {
        p.drawText(e.r(caixaMm.left(), y, caixaMm.width(), espacoMm), int(h | Qt::TextDontClip), l);
        y += espacoMm;
    }
}

// The band's own text (caption, free line, label) in its box.
void escreverTextoBanda(QPainter &p, const Escala &e, const Relatorio &rel, const Banda &b, const QRectF &caixaMm,
                        Qt::Alignment a)
{
    // Size and weight depend only on the band type. The line spacing is derived from the same
    // values, so rows fall where the band's height assumed.
    const double pts = rel.pontos(Relatorio::pontosBanda(b.tipo));
    const bool negrito = Relatorio::negritoBanda(b.tipo);
    p.setFont(fonte(pts, negrito));
    escreverLinhas(p, e, caixaMm, a, b.linhasTexto, Relatorio::espacoLinha(pts, negrito));
}

// A cell's lines at the size the model gave it.
void escreverCelula(QPainter &p, const Escala &e, const Relatorio &rel, const Banda &b, int c, const QRectF &caixaMm,
                    Qt::Alignment a)
{
    // A size stored per cell overrides the band's default for that column only. A missing cell
    // index gives an empty line list, so nothing is drawn.
    const double pts = b.pontosCelulas.value(c, rel.pontos(Relatorio::pontosBanda(b.tipo)));
    const bool negrito = Relatorio::negritoBanda(b.tipo);
    p.setFont(fonte(pts, negrito));
    escreverLinhas(p, e, caixaMm, a, b.linhasCelulas.value(c), Relatorio::espacoLinha(pts, negrito));
}

// The receipt's header: its own lines centred, the first (the company) and
// the title lines in bold, a rule under them.
void pintarCabecalhoCompacto(QPainter &p, const Escala &e, const Relatorio &rel, const Relatorio::Pagina &pag)
{
    const double x = esquerda(rel);
    const double largura = larguraUtil(rel);
    double y = rel.margens().top();
    p.setPen(Qt::black);
    for (int i = 0; i < pag.cabecalho.size(); ++i) {
        const QString &l = pag.cabecalho[i];
        // Rows that are the first line or equal to the report title are bold at 10 pt. The others
        // use 8.5 pt, both passed through rel.pontos.
        const bool destaque = i == 0 || l == rel.titulo();
        const double pts = rel.pontos(destaque ? 10 : 8.5);
        p.setFont(fonte(pts, destaque));
        // Broken as the model counted them (Relatorio::linhasCabecalhoCompacto).
        QStringList partes = Relatorio::quebrar(l, pts, destaque, largura - 2);
        // An empty header line still takes one row, so the rows painted match the count the header
        // height was built from.
        if (partes.isEmpty())
            partes << QString();
        for (const QString &parte : partes) {
            p.drawText(e.r(x + 1, y, largura - 2, Relatorio::kAlturaLinhaCabecalhoCompacto),
                       int(Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip), parte);
            y += Relatorio::kAlturaLinhaCabecalhoCompacto;
        }
    }
    // The rule sits 0.8 mm above the bottom of alturaCabecalho, not under the last text drawn, so
    // it stays put when the text is shorter.
    p.setPen(QPen(Qt::black, e.y(0.2)));
    const double fim = rel.margens().top() + rel.alturaCabecalho() - 0.8;
    p.drawLine(QPointF(e.x(x), e.y(fim)), QPointF(e.x(x + largura), e.y(fim)));
}

// Paints nothing when the report has no header. The compact form is handed off whole. The full
// form places the logo, a left text column and a 65 mm right column for the print date and page
// number.
void pintarCabecalho(QPainter &p, const Escala &e, const Relatorio &rel, const Relatorio::Pagina &pag,
                     const QImage &logo)
{
    if (!rel.temCabecalho())
        return;
    if (rel.temCabecalhoCompacto()) {
        pintarCabecalhoCompacto(p, e, rel, pag);
        return;
    }
    const Relatorio::Ambiente &amb = rel.ambiente();
    const double m = esquerda(rel);
    const double topo = rel.margens().top();
    const double largura = larguraUtil(rel);
    const double altura = rel.alturaCabecalho();
    // A wide logo gets a white background, since the band behind it is not filled in prata.
    p.fillRect(e.r(m, topo, largura, altura), amb.logoLargo ? QColor(Qt::white) : kPrata);

    double xTexto = m + 2;
    double yTexto = topo + 2;
    // A wide logo sits centred, at most 160 mm by 16 mm, with the text starting 18 mm below the
    // top. Otherwise the logo fills a 29 mm square at the left and the text starts 33 mm in.
    if (amb.logoLargo) {
        const double w = qMin(160.0, largura - 4);
        const QRectF caixa = e.r(m + (largura - w) / 2, topo + 1, w, 16);
        if (!logo.isNull()) {
            // Keeps the aspect ratio in device pixels. At 300 dpi the box is about 1890 × 189 px,
            // so a 400 × 100 logo becomes 756 × 189, centred across and aligned to the top.
            const QSizeF s = QSizeF(logo.size()).scaled(caixa.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(caixa.center().x() - s.width() / 2, caixa.top(), s.width(), s.height()), logo);
        }
        yTexto = topo + 18;
    } else {
        const QRectF caixa = e.r(m + 1, topo + 1.5, 29, 29);
        if (!logo.isNull()) {
            const QSizeF s = QSizeF(logo.size()).scaled(caixa.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(caixa.topLeft(), s), logo);
        }
        xTexto = m + 33;
    }
    // Lines are read by position. More than four lines means an options line sits between the
    // title and the last two. value() returns an empty string for an index out of range, so a
    // short list paints blanks.
    const QStringList &l = pag.cabecalho;
    // empresa, título, [opções]?, Impresso em, Pág.
    const QString empresa = l.value(0);
    const QString titulo = l.value(1);
    const bool temOpcoes = l.size() > 4;
    const QString impresso = l.value(l.size() - 2);
    const QString pagina = l.value(l.size() - 1);
    const double wDireita = 65;
    // The company line stops before the right column, so it never runs into the date or page
    // number.
    const double wTexto = m + largura - xTexto - wDireita - 2;

    p.setPen(Qt::black);
    p.setFont(fonte(rel.pontos(13), true));
    escrever(p, e.r(xTexto, yTexto, wTexto, 7), Qt::AlignLeft | Qt::AlignVCenter, empresa);
    p.setFont(fonte(rel.pontos(11), true));
    // The title's line lies below "Impresso em" and "Pág.": it may take the
    // whole width, with a smaller font when it is longer.
    escrever(p, e.r(xTexto, yTexto + 8, m + largura - xTexto - 2, 6), Qt::AlignLeft | Qt::AlignVCenter, titulo);
    if (temOpcoes) {
        // Below the date and page number: the line may run to the right
        // margin and goes on below when longer (the header grows with it).
        const double pts = rel.pontos(9);
        p.setFont(fonte(pts));
        // The options text comes from the model's own broken lines, not from the page's header
        // list. The box is 5 mm tall plus one line spacing for each extra line.
        const QStringList linhas = rel.linhasOpcoesImpressas();
        const double espaco = Relatorio::espacoLinha(pts);
        escreverLinhas(p, e,
                       QRectF(xTexto, yTexto + 15, rel.larguraOpcoes(),
                              5 + double(std::max<qsizetype>(0, linhas.size() - 1)) * espaco),
                       Qt::AlignLeft, linhas, espaco);
    }
    p.setFont(fonte(rel.pontos(8)));
    const double xd = m + largura - wDireita - 2;
    escrever(p, e.r(xd, yTexto, wDireita, 5), Qt::AlignRight | Qt::AlignVCenter, impresso);
    escrever(p, e.r(xd, yTexto + 5, wDireita, 5), Qt::AlignRight | Qt::AlignVCenter, pagina);
    p.setPen(QPen(Qt::black, e.y(0.3)));
    p.drawLine(QPointF(e.x(m), e.y(topo + altura)), QPointF(e.x(m + largura), e.y(topo + altura)));
}

// cols holds the left edge and width of each column, in mm. The cell loop stops at the shorter of
// the columns and the band's cells, so a band with fewer cells leaves its last columns empty.
void pintarCelulas(QPainter &p, const Escala &e, const Relatorio &rel, const Banda &b,
                   const QList<QPair<double, double>> &cols, bool titulos)
{
    // A text above the cells takes its rows across the page.
    double topo = b.topo;
    if (b.alturaTexto > 0) {
        escreverTextoBanda(p, e, rel, b, QRectF(esquerda(rel) + 1, topo, larguraUtil(rel) - 2, b.alturaTexto),
                           Qt::AlignLeft);
        topo += b.alturaTexto;
    }
    // The cells share the band's height minus the text block above them.
    const double altura = b.altura - b.alturaTexto;
    for (int c = 0; c < cols.size() && c < b.celulas.size(); ++c) {
        const Relatorio::Coluna &col = rel.colunas()[c];
        const Alinhamento a = titulos && col.efetivo() == Alinhamento::Esquerda ? Alinhamento::Esquerda : col.efetivo();
        // Each cell is inset 1 mm on both sides, which leaves a 2 mm gap between neighbouring
        // columns.
        escreverCelula(p, e, rel, b, c, QRectF(cols[c].first + 1, topo, cols[c].second - 2, altura), alinhamento(a));
    }
}

// The label of a total goes over the columns before the first summed one.
void pintarTotal(QPainter &p, const Escala &e, const Relatorio &rel, const Banda &b,
                 const QList<QPair<double, double>> &cols)
{
    // primeira ends at the first summed column, or at the column count when none is summed.
    int primeira = 0;
    while (primeira < rel.colunas().size() && !rel.colunas()[primeira].somar)
        ++primeira;
    const double m = esquerda(rel);
    // The label runs from the margin to that column's left edge. With margin 10 and a first summed
    // column at 120, the label box is 11 to 118 mm, right-aligned. With no summed column it spans
    // the whole width.
    const double fimRotulo = primeira < cols.size() ? cols[primeira].first : m + larguraUtil(rel);
    escreverTextoBanda(p, e, rel, b, QRectF(m + 1, b.topo, fimRotulo - m - 2, b.altura), Qt::AlignRight);
    for (int c = primeira; c < cols.size() && c < b.celulas.size(); ++c) {
        if (!rel.colunas()[c].somar)
            continue;
        escreverCelula(p, e, rel, b, c, QRectF(cols[c].first + 1, b.topo, cols[c].second - 2, b.altura),
                       Qt::AlignRight);
        // A rule 0.4 mm below the band's top over each summed cell, drawn with the 0.2 mm pen
        // pintarBanda set.
        p.drawLine(QPointF(e.x(cols[c].first + 1), e.y(b.topo + 0.4)),
                   QPointF(e.x(cols[c].first + cols[c].second - 1), e.y(b.topo + 0.4)));
    }
}

// Sets a 0.2 mm black pen before the dispatch. The rules drawn by the helpers rely on that pen.
void pintarBanda(QPainter &p, const Escala &e, const Relatorio &rel, const Banda &b,
                 const QList<QPair<double, double>> &cols)
{
    const double m = esquerda(rel);
    const double largura = larguraUtil(rel);
    // A receipt on a roll stays white.
    const QColor faixaResumo =
        rel.ambiente().logoLargo || rel.formato().compacto ? QColor(Qt::white) : kPrata;
    p.setPen(QPen(Qt::black, e.y(0.2)));
    switch (b.tipo) {
    case TipoBanda::TitulosColunas:
        pintarCelulas(p, e, rel, b, cols, true);
        p.drawLine(QPointF(e.x(m), e.y(b.topo + b.altura - 0.5)),
                   QPointF(e.x(m + largura), e.y(b.topo + b.altura - 0.5)));
        break;
    case TipoBanda::CabecalhoGrupo:
        // The group fill is inset 0.5 mm at top and bottom, so stacked group headers keep a white
        // gap between them.
        p.fillRect(e.r(m, b.topo + 0.5, largura, b.altura - 1), rel.formato().corGrupo.value_or(kFaixaGrupo));
        escreverTextoBanda(p, e, rel, b, QRectF(m + 1, b.topo, largura - 2, b.altura), Qt::AlignLeft);
        break;
    case TipoBanda::Detalhe:
        pintarCelulas(p, e, rel, b, cols, false);
        break;
    case TipoBanda::TotalGrupo:
        pintarTotal(p, e, rel, b, cols);
        break;
    case TipoBanda::TotalGeral:
        p.fillRect(e.r(m, b.topo, largura, b.altura), faixaResumo);
        pintarTotal(p, e, rel, b, cols);
        break;
    case TipoBanda::Resumo: {
        p.fillRect(e.r(m, b.topo, largura, b.altura), faixaResumo);
        // A summary band shows only cell 0: its value in a right-hand column of larguraValorResumo
        // width, with the label right-aligned up to 2 mm before it.
        const double wValor = rel.larguraValorResumo();
        escreverTextoBanda(p, e, rel, b, QRectF(m + 1, b.topo, largura - wValor - 3, b.altura), Qt::AlignRight);
        escreverCelula(p, e, rel, b, 0, QRectF(m + largura - wValor - 1, b.topo, wValor, b.altura), Qt::AlignRight);
        break;
    }
    case TipoBanda::Texto:
        escreverTextoBanda(p, e, rel, b, QRectF(m + 1, b.topo, largura - 2, b.altura), Qt::AlignLeft);
        break;
    case TipoBanda::Fechamento:
        p.fillRect(e.r(m, b.topo, largura, b.altura), faixaResumo);
        escreverTextoBanda(p, e, rel, b, QRectF(m + 1, b.topo, largura - 2, b.altura), Qt::AlignHCenter);
        break;
    case TipoBanda::Figura: {
        // A stored image is used when present. Otherwise it is generated here, only when
        // gerarImagem is set. A null result draws nothing and leaves the band blank.
        const QImage imagem = b.imagem.isNull() && b.gerarImagem ? b.gerarImagem() : b.imagem;
        if (imagem.isNull())
            break;
        double x = m;
        // Placed inside the printable strip by the band's alignment, at the band's size in mm. Any
        // other alignment starts at the left margin.
        if (b.alinhamento == Alinhamento::Centro)
            x = m + (largura - b.tamanho.width()) / 2;
        else if (b.alinhamento == Alinhamento::Direita)
            x = m + largura - b.tamanho.width();
        // save/restore keeps smooth image scaling from carrying over to the bands painted after
        // this one.
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(e.r(x, b.topo, b.tamanho.width(), b.tamanho.height()), imagem);
        p.restore();
        break;
    }
    }
}

} // namespace

void configurarPagina(const Relatorio &rel, QPagedPaintDevice *dispositivo)
{
    QSizeF s = rel.tamanhoPagina();
    QPageLayout::Orientation o = QPageLayout::Portrait;
    // A page wider than tall is handed over as its portrait size with Landscape orientation. For
    // example, 297 × 210 becomes 210 × 297 Landscape.
    if (s.width() > s.height()) {
        s = s.transposed();
        o = QPageLayout::Landscape;
    }
    // ExactMatch keeps a custom size, such as a narrow roll, from being replaced by the nearest
    // standard paper size.
    const QPageSize tamanho(s, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    // Full-page mode on a printer makes the zero margins measure from the paper's edge. The report
    // paints its own margins in.
    if (auto *impressora = dynamic_cast<QPrinter *>(dispositivo))
        impressora->setFullPage(true);
    dispositivo->setPageLayout(QPageLayout(tamanho, o, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

namespace {

// A report of pictures made page by page (a badge is some megabytes, and
// the printer or PDF engine converts and compresses it into as much again)
// allocates and frees a dozen megabytes a page. The C library gives freed
// memory at the top of its heap back to the system above a threshold that
// depends on the largest block freed so far, and every page then faults the
// same memory in again: most of the time of such a report, and a matter of
// what ran before. Its thresholds are set once to the highest it would
// reach by itself (blocks under 32 MB from the heap, up to 64 MB kept).
void guardarMemoriaDasFiguras(const QList<Relatorio::Pagina> &pags)
{
#if defined(__GLIBC__)
    // A process-wide flag: after the first report with generated figures, later calls return at
    // once, and the thresholds stay set for the rest of the run.
    static bool feito = false;
    if (feito)
        return;
    for (const Relatorio::Pagina &p : pags)
        for (const Banda &b : p.bandas)
            if (b.tipo == TipoBanda::Figura && b.gerarImagem) {
                mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
                mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
                feito = true;
                return;
            }
#else
    Q_UNUSED(pags);
#endif
}

} // namespace

// Throws ErroSistema when the painter cannot start on the device.
void pintar(const Relatorio &rel, QPagedPaintDevice *dispositivo)
{
    QPainter p;
    if (!p.begin(dispositivo))
        throw ErroSistema(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const Escala e(dispositivo);
    // The logo is loaded once for all pages. An empty path gives a null image, and the header then
    // skips drawing it.
    const QImage logo = rel.ambiente().logo.isEmpty() ? QImage() : QImage(rel.ambiente().logo);
    const QList<QPair<double, double>> cols = rel.posicoesColunas();
    const QList<Relatorio::Pagina> pags = rel.paginas();
    guardarMemoriaDasFiguras(pags);
    for (int i = 0; i < pags.size(); ++i) {
        // newPage only comes between pages, so the first page is the one the device opened with.
        if (i > 0)
            dispositivo->newPage();
        pintarCabecalho(p, e, rel, pags[i], logo);
        // Paging left the lines of one-line texts and the figures' sizes
        // out: they are worked out here, for the page painted.
        for (const Banda &b : pags[i].bandas) {
            // Figure bands go straight to pintarBanda. Other bands are copied so completarBanda
            // can fill in lines without changing the pages returned by the model.
            if (b.tipo == TipoBanda::Figura) {
                pintarBanda(p, e, rel, b, cols);
                continue;
            }
            Banda completa = b;
            rel.completarBanda(completa, cols);
            pintarBanda(p, e, rel, completa, cols);
        }
    }
    p.end();
}

void gravarPdf(const Relatorio &rel, const QString &arquivo)
{
    // Written beside the target and moved over it only when complete.
    const QString temporario = arquivo + QStringLiteral(".tmp");
    {
        // The inner scope makes QPdfWriter finish and close the file when it is destroyed, before
        // its size is checked.
        QPdfWriter pdf(temporario);
        pdf.setTitle(rel.titulo());
        pdf.setCreator(QStringLiteral("Zentro Vedez 4"));
        // At 300 dpi, Escala maps 1 mm to about 11.81 px.
        pdf.setResolution(300);
        configurarPagina(rel, &pdf);
        pintar(rel, &pdf);
    }
    // A missing or empty temporary file means painting wrote nothing. It is removed and the target
    // file is left as it was.
    if (QFileInfo(temporario).size() <= 0) {
        QFile::remove(temporario);
        throw ErroSistema(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
    }
    // The target is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(arquivo);
    if (!QFile::rename(temporario, arquivo)) {
        QFile::remove(temporario);
        throw ErroSistema(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
    }
}

// Exports only the Detalhe bands of the whole report, not its pages, as one row per band with one
// value per column. A cell index out of range gives a default Celula.
void gravarPlanilha(const Relatorio &rel, const QString &arquivo)
{
    using Tipo = Relatorio::Tipo;
    QStringList titulos;
    for (const Relatorio::Coluna &c : rel.colunas())
        titulos << c.titulo;
    QList<QVariantList> linhas;
    for (const Banda &b : rel.bandas()) {
        if (b.tipo != TipoBanda::Detalhe)
            continue;
        QVariantList l;
        for (int c = 0; c < rel.colunas().size(); ++c) {
            const Relatorio::Celula &x = b.celulas.value(c);
            const Tipo t = rel.colunas()[c].tipo;
            // Money goes out as a decimal with 2 places built from centavos: 12345 becomes 123.45.
            // Dates and times are parsed back from the displayed text, and text that does not
            // match the pattern gives an invalid value.
            if (x.dinheiro)
                l << QVariant::fromValue(Planilha::Decimal{x.dinheiro->centavos(), 2});
            else if (x.inteiro)
                l << QVariant(*x.inteiro);
            else if (t == Tipo::Data && !x.texto.isEmpty())
                l << QVariant(QDate::fromString(x.texto, QStringLiteral("dd/MM/yyyy")));
            else if (t == Tipo::Momento && !x.texto.isEmpty())
                l << QVariant(QDateTime::fromString(x.texto, QStringLiteral("dd/MM/yyyy HH:mm:ss")));
            else if (t == Tipo::Hora && !x.texto.isEmpty())
                l << QVariant(QTime::fromString(x.texto, QStringLiteral("HH:mm:ss")));
            else
                l << QVariant(x.texto);
        }
        linhas << l;
    }
    Planilha::gravar(arquivo, titulos, linhas);
}

bool imprimir(const Relatorio &rel, QWidget *pai)
{
    // The page is set before the dialog so that it shows the report's paper size. Cancelling
    // returns false and paints nothing.
    QPrinter impressora(QPrinter::HighResolution);
    configurarPagina(rel, &impressora);
    QPrintDialog dialogo(&impressora, pai);
    if (Telas::executar(&dialogo, typeid(QPrintDialog)) != QDialog::Accepted)
        return false;
    pintar(rel, &impressora);
    return true;
}

bool exibir(const Relatorio &rel, const QString &textoLog, Destino destino, const QString &arquivoPdf, QWidget *pai,
            Registro registro, bool *impresso)
{
    // Cleared first, so every early return reports that nothing was printed.
    if (impresso)
        *impresso = false;
    // An empty report shows a message and returns false without writing any log entry.
    if (rel.vazio()) {
        Mensagem::info(kMsgNenhumRegistro);
        return false;
    }
    switch (destino) {
    case Destino::Visualizar:
        // In this mode, viewing is logged before the preview opens and printing only after an
        // accepted preview. The early return skips the common log below.
        if (registro == Registro::VisualizacaoEImpressao) {
            NovoRegistrarLog(kOperacaoVisualizacaoRelatorio, textoLog, QString());
            // The preview ends accepted only after its print button printed.
            if (Telas::abrir<TFrmVisualizaRelatorio>(rel, pai) == QDialog::Accepted) {
                NovoRegistrarLog(kOperacaoImpressaoRelatorio, textoLog, QString());
                if (impresso)
                    *impresso = true;
            }
            return true;
        }
        // In the other mode the preview falls through to the single print log at the end, which is
        // written whether or not the preview printed.
        if (Telas::abrir<TFrmVisualizaRelatorio>(rel, pai) == QDialog::Accepted && impresso)
            *impresso = true;
        break;
    case Destino::Impressora:
        if (!imprimir(rel, pai))
            return false;
        break;
    case Destino::Pdf: {
        QString arquivo = arquivoPdf;
        // With no file given, a save dialog asks for one. Cancelling or selecting nothing returns
        // false and writes nothing.
        if (arquivo.isEmpty()) {
            QFileDialog dialogo(pai, QStringLiteral("Salvar Relatório"), QString(),
                                QStringLiteral("Arquivos PDF (*.pdf)"));
            dialogo.setAcceptMode(QFileDialog::AcceptSave);
            dialogo.setDefaultSuffix(QStringLiteral("pdf"));
            if (Telas::executar(&dialogo, typeid(QFileDialog)) != QDialog::Accepted
                || dialogo.selectedFiles().isEmpty())
                return false;
            arquivo = dialogo.selectedFiles().constFirst();
        }
        gravarPdf(rel, arquivo);
        break;
    }
    }
    // Printer and PDF outputs that reach this point always count as printed.
    if (impresso && destino != Destino::Visualizar)
        *impresso = true;
    NovoRegistrarLog(kOperacaoImpressaoRelatorio, textoLog, QString());
    return true;
}

} // namespace RelatorioPintura

// Owns the printer the preview draws on and sets it to the report's page size.
RelatorioPinturaDetalhe::PortaImpressora::PortaImpressora(const Relatorio &rel)
    : impressora(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    RelatorioPintura::configurarPagina(rel, impressora.get());
}

// The printer pointer handed to QPrintPreviewDialog is owned by the PortaImpressora base.
TFrmVisualizaRelatorio::TFrmVisualizaRelatorio(const Relatorio &rel, QWidget *pai)
    : PortaImpressora(rel), QPrintPreviewDialog(PortaImpressora::impressora.get(), pai), m_rel(rel)
{
    setWindowTitle(rel.titulo());
    setWindowState(windowState() | Qt::WindowMaximized);
    // fitWidthAction is the preview dialog's own toolbar entry. Triggering it keeps that button
    // checked. When it is not found, the zoom mode is set directly.
    if (auto *previa = findChild<QPrintPreviewWidget *>()) {
        // Through the toolbar's own entry, so that it shows the fit in use.
        if (auto *ajuste = findChild<QAction *>(QStringLiteral("fitWidthAction")))
            ajuste->trigger();
        else
            previa->setZoomMode(QPrintPreviewWidget::FitToWidth);
        // Each fit to the width (on opening, when the window is maximised)
        // centres the page; until the user scrolls, the top of page 1 shows.
        previa->installEventFilter(this);
        if (auto *vista = previa->findChild<QGraphicsView *>())
            connect(vista->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_rolou = true; });
    }
    // The preview asks for pages whenever it needs them, and each request repaints the whole
    // report through pintar.
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *impressora) { RelatorioPintura::pintar(m_rel, impressora); });
    // "Salvar como Planilha" beside the preview's own buttons.
    auto *barra = findChild<QToolBar *>();
    // The spreadsheet button is added only when the report offers it and the dialog has a toolbar.
    if (rel.ofereceplanilha() && barra) {
        barra->addSeparator();
        QAction *planilha = barra->addAction(QStringLiteral("Salvar como Planilha"));
        planilha->setObjectName(QStringLiteral("acSalvarPlanilha"));
        connect(planilha, &QAction::triggered, this, [this] {
            QFileDialog dialogo(this, QStringLiteral("Salvar como Planilha"), QString(),
                                QStringLiteral("Planilhas (*.xlsx)"));
            dialogo.setAcceptMode(QFileDialog::AcceptSave);
            dialogo.setDefaultSuffix(QStringLiteral("xlsx"));
            if (Telas::executar(&dialogo, typeid(QFileDialog)) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
                return;
            // The spreadsheet is written from the stored report. A successful write is followed by
            // a confirmation message.
            RelatorioPintura::gravarPlanilha(m_rel, dialogo.selectedFiles().constFirst());
            Mensagem::info(QStringLiteral("Planilha gravada com Sucesso!"));
        });
    }
}

// On a resize or show of the preview before the user has scrolled, the jump is deferred with a
// zero-time timer so that it runs after the preview's own fit has laid out the pages. The event is
// always passed on.
bool TFrmVisualizaRelatorio::eventFilter(QObject *o, QEvent *e)
{
    if ((e->type() == QEvent::Resize || e->type() == QEvent::Show) && !m_rolou
        && qobject_cast<QPrintPreviewWidget *>(o))
        QTimer::singleShot(0, this, [this] { topoDaPrimeiraPagina(); });
    return QPrintPreviewDialog::eventFilter(o, e);
}

// Goes to page 1 and scrolls to the very top. It does nothing if the user scrolled after the timer
// was set.
void TFrmVisualizaRelatorio::topoDaPrimeiraPagina()
{
    auto *previa = findChild<QPrintPreviewWidget *>();
    if (!previa || m_rolou)
        return;
    if (previa->pageCount() > 0 && previa->currentPage() != 1)
        previa->setCurrentPage(1);
    if (auto *vista = previa->findChild<QGraphicsView *>())
        vista->verticalScrollBar()->setValue(vista->verticalScrollBar()->minimum());
}
