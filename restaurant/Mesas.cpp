/*
 * Reads and writes the restaurant's tables (MESA), their openings (CHECK_IN), the attendants, the
 * kitchen queue of order lines (CONSUMO) and the table records, with card or table wording chosen
 * by the MODO_CARTAO parameter. The writes on a table or an account run inside
 * conexao.emTransacao. Each first locks the table row with travar and checks it still matches what
 * the terminal showed, then locks the opening with travarAbertura and stops when recusaAbertura
 * refuses it. Partial payments above what an account still totals go back through devolverParciais
 * before the method's other writes, so a failed refund leaves those writes undone. The kitchen
 * queue uses comoNaFila in the same way to confirm a line before concluding or deleting it.
 */
#include "restaurant/Mesas.h"
#include "base/Caminhos.h"
#include "base/NumeroDigitado.h"
#include "base/Parametros.h"
#include "base/Rotinas.h"
#include "base/Sessao.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"
#include "finance/ControleCaixa.h"
#include "platform/Estacao.h"
#include "restaurant/Consumos.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace Mesas {

namespace {


// A table's row read under lock inside the current transaction.
std::optional<Mesa> travar(ConexaoBanco &conexao, qint64 id)
{
    // WITH LOCK holds the row for the rest of the current transaction, so another terminal's write
    // to this table waits or conflicts until that transaction ends; callers run it inside
    // emTransacao.
    const Linha l = conexao.ler(QStringLiteral("SELECT ID_MESA, DESCRICAO, STATUS, CLIENTE, ID_CHECK_IN, AGUARDANDO_PAG "
                                             "FROM MESA WHERE ID_MESA = ? WITH LOCK"),
                              {id});
    // A table removed meanwhile reads as no table; each caller then answers with its own "already
    // opened" or "changed elsewhere" message.
    if (l.vazia())
        return std::nullopt;
    Mesa m;
    m.id = l.inteiro(QStringLiteral("ID_MESA"));
    m.descricao = l.texto(QStringLiteral("DESCRICAO"));
    m.status = l.texto(QStringLiteral("STATUS"));
    m.cliente = l.texto(QStringLiteral("CLIENTE"));
    m.idCheckIn = l.inteiro(QStringLiteral("ID_CHECK_IN"));
    m.aguardando = l.texto(QStringLiteral("AGUARDANDO_PAG"));
    return m;
}

// Same mapping as travar, for rows of an unlocked read that carries the six MESA columns.
Mesa mesaDe(const Linha &l)
{
    Mesa m;
    m.id = l.inteiro(QStringLiteral("ID_MESA"));
    m.descricao = l.texto(QStringLiteral("DESCRICAO"));
    m.status = l.texto(QStringLiteral("STATUS"));
    m.cliente = l.texto(QStringLiteral("CLIENTE"));
    m.idCheckIn = l.inteiro(QStringLiteral("ID_CHECK_IN"));
    m.aguardando = l.texto(QStringLiteral("AGUARDANDO_PAG"));
    return m;
}

// The state a terminal showed is still the table's state.
bool comoMostrada(const std::optional<Mesa> &agora, const Mesa &mostrada)
{
    // Only status and opening key are compared, so a changed client name or waiting flag still
    // passes. Example: shown occupied on opening 40, now occupied on opening 41 (closed and
    // reopened meanwhile) gives false; a missing row also gives false.
    return agora && agora->status == mostrada.status && agora->idCheckIn == mostrada.idCheckIn;
}

} // namespace

// The board's read: every table, by number, without a lock.
const QString kSqlMesas =
    QStringLiteral("SELECT ID_MESA, DESCRICAO, STATUS, CLIENTE, ID_CHECK_IN, AGUARDANDO_PAG FROM MESA ORDER BY ID_MESA");

// The table of an opening: the one it records (where it was opened, or
// moved to), kept after the account ends and the table is opened again; for
// an opening that records none, the table that holds its key (an occupied one
// before a freed one that kept it).
// Scalar subqueries on the opening's key `abertura` (a column or a
// parameter), so the queue is still read from its index on CONCLUIDO.
namespace {
// %1 appears twice and arg fills both. The opening's own ID_MESA wins. When it is null, COALESCE
// falls to a table holding the key, taking an occupied one first and then the lowest number.
// Inside kSqlPedido's inner join, an opening that resolves to no table drops its order lines from
// the result.
QString sqlMesaDaAbertura(const QString &abertura)
{
    return QStringLiteral("COALESCE((SELECT K.ID_MESA FROM CHECK_IN K WHERE K.ID_CHECK_IN = %1), "
                          "(SELECT FIRST 1 M2.ID_MESA FROM MESA M2 WHERE M2.ID_CHECK_IN = %1 "
                          "ORDER BY CASE WHEN M2.STATUS = 'O' THEN 0 ELSE 1 END, M2.ID_MESA))")
        .arg(abertura);
}
// An order line with the table of its opening.
const QString kSqlPedido = QStringLiteral(
    "SELECT C.ID_CONSUMO, P.DESCRICAO AS PRODUTO, M.DESCRICAO AS MESA, M.ID_MESA, C.ID_CHECK_IN, C.QTD, C.DATA, "
    "C.HORA, C.ID_PRODUTO, P.SERVICO FROM CONSUMO C JOIN PRODUTO P ON P.ID_PRODUTO = C.ID_PRODUTO "
    "JOIN MESA M ON M.ID_MESA = ")
    + sqlMesaDaAbertura(QStringLiteral("C.ID_CHECK_IN")) + QLatin1Char(' ');
} // namespace
// "Differs from S" as two ranges, so the index on CONCLUIDO serves; the upper
// range starts at "T" because a range opened after "S" walks every finished
// line of the index before it ends (50,000 index entries on a big restaurant).
const QString kSqlFila = kSqlPedido + QStringLiteral("WHERE (C.CONCLUIDO < 'S' OR C.CONCLUIDO >= 'T') AND P.ORDEM_PEDIDOS = 'S' "
                                                     "ORDER BY C.DATA, C.HORA, C.ID_CONSUMO");

