#include "core/CadastroUsuario.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"

namespace CadUsu {

namespace {
// The login is, or was, another user's than `idUsuario` (0: a new user).
// Every record of what a user did keeps the login's text, so a login once
// given stays that user's: a deleted user keeps its row, and a rename leaves
// the old login in USUARIO_LOGIN.
bool loginDeOutro(ConexaoBanco &conexao, const QString &login, qint64 idUsuario)
{
    return conexao
        .valor(QStringLiteral("SELECT 1 FROM RDB$DATABASE "
                              "WHERE EXISTS (SELECT 1 FROM USUARIO WHERE LOGIN = ? AND ID_USUARIO <> ?) "
                              "OR EXISTS (SELECT 1 FROM USUARIO_LOGIN WHERE LOGIN = ? AND ID_USUARIO <> ?)"),
               {login, idUsuario, login, idUsuario})
        .isValid();
}

// Another workstation saved the same login a moment earlier: the unique
// constraint on USUARIO.LOGIN, or the key of the logins ever given, refused
// this one.
bool loginDuplicado(const ErroBanco &e)
{
    const QString t = e.texto() + QLatin1Char(' ') + e.detalhe();
    return t.contains(QLatin1String("UNQ_USUARIO_LOGIN"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("PK_USUARIO_LOGIN"), Qt::CaseInsensitive);
}
} // namespace

Resultado confirmar(ConexaoBanco &conexao, const QString &tipo, qint64 idUsuario, const QString &loginAtual, const QString &loginDigitado,
                    const QString &senha, const QString &confirmacao)
{
    Q_UNUSED(loginAtual); // the row's own login is the one that counts
    const QString login = loginDigitado.trimmed();
    const bool novo = tipo == QLatin1String("N_U");
    Resultado r;
    if (login.isEmpty()) {
        r.mensagem = QStringLiteral("Nome de Usuário Inválido!");
        r.foco = Campo::Login;
        return r;
    }
    if (senha.trimmed().isEmpty()) {
        r.mensagem = QStringLiteral("Senha Inválida!");
        r.foco = Campo::Senha;
        return r;
    }
    if (confirmacao.trimmed().isEmpty()) {
        r.mensagem = QStringLiteral("Confirmação de Senha Inválida!");
        r.foco = Campo::Confirmacao;
        return r;
    }
    if (senha != confirmacao) {
        r.mensagem = QStringLiteral("Senha Confirmada Não Confere!");
        r.limparSenhas = true;
        r.foco = novo ? Campo::Login : Campo::Senha;
        return r;
    }

    if (novo) {
        bool inserido = false;
        try {
            inserido = conexao.emTransacao([&] {
                if (loginDeOutro(conexao, login, 0))
                    return false;
                conexao.executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES (?, ?)"),
                                     {login, senha});
                RegistrarLog(conexao, QStringLiteral("Incluiu Usuário -> ") + login);
                return true;
            });
        } catch (const ErroBanco &e) {
            if (!loginDuplicado(e))
                throw;
        }
        if (!inserido) {
            r.mensagem = QStringLiteral("Usuário Já Cadastrado!");
            r.limparLogin = true;
            r.limparSenhas = true;
            r.foco = Campo::Login;
            return r;
        }
        r.salvo = true;
        r.mensagem = QStringLiteral("Usuário Cadastrado com Sucesso! Verifique as Permissões!");
        return r;
    }

    bool alterado = false;
    try {
        alterado = conexao.emTransacao([&] {
            // A new login must never have been another user's (deleted
            // users and renamed ones keep theirs); the login the user had is
            // read from the row, not from the screen.
            const QString anterior =
                conexao.ler(QStringLiteral("SELECT LOGIN FROM USUARIO WHERE ID_USUARIO = ? WITH LOCK"), {idUsuario})
                    .texto(QStringLiteral("LOGIN"));
            if (login != anterior && loginDeOutro(conexao, login, idUsuario))
                return false;
            conexao.executar(QStringLiteral("UPDATE USUARIO SET LOGIN = ?, SENHA = ? WHERE ID_USUARIO = ?"),
                                 {login, senha, idUsuario});
            // A rename names both logins: the records of the user's work
            // until now carry the old one.
            RegistrarLog(conexao, QStringLiteral("Atualizou Usuário -> ") + login
                                      + (login != anterior && !anterior.isEmpty()
                                             ? QStringLiteral(" (Login Anterior: %1)").arg(anterior)
                                             : QString()));
            return true;
        });
    } catch (const ErroBanco &e) {
        if (!loginDuplicado(e))
            throw;
    }
    if (!alterado) {
        r.mensagem = QStringLiteral("Usuário Já Cadastrado!");
        r.foco = Campo::Login;
        return r;
    }
    r.salvo = true;
    r.mensagem = QStringLiteral("Usuário Alterado com Sucesso! Verifique as Permissões!");
    return r;
}

} // namespace CadUsu
