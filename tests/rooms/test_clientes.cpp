// Customers: the confirm chain, insert and alteration through the record
// form, the document unique by its digits, the photo file, restriction and
// recovery in the list, the express check-in pick and the companion copy.
#include "base/Caminhos.h"
#include "base/Telas.h"
#include "core/UnitCaptura.h"
#include "rooms/Clientes.h"
#include "rooms/UnitCadClientes.h"
#include "rooms/UnitClientes.h"
#include "support/TelasTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <atomic>
#include <thread>

using Mensagem::Nao;
using Mensagem::Ok;
using Mensagem::Sim;

namespace {

class Clientes_ : public TelasTeste {
protected:
    // Inserts a customer straight through SQL, without the form or the confirm chain, and returns
    // the key that RETURNING hands back. Every row gets the same RG and birth date, which is why
    // those values appear in the log texts checked further down. By default the row is not
    // excluded ("N") and is a person ("F"). The database itself can refuse the insert, as
    // DocumentoUnicoPelosDigitosMesmoEntreEstacoes shows with ErroBanco.
    qint64 cliente(const QString &nome, const QString &doc, const QString &excluido = QStringLiteral("N"),
                   const QString &motivo = {}, const QString &lembrete = {}, const QString &tipo = QStringLiteral("F"))
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO CLIENTE (NOME, CNPJ_CPF, EXCLUIDO, MOTIVO, LEMBRETE, TIPO_PESSOA, "
                                  "RG_INSC_EST, DATA_NASC) VALUES (?, ?, ?, ?, ?, ?, 'RG1', DATE '1980-05-02') "
                                  "RETURNING ID_CLIENTE"),
                   {nome, doc, excluido, motivo, lembrete, tipo})
            .toLongLong();
    }
    // Reads the whole CLIENTE row by its key, so a test can see what a save really wrote.
    Linha linha(qint64 id)
    {
        return banco().ler(QStringLiteral("SELECT * FROM CLIENTE WHERE ID_CLIENTE = ?"), {id});
    }
    // Turns the row into a map keyed by field name, which is the shape the record form takes when
    // it is opened for alteration ("A").
    QVariantMap mapa(qint64 id)
    {
        const Linha l = linha(id);
        QVariantMap m;
        for (int i = 0; i < l.registro().count(); ++i)
            m.insert(l.registro().fieldName(i), l.valor(i));
        return m;
    }
    // Takes the log row with the highest ID_LOG, so this only finds the latest operation while log
    // keys grow with each insert.
    Linha ultimoLog()
    {
        return banco().ler(QStringLiteral("SELECT FIRST 1 * FROM LOG ORDER BY ID_LOG DESC"));
    }
    // The baseline person that every confirm-chain case starts from. With all fields not required
    // and the document marked verified, it passes the chain, as the cases with an empty expected
    // message show. Each case then changes one thing so that only one step refuses.
    static Clientes::Dados pessoa()
    {
        Clientes::Dados d;
        d.tipo = QStringLiteral("F");
        d.documento = QStringLiteral("529.982.247-25");
        d.rg = QStringLiteral("12345");
        d.nome = QStringLiteral("MARIA D'ÁVILA");
        return d;
    }
    // Types the fields of a new person on the form and leaves the document.
    void preencherNovo(TFrmCadClientes *f, const QString &cpf = QStringLiteral("52998224725"))
    {
        // Focus and cursor position 0 come first so the masked field takes the digits from its
        // first slot.
        f->edtCpf_Cnpj->setFocus();
        f->edtCpf_Cnpj->setCursorPosition(0);
        f->edtCpf_Cnpj->insert(cpf);
        // Leaving the field is the moment the document gets verified when VERIF_CPF_CNPJ is "S";
        // the tests then read f.Doc and the capture button.
        focar(f->edtCpf_Cnpj, false);
        f->edtRG_InscEst->setText(QStringLiteral("MG-12.345"));
        f->edtNome->setText(QStringLiteral("JOÃO D'ÁVILA"));
        f->edtContato->setText(QStringLiteral("ANA"));
        f->edtEndereco->setText(QStringLiteral("RUA D'AJUDA"));
        f->edtNumero->setText(QStringLiteral("12A"));
        f->edtComplem->setText(QStringLiteral("CENTRO"));
        // City and state are combo boxes, so the edit text is typed instead of picking an item.
        f->edtCidade->setEditText(QStringLiteral("OURO PRETO"));
        f->edtUF->setEditText(QStringLiteral("MG"));
        f->edtFone->setText(QStringLiteral("(31)3551-0000"));
        f->edtDataNasc->setDate(QDate(1975, 3, 4));
        f->edtEmail->setText(QStringLiteral("joao@exemplo.com.br"));
        // Brazilian format with a thousands dot and a decimal comma; the save stores it as 123456
        // cents.
        f->edtvalorMin->setText(QStringLiteral("1.234,56"));
        f->edtObs->setText(QStringLiteral("QUARTO SILENCIOSO"));
        f->edtLembrete->setText(QStringLiteral("GOSTA DE CAFÉ"));
    }
};

} // namespace

