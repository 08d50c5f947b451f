// Withdrawals and additions: every means with its balance, row and log line,
// the refusals, the amounts typed, a double "Confirmar", and two
// workstations taking the last money of a balance at the same moment.
#include "base/Relogio.h"
#include "base/Telas.h"
#include "finance/Caixa.h"
#include "finance/MovimentoFinanceiro.h"
#include "finance/UnitCaixa.h"
#include "finance/UnitRetiraDinheiro.h"
#include "support/TelasTeste.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>

#include <atomic>

namespace {

// Wraps QString::fromUtf8 so that expected texts with accents (ç, ã, é) compare as the same
// Unicode strings the screens and the database return.
QString u8(const char *t) { return QString::fromUtf8(t); }

// Fixture on top of TelasTeste. Its helpers seed an open shift, read balances and rows back as
// formatted text, and drive a TFrmRetiraDinheiro the way a user would.
class RetiradaTeste : public TelasTeste {
protected:
    void TearDown() override
    {
        // The last test points the global FrmCaixa at a TFrmCaixa that lives on that test's stack.
        // Clearing it here, before the base teardown, keeps later code from reaching a destroyed
        // list.
        FrmCaixa = nullptr;
        TelasTeste::TearDown();
    }
    // The open shift with the same balance in every means.
    qint64 turnoAberto(const QString &saldo)
    {
        // The column list and the values grow together. First come four fixed columns, then one
        // column per means from meiosCaixa(), each given the same amount converted by
        // Dinheiro::deTextoOuErro(saldo).paraBanco().
        QString sql = QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO");
        Valores v{QDate(2026, 12, 10), QTime(8, 0), 1, QStringLiteral("ADMIN")};
        for (const DadosMeioCaixa &m : meiosCaixa()) {
            sql += QStringLiteral(", ") + m.coluna;
            v << Dinheiro::deTextoOuErro(saldo).paraBanco();
        }
        // One "?" plus v.size() - 1 copies of ", ?". With the four fixed values and eight means
        // that is 12 placeholders. RETURNING hands back the new ID_CAIXA.
        sql += QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(v.size() - 1)
            + QStringLiteral(") RETURNING ID_CAIXA");
        return banco().ler(sql, v).inteiro(QStringLiteral("ID_CAIXA"));
    }
    QString saldo(MeioCaixa m)
    {
        // Reads the means' column from the shift whose DATA_FECHA is null, the open one, and
        // formats it like "1.304,31".
        return banco()
            .ler(QStringLiteral("SELECT %1 FROM CAIXA WHERE DATA_FECHA IS NULL").arg(dadosMeio(m).coluna))
            .dinheiro(dadosMeio(m).coluna)
            .formatado();
    }
    QStringList saldos()
    {
        // The balances come in meiosCaixa() order. Tests index this list by int(meio), which
        // assumes that order matches the enum.
        QStringList s;
        for (const DadosMeioCaixa &m : meiosCaixa())
            s << saldo(m.meio);
        return s;
    }
    // Rows of RET_CAIXA or ADIC_CAIXA: "dd/MM/yyyy hh:mm:ss|valor|tipo|usuario|descrição".
    QStringList linhas(const QString &tabela)
    {
        // Any table other than RET_CAIXA is read with the ADIC_CAIXA column names.
        const bool ret = tabela == QLatin1String("RET_CAIXA");
        QStringList r;
        // Ordering by the id column gives the rows in the order they were written.
        for (const Linha &l : banco().lerTodas(
                 QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(tabela, ret ? "ID_RET_CAIXA" : "ID_ADIC_CAIXA")))
            r << l.data(ret ? "DATA_RET" : "DATA_ADIC").toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
                    + l.hora(ret ? "HORA_RET" : "HORA_ADIC").toString(QStringLiteral("hh:mm:ss")) + QLatin1Char('|')
                    + l.dinheiro(QStringLiteral("VALOR")).formatado() + QLatin1Char('|') + l.texto(QStringLiteral("TIPO"))
                    + QLatin1Char('|') + l.texto(QStringLiteral("USUARIO")) + QLatin1Char('|')
                    + l.texto(QStringLiteral("DESCRICAO"));
        return r;
    }
    // One operation on the screen: the operation, the means, the amount and the reason.
    void preencher(TFrmRetiraDinheiro &f, Caixa::Operacao op, MeioCaixa meio, const QString &valor,
                   const QString &obs)
    {
        (op == Caixa::Operacao::Retirar ? f.btnRetirar : f.btnAdicionar)->click();
        // The operation is clicked before the means because choosing an operation clears the
        // means. The means is clicked before the amount and the reason because choosing a means
        // resets the amount to "0,00" and empties the reason (see EscolhaDaOperacaoEDoMeio).
        f.rbMeios[int(meio)]->click();
        f.edtValor->setText(valor);
        f.mmObs->setPlainText(obs);
    }
};

} // namespace

