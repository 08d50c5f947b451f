// The ninth-digit update: which numbers get the area code and the ninth
// digit, over the six telephone columns, and the screen's counts and
// messages.
#include "base/Telas.h"
#include "integration/NonoDigito.h"
#include "integration/UnitNonoDigito.h"
#include "support/TelasTeste.h"
#include "tests/integration/Gravador.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

class Nono : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        // The hotel's telephone here starts with "(11)", so dddDoHotel gives "11" and every test
        // below, unless it sets FONE1 again, updates short numbers with area code 11.
        parametro(QStringLiteral("FONE1"), QStringLiteral("(11)3333-4444"));
    }
    QString fone(const char *tabela, const char *coluna, const char *chave, qint64 id)
    {
        // The table, column and key are spliced into the SQL text by arg(), so callers pass only
        // literal names; the row is picked by the bound id and read back as text.
        return banco()
            .valor(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                       .arg(QString::fromLatin1(coluna), QString::fromLatin1(tabela), QString::fromLatin1(chave)),
                   {id})
            .toString();
    }
    // Records what the update does with its progress bar, as "mostrar N" and "esconder" events
    // plus a visibility flag, so a test can check the bar is hidden again after a failure.
    GaugeGravado gauge;
};

} // namespace

// What one run writes for a number, with 11 listed and 12 not.
TEST_F(Nono, NumerosDeUmaExecucao)
{
    // 11 and 21 are listed for the ninth digit and 12 is not, which is what separates the "(11)"
    // and "(12)" cases below.
    const QSet<QString> ddds{QStringLiteral("11"), QStringLiteral("21")};
    struct Caso {
        const char *antes, *depois;
    } casos[] = {
        {"3456-7890", "(11)3456-7890"},       // no area code: the hotel's
        {"9876-5432", "(11)99876-5432"},      // then the ninth digit, in the same run
        {"(11)9876-5432", "(11)99876-5432"},  // listed mobile
        {"(11)8765-4321", "(11)98765-4321"},
        {"(12)9876-5432", "(12)9876-5432"},   // area code not listed
        {"(11)3456-7890", "(11)3456-7890"},   // a landline never
        {"(11)99876-5432", "(11)99876-5432"}, // already nine digits
        {"0800-123-4567", "0800-123-4567"},   // 0800 untouched
        {"(011)9876-5432", "(011)9876-5432"}, // 0 and a digit: "01" is not listed
        {"(11) 3456-7890", "(11) 3456-7890"}, // a blank counts: 11 characters, left alone
        {"1234567", "1234567"},
    };
    // Every case runs with 11 as the hotel's area code; streaming the input labels a failing case
    // with the number that broke it.
    for (const Caso &c : casos)
        EXPECT_EQ(NonoDigito::atualizado(QString::fromLatin1(c.antes), QStringLiteral("11"), ddds),
                  QString::fromLatin1(c.depois))
            << c.antes;
    // Without the hotel's area code the short numbers stay as they are.
    EXPECT_EQ(NonoDigito::atualizado(QStringLiteral("9876-5432"), QString(), ddds), QStringLiteral("9876-5432"));
    // A trunk 0 in front of a listed pair keeps every digit of the number.
    EXPECT_EQ(NonoDigito::com9Digito(QStringLiteral("(021)8765-4321")), QStringLiteral("(21)98765-4321"));
}

TEST_F(Nono, DDDDoHotel)
{
    // Only two digits inside parentheses at the very start count, with or without a blank after
    // them; one digit, no parentheses or an empty text give an empty area code.
    EXPECT_EQ(NonoDigito::dddDoHotel(QStringLiteral("(11)3333-4444")), QStringLiteral("11"));
    EXPECT_EQ(NonoDigito::dddDoHotel(QStringLiteral("(47) 3333-4444")), QStringLiteral("47"));
    EXPECT_EQ(NonoDigito::dddDoHotel(QStringLiteral("3333-4444")), QString());
    EXPECT_EQ(NonoDigito::dddDoHotel(QString()), QString());
    EXPECT_EQ(NonoDigito::dddDoHotel(QStringLiteral("(1)3333-4444")), QString());
}