// Each case sets the two parameters, starts from pessoa() with docVerificado true, applies one
// change and checks the first refusal's message and the field that gets focus. An empty message
// paired with Campo::Nenhum means the data was accepted.
TEST_F(Clientes_, CadeiaDeConfirmacaoNaOrdemComSeusTextos)
{
    // The blacklisted row ("S") exists only so the duplicate cases find its digits; the variable
    // is kept alive by the void cast below.
    const qint64 negativado = cliente(QStringLiteral("CALOTEIRO"), QStringLiteral("111.444.777-35"), QStringLiteral("S"));
    // The row the alteration cases edit. Its own document must not count as a duplicate of itself.
    const qint64 outro = cliente(QStringLiteral("OUTRO"), QStringLiteral("390.533.447-05"));
    struct Caso {
        const char *nome;
        std::function<void(Clientes::Dados &, Clientes::Contexto &)> ajuste;
        const char *verif;
        const char *todos;
        QString mensagem;
        Clientes::Campo foco;
    };
    // These cases pin down several rules. An untouched mask is refused even with verification off.
    // A company may leave its inscription empty but a person may not leave the RG empty. An e-mail
    // with a blank or with a five-letter ending fails, while ".com.br" passes.
    const QList<Caso> casos = {
        {"nome vazio", [](auto &d, auto &) { d.nome = QStringLiteral("  "); }, "S", "N", Clientes::kMsgClienteInvalido,
         Clientes::Campo::Nome},
        {"máscara de CPF intocada mesmo sem verificação",
         [](auto &d, auto &) { d.documento = Clientes::kCpfVazio; }, "N", "N", QStringLiteral("CPF Inválido!"),
         Clientes::Campo::Documento},
        {"CPF não verificado ao sair do campo", [](auto &, auto &c) { c.docVerificado = false; }, "S", "N",
         QStringLiteral("CPF Inválido!"), Clientes::Campo::Documento},
        {"CNPJ não verificado",
         [](auto &d, auto &c) {
             // Switching to "J" with the document unverified turns the message into the CNPJ one,
             // so the text follows the person type.
             d.tipo = QStringLiteral("J");
             c.docVerificado = false;
         },
         "S", "N", QStringLiteral("CNPJ Inválido!"), Clientes::Campo::Documento},
        {"máscara de CNPJ intocada", [](auto &d, auto &) { d.documento = Clientes::kCnpjVazio; }, "N", "N",
         QStringLiteral("CNPJ Inválido!"), Clientes::Campo::Documento},
        {"documento vazio sem formato",
         [](auto &d, auto &c) {
             d.documento.clear();
             // With semFormato set and the document empty, the message names both kinds ("CPF /
             // CNPJ") because no type-specific mask applies.
             c.semFormato = true;
         },
         "S", "N", QStringLiteral("CPF / CNPJ Inválido!"), Clientes::Campo::Documento},
        {"nenhum tipo escolhido", [](auto &d, auto &) { d.tipo.clear(); }, "N", "N", Clientes::kMsgTipoInvalido,
         Clientes::Campo::Documento},
        {"pessoa sem RG", [](auto &d, auto &) { d.rg = QStringLiteral(" "); }, "S", "N",
         QStringLiteral("Número do R.G. Inválido!"), Clientes::Campo::Rg},
        {"empresa sem inscrição é aceita",
         [](auto &d, auto &) {
             d.tipo = QStringLiteral("J");
             d.documento = QStringLiteral("11.222.333/0001-81");
             d.rg.clear();
         },
         "S", "N", QString(), Clientes::Campo::Nenhum},
        {"e-mail com brancos", [](auto &d, auto &) { d.email = QStringLiteral(" a@b.com"); }, "S", "N",
         QStringLiteral("Email Inválido!"), Clientes::Campo::Email},
        {"e-mail com final de cinco letras", [](auto &d, auto &) { d.email = QStringLiteral("a@b.abcde"); }, "S", "N",
         QStringLiteral("Email Inválido!"), Clientes::Campo::Email},
        {"e-mail .com.br passa", [](auto &d, auto &) { d.email = QStringLiteral("a.b@c.com.br"); }, "S", "N", QString(),
         Clientes::Campo::Nenhum},
        {"todos os campos obrigatórios", [](auto &d, auto &) { d.email = QStringLiteral("a@b.com"); }, "S", "S",
         QStringLiteral("Necessário o Preenchimento de todos os campos obrigatórios:\r\rCPF/CNPJ\rRG/Inscrição "
                        "Estadual\rNome/Razão Social\rEndereço\rBairro\rCidade\rEstado\rTelefone\rEmail\r\rQualquer "
                        "dúvida entre em contato com a gerência!"),
         Clientes::Campo::Nenhum},
        {"telefone com a máscara vazia conta como preenchido",
         [](auto &d, auto &) {
             // Every required field is filled. The phone holds only its empty mask and still
             // counts as filled when CLIENTE_TODOS_CAMPOS is "S".
             d.endereco = d.bairro = d.cidade = QStringLiteral("X");
             d.estado = QStringLiteral("MG");
             d.fone = QStringLiteral("(  )    -    ");
             d.email = QStringLiteral("a@b.com");
         },
         "S", "S", QString(), Clientes::Campo::Nenhum},
        {"limite mínimo ilegível", [](auto &d, auto &) { d.valorMinimo = QStringLiteral("ABC"); }, "S", "N",
         Clientes::kMsgValorMinimoInvalido, Clientes::Campo::ValorMinimo},
        {"limite mínimo 0.500", [](auto &d, auto &) { d.valorMinimo = QStringLiteral("0.500"); }, "S", "N",
         Clientes::kMsgValorMinimoInvalido, Clientes::Campo::ValorMinimo},
        {"limite mínimo com +", [](auto &d, auto &) { d.valorMinimo = QStringLiteral("+50"); }, "S", "N",
         Clientes::kMsgValorMinimoInvalido, Clientes::Campo::ValorMinimo},
        {"mesmo CPF sem pontuação de um negativado",
         [](auto &d, auto &c) {
             // These are the blacklisted row's digits without punctuation. The duplicate check
             // matches by digits, and the refusal sends focus to the name.
             d.documento = QStringLiteral("11144477735");
             c.semFormato = true;
         },
         "S", "N", QStringLiteral("Este Cliente Já Está Cadastrado ou Já Foi Excluído do Sistema!"),
         Clientes::Campo::Nome},
        {"alteração que não muda o documento",
         [outro](auto &d, auto &c) {
             // documentoAnterior equal to the document means the alteration keeps it, so the chain
             // passes instead of reporting the row as its own duplicate.
             c.modo = ModoEdicao::Alterar;
             c.idCliente = outro;
             c.documentoAnterior = QStringLiteral("390.533.447-05");
             d.documento = QStringLiteral("390.533.447-05");
         },
         "S", "N", QString(), Clientes::Campo::Nenhum},
        {"alteração para o documento de um negativado",
         [outro](auto &d, auto &c) {
             // Changing an existing customer's document to one already held by another row is
             // refused with the same duplicate text as an insert.
             c.modo = ModoEdicao::Alterar;
             c.idCliente = outro;
             c.documentoAnterior = QStringLiteral("390.533.447-05");
             d.documento = QStringLiteral("111.444.777-35");
         },
         "S", "N", QStringLiteral("Este Cliente Já Está Cadastrado ou Já Foi Excluído do Sistema!"),
         Clientes::Campo::Nome},
    };
    (void)negativado;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The parameters are written and then reloaded, so verificar reads the values this case
        // needs.
        banco().executar(QStringLiteral("UPDATE PARAMETROS SET VERIF_CPF_CNPJ = ?, CLIENTE_TODOS_CAMPOS = ?"),
                         {QString::fromLatin1(c.verif), QString::fromLatin1(c.todos)});
        tParametros().recarregar();
        Clientes::Dados d = pessoa();
        Clientes::Contexto ctx;
        // Starts verified, so the document check only refuses in the cases that clear
        // docVerificado.
        ctx.docVerificado = true;
        c.ajuste(d, ctx);
        // verificar returns only the first refusal; its message and field are what each case
        // compares.
        const Clientes::Recusa r = Clientes::verificar(banco(), d, ctx);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.foco, c.foco);
    }
}

