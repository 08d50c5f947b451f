#pragma once
// Brings a database made by an earlier version of this program to the
// definition in database/: the changes made to the definition since the
// first version, in the order they were made, each applied only when the
// database lacks it, each in transactions of its own (the engine commits a
// change of the definition on its own), so that a run that stopped half-way
// (or a second run) goes on from where the database stands. Whatever in the
// database would stop a change (values the definition now keeps unique, a
// read-only database, another connection) is found before the first one:
// an upgrade then changes nothing. Only a failure of the engine itself (a
// full disk, a crash) leaves one unfinished, and the program's start-up
// names such a database instead of using it.
// The same steps serve the upgrade tool (scripts/upgrade-db) and the restore
// of an older backup; they also tell whether a database is this system's at
// the version this program runs.
//
// A change to database/ needs its step here (the tests compare a database
// upgraded from an earlier version with one made from the definition). A
// step that fills or marks rows is a step of its own, checked by what the
// rows must hold, never by the object an earlier step made: a database an
// earlier program upgraded may have that object without the rows. A fill
// whose work cannot be told from the rows once the database is in service
// records its name in PASSO_APLICADO (and database/ records it for a new
// database): it runs once per database.
#include "base/Erros.h"

#include <QString>
#include <QStringList>
#include <functional>

class ConexaoBanco;

namespace AtualizacaoBanco {

// The schema version of the settings row (PARAMETROS.SCRIPT) this program
// works with; a lower one is of a version this program cannot bring up to
// date, a higher one of a later program, and the program refuses both at
// start-up.
constexpr int kScript = 113;

using Saida = std::function<void(const QString &linha)>;

// Why a database was refused or its upgrade stopped. The text is in
// Portuguese; the engine's words, when there are some, are the detail.
class ErroAtualizacao : public ErroBanco {
public:
    enum class Motivo {
        NaoEhDoSistema, // another program's database
        VersaoAnterior, // this system's, older than the steps know (SCRIPT below kScript)
        VersaoPosterior, // this system's, of a later program (SCRIPT above kScript)
        PassoFalhou,    // a step could not be applied (the steps before it stay)
        DefinicaoDiferente, // after the steps, not the definition this program makes
        SomenteLeitura, // in read-only mode: nothing can be written to it
        Impedida,       // something in it would stop a step: nothing was changed
    };
    ErroAtualizacao(Motivo m, const QString &texto, const QString &detalhe = {})
        : ErroBanco(texto, {}, detalhe), m_motivo(m) {}
    Motivo motivo() const { return m_motivo; }

private:
    Motivo m_motivo;
};

// The tables of the definition (a database of an earlier version may lack
// those that a step creates).
const QStringList &tabelas();

// What the database is, read from its metadata and its settings row.
struct Diagnostico {
    bool doSistema = false;     // its settings row and the tables of every version are there
    QStringList tabelasFaltando; // of the definition (empty: all there)
    int script = 0;              // PARAMETROS.SCRIPT (0: no settings row)
    QStringList pendentes;       // the steps it lacks, in order
    bool atual() const { return doSistema && script == kScript && pendentes.isEmpty(); }
};
Diagnostico diagnosticar(ConexaoBanco &c);

// PARAMETROS.SCRIPT, 0 when the database has no settings row (or no such
// table or column).
int scriptDoBanco(ConexaoBanco &c);

// Whether the database is in read-only mode (gfix -mode read_only, or a
// backup of such a database restored as it was): the engine refuses every
// write to it.
bool somenteLeitura(ConexaoBanco &c);

// The steps a database of this system at this SCRIPT lacks that its
// catalogue tells (the objects of the definition, the fills recorded):
// a database of an earlier version, or one whose upgrade stopped half-way.
// Empty for a current database and for any that is not this system's at
// kScript. Reads no data table: the start-up asks it.
QStringList pendentesNoCatalogo(ConexaoBanco &c);

// Refuses (ErroAtualizacao) a database that is not this system's, is of a
// version older than the steps know, or is read-only (also a current one:
// the program cannot use it). Then, before changing anything, asks every
// missing step what would stop it (values repeated that the definition now
// keeps unique, except logins, which the step tells apart), and whether
// another connection has the database open: any of these refuses it
// (Impedida) naming them all, and nothing is changed. Otherwise applies the
// missing steps, telling `saida` each one, and returns their descriptions
// (empty when nothing was missing); the database is then current
// (verificarAtual passes: each step is checked once it is applied). A step
// that still fails (the engine's own failure) stops the run with its reason;
// the steps applied before it stay, and a later run goes on from there. The
// connection is attached again before each step (statements it kept would
// hold what a step changes), so it must not be in a transaction.
QStringList atualizar(ConexaoBanco &c, const Saida &saida = {});

// Raises ErroAtualizacao unless the database is this system's at the
// version this program runs.
void verificarAtual(ConexaoBanco &c);

// Raises ErroAtualizacao (DefinicaoDiferente) unless the database has
// exactly the definition this program makes (DefinicaoBanco), as the
// engine keeps it.
// The text names the first differences, the detail all of them. A database
// the steps left current may still differ (a column dropped by hand, an
// index missing): such a database is not put in service.
void verificarDefinicao(ConexaoBanco &c);

// The upgrade tool: `banco` is a file path or host:/path; the account comes
// from ISC_USER/ISC_PASSWORD as for the program. Writes what it did to
// `saida` and its failure to `erro`; returns the exit code (0: the database
// is current and has the whole definition).
int executarFerramenta(const QString &banco, const Saida &saida, const Saida &erro);

} // namespace AtualizacaoBanco
