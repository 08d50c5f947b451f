// Login: the user and password checked against USUARIO, the presence row in
// ONLINE, the rights in the session, the log rows of success and failure,
// and the login dialog.
#include "base/Parametros.h"
#include "base/Sessao.h"
#include "core/UnitAcesso.h"
#include "core/UnitCadUsu.h"
#include "support/TelasTeste.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QThread>

namespace {
// Exercises Acesso::tentarLogin and the TFrmAcesso dialog against the test database that
// BancoTeste provides. LoginTeste resets the Sessao singleton around each test and sets the
// workstation name and type the login reads. Its helpers insert users with chosen rights, read the
// LOG and ONLINE tables in insertion order, and check a refused attempt. LoginDigitadoTeste adds
// three users and shortens the application-wide keyboard interval, which it restores afterwards,
// so that real sleeps can mimic a person typing slowly or quickly. The dialog tests use the
// support helpers digitar, tecla, focado and ativar, plus the msg stub, whose expected answers
// must be queued before the call that shows a message.
QString u8(const char *t) { return QString::fromUtf8(t); }
// Both the message the dialog shows and the ANTES column of a refusal's log row carry this text,
// so one constant serves both checks.
const QString kIncorretos = QStringLiteral("Usuário ou Senha Incorreto(s)!");

// Sends a left press and then a release straight to w at p in widget coordinates. The release
// reports Qt::NoButton as the held buttons because nothing is held once the button is up.
void clicar(QWidget *w, const QPoint &p)
{
    QMouseEvent aperta(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &aperta);
    QMouseEvent solta(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &solta);
}
} // namespace

// Each test starts with an empty Sessao, so a login from a previous test cannot leak in. The
// workstation name set here is what ends up in ONLINE.MAQUINA, and the type "NORMA" is one for
// which the dialog shows no warning panel.
class LoginTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Sessao::reiniciar();
        Sessao::atual().AuxNomePC = QStringLiteral("RECEPCAO");
        Sessao::atual().AuxTipoPC = QStringLiteral("NORMA");
    }
    void TearDown() override
    {
        Sessao::reiniciar();
        BancoTeste::TearDown();
    }
    // Inserts a user and returns the generated ID_USUARIO. Each comma-separated name in direitosS
    // becomes a column set to "S". For example, "MOVIMENTOS,IMPRIME" yields the columns
    // LOGIN,SENHA,MOVIMENTOS,IMPRIME with the marks ?,?,?,?. Empty parts are skipped, so "" adds
    // no rights. The names are pasted into the SQL text, so they must be column names of USUARIO.
    qint64 usuario(const QString &login, const QString &senha, const QString &direitosS = {})
    {
        QStringList colunas{QStringLiteral("LOGIN"), QStringLiteral("SENHA")};
        QVariantList valores{login, senha};
        for (const QString &d : direitosS.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            colunas.append(d);
            valores.append(QStringLiteral("S"));
        }
        // One "?" placeholder per column, so the bound values line up with the column list.
        QStringList marcas(colunas.size(), QStringLiteral("?"));
        return banco()
            .ler(QStringLiteral("INSERT INTO USUARIO (%1) VALUES (%2) RETURNING ID_USUARIO")
                     .arg(colunas.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                 valores)
            .inteiro(QStringLiteral("ID_USUARIO"));
    }
    // Ordering by ID_LOG puts the rows in insertion order, so last() is the newest entry.
    QList<Linha> logs()
    {
        return banco().lerTodas(QStringLiteral("SELECT USUARIO, OPERACAO, DATA, HORA, ANTES, DEPOIS FROM LOG ORDER BY ID_LOG"));
    }
    // Ordering by ID_ONLINE lets tests compare first() and last() by the order in which rows were
    // created.
    QList<Linha> online()
    {
        return banco().lerTodas(QStringLiteral("SELECT ID_ONLINE, USUARIO, MAQUINA, IP, ACAO FROM ONLINE ORDER BY ID_ONLINE"));
    }
    // The n-th log row, the last, is a refused attempt's, under the label's
    // login of the moment; nobody is recorded online.
    void conferirRecusa(int n)
    {
        const QList<Linha> l = logs();
        // An ASSERT failure here returns from this helper only. The calling test keeps running, so
        // a failure shows up once per affected case.
        ASSERT_EQ(l.size(), n);
        EXPECT_EQ(l.last().texto(QStringLiteral("USUARIO")), u8("Usuário"));
        EXPECT_EQ(l.last().texto(QStringLiteral("OPERACAO")), QStringLiteral("Acesso de Sistema"));
        EXPECT_EQ(l.last().texto(QStringLiteral("ANTES")), kIncorretos);
        EXPECT_TRUE(online().isEmpty());
    }
};

