// Corrections of a stay: moving it to another room (both rooms' states, the
// room items rebuilt), the rate limits and the arrival-day night rewrite, the
// guests and the persons, the charged nights, the payment redistributed over
// the means with the shift's exact columns, the cancellation (stock, guests,
// room, shift), the invoice flag, the responsible customer, the time limits
// across midnight, and two workstations correcting one stay at once.
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "rooms/EstadoUH.h"
#include "stays/Correcoes.h"
#include "stays/Pagamentos.h"
#include "support/TelasTeste.h"

#include <chrono>
#include <future>
#include <thread>

using namespace Correcoes;

namespace {

const QDate kHoje(2026, 3, 10);

Dinheiro reais(const char *t) { return Dinheiro::deTextoOuErro(QString::fromUtf8(t)); }

class Correcoes_ : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        // The clock is pinned before any data is created, so code reading Relogio sees kHoje at
        // 10:30 in every test and the time-limit and arrival-day rules never depend on the real
        // date.
        Relogio::definir(QDateTime(kHoje, QTime(10, 30)));
        // Rates and floors are given per number of persons, one to four. tabelaDiaria(uh101, 2)
        // later yields 150,00 and 130,00, the second entry of each array, so entry k holds k+1
        // persons. LUXO has no floor for four persons, and SUITE prices only one and two.
        luxo = tipoUH("LUXO", "LX", {"100,00", "150,00", "180,00", "200,00"}, {"90,00", "130,00", "160,00", "0,00"});
        suite = tipoUH("SUITE", "ST", {"200,00", "250,00", "0,00", "0,00"}, {"0,00", "0,00", "0,00", "0,00"});
        // Room 101 starts as 'O' because every stay built by estadia() is placed there. Rooms 102
        // and 201 start as 'L' and serve as targets of a room change.
        uh101 = quarto("101", luxo, "O");
        uh102 = quarto("102", luxo, "L");
        uh201 = quarto("201", suite, "L");
        // The second argument goes to EXCLUIDO. "N" is the state the customer test accepts, while
        // "R" and "S" draw the restriction and negativação refusals there.
        ana = cliente("ANA D'ÁVILA", "N");
        toalha = item("TOALHA");
        lencol = item("LENÇOL");
        roupao = item("ROUPÃO");
        // ÁGUA and CERVEJA carry stock 20 and 10. PIZZA has stock 0 and FAB_PROPRIA 'S', and the
        // cancellation test expects its stock to stay untouched.
        agua = produto("ÁGUA", 20, "N");
        cerveja = produto("CERVEJA", 10, "N");
        pizza = produto("PIZZA", 0, "S");
        // This is the single open shift (DATA_FECHA null). Payments booked by pagar() land in it,
        // and caixa() and caixaIgualEstadias() read it.
        banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, USUARIO) VALUES (?, 'ADMIN')"), {kHoje});
    }
    void TearDown() override
    {
        // The pinned clock is released before the base teardown, so no later test inherits kHoje.
        Relogio::liberar();
        TelasTeste::TearDown();
    }

    // Inserts a room type and returns its generated key. Amounts pass through reais().paraBanco(),
    // so the database holds exactly what the application's parser produced from the typed text.
    qint64 tipoUH(const char *nome, const char *abrev, std::array<const char *, 4> p, std::array<const char *, 4> m)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV, P1, P2, P3, P4, P1MIN, P2MIN, P3MIN, P4MIN) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID_TIPO_UH"),
                   {QString::fromUtf8(nome), QString::fromUtf8(abrev), reais(p[0]).paraBanco(),
                    reais(p[1]).paraBanco(), reais(p[2]).paraBanco(), reais(p[3]).paraBanco(),
                    reais(m[0]).paraBanco(), reais(m[1]).paraBanco(), reais(m[2]).paraBanco(),
                    reais(m[3]).paraBanco()})
            .toLongLong();
    }
    // Creates a room of the given type with the given SITUACAO and returns its key. The stays and
    // the room-change tests look rooms up by these keys.
    qint64 quarto(const char *numero, qint64 tipo, const char *situacao)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO, SITUACAO) VALUES (?, ?, ?) RETURNING ID_UH"),
                   {tipo, QString::fromUtf8(numero), QString::fromUtf8(situacao)})
            .toLongLong();
    }
    // Person type 'F' and an empty CNPJ_CPF are fixed; only the name and EXCLUIDO vary between
    // customers.
    qint64 cliente(const char *nome, const char *excluido)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, CNPJ_CPF, EXCLUIDO) VALUES (?, 'F', '', ?) "
                                  "RETURNING ID_CLIENTE"),
                   {QString::fromUtf8(nome), QString::fromUtf8(excluido)})
            .toLongLong();
    }
    qint64 item(const char *nome)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO ITEM (DESCRICAO) VALUES (?) RETURNING ID_ITEM"), {QString::fromUtf8(nome)})
            .toLongLong();
    }
    // Every product costs 5; only stock and FAB_PROPRIA vary, which is what the cancellation's
    // stock return depends on.
    qint64 produto(const char *nome, int estoque, const char *propria)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (DESCRICAO, VALOR, ESTOQUE, FAB_PROPRIA) "
                                  "VALUES (?, 5, ?, ?) RETURNING ID_P_S"),
                   {QString::fromUtf8(nome), estoque, QString::fromUtf8(propria)})
            .toLongLong();
    }
    // An open stay of `pessoas` guests in room 101 arrived at `chegada`.
    qint64 estadia(int pessoas = 2, const char *diaria = "150,00", const QDateTime &chegada = QDateTime(kHoje, QTime(9, 0)))
    {
        // Departure is two days after arrival, at 12:00. So a stay arriving at kHoje-1 still holds
        // kHoje+1, which the nights test relies on. Every stay uses customer ana and room 101, so
        // several stays can share that room.
        const qint64 id = banco()
                              .valor(QStringLiteral("INSERT INTO WALK_IN (DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, "
                                                    "HORA_SAIDA, ID_CLIENTE, ID_UH, QTD_ADULTOS, VALOR_DIARIA) VALUES "
                                                    "(?, ?, ?, '12:00', ?, ?, ?, ?) RETURNING ID_WALK_IN"),
                                     {chegada.date(), chegada.time(), chegada.date().addDays(2), ana, uh101, pessoas,
                                      reais(diaria).paraBanco()})
                              .toLongLong();
        // One guest row is written per person, named "HÓSPEDE n" so the guest tests can tell the
        // rows apart. The count matches QTD_ADULTOS.
        for (int i = 0; i < pessoas; ++i)
            banco().executar(QStringLiteral("INSERT INTO HOSPEDE (ID_ENTRADA, NOME) VALUES (?, ?)"),
                             {id, QStringLiteral("HÓSPEDE %1").arg(i + 1)});
        // The arrival night carries the stay's rate and person count. The rate tests rewrite this
        // row, and the motel test treats it as the check-in night.
        banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, ?, ?)"),
                         {id, chegada.date(), reais(diaria).paraBanco(), pessoas});
        return id;
    }
    // Payments booked as the stay screens book them (shift and stay).
    void pagar(qint64 id, std::initializer_list<std::pair<MeioCaixa, const char *>> valores, bool adiantado)
    {
        Pagamentos::Valores v;
        for (const auto &[m, t] : valores)
            v[m] = reais(t);
        // The payment is booked through Pagamentos::lancar, with adiantado telling an advance from
        // a settlement. The tests then read both the shift columns and the stay columns it filled.
        Pagamentos::lancar(banco(), id, v, adiantado);
    }
    void fechar(qint64 id, const QDate &saida, const QTime &hora)
    {
        // Closes the stay by flag and departure time only; the money columns written by pagar()
        // stay as they were.
        banco().executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'S', DATA_SAIDA = ?, HORA_SAIDA = ? "
                                        "WHERE ID_WALK_IN = ?"),
                         {saida, hora, id});
    }
    Estadia lida(qint64 id) { return *Correcoes::ler(banco(), id); }
    Linha walkIn(qint64 id) { return banco().ler(QStringLiteral("SELECT * FROM WALK_IN WHERE ID_WALK_IN = ?"), {id}); }
    // Only the open shift is read. Once a case closes it, this helper finds no row, which is why
    // the payment refusal test reads CAIXA without the filter.
    Linha caixa() { return banco().ler(QStringLiteral("SELECT * FROM CAIXA WHERE DATA_FECHA IS NULL")); }
    QString situacao(qint64 uh)
    {
        return banco().valor(QStringLiteral("SELECT SITUACAO FROM UH WHERE ID_UH = ?"), {uh}).toString();
    }
    qint64 estoque(qint64 p)
    {
        return banco().valor(QStringLiteral("SELECT ESTOQUE FROM PRODUTOS_SERVICOS WHERE ID_P_S = ?"), {p}).toLongLong();
    }
    QStringList logs()
    {
        QStringList r;
        // Each row is joined as OPERACAO|ANTES|DEPOIS in insertion order. A log with empty before
        // and after texts therefore ends in "||", and expected lists must follow write order.
        for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT OPERACAO, ANTES, DEPOIS FROM LOG ORDER BY ID_LOG")))
            r << l.texto(QStringLiteral("OPERACAO")) + QLatin1Char('|') + l.texto(QStringLiteral("ANTES"))
                    + QLatin1Char('|') + l.texto(QStringLiteral("DEPOIS"));
        return r;
    }
    // Every balance of the open shift equals what the stays hold in that means.
    void caixaIgualEstadias()
    {
        const Linha cx = caixa();
        // For each means, the open shift's column is compared with that means' stay column summed
        // over every WALK_IN row, closed or cancelled ones included. This holds only while all
        // payments went into this one shift; the two-shift test checks its columns directly
        // instead.
        for (const DadosMeioCaixa &m : meiosCaixa()) {
            const Dinheiro estadias =
                banco()
                    .ler(QStringLiteral("SELECT SUM(%1) AS V FROM WALK_IN").arg(Pagamentos::colunaEstadia(m.meio)))
                    .dinheiro(QStringLiteral("V"));
            EXPECT_EQ(cx.dinheiro(m.coluna).formatado(), estadias.formatado()) << m.coluna.toStdString();
        }
    }

    // These keys are set by SetUp and stay 0 until then.
    qint64 luxo = 0, suite = 0, uh101 = 0, uh102 = 0, uh201 = 0, ana = 0;
    qint64 toalha = 0, lencol = 0, roupao = 0, agua = 0, cerveja = 0, pizza = 0;
};

