// The payment screen of the check-out: the amount due in the heading and the
// cash box, the change, the discount and the addition, its refusals with
// their exact texts, the messages after a confirmed check-out, and the road
// from the stay form's "Fechar Conta (Walk-Out)" to the statement.
#include "base/Relogio.h"
#include "base/Telas.h"
#include "stays/UnitCadWalkIn.h"
#include "stays/UnitFormaPag.h"
#include "stays/UnitWalkIn.h"
#include "support/TelasTeste.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The fixed day of every test. SetUp pins the clock to 11:30 on it, and `estadia` starts each stay
// the day before, so each stay has one night ending today.
const QDate kHoje(2026, 3, 12);

// Parses a Brazilian amount such as "1.234,56" into Dinheiro. The result serves both as an
// expected value and, through paraBanco, as a bound SQL parameter.
Dinheiro reais(const char *t) { return Dinheiro::deTextoOuErro(QString::fromUtf8(t)); }

// The refusal shown when the boxes do not add up to the amount due. `msg->esperar` compares the
// whole text, so one changed character fails the test.
const QString kDiferente = QStringLiteral("Valor Informado Diferente do Valor Restante!");
// The question asked after a confirmed check-out. The tests show a Sim answer stored as NF = 'S'
// on the stay and a Nao answer as 'N'.
const QString kNF = QStringLiteral("Deseja Registrar a Emissão da Nota Fiscal Manual?");

// Each test gets one room type, room 101 marked occupied, one client and one cash shift opened
// today. Each test then adds its own stays and checks the shift's totals through `atual`.
class FormaPagTeste : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        // Without the pinned clock, `contexto`'s check-out moment and the shift opened on kHoje
        // could fall on different days.
        Relogio::definir(QDateTime(kHoje, QTime(11, 30, 0)));
        // The abbreviation LX is what turns up in the room text "101 / LX" that `contexto` passes
        // and that the check-out log line repeats.
        const qint64 tipo = banco()
                                .valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV, P1, P2) VALUES ('LUXO', "
                                                      "'LX', 120, 150) RETURNING ID_TIPO_UH"))
                                .toLongLong();
        uh = banco()
                 .valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO, SITUACAO) VALUES (?, '101', 'O') "
                                       "RETURNING ID_UH"),
                        {tipo})
                 .toLongLong();
        // The doubled quote in the SQL stores ANA D'ÁVILA. This lets the tests see that a name
        // with an apostrophe reaches the messages and the log unchanged. The CPF is left empty.
        cliente = banco()
                      .valor(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, CNPJ_CPF) VALUES ('ANA D''ÁVILA', "
                                            "'F', '') RETURNING ID_CLIENTE"))
                      .toLongLong();
        // An open shift has no DATA_FECHA and starts with every total at zero. The card refusal
        // test closes it by setting DATA_FECHA, and `atual` reads its per-means totals.
        caixa = banco()
                    .valor(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, ATUAL, VALOR_ABERT) "
                                          "VALUES (?, '08:00', 'ADMIN', 0, 0) RETURNING ID_CAIXA"),
                           {kHoje})
                    .toLongLong();
    }
    // The two CadWalkIn hooks are static and some tests set them. Resetting them here keeps a
    // later test from calling a lambda that captured locals of an earlier one.
    void TearDown() override
    {
        Telas::liberarTodas();
        CadWalkIn::abrirExtrato = nullptr;
        CadWalkIn::fecharConta = nullptr;
        Relogio::liberar();
        TelasTeste::TearDown();
    }

    // An open stay of one night of `noite` and an advance.
    qint64 estadia(const char *noite = "120,00", const char *adiantado = "0,00")
    {
        // The stay runs from yesterday 14:00 to today 12:00, with one adult, the given nightly
        // rate and an advance already paid.
        const qint64 id = banco()
                              .valor(QStringLiteral("INSERT INTO WALK_IN (DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, "
                                                    "HORA_SAIDA, ID_CLIENTE, ID_UH, QTD_ADULTOS, VALOR_DIARIA, "
                                                    "ADIANTADO) VALUES (?, '14:00', ?, '12:00', ?, ?, 1, ?, ?) "
                                                    "RETURNING ID_WALK_IN"),
                                     {kHoje.addDays(-1), kHoje, cliente, uh, reais(noite).paraBanco(),
                                      reais(adiantado).paraBanco()})
                              .toLongLong();
        // One night row at the same rate. In DoFormularioDaEstadiaAoExtrato a 150,00 night with
        // 20,00 advanced shows a total of 150,00 and 130,00 remaining.
        banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, ?, 1)"),
                         {id, kHoje.addDays(-1), reais(noite).paraBanco()});
        return id;
    }
    // Builds what the stay form hands the payment screen. `restante` is given directly rather than
    // computed from the stay, so a test can pass any amount, such as -50,00.
    FormaPag::Contexto contexto(qint64 id, const char *restante)
    {
        FormaPag::Contexto c;
        c.idEntrada = id;
        c.restante = reais(restante);
        c.saida = Relogio::agora();
        c.obs = QStringLiteral("OBS");
        c.cliente = QStringLiteral("ANA D'ÁVILA");
        c.uh = QStringLiteral("101 / LX");
        return c;
    }
    // The column name is pasted into the query text and also used as the field name to read.
    // Callers pass fixed names such as "ATUAL" or "ATUAL_CARTAO".
    Dinheiro atual(const char *coluna)
    {
        return banco()
            .ler(QStringLiteral("SELECT %1 FROM CAIXA WHERE ID_CAIXA = ?").arg(QLatin1String(coluna)), {caixa})
            .dinheiro(QString::fromLatin1(coluna));
    }
    // Reads the stay's closed flag: 'S' after a booked check-out, 'N' while it is still open.
    QString baixa(qint64 id)
    {
        return banco().valor(QStringLiteral("SELECT BAIXA FROM WALK_IN WHERE ID_WALK_IN = ?"), {id}).toString();
    }

    // Ids of the rows SetUp inserts; they stay zero until SetUp runs.
    qint64 uh = 0, cliente = 0, caixa = 0;
};

