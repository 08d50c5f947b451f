// The time clock's rules: the status of a row, punching in both modes,
// the punch's photo file, excusing and clearing, the daily close that
// keeps an excuse given in advance, and the turns of a day in their time
// order across two workstations.
#include "base/Rotinas.h"
#include "staff/Comandos.h"
#include "staff/PontoAutomatico.h"
#include "staff/PontoRelatorio.h"
#include "ApoioPonto.h"

#include "support/MensagensRoteiro.h"
#include "support/RegistroGravado.h"

#include <map>

using namespace Ponto;

namespace {

class PontoRegras : public PontoTeste {
protected:
    Registro marcarAs(qint64 func, const QDateTime &quando, Modo modo = Modo::Previsto, const QString &obs = {})
    {
        Pedido p;
        p.funcionario = func;
        p.nome = QStringLiteral("ANA");
        p.data = quando.date();
        p.hora = quando.time();
        p.obs = obs;
        p.hoje = Relogio::hoje();
        p.modo = modo;
        return marcar(DM->Conexao, p);
    }
};

Marcacao linha(const char *tipo, const QDate &diaDef, const QTime &horaDef, const QDate &dia, const QTime &hora,
               const char *automatica = "N", const char *abonado = "N")
{
    Marcacao m;
    m.tipo = QString::fromLatin1(tipo);
    m.dataDefinida = diaDef;
    m.horaDefinida = horaDef;
    m.data = dia;
    m.hora = hora;
    m.marcacaoAuto = QString::fromLatin1(automatica);
    m.abonado = QString::fromLatin1(abonado);
    m.diaPrevisto = diaDef;
    return m;
}

} // namespace

