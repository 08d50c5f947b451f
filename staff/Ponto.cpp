#include "staff/Ponto.h"

#include "base/Caminhos.h"
#include "base/Parametros.h"
#include "base/Sessao.h"
#include "base/UnitLog.h"
#include "base/Grade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Ponto {

namespace {

qint64 segundos(const QTime &t) { return t.isValid() ? QTime(0, 0).secsTo(t) : 0; }

// Seconds from the expected moment to the punched one (negative: earlier).
qint64 diferenca(const Marcacao &m)
{
    const QDate definida = m.dataDefinida.isValid() ? m.dataDefinida : m.data;
    return definida.daysTo(m.data) * 86400 + segundos(m.hora) - segundos(m.horaDefinida);
}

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

const QString kJuncaoFuncionario = QStringLiteral("P.ID_FUNCIONARIO = CAST(F.ID_FUNCIONARIO AS VARCHAR(14))");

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
    return m;
}

QString status(const Marcacao &m, const Tolerancias &t)
{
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
    "CAST(CASE WHEN P.TIPO = 'E' THEN 'Entrada' ELSE 'Saída' END AS VARCHAR(7)) AS TP "
    "FROM PONTO P JOIN FUNCIONARIO F ON %1 WHERE %2 "
    "ORDER BY F.NOME, P.DATA_DEFINIDA, P.HORA_DEFINIDA, P.DATA, P.HORA");
} // namespace

Consulta consultaDia(const QDate &dia)
{
    return {kSqlLivro.arg(kJuncaoFuncionario, QStringLiteral("(P.DATA = ? OR P.DATA_DEFINIDA = ?)")), {dia, dia}};
}

Consulta consultaFuncionario(qint64 funcionario)
{
    return {kSqlLivro.arg(kJuncaoFuncionario, QStringLiteral("P.ID_FUNCIONARIO = ?")), {chaveTexto(funcionario)}};
}

// ------------------------------------------------------------------ the punch window

namespace {

// A moment as seconds of the calendar (days and times as the rows hold them).
qint64 noCalendario(const QDate &dia, const QTime &hora) { return dia.toJulianDay() * 86400 + segundos(hora); }
QDateTime momentoDe(qint64 s)
{
    return QDateTime(QDate::fromJulianDay(s / 86400), QTime(0, 0).addSecs(int(s % 86400)));
}

// The windows of the open rows of days before `dia` among one employee's
// rows (by key, from the first day that has one).
void prazosDoFuncionario(const QList<Linha> &linhas, const QDate &dia, QList<Prazo> &prazos)
{
    // The expected moments, each after the previous one of its day.
    QList<qint64> momentos;
    QDate diaAnterior;
    qint64 anterior = 0;
    for (const Linha &l : linhas) {
        const QDate d = l.data(QStringLiteral("DATA_DEFINIDA"));
        qint64 m = noCalendario(d, l.hora(QStringLiteral("HORA_DEFINIDA")));
        if (d == diaAnterior && m <= anterior)
            m += ((anterior - m) / 86400 + 1) * 86400;
        momentos.append(m);
        diaAnterior = d;
        anterior = m;
    }
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const Linha &l = linhas[i];
        if (!l.nulo(QStringLiteral("DATA")) || l.data(QStringLiteral("DATA_DEFINIDA")) >= dia)
            continue;
        const qint64 janela = i + 1 < linhas.size()
                                  ? std::clamp((momentos[i + 1] - momentos[i]) / 2, qint64(0), kPrazoMaximoS)
                                  : kPrazoMaximoS;
        prazos.append({l.inteiro(QStringLiteral("ID_PONTO")), momentoDe(momentos[i] + janela)});
    }
}

} // namespace