// For each means, one dialog withdraws 30,25 and another adds 1.234,56. Each dialog is destroyed
// at the end of its block. The test then checks that only that means' balance moved, and checks
// every row and log line at the end.
TEST_F(RetiradaTeste, CadaMeioComSaldoLinhaERegistro)
{
    turnoAberto(QStringLiteral("100,00"));
    QStringList esperadoRet, esperadoAdic, esperadoLog;
    for (const DadosMeioCaixa &m : meiosCaixa()) {
        // APrazo has no radio among the seven in rbMeios, and its button is disabled, so it cannot
        // be chosen here.
        if (m.meio == MeioCaixa::APrazo)
            continue;
        SCOPED_TRACE(m.escolha.toStdString());
        const QStringList antes = saldos();
        {
            TFrmRetiraDinheiro f;
            preencher(f, Caixa::Operacao::Retirar, m.meio, QStringLiteral("30,25"), QStringLiteral("Sangria do turno"));
            EXPECT_EQ(f.lblOp->text(), QStringLiteral("Retirar ") + m.escolha);
            // esperar queues the message the confirmation must show. The fixture's msg answers it
            // instead of opening a real box.
            msg->esperar(u8("Retirada Realizada com Sucesso!"));
            f.btnConfirmarClick();
            EXPECT_EQ(f.result(), QDialog::Accepted);
        }
        // Advancing the clock one second after each operation gives every row a distinct time,
        // which the expected rows below rely on.
        Relogio::avancar(1);
        {
            TFrmRetiraDinheiro f;
            preencher(f, Caixa::Operacao::Adicionar, m.meio, QStringLiteral("1.234,56"), QStringLiteral("Troco"));
            EXPECT_EQ(f.lblOp->text(), QStringLiteral("Adicionar ") + m.escolha);
            msg->esperar(u8("Reposição Realizada com Sucesso!"));
            f.btnConfirmarClick();
        }
        Relogio::avancar(1);
        // Only this means changed: 100,00 - 30,25 + 1.234,56.
        QStringList depois = antes;
        // 100,00 - 30,25 = 69,75, and 69,75 + 1.234,56 = 1.304,31.
        depois[int(m.meio)] = QStringLiteral("1.304,31");
        EXPECT_EQ(saldos(), depois);
        const int i = int(m.meio);
        // Each means takes two seconds: the withdrawal at 2*i and the addition at 2*i+1. For
        // example, i = 2 gives 10:00:04 and 10:00:05. The formula only lines up if APrazo, which
        // is skipped, comes after every other means.
        esperadoRet << QStringLiteral("10/12/2026 10:00:%1|30,25|").arg(2 * i, 2, 10, QLatin1Char('0')) + m.tipo
                + QStringLiteral("|ADMIN|Sangria do turno");
        esperadoAdic << QStringLiteral("10/12/2026 10:00:%1|1.234,56|").arg(2 * i + 1, 2, 10, QLatin1Char('0'))
                + m.tipo + QStringLiteral("|ADMIN|Troco");
        esperadoLog << QStringLiteral("ADMIN|Retirou 30,25 do Caixa em ") + m.tipo + QStringLiteral("! (Sangria do turno)")
                    << u8("ADMIN|Realizou Reposição de 1.234,56 ao Caixa em ") + m.tipo + QStringLiteral("! (Troco)");
    }
    EXPECT_EQ(linhas(QStringLiteral("RET_CAIXA")), esperadoRet);
    EXPECT_EQ(linhas(QStringLiteral("ADIC_CAIXA")), esperadoAdic);
    EXPECT_EQ(logs(), esperadoLog);
    // Index 2 is the withdrawal of the second means. Its tipo, "Cartão de Crédito - Visa", differs
    // from its radio text, "Crédito - Visa", and this line pins that tipo.
    EXPECT_EQ(esperadoLog[2], u8("ADMIN|Retirou 30,25 do Caixa em Cartão de Crédito - Visa! (Sangria do turno)"));
}