// Every label that differs between card and table mode is set here from one flag. marcador feeds
// notaMovida's note markers, cozinha the kitchen text and nomeAutomatico the names criarMesas
// gives.
Textos Textos::de(bool cartao)
{
    Textos t;
    t.cartao = cartao;
    t.legenda = cartao ? QStringLiteral("Zentro Controle 5 - Cartões") : QStringLiteral("Zentro Controle 5 - Mesas");
    t.titulo = cartao ? QStringLiteral("Cartões") : QStringLiteral("Mesas");
    t.rotuloNumero = cartao ? QStringLiteral("Cartão:") : QStringLiteral("Mesa:");
    t.novo = cartao ? QStringLiteral("Novo Cartão") : QStringLiteral("Nova Mesa");
    t.alterar = cartao ? QStringLiteral("Alterar Cartão") : QStringLiteral("Alterar Mesa");
    t.menuAbrir = cartao ? QStringLiteral("-- Abrir Cartão") : QStringLiteral("-- Abrir Mesa");
    t.menuTransferir = cartao ? QStringLiteral("-- Transferir Cartão") : QStringLiteral("-- Transferir Mesa");
    t.menuFecharConta = cartao ? QStringLiteral("-- Fechar Conta do Cartão") : QStringLiteral("-- Fechar Conta da Mesa");
    t.menuCancelar = cartao ? QStringLiteral("-- Cancelar Cartão") : QStringLiteral("-- Cancelar Mesa");
    t.marcador = cartao ? QStringLiteral("(CARTAO ") : QStringLiteral("(MESA ");
    t.cozinha = cartao ? QStringLiteral("CARD ") : QStringLiteral("MESA ");
    t.nomeAutomatico = cartao ? QStringLiteral("CARTAO ") : QStringLiteral("MESA ");
    t.palavra = cartao ? QStringLiteral("Cartão") : QStringLiteral("Mesa");
    return t;
}

// Reads the parameter on each call, so a mode switch shows in the next Textos built.
Textos Textos::atuais() { return de(tParametros().sim(QStringLiteral("MODO_CARTAO"))); }

// %1 is the current card and %2 the open one that receives the lines; the wording is always the
// card wording, whatever the mode.
QString perguntaJuntar(qint64 atual, qint64 novo)
{
    return QStringLiteral("ATENÇÃO:\n\nO CARTÃO %2 encontra-se em aberto\n\nDESEJA ADICIONAR os consumos do CARTÃO %1 ao "
                          "CARTÃO %2 ?")
        .arg(atual)
        .arg(novo);
}

// Example: marcador "(MESA ", mesaOrigem 3, note "(MESA 7) sem sal". The loop peels "(MESA 7) ",
// so the markers become ["(MESA 3) ", "(MESA 7) "] and the words "sem sal". When it fits, the
// result is "(MESA 3) (MESA 7) sem sal".
QString notaMovida(const Textos &t, qint64 mesaOrigem, const QString &nota)
{
    // The markers of earlier moves stand in front of the note, newest first.
    static const QRegularExpression marcadorNaFrente(QStringLiteral("^\\((?:MESA|CARTAO) \\d+\\) "));
    QStringList marcadores{t.marcador + QString::number(mesaOrigem) + QStringLiteral(") ")};
    QString palavras = nota;
    // Peels only markers at the very front, in either wording; a marker after the first word stays
    // part of the words.
    for (QRegularExpressionMatch m = marcadorNaFrente.match(palavras); m.hasMatch(); m = marcadorNaFrente.match(palavras)) {
        marcadores.append(m.captured());
        palavras = palavras.mid(m.capturedLength());
    }
    const auto tamanho = [&] {
        // The words are counted in code points; the markers are plain ASCII, so their QString size
        // is their length.
        qsizetype n = palavras.toUcs4().size();
        for (const QString &m : marcadores)
            n += m.size();
        return n;
    };
    // The list runs newest first, so removeLast drops the oldest marker, and the source's new
    // marker is the last to go.
    while (!marcadores.isEmpty() && tamanho() > kTamanhoObs)
        marcadores.removeLast();
    // While a marker remains the joined text already fits kTamanhoObs. The final cut only acts
    // when the words alone pass it.
    return cortarCaracteres(marcadores.join(QString()) + palavras, kTamanhoObs);
}

// Used by abrir when the locked table is missing or no longer free.
QString msgJaAberta(const Textos &t, qint64 mesa)
{
    return t.cartao ? QStringLiteral("O Cartão %1 já foi aberto em outro terminal!").arg(mesa)
                    : QStringLiteral("A Mesa %1 já foi aberta em outro terminal!").arg(mesa);
}

// Used when the locked table no longer matches the shown one: missing, another status, or another
// opening.
QString msgMesaMudou(const Textos &t, qint64 mesa)
{
    return t.cartao ? QStringLiteral("O Cartão %1 foi alterado em outro terminal! Confira o quadro e tente de novo.").arg(mesa)
                    : QStringLiteral("A Mesa %1 foi alterada em outro terminal! Confira o quadro e tente de novo.").arg(mesa);
}

// A free table gets the free color, and an occupied one the waiting color only when AGUARDANDO_PAG
// is exactly "S". Any other status gives 0.
quint32 Mesa::cor() const
{
    if (livre())
        return kCorLivre;
    if (ocupada())
        return aguardando == QLatin1String("S") ? kCorAguardando : kCorOcupada;
    return 0;
}

// Plain read with no lock, for showing the board.
QList<Mesa> lerMesas(ConexaoBanco &conexao)
{
    QList<Mesa> r;
    for (const Linha &l : conexao.lerTodas(kSqlMesas))
        r.append(mesaDe(l));
    return r;
}

// The same columns as travar without WITH LOCK, for reads outside a transaction.
std::optional<Mesa> lerMesa(ConexaoBanco &conexao, qint64 id)
{
    const Linha l = conexao.ler(QStringLiteral("SELECT ID_MESA, DESCRICAO, STATUS, CLIENTE, ID_CHECK_IN, AGUARDANDO_PAG "
                                             "FROM MESA WHERE ID_MESA = ?"),
                              {id});
    if (l.vazia())
        return std::nullopt;
    return mesaDe(l);
}

