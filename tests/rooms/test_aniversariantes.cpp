// The birthday e-mail screen: the day and month choices, the address picker,
// the totals and "Para:", the stored account, the log text of a send and the
// input it refuses.
#include "base/Erros.h"
#include "base/Relogio.h"
#include "base/Telas.h"
#include "base/UnitLog.h"
#include "rooms/Aniversariantes.h"
#include "rooms/Comandos.h"
#include "rooms/UnitAniversariantes.h"
#include "rooms/UnitRelAniversariantes.h"
#include "support/RegistroGravado.h"
#include "support/TelasTeste.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>

namespace {

namespace A = Aniversariantes;

class Aniversariantes_ : public TelasTeste {
protected:
    // Each test starts from a CLIENTE table holding only the row with ID_CLIENTE 1, so the month
    // and day lists depend only on the clients the test inserts itself.
    void SetUp() override
    {
        TelasTeste::SetUp();
        banco().executar(QStringLiteral("DELETE FROM CLIENTE WHERE ID_CLIENTE <> 1"));
    }
    // Inserts a physical-person client ('F') and returns the id that RETURNING hands back.
    // excluido defaults to "N"; the tests pass "R" and "S" for rows that must never be listed.
    // CNPJ_CPF gets "DOC " plus the name, so each inserted row has its own document.
    qint64 cliente(const QString &nome, const QDate &nasc, const QString &email, const QString &excluido = QStringLiteral("N"))
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, EXCLUIDO, DATA_NASC, EMAIL, CNPJ_CPF) "
                                  "VALUES (?, 'F', ?, ?, ?, ?) RETURNING ID_CLIENTE"),
                   {nome, excluido, nasc, email, QStringLiteral("DOC ") + nome})
            .toLongLong();
    }
    // Renders the picker as one "[x] text" or "[ ] text" string per row, in list order, so a whole
    // list and its check states compare in a single EXPECT_EQ.
    static QStringList itens(TFrmAniversariantes &t)
    {
        QStringList r;
        for (int i = 0; i < t.lstEmails->count(); ++i)
            r << (t.lstEmails->item(i)->checkState() == Qt::Checked ? QStringLiteral("[x] ") : QStringLiteral("[ ] "))
                    + t.lstEmails->item(i)->text();
        return r;
    }
    static void escolherMes(TFrmAniversariantes &t, int mes)
    {
        t.cbMes->setCurrentIndex(mes);
        // Setting the index alone does not choose a month; the screen reacts to activated, which
        // is emitted here by hand the way a mouse pick would emit it.
        emit t.cbMes->activated(mes);
    }
    static void diaMes(TFrmAniversariantes &t, const QString &texto)
    {
        t.edtDiaMes->setText(texto);
        // Enter in the day field is what runs the search; setText by itself runs nothing.
        tecla(t.edtDiaMes, Qt::Key_Return);
    }
};

TEST_F(Aniversariantes_, DiaMesAceitoSoQuandoODiaExiste)
{
    const struct {
        const char *texto;
        // A dia of 0 marks a text lerDiaMes must refuse; mes is then not compared.
        int dia, mes; // 0: refused
    } casos[] = {{"05/09", 5, 9}, {"29/02", 29, 2}, {"31/12", 31, 12}, {"31/13", 0, 0}, {"30/02", 0, 0},
                 {"31/04", 0, 0}, {"00/05", 0, 0},  {"1 /05", 0, 0},   {"12/ 5", 0, 0},  {"  /  ", 0, 0}};
    for (const auto &c : casos) {
        const auto d = A::lerDiaMes(QString::fromUtf8(c.texto));
        // "29/02" is accepted with no year while "30/02" and "31/04" are refused, so a day is
        // checked against the longest that month can be. A blank inside either half, as in "1 /05"
        // or "12/ 5", refuses the whole text.
        EXPECT_EQ(d.has_value(), c.dia != 0) << c.texto;
        if (d && c.dia) {
            EXPECT_EQ(d->dia, c.dia) << c.texto;
            EXPECT_EQ(d->mes, c.mes) << c.texto;
        }
    }
}

