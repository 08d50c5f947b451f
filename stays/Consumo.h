#pragma once
// Consumption charged to a stay (DESPESA_UH), the stock items lent to its
// room (ITEM_ENTRADA) and its minibar contents (PS_ENTRADA).
//
// A consumption line copies the product's point-of-sale fee and its DIARIA
// flag, and lowers the stock of a bought-in product in the same transaction.
// Removing a line asks for a reason, gives the stock back and, for a line paid
// at once, takes the payment back out of the open cash-register shift and out
// of the stay's paid columns; when the register refuses, nothing is removed.
#include "base/Dinheiro.h"
#include "base/Mensagem.h"
#include "finance/ControleCaixa.h"
#include "stays/Estadias.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

class ConexaoBanco;

namespace Consumo {

// A line as the entry panel gives it.
struct LinhaNova {
    qint64 produto = 0;
    QString descricao;       // log lines
    QString qtd;             // as typed
    QString valorUnit;       // as typed, "#,##0.00"
    QDate data;
    int comanda = 0;
    QString responsavel;
};

enum class Campo { Nenhum, Produto, Quantidade, ValorUnit, Data, Motivo };

struct Recusa {
    QString mensagem;
    Campo foco = Campo::Nenhum;
    Mensagem::Tipo tipo = Mensagem::Tipo::Erro;
    // The stay was closed or cancelled on another workstation meanwhile:
    // nothing was written and the form shows the stay anew.
    bool fechada = false;
};

namespace Textos {
inline const QString SemProduto = QStringLiteral("Informe o Produto ou Serviço Consumido!");
inline const QString SemQuantidade = QStringLiteral("Informe a Quantidade Consumida!");
inline const QString ValorInvalido = QStringLiteral("Valor Unitário Inválido!");
inline const QString DataFutura = QStringLiteral("A Data do Consumo não pode ser posterior à Data de Hoje!");
inline const QString SemMotivo = QStringLiteral("Informe o Motivo da Exclusão do Consumo!");
inline const QString TituloMotivo = QStringLiteral("Remover Consumo");
inline const QString PerguntaMotivo = QStringLiteral("Informe o Motivo dessa Exclusão:");
inline const QString LinhaRemovida =
    QStringLiteral("Este consumo já foi removido em outra estação. A lista será atualizada.");
inline const QString PagoNaoCobre = QStringLiteral(
    "Os valores pagos desta entrada não cobrem a devolução deste consumo. Nada foi removido.");
inline const QString SemItem = QStringLiteral("Informe o Item de Estoque!");
inline const QString SemQuantidadeItem = QStringLiteral("Informe a Quantidade!");
// The bounds of a line, those of a table's order line.
inline const QString QuantidadeInvalida = QStringLiteral("Quantidade Inválida");
inline const QString LimiteLinha = QStringLiteral(
    "O valor desta linha (quantidade × valor unitário, com a taxa de serviço) passaria de R$ 9.999.999.999.999,99, "
    "o maior valor que uma linha comporta. Nada foi gravado.");
inline const QString LimiteEstadia = QStringLiteral(
    "Com este consumo a conta da entrada passaria de R$ 9.999.999.999.999,99, o maior valor que ela comporta. "
    "Nada foi gravado.");
} // namespace Textos

// A line takes what a table's order line takes: at most 99.999 units, and a
// worth (quantity × unit price, with the fee) within NUMERIC(15,2), as the
// stay's money columns and the tables' lines hold it. The stay's account
// (its nights and consumption) stays within that too, for the check-out
// records it in those columns.
constexpr int kQuantidadeMaxima = 99999;

// A quantity as typed, in whole units, read as a Brazilian writes it
// ("1.000" is a thousand). 0 when nothing above zero was typed (empty, zero,
// negative, not a number); nothing when it is a number no line takes: a
// fraction, or more than kQuantidadeMaxima.
std::optional<int> quantidadeDigitada(const QString &texto);

// The worth of a line (quantity × unit price plus the fee, as the statement
// charges it), or nothing when it passes what a line holds.
std::optional<Dinheiro> valorLinha(qint64 qtd, Dinheiro valorUnit, Dinheiro taxaPercentual);

// The entry checks: product, quantity (a whole number of at least 1:
// "Informe a Quantidade Consumida!", at most kQuantidadeMaxima: "Quantidade
// Inválida"), unit price (readable, not negative), quantity × unit price
// within a line (Textos::LimiteLinha) and a date not later than today.
std::optional<Recusa> validar(const LinhaNova &l, const QDate &hoje);

// The line with its product's fee within a line (Textos::LimiteLinha): the
// fee is known only from the database.
std::optional<Recusa> verificarValor(ConexaoBanco &c, const LinhaNova &l);

// Raised by gravarLinha when the line with its fee, or the stay's account
// with it, would pass what they hold: the caller's transaction is undone.
struct ForaDoLimite {
    Recusa recusa;
};

// Writes a checked line in the caller's transaction: stock of a bought-in
// product lowered, the line with the product's fee and DIARIA flag, dated
// l.data at the time now. `usuario`: the login of the USUARIO column.
// Returns the line's key. A line whose worth with the fee, or the stay's
// account (nights and consumption) with it, passes what it holds raises
// ForaDoLimite before anything is written; the caller holds the stay's row.
// `pago`: a line paid at once (PAGO "S"); its means are recorded by
// registrarPagamento.
qint64 gravarLinha(ConexaoBanco &c, qint64 idEntrada, const LinhaNova &l, const QString &usuario,
                   bool pago = false);
// The point-of-sale fee of a product (percent), 0 when it has none.
Dinheiro taxaDoProduto(ConexaoBanco &c, qint64 idProduto);

// "Incluir" of the consumption panel: checks, writes and logs
// "Incluiu Despesa ou Consumo -> Código <stay> (<product> - <room>)".
struct Inclusao {
    qint64 id = 0;
    std::optional<Recusa> recusa;
};
Inclusao incluir(ConexaoBanco &conexao, qint64 idEntrada, const QString &numeroUH, const LinhaNova &l);

// How a line paid at once was paid: one amount per means. Read from the
// line's payment rows, or from its FORMA_PAG text (the whole line in one
// means) when it has none.
struct Pagamento {
    MeioCaixa meio;
    Dinheiro valor;
};
QList<Pagamento> pagamentosDaLinha(ConexaoBanco &c, qint64 idDespesa);
// Records the means of a line paid at once (in the caller's transaction):
// one means goes into FORMA_PAG, several into the payment rows.
void registrarPagamento(ConexaoBanco &c, qint64 idDespesa, const QList<Pagamento> &pagamentos);

// "Remover": the reason is required. One transaction: the payment taken back
// from the shift and from the stay's columns (ADIANTADO and the means'
// column), the stock of a bought-in product given back, the log
// "Excluiu Despesa ou Consumo -> Código <stay> (<product> - <room>) (<reason>)"
// and the line deleted. A refusal (of the register among them) changes nothing.
struct Remocao {
    bool removida = false;
    std::optional<Recusa> recusa;
};
Remocao remover(ConexaoBanco &conexao, qint64 idDespesa, const QString &motivo, const QString &numeroUH);

// Every write below to a stay's lines, room items or minibar is made only
// while the stay is open, its row locked in the write's transaction; on a
// stay closed or cancelled elsewhere nothing is written and the refusal
// carries the check-out's "already closed" text (Recusa::fechada).

// ------------------------------------------------------------ room items

// A room item or a minibar product of a stay, written in the caller's
// transaction. One the clerk added (`incluido`) is logged: "Incluiu Item de
// Estoque -> Código <stay> (<item> - <room>)", "Incluiu Item de Frigobar ->
// Código <stay> (<product> - <room>)"; a copy of the room's standard is not.
void gravarItem(ConexaoBanco &c, qint64 idEntrada, const Estadias::ItemQtd &i, const QString &numeroUH);
void gravarFrigobar(ConexaoBanco &c, qint64 idEntrada, const Estadias::ProdutoQtd &p, const QString &numeroUH);

// Adds `qtd` of an item and logs "Incluiu Item de Estoque -> Código <stay> (<item> - <room>)".
std::optional<Recusa> incluirItem(ConexaoBanco &conexao, qint64 idEntrada, qint64 idItem, const QString &qtd, const QString &descricao,
                                  const QString &numeroUH);
// Removes every row of the item and puts back the room's standard quantity
// (type or room standard); logs "Excluiu Item de Estoque -> ...".
std::optional<Recusa> removerItem(ConexaoBanco &conexao, qint64 idEntrada, qint64 idItem, qint64 idTipoUH, qint64 idUH, const QString &descricao,
                 const QString &numeroUH);

// ------------------------------------------------------------ minibar

// A minibar line as typed: a product, a quantity (Textos::SemQuantidadeItem,
// Textos::QuantidadeInvalida) and a unit price not negative, quantity × unit
// price within a line (Textos::LimiteLinha). The same for a new stay's
// minibar held by the form and for a stored stay's.
struct LinhaFrigobar {
    int qtd = 0;
    Dinheiro valor;
    std::optional<Recusa> recusa;
};
LinhaFrigobar lerFrigobar(qint64 idProduto, const QString &qtd, const QString &valorUnit);

// Adds `qtd` of a product at a unit price; logs "Incluiu Item de Frigobar -> ...".
std::optional<Recusa> incluirFrigobar(ConexaoBanco &conexao, qint64 idEntrada, qint64 idProduto, const QString &qtd,
                                      const QString &valorUnit, const QString &descricao, const QString &numeroUH);
// Removes the grid line: that product at that price only; logs "Excluiu Item de Frigobar -> ...".
std::optional<Recusa> removerFrigobar(ConexaoBanco &conexao, qint64 idEntrada, qint64 idProduto, Dinheiro valor, const QString &descricao,
                     const QString &numeroUH);

} // namespace Consumo
