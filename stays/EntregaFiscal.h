#pragma once
// The hand-over of a stay's statement to the fiscal programs ("Cupom Fiscal"
// and "NFCe" destinations of the account statement).
//
// Only a closed stay is handed over: a statement read while the stay was open
// (its payments not there yet), or a stay not closed as stored when its row is
// locked, is refused with kMsgAberta and nothing is written anywhere.
//
// - "Cupom Fiscal" without UTILIZA_FISCAL: the fiscal-printer routines screen
//   of the restaurant subsystem, given the stay (abrirRotinasFiscais). The
//   routines record the stays a coupon carries (ENTREGA_FISCAL, "ECF", not
//   confirmed) before the printer is opened (registrarCupom), confirm the
//   record with the coupon's number once the printer finished it
//   (confirmarCupom), take it back only when no coupon was opened or the
//   coupon was cancelled, and mark it cancelled when "Cancelar Último Cupom
//   Fiscal" cancels that coupon (cancelarCupom).
// - "Cupom Fiscal" with UTILIZA_FISCAL "S": a pre-sale document (ORCAMENTO
//   and its ITEMORCAMENTO rows, with MD5 digests over Windows-1252 text) in
//   the companion point of sale's database, then Zentro PDV brought forward
//   or started.
// - "NFCe": an order, a receivable and an NFC-e request in the companion
//   control program's database, then Zentro Controle 5 brought forward or
//   started.
//
// The point of sale reads the document as it always has: VALOR is what the
// stay was paid (its eight payment columns), DESCONTO "0", one item per
// night (product 1, "DIARIA") and one per consumption line at quantity ×
// unit price, without the service fee. Each companion database is written in
// one transaction, keys come from its generators, and every hand-over is
// recorded on the stay (ENTREGA_FISCAL) while the stay's row is locked, so
// two workstations never hand the same stay over twice by accident. Each
// workstation has companion databases of its own (their numbers repeat from
// one to another): a record names the workstation holding its document
// (NOME_PC), and a document found again in this workstation's companion
// database is matched with this workstation's record of it, never with
// another workstation's record that has the same number. When the companion
// rows were committed but recording them here failed, the user is told, and
// a repeat finds the companion rows and records them without writing them
// again. A document found under the stay's note ("HOS <stay>", or a live
// receivable "HOSPEDAGEM N° <stay>" / "CONSUMO HOSPEDAGEM N° <stay>") is the
// stay's only when this workstation's record names it, or when its customer
// and total are the stay's as the hand-over writes them (a hand-over whose
// record failed) and it was not issued before the stay's check-out (its
// issue date and time as the companion keeps them; kept without a time, a
// document of the check-out's day is the stay's only by the record).
// Another stay's document under the same number (the
// stays' numbers given again after a restore) is never recorded on this
// one nor taken for its document: a single statement asks before writing
// the stay's own document beside it, under the same note, and a range
// leaves the stay out, saying why.
//
// One fiscal document per stay, whatever the destination and the
// workstation: a stay handed over before (a coupon cancelled at the printer
// does not count) is reported as sent before by a range to any destination,
// and a single statement asks before a second document, naming the earlier
// one and its workstation (a repeat into this workstation's control program
// is refused by its own receivable, as always). Under the stay's lock the
// hand-over goes on only when no hand-over was recorded since the clerk read
// the stay's records (its highest key): one recorded meanwhile, here or at
// another workstation, is named and nothing is sent.
#include "base/Dinheiro.h"
#include "platform/ProgramaCompanheiro.h"
#include "stays/Extrato.h"

class ConexaoBanco;

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <exception>
#include <functional>