TEST_F(RetiradaTeste, RecusasNaoGravamNada)
{
    turnoAberto(QStringLiteral("50,00"));
    // This puts the Hipercard balance at -1,00 in every CAIXA row, so one case can withdraw from a
    // negative balance.
    banco().executar(QStringLiteral("UPDATE CAIXA SET ATUAL_HIPER = -1"));
    struct Caso {
        const char *nome;
        MeioCaixa meio;
        const char *valor;
        const char *obs;
        QStringList mensagens;
    };
    // Dinheiro is refused with two messages, cards with one. On Hipercard, even 0,00 is refused
    // while the balance is negative. A blank reason is refused whatever its whitespace.
    const Caso casos[] = {
        {"dinheiro, um centavo acima do saldo", MeioCaixa::Dinheiro, "50,01", "x",
         {u8("Saldo Insuficiente no CAIXA!"), u8("Valor Inexistente em Dinheiro!")}},
        {"cartão, um centavo acima do saldo", MeioCaixa::DebitoMaster, "50,01", "x",
         {u8("Valor Inexistente em Débito - Mastercard!")}},
        {"cartão com saldo negativo", MeioCaixa::Hipercard, "0,01", "x",
         {u8("Valor Inexistente em Crédito - Hipercard!")}},
        {"sem motivo", MeioCaixa::PixChq, "10,00", "", {u8("Informe o Motivo da Operação para Controle!")}},
        {"motivo só de espaços", MeioCaixa::PixChq, "10,00", "  \n ", {u8("Informe o Motivo da Operação para Controle!")}},
        {"valor zero de cartão com saldo negativo", MeioCaixa::Hipercard, "0,00", "x",
         {u8("Valor Inexistente em Crédito - Hipercard!")}},
        {"valor negativo", MeioCaixa::CreditoVisa, "-50", "x",
         {u8("Valor Inválido! Informe o Valor sem Sinal: a Operação (Adicionar ou Retirar) já Indica o Sentido.")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TFrmRetiraDinheiro f;
        // Shown and activated so the focus check below reports a real focused widget.
        f.show();
        ativar(&f);
        preencher(f, Caixa::Operacao::Retirar, c.meio, QString::fromUtf8(c.valor), QString::fromUtf8(c.obs));
        for (const QString &m : c.mensagens)
            msg->esperar(m);
        f.btnConfirmarClick();
        // Zero pending means every expected message was shown, in the queued order.
        EXPECT_EQ(msg->pendentes(), 0);
        // The screen stays with what was typed, to be corrected.
        EXPECT_FALSE(f.result() == QDialog::Accepted);
        EXPECT_EQ(f.edtValor->text(), QString::fromUtf8(c.valor));
        // After trimming, a blank reason sends focus to mmObs. Every other refusal here sends it
        // back to edtValor.
        EXPECT_EQ(focado(), QString::fromUtf8(c.obs).trimmed().isEmpty() ? static_cast<QWidget *>(f.mmObs)
                                                                         : static_cast<QWidget *>(f.edtValor));
    }
    // Nothing moved: every means is still at 50,00, and Hipercard keeps its -1,00.
    EXPECT_EQ(saldos(), (QStringList{"50,00", "50,00", "50,00", "50,00", "50,00", "-1,00", "50,00", "50,00"}));
    EXPECT_TRUE(linhas(QStringLiteral("RET_CAIXA")).isEmpty());
    EXPECT_TRUE(logs().isEmpty());

    // The whole balance can go, leaving zero.
    TFrmRetiraDinheiro f;
    // Exactly the balance is allowed: 50,00 leaves 0,00, where 50,01 above was refused.
    preencher(f, Caixa::Operacao::Retirar, MeioCaixa::Dinheiro, QStringLiteral("50,00"), QStringLiteral("x"));
    msg->esperar(u8("Retirada Realizada com Sucesso!"));
    f.btnConfirmarClick();
    EXPECT_EQ(saldo(MeioCaixa::Dinheiro), QStringLiteral("0,00"));
}

// The amount the screen starts with, "0,00", books a zero movement without a
// reason: the balance is touched in the same transaction, the row is written
// and the financial movement reads it; any other writing of zero needs one.
TEST_F(RetiradaTeste, ValorZeroSemMotivoGravaMovimentoZero)
{
    turnoAberto(QStringLiteral("10,00"));
    struct Caso {
        Caixa::Operacao op;
        MeioCaixa meio;
        const char *valor;
        const char *obs;
        const char *log;
    };
    // The untouched "0,00", even padded with spaces, passes without a reason and logs "()". A
    // typed "0" passes only with a reason.
    const Caso casos[] = {
        {Caixa::Operacao::Retirar, MeioCaixa::Dinheiro, "0,00", "", "ADMIN|Retirou 0,00 do Caixa em Dinheiro! ()"},
        {Caixa::Operacao::Adicionar, MeioCaixa::CreditoVisa, "0,00", "",
         "ADMIN|Realizou Reposição de 0,00 ao Caixa em Cartão de Crédito - Visa! ()"},
        {Caixa::Operacao::Retirar, MeioCaixa::PixChq, " 0,00 ", "", "ADMIN|Retirou 0,00 do Caixa em Pix / Chq! ()"},
        {Caixa::Operacao::Adicionar, MeioCaixa::Dinheiro, "0", "Conferência",
         "ADMIN|Realizou Reposição de 0,00 ao Caixa em Dinheiro! (Conferência)"},
    };
    {
        // Zero written otherwise is not the untouched amount: it needs a reason.
        TFrmRetiraDinheiro f;
        // "0" parses to zero but is not the untouched text, so the reason is demanded and no row
        // is written.
        preencher(f, Caixa::Operacao::Retirar, MeioCaixa::Dinheiro, QStringLiteral("0"), QString());
        msg->esperar(u8("Informe o Motivo da Operação para Controle!"));
        f.btnConfirmarClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RET_CAIXA")), 0);
    }
    QStringList esperadoLog;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.log);
        TFrmRetiraDinheiro f;
        preencher(f, c.op, c.meio, QString::fromUtf8(c.valor), QString::fromUtf8(c.obs));
        msg->esperar(c.op == Caixa::Operacao::Retirar ? u8("Retirada Realizada com Sucesso!")
                                                      : u8("Reposição Realizada com Sucesso!"));
        f.btnConfirmarClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(f.result(), QDialog::Accepted);
        esperadoLog << u8(c.log);
        // One second per case gives the rows 10:00:00 to 10:00:03.
        Relogio::avancar(1);
    }
    // Zero movements leave every balance at 10,00.
    EXPECT_EQ(saldos(), (QStringList{"10,00", "10,00", "10,00", "10,00", "10,00", "10,00", "10,00", "10,00"}));
    EXPECT_EQ(linhas(QStringLiteral("RET_CAIXA")),
              (QStringList{"10/12/2026 10:00:00|0,00|Dinheiro|ADMIN|", "10/12/2026 10:00:02|0,00|Pix / Chq|ADMIN|"}));
    EXPECT_EQ(linhas(QStringLiteral("ADIC_CAIXA")),
              (QStringList{u8("10/12/2026 10:00:01|0,00|Cartão de Crédito - Visa|ADMIN|"),
                           u8("10/12/2026 10:00:03|0,00|Dinheiro|ADMIN|Conferência")}));
    EXPECT_EQ(logs(), esperadoLog);

    // The financial movement reads the zero rows like any other.
    const MovimentoFinanceiro::Periodo p{QDateTime(QDate(2026, 12, 10), QTime(0, 0)),
                                         QDateTime(QDate(2026, 12, 10), QTime(23, 59, 59))};
    const QList<MovimentoFinanceiro::Movimento> saidas = MovimentoFinanceiro::lerSaidas(banco(), p);
    // The two zero withdrawals come back as two outflows, the Dinheiro one first, each with a zero
    // Dinheiro value.
    ASSERT_EQ(saidas.size(), 2);
    EXPECT_EQ(saidas[0].formaPag, QStringLiteral("Dinheiro"));
    EXPECT_EQ(saidas[0].valor, Dinheiro());
    int reposicoes = 0;
    // Entradas can hold other origins. Only Reposicao is counted, each match adding one through
    // the bool.
    for (const MovimentoFinanceiro::Movimento &m : MovimentoFinanceiro::lerEntradas(banco(), p))
        reposicoes += m.origem == MovimentoFinanceiro::Origem::Reposicao;
    EXPECT_EQ(reposicoes, 2);

    // Without an open shift a zero movement is refused like any other.
    banco().executar(QStringLiteral("UPDATE CAIXA SET DATA_FECHA = ?"), {QDate(2026, 12, 10)});
    TFrmRetiraDinheiro f;
    preencher(f, Caixa::Operacao::Adicionar, MeioCaixa::Dinheiro, QStringLiteral("0,00"), QString());
    msg->esperar(TextosCaixa::SemCaixaUnico);
    f.btnConfirmarClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ADIC_CAIXA")), 2);
}

