#pragma once
// What the program asks of the workstation itself: its regional short date
// format, the regional settings tool, its local network address, the id of
// the machine and whether the desktop offers a notification area.
#include <QString>

namespace Estacao {

// The short date format of the workstation's regional settings (the time
// locale of the session), as Qt writes it ("dd/MM/yyyy").
QString formatoDataCurta();
// Opens the desktop's regional settings, when it has a tool for them.
// False when none could be started.
bool abrirConfiguracaoRegional();
// One of the workstation's IPv4 addresses (not the loopback one when another
// exists), at most 15 characters.
QString ipLocal();
// The machine's own unique id (/etc/machine-id on Linux): two machines never
// share it, whatever their names, and it does not travel with a copy of the
// program's folder. Without one from the system, a random id kept in the
// user's data folder of this machine.
QString idMaquina();

} // namespace Estacao