// ---------------------------------------------------------------- attendants

namespace {
// Reads only the five columns Atendente holds, as text.
Atendente atendenteDe(const Linha &l)
{
    Atendente a;
    a.id = l.texto(QStringLiteral("ID_FUNCIONARIO"));
    a.codigo = l.texto(QStringLiteral("COD_FUNCIONARIO"));
    a.nome = l.texto(QStringLiteral("NOME"));
    a.nomeCracha = l.texto(QStringLiteral("NOME_CRACHA"));
    a.senha = l.texto(QStringLiteral("SENHA_PREVENDA"));
    return a;
}
// Only employees with DEMITIDO = 'N'. There is no ORDER BY, so callers can append an AND condition
// or an ordering.
const QString kSqlAtendentes =
    QStringLiteral("SELECT ID_FUNCIONARIO, COD_FUNCIONARIO, NOME, NOME_CRACHA, COMISSAO, COMISSAO2, COMISSAO3, "
                   "SENHA_PREVENDA FROM FUNCIONARIO WHERE DEMITIDO = 'N'");
} // namespace

// The active attendants sorted by name.
QList<Atendente> lerAtendentes(ConexaoBanco &conexao)
{
    QList<Atendente> r;
    for (const Linha &l : conexao.lerTodas(kSqlAtendentes + QStringLiteral(" ORDER BY NOME")))
        r.append(atendenteDe(l));
    return r;
}