TEST_F(LoginTeste, SucessoRegistraPresencaDireitosELog)
{
    const Acesso::ResultadoLogin r = Acesso::tentarLogin(DM->Conexao, QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    ASSERT_TRUE(r.sucesso);
    const Sessao &s = Sessao::atual();
    EXPECT_EQ(s.login, QStringLiteral("ADMIN"));
    // ADMIN is the user the test database already holds with id 1.
    EXPECT_EQ(s.idUsuario, 1);
    // AuxUsu is the id, a space and the password. With ADMIN the login and password coincide; the
    // quotes test tells them apart.
    EXPECT_EQ(s.AuxUsu, QStringLiteral("1 ADMIN"));
    EXPECT_TRUE(s.direitos.INCLUI && s.direitos.MOVIMENTOS && s.direitos.USUARIOS && s.direitos.ACESSO_TOTAL);

    const QList<Linha> on = online();
    ASSERT_EQ(on.size(), 1);
    EXPECT_EQ(on[0].texto(QStringLiteral("USUARIO")), QStringLiteral("ADMIN"));
    EXPECT_EQ(on[0].texto(QStringLiteral("MAQUINA")), QStringLiteral("RECEPCAO"));
    EXPECT_FALSE(on[0].texto(QStringLiteral("IP")).isEmpty());
    EXPECT_LE(on[0].texto(QStringLiteral("IP")).size(), 15);
    EXPECT_EQ(on[0].texto(QStringLiteral("ACAO")), QString());

    const QList<Linha> l = logs();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].texto(QStringLiteral("USUARIO")), QStringLiteral("ADMIN"));
    EXPECT_EQ(l[0].texto(QStringLiteral("OPERACAO")), QStringLiteral("Acesso de Sistema"));
    EXPECT_EQ(l[0].texto(QStringLiteral("ANTES")), QStringLiteral("Acesso Realizado com Sucesso"));
    EXPECT_EQ(l[0].texto(QStringLiteral("DEPOIS")), QString());
    EXPECT_EQ(l[0].data(QStringLiteral("DATA")), QDate(2026, 12, 10));
    EXPECT_EQ(l[0].hora(QStringLiteral("HORA")), QTime(10, 0, 0));
}

TEST_F(LoginTeste, PresencaUmaPorUsuarioEEstacao)
{
    ASSERT_TRUE(Acesso::tentarLogin(DM->Conexao, QStringLiteral("ADMIN"), QStringLiteral("ADMIN")).sucesso);
    // The row id is kept to prove that the second login reuses the row rather than deleting it and
    // inserting a fresh one.
    const qint64 primeiro = online().first().inteiro(QStringLiteral("ID_ONLINE"));
    // Logging in again on the same workstation (a restart after a crash) keeps the row.
    Sessao::reiniciar();
    Sessao::atual().AuxNomePC = QStringLiteral("RECEPCAO");
    ASSERT_TRUE(Acesso::tentarLogin(DM->Conexao, QStringLiteral("ADMIN"), QStringLiteral("ADMIN")).sucesso);
    ASSERT_EQ(online().size(), 1);
    EXPECT_EQ(online().first().inteiro(QStringLiteral("ID_ONLINE")), primeiro);
    // Another workstation gets its own row.
    Sessao::atual().AuxNomePC = QStringLiteral("BAR");
    ASSERT_TRUE(Acesso::tentarLogin(DM->Conexao, QStringLiteral("ADMIN"), QStringLiteral("ADMIN")).sucesso);
    ASSERT_EQ(online().size(), 2);
    EXPECT_EQ(online().last().texto(QStringLiteral("MAQUINA")), QStringLiteral("BAR"));
}

