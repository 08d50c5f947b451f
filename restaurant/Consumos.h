#pragma once
// The rules of a table's account, without widgets: its lines and totals
// (service fee, packaging fee, value per person), partial payments, moving a
// line to another table and handing the account over to the companion point
// of sale as a pre-sale document.
//
// Amounts are exact: a line's quantity × unit price keeps every decimal, the
// fees and the total are summed exactly and rounded once to the cent (halves
// away from zero), and the rounded values are the ones shown and sent.
// Every write is one transaction that locks the rows it changes and checks
// them again, so two terminals on one account never pass its total, never
// move a line twice and never hand one account over twice.
#include "base/Dinheiro.h"
#include "base/LinhaConsumo.h"
#include "base/Relatorio.h"
#include "base/UnitDM.h"
#include "restaurant/Mesas.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace Consumos {

inline const QString kTitulo = QStringLiteral("Movimentar Consumos");
inline const QString kTituloAlterar = QStringLiteral("Alterar Consumos");
inline const QString kRotuloAlterar = QStringLiteral("Informe a Quantidade Desejada do Item Selecionado");
inline const QString kTituloTaxa = QStringLiteral("Não cobrar taxa de serviço");
inline const QString kRotuloSenhaTaxa =
    QStringLiteral("Informe a Senha de Acesso Especial para liberar a taxa de serviço:");
inline const QString kMsgSenhaIncorreta = QStringLiteral("Senha Incorreta! A taxa de serviço continua sendo cobrada.");
inline const QString kTituloParcial = QStringLiteral("Adicionar Pagamento Parcial");
inline const QString kRotuloParcial = QStringLiteral("Informe o Valor: R$ ");
inline const QString kMsgValorInvalido = QStringLiteral("Valor Inválido!");
inline const QString kMsgParcialMaior =
    QStringLiteral("Não é possível adicionar pagamento parcial maior que o valor da conta!");
inline const QString kMsgParcialSucesso = QStringLiteral("Operação realizada com Sucesso Valores Adicionados ao Caixa!");
inline const QString kMsgPessoasInvalida =
    QStringLiteral("Quantidade de Pessoas Inválida! Informe um número inteiro.");
inline const QString kMsgQuantidadeInvalida = QStringLiteral("Quantidade Inválida!");
inline const QString kMsgSelecioneNovo = QStringLiteral("Selecione o Novo!");
inline const QString kMsgTransferido = QStringLiteral("Consumo Transferido com Sucesso!");
inline const QString kMsgDestinoMudou =
    QStringLiteral("A Mesa/Cartão %1 não está mais ocupada. Nada foi transferido.");
inline const QString kMsgLinhaMudou =
    QStringLiteral("Este consumo foi alterado em outra estação. Nada foi transferido.");
inline const QString kNadaTransferido = QStringLiteral("Nada foi transferido.");
inline const QString kNadaAlterado = QStringLiteral("Nada foi alterado.");
// Why a quantity does not fit where it goes. "%1": what was not done.
inline const QString kMsgLimiteLinha = QStringLiteral(
    "Uma linha de consumo leva no máximo 99.999 unidades (ou quilos), e o seu valor no máximo R$ 9.999.999.999.999,99. %1");
// "%1 %2": the table; "%3": what its account would total with the service
// fee; "%4": what was not done.
inline const QString kMsgLimiteConta = QStringLiteral(
    "Com este consumo a conta da %1 %2 somaria R$ %3 com a taxa de serviço, acima de R$ 9.999.999.999.999,99, o maior "
    "valor de um DAV. %4");
// Changing the quantity of a line ("Alterar Consumo Selecionado").
inline const QString kMsgConsumoAlterado = QStringLiteral("Quantidade Alterada com Sucesso!");
inline const QString kMsgConsumoRetirado = QStringLiteral("Consumo Retirado da Conta com Sucesso!");
// "%1": one of the two above; "%2": the partial payments given back.
inline const QString kMsgAlteradoDevolvido =
    QStringLiteral("%1 R$ %2 de Pagamentos Parciais Devolvidos do Caixa em Dinheiro.");
inline const QString kMsgConsumoOutraEstacao =
    QStringLiteral("Este consumo foi alterado em outra estação. Nada foi alterado: confira a conta, que foi lida de novo.");
inline const QString kMsgConsumoServido = QStringLiteral(
    "Este consumo já foi servido pela cozinha: a sua quantidade não muda mais. Para mais unidades, inclua um novo "
    "pedido. Nada foi alterado.");
