// Counter sales: single-item amounts with the point-of-sale fee, discount and
// addition as stored, employee purchases with their pay deduction, several-
// item sales with their keys and lines, both deletions with the shift, stock
// and deduction undone, a refused reversal and a failure mid-save that leave
// everything as it was, the bad input of the entry panel, and the screen
// driven as a clerk does (barcode, "*", panels, receipt, coupon hook, the
// callers' buttons).
#include "base/Relogio.h"
#include "base/Telas.h"
#include "finance/ControleCaixa.h"
#include "finance/DespesasAvulsas.h"
#include "finance/UnitDespesasAvulsas.h"
#include "finance/UnitRelRecibo.h"
#include "finance/Comandos.h"
#include "staff/PagamentoFuncionarios.h"
#include "platform/ProgramaCompanheiro.h"
#include "stays/Comandos.h"
#include "rooms/UnitUH.h"
#include "stays/UnitWalkIn.h"
#include "support/TelasTeste.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

using namespace DespesasAvulsas;

namespace {

// Every expected message, log text and product name with an accent goes through this, because a
// plain literal would not give the QString the stored text is compared with.
QString u8(const char *t) { return QString::fromUtf8(t); }
// Parses a money literal into Dinheiro. The tests write amounts in the screen's form ("5,00",
// "1.234,56") and also pass formatted balances back in, as the first test does when it builds its
// running expectation.
Dinheiro r$(const char *t) { return Dinheiro::deTextoOuErro(QString::fromUtf8(t)); }

// SetUp freezes the clock on this day at 10:00. That is why the shift's opening date, the deletion
// log's DATA and HORA, and the "today only" listing are all predictable.
const QDate kHoje(2026, 12, 10);

// Each test starts with the clock frozen and two points of sale. BAR charges a 10 fee and LOJA
// none, so a test picks whether a single-item sale carries the fee by choosing where the product
// sits.
class DespesasTeste : public TelasTeste {
protected:
    // The base SetUp runs first, so the database the point-of-sale inserts go to already exists.
    void SetUp() override
    {
        TelasTeste::SetUp();
        Relogio::definir(QDateTime(kHoje, QTime(10, 0)));
        // With this fee a BAR product sold singly costs 10% more: 2 × 5,00 gives a due of 11,00.
        bar = pdv(QStringLiteral("BAR"), "10");
        loja = pdv(QStringLiteral("LOJA"), "0");
    }
    // Screens, the coupon hook and the clock are released before the base teardown, so no hook or
    // frozen time that a test set carries into the next test.
    void TearDown() override
    {
        Telas::liberarTodas();
        abrirCupomFiscal = {};
        Relogio::liberar();
        TelasTeste::TearDown();
    }

    // Inserts a point of sale and returns the key the database generated, through RETURNING. The
    // fee is passed as text and converted by the database.
    qint64 pdv(const QString &nome, const char *taxa)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO PDV (DESCRICAO, ABREV, TAXA) VALUES (?, 'X', ?) RETURNING ID_PDV"),
                   {nome, QString::fromLatin1(taxa)})
            .toLongLong();
    }
    // A product; fabPropria "S" is made in house (keeps its stock).
    qint64 produto(const QString &nome, const char *valor, qint64 idPdv, int estoque = 50,
                   const char *fabPropria = "N", const QString &codigoBarras = {})
    {
        // An idPdv of 0 is stored as NULL, meaning no point of sale (fee 0,00). An empty barcode
        // is also stored as NULL, so only products given a code can be found by scanning.
        return banco()
            .valor(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (DESCRICAO, VALOR, ID_PDV, ESTOQUE, FAB_PROPRIA, "
                                  "CODIGO_BARRAS) VALUES (?, ?, ?, ?, ?, ?) RETURNING ID_P_S"),
                   {nome, r$(valor).paraBanco(), idPdv ? QVariant(idPdv) : QVariant(), estoque,
                    QString::fromLatin1(fabPropria), codigoBarras.isEmpty() ? QVariant() : QVariant(codigoBarras)})
            .toLongLong();
    }
    // Every employee gets the same fixed CPF text; the tests tell employees apart only by key and
    // name.
    qint64 funcionario(const QString &nome)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF) VALUES (?, '111.444.777-35') "
                                  "RETURNING ID_FUNCIONARIO"),
                   {nome})
            .toLongLong();
    }
    // The open shift with 100,00 in every means.
    void turnoAberto(const char *saldo = "100.00")
    {
        // Builds the INSERT from the means list, so the shift gets one balance column per means
        // without naming them. Four fixed values come first; with seven means, v ends with 11
        // values, giving "?" plus ten ", ?".
        QString sql = QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO");
        Valores v{kHoje, QTime(8, 0), 1, QStringLiteral("ADMIN")};
        for (const DadosMeioCaixa &m : meiosCaixa()) {
            sql += QStringLiteral(", ") + m.coluna;
            // The balance is sent as text in the database's decimal-point form ("100.00"), not
            // through r$.
            v << QString::fromLatin1(saldo);
        }
        sql += QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(v.size() - 1) + QStringLiteral(")");
        banco().executar(sql, v);
    }
    // The open shift's balances, in the order of the seven means.
    QStringList saldos()
    {
        // Reads the shift whose DATA_FECHA is NULL. Tests that close a shift open a new one before
        // calling this again.
        const Linha l = banco().ler(QStringLiteral("SELECT * FROM CAIXA WHERE DATA_FECHA IS NULL"));
        QStringList s;
        for (int i = 0; i < kMeios; ++i)
            s << l.dinheiro(dadosMeio(meioCaixa(i)).coluna).formatado();
        return s;
    }
    int estoque(qint64 p)
    {
        return banco().valor(QStringLiteral("SELECT ESTOQUE FROM PRODUTOS_SERVICOS WHERE ID_P_S = ?"), {p}).toInt();
    }
    // A comanda of 0 means no ticket. The several-item test expects it stored as 0 on the line.
    static Item item(qint64 p, qint64 qtd, const char *valor, qint64 comanda = 0)
    {
        Item i;
        i.produto = p;
        i.qtd = qtd;
        i.valorUnit = r$(valor);
        i.comanda = comanda;
        return i;
    }
    // Sets only the means at the given index. The tests use index 0 for cash and index 2 for the
    // debit column of the several-item header.
    static Pagamento pago(int meio, const char *valor)
    {
        Pagamento p;
        p.meios[size_t(meio)] = r$(valor);
        return p;
    }
    // Every stored column of a single-item sale: TAXA|means...|DESCONTO|ACRESCIMO|ID_FUNCIONARIO
    QString linhaVenda(qint64 id)
    {
        // The employee key is read as text. A sale without an employee gives an empty last field,
        // which is why the expected strings for ordinary sales end in "|".
        const Linha l = banco().ler(QStringLiteral("SELECT * FROM DESPESA_AVULSA WHERE ID_DESPESA_AVULSA = ?"), {id});
        QStringList s{l.dinheiro(QStringLiteral("TAXA")).formatado()};
        for (int i = 0; i < kMeios; ++i)
            s << l.dinheiro(colunaVenda(i)).formatado();
        s << l.dinheiro(QStringLiteral("DESCONTO")).formatado() << l.dinheiro(QStringLiteral("ACRESCIMO")).formatado()
          << l.texto(QStringLiteral("ID_FUNCIONARIO"));
        return s.join(QLatin1Char('|'));
    }
    // Ordered by COD_GERAL_F_P, so deductions come back in the order they were inserted. Each
    // entry is key|type|description|value|excluded flag, where the flag is "S" or "N" as the tests
    // filter it.
    QStringList deducoes()
    {
        QStringList s;
        for (const Linha &l : banco().lerTodas(QStringLiteral(
                 "SELECT ID_FUNCIONARIO_PAGAMENTO, TIPO, DESCRICAO, VALOR, EXCLUIDO FROM FUNCIONARIO_PAGAMENTO "
                 "ORDER BY COD_GERAL_F_P")))
            s << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(l.texto(QStringLiteral("ID_FUNCIONARIO_PAGAMENTO")), l.texto(QStringLiteral("TIPO")),
                          l.texto(QStringLiteral("DESCRICAO")), l.dinheiro(QStringLiteral("VALOR")).formatado(),
                          l.texto(QStringLiteral("EXCLUIDO")));
        return s;
    }

    // Keys of the two points of sale made in SetUp. BAR has the 10 fee; LOJA has none.
    qint64 bar = 0, loja = 0;
};

} // namespace

// ---------------------------------------------------------------- single item