TEST_F(LoginTeste, FalhasRegistramOLogSobORotuloDoMomento)
{
    const qint64 apagado = usuario(QStringLiteral("APAGADO"), QStringLiteral("1"));
    // A row in ANULACAO marks the user as deleted. The password given is correct, so the refusal
    // comes only from the deletion.
    banco().executar(QStringLiteral("INSERT INTO ANULACAO (ID_USUARIO) VALUES (?)"), {apagado});
    // Two users with one login, as a database older than the unique login
    // (and than the table of the logins ever given) holds.
    banco().executar(QStringLiteral("ALTER TABLE USUARIO DROP CONSTRAINT UNQ_USUARIO_LOGIN"));
    banco().executar(QStringLiteral("DROP TRIGGER USUARIO_AIU_LOGIN"));
    // Two identical DUPLO rows exist. The case {"DUPLO","X"} below is refused even though the
    // password matches both.
    usuario(QStringLiteral("DUPLO"), QStringLiteral("X"));
    usuario(QStringLiteral("DUPLO"), QStringLiteral("X"));
    struct Caso {
        const char *login;
        const char *senha;
    };
    // The cases cover a wrong password, an unknown login, a deleted user, both fields empty, a
    // lowercase password (the comparison is case-sensitive here; only the dialog uppercases), a
    // correct password followed by extra characters, and an ambiguous login.
    const Caso casos[] = {
        {"ADMIN", "ERRADA"},   {"NINGUEM", "ADMIN"},   {"APAGADO", "1"}, {"", ""},
        {"ADMIN", "admin"},    {"ADMIN", "ADMIN12345X"}, {"DUPLO", "X"},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.login) + "/" + c.senha);
        const Acesso::ResultadoLogin r = Acesso::tentarLogin(DM->Conexao, QString::fromUtf8(c.login), QString::fromUtf8(c.senha));
        EXPECT_FALSE(r.sucesso);
        // n grows by one per case, so each refusal must add exactly one log row and nothing more.
        conferirRecusa(++n);
        // After a refusal the session's login is left as the label text "Usuário", which is also
        // the login the log row records.
        EXPECT_EQ(Sessao::atual().login, u8("Usuário"));
        EXPECT_EQ(Sessao::atual().AuxUsu, QString());
    }
    // The deleted user is not offered.
    QStringList oferecidos;
    for (const Linha &l : Acesso::usuariosAtivos(DM->Conexao))
        oferecidos.append(l.texto(QStringLiteral("LOGIN")));
    // The list keeps both DUPLO rows and the ordering shown, and leaves out only the user with an
    // ANULACAO row.
    EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("ADMIN"), QStringLiteral("DUPLO"), QStringLiteral("DUPLO")}));
}

TEST_F(LoginTeste, LoginESenhaComEmojiSalvosPeloCadastroEntram)
{
    // Ten characters as the user form counts them (an emoji is one), more
    // than ten UTF-16 units: saved there, so the login must let them in.
    struct Caso {
        const char *login;
        const char *senha;
    };
    // First case: the login is 5+1+4 = 10 characters but 11 UTF-16 units, and the password is 5+3
    // = 8 characters but 11 units. Second case: ten emoji make 10 characters but 20 UTF-16 units,
    // with a one-emoji password.
    const Caso casos[] = {
        {"HOTEL\U0001F600ABCD", "SENHA\U0001F511\U0001F511\U0001F511"},
        {"\U0001F3E8\U0001F3E8\U0001F3E8\U0001F3E8\U0001F3E8\U0001F3E8\U0001F3E8\U0001F3E8\U0001F3E8\U0001F3E8",
         "\U0001F600"},
    };
    for (const Caso &c : casos) {
        const QString login = QString::fromUtf8(c.login);
        const QString senha = QString::fromUtf8(c.senha);
        SCOPED_TRACE(c.login);
        // The user is saved through the same confirm path the user form uses, with the password
        // given twice. The login is checked only after that save succeeds.
        const CadUsu::Resultado salvo = CadUsu::confirmar(DM->Conexao, QStringLiteral("N_U"), 0, {}, login, senha, senha);
        ASSERT_TRUE(salvo.salvo) << salvo.mensagem.toStdString();
        const Acesso::ResultadoLogin r = Acesso::tentarLogin(DM->Conexao, login, senha);
        EXPECT_TRUE(r.sucesso);
        EXPECT_EQ(Sessao::atual().login, login);
    }
    // Eleven characters still match nobody.
    EXPECT_FALSE(Acesso::tentarLogin(DM->Conexao, QString::fromUtf8("HOTEL\U0001F600ABCDE"), QString::fromUtf8("SENHA")).sucesso);
}

