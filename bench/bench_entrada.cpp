// A check-in written through the system (the room taken with its
// conditional update, the stay with its key from the generator, the customer
// as guest, the first night and the log line, in one transaction) against
// the same statements through the raw Firebird client API. Each iteration
// checks a guest into another free room of a 4000-room database. The ratio
// is printed at the end.
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/UnitDM.h"
#include "stays/Entrada.h"
#include "FirebirdBruto.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ibase.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>

namespace {

// The database holds 4000 rooms, so the two benchmarks at 1500 check-ins each use 3000 of them and
// leave 1000 unused.
constexpr int kQuartos = 4000;
constexpr int kIteracoes = 1500; // per side; the system uses the first half of the rooms, the raw client the rest
// Check-in day for both sides; main also fixes the system clock to this day at 14:00, so the
// system's own timestamps fall on the same day as the raw client's encoded dates.
const QDate kHoje(2026, 12, 10);
// Filled by criarBanco before any benchmark runs. Both benchmarks read these three values and
// never change them.
QString g_caminho;
// ID of the first room inserted. Each benchmark steps through room IDs from here one by one, so it
// relies on the 4000 IDs following each other.
qint64 g_primeiroQuarto = 0;
qint64 g_cliente = 0;

void criarBanco(const QString &pasta)
{
    // The database lives inside the temporary folder that main owns, so it is deleted when main
    // returns.
    g_caminho = pasta + QStringLiteral("/entrada.fdb");
    const QString cmd = QStringLiteral("'%1/scripts/create-db' --force '%2' > /dev/null")
                            .arg(QStringLiteral(ZV_RAIZ_FONTES), g_caminho);
    // The create-db script runs with --force and its output discarded; any nonzero exit status
    // stops the program with status 1 before a benchmark is set up.
    if (std::system(cmd.toLocal8Bit().constData()) != 0) {
        std::cerr << "não foi possível criar o banco de teste\n";
        std::exit(1);
    }
    // A local TDM used only to seed the data; the global DM stays unset here.
    TDM dm;
    dm.Conexao.definirCaminho(g_caminho);
    dm.Conexao.conectar();
    // All seed rows are inserted in one transaction, so a failure leaves no half-filled room list.
    dm.Conexao.emTransacao([&] {
        const qint64 tipo = dm.Conexao
                                .valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV, P1, P2) "
                                                      "VALUES ('LUXO', 'LX', 100, 150) RETURNING ID_TIPO_UH"))
                                .toLongLong();
        g_cliente = dm.Conexao
                        .valor(QStringLiteral("INSERT INTO CLIENTE (NOME) VALUES ('ANA D''ÁVILA') RETURNING ID_CLIENTE"))
                        .toLongLong();
        for (int i = 0; i < kQuartos; ++i) {
            // Room numbers run from 1000 to 4999 (1000 + i). The IDs come back through RETURNING,
            // and only the first one is kept.
            const qint64 uh = dm.Conexao
                                  .valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO) VALUES (?, ?) RETURNING ID_UH"),
                                         {tipo, QString::number(1000 + i)})
                                  .toLongLong();
            if (i == 0)
                g_primeiroQuarto = uh;
        }
    });
}

// Builds the check-in for one room: two people, two nights from kHoje 14:00 to kHoje+2 12:00, rate
// 150,00 in the comma-decimal form the system parses. The raw side binds these same values.
Entrada::Dados dados(qint64 uh)
{
    Entrada::Dados d;
    d.cliente = g_cliente;
    d.nomeCliente = QStringLiteral("ANA D'ÁVILA");
    d.uh = uh;
    d.numeroUH = QString::number(uh);
    d.pessoas = QStringLiteral("2");
    d.dataEntrada = kHoje;
    d.horaEntrada = QTime(14, 0);
    d.dataSaida = kHoje.addDays(2);
    d.horaSaida = QTime(12, 0);
    d.diaria = QStringLiteral("150,00");
    return d;
}

void BM_EntradaSistema(benchmark::State &state)
{
    TDM dm;
    // System code reaches the connection through the global DM, so it points at this local TDM for
    // the run and is cleared before the TDM goes out of scope.
    DM = &dm;
    dm.Conexao.definirCaminho(g_caminho);
    dm.Conexao.conectar();
    Sessao::atual().login = QStringLiteral("ADMIN");
    qint64 uh = g_primeiroQuarto;
    for (auto _ : state) {
        // Each iteration takes the next room after the previous one, starting at g_primeiroQuarto.
        // A refused check-in marks the benchmark as failed rather than aborting it.
        const Entrada::Gravacao g = Entrada::incluir(DM->Conexao, dados(uh++), QStringLiteral("ADMIN"));
        if (g.recusa)
            state.SkipWithError("entrada recusada");
    }
    DM = nullptr;
}

// ---- raw client API

