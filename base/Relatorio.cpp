#include "base/Relatorio.h"
#include "base/Caminhos.h"
#include "base/Parametros.h"
#include "base/Relogio.h"

#include <QFont>
#include <algorithm>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>

#include <limits>
#include <map>

namespace {

// A page size from the settings, or A4 when the setting is missing or not a
// size a printer could take.
double medidaPagina(qint64 centesimosMm, double padrao)
{
    const double mm = double(centesimosMm) / 100.0;
    return (mm >= 50 && mm <= 3000) ? mm : padrao;
}

// The bands that make up the summary at the end of a report.
bool parteDoResumo(Relatorio::TipoBanda tipo)
{
    return tipo == Relatorio::TipoBanda::TotalGeral || tipo == Relatorio::TipoBanda::Resumo
        || tipo == Relatorio::TipoBanda::Fechamento;
}

} // namespace

Relatorio::Alinhamento Relatorio::Coluna::efetivo() const
{
    if (alinhamento != Alinhamento::Padrao)
        return alinhamento;
    return (tipo == Tipo::Dinheiro || tipo == Tipo::Inteiro) ? Alinhamento::Direita : Alinhamento::Esquerda;
}

Relatorio::Relatorio(const QString &titulo, bool paisagem)
    : m_titulo(titulo), m_paisagem(paisagem)
{
    const TParametros &p = tParametros();
    if (p.carregado()) {
        m_ambiente.empresa = p.texto(QStringLiteral("NOME_FANTASIA")).trimmed();
        const QString logo = p.texto(QStringLiteral("LOGO")).trimmed();
        if (!logo.isEmpty())
            m_ambiente.logo = Caminhos::mapearWindows(logo);
        m_ambiente.logoLargo = p.sim(QStringLiteral("LOGORELLARGO"));
        m_ambiente.paginaMm =
            QSizeF(medidaPagina(p.dinheiro(QStringLiteral("IMPRESSAOLARGURA")).centavos(), 210),
                   medidaPagina(p.dinheiro(QStringLiteral("IMPRESSAOCOMPRIMENTO")).centavos(), 297));
    }
    m_ambiente.impressoEm = Relogio::agora();
}

QString Relatorio::linhaOpcoes() const
{
    return m_opcoes.isEmpty() || m_opcoesComoDadas ? m_opcoes : QStringLiteral("[%1]").arg(m_opcoes);
}

QSizeF Relatorio::tamanhoPapel() const
{
    QSizeF s = m_ambiente.paginaMm;
    if (m_paisagem)
        s.transpose();
    if (m_formato.larguraMm)
        s.setWidth(*m_formato.larguraMm);
    if (m_formato.alturaMm)
        s.setHeight(*m_formato.alturaMm);
    return s;
}

double Relatorio::larguraUtil() const
{
    return tamanhoPapel().width() - m_formato.margens.left() - m_formato.margens.right();
}

QSizeF Relatorio::tamanhoPagina() const
{
    QSizeF s = tamanhoPapel();
    if (m_formato.alturaPeloConteudo) {
        double fim = m_formato.margens.top() + alturaCabecalho();
        for (const Banda &b : paginar(std::numeric_limits<double>::infinity()).constFirst().bandas)
            fim = std::max(fim, b.topo + b.altura);
        s.setHeight(fim + m_formato.margens.bottom());
    }
    return s;
}

int Relatorio::coluna(const QString &titulo, double peso, Tipo tipo, bool somar, Alinhamento alinhamento)
{
    Coluna c;
    c.titulo = titulo;
    c.peso = peso > 0 ? peso : 1;
    c.tipo = tipo;
    c.somar = somar;
    c.alinhamento = alinhamento;
    m_colunas.append(c);
    m_somaGrupo.dinheiro.append(::Dinheiro());
    m_somaGrupo.inteiro.append(0);
    m_somaGeral.dinheiro.append(::Dinheiro());
    m_somaGeral.inteiro.append(0);
    return int(m_colunas.size()) - 1;
}

