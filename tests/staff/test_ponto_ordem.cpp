// A punch means what its place in time among the employee's punches says,
// whatever order the punches were written in: a late lunch, a badge passed
// twice, a forgotten punch typed later, in both modes; the switch from free
// punching to expected entries in the middle of a day; an employee who is
// new on the day. Everything as the hotel does it: badges at the kiosk,
// punches typed in the book's punch screen, the front desk's daily task
// ticking on its timer, the book and the printed report.
#include "staff/Comandos.h"
#include "staff/UnitCadPonto.h"
#include "staff/UnitPonto.h"
#include "ApoioPonto.h"

#include "support/MensagensRoteiro.h"
#include "support/RegistroGravado.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <map>
#include <tuple>

using namespace Ponto;

namespace {

const QTime h8(8, 0), h12(12, 0), h13(13, 0), h17(17, 0);
const QList<std::pair<QTime, QTime>> kDoisTurnos{{h8, h12}, {h13, h17}};

// What happens at a moment of the clock: a badge passed at the kiosk, a
// punch typed in the book's punch screen (the box "Atualizar Data e Hora
// Automáticamente" unticked) for another moment, a row excused in the book,
// or only the front desk's timer. What the screen says must begin with
// `mensagem` (nothing said when empty).
struct Evento {
    enum Tipo { Cracha, Digitada, Abono, Relogio };
    int dia;     // the clock: days after the first day, and the time
    QTime hora;
    Tipo tipo = Cracha;
    int diaPara = 0; // Digitada: the moment typed; Abono: the expected row excused
    QTime para;
    const char *mensagem = "";
};
Evento cracha(int dia, const QTime &hora, const char *mensagem = "") { return {dia, hora, Evento::Cracha, 0, {}, mensagem}; }
Evento digitada(int dia, const QTime &hora, int diaPara, const QTime &para, const char *mensagem = "")
{
    return {dia, hora, Evento::Digitada, diaPara, para, mensagem};
}
Evento abono(int dia, const QTime &hora, int diaPara, const QTime &para) { return {dia, hora, Evento::Abono, diaPara, para}; }
Evento relogio(int dia, const QTime &hora) { return {dia, hora, Evento::Relogio}; }

class PontoOrdem : public PontoTeste {
protected:
    void SetUp() override
    {
        PontoTeste::SetUp();
        Pessoal::registrarComandos(recepcao);
        livro = std::make_unique<TFrmPonto>();
        livro->setAttribute(Qt::WA_DontShowOnScreen);
        livro->show();
        ativar(livro.get());
    }
    void TearDown() override
    {
        livro.reset();
        PontoTeste::TearDown();
    }

    // An employee with his turns and a badge of his own: CPF
    // 000.000.0nn-00, badge 000000000nn00.
    qint64 comCracha(const QString &nome, const QList<std::pair<QTime, QTime>> &turnos,
                     const QString &solicita = QStringLiteral("S"))
    {
        return comTurnos(nome, turnos, QStringLiteral("000.000.0%1-00").arg(++m_cpfs, 2, 10, QLatin1Char('0')),
                         solicita);
    }
    QString crachaDe(qint64 func)
    {
        const QString cpf =
            banco().valor(QStringLiteral("SELECT CPF FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ?"), {func}).toString();
        return QStringLiteral("0") + QString(cpf).remove(QLatin1Char('.')).remove(QLatin1Char('-'));
    }