TEST_F(LoginTeste, AspasNoLoginENaSenhaFuncionamEDireitosVemDoUsuario)
{
    const qint64 id = usuario(QStringLiteral("D'AVILA"), QStringLiteral("A'B' OR '1"), QStringLiteral("MOVIMENTOS,IMPRIME"));
    // The classic always-true SQL fragment passed as the password must be refused, which shows
    // that the password is compared as a value.
    EXPECT_FALSE(Acesso::tentarLogin(DM->Conexao, QStringLiteral("D'AVILA"), QStringLiteral("' OR '1'='1")).sucesso);
    const Acesso::ResultadoLogin r = Acesso::tentarLogin(DM->Conexao, QStringLiteral("D'AVILA"), QStringLiteral("A'B' OR '1"));
    ASSERT_TRUE(r.sucesso);
    const Sessao &s = Sessao::atual();
    EXPECT_EQ(s.login, QStringLiteral("D'AVILA"));
    // This makes visible that AuxUsu carries the password, quotes included, after the id and a
    // space.
    EXPECT_EQ(s.AuxUsu, QString::number(id) + QStringLiteral(" A'B' OR '1"));
    EXPECT_TRUE(s.direitos.MOVIMENTOS);
    EXPECT_TRUE(s.direitos.IMPRIME);
    // Every right not named in the insert stays off, so rights come from the user's columns and
    // not from defaults.
    EXPECT_FALSE(s.direitos.INCLUI || s.direitos.ALTERA || s.direitos.EXCLUI || s.direitos.CONSULTA
                 || s.direitos.UTILITARIOS || s.direitos.PARAMETROS || s.direitos.USUARIOS || s.direitos.ACESSO_TOTAL);
    EXPECT_EQ(online().first().texto(QStringLiteral("USUARIO")), QStringLiteral("D'AVILA"));
    EXPECT_EQ(logs().last().texto(QStringLiteral("USUARIO")), QStringLiteral("D'AVILA"));
}

// ------------------------------------------------------------ the dialog

TEST_F(LoginTeste, DialogoSenhaEmMaiusculasEEnterEntra)
{
    TFrmAcesso f;
    // A fresh database offers only ADMIN, and no entry is preselected.
    ASSERT_EQ(f.cbUsuario->count(), 1);
    EXPECT_EQ(f.cbUsuario->currentIndex(), -1);
    EXPECT_EQ(f.cbUsuario->placeholderText(), u8("USUÁRIO"));
    EXPECT_EQ(f.edtSenha->placeholderText(), QStringLiteral("SENHA"));
    EXPECT_EQ(f.edtSenha->echoMode(), QLineEdit::Password);
    ASSERT_TRUE(f.escolherUsuario(QStringLiteral("ADMIN")));
    digitar(f.edtSenha, QStringLiteral("admin"));
    // Lowercase typing is stored as uppercase, while the display shows one asterisk per character.
    EXPECT_EQ(f.edtSenha->text(), QStringLiteral("ADMIN"));
    EXPECT_EQ(f.edtSenha->displayText(), QStringLiteral("*****"));
    digitar(f.edtSenha, QStringLiteral("123456789"));
    // Typing nine more characters after the five already there stops at 10, so the field caps the
    // password at ten characters.
    EXPECT_EQ(f.edtSenha->text().size(), 10);
    // setText replaces the capped text without typing, leaving the correct password for the Enter
    // key.
    f.edtSenha->setText(QStringLiteral("ADMIN"));
    tecla(f.edtSenha, Qt::Key_Return);
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    // FECHOU is 1 only after a successful login. The failure and close tests expect 0.
    EXPECT_EQ(f.FECHOU, 1);
    EXPECT_EQ(Sessao::atual().login, QStringLiteral("ADMIN"));
}