double Relatorio::alturaBanda(TipoBanda tipo, const QString &texto) const
{
    double a = kAlturaLinha;
    switch (tipo) {
    case TipoBanda::TitulosColunas: a = kAlturaTitulos; break;
    case TipoBanda::CabecalhoGrupo: a = kAlturaGrupo; break;
    case TipoBanda::TotalGrupo:
    case TipoBanda::TotalGeral: a = kAlturaTotal; break;
    default: break;
    }
    // A row of text above the cells makes the band two rows high.
    if ((tipo == TipoBanda::Detalhe || tipo == TipoBanda::TitulosColunas) && !texto.isEmpty())
        a += kAlturaLinha;
    return m_formato.compacto ? a * kAlturaLinhaCompacta / kAlturaLinha : a;
}

Relatorio::Banda Relatorio::banda(TipoBanda tipo, const QString &texto, const QList<Celula> &celulas) const
{
    Banda b;
    b.tipo = tipo;
    b.texto = texto;
    b.celulas = celulas;
    b.altura = alturaBanda(tipo, texto);
    return b;
}

void Relatorio::acumular(Acumulador &a, const QList<Celula> &celulas) const
{
    for (int c = 0; c < m_colunas.size() && c < celulas.size(); ++c) {
        if (!m_colunas[c].somar)
            continue;
        if (celulas[c].dinheiro)
            a.dinheiro[c] += *celulas[c].dinheiro;
        if (celulas[c].inteiro)
            a.inteiro[c] += *celulas[c].inteiro;
    }
}

QList<Relatorio::Celula> Relatorio::celulasTotal(const Acumulador &a) const
{
    QList<Celula> r;
    for (int c = 0; c < m_colunas.size(); ++c) {
        const Coluna &col = m_colunas[c];
        if (!col.somar)
            r.append(Celula());
        else if (col.tipo == Tipo::Dinheiro)
            r.append(Celula(a.dinheiro[c]));
        else
            r.append(Celula(a.inteiro[c]));
    }
    return r;
}

void Relatorio::grupo(const QString &titulo, const QString &rotuloTotal)
{
    if (m_grupoAberto && titulo == m_grupoAtual)
        return;
    fecharGrupo();
    m_grupoAberto = true;
    m_grupoAtual = titulo;
    m_rotuloGrupo = rotuloTotal;
    for (int c = 0; c < m_colunas.size(); ++c) {
        m_somaGrupo.dinheiro[c] = ::Dinheiro();
        m_somaGrupo.inteiro[c] = 0;
    }
    m_corpo.append(banda(TipoBanda::CabecalhoGrupo, titulo));
}

void Relatorio::fecharGrupo()
{
    if (!m_grupoAberto)
        return;
    m_grupoAberto = false;
    const bool algumaSoma = std::any_of(m_colunas.cbegin(), m_colunas.cend(), [](const Coluna &c) { return c.somar; });
    if (algumaSoma)
        m_corpo.append(banda(TipoBanda::TotalGrupo, m_rotuloGrupo, celulasTotal(m_somaGrupo)));
}

void Relatorio::linha(const QList<Celula> &celulas) { linha(QString(), celulas); }

void Relatorio::linha(const QString &textoAcima, const QList<Celula> &celulas)
{
    QList<Celula> c = celulas.mid(0, m_colunas.size());
    while (c.size() < m_colunas.size())
        c.append(Celula());
    acumular(m_somaGeral, c);
    if (m_grupoAberto)
        acumular(m_somaGrupo, c);
    m_corpo.append(banda(TipoBanda::Detalhe, textoAcima, c));
    ++m_detalhes;
}

void Relatorio::linhaAlta(const QList<Celula> &celulas, double alturaMm)
{
    linha(QString(), celulas);
    m_corpo.last().alturaMinima = alturaMm;
    m_corpo.last().altura = qMax(m_corpo.last().altura, alturaMm);
}

void Relatorio::texto(const QString &texto)
{
    for (const QString &l : texto.split(QLatin1Char('\n')))
        m_corpo.append(banda(TipoBanda::Texto, l));
    ++m_textos;
}

bool Relatorio::temTitulos() const
{
    return std::any_of(m_colunas.cbegin(), m_colunas.cend(), [](const Coluna &c) { return !c.titulo.isEmpty(); });
}

Relatorio::Banda Relatorio::bandaTitulos(const QString &textoAcima) const
{
    Banda t = banda(TipoBanda::TitulosColunas, textoAcima);
    for (const Coluna &c : m_colunas)
        t.celulas.append(Celula(c.titulo));
    return t;
}