// "%1": the partial payments the lowered account gives back; "%2": why the
// cash cannot give them back.
inline const QString kMsgAlterarSemDevolver = QStringLiteral(
    "Com esta quantidade a conta devolve R$ %1 de pagamentos parciais do Caixa em Dinheiro: %2 Nada foi alterado.");
inline const QString &kMsgContaEncerrada = Mesas::kMsgContaEncerrada;
// "%1": the partial payments; "%2": what the account would total without the line.
inline const QString kMsgParcialAcimaDoRestante = QStringLiteral(
    "Esta conta já recebeu R$ %1 em pagamentos parciais e ficaria com R$ %2 sem este consumo. Nada foi transferido.");
inline const QString kPerguntaDav = QStringLiteral("Deseja Realmente Converter este Consumo em DAV?");
inline const QString kMsgDavSucesso =
    QStringLiteral("DAV Convertido com Sucesso, efetue o faturamento no Zentro PDV!");
// The account had taken more than the document totals: "%1" what went back.
inline const QString kMsgDavDevolvido = QStringLiteral(
    "DAV Convertido com Sucesso, efetue o faturamento no Zentro PDV! R$ %1 de Pagamentos Parciais Devolvidos do Caixa "
    "em Dinheiro.");
// "%1": what the account gives back; "%2": why the cash cannot.
inline const QString kMsgDavSemDevolver = QStringLiteral(
    "Ao converter, esta conta devolve R$ %1 de pagamentos parciais do Caixa em Dinheiro, e o caixa não pode "
    "devolvê-los: %2 Com o caixa aberto e o dinheiro nele, repita \"Converter em DAV\". A conta continua aberta e "
    "nada foi gravado.");
// The same once the document is in the point of sale (the reason of kMsgDavSemEncerrar).
inline const QString kMsgDevolucaoPendente =
    QStringLiteral("esta conta devolve R$ %1 de pagamentos parciais do Caixa em Dinheiro, e o caixa não pode devolvê-los: %2");
inline const QString kMsgDavFalhou =
    QStringLiteral("Não foi possível gravar o DAV no Zentro PDV:\n%1\nA conta continua aberta e nada foi gravado.");
// The document is in the point of sale, the account not yet ended: "%1" the document, "%2" the error.
inline const QString kMsgDavSemEncerrar = QStringLiteral(
    "O DAV Nº %1 foi gravado no Zentro PDV, mas a conta não pôde ser encerrada:\n%2\n"
    "Repita \"Converter em DAV\" nesta estação para concluir: o documento não será gravado de novo.");
// Whether the point of sale kept the document is not known: "%1" the document, "%2" the error.
inline const QString kMsgDavPendente = QStringLiteral(
    "Não foi possível confirmar a gravação do DAV Nº %1 no Zentro PDV:\n%2\n"
    "A conta ficou reservada para este documento: repita \"Converter em DAV\" nesta estação para concluir. "
    "Nenhum documento será gravado duas vezes.");
// A retry that could not finish the document an earlier try claimed (the
// point of sale not reached, the main database failing): the claim stays,
// and the document may already be in the point of sale. "%1" the
// document, "%2" the error.
inline const QString kMsgDavReservado = QStringLiteral(
    "Não foi possível concluir o DAV Nº %1 no Zentro PDV:\n%2\n"
    "A conta continua reservada para este documento, que pode já estar gravado no Zentro PDV desta estação, e não "
    "aceita alterações: repita \"Converter em DAV\" nesta estação para concluir. O documento não será gravado duas "
    "vezes.");
// A retry refused before it wrote the document an earlier try claimed
// (the seller, the cash): the claim stays for that document. "%1" the
// document, "%2" the reason.
inline const QString kMsgDavContinuaReservada = QStringLiteral(
    "Não foi possível concluir o DAV Nº %1 no Zentro PDV:\n%2\n"
    "A conta continua reservada para este documento e não aceita alterações: repita \"Converter em DAV\" nesta "
    "estação para concluir. O documento não será gravado duas vezes.");
// The claim belongs to another point of sale, which holds (or will hold)
// the document: "%1" the document, "%2" where it stands (Mesas::ondeDav).
inline const QString kMsgDavEmOutraEstacao = QStringLiteral(
    "A conversão desta conta no DAV Nº %1 começou em %2: conclua-a em \"Converter em DAV\" lá. Nada foi gravado.");