TEST_F(LoginTeste, DialogoFalhaAvisaLimpaEContinuaAberto)
{
    TFrmAcesso f;
    ASSERT_TRUE(f.escolherUsuario(QStringLiteral("ADMIN")));
    digitar(f.edtSenha, QStringLiteral("errada"));
    // The expected message is queued before the click, because the stub must know the answer
    // before the dialog shows it.
    msg->esperar(kIncorretos);
    f.btnAcessarClick();
    EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Informacao);
    EXPECT_NE(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(f.FECHOU, 0);
    // A failure clears the user selection and the password, and the dialog stays open for another
    // try.
    EXPECT_EQ(f.cbUsuario->currentIndex(), -1);
    EXPECT_EQ(f.edtSenha->text(), QString());
    // No limit on attempts.
    ASSERT_TRUE(f.escolherUsuario(QStringLiteral("ADMIN")));
    f.edtSenha->setText(QStringLiteral("ADMIN"));
    f.btnAcessarClick();
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
}

TEST_F(LoginTeste, DialogoAvisaTipoDePCECortaONomeDaEmpresa)
{
    banco().executar(QStringLiteral("UPDATE PARAMETROS SET NOME_FANTASIA = ?"),
                     {QStringLiteral("POUSADA DAS PALMEIRAS DO LITORAL NORTE")});
    struct Caso {
        const char *tipo;
        bool aviso;
    };
    // "NORMA" and "RESTA" hide the warning panel, while "MESAS" and an empty type show it and make
    // the dialog 273 pixels tall instead of 200.
    for (const Caso c : {Caso{"NORMA", false}, Caso{"RESTA", false}, Caso{"MESAS", true}, Caso{"", true}}) {
        SCOPED_TRACE(c.tipo);
        Sessao::atual().AuxTipoPC = QString::fromLatin1(c.tipo);
        TFrmAcesso f;
        // isVisibleTo is used because the dialog is never shown, so isVisible would always be
        // false.
        EXPECT_EQ(f.pnlAvisoTipoPC->isVisibleTo(&f), c.aviso);
        EXPECT_EQ(f.height(), c.aviso ? 273 : 200);
        EXPECT_EQ(f.lblEmpresa->text(), QStringLiteral("POUSADA DAS PALMEIRAS DO LITOR..."));
    }
}

TEST_F(LoginTeste, FecharDialogoPerguntaEEncerra)
{
    TFrmAcesso f;
    bool terminou = false;
    QObject::connect(&f, &QDialog::finished, [&] { terminou = true; });
    // Answering "Não" must leave the dialog running. Only the second, "Sim" answer emits finished.
    msg->esperar(u8("Deseja encerrar a execução do sistema?"), Mensagem::Nao);
    f.imgFecharClick();
    EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Aviso);
    EXPECT_FALSE(terminou);
    msg->esperar(u8("Deseja encerrar a execução do sistema?"), Mensagem::Sim);
    f.imgFecharClick();
    EXPECT_TRUE(terminou);
    EXPECT_EQ(f.result(), int(QDialog::Rejected));
    EXPECT_EQ(f.FECHOU, 0);
    // Closing writes no log row, unlike a failed login.
    EXPECT_TRUE(logs().isEmpty());
}

// ------------------------------------------------------------ the dialog as a person uses it

