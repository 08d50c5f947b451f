#pragma once
// The definition of a database as the engine keeps it in its catalogue
// (tables and views, columns with their types, nullability and defaults,
// indices, constraints, check rules, triggers, generators and the
// procedure), and the comparison of two definitions. The definition this
// program makes is read from a database created from database/ (the text
// travels inside the program) in a temporary folder, once per run.
//
// A database goes into service only when it has exactly this definition:
// the restore compares the restored database (after the upgrade steps) with
// it, and so does the upgrade tool after its steps.
#include <QList>
#include <QString>
#include <QStringList>

class ConexaoBanco;

namespace DefinicaoBanco {

// One object of the definition: what it is, its name, and what the engine
// keeps of it in one text. Names the engine makes up (RDB$..., INTEG_...)
// are replaced by what the object is on (its table and columns), so that
// two databases made by the same statements compare equal.
struct Objeto {
    QString tipo;      // tabela, visão, coluna, índice, restrição, regra, gatilho, gerador, procedimento
    QString nome;      // TABELA, TABELA.COLUNA, the index's name, ...
    QString atributos; // what the engine keeps of it
    QString linha() const;
    bool operator==(const Objeto &o) const = default;
};
// Sorted by linha().
using Definicao = QList<Objeto>;

// The definition of the database `c` is on, or of the database at `banco`
// (a connection of its own, opened and closed here).
Definicao ler(ConexaoBanco &c);
Definicao ler(const QString &banco);

// What one definition has that the other has not.
struct Diferencas {
    struct Item {
        QString tipo, nome;
        QString esperado;   // the definition's attributes (empty: the object is extra)
        QString encontrado; // the database's attributes (empty: the object is missing)
    };
    QList<Item> itens; // in the order of the objects' kinds, then their names

    bool vazia() const { return itens.isEmpty(); }
    // One sentence per object: "falta a coluna UH.RAMAL", "o índice X é
    // diferente", "tem a mais o gatilho Y".
    QStringList descricoes() const;
    // The first `maximo` sentences joined, with how many more there are.
    QString resumo(int maximo = 5) const;
    // Every object with both sides' attributes, one per line (for the
    // details of a message and for a test's failure).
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
