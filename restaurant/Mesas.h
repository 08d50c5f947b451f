#pragma once
// The restaurant board's rules, without widgets: the tables (or consumption
// cards) with their state, opening a table for an attendant, moving an
// opening to a free table or merging it into an occupied one, cancelling an
// opening without orders, the kitchen queue and the attendants.
//
// Several terminals show the board at once. Every write locks the tables it
// changes and checks them against what the terminal showed, in the same
// transaction: when another terminal got there first nothing is written and
// the terminal is told.
#include "base/Dinheiro.h"
#include "base/UnitDM.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace Mesas {

// The words of the two settings of the board: tables ("Mesas") or
// consumption cards ("Cartões", MODO_CARTAO "S").
struct Textos {
    bool cartao = false;
    QString legenda;        // window caption
    QString titulo;         // "Mesas" / "Cartões"
    QString rotuloNumero;   // "Mesa:" / "Cartão:"
    QString novo;           // "Nova Mesa" / "Novo Cartão"
    QString alterar;        // "Alterar Mesa" / "Alterar Cartão"
    QString menuAbrir, menuTransferir, menuFecharConta, menuCancelar;
    QString marcador;       // "(MESA " / "(CARTAO ": in front of moved notes
    QString cozinha;        // "MESA " / "CARD ": kitchen header
    QString nomeAutomatico; // "MESA " / "CARTAO ": names of created tables
    QString palavra;        // "Mesa" / "Cartão", in the refusals

    static Textos de(bool cartao);
    // From the settings row (MODO_CARTAO).
    static Textos atuais();
};

// Card colours, 24-bit BGR numbers.
constexpr quint32 kCorLivre = 9699219;
constexpr quint32 kCorOcupada = 8716272;
constexpr quint32 kCorOcupadaLegenda = 327648; // legend, and a selected occupied card
constexpr quint32 kCorAguardando = 158713;

inline const QString kAtendentePadrao = QStringLiteral("000.000.000-00");
inline const QString kClientePadrao = QStringLiteral("CLIENTE ESPECIAL");
inline const QString kLivre = QStringLiteral("LIVRE");

inline const QString kMsgFuncionarioInexistente = QStringLiteral("Não Existe Funcionário com esse Código!");
inline const QString kMsgSenhaIncorreta = QStringLiteral("Senha Incorreta!");
inline const QString kMsgInformeAtendente = QStringLiteral("Informe o Atendente!");
inline const QString kTituloAcesso = QStringLiteral("Acesso Mesa");
inline const QString kRotuloSenha = QStringLiteral("Informe a Senha do Atendente:");
inline const QString kMsgSelecioneNovo = QStringLiteral("Selecione o Novo!");
inline const QString kMsgCancelarComConsumo = QStringLiteral("Impossível Cancelar Com Consumo(s)!");
inline const QString kMsgDesejaCancelar = QStringLiteral("Deseja Realmente Cancelar?");
inline const QString kMsgCancelamentoEfetuado = QStringLiteral("Cancelamento Efetuado com Sucesso!");
inline const QString kMsgConcluirPedido = QStringLiteral("Confirma a conclusão deste pedido?");
inline const QString kMsgCancelarPedido = QStringLiteral("Confirma o Cancelamento deste pedido?");
inline const QString kAtualizando = QStringLiteral("Atualizando de 30 em 30 segundos");
inline const QString kAtualizacao = QStringLiteral("Atualização de 30 em 30 segundos");
inline const QString kAtualizacaoPausada = QStringLiteral("Atualização Pausada!");
inline const QString kPerguntaSair =
    QStringLiteral("Tem Certeza que deseja sair do modo \"Mesas\"?! AVISO: O SISTEMA SERÁ FINALIZADO!");
inline const QString kMsgEncerrado = QStringLiteral("Modo \"Mesas\" Encerrado! O Sistema será Finalizado!");

