// Consumption charged to a stay (fee rounded per line, stock of bought-in
// products, the product's night flag), its removal with a reason (stock and a
// paid-at-once payment given back, or nothing when the register refuses),
// room items back to their standard and minibar lines removed by price.
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "stays/CalculoEstadia.h"
#include "stays/Adiantamento.h"
#include "stays/Consumo.h"
#include "stays/Saida.h"
#include "support/BancoTeste.h"

using namespace Consumo;

namespace {

// Fixed "today": SetUp pins the clock to this date at 15:30, so stored dates and hours are
// predictable. The "data futura" case is this date plus one day.
const QDate kHoje(2026, 3, 12);

// Parses an amount written the Brazilian way ("9.999,99") into Dinheiro, so inputs and expected
// values read like what the form receives.
Dinheiro reais(const char *t) { return Dinheiro::deTextoOuErro(QString::fromUtf8(t)); }

// Fixture: one stay (a walk-in), a BAR point of sale with a 10 % fee, and three products on it.
// The beer is bought in with 10 units of stock. The pizza is made in house with stock 0. The extra
// night is made in house and flagged as a night.
class Consumo_ : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // The clock is pinned so the HORA written with a line is 15:30. Test TresCervejas expects
        // exactly that, whatever date the line carries.
        Relogio::definir(QDateTime(kHoje, QTime(15, 30)));
        // Session reset and login set so USUARIO on lines and on LOG rows is MARIA.
        Sessao::reiniciar();
        Sessao::atual().login = QStringLiteral("MARIA");
        // TAXA 10 is a percentage applied per line. Three beers at 10,00 give 30,00 plus 3,00 of
        // fee, which is 33,00.
        const qint64 bar = banco()
                               .valor(QStringLiteral("INSERT INTO PDV (DESCRICAO, TAXA) VALUES ('BAR', 10) "
                                                     "RETURNING ID_PDV"))
                               .toLongLong();
        // Last two flags are FAB_PROPRIA and DIARIA. Only the beer is 'N' for made in house, so
        // only its stock moves.
        cerveja = produto("CERVEJA", "10,00", bar, 10, "N", "N");
        pizza = produto("PIZZA", "40,00", bar, 0, "S", "N");
        pernoite = produto("DIARIA EXTRA", "90,00", bar, 0, "S", "S");
        // The walk-in's id is the stay id every call below receives as entrada.
        entrada = banco()
                      .valor(QStringLiteral("INSERT INTO WALK_IN (ID_CLIENTE, ID_UH, QTD_ADULTOS) VALUES (1, 1, 1) "
                                            "RETURNING ID_WALK_IN"))
                      .toLongLong();
    }
    void TearDown() override
    {
        // Reset again so the logged-in user does not carry over to the next test.
        Sessao::reiniciar();
        BancoTeste::TearDown();
    }
    // Inserts a product through bound parameters and returns its id. The value passes through
    // reais, so it must be valid Brazilian text.
    qint64 produto(const char *nome, const char *valor, qint64 pdv, int estoque, const char *propria,
                   const char *diaria)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (DESCRICAO, VALOR, ID_PDV, ESTOQUE, FAB_PROPRIA, "
                                  "DIARIA) VALUES (?, ?, ?, ?, ?, ?) RETURNING ID_P_S"),
                   {QString::fromUtf8(nome), reais(valor).paraBanco(), pdv, estoque, QString::fromLatin1(propria),
                    QString::fromLatin1(diaria)})
            .toLongLong();
    }
    // Builds a new line as the form leaves it: quantity and unit price stay as raw text for the
    // code under test to validate. The date defaults to today.
    LinhaNova linha(qint64 p, const char *desc, const char *qtd, const char *unit)
    {
        LinhaNova l;
        l.produto = p;
        l.descricao = QString::fromUtf8(desc);
        l.qtd = QString::fromUtf8(qtd);
        l.valorUnit = QString::fromUtf8(unit);
        l.data = kHoje;
        return l;
    }
    // Reads the first column of the first row as an integer. It is used for counts, sums, stock
    // and single ids alike.
    qint64 contar(const QString &sql, const Valores &v = {}) { return banco().valor(sql, v).toLongLong(); }
    qint64 estoque(qint64 p)
    {
        return contar(QStringLiteral("SELECT ESTOQUE FROM PRODUTOS_SERVICOS WHERE ID_P_S = ?"), {p});
    }
    // The query must alias its single money column as V.
    Dinheiro coluna(const QString &sql) { return banco().ler(sql).dinheiro(QStringLiteral("V")); }
    // Opens a shift: DATA_FECHA is left null, which is how later tests find the open shift. ATUAL
    // holds cash and ATUAL_CARTAO holds cards.
    void abrirCaixa(const char *dinheiro, const char *cartao = "0,00")
    {
        banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, ATUAL, ATUAL_CARTAO) VALUES (?, ?, ?)"),
                         {kHoje, reais(dinheiro).paraBanco(), reais(cartao).paraBanco()});
    }
    // A line paid at once, as the payment panel leaves it.
    qint64 pagaNaHora(const QList<Pagamento> &pags)
    {
        // Charges three beers (33,00 with the fee), marks the line paid and stores the split. The
        // stay's paid columns are then set to 13,00 cash plus 20,00 Visa, 33,00 in advance,
        // whatever pags held.
        const Inclusao i = incluir(DM->Conexao, entrada, QStringLiteral("101"), linha(cerveja, "CERVEJA", "3", "10,00"));
        // The paid flag and the payment rows are written in one transaction, as the payment panel
        // writes them.
        banco().emTransacao([&] {
            banco().executar(QStringLiteral("UPDATE DESPESA_UH SET PAGO = 'S' WHERE ID_DESPESA_UH = ?"), {i.id});
            registrarPagamento(banco(), i.id, pags);
        });
        // This UPDATE has no WHERE, so it reaches every walk-in; the fixture has only one.
        banco().executar(QStringLiteral("UPDATE WALK_IN SET DINHEIRO = ?, VISA = ?, ADIANTADO = ?"),
                         {reais("13,00").paraBanco(), reais("20,00").paraBanco(), reais("33,00").paraBanco()});
        return i.id;
    }

    // Zero until SetUp fills them. A product of 0 is how the "sem produto" case says no product
    // was chosen.
    qint64 cerveja = 0, pizza = 0, pernoite = 0, entrada = 0;
};

