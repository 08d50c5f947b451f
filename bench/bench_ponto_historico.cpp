// The time clock's housekeeping and the book of one day on a hotel whose
// employees punch two turns every day, with one day of punches behind today
// and with a year, each on a database whose index statistics are as created
// (nothing recomputes them until a restore). For each: the pages one run
// fetched and its time, beside the rows read.
//
//   bench_ponto_historico [--funcionarios N] [--dias D] [--vezes V]
//
// The housekeeping runs as a workstation's first tick of the day at 07:00,
// the day found prepared by another workstation and nothing to close yet
// (reading every employee's open rows and the rows of the day before), and
// at 13:00:01, when the window of the morning exits that one employee in ten
// left open ends (closing them). The book lists the day before (every row
// punched) and today (punched up to 08:00) with each row's status; the
// report reads one employee's month before; a punch is the morning exit,
// at 12:20, of one of the employees who left it open (each run another).
#include "base/Parametros.h"
#include "base/Sessao.h"
#include "base/UnitDM.h"
#include "staff/Ponto.h"
#include "staff/PontoAutomatico.h"
#include "staff/PontoRelatorio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const QDate kHoje(2026, 12, 10); // a Thursday

struct Medida {
    qint64 buscadas = 0, lidas = 0, registros = 0;
};

