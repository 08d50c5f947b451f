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
#include <tuple>

namespace Ponto {

namespace {

qint64 segundos(const QTime &t) { return t.isValid() ? QTime(0, 0).secsTo(t) : 0; }

// Seconds from the expected moment to the punched one (negative: earlier).
qint64 diferenca(const Marcacao &m) { return m.marcado() - m.previsto(); }

QString login() { return Sessao::atual().login.left(10); }

QString quando(const QDateTime &m)
{
    return m.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" às ")
        + m.time().toString(QStringLiteral("HH:mm:ss"));
}

QString textoMapa(const QVariantMap &l, const char *campo)
{
    QString t = l.value(QString::fromLatin1(campo)).toString();
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

} // namespace

QString chaveTexto(qint64 funcionario) { return QString::number(funcionario); }

// Expected entries: the day written with the row; a punch made in free
// mode, and with free punching every punch: the day punched.
QString colunaDiaPrevisto(Modo modo)
{
    if (modo == Modo::Livre)
        return QStringLiteral("COALESCE(P.DATA, P.DATA_DEFINIDA) AS DIA_PREVISTO");
    return QStringLiteral("IIF(P.LIVRE = 'S', COALESCE(P.DATA, P.DATA_DEFINIDA), "
                          "COALESCE(P.DATA_PREVISTA, P.DATA_DEFINIDA, P.DATA)) AS DIA_PREVISTO");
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
const QString kCondicaoPrevista = QStringLiteral("P.LIVRE IS DISTINCT FROM 'S'");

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
    m.livre = l.texto(QStringLiteral("LIVRE")) == QLatin1String("S");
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
    m.livre = textoMapa(l, "LIVRE") == QLatin1String("S");
    return m;
}

QString status(const Marcacao &m, const Tolerancias &t, Modo modo)
{
    if (modo == Modo::Livre || m.livre)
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
    "P.MARCACAO_AUTO, P.ABONADO, P.OK, P.DATA_DEFINIDA, P.LIVRE, F.NOME, "
    "CAST(CASE WHEN P.TIPO = 'E' THEN 'Entrada' ELSE 'Saída' END AS VARCHAR(7)) AS TP, %1 "
    "FROM PONTO P JOIN FUNCIONARIO F ON %2 WHERE %3 ORDER BY %4");
// Expected entries: a day's rows in the order they are expected, a night's
// entry before its exit, a punch made in free mode at its punch. Free
// punching: the punches in the order they were punched, a punch typed later
// among them.
Consulta consultaLivro(const QString &condicao, const Valores &valores)
{
    const Modo modo = modoAtual();
    const QString ordem = modo == Modo::Livre
                              ? QStringLiteral("F.NOME, P.DATA, P.HORA, P.ID_PONTO")
                              : QStringLiteral("F.NOME, IIF(P.LIVRE = 'S', P.DATA, P.DATA_DEFINIDA), DIA_PREVISTO, "
                                               "IIF(P.LIVRE = 'S', P.HORA, P.HORA_DEFINIDA), P.DATA, P.HORA, "
                                               "P.TIPO DESC");
    // A free punch cleared is no row of the book.
    const QString onde = (modo == Modo::Livre ? kCondicaoBatida
                                              : QStringLiteral("(") + kCondicaoPrevista
                                                    + QStringLiteral(" OR P.DATA IS NOT NULL)"))
        + QStringLiteral(" AND ") + condicao;
    return {kSqlLivro.arg(colunaDiaPrevisto(modo), kJuncaoFuncionario, onde, ordem), valores};
}
} // namespace

Consulta consultaDia(const QDate &dia)
{
    // A free punch belongs to the day it was punched for, not to the day it was typed on.
    if (modoAtual() == Modo::Livre)
        return consultaLivro(QStringLiteral("P.DATA = ?"), {dia});
    return consultaLivro(QStringLiteral("(P.DATA = ? OR P.DATA_DEFINIDA = ?) AND (") + kCondicaoPrevista
                             + QStringLiteral(" OR P.DATA = ?)"),
                         {dia, dia, dia});
}

Consulta consultaFuncionario(qint64 funcionario)
{
    return consultaLivro(QStringLiteral("P.ID_FUNCIONARIO = ?"), {chaveTexto(funcionario)});
}

// ------------------------------------------------------------------ the punch window