TEST_F(RetiradaTeste, ValoresDigitados)
{
    struct Caso {
        const char *texto;
        const char *valor; // "" = refused
        const char *mensagem;
    };
    const char *invalido = "Valor Inválido! Informe o Valor em Reais, como 1.234,56.";
    // Accepted forms use dots only as groups of three, a comma with one or two decimals (12,5
    // becomes 12,50), an optional "R$" and surrounding spaces. Refused forms include a dot used as
    // a decimal point, bad or zero-led groups, three decimals, an explicit "+", a bare comma side
    // and inner spaces. The largest amount is 9.999.999.999.999,99.
    const Caso casos[] = {
        {"1.234,56", "1.234,56", ""},
        {"1234,56", "1.234,56", ""},
        {" 1234 ", "1.234,00", ""},
        {"R$ 12,5", "12,50", ""},
        {"1.000.000,00", "1.000.000,00", ""},
        {"1234.56", "", invalido},
        {"12,3,4", "", invalido},
        {"1.23,00", "", invalido},
        {"abc", "", invalido},
        {"0,001", "", invalido},
        {"0.500", "", invalido},
        {"01.000,00", "", invalido},
        {"+5", "", invalido},
        {",5", "", invalido},
        {"5,", "", invalido},
        {"1 5", "", invalido},
        {"99999999999999", "", invalido},
        {"10.000.000.000.000,00", "", invalido},
        {"9.999.999.999.999,99", "9.999.999.999.999,99", ""},
        {"-5", "", "Valor Inválido! Informe o Valor sem Sinal: a Operação (Adicionar ou Retirar) já Indica o Sentido."},
        {"", "", "Informe o Valor da Operação!"},
        {"0,00", "0,00", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const Caixa::LeituraValor l = Caixa::lerValor(QString::fromUtf8(c.texto));
        // A refused text leaves l.valor empty, and the message says why.
        EXPECT_EQ(l.valor ? l.valor->formatado() : QString(), QString::fromUtf8(c.valor));
        EXPECT_EQ(l.mensagem, QString::fromUtf8(c.mensagem));
    }

    // On screen: shown as money when left, typed without thousands dots,
    // left as typed when it is not an amount.
    turnoAberto(QStringLiteral("10,00"));
    TFrmRetiraDinheiro f;
    f.show();
    ativar(&f);
    preencher(f, Caixa::Operacao::Adicionar, MeioCaixa::Dinheiro, QStringLiteral("1234,5"), QStringLiteral("x"));
    // Leaving the field formats it as money. Entering it again drops the thousands dots, so 1234,5
    // becomes 1.234,50 and then 1234,50.
    focar(f.edtValor, false);
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("1.234,50"));
    focar(f.edtValor, true);
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("1234,50"));
    f.edtValor->setText(QStringLiteral("-50"));
    focar(f.edtValor, false);
    // Text that is not an amount is left as typed. An empty field becomes "0,00".
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("-50"));
    f.edtValor->clear();
    focar(f.edtValor, false);
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("0,00"));

    // Enter in the amount confirms; a minus typed before it never turns an
    // addition into a withdrawal or the other way round.
    f.edtValor->setText(QStringLiteral("-5"));
    f.edtValor->setFocus();
    msg->esperar(Caixa::kMsgValorNegativo);
    // Enter on the amount confirms. The -5 is refused with kMsgValorNegativo and the balance stays
    // at 10,00, while the same screen then adds 5 and reaches 15,00.
    tecla(f.edtValor, Qt::Key_Return);
    EXPECT_EQ(saldo(MeioCaixa::Dinheiro), QStringLiteral("10,00"));
    f.edtValor->setText(QStringLiteral("5"));
    msg->esperar(u8("Reposição Realizada com Sucesso!"));
    tecla(f.edtValor, Qt::Key_Return);
    EXPECT_EQ(saldo(MeioCaixa::Dinheiro), QStringLiteral("15,00"));
}

