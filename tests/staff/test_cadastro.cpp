// The employee record: the confirm chain, insert and alteration with their
// stored columns, log lines and message, the time-clock boxes, and the
// photo files with their numbered backups.
#include "base/Parametros.h"
#include "core/UnitCaptura.h"
#include "restaurant/Mesas.h"
#include "staff/UnitCadFuncionarios.h"
#include "staff/UnitFuncionarios.h"
#include "support/TelasTeste.h"
#include "ApoioFuncionarios.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>

using namespace Funcionarios;

namespace {

// Every field set here passes verificar: the "válido" case expects no refusal. The apostrophe in
// the name carries through to the stored NOME and to the success message.
Dados dadosValidos(const QString &cpf = QStringLiteral("529.982.247-25"))
{
    Dados d;
    d.nome = QStringLiteral("JOANA D'ARC");
    d.cpf = cpf;
    d.rg = QStringLiteral("MG-12.345");
    d.salario = QStringLiteral("1.500,00");
    d.inss = QStringLiteral("8,00");
    return d;
}

// Fixture that drives the employee list and record screens without showing them on screen.
class Cadastro : public FuncionariosTeste {
protected:
    // Opens the list and the record in `op` (the list's current row for "A"),
    // runs `agir` on the shown record.
    void noCadastro(const QString &op, qint64 chave, const std::function<void(TFrmCadFuncionarios *)> &agir)
    {
        // The list is shown off-screen. Its buttons and double-click are what open the record.
        TFrmFuncionarios lista;
        lista.setAttribute(Qt::WA_DontShowOnScreen);
        lista.show();
        // With a key, the list cursor moves to that employee's row, which "A" and the double-click
        // then open. With 0 the cursor is left where the list opened.
        if (chave > 0)
            lista.lista->irParaLinha(lista.tFuncionarios()->localizar(QStringLiteral("ID_FUNCIONARIO"),
                                                                      QString::number(chave)));
        bool aberto = false;
        // The intercept replaces the record's modal run. The lambda shows it off-screen, runs agir
        // synchronously and hands the dialog's result back to the list.
        Telas::interceptar<TFrmCadFuncionarios>([&](TFrmCadFuncionarios *c) {
            aberto = true;
            c->setAttribute(Qt::WA_DontShowOnScreen);
            c->show();
            agir(c);
            return c->result();
        });
        // "I" includes and "A" alters. Any other value, such as the "V" the tests pass,
        // double-clicks, which opens the read-only view.
        if (op == QLatin1String("I"))
            lista.btnIncluir->click();
        else if (op == QLatin1String("A"))
            lista.btnAlterar->click();
        else
            lista.dbgFuncionariosDblClick();
        // Fails the test when no record screen was opened at all.
        EXPECT_TRUE(aberto);
    }
    // The camera dialog confirmed: the double's frame becomes the capture.
    void camaraConfirma()
    {
        // The capture dialog is accepted at once. This helper does not release the intercept, so
        // it holds for every capture later in the test.
        Telas::interceptar<TFrmCaptura>([](TFrmCaptura *f) {
            f->setAttribute(Qt::WA_DontShowOnScreen);
            f->show();
            return int(QDialog::Accepted);
        });
    }
};

} // namespace