void Relatorio::titulosColunas(const QString &textoAcima)
{
    m_titulosMarcados = true;
    m_textoTitulos = textoAcima;
    if (temTitulos() || !textoAcima.isEmpty())
        m_corpo.append(bandaTitulos(textoAcima));
}

void Relatorio::fechamento(const QString &texto)
{
    m_fechamento.append(banda(TipoBanda::Fechamento, texto));
}

QSizeF Relatorio::tamanhoFigura(const QSizeF &desejado) const
{
    if (desejado.width() <= 0 || desejado.height() <= 0)
        return QSizeF(0, 0);
    // The room under the header (and the column titles) of a page.
    double altura = tamanhoPapel().height() - m_formato.margens.top() - m_formato.margens.bottom()
        - alturaCabecalho();
    if (temTitulos())
        altura -= alturaBanda(TipoBanda::TitulosColunas, m_textoTitulos);
    const QSizeF limite(larguraUtil(), std::max(altura, 1.0));
    if (desejado.width() <= limite.width() && desejado.height() <= limite.height())
        return desejado;
    return desejado.scaled(limite, Qt::KeepAspectRatio);
}

void Relatorio::figura(const QImage &imagem, const QSizeF &tamanhoMm, Alinhamento alinhamento)
{
    Banda b = banda(TipoBanda::Figura);
    b.imagem = imagem;
    b.tamanho = tamanhoMm;
    b.alinhamento = alinhamento;
    m_corpo.append(b);
    ++m_figuras;
}

void Relatorio::figura(std::function<QImage()> gerar, const QSizeF &tamanhoMm, Alinhamento alinhamento)
{
    Banda b = banda(TipoBanda::Figura);
    b.gerarImagem = std::move(gerar);
    b.tamanho = tamanhoMm;
    b.alinhamento = alinhamento;
    m_corpo.append(b);
    ++m_figuras;
}

void Relatorio::resumo(const QString &rotulo, const Celula &valor)
{
    m_resumo.append(banda(TipoBanda::Resumo, rotulo, {valor}));
    ++m_textos;
}

::Dinheiro Relatorio::totalDinheiro(int coluna) const
{
    return (coluna >= 0 && coluna < m_colunas.size() && m_colunas[coluna].somar) ? m_somaGeral.dinheiro[coluna]
                                                                                   : ::Dinheiro();
}

qint64 Relatorio::totalInteiro(int coluna) const
{
    return (coluna >= 0 && coluna < m_colunas.size() && m_colunas[coluna].somar) ? m_somaGeral.inteiro[coluna] : 0;
}

QList<Relatorio::Banda> Relatorio::bandas() const
{
    QList<Banda> r = bandasSemQuebra();
    const QList<QPair<double, double>> cols = posicoesColunas();
    for (Banda &b : r)
        quebrarBanda(b, cols);
    return r;
}

QList<Relatorio::Banda> Relatorio::bandasSemQuebra() const
{
    QList<Banda> r = m_corpo;
    if (m_grupoAberto && std::any_of(m_colunas.cbegin(), m_colunas.cend(), [](const Coluna &c) { return c.somar; }))
        r.append(banda(TipoBanda::TotalGrupo, m_rotuloGrupo, celulasTotal(m_somaGrupo)));
    if (std::any_of(m_colunas.cbegin(), m_colunas.cend(), [](const Coluna &c) { return c.somar; }))
        r.append(banda(TipoBanda::TotalGeral, m_rotuloTotalGeral, celulasTotal(m_somaGeral)));
    r.append(m_resumo);
    r.append(m_fechamento);
    // Heights follow the format, also one chosen after the bands were added;
    // a picture fits the page as it is now.
    for (Banda &b : r) {
        if (b.tipo == TipoBanda::Figura) {
            b.tamanho = tamanhoFigura(b.tamanho);
            b.altura = b.tamanho.height();
        } else {
            b.altura = qMax(alturaBanda(b.tipo, b.texto), b.alturaMinima);
        }
    }
    return r;
}

double Relatorio::alturaCabecalho() const
{
    if (m_semCabecalho)
        return 0;
    if (temCabecalhoCompacto())
        return linhasCabecalhoCompacto().size() * kAlturaLinhaCabecalhoCompacto + 2;
    // An option line longer than the header's width goes on below.
    const qsizetype opcoes = linhasOpcoesImpressas().size();
    return (m_ambiente.logoLargo ? kAlturaCabecalhoLargo : kAlturaCabecalhoQuadrado)
        + std::max<qsizetype>(0, opcoes - 1) * espacoLinha(pontos(9));
}