TEST_F(Consumo_, TresCervejasComTaxaBaixamEstoque)
{
    // Comanda and responsible person are optional extras. The date is yesterday to show a past
    // date is accepted.
    LinhaNova l = linha(cerveja, "CERVEJA", "3", "10,00");
    l.comanda = 45;
    l.responsavel = QStringLiteral("joão d'ávila");
    l.data = kHoje.addDays(-1);
    // The walk-in id and the room number "101" go into the log text checked below.
    const Inclusao i = incluir(DM->Conexao, entrada, QStringLiteral("101"), l);
    ASSERT_FALSE(i.recusa.has_value());
    const Linha d = banco().ler(QStringLiteral("SELECT * FROM DESPESA_UH WHERE ID_DESPESA_UH = ?"), {i.id});
    EXPECT_EQ(d.inteiro(QStringLiteral("ID_ENTRADA")), entrada);
    EXPECT_EQ(d.inteiro(QStringLiteral("ID_P_S")), cerveja);
    EXPECT_EQ(d.inteiro(QStringLiteral("QTD")), 3);
    EXPECT_EQ(d.dinheiro(QStringLiteral("VALOR_UNIT")), reais("10,00"));
    EXPECT_EQ(d.dinheiro(QStringLiteral("TAXA")), reais("10,00"));
    EXPECT_EQ(d.inteiro(QStringLiteral("COMANDA")), 45);
    EXPECT_EQ(d.texto(QStringLiteral("USUARIO")), QStringLiteral("MARIA"));
    EXPECT_EQ(d.data(QStringLiteral("DATA")), kHoje.addDays(-1));
    // The hour comes from the pinned clock, not from the line's date.
    EXPECT_EQ(d.hora(QStringLiteral("HORA")), QTime(15, 30));
    // A line charged without payment is stored unpaid with an empty payment form.
    EXPECT_EQ(d.texto(QStringLiteral("PAGO")), QStringLiteral("N"));
    EXPECT_EQ(d.texto(QStringLiteral("FORMA_PAG")), QString());
    // The responsible name is stored upper-cased, accented letters included; the apostrophe is
    // kept.
    EXPECT_EQ(d.texto(QStringLiteral("RESPONSAVEL")), QStringLiteral("JOÃO D'ÁVILA"));
    EXPECT_EQ(d.texto(QStringLiteral("DIARIA")), QStringLiteral("N"));
    // The beer is bought in, so 10 - 3 = 7.
    EXPECT_EQ(estoque(cerveja), 7);
    // Stay consumption is quantity × unit price plus the fee: 30,00 + 3,00 = 33,00.
    EXPECT_EQ(CalculoEstadia::totalConsumo(banco(), entrada), reais("33,00"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO = ? AND USUARIO = 'MARIA'"),
                     {QStringLiteral("Incluiu Despesa ou Consumo -> Código %1 (CERVEJA - 101)").arg(entrada)}),
              1);

    // Made in house: stock untouched; a product counted as a night carries its flag.
    ASSERT_FALSE(incluir(DM->Conexao, entrada, QStringLiteral("101"), linha(pizza, "PIZZA", "1", "40,00")).recusa);
    // A made-in-house product keeps its stock at 0; it does not go negative.
    EXPECT_EQ(estoque(pizza), 0);
    const Inclusao n = incluir(DM->Conexao, entrada, QStringLiteral("101"), linha(pernoite, "DIARIA EXTRA", "1", "90,00"));
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT DIARIA FROM DESPESA_UH WHERE ID_DESPESA_UH = ?"), {n.id}).toString(),
              QStringLiteral("S"));
    // The fee applies to every BAR line, the night line included. Pizza is 40,00 + 4,00 and the
    // night is 90,00 + 9,00, so 33 + 44 + 99 = 176,00.
    EXPECT_EQ(CalculoEstadia::totalConsumo(banco(), entrada), reais("176,00"));
}

// One refused input: the field values, the expected message and the field the form should focus.
struct CasoEntrada {
    const char *nome;
    qint64 produto; // 0: none; 1: the beer
    const char *qtd;
    const char *unit;
    int dias; // date offset from today
    const char *mensagem;
    Campo foco;
};

TEST_F(Consumo_, EntradaInvalidaNadaGrava)
{
    // Quantity must be a positive whole number. Price must parse and not be negative. The date may
    // not be after today.
    const CasoEntrada casos[] = {
        {"sem produto", 0, "1", "10,00", 0, "Informe o Produto ou Serviço Consumido!", Campo::Produto},
        {"quantidade 0", 1, "0", "10,00", 0, "Informe a Quantidade Consumida!", Campo::Quantidade},
        {"quantidade vazia", 1, "", "10,00", 0, "Informe a Quantidade Consumida!", Campo::Quantidade},
        {"quantidade negativa", 1, "-2", "10,00", 0, "Informe a Quantidade Consumida!", Campo::Quantidade},
        {"quantidade texto", 1, "abc", "10,00", 0, "Informe a Quantidade Consumida!", Campo::Quantidade},
        {"preço texto", 1, "1", "abc", 0, "Valor Unitário Inválido!", Campo::ValorUnit},
        {"preço negativo", 1, "1", "-1,00", 0, "Valor Unitário Inválido!", Campo::ValorUnit},
        {"data futura", 1, "1", "10,00", 1, "A Data do Consumo não pode ser posterior à Data de Hoje!", Campo::Data},
    };
    for (const CasoEntrada &c : casos) {
        // A product of 1 picks the beer; 0 sends no product.
        LinhaNova l = linha(c.produto ? cerveja : 0, "CERVEJA", c.qtd, c.unit);
        l.data = kHoje.addDays(c.dias);
        const Inclusao i = incluir(DM->Conexao, entrada, QStringLiteral("101"), l);
        // ASSERT ends the test at the first input that is accepted, naming the case.
        ASSERT_TRUE(i.recusa.has_value()) << c.nome;
        EXPECT_EQ(i.recusa->mensagem, QString::fromUtf8(c.mensagem)) << c.nome;
        EXPECT_EQ(i.recusa->foco, c.foco) << c.nome;
    }
    // No case wrote anything: no line and no stock taken from the beer's 10.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH")), 0);
    EXPECT_EQ(estoque(cerveja), 10);
}