TEST_F(FormaPagTeste, AbreComORestanteNoDinheiroETodosOsMeios)
{
    const qint64 id = estadia();
    // The same checks run with APENAS_ESPECIE off and then on. A new screen is built after each
    // change, and with 'S' only the cash box and its label are shown.
    for (const bool apenasEspecie : {false, true}) {
        parametro(QStringLiteral("APENAS_ESPECIE"), apenasEspecie ? QStringLiteral("S") : QStringLiteral("N"));
        TFrmFormaPag t(contexto(id, "120,00"));
        t.show();
        EXPECT_EQ(t.lblRestante->text(), QStringLiteral("R$ 120,00"));
        EXPECT_EQ(t.edtDinheiro->text(), QStringLiteral("120,00"));
        EXPECT_EQ(t.lblTotal->text(), QStringLiteral("Total -> R$ 120,00"));
        EXPECT_FALSE(t.lblTroco->isVisible());
        // Ten means in a fixed order, cash at index 0. `edtDinheiro`, `edtVisa` and the others are
        // the same boxes reached by name.
        ASSERT_EQ(t.edtMeios.size(), 10);
        QStringList legendas;
        for (QLabel *l : t.lblMeios)
            legendas << l->text();
        EXPECT_EQ(legendas, (QStringList{"Dinheiro", "Crédito - Visa", "Débito - Visa", "Crédito - Mastercard",
                                         "Débito - Mastercard", "Crédito - Hipercard", "Pix / Chq", "A Prazo",
                                         "Deposito em Conta", "Boleto Bancário"}));
        // Starts at 1 because the cash box stays visible in both modes and holds the amount due,
        // not 0,00.
        for (int i = 1; i < 10; ++i) {
            EXPECT_EQ(t.edtMeios[i]->text(), QStringLiteral("0,00"));
            EXPECT_EQ(t.edtMeios[i]->isVisible(), !apenasEspecie) << i;
            EXPECT_EQ(t.lblMeios[i]->isVisible(), !apenasEspecie) << i;
        }
        EXPECT_TRUE(t.edtDinheiro->isVisible());
        // Every box counts in the total line.
        t.edtVisa->setText(QStringLiteral("1.000,50"));
        t.edtBoleto->setText(QStringLiteral("9,50"));
        EXPECT_EQ(t.lblTotal->text(), QStringLiteral("Total -> R$ 1.130,00"));
    }
}

