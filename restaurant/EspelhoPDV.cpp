/*
 * Reads products from the main database and writes their mirror rows into the companion point of
 * sale's ESTOQUE table. lerProduto and lerProdutos map PRODUTOS_SERVICOS rows through produtoDe.
 * An Espelho turns a Produto into an INSERT (inserir) or into an UPDATE built by atualizacao, and
 * incluir, alterar, estoque, inativar and exportar each run inside emTransacao on the companion
 * connection. The write paths that set HASH first fetch the product's Aliquota, which aliquota
 * reads from ECFALIQUOTA and caches per Espelho, because HASH is computed from its texts.
 * ajustarGerador belongs after the rows are committed.
 */
#include "restaurant/EspelhoPDV.h"

#include "stays/EntregaFiscal.h"

namespace EspelhoPDV {

namespace {

// The query itself computes INATIVO: 'S' when EXCLUIDO is 'S' or any ANULACAO row names the
// product's key, otherwise 'N'. produtoDe reads it by that alias.
const QString kColunasProduto = QStringLiteral(
    "P.ID_P_S, P.DESCRICAO, P.CODIGO_BARRAS, P.VALOR, P.ESTOQUE, P.SIT_TRIBUT, "
    "CASE WHEN P.EXCLUIDO = 'S' OR EXISTS (SELECT 1 FROM ANULACAO A WHERE A.ID_P_S = P.ID_P_S) "
    "THEN 'S' ELSE 'N' END AS INATIVO");

// Maps a row selected with kColunasProduto to a Produto by column name. inativo is true only for
// the exact text "S".
Produto produtoDe(const Linha &l)
{
    Produto p;
    p.chave = l.inteiro(QStringLiteral("ID_P_S"));
    p.descricao = l.texto(QStringLiteral("DESCRICAO"));
    p.codigoBarras = l.texto(QStringLiteral("CODIGO_BARRAS"));
    p.valor = l.dinheiro(QStringLiteral("VALOR"));
    p.estoque = l.inteiro(QStringLiteral("ESTOQUE"));
    p.sitTribut = l.texto(QStringLiteral("SIT_TRIBUT"));
    p.inativo = l.texto(QStringLiteral("INATIVO")) == QLatin1String("S");
    return p;
}

QString sn(bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); }
// DESCRICAO and both digests use this same cut, so a 90-character description contributes its
// first 60 characters to all three.
QString descricao60(const Produto &p) { return p.descricao.left(60); }

// The columns an update writes, in their order, with the values of `p`;
// `comBarras` puts CODBARRA (first 20 characters) second.
struct Atualizacao {
    QString sql;
    Valores valores;
};

// Builds the columns as name/value pairs so that one loop produces both the SET clause and the
// bound values, which keeps them in the same order. The key is appended last, for the WHERE. With
// comBarras false the row's stored CODBARRA is left untouched. `inativo` is passed separately from
// p.inativo: alterar always passes false and exportar passes p.inativo.
Atualizacao atualizacao(const Produto &p, const Aliquota &a, bool comBarras, bool inativo)
{
    // Price and stock are bound as text. The three price columns share one value, and so do both
    // quantity columns.
    const QString preco = p.valor.sql();
    const QString qtde = QString::number(p.estoque);
    QList<std::pair<QString, QVariant>> c;
    c << std::pair{QStringLiteral("DESCRICAO"), QVariant(descricao60(p))};
    if (comBarras)
        c << std::pair{QStringLiteral("CODBARRA"), QVariant(p.codigoBarras.left(20))};
    c << std::pair{QStringLiteral("DESCRIFISCAL"), QVariant(p.descricao)}
      << std::pair{QStringLiteral("MED"), QVariant(QStringLiteral("UN"))}
      << std::pair{QStringLiteral("PRECOVENDA"), QVariant(preco)}
      << std::pair{QStringLiteral("PRECOPRAZO"), QVariant(preco)}
      << std::pair{QStringLiteral("PRECO3"), QVariant(preco)}
      << std::pair{QStringLiteral("QTDE"), QVariant(qtde)}
      << std::pair{QStringLiteral("QTDEEF"), QVariant(qtde)}
      << std::pair{QStringLiteral("CODALIQUOTA"), QVariant(codigoAliquota(p.sitTribut))}
      << std::pair{QStringLiteral("INATIVO"), QVariant(sn(inativo))}
      << std::pair{QStringLiteral("BALANCA"), QVariant(QStringLiteral("N"))}
      << std::pair{QStringLiteral("COD_NCM"), QVariant(QString())}
      << std::pair{QStringLiteral("IPI"), QVariant(QStringLiteral("0"))}
      << std::pair{QStringLiteral("DESCONTOMAX"), QVariant(QStringLiteral("0"))}
      << std::pair{QStringLiteral("IAT"), QVariant(QStringLiteral("A"))}
      << std::pair{QStringLiteral("IPPT"), QVariant(QStringLiteral("T"))}
      << std::pair{QStringLiteral("GERA_REL_REPOSICAO"), QVariant(QStringLiteral("N"))}
      << std::pair{QStringLiteral("PRINCIPIO_ATIVO"), QVariant(QString())}
      << std::pair{QStringLiteral("FABRICANTE"), QVariant(QString())}
      << std::pair{QStringLiteral("HASH"), QVariant(hash(p, a))}
      << std::pair{QStringLiteral("HASH2"), QVariant(hash2(p.chave, descricao60(p), p.estoque))};
    Atualizacao u;
    QStringList partes;
    for (const auto &[coluna, valor] : c) {
        partes << coluna + QStringLiteral(" = ?");
        u.valores << valor;
    }
    // The SET clause has 22 columns with comBarras and 21 without it. Either way the key is the
    // final bound value.
    u.sql = QStringLiteral("UPDATE ESTOQUE SET ") + partes.join(QLatin1Char(','))
        + QStringLiteral(" WHERE CODIGO = ?");
    u.valores << QString::number(p.chave);
    return u;
}

} // namespace

