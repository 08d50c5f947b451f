#pragma once
// The one source of "now". Tests set it; nothing else reads the system clock.
//
// A moment is read once: a date and a time of day read apart can straddle
// midnight and make a moment a whole day earlier (the date of 23:59:59 with
// the time of 00:00:00). Code that needs the date and the time of one moment
// takes both from one agora().
#include <QDateTime>

namespace Relogio {

// Now, in whole seconds (database times carry whole seconds).
QDateTime agora();
QDate hoje();
QTime horaAtual();

// A count of milliseconds to measure short spans with (whether two clicks
// make a double click): monotonic on the system clock, so a clock set back
// never makes a span negative; it follows the clock tests set (a frozen
// clock stands still until moved).
qint64 marcaMs();

// Freezes the clock at a moment (tests). With `passoMs` the frozen clock
// moves that many milliseconds forward at every read, as the real clock
// runs while code reads it.
void definir(const QDateTime &momento, qint64 passoMs = 0);
// Sets the clock at a moment from which it runs as the system clock does
// (tests of work that takes real time: a wait of a few seconds moves it a
// few seconds).
void correr(const QDateTime &momento);
// Moves a frozen or a running clock forward.
void avancar(qint64 segundos);
// Back to the system clock.
void liberar();

} // namespace Relogio
