// The table account: totals with the service and packaging fees, the value
// per person, partial payments, moving lines between tables and the
// hand-over of the account to the companion point of sale, and the bill.
#include "base/RelatorioPintura.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/Telas.h"
#include "finance/Caixa.h"
#include "finance/ControleCaixa.h"
#include "restaurant/Consumos.h"
#include "restaurant/Mesas.h"
#include "restaurant/Pedidos.h"
#include "restaurant/UnitConsumos.h"
#include "restaurant/UnitMesas.h"
#include "staff/UnitCadFuncionarios.h"
#include "staff/UnitFuncionarios.h"
#include "support/DigitacoesRoteiro.h"
#include "support/InvarianteConta.h"
#include "support/MaquinaSemIdentificacao.h"
#include "support/TelasTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTableWidget>

#include <limits>

namespace {

using Consumos::Item;

// Builds Item fixtures from a decimal quantity text and cent amounts, then checks the account
// arithmetic in `Consumos` (totals, value per person, plain decimal text, seller code, the
// pre-sale document and its digests) through plain TESTs. The `Conta` fixture seeds four tables,
// one waiter with code "0007", three products and a 10 % service fee, and drives both library
// calls and off-screen screens. `ContaDav` adds the companion point-of-sale database with its
// generator set so the next document is 120, and `ContaImpressa` adds company data and a
// three-line account for the printed bill. Expected messages and typed inputs are queued on `msg`
// and `DigitacoesRoteiro` before the click or key that shows them. `pendentes()` then proves every
// queued one was consumed. Money tests end with `faltasDinheiroContas` returning an empty list,
// meaning no account money was lost or taken twice.
Item linha(const QString &qtd, qint64 precoCentavos, bool viagem = false, bool embalagem = false,
           qint64 taxaEmbalagem = 0)
{
    Item i;
    i.qtd = Consumos::quantidadeDeSql(qtd);
    i.valorUnit = Dinheiro::deCentavos(precoCentavos);
    i.viagem = viagem;
    i.embalagem = embalagem;
    i.taxaEmbalagem = Dinheiro::deCentavos(taxaEmbalagem);
    return i;
}

// One row of the totals table: the lines, the fee rate and the three expected formatted results
// compared by `formatado()`.
struct CasoTotais {
    const char *nome;
    QList<Item> itens;
    qint64 taxaAtend; // percent in hundredths
    // When true the service fee is waived, as the "sem taxa marcado" case shows: 20,00 with fee
    // 0,00.
    bool semTaxa;
    // Expected texts in the screen's format (comma decimals), matched exactly against
    // `formatado()`.
    const char *taxa, *embalagem, *total;
};

TEST(TotaisConta, TaxasETotalArredondadosUmaVez)
{
    // Worked rows: 2 × 10,00 = 20,00 plus 10 % gives 2,00 and 22,00. A take-away line of 1.6 at
    // 0,50 (0,80) pays no service fee but 1,00 packaging, so 1,80. The same line eaten in pays
    // 0,08 fee and no packaging. A take-away line of a product without packaging pays neither. An
    // empty list gives zeros.
    const QList<CasoTotais> casos = {
        {"2 x 10,00 a 10%", {linha("2", 1000)}, 1000, false, "2,00", "0,00", "22,00"},
        {"sem taxa marcado", {linha("2", 1000)}, 1000, true, "0,00", "0,00", "20,00"},
        {"viagem com embalagem", {linha("1.6", 50, true, true, 50)}, 1000, false, "0,00", "1,00", "1,80"},
        {"mesmo item na mesa", {linha("1.6", 50, false, true, 50)}, 1000, false, "0,08", "0,00", "0,88"},
        {"viagem sem embalagem no produto", {linha("3", 100, true, false, 50)}, 1000, false, "0,00", "0,00", "3,00"},
        // Two lines of 0,0125 each: 0,025 exact, rounded once to 0,03.
        {"frações somadas antes de arredondar", {linha("0.125", 10), linha("0.125", 10)}, 0, false, "0,00", "0,00",
         "0,03"},
        // 10% of 0,05 is 0,005: the total 0,055 gives 0,06, the fee 0,01.
        {"taxa de meio centavo", {linha("0.5", 10)}, 1000, false, "0,01", "0,00", "0,06"},
        {"conta vazia", {}, 1000, false, "0,00", "0,00", "0,00"},
    };
    // Each case is labelled with its name, so a failure names the row rather than an index.
    for (const CasoTotais &c : casos) {
        // The rate is passed as money (`deCentavos(1000)` is 10,00), read by `calcular` as a
        // percentage.
        const Consumos::Totais t =
            Consumos::calcular(c.itens, Dinheiro::deCentavos(c.taxaAtend), c.semTaxa);
        EXPECT_EQ(t.taxaServico.formatado(), QString::fromUtf8(c.taxa)) << c.nome;
        EXPECT_EQ(t.embalagem.formatado(), QString::fromUtf8(c.embalagem)) << c.nome;
        EXPECT_EQ(t.total.formatado(), QString::fromUtf8(c.total)) << c.nome;
    }
}

TEST(TotaisConta, ValorPorPessoa)
{
    // `Dinheiro()` stands for no partial payment in the cases below.
    const Dinheiro cem = Dinheiro::deReais(100), dez = Dinheiro::deReais(10);
    // `esperado` empty means `valorPorPessoa` must refuse the people text and return no value.
    const struct {
        Dinheiro total, parcial;
        const char *pessoas;
        std::optional<const char *> esperado;
    } casos[] = {
        {cem, dez, "3", "30,00"},   {cem, dez, "", "0,00"},       {cem, dez, "1", "0,00"},
        {cem, Dinheiro(), "3", "33,33"}, {Dinheiro::deCentavos(200), Dinheiro(), "3", "0,67"},
        {cem, dez, "três", std::nullopt}, {cem, dez, "2,5", std::nullopt},
    };
    for (const auto &c : casos) {
        const auto v = Consumos::valorPorPessoa(c.total, c.parcial, QString::fromUtf8(c.pessoas));
        // ASSERT rather than EXPECT, so the dereference of `v` or `esperado` below never runs on a
        // mismatch.
        ASSERT_EQ(v.has_value(), c.esperado.has_value()) << c.pessoas;
        if (v)
            EXPECT_EQ(v->formatado(), QString::fromUtf8(*c.esperado)) << c.pessoas;
    }
}

TEST(TotaisConta, TextoSimplesDeDecimais)
{
    // `textoSimples` reads an integer scaled by 10^decimals and drops trailing zeros: 20000 with 4
    // decimals is 2,0000, written "2"; 1250 with 2 is "12,5".
    EXPECT_EQ(Consumos::textoSimples(20000, 4, QLatin1Char('.')), QStringLiteral("2"));
    EXPECT_EQ(Consumos::textoSimples(1250, 2, QLatin1Char(',')), QStringLiteral("12,5"));
    EXPECT_EQ(Consumos::textoSimples(16000, 4, QLatin1Char(',')), QStringLiteral("1,6"));
    // The separator is the caller's: '.' gives the SQL-style "79.84" used in the pre-sale
    // document.
    EXPECT_EQ(Consumos::textoSimples(798400, 4, QLatin1Char('.')), QStringLiteral("79.84"));
    // Leading zeros before the point are kept and only trailing ones are dropped: 5
    // ten-thousandths is "0,0005".
    EXPECT_EQ(Consumos::textoSimples(5, 4, QLatin1Char(',')), QStringLiteral("0,0005"));
    // Quantities are held in ten-thousandths, so the SQL text "0.4560" becomes 4560.
    EXPECT_EQ(Consumos::quantidadeDeSql(QStringLiteral("0.4560")), 4560);
    // Leading zeros are accepted and dropped from the seller code.
    EXPECT_EQ(Consumos::codigoVendedor(QStringLiteral("0007")), 7);
    // No seller to credit: the hand-over is refused.
    for (const char *codigo : {"A7", "", "0000", " ", "７", "-7"})
        EXPECT_EQ(Consumos::codigoVendedor(QString::fromUtf8(codigo)), std::nullopt) << codigo;
}

// Digests checked against values computed apart from this code (MD5 of the
// Windows-1252 text).
TEST(TotaisConta, DocumentoEDigestos)
{
    // 1.6 kg at 49,90 gives the 79,84 line total checked below.
    Item a = linha("1.6", 4990);
    a.idProduto = 101;
    a.descricao = QStringLiteral("PICANHA NA CHAPA");
    a.unMedida = QStringLiteral("KG");
    a.sitTribut = QStringLiteral("17");
    Item b = linha("2", 500);
    b.idProduto = 102;
    b.descricao = QStringLiteral("CAFÉ EXPRESSO");
    b.unMedida = QStringLiteral("UN");
    b.sitTribut = QStringLiteral("FF");
    // Arguments in order: document number, emission time, client, items, total, discount, seller
    // code and the observation text.
    const Consumos::Dav d = Consumos::montarDav(
        120, QDateTime(QDate(2025, 3, 12), QTime(14, 5, 9)), QStringLiteral("CLIENTE ESPECIAL"), {a, b},
        Dinheiro::deCentavos(123450), Dinheiro::deReais(50), 7, QStringLiteral("MESA 3 - ANA - CHK 9"));
    // The client name is padded with spaces to exactly 50 characters.
    EXPECT_EQ(d.nomeCliente, QStringLiteral("CLIENTE ESPECIAL").leftJustified(50));
    // The digests are fixed strings compared verbatim. Any change in field order, padding or
    // number text changes them.
    EXPECT_EQ(d.hash, QStringLiteral("3672F1EC470FAAA5E2315251422A568D"));
    ASSERT_EQ(d.itens.size(), 2);
    EXPECT_EQ(d.itens[0].hash, QStringLiteral("A797B7FDE325456AB3C00557B06D185B"));
    EXPECT_EQ(d.itens[1].hash, QStringLiteral("FEEDD94DBD50EE90A097AB0C6F691520"));
    // Numbers go out in the shortest dot-decimal form: 1.6, 49.9 and 1.6 × 49,90 = 79.84.
    EXPECT_EQ(d.itens[0].qtde, QStringLiteral("1.6"));
    EXPECT_EQ(d.itens[0].preco, QStringLiteral("49.9"));
    EXPECT_EQ(d.itens[0].totalIten, QStringLiteral("79.84"));
    // `controle` numbers the items from 1 in list order, so the second item is 2.
    EXPECT_EQ(d.itens[1].controle, 2);
    // A name longer than 50 characters is cut.
    const Consumos::Dav longo = Consumos::montarDav(1, QDateTime(QDate(2025, 3, 12), QTime(1, 0)),
                                                    QString(70, QLatin1Char('X')), {}, Dinheiro(), Dinheiro(), 1, {});
    EXPECT_EQ(longo.nomeCliente.size(), 50);
}

// ------------------------------------------------------------ on the database

class Conta : public TelasTeste {
protected:
    // Every test starts from this seed: four free tables, the waiter, three products and the 10 %
    // fee parameter.
    void SetUp() override
    {
        TelasTeste::SetUp();
        // The clock is fixed so that openings, payments and documents carry a known time.
        Relogio::definir(QDateTime(QDate(2026, 12, 11), QTime(20, 30, 15)));
        for (int i = 1; i <= 4; ++i)
            banco().executar(QStringLiteral("INSERT INTO MESA (DESCRICAO) VALUES (?)"), {QStringLiteral("MESA %1").arg(i)});
        // RETURNING gives the new employee id. It is kept as text because `Mesas::abrir` takes the
        // waiter that way.
        ana = banco()
                  .valor(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF, COD_FUNCIONARIO, NOME_CRACHA, DEMITIDO) "
                                        "VALUES ('ANA PAULA SOUZA', '111.111.111-11', '0007', 'ANINHA', 'N') "
                                        "RETURNING ID_FUNCIONARIO"))
                  .toString();
        // Product 101 has no packaging and is sold by KG. 102 has packaging ('S') at 0,50. 103
        // costs 10,00 without packaging.
        produto(101, QStringLiteral("PICANHA NA CHAPA"), QStringLiteral("49.90"), QStringLiteral("N"), QStringLiteral("KG"));
        produto(102, QStringLiteral("MARMITEX"), QStringLiteral("0.50"), QStringLiteral("S"), QStringLiteral("UN"));
        produto(103, QStringLiteral("REFRIGERANTE"), QStringLiteral("10.00"), QStringLiteral("N"), QStringLiteral("UN"));
        // TAXA_ATEND "10" is the 10 % fee that the screens read. The library calls below get it as
        // `Dinheiro::deReais(10)`.
        parametro(QStringLiteral("TAXA_ATEND"), QStringLiteral("10"));
    }
    void TearDown() override
    {
        // The board's account hook is cleared and every screen released before the base teardown,
        // so no screen outlives this test's database.
        TFrmMesas::abrirConta = nullptr;
        Telas::liberarTodas();
        TelasTeste::TearDown();
    }
    // Inserts a product into group 1 with tax code 17 and its id as reference. Price and packaging
    // flag are SQL text.
    void produto(qint64 id, const QString &nome, const QString &preco, const QString &embalagem, const QString &un)
    {
        banco().executar(QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, "
                                        "ID_GRUPO_PRODUTO, EMBALAGEM, UN_MEDIDA, SIT_TRIBUT) VALUES (?, ?, ?, ?, 1, ?, ?, '17')"),
                         {id, QString::number(id), nome, preco, embalagem, un});
    }
    // Opens a table for the fixture waiter and client at the fixed clock. It returns the opening's
    // key, which the other helpers call `chk`.
    qint64 ocupar(qint64 mesa)
    {
        const Mesas::Resultado r = Mesas::abrir(DM->Conexao, mesa, ana, QStringLiteral("CLIENTE ESPECIAL"), Relogio::agora());
        EXPECT_TRUE(r.feito) << r.mensagem.toStdString();
        return r.chave;
    }
    // Writes a line straight into CONSUMO at a fixed date and time, bypassing the order rules.
    // `viagem` is 'S' or 'N', and an empty `obs` is stored as NULL.
    qint64 consumo(qint64 checkIn, qint64 produto, const QString &qtd, const QString &preco,
                   const QString &viagem = QStringLiteral("N"), const QString &taxa = QStringLiteral("0"),
                   const QString &obs = {})
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO CONSUMO (ID_PRODUTO, ID_CHECK_IN, QTD, VALOR_UNIT, DATA, HORA, VIAGEM, "
                                  "TAXA_EMBALAGEM, OBS) VALUES (?, ?, ?, ?, '2026-12-11', '20:00', ?, ?, ?) "
                                  "RETURNING ID_CONSUMO"),
                   {produto, checkIn, qtd, preco, viagem, taxa, obs.isEmpty() ? QVariant() : obs})
            .toLongLong();
    }
    // Reads one line's quantity back in the screen's comma form, or "-" once the row is deleted.
    QString qtd(qint64 idConsumo)
    {
        const Linha l = banco().ler(QStringLiteral("SELECT QTD FROM CONSUMO WHERE ID_CONSUMO = ?"), {idConsumo});
        // The SQL text is first scaled to ten-thousandths, then written with trailing zeros
        // dropped: "0.6000" becomes "0,6".
        return l.vazia() ? QStringLiteral("-") : Consumos::textoSimples(Consumos::quantidadeDeSql(l.texto(QStringLiteral("QTD"))), 4, QLatin1Char(','));
    }
    // "product qty obs" of an opening's lines.
    QStringList linhas(qint64 checkIn)
    {
        QStringList r;
        // The `obs` column shows where a moved line came from, e.g. "(MESA 1) ".
        for (const Item &i : Consumos::lerItens(DM->Conexao, checkIn))
            r << QStringLiteral("%1 %2 %3").arg(i.idProduto).arg(Consumos::textoSimples(i.qtd, 4, QLatin1Char(','))).arg(i.obs);
        return r;
    }
    // `cartao` is the board's row, counted from 0, so table N is row N − 1.
    std::unique_ptr<TFrmMesas> quadro(int cartao)
    {
        auto f = std::make_unique<TFrmMesas>();
        // Off-screen, the widgets still get sizes and run their show logic without opening a
        // window.
        f->setAttribute(Qt::WA_DontShowOnScreen);
        f->show();
        f->cvMesas->setCurrentRow(cartao);
        return f;
    }
    std::unique_ptr<TFrmConsumos> conta(TFrmMesas *q)
    {
        // The account screen takes the board as parent and reads the table that the board has
        // selected.
        auto c = std::make_unique<TFrmConsumos>(q);
        c->setAttribute(Qt::WA_DontShowOnScreen);
        c->show();
        return c;
    }
    // An open cash-register shift with this much cash.
    void abrirCaixa(const QString &saldo)
    {
        // The opening value and the current cash start equal, so `caixa()` starts at `saldo`.
        banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, ATUAL, VALOR_ABERT) "
                                        "VALUES ('2026-12-11', '08:00', 'ADMIN', ?, ?)"),
                         {saldo, saldo});
    }
    // The document an account reserved for its hand-over (0: none).
    qint64 reserva(qint64 chk)
    {
        // COALESCE turns "no claim" into 0, so callers can test `reserva(chk) != 0`.
        return contar(QStringLiteral("SELECT COALESCE(DOCUMENTO_DAV, 0) FROM CHECK_IN WHERE ID_CHECK_IN = ?"), {chk});
    }
    // The open shift's cash.
    QString caixa()
    {
        // Only the shift without a closing date is read, formatted like the screen.
        return banco().ler(QStringLiteral("SELECT ATUAL FROM CAIXA WHERE DATA_FECHA IS NULL")).dinheiro(QStringLiteral("ATUAL")).formatado();
    }
    // The waiter's employee id as text, set in SetUp.
    QString ana;
};