TEST_F(Clientes_, NovoClientePeloFormularioGravaValoresLogEFoto)
{
    // With verification on, leaving the document field checks the CPF, and that check is what
    // enables the photo capture.
    parametro(QStringLiteral("VERIF_CPF_CNPJ"), QStringLiteral("S"));
    // Mode "I" opens an empty form titled for a new customer. It defaults to a person with the CPF
    // label, and capture stays disabled until a document is verified.
    TFrmCadClientes f(QStringLiteral("I"));
    f.show();
    ativar(&f);
    EXPECT_EQ(f.lblTitulo->text(), QStringLiteral("Novo Cliente"));
    EXPECT_TRUE(f.rbFisica->isChecked());
    EXPECT_EQ(f.lblDocumento->text(), QStringLiteral("CPF:"));
    EXPECT_FALSE(f.btnCapturarFoto->isEnabled());
    preencherNovo(&f);
    // After a valid CPF leaves the field, Doc is true and the mask shows the CPF punctuation.
    EXPECT_TRUE(f.Doc);
    EXPECT_TRUE(f.btnCapturarFoto->isEnabled());
    EXPECT_EQ(f.edtCpf_Cnpj->displayText(), QStringLiteral("529.982.247-25"));

    // a capture is only held by the screen until the save
    QString temporario;
    // The interceptor receives the capture dialog the click opens. It writes a 40x50 red JPG at
    // the path caminhoFoto builds from the dialog's document, loads it and reports Accepted.
    Telas::interceptar<TVideoForm>([&](TVideoForm *v) {
        EXPECT_EQ(v->Tela, QStringLiteral("Clientes"));
        temporario = TVideoForm::caminhoFoto(v->documentoCliente()) + QStringLiteral(".jpg");
        QImage i(40, 50, QImage::Format_RGB32);
        i.fill(Qt::red);
        QDir().mkpath(QFileInfo(temporario).absolutePath());
        i.save(temporario, "JPG");
        v->carregarFoto(temporario);
        return int(QDialog::Accepted);
    });
    f.btnCapturarFotoClick();
    // After the dialog neither the temporary file nor the final file named by the digits exists,
    // so the image is held only in the form until the save.
    EXPECT_FALSE(QFile::exists(temporario));
    const QString arquivo = Caminhos::naInstalacao(QStringLiteral("img/cli/52998224725.jpg"));
    EXPECT_FALSE(QFile::exists(arquivo));

    // Answering No to "register another" lets the form close with Accepted.
    msg->esperar(QStringLiteral("Cliente Cadastrado com Sucesso! Deseja Cadastrar Outro Cliente?"), Nao);
    f.btnConfirmarClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    const qint64 id = f.idSalvo();
    ASSERT_GT(id, 1);
    const Linha l = linha(id);
    EXPECT_EQ(l.texto(QStringLiteral("NOME")), QStringLiteral("JOÃO D'ÁVILA"));
    EXPECT_EQ(l.texto(QStringLiteral("CNPJ_CPF")), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(l.texto(QStringLiteral("TIPO_PESSOA")), QStringLiteral("F"));
    EXPECT_EQ(l.texto(QStringLiteral("ENDERECO")), QStringLiteral("RUA D'AJUDA"));
    EXPECT_EQ(l.texto(QStringLiteral("CIDADE")), QStringLiteral("OURO PRETO"));
    EXPECT_EQ(l.texto(QStringLiteral("FONE_1")), QStringLiteral("(31)3551-0000"));
    // "1.234,56" typed on the form arrives as 123456 cents.
    EXPECT_EQ(l.dinheiro(QStringLiteral("VALOR_MIN")).centavos(), 123456);
    EXPECT_EQ(l.data(QStringLiteral("DATA_NASC")), QDate(1975, 3, 4));
    // The registration date and user are not typed on the form; they come from the running
    // session.
    EXPECT_EQ(l.data(QStringLiteral("DATA_CADASTRO")), QDate(2026, 12, 10));
    EXPECT_EQ(l.texto(QStringLiteral("USUARIO")), QStringLiteral("ADMIN"));
    EXPECT_EQ(l.texto(QStringLiteral("EXCLUIDO")), QStringLiteral("N"));
    // FOTO stores the full path under the installation's img/cli, named by the CPF digits. The
    // file is written at save time with the captured size.
    EXPECT_EQ(l.texto(QStringLiteral("FOTO")), arquivo);
    EXPECT_EQ(l.texto(QStringLiteral("CEP")), QString());
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(QImage(arquivo).size(), QSize(40, 50));

    // An insert writes the full record to ANTES and leaves DEPOIS empty. Its text has no NUMERO
    // line and labels the reminder "LEMBRETE PESSOAL", unlike the alteration log.
    const Linha log = ultimoLog();
    EXPECT_EQ(log.texto(QStringLiteral("OPERACAO")), QStringLiteral("Incluiu Novo Cliente"));
    EXPECT_EQ(log.texto(QStringLiteral("ANTES")),
              QStringLiteral("CÓDIGO: %1\rCNPJ/CPF: 529.982.247-25\rRG/INCRIÇÃO ESTADUAL: MG-12.345\r"
                             "NOME: JOÃO D'ÁVILA\rCONTATO: ANA\rENDEREÇO: RUA D'AJUDA\rBAIRRO: CENTRO\r"
                             "CIDADE: OURO PRETO\rESTADO: MG\rCEP: \rTELEFONE: (31)3551-0000\rFAX: \r"
                             "DATA DE NASCIMENTO: 04/03/1975\rEMAIL: joao@exemplo.com.br\rVALOR MÍNIMO: R$ 1.234,56\r"
                             "OBSERVAÇÕES: QUARTO SILENCIOSO\rLEMBRETE PESSOAL: GOSTA DE CAFÉ")
                  .arg(id));
    EXPECT_EQ(log.texto(QStringLiteral("DEPOIS")), QString());
}

TEST_F(Clientes_, CadastrarOutroRecomecaEDuplicadoNaoDeixaFotoOrfa)
{
    // Verification is off, so leaving the field does not block; the duplicate shows up only at
    // confirm.
    parametro(QStringLiteral("VERIF_CPF_CNPJ"), QStringLiteral("N"));
    // An existing row holds the same digits without punctuation, so the formatted CPF typed below
    // collides with it.
    cliente(QStringLiteral("JÁ EXISTE"), QStringLiteral("52998224725"));
    TFrmCadClientes f(QStringLiteral("I"));
    f.show();
    ativar(&f);
    preencherNovo(&f);
    Telas::interceptar<TVideoForm>([&](TVideoForm *v) {
        const QString t = TVideoForm::caminhoFoto(v->documentoCliente()) + QStringLiteral(".jpg");
        QImage i(10, 10, QImage::Format_RGB32);
        i.fill(Qt::blue);
        QDir().mkpath(QFileInfo(t).absolutePath());
        i.save(t, "JPG");
        v->carregarFoto(t);
        return int(QDialog::Accepted);
    });
    f.btnCapturarFotoClick();
    // The duplicate refusal comes after a photo was captured. The directory check below confirms
    // that the refused save leaves no file behind.
    msg->esperar(QStringLiteral("Este Cliente Já Está Cadastrado ou Já Foi Excluído do Sistema!"));
    f.btnConfirmarClick();
    EXPECT_EQ(focado(), f.edtNome);
    EXPECT_TRUE(QDir(Caminhos::naInstalacao(QStringLiteral("img/cli"))).entryList(QDir::Files).isEmpty());
    // The count is unchanged, so the refused save added no row.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTE")), 2);

    // another document, then "Yes" starts over for the next customer
    f.rbJuridica->setChecked(true);
    // Switching to a company clears Doc and relabels the name field, so the CPF verified earlier
    // does not carry over.
    f.rbJuridicaClick();
    EXPECT_FALSE(f.Doc);
    EXPECT_EQ(f.lblNome->text(), QStringLiteral("Razão Social:"));
    f.edtCpf_Cnpj->setCursorPosition(0);
    f.edtCpf_Cnpj->insert(QStringLiteral("11222333000181"));
    focar(f.edtCpf_Cnpj, false);
    // Yes after a successful save resets the form for the next customer instead of closing it.
    msg->esperar(QStringLiteral("Cliente Cadastrado com Sucesso! Deseja Cadastrar Outro Cliente?"), Sim);
    f.btnConfirmarClick();
    // The CNPJ is stored with its mask punctuation and with type "J".
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE CNPJ_CPF = '11.222.333/0001-81' AND "
                                    "TIPO_PESSOA = 'J'")),
              1);
    // The reset brings back a person with an empty name, a "0,00" value, the default birth date
    // and the empty CPF mask.
    EXPECT_TRUE(f.rbFisica->isChecked());
    EXPECT_EQ(f.edtNome->text(), QString());
    EXPECT_EQ(f.edtvalorMin->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f.edtDataNasc->date(), QDate(1900, 1, 1));
    EXPECT_EQ(f.edtCpf_Cnpj->displayText(), Clientes::kCpfVazio);
}

TEST_F(Clientes_, TrocaDeTipoLimpaDocumentoVerificado)
{
    parametro(QStringLiteral("VERIF_CPF_CNPJ"), QStringLiteral("S"));
    TFrmCadClientes f(QStringLiteral("I"));
    f.show();
    ativar(&f);
    preencherNovo(&f);
    ASSERT_TRUE(f.Doc);
    // The type changes after a verified CPF, and an invalid CNPJ is typed without leaving the
    // field.
    f.rbJuridica->setChecked(true);
    f.rbJuridicaClick();
    f.edtCpf_Cnpj->setCursorPosition(0);
    f.edtCpf_Cnpj->insert(QStringLiteral("11111111111111"));
    // F10 without leaving the field: the CPF checked before counts for nothing
    msg->esperar(QStringLiteral("CNPJ Inválido!"));
    // Confirming from here checks the CNPJ now in the field, so the stale verification cannot let
    // it through.
    f.btnConfirmarClick();
    // One row means the refused save added nothing.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTE")), 1);
}