TEST_F(RetiradaTeste, EscolhaDaOperacaoEDoMeio)
{
    turnoAberto(QStringLiteral("10,00"));
    TFrmRetiraDinheiro f;
    // Until an operation is chosen, the means group, the amount, the reason and Confirmar are all
    // disabled.
    EXPECT_EQ(f.windowTitle(), u8("Operações Financeiras"));
    EXPECT_EQ(f.lblOp->text(), QStringLiteral("-"));
    EXPECT_FALSE(f.rgMeios->isEnabled());
    EXPECT_FALSE(f.btnConfirmar->isEnabled());
    EXPECT_FALSE(f.edtValor->isEnabled() || f.mmObs->isEnabled());
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(f.btnAPrazo->isEnabled()); // no bills screen in this build
    QStringList meios;
    for (QRadioButton *rb : f.rbMeios)
        meios << rb->text();
    // Seven radios. APrazo, the eighth means, has only btnAPrazo.
    EXPECT_EQ(meios, (QStringList{"Dinheiro", u8("Crédito - Visa"), u8("Débito - Visa"), u8("Crédito - Mastercard"),
                                  u8("Débito - Mastercard"), u8("Crédito - Hipercard"), "Pix / Chq"}));

    f.btnRetirarClick();
    EXPECT_EQ(f.lblOp->text(), QStringLiteral("Retirar "));
    EXPECT_TRUE(f.rgMeios->isEnabled());
    f.rbMeios[2]->click();
    EXPECT_EQ(f.lblOp->text(), u8("Retirar Débito - Visa"));
    // Once a means is chosen, the group locks, and the amount, the reason and Confirmar open.
    EXPECT_FALSE(f.rgMeios->isEnabled());
    EXPECT_TRUE(f.btnConfirmar->isEnabled() && f.edtValor->isEnabled() && f.mmObs->isEnabled());
    f.edtValor->setText(QStringLiteral("3,00"));
    f.mmObs->setPlainText(QStringLiteral("motivo"));

    // Another operation: the choice is gone and "Confirmar" waits for a new
    // one; what was typed stays until then.
    f.btnAdicionarClick();
    EXPECT_EQ(f.lblOp->text(), QStringLiteral("Adicionar "));
    EXPECT_FALSE(f.meioEscolhido().has_value());
    EXPECT_FALSE(f.btnConfirmar->isEnabled());
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("3,00"));
    EXPECT_EQ(f.mmObs->toPlainText(), QStringLiteral("motivo"));
    // No means is chosen, so no message is expected. The empty mostradas() at the end shows that
    // nothing was displayed.
    f.btnConfirmarClick(); // nothing chosen: nothing happens
    f.rbMeios[0]->click();
    EXPECT_EQ(f.lblOp->text(), QStringLiteral("Adicionar Dinheiro"));
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(f.mmObs->toPlainText().isEmpty());

    // The reason holds at most 300 characters, line breaks included.
    f.mmObs->setPlainText(QString(299, QLatin1Char('a')) + QStringLiteral("\nbc"));
    EXPECT_EQ(f.mmObs->toPlainText().size(), 300);
    EXPECT_TRUE(msg->mostradas().isEmpty());
}