// A stay's line takes what a table's order line takes: at most 99.999 whole
// units (read as a Brazilian writes them), a worth with the fee within
// R$ 9.999.999.999.999,99, and the stay's account (its nights and its
// consumption) within the same, as its money columns hold it. Beyond that the
// line is refused with "Quantidade Inválida" or its own message, through
// every way a line comes in, and nothing is written: no line, no minibar, no
// stock, no log, no cash. 10.000 x 9.999.999.999.999,99 would otherwise be
// stored and summed past 64 bits.
TEST_F(Consumo_, LinhaNosLimitesDeUmaLinhaDeMesa)
{
    // A point of sale with a 0 % fee, so the service product's lines carry no fee. Its catalogue
    // price of 0,00 is ignored because the line's unit price comes from the text.
    const qint64 recepcao =
        banco().valor(QStringLiteral("INSERT INTO PDV (DESCRICAO, TAXA) VALUES ('RECEPÇÃO', 0) RETURNING ID_PDV"))
            .toLongLong();
    const qint64 servico = produto("SERVIÇO DE QUARTO", "0,00", recepcao, 0, "S", "N");
    // An open shift gives the paid-at-once path a register to refuse from or write to.
    abrirCaixa("100,00");
    enum class Via { Consumo, PagoNaHora, Frigobar };
    const QString kQuantidade = QStringLiteral("Quantidade Inválida");
    const QString kLinha = QString::fromUtf8(
        "O valor desta linha (quantidade × valor unitário, com a taxa de serviço) passaria de R$ "
        "9.999.999.999.999,99, o maior valor que uma linha comporta. Nada foi gravado.");
    const QString kConta = QString::fromUtf8(
        "Com este consumo a conta da entrada passaria de R$ 9.999.999.999.999,99, o maior valor que ela comporta. "
        "Nada foi gravado.");
    // Worked limits. 99.999 units at 1,00 with 10 % give 99.999,00 + 9.999,90 = 109.998,90. A
    // night of 99,99 plus 9.999.999.999.900,00 lands exactly on the ceiling and is accepted; a
    // night of 100,00 is one cent over. Two lines of 5.000.000.000.000,00 exceed the ceiling, so
    // the first remains as the stay's total.
    const struct {
        const char *caso;
        Via via;
        bool comTaxa;        // the beer, 10 % fee; else a service without fee
        const char *noite;   // a night already charged
        const char *anterior; // a line already on the stay (one unit, no fee)
        const char *qtd, *unit;
        QString mensagem;    // empty: written
        // For lines this is the stay's formatted consumption, which leaves out the night in
        // OCUPACAO. For the minibar it is the summed quantity as text.
        const char *depois;  // the stay's consumption (minibar: its quantity) after
    } casos[] = {
        {"dez mil no maior preço", Via::Consumo, false, nullptr, nullptr, "10000", "9.999.999.999.999,99", kLinha, "0,00"},
        {"o maior inteiro a cinco milhões", Via::Consumo, false, nullptr, nullptr, "2147483647", "5.000.000,00",
         kQuantidade, "0,00"},
        {"cem mil unidades", Via::Consumo, false, nullptr, nullptr, "100.000", "1,00", kQuantidade, "0,00"},
        {"um código de barras", Via::Consumo, false, nullptr, nullptr, "7891000315507", "1,00", kQuantidade, "0,00"},
        {"meia unidade", Via::Consumo, false, nullptr, nullptr, "0,5", "1,00", kQuantidade, "0,00"},
        {"99.999 com a taxa", Via::Consumo, true, nullptr, nullptr, "99.999", "1,00", QString(), "109.998,90"},
        {"o maior valor sem taxa", Via::Consumo, false, nullptr, nullptr, "1", "9.999.999.999.999,99", QString(),
         "9.999.999.999.999,99"},
        {"a taxa passa do maior valor", Via::Consumo, true, nullptr, nullptr, "1", "9.999.999.999.999,99", kLinha,
         "0,00"},
        {"a conta com a diária no maior valor", Via::Consumo, false, "99,99", nullptr, "1", "9.999.999.999.900,00",
         QString(), "9.999.999.999.900,00"},
        {"a conta com a diária passa", Via::Consumo, false, "100,00", nullptr, "1", "9.999.999.999.900,00", kConta,
         "0,00"},
        {"a conta com o consumo anterior passa", Via::Consumo, false, nullptr, "5.000.000.000.000,00", "1",
         "5.000.000.000.000,00", kConta, "5.000.000.000.000,00"},
        {"pago na hora, o maior inteiro", Via::PagoNaHora, false, nullptr, nullptr, "2147483647", "5.000.000,00",
         kQuantidade, "0,00"},
        {"pago na hora, a taxa passa", Via::PagoNaHora, true, nullptr, nullptr, "1", "9.999.999.999.999,99", kLinha,
         "0,00"},
        {"pago na hora, a conta passa", Via::PagoNaHora, false, "100,00", nullptr, "1", "9.999.999.999.900,00", kConta,
         "0,00"},
        {"frigobar, dez mil no maior preço", Via::Frigobar, false, nullptr, nullptr, "10000", "9.999.999.999.999,99",
         kLinha, "0"},
        {"frigobar, o maior inteiro", Via::Frigobar, false, nullptr, nullptr, "2147483647", "5.000.000,00",
         kQuantidade, "0"},
        {"frigobar, mil", Via::Frigobar, false, nullptr, nullptr, "1.000", "4,50", QString(), "1000"},
    };
    // Each case gets its own fresh walk-in, so one case's lines never count against the next.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const qint64 id = banco()
                              .valor(QStringLiteral("INSERT INTO WALK_IN (ID_CLIENTE, ID_UH, QTD_ADULTOS) VALUES (1, 1, 1) "
                                                    "RETURNING ID_WALK_IN"))
                              .toLongLong();
        // A night already charged, stored in OCUPACAO, counts toward the account limit but not
        // toward consumption.
        if (c.noite)
            banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, ?, 1)"),
                             {id, kHoje, reais(c.noite).paraBanco()});
        // The earlier line is inserted straight into DESPESA_UH with no fee, bypassing incluir, so
        // it leaves no log and no stock change.
        if (c.anterior)
            banco().executar(QStringLiteral("INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT, TAXA, DATA) "
                                            "VALUES (?, ?, 1, ?, 0, ?)"),
                             {id, servico, reais(c.anterior).paraBanco(), kHoje});
        // Snapshot of everything a refused write must leave alone. It covers lines and minibar
        // rows of this stay, all log rows, beer stock, the register's cash and the stay's advance.
        const auto retrato = [&] {
            return QStringList{QString::number(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH WHERE ID_ENTRADA = ?"),
                                                      {id})),
                               QString::number(contar(QStringLiteral("SELECT COUNT(*) FROM PS_ENTRADA WHERE ID_ENTRADA = ?"),
                                                      {id})),
                               QString::number(contar(QStringLiteral("SELECT COUNT(*) FROM LOG"))),
                               QString::number(estoque(cerveja)),
                               coluna(QStringLiteral("SELECT ATUAL AS V FROM CAIXA")).formatado(),
                               coluna(QStringLiteral("SELECT ADIANTADO AS V FROM WALK_IN WHERE ID_WALK_IN = ") +
                                      QString::number(id))
                                   .formatado()};
        };
        const QStringList antes = retrato();
        // Only the beer carries the 10 % fee; the service carries none.
        const qint64 p = c.comTaxa ? cerveja : servico;
        const LinhaNova l = linha(p, c.comTaxa ? "CERVEJA" : "SERVIÇO DE QUARTO", c.qtd, c.unit);
        QString mensagem;
        switch (c.via) {
        case Via::Consumo:
            // incluir reports a refusal through an optional; an empty one means the line was
            // written.
            if (const Inclusao i = incluir(DM->Conexao, id, QStringLiteral("101"), l); i.recusa)
                mensagem = i.recusa->mensagem;
            break;
        case Via::PagoNaHora: {
            // Paid to the cent where the line has a worth at all.
            Pagamentos::Valores v;
            // The cash offered equals valorLinha's worth for the line. When that worth is zero,
            // 1,00 is offered instead, so the payment is never empty.
            const Dinheiro valor = Adiantamento::valorLinha(DM->Conexao, l);
            v[MeioCaixa::Dinheiro] = valor.zero() ? reais("1,00") : valor;
            const Adiantamento::Pagamento r = Adiantamento::pagarConsumo(DM->Conexao, id, QStringLiteral("101"), l, v);
            mensagem = r.mensagem.value_or(QString());
            // Every paid-at-once case in the table is a refusal, so nothing may be recorded as
            // written.
            EXPECT_FALSE(r.gravado);
            break;
        }
        case Via::Frigobar:
            // The minibar call takes the line's raw text fields and returns a refusal only when it
            // refuses.
            if (const auto r = incluirFrigobar(DM->Conexao, id, p, l.qtd, l.valorUnit, l.descricao, QStringLiteral("101")))
                mensagem = r->mensagem;
            break;
        }
        EXPECT_EQ(mensagem, c.mensagem);
        // On refusal the snapshot must match exactly: no line, minibar row, log, stock, cash or
        // advance was written.
        if (!c.mensagem.isEmpty())
            EXPECT_EQ(retrato(), antes);
        // Minibar rows live in PS_ENTRADA and are checked by summed quantity; other lines go
        // through totalConsumo.
        if (c.via == Via::Frigobar)
            EXPECT_EQ(contar(QStringLiteral("SELECT COALESCE(SUM(QTD), 0) FROM PS_ENTRADA WHERE ID_ENTRADA = ?"), {id}),
                      QString::fromLatin1(c.depois).toLongLong());
        else
            EXPECT_EQ(CalculoEstadia::totalConsumo(banco(), id).formatado(), QString::fromUtf8(c.depois));
    }
}