    // The front desk's window at that moment: its daily task runs.
    void tick(const QDateTime &quando)
    {
        Relogio::definir(quando);
        recepcao.tarefasDoDia.front()();
    }
    // Runs `agir` on the punch screen the book opens through `abrir`; what
    // the boxes said.
    QString naMarcacao(const std::function<void()> &abrir, const std::function<void(TFrmCadPonto *)> &agir)
    {
        MensagensRoteiro m;
        m.permitirQualquer();
        EXPECT_TRUE(abrirMarcacao(abrir, agir));
        return m.textos().join(QLatin1Char('\n'));
    }
    // The employee's badge passed at the kiosk, at the clock's moment.
    QString passarCracha(qint64 func)
    {
        return naMarcacao([&] { livro->btnAutomatica->click(); }, [&](TFrmCadPonto *c) {
            c->Timer2Timer();
            c->edtCracha->setText(crachaDe(func));
            tecla(c->edtCracha, Qt::Key_Return);
            if (!c->Tipo.isEmpty()) {
                c->Timer1Timer(); // the success panel
                c->Timer1Timer(); // five seconds later
            }
            c->btnCancelarClick();
        });
    }
    // A punch typed in the book's punch screen for `quando`, at the clock's moment.
    QString digitar(qint64 func, const QDateTime &quando)
    {
        return naMarcacao([&] { ::digitar(livro->dbgPonto, QStringLiteral("a")); }, [&](TFrmCadPonto *c) {
            c->escolherFuncionario(func);
            c->edtSenha->setText(QStringLiteral("abc"));
            c->chkAtualizar->click();
            c->dtData->setDate(quando.date());
            c->dtHora->setTime(quando.time());
            c->btnConfirmar->click();
            if (c->isVisible())
                c->btnCancelar->click();
        });
    }
    // The employee's expected row of that moment, excused as the book does.
    void abonar(qint64 func, const QDateTime &prevista)
    {
        PedidoAbono p;
        p.chave = banco()
                      .valor(QStringLiteral("SELECT ID_PONTO FROM PONTO WHERE ID_FUNCIONARIO = ? AND DATA_DEFINIDA = ? "
                                            "AND HORA_DEFINIDA = ?"),
                             {QString::number(func), prevista.date(), prevista.time()})
                      .toLongLong();
        p.justificativa = QStringLiteral("ESQUECEU DE MARCAR");
        EXPECT_EQ(Ponto::abonar(DM->Conexao, p, tolerancias()), ResultadoAbono::Feito);
    }

    // Each employee's events (days counted from `primeiro`), each at its
    // moment with the front desk ticking then, and at the first seconds of
    // every day to the `dias`-th after the first (those still to come on the
    // clock), all employees' in one time line.
    void viver(const QDate &primeiro, const QList<std::pair<qint64, QList<Evento>>> &eventos, int dias)
    {
        std::multimap<QDateTime, std::pair<qint64, Evento>> agenda;
        for (int x = 0; x <= dias; ++x)
            if (const QDateTime meiaNoite(primeiro.addDays(x), QTime(0, 0, 10)); meiaNoite > Relogio::agora())
                agenda.insert({meiaNoite, {0, relogio(x, QTime(0, 0, 10))}});
        for (const auto &[func, lista] : eventos)
            for (const Evento &e : lista)
                agenda.insert({QDateTime(primeiro.addDays(e.dia), e.hora), {func, e}});
        for (const auto &[quando, qual] : agenda) {
            const auto &[func, e] = qual;
            SCOPED_TRACE(quando.toString(QStringLiteral("dd/MM HH:mm:ss")).toStdString());
            tick(quando);
            QString dito;
            const QDateTime para(primeiro.addDays(e.diaPara), e.para);
            switch (e.tipo) {
            case Evento::Cracha: dito = passarCracha(func); break;
            case Evento::Digitada: dito = digitar(func, para); break;
            case Evento::Abono: abonar(func, para); break;
            case Evento::Relogio: break;
            }
            const QString esperado = QString::fromUtf8(e.mensagem);
            if (esperado.isEmpty())
                EXPECT_EQ(dito, QString()) << func;
            else
                EXPECT_TRUE(dito.startsWith(esperado)) << func << ": " << dito.toStdString();
        }
    }

