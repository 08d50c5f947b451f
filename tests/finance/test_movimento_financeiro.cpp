// The financial movement of a period: one fixture with every kind of entry
// and exit gives each summary line, the bottom amounts and the detail boxes
// exactly; the period's ends; the reversals of cash additions and
// withdrawals (and their refusals); the statement behind a double-click; the
// printed report with its signs, detail lines, band heights and totals equal
// to the screen's, read back from a PDF.
#include "base/Erros.h"
#include "base/Relatorio.h"
#include "base/RelatorioPintura.h"
#include "base/Telas.h"
#include "finance/Comandos.h"
#include "stays/Comandos.h"
#include "finance/MovimentoFinanceiro.h"
#include "finance/UnitMovimentoFinanceiro.h"
#include "finance/UnitRelMovFinanceiro.h"
#include "finance/UnitGrafFinanceiro.h"
#include "finance/UnitRetiraDinheiro.h"
#include "rooms/UnitUH.h"
#include "stays/UnitWalkIn.h"
#include "finance/UnitRelOsMaisMais.h"
#include "support/RegistroGravado.h"
#include "support/TelasTeste.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QApplication>
#include <QStyle>
#include <QTableView>
#include <QTimeEdit>

using namespace MovimentoFinanceiro;

namespace {

QString u8(const char *t) { return QString::fromUtf8(t); }

// The single day every fixture row is dated around: stays enter two days before it, consumption
// lines fall on the day before, and one withdrawal sits at 23:59:59 of the day before so it must
// stay out of a whole-day period.
const QDate kDia(2026, 3, 10);

// Fixture for the movement screen: it adds row-inserting helpers and the fixture day on top of
// TelasTeste, and keeps the ids of the rows the tests later look up in the grids.
class Movimento_ : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        // The statement hook is static, so it is cleared before each test; a hook replaced by one
        // test (the throwing lambda of the double-click test) cannot then reach another.
        TFrmMovimentoFinanceiro::extratoConta = {};
    }
    void TearDown() override
    {
        // Cleared again before the base teardown, so a test that ends with a replaced hook leaves
        // nothing behind.
        TFrmMovimentoFinanceiro::extratoConta = {};
        TelasTeste::TearDown();
    }

    // Runs a statement that yields one value, the RETURNING id here, and gives it as a number;
    // statements with no parameters pass an empty Valores.
    qint64 inserir(const QString &sql, const Valores &v) { return banco().valor(sql, v).toLongLong(); }

    // Opens a shift with no closing date and the given cash as ATUAL. The text is parsed as money
    // first, so "100" is stored as the amount 100,00 that the reversal tests then see move.
    void turno(const QString &dinheiro)
    {
        banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, ATUAL) "
                                        "VALUES (?, '08:00', 1, 'ADMIN', ?)"),
                         {kDia, Dinheiro::deTextoOuErro(dinheiro).paraBanco()});
    }
    // Reads the cash of the one shift still open, formatted as on screen (for example "50,00");
    // the reversal tests compare it after each click.
    QString caixa()
    {
        return banco().ler(QStringLiteral("SELECT ATUAL FROM CAIXA WHERE DATA_FECHA IS NULL")).dinheiro(QStringLiteral("ATUAL")).formatado();
    }
    // Inserts a stay that entered two days before the fixture day and left at `saida`. `baixa`
    // marks it closed ("S") or open, `excluido` marks it cancelled, and `meios` gives the amounts
    // paid per means in the column order DINHEIRO, VISA, DEBVISA, MASTER, DEBMASTER, HIPER,
    // CHEQUE, NOTA.
    qint64 estadia(qint64 cliente, qint64 uh, const QString &baixa, const QString &excluido, const QDateTime &saida,
                   const Valores &meios = {}, const QString &desconto = QStringLiteral("0"),
                   const QString &acrescimo = QStringLiteral("0"), const QString &adiantado = QStringLiteral("0"))
    {
        Valores v{cliente, uh, kDia.addDays(-2), saida.date(), saida.time(), baixa, excluido, desconto, acrescimo,
                  adiantado};
        // Pads the means to exactly eight values, missing ones as "0", so the 10 leading values
        // plus these 8 match the 18 placeholders of the insert.
        for (int i = 0; i < 8; ++i)
            v << meios.value(i, QStringLiteral("0"));
        return inserir(QStringLiteral("INSERT INTO WALK_IN (ID_CLIENTE, ID_UH, DATA_ENTRADA, DATA_SAIDA, HORA_SAIDA, "
                                      "BAIXA, EXCLUIDO, DESCONTO, ACRESCIMO, ADIANTADO, USUARIO, DINHEIRO, VISA, "
                                      "DEBVISA, MASTER, DEBMASTER, HIPER, CHEQUE, NOTA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                      "?, ?, 'MARIA', ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID_WALK_IN"),
                       v);
    }
    // Inserts a cash addition on the fixture day. `tipo` is the means text that the history shows
    // in parentheses, and only "Dinheiro" additions can be reversed. The id is returned so a test
    // can find its grid row with linhaDe.
    qint64 adicao(const QTime &hora, const QString &valor, const QString &descricao, const QString &tipo)
    {
        return inserir(QStringLiteral("INSERT INTO ADIC_CAIXA (DATA_ADIC, HORA_ADIC, VALOR, DESCRICAO, TIPO, USUARIO) "
                                      "VALUES (?, ?, ?, ?, ?, 'JOAO') RETURNING ID_ADIC_CAIXA"),
                       {kDia, hora, valor, descricao, tipo});
    }
    // A withdrawal takes its own date, unlike an addition, so the fixture can place one on the day
    // before.
    qint64 retirada(const QDate &dia, const QTime &hora, const QString &valor, const QString &descricao,
                    const QString &tipo)
    {
        return inserir(QStringLiteral("INSERT INTO RET_CAIXA (DATA_RET, HORA_RET, VALOR, DESCRICAO, TIPO, USUARIO) "
                                      "VALUES (?, ?, ?, ?, ?, 'JOAO') RETURNING ID_RET_CAIXA"),
                       {dia, hora, valor, descricao, tipo});
    }

    // The day of the fixture: a closed stay with two nights, a night charged
    // as consumption, lines with a 10 % fee (three of 0,05: their fee sums
    // to 0,165, not 0,18), a discount and an addition; a discounted single
    // sale; a sale to an employee (nothing paid); a several-item sale; cash
    // and card additions and withdrawals; an open stay holding an advance,
    // another holding none; and rows that must stay out (a cancelled stay,
    // a stay closed the next second, an open stay's means).
    void dia()
    {
        // The doubled quote in the SQL literal stores ANA D'ÁVILA, the name the stay's history
        // must show.
        const qint64 ana = inserir(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, CNPJ_CPF) VALUES ('ANA D''ÁVILA', 'F', '') RETURNING ID_CLIENTE"), {});
        // Room 101 is free, and 102 and 103 are occupied; the open stays go to 102 and 103, and
        // the advances detail names the room ("UH 102").
        const qint64 u101 = inserir(QStringLiteral("INSERT INTO UH (NUMERO, SITUACAO) VALUES ('101', 'L') RETURNING ID_UH"), {});
        const qint64 u102 = inserir(QStringLiteral("INSERT INTO UH (NUMERO, SITUACAO) VALUES ('102', 'O') RETURNING ID_UH"), {});
        const qint64 u103 = inserir(QStringLiteral("INSERT INTO UH (NUMERO, SITUACAO) VALUES ('103', 'O') RETURNING ID_UH"), {});
        // A product priced 10, used by the stay's lines and by both single sales.
        cerveja = inserir(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (DESCRICAO, VALOR) VALUES ('CERVEJA', 10) RETURNING ID_P_S"), {});
        // The closed stay: 200 cash, 100 Visa credit, 50 Mastercard debit and 52,67 on account
        // (NOTA), which sum to 402,67, with a discount of 10 and an addition of 5. The same 402,67
        // comes from 380,00 nights + 27,67 consumption − 10,00 + 5,00.
        idEstadia = estadia(ana, u101, QStringLiteral("S"), QStringLiteral("N"), QDateTime(kDia, QTime(11, 30)),
                            {QStringLiteral("200"), QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("0"),
                             QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("52.67")},
                            QStringLiteral("10"), QStringLiteral("5"));
        // Two nights at 150 each. With the 80,00 line marked as a night below, they make the
        // 380,00 of Diárias (2 × 150 + 80).
        for (int d : {-2, -1})
            banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, 150, 2)"),
                             {idEstadia, kDia.addDays(d)});
        // Adds a consumption line to the closed stay, dated the day before. Lines marked DIARIA
        // "S" count as nights, and the rest count under Despesas e Consumos.
        const auto linhaUH = [&](int qtd, const QString &valor, const QString &taxa, const QString &diaria) {
            banco().executar(QStringLiteral("INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT, TAXA, DIARIA, "
                                            "DATA, HORA, USUARIO) VALUES (?, ?, ?, ?, ?, ?, ?, '20:00', 'MARIA')"),
                             {idEstadia, cerveja, qtd, valor, taxa, diaria, kDia.addDays(-1)});
        };
        // The night charged as consumption: 80,00, no fee, counted in Diárias.
        linhaUH(1, QStringLiteral("80"), QStringLiteral("0"), QStringLiteral("S"));
        // 2 × 12,50 = 25,00, plus a 10 % fee = 27,50.
        linhaUH(2, QStringLiteral("12.50"), QStringLiteral("10"), QStringLiteral("N"));
        // Each 0,05 line with its fee is 0,055. The three sum to 0,165, and 27,50 + 0,165 = 27,665
        // is shown as 27,67; rounding each line to 0,06 would have given 27,68.
        for (int i = 0; i < 3; ++i)
            linhaUH(1, QStringLiteral("0.05"), QStringLiteral("10"), QStringLiteral("N"));
        // Out of the movement: cancelled, closed a second after the period, open.
        estadia(ana, u101, QStringLiteral("S"), QStringLiteral("S"), QDateTime(kDia, QTime(12, 0)), {QStringLiteral("999")});
        // Closed at 00:00:00 of the next day, one second after a period that ends at 23:59:59, so
        // its 777,00 must not appear.
        estadia(ana, u101, QStringLiteral("S"), QStringLiteral("N"), QDateTime(kDia.addDays(1), QTime(0, 0, 0)),
                {QStringLiteral("777")});
        // Open stay with 555 cash and an advance of 60. Only the advance counts, on the advances
        // line as "UH 102 - R$ 60,00", not its means.
        estadia(ana, u102, QStringLiteral("N"), QStringLiteral("N"), QDateTime(kDia, QTime(12, 0)), {QStringLiteral("555")},
                QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("60"));
        // Open stay with no advance: it must add no line to the advances detail.
        estadia(ana, u103, QStringLiteral("N"), QStringLiteral("N"), QDateTime(kDia, QTime(12, 0)));

        // 2 x 10,00 with 10 % fee (22,00), 4,00 off: 18,00 paid.
        inserir(QStringLiteral("INSERT INTO DESPESA_AVULSA (ID_P_S, QTD, VALOR_UNIT, TAXA, DESCONTO, DINHEIRO, DATA, HORA, "
                               "USUARIO) VALUES (?, 2, 10, 10, 4, 18, ?, '09:00', 'JOAO') RETURNING ID_DESPESA_AVULSA"),
                {cerveja, kDia});
        // Sale to an employee, with no payment columns set: it lists with 0,00 and, in the report,
        // no detail line.
        inserir(QStringLiteral("INSERT INTO DESPESA_AVULSA (ID_P_S, QTD, VALOR_UNIT, DATA, HORA, USUARIO, ID_FUNCIONARIO) "
                               "VALUES (?, 1, 5, ?, '09:30', 'JOAO', 1) RETURNING ID_DESPESA_AVULSA"),
                {cerveja, kDia});
        // Several-item sale paid 30 Mastercard credit + 5 Hipercard = 35,00. With the 18,00 of the
        // discounted sale this gives the 53,00 of single sales.
        inserir(QStringLiteral("INSERT INTO V_DESPESA_AVULSA (DATA, HORA, USUARIO, MASTER, HIPER) VALUES (?, '10:00', 'JOAO', "
                               "30, 5) RETURNING ID_V_DESPESA_AVULSA"),
                {kDia});
        // Cash addition of 50 at 08:00. It is the one addition the reversal tests can reverse.
        adicaoDinheiro = adicao(QTime(8, 0), QStringLiteral("50"), QStringLiteral("TROCO"), QStringLiteral("Dinheiro"));
        // Card addition of 20: 50 + 20 = 70,00 of additions. Its reversal must be refused because
        // it is not cash.
        adicaoCartao = adicao(QTime(8, 30), QStringLiteral("20"), QStringLiteral("AJUSTE"),
                              u8("Cartão de Crédito - Visa"));
        // Cash withdrawal of 40, reversible. Its reversal puts the 40 back into the open shift.
        retiradaDinheiro = retirada(kDia, QTime(12, 0), QStringLiteral("40"), QStringLiteral("SANGRIA"),
                                    QStringLiteral("Dinheiro"));
        // Pix withdrawal of 15: 40 + 15 = 55,00 of exits. Its reversal is refused.
        retiradaPix = retirada(kDia, QTime(13, 0), QStringLiteral("15"), QStringLiteral("FORNECEDOR"),
                               QStringLiteral("Pix / Chq"));
        // A large withdrawal one second before the period starts. If it showed up, the exits would
        // jump by 1000.
        retirada(kDia.addDays(-1), QTime(23, 59, 59), QStringLiteral("1000"), QStringLiteral("ONTEM"),
                 QStringLiteral("Dinheiro"));
    }

    // The screen on the fixture's day, calculated.
    void calcular(TFrmMovimentoFinanceiro &f, const QTime &de = QTime(0, 0), const QTime &ate = QTime(23, 59, 59))
    {
        // Both dates go to the fixture day and the times to the given ends, by default the whole
        // day from 00:00 to 23:59:59.
        f.edtData1->setDate(kDia);
        f.edtData2->setDate(kDia);
        f.edtHora1->setTime(de);
        f.edtHora2->setTime(ate);
        // The click runs the calculation, which fills the grids, the labels and the "Mais"
        // buttons, and writes the log line the first test reads.
        f.btnCalcular->click();
    }
    // The history texts of the rows in grid order, so a test can compare the whole sequence at
    // once.
    static QStringList historicos(const QList<Movimento> &l)
    {
        QStringList r;
        for (const Movimento &m : l)
            r << m.tipo;
        return r;
    }
    // Index of the row with this id and origin, or −1. The origin is matched as well because ids
    // from different tables are plain numbers that can coincide, such as a stay's id and an
    // addition's id.
    static int linhaDe(const QList<Movimento> &l, const QString &identificador, Origem origem)
    {
        for (int i = 0; i < l.size(); ++i)
            if (l[i].identificador == identificador && l[i].origem == origem)
                return i;
        return -1;
    }

    // A report printed to a PDF and read back as text by pdftotext (`modo`:
    // "-raw" or "-layout"); pages end with a form feed.
    QString textoDoPdf(const Relatorio &rel, const QString &nome, const QString &modo)
    {
        // With no pdftotext the test is marked failed and an empty text is returned, so a caller's
        // check of a non-empty text stops there.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            ADD_FAILURE() << "pdftotext (poppler-utils) não instalado: rode scripts/install-deps";
            return {};
        }
        // Written into the test's folder under the given name, so each test reads its own file.
        const QString pdf = pasta() + QLatin1Char('/') + nome;
        RelatorioPintura::gravarPdf(rel, pdf);
        QProcess p;
        // The "-" output argument makes pdftotext write to standard output, which is read after
        // the process ends, for up to 60 s.
        p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {modo, pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Set by dia(). Tests use them to find rows with linhaDe and to build expected histories such
    // as the stay's number.
    qint64 cerveja = 0, idEstadia = 0, adicaoDinheiro = 0, adicaoCartao = 0, retiradaDinheiro = 0, retiradaPix = 0;
};

} // namespace

