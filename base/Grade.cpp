/*
 * Serves the program's list grids. ModeloConsulta is a table model over a SQL query read in
 * batches through a database cursor. It reads either from the start, with more rows as the view
 * asks through canFetchMore and fetchMore, or from the end, merging several part queries by key
 * columns and putting earlier rows in front on demand. Visible columns map definitions onto the
 * query's upper-cased field names. Delegates paint alternating blue rows and a black selection,
 * and a helper object per grid widens columns to their headers and on-screen texts after model
 * changes. Buttons are enabled by session rights, and a static key lets a grid return to a row
 * across a reopen (AntesAbrir or Exclusao, then DepoisAbrir).
 */
#include "base/Grade.h"
#include "base/Mensagem.h"
#include "base/Erros.h"

#include <QLabel>
#include "base/Sessao.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableView>

#include <algorithm>
#include <exception>

// ---------------------------------------------------------------- ModeloConsulta

ModeloConsulta::ModeloConsulta(QObject *parent) : QAbstractTableModel(parent) {}

// The query does not run until abrir. Clearing the parts and keys means definirLeituraDoFim has to
// be called after this, never before.
void ModeloConsulta::definirConsulta(const QString &sql, const Valores &valores)
{
    m_sql = sql;
    m_valores = valores;
    m_partes.clear();
    m_chaves.clear();
}

// Takes effect at the next abrir. The keys are the columns compared, in order, to merge the parts'
// rows into one list.
void ModeloConsulta::definirLeituraDoFim(const QList<ParteDoFim> &partes, const QStringList &chaves)
{
    m_partes = partes;
    m_chaves = chaves;
}

void ModeloConsulta::definirColunas(const QList<ColunaGrade> &colunas)
{
    beginResetModel();
    m_definidas = colunas;
    montarVisiveis();
    endResetModel();
}

// With no definitions every query field is shown, titled by its own name. A defined column that
// the query lacks gets index -1: its cells come out empty and it cannot sort.
void ModeloConsulta::montarVisiveis()
{
    m_visiveis.clear();
    if (m_definidas.isEmpty()) {
        for (int i = 0; i < m_campos.size(); ++i)
            m_visiveis.append({i, ColunaGrade{m_campos[i], m_campos[i]}});
        return;
    }
    for (const ColunaGrade &c : m_definidas)
        m_visiveis.append({int(m_campos.indexOf(c.campo.toUpper())), c});
}

// The query is wrapped as a derived table, so any query can be ordered by its own column names;
// for example, "NOME DESC" gives SELECT * FROM (sql) T ORDER BY NOME DESC.
QString ModeloConsulta::sqlEfetivo() const
{
    if (m_ordem.isEmpty())
        return m_sql;
    return QStringLiteral("SELECT * FROM (%1) T ORDER BY %2").arg(m_sql, m_ordem);
}

void ModeloConsulta::abrir()
{
    // All state is cleared inside one reset, so the view never sees rows of the previous query
    // under the new columns.
    beginResetModel();
    m_aberta = false;
    m_cursor.reset();
    m_fontes.clear();
    m_linhas.clear();
    m_campos.clear();
    m_numericos.clear();
    try {
        if (lendoDoFim()) {
            abrirDoFim();
        } else {
            // Only the first batch is read here. The cursor stays open for fetchMore until fim
            // reports the end; then it is released, which makes canFetchMore false.
            m_cursor = DM->Conexao.abrirCursor(sqlEfetivo(), m_valores);
            guardarColunas(m_cursor->colunas());
            const auto linhas = m_cursor->buscar(m_lote);
            for (const auto &l : linhas)
                m_linhas.append(l);
            if (m_cursor->fim())
                m_cursor.reset();
        }
    } catch (...) {
        // On failure the model ends its reset as an empty, closed list, keeping whatever columns
        // were read, and rethrows.
        m_cursor.reset();
        m_fontes.clear();
        m_linhas.clear();
        montarVisiveis();
        endResetModel();
        throw;
    }
    m_aberta = true;
    montarVisiveis();
    endResetModel();
}

// The field names and numeric flags stay, so the headers keep their titles while the list is
// closed.
void ModeloConsulta::fechar()
{
    beginResetModel();
    m_aberta = false;
    m_cursor.reset();
    m_fontes.clear();
    m_linhas.clear();
    endResetModel();
}

