#pragma once
// What the program asks of the workstation itself: its regional short date
// format, the regional settings tool, its local network address, the id of
// the machine, its host name and whether the desktop offers a notification
// area.
#include <QString>
#include <QStringList>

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
// The machine's own unique id (/etc/machine-id on Linux, or D-Bus's copy of
// it): two machines never share it, whatever their names, and it does not
// travel with a copy of the program's folder. A cloned disk keeps it: each
// clone is given its own (systemd-machine-id-setup). Without one from the
// system (containers, minimal systems), a random id kept for the whole
// machine beside the companion programs' folders ("C:\Zentro\maquina.id"
// under Caminhos::raizExterna()), written by the first user who runs the
// program there, so every user of the machine reads the same one. Empty
// when the machine has neither (that file can be neither read nor written):
// then it has no identity every user of it shares, and what stands on it
// (the fiscal printer, the pre-sale claims) is refused, semIdentificacao
// saying why.
QString idMaquina();
// Empty when the machine has its id; otherwise the message that says so
// and what to do: create the machine's folder, writable by every user of
// it, when it is missing, or give every user the right to write in it where
// it stands; or create /etc/machine-id.
QString semIdentificacao();
// A place of this machine as an id: a digest of the machine's id and
// `lugar` (a path, as the caller names it). The same place on this machine
// always gives the same; another place, or the same path on another machine
// (a copy, a cloned disk given its own id), another. Empty when the machine
// has no id.
QString idNestaMaquina(const QString &lugar);
// The same place as idNestaMaquina gave it while this machine used the id it
// keeps itself ("C:\Zentro\maquina.id"), before the system gave it one
// (/etc/machine-id created later, that file left there). Empty while the
// system gives no id, or when the machine kept none. A disk cloned with that
// file carries it too: what was bound to it may be the other machine's as
// well.
QString idAnteriorNestaMaquina(const QString &lugar);
// The machine's host name, by which a message names a machine for the user
// to find it.
QString nomeComputador();

// Tests: the files the system's id is read from, in order (empty: the
// system's own), and the host name (empty: the system's).
void definirArquivosIdMaquina(const QStringList &arquivos);
void definirNomeComputador(const QString &nome);

} // namespace Estacao