// The question of a merge into an occupied table.
QString perguntaJuntar(qint64 atual, qint64 novo);
// "(MESA 3) " + note. When that passes the width of CONSUMO.OBS, the
// oldest markers of earlier moves give way (the last ones in front of the
// note's words), never the note's own words.
QString notaMovida(const Textos &t, qint64 mesaOrigem, const QString &nota);
constexpr int kTamanhoObs = 100;

// Refusals when another terminal changed the table first.
QString msgJaAberta(const Textos &t, qint64 mesa);
QString msgMesaMudou(const Textos &t, qint64 mesa);

// ---------------------------------------------------------------- tables

struct Mesa {
    qint64 id = 0;
    QString descricao;
    QString status;        // "L" free, "O" occupied
    QString cliente;       // as stored (CHAR(90), trailing blanks removed)
    qint64 idCheckIn = 0;  // 0: none
    QString aguardando;    // AGUARDANDO_PAG

    bool livre() const { return status == QLatin1String("L"); }
    bool ocupada() const { return status == QLatin1String("O"); }
    // The customer line of the card: "LIVRE" for a free table.
    QString linhaCliente() const { return livre() ? kLivre : cliente; }
    // Background of a card that is not selected; 0 for another state.
    quint32 cor() const;
};

// The board's two reads: every table, and the kitchen queue.
extern const QString kSqlMesas;
extern const QString kSqlFila;

// Every table, ordered by number.
QList<Mesa> lerMesas(ConexaoBanco &conexao);
std::optional<Mesa> lerMesa(ConexaoBanco &conexao, qint64 id);

// ---------------------------------------------------------------- attendants

struct Atendente {
    QString id;          // FUNCIONARIO.ID_FUNCIONARIO as text
    QString codigo;      // COD_FUNCIONARIO
    QString nome;
    QString nomeCracha;
    QString senha;       // SENHA_PREVENDA as stored
    // The badge name when there is one, else the name.
    QString exibicao() const { return nomeCracha.trimmed().isEmpty() ? nome : nomeCracha; }
    // "code / display name", as the list shows it.
    QString legenda() const { return codigo + QStringLiteral(" / ") + exibicao(); }
};

// The employed attendants, ordered by name.
QList<Atendente> lerAtendentes(ConexaoBanco &conexao);

// The attendant of a typed code: the code trimmed, read as a number and
// written with four digits ("7" -> "0007"); exactly one employed attendant
// must have it. Otherwise (also for a code that is not a number) nothing.
std::optional<Atendente> atendenteDoCodigo(ConexaoBanco &conexao, const QString &codigo);
// The code as it is looked up, or nothing when it is not a number.
std::optional<QString> codigoNormalizado(const QString &codigo);

// A typed password against the stored one: the answer in upper case must
// equal the stored password as it is.
bool senhaConfere(const QString &digitada, const QString &armazenada);

// The attendant of an opening (CHECK_IN.ID_FUNCIONARIO).
QString atendenteDaAbertura(ConexaoBanco &conexao, qint64 idCheckIn);

// ---------------------------------------------------------------- writes

struct Resultado {
    bool feito = false;
    QString mensagem;   // the refusal, when not done
    qint64 chave = 0;   // the opening written (abrir)
};

// Opens a free table: a CHECK_IN row now for the attendant, the table "O"
// with the customer and the new opening. When another terminal opened it
// first, nothing is written and the refusal says so.
Resultado abrir(ConexaoBanco &conexao, qint64 mesa, const QString &idAtendente, const QString &cliente, const QDateTime &agora);