TEST_F(Aniversariantes_, EscolhaPorMesEPorDia)
{
    // BIA's address has a doubled "@": she is listed unchecked, followed by her id, yet still
    // counted in lblTotalCom.
    const qint64 bia = cliente(QStringLiteral("BIA"), QDate(1985, 5, 20), QStringLiteral("bia@@hotel"));
    cliente(QStringLiteral("ANA"), QDate(1990, 5, 10), QStringLiteral("ana@hotel.com.br"));
    // The blanks around GUI's address are gone in the expected list.
    cliente(QStringLiteral("GUI"), QDate(1970, 5, 10), QStringLiteral("  gui@hotel.com  "));
    // CAIO has no address, so he is the one counted in lblTotalSem for May and for 11/05.
    cliente(QStringLiteral("CAIO"), QDate(1980, 5, 11), QString());
    cliente(QStringLiteral("HELO"), QDate(2001, 5, 31), QStringLiteral("helo@mail.org"));
    // restricted, blacklisted and the unknown date never come
    cliente(QStringLiteral("DUDA"), QDate(1990, 5, 12), QStringLiteral("duda@hotel.com"), QStringLiteral("R"));
    cliente(QStringLiteral("EDU"), QDate(1990, 5, 13), QStringLiteral("edu@hotel.com"), QStringLiteral("S"));
    cliente(QStringLiteral("FABI"), QDate(1900, 1, 1), QStringLiteral("fabi@hotel.com"));

    TFrmAniversariantes t;
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Aniversariantes"));
    // The day field opens on today's date from Relogio, written as dd/MM.
    EXPECT_EQ(t.edtDiaMes->displayText(), Relogio::hoje().toString(QStringLiteral("dd/MM")));
    EXPECT_EQ(t.cbMes->itemText(0), QStringLiteral("S E L E C I O N E"));
    EXPECT_EQ(t.cbMes->itemText(3), QStringLiteral("M A R Ç O"));
    // Index 0 is the placeholder and indexes 1 to 12 are the months, so an index equals its month
    // number: 3 is March and 5 is May.
    EXPECT_EQ(t.cbMes->count(), 13);
    EXPECT_EQ(t.lblPara->text(), QStringLiteral("Para (0):"));

    escolherMes(t, 5);
    // Choosing a month empties the day field, so only one of the two criteria is shown as in use.
    EXPECT_TRUE(t.edtDiaMes->displayText() == A::kDiaMesVazio);
    EXPECT_FALSE(t.pnlEmails->isHidden());
    // by birth date, year included
    const QStringList maio{QStringLiteral("[x] gui@hotel.com"), QStringLiteral("[ ] bia@@hotel - (%1) - BIA").arg(bia),
                           QStringLiteral("[x] ana@hotel.com.br"), QStringLiteral("[x] helo@mail.org")};
    // ANA (1990-05-10) comes after BIA (1985-05-20) even though her day is earlier, because the
    // whole birth date orders the rows.
    EXPECT_EQ(itens(t), maio);
    EXPECT_EQ(t.lblTotalCom->text(), QStringLiteral("4"));
    EXPECT_EQ(t.lblTotalSem->text(), QStringLiteral("1"));

    // the same month again, picker still open: listed twice; "x" adds nothing
    escolherMes(t, 5);
    EXPECT_EQ(itens(t), maio + maio);
    // Closing the picker hides it and empties its list, but leaves memPara as it was, empty here.
    t.btnFecharConsulta->click();
    EXPECT_TRUE(t.pnlEmails->isHidden());
    EXPECT_EQ(t.lstEmails->count(), 0);
    EXPECT_EQ(t.memPara->toPlainText(), QString());

    // the malformed address checked by hand is still not added
    escolherMes(t, 5);
    t.lstEmails->item(1)->setCheckState(Qt::Checked);
    // OK appends each checked, well-formed address to memPara with "; " after it, then hides and
    // empties the picker. BIA's row, checked by hand, is skipped.
    t.btnOk->click();
    EXPECT_EQ(t.memPara->toPlainText(), QStringLiteral("gui@hotel.com; ana@hotel.com.br; helo@mail.org; "));
    EXPECT_EQ(t.lblPara->text(), QStringLiteral("Para (3):"));
    EXPECT_TRUE(t.pnlEmails->isHidden());
    EXPECT_EQ(t.lstEmails->count(), 0);

    // unchecking one leaves it out; "Para:" grows
    escolherMes(t, 5);
    t.lstEmails->item(0)->setCheckState(Qt::Unchecked);
    t.btnOk->click();
    // GUI is unchecked and BIA is still refused, so only ANA and HELO are appended to the 3
    // already there: 3 + 2 = 5. The repeated addresses are not merged.
    EXPECT_EQ(t.lblPara->text(), QStringLiteral("Para (5):"));
    // Clearing the list brings the count in "Para:" back to 0.
    t.btnLimparLista->click();
    EXPECT_EQ(t.lblPara->text(), QStringLiteral("Para (0):"));

    // January holds only the unknown date: nobody
    escolherMes(t, 1);
    EXPECT_EQ(itens(t), QStringList());
    EXPECT_EQ(t.lblTotalCom->text(), QStringLiteral("0"));
    // FABI's 1900-01-01 date is left out of both totals, not only out of the list.
    EXPECT_EQ(t.lblTotalSem->text(), QStringLiteral("0"));
    t.btnFecharConsulta->click();

    // by day; entering the day field resets the month box
    escolherMes(t, 5);
    t.btnFecharConsulta->click();
    // Focusing the day field sets the month box back to the placeholder at index 0.
    focar(t.edtDiaMes, true);
    EXPECT_EQ(t.cbMes->currentIndex(), 0);
    diaMes(t, QStringLiteral("10/05"));
    // Only GUI and ANA were born on 10 May; GUI comes first by birth year.
    EXPECT_EQ(itens(t), (QStringList{QStringLiteral("[x] gui@hotel.com"), QStringLiteral("[x] ana@hotel.com.br")}));
    EXPECT_EQ(t.lblTotalCom->text(), QStringLiteral("2"));
    EXPECT_EQ(t.lblTotalSem->text(), QStringLiteral("0"));
    t.btnFecharConsulta->click();
    diaMes(t, QStringLiteral("11/05"));
    // 11 May holds only CAIO, who has no address: nothing counted with an address, one without.
    EXPECT_EQ(t.lblTotalCom->text(), QStringLiteral("0"));
    EXPECT_EQ(t.lblTotalSem->text(), QStringLiteral("1"));
    t.btnFecharConsulta->click();

    // blank day: totals 0 and no picker; "S E L E C I O N E" the same
    diaMes(t, QStringLiteral("10/05"));
    t.btnFecharConsulta->click();
    t.edtDiaMes->clear();
    // A blank day counts as no criterion: both totals go to 0 and the picker stays hidden.
    tecla(t.edtDiaMes, Qt::Key_Return);
    EXPECT_EQ(t.lblTotalCom->text(), QStringLiteral("0"));
    EXPECT_EQ(t.lblTotalSem->text(), QStringLiteral("0"));
    EXPECT_TRUE(t.pnlEmails->isHidden());
    escolherMes(t, 5);
    t.btnFecharConsulta->click();
    // Choosing the placeholder clears the totals the same way a blank day does.
    escolherMes(t, 0);
    EXPECT_EQ(t.lblTotalCom->text(), QStringLiteral("0"));
    EXPECT_TRUE(t.pnlEmails->isHidden());

    // a day that cannot be: told, nothing run
    for (const char *ruim : {"31/13", "30/02", "1 /05"}) {
        // The invalid-day message is expected from the next action. Each bad text must show it and
        // leave the picker and totals untouched.
        msg->esperar(A::kMsgDiaMesInvalido);
        diaMes(t, QString::fromLatin1(ruim));
        EXPECT_TRUE(t.pnlEmails->isHidden()) << ruim;
        EXPECT_EQ(t.lblTotalCom->text(), QStringLiteral("0")) << ruim;
    }
}