// The dialog shown and active, its user box focused, as the program opens it;
// ANA, DANIEL and MARIA log in besides ADMIN.
class LoginDigitadoTeste : public LoginTeste {
protected:
    void SetUp() override
    {
        LoginTeste::SetUp();
        // Together with ADMIN these give the logins ADMIN, ANA, DANIEL and MARIA. ADMIN and ANA
        // share a first letter, which the paced typing cases depend on.
        usuario(QStringLiteral("ANA"), QStringLiteral("1"));
        usuario(QStringLiteral("DANIEL"), QStringLiteral("2"));
        usuario(QStringLiteral("MARIA"), QStringLiteral("3"));
        // A short keyboard interval: a pause just past it stands for a
        // person's pause between two letters.
        intervalo = QApplication::keyboardInputInterval();
        // With a 40 ms interval, the sleep of 40+30 = 70 ms in digitarLogin is long enough for the
        // combo box to start its keyboard search over with each letter.
        QApplication::setKeyboardInputInterval(40);
    }
    void TearDown() override
    {
        QApplication::setKeyboardInputInterval(intervalo);
        LoginTeste::TearDown();
    }
    static void abrir(TFrmAcesso &f)
    {
        // The dialog must be shown and active before focus can land on the user box, and the
        // processed events let that focus change happen.
        f.show();
        ativar(&f);
        QCoreApplication::processEvents();
        ASSERT_EQ(focado(), f.cbUsuario);
    }
    // Letter by letter, the focus and the password box looked at after each.
    static void digitarLogin(TFrmAcesso &f, const QString &login, bool comPausa)
    {
        for (QChar c : login) {
            if (comPausa)
                QThread::msleep(unsigned(QApplication::keyboardInputInterval()) + 30);
            digitar(focado(), QString(c));
            // If any letter moved focus to the password or typed into it, the login would be
            // wrong, so both are checked after every character.
            ASSERT_EQ(focado(), f.cbUsuario) << "depois de " << QString(c).toStdString();
            ASSERT_EQ(f.edtSenha->text(), QString());
        }
    }
    int intervalo = 0;
};

TEST_F(LoginDigitadoTeste, LoginDigitadoLetraALetraTabSenhaEnterEntra)
{
    struct Caso {
        const char *digitado;
        bool comPausa;
        int teclaEscolhe; // after the login: Tab or Enter
        const char *senha;
        const char *login; // the user logged in
    };
    // Each case gives the typed login, whether to pause, the key that confirms it, the password
    // and the user expected to be logged in.
    const Caso casos[] = {
        {"ADMIN", false, Qt::Key_Tab, "ADMIN", "ADMIN"},
        // At a person's pace each letter alone would land on another user.
        {"ADMIN", true, Qt::Key_Tab, "admin", "ADMIN"},
        {"ADMIN", true, Qt::Key_Return, "ADMIN", "ADMIN"},
        {"maria", true, Qt::Key_Tab, "3", "MARIA"},
        // The beginning of a login picks the first one it begins.
        {"DA", false, Qt::Key_Tab, "2", "DANIEL"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.digitado) + (c.comPausa ? " com pausas" : ""));
        TFrmAcesso f;
        abrir(f);
        // The helper's ASSERTs return only from the helper, so this wrapper stops the case as soon
        // as one of them fails.
        ASSERT_NO_FATAL_FAILURE(digitarLogin(f, QString::fromUtf8(c.digitado), c.comPausa));
        tecla(focado(), c.teclaEscolhe);
        EXPECT_EQ(focado(), f.edtSenha);
        EXPECT_EQ(f.cbUsuario->currentText(), QString::fromUtf8(c.login));
        EXPECT_EQ(f.edtSenha->text(), QString());
        digitar(focado(), QString::fromUtf8(c.senha));
        tecla(focado(), Qt::Key_Return);
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
        EXPECT_EQ(f.FECHOU, 1);
        EXPECT_EQ(Sessao::atual().login, QString::fromUtf8(c.login));
        EXPECT_EQ(logs().last().texto(QStringLiteral("ANTES")), QStringLiteral("Acesso Realizado com Sucesso"));
    }
    // None of the successful logins may show any message box.
    EXPECT_TRUE(msg->mostradas().isEmpty());
}

