#pragma once
// Birthdays of a day: who was born on 29 February has one every year.
#include <QDate>
#include <utility>

// The birthdays of day `dia` of month `mes` in the year `ano`, as the two
// days of the month of the birth dates to find ("EXTRACT(DAY FROM col) IN
// (?, ?)" with the month): that day twice, or 28 and 29 on 28 February of a
// year without a 29th, so that whoever was born on 29 February is listed
// once every year.
inline std::pair<int, int> diasDeAniversario(int dia, int mes, int ano)
{
    if (mes == 2 && dia == 28 && !QDate::isLeapYear(ano))
        return {28, 29};
    return {dia, dia};
}