TEST_F(Movimento_, UmDiaDeTudoDaCadaLinhaTotalECaixaDeDetalhe)
{
    dia();
    TFrmMovimentoFinanceiro f;
    // Before any calculation the "Mais" buttons are hidden. They show only once a calculation has
    // filled the screen.
    EXPECT_FALSE(f.btnMaisHospedagens->isVisibleTo(&f));
    calcular(f);

    // Rows come in time order: additions at 08:00 and 08:30, sales at 09:00, 09:30 and 10:00, the
    // stay closed at 11:30, and the advances line last. The cancelled stay, the stay closed the
    // next day and the open stays' means are absent.
    EXPECT_EQ(historicos(f.entradas()),
              (QStringList{u8("Reposição de Caixa -> TROCO (Dinheiro)"),
                           u8("Reposição de Caixa -> AJUSTE (Cartão de Crédito - Visa)"),
                           u8("Consumo Avulso N.º 1 -> CERVEJA (2)"), u8("Consumo Avulso N.º 2 -> CERVEJA (1)"),
                           u8("Vários Consumos Avulsos N.º 1"),
                           u8("Hospedagem Fechada N.º %1 (UH 101 - ANA D'ÁVILA)").arg(idEstadia),
                           u8("Pagamentos Adiantados de Hospedagens em Aberto")}));
    // The advances line carries a far-future moment, which keeps it after every real entry in the
    // time order.
    EXPECT_EQ(f.entradas().last().momento, QDateTime(QDate(2099, 12, 31), QTime(0, 0)));
    EXPECT_EQ(historicos(f.saidas()), (QStringList{u8("Retirada de Caixa - SANGRIA - (Dinheiro)"),
                                                   u8("Retirada de Caixa - FORNECEDOR - (Pix / Chq)")}));

    // 380,00 + 27,67 − 10,00 + 5,00 = 402,67. The parts in parentheses are what the report's
    // summary repeats.
    EXPECT_EQ(f.lblHospedagens->text(),
              u8("Entradas (Hospedagens fechadas): R$ 402,67  (*Diárias: R$ 380,00 *Despesas e Consumos: R$ 27,67 "
                 "*(-)Descontos: R$ 10,00 *(+)Acréscimos: R$ 5,00)"));
    // The discounted sale counts the 18,00 it brought in, not 22,00.
    EXPECT_EQ(f.lblDespesasAvulsas->text(), u8("Despesas Avulsas: R$ 53,00"));
    // Only the advance of the open stay in room 102 counts here. The open stay in 103 has none,
    // and the open stay's 555,00 cash is not an advance.
    EXPECT_EQ(f.lblAdiantados->text(),
              u8("Pagamentos adiantados (Hospedagens em aberto incluindo despesas e consumos): R$ 60,00"));
    EXPECT_EQ(f.lblReposicoes->text(), u8("Reposições de Caixa: R$ 70,00"));
    EXPECT_EQ(f.lblSaidas->text(), u8("Saídas (Retiradas de Caixa): R$ 55,00"));
    // 402,67 + 53,00 + 60,00 + 70,00 = 585,67.
    EXPECT_EQ(f.lblTotalEntradas->text(), u8("585,67"));
    EXPECT_EQ(f.lblTotalSaidas->text(), u8("55,00"));
    // 585,67 − 55,00 = 530,67.
    EXPECT_EQ(f.lblSaldo->text(), u8("530,67"));
    EXPECT_TRUE(f.btnMaisHospedagens->isVisibleTo(&f));

    const QString n = QStringLiteral("\n");
    // Queues the texts of the detail boxes in the order of the clicks below. Each "Mais" button
    // shows one box per means, zeros included, and the pending count of 0 afterwards proves every
    // box came up.
    msg->esperar(u8("--- Detalhe das Entradas ---\n\nEntrada em Dinheiro -> R$ 200,00\n"
                    "Entrada em Cartão de Crédito - Visa -> R$ 100,00\nEntrada em Cartão de Débito - Visa -> R$ 0,00\n"
                    "Entrada em Cartão de Crédito - Mastercard -> R$ 0,00\n"
                    "Entrada em Cartão de Débito - Mastercard -> R$ 50,00\n"
                    "Entrada em Cartão de Crédito - Hipercard -> R$ 0,00\nEntrada em Pix / Chq -> R$ 0,00\n"
                    "Entrada em Nota -> R$ 52,67\n\nTotal de Entradas -> R$ 402,67"));
    // The single-sales box lists seven means, with no Nota line, unlike the stays' box.
    msg->esperar(u8("--- Detalhe das Despesa Avulsas Pagas ---\n\nEntrada em Dinheiro -> R$ 18,00\n"
                    "Entrada em Cartão de Crédito - Visa -> R$ 0,00\nEntrada em Cartão de Débito - Visa -> R$ 0,00\n"
                    "Entrada em Cartão de Crédito - Mastercard -> R$ 30,00\n"
                    "Entrada em Cartão de Débito - Mastercard -> R$ 0,00\n"
                    "Entrada em Cartão de Crédito - Hipercard -> R$ 5,00\nEntrada em Pix / Chq -> R$ 0,00\n\n"
                    "Total de Despesa Avulsas Pagas -> R$ 53,00"));
    msg->esperar(u8("--- Detalhe das Reposições ---\n\nReposições em Dinheiro -> R$ 50,00\n"
                    "Reposições em Cartão de Crédito - Visa -> R$ 20,00\nReposições em Cartão de Débito - Visa -> R$ 0,00\n"
                    "Reposições em Cartão de Crédito - Mastercard -> R$ 0,00\n"
                    "Reposições em Cartão de Débito - Mastercard -> R$ 0,00\n"
                    "Reposições em Cartão de Crédito - Hipercard -> R$ 0,00\nReposições em Pix / Chq -> R$ 0,00\n\n"
                    "Total de Reposições -> R$ 70,00"));
    msg->esperar(u8("--- Detalhe das Saídas ---\n\nSaída em Dinheiro -> R$ 40,00\n"
                    "Saída em Cartão de Crédito - Visa -> R$ 0,00\nSaída em Cartão de Débito - Visa -> R$ 0,00\n"
                    "Saída em Cartão de Crédito - Mastercard -> R$ 0,00\n"
                    "Saída em Cartão de Débito - Mastercard -> R$ 0,00\n"
                    "Saída em Cartão de Crédito - Hipercard -> R$ 0,00\nSaída em Pix / Chq -> R$ 15,00\n\n"
                    "Total de Saídas -> R$ 55,00"));
    // Only rooms with an advance are listed, so room 103 has no line.
    msg->esperar(u8("--- Detalhe dos Pagamentos Adiantados ---\n\nUH 102 - R$ 60,00\n\n"
                    "Total em Pagamentos Adiantados: R$ 60,00"));
    for (QPushButton *b : {f.btnMaisHospedagens, f.btnMaisDespesasAvulsas, f.btnMaisReposicoes, f.btnMaisSaidas,
                           f.btnMaisAdiantados})
        b->click();
    EXPECT_EQ(msg->pendentes(), 0);
    Q_UNUSED(n);
    // The calculation logs the user and the operation, and stores the period in the log's ANTES
    // column, read on the next line.
    EXPECT_EQ(logs().last(), QStringLiteral("ADMIN|Cosulta de Movimento Financeiro"));
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT FIRST 1 ANTES FROM LOG ORDER BY ID_LOG DESC")).texto(QStringLiteral("ANTES")),
              u8("Cálculo de Movimento Financeiro (De:10/03/2026 Até: 10/03/2026)"));

    // Changing only a time empties everything until the next calculation.
    f.edtHora2->setTime(QTime(23, 0));
    // The grids, labels and buttons all go back to their empty state, so totals for one period can
    // never show beside another period's times.
    EXPECT_EQ(f.dbgMov->model()->rowCount(), 0);
    EXPECT_EQ(f.dbgSaidas->model()->rowCount(), 0);
    EXPECT_EQ(f.lblHospedagens->text(), u8("Entradas (Hospedagens fechadas): R$ 0,00"));
    EXPECT_EQ(f.lblSaldo->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(f.btnMaisSaidas->isVisibleTo(&f));
}

