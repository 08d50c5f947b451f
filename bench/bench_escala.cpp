// The front desk on the database of a large, old hotel (scripts/gerar-banco-
// grande): each main screen opened and each main operation run as a clerk
// would, timed, with the statements it ran counted, beside the raw Firebird
// client doing the same reads (or writes) in one statement. One table:
//
//   bench_escala [--hoje AAAA-MM-DD] [--vezes N] [--comparar BANCO_PEQUENO] [BANCO]
//
// BANCO defaults to $ZV_BANCO_GRANDE, else build/banco-grande/grande.fdb.
// With --comparar the times and statement counts are also taken on a smaller
// database of the same generator: a screen whose count grows with the data
// shows it. Writes run inside a transaction that is rolled back afterwards,
// so the database is the same after every run. ZV_BENCH_SQL=1 prints the
// statements each row ran (the first time); ZV_BENCH_LINHA=text runs only the
// rows whose name contains it.
#include "ClienteBruto.h"
#include "base/Aplicacao.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/Telas.h"
#include "base/UnitDM.h"
#include "core/Diarias.h"
#include "core/UnitAcesso.h"
#include "core/UnitLogViewer.h"
#include "app/UnitQuintara.h"
#include "base/Mensagem.h"
#include "finance/UnitCaixa.h"
#include "finance/UnitDespesasAvulsas.h"
#include "base/Relatorio.h"
#include "finance/GrafFinanceiro.h"
#include "finance/OsMaisMais.h"
#include "finance/UnitGrafFinanceiro.h"
#include "finance/UnitMovimentoFinanceiro.h"
#include "rooms/GrafOcupacao.h"
#include "rooms/UnitClientes.h"
#include "rooms/UnitGrafOcupacao.h"
#include "rooms/UnitReservas.h"
#include "rooms/UnitUH.h"
#include "stays/Consumo.h"
#include "stays/Entrada.h"
#include "stays/ExtratoUH.h"
#include "stays/Estadias.h"
#include "stays/Saida.h"
#include "stays/UnitWalkIn.h"
#include "finance/Cheques.h"
#include "finance/UnitCheques.h"
#include "finance/UnitCadCheques.h"
#include "restaurant/UnitRotinasFiscais.h"
#include "staff/UnitRelFuncionarios.h"
#include "base/RelatorioPintura.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QTemporaryDir>
#include "platform/Balanca.h"
#include "restaurant/Mesas.h"
#include "restaurant/UnitMesas.h"
#include "restaurant/Itens.h"
#include "restaurant/NotasFiscais.h"
#include "restaurant/UnitHistoricoMov.h"
#include "restaurant/UnitNotasFiscais.h"
#include "tests/support/BalancaFalsa.h"
#include "staff/Funcionarios.h"
#include "staff/UnitFuncionarios.h"
#include "staff/PontoRelatorio.h"
#include "staff/UnitPonto.h"
#include "staff/FolhaPagamento.h"

#include <QApplication>
#include <QDateEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QFile>
#include <QPixmap>
#include <QRadioButton>
#include <QTableView>
#include <ibase.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// ---------------------------------------------------------------- statement count
//
// Every statement the program runs passes through one of these client calls;
// the benchmark's own definitions count them and hand them on to the client
// library (the executable exports them, so the Qt driver's calls come here
// too).

namespace contagem {
// Total of counted statement executions across all threads. medir reads it before and after an
// operation and takes the difference.
std::atomic<long> comandos{0};
// The client library's own calls between these functions come back here
// too: only the outermost call of a thread counts.
thread_local int profundidade = 0;
// Guard placed at the top of each exported wrapper. The outermost call in a thread sees depth 1; a
// call the client library makes back into a wrapper sees 2 or more and is not counted.
struct Dentro {
    Dentro() { ++profundidade; }
    ~Dentro() { --profundidade; }
};
// Set by medir only for the first run of a row when ZV_BENCH_SQL asks for tracing.
bool rastrear = false;
std::mutex mutex;
// Statement text by handle, recorded at prepare time, so an execute that only carries a handle can
// still be printed.
std::map<isc_stmt_handle, std::string> textos;

// Looks up the client library's own function with RTLD_NEXT, the next definition after this
// executable in lookup order, and caches the pointer by name. A missing symbol aborts, because no
// statement could run without it.
template <class F>
F real(const char *nome)
{
    static std::map<std::string, void *> cache;
    // The lock covers both the cache and the dlsym call, so threads that resolve a name at the
    // same time write the slot one after another.
    std::lock_guard<std::mutex> g(mutex);
    void *&p = cache[nome];
    if (!p)
        p = dlsym(RTLD_NEXT, nome);
    if (!p) {
        std::cerr << "função do cliente Firebird não encontrada: " << nome << "\n";
        std::abort();
    }
    return reinterpret_cast<F>(p);
}

void executado(const std::string &sql)
{
    // Nested calls (depth above 1) add nothing, so one statement the program runs counts once even
    // when the library goes through several exported calls for it.
    if (profundidade > 1)
        return;
    ++comandos;
    // Trace lines are cut to 220 characters so long statements keep the table readable.
    if (rastrear)
        std::printf("      | %s\n", sql.substr(0, 220).c_str());
}
void executado(isc_stmt_handle *h)
{
    if (profundidade > 1)
        return;
    std::string sql;
    // The text is looked up only while tracing. A handle that was never prepared through the
    // wrapper yields an empty line.
    if (rastrear && h) {
        std::lock_guard<std::mutex> g(mutex);
        sql = textos[*h];
    }
    executado(sql);
}
} // namespace contagem

extern "C" {

ISC_STATUS ISC_EXPORT isc_dsql_prepare(ISC_STATUS *st, isc_tr_handle *tr, isc_stmt_handle *h, unsigned short n,
                                       const ISC_SCHAR *sql, unsigned short dialeto, XSQLDA *da)
{
    using F = ISC_STATUS (*)(ISC_STATUS *, isc_tr_handle *, isc_stmt_handle *, unsigned short, const ISC_SCHAR *,
                             unsigned short, XSQLDA *);
    // The real prepare runs first, because the statement handle is only valid to use as a key
    // after it.
    const ISC_STATUS r = contagem::real<F>("isc_dsql_prepare")(st, tr, h, n, sql, dialeto, da);
    if (h && sql) {
        std::lock_guard<std::mutex> g(contagem::mutex);
        // A length of 0 means the text ends at its terminating null, following the client API's
        // convention; otherwise exactly n bytes are taken.
        contagem::textos[*h] = n ? std::string(sql, n) : std::string(sql);
    }
    return r;
}

ISC_STATUS ISC_EXPORT isc_dsql_execute(ISC_STATUS *st, isc_tr_handle *tr, isc_stmt_handle *h, unsigned short d,
                                       const XSQLDA *in)
{
    using F = ISC_STATUS (*)(ISC_STATUS *, isc_tr_handle *, isc_stmt_handle *, unsigned short, const XSQLDA *);
    // Preparing is not counted, only executing. The guard must come before executado so the depth
    // it checks is already raised.
    contagem::Dentro dentro;
    contagem::executado(h);
    return contagem::real<F>("isc_dsql_execute")(st, tr, h, d, in);
}

ISC_STATUS ISC_EXPORT isc_dsql_execute2(ISC_STATUS *st, isc_tr_handle *tr, isc_stmt_handle *h, unsigned short d,
                                        const XSQLDA *in, const XSQLDA *out)
{
    using F = ISC_STATUS (*)(ISC_STATUS *, isc_tr_handle *, isc_stmt_handle *, unsigned short, const XSQLDA *,
                             const XSQLDA *);
    contagem::Dentro dentro;
    contagem::executado(h);
    return contagem::real<F>("isc_dsql_execute2")(st, tr, h, d, in, out);
}

ISC_STATUS ISC_EXPORT isc_dsql_execute_immediate(ISC_STATUS *st, isc_db_handle *db, isc_tr_handle *tr,
                                                 unsigned short n, const ISC_SCHAR *sql, unsigned short d,
                                                 const XSQLDA *in)
{
    using F = ISC_STATUS (*)(ISC_STATUS *, isc_db_handle *, isc_tr_handle *, unsigned short, const ISC_SCHAR *,
                             unsigned short, const XSQLDA *);
    contagem::Dentro dentro;
    // Immediate statements carry their text directly, so the same length rule as prepare is
    // applied here.
    contagem::executado(sql ? std::string(sql, n ? n : std::strlen(sql)) : std::string());
    return contagem::real<F>("isc_dsql_execute_immediate")(st, db, tr, n, sql, d, in);
}

ISC_STATUS ISC_EXPORT isc_dsql_exec_immed2(ISC_STATUS *st, isc_db_handle *db, isc_tr_handle *tr, unsigned short n,
                                           const ISC_SCHAR *sql, unsigned short d, const XSQLDA *in,
                                           const XSQLDA *out)
{
    using F = ISC_STATUS (*)(ISC_STATUS *, isc_db_handle *, isc_tr_handle *, unsigned short, const ISC_SCHAR *,
                             unsigned short, const XSQLDA *, const XSQLDA *);
    contagem::Dentro dentro;
    contagem::executado(sql ? std::string(sql, n ? n : std::strlen(sql)) : std::string());
    return contagem::real<F>("isc_dsql_exec_immed2")(st, db, tr, n, sql, d, in, out);
}

} // extern "C"

