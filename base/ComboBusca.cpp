/*
 * A list model fills a QComboBox from one table through a database cursor, reading rows in batches
 * of kLote as the view asks for more. An event filter turns the letters typed into new database
 * searches. abrir replaces the whole list with a new cursor's first batch, fetchMore appends the
 * following batches, and garantir inserts a single row found by its key near the top. m_chaves
 * holds every key in the list, including 0 for the optional empty item, so that no row is listed
 * twice. DefinicaoBusca supplies the table, columns, name, document, key and condition used to
 * build each query.
 */
#include "base/ComboBusca.h"
#include "base/UnitDM.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

ModeloBusca::ModeloBusca(ConexaoBanco &c, DefinicaoBusca d, QObject *parent)
    : QAbstractListModel(parent), m_conexao(c), m_def(std::move(d))
{
}

ModeloBusca::~ModeloBusca() = default;

// The model is a flat list: a valid parent has no rows.
int ModeloBusca::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_itens.size());
}

QVariant ModeloBusca::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_itens.size())
        return {};
    const Item &i = m_itens[index.row()];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return i.texto;
    // Qt::UserRole gives the row's key, and any other role is looked up in the texts that item()
    // stored.
    if (role == Qt::UserRole)
        return i.chave;
    const auto p = i.papeis.constFind(role);
    return p == i.papeis.cend() ? QVariant() : QVariant(*p);
}

bool ModeloBusca::canFetchMore(const QModelIndex &parent) const
{
    // More rows exist only while a cursor is open and has not reached its end.
    return !parent.isValid() && m_cursor && !m_cursor->fim();
}

void ModeloBusca::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    QList<Item> novos = ler(kLote);
    // ler returns nothing once the cursor has no rows left that are not already listed; no rows
    // are inserted then.
    if (novos.isEmpty())
        return;
    beginInsertRows({}, int(m_itens.size()), int(m_itens.size() + novos.size()) - 1);
    for (Item &i : novos) {
        m_chaves.insert(i.chave);
        m_itens.append(std::move(i));
    }
    endInsertRows();
}

QString ModeloBusca::selecao() const
{
    return QStringLiteral("SELECT ") + m_def.colunas + QStringLiteral(" FROM ") + m_def.tabela;
}

ModeloBusca::Item ModeloBusca::item(const QVector<QVariant> &v) const
{
    Item i;
    // If the record lacks the key column, indexOf gives -1 and the key becomes 0.
    i.chave = v.value(m_registro.indexOf(m_def.chave)).toLongLong();
    i.texto = m_def.texto(m_registro, v);
    for (auto p = m_def.papeis.cbegin(); p != m_def.papeis.cend(); ++p)
        i.papeis.insert(p.key(), textoDeValor(v.value(m_registro.indexOf(p.value()))));
    return i;
}

// Rows of the open result not yet in the list (a row put first by
// garantir() comes again in its place and is skipped there).
QList<ModeloBusca::Item> ModeloBusca::ler(int maximo)
{
    QList<Item> r;
    // The loop keeps reading to make up for rows skipped as already listed, so up to `maximo` new
    // items are returned unless the cursor ends first.
    while (m_cursor && !m_cursor->fim() && r.size() < maximo) {
        for (const QVector<QVariant> &v : m_cursor->buscar(maximo - int(r.size()))) {
            Item i = item(v);
            if (!m_chaves.contains(i.chave))
                r.append(std::move(i));
        }
    }
    return r;
}

bool ModeloBusca::abrir(const QString &sql, const QVariantList &valores, bool mesmoVazio)
{
    // The query runs before the model is touched. When it finds nothing and `mesmoVazio` is false,
    // the old cursor and list stay and the new cursor is discarded.
    std::unique_ptr<CursorBanco> cursor = m_conexao.abrirCursor(sql, valores);
    const QList<QVector<QVariant>> primeiras = cursor->buscar(kLote);
    if (primeiras.isEmpty() && !mesmoVazio)
        return false;
    beginResetModel();
    m_cursor = std::move(cursor);
    m_registro = m_cursor->colunas();
    m_itens.clear();
    m_chaves.clear();
    // The empty item comes first, with key 0.
    if (m_def.itemVazio) {
        m_itens.append(Item{});
        m_chaves.insert(0);
    }
    for (const QVector<QVariant> &v : primeiras) {
        Item i = item(v);
        // A key repeated within the batch is listed only once.
        if (m_chaves.contains(i.chave))
            continue;
        m_chaves.insert(i.chave);
        m_itens.append(std::move(i));
    }
    endResetModel();
    return true;
}

void ModeloBusca::reabrir()
{
    // Clears the search text and lists every row that meets the condition, ordered by name, even
    // when there are none.
    m_busca.clear();
    const QString onde = m_def.condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + m_def.condicao;
    abrir(selecao() + onde + QStringLiteral(" ORDER BY ") + m_def.nome, {}, true);
}