TEST_F(FormaPagTeste, TrocoSaiDoDinheiroEOCartaoNaoDaTroco)
{
    const qint64 id = estadia();
    {
        TFrmFormaPag t(contexto(id, "120,00"));
        // Change is cash minus amount due: 150,00 − 120,00 = 30,00.
        t.edtDinheiro->setText(QStringLiteral("150,00"));
        EXPECT_EQ(t.lblTroco->text(), QStringLiteral("TROCO: R$ 30,00"));
        EXPECT_FALSE(t.lblTroco->isHidden());
        // An empty cash box counts as zero. The change label hides and its text goes back to R$
        // 0,00 instead of keeping the old 30,00.
        t.edtDinheiro->setText(QString());
        EXPECT_TRUE(t.lblTroco->isHidden());
        EXPECT_EQ(t.lblTroco->text(), QStringLiteral("TROCO: R$ 0,00"));

        // Cash 150,00 plus Visa 20,00 for 120,00: the change leaves the cash
        // box, and the card's 20,00 are refused.
        t.edtDinheiro->setText(QStringLiteral("150,00"));
        // Cash 150,00 with Visa 20,00 against 120,00 is refused. Afterwards the cash box reads
        // 120,00 and the change label is hidden.
        t.edtVisa->setText(QStringLiteral("20,00"));
        msg->esperar(kDiferente);
        t.btnConfirmarClick();
        EXPECT_EQ(t.edtDinheiro->text(), QStringLiteral("120,00"));
        EXPECT_TRUE(t.lblTroco->isHidden());
        // A refusal books nothing: the stay stays open and the shift's cash total stays zero.
        EXPECT_EQ(baixa(id), QStringLiteral("N"));
        EXPECT_EQ(atual("ATUAL"), Dinheiro());
    }
    // Cash 150,00 for 120,00: 120,00 booked, the stay closed.
    TFrmFormaPag t(contexto(id, "120,00"));
    // A new screen on the same stay, which the refusal left open.
    t.edtDinheiro->setText(QStringLiteral("150,00"));
    msg->esperar(kNF, Mensagem::Nao);
    t.btnConfirmarClick();
    EXPECT_EQ(t.result(), QDialog::Accepted);
    EXPECT_EQ(msg->pendentes(), 0);
    // Only the amount due enters the shift. The 30,00 of change handed back is not booked.
    EXPECT_EQ(atual("ATUAL"), reais("120,00"));
    EXPECT_EQ(baixa(id), QStringLiteral("S"));
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT NF FROM WALK_IN WHERE ID_WALK_IN = ?"), {id}).toString(),
              QStringLiteral("N"));
}

TEST_F(FormaPagTeste, DescontoEAcrescimoPartemDoValorEntregue)
{
    const qint64 id = estadia();
    TFrmFormaPag t(contexto(id, "120,00"));
    // The panel opens with Discount selected and the box at 0,00.
    t.btnDescontosClick();
    EXPECT_FALSE(t.pnlDescontos->isHidden());
    EXPECT_TRUE(t.rbDesconto->isChecked());
    EXPECT_EQ(t.edtDesconto->text(), QStringLiteral("0,00"));
    t.edtDesconto->setText(QStringLiteral("20,00"));
    msg->esperar(QStringLiteral("Acrescimo / Desconto Efetuado com Sucesso!"));
    // Confirming writes the discount to the stay at once, before any check-out. The heading drops
    // to 120,00 − 20,00 = 100,00 while the boxes keep 120,00.
    t.btnConfirmarDescontoClick();
    EXPECT_EQ(t.lblRestante->text(), QStringLiteral("R$ 100,00"));
    EXPECT_TRUE(t.pnlDescontos->isHidden());
    // The cash box and the total line stay as they were.
    EXPECT_EQ(t.edtDinheiro->text(), QStringLiteral("120,00"));
    EXPECT_EQ(t.lblTotal->text(), QStringLiteral("Total -> R$ 120,00"));
    EXPECT_EQ(Saida::lerDesconto(banco(), id), reais("20,00"));

    // The addition replaces the discount, from the amount handed over.
    t.btnDescontosClick();
    // On reopening, the panel shows the discount already stored.
    EXPECT_EQ(t.edtDesconto->text(), QStringLiteral("20,00"));
    t.rbAcrescimo->setChecked(true);
    // The handler is called directly after setChecked. Switching to Addition clears the box to
    // 0,00 rather than carrying the 20,00 over.
    t.rbAcrescimoClick();
    EXPECT_EQ(t.edtDesconto->text(), QStringLiteral("0,00"));
    t.edtDesconto->setText(QStringLiteral("10,00"));
    msg->esperar(QStringLiteral("Acrescimo / Desconto Efetuado com Sucesso!"));
    // The addition starts from the original 120,00, not the discounted 100,00: 120,00 + 10,00 =
    // 130,00. The stored discount goes back to zero.
    t.btnConfirmarDescontoClick();
    EXPECT_EQ(t.lblRestante->text(), QStringLiteral("R$ 130,00"));
    EXPECT_EQ(Saida::lerDesconto(banco(), id), Dinheiro());
    EXPECT_EQ(Saida::lerAcrescimo(banco(), id), reais("10,00"));

    // Back to a discount of 20,00 after the cash was typed: the change is
    // not recomputed and the boxes must be changed again.
    t.btnDescontosClick();
    // Back to a 20,00 discount, so the amount due is 100,00 again and the stored addition returns
    // to zero.
    t.edtDesconto->setText(QStringLiteral("20,00"));
    msg->esperar(QStringLiteral("Acrescimo / Desconto Efetuado com Sucesso!"));
    t.btnConfirmarDescontoClick();
    // The cash box still holds 120,00 against 100,00 due, yet no change is shown.
    EXPECT_TRUE(t.lblTroco->isHidden());
    msg->esperar(kDiferente);
    // 120,00 in cash against 100,00 due counts as a different amount and is refused.
    t.btnConfirmarClick();
    EXPECT_EQ(baixa(id), QStringLiteral("N"));
    t.edtDinheiro->setText(QStringLiteral("100,00"));
    // Answering Sim stores NF = 'S'.
    msg->esperar(kNF, Mensagem::Sim);
    t.btnConfirmarClick();
    EXPECT_EQ(t.result(), QDialog::Accepted);
    // The shift and the stay's DINHEIRO both get 100,00, the discount stays at 20,00 and the
    // addition at zero.
    EXPECT_EQ(atual("ATUAL"), reais("100,00"));
    const Linha w = banco().ler(QStringLiteral("SELECT DINHEIRO, DESCONTO, ACRESCIMO, NF FROM WALK_IN "
                                               "WHERE ID_WALK_IN = ?"),
                                {id});
    EXPECT_EQ(w.dinheiro(QStringLiteral("DINHEIRO")), reais("100,00"));
    EXPECT_EQ(w.dinheiro(QStringLiteral("DESCONTO")), reais("20,00"));
    EXPECT_EQ(w.dinheiro(QStringLiteral("ACRESCIMO")), Dinheiro());
    EXPECT_EQ(w.texto(QStringLiteral("NF")), QStringLiteral("S"));
}

