/*
 * Turns each employee's registered turns into expected PONTO rows for a day, and closes open
 * entries whose punch window has ended as absences. previstasDoDia expands FUNCIONARIO rows into
 * entry/exit pairs. aEscrever then drops employees who already have rows of the day, turns worked
 * in free mode, and turns whose entry window is over. inserir writes what remains. rodar checks
 * first without locking, then in one transaction takes the PARAMETROS lock, checks again, writes
 * and closes the expired entries. Controle::tick keeps the day done and the next deadline between
 * ticks, so most ticks read nothing.
 */
#include "staff/PontoAutomatico.h"
#include "base/UnitDM.h"

#include <QHash>
#include <QSet>

#include <cstdlib>

namespace PontoAutomatico {

// An invalid time counts as midnight, and a turn is skipped only when both of its times are
// midnight. So a turn set to 00:00–00:00 is dropped, while entry 13:00 with an empty exit gives
// {13:00, 00:00}.
QList<Turno> turnosDoFuncionario(const Linha &f)
{
    const QTime zero(0, 0, 0);
    QList<Turno> r;
    for (int turno = 1; turno <= 3; ++turno) {
        const QTime e = f.hora(QStringLiteral("TURNO_%1_ENT").arg(turno));
        const QTime s = f.hora(QStringLiteral("TURNO_%1_SAI").arg(turno));
        const QTime entrada = e.isValid() ? e : zero, saida = s.isValid() ? s : zero;
        if (entrada != zero || saida != zero)
            r.append({entrada, saida});
    }
    return r;
}

QList<Prevista> previstasDoDia(ConexaoBanco &conexao, const QDate &hoje, qint64 funcionario)
{
    // QDate::dayOfWeek runs from 1 (Monday) to 7 (Sunday).
    const int diaSemana = hoje.dayOfWeek(); // 6 Saturday, 7 Sunday
    const QString sql = QStringLiteral(
        "SELECT ID_FUNCIONARIO, TURNO_1_ENT, TURNO_1_SAI, TURNO_2_ENT, TURNO_2_SAI, TURNO_3_ENT, TURNO_3_SAI, "
        "SOLICITA_PONTO, SOLICITA_PONTO_SAB, SOLICITA_PONTO_DOM FROM FUNCIONARIO "
        "WHERE SOLICITA_PONTO = 'S' AND ID_FUNCIONARIO NOT IN (SELECT ID_FUNCIONARIO FROM ANULACAO)%1 "
        "ORDER BY ID_FUNCIONARIO");
    // With an employee given, %1 becomes a filter bound to the key. Otherwise it is replaced by an
    // empty string and every employee is read.
    const auto funcionarios = funcionario > 0 ? conexao.lerTodas(sql.arg(QStringLiteral(" AND ID_FUNCIONARIO = ?")),
                                                                 {funcionario})
                                              : conexao.lerTodas(sql.arg(QString()));
    QList<Prevista> l;
    for (const Linha &f : funcionarios) {
        if (diaSemana == 6 && f.texto(QStringLiteral("SOLICITA_PONTO_SAB")) != QLatin1String("S"))
            continue;
        if (diaSemana == 7 && f.texto(QStringLiteral("SOLICITA_PONTO_DOM")) != QLatin1String("S"))
            continue;
        // The key is kept as text so it matches the text keys read from PONTO in aEscrever.
        const QString chave = f.texto(QStringLiteral("ID_FUNCIONARIO"));
        for (const Turno &t : turnosDoFuncionario(f)) {
            l.append({chave, t.entrada, QStringLiteral("E")});
            // The exit goes to the next day when its time is earlier than the entry's. Example:
            // 22:00→06:00, or entry 13:00 with an empty exit read as 00:00.
            l.append({chave, t.saida, QStringLiteral("S"), t.saida < t.entrada});
        }
    }
    return l;
}

QList<Prevista> aEscrever(ConexaoBanco &conexao, const QDate &dia, const QDateTime &agora, qint64 funcionario)
{
    QList<Prevista> todas = previstasDoDia(conexao, dia, funcionario);
    if (todas.isEmpty())
        return {};
    // The employees who have rows of the day (written here or elsewhere).
    const QString soDele = funcionario > 0 ? QStringLiteral(" AND P.ID_FUNCIONARIO = ?") : QString();
    // Values are appended in placeholder order: the day first, then the employee key only when the
    // extra filter is present.
    Valores v{dia};
    if (funcionario > 0)
        v.append(Ponto::chaveTexto(funcionario));
    QSet<QString> comLinhas;
    for (const Linha &l : conexao.lerTodas(QStringLiteral("SELECT DISTINCT P.ID_FUNCIONARIO FROM PONTO P WHERE "
                                                          "P.DATA_DEFINIDA = ? AND ")
                                               + Ponto::kCondicaoPrevista + soDele,
                                           v))
        comLinhas.insert(l.texto(QStringLiteral("ID_FUNCIONARIO")));
    // One existing expected row of the day removes every turn of that employee. Because removal
    // keeps the original order, each employee's rows stay consecutive.
    todas.removeIf([&](const Prevista &p) { return comLinhas.contains(p.funcionario); });
    if (todas.isEmpty())
        return {};

    // The punches made in free mode around the day, by employee.
    QHash<QString, QList<qint64>> livres;
    // The free punches are read from the day before to the day after, because a turn's window can
    // cross midnight.
    Valores vl{dia.addDays(-1), dia.addDays(1)};
    if (funcionario > 0)
        vl.append(Ponto::chaveTexto(funcionario));
    for (const Linha &l : conexao.lerTodas(QStringLiteral("SELECT P.ID_FUNCIONARIO, P.DATA, P.HORA FROM PONTO P "
                                                          "WHERE P.DATA >= ? AND P.DATA <= ? AND P.LIVRE = 'S'")
                                               + soDele
                                               + (funcionario > 0 ? QStringLiteral(" PLAN (P INDEX (IDX_PONTO_FUNC_DATA))")
                                                                  : QStringLiteral(" PLAN (P INDEX (IDX_PONTO_DATA))")),
                                           vl))
        livres[l.texto(QStringLiteral("ID_FUNCIONARIO"))].append(
            Ponto::noCalendario(l.data(QStringLiteral("DATA")), l.hora(QStringLiteral("HORA"))));

    // Each employee's turns (two rows each, in the order written) with their windows.
    const qint64 tolerancia = Ponto::tolerancias().extra;
    // `agora` is converted to the same scale as the window bounds, so the comparison below is
    // between plain numbers.
    const qint64 agoraS = Ponto::noCalendario(agora.date(), agora.time());
    QList<Prevista> r;
    // This relies on each employee's rows being consecutive and in pairs. previstasDoDia
    // guarantees this: it orders by ID_FUNCIONARIO and appends entry then exit for each turn.
    for (qsizetype i = 0; i < todas.size();) {
        qsizetype fim = i;
        while (fim < todas.size() && todas[fim].funcionario == todas[i].funcionario)
            ++fim;
        QList<Ponto::Marcacao> linhas;
        for (qsizetype k = i; k < fim; ++k) {
            Ponto::Marcacao m;
            // The windows are looked up by these ids. 2t is turn t's entry and 2t+1 is its exit.
            m.id = k - i; // the row's place: turn (k - i) / 2
            m.tipo = todas[k].tipo;
            m.dataDefinida = dia;
            m.horaDefinida = todas[k].hora;
            m.diaPrevisto = dia.addDays(todas[k].diaSeguinte ? 1 : 0);
            linhas.append(m);
        }
        const QList<Ponto::Prazo> prazos = Ponto::janelasDasLinhas(linhas, tolerancia);
        QHash<qint64, Ponto::Prazo> porLinha;
        for (const Ponto::Prazo &p : prazos)
            porLinha.insert(p.chave, p);
        const qsizetype nTurnos = (fim - i) / 2;
        QList<bool> deixar(nTurnos, false);
        auto noCalendario = [](const QDateTime &d) { return Ponto::noCalendario(d.date(), d.time()); };
        // A turn worked in free mode: the one whose window holds a free punch, nearest to its rows.
        for (const qint64 batida : livres.value(todas[i].funcionario)) {
            // A punch counts only inside the entry row's window. Among the turns that qualify, the
            // one whose entry or exit expected moment is nearest wins, and ties keep the earlier
            // turn. Example: for a punch at 12:55 against turns 08:00–12:00 and 13:00–17:00, the
            // distances are 55 minutes and 5 minutes, so the second turn wins.
            qsizetype melhor = -1;
            qint64 distancia = 0;
            for (qsizetype t = 0; t < nTurnos; ++t) {
                const Ponto::Prazo &e = porLinha[2 * t], &s = porLinha[2 * t + 1];
                if (batida < noCalendario(e.inicio) || batida > noCalendario(e.fim))
                    continue;
                const qint64 d = std::min(std::abs(batida - noCalendario(e.previsto)),
                                          std::abs(batida - noCalendario(s.previsto)));
                if (melhor < 0 || d < distancia) {
                    melhor = t;
                    distancia = d;
                }
            }
            if (melhor >= 0)
                deixar[melhor] = true;
        }
        // A turn is written only if it was not worked in free mode and its entry window ends at or
        // after `agora`.
        for (qsizetype t = 0; t < nTurnos; ++t)
            if (!deixar[t] && noCalendario(porLinha[2 * t].fim) >= agoraS)
                r << todas[i + 2 * t] << todas[i + 2 * t + 1];
        i = fim;
    }
    return r;
}

bool diaPreparado(ConexaoBanco &conexao, const QDate &dia)
{
    // The day counts as prepared when any row of it matches kCondicaoPrevista; free-mode punches
    // do not count.
    return !conexao
                .ler(QStringLiteral("SELECT FIRST 1 P.ID_PONTO FROM PONTO P WHERE P.DATA_DEFINIDA = ? AND ")
                         + Ponto::kCondicaoPrevista,
                     {dia})
                .vazia();
}

namespace {

// Takes the lock on the day: a second workstation waits here, and after the
// first commits it starts again and finds the work done.
void travarDia(ConexaoBanco &conexao)
{
    // The lock is held until the enclosing transaction ends, so it must come before the second
    // reads in each caller.
    conexao.ler(QStringLiteral("SELECT ID_PARAMETROS FROM PARAMETROS WITH LOCK"));
}

// The rows, once the lock is held and found still to be written.
int inserir(ConexaoBanco &conexao, const QDate &dia, const QList<Prevista> &previstas)
{
    const QString sql = QStringLiteral("INSERT INTO PONTO (ID_FUNCIONARIO, HORA_DEFINIDA, DATA_DEFINIDA, TIPO, "
                                       "DATA_PREVISTA) VALUES (?, ?, ?, ?, ?)");
    // DATA_DEFINIDA is always the day. DATA_PREVISTA moves to the next day for an exit that
    // crosses midnight.
    for (const Prevista &p : previstas)
        conexao.executar(sql, {p.funcionario, p.hora, dia, p.tipo, dia.addDays(p.diaSeguinte ? 1 : 0)});
    // The count is the number of rows passed in, one INSERT each.
    return int(previstas.size());
}

// The open entries whose window is over, and the end of the first window
// still running.
struct Vencidas {
    QList<qint64> chaves;
    QDateTime proximo;
};

Vencidas vencidas(ConexaoBanco &conexao, const QDateTime &agora)
{
    Vencidas v;
    for (const Ponto::Prazo &p : Ponto::prazosAbertas(conexao)) {
        // A window ending exactly at `agora` is still running and can become the next deadline.
        if (agora > p.fim)
            v.chaves.append(p.chave);
        else if (!v.proximo.isValid() || p.fim < v.proximo)
            v.proximo = p.fim;
    }
    return v;
}

Resultado rodar(ConexaoBanco &conexao, const QDateTime &agora, const QString &login, bool doDia)
{
    const QDate hoje = agora.date();
    // Nothing to write: no lock, no transaction of writes.
    const Vencidas antes = vencidas(conexao, agora);
    // The cheap checks run first: aEscrever's three queries run only when doDia is set and the day
    // is not yet prepared.
    if (antes.chaves.isEmpty() && (!doDia || diaPreparado(conexao, hoje) || aEscrever(conexao, hoje, agora).isEmpty())) {
        Resultado r;
        r.proximoPrazo = antes.proximo;
        return r;
    }

    return conexao.emTransacao([&] {
        travarDia(conexao);
        Resultado r;
        // This check is repeated under the lock, so a workstation that waited finds the rows the
        // first one committed and writes nothing.
        if (doDia && !diaPreparado(conexao, hoje))
            r.previstas = inserir(conexao, hoje, aEscrever(conexao, hoje, agora));
        // After today's entries: the window of yesterday's last exit ends
        // at the employee's first entry of today.
        const Vencidas v = vencidas(conexao, agora);
        // The keys are read under the lock, so two workstations do not close the same absence
        // twice.
        r.faltas = Ponto::fecharFaltas(conexao, v.chaves, login);
        r.proximoPrazo = v.proximo;
        return r;
    });
}

} // namespace

int escreverDia(ConexaoBanco &conexao, const QDate &dia, const QDateTime &agora)
{
    return conexao.emTransacao([&] {
        travarDia(conexao);
        return inserir(conexao, dia, aEscrever(conexao, dia, agora));
    });
}

int escreverDoFuncionario(ConexaoBanco &conexao, qint64 funcionario, const QDate &dia, const QDateTime &agora)
{
    // This checks only this employee's rows through the employee/day index, and opens no
    // transaction when there is nothing to do.
    if (!conexao
             .ler(QStringLiteral("SELECT FIRST 1 P.ID_PONTO FROM PONTO P WHERE P.ID_FUNCIONARIO = ? AND "
                                 "P.DATA_DEFINIDA = ? AND ")
                      + Ponto::kCondicaoPrevista + QStringLiteral(" PLAN (P INDEX (IDX_PONTO_FUNC_DEFINIDA))"),
                  {Ponto::chaveTexto(funcionario), dia})
             .vazia()
        || aEscrever(conexao, dia, agora, funcionario).isEmpty())
        return 0;
    return conexao.emTransacao([&] {
        travarDia(conexao);
        // There is no diaPreparado check here. aEscrever already skips an employee whose rows
        // another workstation committed before the lock was released.
        return inserir(conexao, dia, aEscrever(conexao, dia, agora, funcionario));
    });
}

Resultado preparar(ConexaoBanco &conexao, const QDateTime &agora, const QString &login)
{
    return rodar(conexao, agora, login, true);
}

Resultado fecharVencidas(ConexaoBanco &conexao, const QDateTime &agora, const QString &login)
{
    return rodar(conexao, agora, login, false);
}

// In free mode nothing is expected, so tick never prepares a day.
bool devePreparar() { return Ponto::modoAtual() == Ponto::Modo::Previsto; }

Resultado Controle::tick(ConexaoBanco &conexao, const QDateTime &agora, const QString &login)
{
    const QDate hoje = agora.date();
    Resultado r;
    // A day this workstation has not done yet: its own record of the day,
    // not the main window's, which the one-minute timer may already have
    // moved to the new day.
    if (m_feito != hoje && devePreparar()) {
        r = preparar(conexao, agora, login);
        // Prepared now, or found prepared: nothing left for today.
        m_feito = hoje;
    } else if (m_prazo.isValid() && agora > m_prazo) {
        // An entry left open has run out of time.
        r = fecharVencidas(conexao, agora, login);
    } else {
        // m_prazo is left unchanged, so a pending deadline still fires on a later tick.
        return {};
    }
    // An invalid deadline means no open entry is left, and the absence branch stays off until the
    // date changes.
    m_prazo = r.proximoPrazo;
    return r;
}

} // namespace PontoAutomatico