TEST_F(DespesasTeste, UmItemGuardaTaxaDescontoEAcrescimo)
{
    // Every case pays into an open shift, so each payment can be traced into the balance of its
    // means.
    turnoAberto();
    const qint64 suco = produto(QStringLiteral("SUCO"), "5,00", bar, 20);
    const qint64 bala = produto(QStringLiteral("BALA"), "1,99", bar, 20);
    // Cases traced. 2 × 5,00 = 10,00 plus 10% is 11,00. A due of 10,00 stores DESCONTO 1,00. A due
    // of 13,00 stores ACRESCIMO 2,00. 3 × 1,99 = 5,97 plus 0,597 rounds to 6,57. A quantity of 3
    // (16,50 gross) with a due of 11,00 stores a discount of 5,50. TAXA holds the rate 10,00, not
    // an amount.
    struct Caso {
        const char *nome;
        qint64 produto;
        qint64 qtd;
        const char *unit;
        const char *devido; // as the payment panel ends up showing it
        int meio;
        const char *linha;  // TAXA|7 means|DESCONTO|ACRESCIMO|employee
    } casos[] = {
        {"2 x 5,00 a 10%", suco, 2, "5,00", "11,00", 0, "10,00|11,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"},
        {"desconto 1,00", suco, 2, "5,00", "10,00", 0, "10,00|10,00|0,00|0,00|0,00|0,00|0,00|0,00|1,00|0,00|"},
        {"acréscimo 2,00", suco, 2, "5,00", "13,00", 2, "10,00|0,00|0,00|13,00|0,00|0,00|0,00|0,00|0,00|2,00|"},
        {"3 x 1,99 a 10%", bala, 3, "1,99", "6,57", 6, "10,00|0,00|0,00|0,00|0,00|0,00|0,00|6,57|0,00|0,00|"},
        {"preço mudado depois de finalizar", suco, 3, "5,00", "11,00", 0,
         "10,00|11,00|0,00|0,00|0,00|0,00|0,00|0,00|5,50|0,00|"},
    };
    // The expected balances start from the shift's 100,00 in every means. Each case adds its due
    // to the means it paid with, so the check is cumulative across cases.
    QStringList esperado = saldos();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The amount due is passed separately from the item. The difference between it and the
        // item's gross with fee is what becomes DESCONTO or ACRESCIMO.
        const Gravacao g = gravarIndividual(DM->Conexao, item(c.produto, c.qtd, c.unit), r$(c.devido), pago(c.meio, c.devido));
        ASSERT_TRUE(g.gravada()) << g.recusa->mensagem.toStdString();
        EXPECT_EQ(linhaVenda(g.id), QString::fromUtf8(c.linha));
        // The formatted balance is parsed back and added to, e.g. cash 100,00 + 11,00 = 111,00,
        // then + 10,00 = 121,00.
        esperado[c.meio] = (r$(esperado[c.meio].toUtf8().constData()) + r$(c.devido)).formatado();
        EXPECT_EQ(saldos(), esperado);
    }
    // bruto is the fee-inclusive gross the last case relied on: 5,97 × 1,10 = 6,567, shown as
    // 6,57.
    EXPECT_EQ(bruto(item(bala, 3, "1,99"), r$("10,00")).formatado(), QStringLiteral("6,57"));
    // Four of the five cases sell SUCO (2, 2, 2 and 3 units), so its stock falls from 20 to 11.
    EXPECT_EQ(estoque(suco), 20 - 2 - 2 - 2 - 3);
    // One inclusion log per SUCO sale, named by product; the BALA case logs under its own name.
    EXPECT_EQ(logs().filter(u8("Incluiu Despesa Avulsa -> (SUCO)")).size(), 4);
    EXPECT_TRUE(deducoes().isEmpty());
}

TEST_F(DespesasTeste, SemPontoDeVendaATaxaEZeroEFeitoAquiGuardaOEstoque)
{
    turnoAberto();
    const qint64 avulso = produto(QStringLiteral("AVULSO"), "4,00", 0, 7);
    const qint64 bolo = produto(QStringLiteral("BOLO"), "8,00", loja, 0, "S");
    // AVULSO has no point of sale, so its fee is 0,00 and the due equals 2 × 4,00 with no discount
    // stored.
    const Gravacao a = gravarIndividual(DM->Conexao, item(avulso, 2, "4,00"), r$("8,00"), pago(0, "8,00"));
    ASSERT_TRUE(a.gravada());
    EXPECT_EQ(linhaVenda(a.id), QStringLiteral("0,00|8,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"));
    EXPECT_EQ(estoque(avulso), 5);
    // BOLO starts with stock 0. The sale is still saved, and the stock stays 0 instead of going
    // negative.
    ASSERT_TRUE(gravarIndividual(DM->Conexao, item(bolo, 1, "8,00"), r$("8,00"), pago(0, "8,00")).gravada());
    EXPECT_EQ(estoque(bolo), 0);
}

TEST_F(DespesasTeste, FuncionarioCompraSemTocarNoCaixaComADeducaoDaChaveGravada)
{
    turnoAberto();
    const qint64 cerveja = produto(QStringLiteral("CERVEJA LATA"), "6,00", loja, 12);
    const qint64 joao = funcionario(QStringLiteral("JOÃO D'ÁVILA"));
    // Another workstation's sale moved the generator meanwhile.
    banco().valor(QStringLiteral("SELECT GEN_ID(GEN_ID_DESPESA_AVULSA, 5) FROM RDB$DATABASE"));
    // No means is set: an employee purchase is paid by the deduction alone.
    Pagamento p;
    p.funcionario = joao;
    const QStringList antes = saldos();
    const Gravacao g = gravarIndividual(DM->Conexao, item(cerveja, 2, "6,00"), r$("12,00"), p);
    ASSERT_TRUE(g.gravada());
    EXPECT_EQ(g.id, 6);
    // Every means stays 0,00 and only the employee column is filled. The fee is 0,00 because
    // CERVEJA LATA is at LOJA.
    EXPECT_EQ(linhaVenda(g.id), QStringLiteral("0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|%1").arg(joao));
    EXPECT_EQ(saldos(), antes);
    EXPECT_EQ(estoque(cerveja), 10);
    // One debit ("-") deduction of the gross 12,00. Its description carries the generator's key 6
    // and the product, and it is not excluded.
    EXPECT_EQ(deducoes(), QStringList{QStringLiteral("%1|-|").arg(joao) + u8("Despesa Avulsa Cód. 6 - CERVEJA LATA|12,00|N")});
    // The sale's log comes before the deduction's, and both are the last two rows.
    EXPECT_EQ(logs().mid(logs().size() - 2),
              (QStringList{u8("ADMIN|Incluiu Despesa Avulsa -> (CERVEJA LATA)"),
                           u8("ADMIN|Incluiu Detalhe de Pagamento de Funcionário de Valor -> R$ 12,00 "
                              "(Ref. Despesa Avulsa CERVEJA LATA)")}));
}

TEST_F(DespesasTeste, PagamentoRecusadoNaoGravaNada)
{
    // No shift is opened here; each case decides for itself whether one exists.
    const qint64 suco = produto(QStringLiteral("SUCO"), "5,00", bar, 20);
    struct Caso {
        const char *nome;
        bool turno;
        Pagamento p;
        const char *devido;
        QString mensagem;
    };
    // The means sum to 12,00 − 1,00 = 11,00, equal to the due, so this case can only be refused
    // because one means is negative.
    Pagamento negativo = pago(0, "12,00");
    negativo.meios[1] = r$("-1,00");
    Pagamento semFuncionario;
    semFuncionario.funcionario = 0;
    Pagamento inexistente;
    inexistente.funcionario = 999;
    Pagamento excluido;
    excluido.funcionario = funcionario(QStringLiteral("EX-FUNCIONÁRIO"));
    // An ANULACAO row for the employee is how the case marks them excluded, as another workstation
    // would. The purchase must then be refused like one for a key that does not exist.
    banco().executar(QStringLiteral("INSERT INTO ANULACAO (ID_FUNCIONARIO) VALUES (?)"), {excluido.funcionario});
    // The "desconto acima do bruto" case passes a negative due (−1,00). A discount larger than the
    // 11,00 gross is refused with its own message.
    const Caso casos[] = {
        {"sem turno aberto", false, pago(0, "11,00"), "11,00", TextosCaixa::SemCaixaUnico},
        {"meios diferentes do devido", true, pago(0, "10,99"), "11,00", kMsgValorDiferente},
        {"um meio negativo", true, negativo, "11,00", kMsgValorPagoInvalido},
        {"desconto acima do bruto", true, pago(0, "0,00"), "-1,00", kMsgDescontoMaior},
        {"funcionário que não existe", true, inexistente, "11,00", kMsgFuncionarioInexistente},
        {"funcionário excluído em outra estação", true, excluido, "11,00", kMsgFuncionarioInexistente},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case starts with no shift, and only the cases that need one open it. Each check
        // below is therefore against a fresh 100,00 in every means.
        banco().executar(QStringLiteral("DELETE FROM CAIXA"));
        if (c.turno)
            turnoAberto();
        const Gravacao g = gravarIndividual(DM->Conexao, item(suco, 2, "5,00"), r$(c.devido), c.p);
        ASSERT_FALSE(g.gravada());
        EXPECT_EQ(g.recusa->mensagem, c.mensagem);
        // A refused payment writes nothing: no sale row, no stock change, no log. The balances are
        // checked only when a shift exists.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_AVULSA")), 0);
        EXPECT_EQ(estoque(suco), 20);
        EXPECT_TRUE(logs().isEmpty());
        if (c.turno)
            EXPECT_EQ(saldos(), QStringList(kMeios, QStringLiteral("100,00")));
    }
    // An employee key of 0 is not an employee purchase. With no means filled, the 0,00 paid
    // differs from the 11,00 due, and the test expects that message.
    EXPECT_EQ(aceitar(r$("11,00"), semFuncionario, true)->mensagem, kMsgValorDiferente);
    // The last argument picks discount (true) or addition (false). A discount of 11,01 on 11,00
    // gives no value, a discount equal to the gross gives 0,00, and an addition of 2,00 gives
    // 13,00.
    EXPECT_EQ(aplicarDescontoAcrescimo(r$("11,00"), r$("11,01"), true), std::nullopt);
    EXPECT_EQ(aplicarDescontoAcrescimo(r$("11,00"), r$("11,00"), true), r$("0,00"));
    EXPECT_EQ(aplicarDescontoAcrescimo(r$("11,00"), r$("2,00"), false), r$("13,00"));
}