// Moves the opening of table `atual` (as shown: occupied on `checkInAtual`)
// to table `novo` (as shown: free, or occupied on `checkInNovo`). A free
// target takes the opening and the customer; an occupied one takes the
// lines, each note with "(MESA n) " in front and each line kept apart (a
// served dish never joins one still to prepare), and the source's partial
// payments. The source is freed. Both tables and both openings are locked
// and checked first; a table changed by another terminal, or an account
// handed over or being handed over, refuses the move and nothing is written.
// A merge whose account would pass the pre-sale document's total with the
// service fee is refused. When the payments of both accounts pass what the
// merged account totals with the service fee at the current rate, the excess
// goes back to the customer out of the open shift's cash in the same
// transaction (a withdrawal row the financial movement reads; `mensagem`
// says the amount), or the merge is refused when the cash cannot pay it.
Resultado transferir(ConexaoBanco &conexao, const Textos &t, const Mesa &atual, const Mesa &novo);
// "%1": the merged account's total with the service fee.
inline const QString kMsgJuncaoAcimaDoMaximo = QStringLiteral(
    "Juntas, as contas somariam R$ %1 com a taxa de serviço, acima de R$ 9.999.999.999.999,99, o maior valor de um DAV. "
    "Nada foi transferido.");
// "%1": the part of the partial payments given back out of the cash.
inline const QString kMsgJuncaoDevolvida = QStringLiteral(
    "Contas Juntadas com Sucesso! R$ %1 de Pagamentos Parciais Devolvidos do Caixa em Dinheiro.");
// "%1": the part of the partial payments the merge gives back; "%2": why the
// cash cannot give it back.
inline const QString kMsgJuncaoSemDevolver = QStringLiteral(
    "Juntas, as contas devolvem R$ %1 de pagamentos parciais do Caixa em Dinheiro: %2 Nada foi transferido.");
// What the withdrawal of that part was, after the table and the account.
inline const QString kCaixaDevolucaoJuncao = QStringLiteral("Devolução de Pagamentos Parciais (Junção de Mesas)");
inline const QString kCaixaDevolucaoJuncaoCartoes = QStringLiteral("Devolução de Pagamentos Parciais (Junção de Cartões)");

