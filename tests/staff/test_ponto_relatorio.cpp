// The time-clock report: turn pairs, hours worked and owed, lateness and
// extra time, the weekday loads, the "Completo" and totals-only prints, the
// screen's messages and log line, the same totals on every print, one PDF.
#include "base/RelatorioPintura.h"
#include "base/Rotinas.h"
#include "staff/PontoRelatorio.h"
#include "staff/UnitRelPonto.h"
#include "ApoioPonto.h"

#include "support/MensagensRoteiro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

#include <functional>

using namespace PontoRelatorio;

namespace {

// Fixture for the report tests: a trade name for the header and one employee, ANA, whose load is 8
// hours on weekdays and 4 hours on Saturday, as the saldos below show (a lone Monday row owes
// 08:00:00, a Saturday is measured against 04:00:00).
class RelPonto : public PontoTeste {
protected:
    void SetUp() override
    {
        // The base set-up runs first; the parameter and the employee are added on top of it.
        PontoTeste::SetUp();
        parametro(QStringLiteral("NOME_FANTASIA"), QStringLiteral("POUSADA SOL"));
        // ana keeps the employee's id; every helper below punches or reads for this id.
        ana = empregado(QStringLiteral("ANA"), QStringLiteral("529.982.247-25"), QStringLiteral("abc"), QTime(8, 0),
                        QTime(4, 0));
    }
    // The day of the example: 08:00 on time, 12:00, 13:20 for 13:00 (late), 17:00.
    void diaExemplo(const QDate &d)
    {
        // Each call gives the expected day and time, entry or exit, then the day and time actually
        // punched; only the afternoon entry differs, by 20 minutes.
        marcada(ana, d, QTime(8, 0), "E", d, QTime(8, 0));
        marcada(ana, d, QTime(12, 0), "S", d, QTime(12, 0));
        marcada(ana, d, QTime(13, 0), "E", d, QTime(13, 20));
        marcada(ana, d, QTime(17, 0), "S", d, QTime(17, 0));
    }
    // Reads ANA's rows for the period (December 2026 by default) and computes them; completo picks
    // the mode that counts a late or missed turn whole, as the first test compares.
    Calculo calculo(bool completo, const QDate &de = QDate(2026, 12, 1), const QDate &ate = QDate(2026, 12, 31))
    {
        const Dados d = ler(DM->Conexao, ana, de, ate);
        // Tolerances are read at this call, so a parameter changed earlier in a test applies to
        // every day computed here, including days punched before the change.
        return calcular(d, Ponto::tolerancias(), completo);
    }
    // Prints with the screen; the report previewed (none: nothing previewed).
    std::optional<Relatorio> imprimir(TFrmRelPonto &t)
    {
        // Stays empty when no preview opens, e.g. when the screen stops at a message.
        std::optional<Relatorio> r;
        // Instead of showing the preview, the interception copies the built report and answers
        // Accepted, so the click returns without user input.
        Telas::interceptar<TFrmVisualizaRelatorio>([&](TFrmVisualizaRelatorio *v) {
            r = v->relatorio();
            return int(QDialog::Accepted);
        });
        t.btnImprimir->click();
        // Removed right after the click, so each call installs its own interception and no later
        // screen is caught by this one.
        Telas::liberar(typeid(TFrmVisualizaRelatorio));
        return r;
    }
    // Every printed row: free texts as they are, detail cells joined by "|".
    static QStringList linhas(const Relatorio &rel)
    {
        QStringList l;
        // Bands of any other type are skipped, so the lists compare only free texts and detail
        // rows.
        for (const Relatorio::Banda &b : rel.bandas()) {
            if (b.tipo == Relatorio::TipoBanda::Texto) {
                l << b.texto;
            } else if (b.tipo == Relatorio::TipoBanda::Detalhe) {
                QStringList c;
                for (const Relatorio::Celula &x : b.celulas)
                    c << x.texto;
                // A detail row becomes e.g. "09/12/2026|<turn line>|04:00:00", the form the screen
                // test searches for.
                l << c.join(QLatin1Char('|'));
            }
        }
        return l;
    }