// A month typed in its box (the same letter again for the next month it
// begins) is only shown while it is typed; Enter chooses it: the picker opens
// with that month alone and takes the focus.
TEST_F(Aniversariantes_, MesDigitadoSoEscolhidoComEnter)
{
    cliente(QStringLiteral("ANA"), QDate(1990, 3, 10), QStringLiteral("ana@hotel.com.br"));
    cliente(QStringLiteral("BIA"), QDate(1985, 5, 20), QStringLiteral("bia@hotel.com.br"));
    TFrmAniversariantes t;
    t.show();
    ativar(&t);
    QCoreApplication::processEvents();
    t.cbMes->setFocus();
    // The keyboard search interval is shortened to 40 ms so the 80 ms pause below starts a new
    // search; the old value is restored afterwards for the tests that follow.
    const int intervalo = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(40);
    // "M" first lands on MARÇO at index 3. Only the box moves: no search runs and the focus stays
    // put.
    digitar(t.cbMes, QStringLiteral("M"));
    EXPECT_EQ(t.cbMes->currentIndex(), 3);
    EXPECT_TRUE(t.pnlEmails->isHidden());
    EXPECT_TRUE(t.cbMes->hasFocus());
    // After the pause, the second "M" moves on from MARÇO to MAIO at index 5.
    QThread::msleep(80);
    digitar(t.cbMes, QStringLiteral("M"));
    QApplication::setKeyboardInputInterval(intervalo);
    EXPECT_EQ(t.cbMes->currentIndex(), 5);
    EXPECT_TRUE(t.pnlEmails->isHidden());
    EXPECT_TRUE(t.cbMes->hasFocus());
    // Enter chooses May: only BIA is listed, and the focus goes to OK.
    tecla(t.cbMes, Qt::Key_Return);
    EXPECT_FALSE(t.pnlEmails->isHidden());
    EXPECT_EQ(itens(t), QStringList{QStringLiteral("[x] bia@hotel.com.br")});
    EXPECT_TRUE(t.btnOk->hasFocus());
}

