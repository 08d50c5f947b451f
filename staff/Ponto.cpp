#include "staff/Ponto.h"
#include "staff/PontoAutomatico.h"

#include "base/Caminhos.h"
#include "base/Parametros.h"
#include "base/Sessao.h"
#include "base/UnitLog.h"
#include "base/Grade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Ponto {

namespace {

qint64 segundos(const QTime &t) { return t.isValid() ? QTime(0, 0).secsTo(t) : 0; }

// Seconds from the expected moment to the punched one (negative: earlier).
qint64 diferenca(const Marcacao &m) { return m.marcado() - m.previsto(); }

QString login() { return Sessao::atual().login.left(10); }

QString textoMapa(const QVariantMap &l, const char *campo)
{
    QString t = l.value(QString::fromLatin1(campo)).toString();
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

} // namespace

QString chaveTexto(qint64 funcionario) { return QString::number(funcionario); }

// Expected entries: the day written with the row; free punching: the day punched.
QString colunaDiaPrevisto(Modo modo)
{
    if (modo == Modo::Livre)
        return QStringLiteral("COALESCE(P.DATA, P.DATA_DEFINIDA) AS DIA_PREVISTO");
    return QStringLiteral("COALESCE(P.DATA_PREVISTA, P.DATA_DEFINIDA, P.DATA) AS DIA_PREVISTO");
}

QString selectMarcacoes(Modo modo)
{
    return QStringLiteral("SELECT P.*, ") + colunaDiaPrevisto(modo) + QStringLiteral(" FROM PONTO P");
}

qint64 noCalendario(const QDate &dia, const QTime &hora) { return dia.toJulianDay() * 86400 + segundos(hora); }

QDateTime doCalendario(qint64 s)
{
    return QDateTime(QDate::fromJulianDay(s / 86400), QTime(0, 0).addSecs(int(s % 86400)));
}

qint64 Marcacao::previsto() const
{
    // Only the one rule gives a row's day: a reading that left it out is a fault.
    if (!diaPrevisto.isValid())
        throw std::logic_error("PONTO row " + std::to_string(id) + " read without DIA_PREVISTO");
    return noCalendario(diaPrevisto, horaDefinida);
}

bool antesNoTempo(const Marcacao &a, const Marcacao &b)
{
    const qint64 pa = a.previsto(), pb = b.previsto();
    if (pa != pb)
        return pa < pb;
    if (a.tipo != b.tipo)
        return a.tipo == QLatin1String("S");
    return a.id < b.id;
}

qint64 Marcacao::marcado() const { return noCalendario(data, hora); }

const QString kJuncaoFuncionario = QStringLiteral("P.ID_FUNCIONARIO = CAST(F.ID_FUNCIONARIO AS VARCHAR(14))");
const QString kCondicaoBatida = QStringLiteral("P.DATA IS NOT NULL AND P.MARCACAO_AUTO IS DISTINCT FROM 'S'");

Tolerancias tolerancias()
{
    return {segundos(tParametros().hora(QStringLiteral("TOLERANCIA_ATRASO"))),
            segundos(tParametros().hora(QStringLiteral("TOLERANCIA_PONTO")))};
}

Marcacao Marcacao::de(const Linha &l)
{
    Marcacao m;
    m.id = l.inteiro(QStringLiteral("ID_PONTO"));
    m.funcionario = l.texto(QStringLiteral("ID_FUNCIONARIO"));
    m.dataDefinida = l.data(QStringLiteral("DATA_DEFINIDA"));
    m.horaDefinida = l.hora(QStringLiteral("HORA_DEFINIDA"));
    m.tipo = l.texto(QStringLiteral("TIPO"));
    m.data = l.data(QStringLiteral("DATA"));
    m.hora = l.hora(QStringLiteral("HORA"));
    m.obs = l.texto(QStringLiteral("OBS"));
    m.usuario = l.texto(QStringLiteral("USUARIO"));
    m.marcacaoAuto = l.texto(QStringLiteral("MARCACAO_AUTO"));
    m.abonado = l.texto(QStringLiteral("ABONADO"));
    m.foto = l.texto(QStringLiteral("FOTO"));
    m.diaPrevisto = l.data(QStringLiteral("DIA_PREVISTO"));
    return m;
}

Marcacao Marcacao::de(const QVariantMap &l)
{
    Marcacao m;
    m.id = l.value(QStringLiteral("ID_PONTO")).toLongLong();
    m.funcionario = textoMapa(l, "ID_FUNCIONARIO");
    m.dataDefinida = l.value(QStringLiteral("DATA_DEFINIDA")).toDate();
    m.horaDefinida = l.value(QStringLiteral("HORA_DEFINIDA")).toTime();
    m.tipo = textoMapa(l, "TIPO");
    m.data = l.value(QStringLiteral("DATA")).toDate();
    m.hora = l.value(QStringLiteral("HORA")).toTime();
    m.obs = textoMapa(l, "OBS");
    m.usuario = textoMapa(l, "USUARIO");
    m.marcacaoAuto = textoMapa(l, "MARCACAO_AUTO");
    m.abonado = textoMapa(l, "ABONADO");
    m.foto = textoMapa(l, "FOTO");
    m.diaPrevisto = l.value(QStringLiteral("DIA_PREVISTO")).toDate();
    return m;
}

QString status(const Marcacao &m, const Tolerancias &t, Modo modo)
{
    if (modo == Modo::Livre)
        return m.abonado == QLatin1String("S") ? QStringLiteral("J") : QString();
    QString s;
    const bool marcada = m.marcacaoAuto == QLatin1String("N") && m.data.isValid() && m.hora.isValid();
    if (marcada && m.tipo == QLatin1String("E")) {
        const qint64 d = diferenca(m);
        if (d > t.atraso)
            s = QStringLiteral("A");
        else if (-d > t.extra)
            s = QStringLiteral("E"); // came in earlier than the tolerance
        else if (d <= t.extra)
            s = QStringLiteral("O");
        // otherwise later than the extra-time tolerance, not later than the lateness one: none
    } else if (marcada && m.tipo == QLatin1String("S")) {
        const qint64 d = diferenca(m);
        if (d < 0)
            s = QStringLiteral("A"); // no tolerance for leaving early
        else if (d <= t.extra)
            s = QStringLiteral("O");
        else
            s = QStringLiteral("E");
    }
    if (m.marcacaoAuto == QLatin1String("S") && segundos(m.hora) == segundos(m.horaDefinida))
        s = QStringLiteral("F");
    if (m.abonado == QLatin1String("S"))
        s = QStringLiteral("J");
    return s;
}

QString situacao(const QString &status)
{
    if (status == QLatin1String("O"))
        return QStringLiteral("MARCAÇÃO OK");
    if (status == QLatin1String("A"))
        return QStringLiteral("ATRASO OU SAÍDA ANT.");
    if (status == QLatin1String("E"))
        return QStringLiteral("HORA EXTRA");
    if (status == QLatin1String("F"))
        return QStringLiteral("FALTA");
    if (status == QLatin1String("J"))
        return QStringLiteral("ABONADO");
    return {};
}

std::optional<QColor> corStatus(const QString &status)
{
    if (status == QLatin1String("O"))
        return corBGR(kCorOk);
    if (status == QLatin1String("A"))
        return corBGR(kCorAtraso);
    if (status == QLatin1String("F"))
        return corBGR(kCorFalta);
    if (status == QLatin1String("E"))
        return corBGR(kCorExtra);
    if (status == QLatin1String("J"))
        return corBGR(kCorAbonado);
    return std::nullopt;
}

bool podeAbonar(const QString &status)
{
    return status == QLatin1String("F") || status == QLatin1String("E") || status == QLatin1String("A");
}

QString tipoPorExtenso(const QString &tipo)
{
    return tipo == QLatin1String("E") ? QStringLiteral("Entrada") : QStringLiteral("Saída");
}

// ------------------------------------------------------------------ listing

namespace {
const QString kSqlLivro = QStringLiteral(
    "SELECT P.ID_PONTO, P.ID_FUNCIONARIO, P.DATA, P.HORA, P.OBS, P.TIPO, P.HORA_DEFINIDA, P.FOTO, P.USUARIO, "
    "P.MARCACAO_AUTO, P.ABONADO, P.OK, P.DATA_DEFINIDA, F.NOME, "
    "CAST(CASE WHEN P.TIPO = 'E' THEN 'Entrada' ELSE 'Saída' END AS VARCHAR(7)) AS TP, %1 "
    "FROM PONTO P JOIN FUNCIONARIO F ON %2 WHERE %3 ORDER BY %4");
// Expected entries: a day's rows in the order they are expected, a night's
// entry before its exit. Free punching: the punches in the order they were
// punched, a punch typed later among them.
Consulta consultaLivro(const QString &condicao, const Valores &valores)
{
    const Modo modo = modoAtual();
    const QString ordem = modo == Modo::Livre
                              ? QStringLiteral("F.NOME, P.DATA, P.HORA, P.ID_PONTO")
                              : QStringLiteral("F.NOME, P.DATA_DEFINIDA, DIA_PREVISTO, P.HORA_DEFINIDA, P.DATA, P.HORA, "
                                               "P.TIPO DESC");
    const QString onde = modo == Modo::Livre ? kCondicaoBatida + QStringLiteral(" AND ") + condicao : condicao;
    return {kSqlLivro.arg(colunaDiaPrevisto(modo), kJuncaoFuncionario, onde, ordem), valores};
}
} // namespace

Consulta consultaDia(const QDate &dia)
{
    // A free punch belongs to the day it was punched for, not to the day it was typed on.
    if (modoAtual() == Modo::Livre)
        return consultaLivro(QStringLiteral("P.DATA = ?"), {dia});
    return consultaLivro(QStringLiteral("(P.DATA = ? OR P.DATA_DEFINIDA = ?)"), {dia, dia});
}

Consulta consultaFuncionario(qint64 funcionario)
{
    return consultaLivro(QStringLiteral("P.ID_FUNCIONARIO = ?"), {chaveTexto(funcionario)});
}

// ------------------------------------------------------------------ the punch window

namespace {

// How far a turn's window reaches beyond its first or last row towards the
// neighbouring row `distancia` seconds away: halfway, at most kPrazoMaximoS,
// at least the tolerance.
qint64 margem(qint64 distancia, qint64 tolerancia)
{
    return std::max(tolerancia, std::clamp(distancia / 2, qint64(0), kPrazoMaximoS));
}
// No neighbouring row: as far as kPrazoMaximoS.
constexpr qint64 kSemVizinha = 2 * kPrazoMaximoS;

// The windows of one employee's rows, put in time order here: each turn (an
// entry and the exit right after it, of the same day; otherwise a row by
// itself) shares one window.
QList<Prazo> janelas(QList<Marcacao> &linhas, qint64 tolerancia)
{
    std::sort(linhas.begin(), linhas.end(), antesNoTempo);
    QList<Prazo> prazos;
    for (qsizetype i = 0; i < linhas.size();) {
        qsizetype ultima = i;
        if (linhas[i].tipo == QLatin1String("E") && i + 1 < linhas.size()
            && linhas[i + 1].tipo == QLatin1String("S") && linhas[i + 1].dataDefinida == linhas[i].dataDefinida)
            ultima = i + 1;
        const qint64 comeco = linhas[i].previsto(), fimTurno = linhas[ultima].previsto();
        const qint64 antes = margem(i > 0 ? comeco - linhas[i - 1].previsto() : kSemVizinha, tolerancia);
        const qint64 depois =
            margem(ultima + 1 < linhas.size() ? linhas[ultima + 1].previsto() - fimTurno : kSemVizinha, tolerancia);
        for (qsizetype k = i; k <= ultima; ++k) {
            const Marcacao &m = linhas[k];
            prazos.append({m.id, m.tipo, m.dataDefinida, doCalendario(m.previsto()), doCalendario(comeco - antes),
                           doCalendario(fimTurno + depois)});
        }
        i = ultima + 1;
    }
    return prazos;
}

// The rows of the days from `desde` to `ate` (or on), of one employee or of
// all (the key as PONTO keeps it, or empty), by employee. The days' index
// is the only one the reading needs: no order asked of the database.
QMap<QString, QList<Marcacao>> linhasDosDias(ConexaoBanco &conexao, const QDate &desde, const QDate &ate,
                                             const QString &funcionario)
{
    QString sql = QStringLiteral("SELECT P.ID_PONTO, P.ID_FUNCIONARIO, P.DATA_DEFINIDA, P.HORA_DEFINIDA, P.TIPO, "
                                 "P.DATA, %1 FROM PONTO P WHERE P.DATA_DEFINIDA >= ?")
                      .arg(colunaDiaPrevisto(Modo::Previsto));
    Valores v{desde};
    if (ate.isValid()) {
        sql += QStringLiteral(" AND P.DATA_DEFINIDA <= ?");
        v.append(ate);
    }
    if (!funcionario.isEmpty()) {
        sql += QStringLiteral(" AND P.ID_FUNCIONARIO = ?");
        v.append(funcionario);
    }
    QMap<QString, QList<Marcacao>> r;
    for (const Linha &l : conexao.lerTodas(sql, v))
        r[l.texto(QStringLiteral("ID_FUNCIONARIO"))].append(Marcacao::de(l));
    return r;
}

} // namespace

QList<Prazo> prazosAbertas(ConexaoBanco &conexao, const QString &funcionario)
{
    // The employees with open rows, from the day before the oldest one's:
    // the row before it opens its window. Open rows are read by their
    // empty punch (the index on DATA, or the employee's and DATA).
    QHash<QString, QDate> desde;
    QDate primeiro;
    const QString soDele = funcionario.isEmpty() ? QString() : QStringLiteral(" AND P.ID_FUNCIONARIO = ?");
    for (const Linha &f : conexao.lerTodas(
             QStringLiteral("SELECT P.ID_FUNCIONARIO, P.DATA_DEFINIDA FROM PONTO P WHERE P.DATA IS NULL") + soDele,
             funcionario.isEmpty() ? Valores{} : Valores{funcionario})) {
        const QDate dia = f.data(QStringLiteral("DATA_DEFINIDA"));
        if (!dia.isValid())
            continue;
        QDate &d = desde[f.texto(QStringLiteral("ID_FUNCIONARIO"))];
        if (!d.isValid() || dia.addDays(-1) < d)
            d = dia.addDays(-1);
        if (!primeiro.isValid() || d < primeiro)
            primeiro = d;
    }
    QList<Prazo> prazos;
    if (desde.isEmpty())
        return prazos;

    // Their rows from that day on, in one reading.
    const qint64 tolerancia = tolerancias().extra;
    const QMap<QString, QList<Marcacao>> porFuncionario = linhasDosDias(conexao, primeiro, {}, funcionario);
    for (auto it = porFuncionario.cbegin(); it != porFuncionario.cend(); ++it) {
        const auto d = desde.constFind(it.key());
        if (d == desde.cend())
            continue;
        QList<Marcacao> linhas;
        for (const Marcacao &m : it.value())
            if (m.dataDefinida >= *d)
                linhas.append(m);
        const QList<Prazo> todas = janelas(linhas, tolerancia);
        for (qsizetype i = 0; i < todas.size(); ++i)
            if (linhas[i].aberta())
                prazos.append(todas[i]);
    }
    return prazos;
}

std::optional<Prazo> prazoDaMarcacao(ConexaoBanco &conexao, qint64 chave)
{
    const Linha l =
        conexao.ler(QStringLiteral("SELECT ID_FUNCIONARIO, DATA_DEFINIDA FROM PONTO WHERE ID_PONTO = ?"), {chave});
    const QDate dia = l.data(QStringLiteral("DATA_DEFINIDA"));
    if (l.vazia() || !dia.isValid())
        return std::nullopt;
    // The row's turn and the rows either side of it.
    QList<Marcacao> linhas = linhasDosDias(conexao, dia.addDays(-1), dia.addDays(1),
                                           l.texto(QStringLiteral("ID_FUNCIONARIO")))
                                 .value(l.texto(QStringLiteral("ID_FUNCIONARIO")));
    for (const Prazo &p : janelas(linhas, tolerancias().extra))
        if (p.chave == chave)
            return p;
    return std::nullopt;
}

int fecharFaltas(ConexaoBanco &conexao, const QList<qint64> &chaves, const QString &login)
{
    // The keys go in batches, each bound: two statements a batch, not a row.
    constexpr qsizetype kLote = 100;
    return conexao.emTransacao([&] {
        int fechadas = 0;
        for (qsizetype i = 0; i < chaves.size(); i += kLote) {
            const QList<qint64> lote = chaves.mid(i, kLote);
            Valores v;
            QStringList marcas;
            for (const qint64 chave : lote) {
                v.append(chave);
                marcas.append(QStringLiteral("?"));
            }
            const QString onde = QStringLiteral(" WHERE ID_PONTO IN (%1) AND DATA IS NULL").arg(marcas.join(u','));
            // A day excused in advance stays excused, with its justification
            // and the login of whoever excused it.
            fechadas += conexao.executar(
                QStringLiteral("UPDATE PONTO SET DATA = DATA_DEFINIDA, HORA = HORA_DEFINIDA, MARCACAO_AUTO = 'S'")
                    + onde + QStringLiteral(" AND ABONADO = 'S'"),
                v);
            fechadas += conexao.executar(
                QStringLiteral("UPDATE PONTO SET DATA = DATA_DEFINIDA, HORA = HORA_DEFINIDA, OBS = ?, USUARIO = ?, "
                               "MARCACAO_AUTO = 'S', ABONADO = 'N'")
                    + onde,
                Valores{QString::fromUtf8(kObsFalta), login.left(10)} + v);
        }
        return fechadas;
    });
}

// ------------------------------------------------------------------ punching

namespace {

// The employee's open rows as a punch at `momento` meets them, each list in
// time order: the ones it may fill, the ones whose window it is past, and
// the ones whose window is still to open.
struct Abertas {
    QList<Prazo> livres;
    QList<Prazo> vencidas;
    QList<Prazo> futuras;
};

Abertas abertasNoMomento(ConexaoBanco &conexao, const QString &func, const QDateTime &momento)
{
    Abertas r;
    for (const Prazo &p : prazosAbertas(conexao, func)) {
        if (momento > p.fim)
            r.vencidas.append(p);
        else if (momento >= p.inicio)
            r.livres.append(p);
        else
            r.futuras.append(p);
    }
    return r;
}

// The punch of today before a turn of tomorrow that begins at midnight (or
// soon after), while tomorrow is not prepared: whether it is within the
// window of the employee's first row of tomorrow. Reads only.
bool abreAmanha(ConexaoBanco &conexao, qint64 funcionario, const QDateTime &momento)
{
    const QDate amanha = momento.date().addDays(1);
    if (PontoAutomatico::diaPreparado(conexao, amanha))
        return false;
    // A day's first row is the entry of its earliest turn.
    std::optional<QTime> entrada;
    for (const PontoAutomatico::Prevista &p : PontoAutomatico::previstasDoDia(conexao, amanha, funcionario))
        if (p.tipo == QLatin1String("E") && (!entrada || p.hora < *entrada))
            entrada = p.hora;
    if (!entrada)
        return false;
    const qint64 primeira = noCalendario(amanha, *entrada);
    // The employee's last row in time.
    std::optional<Marcacao> ultima;
    const QString func = chaveTexto(funcionario);
    for (const Marcacao &m : linhasDosDias(conexao, momento.date().addDays(-1), {}, func).value(func))
        if (!ultima || antesNoTempo(*ultima, m))
            ultima = m;
    const qint64 antes = margem(ultima ? primeira - ultima->previsto() : kSemVizinha, tolerancias().extra);
    return noCalendario(momento.date(), momento.time()) >= primeira - antes;
}

// The kind of the employee's last punch, the latest written ("" when
// none): written under the employee's lock, whatever the clocks of the
// workstations that wrote them. The rows written in its last days (a free
// punch keeps the day it was written in DATA_DEFINIDA) are read first, and
// the rest only when they hold none.
constexpr int kDiasUltimaBatida = 7;
QString tipoDaUltimaBatida(ConexaoBanco &conexao, const QString &func, const QDate &hoje)
{
    const QString sql = QStringLiteral("SELECT FIRST 1 P.TIPO FROM PONTO P WHERE P.ID_FUNCIONARIO = ? AND ")
                        + kCondicaoBatida + QStringLiteral("%1 ORDER BY P.ID_PONTO DESC");
    Linha ultima =
        conexao.ler(sql.arg(QStringLiteral(" AND P.DATA_DEFINIDA >= ?")), {func, hoje.addDays(-kDiasUltimaBatida)});
    if (ultima.vazia())
        ultima = conexao.ler(sql.arg(QString()), {func});
    return ultima.vazia() ? QString() : ultima.texto(QStringLiteral("TIPO"));
}

} // namespace

Modo modoAtual() { return tParametros().sim(QStringLiteral("PONTO_DEFINIDO")) ? Modo::Previsto : Modo::Livre; }

qint64 codigoPrevisto(ConexaoBanco &conexao)
{
    return conexao.valor(QStringLiteral("SELECT GEN_ID(GEN_ID_PONTO, 0) FROM RDB$DATABASE")).toLongLong() + 1;
}

qint64 primeiraAberta(ConexaoBanco &conexao, qint64 funcionario, const QDateTime &momento)
{
    const Abertas a = abertasNoMomento(conexao, chaveTexto(funcionario), momento);
    return a.livres.isEmpty() ? 0 : a.livres.first().chave;
}

Registro marcar(ConexaoBanco &conexao, const Pedido &p)
{
    const QString func = chaveTexto(p.funcionario);
    return conexao.emTransacao([&] {
        Registro r;
        if (p.modo == Modo::Previsto) {
            const QDateTime momento(p.data, p.hora);
            Abertas abertas = abertasNoMomento(conexao, func, momento);
            if (abertas.livres.isEmpty() && p.data == p.hoje && abreAmanha(conexao, p.funcionario, momento)) {
                // Tomorrow's rows, written as the daily preparation writes
                // them (under its lock, once): this punch is the entry of a
                // turn that begins at midnight.
                PontoAutomatico::escreverDia(conexao, p.data.addDays(1));
                abertas = abertasNoMomento(conexao, func, momento);
            }
            if (abertas.livres.isEmpty()) {
                // Nothing written. The day is done when no row of it (or of
                // a day before) is left open; otherwise the punch is outside
                // the windows of the rows left.
                const auto doDia = [&](const Prazo &a) { return a.dia <= p.data; };
                if (std::any_of(abertas.vencidas.cbegin(), abertas.vencidas.cend(), doDia)
                    || std::any_of(abertas.futuras.cbegin(), abertas.futuras.cend(), doDia)) {
                    r.foraDoPrazo = true;
                    if (!abertas.futuras.isEmpty())
                        r.proxima = abertas.futuras.first();
                } else {
                    r.jaCumpriu = true;
                }
                return r;
            }
            QList<qint64> vencidas;
            for (const Prazo &a : abertas.vencidas)
                vencidas.append(a.chave);
            fecharFaltas(conexao, vencidas, login());
            for (const Prazo &a : abertas.livres) {
                // Filled only while still open: a row another workstation
                // filled meanwhile is passed over for the next one.
                const int n = conexao.executar(
                    QStringLiteral("UPDATE PONTO SET DATA = ?, HORA = ?, OBS = ?, USUARIO = ?, MARCACAO_AUTO = 'N', "
                                   "ABONADO = 'N' WHERE ID_PONTO = ? AND DATA IS NULL"),
                    {p.data, p.hora, p.obs, login(), a.chave});
                if (n == 1) {
                    r.chave = a.chave;
                    r.tipo = tipoPorExtenso(a.tipo);
                    break;
                }
            }
            if (r.chave == 0) {
                r.jaCumpriu = true;
                return r;
            }
        } else {
            // One punch of an employee at a time: the kind alternates after the last punch.
            conexao.ler(QStringLiteral("SELECT ID_FUNCIONARIO FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ? WITH LOCK"),
                            {p.funcionario});
            const QString tipo = tipoDaUltimaBatida(conexao, func, p.hoje) == QLatin1String("E")
                                     ? QStringLiteral("S")
                                     : QStringLiteral("E");
            r.chave = conexao
                          .valor(QStringLiteral("INSERT INTO PONTO (ID_FUNCIONARIO, HORA_DEFINIDA, DATA_DEFINIDA, TIPO, "
                                                "DATA, HORA, OBS, USUARIO, MARCACAO_AUTO, ABONADO) VALUES "
                                                "(?, '00:00:00', ?, ?, ?, ?, ?, ?, 'N', 'N') RETURNING ID_PONTO"),
                                 {func, p.hoje, tipo, p.data, p.hora, p.obs, login()})
                          .toLongLong();
            r.tipo = tipoPorExtenso(tipo);
        }
        RegistrarLog(conexao, QStringLiteral("Registrou Ponto de ") + r.tipo + QStringLiteral(" -> ")
                                      + QString::number(r.chave) + QStringLiteral(" (") + p.nome + QLatin1Char(')'));
        return r;
    });
}

namespace {
QString quando(const QDateTime &m)
{
    return m.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" às ")
        + m.time().toString(QStringLiteral("HH:mm:ss"));
}
} // namespace