// Trims, parses a whole number and pads it to four digits, keeping the sign. Examples: " 7" gives
// "0007", "-12" gives "-0012", "12345" stays "12345". Text that is not a number, or is empty,
// gives nullopt.
std::optional<QString> codigoNormalizado(const QString &codigo)
{
    bool ok = false;
    const qlonglong n = codigo.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n < 0 ? QStringLiteral("-%1").arg(-n, 4, 10, QLatin1Char('0')) : QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// The code must match exactly one active attendant; no match or several matches give nullopt.
// Codes that are not numbers never reach the query.
std::optional<Atendente> atendenteDoCodigo(ConexaoBanco &conexao, const QString &codigo)
{
    const std::optional<QString> c = codigoNormalizado(codigo);
    if (!c)
        return std::nullopt;
    const QList<Linha> l =
        conexao.lerTodas(kSqlAtendentes + QStringLiteral(" AND COD_FUNCIONARIO = CAST(? AS VARCHAR(200))"), {*c});
    if (l.size() != 1)
        return std::nullopt;
    return atendenteDe(l.first());
}

// Only the typed text is uppercased, so the stored password matches only when it is stored in
// capitals. Example: stored "ABC" accepts "abc", while a stored "abc" matches nothing typed.
bool senhaConfere(const QString &digitada, const QString &armazenada) { return digitada.toUpper() == armazenada; }

// The attendant's key as recorded on the opening, read without a lock.
QString atendenteDaAbertura(ConexaoBanco &conexao, qint64 idCheckIn)
{
    return conexao.valor(QStringLiteral("SELECT ID_FUNCIONARIO FROM CHECK_IN WHERE ID_CHECK_IN = ?"), {idCheckIn}).toString();
}

// ---------------------------------------------------------------- writes

Resultado abrir(ConexaoBanco &conexao, qint64 mesa, const QString &idAtendente, const QString &cliente, const QDateTime &agora)
{
    // The wording is taken once, before the transaction, for the refusal message.
    const Textos t = Textos::atuais();
    return conexao.emTransacao([&]() -> Resultado {
        Resultado r;
        // Under the lock, a table that is missing or not free was taken by another terminal first.
        const std::optional<Mesa> m = travar(conexao, mesa);
        if (!m || !m->livre()) {
            r.mensagem = msgJaAberta(t, mesa);
            return r;
        }
        // The opening is stored with the given date, time, attendant and table, and RETURNING
        // gives its key for the table row.
        r.chave = conexao
                      .valor(QStringLiteral("INSERT INTO CHECK_IN (DATA_ENTRADA, HORA_ENTRADA, ID_FUNCIONARIO, ID_MESA) "
                                            "VALUES (?, ?, ?, ?) RETURNING ID_CHECK_IN"),
                             {agora.date(), agora.time(), idAtendente, mesa})
                      .toLongLong();
        // The STATUS = 'L' guard repeats the check made under the lock. The client is cut to 90
        // characters.
        conexao.executar(QStringLiteral("UPDATE MESA SET STATUS = 'O', CLIENTE = ?, ID_CHECK_IN = ? "
                                      "WHERE ID_MESA = ? AND STATUS = 'L'"),
                       {cortarCaracteres(cliente, 90), r.chave, mesa});
        r.feito = true;
        return r;
    });
}

// Moves the account of `atual` to `novo`. A free target takes over the opening itself; an occupied
// target absorbs the source's lines and partial payments into its own opening. In both cases the
// source table is freed.
Resultado transferir(ConexaoBanco &conexao, const Textos &t, const Mesa &atual, const Mesa &novo)
{
    return conexao.emTransacao([&]() -> Resultado {
        Resultado r;
        // Always in the order of their numbers, so two terminals moving the
        // same two tables wait for each other instead of deadlocking.
        std::optional<Mesa> origem, destino;
        if (atual.id < novo.id) {
            origem = travar(conexao, atual.id);
            destino = travar(conexao, novo.id);
        } else {
            destino = travar(conexao, novo.id);
            origem = travar(conexao, atual.id);
        }
        // The source must still be the shown one and occupied, or there is no account to move.
        if (!comoMostrada(origem, atual) || !origem->ocupada()) {
            r.mensagem = msgMesaMudou(t, atual.id);
            return r;
        }
        // The target must still be as shown and either free or occupied; any other status is
        // refused.
        if (!comoMostrada(destino, novo) || !(destino->livre() || destino->ocupada())) {
            r.mensagem = msgMesaMudou(t, novo.id);
            return r;
        }
        // The accounts themselves, after the tables (the order every write
        // to an account keeps): a hand-over under way takes no move.
        const bool juntar = destino->ocupada();
        // Openings are locked lowest key first. Example: source on opening 52, target on 48 gives
        // 48 then 52. Without a merge, segunda is 0 and the loop skips it.
        const qint64 primeira = juntar ? qMin(origem->idCheckIn, destino->idCheckIn) : origem->idCheckIn;
        const qint64 segunda = juntar ? qMax(origem->idCheckIn, destino->idCheckIn) : 0;
        for (const qint64 chk : {primeira, segunda}) {
            if (chk == 0)
                continue;
            // If either account has ended or a document claims it, the whole move is refused
            // before any write.
            const QString recusa = recusaAbertura(travarAbertura(conexao, chk));
            if (!recusa.isEmpty()) {
                r.mensagem = recusa;
                return r;
            }
        }
        // The target takes the source's client, opening and waiting flag; the source is freed at
        // the end.
        if (destino->livre()) {
            conexao.executar(QStringLiteral("UPDATE MESA SET STATUS = 'O', CLIENTE = ?, ID_CHECK_IN = ?, "
                                          "AGUARDANDO_PAG = ? WHERE ID_MESA = ?"),
                           {cortarCaracteres(origem->cliente, 90), origem->idCheckIn, origem->aguardando, novo.id});
            // The opening is at the new table now: its dishes still to
            // prepare are named by it, also after the account ends.
            conexao.executar(QStringLiteral("UPDATE CHECK_IN SET ID_MESA = ? WHERE ID_CHECK_IN = ?"),
                           {novo.id, origem->idCheckIn});
        } else {
            // The merged account, as both stand under their locks, with the
            // service fee at the current rate: it must fit a pre-sale
            // document, and the payments of both may not pass it (each total
            // was rounded on its own: together they can total a cent less).
            const Dinheiro taxa = tParametros().dinheiro(QStringLiteral("TAXA_ATEND"));
            // The target's lines followed by the source's, to test the merged account against the
            // pre-sale limit and to price it.
            const QList<Consumos::Item> juntos =
                Consumos::lerItens(conexao, destino->idCheckIn) + Consumos::lerItens(conexao, origem->idCheckIn);
            const Dinheiro total = Consumos::calcular(juntos, taxa, taxa.zero()).total;
            if (!Consumos::contaCabe(juntos, taxa)) {
                r.mensagem = kMsgJuncaoAcimaDoMaximo.arg(total.formatado());
                return r;
            }
            // Example: target paid 30.00, source 20.00, merged total 49.99, so devolver is 0.01.
            const Dinheiro pago = Consumos::lerAbertura(conexao, destino->idCheckIn).pagParcial
                                + Consumos::lerAbertura(conexao, origem->idCheckIn).pagParcial;
            if (pago > total) {
                // The excess goes back to the customer out of the cash, before
                // anything moves, or nothing does.
                const Dinheiro devolver = pago - total;
                // The refund is booked against the target table and opening. It lowers the
                // target's PAG_PARCIAL before the source's amount is added to it.
                const QString falha = devolverParciais(conexao, t, destino->id, destino->idCheckIn, devolver,
                                                       t.cartao ? kCaixaDevolucaoJuncaoCartoes : kCaixaDevolucaoJuncao);
                if (!falha.isEmpty()) {
                    r.mensagem = kMsgJuncaoSemDevolver.arg(devolver.formatado(), falha);
                    return r;
                }
                // The move goes on, and this notice reaches the user with feito set.
                r.mensagem = kMsgJuncaoDevolvida.arg(devolver.formatado());
            }
            // Each moved line's note gets the source's marker; the oldest
            // markers give way when it would pass the column, never the
            // note's own words.
            for (const Linha &l : conexao.lerTodas(
                     QStringLiteral("SELECT ID_CONSUMO, OBS FROM CONSUMO WHERE ID_CHECK_IN = ?"), {origem->idCheckIn}))
                conexao.executar(QStringLiteral("UPDATE CONSUMO SET OBS = ?, ID_CHECK_IN = ? WHERE ID_CONSUMO = ?"),
                               {notaMovida(t, atual.id, l.texto(QStringLiteral("OBS"))), destino->idCheckIn,
                                l.inteiro(QStringLiteral("ID_CONSUMO"))});
            // The money already taken goes with the lines: the target's
            // document discounts it, and the source keeps nothing.
            conexao.executar(QStringLiteral("UPDATE CHECK_IN SET PAG_PARCIAL = PAG_PARCIAL + (SELECT O.PAG_PARCIAL FROM "
                                          "CHECK_IN O WHERE O.ID_CHECK_IN = ?) WHERE ID_CHECK_IN = ?"),
                           {origem->idCheckIn, destino->idCheckIn});
            // Zeroed only after the target has read the source's amount through the subquery.
            // Example: 30.00 - 0.01 + 20.00 gives 49.99 on the target and 0 on the source.
            conexao.executar(QStringLiteral("UPDATE CHECK_IN SET PAG_PARCIAL = 0 WHERE ID_CHECK_IN = ?"), {origem->idCheckIn});
        }
        // Freeing leaves MESA.ID_CHECK_IN set, which is why sqlMesaDaAbertura ranks an occupied
        // holder of the key above a freed one.
        conexao.executar(QStringLiteral("UPDATE MESA SET STATUS = 'L', AGUARDANDO_PAG = 'N' WHERE ID_MESA = ?"), {atual.id});
        r.feito = true;
        return r;
    });
}

// A key of 0 or below, or a missing row, gives existe false, which recusaAbertura treats as an
// ended account. `travar` decides whether the row is also locked.
AberturaTravada travarAbertura(ConexaoBanco &conexao, qint64 idCheckIn, bool travar)
{
    AberturaTravada a;
    if (idCheckIn <= 0)
        return a;
    const QString sql = QStringLiteral("SELECT DATA_SAIDA, DOCUMENTO_DAV, ESTACAO_DAV, PDV_DAV, MAQUINA_DAV, COMPUTADOR_DAV, "
                                       "PASTA_PDV_DAV FROM CHECK_IN WHERE ID_CHECK_IN = ?");
    const Linha l = conexao.ler(travar ? sql + QStringLiteral(" WITH LOCK") : sql, {idCheckIn});
    if (l.vazia())
        return a;
    a.existe = true;
    // The account has ended once DATA_SAIDA holds a value.
    a.encerrada = !l.nulo(QStringLiteral("DATA_SAIDA"));
    a.documento = l.inteiro(QStringLiteral("DOCUMENTO_DAV"));
    // The claim's texts are trimmed so padded columns compare equal to this workstation's values.
    a.estacao = l.texto(QStringLiteral("ESTACAO_DAV")).trimmed();
    a.pdv = l.texto(QStringLiteral("PDV_DAV")).trimmed();
    a.maquina = l.texto(QStringLiteral("MAQUINA_DAV")).trimmed();
    a.computador = l.texto(QStringLiteral("COMPUTADOR_DAV")).trimmed();
    a.pasta = l.texto(QStringLiteral("PASTA_PDV_DAV")).trimmed();
    return a;
}

// Without a document nothing is claimed. A claim with no pdv id is judged by workstation name, and
// one with a pdv id by this workstation's pdv id.
bool AberturaTravada::emOutraEstacao() const
{
    if (documento == 0)
        return false;
    return pdv.isEmpty() ? !estaEstacao(estacao) : pdv != pdvDestaEstacao();
}

// An empty machine id never counts as this machine.
bool AberturaTravada::destaMaquina() const { return !maquina.isEmpty() && maquina == maquinaDestaEstacao(); }

// SHA-256 of "maquina\n" followed by the machine id, as 64 hex characters; this is the value kept
// in MAQUINA_DAV and compared by destaMaquina.
QString maquinaDestaEstacao()
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayLiteral("maquina\n") + Estacao::idMaquina().toUtf8(), QCryptographicHash::Sha256)
            .toHex());
}