TEST_F(FormaPagTeste, CancelarZeraDescontoEMantemAEstadiaAberta)
{
    const qint64 id = estadia();
    TFrmFormaPag t(contexto(id, "120,00"));
    t.btnDescontosClick();
    t.edtDesconto->setText(QStringLiteral("15,00"));
    msg->esperar(QStringLiteral("Acrescimo / Desconto Efetuado com Sucesso!"));
    t.btnConfirmarDescontoClick();
    // Cancelling after a confirmed discount resets the stored discount to zero. Nothing is booked
    // and the stay stays open.
    t.btnCancelarClick();
    EXPECT_EQ(t.result(), QDialog::Rejected);
    EXPECT_EQ(Saida::lerDesconto(banco(), id), Dinheiro());
    EXPECT_EQ(baixa(id), QStringLiteral("N"));
    EXPECT_EQ(atual("ATUAL"), Dinheiro());
}

TEST_F(FormaPagTeste, RecusasDaTelaComSeusTextos)
{
    // An advance above the stay: refused, whatever is typed.
    const qint64 pago = estadia("120,00", "170,00");
    {
        // The amount due is 120,00 − 170,00 = −50,00. This refusal comes before the boxes are
        // checked, so 0,00 in cash changes nothing.
        TFrmFormaPag t(contexto(pago, "-50,00"));
        EXPECT_EQ(t.lblRestante->text(), QStringLiteral("R$ -50,00"));
        t.edtDinheiro->setText(QStringLiteral("0,00"));
        msg->esperar(QStringLiteral("Valor Pago está Maior que a Estadia! Adicione Despesas!"));
        t.btnConfirmarClick();
        EXPECT_EQ(baixa(pago), QStringLiteral("N"));
    }
    const qint64 id = estadia();
    {
        // A negative or unreadable amount in a box.
        TFrmFormaPag t(contexto(id, "120,00"));
        // Cash 140,00 alone would give the "different amount" refusal. The bad Visa text gets the
        // invalid-amount message instead, so each box is checked before the sum.
        for (const char *texto : {"-20,00", "12a"}) {
            t.edtDinheiro->setText(QStringLiteral("140,00"));
            t.edtVisa->setText(QString::fromUtf8(texto));
            msg->esperar(QStringLiteral("Valor Inválido! Informe os Valores em Reais, como 1.234,56."));
            t.btnConfirmarClick();
        }
        EXPECT_EQ(baixa(id), QStringLiteral("N"));
    }
    {
        // A card with no open shift: nothing booked, the screen stays open.
        banco().executar(QStringLiteral("UPDATE CAIXA SET DATA_FECHA = ?"), {kHoje});
        // With the shift closed by DATA_FECHA, the whole 120,00 goes on Master debit and cash is
        // 0,00.
        TFrmFormaPag t(contexto(id, "120,00"));
        t.edtDinheiro->setText(QStringLiteral("0,00"));
        t.edtDebMaster->setText(QStringLiteral("120,00"));
        msg->esperar(QStringLiteral("Necessário Abrir o Caixa para Funcionamento do Sistema!"));
        t.btnConfirmarClick();
        // The screen is not accepted, so the stay form would not go on to close the stay.
        EXPECT_NE(t.result(), QDialog::Accepted);
        EXPECT_EQ(baixa(id), QStringLiteral("N"));
        EXPECT_EQ(atual("ATUAL_DEBMASTER"), Dinheiro());
    }
    // Every expected message was shown, and no log line was written because nothing closed.
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(logs(), QStringList());
}