// ---------------------------------------------------------------- room

TEST_F(Correcoes_, MudancaDeUHOcupaANovaPoeAAntigaEmManutencaoERefazOsItens)
{
    // The stay starts with nine towels and nine beers. The rebuilt lists can then be told apart
    // from what was there before the move.
    const qint64 id = estadia();
    banco().executar(QStringLiteral("INSERT INTO ITEM_ENTRADA (ID_ENTRADA, ID_ITEM, QTD) VALUES (?, ?, 9)"), {id, toalha});
    banco().executar(QStringLiteral("INSERT INTO PS_ENTRADA (ID_ENTRADA, ID_P_S, QTD, VALOR) VALUES (?, ?, 9, 1)"),
                     {id, cerveja});
    // The suite's standards: two towels and three waters by type, one sheet
    // in room 201 itself; a deleted item and the room's own minibar stay out.
    banco().executar(QStringLiteral("INSERT INTO PADRAO_ITEM (ID_TIPO_UH, ID_ITEM, QTD) VALUES (?, ?, 2)"), {suite, toalha});
    // The suite's four bathrobes are cancelled by the ANULACAO row on the next line, so they must
    // not reach the stay.
    banco().executar(QStringLiteral("INSERT INTO PADRAO_ITEM (ID_TIPO_UH, ID_ITEM, QTD) VALUES (?, ?, 4)"), {suite, roupao});
    banco().executar(QStringLiteral("INSERT INTO ANULACAO (ID_ITEM) VALUES (?)"), {roupao});
    banco().executar(QStringLiteral("INSERT INTO PADRAO_UH (ID_UH, ID_ITEM, QTD) VALUES (?, ?, 1)"), {uh201, lencol});
    banco().executar(QStringLiteral("INSERT INTO PADRAO_PS (ID_TIPO_UH, ID_P_S, VALOR, QTD) VALUES (?, ?, 4.5, 3)"),
                     {suite, agua});
    // The pizza is room 201's own product standard; the expected product list below leaves it out.
    banco().executar(QStringLiteral("INSERT INTO PADRAO_PS_UH (ID_UH, ID_PS, QTD) VALUES (?, ?, 1)"), {uh201, pizza});

    // The fourth argument is the new room's label, which becomes the log's DEPOIS "UH 201 / ST".
    // The fifth is the maintenance reason recorded on the old room.
    const Resultado r = alterarUH(banco(), lida(id), uh201, QStringLiteral("201 / ST"), QStringLiteral("AR QUEBRADO"));
    EXPECT_TRUE(r.feito);
    EXPECT_EQ(r.mensagem, kMsgUHAlterada);
    EXPECT_EQ(walkIn(id).inteiro(QStringLiteral("ID_UH")), uh201);
    EXPECT_EQ(situacao(uh201), QStringLiteral("O"));
    // The old room goes to 'M' rather than back to 'L', and the reason lands in its MANUTENCAO
    // column.
    EXPECT_EQ(situacao(uh101), QStringLiteral("M"));
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT MANUTENCAO FROM UH WHERE ID_UH = ?"), {uh101}).toString(),
              QStringLiteral("AR QUEBRADO"));
    QStringList itens;
    for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT ID_ITEM, QTD FROM ITEM_ENTRADA WHERE ID_ENTRADA = ? "
                                                          "ORDER BY ID_ITEM"),
                                           {id}))
        itens << QStringLiteral("%1x%2").arg(l.inteiro(QStringLiteral("ID_ITEM"))).arg(l.inteiro(QStringLiteral("QTD")));
    // The expected items are 2 towels from the type and 1 sheet from the room itself, ordered by
    // key. toalha is created before lencol in SetUp, so its key sorts first. The nine earlier
    // towels are gone, so the list is replaced, not merged.
    EXPECT_EQ(itens, (QStringList{QStringLiteral("%1x2").arg(toalha), QStringLiteral("%1x1").arg(lencol)}));
    const QList<Linha> ps = banco().lerTodas(QStringLiteral("SELECT * FROM PS_ENTRADA WHERE ID_ENTRADA = ?"), {id});
    // Only the type's three waters remain. The nine beers are gone, and the standard's value 4.5
    // reads back as 4,50.
    ASSERT_EQ(ps.size(), 1);
    EXPECT_EQ(ps[0].inteiro(QStringLiteral("ID_P_S")), agua);
    EXPECT_EQ(ps[0].inteiro(QStringLiteral("QTD")), 3);
    EXPECT_EQ(ps[0].dinheiro(QStringLiteral("VALOR")), reais("4,50"));
    const QString n = QString::number(id);
    // Two logs are written in order: the move, with the old and new room labels, then the
    // maintenance record with empty before and after texts.
    EXPECT_EQ(logs(), (QStringList{QStringLiteral("Alterou UH de Hóspede Entrada N.º -> (") + n + QStringLiteral(")|UH 101|UH 201 / ST"),
                                   QStringLiteral("Registrou Manutenção da UH 101 - AR QUEBRADO||")}));
}

TEST_F(Correcoes_, MudancaDeUHRecusadaNaoMudaNada)
{
    const qint64 id = estadia();
    banco().executar(QStringLiteral("INSERT INTO ITEM_ENTRADA (ID_ENTRADA, ID_ITEM, QTD) VALUES (?, ?, 9)"), {id, toalha});
    // The snapshot e is taken once, before any case. Later cases change the database under it, as
    // another workstation would.
    const Estadia e = lida(id);
    // mudou tells whether a refusal came from data that changed since e was read (the last two
    // cases) rather than from the input (the first two).
    const struct {
        const char *caso;
        qint64 uh;
        const char *motivo;
        std::function<void()> antes;
        QString mensagem;
        bool mudou;
    } casos[] = {
        {"sem UH", 0, "X", {}, kMsgSelecioneUH, false},
        {"sem motivo", uh102, "  ", {}, kMsgInformeMotivoUH, false},
        // Another workstation checked a guest into 102 after the panel listed it.
        {"UH ocupada", uh102, "X",
         [&] { banco().executar(QStringLiteral("UPDATE UH SET SITUACAO = 'O' WHERE ID_UH = ?"), {uh102}); },
         EstadoUH::mensagemSituacaoMudou(QStringLiteral("102")), true},
        // Another workstation already moved the stay.
        {"estadia movida", uh201, "X",
         [&] { banco().executar(QStringLiteral("UPDATE WALK_IN SET ID_UH = ? WHERE ID_WALK_IN = ?"), {uh102, id}); },
         kMsgEntradaMudou, true},
    };
    // Cases run in order on the same data, and their changes persist. After "UH ocupada", room 102
    // stays 'O'. "estadia movida" then points the stay at 102 while e still names 101.
    for (const auto &c : casos) {
        if (c.antes)
            c.antes();
        // The room is read after antes runs, so the check below proves alterarUH wrote nothing,
        // even when antes itself moved the stay.
        const qint64 uhAntes = walkIn(id).inteiro(QStringLiteral("ID_UH"));
        const Resultado r = alterarUH(banco(), e, c.uh, QStringLiteral("X"), QString::fromUtf8(c.motivo));
        EXPECT_FALSE(r.feito) << c.caso;
        EXPECT_EQ(r.mensagem, c.mensagem) << c.caso;
        EXPECT_EQ(r.mudou, c.mudou) << c.caso;
        EXPECT_EQ(walkIn(id).inteiro(QStringLiteral("ID_UH")), uhAntes) << c.caso;
        // No refusal changes either room's state or drops the old items, whether the cause is bad
        // input or a concurrent change.
        EXPECT_EQ(situacao(uh101), QStringLiteral("O")) << c.caso;
        EXPECT_EQ(situacao(uh201), QStringLiteral("L")) << c.caso;
        EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM ITEM_ENTRADA WHERE ID_ENTRADA = ?"), {id}).toInt(), 1)
            << c.caso;
        EXPECT_TRUE(logs().isEmpty()) << c.caso;
    }
}