TEST_F(Movimento_, UmMinutoIncluiAsDuasPontasEOPeriodoInvalidoNaoConsulta)
{
    dia();
    // A withdrawal exactly at the end minute 11:31:00 is inside, because the end is inclusive; the
    // one at 11:31:01 is outside.
    retirada(kDia, QTime(11, 31), QStringLiteral("7"), QStringLiteral("NA PONTA"), QStringLiteral("Dinheiro"));
    retirada(kDia, QTime(11, 31, 1), QStringLiteral("8"), QStringLiteral("FORA"), QStringLiteral("Dinheiro"));
    // One second before the start: outside.
    adicao(QTime(11, 29, 59), QStringLiteral("9"), QStringLiteral("ANTES"), QStringLiteral("Dinheiro"));
    TFrmMovimentoFinanceiro f;
    // Only the stay closed at exactly 11:30, the start, and the 7,00 withdrawal at the end fall in
    // this minute. The advances line still shows, since it does not depend on the period.
    calcular(f, QTime(11, 30), QTime(11, 31));
    EXPECT_EQ(historicos(f.entradas()), (QStringList{u8("Hospedagem Fechada N.º %1 (UH 101 - ANA D'ÁVILA)").arg(idEstadia),
                                                      u8("Pagamentos Adiantados de Hospedagens em Aberto")}));
    EXPECT_EQ(historicos(f.saidas()), QStringList{u8("Retirada de Caixa - NA PONTA - (Dinheiro)")});
    // 402,67 + 60,00 − 7,00 = 455,67.
    EXPECT_EQ(f.lblSaldo->text(), u8("455,67"));

    struct Caso {
        QDateTime de, ate;
        QString mensagem;
    };
    // Each case must be refused with its message box: a start after the end, and a year before
    // 1900.
    const Caso casos[] = {
        {QDateTime(kDia, QTime(12, 0)), QDateTime(kDia, QTime(11, 0)), kMsgPeriodoInvalido},
        {QDateTime(QDate(1899, 12, 31), QTime(0, 0)), QDateTime(kDia, QTime(11, 0)), kMsgAnoInvalido},
    };
    for (const Caso &c : casos) {
        f.edtData1->setDate(c.de.date());
        f.edtHora1->setTime(c.de.time());
        f.edtData2->setDate(c.ate.date());
        f.edtHora2->setTime(c.ate.time());
        // The log is counted first, so a refused calculation must also add no log line.
        const qint64 antes = contar(QStringLiteral("SELECT COUNT(*) FROM LOG"));
        msg->esperar(c.mensagem);
        f.btnCalcular->click();
        // A refused calculation leaves the screen uncalculated rather than keeping the previous
        // totals.
        EXPECT_FALSE(f.calculado());
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG")), antes);
    }
    EXPECT_EQ(msg->pendentes(), 0);
}

