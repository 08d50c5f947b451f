// Users and permissions: the record form's checks and saves, the users list
// with its shortcuts, deletion through the register and the rights panel.
#include "base/Telas.h"
#include "core/UnitCadUsu.h"
#include "core/UnitUsuarios.h"
#include "support/TelasTeste.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Fixture for the users tests. Its helpers write users straight into USUARIO and read them back,
// so each test can set up rows without the form and then check what the form or the list wrote.
class Usuarios_ : public TelasTeste {
protected:
    // Inserts a user with only a login and a password and returns its ID_USUARIO through
    // RETURNING, leaving the rights columns to the table. The renaming test expects it to throw
    // ErroBanco when the database refuses the login.
    qint64 usuario(const QString &login, const QString &senha = QStringLiteral("123"))
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES (?, ?) RETURNING ID_USUARIO"),
                   {login, senha})
            .toLongLong();
    }
    // The whole USUARIO row of the given id, used to check the login and password after a save.
    Linha linhaUsuario(qint64 id)
    {
        return banco().ler(QStringLiteral("SELECT * FROM USUARIO WHERE ID_USUARIO = ?"), {id});
    }
    // Joins the texts of the user's rights columns, in the order Usuarios::colunasDireitos gives,
    // into one string. The panel test then reads "SNNNNNNSNS", so a single comparison checks every
    // right at once.
    QString direitos(qint64 id)
    {
        const Linha l = linhaUsuario(id);
        QString r;
        for (const QString &c : Usuarios::colunasDireitos())
            r += l.texto(c);
        return r;
    }
    // Counts every USUARIO row. Deleted users are counted too, since deleting keeps the row; the
    // list test expects 4 after two deletions.
    qint64 usuarios() { return contar(QStringLiteral("SELECT COUNT(*) FROM USUARIO")); }
    // The LOGIN of each row the list's model holds, in display order, so a test can compare what
    // the users screen shows.
    static QStringList logins(TFrmUsuarios *f)
    {
        QStringList r;
        for (int i = 0; i < f->lista->modelo()->total(); ++i)
            r << f->lista->modelo()->texto(i, QStringLiteral("LOGIN"));
        return r;
    }
};

} // namespace

TEST_F(Usuarios_, ValidacoesNaoGravamNada)
{
    // Taken before the cases. With JOSE inserted below, exactly one more row proves that no case
    // inserted anything.
    const qint64 antes = usuarios();
    // Each case gives the three typed texts, the message, the field that should take focus and
    // whether both passwords are emptied. A mismatch goes back to Login with the passwords
    // cleared; an empty field takes the focus itself.
    struct {
        const char *login, *senha, *confirmacao;
        const char *mensagem;
        CadUsu::Campo foco;
        bool limpaSenhas;
    } casos[] = {
        {"", "A", "A", "Nome de Usuário Inválido!", CadUsu::Campo::Login, false},
        {"   ", "A", "A", "Nome de Usuário Inválido!", CadUsu::Campo::Login, false},
        {"MARIA", "", "A", "Senha Inválida!", CadUsu::Campo::Senha, false},
        {"MARIA", "A", "", "Confirmação de Senha Inválida!", CadUsu::Campo::Confirmacao, false},
        {"MARIA", "ABC", "ABD", "Senha Confirmada Não Confere!", CadUsu::Campo::Login, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        // "N_U" with id 0 and no current login is a new user. A login of only spaces is refused
        // like an empty one.
        const CadUsu::Resultado r =
            CadUsu::confirmar(DM->Conexao, QStringLiteral("N_U"), 0, {}, QString::fromUtf8(c.login), QString::fromUtf8(c.senha),
                              QString::fromUtf8(c.confirmacao));
        EXPECT_FALSE(r.salvo);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.foco, c.foco);
        EXPECT_EQ(r.limparSenhas, c.limpaSenhas);
    }
    // a password change that does not match goes back to the password
    const qint64 id = usuario(QStringLiteral("JOSE"));
    // With "A_S" on an existing user, mismatched passwords focus Senha rather than Login. The
    // stored password stays "123", as checked below.
    EXPECT_EQ(CadUsu::confirmar(DM->Conexao, QStringLiteral("A_S"), id, QStringLiteral("JOSE"), QStringLiteral("JOSE"),
                                QStringLiteral("X"), QStringLiteral("Y"))
                  .foco,
              CadUsu::Campo::Senha);
    // Only JOSE's insert added a row, and no refused case left a log line.
    EXPECT_EQ(usuarios(), antes + 1);
    EXPECT_EQ(linhaUsuario(id).texto(QStringLiteral("SENHA")), QStringLiteral("123"));
    EXPECT_TRUE(logs().isEmpty());
}

