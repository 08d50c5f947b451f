#include "staff/PontoRelatorio.h"

#include "base/Rotinas.h"

#include <QMap>
#include <algorithm>

namespace PontoRelatorio {

namespace {

qint64 segundos(const QTime &t) { return t.isValid() ? QTime(0, 0).secsTo(t) : 0; }
QString hms(const QTime &t) { return (t.isValid() ? t : QTime(0, 0)).toString(QStringLiteral("HH:mm:ss")); }

// Distance between the punched and the expected moment, in seconds.
qint64 distancia(const Ponto::Marcacao &m) { return std::abs(m.marcado() - m.previsto()); }

const QString kOk = QStringLiteral("MARCAÇÃO OK");
const QString kAtraso = QStringLiteral("ATRASO OU SAÍDA ANT.");
const QString kExtra = QStringLiteral("HORA EXTRA");
const QString kFalta = QStringLiteral("FALTA");
const QString kAbonado = QStringLiteral("ABONADO");

} // namespace

QTime Cargas::doDia(const QDate &d) const
{
    switch (d.dayOfWeek()) {
    case 6: return sabado;
    case 7: return domingo;
    default: return dia;
    }
}

QString Dia::saldo() const
{
    return trabalhadas >= devidas ? QStringLiteral("+ ") + SecsToHMS(trabalhadas - devidas)
                                  : QStringLiteral("- ") + SecsToHMS(devidas - trabalhadas);
}

QString diaDaSemana(const QDate &d)
{
    static const char *const nomes[] = {"Segunda-Feira", "Terça-Feira", "Quarta-Feira", "Quinta-Feira",
                                        "Sexta-Feira",   "Sábado",      "Domingo"};
    return d.isValid() ? QString::fromUtf8(nomes[d.dayOfWeek() - 1]) : QString();
}

namespace {

// A turn: its first row and, when it has one, the second.
using Turno = QList<Ponto::Marcacao>;

// Free punching: the punches in time order, each entry with the exit
// punched right after it within Ponto::kEntradaAbertaS, keyed by the day
// each turn counts on (the entry's, or a lone punch's own).
QMap<QDate, QList<Turno>> turnosLivres(QList<Ponto::Marcacao> linhas)
{
    std::sort(linhas.begin(), linhas.end(), [](const Ponto::Marcacao &a, const Ponto::Marcacao &b) {
        return a.marcado() != b.marcado() ? a.marcado() < b.marcado() : a.id < b.id;
    });
    QMap<QDate, QList<Turno>> r;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const Ponto::Marcacao &m = linhas[i];
        if (m.tipo == QLatin1String("E") && i + 1 < linhas.size() && linhas[i + 1].tipo == QLatin1String("S")
            && linhas[i + 1].marcado() - m.marcado() <= Ponto::kEntradaAbertaS) {
            r[m.data].append({m, linhas[i + 1]});
            ++i;
        } else {
            r[m.data].append({m});
        }
    }
    return r;
}

// Expected entries: the rows of each expected day in the time order of its
// turns, two by two.
QMap<QDate, QList<Turno>> turnosPrevistos(const QList<Ponto::Marcacao> &linhas)
{
    QMap<QDate, QList<Ponto::Marcacao>> porDia;
    for (const Ponto::Marcacao &m : linhas)
        if (m.data.isValid())
            porDia[m.dataDefinida.isValid() ? m.dataDefinida : m.data].append(m);
    QMap<QDate, QList<Turno>> r;
    for (auto it = porDia.begin(); it != porDia.end(); ++it) {
        std::sort(it->begin(), it->end(), Ponto::antesNoTempo);
        for (qsizetype i = 0; i < it->size(); i += 2)
            r[it.key()].append(it->mid(i, 2));
    }
    return r;
}

// Whether a row counts as free punching counts it: every row with free
// punching, a punch made in free mode with expected entries too.
bool contaLivre(const Dados &d, const Ponto::Marcacao &m) { return d.modo == Ponto::Modo::Livre || m.livre; }

// The turns of each day: the expected ones and the free ones, in the order
// they began.
QMap<QDate, QList<Turno>> turnosDosDias(const Dados &d)
{
    QList<Ponto::Marcacao> previstas, livres;
    for (const Ponto::Marcacao &m : d.linhas)
        (contaLivre(d, m) ? livres : previstas).append(m);
    QMap<QDate, QList<Turno>> r = turnosPrevistos(previstas);
    const QMap<QDate, QList<Turno>> l = turnosLivres(livres);
    for (auto it = l.cbegin(); it != l.cend(); ++it)
        r[it.key()] += it.value();
    const auto comeco = [&](const Turno &t) { return contaLivre(d, t.first()) ? t.first().marcado() : t.first().previsto(); };
    for (QList<Turno> &turnos : r)
        std::stable_sort(turnos.begin(), turnos.end(),
                         [&](const Turno &a, const Turno &b) { return comeco(a) < comeco(b); });
    return r;
}

} // namespace