namespace {
// The point of sale's database as its place on this machine: a local file
// by its real path, a server's database as written.
QString lugarDoPdvDestaEstacao()
{
    // The path comes from the point of sale connection, trimmed.
    const QString arquivo = DM->ConexaoPDV.caminho().trimmed();
    // A local file goes through Caminhos::real, so one file reached by different spellings yields
    // one id.
    return ConexaoBanco::caminhoDeServidor(arquivo) ? arquivo : Caminhos::real(arquivo);
}
} // namespace

// The id the point of sale database gets on this machine, from its place as lugarDoPdvDestaEstacao
// gives it.
QString pdvDestaEstacao() { return Estacao::idNestaMaquina(lugarDoPdvDestaEstacao()); }

// Same place, through Estacao's earlier form of the id.
QString pdvDestaEstacaoAnterior() { return Estacao::idAnteriorNestaMaquina(lugarDoPdvDestaEstacao()); }

// For a server path, the text before its last slash or backslash. Example: "srv:/dados/pdv.fdb"
// gives "srv:/dados", and a path with no separator comes back whole. For a local file, the
// absolute folder of its real path.
QString pastaPdvDestaEstacao()
{
    const QString arquivo = DM->ConexaoPDV.caminho().trimmed();
    if (ConexaoBanco::caminhoDeServidor(arquivo)) {
        const qsizetype barra = std::max(arquivo.lastIndexOf(QLatin1Char('/')), arquivo.lastIndexOf(QLatin1Char('\\')));
        return barra < 0 ? arquivo : arquivo.left(barra);
    }
    return QFileInfo(Caminhos::real(arquivo)).absolutePath();
}

// Only for a claim made on this machine that recorded a local folder and a pdv id. The folder's
// files, hidden ones included, are tried in turn, and the first whose id matches wins; no match
// gives an empty string.
QString arquivoDoPdvDaReivindicacao(const AberturaTravada &a)
{
    if (!a.destaMaquina() || a.pasta.isEmpty() || a.pdv.isEmpty() || ConexaoBanco::caminhoDeServidor(a.pasta))
        return {};
    const QFileInfoList arquivos = QDir(a.pasta).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &f : arquivos)
        if (Estacao::idNestaMaquina(Caminhos::real(f.absoluteFilePath())) == a.pdv)
            return f.absoluteFilePath();
    return {};
}

// An empty name counts as this station, and names compare without case.
bool estaEstacao(const QString &estacao)
{
    const QString e = estacao.trimmed();
    return e.isEmpty() || e.compare(Sessao::atual().estacao(), Qt::CaseInsensitive) == 0;
}

namespace {

// The claim's workstation as the user finds it: its name and host name.
QString estacaoEComputador(const AberturaTravada &a)
{
    // The host name is added only when the claim recorded one.
    return a.computador.isEmpty() ? QStringLiteral("estação %1").arg(a.estacao)
                                  : QStringLiteral("estação %1, computador %2").arg(a.estacao, a.computador);
}

} // namespace

// Three cases: another database on this machine (with its folder when recorded), another station
// known only by name, or another machine with its station and host.
QString ondeDav(const AberturaTravada &a)
{
    if (a.destaMaquina()) {
        const QString aqui = QDir::toNativeSeparators(pastaPdvDestaEstacao());
        return a.pasta.isEmpty()
                   ? QStringLiteral("outro banco do Zentro PDV deste computador (o desta estação fica na pasta %1), que "
                                    "fica com o documento")
                         .arg(aqui)
                   : QStringLiteral("outro banco do Zentro PDV deste computador (pasta %1; o desta estação fica na pasta "
                                    "%2), que fica com o documento")
                         .arg(QDir::toNativeSeparators(a.pasta), aqui);
    }
    if (a.maquina.isEmpty())
        return QStringLiteral("outra estação (%1), cujo Zentro PDV fica com o documento").arg(a.estacao);
    return QStringLiteral("outra máquina (%1), cujo Zentro PDV fica com o documento").arg(estacaoEComputador(a));
}

// The claim can only be traced to a name or a machine identity that another workstation could
// share, so the text names both possibilities.
QString quemReservou(const AberturaTravada &a)
{
    if (a.maquina.isEmpty())
        return QStringLiteral("esta estação ou outra com o mesmo nome (%1)").arg(a.estacao);
    return QStringLiteral("esta máquina ou outra com a mesma identificação (%1)").arg(estacaoEComputador(a));
}

