#pragma once
// Rules of the fiscal-printer routines, without widgets: the analysis of the
// printer's return codes, the coupon's lines (stays and counter sales), its
// totals in cents, the closing message and the coupon's printing.
//
// A coupon of stays is recorded on the stays it carries (ENTREGA_FISCAL,
// "ECF", not confirmed, naming the printer by its serial number, through the
// stays' rule EntregaFiscal::registrarCupom) before the printer is opened;
// the printer's number of the coupon (its COO) goes into the record as soon
// as the coupon is open, before its items, and the record is confirmed once
// the coupon is finished. The record is taken back only when no coupon was
// opened or the coupon was cancelled; a coupon that may stand (neither its
// closing nor its cancellation confirmed) keeps it, so a stay is never
// couponed twice unless the clerk agreed to it. Cancelling the last coupon
// marks the records of that printer's coupon cancelled; once the printer can
// no longer cancel a coupon it never confirmed, the clerk says from the
// paper tape whether it was printed. Nothing else is written: stays and
// sales keep their state.
#include "base/Dinheiro.h"

class ConexaoBanco;

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QTime>
#include <optional>

// Shows the message of a printer return code: 1 and unlisted codes show
// nothing. The one routine of every fiscal screen. Called right after the
// printer's call: what the printer said of that failure beside its code
// (ImpressoraFiscal_UltimaFalha) follows the code's text.
void Analisa_iRetorno(int iRetorno);