// F10 with the cursor still in the document field confirms what it holds now.
TEST_F(Clientes_, F10NoCampoDoCpfVerificaODigitado)
{
    parametro(QStringLiteral("VERIF_CPF_CNPJ"), QStringLiteral("S"));
    // The two CPFs differ only in the last digit: the first is saved and the second is refused by
    // the check.
    const struct {
        const char *cpf;
        const char *mensagem; // nullptr: saved
    } casos[] = {
        {"12345678062", nullptr},
        {"12345678063", "CPF Inválido!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cpf);
        TFrmCadClientes f(QStringLiteral("I"));
        f.show();
        ativar(&f);
        f.edtRG_InscEst->setText(QStringLiteral("MG-1"));
        f.edtNome->setText(QStringLiteral("CARLOS"));
        f.edtCpf_Cnpj->setFocus();
        f.edtCpf_Cnpj->setCursorPosition(0);
        // Keys are typed one by one, and focus stays in the field, so no verification on exit has
        // run.
        digitar(f.edtCpf_Cnpj, QString::fromLatin1(c.cpf));
        // This ensures the verification can only happen through F10 itself.
        ASSERT_EQ(focado(), f.edtCpf_Cnpj);
        if (c.mensagem)
            msg->esperar(QString::fromUtf8(c.mensagem));
        else
            msg->esperar(QStringLiteral("Cliente Cadastrado com Sucesso! Deseja Cadastrar Outro Cliente?"), Nao);
        // F10 pressed inside the field confirms the whole form using the digits typed so far.
        tecla(f.edtCpf_Cnpj, Qt::Key_F10);
        // Zero pending means every message the case expected was shown.
        EXPECT_EQ(msg->pendentes(), 0);
        // The count stays 1 across both cases: the first case saves this CPF and the second case's
        // refusal adds nothing.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE CNPJ_CPF = ?"),
                         {QStringLiteral("123.456.780-62")}),
                  1);
    }
}