TEST_F(Consumo_, RemoverPedeMotivoEDevolveEstoque)
{
    const Inclusao i = incluir(DM->Conexao, entrada, QStringLiteral("101"), linha(cerveja, "CERVEJA", "3", "10,00"));
    // A reason of blanks only counts as no reason: the line and the 7 beers in stock stay.
    Remocao r = remover(DM->Conexao, i.id, QStringLiteral("   "), QStringLiteral("101"));
    ASSERT_TRUE(r.recusa.has_value());
    EXPECT_EQ(r.recusa->mensagem, QStringLiteral("Informe o Motivo da Exclusão do Consumo!"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH")), 1);
    EXPECT_EQ(estoque(cerveja), 7);

    // Removing the bought-in line returns its 3 units: 7 + 3 = 10.
    r = remover(DM->Conexao, i.id, QStringLiteral("LANÇADA NA UH ERRADA"), QStringLiteral("101"));
    ASSERT_FALSE(r.recusa.has_value());
    EXPECT_TRUE(r.removida);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH")), 0);
    EXPECT_EQ(estoque(cerveja), 10);
    // The removal log ends with the reason in parentheses.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO = ?"),
                     {QStringLiteral("Excluiu Despesa ou Consumo -> Código %1 (CERVEJA - 101) (LANÇADA NA UH ERRADA)")
                          .arg(entrada)}),
              1);

    // Removed meanwhile on another workstation.
    r = remover(DM->Conexao, i.id, QStringLiteral("DE NOVO"), QStringLiteral("101"));
    ASSERT_TRUE(r.recusa.has_value());
    EXPECT_EQ(r.recusa->mensagem, Textos::LinhaRemovida);
    EXPECT_EQ(estoque(cerveja), 10);

    // Made in house: stock untouched on removal too.
    const Inclusao p = incluir(DM->Conexao, entrada, QStringLiteral("101"), linha(pizza, "PIZZA", "2", "40,00"));
    // Removing a made-in-house line leaves its stock at 0.
    ASSERT_TRUE(remover(DM->Conexao, p.id, QStringLiteral("ERRO"), QStringLiteral("101")).removida);
    EXPECT_EQ(estoque(pizza), 0);
}

