#include "core/Diarias.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/UnitDM.h"

#include <QSet>

namespace Diarias {

namespace {

// The first night the posting owes a stay that arrived on `entrada` when it
// posts from the last posted day `ultimo`: the check-in charged the
// arrival's night.
QDate primeiraDevida(const QDate &ultimo, const QDate &entrada)
{
    return entrada.isValid() && entrada >= ultimo ? entrada.addDays(1) : ultimo;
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

        const QDate ultimo = c.ler(QStringLiteral("SELECT MAX(DATA) AS DATA FROM ATUALIZACAO WHERE DATA < ?"),
                                             {hoje})
                                 .data(QStringLiteral("DATA"));
        const QDate ontem = hoje.addDays(-1);
        if (!ultimo.isValid())
            return p; // the first day: nothing before today to post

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
        const auto estadias = c.lerTodas(
            QStringLiteral("SELECT ID_WALK_IN, DATA_ENTRADA, VALOR_DIARIA, QTD_ADULTOS FROM WALK_IN "
                           "WHERE BAIXA = 'N' AND EXCLUIDO = 'N' AND DATA_ENTRADA < ? ORDER BY ID_WALK_IN"),
            {ontem});
        // The nights the open stays already have in the period.
        QSet<QPair<qint64, QDate>> existentes;
        for (const Linha &o : c.lerTodas(
                 QStringLiteral("SELECT O.ID_ENTRADA, O.DATA FROM OCUPACAO O JOIN WALK_IN W ON W.ID_WALK_IN = O.ID_ENTRADA "
                                "WHERE W.BAIXA = 'N' AND W.EXCLUIDO = 'N' AND O.DATA BETWEEN ? AND ?"),
                 {ultimo, ontem}))
            existentes.insert({o.inteiro(QStringLiteral("ID_ENTRADA")), o.data(QStringLiteral("DATA"))});

        for (const Linha &e : estadias) {
            const qint64 id = e.inteiro(QStringLiteral("ID_WALK_IN"));
            if (!travadas.contains(id))
                continue; // opened after the lock: its nights wait for the next posting
            int lancadas = 0;
            for (QDate d = primeiraDevida(ultimo, e.data(QStringLiteral("DATA_ENTRADA"))); d <= ontem; d = d.addDays(1)) {
                if (existentes.contains({id, d}))
                    continue;
                gravar(c, id, {d, e.dinheiro(QStringLiteral("VALOR_DIARIA")), e.inteiro(QStringLiteral("QTD_ADULTOS"))});
                ++lancadas;
            }
            if (lancadas > 0) {
                ++p.estadias;
                p.noites += lancadas;
            }
        }
        return p;
    });
}

QList<Noite> naoLancadas(ConexaoBanco &c, qint64 idEntrada, const QDate &dia, const QSet<QDate> &datas)
{
    if (!dia.isValid())
        return {};
    const Linha w = c.ler(QStringLiteral("SELECT (SELECT MAX(DATA) FROM ATUALIZACAO) AS ULTIMO, DATA_ENTRADA, "
                                         "VALOR_DIARIA, QTD_ADULTOS FROM WALK_IN WHERE ID_WALK_IN = ?"),
                          {idEntrada});
    const QDate ultimo = w.data(QStringLiteral("ULTIMO"));
    const QDate entrada = w.data(QStringLiteral("DATA_ENTRADA"));
    if (!ultimo.isValid() || ultimo >= dia || !entrada.isValid())
        return {};
    QList<Noite> r;
    for (QDate d = primeiraDevida(ultimo, entrada); d < dia; d = d.addDays(1))
        if (!datas.contains(d))
            r.append({d, w.dinheiro(QStringLiteral("VALOR_DIARIA")), w.inteiro(QStringLiteral("QTD_ADULTOS"))});
    return r;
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