TEST_F(FormaPagTeste, APrazoDepositoEBoletoAvisamDepoisDeGravar)
{
    // A stay of 200,00 paid as cash 20,00 + A Prazo 50,00 + deposit 80,00 + boleto 50,00 = 200,00.
    const qint64 id = estadia("200,00");
    TFrmFormaPag t(contexto(id, "200,00"));
    t.edtDinheiro->setText(QStringLiteral("20,00"));
    t.edtNota->setText(QStringLiteral("50,00"));
    t.edtDeposito->setText(QStringLiteral("80,00"));
    t.edtBoleto->setText(QStringLiteral("50,00"));
    // The expected order is the deposit withdrawal, the boleto withdrawal, the pending-notes
    // warning, then the NF question. All four come after the payment is saved.
    msg->esperar(QStringLiteral("Retirada Automática de Deposito Realizada com Sucesso!"))
        .esperar(QStringLiteral("Retirada Automática de Boleto Realizada com Sucesso!"))
        .esperar(QStringLiteral("AVISO!\r\r O Cliente Possui Notas Pendentes em Aberto!"))
        .esperar(kNF, Mensagem::Nao);
    t.btnConfirmarClick();
    EXPECT_EQ(t.result(), QDialog::Accepted);
    EXPECT_EQ(msg->pendentes(), 0);
    // Only the cash goes into ATUAL, and the A Prazo part goes into ATUAL_NOTAS. The deposit and
    // the boleto each leave one RET_CAIXA row, and the 50,00 becomes one unpaid NOTA for the stay.
    EXPECT_EQ(atual("ATUAL"), reais("20,00"));
    EXPECT_EQ(atual("ATUAL_NOTAS"), reais("50,00"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RET_CAIXA")), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NOTA WHERE ID_ENTRADA = ? AND PAGO = 'N'"), {id}), 1);
    // Paying with more than one means stores the payment form as "Diversas".
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT FORMA_PAG FROM WALK_IN WHERE ID_WALK_IN = ?"), {id}).toString(),
              QStringLiteral("Diversas"));
}

// The stay form's "Fechar Conta (Walk-Out)": the question, the payment screen
// over it, then the statement question; the form closes when done.
TEST_F(FormaPagTeste, DoFormularioDaEstadiaAoExtrato)
{
    // A 150,00 night with 20,00 advanced leaves 130,00 due.
    const qint64 id = estadia("150,00", "20,00");
    // The form's "Fechar Conta" button calls this hook. Setting it sends the button to
    // FormaPag::fecharConta, and TearDown resets it.
    CadWalkIn::fecharConta = [](TFrmCadWalkIn &f) { FormaPag::fecharConta(f); };
    QList<QPair<qint64, CadWalkIn::Extrato>> extratos;
    // Records each statement request instead of opening a statement screen.
    CadWalkIn::abrirExtrato = [&](qint64 e, CadWalkIn::Extrato tipo, const QDateTime &) { extratos.append({e, tipo}); };
    // The exact question, with \r between lines. Expenses show as "R$0,00" with no space, unlike
    // the other amounts.
    const QString pergunta = QStringLiteral("---TOTAL---\rValor Total da Estadia: R$ 150,00\rPagamento Adiantado: R$ "
                                            "20,00\rDespesas e Consumos Pagos: R$0,00\r\rConfirmar Saída de Hóspede?\r"
                                            "Valor Restante a ser Recebido é de ::: R$ 130,00 :::");
    int telas = 0;
    // Pays the 130,00 as cash 30,00 + Visa 100,00 and confirms.
    Telas::interceptar<TFrmFormaPag>([&](TFrmFormaPag *t) {
        ++telas;
        EXPECT_EQ(t->lblRestante->text(), QStringLiteral("R$ 130,00"));
        t->edtDinheiro->setText(QStringLiteral("30,00"));
        t->edtVisa->setText(QStringLiteral("100,00"));
        t->btnConfirmarClick();
        return t->result();
    });
    // With Nao, the payment screen never opens and the form ends Rejected. With Sim, the screen
    // opens once, the stay closes and the form ends Accepted.
    for (const bool confirma : {false, true}) {
        int resultado = -1;
        QString valorRestante;
        Telas::interceptar<TFrmCadWalkIn>([&](TFrmCadWalkIn *f) {
            f->show();
            f->btnFecharConta->click();
            valorRestante = f->ValorRestante;
            resultado = f->result();
            return f->result();
        });
        msg->esperar(pergunta, confirma ? Mensagem::Sim : Mensagem::Nao);
        if (confirma)
            msg->esperar(kNF, Mensagem::Nao)
                .esperar(QStringLiteral("Saída de Hóspede Realizada com Sucesso! Deseja Imprimir o Extrato de Conta "
                                        "ou o Cupom Fiscal?"),
                         Mensagem::Sim);
        // Opens the stays list in check-out mode for this stay, and the list opens the stay form
        // over itself.
        ListaEstadias::abrir({QStringLiteral("Saída"), QStringLiteral("SIM"), id, 0, false},
                             [](TFrmWalkIn &l) { Telas::abrir<TFrmCadWalkIn>(FrmCadWalkIn, &l); });
        EXPECT_EQ(valorRestante, QStringLiteral("130,00"));
        EXPECT_EQ(msg->pendentes(), 0);
        // The counter is shared by both passes, so after the Nao pass it must still be 0.
        EXPECT_EQ(telas, confirma ? 1 : 0);
        EXPECT_EQ(resultado, confirma ? int(QDialog::Accepted) : int(QDialog::Rejected));
        EXPECT_EQ(baixa(id), confirma ? QStringLiteral("S") : QStringLiteral("N"));
    }
    // Only the confirmed pass asked for a statement: one request, of the check-out kind, for this
    // stay.
    EXPECT_EQ(extratos.size(), 1);
    EXPECT_EQ(extratos.value(0).first, id);
    EXPECT_TRUE(extratos.value(0).second == CadWalkIn::Extrato::Saida);
    EXPECT_EQ(atual("ATUAL"), reais("30,00"));
    // The Visa part goes into the shift's card total, not into cash.
    EXPECT_EQ(atual("ATUAL_CARTAO"), reais("100,00"));
    // The log line carries the user, the stay id, the client and the room.
    EXPECT_EQ(logs().last(), QStringLiteral("ADMIN|Registrou Saída de Hóspede -> Código %1 (ANA D'ÁVILA - 101 / LX)")
                                 .arg(id));
}

