/*
 * Room state changes are applied to the database here. Each write runs in one transaction through
 * emOperacao: a Recusa thrown inside it comes out of emTransacao and becomes the returned
 * Resultado, and normal completion gives Feito. A change made on another workstation is caught
 * because the conditional UPDATE (in mudar or written inline) touches zero rows when the room no
 * longer has the state the caller read. The derived state comes from one SQL CASE expression, used
 * both for a single room and for the daily sweep over free and reserved rooms. Log rows go through
 * the same connection inside the same transaction.
 */
#include "rooms/EstadoUH.h"
#include "base/Relogio.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"

namespace EstadoUH {

// An open stay is tested first, so a room with both an open stay and a reservation for the day
// derives "O". The single ? is the day, and it comes before any placeholder that callers append,
// which is why they bind it first, as in {hoje, idUH}.
const QString kSqlSituacaoDerivada = QStringLiteral(
    "(CASE WHEN EXISTS (SELECT 1 FROM WALK_IN W WHERE W.ID_UH = UH.ID_UH AND W.EXCLUIDO = 'N' AND W.BAIXA = 'N') "
    "THEN 'O' "
    "WHEN EXISTS (SELECT 1 FROM RESERVA_UH RUH JOIN RESERVA R ON R.ID_RESERVA = RUH.ID_RESERVA "
    "WHERE RUH.ID_UH = UH.ID_UH AND RUH.DATA_ENTRADA = CAST(? AS DATE) AND R.EXCLUIDO = 'N' "
    "AND R.CONFIRMADA = 'N') "
    "THEN 'R' ELSE 'L' END)");

const char *const kMsgReservaMudou =
    "Esta reserva foi confirmada ou excluída em outra estação. A lista de UHs será atualizada.";
const char *const kMsgReservasPendentes = "Não é permitido excluir UH com reservas pendentes!";

bool travarUH(ConexaoBanco &c, qint64 idUH)
{
    // An empty result means no row has that ID_UH. The lock only matters inside the caller's
    // transaction, so this must be called within one.
    return !c.ler(QStringLiteral("SELECT ID_UH FROM UH WHERE ID_UH = ? WITH LOCK"), {idUH}).vazia();
}

QString mensagemSituacaoMudou(const QString &numero)
{
    return QStringLiteral("A situação da UH ") + numero
        + QStringLiteral(" foi alterada em outra estação. A lista de UHs será atualizada.");
}

QString mensagemUHTomada(const QString &numero, const QString &situacaoAtual)
{
    // The state is compared trimmed, like the other reads of SITUACAO in this file.
    if (situacaoAtual.trimmed() == Ocupada)
        return QStringLiteral("A UH ") + numero
            + QStringLiteral(" foi ocupada em outra estação. A lista de UHs será atualizada.");
    return mensagemSituacaoMudou(numero);
}

QString mudouAntesDaEntrada(ConexaoBanco &conexao, qint64 idUH, const QString &numero, const QString &situacaoLida,
                            qint64 idReserva)
{
    // The row is read without a lock. A missing row, a room marked deleted or a state different
    // from situacaoLida all lead to mensagemUHTomada, which gets whatever SITUACAO was read.
    const Linha uh = conexao.ler(QStringLiteral("SELECT SITUACAO, EXCLUIDO FROM UH WHERE ID_UH = ?"), {idUH});
    if (uh.vazia() || uh.texto(QStringLiteral("EXCLUIDO")).trimmed() != QLatin1String("N")
        || uh.texto(QStringLiteral("SITUACAO")).trimmed() != situacaoLida)
        return mensagemUHTomada(numero, uh.texto(QStringLiteral("SITUACAO")));
    // The reservation is tested only when an id was passed. A count of zero means the reservation
    // is no longer pending and live, or never existed.
    if (idReserva != 0
        && conexao
                   .valor(QStringLiteral("SELECT COUNT(*) FROM RESERVA WHERE ID_RESERVA = ? AND CONFIRMADA = 'N' "
                                         "AND EXCLUIDO = 'N'"),
                          {idReserva})
                   .toLongLong()
               == 0)
        return QString::fromUtf8(kMsgReservaMudou);
    // An empty string tells the caller the check-in may go on.
    return {};
}

QString situacaoDerivada(ConexaoBanco &conexao, qint64 idUH, const QDate &hoje)
{
    // Binding order {hoje, idUH} follows the placeholders in the text: the CASE's day comes before
    // the WHERE's room id.
    return conexao
        .ler(QStringLiteral("SELECT ") + kSqlSituacaoDerivada + QStringLiteral(" AS SITUACAO FROM UH WHERE UH.ID_UH = ?"),
             {hoje, idUH})
        .texto(QStringLiteral("SITUACAO"));
}

namespace {

// Raised inside a transaction to roll it back with a refusal.
struct Recusa {
    Resultado r;
};

// Exceptions other than Recusa are not caught here and reach the caller.
Resultado emOperacao(ConexaoBanco &conexao, const std::function<void()> &f)
{
    try {
        conexao.emTransacao(f);
    } catch (const Recusa &r) {
        return r.r;
    }
    return Resultado::Feito;
}

// This is a compare-and-set. It returns true when at least one row changed. If the room no longer
// has state `de`, or is marked deleted, nothing is written and the result is false.
bool mudar(ConexaoBanco &conexao, qint64 idUH, const QString &de, const QString &para)
{
    return conexao.executar(
               QStringLiteral("UPDATE UH SET SITUACAO = ? WHERE ID_UH = ? AND SITUACAO = ? AND EXCLUIDO = 'N'"),
               {para, idUH, de})
        > 0;
}

} // namespace

Resultado iniciarManutencao(ConexaoBanco &conexao, qint64 idUH, const QString &numero, const QString &situacaoLida, const QString &motivo)
{
    // Only "L", "O" or "R" may go into maintenance. Any other state read is refused before the
    // database is touched.
    if (situacaoLida != Livre && situacaoLida != Ocupada && situacaoLida != Reservada)
        return Resultado::NaoPermitida;
    // The reason is cut once, so the UPDATE and the log record the same text.
    const QString razao = motivo.left(kTamanhoMotivo);
    return emOperacao(conexao, [&] {
        // The UPDATE itself is the check. Zero rows means the state changed or the room was
        // deleted, and the refusal ends the transaction before the log is written.
        if (conexao.executar(QStringLiteral("UPDATE UH SET SITUACAO = 'M', MANUTENCAO = ? "
                                                "WHERE ID_UH = ? AND SITUACAO = ? AND EXCLUIDO = 'N'"),
                                 {razao, idUH, situacaoLida})
            == 0)
            throw Recusa{Resultado::SituacaoMudou};
        RegistrarLog(conexao, QStringLiteral("Registrou Manutenção da UH ") + numero + QStringLiteral(" (") + razao
                     + QStringLiteral(")"));
    });
}

Resultado concluirManutencao(ConexaoBanco &conexao, qint64 idUH, const QString &numero, const QString &responsavel, QString *novaSituacao)
{
    QString nova;
    const Resultado r = emOperacao(conexao, [&] {
        // The derived state is computed inside the same transaction that writes it, with today's
        // date bound ahead of the room id.
        const Linha uh = conexao.ler(QStringLiteral("SELECT UH.MANUTENCAO, ") + kSqlSituacaoDerivada
                                             + QStringLiteral(" AS DERIVADA FROM UH WHERE UH.ID_UH = ?"),
                                         {Relogio::hoje(), idUH});
        nova = uh.texto(QStringLiteral("DERIVADA"));
        // If the room is missing, or is no longer "M" when mudar runs, nothing is written and the
        // whole operation is refused.
        if (uh.vazia() || !mudar(conexao, idUH, Manutencao, nova))
            throw Recusa{Resultado::SituacaoMudou};
        RegistrarLog(conexao, QStringLiteral("Registrou Conclusão de Manutenção da UH ") + numero + QStringLiteral(" (")
                     + uh.texto(QStringLiteral("MANUTENCAO")) + QStringLiteral("-") + responsavel
                     + QStringLiteral(")"));
    });
    // On a refusal the caller gets an empty string, not the derived value computed before the
    // rollback.
    if (novaSituacao)
        *novaSituacao = r == Resultado::Feito ? nova : QString();
    return r;
}

int reaplicarSituacao(ConexaoBanco &conexao, qint64 idUH, const QString &situacaoLida, QString *novaSituacao)
{
    return conexao.emTransacao([&] {
        const QString nova = situacaoDerivada(conexao, idUH, Relogio::hoje());
        if (novaSituacao)
            *novaSituacao = nova;
        // An empty derived state, as when the room id matches no row, writes nothing and gives 0.
        if (nova.isEmpty())
            return 0;
        // For example, a room read as "R" whose reservation was just removed derives "L". The
        // UPDATE moves it from R to L only while it is still "R", and 1 is returned.
        return mudar(conexao, idUH, situacaoLida, nova) ? 1 : 0;
    });
}

Resultado cancelarReserva(ConexaoBanco &conexao, qint64 idReserva, qint64 idUH, const QString &textoLog, QString *novaSituacao)
{
    QString nova;
    const Resultado r = emOperacao(conexao, [&] {
        // Only a live, pending reservation is deleted. Zero rows means it was confirmed or deleted
        // elsewhere, and nothing else in the transaction runs.
        if (conexao.executar(QStringLiteral("UPDATE RESERVA SET EXCLUIDO = 'S' "
                                                "WHERE ID_RESERVA = ? AND EXCLUIDO = 'N' AND CONFIRMADA = 'N'"),
                                 {idReserva})
            == 0)
            throw Recusa{Resultado::ReservaMudou};
        // All of the reservation's days are removed, so the derivation below no longer counts this
        // reservation for today.
        conexao.executar(QStringLiteral("DELETE FROM RESERVA_UH WHERE ID_RESERVA = ?"), {idReserva});
        RegistrarLog(conexao, QStringLiteral("Excluiu ") + textoLog);
        // Only a room still reserved follows; one put into maintenance or
        // occupied meanwhile keeps its state.
        QString derivada;
        // This step must come after the DELETE; earlier, the derived state would still see the
        // reservation and stay "R".
        if (reaplicarSituacao(conexao, idUH, Reservada, &derivada) > 0)
            nova = derivada;
    });
    // When the operation is refused, nova is still empty, because the throw comes before it is
    // assigned.
    if (novaSituacao)
        *novaSituacao = nova;
    return r;
}

Resultado excluirUH(ConexaoBanco &conexao, qint64 idUH, const QString &numero, const QString &situacaoLida)
{
    // Only a room read as free may be deleted. Any other state is refused without a transaction.
    if (situacaoLida != Livre)
        return Resultado::NaoPermitida;
    const QDate hoje = Relogio::hoje();
    return emOperacao(conexao, [&] {
        // The update locks the room first, so a check-in or a reservation
        // that changes its state on another workstation waits or fails.
        if (conexao.executar(QStringLiteral("UPDATE UH SET EXCLUIDO = 'S' "
                                                "WHERE ID_UH = ? AND SITUACAO = 'L' AND EXCLUIDO = 'N'"),
                                 {idUH})
            == 0)
            throw Recusa{Resultado::SituacaoMudou};
        // This check comes after the room is already marked deleted, inside the same transaction,
        // so a refusal here undoes the mark. A reservation counts if its own ID_UH is this room
        // with departure today or later, or if any of its reserved days for this room is today or
        // later.
        const bool pendentes =
            !conexao
                 .ler(QStringLiteral(
                          "SELECT FIRST 1 R.ID_RESERVA FROM RESERVA R WHERE R.EXCLUIDO = 'N' AND R.CONFIRMADA = 'N' "
                          "AND ((R.ID_UH = ? AND R.DATA_SAIDA >= ?) OR EXISTS (SELECT 1 FROM RESERVA_UH RUH "
                          "WHERE RUH.ID_RESERVA = R.ID_RESERVA AND RUH.ID_UH = ? AND RUH.DATA_ENTRADA >= ?))"),
                      {idUH, hoje, idUH, hoje})
                 .vazia();
        if (pendentes)
            throw Recusa{Resultado::ReservasPendentes};
        RegistrarLog(conexao, QStringLiteral("Excluiu UH -> Código ") + QString::number(idUH) + QStringLiteral(" (") + numero
                     + QStringLiteral(")"));
    });
}

QList<Mudanca> atualizarReservasDoDia(ConexaoBanco &conexao, const QDate &hoje)
{
    // All candidates are read in one statement, before any per-room transaction. Ordering by state
    // then id fixes the order of the returned changes.
    const QList<Linha> quartos = conexao.lerTodas(
        QStringLiteral("SELECT UH.ID_UH, UH.NUMERO, UH.SITUACAO, ") + kSqlSituacaoDerivada
            + QStringLiteral(" AS DERIVADA FROM UH WHERE UH.EXCLUIDO = 'N' AND UH.SITUACAO IN ('L', 'R') "
                             "ORDER BY UH.SITUACAO, UH.ID_UH"),
        {hoje});
    QList<Mudanca> mudancas;
    for (const Linha &uh : quartos) {
        const QString de = uh.texto(QStringLiteral("SITUACAO"));
        const QString derivada = uh.texto(QStringLiteral("DERIVADA"));
        QString para, operacao;
        // Examples: "L" deriving "R" becomes "R"; "R" deriving "L" or "O" takes that value. "L"
        // deriving "O", and any room whose derived state already matches, are skipped.
        if (de == Livre && derivada == Reservada) {
            para = Reservada;
            operacao = QStringLiteral("SISTEMA - Reserva Automática da UH ");
        } else if (de == Reservada && derivada != Reservada) {
            para = derivada;
            operacao = QStringLiteral("SISTEMA - Cancelamento de Reserva Automático da UH ");
        } else {
            continue;
        }
        const qint64 id = uh.inteiro(QStringLiteral("ID_UH"));
        const QString numero = uh.texto(QStringLiteral("NUMERO"));
        // Each room gets its own transaction. If another workstation changed the room after the
        // read, mudar writes nothing, no log row is added and the room is left out of the result.
        const bool mudou = conexao.emTransacao([&] {
            if (!mudar(conexao, id, de, para))
                return false;
            RegistrarLog(conexao, operacao + numero);
            return true;
        });
        if (mudou)
            mudancas.append({id, numero, para});
    }
    return mudancas;
}

} // namespace EstadoUH
