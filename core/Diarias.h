#pragma once
// The nightly posting of the open stays, driven by the main window's one-second timer.
#include "base/Dinheiro.h"
#include "base/Erros.h"
#include "base/FalhaRepetida.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <exception>

class ConexaoBanco;

namespace Diarias {

// The day's row already stands: another workstation registered it first
// (the unique constraint on ATUALIZACAO.DATA).
bool diaJaRegistrado(const ErroBanco &e);

// True when the nights of `hoje` were already posted (a row of today in ATUALIZACAO).
bool postadas(ConexaoBanco &c, const QDate &hoje);

struct Postagem {
    bool registrada = false; // this run wrote today's ATUALIZACAO row
    int estadias = 0;        // stays that received nights
    int noites = 0;          // OCUPACAO rows written
};

// Posts the nights of the open stays and records today in ATUALIZACAO, all
// in one transaction. Today's row is written first: it is the lock on the
// day (ATUALIZACAO.DATA is unique), so a second workstation posting the same
// day waits for the first and then posts nothing (registrada false).
//
// For every open, not cancelled stay that arrived before yesterday, the
// nights no posting has reached yet up to yesterday (see naoLancadas), at
// the stay's daily rate and number of guests; each stay it holds is then
// reached by today's posting (WALK_IN.ULTIMO_LANCAMENTO). A stay a posting
// dated ahead never reached (it arrived after that posting ran, on a server
// workstation whose clock ran ahead) receives every night it lacks since
// its arrival. On the first posted day there is nothing to post. A failure
// leaves nothing half posted.
Postagem lancar(ConexaoBanco &c, const QDate &hoje);

// A night as the posting writes it: the stay's daily rate and number of
// guests when it is written.
struct Noite {
    QDate data;
    Dinheiro valor;
    qint64 pessoas = 0;
};

// The nights of a stay that no posting has reached yet, up to the night
// before `dia`: those the posting of `dia` would write for it. A posting
// reaches the stays open when it runs, whatever day its clock gave it: the
// nights before the day of the last posting that reached the stay
// (WALK_IN.ULTIMO_LANCAMENTO) were posted to it, and one the desk deleted
// stays deleted. From that day on, or from the day after the arrival when
// no posting reached the stay (a day posted ahead, before the guest came,
// does not count for it), each date the stay has no night of (`datas`: the
// dates of every night it holds) is owed, at its daily rate and guests now;
// never a date before the first posted day (the first start). The posting,
// the stay form, the statement and the check-out leaving on `dia` read them
// here; the check-out writes them (gravar) in its own transaction, and the
// posting then finds them.
QList<Noite> naoLancadas(ConexaoBanco &c, qint64 idEntrada, const QDate &dia, const QSet<QDate> &datas);

// Writes a night of a stay as the posting writes it.
void gravar(ConexaoBanco &c, qint64 idEntrada, const Noite &n);

// The posting as the one-second timer drives it, on every workstation: the
// server workstation posts once a day (hotel mode only); the others only
// notice when the server has posted.
class Controle {
public:
    // One tick; true while the "Servidor desatualizado!" panel must show.
    // Reads and sets Sessao::atual().ServidorAtualizado. A failed posting
    // does not throw: the panel shows, the posting is tried again later
    // (kNovaTentativaS) and its error waits in erroNovo(). A failure of the
    // reads before the posting (the settings before the login, the server's
    // day on another workstation) throws; the timer hands it to falhas(), so
    // that it is told by the same rule.
    bool tick(ConexaoBanco &c, const QDate &hoje);
    // The same on the main connection.
    bool tick(const QDate &hoje);
    // The server has started today's posting and not finished it yet.
    bool atualizando = false;
    // After a failed posting (a stay held by another workstation past the
    // lock wait, a lost connection) the server tries again on the first
    // tick this many seconds later, not on every tick: the posting wrote
    // nothing, and a row held for long must not hold the window every
    // second.
    static constexpr int kNovaTentativaS = 60;

    // The last posting failed and has not been tried again with success.
    bool emFalha() const { return m_falhou.isValid(); }
    // The last reading of the settings said motel mode (nothing is posted
    // and the panel never shows).
    bool motel() const { return m_motel; }

    // The failures of the posting and of the timer that drives it, told
    // once per kind (see FalhaRepetida).
    FalhaRepetida &falhas() { return m_falhas; }
    // The error of a failure the user has not been told yet, handed out
    // once (then null until a failure of another kind); a posting that
    // succeeds forgets the kinds told.
    std::exception_ptr erroNovo() { return m_falhas.erroNovo(); }

private:
    QDateTime m_falhou;          // when the last posting failed (Relogio); invalid: none failed
    FalhaRepetida m_falhas;
    bool m_motel = false;
};

} // namespace Diarias