TEST_F(RetiradaTeste, MotivoGuardadoComoDigitado)
{
    turnoAberto(QStringLiteral("10,00"));
    // An apostrophe, an accented letter and a line break must reach the row and the log unchanged.
    const QString motivo = u8("Pagamento a D'ÁVILA\nsegunda linha");
    TFrmRetiraDinheiro f;
    preencher(f, Caixa::Operacao::Retirar, MeioCaixa::PixChq, QStringLiteral("1,00"), motivo);
    msg->esperar(u8("Retirada Realizada com Sucesso!"));
    f.btnConfirmarClick();
    // After success the reason stays on screen as typed.
    EXPECT_EQ(f.mmObs->toPlainText(), motivo);
    EXPECT_EQ(linhas(QStringLiteral("RET_CAIXA")), QStringList{u8("10/12/2026 10:00:00|1,00|Pix / Chq|ADMIN|") + motivo});
    EXPECT_EQ(logs(), QStringList{u8("ADMIN|Retirou 1,00 do Caixa em Pix / Chq! (") + motivo + QLatin1Char(')')});
}

TEST_F(RetiradaTeste, ConfirmarDuasVezesLancaUmaVez)
{
    turnoAberto(QStringLiteral("100,00"));
    TFrmRetiraDinheiro f;
    preencher(f, Caixa::Operacao::Retirar, MeioCaixa::Dinheiro, QStringLiteral("10,00"), QStringLiteral("x"));
    // The second press arrives while the success message of the first is open.
    bool segundo = false;
    // This handler replaces the queued messages. Every message shown must be the success text, and
    // the first one presses Confirmar again from inside itself.
    Mensagem::definirManipulador([&](const Mensagem::Pedido &p) {
        EXPECT_EQ(p.texto, u8("Retirada Realizada com Sucesso!"));
        if (!segundo) {
            segundo = true;
            f.btnConfirmarClick();
        }
        return Mensagem::Ok;
    });
    f.btnConfirmarClick();
    // A third press, after the first has completed. Only one row, one log line and one deduction
    // of 10,00 may result.
    f.btnConfirmarClick();
    EXPECT_TRUE(segundo);
    EXPECT_EQ(saldo(MeioCaixa::Dinheiro), QStringLiteral("90,00"));
    EXPECT_EQ(linhas(QStringLiteral("RET_CAIXA")).size(), 1);
    EXPECT_EQ(logs().size(), 1);
}

