// Fills a database made from database/ with the history of a large, old
// hotel: 500 rooms of 12 types, 100,000 customers with valid CPF/CNPJ, five
// years of stays with their guests, vehicles, nights and consumption, 20,000
// reservations, 1,000,000 log lines, three cash-register shifts a day with
// withdrawals and additions, products and stock, about 300 open stays on
// the last day, a restaurant of 300 tables with 500,000 order lines (about
// 125,000 accounts of the past, half the tables open, their kitchen orders
// pending), 1,000 employees with
// 50,000 entries of their pay book, and 100,000 single-item and 20,000
// several-item counter sales (some to employees). The same seed gives the
// same database.
//
//   gerar_banco BANCO [--semente N] [--hoje AAAA-MM-DD] [--escala F]
//
// The database is left as at the end of the day before --hoje: nights posted
// up to that day, one open shift (today's first), no stay arriving today.
// Rows go in through the raw Firebird client, prepared statements with bound
// values in large transactions, with their keys given here; the generators
// are set past them at the end and the index statistics recomputed.
#include "base/Rotinas.h"

#include <QDate>
#include <QString>
#include <ibase.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// ------------------------------------------------------------ random numbers

// splitmix64: the same sequence on every platform and library.
class Sorteio {
public:
    // The seed is the whole state of the generator, so two Sorteio objects built with the same
    // seed return the same sequence on any platform; this is what lets one --semente rebuild the
    // same database.
    explicit Sorteio(std::uint64_t semente) : m_s(semente) {}
    // Each call adds a fixed step to the state and returns a scrambled copy of the new state. The
    // state itself only ever moves by that step, wrapping modulo 2^64, so the n-th value depends
    // only on the seed and n.
    std::uint64_t proximo()
    {
        // The addition is made on m_s and its result is copied into z, so the state advances even
        // though only z is mixed by the two multiply rounds below.
        std::uint64_t z = (m_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    int ate(int n) { return n <= 0 ? 0 : int(proximo() % std::uint64_t(n)); }
    // a .. b
    int entre(int a, int b) { return a + ate(b - a + 1); }
    // Consumes exactly one draw: chance(30) is true for 30 of the 100 values 0..99 that ate(100)
    // can give, chance(0) is never true and chance(100) always is.
    bool chance(int porCento) { return ate(100) < porCento; }

private:
    // The only mutable state; every draw made by the Gerador goes through it, so adding or moving
    // a single draw shifts every later value.
    std::uint64_t m_s;
};

// ------------------------------------------------------------ raw client

class Status {
public:
    // Status vector filled by every client call made through Banco and Comando; it starts zeroed
    // and is overwritten by the next call.
    ISC_STATUS v[20] = {};
    // A failure is a vector whose first element is 1 and whose second is non-zero. The messages
    // are printed with the place, and the process exits with status 1 without committing, so any
    // failing statement ends the whole generation.
    void verificar(const char *onde)
    {
        if (v[0] == 1 && v[1]) {
            char buf[1024];
            const ISC_STATUS *p = v;
            std::string texto;
            // fb_interpret moves p past each message it formats and returns zero once none are
            // left, so the loop collects the full chain of errors.
            while (fb_interpret(buf, sizeof buf, &p))
                texto += std::string(buf) + " ";
            std::cerr << "erro em " << onde << ": " << texto << "\n";
            std::exit(1);
        }
    }
};

// Days since 17/11/1858, as Firebird keeps dates.
ISC_DATE dataIsc(const QDate &d) { return ISC_DATE(d.toJulianDay() - 2400001); }

// Comando keeps a reference to Banco and uses its status, handles and commit counter, so Banco is
// declared here and Comando's constructor, destructor and executar are defined after it.
class Banco;

// A prepared statement with its values bound by position.
class Comando {
public:
    // Prepares the SQL in the transaction open at that moment, so a Banco transaction must already
    // be started; the stages do this in etapa.
    Comando(Banco &b, const std::string &sql);
    ~Comando();
    // Copying is forbidden because the object owns a statement handle and a malloc'd descriptor
    // whose sqlind pointers point into this object's own m_p.
    Comando(const Comando &) = delete;
    Comando &operator=(const Comando &) = delete;

    // A 64-bit integer with scale 0; keys and counts go in this way.
    Comando &inteiro(int i, std::int64_t v) { return numero(i, v, 0); }
    // A 64-bit integer with scale -2, so the engine reads 1999 as 19.99. Every amount in this file
    // is kept in cents for this reason.
    Comando &dinheiro(int i, std::int64_t centavos) { return numero(i, centavos, -2); }
    // The text is copied into the slot and sqldata points at that copy, which stays valid until
    // the next texto on the same index. sqllen is the byte length, so an accented letter in UTF-8
    // counts more than once.
    Comando &texto(int i, const std::string &t)
    {
        Param &p = m_p[size_t(i)];
        p.texto = t;
        XSQLVAR &v = var(i);
        // Adding 1 to a type marks the value as nullable in the Firebird descriptor, which makes
        // the engine read the indicator at sqlind; every setter does this.
        v.sqltype = SQL_TEXT + 1;
        v.sqlscale = 0;
        v.sqllen = short(p.texto.size());
        v.sqldata = p.texto.data();
        p.nulo = 0;
        return *this;
    }
    // The date is converted by dataIsc and kept in the slot, so the descriptor's pointer outlives
    // the call.
    Comando &data(int i, const QDate &d)
    {
        Param &p = m_p[size_t(i)];
        p.data = dataIsc(d);
        XSQLVAR &v = var(i);
        v.sqltype = SQL_TYPE_DATE + 1;
        v.sqlscale = 0;
        v.sqllen = sizeof(ISC_DATE);
        v.sqldata = reinterpret_cast<char *>(&p.data);
        p.nulo = 0;
        return *this;
    }
    // Seconds since midnight.
    Comando &hora(int i, int segundos)
    {
        Param &p = m_p[size_t(i)];
        p.hora = ISC_TIME(segundos) * 10000;
        XSQLVAR &v = var(i);
        v.sqltype = SQL_TYPE_TIME + 1;
        v.sqlscale = 0;
        v.sqllen = sizeof(ISC_TIME);
        v.sqldata = reinterpret_cast<char *>(&p.hora);
        p.nulo = 0;
        return *this;
    }
    // The indicator -1 makes the engine ignore the data. The type and buffer are set only so the
    // descriptor is complete, since a slot may never have had a value.
    Comando &nulo(int i)
    {
        XSQLVAR &v = var(i);
        v.sqltype = SQL_LONG + 1;
        v.sqllen = 4;
        v.sqldata = reinterpret_cast<char *>(&m_p[size_t(i)].numero);
        m_p[size_t(i)].nulo = -1;
        return *this;
    }
    // Runs the statement with whatever each slot holds now: a parameter that is not set again
    // keeps its previous row's value. This is why every loop sets or nulls each varying parameter
    // on every row.
    void executar();

private:
    // One slot for each placeholder, with storage for each kind of value, so the memory that
    // sqldata points to lives as long as the Comando. nulo is the indicator that sqlind points to.
    struct Param {
        std::int64_t numero = 0;
        ISC_DATE data = 0;
        ISC_TIME hora = 0;
        std::string texto;
        short nulo = 0;
    };
    // Zero-based position of the placeholder; it is not checked against the number the statement
    // has.
    XSQLVAR &var(int i) { return m_in->sqlvar[i]; }
    // Shared by inteiro and dinheiro; only the scale differs.
    Comando &numero(int i, std::int64_t valor, int escala)
    {
        Param &p = m_p[size_t(i)];
        p.numero = valor;
        XSQLVAR &v = var(i);
        v.sqltype = SQL_INT64 + 1;
        v.sqlscale = short(escala);
        v.sqllen = sizeof(std::int64_t);
        v.sqldata = reinterpret_cast<char *>(&p.numero);
        p.nulo = 0;
        return *this;
    }

    // The Comando must not outlive this Banco: the destructor frees the statement through it, and
    // executar reads the Banco's current transaction through it.
    Banco &m_b;
    std::string m_sql;
    isc_stmt_handle m_h = 0;
    // Input descriptor sized to the statement's placeholder count; allocated with calloc in the
    // constructor and freed in the destructor.
    XSQLDA *m_in = nullptr;
    // Resized once in the constructor and never again, so the sqlind pointers into its elements
    // stay valid.
    std::vector<Param> m_p;
};

// One attachment with one transaction handle at a time. Its status vector and handles are public
// because every Comando on it uses them directly.
class Banco {
public:
    // Builds the database parameter buffer by hand: a tag, a length byte, then the value bytes,
    // for each item.
    explicit Banco(const std::string &caminho, bool escritaForcada)
    {
        // SYSDBA on the embedded engine, UTF8, a large page cache; forced
        // writes off while loading (set back on at the end).
        std::vector<char> dpb = {isc_dpb_version1, isc_dpb_user_name, 6, 'S', 'Y', 'S', 'D', 'B', 'A',
                                 isc_dpb_lc_ctype, 4, 'U', 'T', 'F', '8', isc_dpb_force_write, 1,
                                 char(escritaForcada ? 1 : 0), isc_dpb_num_buffers, 4};
        // After isc_dpb_num_buffers and its length byte 4, this value is pushed as four bytes,
        // least significant first.
        const int paginas = 20000;
        for (int k = 0; k < 4; ++k)
            dpb.push_back(char((paginas >> (8 * k)) & 0xFF));
        // A failing attach, such as a bad path, ends the program through verificar.
        isc_attach_database(st.v, 0, caminho.c_str(), &db, short(dpb.size()), dpb.data());
        st.verificar("attach");
    }
    // A transaction still open is committed here, so rows written after the last confirmar are
    // kept when a Banco goes out of scope, as in main.
    ~Banco()
    {
        if (tr)
            confirmar();
        isc_detach_database(st.v, &db);
    }
    // Starts a transaction on this one database with default parameters. The stages and
    // recalcularEstatisticas pair it with confirmar.
    void iniciar()
    {
        isc_start_transaction(st.v, &tr, 1, &db, 0, nullptr);
        st.verificar("start");
    }
    // tr is reset so that the destructor and later calls can tell that no transaction is open.
    void confirmar()
    {
        isc_commit_transaction(st.v, &tr);
        st.verificar("commit");
        tr = 0;
    }
    // Commits now and then so that no transaction grows without end.
    void talvezConfirmar()
    {
        // The counter is shared by every statement of this Banco, so the 200000th execution
        // overall commits and starts a new transaction. Comando::executar picks up the new handle
        // on its next call because it reads m_b.tr each time.
        if (++m_linhas % 200000 == 0) {
            confirmar();
            iniciar();
        }
    }
    // Runs in the current transaction with SQL dialect 3, so SET GENERATOR and UPDATE commit
    // together with the stage that calls them.
    void imediato(const std::string &sql)
    {
        isc_dsql_execute_immediate(st.v, &db, &tr, 0, sql.c_str(), 3, nullptr);
        st.verificar(sql.c_str());
    }
    // The first column of the rows of a query, as text.
    std::vector<std::string> textos(const std::string &sql)
    {
        std::vector<std::string> r;
        isc_stmt_handle h = 0;
        isc_dsql_allocate_statement(st.v, &db, &h);
        // A descriptor with a single slot: only the first column is read.
        auto *out = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(1)));
        out->version = SQLDA_VERSION1;
        out->sqln = 1;
        // Preparing with the output descriptor also describes the column, which gives its type and
        // maximum byte length.
        isc_dsql_prepare(st.v, &tr, &h, 0, sql.c_str(), 3, out);
        st.verificar(sql.c_str());
        // Two extra bytes leave room for the length prefix that a VARCHAR value carries before its
        // text.
        std::vector<char> buf(size_t(out->sqlvar[0].sqllen) + 2);
        short ind = 0;
        out->sqlvar[0].sqldata = buf.data();
        out->sqlvar[0].sqlind = &ind;
        isc_dsql_execute(st.v, &tr, &h, 1, nullptr);
        st.verificar("execute");
        // isc_dsql_fetch returns 0 for each row and a non-zero code at the end, so the loop stops
        // at the last row, or earlier on an error.
        while (isc_dsql_fetch(st.v, &h, 1, out) == 0) {
            const XSQLVAR &v = out->sqlvar[0];
            std::string t;
            // Masking the low bit drops the nullable flag. A VARCHAR value starts with a two-byte
            // length, while a CHAR value fills sqllen and is padded with spaces, which are trimmed
            // below.
            if ((v.sqltype & ~1) == SQL_VARYING)
                t.assign(buf.data() + 2, size_t(*reinterpret_cast<short *>(buf.data())));
            else
                t.assign(buf.data(), size_t(v.sqllen));
            while (!t.empty() && t.back() == ' ')
                t.pop_back();
            r.push_back(t);
        }
        // Drops the statement and frees the descriptor before returning, so each call leaves
        // nothing allocated.
        isc_dsql_free_statement(st.v, &h, DSQL_drop);
        std::free(out);
        return r;
    }

    // Shared with every Comando; each one checks it after its own calls.
    Status st;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;

private:
    // Executions counted by talvezConfirmar across all statements since the Banco was opened.
    long m_linhas = 0;
};