TEST(PontoStatus, TabelaDeCasos)
{
    const QDate d(2026, 12, 10), amanha = d.addDays(1);
    const Tolerancias dezCinco{600, 300};   // TA 10 min, TP 5 min
    const Tolerancias quinzeCinco{900, 300};
    struct Caso {
        const char *nome;
        Marcacao m;
        Tolerancias t;
        const char *esperado;
        Modo modo = Modo::Previsto;
    };
    const QList<Caso> casos{
        {"entrada na hora", linha("E", d, QTime(8, 0), d, QTime(8, 0)), dezCinco, "O"},
        {"entrada exatamente TA depois: sem atraso (no intervalo)", linha("E", d, QTime(8, 0), d, QTime(8, 10)), dezCinco, ""},
        {"entrada TA e um segundo depois: atraso", linha("E", d, QTime(8, 0), d, QTime(8, 10, 1)), dezCinco, "A"},
        {"entrada TP depois: ok", linha("E", d, QTime(8, 0), d, QTime(8, 5)), dezCinco, "O"},
        {"entrada TP antes: ok", linha("E", d, QTime(8, 0), d, QTime(7, 55)), dezCinco, "O"},
        {"entrada mais cedo que TP: extra", linha("E", d, QTime(8, 0), d, QTime(7, 54, 59)), dezCinco, "E"},
        {"TA 15 e TP 5: dez minutos sem status", linha("E", d, QTime(8, 0), d, QTime(8, 10)), quinzeCinco, ""},
        {"TA 15 e TP 5: dezesseis minutos, atraso", linha("E", d, QTime(8, 0), d, QTime(8, 16)), quinzeCinco, "A"},
        {"saída um segundo antes: saída antecipada", linha("S", d, QTime(17, 0), d, QTime(16, 59, 59)), dezCinco, "A"},
        {"saída exatamente TP depois: ok", linha("S", d, QTime(17, 0), d, QTime(17, 5)), dezCinco, "O"},
        {"saída TP e um segundo depois: extra", linha("S", d, QTime(17, 0), d, QTime(17, 5, 1)), dezCinco, "E"},
        {"previsto à meia-noite: entrada depois de TA", linha("E", d, QTime(0, 0), d, QTime(8, 0)), dezCinco, "A"},
        {"previsto à meia-noite: saída depois de TP", linha("S", d, QTime(0, 0), d, QTime(17, 0)), dezCinco, "E"},
        // free punches have no expected time: nothing on time, late, extra or missed
        {"livre: entrada", linha("E", d, QTime(0, 0), d, QTime(8, 0)), dezCinco, "", Modo::Livre},
        {"livre: entrada à meia-noite", linha("E", d, QTime(0, 0), d, QTime(0, 0, 1)), dezCinco, "", Modo::Livre},
        {"livre: saída", linha("S", d, QTime(0, 0), d, QTime(17, 0)), dezCinco, "", Modo::Livre},
        {"livre: linha fechada como falta", linha("E", d, QTime(8, 0), d, QTime(8, 0), "S"), dezCinco, "", Modo::Livre},
        {"livre: abonada antes", linha("S", d, QTime(0, 0), d, QTime(17, 0), "N", "S"), dezCinco, "J", Modo::Livre},
        {"entrada 23:50 marcada 00:05 do dia seguinte: atraso", linha("E", d, QTime(23, 50), amanha, QTime(0, 5)), dezCinco, "A"},
        {"saída 23:00 marcada 00:30 do dia seguinte: extra", linha("S", d, QTime(23, 0), amanha, QTime(0, 30)), dezCinco, "E"},
        {"entrada do dia seguinte marcada 23:58 da véspera: ok", linha("E", amanha, QTime(0, 0), d, QTime(23, 58)), dezCinco, "O"},
        {"falta fechada pelo sistema", linha("E", d, QTime(8, 0), d, QTime(8, 0), "S"), dezCinco, "F"},
        {"falta abonada", linha("E", d, QTime(8, 0), d, QTime(8, 0), "S", "S"), dezCinco, "J"},
        {"atraso abonado", linha("E", d, QTime(8, 0), d, QTime(9, 0), "N", "S"), dezCinco, "J"},
        {"linha aberta", linha("E", d, QTime(8, 0), QDate(), QTime(), ""), dezCinco, ""},
        {"linha aberta abonada por período", linha("S", d, QTime(12, 0), QDate(), QTime(), "", "S"), dezCinco, "J"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(status(c.m, c.t, c.modo), QString::fromLatin1(c.esperado));
    }
    // the words of the report and the colours of the book
    EXPECT_EQ(situacao(QStringLiteral("A")), QStringLiteral("ATRASO OU SAÍDA ANT."));
    EXPECT_EQ(situacao(QString()), QString());
    EXPECT_EQ(corStatus(QStringLiteral("A"))->name(), QStringLiteral("#e0ff04")); // $04FFE0
    EXPECT_EQ(corStatus(QStringLiteral("E"))->name(), QStringLiteral("#8080ff"));
    EXPECT_FALSE(corStatus(QString()).has_value());
}

TEST_F(PontoRegras, PrevistoPreencheALinhaAbertaMaisAntigaDoFuncionario)
{
    const qint64 ana = empregado(QStringLiteral("ANA"), QStringLiteral("529.982.247-25"));
    const qint64 bia = empregado(QStringLiteral("BIA"), QStringLiteral("111.444.777-35"));
    const qint64 ontem = prevista(ana, kHoje.addDays(-1), QTime(17, 0), "S");
    const QList<qint64> hoje = diaPrevisto(ana, kHoje);
    const QList<qint64> daBia = diaPrevisto(bia, kHoje);

    // yesterday's row, still within its window (until 00:30, halfway to
    // today's entry), comes first
    Registro r = marcarAs(ana, QDateTime(kHoje, QTime(0, 20)));
    EXPECT_EQ(r.chave, ontem);
    EXPECT_EQ(r.tipo, QStringLiteral("Saída"));
    // she missed the morning entry: the noon punch fills it (late); the exit stays open
    r = marcarAs(ana, QDateTime(kHoje, QTime(12, 0)), Modo::Previsto, QStringLiteral("PNEU FURADO D'ÁGUA"));
    EXPECT_EQ(r.chave, hoje[0]);
    EXPECT_EQ(r.tipo, QStringLiteral("Entrada"));
    const Linha l = ponto(hoje[0]);
    EXPECT_EQ(l.data(QStringLiteral("DATA")), kHoje);
    EXPECT_EQ(l.hora(QStringLiteral("HORA")), QTime(12, 0));
    EXPECT_EQ(l.texto(QStringLiteral("OBS")), QStringLiteral("PNEU FURADO D'ÁGUA"));
    EXPECT_EQ(l.texto(QStringLiteral("USUARIO")), QStringLiteral("ADMIN"));
    EXPECT_EQ(l.texto(QStringLiteral("MARCACAO_AUTO")), QStringLiteral("N"));
    EXPECT_EQ(l.texto(QStringLiteral("ABONADO")), QStringLiteral("N"));
    EXPECT_EQ(status(Marcacao::de(l), tolerancias()), QStringLiteral("A"));
    EXPECT_TRUE(ponto(hoje[1]).nulo(QStringLiteral("DATA")));
    EXPECT_EQ(primeiraAberta(DM->Conexao, ana, QDateTime(kHoje, QTime(12, 3))), hoje[1]);
    // a second badge within three minutes fills nothing
    EXPECT_EQ(primeiraAberta(DM->Conexao, ana, QDateTime(kHoje, QTime(12, 1))), 0);

    // while her morning's exit is nearer than the afternoon's entry (at
    // 12:30 both are as near: the earlier turn)
    EXPECT_EQ(primeiraAberta(DM->Conexao, ana, QDateTime(kHoje, QTime(12, 30))), hoje[1]);
    EXPECT_EQ(primeiraAberta(DM->Conexao, ana, QDateTime(kHoje, QTime(12, 30, 1))), hoje[2]);
    EXPECT_EQ(marcarAs(ana, QDateTime(kHoje, QTime(12, 5))).chave, hoje[1]);
    EXPECT_EQ(marcarAs(ana, QDateTime(kHoje, QTime(13, 0))).chave, hoje[2]);
    EXPECT_EQ(marcarAs(ana, QDateTime(kHoje, QTime(17, 0))).chave, hoje[3]);
    // the day is done: nothing written, no log line
    const QStringList antes = logs();
    r = marcarAs(ana, QDateTime(kHoje, QTime(18, 0)));
    EXPECT_TRUE(r.jaCumpriu);
    EXPECT_EQ(r.chave, 0);
    EXPECT_EQ(logs(), antes);
    // the other employee's rows were never touched
    for (qint64 id : daBia)
        EXPECT_TRUE(ponto(id).nulo(QStringLiteral("DATA")));
    EXPECT_EQ(logs().first(), QStringLiteral("ADMIN|Registrou Ponto de Saída -> %1 (ANA)").arg(ontem));
    EXPECT_EQ(logs().at(1), QStringLiteral("ADMIN|Registrou Ponto de Entrada -> %1 (ANA)").arg(hoje[0]));

    // Bia missed her morning turn: its window ended at her 13:00 entry; her
    // first punch, at 13:02, closes it as missed on its way and fills that
    // entry.
    r = marcarAs(bia, QDateTime(kHoje, QTime(13, 2)));
    EXPECT_EQ(r.chave, daBia[2]);
    EXPECT_EQ(status(Marcacao::de(ponto(daBia[2])), tolerancias()), QStringLiteral("O"));
    for (qint64 id : {daBia[0], daBia[1]}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(status(Marcacao::de(ponto(id)), tolerancias()), QStringLiteral("F"));
        EXPECT_EQ(ponto(id).data(QStringLiteral("DATA")), kHoje);
    }

    // a row read without its expected day cannot be judged
    EXPECT_THROW(status(Marcacao::de(banco().ler(QStringLiteral("SELECT * FROM PONTO WHERE ID_PONTO = ?"), {hoje[0]})),
                        tolerancias()),
                 std::logic_error);
}

TEST_F(PontoRegras, LivreAlternaEntradaESaidaDepoisDaUltimaLinha)
{
    const qint64 ana = empregado(QStringLiteral("ANA"), QStringLiteral("529.982.247-25"));
    const qint64 bia = empregado(QStringLiteral("BIA"), QStringLiteral("111.444.777-35"));
    // Bia's last row is yesterday's entry: today's first punch is her exit.
    marcada(bia, kHoje.addDays(-1), QTime(0, 0), "E", kHoje.addDays(-1), QTime(22, 0));

    const Registro a1 = marcarAs(ana, QDateTime(kHoje, QTime(8, 0)), Modo::Livre);
    const Registro b1 = marcarAs(bia, QDateTime(kHoje, QTime(6, 0)), Modo::Livre);
    const Registro a2 = marcarAs(ana, QDateTime(kHoje, QTime(12, 0)), Modo::Livre);
    // a punch typed for another day still belongs to the workstation's day
    const Registro a3 = marcarAs(ana, QDateTime(kHoje.addDays(-3), QTime(13, 0)), Modo::Livre);
    EXPECT_EQ(a1.tipo, QStringLiteral("Entrada"));
    EXPECT_EQ(b1.tipo, QStringLiteral("Saída"));
    EXPECT_EQ(a2.tipo, QStringLiteral("Saída"));
    EXPECT_EQ(a3.tipo, QStringLiteral("Entrada"));
    // the key returned is the row stored
    const Linha l = ponto(a3.chave);
    EXPECT_EQ(l.texto(QStringLiteral("ID_FUNCIONARIO")), QString::number(ana));
    EXPECT_EQ(l.data(QStringLiteral("DATA_DEFINIDA")), kHoje);
    EXPECT_EQ(l.hora(QStringLiteral("HORA_DEFINIDA")), QTime(0, 0));
    EXPECT_EQ(l.data(QStringLiteral("DATA")), kHoje.addDays(-3));
    EXPECT_EQ(l.texto(QStringLiteral("TIPO")), QStringLiteral("E"));
    EXPECT_EQ(logs().last(), QStringLiteral("ADMIN|Registrou Ponto de Entrada -> %1 (ANA)").arg(a3.chave));
}

TEST_F(PontoRegras, FotoGuardadaEmImgPntCriadaQuandoFalta)
{
    const qint64 ana = empregado(QStringLiteral("ANA"), QStringLiteral("529.982.247-25"));
    const Registro r = marcarAs(ana, QDateTime(kHoje, QTime(8, 0)), Modo::Livre);
    QDir(pastaFotos()).removeRecursively();
    const QString jpg = Caminhos::naInstalacao(QString::number(r.chave) + QStringLiteral(".jpg"));
    gravarCor(jpg, Qt::green);
    const QString guardada = guardarFoto(DM->Conexao, r.chave, jpg);
    EXPECT_EQ(guardada, QDir(pastaFotos()).filePath(QString::number(r.chave) + QStringLiteral(".jpg")));
    EXPECT_TRUE(QFile::exists(guardada));
    EXPECT_FALSE(QFile::exists(jpg));
    EXPECT_EQ(ponto(r.chave).texto(QStringLiteral("FOTO")), guardada);
    // a capture that never reached its file leaves FOTO as it was
    const Registro r2 = marcarAs(ana, QDateTime(kHoje, QTime(9, 0)), Modo::Livre);
    EXPECT_EQ(guardarFoto(DM->Conexao, r2.chave, Caminhos::naInstalacao(QStringLiteral("nada.jpg"))), QString());
    EXPECT_TRUE(ponto(r2.chave).nulo(QStringLiteral("FOTO")));
}

TEST_F(PontoRegras, AbonoDaLinhaEDoPeriodoEOFechamentoDoDiaSeguinteOsMantem)
{
    const qint64 ana = empregado(QStringLiteral("ANA"), QStringLiteral("529.982.247-25"));
    const QDate ontem = kHoje.addDays(-1);
    const qint64 falta = marcada(ana, ontem.addDays(-1), QTime(8, 0), "E", ontem.addDays(-1), QTime(8, 0), "S");
    const qint64 ok = marcada(ana, ontem, QTime(8, 0), "E", ontem, QTime(8, 0));
    const qint64 atraso = marcada(ana, ontem, QTime(13, 0), "E", ontem, QTime(13, 30));
    const QList<qint64> hoje = diaPrevisto(ana, kHoje); // open rows, excused in advance below
    const qint64 foraDoPeriodo = prevista(ana, kHoje.addDays(1), QTime(8, 0), "E");
    const Tolerancias t = tolerancias();

    // an on-time row cannot be excused by itself
    PedidoAbono p;
    p.chave = ok;
    p.justificativa = QStringLiteral("X");
    EXPECT_EQ(abonar(DM->Conexao, p, t), ResultadoAbono::NaoPode);
    // a period ending before it starts: nothing written
    p.chave = atraso;
    p.porPeriodo = true;
    p.de = kHoje;
    p.ate = ontem;
    EXPECT_EQ(abonar(DM->Conexao, p, t), ResultadoAbono::PeriodoInvalido);
    EXPECT_EQ(ponto(atraso).texto(QStringLiteral("ABONADO")), QStringLiteral("N"));

    // the single missed row, with a quote in the justification
    PedidoAbono s;
    s.chave = falta;
    s.justificativa = QStringLiteral("ATESTADO DO DR. D'ÁVILA");
    EXPECT_EQ(abonar(DM->Conexao, s, t), ResultadoAbono::Feito);
    EXPECT_EQ(status(Marcacao::de(ponto(falta)), t), QStringLiteral("J"));
    EXPECT_EQ(ponto(falta).texto(QStringLiteral("OBS")), QStringLiteral("ATESTADO DO DR. D'ÁVILA"));

    // by period from the late row: the on-time and open rows of those days too
    p.de = ontem;
    p.ate = kHoje;
    p.justificativa = QStringLiteral("FÉRIAS");
    EXPECT_EQ(abonar(DM->Conexao, p, t), ResultadoAbono::Feito);
    for (qint64 id : QList<qint64>{ok, atraso} + hoje) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ponto(id).texto(QStringLiteral("ABONADO")), QStringLiteral("S"));
        EXPECT_EQ(ponto(id).texto(QStringLiteral("OBS")), QStringLiteral("FÉRIAS"));
    }
    EXPECT_TRUE(ponto(foraDoPeriodo).nulo(QStringLiteral("ABONADO")));
    EXPECT_EQ(logs().mid(logs().size() - 2),
              (QStringList{QStringLiteral("ADMIN|Abonou Marcação de Funcionário - Código: %1").arg(falta),
                           QStringLiteral("ADMIN|Abonou Marcação de Funcionário - Código: %1").arg(atraso)}));

    // the next day's close: today's excused open rows stay excused, with their justification
    const PontoAutomatico::Resultado r = PontoAutomatico::preparar(DM->Conexao, QDateTime(kHoje.addDays(1), QTime(8, 0)), QStringLiteral("NOITE"));
    EXPECT_EQ(r.faltas, 4);
    for (qint64 id : hoje) {
        SCOPED_TRACE(id);
        const Linha l = ponto(id);
        EXPECT_EQ(l.data(QStringLiteral("DATA")), kHoje);
        EXPECT_EQ(l.texto(QStringLiteral("MARCACAO_AUTO")), QStringLiteral("S"));
        EXPECT_EQ(l.texto(QStringLiteral("ABONADO")), QStringLiteral("S"));
        EXPECT_EQ(l.texto(QStringLiteral("OBS")), QStringLiteral("FÉRIAS"));
        EXPECT_EQ(status(Marcacao::de(l), t), QStringLiteral("J"));
    }
    // an open row of another employee still closes as a plain absence
    const qint64 bia = empregado(QStringLiteral("BIA"), QStringLiteral("111.444.777-35"));
    const qint64 aberta = prevista(bia, kHoje, QTime(8, 0), "E");
    PontoAutomatico::preparar(DM->Conexao, QDateTime(kHoje.addDays(2), QTime(8, 0)), QStringLiteral("NOITE"));
    EXPECT_EQ(ponto(aberta).texto(QStringLiteral("OBS")), QString::fromUtf8(PontoAutomatico::kObsFalta));
    EXPECT_EQ(ponto(aberta).texto(QStringLiteral("ABONADO")), QStringLiteral("N"));
    EXPECT_EQ(ponto(aberta).texto(QStringLiteral("USUARIO")), QStringLiteral("NOITE"));
}