namespace RotinasFiscais {

// Which kind of counter sale the coupon is for: a single-item sale
// (DESPESA_AVULSA) or a several-item sale (V_DESPESA_AVULSA with its
// V_I_DESPESA_AVULSA lines).
enum class TipoDespesaAvulsa { Individual, VariosItens };

inline const QString kTitulo = QStringLiteral("Rotinas Fiscais");
inline const QString kMsgSemItens = QStringLiteral("Deve existir pelo menos um item para impressão do Cupom!");
inline const QString kPerguntaEmitir = QStringLiteral("Emitir Cupom Fiscal?");
inline const QString kPerguntaReducaoZ =
    QStringLiteral("A Redução Z impossibilitará novas impressões de Cupons Fiscais Hoje!\n\nContinua ?");
inline const QString kPerguntaCancelar = QStringLiteral("Deseja Realmente Cancelar o Último Cupom Emitido?");
inline const QString kAliquotasProgramadas = QStringLiteral("Alíquotas Programadas:\n\n");
inline const QString kTituloCodigoEntrada = QStringLiteral("Informação");
inline const QString kCodigoEntrada = QStringLiteral("Código da Entrada:");
inline const QString kMsgInformeEntrada = QStringLiteral("Informe o Número da Entrada!");
inline const QString kMsgEntradaJaAdicionada = QStringLiteral("Essa Entrada já foi adicionada!");
inline const QString kMsgErroAdicionar = QStringLiteral("Erro ao Adicionar Hospedagem ao Cupom!");
inline const QString kMsgUmaHospedagem = QStringLiteral("Necessário pelo menos uma Hospedagem!");
inline const QString kDespedida = QStringLiteral("Obrigado, Volte Sempre!");
// Bad input, refused before any call to the printer.
inline const QString kMsgDescontoInvalido = QStringLiteral("Desconto inválido! Informe um número, como 10 ou 15,50.");
inline const QString kMsgDescontoPercentual = QStringLiteral("O desconto não pode passar de 100%!");
inline const QString kMsgAcrescimoPercentual = QStringLiteral("O acréscimo não pode passar de 100%!");
inline const QString kMsgValorPagamento = QStringLiteral(
    "O pagamento de R$ %1 passa do que a impressora fiscal aceita num pagamento (até R$ 99.999.999,99)!");
inline const QString kMsgDescontoSubtotal = QStringLiteral("O desconto não pode ser maior que o SubTotal!");
inline const QString kMsgDataInvalida = QStringLiteral("Data inválida! Informe as datas como dd/mm/aa.");
inline const QString kMsgPeriodoInvertido = QStringLiteral("A Data Final não pode ser anterior à Data Inicial!");
inline const QString kMsgAliquotaInvalida =
    QStringLiteral("Alíquota inválida! Informe o valor da alíquota entre 0,01 e 99,99, como 18,00.");
// "%1" item number, "%2" description, "%3" the value.
inline const QString kMsgValorItem = QStringLiteral(
    "O item %1 (%2) tem valor unitário de R$ %3, que a impressora fiscal não aceita (de 0,00 a 999.999,99)!");
inline const QString kMsgQuantidadeItem =
    QStringLiteral("O item %1 (%2) tem quantidade %3, que a impressora fiscal não aceita (de 1 a 9999)!");
inline const QString kMsgValorDesconto =
    QStringLiteral("O desconto de R$ %1 passa do que a impressora fiscal aceita (R$ 999.999,99)!");
inline const QString kMsgCupomCancelado = QStringLiteral("O Cupom Fiscal foi cancelado na impressora.");
// A coupon of stays whose closing and cancellation the printer did not
// confirm: "%1" " COO " and its number (when the printer gave it) and " da
// impressora " with the printer's serial number.
inline const QString kMsgCupomIncerto = QStringLiteral(
    "A impressora não confirmou o fechamento nem o cancelamento do Cupom Fiscal%1: ele pode ter sido impresso. "
    "Confira essa impressora (Leitura X) antes de emitir outro cupom destas hospedagens.\n\n"
    "O cupom continua registrado nas hospedagens como não confirmado; cancelado pela impressora "
    "(\"Cancelar Último Cupom Fiscal\"), elas ficam livres para outro documento fiscal.");
// The same, the printer reporting the coupon still open.
inline const QString kMsgCupomIncertoAberto = QStringLiteral(
    "A impressora não confirmou o fechamento nem o cancelamento do Cupom Fiscal%1, que continua aberto nela. "
    "Cancele-o com \"Cancelar Último Cupom Fiscal\" antes de qualquer outra rotina da impressora "
    "(a Leitura X não é feita com um cupom aberto).\n\n"
    "O cupom continua registrado nas hospedagens como não confirmado; cancelado pela impressora, "
    "elas ficam livres para outro documento fiscal.");
// The open coupon's number could not be written into the stays' records:
// "%1" its COO, "%2" why. The coupon is cancelled.
inline const QString kMsgCupomSemNumero = QStringLiteral(
    "O número do Cupom Fiscal COO %1 não pôde ser gravado nas hospedagens:\n%2\n"
    "O cupom não será impresso.");
// "Leitura X" refused with a coupon open: "%1" its COO.
inline const QString kMsgLeituraXCupomAberto = QStringLiteral(
    "Há um Cupom Fiscal aberto na impressora (COO %1), e a Leitura X não é feita com um cupom aberto. "
    "Cancele-o antes com \"Cancelar Último Cupom Fiscal\".");
// A coupon of stays the printer never confirmed and can no longer cancel:
// "%1" the coupon with its printer (EntregaFiscal::nomeCupom), "%2" its stays.
inline const QString kPerguntaConferirCupom = QStringLiteral(
    "O Cupom Fiscal %1, das Hospedagens Nº %2, não foi confirmado pela impressora, que já não pode cancelá-lo. "
    "Confira a bobina dessa impressora: esse cupom foi impresso?\n\n"
    "Sim: impresso (ele vale para essas hospedagens).\n"
    "Não: não impresso (elas ficam livres para outro documento fiscal).\n"
    "Cancelar: conferir depois.");
inline const QString kMsgConferidoImpresso =
    QStringLiteral("O Cupom Fiscal %1 ficou registrado como impresso nas Hospedagens Nº %2.");
inline const QString kMsgConferidoNaoImpresso = QStringLiteral(
    "O Cupom Fiscal %1 ficou registrado como não impresso: as Hospedagens Nº %2 podem receber outro "
    "documento fiscal.");
inline const QString kMsgConferenciaMudou =
    QStringLiteral("O registro do Cupom Fiscal %1 mudou nesse meio tempo. Nada foi gravado.");
// "%1": why.
inline const QString kMsgConferenciaSemRegistro =
    QStringLiteral("O registro dos Cupons Fiscais não confirmados não pôde ser lido ou gravado:\n%1\nNada foi gravado.");
// A coupon of stays printed whose record could not be confirmed: "%1" its
// COO, "%2" why.
inline const QString kMsgCupomSemConfirmacao = QStringLiteral(
    "O Cupom Fiscal COO %1 foi impresso, mas não pôde ser confirmado nas hospedagens:\n%2\n"
    "Ele continua registrado nelas como não confirmado.");
// The last coupon cancelled: "%1" its COO, "%2" the stays it carried.
inline const QString kMsgCupomCanceladoLibera = QStringLiteral(
    "O Cupom Fiscal COO %1 foi cancelado. Ele levava a(s) Hospedagem(ns) Nº %2: o seu registro foi marcado "
    "como cancelado e elas podem receber outro documento fiscal.");
// The last coupon cancelled, its stays' records not changed: "%1" its COO,
// "%2" why.
inline const QString kMsgCancelamentoSemRegistro = QStringLiteral(
    "O Cupom Fiscal COO %1 foi cancelado na impressora, mas o registro das hospedagens que ele levava não pôde "
    "ser marcado como cancelado:\n%2\nElas continuam registradas como enviadas até que \"Cancelar Último "
    "Cupom Fiscal\" seja pressionado de novo, antes de outro documento nesta impressora: o registro é marcado "
    "então.");

inline const QString kMsgPagamentoInvalido =
    QStringLiteral("Valor de pagamento inválido! Informe os valores em reais, como 1.234,56.");
// "%1" the payments' sum, "%2" the coupon's total.
inline const QString kMsgPagamentosTotal =
    QStringLiteral("A soma das formas de pagamento (R$ %1) difere do Valor Total do Cupom (R$ %2)!");
// "%1" the coupon's total, "%2" what the counter sale took.
inline const QString kPerguntaTotalDiferente = QStringLiteral(
    "O Valor Total do Cupom (R$ %1) é diferente do valor recebido na venda (R$ %2).\n\nEmitir o Cupom Fiscal assim mesmo?");

// Largest unit value (and discount) the printer takes.
inline constexpr qint64 kMaxValorCentavos = 99999999;
inline constexpr qint64 kMaxQuantidade = 9999;
inline constexpr qint64 kMaxPagamentoCentavos = kMaxValorCentavos * 100; // one payment: 99.999.999,99

// One line of the coupon, as every source gives it.
struct LinhaCupom {
    qint64 chave = 0;      // ID_DESPESA_UH (or the night's / sale line's key)
    qint64 idPs = 0;       // 0 for a summary or night line
    qint64 qtd = 0;
    Dinheiro valorUnit;
    qint64 comanda = 0;
    QString usuario;
    QDate data;
    QTime hora;
    QString pago;
    qint64 idEntrada = 0;  // 0 for counter sales
    Dinheiro taxa;
    QString diaria;        // "S" for a night
    qint64 hospedes = 0;
    QString selecionado = QStringLiteral("S");
    QString descricaoProduto; // DESCRICAO of the product (lines with a product)