void BM_EntradaBruto(benchmark::State &state)
{
    Status st;
    isc_db_handle db = 0;
    const QByteArray caminho = g_caminho.toLocal8Bit();
    // Attach parameters: the user name with its length byte 6 and the UTF8 character set with its
    // length byte 4; each length must match the bytes that follow it.
    const char dpb[] = {isc_dpb_version1, isc_dpb_user_name, 6, 'S', 'Y', 'S', 'D', 'B', 'A',
                        isc_dpb_lc_ctype, 4, 'U', 'T', 'F', '8'};
    isc_attach_database(st.v, 0, caminho.constData(), &db, sizeof dpb, dpb);
    st.verificar("attach");
    isc_tr_handle tr = 0;
    // The five statements are prepared in a short transaction that is committed at once. The
    // prepared handles stay usable in the per-iteration transactions below.
    isc_start_transaction(st.v, &tr, 1, &db, 0, nullptr);
    isc_stmt_handle upd =
        preparar(st, db, tr, "UPDATE UH SET SITUACAO = 'O' WHERE ID_UH = ? AND SITUACAO IN ('L', 'R')", nullptr);
    // One-column output descriptor that receives the new stay's ID from the RETURNING clause.
    XSQLDA *chave = novoDA(1);
    isc_stmt_handle ins = preparar(st, db, tr,
                                   "INSERT INTO WALK_IN (ID_RESERVA, DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, HORA_SAIDA, "
                                   "ID_CLIENTE, ID_UH, QTD_ADULTOS, VALOR_DIARIA, BAIXA, OBS, DINHEIRO, VISA, MASTER, "
                                   "HIPER, CHEQUE, NOTA, DEBVISA, DEBMASTER, USUARIO_ENTRADA, FUNCIONARIO_LIMPEZA) "
                                   "VALUES (0, ?, ?, ?, ?, ?, ?, 2, ?, 'N', '', 0, 0, 0, 0, 0, 0, 0, 0, ?, 0) "
                                   "RETURNING ID_WALK_IN",
                                   chave);
    isc_stmt_handle hosp =
        preparar(st, db, tr, "INSERT INTO HOSPEDE (ID_ENTRADA, NOME, BAIXA) VALUES (?, ?, 'N')", nullptr);
    isc_stmt_handle ocup =
        preparar(st, db, tr, "INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, ?, 2)", nullptr);
    isc_stmt_handle log =
        preparar(st, db, tr, "INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) VALUES (?, ?, ?, ?)", nullptr);
    isc_commit_transaction(st.v, &tr);

    // One indicator of 0 shared by every input parameter, so no bound value is ever sent as null.
    short nulo = 0;
    ISC_LONG idUH = 0, idCliente = ISC_LONG(g_cliente), idEntrada = 0;
    // 15000 with scale -2 is 150.00, the same rate the system side gets as "150,00".
    ISC_INT64 diaria = 15000;
    struct tm t{};
    t.tm_year = 2026 - 1900;
    // tm_mon counts from zero, so 11 is December. The same struct gives 2026-12-10 14:00 for
    // check-in and, after the changes below, 2026-12-12 12:00 for check-out.
    t.tm_mon = 11;
    t.tm_mday = 10;
    t.tm_hour = 14;
    ISC_DATE entrada, saida;
    ISC_TIME horaEntrada, horaSaida;
    isc_encode_sql_date(&t, &entrada);
    isc_encode_sql_time(&t, &horaEntrada);
    t.tm_mday = 12;
    t.tm_hour = 12;
    isc_encode_sql_date(&t, &saida);
    isc_encode_sql_time(&t, &horaSaida);
    char usuario[] = "ADMIN";
    char nome[] = "ANA D'\xC3\x81VILA";
    char operacao[120];
    // Binds a descriptor slot to a local variable by pointer. Each execute reads the variable's
    // current value, so changing idUH or idEntrada between iterations needs no rebinding.
    auto var = [&](XSQLVAR &v, short tipo, short len, void *dado, short escala = 0) {
        v.sqltype = tipo;
        v.sqllen = len;
        v.sqlscale = escala;
        v.sqldata = static_cast<char *>(dado);
        v.sqlind = &nulo;
    };
    // The text length is fixed when the slot is bound, so a string whose length changes must be
    // bound again, as the log message is in every iteration.
    auto texto = [&](XSQLVAR &v, char *s) { var(v, SQL_TEXT, short(std::strlen(s)), s); };
    XSQLDA *inUpd = novoDA(1);
    var(inUpd->sqlvar[0], SQL_LONG, 4, &idUH);
    XSQLDA *inIns = novoDA(8);
    var(inIns->sqlvar[0], SQL_TYPE_DATE, sizeof entrada, &entrada);
    var(inIns->sqlvar[1], SQL_TYPE_TIME, sizeof horaEntrada, &horaEntrada);
    var(inIns->sqlvar[2], SQL_TYPE_DATE, sizeof saida, &saida);
    var(inIns->sqlvar[3], SQL_TYPE_TIME, sizeof horaSaida, &horaSaida);
    var(inIns->sqlvar[4], SQL_LONG, 4, &idCliente);
    var(inIns->sqlvar[5], SQL_LONG, 4, &idUH);
    var(inIns->sqlvar[6], SQL_INT64, 8, &diaria, -2);
    texto(inIns->sqlvar[7], usuario);
    short nuloChave = 0;
    var(chave->sqlvar[0], SQL_LONG, 4, &idEntrada);
    // The RETURNING value gets its own indicator, so writing the output does not touch the
    // indicator that all inputs share.
    chave->sqlvar[0].sqlind = &nuloChave;
    XSQLDA *inHosp = novoDA(2);
    // The guest and night inserts read idEntrada, which isc_dsql_execute2 has just filled from the
    // stay insert's RETURNING. This is why the statements run in this order.
    var(inHosp->sqlvar[0], SQL_LONG, 4, &idEntrada);
    texto(inHosp->sqlvar[1], nome);
    XSQLDA *inOcup = novoDA(3);
    var(inOcup->sqlvar[0], SQL_LONG, 4, &idEntrada);
    var(inOcup->sqlvar[1], SQL_TYPE_DATE, sizeof entrada, &entrada);
    var(inOcup->sqlvar[2], SQL_INT64, 8, &diaria, -2);
    XSQLDA *inLog = novoDA(4);
    texto(inLog->sqlvar[0], usuario);
    // The log's date and time slots are copies of the check-in date and time slots, so they point
    // at the same variables.
    inLog->sqlvar[2] = inIns->sqlvar[0];
    inLog->sqlvar[3] = inIns->sqlvar[1];

    // The raw side starts right after the rooms the system side used, so neither side finds a room
    // that is already occupied.
    idUH = ISC_LONG(g_primeiroQuarto + kIteracoes);
    for (auto _ : state) {
        // isc_start_transaction expects a zero handle, so the handle is cleared before every
        // start.
        tr = 0;
        isc_start_transaction(st.v, &tr, 1, &db, 0, nullptr);
        isc_dsql_execute(st.v, &tr, &upd, 1, inUpd);
        st.verificar("uh");
        // The conditional update changes exactly one row only when the room was free or reserved.
        // Any other count means the room was already taken.
        if (linhasAlteradas(st, upd) != 1)
            state.SkipWithError("UH não estava livre");
        isc_dsql_execute2(st.v, &tr, &ins, 1, inIns, chave);
        st.verificar("walk_in");
        isc_dsql_execute(st.v, &tr, &hosp, 1, inHosp);
        st.verificar("hospede");
        isc_dsql_execute(st.v, &tr, &ocup, 1, inOcup);
        st.verificar("ocupacao");
        // The literal is split after \xB3 because a hex escape takes every hex digit that follows
        // it, and the next letter, d, is a hex digit.
        std::snprintf(operacao, sizeof operacao, "Incluiu Entrada de H\xC3\xB3spede -> C\xC3\xB3" "digo %ld (%s - %ld)",
                      long(idEntrada), nome, long(idUH));
        // Bound again each time because the message, and so its length, changes with the stay ID
        // and the room.
        texto(inLog->sqlvar[1], operacao);
        isc_dsql_execute(st.v, &tr, &log, 1, inLog);
        st.verificar("log");
        isc_commit_transaction(st.v, &tr);
        st.verificar("commit");
        ++idUH;
    }
    // Statements are dropped and descriptors released before detaching.
    for (isc_stmt_handle *h : {&upd, &ins, &hosp, &ocup, &log})
        isc_dsql_free_statement(st.v, h, DSQL_drop);
    for (XSQLDA *da : {inUpd, inIns, chave, inHosp, inOcup, inLog})
        std::free(da);
    isc_detach_database(st.v, &db);
}