// The window runs the day's preparation through the task staff registers;
// it only runs once a user has logged in, so it is not a plain timer task.
TEST_F(PontoRegras, ATarefaDoDiaDoPessoalPreparaODiaUmaVez)
{
    empregado(QStringLiteral("ANA"), QStringLiteral("111.444.777-35"));
    Sessao::reiniciar();
    RegistroGravado r;
    Pessoal::registrarComandos(r);
    ASSERT_EQ(r.tarefasDoDia.size(), 1u);
    EXPECT_TRUE(r.tarefasTimer1.empty());

    r.tarefasDoDia.front()();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE DATA_DEFINIDA = ?"), {kHoje}), 4);
    banco().executar(QStringLiteral("DELETE FROM PONTO"));
    r.tarefasDoDia.front()(); // the same day is not prepared twice
    EXPECT_EQ(linhasPonto(), 0);

    Relogio::definir(QDateTime(kHoje.addDays(1), QTime(8, 0)));
    r.tarefasDoDia.front()();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE DATA_DEFINIDA = ?"), {kHoje.addDays(1)}), 4);
    Sessao::reiniciar();
}

TEST_F(PontoRegras, LimparReabreAMarcacaoEAProximaCaiNelaMantendoAFoto)
{
    const qint64 ana = empregado(QStringLiteral("ANA"), QStringLiteral("529.982.247-25"));
    const QList<qint64> hoje = diaPrevisto(ana, kHoje);
    EXPECT_FALSE(limparMarcacao(DM->Conexao, hoje[0])); // still open: nothing to clear
    EXPECT_EQ(marcarAs(ana, QDateTime(kHoje, QTime(8, 2))).chave, hoje[0]);
    banco().executar(QStringLiteral("UPDATE PONTO SET FOTO = 'x.jpg' WHERE ID_PONTO = ?"), {hoje[0]});
    EXPECT_TRUE(limparMarcacao(DM->Conexao, hoje[0]));
    const Linha l = ponto(hoje[0]);
    for (const char *c : {"DATA", "HORA", "OBS", "USUARIO", "MARCACAO_AUTO", "ABONADO"})
        EXPECT_TRUE(l.nulo(QString::fromLatin1(c))) << c;
    EXPECT_EQ(l.texto(QStringLiteral("FOTO")), QStringLiteral("x.jpg"));
    EXPECT_EQ(logs().last(), QStringLiteral("ADMIN|Limpeza de Marcação - Código %1").arg(hoje[0]));
    EXPECT_EQ(marcarAs(ana, QDateTime(kHoje, QTime(8, 3))).chave, hoje[0]);
}

TEST_F(PontoRegras, LivroDoDiaEDoFuncionarioComparamAChaveComoTexto)
{
    const qint64 ana = empregado(QStringLiteral("ANA"), QStringLiteral("529.982.247-25"));
    const qint64 bia = empregado(QStringLiteral("BIA"), QStringLiteral("111.444.777-35"));
    excluirFuncionario(bia); // a deleted employee's rows are listed like any other
    const qint64 deOntemMarcadaHoje = marcada(ana, kHoje.addDays(-1), QTime(23, 50), "E", kHoje, QTime(0, 5));
    const qint64 abertaHoje = prevista(bia, kHoje, QTime(8, 0), "E");
    const qint64 deOntem = marcada(ana, kHoje.addDays(-1), QTime(8, 0), "E", kHoje.addDays(-1), QTime(8, 0));
    marcada(ana, kHoje.addDays(1), QTime(8, 0), "E", kHoje.addDays(1), QTime(8, 0));
    auto chaves = [this](const Consulta &c) {
        QList<qint64> r;
        for (const Linha &l : banco().lerTodas(c.sql, c.valores))
            r << l.inteiro(QStringLiteral("ID_PONTO"));
        return r;
    };
    EXPECT_EQ(chaves(consultaDia(kHoje)), (QList<qint64>{deOntemMarcadaHoje, abertaHoje}));
    EXPECT_EQ(chaves(consultaFuncionario(bia)), QList<qint64>{abertaHoje});
    EXPECT_EQ(chaves(consultaFuncionario(ana)).size(), 3);
    EXPECT_TRUE(chaves(consultaFuncionario(ana)).contains(deOntem));
}

namespace {

// One hotel, two workstations: the front desk, whose window runs the time
// clock's daily task every second, and the kiosk where employees punch, on
// its own connection. Each signs what it writes with its own user.
class PontoDuasEstacoes : public PontoRegras {
protected:
    void SetUp() override
    {
        PontoRegras::SetUp();
        quiosque = std::make_unique<ConexaoBanco>(QStringLiteral("quiosque"), banco().caminho());
        quiosque->conectar();
        Pessoal::registrarComandos(recepcao);
    }
    void TearDown() override
    {
        quiosque->desconectar();
        quiosque.reset();
        PontoRegras::TearDown();
    }