    // The employee's rows as the book lists them, of the days from `de` to
    // `ate` (the expected day, or the day punched of a free punch):
    // "12:00 S 12:40:00 E" (expected time, kind, punch, status; "-" for a row
    // without a punch); a free punch's expected time is 00:00.
    QString noLivro(qint64 func, const QDate &de, const QDate &ate)
    {
        livro->listarFuncionario(func);
        livro->reabrir();
        QStringList r;
        for (int i = 0; i < livro->tPonto()->total(); ++i) {
            const Marcacao m = Marcacao::de(livro->tPonto()->registro(i));
            const QDate dia = m.horaDefinida == QTime(0, 0) && m.data.isValid() ? m.data : m.dataDefinida;
            if (dia < de || dia > ate)
                continue;
            r << (m.horaDefinida.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + m.tipo + QLatin1Char(' ')
                  + (m.data.isValid() ? m.hora.toString(QStringLiteral("HH:mm:ss")) : QStringLiteral("-"))
                  + QLatin1Char(' ') + livro->statusDaLinha(i))
                     .trimmed();
        }
        return r.join(QStringLiteral(" | "));
    }
    // The report of the period printed: its totals of hours worked,
    // lateness and extra time ("08:00:00 00:40:00 00:40:00"), and every line.
    QString totais(qint64 func, const QDate &de, const QDate &ate, QStringList *impresso = nullptr)
    {
        TFrmRelPonto rel;
        rel.escolherFuncionario(func);
        const QStringList linhas = imprimirPeriodo(rel, de, ate);
        if (impresso)
            *impresso = linhas;
        QStringList t;
        for (const char *rotulo : {"|Total de Horas Trabalhadas: ", "|Tempo Total de Atrasos: ", "|Tempo Total de Extras: "})
            for (const QString &l : linhas)
                if (l.startsWith(QString::fromUtf8(rotulo)))
                    t << l.mid(int(qstrlen(rotulo))).chopped(1);
        return t.join(QLatin1Char(' '));
    }

    // The colour painted in the middle of a row's first cell (the row not selected).
    QColor corPintada(int linha)
    {
        QTableView *g = livro->dbgPonto;
        g->resize(1000, 400);
        const QRect r = g->visualRect(g->model()->index(linha, 0));
        return g->viewport()->grab().toImage().pixelColor(r.right() - 3, r.center().y());
    }

    RegistroGravado recepcao;
    std::unique_ptr<TFrmPonto> livro;
    int m_cpfs = 0;
    const QDate d = kHoje; // a Thursday
};

} // namespace