double Relatorio::larguraOpcoes() const
{
    // Beside the square logo, or under the wide one; 1 mm inside each side.
    return m_ambiente.logoLargo ? larguraUtil() - 4 : larguraUtil() - 35;
}

QStringList Relatorio::linhasOpcoesImpressas() const
{
    if (m_semCabecalho || temCabecalhoCompacto())
        return {};
    return quebrar(linhaOpcoes(), pontos(9), false, larguraOpcoes());
}

QStringList Relatorio::linhasCabecalhoCompacto() const
{
    QStringList r;
    for (int i = 0; i < m_cabecalhoCompacto.size(); ++i) {
        const QString &l = m_cabecalhoCompacto[i];
        const bool destaque = i == 0 || l == m_titulo;
        const QStringList partes = quebrar(l, pontos(destaque ? 10 : 8.5), destaque, larguraUtil() - 2);
        // An empty line keeps its place.
        r << (partes.isEmpty() ? QStringList{QString()} : partes);
    }
    return r;
}

namespace {

// Texts are measured on a device of 1200 dots per inch without hinting, so
// that a measure in millimetres holds on the preview, the printer and a PDF
// (the painter draws the same font without hinting; each box keeps 1 mm of
// room on either side within its column for a device that draws a hair
// wider).
constexpr double kDpiMedida = 1200;

const QImage &dispositivoMedida()
{
    static const QImage i = [] {
        QImage d(1, 1, QImage::Format_RGB32);
        d.setDotsPerMeterX(qRound(kDpiMedida / 0.0254));
        d.setDotsPerMeterY(qRound(kDpiMedida / 0.0254));
        return d;
    }();
    return i;
}

QFont fonteMedida(double pontos, bool negrito)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double pixelsPorMm() { return kDpiMedida / 25.4; }

// The metrics of each size and weight, made once: a report measures every
// cell of every band, and a font's metrics are costly to make.
const QFontMetricsF &metricas(double pontos, bool negrito)
{
    thread_local std::map<std::pair<qint64, bool>, QFontMetricsF> feitas;
    const std::pair<qint64, bool> chave{qRound64(pontos * 1000), negrito};
    auto it = feitas.find(chave);
    if (it == feitas.end())
        it = feitas.emplace(chave, QFontMetricsF(fonteMedida(pontos, negrito), &dispositivoMedida())).first;
    return it->second;
}

} // namespace

double Relatorio::pontosBanda(TipoBanda tipo)
{
    switch (tipo) {
    case TipoBanda::TitulosColunas:
    case TipoBanda::CabecalhoGrupo:
    case TipoBanda::TotalGeral:
    case TipoBanda::Resumo: return 9;
    default: return 8.5;
    }
}

bool Relatorio::negritoBanda(TipoBanda tipo)
{
    return tipo != TipoBanda::Detalhe && tipo != TipoBanda::Texto && tipo != TipoBanda::Figura;
}

double Relatorio::larguraTexto(const QString &texto, double pontos, bool negrito)
{
    if (texto.isEmpty() || pontos <= 0)
        return 0;
    // A report repeats its texts (dates, amounts, rooms, names): each is
    // measured once per size and weight.
    thread_local std::map<std::pair<qint64, bool>, QHash<QString, double>> porFonte;
    QHash<QString, double> &medidas = porFonte[{qRound64(pontos * 1000), negrito}];
    if (medidas.size() > 100000)
        medidas.clear();
    auto it = medidas.constFind(texto);
    if (it != medidas.constEnd())
        return *it;
    const double mm = metricas(pontos, negrito).horizontalAdvance(texto) / pixelsPorMm();
    medidas.insert(texto, mm);
    return mm;
}

double Relatorio::espacoLinha(double pontos, bool negrito)
{
    return metricas(pontos, negrito).lineSpacing() / pixelsPorMm();
}