// A month typed by its name over the month box of the birthday e-mail and
// of the birthday report, as a clerk types it (capitals or not, with or
// without the blanks the list shows, with or without its accent): that
// month is chosen, and its birthdays are the ones listed.
TEST_F(Aniversariantes_, MesDigitadoPeloNomeEscolheEsseMes)
{
    cliente(QStringLiteral("ANA"), QDate(1990, 7, 10), QStringLiteral("ana@hotel.com.br"));
    cliente(QStringLiteral("BIA"), QDate(1985, 1, 20), QStringLiteral("bia@hotel.com.br"));
    cliente(QStringLiteral("CAIO"), QDate(1980, 3, 5), QStringLiteral("caio@hotel.com.br"));
    const struct {
        const char *digitado;
        int mes;
        const char *nome;
    } casos[] = {
        {"JULHO", 7, "ANA"},    {"julho", 7, "ANA"},    {"J U L H O", 7, "ANA"},
        {"MARCO", 3, "CAIO"},   {"MARÇO", 3, "CAIO"},   {"janeiro", 1, "BIA"},
    };
    // Each character is sent as a key event that carries its text, with blanks as Key_Space and
    // Enter last, so both boxes get real typing rather than setCurrentIndex.
    const auto digitarMes = [](QComboBox *cb, const QString &texto) {
        cb->setFocus();
        for (QChar letra : texto) {
            if (letra == QLatin1Char(' '))
                tecla(cb, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            else
                tecla(cb, Qt::Key_unknown, Qt::NoModifier, QString(letra));
        }
        tecla(cb, Qt::Key_Return);
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        const QString nome = QString::fromUtf8(c.nome);
        {
            TFrmAniversariantes t;
            t.show();
            ativar(&t);
            QCoreApplication::processEvents();
            digitarMes(t.cbMes, QString::fromUtf8(c.digitado));
            EXPECT_EQ(t.cbMes->currentIndex(), c.mes);
            // The expected address is built from the client name in lower case, which matches how
            // the three rows were inserted.
            EXPECT_EQ(itens(t), QStringList{QStringLiteral("[x] ") + nome.toLower() + QStringLiteral("@hotel.com.br")});
        }
        {
            TFrmRelAniversariantes r;
            r.show();
            ativar(&r);
            QCoreApplication::processEvents();
            // With rbMes checked, the report's filtro() gives back the month chosen in its box.
            r.rbMes->setChecked(true);
            digitarMes(r.cbMes, QString::fromUtf8(c.digitado));
            EXPECT_EQ(r.filtro().mes, c.mes);
            QStringList nomes;
            for (const RelAniversariantes::Aniversariante &a : RelAniversariantes::linhas(r.filtro()))
                nomes << a.nome;
            EXPECT_EQ(nomes, QStringList{nome});
        }
    }
}

// Enter on a day without birthdays (or on a blank day) moves on to the next
// field instead of opening an empty picker; a day with addresses opens it in
// its own place, without moving the e-mail fields.
TEST_F(Aniversariantes_, EnterSemAniversariantesSegueParaOProximoCampo)
{
    cliente(QStringLiteral("ANA"), QDate(1990, 5, 10), QStringLiteral("ana@hotel.com.br"));
    cliente(QStringLiteral("CAIO"), QDate(1980, 5, 11), QString());
    TFrmAniversariantes t;
    t.show();
    ativar(&t);
    QCoreApplication::processEvents();
    // The position of edtConta within the window is taken before any picker opens, to prove later
    // that opening the picker does not move the fields.
    const QPoint conta = t.edtConta->mapTo(&t, QPoint());
    // "12/05" has nobody, "11/05" has only CAIO with no address, and "" is a blank day. In each
    // case Enter leaves the picker hidden and moves the focus on to cbMes.
    for (const char *dia : {"12/05", "11/05", ""}) {
        SCOPED_TRACE(dia);
        t.edtDiaMes->setFocus();
        diaMes(t, QString::fromLatin1(dia));
        EXPECT_TRUE(t.pnlEmails->isHidden());
        EXPECT_TRUE(t.cbMes->hasFocus());
    }
    // The blank day ran last, so it zeroed the total that CAIO's day had set to 1.
    EXPECT_EQ(t.lblTotalSem->text(), QStringLiteral("0"));
    t.edtDiaMes->setFocus();
    diaMes(t, QStringLiteral("10/05"));
    // Pending events are processed so the layout settles before positions are compared.
    QCoreApplication::processEvents();
    EXPECT_FALSE(t.pnlEmails->isHidden());
    EXPECT_TRUE(t.btnOk->hasFocus());
    EXPECT_EQ(t.edtConta->mapTo(&t, QPoint()), conta);
}

// Whoever was born on 29 February has a birthday every year: on the 28th
// when the year has no 29th. The screen's day and the report's day are days
// of this year.
TEST_F(Aniversariantes_, NascidoEm29DeFevereiroUmaVezPorAno)
{
    cliente(QStringLiteral("BISSEXTO"), QDate(2000, 2, 29), QStringLiteral("bi@hotel.com"));
    cliente(QStringLiteral("VINTE E OITO"), QDate(1990, 2, 28), QStringLiteral("vo@hotel.com"));
    const struct {
        int ano;
        const char *dia;
        QStringList emails;    // the screen's picker
        QStringList relatorio; // the report's names
    } casos[] = {
        {2027, "28/02", {"[x] vo@hotel.com", "[x] bi@hotel.com"}, {"VINTE E OITO", "BISSEXTO"}},
        {2027, "01/03", {}, {}},
        {2028, "28/02", {"[x] vo@hotel.com"}, {"VINTE E OITO"}},
        {2028, "29/02", {"[x] bi@hotel.com"}, {"BISSEXTO"}},
        {2028, "01/03", {}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(c.dia)).arg(c.ano).toStdString());
        // The clock is set to 1 February of the case's year, so "this year" is 2027, which has no
        // 29th, or 2028, which does.
        Relogio::definir(QDateTime(QDate(c.ano, 2, 1), QTime(10, 0)));
        TFrmAniversariantes t;
        diaMes(t, QString::fromLatin1(c.dia));
        // In 2027, VO (1990) comes before BI (2000) on 28/02, ordered by birth date as on the
        // screen.
        EXPECT_EQ(itens(t), c.emails);
        TFrmRelAniversariantes r;
        // The report's filter is read straight from edtDia, with no Enter needed.
        r.edtDia->setText(QString::fromLatin1(c.dia));
        QStringList nomes;
        for (const RelAniversariantes::Aniversariante &a : RelAniversariantes::linhas(r.filtro()))
            nomes << a.nome;
        EXPECT_EQ(nomes, c.relatorio);
    }
}