// The claim of another point of sale of this machine that still stands in
// its folder with the document, refused at a point of sale that holds the
// same document of the account (one of the two folders is a copy of the
// other): "%1" the document, "%2" where it stands (Mesas::ondeDav).
inline const QString kMsgDavEmCopia = QStringLiteral(
    "A conversão desta conta no DAV Nº %1 começou em %2: conclua-a em \"Converter em DAV\" lá. O Zentro PDV desta "
    "estação também tem o DAV Nº %1 desta conta, numa cópia daquele banco: não o fature aqui, cancele-o no Zentro PDV "
    "desta estação. Nada foi gravado.");
// A claim that names this point of sale, whose document it does not hold
// and never will: "%1" the document, "%2" who claimed it
// (Mesas::quemReservou). Its generator never reached the number (its
// database restored from an earlier copy or replaced, or a clone of this
// machine drew it):
inline const QString kDavForaDestePdv = QStringLiteral(
    "O Zentro PDV desta estação não tem o DAV Nº %1 desta conta: o seu banco nunca chegou a esse número, reservado "
    "por %2. O banco do Zentro PDV foi restaurado de uma cópia anterior ou substituído, ou o disco desta máquina foi "
    "clonado em outra, cujo Zentro PDV pode ter o documento: nesse caso, conclua a conversão lá.");
// The same when the number holds another account's document (the
// generator of the restored or cloned point of sale caught up):
inline const QString kDavDeOutraConta = QStringLiteral(
    "O DAV Nº %1 do Zentro PDV desta estação é de outra conta: o documento desta conta não está nele. O número foi "
    "reservado por %2: o banco do Zentro PDV foi restaurado de uma cópia anterior ou substituído, ou o disco desta "
    "máquina foi clonado em outra, cujo Zentro PDV pode ter o documento: nesse caso, conclua a conversão lá.");
// Either refusal: the claim stays, and a user with MOVIMENTOS is asked
// whether to release it (kPerguntaLiberarDavDestePdv).
inline const QString kContinuaReservada =
    QStringLiteral(" Nada foi gravado: a conta continua reservada para o DAV Nº %1.");
inline const QString kMsgDavForaDestePdv = kDavForaDestePdv + kContinuaReservada;
inline const QString kMsgDavDeOutraConta = kDavDeOutraConta + kContinuaReservada;
// A number this hand-over drew that the point of sale already holds for
// another account (written there without its generator): the claim, made
// by this very try, is given back. "%1" the document.
inline const QString kDavNumeroOcupado =
    QStringLiteral("O DAV Nº %1 do Zentro PDV desta estação é de outra conta: o documento desta conta não está nele.");
inline const QString kMsgDavNumeroOcupado =
    kDavNumeroOcupado + QStringLiteral(" A conta continua aberta e nada foi gravado: repita \"Converter em DAV\" para "
                                       "gravá-la em um novo DAV.");
// The release of a claim whose workstation is gone (liberarDav): "%1" the
// document, "%2" where it stands (Mesas::ondeDav).
inline const QString kPerguntaLiberarDav = QStringLiteral(
    "A conversão desta conta no DAV Nº %1 começou em %2. Se aquele Zentro PDV não existe mais (a máquina trocada ou "
    "quebrada), a conta pode ser liberada aqui: antes, certifique-se de que ele não tem o DAV Nº %1, ou a conta será "
    "faturada duas vezes. Liberar a conta?");
// The same for a claim of another point of sale's database of this machine:
// "%1" the document, "%2" where it stands (Mesas::ondeDav).
inline const QString kPerguntaLiberarDavOutroBanco = QStringLiteral(
    "A conversão desta conta no DAV Nº %1 começou em %2. Se aquele banco do Zentro PDV não é mais usado, a conta pode "
    "ser liberada aqui e convertida em um novo DAV: o DAV Nº %1 não deve ser faturado em nenhum Zentro PDV, e cada "
    "estação cujo Zentro PDV o tiver em aberto avisará isso. Liberar a conta?");
// Said instead of either question to a user without the right MOVIMENTOS:
// "%1" the document, "%2" the right as "Usuários e Permissões" names it
// (msgLiberarDavSemDireito).
inline const QString kMsgLiberarDavSemDireito = QStringLiteral(
    "A conta pode ser liberada do DAV Nº %1 por um usuário com a permissão \"%2\" (em \"Usuários e Permissões\"), "
    "nesta tela, depois desta mesma recusa.");
QString msgLiberarDavSemDireito(qint64 documento);
// The release of a claim of this point of sale that it does not hold
// (kMsgDavForaDestePdv, kMsgDavDeOutraConta): "%1" the document, "%2" who
// claimed it (Mesas::quemReservou).
inline const QString kPerguntaLiberarDavDestePdv = QStringLiteral(
    "O Zentro PDV desta estação não tem o DAV Nº %1 desta conta, reservado por %2. Se nenhum outro Zentro PDV o tem "
    "(o de um disco clonado desta máquina), a conta pode ser liberada aqui: antes, certifique-se disso, ou a conta "
    "será faturada duas vezes. Liberar a conta?");