// Each box of the advance panel and of the payment screen, entered as a
// clerk enters it, takes what is typed in place of what it showed: the panel
// and the screen open on their cash box, the other boxes are reached by Tab,
// Enter or a click. Then a check-out walked by keyboard: 100,00 advanced in
// cash, then 100,00 in cash and the rest on Visa for the 219,19 left.
TEST_F(FormaPagTeste, CaixasDoAdiantamentoEDaSaidaTomamOQueSeDigita)
{
    // A single night of 319,19. The 100,00 advance in this test leaves 219,19 due.
    const qint64 id = estadia("319,19");
    // How focus reaches the box. With Abre, nothing is pressed and the test relies on the focus
    // the panel or screen sets when it opens.
    enum class Modo { Abre, Tab, Enter, Clique };
    // After moving focus, `entrar` checks it landed on the expected box and prints the name of
    // whatever did get it.
    const auto entrar = [](QLineEdit *caixa, Modo m) {
        switch (m) {
        case Modo::Abre: break;
        case Modo::Tab: tecla(focado(), Qt::Key_Tab); break;
        case Modo::Enter: tecla(focado(), Qt::Key_Return); break;
        case Modo::Clique: entrarComClique(caixa); break;
        }
        EXPECT_EQ(focado(), caixa) << (focado() ? focado()->objectName().toStdString() : std::string("nada"));
    };
    struct Caso {
        const char *nome;
        Modo modo;
        int meio; // the box, in the order of the means
        const char *digitado;
        const char *total;
    };
    // Each panel case starts with every box at zero, so the total equals the typed text. Typing
    // replaces what the box showed instead of appending to it.
    const Caso adiantamento[] = {
        {"dinheiro, o painel abre nele", Modo::Abre, 0, "100,00", "Total -> R$ 100,00"},
        {"crédito visa, por Tab", Modo::Tab, 1, "50,00", "Total -> R$ 50,00"},
        {"crédito visa, por Enter", Modo::Enter, 1, "50,00", "Total -> R$ 50,00"},
        {"débito visa, por clique", Modo::Clique, 2, "1.250,00", "Total -> R$ 1.250,00"},
    };
    // The screen opens with 219,19 in cash. 50,00 typed in Visa gives 219,19 + 50,00 = 269,19,
    // 10,00 in debit gives 229,19, and 100,00 typed in cash replaces the 219,19.
    const Caso saida[] = {
        {"dinheiro, a tela abre nele", Modo::Abre, 0, "100,00", "Total -> R$ 100,00"},
        {"crédito visa, por Tab", Modo::Tab, 1, "50,00", "Total -> R$ 269,19"},
        {"crédito visa, por Enter", Modo::Enter, 1, "50,00", "Total -> R$ 269,19"},
        {"débito visa, por clique", Modo::Clique, 2, "10,00", "Total -> R$ 229,19"},
    };

    CadWalkIn::fecharConta = [](TFrmCadWalkIn &f) { FormaPag::fecharConta(f); };
    CadWalkIn::abrirExtrato = [](qint64, CadWalkIn::Extrato, const QDateTime &) {};
    // Tries each panel case, cancelling each one, then books a real advance and closes the account
    // from the form.
    Telas::interceptar<TFrmCadWalkIn>([&](TFrmCadWalkIn *f) -> int {
        f->show();
        ativar(f);
        const QList<QLineEdit *> meios{f->edtDinheiro2, f->edtVisa2, f->edtDebVisa2};
        for (const Caso &c : adiantamento) {
            SCOPED_TRACE(c.nome);
            // The panel is reopened for each case so the case starts with focus in its cash box.
            f->btnAdiantamento->click();
            EXPECT_TRUE(f->pnlAdiantamento->isVisible());
            entrar(meios[c.meio], c.modo);
            digitar(focado(), QString::fromUtf8(c.digitado));
            EXPECT_EQ(meios[c.meio]->text(), QString::fromUtf8(c.digitado));
            EXPECT_EQ(f->lblTotal2->text(), QString::fromUtf8(c.total));
            f->btnCancelarAdiantamento->click();
        }
        // The advance of the walk.
        f->btnAdiantamento->click();
        // The panel opens on its cash box, so typing at once replaces the shown amount with
        // 100,00.
        digitar(focado(), QStringLiteral("100,00"));
        msg->esperar(QStringLiteral("Operação Concluída com Sucesso! Valores Adicionados ao CAIXA!"))
            .esperar(QStringLiteral("Deseja imprimir o Recibo?"), Mensagem::Nao);
        f->btnConfirmarAdiantamento->click();
        EXPECT_EQ(msg->pendentes(), 0);
        // The advance shows on the form. 319,19 − 100,00 = 219,19, which the payment screen checks
        // below.
        EXPECT_EQ(f->lblValorAdiantado->text(), QStringLiteral("100,00"));
        msg->esperar(QString(), Mensagem::Sim)
            .esperar(kNF, Mensagem::Nao)
            .esperar(QStringLiteral("Saída de Hóspede Realizada com Sucesso! Deseja Imprimir o Extrato de Conta "
                                    "ou o Cupom Fiscal?"),
                     Mensagem::Nao);
        f->btnFecharConta->click();
        return f->result();
    });
    int telas = 0;
    Telas::interceptar<TFrmFormaPag>([&](TFrmFormaPag *t) -> int {
        ++telas;
        // Showing and activating again makes the screen set its opening focus once more.
        const auto abrir = [t] {
            t->show();
            ativar(t);
        };
        abrir();
        EXPECT_EQ(t->lblRestante->text(), QStringLiteral("R$ 219,19"));
        for (const Caso &c : saida) {
            SCOPED_TRACE(c.nome);
            entrar(t->edtMeios[c.meio], c.modo);
            digitar(focado(), QString::fromUtf8(c.digitado));
            EXPECT_EQ(t->edtMeios[c.meio]->text(), QString::fromUtf8(c.digitado));
            EXPECT_EQ(t->lblTotal->text(), QString::fromUtf8(c.total));
            // The next case starts as the screen opened: 219,19 in cash, the
            // rest at 0,00, the focus on the cash box.
            for (QLineEdit *e : t->edtMeios)
                e->setText(e == t->edtDinheiro ? QStringLiteral("219,19") : QStringLiteral("0,00"));
            // Hiding the screen and processing events before showing it again lets each case begin
            // as the screen first opened.
            t->hide();
            QCoreApplication::processEvents();
            abrir();
        }
        // The payment of the walk.
        digitar(focado(), QStringLiteral("100,00"));
        // Enter moves from the cash box to Visa. 100,00 + 119,19 = 219,19, exactly the amount due.
        tecla(focado(), Qt::Key_Return);
        digitar(focado(), QStringLiteral("119,19"));
        EXPECT_EQ(t->edtDinheiro->text(), QStringLiteral("100,00"));
        EXPECT_EQ(t->edtVisa->text(), QStringLiteral("119,19"));
        EXPECT_EQ(t->lblTotal->text(), QStringLiteral("Total -> R$ 219,19"));
        // Clicks the real button rather than calling the handler, so the keyboard walk ends as a
        // clerk's would.
        t->btnConfirmar->click();
        return t->result();
    });
    ListaEstadias::abrir({QStringLiteral("Saída"), QStringLiteral("SIM"), id, 0, false},
                         [](TFrmWalkIn &l) { Telas::abrir<TFrmCadWalkIn>(FrmCadWalkIn, &l); });
    EXPECT_EQ(telas, 1);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(baixa(id), QStringLiteral("S"));
    // Shift cash is the 100,00 advance plus the 100,00 paid at check-out. The card total is 119,19
    // and the stay keeps its advance of 100,00.
    EXPECT_EQ(atual("ATUAL"), reais("200,00"));
    EXPECT_EQ(atual("ATUAL_CARTAO"), reais("119,19"));
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT ADIANTADO FROM WALK_IN WHERE ID_WALK_IN = ?"), {id})
                  .dinheiro(QStringLiteral("ADIANTADO")),
              reais("100,00"));
}