// Names are stored in upper case, which makes indiceCampo case-insensitive. Double columns are
// flagged numeric for formatting and right alignment.
void ModeloConsulta::guardarColunas(const QSqlRecord &colunas)
{
    for (int i = 0; i < colunas.count(); ++i) {
        m_campos.append(colunas.fieldName(i).toUpper());
        m_numericos.append(colunas.field(i).metaType().id() == QMetaType::Double);
    }
}

// Each part gets its own cursor and must have the first part's column count; names are not
// compared. The key columns must exist. The first batch from the end is read without insert
// signals, because abrir's reset is already running.
void ModeloConsulta::abrirDoFim()
{
    for (const ParteDoFim &p : m_partes) {
        FonteDoFim f;
        f.cursor = DM->Conexao.abrirCursor(p.sql, p.valores);
        const QSqlRecord colunas = f.cursor->colunas();
        if (m_fontes.empty())
            guardarColunas(colunas);
        else if (colunas.count() != m_campos.size())
            throw ErroSistema(QStringLiteral("As partes da lista não têm as mesmas colunas."));
        m_fontes.push_back(std::move(f));
    }
    m_indicesChaves.clear();
    for (const QString &c : m_chaves) {
        exigirCampo(c);
        m_indicesChaves.append(indiceCampo(c));
    }
    lerLoteAnterior(m_lote, false);
}

namespace {

// The order of two values of a list's order column: NULL before any value.
int compararValores(const QVariant &a, const QVariant &b)
{
    // An invalid value counts as NULL, and two NULLs compare equal.
    const bool nuloA = a.isNull() || !a.isValid();
    const bool nuloB = b.isNull() || !b.isValid();
    if (nuloA || nuloB)
        return nuloA == nuloB ? 0 : (nuloA ? -1 : 1);
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less)
        return -1;
    if (o == QPartialOrdering::Greater)
        return 1;
    if (o == QPartialOrdering::Equivalent)
        return 0;
    // Values of types Qt does not order (never the columns of an order):
    // by their text, so that the reading still ends.
    return QString::compare(a.toString(), b.toString());
}

} // namespace

// True when row a comes strictly after row b: the key columns are compared in order, and the first
// difference decides. Equal keys give false.
bool ModeloConsulta::depoisNaLista(const QVector<QVariant> &a, const QVector<QVariant> &b) const
{
    for (int c : std::as_const(m_indicesChaves)) {
        const int r = compararValores(a.value(c), b.value(c));
        if (r != 0)
            return r > 0;
    }
    return false;
}

// Earlier rows remain while any part still has an open cursor or rows it has buffered but not yet
// taken.
bool ModeloConsulta::podeLerAnteriores() const
{
    for (const FonteDoFim &f : m_fontes)
        if (f.cursor || !f.lidas.isEmpty())
            return true;
    return false;
}

int ModeloConsulta::lerLoteAnterior(int n, bool avisar)
{
    QVector<QVector<QVariant>> novas; // last first
    std::exception_ptr erro;
    try {
        // A merge of the parts: each part gives its rows latest first, and its buffer is refilled
        // from its cursor when empty. For example, with part heads keyed 10 and 12, 12 is taken
        // first, then the heads are compared again.
        while (novas.size() < n) {
            // The next row from the end is the latest among the parts' next ones.
            int escolhida = -1;
            for (int i = 0; i < int(m_fontes.size()); ++i) {
                FonteDoFim &f = m_fontes[size_t(i)];
                if (f.lidas.isEmpty() && f.cursor) {
                    f.lidas = f.cursor->buscar(m_lote);
                    if (f.cursor->fim())
                        f.cursor.reset();
                }
                if (f.lidas.isEmpty())
                    continue;
                // on a tie the later part's row is the later one
                if (escolhida < 0 || !depoisNaLista(m_fontes[size_t(escolhida)].lidas.first(), f.lidas.first()))
                    escolhida = i;
            }
            if (escolhida < 0)
                break;
            novas.append(m_fontes[size_t(escolhida)].lidas.takeFirst());
        }
    } catch (const ErroBanco &) {
        // The rows read so far stay (these too); the list shows no earlier ones.
        m_fontes.clear();
        erro = std::current_exception();
    }
    const int lidas = int(novas.size());
    if (lidas > 0) {
        // Rows were gathered latest first, so they are reversed and placed before the existing
        // rows. For example, 12, 10, 9 become 9, 10, 12 ahead of the rows already shown.
        std::reverse(novas.begin(), novas.end());
        // abrir passes false because it is already inside a model reset.
        if (avisar)
            beginInsertRows({}, 0, lidas - 1);
        novas += m_linhas;
        m_linhas = std::move(novas);
        if (avisar)
            endInsertRows();
    }
    if (erro)
        std::rethrow_exception(erro);
    return lidas;
}