TEST_F(Consumo_, RemoverLinhaPagaDevolveCaixaEEntrada)
{
    // The register holds 100,00 in cash and 50,00 in cards.
    abrirCaixa("100,00", "50,00");
    // A split payment of 13,00 cash and 20,00 Visa is stored as two rows in DESPESA_UH_PAG.
    const qint64 id = pagaNaHora({{MeioCaixa::Dinheiro, reais("13,00")}, {MeioCaixa::CreditoVisa, reais("20,00")}});
    ASSERT_EQ(pagamentosDaLinha(banco(), id).size(), 2);
    const Remocao r = remover(DM->Conexao, id, QStringLiteral("DESISTIU"), QStringLiteral("101"));
    ASSERT_FALSE(r.recusa.has_value()) << r.recusa->mensagem.toStdString();
    // The payment goes back out of the shift by means: cash 100 - 13 = 87 and cards 50 - 20 = 30.
    EXPECT_EQ(coluna(QStringLiteral("SELECT ATUAL AS V FROM CAIXA")), reais("87,00"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT ATUAL_CARTAO AS V FROM CAIXA")), reais("30,00"));
    // The stay's cash (13), Visa (20) and advance (33) return to zero.
    EXPECT_TRUE(coluna(QStringLiteral("SELECT DINHEIRO AS V FROM WALK_IN")).zero());
    EXPECT_TRUE(coluna(QStringLiteral("SELECT VISA AS V FROM WALK_IN")).zero());
    EXPECT_TRUE(coluna(QStringLiteral("SELECT ADIANTADO AS V FROM WALK_IN")).zero());
    // The line's payment rows go with it, and the 3 beers go back to stock.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH_PAG")), 0);
    EXPECT_EQ(estoque(cerveja), 10);
}

TEST_F(Consumo_, LinhaPagaNumMeioSoGuardaFormaPag)
{
    abrirCaixa("100,00");
    // One means only: its name goes in FORMA_PAG and no split rows are written.
    const qint64 id = pagaNaHora({{MeioCaixa::Dinheiro, reais("33,00")}});
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT FORMA_PAG FROM DESPESA_UH")).toString(), QStringLiteral("Dinheiro"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH_PAG")), 0);
    // pagaNaHora left 13 cash and 20 Visa on the stay. This puts the full 33,00 in cash to match
    // the single means.
    banco().executar(QStringLiteral("UPDATE WALK_IN SET DINHEIRO = 33, VISA = 0"));
    ASSERT_TRUE(remover(DM->Conexao, id, QStringLiteral("DESISTIU"), QStringLiteral("101")).removida);
    // 100 - 33 = 67 in the register's cash.
    EXPECT_EQ(coluna(QStringLiteral("SELECT ATUAL AS V FROM CAIXA")), reais("67,00"));
    EXPECT_TRUE(coluna(QStringLiteral("SELECT DINHEIRO AS V FROM WALK_IN")).zero());
    EXPECT_TRUE(coluna(QStringLiteral("SELECT ADIANTADO AS V FROM WALK_IN")).zero());
}

TEST_F(Consumo_, CaixaRecusaNaoRemove)
{
    abrirCaixa("5,00", "50,00"); // 13,00 cash cannot come out of 5,00
    // Visa is listed before cash, yet the refusal still leaves the card balance untouched: nothing
    // is taken back partly.
    const qint64 id = pagaNaHora({{MeioCaixa::CreditoVisa, reais("20,00")}, {MeioCaixa::Dinheiro, reais("13,00")}});
    const Remocao r = remover(DM->Conexao, id, QStringLiteral("DESISTIU"), QStringLiteral("101"));
    EXPECT_FALSE(r.removida);
    ASSERT_TRUE(r.recusa.has_value());
    EXPECT_EQ(r.recusa->mensagem, QStringLiteral("Saldo Insuficiente no CAIXA!"));
    // After the refusal the line, its two payment rows, the stock, both balances, the stay's paid
    // columns and the log are all unchanged.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH_PAG")), 2);
    EXPECT_EQ(estoque(cerveja), 7);
    EXPECT_EQ(coluna(QStringLiteral("SELECT ATUAL AS V FROM CAIXA")), reais("5,00"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT ATUAL_CARTAO AS V FROM CAIXA")), reais("50,00"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT ADIANTADO AS V FROM WALK_IN")), reais("33,00"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT VISA AS V FROM WALK_IN")), reais("20,00"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO STARTING WITH 'Excluiu'")), 0);

    // The stay's paid columns no longer hold the amount: refused as well.
    banco().executar(QStringLiteral("UPDATE CAIXA SET ATUAL = 100"));
    banco().executar(QStringLiteral("UPDATE WALK_IN SET DINHEIRO = 0"));
    const Remocao r2 = remover(DM->Conexao, id, QStringLiteral("DESISTIU"), QStringLiteral("101"));
    ASSERT_TRUE(r2.recusa.has_value());
    EXPECT_EQ(r2.recusa->mensagem, Textos::PagoNaoCobre);
    EXPECT_EQ(coluna(QStringLiteral("SELECT ATUAL AS V FROM CAIXA")), reais("100,00"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT ATUAL_CARTAO AS V FROM CAIXA")), reais("50,00"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH")), 1);
}