    // "DIÁRIA" / "CONSUMO" for summary lines, else the product's description.
    qint64 codigo() const { return idPs == 0 ? 1 : idPs; }
    QString descricao() const;
    Dinheiro valor() const { return valorUnit * qtd; }
    bool selecionada() const { return selecionado == QLatin1String("S"); }
};

// The line choice of the stays.
enum class Escolha { Todos, Individual, ApenasDiarias, ApenasConsumos };

// Lines of the listed stays, ordered by date and time. `agrupado`:
// AGRUPARCONSUMOFISCAL "S" (per stay one summary of all its DESPESA_UH lines,
// plus one line per charged night); otherwise the stays' DESPESA_UH lines and
// their charged nights. "Apenas Consumos" leaves the charged nights out (and
// keeps every DESPESA_UH line, those marked DIARIA included); "Apenas
// Diárias" keeps the charged nights and, individually, the DESPESA_UH lines
// marked DIARIA.
QList<LinhaCupom> linhasHospedagens(ConexaoBanco &conexao, const QList<qint64> &estadias, bool agrupado, Escolha escolha);
// Lines of one counter sale; a single-item sale's line carries its service
// fee in the unit value (rounded to the cent).
QList<LinhaCupom> linhasDespesaAvulsa(ConexaoBanco &conexao, TipoDespesaAvulsa tipo, qint64 idVenda);

// One payment of a coupon: the payment choice (nomeFormaPagamento) and its amount.
struct PagamentoCupom {
    int forma = 0;
    Dinheiro valor;
    bool operator==(const PagamentoCupom &) const = default;
};

// The payment choice of a counter sale's means, in the sales' order (cash,
// Visa credit and debit, Mastercard credit and debit, Hipercard, Pix / cheque).
int formaDoMeio(int meio);

// The coupon panel as a counter sale presets it: the sale's lines, the
// adjustment in reais that makes the coupon's total what the sale took (an
// addition or a discount: the sale's own, plus any cent the fee's rounding
// left), and what it took per payment choice (none for an employee's sale,
// paid by a pay deduction). Nothing when the sale is gone.
struct CupomVenda {
    QList<LinhaCupom> linhas;
    bool acrescimo = false;
    Dinheiro ajuste;
    QList<PagamentoCupom> pagamentos;
    Dinheiro recebido;
};
std::optional<CupomVenda> cupomDespesaAvulsa(ConexaoBanco &conexao, TipoDespesaAvulsa tipo, qint64 idVenda);

// The printer's tax code of a line: the nights' code (ALIQUOTADIARIA) for a
// line described "DIÁRIA", tax substitution "FF" for any other, in both modes.
QString aliquotaLinha(const LinhaCupom &l, const QString &aliquotaDiaria);

// Sum of the lines' values (only the selected ones when `soSelecionadas`).
Dinheiro subtotal(const QList<LinhaCupom> &linhas, bool soSelecionadas);

enum class TipoDesconto { Percentual, Valor };

// The coupon's total: subtotal minus the discount (a percent rounded half up
// to the cent), or plus it as an addition (`acrescimo`). An empty discount is no discount. A discount that is not a
// number, above 100 % or above the subtotal, or an addition above 100 % (the
// printer takes no percentage beyond it), gives nothing and `erro` says why.
std::optional<Dinheiro> totalCupom(Dinheiro subtotal, TipoDesconto tipo, const QString &desconto,
                                   QString *erro = nullptr, bool acrescimo = false);
// The discount as a value: cents for "Valor", hundredths of percent for
// "Percentual" (empty: 0). Nothing when it is not a number.
std::optional<qint64> lerDesconto(const QString &texto);

// The closing message: up to three 48-character lines (document, name,
// address, each only when filled), 48 blanks and the farewell.
QString mensagemFechamento(const QString &cpfCnpj, const QString &nome, const QString &endereco);

// The payment names of the coupon's payment choices, in the screen's order.
QString nomeFormaPagamento(int indice);

struct DadosCupom {
    QList<LinhaCupom> linhas;   // the lines that take part
    TipoDesconto tipoDesconto = TipoDesconto::Percentual;
    QString desconto;           // as typed
    int formaPagamento = 0;     // index of the payment choice
    QString nome;
    QString cpfCnpj;
    QString endereco;
    QString aliquotaDiaria;     // ALIQUOTADIARIA
    bool acrescimo = false;     // the value of `desconto` is an addition
    QList<PagamentoCupom> pagamentos; // several payments adding up to the total; empty: the total by formaPagamento
    std::optional<Dinheiro> valorVenda; // a counter sale's coupon: what the sale took
    // The stays listed, each with the highest key of its records when listed
    // (EntregaFiscal::Situacao::ultimaChave); a stay not here had none.
    QMap<qint64, qint64> chavesVistas;
};

// The stays whose lines the coupon carries, in key order.
QList<qint64> estadiasDoCupom(const QList<LinhaCupom> &linhas);

// NaoRegistrado: the stays could not be recorded; nothing was printed.
enum class Resultado { SemItens, Recusado, Desistiu, Impresso, Falhou, NaoRegistrado };

// "Confirmar": checks, asks "Emitir Cupom Fiscal?" (first, for a counter
// sale whose coupon total is not what the sale took, whether to go on),
// records the coupon on the stays whose lines it carries, naming the
// printer's serial number (a stay open, cancelled or handed over meanwhile,
// or a record the database refuses, prints nothing and says why), opens the
// coupon, writes its COO into the record (a write that fails cancels the
// coupon), prints the items and confirms the record. A failed call stops
// the coupon: its message is shown and the open coupon is cancelled, never
// closed with a total its items do not make; the record is taken back when
// the coupon did not open or was cancelled, and kept when the cancellation
// failed too (kMsgCupomIncertoAberto while the printer holds the coupon
// open, else kMsgCupomIncerto).
Resultado emitirCupom(ConexaoBanco &conexao, const DadosCupom &d);

// "Cancelar Último Cupom Fiscal": asks, reads the printer's serial number
// and the number of the coupon it cancels (a failure there cancels
// nothing), cancels it and marks the records of the stays that coupon
// carried cancelled (told with the stays); a coupon that carried no stay
// changes no record. When the printer's last document already cancels a
// coupon whose records still count (marking them failed then), they are
// marked and told instead. When the printer refuses (it can no longer
// cancel), each coupon of its records not confirmed is asked about, naming
// its number and stays, and settled as the clerk found it on the paper tape
// (printed or not), logged. Each printer is known by its serial number,
// and a coupon is named with it wherever the clerk is asked to check it:
// only this printer's coupons are asked about here (and, by the
// workstation's name, those recorded before records named their printer or
// with a serial number it had before, ImpressoraFiscal_SeriesAnteriores; and
// those of this machine's printers that left their folder, asked about at no
// other place: ImpressoraFiscal_SeriesRetiradas). A printer whose folder was
// moved on its machine keeps its serial number, so its coupons are asked
// about wherever the folder went.
void cancelarUltimoCupom(ConexaoBanco &conexao);
// "Leitura X": refused with a coupon open, says so and to cancel it first;
// done, the coupons not confirmed are settled as above.
void leituraX(ConexaoBanco &conexao);
// "Redução Z" (asked by the screen): done, the same.
void reducaoZ(ConexaoBanco &conexao);

// "dd/mm/yy" of the fiscal-memory reading; nothing when not a date.
std::optional<QDate> lerDataMemoria(const QString &texto);

} // namespace RotinasFiscais