// ---------------------------------------------------------------- rate

TEST_F(Correcoes_, LimitesDaDiaria)
{
    // LUXO for two persons: 150,00, floor 130,00; discount limit 10% (135,00).
    const Tabela duas{reais("150,00"), reais("130,00")};
    // With a zero table for five persons, every positive rate lies above it.
    const Tabela cinco{}; // five or more persons: no table rate
    const Tabela cara{reais("1.500,00"), reais("1.200,00")};
    // The lower limit is the greater of 10% below the standard (150,00 gives 135,00) and the
    // floor. With floor 140,00, the rate 139,99 is refused although it is above 135,00. A customer
    // minimum of 140,00 refuses 139,99 and admits 140,00. 150,01 exceeds the table unless
    // diariaMaior is "S".
    const struct {
        const char *caso;
        Tabela t;
        const char *novo;
        const char *minCliente;
        bool movimentos;
        const char *diariaMaior;
        QString recusa;
    } casos[] = {
        {"no limite do desconto", duas, "135,00", "0,00", false, "N", {}},
        {"abaixo do desconto", duas, "134,99", "0,00", false, "N", kMsgLimiteDesconto},
        {"piso acima do desconto", {reais("150,00"), reais("140,00")}, "139,99", "0,00", false, "N", kMsgLimiteDesconto},
        {"mínimo do cliente", duas, "139,99", "140,00", false, "N", kMsgLimiteDesconto},
        {"no mínimo do cliente", duas, "140,00", "140,00", false, "N", {}},
        {"acima da tabela", duas, "150,01", "0,00", false, "N", kMsgDiariaMaior},
        {"acima da tabela permitido", duas, "400,00", "0,00", false, "S", {}},
        {"cinco pessoas sem tabela", cinco, "1,00", "140,00", false, "N", kMsgDiariaMaior},
        {"cinco pessoas com maior permitido", cinco, "1,00", "140,00", false, "S", {}},
        {"milhar", cara, "1.350,00", "0,00", false, "N", {}},
        {"milhar abaixo", cara, "1.349,99", "0,00", false, "N", kMsgLimiteDesconto},
        {"movimentos passa tudo", duas, "0,01", "140,00", true, "N", {}},
        {"movimentos acima", duas, "999,00", "0,00", true, "N", {}},
    };
    // The "milhar" cases exercise the thousands separator: 1.500,00 less 10% is 1.350,00, which is
    // admitted, while 1.349,99 is refused. With movimentos every rate passes, even 0,01 under a
    // 140,00 minimum. With no table and diariaMaior "S", 1,00 passes despite the customer minimum.
    for (const auto &c : casos) {
        Limites l;
        l.movimentos = c.movimentos;
        // The discount limit is a percentage written as an amount, "10,00", applied to the table's
        // standard rate.
        l.limiteDesconto = reais("10,00");
        l.diariaMaior = QString::fromUtf8(c.diariaMaior);
        const auto r = verificarLimites(reais(c.novo), c.t, reais(c.minCliente), l);
        // An empty optional means the rate is accepted, so an empty expected message stands for
        // "no refusal".
        EXPECT_EQ(r.value_or(QString()), c.recusa) << c.caso;
    }
}

// Only the arrival night takes the new rate, and only when the change happens on the arrival day
// itself.
TEST_F(Correcoes_, NovaDiariaReescreveANoiteSoNoDiaDaChegada)
{
    // movimentos lets 170,00 through even with the empty table {}. This isolates the night rewrite
    // from the limit checks.
    Limites livre;
    livre.movimentos = true;
    const struct {
        const char *caso;
        QDate chegada;
        const char *noiteDepois;
    } casos[] = {{"chegou hoje", kHoje, "170,00"}, {"chegou ontem", kHoje.addDays(-1), "150,00"}};
    for (const auto &c : casos) {
        // Each case makes a new stay. Only the one arriving on kHoje (the date passed last to
        // alterarDiaria) gets its arrival night rewritten to 170,00. The stay from the day before
        // keeps 150,00 on its night, although VALOR_DIARIA changes in both.
        const qint64 id = estadia(2, "150,00", QDateTime(c.chegada, QTime(9, 0)));
        const Resultado r = alterarDiaria(banco(), lida(id), QStringLiteral("170,00"), {}, livre, std::nullopt, kHoje);
        EXPECT_TRUE(r.feito) << c.caso;
        EXPECT_EQ(r.mensagem, kMsgDiariaAlterada) << c.caso;
        EXPECT_EQ(walkIn(id).dinheiro(QStringLiteral("VALOR_DIARIA")), reais("170,00")) << c.caso;
        EXPECT_EQ(banco().ler(QStringLiteral("SELECT VALOR FROM OCUPACAO WHERE ID_ENTRADA = ?"), {id})
                      .dinheiro(QStringLiteral("VALOR")),
                  reais(c.noiteDepois))
            << c.caso;
        // The log shows the old and new rate formatted as R$ amounts.
        EXPECT_EQ(logs().last(), QStringLiteral("Alterou Valor da Diária de Hóspede Entrada N.º -> (%1)|R$ 150,00|R$ 170,00")
                                     .arg(id))
            << c.caso;
    }
}

// Refused rates must come back as errors that point the screen at the value field and write
// nothing.
TEST_F(Correcoes_, DiariaRecusadaNaoMudaNada)
{
    const qint64 id = estadia();
    Limites l;
    l.limiteDesconto = reais("10,00");
    l.diariaMaior = QStringLiteral("N");
    // The table is read through room 101's type for two persons: P2 150,00 and P2MIN 130,00.
    const Tabela t = tabelaDiaria(banco(), uh101, 2);
    EXPECT_EQ(t.padrao, reais("150,00"));
    EXPECT_EQ(t.minimo, reais("130,00"));
    // 120,00 lies below 135,00, and 151,00 lies above the table with diariaMaior "N". "abc" is
    // unreadable and "-5,00" is negative. Every attempt must return an error with focus on
    // Foco::Valor.
    for (const char *novo : {"120,00", "151,00", "abc", "-5,00"}) {
        const Resultado r = alterarDiaria(banco(), lida(id), QString::fromUtf8(novo), t, l, std::nullopt, kHoje);
        EXPECT_FALSE(r.feito) << novo;
        EXPECT_EQ(r.tipo, Mensagem::Tipo::Erro) << novo;
        EXPECT_EQ(r.foco, Foco::Valor) << novo;
    }
    // After all four refusals, the stored rate is still 150,00 and no log was written.
    EXPECT_EQ(walkIn(id).dinheiro(QStringLiteral("VALOR_DIARIA")), reais("150,00"));
    EXPECT_TRUE(logs().isEmpty());
}

// ---------------------------------------------------------------- guests

TEST_F(Correcoes_, HospedesNovosGanhamChaveDoGeradorEAPessoasMudamComADiaria)
{
    const qint64 id = estadia(2);
    // Another stay's guest holds the generator's current value: a key taken
    // as "current value" would collide with it.
    const qint64 outra = estadia(1);
    const qint64 chaveOutra =
        banco().valor(QStringLiteral("SELECT MAX(ID_HOSPEDE) FROM HOSPEDE WHERE ID_ENTRADA = ?"), {outra}).toLongLong();
    QList<Hospede> hs = hospedes(banco(), id);
    ASSERT_EQ(hs.size(), 2);
    hs.removeAt(0); // "HÓSPEDE 1"
    // Id 0 marks a new guest. Each one must get a fresh key from the generator rather than reuse
    // an existing one.
    hs.append({0, QStringLiteral("JOÃO D'ÁVILA")});
    hs.append({0, QStringLiteral("MARIA")});
    const Estadia e = lida(id);
    Limites livre;
    livre.movimentos = true;
    // The table is read for three persons because the list now holds three; movimentos lets 180,00
    // through.
    const Resultado r = alterarDiaria(banco(), e, QStringLiteral("180,00"), tabelaDiaria(banco(), uh101, 3), livre, hs,
                                      kHoje);
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    QStringList nomes;
    for (const Hospede &h : hospedes(banco(), id)) {
        nomes << h.nome;
        // No guest key of this stay may equal the other stay's guest key.
        EXPECT_NE(h.id, chaveOutra);
    }
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("HÓSPEDE 2"), QStringLiteral("JOÃO D'ÁVILA"), QStringLiteral("MARIA")}));
    // The person count follows the list: QTD_ADULTOS and the arrival night's QTD both become 3.
    EXPECT_EQ(walkIn(id).inteiro(QStringLiteral("QTD_ADULTOS")), 3);
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT QTD FROM OCUPACAO WHERE ID_ENTRADA = ?"), {id}).inteiro(QStringLiteral("QTD")), 3);
    // Two logs are written, the quantity change from 2 to 3 first and the rate change second.
    EXPECT_EQ(logs(), (QStringList{QStringLiteral("Alterou Quantidade de Hóspedes -> Entrada N.º (%1)|2|3").arg(id),
                                   QStringLiteral("Alterou Valor da Diária de Hóspede Entrada N.º -> (%1)|R$ 150,00|R$ 180,00")
                                       .arg(id)}));
    // The other stay keeps its guest.
    EXPECT_EQ(hospedes(banco(), outra).size(), 1);
}