TEST_F(RetiradaTeste, SemTurnoAbertoNadaELancado)
{
    for (MeioCaixa m : {MeioCaixa::Dinheiro, MeioCaixa::CreditoVisa}) {
        for (Caixa::Operacao op : {Caixa::Operacao::Adicionar, Caixa::Operacao::Retirar}) {
            // Calls Caixa::operar directly, without the screen. With no shift open, each pair must
            // fail with exactly one warning.
            const Caixa::ResultadoOperacao r = Caixa::operar(DM->Conexao, op, m, QStringLiteral("1,00"), QStringLiteral("x"));
            EXPECT_FALSE(r.feito);
            ASSERT_EQ(r.avisos.size(), 1);
            EXPECT_EQ(r.avisos[0].texto, u8("Necessário Abrir o Caixa para Funcionamento do Sistema!"));
        }
    }
    EXPECT_TRUE(linhas(QStringLiteral("RET_CAIXA")).isEmpty());
    EXPECT_TRUE(linhas(QStringLiteral("ADIC_CAIXA")).isEmpty());
    EXPECT_TRUE(logs().isEmpty());
}

TEST_F(RetiradaTeste, DuasEstacoesRetirandoOUltimoDinheiro)
{
    // The other workstation takes the whole balance and has not committed
    // yet; ours waits for it, is told of the conflict, runs again and finds
    // nothing left. The balance never goes below zero.
    for (MeioCaixa meio : {MeioCaixa::Dinheiro, MeioCaixa::CreditoMaster}) {
        SCOPED_TRACE(dadosMeio(meio).escolha.toStdString());
        // The loop reuses the database, so the shift and the log from the previous means are
        // cleared first.
        banco().executar(QStringLiteral("DELETE FROM CAIXA"));
        banco().executar(QStringLiteral("DELETE FROM LOG"));
        turnoAberto(QStringLiteral("100,00"));
        std::atomic<bool> segurando{false};
        std::atomic<int> outra{-1};
        const QString caminho = banco().caminho();
        std::unique_ptr<QThread> t(QThread::create([&] {
            // A second named connection to the same database file, so its transaction is separate
            // from DM->Conexao.
            ConexaoBanco c(QStringLiteral("OutraEstacao"), caminho);
            c.conectar();
            c.iniciarTransacao();
            outra = AtualizarSaldoCaixa(c, meio, false, Dinheiro::deReais(100));
            // Set only after the update inside the open transaction, so the main thread starts
            // operar while that change is still uncommitted.
            segurando = true;
            // Holds the transaction open for 400 ms before committing, which makes operar meet the
            // conflict.
            QThread::msleep(400);
            c.confirmarTransacao();
        }));
        t->start();
        while (!segurando)
            QThread::msleep(5);
        const Caixa::ResultadoOperacao r =
            Caixa::operar(DM->Conexao, Caixa::Operacao::Retirar, meio, QStringLiteral("100,00"), QStringLiteral("sangria"));
        // Waiting for the thread ensures the other commit has happened before the balance is read.
        t->wait();
        EXPECT_EQ(outra, 1);
        EXPECT_FALSE(r.feito);
        // Only the last warning is checked, because others, such as a conflict notice, may come
        // before it.
        EXPECT_EQ(r.avisos.last().texto, QStringLiteral("Valor Inexistente em ") + dadosMeio(meio).escolha + "!");
        // Only the other workstation's 100,00 came out; the balance ends at 0,00, not -100,00.
        EXPECT_EQ(saldo(meio), QStringLiteral("0,00"));
        EXPECT_TRUE(linhas(QStringLiteral("RET_CAIXA")).isEmpty());
        EXPECT_TRUE(logs().isEmpty());
    }
}

