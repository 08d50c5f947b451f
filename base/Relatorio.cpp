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

#include <cmath>
#include <limits>
#include <map>
#include <vector>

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

namespace {

// Two digits of `n` (0 to 99) at `p`.
void doisDigitos(QChar *p, int n)
{
    p[0] = QLatin1Char(char('0' + n / 10));
    p[1] = QLatin1Char(char('0' + n % 10));
}

// "dd/MM/yyyy" of `d` at `p`; false, with nothing written, for a year of
// other than four digits.
bool escreverData(QChar *p, const QDate &d)
{
    int ano = 0, mes = 0, dia = 0;
    d.getDate(&ano, &mes, &dia);
    if (ano < 1000 || ano > 9999)
        return false;
    doisDigitos(p, dia);
    p[2] = QLatin1Char('/');
    doisDigitos(p + 3, mes);
    p[5] = QLatin1Char('/');
    doisDigitos(p + 6, ano / 100);
    doisDigitos(p + 8, ano % 100);
    return true;
}

// "HH:mm:ss" at `p`.
void escreverHora(QChar *p, const QTime &h)
{
    doisDigitos(p, h.hour());
    p[2] = QLatin1Char(':');
    doisDigitos(p + 3, h.minute());
    p[5] = QLatin1Char(':');
    doisDigitos(p + 6, h.second());
}

} // namespace

// A report prints thousands of dates and times: written digit by digit, as
// QDate::toString() and QTime::toString() write them with these formats
// (which a year of other than four digits still goes through).
QString Relatorio::textoData(const QDate &d)
{
    if (!d.isValid())
        return {};
    QString r(10, Qt::Uninitialized);
    if (!escreverData(r.data(), d))
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    return r;
}

QString Relatorio::textoHora(const QTime &h)
{
    if (!h.isValid())
        return {};
    QString r(8, Qt::Uninitialized);
    escreverHora(r.data(), h);
    return r;
}