// With a place the message names where the conversion began; without one it points to the
// conversion screen alone.
QString msgContaEmEntrega(qint64 documento, const QString &onde)
{
    if (!onde.isEmpty())
        return QStringLiteral("Esta conta está sendo convertida no DAV Nº %1, que começou em %2, e não aceita mais "
                              "alterações: conclua a conversão em \"Converter em DAV\" lá. Nada foi gravado.")
            .arg(documento)
            .arg(onde);
    return QStringLiteral("Esta conta está sendo convertida no DAV Nº %1 do Zentro PDV e não aceita mais alterações: "
                          "conclua a conversão em \"Converter em DAV\". Nada foi gravado.")
        .arg(documento);
}

QString msgContaEmEntrega(const AberturaTravada &a)
{
    // The place is named only when the claim belongs to another workstation.
    return a.emOutraEstacao() ? msgContaEmEntrega(a.documento, ondeDav(a)) : msgContaEmEntrega(a.documento);
}

// The order matters: a missing or ended account is refused first, then a claimed document. An
// empty string means the account may change.
QString recusaAbertura(const AberturaTravada &a)
{
    if (!a.existe || a.encerrada)
        return kMsgContaEncerrada;
    if (a.documento != 0)
        return msgContaEmEntrega(a);
    return {};
}

// FIRST 1 stops at the first line found; any line means the account has consumption.
bool temConsumo(ConexaoBanco &conexao, qint64 idCheckIn)
{
    return !conexao.ler(QStringLiteral("SELECT FIRST 1 ID_CONSUMO FROM CONSUMO WHERE ID_CHECK_IN = ?"), {idCheckIn}).vazia();
}

// The key is bound twice because the subquery text repeats its placeholder; RDB$DATABASE gives the
// one-row frame.
qint64 mesaDaAbertura(ConexaoBanco &conexao, qint64 idCheckIn)
{
    return conexao
        .valor(QStringLiteral("SELECT ") + sqlMesaDaAbertura(QStringLiteral("CAST(? AS INTEGER)"))
                   + QStringLiteral(" FROM RDB$DATABASE"),
               {idCheckIn, idCheckIn})
        .toLongLong();
}

// Takes `valor` out of the cash first. On failure it returns the reason, with a missing shift
// mapped to SemCaixaUnico, and writes nothing else. On success it lowers PAG_PARCIAL by `valor`,
// logs the refund and returns an empty string. It runs inside the caller's transaction.
QString devolverParciais(ConexaoBanco &conexao, const Textos &t, qint64 mesa, qint64 idCheckIn, Dinheiro valor,
                         const QString &oQue)
{
    const ResultadoCaixa caixa =
        MovimentarCaixaDinheiro(conexao, -valor, TextosCaixa::contaMesa(t.cartao, mesa, idCheckIn, oQue));
    if (!caixa.sucesso)
        return caixa.falha == ResultadoCaixa::Falha::SemTurno ? TextosCaixa::SemCaixaUnico : caixa.mensagem;
    conexao.executar(
        QStringLiteral("UPDATE CHECK_IN SET PAG_PARCIAL = PAG_PARCIAL - CAST(? AS NUMERIC(15,2)) WHERE ID_CHECK_IN = ?"),
        {valor.paraBanco(), idCheckIn});
    RegistrarLog(conexao, QStringLiteral("Devolveu %1 do Caixa em Dinheiro! (Pagamentos Parciais - %2 %3)")
                              .arg(valor.formatado(), t.palavra)
                              .arg(mesa));
    return {};
}

Resultado cancelar(ConexaoBanco &conexao, const Textos &t, const Mesa &mesa)
{
    return conexao.emTransacao([&]() -> Resultado {
        Resultado r;
        const std::optional<Mesa> m = travar(conexao, mesa.id);
        // The table must still be occupied by the shown opening.
        if (!comoMostrada(m, mesa) || !m->ocupada()) {
            r.mensagem = msgMesaMudou(t, mesa.id);
            return r;
        }
        // An ended or claimed account cannot be cancelled.
        const QString recusa = recusaAbertura(travarAbertura(conexao, m->idCheckIn));
        if (!recusa.isEmpty()) {
            r.mensagem = recusa;
            return r;
        }
        // An order stored meanwhile locked this row first: it is seen now.
        if (temConsumo(conexao, m->idCheckIn)) {
            r.mensagem = kMsgCancelarComConsumo;
            return r;
        }
        // Money the account took goes back to the customer out of the cash,
        // with the row the financial movement reads, or nothing is cancelled.
        const Dinheiro pago = Consumos::lerAbertura(conexao, m->idCheckIn).pagParcial;
        if (pago > Dinheiro()) {
            // A failed refund returns before the log and the freeing, so the table stays occupied.
            const QString falha = devolverParciais(conexao, t, m->id, m->idCheckIn, pago, kCaixaDevolucao);
            if (!falha.isEmpty()) {
                r.mensagem = kMsgCancelarSemDevolver.arg(pago.formatado(), falha);
                return r;
            }
        }
        // Logged before the table is freed, naming its number and description.
        RegistrarLog(conexao, QStringLiteral("Cancelou Mesa/Cartão de Numero -> %1 (%2)").arg(m->id).arg(m->descricao));
        // Only the table is freed here; the opening row gets no exit date in this method.
        conexao.executar(QStringLiteral("UPDATE MESA SET STATUS = 'L', AGUARDANDO_PAG = 'N' WHERE ID_MESA = ?"), {mesa.id});
        // The success message says whether money went back.
        r.mensagem = pago > Dinheiro() ? kMsgCancelamentoDevolvido.arg(pago.formatado()) : kMsgCancelamentoEfetuado;
        r.feito = true;
        return r;
    });
}

// ---------------------------------------------------------------- kitchen queue