TEST_F(LoginDigitadoTeste, ListaAbertaPorCliqueEUsuarioEscolhidoEntra)
{
    TFrmAcesso f;
    abrir(f);
    QStyleOptionComboBox opcao;
    opcao.initFrom(f.cbUsuario);
    // The arrow rectangle is computed as the style would draw it for an editable combo box, so the
    // click hits the arrow.
    opcao.editable = true;
    const QRect seta =
        f.cbUsuario->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxArrow, f.cbUsuario);
    clicar(f.cbUsuario, seta.center());
    ASSERT_TRUE(f.cbUsuario->view()->isVisible());
    EXPECT_EQ(f.edtSenha->text(), QString());
    // The click that opened the list is not taken as the choice.
    QThread::msleep(unsigned(QApplication::doubleClickInterval()) + 50);
    QCoreApplication::processEvents(); // the list's guard against the opening click runs out
    const int ana = f.cbUsuario->findText(QStringLiteral("ANA"));
    // The click lands on the centre of ANA's row in the list's viewport, which is the widget that
    // receives the row clicks.
    clicar(f.cbUsuario->view()->viewport(), f.cbUsuario->view()->visualRect(f.cbUsuario->model()->index(ana, 0)).center());
    EXPECT_FALSE(f.cbUsuario->view()->isVisible());
    EXPECT_EQ(f.cbUsuario->currentText(), QStringLiteral("ANA"));
    // Choosing from the list moves focus to the password, just as Tab or Enter does after typing.
    ASSERT_EQ(focado(), f.edtSenha);
    digitar(focado(), QStringLiteral("1"));
    tecla(focado(), Qt::Key_Return);
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(Sessao::atual().login, QStringLiteral("ANA"));
}

// Refused as typed: the message, the one log row of a failed attempt and
// nothing else written; the box emptied, the password cleared and the focus
// back on the box. A login that names nobody goes the same way, the
// password typed after it whole in its own box.
TEST_F(LoginDigitadoTeste, SenhaErradaOuLoginDeNinguemDigitadosSaoRecusados)
{
    TFrmAcesso f;
    abrir(f);
    // The count is taken before the attempts, to prove that a typed login naming nobody does not
    // create a user.
    const qint64 usuarios = banco().valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO")).toLongLong();
    struct Caso {
        const char *login, *senha;
    };
    int n = 0;
    // "ADMINX" is typed past a full match, so the box holds text that names nobody.
    for (const Caso &c : {Caso{"ADMIN", "ERRADA"}, Caso{"NINGUEM", "ADMIN"}, Caso{"ADMINX", "ADMIN"}}) {
        SCOPED_TRACE(c.login);
        ASSERT_NO_FATAL_FAILURE(digitarLogin(f, QString::fromUtf8(c.login), true));
        tecla(focado(), Qt::Key_Tab);
        ASSERT_EQ(focado(), f.edtSenha);
        EXPECT_EQ(f.edtSenha->text(), QString());
        digitar(focado(), QString::fromUtf8(c.senha));
        EXPECT_EQ(f.edtSenha->text(), QString::fromUtf8(c.senha));
        msg->esperar(kIncorretos);
        tecla(focado(), Qt::Key_Return);
        // pendentes() being 0 shows that the queued message was actually shown, exactly once.
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Informacao);
        EXPECT_FALSE(f.result() == int(QDialog::Accepted));
        EXPECT_EQ(f.FECHOU, 0);
        EXPECT_EQ(f.cbUsuario->currentText(), QString());
        EXPECT_EQ(f.edtSenha->text(), QString());
        EXPECT_EQ(focado(), f.cbUsuario);
        conferirRecusa(++n);
    }
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO")).toLongLong(), usuarios);
    EXPECT_EQ(Sessao::atual().AuxUsu, QString());
    // No limit on attempts.
    ASSERT_NO_FATAL_FAILURE(digitarLogin(f, QStringLiteral("ADMIN"), false));
    // Typed quickly, Enter confirms ADMIN and moves focus to the password. The second Enter
    // submits.
    tecla(focado(), Qt::Key_Return);
    digitar(focado(), QStringLiteral("ADMIN"));
    tecla(focado(), Qt::Key_Return);
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
}