TEST_F(Cadastro, CadeiaDeConfirmacao)
{
    // ATIVO and SAIU exist first so the duplicate-CPF and code cases have someone to collide with.
    // SAIU is then deleted.
    const qint64 ativo = funcionario(QStringLiteral("ATIVO"), QStringLiteral("111.444.777-35"));
    const qint64 saiu = funcionario(QStringLiteral("SAIU"), QStringLiteral("123.456.789-09"));
    excluirFuncionario(saiu);
    // Attendant codes: ATIVO 0007, SAIU (deleted, still listed by the
    // restaurant board) 0009, a dismissed employee 0011.
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET COD_FUNCIONARIO = '0007' WHERE ID_FUNCIONARIO = ?"), {ativo});
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET COD_FUNCIONARIO = '0009' WHERE ID_FUNCIONARIO = ?"), {saiu});
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET COD_FUNCIONARIO = '0011', DEMITIDO = 'S' WHERE ID_FUNCIONARIO = ?"),
                     {funcionario(QStringLiteral("DEMITIDO"), QStringLiteral("935.411.347-80"))});
    // verif goes to Contexto::verificarCpf ("S" or "N") and doc goes to Contexto::doc. foco is the
    // field the refusal must point at.
    struct Caso {
        const char *nome;
        QString verif;
        bool doc;
        ModoEdicao modo;
        std::function<void(Dados &, Contexto &)> mudar;
        QString mensagem; // empty: accepted
        Campo foco;
    };
    // Limits visible in the cases: INSS 100,00 passes and 100,01 fails; codes longer than four
    // digits fail, as do zero and negative codes; observations stop at 250 characters and the
    // pre-sale password at 10. With verificarCpf "N", wrong check digits pass, but empty or
    // incomplete CPFs are still refused.
    const QList<Caso> casos = {
        {"válido", "S", true, ModoEdicao::Incluir, {}, {}, Campo::Nenhum},
        {"sem nome", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.nome = "  "; },
         kMsgFuncionarioInvalido, Campo::Nome},
        {"CPF vazio, verificando", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.cpf = kCpfVazio; },
         kMsgCpfInvalido, Campo::Cpf},
        {"dígitos errados, verificando", "S", false, ModoEdicao::Incluir,
         [](Dados &d, Contexto &) { d.cpf = "529.982.247-24"; }, kMsgCpfInvalido, Campo::Cpf},
        {"CPF vazio sem verificar", "N", false, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.cpf = kCpfVazio; },
         kMsgCpfInvalido, Campo::Cpf},
        {"dígitos errados aceitos com N", "N", false, ModoEdicao::Incluir,
         [](Dados &d, Contexto &) { d.cpf = "529.982.247-24"; }, {}, Campo::Nenhum},
        {"CPF incompleto", "N", false, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.cpf = "529.982.2  -  "; },
         kMsgCpfInvalido, Campo::Cpf},
        {"salário vazio", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.salario = ""; },
         kMsgSalarioInvalido, Campo::Salario},
        {"salário não é número", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.salario = "MIL"; },
         kMsgSalarioNaoNumero, Campo::Salario},
        {"salário negativo", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.salario = "-10,00"; },
         kMsgSalarioNaoNumero, Campo::Salario},
        {"INSS acima de 100", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.inss = "100,01"; },
         kMsgInssInvalido, Campo::Inss},
        {"INSS não é número", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.inss = "OITO"; },
         kMsgInssInvalido, Campo::Inss},
        {"INSS de 100", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.inss = "100,00"; }, {},
         Campo::Nenhum},
        // typed loosely: no number, never 500,00, 1.500,00, 8 % or 80 %
        {"salário 0.500", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.salario = "0.500"; },
         kMsgSalarioNaoNumero, Campo::Salario},
        {"salário com três casas", "S", true, ModoEdicao::Incluir,
         [](Dados &d, Contexto &) { d.salario = "1.499,999"; }, kMsgSalarioNaoNumero, Campo::Salario},
        {"salário com espaço", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.salario = "1 500"; },
         kMsgSalarioNaoNumero, Campo::Salario},
        {"salário com +", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.salario = "+1500"; },
         kMsgSalarioNaoNumero, Campo::Salario},
        {"INSS 0.080", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.inss = "0.080"; },
         kMsgInssInvalido, Campo::Inss},
        {"INSS ,5", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.inss = ",5"; }, kMsgInssInvalido,
         Campo::Inss},
        {"INSS 8,", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.inss = "8,"; }, kMsgInssInvalido,
         Campo::Inss},
        {"INSS com três casas", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.inss = "8,125"; },
         kMsgInssInvalido, Campo::Inss},
        {"sem RG", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.rg = ""; }, kMsgRgInvalido,
         Campo::Rg},
        {"observação longa", "S", true, ModoEdicao::Incluir,
         [](Dados &d, Contexto &) { d.observacao = QString(251, QLatin1Char('A')); },
         mensagemTextoLongo(QStringLiteral("Observações:"), 250), Campo::Observacao},
        {"CPF de funcionário ativo", "S", true, ModoEdicao::Incluir,
         [](Dados &d, Contexto &) { d.cpf = "111.444.777-35"; }, kMsgCpfJaCadastrado, Campo::Cpf},
        {"CPF de funcionário excluído", "S", true, ModoEdicao::Incluir,
         [](Dados &d, Contexto &) { d.cpf = "123.456.789-09"; }, kMsgCpfJaCadastrado, Campo::Cpf},
        {"alterar sem mudar o CPF", "S", true, ModoEdicao::Alterar,
         [ativo](Dados &d, Contexto &c) {
             // The chained assignment makes the typed CPF equal to the previous one. Together with
             // the key, this means the record's own CPF is not a conflict.
             d.cpf = c.cpfAnterior = "111.444.777-35";
             c.chave = ativo;
         },
         {}, Campo::Nenhum},
        {"alterar para o CPF de um excluído", "S", true, ModoEdicao::Alterar,
         [ativo](Dados &d, Contexto &c) {
             // The key is ATIVO's, but the new CPF is SAIU's. A deleted employee's CPF still
             // blocks, so this is refused.
             c.cpfAnterior = "111.444.777-35";
             d.cpf = "123.456.789-09";
             c.chave = ativo;
         },
         kMsgCpfJaCadastrado, Campo::Cpf},
        {"código de atendente", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.codigoAtendente = "12"; },
         {}, Campo::Nenhum},
        {"código de um demitido", "S", true, ModoEdicao::Incluir,
         [](Dados &d, Contexto &) { d.codigoAtendente = "11"; }, {}, Campo::Nenhum},
        {"código com letra", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.codigoAtendente = "7A"; },
         kMsgCodigoAtendenteInvalido, Campo::CodigoAtendente},
        {"código de cinco dígitos", "S", true, ModoEdicao::Incluir,
         [](Dados &d, Contexto &) { d.codigoAtendente = "12345"; }, kMsgCodigoAtendenteInvalido, Campo::CodigoAtendente},
        {"código zero", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.codigoAtendente = "0000"; },
         kMsgCodigoAtendenteInvalido, Campo::CodigoAtendente},
        {"código negativo", "S", true, ModoEdicao::Incluir, [](Dados &d, Contexto &) { d.codigoAtendente = "-7"; },
         kMsgCodigoAtendenteInvalido, Campo::CodigoAtendente},
        {"código em dígitos largos", "S", true, ModoEdicao::Incluir,
         [](Dados &d, Contexto &) { d.codigoAtendente = "７"; }, kMsgCodigoAtendenteInvalido, Campo::CodigoAtendente},
        {"código de funcionário ativo", "S", true, ModoEdicao::Incluir,
         [](Dados &d, Contexto &) { d.codigoAtendente = "7"; }, kMsgCodigoAtendenteEmUso.arg("0007", "ATIVO"),
         Campo::CodigoAtendente},
        {"código de funcionário excluído", "S", true, ModoEdicao::Incluir,
         [](Dados &d, Contexto &) { d.codigoAtendente = "0009"; }, kMsgCodigoAtendenteExcluido.arg("0009", "SAIU"),
         Campo::CodigoAtendente},
        {"alterar mantendo o próprio código", "S", true, ModoEdicao::Alterar,
         [ativo](Dados &d, Contexto &c) {
             // "7" is compared as 0007, which is ATIVO's own code. Because c.chave is ATIVO, this
             // is not a conflict.
             d.cpf = c.cpfAnterior = "111.444.777-35";
             d.codigoAtendente = "7";
             c.chave = ativo;
         },
         {}, Campo::Nenhum},
        {"alterar para o código de um excluído", "S", true, ModoEdicao::Alterar,
         [ativo](Dados &d, Contexto &c) {
             // "9" pads to 0009, SAIU's code. A deleted holder gives the "excluded" message, not
             // the "in use" one.
             d.cpf = c.cpfAnterior = "111.444.777-35";
             d.codigoAtendente = "9";
             c.chave = ativo;
         },
         kMsgCodigoAtendenteExcluido.arg("0009", "SAIU"), Campo::CodigoAtendente},
        {"senha de pré-venda longa", "S", true, ModoEdicao::Incluir,
         [](Dados &d, Contexto &) { d.senhaPrevenda = QString(11, QLatin1Char('X')); },
         mensagemTextoLongo(QStringLiteral("Senha de Pré-Venda:"), 10), Campo::SenhaPrevenda},
    };
    // Each case starts from dadosValidos and a fresh Contexto, so no change leaks into the next
    // case. SCOPED_TRACE names the case that failed.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Dados d = dadosValidos();
        Contexto ctx;
        ctx.modo = c.modo;
        ctx.verificarCpf = c.verif;
        ctx.doc = c.doc;
        if (c.mudar)
            c.mudar(d, ctx);
        // Only the returned message and focus are compared. An empty message with Campo::Nenhum
        // means accepted.
        const Recusa r = verificar(DM->Conexao, d, ctx);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.foco, c.foco);
    }
}