TEST_F(Consumo_, LinhaPagaNumTurnoAnteriorSaiDoTurnoAberto)
{
    // Shift 1 takes the payment at once and is closed; shift 2 opens empty.
    const auto turnos = [&](const Pagamentos::Valores &v) {
        banco().executar(QStringLiteral("UPDATE CAIXA SET DATA_FECHA = ? WHERE DATA_FECHA IS NULL"), {kHoje});
        abrirCaixa("0,00");
        const Adiantamento::Pagamento p =
            Adiantamento::pagarConsumo(DM->Conexao, entrada, QStringLiteral("101"), linha(cerveja, "CERVEJA", "3", "10,00"), v);
        EXPECT_TRUE(p.gravado) << p.mensagem.value_or(QString()).toStdString();
        const qint64 turno1 = contar(QStringLiteral("SELECT ID_CAIXA FROM CAIXA WHERE DATA_FECHA IS NULL"));
        banco().executar(QStringLiteral("UPDATE CAIXA SET DATA_FECHA = ? WHERE DATA_FECHA IS NULL"), {kHoje});
        abrirCaixa("0,00");
        return std::pair{p.idDespesa, turno1};
    };
    // A balance of the open shift (turno 0) or of a closed one.
    const auto saldo = [&](const QString &col, qint64 turno = 0) {
        // Turno 0 reads the open shift; any other value reads that shift by id.
        return turno ? banco()
                           .ler(QStringLiteral("SELECT %1 AS V FROM CAIXA WHERE ID_CAIXA = ?").arg(col), {turno})
                           .dinheiro(QStringLiteral("V"))
                     : coluna(QStringLiteral("SELECT %1 AS V FROM CAIXA WHERE DATA_FECHA IS NULL").arg(col));
    };

    // Cards and Pix come back off the open shift whatever it holds: the
    // removal goes through and the shift's balance of that means goes below zero.
    for (const MeioCaixa meio : {MeioCaixa::CreditoVisa, MeioCaixa::DebitoVisa, MeioCaixa::CreditoMaster,
                                 MeioCaixa::DebitoMaster, MeioCaixa::Hipercard, MeioCaixa::PixChq}) {
        const DadosMeioCaixa &m = dadosMeio(meio);
        SCOPED_TRACE(m.coluna.toStdString());
        Pagamentos::Valores v;
        v[meio] = reais("33,00");
        const auto [id, turno1] = turnos(v);
        const Remocao r = remover(DM->Conexao, id, QStringLiteral("DESISTIU"), QStringLiteral("101"));
        ASSERT_FALSE(r.recusa.has_value()) << r.recusa->mensagem.toStdString();
        EXPECT_TRUE(r.removida);
        // The open shift started at 0,00, so giving back 33,00 leaves it at -33,00.
        EXPECT_EQ(saldo(m.coluna), reais("-33,00"));
        // The closed shift keeps what it took.
        EXPECT_EQ(saldo(m.coluna, turno1), reais("33,00")); // shift 1 as closed
        // colunaEstadia gives the stay's column for the means, and that column returns to zero
        // along with the advance.
        EXPECT_TRUE(coluna(QStringLiteral("SELECT %1 AS V FROM WALK_IN").arg(Pagamentos::colunaEstadia(meio))).zero());
        EXPECT_TRUE(coluna(QStringLiteral("SELECT ADIANTADO AS V FROM WALK_IN")).zero());
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH")), 0);
        EXPECT_EQ(estoque(cerveja), 10);
    }

    // Cash still comes back only while the open shift holds it.
    Pagamentos::Valores misto;
    misto[MeioCaixa::Dinheiro] = reais("13,00");
    misto[MeioCaixa::CreditoVisa] = reais("20,00");
    const auto [id, turno1] = turnos(misto);
    Remocao r = remover(DM->Conexao, id, QStringLiteral("DESISTIU"), QStringLiteral("101"));
    ASSERT_TRUE(r.recusa.has_value());
    // The open shift has no cash, so the whole removal is refused. The 20,00 of Visa is not taken
    // back either.
    EXPECT_EQ(r.recusa->mensagem, QStringLiteral("Saldo Insuficiente no CAIXA!"));
    EXPECT_TRUE(saldo(QStringLiteral("ATUAL_CARTAO")).zero());
    EXPECT_EQ(coluna(QStringLiteral("SELECT ADIANTADO AS V FROM WALK_IN")), reais("33,00"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH")), 1);
    // With 13,00 cash in the open shift, the removal goes through. Cash goes 13 - 13 = 0 and cards
    // go 0 - 20 = -20, while shift 1 keeps its 13,00.
    banco().executar(QStringLiteral("UPDATE CAIXA SET ATUAL = 13 WHERE DATA_FECHA IS NULL"));
    r = remover(DM->Conexao, id, QStringLiteral("DESISTIU"), QStringLiteral("101"));
    ASSERT_FALSE(r.recusa.has_value()) << r.recusa->mensagem.toStdString();
    EXPECT_TRUE(saldo(QStringLiteral("ATUAL")).zero());
    EXPECT_EQ(saldo(QStringLiteral("ATUAL_CARTAO")), reais("-20,00"));
    EXPECT_EQ(saldo(QStringLiteral("ATUAL"), turno1), reais("13,00"));
    // Cash, Visa and advance on the stay all return to zero.
    EXPECT_TRUE(coluna(QStringLiteral("SELECT DINHEIRO + VISA + ADIANTADO AS V FROM WALK_IN")).zero());
}

TEST_F(Consumo_, ItensDaUHVoltamAoPadrao)
{
    // Room type LUXO has a standard of 2 towels and no linen; the stay already has 2 towels.
    const qint64 tipo =
        banco().valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, P1) VALUES ('LUXO', 100) RETURNING ID_TIPO_UH"))
            .toLongLong();
    const qint64 uh = banco()
                          .valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO) VALUES (?, '101') RETURNING ID_UH"),
                                 {tipo})
                          .toLongLong();
    const qint64 toalha =
        banco().valor(QStringLiteral("INSERT INTO ITEM (DESCRICAO) VALUES ('TOALHA') RETURNING ID_ITEM")).toLongLong();
    const qint64 lencol =
        banco().valor(QStringLiteral("INSERT INTO ITEM (DESCRICAO) VALUES ('LENÇOL') RETURNING ID_ITEM")).toLongLong();
    banco().executar(QStringLiteral("INSERT INTO PADRAO_ITEM (ID_TIPO_UH, ID_ITEM, QTD) VALUES (?, ?, 2)"),
                     {tipo, toalha});
    banco().executar(QStringLiteral("INSERT INTO ITEM_ENTRADA (ID_ENTRADA, ID_ITEM, QTD) VALUES (?, ?, 2)"),
                     {entrada, toalha});

    // Item 0 means none chosen; a quantity of "0" is refused.
    auto recusa = incluirItem(DM->Conexao, entrada, 0, QStringLiteral("1"), {}, QStringLiteral("101"));
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->mensagem, QStringLiteral("Informe o Item de Estoque!"));
    recusa = incluirItem(DM->Conexao, entrada, toalha, QStringLiteral("0"), QStringLiteral("TOALHA"), QStringLiteral("101"));
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->mensagem, QStringLiteral("Informe a Quantidade!"));

    // A success returns an empty optional. Adding 3 towels brings the stay to 2 + 3 = 5.
    ASSERT_FALSE(incluirItem(DM->Conexao, entrada, toalha, QStringLiteral("3"), QStringLiteral("TOALHA"), QStringLiteral("101")));
    ASSERT_FALSE(incluirItem(DM->Conexao, entrada, lencol, QStringLiteral("1"), QStringLiteral("LENÇOL"), QStringLiteral("101")));
    // Sums over rows, because each addition may be its own ITEM_ENTRADA row.
    auto soma = [&](qint64 item) {
        return contar(QStringLiteral("SELECT COALESCE(SUM(QTD), 0) FROM ITEM_ENTRADA WHERE ID_ENTRADA = ? AND ID_ITEM = ?"),
                      {entrada, item});
    };
    EXPECT_EQ(soma(toalha), 5);
    // Removal brings the towels back to the type's standard of 2. Linen has no standard for the
    // type, so it goes to 0.
    removerItem(DM->Conexao, entrada, toalha, tipo, uh, QStringLiteral("TOALHA"), QStringLiteral("101"));
    EXPECT_EQ(soma(toalha), 2);
    removerItem(DM->Conexao, entrada, lencol, tipo, uh, QStringLiteral("LENÇOL"), QStringLiteral("101"));
    EXPECT_EQ(soma(lencol), 0);
    // Each include or removal logs with the item's description and the room.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO = ?"),
                     {QStringLiteral("Incluiu Item de Estoque -> Código %1 (LENÇOL - 101)").arg(entrada)}),
              1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO = ?"),
                     {QStringLiteral("Excluiu Item de Estoque -> Código %1 (TOALHA - 101)").arg(entrada)}),
              1);
}