// Clicking into an empty masked field puts the cursor at its first
// position, so the digits typed next are taken.
TEST_F(Clientes_, CampoComMascaraVazioRecebeODigitadoAposClique)
{
    TFrmCadClientes f(QStringLiteral("I"));
    f.show();
    ativar(&f);
    // Clicks near the right edge, which is where the cursor would land without the form's own
    // handling of an empty mask.
    const auto clicarNoFim = [](QLineEdit *e) {
        const QPointF p(e->width() - 4, e->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, p, e->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, p, e->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        e->setFocus(Qt::MouseFocusReason);
        QApplication::sendEvent(e, &press);
        QApplication::sendEvent(e, &release);
    };
    const struct {
        QLineEdit *TFrmCadClientes::*campo;
        const char *digitos;
        const char *visto;
    } casos[] = {
        {&TFrmCadClientes::edtCpf_Cnpj, "12345678062", "123.456.780-62"},
        {&TFrmCadClientes::edtCEP, "35400000", "35400-000"},
        {&TFrmCadClientes::edtFone, "3135510000", "(31)3551-0000"},
    };
    for (const auto &c : casos) {
        // The pointer to member picks each masked field off the same form, so one loop covers all
        // three.
        QLineEdit *e = f.*c.campo;
        SCOPED_TRACE(e->objectName().toStdString());
        clicarNoFim(e);
        ASSERT_FALSE(e->inputMask().isEmpty());
        // The click puts the cursor at position 0 even though it landed at the end.
        EXPECT_EQ(e->cursorPosition(), 0);
        digitar(e, QString::fromLatin1(c.digitos));
        // The digits fill the mask from its start and show its punctuation.
        EXPECT_EQ(e->displayText(), QString::fromUtf8(c.visto));
    }
}

// A birth date typed key by key is the date typed.
TEST_F(Clientes_, DataDeNascimentoDigitadaEAData)
{
    parametro(QStringLiteral("VERIF_CPF_CNPJ"), QStringLiteral("N"));
    TFrmCadClientes f(QStringLiteral("I"));
    f.show();
    ativar(&f);
    const struct {
        const char *texto;
        // clique true enters the picker by a click on the year part; false enters it by Tab.
        bool clique; // entered by a click on the year, otherwise by Tab
    } casos[] = {{"15031985", false}, {"15/03/1985", false}, {"15031985", true}, {"15/3/1985", true}};
    for (const auto &c : casos) {
        const char *t = c.texto;
        SCOPED_TRACE(std::string(t) + (c.clique ? " clique" : " tab"));
        // Each case resets the date and moves focus away first, so entering the picker is a fresh
        // focus change.
        f.edtDataNasc->setDate(QDate(1900, 1, 1));
        f.edtEmail->setFocus(Qt::TabFocusReason);
        if (c.clique) {
            // The click goes to the picker's inner text field, 30 pixels from its right edge.
            QWidget *alvo = f.edtDataNasc->findChild<QLineEdit *>();
            const QPointF p(alvo->width() - 30, alvo->height() / 2);
            f.edtDataNasc->setFocus(Qt::MouseFocusReason);
            QMouseEvent press(QEvent::MouseButtonPress, p, alvo->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, p, alvo->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            // Where a click lands: the picker's inner text field.
            QApplication::sendEvent(alvo, &press);
            QApplication::sendEvent(alvo, &release);
        } else {
            f.edtDataNasc->setFocus(Qt::TabFocusReason);
        }
        // Lets the focus handling run before any key arrives.
        QApplication::processEvents();
        // Each character is sent as its key plus its text, with "/" as Key_Slash. The forms with
        // and without slashes, and a one-digit month, must all give the same date.
        for (QChar ch : QString::fromLatin1(t))
            tecla(focado(), ch == QLatin1Char('/') ? Qt::Key_Slash : Qt::Key_0 + (ch.unicode() - '0'), Qt::NoModifier,
                  QString(ch));
        // The date must be right as soon as it is typed and stay the same after Tab leaves the
        // picker.
        EXPECT_EQ(f.edtDataNasc->date(), QDate(1985, 3, 15));
        tecla(focado(), Qt::Key_Tab);
        EXPECT_EQ(f.edtDataNasc->date(), QDate(1985, 3, 15));
    }
}

// The list opens with the cursor in the name search; "Sair - (Ctrl + X)"
// leaves it from there, and the typed name is not cut.
TEST_F(Clientes_, CtrlXNaBuscaSaiDaLista)
{
    TFrmClientes lista;
    lista.show();
    ativar(&lista);
    lista.edtNome->setFocus();
    digitar(lista.edtNome, QStringLiteral("MAR"));
    // The whole text is selected, so a plain cut would empty the field. Ctrl+X has to close the
    // list instead.
    lista.edtNome->selectAll();
    ASSERT_EQ(focado(), lista.edtNome);
    tecla(lista.edtNome, Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(lista.isVisible());
    EXPECT_EQ(lista.edtNome->text(), QStringLiteral("MAR"));
}

TEST_F(Clientes_, AlteracaoGravaPorParametrosComLogEFotoPadrao)
{
    const qint64 id = cliente(QStringLiteral("PEDRO"), QStringLiteral("529.982.247-25"));
    // These columns are not shown on the form: restriction, reason, user and registration date.
    // The checks after the save show that the alteration keeps them.
    banco().executar(QStringLiteral("UPDATE CLIENTE SET VALOR_MIN = 50, MOTIVO = 'ANTIGO', EXCLUIDO = 'R', "
                                    "USUARIO = 'JOSE', DATA_CADASTRO = DATE '2020-01-01' WHERE ID_CLIENTE = ?"),
                     {id});
    // A second row confirms the update touches only the edited key.
    const qint64 vizinho = cliente(QStringLiteral("VIZINHO"), QStringLiteral("390.533.447-05"));
    // An existing 30x30 green photo on disk and in FOTO, so that replacing it can be detected by
    // its size.
    const QString foto = Caminhos::naInstalacao(QStringLiteral("img/cli/52998224725.jpg"));
    QDir().mkpath(QFileInfo(foto).absolutePath());
    QImage antiga(30, 30, QImage::Format_RGB32);
    antiga.fill(Qt::green);
    antiga.save(foto, "JPG");
    banco().executar(QStringLiteral("UPDATE CLIENTE SET FOTO = ? WHERE ID_CLIENTE = ?"), {foto, id});

    // Mode "A" takes the row as a map; the title, the code label and the "50,00" value all come
    // from it.
    TFrmCadClientes f(QStringLiteral("A"), mapa(id));
    f.show();
    ativar(&f);
    EXPECT_EQ(f.lblTitulo->text(), QStringLiteral("Alterar Cliente"));
    EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("CÓDIGO DO CLIENTE: %1").arg(id));
    EXPECT_TRUE(f.Doc);
    EXPECT_EQ(f.edtvalorMin->text(), QStringLiteral("50,00"));
    EXPECT_TRUE(f.btnExcluirFoto->isEnabled());
    // While a real photo exists, delete is enabled, capture is disabled and fotoPadrao is false.
    EXPECT_FALSE(f.btnCapturarFoto->isEnabled());
    EXPECT_FALSE(f.fotoPadrao());
    f.edtNome->setText(QStringLiteral("PEDRO D'ÁVILA"));
    // Ten characters fill NUMERO to its limit.
    f.edtNumero->setText(QStringLiteral("1234567890"));
    // A negative value typed on the form.
    f.edtvalorMin->setText(QStringLiteral("-1.234,56"));
    // Deleting the photo makes the save write the placeholder image at the same path.
    f.btnExcluirFotoClick();
    msg->esperar(QStringLiteral("Operação Executada com Sucesso!"));
    f.btnConfirmarClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);

    const Linha l = linha(id);
    EXPECT_EQ(l.texto(QStringLiteral("NOME")), QStringLiteral("PEDRO D'ÁVILA"));
    EXPECT_EQ(l.texto(QStringLiteral("NUMERO")), QStringLiteral("1234567890"));
    EXPECT_EQ(l.dinheiro(QStringLiteral("VALOR_MIN")).centavos(), 123456); // the minus sign is dropped
    // Restriction, reason, user and registration date come back unchanged.
    EXPECT_EQ(l.texto(QStringLiteral("EXCLUIDO")), QStringLiteral("R"));
    EXPECT_EQ(l.texto(QStringLiteral("MOTIVO")), QStringLiteral("ANTIGO"));
    EXPECT_EQ(l.texto(QStringLiteral("USUARIO")), QStringLiteral("JOSE"));
    EXPECT_EQ(l.data(QStringLiteral("DATA_CADASTRO")), QDate(2020, 1, 1));
    EXPECT_EQ(linha(vizinho).texto(QStringLiteral("NOME")), QStringLiteral("VIZINHO"));
    // the placeholder replaced the old picture
    EXPECT_NE(QImage(foto).size(), QSize(30, 30));
    const Linha log = ultimoLog();
    EXPECT_EQ(log.texto(QStringLiteral("OPERACAO")), QStringLiteral("Alterou Dados do Cliente"));
    // ANTES is built from the row as it was, with the RG and birth date that cliente() inserts.
    EXPECT_EQ(log.texto(QStringLiteral("ANTES")),
              QStringLiteral("CÓDIGO: %1\rCNPJ/CPF: 529.982.247-25\rRG/INCRIÇÃO ESTADUAL: RG1\rNOME: PEDRO\r"
                             "CONTATO: \rENDEREÇO: \rNUMERO: \rBAIRRO: \rCIDADE: \rESTADO: \rCEP: \rTELEFONE: \r"
                             "FAX: \rDATA DE NASCIMENTO: 02/05/1980\rEMAIL: \rVALOR MÍNIMO: R$ 50,00\r"
                             "OBSERVAÇÕES: \rLEMBRETE: ")
                  .arg(id));
    // DEPOIS is built from the values on the form.
    EXPECT_EQ(log.texto(QStringLiteral("DEPOIS")),
              QStringLiteral("CÓDIGO: %1\rCNPJ/CPF: 529.982.247-25\rRG/INCRIÇÃO ESTADUAL: RG1\r"
                             "NOME: PEDRO D'ÁVILA\rCONTATO: \rENDEREÇO: \rNUMERO: 1234567890\rBAIRRO: \rCIDADE: \r"
                             "ESTADO: \rCEP: \rTELEFONE: \rFAX: \rDATA DE NASCIMENTO: 02/05/1980\rEMAIL: \r"
                             "VALOR MÍNIMO: R$ -1.234,56\rOBSERVAÇÕES: \rLEMBRETE: ")
                  .arg(id));
}

TEST_F(Clientes_, EdicoesLimitadasAsColunas)
{
    TFrmCadClientes f(QStringLiteral("I"));
    // Each field gets 300 characters and must keep only its column's length.
    const QString longo(300, QLatin1Char('A'));
    struct {
        QLineEdit *e;
        int maximo;
    } casos[] = {{f.edtNumero, 10},  {f.edtContato, 20}, {f.edtComplem, 30}, {f.edtEndereco, 100},
                 {f.edtObs, 250},    {f.edtLembrete, 250}, {f.edtEmail, 50}, {f.edtNome, 90},
                 {f.edtRG_InscEst, 20}, {f.edtCidade->lineEdit(), 30}};
    // The city is a combo box, so its line edit carries the limit.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.e->objectName().toStdString());
        c.e->setText(longo);
        EXPECT_EQ(c.e->text().size(), c.maximo);
    }
}

TEST_F(Clientes_, DocumentoUnicoPelosDigitosMesmoEntreEstacoes)
{
    cliente(QStringLiteral("A"), QStringLiteral("123.456.789-09"));
    // the database itself refuses the same digits with another punctuation
    EXPECT_THROW(cliente(QStringLiteral("B"), QStringLiteral("12345678909")), ErroBanco);
    // customers without a document are many
    cliente(QStringLiteral("C"), QString());
    cliente(QStringLiteral("D"), QString());

    // Another workstation inserts the same document and commits while this
    // one is saving: this one ends with the duplicate message, not a second row.
    std::atomic<bool> inserido{false};
    std::atomic<bool> pronto{false};
    const QString caminho = banco().caminho();
    // The other thread opens its own connection and inserts the same CPF inside an open
    // transaction. It flags inserido and holds the transaction 700 ms before committing.
    std::thread outra([&] {
        ConexaoBanco b(QStringLiteral("outra_estacao"), caminho);
        b.definirCaminho(caminho);
        b.conectar();
        b.iniciarTransacao();
        b.executar(QStringLiteral("INSERT INTO CLIENTE (NOME, CNPJ_CPF, TIPO_PESSOA) VALUES ('OUTRA', "
                                  "'529.982.247-25', 'F')"));
        inserido = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        b.confirmarTransacao();
        b.desconectar();
        pronto = true;
    });
    // Waiting for the flag makes the save below meet the other station's row while that row is
    // still uncommitted.
    while (!inserido)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Clientes::Contexto c;
    c.docVerificado = true;
    Clientes::Dados d = pessoa();
    d.documento = QStringLiteral("52998224725");
    // The digits are given without punctuation, so the collision has to be found by digits.
    c.semFormato = true;
    Clientes::Gravacao g;
    // incluir must not throw; the conflict comes back as a refusal inside Gravacao.
    EXPECT_NO_THROW(g = Clientes::incluir(banco(), d, c));
    // Joining before the checks ensures the other transaction has committed.
    outra.join();
    EXPECT_EQ(g.recusa.mensagem, Clientes::kMsgDuplicado);
    // One row holding those digits means only the other station's insert survived.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE CNPJ_CPF LIKE '%247%'")), 1);
}

