#pragma once
// The definition of a database as the engine keeps it in its catalogue
// (tables and views, columns with their types, nullability, defaults and
// computations, indices, constraints with their rules and the keys they
// point at, triggers, generators, the procedure with its parameters, and any
// domain, function, package, exception or filter), and the comparison of two
// definitions. The definition this program makes is read from a database
// created from database/ (the text travels inside the program) in a
// temporary folder, once per run.
//
// A database goes into service only when it has exactly this definition:
// the restore compares the restored database (after the upgrade steps) with
// it, and so does the upgrade tool after its steps.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ConexaoBanco;

namespace DefinicaoBanco {

// One thing the engine keeps of an object, named in words ("tipo",
// "padrão", "ao apagar", "corpo"), with its value as the engine keeps it.
// A source text (a body, a rule, a default, a view's query) is compared
// without its comments, with letter case and blanks folded outside quoted
// text; what is inside quotes is compared exactly. Any other value is
// compared exactly.
struct Parte {
    QString nome;
    QString valor;
    bool fonte = false;
    bool operator==(const Parte &o) const = default;
};

// One object of the definition: what it is, its name, what it belongs to,
// and what the engine keeps of it. Names the engine makes up (RDB$...,
// INTEG_...) are replaced by what the object is on (its table and columns),
// so that two databases made by the same statements compare equal.
struct Objeto {
    QString tipo; // tabela, visão, coluna, índice, restrição, gatilho, gerador, procedimento, parâmetro, ...
    QString nome; // TABELA, TABELA.COLUNA, the index's name, PROCEDIMENTO.PARAMETRO, ...
    QString dono; // "tabela X", "visão X", "procedimento X", "coluna X.Y": what holds it (empty: nothing)
    QList<Parte> partes;

    // The parts in one text, for a person ("tipo: VARCHAR(10) CHARACTER SET
    // UTF8; nulo: não aceita").
    QString atributos() const;
    // What is compared: the kind, the name and every part (source texts
    // folded as said above).
    QString chave() const;
    bool operator==(const Objeto &o) const = default;
};
// Sorted by kind, then name.
using Definicao = QList<Objeto>;

// A source text as it is compared: comments out, blanks and letter case
// folded outside quoted text ('...' and "..."), quoted text as it is.
QString fonteComparada(const QString &texto);

// The definition of the database `c` is on, or of the database at `banco`
// (a connection of its own, opened and closed here).
Definicao ler(ConexaoBanco &c);
Definicao ler(const QString &banco);

// What one definition has that the other has not.
struct Diferencas {
    struct Item {
        QString tipo, nome;
        std::optional<Objeto> esperado;   // in the definition (none: the object is extra)
        std::optional<Objeto> encontrado; // in the database (none: the object is missing)
    };
    // In the order of the objects' kinds, then their names. What an object
    // that is itself missing or extra holds (a table's columns, indices,
    // constraints and triggers, a procedure's parameters) is no item of its
    // own.
    QList<Item> itens;

    bool vazia() const { return itens.isEmpty(); }
    // One sentence per object: "falta a coluna UH.RAMAL", "o índice X é
    // diferente", "tem a mais o gatilho Y".
    QStringList descricoes() const;
    // The first `maximo` sentences joined, with how many more there are.
    QString resumo(int maximo = 5) const;
    // Every object in words: a missing one with what the definition has, an
    // extra one with what the database has, a different one with each part
    // that differs on both sides (for the details of a message and for a
    // test's failure).
    QString texto() const;
};
Diferencas comparar(const Definicao &esperada, const Definicao &encontrada);

// The definition this program makes. Raises ErroSistema when the database
// that shows it cannot be created (the engine's tool missing, no room in the
// temporary folder).
const Definicao &desteSistema();

// The statements of database/, in the order they run.
QString textoDaDefinicao();

} // namespace DefinicaoBanco