TEST_F(Usuarios_, IncluiAlteraERecusaLoginRepetido)
{
    // new user: no right until edited
    CadUsu::Resultado r = CadUsu::confirmar(DM->Conexao, QStringLiteral("N_U"), 0, {}, QStringLiteral("MARIA"),
                                            QStringLiteral("SEGREDO"), QStringLiteral("SEGREDO"));
    // The one Resultado is reused by every step of this test.
    EXPECT_TRUE(r.salvo);
    EXPECT_EQ(r.mensagem, QStringLiteral("Usuário Cadastrado com Sucesso! Verifique as Permissões!"));
    const Linha maria = banco().ler(QStringLiteral("SELECT * FROM USUARIO WHERE LOGIN = 'MARIA'"));
    const qint64 idMaria = maria.inteiro(QStringLiteral("ID_USUARIO"));
    EXPECT_EQ(maria.texto(QStringLiteral("SENHA")), QStringLiteral("SEGREDO"));
    // A new user starts with every one of the ten rights at "N".
    EXPECT_EQ(direitos(idMaria), QStringLiteral("NNNNNNNNNN"));

    // the same login again, and a deleted user's login: refused, all three emptied
    const qint64 apagado = usuario(QStringLiteral("ANTIGO"));
    // A user is deleted by an ANULACAO row pointing at it. The USUARIO row stays, and its login
    // still counts as taken.
    banco().executar(QStringLiteral("INSERT INTO ANULACAO (ID_USUARIO) VALUES (?)"), {apagado});
    // A live login and a deleted user's login are both refused. Login and passwords are to be
    // emptied and the focus goes back to the login.
    for (const QString &login : {QStringLiteral("MARIA"), QStringLiteral("ANTIGO")}) {
        r = CadUsu::confirmar(DM->Conexao, QStringLiteral("N_U"), 0, {}, login, QStringLiteral("X"), QStringLiteral("X"));
        EXPECT_FALSE(r.salvo);
        EXPECT_EQ(r.mensagem, QStringLiteral("Usuário Já Cadastrado!"));
        EXPECT_TRUE(r.limparLogin && r.limparSenhas);
        EXPECT_EQ(r.foco, CadUsu::Campo::Login);
    }
    // Still one row for each login, so neither refused attempt inserted.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE LOGIN IN ('MARIA', 'ANTIGO')")), 2);

    // a changed login that another user has: refused, nothing changes
    const qint64 idJose = usuario(QStringLiteral("JOSE"), QStringLiteral("111"));
    // "A_U" passes the current login beside the new one. Taking MARIA is refused, but unlike with
    // a new user no field is to be cleared.
    r = CadUsu::confirmar(DM->Conexao, QStringLiteral("A_U"), idJose, QStringLiteral("JOSE"), QStringLiteral("MARIA"),
                          QStringLiteral("111"), QStringLiteral("111"));
    EXPECT_FALSE(r.salvo);
    EXPECT_EQ(r.mensagem, QStringLiteral("Usuário Já Cadastrado!"));
    EXPECT_FALSE(r.limparLogin || r.limparSenhas);
    EXPECT_EQ(linhaUsuario(idJose).texto(QStringLiteral("LOGIN")), QStringLiteral("JOSE"));

    // a new login for JOSE, then a new password: both logged
    r = CadUsu::confirmar(DM->Conexao, QStringLiteral("A_U"), idJose, QStringLiteral("JOSE"), QStringLiteral("JOSEF"),
                          QStringLiteral("111"), QStringLiteral("111"));
    // A rename to a free login saves, and its log line names the previous login.
    EXPECT_TRUE(r.salvo);
    EXPECT_EQ(r.mensagem, QStringLiteral("Usuário Alterado com Sucesso! Verifique as Permissões!"));
    // "A_S" with the login unchanged saves the new password. Its log line has no previous-login
    // part.
    r = CadUsu::confirmar(DM->Conexao, QStringLiteral("A_S"), idJose, QStringLiteral("JOSEF"), QStringLiteral("JOSEF"),
                          QStringLiteral("NOVA"), QStringLiteral("NOVA"));
    EXPECT_TRUE(r.salvo);
    const Linha jose = linhaUsuario(idJose);
    EXPECT_EQ(jose.texto(QStringLiteral("LOGIN")), QStringLiteral("JOSEF"));
    EXPECT_EQ(jose.texto(QStringLiteral("SENHA")), QStringLiteral("NOVA"));
    // The rename did not leave a second row holding JOSEF.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE ID_USUARIO <> ? AND LOGIN = 'JOSEF'"),
                     {idJose}),
              0);
    // Each line reads "acting user|action -> login", with ADMIN acting. The refused attempts
    // logged nothing.
    EXPECT_EQ(logs(), (QStringList{QStringLiteral("ADMIN|Incluiu Usuário -> MARIA"),
                                   QStringLiteral("ADMIN|Atualizou Usuário -> JOSEF (Login Anterior: JOSE)"),
                                   QStringLiteral("ADMIN|Atualizou Usuário -> JOSEF")}));
}