// Fixture math: 2 × 10,00 eaten in (fee 2,00) plus a take-away line of 1.6 at 0,50 (0,80,
// packaging 1,00). So 20,00 + 0,80 + 2,00 + 1,00 = 23,80.
TEST_F(Conta, TelaMostraTotaisAtendenteETaxa)
{
    const qint64 chk = ocupar(2);
    consumo(chk, 103, QStringLiteral("2"), QStringLiteral("10.00"));
    consumo(chk, 102, QStringLiteral("1.6"), QStringLiteral("0.50"), QStringLiteral("S"), QStringLiteral("0.50"));
    // The print count is set directly, so the label below must show the stored value.
    banco().executar(QStringLiteral("UPDATE CHECK_IN SET IMPRESSOES_EXTRATO = 2 WHERE ID_CHECK_IN = ?"), {chk});
    // Row 1 is table 2, the one just opened.
    auto q = quadro(1);
    auto c = conta(q.get());
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Consumos - Mesa 2"));
    EXPECT_EQ(c->dbgConsumos->rowCount(), 2);
    // Every title fits its column, also in the bold of a chosen line.
    QCoreApplication::processEvents();
    QFont negrito = c->dbgConsumos->horizontalHeader()->font();
    negrito.setBold(true);
    // Each title needs its bold text width plus the header margin on both sides.
    const int margens = 2 * c->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, c->dbgConsumos->horizontalHeader());
    // Column 0 is left out of the width check.
    for (int k = 1; k < c->dbgConsumos->columnCount(); ++k)
        EXPECT_GE(c->dbgConsumos->columnWidth(k),
                  QFontMetrics(negrito).horizontalAdvance(c->dbgConsumos->horizontalHeaderItem(k)->text()) + margens)
            << k;
    EXPECT_EQ(c->lblTaxa->text(), QStringLiteral("2,00"));
    EXPECT_EQ(c->lblEmbalagem->text(), QStringLiteral("1,00"));
    EXPECT_EQ(c->lblTotal->text(), QStringLiteral("23,80"));
    EXPECT_EQ(c->lblAtendente->text(), QStringLiteral("Atendente:ANINHA"));
    EXPECT_EQ(c->lblExtrato->text(), QStringLiteral("Extrato Impresso: 2 Vez(es)"));
    EXPECT_FALSE(c->cbNaoCobrarTaxa->isChecked());
    // This fixture never sets UTILIZA_FISCAL. `ContaDav` sets it, and there the button shows.
    EXPECT_TRUE(c->btnConverterDav->isHidden());
    // Waiving the fee removes 2,00: 23,80 − 2,00 = 21,80. Split by two people that is 10,90.
    c->cbNaoCobrarTaxa->click(); // ACESSO_TOTAL: no password asked
    EXPECT_EQ(c->lblTaxa->text(), QStringLiteral("0,00"));
    EXPECT_EQ(c->lblTotal->text(), QStringLiteral("21,80"));
    c->edtPessoas->setText(QStringLiteral("2"));
    EXPECT_EQ(c->lblPorPessoa->text(), QStringLiteral("10,90"));

    // No open cash-register shift: the remainder has nowhere to go.
    msg->esperar(QStringLiteral("Fechar Conta e Liberar Mesa?"), Mensagem::Sim).esperar(TextosCaixa::SemCaixaUnico);
    tecla(c.get(), Qt::Key_F10);
    EXPECT_EQ(msg->pendentes(), 0);
    // With the close refused the table stays occupied ('O').
    EXPECT_EQ(Mesas::lerMesa(DM->Conexao, 2)->status, QStringLiteral("O"));
}

TEST_F(Conta, TaxaSoSaiComSenhaDeAcessoTotal)
{
    const qint64 chk = ocupar(1);
    consumo(chk, 103, QStringLiteral("2"), QStringLiteral("10.00"));
    // The session loses full access, so waiving the fee asks for a password.
    Sessao::atual().direitos.ACESSO_TOTAL = false;
    // A user without full access: their correct password must not waive the fee.
    banco().executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA, ACESSO_TOTAL) VALUES ('CAIXA', 'C1', 'N')"));
    auto q = quadro(0);
    auto c = conta(q.get());
    DigitacoesRoteiro dig;
    const struct {
        const char *senha;
        bool semTaxa;
    } casos[] = {{"ERRADA", false}, {"C1", false}, {"ADMIN", true}};
    for (const auto &caso : casos) {
        // Unchecking needs no password, so each case first returns the box to unchecked and then
        // checks it under the prompt.
        if (c->cbNaoCobrarTaxa->isChecked())
            c->cbNaoCobrarTaxa->click();
        dig.esperar(Consumos::kRotuloSenhaTaxa, QString::fromUtf8(caso.senha));
        // Both refusals show the same incorrect-password message.
        if (!caso.semTaxa)
            msg->esperar(Consumos::kMsgSenhaIncorreta);
        c->cbNaoCobrarTaxa->click();
        EXPECT_EQ(c->cbNaoCobrarTaxa->isChecked(), caso.semTaxa) << caso.senha;
        EXPECT_EQ(c->lblTotal->text(), caso.semTaxa ? QStringLiteral("20,00") : QStringLiteral("22,00")) << caso.senha;
        // Every prompt is masked as a password and carries the fee title.
        EXPECT_TRUE(dig.mostrados().last().senha);
        EXPECT_EQ(dig.mostrados().last().titulo, Consumos::kTituloTaxa);
    }
    EXPECT_EQ(dig.pendentes(), 0);
}

TEST_F(Conta, PagamentoParcialAteOTotal)
{
    abrirCaixa(QStringLiteral("100.00"));
    const qint64 chk = ocupar(1);
    // 10 × 10,00 = 100,00, plus 10,00 fee, gives 110,00 to pay.
    consumo(chk, 103, QStringLiteral("10"), QStringLiteral("10.00")); // 100,00 + 10,00 fee
    auto q = quadro(0);
    auto c = conta(q.get());
    DigitacoesRoteiro dig;
    const struct {
        const char *digitado;
        QString mensagem;
        const char *parcial;
    } casos[] = {
        {"10,00", Consumos::kMsgParcialSucesso, "10,00"},
        {"-5,00", Consumos::kMsgValorInvalido, "10,00"},
        {"0,00", Consumos::kMsgValorInvalido, "10,00"},
        {"abc", Consumos::kMsgValorInvalido, "10,00"},
        {"100,01", Consumos::kMsgParcialMaior, "10,00"},
        {"100,00", Consumos::kMsgParcialSucesso, "110,00"},
        {"0,01", Consumos::kMsgParcialMaior, "110,00"},
    };
    for (const auto &caso : casos) {
        dig.esperar(Consumos::kRotuloParcial, QString::fromUtf8(caso.digitado));
        msg->esperar(caso.mensagem);
        c->btnParcial->click();
        // Both the label and the stored PAG_PARCIAL must show the running sum after each case,
        // whether the case was taken or refused.
        EXPECT_EQ(c->lblParcial->text(), QString::fromUtf8(caso.parcial)) << caso.digitado;
        EXPECT_EQ(Consumos::lerAbertura(DM->Conexao, chk).pagParcial.formatado(), QString::fromUtf8(caso.parcial)) << caso.digitado;
    }
    EXPECT_EQ(dig.mostrados().first().titulo, Consumos::kTituloParcial);
    // The first prompt offers 0,00 as its default.
    EXPECT_EQ(dig.mostrados().first().padrao, QStringLiteral("0,00"));
    const QString log = QStringLiteral("ADMIN|Realizou Reposição de Pag. Parcial Consumos - Mesa 1 ao Caixa em Dinheiro!");
    // Exactly two log entries: only accepted payments are logged.
    EXPECT_EQ(logs(), QStringList({log, log}));
    // Both payments are cash in the open shift.
    EXPECT_EQ(caixa(), QStringLiteral("210,00"));
    // The value per person counts the payments.
    c->edtPessoas->setText(QStringLiteral("3"));
    // Nothing is left to pay, so each of three people pays 0,00.
    EXPECT_EQ(c->lblPorPessoa->text(), QStringLiteral("0,00"));
}

TEST_F(Conta, PessoasQueNaoSaoNumero)
{
    const qint64 chk = ocupar(1);
    consumo(chk, 103, QStringLiteral("10"), QStringLiteral("10.00"));
    auto q = quadro(0);
    auto c = conta(q.get());
    c->edtPessoas->setText(QStringLiteral("3"));
    // 110,00 / 3 = 36,666… gives 36,67.
    EXPECT_EQ(c->lblPorPessoa->text(), QStringLiteral("36,67"));
    // A pasted text gets past the field's filter only through setText.
    msg->esperar(Consumos::kMsgPessoasInvalida);
    c->edtPessoas->setText(QStringLiteral("3a"));
    EXPECT_EQ(c->lblPorPessoa->text(), QStringLiteral("0,00"));
}

TEST_F(Conta, TransferenciasDeLinhas)
{
    // `de(false)` gives the tables wording, not the cards wording.
    const Mesas::Textos t = Mesas::Textos::de(false);
    const struct {
        const char *nome;
        const char *qtdOrigem;
        qint64 mover;
        // The target has a line of the same product, price and take-away flag.
        bool linhaNoDestino;    // the target already has a line of the product
        const char *sobra;      // source after, "-" deleted
        QStringList destino;
    } casos[] = {
        {"2 de 5", "5", 2, false, "3", {"103 2 (MESA 1) "}},
        {"5 de 5", "5", 5, false, "-", {"103 5 (MESA 1) "}},
        {"1 de 1,6 kg", "1.6", 1, false, "0,6", {"103 1 (MESA 1) "}},
        {"junta na linha igual", "5", 2, true, "3", {"103 3 (MESA 1) GELADO"}},
    };
    for (const auto &caso : casos) {
        // Each case starts clean: no lines and every table free, so tables 1 and 3 can be opened
        // again.
        banco().executar(QStringLiteral("DELETE FROM CONSUMO"));
        banco().executar(QStringLiteral("UPDATE MESA SET STATUS = 'L'"));
        const qint64 a = ocupar(1), b = ocupar(3);
        const qint64 l = consumo(a, 103, QString::fromUtf8(caso.qtdOrigem), QStringLiteral("10.00"));
        if (caso.linhaNoDestino)
            consumo(b, 103, QStringLiteral("1"), QStringLiteral("10.00"), QStringLiteral("N"), QStringLiteral("0"),
                    QStringLiteral("GELADO"));
        // The item is read back as the screen would hold it, so `transferir` gets a real
        // `idConsumo` and its current quantity.
        const Item origem = Consumos::lerItens(DM->Conexao, a).first();
        ASSERT_EQ(origem.idConsumo, l);
        // Arguments: source table number, the line, the target table, the quantity in whole units,
        // the fee rate and the fee waiver flag.
        const Consumos::Resultado r = Consumos::transferir(DM->Conexao, t, 1, origem, *Mesas::lerMesa(DM->Conexao, 3), caso.mover,
                                                           Dinheiro::deReais(10), false);
        EXPECT_TRUE(r.feito) << caso.nome << r.mensagem.toStdString();
        EXPECT_EQ(qtd(l), QString::fromUtf8(caso.sobra)) << caso.nome;
        EXPECT_EQ(linhas(b), caso.destino) << caso.nome;
    }
}