TEST_F(Cadastro, NovoFuncionarioPelaTela)
{
    qint64 previsto = 0;
    noCadastro(QStringLiteral("I"), 0, [&](TFrmCadFuncionarios *c) {
        EXPECT_EQ(c->windowTitle(), "Funcionários");
        EXPECT_EQ(c->lblTitulo->text(), "Novo Funcionário");
        // The code shown before saving. It is compared below with the key actually written.
        previsto = c->lblCodigo->text().toLongLong();
        // Photo capture stays disabled until a CPF has been checked; the check sets Doc and
        // enables it.
        EXPECT_FALSE(c->btnCapturarFoto->isEnabled());
        // The time-clock fields stay disabled until chkSolicitaPonto is clicked, as checked after
        // the click.
        EXPECT_FALSE(c->dtTurno1Ent->isEnabled());
        EXPECT_FALSE(c->chkPontoSabado->isEnabled());
        EXPECT_EQ(c->dtNascimento->date(), QDate(1900, 1, 1));
        EXPECT_EQ(c->edtSalario->text(), "0,00");
        c->edtNome->setText(QStringLiteral("JOANA D'ARC"));
        // Typed as eleven bare digits, the CPF is stored formatted as 529.982.247-25.
        c->edtCPF->setText(QStringLiteral("52998224725"));
        c->verificarCpf();
        EXPECT_TRUE(c->Doc);
        EXPECT_TRUE(c->btnCapturarFoto->isEnabled());
        c->edtRG->setText(QStringLiteral("MG-12.345"));
        // With this mask, "3133334444" is stored as (31)3333-4444.
        c->edtFone->setInputMask(QStringLiteral("(00)9999-9999; "));
        c->edtFone->setText(QStringLiteral("3133334444"));
        c->edtSalario->setText(QStringLiteral("1.500,00"));
        // "8,5" is stored as 850 centavos, and "1.500,00" as 150000.
        c->edtINSS->setText(QStringLiteral("8,5"));
        c->edtSenhaPonto->setText(QStringLiteral("abc"));
        c->edtNomeCracha->setText(QStringLiteral("JOANA"));
        c->edtFuncao->setText(QStringLiteral("CAMAREIRA"));
        c->chkCamareira->setChecked(true);
        c->dtNascimento->setDate(QDate(1990, 5, 17));
        c->chkSolicitaPonto->click();
        EXPECT_TRUE(c->dtTurno1Ent->isEnabled());
        EXPECT_TRUE(c->chkPontoSabado->isEnabled());
        c->dtTurno1Ent->setTime(QTime(7, 0));
        c->dtTurno1Sai->setTime(QTime(11, 30));
        c->dtTurno2Ent->setTime(QTime(13, 0));
        c->dtTurno2Sai->setTime(QTime(17, 0));
        c->dtCargaDia->setTime(QTime(8, 30));
        // Saturday is switched on. Sunday is never clicked, so it is stored as "N".
        c->chkPontoSabado->click();
        c->dtCargaSabado->setTime(QTime(4, 0));
        // The confirm message is not fixed here. It is read back through mostradas() after the
        // screen closes.
        msg->esperar({});
        c->btnConfirmar->click();
    });
    ASSERT_EQ(msg->mostradas().size(), 1);
    // The highest key is the record just inserted.
    const qint64 chave = banco().valor(QStringLiteral("SELECT MAX(ID_FUNCIONARIO) FROM FUNCIONARIO")).toLongLong();
    EXPECT_EQ(chave, previsto);
    EXPECT_EQ(msg->mostradas()[0].texto, QStringLiteral("Operação Executada com Sucesso!\n---(CADASTRO DE "
                                                        "FUNCIONÁRIO)---\n    Código: %1\n    Nome: JOANA D'ARC")
                                             .arg(chave));
    const Linha l = porChave(DM->Conexao, chave);
    EXPECT_EQ(l.texto("NOME"), "JOANA D'ARC");
    EXPECT_EQ(l.texto("CPF"), "529.982.247-25");
    EXPECT_EQ(l.texto("FONE"), "(31)3333-4444");
    EXPECT_EQ(l.dinheiro("SALARIO_BASE"), Dinheiro::deCentavos(150000));
    EXPECT_EQ(l.dinheiro("INSS"), Dinheiro::deCentavos(850));
    EXPECT_EQ(l.texto("SENHA_PONTO"), "abc");
    EXPECT_EQ(l.texto("CAMAREIRA"), "S");
    EXPECT_EQ(l.texto("SOLICITA_PONTO"), "S");
    EXPECT_EQ(l.texto("SOLICITA_PONTO_SAB"), "S");
    EXPECT_EQ(l.texto("SOLICITA_PONTO_DOM"), "N");
    EXPECT_EQ(l.hora("TURNO_1_ENT"), QTime(7, 0));
    EXPECT_EQ(l.hora("TURNO_1_SAI"), QTime(11, 30));
    EXPECT_EQ(l.hora("TURNO_2_SAI"), QTime(17, 0));
    // Turn 3 was never filled, so it is stored as 00:00.
    EXPECT_EQ(l.hora("TURNO_3_ENT"), QTime(0, 0));
    EXPECT_EQ(l.hora("CARGA_HORARIA_DIA"), QTime(8, 30));
    EXPECT_EQ(l.hora("CARGA_HORARIA_SAB"), QTime(4, 0));
    EXPECT_EQ(l.data("NASCIMENTO"), QDate(1990, 5, 17));
    EXPECT_EQ(l.texto("DEMITIDO"), "N");
    // saved without a capture: the placeholder the new record started with
    EXPECT_EQ(l.texto("FOTO"), arquivoFoto("52998224725.jpg"));
    // Only the size is compared with img/nofoto.jpg. The stored file is named after the CPF
    // digits.
    const QImage salva(l.texto("FOTO"));
    const QImage padrao(Caminhos::naInstalacao(QStringLiteral("img/nofoto.jpg")));
    ASSERT_FALSE(padrao.isNull());
    EXPECT_EQ(salva.size(), padrao.size());
    // A single photo file remains, with no numbered copies left behind.
    EXPECT_EQ(arquivosFotos(), QStringList{"52998224725.jpg"});
    EXPECT_EQ(logs(), QStringList{QStringLiteral("ADMIN|Incluiu Funcionário -> Código %1 (JOANA D'ARC)").arg(chave)});
}