// Turns 08:00-12:00 and 13:00-17:00 (a night turn where said): each
// employee's day as the hotel lives it, then the book and the report.
TEST_F(PontoOrdem, HorariosDefinidosCadaBatidaNoSeuLugarNoTempo)
{
    struct Caso {
        const char *nome;
        QList<std::pair<QTime, QTime>> turnos;
        QList<Evento> eventos;
        const char *livro;
        const char *totais; // hours worked, lateness, extra time
    };
    const char *repetida = "Marcação Repetida!";
    const QList<Caso> casos{
        {"almoço tardio",
         kDoisTurnos,
         {cracha(0, h8), cracha(0, QTime(12, 40)), cracha(0, QTime(13, 40)), cracha(0, h17)},
         "08:00 E 08:00:00 O | 12:00 S 12:40:00 E | 13:00 E 13:40:00 A | 17:00 S 17:00:00 O",
         "08:00:00 00:40:00 00:40:00"},
        {"crachá passado duas vezes na entrada",
         kDoisTurnos,
         {cracha(0, h8), cracha(0, QTime(8, 0, 10), repetida), cracha(0, h12), cracha(0, h13), cracha(0, h17)},
         "08:00 E 08:00:00 O | 12:00 S 12:00:00 O | 13:00 E 13:00:00 O | 17:00 S 17:00:00 O",
         "08:00:00 00:00:00 00:00:00"},
        {"crachá passado duas vezes na saída",
         kDoisTurnos,
         {cracha(0, h8), cracha(0, h12), cracha(0, QTime(12, 0, 20), repetida), cracha(0, h13), cracha(0, h17)},
         "08:00 E 08:00:00 O | 12:00 S 12:00:00 O | 13:00 E 13:00:00 O | 17:00 S 17:00:00 O",
         "08:00:00 00:00:00 00:00:00"},
        {"entrada esquecida digitada depois da saída",
         kDoisTurnos,
         {cracha(0, h12), digitada(0, QTime(12, 10), 0, h8), cracha(0, h13), cracha(0, h17)},
         "08:00 E 08:00:00 O | 12:00 S 12:00:00 O | 13:00 E 13:00:00 O | 17:00 S 17:00:00 O",
         "08:00:00 00:00:00 00:00:00"},
        {"saída esquecida digitada depois de fechada como falta",
         kDoisTurnos,
         {cracha(0, h8), cracha(0, h13), relogio(0, QTime(13, 5)), cracha(0, h17), digitada(0, QTime(17, 30), 0, h12)},
         "08:00 E 08:00:00 O | 12:00 S 12:00:00 O | 13:00 E 13:00:00 O | 17:00 S 17:00:00 O",
         "08:00:00 00:00:00 00:00:00"},
        {"saída esquecida, a falta abonada, digitada depois",
         kDoisTurnos,
         {cracha(0, h8), cracha(0, h13), relogio(0, QTime(13, 5)), abono(0, QTime(13, 10), 0, h12), cracha(0, h17),
          digitada(0, QTime(17, 30), 0, QTime(12, 5))},
         "08:00 E 08:00:00 O | 12:00 S 12:05:00 J | 13:00 E 13:00:00 O | 17:00 S 17:00:00 O",
         "08:00:00 00:00:00 00:00:00"},
        {"porteiro da noite passa o crachá duas vezes às 22:00",
         {{QTime(22, 0), QTime(6, 0)}},
         {cracha(0, QTime(22, 0)), cracha(0, QTime(22, 0, 10), repetida), cracha(1, QTime(6, 0))},
         "22:00 E 22:00:00 O | 06:00 S 06:00:00 O",
         "08:00:00 00:00:00 00:00:00"},
    };
    QList<std::pair<qint64, QList<Evento>>> eventos;
    for (const Caso &c : casos)
        eventos.append({comCracha(QString::fromUtf8(c.nome).left(40).toUpper(), c.turnos), c.eventos});
    viver(d, eventos, 2);

    for (int i = 0; i < casos.size(); ++i) {
        const Caso &c = casos[i];
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(noLivro(eventos[i].first, d, d), QString::fromUtf8(c.livro));
        EXPECT_EQ(totais(eventos[i].first, d, d), QString::fromLatin1(c.totais));
    }
}

