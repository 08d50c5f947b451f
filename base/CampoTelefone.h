#pragma once
// A phone box of the record screens (customers, suppliers, employees, the
// company's settings). Entering it empty gives it the mask of a line,
// "(99)0000-0000"; a digit typed after a line's ten makes it a mobile's
// "(99)00000-0000" with that digit after the others, so that 24999887766
// typed reads "(24)99988-7766" and a line's 2433221100 "(24)3322-1100".
// A number pasted whole takes the form of its digits (ten or eleven; any
// other text stays as pasted, without the mask). Nothing typed is dropped:
// a digit past a mobile's eleven is refused with a beep.
// Leaving the box with only the mask showing empties it (no mask left); a
// mobile's mask left with a line's ten digits goes back to the line's form.
// A box without its mask whose text becomes one character (all of it erased
// and a first digit typed) takes the mask again, with that digit.
// With the setting FONE_SEM_FORMATO "S" (or while the screen's `semMascara`
// says so) the box takes what is typed as typed.
#include <QString>
#include <functional>

class QLineEdit;

namespace CampoTelefone {

inline const QString kMascaraFixo = QStringLiteral("(99)0000-0000; ");
inline const QString kMascaraCelular = QStringLiteral("(99)00000-0000; ");
// What an empty box shows under the line's mask.
inline const QString kVazio = QStringLiteral("(  )    -    ");

void instalar(QLineEdit *caixa, std::function<bool()> semMascara = {});

// The text to store: as shown under its mask ("" when only the mask shows),
// as typed without one.
QString texto(const QLineEdit *caixa);

// The mask a box takes when it is entered holding `textoAtual` (empty: it
// keeps what it has).
QString mascaraAoEntrar(const QString &textoAtual, bool semFormato);

} // namespace CampoTelefone