    // An employee with one turn.
    qint64 noTurno(const QString &nome, const QTime &entrada, const QTime &saida)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF, SENHA_PONTO, SOLICITA_PONTO, TURNO_1_ENT, "
                                  "TURNO_1_SAI) VALUES (?, '000.000.000-00', 'abc', 'S', ?, ?) RETURNING ID_FUNCIONARIO"),
                   {nome, entrada, saida})
            .toLongLong();
    }
    // The front desk's timer at that moment.
    void tick(const QDate &dia, const QTime &hora)
    {
        Relogio::definir(QDateTime(dia, hora));
        Sessao::atual().login = QStringLiteral("RECEPCAO");
        recepcao.tarefasDoDia.front()();
    }
    // A badge passed at the kiosk at that moment, or the punch of that
    // moment typed at the kiosk's clock `digitadaAs` of the same day.
    Registro bater(qint64 func, const QDate &dia, const QTime &hora, const QTime &digitadaAs = {})
    {
        Relogio::definir(QDateTime(dia, digitadaAs.isValid() ? digitadaAs : hora));
        Sessao::atual().login = QStringLiteral("QUIOSQUE");
        Pedido p;
        p.funcionario = func;
        p.nome = QStringLiteral("FUNC");
        p.data = dia;
        p.hora = hora;
        p.hoje = dia;
        return marcar(*quiosque, p);
    }
    // The employee's expected row of that day and kind.
    qint64 doDia(qint64 func, const QDate &dia, const char *tipo)
    {
        return banco()
            .valor(QStringLiteral("SELECT ID_PONTO FROM PONTO WHERE ID_FUNCIONARIO = ? AND DATA_DEFINIDA = ? AND TIPO = ?"),
                   {QString::number(func), dia, QString::fromLatin1(tipo)})
            .toLongLong();
    }
    // The rows of the employee as the book lists them.
    QList<Linha> noLivro(qint64 func)
    {
        const Consulta c = consultaFuncionario(func);
        return banco().lerTodas(c.sql, c.valores);
    }
    // The row's status as the book shows it.
    QString statusDe(qint64 id)
    {
        for (const Linha &l : noLivro(ponto(id).texto(QStringLiteral("ID_FUNCIONARIO")).toLongLong()))
            if (l.inteiro(QStringLiteral("ID_PONTO")) == id)
                return status(Marcacao::de(l), tolerancias());
        ADD_FAILURE() << "row " << id << " not in the book";
        return {};
    }
    // A row closed as missed by `quem`, as the book and the report read it.
    void esperarFalta(qint64 id, const QDate &dia, const QTime &hora, const QString &quem)
    {
        SCOPED_TRACE(id);
        const Linha l = ponto(id);
        EXPECT_EQ(l.data(QStringLiteral("DATA")), dia);
        EXPECT_EQ(l.hora(QStringLiteral("HORA")), hora);
        EXPECT_EQ(l.texto(QStringLiteral("OBS")), QStringLiteral("MARCAÇÃO NÃO EFETUADA - (FALTA)"));
        EXPECT_EQ(l.texto(QStringLiteral("USUARIO")), quem);
        EXPECT_EQ(l.texto(QStringLiteral("MARCACAO_AUTO")), QStringLiteral("S"));
        EXPECT_EQ(l.texto(QStringLiteral("ABONADO")), QStringLiteral("N"));
        EXPECT_EQ(statusDe(id), QStringLiteral("F"));
    }

    RegistroGravado recepcao;
    std::unique_ptr<ConexaoBanco> quiosque;
    const QDate d = kHoje, d1 = kHoje.addDays(1);
};

} // namespace