namespace {

// ---------------------------------------------------------------- raw client

using Bruto = ClienteBruto;

// A statement of the system with its "?" replaced by literals (the values
// are the benchmark's own fixed ones).
std::string comLiterais(const QString &sql, const QVariantList &valores)
{
    // Walks the statement one character at a time and puts the k-th value in place of each "?"
    // found outside quotes. Example: "A = ? AND B = 'x?'" with {5} gives "A = 5 AND B = 'x?'".
    QString r;
    int k = 0;
    bool aspas = false;
    for (const QChar ch : sql) {
        // Each quote flips the state. A doubled quote inside a literal flips it twice and leaves
        // it unchanged, so a "?" there is still seen as quoted.
        if (ch == QLatin1Char('\''))
            aspas = !aspas;
        // A "?" with no value left is copied as it is.
        if (ch == QLatin1Char('?') && !aspas && k < valores.size()) {
            const QVariant &v = valores[k++];
            // Dates become DATE '2026-12-10', timestamps TIMESTAMP 'yyyy-MM-dd hh:mm:ss', and
            // strings are quoted with their quotes doubled. Any other type is written with
            // toString, so an integer 42 becomes 42.
            if (v.metaType().id() == QMetaType::QDate)
                r += QStringLiteral("DATE '%1'").arg(v.toDate().toString(Qt::ISODate));
            else if (v.metaType().id() == QMetaType::QDateTime)
                r += QStringLiteral("TIMESTAMP '%1'").arg(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
            else if (v.metaType().id() == QMetaType::QString)
                r += QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
            else
                r += v.toString();
        } else {
            r += ch;
        }
    }
    return r.toStdString();
}

// Date literal for raw SQL. For example, 2026-12-10 becomes DATE '2026-12-10'.
std::string data(const QDate &d) { return "DATE '" + d.toString(Qt::ISODate).toStdString() + "'"; }

// ---------------------------------------------------------------- measuring

struct Medida {
    // Median time in milliseconds of the counted runs.
    double ms = 0;
    // Statements counted in the last run.
    long comandos = 0;
};

// Runs the operation vezes + 1 times. antes and depois run outside the timed span and outside the
// statement count.
Medida medir(int vezes, const std::function<void()> &antes, const std::function<void()> &operacao,
             const std::function<void()> &depois, bool mostrarSql = false)
{
    std::vector<double> tempos;
    long comandos = 0;
    for (int i = 0; i <= vezes; ++i) { // the first run warms the caches and is not counted
        if (antes)
            antes();
        // Tracing is turned on only for the warm-up run, so each row's statements are printed at
        // most once.
        contagem::rastrear = mostrarSql && i == 0;
        const long c0 = contagem::comandos;
        const auto t0 = std::chrono::steady_clock::now();
        operacao();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // Overwritten on every pass, so the result holds the last run's count, not a sum.
        comandos = contagem::comandos - c0;
        contagem::rastrear = false;
        if (depois)
            depois();
        // The warm-up time is dropped. Objects a row creates on its first call (windows and
        // lookups kept for later runs) are therefore built outside the measured runs.
        if (i > 0)
            tempos.push_back(ms);
    }
    std::sort(tempos.begin(), tempos.end());
    // Median by position after sorting: with 5 runs it is the third time; with an even count it is
    // the upper of the two middle times. An empty list gives 0.
    return {tempos.empty() ? 0 : tempos[tempos.size() / 2], comandos};
}

// A screen: created, shown and painted (the list fills on show), then closed.
template <class T>
void abrirTela(const std::function<void(T &)> &preparar = {}, const std::function<void(T &)> &depois = {})
{
    // The screen is a local object, so it is destroyed when the function returns. Each call pays
    // for building the screen again.
    T tela;
    if (preparar)
        preparar(tela);
    tela.show();
    // Lets the work queued by show run before the pixmap is taken, so the loading the screen does
    // on show is inside the timing.
    QCoreApplication::processEvents();
    if (depois)
        depois(tela);
    // grab paints the whole screen into a pixmap, so painting is part of the measured time.
    const QPixmap p = tela.grab();
    if (p.isNull())
        std::cerr << "tela sem pintura\n";
    tela.hide();
}

// Runs `f` inside a transaction that is rolled back: the nested operation
// joins it, so its writes are measured and then undone.
void desfazendo(const std::function<void()> &f)
{
    // On any exception the transaction is rolled back before the exception goes on, so a failing
    // row leaves no writes behind either.
    DM->Conexao.iniciarTransacao();
    try {
        f();
    } catch (...) {
        DM->Conexao.desfazerTransacao();
        throw;
    }
    DM->Conexao.desfazerTransacao();
}

struct LinhaTabela {
    std::string nome;
    std::function<void()> sistema;
    std::function<void(Bruto &)> bruto;
    bool escrita = false;
    // Measured runs at most (a long report), 0: as many as asked.
    int vezesMax = 0;
};

// The rows a list of customers shows first (the raw client reads as many).
constexpr long kPrimeirasLinhas = 100;

// The peak resident memory of a row's runs (MB), for the rows that watch it.
std::map<std::string, double> g_picoMb;

// The peak resident memory of the process is reset (Linux), the operation
// runs, and the peak it reached is kept under the row's name.
void medirPico(const std::string &nome, const std::function<void()> &f)
{
    {
        // Writing 5 to clear_refs resets the process's peak resident size, so VmHWM afterwards
        // reflects only this operation and what runs after it.
        QFile c(QStringLiteral("/proc/self/clear_refs"));
        if (c.open(QIODevice::WriteOnly))
            c.write("5");
    }
    f();
    QFile st(QStringLiteral("/proc/self/status"));
    if (!st.open(QIODevice::ReadOnly))
        return;
    // The status line looks like "VmHWM:   123456 kB". Taking the first number after the label and
    // dividing by 1024 gives about 120.6 MB.
    for (const QByteArray &l : st.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) {
            const double mb = l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
            // The largest value over the row's runs is kept. If the status file cannot be read,
            // nothing is recorded and main prints no peak.
            g_picoMb[nome] = std::max(g_picoMb[nome], mb);
        }
}

// Letters typed on a widget one at a time, as a clerk types them.
void digitarEm(QWidget *w, const QString &texto)
{
    for (const QChar ch : texto) {
        // The key code is unknown and only the text carries the letter, so the widget receives it
        // the way typed characters arrive. A release follows each press.
        QKeyEvent p(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &p);
        QKeyEvent r(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &r);
    }
}

struct Resultado {
    Medida sistema, bruto;
    // Defaults to -1.
    long comandosPequeno = -1;
};

// ---------------------------------------------------------------- the rows

// The main window of the timer's row, logged in once per database.
std::unique_ptr<TFrmQuintara> g_janela;
// The restaurant board of the refresh row, shown once per database.
std::unique_ptr<TFrmMesas> g_mesas;
// The invoice screen of the new-invoice row, shown once per database.
std::unique_ptr<TFrmNotasFiscais> g_notas;

// A scale on a socat pseudo-terminal, and the program's side of the line
// opened raw for the round trip without the scale layer.
struct EscalaPty {
    // The fake scale is set to answer a weight of 456, the value the scale row checks.
    BalancaFalsa escala;
    int fd = -1;
    EscalaPty()
    {
        escala.definir(BalancaFalsa::Modo::Peso, 456);
        // The port is opened only when the fake scale is ready. O_NOCTTY keeps the pseudo-terminal
        // from becoming the process's controlling terminal. fd stays -1 otherwise.
        if (escala.pronta())
            fd = ::open(QFile::encodeName(escala.porta()).constData(), O_RDWR | O_NOCTTY);
    }
    ~EscalaPty()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // ENQ written, the answer read up to its ETX.
    void idaEVolta()
    {
        const char enq = 0x05;
        (void)!::write(fd, &enq, 1);
        char buf[32];
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            // Waits up to 2000 ms for each chunk of data. A timeout or poll error ends the round
            // trip without an answer.
            if (::poll(&p, 1, 2000) <= 0)
                return;
            const ssize_t n = ::read(fd, buf, sizeof buf);
            // Reads up to 32 bytes at a time and stops at end of data, at a read error, or at the
            // first chunk that contains the ETX byte.
            if (n <= 0 || std::memchr(buf, 0x03, size_t(n)))
                return;
        }
    }
};
EscalaPty &escalaPty()
{
    // One scale for the whole program, created on first use. The system side and the raw side of
    // the scale row talk to the same pseudo-terminal.
    static EscalaPty e;
    return e;
}

// Database-specific inputs the rows need, read once per database by lerContexto and copied into
// the row lambdas.
struct Contexto {
    QDate hoje;
    qint64 uhLivre = 0, tipoLivre = 0, cliente = 0;
    QString numeroLivre, nomeCliente;
    qint64 estadiaAberta = 0;
    QString numeroAberta;
    qint64 produto = 0;
    QString descricaoProduto;
    QDate diaLog;
};

Contexto lerContexto(const QDate &hoje)
{
    Contexto c;
    c.hoje = hoje;
    ConexaoBanco &b = DM->Conexao;
    // A free room without a reservation in the next three days.
    const ::Linha uh = b.ler(QStringLiteral(
                                 "SELECT FIRST 1 U.ID_UH, U.NUMERO, U.ID_TIPO_UH FROM UH U WHERE U.SITUACAO = 'L' AND "
                                 "U.EXCLUIDO = 'N' AND NOT EXISTS (SELECT 1 FROM RESERVA_UH R WHERE R.ID_UH = U.ID_UH "
                                 "AND R.DATA_ENTRADA BETWEEN ? AND ?) ORDER BY U.ID_UH"),
                             {hoje, hoje.addDays(3)});
    // The room is the lowest-ID one that is free, not deleted, and has no reservation entering
    // between today and today+3.
    c.uhLivre = uh.inteiro(QStringLiteral("ID_UH"));
    c.numeroLivre = uh.texto(QStringLiteral("NUMERO"));
    c.tipoLivre = uh.inteiro(QStringLiteral("ID_TIPO_UH"));
    // The customer with ID MAX(ID_CLIENTE)/2. If that ID does not exist, the read gives 0 and the
    // check below ends the program.
    const ::Linha cli = b.ler(QStringLiteral("SELECT ID_CLIENTE, NOME FROM CLIENTE WHERE ID_CLIENTE = ?"),
                              {b.valor(QStringLiteral("SELECT MAX(ID_CLIENTE) / 2 FROM CLIENTE"))});
    c.cliente = cli.inteiro(QStringLiteral("ID_CLIENTE"));
    c.nomeCliente = cli.texto(QStringLiteral("NOME"));
    // The open stay (BAIXA 'N') with the lowest ID, with its room number. The consumption and
    // checkout rows use it.
    const ::Linha ab = b.ler(QStringLiteral("SELECT FIRST 1 W.ID_WALK_IN, U.NUMERO FROM WALK_IN W JOIN UH U ON "
                                            "U.ID_UH = W.ID_UH WHERE W.BAIXA = 'N' AND W.EXCLUIDO = 'N' "
                                            "ORDER BY W.ID_WALK_IN"));
    c.estadiaAberta = ab.inteiro(QStringLiteral("ID_WALK_IN"));
    c.numeroAberta = ab.texto(QStringLiteral("NUMERO"));
    // First product that is not made in-house (FAB_PROPRIA 'N'), not deleted, and has more than 10
    // in stock.
    const ::Linha p = b.ler(QStringLiteral("SELECT FIRST 1 ID_P_S, DESCRICAO FROM PRODUTOS_SERVICOS WHERE "
                                           "FAB_PROPRIA = 'N' AND EXCLUIDO = 'N' AND ESTOQUE > 10 ORDER BY ID_P_S"));
    c.produto = p.inteiro(QStringLiteral("ID_P_S"));
    c.descricaoProduto = p.texto(QStringLiteral("DESCRICAO"));
    // The log viewer row looks at the day two days before today.
    c.diaLog = hoje.addDays(-2);
    // Any zero ID means the database lacks what the rows need, and the program ends with status 1
    // before measuring anything.
    if (c.uhLivre == 0 || c.cliente == 0 || c.estadiaAberta == 0 || c.produto == 0) {
        std::cerr << "o banco não parece gerado por gerar_banco (faltam UH livre, cliente, estadia aberta ou produto)\n";
        std::exit(1);
    }
    return c;
}

// Builds a check-in for the free room and the middle customer: two people, two nights, and the
// room type's P2 and P2MIN prices, with the rate shown as the formatted P2.
Entrada::Dados dadosEntrada(const Contexto &c)
{
    Entrada::Dados d;
    d.cliente = c.cliente;
    d.nomeCliente = c.nomeCliente;
    d.uh = c.uhLivre;
    d.numeroUH = c.numeroLivre;
    d.tipoUH = c.tipoLivre;
    d.pessoas = QStringLiteral("2");
    d.dataEntrada = c.hoje;
    d.horaEntrada = QTime(14, 0);
    d.dataSaida = c.hoje.addDays(2);
    d.horaSaida = QTime(12, 0);
    // This type query runs inside the timed closure of the check-in row, so it is part of that
    // row's time and count.
    const ::Linha t = DM->Conexao.ler(QStringLiteral("SELECT P2, P2MIN FROM TIPO_UH WHERE ID_TIPO_UH = ?"), {c.tipoLivre});
    d.valorDiariaPadrao = t.dinheiro(QStringLiteral("P2"));
    d.valorMin = t.dinheiro(QStringLiteral("P2MIN"));
    d.diaria = d.valorDiariaPadrao.formatado();
    d.hospedes = {QStringLiteral("=") + c.nomeCliente, QStringLiteral("MARIA D'ÁVILA")};
    d.veiculos = {{QStringLiteral("GOL"), QStringLiteral("ABC1D23")}};
    return d;
}

std::vector<LinhaTabela> linhas(const Contexto &c)
{
    std::vector<LinhaTabela> r;
    const std::string hoje = data(c.hoje);

    // Each row pairs a system closure with a raw-client closure doing the same reads or writes.
    // The closures capture c and hoje by value, so they stay valid after linhas returns.
    r.push_back({"mapa de UHs (rooms/UnitUH)", [] { abrirTela<TFrmUH>(); },
                 [hoje](Bruto &b) {
                     b.consultar(
                         "SELECT UH.ID_UH, UH.ID_TIPO_UH, UH.DESCRICAO, UH.NUMERO, UH.RAMAL, T.DESCRICAO, UH.SITUACAO, "
                         "UH.EXCLUIDO, UH.MANUTENCAO, UH.AUDITORIO, W.ID_WALK_IN, C.NOME, W.VALOR_DIARIA, "
                         "W.DATA_ENTRADA, W.HORA_ENTRADA, RUH.ID_RESERVA, R.ID_CLIENTE, CR.NOME FROM UH "
                         "LEFT JOIN TIPO_UH T ON T.ID_TIPO_UH = UH.ID_TIPO_UH "
                         "LEFT JOIN WALK_IN W ON W.ID_UH = UH.ID_UH AND W.EXCLUIDO = 'N' AND W.BAIXA = 'N' "
                         "LEFT JOIN CLIENTE C ON C.ID_CLIENTE = W.ID_CLIENTE "
                         "LEFT JOIN RESERVA_UH RUH ON RUH.ID_UH = UH.ID_UH AND RUH.DATA_ENTRADA = " +
                         hoje +
                         " LEFT JOIN RESERVA R ON R.ID_RESERVA = RUH.ID_RESERVA AND R.EXCLUIDO = 'N' AND "
                         "R.CONFIRMADA = 'N' LEFT JOIN CLIENTE CR ON CR.ID_CLIENTE = R.ID_CLIENTE "
                         "WHERE UH.EXCLUIDO = 'N' ORDER BY UH.ID_UH");
                 }});

    // The map's refresh alone (the timer and every return to the map run it).
    r.push_back({"mapa de UHs: atualização (MapaUH::atualizar)",
                 [c] {
                     // The refresh is called directly, without the screen, for today ordered by
                     // number, with no filter.
                     MapaUH::Carga carga = MapaUH::atualizar(c.hoje, MapaUH::Ordem::Numero, std::nullopt);
                     // Prints a note when the refresh does not return 500 rooms.
                     if (carga.quartos.size() != 500)
                         std::cerr << "mapa com " << carga.quartos.size() << " UHs\n";
                 },
                 [mapa = r.back().bruto](Bruto &b) { mapa(b); }});

    // The screen is given the "Despesas" mode before it is shown, and the raw query reads the list
    // of open stays only.
    r.push_back({"estadias abertas (stays/UnitWalkIn, Movimentações)",
                 [] { abrirTela<TFrmWalkIn>([](TFrmWalkIn &t) { t.OP = QStringLiteral("Despesas"); }); },
                 [](Bruto &b) { b.consultar(Estadias::consultaLista(true).sql.toStdString()); }});

    // The same list with every stay. The raw client reads it with a limit of 200.
    r.push_back({"lista de estadias, todas (stays/UnitWalkIn)", [] { abrirTela<TFrmWalkIn>(); },
                 [](Bruto &b) { b.consultar(Estadias::consultaLista(false).sql.toStdString(), 200); }});

    r.push_back({"clientes: abrir e buscar nome (rooms/UnitClientes)",
                 [] {
                     // The name is typed into the search field after the screen has shown, so both
                     // the opening list and the search are timed.
                     abrirTela<TFrmClientes>({}, [](TFrmClientes &t) { t.edtNome->setText(QStringLiteral("SILVA PRADO")); });
                 },
                 [](Bruto &b) {
                     b.consultar(Clientes::kSqlLista.toStdString(), 200);
                     // The raw side runs the list query, then the selection with a LIKE on the
                     // name, each with a limit of 200.
                     b.consultar((Clientes::kSqlSelecao + QStringLiteral(" WHERE NOME LIKE '%SILVA PRADO%' ORDER BY NOME"))
                                     .toStdString(),
                                 200);
                 }});

    // The first screen of 100.000 cheques with their parties' names.
    r.push_back({"cheques: abrir a lista (finance/UnitCheques)", [] { abrirTela<TFrmCheques>(); },
                 [](Bruto &b) { b.consultar(Cheques::sqlLista().toStdString(), 200); }});

    r.push_back({"reservas de um mês (rooms/UnitReservas)",
                 [c] {
                     // The period runs from today to today+30 and is shown explicitly after the
                     // dates are set.
                     abrirTela<TFrmReservas>({}, [c](TFrmReservas &t) {
                         t.dtInicio->setDate(c.hoje);
                         t.dtFim->setDate(c.hoje.addDays(30));
                         t.mostrarPeriodo();
                     });
                 },
                 [c](Bruto &b) {
                     // The raw side builds the same period query, ordered by code, with its
                     // parameters written as literals.
                     const Reservas::Consulta q = Reservas::consultaPeriodo(c.hoje, c.hoje.addDays(30),
                                                                            Reservas::OrdemLista::Codigo);
                     b.consultar(comLiterais(q.sql, q.valores));
                 }});

    r.push_back({"visor de log de um dia (core/UnitLogViewer)",
                 [c] {
                     // The screen shows the clock's day, so the clock is moved to the log day at
                     // 23:00 for the opening and set back to today 10:00 afterwards.
                     Relogio::definir(QDateTime(c.diaLog, QTime(23, 0)));
                     abrirTela<TFrmLog>();
                     Relogio::definir(QDateTime(c.hoje, QTime(10, 0)));
                 },
                 [c](Bruto &b) {
                     const VisorLog::Consulta q = VisorLog::consultaDoDia(c.diaLog);
                     b.consultar(comLiterais(q.sql, q.valores));
                 }});

    // The employees in their status colours: the first rows with the status
    // worked out by the same statement (the raw client reads as many rows).
    r.push_back({"funcionários: lista com status (staff/UnitFuncionarios)", [] { abrirTela<TFrmFuncionarios>(); },
                 [c](Bruto &b) {
                     // The list statement and its parameters for today, turned into literals, with
                     // a limit of 200.
                     b.consultar(comLiterais(Funcionarios::kSqlLista, Funcionarios::valoresLista(c.hoje)), 200);
                 }});

    // The time-clock book of today (every employee's rows of the day, with
    // their status colours) and one employee's report of last month; the raw
    // client reads the grid's first batch, and the report's two statements.
    r.push_back({"livro de ponto: um dia (staff/UnitPonto)", [] { abrirTela<TFrmPonto>(); },
                 [c](Bruto &b) {
                     // Today's time-clock query with a limit of 200, the grid's first batch.
                     const Ponto::Consulta q = Ponto::consultaDia(c.hoje);
                     b.consultar(comLiterais(q.sql, q.valores), 200);
                 }});
    {
        // The first employee with rows, looked up on the database being measured.
        // (once per database: the warm-up run looks it up, the measured runs reuse it)
        auto funcionario = [] {
            // Cache keyed by database path, so the comparison database gets its own lookup instead
            // of reusing the large one's employee.
            static std::map<QString, qint64> porBanco;
            auto [it, novo] = porBanco.try_emplace(DM->Conexao.caminho(), 0);
            // Only a new path runs the query: the lowest employee ID in PONTO, cast to integer.
            if (novo)
                it->second =
                    DM->Conexao.valor(QStringLiteral("SELECT MIN(CAST(ID_FUNCIONARIO AS INTEGER)) FROM PONTO"))
                        .toLongLong();
            return it->second;
        };
        // The whole previous month. For 2026-12-10 this is 2026-11-01 to 2026-11-30; daysInMonth
        // keeps February and 31-day months right.
        const QDate mes = c.hoje.addMonths(-1);
        const PontoRelatorio::Opcoes o{QDate(mes.year(), mes.month(), 1),
                                       QDate(mes.year(), mes.month(), mes.daysInMonth()), false, false};
        r.push_back({"relatório de ponto de um mês (staff/PontoRelatorio)",
                     [funcionario, o] {
                         // Reads the rows and builds the report with the current tolerances. Fewer
                         // than 20 lines prints a note.
                         const Relatorio rel = PontoRelatorio::relatorio(PontoRelatorio::ler(DM->Conexao, funcionario(), o.de, o.ate),
                                                                         o, Ponto::tolerancias());
                         if (rel.totalLinhas() < 20)
                             std::cerr << "relatório de ponto com " << rel.totalLinhas() << " linhas\n";
                     },
                     [funcionario, o](Bruto &b) {
                         const std::string func = std::to_string(funcionario());
                         // The raw side reads the employee's workload columns, then the same
                         // period query the report reads.
                         b.consultar("SELECT NOME, CARGA_HORARIA_SAB, CARGA_HORARIA_DOM, CARGA_HORARIA_DIA FROM "
                                     "FUNCIONARIO WHERE ID_FUNCIONARIO = " + func);
                         const Ponto::Consulta q = PontoRelatorio::consulta(funcionario(), o.de, o.ate, Ponto::modoAtual());
                         b.consultar(comLiterais(q.sql, q.valores));
                     }});
    }

    // The counter sales: both lists open on show, newest first, with the
    // product and employee names; the raw client reads the first batch of
    // each (the rows the grids show).
    r.push_back({"despesas avulsas: as duas listas (finance/UnitDespesasAvulsas)",
                 [] { abrirTela<TFrmDespesasAvulsas>(); },
                 [c](Bruto &b) {
                     // The single-sale list for today, without the option passed as false, and the
                     // multiple-item list, each read with a limit of 200.
                     const DespesasAvulsas::Consulta i = DespesasAvulsas::consultaIndividual(false, c.hoje);
                     const DespesasAvulsas::Consulta v = DespesasAvulsas::consultaVarias();
                     b.consultar(comLiterais(i.sql, i.valores), 200);
                     b.consultar(comLiterais(v.sql, v.valores), 200);
                 }});
    r.push_back({"despesa avulsa de dois itens (finance/DespesasAvulsas)",
                 [c] {
                     desfazendo([&] {
                         DespesasAvulsas::Item a;
                         a.produto = c.produto;
                         a.qtd = 2;
                         // Two units and one unit at 3,00 each make 9,00, or 900 cents. The same
                         // 900 goes to the total and to the first payment slot, so the payment
                         // matches the total.
                         a.valorUnit = Dinheiro::deCentavos(300);
                         DespesasAvulsas::Item d = a;
                         d.qtd = 1;
                         DespesasAvulsas::Pagamento p;
                         p.meios[0] = Dinheiro::deCentavos(900);
                         // Runs inside desfazendo, so the sale, its stock changes and its logs are
                         // timed and then rolled back.
                         const DespesasAvulsas::Gravacao g =
                             DespesasAvulsas::gravarVarias(DM->Conexao, {a, d}, Dinheiro::deCentavos(900), p);
                         if (g.recusa)
                             std::cerr << "despesa recusada: " << g.recusa->mensagem.toStdString() << "\n";
                     });
                 },
                 [c, hoje](Bruto &b) {
                     const std::string p = std::to_string(c.produto);
                     // One EXECUTE BLOCK doing the same writes: the sale header with 9 in cash,
                     // two stock decrements with their item lines at 3 each, two log lines, and
                     // the open shift's cash raised by 9.
                     b.executarDesfazendo(
                         "EXECUTE BLOCK AS DECLARE ID INTEGER; BEGIN "
                         "INSERT INTO V_DESPESA_AVULSA (USUARIO, DATA, HORA, DINHEIRO) VALUES ('ADMIN', " + hoje +
                         ", '10:00', 9) RETURNING ID_V_DESPESA_AVULSA INTO :ID; "
                         "UPDATE PRODUTOS_SERVICOS SET ESTOQUE = ESTOQUE - 2 WHERE ID_P_S = " + p + "; "
                         "INSERT INTO V_I_DESPESA_AVULSA (ID_V_DESPESA_AVULSA, ID_P_S, QTD, VALOR_UNIT) VALUES (:ID, " + p +
                         ", 2, 3); "
                         "UPDATE PRODUTOS_SERVICOS SET ESTOQUE = ESTOQUE - 1 WHERE ID_P_S = " + p + "; "
                         "INSERT INTO V_I_DESPESA_AVULSA (ID_V_DESPESA_AVULSA, ID_P_S, QTD, VALOR_UNIT) VALUES (:ID, " + p +
                         ", 1, 3); "
                         "INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) VALUES ('ADMIN', 'A', " + hoje + ", '10:00'); "
                         "INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) VALUES ('ADMIN', 'B', " + hoje + ", '10:00'); "
                         "UPDATE CAIXA SET ATUAL = ATUAL + 9 WHERE DATA_FECHA IS NULL; END");
                 },
                 true});

    // The monthly payroll of next month for every live employee (rolled
    // back), against the raw client inserting the same rows in one
    // transaction; and the payroll sheet of last month against one raw
    // aggregate query.
    {
        // The month after today. For 2026-12-10 this gives mes 1 and ano 2027, so the year rolls
        // over with the month.
        const QDate proximo = c.hoje.addMonths(1);
        const int mes = proximo.month(), ano = proximo.year();
        // Shared so every copy of the raw closure reads the same list, built once here and outside
        // the timing.
        auto insercoes = std::make_shared<std::vector<std::string>>();
        // (the table's names are listed again without a database)
        const QDate venc = DM ? FolhaPagamento::vencimento(int(DM->Conexao.valor(QStringLiteral(
                                                               "SELECT DATAFOLHAPAG FROM PARAMETROS")).toLongLong()),
                                                           mes, ano)
                              : QDate();
        // main calls linhas again after DM has been cleared, only for the row names and their
        // order. These DM checks keep that call from touching the database.
        if (DM)
        for (const ::Linha &f : DM->Conexao.lerTodas(QStringLiteral(
                 "SELECT ID_FUNCIONARIO, SALARIO_BASE, INSS FROM FUNCIONARIO WHERE ID_FUNCIONARIO NOT IN "
                 "(SELECT ID_FUNCIONARIO FROM ANULACAO) ORDER BY NOME, ID_FUNCIONARIO"))) {
            // Each payment row takes the employee ID as its ID_FUNCIONARIO_PAGAMENTO, the same
            // column the payroll sheet query below joins on.
            const std::string chave = std::to_string(f.inteiro(QStringLiteral("ID_FUNCIONARIO")));
            const Dinheiro sal = f.dinheiro(QStringLiteral("SALARIO_BASE"));
            // The INSS contribution is worked out from the base salary and the employee's INSS
            // value by the system's own function, so both sides insert equal amounts.
            const Dinheiro inss = FolhaPagamento::contribuicao(sal, f.dinheiro(QStringLiteral("INSS")));
            const std::string ins = "INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, "
                                    "DESCRICAO, VALOR) VALUES (" + chave + ", " + data(venc) + ", ";
            insercoes->push_back(ins + "'+', 'SALARIO CONTRATUAL', " + sal.sql().toStdString() + ")");
            // A discount line is added only for a nonzero contribution. An employee without one
            // gets only the salary line.
            if (!inss.zero())
                insercoes->push_back(ins + "'-', 'I.N.S.S.', " + inss.sql().toStdString() + ")");
        }
        r.push_back({"folha: gerar o mês de todos os funcionários (staff/FolhaPagamento)",
                     [mes, ano] {
                         desfazendo([&] {
                             // Generates the whole month inside desfazendo. Any outcome other than
                             // Gerada prints the message, and the writes are rolled back either
                             // way.
                             const FolhaPagamento::Geracao g = FolhaPagamento::gerar(DM->Conexao, mes, ano);
                             if (g.situacao != FolhaPagamento::Geracao::Situacao::Gerada)
                                 std::cerr << "folha não gerada: " << g.mensagem.toStdString() << "\n";
                         });
                     },
                     [insercoes](Bruto &b) { b.executarTodosDesfazendo(*insercoes); }, true});
        const QDate anterior = c.hoje.addMonths(-1);
        // First day of the previous month. The query below ends at that day plus one month minus
        // one day: for November, 2026-11-01 to 2026-11-30.
        const QDate de(anterior.year(), anterior.month(), 1);
        // One aggregate per live employee: contractual salary, other credits, other discounts and
        // INSS. The description lists split each sign's entries into two columns.
        const std::string sqlFolha =
            "SELECT F.ID_FUNCIONARIO, F.NOME, "
            "SUM(CASE WHEN P.TIPO = '+' AND P.DESCRICAO IN ('SALARIO CONTRATUAL', 'FOLHA DE PAGAMENTO MENSAL') "
            "THEN P.VALOR ELSE 0 END), "
            "SUM(CASE WHEN P.TIPO = '+' AND P.DESCRICAO NOT IN ('SALARIO CONTRATUAL', 'FOLHA DE PAGAMENTO MENSAL') "
            "THEN P.VALOR ELSE 0 END), "
            "SUM(CASE WHEN P.TIPO = '-' AND P.DESCRICAO NOT IN ('I.N.S.S.', 'DESCONTO MENSAL INSS') "
            "THEN P.VALOR ELSE 0 END), "
            "SUM(CASE WHEN P.TIPO = '-' AND P.DESCRICAO IN ('I.N.S.S.', 'DESCONTO MENSAL INSS') "
            "THEN P.VALOR ELSE 0 END) "
            "FROM FUNCIONARIO F LEFT JOIN FUNCIONARIO_PAGAMENTO P ON P.ID_FUNCIONARIO_PAGAMENTO = F.ID_FUNCIONARIO "
            "AND P.EXCLUIDO = 'N' AND P.DATA_VENC BETWEEN " + data(de) + " AND " + data(de.addMonths(1).addDays(-1)) +
            " WHERE F.ID_FUNCIONARIO NOT IN (SELECT ID_FUNCIONARIO FROM ANULACAO) "
            "GROUP BY F.NOME, F.ID_FUNCIONARIO ORDER BY F.NOME, F.ID_FUNCIONARIO";
        r.push_back({"folha de pagamento do mês (staff/FolhaPagamento, modelo e páginas)",
                     [de] {
                         // Builds the sheet model and its pages. No pages prints a note.
                         const Relatorio rel = FolhaPagamento::relatorioFolha(DM->Conexao, de.month(), de.year());
                         if (rel.paginas().isEmpty())
                             std::cerr << "folha vazia\n";
                     },
                     [sqlFolha](Bruto &b) { b.consultar(sqlFolha); }});
    }

    r.push_back({"caixa: lista de turnos (finance/UnitCaixa)", [] { abrirTela<TFrmCaixa>(); },
                 [](Bruto &b) { b.consultar("SELECT * FROM CAIXA ORDER BY ID_CAIXA"); }});

    r.push_back({"entrada (stays/Entrada: verificar + incluir)",
                 [c] {
                     desfazendo([&] {
                         const Entrada::Dados d = dadosEntrada(c);
                         // The check passes a callback that answers yes to every question, so only
                         // hard refusals stop the check-in. A refusal returns before inclusion and
                         // is printed.
                         const Entrada::Verificacao v =
                             Entrada::verificar(DM->Conexao, d, Entrada::Regras::atuais(), Relogio::agora(), [](const QString &) { return true; });
                         if (!v.ok()) {
                             std::cerr << "entrada recusada: " << (v.recusa ? v.recusa->mensagem.toStdString() : "") << "\n";
                             return;
                         }
                         // The login is the open shift's clerk, set in rodar.
                         const Entrada::Gravacao g = Entrada::incluir(DM->Conexao, d, Sessao::atual().login);
                         if (g.recusa)
                             std::cerr << "entrada recusada: " << g.recusa->mensagem.toStdString() << "\n";
                     });
                 },
                 [c, hoje](Bruto &b) {
                     const std::string uh = std::to_string(c.uhLivre), cli = std::to_string(c.cliente);
                     // Same writes in one block: the room taken only if free or reserved, the
                     // stay, two guests, one vehicle, one night at 200, and three log lines.
                     b.executarDesfazendo(
                         "EXECUTE BLOCK AS DECLARE ID INTEGER; BEGIN "
                         "UPDATE UH SET SITUACAO = 'O' WHERE ID_UH = " + uh + " AND SITUACAO IN ('L', 'R'); "
                         "INSERT INTO WALK_IN (DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, HORA_SAIDA, ID_CLIENTE, ID_UH, "
                         "QTD_ADULTOS, VALOR_DIARIA, BAIXA, USUARIO_ENTRADA) VALUES (" + hoje + ", '14:00', " +
                         data(c.hoje.addDays(2)) + ", '12:00', " + cli + ", " + uh +
                         ", 2, 200, 'N', 'ADMIN') RETURNING ID_WALK_IN INTO :ID; "
                         "INSERT INTO HOSPEDE (ID_ENTRADA, NOME) VALUES (:ID, 'A'); "
                         "INSERT INTO HOSPEDE (ID_ENTRADA, NOME) VALUES (:ID, 'B'); "
                         "INSERT INTO VEICULO (ID_ENTRADA, MODELO, PLACA) VALUES (:ID, 'GOL', 'ABC1D23'); "
                         "INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (:ID, " + hoje + ", 200, 2); "
                         "INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) VALUES ('ADMIN', 'A', " + hoje + ", '14:00'); "
                         "INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) VALUES ('ADMIN', 'B', " + hoje + ", '14:00'); "
                         "INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) VALUES ('ADMIN', 'C', " + hoje + ", '14:00'); "
                         "END");
                 },
                 true});

    r.push_back({"consumo (stays/Consumo::incluir)",
                 [c] {
                     desfazendo([&] {
                         Consumo::LinhaNova l;
                         l.produto = c.produto;
                         l.descricao = c.descricaoProduto;
                         l.qtd = QStringLiteral("2");
                         // The comma-decimal price the screen would pass. Two units at 7,50 match
                         // the raw side's 2 × 7.5.
                         l.valorUnit = QStringLiteral("7,50");
                         l.data = c.hoje;
                         // Adds the line to the open stay from lerContexto. The rollback keeps the
                         // stay open for the next run.
                         const Consumo::Inclusao i = Consumo::incluir(DM->Conexao, c.estadiaAberta, c.numeroAberta, l);
                         if (i.recusa)
                             std::cerr << "consumo recusado: " << i.recusa->mensagem.toStdString() << "\n";
                     });
                 },
                 [c, hoje](Bruto &b) {
                     // Stock decrement, the consumption line and one log line in one block.
                     b.executarDesfazendo(
                         "EXECUTE BLOCK AS BEGIN "
                         "UPDATE PRODUTOS_SERVICOS SET ESTOQUE = ESTOQUE - 2 WHERE ID_P_S = " + std::to_string(c.produto) +
                         "; INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT, USUARIO, DATA, HORA) VALUES (" +
                         std::to_string(c.estadiaAberta) + ", " + std::to_string(c.produto) + ", 2, 7.5, 'ADMIN', " + hoje +
                         ", '10:00'); INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) VALUES ('ADMIN', 'A', " + hoje +
                         ", '10:00'); END");
                 },
                 true});

    r.push_back({"saída em dois meios (stays/Saida::confirmar)",
                 [c] {
                     desfazendo([&] {
                         const QDateTime agora = Relogio::agora();
                         Saida::Fechamento f;
                         f.idEntrada = c.estadiaAberta;
                         // What is still owed as of now, worked out by the system's own
                         // calculation.
                         f.restante = Saida::calcular(DM->Conexao, c.estadiaAberta, agora).restante;
                         // Half in whole cents goes to Visa and the rest to cash, so odd amounts
                         // keep the extra cent in cash. For example, 1001 cents becomes 500 and
                         // 501.
                         const Dinheiro metade = Dinheiro::deCentavos(f.restante.centavos() / 2);
                         f.pagamento.valores[MeioCaixa::CreditoVisa] = metade;
                         f.pagamento.valores[MeioCaixa::Dinheiro] = f.restante - metade;
                         f.saida = agora;
                         f.cliente = QStringLiteral("CLIENTE");
                         f.uh = c.numeroAberta;
                         f.usuario = Sessao::atual().login;
                         // The checkout is rolled back, so every run closes the same still-open
                         // stay.
                         const Saida::Resultado r = Saida::confirmar(DM->Conexao, f);
                         if (!r.fechada())
                             std::cerr << "saída recusada: " << r.mensagem.toStdString() << "\n";
                     });
                 },
                 [c, hoje](Bruto &b) {
                     const std::string id = std::to_string(c.estadiaAberta);
                     // The raw block works out the total, nights plus consumption with its tax
                     // less the advance, and splits it in two halves across the stay, the open
                     // shift's cash and card, the guests, vehicles, consumption, the room, and one
                     // log line.
                     b.executarDesfazendo(
                         "EXECUTE BLOCK AS DECLARE T NUMERIC(15,2); BEGIN "
                         "SELECT (SELECT COALESCE(SUM(VALOR), 0) FROM OCUPACAO WHERE ID_ENTRADA = " + id + ") + "
                         "(SELECT COALESCE(SUM(QTD * VALOR_UNIT * (100 + TAXA) / 100), 0) FROM DESPESA_UH WHERE "
                         "ID_ENTRADA = " + id + ") - ADIANTADO FROM WALK_IN WHERE ID_WALK_IN = " + id + " INTO :T; "
                         "UPDATE WALK_IN SET BAIXA = 'S', DATA_SAIDA = " + hoje + ", HORA_SAIDA = '10:00', DINHEIRO = "
                         "DINHEIRO + :T / 2, VISA = VISA + :T / 2, USUARIO = 'ADMIN' WHERE ID_WALK_IN = " + id +
                         " AND BAIXA = 'N'; UPDATE CAIXA SET ATUAL = ATUAL + :T / 2, ATUAL_CARTAO = ATUAL_CARTAO + :T / 2 "
                         "WHERE DATA_FECHA IS NULL; UPDATE HOSPEDE SET BAIXA = 'S' WHERE ID_ENTRADA = " + id +
                         "; UPDATE VEICULO SET BAIXA = 'S' WHERE ID_ENTRADA = " + id +
                         "; UPDATE DESPESA_UH SET PAGO = 'S' WHERE ID_ENTRADA = " + id + " AND PAGO = 'N'; "
                         "UPDATE UH SET SITUACAO = 'M' WHERE ID_UH = (SELECT ID_UH FROM WALK_IN WHERE ID_WALK_IN = " + id +
                         "); INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) VALUES ('ADMIN', 'S', " + hoje +
                         ", '10:00'); END");
                 },
                 true});

    r.push_back({"postagem das diárias das estadias abertas (core/Diarias)",
                 [c] {
                     desfazendo([&] {
                         // Posts the nights of every open stay for today. The row notes a posting
                         // that was not registered or had no nights.
                         const Diarias::Postagem p = Diarias::lancar(DM->Conexao, c.hoje);
                         if (!p.registrada || p.noites == 0)
                             std::cerr << "postagem sem noites\n";
                     });
                 },
                 [hoje, c](Bruto &b) {
                     // Marks today as posted, then adds one night for yesterday to each open,
                     // undeleted stay that began before yesterday, in a single INSERT … SELECT.
                     b.executarDesfazendo("EXECUTE BLOCK AS BEGIN INSERT INTO ATUALIZACAO (DATA) VALUES (" + hoje +
                                          "); INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) SELECT ID_WALK_IN, " +
                                          data(c.hoje.addDays(-1)) +
                                          ", VALOR_DIARIA, QTD_ADULTOS FROM WALK_IN WHERE BAIXA = 'N' AND EXCLUIDO = 'N' "
                                          "AND DATA_ENTRADA < " + data(c.hoje.addDays(-1)) + "; END");
                 },
                 true});
    // "Extrato de UH" of the last month: the stays closed in it and the open
    // ones with their nights and consumption, the advances and the counter
    // sales, built into the report and paged. The raw client reads the stays
    // with their lines in one statement.
    r.push_back({"extrato de UH de um mês (stays/ExtratoUH)",
                 [c] {
                     // Reads the last 30 days up to today and builds the paged report. Fewer than
                     // 2 pages prints a note.
                     const Relatorio rel = ExtratoUH::relatorio(ExtratoUH::ler(DM->Conexao, c.hoje.addDays(-30), c.hoje));
                     if (rel.paginas().size() < 2)
                         std::cerr << "extrato de UH sem páginas\n";
                 },
                 [c, hoje](Bruto &b) {
                     // Derived table of the stays in the statement: closed ones whose checkout
                     // falls in the 30 days, plus every open one, with their room and customer.
                     const std::string estadias =
                         "(SELECT W.ID_WALK_IN FROM WALK_IN W WHERE W.DATA_SAIDA >= " + data(c.hoje.addDays(-30)) +
                         " AND W.DATA_SAIDA <= " + hoje + " AND W.BAIXA <> 'N' AND W.EXCLUIDO = 'N' UNION ALL "
                         "SELECT W.ID_WALK_IN FROM WALK_IN W WHERE W.BAIXA = 'N' AND W.EXCLUIDO = 'N') S "
                         "JOIN WALK_IN W ON W.ID_WALK_IN = S.ID_WALK_IN LEFT JOIN UH U ON U.ID_UH = W.ID_UH "
                         "LEFT JOIN CLIENTE C ON C.ID_CLIENTE = W.ID_CLIENTE ";
                     const std::string cols = "W.ID_WALK_IN, U.NUMERO, C.NOME, W.DATA_ENTRADA, W.HORA_ENTRADA, "
                                              "W.DATA_SAIDA, W.HORA_SAIDA, W.QTD_ADULTOS, W.OBS, W.BAIXA, W.USUARIO, "
                                              "W.DINHEIRO, W.VISA, W.DEBVISA, W.MASTER, W.DEBMASTER, W.HIPER, "
                                              "W.CHEQUE, W.NOTA, ";
                     // Nights and consumption lines are joined in two branches of one UNION ALL
                     // and ordered by room number, then by stay.
                     b.consultar("SELECT " + cols + "O.DATA, 1, O.VALOR, 0, O.QTD FROM " + estadias +
                                 "JOIN OCUPACAO O ON O.ID_ENTRADA = W.ID_WALK_IN UNION ALL SELECT " + cols +
                                 "D.DATA, D.QTD, D.VALOR_UNIT, D.TAXA, D.ID_P_S FROM " + estadias +
                                 "JOIN DESPESA_UH D ON D.ID_ENTRADA = W.ID_WALK_IN ORDER BY 2, 1");
                 }});

    // The occupancy chart of the year: read, drawn on the screen (its log
    // line rolled back).
    r.push_back({"gráfico de ocupação anual (rooms/UnitGrafOcupacao)",
                 [] {
                     // The chart writes a log line, so the whole opening runs inside desfazendo.
                     desfazendo([] {
                         // Choosing the annual option and pressing visualize after the screen
                         // shows puts reading and drawing inside the timing.
                         abrirTela<TFrmGrafOcupacao>({}, [](TFrmGrafOcupacao &t) {
                             t.rbAnual->click();
                             t.btnVisualizarClick();
                         });
                     });
                 },
                 [c](Bruto &b) {
                     // The raw side counts nights per month of the current year, leaving out
                     // deleted stays.
                     b.consultar("SELECT EXTRACT(MONTH FROM O.DATA), COUNT(O.ID_ENTRADA) FROM OCUPACAO O JOIN WALK_IN W "
                                 "ON W.ID_WALK_IN = O.ID_ENTRADA WHERE O.DATA >= " + data(QDate(c.hoje.year(), 1, 1)) +
                                 " AND O.DATA <= " + data(QDate(c.hoje.year(), 12, 31)) +
                                 " AND W.EXCLUIDO = 'N' GROUP BY 1");
                 }});
    r.push_back({"gráfico de ocupação mensal (rooms/GrafOcupacao)",
                 [c] {
                     const GrafOcupacao::Grafico g = GrafOcupacao::ler(DM->Conexao, GrafOcupacao::Periodo::Mensal,
                                                                       GrafOcupacao::Tipo::Leitos, c.hoje.month(),
                                                                       c.hoje.year());
                     // The chart must have GrafOcupacao::kEntradas entries; any other size prints
                     // a note.
                     if (g.entradas.size() != GrafOcupacao::kEntradas)
                         std::cerr << "gráfico sem entradas\n";
                 },
                 [c](Bruto &b) {
                     // First day of the current month. The query ends at that day plus one month
                     // minus one day.
                     const QDate ini(c.hoje.year(), c.hoje.month(), 1);
                     b.consultar("SELECT O.DATA, SUM(O.QTD) FROM OCUPACAO O JOIN WALK_IN W ON W.ID_WALK_IN = "
                                 "O.ID_ENTRADA WHERE O.DATA >= " + data(ini) + " AND O.DATA <= " +
                                 data(ini.addMonths(1).addDays(-1)) + " AND W.EXCLUIDO = 'N' GROUP BY O.DATA "
                                 "ORDER BY O.DATA");
                 }});

    // The restaurant board's refresh (every 30 s, and after every order):
    // its cards and its kitchen queue re-read and shown.
    r.push_back({"quadro de mesas: atualização (restaurant/UnitMesas)",
                 [] {
                     // The board is created and shown once per database, in the warm-up run, so
                     // the measured runs time only the refresh.
                     if (!g_mesas) {
                         g_mesas = std::make_unique<TFrmMesas>();
                         g_mesas->show();
                         QCoreApplication::processEvents();
                     }
                     g_mesas->atualizar();
                     // Prints a note when the board does not show 300 tables.
                     if (g_mesas->cvMesas->count() != 300)
                         std::cerr << "quadro com " << g_mesas->cvMesas->count() << " mesas\n";
                 },
                 [](Bruto &b) {
                     b.consultar(Mesas::kSqlMesas.toStdString());
                     b.consultar(Mesas::kSqlFila.toStdString());
                 }});
    // The same two reads, but the board is built from scratch, so opening can be compared with
    // refreshing alone.
    r.push_back({"quadro de mesas: abrir (restaurant/UnitMesas)", [] { abrirTela<TFrmMesas>(); },
                 [](Bruto &b) {
                     b.consultar(Mesas::kSqlMesas.toStdString());
                     b.consultar(Mesas::kSqlFila.toStdString());
                 }});
    // The movement history of the stock items (100.000 rows with their
    // items' descriptions, by date): the first batch the grid shows.
    r.push_back({"histórico de movimentação de itens (restaurant/UnitHistoricoMov)",
                 [] { abrirTela<TFrmHistoricoMov>(); },
                 [](Bruto &b) { b.consultar(Itens::sqlHistorico().toStdString(), 200); }});
    // The invoices: the stays marked for one (10.000, each with the sum of
    // its nights) and the hand-typed ones; the screen stands on the last row
    // and reads the list from there: the raw client reads the first batch of
    // each side from its end.
    r.push_back({"notas fiscais: lista (restaurant/UnitNotasFiscais)", [] { abrirTela<TFrmNotasFiscais>(); },
                 [](Bruto &b) {
                     // Each part of the list is read with a limit of 200, from the end side its
                     // SQL names.
                     for (const ParteDoFim &p : NotasFiscais::partesLista())
                         b.consultar(p.sql.toStdString(), 200);
                 }});
    // The screens that offer a customer: the first rows by name are read on
    // opening, typed letters look the rest up. The raw client reads the first
    // rows of the lists (and, for the search, the rows found).
    const QString prefixo = c.nomeCliente.left(8);
    // Search prefix: the first 8 characters of the middle customer's name, or the whole name if it
    // is shorter.
    r.push_back({"cheque: abrir o cadastro (finance/UnitCadCheques)",
                 [] {
                     // The constructor receives op as a non-constant QString, so a named variable
                     // holding "I" is passed.
                     QString op = QStringLiteral("I");
                     TFrmCadCheques t(op);
                     t.show();
                     QCoreApplication::processEvents();
                     // Each combo must hold at least two entries after opening; otherwise a note
                     // is printed.
                     if (t.cbCliente->count() < 2 || t.cbFornecedor->count() < 2)
                         std::cerr << "cheque sem clientes ou fornecedores\n";
                     t.grab();
                     t.hide();
                 },
                 [](Bruto &b) {
                     b.consultar("SELECT ID_CLIENTE, NOME FROM CLIENTE ORDER BY NOME", kPrimeirasLinhas);
                     b.consultar("SELECT ID_FORNECEDOR, NOME FROM FORNECEDOR ORDER BY NOME", kPrimeirasLinhas);
                 }});
    // Opens the cheque form, marks the cheque as received and types the prefix letter by letter,
    // so the lookups that typing triggers are timed.
    r.push_back({"cheque: cliente achado digitando o nome (finance/UnitCadCheques)",
                 [prefixo] {
                     QString op = QStringLiteral("I");
                     TFrmCadCheques t(op);
                     t.show();
                     QCoreApplication::processEvents();
                     t.rbRecebido->click();
                     digitarEm(t.cbCliente, prefixo);
                     // The chosen entry must contain " / " followed by the prefix.
                     if (!t.cbCliente->currentText().contains(QStringLiteral(" / ") + prefixo))
                         std::cerr << "cliente não achado: " << t.cbCliente->currentText().toStdString() << "\n";
                     t.hide();
                 },
                 [prefixo](Bruto &b) {
                     b.consultar("SELECT ID_CLIENTE, NOME FROM CLIENTE ORDER BY NOME", kPrimeirasLinhas);
                     b.consultar("SELECT ID_FORNECEDOR, NOME FROM FORNECEDOR ORDER BY NOME", kPrimeirasLinhas);
                     // Besides the two opening lists, the raw side runs one STARTING WITH search
                     // for the prefix, limited to kPrimeirasLinhas.
                     b.consultar(comLiterais(QStringLiteral("SELECT ID_CLIENTE, NOME FROM CLIENTE WHERE NOME STARTING "
                                                            "WITH ? ORDER BY NOME"),
                                             {prefixo}),
                                 kPrimeirasLinhas);
                 }});
    r.push_back({"notas fiscais: Nova Nota Fiscal (restaurant/UnitNotasFiscais)",
                 [] {
                     // The invoice screen is kept between runs and created in the warm-up run.
                     if (!g_notas) {
                         g_notas = std::make_unique<TFrmNotasFiscais>();
                         g_notas->show();
                         QCoreApplication::processEvents();
                     }
                     g_notas->btnNovoClick();
                     QCoreApplication::processEvents();
                     if (g_notas->cbCliente->count() < 2)
                         std::cerr << "nota sem clientes\n";
                     // Cancelling after every new invoice leaves the kept screen ready for the
                     // next run.
                     g_notas->btnCancelarClick();
                 },
                 [](Bruto &b) {
                     // Customer list limited to the first rows, plus the rooms query the new
                     // invoice offers.
                     b.consultar("SELECT ID_CLIENTE, CNPJ_CPF, NOME, VALOR_MIN FROM CLIENTE ORDER BY NOME",
                                 kPrimeirasLinhas);
                     b.consultar(NotasFiscais::sqlUHs().toStdString());
                 }});
    r.push_back({"rotinas fiscais: abrir (restaurant/UnitRotinasFiscais)", [] { abrirTela<TFrmRotinasFiscais>(); },
                 [](Bruto &b) {
                     b.consultar("SELECT ID_CLIENTE, CNPJ_CPF, NOME, ENDERECO FROM CLIENTE WHERE EXCLUIDO = 'N' "
                                 "ORDER BY NOME",
                                 kPrimeirasLinhas);
                 }});
    // The employee report with every employee's sheet and badge, built and
    // printed to a PDF file page after page; the peak resident memory of the
    // whole benchmark process while it runs. The raw client reads the employees.
    r.push_back({"fichas e crachás de todos os funcionários, PDF (staff/UnitRelFuncionarios)",
                 [] {
                     // This name must equal the row's name exactly, because main looks up the peak
                     // in g_picoMb by that name.
                     medirPico("fichas e crachás de todos os funcionários, PDF (staff/UnitRelFuncionarios)", [] {
                         // The PDF goes to a temporary folder that is removed when the closure
                         // ends.
                         QTemporaryDir pasta;
                         const Relatorio rel = RelFuncionarios::relatorio(RelFuncionarios::Opcao::CadastroECracha,
                                                                          RelFuncionarios::kTodos,
                                                                          RelFuncionarios::linhas(0));
                         // Building and writing the PDF both sit inside the peak measurement.
                         // Fewer than 2 pages prints a note.
                         RelatorioPintura::gravarPdf(rel, pasta.filePath(QStringLiteral("f.pdf")));
                         if (rel.paginas().size() < 2)
                             std::cerr << "relatório de funcionários sem páginas\n";
                     });
                 },
                 [](Bruto &b) {
                     // The raw side reads every live employee, using the same condition as the
                     // system, ordered by name and ID.
                     b.consultar("SELECT * FROM FUNCIONARIO WHERE " + Funcionarios::kCondicaoVivos.toStdString() +
                                 " ORDER BY NOME, ID_FUNCIONARIO");
                 },
                 false, 1});
    // One weighing on the Toledo scale at the far end of a pseudo-terminal,
    // against the bare round trip of a request and its answer on that line.
    r.push_back({"balança: uma leitura (platform/Balanca; bruto: ida e volta no pty)",
                 [] {
                     EscalaPty &e = escalaPty();
                     // Without socat the system side prints why and returns, and the raw side
                     // below does nothing, since fd stays -1.
                     if (!e.escala.pronta()) {
                         std::cerr << "sem socat: " << e.escala.motivo().toStdString() << "\n";
                         return;
                     }
                     // The reading must equal the 456 the fake scale was set to.
                     if (Balanca::ler(e.escala.porta()) != 456)
                         std::cerr << "leitura errada da balança\n";
                 },
                 [](Bruto &) {
                     EscalaPty &e = escalaPty();
                     if (e.fd >= 0)
                         e.idaEVolta();
                 }});

    // The main window's one-second timer on an ordinary desk, logged in,
    // after the server has posted the day (its ordinary tick).
    r.push_back({"tick de 1 s da janela principal (core/UnitQuintara)",
                 [] {
                     // Window created and logged in once per database, in the warm-up run. Only
                     // the tick itself is measured afterwards.
                     if (!g_janela) {
                         g_janela = std::make_unique<TFrmQuintara>();
                         // The access dialog is answered with Accepted without being shown, so the
                         // session starts with no one at the keyboard.
                         Telas::interceptar<TFrmAcesso>([](TFrmAcesso *) { return int(QDialog::Accepted); });
                         g_janela->iniciarSessao();
                         QCoreApplication::processEvents();
                     }
                     g_janela->Timer1Timer();
                 },
                 [hoje](Bruto &b) {
                     // One statement that counts today's posting, the unread chat messages for
                     // ADMIN and the open reminders due by today.
                     b.consultar("SELECT (SELECT COUNT(*) FROM ATUALIZACAO WHERE DATA = " + hoje +
                                 "), (SELECT COUNT(*) FROM CHAT WHERE LIDA = 'N' AND ID_USUARIO_RECEB = 'ADMIN'), "
                                 "(SELECT COUNT(*) FROM LEMBRETE WHERE CONCLUIDO = 'N' AND DATA <= " + hoje +
                                 ") FROM RDB$DATABASE");
                 }});

    // The owner's view of a year: the financial movement calculated on its
    // screen, the guests ranking and the annual entries chart.
    const QDate anoAtras = c.hoje.addYears(-1).addDays(1);
    // The year ends today at 23:59:59 and starts the day after the same date a year earlier. For
    // 2026-12-10 it runs from 2025-12-11 00:00.
    const MovimentoFinanceiro::Periodo ano{QDateTime(anoAtras, QTime(0, 0)), QDateTime(c.hoje, QTime(23, 59, 59))};
    r.push_back({"movimento financeiro de um ano (finance/UnitMovimentoFinanceiro)",
                 [ano] {
                     // Dates are set and calculation is pressed after the screen shows, so loading
                     // and calculating are both timed. No entries prints a note.
                     abrirTela<TFrmMovimentoFinanceiro>({}, [ano](TFrmMovimentoFinanceiro &t) {
                         t.edtData1->setDate(ano.de.date());
                         t.edtData2->setDate(ano.ate.date());
                         t.btnCalcularClick();
                         if (t.entradas().isEmpty())
                             std::cerr << "movimento vazio\n";
                     });
                 },
                 [ano](Bruto &b) {
                     // The entries and expenses statements with the year's values written as
                     // literals.
                     b.consultar(comLiterais(MovimentoFinanceiro::sqlEntradas(), MovimentoFinanceiro::valoresEntradas(ano)));
                     b.consultar(comLiterais(MovimentoFinanceiro::sqlSaidas(), MovimentoFinanceiro::valoresSaidas(ano)));
                 }});
    r.push_back({"melhores hóspedes de um ano (finance/OsMaisMais)",
                 [ano] {
                     // Ranks the guests over the year and builds the report from that list. An
                     // empty report prints a note.
                     const auto l = OsMaisMais::ranking(DM->Conexao, OsMaisMais::Opcao::Hospedes, ano.de.date(), ano.ate.date());
                     const Relatorio rel = OsMaisMais::relatorioRanking(OsMaisMais::Opcao::Hospedes, l, ano.de.date(),
                                                                        ano.ate.date(), true);
                     if (rel.vazio())
                         std::cerr << "ranking vazio\n";
                 },
                 [ano](Bruto &b) {
                     b.consultar(comLiterais(OsMaisMais::sqlRanking(OsMaisMais::Opcao::Hospedes),
                                             OsMaisMais::valoresRanking(OsMaisMais::Opcao::Hospedes, ano.de.date(),
                                                                        ano.ate.date())));
                 }});
    // The chart for the current calendar year, from January 1 to December 31, drawn after choosing
    // the annual option and pressing visualize.
    r.push_back({"gráfico anual de entradas (finance/UnitGrafFinanceiro)",
                 [c] {
                     abrirTela<TFrmGrafFinanceiro>({}, [c](TFrmGrafFinanceiro &t) {
                         t.edtAno->setValue(c.hoje.year());
                         t.rbAnual->setChecked(true);
                         t.btnVisualizarClick();
                     });
                 },
                 [c](Bruto &b) {
                     b.consultar(comLiterais(GrafFinanceiro::sqlAnual(GrafFinanceiro::Tipo::Entradas),
                                             {QDate(c.hoje.year(), 1, 1), QDate(c.hoje.year(), 12, 31)}));
                 }});
    return r;
}

// Prints the usage line and returns 2, the exit status main uses for bad arguments.
int uso()
{
    std::cerr << "uso: bench_escala [--hoje AAAA-MM-DD] [--vezes N] [--comparar BANCO_PEQUENO] [BANCO]\n";
    return 2;
}

// Measures every row on one database and returns the results by row name. A non-empty ordem keeps
// only the rows it names.
std::map<std::string, Resultado> rodar(const QString &caminho, const QDate &hoje, int vezes, bool comBruto,
                                       const std::vector<std::string> &ordem = {})
{
    std::map<std::string, Resultado> r;
    TDM dm;
    // System code finds the connection through the global DM, which points at this local TDM until
    // the end of the function.
    DM = &dm;
    dm.Conexao.definirCaminho(caminho);
    dm.Conexao.conectar();
    // The clock is fixed at today 10:00, the time the raw statements write.
    Relogio::definir(QDateTime(hoje, QTime(10, 0)));
    Sessao::reiniciar();
    Sessao &s = Sessao::atual();
    s.login = QStringLiteral("ADMIN");
    s.idUsuario = 1;
    s.AuxNomePC = QStringLiteral("RECEPCAO");
    s.AuxTipoPC = QStringLiteral("NORMA");
    // Every one of the ten rights is granted, so no row is refused for permissions.
    s.direitos = {true, true, true, true, true, true, true, true, true, true};
    // The clerk of the open shift, as on the desk that opened it.
    const QString turno = dm.Conexao.ler(QStringLiteral("SELECT USUARIO FROM CAIXA WHERE DATA_FECHA IS NULL"))
                              .texto(QStringLiteral("USUARIO"));
    // When a shift is open, its clerk becomes the login. If none is open, ADMIN stays.
    if (!turno.isEmpty())
        s.login = turno;
    // Parameters are reloaded for this database, so a second database does not inherit the first
    // one's.
    tParametros().recarregar();
    const Contexto c = lerContexto(hoje);
    std::unique_ptr<Bruto> bruto;
    // The raw client gets its own connection only when asked; the comparison run skips it.
    if (comBruto)
        bruto = std::make_unique<Bruto>(caminho);
    const bool mostrarSql = qEnvironmentVariableIntValue("ZV_BENCH_SQL") != 0;
    for (const LinhaTabela &l : linhas(c)) {
        if (!ordem.empty() && std::find(ordem.begin(), ordem.end(), l.nome) == ordem.end())
            continue;
        // Row filter by substring of the name, read again for each row.
        const QByteArray so = qgetenv("ZV_BENCH_LINHA");
        if (!so.isEmpty() && l.nome.find(so.toStdString()) == std::string::npos)
            continue;
        if (mostrarSql)
            std::printf("  %s\n", l.nome.c_str());
        Resultado &x = r[l.nome];
        // A row's vezesMax caps its runs. For example, 5 requested with a cap of 1 gives one
        // measured run after the warm-up.
        const int n = l.vezesMax > 0 ? std::min(vezes, l.vezesMax) : vezes;
        x.sistema = medir(n, {}, l.sistema, {}, mostrarSql);
        // The raw side runs right after the system side of the same row, with the same run count,
        // and without tracing.
        if (bruto)
            x.bruto = medir(n, {}, [&] { l.bruto(*bruto); }, {});
        // Flushed after every row, so traced statements appear as the rows run.
        std::fflush(stdout);
    }
    // Kept windows and the raw connection are released before disconnecting, so the next database
    // starts with new ones.
    bruto.reset();
    g_janela.reset();
    g_mesas.reset();
    g_notas.reset();
    Telas::liberarTodas();
    // Parameters are cleared with an empty row before the connection closes.
    tParametros().definir(::Linha());
    dm.Conexao.desconectar();
    // Cleared because dm is destroyed on return. Any later linhas call sees no database.
    DM = nullptr;
    return r;
}

} // namespace