TEST_F(Conta, TransferenciaNaoJuntaPrecoOuViagemDiferente)
{
    const qint64 a = ocupar(1), b = ocupar(2);
    // The source line is take-away at 0,50. Target lines differ, one in the take-away flag and one
    // in price, so neither may absorb it.
    consumo(a, 102, QStringLiteral("2"), QStringLiteral("0.50"), QStringLiteral("S"), QStringLiteral("0.50"));
    consumo(b, 102, QStringLiteral("1"), QStringLiteral("0.50"), QStringLiteral("N"), QStringLiteral("0.50"));
    consumo(b, 102, QStringLiteral("1"), QStringLiteral("0.60"), QStringLiteral("S"), QStringLiteral("0.50"));
    const Consumos::Resultado r =
        Consumos::transferir(DM->Conexao, Mesas::Textos::de(false), 1, Consumos::lerItens(DM->Conexao, a).first(), *Mesas::lerMesa(DM->Conexao, 2), 2,
                             Dinheiro::deReais(10), false);
    ASSERT_TRUE(r.feito);
    // Two target lines plus one new line: three.
    EXPECT_EQ(linhas(b).size(), 3);
    // The new line carries the source's take-away flag, price, packaging fee and the two units
    // moved.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CONSUMO WHERE ID_CHECK_IN = ? AND VIAGEM = 'S' "
                                    "AND VALOR_UNIT = 0.5 AND TAXA_EMBALAGEM = 0.5 AND QTD = 2"),
                     {b}),
              1);
}

TEST_F(Conta, TransferenciaRecusadaNadaGrava)
{
    const Mesas::Textos t = Mesas::Textos::de(false);
    const qint64 a = ocupar(1), b = ocupar(2);
    const qint64 l = consumo(a, 103, QStringLiteral("3"), QStringLiteral("10.00"));
    const Item origem = Consumos::lerItens(DM->Conexao, a).first();
    const Mesas::Mesa alvo = *Mesas::lerMesa(DM->Conexao, 2);
    // Quantity outside 1 .. the line's whole quantity.
    for (qint64 q : {qint64(0), qint64(4), std::numeric_limits<qint64>::max() / 1000})
        EXPECT_EQ(Consumos::transferir(DM->Conexao, t, 1, origem, alvo, q, Dinheiro::deReais(10), false).mensagem, Consumos::kMsgQuantidadeInvalida);
    // The target freed on another terminal after the list was shown.
    banco().executar(QStringLiteral("UPDATE MESA SET STATUS = 'L' WHERE ID_MESA = 2"));
    EXPECT_FALSE(Consumos::transferir(DM->Conexao, t, 1, origem, alvo, 1, Dinheiro::deReais(10), false).feito);
    // The target is occupied again, so the next refusal comes only from the line.
    banco().executar(QStringLiteral("UPDATE MESA SET STATUS = 'O' WHERE ID_MESA = 2"));
    // The line lowered on another terminal below the quantity.
    banco().executar(QStringLiteral("UPDATE CONSUMO SET QTD = 1 WHERE ID_CONSUMO = ?"), {l});
    EXPECT_EQ(Consumos::transferir(DM->Conexao, t, 1, origem, alvo, 2, Dinheiro::deReais(10), false).mensagem, Consumos::kMsgLinhaMudou);
    // Nothing moved: the source keeps 1 and the target has no lines.
    EXPECT_EQ(qtd(l), QStringLiteral("1"));
    EXPECT_TRUE(linhas(b).isEmpty());
}

TEST_F(Conta, TransferenciaPelaTela)
{
    const qint64 a = ocupar(1), b = ocupar(3);
    // Table 4 is occupied so the target list has two entries.
    ocupar(4);
    consumo(a, 103, QStringLiteral("5"), QStringLiteral("10.00"));
    auto q = quadro(0);
    auto c = conta(q.get());
    c->btnTransferirClick();
    ASSERT_FALSE(c->pnlTransferir->isHidden());
    EXPECT_FALSE(c->dbgConsumos->isEnabled());
    // Only other occupied tables are offered: 3 and 4, not 1 itself nor the free table 2.
    ASSERT_EQ(c->cbPara->count(), 2);
    EXPECT_EQ(c->cbPara->itemText(0), QStringLiteral("3"));
    // No target is preselected, so confirming at once must ask for one.
    EXPECT_EQ(c->cbPara->currentIndex(), -1);
    msg->esperar(Consumos::kMsgSelecioneNovo);
    c->btnConfirmarTransferencia->click();
    msg->esperar(Consumos::kMsgQuantidadeInvalida);
    // 6 exceeds the line's 5 units. The refusal resets the field to 1.
    c->edtQuantidade->setText(QStringLiteral("6"));
    c->btnConfirmarTransferencia->click();
    EXPECT_EQ(c->edtQuantidade->text(), QStringLiteral("1"));
    c->cbPara->setCurrentIndex(0);
    c->edtQuantidade->setText(QStringLiteral("2"));
    // Confirmation answered Yes, then the success message. The text names the quantity, the
    // product and the target.
    msg->esperar(QStringLiteral("Confirmar a Transferência de (2) - REFRIGERANTE para a Mesa/Cartão 3"), Mensagem::Sim)
        .esperar(Consumos::kMsgTransferido);
    c->btnConfirmarTransferencia->click();
    EXPECT_TRUE(c->pnlTransferir->isHidden());
    EXPECT_TRUE(c->dbgConsumos->isEnabled());
    // 3 units left × 10,00 + 10 % = 33,00.
    EXPECT_EQ(c->lblTotal->text(), QStringLiteral("33,00"));
    EXPECT_EQ(linhas(b), QStringList({QStringLiteral("103 2 (MESA 1) ")}));
}

// ------------------------------------------------------------ hand-over

class ContaDav : public Conta {
protected:
    void SetUp() override
    {
        Conta::SetUp();
        // `prepararCompanheiros()` sets up the companion programs' side before the fiscal
        // parameter is switched on.
        prepararCompanheiros();
        parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("S"));
        DM->ConexaoPDV.garantirConectada();
        // The generator sits at 119, so the first document drawn is 120.
        DM->ConexaoPDV.executar(QStringLiteral("SET GENERATOR GEN_ORCAMENTO_ID TO 119"));
    }
    // The companion point-of-sale connection, where the documents are written.
    ConexaoBanco &pdv() { return DM->ConexaoPDV; }
    // The point of sale's documents of an account.
    qint64 documentos(qint64 chk)
    {
        // LIKE with no trailing wildcard matches only observations that end in "- CHK n", so CHK 1
        // does not match CHK 12.
        return pdv()
            .valor(QStringLiteral("SELECT COUNT(*) FROM ORCAMENTO WHERE OBS LIKE CAST(? AS VARCHAR(200))"),
                   {QStringLiteral("%- CHK ") + QString::number(chk)})
            .toLongLong();
    }
};

TEST_F(ContaDav, ConverteContaEmDocumento)
{
    const qint64 chk = ocupar(2);
    consumo(chk, 101, QStringLiteral("1.6"), QStringLiteral("49.90"));
    consumo(chk, 103, QStringLiteral("2"), QStringLiteral("10.00"));
    // A partial payment of 20,00 is set directly. It must come out as the document's discount.
    banco().executar(QStringLiteral("UPDATE CHECK_IN SET PAG_PARCIAL = 20 WHERE ID_CHECK_IN = ?"), {chk});
    auto q = quadro(1);
    auto c = conta(q.get());
    ASSERT_FALSE(c->btnConverterDav->isHidden());
    // 79,84 + 20,00 + 10 % = 109,824 -> 109,82.
    EXPECT_EQ(c->lblTotal->text(), QStringLiteral("109,82"));
    msg->esperar(Consumos::kPerguntaDav, Mensagem::Sim).esperar(Consumos::kMsgDavSucesso);
    c->btnConverterDav->click();
    // Both messages were shown and answered, and the screen closed accepted.
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(c->result(), QDialog::Accepted);

    const Linha o = pdv().ler(QStringLiteral("SELECT * FROM ORCAMENTO"));
    EXPECT_EQ(o.inteiro(QStringLiteral("CODIGO")), 120);
    EXPECT_EQ(o.inteiro(QStringLiteral("NUMERO_DAV")), 120);
    // The client code is written as "0001" even though the opening names a client.
    EXPECT_EQ(o.texto(QStringLiteral("CODCLIENTE")), QStringLiteral("0001"));
    EXPECT_EQ(o.valor(QStringLiteral("NOMECLIENTE")).toString(), QStringLiteral("CLIENTE ESPECIAL").leftJustified(50));
    EXPECT_EQ(o.inteiro(QStringLiteral("CODVENDEDOR")), 7);
    // VALOR is the whole total (109,82). The partial payment goes separately as DESCONTO.
    EXPECT_EQ(o.dinheiro(QStringLiteral("VALOR")).formatado(), QStringLiteral("109,82"));
    EXPECT_EQ(o.dinheiro(QStringLiteral("DESCONTO")).formatado(), QStringLiteral("20,00"));
    // The observation uses the waiter's full name, not the badge name the screen shows.
    EXPECT_EQ(o.texto(QStringLiteral("OBS")), QStringLiteral("MESA 2 - ANA PAULA SOUZA - CHK %1").arg(chk));
    // Emission date and time come from the fixed clock.
    EXPECT_EQ(o.data(QStringLiteral("DTEMISSAO")), QDate(2026, 12, 11));
    EXPECT_EQ(o.hora(QStringLiteral("HORA")), QTime(20, 30, 15));
    EXPECT_EQ(o.texto(QStringLiteral("HASH")), QStringLiteral("9864C49A9ACE416F8E39C1A7CA25E9D4"));
    const QList<Linha> itens = pdv().lerTodas(QStringLiteral("SELECT * FROM ITEMORCAMENTO ORDER BY CONTROLE"));
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0].inteiro(QStringLiteral("CODPRODUTO")), 101);
    // The companion columns hold four decimals, so 1.6 is read back as "1.6000".
    EXPECT_EQ(itens[0].texto(QStringLiteral("QTDE")), QStringLiteral("1.6000"));
    EXPECT_EQ(itens[0].texto(QStringLiteral("TOTALITEN")), QStringLiteral("79.8400"));
    EXPECT_EQ(itens[1].texto(QStringLiteral("DESCRICAO")), QStringLiteral("REFRIGERANTE"));

    const Linha m = banco().ler(QStringLiteral("SELECT * FROM MESA WHERE ID_MESA = 2"));
    // The table is freed but keeps its last opening id. The opening is closed while its lines stay
    // in CONSUMO.
    EXPECT_EQ(m.texto(QStringLiteral("STATUS")), QStringLiteral("L"));
    EXPECT_EQ(m.inteiro(QStringLiteral("ID_CHECK_IN")), chk);
    EXPECT_EQ(Consumos::lerAbertura(DM->Conexao, chk).encerrada, true);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CONSUMO WHERE ID_CHECK_IN = ?"), {chk}), 2);

    // A second hand-over of the same opening (another terminal's screen) writes nothing.
    const Consumos::Resultado r =
        Consumos::converterEmDav(DM->Conexao, Mesas::Textos::de(false), 2, chk, Dinheiro::deReais(10), false);
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.mensagem, Consumos::kMsgContaEncerrada);
    EXPECT_EQ(pdv().valor(QStringLiteral("SELECT COUNT(*) FROM ORCAMENTO")).toLongLong(), 1);
}

// An account with nothing on it is no document: refused on the screen with
// nothing written (no document, no number drawn, no claim left), also when a
// claim of an earlier try is on it; the table is freed as any empty table.
TEST_F(ContaDav, ContaSemConsumosNaoViraDocumento)
{
    // The generator's current value (GEN_ID with step 0) is read so that a drawn number would
    // show.
    const qint64 numero = pdv().valor(QStringLiteral("SELECT GEN_ID(GEN_ORCAMENTO_ID, 0) FROM RDB$DATABASE")).toLongLong();
    struct {
        qint64 mesa;
        qint64 reservado; // the document an earlier try claimed (0: none)
    } casos[] = {{1, 0}, {3, 150}};
    for (const auto &c : casos) {
        const qint64 chk = ocupar(c.mesa);
        if (c.reservado)
            banco().executar(QStringLiteral("UPDATE CHECK_IN SET DOCUMENTO_DAV = ? WHERE ID_CHECK_IN = ?"), {c.reservado, chk});
        auto q = quadro(int(c.mesa - 1));
        auto t = conta(q.get());
        msg->esperar(Consumos::kPerguntaDav, Mensagem::Sim).esperar(QStringLiteral("A conta não tem consumos para converter em DAV."));
        t->btnConverterDav->click();
        EXPECT_EQ(msg->pendentes(), 0) << c.mesa;
        // The refusal is shown as an error message, and the screen does not close accepted.
        EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Erro) << c.mesa;
        EXPECT_NE(t->result(), QDialog::Accepted) << c.mesa;
        EXPECT_EQ(pdv().valor(QStringLiteral("SELECT COUNT(*) FROM ORCAMENTO")).toLongLong(), 0) << c.mesa;
        // The leftover claim of 150 is cleared too.
        EXPECT_EQ(reserva(chk), 0) << c.mesa;
        EXPECT_EQ(Mesas::lerMesa(DM->Conexao, c.mesa)->status, QStringLiteral("O")) << c.mesa;
        EXPECT_FALSE(Consumos::lerAbertura(DM->Conexao, chk).encerrada) << c.mesa;
        // The account screen is closed before the board is used again.
        t->reject();

        // "-- Cancelar Mesa" frees it.
        q->atualizar();
        q->cvMesas->setCurrentRow(int(c.mesa - 1));
        msg->esperar(Mesas::kMsgDesejaCancelar, Mensagem::Sim).esperar(Mesas::kMsgCancelamentoEfetuado);
        q->mnuCancelarMesa->trigger();
        EXPECT_EQ(msg->pendentes(), 0) << c.mesa;
        EXPECT_EQ(Mesas::lerMesa(DM->Conexao, c.mesa)->status, QStringLiteral("L")) << c.mesa;
    }
    // The unclaimed account drew no document number either.
    EXPECT_EQ(pdv().valor(QStringLiteral("SELECT GEN_ID(GEN_ORCAMENTO_ID, 0) FROM RDB$DATABASE")).toLongLong(), numero);
}