TEST_F(DespesasTeste, EntradaRecusaQuantidadeComandaEPrecoInvalidos)
{
    // Each case gives the raw field texts and, for a refusal, the message and the field that
    // should get focus. An empty message means the entry is accepted.
    struct Caso {
        qint64 produto;
        const char *qtd, *valor, *comanda;
        QString mensagem; // empty: accepted
        Campo foco;
    } casos[] = {
        {0, "1", "5,00", "0", kMsgSemProduto, Campo::Produto},
        {7, "", "5,00", "0", kMsgSemQuantidade, Campo::Quantidade},
        {7, "0", "5,00", "0", kMsgSemQuantidade, Campo::Quantidade},
        {7, "2,5", "5,00", "0", kMsgQtdInvalida, Campo::Quantidade},
        {7, "-1", "5,00", "0", kMsgQtdInvalida, Campo::Quantidade},
        {7, "2147483648", "5,00", "0", kMsgQtdInvalida, Campo::Quantidade},
        {7, "DUAS", "5,00", "0", kMsgQtdInvalida, Campo::Quantidade},
        {7, "2", "5,0x", "0", kMsgValorInvalido, Campo::ValorUnit},
        {7, "2", "-5,00", "0", kMsgValorInvalido, Campo::ValorUnit},
        {7, "2147483647", "9.999.999.999,00", "0", kMsgValorInvalido, Campo::ValorUnit},
        {7, "2", "5,00", "12A", kMsgComandaInvalida, Campo::Comanda},
        {7, "2", "5,00", "99999999999", kMsgComandaInvalida, Campo::Comanda},
        {7, "2147483647", "5,00", "", {}, Campo::Nenhum},
        {7, " 3 ", "1.234,56", "15", {}, Campo::Nenhum},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.qtd) + " / " + c.valor + " / " + c.comanda);
        const Leitura l = lerItem(c.produto, QStringLiteral("SUCO"), QString::fromUtf8(c.qtd),
                                  QString::fromUtf8(c.valor), QString::fromUtf8(c.comanda));
        if (c.mensagem.isEmpty()) {
            ASSERT_TRUE(l.item);
            EXPECT_FALSE(l.recusa);
        } else {
            ASSERT_TRUE(l.recusa);
            EXPECT_EQ(l.recusa->mensagem, c.mensagem);
            EXPECT_EQ(l.recusa->foco, c.foco);
        }
    }
    // The accepted entry is read as typed: spaces around the quantity are dropped, the thousands
    // dot in the price is kept as 1.234,56, and the comanda becomes the number 15.
    const Leitura l = lerItem(7, QStringLiteral("SUCO"), QStringLiteral(" 3 "), QStringLiteral("1.234,56"),
                              QStringLiteral("15"));
    EXPECT_EQ(l.item->qtd, 3);
    EXPECT_EQ(l.item->valorUnit.formatado(), QStringLiteral("1.234,56"));
    EXPECT_EQ(l.item->comanda, 15);
}

TEST_F(DespesasTeste, AsteriscoDoCodigoDeBarrasDefineAQuantidade)
{
    // Besides the dot rules noted below, a typed zero ("0", "00") reads as quantity 1. Empty text,
    // letters, a sign, an inner space or a leading comma give no quantity at all.
    const struct {
        const char *antes;
        std::optional<QString> qtd;
    } casos[] = {{"3", QStringLiteral("3")}, {"0", QStringLiteral("1")}, {"x", std::nullopt},
                 {"12", QStringLiteral("12")}, {"", std::nullopt}, {"00", QStringLiteral("1")},
                 // a dot only between thousands: "2.5" is no quantity, never 25
                 {"1.000", QStringLiteral("1000")}, {"2.5", std::nullopt}, {"0.5", std::nullopt},
                 // nor after a first group of zero: "0.500" is never 500
                 {"0.500", std::nullopt}, {"000.500", std::nullopt}, {"0.005", std::nullopt},
                 {"00.100", std::nullopt}, {"0.456", std::nullopt}, {"01.000", std::nullopt},
                 {"+3", std::nullopt}, {"1 5", std::nullopt}, {",5", std::nullopt}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.antes);
        // The result is the quantity's text as the quantity field will show it, e.g. "1.000"
        // becomes "1000".
        EXPECT_EQ(quantidadeDoAsterisco(QString::fromUtf8(c.antes)), c.qtd);
    }
}

// ---------------------------------------------------------------- several items

TEST_F(DespesasTeste, VariasItensComChaveDoGeradorLinhasEMeio)
{
    // A shift is opened so the payment's means can be traced to its balance.
    turnoAberto();
    const qint64 agua = produto(QStringLiteral("ÁGUA"), "3,00", bar, 10);
    const qint64 pao = produto(QStringLiteral("PÃO"), "4,50", loja, 0, "S");
    // ÁGUA sits at BAR and carries ticket 7, PÃO at LOJA with none. 2 × 3,00 + 4,50 = 10,50, all
    // paid with means 2. The generator starts fresh, so this is key 1.
    const Gravacao g = gravarVarias(DM->Conexao, {item(agua, 2, "3,00", 7), item(pao, 1, "4,50")}, r$("10,50"), pago(2, "10,50"));
    ASSERT_TRUE(g.gravada());
    EXPECT_EQ(g.id, 1); // the first several-item sale
    // The header row holds the payment per means. Means 2 lands in its own column and cash stays
    // zero.
    const Linha h = banco().ler(QStringLiteral("SELECT * FROM V_DESPESA_AVULSA WHERE ID_V_DESPESA_AVULSA = 1"));
    EXPECT_EQ(h.dinheiro(QStringLiteral("DEBVISA")).formatado(), QStringLiteral("10,50"));
    EXPECT_TRUE(h.dinheiro(QStringLiteral("DINHEIRO")).zero());
    EXPECT_TRUE(h.dinheiro(QStringLiteral("DESCONTO")).zero() && h.dinheiro(QStringLiteral("ACRESCIMO")).zero());
    // No employee was given, so the header's employee column is NULL rather than 0.
    EXPECT_TRUE(h.nulo(QStringLiteral("ID_FUNCIONARIO")));
    QStringList linhas;
    for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT ID_P_S, QTD, VALOR_UNIT, COMANDA, TAXA FROM "
                                                          "V_I_DESPESA_AVULSA WHERE ID_V_DESPESA_AVULSA = 1 "
                                                          "ORDER BY ID_V_I_DESPESA_AVULSA")))
        linhas << QStringLiteral("%1|%2|%3|%4|%5")
                      .arg(l.inteiro(QStringLiteral("ID_P_S")))
                      .arg(l.inteiro(QStringLiteral("QTD")))
                      .arg(l.dinheiro(QStringLiteral("VALOR_UNIT")).formatado())
                      .arg(l.inteiro(QStringLiteral("COMANDA")))
                      .arg(l.dinheiro(QStringLiteral("TAXA")).formatado());
    // Lines come back in insertion order. The ticket defaults to 0, and TAXA is 0,00 on every line
    // even though ÁGUA is at the 10 fee point of sale.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("%1|2|3,00|7|0,00").arg(agua), QStringLiteral("%1|1|4,50|0|0,00").arg(pao)}));
    // Means 2 goes from 100,00 to 110,50. ÁGUA drops from 10 to 8; PÃO is made in house and stays
    // at 0.
    EXPECT_EQ(saldos()[2], QStringLiteral("110,50"));
    EXPECT_EQ(estoque(agua), 8);
    EXPECT_EQ(estoque(pao), 0);
    // Each line gets its own log, named by its product, in line order.
    EXPECT_EQ(logs(), (QStringList{u8("ADMIN|Incluiu Despesa Avulsa (Vários Itens) -> (ÁGUA)"),
                                   u8("ADMIN|Incluiu Despesa Avulsa (Vários Itens) -> (PÃO)")}));

    // A line added after "Finalizar": the difference is a discount. The key
    // comes from the generator even when the table says otherwise.
    banco().valor(QStringLiteral("SELECT GEN_ID(GEN_ID_V_DESPESA_AVULSA, 10) FROM RDB$DATABASE"));
    // The generator was moved from 1 to 11, so this sale takes key 12. Its lines sum to 6,00 +
    // 4,50 + 1,50 = 12,00 against a due of 10,50, so 1,50 is stored as discount.
    const Gravacao d = gravarVarias(DM->Conexao, {item(agua, 2, "3,00"), item(pao, 1, "4,50"), item(agua, 1, "1,50")},
                                    r$("10,50"), pago(0, "10,50"));
    ASSERT_TRUE(d.gravada());
    EXPECT_EQ(d.id, 12);
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT DESCONTO FROM V_DESPESA_AVULSA WHERE ID_V_DESPESA_AVULSA = 12"))
                  .dinheiro(QStringLiteral("DESCONTO")).formatado(),
              QStringLiteral("1,50"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM V_I_DESPESA_AVULSA WHERE ID_V_DESPESA_AVULSA = 12")), 3);
    // An empty line list is refused before anything else, even with a matching 0,00 payment.
    EXPECT_EQ(gravarVarias(DM->Conexao, {}, r$("0,00"), pago(0, "0,00")).recusa->mensagem, kMsgSemItens);
}

TEST_F(DespesasTeste, DetalheDeVariasItensEFuncionarioMostraASomaDasLinhas)
{
    turnoAberto();
    const qint64 agua = produto(QStringLiteral("ÁGUA"), "3,00", bar, 10);
    const qint64 pao = produto(QStringLiteral("PÃO"), "4,50", loja, 10);
    // 5,00 in cash plus 5,50 in means 6 add up to the 10,50 due.
    Pagamento p = pago(0, "5,00");
    p.meios[6] = r$("5,50");
    const Gravacao g = gravarVarias(DM->Conexao, {item(agua, 2, "3,00"), item(pao, 1, "4,50")}, r$("10,50"), p);
    ASSERT_TRUE(g.gravada());
    // The detail lists each line as quantity × unit = line total, then the total, then every means
    // in order, including those at zero.
    EXPECT_EQ(textoDetalhe(DM->Conexao, g.id), u8("Produtos / Serviços\n\n"
                                     "ÁGUA  ->  2 x 3,00 = 6,00\n"
                                     "PÃO  ->  1 x 4,50 = 4,50\n\n"
                                     "Total: R$ 10,50\n\n\n"
                                     "Dinheiro: R$ 5,00\n"
                                     "Crédito - Visa: R$ 0,00\n"
                                     "Débito - Visa: R$ 0,00\n"
                                     "Crédito - Mastercard: R$ 0,00\n"
                                     "Débito - Mastercard: R$ 0,00\n"
                                     "Crédito - Hipercard: R$ 0,00\n"
                                     "Pix / Chq: R$ 5,50"));

    const qint64 ana = funcionario(QStringLiteral("ANA"));
    Pagamento f;
    f.funcionario = ana;
    // An employee's several-item sale has no means at all: 3 × 3,00 = 9,00, all to the deduction.
    const Gravacao e = gravarVarias(DM->Conexao, {item(agua, 3, "3,00")}, r$("9,00"), f);
    ASSERT_TRUE(e.gravada());
    // The deduction's description carries the sale's key, which the deletion tests rely on to find
    // it.
    EXPECT_EQ(deducoes(), QStringList{QStringLiteral("%1|-|").arg(ana) + u8("Várias Despesas Avulsas Cód. %1|9,00|N").arg(e.id)});
    // The list shows the lines' sum for the employee's sale too.
    const Consulta q = consultaVarias();
    // The list puts the employee's later sale first. Its TOTAL is the lines' 9,00 even though no
    // means were paid, and it shows the employee's name. The earlier sale's VALORFINAL is 10,50.
    const QList<Linha> l = banco().lerTodas(q.sql, q.valores);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].dinheiro(QStringLiteral("TOTAL")).formatado(), QStringLiteral("9,00"));
    EXPECT_EQ(l[0].inteiro(QStringLiteral("ITENS")), 1);
    EXPECT_EQ(l[0].texto(QStringLiteral("FUNCIONARIO")), QStringLiteral("ANA"));
    EXPECT_EQ(l[1].dinheiro(QStringLiteral("VALORFINAL")).formatado(), QStringLiteral("10,50"));
    // The receipt for the employee's sale states the 9,00 of its lines.
    EXPECT_EQ(dadosRecibo(DM->Conexao, Tipo::Varias, e.id)->valor.formatado(), QStringLiteral("9,00"));
}