int ModeloConsulta::lerAnteriores()
{
    try {
        return lerLoteAnterior(m_lote, true);
    } catch (const ErroBanco &e) {
        // Called while the grid scrolls: the message waits for it.
        const QString texto = textoParaUsuario(e), detalhe = detalheParaUsuario(e);
        // Queued so that the message box does not open inside the view's scroll handling; the
        // caller sees 0 rows read.
        QMetaObject::invokeMethod(this, [texto, detalhe] { Mensagem::erro(texto, {}, detalhe); }, Qt::QueuedConnection);
        return 0;
    }
}

// Returns false when there is no cursor or the batch is empty. The cursor is dropped at the end or
// on an error, which stops canFetchMore.
bool ModeloConsulta::lerLote(int n)
{
    if (!m_cursor)
        return false;
    QList<QVector<QVariant>> novas;
    try {
        novas = m_cursor->buscar(n);
    } catch (const ErroBanco &) {
        // The rows read so far stay; the list shows no more of them.
        m_cursor.reset();
        throw;
    }
    if (m_cursor->fim())
        m_cursor.reset();
    if (novas.isEmpty())
        return false;
    // Appended at the end: for example, 50 rows plus 25 new ones are announced as rows 50 to 74.
    beginInsertRows({}, int(m_linhas.size()), int(m_linhas.size() + novas.size() - 1));
    for (auto &l : novas)
        m_linhas.append(std::move(l));
    endInsertRows();
    return true;
}

bool ModeloConsulta::canFetchMore(const QModelIndex &parent) const
{
    // Only top-level rows are fetched. While reading from the end no forward cursor exists, so
    // earlier rows come only through lerAnteriores.
    return !parent.isValid() && m_cursor != nullptr;
}

void ModeloConsulta::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    try {
        lerLote(m_lote);
    } catch (const ErroBanco &e) {
        // Called while the grid paints or scrolls: the message waits for it.
        const QString texto = textoParaUsuario(e), detalhe = detalheParaUsuario(e);
        QMetaObject::invokeMethod(this, [texto, detalhe] { Mensagem::erro(texto, {}, detalhe); }, Qt::QueuedConnection);
    }
}

void ModeloConsulta::buscarTodas()
{
    // Batches of at least 1000 rows: first forward until the cursor ends, then backward until no
    // part gives a row.
    while (lerLote(qMax(m_lote, 1000))) {
    }
    while (lerLoteAnterior(qMax(m_lote, 1000), true) > 0) {
    }
}

void ModeloConsulta::exigirCampo(const QString &campo) const
{
    if (indiceCampo(campo) < 0)
        throw ErroSistema(QStringLiteral("Coluna inexistente na consulta: %1").arg(campo));
}

Dinheiro ModeloConsulta::somarEmSql(const QString &campo) const
{
    exigirCampo(campo);
    // Sums over the whole query, not just the rows read. It uses m_sql without the chosen order
    // and takes the field name from the query's own columns.
    return DM->Conexao
        .ler(QStringLiteral("SELECT SUM(%1) AS TOTAL FROM (%2) T").arg(m_campos[indiceCampo(campo)], m_sql), m_valores)
        .dinheiro(QStringLiteral("TOTAL"));
}

qint64 ModeloConsulta::contarEmSql() const
{
    // Counts every row the query gives, read or not.
    return DM->Conexao.valor(QStringLiteral("SELECT COUNT(*) FROM (%1) T").arg(m_sql), m_valores).toLongLong();
}

// An empty field removes the order. Because sqlEfetivo is used only for reading from the start,
// parts read from the end keep their own SQL.
void ModeloConsulta::ordenarPor(const QString &campo, Qt::SortOrder ordem)
{
    if (campo.isEmpty()) {
        m_ordem.clear();
    } else {
        exigirCampo(campo);
        // The name comes from the query's own columns, never from input.
        m_ordem = QStringLiteral("%1 %2").arg(m_campos[indiceCampo(campo)],
                                              ordem == Qt::AscendingOrder ? QStringLiteral("ASC")
                                                                          : QStringLiteral("DESC"));
    }
    // An open list is read again so that the new order shows; this resets its rows.
    if (m_aberta)
        abrir();
}

