/*
 * Holds the order panel's rules without widgets. interpretarCodigo turns a typed code into a
 * product key by one of four rules, and linhaTotal and quantidadeSql handle quantities kept as
 * whole ten-thousandths. linhasCozinha formats the kitchen box text, and incluir stores an order
 * line. Products are read only where EXCLUIDO is 'N', through one shared select and produtoDe.
 * incluir checks the typed values first. Then, inside one transaction, it locks the table and the
 * opening, checks the account total against Consumos' bounds, inserts the CONSUMO row and clears
 * the table's AGUARDANDO_PAG.
 */
#include "restaurant/Pedidos.h"
#include "base/Parametros.h"
#include "base/Rotinas.h"
#include "restaurant/Consumos.h"

#include <limits>

namespace Pedidos {

namespace {


// Shared by the list and the single read, so both build Produto from the same six columns; callers
// append the ordering or the key condition.
const QString kSqlProdutos = QStringLiteral("SELECT ID_PRODUTO, DESCRICAO, VALOR_VENDA, SERVICO, PREPARAR, PREPARAR_ACOMP "
                                            "FROM PRODUTO WHERE EXCLUIDO = 'N'");

Produto produtoDe(const ::Linha &l)
{
    Produto p;
    p.id = l.inteiro(QStringLiteral("ID_PRODUTO"));
    p.descricao = l.texto(QStringLiteral("DESCRICAO"));
    // VALOR_VENDA is kept as its SQL text so valorTexto can parse it with Dinheiro::deSql.
    p.valorVenda = l.texto(QStringLiteral("VALOR_VENDA"));
    p.servico = l.texto(QStringLiteral("SERVICO"));
    p.preparar = l.texto(QStringLiteral("PREPARAR"));
    p.prepararAcomp = l.texto(QStringLiteral("PREPARAR_ACOMP"));
    return p;
}

// The live products whose column equals the text, ordered by name (keys only).
QList<qint64> chavesOnde(ConexaoBanco &conexao, const QString &coluna, const QString &valor)
{
    QList<qint64> r;
    // The column name is spliced in with arg, so only the fixed names the callers pass belong
    // there. The value itself is bound and cast to VARCHAR(200) so it is compared as text.
    for (const ::Linha &l : conexao.lerTodas(QStringLiteral("SELECT ID_PRODUTO FROM PRODUTO WHERE EXCLUIDO = 'N' AND %1 = "
                                                          "CAST(? AS VARCHAR(200)) ORDER BY DESCRICAO")
                                               .arg(coluna),
                                           {valor}))
        r.append(l.inteiro(QStringLiteral("ID_PRODUTO")));
    return r;
}

// A key typed as a code: a whole number a product key can be.
std::optional<qint64> chaveDoTexto(const QString &texto)
{
    bool ok = false;
    // Accepts only 1 through 2,147,483,647, the positive qint32 range: "0", "-3", "12a" and
    // "3000000000" all give no key.
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok || n <= 0 || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return n;
}

std::optional<qint64> produtoVivo(ConexaoBanco &conexao, const std::optional<qint64> &chave)
{
    // An empty key stays empty without a query; otherwise the key passes only when a live product
    // holds it.
    if (!chave)
        return std::nullopt;
    if (conexao.ler(QStringLiteral("SELECT ID_PRODUTO FROM PRODUTO WHERE ID_PRODUTO = ? AND EXCLUIDO = 'N'"), {*chave}).vazia())
        return std::nullopt;
    return chave;
}

} // namespace

// A value that does not parse shows as zero instead of failing.
QString Produto::valorTexto() const { return Dinheiro::deSql(valorVenda).value_or(Dinheiro()).formatado(); }

QList<Produto> lerProdutos(ConexaoBanco &conexao)
{
    QList<Produto> r;
    for (const ::Linha &l : conexao.lerTodas(kSqlProdutos + QStringLiteral(" ORDER BY DESCRICAO")))
        r.append(produtoDe(l));
    return r;
}

std::optional<Produto> lerProduto(ConexaoBanco &conexao, qint64 id)
{
    const ::Linha l = conexao.ler(kSqlProdutos + QStringLiteral(" AND ID_PRODUTO = ?"), {id});
    if (l.vazia())
        return std::nullopt;
    return produtoDe(l);
}

Escolha interpretarCodigo(ConexaoBanco &conexao, const QString &codigoDigitado)
{
    // Codes are trimmed and upper-cased first, so "r0012" and "R0012" follow the same rule.
    const QString codigo = codigoDigitado.trimmed().toUpper();
    Escolha e;
    // An R code of exactly five characters looks up its four characters after R as REFERENCIA. Any
    // other length, or zero or several matches, leaves no product but still reports the Referencia
    // rule.
    if (codigo.startsWith(QLatin1Char('R'))) {
        e.regra = Escolha::Regra::Referencia;
        if (codigo.size() == 5) {
            const QList<qint64> achados = chavesOnde(conexao, QStringLiteral("REFERENCIA"), codigo.mid(1, 4));
            if (achados.size() == 1)
                e.produto = achados.first();
        }
        return e;
    }
    // For a B code, up to ten characters after B are read as a key. "B00042" gives chaveBalanca 42
    // and product 42 if it is live; a non-number gives chaveBalanca 0 and no product.
    if (codigo.startsWith(QLatin1Char('B'))) {
        e.regra = Escolha::Regra::Balanca;
        const std::optional<qint64> chave = chaveDoTexto(codigo.mid(1, 10));
        e.chaveBalanca = chave.value_or(0);
        e.produto = produtoVivo(conexao, chave);
        return e;
    }
    // Short codes of up to five characters are first tried as a four-digit reference: "12" looks
    // up "0012" and "-5" looks up "-0005". Only a single match wins; otherwise the number is tried
    // as a product key.
    if (codigo.size() <= 5) {
        e.regra = Escolha::Regra::Curto;
        bool ok = false;
        const int n = codigo.toInt(&ok);
        if (!ok)
            return e; // not a number: no product
        const QString referencia = n < 0 ? QStringLiteral("-%1").arg(-n, 4, 10, QLatin1Char('0'))
                                         : QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
        const QList<qint64> achados = chavesOnde(conexao, QStringLiteral("REFERENCIA"), referencia);
        e.produto = achados.size() == 1 ? std::optional<qint64>(achados.first()) : produtoVivo(conexao, chaveDoTexto(codigo));
        return e;
    }
    // Longer codes are bar codes. The first match in name order wins even when several share the
    // code, and with none the code is tried as a product key.
    e.regra = Escolha::Regra::CodigoBarras;
    const QList<qint64> achados = chavesOnde(conexao, QStringLiteral("CODIGO_BARRAS"), codigo);
    e.produto = !achados.isEmpty() ? std::optional<qint64>(achados.first()) : produtoVivo(conexao, chaveDoTexto(codigo));
    return e;
}

QString quantidadeSql(qint64 d)
{
    // Splits the magnitude into whole units and four decimal digits, then strips trailing zeros
    // and a bare point. So 4560 gives "0.4560" then "0.456", 20000 gives "2.0000" then "2", and 0
    // ends as "0".
    const qint64 a = d < 0 ? -d : d;
    QString s = QStringLiteral("%1%2.%3").arg(d < 0 ? QStringLiteral("-") : QString()).arg(a / 10000).arg(a % 10000, 4, 10, QLatin1Char('0'));
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

QString linhaTotal(const QString &qtd, const QString &valorUnit)
{
    const std::optional<qint64> q = lerQuantidade(qtd);
    const std::optional<Dinheiro> v = Dinheiro::deTexto(valorUnit);
    // A failed weighing ("-9,000") is no quantity: nothing to total.
    if (!q || *q <= 0 || *q > kQuantidadeMaxima || !v || v->centavos() <= 0 || !Consumos::linhaCabe(*q, *v))
        return kTotalZero;
    // ten-thousandths x cents, rounded half up to the cent (within the
    // line's bound, so the product fits)
    const qint64 centavos = qint64((__int128(*q) * v->centavos() + 5000) / 10000);
    // Example: a quantity "0,456" is 4560 and 69,90 is 6990 cents. 4560 × 6990 = 31,874,400, plus
    // 5000 and divided by 10,000, gives 3187 cents, shown as 31,87.
    return QStringLiteral("Valor Total R$ ") + Dinheiro::deCentavos(centavos).formatado();
}

QStringList linhasCozinha(const Mesas::Textos &t, bool caixaVazia, qint64 mesa, const QDateTime &agora, bool comGarcon,
                          const QString &garcon, const QString &qtd, const QString &produto, bool viagem,
                          const QString &nota)
{
    QStringList r;
    // The header with table and time goes only into an empty box, so further orders on an open box
    // append item lines only.
    if (caixaVazia) {
        QString cabecalho = t.cozinha + QString::number(mesa) + QStringLiteral(" - ") +
                            agora.date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                            agora.time().toString(QStringLiteral("HH:mm:ss"));
        if (comGarcon)
            cabecalho += QStringLiteral(" - ") + garcon;
        r << cabecalho;
    }
    // The trimmed quantity passes through ConverteDinheiro before the product name, and take-away
    // items get " VIA=" in place of the single space.
    r << ConverteDinheiro(qtd.trimmed()) + (viagem ? QStringLiteral(" VIA=") : QStringLiteral(" ")) + produto;
    if (!nota.isEmpty())
        r << QStringLiteral("  ") + nota;
    return r;
}

Gravacao incluir(ConexaoBanco &conexao, const Mesas::Textos &t, const Item &l, const QDateTime &agora)
{
    Gravacao g;
    const std::optional<qint64> qtd = lerQuantidade(l.qtd);
    // Checks run before any transaction, in order: quantity (focus on the quantity field), then
    // product and unit value, then whether the line total fits.
    if (!qtd || *qtd <= 0 || *qtd > kQuantidadeMaxima) {
        g.mensagem = kMsgQuantidadeInvalida;
        g.focarQtd = true;
        return g;
    }
    const std::optional<Dinheiro> valor = Dinheiro::deTexto(l.valorUnit);
    if (l.produto <= 0 || !valor) {
        g.mensagem = kMsgProdutoInvalido;
        return g;
    }
    // A line whose total at this price passes what a line total holds.
    if (!Consumos::linhaCabe(*qtd, *valor)) {
        g.mensagem = kMsgQuantidadeInvalida;
        g.focarQtd = true;
        return g;
    }
    return conexao.emTransacao([&]() -> Gravacao {
        Gravacao r;
        // The order belongs to the opening the table holds now: a table
        // transferred, merged or freed on another terminal takes no line.
        const ::Linha m = conexao.ler(QStringLiteral("SELECT STATUS, ID_CHECK_IN FROM MESA WHERE ID_MESA = ? WITH LOCK"),
                                    {l.mesa});
        // Refused when the table row is missing, not open (STATUS "O"), or holds a different
        // opening than the panel showed. WITH LOCK keeps the MESA row locked for the rest of the
        // transaction.
        if (m.vazia() || m.texto(QStringLiteral("STATUS")) != QLatin1String("O")
            || m.inteiro(QStringLiteral("ID_CHECK_IN")) != l.idCheckIn) {
            r.mensagem = Mesas::msgMesaMudou(t, l.mesa);
            return r;
        }
        // A hand-over under way takes no more orders.
        const Mesas::AberturaTravada a = Mesas::travarAbertura(conexao, l.idCheckIn);
        if (!a.aberta()) {
            r.mensagem = Mesas::recusaAbertura(a);
            return r;
        }
        // The account with this line, as the lines stand now under the
        // lock: its total must still fit the pre-sale document.
        const Dinheiro taxaEmbalagem = tParametros().dinheiro(QStringLiteral("TAXA_EMBALAGEM"));
        // The account's lines are read after the locks, and the new line is appended so contaCabe
        // totals what the account would hold with it, service fee included.
        QList<Consumos::Item> itens = Consumos::lerItens(conexao, l.idCheckIn);
        Consumos::Item novo;
        novo.qtd = *qtd;
        novo.valorUnit = *valor;
        novo.viagem = l.viagem;
        novo.taxaEmbalagem = taxaEmbalagem;
        // The packaging flag is read inside the transaction; a missing product yields no "S" and
        // so no packaging.
        novo.embalagem = conexao.valor(QStringLiteral("SELECT EMBALAGEM FROM PRODUTO WHERE ID_PRODUTO = ?"), {l.produto})
                             .toString() == QLatin1String("S");
        itens.append(novo);
        if (!Consumos::contaCabe(itens, tParametros().dinheiro(QStringLiteral("TAXA_ATEND")))) {
            r.mensagem = kMsgQuantidadeInvalida;
            r.focarQtd = true;
            return r;
        }
        // The quantity is stored as the text from quantidadeSql, and the note passes through
        // cortarCaracteres with Mesas::kTamanhoObs. RETURNING gives the new CONSUMO key to the
        // caller.
        r.id = conexao
                   .valor(QStringLiteral("INSERT INTO CONSUMO (ID_PRODUTO, ID_CHECK_IN, QTD, VALOR_UNIT, DATA, VIAGEM, "
                                         "TAXA_EMBALAGEM, HORA, OBS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                         "RETURNING ID_CONSUMO"),
                          {l.produto, l.idCheckIn, quantidadeSql(*qtd), valor->paraBanco(), agora.date(),
                           l.viagem ? QStringLiteral("S") : QStringLiteral("N"), taxaEmbalagem.paraBanco(),
                           agora.time(), cortarCaracteres(l.obs, Mesas::kTamanhoObs)})
                   .toLongLong();
        // A new order clears the table's AGUARDANDO_PAG in the same transaction as the insert.
        conexao.executar(QStringLiteral("UPDATE MESA SET AGUARDANDO_PAG = 'N' WHERE ID_MESA = ?"), {l.mesa});
        r.gravado = true;
        return r;
    });
}

} // namespace Pedidos