namespace {
// Maps a row of kSqlPedido, whose table columns come from the opening's resolved table.
Pedido pedidoDe(const Linha &l)
{
    Pedido p;
    p.id = l.inteiro(QStringLiteral("ID_CONSUMO"));
    p.produto = l.texto(QStringLiteral("PRODUTO"));
    p.mesa = l.texto(QStringLiteral("MESA"));
    p.idMesa = l.inteiro(QStringLiteral("ID_MESA"));
    p.idCheckIn = l.inteiro(QStringLiteral("ID_CHECK_IN"));
    p.qtd = l.texto(QStringLiteral("QTD"));
    p.data = l.data(QStringLiteral("DATA"));
    p.hora = l.hora(QStringLiteral("HORA"));
    p.idProduto = l.inteiro(QStringLiteral("ID_PRODUTO"));
    p.servico = l.texto(QStringLiteral("SERVICO"));
    return p;
}

// The line locked, as the queue showed it: still unfinished, on the same
// opening, of the same quantity, and under the same table.
bool comoNaFila(ConexaoBanco &conexao, const Pedido &mostrado)
{
    // Locks the line. Quantities pass through quantidadeDeSql on both sides instead of comparing
    // raw text. The table is checked again because a transfer may have moved the opening.
    const Linha l = conexao.ler(QStringLiteral("SELECT ID_CHECK_IN, QTD, CONCLUIDO FROM CONSUMO WHERE ID_CONSUMO = ? WITH LOCK"),
                                {mostrado.id});
    return !l.vazia() && l.texto(QStringLiteral("CONCLUIDO")) != QLatin1String("S")
        && l.inteiro(QStringLiteral("ID_CHECK_IN")) == mostrado.idCheckIn
        && Consumos::quantidadeDeSql(l.texto(QStringLiteral("QTD"))) == Consumos::quantidadeDeSql(mostrado.qtd)
        && mesaDaAbertura(conexao, mostrado.idCheckIn) == mostrado.idMesa;
}
} // namespace

// Unfinished lines of products with ORDEM_PEDIDOS = 'S', oldest first, ties broken by line key.
QList<Pedido> lerFila(ConexaoBanco &conexao)
{
    const QList<Linha> linhas = conexao.lerTodas(kSqlFila);
    QList<Pedido> r;
    r.reserve(linhas.size());
    for (const Linha &l : linhas)
        r.append(pedidoDe(l));
    return r;
}

// No CONCLUIDO filter, so finished lines are still found.
std::optional<Pedido> lerPedido(ConexaoBanco &conexao, qint64 idConsumo)
{
    const Linha l = conexao.ler(kSqlPedido + QStringLiteral("WHERE C.ID_CONSUMO = ?"), {idConsumo});
    if (l.vazia())
        return std::nullopt;
    return pedidoDe(l);
}

// Marks finished every unfinished line of the opening whose product is not queued; lines whose
// product row is missing also match NOT EXISTS.
void concluirForaDaFila(ConexaoBanco &conexao, qint64 idCheckIn)
{
    conexao.executar(QStringLiteral("UPDATE CONSUMO C SET CONCLUIDO = 'S' WHERE C.ID_CHECK_IN = ? AND C.CONCLUIDO <> 'S' "
                                    "AND NOT EXISTS (SELECT 1 FROM PRODUTO P WHERE P.ID_PRODUTO = C.ID_PRODUTO "
                                    "AND P.ORDEM_PEDIDOS = 'S')"),
                     {idCheckIn});
}

// Examples: "2.500" gives "2,5", "3.000" gives "3", "10" keeps its zero because it has no point,
// and "" or ".000" gives "0".
QString qtdSimples(const QString &qtdSql)
{
    QString s = qtdSql.trimmed();
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s.isEmpty() ? QStringLiteral("0") : s;
}

// Example: "Suco (2,5) - Mesa 4", with the quantity shown through qtdSimples.
QString nomePedido(const Pedido &p) { return QStringLiteral("%1 (%2) - %3").arg(p.produto, qtdSimples(p.qtd), p.mesa); }

QString perguntaConcluirPedido(const Pedido &p) { return kMsgConcluirPedido + QStringLiteral("\n\n") + nomePedido(p); }

QString perguntaCancelarPedido(const Pedido &p) { return kMsgCancelarPedido + QStringLiteral("\n\n") + nomePedido(p); }