    // Set in SetUp; 0 only before it runs.
    qint64 ana = 0;
};

// Runs an external program and returns its standard output as UTF-8; it waits at most 60 seconds
// and returns whatever was written by then, empty if the program could not start.
QString executar(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST_F(RelPonto, DiaComAtrasoNormalECompleto)
{
    const QDate d(2026, 12, 9); // a Wednesday
    diaExemplo(d);
    // Normal mode counts the late entry from its punch: 13:20 to 17:00 is 03:40:00, the day 04:00
    // + 03:40 = 07:40:00, and against the 8-hour load the saldo is 07:40 − 08:00 = − 00:20:00.
    const Calculo normal = calculo(false);
    ASSERT_EQ(normal.dias.size(), 1);
    const Dia &n = normal.dias[0];
    EXPECT_EQ(n.diaSemana, QStringLiteral("Quarta-Feira"));
    EXPECT_EQ(n.turnos[0], QStringLiteral("08:00:00 (ENTRADA - MARCAÇÃO OK) / 12:00:00 (SAÍDA - MARCAÇÃO OK)"));
    EXPECT_EQ(n.turnos[1],
              QStringLiteral("13:20:00 (ENTRADA - ATRASO OU SAÍDA ANT.) / 17:00:00 (SAÍDA - MARCAÇÃO OK)"));
    // The day has two turns; the third prints the placeholder "-----".
    EXPECT_EQ(n.turnos[2], QStringLiteral("-----"));
    EXPECT_EQ(SecsToHMS(n.horasTurnos[0]), QStringLiteral("04:00:00"));
    EXPECT_EQ(SecsToHMS(n.horasTurnos[1]), QStringLiteral("03:40:00"));
    EXPECT_EQ(SecsToHMS(n.trabalhadas), QStringLiteral("07:40:00"));
    EXPECT_EQ(n.saldo(), QStringLiteral("- 00:20:00"));
    EXPECT_EQ(SecsToHMS(normal.totais.atrasos), QStringLiteral("00:20:00"));
    EXPECT_EQ(normal.totais.extras, 0);

    // Completo prints the late entry at its expected 13:00, so the second turn is a full 04:00:00
    // and the saldo is zero.
    const Calculo completo = calculo(true);
    const Dia &c = completo.dias[0];
    EXPECT_EQ(c.turnos[1], QStringLiteral("13:00:00 (ENTRADA - MARCAÇÃO OK) / 17:00:00 (SAÍDA - MARCAÇÃO OK)"));
    EXPECT_EQ(SecsToHMS(c.horasTurnos[1]), QStringLiteral("04:00:00"));
    EXPECT_EQ(c.saldo(), QStringLiteral("+ 00:00:00"));
    EXPECT_EQ(SecsToHMS(completo.totais.atrasos), QStringLiteral("00:20:00")); // lateness counts all the same
}

TEST_F(RelPonto, CasosDoDia)
{
    // The six dates run from Saturday the 5th to Friday the 11th of one December week; each gets
    // one of the cases below.
    const QDate sabado(2026, 12, 5), segunda(2026, 12, 7), terca(2026, 12, 8), quarta(2026, 12, 9),
        quinta(2026, 12, 10), sexta(2026, 12, 11);
    // Saturday: measured against the Saturday load (4h), whatever the rows
    diaExemplo(sabado);
    // a single row: half a turn, nothing worked, the whole load owed
    marcada(ana, segunda, QTime(8, 0), "E", segunda, QTime(8, 0));
    // an entry 30 minutes early is extra time and counts from its punch
    marcada(ana, terca, QTime(8, 0), "E", terca, QTime(7, 30));
    marcada(ana, terca, QTime(12, 0), "S", terca, QTime(12, 0));
    // a missed turn counts nothing (the whole turn with "Completo"); an excused row shows its justification
    marcada(ana, quarta, QTime(8, 0), "E", quarta, QTime(8, 0), "S");
    marcada(ana, quarta, QTime(12, 0), "S", quarta, QTime(12, 0), "S");
    // The returned id lets the next line attach the note that the status prints as
    // ABONADO(MÉDICO).
    const qint64 abonada = marcada(ana, quarta, QTime(13, 0), "E", quarta, QTime(13, 0), "S", "S");
    banco().executar(QStringLiteral("UPDATE PONTO SET OBS = 'MÉDICO' WHERE ID_PONTO = ?"), {abonada});
    marcada(ana, quarta, QTime(17, 0), "S", quarta, QTime(17, 0));
    // an entry in the gap between the tolerances (none): counts at its own time
    parametro(QStringLiteral("TOLERANCIA_ATRASO"), QTime(0, 15));
    marcada(ana, quinta, QTime(8, 0), "E", quinta, QTime(8, 10));
    marcada(ana, quinta, QTime(12, 0), "S", quinta, QTime(12, 0));
    // an open row, and the entry of a turn of the day after the period
    // punched on its last evening, are not printed
    prevista(ana, sexta, QTime(8, 0), "E");
    marcada(ana, QDate(2027, 1, 1), QTime(0, 0), "E", QDate(2026, 12, 31), QTime(23, 55));

    const Calculo c = calculo(false);
    // Five days, Saturday to Thursday: Friday has only an open row, and the 1 January entry lies
    // outside the period although its punch is inside.
    ASSERT_EQ(c.dias.size(), 5);
    struct Esperado {
        QDate dia;
        const char *turno1;
        const char *horas1;
        const char *saldo;
    };
    // Saldos traced: Saturday 07:40 − 04:00 = + 03:40; Monday 0 − 08:00; Tuesday 07:30 to 12:00 =
    // 04:30, so − 03:30; Wednesday the missed turn 0 plus the excused 13:00–17:00 turn 4h, so −
    // 04:00; Thursday 08:10 to 12:00 = 03:50, so − 04:10.
    const QList<Esperado> esperados{
        {sabado, "04:00:00", "04:00:00", "+ 03:40:00"},
        {segunda, "08:00:00 (ENTRADA - MARCAÇÃO OK) / ", "00:00:00", "- 08:00:00"},
        {terca, "07:30:00 (ENTRADA - HORA EXTRA) / 12:00:00 (SAÍDA - MARCAÇÃO OK)", "04:30:00", "- 03:30:00"},
        {quarta, "08:00:00 (ENTRADA - FALTA) / 12:00:00 (SAÍDA - FALTA)", "00:00:00", "- 04:00:00"},
        {quinta, "08:10:00 (ENTRADA - ) / 12:00:00 (SAÍDA - MARCAÇÃO OK)", "03:50:00", "- 04:10:00"},
    };
    for (int i = 0; i < esperados.size(); ++i) {
        SCOPED_TRACE(esperados[i].dia.toString().toStdString());
        const Dia &d = c.dias[i];
        EXPECT_EQ(d.data, esperados[i].dia);
        // Saturday's turno1 field holds no turn text to check, so only its hours and saldo are
        // compared.
        if (i > 0)
            EXPECT_EQ(d.turnos[0], QString::fromUtf8(esperados[i].turno1));
        EXPECT_EQ(SecsToHMS(d.horasTurnos[0]), QString::fromLatin1(esperados[i].horas1));
        EXPECT_EQ(d.saldo(), QString::fromLatin1(esperados[i].saldo));
    }
    EXPECT_EQ(c.dias[0].diaSemana, QStringLiteral("Sábado"));
    EXPECT_EQ(c.dias[3].turnos[1],
              QStringLiteral("13:00:00 (ENTRADA - ABONADO(MÉDICO)) / 17:00:00 (SAÍDA - MARCAÇÃO OK)"));
    // Only Tuesday's 30 early minutes count as extra time.
    EXPECT_EQ(SecsToHMS(c.totais.extras), QStringLiteral("00:30:00"));
    EXPECT_EQ(SecsToHMS(c.totais.atrasos), QStringLiteral("00:20:00")); // Saturday's 13:20 (TA now 15 min: still late)
    // The day loads summed: 04:00 for Saturday plus 4 × 08:00 = 36:00:00.
    EXPECT_EQ(SecsToHMS(c.totais.aTrabalhar), QStringLiteral("36:00:00"));

    // with "Completo" the missed turn counts whole
    EXPECT_EQ(SecsToHMS(calculo(true).dias[3].horasTurnos[0]), QStringLiteral("04:00:00"));
}

TEST_F(RelPonto, DiaDeSeteLinhasIgnoraAsQuePassamDoTerceiroTurno)
{
    // Three turns on time, then a seventh row punched 40 minutes late: it is
    // not printed and adds neither lateness nor extra time.
    const QDate d(2026, 12, 9);
    // Worked hours are the example's 07:40 plus 18:00–19:00 = 08:40:00; the lateness stays the
    // example's own 00:20:00, without the seventh row's 40 minutes.
    diaExemplo(d);
    marcada(ana, d, QTime(18, 0), "E", d, QTime(18, 0));
    marcada(ana, d, QTime(19, 0), "S", d, QTime(19, 0));
    marcada(ana, d, QTime(20, 0), "E", d, QTime(20, 40));
    const Calculo c = calculo(false);
    ASSERT_EQ(c.dias.size(), 1);
    EXPECT_EQ(c.dias[0].turnos[2], QStringLiteral("18:00:00 (ENTRADA - MARCAÇÃO OK) / 19:00:00 (SAÍDA - MARCAÇÃO OK)"));
    EXPECT_EQ(SecsToHMS(c.dias[0].trabalhadas), QStringLiteral("08:40:00"));
    EXPECT_EQ(SecsToHMS(c.totais.atrasos), QStringLiteral("00:20:00"));
    EXPECT_EQ(c.totais.extras, 0);
}

TEST_F(RelPonto, EntradaEsperadaAntesDaMeiaNoiteMarcadaDepoisContaOsMinutosReais)
{
    // a turn of 15:00-23:00 left at 00:30, and a night of 23:50-07:50 begun at 00:05
    const QDate d(2026, 12, 8), seguinte(2026, 12, 9), depois(2026, 12, 10);
    // First turn: expected 15:00–23:00, exit punched at 00:30 the next day, so 09:30:00 worked and
    // 01:30:00 extra after 23:00.
    marcada(ana, d, QTime(15, 0), "E", d, QTime(15, 0));
    marcada(ana, d, QTime(23, 0), "S", seguinte, QTime(0, 30));
    // Second turn: expected entry 23:50, punched at 00:05 the day after, so 15 minutes late; to
    // the 07:50 exit that is 07:45:00 worked.
    marcada(ana, seguinte, QTime(23, 50), "E", depois, QTime(0, 5));
    // As in the night test below, the mark goes on the exit of a turn whose expected exit falls
    // after midnight.
    noDiaSeguinte(marcada(ana, seguinte, QTime(7, 50), "S", depois, QTime(7, 50)));
    const Calculo c = calculo(false);
    // The totals: only the second turn's 15 minutes are lateness, only the first turn's 90 minutes
    // are extra.
    EXPECT_EQ(SecsToHMS(c.totais.atrasos), QStringLiteral("00:15:00"));
    EXPECT_EQ(SecsToHMS(c.totais.extras), QStringLiteral("01:30:00"));
    // each turn on the day it began
    ASSERT_EQ(c.dias.size(), 2);
    EXPECT_EQ(c.dias[0].data, d);
    EXPECT_EQ(SecsToHMS(c.dias[0].trabalhadas), QStringLiteral("09:30:00"));
    EXPECT_EQ(c.dias[1].data, seguinte);
    EXPECT_EQ(SecsToHMS(c.dias[1].trabalhadas), QStringLiteral("07:45:00"));
}

// A turn across midnight is one turn: its entry and exit paired on the day
// it began, counting the real duration, the lateness and extra time
// measured from the expected moments; a period takes the turns that began
// in it, the exit of its last night included.
TEST_F(RelPonto, TurnosDaNoiteContamCadaUmNoSeuDia)
{
    // One punch of a turn: dia is how many days after the turn's expected day it was punched.
    struct Batida {
        int dia;    // days after the turn's day
        QTime hora;
    };
    // Writes a turn's entry and exit, both expected on day d; an exit earlier on the clock than
    // the entry is taken as crossing midnight and marked, which includes the 08:00–00:00 case
    // although its exit is punched the same day.
    auto turno = [&](const QDate &d, QTime entrada, QTime saida, Batida e, Batida s) {
        marcada(ana, d, entrada, "E", d.addDays(e.dia), e.hora);
        const qint64 id = marcada(ana, d, saida, "S", d.addDays(s.dia), s.hora);
        if (saida < entrada) // across midnight
            noDiaSeguinte(id);
    };
    // One scenario: the rows to write, the period to compute, the number of days expected and the
    // four totals as HH:MM:SS text.
    struct Caso {
        const char *nome;
        std::function<void()> linhas;
        QDate de, ate;
        int dias;
        const char *trabalhadas, *aTrabalhar, *atrasos, *extras;
    };
    const QDate segunda(2026, 11, 30), domingo(2026, 11, 29);
    // Traces: a 06:24 exit gives 08:24 worked and 24 minutes extra; 15:00–23:30 left at 00:15
    // counts 15:00 to 00:15 = 09:15 with 45 minutes extra, the 14:58 entry counting as 15:00;
    // 08:00–00:00 left at 23:50 gives 15:50 and 10 minutes of lateness; the load stays 08:00:00
    // per day whatever the turn's length.
    const QList<Caso> casos{
        {"cinco noites de 22:00-06:00 na hora",
         [&] {
             // Each night runs 21:58 to 06:03; 40:00:00 worked with no extra shows that the 2
             // early and 3 late minutes add nothing.
             for (int i = 0; i < 5; ++i)
                 turno(segunda.addDays(i), QTime(22, 0), QTime(6, 0), {0, QTime(21, 58)}, {1, QTime(6, 3)});
         },
         segunda, segunda.addDays(4), 5, "40:00:00", "40:00:00", "00:00:00", "00:00:00"},
        {"uma noite saindo 24 minutos depois",
         [&] { turno(segunda, QTime(22, 0), QTime(6, 0), {0, QTime(22, 0)}, {1, QTime(6, 24)}); },
         segunda, segunda.addDays(6), 1, "08:24:00", "08:00:00", "00:00:00", "00:24:00"},
        {"15:00-23:30 saindo às 00:15",
         [&] { turno(segunda, QTime(15, 0), QTime(23, 30), {0, QTime(14, 58)}, {1, QTime(0, 15)}); },
         segunda, segunda, 1, "09:15:00", "08:00:00", "00:00:00", "00:45:00"},
        {"08:00-00:00 saindo às 23:50",
         [&] { turno(segunda, QTime(8, 0), QTime(0, 0), {0, QTime(8, 0)}, {0, QTime(23, 50)}); },
         segunda, segunda, 1, "15:50:00", "08:00:00", "00:10:00", "00:00:00"},
        // the night before the period counts in the period before it
        {"a noite de domingo fica no período de domingo",
         [&] {
             // Sunday's night is written too, so the case shows it stays out of Monday's one-day
             // period even though its exit is punched on Monday.
             turno(domingo, QTime(22, 0), QTime(6, 0), {0, QTime(22, 0)}, {1, QTime(6, 0)});
             turno(segunda, QTime(22, 0), QTime(6, 0), {0, QTime(22, 0)}, {1, QTime(6, 0)});
         },
         segunda, segunda, 1, "08:00:00", "08:00:00", "00:00:00", "00:00:00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from an empty PONTO table, so rows of earlier cases never mix in.
        banco().executar(QStringLiteral("DELETE FROM PONTO"));
        c.linhas();
        const Calculo r = calculo(false, c.de, c.ate);
        ASSERT_EQ(r.dias.size(), c.dias);
        // The first day listed is the period's start, never the day a night ended on.
        EXPECT_EQ(r.dias.first().data, c.de);
        EXPECT_EQ(SecsToHMS(r.totais.trabalhadas), QString::fromLatin1(c.trabalhadas));
        EXPECT_EQ(SecsToHMS(r.totais.aTrabalhar), QString::fromLatin1(c.aTrabalhar));
        EXPECT_EQ(SecsToHMS(r.totais.atrasos), QString::fromLatin1(c.atrasos));
        EXPECT_EQ(SecsToHMS(r.totais.extras), QString::fromLatin1(c.extras));
    }
    // the printed night: the entry, then its exit of the next morning
    banco().executar(QStringLiteral("DELETE FROM PONTO"));
    turno(segunda, QTime(22, 0), QTime(6, 0), {0, QTime(21, 58)}, {1, QTime(6, 3)});
    // value(0) yields a default Dia when the list is empty, so a missing day fails the comparisons
    // instead of crashing.
    const Dia d = calculo(false, segunda, segunda).dias.value(0);
    EXPECT_EQ(d.turnos[0], QStringLiteral("21:58:00 (ENTRADA - MARCAÇÃO OK) / 06:03:00 (SAÍDA - MARCAÇÃO OK)"));
    EXPECT_EQ(d.saldo(), QStringLiteral("+ 00:00:00"));
    // Completo counts the night at its expected 22:00–06:00, 08:00:00.
    EXPECT_EQ(SecsToHMS(calculo(true, segunda, segunda).dias.value(0).trabalhadas), QStringLiteral("08:00:00"));
}

TEST_F(RelPonto, TelaMensagensLogETotaisIguaisEmCadaImpressao)
{
    // A Wednesday and a Saturday, each 20 minutes late with 07:40 worked.
    diaExemplo(QDate(2026, 12, 9));
    diaExemplo(QDate(2026, 12, 5));
    // The screen opens with no employee chosen and December 2026 as its period.
    TFrmRelPonto t;
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Zentro Vedez - Relatório de Livro de Ponto"));
    EXPECT_EQ(t.cbFuncionario->currentText(), QStringLiteral("SELECIONE UM FUNCIONÁRIO"));
    EXPECT_EQ(t.dtInicio->date(), QDate(2026, 12, 1));
    EXPECT_EQ(t.dtFim->date(), QDate(2026, 12, 31));
    MensagensRoteiro m;
    // Printing with no employee chosen shows kMsgSelecione as an error and opens no preview.
    m.esperar(kMsgSelecione);
    EXPECT_FALSE(imprimir(t));
    EXPECT_EQ(m.mostradas().last().tipo, Mensagem::Tipo::Erro);
    t.escolherFuncionario(ana);
    t.dtInicio->setDate(QDate(2026, 11, 1));
    t.dtFim->setDate(QDate(2026, 11, 30));
    // November has no rows: kMsgNenhum, no preview and no log line.
    m.esperar(kMsgNenhum);
    EXPECT_FALSE(imprimir(t));
    EXPECT_TRUE(logs().isEmpty());

    t.dtFim->setDate(QDate(2026, 12, 31));
    // Two prints in a row must give identical rows, so no totals carry over from one print to the
    // next.
    const std::optional<Relatorio> primeira = imprimir(t);
    const std::optional<Relatorio> segunda = imprimir(t);
    ASSERT_TRUE(primeira && segunda);
    EXPECT_EQ(linhas(*primeira), linhas(*segunda));
    const QStringList l = linhas(*primeira);
    EXPECT_EQ(primeira->linhaOpcoes(), QStringLiteral("(ANA)  (De: 01/11/2026   Até: 31/12/2026)"));
    EXPECT_TRUE(l.contains(QStringLiteral("Funcionário: ANA")));
    EXPECT_TRUE(l.contains(QStringLiteral("09/12/2026|08:00:00 (ENTRADA - MARCAÇÃO OK) / 12:00:00 (SAÍDA - "
                                          "MARCAÇÃO OK)|04:00:00")));
    EXPECT_TRUE(l.contains(QStringLiteral("|( - ) Carga Horária Diária|08:00:00")));
    EXPECT_TRUE(l.contains(QStringLiteral(">>TOTAL<<                    --- ANA --- ")));
    // Loads 08:00 + 04:00 = 12:00; worked 2 × 07:40 = 15:20; saldo 15:20 − 12:00 = + 03:20;
    // lateness 2 × 00:20 = 00:40.
    EXPECT_TRUE(l.contains(QStringLiteral("|Total de Horas a Serem Trabalhadas: 12:00:00|")));
    EXPECT_TRUE(l.contains(QStringLiteral("|Total de Horas Trabalhadas: 15:20:00|")));
    EXPECT_TRUE(l.contains(QStringLiteral("|Saldo de Horas:  + 03:20:00|")));
    EXPECT_TRUE(l.contains(QStringLiteral("|Tempo Total de Atrasos: 00:40:00|")));
    // The report ends with the employee's name.
    EXPECT_EQ(l.last(), QStringLiteral("ANA"));
    EXPECT_EQ(logs().last(), QStringLiteral("ADMIN|Impressão de Relatório"));
    // The log's ANTES text holds the name and period and, after a carriage return, the print type,
    // empty for a plain print.
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT ANTES FROM LOG ORDER BY ID_LOG DESC")).toString(),
              QStringLiteral("Relatório de Ponto (ANA) (De: 01/11/2026 Até: 31/12/2026\rTipo:"));

    // only the totals: no day blocks, no column heads
    t.chkTotalizadores->setChecked(true);
    // Totals only with Completo: no turn lines, lateness unchanged at 00:40, and worked hours 2 ×
    // 08:00 = 16:00 since each late turn counts whole.
    t.chkCompleto->setChecked(true);
    const std::optional<Relatorio> totais = imprimir(t);
    ASSERT_TRUE(totais);
    EXPECT_FALSE(linhas(*totais).join(QLatin1Char('\n')).contains(QStringLiteral("ENTRADA")));
    EXPECT_TRUE(linhas(*totais).contains(QStringLiteral("|Tempo Total de Atrasos: 00:40:00|")));
    EXPECT_TRUE(linhas(*totais).contains(QStringLiteral("|Total de Horas Trabalhadas: 16:00:00|")));
    // With totals only, every column keeps an empty title.
    for (const Relatorio::Coluna &c : totais->colunas())
        EXPECT_TRUE(c.titulo.isEmpty());
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT ANTES FROM LOG ORDER BY ID_LOG DESC")).toString(),
              QStringLiteral("Relatório de Ponto (ANA) (De: 01/11/2026 Até: 31/12/2026\rTipo:Apenas Totalizadores e "
                             "Completo"));
    // textoLog builds the same ANTES text from a name and Opcoes; with only the fourth field set
    // the type reads "Completo".
    EXPECT_EQ(textoLog(QStringLiteral("X"), {QDate(2026, 1, 1), QDate(2026, 1, 2), false, true}),
              QStringLiteral("Relatório de Ponto (X) (De: 01/01/2026 Até: 02/01/2026\rTipo:Completo"));
}

TEST_F(RelPonto, UmPdf)
{
    diaExemplo(QDate(2026, 12, 9));
    // The test fails, not skips, when pdftotext is not on the PATH.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_FAIL() << "pdftotext (poppler-utils) não instalado: rode scripts/install-deps";
    // Start, end, then two flags both off, the plain print; relatorio builds the report without
    // the screen.
    const Opcoes o{QDate(2026, 12, 1), QDate(2026, 12, 31), false, false};
    const Relatorio rel = relatorio(ler(DM->Conexao, ana, o.de, o.ate), o, Ponto::tolerancias());
    const QString arquivo = pasta() + QStringLiteral("/ponto.pdf");
    RelatorioPintura::gravarPdf(rel, arquivo);
    // -layout keeps the page's columns, and "-" sends the text to standard output, which executar
    // returns.
    const QString texto = executar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // The trade name comes from SetUp's parameter; the numbers are the example day's.
    for (const char *t : {"POUSADA SOL", "Relatório de Ponto", "HORÁRIOS DE MARCAÇÃO", "Quarta-Feira", "03:40:00",
                          "07:40:00", "Saldo de Horas", "- 00:20:00", ">>TOTAL<<"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
}

// Every turn line is printed whole, the statuses of both rows and an excused
// row's note included: a line longer than its column goes on below it.
TEST_F(RelPonto, LinhasDeTurnoLongasSaemInteirasNoPdf)
{
    const QDate d(2026, 12, 9);
    // 08:00 − 07:20:03 = 39:57 early; the exit below leaves 29:48 before 12:00 and prints ATRASO
    // OU SAÍDA ANT.
    marcada(ana, d, QTime(8, 0), "E", d, QTime(7, 20, 3));      // early: extra time
    marcada(ana, d, QTime(12, 0), "S", d, QTime(11, 30, 12));   // left early
    // Punched two hours after 13:00 but excused, so its status prints ABONADO with the long note
    // instead of lateness.
    const qint64 abonada = marcada(ana, d, QTime(13, 0), "E", d, QTime(15, 0), "N", "S");
    banco().executar(QStringLiteral("UPDATE PONTO SET OBS = ? WHERE ID_PONTO = ?"),
                     {QStringLiteral("CONSULTA MÉDICA COM ATESTADO ENTREGUE AO SETOR PESSOAL NA SEXTA-FEIRA"), abonada});
    marcada(ana, d, QTime(17, 0), "S", d, QTime(17, 15, 44));   // late exit: extra time
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_FAIL() << "pdftotext (poppler-utils) não instalado: rode scripts/install-deps";
    const Opcoes o{QDate(2026, 12, 1), QDate(2026, 12, 31), false, false};
    const Dados dados = ler(DM->Conexao, ana, o.de, o.ate);
    const Calculo c = calcular(dados, Ponto::tolerancias(), false);
    ASSERT_EQ(c.dias.size(), 1);
    EXPECT_EQ(c.dias[0].turnos[0], QStringLiteral("07:20:03 (ENTRADA - HORA EXTRA) / 11:30:12 (SAÍDA - ATRASO OU SAÍDA ANT.)"));
    EXPECT_EQ(c.dias[0].turnos[1], QStringLiteral("15:00:00 (ENTRADA - ABONADO(CONSULTA MÉDICA COM ATESTADO ENTREGUE AO "
                                                  "SETOR PESSOAL NA SEXTA-FEIRA)) / 17:15:44 (SAÍDA - HORA EXTRA)"));
    const Relatorio rel = relatorio(dados, o, Ponto::tolerancias());
    // The longer turn line goes on below in its box; its band grows.
    const Relatorio::Banda turno2 = [&] {
        for (const Relatorio::Banda &b : rel.bandas())
            if (b.tipo == Relatorio::TipoBanda::Detalhe && b.celulas.value(1).texto == c.dias[0].turnos[1])
                return b;
        return Relatorio::Banda();
    }();
    // Three cells; the second is wrapped into two or more lines that, joined with spaces, give
    // back the turn line, so wrapping breaks at spaces and drops nothing.
    ASSERT_EQ(turno2.linhasCelulas.size(), 3);
    EXPECT_GE(turno2.linhasCelulas[1].size(), 2);
    EXPECT_EQ(turno2.linhasCelulas[1].join(QLatin1Char(' ')), c.dias[0].turnos[1]);
    // Band height: one base line plus one line spacing at 8.5 for each further wrapped line.
    EXPECT_DOUBLE_EQ(turno2.altura, Relatorio::kAlturaLinha
                                        + (turno2.linhasCelulas[1].size() - 1) * Relatorio::espacoLinha(8.5));

    const QString arquivo = pasta() + QStringLiteral("/ponto-longo.pdf");
    RelatorioPintura::gravarPdf(rel, arquivo);
    // -raw keeps the text in content-stream order.
    const QString texto = executar(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), arquivo, QStringLiteral("-")});
    // U+2026 is the ellipsis; none may appear, so no cell was cut short.
    EXPECT_FALSE(texto.contains(QChar(0x2026))) << texto.toStdString();
    QString lido = texto;
    // Whitespace is removed from both sides, since the PDF breaks the long line where the string
    // has none.
    lido.remove(QRegularExpression(QStringLiteral("\\s")));
    for (QString t : {c.dias[0].turnos[0], c.dias[0].turnos[1]}) {
        t.remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_TRUE(lido.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    }
}