// The point of sale bills the document in its own database: after the
// hand-over its program (another process, embedded engine) opens the file
// and finds it.
TEST_F(ContaDav, ZentroPdvAbreSeuBancoDepoisDaEntrega)
{
    const qint64 chk = ocupar(2);
    consumo(chk, 103, QStringLiteral("2"), QStringLiteral("10.00"));
    auto q = quadro(1);
    auto c = conta(q.get());
    msg->esperar(Consumos::kPerguntaDav, Mensagem::Sim).esperar(Consumos::kMsgDavSucesso);
    c->btnConverterDav->click();
    EXPECT_EQ(msg->pendentes(), 0);
    // The hand-over leaves the companion connection closed, so the other process can open the
    // database file.
    EXPECT_FALSE(pdv().conectada());
    // `lerEmOutroProcesso` runs the query in a separate process and returns what it printed.
    const QString lido = lerEmOutroProcesso(pdv().caminho(), QStringLiteral("SELECT 'DAV=' || CODIGO || '|' || VALOR FROM ORCAMENTO;"));
    // 2 × 10,00 + 10 % = 22,00, under document 120.
    EXPECT_TRUE(lido.contains(QLatin1String("DAV=120|22.00"))) << lido.toStdString();
}

// A line ordered on another terminal after the screen read the lines is in
// the document's VALOR and in its items.
TEST_F(ContaDav, ConsumoDeOutraEstacaoEntraNoDocumento)
{
    const qint64 chk = ocupar(3);
    consumo(chk, 103, QStringLiteral("1"), QStringLiteral("10.00"));
    auto q = quadro(2);
    auto c = conta(q.get());
    // Only the first line is on screen: 10,00 + 1,00.
    EXPECT_EQ(c->lblTotal->text(), QStringLiteral("11,00"));
    // A line inserted after the screen read its lines, as from another terminal.
    consumo(chk, 103, QStringLiteral("1"), QStringLiteral("5.00"));
    msg->esperar(Consumos::kPerguntaDav, Mensagem::Sim).esperar(Consumos::kMsgDavSucesso);
    c->btnConverterDav->click();
    const Linha o = pdv().ler(QStringLiteral("SELECT FIRST 1 * FROM ORCAMENTO ORDER BY CODIGO DESC"));
    // The document is computed from the stored lines at hand-over time: (10,00 + 5,00) × 1,1 =
    // 16,50.
    EXPECT_EQ(o.dinheiro(QStringLiteral("VALOR")).formatado(), QStringLiteral("16,50"));
    EXPECT_EQ(pdv().valor(QStringLiteral("SELECT COUNT(*) FROM ITEMORCAMENTO WHERE CODIGO = ?"),
                          {o.inteiro(QStringLiteral("CODIGO"))}).toLongLong(),
              2);
}

TEST_F(ContaDav, QuadroJaMostraAMesaLivreQuandoAMensagemAparece)
{
    const qint64 chk = ocupar(2);
    consumo(chk, 103, QStringLiteral("1"), QStringLiteral("10.00"));
    auto q = quadro(1);
    auto c = conta(q.get());
    std::optional<bool> livreNaMensagem;
    // The handler answers the question Yes. On the success message it records whether the board's
    // current table is already free, which means the board was refreshed before that message
    // showed.
    Mensagem::definirManipulador([&](const Mensagem::Pedido &p) {
        if (p.texto == Consumos::kPerguntaDav)
            return Mensagem::Sim;
        if (p.texto == Consumos::kMsgDavSucesso)
            livreNaMensagem = q->mesaAtual() && q->mesaAtual()->livre();
        return Mensagem::Ok;
    });
    c->btnConverterDav->click();
    // An empty optional would mean the success message never appeared.
    EXPECT_EQ(livreNaMensagem, std::optional<bool>(true));
}

TEST_F(ContaDav, CompanheiroInacessivelNadaMuda)
{
    const qint64 chk = ocupar(1);
    consumo(chk, 103, QStringLiteral("1"), QStringLiteral("10.00"));
    // The connection is closed and pointed at a path under a missing folder, so opening it fails.
    DM->ConexaoPDV.desconectar();
    DM->ConexaoPDV.definirCaminho(pasta() + QStringLiteral("/nao-existe/pdv.fdb"));
    const Consumos::Resultado r =
        Consumos::converterEmDav(DM->Conexao, Mesas::Textos::de(false), 1, chk, Dinheiro::deReais(10), false);
    EXPECT_FALSE(r.feito);
    // The message starts with the fixed prefix and says the account remains open.
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Não foi possível gravar o DAV no Zentro PDV:"))) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("A conta continua aberta")));
    EXPECT_EQ(Mesas::lerMesa(DM->Conexao, 1)->status, QStringLiteral("O"));
    EXPECT_FALSE(Consumos::lerAbertura(DM->Conexao, chk).encerrada);
}

// A machine without the system's id whose folder beside the companion
// programs cannot be written has no identity every user of it shares: each
// user would be another machine. The hand-over is refused before anything
// happens, saying what to create (no claim, no number drawn, the table still
// occupied), and so is the release of another machine's claim.
TEST_F(ContaDav, MaquinaSemIdentificacaoNaoReservaDocumento)
{
    const qint64 chk = ocupar(1);
    consumo(chk, 103, QStringLiteral("1"), QStringLiteral("10.00"));
    // The helper builds a machine with no identification under the test folder. `aviso()` is the
    // message the refusal must show.
    const MaquinaSemIdentificacao maquina(pasta());
    const QString aviso = maquina.aviso();
    // Reads the document generator without moving it.
    const auto numero = [this] {
        return pdv().valor(QStringLiteral("SELECT GEN_ID(GEN_ORCAMENTO_ID, 0) FROM RDB$DATABASE")).toLongLong();
    };
    const qint64 antes = numero();
    const Consumos::Resultado r =
        Consumos::converterEmDav(DM->Conexao, Mesas::Textos::de(false), 1, chk, Dinheiro::deReais(10), false);
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.mensagem, aviso);
    // No claim, no number drawn and no document: the refusal comes before any write.
    EXPECT_EQ(reserva(chk), 0);
    EXPECT_EQ(numero(), antes);
    EXPECT_EQ(documentos(chk), 0);
    EXPECT_EQ(Mesas::lerMesa(DM->Conexao, 1)->status, QStringLiteral("O"));

    // Another machine's claim: not released from here.
    banco().executar(QStringLiteral("UPDATE CHECK_IN SET DOCUMENTO_DAV = 120, ESTACAO_DAV = 'CAIXA', PDV_DAV = 'pdv-caixa', "
                                    "MAQUINA_DAV = 'maquina-caixa', COMPUTADOR_DAV = 'caixa-pc' WHERE ID_CHECK_IN = ?"),
                     {chk});
    // The opening is locked with `travarAbertura` before the release is asked.
    const Consumos::Resultado l = Consumos::liberarDav(DM->Conexao, Mesas::Textos::de(false), 1, chk,
                                                       Mesas::travarAbertura(DM->Conexao, chk, false));
    EXPECT_FALSE(l.feito);
    EXPECT_EQ(l.mensagem, aviso);
    EXPECT_EQ(reserva(chk), 120);
    // No release row is written and the claim of 120 stays.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DAV_LIBERADO")), 0);
}

TEST_F(ContaDav, InsercaoRecusadaNoCompanheiroNaoDeixaLinhas)
{
    const qint64 chk = ocupar(1);
    consumo(chk, 103, QStringLiteral("1"), QStringLiteral("10.00"));
    consumo(chk, 101, QStringLiteral("1"), QStringLiteral("49.90"));
    // The second item is refused by the companion database.
    pdv().executar(QStringLiteral("ALTER TABLE ITEMORCAMENTO ADD CONSTRAINT CK_TESTE CHECK (CODPRODUTO <> 101)"));
    const Consumos::Resultado r =
        Consumos::converterEmDav(DM->Conexao, Mesas::Textos::de(false), 1, chk, Dinheiro::deReais(10), false);
    EXPECT_FALSE(r.feito);
    // Both companion tables are empty, so the header and first item were undone with the failing
    // item.
    EXPECT_EQ(pdv().valor(QStringLiteral("SELECT COUNT(*) FROM ORCAMENTO")).toLongLong(), 0);
    EXPECT_EQ(pdv().valor(QStringLiteral("SELECT COUNT(*) FROM ITEMORCAMENTO")).toLongLong(), 0);
    EXPECT_EQ(Mesas::lerMesa(DM->Conexao, 1)->status, QStringLiteral("O"));
    // The last 43 characters are the fixed tail of the failure message.
    EXPECT_EQ(r.mensagem.right(43), QStringLiteral("A conta continua aberta e nada foi gravado."));
    // Surely not in the point of sale: the reservation is given back.
    EXPECT_EQ(reserva(chk), 0);
}

TEST_F(ContaDav, AtendenteSemCodigoNumericoNaoEntrega)
{
    const qint64 chk = ocupar(1);
    consumo(chk, 103, QStringLiteral("1"), QStringLiteral("10.00"));
    // A code with letters, an empty code and an all-zero code, matching the `codigoVendedor`
    // refusals above.
    for (const char *codigo : {"AB", "", "0000"}) {
        // No WHERE: the fixture has one employee.
        banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET COD_FUNCIONARIO = ?"), {QString::fromUtf8(codigo)});
        const Consumos::Resultado r =
            Consumos::converterEmDav(DM->Conexao, Mesas::Textos::de(true), 1, chk, Dinheiro::deReais(10), false);
        EXPECT_FALSE(r.feito) << codigo;
        // The message names the waiter whose code is refused.
        EXPECT_EQ(r.mensagem, Consumos::kMsgVendedorSemCodigo.arg(QStringLiteral("ANA PAULA SOUZA"))) << codigo;
        EXPECT_EQ(pdv().valor(QStringLiteral("SELECT COUNT(*) FROM ORCAMENTO")).toLongLong(), 0) << codigo;
        EXPECT_EQ(Mesas::lerMesa(DM->Conexao, 1)->status, QStringLiteral("O")) << codigo;
        // Nothing reserved either: the account still takes changes.
        EXPECT_EQ(reserva(chk), 0) << codigo;
    }
    // The code mended, the same account goes as seller 7 ("0007").
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET COD_FUNCIONARIO = '0007'"));
    const Consumos::Resultado r =
        Consumos::converterEmDav(DM->Conexao, Mesas::Textos::de(true), 1, chk, Dinheiro::deReais(10), false);
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    const Linha o = pdv().ler(QStringLiteral("SELECT CODVENDEDOR, OBS FROM ORCAMENTO"));
    EXPECT_EQ(o.inteiro(QStringLiteral("CODVENDEDOR")), 7);
    // With the cards wording the observation starts with the card label.
    EXPECT_TRUE(o.texto(QStringLiteral("OBS")).startsWith(QStringLiteral("CARTÃO 1 - ")));
}