namespace {

// How far a turn's window reaches before its entry, towards the employee's
// row `distancia` seconds before it: halfway, at most kPrazoMaximoS, at
// least the tolerance.
qint64 margemAntes(qint64 distancia, qint64 tolerancia)
{
    return std::max(tolerancia, std::clamp(distancia / 2, qint64(0), kPrazoMaximoS));
}
// How far it reaches after its exit, towards the row `distancia` seconds
// after it: up to that row, at most kPrazoMaximoS, at least the tolerance.
qint64 margemDepois(qint64 distancia, qint64 tolerancia)
{
    return std::max(tolerancia, std::clamp(distancia, qint64(0), kPrazoMaximoS));
}
// No neighbouring row: as far as kPrazoMaximoS.
constexpr qint64 kSemVizinha = 2 * kPrazoMaximoS;

// One turn of an employee's rows in time order: its first and last row (an
// entry and the exit right after it, of the same day; otherwise a row by
// itself) and its window, in seconds of the calendar.
struct Turno {
    qsizetype primeira = 0, ultima = 0;
    qint64 inicio = 0, fim = 0;
};

// The turns of one employee's rows, put in time order here.
QList<Turno> turnos(QList<Marcacao> &linhas, qint64 tolerancia)
{
    std::sort(linhas.begin(), linhas.end(), antesNoTempo);
    QList<Turno> r;
    for (qsizetype i = 0; i < linhas.size();) {
        qsizetype ultima = i;
        if (linhas[i].tipo == QLatin1String("E") && i + 1 < linhas.size()
            && linhas[i + 1].tipo == QLatin1String("S") && linhas[i + 1].dataDefinida == linhas[i].dataDefinida)
            ultima = i + 1;
        const qint64 comeco = linhas[i].previsto(), fimTurno = linhas[ultima].previsto();
        const qint64 antes = margemAntes(i > 0 ? comeco - linhas[i - 1].previsto() : kSemVizinha, tolerancia);
        const qint64 depois = margemDepois(
            ultima + 1 < linhas.size() ? linhas[ultima + 1].previsto() - fimTurno : kSemVizinha, tolerancia);
        r.append({i, ultima, comeco - antes, fimTurno + depois});
        i = ultima + 1;
    }
    return r;
}

// The window of each row, put in time order here.
QList<Prazo> janelas(QList<Marcacao> &linhas, qint64 tolerancia)
{
    QList<Prazo> prazos;
    for (const Turno &t : turnos(linhas, tolerancia))
        for (qsizetype k = t.primeira; k <= t.ultima; ++k) {
            const Marcacao &m = linhas[k];
            prazos.append({m.id, m.tipo, m.dataDefinida, doCalendario(m.previsto()), doCalendario(t.inicio),
                           doCalendario(t.fim)});
        }
    return prazos;
}

// The expected rows of the days from `desde` to `ate` (or on), of one
// employee or of all (the key as PONTO keeps it, or empty), by employee,
// through the index of the days (of the employee's days): no order asked of
// the database.
QMap<QString, QList<Marcacao>> linhasDosDias(ConexaoBanco &conexao, const QDate &desde, const QDate &ate,
                                             const QString &funcionario)
{
    QString sql = QStringLiteral("SELECT P.ID_PONTO, P.ID_FUNCIONARIO, P.DATA_DEFINIDA, P.HORA_DEFINIDA, P.TIPO, "
                                 "P.DATA, %1 FROM PONTO P WHERE P.DATA_DEFINIDA >= ? AND %2")
                      .arg(colunaDiaPrevisto(Modo::Previsto), kCondicaoPrevista);
    Valores v{desde};
    if (ate.isValid()) {
        sql += QStringLiteral(" AND P.DATA_DEFINIDA <= ?");
        v.append(ate);
    }
    // One employee's through his days, whatever the statistics say (the
    // day's index alone would read every employee's rows from that day).
    if (!funcionario.isEmpty()) {
        sql += QStringLiteral(" AND P.ID_FUNCIONARIO = ? PLAN (P INDEX (IDX_PONTO_FUNC_DEFINIDA))");
        v.append(funcionario);
    } else {
        sql += QStringLiteral(" PLAN (P INDEX (IDX_PONTO_DATA_DEFINIDA))");
    }
    QMap<QString, QList<Marcacao>> r;
    for (const Linha &l : conexao.lerTodas(sql, v))
        r[l.texto(QStringLiteral("ID_FUNCIONARIO"))].append(Marcacao::de(l));
    return r;
}

} // namespace

QList<Prazo> janelasDasLinhas(QList<Marcacao> linhas, qint64 tolerancia) { return janelas(linhas, tolerancia); }

