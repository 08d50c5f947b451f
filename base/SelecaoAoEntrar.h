#pragma once
// A box entered any way selects its text, so that what is typed replaces it:
// by Tab or Enter, because a screen or a panel put the focus on it, because
// its window opened with the focus on it, or by a click (selected when the
// button is released, unless the click dragged over a part of the text).
// Whatever a screen does to the text as the box is entered (a money box
// losing its thousands dots, a phone box taking its mask) comes first: the
// selection is made after the box has had the event. A masked box with
// nothing typed yet gets the cursor at its first position instead.
// A box that gets the focus back from another window (a message, a pop-up
// list, a menu) keeps its cursor and selection as they were.
// Line edits and editable combos; date and time boxes keep their own habit
// (entering one selects the day).
#include <Qt>

class QEvent;
class QLineEdit;
class QObject;

namespace SelecaoAoEntrar {

// The events that matter here (the focus coming and going, a button let go).
bool interessa(const QEvent *evento);
// What such an event meant for a box, after the application delivered it
// (the application object calls it for every event `interessa` names, when
// the receiver still exists).
void depoisDoEvento(QObject *receptor, const QEvent *evento);

// Whether the focus came from, or went to, another window (a message, a
// pop-up list, a menu): no entering or leaving of the box itself.
bool deOutraJanela(Qt::FocusReason motivo);

// A masked box where nothing was typed yet (only the mask's separators).
bool mascaraVazia(const QLineEdit *caixa);

} // namespace SelecaoAoEntrar