// A new hotel registers its waiter through the employee record: the board
// opens a table with the code and the pre-sale password the record wrote
// (only the waiter may order), and the account is handed over with that
// code as the seller.
TEST_F(ContaDav, AtendenteCadastradoPelaFichaEntregaAConta)
{
    // MESA_APENAS_GARCON makes opening a table ask for the waiter's pre-sale password;
    // NOME_CLIENTE_MESA adds the client field.
    parametro(QStringLiteral("MESA_APENAS_GARCON"), QStringLiteral("S"));
    parametro(QStringLiteral("NOME_CLIENTE_MESA"), QStringLiteral("S"));
    {
        TFrmFuncionarios lista;
        lista.setAttribute(Qt::WA_DontShowOnScreen);
        lista.show();
        // The registration form is intercepted when the list opens it. It is filled, confirmed,
        // and its result is returned as the dialog's.
        Telas::interceptar<TFrmCadFuncionarios>([&](TFrmCadFuncionarios *f) {
            f->setAttribute(Qt::WA_DontShowOnScreen);
            f->show();
            f->edtNome->setText(QStringLiteral("BRUNO SILVA"));
            f->edtCPF->setText(QStringLiteral("52998224725"));
            // The CPF is checked through the form's own routine before the rest is filled.
            f->verificarCpf();
            f->edtRG->setText(QStringLiteral("1"));
            f->edtNomeCracha->setText(QStringLiteral("BRUNO"));
            // The waiter code that the board and the document use.
            f->edtCodigoAtendente->setText(QStringLiteral("12"));
            f->edtSenhaPrevenda->setText(QStringLiteral("SEGREDO"));
            msg->esperar({});
            f->btnConfirmar->click();
            return f->result();
        });
        lista.btnIncluir->click();
    }
    // All queued messages were consumed, so the record was confirmed.
    ASSERT_EQ(msg->pendentes(), 0);

    DigitacoesRoteiro dig;
    auto q = quadro(0);
    // The board is made the active window before the opening is driven by keys.
    ativar(q.get());
    q->mnuAbrirMesaClick();
    // The password is typed in a different case from the registration, and the table still opens.
    dig.esperar(Mesas::kRotuloSenha, QStringLiteral("segredo"));
    q->edtCodAtendente->setText(QStringLiteral("12"));
    // Return on the code field moves to the client field, and Return there opens the consumption
    // panel.
    tecla(q->edtCodAtendente, Qt::Key_Return);
    tecla(q->edtCliente, Qt::Key_Return);
    ASSERT_TRUE(q->pnlConsumo->isVisible());
    // The panel shows the badge name of the waiter found by code.
    EXPECT_EQ(q->edtGarcon->text(), QStringLiteral("BRUNO"));
    q->edtProduto->setText(QStringLiteral("103"));
    tecla(q->edtProduto, Qt::Key_Return);
    q->edtQtd->setText(QStringLiteral("2"));
    q->btnConfirmarConsumoClick();
    q->btnFecharConsumoClick();
    EXPECT_EQ(dig.pendentes(), 0);
    const qint64 chk = Mesas::lerMesa(DM->Conexao, 1)->idCheckIn;
    // One line of product 103, quantity 2, with no note.
    ASSERT_EQ(linhas(chk), QStringList{QStringLiteral("103 2 ")});

    auto c = conta(q.get());
    EXPECT_TRUE(c->lblAtendente->text().endsWith(QStringLiteral("BRUNO")));
    msg->esperar(Consumos::kPerguntaDav, Mensagem::Sim).esperar(Consumos::kMsgDavSucesso);
    c->btnConverterDav->click();
    EXPECT_EQ(msg->pendentes(), 0);
    const Linha o = pdv().ler(QStringLiteral("SELECT CODVENDEDOR, OBS, VALOR FROM ORCAMENTO"));
    // The seller code is the registered code, 12.
    EXPECT_EQ(o.inteiro(QStringLiteral("CODVENDEDOR")), 12);
    EXPECT_EQ(o.texto(QStringLiteral("OBS")), QStringLiteral("MESA 1 - BRUNO SILVA - CHK %1").arg(chk));
    EXPECT_EQ(o.dinheiro(QStringLiteral("VALOR")).formatado(), QStringLiteral("22,00"));
    EXPECT_EQ(Mesas::lerMesa(DM->Conexao, 1)->status, QStringLiteral("L"));
}

// ------------------------------------------------------------ money that is never lost nor billed twice

TEST_F(ContaDav, ConexaoCortadaEmCadaPassoDaEntrega)
{
    banco().executar(QStringLiteral("INSERT INTO MESA (DESCRICAO) VALUES ('MESA 5')"));
    const qint64 outra = ocupar(5);
    const Mesas::Textos t = Mesas::Textos::de(false);
    // Falhou: plain failure. Pendente: the claim could not be given back. SemEncerrar: the
    // document is written but the account is not closed.
    enum class Diz { Falhou, Pendente, SemEncerrar };
    const struct {
        const char *nome;
        // Main-database commits are counted per call: 1 is the reservation, 2 is what follows the
        // companion write, either giving the claim back or closing the account.
        int cortaPrincipal; // the main database's commit that fails (1: the reservation), 0 none
        bool cortaPdv;      // the point of sale's commit fails
        Diz diz;
        int documentos;     // in the point of sale after the failure
        bool reservada;     // the account keeps its document's key (takes no changes)
    } casos[] = {
        {"antes da reserva", 1, false, Diz::Falhou, 0, false},
        {"no Zentro PDV", 0, true, Diz::Falhou, 0, false},
        {"no Zentro PDV e ao devolver a reserva", 2, true, Diz::Pendente, 0, true},
        {"depois do Zentro PDV, antes de encerrar", 2, false, Diz::SemEncerrar, 1, true},
    };
    qint64 mesa = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case uses a table of its own (1 to 4), so earlier cases' leftovers never meet later
        // ones.
        ++mesa;
        const qint64 chk = ocupar(mesa);
        consumo(chk, 103, QStringLiteral("1"), QStringLiteral("10.00"));
        consumo(chk, 101, QStringLiteral("2"), QStringLiteral("49.90"));
        int commits = 0;
        // The hook throws on the chosen commit only. `commits` is reset each iteration, so
        // counting starts again for each call.
        DM->Conexao.definirAntesDeConfirmar([&] {
            if (++commits == caso.cortaPrincipal)
                throw ErroBanco(QStringLiteral("conexão perdida"));
        });
        pdv().definirAntesDeConfirmar([&] {
            if (caso.cortaPdv)
                throw ErroBanco(QStringLiteral("conexão perdida"));
        });
        const Consumos::Resultado r = Consumos::converterEmDav(DM->Conexao, t, mesa, chk, Dinheiro::deReais(10), false);
        // The hooks are cleared straight after the call, so the checks and the retry below commit
        // normally.
        DM->Conexao.definirAntesDeConfirmar({});
        pdv().definirAntesDeConfirmar({});
        EXPECT_FALSE(r.feito);
        const qint64 reservado = reserva(chk);
        const QString erro = QStringLiteral("conexão perdida");
        switch (caso.diz) {
        case Diz::Falhou: EXPECT_EQ(r.mensagem, Consumos::kMsgDavFalhou.arg(erro)); break;
        // The pending and not-closed messages name the claimed document number.
        case Diz::Pendente: EXPECT_EQ(r.mensagem, Consumos::kMsgDavPendente.arg(reservado).arg(erro)); break;
        case Diz::SemEncerrar: EXPECT_EQ(r.mensagem, Consumos::kMsgDavSemEncerrar.arg(reservado).arg(erro)); break;
        }
        EXPECT_EQ(documentos(chk), caso.documentos);
        EXPECT_EQ(reservado != 0, caso.reservada);
        // Whatever failed, the table stays occupied and the opening stays open.
        EXPECT_EQ(Mesas::lerMesa(DM->Conexao, mesa)->status, QStringLiteral("O"));
        EXPECT_FALSE(Consumos::lerAbertura(DM->Conexao, chk).encerrada);
        if (caso.reservada) {
            // Until the hand-over ends, the account takes no change.
            const QString emEntrega = Mesas::msgContaEmEntrega(reservado);
            Pedidos::Item pedido{mesa, chk, 103, QStringLiteral("1"), QStringLiteral("10,00"), false, {}};
            EXPECT_EQ(Pedidos::incluir(DM->Conexao, t, pedido, Relogio::agora()).mensagem, emEntrega);
            EXPECT_EQ(Consumos::transferir(DM->Conexao, t, mesa, Consumos::lerItens(DM->Conexao, chk).first(),
                                           *Mesas::lerMesa(DM->Conexao, 5), 1, Dinheiro::deReais(10), false)
                          .mensagem,
                      emEntrega);
            EXPECT_EQ(Consumos::adicionarParcial(DM->Conexao, chk, QStringLiteral("1,00"), Dinheiro::deReais(10), false, {})
                          .mensagem,
                      emEntrega);
            // The kitchen cancel has its own wording that names the claimed number.
            EXPECT_EQ(Mesas::cancelarPedido(DM->Conexao, Mesas::Textos::de(false), Mesas::lerPedido(DM->Conexao, Consumos::lerItens(DM->Conexao, chk).first().idConsumo).value()).mensagem,
                      Mesas::kMsgPedidoEmEntrega.arg(reservado));
            EXPECT_EQ(Consumos::fecharConta(DM->Conexao, t, mesa, chk, Dinheiro::deReais(10), false).mensagem, emEntrega);
            // The refused move left table 5 empty.
            EXPECT_TRUE(Consumos::lerItens(DM->Conexao, outra).isEmpty());
        }
        // The retry the message invites ends the hand-over with one document.
        const Consumos::Resultado de_novo = Consumos::converterEmDav(DM->Conexao, t, mesa, chk, Dinheiro::deReais(10), false);
        ASSERT_TRUE(de_novo.feito) << de_novo.mensagem.toStdString();
        if (caso.reservada)
            EXPECT_EQ(de_novo.documento, reservado);
        EXPECT_EQ(documentos(chk), 1);
        // The two items are written exactly once, under the document that was returned.
        EXPECT_EQ(pdv().valor(QStringLiteral("SELECT COUNT(*) FROM ITEMORCAMENTO WHERE CODIGO = ?"), {de_novo.documento})
                      .toLongLong(),
                  2);
        EXPECT_EQ(Mesas::lerMesa(DM->Conexao, mesa)->status, QStringLiteral("L"));
        EXPECT_EQ(faltasDinheiroContas(DM->Conexao, &pdv(), Dinheiro::deReais(10)), QStringList());
    }
}

TEST_F(ContaDav, LinhaNaoSaiDeContaEntregue)
{
    const Mesas::Textos t = Mesas::Textos::de(false);
    const qint64 a = ocupar(1), b = ocupar(2);
    consumo(a, 103, QStringLiteral("3"), QStringLiteral("10.00"));
    // Terminal A shows table 1's account; terminal B hands it over.
    const Item mostrada = Consumos::lerItens(DM->Conexao, a).first();
    const Mesas::Mesa alvo = *Mesas::lerMesa(DM->Conexao, 2);
    ASSERT_TRUE(Consumos::converterEmDav(DM->Conexao, t, 1, a, Dinheiro::deReais(10), false).feito);
    const Consumos::Resultado r = Consumos::transferir(DM->Conexao, t, 1, mostrada, alvo, 2, Dinheiro::deReais(10), false);
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.mensagem, Consumos::kMsgContaEncerrada);
    // The stale move is refused on the closed opening, and the line keeps its 3.
    EXPECT_EQ(qtd(mostrada.idConsumo), QStringLiteral("3"));
    EXPECT_TRUE(linhas(b).isEmpty());
    // Nor is the handed-over account merged into another table.
    ocupar(3);
    banco().executar(QStringLiteral("UPDATE MESA SET STATUS = 'O' WHERE ID_MESA = 1"));
    const Mesas::Resultado j = Mesas::transferir(DM->Conexao, t, *Mesas::lerMesa(DM->Conexao, 1), *Mesas::lerMesa(DM->Conexao, 2));
    EXPECT_EQ(j.mensagem, Consumos::kMsgContaEncerrada);
    EXPECT_TRUE(linhas(b).isEmpty());
    // Table 1 is put back to free, so the money check sees the real state.
    banco().executar(QStringLiteral("UPDATE MESA SET STATUS = 'L' WHERE ID_MESA = 1"));
    EXPECT_EQ(faltasDinheiroContas(DM->Conexao, &pdv(), Dinheiro::deReais(10)), QStringList());
}

TEST_F(ContaDav, PagamentosParciaisAcompanhamAsLinhas)
{
    abrirCaixa(QStringLiteral("100.00"));
    const Mesas::Textos t = Mesas::Textos::de(false);
    const qint64 a = ocupar(1), b = ocupar(2);
    consumo(a, 103, QStringLiteral("1"), QStringLiteral("10.00"));
    // A second line of the same product with a note, so table 1 has two lines: 20,00 + 2,00 =
    // 22,00, paid in full.
    consumo(a, 103, QStringLiteral("1"), QStringLiteral("10.00"), QStringLiteral("N"), QStringLiteral("0"), QStringLiteral("GELO"));
    consumo(b, 103, QStringLiteral("1"), QStringLiteral("10.00"));
    ASSERT_TRUE(Consumos::adicionarParcial(DM->Conexao, a, QStringLiteral("22,00"), Dinheiro::deReais(10), false, {}).feito);
    // Moving a line away would leave 22,00 paid on an account of 11,00.
    const Consumos::Resultado r = Consumos::transferir(DM->Conexao, t, 1, Consumos::lerItens(DM->Conexao, a).first(),
                                                       *Mesas::lerMesa(DM->Conexao, 2), 1, Dinheiro::deReais(10), false);
    EXPECT_FALSE(r.feito);
    // Moving one line would leave 10,00 + 1,00 = 11,00 against 22,00 paid.
    EXPECT_EQ(r.mensagem, Consumos::kMsgParcialAcimaDoRestante.arg(QStringLiteral("22,00"), QStringLiteral("11,00")));
    EXPECT_EQ(linhas(a).size(), 2);
    EXPECT_EQ(linhas(b).size(), 1);
    // Merged into table 2, the payments go with the lines.
    const Mesas::Resultado j = Mesas::transferir(DM->Conexao, t, *Mesas::lerMesa(DM->Conexao, 1), *Mesas::lerMesa(DM->Conexao, 2));
    ASSERT_TRUE(j.feito) << j.mensagem.toStdString();
    EXPECT_EQ(Consumos::lerAbertura(DM->Conexao, a).pagParcial, Dinheiro());
    EXPECT_EQ(Consumos::lerAbertura(DM->Conexao, b).pagParcial.formatado(), QStringLiteral("22,00"));
    EXPECT_EQ(faltasDinheiroContas(DM->Conexao, &pdv(), Dinheiro::deReais(10)), QStringList());
    const Consumos::Resultado d = Consumos::converterEmDav(DM->Conexao, t, 2, b, Dinheiro::deReais(10), false);
    ASSERT_TRUE(d.feito) << d.mensagem.toStdString();
    const Linha o = pdv().ler(QStringLiteral("SELECT VALOR, DESCONTO FROM ORCAMENTO WHERE CODIGO = ?"), {d.documento});
    // Table 2 then holds three lines: 30,00 + 3,00 = 33,00. The merged 22,00 becomes the discount.
    EXPECT_EQ(o.dinheiro(QStringLiteral("VALOR")).formatado(), QStringLiteral("33,00"));
    EXPECT_EQ(o.dinheiro(QStringLiteral("DESCONTO")).formatado(), QStringLiteral("22,00"));
    EXPECT_EQ(faltasDinheiroContas(DM->Conexao, &pdv(), Dinheiro::deReais(10)), QStringList());
}