// ---------------------------------------------------------------- failures mid-save

TEST_F(DespesasTeste, FalhaNoMeioDaGravacaoNaoMudaNada)
{
    turnoAberto();
    const qint64 agua = produto(QStringLiteral("ÁGUA"), "3,00", bar, 10);
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    // Each case's trigger raises this exception, so one chosen statement fails inside the save.
    banco().executar(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha forçada'"));
    struct Caso {
        const char *nome;
        // The cases fail in different places: the cash update of a single sale, the deduction
        // insert of an employee sale, only the second line (QTD = 2) of a several-item sale, and
        // the cash update of a several-item sale.
        const char *gatilho; // the statement that fails
        bool varias;
        bool funcionario;
    } casos[] = {
        {"caixa recusa a entrada", "CREATE TRIGGER T_TESTE FOR CAIXA BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE; END",
         false, false},
        {"dedução recusada", "CREATE TRIGGER T_TESTE FOR FUNCIONARIO_PAGAMENTO BEFORE INSERT AS BEGIN EXCEPTION "
                             "E_TESTE; END",
         false, true},
        {"segunda linha recusada", "CREATE TRIGGER T_TESTE FOR V_I_DESPESA_AVULSA BEFORE INSERT AS BEGIN IF ("
                                   "NEW.QTD = 2) THEN EXCEPTION E_TESTE; END",
         true, false},
        {"caixa recusa várias", "CREATE TRIGGER T_TESTE FOR CAIXA BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE; END", true,
         false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco().executar(QString::fromUtf8(c.gatilho));
        Pagamento p = pago(0, "9,00");
        // The employee case pays with no means and ANA's key, so the deduction insert is reached
        // instead of the cash update.
        if (c.funcionario)
            p = Pagamento{{}, ana};
        // The single sale's due of 9,90 is 3 × 3,00 plus the 10 fee. The several-item sale's 9,00
        // is 3,00 + 6,00, since its lines carry no fee.
        try {
            if (c.varias)
                gravarVarias(DM->Conexao, {item(agua, 1, "3,00"), item(agua, 2, "3,00")}, r$("9,00"), p);
            else
                gravarIndividual(DM->Conexao, item(agua, 3, "3,00"), r$("9,90"), c.funcionario ? p : pago(0, "9,90"));
            // Reached only if the save returned instead of throwing the database error.
            ADD_FAILURE() << "a gravação não falhou";
        } catch (const ErroBanco &) {
        }
        // The trigger is dropped before the checks, so they read the tables freely and the next
        // case can create its own T_TESTE.
        banco().executar(QStringLiteral("DROP TRIGGER T_TESTE"));
        // After a failure anywhere in the save, every effect is gone: stock still 10, no rows in
        // the three sale tables, no deduction, no log, and every balance back at 100,00.
        EXPECT_EQ(estoque(agua), 10);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_AVULSA")), 0);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM V_DESPESA_AVULSA")), 0);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM V_I_DESPESA_AVULSA")), 0);
        EXPECT_TRUE(deducoes().isEmpty());
        EXPECT_TRUE(logs().isEmpty());
        EXPECT_EQ(saldos(), QStringList(kMeios, QStringLiteral("100,00")));
    }
}

// ---------------------------------------------------------------- deletions

TEST_F(DespesasTeste, ExclusaoDevolveCaixaEstoqueERegistraOLog)
{
    turnoAberto();
    const qint64 suco = produto(QStringLiteral("SUCO"), "5,00", loja, 20);
    // 6,00 in cash plus 4,00 in means 5 pay the 10,00 due. SUCO is at LOJA, so there is no fee.
    Pagamento p = pago(0, "6,00");
    p.meios[5] = r$("4,00");
    const Gravacao g = gravarIndividual(DM->Conexao, item(suco, 2, "5,00", 33), r$("10,00"), p);
    ASSERT_TRUE(g.gravada());
    // Cash was 100,00 + 6,00 before the deletion. Afterwards every means, including means 5, is
    // back at 100,00.
    EXPECT_EQ(saldos()[0], QStringLiteral("106,00"));
    EXPECT_EQ(estoque(suco), 18);
    const Exclusao e = excluirIndividual(DM->Conexao, g.id);
    ASSERT_TRUE(e.excluida);
    EXPECT_EQ(saldos(), QStringList(kMeios, QStringLiteral("100,00")));
    EXPECT_EQ(estoque(suco), 20);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_AVULSA")), 0);
    // Reads the newest log row, the one the deletion wrote.
    const Linha log = banco().ler(QStringLiteral("SELECT * FROM LOG ORDER BY ID_LOG DESC"));
    EXPECT_EQ(log.texto(QStringLiteral("OPERACAO")), QStringLiteral("Excluiu Despesa Avulsa"));
    // The deleted sale's fields are joined by "\r". They include the ticket 33, the frozen date
    // and time, and a fee of 0,00 because SUCO is at LOJA.
    EXPECT_EQ(log.texto(QStringLiteral("ANTES")),
              u8("CÓDIGO: %1\rPRODUTO: SUCO\rQUANTIDADE: 2\rVALOR UNITÁRIO(R$): 5,00\rCOMANDA: 33\r"
                 "DATA: 10/12/2026\rHORA: 10:00:00\rTAXA DE SERVIÇO: 0,00\rVALOR TOTAL (R$): 10,00\r"
                 "REGISTRADO POR: ADMIN")
                  .arg(g.id));
    // Gone already: told, nothing moves.
    const Exclusao de_novo = excluirIndividual(DM->Conexao, g.id);
    EXPECT_FALSE(de_novo.excluida);
    EXPECT_EQ(de_novo.recusa->mensagem, kMsgJaExcluida);
    EXPECT_EQ(saldos(), QStringList(kMeios, QStringLiteral("100,00")));
}

TEST_F(DespesasTeste, ExclusaoDeFuncionarioMarcaSoASuaDeducao)
{
    turnoAberto();
    const qint64 suco = produto(QStringLiteral("SUCO"), "5,00", loja, 100);
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    Pagamento f;
    f.funcionario = ana;
    // Sales 1 to 19, all to the employee; sale 12 is several-item too.
    for (int i = 1; i <= 19; ++i)
        ASSERT_TRUE(gravarIndividual(DM->Conexao, item(suco, 1, "5,00"), r$("5,00"), f).gravada());
    // Moving the several-item generator by 11 makes the next several-item sale key 12. Moving it
    // back by 12 leaves it at 0, so the sale after that is key 1.
    banco().valor(QStringLiteral("SELECT GEN_ID(GEN_ID_V_DESPESA_AVULSA, 11) FROM RDB$DATABASE"));
    const Gravacao v12 = gravarVarias(DM->Conexao, {item(suco, 1, "5,00")}, r$("5,00"), f);
    // Keys 1 and 12 now exist for both kinds of sale, and "Cód. 1" is a prefix of "Cód. 12". The
    // check below expects only the deduction of the exact sale deleted to be marked.
    ASSERT_EQ(v12.id, 12);
    banco().valor(QStringLiteral("SELECT GEN_ID(GEN_ID_V_DESPESA_AVULSA, -12) FROM RDB$DATABASE"));
    const Gravacao v1 = gravarVarias(DM->Conexao, {item(suco, 2, "5,00")}, r$("10,00"), f);
    ASSERT_EQ(v1.id, 1);
    const QStringList antes = saldos();

    ASSERT_TRUE(excluirIndividual(DM->Conexao, 1).excluida);
    ASSERT_TRUE(excluirVarias(DM->Conexao, 1).excluida);
    // Employee sales never moved the cash, so deleting them leaves the balances as they were.
    EXPECT_EQ(saldos(), antes);
    const QStringList marcadas = deducoes().filter(QStringLiteral("|S"));
    EXPECT_EQ(marcadas, (QStringList{QStringLiteral("%1|-|").arg(ana) + u8("Despesa Avulsa Cód. 1 - SUCO|5,00|S"),
                                     QStringLiteral("%1|-|").arg(ana) + u8("Várias Despesas Avulsas Cód. 1|10,00|S")}));
    // 19 + 2 = 21 deductions exist; with two marked, 19 stay "N".
    EXPECT_EQ(deducoes().filter(QStringLiteral("|N")).size(), 19);
    // Traced: 100 − 19 − 1 − 2 = 78, and the two deletions give back 1 and 2, leaving 81.
    EXPECT_EQ(estoque(suco), 100 - 19 - 1 - 2 + 1 + 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM V_I_DESPESA_AVULSA WHERE ID_V_DESPESA_AVULSA = 1")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO = ?"),
                     {u8("Excluiu Despesa Avulsa (Vários Itens)")}),
              1);
}