// A row is missed only when no punch of the employee can be its punch any
// more: the morning's exit, left open, is still open at 12:30 and up to the
// afternoon's entry, and the punch of 12:40, nearer to that entry, goes
// there; at 13:00 the front desk closes the exit. The return from the late
// lunch at 13:40 makes 12:40 the exit after all: it fills the row closed as
// missed, and the log says where the punch went.
TEST_F(PontoOrdem, LinhaSoViraFaltaQuandoNenhumaBatidaPodeSerDela)
{
    const qint64 ana = comCracha(QStringLiteral("ANA"), kDoisTurnos);
    viver(d, {{ana, {cracha(0, h8), relogio(0, QTime(12, 30, 1)), cracha(0, QTime(12, 40)), relogio(0, QTime(12, 59, 59))}}},
          0);
    EXPECT_EQ(noLivro(ana, d, d), QStringLiteral("08:00 E 08:00:00 O | 12:00 S - | 13:00 E 12:40:00 E | 17:00 S -"));
    tick(QDateTime(d, QTime(13, 0, 1)));
    EXPECT_EQ(noLivro(ana, d, d),
              QStringLiteral("08:00 E 08:00:00 O | 12:00 S 12:00:00 F | 13:00 E 12:40:00 E | 17:00 S -"));

    Relogio::definir(QDateTime(d, QTime(13, 40)));
    EXPECT_EQ(passarCracha(ana), QString());
    EXPECT_EQ(noLivro(ana, d, d),
              QStringLiteral("08:00 E 08:00:00 O | 12:00 S 12:40:00 E | 13:00 E 13:40:00 A | 17:00 S -"));
    const qint64 saida = banco()
                             .valor(QStringLiteral("SELECT ID_PONTO FROM PONTO WHERE ID_FUNCIONARIO = ? AND "
                                                   "HORA_DEFINIDA = '12:00:00'"),
                                    {QString::number(ana)})
                             .toLongLong();
    EXPECT_TRUE(logs().contains(QStringLiteral("ADMIN|Registrou Ponto de Saída -> %1 (ANA) (Marcação de 10/12/2026 às "
                                               "12:40:00 Reordenada; Antes: Entrada -> %2)")
                                    .arg(saida)
                                    .arg(saida + 1)))
        << logs().join(u'\n').toStdString();
}

// Free punching (the database's default): the kinds follow the punches'
// order in time, a punch typed later setting right the ones after it; an
// entry left without an exit for longer than any turn stays alone.
TEST_F(PontoOrdem, MarcacaoLivreTiposPelaOrdemNoTempo)
{
    parametro(QStringLiteral("PONTO_DEFINIDO"), QStringLiteral("N"));
    struct Caso {
        const char *nome;
        QList<Evento> eventos;
        const char *livro; // the two days' punches: kind and time
        const char *totais;
    };
    const QList<Caso> casos{
        {"batida do almoço esquecida, digitada na manhã seguinte",
         {cracha(0, h8), cracha(0, h13), cracha(0, h17), cracha(1, h8), digitada(1, QTime(8, 30), 0, h12),
          cracha(1, h12), cracha(1, h13), cracha(1, h17)},
         "00:00 E 08:00:00 | 00:00 S 12:00:00 | 00:00 E 13:00:00 | 00:00 S 17:00:00 | 00:00 E 08:00:00 | "
         "00:00 S 12:00:00 | 00:00 E 13:00:00 | 00:00 S 17:00:00",
         "16:00:00 00:00:00 00:00:00"},
        {"saída esquecida: a entrada fica sozinha depois de 16 horas",
         {cracha(0, h8), cracha(1, h8), cracha(1, h17)},
         "00:00 E 08:00:00 | 00:00 E 08:00:00 | 00:00 S 17:00:00",
         "09:00:00 00:00:00 00:00:00"},
        {"porteiro da noite: a saída oito horas depois da entrada",
         {cracha(0, QTime(22, 0)), cracha(1, QTime(6, 0)), cracha(1, QTime(22, 0))},
         "00:00 E 22:00:00 | 00:00 S 06:00:00 | 00:00 E 22:00:00",
         "08:00:00 00:00:00 00:00:00"},
        {"crachá passado duas vezes",
         {cracha(0, h8), cracha(0, QTime(8, 1), "Marcação Repetida!"), cracha(0, h17)},
         "00:00 E 08:00:00 | 00:00 S 17:00:00",
         "09:00:00 00:00:00 00:00:00"},
    };
    QList<std::pair<qint64, QList<Evento>>> eventos;
    for (const Caso &c : casos)
        eventos.append({comCracha(QString::fromUtf8(c.nome).left(40).toUpper(), kDoisTurnos), c.eventos});
    viver(d, eventos, 2);

    for (int i = 0; i < casos.size(); ++i) {
        const Caso &c = casos[i];
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(noLivro(eventos[i].first, d, d.addDays(1)), QString::fromUtf8(c.livro));
        EXPECT_EQ(totais(eventos[i].first, d, d.addDays(1)), QString::fromLatin1(c.totais));
    }
    // The lunch typed the next morning: each punch after it that took the
    // other kind is in the log as a punch.
    const qint64 almoco = eventos[0].first;
    const QString nome =
        banco().valor(QStringLiteral("SELECT NOME FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ?"), {almoco}).toString();
    QStringList esperadas;
    for (const auto &[dia, hora, novo, antigo] : {std::tuple{d, h13, "Entrada", "Saída"}, std::tuple{d, h17, "Saída", "Entrada"},
                                                  std::tuple{d.addDays(1), h8, "Entrada", "Saída"}}) {
        const qint64 chave = banco()
                                 .valor(QStringLiteral("SELECT ID_PONTO FROM PONTO WHERE ID_FUNCIONARIO = ? AND DATA = ? "
                                                       "AND HORA = ?"),
                                        {QString::number(almoco), dia, hora})
                                 .toLongLong();
        esperadas << QStringLiteral("ADMIN|Registrou Ponto de %1 -> %2 (%3) (Marcação de %4 às %5 Reordenada; Antes: "
                                    "%6 -> %2)")
                         .arg(QString::fromUtf8(novo))
                         .arg(chave)
                         .arg(nome, dia.toString(QStringLiteral("dd/MM/yyyy")), hora.toString(QStringLiteral("HH:mm:ss")),
                              QString::fromUtf8(antigo));
    }
    QStringList reordenadas;
    for (const QString &l : logs())
        if (l.contains(QStringLiteral("Reordenada")))
            reordenadas << l;
    EXPECT_EQ(reordenadas, esperadas);
}

