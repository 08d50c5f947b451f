/*
 * Implements counter sales of products, with one item or several. It reads and checks the entry
 * panel's fields, works out the gross and the discount or addition, and checks the payment. Saves
 * and deletions run in one transaction through executar. Inside it, stock moves, rows are written,
 * the log is kept, and either the employee's pay deduction or the open shift's means are touched.
 * Any Desistencia thrown in that lambda rolls the work back and comes out as a Recusa. colunas()
 * fixes the position of each of the seven means in every array, column list and value list. List
 * statements, the detail text and receipt data are read back from the stored rows.
 */
#include "finance/DespesasAvulsas.h"
#include "base/NumeroDigitado.h"
#include "base/Relogio.h"
#include "base/Rotinas.h"
#include "base/Sessao.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"
#include "base/Anulacao.h"

#include <limits>

namespace DespesasAvulsas {

namespace {

// 2147483647, the qint32 maximum; quantity and ticket must not exceed it, as the refusal messages
// tell the user.
constexpr qint64 kMaxInteiro = std::numeric_limits<qint32>::max();
// The largest amount a NUMERIC(15,2) column holds, in cents.
constexpr qint64 kMaxCentavos = 999'999'999'999'999LL;

// Thrown inside a transaction to roll the whole operation back.
struct Desistencia {
    // Carried out of the transaction lambda; executar catches it and copies this into
    // Gravacao::recusa.
    Recusa recusa;
};

// A typed whole number from 0 to the INTEGER maximum; nullopt otherwise.
std::optional<qint64> lerInteiro(const QString &texto)
{
    // Only .valor of the parse is kept, so an empty and an invalid text both give nullopt. lerItem
    // trims and tests for empty itself to tell the two apart.
    return NumeroDigitado::inteiro(texto, SinalDigitado::ZeroOuPositivo, VazioDigitado::Recusado, kMaxInteiro).valor;
}

// A typed amount from 0 up to what the sale's columns hold; empty is 0.
std::optional<Dinheiro> lerValor(const QString &texto)
{
    // The cap only bounds a single amount; lerItem narrows it further by dividing by the quantity.
    return Dinheiro::digitado(texto, SinalDigitado::ZeroOuPositivo, VazioDigitado::Zero,
                              Dinheiro::deCentavos(kMaxCentavos))
        .valor;
}

// The order here is the position i of every means array. valoresMeios, meiosDaLinha,
// listaColunasMeios and colunaVenda all index by it, so reordering it moves values into other
// columns. It is built once, on first call.
const std::array<QString, kMeios> &colunas()
{
    static const std::array<QString, kMeios> c{QStringLiteral("DINHEIRO"),  QStringLiteral("VISA"),
                                               QStringLiteral("DEBVISA"),   QStringLiteral("MASTER"),
                                               QStringLiteral("DEBMASTER"), QStringLiteral("HIPER"),
                                               QStringLiteral("CHEQUE")};
    return c;
}

// Used only on a customer's payment in aceitar; an employee's means are never checked.
bool meiosNegativos(const Pagamento &p)
{
    for (const Dinheiro &d : p.meios)
        if (d.centavos() < 0)
            return true;
    return false;
}

// Every non-zero means of a sale into the open shift, in the panel's order,
// in the caller's transaction; a refusal rolls the whole operation back with
// the register's message.
void receber(ConexaoBanco &conexao, const std::array<Dinheiro, kMeios> &meios)
{
    // Zero means are skipped, so each call to MovimentarCaixa deposits a real amount.
    for (int i = 0; i < kMeios; ++i) {
        if (meios[size_t(i)].zero())
            continue;
        const ResultadoCaixa r = MovimentarCaixa(conexao, meioCaixa(i), QStringLiteral("+"), meios[size_t(i)]);
        // The first refusal stops the loop; deposits already made by earlier means are undone by
        // the rollback in executar.
        if (!r.sucesso)
            throw Desistencia{Recusa{r.mensagem, Campo::Pagamento, r.tipo}};
    }
}

// A deleted sale's means back out of the shift that is open now, whichever
// shift took them in. Cards and Pix always go back; cash only while the
// register holds it ("Saldo Insuficiente no CAIXA!").
void devolver(ConexaoBanco &conexao, const std::array<Dinheiro, kMeios> &meios)
{
    // Same order as receber. Each non-zero means goes through DevolverCaixa, whose refusal aborts
    // the deletion.
    for (int i = 0; i < kMeios; ++i) {
        const Dinheiro valor = meios[size_t(i)];
        if (valor.zero())
            continue;
        const ResultadoCaixa r = DevolverCaixa(conexao, meioCaixa(i), valor);
        if (!r.sucesso)
            throw Desistencia{Recusa{r.mensagem, Campo::Pagamento, r.tipo}};
    }
}

// The row must have been selected with listaColunasMeios(), or these column names are absent. An
// employee's sale stored zeros, so its array is all zero and devolver does nothing.
std::array<Dinheiro, kMeios> meiosDaLinha(const Linha &l)
{
    std::array<Dinheiro, kMeios> m{};
    for (int i = 0; i < kMeios; ++i)
        m[size_t(i)] = l.dinheiro(colunas()[size_t(i)]);
    return m;
}

// The buying employee, locked and live: a desk deleting the employee at the
// same moment either waits for this sale or makes it wait and then refuse.
void exigirFuncionario(ConexaoBanco &c, qint64 id)
{
    // A missing row and an employee marked by Anulacao both refuse with the same message; the lock
    // is taken by the first query before the second check.
    if (c.ler(QStringLiteral("SELECT ID_FUNCIONARIO FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ? WITH LOCK"), {id}).vazia()
        || Anulacao::anulado(c, QStringLiteral("ID_FUNCIONARIO"), id))
        throw Desistencia{Recusa{kMsgFuncionarioInexistente, Campo::Pagamento}};
}

// A product not made in house (FAB_PROPRIA other than "S") leaves stock
// when sold and comes back when its sale is deleted: one rule both ways.
bool controlaEstoque(const Linha &produto) { return produto.texto(QStringLiteral("FAB_PROPRIA")) != QLatin1String("S"); }

// The values of the means columns of an insert: the customer's means, or
// zeros for an employee.
QVariantList valoresMeios(const Pagamento &p)
{
    // Appended in colunas() order, matching the %1 column list the INSERTs splice in.
    QVariantList v;
    for (int i = 0; i < kMeios; ++i)
        v << (p.funcionario ? Dinheiro() : p.meios[size_t(i)]).paraBanco();
    return v;
}

// Gives the seven names joined as "DINHEIRO, VISA, DEBVISA, MASTER, DEBMASTER, HIPER, CHEQUE", so
// each statement using %1 needs seven matching placeholders or columns.
QString listaColunasMeios()
{
    QStringList l;
    for (const QString &c : colunas())
        l << c;
    return l.join(QStringLiteral(", "));
}

// Writes a '-' entry dated today, live (EXCLUIDO 'N') and with no DATA_PAG, for the whole amount
// due. Its DESCRICAO is the only link desfazerDeducao later uses to find it.
void deduzir(ConexaoBanco &c, qint64 funcionario, const QString &descricao, Dinheiro devido, const QString &ref)
{
    c.executar(QStringLiteral("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, "
                              "DESCRICAO, VALOR, EXCLUIDO) VALUES (?, ?, '-', ?, ?, 'N')"),
               {funcionario, Relogio::hoje(), descricao, devido.paraBanco()});
    RegistrarLog(c, QStringLiteral("Incluiu Detalhe de Pagamento de Funcionário de Valor -> R$ ") + devido.formatado()
                 + QStringLiteral(" (") + ref + QLatin1Char(')'));
}

// Marks deleted the live deductions of a deleted sale (`condicao` picks
// them by their description), as the payments screen deletes an entry: a
// deduction already paid kept its amount in the cash when the employee was
// paid, so that amount now goes to the employee, out of the open shift's
// cash with its withdrawal row; a cash that cannot pay it refuses the whole
// deletion.
void desfazerDeducao(ConexaoBanco &c, qint64 funcionario, const QString &condicao, const QString &descricao)
{
    // condicao is spliced in with its own "?", bound to descricao as the second parameter. The
    // matching live rows are locked before they are changed.
    const QList<Linha> deducoes = c.lerTodas(
        QStringLiteral("SELECT COD_GERAL_F_P, TIPO, DESCRICAO, VALOR, DATA_PAG FROM FUNCIONARIO_PAGAMENTO "
                       "WHERE ID_FUNCIONARIO_PAGAMENTO = ? AND EXCLUIDO = 'N' AND %1 WITH LOCK")
            .arg(condicao),
        {funcionario, descricao});
    for (const Linha &d : deducoes) {
        const qint64 chave = d.inteiro(QStringLiteral("COD_GERAL_F_P"));
        const Dinheiro valor = d.dinheiro(QStringLiteral("VALOR"));
        const QString tipo = d.texto(QStringLiteral("TIPO"));
        // What the payment moved: a credit left the cash, a discount stayed.
        const Dinheiro saiu = tipo == QLatin1String("+") ? valor : tipo == QLatin1String("-") ? -valor : Dinheiro();
        // Unpaid rows, and rows whose TIPO is neither '+' nor '-', move no cash. For example, a
        // paid '-' of 30,00 gives saiu = -30,00, so 30,00 is passed to MovimentarCaixaFuncionario.
        if (!d.nulo(QStringLiteral("DATA_PAG")) && !saiu.zero()) {
            const QString texto = TextosCaixa::movimentoFuncionario(tipo, true)
                                  + c.valor(QStringLiteral("SELECT NOME FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ?"),
                                            {funcionario})
                                        .toString()
                                        .trimmed()
                                  + QStringLiteral(" -> Lanç. ") + QString::number(chave) + QStringLiteral(" (")
                                  + d.texto(QStringLiteral("DESCRICAO")) + QStringLiteral(") Excluído");
            // Undoing a paid discount pays it out; undoing a paid credit takes it back in.
            const ResultadoCaixa r = MovimentarCaixaFuncionario(c, -saiu, texto);
            if (!r.sucesso)
                throw Desistencia{Recusa{r.mensagem, Campo::Pagamento, r.tipo}};
        }
        // Every matched row is marked, paid or not, and only after its cash movement succeeded.
        c.executar(QStringLiteral("UPDATE FUNCIONARIO_PAGAMENTO SET EXCLUIDO = 'S' WHERE COD_GERAL_F_P = ?"), {chave});
    }
}

// Runs a save or a deletion in one transaction; a refusal comes back instead
// of the key, with nothing written. Inside a caller's transaction the
// operation runs under a savepoint, so a refusal undoes its own statements
// and leaves the caller's.
template <class F>
Gravacao executar(ConexaoBanco &conexao, F &&f)
{
    ConexaoBanco &c = conexao;
    Gravacao g;
    // A caller's open transaction cannot be committed or rolled back from here, so a savepoint
    // bounds this operation's statements instead.
    if (c.emTransacao()) {
        c.executar(QStringLiteral("SAVEPOINT DESPESA_AVULSA"));
        try {
            g.id = f();
            c.executar(QStringLiteral("RELEASE SAVEPOINT DESPESA_AVULSA ONLY"));
        } catch (const Desistencia &d) {
            // Undoes only f's statements and then drops the savepoint; the caller's earlier work
            // and its transaction stay open.
            c.executar(QStringLiteral("ROLLBACK TO SAVEPOINT DESPESA_AVULSA"));
            c.executar(QStringLiteral("RELEASE SAVEPOINT DESPESA_AVULSA ONLY"));
            g.recusa = d.recusa;
        }
        return g;
    }
    try {
        // With no open transaction, the emTransacao overload taking f runs it in a transaction of
        // its own, and a Desistencia escaping it becomes the refusal here.
        g.id = c.emTransacao(std::forward<F>(f));
    } catch (const Desistencia &d) {
        g.recusa = d.recusa;
    }
    return g;
}

// excluida is true exactly when there is no refusal; the key f returned is dropped.
Exclusao comoExclusao(const Gravacao &g)
{
    Exclusao e;
    e.excluida = g.gravada();
    e.recusa = g.recusa;
    return e;
}

} // namespace

// ---------------------------------------------------------------- entry

Leitura lerItem(qint64 produto, const QString &descricao, const QString &qtd, const QString &valorUnit,
                const QString &comanda)
{
    // The order of the checks decides which field gets focus: product, then quantity, then price,
    // then ticket.
    Leitura r;
    if (produto <= 0) {
        r.recusa = Recusa{kMsgSemProduto, Campo::Produto};
        return r;
    }
    Item it;
    it.produto = produto;
    it.descricao = descricao;
    const QString q = qtd.trimmed();
    const std::optional<qint64> n = lerInteiro(q);
    // Empty or 0 asks for a quantity; any other unreadable text, such as "abc" or "-3", is
    // invalid.
    if (q.isEmpty() || (n && *n == 0)) {
        r.recusa = Recusa{kMsgSemQuantidade, Campo::Quantidade};
        return r;
    }
    if (!n) {
        r.recusa = Recusa{kMsgQtdInvalida, Campo::Quantidade};
        return r;
    }
    it.qtd = *n;
    const std::optional<Dinheiro> v = lerValor(valorUnit);
    // Keeps qtd × price within kMaxCentavos. With qtd 1000, the price may be at most 999 999 999
    // 999 cents. qtd is at least 1 here, so the division is defined.
    if (!v || v->centavos() > kMaxCentavos / it.qtd) {
        r.recusa = Recusa{kMsgValorInvalido, Campo::ValorUnit};
        return r;
    }
    it.valorUnit = *v;
    // A blank ticket is 0; anything else must read as a whole number from 0 up.
    if (comanda.trimmed().isEmpty()) {
        it.comanda = 0;
    } else if (const std::optional<qint64> c = lerInteiro(comanda)) {
        it.comanda = *c;
    } else {
        r.recusa = Recusa{kMsgComandaInvalida, Campo::Comanda};
        return r;
    }
    r.item = it;
    return r;
}

std::optional<QString> quantidadeDoAsterisco(const QString &textoAntes)
{
    // Read as every typed quantity (up to four decimals, a dot only between
    // thousands): "0.500" or "2.5" is no number, never 500 or 25.
    const NumeroDigitado n = NumeroDigitado::ler(textoAntes, 4, SinalDigitado::ZeroOuPositivo,
                                                 VazioDigitado::Recusado, std::numeric_limits<qint64>::max());
    if (!n)
        return std::nullopt;
    // A typed 0 becomes a quantity of 1 rather than a refusal.
    if (*n.valor == 0)
        return QStringLiteral("1");
    // Returns the typed text through TiraPontoTracoBarra and trimmed, not the parsed number;
    // lerItem reads it again as the quantity.
    return TiraPontoTracoBarra(textoAntes).trimmed();
}

// Refuses only when the text does not read as a quantity and holds at least one ASCII digit. "2.5"
// is refused; "x" or "" gives nullopt.
std::optional<Recusa> recusaDoAsterisco(const QString &textoAntes)
{
    if (quantidadeDoAsterisco(textoAntes))
        return std::nullopt;
    for (const QChar c : textoAntes)
        if (c >= u'0' && c <= u'9')
            return Recusa{kMsgQtdInvalida, Campo::Quantidade};
    return std::nullopt;
}

// A blank code gives 0 without a query. When several live products share a barcode, the lowest
// ID_P_S wins. With no row, toLongLong of the empty result gives 0.
qint64 produtoDoCodigoBarras(ConexaoBanco &conexao, const QString &codigo)
{
    const QString t = codigo.trimmed();
    if (t.isEmpty())
        return 0;
    return conexao
        .valor(QStringLiteral("SELECT FIRST 1 ID_P_S FROM PRODUTOS_SERVICOS WHERE CODIGO_BARRAS = "
                              "CAST(? AS VARCHAR(200)) AND EXCLUIDO = 'N' ORDER BY ID_P_S"),
               {t})
        .toLongLong();
}

std::optional<Produto> lerProduto(ConexaoBanco &conexao, qint64 id)
{
    // The LEFT JOIN keeps products without a point of sale, whose TAXA is then null. Unlike the
    // barcode lookup, there is no EXCLUIDO filter.
    const Linha l = conexao.ler(QStringLiteral("SELECT P.ID_P_S, P.DESCRICAO, P.VALOR, PDV.TAXA FROM "
                                                   "PRODUTOS_SERVICOS P LEFT JOIN PDV ON PDV.ID_PDV = P.ID_PDV "
                                                   "WHERE P.ID_P_S = ?"),
                                    {id});
    if (l.vazia())
        return std::nullopt;
    return Produto{id, l.texto(QStringLiteral("DESCRICAO")), l.dinheiro(QStringLiteral("VALOR")),
                   l.dinheiro(QStringLiteral("TAXA"))};
}

// The fee is passed to percentual as its value in centavos, and the result is added to quantity ×
// price.
Dinheiro bruto(const Item &item, Dinheiro taxa)
{
    const Dinheiro base = item.total();
    return base + base.percentual(taxa.centavos());
}

// No fee here, consistent with the TAXA 0 that each V_I_DESPESA_AVULSA line is stored with.
Dinheiro bruto(const QList<Item> &itens)
{
    Dinheiro t;
    for (const Item &i : itens)
        t += i.total();
    return t;
}

// A negative amount is refused. A discount may equal the gross, giving 0. With b = 100,00 and
// value 30,00, a discount gives 70,00 and an addition gives 130,00. An addition has no upper limit
// here; conferir later refuses a due above kMaxCentavos.
std::optional<Dinheiro> aplicarDescontoAcrescimo(Dinheiro b, Dinheiro valor, bool desconto)
{
    if (valor.centavos() < 0)
        return std::nullopt;
    if (desconto) {
        if (valor > b)
            return std::nullopt;
        return b - valor;
    }
    return b + valor;
}

// At most one of the two is non-zero, and b − desconto + acrescimo == devido always. With b
// 100,00, a due of 90,00 stores desconto 10,00; a due of 120,00 stores acrescimo 20,00.
// recebimento and the list queries rely on this to rebuild the amount due.
Ajuste ajuste(Dinheiro b, Dinheiro devido)
{
    if (devido > b)
        return {Dinheiro(), devido - b};
    return {b - devido, Dinheiro()};
}

// ---------------------------------------------------------------- payment

MeioCaixa meioCaixa(int i) { return MeioCaixa(i); }
// i must be from 0 to kMeios − 1; std::array::operator[] does no bounds check.
QString colunaVenda(int i) { return colunas()[size_t(i)]; }

// Sums all seven means, whoever pays; aceitar compares it only for a customer.
Dinheiro Pagamento::total() const
{
    Dinheiro t;
    for (const Dinheiro &d : meios)
        t += d;
    return t;
}

// Blank or whitespace-only fields stay zero. The first field that does not read as money makes the
// whole result nullopt.
std::optional<std::array<Dinheiro, kMeios>> lerMeios(const std::array<QString, kMeios> &textos)
{
    std::array<Dinheiro, kMeios> m{};
    for (int i = 0; i < kMeios; ++i) {
        const QString &t = textos[size_t(i)];
        if (t.trimmed().isEmpty())
            continue;
        const std::optional<Dinheiro> d = lerValor(t);
        if (!d)
            return std::nullopt;
        m[size_t(i)] = *d;
    }
    return m;
}

// For an employee, the means are ignored and only a positive id is needed. For a customer,
// negative means are refused before the sum is compared. With 50,00 due, cash 20,00 + VISA 30,00
// passes, while cash 60,00 is refused.
std::optional<Recusa> aceitar(Dinheiro devido, const Pagamento &p, bool funcionario)
{
    if (funcionario) {
        if (p.funcionario <= 0)
            return Recusa{kMsgValorDiferente, Campo::Pagamento};
        return std::nullopt;
    }
    if (meiosNegativos(p))
        return Recusa{kMsgValorPagoInvalido, Campo::Pagamento};
    if (p.total() != devido)
        return Recusa{kMsgValorDiferente, Campo::Pagamento};
    return std::nullopt;
}

// ---------------------------------------------------------------- saving

QString descricaoDeducao(qint64 id, const QString &produto)
{
    // With key 42, this gives "Despesa Avulsa Cód. 42 - " plus at most 60 characters of the
    // product, trimmed. Deletion matches only the prefix ending in " - ", so key 4 never matches
    // key 42's deduction.
    return QStringLiteral("Despesa Avulsa Cód. %1 - ").arg(id) + produto.left(60).trimmed();
}

// excluirVarias matches this text exactly with "DESCRICAO = ?".
QString descricaoDeducaoVarias(qint64 id) { return QStringLiteral("Várias Despesas Avulsas Cód. %1").arg(id); }

namespace {

// A negative due means the discount exceeded the gross. A non-zero employee id picks the employee
// path, where a negative id is then refused by aceitar.
std::optional<Recusa> conferir(Dinheiro devido, const Pagamento &p)
{
    if (devido.centavos() < 0)
        return Recusa{kMsgDescontoMaior, Campo::Desconto};
    if (devido.centavos() > kMaxCentavos)
        return Recusa{kMsgValorInvalido, Campo::ValorUnit};
    return aceitar(devido, p, p.funcionario != 0);
}

} // namespace

// The item is sent back through lerItem as text, so items built elsewhere meet the panel's limits
// before anything is written.
Gravacao gravarIndividual(ConexaoBanco &conexao, const Item &item, Dinheiro devido, const Pagamento &p)
{
    if (const Leitura l = lerItem(item.produto, item.descricao, QString::number(item.qtd), item.valorUnit.formatado(),
                                  QString::number(item.comanda));
        l.recusa)
        return Gravacao{0, l.recusa};
    if (const auto r = conferir(devido, p))
        return Gravacao{0, r};
    // The order inside is: product check, employee lock, stock, insert, log, then deduction or
    // receipt. A shift refusing the receipt after the insert rolls back all of it.
    return executar(conexao, [&]() -> qint64 {
        ConexaoBanco &c = conexao;
        const Linha prod = c.ler(QStringLiteral("SELECT P.DESCRICAO, P.FAB_PROPRIA, PDV.TAXA FROM PRODUTOS_SERVICOS P "
                                                "LEFT JOIN PDV ON PDV.ID_PDV = P.ID_PDV WHERE P.ID_P_S = ?"),
                                 {item.produto});
        if (prod.vazia())
            throw Desistencia{Recusa{kMsgSemProduto, Campo::Produto}};
        if (p.funcionario)
            exigirFuncionario(c, p.funcionario);
        // No point of sale: no fee.
        const Dinheiro taxa = prod.dinheiro(QStringLiteral("TAXA"));
        const QString descricao = prod.texto(QStringLiteral("DESCRICAO"));
        // Uses the product's fee as read now, not the one shown when the item was entered.
        const Ajuste aj = ajuste(bruto(item, taxa), devido);
        if (controlaEstoque(prod))
            c.executar(QStringLiteral("UPDATE PRODUTOS_SERVICOS SET ESTOQUE = ESTOQUE - ? WHERE ID_P_S = ?"),
                       {item.qtd, item.produto});
        const QDateTime agora = Relogio::agora();
        // These 8 values, the 7 means, the employee and the two adjustments make the 18
        // placeholders, in the order of the column list. The login is cut to 10 characters.
        QVariantList v{item.produto, item.valorUnit.paraBanco(), item.qtd, item.comanda,
                       Sessao::atual().login.left(10), agora.date(), agora.time(), taxa.paraBanco()};
        v << valoresMeios(p);
        // A customer's sale stores NULL, not 0, in ID_FUNCIONARIO.
        v << (p.funcionario ? QVariant(p.funcionario) : QVariant());
        v << aj.desconto.paraBanco() << aj.acrescimo.paraBanco();
        const qint64 id =
            c.valor(QStringLiteral("INSERT INTO DESPESA_AVULSA (ID_P_S, VALOR_UNIT, QTD, COMANDA, USUARIO, DATA, HORA, "
                                   "TAXA, %1, ID_FUNCIONARIO, DESCONTO, ACRESCIMO) VALUES "
                                   "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                   "RETURNING ID_DESPESA_AVULSA")
                        .arg(listaColunasMeios()),
                    v)
                .toLongLong();
        RegistrarLog(conexao, QStringLiteral("Incluiu Despesa Avulsa -> (") + descricao + QLatin1Char(')'));
        // An employee is charged the full amount due as a deduction; a customer's means go into
        // the open shift instead.
        if (p.funcionario)
            deduzir(c, p.funcionario, descricaoDeducao(id, descricao), devido,
                    QStringLiteral("Ref. Despesa Avulsa ") + descricao);
        else
            receber(conexao, p.meios);
        return id;
    });
}

// All checks that need no database run before the transaction, so bad input opens none.
Gravacao gravarVarias(ConexaoBanco &conexao, const QList<Item> &itens, Dinheiro devido, const Pagamento &p)
{
    if (itens.isEmpty())
        return Gravacao{0, Recusa{kMsgSemItens, Campo::Produto}};
    for (const Item &i : itens)
        if (const Leitura l = lerItem(i.produto, i.descricao, QString::number(i.qtd), i.valorUnit.formatado(),
                                      QString::number(i.comanda));
            l.recusa)
            return Gravacao{0, l.recusa};
    // Each line passed lerItem alone, but their sum can still exceed what the header's columns
    // hold.
    if (bruto(itens).centavos() > kMaxCentavos)
        return Gravacao{0, Recusa{kMsgValorInvalido, Campo::ValorUnit}};
    if (const auto r = conferir(devido, p))
        return Gravacao{0, r};
    return executar(conexao, [&]() -> qint64 {
        ConexaoBanco &c = conexao;
        // The employee row is locked before the header is written.
        if (p.funcionario)
            exigirFuncionario(c, p.funcionario);
        // Computed against the lines' sum without fees, matching bruto(itens).
        const Ajuste aj = ajuste(bruto(itens), devido);
        const QDateTime agora = Relogio::agora();
        QVariantList v{Sessao::atual().login.left(10), agora.date(), agora.time()};
        v << valoresMeios(p);
        v << (p.funcionario ? QVariant(p.funcionario) : QVariant());
        v << aj.desconto.paraBanco() << aj.acrescimo.paraBanco();
        // The key from the generator (the trigger fills it): two workstations
        // never get the same one.
        const qint64 id = c.valor(QStringLiteral("INSERT INTO V_DESPESA_AVULSA (USUARIO, DATA, HORA, %1, "
                                                 "ID_FUNCIONARIO, DESCONTO, ACRESCIMO) VALUES "
                                                 "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                                 "RETURNING ID_V_DESPESA_AVULSA")
                                      .arg(listaColunasMeios()),
                                  v)
                              .toLongLong();
        // A product missing for any line refuses the whole sale, header included, through the
        // rollback.
        for (const Item &i : itens) {
            const Linha prod = c.ler(
                QStringLiteral("SELECT DESCRICAO, FAB_PROPRIA FROM PRODUTOS_SERVICOS WHERE ID_P_S = ?"), {i.produto});
            if (prod.vazia())
                throw Desistencia{Recusa{kMsgSemProduto, Campo::Produto}};
            if (controlaEstoque(prod))
                c.executar(QStringLiteral("UPDATE PRODUTOS_SERVICOS SET ESTOQUE = ESTOQUE - ? WHERE ID_P_S = ?"),
                           {i.qtd, i.produto});
            c.executar(QStringLiteral("INSERT INTO V_I_DESPESA_AVULSA (ID_V_DESPESA_AVULSA, ID_P_S, VALOR_UNIT, QTD, "
                                      "COMANDA, TAXA) VALUES (?, ?, ?, ?, ?, 0)"),
                       {id, i.produto, i.valorUnit.paraBanco(), i.qtd, i.comanda});
            RegistrarLog(conexao, QStringLiteral("Incluiu Despesa Avulsa (Vários Itens) -> (")
                         + prod.texto(QStringLiteral("DESCRICAO")) + QLatin1Char(')'));
        }
        // The deduction text uses the key the header insert returned, which excluirVarias later
        // looks up.
        if (p.funcionario)
            deduzir(c, p.funcionario, descricaoDeducaoVarias(id), devido,
                    QStringLiteral("Ref. Várias Despesas Avulsas Cód. %1").arg(id));
        else
            receber(conexao, p.meios);
        return id;
    });
}

// ---------------------------------------------------------------- deleting

Exclusao excluirIndividual(ConexaoBanco &conexao, qint64 id)
{
    return comoExclusao(executar(conexao, [&]() -> qint64 {
        ConexaoBanco &c = conexao;
        // The row first, locked and deleted: a second workstation deleting
        // the same sale waits here and then finds nothing to delete.
        const Linha l = c.ler(QStringLiteral("SELECT ID_DESPESA_AVULSA, ID_P_S, QTD, VALOR_UNIT, COMANDA, USUARIO, "
                                             "DATA, HORA, TAXA, ID_FUNCIONARIO, %1 FROM DESPESA_AVULSA "
                                             "WHERE ID_DESPESA_AVULSA = ? WITH LOCK")
                                  .arg(listaColunasMeios()),
                              {id});
        // Under the lock, a DELETE count other than 1 means another station removed the sale
        // first; either way it refuses with kMsgJaExcluida.
        if (l.vazia()
            || c.executar(QStringLiteral("DELETE FROM DESPESA_AVULSA WHERE ID_DESPESA_AVULSA = ?"), {id}) != 1)
            throw Desistencia{Recusa{kMsgJaExcluida}};
        // The means go back before the stock; a shift refusing the amount rolls back the deletion
        // above too.
        devolver(conexao, meiosDaLinha(l));
        const qint64 produto = l.inteiro(QStringLiteral("ID_P_S"));
        const qint64 qtd = l.inteiro(QStringLiteral("QTD"));
        // If the product row is gone, stock is left alone and the log's product line is blank.
        const Linha prod = c.ler(
            QStringLiteral("SELECT DESCRICAO, FAB_PROPRIA FROM PRODUTOS_SERVICOS WHERE ID_P_S = ?"), {produto});
        if (!prod.vazia() && controlaEstoque(prod))
            c.executar(QStringLiteral("UPDATE PRODUTOS_SERVICOS SET ESTOQUE = ESTOQUE + ? WHERE ID_P_S = ?"),
                       {qtd, produto});
        const qint64 funcionario = l.inteiro(QStringLiteral("ID_FUNCIONARIO"));
        // The prefix carries the key, for example "Despesa Avulsa Cód. 42 - ", so the product text
        // after it does not have to match.
        if (funcionario)
            desfazerDeducao(c, funcionario, QStringLiteral("DESCRICAO STARTING WITH CAST(? AS VARCHAR(200))"),
                            QStringLiteral("Despesa Avulsa Cód. %1 - ").arg(id));
        // Built only to recompute the gross for the log; the total logged excludes the stored
        // discount and addition.
        Item it;
        it.qtd = qtd;
        it.valorUnit = l.dinheiro(QStringLiteral("VALOR_UNIT"));
        const Dinheiro taxa = l.dinheiro(QStringLiteral("TAXA"));
        const QStringList antes{
            QStringLiteral("CÓDIGO: %1").arg(id),
            QStringLiteral("PRODUTO: ") + prod.texto(QStringLiteral("DESCRICAO")),
            QStringLiteral("QUANTIDADE: %1").arg(qtd),
            QStringLiteral("VALOR UNITÁRIO(R$): ") + it.valorUnit.formatado(),
            QStringLiteral("COMANDA: ") + l.texto(QStringLiteral("COMANDA")),
            QStringLiteral("DATA: ") + l.data(QStringLiteral("DATA")).toString(QStringLiteral("dd/MM/yyyy")),
            QStringLiteral("HORA: ") + l.hora(QStringLiteral("HORA")).toString(QStringLiteral("HH:mm:ss")),
            QStringLiteral("TAXA DE SERVIÇO: ") + taxa.formatado(),
            QStringLiteral("VALOR TOTAL (R$): ") + bruto(it, taxa).formatado(),
            QStringLiteral("REGISTRADO POR: ") + l.texto(QStringLiteral("USUARIO"))};
        // The sale's fields go as the "before" text, one per line, separated by '\r'.
        NovoRegistrarLog(conexao, QStringLiteral("Excluiu Despesa Avulsa"), antes.join(QLatin1Char('\r')), QString());
        return id;
    }));
}

Exclusao excluirVarias(ConexaoBanco &conexao, qint64 id)
{
    return comoExclusao(executar(conexao, [&]() -> qint64 {
        ConexaoBanco &c = conexao;
        const Linha l = c.ler(QStringLiteral("SELECT ID_V_DESPESA_AVULSA, ID_FUNCIONARIO, %1 FROM V_DESPESA_AVULSA "
                                             "WHERE ID_V_DESPESA_AVULSA = ? WITH LOCK")
                                  .arg(listaColunasMeios()),
                              {id});
        if (l.vazia()
            || c.executar(QStringLiteral("DELETE FROM V_DESPESA_AVULSA WHERE ID_V_DESPESA_AVULSA = ?"), {id}) != 1)
            throw Desistencia{Recusa{kMsgJaExcluida}};
        devolver(conexao, meiosDaLinha(l));
        // Lines are read with their products' FAB_PROPRIA in entry order, so each line's stock can
        // be returned.
        const QList<Linha> linhas =
            c.lerTodas(QStringLiteral("SELECT I.ID_P_S, I.QTD, P.FAB_PROPRIA FROM V_I_DESPESA_AVULSA I "
                                      "LEFT JOIN PRODUTOS_SERVICOS P ON P.ID_P_S = I.ID_P_S "
                                      "WHERE I.ID_V_DESPESA_AVULSA = ? ORDER BY I.ID_V_I_DESPESA_AVULSA"),
                       {id});
        for (const Linha &i : linhas)
            if (controlaEstoque(i))
                c.executar(QStringLiteral("UPDATE PRODUTOS_SERVICOS SET ESTOQUE = ESTOQUE + ? WHERE ID_P_S = ?"),
                           {i.inteiro(QStringLiteral("QTD")), i.inteiro(QStringLiteral("ID_P_S"))});
        // The lines are removed explicitly after their stock has been restored.
        c.executar(QStringLiteral("DELETE FROM V_I_DESPESA_AVULSA WHERE ID_V_DESPESA_AVULSA = ?"), {id});
        NovoRegistrarLog(conexao, QStringLiteral("Excluiu Despesa Avulsa (Vários Itens)"), QStringLiteral("CÓDIGO: %1").arg(id),
                         QString());
        const qint64 funcionario = l.inteiro(QStringLiteral("ID_FUNCIONARIO"));
        // Exact match on "Várias Despesas Avulsas Cód. <key>".
        if (funcionario)
            desfazerDeducao(c, funcionario, QStringLiteral("DESCRICAO = ?"), descricaoDeducaoVarias(id));
        return id;
    }));
}

// ---------------------------------------------------------------- lists

Consulta consultaIndividual(bool soHoje, const QDate &hoje)
{
    // Rebuilds the gross in SQL with TAXA as a percent. For example, 2 × 15,00 with TAXA 10 gives
    // 33,00. VALORFINAL then subtracts DESCONTO and adds ACRESCIMO.
    Consulta q;
    q.sql = QStringLiteral(
        "SELECT D.ID_DESPESA_AVULSA, P.DESCRICAO AS PS, D.QTD, D.VALOR_UNIT, D.TAXA, "
        "CAST(D.QTD * D.VALOR_UNIT * (100 + D.TAXA) / 100 AS NUMERIC(18,2)) AS QTDXUNIT, D.DESCONTO, D.ACRESCIMO, "
        "CAST(D.QTD * D.VALOR_UNIT * (100 + D.TAXA) / 100 AS NUMERIC(18,2)) - D.DESCONTO + D.ACRESCIMO AS VALORFINAL, "
        "D.COMANDA, D.DATA, D.HORA, D.USUARIO, F.NOME AS FUNCIONARIO, D.ID_P_S, P.FAB_PROPRIA "
        "FROM DESPESA_AVULSA D LEFT JOIN PRODUTOS_SERVICOS P ON P.ID_P_S = D.ID_P_S "
        "LEFT JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = D.ID_FUNCIONARIO ");
    // Adds the one parameter the statement then takes; otherwise valores stays empty.
    if (soHoje) {
        q.sql += QStringLiteral("WHERE D.DATA = ? ");
        q.valores << hoje;
    }
    q.sql += QStringLiteral("ORDER BY D.ID_DESPESA_AVULSA DESC");
    return q;
}

Consulta consultaVarias()
{
    // Takes no parameters. Totals come from subqueries per header, and COALESCE shows 0 for a
    // header without lines.
    return {QStringLiteral(
                "SELECT V.ID_V_DESPESA_AVULSA, "
                "(SELECT COUNT(*) FROM V_I_DESPESA_AVULSA I WHERE I.ID_V_DESPESA_AVULSA = V.ID_V_DESPESA_AVULSA) AS ITENS, "
                "(SELECT CAST(COALESCE(SUM(I.QTD * I.VALOR_UNIT), 0) AS NUMERIC(18,2)) FROM V_I_DESPESA_AVULSA I "
                "WHERE I.ID_V_DESPESA_AVULSA = V.ID_V_DESPESA_AVULSA) AS TOTAL, V.DESCONTO, V.ACRESCIMO, "
                "(SELECT CAST(COALESCE(SUM(I.QTD * I.VALOR_UNIT), 0) AS NUMERIC(18,2)) FROM V_I_DESPESA_AVULSA I "
                "WHERE I.ID_V_DESPESA_AVULSA = V.ID_V_DESPESA_AVULSA) - V.DESCONTO + V.ACRESCIMO AS VALORFINAL, "
                "V.DATA, V.HORA, V.USUARIO, F.NOME AS FUNCIONARIO "
                "FROM V_DESPESA_AVULSA V LEFT JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = V.ID_FUNCIONARIO "
                "ORDER BY V.ID_V_DESPESA_AVULSA DESC"),
            {}};
}

// Each line shows "DESCRICAO  ->  q x price = q × price". The total is summed here, then the
// header's seven means follow, labelled by dadosMeio().escolha.
QString textoDetalhe(ConexaoBanco &conexao, qint64 id)
{
    ConexaoBanco &c = conexao;
    QStringList t{QStringLiteral("Produtos / Serviços"), QString()};
    Dinheiro total;
    for (const Linha &l : c.lerTodas(QStringLiteral("SELECT I.QTD, I.VALOR_UNIT, P.DESCRICAO FROM V_I_DESPESA_AVULSA I "
                                                    "LEFT JOIN PRODUTOS_SERVICOS P ON P.ID_P_S = I.ID_P_S "
                                                    "WHERE I.ID_V_DESPESA_AVULSA = ? ORDER BY I.ID_V_I_DESPESA_AVULSA"),
                                     {id})) {
        const qint64 q = l.inteiro(QStringLiteral("QTD"));
        const Dinheiro v = l.dinheiro(QStringLiteral("VALOR_UNIT"));
        total += v * q;
        t << l.texto(QStringLiteral("DESCRICAO")) + QStringLiteral("  ->  ") + QString::number(q) + QStringLiteral(" x ")
                 + v.formatado() + QStringLiteral(" = ") + (v * q).formatado();
    }
    t << QString() << QStringLiteral("Total: R$ ") + total.formatado() << QString() << QString();
    const Linha h =
        c.ler(QStringLiteral("SELECT %1 FROM V_DESPESA_AVULSA WHERE ID_V_DESPESA_AVULSA = ?").arg(listaColunasMeios()),
              {id});
    const std::array<Dinheiro, kMeios> m = meiosDaLinha(h);
    for (int i = 0; i < kMeios; ++i)
        t << dadosMeio(meioCaixa(i)).escolha + QStringLiteral(": R$ ") + m[size_t(i)].formatado();
    return t.join(QLatin1Char('\n'));
}

// Rebuilds the amount due from stored columns. For a customer, it is the sum of the means, which
// aceitar made equal to the due at save. For an employee, it is gross − discount + addition, which
// by ajuste equals the deducted amount.
std::optional<Recebimento> recebimento(ConexaoBanco &conexao, Tipo tipo, qint64 id)
{
    ConexaoBanco &c = conexao;
    const bool varias = tipo == Tipo::Varias;
    const Linha l =
        varias ? c.ler(QStringLiteral("SELECT V.ID_FUNCIONARIO, V.DESCONTO, V.ACRESCIMO, %1, "
                                      "(SELECT CAST(COALESCE(SUM(I.QTD * I.VALOR_UNIT), 0) AS NUMERIC(18,2)) FROM "
                                      "V_I_DESPESA_AVULSA I WHERE I.ID_V_DESPESA_AVULSA = V.ID_V_DESPESA_AVULSA) AS "
                                      "BRUTO FROM V_DESPESA_AVULSA V WHERE V.ID_V_DESPESA_AVULSA = ?")
                           .arg(listaColunasMeios()),
                       {id})
               : c.ler(QStringLiteral("SELECT QTD, VALOR_UNIT, TAXA, ID_FUNCIONARIO, DESCONTO, ACRESCIMO, %1 "
                                      "FROM DESPESA_AVULSA WHERE ID_DESPESA_AVULSA = ?")
                           .arg(listaColunasMeios()),
                       {id});
    if (l.vazia())
        return std::nullopt;
    Recebimento r;
    r.meios = meiosDaLinha(l);
    r.funcionario = l.inteiro(QStringLiteral("ID_FUNCIONARIO"));
    r.ajuste = {l.dinheiro(QStringLiteral("DESCONTO")), l.dinheiro(QStringLiteral("ACRESCIMO"))};
    if (varias) {
        r.bruto = l.dinheiro(QStringLiteral("BRUTO"));
    } else {
        Item it;
        it.qtd = l.inteiro(QStringLiteral("QTD"));
        it.valorUnit = l.dinheiro(QStringLiteral("VALOR_UNIT"));
        // The gross comes from stored QTD, VALOR_UNIT and TAXA, so later price or fee changes do
        // not alter it.
        r.bruto = bruto(it, l.dinheiro(QStringLiteral("TAXA")));
    }
    if (r.funcionario) {
        r.devido = r.bruto - r.ajuste.desconto + r.ajuste.acrescimo;
    } else {
        for (const Dinheiro &m : r.meios)
            r.devido += m;
    }
    return r;
}

// Several items give a fixed reference. A single item gives, for example, "Consumo de 2 " followed
// by the product's description.
std::optional<DadosRecibo> dadosRecibo(ConexaoBanco &conexao, Tipo tipo, qint64 id)
{
    const std::optional<Recebimento> r = recebimento(conexao, tipo, id);
    if (!r)
        return std::nullopt;
    if (tipo == Tipo::Varias)
        return DadosRecibo{r->devido, QStringLiteral("Consumo de Várias Despesas Avulsas")};
    const Linha l = conexao.ler(QStringLiteral("SELECT D.QTD, P.DESCRICAO FROM DESPESA_AVULSA D "
                                               "LEFT JOIN PRODUTOS_SERVICOS P ON P.ID_P_S = D.ID_P_S "
                                               "WHERE D.ID_DESPESA_AVULSA = ?"),
                                {id});
    return DadosRecibo{r->devido, QStringLiteral("Consumo de %1 ").arg(l.inteiro(QStringLiteral("QTD")))
                                      + l.texto(QStringLiteral("DESCRICAO"))};
}

} // namespace DespesasAvulsas
