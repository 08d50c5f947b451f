#include "core/Diarias.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/UnitDM.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace Diarias {

namespace {

// The first night the postings owe a stay that arrived on `entrada`: the
// day of the last posting that reached it (`alcancada`: every night before
// it was posted to it), else the day after its arrival (the check-in
// charged the arrival's night), and never a day before the first posted
// day `primeiroPostado`. Invalid (nothing owed) for a stay without an
// arrival and before any posting.
QDate primeiraDevida(const QDate &entrada, const QDate &alcancada, const QDate &primeiroPostado)
{
    if (!entrada.isValid() || !primeiroPostado.isValid())
        return {};
    QDate d = std::max(entrada.addDays(1), primeiroPostado);
    if (alcancada.isValid() && alcancada > d)
        d = alcancada;
    return d;
}

// The nights owed from `primeira` up to the night before `dia`, on the dates
// the stay has no night of.
QList<Noite> devidas(const QDate &primeira, const QDate &dia, const QSet<QDate> &datas, Dinheiro valor, qint64 pessoas)
{
    QList<Noite> r;
    if (!primeira.isValid())
        return r;
    for (QDate d = primeira; d < dia; d = d.addDays(1))
        if (!datas.contains(d))
            r.append({d, valor, pessoas});
    return r;
}

} // namespace

bool diaJaRegistrado(const ErroBanco &e)
{
    return e.texto().contains(QLatin1String("UNQ_ATUALIZACAO_DATA"), Qt::CaseInsensitive);
}

bool postadas(ConexaoBanco &c, const QDate &hoje)
{
    return !c.ler(QStringLiteral("SELECT FIRST 1 DATA FROM ATUALIZACAO WHERE DATA = ?"), {hoje}).vazia();
}

Postagem lancar(ConexaoBanco &c, const QDate &hoje)
{
    return c.emTransacao([&] {
        Postagem p;
        // The lock on the day: a second posting of the same day waits here
        // until this transaction ends, then finds the day taken.
        try {
            c.executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES (?)"), {hoje});
        } catch (const ErroBanco &e) {
            if (diaJaRegistrado(e))
                return p;
            throw;
        }
        p.registrada = true;

        const QDate ontem = hoje.addDays(-1);
        const QDate primeiro =
            c.ler(QStringLiteral("SELECT MIN(DATA) AS DATA FROM ATUALIZACAO")).data(QStringLiteral("DATA"));

        // Each open stay locked while its nights are posted: a check-out or a
        // cancellation under way on another workstation is waited for. A
        // stay that workstation closed meanwhile may still come back from
        // the locking read, so which of the held stays are open is read
        // again once they are all held: a stay closed here cannot receive a
        // night.
        QSet<qint64> travadas;
        for (const Linha &l : c.lerTodas(QStringLiteral("SELECT ID_WALK_IN FROM WALK_IN WHERE BAIXA = 'N' AND "
                                                        "EXCLUIDO = 'N' AND DATA_ENTRADA < ? WITH LOCK"),
                                         {ontem}))
            travadas.insert(l.inteiro(QStringLiteral("ID_WALK_IN")));
        struct Aberta {
            qint64 id;
            QDate primeira; // the first night owed
            Dinheiro valor;
            qint64 pessoas;
        };
        QList<Aberta> abertas;
        QDate desde; // the first night owed to any of them
        for (const Linha &e : c.lerTodas(QStringLiteral("SELECT ID_WALK_IN, DATA_ENTRADA, ULTIMO_LANCAMENTO, "
                                                        "VALOR_DIARIA, QTD_ADULTOS FROM WALK_IN WHERE BAIXA = 'N' AND "
                                                        "EXCLUIDO = 'N' AND DATA_ENTRADA < ? ORDER BY ID_WALK_IN"),
                                         {ontem})) {
            const qint64 id = e.inteiro(QStringLiteral("ID_WALK_IN"));
            if (!travadas.contains(id))
                continue; // opened after the lock: its nights wait for the next posting
            const Aberta a{id,
                           primeiraDevida(e.data(QStringLiteral("DATA_ENTRADA")),
                                          e.data(QStringLiteral("ULTIMO_LANCAMENTO")), primeiro),
                           e.dinheiro(QStringLiteral("VALOR_DIARIA")), e.inteiro(QStringLiteral("QTD_ADULTOS"))};
            if (a.primeira.isValid() && (!desde.isValid() || a.primeira < desde))
                desde = a.primeira;
            abertas.append(a);
        }
        // The nights the open stays already have in the period.
        QHash<qint64, QSet<QDate>> existentes;
        if (desde.isValid() && desde <= ontem)
            for (const Linha &o : c.lerTodas(
                     QStringLiteral("SELECT O.ID_ENTRADA, O.DATA FROM OCUPACAO O JOIN WALK_IN W ON W.ID_WALK_IN = "
                                    "O.ID_ENTRADA WHERE W.BAIXA = 'N' AND W.EXCLUIDO = 'N' AND O.DATA BETWEEN ? AND ?"),
                     {desde, ontem}))
                existentes[o.inteiro(QStringLiteral("ID_ENTRADA"))].insert(o.data(QStringLiteral("DATA")));

        for (const Aberta &a : abertas) {
            const QList<Noite> noites = devidas(a.primeira, hoje, existentes.value(a.id), a.valor, a.pessoas);
            for (const Noite &n : noites)
                gravar(c, a.id, n);
            if (!noites.isEmpty()) {
                ++p.estadias;
                p.noites += int(noites.size());
            }
        }
        // Reached by today's posting: a night before today they lack from
        // now on was left out by the desk. The held stays only, a few
        // hundred to a statement.
        constexpr qsizetype kPorComando = 500;
        for (qsizetype i = 0; i < abertas.size(); i += kPorComando) {
            const qsizetype n = std::min(kPorComando, abertas.size() - i);
            Valores v{hoje, hoje};
            for (qsizetype j = i; j < i + n; ++j)
                v << abertas[j].id;
            c.executar(QStringLiteral("UPDATE WALK_IN SET ULTIMO_LANCAMENTO = ? WHERE (ULTIMO_LANCAMENTO IS NULL OR "
                                      "ULTIMO_LANCAMENTO < ?) AND ID_WALK_IN IN (%1)")
                           .arg(QStringList(n, QStringLiteral("?")).join(QStringLiteral(", "))),
                       v);
        }
        return p;
    });
}

