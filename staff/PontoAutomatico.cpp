#include "staff/PontoAutomatico.h"
#include "base/UnitDM.h"

namespace PontoAutomatico {

QList<Prevista> previstasDoDia(ConexaoBanco &conexao, const QDate &hoje, qint64 funcionario)
{
    const int diaSemana = hoje.dayOfWeek(); // 6 Saturday, 7 Sunday
    const QString sql = QStringLiteral(
        "SELECT ID_FUNCIONARIO, TURNO_1_ENT, TURNO_1_SAI, TURNO_2_ENT, TURNO_2_SAI, TURNO_3_ENT, TURNO_3_SAI, "
        "SOLICITA_PONTO, SOLICITA_PONTO_SAB, SOLICITA_PONTO_DOM FROM FUNCIONARIO "
        "WHERE SOLICITA_PONTO = 'S' AND ID_FUNCIONARIO NOT IN (SELECT ID_FUNCIONARIO FROM ANULACAO)%1 "
        "ORDER BY ID_FUNCIONARIO");
    const auto funcionarios = funcionario > 0 ? conexao.lerTodas(sql.arg(QStringLiteral(" AND ID_FUNCIONARIO = ?")),
                                                                 {funcionario})
                                              : conexao.lerTodas(sql.arg(QString()));
    const QTime zero(0, 0, 0);
    QList<Prevista> l;
    for (const Linha &f : funcionarios) {
        if (diaSemana == 6 && f.texto(QStringLiteral("SOLICITA_PONTO_SAB")) != QLatin1String("S"))
            continue;
        if (diaSemana == 7 && f.texto(QStringLiteral("SOLICITA_PONTO_DOM")) != QLatin1String("S"))
            continue;
        const QString chave = f.texto(QStringLiteral("ID_FUNCIONARIO"));
        for (int turno = 1; turno <= 3; ++turno) {
            const QTime e = f.hora(QStringLiteral("TURNO_%1_ENT").arg(turno));
            const QTime s = f.hora(QStringLiteral("TURNO_%1_SAI").arg(turno));
            const QTime entrada = e.isValid() ? e : zero, saida = s.isValid() ? s : zero;
            if (entrada == zero && saida == zero)
                continue;
            l.append({chave, entrada, QStringLiteral("E")});
            l.append({chave, saida, QStringLiteral("S"), saida < entrada});
        }
    }
    return l;
}

bool diaPreparado(ConexaoBanco &conexao, const QDate &dia)
{
    return !conexao.ler(QStringLiteral("SELECT FIRST 1 ID_PONTO FROM PONTO WHERE DATA_DEFINIDA = ?"), {dia}).vazia();
}

namespace {

// Takes the lock on the day: a second workstation waits here, and after the
// first commits it starts again and finds the work done.
void travarDia(ConexaoBanco &conexao)
{
    conexao.ler(QStringLiteral("SELECT ID_PARAMETROS FROM PARAMETROS WITH LOCK"));
}

// The day's rows, once the lock is held and the day found without any.
int inserirDia(ConexaoBanco &conexao, const QDate &dia)
{
    int n = 0;
    const QString sql = QStringLiteral("INSERT INTO PONTO (ID_FUNCIONARIO, HORA_DEFINIDA, DATA_DEFINIDA, TIPO, "
                                       "DATA_PREVISTA) VALUES (?, ?, ?, ?, ?)");
    for (const Prevista &p : previstasDoDia(conexao, dia)) {
        conexao.executar(sql, {p.funcionario, p.hora, dia, p.tipo, dia.addDays(p.diaSeguinte ? 1 : 0)});
        ++n;
    }
    return n;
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
    if (antes.chaves.isEmpty()
        && (!doDia || diaPreparado(conexao, hoje) || previstasDoDia(conexao, hoje).isEmpty())) {
        Resultado r;
        r.proximoPrazo = antes.proximo;
        return r;
    }

    return conexao.emTransacao([&] {
        travarDia(conexao);
        Resultado r;
        if (doDia && !diaPreparado(conexao, hoje))
            r.previstas = inserirDia(conexao, hoje);
        // After today's entries: the window of yesterday's last entry ends
        // halfway to the employee's first entry of today.
        const Vencidas v = vencidas(conexao, agora);
        r.faltas = Ponto::fecharFaltas(conexao, v.chaves, login);
        r.proximoPrazo = v.proximo;
        return r;
    });
}

} // namespace

int escreverDia(ConexaoBanco &conexao, const QDate &dia)
{
    return conexao.emTransacao([&] {
        travarDia(conexao);
        return diaPreparado(conexao, dia) ? 0 : inserirDia(conexao, dia);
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
        return {};
    }
    m_prazo = r.proximoPrazo;
    return r;
}

} // namespace PontoAutomatico