TEST_F(ContaDav, CozinhaNaoCancelaPedidoEntregue)
{
    // ORDEM_PEDIDOS makes the product's lines show in the kitchen queue, `grdFila`.
    banco().executar(QStringLiteral("UPDATE PRODUTO SET ORDEM_PEDIDOS = 'S' WHERE ID_PRODUTO = 103"));
    const qint64 chk = ocupar(1);
    const qint64 l1 = consumo(chk, 103, QStringLiteral("2"), QStringLiteral("10.00"));
    const qint64 l2 = consumo(chk, 103, QStringLiteral("1"), QStringLiteral("10.00"));
    auto q = quadro(0);
    ASSERT_EQ(q->grdFila->rowCount(), 2);
    ASSERT_TRUE(Consumos::converterEmDav(DM->Conexao, Mesas::Textos::de(false), 1, chk, Dinheiro::deReais(10), false).feito);
    // The queue still shows the handed-over table's lines: they can be
    // finished, not cancelled.
    q->atualizar();
    ASSERT_EQ(q->grdFila->rowCount(), 2);
    q->grdFila->setCurrentCell(0, 0);
    // The question is answered Yes, and the refusal for a handed-over order follows. Neither line
    // nor money changes.
    msg->esperar(QStringLiteral("Confirma o Cancelamento deste pedido?\n\nREFRIGERANTE (2) - MESA 1"), Mensagem::Sim).esperar(Mesas::kMsgPedidoEntregue);
    q->mnuCancelarPedidoClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(qtd(l1), QStringLiteral("2"));
    EXPECT_EQ(q->grdFila->rowCount(), 2);
    q->grdFila->setCurrentCell(0, 0);
    msg->esperar(QStringLiteral("Confirma a conclusão deste pedido?\n\nREFRIGERANTE (2) - MESA 1"), Mensagem::Sim);
    // Finishing is still allowed: the line is marked CONCLUIDO.
    q->mnuConcluirClick();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CONSUMO WHERE ID_CONSUMO = ? AND CONCLUIDO = 'S'"), {l1}), 1);
    // The second line refuses cancelling through the library call as well.
    EXPECT_EQ(Mesas::cancelarPedido(DM->Conexao, Mesas::Textos::de(false), Mesas::lerPedido(DM->Conexao, l2).value()).mensagem, Mesas::kMsgPedidoEntregue);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CONSUMO WHERE ID_CHECK_IN = ?"), {chk}), 2);
    EXPECT_EQ(faltasDinheiroContas(DM->Conexao, &pdv(), Dinheiro::deReais(10)), QStringList());
}

TEST_F(Conta, PagamentoParcialEntraNoCaixa)
{
    const qint64 chk = ocupar(1);
    // 100,00 + 10,00 fee = 110,00 to pay.
    consumo(chk, 103, QStringLiteral("10"), QStringLiteral("10.00"));
    // No open shift: nothing is taken.
    Consumos::Resultado r = Consumos::adicionarParcial(DM->Conexao, chk, QStringLiteral("41,13"), Dinheiro::deReais(10), false,
                                                       QStringLiteral("Consumos - Mesa 1"));
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.mensagem, TextosCaixa::SemCaixaUnico);
    EXPECT_EQ(Consumos::lerAbertura(DM->Conexao, chk).pagParcial, Dinheiro());
    EXPECT_TRUE(logs().isEmpty());
    abrirCaixa(QStringLiteral("100.00"));
    r = Consumos::adicionarParcial(DM->Conexao, chk, QStringLiteral("41,13"), Dinheiro::deReais(10), false,
                                   QStringLiteral("Consumos - Mesa 1"));
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    // 100,00 opening + 41,13.
    EXPECT_EQ(caixa(), QStringLiteral("141,13"));
    EXPECT_EQ(Consumos::lerAbertura(DM->Conexao, chk).pagParcial.formatado(), QStringLiteral("41,13"));
    // Refused above the total: the shift does not move either.
    r = Consumos::adicionarParcial(DM->Conexao, chk, QStringLiteral("68,88"), Dinheiro::deReais(10), false, {});
    EXPECT_EQ(r.mensagem, Consumos::kMsgParcialMaior);
    EXPECT_EQ(caixa(), QStringLiteral("141,13"));
}

TEST_F(Conta, FecharContaLevaORestanteAoCaixa)
{
    abrirCaixa(QStringLiteral("100.00"));
    const qint64 chk = ocupar(1);
    consumo(chk, 103, QStringLiteral("2"), QStringLiteral("10.00")); // 22,00 with the fee
    // 5,00 paid first, so the close takes 22,00 − 5,00 = 17,00.
    ASSERT_TRUE(Consumos::adicionarParcial(DM->Conexao, chk, QStringLiteral("5,00"), Dinheiro::deReais(10), false, {}).feito);
    auto q = quadro(0);
    auto c = conta(q.get());
    msg->esperar(QStringLiteral("Fechar Conta e Liberar Mesa?"), Mensagem::Sim)
        .esperar(Consumos::kMsgFechada.arg(QStringLiteral("17,00")));
    c->btnFecharConta->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(c->result(), QDialog::Accepted);
    // 100,00 + 5,00 + 17,00 = 122,00.
    EXPECT_EQ(caixa(), QStringLiteral("122,00"));
    EXPECT_EQ(Mesas::lerMesa(DM->Conexao, 1)->status, QStringLiteral("L"));
    EXPECT_TRUE(q->mesaAtual() && q->mesaAtual()->livre());
    const Consumos::Abertura a = Consumos::lerAbertura(DM->Conexao, chk);
    EXPECT_TRUE(a.encerrada);
    // After the close the paid sum equals the whole total, 22,00.
    EXPECT_EQ(a.pagParcial.formatado(), QStringLiteral("22,00"));
    EXPECT_EQ(faltasDinheiroContas(DM->Conexao, nullptr, Dinheiro::deReais(10)), QStringList());
    // Closed once: a second terminal's screen closes nothing more.
    EXPECT_EQ(Consumos::fecharConta(DM->Conexao, Mesas::Textos::de(false), 1, chk, Dinheiro::deReais(10), false).mensagem,
              Consumos::kMsgContaEncerrada);
    EXPECT_EQ(caixa(), QStringLiteral("122,00"));

    // With the point of sale in use the account ends there.
    parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("S"));
    const qint64 outra = ocupar(2);
    consumo(outra, 103, QStringLiteral("1"), QStringLiteral("10.00"));
    auto q2 = quadro(1);
    auto c2 = conta(q2.get());
    msg->esperar(QStringLiteral("Fechar Conta e Liberar Mesa?"), Mensagem::Sim).esperar(Consumos::kMsgFecharPorDav);
    tecla(c2.get(), Qt::Key_F10);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(Mesas::lerMesa(DM->Conexao, 2)->status, QStringLiteral("O"));
    EXPECT_EQ(caixa(), QStringLiteral("122,00"));
}

TEST_F(Conta, QuantidadesQueNaoCabemNaLinha)
{
    const Mesas::Textos t = Mesas::Textos::de(false);
    const qint64 chk = ocupar(1);
    const struct {
        const char *qtd;
        bool gravada;
        const char *totalPainel; // the panel's total line at 49,90
    } casos[] = {
        {"999.999.999.999", false, "0,00"},
        {"250000000000", false, "0,00"},
        {"200400801604", false, "0,00"},             // 10.000.000.000.039,60: past NUMERIC(15,2)
        {"200400801603", false, "0,00"},             // a line total that would fit the column
        {"999999999999", false, "0,00"},             // typing slips of eleven or twelve digits
        {"99999999999", false, "0,00"},
        {"7891000100103", false, "0,00"},            // bar codes read into the quantity
        {"78910001", false, "0,00"},
        {"100.000", false, "0,00"},                  // past the most a line takes
        {"99.999,0001", false, "0,00"},
        {"1e9", false, "0,00"},
        {"１２３", false, "0,00"},
        {"-0", false, "0,00"},
        {"0,00001", false, "0,00"},
        {"0,0001", true, "0,00"},
        {"99.999", true, "4.989.950,10"},            // the most a line takes
        {"99999", true, "4.989.950,10"},
    };
    int gravadas = 0;
    for (const auto &caso : casos) {
        // The panel preview and the order must agree: a refused quantity gives a zero preview and
        // no line.
        const QString q = QString::fromUtf8(caso.qtd);
        EXPECT_EQ(Pedidos::linhaTotal(q, QStringLiteral("49,90")),
                  QStringLiteral("Valor Total R$ ") + QString::fromUtf8(caso.totalPainel))
            << caso.qtd;
        Pedidos::Item pedido{1, chk, 101, q, QStringLiteral("49,90"), false, {}};
        const Pedidos::Gravacao g = Pedidos::incluir(DM->Conexao, t, pedido, Relogio::agora());
        EXPECT_EQ(g.gravado, caso.gravada) << caso.qtd;
        if (!caso.gravada) {
            EXPECT_EQ(g.mensagem, Pedidos::kMsgQuantidadeInvalida) << caso.qtd;
            // A refusal also puts the focus back on the quantity field.
            EXPECT_TRUE(g.focarQtd) << caso.qtd;
        } else {
            ++gravadas;
        }
        // After each case the account holds exactly the lines accepted so far.
        EXPECT_EQ(linhas(chk).size(), gravadas) << caso.qtd;
    }
    {
        auto q = quadro(0);
        auto c = conta(q.get());
        // The fee is waived, so the total is the raw sum: 0,00499 + 2 × 4.989.950,10, rounded to
        // 9.979.900,20.
        c->cbNaoCobrarTaxa->click();
        EXPECT_EQ(c->lblTotal->text(), QStringLiteral("9.979.900,20"));
        // Row 2 is the third stored line, the "99999" one. Column 3 is its total.
        EXPECT_EQ(c->dbgConsumos->item(2, 3)->text(), QStringLiteral("4.989.950,10"));
    }

    // Orders whose lines fit, on an account they would take past the
    // pre-sale document's NUMERIC(15,2), counted with the service fee
    // (10 %): the order that passes it is refused and nothing is stored.
    produto(104, QStringLiteral("VINHO DE COLECAO"), QStringLiteral("50000000000.00"), QStringLiteral("N"),
            QStringLiteral("UN"));
    const qint64 cara = ocupar(2);
    const struct {
        const char *qtd;
        bool gravada;
    } pedidos[] = {
        {"99", true},   // 4.950.000.000.000,00 + fee
        {"99", false},  // 9.900.000.000.000,00 would fit without the fee, not with it
        {"82", true},   // 9.050.000.000.000,00 + fee = 9.955.000.000.000,00
        {"1", false},   // 10.010.000.000.000,00 with the fee
    };
    gravadas = 0;
    for (const auto &p : pedidos) {
        Pedidos::Item pedido{2, cara, 104, QString::fromUtf8(p.qtd), QStringLiteral("50.000.000.000,00"), false, {}};
        const Pedidos::Gravacao g = Pedidos::incluir(DM->Conexao, t, pedido, Relogio::agora());
        EXPECT_EQ(g.gravado, p.gravada) << p.qtd;
        if (!p.gravada) {
            EXPECT_EQ(g.mensagem, Pedidos::kMsgQuantidadeInvalida) << p.qtd;
            EXPECT_TRUE(g.focarQtd) << p.qtd;
        } else {
            ++gravadas;
        }
        EXPECT_EQ(linhas(cara).size(), gravadas) << p.qtd;
    }
    // A line stored by another terminal since this one read the account
    // counts too: 0,1 more would fit without it, not with it.
    consumo(cara, 104, QStringLiteral("0.8"), QStringLiteral("50000000000.00"));
    Pedidos::Item ultimo{2, cara, 104, QStringLiteral("0,1"), QStringLiteral("50.000.000.000,00"), false, {}};
    EXPECT_FALSE(Pedidos::incluir(DM->Conexao, t, ultimo, Relogio::agora()).gravado);
    // The direct insert makes three lines. The refused 0,1 adds none.
    EXPECT_EQ(linhas(cara).size(), 3);
    auto q = quadro(1);
    auto c = conta(q.get());
    // The screen shows the 9.999.000.000.000,00 worked out above.
    EXPECT_EQ(c->lblTotal->text(), QStringLiteral("9.999.000.000.000,00"));
}

TEST_F(Conta, QuadroAbreAContaDaMesaAtual)
{
    const qint64 chk = ocupar(2);
    consumo(chk, 103, QStringLiteral("1"), QStringLiteral("10.00"));
    // Links the board to the account screen, so the board's menu opens it.
    ligarContaMesa();
    auto q = quadro(1);
    QString titulo;
    // The intercepted screen is read and then rejected, so nothing is closed.
    Telas::interceptar<TFrmConsumos>([&](TFrmConsumos *c) -> int {
        titulo = c->windowTitle() + QLatin1Char(' ') + c->lblTotal->text();
        return QDialog::Rejected;
    });
    q->mnuFecharContaClick();
    // 10,00 + 1,00 fee, under table 2's title.
    EXPECT_EQ(titulo, QStringLiteral("Consumos - Mesa 2 11,00"));
}

// ------------------------------------------------------------ the account's money in the cash

// The cash rows of the accounts (one per payment, closing or return), as
// "description|value|means|user", oldest first; withdrawals with a "-".
QStringList lancamentosCaixa(ConexaoBanco &c)
{
    // All addition rows come first, then all withdrawals, each in id order. The two are not merged
    // by time.
    QStringList r;
    for (const Linha &l : c.lerTodas(QStringLiteral("SELECT DESCRICAO, VALOR, TIPO, USUARIO FROM ADIC_CAIXA ORDER BY ID_ADIC_CAIXA")))
        r << QStringLiteral("%1|%2|%3|%4").arg(l.texto(QStringLiteral("DESCRICAO")), l.dinheiro(QStringLiteral("VALOR")).formatado(),
                                               l.texto(QStringLiteral("TIPO")), l.texto(QStringLiteral("USUARIO")));
    for (const Linha &l : c.lerTodas(QStringLiteral("SELECT DESCRICAO, VALOR, TIPO, USUARIO FROM RET_CAIXA ORDER BY ID_RET_CAIXA")))
        r << QStringLiteral("%1|-%2|%3|%4").arg(l.texto(QStringLiteral("DESCRICAO")), l.dinheiro(QStringLiteral("VALOR")).formatado(),
                                                l.texto(QStringLiteral("TIPO")), l.texto(QStringLiteral("USUARIO")));
    return r;
}