// The document of a released claim still open in this workstation's point
// of sale (avisosDavLiberados): "%1" the document, "%2" "Mesa"/"Cartão",
// "%3" the table, "%4" its value, "%5" its discount, "%6" the day and "%7"
// the time of the release, "%8" the workstation (and its host name) and
// "%9" the user that released it.
inline const QString kAvisoDavLiberado = QStringLiteral(
    "O Zentro PDV desta estação tem o DAV Nº %1, da %2 %3 (R$ %4, com R$ %5 de desconto), cuja conta foi liberada "
    "desse documento em %6 às %7 na estação %8, por %9: a conta não termina mais nele. Não fature o DAV Nº %1: "
    "cancele-o no Zentro PDV.");
// A document this workstation's point of sale holds open whose account
// ended at another point of sale with it (avisosDavsDeOutroPdv): "%1" the
// document, "%2" "Mesa"/"Cartão", "%3" the table, "%4" the account
// (ID_CHECK_IN), "%5" its value, "%6" its discount, "%7" the day and "%8"
// the time the account ended, "%9" where it did (Mesas::ondeDav).
inline const QString kAvisoDavDeOutroPdv = QStringLiteral(
    "O Zentro PDV desta estação tem o DAV Nº %1, da %2 %3 (conta N.º %4, R$ %5, com R$ %6 de desconto), mas essa "
    "conta foi convertida nesse DAV em %7 às %8 em %9. Não fature o DAV Nº %1 aqui: cancele-o no Zentro PDV desta "
    "estação.");
inline const QString kMsgDavLiberado = QStringLiteral(
    "A conta foi liberada do DAV Nº %1: ela aceita alterações e pode ser convertida em DAV nesta estação.");
inline const QString kMsgLiberarDavMudou = QStringLiteral(
    "A reserva desta conta mudou em outra estação. Nada foi liberado: confira a conta, que foi lida de novo.");
// A claim of this point of sale that it may still finish (it holds the
// document, or may write it): "%1" the document.
inline const QString kMsgLiberarDavNoPdv = QStringLiteral(
    "O DAV Nº %1 desta conta é concluído no Zentro PDV desta estação: use \"Converter em DAV\". Nada foi liberado.");
// "%1": why the release could not be done.
inline const QString kMsgLiberarDavFalhou = QStringLiteral("Não foi possível liberar a conta:\n%1\nNada foi liberado.");
// "%1": the attendant's name.
inline const QString kVendedorSemCodigo = QStringLiteral(
    "O atendente desta conta (%1) não tem um código numérico no cadastro de funcionários: corrija o código "
    "antes de converter em DAV.");
inline const QString kMsgVendedorSemCodigo = kVendedorSemCodigo + QStringLiteral(" Nada foi gravado.");
inline const QString kMsgDavSemConsumos = QStringLiteral("A conta não tem consumos para converter em DAV.");
inline const QString kPerguntaFechar = QStringLiteral("Fechar Conta e Liberar %1?");
// "%1": the remainder taken into the cash register.
inline const QString kMsgFechada =
    QStringLiteral("Conta Fechada com Sucesso! R$ %1 Adicionados ao Caixa em Dinheiro.");
// "%1": the partial payments given back out of the cash register.
inline const QString kMsgFechadaDevolvido =
    QStringLiteral("Conta Fechada com Sucesso! R$ %1 de Pagamentos Parciais Devolvidos do Caixa em Dinheiro.");
// "%1": what the account gives back; "%2": why the cash cannot.
inline const QString kMsgFecharSemDevolver = QStringLiteral(
    "Ao fechar, esta conta devolve R$ %1 de pagamentos parciais do Caixa em Dinheiro, e o caixa não pode devolvê-los: "
    "%2 Nada foi gravado.");
// What an account's cash row was, after the table and the account
// (TextosCaixa::contaMesa).
inline const QString kCaixaParcial = QStringLiteral("Pagamento Parcial");
inline const QString kCaixaFechada = QStringLiteral("Conta Fechada");
inline const QString kCaixaDevolucaoFechada = QStringLiteral("Devolução de Pagamentos Parciais (Conta Fechada)");
inline const QString kCaixaDevolucaoDav = QStringLiteral("Devolução de Pagamentos Parciais (Conversão em DAV)");
inline const QString kCaixaDevolucaoAlteracao = QStringLiteral("Devolução de Pagamentos Parciais (Consumo Alterado)");
inline const QString kMsgFecharPorDav =
    QStringLiteral("Esta conta é encerrada pelo Zentro PDV: use \"Converter em DAV\".");