// Prepares the statement, then learns how many placeholders it has and binds each one to its own
// slot in m_p.
Comando::Comando(Banco &b, const std::string &sql) : m_b(b), m_sql(sql)
{
    isc_dsql_allocate_statement(b.st.v, &b.db, &m_h);
    // Prepared in the current transaction: the stage must have called iniciar first.
    isc_dsql_prepare(b.st.v, &b.tr, &m_h, 0, sql.c_str(), 3, nullptr);
    b.st.verificar(sql.c_str());
    // The first describe uses one slot only to read sqld, the real number of placeholders.
    m_in = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(1)));
    m_in->version = SQLDA_VERSION1;
    m_in->sqln = 1;
    isc_dsql_describe_bind(b.st.v, &m_h, 1, m_in);
    b.st.verificar("describe_bind");
    const int n = m_in->sqld;
    std::free(m_in);
    // Reallocated for n slots, at least one so that a statement without placeholders still gets a
    // valid descriptor.
    m_in = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(std::max(n, 1))));
    m_in->version = SQLDA_VERSION1;
    m_in->sqln = short(std::max(n, 1));
    // The second describe fills in all n slots now that there is room for them.
    isc_dsql_describe_bind(b.st.v, &m_h, 1, m_in);
    b.st.verificar("describe_bind");
    m_p.resize(size_t(n));
    // Each placeholder starts as NULL, so any parameter that no row ever sets is written as NULL.
    for (int i = 0; i < n; ++i) {
        m_in->sqlvar[i].sqlind = &m_p[size_t(i)].nulo;
        nulo(i);
    }
}

// Drops the prepared statement through the owning Banco's attachment, then frees the input
// descriptor.
Comando::~Comando()
{
    isc_dsql_free_statement(m_b.st.v, &m_h, DSQL_drop);
    std::free(m_in);
}

void Comando::executar()
{
    // Uses the Banco's transaction handle as it is at this call, which may be a newer one than the
    // transaction the statement was prepared in.
    isc_dsql_execute(m_b.st.v, &m_b.tr, &m_h, 1, m_in);
    m_b.st.verificar(m_sql.c_str());
    // Counts this row towards the periodic commit.
    m_b.talvezConfirmar();
}

// ------------------------------------------------------------ the hotel

const char *const kNomes[] = {
    "MARIA", "JOSÉ", "ANA", "JOÃO", "ANTÔNIO", "FRANCISCO", "CARLOS", "PAULO", "PEDRO", "LUCAS",
    "LUIZ", "MARCOS", "LUÍS", "GABRIEL", "RAFAEL", "FRANCISCA", "DANIEL", "MARCELO", "BRUNO", "EDUARDO",
    "FELIPE", "RAIMUNDO", "RODRIGO", "MANOEL", "MATEUS", "ANDRÉ", "FERNANDO", "FÁBIO", "LEONARDO", "GUSTAVO",
    "ADRIANA", "JULIANA", "MÁRCIA", "FERNANDA", "PATRÍCIA", "ALINE", "SANDRA", "CAMILA", "AMANDA", "BRUNA",
    "JÉSSICA", "LETÍCIA", "JÚLIA", "LUCIANA", "VANESSA", "MARIANA", "GABRIELA", "VERA", "VITÓRIA", "LARISSA"};
// Sixty surnames; every index into it elsewhere is reduced modulo 60.
const char *const kSobrenomes[] = {
    "SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES", "PEREIRA", "LIMA", "GOMES",
    "COSTA", "RIBEIRO", "MARTINS", "CARVALHO", "ALMEIDA", "LOPES", "SOARES", "FERNANDES", "VIEIRA", "BARBOSA",
    "ROCHA", "DIAS", "NASCIMENTO", "ANDRADE", "MOREIRA", "NUNES", "MARQUES", "MACHADO", "MENDES", "FREITAS",
    "CARDOSO", "RAMOS", "GONÇALVES", "SANTANA", "TEIXEIRA", "D'ÁVILA", "ARAÚJO", "CASTRO", "PINTO", "CAMPOS",
    "CORREIA", "MONTEIRO", "MOURA", "CAVALCANTI", "BATISTA", "FONSECA", "REIS", "MEDEIROS", "PIRES", "BRAGA",
    "QUEIRÓS", "AZEVEDO", "TAVARES", "FARIAS", "SALES", "BEZERRA", "MIRANDA", "ROSA", "BRITO", "PRADO"};
// Sixteen city and state pairs, chosen by i % 16 for customers and employees.
const char *const kCidades[][2] = {
    {"BELO HORIZONTE", "MG"}, {"SÃO PAULO", "SP"}, {"RIO DE JANEIRO", "RJ"}, {"CURITIBA", "PR"},
    {"PORTO ALEGRE", "RS"},   {"SALVADOR", "BA"},  {"RECIFE", "PE"},         {"FORTALEZA", "CE"},
    {"GOIÂNIA", "GO"},        {"BRASÍLIA", "DF"},  {"OURO PRETO", "MG"},     {"CAMPINAS", "SP"},
    {"VITÓRIA", "ES"},        {"FLORIANÓPOLIS", "SC"}, {"NATAL", "RN"},      {"MANAUS", "AM"}};
// Twelve room types as full name and abbreviation, in the order of TIPO_UH keys 1..12. Types 10
// and 11 are the only ones given up to four adults in planejar.
const char *const kTipos[][2] = {{"STANDARD", "STD"},        {"STANDARD DUPLO", "STD2"}, {"LUXO", "LX"},
                                 {"LUXO DUPLO", "LX2"},      {"SUÍTE", "ST"},            {"SUÍTE MASTER", "STM"},
                                 {"FAMÍLIA", "FAM"},         {"EXECUTIVO", "EXEC"},      {"PRESIDENCIAL", "PRES"},
                                 {"CHALÉ", "CHL"},           {"TRIPLO", "TRP"},          {"QUÁDRUPLO", "QDP"}};
// Eight names, written as USUARIO keys 2..9 in cadastros and drawn for every USUARIO column after
// that.
const char *const kRecepcionistas[] = {"ANA", "BRUNO", "CARLA", "DIEGO", "ELISA", "FABIO", "GISELE", "HUGO"};
// Fifteen models, drawn with ate(15).
const char *const kModelos[] = {"GOL", "ONIX", "HB20", "CIVIC", "COROLLA", "PALIO", "UNO", "KA", "CRUZE", "SANDERO",
                                "STRADA", "TORO", "HILUX", "RENEGADE", "KWID"};


// Volumes of the data at scale 1. main multiplies most fields by --escala with a floor; quartos,
// abertas, fornecedores, mesas and diasPonto are never scaled.
struct Escala {
    int quartos = 500;
    int clientes = 100000;
    int reservas = 20000;
    int logs = 1000000;
    int abertas = 300;
    // The history reaches back this many days: m_inicio is hoje minus dias.
    int dias = 1826; // five years
    int despesas = 100000;      // single-item counter sales
    int despesasVarias = 20000; // several-item counter sales
    int fornecedores = 200;
    int cheques = 100000;
    int mesas = 300;
    int pedidos = 500000; // restaurant order lines
    int funcionarios = 1000;             // some of them buy at the counter (pay deductions)
    int lancamentosFuncionarios = 50000; // the employees' book of credits and discounts
    int diasPonto = 62;                  // days of time-clock rows
    int historicoItens = 100000; // additions and withdrawals of the stock items
    int notasFiscais = 10000;    // closed stays marked for an invoice
};

// Pads with leading zeros only: (42, 5) gives "00042", and a number wider than largura is returned
// whole.
std::string numeroTexto(std::int64_t n, int largura)
{
    std::string s = std::to_string(n);
    while (int(s.size()) < largura)
        s.insert(s.begin(), '0');
    return s;
}

// Weights start at pesoInicial and fall by one per digit; for a CNPJ they go back to 9 after 2. A
// remainder of 0 or 1 gives digit 0, any other remainder r gives 11 - r, so a sum of 104 (r = 5)
// gives 6.
int digitoModulo11(const std::string &digitos, int pesoInicial, bool cnpj)
{
    int soma = 0, peso = pesoInicial;
    for (char c : digitos) {
        soma += (c - '0') * peso;
        --peso;
        if (cnpj && peso < 2)
            peso = 9;
    }
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// The first check digit weighs the nine base digits 10 down to 2. The second weighs those nine
// plus the first check digit, 11 down to 2. The result is formatted as ddd.ddd.ddd-dd.
std::string cpf(std::int64_t base9)
{
    std::string d = numeroTexto(base9, 9);
    d += char('0' + digitoModulo11(d, 10, false));
    d += char('0' + digitoModulo11(d, 11, false));
    return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
}

// Eight base digits plus "0001" give twelve. The first check digit uses weights 5,4,3,2 then 9..2,
// the second 6,5,4,3,2 then 9..2. The result is formatted as dd.ddd.ddd/dddd-dd.
std::string cnpj(std::int64_t base8)
{
    std::string d = numeroTexto(base8, 8) + "0001";
    d += char('0' + digitoModulo11(d, 5, true));
    d += char('0' + digitoModulo11(d, 6, true));
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12, 2);
}

// Strips the punctuation that cpf and cnpj add, so that Valida_CPF and Valida_CNPJ receive plain
// digits.
std::string somenteDigitos(const std::string &s)
{
    std::string r;
    for (char c : s)
        if (c >= '0' && c <= '9')
            r += c;
    return r;
}

// In-memory copy of each product, used to draw consumption and sales without querying the
// database. pdv is the PDV key, and 2 is the one with the 10.00 TAXA.
struct Produto {
    int id;
    std::int64_t valor; // cents
    int pdv;
};

// A planned stay, kept in memory until gravarEstadias writes it as a WALK_IN row. uh is zero-based
// and written as uh + 1; id is given only after all stays are sorted by arrival.
struct Estadia {
    int id = 0;
    int uh = 0; // index 0..
    QDate entrada, saida; // saida: departure (expected while open)
    bool aberta = false;
    int cliente = 0;
    int adultos = 1;
    // Nightly rate in cents, taken from m_tarifas for the room type and the number of adults.
    std::int64_t diaria = 0;
    // Stays 0 unless a confirmed reservation is linked to the stay, and it is written as such into
    // ID_RESERVA.
    int reserva = 0;
    int entradaSeg = 0;
};

// A planned reservation. id is given after sorting by arrival; confirmed ones point back to a
// stay.
struct Reserva {
    int id = 0;
    int uh = 0;
    QDate entrada, saida; // both days included
    int cliente = 0;
    char situacao = 'P'; // P pending, C confirmed, X deleted
    // Set only for confirmed reservations; -1 for pending and deleted ones.
    int estadia = -1;    // index into the stays (confirmed)
};

// Draws the whole hotel from one Sorteio and writes it stage by stage. Keys are counted in its
// members, so later stages can refer to earlier rows and geradores can set each generator past the
// keys used.
class Gerador {
public:
    // m_inicio is the first day of the history, dias before hoje.
    Gerador(Banco &b, std::uint64_t semente, const QDate &hoje, const Escala &e)
        : m_b(b), m_s(semente), m_hoje(hoje), m_inicio(hoje.addDays(-e.dias)), m_e(e)
    {
    }

    // The order matters beyond the seed. planejar needs the room types and tariffs from cadastros;
    // gravarEstadias needs the customer names and the plan; notasFiscais needs the WALK_IN rows;
    // despesasAvulsas and folhasEEscalas continue the pay-book keys that funcionarios started;
    // geradores needs every count.
    void rodar()
    {
        etapa("usuários, tipos, UHs e produtos", [&] { cadastros(); });
        etapa("clientes", [&] { clientes(); });
        etapa("funcionários e seus lançamentos", [&] { funcionarios(); });
        etapa("estadias e reservas (planejamento)", [&] { planejar(); });
        etapa("reservas", [&] { gravarReservas(); });
        etapa("estadias, hóspedes, veículos, diárias e consumo", [&] { gravarEstadias(); });
        // Runs after gravarEstadias because it updates WALK_IN rows and divides by the m_abertas
        // that gravarEstadias counts.
        etapa("estadias com nota fiscal", [&] { notasFiscais(); });
        etapa("caixa: turnos, retiradas e adições", [&] { caixa(); });
        etapa("diárias postadas (ATUALIZACAO)", [&] { atualizacoes(); });
        etapa("restaurante: mesas, aberturas e pedidos", [&] { restaurante(); });
        etapa("log", [&] { logs(); });
        etapa("fornecedores e cheques", [&] { cheques(); });
        // After the others, so that the rows before it stay those of the same seed.
        etapa("funcionários e despesas avulsas", [&] { despesasAvulsas(); });
        etapa("folhas geradas e escalas de trabalho", [&] { folhasEEscalas(); });
        etapa("livro de ponto", [&] { pontos(); });
        etapa("geradores", [&] { geradores(); });
    }