void semAvisosDoPlugin(QtMsgType tipo, const QMessageLogContext &, const QString &m)
{
    // Debug messages and messages mentioning propagateSizeHints are dropped. Every other message
    // goes to stderr.
    if (m.contains(QLatin1String("propagateSizeHints")) || tipo == QtDebugMsg)
        return;
    std::fprintf(stderr, "%s\n", m.toLocal8Bit().constData());
}

int main(int argc, char **argv)
{
    fixarFusoHorario();
    // Set before the QApplication is created, so the screens run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(semAvisosDoPlugin);
    QApplication app(argc, argv);
    // The database path comes from ZV_BANCO_GRANDE, else the built-in default, and a path argument
    // overrides both.
    QString caminho = qEnvironmentVariable("ZV_BANCO_GRANDE");
    if (caminho.isEmpty())
        caminho = QStringLiteral(ZV_BANCO_GRANDE_PADRAO);
    QString pequeno;
    QDate hoje(2026, 12, 10);
    // Measured runs per row. --vezes can change it, but never below 1.
    int vezes = 5;
    const QStringList a = app.arguments();
    // Options that take a value need it to follow. Any other argument starting with "-" ends the
    // program through uso.
    for (int i = 1; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--hoje") && i + 1 < a.size())
            hoje = QDate::fromString(a[++i], Qt::ISODate);
        else if (a[i] == QLatin1String("--vezes") && i + 1 < a.size())
            vezes = std::max(1, a[++i].toInt());
        else if (a[i] == QLatin1String("--comparar") && i + 1 < a.size())
            pequeno = a[++i];
        else if (!a[i].startsWith(QLatin1Char('-')))
            caminho = a[i];
        else
            return uso();
    }
    // An unparseable --hoje gives an invalid date and the usage message.
    if (!hoje.isValid())
        return uso();
    if (!QFile::exists(caminho)) {
        std::cerr << "banco não encontrado: " << caminho.toStdString() << " (rode scripts/gerar-banco-grande)\n";
        return 1;
    }
    // Nobody answers here: a message box or a screen nobody expected is
    // reported and refused instead of waiting.
    Mensagem::definirManipulador([](const Mensagem::Pedido &p) {
        // Prints each message box text and answers with its default button, so a box never waits
        // for input.
        std::cerr << "mensagem mostrada: " << p.texto.toStdString() << "\n";
        return p.padrao;
    });
    Telas::definirSemInterceptador([](const char *tipo) { std::cerr << "tela inesperada: " << tipo << "\n"; });
    // The large database with the raw client first. The comparison database, if given, follows
    // with at most 3 runs and no raw side.
    auto medidas = rodar(caminho, hoje, vezes, true);
    std::map<std::string, Resultado> pequenas;
    if (!pequeno.isEmpty())
        pequenas = rodar(pequeno, hoje, std::min(vezes, 3), false);

    std::printf("\n%-58s %10s %10s %7s %9s", "tela / operação", "ms", "bruto ms", "razão", "comandos");
    if (!pequeno.isEmpty())
        std::printf(" %10s %16s", "ms (peq.)", "comandos (peq.)");
    std::printf("\n");
    // Empty context used only to rebuild the row list in its order; it reads nothing, since DM is
    // cleared by then.
    Contexto nada;
    // Walking linhas keeps the table in row order rather than the name order of the map. Rows that
    // were filtered out are skipped.
    for (const LinhaTabela &l : linhas(nada)) {
        const auto it = medidas.find(l.nome);
        if (it == medidas.end())
            continue;
        const Resultado &x = it->second;
        // The ratio is 0 when the raw side measured nothing, so there is no division by zero.
        std::printf("%-58s %10.1f %10.1f %7.1f %9ld", l.nome.c_str(), x.sistema.ms, x.bruto.ms,
                    x.bruto.ms > 0 ? x.sistema.ms / x.bruto.ms : 0.0, x.sistema.comandos);
        if (!pequeno.isEmpty()) {
            // A row missing from the comparison run shows -1 in both small-database columns.
            const auto p = pequenas.find(l.nome);
            std::printf(" %10.1f %16ld", p == pequenas.end() ? -1.0 : p->second.sistema.ms,
                        p == pequenas.end() ? -1L : p->second.sistema.comandos);
        }
        // Rows whose median is over 100 ms are flagged at the end of their line.
        std::printf("%s", x.sistema.ms > 100 ? "  acima de 100 ms" : "");
        // The memory peak is printed only for rows that recorded one.
        if (const auto pico = g_picoMb.find(l.nome); pico != g_picoMb.end())
            std::printf("  pico de memória %.0f MB", pico->second);
        std::printf("\n");
    }
    return 0;
}