QString mensagemForaDoPrazo(const QDateTime &momento, const Registro &r)
{
    QString t = kMsgForaDoPrazo + QStringLiteral(" Nenhuma marcação prevista do funcionário pode ser batida em ")
        + quando(momento);
    if (r.proxima)
        return t + QStringLiteral(".\nA próxima, ") + tipoPorExtenso(r.proxima->tipo) + QStringLiteral(" prevista para ")
            + quando(r.proxima->previsto) + QStringLiteral(", pode ser batida a partir de ") + quando(r.proxima->inicio)
            + QLatin1Char('.');
    return t + QStringLiteral(": o prazo das que estão abertas já acabou, e elas serão fechadas como falta.");
}

QString pastaFotos() { return Caminhos::naInstalacao(QStringLiteral("img\\pnt")); }

QString guardarFoto(ConexaoBanco &conexao, qint64 chave, const QString &arquivoJpg)
{
    if (chave <= 0 || !QFileInfo(arquivoJpg).isFile())
        return {};
    const QString pasta = pastaFotos();
    if (!QDir().mkpath(pasta))
        return {};
    const QString destino = QDir(pasta).filePath(QString::number(chave) + QStringLiteral(".jpg"));
    std::error_code erro;
    // A rename within one file system replaces an older photo of the key at once.
    std::filesystem::rename(QFile::encodeName(arquivoJpg).toStdString(), QFile::encodeName(destino).toStdString(),
                            erro);
    if (erro) {
        // Another file system: copy beside the destination, then swap it in.
        const QString provisorio = destino + QStringLiteral(".novo");
        QFile::remove(provisorio);
        if (!QFile::copy(arquivoJpg, provisorio))
            return {};
        std::filesystem::rename(QFile::encodeName(provisorio).toStdString(), QFile::encodeName(destino).toStdString(),
                                erro);
        if (erro) {
            QFile::remove(provisorio);
            return {};
        }
        QFile::remove(arquivoJpg);
    }
    conexao.emTransacao([&] {
        conexao.executar(QStringLiteral("UPDATE PONTO SET FOTO = ? WHERE ID_PONTO = ?"), {destino, chave});
    });
    return destino;
}