// Every telephone column is counted and updated; the settings switch to
// unmasked telephones; a second run finds nothing.
TEST_F(Nono, TelaContaAtualizaEDepoisNadaResta)
{
    // Removing 12 from DIGITO9 keeps client 3's "(12)" fax out of the update, and it is why the
    // listed codes on the screen go from 11 straight to 13.
    banco().executar(QStringLiteral("DELETE FROM DIGITO9 WHERE DDD = '12'"));
    banco().executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, FONE_1, FAX) VALUES (2, 'A', '3456-7890', '(11)9876-5432')"));
    banco().executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, FONE_1, FAX) VALUES (3, 'B', '(  )    -    ', '(12)9876-5432')"));
    banco().executar(QStringLiteral("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, FONE_1, FAX) VALUES (1, 'F', '9876-5432', '')"));
    banco().executar(QStringLiteral("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, CPF, FONE, FONE_2) VALUES (1, 'E', '1', '(11)3456-7890', '8765-4321')"));
    TFrmNonoDigito tela;
    tela.contar();
    EXPECT_EQ(tela.Label1->text(), QStringLiteral("6"));
    // The three short numbers are 3456-7890, 9876-5432 and 8765-4321; the all-blank mask of client
    // 3 and the empty supplier fax are not counted.
    EXPECT_EQ(tela.qtdSemDDD, 3);
    EXPECT_EQ(tela.Label3->text(), QStringLiteral("3"));
    // Only client 2's fax "(11)9876-5432" already has a listed area code and needs the ninth
    // digit; "(12)9876-5432" is not listed and "(11)3456-7890" is a landline.
    EXPECT_EQ(tela.qtdSem9Dig, 1);
    EXPECT_EQ(tela.Label5->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.edtDDD->text(), QStringLiteral("11"));
    EXPECT_TRUE(tela.Label9->text().startsWith(QStringLiteral("11, 13, ")));

    // The expected message is queued before the click, because the click shows it while the update
    // runs.
    msg->esperar(NonoDigito::kMsgAtualizados);
    tela.btnConfirmar->click();
    // A short landline gets only the area code, while a short mobile such as the supplier's
    // 9876-5432 gets the area code and then the ninth digit in the same run.
    EXPECT_EQ(fone("CLIENTE", "FONE_1", "ID_CLIENTE", 2), QStringLiteral("(11)3456-7890"));
    EXPECT_EQ(fone("CLIENTE", "FAX", "ID_CLIENTE", 2), QStringLiteral("(11)99876-5432"));
    EXPECT_EQ(fone("CLIENTE", "FONE_1", "ID_CLIENTE", 3), QStringLiteral("(  )    -    "));
    EXPECT_EQ(fone("CLIENTE", "FAX", "ID_CLIENTE", 3), QStringLiteral("(12)9876-5432"));
    EXPECT_EQ(fone("FORNECEDOR", "FONE_1", "ID_FORNECEDOR", 1), QStringLiteral("(11)99876-5432"));
    EXPECT_EQ(fone("FUNCIONARIO", "FONE", "ID_FUNCIONARIO", 1), QStringLiteral("(11)3456-7890"));
    EXPECT_EQ(fone("FUNCIONARIO", "FONE_2", "ID_FUNCIONARIO", 1), QStringLiteral("(11)98765-4321"));
    EXPECT_EQ(tParametros().texto(QStringLiteral("FONE_SEM_FORMATO")), QStringLiteral("S"));
    // After a run the screen counts again, finds nothing, disables Confirm and hides the progress
    // bar.
    EXPECT_FALSE(tela.btnConfirmar->isEnabled());
    EXPECT_EQ(tela.Label3->text(), QStringLiteral("0"));
    EXPECT_EQ(tela.Label5->text(), QStringLiteral("0"));
    EXPECT_TRUE(tela.Gauge1->isHidden());

    TFrmNonoDigito outra;
    outra.contar();
    // A fresh screen over the updated data finds nothing to update and shows only the
    // nothing-to-update message.
    msg->esperar(NonoDigito::kMsgNadaAAtualizar);
    outra.btnConfirmar->click();
    EXPECT_EQ(msg->pendentes(), 0);
}

TEST_F(Nono, ConfirmarDuranteAAtualizacaoNaoARodaDeNovo)
{
    // Enough numbers for the run to let window events through.
    banco().emTransacao([&] {
        // Ids 2 to 401 give 400 short landlines, in one transaction to keep the setup fast.
        for (int i = 2; i < 402; ++i)
            banco().executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, FONE_1, FAX) "
                                            "VALUES (?, 'A', '3456-7890', '')"),
                             {i});
    });
    TFrmNonoDigito tela;
    tela.contar();
    ASSERT_EQ(tela.qtdSemDDD, 400);
    bool habilitado = true, clicou = false;
    // A zero timer fires only once the event loop runs, which happens while the update lets window
    // events through, so this click lands in the middle of the run.
    QTimer::singleShot(0, [&] {
        habilitado = tela.btnConfirmar->isEnabled();
        tela.btnConfirmar->click();
        clicou = true;
    });
    msg->esperar(NonoDigito::kMsgAtualizados);
    tela.btnConfirmar->click();
    EXPECT_TRUE(clicou);
    EXPECT_FALSE(habilitado);
    EXPECT_EQ(msg->pendentes(), 0);
    // Only one message in all shows that the click during the run started no second update; 400
    // rows with exactly one "(11)" prefix show no number was prefixed twice.
    EXPECT_EQ(msg->mostradas().size(), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE FONE_1 = '(11)3456-7890'")), 400);
}