QStringList Relatorio::quebrar(const QString &texto, double pontos, bool negrito, double larguraMm)
{
    QStringList r;
    if (texto.isEmpty())
        return r;
    const double limite = std::max(larguraMm, 0.5);
    // One line that fits, nearly every cell of a report, costs one
    // (remembered) measure.
    if (!texto.contains(QLatin1Char('\n')) && !texto.contains(QLatin1Char('\r'))
        && larguraTexto(texto, pontos, negrito) <= limite)
        return {texto};
    const QFont f = fonteMedida(pontos, negrito);
    QString t = texto;
    t.remove(QLatin1Char('\r'));
    for (const QString &paragrafo : t.split(QLatin1Char('\n'))) {
        if (larguraTexto(paragrafo, pontos, negrito) <= limite) {
            r << paragrafo;
            continue;
        }
        QTextLayout layout(paragrafo, f, &dispositivoMedida());
        QTextOption opcao;
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opcao);
        layout.beginLayout();
        for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
            linha.setLineWidth(limite * pixelsPorMm());
            QString parte = paragrafo.mid(linha.textStart(), linha.textLength());
            // The blank where a line was broken is not printed.
            while (!parte.isEmpty() && parte.back().isSpace())
                parte.chop(1);
            r << parte;
        }
        layout.endLayout();
    }
    return r;
}

void Relatorio::quebrarBanda(Banda &b, const QList<QPair<double, double>> &cols) const
{
    b.linhasTexto.clear();
    b.linhasCelulas.clear();
    b.pontosCelulas.clear();
    b.alturaTexto = 0;
    if (b.tipo == TipoBanda::Figura)
        return;
    const double pts = pontos(pontosBanda(b.tipo));
    const bool negrito = negritoBanda(b.tipo);
    const double largura = larguraUtil();
    // One row of the band; each further line of its tallest text adds a line.
    const double base = alturaBanda(b.tipo, QString());
    const auto alturaDe = [](qsizetype linhas, double umaLinha, double espaco) {
        return umaLinha + double(std::max<qsizetype>(0, linhas - 1)) * espaco;
    };
    // A figure (money, a number, a date) stays on one line: wider than its
    // box, it prints smaller.
    const auto figura = [&](const QString &t, double w) {
        const double lt = larguraTexto(t, pts, negrito);
        const double cabe = std::max(w, 0.5);
        b.linhasCelulas << (t.isEmpty() ? QStringList() : QStringList{t});
        b.pontosCelulas << (lt > cabe ? pts * cabe / lt : pts);
    };
    switch (b.tipo) {
    case TipoBanda::TitulosColunas:
    case TipoBanda::Detalhe: {
        const bool titulos = b.tipo == TipoBanda::TitulosColunas;
        if (!b.texto.isEmpty()) {
            b.linhasTexto = quebrar(b.texto, pts, negrito, largura - 2);
            b.alturaTexto = alturaDe(b.linhasTexto.size(), alturaLinha(), espacoLinha(pts, negrito));
        }
        double celulas = base;
        for (int c = 0; c < b.celulas.size(); ++c) {
            const double w = c < cols.size() ? cols[c].second - 2 : 0;
            const QString &t = b.celulas[c].texto;
            if (!titulos && c < m_colunas.size() && m_colunas[c].tipo != Tipo::Texto) {
                figura(t, w);
                continue;
            }
            double p = pts;
            // A title a little wider than its column prints smaller (down
            // to 70 %) before it is broken.
            const double lt = larguraTexto(t, pts, negrito);
            const double cabe = std::max(w, 0.5);
            if (titulos && lt > cabe)
                p = pts * std::max(0.7, cabe / lt * 0.99);
            const QStringList l = quebrar(t, p, negrito, w);
            b.linhasCelulas << l;
            b.pontosCelulas << p;
            celulas = std::max(celulas, alturaDe(l.size(), base, espacoLinha(p, negrito)));
        }
        b.altura = std::max(b.alturaTexto + celulas, b.alturaMinima);
        break;
    }
    case TipoBanda::TotalGrupo:
    case TipoBanda::TotalGeral: {
        int primeira = 0;
        while (primeira < m_colunas.size() && !m_colunas[primeira].somar)
            ++primeira;
        const double m = m_formato.margens.left();
        const double fimRotulo = primeira < cols.size() ? cols[primeira].first : m + largura;
        b.linhasTexto = quebrar(b.texto, pts, negrito, fimRotulo - m - 2);
        for (int c = 0; c < b.celulas.size(); ++c)
            figura(c < m_colunas.size() && m_colunas[c].somar ? b.celulas[c].texto : QString(),
                   c < cols.size() ? cols[c].second - 2 : 0);
        b.altura = std::max(alturaDe(b.linhasTexto.size(), base, espacoLinha(pts, negrito)), b.alturaMinima);
        break;
    }
    case TipoBanda::Resumo: {
        // The value keeps a third of a narrow column, 40 mm of a page.
        const double wValor = std::min(40.0, largura / 3);
        b.linhasTexto = quebrar(b.texto, pts, negrito, largura - wValor - 3);
        qsizetype linhas = b.linhasTexto.size();
        const Celula valor = b.celulas.value(0);
        if (valor.dinheiro || valor.inteiro) {
            figura(valor.texto, wValor);
        } else {
            b.linhasCelulas << quebrar(valor.texto, pts, negrito, wValor);
            b.pontosCelulas << pts;
            linhas = std::max(linhas, b.linhasCelulas.last().size());
        }
        b.altura = std::max(alturaDe(linhas, base, espacoLinha(pts, negrito)), b.alturaMinima);
        break;
    }
    case TipoBanda::CabecalhoGrupo:
    case TipoBanda::Texto:
    case TipoBanda::Fechamento:
        b.linhasTexto = quebrar(b.texto, pts, negrito, largura - 2);
        b.altura = std::max(alturaDe(b.linhasTexto.size(), base, espacoLinha(pts, negrito)), b.alturaMinima);
        break;
    case TipoBanda::Figura: break;
    }
}