// ------------------------------------------------------------------ excusing and clearing

ResultadoAbono abonar(ConexaoBanco &conexao, const PedidoAbono &p, const Tolerancias &t)
{
    if (p.porPeriodo && p.ate < p.de)
        return ResultadoAbono::PeriodoInvalido;
    return conexao.emTransacao([&] {
        // Held, and judged as the book judges it, from its expected moment
        // (a free punch has none: nothing to excuse).
        const Modo modo = modoAtual();
        const Linha l =
            conexao.ler(selectMarcacoes(modo) + QStringLiteral(" WHERE P.ID_PONTO = ? WITH LOCK"), {p.chave});
        if (l.vazia() || !podeAbonar(status(Marcacao::de(l), t, modo)))
            return ResultadoAbono::NaoPode;
        const QString set = QStringLiteral("UPDATE PONTO SET OBS = ?, USUARIO = ?, ABONADO = 'S' WHERE ");
        if (p.porPeriodo)
            conexao.executar(set + QStringLiteral("ID_FUNCIONARIO = ? AND DATA_DEFINIDA >= ? AND DATA_DEFINIDA <= ?"),
                                 {p.justificativa, login(), l.texto(QStringLiteral("ID_FUNCIONARIO")), p.de, p.ate});
        else
            conexao.executar(set + QStringLiteral("ID_PONTO = ?"), {p.justificativa, login(), p.chave});
        RegistrarLog(conexao, QStringLiteral("Abonou Marcação de Funcionário - Código: ") + QString::number(p.chave));
        return ResultadoAbono::Feito;
    });
}