TEST_F(DespesasTeste, EstornoRecusadoNaoMudaNada)
{
    turnoAberto();
    const qint64 suco = produto(QStringLiteral("SUCO"), "5,00", loja, 20);
    Pagamento p = pago(0, "6,00");
    p.meios[5] = r$("4,00");
    const Gravacao g = gravarIndividual(DM->Conexao, item(suco, 2, "5,00"), r$("10,00"), p);
    // Both sales are paid 6,00 in cash and 4,00 in means 5, so each deletion must take 6,00 back
    // out of the cash.
    const Gravacao v = gravarVarias(DM->Conexao, {item(suco, 2, "5,00")}, r$("10,00"), p);
    ASSERT_TRUE(g.gravada() && v.gravada());
    // The cash was taken out meanwhile.
    banco().executar(QStringLiteral("UPDATE CAIXA SET ATUAL = 5"));
    const QStringList antes = saldos();
    const int logsAntes = int(logs().size());
    // Both kinds of deletion are refused with the cash's message.
    for (const Exclusao &e : {excluirIndividual(DM->Conexao, g.id), excluirVarias(DM->Conexao, v.id)}) {
        EXPECT_FALSE(e.excluida);
        EXPECT_EQ(e.recusa->mensagem, TextosCaixa::SaldoInsuficiente);
    }
    EXPECT_EQ(saldos(), antes);
    // Stock stays 20 − 2 − 2 = 16. Both sales, the line and the log count are unchanged.
    EXPECT_EQ(estoque(suco), 16);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_AVULSA")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM V_I_DESPESA_AVULSA")), 1);
    EXPECT_EQ(logs().size(), logsAntes);
    // Inside a caller's transaction the refusal undoes its own statements only.
    banco().emTransacao([&] {
        banco().executar(QStringLiteral("UPDATE PRODUTOS_SERVICOS SET MINIMO = 3 WHERE ID_P_S = ?"), {suco});
        EXPECT_FALSE(excluirIndividual(DM->Conexao, g.id).excluida);
    });
    EXPECT_EQ(contar(QStringLiteral("SELECT MINIMO FROM PRODUTOS_SERVICOS WHERE ID_P_S = ?"), {suco}), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_AVULSA")), 1);
    EXPECT_EQ(saldos(), antes);
    EXPECT_EQ(estoque(suco), 16);
}

TEST_F(DespesasTeste, DeducaoPagaDesfeitaComoNaTelaDePagamentos)
{
    turnoAberto();
    const qint64 suco = produto(QStringLiteral("SUCO"), "30,00", loja, 20);
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    Pagamento f;
    f.funcionario = ana;
    // Pays every deduction that is neither excluded nor paid, all at once, the way the employees'
    // payments screen does.
    const auto pagarTudo = [&] {
        // The payments screen pays the employee's net: credits minus discounts.
        QList<PagamentoFuncionarios::Lancamento> emVista;
        for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT COD_GERAL_F_P FROM FUNCIONARIO_PAGAMENTO WHERE "
                                                              "EXCLUIDO = 'N' AND DATA_PAG IS NULL")))
            emVista << *PagamentoFuncionarios::ler(DM->Conexao, l.inteiro(QStringLiteral("COD_GERAL_F_P")));
        ASSERT_TRUE(PagamentoFuncionarios::pagar(DM->Conexao, emVista, QStringLiteral("ANA")).feito);
    };
    // Each pass repeats the scenario for one kind of sale. The cash is reset to 100,00 and ANA
    // gets a new 50,00 credit.
    for (const bool varias : {false, true}) {
        SCOPED_TRACE(varias ? "várias" : "individual");
        banco().executar(QStringLiteral("UPDATE CAIXA SET ATUAL = 100"));
        // A credit ("+") of 50,00 due today for ANA, so paying her moves real cash.
        banco().executar(QStringLiteral("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, "
                                        "DESCRICAO, VALOR, EXCLUIDO) VALUES (?, ?, '+', 'VALE', 50, 'N')"),
                         {ana, kHoje});
        const Gravacao g = varias ? gravarVarias(DM->Conexao, {item(suco, 1, "30,00")}, r$("30,00"), f)
                                  : gravarIndividual(DM->Conexao, item(suco, 1, "30,00"), r$("30,00"), f);
        ASSERT_TRUE(g.gravada());
        // Paid: 50,00 − 30,00 leave the cash; the 30,00 of the sale stayed.
        pagarTudo();
        // Paid: 100,00 − (50,00 − 30,00) = 80,00.
        EXPECT_EQ(saldos()[0], QStringLiteral("80,00"));
        // The sale deleted: the deduction no longer holds back the 30,00,
        // which go to the employee as a deleted paid entry's would.
        const Exclusao e = varias ? excluirVarias(DM->Conexao, g.id) : excluirIndividual(DM->Conexao, g.id);
        ASSERT_TRUE(e.excluida);
        // Deleting the sale gives ANA the 30,00 that had been held back, out of the cash: 80,00 −
        // 30,00 = 50,00. The other six means are untouched.
        EXPECT_EQ(saldos()[0], QStringLiteral("50,00"));
        EXPECT_EQ(saldos().mid(1), QStringList(kMeios - 1, QStringLiteral("100,00")));
        // No deduction from a sale is left unexcluded after the deletion.
        EXPECT_TRUE(deducoes().filter(QStringLiteral("Despesa")).filter(QStringLiteral("|N")).isEmpty());
        // The cash withdrawals of 30 with this description add up over both passes: one after the
        // single sale, two after the several-item one.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RET_CAIXA WHERE VALOR = 30 AND DESCRICAO STARTING WITH ?"),
                         {u8("Estorno de Desconto de Funcionário ANA -> Lanç. ")}),
                  varias ? 2 : 1);
    }
    // A cash that cannot pay the deduction out leaves the sale in place.
    banco().executar(QStringLiteral("UPDATE CAIXA SET ATUAL = 100"));
    banco().executar(QStringLiteral("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, "
                                    "DESCRICAO, VALOR, EXCLUIDO) VALUES (?, ?, '+', 'VALE', 50, 'N')"),
                     {ana, kHoje});
    const Gravacao g = gravarIndividual(DM->Conexao, item(suco, 1, "30,00"), r$("30,00"), f);
    pagarTudo();
    // The cash is left at 29,99, one cent short of the 30,00 the deletion would have to pay out.
    banco().executar(QStringLiteral("UPDATE CAIXA SET ATUAL = 29.99"));
    const Exclusao recusada = excluirIndividual(DM->Conexao, g.id);
    EXPECT_FALSE(recusada.excluida);
    EXPECT_EQ(recusada.recusa->mensagem, TextosCaixa::SaldoInsuficiente);
    // The refusal leaves the cash at 29,99 and the sale in place, and the sale's deduction stays
    // unexcluded.
    EXPECT_EQ(saldos()[0], QStringLiteral("29,99"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_AVULSA")), 1);
    EXPECT_EQ(deducoes().filter(QStringLiteral("Despesa")).filter(QStringLiteral("|N")).size(), 1);
}

TEST_F(DespesasTeste, CartaoEPixDeUmTurnoAnteriorVoltamSempreODinheiroSoSeHouver)
{
    // The shift opens with 0,00 in every means, so any negative balance below must come from a
    // deletion.
    turnoAberto("0.00");
    const qint64 suco = produto(QStringLiteral("SUCO"), "5,00", loja, 20);
    Pagamento p;
    p.meios[2] = r$("10,00"); // Débito - Visa
    p.meios[6] = r$("5,00");  // Pix / Chq
    // Each sale takes 10,00 by debit and 5,00 by means 6.
    const Gravacao g = gravarIndividual(DM->Conexao, item(suco, 3, "5,00"), r$("15,00"), p);
    const Gravacao v = gravarVarias(DM->Conexao, {item(suco, 3, "5,00")}, r$("15,00"), p);
    ASSERT_TRUE(g.gravada() && v.gravada());
    // The shift closes; the next one holds nothing in cards or Pix yet.
    banco().executar(QStringLiteral("UPDATE CAIXA SET DATA_FECHA = ?"), {kHoje});
    turnoAberto("0.00");
    ASSERT_TRUE(excluirIndividual(DM->Conexao, g.id).excluida);
    // The deletion takes the card and means-6 amounts out of the new shift even though it holds
    // nothing: 0,00 − 10,00 = −10,00 and −5,00.
    EXPECT_EQ(saldos(), (QStringList{"0,00", "0,00", "-10,00", "0,00", "0,00", "0,00", "-5,00"}));
    ASSERT_TRUE(excluirVarias(DM->Conexao, v.id).excluida);
    // The second deletion doubles them to −20,00 and −10,00.
    EXPECT_EQ(saldos(), (QStringList{"0,00", "0,00", "-20,00", "0,00", "0,00", "0,00", "-10,00"}));
    EXPECT_EQ(estoque(suco), 20);
    // The shift that took them in keeps its balances.
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT ATUAL_DEBVISA FROM CAIXA WHERE DATA_FECHA IS NOT NULL"))
                  .dinheiro(QStringLiteral("ATUAL_DEBVISA")).formatado(),
              QStringLiteral("20,00"));
    // Cash the register does not hold still refuses the whole deletion.
    Pagamento misto = pago(0, "4,00");
    // 4,00 in cash and 6,00 in means 3. The cash is set to 10,00 first, so the sale lifts it to
    // 14,00.
    misto.meios[3] = r$("6,00");
    banco().executar(QStringLiteral("UPDATE CAIXA SET ATUAL = 10 WHERE DATA_FECHA IS NULL"));
    const Gravacao m = gravarIndividual(DM->Conexao, item(suco, 2, "5,00"), r$("10,00"), misto);
    ASSERT_TRUE(m.gravada());
    // Cash is cut to 3,00, short of the 4,00 to return. The whole deletion is refused, including
    // its 6,00 in means 3.
    banco().executar(QStringLiteral("UPDATE CAIXA SET ATUAL = 3 WHERE DATA_FECHA IS NULL"));
    const QStringList antes = saldos();
    const Exclusao recusada = excluirIndividual(DM->Conexao, m.id);
    EXPECT_FALSE(recusada.excluida);
    EXPECT_EQ(recusada.recusa->mensagem, TextosCaixa::SaldoInsuficiente);
    EXPECT_EQ(saldos(), antes);
}