// What this attachment has done so far (each reading is a transaction of its own).
Medida medir(ConexaoBanco &c)
{
    const Linha l = c.ler(QStringLiteral(
        "SELECT I.MON$PAGE_FETCHES AS B, I.MON$PAGE_READS AS L, "
        "R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS AS R FROM MON$ATTACHMENTS A "
        "JOIN MON$IO_STATS I ON I.MON$STAT_ID = A.MON$STAT_ID "
        "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID "
        "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    return {l.inteiro(QStringLiteral("B")), l.inteiro(QStringLiteral("L")), l.inteiro(QStringLiteral("R"))};
}

struct Resultado {
    Medida m;
    double ms = 0; // the median of the runs
};

// Runs `f` `vezes` times: the time of each and what the last one asked of
// the database (the cost of one reading of the counters taken out).
template <class F>
Resultado rodar(ConexaoBanco &c, int vezes, F &&f)
{
    QList<double> tempos;
    Resultado r;
    for (int i = 0; i < vezes; ++i) {
        const Medida a = medir(c);
        const Medida b = medir(c);
        QElapsedTimer t;
        t.start();
        f();
        tempos << t.nsecsElapsed() / 1e6;
        const Medida d = medir(c);
        r.m = {(d.buscadas - b.buscadas) - (b.buscadas - a.buscadas), (d.lidas - b.lidas) - (b.lidas - a.lidas),
               (d.registros - b.registros) - (b.registros - a.registros)};
    }
    std::sort(tempos.begin(), tempos.end());
    r.ms = tempos[tempos.size() / 2];
    return r;
}

// The hotel with `dias` days of punches before today, every row on time;
// today prepared by another workstation and its 08:00 entries punched.
void povoar(ConexaoBanco &c, int funcionarios, int dias)
{
    c.emTransacao([&] {
        c.executar(QStringLiteral("UPDATE PARAMETROS SET PONTO_DEFINIDO = 'S'"));
        // The block's variables are written ": F": the driver would take ":F" for a parameter.
        c.executar(QStringLiteral(
            "EXECUTE BLOCK (N INTEGER = ?, DIAS INTEGER = ?, HOJE DATE = ?) AS "
            "DECLARE F INTEGER; DECLARE D INTEGER; DECLARE DIA DATE; "
            "BEGIN "
            "  F = 1; "
            "  WHILE (F <= N) DO BEGIN "
            "    INSERT INTO FUNCIONARIO (NOME, CPF, SOLICITA_PONTO, SOLICITA_PONTO_SAB, SOLICITA_PONTO_DOM, "
            "      TURNO_1_ENT, TURNO_1_SAI, TURNO_2_ENT, TURNO_2_SAI, CARGA_HORARIA_DIA) VALUES ('FUNCIONARIO ' || : F, "
            "      '000.000.000-00', 'S', 'S', 'S', '08:00:00', '12:00:00', '13:00:00', '17:00:00', '08:00:00'); "
            "    F = F + 1; "
            "  END "
            "  D = DIAS; "
            "  WHILE (D >= 1) DO BEGIN "
            "    DIA = HOJE - D; "
            "    FOR SELECT ID_FUNCIONARIO FROM FUNCIONARIO INTO : F DO BEGIN "
            "      INSERT INTO PONTO (ID_FUNCIONARIO, DATA_DEFINIDA, HORA_DEFINIDA, TIPO, DATA, HORA, USUARIO, "
            "        MARCACAO_AUTO, ABONADO) VALUES (: F, : DIA, '08:00:00', 'E', : DIA, '08:00:00', 'OUTRA', 'N', 'N'); "
            "      INSERT INTO PONTO (ID_FUNCIONARIO, DATA_DEFINIDA, HORA_DEFINIDA, TIPO, DATA, HORA, USUARIO, "
            "        MARCACAO_AUTO, ABONADO) VALUES (: F, : DIA, '12:00:00', 'S', : DIA, '12:00:00', 'OUTRA', 'N', 'N'); "
            "      INSERT INTO PONTO (ID_FUNCIONARIO, DATA_DEFINIDA, HORA_DEFINIDA, TIPO, DATA, HORA, USUARIO, "
            "        MARCACAO_AUTO, ABONADO) VALUES (: F, : DIA, '13:00:00', 'E', : DIA, '13:00:00', 'OUTRA', 'N', 'N'); "
            "      INSERT INTO PONTO (ID_FUNCIONARIO, DATA_DEFINIDA, HORA_DEFINIDA, TIPO, DATA, HORA, USUARIO, "
            "        MARCACAO_AUTO, ABONADO) VALUES (: F, : DIA, '17:00:00', 'S', : DIA, '17:00:00', 'OUTRA', 'N', 'N'); "
            "    END "
            "    D = D - 1; "
            "  END "
            "END"),
                   {funcionarios, dias, kHoje});
    });
    tParametros().recarregar();
    // Today as the program prepares it, its entries punched at 08:00.
    PontoAutomatico::preparar(c, QDateTime(kHoje, QTime(0, 0, 10)), QStringLiteral("OUTRA"));
    c.emTransacao([&] {
        c.executar(QStringLiteral("UPDATE PONTO SET DATA = DATA_DEFINIDA, HORA = HORA_DEFINIDA, USUARIO = 'OUTRA', "
                                  "MARCACAO_AUTO = 'N', ABONADO = 'N' WHERE DATA_DEFINIDA = ? AND HORA_DEFINIDA = "
                                  "'08:00:00'"),
                   {kHoje});
        // Nine employees in ten punch the morning exit; the tenth forgets it.
        c.executar(QStringLiteral("UPDATE PONTO SET DATA = DATA_DEFINIDA, HORA = HORA_DEFINIDA, USUARIO = 'OUTRA', "
                                  "MARCACAO_AUTO = 'N', ABONADO = 'N' WHERE DATA_DEFINIDA = ? AND HORA_DEFINIDA = "
                                  "'12:00:00' AND MOD(CAST(ID_FUNCIONARIO AS INTEGER), 10) <> 0"),
                   {kHoje});
    });
}

// The book of one day as its screen reads it: the rows, each judged.
int livroDoDia(ConexaoBanco &c, const QDate &dia, const Ponto::Tolerancias &t)
{
    const Ponto::Consulta q = Ponto::consultaDia(dia);
    int julgadas = 0;
    for (const Linha &l : c.lerTodas(q.sql, q.valores))
        julgadas += Ponto::status(Ponto::Marcacao::de(l), t).isEmpty() ? 0 : 1;
    return julgadas;
}

void linha(const char *historia, const char *operacao, const Resultado &r)
{
    std::printf("%-16s %-44s %12lld %10lld %12lld %10.1f\n", historia, operacao, r.m.buscadas, r.m.lidas,
                r.m.registros, r.ms);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int funcionarios = 300, dias = 365, vezes = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray a = argv[i];
        const int v = std::atoi(argv[i + 1]);
        if (a == "--funcionarios")
            funcionarios = v;
        else if (a == "--dias")
            dias = v;
        else if (a == "--vezes")
            vezes = std::max(1, v);
    }
    std::printf("Ponto de %d funcionários (dois turnos por dia), estatísticas dos índices como criadas.\n",
                funcionarios);
    std::printf("%-16s %-44s %12s %10s %12s %10s\n", "histórico", "operação", "pág.buscadas", "pág.lidas",
                "registros", "ms");
    QTemporaryDir pasta;
    Sessao::atual().login = QStringLiteral("ADMIN");
    for (const int historia : {1, dias}) {
        const QString caminho = pasta.path() + QStringLiteral("/ponto-%1.fdb").arg(historia);
        const QString cmd = QStringLiteral("'%1/scripts/create-db' --force '%2' > /dev/null")
                                .arg(QStringLiteral(ZV_RAIZ_FONTES), caminho);
        if (std::system(cmd.toLocal8Bit().constData()) != 0) {
            std::fprintf(stderr, "não foi possível criar o banco\n");
            return 1;
        }
        auto dm = std::make_unique<TDM>();
        DM = dm.get();
        dm->Conexao.definirCaminho(caminho);
        dm->Conexao.conectar();
        ConexaoBanco &c = dm->Conexao;
        povoar(c, funcionarios, historia);
        const Ponto::Tolerancias t = Ponto::tolerancias();
        const QByteArray nome = historia == 1 ? QByteArray("1 dia") : QByteArray::number(historia) + " dias";

        linha(nome.constData(), "arrumação às 07:00 (nada a fechar)", rodar(c, vezes, [&] {
                  PontoAutomatico::Controle().tick(c, QDateTime(kHoje, QTime(7, 0)), QStringLiteral("ADMIN"));
              }));
        linha(nome.constData(), "livro do dia anterior", rodar(c, vezes, [&] { livroDoDia(c, kHoje.addDays(-1), t); }));
        linha(nome.constData(), "livro de hoje", rodar(c, vezes, [&] { livroDoDia(c, kHoje, t); }));
        linha(nome.constData(), "relatório do mês anterior de um funcionário", rodar(c, vezes, [&] {
                  PontoRelatorio::ler(c, funcionarios / 2, QDate(2026, 11, 1), QDate(2026, 11, 30));
              }));
        int batidas = 0;
        linha(nome.constData(), "batida de um funcionário às 12:20", rodar(c, vezes, [&] {
                  Ponto::Pedido p;
                  p.funcionario = 10 * ++batidas;
                  p.nome = QStringLiteral("FUNCIONARIO");
                  p.data = p.hoje = kHoje;
                  p.hora = QTime(12, 20);
                  p.modo = Ponto::Modo::Previsto;
                  if (Ponto::marcar(c, p).chave == 0)
                      std::fprintf(stderr, "batida não gravada\n");
              }));
        // Once: it closes the exits left open.
        linha(nome.constData(), "arrumação às 13:00:01 (fecha as saídas)", rodar(c, 1, [&] {
                  PontoAutomatico::fecharVencidas(c, QDateTime(kHoje, QTime(13, 0, 1)), QStringLiteral("ADMIN"));
              }));
        dm->Conexao.desconectar();
        DM = nullptr;
    }
    return 0;
}