TEST_F(Nono, NadaAAtualizarNaoMudaOsParametros)
{
    TFrmNonoDigito tela;
    tela.contar();
    msg->esperar(NonoDigito::kMsgNadaAAtualizar);
    tela.btnConfirmar->click();
    // With nothing to update, confirming leaves FONE_SEM_FORMATO at "N" instead of switching it to
    // "S".
    EXPECT_EQ(tParametros().texto(QStringLiteral("FONE_SEM_FORMATO")), QStringLiteral("N"));
}

TEST_F(Nono, SemDDDNoTelefoneDoHotelOsCurtosFicamEOUsuarioESabe)
{
    parametro(QStringLiteral("FONE1"), QStringLiteral("3333-4444"));
    banco().executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, FONE_1, FAX) VALUES (2, 'A', '3456-7890', '(11)9876-5432')"));
    TFrmNonoDigito tela;
    tela.contar();
    EXPECT_EQ(tela.edtDDD->text(), QString());
    // The warning counts the one short number that will be left alone, while the fax, which has
    // its own listed area code, still gets the ninth digit.
    msg->esperar(QStringLiteral("O telefone do hotel nos Parâmetros não começa com o DDD entre parênteses, como "
                                "(11)3456-7890: o 1 telefone sem DDD ficará como está."));
    msg->esperar(NonoDigito::kMsgAtualizados);
    tela.btnConfirmar->click();
    EXPECT_EQ(fone("CLIENTE", "FONE_1", "ID_CLIENTE", 2), QStringLiteral("3456-7890"));
    EXPECT_EQ(fone("CLIENTE", "FAX", "ID_CLIENTE", 2), QStringLiteral("(11)99876-5432"));
}

// One telephone in the singular, more in the plural, as the screen counts them.
TEST_F(Nono, AvisoSemDDDConcordaComAQuantidade)
{
    const QString inicio = QStringLiteral("O telefone do hotel nos Parâmetros não começa com o DDD entre parênteses, "
                                          "como (11)3456-7890: ");
    const struct {
        int quantidade;
        const char *fim;
    } casos[] = {
        {1, "o 1 telefone sem DDD ficará como está."},
        {2, "os 2 telefones sem DDD ficarão como estão."},
        {11, "os 11 telefones sem DDD ficarão como estão."},
        {1000, "os 1000 telefones sem DDD ficarão como estão."},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NonoDigito::avisoSemDDDDoHotel(c.quantidade), inicio + QString::fromUtf8(c.fim)) << c.quantidade;

    // On the screen: two of them.
    parametro(QStringLiteral("FONE1"), QStringLiteral("3333-4444"));
    // Both numbers are short and the hotel has no area code, so the warning says two and then
    // there is nothing to update.
    banco().executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, FONE_1, FAX) VALUES (2, 'A', '3456-7890', '2345-6789')"));
    TFrmNonoDigito tela;
    tela.contar();
    msg->esperar(inicio + QStringLiteral("os 2 telefones sem DDD ficarão como estão."));
    msg->esperar(NonoDigito::kMsgNadaAAtualizar);
    tela.btnConfirmar->click();
    EXPECT_EQ(msg->pendentes(), 0);
}

TEST_F(Nono, FalhaNoMeioNaoMudaNadaEEscondeOGauge)
{
    banco().executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, FONE_1, FAX) VALUES (2, 'A', '3456-7890', '')"));
    banco().executar(QStringLiteral("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, CPF, FONE) VALUES (1, 'E', '1', '(11)9876-5432')"));
    // This rule rejects the employee's new number, "(11)99876-5432", because it starts with
    // "(11)9", so the run fails partway through.
    banco().executar(QStringLiteral("ALTER TABLE FUNCIONARIO ADD CONSTRAINT CHK_RECUSA CHECK (FONE NOT LIKE '(11)9%')"));
    try {
        NonoDigito::atualizar(banco(), QStringLiteral("11"), gauge);
        // Reached only when atualizar returns instead of throwing ErroBanco.
        ADD_FAILURE() << "deveria falhar";
    } catch (const ErroBanco &e) {
        EXPECT_TRUE(e.texto().startsWith(
            QStringLiteral("O banco de dados recusou o telefone \"(11)9876-5432\" (FONE 1 FUNCIONARIO, código 1).")))
            << e.texto().toStdString();
    }
    // The client's number stays unchanged and FONE_SEM_FORMATO stays "N", so the failed run
    // changed nothing at all.
    EXPECT_EQ(fone("CLIENTE", "FONE_1", "ID_CLIENTE", 2), QStringLiteral("3456-7890"));
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT FONE_SEM_FORMATO FROM PARAMETROS")).toString(), QStringLiteral("N"));
    EXPECT_FALSE(gauge.visivel);
    // The bar was shown for the two numbers to update, the client's and the employee's, and hidden
    // again when the run failed.
    EXPECT_EQ(gauge.eventos, (QStringList{"mostrar 2", "esconder"}));
}
