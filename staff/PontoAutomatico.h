#pragma once
// The time clock's daily housekeeping: absences and the day's expected entries.
#include "staff/Ponto.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class ConexaoBanco;
class Linha;

namespace PontoAutomatico {

using Ponto::kObsFalta;

// An expected entry of a day, before it is written.
struct Prevista {
    QString funcionario; // the key as PONTO keeps it
    QTime hora;
    QString tipo;        // "E" or "S"
    // Expected on the next day: the exit of a turn that goes past midnight
    // (its time earlier than its entry's).
    bool diaSeguinte = false;
};
// The turns of an employee's record (a row of FUNCIONARIO with its
// TURNO_n_ENT and TURNO_n_SAI columns) that have a time, 1 to 3: entry and
// exit, a time left empty read as 00:00:00.
struct Turno {
    QTime entrada, saida;
};
QList<Turno> turnosDoFuncionario(const Linha &funcionario);
// The expected entries of a day by the employees' turns, in the order they
// are written: employees by key (one employee's only, when given), turns 1
// to 3, entry before exit.
QList<Prevista> previstasDoDia(ConexaoBanco &conexao, const QDate &dia, qint64 funcionario = 0);
// The expected entries of a day still to be written at `agora`: those of
// the employees (or the one given) who have no expected entry of that day
// yet, but for the turns whose punch window is over at `agora` (the day
// prepared late, a new employee, the switch from free punching: nobody was
// expected then) and those the employee worked in free mode (a punch made
// in free mode within the turn's window, nearer to its rows than to any
// other turn's).
QList<Prevista> aEscrever(ConexaoBanco &conexao, const QDate &dia, const QDateTime &agora, qint64 funcionario = 0);
// Whether the day has expected entries (written here or by another
// workstation; a punch made in free mode is none).
bool diaPreparado(ConexaoBanco &conexao, const QDate &dia);
// Writes the day's expected entries still to be written (aEscrever), under
// the lock on the day (as preparar); returns how many were written.
int escreverDia(ConexaoBanco &conexao, const QDate &dia, const QDateTime &agora);
// The same for one employee: nothing read beyond his rows of the day, and no
// lock taken, when he has some or nothing is to be written.
int escreverDoFuncionario(ConexaoBanco &conexao, qint64 funcionario, const QDate &dia, const QDateTime &agora);

struct Resultado {
    int faltas = 0;    // unpunched entries closed as absences
    int previstas = 0; // expected entries written for today
    // When the window of an unpunched entry, still open, ends: the
    // housekeeping has to close it then (invalid: none left).
    QDateTime proximoPrazo;
};

// Closes the unpunched entries whose punch window is over as absences,
// today's as those of earlier days (see Ponto::prazosAbertas; an entry
// excused in advance keeps its excuse and justification) and, when today
// has no expected entry yet, writes today's expected entries (aEscrever) of
// every employee who punches the clock (Saturdays and Sundays only for those
// who work them), two per turn that has a time; one who comes later gets
// his at his first punch. An entry still within its window stays open.
//
// Reads first and writes nothing when nothing is left to do. To write, it
// takes the lock on the day (the settings row, locked for the length of one
// short transaction), reads again and writes in that one transaction, so two
// workstations preparing the same day write its entries once and close each
// absence once.
Resultado preparar(ConexaoBanco &conexao, const QDateTime &agora, const QString &login);

// The absences alone, as preparar closes them (today's entries untouched).
Resultado fecharVencidas(ConexaoBanco &conexao, const QDateTime &agora, const QString &login);

// Whether the one-second tick does the housekeeping of a day it has not
// done yet: only with expected entries switched on. Free punching expects
// nothing, so nothing is prepared and nothing is missed.
bool devePreparar();

// The housekeeping as the one-second timer drives it on each workstation:
// on the first tick of each day this workstation sees (whichever of the
// main window's timers noticed the new day first; after a switch from free
// punching, on the first tick after it), and once the day is prepared
// (here or elsewhere) nothing is read or written again until the date
// changes or the window of an entry left open ends; then the absences are
// closed.
class Controle {
public:
    Resultado tick(ConexaoBanco &conexao, const QDateTime &agora, const QString &login);
    // The day on which nothing was left to do.
    QDate feito() const { return m_feito; }
    // When the housekeeping runs again within the day (invalid: not today).
    QDateTime prazo() const { return m_prazo; }

private:
    QDate m_feito;
    QDateTime m_prazo;
};

} // namespace PontoAutomatico