TEST_F(DespesasTeste, EstoqueVoltaPelaMesmaRegraComQueSaiu)
{
    turnoAberto();
    // Neither "S" nor "N" (blank in older data): not made in house, so it
    // leaves stock when sold.
    const qint64 vela = produto(QStringLiteral("VELA"), "2,00", loja, 30);
    // A blank flag is neither "S" nor "N".
    banco().executar(QStringLiteral("UPDATE PRODUTOS_SERVICOS SET FAB_PROPRIA = '' WHERE ID_P_S = ?"), {vela});
    const qint64 bolo = produto(QStringLiteral("BOLO"), "8,00", loja, 5, "S");
    // VELA drops 4 here and 2 below: 30 − 6 = 24. BOLO is made in house and stays at 5.
    const Gravacao v = gravarVarias(DM->Conexao, {item(vela, 4, "2,00"), item(bolo, 1, "8,00")}, r$("16,00"),
                                    pago(0, "16,00"));
    const Gravacao g = gravarIndividual(DM->Conexao, item(vela, 2, "2,00"), r$("4,00"), pago(0, "4,00"));
    ASSERT_TRUE(v.gravada() && g.gravada());
    EXPECT_EQ(estoque(vela), 24);
    EXPECT_EQ(estoque(bolo), 5);
    // Each deletion gives back exactly what its sale took: 24 + 4 = 28, then 30. BOLO is still 5.
    ASSERT_TRUE(excluirVarias(DM->Conexao, v.id).excluida);
    EXPECT_EQ(estoque(vela), 28);
    ASSERT_TRUE(excluirIndividual(DM->Conexao, g.id).excluida);
    EXPECT_EQ(estoque(vela), 30);
    EXPECT_EQ(estoque(bolo), 5);
}

TEST_F(DespesasTeste, LogDaVendaEDaDeducaoNaTransacaoDeQuemChama)
{
    turnoAberto();
    const qint64 suco = produto(QStringLiteral("SUCO"), "5,00", loja, 20);
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    // A second connection to the same database file, so its transaction can be undone apart from
    // the test's own connection.
    ConexaoBanco outra(QStringLiteral("outra-estacao"), banco().caminho());
    outra.conectar();
    Pagamento f;
    f.funcionario = ana;
    // Thrown only to leave emTransacao by an exception, so the transaction does not commit.
    struct Desfaz {};
    try {
        outra.emTransacao([&] {
            // Both saves run on the second connection and write their sale, deduction and log rows
            // inside its transaction.
            ASSERT_TRUE(gravarIndividual(outra, item(suco, 1, "5,00"), r$("5,00"), f).gravada());
            ASSERT_TRUE(gravarVarias(outra, {item(suco, 1, "5,00")}, r$("5,00"), f).gravada());
            throw Desfaz{};
        });
    } catch (const Desfaz &) {
    }
    outra.desconectar();
    // Undone with its transaction: no sale, no deduction, no log row left behind.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_AVULSA")), 0);
    EXPECT_TRUE(deducoes().isEmpty());
    EXPECT_TRUE(logs().isEmpty());
}

// ---------------------------------------------------------------- the screen

TEST_F(DespesasTeste, TelaDuasVendasSeguidasAgemSobreAUltima)
{
    turnoAberto();
    const qint64 suco = produto(QStringLiteral("SUCO"), "5,00", bar, 20);
    const qint64 vinho = produto(QStringLiteral("VINHO"), "8,80", loja, 20);
    TFrmDespesasAvulsas t;
    t.show();
    ativar(&t);
    // A sale typed on the panels: product, quantity, discount, means.
    const auto vender = [&](qint64 produto, const char *qtd, const char *desconto,
                            const QList<QPair<int, const char *>> &meios) {
        t.btnNovaDespesa->click();
        t.escolherProduto(produto);
        t.edtQtd->setText(QString::fromUtf8(qtd));
        t.btnFinalizar->click();
        if (desconto) {
            t.btnDescontoAcrescimo->click();
            t.edtDescontoAcrescimo->setText(QString::fromUtf8(desconto));
            // The discount's confirmation message is expected before "Aplicar" is pressed.
            msg->esperar(kMsgDescontoAcrescimo);
            t.btnAplicar->click();
        }
        for (QLineEdit *e : t.edtMeios)
            e->setText(QStringLiteral("0,00"));
        for (const auto &m : meios)
            t.edtMeios[size_t(m.first)]->setText(QString::fromUtf8(m.second));
        t.btnConfirmar->click();
        // Every expected message must have been shown, and the payment panel must be closed.
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_FALSE(t.pnlPagamento->isVisible());
    };
    // 2 × 5,00 at BAR plus 10% is 11,00, all in cash.
    vender(suco, "2", nullptr, {{0, "11,00"}});
    const qint64 primeira = t.vendaAtual();
    // 3 × 8,80 = 26,40, 2,40 off: 24,00 paid, 10,00 of them by debit card.
    vender(vinho, "3", "2,40", {{0, "14,00"}, {2, "10,00"}});
    const qint64 segunda = t.vendaAtual();
    // After the second sale the current sale is the newest key in the table, not the first one.
    EXPECT_NE(segunda, primeira);
    EXPECT_EQ(segunda, banco().valor(QStringLiteral("SELECT MAX(ID_DESPESA_AVULSA) FROM DESPESA_AVULSA")).toLongLong());
    QString proposto;
    // The receipt dialog is intercepted so its proposed amount and reference can be read. It is
    // then rejected and nothing is printed.
    Telas::interceptar<TFrmRelRecibo>([&](TFrmRelRecibo *r) {
        proposto = r->edtImportancia->text() + QLatin1Char('|') + r->edtReferente->text();
        return int(QDialog::Rejected);
    });
    t.btnRecibo->click();
    // The receipt proposes the 24,00 actually paid, not the 26,40 gross.
    EXPECT_EQ(proposto, QStringLiteral("24,00|Consumo de 3 VINHO"));
    // A coupon asked for now is the second sale's.
    QList<qint64> cupons;
    abrirCupomFiscal = [&](Tipo, qint64 id) { cupons.append(id); };
    // The lists are reloaded before pressing the button, and the coupon hook receives the second
    // sale's key.
    t.abrirListas();
    t.btnCupomFiscal->click();
    EXPECT_EQ(cupons, QList<qint64>{segunda});

    // Deleting a several-item sale (key 1, as the first single-item sale)
    // leaves the single-item list on its current sale.
    ASSERT_EQ(primeira, 1);
    const Gravacao v = gravarVarias(DM->Conexao, {item(suco, 1, "5,00")}, r$("5,00"), pago(0, "5,00"));
    ASSERT_EQ(v.id, 1);
    t.pgDespesas->setCurrentIndex(1);
    t.abrirListas();
    // The deletion asks first, answered Sim, then shows its confirmation.
    msg->esperar(kPerguntaExcluirVarias, Mensagem::Sim).esperar(kMsgExcluidaVarias);
    t.btnExcluirDespesa->click();
    EXPECT_EQ(msg->pendentes(), 0);
    t.pgDespesas->setCurrentIndex(0);
    // Back on the single-item tab, the current sale is still the second one and not key 1.
    EXPECT_EQ(t.vendaAtual(), segunda);
}

TEST_F(DespesasTeste, TelaCancelarVoltaALista)
{
    turnoAberto();
    const qint64 suco = produto(QStringLiteral("SUCO"), "5,00", bar, 20);
    TFrmDespesasAvulsas t;
    t.show();
    ativar(&t);
    // Runs once on each tab. On the several-item tab the product must be added with "Mais" before
    // "Finalizar" accepts it.
    for (const int aba : {0, 1}) {
        SCOPED_TRACE(aba);
        t.pgDespesas->setCurrentIndex(aba);
        t.btnNovaDespesa->click();
        // The tab stays while a sale is entered or paid.
        EXPECT_FALSE(t.pgDespesas->isTabEnabled(1 - aba));
        t.escolherProduto(suco);
        if (aba == 1)
            t.btnMais->click();
        t.btnFinalizar->click();
        ASSERT_TRUE(t.pnlPagamento->isVisible());
        EXPECT_FALSE(t.pgDespesas->isTabEnabled(1 - aba));
        // Cancel hides both panels, shows the list's buttons again, re-enables the grid and frees
        // the other tab.
        t.btnCancelar->click();
        EXPECT_FALSE(t.pnlPagamento->isVisible());
        EXPECT_FALSE(t.pnlIncluir->isVisible());
        EXPECT_TRUE(t.btnNovaDespesa->isVisible());
        EXPECT_TRUE(t.btnExcluirDespesa->isVisible());
        EXPECT_TRUE(t.grdItemUnico->isEnabled());
        EXPECT_TRUE(t.pgDespesas->isTabEnabled(1 - aba));
    }
    // Nothing was saved in either tab.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_AVULSA")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM V_DESPESA_AVULSA")), 0);
    EXPECT_EQ(msg->pendentes(), 0);
}