void ModeloConsulta::sort(int coluna, Qt::SortOrder ordem)
{
    // Column indexes refer to the visible columns; a column with no query field is ignored.
    if (coluna < 0 || coluna >= m_visiveis.size() || m_visiveis[coluna].indice < 0)
        return;
    ordenarPor(m_campos[m_visiveis[coluna].indice], ordem);
}

int ModeloConsulta::indiceCampo(const QString &campo) const { return int(m_campos.indexOf(campo.toUpper())); }

QVariant ModeloConsulta::valor(int linha, const QString &campo) const
{
    const int c = indiceCampo(campo);
    if (c < 0 || linha < 0 || linha >= m_linhas.size())
        return {};
    return m_linhas[linha][c];
}

QString ModeloConsulta::texto(int linha, const QString &campo) const
{
    return textoDeValor(valor(linha, campo));
}

qint64 ModeloConsulta::inteiro(int linha, const QString &campo) const
{
    const QVariant v = valor(linha, campo);
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // An absent or non-numeric value gives 0.
    return ok ? n : 0;
}

QVariantMap ModeloConsulta::registro(int linha) const
{
    QVariantMap m;
    if (linha < 0 || linha >= m_linhas.size())
        return m;
    // Every query field is included, not only the visible ones, keyed by its upper-case name.
    for (int i = 0; i < m_campos.size(); ++i)
        m.insert(m_campos[i], m_linhas[linha][i]);
    return m;
}

int ModeloConsulta::localizar(const QString &campo, const QString &valor, bool parcial) const
{
    const int c = indiceCampo(campo);
    if (c < 0)
        return -1;
    // The search is const, but reaching rows not read yet changes the model, hence const_cast.
    auto *eu = const_cast<ModeloConsulta *>(this);
    // The first row of the list may lie above the rows read from its end.
    if (podeLerAnteriores())
        eu->buscarTodas();
    // Ends only on a match or when lerLote reads nothing more, so a key far down a large list
    // reads the whole query. Prefix matching and whole matching both ignore case.
    for (int i = 0;; ++i) {
        if (i >= m_linhas.size() && !eu->lerLote(qMax(m_lote, 1000)))
            return -1;
        const QString t = texto(i, campo);
        if (parcial ? t.startsWith(valor, Qt::CaseInsensitive) : t.compare(valor, Qt::CaseInsensitive) == 0)
            return i;
    }
}

QString ModeloConsulta::campoDaColuna(int coluna) const
{
    if (coluna < 0 || coluna >= m_visiveis.size())
        return {};
    // The defined field name, upper-cased, even when the query lacks that field.
    return m_visiveis[coluna].def.campo.toUpper();
}

int ModeloConsulta::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_linhas.size());
}

int ModeloConsulta::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_visiveis.size());
}

namespace {

// "-1234567.5" -> "-1.234.567,50" with `casas` decimals.
QString numeroBrasileiro(const QString &sql, int casas)
{
    QString t = sql.trimmed();
    bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo)
        t = t.mid(1);
    // Without a '.' the fraction is empty and is padded with zeros.
    QString inteira = t.section(QLatin1Char('.'), 0, 0);
    QString fracao = t.section(QLatin1Char('.'), 1);
    if (inteira.isEmpty())
        inteira = QStringLiteral("0");
    // Padding with truncation: extra decimals beyond casas are cut, not rounded. For example,
    // "1.239" with 2 places gives "1,23".
    fracao = fracao.leftJustified(casas, QLatin1Char('0'), true);
    QString agrupada;
    for (int i = 0; i < inteira.size(); ++i) {
        // A dot goes before each digit that leaves a multiple of three to its right: in "1234567",
        // before positions 1 and 4, giving "1.234.567".
        if (i > 0 && (inteira.size() - i) % 3 == 0)
            agrupada += QLatin1Char('.');
        agrupada += inteira[i];
    }
    // A minus sign is kept only when the number is not zero, so "-0.00" shows as "0,00".
    if (negativo && (agrupada != QLatin1String("0") || fracao.count(QLatin1Char('0')) != fracao.size()))
        agrupada.prepend(QLatin1Char('-'));
    return casas > 0 ? agrupada + QLatin1Char(',') + fracao : agrupada;
}

} // namespace

