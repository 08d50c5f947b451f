// Free punching (PONTO_DEFINIDO other than "S", the database's default) has
// no expected time: the report counts the time between each entry and its
// exit, a night on the day it began; nothing is late, extra or missed, so
// nothing can be excused; the main window prepares no expected rows; a punch
// alternates after the employee's last punch, whatever rows a database
// switched from expected entries still holds.
#include "staff/Comandos.h"
#include "staff/UnitPonto.h"
#include "ApoioPonto.h"

#include "support/MensagensRoteiro.h"
#include "support/RegistroGravado.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QToolButton>
#include <map>

using namespace Ponto;

namespace {

class PontoLivre : public PontoTeste {
protected:
    void SetUp() override
    {
        PontoTeste::SetUp();
        parametro(QStringLiteral("PONTO_DEFINIDO"), QStringLiteral("N"));
    }

    // A punch at the clock of the workstation, at that moment, in the mode set.
    Registro bater(qint64 func, const QDate &dia, const QTime &hora)
    {
        Relogio::definir(QDateTime(dia, hora));
        Pedido p;
        p.funcionario = func;
        p.nome = banco().valor(QStringLiteral("SELECT NOME FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ?"), {func}).toString();
        p.data = p.hoje = dia;
        p.hora = hora;
        p.modo = modoAtual();
        return marcar(DM->Conexao, p);
    }
    // The kinds of the employee's rows in the order they were punched ("ESES").
    QString tipos(qint64 func)
    {
        QString r;
        for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT TIPO FROM PONTO WHERE ID_FUNCIONARIO = ? AND "
                                                              "DATA IS NOT NULL ORDER BY DATA, HORA"),
                                               {QString::number(func)}))
            r += l.texto(QStringLiteral("TIPO"));
        return r;
    }
    // The report printed with its screen (empty: nothing previewed).
    QStringList imprimir(qint64 func, const QDate &de, const QDate &ate, bool completo = false)
    {
        TFrmRelPonto rel;
        rel.escolherFuncionario(func);
        rel.chkCompleto->setChecked(completo);
        return imprimirPeriodo(rel, de, ate);
    }
    // The printed day lines of the turns that have punches, and the period's totals.
    static void esperarImpresso(const QStringList &impresso, const QStringList &turnos, const char *trabalhadas)
    {
        const QString tudo = impresso.join(QLatin1Char('\n'));
        for (const QString &t : turnos)
            EXPECT_TRUE(impresso.contains(t)) << t.toStdString() << "\n" << tudo.toStdString();
        EXPECT_TRUE(impresso.contains(QStringLiteral("|Total de Horas Trabalhadas: %1|").arg(QLatin1String(trabalhadas))))
            << tudo.toStdString();
        EXPECT_TRUE(impresso.contains(QStringLiteral("|Tempo Total de Atrasos: 00:00:00|"))) << tudo.toStdString();
        EXPECT_TRUE(impresso.contains(QStringLiteral("|Tempo Total de Extras: 00:00:00|"))) << tudo.toStdString();
        // no word of lateness, extra time, punctuality or absence
        for (const char *s : {"ATRASO OU SAÍDA ANT.", "HORA EXTRA", "MARCAÇÃO OK", "FALTA"})
            EXPECT_FALSE(tudo.contains(QString::fromUtf8(s))) << s << "\n" << tudo.toStdString();
    }
    // The rows the book lists, with their status: "12:" for a row without one.
    static QStringList noLivro(TFrmPonto &livro)
    {
        QStringList r;
        for (int i = 0; i < livro.tPonto()->total(); ++i)
            r << livro.tPonto()->texto(i, QStringLiteral("ID_PONTO")) + QLatin1Char(':') + livro.statusDaLinha(i);
        return r;
    }

    const QDate segunda{2026, 12, 7};
};

} // namespace