TEST_F(DespesasTeste, TelaVendeUmItemPeloCodigoDeBarrasEAsterisco)
{
    turnoAberto();
    const qint64 suco = produto(QStringLiteral("SUCO"), "5,00", bar, 20, "N", QStringLiteral("789123"));
    TFrmDespesasAvulsas t;
    t.show();
    ativar(&t);
    // With no sale listed, the coupon button starts disabled.
    EXPECT_FALSE(t.btnCupomFiscal->isEnabled()); // no sale, no coupon screen
    t.btnNovaDespesa->click();
    ASSERT_TRUE(t.pnlIncluir->isVisible());
    EXPECT_FALSE(t.btnNovaDespesa->isVisible());
    EXPECT_FALSE(t.gridItens->isVisible());
    t.edtCodBarras->setFocus();
    // "2" followed by "*" in the barcode field moves 2 into the quantity and empties the barcode
    // field for the code itself.
    digitar(t.edtCodBarras, QStringLiteral("2"));
    tecla(t.edtCodBarras, Qt::Key_Asterisk, Qt::NoModifier, QStringLiteral("*"));
    EXPECT_EQ(t.edtQtd->text(), QStringLiteral("2"));
    EXPECT_TRUE(t.edtCodBarras->text().isEmpty());
    digitar(t.edtCodBarras, QStringLiteral("789123"));
    // Return on a known barcode picks the product, fills its price and sends focus to the
    // quantity.
    tecla(t.edtCodBarras, Qt::Key_Return);
    EXPECT_EQ(t.cbPS->currentData().toLongLong(), suco);
    EXPECT_EQ(t.edtValorUnit->text(), QStringLiteral("5,00"));
    EXPECT_EQ(focado(), t.edtQtd);
    // Enter moves on through price and ticket to "Finalizar" and presses it.
    for (int i = 0; i < 4; ++i)
        tecla(focado(), Qt::Key_Return);
    ASSERT_TRUE(t.pnlPagamento->isVisible());
    // 2 × 5,00 at BAR plus 10% is 11,00. The cash field is prefilled with the whole due.
    EXPECT_EQ(t.lblRestante->text(), QStringLiteral("R$ 11,00"));
    EXPECT_EQ(t.edtMeios[0]->text(), QStringLiteral("11,00"));
    EXPECT_EQ(t.lblTotal->text(), QStringLiteral("Total -> R$ 11,00"));
    EXPECT_FALSE(t.grdItemUnico->isEnabled());
    // A discount of 1,00, then 10,00 split over two means.
    t.btnDescontoAcrescimo->click();
    t.edtDescontoAcrescimo->setText(QStringLiteral("1,00"));
    msg->esperar(kMsgDescontoAcrescimo);
    t.btnAplicar->click();
    // The 1,00 discount brings the remainder to 10,00, but the cash field still holds 11,00.
    EXPECT_EQ(t.lblRestante->text(), QStringLiteral("R$ 10,00"));
    msg->esperar(kMsgValorDiferente);
    // Confirming now is refused because the means sum to 11,00 against a due of 10,00.
    t.btnConfirmar->click();
    t.edtMeios[0]->setText(QStringLiteral("7,00"));
    // 7,00 + 3,00 = 10,00 matches the due.
    t.edtMeios[3]->setText(QStringLiteral("3,00"));
    EXPECT_EQ(t.lblTotal->text(), QStringLiteral("Total -> R$ 10,00"));
    t.btnConfirmar->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_FALSE(t.pnlPagamento->isVisible());
    EXPECT_FALSE(t.pnlIncluir->isVisible());
    EXPECT_TRUE(t.btnNovaDespesa->isVisible());
    EXPECT_TRUE(t.grdItemUnico->isEnabled());
    ASSERT_EQ(t.tDespesa->total(), 1);
    // Stored values: fee 10,00, cash 7,00, means 3 3,00 and a discount of 1,00.
    EXPECT_EQ(linhaVenda(t.vendaAtual()), QStringLiteral("10,00|7,00|0,00|0,00|3,00|0,00|0,00|0,00|1,00|0,00|"));
    // The list's QTDXUNIT column shows 11,00, the amount before the discount.
    EXPECT_EQ(Dinheiro::deSql(t.tDespesa->texto(0, QStringLiteral("QTDXUNIT")))->formatado(), QStringLiteral("11,00"));
    EXPECT_EQ(t.tDespesa->texto(0, QStringLiteral("PS")), QStringLiteral("SUCO"));

    // "Recibo" states what the customer paid, 10,00, not the gross of 11,00.
    bool abriu = false;
    // The proposed receipt leaves the payer blank and states the 10,00 paid. The reference is
    // compared without case here; its exact text is checked through dadosRecibo.
    Telas::interceptar<TFrmRelRecibo>([&](TFrmRelRecibo *r) {
        abriu = true;
        EXPECT_TRUE(r->edtRecebemos->text().isEmpty());
        EXPECT_EQ(r->edtImportancia->text(), QStringLiteral("10,00"));
        EXPECT_EQ(r->edtReferente->text().toUpper(), QStringLiteral("CONSUMO DE 2 SUCO"));
        return int(QDialog::Rejected);
    });
    t.btnRecibo->click();
    EXPECT_TRUE(abriu);
    EXPECT_EQ(dadosRecibo(DM->Conexao, Tipo::Individual, t.vendaAtual())->referente, QStringLiteral("Consumo de 2 SUCO"));
}

// A quantity typed before the "*" that does not read ("0.500" is no half,
// never 500) is refused with the quantity field's message and the barcode
// field emptied; the quantity typed before it (1.000) is not the sale's: the
// sale goes on only with a quantity the clerk types and sees.
TEST_F(DespesasTeste, TelaAsteriscoQueNaoSeLeRecusaAQuantidade)
{
    turnoAberto();
    produto(QStringLiteral("PICOLE"), "2,50", loja, 5000, "N", QStringLiteral("789555"));
    TFrmDespesasAvulsas t;
    t.show();
    ativar(&t);
    // Types text into the barcode field, then "*", as a clerk setting the quantity does.
    auto asterisco = [&](const char *antes) {
        t.edtCodBarras->setFocus();
        digitar(t.edtCodBarras, QString::fromUtf8(antes));
        tecla(t.edtCodBarras, Qt::Key_Asterisk, Qt::NoModifier, QStringLiteral("*"));
    };
    // None of these texts reads as a quantity; each gets the same handling.
    for (const char *antes : {"0.500", "000.500", "0.005", "00.100", "01.000", "0.456", "2.5", "-3", "+3", "1 5", ",5"}) {
        SCOPED_TRACE(antes);
        t.btnNovaDespesa->click();
        digitar(t.edtCodBarras, QStringLiteral("789555"));
        tecla(t.edtCodBarras, Qt::Key_Return);
        // A readable "1.000" first sets the quantity to 1000, so the test can show that the
        // refusal also clears it.
        asterisco("1.000");
        ASSERT_EQ(t.edtQtd->text(), QStringLiteral("1000"));
        msg->esperar(kMsgQtdInvalida);
        // The refusal shows the quantity message and empties both fields, and focus goes to the
        // quantity.
        asterisco(antes);
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_TRUE(t.edtCodBarras->text().isEmpty());
        EXPECT_TRUE(t.edtQtd->text().isEmpty());
        EXPECT_EQ(focado(), t.edtQtd);
        // never the 2.500,00 of the quantity before
        msg->esperar(kMsgSemQuantidade);
        t.btnFinalizar->click();
        EXPECT_FALSE(t.pnlPagamento->isVisible());
        // A quantity typed by hand goes through: 3 × 2,50 = 7,50, with no fee at LOJA.
        t.edtQtd->setText(QStringLiteral("3"));
        t.btnFinalizar->click();
        ASSERT_TRUE(t.pnlPagamento->isVisible());
        EXPECT_EQ(t.lblRestante->text(), QStringLiteral("R$ 7,50"));
        t.btnCancelar->click();
        EXPECT_EQ(msg->pendentes(), 0);
    }
    // A product scanned after the refusal takes the panel's 1, shown.
    t.btnNovaDespesa->click();
    asterisco("1.000");
    msg->esperar(kMsgQtdInvalida);
    asterisco("0.500");
    // After a refusal, a scanned product fills in quantity 1, so the sale is 2,50.
    digitar(t.edtCodBarras, QStringLiteral("789555"));
    tecla(t.edtCodBarras, Qt::Key_Return);
    EXPECT_EQ(t.edtQtd->text(), QStringLiteral("1"));
    t.btnFinalizar->click();
    EXPECT_EQ(t.lblRestante->text(), QStringLiteral("R$ 2,50"));
    t.btnCancelar->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_AVULSA")), 0);
}

TEST_F(DespesasTeste, TelaRecusaEntradaComAMensagemENaoGrava)
{
    turnoAberto();
    produto(QStringLiteral("SUCO"), "5,00", bar, 20);
    TFrmDespesasAvulsas t;
    t.show();
    ativar(&t);
    t.btnNovaDespesa->click();
    // "Finalizar" with no product gives the product message first.
    msg->esperar(kMsgSemProduto);
    t.btnFinalizar->click();
    t.cbPS->setCurrentIndex(1);
    // A fractional quantity is refused and focus returns to the quantity field.
    t.edtQtd->setText(QStringLiteral("1,5"));
    msg->esperar(kMsgQtdInvalida);
    t.btnFinalizar->click();
    EXPECT_EQ(focado(), t.edtQtd);
    t.edtQtd->setText(QStringLiteral("2"));
    // A ticket with a letter is refused, and the payment panel stays closed.
    t.edtComanda->setText(QStringLiteral("A1"));
    msg->esperar(kMsgComandaInvalida);
    t.btnFinalizar->click();
    EXPECT_FALSE(t.pnlPagamento->isVisible());
    // "x*" (or "*" alone) only empties the barcode field: no quantity was
    // typed. A quantity that does not read is refused
    // (TelaAsteriscoQueNaoSeLeRecusaAQuantidade).
    t.edtComanda->setText(QStringLiteral("0"));
    for (const char *antes : {"x", ""}) {
        SCOPED_TRACE(antes);
        digitar(t.edtCodBarras, QString::fromUtf8(antes));
        tecla(t.edtCodBarras, Qt::Key_Asterisk, Qt::NoModifier, QStringLiteral("*"));
        // Neither "x*" nor a lone "*" touches the quantity of 2 already typed.
        EXPECT_EQ(t.edtQtd->text(), QStringLiteral("2"));
        EXPECT_TRUE(t.edtCodBarras->text().isEmpty());
    }
    // A unit price typed loosely is refused with the field's message, not
    // rounded, squeezed or read with its dot dropped; a negative one left and
    // entered again stays negative, never becomes 50,00.
    for (const char *preco : {"2,999", "1 5", "+5", ",5", "5,", "0.500", "-50,00"}) {
        SCOPED_TRACE(preco);
        t.edtValorUnit->setText(QString::fromUtf8(preco));
        focar(t.edtValorUnit, false);
        focar(t.edtValorUnit, true);
        focar(t.edtValorUnit, false);
        EXPECT_EQ(t.edtValorUnit->text(), QString::fromUtf8(preco));
        msg->esperar(kMsgValorInvalido);
        t.btnFinalizar->click();
        EXPECT_FALSE(t.pnlPagamento->isVisible());
    }
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_AVULSA")), 0);
}