QString ModeloConsulta::formatar(const QVariant &v, FormatoColuna formato, bool numerico)
{
    // Null gives empty text. An explicit format overrides the value's type; Automatico falls
    // through to the value's type.
    if (v.isNull() || !v.isValid())
        return {};
    switch (formato) {
    case FormatoColuna::Texto:
        return v.toString();
    case FormatoColuna::Dinheiro:
        return Dinheiro::deVariant(v).formatado();
    case FormatoColuna::Data:
        return (v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate())
            .toString(QStringLiteral("dd/MM/yyyy"));
    case FormatoColuna::Hora:
        return (v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime())
            .toString(QStringLiteral("HH:mm:ss"));
    case FormatoColuna::DataHora:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case FormatoColuna::Automatico:
        break;
    }
    switch (v.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return textoDeValor(v);
    case QMetaType::QString:
        if (numerico) {
            // NUMERIC read exactly: keep its own number of decimals, at least two.
            const QString t = v.toString();
            // A numeric column whose value arrives as text: "12.345" keeps its 3 places and gives
            // "12,345", while "7" gets the minimum of 2 and gives "7,00".
            const int casas = t.contains(QLatin1Char('.')) ? int(t.section(QLatin1Char('.'), 1).size()) : 0;
            return numeroBrasileiro(t, qMax(2, casas));
        }
        return v.toString();
    default:
        return v.toString();
    }
}

QVariant ModeloConsulta::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_linhas.size() || index.column() >= m_visiveis.size())
        return {};
    const ColunaVisivel &c = m_visiveis[index.column()];
    if (c.indice < 0)
        return {};
    const QVariant &v = m_linhas[index.row()][c.indice];
    switch (role) {
    case Qt::DisplayRole:
        // Display gives formatted text; Edit gives the raw value for reading back.
        return formatar(v, c.def.formato, m_numericos.value(c.indice));
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
        // An explicit alignment wins and is centred vertically. Money columns and automatic
        // numeric ones stand on the right; others take the view's default.
        if (c.def.alinhamento)
            return int(c.def.alinhamento | Qt::AlignVCenter);
        if (c.def.formato == FormatoColuna::Dinheiro
            || (c.def.formato == FormatoColuna::Automatico && m_numericos.value(c.indice)))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant ModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_visiveis.size())
        return {};
    return m_visiveis[section].def.titulo;
}

// ---------------------------------------------------------------- colours

CoresCelula ColorirDBG(int linha, bool selecionadaOuFocada)
{
    // Row 0 is record 1, which is odd and gets AzulClaro; row 1 gets AzulForte, and so on
    // alternating.
    if (selecionadaOuFocada)
        return {corBGR(Cores::Preto), corBGR(Cores::Branco)};
    const int registro = linha + 1;
    return {corBGR(registro % 2 == 1 ? Cores::AzulClaro : Cores::AzulForte), corBGR(Cores::Preto)};
}

void DelegateGrade::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Focus alone counts as selected: State_Selected is added, so a focused cell draws with the
    // highlight colours set here.
    const bool selecionada = option->state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const CoresCelula c = ColorirDBG(index.row(), selecionada);
    if (selecionada) {
        option->palette.setColor(QPalette::Highlight, c.fundo);
        option->palette.setColor(QPalette::HighlightedText, c.texto);
        option->backgroundBrush = c.fundo;
        option->state |= QStyle::State_Selected;
    } else {
        option->backgroundBrush = c.fundo;
    }
    option->palette.setColor(QPalette::Text, c.texto);
}

void DelegateCorLinha::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    DelegateGrade::initStyleOption(option, index);
    // Selected or focused cells keep the grid's colours. When m_cor returns nullopt, the blue band
    // stays; otherwise the chosen colour is used with black text.
    if (option->state & (QStyle::State_Selected | QStyle::State_HasFocus))
        return;
    if (const std::optional<QColor> cor = m_cor ? m_cor(index.row()) : std::nullopt) {
        option->backgroundBrush = *cor;
        option->palette.setColor(QPalette::Text, Qt::black);
    }
}

