/*
 * Turns a database error into the Portuguese sentence a user reads, plus the engine's words kept
 * for the details. The error's flags for a lost connection, a lock timeout and a conflict are
 * checked first. Next, the lowercased error text is searched for each fragment of a fixed table,
 * in order. An engine text that matches no fragment gets one general sentence, while a text of our
 * own is shown as it came. detalheParaUsuario calls textoParaUsuario and compares its result with
 * the error's own texts.
 */
#include "base/Erros.h"

namespace {

struct Explicacao {
    const char *trecho; // part of the engine's text, lower case
    const char *texto;  // what the user reads
};

// The table is searched in order and the first fragment found wins, so an earlier entry takes
// precedence over a later one that also matches. Several fragments share one sentence.
const Explicacao kExplicacoes[] = {
    {"violation of primary or unique key constraint", "Já existe um registro com este valor. Nada foi gravado."},
    {"attempt to store duplicate value", "Já existe um registro com este valor. Nada foi gravado."},
    {"string right truncation", "Um texto informado é maior do que o campo permite. Nada foi gravado."},
    {"numeric value is out of range", "Um valor informado é maior do que o campo permite. Nada foi gravado."},
    {"numeric overflow", "Um valor informado é maior do que o campo permite. Nada foi gravado."},
    {"violation of foreign key constraint",
     "O registro está ligado a outros registros e não pode ser alterado ou excluído."},
    {"lock time-out on wait transaction",
     "Este registro está sendo usado em outra estação. A operação foi desfeita; aguarde um instante e tente "
     "novamente."},
    {"no such file or directory", "O arquivo do banco de dados não foi encontrado no caminho configurado."},
    {"is not a valid database", "O arquivo indicado não é um banco de dados do Firebird."},
    {"already opened with engine instance",
     "O arquivo do banco de dados já está aberto por outro programa; várias estações usam o servidor Firebird."},
    {"error while trying to open file", "O arquivo do banco de dados não pôde ser aberto (verifique as permissões)."},
    {"i/o error during", "O arquivo do banco de dados não pôde ser lido ou gravado (verifique as permissões)."},
    {"unable to complete network request", "O servidor do banco de dados não respondeu."},
    {"failed to establish a connection", "O servidor do banco de dados não respondeu."},
    {"connection refused", "O servidor do banco de dados não respondeu."},
    {"connection rejected by remote interface", "O servidor do banco de dados recusou a conexão."},
    {"your user name and password are not defined", "O usuário ou a senha do banco de dados foram recusados."},
    {"no permission for", "O usuário do banco de dados não tem permissão para esta operação."},
    {"table unknown", "O banco de dados não tem uma tabela que o programa usa (banco de outra versão)."},
    {"column unknown", "O banco de dados não tem uma coluna que o programa usa (banco de outra versão)."},
    {"unavailable database", "O banco de dados não está disponível."},
    {"read-only database",
     "O banco de dados está em modo somente leitura: nada foi gravado. Com o programa fechado em todas as estações, "
     "torne-o gravável com o comando gfix -mode read_write."},
};

// An engine error that none of the above explains.
const char *const kGeral = "O banco de dados recusou a operação. Nada foi gravado.";

// The flagged cases need no text match; kPerdida is used only for a lost connection reported by
// the engine.
const char *const kPerdida = "A conexão com o banco de dados foi perdida.";
const char *const kEmUso =
    "Este registro está sendo usado em outra estação. A operação foi desfeita; aguarde um instante e tente "
    "novamente.";
const char *const kConflito = "O registro está sendo alterado em outra estação. Aguarde um instante e tente novamente.";

// The explanation of an engine's text, or nullptr.
const char *explicacao(const QString &motor)
{
    // The text is lowered once so that, with the fragments written in lower case, matching ignores
    // the engine's capitals: "Violation of FOREIGN KEY constraint" finds its entry.
    const QString minusculo = motor.toLower();
    for (const Explicacao &x : kExplicacoes)
        if (minusculo.contains(QLatin1String(x.trecho)))
            return x.texto;
    return nullptr;
}

} // namespace

QString textoParaUsuario(const ErroBanco &e)
{
    // A lost connection wins over every other flag and text; one not marked as the engine's keeps
    // its own sentence.
    if (e.conexaoPerdida())
        return e.doMotor() ? QString::fromUtf8(kPerdida) : e.texto(); // ours: already explained
    if (e.bloqueioExpirado())
        return QString::fromUtf8(kEmUso);
    if (e.conflito())
        return QString::fromUtf8(kConflito);
    // The fixed table applies whether or not the error is marked as the engine's.
    if (const char *x = explicacao(e.texto()))
        return QString::fromUtf8(x);
    return e.doMotor() ? QString::fromUtf8(kGeral) : e.texto();
}

QString detalheParaUsuario(const ErroBanco &e)
{
    // Where the text shown replaces the error's own, the error's own is the
    // engine's; otherwise the engine's words are the error's detail.
    const QString mostrado = textoParaUsuario(e);
    // When the text is shown unchanged, the detail is the error's detalhe. When it was replaced,
    // the replaced engine text becomes the detail, as "string right truncation" does behind the
    // sentence about a text that is too long.
    const QString motor = mostrado == e.texto() ? e.detalhe() : e.texto();
    // Nothing is returned when that detail is the same text already shown.
    return motor == mostrado ? QString() : motor;
}