TEST_F(Cadastro, CodigoDaMensagemEDoLogEOGravadoMesmoComOutraEstacao)
{
    noCadastro(QStringLiteral("I"), 0, [&](TFrmCadFuncionarios *c) {
        // The key the screen predicts before anyone else inserts.
        const qint64 previsto = c->lblCodigo->text().toLongLong();
        // another workstation takes the predicted key meanwhile
        EXPECT_EQ(funcionario(QStringLiteral("OUTRA"), QStringLiteral("111.444.777-35")), previsto);
        c->edtNome->setText(QStringLiteral("BETO"));
        c->edtCPF->setText(QStringLiteral("52998224725"));
        c->verificarCpf();
        c->edtRG->setText(QStringLiteral("1"));
        // The message must show previsto + 1, the key actually written, not the one on the label.
        msg->esperar(QStringLiteral("Operação Executada com Sucesso!\n---(CADASTRO DE FUNCIONÁRIO)---\n    Código: "
                                    "%1\n    Nome: BETO")
                         .arg(previsto + 1));
        c->btnConfirmar->click();
    });
    EXPECT_EQ(msg->pendentes(), 0);
    // The log's code must match BETO's stored key, not the predicted one.
    EXPECT_TRUE(logs().last().endsWith(QStringLiteral("Código %1 (BETO)").arg(
        banco().valor(QStringLiteral("SELECT ID_FUNCIONARIO FROM FUNCIONARIO WHERE NOME = 'BETO'")).toLongLong())));
}

