#pragma once
// The user record, the rules: checks and writes of a new user, a new login or
// a new password, each with its log line.
#include <QString>

class ConexaoBanco;

namespace CadUsu {

enum class Campo { Nenhum, Login, Senha, Confirmacao };

struct Resultado {
    bool salvo = false;
    QString mensagem;          // information to show (success or the refusal)
    Campo foco = Campo::Nenhum;
    bool limparLogin = false;
    bool limparSenhas = false; // password and confirmation
};

// Checks and saves. tipo "N_U", "A_U" or "A_S"; idUsuario and loginAtual are
// the user being altered (ignored for "N_U"). A login that another user has
// or ever had (deleted users keep theirs, a rename leaves the old one to the
// renamed user) is refused for a new user and for a changed login; a user
// may take back a login of its own. The statement and its log line run in
// one transaction; the line of a rename names the old login and the new.
Resultado confirmar(ConexaoBanco &conexao, const QString &tipo, qint64 idUsuario, const QString &loginAtual, const QString &login,
                    const QString &senha, const QString &confirmacao);

} // namespace CadUsu