// The screen reports its name each time it becomes the active window again.
TEST_F(Aniversariantes_, AcaoAtualACadaAtivacao)
{
    TFrmAniversariantes t;
    // The screen can be shown and activated without a window appearing on screen.
    t.setAttribute(Qt::WA_DontShowOnScreen);
    t.show();
    ativar(&t);
    EXPECT_EQ(AcaoAtualRegistrada(), QStringLiteral("Aniversariantes"));
    QDialog outra;
    outra.setAttribute(Qt::WA_DontShowOnScreen);
    outra.show();
    // The plain dialog reports no name of its own, so one is set by hand; activating t again must
    // replace it.
    AcaoAtual(QStringLiteral("Outra Tela"));
    ativar(&outra);
    EXPECT_EQ(AcaoAtualRegistrada(), QStringLiteral("Outra Tela"));
    ativar(&t);
    EXPECT_EQ(AcaoAtualRegistrada(), QStringLiteral("Aniversariantes"));
}

TEST_F(Aniversariantes_, SalvarInformacoesGuardaComoDigitado)
{
    TFrmAniversariantes t;
    t.edtConta->setText(QStringLiteral("reservas@pousada.com.br"));
    // Quotes and apostrophes in the password and texts show that each value is stored and read
    // back exactly as typed.
    t.edtSenha->setText(QStringLiteral("s3nh'a\"x"));
    t.edtRemetente->setText(QStringLiteral("Pousada D'Ávila"));
    t.edtAssunto->setText(QStringLiteral("Feliz Aniversário, 'João'!"));
    t.memMensagem->setPlainText(QStringLiteral("Olá!\nQue seu dia seja ótimo.\n-- Equipe ' \"D'Ávila\""));
    msg->esperar(QStringLiteral("Informações Atualizadas!"));
    t.btnSalvar->click();

    const Linha l = banco().ler(QStringLiteral("SELECT * FROM EMAIL"));
    EXPECT_EQ(l.texto(QStringLiteral("EMAIL_REMETENTE")), QStringLiteral("reservas@pousada.com.br"));
    EXPECT_EQ(l.texto(QStringLiteral("SENHA")), QStringLiteral("s3nh'a\"x"));
    EXPECT_EQ(l.texto(QStringLiteral("REMETENTE")), QStringLiteral("Pousada D'Ávila"));
    EXPECT_EQ(l.texto(QStringLiteral("ASSUNTO")), QStringLiteral("Feliz Aniversário, 'João'!"));
    EXPECT_EQ(l.texto(QStringLiteral("MENSAGEM")),
              QStringLiteral("Olá!\nQue seu dia seja ótimo.\n-- Equipe ' \"D'Ávila\""));
    // EMAIL ends with exactly one row after the save.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM EMAIL")), 1);
    // A single log line, made of the user and the action separated by "|", records the save.
    EXPECT_EQ(logs().filter(QStringLiteral("Informações de Email")),
              QStringList{QStringLiteral("ADMIN|Atualizou Informações de Email")});

    // the next opening shows what was stored
    TFrmAniversariantes outra;
    EXPECT_EQ(outra.edtSenha->text(), QStringLiteral("s3nh'a\"x"));
    // The reopened screen shows the stored password masked.
    EXPECT_EQ(outra.edtSenha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(outra.edtRemetente->text(), QStringLiteral("Pousada D'Ávila"));
    EXPECT_EQ(outra.memMensagem->toPlainText(), QStringLiteral("Olá!\nQue seu dia seja ótimo.\n-- Equipe ' \"D'Ávila\""));
}

TEST_F(Aniversariantes_, TextoLongoDemaisNaoEGuardado)
{
    const A::Conta antes = A::ler(DM->Conexao);
    // The value is 101 characters long, one past the 100-character width.
    const QString longo100 = QString(101, QLatin1Char('a'));
    // Each case fills one Conta field past its width (101 characters for the first three fields,
    // 201 for the subject) and leaves the rest empty. validar must name that field's label, and
    // salvar must throw ErroSistema.
    const struct {
        A::Conta conta;
        const char *campo;
    } casos[] = {
        {{longo100, {}, {}, {}, {}}, "Conta de e-mail:"},
        {{{}, longo100, {}, {}, {}}, "Senha para autenticação:"},
        {{{}, {}, longo100, {}, {}}, "Remetente:"},
        {{{}, {}, {}, QString(201, QLatin1Char('b')), {}}, "Assunto:"},
    };
    for (const auto &c : casos) {
        EXPECT_TRUE(A::validar(c.conta).contains(QString::fromUtf8(c.campo))) << c.campo;
        EXPECT_THROW(A::salvar(DM->Conexao, c.conta), ErroSistema) << c.campo;
    }
    // exactly at the width, and a long message (no limit), are fine
    A::Conta cheia{QString(100, QLatin1Char('c')), QString(100, QLatin1Char('d')), QString(100, QLatin1Char('e')),
                   QString(200, QLatin1Char('f')), QString(5000, QLatin1Char('g'))};
    // At exactly 100, 100, 100 and 200 characters, with a 5000-character message, validar returns
    // an empty string and the save succeeds.
    EXPECT_EQ(A::validar(cheia), QString());
    A::salvar(DM->Conexao, cheia);
    EXPECT_EQ(A::ler(DM->Conexao).assunto, cheia.assunto);
    EXPECT_EQ(A::ler(DM->Conexao).mensagem, cheia.mensagem);
    // Only the successful save is logged; the four refused saves add no log line.
    EXPECT_EQ(logs().filter(QStringLiteral("Informações de Email")).size(), 1);
    Q_UNUSED(antes);
}

TEST_F(Aniversariantes_, TextoDoLogDoEnvio)
{
    const QString para = QString(498, QLatin1Char('x')) + QStringLiteral("; tail@hotel.com; ");
    const A::Conta c{QStringLiteral("hotel@x.com"), QStringLiteral("segredo"), QStringLiteral("Hotel X"),
                     QStringLiteral("Parabéns"), QStringLiteral("Linha 1\nLinha 2")};
    // The parts of the log text are separated by \r, while the message keeps its own \n. The
    // password does not appear.
    EXPECT_EQ(A::textoLogEnvio(c, para),
              QStringLiteral("De: Hotel X (hotel@x.com)\rAssunto: Parabéns\rMensagem: Linha 1\nLinha 2\rPara: ")
                  + QString(498, QLatin1Char('x')) + QStringLiteral("; \r"));
    EXPECT_EQ(A::textoLogEnvio(c, QStringLiteral("a@b.com; ")),
              QStringLiteral("De: Hotel X (hotel@x.com)\rAssunto: Parabéns\rMensagem: Linha 1\nLinha 2\rPara: a@b.com; \r"));
}

TEST_F(Aniversariantes_, TiposDeMidiaPorNumero)
{
    const struct {
        int numero;
        const char *tipo;
    } casos[] = {{0, "text/plain"}, {7, "image/jpeg"}, {21, "application/pdf"}, {27, "application/octet-stream"},
                 {35, "multipart/encrypted"}, {36, ""}, {-1, ""}, {1000, ""}};
    // Numbers from 0 to 35 give a type; 36, -1 and 1000 give an empty string.
    for (const auto &c : casos)
        EXPECT_EQ(TFrmAniversariantes::EmailTipoMIME(c.numero), QString::fromLatin1(c.tipo)) << c.numero;
}

TEST_F(Aniversariantes_, EnvioRecusaParaVazioEnderecoMalFormadoEAnexoIlegivel)
{
    TFrmAniversariantes t;
    // nowhere to go: nothing would reach a server here
    t.servidorEmail = {QStringLiteral("127.0.0.1"), QStringLiteral("1"), QString()};
    const struct {
        const char *para;
        bool anexoPasta;
        QString texto;
    } casos[] = {
        {"", false, kMsgParaVazio},
        {" ;  ; ", false, kMsgParaVazio},
        {"ana@hotel.com; joao arroba hotel; ", false, kMsgParaInvalido.arg(QStringLiteral("joao arroba hotel"))},
        {"ana@hotel.com; ", true, QStringLiteral("Não foi possível ler o anexo \"%1\".").arg(pasta())},
    };
    // Each refused send shows its message and leaves lblStatus at "Aguardando...", so nothing was
    // started.
    for (const auto &c : casos) {
        t.memPara->setPlainText(QString::fromUtf8(c.para));
        t.lstAnexos->clear();
        if (c.anexoPasta)
            t.lstAnexos->addItem(pasta());
        msg->esperar(c.texto);
        t.btnEnviar->click();
        EXPECT_EQ(t.lblStatus->text(), QStringLiteral("Aguardando...")) << c.para;
    }
    // No refused send writes an "Envio de Email" log line.
    EXPECT_EQ(logs().filter(QStringLiteral("Envio de Email")), QStringList());
}

TEST_F(Aniversariantes_, AnexosSemRepetirERemover)
{
    // Three one-byte files are created in the test folder for the dialog to select.
    for (const char *n : {"a.pdf", "b.txt", "c.jpg"}) {
        QFile f(pasta() + QLatin1Char('/') + QLatin1String(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    TFrmAniversariantes t;
    QString escolha;
    // The file dialog is intercepted: instead of showing, it selects the current value of escolha
    // in pasta() and returns Accepted. escolha is captured by reference, so each click uses
    // whatever value it holds at that moment.
    Telas::interceptar<QFileDialog>([&](QFileDialog *d) {
        d->setDirectory(pasta());
        d->selectFile(escolha);
        return int(QDialog::Accepted);
    });
    const QString a = pasta() + QStringLiteral("/a.pdf"), b = pasta() + QStringLiteral("/b.txt"),
                  c = pasta() + QStringLiteral("/c.jpg");
    escolha = QStringLiteral("\"a.pdf\" \"b.txt\"");
    t.btnAdicionar->click();
    EXPECT_EQ(t.anexos(), (QStringList{a, b}));
    escolha = QStringLiteral("\"b.txt\" \"c.jpg\"");
    t.btnAdicionar->click();
    // Choosing b.txt again does not repeat it; c.jpg is appended after a and b.
    EXPECT_EQ(t.anexos(), (QStringList{a, b, c}));
    t.lstAnexos->setCurrentRow(1);
    // Remove takes out the current row, b.txt.
    t.btnRemover->click();
    EXPECT_EQ(t.anexos(), (QStringList{a, c}));
    // The file dialog interceptor is dropped so that later dialogs open normally.
    Telas::liberarTodas();
}

TEST_F(Aniversariantes_, RibbonAbreATelaEORelatorio)
{
    RegistroGravado r;
    // The commands are registered into r, so each one can be run by its name.
    Quartos::registrarComandos(r);
    int telas = 0, relatorios = 0;
    // Both interceptors count the openings and return Rejected, so neither screen is really shown.
    Telas::interceptar<TFrmAniversariantes>([&](TFrmAniversariantes *) {
        ++telas;
        return int(QDialog::Rejected);
    });
    Telas::interceptar<TFrmRelAniversariantes>([&](TFrmRelAniversariantes *) {
        ++relatorios;
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(r.executar(QStringLiteral("btnAniversariantesClick")));
    ASSERT_TRUE(r.executar(QStringLiteral("btnRelAniversariantesClick")));
    // Each command opened its own screen exactly once.
    EXPECT_EQ(telas, 1);
    EXPECT_EQ(relatorios, 1);
}

} // namespace