// A quantity in ten-thousandths (NUMERIC(18,4)): 1,6 is 16000.
using Quantidade = LinhaConsumo::Quantidade;
using LinhaConsumo::kUmaUnidade;
// The database's exact text of a quantity ("1.6000", "2", "-0.5").
Quantidade quantidadeDeSql(const QString &texto);
// A decimal (in units of 10^-casas) as plain text: no thousands separator,
// no trailing zeros, no separator when nothing follows it (2.0000 -> "2",
// 12.50 -> "12,5").
QString textoSimples(qint64 valor, int casas, QChar separador);
// Rounds a value given in units of 10^-casas to whole units, halves away from zero.
qint64 arredondar(qint64 valor, int casas);
qint64 arredondar(__int128 valor, int casas);

// Whether a line of this quantity and unit price can be stored (the
// column's bounds; an order line takes at most Pedidos::kQuantidadeMaxima).
using LinhaConsumo::linhaCabe;

struct Item {
    qint64 idConsumo = 0;
    qint64 idProduto = 0;
    qint64 idCheckIn = 0;
    Quantidade qtd = 0;
    Dinheiro valorUnit;
    QString descricao;
    bool viagem = false;
    Dinheiro taxaEmbalagem;
    bool embalagem = false;   // the product charges packaging on take-away
    QString obs;
    QString unMedida, sitTribut;
    // Quantity × unit price, exact, in millionths of a real (wider than 64
    // bits: the columns allow products that do not fit).
    __int128 qtdXUnitMicro() const { return __int128(qtd) * valorUnit.centavos(); }
    // The same with four decimals, in ten-thousandths of a real.
    qint64 qtdXUnit4() const { return arredondar(qtdXUnitMicro(), 2); }
};

// The lines of an opening, by key.
QList<Item> lerItens(ConexaoBanco &conexao, qint64 idCheckIn);

struct Totais {
    Dinheiro subtotal;        // every line, rounded to the cent
    Dinheiro embalagem;       // packaging fee
    Dinheiro taxaServico;     // service fee, rounded once
    Dinheiro total;           // account total, rounded once from the exact sum
};
// `taxaPercentual`: TAXA_ATEND (2,5 % is 2,50); `semTaxa`: the box ticked.
Totais calcular(const QList<Item> &itens, Dinheiro taxaPercentual, bool semTaxa);
// The largest account total: the pre-sale document's VALOR, NUMERIC(15,2).
constexpr qint64 kTotalContaMaximo = 999999999999999; // cents
// Whether an account of these lines stays within kTotalContaMaximo with the
// service fee charged (the most it can total, whatever the fee box says).
bool contaCabe(const QList<Item> &itens, Dinheiro taxaPercentual);

// The value per person: empty or below 2 gives 0,00; a text that is not a
// whole number gives nothing (the caller says so).
std::optional<Dinheiro> valorPorPessoa(Dinheiro total, Dinheiro parcial, const QString &pessoas);

// The opening's partial payments and print count.
struct Abertura {
    qint64 idCheckIn = 0;
    QString idFuncionario;
    Dinheiro pagParcial;
    qint64 impressoes = 0;
    bool encerrada = false;   // DATA_SAIDA set: handed over
    QDateTime entrada;        // DATA_ENTRADA + HORA_ENTRADA
};
Abertura lerAbertura(ConexaoBanco &conexao, qint64 idCheckIn);

// Whether a password belongs to an active user with full access.
bool senhaAcessoTotal(ConexaoBanco &conexao, const QString &senha);

struct Resultado {
    bool feito = false;
    QString mensagem;   // the refusal, when not done
    Dinheiro valor;     // partial payments after the operation (fecharConta: the remainder taken)
    qint64 documento = 0; // the pre-sale document written
    Dinheiro devolvido; // partial payments given back out of the cash
    QString detalhe;    // the database engine's own words behind `mensagem`
    QStringList avisos; // converterEmDav: the documents this point of sale holds that are not its (avisosDavsAlheios)
    // converterEmDav refused because the claim names this point of sale,
    // which does not hold its document and never will: liberarDav may
    // release it here.
    bool liberavel = false;
};