// Each case gives a status, a reminder and the answer to the first message. "N" shows only the
// reminder, if there is one. "R" asks with the reason and then shows the reminder whatever the
// answer. "S" only informs and refuses.
TEST_F(Clientes_, RegraDaEntradaExpressaPorSituacao)
{
    struct {
        const char *excluido;
        const char *lembrete;
        Mensagem::Botao resposta;
        QStringList textos;
        bool aceito;
    } casos[] = {
        {"N", "", Ok, {}, true},
        {"N", "QUARTO 12", Ok, {QStringLiteral("Lembrete Pessoal para ANA\r\rQUARTO 12")}, true},
        {"R", "QUARTO 12", Sim,
         {QStringLiteral("O Cliente ANA Encontra-se em situação de Restrição! Deseja Realmente realizar a entrada "
                         "deste Cliente?\r\r MOTIVO: DEVE 2 DIÁRIAS"),
          QStringLiteral("Lembrete Pessoal para ANA\r\rQUARTO 12")},
         true},
        {"R", "QUARTO 12", Nao,
         {QStringLiteral("O Cliente ANA Encontra-se em situação de Restrição! Deseja Realmente realizar a entrada "
                         "deste Cliente?\r\r MOTIVO: DEVE 2 DIÁRIAS"),
          QStringLiteral("Lembrete Pessoal para ANA\r\rQUARTO 12")},
         false},
        {"S", "", Ok,
         {QStringLiteral("O Cliente ANA Encontra-se em situação de Negativação! Não está permitido realizar entrada "
                         "para esse Cliente!\r\r MOTIVO: DEVE 2 DIÁRIAS")},
         false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.excluido) + " " + c.lembrete);
        // A new script for each case, so expectations left from one case cannot satisfy the next.
        msg.reset();
        msg = std::make_unique<MensagensRoteiro>();
        // The first message gets the case's answer and the messages after it get Ok.
        for (int i = 0; i < c.textos.size(); ++i)
            msg->esperar(c.textos[i], i == 0 ? c.resposta : Ok);
        // The return value tells whether the check-in may go on with this customer.
        EXPECT_EQ(Clientes::aceitarEntradaExpressa(QString::fromLatin1(c.excluido), QStringLiteral("ANA"),
                                                   QStringLiteral("DEVE 2 DIÁRIAS"), QString::fromUtf8(c.lembrete)),
                  c.aceito);
        EXPECT_EQ(msg->textos(), c.textos);
    }
}

TEST_F(Clientes_, ListaComoEscolhaDaEntradaExpressa)
{
    // A restricted row and a blacklisted row with their reasons, for the list used as a picker.
    const qint64 restrito =
        cliente(QStringLiteral("ANA RESTRITA"), QStringLiteral("1"), QStringLiteral("R"), QStringLiteral("DEVE"));
    const qint64 negativado =
        cliente(QStringLiteral("BETO NEGATIVADO"), QStringLiteral("2"), QStringLiteral("S"), QStringLiteral("CALOTE"));
    struct {
        qint64 id;
        Mensagem::Botao resposta;
        bool escolhido;
    } casos[] = {{negativado, Ok, false}, {restrito, Nao, false}, {restrito, Sim, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.id);
        // One message is expected, answered with the case's button.
        msg->esperar({}, c.resposta);
        qint64 escolhido = -1;
        // escolherClienteEntrada opens the list in choice mode. The interceptor moves to the
        // case's row and double-clicks. The list stays visible when the customer is not taken, and
        // its result goes back to the caller.
        Telas::interceptar<TFrmClientes>([&](TFrmClientes *f) {
            EXPECT_TRUE(f->modoEscolha);
            f->show();
            f->lista->irParaLinha(f->lista->modelo()->localizar(QStringLiteral("ID_CLIENTE"), QString::number(c.id)));
            f->dbgClientesDblClick();
            EXPECT_EQ(f->isVisible(), !c.escolhido);
            return f->result();
        });
        // escolherClienteEntrada returns the chosen key or 0.
        escolhido = escolherClienteEntrada();
        EXPECT_EQ(escolhido, c.escolhido ? c.id : 0);
        // The chosen key is also left in the session as text; WalkInExpresso stays false either
        // way.
        EXPECT_EQ(Sessao::atual().WalkInExpressoCLIENTE, c.escolhido ? QString::number(c.id) : QString());
        EXPECT_FALSE(Sessao::atual().WalkInExpresso);
    }

    // outside a check-in the double click views the customer
    TFrmClientes f;
    f.show();
    EXPECT_FALSE(f.modoEscolha);
    f.lista->irParaLinha(f.lista->modelo()->localizar(QStringLiteral("ID_CLIENTE"), QString::number(negativado)));
    QString modo;
    Telas::interceptar<TFrmCadClientes>([&](TFrmCadClientes *c) {
        modo = c->modo();
        EXPECT_EQ(c->btnConfirmar->isEnabled(), modo == QLatin1String("A"));
        return int(QDialog::Rejected);
    });
    // A double click opens the record in view mode "V" with confirm disabled.
    f.dbgClientesDblClick();
    EXPECT_EQ(modo, QStringLiteral("V"));
    EXPECT_EQ(f.OP, QString()); // Cancel empties it
    // The alter button opens mode "A", the only mode where confirm is enabled.
    f.btnAlterarClick();
    EXPECT_EQ(modo, QStringLiteral("A"));
}

