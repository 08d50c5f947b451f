#pragma once
// A choice over a large table (customers, suppliers) for a plain combo box:
// the list holds the first rows in name order and reads further ones only as
// it is scrolled; letters typed on the closed combo or on its open list look
// the typed beginning up in the database (the name, or the leading field the
// item shows: a document number, a key) and the list then holds the rows
// found, the first one made current (shown, not yet chosen: EscolhaCombo).
// The combo keeps its usual surface: item texts, item data (the key under
// Qt::UserRole), currentIndex, findData.
#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class ConexaoBanco;
class CursorBanco;
class QComboBox;

struct DefinicaoBusca {
    // The table and the columns read ("ID_CLIENTE, CNPJ_CPF, NOME"); the key
    // and the name must be among them.
    QString tabela, colunas;
    QString chave = QStringLiteral("ID_CLIENTE");
    QString nome = QStringLiteral("NOME");
    // A fixed condition on every row ("EXCLUIDO = 'N'"), or empty.
    QString condicao;
    // A text column searched by its beginning besides the name (the
    // document number shown before it), or empty.
    QString documento;
    // Typed digits also find the row with that key (a key shown first).
    bool buscaChave = false;
    // The item text of a row (values in the order of `colunas`).
    std::function<QString(const QSqlRecord &, const QVector<QVariant> &)> texto;
    // Further item roles, each holding one column's value as text.
    QHash<int, QString> papeis;
    // A first item with empty text and key 0 (no choice).
    bool itemVazio = false;
};

class ModeloBusca : public QAbstractListModel {
    Q_OBJECT
public:
    // Rows read at a time (the first screen, each further scroll).
    static constexpr int kLote = 100;

    ModeloBusca(ConexaoBanco &c, DefinicaoBusca d, QObject *parent = nullptr);
    ~ModeloBusca() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The whole table again, from its first name.
    void reabrir();
    // The rows whose name (or document, or key) begins with `texto`; false,
    // and the list unchanged, when there is none.
    bool buscar(const QString &texto);
    // The row of `chave`, read and put first (after the empty item) when
    // the list does not hold it; -1 when the table has no such row.
    int garantir(qint64 chave);
    int linhaDaChave(qint64 chave) const;
    const QString &textoBuscado() const { return m_busca; }

private:
    struct Item {
        qint64 chave = 0;
        QString texto;
        QHash<int, QString> papeis;
    };
    bool abrir(const QString &sql, const QVariantList &valores, bool mesmoVazio);
    QList<Item> ler(int maximo);
    Item item(const QVector<QVariant> &v) const;
    QString selecao() const;

    ConexaoBanco &m_conexao;
    DefinicaoBusca m_def;
    QSqlRecord m_registro;
    std::unique_ptr<CursorBanco> m_cursor;
    QList<Item> m_itens;
    QSet<qint64> m_chaves;
    QString m_busca;
};

// Puts a ModeloBusca on `combo` (which must not be editable) and routes the
// letters typed on it and on its open list to the database search. Returns
// the model, owned by the combo.
ModeloBusca *instalarBusca(QComboBox *combo, ConexaoBanco &c, DefinicaoBusca d);