TEST_F(Movimento_, EstornosDeDinheiroMovemOCaixaApagamALinhaERecalculam)
{
    dia();
    // A shift with 100,00, enough to take the 50,00 addition back out.
    turno(QStringLiteral("100"));
    TFrmMovimentoFinanceiro f;
    calcular(f);
    // Selects the cash addition's row; the reversal acts on the grid's current row.
    f.dbgMov->setCurrentIndex(f.dbgMov->model()->index(linhaDe(f.entradas(), QString::number(adicaoDinheiro), Origem::Reposicao), 0));
    // The confirmation box is answered Sim, then the box confirming the reversal is expected.
    msg->esperar(kPerguntaReposicao, Mensagem::Sim).esperar(kMsgReposicaoEstornada);
    f.btnEstornoReposicaoClick();
    // Reversing an addition takes its 50,00 out of the shift: 100 − 50 = 50.
    EXPECT_EQ(caixa(), QStringLiteral("50,00"));
    // The addition's row is deleted, not marked.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ADIC_CAIXA WHERE ID_ADIC_CAIXA = ?"), {adicaoDinheiro}), 0);
    // The reversal's line, then the recalculation's.
    EXPECT_EQ(logs().mid(logs().size() - 2),
              (QStringList{u8("ADMIN|Estornou Reposição de 50,00 em Dinheiro! (Reposiçao do dia 10/03/2026 08:00:00)"),
                           u8("ADMIN|Cosulta de Movimento Financeiro")}));
    // Recalculated with the period on screen.
    EXPECT_EQ(f.lblReposicoes->text(), u8("Reposições de Caixa: R$ 20,00"));

    // The withdrawal's row is found again after the recalculation, since the grids were rebuilt.
    f.dbgSaidas->setCurrentIndex(f.dbgSaidas->model()->index(linhaDe(f.saidas(), QString::number(retiradaDinheiro), Origem::Retirada), 0));
    msg->esperar(kPerguntaRetirada, Mensagem::Sim).esperar(kMsgRetiradaEstornada);
    f.btnEstornoRetiradaClick();
    // Reversing a withdrawal puts its 40,00 back: 50 + 40 = 90.
    EXPECT_EQ(caixa(), QStringLiteral("90,00"));
    // The reversal's line is second to last because the recalculation logs after it.
    EXPECT_EQ(logs().value(logs().size() - 2),
              u8("ADMIN|Estornou Retirada de 40,00 em Dinheiro! (Retirada do dia 10/03/2026 12:00:00)"));
    // 55,00 − 40,00 = 15,00 after the recalculation.
    EXPECT_EQ(f.lblSaidas->text(), u8("Saídas (Retiradas de Caixa): R$ 15,00"));
    EXPECT_EQ(msg->pendentes(), 0);
}

