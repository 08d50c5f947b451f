#pragma once
// Programs of the workstation that the main window starts for the user: the
// desktop's calculator and the program's updater. Each says what it did or
// why it could not, in a message box.
#include <QString>
#include <QStringList>

namespace ProgramasEstacao {

extern const char *const kMsgSemCalculadora;      // no calculator installed
extern const char *const kMsgCalculadoraFalhou;   // found, but it did not start (%1: the program)
extern const char *const kMsgSemAtualizador;      // the updater is not in the installation (%1: its path)
extern const char *const kMsgAtualizadorIniciado; // started
extern const char *const kMsgAtualizadorFalhou;   // present, but it did not start (%1: its path)

// Calculators of the Linux desktops, in the order they are looked for.
QStringList calculadorasConhecidas();
// The first known calculator found on the PATH; empty when there is none.
QString calculadora();
// The updater of this installation: <instalação>/Atualizador/PAtualizador.
QString atualizador();

// Starts the calculator, or says that none was found or that it did not start.
void abrirCalculadora();
// Starts the updater in its own folder and returns at once, saying so; or
// says that it is not installed or did not start.
void verificarAtualizacoes();

} // namespace ProgramasEstacao