// Adds a partial payment to the opening. The amount as typed: "0,00",
// "1.234,50"; not money or not above zero is refused ("Valor Inválido!" or
// the reason). In one transaction, with the opening locked, the lines are
// read again and the payment is added only when the payments stay within the
// account total (with the fee as the screen shows it).
// The payment is cash taken now: it enters the open cash-register shift in
// the same transaction, with the addition row the financial movement reads
// ("Conta da Mesa 3 (N.º 45): Pagamento Parcial"), and without one open
// shift nothing is written (the cash rules' message).
Resultado adicionarParcial(ConexaoBanco &conexao, qint64 idCheckIn, const QString &digitado, Dinheiro taxaPercentual, bool semTaxa,
                           const QString &tituloTela);

// The occupied tables a line may move to: every one but the current.
QList<Mesas::Mesa> destinos(ConexaoBanco &conexao, qint64 mesaAtual);

// Moves `quantidade` whole units of a line to the opening of table `destino`.
// The line is deleted only when all its quantity moves. A dish the kitchen
// queue shows as still to prepare becomes a line of its own on the target,
// with its note (marked with the source table), its order date and time and
// its kitchen state, so it keeps its place and age in the queue and no line
// the kitchen may be looking at changes. Anything else joins the target's
// first line of the same product, price, take-away flag, packaging fee and
// kitchen state with room for it (within an order line's bounds; the note
// marked with the source table), or becomes a line of its own the same way.
// One transaction that locks both tables, both
// accounts, the line and the target's line; the source table must still hold
// the line's opening, neither account may be handed over or being handed
// over, the target must still be occupied on the opening shown and the line
// must still hold the quantity. A move that would leave the source's partial
// payments above what it still totals (with the fee as the screen shows it)
// is refused, and so is one that would take the target's account, with the
// service fee, past the pre-sale document's total (kMsgLimiteConta) or a
// quantity no order line takes (kMsgLimiteLinha): the same bounds as an
// order, a refusal that says which.
Resultado transferir(ConexaoBanco &conexao, const Mesas::Textos &t, qint64 mesaOrigem, const Item &linha, const Mesas::Mesa &destino,
                     qint64 quantidade, Dinheiro taxaPercentual, bool semTaxa);

// Sets the quantity of a line of table `mesa`'s account as the screen showed
// it (`mostrada`), from the quantity typed ("2", "0,456"); 0 takes the line
// off the account. The bounds of an order hold: up to four decimals, above
// zero and within Pedidos::kQuantidadeMaxima ("Quantidade Inválida!" or
// kMsgLimiteLinha), and the account with the service fee within the
// pre-sale document's total (kMsgLimiteConta). A line the kitchen served
// keeps its quantity (kMsgConsumoServido). Lowering follows the kitchen's
// cancellation: when the partial payments would pass what the account then
// totals (with or without the fee, the less), the difference goes back out of
// the open shift's cash in the same transaction (`devolvido`), or nothing is
// written. One transaction that locks the table, the account and the line
// and checks them against what the screen showed: the table still occupied
// on the line's opening, the account neither ended nor being handed over,
// the line still holding the quantity shown. The change is logged. Not
// done, with no message, when the quantity typed is the line's own.
Resultado alterarQuantidade(ConexaoBanco &conexao, const Mesas::Textos &t, qint64 mesa, const Item &mostrada,
                            const QString &digitado);

// ---------------------------------------------------------------- hand-over

struct ItemDav {
    int controle = 0;
    qint64 codProduto = 0;
    QString qtde, preco, totalIten;   // plain text with a decimal point
    QString descricao;                // 60 characters at most
    QString hash;
};
struct Dav {
    qint64 codigo = 0;
    QDate emissao;
    QTime hora;
    QString nomeCliente;      // 50 characters, padded with blanks
    qint64 codVendedor = 1;
    Dinheiro desconto;        // partial payments already taken
    Dinheiro valor;           // account total of the lines sent
    QString obs;
    QString hash;
    QList<ItemDav> itens;
};
// The document of an account: `cliente` as the table holds it, `valor` the
// total of `itens`, `desconto` the partial payments.
Dav montarDav(qint64 codigo, const QDateTime &agora, const QString &cliente, const QList<Item> &itens,
              Dinheiro valor, Dinheiro desconto, qint64 codVendedor, const QString &obs);
// COD_FUNCIONARIO as a number (0007 -> 7); nothing when it is empty, not a
// number or zero (the hand-over is refused: no seller to credit).
std::optional<qint64> codigoVendedor(const QString &codFuncionario);