Calculo calcular(const Dados &d, const Ponto::Tolerancias &t, bool completo)
{
    const QMap<QDate, QList<Turno>> porDia = turnosDosDias(d);

    Calculo c;
    for (auto it = porDia.begin(); it != porDia.end(); ++it) {
        Dia dia;
        dia.data = it.key();
        dia.diaSemana = diaDaSemana(dia.data);
        // A day has three turns; further rows are passed over entirely.
        const QList<Turno> &turnos = it.value();
        for (int turno = 0; turno < std::min<qsizetype>(turnos.size(), 3); ++turno) {
            // The moments standing for the turn's rows.
            qint64 hora1 = 0, hora2 = 0;
            bool falta1 = false;
            for (int i = 0; i < turnos[turno].size(); ++i) {
                const Ponto::Marcacao &m = turnos[turno][i];
                // A free punch has no expected time to show or count instead of its own.
                const bool livre = contaLivre(d, m);
                const bool previstos = completo && !livre;
                const QString sit = Ponto::situacao(Ponto::status(m, t, d.modo));
                // Lateness and extra time count whatever the printing choice.
                if (sit == kAtraso)
                    c.totais.atrasos += distancia(m);
                else if (sit == kExtra)
                    c.totais.extras += distancia(m);
                // On time, excused and missed rows count at their expected
                // moment; the others at their punch (the expected moment with
                // "Completo"), a row without status too. A free punch at its punch.
                const qint64 tempo = !livre && (sit == kOk || sit == kAbonado || sit == kFalta || previstos)
                                         ? m.previsto()
                                         : m.marcado();
                const QString tp = m.tipo == QLatin1String("E") ? QStringLiteral("ENTRADA") : QStringLiteral("SAÍDA");
                // A free punch without status says nothing of it.
                const QString situacaoTexto =
                    livre && sit.isEmpty()
                        ? QString()
                        : QStringLiteral(" - ") + sit
                              + (sit == kAbonado ? QStringLiteral("(") + m.obs + QLatin1Char(')') : QString());
                const QString texto = previstos ? hms(m.horaDefinida) + QStringLiteral(" (") + tp + QStringLiteral(" - ")
                                                      + kOk + QLatin1Char(')')
                                                : hms(m.hora) + QStringLiteral(" (") + tp + situacaoTexto + QLatin1Char(')');
                if (i == 0) {
                    hora1 = tempo;
                    falta1 = sit == kFalta;
                    dia.turnos[turno] = texto + QStringLiteral(" / ");
                } else {
                    hora2 = tempo;
                    dia.turnos[turno] += texto;
                    qint64 horas = hora1 > hora2 ? 0 : hora2 - hora1;
                    if ((falta1 || sit == kFalta) && !completo)
                        horas = 0;
                    dia.horasTurnos[turno] = horas;
                }
            }
        }
        dia.trabalhadas = dia.horasTurnos[0] + dia.horasTurnos[1] + dia.horasTurnos[2];
        dia.devidas = segundos(d.cargas.doDia(dia.data));
        c.totais.aTrabalhar += dia.devidas;
        c.totais.trabalhadas += dia.trabalhadas;
        c.dias.append(dia);
    }
    return c;
}

// The employee's rows of the period, read through the index of the
// employee and the day: on the statistics a new database keeps, the engine
// would take the day's index alone (every employee's rows of the period)
// or walk the key's index for the order (every row ever punched).
Ponto::Consulta consulta(qint64 funcionario, const QDate &de, const QDate &ate, Ponto::Modo modo, bool soLivres)
{
    if (modo == Ponto::Modo::Livre || soLivres)
        return {Ponto::selectMarcacoes(modo) + QStringLiteral(" WHERE P.ID_FUNCIONARIO = ? AND ") + Ponto::kCondicaoBatida
                    + (soLivres ? QStringLiteral(" AND P.LIVRE = 'S'") : QString())
                    + QStringLiteral(" AND P.DATA >= ? AND P.DATA <= ? PLAN SORT (P INDEX (IDX_PONTO_FUNC_DATA)) "
                                     "ORDER BY P.DATA, P.HORA, P.ID_PONTO"),
                {Ponto::chaveTexto(funcionario), de.addDays(-1), ate.addDays(1)}};
    return {Ponto::selectMarcacoes(modo)
                + QStringLiteral(" WHERE P.ID_FUNCIONARIO = ? AND P.DATA IS NOT NULL AND P.DATA_DEFINIDA >= ? "
                                 "AND P.DATA_DEFINIDA <= ? AND ")
                + Ponto::kCondicaoPrevista
                + QStringLiteral(" PLAN SORT (P INDEX (IDX_PONTO_FUNC_DEFINIDA)) ORDER BY P.ID_PONTO"),
            {Ponto::chaveTexto(funcionario), de, ate}};
}