    // Prints the counts kept in the members; m_idNota and m_idAbertura are the last keys used, so
    // they are also the row counts.
    void resumo() const
    {
        std::printf("UHs %d, clientes %d, estadias %zu (abertas %d), hóspedes %ld, veículos %ld, diárias %ld, "
                    "consumo %ld, notas %ld, reservas %zu (dias reservados %ld), turnos de caixa %ld, log %d, "
                    "mesas %d, aberturas de mesa %ld, pedidos %ld, funcionários %d (lançamentos %ld)\n",
                    m_e.quartos, m_e.clientes, m_estadias.size(), m_abertas, m_hospedes, m_veiculos, m_noites,
                    m_consumos, m_idNota, m_reservas.size(), m_diasReservados, m_turnos, m_e.logs, m_e.mesas,
                    m_idAbertura, m_pedidos, m_e.funcionarios, m_idPagFunc);
    }

private:
    // Each stage runs in its own transaction, which talvezConfirmar may split into several.
    // Statements that f prepares use the transaction started here, and the printed time includes
    // the commit.
    template <class F>
    void etapa(const char *nome, F &&f)
    {
        const auto t0 = std::chrono::steady_clock::now();
        m_b.iniciar();
        f();
        m_b.confirmar();
        std::printf("  %-52s %6.1f s\n", nome,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        std::fflush(stdout);
    }

    // Each call consumes one draw.
    const char *recepcionista() { return kRecepcionistas[m_s.ate(8)]; }
    // Both bounds are hours: (11, 22) gives 39600..79199 seconds, that is 11:00:00 to 21:59:59.
    int segundosDoDia(int de, int ate) { return m_s.entre(de * 3600, ate * 3600 - 1); }

    // ---------------------------------------------------------------- master rows

    void cadastros()
    {
        // Users 2..9, one for each receptionist name; only the first two get MOVIMENTOS 'S'.
        Comando usu(m_b, "INSERT INTO USUARIO (ID_USUARIO, LOGIN, SENHA, INCLUI, ALTERA, EXCLUI, CONSULTA, IMPRIME, "
                         "MOVIMENTOS) VALUES (?, ?, '1', 'S', 'S', 'S', 'S', 'S', ?)");
        for (int i = 0; i < 8; ++i)
            usu.inteiro(0, 2 + i).texto(1, kRecepcionistas[i]).texto(2, i < 2 ? "S" : "N").executar();

        // Four tariffs per type, indexed by the number of adults minus one, each with a minimum of
        // 80 % of it.
        Comando tipo(m_b, "INSERT INTO TIPO_UH (ID_TIPO_UH, DESCRICAO, ABREV, P1, P2, P3, P4, P1MIN, P2MIN, P3MIN, "
                          "P4MIN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int t = 0; t < 12; ++t) {
            // Type 0: 12000, 16000, 19000, 21000 cents; each later type starts 3500 cents higher.
            const std::int64_t p1 = 12000 + t * 3500;
            m_tarifas[size_t(t)] = {p1, p1 + 4000, p1 + 7000, p1 + 9000};
            tipo.inteiro(0, t + 1).texto(1, kTipos[t][0]).texto(2, kTipos[t][1]);
            for (int k = 0; k < 4; ++k)
                tipo.dinheiro(3 + k, m_tarifas[size_t(t)][size_t(k)])
                    .dinheiro(7 + k, m_tarifas[size_t(t)][size_t(k)] * 8 / 10);
            tipo.executar();
        }

        // Rooms: floors of 25, numbered 101.., the type by position.
        m_tipoUH.resize(size_t(m_e.quartos));
        // Room r is number (r/25 + 1)*100 + r%25 + 1 in gravarEstadias, and its type is (5r +
        // r/25) mod 12: r = 1 gets type 5, and r = 25 (room 201) gets 126 mod 12 = 6.
        for (int r = 0; r < m_e.quartos; ++r)
            m_tipoUH[size_t(r)] = (r * 5 + r / 25) % 12;
        // (state written after the plan: see gravarEstadias)

        // Points of sale and products.
        Comando pdv(m_b, "INSERT INTO PDV (ID_PDV, DESCRICAO, ABREV, TAXA) VALUES (?, ?, ?, ?)");
        // PDV keys 2..5 in this order, so restaurant 2, minibar 3, laundry 4, pool bar 5; only the
        // restaurant carries TAXA 10.00.
        const char *const pdvs[][2] = {{"RESTAURANTE", "REST"}, {"FRIGOBAR", "FRIG"}, {"LAVANDERIA", "LAV"},
                                       {"BAR DA PISCINA", "BAR"}};
        for (int i = 0; i < 4; ++i)
            pdv.inteiro(0, 2 + i).texto(1, pdvs[i][0]).texto(2, pdvs[i][1]).dinheiro(3, i == 0 ? 1000 : 0).executar();
        // Twenty items in eight sizes give 160 products with keys 2..161.
        Comando ps(m_b, "INSERT INTO PRODUTOS_SERVICOS (ID_P_S, ID_PDV, DESCRICAO, VALOR, ESTOQUE, MINIMO, "
                        "ULTIMA_COMPRA, FAB_PROPRIA, DIARIA, SIT_TRIBUT, CODIGO_BARRAS, CST, NCM, CEST, EXCLUIDO) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'N', ?, ?, '0', '0', '0', ?)");
        const char *const itens[] = {"ÁGUA MINERAL", "REFRIGERANTE", "CERVEJA", "SUCO", "CAFÉ", "CHÁ", "CHOCOLATE",
                                     "AMENDOIM", "BATATA FRITA", "SANDUÍCHE", "PRATO EXECUTIVO", "SOPA", "SALADA",
                                     "VINHO", "ESPUMANTE", "LAVAGEM CAMISA", "LAVAGEM CALÇA", "PASSADORIA",
                                     "ISOTÔNICO", "ENERGÉTICO"};
        const char *const tamanhos[] = {"PEQ", "MÉDIO", "GRANDE", "LATA", "GARRAFA", "DOSE", "ESPECIAL", "LIGHT"};
        int id = 2;
        for (int i = 0; i < 20; ++i)
            for (int k = 0; k < 8; ++k, ++id) {
                // Items 9..12 are made here: no stock, minimum 0, FAB_PROPRIA 'S' and a NULL
                // barcode.
                const bool feitoAqui = i >= 9 && i <= 12;
                // Items 15..17 go to PDV 4, items 9..14 to PDV 2, and the rest to PDV 3.
                const int ponto = i >= 15 && i <= 17 ? 4 : i >= 9 && i <= 14 ? 2 : 3;
                // The price is 300 plus 150 times (7i + 3k) mod 40: item 1, size 1 gives 300 + 10
                // × 150 = 1800 cents.
                const std::int64_t valor = 300 + (i * 7 + k * 3) % 40 * 150;
                m_produtos.push_back({id, valor, ponto});
                ps.inteiro(0, id)
                    .inteiro(1, ponto)
                    .texto(2, std::string(itens[i]) + " " + tamanhos[k])
                    .dinheiro(3, valor)
                    .inteiro(4, feitoAqui ? 0 : m_s.entre(0, 400))
                    .inteiro(5, feitoAqui ? 0 : 10)
                    .data(6, m_hoje.addDays(-m_s.entre(1, 60)))
                    .texto(7, feitoAqui ? "S" : "N")
                    .texto(8, "FF")
                    .texto(10, k == 7 && i % 5 == 0 ? "S" : "N");
                if (feitoAqui)
                    ps.nulo(9);
                else
                    ps.texto(9, "789" + numeroTexto(100000 + id * 37, 10));
                ps.executar();
            }
        // PDV keys end at 5, so new points of sale continue after them.
        m_b.imediato("SET GENERATOR GEN_ID_PDV TO 5");

        Comando item(m_b, "INSERT INTO ITEM (ID_ITEM, DESCRICAO, ESTOQUE, VALOR, AVISAR, ULTIMA_MOVIMENTACAO) "
                          "VALUES (?, ?, ?, ?, ?, ?)");
        Comando hist(m_b, "INSERT INTO ITEM_HISTORICO (ID_ITEM_HISTORICO, ID_ITEM, TIPO, QTD, DESCRICAO, USUARIO, "
                          "DATA) VALUES (?, ?, ?, ?, ?, ?, ?)");
        const char *const estoque[] = {"TOALHA DE BANHO", "TOALHA DE ROSTO", "LENÇOL CASAL", "LENÇOL SOLTEIRO",
                                       "FRONHA", "TRAVESSEIRO", "COBERTOR", "ROUPÃO", "CONTROLE REMOTO", "SECADOR",
                                       "FERRO DE PASSAR", "TAPETE", "CABIDE", "COPO", "TAÇA", "SABONETE",
                                       "XAMPU", "CONDICIONADOR", "CHINELO", "MANTA"};
        // One key sequence for the history rows of all items, continued across the outer loop.
        int h = 1;
        for (int i = 0; i < 20; ++i) {
            item.inteiro(0, i + 1)
                .texto(1, estoque[i])
                .inteiro(2, m_s.entre(50, 1500))
                .dinheiro(3, m_s.entre(200, 15000))
                .inteiro(4, 20)
                .data(5, m_hoje.addDays(-m_s.entre(1, 30)))
                .executar();
            // At scale 1 each of the 20 items gets 5000 rows. Row k is dated k × dias / porItem
            // days after m_inicio, so each item's rows spread over the whole history.
            const int porItem = std::max(1, m_e.historicoItens / 20);
            for (int k = 0; k < porItem; ++k, ++h)
                hist.inteiro(0, h)
                    .inteiro(1, i + 1)
                    .texto(2, k % 3 ? "-" : "+")
                    .inteiro(3, m_s.entre(1, 50))
                    .texto(4, k % 3 ? "REPOSIÇÃO DAS UHS" : "COMPRA")
                    .texto(5, recepcionista())
                    .data(6, m_inicio.addDays(int(std::int64_t(k) * m_e.dias / porItem)))
                    .executar();
        }
        // The last history key, later used for GEN_ID_ITEM_HISTORICO.
        m_itensHistorico = h - 1;
        // The standard contents of each type: four stock items, three minibar products.
        Comando pItem(m_b, "INSERT INTO PADRAO_ITEM (ID_PADRAO_ITEM, ID_TIPO_UH, ID_ITEM, QTD) VALUES (?, ?, ?, ?)");
        // Keys t*4+k+1 and t*3+k+1 end at 48 and 36, the values geradores gives these generators.
        Comando pPs(m_b, "INSERT INTO PADRAO_PS (ID_PADRAO_PS, ID_TIPO_UH, ID_P_S, VALOR, QTD) VALUES (?, ?, ?, ?, ?)");
        for (int t = 0; t < 12; ++t) {
            // The item formula (t + 3k) mod 20 + 1 is repeated in gravarEstadias for the
            // ITEM_ENTRADA rows of open stays, so the two must change together.
            for (int k = 0; k < 4; ++k)
                pItem.inteiro(0, t * 4 + k + 1).inteiro(1, t + 1).inteiro(2, (t + k * 3) % 20 + 1).inteiro(3, 2).executar();
            for (int k = 0; k < 3; ++k) {
                // Sizes of the first three items (indices 0..2), picked by t mod 8; the products
                // are kept in m_padraoPs for the PS_ENTRADA rows of open stays.
                const Produto &p = m_produtos[size_t(k * 8 + t % 8)];
                pPs.inteiro(0, t * 3 + k + 1).inteiro(1, t + 1).inteiro(2, p.id).dinheiro(3, p.valor).inteiro(4, 2).executar();
                m_padraoPs[size_t(t)][size_t(k)] = p;
            }
        }
    }

    // Employees (one in twenty deleted) and their book: the monthly salary
    // and contribution rows and counter-sale discounts, paid up to last
    // month, a few left open past their due date, a few deleted.
    void funcionarios()
    {
        // Employee keys are i + 1; placeholders 16..20 are the four turn times and the daily load.
        Comando f(m_b, "INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, CPF, RG, CTPS, SERIE, ENDERECO, BAIRRO, CIDADE, "
                       "ESTADO, FONE, NASCIMENTO, SALARIO_BASE, INSS, NOME_CRACHA, FUNCAO, CAMAREIRA, FOTO, "
                       "SOLICITA_PONTO, TURNO_1_ENT, TURNO_1_SAI, TURNO_2_ENT, TURNO_2_SAI, CARGA_HORARIA_DIA) "
                       "VALUES (?, ?, ?, ?, ?, '1', ?, 'CENTRO', ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?)");
        Comando anul(m_b, "INSERT INTO ANULACAO (ID_ANULACAO, ID_FUNCIONARIO) VALUES (?, ?)");
        const char *const funcoes[] = {"RECEPCIONISTA", "CAMAREIRA", "COZINHEIRO", "GARCOM", "MANUTENCAO", "GERENTE"};
        // At least 20 employees exist, because main floors the scaled count at 20.
        for (int i = 0; i < m_e.funcionarios; ++i) {
            // a cycles over 50 first names and b over 60 surnames, so names repeat only after 3000
            // employees, apart from the third surname.
            const int a = i % 50, b = (i / 50) % 60;
            const std::string nome = std::string(kNomes[a]) + " " + kSobrenomes[b] + " " + kSobrenomes[(i * 7) % 60];
            const auto &cidade = kCidades[i % 16];
            const int funcao = m_s.ate(6);
            // About four in five employees are drawn to punch the clock and get turns 07-11 and
            // 13-17 with an 8-hour daily load; the others get zero times.
            const bool ponto = !m_s.chance(20);
            // Deleted employees (i % 20 == 13, key ≡ 14 mod 20) never get time-clock rows, even
            // when drawn to punch.
            m_batePonto.push_back(ponto && i % 20 != 13);
            // m_salarios and m_taxasInss are filled here in employee order; folhasEEscalas reads
            // them by the same index.
            f.inteiro(0, i + 1)
                .texto(1, nome)
                .texto(2, cpf((std::int64_t(i) * 104729 + 987654321) % 1000000000))
                .texto(3, "MG-" + numeroTexto(m_s.ate(99999999), 8))
                .texto(4, numeroTexto(m_s.ate(9999999), 7))
                .texto(5, "RUA " + std::string(kSobrenomes[(a + b) % 60]))
                .texto(6, cidade[0])
                .texto(7, cidade[1])
                .texto(8, "(31)3" + numeroTexto(m_s.ate(999), 3) + "-" + numeroTexto(m_s.ate(9999), 4))
                .data(9, QDate(1960, 1, 1).addDays(m_s.ate(365 * 40)))
                .dinheiro(10, m_salarios.emplace_back(141200 + std::int64_t(m_s.ate(40)) * 10000))
                .dinheiro(11, m_taxasInss.emplace_back(750 + std::int64_t(m_s.ate(3)) * 150))
                .texto(12, std::string(kNomes[a]).substr(0, 16))
                .texto(13, funcoes[funcao])
                .texto(14, funcao == 1 ? "S" : "N")
                .texto(15, ponto ? "S" : "N")
                .hora(16, ponto ? 7 * 3600 : 0)
                .hora(17, ponto ? 11 * 3600 : 0)
                .hora(18, ponto ? 13 * 3600 : 0)
                .hora(19, ponto ? 17 * 3600 : 0)
                .hora(20, ponto ? 8 * 3600 : 0)
                .executar();
            // The deletion is recorded as an ANULACAO row; these keys come first, and cheques
            // continues them.
            if (i % 20 == 13)
                anul.inteiro(0, ++m_idAnulacao).inteiro(1, i + 1).executar();
        }
        Comando l(m_b, "INSERT INTO FUNCIONARIO_PAGAMENTO (COD_GERAL_F_P, ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, "
                       "DESCRICAO, VALOR, DATA_PAG, EXCLUIDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // At scale 1 this is 50 entries per employee; the loop stops at lancamentosFuncionarios in
        // total.
        const int porFuncionario = std::max(1, m_e.lancamentosFuncionarios / std::max(1, m_e.funcionarios));
        long id = 0;
        for (int i = 0; i < m_e.funcionarios && id < m_e.lancamentosFuncionarios; ++i) {
            // Entry k falls due on day 5 of this month moved by 1 - (porFuncionario - 1 - k)/2
            // months: with 50, k = 49 and 48 fall due next month and k = 0 twenty-three months
            // back, two entries per month.
            for (int k = 0; k < porFuncionario && id < m_e.lancamentosFuncionarios; ++k) {
                // two entries a month, from two years back up to next month
                const QDate venc = QDate(m_hoje.year(), m_hoje.month(), 5).addMonths(1 - (porFuncionario - 1 - k) / 2);
                // Even k is the salary credit; odd k is a discount, which is a counter sale three
                // times in ten and otherwise the contribution.
                const bool salario = k % 2 == 0;
                // A sale is dated 0..24 days before the due day, with a description naming its own
                // key.
                const bool venda = !salario && m_s.chance(30);
                // An entry due yesterday or later stays unpaid, and one in a hundred older ones
                // does too; unpaid entries get a NULL DATA_PAG.
                const bool aberto = venc >= m_hoje.addDays(-1) || m_s.chance(1);
                l.inteiro(0, ++id)
                    .inteiro(1, i + 1)
                    .data(2, venda ? venc.addDays(-m_s.ate(25)) : venc)
                    .texto(3, salario ? "+" : "-")
                    .texto(4, salario ? "SALARIO " + venc.toString(QStringLiteral("MM/yyyy")).toStdString()
                                      : venda ? "Despesa Avulsa Cód. " + std::to_string(id) + " - REFRIGERANTE"
                                              : "INSS " + venc.toString(QStringLiteral("MM/yyyy")).toStdString())
                    .dinheiro(5, salario ? 150000 + std::int64_t(m_s.ate(20)) * 5000 : 1000 + m_s.ate(12000));
                if (aberto)
                    l.nulo(6);
                else
                    l.data(6, venc);
                // About one entry in fifty is marked EXCLUIDO.
                l.texto(7, m_s.chance(2) ? "S" : "N").executar();
            }
        }
        // despesasAvulsas resets m_idPagFunc to this value, so its pay deductions take the next
        // keys.
        m_lancamentosFunc = id;
    }

    // The time clock of the employees who punch it (turns 07-11 and 13-17 on
    // weekdays): the punched rows of the last two months, mostly near the
    // expected time, some late or early, now and then a missed day closed by
    // the system or an excused one; today the morning entries are punched and
    // the rest of the day is open.
    void pontos()
    {
        Comando c(m_b, "INSERT INTO PONTO (ID_PONTO, ID_FUNCIONARIO, DATA_DEFINIDA, HORA_DEFINIDA, TIPO, DATA, HORA, "
                       "OBS, USUARIO, MARCACAO_AUTO, ABONADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Expected times in seconds: 07:00, 11:00, 13:00 and 17:00, alternating entry and exit.
        const int turnos[4] = {7 * 3600, 11 * 3600, 13 * 3600, 17 * 3600};
        // Runs from the oldest day to today, where dias == 0.
        for (int dias = m_e.diasPonto - 1; dias >= 0; --dias) {
            const QDate d = m_hoje.addDays(-dias);
            // Qt numbers Saturday 6 and Sunday 7, so only weekdays get rows.
            if (d.dayOfWeek() > 5)
                continue;
            for (size_t f = 0; f < m_batePonto.size(); ++f) {
                if (!m_batePonto[f])
                    continue;
                // Today never has an absence; three past days in a hundred are missed, and three
                // in ten of those are excused.
                const bool falta = dias > 0 && m_s.chance(3);
                const bool abonada = falta && m_s.chance(30);
                for (int k = 0; k < 4; ++k) {
                    c.inteiro(0, ++m_idPonto)
                        .texto(1, std::to_string(f + 1))
                        .data(2, d)
                        .hora(3, turnos[k])
                        .texto(4, k % 2 == 0 ? "E" : "S");
                    // Today only the morning entry is punched: date, time, note, user and both
                    // flags of the other three rows are NULL.
                    if (dias == 0 && k > 0) {
                        for (int n = 5; n <= 10; ++n)
                            c.nulo(n);
                    } else if (falta) {
                        // A missed day is written as punched on time by ADMIN with MARCACAO_AUTO
                        // 'S'; the note and ABONADO tell an excused day from an absence.
                        c.data(5, d).hora(6, turnos[k]).texto(7, abonada ? "FÉRIAS" : "MARCAÇÃO NÃO EFETUADA - (FALTA)")
                            .texto(8, "ADMIN").texto(9, "S");
                        c.texto(10, abonada ? "S" : "N");
                    } else {
                        // minutes off the expected time: mostly a few, one in ten late
                        const int desvio = m_s.chance(10) ? m_s.entre(6 * 60, 40 * 60) : m_s.entre(-8 * 60, 4 * 60);
                        // The offset is in seconds: 480 s early moves the 07:00 entry to 06:52;
                        // one row in ten is 6 to 40 minutes late.
                        c.data(5, d).hora(6, turnos[k] + desvio).nulo(7).texto(8, recepcionista()).texto(9, "N")
                            .texto(10, "N");
                    }
                    c.executar();
                    m_b.talvezConfirmar();
                }
            }
        }
    }

    void clientes()
    {
        // Customer keys are i + 2, which sortearCliente and the GEN_ID_CLIENTE value assume.
        Comando c(m_b, "INSERT INTO CLIENTE (ID_CLIENTE, TIPO_PESSOA, CNPJ_CPF, RG_INSC_EST, NOME, CONTATO, ENDERECO, "
                       "NUMERO, BAIRRO, CIDADE, ESTADO, CEP, FONE_1, DATA_NASC, EMAIL, VALOR_MIN, EXCLUIDO, "
                       "DATA_CADASTRO, USUARIO) VALUES (?, ?, ?, ?, ?, '', ?, ?, 'CENTRO', ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)");
        // Kept so that gravarEstadias can name the responsible guest without reading the database.
        m_nomesClientes.resize(size_t(m_e.clientes));
        int invalidos = 0;
        for (int i = 0; i < m_e.clientes; ++i) {
            // One customer in seven is a company.
            const bool empresa = i % 7 == 3;
            // a, b and d cycle through 50, 60 and 60 values, so the first 180000 customers get
            // distinct name combinations.
            const int a = i % 50, b = (i / 50) % 60, d = (i / 3000) % 60;
            std::string nome, doc;
            if (empresa) {
                nome = std::string(kSobrenomes[b]) + " " + kSobrenomes[d] + " TURISMO E EVENTOS " + std::to_string(i) + " LTDA";
                doc = cnpj((std::int64_t(i) * 7919 + 1234567) % 100000000);
                if (!Valida_CNPJ(QString::fromStdString(somenteDigitos(doc))))
                    ++invalidos;
            } else {
                nome = std::string(kNomes[a]) + " " + kSobrenomes[b] + " " + kSobrenomes[d];
                // From customer 180000 on the combinations repeat, so a fourth surname keeps the
                // names apart.
                if (i >= 50 * 60 * 60)
                    nome += " " + std::string(kSobrenomes[(i / 180000 + a) % 60]);
                doc = cpf((std::int64_t(i) * 7919 + 12345678) % 1000000000);
                // Each generated document is checked by the program's own validators; failures are
                // only counted and reported.
                if (!Valida_CPF(QString::fromStdString(somenteDigitos(doc))))
                    ++invalidos;
            }
            m_nomesClientes[size_t(i)] = nome;
            const auto &cidade = kCidades[i % 16];
            const QDate nasc = QDate(1940, 1, 1).addDays(m_s.ate(365 * 60));
            // DATA_CADASTRO advances linearly with i, from m_inicio to the last day of the
            // history.
            c.inteiro(0, i + 2)
                .texto(1, empresa ? "J" : "F")
                .texto(2, doc)
                .texto(3, empresa ? "ISENTO" : numeroTexto(m_s.ate(99999999), 8))
                .texto(4, nome)
                .texto(5, "RUA " + std::string(kSobrenomes[(a + d) % 60]))
                .texto(6, std::to_string(m_s.entre(1, 3000)))
                .texto(7, cidade[0])
                .texto(8, cidade[1])
                .texto(9, numeroTexto(m_s.ate(99999), 5) + "-" + numeroTexto(m_s.ate(999), 3))
                .texto(10, "(" + numeroTexto(11 + i % 80, 2) + ")9" + numeroTexto(m_s.ate(9999), 4) + "-" +
                               numeroTexto(m_s.ate(9999), 4))
                .data(11, nasc)
                .texto(12, "cliente" + std::to_string(i) + "@exemplo.com.br")
                .texto(13, i % 997 == 5 ? "R" : i % 1999 == 7 ? "S" : "N")
                .data(14, m_inicio.addDays(int(std::int64_t(i) * m_e.dias / m_e.clientes)))
                .texto(15, recepcionista())
                .executar();
        }
        // Reports the count instead of stopping, so the database is still generated.
        if (invalidos)
            std::printf("  atenção: %d documentos inválidos\n", invalidos);
    }

    // A customer for a stay: a third of the stays come from the regulars.
    int sortearCliente()
    {
        // One draw in three goes to keys 2..5001 (or fewer when there are fewer customers); the
        // other draws are uniform over all customers, so those first keys recur.
        if (m_s.chance(33))
            return 2 + m_s.ate(std::min(5000, m_e.clientes));
        return 2 + m_s.ate(m_e.clientes);
    }

    // ---------------------------------------------------------------- the plan

    void planejar()
    {
        // Closed stays must depart by yesterday, since the database is left as at the end of that
        // day.
        const QDate ontem = m_hoje.addDays(-1);
        // Rooms with an open stay today.
        std::vector<int> ordem(size_t(m_e.quartos));
        // Fisher-Yates shuffle: each permutation of the rooms comes from the seed alone.
        for (int r = 0; r < m_e.quartos; ++r)
            ordem[size_t(r)] = r;
        for (int r = m_e.quartos - 1; r > 0; --r)
            std::swap(ordem[size_t(r)], ordem[size_t(m_s.ate(r + 1))]);
        std::vector<char> aberta(size_t(m_e.quartos), 0);
        // The first abertas rooms in shuffled order get an open stay.
        for (int k = 0; k < std::min(m_e.abertas, m_e.quartos); ++k)
            aberta[size_t(ordem[size_t(k)])] = 1;
        // A few free rooms in maintenance, some reserved for today.
        m_situacao.assign(size_t(m_e.quartos), 'L');
        int manutencao = 0, reservadasHoje = 0;
        // Of the remaining rooms in shuffled order, the first 5 are in maintenance and the next 40
        // reserved for today; the rest stay free.
        for (int k = m_e.abertas; k < m_e.quartos; ++k) {
            const int r = ordem[size_t(k)];
            if (manutencao < 5) {
                m_situacao[size_t(r)] = 'M';
                ++manutencao;
            } else if (reservadasHoje < 40) {
                m_situacao[size_t(r)] = 'R';
                ++reservadasHoje;
            }
        }

        std::vector<Estadia> todas;
        // The day each room becomes free after its last stay; pending reservations start after it.
        std::vector<QDate> livreDesde(size_t(m_e.quartos));
        for (int r = 0; r < m_e.quartos; ++r) {
            // Each room's first stay starts 0..5 days after m_inicio.
            QDate t = m_inicio.addDays(m_s.ate(6));
            std::vector<Estadia> doQuarto;
            for (;;) {
                // Stays last 1 to 4 nights, and one in ten gets up to 9 more: at most 13.
                const int noites = 1 + m_s.ate(4) + (m_s.chance(10) ? m_s.ate(10) : 0);
                // A stay that would depart after yesterday is not added, which ends the room's
                // history.
                if (t.addDays(noites) > ontem)
                    break;
                Estadia e;
                e.uh = r;
                e.entrada = t;
                e.saida = t.addDays(noites);
                doQuarto.push_back(e);
                // The next stay starts 0..6 days after this departure.
                t = e.saida.addDays(m_s.ate(7));
            }
            QDate fim = doQuarto.empty() ? m_inicio : doQuarto.back().saida;
            if (aberta[size_t(r)]) {
                // An open stay arrived 1 to 12 days ago; closed stays that depart after that
                // arrival are removed so the two never overlap.
                const QDate chegada = m_hoje.addDays(-m_s.entre(1, 12));
                while (!doQuarto.empty() && doQuarto.back().saida > chegada)
                    doQuarto.pop_back();
                Estadia e;
                e.uh = r;
                e.entrada = chegada;
                // The expected departure is today to 5 days ahead.
                e.saida = m_hoje.addDays(m_s.ate(6));
                e.aberta = true;
                doQuarto.push_back(e);
                fim = e.saida;
            }
            livreDesde[size_t(r)] = fim;
            todas.insert(todas.end(), doQuarto.begin(), doQuarto.end());
        }
        // Drawn after every room's dates, so changing the number of rooms changes all these
        // values.
        for (Estadia &e : todas) {
            e.cliente = sortearCliente();
            const int tipo = m_tipoUH[size_t(e.uh)];
            // Types 10 and 11 take 1..4 adults, the others 1..2.
            e.adultos = 1 + m_s.ate(tipo >= 10 ? 4 : 2);
            // The rate is the type's tariff for the adult count: type 0 with 2 adults pays 16000
            // cents.
            e.diaria = m_tarifas[size_t(tipo)][size_t(std::min(e.adultos, 4) - 1)];
            // One stay in five gets 10 % off: 16000 becomes 14400.
            if (m_s.chance(20))
                e.diaria = e.diaria * 9 / 10;
            e.entradaSeg = segundosDoDia(11, 22);
        }
        // Keys in order of arrival, as the front desk would have made them.
        std::stable_sort(todas.begin(), todas.end(), [](const Estadia &a, const Estadia &b) {
            return a.entrada < b.entrada || (a.entrada == b.entrada && a.entradaSeg < b.entradaSeg);
        });
        // Keys follow arrival date and time, so WALK_IN keys grow with arrival; the stable sort
        // keeps ties in plan order.
        for (size_t i = 0; i < todas.size(); ++i)
            todas[i].id = int(i + 1);
        m_estadias = std::move(todas);

        // Reservations: pending ones ahead of every room (after its open
        // stay's departure); confirmed ones behind a share of the past stays;
        // some deleted ones.
        std::vector<Reserva> reservas;
        // Every room gets four pending reservations ahead of its last departure.
        const int pendentesPorQuarto = 4;
        for (int r = 0; r < m_e.quartos; ++r) {
            // At the earliest from today, and from the day after the room becomes free.
            QDate t = std::max(m_hoje, livreDesde[size_t(r)].addDays(1));
            // Reserved rooms start today; free rooms start 1..10 days later; rooms in maintenance
            // start 15 days later.
            if (m_situacao[size_t(r)] == 'R')
                t = m_hoje;
            else if (m_situacao[size_t(r)] != 'M')
                t = t.addDays(1 + m_s.ate(10));
            else
                t = t.addDays(15);
            for (int k = 0; k < pendentesPorQuarto; ++k) {
                Reserva v;
                v.uh = r;
                v.entrada = t;
                // Arrival and departure day are both included, so a reservation spans 1..5 days.
                v.saida = t.addDays(m_s.ate(5));
                v.cliente = sortearCliente();
                reservas.push_back(v);
                // The next reservation of the room starts 1..25 days after this departure.
                t = v.saida.addDays(1 + m_s.ate(25));
            }
        }
        // At scale 1: 500 deleted, and 20000 - 2000 pending - 500 = 17500 confirmed.
        const int excluidas = std::max(0, m_e.reservas / 40);
        const int confirmadas = std::max(0, m_e.reservas - int(reservas.size()) - excluidas);
        // Closed stays, used as the spread of the confirmed ones over the stays sorted by arrival.
        const int fechadas = int(m_estadias.size()) - m_e.abertas;
        // Stay k × fechadas / confirmadas is picked: with 60000 and 17500, k = 1 picks index 3.
        // Open stays are skipped, so fewer than confirmadas may be made.
        for (int k = 0; k < confirmadas && fechadas > 0; ++k) {
            // Spread over the stays: one in every fechadas/confirmadas.
            const int i = int(std::int64_t(k) * fechadas / std::max(confirmadas, 1));
            Estadia &e = m_estadias[size_t(i)];
            if (e.aberta)
                continue;
            Reserva v;
            v.uh = e.uh;
            v.entrada = e.entrada;
            // A reservation counts its last night, one day before the stay's departure.
            v.saida = e.saida.addDays(-1);
            v.cliente = e.cliente;
            v.situacao = 'C';
            v.estadia = i;
            reservas.push_back(v);
        }
        // Deleted reservations fall on random rooms and days of the history; they may overlap
        // stays.
        for (int k = 0; k < excluidas; ++k) {
            Reserva v;
            v.uh = m_s.ate(m_e.quartos);
            v.entrada = m_inicio.addDays(m_s.ate(m_e.dias));
            v.saida = v.entrada.addDays(m_s.ate(4));
            v.cliente = sortearCliente();
            v.situacao = 'X';
            reservas.push_back(v);
        }
        // Stable sort by arrival, so reservation keys grow with arrival as stay keys do.
        std::stable_sort(reservas.begin(), reservas.end(),
                         [](const Reserva &a, const Reserva &b) { return a.entrada < b.entrada; });
        // Keys are given after sorting, and confirmed reservations write their key back into their
        // stay for the WALK_IN row.
        for (size_t i = 0; i < reservas.size(); ++i) {
            reservas[i].id = int(i + 1);
            if (reservas[i].estadia >= 0)
                m_estadias[size_t(reservas[i].estadia)].reserva = reservas[i].id;
        }
        m_reservas = std::move(reservas);
    }

    void gravarReservas()
    {
        Comando r(m_b, "INSERT INTO RESERVA (ID_RESERVA, DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, HORA_SAIDA, "
                       "ID_CLIENTE, ID_UH, QTD_PESSOAS, USUARIO, OBS, CONFIRMADA, EXCLUIDO) "
                       "VALUES (?, ?, '14:00:00', ?, '12:00:00', ?, ?, ?, ?, ?, ?, ?)");
        // One RESERVA_UH row per day of a reservation.
        Comando dia(m_b, "INSERT INTO RESERVA_UH (ID_RESERVA, DATA_ENTRADA, ID_UH) VALUES (?, ?, ?)");
        for (const Reserva &v : m_reservas) {
            r.inteiro(0, v.id)
                .data(1, v.entrada)
                .data(2, v.saida)
                .inteiro(3, v.cliente)
                .inteiro(4, v.uh + 1)
                .inteiro(5, 1 + m_s.ate(3))
                .texto(6, recepcionista())
                .texto(7, m_s.chance(20) ? "CHEGADA PREVISTA À NOITE" : "")
                .texto(8, v.situacao == 'C' ? "S" : "N")
                .texto(9, v.situacao == 'X' ? "S" : "N")
                .executar();
            // Only pending reservations occupy days; a reservation of 0..4 extra days writes 1..5
            // rows, each counted in m_diasReservados.
            if (v.situacao == 'P')
                for (QDate d = v.entrada; d <= v.saida; d = d.addDays(1), ++m_diasReservados)
                    dia.inteiro(0, v.id).data(1, d).inteiro(2, v.uh + 1).executar();
        }
    }

    // Closed stays marked for an invoice, spread over the whole period.
    void notasFiscais()
    {
        // With 60000 closed stays and 10000 invoices the step is 6, so stays with keys 6, 12, ...
        // that are closed get NF 'S'.
        const long fechadas = long(m_estadias.size()) - m_abertas;
        const long passo = std::max(1L, fechadas / std::max(1, m_e.notasFiscais));
        // BAIXA 'S' marks the closed stays, as written by gravarEstadias.
        m_b.imediato("UPDATE WALK_IN SET NF = 'S' WHERE BAIXA = 'S' AND MOD(ID_WALK_IN, " + std::to_string(passo)
                     + ") = 0");
    }

    void gravarEstadias()
    {
        Comando uh(m_b, "INSERT INTO UH (ID_UH, ID_TIPO_UH, NUMERO, DESCRICAO, RAMAL, SITUACAO, MANUTENCAO, EXCLUIDO, "
                        "AUDITORIO) VALUES (?, ?, ?, ?, ?, ?, ?, 'N', 'N')");
        for (int r = 0; r < m_e.quartos; ++r) {
            // r = 0 gives room 101, r = 24 gives 125, and r = 25 gives 201.
            const int numero = (r / 25 + 1) * 100 + r % 25 + 1;
            const char sit = m_situacao[size_t(r)];
            // Rooms with an open stay are written free here and set to 'O' by ocupar once their
            // stay is written.
            uh.inteiro(0, r + 1)
                .inteiro(1, m_tipoUH[size_t(r)] + 1)
                .texto(2, std::to_string(numero))
                .texto(3, std::string(kTipos[m_tipoUH[size_t(r)]][0]) + " " + std::to_string(numero))
                .texto(4, std::to_string(2000 + r))
                .texto(5, std::string(1, sit == 'R' || sit == 'M' ? sit : 'L'))
                .texto(6, sit == 'M' ? "REFORMA DO BANHEIRO" : "");
            uh.executar();
        }

        // Placeholders 12..19 are the eight payment columns, and 20..24 are ADIANTADO, FORMA_PAG,
        // the two user columns and ULTIMO_LANCAMENTO.
        Comando w(m_b, "INSERT INTO WALK_IN (ID_WALK_IN, ID_RESERVA, DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, "
                       "HORA_SAIDA, ID_CLIENTE, ID_UH, QTD_ADULTOS, VALOR_DIARIA, BAIXA, EXCLUIDO, OBS, DINHEIRO, "
                       "VISA, DEBVISA, MASTER, DEBMASTER, HIPER, CHEQUE, NOTA, ADIANTADO, DESCONTO, FORMA_PAG, "
                       "USUARIO_ENTRADA, USUARIO, ULTIMO_LANCAMENTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)");
        Comando hosp(m_b, "INSERT INTO HOSPEDE (ID_HOSPEDE, NOME, ID_ENTRADA, BAIXA) VALUES (?, ?, ?, ?)");
        Comando veic(m_b, "INSERT INTO VEICULO (ID_VEICULO, MODELO, PLACA, ID_ENTRADA, BAIXA) VALUES (?, ?, ?, ?, ?)");
        Comando noite(m_b, "INSERT INTO OCUPACAO (ID_OCUPACAO, ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, ?, ?, ?)");
        Comando desp(m_b, "INSERT INTO DESPESA_UH (ID_DESPESA_UH, ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT, TAXA, COMANDA, "
                          "USUARIO, DATA, HORA, PAGO, FORMA_PAG, RESPONSAVEL, DIARIA) "
                          "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 'N')");
        Comando itemEnt(m_b, "INSERT INTO ITEM_ENTRADA (ID_ENTRADA, ID_ITEM, QTD) VALUES (?, ?, ?)");
        Comando psEnt(m_b, "INSERT INTO PS_ENTRADA (ID_ENTRADA, ID_P_S, QTD, VALOR) VALUES (?, ?, ?, ?)");
        // Marks a room occupied after its open stay is written.
        Comando ocupar(m_b, "UPDATE UH SET SITUACAO = 'O' WHERE ID_UH = ?");
        // One bill per stay that left an amount on account, in the last payment column.
        Comando nota(m_b, "INSERT INTO NOTA (ID_NOTA, ID_ENTRADA, VALOR, PAGO, DATA_PAG, USUARIO, DINHEIRO, FORMAPAG) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");

        const char *const colunasMeio[] = {"DINHEIRO", "VISA", "DEBVISA", "MASTER", "DEBMASTER", "HIPER", "CHEQUE", "NOTA"};
        const char *const formas[] = {"Dinheiro", "Cartão de Crédito - Visa", "Cartão de Débito - Visa",
                                      "Cartão de Crédito - Mastercard", "Cartão de Débito - Mastercard",
                                      "Cartão de Crédito - Hipercard", "Pix / Cheque", "A Prazo"};
        (void)colunasMeio;
        // ULTIMO_LANCAMENTO of open stays, and the base of their last night.
        const QDate ontem = m_hoje.addDays(-1);
        // Running keys of the child rows, saved into members for geradores.
        long idHosp = 0, idVeic = 0, idNoite = 0, idDesp = 0;
        for (const Estadia &e : m_estadias) {
            // The nights: every date from arrival to the day before departure;
            // an open stay has them up to the day before yesterday (the last
            // posting), and its arrival night.
            const QDate ultimaNoite = e.aberta ? std::max(e.entrada, ontem.addDays(-1)) : e.saida.addDays(-1);
            // What a closed stay pays at departure: its nights plus consumption not paid on the
            // spot.
            std::int64_t total = 0;
            // A closed stay has one night row per date from arrival to the day before departure,
            // each at the same rate and guest count.
            for (QDate d = e.entrada; d <= ultimaNoite; d = d.addDays(1)) {
                noite.inteiro(0, ++idNoite).inteiro(1, e.id).data(2, d).dinheiro(3, e.diaria).inteiro(4, e.adultos).executar();
                total += e.diaria;
            }
            // Counts nights for resumo; the expression matches the number of rows the loop wrote.
            m_noites += long(e.entrada.daysTo(ultimaNoite) + 1);
            // Consumption: about three lines a night, within the stay.
            const int noites = int(e.entrada.daysTo(ultimaNoite)) + 1;
            // About three consumption lines per night plus 0..2: four nights give 12..14 lines.
            const int linhas = noites * 3 + m_s.ate(3);
            std::int64_t pagoNaHora = 0;
            // Customer keys start at 2, so key k's name sits at index k - 2.
            const std::string responsavel = m_nomesClientes[size_t(e.cliente - 2)];
            for (int k = 0; k < linhas; ++k) {
                const Produto &p = m_produtos[size_t(m_s.ate(int(m_produtos.size())))];
                // One line in four takes 1..3 units, the rest one.
                const int qtd = 1 + (m_s.chance(25) ? m_s.ate(3) : 0);
                const bool pago = m_s.chance(5);
                // Each line falls on a day with a night, from arrival to the last night.
                const QDate dia = e.entrada.addDays(m_s.ate(noites));
                desp.inteiro(0, ++idDesp)
                    .inteiro(1, e.id)
                    .inteiro(2, p.id)
                    .inteiro(3, qtd)
                    .dinheiro(4, p.valor)
                    .dinheiro(5, p.pdv == 2 ? 1000 : 0)
                    .texto(6, recepcionista())
                    .data(7, dia)
                    .hora(8, segundosDoDia(7, 23))
                    .texto(9, pago ? "S" : "N")
                    .texto(10, pago ? "Dinheiro" : "")
                    .texto(11, responsavel)
                    .executar();
                // Restaurant lines carry 10 %: 1800 cents × 2 × 110 / 100 = 3960.
                const std::int64_t valor = p.valor * qtd * (p.pdv == 2 ? 110 : 100) / 100;
                if (pago)
                    pagoNaHora += valor;
                else
                    total += valor;
            }
            m_consumos += linhas;
            // Guests (the first one responsible) and vehicles.
            const int hospedes = std::min(e.adultos, 1 + m_s.ate(3));
            // Up to three guests, never more than the adults.
            for (int k = 0; k < hospedes; ++k) {
                // The first guest is the responsible customer, marked by a leading "=".
                const std::string nome = k == 0 ? "=" + responsavel
                                                : std::string(kNomes[m_s.ate(50)]) + " " + kSobrenomes[m_s.ate(60)];
                hosp.inteiro(0, ++idHosp).texto(1, nome.substr(0, 90)).inteiro(2, e.id).texto(3, e.aberta ? "N" : "S").executar();
            }
            m_hospedes += hospedes;
            if (m_s.chance(35)) {
                // Three letters, a digit, a letter drawn from A..J and two digits; one stay in
                // three-odd gets a vehicle.
                const std::string placa = std::string(1, char('A' + m_s.ate(26))) + char('A' + m_s.ate(26)) +
                                          char('A' + m_s.ate(26)) + char('0' + m_s.ate(10)) + char('A' + m_s.ate(10)) +
                                          char('0' + m_s.ate(10)) + char('0' + m_s.ate(10));
                veic.inteiro(0, ++idVeic).texto(1, kModelos[m_s.ate(15)]).texto(2, placa).inteiro(3, e.id)
                    .texto(4, e.aberta ? "N" : "S").executar();
                ++m_veiculos;
            }
            // The stay: closed ones paid at departure in one or two means.
            std::array<std::int64_t, 8> meios{};
            // Consumption paid on the spot always counts as cash in advance.
            meios[0] = pagoNaHora;
            std::int64_t adiantado = pagoNaHora;
            if (e.aberta) {
                // Three open stays in ten have paid one night in advance in cash.
                if (m_s.chance(30)) {
                    meios[0] += e.diaria;
                    adiantado += e.diaria;
                }
            } else {
                // Cash four times in ten, otherwise any of the eight means including cash and A
                // Prazo.
                const int m1 = m_s.chance(40) ? 0 : m_s.ate(8);
                // One closed stay in five splits the bill: half to the first means and the rest to
                // one of the first seven (never A Prazo).
                if (m_s.chance(20)) {
                    const std::int64_t parte = total / 2;
                    meios[size_t(m1)] += parte;
                    meios[size_t(m_s.ate(7))] += total - parte;
                } else {
                    meios[size_t(m1)] += total;
                }
            }
            // The largest amount names FORMA_PAG; on a tie the lower index wins, and an all-zero
            // stay gets cash.
            int mPrincipal = 0;
            for (int k = 1; k < 8; ++k)
                if (meios[size_t(k)] > meios[size_t(mPrincipal)])
                    mPrincipal = k;
            const char *usuEntrada = recepcionista();
            w.inteiro(0, e.id)
                .inteiro(1, e.reserva)
                .data(2, e.entrada)
                .hora(3, e.entradaSeg)
                .data(4, e.saida)
                .hora(5, e.aberta ? 12 * 3600 : segundosDoDia(8, 13))
                .inteiro(6, e.cliente)
                .inteiro(7, e.uh + 1)
                .inteiro(8, e.adultos)
                .dinheiro(9, e.diaria)
                .texto(10, e.aberta ? "N" : "S")
                .texto(11, m_s.chance(10) ? "HÓSPEDE PEDIU QUARTO SILENCIOSO" : "");
            // The eight amounts go to DINHEIRO..NOTA in the same order as formas.
            for (int k = 0; k < 8; ++k)
                w.dinheiro(12 + k, meios[size_t(k)]);
            w.dinheiro(20, adiantado)
                .texto(21, e.aberta ? "" : formas[mPrincipal])
                .texto(22, usuEntrada);
            // An open stay has no checkout user yet.
            if (e.aberta)
                w.nulo(23);
            else
                w.texto(23, recepcionista());
            // An open stay was reached by yesterday's posting.
            if (e.aberta)
                w.data(24, ontem);
            else
                w.nulo(24);
            w.executar();
            // What was left on account is a bill, settled in cash some weeks
            // later unless the stay is recent.
            if (meios[7] > 0) {
                // The bill is paid only if the stay departed more than 45 days before today, in
                // cash 5 to 40 days after departure.
                const bool paga = e.saida < m_hoje.addDays(-45);
                nota.inteiro(0, ++m_idNota).inteiro(1, e.id).dinheiro(2, meios[7]).texto(3, paga ? "S" : "N");
                if (paga)
                    nota.data(4, e.saida.addDays(m_s.entre(5, 40))).texto(5, recepcionista()).dinheiro(6, meios[7])
                        .texto(7, "Dinheiro");
                else
                    nota.nulo(4).nulo(5).dinheiro(6, 0).texto(7, "");
                nota.executar();
            }
            // An open stay occupies its room and gets its type's standard stock items and minibar
            // products.
            if (e.aberta) {
                ++m_abertas;
                ocupar.inteiro(0, e.uh + 1).executar();
                const int tipo = m_tipoUH[size_t(e.uh)];
                for (int k = 0; k < 4; ++k)
                    itemEnt.inteiro(0, e.id).inteiro(1, (tipo + k * 3) % 20 + 1).inteiro(2, 2).executar();
                for (const Produto &p : m_padraoPs[size_t(tipo)])
                    psEnt.inteiro(0, e.id).inteiro(1, p.id).inteiro(2, 2).dinheiro(3, p.valor).executar();
            }
        }
        // Kept for the generators; these counts are also the last keys used.
        m_idNoite = idNoite;
        m_idDesp = idDesp;
        m_idHosp = idHosp;
        m_idVeic = idVeic;
    }

    // The monthly payroll of the last twelve months as the generation writes
    // it (salary and contribution of every live employee, paid on the due
    // day), and the work schedules: a chain of twelve-hour periods each.
    void folhasEEscalas()
    {
        // Two rows per live employee per month, continuing the pay-book keys after
        // despesasAvulsas.
        Comando pag(m_b, "INSERT INTO FUNCIONARIO_PAGAMENTO (COD_GERAL_F_P, ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, "
                         "TIPO, DESCRICAO, VALOR, DATA_PAG, EXCLUIDO) VALUES (?, ?, ?, ?, ?, ?, ?, 'N')");
        // Months 12 down to 1 before the current month, each due and paid on day 5.
        for (int m = 12; m >= 1; --m) {
            const QDate venc = QDate(m_hoje.year(), m_hoje.month(), 5).addMonths(-m);
            for (int i = 0; i < m_e.funcionarios; ++i) {
                // Deleted employees, as in funcionarios, get no payroll.
                if (i % 20 == 13)
                    continue; // deleted
                const std::int64_t sal = m_salarios[size_t(i)];
                // The contribution base is capped at 415900 cents. With a salary of 200000 and
                // rate 900, (200000 × 900 + 5000) / 10000 gives 18000 cents.
                const std::int64_t base = std::min<std::int64_t>(sal, 415900);
                // rate in hundredths of a percent; half up to the cent
                const std::int64_t inss = (base * m_taxasInss[size_t(i)] + 5000) / 10000;
                pag.inteiro(0, ++m_idPagFunc).inteiro(1, i + 1).data(2, venc).texto(3, "+")
                    .texto(4, "SALARIO CONTRATUAL").dinheiro(5, sal).data(6, venc).executar();
                pag.inteiro(0, ++m_idPagFunc).inteiro(1, i + 1).data(2, venc).texto(3, "-")
                    .texto(4, "I.N.S.S.").dinheiro(5, inss).data(6, venc).executar();
            }
        }
        Comando esc(m_b, "INSERT INTO ESCALA (ID_ESCALA, DESCRICAO, DATA_INICIO, HORA_INICIO, DATA_TERMINO, "
                         "HORA_TERMINO) VALUES (?, ?, ?, ?, ?, ?)");
        Comando det(m_b, "INSERT INTO ESCALA_DET (ID_ESCALA_DET, ID_ESCALA, ID_FUNCIONARIO, DATA_INICIO, HORA_INICIO, "
                         "DATA_TERMINO, HORA_TERMINO) VALUES (?, ?, ?, ?, ?, ?, ?)");
        const char *const setores[] = {"RECEPCAO", "PORTARIA", "CAMAREIRAS", "COZINHA", "MANUTENCAO"};
        // At scale 1 this is 200 schedules; never fewer than 10.
        const int escalas = std::max(10, m_e.funcionarios / 5);
        for (int e = 1; e <= escalas; ++e) {
            // Schedule e starts -7(escalas - e)/4 days from today, truncated toward zero: the last
            // starts today and the one before yesterday.
            const QDate inicio = m_hoje.addDays(-7 * (escalas - e) / 4);
            // Odd schedules start at 07:00 and even ones at 19:00.
            const int hora = (e % 2) ? 7 : 19;
            QDate d = inicio;
            int h = hora;
            // Thirty chained periods of twelve hours, fifteen days per schedule.
            for (int k = 0; k < 30; ++k) {
                int f = 1 + int(m_s.ate(std::uint64_t(m_e.funcionarios)));
                // A drawn key ≡ 14 mod 20 belongs to a deleted employee, so the next key is taken;
                // the min below keeps it within the employee range.
                if (f % 20 == 14)
                    ++f; // a live employee
                // A period starting at 19:00 ends at 07:00 the next day.
                const QDate fimD = h + 12 >= 24 ? d.addDays(1) : d;
                const int fimH = (h + 12) % 24;
                det.inteiro(0, ++m_idEscalaDet).inteiro(1, e).inteiro(2, std::min(f, m_e.funcionarios))
                    .data(3, d).hora(4, h * 3600).data(5, fimD).hora(6, fimH * 3600).executar();
                d = fimD;
                h = fimH;
            }
            // The schedule row is written after its periods because it takes the end of the last
            // one.
            esc.inteiro(0, e).texto(1, std::string(setores[e % 5]) + " " + std::to_string(e)).data(2, inicio)
                .hora(3, hora * 3600).data(4, d).hora(5, h * 3600).executar();
        }
        m_escalas = escalas;
    }

    // Counter sales over the whole history: single- and several-item, paid in
    // cash or by card, one in 25 bought by an employee (a pay deduction in
    // the employees' book, after the entries written by funcionarios()).
    void despesasAvulsas()
    {
        // The counter-sale deductions follow the entries written by funcionarios.
        m_idPagFunc = m_lancamentosFunc;
        Comando pag(m_b, "INSERT INTO FUNCIONARIO_PAGAMENTO (COD_GERAL_F_P, ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, "
                         "TIPO, DESCRICAO, VALOR, EXCLUIDO) VALUES (?, ?, ?, '-', ?, ?, 'N')");
        // Exactly one of cash, Visa credit and Visa debit gets the whole value; a sale to an
        // employee writes zero in all three because it is deducted from pay. The draw is made
        // either way, so the sequence does not depend on the buyer.
        auto meios = [&](Comando &c, int primeiro, std::int64_t valor, bool funcionario) {
            const int meio = m_s.ate(3); // cash, Visa credit, Visa debit
            for (int k = 0; k < 3; ++k)
                c.dinheiro(primeiro + k, !funcionario && k == meio ? valor : 0);
        };
        Comando d(m_b, "INSERT INTO DESPESA_AVULSA (ID_DESPESA_AVULSA, ID_P_S, QTD, VALOR_UNIT, COMANDA, USUARIO, "
                       "DATA, HORA, TAXA, DINHEIRO, VISA, DEBVISA, ID_FUNCIONARIO, DESCONTO, ACRESCIMO) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)");
        // Sale k is dated k × dias / despesas days after m_inicio, spreading the sales over the
        // whole history.
        for (int k = 0; k < m_e.despesas; ++k) {
            const Produto &p = m_produtos[size_t(m_s.ate(int(m_produtos.size())))];
            const int qtd = m_s.entre(1, 4);
            const std::int64_t taxa = p.pdv == 2 ? 1000 : 0; // the restaurant's 10 %
            const std::int64_t base = p.valor * qtd;
            // The 10 % is rounded half up to the cent: 5400 cents gives (5400 × 1000 + 5000) /
            // 10000 = 540, so 5940.
            const std::int64_t bruto = base + (base * taxa + 5000) / 10000;
            // Sales with k % 25 == 7 go to an employee, one in 25.
            const bool funcionario = m_e.funcionarios > 0 && k % 25 == 7;
            const int quem = funcionario ? 1 + m_s.ate(m_e.funcionarios) : 0;
            const QDate dia = m_inicio.addDays(int(std::int64_t(k) * m_e.dias / m_e.despesas));
            d.inteiro(0, k + 1)
                .inteiro(1, p.id)
                .inteiro(2, qtd)
                .dinheiro(3, p.valor)
                .inteiro(4, m_s.chance(30) ? m_s.entre(1, 999) : 0)
                .texto(5, recepcionista())
                .data(6, dia)
                .hora(7, segundosDoDia(7, 23))
                .dinheiro(8, taxa);
            meios(d, 9, bruto, funcionario);
            if (funcionario)
                d.inteiro(12, quem);
            else
                d.nulo(12);
            d.executar();
            // The same gross value goes to the employee's pay book as a discount, with the sale's
            // key in the description.
            if (funcionario)
                pag.inteiro(0, ++m_idPagFunc)
                    .inteiro(1, quem)
                    .data(2, dia)
                    .texto(3, "Despesa Avulsa Cód. " + std::to_string(k + 1) + " - PRODUTO " + std::to_string(p.id))
                    .dinheiro(4, bruto)
                    .executar();
        }

        Comando v(m_b, "INSERT INTO V_DESPESA_AVULSA (ID_V_DESPESA_AVULSA, USUARIO, DATA, HORA, DINHEIRO, VISA, "
                       "DEBVISA, ID_FUNCIONARIO, DESCONTO, ACRESCIMO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0)");
        Comando vi(m_b, "INSERT INTO V_I_DESPESA_AVULSA (ID_V_I_DESPESA_AVULSA, ID_V_DESPESA_AVULSA, ID_P_S, QTD, "
                        "VALOR_UNIT, COMANDA, TAXA) VALUES (?, ?, ?, ?, ?, 0, 0)");
        // Several-item sales use their own key spaces: k + 1 for the sale and m_idItemVarias for
        // its lines.
        for (int k = 0; k < m_e.despesasVarias; ++k) {
            const int linhas = m_s.entre(1, 4);
            std::int64_t total = 0;
            for (int l = 0; l < linhas; ++l) {
                const Produto &p = m_produtos[size_t(m_s.ate(int(m_produtos.size())))];
                const int qtd = m_s.entre(1, 3);
                // These lines carry no tax, so the total is price times quantity only.
                total += p.valor * qtd;
                vi.inteiro(0, ++m_idItemVarias).inteiro(1, k + 1).inteiro(2, p.id).inteiro(3, qtd).dinheiro(4, p.valor)
                    .executar();
            }
            // k % 25 == 11 picks the employees' share here, one in 25 again.
            const bool funcionario = m_e.funcionarios > 0 && k % 25 == 11;
            const int quem = funcionario ? 1 + m_s.ate(m_e.funcionarios) : 0;
            const QDate dia = m_inicio.addDays(int(std::int64_t(k) * m_e.dias / m_e.despesasVarias));
            v.inteiro(0, k + 1).texto(1, recepcionista()).data(2, dia).hora(3, segundosDoDia(7, 23));
            meios(v, 4, total, funcionario);
            if (funcionario)
                v.inteiro(7, quem);
            else
                v.nulo(7);
            v.executar();
            if (funcionario)
                pag.inteiro(0, ++m_idPagFunc)
                    .inteiro(1, quem)
                    .data(2, dia)
                    .texto(3, "Várias Despesas Avulsas Cód. " + std::to_string(k + 1))
                    .dinheiro(4, total)
                    .executar();
        }
    }

    void caixa()
    {
        // One row per shift with the running balance of each of the eight means after its
        // movements, the cash at opening, and the closing total.
        Comando turno(m_b, "INSERT INTO CAIXA (ID_CAIXA, DATA_ABERT, HORA_ABERT, TURNO, USUARIO, ATUAL, ATUAL_CARTAO, "
                           "ATUAL_DEBVISA, ATUAL_MASTER, ATUAL_DEBMASTER, ATUAL_HIPER, ATUAL_CHEQUE, ATUAL_NOTAS, "
                           "VALOR_ABERT, IP, DATA_FECHA, HORA_FECHA, VALOR_FECHA) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Comando ret(m_b, "INSERT INTO RET_CAIXA (ID_RET_CAIXA, DATA_RET, HORA_RET, VALOR, DESCRICAO, TIPO, USUARIO) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?)");
        Comando adic(m_b, "INSERT INTO ADIC_CAIXA (ID_ADIC_CAIXA, DATA_ADIC, HORA_ADIC, VALOR, DESCRICAO, TIPO, "
                          "USUARIO) VALUES (?, ?, ?, ?, ?, ?, ?)");
        const char *const tipos[] = {"Dinheiro", "Cartão de Crédito - Visa", "Cartão de Débito - Visa",
                                     "Cartão de Crédito - Mastercard", "Cartão de Débito - Mastercard",
                                     "Cartão de Crédito - Hipercard", "Pix / Cheque", "A Prazo"};
        // Running balances in cents, carried from shift to shift; they start with 500.00 in cash.
        std::array<std::int64_t, 8> saldo{};
        saldo[0] = 50000;
        int id = 0, idRet = 0, idAdic = 0;
        // Every day of the history through today; only today's first shift is written open.
        for (QDate d = m_inicio; d <= m_hoje; d = d.addDays(1)) {
            for (int t = 1; t <= 3; ++t) {
                const bool aberto = d == m_hoje;
                // Shifts open at 06:00, 14:00 and 22:00 and close 8 hours minus one minute later.
                const int abre = (t == 1 ? 6 : t == 2 ? 14 : 22) * 3600;
                const int fecha = abre + 8 * 3600 - 60;
                const std::int64_t abertura = saldo[0];
                // Moves a time past midnight to the next day: the 22:00 shift closes at 107940 s,
                // written as the next day at 05:59.
                const auto diaDe = [d](int segundos) { return segundos >= 86400 ? d.addDays(1) : d; };
                const char *usuario = recepcionista();
                if (!aberto) {
                    // What came in during the shift, then the withdrawals.
                    for (int m = 0; m < 8; ++m)
                        saldo[size_t(m)] += m_s.ate(m == 0 ? 150000 : 60000);
                    // Each past shift adds up to 1499.99 in cash and up to 599.99 per other means;
                    // half the afternoon shifts also get 50.00..300.00 of change.
                    if (t == 2 && m_s.chance(50)) {
                        const std::int64_t v = m_s.entre(50, 300) * 100;
                        saldo[0] += v;
                        adic.inteiro(0, ++idAdic).data(1, diaDe(abre + 3600)).hora(2, (abre + 3600) % 86400).dinheiro(3, v)
                            .texto(4, "TROCO PARA O CAIXA").texto(5, "Dinheiro").texto(6, usuario).executar();
                    }
                    // Cash above 500.00 is withdrawn ten minutes before closing, so each shift
                    // opens with at most that much.
                    const std::int64_t sangria = std::max<std::int64_t>(0, saldo[0] - 50000);
                    if (sangria > 0) {
                        saldo[0] -= sangria;
                        ret.inteiro(0, ++idRet).data(1, diaDe(fecha - 600)).hora(2, (fecha - 600) % 86400).dinheiro(3, sangria)
                            .texto(4, "SANGRIA - DEPÓSITO BANCÁRIO").texto(5, "Dinheiro").texto(6, usuario).executar();
                    }
                    // The night shift clears every non-cash balance five minutes before closing
                    // and records each clearing as a withdrawal.
                    if (t == 3)
                        for (int m = 1; m < 8; ++m)
                            if (saldo[size_t(m)] > 0) {
                                ret.inteiro(0, ++idRet).data(1, diaDe(fecha - 300)).hora(2, (fecha - 300) % 86400).dinheiro(3, saldo[size_t(m)])
                                    .texto(4, "REPASSE DA OPERADORA").texto(5, tipos[m]).texto(6, usuario).executar();
                                saldo[size_t(m)] = 0;
                            }
                }
                // The ATUAL columns take the balances after this shift's movements, and
                // VALOR_FECHA takes their sum.
                turno.inteiro(0, ++id).data(1, d).hora(2, abre).inteiro(3, t).texto(4, usuario);
                std::int64_t soma = 0;
                for (int m = 0; m < 8; ++m) {
                    turno.dinheiro(5 + m, saldo[size_t(m)]);
                    soma += saldo[size_t(m)];
                }
                turno.dinheiro(13, abertura).texto(14, "192.168.0." + std::to_string(10 + t));
                if (aberto) {
                    turno.nulo(15).nulo(16).nulo(17);
                } else {
                    // Only the night shift closes on the next day.
                    const QDate dataFecha = fecha >= 24 * 3600 ? d.addDays(1) : d;
                    turno.data(15, dataFecha).hora(16, fecha % (24 * 3600)).dinheiro(17, soma);
                }
                turno.executar();
                // Today's later shifts are never written.
                if (aberto)
                    break; // today: the first shift, open
            }
        }
        m_turnos = id;
        m_idRet = idRet;
        m_idAdic = idAdic;
    }

    void atualizacoes()
    {
        // The first-start row, then every day of the history up to yesterday.
        Comando a(m_b, "INSERT INTO ATUALIZACAO (ID_ATUALIZACAO, DATA) VALUES (?, ?)");
        int id = 0;
        // One row for each day from m_inicio to yesterday.
        for (QDate d = m_inicio; d < m_hoje; d = d.addDays(1))
            a.inteiro(0, ++id).data(1, d).executar();
        m_idAtualizacao = id;
    }

    void logs()
    {
        Comando l(m_b, "INSERT INTO LOG (ID_LOG, USUARIO, OPERACAO, DATA, HORA) VALUES (?, ?, ?, ?, ?)");
        const char *const operacoes[] = {
            "Entrou no Sistema", "Saiu do Sistema", "Incluiu Despesa ou Consumo -> Código %",
            "Incluiu Entrada de Hóspede -> Código %", "Realizou Saída de Hóspede -> Código %",
            "Incluiu Nova Reserva", "Alterou Cliente -> %", "Incluiu Cliente -> %", "Registrou Abertura do Caixa",
            "Registrou Fechamento do Caixa", "Retirou 100,00 do Caixa em Dinheiro! (SANGRIA)",
            "Alterou Reserva", "Imprimiu Extrato -> Código %", "Incluiu Item de Frigobar -> Código %"};
        // At scale 1, 1000000 / 1826 = 547 lines per day.
        const int porDia = std::max(1, m_e.logs / m_e.dias);
        int id = 0;
        for (QDate d = m_inicio; id < m_e.logs; d = d.addDays(1)) {
            // Days before yesterday get porDia lines; from yesterday on the rest all fall on that
            // day: 1825 × 547 = 998275 leaves 1725 for yesterday.
            const int hoje = std::min(porDia + (d < m_hoje.addDays(-1) ? 0 : m_e.logs), m_e.logs - id);
            // Lines are spread over the day: with 547 the step is 157 s, and line k falls in
            // [157k, 157k + 156], capped at 23:59:59.
            const int passo = std::max(1, 86000 / std::max(hoje, 1));
            for (int k = 0; k < hoje; ++k) {
                // A "%" in the text is replaced by a random code 1..150000.
                std::string op = operacoes[m_s.ate(14)];
                const auto pos = op.find('%');
                if (pos != std::string::npos)
                    op.replace(pos, 1, std::to_string(1 + m_s.ate(150000)));
                l.inteiro(0, ++id).texto(1, recepcionista()).texto(2, op).data(3, d)
                    .hora(4, std::min(86399, k * passo + m_s.ate(passo))).executar();
            }
        }
    }

    // Suppliers, and cheques written to them and taken from customers over
    // the five years: most cleared, some passed on, some voided, the recent
    // ones open.
    void cheques()
    {
        Comando forn(m_b, "INSERT INTO FORNECEDOR (ID_FORNECEDOR, TIPO_PESSOA, NOME) VALUES (?, 'J', ?)");
        for (int i = 1; i <= m_e.fornecedores; ++i)
            forn.inteiro(0, i)
                .texto(1, std::string("DISTRIBUIDORA ") + kSobrenomes[m_s.ate(60)] + " " + std::to_string(i))
                .executar();
        Comando ch(m_b, "INSERT INTO CHEQUE (COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, BANCO, ID_FORNECEDOR_CLIENTE, "
                        "VALOR, DATA_EMISSAO, PREDATADO, DATA_COMPENSACAO, REPASSADO, HISTORICO, TITULAR, "
                        "TIPO_CHEQUE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Comando anul(m_b, "INSERT INTO ANULACAO (ID_ANULACAO, COD_GERAL_CHEQUE) VALUES (?, ?)");
        const char *const bancos[] = {"BANCO DO BRASIL", "CAIXA", "ITAU", "BRADESCO", "SANTANDER", "SICOOB"};
        // Cheque voids continue the ANULACAO keys after the deleted employees; m_idAnulacao ends
        // as the last key.
        int anulados = m_idAnulacao; // ANULACAO rows after the deleted employees
        for (int i = 1; i <= m_e.cheques; ++i) {
            // Four cheques in ten are written to suppliers (TIPO_CHEQUE 'E'), the rest received
            // from customers ('R').
            const bool emitido = m_s.chance(40);
            // Issue dates advance linearly with i over the history; three in ten are post-dated
            // 1..60 days.
            const QDate emissao = m_inicio.addDays(int(std::int64_t(i) * m_e.dias / m_e.cheques));
            const QDate pre = emissao.addDays(m_s.chance(30) ? m_s.entre(1, 60) : 0);
            // A supplier key or a customer key, written as text.
            const int parte = emitido ? 1 + m_s.ate(m_e.fornecedores) : sortearCliente();
            ch.inteiro(0, i)
                .texto(1, numeroTexto(m_s.ate(99999), 5))
                .inteiro(2, 100000 + i)
                .texto(3, bancos[m_s.ate(6)])
                .texto(4, std::to_string(parte))
                .dinheiro(5, 5000 + m_s.ate(300000))
                .data(6, emissao)
                .data(7, pre);
            // A cheque whose date is less than 30 days before today, or in the future, is still
            // open and has no clearing date; the others cleared 1..5 days after it.
            const bool aberto = pre.daysTo(m_hoje) < 30;
            // Only closed cheques from customers can be passed on, one in ten of them, with a
            // person's name in REPASSADO.
            const bool repassado = !aberto && !emitido && m_s.chance(10);
            if (aberto)
                ch.nulo(8);
            else
                ch.data(8, pre.addDays(m_s.entre(1, 5)));
            ch.texto(9, repassado ? std::string(kNomes[m_s.ate(50)]) + " " + kSobrenomes[m_s.ate(60)] : "")
                .texto(10, emitido ? "PAGAMENTO DE FORNECEDOR" : "HOSPEDAGEM")
                .texto(11, std::string(kNomes[m_s.ate(50)]) + " " + kSobrenomes[m_s.ate(60)])
                .texto(12, emitido ? "E" : "R")
                .executar();
            // About one cheque in fifty is voided.
            if (m_s.chance(2))
                anul.inteiro(0, m_idAnulacao = ++anulados).inteiro(1, i).executar();
        }
    }

    void geradores()
    {
        // Each generator is set to the last key written, so the program's next key follows it.
        auto definir = [&](const char *gen, long valor) {
            m_b.imediato(std::string("SET GENERATOR ") + gen + " TO " + std::to_string(valor));
        };
        definir("GEN_ID_USUARIO", 9);
        definir("GEN_ID_TIPO_UH", 12);
        definir("GEN_ID_UH", m_e.quartos);
        // Customer keys run from 2 to clientes + 1.
        definir("GEN_ID_CLIENTE", m_e.clientes + 1);
        definir("GEN_ID_P_S", long(m_produtos.size()) + 1);
        definir("GEN_ID_ITEM", 20);
        definir("GEN_ID_FORNECEDOR", m_e.fornecedores);
        definir("GEN_ID_CHEQUE", m_e.cheques);
        definir("GEN_ID_ANULACAO", m_idAnulacao);
        definir("GEN_ID_ITEM_HISTORICO", m_itensHistorico);
        definir("GEN_ID_PADRAO_ITEM", 48);
        definir("GEN_ID_PADRAO_PS", 36);
        definir("GEN_ID_RESERVA", long(m_reservas.size()));
        definir("GEN_ID_WALK_IN", long(m_estadias.size()));
        definir("GEN_ID_HOSPEDE", m_idHosp);
        definir("GEN_ID_VEICULO", m_idVeic);
        definir("GEN_ID_OCUPACAO", m_idNoite);
        definir("GEN_ID_DESPESA_UH", m_idDesp);
        definir("GEN_ID_CAIXA", m_turnos);
        definir("GEN_ID_RET_CAIXA", m_idRet);
        definir("GEN_ID_ADIC_CAIXA", m_idAdic);
        definir("GEN_ID_ATUALIZACAO", m_idAtualizacao);
        definir("GEN_ID_LOG", m_e.logs);
        definir("GEN_ID_NOTA", m_idNota);
        definir("GEN_ID_FUNCIONARIO", m_e.funcionarios);
        definir("GEN_ID_FUNCIONARIO_PAGAMENTO", m_idPagFunc);
        definir("GEN_ID_ESCALA", m_escalas);
        definir("GEN_ID_ESCALA_DET", m_idEscalaDet);
        definir("GEN_ID_DESPESA_AVULSA", m_e.despesas);
        definir("GEN_ID_V_DESPESA_AVULSA", m_e.despesasVarias);
        definir("GEN_ID_V_I_DESPESA_AVULSA", m_idItemVarias);
        definir("GEN_ID_MESA", m_e.mesas);
        definir("GEN_ID_CHECK_IN", m_idAbertura);
        definir("GEN_ID_CONSUMO", m_idPedido);
        definir("GEN_ID_PONTO", m_idPonto);
    }

    // The restaurant: its tables, years of openings handed over with their
    // order lines, and half the tables open at the end of the last evening
    // with lines the kitchen has not finished. The lines of the past are as
    // the program leaves them: those of products outside the kitchen queue
    // done when their account ended, the dishes done by the kitchen, but for
    // some dishes of the last two evenings paid before the kitchen concluded
    // them (still in its queue).
    void restaurante()
    {
        // prices of the menu that comes with the database (products 1 to 20)
        static const std::int64_t precos[] = {400,  450,  600,  900,  950,  1800, 500,  2990, 5490, 4990,
                                              4690, 3690, 6990, 1000, 900,  5990, 2800, 2600, 3400, 3600};
        // its ORDEM_PEDIDOS: the products listed in the kitchen queue
        static const bool naFila[] = {false, false, false, true, false, true,  true,  true,  true,  true,
                                      true,  true,  false, false, false, false, true, true,  true,  true};
        // Drawn with ate(8), so the empty note comes up four times in eight.
        static const char *const notas[] = {"", "", "", "SEM CEBOLA", "BEM PASSADO", "SEM GELO", "POUCO SAL", ""};
        Comando abertura(m_b, "INSERT INTO CHECK_IN (ID_CHECK_IN, DATA_ENTRADA, HORA_ENTRADA, ID_FUNCIONARIO, "
                              "DATA_SAIDA, HORA_SAIDA, ID_MESA) VALUES (?, ?, ?, ?, ?, ?, ?)");
        Comando pedido(m_b, "INSERT INTO CONSUMO (ID_CONSUMO, ID_PRODUTO, ID_CHECK_IN, QTD, VALOR_UNIT, DATA, HORA, "
                            "VIAGEM, TAXA_EMBALAGEM, OBS, CONCLUIDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)");
        // The last opening of each table, by table key from 1; it becomes MESA.ID_CHECK_IN.
        std::vector<long> ultima(size_t(m_e.mesas) + 1, 0);
        std::vector<std::string> cliente(size_t(m_e.mesas) + 1);
        // Tables 1 to mesas/2 are left open, three lines each, and those lines are kept back from
        // the past ones.
        const int abertasAgora = m_e.mesas / 2;
        const int linhasAgora = abertasAgora * 3;
        const QDate ontem = m_hoje.addDays(-1);
        // `pendentes`: the percentage of dishes the kitchen has not concluded.
        auto linhas = [&](long idAbertura, const QDate &dia, int hora, int n, bool encerrada, int pendentes) {
            // A line takes a random product from 1..20 and comes 5 minutes after the one before
            // it.
            for (int k = 0; k < n; ++k) {
                const int produto = 1 + m_s.ate(20);
                const bool peso = produto == 13 || produto == 16;
                // Products 13 and 16 take 200..899 thousandths and the others 1 to 3 whole units.
                const std::int64_t qtd = peso ? 200 + m_s.ate(700) : 1000 * (1 + m_s.ate(3)); // thousandths
                // A product in the kitchen queue is done unless the pendentes percentage draws it;
                // any other product is done only if the account ended.
                const bool feita = naFila[produto - 1] ? !m_s.chance(pendentes) : encerrada;
                // Thousandths divided by ten are sent with scale -2, so 450 thousandths is written
                // as 0.45.
                pedido.inteiro(0, ++m_idPedido).inteiro(1, produto).inteiro(2, idAbertura).dinheiro(3, qtd / 10)
                    .dinheiro(4, precos[produto - 1]).data(5, dia).hora(6, std::min(86399, hora + 300 * k))
                    .texto(7, m_s.chance(10) ? "S" : "N").texto(8, notas[m_s.ate(8)])
                    .texto(9, feita ? "S" : "N").executar();
                m_b.talvezConfirmar();
            }
        };
        // Openings of the past, handed over the same evening.
        long restantes = std::max(0, m_e.pedidos - linhasAgora);
        // Past openings of 1..7 lines each until the quota is used, on random tables and days from
        // yesterday back; each ends an hour after it starts.
        while (restantes > 0) {
            const int mesa = 1 + m_s.ate(m_e.mesas);
            const QDate dia = m_hoje.addDays(-1 - m_s.ate(m_e.dias));
            const int entrada = segundosDoDia(11, 22);
            const int n = int(std::min<long>(restantes, 1 + m_s.ate(7)));
            abertura.inteiro(0, ++m_idAbertura).data(1, dia).hora(2, entrada).texto(3, "1").data(4, dia)
                .hora(5, std::min(86399, entrada + 3600)).inteiro(6, mesa).executar();
            // Openings of the last two days leave one queued dish in five unfinished.
            linhas(m_idAbertura, dia, entrada, n, true, dia >= m_hoje.addDays(-2) ? 20 : 0);
            // The open tables are written after this loop, so their current opening overwrites a
            // past one here.
            ultima[size_t(mesa)] = m_idAbertura;
            restantes -= n;
        }
        // Tables open now.
        for (int mesa = 1; mesa <= abertasAgora; ++mesa) {
            // Opened yesterday evening, with no end, and seven queued dishes in ten still in the
            // queue.
            const int entrada = segundosDoDia(19, 22);
            abertura.inteiro(0, ++m_idAbertura).data(1, ontem).hora(2, entrada).texto(3, "1").nulo(4).nulo(5)
                .inteiro(6, mesa).executar();
            linhas(m_idAbertura, ontem, entrada, 3, false, 70);
            ultima[size_t(mesa)] = m_idAbertura;
            cliente[size_t(mesa)] = m_s.chance(50) ? "CLIENTE ESPECIAL"
                                                    : std::string(kNomes[m_s.ate(50)]) + " " + kSobrenomes[m_s.ate(60)];
        }
        Comando mesa(m_b, "INSERT INTO MESA (ID_MESA, DESCRICAO, STATUS, CLIENTE, ID_CHECK_IN, AGUARDANDO_PAG) "
                          "VALUES (?, ?, ?, ?, ?, ?)");
        // Open tables get status 'O' and a name; every table with any opening points at its last
        // one.
        for (int m = 1; m <= m_e.mesas; ++m) {
            const bool aberta = m <= abertasAgora;
            mesa.inteiro(0, m).texto(1, "MESA " + std::to_string(m)).texto(2, aberta ? "O" : "L");
            if (cliente[size_t(m)].empty())
                mesa.nulo(3);
            else
                mesa.texto(3, cliente[size_t(m)]);
            if (ultima[size_t(m)])
                mesa.inteiro(4, ultima[size_t(m)]);
            else
                mesa.nulo(4);
            // One open table in ten is waiting for payment.
            mesa.texto(5, aberta && m_s.chance(10) ? "S" : "N").executar();
        }
        m_pedidos = m_idPedido;
    }

    Banco &m_b;
    Sorteio m_s;
    QDate m_hoje, m_inicio;
    Escala m_e;
    std::array<std::array<std::int64_t, 4>, 12> m_tarifas{};
    std::array<std::array<Produto, 3>, 12> m_padraoPs{};
    std::vector<int> m_tipoUH;
    std::vector<char> m_situacao;
    std::vector<Produto> m_produtos;
    std::vector<std::string> m_nomesClientes;
    std::vector<Estadia> m_estadias;
    std::vector<Reserva> m_reservas;
    int m_abertas = 0, m_itensHistorico = 0, m_idAtualizacao = 0;
    int m_idAnulacao = 0;
    long m_hospedes = 0, m_veiculos = 0, m_noites = 0, m_consumos = 0, m_diasReservados = 0, m_turnos = 0;
    long m_idNota = 0;
    long m_lancamentosFunc = 0; // entries of funcionarios()
    std::vector<bool> m_batePonto; // live employees who punch the time clock
    long m_idPonto = 0;
    long m_idPagFunc = 0, m_idItemVarias = 0;
    std::vector<std::int64_t> m_salarios, m_taxasInss; // per employee, in cents
    long m_escalas = 0, m_idEscalaDet = 0;
    long m_idNoite = 0, m_idDesp = 0, m_idHosp = 0, m_idVeic = 0, m_idRet = 0, m_idAdic = 0;
    long m_idAbertura = 0, m_idPedido = 0, m_pedidos = 0;
};

// Index statistics as a restore would leave them, so that the optimizer
// sees the sizes of the tables.
void recalcularEstatisticas(Banco &b)
{
    // Runs on user indices only, in one transaction, after the data is committed.
    b.iniciar();
    // TRIM removes the padding of the index names so they can be quoted exactly.
    const auto indices = b.textos("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    for (const std::string &i : indices)
        b.imediato("SET STATISTICS INDEX \"" + i + "\"");
    b.confirmar();
}

// Exit status 2 for any usage error.
int uso()
{
    std::cerr << "uso: gerar_banco BANCO [--semente N] [--hoje AAAA-MM-DD] [--escala F]\n"
                 "  BANCO: um banco recém-criado a partir de database/ (scripts/create-db)\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return uso();
    std::string caminho;
    std::uint64_t semente = 20261210;
    QDate hoje(2026, 12, 10);
    double escala = 1.0;
    // Options take the next argument; any other word not starting with "-" is the database, the
    // last one winning, and an unknown option or one missing its value ends with usage.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--semente" && i + 1 < argc)
            semente = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--hoje" && i + 1 < argc)
            hoje = QDate::fromString(QString::fromLatin1(argv[++i]), Qt::ISODate);
        else if (a == "--escala" && i + 1 < argc)
            escala = std::atof(argv[++i]);
        else if (!a.empty() && a[0] != '-')
            caminho = a;
        else
            return uso();
    }
    // A path, a valid --hoje and a positive scale are required.
    if (caminho.empty() || !hoje.isValid() || escala <= 0)
        return uso();
    Escala e;
    // Each scaled count has a floor, so a tiny scale still gives a usable database.
    e.clientes = std::max(100, int(e.clientes * escala));
    e.reservas = std::max(2000, int(e.reservas * escala));
    e.logs = std::max(2000, int(e.logs * escala));
    e.cheques = std::max(1000, int(e.cheques * escala));
    e.dias = std::max(60, int(e.dias * escala));
    e.funcionarios = std::max(20, int(e.funcionarios * escala));
    e.lancamentosFuncionarios = std::max(1000, int(e.lancamentosFuncionarios * escala));
    e.despesas = std::max(500, int(e.despesas * escala));
    e.despesasVarias = std::max(100, int(e.despesasVarias * escala));
    e.pedidos = std::max(2000, int(e.pedidos * escala));
    e.historicoItens = std::max(2000, int(e.historicoItens * escala));
    e.notasFiscais = std::max(100, int(e.notasFiscais * escala));

    const auto t0 = std::chrono::steady_clock::now();
    std::printf("gerando o banco %s (semente %llu, hoje %s)\n", caminho.c_str(),
                static_cast<unsigned long long>(semente), hoje.toString(Qt::ISODate).toLatin1().constData());
    {
        // Forced writes off while loading; the Banco is destroyed at the end of this block, which
        // commits and detaches before the second attach.
        Banco b(caminho, false);
        b.iniciar();
        // The count is read as text through textos, which reads text columns only; a database with
        // stays is refused, so generated keys never collide with old ones.
        const auto estadias = b.textos("SELECT CAST(COUNT(*) AS VARCHAR(20)) FROM WALK_IN");
        b.confirmar();
        if (estadias.empty() || estadias[0] != "0") {
            std::cerr << "o banco já tem estadias: use um banco recém-criado\n";
            return 1;
        }
        Gerador g(b, semente, hoje, e);
        g.rodar();
        const auto t1 = std::chrono::steady_clock::now();
        // Run after every stage so the statistics cover all the rows.
        recalcularEstatisticas(b);
        std::printf("  %-52s %6.1f s\n", "estatísticas dos índices",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count());
        g.resumo();
    }
    {
        // Forced writes back on, as a live database keeps them.
        Banco b(caminho, true);
    }
    // Total time from the start, the restoring of forced writes included.
    std::printf("banco gerado em %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    return 0;
}