// A night porter punches 22:00 and 06:00 the next morning: each exit pairs
// with the entry before it and counts on the entry's day, and a period
// reads the exit of its last night the morning after.
TEST_F(PontoLivre, PorteiroDaNoiteContaCadaNoiteNoDiaDaEntrada)
{
    const qint64 porteiro = comTurnos(QStringLiteral("PORTEIRO"), {{QTime(22, 0), QTime(6, 0)}});
    QString batidas;
    for (int i = 0; i < 3; ++i) {
        batidas += bater(porteiro, segunda.addDays(i), QTime(22, 0)).tipo.left(1);
        batidas += bater(porteiro, segunda.addDays(i + 1), QTime(6, 0)).tipo.left(1);
    }
    ASSERT_EQ(batidas, QStringLiteral("ESESES"));

    auto noite = [&](int i) {
        return segunda.addDays(i).toString(QStringLiteral("dd/MM/yyyy"))
               + QStringLiteral("|22:00:00 (ENTRADA) / 06:00:00 (SAÍDA)|08:00:00");
    };
    struct Caso {
        const char *nome;
        QDate de, ate;
        QStringList turnos;
        const char *trabalhadas; // nullptr: nothing to print
    };
    const QList<Caso> casos{
        {"as três noites", segunda, segunda.addDays(2), {noite(0), noite(1), noite(2)}, "24:00:00"},
        {"a noite de terça, sem a saída da de segunda", segunda.addDays(1), segunda.addDays(1), {noite(1)}, "08:00:00"},
        {"o mês", QDate(2026, 12, 1), QDate(2026, 12, 31), {noite(0), noite(1), noite(2)}, "24:00:00"},
        {"a quinta, só com a saída da noite de quarta", segunda.addDays(3), segunda.addDays(3), {}, nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        MensagensRoteiro m;
        if (!c.trabalhadas) {
            m.esperar(PontoRelatorio::kMsgNenhum);
            EXPECT_TRUE(imprimir(porteiro, c.de, c.ate).isEmpty());
            EXPECT_EQ(m.pendentes(), 0);
            continue;
        }
        const QStringList impresso = imprimir(porteiro, c.de, c.ate);
        esperarImpresso(impresso, c.turnos, c.trabalhadas);
        EXPECT_TRUE(impresso.contains(QStringLiteral("|Saldo de Horas:  + 00:00:00|")));
    }
}

// With no expected time nothing is late or extra: the book shows the
// punches without a status and refuses to excuse them, the report counts
// them at their punch with "Completo" too, and a punch excused before
// still counts at its punch.
TEST_F(PontoLivre, NadaAtrasadoNemExtraNemAbonavel)
{
    const qint64 ana = empregado(QStringLiteral("ANA"), QStringLiteral("529.982.247-25"));
    const QDate quarta = segunda.addDays(2);
    const qint64 entrada = bater(ana, quarta, QTime(8, 0)).chave;
    const qint64 saida = bater(ana, quarta, QTime(17, 0)).chave;
    const QString dia = QStringLiteral("09/12/2026|");

    TFrmPonto livro;
    livro.setAttribute(Qt::WA_DontShowOnScreen);
    livro.show();
    livro.listarDia(quarta);
    livro.reabrir();
    EXPECT_EQ(noLivro(livro), (QStringList{QStringLiteral("%1:").arg(entrada), QStringLiteral("%1:").arg(saida)}));
    MensagensRoteiro m;
    for (const qint64 id : {entrada, saida}) {
        livro.lista->irParaLinha(livro.tPonto()->localizar(QStringLiteral("ID_PONTO"), QString::number(id)));
        m.esperar(kMsgNaoPodeAbonar);
        livro.btnAbonar->click();
        EXPECT_FALSE(livro.pnlAbono->isVisible());
    }
    EXPECT_EQ(m.pendentes(), 0);
    PedidoAbono abono;
    abono.chave = entrada;
    abono.porPeriodo = true;
    abono.de = abono.ate = quarta;
    EXPECT_EQ(abonar(DM->Conexao, abono, tolerancias()), ResultadoAbono::NaoPode);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE ABONADO = 'S'")), 0);

    for (const bool completo : {false, true}) {
        SCOPED_TRACE(completo ? "Completo" : "normal");
        esperarImpresso(imprimir(ana, quarta, quarta, completo),
                        {dia + QStringLiteral("08:00:00 (ENTRADA) / 17:00:00 (SAÍDA)|09:00:00")}, "09:00:00");
    }

    // Excused before (by an earlier version, or while expected entries
    // were on): the excuse is shown, the punch still counts.
    struct Caso {
        const char *nome;
        qint64 abonada;
        const char *turno;
    };
    const QList<Caso> casos{
        {"a entrada abonada", entrada, "08:00:00 (ENTRADA - ABONADO(FOLGA)) / 17:00:00 (SAÍDA)|09:00:00"},
        {"a saída abonada", saida, "08:00:00 (ENTRADA) / 17:00:00 (SAÍDA - ABONADO(FOLGA))|09:00:00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco().executar(QStringLiteral("UPDATE PONTO SET ABONADO = 'N', OBS = NULL"));
        banco().executar(QStringLiteral("UPDATE PONTO SET ABONADO = 'S', OBS = 'FOLGA' WHERE ID_PONTO = ?"), {c.abonada});
        esperarImpresso(imprimir(ana, quarta, quarta), {dia + QString::fromUtf8(c.turno)}, "09:00:00");
        livro.reabrir();
        EXPECT_TRUE(noLivro(livro).contains(QStringLiteral("%1:J").arg(c.abonada)));
    }
}

// The front desk's window runs the time clock's daily task every second, as
// it does in the morning when today has no row yet; the kiosk punches a
// night porter and a day worker for two days. Free punching prepares no
// expected row and closes nothing as missed: only the punches are stored,
// each kind after the employee's last punch, and the report counts them.
TEST_F(PontoLivre, AJanelaNaoPreparaODiaEAsBatidasAlternamSoEntreSi)
{
    const qint64 porteiro = comTurnos(QStringLiteral("PORTEIRO"), {{QTime(22, 0), QTime(6, 0)}});
    const qint64 ana = comTurnos(QStringLiteral("ANA"), {{QTime(8, 0), QTime(12, 0)}, {QTime(13, 0), QTime(17, 0)}});
    RegistroGravado recepcao;
    Pessoal::registrarComandos(recepcao);
    auto tick = [&](const QDateTime &quando) {
        Relogio::definir(quando);
        // what the window's refresh tells the timer: today has no row
        Sessao::atual().Ponto_Vazio =
            contar(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE DATA_DEFINIDA = ?"), {quando.date()}) == 0;
        recepcao.tarefasDoDia.front()();
    };

    std::multimap<QDateTime, qint64> eventos; // who punches (0: the front desk alone)
    for (int i = 0; i < 3; ++i)
        eventos.insert({QDateTime(segunda.addDays(i), QTime(0, 0, 10)), 0});
    for (int i = 0; i < 2; ++i) {
        const QDate d = segunda.addDays(i);
        eventos.insert({QDateTime(d, QTime(22, 0)), porteiro});
        eventos.insert({QDateTime(d.addDays(1), QTime(6, 0)), porteiro});
        for (const QTime &h : {QTime(8, 0), QTime(12, 0), QTime(13, 0), QTime(17, 0)})
            eventos.insert({QDateTime(d, h), ana});
    }
    qint64 saidaDoPorteiro = 0;
    for (const auto &[quando, quem] : eventos) {
        tick(quando);
        if (!quem)
            continue;
        const Registro r = bater(quem, quando.date(), quando.time());
        if (quem == porteiro && quando.time() == QTime(6, 0) && !saidaDoPorteiro)
            saidaDoPorteiro = r.chave;
    }

    EXPECT_EQ(linhasPonto(), 2 * 2 + 2 * 4);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE DATA IS NULL OR MARCACAO_AUTO <> 'N'")), 0);
    EXPECT_EQ(tipos(porteiro), QStringLiteral("ESES"));
    EXPECT_EQ(tipos(ana), QStringLiteral("ESESESES"));
    EXPECT_TRUE(logs().contains(QStringLiteral("ADMIN|Registrou Ponto de Saída -> %1 (PORTEIRO)").arg(saidaDoPorteiro)));

    const QDate terca = segunda.addDays(1);
    esperarImpresso(imprimir(ana, segunda, terca),
                    {QStringLiteral("07/12/2026|08:00:00 (ENTRADA) / 12:00:00 (SAÍDA)|04:00:00"),
                     QStringLiteral("Segunda-Feira|13:00:00 (ENTRADA) / 17:00:00 (SAÍDA)|04:00:00"),
                     QStringLiteral("||08:00:00")},
                    "16:00:00");
    esperarImpresso(imprimir(porteiro, segunda, terca),
                    {QStringLiteral("07/12/2026|22:00:00 (ENTRADA) / 06:00:00 (SAÍDA)|08:00:00"),
                     QStringLiteral("08/12/2026|22:00:00 (ENTRADA) / 06:00:00 (SAÍDA)|08:00:00")},
                    "16:00:00");
}

// A database switched from expected entries to free punching holds the
// rows of both: the punched ones count as punches, the missed and the
// still open ones are none. The porter's last punch was his entry of
// Monday night, while his expected rows of Tuesday stand open after it.
TEST_F(PontoLivre, BancoQueTinhaHorariosDefinidosContaSoAsBatidas)
{
    const qint64 porteiro = comTurnos(QStringLiteral("PORTEIRO"), {{QTime(22, 0), QTime(6, 0)}});
    const qint64 ana = empregado(QStringLiteral("ANA"), QStringLiteral("529.982.247-25"));
    const QDate terca = segunda.addDays(1);
    parametro(QStringLiteral("PONTO_DEFINIDO"), QStringLiteral("S"));
    // expected entries, Monday: the porter came in; Ana worked the morning and missed the afternoon
    const qint64 noite = marcada(porteiro, segunda, QTime(22, 0), "E", segunda, QTime(21, 58));
    prevista(porteiro, segunda, QTime(6, 0), "S");
    const QList<qint64> manha{marcada(ana, segunda, QTime(8, 0), "E", segunda, QTime(8, 0)),
                              marcada(ana, segunda, QTime(12, 0), "S", segunda, QTime(12, 0))};
    marcada(ana, segunda, QTime(13, 0), "E", segunda, QTime(13, 0), "S");
    marcada(ana, segunda, QTime(17, 0), "S", segunda, QTime(17, 0), "S");
    // Tuesday prepared, nothing punched yet
    prevista(porteiro, terca, QTime(22, 0), "E");
    prevista(porteiro, terca, QTime(6, 0), "S");
    diaPrevisto(ana, terca);

    parametro(QStringLiteral("PONTO_DEFINIDO"), QStringLiteral("N"));
    const Registro saida = bater(porteiro, terca, QTime(6, 5));
    EXPECT_EQ(saida.tipo, QStringLiteral("Saída"));
    const Registro chegou = bater(ana, terca, QTime(8, 0));
    const Registro saiu = bater(ana, terca, QTime(17, 0));
    EXPECT_EQ(chegou.tipo, QStringLiteral("Entrada"));
    EXPECT_EQ(saiu.tipo, QStringLiteral("Saída"));

    esperarImpresso(imprimir(porteiro, segunda, segunda),
                    {QStringLiteral("07/12/2026|21:58:00 (ENTRADA) / 06:05:00 (SAÍDA)|08:07:00")}, "08:07:00");
    const QStringList impresso = imprimir(ana, segunda, terca);
    esperarImpresso(impresso,
                    {QStringLiteral("07/12/2026|08:00:00 (ENTRADA) / 12:00:00 (SAÍDA)|04:00:00"),
                     QStringLiteral("Segunda-Feira|-----|00:00:00"),
                     QStringLiteral("08/12/2026|08:00:00 (ENTRADA) / 17:00:00 (SAÍDA)|09:00:00")},
                    "13:00:00");

    // the book lists the punches alone
    TFrmPonto livro;
    livro.listarFuncionario(ana);
    livro.reabrir();
    EXPECT_EQ(noLivro(livro), (QStringList{QStringLiteral("%1:").arg(manha[0]), QStringLiteral("%1:").arg(manha[1]),
                                           QStringLiteral("%1:").arg(chegou.chave),
                                           QStringLiteral("%1:").arg(saiu.chave)}));
    livro.listarDia(terca);
    livro.reabrir();
    EXPECT_EQ(noLivro(livro), (QStringList{QStringLiteral("%1:").arg(chegou.chave),
                                           QStringLiteral("%1:").arg(saiu.chave),
                                           QStringLiteral("%1:").arg(saida.chave)}));
    livro.listarDia(segunda);
    livro.reabrir();
    EXPECT_EQ(noLivro(livro), (QStringList{QStringLiteral("%1:").arg(manha[0]), QStringLiteral("%1:").arg(manha[1]),
                                           QStringLiteral("%1:").arg(noite)}));
}

// Clearing a free punch: the question says what happens to it (it leaves
// the book, and the next punch is a new row, not the cleared one), and so
// it goes: the exit punched again after the clearing is a row of its own.
TEST_F(PontoLivre, LimparDizQueABatidaSaiDoLivroEAProximaEOutroCodigo)
{
    const qint64 ana = empregado(QStringLiteral("ANA"), QStringLiteral("529.982.247-25"));
    const QDate quarta = segunda.addDays(2);
    const qint64 entrada = bater(ana, quarta, QTime(8, 0)).chave;
    const qint64 saida = bater(ana, quarta, QTime(17, 0)).chave;

    TFrmPonto livro;
    livro.setAttribute(Qt::WA_DontShowOnScreen);
    livro.show();
    livro.listarDia(quarta);
    livro.reabrir();
    livro.lista->irParaLinha(livro.tPonto()->localizar(QStringLiteral("ID_PONTO"), QString::number(saida)));
    MensagensRoteiro m;
    m.esperar(QStringLiteral("(Aviso: Na marcação livre, a marcação limpa sai do livro e do relatório, e a próxima "
                             "marcação desse funcionário será registrada em um novo código!)\nDeseja realmente limpar "
                             "esta marcação?\n     Código: %1\n     ANA\n     Saída - 09/12/2026 17:00:00")
                  .arg(saida),
              Mensagem::Sim)
        .esperar(kMsgLimpezaFeita);
    livro.btnLimpar->click();
    EXPECT_EQ(m.pendentes(), 0);
    EXPECT_EQ(noLivro(livro), QStringList{QStringLiteral("%1:").arg(entrada)});

    const Registro outra = bater(ana, quarta, QTime(17, 10));
    EXPECT_EQ(outra.tipo, QStringLiteral("Saída"));
    EXPECT_GT(outra.chave, saida);
    EXPECT_TRUE(contar(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE ID_PONTO = ? AND DATA IS NULL"), {saida}) == 1);
    esperarImpresso(imprimir(ana, quarta, quarta),
                    {QStringLiteral("09/12/2026|08:00:00 (ENTRADA) / 17:10:00 (SAÍDA)|09:10:00")}, "09:10:00");
}