// The table is built once (static). The situation is trimmed before the lookup, so " 18" and "18 "
// both match. An unknown situation gets QHash::value's default, an empty QString.
QString codigoAliquota(const QString &sitTribut)
{
    static const QHash<QString, QString> tabela{
        {QStringLiteral("05"), QStringLiteral("1")}, {QStringLiteral("07"), QStringLiteral("2")},
        {QStringLiteral("12"), QStringLiteral("3")}, {QStringLiteral("17"), QStringLiteral("4")},
        {QStringLiteral("18"), QStringLiteral("12")}, {QStringLiteral("25"), QStringLiteral("5")},
        {QStringLiteral("27"), QStringLiteral("6")}, {QStringLiteral("II"), QStringLiteral("7")},
        {QStringLiteral("FF"), QStringLiteral("8")}, {QStringLiteral("NN"), QStringLiteral("9")}};
    return tabela.value(sitTribut.trimmed());
}

// Starts from Dinheiro::formatado and strips every '.' and '-', so the digest ignores thousands
// grouping and sign. A value formatted as "-1.200,50" becomes "1200,50".
QString precoHash(Dinheiro v)
{
    QString t = v.formatado();
    t.remove(QLatin1Char('.'));
    t.remove(QLatin1Char('-'));
    return t;
}

// The parts are joined with no separator: key 12 with description "3 COPOS" contributes "123
// COPOS". Pass the Aliquota looked up for p.sitTribut, the same situation that gives the row its
// CODALIQUOTA.
QString hash(const Produto &p, const Aliquota &a)
{
    return EntregaFiscal::md5(QString::number(p.chave) + descricao60(p) + a.codigoCupom + a.aliquota
                              + precoHash(p.valor));
}

// Callers pass descricao60(p), not the full text. Stock is part of this digest, so every stock
// write recomputes it.
QString hash2(qint64 chave, const QString &descricao, qint64 estoque)
{
    return EntregaFiscal::md5(QString::number(chave) + descricao + QString::number(estoque));
}

// Reads through the main connection with the key bound. An empty Linha means no product has that
// key. Deleted or annulled products are still returned, with inativo set.
std::optional<Produto> lerProduto(ConexaoBanco &principal, qint64 chave)
{
    const Linha l = principal.ler(
        QStringLiteral("SELECT ") + kColunasProduto + QStringLiteral(" FROM PRODUTOS_SERVICOS P WHERE P.ID_P_S = ?"),
        {chave});
    if (l.vazia())
        return std::nullopt;
    return produtoDe(l);
}

// Reads the whole table in one query, ordered by key. reserve sizes the list once before each row
// is mapped.
QList<Produto> lerProdutos(ConexaoBanco &principal)
{
    QList<Produto> r;
    const QList<Linha> linhas = principal.lerTodas(QStringLiteral("SELECT ") + kColunasProduto
                                                   + QStringLiteral(" FROM PRODUTOS_SERVICOS P ORDER BY P.ID_P_S"));
    r.reserve(linhas.size());
    for (const Linha &l : linhas)
        r << produtoDe(l);
    return r;
}

// m_uso is initialised from the same connection after m_pdv, following the order the members are
// declared in.
Espelho::Espelho(ConexaoBanco &pdv)
    : m_pdv(pdv)
    , m_uso(pdv)
{
}

// Caches by tax-rate code, not by situation, so situations that map to the same code share one
// lookup. On a miss ECFALIQUOTA is queried once. When it has no row, the empty texts are cached
// too, so that code is not queried again for this Espelho.
Aliquota Espelho::aliquota(const QString &sitTribut)
{
    const QString codigo = codigoAliquota(sitTribut);
    const auto i = m_aliquotas.constFind(codigo);
    if (i != m_aliquotas.constEnd())
        return *i;
    Aliquota a;
    const Linha l = m_pdv.ler(QStringLiteral("SELECT ALIQUOTA, CODIGOCUPOM FROM ECFALIQUOTA "
                                             "WHERE CODIGO = CAST(? AS VARCHAR(200))"),
                              {codigo});
    a.aliquota = l.texto(QStringLiteral("ALIQUOTA"));
    a.codigoCupom = l.texto(QStringLiteral("CODIGOCUPOM"));
    m_aliquotas.insert(codigo, a);
    return a;
}