// The guest list is saved on its own when the count is unchanged; the rate is not touched.
TEST_F(Correcoes_, HospedesComAMesmaQuantidadeGravamSemMudarADiaria)
{
    const qint64 id = estadia(2);
    QList<Hospede> hs = hospedes(banco(), id);
    // The rename happens before the removal, so hs[1] is still "HÓSPEDE 2". After removeAt(0), the
    // list is BEATRIZ plus the new CARLOS, two names as before.
    hs[1].nome = QStringLiteral("BEATRIZ");
    hs.removeAt(0);
    hs.append({0, QStringLiteral("CARLOS")});
    // Saving with the same count leaves QTD_ADULTOS and the rate as they were.
    EXPECT_TRUE(gravarHospedes(banco(), lida(id), hs).feito);
    QStringList nomes;
    for (const Hospede &h : hospedes(banco(), id))
        nomes << h.nome;
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("BEATRIZ"), QStringLiteral("CARLOS")}));
    EXPECT_EQ(walkIn(id).inteiro(QStringLiteral("QTD_ADULTOS")), 2);
    EXPECT_EQ(walkIn(id).dinheiro(QStringLiteral("VALOR_DIARIA")), reais("150,00"));
    // An empty guest list is refused.
    EXPECT_EQ(gravarHospedes(banco(), lida(id), {}).mensagem, kMsgSemHospedes);
    // The refused empty list leaves both saved guests in place.
    EXPECT_EQ(hospedes(banco(), id).size(), 2);
}

// ---------------------------------------------------------------- nights

TEST_F(Correcoes_, DiariasCobradasIncluirAlterarExcluir)
{
    const qint64 id = estadia(2, "150,00", QDateTime(kHoje.addDays(-1), QTime(9, 0))); // departure kHoje + 1
    const Estadia e = lida(id);
    const struct {
        const char *caso;
        QDate data;
        const char *valor;
        QString mensagem;
    } inclusoes[] = {
        {"antes da chegada", kHoje.addDays(-2), "150,00", kMsgDataForaEstadia},
        {"depois da saída", kHoje.addDays(2), "150,00", kMsgDataForaEstadia},
        {"valor ilegível", kHoje, "15O,00", kMsgValorInvalido},
        {"valor negativo", kHoje, "-1,00", kMsgValorInvalido},
        {"hoje", kHoje, "1.234,56", kMsgDiariaIncluida},
        {"saída", kHoje.addDays(1), "0,00", kMsgDiariaIncluida},
    };
    // Both date bounds are inclusive. kHoje-2 lies before the arrival at kHoje-1, and kHoje+2 lies
    // after the departure at kHoje+1. The departure day accepts 0,00, so zero is valid; only the
    // negative value and the unreadable "15O,00", which holds a letter, are refused.
    for (const auto &c : inclusoes) {
        const Resultado r = incluirNoite(banco(), e, c.data, QString::fromUtf8(c.valor), kHoje);
        EXPECT_EQ(r.mensagem, c.mensagem) << c.caso;
    }
    // Three nights come back in date order: the arrival night (150,00 from estadia), kHoje, and
    // the departure day. The night added on kHoje takes the stay's two persons as its QTD.
    QList<Noite> ns = noites(banco(), id);
    ASSERT_EQ(ns.size(), 3);
    EXPECT_EQ(ns[1].data, kHoje);
    EXPECT_EQ(ns[1].valor, reais("1.234,56"));
    EXPECT_EQ(ns[1].qtd, 2);

    // Alterar: a user without MOVIMENTOS is refused; the value is bound, not pasted.
    EXPECT_EQ(alterarNoite(banco(), e, ns[1], QStringLiteral("99,00"), QString(), false).mensagem, kMsgSemDireito);
    // Text that is not an amount is refused as an invalid value, and nothing is written.
    EXPECT_EQ(alterarNoite(banco(), e, ns[1], QStringLiteral("1 OR 1=1"), QString(), true).mensagem, kMsgValorInvalido);
    // The fifth argument is written verbatim as the log's ANTES text.
    const Resultado r = alterarNoite(banco(), e, ns[1], QStringLiteral("99,90"),
                                     QStringLiteral("Data da Diária: 10/03/2026 / Valor Atual: R$ 1.234,56"), true);
    EXPECT_TRUE(r.feito);
    EXPECT_EQ(logs().last(), QStringLiteral("Alterou Valor da Diária Individual da Entrada N.º -> (%1)|Data da Diária: "
                                            "10/03/2026 / Valor Atual: R$ 1.234,56|R$ 99,90")
                                 .arg(id));
    // The same night read before the change is now stale.
    EXPECT_EQ(alterarNoite(banco(), e, ns[1], QStringLiteral("80,00"), QString(), true).mensagem, kMsgDiariaMudou);
    // On re-reading, the changed night shows 99,90 and the untouched arrival night still shows
    // 150,00.
    ns = noites(banco(), id);
    EXPECT_EQ(ns[1].valor, reais("99,90"));
    EXPECT_EQ(ns[0].valor, reais("150,00"));

    // Deleting needs movimentos. A second deletion of the same night finds it gone and answers
    // kMsgDiariaMudou, so two nights remain.
    EXPECT_EQ(excluirNoite(banco(), e, ns[2], false).mensagem, kMsgSemDireito);
    EXPECT_EQ(excluirNoite(banco(), e, ns[2], true).mensagem, kMsgDiariaExcluida);
    EXPECT_EQ(excluirNoite(banco(), e, ns[2], true).mensagem, kMsgDiariaMudou);
    EXPECT_EQ(noites(banco(), id).size(), 2);
}