QString Relatorio::textoMomento(const QDateTime &m)
{
    if (!m.isValid())
        return {};
    QString r(19, Qt::Uninitialized);
    if (!escreverData(r.data(), m.date()))
        return m.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    r[10] = QLatin1Char(' ');
    escreverHora(r.data() + 11, m.time());
    return r;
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

double Relatorio::larguraValorResumo() const
{
    // a third of a narrow column, 40 mm of a page
    return std::min(40.0, larguraUtil() / 3);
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
    // (the caller's list itself, shared, when it has a cell per column)
    QList<Celula> c = celulas.size() == m_colunas.size() ? celulas : celulas.mid(0, m_colunas.size());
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
    if (!texto.contains(QLatin1Char('\n')))
        m_corpo.append(banda(TipoBanda::Texto, texto));
    else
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
    const QList<QPair<double, double>> cols = posicoesColunas();
    const QList<Banda> fim = bandasDoFim();
    const qsizetype total = m_corpo.size() + fim.size();
    QList<Banda> r;
    r.reserve(total);
    for (qsizetype i = 0; i < total; ++i) {
        const Banda &modelo = bandaEm(i, fim);
        Banda &b = r.emplaceBack(modelo);
        aplicar(b, medir(modelo, cols));
        completarBanda(b, cols);
    }
    return r;
}

QList<Relatorio::Banda> Relatorio::bandasDoFim() const
{
    QList<Banda> r;
    const bool soma = std::any_of(m_colunas.cbegin(), m_colunas.cend(), [](const Coluna &c) { return c.somar; });
    if (m_grupoAberto && soma)
        r.append(banda(TipoBanda::TotalGrupo, m_rotuloGrupo, celulasTotal(m_somaGrupo)));
    if (soma)
        r.append(banda(TipoBanda::TotalGeral, m_rotuloTotalGeral, celulasTotal(m_somaGeral)));
    r.append(m_resumo);
    r.append(m_fechamento);
    return r;
}

void Relatorio::aplicar(Banda &b, Medida &&m)
{
    b.altura = m.altura;
    b.alturaTexto = m.alturaTexto;
    if (b.tipo == TipoBanda::Figura)
        b.tamanho = m.tamanho;
    b.linhasTexto = std::move(m.linhasTexto);
    b.linhasCelulas = std::move(m.linhasCelulas);
    b.pontosCelulas = std::move(m.pontosCelulas);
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

// A text printed as given on one line within `larguraMm`: quebrar() gives it
// back whole.
bool umaLinha(const QString &texto, double pontos, bool negrito, double larguraMm)
{
    return !texto.contains(QLatin1Char('\n')) && !texto.contains(QLatin1Char('\r'))
        && Relatorio::larguraTexto(texto, pontos, negrito) <= std::max(larguraMm, 0.5);
}

// The widths of figures by their shape. A figure (an amount, a number, a
// date, a time) is digits and a few signs; the frame's font draws every digit
// as wide as a '0' and sets no digit closer to or farther from its neighbour
// than a '0' (checked for each size and weight once, pair by pair), so a
// figure is exactly as wide as its shape, the same figure with '0' for every
// digit. A report's thousands of amounts, dates and times have a handful of
// shapes, each measured once; a figure with another character, or longer
// than a shape holds, is measured as it is (as is every figure in a font
// that fails the check).
class Formas {
public:
    Formas(double pontos, bool negrito) : m_pontos(pontos), m_negrito(negrito)
    {
        const QFontMetricsF &fm = metricas(pontos, negrito);
        const QString sinais = QStringLiteral("0123456789.,-/: +");
        QHash<QString, double> medidas;
        const auto medida = [&](const QString &t) {
            auto it = medidas.constFind(t);
            if (it == medidas.constEnd())
                it = medidas.insert(t, fm.horizontalAdvance(t));
            return *it;
        };
        for (const QChar a : sinais) {
            if (medida(QString(a)) != medida(forma(QString(a))))
                return;
            for (const QChar b : sinais) {
                const QString par = QString(a) + b;
                if (par != forma(par) && medida(par) != medida(forma(par)))
                    return;
            }
        }
        m_porForma = true;
    }

    double largura(const QString &t)
    {
        if (t.isEmpty())
            return 0;
        Chave chave{0, 0};
        if (!m_porForma || !paraForma(t, chave))
            return Relatorio::larguraTexto(t, m_pontos, m_negrito);
        auto it = m_larguras.constFind(chave);
        if (it == m_larguras.constEnd())
            it = m_larguras.insert(chave, Relatorio::larguraTexto(forma(t), m_pontos, m_negrito));
        return *it;
    }

private:
    using Chave = QPair<quint64, quint64>;

    // The shape of a text: '0' for every digit.
    static QString forma(QString t)
    {
        for (QChar &c : t)
            if (c.isDigit())
                c = QLatin1Char('0');
        return t;
    }

    // Four bits a character, up to 32 characters; false when `t` is no figure.
    static bool paraForma(const QString &t, Chave &chave)
    {
        if (t.size() > 32)
            return false;
        const QChar *c = t.constData();
        for (qsizetype i = 0; i < t.size(); ++i) {
            quint64 codigo;
            switch (c[i].unicode()) {
            case u'0': case u'1': case u'2': case u'3': case u'4':
            case u'5': case u'6': case u'7': case u'8': case u'9': codigo = 1; break;
            case u'.': codigo = 2; break;
            case u',': codigo = 3; break;
            case u'-': codigo = 4; break;
            case u'/': codigo = 5; break;
            case u':': codigo = 6; break;
            case u' ': codigo = 7; break;
            case u'+': codigo = 8; break;
            default: return false;
            }
            (i < 16 ? chave.first : chave.second) |= codigo << (4 * (i % 16));
        }
        return true;
    }

    double m_pontos;
    bool m_negrito;
    bool m_porForma = false;
    QHash<Chave, double> m_larguras;
};

Formas &formas(double pontos, bool negrito)
{
    thread_local std::map<std::pair<qint64, bool>, Formas> feitas;
    const std::pair<qint64, bool> chave{qRound64(pontos * 1000), negrito};
    auto it = feitas.find(chave);
    if (it == feitas.end())
        it = feitas.try_emplace(chave, pontos, negrito).first;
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
    // A report repeats its texts (rooms, names, products): each is measured
    // once per size and weight.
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
    if (umaLinha(texto, pontos, negrito, larguraMm))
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

namespace {

// The height of a text of `linhas` lines whose first takes `umaLinha`.
double alturaDe(qsizetype linhas, double umaLinha, double espaco)
{
    return linhas <= 1 ? umaLinha : umaLinha + double(linhas - 1) * espaco;
}

// The width of the box of a cell of column `c`: 1 mm inside its column on
// either side.
double larguraCaixa(const QList<QPair<double, double>> &cols, int c)
{
    return c < cols.size() ? cols[c].second - 2 : 0;
}

} // namespace

Relatorio::Medida Relatorio::medir(const Banda &b, const QList<QPair<double, double>> &cols) const
{
    Medida m;
    if (b.tipo == TipoBanda::Figura) {
        m.tamanho = tamanhoFigura(b.tamanho);
        m.altura = m.tamanho.height();
        return m;
    }
    const double pts = pontos(pontosBanda(b.tipo));
    const bool negrito = negritoBanda(b.tipo);
    const double largura = larguraUtil();
    // One row of the band; each further line of its tallest text adds a line.
    const double base = alturaBanda(b.tipo, QString());
    // The number of lines of a text within `w`; its lines are kept only when
    // they are not the text itself on one line.
    const auto linhas = [&](const QString &t, double p, double w, QStringList &guardar) -> qsizetype {
        if (t.isEmpty())
            return 0;
        if (umaLinha(t, p, negrito, w))
            return 1;
        guardar = quebrar(t, p, negrito, w);
        return guardar.size();
    };
    switch (b.tipo) {
    case TipoBanda::TitulosColunas:
    case TipoBanda::Detalhe: {
        const bool titulos = b.tipo == TipoBanda::TitulosColunas;
        if (!b.texto.isEmpty())
            m.alturaTexto = alturaDe(linhas(b.texto, pts, largura - 2, m.linhasTexto), alturaLinha(),
                                     espacoLinha(pts, negrito));
        double celulas = base;
        for (int c = 0; c < b.celulas.size(); ++c) {
            // A figure (money, a number, a date) stays on one line: the
            // painter prints it smaller when it is wider than its box.
            if (!titulos && colunaDeFigura(c))
                continue;
            const double w = larguraCaixa(cols, c);
            const QString &t = b.celulas[c].texto;
            double p = pts;
            if (titulos) {
                // A title a little wider than its column prints smaller
                // (down to 70 %) before it is broken.
                const double lt = larguraTexto(t, pts, negrito);
                const double cabe = std::max(w, 0.5);
                if (lt > cabe) {
                    p = pts * std::max(0.7, cabe / lt * 0.99);
                    if (m.pontosCelulas.isEmpty())
                        m.pontosCelulas = QList<double>(b.celulas.size(), pts);
                    m.pontosCelulas[c] = p;
                }
            }
            QStringList l;
            const qsizetype n = linhas(t, p, w, l);
            if (!l.isEmpty()) {
                if (m.linhasCelulas.isEmpty())
                    m.linhasCelulas.resize(b.celulas.size());
                m.linhasCelulas[c] = std::move(l);
            }
            if (n > 1)
                celulas = std::max(celulas, alturaDe(n, base, espacoLinha(p, negrito)));
        }
        m.altura = std::max(m.alturaTexto + celulas, b.alturaMinima);
        break;
    }
    case TipoBanda::TotalGrupo:
    case TipoBanda::TotalGeral: {
        int primeira = 0;
        while (primeira < m_colunas.size() && !m_colunas[primeira].somar)
            ++primeira;
        const double esq = m_formato.margens.left();
        const double fimRotulo = primeira < cols.size() ? cols[primeira].first : esq + largura;
        const qsizetype n = linhas(b.texto, pts, fimRotulo - esq - 2, m.linhasTexto);
        m.altura = std::max(alturaDe(n, base, espacoLinha(pts, negrito)), b.alturaMinima);
        break;
    }
    case TipoBanda::Resumo: {
        const double wValor = larguraValorResumo();
        qsizetype n = linhas(b.texto, pts, largura - wValor - 3, m.linhasTexto);
        if (!b.celulas.isEmpty() && !b.celulas[0].dinheiro && !b.celulas[0].inteiro) {
            QStringList l;
            n = std::max(n, linhas(b.celulas[0].texto, pts, wValor, l));
            if (!l.isEmpty())
                m.linhasCelulas = {l};
        }
        m.altura = std::max(alturaDe(n, base, espacoLinha(pts, negrito)), b.alturaMinima);
        break;
    }
    case TipoBanda::CabecalhoGrupo:
    case TipoBanda::Texto:
    case TipoBanda::Fechamento:
        m.altura = std::max(alturaDe(linhas(b.texto, pts, largura - 2, m.linhasTexto), base, espacoLinha(pts, negrito)),
                            b.alturaMinima);
        break;
    case TipoBanda::Figura: break;
    }
    return m;
}

void Relatorio::completarBanda(Banda &b, const QList<QPair<double, double>> &cols) const
{
    if (b.tipo == TipoBanda::Figura)
        return;
    const double pts = pontos(pontosBanda(b.tipo));
    const bool negrito = negritoBanda(b.tipo);
    if (b.linhasTexto.isEmpty() && !b.texto.isEmpty())
        b.linhasTexto = QStringList{b.texto};
    // A text cell: its lines as paging kept them, or itself on one line.
    const auto texto = [&](const QString &t, const QStringList &guardadas) {
        return !guardadas.isEmpty() ? guardadas : t.isEmpty() ? QStringList() : QStringList{t};
    };
    QList<QStringList> linhas;
    QList<double> tamanhos;
    Formas &figuras = formas(pts, negrito);
    // A figure on one line, smaller when wider than its box.
    const auto figura = [&](const QString &t, double w) {
        const double lt = figuras.largura(t);
        const double cabe = std::max(w, 0.5);
        linhas << (t.isEmpty() ? QStringList() : QStringList{t});
        tamanhos << (lt > cabe ? pts * cabe / lt : pts);
    };
    switch (b.tipo) {
    case TipoBanda::TitulosColunas:
    case TipoBanda::Detalhe: {
        const bool titulos = b.tipo == TipoBanda::TitulosColunas;
        const bool comTamanhos = b.pontosCelulas.size() == b.celulas.size();
        for (int c = 0; c < b.celulas.size(); ++c) {
            const QString &t = b.celulas[c].texto;
            if (!titulos && colunaDeFigura(c)) {
                figura(t, larguraCaixa(cols, c));
                continue;
            }
            linhas << texto(t, b.linhasCelulas.value(c));
            tamanhos << (comTamanhos ? b.pontosCelulas[c] : pts);
        }
        break;
    }
    case TipoBanda::TotalGrupo:
    case TipoBanda::TotalGeral:
        for (int c = 0; c < b.celulas.size(); ++c)
            figura(c < m_colunas.size() && m_colunas[c].somar ? b.celulas[c].texto : QString(), larguraCaixa(cols, c));
        break;
    case TipoBanda::Resumo: {
        const double wValor = larguraValorResumo();
        const Celula valor = b.celulas.value(0);
        if (valor.dinheiro || valor.inteiro) {
            figura(valor.texto, wValor);
        } else {
            linhas << texto(valor.texto, b.linhasCelulas.value(0));
            tamanhos << pts;
        }
        break;
    }
    default:
        return;
    }
    b.linhasCelulas = std::move(linhas);
    b.pontosCelulas = std::move(tamanhos);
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
    Formas &normal = formas(pontos(8.5), false);
    Formas &negrito = formas(pontos(8.5), true);
    const QList<Banda> fim = bandasDoFim();
    for (qsizetype i = 0; i < m_corpo.size() + fim.size(); ++i) {
        const Banda &b = bandaEm(i, fim);
        const bool detalhe = b.tipo == TipoBanda::Detalhe;
        if (!detalhe && b.tipo != TipoBanda::TotalGrupo && b.tipo != TipoBanda::TotalGeral)
            continue;
        Formas &f = detalhe ? normal : negrito;
        for (int c = 0; c < b.celulas.size() && c < r.size(); ++c)
            if (medir[c])
                r[c] = std::max(r[c], f.largura(b.celulas[c].texto) + kFolga);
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
    // The titles that open a page, measured once.
    Banda titulos;
    if (comTitulos) {
        titulos = bandaTitulos(m_textoTitulos);
        aplicar(titulos, medir(titulos, cols));
    }
    // About as many bands as a page holds rows, so that its list seldom grows.
    const qsizetype porPagina =
        std::isfinite(limite) ? std::clamp<qsizetype>(qsizetype((limite - topo) / alturaLinha()) + 4, 8, 400) : 0;
    auto novaPagina = [&] {
        Pagina p;
        p.numero = int(r.size()) + 1;
        p.cabecalho = cabecalhoPagina(p.numero);
        p.bandas.reserve(porPagina);
        y = topo;
        if (titulosNoTopo) {
            Banda &t = p.bandas.emplaceBack(titulos);
            t.topo = y;
            y += t.altura;
        }
        r.append(std::move(p));
        colocadas = 0;
    };
    // The model's bands are read where they are; only their measure is made
    // here, and a band is copied once, onto its page.
    const QList<Banda> fim = bandasDoFim();
    const qsizetype total = m_corpo.size() + fim.size();
    std::vector<Medida> medidas;
    medidas.reserve(size_t(total));
    for (qsizetype i = 0; i < total; ++i)
        medidas.push_back(medir(bandaEm(i, fim), cols));
    qsizetype ultimoDetalhe = total - 1;
    while (ultimoDetalhe >= 0 && bandaEm(ultimoDetalhe, fim).tipo != TipoBanda::Detalhe)
        --ultimoDetalhe;
    // The summary (grand totals, summary lines and the closing lines, all at
    // the end) is one block: it starts on a new page when what is left of the
    // page cannot hold it whole, unless no page could.
    qsizetype inicioResumo = total;
    while (inicioResumo > 0 && parteDoResumo(bandaEm(inicioResumo - 1, fim).tipo))
        --inicioResumo;
    double alturaResumo = 0;
    for (qsizetype i = inicioResumo; i < total; ++i)
        alturaResumo += medidas[size_t(i)].altura;
    const bool resumoCabeNumaPagina = topo + alturaResumo <= limite;
    novaPagina();
    QString grupoAberto;
    for (qsizetype i = 0; i < total; ++i) {
        const Banda &modelo = bandaEm(i, fim);
        Medida &m = medidas[size_t(i)];
        // Marked titles head the pages that still have lines to come; no
        // page of the summary opens with the column titles.
        if ((m_titulosMarcados && i > ultimoDetalhe) || i >= inicioResumo)
            titulosNoTopo = false;
        double precisa = m.altura;
        // A group caption and the title band stay with their first line.
        if ((modelo.tipo == TipoBanda::CabecalhoGrupo || modelo.tipo == TipoBanda::TitulosColunas) && i + 1 < total)
            precisa += medidas[size_t(i + 1)].altura;
        if (i == inicioResumo && resumoCabeNumaPagina)
            precisa = alturaResumo;
        // Something always goes on a page, however small the paper.
        if (y + precisa > limite && colocadas > 0) {
            novaPagina();
            // A group that goes on over the break shows its caption again.
            if (!grupoAberto.isEmpty() && modelo.tipo != TipoBanda::CabecalhoGrupo) {
                Banda &c = r.last().bandas.emplaceBack(banda(TipoBanda::CabecalhoGrupo, grupoAberto + kContinuacao));
                aplicar(c, medir(c, cols));
                c.topo = y;
                y += c.altura;
            }
        }
        if (modelo.tipo == TipoBanda::CabecalhoGrupo)
            grupoAberto = modelo.texto;
        else if (modelo.tipo == TipoBanda::TotalGrupo || modelo.tipo == TipoBanda::TotalGeral)
            grupoAberto.clear();
        else if (modelo.tipo == TipoBanda::TitulosColunas)
            titulosNoTopo = true;
        Banda &b = r.last().bandas.emplaceBack(modelo);
        aplicar(b, std::move(m));
        b.topo = y;
        y += b.altura;
        ++colocadas;
    }
    return r;
}