TEST_F(DespesasTeste, TelaVendeVariosItensAFuncionarioEExclui)
{
    turnoAberto();
    const qint64 agua = produto(QStringLiteral("ÁGUA"), "3,00", bar, 10);
    const qint64 pao = produto(QStringLiteral("PÃO"), "4,50", loja, 10);
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    TFrmDespesasAvulsas t;
    t.show();
    ativar(&t);
    // A sale exists before the screen reloads, so the single-item tab can delete.
    ASSERT_TRUE(gravarIndividual(DM->Conexao, item(agua, 1, "3,00"), r$("3,00"), pago(0, "3,00")).gravada());
    t.abrirListas();
    EXPECT_TRUE(t.btnExcluirDespesa->isEnabled());
    t.pgDespesas->setCurrentIndex(1);
    // An empty list: delete does nothing (no question).
    EXPECT_FALSE(t.btnExcluirDespesa->isEnabled());
    // Calling the slot directly must show nothing, and no message is expected.
    t.btnExcluirDespesaClick();
    t.btnNovaDespesa->click();
    EXPECT_TRUE(t.gridItens->isVisible());
    // "Finalizar" with no lines gives the no-items message.
    msg->esperar(kMsgSemItens);
    t.btnFinalizar->click();
    t.escolherProduto(agua);
    t.edtQtd->setText(QStringLiteral("2"));
    // "Mais" adds the line and resets the panel to no product with quantity 1.
    t.btnMais->click();
    EXPECT_EQ(t.cbPS->currentData().toLongLong(), 0);
    EXPECT_EQ(t.edtQtd->text(), QStringLiteral("1"));
    t.escolherProduto(pao);
    t.btnMais->click();
    // 2 × 3,00 + 4,50 = 10,50. A several-item sale carries no fee.
    EXPECT_EQ(t.lblTotalVariasDespesas->text(), QStringLiteral("10,50"));
    t.btnFinalizar->click();
    // A several-item sale offers no discount or addition button.
    EXPECT_FALSE(t.btnDescontoAcrescimo->isVisible());
    EXPECT_EQ(t.lblRestante->text(), QStringLiteral("R$ 10,50"));
    // Choosing the employee hides the means.
    t.rbFuncionario->click();
    EXPECT_FALSE(t.edtMeios[0]->isVisible());
    EXPECT_EQ(t.cbFuncionario->currentText(), kSelecioneFuncionario);
    // Confirming before an employee is chosen is refused with the amounts message.
    msg->esperar(kMsgValorDiferente);
    t.btnConfirmar->click();
    t.escolherFuncionario(ana);
    t.btnConfirmar->click();
    ASSERT_EQ(t.tDespesaVarias->total(), 1);
    EXPECT_EQ(Dinheiro::deSql(t.tDespesaVarias->texto(0, QStringLiteral("TOTAL")))->formatado(), QStringLiteral("10,50"));
    EXPECT_TRUE(t.btnExcluirDespesa->isEnabled());
    EXPECT_EQ(t.tDespesaVarias->texto(0, QStringLiteral("FUNCIONARIO")), QStringLiteral("ANA"));
    // ÁGUA: 10 − 2 = 7, and the deletion below brings it back to 9.
    EXPECT_EQ(estoque(agua), 7);

    msg->esperar(kPerguntaExcluirVarias, Mensagem::Sim).esperar(kMsgExcluidaVarias);
    t.btnExcluirDespesa->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_TRUE(t.tDespesaVarias->vazia());
    EXPECT_EQ(estoque(agua), 9);
    // Only the deleted sale's deduction is marked.
    EXPECT_EQ(deducoes().filter(QStringLiteral("|S")).size(), 1);
}

TEST_F(DespesasTeste, SemMovimentosSoHojeSemExcluirESemMudarOPreco)
{
    turnoAberto();
    const qint64 suco = produto(QStringLiteral("SUCO"), "5,00", loja, 20);
    ASSERT_TRUE(gravarIndividual(DM->Conexao, item(suco, 1, "5,00"), r$("5,00"), pago(0, "5,00")).gravada());
    // The second sale is dated the next day, so the list can be limited to a single day.
    Relogio::definir(QDateTime(kHoje.addDays(1), QTime(9, 0)));
    ASSERT_TRUE(gravarIndividual(DM->Conexao, item(suco, 1, "5,00"), r$("5,00"), pago(0, "5,00")).gravada());
    // Without this right, only the sale dated on the clock's current day is listed, deletion is
    // off and the price field is read-only.
    Sessao::atual().direitos.MOVIMENTOS = false;
    TFrmDespesasAvulsas t;
    t.show();
    ativar(&t);
    EXPECT_EQ(t.tDespesa->total(), 1);
    EXPECT_FALSE(t.btnExcluirDespesa->isEnabled());
    t.btnNovaDespesa->click();
    t.edtValorUnit->setFocus();
    EXPECT_TRUE(t.edtValorUnit->isReadOnly());
    t.edtQtd->setFocus();
    // After Permitido becomes "S", focusing the price field again leaves it editable.
    Sessao::atual().Permitido = QStringLiteral("S");
    t.edtValorUnit->setFocus();
    EXPECT_FALSE(t.edtValorUnit->isReadOnly());
}

TEST_F(DespesasTeste, CupomFiscalChamaOGanchoComAVenda)
{
    turnoAberto();
    const qint64 suco = produto(QStringLiteral("SUCO"), "5,00", loja, 20);
    const Gravacao g = gravarIndividual(DM->Conexao, item(suco, 1, "5,00"), r$("5,00"), pago(0, "5,00"));
    const Gravacao v = gravarVarias(DM->Conexao, {item(suco, 1, "5,00")}, r$("5,00"), pago(0, "5,00"));
    QList<QPair<Tipo, qint64>> chamadas;
    abrirCupomFiscal = [&](Tipo tipo, qint64 id) { chamadas.append({tipo, id}); };
    TFrmDespesasAvulsas t;
    t.show();
    ativar(&t);
    ASSERT_TRUE(t.btnCupomFiscal->isEnabled());
    // On each tab the hook gets that tab's current sale and its kind, first single-item then
    // several-item.
    t.btnCupomFiscal->click();
    t.pgDespesas->setCurrentIndex(1);
    t.btnCupomFiscal->click();
    EXPECT_EQ(chamadas, (QList<QPair<Tipo, qint64>>{{Tipo::Individual, g.id}, {Tipo::Varias, v.id}}));
    // With the companion point of sale the sale is rung up there, any sale
    // or none: the program is looked for (missing here, so the clerk is told).
    parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("S"));
    // The several-item sales are removed so that tab has no current sale.
    banco().executar(QStringLiteral("DELETE FROM V_I_DESPESA_AVULSA"));
    banco().executar(QStringLiteral("DELETE FROM V_DESPESA_AVULSA"));
    t.abrirListas();
    EXPECT_EQ(t.vendaAtual(), 0);
    EXPECT_TRUE(t.btnCupomFiscal->isEnabled());
    // One message is expected; its text is checked below.
    msg->esperar(QString());
    t.btnCupomFiscal->click();
    // The hook is not called when the parameter is on; the clerk is told the program was not
    // found.
    EXPECT_EQ(chamadas.size(), 2);
    ASSERT_EQ(msg->mostradas().size(), 1);
    EXPECT_TRUE(msg->mostradas()[0].texto.startsWith(u8("O programa Zentro PDV não foi encontrado")));
}

TEST_F(DespesasTeste, MapaEListaDeEstadiasAbremATela)
{
    // Both hooks are cleared, so only the registration calls below can set them.
    MapaUH::ganchos().despesasAvulsas = {};
    ListaEstadias::despesasAvulsas = {};
    Financas::registrarGanchosDespesasAvulsas();
    Estadias::registrarGanchosFinancas();
    ASSERT_TRUE(MapaUH::ganchos().despesasAvulsas);
    ASSERT_TRUE(ListaEstadias::despesasAvulsas);
    int abertas = 0;
    // Counts each time the screen opens, checks the global FrmDespesasAvulsas points to it while
    // it is open, then rejects it.
    Telas::interceptar<TFrmDespesasAvulsas>([&](TFrmDespesasAvulsas *t) {
        ++abertas;
        EXPECT_EQ(FrmDespesasAvulsas, t);
        EXPECT_EQ(t->windowTitle(), QStringLiteral("Despesas Avulsas"));
        return int(QDialog::Rejected);
    });
    {
        // Scoped, so the map screen is destroyed before the count is checked.
        TFrmUH mapa;
        ASSERT_TRUE(mapa.btnDespesasAvulsas->isEnabled());
        mapa.btnDespesasAvulsas->click();
    }
    EXPECT_EQ(abertas, 1);
    // When the stays list opens, its own button must be visible, and clicking it opens the screen
    // a second time.
    Telas::interceptar<TFrmWalkIn>([](TFrmWalkIn *l) {
        EXPECT_TRUE(l->btnDespesasAvulsas->isVisibleTo(l));
        l->btnDespesasAvulsas->click();
        return int(QDialog::Rejected);
    });
    ListaEstadias::abrir({QStringLiteral("Despesas"), QString(), 0, 0, true});
    EXPECT_EQ(abertas, 2);
    // Once closed, the screen no longer sits in the global pointer.
    EXPECT_EQ(FrmDespesasAvulsas, nullptr);
    // The hooks are cleared again, so later tests do not call into this test's registration.
    MapaUH::ganchos().despesasAvulsas = {};
    ListaEstadias::despesasAvulsas = {};
}

