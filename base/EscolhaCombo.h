#pragma once
// A combo's choice as the user makes it: a click on an item of its open list
// (or Enter there), or Enter or Tab on the box after keys or the mouse wheel
// went over its items. Those keys alone only pass over the items: typing a
// name picks the item it matches, and the box keeps the focus while the name
// is typed; whatever a choice does (move the focus on, ask something, open a
// panel) waits for the choice. Qt's combo takes every item its keyboard
// search lands on as chosen, so a box whose choice moved the focus sent the
// rest of the name into the next field.
// On an editable box the text typed is what is chosen: the item it names
// (the same letters first, then in any case), or none.
// On every other box (closed or with its list open) the letters typed go
// over the items as a name: the item whose text begins with the letters
// typed so far, read without blanks, accents or case ("JULHO" or "julho"
// finds "J U L H O"), or, for an item written "code / name", whose name
// does ("FRI" finds "2 / FRIGOBAR", and so does "2"). A letter that makes
// the name match nothing starts a new name; the same letter again goes on
// to the next item beginning with it.
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QObject;

namespace EscolhaCombo {

// Runs `acao` with the chosen row (-1: a typed text that names no item)
// each time the user chooses on `combo`, as long as `contexto` lives.
void aoEscolher(QComboBox *combo, QObject *contexto, std::function<void(int)> acao);

// True while a key or the wheel passes over the items of a box given to
// aoEscolher: a change handler that moves the focus or asks something leaves
// that to the choice.
bool passando(const QComboBox *combo);

// The item an editable box's text names, or -1.
int linhaDoTexto(const QComboBox *combo);

// The first of `itens`, from the row `desde` on and round again, that the
// name typed so far finds (see above), or -1.
int linhaDoNome(const QStringList &itens, const QString &digitado, int desde);

// Puts the keyboard habits of the boxes in place for the whole program (the
// application does it once; aoEscolher does it too).
void instalar();

} // namespace EscolhaCombo