// Enter moves from box to box; on a button it presses it.
TEST_F(FormaPagTeste, EnterPassaDeCaixaEmCaixa)
{
    const qint64 id = estadia();
    TFrmFormaPag t(contexto(id, "120,00"));
    t.show();
    ativar(&t);
    t.edtDinheiro->setFocus();
    // Enter follows the order of the means: cash, credit Visa, debit Visa, credit Mastercard.
    for (QLineEdit *proxima : {t.edtVisa, t.edtDebVisa, t.edtMaster}) {
        tecla(focado(), Qt::Key_Return);
        EXPECT_EQ(focado(), proxima) << (focado() ? focado()->objectName().toStdString() : std::string("nada"));
    }
    t.btnCancelar->setFocus();
    // Enter on a focused button presses it. Cancel rejects the screen and hides it.
    tecla(t.btnCancelar, Qt::Key_Return);
    EXPECT_EQ(t.result(), QDialog::Rejected);
    EXPECT_FALSE(t.isVisible());
}

// The stay was closed on another workstation while its form was open.
TEST_F(FormaPagTeste, SaidaDeEstadiaFechadaEmOutraEstacao)
{
    const qint64 id = estadia();
    const QString jaFechada = QStringLiteral("Esta Entrada já foi Fechada em Outra Estação! Nenhum Valor foi Lançado.");
    // With false, the other station closes the stay before fecharConta runs. With true, it closes
    // the stay while the payment screen is open, just before confirming.
    for (const bool naTela : {false, true}) {
        // Reopens the stay and clears its cash so each pass starts from the same state.
        banco().executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'N', DINHEIRO = 0 WHERE ID_WALK_IN = ?"), {id});
        Telas::interceptar<TFrmFormaPag>([&](TFrmFormaPag *t) {
            // The other workstation closes it now.
            banco().executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'S' WHERE ID_WALK_IN = ?"), {id});
            t->btnConfirmarClick();
            return t->result();
        });
        int resultado = -1;
        Telas::interceptar<TFrmCadWalkIn>([&](TFrmCadWalkIn *f) {
            // Starting the result at -1 tells apart a form that was never closed from one that was
            // rejected.
            f->setResult(-1);
            if (!naTela)
                banco().executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'S' WHERE ID_WALK_IN = ?"), {id});
            FormaPag::fecharConta(*f);
            resultado = f->result();
            return f->result();
        });
        // When the stay is already closed before fecharConta, no question is asked and only the
        // "already closed" message appears.
        if (naTela)
            msg->esperar(QString(), Mensagem::Sim);
        msg->esperar(jaFechada);
        ListaEstadias::abrir({QStringLiteral("Saída"), QStringLiteral("SIM"), id, 0, false},
                             [](TFrmWalkIn &l) { Telas::abrir<TFrmCadWalkIn>(FrmCadWalkIn, &l); });
        EXPECT_EQ(msg->pendentes(), 0);
        // The payment screen found it closed: the form closes too.
        EXPECT_EQ(resultado, naTela ? int(QDialog::Rejected) : -1);
        // Neither pass puts anything into the shift, and no log line is written.
        EXPECT_EQ(atual("ATUAL"), Dinheiro());
    }
    EXPECT_EQ(logs(), QStringList());
}