TEST_F(Consumo_, FrigobarRemoveSoOPrecoDaLinha)
{
    // Two minibar rows for the same product: 2 at 4,50 and 1 at 5,00. The "x" price is refused and
    // logs nothing.
    ASSERT_FALSE(incluirFrigobar(DM->Conexao, entrada, cerveja, QStringLiteral("2"), QStringLiteral("4,50"),
                                 QStringLiteral("CERVEJA"), QStringLiteral("101")));
    ASSERT_FALSE(incluirFrigobar(DM->Conexao, entrada, cerveja, QStringLiteral("1"), QStringLiteral("5,00"),
                                 QStringLiteral("CERVEJA"), QStringLiteral("101")));
    auto recusa = incluirFrigobar(DM->Conexao, entrada, cerveja, QStringLiteral("1"), QStringLiteral("x"),
                                  QStringLiteral("CERVEJA"), QStringLiteral("101"));
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->mensagem, QStringLiteral("Valor Unitário Inválido!"));

    // Removal is by unit price: only the 4,50 row goes, whatever its quantity, and the 5,00 row is
    // kept.
    removerFrigobar(DM->Conexao, entrada, cerveja, reais("4,50"), QStringLiteral("CERVEJA"), QStringLiteral("101"));
    const QList<Linha> resto = banco().lerTodas(QStringLiteral("SELECT QTD, VALOR FROM PS_ENTRADA"));
    ASSERT_EQ(resto.size(), 1);
    EXPECT_EQ(resto[0].dinheiro(QStringLiteral("VALOR")), reais("5,00"));
    EXPECT_EQ(estoque(cerveja), 10); // the minibar does not move stock
    // Two accepted includes give two log rows; the refused one gives none.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO = ?"),
                     {QStringLiteral("Incluiu Item de Frigobar -> Código %1 (CERVEJA - 101)").arg(entrada)}),
              2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO = ?"),
                     {QStringLiteral("Excluiu Item de Frigobar -> Código %1 (CERVEJA - 101)").arg(entrada)}),
              1);
}

} // namespace