// The nights of an open stay with a night of 30,00 added beside the
// check-in's night. In motel mode the check-in's night is the charge row,
// which the statement and the check-out rewrite with the motel charge
// computed from the stay's rate: "Alterar" and "Excluir Diária" refuse it
// with nothing written, and say where the rate is changed. Were it deleted,
// the added night would become the charge row and its 30,00 would be lost.
// The added night, and every night of a hotel stay, change and go as
// before; a new rate on the arrival day rewrites a motel stay's charge row
// only, a hotel stay's every night.
TEST_F(Correcoes_, DiariaDaCobrancaDoMotelNaoSeAlteraNemSeExclui)
{
    // The same two-night setup is driven through a night change, a night deletion, or a new rate
    // for the stay.
    enum class Acao { AlterarNoite, ExcluirNoite, NovaDiaria };
    const struct {
        const char *caso;
        const char *motel;
        Acao acao;
        int noite;                       // 0 the check-in's night, 1 the one added
        QString mensagem;
        std::array<const char *, 2> depois; // the two nights after; nullptr: gone
        // The count of logs the action must add.
        int logs;
    } casos[] = {
        {"motel, alterar a cobrança", "S", Acao::AlterarNoite, 0, kMsgCobrancaMotel, {"60,00", "30,00"}, 0},
        {"motel, alterar a diária incluída", "S", Acao::AlterarNoite, 1, QString(), {"60,00", "50,00"}, 1},
        {"hotel, alterar a primeira diária", "N", Acao::AlterarNoite, 0, QString(), {"50,00", "30,00"}, 1},
        {"hotel, alterar a diária incluída", "N", Acao::AlterarNoite, 1, QString(), {"60,00", "50,00"}, 1},
        {"motel, excluir a cobrança", "S", Acao::ExcluirNoite, 0, kMsgCobrancaMotelExcluir, {"60,00", "30,00"}, 0},
        {"motel, excluir a diária incluída", "S", Acao::ExcluirNoite, 1, kMsgDiariaExcluida, {"60,00", nullptr}, 0},
        {"hotel, excluir a primeira diária", "N", Acao::ExcluirNoite, 0, kMsgDiariaExcluida, {nullptr, "30,00"}, 0},
        {"motel, nova diária no dia da entrada", "S", Acao::NovaDiaria, 0, kMsgDiariaAlterada, {"50,00", "30,00"}, 1},
        {"hotel, nova diária no dia da entrada", "N", Acao::NovaDiaria, 0, kMsgDiariaAlterada, {"50,00", "50,00"}, 1},
    };
    Limites livre;
    livre.movimentos = true;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The mode is set per case before the stay is created. Each case makes a fresh one-person
        // stay at 60,00 in room 101, alongside the earlier ones.
        parametro(QStringLiteral("MODO_MOTEL"), QString::fromLatin1(c.motel));
        const qint64 id = estadia(1, "60,00");
        // The 30,00 night is added on kHoje, the check-in date. antes[0] is then the check-in
        // night and antes[1] the added one, as the expected values assume.
        ASSERT_TRUE(incluirNoite(banco(), lida(id), kHoje, QStringLiteral("30,00"), kHoje).feito);
        const QList<Noite> antes = noites(banco(), id);
        ASSERT_EQ(antes.size(), 2);
        // Logs are counted before the action, so only what the action itself writes is compared.
        const qsizetype logsAntes = logs().size();

        Resultado r;
        switch (c.acao) {
        case Acao::AlterarNoite:
            r = alterarNoite(banco(), lida(id), antes[c.noite], QStringLiteral("50,00"),
                             QStringLiteral("Data da Diária: 10/03/2026 / Valor Atual: R$ 60,00"), true);
            break;
        case Acao::ExcluirNoite:
            r = excluirNoite(banco(), lida(id), antes[c.noite], true);
            break;
        case Acao::NovaDiaria:
            r = alterarDiaria(banco(), lida(id), QStringLiteral("50,00"), tabelaDiaria(banco(), uh101, 1), livre,
                              std::nullopt, kHoje);
            break;
        }
        EXPECT_EQ(r.mensagem, c.mensagem);
        // A refusal is recognised by the two motel messages only; every other case must report
        // done.
        const bool recusada = c.mensagem == kMsgCobrancaMotel || c.mensagem == kMsgCobrancaMotelExcluir;
        EXPECT_EQ(r.feito, !recusada);
        // mudou is false in every case, refusals included. The motel refusal comes from a rule,
        // not from a concurrent change.
        EXPECT_FALSE(r.mudou);
        QStringList esperadas, lidas;
        // Expected rows are built from the keys read before the action, skipping nullptr. A
        // deleted night must vanish, and the other must keep its key.
        for (int k = 0; k < 2; ++k)
            if (c.depois[size_t(k)])
                esperadas << QStringLiteral("%1 %2").arg(antes[k].id).arg(QString::fromUtf8(c.depois[size_t(k)]));
        for (const Noite &n : noites(banco(), id))
            lidas << QStringLiteral("%1 %2").arg(n.id).arg(n.valor.formatado());
        EXPECT_EQ(lidas, esperadas);
        EXPECT_EQ(logs().size(), logsAntes + c.logs);
        // Only the new-rate action changes VALOR_DIARIA; night changes and deletions leave the
        // stay's 60,00.
        EXPECT_EQ(walkIn(id).dinheiro(QStringLiteral("VALOR_DIARIA")),
                  reais(c.acao == Acao::NovaDiaria ? "50,00" : "60,00"));
    }
}

// ---------------------------------------------------------------- payment

TEST_F(Correcoes_, RedistribuicaoMoveEntreOsMeiosNoTurnoENaEntrada)
{
    // The stay is paid 200,00 in cash as a settlement, not an advance, and closed at 10:00, before
    // the pinned 10:30.
    const qint64 id = estadia();
    pagar(id, {{MeioCaixa::Dinheiro, "200,00"}}, false);
    fechar(id, kHoje, QTime(10, 0));
    // Seven texts follow the means order shown in the column table below. Empty texts count as
    // zero, so 150,00 + 50,00 matches the 200,00 paid.
    const Resultado r = alterarForma(banco(), lida(id), {QStringLiteral("150,00"), QStringLiteral("50,00"), {}, {}, {}, {}, {}});
    EXPECT_TRUE(r.feito);
    EXPECT_EQ(r.mensagem, kMsgValoresAlterados);
    const Linha cx = caixa();
    // The shift moves with the stay: cash goes from 200,00 to 150,00 and card from 0 to 50,00.
    EXPECT_EQ(cx.dinheiro(QStringLiteral("ATUAL")), reais("150,00"));
    EXPECT_EQ(cx.dinheiro(QStringLiteral("ATUAL_CARTAO")), reais("50,00"));
    const Linha w = walkIn(id);
    EXPECT_EQ(w.dinheiro(QStringLiteral("DINHEIRO")), reais("150,00"));
    EXPECT_EQ(w.dinheiro(QStringLiteral("VISA")), reais("50,00"));

    // All seven means at once, from a mix.
    const Resultado r2 = alterarForma(banco(), lida(id),
                                      {QStringLiteral("10,00"), QStringLiteral("20,00"), QStringLiteral("30,00"),
                                       QStringLiteral("40,00"), QStringLiteral("50,00"), QStringLiteral("25,00"),
                                       QStringLiteral("25,00")});
    EXPECT_TRUE(r2.feito);
    const Linha c2 = caixa();
    // Each shift column is paired with the stay column of the same means. The seven amounts add up
    // to 200,00, the total paid.
    const struct {
        const char *caixa, *estadia, *valor;
    } colunas[] = {{"ATUAL", "DINHEIRO", "10,00"},         {"ATUAL_CARTAO", "VISA", "20,00"},
                   {"ATUAL_DEBVISA", "DEBVISA", "30,00"},  {"ATUAL_MASTER", "MASTER", "40,00"},
                   {"ATUAL_DEBMASTER", "DEBMASTER", "50,00"}, {"ATUAL_HIPER", "HIPER", "25,00"},
                   {"ATUAL_CHEQUE", "CHEQUE", "25,00"}};
    const Linha w2 = walkIn(id);
    for (const auto &c : colunas) {
        EXPECT_EQ(c2.dinheiro(QString::fromUtf8(c.caixa)), reais(c.valor)) << c.caixa;
        EXPECT_EQ(w2.dinheiro(QString::fromUtf8(c.estadia)), reais(c.valor)) << c.estadia;
    }
    // After two redistributions, the shift still equals the sum of the stays in every means.
    caixaIgualEstadias();
}

TEST_F(Correcoes_, RedistribuicaoRecusadaNaoMudaNada)
{
    const qint64 id = estadia();
    pagar(id, {{MeioCaixa::Dinheiro, "200,00"}}, false);
    fechar(id, kHoje, QTime(10, 0));
    // The shared target of the shift cases moves 50,00 from cash to Visa credit.
    const std::array<QString, 7> moverParaVisa{QStringLiteral("150,00"), QStringLiteral("50,00"), {}, {}, {}, {}, {}};
    // Cases run in order, and each one's setup persists. "soma maior" totals 200,01. "negativo"
    // totals 200,00 yet is refused as invalid, so the sign is checked whatever the total. The last
    // case resets ATUAL to 200 and closes the shift.
    const struct {
        const char *caso;
        std::array<QString, 7> novos;
        std::function<void()> antes;
        QString mensagem;
    } casos[] = {
        {"soma menor", {QStringLiteral("150,00"), QStringLiteral("49,99"), {}, {}, {}, {}, {}}, {}, kMsgValorDiferente},
        {"soma maior", {QStringLiteral("200,00"), QStringLiteral("0,01"), {}, {}, {}, {}, {}}, {}, kMsgValorDiferente},
        {"negativo", {QStringLiteral("250,00"), QStringLiteral("-50,00"), {}, {}, {}, {}, {}}, {}, kMsgValorInvalido},
        // The shift no longer holds the 200,00 in cash.
        {"caixa sem saldo", moverParaVisa,
         [&] { banco().executar(QStringLiteral("UPDATE CAIXA SET ATUAL = 199.99")); }, TextosCaixa::SaldoInsuficiente},
        {"sem turno", moverParaVisa,
         [&] { banco().executar(QStringLiteral("UPDATE CAIXA SET ATUAL = 200, DATA_FECHA = ?"), {kHoje}); },
         TextosCaixa::SemCaixaUnico},
    };
    // The cash check sits a cent below the 200,00 the stay holds in cash, and it still refuses a
    // move of only 50,00 out of cash.
    for (const auto &c : casos) {
        if (c.antes)
            c.antes();
        // CAIXA is read without the open-shift filter, because the last case closes the only
        // shift.
        const Linha cxAntes = banco().ler(QStringLiteral("SELECT * FROM CAIXA"));
        const Resultado r = alterarForma(banco(), lida(id), c.novos);
        EXPECT_FALSE(r.feito) << c.caso;
        EXPECT_EQ(r.mensagem, c.mensagem) << c.caso;
        const Linha cx = banco().ler(QStringLiteral("SELECT * FROM CAIXA"));
        // On every refusal, the shift's cash keeps the value the case set, the card column stays
        // zero, and the stay keeps its 200,00 in cash.
        EXPECT_EQ(cx.dinheiro(QStringLiteral("ATUAL")), cxAntes.dinheiro(QStringLiteral("ATUAL"))) << c.caso;
        EXPECT_TRUE(cx.dinheiro(QStringLiteral("ATUAL_CARTAO")).zero()) << c.caso;
        EXPECT_EQ(walkIn(id).dinheiro(QStringLiteral("DINHEIRO")), reais("200,00")) << c.caso;
        EXPECT_TRUE(walkIn(id).dinheiro(QStringLiteral("VISA")).zero()) << c.caso;
    }
}