TEST_F(RetiradaTeste, ListaDoCaixaAbreAsOperacoesERecarrega)
{
    turnoAberto(QStringLiteral("0,00"));
    TFrmCaixa lista;
    // The operations screen reloads this list through the global FrmCaixa, so it must point here.
    // TearDown clears it.
    FrmCaixa = &lista;
    lista.reabrir();
    ASSERT_FALSE(lista.btnOperacoes->isHidden());
    EXPECT_EQ(lista.lblStatusDinheiro->text(), u8("Dinheiro  -  R$ 0,00"));
    // The dialog is intercepted: this lambda drives it, and its return value becomes the dialog's
    // result.
    Telas::interceptar<TFrmRetiraDinheiro>([&](TFrmRetiraDinheiro *f) {
        preencher(*f, Caixa::Operacao::Adicionar, MeioCaixa::Dinheiro, QStringLiteral("250,00"),
                  QStringLiteral("Fundo de troco"));
        msg->esperar(u8("Reposição Realizada com Sucesso!"));
        f->btnConfirmarClick();
        // Reloaded before the screen closes.
        EXPECT_EQ(lista.lblStatusDinheiro->text(), u8("Dinheiro  -  R$ 250,00"));
        return f->result();
    });
    lista.btnOperacoesClick();
    // The total status follows the reload: 250,00, with every other means at 0,00.
    EXPECT_EQ(lista.lblStatus->text(), u8("Saldo Atual do Caixa  -  R$ 250,00"));
}