QList<Noite> naoLancadas(ConexaoBanco &c, qint64 idEntrada, const QDate &dia, const QSet<QDate> &datas)
{
    if (!dia.isValid())
        return {};
    const Linha w = c.ler(QStringLiteral("SELECT (SELECT MIN(DATA) FROM ATUALIZACAO) AS PRIMEIRO, DATA_ENTRADA, "
                                         "ULTIMO_LANCAMENTO, VALOR_DIARIA, QTD_ADULTOS FROM WALK_IN WHERE ID_WALK_IN = ?"),
                          {idEntrada});
    return devidas(primeiraDevida(w.data(QStringLiteral("DATA_ENTRADA")), w.data(QStringLiteral("ULTIMO_LANCAMENTO")),
                                  w.data(QStringLiteral("PRIMEIRO"))),
                   dia, datas, w.dinheiro(QStringLiteral("VALOR_DIARIA")), w.inteiro(QStringLiteral("QTD_ADULTOS")));
}

void gravar(ConexaoBanco &c, qint64 idEntrada, const Noite &n)
{
    c.executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, ?, ?)"),
               {idEntrada, n.data, n.valor.paraBanco(), n.pessoas});
}

bool Controle::tick(const QDate &hoje) { return tick(DM->Conexao, hoje); }

bool Controle::tick(ConexaoBanco &c, const QDate &hoje)
{
    // Before the login the settings record is not loaded yet: the flag is
    // read from the database.
    const QString motel = tParametros().carregado()
        ? tParametros().texto(QStringLiteral("MODO_MOTEL"))
        : c.ler(QStringLiteral("SELECT FIRST 1 MODO_MOTEL FROM PARAMETROS")).texto(QStringLiteral("MODO_MOTEL"));
    m_motel = motel == QLatin1String("S");
    if (m_motel)
        return false; // motel stays are charged by their own computation
    Sessao &s = Sessao::atual();
    if (s.ServidorAtualizado) {
        atualizando = false;
        m_falhou = {};
        return false;
    }
    if (s.AuxNomePC != QLatin1String("SERVIDOR")) {
        s.ServidorAtualizado = postadas(c, hoje);
        return true;
    }
    if (atualizando && (!m_falhou.isValid() || Relogio::agora() < m_falhou.addSecs(kNovaTentativaS)))
        return true;
    atualizando = true;
    // Posted here or, a moment earlier, by another workstation of the same name.
    try {
        lancar(c, hoje);
    } catch (...) {
        m_falhou = Relogio::agora();
        m_falhas.falhou(std::current_exception());
        return true;
    }
    m_falhou = {};
    m_falhas.terminou();
    s.ServidorAtualizado = true;
    return true;
}

} // namespace Diarias