// An opening (CHECK_IN) read under lock inside the caller's transaction.
// Every write to an account's lines or payments takes it, after the tables
// it locks and before the lines, so a hand-over and a change of the same
// account wait for each other and the second sees what the first did.
struct AberturaTravada {
    bool existe = false;
    bool encerrada = false;   // DATA_SAIDA set: handed over or closed
    qint64 documento = 0;     // DOCUMENTO_DAV: a hand-over under way
    QString estacao;          // ESTACAO_DAV: the name of the workstation holding its document (empty: not recorded)
    QString pdv;              // PDV_DAV: the point of sale holding it (empty: claimed before claims recorded it)
    QString maquina;          // MAQUINA_DAV: the machine that claimed (empty: not recorded)
    QString computador;       // COMPUTADOR_DAV: its host name
    QString pasta;            // PASTA_PDV_DAV: the folder of its point of sale's database (empty: not recorded)
    // Takes changes: neither ended nor being handed over.
    bool aberta() const { return existe && !encerrada && documento == 0; }
    // Its hand-over belongs to another point of sale than this workstation's
    // (pdvDestaEstacao); a claim that does not record it goes by the name.
    bool emOutraEstacao() const;
    // It was claimed by this machine (maquinaDestaEstacao), whatever point
    // of sale it reached then.
    bool destaMaquina() const;
};
// The opening's state as stored, its row locked (`travar`) for a write that
// depends on it, or only read (a claim looked at before any write).
AberturaTravada travarAbertura(ConexaoBanco &conexao, qint64 idCheckIn, bool travar = true);
// This workstation's point of sale as a claim records it (PDV_DAV): the
// machine's id with the point of sale's database file, the file the
// connection reaches (a local file by its real path, a server's database as
// written), as a digest. Two machines of one name, or one machine reaching
// two files, never give the same.
QString pdvDestaEstacao();
// The same as a claim recorded it while this machine used the id it kept
// itself, before the system gave it one (Estacao::idAnteriorNestaMaquina);
// empty when it never did.
QString pdvDestaEstacaoAnterior();
// This machine as a claim records it (MAQUINA_DAV): a digest of its id.
QString maquinaDestaEstacao();
// The folder of this workstation's point of sale's database as a claim
// records it (PASTA_PDV_DAV): the real folder of a local file, the folder
// of a server's database as written.
QString pastaPdvDestaEstacao();
// The file of the point of sale a claim of this machine names, while it
// still stands where the claim found it: the local file of the folder the
// claim records (PASTA_PDV_DAV) whose place gives the claim's PDV_DAV.
// Empty when it is gone from there (moved, removed), and when that cannot
// be told: a claim of another machine or without a folder recorded, a point
// of sale on a server.
QString arquivoDoPdvDaReivindicacao(const AberturaTravada &a);
// Whether a claim's workstation is this one (names compared as Windows
// does, without case); a claim without one counts as this workstation's.
bool estaEstacao(const QString &estacao);
// Where the document of a claim that is not this point of sale's stands, as
// the messages name it for the user to find it (two machines may share a
// name): "outra máquina (estação SERVIDOR, computador bar-01), cujo Zentro
// PDV fica com o documento"; "outro banco do Zentro PDV deste computador
// (pasta /opt/zentro/C/Zentro/Zentro PDV/BD; o desta estação fica na pasta
// /srv/caixa-2/Zentro/Zentro PDV/BD), que fica com o documento"
// (this machine, another point of sale's database, named by both folders:
// the claim's, when it records it, and this workstation's point of sale's);
// "outra estação (CAIXA), ..." for a claim that does not record its machine.
QString ondeDav(const AberturaTravada &a);
// Who claimed a document that names this point of sale, as the messages
// name it: a machine of this identity ("esta máquina ou outra com a mesma
// identificação (estação SERVIDOR, computador bar-01)"), or, for a claim
// that records no machine, a workstation of this name.
QString quemReservou(const AberturaTravada &a);
// The refusal of a change to an account whose hand-over is under way; it
// names where the hand-over is finished (`onde`, ondeDav) when that is not
// this workstation.
QString msgContaEmEntrega(qint64 documento, const QString &onde = {});
// The same for a claim as read: another workstation's says where it is.
QString msgContaEmEntrega(const AberturaTravada &a);
inline const QString kMsgContaEncerrada =
    QStringLiteral("Esta conta já foi encerrada em outra estação. Nada foi gravado.");
// The refusal of a change to the account of an opening: empty when it takes it.
QString recusaAbertura(const AberturaTravada &a);

// Whether the opening of a table has order lines.
bool temConsumo(ConexaoBanco &conexao, qint64 idCheckIn);
// The table of an opening: the one it was opened at or moved to, also after
// its account ended and the table was opened again (an opening that records
// none: the table that holds its key, an occupied one before a freed one
// that kept it); 0 when there is none.
qint64 mesaDaAbertura(ConexaoBanco &conexao, qint64 idCheckIn);

// "%1": the partial payments given back out of the cash.
inline const QString kMsgCancelamentoDevolvido = QStringLiteral(
    "Cancelamento Efetuado com Sucesso! R$ %1 de Pagamentos Parciais Devolvidos do Caixa em Dinheiro.");
// "%1": the partial payments; "%2": why the cash cannot give them back.
inline const QString kMsgCancelarSemDevolver = QStringLiteral(
    "Esta conta tem R$ %1 em pagamentos parciais, que são devolvidos do Caixa em Dinheiro ao cancelar: %2 "
    "Nada foi cancelado.");
// What the withdrawal of those payments was, after the table and the account.
inline const QString kCaixaDevolucao = QStringLiteral("Devolução de Pagamentos Parciais (Cancelamento)");

