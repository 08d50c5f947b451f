/*
 * Default item lists are kept here for a room type or a single room, in four tables: stock items
 * and minibar products, each per type or per room. definicao maps each Tabela to its SQL
 * statements, log prefixes and two flags, and the public functions only run what it returns.
 * incluir checks the choice and quantity, then re-reads the chosen item, inserts and logs in one
 * transaction. excluir deletes by row key and owner, and logs only when a row was removed.
 */
#include "rooms/ItensPadrao.h"
#include "base/NumeroDigitado.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"

#include <limits>

namespace ItensPadrao {

namespace {

// Every statement binds its parameters by position, in the order the field comments give. produto
// selects product messages and the product choice list, and comValor adds the price as the
// insert's fourth value.
struct Definicao {
    const char *grade;     // grid statement, "?" = owner
    const char *escolha;   // one offered choice by key: ID, DESCRICAO (, VALOR)
    const char *inserir;   // owner, item, quantity (, price)
    const char *excluir;   // row key, owner
    const char *logIncluir; // "" = not logged
    const char *logExcluir;
    bool produto;
    bool comValor;
};

// The four definitions are built on the first call. The per-room ones reuse the choice statement
// of the matching per-type one. The switch returns frigobarUH for FrigobarUH and for any value
// outside the enum.
const Definicao &definicao(Tabela t)
{
    static const Definicao estoqueTipo{
        "SELECT PI.ID_PADRAO_ITEM AS ID_LINHA, PI.ID_ITEM, PI.QTD, PI.ID_TIPO_UH, I.DESCRICAO "
        "FROM PADRAO_ITEM PI, ITEM I "
        "WHERE PI.ID_ITEM NOT IN (SELECT ID_ITEM FROM ANULACAO) "
        "AND PI.ID_TIPO_UH = ? "
        "AND PI.ID_ITEM = I.ID_ITEM "
        "ORDER BY I.DESCRICAO, PI.ID_PADRAO_ITEM",
        "SELECT ID_ITEM AS ID, DESCRICAO FROM ITEM WHERE ID_ITEM = ? "
        "AND ID_ITEM NOT IN (SELECT ID_ITEM FROM ANULACAO)",
        "INSERT INTO PADRAO_ITEM (ID_TIPO_UH, ID_ITEM, QTD) VALUES (?, ?, ?)",
        "DELETE FROM PADRAO_ITEM WHERE ID_PADRAO_ITEM = ? AND ID_TIPO_UH = ?",
        "Incluiu Item Padrão de Estoque -> (",
        "Excluiu Item Padrão de Estoque -> (",
        false,
        false};
    static const Definicao frigobarTipo{
        "SELECT PPS.ID_PADRAO_PS AS ID_LINHA, PPS.ID_P_S AS ID_ITEM, PPS.QTD, PPS.VALOR, PPS.ID_TIPO_UH, "
        "PS.DESCRICAO "
        "FROM PADRAO_PS PPS, PRODUTOS_SERVICOS PS "
        "WHERE PS.EXCLUIDO = 'N' "
        "AND PPS.ID_TIPO_UH = ? "
        "AND PPS.ID_P_S = PS.ID_P_S "
        "ORDER BY PS.DESCRICAO, PPS.ID_PADRAO_PS",
        "SELECT ID_P_S AS ID, DESCRICAO, VALOR FROM PRODUTOS_SERVICOS WHERE ID_P_S = ? AND EXCLUIDO = 'N'",
        "INSERT INTO PADRAO_PS (ID_TIPO_UH, ID_P_S, QTD, VALOR) VALUES (?, ?, ?, ?)",
        "DELETE FROM PADRAO_PS WHERE ID_PADRAO_PS = ? AND ID_TIPO_UH = ?",
        "Incluiu Item Padrão de Frigobar -> (",
        "Excluiu Item Padrão de Frigobar -> (",
        true,
        true};
    static const Definicao estoqueUH{
        "SELECT PI.ID_PADRAO_UH AS ID_LINHA, PI.ID_ITEM, PI.QTD, PI.ID_UH, I.DESCRICAO "
        "FROM PADRAO_UH PI, ITEM I "
        "WHERE PI.ID_ITEM NOT IN (SELECT ID_ITEM FROM ANULACAO) "
        "AND PI.ID_UH = ? "
        "AND PI.ID_ITEM = I.ID_ITEM "
        "ORDER BY I.DESCRICAO, PI.ID_PADRAO_UH",
        estoqueTipo.escolha,
        "INSERT INTO PADRAO_UH (ID_UH, ID_ITEM, QTD) VALUES (?, ?, ?)",
        "DELETE FROM PADRAO_UH WHERE ID_PADRAO_UH = ? AND ID_UH = ?",
        "Incluiu Item Padrão de UH -> (",
        "Excluiu Item Padrão de UH -> (",
        false,
        false};
    // Its empty log prefixes mean neither inclusion nor deletion is logged. Its insert has no
    // VALOR even though the table holds products.
    static const Definicao frigobarUH{
        "SELECT PI.ID_PADRAO_PS_UH AS ID_LINHA, PI.ID_PS AS ID_ITEM, PI.QTD, PI.ID_UH, PS.DESCRICAO "
        "FROM PADRAO_PS_UH PI, PRODUTOS_SERVICOS PS "
        "WHERE PS.EXCLUIDO = 'N' "
        "AND PI.ID_UH = ? "
        "AND PI.ID_PS = PS.ID_P_S "
        "ORDER BY PS.DESCRICAO, PI.ID_PADRAO_PS_UH",
        frigobarTipo.escolha,
        "INSERT INTO PADRAO_PS_UH (ID_UH, ID_PS, QTD) VALUES (?, ?, ?)",
        "DELETE FROM PADRAO_PS_UH WHERE ID_PADRAO_PS_UH = ? AND ID_UH = ?",
        "",
        "",
        true,
        false};
    switch (t) {
    case Tabela::EstoqueTipo:
        return estoqueTipo;
    case Tabela::FrigobarTipo:
        return frigobarTipo;
    case Tabela::EstoqueUH:
        return estoqueUH;
    case Tabela::FrigobarUH:
        break;
    }
    return frigobarUH;
}

} // namespace

QString sqlGrade(Tabela t) { return QString::fromUtf8(definicao(t).grade); }

QString sqlEscolhas(Tabela t)
{
    // Both lists apply the same filters as the single-choice statements, so every offered choice
    // passes the re-read in incluir.
    return definicao(t).produto
        ? QStringLiteral("SELECT ID_P_S AS ID, DESCRICAO, VALOR FROM PRODUTOS_SERVICOS WHERE EXCLUIDO = 'N' "
                         "ORDER BY DESCRICAO")
        : QStringLiteral("SELECT ID_ITEM AS ID, DESCRICAO FROM ITEM WHERE ID_ITEM NOT IN (SELECT ID_ITEM FROM "
                         "ANULACAO) ORDER BY DESCRICAO");
}

std::optional<int> quantidade(const QString &texto)
{
    // The text must be a positive integer, empty text is refused, and the ceiling is the qint32
    // maximum, so the cast to int below cannot overflow.
    const NumeroDigitado n = NumeroDigitado::inteiro(texto, SinalDigitado::Positivo, VazioDigitado::Recusado,
                                                     std::numeric_limits<qint32>::max());
    if (!n)
        return std::nullopt;
    return int(*n.valor);
}

std::optional<Recusa> incluir(ConexaoBanco &conexao, Tabela t, qint64 dono, qint64 escolha, const QString &quantidadeTexto)
{
    const Definicao &d = definicao(t);
    // The same refusal serves a non-positive key and a key no longer offered at insert time.
    const Recusa escolhaInvalida{d.produto ? kMsgProdutoInvalido : kMsgItemInvalido, Campo::Escolha};
    if (escolha <= 0)
        return escolhaInvalida;
    const std::optional<int> qtd = quantidade(quantidadeTexto);
    if (!qtd)
        return Recusa{kMsgQuantidadeInvalida, Campo::Quantidade};
    // The item is re-read in the same transaction as the insert, so one deleted or voided
    // meanwhile is refused. The lambda's value is what incluir returns.
    return conexao.emTransacao([&]() -> std::optional<Recusa> {
        const Linha item = conexao.ler(QString::fromUtf8(d.escolha), {escolha});
        if (item.vazia())
            return escolhaInvalida;
        Valores v{dono, escolha, *qtd};
        // The price stored is the product's VALOR at the moment of inclusion.
        if (d.comValor)
            v.append(item.dinheiro(QStringLiteral("VALOR")).paraBanco());
        conexao.executar(QString::fromUtf8(d.inserir), v);
        // The log names the description read from the database, not one supplied by the caller.
        if (*d.logIncluir)
            RegistrarLog(conexao, QString::fromUtf8(d.logIncluir) + item.texto(QStringLiteral("DESCRICAO"))
                         + QStringLiteral(")"));
        return std::nullopt;
    });
}

void excluir(ConexaoBanco &conexao, Tabela t, qint64 dono, qint64 idLinha, const QString &descricao)
{
    const Definicao &d = definicao(t);
    conexao.emTransacao([&] {
        // The owner is bound along with the row key, so a key belonging to another owner deletes
        // nothing and logs nothing. The logged description comes from the caller.
        const int n = conexao.executar(QString::fromUtf8(d.excluir), {idLinha, dono});
        if (n > 0 && *d.logExcluir)
            RegistrarLog(conexao, QString::fromUtf8(d.logExcluir) + descricao + QStringLiteral(")"));
    });
}

} // namespace ItensPadrao