// Hands the opening of table `mesa` over. There is no shared commit between
// the two databases, so it goes in two steps:
// 1. with the table and the account locked and checked (occupied on this
//    opening, not ended, an attendant with a numeric code), the document's
//    key is drawn from the point of sale's generator and recorded on the
//    account (DOCUMENTO_DAV) with this workstation's name (ESTACAO_DAV), its
//    point of sale (PDV_DAV, Mesas::pdvDestaEstacao: each workstation has a
//    point of sale of its own, and two may share a name), its machine
//    (MAQUINA_DAV) and host name (COMPUTADOR_DAV), committed: from then on
//    the account takes no changes (orders, moves, payments, cancellations
//    are refused) and the hand-over is finished only at that point of sale;
//    another one is refused with nothing written, naming where the claim
//    stands (kMsgDavEmOutraEstacao, Mesas::ondeDav). A claim that records no
//    point of sale goes by the workstation's name. The same machine reaching
//    another point of sale's file (its folder moved since) finishes the
//    claim when that point of sale holds the claimed document of this
//    account, and takes it as its own, unless the file the claim names
//    still stands in its folder (Mesas::arquivoDoPdvDaReivindicacao)
//    holding that document, or cannot be asked: then one folder is a copy
//    of the other, the claim stays with the point of sale it names, and
//    this one is refused with nothing written (kMsgDavEmCopia), for a user
//    to finish it there or release it here. A point of sale that matches the
//    claim but whose generator never reached the claimed number never drew
//    it (its file restored from an earlier copy or replaced, or a cloned
//    disk): refused with nothing written and the claim kept
//    (kMsgDavForaDestePdv, `liberavel`);
// 2. with the table, the account and its lines locked again, the document
//    and its items are written under that key in one companion transaction
//    (unless the point of sale already has it), then the account ends and
//    the table is freed. The seller is the attendant's code checked in step 1.
// A document under the key is this account's only when its note names the
// account ("... - CHK n"). Under another account's document, this one's is
// not in this point of sale: a key this very try drew is given back
// (kMsgDavNumeroOcupado); the key of an earlier try stays, refused with
// nothing written (kMsgDavDeOutraConta, `liberavel`), for its document may
// stand in another copy of this point of sale.
// Partial payments above the document's total (the fee waived, the rate
// lowered since they were taken) go back out of the open shift's cash in the
// transaction that ends the account (a withdrawal row, "...: Devolução de
// Pagamentos Parciais (Conversão em DAV)"; `devolvido` says how much), so the
// document discounts exactly its total. A refusal or failure of step 2
// gives the key back only when its document certainly never reached a point
// of sale: a key this very try drew, whose document it never committed, or
// the key of an account without lines, of which no try writes a document. A
// claim of an earlier try stays whatever this try found (its document may
// stand where that try wrote it), and the message says so (kMsgDavReservado).
// A retry after a failure finds the key and finishes that document; no
// account is ever sent twice. The message of a failure says what was written;
// a database error is told in Portuguese, the engine's words in `detalhe`.
// Whatever the result, a hand-over that reached the point of sale says, in
// `avisos`, the documents it holds that are not its to bill (avisosDavsAlheios).
Resultado converterEmDav(ConexaoBanco &conexao, const Mesas::Textos &t, qint64 mesa, qint64 idCheckIn, Dinheiro taxaPercentual,
                         bool semTaxa);

// Releases the claim of a hand-over begun at another workstation (one that
// is gone: replaced, broken), as `mostrada` names it, so the account takes
// changes and a new hand-over here; or a claim of this point of sale that
// does not hold its document and never will (converterEmDav's `liberavel`).
// Only for a user with the right MOVIMENTOS (without it: the account's
// refusal). With the account locked, the claim must still be the one shown,
// and another workstation's or one this point of sale, asked under that
// lock, does not hold (else kMsgLiberarDavNoPdv); then it is cleared, the
// release recorded as the claim was (DAV_LIBERADO, for the workstation it
// named to tell of its document, with where the release was done: NOME_PC
// and host name) and logged, nothing else written. Whether another point of
// sale holds the document is for the user to make sure of first
// (kPerguntaLiberarDav, kPerguntaLiberarDavDestePdv). A failure is told
// (kMsgLiberarDavFalhou), nothing released.
Resultado liberarDav(ConexaoBanco &conexao, const Mesas::Textos &t, qint64 mesa, qint64 idCheckIn,
                     const Mesas::AberturaTravada &mostrada);