TEST_F(Clientes_, RestringirNegativarERecuperarPelaChave)
{
    const qint64 a = cliente(QStringLiteral("ANA"), QStringLiteral("1"));
    const qint64 b = cliente(QStringLiteral("BRUNO"), QStringLiteral("2"));
    const qint64 c = cliente(QStringLiteral("CARLA"), QStringLiteral("3"));
    TFrmClientes f;
    f.show();
    ativar(&f);
    // Starts on the middle row, which has not been excluded: no reason panel, and only the exclude
    // button.
    f.lista->irParaLinha(f.lista->modelo()->localizar(QStringLiteral("ID_CLIENTE"), QString::number(b)));
    EXPECT_FALSE(f.pnlMotivo->isVisible());
    EXPECT_TRUE(f.btnExcluir->isVisible());
    EXPECT_FALSE(f.btnRecuperar->isVisible());

    // Yes opens the exclusion panel and disables the grid until it is closed.
    msg->esperar(QStringLiteral("Deseja Realmente Excluir esse Cliente?"), Sim);
    f.btnExcluirClick();
    EXPECT_TRUE(f.pnlExcluir->isVisible());
    EXPECT_FALSE(f.dbgClientes->isEnabled());
    // OK without a reason is refused and the panel stays open.
    msg->esperar(QStringLiteral("Informe o Motivo!"));
    f.btnOKClick();
    EXPECT_TRUE(f.pnlExcluir->isVisible());

    // The reason has an apostrophe and runs past 200 characters; the edit keeps only the first
    // 200.
    const QString motivo = QStringLiteral("DEVE A CONTA DO SR. D'ÁVILA ") + QString(200, QLatin1Char('X'));
    f.edtMotivo->setText(motivo);
    EXPECT_EQ(f.edtMotivo->text().size(), 200);
    // Choosing negativation stores "S"; the restriction option stores "R", as the other tests'
    // rows use.
    f.rbNegativacao->setChecked(true);
    msg->esperar(QStringLiteral("Cliente Excluído com Sucesso!"));
    f.btnOKClick();
    EXPECT_FALSE(f.pnlExcluir->isVisible());
    EXPECT_TRUE(f.dbgClientes->isEnabled());
    // Only the chosen row changes; the rows before and after keep "N".
    EXPECT_EQ(linha(b).texto(QStringLiteral("EXCLUIDO")), QStringLiteral("S"));
    EXPECT_EQ(linha(b).texto(QStringLiteral("MOTIVO")), motivo.left(200));
    EXPECT_EQ(linha(a).texto(QStringLiteral("EXCLUIDO")), QStringLiteral("N"));
    EXPECT_EQ(linha(c).texto(QStringLiteral("EXCLUIDO")), QStringLiteral("N"));
    // the cursor lands on the row that followed
    EXPECT_EQ(f.lista->inteiro(QStringLiteral("ID_CLIENTE")), c);
    const Linha log = ultimoLog();
    EXPECT_EQ(log.texto(QStringLiteral("OPERACAO")), QStringLiteral("Excluiu Cliente com Negativação"));
    // The exclusion log starts with the code and document and ends at OBSERVAÇÕES, with no value
    // or reminder lines.
    EXPECT_TRUE(log.texto(QStringLiteral("ANTES")).startsWith(QStringLiteral("CÓDIGO: %1\rCNPJ/CPF: 2\r").arg(b)));
    EXPECT_TRUE(log.texto(QStringLiteral("ANTES")).endsWith(QStringLiteral("\rDATA DE NASCIMENTO: 02/05/1980\rEMAIL: \rOBSERVAÇÕES: ")));

    // the blacklisted row shows its reason and offers recovery
    f.lista->irParaLinha(f.lista->modelo()->localizar(QStringLiteral("ID_CLIENTE"), QString::number(b)));
    EXPECT_TRUE(f.pnlMotivo->isVisible());
    EXPECT_EQ(f.memMotivo->toPlainText(), motivo.left(200));
    EXPECT_TRUE(f.btnRecuperar->isVisible());
    EXPECT_FALSE(f.btnExcluir->isVisible());
    // Two messages in order: the confirmation answered Yes, then the success notice.
    msg->esperar(QStringLiteral("Deseja Realmente Recuperar esse Cliente? (Isso excluirá as Restrições ou "
                                "Negativações do mesmo)"),
                 Sim)
        .esperar(QStringLiteral("Cliente Recuperado com Sucesso!"));
    f.btnRecuperarClick();
    // Recovery sets EXCLUIDO back to "N" but keeps the reason text in the row.
    EXPECT_EQ(linha(b).texto(QStringLiteral("EXCLUIDO")), QStringLiteral("N"));
    EXPECT_EQ(linha(b).texto(QStringLiteral("MOTIVO")), motivo.left(200));
    // After the arrow the log text carries the key, not the document.
    EXPECT_EQ(ultimoLog().texto(QStringLiteral("OPERACAO")),
              QStringLiteral("Recuperou Cliente de CPF / CNPJ -> %1 (BRUNO)").arg(b));
}

TEST_F(Clientes_, SemMovimentosNaoRestringeNemRecupera)
{
    // Without the MOVIMENTOS right, the list hides exclude and recover even on a restricted row.
    Sessao::atual().direitos.MOVIMENTOS = false;
    cliente(QStringLiteral("RESTRITO"), QStringLiteral("1"), QStringLiteral("R"), QStringLiteral("X"));
    TFrmClientes f;
    f.show();
    ativar(&f);
    EXPECT_FALSE(f.btnExcluir->isVisible());
    EXPECT_FALSE(f.btnRecuperar->isVisible());
    // Neither the Delete key nor a direct call to the exclude handler opens the panel.
    tecla(f.dbgClientes, Qt::Key_Delete);
    f.btnExcluirClick();
    EXPECT_FALSE(f.pnlExcluir->isVisible());
}

TEST_F(Clientes_, BuscaDoNomeComMuitosOuPoucosAchadosEmOrdemDeNome)
{
    // More customers than one batch of the grid match "SOUZA"; one matches
    // "PRADO". Both lists come in name order, whole.
    banco().emTransacao([&] {
        // 210 names are inserted in descending order, so the ascending result has to come from the
        // query. The zero-padded numbers make text order equal numeric order.
        for (int i = 210; i > 0; --i)
            banco().executar(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, CNPJ_CPF) VALUES (?, 'F', '')"),
                             {QStringLiteral("ANA SOUZA %1").arg(i, 3, 10, QLatin1Char('0'))});
        for (const char *nome : {"ZECA PRADO", "BETO PRADO"})
            banco().executar(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, CNPJ_CPF) VALUES (?, 'F', '')"),
                             {QString::fromLatin1(nome)});
    });
    TFrmClientes f;
    f.show();
    ativar(&f);
    // Reads every matching row's name in model order, after fetching all batches.
    const auto nomes = [&] {
        // buscarTodas pulls the rest of the batches, so total() counts every match and not just
        // the first batch.
        f.lista->modelo()->buscarTodas();
        QStringList r;
        for (int i = 0; i < f.lista->modelo()->total(); ++i)
            r << f.lista->modelo()->registro(i).value(QStringLiteral("NOME")).toString();
        return r;
    };
    f.edtNome->setText(QStringLiteral("SOUZA"));
    const QStringList muitos = nomes();
    // All 210 come back, first to last in name order.
    ASSERT_EQ(muitos.size(), 210);
    EXPECT_EQ(muitos.first(), QStringLiteral("ANA SOUZA 001"));
    EXPECT_EQ(muitos.last(), QStringLiteral("ANA SOUZA 210"));
    f.edtNome->setText(QStringLiteral("PRADO"));
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("BETO PRADO"), QStringLiteral("ZECA PRADO")}));
    // A name that matches nothing leaves the list empty.
    f.edtNome->setText(QStringLiteral("NINGUEM"));
    EXPECT_TRUE(nomes().isEmpty());
}