// A turn of 15:00-23:30 and an employee who leaves at 00:15, while the front
// desk prepares the new day at 00:05: her exit is still her day's exit, and
// the next day's entry and exit fill the next day's rows.
TEST_F(PontoDuasEstacoes, SaidaDoTurnoDaNoiteDepoisDaMeiaNoiteFicaNoSeuDia)
{
    const qint64 ana = noTurno(QStringLiteral("ANA"), QTime(15, 0), QTime(23, 30));
    tick(d, QTime(14, 0));
    const qint64 entrada = doDia(ana, d, "E"), saida = doDia(ana, d, "S");
    EXPECT_EQ(bater(ana, d, QTime(14, 58)).chave, entrada);

    tick(d1, QTime(0, 5));
    EXPECT_TRUE(ponto(saida).nulo(QStringLiteral("DATA")));
    const qint64 entrada1 = doDia(ana, d1, "E"), saida1 = doDia(ana, d1, "S");
    ASSERT_NE(entrada1, 0);

    const Registro r = bater(ana, d1, QTime(0, 15));
    EXPECT_EQ(r.chave, saida);
    EXPECT_EQ(r.tipo, QStringLiteral("Saída"));
    EXPECT_EQ(ponto(saida).data(QStringLiteral("DATA")), d1);
    EXPECT_EQ(ponto(saida).hora(QStringLiteral("HORA")), QTime(0, 15));
    EXPECT_EQ(statusDe(saida), QStringLiteral("E")); // 45 minutes past her exit

    tick(d1, QTime(8, 0));
    tick(d1, QTime(14, 0));
    EXPECT_EQ(bater(ana, d1, QTime(14, 59)).chave, entrada1);
    EXPECT_EQ(statusDe(entrada1), QStringLiteral("O"));
    const Registro fim = bater(ana, d1, QTime(23, 33));
    EXPECT_FALSE(fim.jaCumpriu);
    EXPECT_EQ(fim.chave, saida1);
    EXPECT_EQ(statusDe(saida1), QStringLiteral("O"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE MARCACAO_AUTO = 'S'")), 0);
}

// Nobody punched a day turn: the next day both rows are missed, as always.
TEST_F(PontoDuasEstacoes, TurnoDoDiaSemMarcacaoViraFaltaNoDiaSeguinte)
{
    const qint64 bia = noTurno(QStringLiteral("BIA"), QTime(8, 0), QTime(17, 0));
    tick(d, QTime(7, 0));
    const qint64 entrada = doDia(bia, d, "E"), saida = doDia(bia, d, "S");
    tick(d1, QTime(0, 5));
    tick(d1, QTime(8, 0));
    esperarFalta(entrada, d, QTime(8, 0), QStringLiteral("RECEPCAO"));
    esperarFalta(saida, d, QTime(17, 0), QStringLiteral("RECEPCAO"));
    EXPECT_TRUE(ponto(doDia(bia, d1, "E")).nulo(QStringLiteral("DATA")));
    EXPECT_TRUE(ponto(doDia(bia, d1, "S")).nulo(QStringLiteral("DATA")));
}

// The exit of a 15:00-23:30 turn may be punched until 11:30 of the next day
// (twelve hours, her next entry being at 15:00). The front desk's later
// ticks close it the second after; a punch after that belongs to the next
// entry and closes it on its way.
TEST_F(PontoDuasEstacoes, SaidaDaNoiteViraFaltaQuandoOPrazoAcaba)
{
    const qint64 ana = noTurno(QStringLiteral("ANA"), QTime(15, 0), QTime(23, 30));
    tick(d, QTime(14, 0));
    const qint64 saida = doDia(ana, d, "S");
    bater(ana, d, QTime(14, 58));
    tick(d1, QTime(0, 5));
    tick(d1, QTime(11, 30));
    EXPECT_TRUE(ponto(saida).nulo(QStringLiteral("DATA")));
    tick(d1, QTime(11, 30, 1));
    esperarFalta(saida, d, QTime(23, 30), QStringLiteral("RECEPCAO"));
    EXPECT_TRUE(ponto(doDia(ana, d1, "E")).nulo(QStringLiteral("DATA")));
}

// The day's entry punched, its exit left open past the front desk's
// preparation at 00:05; the next punch lands on the day's exit while it is
// nearer to it than to the next entry (a turn's exit at or before its
// entry's time is on the next day), otherwise on the next day's entry, the
// exit closed as missed by the kiosk once its window (to the next entry, at
// most twelve hours) is over.
TEST_F(PontoDuasEstacoes, BatidaDepoisDaMeiaNoiteCaiNaLinhaDoSeuPrazo)
{
    struct Caso {
        const char *nome;
        QTime entrada, saida;   // the turn
        QTime batida;           // the punch on the next day
        bool saidaDoDia;        // lands on the day's exit; otherwise on the next day's entry
    };
    const QList<Caso> casos{
        {"15:00-23:30, sai 00:15", QTime(15, 0), QTime(23, 30), QTime(0, 15), true},
        {"15:00-23:30, sai às 07:15, tão perto da saída quanto da entrada", QTime(15, 0), QTime(23, 30),
         QTime(7, 15), true},
        {"15:00-23:30, um segundo depois do prazo da saída", QTime(15, 0), QTime(23, 30), QTime(11, 30, 1), false},
        {"22:00-06:00, sai 06:05", QTime(22, 0), QTime(6, 0), QTime(6, 5), true},
        {"22:00-06:00, volta às 21:58 sem ter batido a saída", QTime(22, 0), QTime(6, 0), QTime(21, 58), false},
        {"08:00-00:00, sai 00:10", QTime(8, 0), QTime(0, 0), QTime(0, 10), true},
        {"08:00-17:00 sem bater a saída, chega 07:58", QTime(8, 0), QTime(17, 0), QTime(7, 58), false},
    };
    QList<qint64> func;
    for (const Caso &c : casos)
        func << noTurno(QStringLiteral("FUNC %1").arg(func.size()), c.entrada, c.saida);
    tick(d, QTime(0, 1));
    for (int i = 0; i < casos.size(); ++i)
        ASSERT_EQ(bater(func[i], d, casos[i].entrada.addSecs(-120)).tipo, QStringLiteral("Entrada"));
    tick(d1, QTime(0, 5)); // the front desk prepares the next day

    for (int i = 0; i < casos.size(); ++i) {
        const Caso &c = casos[i];
        SCOPED_TRACE(c.nome);
        const qint64 saida = doDia(func[i], d, "S"), entrada1 = doDia(func[i], d1, "E");
        // the row the punch screen shows before the punch
        EXPECT_EQ(primeiraAberta(*quiosque, func[i], QDateTime(d1, c.batida)), c.saidaDoDia ? saida : entrada1);
        const Registro r = bater(func[i], d1, c.batida);
        EXPECT_EQ(r.chave, c.saidaDoDia ? saida : entrada1);
        if (c.saidaDoDia) {
            EXPECT_EQ(ponto(saida).hora(QStringLiteral("HORA")), c.batida);
            EXPECT_TRUE(ponto(entrada1).nulo(QStringLiteral("DATA")));
        } else {
            esperarFalta(saida, d, c.saida, QStringLiteral("QUIOSQUE"));
            EXPECT_EQ(ponto(entrada1).hora(QStringLiteral("HORA")), c.batida);
        }
    }
}

// A turn's exit expected after midnight (its time earlier than the entry's)
// is measured from the next day: in the book's status and order and in the
// report's lateness, extra time and hours of the turn. The entries are
// punched on time; the front desk prepares the next day at 00:00:30.
TEST_F(PontoDuasEstacoes, SaidaEsperadaDepoisDaMeiaNoiteMedidaNoDiaSeguinte)
{
    struct Caso {
        const char *nome;
        QTime entrada, saida; // the turn
        int diaBatida;        // the exit punched on the turn's day (0) or the next (1)
        QTime batida;
        const char *status;   // of the exit, in the book
        QTime atraso, extra;  // the report's totals
        QTime trabalhadas;    // the report's hours of the turn
    };
    const QTime zero(0, 0);
    const QList<Caso> casos{
        {"22:00-06:00, sai 06:02", QTime(22, 0), QTime(6, 0), 1, QTime(6, 2), "O", zero, zero, QTime(8, 0)},
        {"22:00-06:00, sai 05:30", QTime(22, 0), QTime(6, 0), 1, QTime(5, 30), "A", QTime(0, 30), zero, QTime(7, 30)},
        {"22:00-06:00, sai 07:00", QTime(22, 0), QTime(6, 0), 1, QTime(7, 0), "E", zero, QTime(1, 0), QTime(9, 0)},
        {"19:00-07:00, sai 07:05", QTime(19, 0), QTime(7, 0), 1, QTime(7, 5), "O", zero, zero, QTime(12, 0)},
        {"23:00-07:00, sai 06:00", QTime(23, 0), QTime(7, 0), 1, QTime(6, 0), "A", QTime(1, 0), zero, QTime(7, 0)},
        {"08:00-00:00, sai 23:50", QTime(8, 0), zero, 0, QTime(23, 50), "A", QTime(0, 10), zero, QTime(15, 50)},
        {"08:00-00:00, sai 00:04", QTime(8, 0), zero, 1, QTime(0, 4), "O", zero, zero, QTime(16, 0)},
        {"08:00-00:00, sai 00:30", QTime(8, 0), zero, 1, QTime(0, 30), "E", zero, QTime(0, 30), QTime(16, 30)},
        {"15:00-23:30, sai 00:15", QTime(15, 0), QTime(23, 30), 1, QTime(0, 15), "E", zero, QTime(0, 45), QTime(9, 15)},
        {"08:00-17:00, sai 17:30", QTime(8, 0), QTime(17, 0), 0, QTime(17, 30), "E", zero, QTime(0, 30), QTime(9, 30)},
        {"08:00-17:00, sai 16:00", QTime(8, 0), QTime(17, 0), 0, QTime(16, 0), "A", QTime(1, 0), zero, QTime(8, 0)},
    };
    QList<qint64> func;
    for (const Caso &c : casos)
        func << noTurno(QStringLiteral("FUNC %1").arg(func.size()), c.entrada, c.saida);
    tick(d, QTime(0, 0, 10));
    for (int i = 0; i < casos.size(); ++i)
        ASSERT_EQ(bater(func[i], d, casos[i].entrada).chave, doDia(func[i], d, "E"));
    for (int dia = 0; dia < 2; ++dia) {
        if (dia == 1)
            tick(d1, QTime(0, 0, 30));
        for (int i = 0; i < casos.size(); ++i)
            if (casos[i].diaBatida == dia)
                ASSERT_EQ(bater(func[i], d.addDays(dia), casos[i].batida).chave, doDia(func[i], d, "S"))
                    << casos[i].nome;
    }

    for (int i = 0; i < casos.size(); ++i) {
        const Caso &c = casos[i];
        SCOPED_TRACE(c.nome);
        const qint64 entrada = doDia(func[i], d, "E"), saida = doDia(func[i], d, "S");
        EXPECT_EQ(statusDe(entrada), QStringLiteral("O"));
        EXPECT_EQ(statusDe(saida), QString::fromLatin1(c.status));
        // the book lists the turn's entry before its exit
        QList<qint64> ordem;
        for (const Linha &l : noLivro(func[i]))
            if (l.data(QStringLiteral("DATA_DEFINIDA")) == d)
                ordem << l.inteiro(QStringLiteral("ID_PONTO"));
        EXPECT_EQ(ordem, (QList<qint64>{entrada, saida}));
        // the report of the turn's day
        const PontoRelatorio::Dados dados = PontoRelatorio::ler(DM->Conexao, func[i], d, d);
        const PontoRelatorio::Calculo calc = PontoRelatorio::calcular(dados, tolerancias(), false);
        EXPECT_EQ(SecsToHMS(calc.totais.atrasos), c.atraso.toString(QStringLiteral("HH:mm:ss")));
        EXPECT_EQ(SecsToHMS(calc.totais.extras), c.extra.toString(QStringLiteral("HH:mm:ss")));
        EXPECT_EQ(SecsToHMS(calc.totais.trabalhadas), c.trabalhadas.toString(QStringLiteral("HH:mm:ss")));
        // excusing it agrees with the status the book shows
        PedidoAbono abono;
        abono.chave = saida;
        EXPECT_EQ(abonar(DM->Conexao, abono, tolerancias()) == ResultadoAbono::Feito,
                  podeAbonar(QString::fromLatin1(c.status)));
    }
}

// A turn of 00:00-08:00 takes its entry punched a few minutes before
// midnight, while the next day is not prepared yet: the punch prepares it
// (once, for everyone) and fills the entry. A punch too far before the turn,
// or a day turn's second punch of the evening, does not.
TEST_F(PontoDuasEstacoes, TurnoQueComecaAMeiaNoiteTomaAEntradaBatidaAntes)
{
    const qint64 noite = noTurno(QStringLiteral("NOE"), QTime(0, 0), QTime(8, 0));
    const qint64 dia = noTurno(QStringLiteral("DIA"), QTime(8, 0), QTime(17, 0));
    auto linhasDe = [this](const QDate &x) {
        return contar(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE DATA_DEFINIDA = ?"), {x});
    };
    tick(d, QTime(0, 0, 10));
    ASSERT_EQ(bater(noite, d, QTime(0, 1)).chave, doDia(noite, d, "E"));
    ASSERT_EQ(bater(noite, d, QTime(8, 2)).chave, doDia(noite, d, "S"));
    ASSERT_EQ(bater(dia, d, QTime(7, 58)).chave, doDia(dia, d, "E"));
    ASSERT_EQ(bater(dia, d, QTime(17, 1)).chave, doDia(dia, d, "S"));

    // halfway from his exit at 08:00 to the next entry at midnight is 16:00
    EXPECT_TRUE(bater(noite, d, QTime(15, 59)).jaCumpriu);
    EXPECT_EQ(linhasDe(d1), 0);

    const Registro r = bater(noite, d, QTime(23, 55));
    EXPECT_FALSE(r.jaCumpriu);
    EXPECT_EQ(r.tipo, QStringLiteral("Entrada"));
    EXPECT_EQ(r.chave, doDia(noite, d1, "E"));
    EXPECT_EQ(ponto(r.chave).data(QStringLiteral("DATA")), d);
    EXPECT_EQ(ponto(r.chave).hora(QStringLiteral("HORA")), QTime(23, 55));
    EXPECT_EQ(statusDe(r.chave), QStringLiteral("O")); // five minutes early: the tolerance
    EXPECT_EQ(linhasDe(d1), 4);

    // the day turn's next entry is at 08:00: an evening punch is not it
    EXPECT_TRUE(bater(dia, d, QTime(23, 56)).jaCumpriu);
    EXPECT_TRUE(ponto(doDia(dia, d1, "E")).nulo(QStringLiteral("DATA")));

    // the front desk's new day finds it prepared; the turn goes on
    tick(d1, QTime(0, 0, 30));
    EXPECT_EQ(linhasDe(d1), 4);
    EXPECT_EQ(bater(noite, d1, QTime(8, 0)).chave, doDia(noite, d1, "S"));
    EXPECT_EQ(bater(dia, d1, QTime(8, 0)).chave, doDia(dia, d1, "E"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE MARCACAO_AUTO = 'S'")), 0);
}

// Turns typed in any order are taken in the day's time order (a turn across
// midnight is one turn, its exit on the next day), and a night turn missed
// does not take the next night's punches: its rows close as absences when
// their windows end, and the entry punched at 23:55 is the next night's.
// The front desk ticks at each midnight and at every moment something
// happens; the kiosk punches. Each case's rows as the book lists them
// (expected time, kind, expected day, status) and its report.
TEST_F(PontoDuasEstacoes, TurnosNaOrdemDoDiaENoiteFaltadaSemTomarABatidaDaSeguinte)
{
    struct Batida {
        int dia; // days after d
        QTime hora;
    };
    struct Caso {
        const char *nome;
        QList<std::pair<QTime, QTime>> turnos; // Turno 1, 2, 3 as typed
        QList<Batida> batidas;
        int dias;                              // the book and the report: d and the days after it
        const char *livro;
        const char *trabalhadas, *atrasos, *extras;
    };
    const QTime h8(8, 0), h12(12, 0), h13(13, 0), h17(17, 0), meiaNoite(0, 0), antes(23, 55);
    const QList<Caso> casos{
        {"Turno 1 13:00-17:00, Turno 2 08:00-12:00",
         {{h13, h17}, {h8, h12}},
         {{0, h8}, {0, h12}, {0, h13}, {0, h17}},
         1,
         "08:00 E 10/12 O | 12:00 S 10/12 O | 13:00 E 10/12 O | 17:00 S 10/12 O",
         "08:00:00", "00:00:00", "00:00:00"},
        {"Turno 1 22:00-02:00, Turno 2 08:00-12:00, Turno 3 14:00-18:00",
         {{QTime(22, 0), QTime(2, 0)}, {h8, h12}, {QTime(14, 0), QTime(18, 0)}},
         {{0, h8}, {0, h12}, {0, QTime(14, 0)}, {0, QTime(18, 0)}, {0, QTime(22, 0)}, {1, QTime(2, 0)}},
         1,
         "08:00 E 10/12 O | 12:00 S 10/12 O | 14:00 E 10/12 O | 18:00 S 10/12 O | 22:00 E 10/12 O | "
         "02:00 S 11/12 O",
         "12:00:00", "00:00:00", "00:00:00"},
        {"Turno 1 13:00-17:00, Turno 2 08:00-12:00, sem a manhã",
         {{h13, h17}, {h8, h12}},
         {{0, h13}, {0, h17}},
         1,
         "08:00 E 10/12 F | 12:00 S 10/12 F | 13:00 E 10/12 O | 17:00 S 10/12 O",
         "04:00:00", "00:00:00", "00:00:00"},
        {"00:00-08:00, falta a noite de hoje e bate 23:55 para a de amanhã",
         {{meiaNoite, h8}},
         {{0, antes}, {1, h8}},
         2,
         "00:00 E 10/12 F | 08:00 S 10/12 F | 00:00 E 11/12 O | 08:00 S 11/12 O",
         "08:00:00", "00:00:00", "00:00:00"},
        {"00:00-08:00, quatro noites com uma faltada",
         {{meiaNoite, h8}},
         {{-1, antes}, {0, h8}, {1, antes}, {2, h8}, {2, antes}, {3, h8}},
         4,
         "00:00 E 10/12 O | 08:00 S 10/12 O | 00:00 E 11/12 F | 08:00 S 11/12 F | 00:00 E 12/12 O | "
         "08:00 S 12/12 O | 00:00 E 13/12 O | 08:00 S 13/12 O",
         "24:00:00", "00:00:00", "00:00:00"},
    };
    // Every employee punches every day and owes eight hours a day.
    QList<qint64> func;
    for (const Caso &c : casos) {
        QString colunas, marcas;
        Valores v{QStringLiteral("FUNC %1").arg(func.size())};
        for (int t = 0; t < c.turnos.size(); ++t) {
            colunas += QStringLiteral(", TURNO_%1_ENT, TURNO_%1_SAI").arg(t + 1);
            marcas += QStringLiteral(", ?, ?");
            v << c.turnos[t].first << c.turnos[t].second;
        }
        func << banco()
                    .valor(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF, SENHA_PONTO, SOLICITA_PONTO, "
                                          "SOLICITA_PONTO_SAB, SOLICITA_PONTO_DOM, CARGA_HORARIA_DIA, "
                                          "CARGA_HORARIA_SAB, CARGA_HORARIA_DOM%1) VALUES (?, '000.000.000-00', "
                                          "'abc', 'S', 'S', 'S', '08:00:00', '08:00:00', '08:00:00'%2) "
                                          "RETURNING ID_FUNCIONARIO")
                               .arg(colunas, marcas),
                           v)
                    .toLongLong();
    }

    // The hotel's days from the day before: every punch in the order of its
    // moment, the front desk's tick just before it.
    std::multimap<QDateTime, qint64> eventos; // the employee who punches (0: the desk alone)
    for (int x = -1; x <= 4; ++x)
        eventos.insert({QDateTime(d.addDays(x), QTime(0, 0, 10)), 0});
    for (int i = 0; i < casos.size(); ++i)
        for (const Batida &b : casos[i].batidas)
            eventos.insert({QDateTime(d.addDays(b.dia), b.hora), func[i]});
    for (const auto &[quando, quem] : eventos) {
        tick(quando.date(), quando.time());
        if (quem)
            ASSERT_FALSE(bater(quem, quando.date(), quando.time()).jaCumpriu) << quando.toString().toStdString();
    }

    for (int i = 0; i < casos.size(); ++i) {
        const Caso &c = casos[i];
        SCOPED_TRACE(c.nome);
        QStringList livro;
        for (const Linha &l : noLivro(func[i])) {
            const QDate dia = l.data(QStringLiteral("DATA_DEFINIDA"));
            if (dia < d || dia >= d.addDays(c.dias))
                continue;
            livro << l.hora(QStringLiteral("HORA_DEFINIDA")).toString(QStringLiteral("HH:mm")) + QLatin1Char(' ')
                         + l.texto(QStringLiteral("TIPO")) + QLatin1Char(' ')
                         + l.data(QStringLiteral("DIA_PREVISTO")).toString(QStringLiteral("dd/MM")) + QLatin1Char(' ')
                         + status(Marcacao::de(l), tolerancias());
        }
        EXPECT_EQ(livro.join(QStringLiteral(" | ")), QString::fromLatin1(c.livro));
        const PontoRelatorio::Dados dados = PontoRelatorio::ler(DM->Conexao, func[i], d, d.addDays(c.dias - 1));
        const PontoRelatorio::Calculo r = PontoRelatorio::calcular(dados, tolerancias(), false);
        EXPECT_EQ(SecsToHMS(r.totais.trabalhadas), QString::fromLatin1(c.trabalhadas));
        EXPECT_EQ(SecsToHMS(r.totais.aTrabalhar), SecsToHMS(c.dias * 8 * 3600));
        EXPECT_EQ(SecsToHMS(r.totais.atrasos), QString::fromLatin1(c.atrasos));
        EXPECT_EQ(SecsToHMS(r.totais.extras), QString::fromLatin1(c.extras));
    }
}

// A punch fills only a row whose window holds its moment, today's rows as
// those of later days; outside every window it is refused and nothing is
// written. With turns 08:00-12:00 and 13:00-17:00 the morning's exit may be
// punched until 13:00: the 12:00 exit typed at 12:45 fills it, and a second
// badge at 12:00:10 is refused as a repeat. Turns that touch, 08:00-12:00
// and 12:00-17:00 (typed in either order), keep the morning's exit open for
// the tolerance of five minutes past noon, and the afternoon's entry from
// five minutes before. Each case on a day of its own, the front desk
// ticking when each punch is made; the day then in the book and the report.
TEST_F(PontoDuasEstacoes, BatidaSoPreencheALinhaCujoPrazoAContem)
{
    struct Batida {
        QTime hora;           // the punch's moment
        QTime digitadaAs;     // typed later, the box unticked (invalid: punched at its moment)
        const char *esperado; // the row filled ("S 12:00"), "fora", "cumpriu" or "repetida"
    };
    struct Caso {
        const char *nome;
        QList<std::pair<QTime, QTime>> turnos; // Turno 1, 2 as typed
        QList<Batida> batidas;
        const char *livro;
        const char *trabalhadas;
    };
    const QTime h8(8, 0), h12(12, 0), h13(13, 0), h17(17, 0);
    const QList<Caso> casos{
        {"saída das 12:00 esquecida e digitada às 12:45",
         {{h8, h12}, {h13, h17}},
         {{h8, {}, "E 08:00"}, {h12, QTime(12, 45), "S 12:00"}, {h13, {}, "E 13:00"}, {h17, {}, "S 17:00"},
          {QTime(17, 5), {}, "cumpriu"}},
         "08:00 E O | 12:00 S O | 13:00 E O | 17:00 S O",
         "08:00:00"},
        {"crachá passado duas vezes ao meio-dia",
         {{h8, h12}, {h13, h17}},
         {{h8, {}, "E 08:00"}, {h12, {}, "S 12:00"}, {QTime(12, 0, 10), {}, "repetida"}, {h13, {}, "E 13:00"},
          {h17, {}, "S 17:00"}},
         "08:00 E O | 12:00 S O | 13:00 E O | 17:00 S O",
         "08:00:00"},
        {"turnos que se tocam, saída às 12:00:30",
         {{h8, h12}, {h12, h17}},
         {{h8, {}, "E 08:00"}, {QTime(12, 0, 30), {}, "S 12:00"}, {QTime(12, 3, 30), {}, "E 12:00"},
          {h17, {}, "S 17:00"}},
         "08:00 E O | 12:00 S O | 12:00 E O | 17:00 S O",
         "09:00:00"},
        {"turnos que se tocam digitados com a tarde primeiro",
         {{h12, h17}, {h8, h12}},
         {{h8, {}, "E 08:00"}, {QTime(12, 0, 30), {}, "S 12:00"}, {QTime(12, 3, 30), {}, "E 12:00"},
          {h17, {}, "S 17:00"}},
         "08:00 E O | 12:00 S O | 12:00 E O | 17:00 S O",
         "09:00:00"},
        {"turnos que se tocam, entrada da tarde cinco minutos antes",
         {{h8, h12}, {h12, h17}},
         {{h8, {}, "E 08:00"}, {QTime(11, 52), {}, "S 12:00"}, {QTime(11, 55), {}, "E 12:00"}, {h17, {}, "S 17:00"}},
         "08:00 E O | 12:00 S A | 12:00 E O | 17:00 S O",
         "08:52:00"},
    };
    QList<qint64> func;
    for (const Caso &c : casos)
        func << banco()
                    .valor(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF, SENHA_PONTO, SOLICITA_PONTO, "
                                          "SOLICITA_PONTO_SAB, SOLICITA_PONTO_DOM, CARGA_HORARIA_DIA, TURNO_1_ENT, "
                                          "TURNO_1_SAI, TURNO_2_ENT, TURNO_2_SAI) VALUES (?, '000.000.000-00', 'abc', "
                                          "'S', 'S', 'S', '08:00:00', ?, ?, ?, ?) RETURNING ID_FUNCIONARIO"),
                           {QStringLiteral("FUNC %1").arg(func.size()), c.turnos[0].first, c.turnos[0].second,
                            c.turnos[1].first, c.turnos[1].second})
                    .toLongLong();
    for (int i = 0; i < casos.size(); ++i) {
        const Caso &c = casos[i];
        const QDate dia = d.addDays(i);
        SCOPED_TRACE(c.nome);
        tick(dia, QTime(0, 0, 10));
        for (const Batida &b : c.batidas) {
            SCOPED_TRACE(b.hora.toString().toStdString());
            tick(dia, b.digitadaAs.isValid() ? b.digitadaAs : b.hora);
            const qint64 antes = contar(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE DATA IS NOT NULL"));
            const QStringList logsAntes = logs();
            const Registro r = bater(func[i], dia, b.hora, b.digitadaAs);
            const QString obtido =
                r.chave != 0 ? ponto(r.chave).texto(QStringLiteral("TIPO")) + QLatin1Char(' ')
                        + ponto(r.chave).hora(QStringLiteral("HORA_DEFINIDA")).toString(QStringLiteral("HH:mm"))
                : r.jaCumpriu ? QStringLiteral("cumpriu")
                : r.repetida  ? QStringLiteral("repetida")
                              : QStringLiteral("fora");
            EXPECT_EQ(obtido, QString::fromLatin1(b.esperado));
            if (r.chave == 0) {
                EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE DATA IS NOT NULL")), antes);
                EXPECT_EQ(logs(), logsAntes);
            }
        }
        QStringList livro;
        for (const Linha &l : noLivro(func[i]))
            if (l.data(QStringLiteral("DATA_DEFINIDA")) == dia)
                livro << l.hora(QStringLiteral("HORA_DEFINIDA")).toString(QStringLiteral("HH:mm")) + QLatin1Char(' ')
                             + l.texto(QStringLiteral("TIPO")) + QLatin1Char(' ')
                             + status(Marcacao::de(l), tolerancias());
        EXPECT_EQ(livro.join(QStringLiteral(" | ")), QString::fromLatin1(c.livro));
        const PontoRelatorio::Dados dados = PontoRelatorio::ler(DM->Conexao, func[i], dia, dia);
        EXPECT_EQ(SecsToHMS(PontoRelatorio::calcular(dados, tolerancias(), false).totais.trabalhadas),
                  QString::fromLatin1(c.trabalhadas));
    }

    // The first case's exit, cleared at 17:30 and typed again: its window
    // has ended, so a punch of now is refused, and 12:00 fills it.
    const qint64 saida = banco()
                             .valor(QStringLiteral("SELECT ID_PONTO FROM PONTO WHERE ID_FUNCIONARIO = ? AND "
                                                   "DATA_DEFINIDA = ? AND HORA_DEFINIDA = '12:00:00'"),
                                    {QString::number(func[0]), d})
                             .toLongLong();
    ASSERT_TRUE(limparMarcacao(DM->Conexao, saida));
    const Registro agora = bater(func[0], d, QTime(17, 30));
    EXPECT_EQ(agora.chave, 0);
    EXPECT_FALSE(agora.jaCumpriu);
    EXPECT_EQ(bater(func[0], d, h12, QTime(17, 30)).chave, saida);
    EXPECT_EQ(statusDe(saida), QStringLiteral("O"));
    EXPECT_EQ(SecsToHMS(PontoRelatorio::calcular(PontoRelatorio::ler(DM->Conexao, func[0], d, d), tolerancias(), false)
                            .totais.trabalhadas),
              QStringLiteral("08:00:00"));
}

// The housekeeping and the book of one day read what today's rows need, a
// punch what its employee's rows around it need, and one employee's report
// what his rows of the period need, whatever the punches behind them: the
// pages one run fetches with one day of punches before today, after a year
// of them is added on the index statistics a new database keeps (nothing
// recomputes them until a restore), and after the statistics are
// recomputed.
TEST_F(PontoRegras, ArrumacaoELivroDoDiaLeemAsMesmasPaginasComUmAnoDePontos)
{
    constexpr int kFuncionarios = 40;
    const QDate ontem = kHoje.addDays(-1);
    // Every day's rows of every employee, punched on time, before `ate`.
    auto pontos = [this](const QDate &de, const QDate &ate) {
        banco().emTransacao([&] {
            banco().executar(
                QStringLiteral(
                    "EXECUTE BLOCK (DE DATE = ?, ATE DATE = ?) AS DECLARE F INTEGER; DECLARE DIA DATE; BEGIN "
                    "  DIA = DE; "
                    "  WHILE (DIA < ATE) DO BEGIN "
                    "    FOR SELECT ID_FUNCIONARIO FROM FUNCIONARIO INTO : F DO BEGIN "
                    "      INSERT INTO PONTO (ID_FUNCIONARIO, DATA_DEFINIDA, HORA_DEFINIDA, TIPO, DATA, HORA, USUARIO, "
                    "        MARCACAO_AUTO, ABONADO) VALUES (: F, : DIA, '08:00:00', 'E', : DIA, '08:00:00', 'A', 'N', 'N'); "
                    "      INSERT INTO PONTO (ID_FUNCIONARIO, DATA_DEFINIDA, HORA_DEFINIDA, TIPO, DATA, HORA, USUARIO, "
                    "        MARCACAO_AUTO, ABONADO) VALUES (: F, : DIA, '12:00:00', 'S', : DIA, '12:00:00', 'A', 'N', 'N'); "
                    "      INSERT INTO PONTO (ID_FUNCIONARIO, DATA_DEFINIDA, HORA_DEFINIDA, TIPO, DATA, HORA, USUARIO, "
                    "        MARCACAO_AUTO, ABONADO) VALUES (: F, : DIA, '13:00:00', 'E', : DIA, '13:00:00', 'A', 'N', 'N'); "
                    "      INSERT INTO PONTO (ID_FUNCIONARIO, DATA_DEFINIDA, HORA_DEFINIDA, TIPO, DATA, HORA, USUARIO, "
                    "        MARCACAO_AUTO, ABONADO) VALUES (: F, : DIA, '17:00:00', 'S', : DIA, '17:00:00', 'A', 'N', 'N'); "
                    "    END "
                    "    DIA = DIA + 1; "
                    "  END "
                    "END"),
                {de, ate});
        });
    };
    // The pages this connection fetches running `f` again, once its
    // statements are prepared (the reading's own taken out).
    auto paginas = [this](const std::function<void()> &f) {
        auto buscadas = [this] {
            return banco()
                .valor(QStringLiteral("SELECT I.MON$PAGE_FETCHES FROM MON$ATTACHMENTS A JOIN MON$IO_STATS I "
                                      "ON I.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
                .toLongLong();
        };
        f();
        const qint64 a = buscadas(), b = buscadas();
        f();
        return buscadas() - b - (b - a);
    };
    for (int i = 0; i < kFuncionarios; ++i)
        empregado(QStringLiteral("FUNC %1").arg(i), QStringLiteral("000.000.000-00"));
    // Yesterday punched; today prepared by another workstation, its entries punched.
    pontos(ontem, kHoje);
    PontoAutomatico::preparar(DM->Conexao, QDateTime(kHoje, QTime(0, 0, 10)), QStringLiteral("OUTRA"));
    banco().executar(QStringLiteral("UPDATE PONTO SET DATA = DATA_DEFINIDA, HORA = HORA_DEFINIDA, USUARIO = 'OUTRA', "
                                    "MARCACAO_AUTO = 'N', ABONADO = 'N' WHERE DATA_DEFINIDA = ? AND TIPO = 'E' "
                                    "AND HORA_DEFINIDA = '08:00:00'"),
                     {kHoje});

    struct Medida {
        qint64 arrumacao, livroDeOntem, livroDeHoje, relatorio, relatorioLivre, batida;
    };
    // the report of the thirty days to yesterday of one employee, as each mode reads it
    const qint64 umFuncionario = banco().valor(QStringLiteral("SELECT MIN(ID_FUNCIONARIO) FROM FUNCIONARIO")).toLongLong();
    auto relatorio = [&](Modo modo) {
        return [&, modo] {
            const Consulta c = PontoRelatorio::consulta(umFuncionario, ontem.addDays(-29), ontem, modo);
            banco().lerTodas(c.sql, c.valores);
        };
    };
    qint64 proximaBatida = 0;
    auto medir = [&] {
        const Tolerancias t = tolerancias();
        auto livro = [&](const QDate &dia) {
            return [&, dia] {
                const Consulta c = consultaDia(dia);
                for (const Linha &l : banco().lerTodas(c.sql, c.valores))
                    status(Marcacao::de(l), t);
            };
        };
        // a workstation's first tick of the day: the day found prepared, nothing to close
        const qint64 arrumacao = paginas([&] {
            const PontoAutomatico::Resultado r =
                PontoAutomatico::Controle().tick(DM->Conexao, QDateTime(kHoje, QTime(9, 0)), QStringLiteral("ADMIN"));
            EXPECT_EQ(r.previstas + r.faltas, 0);
        });
        // another employee's morning exit each time
        const qint64 batida = paginas([&] {
            EXPECT_NE(marcarAs(umFuncionario + proximaBatida++, QDateTime(kHoje, QTime(12, 0))).chave, 0);
        });
        return Medida{arrumacao,
                      paginas(livro(ontem)),
                      paginas(livro(kHoje)),
                      paginas(relatorio(Modo::Previsto)),
                      paginas(relatorio(Modo::Livre)),
                      batida};
    };
    const Medida umDia = medir();
    pontos(ontem.addDays(-365), ontem);
    const Medida umAno = medir();
    for (const char *indice : {"PK_PONTO", "IDX_PONTO_DATA_DEFINIDA", "IDX_PONTO_DATA", "IDX_PONTO_FUNC_DATA",
                               "IDX_PONTO_FUNC_DEFINIDA"})
        banco().executar(QStringLiteral("SET STATISTICS INDEX %1").arg(QString::fromLatin1(indice)));
    // statements prepared again, on the new statistics
    banco().desconectar();
    banco().conectar();
    const Medida recalculadas = medir();

    // A year makes an index a level deeper: a page more for each lookup in
    // it (the book looks up each employee's rows of the day in two).
    auto proximo = [](qint64 base) { return base + 3 * kFuncionarios + 10; };
    for (const auto &[nome, m] : {std::pair{"um ano", umAno}, std::pair{"estatísticas recalculadas", recalculadas}}) {
        SCOPED_TRACE(nome);
        EXPECT_LE(m.arrumacao, proximo(umDia.arrumacao)) << umDia.arrumacao;
        EXPECT_LE(m.livroDeOntem, proximo(umDia.livroDeOntem)) << umDia.livroDeOntem;
        EXPECT_LE(m.livroDeHoje, proximo(umDia.livroDeHoje)) << umDia.livroDeHoje;
        // a punch looks its employee's rows up in a few indices and writes
        // a few keys: a page more for each, not his year of rows
        EXPECT_LE(m.batida, umDia.batida + 40) << umDia.batida;
        // the month's rows of the employee, where one day had four: a few pages each
        EXPECT_LE(m.relatorio, umDia.relatorio + 4 * 30 * 3) << umDia.relatorio;
        EXPECT_LE(m.relatorioLivre, umDia.relatorioLivre + 4 * 30 * 3) << umDia.relatorioLivre;
    }
}