// Gives `valor` of an account's partial payments back to the customer out of
// the open shift's cash, in the caller's transaction: the withdrawal row the
// financial movement reads (described by `oQue` after the table and the
// account), the account's payments lowered and the log line. Returns why the
// cash cannot pay it, with nothing written; empty when done.
QString devolverParciais(ConexaoBanco &conexao, const Textos &t, qint64 mesa, qint64 idCheckIn, Dinheiro valor,
                         const QString &oQue);

// Frees a table whose opening has no lines, with the log line. Refused with
// "Impossível Cancelar Com Consumo(s)!" when a line was added meanwhile. An
// account holding partial payments gives them back out of the open shift's
// cash in the same transaction (a withdrawal row the financial movement
// reads, and the success message in `mensagem` says the amount), or is
// refused when the cash cannot pay them: a table is never freed while its
// account holds money.
Resultado cancelar(ConexaoBanco &conexao, const Textos &t, const Mesa &mesa);

// ---------------------------------------------------------------- kitchen queue

struct Pedido {
    qint64 id = 0;            // ID_CONSUMO
    QString produto;
    QString mesa;             // DESCRICAO of the table of the opening (mesaDaAbertura)
    qint64 idMesa = 0;        // that table
    qint64 idCheckIn = 0;     // the line's opening
    QString qtd;              // exact text of the quantity ("2", "0.456")
    QDate data;
    QTime hora;
    qint64 idProduto = 0;
    QString servico;
};

// The lines the kitchen has not finished, of products listed in the queue,
// oldest first, each once under the table of its opening (mesaDaAbertura):
// a dish stays until the kitchen concludes or cancels it, also when its
// account was closed or handed over and the table opened again.
QList<Pedido> lerFila(ConexaoBanco &conexao);
// When an account ends (closed, handed over) the kitchen is done with what
// its queue does not list: the account's lines of products whose
// ORDEM_PEDIDOS is not "S" are marked finished, in the caller's transaction.
// A product put in the queue later then brings back no paid line; the lines
// of listed products stay until the kitchen concludes them.
void concluirForaDaFila(ConexaoBanco &conexao, qint64 idCheckIn);
// "FEIJOADA COMPLETA (2) - MESA 3": the dish as the kitchen names it.
QString nomePedido(const Pedido &p);
// The kitchen's questions name the dish they act on: the question, a blank
// line and the dish ("FEIJOADA COMPLETA (2) - MESA 4").
QString perguntaConcluirPedido(const Pedido &p);
QString perguntaCancelarPedido(const Pedido &p);
// "FEIJOADA COMPLETA (2) - MESA 3 (00:15 min.)": the wait from the order's
// date and time to now, in hours and minutes; 00:00 while the order's moment
// (stamped by a workstation whose clock runs ahead) has not come yet.
QString linhaFila(const Pedido &p, const QDateTime &agora);
// The quantity as plain decimal text: no thousands dots, no trailing zeros.
QString qtdSimples(const QString &qtdSql);
// "0 Pedido(s)"
QString rodapeFila(int total);

inline const QString kMsgPedidoEntregue = QStringLiteral(
    "Este pedido já foi entregue ao Zentro PDV com a conta da mesa: ele pode ser concluído, mas não cancelado.");
inline const QString kMsgPedidoContaFechada = QStringLiteral(
    "A conta da mesa deste pedido já foi fechada e paga no caixa: ele pode ser concluído, mas não cancelado.");
// "%1": the pre-sale document the account is being handed over in.
inline const QString kMsgPedidoEmEntrega = QStringLiteral(
    "A conta da mesa deste pedido está sendo convertida no DAV Nº %1 do Zentro PDV: ele pode ser concluído, mas não "
    "cancelado.");
// "%1": the part of the partial payments given back out of the cash.
inline const QString kMsgPedidoDevolvido = QStringLiteral(
    "Pedido Cancelado! R$ %1 de Pagamentos Parciais Devolvidos do Caixa em Dinheiro.");