TEST_F(Consumo_, EntradaFechadaOuCanceladaNadaRecebe)
{
    // A stay closed or cancelled on another workstation while this form was
    // open: every write of money, lines, items or minibar is refused with the
    // check-out's own text and writes nothing, not even in the shift.
    abrirCaixa("100,00");
    // Setup gives each removal something to remove: a towel on the stay, a minibar row and a pizza
    // line. All of these are written while the stay is still open.
    const qint64 toalha =
        banco().valor(QStringLiteral("INSERT INTO ITEM (DESCRICAO) VALUES ('TOALHA') RETURNING ID_ITEM")).toLongLong();
    banco().executar(QStringLiteral("INSERT INTO ITEM_ENTRADA (ID_ENTRADA, ID_ITEM, QTD) VALUES (?, ?, 1)"),
                     {entrada, toalha});
    banco().executar(QStringLiteral("INSERT INTO PS_ENTRADA (ID_ENTRADA, ID_P_S, VALOR, QTD) VALUES (?, ?, 10, 1)"),
                     {entrada, cerveja});
    const qint64 linhaAntiga = incluir(DM->Conexao, entrada, QStringLiteral("101"), linha(pizza, "PIZZA", "1", "40,00")).id;
    ASSERT_GT(linhaAntiga, 0);
    // A write to attempt, returning the message it showed and whether it reported the stay as
    // closed elsewhere.
    struct Escrita {
        const char *nome;
        std::function<std::pair<QString, bool>()> rodar; // message shown, "closed elsewhere"
    };
    // Maps an optional refusal to its message and flag. An accepted write yields "gravou", which
    // fails the expected message.
    const auto consumo = [](const std::optional<Recusa> &r) {
        return r ? std::make_pair(r->mensagem, r->fechada) : std::make_pair(QStringLiteral("gravou"), false);
    };
    // Amounts for the advance (50,00 cash) and for paying the three beers at once (33,00 cash, the
    // line's worth with the fee).
    Pagamentos::Valores cinquenta;
    cinquenta[MeioCaixa::Dinheiro] = reais("50,00");
    Pagamentos::Valores linhaPaga;
    linhaPaga[MeioCaixa::Dinheiro] = reais("33,00");
    const QList<Escrita> escritas{
        {"consumo", [&] { return consumo(incluir(DM->Conexao, entrada, "101", linha(cerveja, "CERVEJA", "3", "10,00")).recusa); }},
        {"remover consumo", [&] { return consumo(remover(DM->Conexao, linhaAntiga, QStringLiteral("ERRO"), "101").recusa); }},
        {"item", [&] { return consumo(incluirItem(DM->Conexao, entrada, toalha, "2", "TOALHA", "101")); }},
        {"remover item", [&] { return consumo(removerItem(DM->Conexao, entrada, toalha, 0, 1, "TOALHA", "101")); }},
        {"frigobar", [&] { return consumo(incluirFrigobar(DM->Conexao, entrada, cerveja, "1", "10,00", "CERVEJA", "101")); }},
        {"remover frigobar", [&] { return consumo(removerFrigobar(DM->Conexao, entrada, cerveja, reais("10,00"), "CERVEJA", "101")); }},
        {"adiantamento",
         [&] {
             const Adiantamento::Resultado r = Adiantamento::registrar(DM->Conexao, entrada, cinquenta, "ANA", "101");
             return std::make_pair(r.gravado ? QStringLiteral("gravou") : r.mensagem.value_or(QString()), r.fechada);
         }},
        {"consumo pago",
         [&] {
             const Adiantamento::Pagamento r =
                 Adiantamento::pagarConsumo(DM->Conexao, entrada, "101", linha(cerveja, "CERVEJA", "3", "10,00"), linhaPaga);
             return std::make_pair(r.gravado ? QStringLiteral("gravou") : r.mensagem.value_or(QString()), r.fechada);
         }},
    };
    const auto retrato = [&] {
        return QStringList{
            QString::number(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH"))),
            QString::number(contar(QStringLiteral("SELECT SUM(QTD) FROM ITEM_ENTRADA"))),
            QString::number(contar(QStringLiteral("SELECT SUM(QTD) FROM PS_ENTRADA"))),
            QString::number(contar(QStringLiteral("SELECT COUNT(*) FROM LOG"))),
            QString::number(estoque(cerveja)),
            coluna(QStringLiteral("SELECT ATUAL AS V FROM CAIXA")).formatado(),
            coluna(QStringLiteral("SELECT ADIANTADO + DINHEIRO AS V FROM WALK_IN")).formatado(),
        };
    };
    // The stay is marked closed (BAIXA), then closed and cancelled (EXCLUIDO). Each state is
    // applied after all setup writes, so the snapshot has data to guard.
    for (const char *estado : {"BAIXA = 'S'", "BAIXA = 'S', EXCLUIDO = 'S'"}) {
        banco().executar(QStringLiteral("UPDATE WALK_IN SET %1").arg(QString::fromLatin1(estado)));
        const QStringList antes = retrato();
        for (const Escrita &e : escritas) {
            SCOPED_TRACE(std::string(estado) + " / " + e.nome);
            // Every write in both states must show the check-out's text, report the stay as
            // closed, and leave the snapshot untouched, the register's cash included.
            const auto [mensagem, fechada] = e.rodar();
            EXPECT_EQ(mensagem, Saida::Textos::JaFechada);
            EXPECT_TRUE(fechada);
            EXPECT_EQ(retrato(), antes);
        }
    }
}