// Corrections made after the payments' shift was closed are booked into the open shift, even below
// zero.
TEST_F(Correcoes_, CartaoEPixDeUmTurnoAnteriorSaemDoTurnoAberto)
{
    // Shift 1 took the payments and was closed; shift 2 opened empty.
    const qint64 fechada = estadia();
    // The closed stay paid 150,00 by Visa credit and 50,00 by Pix in shift 1, as a settlement.
    pagar(fechada, {{MeioCaixa::CreditoVisa, "150,00"}, {MeioCaixa::PixChq, "50,00"}}, false);
    fechar(fechada, kHoje, QTime(10, 0));
    const qint64 aberta = estadia(1);
    // The open stay advanced 80,00 by Hipercard and 20,00 by Master debit in shift 1.
    pagar(aberta, {{MeioCaixa::Hipercard, "80,00"}, {MeioCaixa::DebitoMaster, "20,00"}}, true);
    // Shift 1's key is kept before it is closed, so it can be compared afterwards.
    const qint64 turno1 = banco().valor(QStringLiteral("SELECT ID_CAIXA FROM CAIXA WHERE DATA_FECHA IS NULL")).toLongLong();
    banco().executar(QStringLiteral("UPDATE CAIXA SET DATA_FECHA = ? WHERE DATA_FECHA IS NULL"), {kHoje});
    // Shift 2 opens with every column empty, so every balance below comes from the corrections
    // alone.
    banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, USUARIO) VALUES (?, 'ADMIN')"), {kHoje});
    const auto turno = [&](qint64 id) { return banco().ler(QStringLiteral("SELECT * FROM CAIXA WHERE ID_CAIXA = ?"), {id}); };
    const Linha antes1 = turno(turno1);

    // The payment moved to cash: the cash comes into shift 2, the card and
    // Pix amounts leave it, below zero.
    const Resultado r = alterarForma(banco(), lida(fechada), {QStringLiteral("200,00"), {}, {}, {}, {}, {}, {}});
    EXPECT_TRUE(r.feito) << r.mensagem.toStdString();
    Linha cx = caixa();
    // Worked: shift 2 gains 200,00 in cash and loses 150,00 in card and 50,00 in cheque. These
    // means accept negative balances.
    EXPECT_EQ(cx.dinheiro(QStringLiteral("ATUAL")), reais("200,00"));
    EXPECT_EQ(cx.dinheiro(QStringLiteral("ATUAL_CARTAO")), reais("-150,00"));
    // The Pix amount, booked as PixChq, lives in the cheque columns ATUAL_CHEQUE and CHEQUE.
    EXPECT_EQ(cx.dinheiro(QStringLiteral("ATUAL_CHEQUE")), reais("-50,00"));
    const Linha w = walkIn(fechada);
    EXPECT_EQ(w.dinheiro(QStringLiteral("DINHEIRO")), reais("200,00"));
    EXPECT_TRUE(w.dinheiro(QStringLiteral("VISA")).zero());
    EXPECT_TRUE(w.dinheiro(QStringLiteral("CHEQUE")).zero());

    // The open stay cancelled: its advances leave shift 2 as well.
    const Resultado c = cancelar(banco(), lida(aberta), QStringLiteral("DESISTIU"));
    // Cancelling the open stay takes its advances out of shift 2, not out of shift 1 where they
    // were booked.
    EXPECT_TRUE(c.feito) << c.mensagem.toStdString();
    cx = caixa();
    // Both advances leave shift 2 below zero, and the stay's ADIANTADO drops to zero.
    EXPECT_EQ(cx.dinheiro(QStringLiteral("ATUAL_HIPER")), reais("-80,00"));
    EXPECT_EQ(cx.dinheiro(QStringLiteral("ATUAL_DEBMASTER")), reais("-20,00"));
    EXPECT_TRUE(walkIn(aberta).dinheiro(QStringLiteral("HIPER")).zero());
    EXPECT_TRUE(walkIn(aberta).dinheiro(QStringLiteral("ADIANTADO")).zero());

    // Shift 1 stays as it was closed.
    const Linha depois1 = turno(turno1);
    // Shift 1 is compared column by column with the snapshot taken before any correction.
    for (const DadosMeioCaixa &m : meiosCaixa())
        EXPECT_EQ(depois1.dinheiro(m.coluna), antes1.dinheiro(m.coluna)) << m.coluna.toStdString();
}

// The deadline is the arrival or departure plus TEMPO, counted as a full date and time.
TEST_F(Correcoes_, LimitesDeTempoContamDataEHoraInteiras)
{
    // TEMPO 00:30: a stay that arrived (or left) at 23:50 may be corrected
    // until 00:20 of the next day, not later, by a user without MOVIMENTOS.
    const QTime meiaHora(0, 30);
    // The Estadia is built in memory; these checks read only its dates, times and payments.
    Estadia e;
    e.dataEntrada = e.dataSaida = kHoje;
    e.horaEntrada = e.horaSaida = QTime(23, 50);
    const struct {
        const char *caso;
        QDateTime agora;
        bool movimentos;
        bool permitido;
    } casos[] = {
        {"logo depois", QDateTime(kHoje, QTime(23, 55)), false, true},
        {"depois da meia-noite", QDateTime(kHoje.addDays(1), QTime(0, 5)), false, true},
        {"no limite", QDateTime(kHoje.addDays(1), QTime(0, 20)), false, false},
        {"dia seguinte", QDateTime(kHoje.addDays(1), QTime(23, 0)), false, false},
        {"com movimentos", QDateTime(kHoje.addDays(9), QTime(12, 0)), true, true},
    };
    // Worked: 23:50 plus 00:30 gives 00:20 of the next day. 00:05 falls before it, while 00:20
    // itself is refused, so the bound is exclusive. A user with movimentos passes nine days later.
    for (const auto &c : casos) {
        // An empty optional means allowed. Cancellation and payment change share the same
        // deadline.
        EXPECT_EQ(!podeCancelar(e, c.movimentos, c.agora, meiaHora).has_value(), c.permitido) << c.caso;
        EXPECT_EQ(!podeAlterarForma(e, c.movimentos, c.agora, meiaHora).has_value(), c.permitido) << c.caso;
    }
    // The two checks refuse with different messages for the same moment.
    EXPECT_EQ(podeCancelar(e, false, QDateTime(kHoje.addDays(1), QTime(0, 20)), meiaHora), kMsgTempoExcluir);
    EXPECT_EQ(podeAlterarForma(e, false, QDateTime(kHoje.addDays(1), QTime(0, 20)), meiaHora), kMsgTempoForma);
    // An amount on account stops the correction for everybody.
    e.pagos[size_t(MeioCaixa::APrazo)] = reais("10,00");
    // With an amount on account, the payment change is refused even with movimentos and well
    // within the deadline.
    EXPECT_EQ(podeAlterarForma(e, true, QDateTime(kHoje, QTime(23, 55)), meiaHora), kMsgFormaNota);
}

// ---------------------------------------------------------------- cancellation

