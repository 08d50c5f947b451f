#pragma once
// Backup and restore of a Firebird database through the engine's own tool
// (gbak). A plain file path is handled by the embedded engine; host:/path
// goes through the Firebird server. Every line the tool writes is handed to
// the caller as it arrives. A failure of the tool raises ErroBanco: its text
// says in Portuguese why (the folder, the disk, the file), its detail keeps
// the tool's own lines.
#include "base/Erros.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace Backup {

using Saida = std::function<void(const QString &linha)>;

// Account of the services: the same administrator account as the data module.
struct Credenciais {
    QString usuario;
    QString senha;
};

class Servico {
public:
    virtual ~Servico() = default;
    // Backs banco up into arquivo (ignoring limbo transactions, in the
    // non-transportable format). An existing arquivo is never replaced; a
    // failed backup leaves no file behind.
    virtual void backup(const QString &banco, const QString &arquivo, const Credenciais &c, const Saida &saida) = 0;
    // Restores arquivo into a new database banco (all space used, 3000 page
    // buffers, pages of kTamanhoPagina bytes, writable whatever the mode of
    // the database backed up). An existing banco is never
    // replaced nor removed. A failure of the tool raises FalhaRestauracao,
    // which says whether the tool had created banco; any other error created
    // nothing.
    virtual void restaurar(const QString &arquivo, const QString &banco, const Credenciais &c, const Saida &saida) = 0;
};

// A restore the tool did not complete. bancoCriado(): the tool had created
// the new database (or was ended at its time limit, when it may have), so
// whatever stands at that name is this restore's; a failure before that
// (the name already taken, by another restore too, a backup that cannot be
// read) created nothing.
class FalhaRestauracao : public ErroBanco {
public:
    FalhaRestauracao(const QString &texto, const QString &detalhe, bool criado)
        : ErroBanco(texto, {}, detalhe), m_criado(criado) {}
    bool bancoCriado() const { return m_criado; }

private:
    bool m_criado = false;
};

// Drops the database `banco` (a file path, or host:/path through its
// server, whose files this machine cannot remove) with the account. False
// when there is no database file at that name; ErroBanco, with the engine's
// words, when there is one and it could not be dropped.
bool apagarBanco(const QString &banco, const Credenciais &c);

// The page size of a restored database: the one scripts/create-db gives.
constexpr int kTamanhoPagina = 8192;

// Why the tool failed, in Portuguese, from the state of the files and the
// tool's lines: a backup that could not be written into `arquivo`, a
// restore of `arquivo` into `banco`.
QString motivoFalhaBackup(const QString &arquivo, const QStringList &linhas);
QString motivoFalhaRestauracao(const QString &arquivo, const QString &banco, const QStringList &linhas);

// The gbak tool as a process.
class ServicoGbak : public Servico {
public:
    void backup(const QString &banco, const QString &arquivo, const Credenciais &c, const Saida &saida) override;
    void restaurar(const QString &arquivo, const QString &banco, const Credenciais &c, const Saida &saida) override;

    // The tool's arguments (without the account).
    static QStringList argumentosBackup(const QString &banco, const QString &arquivo);
    static QStringList argumentosRestauracao(const QString &arquivo, const QString &banco);
    // The tool's executable: ZV_GBAK, else gbak on the PATH, else /usr/bin/gbak.
    static QString executavel();
    // The longest the tool may run before it is ended (milliseconds). The
    // tool never gets any input: a damaged file that makes it ask for the
    // next volume ends it at once instead of waiting.
    static int limiteMs();
    static void definirLimiteMs(int ms); // 0: back to the default

private:
    struct Execucao {
        bool ok = false;
        bool estourou = false; // ended at the time limit
        QStringList linhas;     // the last lines the tool wrote
        QStringList erros;      // its error lines
    };
    Execucao rodar(const QStringList &argumentos, const Credenciais &c, const Saida &saida);
    // The tool's words for the details of the failure.
    static QString detalhe(const Execucao &e);
};

// True for host:/path (a server); false for a plain file path.
bool caminhoRemoto(const QString &banco);

// The file a path names: a symbolic link (or a chain of them) followed to
// the file it points to, which may not exist yet; any other path as it is.
// Empty for links that never end at a file (a loop).
QString arquivoApontado(const QString &caminho);

// Whether two names are the same database: the same file on this machine
// (also through a link, a relative path, or a server on this machine named
// localhost, 127.0.0.1 or this machine's name or address), or the same
// server and path elsewhere.
bool mesmoBanco(const QString &a, const QString &b);

// A database file held for the time of a swap: nobody else has it open (no
// Firebird server, no other program's embedded engine: the engine keeps an
// exclusive lock on the file it opens) and nobody can open it meanwhile.
class ArquivoExclusivo {
public:
    explicit ArquivoExclusivo(const QString &arquivo);
    ~ArquivoExclusivo();
    ArquivoExclusivo(const ArquivoExclusivo &) = delete;
    ArquivoExclusivo &operator=(const ArquivoExclusivo &) = delete;
    // False when another process has the file open, or it could not be
    // opened (then `erro` says why).
    bool obtido() const { return m_obtido; }
    const QString &erro() const { return m_erro; }
    void soltar();

private:
    int m_descritor = -1;
    bool m_obtido = false;
    QString m_erro;
};

// Gives `arquivo` the owner, group and permissions of `modelo` (a restored
// database takes those of the one it replaces, so that the server and the
// workstations that opened the old one open it too). False, with the
// reason in `erro`, when they cannot be given.
bool igualarDonoEPermissoes(const QString &modelo, const QString &arquivo, QString *erro);

// Creates the database `arquivo` (a file path, embedded engine) from the
// statements of a definition (database/*.sql joined) with the engine's
// interactive tool: UTF8, pages of kTamanhoPagina bytes. Raises ErroBanco,
// with the tool's words as its detail, when it fails.
void criarBanco(const QString &arquivo, const QString &definicao, const Credenciais &c);
// The tool: ZV_ISQL, else isql-fb on the PATH, else beside the backup tool.
QString executavelIsql();

// The service in use (the gbak tool unless a test installed another).
Servico &servico();
void definirServico(std::unique_ptr<Servico> s); // null: back to gbak

} // namespace Backup