// The documents of released claims (DAV_LIBERADO) that this workstation's
// point of sale holds open, as the boxes say them (kAvisoDavLiberado),
// oldest first: said at each start and hand-over while it holds them. The
// point of sale the claim named says it, and so does any other that holds
// the same document of the account (a copy of its folder or of its disk),
// unless the account claimed that number of this point of sale again (its
// own document). A released claim is settled (RESOLVIDO) when the point of
// sale it named no longer holds its document open (cancelled, billed), drew
// its number and holds nothing under it (never got it, or deleted it), or
// the account claimed that number of it again; one whose number that point
// of sale never drew or gave to another account stays unsettled: the
// document may stand in another copy of it (a cloned disk), which says so
// there. A settled release still reaches the copies, which say it while
// they hold the document open. The main database is read first: without any
// release the point of sale (`pdv`) is not reached.
QStringList avisosDavLiberados(ConexaoBanco &conexao, ConexaoBanco &pdv);

// The documents this workstation's point of sale holds open whose account
// ended at another point of sale with that same document, as the boxes say
// them (kAvisoDavDeOutroPdv), by number: the claim names another point of
// sale, and this one is a copy of it (another machine's, or of this machine
// another folder's while the claim's file still stands in its own). A
// point of sale that left its folder on this machine (moved) may be the
// claim's own, and says nothing; so does a claim that records no point of
// sale or machine. The documents of released claims are avisosDavLiberados'.
QStringList avisosDavsDeOutroPdv(ConexaoBanco &conexao, ConexaoBanco &pdv);

// Both, released first: every document this workstation's point of sale
// holds open that the database says is not its to bill. Said at its start,
// after each hand-over and before the fiscal command brings the point of
// sale forward to bill. The documents of another point of sale are looked
// for only while UTILIZA_FISCAL is "S" (the point of sale in use).
QStringList avisosDavsAlheios(ConexaoBanco &conexao, ConexaoBanco &pdv);

// Whether a workstation of this kind (AuxTipoPC) closes accounts: a tables
// terminal ("MESAS") takes no money, its F10 only asks.
inline bool estacaoFechaConta(const QString &tipoPC) { return tipoPC != QLatin1String("MESAS"); }

// Closes the account where the hand-over is not offered, settling it both
// ways: with the table and the account locked as the hand-over does, the
// remainder (total − partial payments) enters the open shift as cash with its
// addition row ("...: Conta Fechada"; `valor` says how much), or, when the
// payments pass the total (the fee waived, the rate lowered since they were
// taken), the excess goes back out of the cash with its withdrawal row
// ("...: Devolução de Pagamentos Parciais (Conta Fechada)"; `devolvido`).
// The account ends (its payments now the whole total) and the table is freed.
// One transaction; refused with nothing written when the cash cannot take or
// pay the money (no open shift, too little cash), or when the account changed.
Resultado fecharConta(ConexaoBanco &conexao, const Mesas::Textos &t, qint64 mesa, qint64 idCheckIn, Dinheiro taxaPercentual,
                      bool semTaxa);

// ---------------------------------------------------------------- the bill

inline const QString kTituloConta = QStringLiteral("Extrato de Consumo");

// One line of the bill.
struct LinhaConta {
    qint64 idProduto = 0;
    QString descricao;
    Quantidade qtd = 0;
    Dinheiro valorUnit;
    Dinheiro total;   // quantity × price, exact, rounded once
};
// Grouped: the lines summed per product, price, description, take-away flag
// and packaging (one product at two prices, or eaten in and taken away, gives
// two lines), in the order each group first appears. Ungrouped: every account
// line with its own code, quantity and value.
QList<LinhaConta> linhasConta(const QList<Item> &itens, bool desagrupados);
// A quantity as the bill prints it: "#,###0.000" (1,600; 1.250,000).
QString textoQuantidadeConta(Quantidade q);
// Time at the table, "hh:mm" (hours may pass 24); empty without an entry.
QString permanencia(const QDateTime &entrada, const QDateTime &agora);

struct Conta {
    Mesas::Textos textos;
    qint64 mesa = 0;
    QString cliente;
    Abertura abertura;
    QString atendente;      // the attendant's full name
    QDateTime agora;
    QList<Item> itens;
    Totais totais;          // as the screen shows them
    Dinheiro porPessoa;
    bool desagrupados = false;
};
// The bill as a report: the company and table heading, the customer, opening,
// attendant and time at the table, the lines, then subtotal, fees, total,
// partial payments and rest, value per person, and MSGADICFISCAL.
Relatorio montarConta(const Conta &c);
// Records that the bill was printed (or saved; a preview closed without
// either does not count): IMPRESSOES_EXTRATO + 1, in one statement, on an
// opening still open. The new count; nothing once handed over.
std::optional<qint64> contarImpressao(ConexaoBanco &conexao, qint64 idCheckIn);

} // namespace Consumos