Dados ler(ConexaoBanco &conexao, qint64 funcionario, const QDate &de, const QDate &ate)
{
    Dados d;
    const Linha f = conexao.ler(QStringLiteral("SELECT NOME, CARGA_HORARIA_SAB, CARGA_HORARIA_DOM, "
                                                   "CARGA_HORARIA_DIA FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ?"),
                                    {funcionario});
    d.nome = f.texto(QStringLiteral("NOME"));
    d.cargas.dia = f.hora(QStringLiteral("CARGA_HORARIA_DIA"));
    d.cargas.sabado = f.hora(QStringLiteral("CARGA_HORARIA_SAB"));
    d.cargas.domingo = f.hora(QStringLiteral("CARGA_HORARIA_DOM"));
    d.modo = Ponto::modoAtual();
    auto lerTodas = [&](const Ponto::Consulta &q) {
        QList<Ponto::Marcacao> linhas;
        for (const Linha &l : conexao.lerTodas(q.sql, q.valores))
            linhas.append(Ponto::Marcacao::de(l));
        return linhas;
    };
    // The punches counted as free punching counts them: every one with free
    // punching, those made in free mode with expected entries.
    const QList<Ponto::Marcacao> livres =
        lerTodas(consulta(funcionario, de, ate, d.modo, d.modo == Ponto::Modo::Previsto));
    // The turns that count on the period's days: the days around it only
    // lend the other half of a pair.
    const QMap<QDate, QList<Turno>> turnos = turnosLivres(livres);
    for (auto it = turnos.lowerBound(de); it != turnos.end() && it.key() <= ate; ++it)
        for (const Turno &t : it.value())
            d.linhas += t;
    if (d.modo == Ponto::Modo::Previsto)
        d.linhas += lerTodas(consulta(funcionario, de, ate, d.modo));
    return d;
}

Relatorio relatorio(const Dados &d, const Opcoes &o, const Ponto::Tolerancias &t)
{
    const Calculo c = calcular(d, t, o.completo);
    Relatorio rel(kTitulo);
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    rel.linhaCabecalho(QStringLiteral("(") + d.nome + QStringLiteral(")  (De: ") + o.de.toString(fmt)
                       + QStringLiteral("   Até: ") + o.ate.toString(fmt) + QLatin1Char(')'));
    // Only the totals: no column heads and no day blocks.
    const bool dias = !o.apenasTotais;
    // The turn lines take most of the width; a longer one (an excused row's
    // note) goes on below in its box.
    rel.coluna(dias ? QStringLiteral("DATA") : QString(), 14);
    rel.coluna(dias ? QStringLiteral("HORÁRIOS DE MARCAÇÃO") : QString(), 70);
    rel.coluna(dias ? QStringLiteral("HORAS TRABALHADAS") : QString(), 16, Relatorio::Tipo::Texto,
               false, Relatorio::Alinhamento::Direita);
    rel.texto(QStringLiteral("Funcionário: ") + d.nome);
    if (dias) {
        rel.titulosColunas();
        for (const Dia &dia : c.dias) {
            rel.linha({dia.data.toString(fmt), dia.turnos[0], SecsToHMS(dia.horasTurnos[0])});
            rel.linha({dia.diaSemana, dia.turnos[1], SecsToHMS(dia.horasTurnos[1])});
            rel.linha({QString(), dia.turnos[2], SecsToHMS(dia.horasTurnos[2])});
            rel.linha({QString(), QString(), SecsToHMS(dia.trabalhadas)});
            rel.linha({QString(), QStringLiteral("( - ) Carga Horária Diária"), SecsToHMS(dia.devidas)});
            rel.linha({QString(), QStringLiteral("( = ) Saldo de Horas"), dia.saldo()});
        }
    }
    const Totais &s = c.totais;
    rel.texto(QStringLiteral(">>TOTAL<<                    --- ") + d.nome + QStringLiteral(" --- "));
    // The totals under the day blocks, each a line of the middle column.
    auto total = [&](const QString &texto) { rel.linha({QString(), texto, QString()}); };
    total(QStringLiteral("Total de Horas a Serem Trabalhadas: ") + SecsToHMS(s.aTrabalhar));
    total(QStringLiteral("Total de Horas Trabalhadas: ") + SecsToHMS(s.trabalhadas));
    total(s.trabalhadas < s.aTrabalhar ? QStringLiteral("Saldo de Horas:  - ") + SecsToHMS(s.aTrabalhar - s.trabalhadas)
                                       : QStringLiteral("Saldo de Horas:  + ") + SecsToHMS(s.trabalhadas - s.aTrabalhar));
    total(QStringLiteral("Tempo Total de Atrasos: ") + SecsToHMS(s.atrasos));
    total(QStringLiteral("Tempo Total de Extras: ") + SecsToHMS(s.extras));
    rel.texto(QString());
    rel.texto(QStringLiteral("__________________________________________________"));
    rel.texto(d.nome);
    return rel;
}

QString textoLog(const QString &nome, const Opcoes &o)
{
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    QString tipo;
    if (o.apenasTotais && o.completo)
        tipo = QStringLiteral("Apenas Totalizadores e Completo");
    else if (o.apenasTotais)
        tipo = QStringLiteral("Apenas Totalizadores");
    else if (o.completo)
        tipo = QStringLiteral("Completo");
    return QStringLiteral("Relatório de Ponto (") + nome + QStringLiteral(") (De: ") + o.de.toString(fmt)
        + QStringLiteral(" Até: ") + o.ate.toString(fmt) + QStringLiteral("\rTipo:") + tipo;
}

} // namespace PontoRelatorio