TEST_F(Correcoes_, CancelamentoDevolveEstoqueFechaHospedesLiberaUHEEstornaOTurno)
{
    const qint64 id = estadia(2);
    // The vehicle is expected to be closed by the cancellation along with the guests.
    banco().executar(QStringLiteral("INSERT INTO VEICULO (MODELO, PLACA, ID_ENTRADA) VALUES ('GOL', 'ABC1234', ?)"), {id});
    const auto consumo = [&](qint64 p, int qtd) {
        banco().executar(QStringLiteral("INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT) VALUES (?, ?, ?, 5)"),
                         {id, p, qtd});
    };
    // Five beers are consumed over two rows. Stock is lowered by hand from 10 to 5, as a sale
    // would. The in-house pizza is consumed without lowering its stock.
    consumo(cerveja, 3);
    consumo(cerveja, 2);
    consumo(pizza, 1);
    banco().executar(QStringLiteral("UPDATE PRODUTOS_SERVICOS SET ESTOQUE = ESTOQUE - 5 WHERE ID_P_S = ?"), {cerveja});
    // The advance is 100,00 in cash, 50,00 by Visa credit and 30,00 on account.
    pagar(id, {{MeioCaixa::Dinheiro, "100,00"}, {MeioCaixa::CreditoVisa, "50,00"}, {MeioCaixa::APrazo, "30,00"}}, true);
    // Money of another stay stays in the shift.
    const qint64 outra = estadia(1);
    // A second stay in the same room pays 40,00 in cash. This shows that only the cancelled stay's
    // money leaves and that the room stays occupied.
    pagar(outra, {{MeioCaixa::Dinheiro, "40,00"}}, true);

    const Resultado r = cancelar(banco(), lida(id), QStringLiteral("DESISTIU D'ÚLTIMA HORA"));
    EXPECT_TRUE(r.feito);
    EXPECT_EQ(r.mensagem, kMsgEntradaExcluida);
    const Linha w = walkIn(id);
    EXPECT_EQ(w.texto(QStringLiteral("BAIXA")), QStringLiteral("S"));
    EXPECT_EQ(w.texto(QStringLiteral("EXCLUIDO")), QStringLiteral("S"));
    EXPECT_EQ(w.texto(QStringLiteral("MOTIVO")), QStringLiteral("DESISTIU D'ÚLTIMA HORA"));
    // Stock returns to 10, with both rows' 3 + 2 beers put back.
    EXPECT_EQ(estoque(cerveja), 10);
    EXPECT_EQ(estoque(pizza), 0); // made in house: never lowered, never raised
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM HOSPEDE WHERE ID_ENTRADA = ? AND BAIXA = 'N'"), {id}).toInt(), 0);
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM VEICULO WHERE ID_ENTRADA = ? AND BAIXA = 'N'"), {id}).toInt(), 0);
    // Consumption and night rows are kept; the cancellation flags the stay instead of deleting
    // them.
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH WHERE ID_ENTRADA = ?"), {id}).toInt(), 3);
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM OCUPACAO WHERE ID_ENTRADA = ?"), {id}).toInt(), 1);
    // Room 101 still holds the other open stay: it stays occupied.
    EXPECT_EQ(situacao(uh101), QStringLiteral("O"));
    const Linha cx = caixa();
    // Worked: shift cash drops from 140,00 to the other stay's 40,00, and card from 50,00 to zero.
    // The 30,00 on account stays in ATUAL_NOTAS and in the stay's NOTA and ADIANTADO.
    EXPECT_EQ(cx.dinheiro(QStringLiteral("ATUAL")), reais("40,00"));
    EXPECT_TRUE(cx.dinheiro(QStringLiteral("ATUAL_CARTAO")).zero());
    EXPECT_EQ(cx.dinheiro(QStringLiteral("ATUAL_NOTAS")), reais("30,00")); // on account: untouched
    EXPECT_EQ(w.dinheiro(QStringLiteral("NOTA")), reais("30,00"));
    EXPECT_EQ(w.dinheiro(QStringLiteral("ADIANTADO")), reais("30,00"));
    // The balances still agree across the cancelled stay and the other one.
    caixaIgualEstadias();
    EXPECT_EQ(logs().last(),
              QStringLiteral("Excluiu Entrada de Hóspede -> Código %1 (ANA D'ÁVILA - 101)||").arg(id));

    // Cancelling again (a second workstation, a retry) returns nothing twice.
    const Resultado de_novo = cancelar(banco(), lida(id), QStringLiteral("OUTRA VEZ"));
    // The second cancellation finds the stay already excluded, so stock and cash are left as they
    // were.
    EXPECT_EQ(de_novo.mensagem, kMsgEntradaMudou);
    EXPECT_EQ(estoque(cerveja), 10);
    EXPECT_EQ(caixa().dinheiro(QStringLiteral("ATUAL")), reais("40,00"));

    // The last open stay of the room leaves: the room is free.
    EXPECT_TRUE(cancelar(banco(), lida(outra), QStringLiteral("X")).feito);
    // With its last open stay gone, room 101 turns 'L'.
    EXPECT_EQ(situacao(uh101), QStringLiteral("L"));
    caixaIgualEstadias();
}

TEST_F(Correcoes_, CancelamentoRecusadoPeloCaixaDesfazTudo)
{
    const qint64 id = estadia(1);
    // The beers are consumed but stock is not lowered here. A cancellation that went through would
    // raise stock to 12, so reading 10 shows nothing was applied.
    banco().executar(QStringLiteral("INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT) VALUES (?, ?, 2, 5)"),
                     {id, cerveja});
    pagar(id, {{MeioCaixa::Dinheiro, "100,00"}}, true);
    // The shift now holds 60,00 in cash, less than the 100,00 the cancellation must take out.
    banco().executar(QStringLiteral("UPDATE CAIXA SET ATUAL = 60")); // a withdrawal took money out since
    const struct {
        const char *caso;
        const char *motivo;
        QString mensagem;
    } casos[] = {{"sem motivo", " ", kMsgInformeMotivoCancelamento}, {"caixa sem saldo", "X", TextosCaixa::SaldoInsuficiente}};
    for (const auto &c : casos) {
        const Resultado r = cancelar(banco(), lida(id), QString::fromUtf8(c.motivo));
        EXPECT_FALSE(r.feito) << c.caso;
        EXPECT_EQ(r.mensagem, c.mensagem) << c.caso;
        const Linha w = walkIn(id);
        EXPECT_EQ(w.texto(QStringLiteral("EXCLUIDO")), QStringLiteral("N")) << c.caso;
        EXPECT_EQ(w.dinheiro(QStringLiteral("DINHEIRO")), reais("100,00")) << c.caso;
        EXPECT_EQ(estoque(cerveja), 10) << c.caso;
        EXPECT_EQ(situacao(uh101), QStringLiteral("O")) << c.caso;
        // After each refusal, the stay, stock, room, shift and guests are unchanged and no log
        // exists.
        EXPECT_EQ(caixa().dinheiro(QStringLiteral("ATUAL")), reais("60,00")) << c.caso;
        EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM HOSPEDE WHERE BAIXA = 'S'")).toInt(), 0) << c.caso;
        EXPECT_TRUE(logs().isEmpty()) << c.caso;
    }
}

// ---------------------------------------------------------------- flag, customer

TEST_F(Correcoes_, NotaFiscalAlterna)
{
    const qint64 id = estadia();
    const struct {
        const char *antes, *depois;
    } casos[] = {{"N", "S"}, {"S", "N"}};
    for (const auto &c : casos) {
        // The flag is set directly first, so both directions of the toggle are exercised.
        banco().executar(QStringLiteral("UPDATE WALK_IN SET NF = ? WHERE ID_WALK_IN = ?"), {QString::fromUtf8(c.antes), id});
        EXPECT_TRUE(alternarNF(banco(), lida(id)).feito) << c.antes;
        EXPECT_EQ(walkIn(id).texto(QStringLiteral("NF")), QString::fromUtf8(c.depois)) << c.antes;
    }
}

TEST_F(Correcoes_, ClienteResponsavel)
{
    const qint64 id = estadia();
    const qint64 fechada = estadia();
    fechar(fechada, kHoje, QTime(10, 0));
    // EXCLUIDO "R" draws the restriction refusal, "S" the negativação refusal, and "N" is
    // accepted.
    const qint64 restrito = cliente("RUI RESTRITO", "R");
    const qint64 negativado = cliente("NEI NEGATIVADO", "S");
    const qint64 bia = cliente("BIA O'HARA", "N");
    const struct {
        const char *caso;
        qint64 estadia, cliente;
        QString mensagem;
    } casos[] = {
        {"fechada", fechada, bia, kMsgClienteSoAberta},
        {"nenhum", id, 0, kMsgSelecioneCliente},
        {"restrição", id, restrito, kMsgClienteRestricao},
        {"negativação", id, negativado, kMsgClienteNegativacao},
    };
    for (const auto &c : casos) {
        // The current customer is read first, so each refusal can be shown to leave it unchanged.
        const qint64 antes = walkIn(c.estadia).inteiro(QStringLiteral("ID_CLIENTE"));
        const Resultado r = alterarCliente(banco(), lida(c.estadia), c.cliente, QStringLiteral("X"));
        EXPECT_FALSE(r.feito) << c.caso;
        EXPECT_EQ(r.mensagem, c.mensagem) << c.caso;
        EXPECT_EQ(walkIn(c.estadia).inteiro(QStringLiteral("ID_CLIENTE")), antes) << c.caso;
    }
    // podeAlterarCliente gives the same refusal for a closed stay without writing anything.
    EXPECT_EQ(podeAlterarCliente(lida(fechada)), kMsgClienteSoAberta);
    // e is read while bia is still 'N', as a panel would hold it.
    const Estadia e = lida(id);
    // The customer restricted after the panel showed it is still refused.
    banco().executar(QStringLiteral("UPDATE CLIENTE SET EXCLUIDO = 'R' WHERE ID_CLIENTE = ?"), {bia});
    // The refusal proves the customer is rechecked in the database rather than trusted from the
    // snapshot.
    EXPECT_EQ(alterarCliente(banco(), e, bia, QStringLiteral("BIA O'HARA / ")).mensagem, kMsgClienteRestricao);
    banco().executar(QStringLiteral("UPDATE CLIENTE SET EXCLUIDO = 'N' WHERE ID_CLIENTE = ?"), {bia});
    // The fourth argument becomes the log's "Para:" text. "De:" carries the previous customer's
    // name.
    const Resultado r = alterarCliente(banco(), e, bia, QStringLiteral("BIA O'HARA / "));
    EXPECT_TRUE(r.feito);
    EXPECT_EQ(r.mensagem, kMsgClienteAlterado);
    EXPECT_EQ(walkIn(id).inteiro(QStringLiteral("ID_CLIENTE")), bia);
    EXPECT_EQ(logs(), (QStringList{QStringLiteral("Alterou Cliente Responsável da Entrada N.º -> (%1)|De: ANA D'ÁVILA|Para: "
                                                  "BIA O'HARA / ")
                                       .arg(id)}));
}