QList<Prazo> prazosAbertas(ConexaoBanco &conexao, const QString &funcionario)
{
    // The employees with open rows, from the day before the oldest one's:
    // the row before it opens its window. Open rows are read by their
    // empty punch (the index on DATA, or the employee's and DATA); a free
    // punch cleared is none.
    QHash<QString, QDate> desde;
    QDate primeiro;
    const QString soDele = funcionario.isEmpty()
                               ? QStringLiteral(" PLAN (P INDEX (IDX_PONTO_DATA))")
                               : QStringLiteral(" AND P.ID_FUNCIONARIO = ? PLAN (P INDEX (IDX_PONTO_FUNC_DATA))");
    for (const Linha &f : conexao.lerTodas(
             QStringLiteral("SELECT P.ID_FUNCIONARIO, P.DATA_DEFINIDA FROM PONTO P WHERE P.DATA IS NULL AND ")
                 + kCondicaoPrevista + soDele,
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
    const Linha l = conexao.ler(
        QStringLiteral("SELECT ID_FUNCIONARIO, DATA_DEFINIDA, LIVRE FROM PONTO WHERE ID_PONTO = ?"), {chave});
    const QDate dia = l.data(QStringLiteral("DATA_DEFINIDA"));
    if (l.vazia() || !dia.isValid() || l.texto(QStringLiteral("LIVRE")) == QLatin1String("S"))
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

// One punch of the employee as it is stored: its row, kind and moment.
struct Batida {
    qint64 chave = 0;
    QString tipo;
    qint64 momento = 0;
    bool livre = false; // made in free mode
};

// The employee's punches punched from `de` on (to `ate` when valid), in
// time order, read through the index of the employee and the day punched
// whatever the statistics say (the employee's key alone would read all his
// history).
QList<Batida> batidasDesde(ConexaoBanco &conexao, const QString &func, const QDate &de, const QDate &ate = {})
{
    QString sql = QStringLiteral("SELECT P.ID_PONTO, P.TIPO, P.DATA, P.HORA, P.LIVRE FROM PONTO P WHERE "
                                 "P.ID_FUNCIONARIO = ? AND P.DATA >= ?");
    Valores v{func, de};
    if (ate.isValid()) {
        sql += QStringLiteral(" AND P.DATA <= ?");
        v.append(ate);
    }
    sql += QStringLiteral(" AND ") + kCondicaoBatida + QStringLiteral(" PLAN (P INDEX (IDX_PONTO_FUNC_DATA))");
    QList<Batida> r;
    for (const Linha &l : conexao.lerTodas(sql, v))
        r.append({l.inteiro(QStringLiteral("ID_PONTO")), l.texto(QStringLiteral("TIPO")),
                  noCalendario(l.data(QStringLiteral("DATA")), l.hora(QStringLiteral("HORA"))),
                  l.texto(QStringLiteral("LIVRE")) == QLatin1String("S")});
    std::sort(r.begin(), r.end(), [](const Batida &a, const Batida &b) {
        return a.momento != b.momento ? a.momento < b.momento : a.chave < b.chave;
    });
    return r;
}

// The moment of the employee's punch less than kRepeticaoS from `momento`
// (the nearest), if any.
std::optional<qint64> repeticao(const QList<Batida> &batidas, qint64 momento)
{
    std::optional<qint64> r;
    for (const Batida &b : batidas)
        if (std::abs(b.momento - momento) < kRepeticaoS && (!r || std::abs(b.momento - momento) < std::abs(*r - momento)))
            r = b.momento;
    return r;
}

// The index of the last punch before `momento` (-1: none).
qsizetype anterior(const QList<Batida> &batidas, qint64 momento)
{
    qsizetype r = -1;
    for (qsizetype i = 0; i < batidas.size() && batidas[i].momento < momento; ++i)
        r = i;
    return r;
}

// The kind of a free punch at `momento` after the punch before it: the
// exit of an entry within kEntradaAbertaS, an entry otherwise.
QString tipoDepois(const Batida *antes, qint64 momento)
{
    return antes && antes->tipo == QLatin1String("E") && momento - antes->momento <= kEntradaAbertaS
               ? QStringLiteral("S")
               : QStringLiteral("E");
}

// A punch within kRepeticaoS of another of the employee's is his badge
// passed again: refused in `r` (nothing is written).
bool recusarRepetida(const QList<Batida> &batidas, qint64 momento, Registro &r)
{
    const std::optional<qint64> outra = repeticao(batidas, momento);
    if (outra) {
        r.repetida = true;
        r.anterior = doCalendario(*outra);
    }
    return outra.has_value();
}

// Whether a punch at `momento` is the exit of a turn begun in free mode
// (before the switch to expected entries): such a turn ends as it began.
bool fechaTurnoLivre(const QList<Batida> &batidas, qint64 momento)
{
    const qsizetype antes = anterior(batidas, momento);
    return antes >= 0 && batidas[antes].livre && tipoDepois(&batidas[antes], momento) == QLatin1String("S");
}

// The log line of a punch that took another row or kind by its place in time.
QString linhaReordenada(const QString &tipo, qint64 chave, const QString &nome, qint64 momento,
                        const QString &tipoAntes, qint64 chaveAntes)
{
    return QStringLiteral("Registrou Ponto de ") + tipoPorExtenso(tipo) + QStringLiteral(" -> ") + QString::number(chave)
        + QStringLiteral(" (") + nome + QStringLiteral(") (Marcação de ") + quando(doCalendario(momento))
        + QStringLiteral(" Reordenada; Antes: ") + tipoPorExtenso(tipoAntes) + QStringLiteral(" -> ")
        + QString::number(chaveAntes) + QLatin1Char(')');
}

// The free punches from `inicio` on take their kinds again, each after the
// punch before it, as far as one keeps its kind (the ones after it keep
// theirs too) or an expected row punched is reached (its kind is its row's).
// Each change is written and logged.
void reordenarLivres(ConexaoBanco &conexao, QList<Batida> &batidas, qsizetype inicio, const QString &nome)
{
    for (qsizetype i = inicio; i < batidas.size(); ++i) {
        Batida &b = batidas[i];
        if (!b.livre)
            return;
        const QString tipo = tipoDepois(i > 0 ? &batidas[i - 1] : nullptr, b.momento);
        if (tipo == b.tipo)
            return;
        conexao.executar(QStringLiteral("UPDATE PONTO SET TIPO = ? WHERE ID_PONTO = ?"), {tipo, b.chave});
        RegistrarLog(conexao, linhaReordenada(tipo, b.chave, nome, b.momento, b.tipo, b.chave));
        b.tipo = tipo;
    }
}

// One punch of an employee at a time, whatever the workstation.
void travarFuncionario(ConexaoBanco &conexao, qint64 funcionario)
{
    conexao.ler(QStringLiteral("SELECT ID_FUNCIONARIO FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ? WITH LOCK"),
                {funcionario});
}

// A punch made in free mode, of kind `tipo`, among the employee's punches
// from a day before it on (`batidas`, the new one put in its place); the
// free punches after it take their kinds again.
Registro batidaLivre(ConexaoBanco &conexao, const Pedido &p, QList<Batida> &batidas, qint64 momento,
                     const QString &tipo)
{
    Registro r;
    r.chave = conexao
                  .valor(QStringLiteral("INSERT INTO PONTO (ID_FUNCIONARIO, HORA_DEFINIDA, DATA_DEFINIDA, TIPO, DATA, "
                                        "HORA, OBS, USUARIO, MARCACAO_AUTO, ABONADO, LIVRE) VALUES "
                                        "(?, '00:00:00', ?, ?, ?, ?, ?, ?, 'N', 'N', 'S') RETURNING ID_PONTO"),
                         {chaveTexto(p.funcionario), p.hoje, tipo, p.data, p.hora, p.obs, login()})
                  .toLongLong();
    r.tipo = tipoPorExtenso(tipo);
    const qsizetype aqui = anterior(batidas, momento) + 1;
    batidas.insert(aqui, Batida{r.chave, tipo, momento, true});
    reordenarLivres(conexao, batidas, aqui + 1, p.nome);
    return r;
}

// ---------------------------------------------- expected rows: the matching

// What a punch carries from row to row.
struct Carga {
    QDate data;
    QTime hora;
    QString obs, usuario;
    std::optional<QString> foto; // none: the row's photo stays
};

// A punch being matched: its moment and the row holding it now (0: the
// punch being stored).
struct Pendente {
    qint64 momento = 0;
    qint64 linha = 0;
    Carga carga;
};

// The employee's expected rows around a day, and where his punches go.
struct Plano {
    bool possivel = false;
    QList<Marcacao> linhas;   // from two days before the day to two after, in time order
    QList<Turno> turnos;      // those of the days from the one before to the one after: matched
    QList<Pendente> batidas;  // the punches those hold, and the new one, in time order
    QList<qsizetype> linhaDe; // per punch, the index of the row it goes to
};

// How the turns take the punches in time order (each turn the punches of
// its window, or a punch already in one of its rows, at most one per row,
// the first its first row): as near as the punches can be to their rows'
// expected moments, then with the fewest punches moved, then in the
// earliest turns. With `fixas` each punch stored stays in its turn (its
// place within the turn free). For each punch, the index of its row; none
// when they cannot all be taken.
std::optional<QList<qsizetype>> casar(const QList<Marcacao> &linhas, const QList<Turno> &turnos,
                                      const QList<Pendente> &batidas, bool fixas)
{
    struct Custo {
        bool valido = false;
        qint64 distancia = 0, mudancas = 0, ordem = 0;
        bool operator<(const Custo &o) const
        {
            return std::tie(distancia, mudancas, ordem) < std::tie(o.distancia, o.mudancas, o.ordem);
        }
    };
    const qsizetype nt = turnos.size(), nb = batidas.size();
    // custo[k][j]: the first k turns taking the first j punches; tomadas: how many the k-th took
    QList<QList<Custo>> custo(nt + 1, QList<Custo>(nb + 1));
    QList<QList<int>> tomadas(nt + 1, QList<int>(nb + 1, 0));
    custo[0][0].valido = true;
    for (qsizetype k = 0; k < nt; ++k) {
        const Turno &t = turnos[k];
        auto doTurno = [&](qint64 chave) {
            for (qsizetype i = t.primeira; i <= t.ultima; ++i)
                if (linhas[i].id == chave)
                    return true;
            return false;
        };
        for (qsizetype j = 0; j <= nb; ++j) {
            if (!custo[k][j].valido)
                continue;
            const qsizetype maximo = std::min(t.ultima - t.primeira + 1, nb - j);
            for (qsizetype n = 0; n <= maximo; ++n) {
                Custo c = custo[k][j];
                bool cabe = true;
                for (qsizetype i = 0; i < n && cabe; ++i) {
                    const Pendente &b = batidas[j + i];
                    const Marcacao &m = linhas[t.primeira + i];
                    cabe = (b.linha != 0 && doTurno(b.linha))
                           || (!(fixas && b.linha != 0) && b.momento >= t.inicio && b.momento <= t.fim);
                    c.distancia += std::abs(b.momento - m.previsto());
                    c.mudancas += b.linha != 0 && b.linha != m.id ? 1 : 0;
                    c.ordem += k;
                }
                Custo &destino = custo[k + 1][j + n];
                if (cabe && (!destino.valido || c < destino)) {
                    destino = c;
                    tomadas[k + 1][j + n] = int(n);
                }
            }
        }
    }
    if (!custo[nt][nb].valido)
        return std::nullopt;
    QList<qsizetype> r(nb);
    qsizetype j = nb;
    for (qsizetype k = nt; k > 0; --k) {
        const int n = tomadas[k][j];
        for (int i = 0; i < n; ++i)
            r[j - n + i] = turnos[k - 1].primeira + i;
        j -= n;
    }
    return r;
}

// The employee's expected rows around `dia` (held when `travar`: another
// workstation's punch or housekeeping waits) and where their punches and
// `nova` go. `nova` is taken only when a turn whose window holds it has room
// for it with the punches stored each kept in its turn (a punch that fits
// nowhere does not push the others into other turns); then all are matched
// anew. When the punches stored cannot be matched even as they are (rows of
// an earlier version out of order), they stay where they are and `nova`
// fills the first open row in time order whose window holds it.
Plano planejar(ConexaoBanco &conexao, const QString &func, const QDate &dia, const std::optional<Pendente> &nova,
               bool travar)
{
    Plano p;
    for (const Linha &l : conexao.lerTodas(
             QStringLiteral("SELECT P.ID_PONTO, P.ID_FUNCIONARIO, P.DATA_DEFINIDA, P.HORA_DEFINIDA, P.TIPO, P.DATA, "
                            "P.HORA, P.OBS, P.USUARIO, P.MARCACAO_AUTO, P.ABONADO, P.FOTO, P.LIVRE, %1 FROM PONTO P "
                            "WHERE P.ID_FUNCIONARIO = ? AND P.DATA_DEFINIDA >= ? AND P.DATA_DEFINIDA <= ? AND %2 "
                            "PLAN (P INDEX (IDX_PONTO_FUNC_DEFINIDA))%3")
                 .arg(colunaDiaPrevisto(Modo::Previsto), kCondicaoPrevista,
                      travar ? QStringLiteral(" WITH LOCK") : QString()),
             {func, dia.addDays(-2), dia.addDays(2)}))
        p.linhas.append(Marcacao::de(l));
    for (const Turno &t : turnos(p.linhas, tolerancias().extra)) {
        const QDate d = p.linhas[t.primeira].dataDefinida;
        if (d >= dia.addDays(-1) && d <= dia.addDays(1))
            p.turnos.append(t);
    }
    for (const Turno &t : std::as_const(p.turnos))
        for (qsizetype i = t.primeira; i <= t.ultima; ++i) {
            const Marcacao &m = p.linhas[i];
            if (m.aberta() || m.marcacaoAuto == QLatin1String("S"))
                continue;
            // An excused row's remark is its justification, which stays with it.
            p.batidas.append({m.marcado(), m.id,
                              {m.data, m.hora, m.abonado == QLatin1String("S") ? QString() : m.obs, m.usuario, m.foto}});
        }
    if (nova)
        p.batidas.append(*nova);
    // In time order; at one moment the new punch after the ones stored.
    std::stable_sort(p.batidas.begin(), p.batidas.end(), [](const Pendente &a, const Pendente &b) {
        return a.momento < b.momento;
    });
    if (!nova || casar(p.linhas, p.turnos, p.batidas, true)) {
        if (const auto casadas = casar(p.linhas, p.turnos, p.batidas, false)) {
            p.linhaDe = *casadas;
            p.possivel = true;
        }
        return p;
    }
    QList<Pendente> guardadas = p.batidas;
    guardadas.removeIf([](const Pendente &b) { return b.linha == 0; });
    if (casar(p.linhas, p.turnos, guardadas, true))
        return p;
    for (const Pendente &b : std::as_const(p.batidas)) {
        qsizetype linha = -1;
        if (b.linha != 0) {
            for (qsizetype i = 0; i < p.linhas.size(); ++i)
                if (p.linhas[i].id == b.linha)
                    linha = i;
        } else {
            for (const Turno &t : std::as_const(p.turnos))
                for (qsizetype i = t.primeira; i <= t.ultima && linha < 0; ++i)
                    if (p.linhas[i].aberta() && b.momento >= t.inicio && b.momento <= t.fim)
                        linha = i;
            if (linha < 0)
                return p;
        }
        p.linhaDe.append(linha);
    }
    p.possivel = true;
    return p;
}

// The row the punch being stored goes to (-1: none).
qsizetype linhaDaNova(const Plano &p)
{
    for (qsizetype j = 0; j < p.batidas.size(); ++j)
        if (p.batidas[j].linha == 0)
            return p.linhaDe[j];
    return -1;
}

// Writes the plan: each matched row whose punch changes gets its new one or
// none (keeping its excuse), each punch moved logged. Returns the row of the
// punch being stored (0: none).
qint64 aplicar(ConexaoBanco &conexao, const Plano &p, const QString &nome)
{
    QHash<qint64, qsizetype> antes, depois; // a row's key: the punch it holds now, and then
    for (qsizetype j = 0; j < p.batidas.size(); ++j) {
        if (p.batidas[j].linha != 0)
            antes.insert(p.batidas[j].linha, j);
        depois.insert(p.linhas[p.linhaDe[j]].id, j);
    }
    QStringList mudancas;
    for (const Turno &t : p.turnos)
        for (qsizetype i = t.primeira; i <= t.ultima; ++i) {
            const Marcacao &m = p.linhas[i];
            const qsizetype a = antes.value(m.id, -1), d = depois.value(m.id, -1);
            if (a == d)
                continue;
            const bool abonada = m.abonado == QLatin1String("S");
            if (d < 0) {
                // An excused row keeps its excuse, its justification and who gave it.
                conexao.executar(QStringLiteral("UPDATE PONTO SET DATA = NULL, HORA = NULL, MARCACAO_AUTO = NULL, "
                                                "FOTO = NULL, OBS = IIF(ABONADO = 'S', OBS, NULL), USUARIO = "
                                                "IIF(ABONADO = 'S', USUARIO, NULL), ABONADO = IIF(ABONADO = 'S', "
                                                "'S', NULL) WHERE ID_PONTO = ?"),
                                 {m.id});
                continue;
            }
            const Carga &c = p.batidas[d].carga;
            const QString foto = c.foto ? QStringLiteral(", FOTO = ?") : QString();
            Valores v{c.data, c.hora};
            if (!abonada)
                v << c.obs << c.usuario;
            if (c.foto)
                v << (c.foto->isEmpty() ? QVariant() : QVariant(*c.foto));
            v << m.id;
            conexao.executar(abonada ? QStringLiteral("UPDATE PONTO SET DATA = ?, HORA = ?, MARCACAO_AUTO = 'N'%1 "
                                                      "WHERE ID_PONTO = ?")
                                           .arg(foto)
                                     : QStringLiteral("UPDATE PONTO SET DATA = ?, HORA = ?, OBS = ?, USUARIO = ?, "
                                                      "MARCACAO_AUTO = 'N', ABONADO = 'N'%1 WHERE ID_PONTO = ?")
                                           .arg(foto),
                             v);
            const Pendente &b = p.batidas[d];
            if (b.linha != 0) {
                const auto antiga = std::find_if(p.linhas.cbegin(), p.linhas.cend(),
                                                 [&](const Marcacao &x) { return x.id == b.linha; });
                mudancas << linhaReordenada(m.tipo, m.id, nome, b.momento, antiga->tipo, b.linha);
            }
        }
    for (const QString &l : std::as_const(mudancas))
        RegistrarLog(conexao, l);
    const qsizetype nova = linhaDaNova(p);
    return nova < 0 ? 0 : p.linhas[nova].id;
}

// The punch of today before a turn of tomorrow that begins at midnight (or
// soon after), while the employee has no row of tomorrow: whether it is
// within the window of his first row of tomorrow. Reads only.
bool abreAmanha(ConexaoBanco &conexao, qint64 funcionario, const QDateTime &momento)
{
    const QDate amanha = momento.date().addDays(1);
    const QString func = chaveTexto(funcionario);
    if (!linhasDosDias(conexao, amanha, amanha, func).value(func).isEmpty())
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
    for (const Marcacao &m : linhasDosDias(conexao, momento.date().addDays(-1), {}, func).value(func))
        if (!ultima || antesNoTempo(*ultima, m))
            ultima = m;
    const qint64 antes = margemAntes(ultima ? primeira - ultima->previsto() : kSemVizinha, tolerancias().extra);
    return noCalendario(momento.date(), momento.time()) >= primeira - antes;
}

// Whether the employee has turns to be expected in (and punches the clock).
bool temHorarios(ConexaoBanco &conexao, qint64 funcionario)
{
    const Linha f = conexao.ler(QStringLiteral("SELECT SOLICITA_PONTO, TURNO_1_ENT, TURNO_1_SAI, TURNO_2_ENT, "
                                               "TURNO_2_SAI, TURNO_3_ENT, TURNO_3_SAI FROM FUNCIONARIO WHERE "
                                               "ID_FUNCIONARIO = ?"),
                                {funcionario});
    return f.texto(QStringLiteral("SOLICITA_PONTO")) == QLatin1String("S")
        && !PontoAutomatico::turnosDoFuncionario(f).isEmpty();
}

// Why a punch of the employee at `momento` could not be placed: no row of
// its day or before open (the day is done), or open rows none of which it
// can be the punch of, or no turns at all (`semLinhas`: he has no expected
// row around the punch's day).
void recusar(ConexaoBanco &conexao, qint64 funcionario, const QDateTime &momento, bool semLinhas, Registro &r)
{
    QList<Prazo> vencidas, futuras;
    for (const Prazo &a : prazosAbertas(conexao, chaveTexto(funcionario))) {
        if (momento > a.fim)
            vencidas.append(a);
        else if (momento < a.inicio)
            futuras.append(a);
    }
    const auto doDia = [&](const Prazo &a) { return a.dia <= momento.date(); };
    if (std::any_of(vencidas.cbegin(), vencidas.cend(), doDia) || std::any_of(futuras.cbegin(), futuras.cend(), doDia)) {
        r.foraDoPrazo = true;
        if (!futuras.isEmpty())
            r.proxima = futuras.first();
    } else if (semLinhas && vencidas.isEmpty() && futuras.isEmpty() && !temHorarios(conexao, funcionario)) {
        r.semHorarios = true;
    } else {
        r.jaCumpriu = true;
    }
}

Registro marcarPrevisto(ConexaoBanco &conexao, const Pedido &p)
{
    const QString func = chaveTexto(p.funcionario);
    const QDateTime momento(p.data, p.hora);
    const qint64 segundosMomento = noCalendario(p.data, p.hora);
    Registro r;
    travarFuncionario(conexao, p.funcionario);
    QList<Batida> batidas = batidasDesde(conexao, func, p.data.addDays(-1));
    if (recusarRepetida(batidas, segundosMomento, r))
        return r;
    if (fechaTurnoLivre(batidas, segundosMomento))
        return batidaLivre(conexao, p, batidas, segundosMomento, QStringLiteral("S"));

    // His rows of the day, when he has none yet (new, or his turns new).
    PontoAutomatico::escreverDoFuncionario(conexao, p.funcionario, p.data, momento);
    const Pendente nova{segundosMomento, 0, {p.data, p.hora, p.obs, login(), std::nullopt}};
    Plano plano = planejar(conexao, func, p.data, nova, true);
    if (!plano.possivel && p.data == p.hoje && abreAmanha(conexao, p.funcionario, momento)) {
        // Tomorrow's rows, written as the daily preparation writes them
        // (under its lock, once): this punch is the entry of a turn that
        // begins at midnight.
        PontoAutomatico::escreverDia(conexao, p.data.addDays(1), momento);
        plano = planejar(conexao, func, p.data, nova, true);
    }
    if (!plano.possivel) {
        recusar(conexao, p.funcionario, momento, plano.turnos.isEmpty(), r);
        return r;
    }
    r.chave = aplicar(conexao, plano, p.nome);
    r.tipo = tipoPorExtenso(plano.linhas[linhaDaNova(plano)].tipo);
    // The employee's rows whose window the punch is past, and that no punch
    // fills, are missed.
    QList<qint64> vencidas;
    for (const Prazo &a : prazosAbertas(conexao, func))
        if (momento > a.fim)
            vencidas.append(a.chave);
    fecharFaltas(conexao, vencidas, login());
    return r;
}

Registro marcarLivre(ConexaoBanco &conexao, const Pedido &p)
{
    const qint64 momento = noCalendario(p.data, p.hora);
    travarFuncionario(conexao, p.funcionario);
    // The punches from a day before on: the one before it, and the ones
    // after it whose kinds follow from it.
    QList<Batida> batidas = batidasDesde(conexao, chaveTexto(p.funcionario), p.data.addDays(-1));
    if (Registro r; recusarRepetida(batidas, momento, r))
        return r;
    const qsizetype antes = anterior(batidas, momento);
    return batidaLivre(conexao, p, batidas, momento, tipoDepois(antes >= 0 ? &batidas[antes] : nullptr, momento));
}

} // namespace

Modo modoAtual() { return tParametros().sim(QStringLiteral("PONTO_DEFINIDO")) ? Modo::Previsto : Modo::Livre; }

qint64 codigoPrevisto(ConexaoBanco &conexao)
{
    return conexao.valor(QStringLiteral("SELECT GEN_ID(GEN_ID_PONTO, 0) FROM RDB$DATABASE")).toLongLong() + 1;
}

qint64 primeiraAberta(ConexaoBanco &conexao, qint64 funcionario, const QDateTime &momento)
{
    const QString func = chaveTexto(funcionario);
    const qint64 segundosMomento = noCalendario(momento.date(), momento.time());
    const QList<Batida> batidas = batidasDesde(conexao, func, momento.date().addDays(-1), momento.date().addDays(1));
    if (repeticao(batidas, segundosMomento) || fechaTurnoLivre(batidas, segundosMomento))
        return 0;
    const Plano p = planejar(conexao, func, momento.date(), Pendente{segundosMomento, 0, {}}, false);
    const qsizetype linha = p.possivel ? linhaDaNova(p) : -1;
    return linha < 0 ? 0 : p.linhas[linha].id;
}

Registro marcar(ConexaoBanco &conexao, const Pedido &p)
{
    return conexao.emTransacao([&] {
        Registro r = p.modo == Modo::Previsto ? marcarPrevisto(conexao, p) : marcarLivre(conexao, p);
        if (r.gravado())
            RegistrarLog(conexao, QStringLiteral("Registrou Ponto de ") + r.tipo + QStringLiteral(" -> ")
                                      + QString::number(r.chave) + QStringLiteral(" (") + p.nome + QLatin1Char(')'));
        return r;
    });
}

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

QString mensagemRepetida(const Registro &r)
{
    return kMsgRepetida + QStringLiteral(" O funcionário já marcou o ponto em ") + quando(r.anterior)
        + QStringLiteral(": uma marcação a menos de %1 minutos de outra dele é o cartão passado de novo, e nada foi "
                         "gravado.")
              .arg(kRepeticaoS / 60);
}

QString mensagemRecusa(const QDateTime &momento, const Registro &r)
{
    if (r.repetida)
        return mensagemRepetida(r);
    if (r.semHorarios)
        return kMsgSemHorarios;
    if (r.jaCumpriu)
        return kMsgJaCumpriu;
    if (r.foraDoPrazo)
        return mensagemForaDoPrazo(momento, r);
    return {};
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
            // A punch made in free mode is never excused.
            conexao.executar(set + QStringLiteral("ID_FUNCIONARIO = ? AND DATA_DEFINIDA >= ? AND DATA_DEFINIDA <= ? "
                                                  "AND LIVRE IS DISTINCT FROM 'S'"),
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
        const Linha quem = conexao.ler(QStringLiteral("SELECT ID_FUNCIONARIO FROM PONTO WHERE ID_PONTO = ?"), {chave});
        if (quem.vazia())
            return false;
        const QString func = quem.texto(QStringLiteral("ID_FUNCIONARIO"));
        travarFuncionario(conexao, func.toLongLong());
        const Linha l = conexao.ler(QStringLiteral("SELECT DATA, HORA, DATA_DEFINIDA, LIVRE FROM PONTO WHERE "
                                                   "ID_PONTO = ? WITH LOCK"),
                                    {chave});
        if (l.vazia() || l.nulo(QStringLiteral("DATA")))
            return false;
        conexao.executar(QStringLiteral("UPDATE PONTO SET DATA = NULL, HORA = NULL, OBS = NULL, USUARIO = NULL, "
                                        "MARCACAO_AUTO = NULL, ABONADO = NULL WHERE ID_PONTO = ?"),
                         {chave});
        RegistrarLog(conexao, QStringLiteral("Limpeza de Marcação - Código ") + QString::number(chave));

        // The punches around it set right: free punches after it take their
        // kinds again; expected rows are matched again.
        const QString nome =
            conexao.valor(QStringLiteral("SELECT NOME FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ?"), {func}).toString();
        const QDate data = l.data(QStringLiteral("DATA"));
        const qint64 momento = noCalendario(data, l.hora(QStringLiteral("HORA")));
        if (modoAtual() == Modo::Livre || l.texto(QStringLiteral("LIVRE")) == QLatin1String("S")) {
            QList<Batida> batidas = batidasDesde(conexao, func, data.addDays(-1));
            reordenarLivres(conexao, batidas, anterior(batidas, momento) + 1, nome);
        } else {
            const Plano p = planejar(conexao, func, l.data(QStringLiteral("DATA_DEFINIDA")), std::nullopt, true);
            if (p.possivel)
                aplicar(conexao, p, nome);
        }
        return true;
    });
}

QString avisoLimpeza(ConexaoBanco &conexao, qint64 chave, const QDateTime &agora)
{
    // A free punch is never filled again: the next punch is a row of its own.
    if (modoAtual() == Modo::Livre
        || conexao.ler(QStringLiteral("SELECT LIVRE FROM PONTO WHERE ID_PONTO = ?"), {chave}).texto(QStringLiteral("LIVRE"))
               == QLatin1String("S"))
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