TEST_F(Clientes_, BuscasComApostrofoEFiltroLargo)
{
    // A name with an apostrophe, and a document that contains "123".
    cliente(QStringLiteral("MARIA D'ÁVILA"), QStringLiteral("1"));
    cliente(QStringLiteral("JOSÉ"), QStringLiteral("123.456"));
    banco().executar(QStringLiteral("UPDATE CLIENTE SET ESTADO = 'MG'"));
    TFrmClientes f;
    f.show();
    ativar(&f);
    // Searching with an apostrophe finds the name.
    f.edtNome->setText(QStringLiteral("D'Á"));
    ASSERT_EQ(f.lista->modelo()->total(), 1);
    EXPECT_EQ(f.lista->texto(QStringLiteral("NOME")), QStringLiteral("MARIA D'ÁVILA"));
    // A customer that has not been excluded shows "OK" in AUXSTATUS.
    EXPECT_EQ(f.lista->texto(QStringLiteral("AUXSTATUS")), QStringLiteral("OK"));
    f.edtNome->clear();
    // Clearing the search lists every row again.
    EXPECT_EQ(f.lista->modelo()->total(), 3);

    // opcao is the filter radio's index: 1 is document, 9 is state and 0 is name, as the log texts
    // show.
    struct {
        int opcao;
        const char *texto;
        int linhas;
        const char *log;
    } casos[] = {
        {1, "123", 1, "Tentou Localizar Cliente de CPF / CNPJ -> 123"},
        {9, "MGX", 0, "Tentou Localizar Cliente de Estado -> MGX"},
        {0, "'", 1, "Tentou Localizar Cliente de Nome / Razão Social -> '"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        // Each search through the filter panel writes a "Tentou Localizar" log entry with the
        // option's label and the text typed, even when nothing is found.
        f.btnFiltrosClick();
        f.lista->opcoesFiltro()[c.opcao]->click();
        f.lista->edtFiltro()->setText(QString::fromUtf8(c.texto));
        f.lista->buscar();
        EXPECT_EQ(f.lista->modelo()->total(), c.linhas);
        EXPECT_EQ(ultimoLog().texto(QStringLiteral("OPERACAO")), QString::fromUtf8(c.log));
    }
}

TEST_F(Clientes_, CopiaParaOPdvComAChaveDaInclusao)
{
    // Makes the companion database available for the copy.
    prepararCompanheiros();
    // UTILIZA_FISCAL on, so the copy can run.
    parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("S"));
    Clientes::Contexto ctx;
    ctx.docVerificado = true;
    Clientes::Dados pf = pessoa();
    // A 60-character address and a 90-character note check the cuts to 50 and 80 characters in the
    // copy.
    pf.endereco = QString(60, QLatin1Char('R'));
    pf.email = QStringLiteral("maria@exemplo.com");
    pf.observacao = QString(90, QLatin1Char('O'));
    pf.fone = QStringLiteral("(31)3551-0000");
    pf.nascimento = QDate(1970, 2, 3);
    const Clientes::Gravacao gf = Clientes::incluir(banco(), pf, ctx);
    Clientes::Dados pj = pessoa();
    pj.tipo = QStringLiteral("J");
    pj.documento = QStringLiteral("11.222.333/0001-81");
    pj.rg = QStringLiteral("IE-99");
    pj.nome = QStringLiteral("HOTELARIA LTDA");
    pj.nascimento = QDate(1900, 1, 1);
    const Clientes::Gravacao gj = Clientes::incluir(banco(), pj, ctx);
    // The copy is keyed by the key returned at insert, which becomes CODIGO in the companion
    // table.
    Clientes::copiarParaPDV(banco(), m_dm->ConexaoPDV, gf.id);
    Clientes::copiarParaPDV(banco(), m_dm->ConexaoPDV, gj.id);
    ConexaoBanco &pdv = DM->ConexaoPDV;
    const Linha f = pdv.ler(QStringLiteral("SELECT * FROM CLIENTE WHERE CODIGO = ?"), {gf.id});
    ASSERT_FALSE(f.vazia());
    EXPECT_EQ(f.texto(QStringLiteral("NOME")), QStringLiteral("MARIA D'ÁVILA"));
    EXPECT_EQ(f.texto(QStringLiteral("ENDERECO")), QString(50, QLatin1Char('R')));
    EXPECT_EQ(f.texto(QStringLiteral("CPF")), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(f.texto(QStringLiteral("RG")), QStringLiteral("12345"));
    // A person fills CPF and RG and leaves CGC and IE null; the company row below is the mirror of
    // this.
    EXPECT_TRUE(f.nulo(QStringLiteral("CGC")));
    EXPECT_TRUE(f.nulo(QStringLiteral("IE")));
    EXPECT_EQ(f.texto(QStringLiteral("TELEFONE")), QStringLiteral("(31)3551-0000"));
    EXPECT_EQ(f.data(QStringLiteral("DATANASCTO")), QDate(1970, 2, 3));
    EXPECT_EQ(f.data(QStringLiteral("DATACADASTRO")), QDate(2026, 12, 10));
    EXPECT_EQ(f.texto(QStringLiteral("EMAIL")), QStringLiteral("maria@exemplo.com"));
    EXPECT_EQ(f.texto(QStringLiteral("OBS")), QString(80, QLatin1Char('O')));
    EXPECT_EQ(f.texto(QStringLiteral("INATIVO")), QStringLiteral("N"));
    // Fixed values on every copy: type "B", authorized "S", and the session user as both creator
    // and authorizer.
    EXPECT_EQ(f.texto(QStringLiteral("TIPO")), QStringLiteral("B"));
    EXPECT_EQ(f.texto(QStringLiteral("CAD_AUTORIZADO")), QStringLiteral("S"));
    EXPECT_EQ(f.texto(QStringLiteral("USER_CADASTROU")), QStringLiteral("ADMIN"));
    EXPECT_EQ(f.texto(QStringLiteral("USER_AUTORIZOU")), QStringLiteral("ADMIN"));
    const Linha j = pdv.ler(QStringLiteral("SELECT * FROM CLIENTE WHERE CODIGO = ?"), {gj.id});
    ASSERT_FALSE(j.vazia());
    EXPECT_TRUE(j.nulo(QStringLiteral("CPF")));
    EXPECT_TRUE(j.nulo(QStringLiteral("RG")));
    EXPECT_EQ(j.texto(QStringLiteral("CGC")), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(j.texto(QStringLiteral("IE")), QStringLiteral("IE-99"));

    // a later save updates the same row with the customer's new state
    banco().executar(QStringLiteral("UPDATE CLIENTE SET EXCLUIDO = 'R', NOME = 'NOVO NOME' WHERE ID_CLIENTE = ?"),
                     {gj.id});
    // Copying the same key again updates its row instead of adding one, so the count stays 2.
    Clientes::copiarParaPDV(banco(), m_dm->ConexaoPDV, gj.id);
    EXPECT_EQ(pdv.valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTE")).toInt(), 2);
    const Linha j2 = pdv.ler(QStringLiteral("SELECT * FROM CLIENTE WHERE CODIGO = ?"), {gj.id});
    // INATIVO takes EXCLUIDO's value as it is, here "R".
    EXPECT_EQ(j2.texto(QStringLiteral("INATIVO")), QStringLiteral("R"));
    EXPECT_EQ(j2.texto(QStringLiteral("NOME")), QStringLiteral("NOVO NOME"));
}

TEST_F(Clientes_, FalhaNaCopiaAoPdvTerminaOCadastroComAviso)
{
    parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("S"));
    parametro(QStringLiteral("VERIF_CPF_CNPJ"), QStringLiteral("S"));
    // Points the companion connection at a file that does not exist, so the copy fails after the
    // customer is saved.
    DM->ConexaoPDV.definirCaminho(pasta() + QStringLiteral("/nao-existe/pdv.fdb"));
    TFrmCadClientes f(QStringLiteral("I"));
    f.show();
    ativar(&f);
    preencherNovo(&f);
    // The warning comes first, answered Ok, and the usual success question follows.
    msg->esperar({}, Ok).esperar(QStringLiteral("Cliente Cadastrado com Sucesso! Deseja Cadastrar Outro Cliente?"),
                                 Nao);
    f.btnConfirmarClick();
    // Exactly two messages: the warning about the copy and the success question.
    ASSERT_EQ(msg->mostradas().size(), 2);
    EXPECT_EQ(msg->mostradas()[0].tipo, Mensagem::Tipo::Aviso);
    EXPECT_EQ(msg->mostradas()[0].texto,
              QStringLiteral("O cliente foi gravado, mas não foi possível copiá-lo para o Zentro PDV.\n\n"
                             "O arquivo do banco de dados não foi encontrado no caminho configurado."));
    // The warning's details carry the system's error text, which is printed if the check fails.
    EXPECT_TRUE(msg->mostradas()[0].detalhes.contains(QStringLiteral("No such file or directory")))
        << msg->mostradas()[0].detalhes.toStdString();
    // The customer row and its insert log exist, so a failed copy does not undo the save.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE NOME = 'JOÃO D''ÁVILA'")), 1);
    EXPECT_EQ(ultimoLog().texto(QStringLiteral("OPERACAO")), QStringLiteral("Incluiu Novo Cliente"));
}