void prepararGrade(QAbstractItemView *grade)
{
    if (!grade)
        return;
    // The delegate is parented to the grid and goes with it. A table also hides row numbers, uses
    // fixed row heights and stretches its last column.
    grade->setItemDelegate(new DelegateGrade(grade));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setAlternatingRowColors(false);
    if (auto *t = qobject_cast<QTableView *>(grade)) {
        t->verticalHeader()->setVisible(false);
        t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Font height plus 6 px: for example, a 16 px font gives 22 px rows.
        t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
        t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        t->horizontalHeader()->setStretchLastSection(true);
        t->setWordWrap(false);
        manterLargurasMinimas(t);
    }
}

// ---------------------------------------------------------------- column widths

namespace {

int larguraCabecalho(QHeaderView *cab, int coluna)
{
    QAbstractItemModel *m = cab->model();
    if (!m)
        return 0;
    QStyleOptionHeader opt;
    opt.initFrom(cab);
    opt.section = coluna;
    opt.orientation = Qt::Horizontal;
    opt.text = m->headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString();
    // A header section over the chosen cell is drawn in bold (as Qt itself
    // measures it): measured in bold, the text fits in both states.
    QFont fonte = cab->font();
    fonte.setBold(true);
    opt.fontMetrics = QFontMetrics(fonte);
    opt.textAlignment = cab->defaultAlignment();
    // room for the sort arrow where the header sorts
    opt.sortIndicator = cab->isSortIndicatorShown() ? QStyleOptionHeader::SortDown : QStyleOptionHeader::None;
    const QSize s = cab->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), cab);
    // The style's size for the section, measured with a bold font and room for the sort arrow,
    // plus 4 px.
    return s.width() + 4;
}

// One per grid: watches the model and widens on the next turn of the event
// loop (many row insertions cost one measure).
class LargurasMinimas : public QObject {
public:
    explicit LargurasMinimas(QTableView *grade) : QObject(grade), m_grade(grade)
    {
        // The name lets manterLargurasMinimas find an existing helper. sectionCountChanged also
        // fires when the grid gets another model, so the helper follows the model again.
        setObjectName(QStringLiteral("qt_larguras_minimas"));
        connect(grade->horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this] {
            seguirModelo();
            agendar();
        });
        grade->installEventFilter(this);
        seguirModelo();
    }

    void agendar()
    {
        // m_agendado folds any number of requests before the next event-loop turn into one queued
        // measure.
        if (m_agendado)
            return;
        m_agendado = true;
        QMetaObject::invokeMethod(this, [this] {
            m_agendado = false;
            ajustarLargurasMinimas(m_grade);
        }, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Show and font changes measure at once; a resize only schedules a measure.
        if (o == m_grade && (e->type() == QEvent::Show || e->type() == QEvent::FontChange))
            ajustarLargurasMinimas(m_grade);
        // a wider grid leaves room for the texts
        else if (o == m_grade && e->type() == QEvent::Resize)
            agendar();
        return QObject::eventFilter(o, e);
    }

private:
    void seguirModelo()
    {
        // the header takes the grid's model before the grid itself does
        QAbstractItemModel *m = m_grade->horizontalHeader()->model();
        if (m == m_modelo)
            return;
        // Connections to the previous model are cut so its signals stop scheduling measures for
        // this grid.
        for (const QMetaObject::Connection &c : std::as_const(m_ligacoes))
            disconnect(c);
        m_ligacoes.clear();
        m_modelo = m;
        if (!m)
            return;
        const auto agenda = [this] { agendar(); };
        m_ligacoes << connect(m, &QAbstractItemModel::modelReset, this, agenda)
                   << connect(m, &QAbstractItemModel::layoutChanged, this, agenda)
                   << connect(m, &QAbstractItemModel::rowsInserted, this, agenda)
                   << connect(m, &QAbstractItemModel::dataChanged, this, agenda)
                   << connect(m, &QAbstractItemModel::headerDataChanged, this, agenda);
    }

    QTableView *m_grade;
    QPointer<QAbstractItemModel> m_modelo;
    QList<QMetaObject::Connection> m_ligacoes;
    bool m_agendado = false;
};

} // namespace

void manterLargurasMinimas(QTableView *grade)
{
    // One helper per grid, found by name among the grid's direct children.
    if (!grade || grade->findChild<QObject *>(QStringLiteral("qt_larguras_minimas"), Qt::FindDirectChildrenOnly))
        return;
    auto *l = new LargurasMinimas(grade);
    l->agendar();
}