QList<double> Relatorio::largurasMinimas() const
{
    // each cell is printed 1 mm inside its column on both sides
    constexpr double kFolga = 2.5;
    QList<double> r;
    for (const Coluna &c : m_colunas)
        r.append(larguraTexto(c.titulo, pontos(9), true) + kFolga);
    // Figures, dates and times are never cut: the widest one printed counts.
    // Free text (a history, a name) takes what is left.
    QList<bool> medir;
    bool algum = false;
    for (const Coluna &c : m_colunas) {
        medir.append(c.tipo != Tipo::Texto);
        algum = algum || medir.last();
    }
    if (!algum)
        return r;
    for (const Banda &b : bandasSemQuebra()) {
        const bool detalhe = b.tipo == TipoBanda::Detalhe;
        if (!detalhe && b.tipo != TipoBanda::TotalGrupo && b.tipo != TipoBanda::TotalGeral)
            continue;
        for (int c = 0; c < b.celulas.size() && c < r.size(); ++c)
            if (medir[c])
                r[c] = std::max(r[c], larguraTexto(b.celulas[c].texto, pontos(8.5), !detalhe) + kFolga);
    }
    return r;
}

QList<QPair<double, double>> Relatorio::posicoesColunas() const
{
    const double largura = larguraUtil();
    const int n = int(m_colunas.size());
    // By weight, with every column at least as wide as its title and its
    // figures: a column under its minimum takes it, the others share the
    // rest by weight. When the minimums do not fit the page, by weight alone.
    QList<double> w(n, 0);
    const QList<double> minimo = largurasMinimas();
    double somaMinimos = 0;
    for (double m : minimo)
        somaMinimos += m;
    QList<bool> fixa(n, false);
    for (bool mudou = true; mudou;) {
        mudou = false;
        double resto = largura, soma = 0;
        for (int i = 0; i < n; ++i) {
            if (fixa[i])
                resto -= minimo[i];
            else
                soma += m_colunas[i].peso;
        }
        for (int i = 0; i < n; ++i)
            w[i] = fixa[i] ? minimo[i] : (soma > 0 ? resto * m_colunas[i].peso / soma : 0);
        if (somaMinimos > largura)
            break;
        for (int i = 0; i < n; ++i)
            if (!fixa[i] && w[i] < minimo[i]) {
                fixa[i] = true;
                mudou = true;
            }
    }
    if (somaMinimos > largura) {
        double soma = 0;
        for (const Coluna &c : m_colunas)
            soma += c.peso;
        for (int i = 0; i < n; ++i)
            w[i] = soma > 0 ? largura * m_colunas[i].peso / soma : 0;
    }
    QList<QPair<double, double>> r;
    double x = m_formato.margens.left();
    for (int i = 0; i < n; ++i) {
        r.append({x, w[i]});
        x += w[i];
    }
    return r;
}