// The records of a user's work (the log, the shifts, the withdrawals) keep
// its login's text: a login left by a rename stays the renamed user's, as a
// deleted user's does, so a new "MARIA" never inherits what the MARIA
// renamed "MARIA.S" did. Neither a new user nor another user's rename takes
// it, not even written straight into the table or by another workstation
// between the check and the write; the renamed user may take it back.
TEST_F(Usuarios_, LoginDeixadoPorUmaRenomeacaoNaoVaiParaOutroUsuario)
{
    // Password and confirmation are always "123", so only the kind, the id, the current login and
    // the new login vary.
    const auto confirmar = [](const char *tipo, qint64 id, const char *atual, const char *login) {
        return CadUsu::confirmar(DM->Conexao, QString::fromLatin1(tipo), id, QString::fromLatin1(atual),
                                 QString::fromLatin1(login), QStringLiteral("123"), QStringLiteral("123"));
    };
    const qint64 maria = usuario(QStringLiteral("MARIA"));
    // Two renames in a row, so MARIA leaves both "MARIA" and "MARIA.S" behind.
    ASSERT_TRUE(confirmar("A_U", maria, "MARIA", "MARIA.S").salvo);
    ASSERT_TRUE(confirmar("A_U", maria, "MARIA.S", "MARIA.SO").salvo);
    const qint64 jose = usuario(QStringLiteral("JOSE"));

    // Each login MARIA left is tried as a new user and as JOSE's rename. All four must be refused
    // with the usual message and focus.
    const struct {
        const char *tipo;
        qint64 id;
        const char *atual, *login;
    } recusados[] = {
        {"N_U", 0, "", "MARIA"},
        {"N_U", 0, "", "MARIA.S"},
        {"A_U", jose, "JOSE", "MARIA"},
        {"A_U", jose, "JOSE", "MARIA.S"},
    };
    for (const auto &c : recusados) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.login);
        const CadUsu::Resultado r = confirmar(c.tipo, c.id, c.atual, c.login);
        EXPECT_FALSE(r.salvo);
        EXPECT_EQ(r.mensagem, QStringLiteral("Usuário Já Cadastrado!"));
        EXPECT_EQ(r.foco, CadUsu::Campo::Login);
    }
    // JOSE keeps his login, and no row holds either of the logins left behind.
    EXPECT_EQ(linhaUsuario(jose).texto(QStringLiteral("LOGIN")), QStringLiteral("JOSE"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE LOGIN IN ('MARIA', 'MARIA.S')")), 0);
    // The database holds it too, whoever writes.
    EXPECT_THROW(banco().executar(QStringLiteral("UPDATE USUARIO SET LOGIN = 'MARIA' WHERE ID_USUARIO = ?"), {jose}),
                 ErroBanco);
    // A direct insert of a left login is refused as well, so the rule does not rest on the form's
    // check alone.
    EXPECT_THROW(usuario(QStringLiteral("MARIA.S")), ErroBanco);

    // Hers to take back.
    const CadUsu::Resultado r = confirmar("A_U", maria, "MARIA.SO", "MARIA");
    // The user who left a login may take it back, and each of her three renames is logged with its
    // previous login.
    EXPECT_TRUE(r.salvo);
    EXPECT_EQ(linhaUsuario(maria).texto(QStringLiteral("LOGIN")), QStringLiteral("MARIA"));
    EXPECT_EQ(logs(), (QStringList{QStringLiteral("ADMIN|Atualizou Usuário -> MARIA.S (Login Anterior: MARIA)"),
                                   QStringLiteral("ADMIN|Atualizou Usuário -> MARIA.SO (Login Anterior: MARIA.S)"),
                                   QStringLiteral("ADMIN|Atualizou Usuário -> MARIA (Login Anterior: MARIA.SO)")}));

    // Another workstation creates RITA and renames her between this one's
    // check and its write (a trigger commits it on its own, as the other
    // workstation would): the login left by that rename is refused all the
    // same.
    banco().executar(QStringLiteral(
        "CREATE TRIGGER T_OUTRA_ESTACAO FOR USUARIO BEFORE INSERT AS BEGIN "
        "IF (NEW.SENHA <> 'OUTRA') THEN IN AUTONOMOUS TRANSACTION DO BEGIN "
        "INSERT INTO USUARIO (LOGIN, SENHA) VALUES (NEW.LOGIN, 'OUTRA'); "
        "UPDATE USUARIO SET LOGIN = 'RITA.M' WHERE LOGIN = NEW.LOGIN AND SENHA = 'OUTRA'; END END"));
    // On the form's insert of RITA, the trigger commits a RITA with password 'OUTRA' in its own
    // transaction and renames her to RITA.M. RITA is thus a login left by a rename before the
    // form's insert lands. The 'OUTRA' guard keeps the trigger's own insert from firing it again.
    const qint64 antes = usuarios();
    const CadUsu::Resultado rita = confirmar("N_U", 0, "", "RITA");
    EXPECT_FALSE(rita.salvo);
    EXPECT_EQ(rita.mensagem, QStringLiteral("Usuário Já Cadastrado!"));
    // Exactly one more row, the trigger's user now named RITA.M; the form's RITA was refused.
    EXPECT_EQ(usuarios(), antes + 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE LOGIN = 'RITA'")), 0);
}

// Another workstation saves the same login between this one's check and its
// insert (a trigger commits it on its own, as the other workstation would):
// the database refuses the second login and the form says so.
TEST_F(Usuarios_, LoginGravadoPorOutraEstacaoNoMesmoMomento)
{
    // Before any insert whose password is not 'OUTRA', this trigger commits a copy of that login
    // on its own, so the form's insert meets a duplicate. The password guard stops the trigger
    // from firing on its own insert.
    banco().executar(QStringLiteral(
        "CREATE TRIGGER T_OUTRA_ESTACAO FOR USUARIO BEFORE INSERT AS BEGIN "
        "IF (NEW.SENHA <> 'OUTRA') THEN IN AUTONOMOUS TRANSACTION DO "
        "INSERT INTO USUARIO (LOGIN, SENHA) VALUES (NEW.LOGIN, 'OUTRA'); END"));
    const qint64 antes = usuarios();
    {
        // RITA was free when the form checked. The database's refusal of the insert comes back
        // with the same message, clearing and focus as the check's own refusal.
        const CadUsu::Resultado r = CadUsu::confirmar(DM->Conexao, QStringLiteral("N_U"), 0, {}, QStringLiteral("RITA"),
                                                      QStringLiteral("1"), QStringLiteral("1"));
        EXPECT_FALSE(r.salvo);
        EXPECT_EQ(r.mensagem, QStringLiteral("Usuário Já Cadastrado!"));
        EXPECT_TRUE(r.limparLogin && r.limparSenhas);
        EXPECT_EQ(r.foco, CadUsu::Campo::Login);
    }
    // One RITA, the other workstation's; nothing logged here.
    EXPECT_EQ(usuarios(), antes + 1);
    // The surviving RITA carries 'OUTRA', so it is the trigger's row.
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT SENHA FROM USUARIO WHERE LOGIN = 'RITA'")).texto(QStringLiteral("SENHA")),
              QStringLiteral("OUTRA"));
    EXPECT_TRUE(logs().isEmpty());

    // A changed login that another workstation has just taken.
    banco().executar(QStringLiteral("DROP TRIGGER T_OUTRA_ESTACAO"));
    // JOSE is inserted only after the insert trigger is dropped; otherwise his own insert would
    // clash.
    const qint64 idJose = usuario(QStringLiteral("JOSE"));
    // Now before an update, a changed login is first committed as another user, so the rename
    // meets the login already taken.
    banco().executar(QStringLiteral(
        "CREATE TRIGGER T_OUTRA_ESTACAO FOR USUARIO BEFORE UPDATE AS BEGIN "
        "IF (NEW.LOGIN <> OLD.LOGIN) THEN IN AUTONOMOUS TRANSACTION DO "
        "INSERT INTO USUARIO (LOGIN, SENHA) VALUES (NEW.LOGIN, 'OUTRA'); END"));
    const CadUsu::Resultado r = CadUsu::confirmar(DM->Conexao, QStringLiteral("A_U"), idJose, QStringLiteral("JOSE"),
                                                  QStringLiteral("PAULO"), QStringLiteral("123"), QStringLiteral("123"));
    EXPECT_FALSE(r.salvo);
    EXPECT_EQ(r.mensagem, QStringLiteral("Usuário Já Cadastrado!"));
    // The refused rename leaves JOSE's row as it was and logs nothing.
    EXPECT_EQ(linhaUsuario(idJose).texto(QStringLiteral("LOGIN")), QStringLiteral("JOSE"));
    EXPECT_TRUE(logs().isEmpty());
}

TEST_F(Usuarios_, FormularioDigitaMaiusculasConfirmaComF10ECancelaComF12)
{
    // Counts the openings. The first is cancelled with F12; the second is filled and confirmed.
    int vezes = 0;
    // The lambda runs with each TFrmCadUsu opened, and its return is what Telas::abrir gives back
    // below.
    Telas::interceptar<TFrmCadUsu>([&](TFrmCadUsu *f) {
        ++vezes;
        ativar(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Novo Usuário"));
        EXPECT_EQ(focado(), f->edtUsuario);
        if (vezes == 1) {
            // F12 cancels, so result() is Rejected and nothing is saved.
            tecla(f->edtUsuario, Qt::Key_F12);
            return f->result();
        }
        // Lowercase typing is stored in capitals (ANA, ABC1234567). Return moves the focus from
        // field to field and ends on the confirm button.
        digitar(f->edtUsuario, QStringLiteral("ana"));
        tecla(f->edtUsuario, Qt::Key_Return);
        EXPECT_EQ(focado(), f->edtSenha);
        digitar(f->edtSenha, QStringLiteral("abc12345678")); // at most 10 characters
        tecla(f->edtSenha, Qt::Key_Return);
        EXPECT_EQ(focado(), f->edtConfirmar);
        // The password field dropped the eleventh character, so this ten-character confirmation
        // matches.
        digitar(f->edtConfirmar, QStringLiteral("abc1234567"));
        tecla(f->edtConfirmar, Qt::Key_Return);
        EXPECT_EQ(focado(), f->btnConfirmar);
        // The message is expected before F10 is pressed. F10 confirms even from a text field.
        msg->esperar(QStringLiteral("Usuário Cadastrado com Sucesso! Verifique as Permissões!"));
        tecla(f->edtConfirmar, Qt::Key_F10);
        return f->result();
    });
    EXPECT_EQ(Telas::abrir<TFrmCadUsu>(FrmCadUsu, QStringLiteral("N_U")), int(QDialog::Rejected));
    // After the cancel only user 1 exists.
    EXPECT_EQ(usuarios(), 1);
    EXPECT_EQ(Telas::abrir<TFrmCadUsu>(FrmCadUsu, QStringLiteral("N_U")), int(QDialog::Accepted));
    const Linha ana = banco().ler(QStringLiteral("SELECT * FROM USUARIO WHERE LOGIN = 'ANA'"));
    ASSERT_FALSE(ana.vazia());
    // The password is stored in capitals and cut to ten characters.
    EXPECT_EQ(ana.texto(QStringLiteral("SENHA")), QStringLiteral("ABC1234567"));
}

TEST_F(Usuarios_, FormularioLimpaCamposComoManda)
{
    // ANA already exists, for the duplicate case below.
    usuario(QStringLiteral("ANA"));
    Telas::interceptar<TFrmCadUsu>([&](TFrmCadUsu *f) {
        ativar(f);
        f->edtUsuario->setText(QStringLiteral("BETO"));
        f->edtSenha->setText(QStringLiteral("A"));
        f->edtConfirmar->setText(QStringLiteral("B"));
        // A mismatch keeps the login, clears both passwords and puts the focus on the login.
        msg->esperar(QStringLiteral("Senha Confirmada Não Confere!"));
        f->btnConfirmar->click();
        EXPECT_EQ(f->edtUsuario->text(), QStringLiteral("BETO"));
        EXPECT_TRUE(f->edtSenha->text().isEmpty());
        EXPECT_TRUE(f->edtConfirmar->text().isEmpty());
        EXPECT_EQ(focado(), f->edtUsuario);

        f->edtUsuario->setText(QStringLiteral("ANA"));
        f->edtSenha->setText(QStringLiteral("A"));
        f->edtConfirmar->setText(QStringLiteral("A"));
        // A duplicate login clears all three fields and leaves the form open for another try.
        msg->esperar(QStringLiteral("Usuário Já Cadastrado!"));
        f->btnConfirmar->click();
        EXPECT_TRUE(f->edtUsuario->text().isEmpty());
        EXPECT_TRUE(f->edtSenha->text().isEmpty());
        EXPECT_TRUE(f->edtConfirmar->text().isEmpty());
        EXPECT_TRUE(f->isVisible());
        // The lambda returns Rejected itself rather than the form's result.
        return int(QDialog::Rejected);
    });
    Telas::abrir<TFrmCadUsu>(FrmCadUsu, QStringLiteral("N_U"));
    // User 1 and ANA: the form saved neither BETO nor a second ANA.
    EXPECT_EQ(usuarios(), 2);
}

TEST_F(Usuarios_, ListaAtalhosAlteracoesEExclusao)
{
    const qint64 idJose = usuario(QStringLiteral("JOSE"), QStringLiteral("111"));
    const qint64 idAna = usuario(QStringLiteral("ANA"), QStringLiteral("222"));
    const qint64 apagado = usuario(QStringLiteral("APAGADO"));
    // APAGADO is deleted before the list opens, so it must not be listed.
    banco().executar(QStringLiteral("INSERT INTO ANULACAO (ID_USUARIO) VALUES (?)"), {apagado});

    // The kinds of form opened, in order.
    QStringList tiposAbertos;
    Telas::interceptar<TFrmCadUsu>([&](TFrmCadUsu *f) {
        // Each time the list opens a form, its Tipo must equal the form's kind.
        tiposAbertos << f->tipo();
        EXPECT_EQ(FrmUsuarios->Tipo, f->tipo());
        // "A_U" shows the current login and password with both password fields disabled; the
        // rename to JOSUE is confirmed here.
        if (f->tipo() == QLatin1String("A_U")) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Alterar Usuário"));
            EXPECT_EQ(f->edtUsuario->text(), QStringLiteral("JOSE"));
            EXPECT_EQ(f->edtSenha->text(), QStringLiteral("111"));
            EXPECT_FALSE(f->edtSenha->isEnabled());
            EXPECT_FALSE(f->edtConfirmar->isEnabled());
            f->edtUsuario->setText(QStringLiteral("JOSUE"));
            msg->esperar(QStringLiteral("Usuário Alterado com Sucesso! Verifique as Permissões!"));
            f->btnConfirmar->click();
        } else if (f->tipo() == QLatin1String("A_S")) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Alterar Senha"));
            EXPECT_FALSE(f->edtUsuario->isEnabled());
            EXPECT_TRUE(f->edtSenha->isEnabled());
        }
        return f->result();
    });

    Telas::interceptar<TFrmUsuarios>([&](TFrmUsuarios *f) {
        ativar(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Usuários e Permissões"));
        // user 1 and deleted users are not listed
        EXPECT_EQ(logins(f), (QStringList{QStringLiteral("JOSE"), QStringLiteral("ANA")}));
        EXPECT_EQ(f->dbgUsuarios->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
        EXPECT_EQ(f->dbgUsuarios->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Usuário"));
        // The focus starts on the close button, and the rights panel is hidden.
        EXPECT_EQ(focado(), f->btnFechar);
        EXPECT_FALSE(f->pnlPermissoes->isVisible());
        QWidget *grade = f->dbgUsuarios;

        // Insert on the grid opens "A_U" for the current row, which is the first one. The list
        // then shows the new login.
        tecla(grade, Qt::Key_Insert); // alter the first user's login
        EXPECT_EQ(logins(f), (QStringList{QStringLiteral("JOSUE"), QStringLiteral("ANA")}));
        // The button opens "A_S" for the current row, still JOSUE.
        f->btnAlterarSenha->click();

        // Delete: No keeps the user, Yes deletes it and the list lands on the next row
        msg->esperar(QStringLiteral("Deseja Realmente Excluir Esse Usuário?"), Mensagem::Nao);
        // Answered No, so both users remain.
        tecla(grade, Qt::Key_Delete);
        EXPECT_EQ(logins(f).size(), 2);
        msg->esperar(QStringLiteral("Deseja Realmente Excluir Esse Usuário?"), Mensagem::Sim)
            .esperar(QStringLiteral("Usuário Excluído com Sucesso!"));
        // Yes deletes JOSUE, the current row, and the current row becomes ANA, the next one.
        tecla(grade, Qt::Key_Delete);
        EXPECT_EQ(logins(f), QStringList{QStringLiteral("ANA")});
        EXPECT_EQ(f->lista->inteiro(QStringLiteral("ID_USUARIO")), idAna);

        msg->esperar(QStringLiteral("Deseja Realmente Excluir Esse Usuário?"), Mensagem::Sim)
            .esperar(QStringLiteral("Usuário Excluído com Sucesso!"));
        // Deleting ANA as well leaves the list empty.
        tecla(grade, Qt::Key_Delete);
        // an empty list: only "Novo Usuário" stays enabled
        EXPECT_TRUE(f->lista->vazia());
        EXPECT_TRUE(f->btnNovo->isEnabled());
        EXPECT_FALSE(f->btnAlterar->isEnabled());
        EXPECT_FALSE(f->btnAlterarSenha->isEnabled());
        EXPECT_FALSE(f->btnExcluir->isEnabled());
        tecla(grade, Qt::Key_Delete); // nothing to delete, no question

        // Ctrl+X on the grid closes the screen.
        tecla(grade, Qt::Key_X, Qt::ControlModifier);
        EXPECT_FALSE(f->isVisible());
        return f->result();
    });
    abrirUsuarios();
    // Once the screen is closed, FrmUsuarios is null again.
    EXPECT_EQ(FrmUsuarios, nullptr);
    EXPECT_EQ(tiposAbertos, (QStringList{QStringLiteral("A_U"), QStringLiteral("A_S")}));
    // Both users deleted from the list now have ANULACAO rows.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ANULACAO WHERE ID_USUARIO IN (?, ?)"), {idJose, idAna}), 2);
    // the deleted users keep their rows, and nothing else is marked in their register rows
    EXPECT_EQ(usuarios(), 4);
    // The list's ANULACAO rows set only ID_USUARIO; no supplier or client column is nonzero.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ANULACAO WHERE ID_FORNECEDOR <> 0 OR ID_CLIENTE <> 0")), 0);
    // The rename and both deletions, in order, each under the login the user had at the time.
    EXPECT_EQ(logs(), (QStringList{QStringLiteral("ADMIN|Atualizou Usuário -> JOSUE (Login Anterior: JOSE)"),
                                   QStringLiteral("ADMIN|Excluiu Usuário -> JOSUE"),
                                   QStringLiteral("ADMIN|Excluiu Usuário -> ANA")}));
}

TEST_F(Usuarios_, NovoUsuarioPeloF2)
{
    Telas::interceptar<TFrmCadUsu>([&](TFrmCadUsu *f) {
        // The list sets Tipo to "N_U" before the form opens.
        EXPECT_EQ(FrmUsuarios->Tipo, QStringLiteral("N_U"));
        f->edtUsuario->setText(QStringLiteral("CAIO"));
        f->edtSenha->setText(QStringLiteral("9"));
        f->edtConfirmar->setText(QStringLiteral("9"));
        msg->esperar(QStringLiteral("Usuário Cadastrado com Sucesso! Verifique as Permissões!"));
        f->btnConfirmar->click();
        return f->result();
    });
    Telas::interceptar<TFrmUsuarios>([&](TFrmUsuarios *f) {
        ativar(f);
        EXPECT_TRUE(f->lista->vazia()); // only user 1 exists
        EXPECT_FALSE(f->btnExcluir->isEnabled());
        // F2 on the grid opens a "N_U" form. After the save the list shows CAIO and Excluir is
        // enabled again.
        tecla(f->dbgUsuarios, Qt::Key_F2);
        EXPECT_EQ(logins(f), QStringList{QStringLiteral("CAIO")});
        EXPECT_TRUE(f->btnExcluir->isEnabled());
        return int(QDialog::Rejected);
    });
    abrirUsuarios();
}

TEST_F(Usuarios_, PainelDePermissoes)
{
    const qint64 id = usuario(QStringLiteral("BIA"));
    // Sets two rights and puts 'X' in ACESSO_TOTAL, so the panel's reading of a value other than
    // 'S' is checked below.
    banco().executar(QStringLiteral("UPDATE USUARIO SET ALTERA = 'S', MOVIMENTOS = 'S', ACESSO_TOTAL = 'X' "
                                    "WHERE ID_USUARIO = ?"),
                     {id});
    // Any form opening while the rights are edited fails the test; the F2 and Delete below must
    // open nothing.
    Telas::interceptar<TFrmCadUsu>([&](TFrmCadUsu *) -> int {
        ADD_FAILURE() << "nenhum formulário abre enquanto as permissões estão abertas";
        return QDialog::Rejected;
    });
    Telas::interceptar<TFrmUsuarios>([&](TFrmUsuarios *f) {
        ativar(f);
        QWidget *grade = f->dbgUsuarios;
        // No: nothing changes
        msg->esperar(QStringLiteral("Deseja Editar as Permissões de 'BIA' ?"), Mensagem::Nao);
        // Return on the grid asks before opening the panel, and No leaves it hidden.
        tecla(grade, Qt::Key_Return);
        EXPECT_FALSE(f->pnlPermissoes->isVisible());

        msg->esperar(QStringLiteral("Deseja Editar as Permissões de 'BIA' ?"), Mensagem::Sim);
        // Activating the list asks the same question; Yes opens the panel.
        emit f->lista->ativada(); // double click
        // While the panel is open the buttons are hidden and the grid is disabled, so the current
        // row cannot change during the edit.
        EXPECT_TRUE(f->pnlPermissoes->isVisible());
        EXPECT_FALSE(f->pnlBotoes->isVisible());
        EXPECT_FALSE(grade->isEnabled());
        QString marcados;
        // Reads the ten boxes as S/N letters in order. The second (ALTERA) and the eighth are on,
        // matching the two rights set above.
        for (QCheckBox *c : f->chkDireitos)
            marcados += c->isChecked() ? QLatin1Char('S') : QLatin1Char('N');
        EXPECT_EQ(marcados, QStringLiteral("NSNNNNNSNN")); // "X" is not a right
        EXPECT_EQ(f->chkDireitos.last()->text(), QStringLiteral("Acessar o Sistema com Acesso Total"));

        // the list's shortcuts do not act while the buttons are hidden
        tecla(f->chkDireitos.first(), Qt::Key_F2);
        tecla(f->chkDireitos.first(), Qt::Key_Delete);

        // After these three changes the stored string becomes "SNNNNNNSNS": the eighth right stays
        // on, ALTERA goes off, INCLUI and ACESSO_TOTAL come on.
        f->chkDireitos[0]->setChecked(true);  // INCLUI
        f->chkDireitos[1]->setChecked(false); // ALTERA
        f->chkDireitos[9]->setChecked(true);  // ACESSO_TOTAL
        // Confirming writes the rights, hides the panel and brings back the buttons and the grid.
        f->btnConfirmarPermissoes->click();
        EXPECT_FALSE(f->pnlPermissoes->isVisible());
        EXPECT_TRUE(f->pnlBotoes->isVisible());
        EXPECT_TRUE(grade->isEnabled());
        return int(QDialog::Rejected);
    });
    abrirUsuarios();
    EXPECT_EQ(direitos(id), QStringLiteral("SNNNNNNSNS"));
    // User 1 keeps all ten rights, so only BIA's row was written.
    EXPECT_EQ(direitos(1), QStringLiteral("SSSSSSSSSS")); // user 1 untouched
    EXPECT_EQ(logs(), QStringList{QStringLiteral("ADMIN|Atualizou Permissões do Usuário -> BIA")});
}

TEST_F(Usuarios_, FecharDescartaPermissoesNaoConfirmadasETelaCabeNoMonitor)
{
    const qint64 id = usuario(QStringLiteral("LEO"));
    Telas::interceptar<TFrmUsuarios>([&](TFrmUsuarios *f) {
        // The window is laid out and gets a real size without appearing on screen, so the size
        // checks below measure it.
        f->setAttribute(Qt::WA_DontShowOnScreen);
        f->show();
        ativar(f);
        EXPECT_FALSE(f->imgCabecalho->pixmap().isNull()) << "a figura do cabeçalho da janela principal";
        // the rights panel open: the list fits a 1024 x 700 monitor
        msg->esperar(QStringLiteral("Deseja Editar as Permissões de 'LEO' ?"), Mensagem::Sim);
        emit f->lista->ativada();
        EXPECT_TRUE(f->pnlPermissoes->isVisible());
        // With the panel open, both the minimum size hint and the actual size must fit 1024 x 700.
        EXPECT_LE(f->minimumSizeHint().width(), 1024);
        EXPECT_LE(f->minimumSizeHint().height(), 700);
        EXPECT_LE(f->width(), 1024);
        EXPECT_LE(f->height(), 700);
        // the screen can still be left while the rights are edited, with Ctrl+X too
        EXPECT_FALSE(f->btnNovo->isVisible());
        EXPECT_TRUE(f->btnFechar->isVisible());
        EXPECT_TRUE(f->btnFechar->isEnabled());
        for (QCheckBox *c : f->chkDireitos)
            c->setChecked(true);
        // Ctrl+X from a checkbox closes the screen with all ten boxes checked but never confirmed.
        tecla(f->chkDireitos.first(), Qt::Key_X, Qt::ControlModifier);
        EXPECT_FALSE(f->isVisible());
        return f->result();
    });
    abrirUsuarios();
    EXPECT_EQ(direitos(id), QStringLiteral("NNNNNNNNNN")); // nothing confirmed, nothing written
    // Closing without confirming leaves no log line either.
    EXPECT_TRUE(logs().isEmpty());
}