// "%1": the part of the partial payments the line's cancellation gives back;
// "%2": why the cash cannot give it back.
inline const QString kMsgPedidoSemDevolver = QStringLiteral(
    "Sem este pedido a conta da mesa devolve R$ %1 de pagamentos parciais do Caixa em Dinheiro: %2 "
    "Nada foi cancelado.");
// What the withdrawal of that part was, after the table and the account.
inline const QString kCaixaDevolucaoPedido = QStringLiteral("Devolução de Pagamentos Parciais (Pedido Cancelado)");
// The kitchen acts only on what its queue showed: a line whose quantity or
// table changed since the queue was read (moved, altered, served or
// cancelled meanwhile) is left as it is, and the board reads the queue again.
inline const QString kMsgPedidoSumiu = QStringLiteral(
    "Este pedido mudou depois que a fila foi lida (quantidade ou mesa). Nada foi cancelado: confira a fila, que foi "
    "lida de novo.");
inline const QString kMsgPedidoMudou = QStringLiteral(
    "Este pedido mudou depois que a fila foi lida (quantidade ou mesa). Nada foi concluído: confira a fila, que foi "
    "lida de novo.");

// An order line as a queue read now would show it (whether or not the queue
// lists it); nothing when there is no such line.
std::optional<Pedido> lerPedido(ConexaoBanco &conexao, qint64 idConsumo);

// Marks the line the queue showed as finished: refused (kMsgPedidoMudou,
// nothing written) unless the line still holds, under its lock, the
// quantity, opening and table shown, and is not finished.
Resultado concluirPedido(ConexaoBanco &conexao, const Pedido &mostrado);
// Deletes the unfinished line the queue showed, so it leaves its account
// too; refused (kMsgPedidoSumiu) as the conclusion is when the line changed
// since, and (nothing written) when the account was handed over, closed or
// is being handed over.
// When the account's partial payments would pass what it still totals
// without the line and without the service fee, the difference goes back to
// the customer out of the open shift's cash in the same transaction (a
// withdrawal row the financial movement reads; `mensagem` says the amount),
// or nothing is cancelled when the cash cannot pay it: the dish not served is
// not charged. The fee is left out because "Não cobrar taxa de serviço" is a
// choice of the account's screen, not stored: what stays paid is then never
// more than the account can be closed for, with the fee or without it.
Resultado cancelarPedido(ConexaoBanco &conexao, const Textos &t, const Pedido &mostrado);

// ---------------------------------------------------------------- table records

inline const QString kMsgDescricaoInvalida = QStringLiteral("Descrição Inválida!");
inline const QString kMsgOperacaoEfetuada = QStringLiteral("Operação efetuada com Sucesso!");
inline const QString kMsgCadastradaOutra = QStringLiteral("Mesa Cadastrada com Sucesso! Deseja Cadastrar Outra?");
inline const QString kTituloGerar = QStringLiteral("Gerar Automaticamente");
inline const QString kRotuloQuantidade = QStringLiteral("Informe a Quantidade Desejada");
inline const QString kMsgQuantidadeCriacao =
    QStringLiteral("Quantidade Inválida! Informe um número inteiro de no máximo 5 dígitos.");
constexpr int kTamanhoDescricao = 90;

// The number a new table will get: the generator's value plus one.
qint64 proximoNumero(ConexaoBanco &conexao);
// A new table with its description (the database gives the key).
Resultado incluirMesa(ConexaoBanco &conexao, const QString &descricao);
// A table's new description.
Resultado alterarMesa(ConexaoBanco &conexao, qint64 id, const QString &descricao);

// Creates `quantidade` tables in one transaction, numbered on from the
// highest table, each named after its own key ("MESA 8", card mode
// "CARTAO 8"). A text that is not a whole number of at most five digits is
// refused; zero or less creates nothing and is no error.
struct Criacao {
    bool feito = false;
    QString mensagem;
    QList<qint64> criadas;
};
Criacao criarMesas(ConexaoBanco &conexao, const Textos &t, const QString &quantidade);

} // namespace Mesas