// Every real an account puts into the cash is an addition row naming the
// table, the account and what it was, in tables and in cards mode.
TEST_F(Conta, DinheiroDaContaEntraComSeuLancamento)
{
    abrirCaixa(QStringLiteral("100.00"));
    const qint64 chk = ocupar(1);
    // 22,00 in total. 5,01 is paid early, so the close adds 16,99.
    consumo(chk, 103, QStringLiteral("2"), QStringLiteral("10.00")); // 22,00 with the fee
    ASSERT_TRUE(Consumos::adicionarParcial(DM->Conexao, chk, QStringLiteral("5,01"), Dinheiro::deReais(10), false, {}).feito);
    ASSERT_TRUE(Consumos::fecharConta(DM->Conexao, Mesas::Textos::de(false), 1, chk, Dinheiro::deReais(10), false).feito);
    // From here openings use the cards wording, as the third row's description shows.
    parametro(QStringLiteral("MODO_CARTAO"), QStringLiteral("S"));
    const qint64 cartao = ocupar(2);
    consumo(cartao, 103, QStringLiteral("1"), QStringLiteral("10.00"));
    ASSERT_TRUE(Consumos::adicionarParcial(DM->Conexao, cartao, QStringLiteral("3,00"), Dinheiro::deReais(10), false, {}).feito);
    // A refused payment writes no row.
    EXPECT_FALSE(Consumos::adicionarParcial(DM->Conexao, cartao, QStringLiteral("8,01"), Dinheiro::deReais(10), false, {}).feito);
    EXPECT_EQ(lancamentosCaixa(banco()),
              (QStringList{QStringLiteral("Conta da Mesa 1 (N.º %1): Pagamento Parcial|5,01|Dinheiro|ADMIN").arg(chk),
                           QStringLiteral("Conta da Mesa 1 (N.º %1): Conta Fechada|16,99|Dinheiro|ADMIN").arg(chk),
                           QStringLiteral("Conta do Cartão 2 (N.º %1): Pagamento Parcial|3,00|Dinheiro|ADMIN").arg(cartao)}));
    // 100,00 + 5,01 + 16,99 + 3,00 = 125,00.
    EXPECT_EQ(caixa(), QStringLiteral("125,00"));
    // `ehContaMesa` recognises the description part of each row as an account row.
    for (const QString &l : lancamentosCaixa(banco()))
        EXPECT_TRUE(TextosCaixa::ehContaMesa(l.section(QLatin1Char('|'), 0, 0))) << l.toStdString();
    // What a clerk types as a reason is not taken for an account's row.
    for (const char *digitado : {"Conta da Mesa 3 paga pelo gerente", "CONTA DA MESA 3 (N.º 4): TROCO", "Conta da Mesa (N.º 4): X",
                                 " Conta da Mesa 3 (N.º 4): Pagamento Parcial"})
        EXPECT_FALSE(TextosCaixa::ehContaMesa(QString::fromUtf8(digitado))) << digitado;
}

// On a tables terminal F10 asks and its answer changes nothing: the close
// that takes money belongs to the workstations that show the button.
TEST_F(Conta, TerminalDeMesasSoPerguntaNoF10)
{
    // A station of type MESAS hides the close button.
    Sessao::atual().AuxTipoPC = QStringLiteral("MESAS");
    abrirCaixa(QStringLiteral("100.00"));
    const qint64 chk = ocupar(1);
    consumo(chk, 103, QStringLiteral("2"), QStringLiteral("10.00"));
    auto q = quadro(0);
    auto c = conta(q.get());
    EXPECT_TRUE(c->btnFecharConta->isHidden());
    // Neither answer closes, takes money or writes a cash row.
    for (const Mensagem::Botao resposta : {Mensagem::Sim, Mensagem::Nao}) {
        msg->esperar(QStringLiteral("Fechar Conta e Liberar Mesa?"), resposta);
        tecla(c.get(), Qt::Key_F10);
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_NE(c->result(), QDialog::Accepted);
        EXPECT_EQ(Mesas::lerMesa(DM->Conexao, 1)->status, QStringLiteral("O"));
        EXPECT_FALSE(Consumos::lerAbertura(DM->Conexao, chk).encerrada);
        EXPECT_EQ(Consumos::lerAbertura(DM->Conexao, chk).pagParcial, Dinheiro());
        EXPECT_EQ(caixa(), QStringLiteral("100,00"));
        EXPECT_TRUE(lancamentosCaixa(banco()).isEmpty());
    }
}

// After an F10 close the kitchen queue still lists the account's lines: the
// refusal of a cancellation says the account was closed.
TEST_F(Conta, CozinhaNaoCancelaPedidoDeContaFechada)
{
    abrirCaixa(QStringLiteral("100.00"));
    banco().executar(QStringLiteral("UPDATE PRODUTO SET ORDEM_PEDIDOS = 'S' WHERE ID_PRODUTO = 103"));
    const qint64 chk = ocupar(1);
    const qint64 l = consumo(chk, 103, QStringLiteral("2"), QStringLiteral("10.00"));
    // The account is closed through the library at 22,00, so the cash is 122,00 before the
    // refusal.
    ASSERT_TRUE(Consumos::fecharConta(DM->Conexao, Mesas::Textos::de(false), 1, chk, Dinheiro::deReais(10), false).feito);
    auto q = quadro(0);
    ASSERT_EQ(q->grdFila->rowCount(), 1);
    q->grdFila->setCurrentCell(0, 0);
    msg->esperar(QStringLiteral("Confirma o Cancelamento deste pedido?\n\nREFRIGERANTE (2) - MESA 1"), Mensagem::Sim).esperar(Mesas::kMsgPedidoContaFechada);
    q->mnuCancelarPedidoClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(qtd(l), QStringLiteral("2"));
    // A refused cancel returns nothing: the cash stays at 122,00.
    EXPECT_EQ(caixa(), QStringLiteral("122,00"));
}

// Money taken on an account never loses its owner, nor passes what the
// account totals: the kitchen cancelling the dish it paid for gives the
// difference back out of the cash (or cancels nothing when the cash cannot),
// and the table, left with nothing, is cancelled. A table whose account holds
// payments with nothing left to pay (left so by an earlier version) gives
// them back out of the cash when it is cancelled, or stays as it is.
TEST_F(Conta, PagamentoParcialNaoFicaSemDono)
{
    abrirCaixa(QStringLiteral("100.00"));
    banco().executar(QStringLiteral("UPDATE PRODUTO SET ORDEM_PEDIDOS = 'S' WHERE ID_PRODUTO = 101"));
    const qint64 chk = ocupar(1);
    // 49,90 + 4,99 fee = 54,89. Paying 30,00 raises the cash to 130,00.
    const qint64 l = consumo(chk, 101, QStringLiteral("1"), QStringLiteral("49.90")); // 54,89 with the fee
    ASSERT_TRUE(Consumos::adicionarParcial(DM->Conexao, chk, QStringLiteral("30,00"), Dinheiro::deReais(10), false, {}).feito);
    auto q = quadro(0);
    ASSERT_EQ(q->grdFila->rowCount(), 1);

    // A cash of 20,00 cannot give 30,00 back: the dish stays on the account.
    ASSERT_TRUE(Caixa::operar(DM->Conexao, Caixa::Operacao::Retirar, MeioCaixa::Dinheiro, QStringLiteral("110,00"),
                              QStringLiteral("SANGRIA"))
                    .feito);
    q->atualizar();
    q->grdFila->setCurrentCell(0, 0);
    msg->esperar(QStringLiteral("Confirma o Cancelamento deste pedido?\n\nPICANHA NA CHAPA (1) - MESA 1"), Mensagem::Sim)
        .esperar(Mesas::kMsgPedidoSemDevolver.arg(QStringLiteral("30,00"), TextosCaixa::SaldoInsuficiente));
    q->mnuCancelarPedidoClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(qtd(l), QStringLiteral("1"));
    EXPECT_EQ(caixa(), QStringLiteral("20,00"));
    EXPECT_EQ(Consumos::lerAbertura(DM->Conexao, chk).pagParcial.formatado(), QStringLiteral("30,00"));
    EXPECT_EQ(faltasDinheiroContas(DM->Conexao, nullptr, Dinheiro::deReais(10)), QStringList());

    // With the cash to pay it: the dish is cancelled and the 30,00 given back.
    ASSERT_TRUE(Caixa::operar(DM->Conexao, Caixa::Operacao::Adicionar, MeioCaixa::Dinheiro, QStringLiteral("50,00"),
                              QStringLiteral("TROCO"))
                    .feito);
    q->atualizar();
    q->grdFila->setCurrentCell(0, 0);
    msg->esperar(QStringLiteral("Confirma o Cancelamento deste pedido?\n\nPICANHA NA CHAPA (1) - MESA 1"), Mensagem::Sim).esperar(Mesas::kMsgPedidoDevolvido.arg(QStringLiteral("30,00")));
    q->mnuCancelarPedidoClick();
    EXPECT_EQ(msg->pendentes(), 0);
    // The line is deleted ("-") and the account's payment drops to zero.
    EXPECT_EQ(qtd(l), QStringLiteral("-"));
    EXPECT_EQ(caixa(), QStringLiteral("40,00"));
    EXPECT_EQ(Consumos::lerAbertura(DM->Conexao, chk).pagParcial, Dinheiro());
    EXPECT_TRUE(lancamentosCaixa(banco()).contains(
        QStringLiteral("Conta da Mesa 1 (N.º %1): Devolução de Pagamentos Parciais (Pedido Cancelado)|-30,00|Dinheiro|ADMIN")
            .arg(chk)));
    EXPECT_TRUE(logs().contains(QStringLiteral("ADMIN|Devolveu 30,00 do Caixa em Dinheiro! (Pagamentos Parciais - Mesa 1)")));
    EXPECT_EQ(faltasDinheiroContas(DM->Conexao, nullptr, Dinheiro::deReais(10)), QStringList());

    // The table, with nothing on it and no money held, is cancelled.
    q->atualizar();
    q->cvMesas->setCurrentRow(0);
    msg->esperar(Mesas::kMsgDesejaCancelar, Mensagem::Sim).esperar(Mesas::kMsgCancelamentoEfetuado);
    // Nothing is left on the table and no money is held, so it is freed without touching the cash.
    q->mnuCancelarMesaClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(Mesas::lerMesa(DM->Conexao, 1)->status, QStringLiteral("L"));
    EXPECT_EQ(caixa(), QStringLiteral("40,00"));

    // Table 1 again: 30,00 paid, then its line gone without its money (as an
    // earlier version let the kitchen do).
    const qint64 outra = ocupar(1);
    const qint64 l2 = consumo(outra, 101, QStringLiteral("1"), QStringLiteral("49.90"));
    // 30,00 is paid (cash 70,00), then the line is deleted directly, leaving money on an empty
    // account.
    ASSERT_TRUE(Consumos::adicionarParcial(DM->Conexao, outra, QStringLiteral("30,00"), Dinheiro::deReais(10), false, {}).feito);
    banco().executar(QStringLiteral("DELETE FROM CONSUMO WHERE ID_CONSUMO = ?"), {l2});
    const QString devolucao =
        QStringLiteral("Conta da Mesa 1 (N.º %1): Devolução de Pagamentos Parciais (Cancelamento)|-30,00|Dinheiro|ADMIN").arg(outra);
    // A cash of 20,00 cannot give 30,00 back: nothing is cancelled.
    ASSERT_TRUE(Caixa::operar(DM->Conexao, Caixa::Operacao::Retirar, MeioCaixa::Dinheiro, QStringLiteral("50,00"),
                              QStringLiteral("SANGRIA"))
                    .feito);
    q->atualizar();
    q->cvMesas->setCurrentRow(0);
    msg->esperar(Mesas::kMsgDesejaCancelar, Mensagem::Sim)
        .esperar(Mesas::kMsgCancelarSemDevolver.arg(QStringLiteral("30,00"), TextosCaixa::SaldoInsuficiente));
    q->mnuCancelarMesaClick();
    EXPECT_EQ(msg->pendentes(), 0);
    // The table stays occupied and keeps its 30,00, and no return row is written.
    EXPECT_EQ(Mesas::lerMesa(DM->Conexao, 1)->status, QStringLiteral("O"));
    EXPECT_EQ(Consumos::lerAbertura(DM->Conexao, outra).pagParcial.formatado(), QStringLiteral("30,00"));
    EXPECT_EQ(caixa(), QStringLiteral("20,00"));
    EXPECT_FALSE(lancamentosCaixa(banco()).contains(devolucao));

    // With the cash to pay it, the table is freed and the money given back.
    ASSERT_TRUE(Caixa::operar(DM->Conexao, Caixa::Operacao::Adicionar, MeioCaixa::Dinheiro, QStringLiteral("50,00"),
                              QStringLiteral("TROCO"))
                    .feito);
    q->atualizar();
    q->cvMesas->setCurrentRow(0);
    msg->esperar(Mesas::kMsgDesejaCancelar, Mensagem::Sim)
        .esperar(Mesas::kMsgCancelamentoDevolvido.arg(QStringLiteral("30,00")));
    // Back to 70,00: the cancel returns 30,00 (40,00), frees the table and writes the return row.
    q->mnuCancelarMesaClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(Mesas::lerMesa(DM->Conexao, 1)->status, QStringLiteral("L"));
    EXPECT_EQ(Consumos::lerAbertura(DM->Conexao, outra).pagParcial, Dinheiro());
    EXPECT_EQ(caixa(), QStringLiteral("40,00"));
    EXPECT_TRUE(lancamentosCaixa(banco()).contains(devolucao));
    EXPECT_EQ(faltasDinheiroContas(DM->Conexao, nullptr, Dinheiro::deReais(10)), QStringList());
}

} // namespace

// ------------------------------------------------------------ the bill