QStringList Relatorio::cabecalhoPagina(int numero) const
{
    if (m_semCabecalho)
        return {};
    if (temCabecalhoCompacto())
        return m_cabecalhoCompacto;
    QStringList l{m_ambiente.empresa, m_titulo};
    if (!m_opcoes.isEmpty())
        l << linhaOpcoes();
    l << QStringLiteral("Impresso em %1").arg(m_ambiente.impressoEm.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
      << QStringLiteral("Pág. %1").arg(numero);
    return l;
}

QList<Relatorio::Pagina> Relatorio::paginas() const
{
    return paginar(m_formato.alturaPeloConteudo ? std::numeric_limits<double>::infinity()
                                                : tamanhoPapel().height() - m_formato.margens.bottom());
}

QList<Relatorio::Pagina> Relatorio::paginar(double limite) const
{
    const double topo = m_formato.margens.top() + alturaCabecalho();
    const bool comTitulos = temTitulos() || !m_textoTitulos.isEmpty();
    // Unmarked titles open every page; marked ones the pages after their place.
    bool titulosNoTopo = comTitulos && !m_titulosMarcados;
    QList<Pagina> r;
    double y = 0;
    int colocadas = 0;
    const QList<QPair<double, double>> cols = posicoesColunas();
    auto novaPagina = [&] {
        Pagina p;
        p.numero = int(r.size()) + 1;
        p.cabecalho = cabecalhoPagina(p.numero);
        y = topo;
        if (titulosNoTopo) {
            Banda t = bandaTitulos(m_textoTitulos);
            quebrarBanda(t, cols);
            t.topo = y;
            y += t.altura;
            p.bandas.append(t);
        }
        r.append(p);
        colocadas = 0;
    };
    QList<Banda> todas = bandasSemQuebra();
    for (Banda &b : todas)
        quebrarBanda(b, cols);
    qsizetype ultimoDetalhe = -1;
    for (qsizetype i = 0; i < todas.size(); ++i)
        if (todas[i].tipo == TipoBanda::Detalhe)
            ultimoDetalhe = i;
    // The summary (grand totals, summary lines and the closing lines, all at
    // the end) is one block: it starts on a new page when what is left of the
    // page cannot hold it whole, unless no page could.
    qsizetype inicioResumo = todas.size();
    while (inicioResumo > 0 && parteDoResumo(todas[inicioResumo - 1].tipo))
        --inicioResumo;
    double alturaResumo = 0;
    for (qsizetype i = inicioResumo; i < todas.size(); ++i)
        alturaResumo += todas[i].altura;
    const bool resumoCabeNumaPagina = topo + alturaResumo <= limite;
    novaPagina();
    QString grupoAberto;
    for (int i = 0; i < todas.size(); ++i) {
        Banda b = todas[i];
        // Marked titles head the pages that still have lines to come; no
        // page of the summary opens with the column titles.
        if ((m_titulosMarcados && i > ultimoDetalhe) || i >= inicioResumo)
            titulosNoTopo = false;
        double precisa = b.altura;
        // A group caption and the title band stay with their first line.
        if ((b.tipo == TipoBanda::CabecalhoGrupo || b.tipo == TipoBanda::TitulosColunas) && i + 1 < todas.size())
            precisa += todas[i + 1].altura;
        if (i == inicioResumo && resumoCabeNumaPagina)
            precisa = alturaResumo;
        // Something always goes on a page, however small the paper.
        if (y + precisa > limite && colocadas > 0) {
            novaPagina();
            // A group that goes on over the break shows its caption again.
            if (!grupoAberto.isEmpty() && b.tipo != TipoBanda::CabecalhoGrupo) {
                Banda c = banda(TipoBanda::CabecalhoGrupo, grupoAberto + kContinuacao);
                quebrarBanda(c, cols);
                c.topo = y;
                y += c.altura;
                r.last().bandas.append(c);
            }
        }
        if (b.tipo == TipoBanda::CabecalhoGrupo)
            grupoAberto = b.texto;
        else if (b.tipo == TipoBanda::TotalGrupo || b.tipo == TipoBanda::TotalGeral)
            grupoAberto.clear();
        else if (b.tipo == TipoBanda::TitulosColunas)
            titulosNoTopo = true;
        b.topo = y;
        y += b.altura;
        r.last().bandas.append(b);
        ++colocadas;
    }
    return r;
}