QList<Prazo> prazosAbertas(ConexaoBanco &conexao, const QDate &dia, const QString &funcionario)
{
    const QString soDele = funcionario.isEmpty() ? QString() : QStringLiteral(" AND ID_FUNCIONARIO = ?");
    Valores v{dia};
    if (!funcionario.isEmpty())
        v.append(funcionario);
    // The employees with open rows of earlier days, from the oldest such day.
    QHash<QString, QDate> desde;
    QDate primeiro;
    for (const Linha &f : conexao.lerTodas(QStringLiteral("SELECT ID_FUNCIONARIO, MIN(DATA_DEFINIDA) AS DESDE FROM PONTO "
                                                          "WHERE DATA IS NULL AND DATA_DEFINIDA < ?%1 "
                                                          "GROUP BY ID_FUNCIONARIO")
                                               .arg(soDele),
                                           v)) {
        const QDate d = f.data(QStringLiteral("DESDE"));
        desde.insert(f.texto(QStringLiteral("ID_FUNCIONARIO")), d);
        if (!primeiro.isValid() || d < primeiro)
            primeiro = d;
    }
    QList<Prazo> prazos;
    if (desde.isEmpty())
        return prazos;

    // Their rows from that day on, in one reading.
    v[0] = primeiro;
    const QList<Linha> linhas = conexao.lerTodas(
        QStringLiteral("SELECT ID_PONTO, ID_FUNCIONARIO, DATA_DEFINIDA, HORA_DEFINIDA, DATA FROM PONTO "
                       "WHERE DATA_DEFINIDA >= ?%1 ORDER BY ID_FUNCIONARIO, ID_PONTO")
            .arg(soDele),
        v);
    QList<Linha> doFuncionario;
    QString atual;
    auto fechar = [&] {
        prazosDoFuncionario(doFuncionario, dia, prazos);
        doFuncionario.clear();
    };
    for (const Linha &l : linhas) {
        const QString func = l.texto(QStringLiteral("ID_FUNCIONARIO"));
        if (func != atual) {
            fechar();
            atual = func;
        }
        const auto d = desde.constFind(func);
        if (d != desde.cend() && l.data(QStringLiteral("DATA_DEFINIDA")) >= *d)
            doFuncionario.append(l);
    }
    fechar();
    std::sort(prazos.begin(), prazos.end(), [](const Prazo &a, const Prazo &b) { return a.chave < b.chave; });
    return prazos;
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

// The employee's open rows, by key, as a punch at `momento` meets them: the
// ones it may fill, and the ones of earlier days whose window it is past.
struct Abertas {
    QList<Linha> livres;
    QList<qint64> vencidas;
};

Abertas abertasNoMomento(ConexaoBanco &conexao, const QString &func, const QDateTime &momento)
{
    Abertas r;
    const QList<Linha> abertas = conexao.lerTodas(
        QStringLiteral("SELECT ID_PONTO, TIPO, DATA_DEFINIDA FROM PONTO WHERE ID_FUNCIONARIO = ? AND DATA IS NULL "
                       "ORDER BY ID_PONTO"),
        {func});
    QHash<qint64, QDateTime> fins;
    const bool deOutroDia = std::any_of(abertas.cbegin(), abertas.cend(), [&](const Linha &a) {
        const QDate d = a.data(QStringLiteral("DATA_DEFINIDA"));
        return d.isValid() && d < momento.date();
    });
    if (deOutroDia)
        for (const Prazo &p : prazosAbertas(conexao, momento.date(), func))
            fins.insert(p.chave, p.fim);
    for (const Linha &a : abertas) {
        const qint64 chave = a.inteiro(QStringLiteral("ID_PONTO"));
        const auto fim = fins.constFind(chave);
        if (fim != fins.cend() && momento > *fim)
            r.vencidas.append(chave);
        else
            r.livres.append(a);
    }
    return r;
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
    return a.livres.isEmpty() ? 0 : a.livres.first().inteiro(QStringLiteral("ID_PONTO"));
}

Registro marcar(ConexaoBanco &conexao, const Pedido &p)
{
    const QString func = chaveTexto(p.funcionario);
    return conexao.emTransacao([&] {
        Registro r;
        if (p.modo == Modo::Previsto) {
            const Abertas abertas = abertasNoMomento(conexao, func, QDateTime(p.data, p.hora));
            fecharFaltas(conexao, abertas.vencidas, login());
            for (const Linha &a : abertas.livres) {
                // Filled only while still open: a row another workstation
                // filled meanwhile is passed over for the next one.
                const int n = conexao.executar(
                    QStringLiteral("UPDATE PONTO SET DATA = ?, HORA = ?, OBS = ?, USUARIO = ?, MARCACAO_AUTO = 'N', "
                                   "ABONADO = 'N' WHERE ID_PONTO = ? AND DATA IS NULL"),
                    {p.data, p.hora, p.obs, login(), a.inteiro(QStringLiteral("ID_PONTO"))});
                if (n == 1) {
                    r.chave = a.inteiro(QStringLiteral("ID_PONTO"));
                    r.tipo = tipoPorExtenso(a.texto(QStringLiteral("TIPO")));
                    break;
                }
            }
            if (r.chave == 0) {
                r.jaCumpriu = true;
                return r;
            }
        } else {
            // One punch of an employee at a time: the kind alternates after the last row.
            conexao.ler(QStringLiteral("SELECT ID_FUNCIONARIO FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ? WITH LOCK"),
                            {p.funcionario});
            const Linha ultima = conexao.ler(
                QStringLiteral("SELECT FIRST 1 TIPO FROM PONTO WHERE ID_FUNCIONARIO = ? ORDER BY ID_PONTO DESC"), {func});
            const QString tipo = !ultima.vazia() && ultima.texto(QStringLiteral("TIPO")) == QLatin1String("E")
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
        const Linha l = conexao.ler(QStringLiteral("SELECT * FROM PONTO WHERE ID_PONTO = ? WITH LOCK"), {p.chave});
        if (l.vazia() || !podeAbonar(status(Marcacao::de(l), t)))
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

} // namespace Ponto