namespace EntregaFiscal {

inline const QString kMsgSemConsumo = QStringLiteral("Nenhum consumo nesta hospedagem!");
inline const QString kMsgJaPreparada = QStringLiteral(
    "Essa hospedagem já encontra-se preparada para emissão, realize a emissão no Nuvrel!");
inline const QString kMsgSucessoNfce =
    QStringLiteral("Operação executada com sucesso, agora realize a emissão no Zentro Controle!");
// "%1": the stay; "%2": the earlier document (descricaoRegistro).
inline const QString kPerguntaReenvio =
    QStringLiteral("A Hospedagem Nº %1 já foi enviada %2. Deseja Enviar um Novo Orçamento?");
// "%1": the hand-overs recorded meanwhile (descricaoRegistros).
inline const QString kMsgOutraEstacao =
    QStringLiteral("Esta hospedagem acabou de ser enviada %1. Nada foi enviado.");
// A document of this workstation's companion program found under the
// stay's number that is another stay's: neither recorded on this one nor of
// its customer and total. A database restored from its backup gives the
// stays' numbers again, while the companion programs keep the documents of
// the stays that had them. "%1": the document ("O Orçamento Nº 40 do Zentro
// PDV", "O Pedido Nº 5 do Zentro Controle"); "%2": its note; "%3": the stay.
inline const QString kDocumentoDeOutra = QStringLiteral(
    "%1 desta estação, anotado \"%2\", é de outra hospedagem com o mesmo número (outro cliente ou outro valor): "
    "não é da Hospedagem Nº %3 e nada foi registrado nela.");
// The same, for a document of the stay's customer and total issued before
// the stay's check-out: a stay is handed over only once it is closed, so
// that document is never its own. "%4": when it was issued ("12/03/2026 às
// 09:00:00", or the day alone when the companion keeps no time); "%5": the
// stay's departure.
inline const QString kDocumentoAnterior = QStringLiteral(
    "%1 desta estação, anotado \"%2\", foi emitido em %4, antes da saída da Hospedagem Nº %3 (%5): é de outra "
    "hospedagem com o mesmo número e nada foi registrado nela.");
// The same, for a document of the stay's customer and total issued on the
// day of its check-out whose time the companion does not keep: nothing
// tells it from an earlier guest's document of that morning, and this
// workstation did not record it on the stay. "%4": its day; "%5": the
// stay's departure.
inline const QString kDocumentoDoDiaSemHora = QStringLiteral(
    "%1 desta estação, anotado \"%2\", foi emitido em %4, sem hora, o dia da saída da Hospedagem Nº %3 (%5), e "
    "esta estação não o registrou nela: é tido como de outra hospedagem com o mesmo número e nada foi registrado "
    "nela.");
// After one of the three: a single statement's question before the stay's
// own document; a range's line, the stay left out.
inline const QString kPerguntaNovoDocumentoParaEla = QStringLiteral(" Deseja Enviar um Novo Documento para Ela?");
inline const QString kEnvieSozinha =
    QStringLiteral(" Envie o extrato desta hospedagem sozinho para enviar um novo documento.");
inline const QString kPerguntaDocumentoDeOutra = kDocumentoDeOutra + kPerguntaNovoDocumentoParaEla;
inline const QString kMsgDocumentoDeOutra = kDocumentoDeOutra + kEnvieSozinha;
// "%1": program, "%2": document, "%3": the error.
inline const QString kMsgRegistroFalhou = QStringLiteral(
    "%1 recebeu o documento Nº %2, mas o envio não pôde ser registrado nesta hospedagem:\n%3\n"
    "Repita o envio para registrá-lo: o documento não será gravado de novo.");
inline const QString kMsgSemRotinas =
    QStringLiteral("As Rotinas Fiscais não estão disponíveis nesta instalação.");
// A stay still open (or read while it was): its fiscal document comes after the check-out.
inline const QString kMsgAberta = QStringLiteral(
    "Esta Hospedagem Ainda Está Aberta! O Documento Fiscal só é Emitido Depois da Saída do Hóspede.");
inline const QString kMsgCancelada = QStringLiteral("Esta Hospedagem foi Cancelada! Nada foi Enviado.");
// "%1": the stay; "%2": its coupon (descricaoRegistro).
inline const QString kPerguntaNovoCupom =
    QStringLiteral("A Hospedagem Nº %1 já foi enviada %2. Deseja Emitir um Novo Cupom?");
// The stay's last hand-over is a coupon the printer never confirmed: "%1"
// the stay, "%2" the coupon (descricaoRegistro).
inline const QString kPerguntaCupomNaoConfirmado = QStringLiteral(
    "A Hospedagem Nº %1 foi enviada %2: a impressora não confirmou esse cupom, que pode ter sido impresso. "
    "Confira a impressora dessa estação (Leitura X) antes de emitir outro documento. "
    "Deseja Emitir Outro Documento Fiscal para Ela?");
// A stay of a range whose fiscal routines were left without a coupon.
inline const QString kMsgSemCupom = QStringLiteral("Nenhum Cupom Fiscal foi Emitido nas Rotinas Fiscais.");
// A stay of a range left out of the coupon its fiscal routines printed.
inline const QString kMsgForaDoCupom =
    QStringLiteral("O Cupom Fiscal Emitido nas Rotinas Fiscais não Levou Esta Hospedagem.");
// "%1": the stay; "%2": its earlier hand-over (descricaoRegistro).
inline const QString kPerguntaOutroDestino = QStringLiteral(
    "A Hospedagem Nº %1 já foi enviada %2. Deseja Emitir Outro Documento Fiscal para Ela?");
// A stay named among others (the stays of a coupon): "%1" the stay.
inline const QString kMsgEntradaAberta = QStringLiteral(
    "A Hospedagem Nº %1 Ainda Está Aberta! O Documento Fiscal só é Emitido Depois da Saída do Hóspede.");
inline const QString kMsgEntradaCancelada =
    QStringLiteral("A Hospedagem Nº %1 foi Cancelada! Ela Não Tem Documento Fiscal.");
// "%1": the stay; "%2": the hand-overs recorded meanwhile (descricaoRegistros).
inline const QString kMsgEnviadaNoMeioTempo =
    QStringLiteral("A Hospedagem Nº %1 foi enviada %2 depois de ser listada neste cupom.");
// The coupon of the fiscal routines, when its stays could not be recorded.
inline const QString kMsgNenhumCupom = QStringLiteral("Nenhum Cupom Fiscal foi impresso.");
// "%1": why (the database's words in Portuguese).
inline const QString kMsgCupomSemRegistro =
    QStringLiteral("O Cupom Fiscal não pôde ser registrado nas hospedagens:\n%1");
// A database whose ENTREGA_FISCAL rule predates the coupon's record.
inline const QString kMsgRegraAntiga = QStringLiteral(
    "Este banco de dados não aceita o registro do Cupom Fiscal das Rotinas Fiscais: a regra "
    "CK_ENTREGA_FISCAL_DESTINO é de uma versão anterior e precisa ser atualizada.");
// A database whose ENTREGA_FISCAL rule of SITUACAO predates the coupons
// the clerk confirmed, from the paper tape, were not printed.
inline const QString kMsgRegraSituacaoAntiga = QStringLiteral(
    "Este banco de dados não aceita o registro de um Cupom Fiscal conferido como não impresso: a regra "
    "CK_ENTREGA_FISCAL_SITUACAO é de uma versão anterior e precisa ser atualizada.");
// A database whose ENTREGA_FISCAL lacks the columns SERIE and ID_CUPOM.
inline const QString kMsgColunasCupomAntigas = QStringLiteral(
    "Este banco de dados não tem as colunas SERIE e ID_CUPOM da tabela ENTREGA_FISCAL, que registram a "
    "impressora fiscal de cada cupom: ele é de uma versão anterior e precisa ser atualizado.");
// A database whose ENTREGA_FISCAL lacks the columns ESTACAO and SITUACAO.
inline const QString kMsgColunasAntigas = QStringLiteral(
    "Este banco de dados não tem as colunas ESTACAO e SITUACAO da tabela ENTREGA_FISCAL, que registram onde "
    "está o documento fiscal de cada hospedagem: ele é de uma versão anterior e precisa ser atualizado.");
// A coupon the printer did not finish whose record could not be taken back;
// "%1": why.
inline const QString kMsgRegistroNaoDesfeito = QStringLiteral(
    "O Cupom Fiscal não foi impresso, mas seu registro nas hospedagens não pôde ser desfeito:\n%1\n"
    "Um novo cupom destas hospedagens pedirá confirmação antes de ser impresso.");

// The destinations of a hand-over (ENTREGA_FISCAL.DESTINO): the point of
// sale's pre-sale document, the control program's NFC-e order, the coupon of
// the fiscal routines.
inline const QString kDestinoPdv = QStringLiteral("PDV");
inline const QString kDestinoNfce = QStringLiteral("NFCE");
inline const QString kDestinoEcf = QStringLiteral("ECF");

// What became of a hand-over (ENTREGA_FISCAL.SITUACAO; null in rows recorded
// before the column existed, read as kSituacaoEmitido): the document stands;
// a coupon recorded before printing that the printer never confirmed; a
// coupon cancelled at the printer; a coupon never confirmed that the clerk,
// from the paper tape, found not printed. The last two no longer count.
inline const QString kSituacaoEmitido = QStringLiteral("E");
inline const QString kSituacaoPendente = QStringLiteral("P");
inline const QString kSituacaoCancelado = QStringLiteral("C");
inline const QString kSituacaoNaoImpresso = QStringLiteral("N");

// A hand-over recorded on a stay.
struct Registro {
    qint64 chave = 0;       // ID_ENTREGA_FISCAL
    QString destino;        // "PDV", "NFCE" or "ECF"
    qint64 documento = 0;   // "ECF": the coupon's COO (0: not known)
    QString estacao;        // empty: recorded before records named it
    QString situacao = kSituacaoEmitido;
    QString serie;          // "ECF": the serial number of the coupon's printer (empty: not named)
    bool pendente() const { return situacao == kSituacaoPendente; }
    // The document stands, or may (a coupon not confirmed).
    bool conta() const { return situacao != kSituacaoCancelado && situacao != kSituacaoNaoImpresso; }
};
// How a message names a hand-over: "ao Zentro PDV da estação RECEPCAO
// (Orçamento Nº 42)", "às Rotinas Fiscais da estação BAR (Cupom Fiscal COO
// 000012 da impressora SF...)", "... (Cupom Fiscal da impressora SF..., não
// confirmado)": a coupon is named with its printer's serial number, since
// two printers number their coupons alike and workstations share names.
QString descricaoRegistro(const Registro &r);
// Several, one after the other ("a, b e c").
QString descricaoRegistros(const QList<Registro> &r);

// A stay as stored now, for a fiscal document (read without a lock; the
// writes lock and check again).
struct Situacao {
    bool existe = false;
    bool cancelada = false;
    bool aberta = false;
    QList<Registro> registros; // its hand-overs that count (Registro::conta), oldest first
    qint64 ultimaChave = 0;    // the highest key of its records, those that no longer count included
    // Hand-overs, every one a coupon the printer never confirmed.
    bool soNaoConfirmados() const;
};
Situacao situacao(ConexaoBanco &conexao, qint64 idEntrada);
// Why the stay gets no fiscal document (kMsgEntradaAberta,
// kMsgEntradaCancelada); empty when it may have one.
QString motivoEntrada(qint64 idEntrada, const Situacao &s);
// The question before a further document of a stay already handed over,
// naming its last hand-over and its workstation: kPerguntaCupomNaoConfirmado
// for a coupon never confirmed; the destination's own question when it went
// to `destino` ("ECF": kPerguntaNovoCupom, "PDV": kPerguntaReenvio); else
// kPerguntaOutroDestino.
QString perguntaNovoDocumento(qint64 idEntrada, const Registro &ultimo, const QString &destino);

// A stay a coupon of the fiscal routines carries, with the highest key of
// its records when it was listed (Situacao::ultimaChave; with hand-overs
// among them, the clerk agreed to a further document).
struct EstadiaCupom {
    qint64 idEntrada = 0;
    qint64 chaveVista = 0;
};
// The record of a coupon, made before the printer is opened.
struct RegistroCupom {
    QList<qint64> chaves;   // the ENTREGA_FISCAL rows written
    QString recusa;         // why nothing was written (a stay named)
};
// In one transaction, each stay's row locked (in key order) and checked as
// stored: closed, not cancelled, and with no hand-over recorded since it was
// listed (one made meanwhile, here or at another workstation, refuses, named);
// then one "ECF" record per stay, of this workstation and of the printer with
// the serial number `serie` (ENTREGA_FISCAL.SERIE), not confirmed, the rows
// of the coupon tied by ENTREGA_FISCAL.ID_CUPOM (the key of its first row).
// A refusal writes nothing and says why; a database error (a row held past
// the lock wait, an older rule) is thrown, nothing written.
RegistroCupom registrarCupom(ConexaoBanco &conexao, const QList<EstadiaCupom> &estadias,
                             const QString &serie = QString());
// The printer gave the coupon its number `coo`: the record, still not
// confirmed, carries it from then on, so cancelling that coupon frees its
// stays whatever stops the coupon afterwards.
void numerarCupom(ConexaoBanco &conexao, const RegistroCupom &r, qint64 coo);
// The coupon `coo` the printer finished: the record confirmed with its number.
void confirmarCupom(ConexaoBanco &conexao, const RegistroCupom &r, qint64 coo);
// The record of a coupon that was never opened, or was cancelled before it
// was finished, taken back.
void desfazerRegistroCupom(ConexaoBanco &conexao, const RegistroCupom &r);
// The coupon `coo` of the printer `serie` cancelled (`aberto`: while it was
// still open): in one transaction, the records (printed or not confirmed) of
// that printer's latest coupon with that number marked cancelled, so its
// stays may have another fiscal document. A coupon cancelled while open whose
// records never got its number (the program ended, or the number could not
// be written, before) is that printer's latest coupon record not confirmed
// (under its serial number, or under one it had before as recorded at this
// workstation: the coupon opened before it took a new one), when it has no
// number: it is marked, with the number. Records made before
// they named their printer, or naming it by a serial number it had before
// (`seriesAnteriores`, ImpressoraFiscal_SeriesAnteriores: a folder copied, or
// a disk cloned, before then shares it), are matched as they were then, by
// this workstation and the number (the latest such coupon only), when no
// record of the printer has it. Returns the stays, in key order (none: no
// record had the coupon, or it was marked already).
QList<qint64> cancelarCupom(ConexaoBanco &conexao, const QString &serie, qint64 coo, bool aberto,
                            const QStringList &seriesAnteriores = {});

// A coupon of stays the printer never confirmed, as the clerk settles it
// from the paper tape once the printer can no longer cancel it.
struct CupomNaoConfirmado {
    qint64 coo = 0;             // 0: the coupon never got its number
    QString serie;              // its printer's serial number as recorded (empty: not named)
    QList<qint64> chaves;       // its ENTREGA_FISCAL rows
    QList<qint64> estadias;     // in key order
};
// The coupons not confirmed of the printer `serie` (and those of this
// workstation recorded before records named their printer, or naming it by
// one of `seriesAnteriores`; and those of the printers `retiradas`, this
// machine's that left their folder: ImpressoraFiscal_SeriesRetiradas), oldest
// first: another printer's are asked about only where that printer is, or
// was.
QList<CupomNaoConfirmado> cuponsNaoConfirmados(ConexaoBanco &conexao, const QString &serie,
                                               const QStringList &seriesAnteriores = {},
                                               const QStringList &retiradas = {});
// The clerk's answer from the paper tape, in one transaction with its LOG
// row: the records say printed (the coupon stands) or not printed (the stays
// may have another document). False, nothing written, when a record changed
// since it was read (no longer not confirmed).
bool conferirCupom(ConexaoBanco &conexao, const CupomNaoConfirmado &c, bool impresso);
// How the messages name a coupon: "COO 000012", or "sem número", followed
// by its printer when known ("COO 000012 da impressora SF...").
QString nomeCupom(qint64 coo, const QString &serie = QString());
// Stays as the messages list them: "12, 14".
QString listaEstadias(const QList<qint64> &estadias);
// A coupon's number as the messages show it ("000012").
QString textoCoo(qint64 coo);
// What the user reads when registrarCupom failed with `e`.
QString textoFalhaRegistro(const std::exception &e);

// The text in the Windows ANSI code page (Windows-1252); characters outside
// it become "?".
QByteArray paraCp1252(const QString &texto);
// MD5 of the Windows-1252 bytes: 32 upper-case hexadecimal digits.
QString md5(const QString &texto);
// An amount as the digests write it: decimal comma, no thousands separator,
// no trailing decimal zeros ("150", "22,5", "10,05", "-3").
QString textoValor(Dinheiro v);

struct ItemOrcamento {
    int controle = 0;
    qint64 codProduto = 0;
    qint64 qtde = 0;
    Dinheiro preco;
    Dinheiro total;
    QString descricao;
    QString hash;
};

struct Orcamento {
    qint64 codigo = 0;
    QDate emissao;
    QTime hora;
    QString codCliente;
    QString nomeCliente;    // first 50 characters
    Dinheiro valor;         // the stay's eight payment columns
    QString obs;            // "HOS <stay>"
    QString hash;
    QList<ItemOrcamento> itens;
};

// The pre-sale document of a statement: nights (in their order) then the
// consumption lines (in theirs).
Orcamento montarOrcamento(const ExtratoConta::Extrato &x, qint64 codigo, const QDateTime &agora);

struct ItemPedido {
    qint64 idProduto = 0;
    QString descricao;      // first 90 characters
    qint64 qtd = 0;
    Dinheiro valor;         // unit price
};

struct PedidoControle {
    QList<ItemPedido> itens;  // the consumption lines
    QString descricao;        // "CONSUMO HOSPEDAGEM N° <stay>" / "HOSPEDAGEM N° <stay>"
    Dinheiro valor;           // consumption at quantity × price / the stay's payments
    Dinheiro desconto;        // the stay's, for the whole stay
    Dinheiro acrescimo;
    QString codCliente;       // the stay's customer with at least four digits
};
// What the stay was paid: its eight payment columns.
Dinheiro pagamentos(const ExtratoConta::Estadia &e);
// `apenasConsumo`: NFCE_AP_PROD "S".
PedidoControle montarPedido(const ExtratoConta::Extrato &x, bool apenasConsumo);

// The two descriptions a stay's receivable may carry.
QString descricaoConsumo(qint64 idEntrada);
QString descricaoHospedagem(qint64 idEntrada);

// RotinasFiscais: the fiscal routines were left without a coupon.
// NaoConfirmado: a range left out a stay whose only hand-overs are coupons
// the printer never confirmed (also one the routines left so on this run).
enum class Resultado { Enviado, JaEnviado, Recusado, Cancelado, RotinasFiscais, NaoConfirmado };

// A stay handed over as one of a range ("Vários Extratos"): nothing is asked
// or shown and no companion program is brought up, as the caller reports the
// whole range once. A stay sent before is reported (JaEnviado), never sent
// again; `motivo` receives what the hand-over of a single stay says of one it
// does not send. When the companion program got a document but recording it
// on the stay failed, ErroSistema carries the text a single hand-over shows.
// The caller holds the destination's companion database for the whole range
// (bancoCompanheiro), so it is attached once.
struct Faixa {
    QString motivo;
    // The other stays the coupon printed for this one carried (added to it
    // with "+" in the fiscal routines).
    QList<qint64> outrasNoCupom;
};

// The companion database a hand-over to "NFCe" (`nfce`) or to "Cupom Fiscal"
// writes into, for the caller to hold it (UsoBanco) over several hand-overs;
// null for the fiscal routines (UTILIZA_FISCAL not "S"), which write into
// no companion database.
ConexaoBanco *bancoCompanheiro(bool nfce);

// "Cupom Fiscal" of the statement.
Resultado cupomFiscal(ConexaoBanco &conexao, const ExtratoConta::Extrato &x, Faixa *faixa = nullptr);
// "NFCe" of the statement.
Resultado nfce(ConexaoBanco &conexao, const ExtratoConta::Extrato &x, Faixa *faixa = nullptr);

// The fiscal-printer routines screen with the stay listed in it, with the
// highest key of its records when the clerk chose it (registrarCupom), set by
// the subsystem that has it; while unset "Cupom Fiscal" says it is not
// available. Returns the stays the coupon printed there carried (none: no
// coupon).
inline std::function<QList<qint64>(qint64 idEntrada, qint64 chaveVista)> abrirRotinasFiscais;

// The companion control program "Zentro Controle 5" ("C:\Tevra\Zentro
// Controle 5.exe" with the argument "0", in "C:\Tevra\"): a running copy is
// brought forward, otherwise it is started once.
QString caminhoZentroControle();
QString pastaZentroControle();
ProgramaCompanheiro::Resultado abrirZentroControle(qint64 *pid = nullptr);

} // namespace EntregaFiscal