TEST_F(Cadastro, AlterarDesmarcandoPontoZeraOsHorarios)
{
    const qint64 chave = funcionario(QStringLiteral("CARLA"), QStringLiteral("529.982.247-25"));
    // Sunday, the three loads and turn 3's exit get non-zero values, so the clearing below is
    // visible on every column.
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET SOLICITA_PONTO_DOM = 'S', CARGA_HORARIA_DOM = '06:00:00', "
                                    "CARGA_HORARIA_DIA = '08:00:00', TURNO_3_SAI = '23:00:00' WHERE ID_FUNCIONARIO = ?"),
                     {chave});
    noCadastro(QStringLiteral("A"), chave, [&](TFrmCadFuncionarios *c) {
        EXPECT_EQ(c->lblTitulo->text(), "Alterar Funcionário");
        EXPECT_EQ(c->lblCodigo->text(), QString::number(chave));
        EXPECT_TRUE(c->Doc);
        EXPECT_EQ(c->edtCPF->displayText(), "529.982.247-25");
        EXPECT_EQ(c->edtSalario->text(), "1.000,00");
        EXPECT_TRUE(c->chkSolicitaPonto->isChecked());
        EXPECT_TRUE(c->chkPontoDomingo->isChecked());
        EXPECT_EQ(c->dtTurno1Ent->time(), QTime(8, 0));
        EXPECT_EQ(c->dtCargaDomingo->time(), QTime(6, 0));
        EXPECT_TRUE(c->dtCargaDomingo->isEnabled());
        // The time-clock tab repeats the employee's name.
        EXPECT_EQ(c->lblNomePonto->text(), "CARLA");
        // Unchecking the time clock clears and disables all nine time editors and turns Sunday off
        // as well.
        c->chkSolicitaPonto->click();
        for (QTimeEdit *t : {c->dtTurno1Ent, c->dtTurno1Sai, c->dtTurno2Ent, c->dtTurno2Sai, c->dtTurno3Ent,
                             c->dtTurno3Sai, c->dtCargaDia, c->dtCargaSabado, c->dtCargaDomingo}) {
            EXPECT_EQ(t->time(), QTime(0, 0)) << t->objectName().toStdString();
            EXPECT_FALSE(t->isEnabled()) << t->objectName().toStdString();
        }
        EXPECT_FALSE(c->chkPontoDomingo->isChecked());
        EXPECT_FALSE(c->chkPontoDomingo->isEnabled());
        c->edtSalario->setText(QStringLiteral("2.000,50"));
        msg->esperar(QStringLiteral("Operação Executada com Sucesso!\n---(ALTERAÇÂO DE FUNCIONÁRIO)---\n    Código: "
                                    "%1\n    Nome: CARLA")
                         .arg(chave));
        c->btnConfirmar->click();
    });
    EXPECT_EQ(msg->pendentes(), 0);
    const Linha l = porChave(DM->Conexao, chave);
    // All nine times are stored as 00:00 and all three punch flags as "N", even those the screen
    // never showed as changed.
    for (const char *col : {"TURNO_1_ENT", "TURNO_1_SAI", "TURNO_2_ENT", "TURNO_2_SAI", "TURNO_3_ENT", "TURNO_3_SAI",
                            "CARGA_HORARIA_DIA", "CARGA_HORARIA_SAB", "CARGA_HORARIA_DOM"})
        EXPECT_EQ(l.hora(QString::fromLatin1(col)), QTime(0, 0)) << col;
    for (const char *col : {"SOLICITA_PONTO", "SOLICITA_PONTO_SAB", "SOLICITA_PONTO_DOM"})
        EXPECT_EQ(l.texto(QString::fromLatin1(col)), "N") << col;
    // "2.000,50" is stored as 200050 centavos.
    EXPECT_EQ(l.dinheiro("SALARIO_BASE"), Dinheiro::deCentavos(200050));
    EXPECT_EQ(logs(), QStringList{QStringLiteral("ADMIN|Alterou Funcionário -> Código %1 (CARLA)").arg(chave)});
}