TEST(TotaisConta, LinhasDaContaAgrupadasOuUmaAUma)
{
    // Take-away items also get the packaging flag and a 0,50 packaging fee. Descriptions are "P"
    // plus the product id.
    auto item = [](qint64 produto, const char *qtd, qint64 preco, bool viagem = false) {
        Item i = linha(QString::fromLatin1(qtd), preco, viagem, viagem, viagem ? 50 : 0);
        i.idProduto = produto;
        i.descricao = QStringLiteral("P%1").arg(produto);
        return i;
    };
    // Same product and price eaten in: one group; taken away or at another
    // price: groups of their own, in the order they first appear.
    const QList<Item> itens{item(103, "2", 1000), item(101, "1.6", 4990), item(103, "1", 1000),
                            item(103, "1", 1000, true), item(103, "1", 1200), item(101, "0.0125", 4990)};
    const struct {
        bool desagrupados;
        QStringList esperado;
    } casos[] = {
        {false, {"103 3,000 10,00 30,00", "101 1,613 49,90 80,46", "103 1,000 10,00 10,00", "103 1,000 12,00 12,00"}},
        {true,
         {"103 2,000 10,00 20,00", "101 1,600 49,90 79,84", "103 1,000 10,00 10,00", "103 1,000 10,00 10,00",
          "103 1,000 12,00 12,00", "101 0,013 49,90 0,62"}},
    };
    for (const auto &c : casos) {
        QStringList r;
        for (const Consumos::LinhaConta &l : Consumos::linhasConta(itens, c.desagrupados))
            r << QStringLiteral("%1 %2 %3 %4")
                     .arg(l.idProduto)
                     .arg(Consumos::textoQuantidadeConta(l.qtd), l.valorUnit.formatado(), l.total.formatado());
        EXPECT_EQ(r, c.esperado) << c.desagrupados;
    }
    // 1,6125 × 49,90 = 80,46375: the group is summed exactly, rounded once.
    const struct {
        Consumos::Quantidade q;
        const char *texto;
    } quantidades[] = {{16000, "1,600"}, {12500000, "1.250,000"}, {5, "0,001"}, {0, "0,000"}, {-20000, "-2,000"}};
    for (const auto &c : quantidades)
        EXPECT_EQ(Consumos::textoQuantidadeConta(c.q), QString::fromLatin1(c.texto)) << c.q;
    const QDateTime noite(QDate(2026, 12, 11), QTime(19, 5));
    // 19:05 to 20:30:15 is 01:25, with the seconds dropped.
    EXPECT_EQ(Consumos::permanencia(noite, QDateTime(QDate(2026, 12, 11), QTime(20, 30, 15))), "01:25");
    // The hours do not wrap at 24: a next-day 21:05 gives 26:00.
    EXPECT_EQ(Consumos::permanencia(noite, QDateTime(QDate(2026, 12, 12), QTime(21, 5))), "26:00");
    // A null start gives an empty text.
    EXPECT_EQ(Consumos::permanencia(QDateTime(), noite), "");
}

namespace {

struct ContaVista {
    // Each list is one kind of report content, in order, as plain text.
    QStringList cabecalho, textos, linhas, resumo, fechamento;
};

// Only the first page's header is kept. Bands of other types are skipped.
ContaVista ler(const Relatorio &rel)
{
    ContaVista v;
    const QList<Relatorio::Pagina> p = rel.paginas();
    if (!p.isEmpty())
        v.cabecalho = p.first().cabecalho;
    for (const Relatorio::Banda &b : rel.bandas()) {
        QStringList celulas;
        for (const Relatorio::Celula &c : b.celulas)
            celulas << c.texto;
        switch (b.tipo) {
        case Relatorio::TipoBanda::Texto: v.textos << b.texto; break;
        case Relatorio::TipoBanda::Detalhe: v.linhas << celulas.join(QLatin1Char('|')); break;
        // A summary band is its label, a space, then its cells joined with no separator.
        case Relatorio::TipoBanda::Resumo: v.resumo << b.texto + QLatin1Char(' ') + celulas.join(QString()); break;
        case Relatorio::TipoBanda::Fechamento: v.fechamento << b.texto; break;
        default: break;
        }
    }
    return v;
}

} // namespace

class ContaImpressa : public Conta {
protected:
    void SetUp() override
    {
        Conta::SetUp();
        // The company data the bill header, address line and closing text come from.
        banco().executar(QStringLiteral(
            "UPDATE PARAMETROS SET NOME_FANTASIA = 'POUSADA D''ÁVILA', CNPJ = '12.345.678/0001-90', "
            "ENDERECO = 'RUA DAS FLORES, 10', BAIRRO = 'CENTRO', CIDADE = 'PARATY', UF = 'RJ', FONE1 = '(24)3371-0000', "
            "MSGADICFISCAL = 'VOLTE SEMPRE'"));
        // The parameters are reloaded so the update above is seen.
        tParametros().recarregar();
        // The table opened at 19:05; the bill is asked for at 20:30:15.
        Relogio::definir(QDateTime(QDate(2026, 12, 11), QTime(19, 5)));
        // The table opens at 19:05 and the clock then moves to 20:30:15, the bill time.
        chk = ocupar(2);
        Relogio::definir(QDateTime(QDate(2026, 12, 11), QTime(20, 30, 15)));
        consumo(chk, 103, QStringLiteral("2"), QStringLiteral("10.00"));
        consumo(chk, 101, QStringLiteral("1.6"), QStringLiteral("49.90"));
        consumo(chk, 103, QStringLiteral("1"), QStringLiteral("10.00"));
        // 10,00 + 49,90 × 1,6 + 10,00 = 109,84, with 5,00 already paid.
        banco().executar(QStringLiteral("UPDATE CHECK_IN SET PAG_PARCIAL = 5 WHERE ID_CHECK_IN = ?"), {chk});
    }
    qint64 impressoes()
    {
        return contar(QStringLiteral("SELECT IMPRESSOES_EXTRATO FROM CHECK_IN WHERE ID_CHECK_IN = ?"), {chk});
    }
    // F8 on the screen; the preview's report as read.
    // `impresso`: the preview closed after printing (accepted) or not.
    std::optional<ContaVista> f8(TFrmConsumos *c, bool impresso = true)
    {
        std::optional<ContaVista> v;
        // The preview is intercepted, its report read and an accepted or rejected result returned.
        // If no preview opens, `v` stays empty.
        Telas::interceptar<TFrmVisualizaRelatorio>([&, impresso](TFrmVisualizaRelatorio *p) {
            v = ler(p->relatorio());
            return int(impresso ? QDialog::Accepted : QDialog::Rejected);
        });
        tecla(c, Qt::Key_F8);
        return v;
    }
    qint64 chk = 0;
};

TEST_F(ContaImpressa, F8MostraAContaEContaAImpressao)
{
    auto q = quadro(1);
    auto c = conta(q.get());
    c->edtPessoas->setText(QStringLiteral("3"));
    // Total 109,84 + 10% of it = 120,82 (fee 10,98); less 5,00 for three.
    EXPECT_EQ(c->lblTotal->text(), QStringLiteral("120,82"));
    EXPECT_EQ(c->lblPorPessoa->text(), QStringLiteral("38,61"));

    const std::optional<ContaVista> v = f8(c.get());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->cabecalho, QStringList({QStringLiteral("POUSADA D'ÁVILA"), QStringLiteral("Extrato de Consumo"),
                                         QStringLiteral("Mesa 2"), QStringLiteral("CNPJ: 12.345.678/0001-90"),
                                         QStringLiteral("RUA DAS FLORES, 10 - CENTRO - PARATY-RJ - (24)3371-0000")}));
    EXPECT_EQ(v->textos, QStringList({QStringLiteral("Cliente: CLIENTE ESPECIAL"),
                                      QStringLiteral("N. %1  -  11/12/2026 20:30:15").arg(chk),
                                      QStringLiteral("Atendente: ANA PAULA SOUZA"), QStringLiteral("Permanencia: 01:25")}));
    // The two 103 lines appear grouped as 3,000.
    EXPECT_EQ(v->linhas, QStringList({QStringLiteral("P103|REFRIGERANTE|3,000|10,00|30,00"),
                                      QStringLiteral("P101|PICANHA NA CHAPA|1,600|49,90|79,84")}));
    EXPECT_EQ(v->resumo, QStringList({QStringLiteral("(=) SUBTOTAL R$ 109,84"), QStringLiteral("(+) TAXA SERVIÇO R$ 10,98"),
                                      QStringLiteral("(+) EMBALAGEM R$ 0,00"), QStringLiteral("(=) VALOR TOTAL R$ 120,82"),
                                      QStringLiteral("PAGAMENTO PARCIAL: R$ 5,00"), QStringLiteral("RESTANTE: R$ 115,82"),
                                      QStringLiteral("VALOR POR PESSOA R$ 38,61")}));
    EXPECT_EQ(v->fechamento, QStringList{QStringLiteral("VOLTE SEMPRE")});
    // The accepted preview counts one print, and the screen's label follows.
    EXPECT_EQ(impressoes(), 1);
    EXPECT_EQ(c->lblExtrato->text(), QStringLiteral("Extrato Impresso: 1 Vez(es)"));
    // A preview closed without printing is not counted.
    ASSERT_TRUE(f8(c.get(), false));
    EXPECT_EQ(impressoes(), 1);
    EXPECT_EQ(c->lblExtrato->text(), QStringLiteral("Extrato Impresso: 1 Vez(es)"));

    // Ungrouped: each line with its own code and value; a line ordered on
    // another terminal meanwhile is read again by F8.
    consumo(chk, 102, QStringLiteral("1"), QStringLiteral("0.50"), QStringLiteral("S"), QStringLiteral("0.50"));
    c->cbDesagrupados->setChecked(true);
    const std::optional<ContaVista> u = f8(c.get());
    ASSERT_TRUE(u);
    EXPECT_EQ(u->linhas, QStringList({QStringLiteral("P103|REFRIGERANTE|2,000|10,00|20,00"),
                                      QStringLiteral("P101|PICANHA NA CHAPA|1,600|49,90|79,84"),
                                      QStringLiteral("P103|REFRIGERANTE|1,000|10,00|10,00"),
                                      QStringLiteral("P102|MARMITEX|1,000|0,50|0,50")}));
    EXPECT_TRUE(u->resumo.contains(QStringLiteral("(+) EMBALAGEM R$ 0,50")));
    // 109,84 + 0,50 + 10,98 fee + 0,50 packaging = 121,82.
    EXPECT_TRUE(u->resumo.contains(QStringLiteral("(=) VALOR TOTAL R$ 121,82")));
    EXPECT_EQ(impressoes(), 2);
    // F8 also refreshes the screen's total.
    EXPECT_EQ(c->lblTotal->text(), QStringLiteral("121,82"));
}

TEST_F(ContaImpressa, ContaSemParcialNemPessoasEContaVaziaOuEncerrada)
{
    banco().executar(QStringLiteral("UPDATE CHECK_IN SET PAG_PARCIAL = 0 WHERE ID_CHECK_IN = ?"), {chk});
    auto q = quadro(1);
    auto c = conta(q.get());
    const std::optional<ContaVista> v = f8(c.get());
    ASSERT_TRUE(v);
    // The lines "PAGAMENTO PARCIAL" and "VALOR POR PESSOA" print only with a value.
    EXPECT_EQ(v->resumo, QStringList({QStringLiteral("(=) SUBTOTAL R$ 109,84"), QStringLiteral("(+) TAXA SERVIÇO R$ 10,98"),
                                      QStringLiteral("(+) EMBALAGEM R$ 0,00"), QStringLiteral("(=) VALOR TOTAL R$ 120,82"),
                                      QStringLiteral("RESTANTE: R$ 120,82")}));

    // Handed over on another terminal: the bill is shown, not counted.
    banco().executar(QStringLiteral("UPDATE CHECK_IN SET DATA_SAIDA = CURRENT_DATE WHERE ID_CHECK_IN = ?"), {chk});
    EXPECT_TRUE(f8(c.get()));
    EXPECT_EQ(impressoes(), 1);
    EXPECT_EQ(Consumos::contarImpressao(DM->Conexao, chk), std::nullopt);

    // An account without lines: "Nenhum Registro Encontrado!", no preview, not counted.
    const qint64 vazia = ocupar(3);
    auto q3 = quadro(2);
    auto c3 = conta(q3.get());
    // The empty account shows its message, and no preview opens.
    msg->esperar(kMsgNenhumRegistro);
    EXPECT_FALSE(f8(c3.get()));
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT IMPRESSOES_EXTRATO FROM CHECK_IN WHERE ID_CHECK_IN = ?"), {vazia}), 0);
}

TEST_F(ContaImpressa, ContaEmPdfLidaDeVolta)
{
    // The check fails rather than skips when pdftotext is absent.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_FAIL() << "pdftotext (poppler-utils) não instalado: rode scripts/install-deps";
    // The bill data is put together by hand from the stored opening and lines, without the screen.
    Consumos::Conta c;
    c.textos = Mesas::Textos::de(false);
    c.mesa = 2;
    c.cliente = QStringLiteral("CLIENTE ESPECIAL");
    c.abertura = Consumos::lerAbertura(DM->Conexao, chk);
    c.atendente = QStringLiteral("ANA PAULA SOUZA");
    c.agora = Relogio::agora();
    c.itens = Consumos::lerItens(DM->Conexao, chk);
    c.totais = Consumos::calcular(c.itens, Dinheiro::deReais(10), false);
    // The file name has spaces, so the tool gets it as a single argument.
    const QString arquivo = pasta() + QStringLiteral("/conta mesa 2.pdf");
    RelatorioPintura::gravarPdf(Consumos::montarConta(c), arquivo);
    QProcess p;
    // `-layout` keeps the columns, and "-" writes the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // Waits up to 20 seconds for the tool to finish.
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *esperado : {"POUSADA D'ÁVILA", "Extrato de Consumo", "Mesa 2", "Cliente: CLIENTE ESPECIAL",
                                 "Atendente: ANA PAULA SOUZA", "Descricao do Produto", "P103", "REFRIGERANTE", "3,000",
                                 "79,84", "(=) VALOR TOTAL R$", "120,82", "RESTANTE: R$", "115,82", "VOLTE SEMPRE"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}