bool ModeloBusca::buscar(const QString &texto)
{
    // The text is trimmed and put in upper case. A blank text returns false and leaves the list as
    // it is.
    const QString t = texto.trimmed().toUpper();
    if (t.isEmpty())
        return false;
    // The beginning of an indexed text column: the name index serves.
    QStringList ou{m_def.nome + QStringLiteral(" STARTING WITH CAST(? AS VARCHAR(200))")};
    QVariantList valores{t};
    if (!m_def.documento.isEmpty()) {
        ou << m_def.documento + QStringLiteral(" STARTING WITH CAST(? AS VARCHAR(200))");
        valores << t;
    }
    bool numero = false;
    const qint64 chave = t.toLongLong(&numero);
    // Numeric text also matches the key when it is positive and fits a 32-bit int. "123" finds
    // names or documents starting with "123" or the key 123. "0" or "3000000000" use only the
    // prefix matches.
    if (m_def.buscaChave && numero && chave > 0 && chave <= 2147483647) {
        ou << m_def.chave + QStringLiteral(" = ?");
        valores << chave;
    }
    // The alternatives are grouped in parentheses, so the definition's condition applies to every
    // one of them.
    QString onde = QStringLiteral(" WHERE (") + ou.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    if (!m_def.condicao.isEmpty())
        onde += QStringLiteral(" AND ") + m_def.condicao;
    // Nothing found: the list stays as it was.
    if (!abrir(selecao() + onde + QStringLiteral(" ORDER BY ") + m_def.nome, valores, false))
        return false;
    // The search text is kept only when the search found rows.
    m_busca = t;
    return true;
}

int ModeloBusca::linhaDaChave(qint64 chave) const
{
    // The key set avoids a scan of the list for a key that is not there.
    if (!m_chaves.contains(chave))
        return -1;
    for (int i = 0; i < m_itens.size(); ++i)
        if (m_itens[i].chave == chave)
            return i;
    return -1;
}

int ModeloBusca::garantir(qint64 chave)
{
    const int ja = linhaDaChave(chave);
    // Key 0 is never fetched: it returns the empty item's row when that item is listed, and -1
    // otherwise.
    if (ja >= 0 || chave == 0)
        return ja;
    QString onde = QStringLiteral(" WHERE ") + m_def.chave + QStringLiteral(" = ?");
    if (!m_def.condicao.isEmpty())
        onde += QStringLiteral(" AND ") + m_def.condicao;
    // The row must also meet the definition's condition; a row outside it gives -1.
    const ConexaoBanco::Consulta c = m_conexao.consultar(selecao() + onde, {chave});
    if (c.linhas.isEmpty())
        return -1;
    // When no cursor has been opened yet, this query's columns become the record, so item() can
    // find its columns.
    if (m_registro.isEmpty())
        m_registro = c.colunas;
    QVector<QVariant> v(c.colunas.count());
    for (int i = 0; i < v.size(); ++i)
        v[i] = c.linhas.first().valor(i);
    // The row goes first, after the empty item when there is one. Later batches skip it through
    // m_chaves when it comes again.
    const int linha = m_def.itemVazio ? 1 : 0;
    beginInsertRows({}, linha, linha);
    m_itens.insert(linha, item(v));
    m_chaves.insert(chave);
    endInsertRows();
    return linha;
}

namespace {

// The letters typed on the combo or on its open list, gathered while they
// come within the keyboard interval (as the item views gather theirs).
class DigitacaoBusca : public QObject {
public:
    DigitacaoBusca(QComboBox *combo, ModeloBusca *modelo) : QObject(combo), m_combo(combo), m_modelo(modelo) {}

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return QObject::eventFilter(o, e);
        auto *k = static_cast<QKeyEvent *>(e);
        // Key combinations with Ctrl, Alt or Meta go on to the combo untouched.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const bool apagar = k->key() == Qt::Key_Backspace;
        const QString t = k->text();
        if (!apagar && (t.isEmpty() || !t.at(0).isPrint()))
            return false;
        // A pause longer than the keyboard interval starts a new text. "SIL" typed quickly
        // searches "S", "SI" and then "SIL".
        if (!m_tempo.isValid() || m_tempo.elapsed() > QApplication::keyboardInputInterval())
            m_digitado.clear();
        m_tempo.start();
        if (apagar)
            m_digitado.chop(1);
        else
            m_digitado += t;
        // Text made only of spaces consumes the key without a search.
        if (m_digitado.trimmed().isEmpty())
            return true;
        // When nothing is found, the list and current item stay as they were, but the key is still
        // consumed. When rows are found, the first one after the empty item is made current.
        if (m_modelo->buscar(m_digitado)) {
            const int primeira = m_modelo->rowCount() > 1 && m_modelo->data(m_modelo->index(0), Qt::UserRole)
                                                                     .toLongLong() == 0
                ? 1
                : 0;
            m_combo->setCurrentIndex(primeira);
            if (m_combo->view()->isVisible()) {
                // The open list is laid out again for the rows found: it
                // would keep the height of the rows it held before, blank
                // below a few found ones and covering the form.
                m_combo->showPopup();
                m_combo->view()->setCurrentIndex(m_modelo->index(primeira));
            }
        }
        return true;
    }

private:
    QComboBox *m_combo;
    ModeloBusca *m_modelo;
    QString m_digitado;
    QElapsedTimer m_tempo;
};

} // namespace

// The model and the filter both have the combo as parent. The filter watches the combo and its
// list view, so typing into the open list searches too.
ModeloBusca *instalarBusca(QComboBox *combo, ConexaoBanco &c, DefinicaoBusca d)
{
    auto *modelo = new ModeloBusca(c, std::move(d), combo);
    combo->setModel(modelo);
    auto *filtro = new DigitacaoBusca(combo, modelo);
    combo->installEventFilter(filtro);
    combo->view()->installEventFilter(filtro);
    return modelo;
}