// The restaurant board finds an attendant by the four-digit code and asks
// the pre-sale password: both are written here, as the board reads them.
TEST_F(Cadastro, CodigoESenhaDoAtendente)
{
    const qint64 ana = funcionario(QStringLiteral("ANA"), QStringLiteral("111.444.777-35"));
    // ANA holds 0007, so a new code of 7 collides with her.
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET COD_FUNCIONARIO = '0007' WHERE ID_FUNCIONARIO = ?"), {ana});
    noCadastro(QStringLiteral("I"), 0, [&](TFrmCadFuncionarios *c) {
        // Activates the window so the typed keys and focus checks below take effect.
        ativar(c);
        EXPECT_TRUE(c->edtCodigoAtendente->text().isEmpty());
        EXPECT_EQ(c->edtSenhaPrevenda->echoMode(), QLineEdit::Password);
        c->edtNome->setText(QStringLiteral("BRUNO"));
        c->edtCPF->setText(QStringLiteral("52998224725"));
        c->verificarCpf();
        c->edtRG->setText(QStringLiteral("1"));
        c->edtCodigoAtendente->setFocus();
        // The 'x' is dropped, leaving only the digit 7.
        digitar(c->edtCodigoAtendente, QStringLiteral("7x")); // digits only
        EXPECT_EQ(c->edtCodigoAtendente->text(), "7");
        // Enter moves on; the code left is shown as the board looks it up
        tecla(c->edtCodigoAtendente, Qt::Key_Return);
        EXPECT_EQ(focado(), c->edtSenhaPrevenda);
        EXPECT_EQ(c->edtCodigoAtendente->text(), "0007");
        digitar(c->edtSenhaPrevenda, QStringLiteral("segredo1"));
        // The pre-sale password is kept in capitals as it is typed.
        EXPECT_EQ(c->edtSenhaPrevenda->text(), "SEGREDO1");
        // ANA's code: refused, the code focused, the screen stays open
        msg->esperar(kMsgCodigoAtendenteEmUso.arg("0007", "ANA"));
        c->btnConfirmar->click();
        EXPECT_EQ(focado(), c->edtCodigoAtendente);
        EXPECT_TRUE(c->isVisible());
        // 12 is free. It is stored as 0012, and the board finds it by "12".
        c->edtCodigoAtendente->setText(QStringLiteral("12"));
        msg->esperar({});
        c->btnConfirmar->click();
    });
    EXPECT_EQ(msg->pendentes(), 0);
    const qint64 chave = banco().valor(QStringLiteral("SELECT MAX(ID_FUNCIONARIO) FROM FUNCIONARIO")).toLongLong();
    Linha l = porChave(DM->Conexao, chave);
    EXPECT_EQ(l.texto("NOME"), "BRUNO");
    EXPECT_EQ(l.texto("COD_FUNCIONARIO"), "0012");
    EXPECT_EQ(l.texto("SENHA_PREVENDA"), "SEGREDO1");
    // The board's lookup: "12" finds him, his password typed in small letters matches.
    const std::optional<Mesas::Atendente> a = Mesas::atendenteDoCodigo(DM->Conexao, QStringLiteral("12"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->id, QString::number(chave));
    // The password typed in lower case matches the stored SEGREDO1.
    EXPECT_TRUE(Mesas::senhaConfere(QStringLiteral("segredo1"), a->senha));

    // Altering shows both; a code emptied is stored empty (no longer an attendant).
    noCadastro(QStringLiteral("A"), chave, [&](TFrmCadFuncionarios *c) {
        EXPECT_EQ(c->edtCodigoAtendente->text(), "0012");
        EXPECT_EQ(c->edtSenhaPrevenda->text(), "SEGREDO1");
        // An emptied code is stored as NULL, and the board's lookup by 12 then finds nobody.
        c->edtCodigoAtendente->clear();
        c->edtSenhaPrevenda->setText(QStringLiteral("NOVA"));
        msg->esperar({});
        c->btnConfirmar->click();
    });
    l = porChave(DM->Conexao, chave);
    EXPECT_TRUE(l.nulo("COD_FUNCIONARIO"));
    EXPECT_EQ(l.texto("SENHA_PREVENDA"), "NOVA");
    EXPECT_FALSE(Mesas::atendenteDoCodigo(DM->Conexao, QStringLiteral("12")));
}

TEST_F(Cadastro, RecusaNaoGravaNadaEFocaOCampo)
{
    const qint64 chave = funcionario(QStringLiteral("DANI"), QStringLiteral("529.982.247-25"));
    const QString antes = porChave(DM->Conexao, chave).texto("NOME");
    noCadastro(QStringLiteral("A"), chave, [&](TFrmCadFuncionarios *c) {
        c->edtNome->setText(QStringLiteral("DANIELA"));
        // 150,00 is above the INSS limit of 100. The refusal must also keep the name change from
        // being saved.
        c->edtINSS->setText(QStringLiteral("150,00"));
        msg->esperar(kMsgInssInvalido);
        c->btnConfirmar->click();
        EXPECT_TRUE(c->isVisible()); // the screen stays open
        c->btnCancelar->click();
    });
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(porChave(DM->Conexao, chave).texto("NOME"), antes);
    // A refused confirm followed by cancel writes no log line.
    EXPECT_TRUE(logs().isEmpty());
}

TEST_F(Cadastro, VerTelaSomenteLeitura)
{
    const qint64 chave = funcionario(QStringLiteral("EVA"), QStringLiteral("529.982.247-25"));
    noCadastro(QStringLiteral("V"), chave, [&](TFrmCadFuncionarios *c) {
        // The double-click view disables both data tabs and the confirm button.
        EXPECT_EQ(c->lblTitulo->text(), "Ver Funcionário");
        EXPECT_FALSE(c->tabDados->isEnabled());
        EXPECT_FALSE(c->tabPonto->isEnabled());
        EXPECT_FALSE(c->btnConfirmar->isEnabled());
        c->btnCancelar->click();
    });
    EXPECT_TRUE(logs().isEmpty());
}

// ------------------------------------------------------------------ photos

TEST_F(Cadastro, DuasCapturasECancelar)
{
    struct Caso {
        const char *nome;
        bool arquivoAntes;
        QColor esperada; // the photo file after the cancel
    };
    const Caso casos[] = {
        {"com foto anterior", true, Qt::blue},   // the file before the visit comes back
        {"sem foto anterior", false, Qt::red},   // the first capture stays
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // Each case starts from an empty photo folder.
        QDir(fotos()).removeRecursively();
        const QString principal = arquivoFoto("52998224725.jpg");
        if (k.arquivoAntes)
            gravarCor(principal, Qt::blue);
        VisitaFotos v(fotos());
        // The capture file sits in the installation folder, and receberCaptura moves it into the
        // photo folder.
        const QString captura = Caminhos::naInstalacao(QStringLiteral("52998224725.jpg"));
        gravarCor(captura, Qt::red);
        ASSERT_TRUE(v.receberCaptura("52998224725", captura));
        gravarCor(captura, Qt::green);
        ASSERT_TRUE(v.receberCaptura("52998224725", captura));
        // After each capture, the main file holds the latest frame.
        EXPECT_TRUE(parecida(corDe(principal), Qt::green));
        // With a prior file, the first capture backs up blue as x1 and the second backs up red as
        // x2, so the next number is 3. Without one, only red is backed up, as x1, so the next
        // number is 2.
        EXPECT_EQ(v.proximo("52998224725"), k.arquivoAntes ? 3 : 2);
        // Cancel restores the file from before the visit, or keeps the first capture when there
        // was none. It removes every copy and the capture file.
        v.cancelar();
        EXPECT_TRUE(parecida(corDe(principal), k.esperada));
        EXPECT_EQ(arquivosFotos(), QStringList{"52998224725.jpg"});
        EXPECT_FALSE(QFile::exists(captura));
    }
}

TEST_F(Cadastro, CapturaConfirmadaApagaAsCopias)
{
    const QString principal = arquivoFoto("52998224725.jpg");
    gravarCor(principal, Qt::blue);
    // The employee is created with the blue photo as FOTO.
    const qint64 chave = funcionario(QStringLiteral("FABIO"), QStringLiteral("529.982.247-25"), "1000.00", principal);
    camaraConfirma();
    noCadastro(QStringLiteral("A"), chave, [&](TFrmCadFuncionarios *c) {
        EXPECT_TRUE(c->btnExcluirFoto->isEnabled());
        EXPECT_TRUE(c->btnCapturarFoto->isEnabled());
        // camera.cor sets the colour of the next frame the camera double delivers.
        camera.cor = Qt::red;
        c->btnCapturarFoto->click();
        camera.cor = Qt::green;
        c->btnCapturarFoto->click();
        // Each capture keeps the previous photo as a numbered copy: x1 holds blue and x2 holds
        // red.
        EXPECT_EQ(arquivosFotos(), (QStringList{"52998224725.jpg", "52998224725x1.jpg", "52998224725x2.jpg"}));
        msg->esperar({});
        c->btnConfirmar->click();
    });
    EXPECT_EQ(camera.capturas, 2);
    // Confirming deletes the copies and keeps the last capture, green, as the main file.
    EXPECT_EQ(arquivosFotos(), QStringList{"52998224725.jpg"});
    EXPECT_TRUE(parecida(corDe(principal), Qt::green));
    // the capture of the camera did not stay in the installation folder
    EXPECT_FALSE(QFile::exists(Caminhos::naInstalacao(QStringLiteral("52998224725.bmp"))));
    EXPECT_FALSE(QFile::exists(Caminhos::naInstalacao(QStringLiteral("52998224725.jpg"))));
}

TEST_F(Cadastro, CapturaCanceladaPelaTelaDevolveAFotoAnterior)
{
    const QString principal = arquivoFoto("52998224725.jpg");
    gravarCor(principal, Qt::blue);
    const qint64 chave = funcionario(QStringLiteral("GIL"), QStringLiteral("529.982.247-25"), "1000.00", principal);
    camaraConfirma();
    noCadastro(QStringLiteral("A"), chave, [&](TFrmCadFuncionarios *c) {
        c->btnCapturarFoto->click();
        c->btnCapturarFoto->click();
        // Cancelling the screen after two captures restores the blue photo and writes no log line.
        c->btnCancelar->click();
    });
    EXPECT_EQ(arquivosFotos(), QStringList{"52998224725.jpg"});
    EXPECT_TRUE(parecida(corDe(principal), Qt::blue));
    EXPECT_TRUE(logs().isEmpty());
}

TEST_F(Cadastro, ExcluirFotoGravaOPadrao)
{
    const QString principal = arquivoFoto("52998224725.jpg");
    gravarCor(principal, Qt::blue);
    const qint64 chave = funcionario(QStringLiteral("HELO"), QStringLiteral("529.982.247-25"), "1000.00", principal);
    noCadastro(QStringLiteral("A"), chave, [&](TFrmCadFuncionarios *c) {
        // Deleting the photo disables its own button. The placeholder is written to the photo's
        // path on confirm.
        c->btnExcluirFotoClick();
        EXPECT_FALSE(c->btnExcluirFoto->isEnabled());
        msg->esperar({});
        c->btnConfirmar->click();
    });
    const QImage padrao(Caminhos::naInstalacao(QStringLiteral("img/nofoto.jpg")));
    // Only the size is compared with the installation placeholder.
    EXPECT_EQ(QImage(principal).size(), padrao.size());
}

TEST_F(Cadastro, FotoIlegivelMostraOPadrao)
{
    const QString principal = arquivoFoto("52998224725.jpg");
    QDir().mkpath(fotos());
    QFile f(principal);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Text bytes in place of an image, so the file cannot be decoded.
    f.write("não é uma foto");
    f.close();
    const qint64 chave = funcionario(QStringLiteral("IVO"), QStringLiteral("529.982.247-25"), "1000.00", principal);
    noCadastro(QStringLiteral("V"), chave, [&](TFrmCadFuncionarios *c) {
        const QImage padrao(Caminhos::naInstalacao(QStringLiteral("img/nofoto.jpg")));
        // An unreadable photo is displayed as the placeholder's image.
        EXPECT_EQ(c->foto().size(), padrao.size());
        c->btnCancelar->click();
    });
}

// ------------------------------------------------------------------ financial tab

TEST_F(Cadastro, HistoricoFinanceiroComStatusETotais)
{
    const qint64 chave = funcionario(QStringLiteral("JOAO"), QStringLiteral("529.982.247-25"));
    const QDate hoje = Relogio::hoje();
    lancamento(chave, "+", hoje.addDays(-5), {}, "1500.00");             // late
    lancamento(chave, "-", hoje.addDays(-5), {}, "120.00");              // late discount
    lancamento(chave, "+", hoje.addDays(3), {}, "200.00");               // to fall due
    lancamento(chave, "+", hoje.addDays(-40), hoje.addDays(-35), "1400.00"); // settled
    // The deleted entry is left out, which is why four rows are listed and 999,00 counts in
    // neither total.
    lancamento(chave, "+", hoje.addDays(-2), {}, "999.00", "S");         // deleted: not shown
    noCadastro(QStringLiteral("V"), chave, [&](TFrmCadFuncionarios *c) {
        EXPECT_TRUE(c->pgcDados->isTabVisible(c->pgcDados->indexOf(c->tabFinanceiro)));
        ASSERT_EQ(c->qPagFuncionarios->total(), 4);
        QStringList status;
        for (int i = 0; i < 4; ++i)
            status << c->qPagFuncionarios->texto(i, QStringLiteral("AUXSTATUS"));
        EXPECT_EQ(status, (QStringList{"O", "A", "A", "V"}));
        // Still to pay or discount: 1500 + 200 − 120 = 1580,00. The settled 1400,00 counts only as
        // paid.
        EXPECT_EQ(c->lblTotalAPagar->text(), "Valor Total a Pagar ou Descontar: R$ 1.580,00");
        EXPECT_EQ(c->lblTotalPago->text(), "Valor Total Já Pago ou Descontado: R$ 1.400,00");
        c->btnCancelar->click();
    });
}

TEST_F(Cadastro, SemMovimentosSemAbaFinanceira)
{
    const qint64 chave = funcionario(QStringLiteral("KIKO"), QStringLiteral("529.982.247-25"));
    // Without the MOVIMENTOS right the financial tab is hidden, while Permitido "S" still lets the
    // list open.
    Sessao::atual().direitos.MOVIMENTOS = false;
    Sessao::atual().Permitido = QStringLiteral("S"); // the workstation's right opens the list, not the tab
    noCadastro(QStringLiteral("A"), chave, [&](TFrmCadFuncionarios *c) {
        EXPECT_FALSE(c->pgcDados->isTabVisible(c->pgcDados->indexOf(c->tabFinanceiro)));
        c->btnCancelar->click();
    });
}