// Every hotel starts with free punching, and switches "Marcação de Ponto com
// Horários Definidos" on once. Switched on at 10:00 of a Thursday, nothing
// is lost: the day is prepared although people punched freely that morning,
// the night porter's punches of the night that began on Wednesday, and Ana's
// morning begun freely, count as free punching counts them (never judged,
// never coloured, never excused); the turns still to come take the punches
// that follow the switch; a turn already worked freely is not missed; and a
// free punch cleared on Wednesday is no row to miss.
TEST_F(PontoOrdem, LigarHorariosDefinidosNoMeioDoDiaNaoPerdeNada)
{
    parametro(QStringLiteral("PONTO_DEFINIDO"), QStringLiteral("N"));
    const QDate quarta = d.addDays(-1);
    const qint64 porteiro = comCracha(QStringLiteral("PORTEIRO"), {{QTime(22, 0), QTime(6, 0)}});
    const qint64 ana = comCracha(QStringLiteral("ANA"), kDoisTurnos);
    const qint64 bia = comCracha(QStringLiteral("BIA"), kDoisTurnos);
    Relogio::definir(QDateTime(quarta, QTime(0, 0)));
    viver(quarta, {{porteiro, {cracha(0, QTime(22, 0)), cracha(1, QTime(6, 0))}},
                   {ana, {cracha(0, h8), cracha(0, h12), cracha(0, h13), cracha(0, h17), cracha(1, h8)}},
                   {bia, {cracha(0, h8)}}},
          1);
    // Bia's punch cleared in the book: with free punching it leaves the book.
    const qint64 limpa =
        banco().valor(QStringLiteral("SELECT ID_PONTO FROM PONTO WHERE ID_FUNCIONARIO = ?"), {QString::number(bia)}).toLongLong();
    livro->listarDia(quarta);
    livro->reabrir();
    livro->lista->irParaLinha(livro->tPonto()->localizar(QStringLiteral("ID_PONTO"), QString::number(limpa)));
    {
        MensagensRoteiro m;
        m.esperar(QString(), Mensagem::Sim).esperar(kMsgLimpezaFeita);
        livro->btnLimpar->click();
        EXPECT_EQ(m.pendentes(), 0);
    }
    Relogio::definir(QDateTime(d, QTime(10, 0)));
    parametro(QStringLiteral("PONTO_DEFINIDO"), QStringLiteral("S"));
    viver(d, {{porteiro, {relogio(0, QTime(10, 0, 1)), cracha(0, QTime(22, 0)), cracha(1, QTime(6, 0))}},
              {ana, {cracha(0, h12), cracha(0, h13), cracha(0, h17), cracha(1, h8)}}},
          2);

    // Thursday in the book: the free punches as they were punched, without a
    // status; the turns that followed the switch judged.
    EXPECT_EQ(noLivro(porteiro, d, d), QStringLiteral("00:00 S 06:00:00 | 22:00 E 22:00:00 O | 06:00 S 06:00:00 O"));
    EXPECT_EQ(noLivro(ana, d, d),
              QStringLiteral("00:00 E 08:00:00 | 00:00 S 12:00:00 | 13:00 E 13:00:00 O | 17:00 S 17:00:00 O"));
    QList<qint64> livres; // Ana's two free punches of Thursday
    for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT ID_PONTO FROM PONTO WHERE ID_FUNCIONARIO = ? AND "
                                                          "DATA = ? AND HORA_DEFINIDA = '00:00:00' ORDER BY HORA"),
                                           {QString::number(ana), d}))
        livres << l.inteiro(QStringLiteral("ID_PONTO"));
    ASSERT_EQ(livres.size(), 2);
    livro->listarDia(d);
    livro->reabrir();
    // Another row selected: Ana's afternoon entry, after her two free punches.
    const int outra = livro->tPonto()->localizar(QStringLiteral("ID_PONTO"), QString::number(livres[1])) + 1;
    livro->lista->irParaLinha(outra);
    for (const qint64 id : livres) {
        SCOPED_TRACE(id);
        const int linha = livro->tPonto()->localizar(QStringLiteral("ID_PONTO"), QString::number(id));
        EXPECT_EQ(corPintada(linha), ColorirDBG(linha, false).fundo); // the grid's own colours
        livro->lista->irParaLinha(linha);
        MensagensRoteiro m;
        m.esperar(kMsgNaoPodeAbonar);
        livro->btnAbonar->click();
        EXPECT_EQ(m.pendentes(), 0);
        livro->lista->irParaLinha(outra);
    }
    // Ana's morning worked freely is no absence, nor the porter's night; Bia's
    // cleared punch is none either.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE MARCACAO_AUTO = 'S' AND ID_FUNCIONARIO IN (?, ?) "
                                    "AND DATA_DEFINIDA <= ?"),
                     {QString::number(ana), QString::number(porteiro), d}),
              0);
    EXPECT_TRUE(ponto(limpa).nulo(QStringLiteral("DATA")));
    EXPECT_EQ(noLivro(bia, quarta, quarta), QString());

    // The two days in the report: free punches counted as free punching
    // counts them, nothing late or extra.
    EXPECT_EQ(totais(porteiro, quarta, d), QStringLiteral("16:00:00 00:00:00 00:00:00"));
    QStringList impresso;
    EXPECT_EQ(totais(ana, quarta, d, &impresso), QStringLiteral("16:00:00 00:00:00 00:00:00"));
    EXPECT_TRUE(impresso.contains(QStringLiteral("10/12/2026|08:00:00 (ENTRADA) / 12:00:00 (SAÍDA)|04:00:00")))
        << impresso.join(u'\n').toStdString();
    EXPECT_TRUE(impresso.contains(
        QStringLiteral("Quinta-Feira|13:00:00 (ENTRADA - MARCAÇÃO OK) / 17:00:00 (SAÍDA - MARCAÇÃO OK)|04:00:00")))
        << impresso.join(u'\n').toStdString();
}