// A fixed iteration count makes each side use exactly kIteracoes rooms, which the room split above
// depends on.
BENCHMARK(BM_EntradaSistema)->Unit(benchmark::kMicrosecond)->Iterations(kIteracoes);
BENCHMARK(BM_EntradaBruto)->Unit(benchmark::kMicrosecond)->Iterations(kIteracoes);

// Reporter that records the adjusted real time of each plain iteration run, keyed by function
// name, and then prints the usual console output.
class Relator : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> tempos;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const auto &r : runs)
            if (r.run_type == Run::RT_Iteration)
                tempos[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Relogio::definir(QDateTime(kHoje, QTime(14, 0)));
    QTemporaryDir pasta;
    criarBanco(pasta.path());
    benchmark::Initialize(&argc, argv);
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    // The ratio is printed only when both benchmarks ran, since a benchmark filter on the command
    // line can leave one of them out.
    if (relator.tempos.count("BM_EntradaSistema") && relator.tempos.count("BM_EntradaBruto"))
        std::cout << "razão sistema / cliente bruto (entrada de hóspede com UH, estadia, hóspede, diária e registro): "
                  << relator.tempos["BM_EntradaSistema"] / relator.tempos["BM_EntradaBruto"] << "\n";
    benchmark::Shutdown();
    return 0;
}