bool limparMarcacao(ConexaoBanco &conexao, qint64 chave)
{
    return conexao.emTransacao([&] {
        const Linha l = conexao.ler(QStringLiteral("SELECT DATA FROM PONTO WHERE ID_PONTO = ? WITH LOCK"), {chave});
        if (l.vazia() || l.nulo(QStringLiteral("DATA")))
            return false;
        conexao.executar(QStringLiteral("UPDATE PONTO SET DATA = NULL, HORA = NULL, OBS = NULL, USUARIO = NULL, "
                                            "MARCACAO_AUTO = NULL, ABONADO = NULL WHERE ID_PONTO = ?"),
                             {chave});
        RegistrarLog(conexao, QStringLiteral("Limpeza de Marcação - Código ") + QString::number(chave));
        return true;
    });
}

QString avisoLimpeza(ConexaoBanco &conexao, qint64 chave, const QDateTime &agora)
{
    // A free punch is never filled again: the next punch is a row of its own.
    if (modoAtual() == Modo::Livre)
        return QStringLiteral("(Aviso: Na marcação livre, a marcação limpa sai do livro e do relatório, e a próxima "
                              "marcação desse funcionário será registrada em um novo código!)");
    if (const std::optional<Prazo> prazo = prazoDaMarcacao(conexao, chave); prazo && agora > prazo->fim)
        return QStringLiteral("(Aviso: O prazo desta marcação acabou em ") + quando(prazo->fim)
            + QStringLiteral(": ela só receberá uma marcação digitada com data e hora até esse prazo; sem isso, "
                             "ela volta a ser falta na próxima marcação desse funcionário ou no próximo "
                             "fechamento do ponto!)");
    return QStringLiteral("(Aviso: A próxima marcação desse funcionário será registrada nesse código!)");
}

} // namespace Ponto