// An employee registered after the day was prepared (or whose "Solicitar
// Marcação de Ponto" is ticked, or whose turns are typed, then) gets his
// rows of the day at his first punch, the badge's or the one typed in the
// book, and the punch fills its row; the turns whose punch window is over
// when he first punches were never expected of him. One with no turns is
// told so.
TEST_F(PontoOrdem, FuncionarioNovoNoDiaMarcaDesdeAPrimeiraBatida)
{
    const qint64 solicita = comCracha(QStringLiteral("SOLICITA DEPOIS"), kDoisTurnos, QStringLiteral("N"));
    const qint64 turnos = comCracha(QStringLiteral("TURNOS DEPOIS"), {});
    tick(QDateTime(d, QTime(0, 0, 10))); // the day prepared, nobody in it
    ASSERT_EQ(linhasPonto(), 0);
    Relogio::definir(QDateTime(d, QTime(9, 0)));
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET SOLICITA_PONTO = 'S' WHERE ID_FUNCIONARIO = ?"), {solicita});
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET TURNO_1_ENT = '08:00:00', TURNO_1_SAI = '12:00:00', "
                                    "TURNO_2_ENT = '13:00:00', TURNO_2_SAI = '17:00:00' WHERE ID_FUNCIONARIO = ?"),
                     {turnos});
    const qint64 novo = comCracha(QStringLiteral("NOVO"), kDoisTurnos);
    const qint64 digitado = comCracha(QStringLiteral("DIGITADO"), kDoisTurnos);
    const qint64 tarde = comCracha(QStringLiteral("DA TARDE"), kDoisTurnos);
    const qint64 semTurnos = comCracha(QStringLiteral("SEM TURNOS"), {});

    struct Caso {
        const char *nome;
        qint64 func;
        QList<Evento> eventos;
        const char *livro;
        const char *totais;
    };
    const char *dia = "08:00 E 09:30:00 A | 12:00 S 12:00:00 O | 13:00 E 13:00:00 O | 17:00 S 17:00:00 O";
    const char *horas = "06:30:00 01:30:00 00:00:00";
    const QList<Caso> casos{
        {"cadastrado às 09:00", novo, {cracha(0, QTime(9, 30)), cracha(0, h12), cracha(0, h13), cracha(0, h17)}, dia, horas},
        {"Solicitar Marcação de Ponto marcado às 09:00", solicita,
         {cracha(0, QTime(9, 30)), cracha(0, h12), cracha(0, h13), cracha(0, h17)}, dia, horas},
        {"turnos digitados às 09:00", turnos, {cracha(0, QTime(9, 30)), cracha(0, h12), cracha(0, h13), cracha(0, h17)},
         dia, horas},
        {"primeira batida digitada no livro", digitado,
         {digitada(0, QTime(9, 40), 0, QTime(9, 30)), cracha(0, h12), cracha(0, h13), cracha(0, h17)}, dia, horas},
        {"primeira batida às 14:05, a manhã já passada", tarde, {cracha(0, QTime(14, 5)), cracha(0, h17)},
         "13:00 E 14:05:00 A | 17:00 S 17:00:00 O", "02:55:00 01:05:00 00:00:00"},
        {"sem turnos", semTurnos,
         {cracha(0, QTime(9, 30), "O Funcionário Não Tem Horários Definidos!"),
          digitada(0, QTime(9, 40), 0, QTime(9, 35), "O Funcionário Não Tem Horários Definidos!")},
         "", ""},
    };
    QList<std::pair<qint64, QList<Evento>>> eventos;
    for (const Caso &c : casos)
        eventos.append({c.func, c.eventos});
    viver(d, eventos, 0);

    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(noLivro(c.func, d, d), QString::fromUtf8(c.livro));
        if (*c.totais) {
            EXPECT_EQ(totais(c.func, d, d), QString::fromLatin1(c.totais));
        } else {
            MensagensRoteiro m;
            m.esperar(PontoRelatorio::kMsgNenhum);
            EXPECT_EQ(totais(c.func, d, d), QString());
        }
    }
}