TEST_F(Movimento_, EstornosRecusadosNaoMudamNada)
{
    dia();
    // A cash of 30,00, less than the 50,00 addition, so that case fails for lack of money.
    turno(QStringLiteral("30"));
    TFrmMovimentoFinanceiro f;
    calcular(f);
    // Counted once before the cases: no refused reversal may add a log line.
    const qint64 logsAntes = contar(QStringLiteral("SELECT COUNT(*) FROM LOG"));
    struct Caso {
        const char *nome;
        QTableView *grade;
        int linha;
        bool reposicao;
        QList<QPair<QString, Mensagem::Botao>> caixas;
    };
    // Each case lists, in order, the boxes it must show and the button pressed on each. Every case
    // must end with the shift, both tables and the log unchanged.
    const Caso casos[] = {
        {"reposição em cartão", f.dbgMov, linhaDe(f.entradas(), QString::number(adicaoCartao), Origem::Reposicao), true,
         {{kMsgSoReposicaoDinheiro, Mensagem::Ok}}},
        {"estadia não é reposição", f.dbgMov, linhaDe(f.entradas(), QString::number(idEstadia), Origem::Hospedagem), true,
         {{kMsgSoReposicaoDinheiro, Mensagem::Ok}}},
        {"retirada em Pix", f.dbgSaidas, linhaDe(f.saidas(), QString::number(retiradaPix), Origem::Retirada), false,
         {{kMsgSoRetiradaDinheiro, Mensagem::Ok}}},
        {"respondeu Não", f.dbgMov, linhaDe(f.entradas(), QString::number(adicaoDinheiro), Origem::Reposicao), true,
         {{kPerguntaReposicao, Mensagem::Nao}}},
        // 50,00 to take out of a cash of 30,00: refused, the row stays.
        {"saldo insuficiente", f.dbgMov, linhaDe(f.entradas(), QString::number(adicaoDinheiro), Origem::Reposicao), true,
         {{kPerguntaReposicao, Mensagem::Sim}, {TextosCaixa::SaldoInsuficiente, Mensagem::Ok}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A row not found would select nothing and test the wrong path, so the case stops here.
        ASSERT_GE(c.linha, 0);
        c.grade->setCurrentIndex(c.grade->model()->index(c.linha, 0));
        for (const auto &cx : c.caixas)
            msg->esperar(cx.first, cx.second);
        if (c.reposicao)
            f.btnEstornoReposicaoClick();
        else
            f.btnEstornoRetiradaClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(caixa(), QStringLiteral("30,00"));
        // The two additions and three withdrawals of the fixture (the day before's one included)
        // are all still there.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ADIC_CAIXA")), 2);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RET_CAIXA")), 3);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG")), logsAntes);
    }
    // No open shift: the withdrawal's cash has nowhere to go back to.
    banco().executar(QStringLiteral("UPDATE CAIXA SET DATA_FECHA = ?"), {kDia});
    f.dbgSaidas->setCurrentIndex(f.dbgSaidas->model()->index(linhaDe(f.saidas(), QString::number(retiradaDinheiro), Origem::Retirada), 0));
    msg->esperar(kPerguntaRetirada, Mensagem::Sim).esperar(TextosCaixa::SemCaixaUnico);
    f.btnEstornoRetiradaClick();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RET_CAIXA")), 3);
    // Nothing chosen: nothing happens.
    f.dbgMov->setCurrentIndex({});
    f.btnEstornoReposicaoClick();
    EXPECT_EQ(msg->pendentes(), 0);
}

// The cash a restaurant account took (or gave back) shows as an addition
// (a withdrawal) naming the table and what it was, counts in the totals,
// and is not reversed here: the account still counts it.
TEST_F(Movimento_, DinheiroDeContaDeMesaApareceENaoSeEstorna)
{
    dia();
    turno(QStringLiteral("100"));
    // Builds the stored description of an account's cash: false gives "Conta da Mesa 3 (N.º 45):
    // …" and true gives "Conta do Cartão 7 (N.º 46): …", as the expected histories below show.
    const QString parcial = TextosCaixa::contaMesa(false, 3, 45, QStringLiteral("Pagamento Parcial"));
    const QString devolucao = TextosCaixa::contaMesa(true, 7, 46, u8("Devolução de Pagamentos Parciais (Cancelamento)"));
    const qint64 entrada = adicao(QTime(14, 0), QStringLiteral("12.34"), parcial, QStringLiteral("Dinheiro"));
    const qint64 saida = retirada(kDia, QTime(15, 0), QStringLiteral("5.01"), devolucao, QStringLiteral("Dinheiro"));
    TFrmMovimentoFinanceiro f;
    calcular(f);
    const int linhaEntrada = linhaDe(f.entradas(), QString::number(entrada), Origem::Reposicao);
    const int linhaSaida = linhaDe(f.saidas(), QString::number(saida), Origem::Retirada);
    ASSERT_GE(linhaEntrada, 0);
    ASSERT_GE(linhaSaida, 0);
    EXPECT_EQ(f.entradas()[linhaEntrada].tipo, u8("Reposição de Caixa -> Conta da Mesa 3 (N.º 45): Pagamento Parcial (Dinheiro)"));
    EXPECT_EQ(f.saidas()[linhaSaida].tipo,
              u8("Retirada de Caixa - Conta do Cartão 7 (N.º 46): Devolução de Pagamentos Parciais (Cancelamento) - (Dinheiro)"));
    // 70,00 + 12,34 = 82,34.
    EXPECT_EQ(f.lblReposicoes->text(), u8("Reposições de Caixa: R$ 82,34"));
    // 55,00 + 5,01 = 60,01.
    EXPECT_EQ(f.lblSaidas->text(), u8("Saídas (Retiradas de Caixa): R$ 60,01"));

    const qint64 logsAntes = contar(QStringLiteral("SELECT COUNT(*) FROM LOG"));
    f.dbgMov->setCurrentIndex(f.dbgMov->model()->index(linhaEntrada, 0));
    // Both reversals are refused with the same box and no confirmation question, even though both
    // rows are in cash.
    msg->esperar(kMsgEstornoContaMesa);
    f.btnEstornoReposicaoClick();
    f.dbgSaidas->setCurrentIndex(f.dbgSaidas->model()->index(linhaSaida, 0));
    msg->esperar(kMsgEstornoContaMesa);
    f.btnEstornoRetiradaClick();
    EXPECT_EQ(msg->pendentes(), 0);
    // Whatever a caller read of the row, the row as stored decides.
    for (Movimento m : {f.entradas()[linhaEntrada], f.saidas()[linhaSaida]}) {
        // Clearing the description the screen read must not make the row reversible, because
        // estornar goes by the stored row.
        m.descricao.clear();
        EXPECT_EQ(estornar(banco(), m).mensagem, kMsgEstornoContaMesa) << m.tipo.toStdString();
    }
    // The shift keeps its 100,00, and both rows and the log count are unchanged.
    EXPECT_EQ(caixa(), QStringLiteral("100,00"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ADIC_CAIXA WHERE ID_ADIC_CAIXA = ?"), {entrada}), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RET_CAIXA WHERE ID_RET_CAIXA = ?"), {saida}), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG")), logsAntes);
}

TEST_F(Movimento_, DuploCliqueAbreOExtratoDaEstadiaEOErroChegaAoManipulador)
{
    dia();
    // Registers the stays' finance hooks, which let a double-click on a stay's row open its
    // account statement.
    Estadias::registrarGanchosFinancas();
    TFrmMovimentoFinanceiro f;
    calcular(f);
    QStringList titulos;
    // Records each preview's title and options line and returns 0, so the test never shows a
    // report.
    Telas::interceptar<TFrmVisualizaRelatorio>([&](TFrmVisualizaRelatorio *v) {
        titulos << v->relatorio().titulo() + QLatin1Char('|') + v->relatorio().linhaOpcoes();
        return 0;
    });
    // Double-clicks every entry row. Only the closed stay's row opens a statement, so exactly one
    // title is recorded.
    for (int i = 0; i < f.entradas().size(); ++i) {
        f.dbgMov->setCurrentIndex(f.dbgMov->model()->index(i, 0));
        f.dbgMovDblClick();
    }
    ASSERT_EQ(titulos.size(), 1);
    EXPECT_TRUE(titulos[0].startsWith(u8("Extrato de Conta"))) << titulos[0].toStdString();
    EXPECT_TRUE(titulos[0].contains(QString::number(idEstadia))) << titulos[0].toStdString();

    // The statement's failure is not swallowed: it reaches the central handler.
    TFrmMovimentoFinanceiro::extratoConta = [](qint64) { throw ErroSistema(QStringLiteral("falhou o extrato")); };
    f.dbgMov->setCurrentIndex(f.dbgMov->model()->index(linhaDe(f.entradas(), QString::number(idEstadia), Origem::Hospedagem), 0));
    // The hook's exception leaves dbgMovDblClick as it is thrown.
    EXPECT_THROW(f.dbgMovDblClick(), ErroSistema);
}

// Two additions from one table account, a part payment and its closing, whose
// histories differ only at their end: in the entries grid, at the screen's
// own size, each shows the end that tells them apart and its whole text as
// the row's tooltip, and every amount stays in view.
TEST_F(Movimento_, GradeMostraOFimQueDistingueDoisHistoricos)
{
    dia();
    adicao(QTime(9, 40), QStringLiteral("35.50"), u8("Conta da Mesa 1 (N.º 3): Pagamento Parcial"),
           QStringLiteral("Dinheiro"));
    adicao(QTime(9, 45), QStringLiteral("64.50"), u8("Conta da Mesa 1 (N.º 3): Conta Fechada"),
           QStringLiteral("Dinheiro"));
    TFrmMovimentoFinanceiro tela;
    // The screen is shown so the grid gets its real column widths, and processEvents lets the
    // layout settle before they are read.
    tela.show();
    calcular(tela);
    QApplication::processEvents();
    QTableView *g = tela.dbgMov;
    const QAbstractItemModel *m = g->model();
    const QString parcial = u8("Reposição de Caixa -> Conta da Mesa 1 (N.º 3): Pagamento Parcial (Dinheiro)");
    const QString fechada = u8("Reposição de Caixa -> Conta da Mesa 1 (N.º 3): Conta Fechada (Dinheiro)");
    int linhaParcial = -1, linhaFechada = -1;
    // Rows are found by the text the model shows, since the two additions differ only in their
    // last words.
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString t = m->index(r, 0).data().toString();
        if (t == parcial)
            linhaParcial = r;
        if (t == fechada)
            linhaFechada = r;
    }
    ASSERT_GE(linhaParcial, 0);
    ASSERT_GE(linhaFechada, 0);
    // What the cell shows: the history within its column, as the view cuts it.
    const int margem = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    // The text as the view would cut it, using the view's own elide mode and the first column's
    // width less the margins.
    const auto visto = [&](const QString &t) {
        return g->fontMetrics().elidedText(t, g->textElideMode(), g->columnWidth(0) - margem);
    };
    // The two cut texts must still differ and each keep its distinguishing last word, so the cut
    // cannot fall at the end.
    EXPECT_NE(visto(parcial), visto(fechada));
    EXPECT_TRUE(visto(parcial).contains(QStringLiteral("Parcial"))) << visto(parcial).toStdString();
    EXPECT_TRUE(visto(fechada).contains(QStringLiteral("Fechada"))) << visto(fechada).toStdString();
    // The whole history over any cell of its row.
    for (int c = 0; c < m->columnCount(); ++c) {
        EXPECT_EQ(m->index(linhaParcial, c).data(Qt::ToolTipRole).toString(), parcial) << c;
        EXPECT_EQ(m->index(linhaFechada, c).data(Qt::ToolTipRole).toString(), fechada) << c;
    }
    // The moment whole, and every amount column in view, its figures whole.
    for (int r = 0; r < m->rowCount(); ++r)
        EXPECT_LE(g->fontMetrics().horizontalAdvance(m->index(r, 1).data().toString()) + margem, g->columnWidth(1));
    // Columns 2 to 6 are the amount columns. Each must end inside the viewport, with no horizontal
    // scroll, and hold every figure whole.
    for (int c = 2; c <= 6; ++c) {
        SCOPED_TRACE(m->headerData(c, Qt::Horizontal).toString().toStdString());
        EXPECT_LE(g->columnViewportPosition(c) + g->columnWidth(c), g->viewport()->width());
        for (int r = 0; r < m->rowCount(); ++r)
            EXPECT_LE(g->fontMetrics().horizontalAdvance(m->index(r, c).data().toString()) + margem, g->columnWidth(c));
    }
}

TEST_F(Movimento_, RelatorioComSinaisDetalhesAlturasETotaisIguaisAosDaTela)
{
    dia();
    TFrmMovimentoFinanceiro tela;
    calcular(tela);
    // The report screen reads the dates from the global movement screen when it is built. The
    // global is set only for the construction and cleared right after.
    FrmMovimentoFinanceiro = &tela;
    tela.edtData1->setDate(kDia);
    TFrmRelMovFinanceiro f;
    FrmMovimentoFinanceiro = nullptr;
    // The movement screen's dates, not its times.
    EXPECT_EQ(f.edtData1->date(), kDia);
    EXPECT_EQ(f.edtHora1->time(), QTime(0, 0));
    EXPECT_EQ(f.edtHora2->time(), QTime(23, 59, 59));
    // Detailed mode gives each row its lines per means, which the band heights below depend on.
    f.chkDetalhado->setChecked(true);
    const Relatorio *visto = nullptr;
    QList<Relatorio::Banda> bandas;
    QString pdf = pasta() + QStringLiteral("/movimento.pdf");
    // Inside the preview, the bands are copied and the PDF is written while the report exists, and
    // the test returns 0 instead of showing the preview.
    Telas::interceptar<TFrmVisualizaRelatorio>([&](TFrmVisualizaRelatorio *v) {
        visto = &v->relatorio();
        bandas = v->relatorio().bandas();
        RelatorioPintura::gravarPdf(v->relatorio(), pdf);
        EXPECT_EQ(v->relatorio().linhaOpcoes(), u8("(De: 10/03/2026 00:00:00   Até: 10/03/2026 23:59:59)"));
        return 0;
    });
    f.btnImprimirClick();
    ASSERT_TRUE(visto);
    const DadosRelatorio &d = f.dados();
    QStringList linhas;
    // One text per report row: history, sign, total, detail lines and band height.
    for (const LinhaRelatorio &l : d.linhas)
        linhas << QStringLiteral("%1|%2|%3|%4|%5").arg(l.tipo, l.cd, l.total.formatado(), l.detalhes.join(QLatin1Char(';')))
                      .arg(l.alturaBanda);
    // Band heights grow with the detail lines: 38 for none or one, 57 for two, and 95 for the
    // stay's four (38 + 3 × 19). The report's histories drop the means suffix, NOTA prints as "A
    // Prazo", and withdrawals carry "-" and come before the advances line.
    EXPECT_EQ(linhas,
              (QStringList{u8("Reposição de Caixa -> TROCO|+|50,00|Dinheiro: R$ 50,00|38"),
                           u8("Reposição de Caixa -> AJUSTE|+|20,00|CC - Visa: R$ 20,00|38"),
                           u8("Consumo Avulso N.º 1 -> CERVEJA (2)|+|18,00|Dinheiro: R$ 18,00|38"),
                           u8("Consumo Avulso N.º 2 -> CERVEJA (1)|+|0,00||38"),
                           u8("Vários Consumos Avulsos N.º 1|+|35,00|CC - Mastercard: R$ 30,00;CC - Hipercard: R$ 5,00|57"),
                           u8("Hospedagem Fechada N.º %1 (UH 101 - ANA D'ÁVILA)|+|402,67|Dinheiro: R$ 200,00;"
                              "CC - Visa: R$ 100,00;CD - Mastercard: R$ 50,00;A Prazo: R$ 52,67|95")
                               .arg(idEstadia),
                           u8("Retirada de Caixa - SANGRIA|-|40,00|Dinheiro: R$ 40,00|38"),
                           u8("Retirada de Caixa - FORNECEDOR|-|15,00|Pix / Chq: R$ 15,00|38"),
                           u8("Pagamentos Adiantados de Hospedagens em Aberto|+|60,00||38")}));
    EXPECT_EQ(d.linhas[5].alturaHistorico, 85);
    EXPECT_EQ(d.linhas[5].alturaDetalhe, 85);
    // Printed, each row's band with its detail lines is as high as its rule,
    // or higher when its texts need more lines to be printed whole.
    QStringList impressas, esperadas;
    QList<qsizetype> linhasImpressas;
    // Adds the text bands that follow each detail band into its height, and keeps the most lines
    // any of its cells needs.
    for (const Relatorio::Banda &b : bandas) {
        if (b.tipo == Relatorio::TipoBanda::Detalhe) {
            impressas << QString::number(b.altura, 'f', 2);
            qsizetype n = 1;
            for (const QStringList &c : b.linhasCelulas)
                n = std::max(n, c.size());
            linhasImpressas << n;
        } else if (b.tipo == Relatorio::TipoBanda::Texto && !impressas.isEmpty()) {
            impressas.last() = QString::number(impressas.last().toDouble() + b.altura, 'f', 2);
        }
    }
    ASSERT_EQ(linhasImpressas.size(), d.linhas.size());
    // Expected printed height: the rule's height in mm, or, if larger, one line plus 8.5-point
    // spacing for each further line the fullest cell prints.
    for (int i = 0; i < d.linhas.size(); ++i)
        esperadas << QString::number(std::max(mmDeUnidades(d.linhas[i].alturaBanda),
                                              Relatorio::kAlturaLinha
                                                  + (linhasImpressas[i] - 1) * Relatorio::espacoLinha(8.5)),
                                     'f', 2);
    EXPECT_EQ(impressas, esperadas);
    // The rule's height holds a short history with its detail lines.
    EXPECT_EQ(impressas.first(), QString::number(mmDeUnidades(38), 'f', 2));
    EXPECT_EQ(impressas[5], QString::number(mmDeUnidades(95), 'f', 2));
    // The report's totals are the screen's.
    EXPECT_EQ(d.totalEntrada, tela.totais().totalEntradas());
    EXPECT_EQ(d.totalSaida, tela.totais().saidas);
    EXPECT_EQ(d.valorTotal().formatado(), tela.lblSaldo->text());
    // Per means: Dinheiro 268,00 = 50 + 18 + 200, Visa 120,00 = 20 + 100, and A Prazo is the
    // stay's 52,67. These eight entry lines sum to 525,67; with the 60,00 advance that is the
    // 585,67 total.
    EXPECT_EQ(d.resumo(),
              (QStringList{u8("Entrada em Dinheiro: R$ 268,00"), u8("Entrada em CC - Visa: R$ 120,00"),
                           u8("Entrada em CD - Visa: R$ 0,00"), u8("Entrada em CC - Mastercard: R$ 30,00"),
                           u8("Entrada em CD - Mastercard: R$ 50,00"), u8("Entrada em CC - Hipercard: R$ 5,00"),
                           u8("Entrada em Pix / Chq: R$ 0,00"), u8("Entrada A Prazo: R$ 52,67"),
                           u8("Saída em Dinheiro: R$ 40,00"), u8("Saída em CC - Visa: R$ 0,00"),
                           u8("Saída em CD - Visa: R$ 0,00"), u8("Saída em CC - Mastercard: R$ 0,00"),
                           u8("Saída em CD - Mastercard: R$ 0,00"), u8("Saída em CC - Hipercard: R$ 0,00"),
                           u8("Saída em Pix / Chq: R$ 15,00"),
                           u8("(*Diárias: R$ 380,00 *Despesas e Consumos: R$ 27,67 *(-)Descontos: R$ 10,00 "
                              "*(+)Acréscimos: R$ 5,00)"),
                           u8("Entradas (R$)          -          Saídas (R$)       =       Saldo Atual (R$)")}));
    // Printing logs its own operation with the report's period in ANTES.
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT FIRST 1 OPERACAO, ANTES FROM LOG ORDER BY ID_LOG DESC")).texto(QStringLiteral("ANTES")),
              u8("Relatório de Movimento Financeiro (De:10/03/2026 Até: 10/03/2026)"));

    // Read back from the PDF: both the detail lines and the closing totals.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_FAIL() << "pdftotext (poppler-utils) não instalado: rode scripts/install-deps";
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // Both a detail line ("A Prazo: R$ 52,67") and the closing figures must be found in the PDF's
    // text.
    for (const char *esperado : {"Relatório de Movimento Financeiro", "TIPO DE MOVIMENTAÇÃO", "Reposição de Caixa -> TROCO",
                                 "A Prazo: R$ 52,67", "Entrada em Dinheiro: R$", "268,00", "585,67", "530,67"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();

    // Without "Detalhado" no band keeps detail lines.
    f.chkDetalhado->setChecked(false);
    f.btnImprimirClick();
    for (const LinhaRelatorio &l : f.dados().linhas)
        EXPECT_TRUE(l.detalhes.isEmpty());

    // A period with nothing but no open stay: "Nenhum Registro Encontrado!", no preview.
    banco().executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'S' WHERE BAIXA = 'N'"));
    // A day with no rows. With no open stay left there is no advances line either, so the report
    // has nothing to print.
    f.edtData1->setDate(QDate(2025, 1, 1));
    f.edtData2->setDate(QDate(2025, 1, 1));
    visto = nullptr;
    msg->esperar(kMsgNenhumRegistro);
    f.btnImprimirClick();
    // The message box replaces the preview; the interceptor never ran.
    EXPECT_FALSE(visto);
}

// A withdrawal's reason of 300 characters over two lines, with its detail
// line, and an addition's short one: the history, the detail and the moment
// (date over time) are printed whole, the band growing for the long one and
// keeping its rule's height for the short one.
TEST_F(Movimento_, RelatorioImprimeHistoricoLongoEMomentoInteiros)
{
    const QString motivo = QStringLiteral("PAGAMENTO DO FORNECEDOR DE HORTIFRUTI DA SEMANA INTEIRA, COM A NOTA FISCAL "
                                          "123456 ENTREGUE NA RECEPÇÃO PELO MOTORISTA DA TRANSPORTADORA\n"
                                          "CONFERIDO PELA GERENTE DO TURNO DA MANHÃ, QUE GUARDOU A SEGUNDA VIA NO "
                                          "COFRE; O TROCO DE R$ 0,35 FICOU NA GAVETA DO CAIXA PRINCIPAL ATÉ O FIM");
    // The reason must fit its 300-character limit for the test to hold.
    ASSERT_LE(motivo.size(), 300);
    Movimento saida;
    saida.origem = Origem::Retirada;
    saida.momento = QDateTime(kDia, QTime(17, 45, 12));
    // 1234567 cents is printed as 12.345,67.
    saida.valor = Dinheiro::deCentavos(1234567);
    saida.identificador = QStringLiteral("7");
    saida.usuario = QStringLiteral("ADMINISTRA");
    saida.formaPag = QStringLiteral("Dinheiro");
    saida.descricao = motivo;
    // The addition copies the withdrawal and changes only its origin, its moment and a short
    // reason.
    Movimento entrada = saida;
    entrada.origem = Origem::Reposicao;
    entrada.momento = QDateTime(kDia, QTime(8, 0, 1));
    entrada.descricao = QStringLiteral("TROCO");
    // The rows are built straight from the lists in detailed mode, with no database or screen
    // involved.
    const DadosRelatorio d = montarRelatorio({entrada}, {saida}, true);
    ASSERT_EQ(d.linhas.size(), 2);
    const Relatorio rel = relatorio(d, Periodo{QDateTime(kDia, QTime(0, 0)), QDateTime(kDia, QTime(23, 59, 59))});
    QList<Relatorio::Banda> linhas;
    // Only the rows' detail bands are kept; headers and totals are left out.
    for (const Relatorio::Banda &b : rel.bandas())
        if (b.tipo == Relatorio::TipoBanda::Detalhe)
            linhas << b;
    ASSERT_EQ(linhas.size(), 2);
    // The short row: its history and detail line, the moment on two lines,
    // within the rule's height.
    EXPECT_EQ(linhas[0].linhasCelulas[0], (QStringList{u8("Reposição de Caixa -> TROCO"), "    Dinheiro: R$ 12.345,67"}));
    EXPECT_EQ(linhas[0].linhasCelulas[2], (QStringList{"10/03/2026", "08:00:01"}));
    // Two lines of history and a two-line moment fit the rule's 38 units, so the band does not
    // grow.
    EXPECT_DOUBLE_EQ(linhas[0].altura, mmDeUnidades(38));
    // The long one: every word of the history in its lines, then the detail.
    const QStringList historico = linhas[1].linhasCelulas[0];
    EXPECT_GT(historico.size(), 6);
    // With line breaks and spaces collapsed, the wrapped lines hold the whole prefix, reason and
    // detail line, with no word dropped.
    EXPECT_EQ(historico.join(QLatin1Char(' ')).simplified(),
              (QStringLiteral("Retirada de Caixa - ") + motivo + QStringLiteral(" Dinheiro: R$ 12.345,67")).simplified());
    EXPECT_EQ(linhas[1].linhasCelulas[2], (QStringList{"10/03/2026", "17:45:12"}));
    // The band is at least as high as its history lines need; the 1e-9 allows for floating-point
    // sums.
    EXPECT_GE(linhas[1].altura, Relatorio::kAlturaLinha + (historico.size() - 1) * Relatorio::espacoLinha(8.5) - 1e-9);
    // It also grows past the height the row data gave, so the band is sized by its wrapped text.
    EXPECT_GT(linhas[1].altura, mmDeUnidades(d.linhas[1].alturaBanda));
    // Column 7 is the amount and column 8 the user, each whole on one line.
    EXPECT_EQ(linhas[1].linhasCelulas[7], QStringList{"12.345,67"});
    EXPECT_EQ(linhas[1].linhasCelulas[8], QStringList{"ADMINISTRA"});

    // Read back from the PDF in the order printed: nothing cut.
    const QString texto = textoDoPdf(rel, QStringLiteral("movimento-longo.pdf"), QStringLiteral("-raw"));
    ASSERT_FALSE(texto.isEmpty());
    // No ellipsis character (U+2026) may appear: no printed text was cut.
    EXPECT_FALSE(texto.contains(QChar(0x2026))) << texto.toStdString();
    // pdftotext breaks and spaces lines its own way, so texts are compared with all whitespace
    // removed.
    const auto semBrancos = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
    for (const QString &t : {QStringLiteral("Retirada de Caixa - ") + motivo, QStringLiteral("10/03/2026 17:45:12"),
                             QStringLiteral("10/03/2026 08:00:01"), QStringLiteral("Dinheiro: R$ 12.345,67")})
        EXPECT_TRUE(semBrancos(texto).contains(semBrancos(t))) << t.toStdString() << "\n" << texto.toStdString();
}

// A day whose rows end low on a page: the totals per means, the line of the
// stays' parts and the balance are printed together on the next page, with
// no column titles above them (not half on each page under repeated titles).
TEST_F(Movimento_, RelatorioImprimeOsTotaisJuntosNumaPaginaSemTitulos)
{
    QList<Movimento> entradas;
    // 18 cash additions of 10,00 + i cents, one a minute: the last is 10,17, and together they
    // make 180,00 + 1,53 = 181,53.
    for (int i = 0; i < 18; ++i) {
        Movimento m;
        m.origem = Origem::Reposicao;
        m.momento = QDateTime(kDia, QTime(8, i, 1));
        m.valor = Dinheiro::deCentavos(1000 + i);
        m.identificador = QString::number(i + 1);
        m.usuario = QStringLiteral("JOAO");
        m.formaPag = QStringLiteral("Dinheiro");
        m.descricao = QStringLiteral("TROCO %1").arg(i + 1);
        entradas << m;
    }
    const Relatorio rel = relatorio(montarRelatorio(entradas, {}, false),
                                    Periodo{QDateTime(kDia, QTime(0, 0)), QDateTime(kDia, QTime(23, 59, 59))});
    // Summary and closing bands form the block that must not be split across pages.
    const auto doResumo = [](Relatorio::TipoBanda t) {
        return t == Relatorio::TipoBanda::Resumo || t == Relatorio::TipoBanda::Fechamento;
    };
    double alturaResumo = 0, primeiraDoResumo = 0;
    // Sums the block's height and keeps its first band's height, to check the room left on page
    // one.
    for (const Relatorio::Banda &b : rel.bandas())
        if (doResumo(b.tipo)) {
            if (alturaResumo == 0)
                primeiraDoResumo = b.altura;
            alturaResumo += b.altura;
        }
    const QList<Relatorio::Pagina> pags = rel.paginas();
    ASSERT_EQ(pags.size(), 2);
    // The rows end where the page could hold part of the totals, not all.
    const Relatorio::Banda &ultimaLinha = pags[0].bandas.last();
    ASSERT_EQ(ultimaLinha.tipo, Relatorio::TipoBanda::Detalhe);
    // Room left on page one below the last row, down to the bottom margin.
    const double resto = rel.tamanhoPagina().height() - Relatorio::kMargem - (ultimaLinha.topo + ultimaLinha.altura);
    // There is room for the first summary band but not the whole block. That is the case where the
    // block must move whole to page two.
    ASSERT_GT(resto, primeiraDoResumo);
    ASSERT_LT(resto, alturaResumo);
    // Page two: the 15 totals per means and the three closing lines, alone.
    QList<Relatorio::TipoBanda> tipos;
    for (const Relatorio::Banda &b : pags[1].bandas)
        tipos << b.tipo;
    // Page two holds only the 15 totals per means (8 entries, 7 exits) and three closing bands,
    // with no column titles.
    QList<Relatorio::TipoBanda> esperados(15, Relatorio::TipoBanda::Resumo);
    esperados << Relatorio::TipoBanda::Fechamento << Relatorio::TipoBanda::Fechamento << Relatorio::TipoBanda::Fechamento;
    EXPECT_EQ(tipos, esperados);

    // Read back from the PDF, page by page.
    QStringList paginas = textoDoPdf(rel, QStringLiteral("movimento-totais.pdf"), QStringLiteral("-layout"))
                              .split(QLatin1Char('\f'));
    while (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(u8("TIPO DE MOVIMENTAÇÃO")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("10,17"))); // the last row
    for (const char *total : {"Entrada em Dinheiro: R$", "Saída em Pix / Chq: R$", "(*Diárias: R$",
                              "Saldo Atual (R$)", "181,53"}) {
        EXPECT_TRUE(paginas[1].contains(u8(total))) << total << "\n" << paginas[1].toStdString();
        EXPECT_FALSE(paginas[0].contains(u8(total))) << total;
    }
    EXPECT_FALSE(paginas[1].contains(u8("TIPO DE MOVIMENTAÇÃO"))) << paginas[1].toStdString();
    // Page two is numbered like any other page even though it has no titles.
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Pág. 2")));
}

TEST_F(Movimento_, RibbonAbreAsQuatroTelasEOImprimirDoMovimentoAbreORelatorio)
{
    // The registrar also sets the hooks of other screens: they are put back after.
    const auto notas = TFrmRetiraDinheiro::abrirNotas;
    const auto mapa = MapaUH::ganchos().despesasAvulsas;
    const auto lista = ListaEstadias::despesasAvulsas;
    // Restores the three hooks in its destructor, so they come back even when an assertion ends
    // the test early.
    struct Repor {
        std::function<void()> n, m, l;
        ~Repor()
        {
            TFrmRetiraDinheiro::abrirNotas = n;
            MapaUH::ganchos().despesasAvulsas = m;
            ListaEstadias::despesasAvulsas = l;
        }
    } repor{notas, mapa, lista};
    // Records the commands the finance module registers, so they can be run by handler name.
    RegistroGravado r;
    Financas::registrarComandos(r);
    QStringList abertas;
    // Makes an interceptor that records a screen's name and rejects it, with no screen shown.
    const auto contar = [&abertas](const char *nome) {
        return [&abertas, nome](QDialog *) {
            abertas << QString::fromUtf8(nome);
            return int(QDialog::Rejected);
        };
    };
    // The intercepted movement screen clicks its own Imprimir. The report screen that opens is
    // intercepted too and records the date it received.
    Telas::interceptar<TFrmMovimentoFinanceiro>([&](TFrmMovimentoFinanceiro *t) {
        abertas << QStringLiteral("movimento");
        // Its "Imprimir" opens the report with the screen's dates.
        t->edtData1->setDate(kDia);
        t->btnImprimir->click();
        return int(QDialog::Rejected);
    });
    Telas::interceptar<TFrmRelMovFinanceiro>([&](TFrmRelMovFinanceiro *t) {
        abertas << QStringLiteral("relatório ") + t->edtData1->date().toString(QStringLiteral("dd/MM/yyyy"));
        return int(QDialog::Rejected);
    });
    Telas::interceptar<TFrmGrafFinanceiro>(std::function<int(TFrmGrafFinanceiro *)>(contar("gráficos")));
    Telas::interceptar<TFrmRelOsMaisMais>(std::function<int(TFrmRelOsMaisMais *)>(contar("os mais mais")));
    // Each of the four handlers must be registered and run.
    for (const char *h : {"btnMovimentoFinanceiroClick", "btnRelMovFinanceiroClick", "btnGrafFinanceiroClick",
                          "btnRelOsMaisMaisClick"})
        EXPECT_TRUE(r.executar(QString::fromLatin1(h))) << h;
    // Order of openings: the movement screen, the report opened from it with its date, the report
    // opened directly, then the other two screens.
    EXPECT_EQ(abertas, (QStringList{u8("movimento"), u8("relatório 10/03/2026"), u8("relatório 10/12/2026"),
                                    u8("gráficos"), u8("os mais mais")}));
}