// ---------------------------------------------------------------- two workstations

// A second workstation: its own connection, in a thread, started while this
// one holds its correction uncommitted; it waits on the stay's row, then runs
// again on what was committed.
class DuasEstacoes : public Correcoes_ {
protected:
    // Runs primeira inside an open transaction on the main connection, then segunda on a fresh
    // connection in another thread while that transaction is uncommitted. It returns segunda's
    // result and stores primeira's in r1.
    Resultado enquantoOutraSegura(const std::function<Resultado(ConexaoBanco &)> &primeira,
                                  const std::function<Resultado(ConexaoBanco &)> &segunda, Resultado *r1)
    {
        // The path is read before the thread starts, so the second connection opens the same
        // database.
        const QString caminho = banco().caminho();
        // The transaction begins before primeira runs, so its writes stay uncommitted until the
        // commit below.
        banco().iniciarTransacao();
        *r1 = primeira(banco());
        // The promise signals only that the second connection is up; segunda starts after that
        // signal.
        std::promise<void> comecou;
        // launch::async gives the second workstation its own thread. Its references to local
        // objects stay valid because resultado.get() runs before this function returns.
        auto resultado = std::async(std::launch::async, [&]() {
            // The second workstation gets its own named connection, separate from banco().
            ConexaoBanco c(QStringLiteral("segunda-estacao"), caminho);
            c.definirCaminho(caminho);
            c.conectar();
            comecou.set_value();
            const Resultado r = segunda(c);
            c.desconectar();
            return r;
        });
        comecou.get_future().wait();
        // The 400 ms give the second workstation time to reach the stay's row while it is still
        // held. Without the wait, it might start only after the commit, and the wait on the row
        // would go untested.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        // The commit releases the row; the second workstation then continues against the committed
        // data.
        banco().confirmarTransacao();
        // get() waits for the thread to finish and returns segunda's result.
        return resultado.get();
    }
};

// Both workstations apply the same correction to the same snapshot; only the first one lands.
TEST_F(DuasEstacoes, AMesmaCorrecaoAoMesmoTempoASegundaEAvisada)
{
    const qint64 fechada = estadia();
    pagar(fechada, {{MeioCaixa::Dinheiro, "200,00"}}, false);
    fechar(fechada, kHoje, QTime(10, 0));
    const qint64 aberta = estadia();
    pagar(aberta, {{MeioCaixa::Dinheiro, "80,00"}, {MeioCaixa::DebitoVisa, "20,00"}}, true);
    // Both snapshots are taken once and used by both workstations in every case.
    const Estadia ef = lida(fechada), ea = lida(aberta);
    Limites livre;
    livre.movimentos = true;
    // Each pair applies the same kind of correction with different values, so the stored result
    // shows which one landed.
    const struct {
        const char *caso;
        std::function<Resultado(ConexaoBanco &)> a, b;
    } casos[] = {
        {"forma de pagamento",
         [&](ConexaoBanco &c) { return alterarForma(c, ef, {QStringLiteral("150,00"), QStringLiteral("50,00"), {}, {}, {}, {}, {}}); },
         [&](ConexaoBanco &c) { return alterarForma(c, ef, {QStringLiteral("100,00"), {}, {}, {}, {}, {}, QStringLiteral("100,00")}); }},
        {"diária", [&](ConexaoBanco &c) { return alterarDiaria(c, ea, QStringLiteral("170,00"), {}, livre, std::nullopt, kHoje); },
         [&](ConexaoBanco &c) { return alterarDiaria(c, ea, QStringLiteral("160,00"), {}, livre, std::nullopt, kHoje); }},
        {"cancelamento", [&](ConexaoBanco &c) { return cancelar(c, ea, QStringLiteral("A")); },
         [&](ConexaoBanco &c) { return cancelar(c, ea, QStringLiteral("B")); }},
    };
    // Cases run in order on the same stays. The cancellation case reuses ea, read before the rate
    // case committed 170,00, and its first run is still expected to succeed.
    for (const auto &c : casos) {
        Resultado r1;
        const Resultado r2 = enquantoOutraSegura(c.a, c.b, &r1);
        EXPECT_TRUE(r1.feito) << c.caso;
        EXPECT_FALSE(r2.feito) << c.caso;
        EXPECT_EQ(r2.mensagem, kMsgEntradaMudou) << c.caso;
        // After each case, the shift still equals the sum of the stays in every means.
        caixaIgualEstadias();
    }
    // Only the first of each landed.
    const Linha f = walkIn(fechada), a = walkIn(aberta);
    // Worked: the closed stay's 200,00 in cash became 150,00 in cash and 50,00 by Visa. The second
    // workstation's 100,00 in cheque never landed.
    EXPECT_EQ(f.dinheiro(QStringLiteral("DINHEIRO")), reais("150,00"));
    EXPECT_EQ(f.dinheiro(QStringLiteral("VISA")), reais("50,00"));
    EXPECT_TRUE(f.dinheiro(QStringLiteral("CHEQUE")).zero());
    EXPECT_EQ(a.dinheiro(QStringLiteral("VALOR_DIARIA")), reais("170,00"));
    EXPECT_EQ(a.texto(QStringLiteral("MOTIVO")), QStringLiteral("A"));
    const Linha cx = caixa();
    // Worked: shift cash is 200,00 + 80,00 = 280,00, less 50,00 moved to card, less the cancelled
    // 80,00, which gives 150,00. The 20,00 Visa debit also left with the cancellation.
    EXPECT_EQ(cx.dinheiro(QStringLiteral("ATUAL")), reais("150,00"));
    EXPECT_EQ(cx.dinheiro(QStringLiteral("ATUAL_CARTAO")), reais("50,00"));
    EXPECT_TRUE(cx.dinheiro(QStringLiteral("ATUAL_DEBVISA")).zero());
}

TEST_F(DuasEstacoes, CorrecoesDiferentesAoMesmoTempoAmbasGravam)
{
    const qint64 id = estadia();
    const qint64 bia = cliente("BIA", "N");
    const Estadia e = lida(id);
    Limites livre;
    livre.movimentos = true;
    Resultado r1;
    // A rate change and the invoice toggle hit the same stay at once, and both must land.
    const Resultado r2 = enquantoOutraSegura(
        [&](ConexaoBanco &c) { return alterarDiaria(c, e, QStringLiteral("170,00"), {}, livre, std::nullopt, kHoje); },
        [&](ConexaoBanco &c) { return alternarNF(c, e); }, &r1);
    EXPECT_TRUE(r1.feito);
    EXPECT_TRUE(r2.feito) << r2.mensagem.toStdString();
    Resultado r3;
    // A customer change and a night inclusion on the same stay must both land as well.
    const Resultado r4 = enquantoOutraSegura([&](ConexaoBanco &c) { return alterarCliente(c, e, bia, QStringLiteral("BIA")); },
                                             [&](ConexaoBanco &c) { return incluirNoite(c, e, kHoje, QStringLiteral("10,00"), kHoje); },
                                             &r3);
    EXPECT_TRUE(r3.feito);
    EXPECT_TRUE(r4.feito) << r4.mensagem.toStdString();
    const Linha w = walkIn(id);
    EXPECT_EQ(w.dinheiro(QStringLiteral("VALOR_DIARIA")), reais("170,00"));
    EXPECT_EQ(w.texto(QStringLiteral("NF")), QStringLiteral("S"));
    EXPECT_EQ(w.inteiro(QStringLiteral("ID_CLIENTE")), bia);
    // The stay ends with its check-in night plus the one added.
    EXPECT_EQ(noites(banco(), id).size(), 2);
    // Only the rate and customer changes are logged; neither the invoice toggle nor the night
    // inclusion adds a log in these runs.
    EXPECT_EQ(logs().size(), 2); // rate and customer
}

} // namespace