TEST_F(FormaPagTeste, MotelNaoPerguntaNotaFiscalNemExtrato)
{
    // MODO_MOTEL on. The stay below has no DATA_SAIDA and was entered at 11:00 today.
    parametro(QStringLiteral("MODO_MOTEL"), QStringLiteral("S"));
    // Arrived now with the initial period: nothing additional.
    const qint64 id = banco()
                          .valor(QStringLiteral("INSERT INTO WALK_IN (DATA_ENTRADA, HORA_ENTRADA, ID_CLIENTE, ID_UH, "
                                                "QTD_ADULTOS, VALOR_DIARIA) VALUES (?, '11:00', ?, ?, 1, 120) "
                                                "RETURNING ID_WALK_IN"),
                                 {kHoje, cliente, uh})
                          .toLongLong();
    // One row of 120 for today, the initial period.
    banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, 120, 1)"),
                     {id, kHoje});
    bool extrato = false;
    // Stays false unless a statement is requested.
    CadWalkIn::abrirExtrato = [&](qint64, CadWalkIn::Extrato, const QDateTime &) { extrato = true; };
    Telas::interceptar<TFrmFormaPag>([&](TFrmFormaPag *t) {
        t->btnConfirmarClick();
        return t->result();
    });
    Telas::interceptar<TFrmCadWalkIn>([&](TFrmCadWalkIn *f) {
        FormaPag::fecharConta(*f);
        return f->result();
    });
    msg->esperar(QString(), Mensagem::Sim);
    ListaEstadias::abrir({QStringLiteral("Saída"), QStringLiteral("SIM"), id, 0, false},
                         [](TFrmWalkIn &l) { Telas::abrir<TFrmCadWalkIn>(FrmCadWalkIn, &l); });
    // Only the one expected message was shown: no NF question and no statement question.
    EXPECT_EQ(msg->textos().size(), 1);
    EXPECT_FALSE(extrato);
    EXPECT_EQ(baixa(id), QStringLiteral("S"));
    // Confirming without typing books the 120,00 that the cash box opens with.
    EXPECT_EQ(atual("ATUAL"), reais("120,00"));
}

} // namespace