void ajustarLargurasMinimas(QTableView *grade)
{
    if (!grade || !grade->model())
        return;
    QAbstractItemModel *modelo = grade->model();
    QHeaderView *cab = grade->horizontalHeader();
    const int colunas = modelo->columnCount();
    const int linhas = modelo->rowCount();
    const QFontMetrics texto = grade->fontMetrics();
    // Margin added to each text: twice the focus frame margin, plus 10 px.
    const int folga = 2 * grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 10;
    // rowAt gives -1 when no row lies at that height, as on a hidden grid. Then at most 101 rows
    // from the first are measured; with no rows the loop does not run.
    int primeira = linhas > 0 ? std::max(0, grade->rowAt(0)) : -1;
    int ultima = grade->rowAt(grade->viewport()->height() - 1);
    if (ultima < 0)
        ultima = std::min(linhas - 1, primeira + 100);
    // The last visible column, stretched to the grid's edge when the header
    // stretches it: its own need counts, not the room it fills.
    int ultimaColuna = -1;
    // Scans from the right for the first column that is not hidden.
    for (int c = colunas - 1; c >= 0 && ultimaColuna < 0; --c)
        if (!grade->isColumnHidden(c))
            ultimaColuna = c;
    const bool esticada = cab->stretchLastSection() && ultimaColuna >= 0;
    struct Medida {
        int minima = 0;    // the header, and a figure's widest text
        int conteudo = 0;  // the widest text on screen
        bool figura = false;
    };
    QList<Medida> medidas(colunas);
    int ocupada = 0;
    for (int c = 0; c < colunas; ++c) {
        if (grade->isColumnHidden(c))
            continue;
        Medida &m = medidas[c];
        m.minima = larguraCabecalho(cab, c);
        // the rows on screen (the first ones while hidden), as text
        for (int r = primeira; r >= 0 && r <= ultima; ++r) {
            const QModelIndex i = modelo->index(r, c);
            const QString t = modelo->data(i).toString();
            if (t.isEmpty())
                continue;
            m.conteudo = std::max(m.conteudo, texto.horizontalAdvance(t) + folga);
            // money and numbers stand on the right
            m.figura = m.figura || (Qt::Alignment(modelo->data(i, Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
        }
        if (m.figura)
            m.minima = std::max(m.minima, m.conteudo);
        // A column only grows: the width the screen gave it stays.
        if (cab->sectionSize(c) < m.minima)
            grade->setColumnWidth(c, m.minima);
        // the last one, stretched, counts with what it shows (a section
        // never stretches below its own size, the default one unless set)
        ocupada += (esticada && c == ultimaColuna) ? std::max({m.minima, m.conteudo, cab->defaultSectionSize()})
                                                   : cab->sectionSize(c);
    }
    // The last column pushes nothing: it grows to its texts (stretched, it
    // ends at the grid's edge, its header in view). The other texts grow to
    // what they show only into the room left in the grid's width, the
    // shortest want first (a moment, a login, then a long history): a long
    // text never pushes the columns after it (an amount) out of view.
    if (ultimaColuna >= 0 && !esticada && !medidas[ultimaColuna].figura
        && cab->sectionSize(ultimaColuna) < medidas[ultimaColuna].conteudo)
        grade->setColumnWidth(ultimaColuna, medidas[ultimaColuna].conteudo);
    // Columns other than the last whose text is wider than the column, with the width missing.
    QList<std::pair<int, int>> faltas; // (missing width, column)
    for (int c = 0; c < colunas; ++c) {
        if (c == ultimaColuna || grade->isColumnHidden(c) || medidas[c].figura)
            continue;
        const int falta = medidas[c].conteudo - cab->sectionSize(c);
        if (falta > 0)
            faltas.append({falta, c});
    }
    // Pairs sort by missing width, then by column. For example, with 100 px free and shortfalls
    // (30, c2) and (90, c5), c2 grows 30 px and c5 grows 70 px.
    std::stable_sort(faltas.begin(), faltas.end());
    // May be negative when the columns already overflow the grid; then the first cresce is not
    // positive and nothing grows.
    int livre = grade->viewport()->width() - ocupada;
    for (const auto &[falta, c] : std::as_const(faltas)) {
        const int cresce = std::min(falta, livre);
        if (cresce <= 0)
            break;
        grade->setColumnWidth(c, cab->sectionSize(c) + cresce);
        livre -= cresce;
    }
}

// ---------------------------------------------------------------- rights

void PermissaoTela(QAbstractButton *botaoIncluir, QAbstractButton *botaoAlterar, QAbstractButton *botaoExcluir,
                   QAction *itemIncluir, QAction *itemAlterar, QAction *itemExcluir, bool temLinhas)
{
    // Including needs only the right; altering and deleting also need rows.
    const Direitos &d = Sessao::atual().direitos;
    const bool incluir = d.INCLUI;
    const bool alterar = temLinhas && d.ALTERA;
    const bool excluir = temLinhas && d.EXCLUI;
    if (botaoIncluir)
        botaoIncluir->setEnabled(incluir);
    if (botaoAlterar)
        botaoAlterar->setEnabled(alterar);
    if (botaoExcluir)
        botaoExcluir->setEnabled(excluir);
    // Each menu item takes its button's state (the right alone when there is no button).
    if (itemIncluir)
        itemIncluir->setEnabled(botaoIncluir ? botaoIncluir->isEnabled() : incluir);
    if (itemAlterar)
        itemAlterar->setEnabled(botaoAlterar ? botaoAlterar->isEnabled() : alterar);
    if (itemExcluir)
        itemExcluir->setEnabled(botaoExcluir ? botaoExcluir->isEnabled() : excluir);
}

// ---------------------------------------------------------------- position

namespace {
// A single static key shared by every grid: only one remembered position exists at a time.
QString &chaveLembrada()
{
    static QString chave;
    return chave;
}
// The remembered key is the deleted last row's own key: after the reopen the
// list goes to the row that is now last.
bool &exclusaoNoFim()
{
    static bool fim = false;
    return fim;
}
} // namespace

QString ReapontarGridChave() { return chaveLembrada(); }
void ReapontarGridEsquecer()
{
    chaveLembrada().clear();
    exclusaoNoFim() = false;
}

void ReapontarGrid(QAbstractItemView *grade, const QString &id, const QString &param)
{
    if (!grade)
        return;
    // Works only on a ModeloConsulta that has the id column; any other param value does nothing.
    auto *modelo = qobject_cast<ModeloConsulta *>(grade->model());
    if (!modelo || modelo->indiceCampo(id) < 0)
        return;
    const int atual = grade->currentIndex().isValid() ? grade->currentIndex().row() : -1;
    // Keeps the current column. Rows outside 0 to total-1 are ignored, so -1 leaves the grid where
    // it is.
    auto irPara = [&](int linha) {
        if (linha < 0 || linha >= modelo->total())
            return;
        const QModelIndex i = modelo->index(linha, qMax(0, grade->currentIndex().column()));
        grade->setCurrentIndex(i);
        grade->scrollTo(i);
    };
    QString &chave = chaveLembrada();
    if (param == QLatin1String("AntesAbrir")) {
        // Remembers only when nothing is remembered yet, so a key set earlier, as by Exclusao,
        // survives the reopen.
        if (modelo->aberta() && chave.isEmpty() && atual >= 0) {
            chave = modelo->texto(atual, id);
            exclusaoNoFim() = false;
        }
    } else if (param == QLatin1String("DepoisAbrir")) {
        if (!chave.isEmpty()) {
            // An exact match first, then a prefix match. If neither is found and the deleted row
            // was the last, the grid goes to the new last row.
            int linha = modelo->localizar(id, chave, false);
            if (linha < 0)
                linha = modelo->localizar(id, chave, true);
            if (linha < 0 && exclusaoNoFim())
                linha = modelo->total() - 1;
            irPara(linha);
        }
        // Cleared whether or not the row was found: a key serves one reopen only.
        chave.clear();
        exclusaoNoFim() = false;
    } else if (param == QLatin1String("Exclusao")) {
        if (!modelo->aberta() || atual < 0)
            return;
        // With 10 rows, deleting row 3 remembers row 4's key, and that row becomes row 3. Deleting
        // row 9 remembers its own key and sets the end flag, so the grid goes to the new row 8.
        const bool ultima = atual + 1 >= modelo->total();
        chave = modelo->texto(ultima ? atual : atual + 1, id);
        exclusaoNoFim() = ultima;
    }
}

QLabel *legendaCor(const QString &texto, quint32 cor, QWidget *pai, const QColor &corTexto)
{
    auto *l = new QLabel(texto, pai);
    // Without autoFillBackground the Window colour would not be painted. The label is owned by
    // pai.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, corBGR(cor));
    p.setColor(QPalette::WindowText, corTexto);
    l->setPalette(p);
    l->setMargin(3);
    return l;
}