// Binds 24 values in the order of the column list. REFERENCIA is always empty and CODBARRA is the
// caller's text. Runs inside whatever transaction the caller has open.
void Espelho::inserir(const Produto &p, const QString &codigoBarras, const Aliquota &a)
{
    const QString preco = p.valor.sql();
    const QString qtde = QString::number(p.estoque);
    m_pdv.executar(
        QStringLiteral("INSERT INTO ESTOQUE (CODIGO,CODBARRA,REFERENCIA,DESCRICAO,DESCRIFISCAL,MED,PRECOVENDA,"
                       "PRECOPRAZO,PRECO3,QTDE,QTDEEF,CODALIQUOTA,INATIVO,BALANCA,COD_NCM,IPI,DESCONTOMAX,IAT,IPPT,"
                       "GERA_REL_REPOSICAO,PRINCIPIO_ATIVO,FABRICANTE,HASH,HASH2) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {QString::number(p.chave), codigoBarras, QString(), descricao60(p), p.descricao, QStringLiteral("UN"), preco,
         preco, preco, qtde, qtde, codigoAliquota(p.sitTribut), sn(p.inativo), QStringLiteral("N"), QString(),
         QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("N"),
         QString(), QString(), hash(p, a), hash2(p.chave, descricao60(p), p.estoque)});
}

// Reads the rate before opening the transaction. It then inserts a copy with inativo cleared, so
// the new row starts active whatever p says.
void Espelho::incluir(const Produto &p, const QString &codigoBarrasDigitado)
{
    const Aliquota a = aliquota(p.sitTribut);
    Produto ativo = p;
    ativo.inativo = false;
    m_pdv.emTransacao([&] { inserir(ativo, codigoBarrasDigitado, a); });
}

// The update's row count decides the result: zero rows means p.chave has no mirror row.
bool Espelho::alterar(const Produto &p)
{
    const Aliquota a = aliquota(p.sitTribut);
    const Atualizacao u = atualizacao(p, a, true, false);
    return m_pdv.emTransacao([&] { return m_pdv.executar(u.sql, u.valores) > 0; });
}

// Writes only the stock columns and HASH2. HASH stays as it was because stock is not part of it.
bool Espelho::estoque(const Produto &p)
{
    const QString qtde = QString::number(p.estoque);
    return m_pdv.emTransacao([&] {
        return m_pdv.executar(QStringLiteral("UPDATE ESTOQUE SET QTDE = ?, QTDEEF = ?, HASH2 = ? WHERE CODIGO = ?"),
                              {qtde, qtde, hash2(p.chave, descricao60(p), p.estoque), QString::number(p.chave)})
            > 0;
    });
}

// Writes only INATIVO. Neither digest covers that column, so both stay valid.
bool Espelho::inativar(qint64 chave)
{
    return m_pdv.emTransacao([&] {
        return m_pdv.executar(QStringLiteral("UPDATE ESTOQUE SET INATIVO = 'S' WHERE CODIGO = ?"),
                              {QString::number(chave)})
            > 0;
    });
}

// The update leaves CODBARRA out, so an existing row keeps its bar code. When the update matches
// no row, the insert follows in the same transaction with an empty bar code.
bool Espelho::exportar(const Produto &p)
{
    const Aliquota a = aliquota(p.sitTribut);
    const Atualizacao u = atualizacao(p, a, false, p.inativo);
    return m_pdv.emTransacao([&] {
        // Update first: an existing row is the common case of a rerun.
        if (m_pdv.executar(u.sql, u.valores) > 0)
            return false;
        inserir(p, QString(), a);
        return true;
    });
}

// A non-empty result means the row exists and stays locked until the surrounding transaction ends.
bool Espelho::travar(qint64 chave)
{
    return !m_pdv.ler(QStringLiteral("SELECT CODIGO FROM ESTOQUE WHERE CODIGO = ? WITH LOCK"), {QString::number(chave)})
                .vazia();
}

// With an empty ESTOQUE, COALESCE turns the NULL maximum into 0 and the generator is reset to 0.
// Afterwards the generator's next value is one above the highest code, for example 11 when the
// highest CODIGO is 10.
qint64 Espelho::ajustarGerador()
{
    const qint64 maior = m_pdv.valor(QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) FROM ESTOQUE")).toLongLong();
    // A number of ours, not typed text: the statement takes no parameter.
    m_pdv.executar(QStringLiteral("SET GENERATOR GEN_ESTOQUE_ID TO ") + QString::number(maior));
    return maior;
}

} // namespace EspelhoPDV