// Example: ordered at 12:00, now 13:25, is 85 minutes, shown as "(01:25 min.)". Seconds are
// dropped by integer division, and an invalid date or time shows 00:00.
QString linhaFila(const Pedido &p, const QDateTime &agora)
{
    const QDateTime pedido(p.data, p.hora);
    // An order stamped by a workstation whose clock runs ahead of this one's
    // has waited nothing yet: 00:00 until its moment comes.
    const qint64 minutos = pedido.isValid() ? qMax<qint64>(0, pedido.secsTo(agora) / 60) : 0;
    return nomePedido(p)
        + QStringLiteral(" (%1:%2 min.)").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// The queue's footer count.
QString rodapeFila(int total) { return QStringLiteral("%1 Pedido(s)").arg(total); }

// Concludes only a line that is still as the queue showed it; otherwise kMsgPedidoMudou.
Resultado concluirPedido(ConexaoBanco &conexao, const Pedido &mostrado)
{
    return conexao.emTransacao([&]() -> Resultado {
        Resultado r;
        if (!comoNaFila(conexao, mostrado)) {
            r.mensagem = kMsgPedidoMudou;
            return r;
        }
        conexao.executar(QStringLiteral("UPDATE CONSUMO SET CONCLUIDO = 'S' WHERE ID_CONSUMO = ?"), {mostrado.id});
        r.feito = true;
        return r;
    });
}

// Deletes a queued line from its account, refunding partial payments the shorter account no longer
// covers.
Resultado cancelarPedido(ConexaoBanco &conexao, const Textos &t, const Pedido &mostrado)
{
    const qint64 idConsumo = mostrado.id;
    return conexao.emTransacao([&]() -> Resultado {
        Resultado r;
        // The account first, then the line (the order of the hand-over, which
        // locks the account before the lines it sends).
        const qint64 chk = mostrado.idCheckIn;
        // The account is locked before the line, following the order the hand-over keeps.
        const AberturaTravada a = travarAbertura(conexao, chk);
        if (!comoNaFila(conexao, mostrado)) {
            r.mensagem = kMsgPedidoSumiu;
            return r;
        }
        // Refuses when the opening exists but is not open. A missing opening lets the line go with
        // no refund.
        if (a.existe && !a.aberta()) {
            // Ended without a document: closed and paid in the cash; a
            // document claimed and the account not ended: being handed over.
            if (!a.encerrada)
                r.mensagem = kMsgPedidoEmEntrega.arg(a.documento);
            else
                r.mensagem = a.documento == 0 ? kMsgPedidoContaFechada : kMsgPedidoEntregue;
            return r;
        }
        // The money already taken may not pass what the account still totals
        // without the line, and without the service fee (the screen may
        // waive it when the account is closed): the difference goes back to
        // the customer.
        Dinheiro devolver;
        // Example: paid 50.00; the rest totals 44.00 with the fee and 40.00 without, so resta is
        // 40.00 and devolver is 10.00.
        if (a.existe) {
            const Dinheiro pago = Consumos::lerAbertura(conexao, chk).pagParcial;
            if (pago > Dinheiro()) {
                QList<Consumos::Item> restantes = Consumos::lerItens(conexao, chk);
                restantes.removeIf([&](const Consumos::Item &i) { return i.idConsumo == idConsumo; });
                const Dinheiro taxa = tParametros().dinheiro(QStringLiteral("TAXA_ATEND"));
                const Dinheiro comTaxa = Consumos::calcular(restantes, taxa, false).total;
                const Dinheiro semTaxa = Consumos::calcular(restantes, taxa, true).total;
                const Dinheiro resta = comTaxa < semTaxa ? comTaxa : semTaxa;
                if (pago > resta)
                    devolver = pago - resta;
            }
        }
        if (devolver > Dinheiro()) {
            // The refund is booked on the table the opening resolves to now.
            const QString falha = devolverParciais(conexao, t, mesaDaAbertura(conexao, chk), chk, devolver, kCaixaDevolucaoPedido);
            if (!falha.isEmpty()) {
                r.mensagem = kMsgPedidoSemDevolver.arg(devolver.formatado(), falha);
                return r;
            }
            r.mensagem = kMsgPedidoDevolvido.arg(devolver.formatado());
        }
        // The line is deleted only after a needed refund succeeded.
        conexao.executar(QStringLiteral("DELETE FROM CONSUMO WHERE ID_CONSUMO = ?"), {idConsumo});
        r.feito = true;
        return r;
    });
}

// ---------------------------------------------------------------- table records

qint64 proximoNumero(ConexaoBanco &conexao)
{
    // GEN_ID with step 0 reads the generator without moving it, so the number shown is a preview;
    // another insert may take it.
    return conexao.valor(QStringLiteral("SELECT GEN_ID(GEN_ID_MESA, 0) AS CODIGO FROM RDB$DATABASE")).toLongLong() + 1;
}

// A blank description is refused; otherwise it is trimmed, cut to kTamanhoDescricao, and the key
// RETURNING gives becomes r.chave.
Resultado incluirMesa(ConexaoBanco &conexao, const QString &descricao)
{
    const QString d = descricao.trimmed();
    Resultado r;
    if (d.isEmpty()) {
        r.mensagem = kMsgDescricaoInvalida;
        return r;
    }
    r.chave = conexao.emTransacao([&] {
        return conexao
            .valor(QStringLiteral("INSERT INTO MESA (DESCRICAO) VALUES (?) RETURNING ID_MESA"),
                   {cortarCaracteres(d, kTamanhoDescricao)})
            .toLongLong();
    });
    r.feito = true;
    return r;
}

// Same checks and cut as incluirMesa, updating the row with key `id`.
Resultado alterarMesa(ConexaoBanco &conexao, qint64 id, const QString &descricao)
{
    const QString d = descricao.trimmed();
    Resultado r;
    if (d.isEmpty()) {
        r.mensagem = kMsgDescricaoInvalida;
        return r;
    }
    conexao.emTransacao([&] {
        conexao.executar(QStringLiteral("UPDATE MESA SET DESCRICAO = ? WHERE ID_MESA = ?"),
                       {cortarCaracteres(d, kTamanhoDescricao), id});
    });
    r.chave = id;
    r.feito = true;
    return r;
}

// Accepts any whole number up to 99,999, with either sign. Zero or a negative count reports
// success having created nothing.
Criacao criarMesas(ConexaoBanco &conexao, const Textos &t, const QString &quantidade)
{
    Criacao c;
    const NumeroDigitado lida =
        NumeroDigitado::inteiro(quantidade, SinalDigitado::Qualquer, VazioDigitado::Recusado, 99'999);
    if (!lida) {
        c.mensagem = kMsgQuantidadeCriacao;
        return c;
    }
    const int n = int(*lida.valor);
    c.feito = true;
    if (n < 1)
        return c;
    c.criadas = conexao.emTransacao([&] {
        QList<qint64> chaves;
        // Numbers go on from the highest table: a generator left behind it
        // (tables brought in with their keys) is moved up first.
        const qint64 maior = conexao.valor(QStringLiteral("SELECT COALESCE(MAX(ID_MESA), 0) FROM MESA")).toLongLong();
        // A step of 0 reads the generator's current value.
        const qint64 atual = conexao.gerador(QStringLiteral("GEN_ID_MESA"), 0);
        // Example: highest table 120 and generator 100, so the generator moves up by 20 and the
        // first new table is 121, named nomeAutomatico + "121".
        if (atual < maior)
            conexao.gerador(QStringLiteral("GEN_ID_MESA"), int(maior - atual));
        for (int k = 0; k < n; ++k) {
            const qint64 id = conexao.gerador(QStringLiteral("GEN_ID_MESA"), 1);
            conexao.executar(QStringLiteral("INSERT INTO MESA (ID_MESA, DESCRICAO) VALUES (?, ?)"),
                           {id, t.nomeAutomatico + QString::number(id)});
            chaves.append(id);
        }
        return chaves;
    });
    return c;
}

} // namespace Mesas
