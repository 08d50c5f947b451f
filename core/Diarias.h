#pragma once
// The nightly posting of the open stays, driven by the main window's one-second timer.
#include "base/Erros.h"

#include <QDate>
#include <QDateTime>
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
// For every open, not cancelled stay, one night for each date from the last
// posted day before today up to yesterday, only after the arrival day (the
// check-in charges the arrival night) and only where the stay has no night
// of that date yet, at the stay's daily rate and number of guests. Without
// any posted day before today (the first day) there is nothing to post. A
// failure leaves nothing half posted.
Postagem lancar(ConexaoBanco &c, const QDate &hoje);

// The posting as the one-second timer drives it, on every workstation: the
// server workstation posts once a day (hotel mode only); the others only
// notice when the server has posted.
class Controle {
public:
    // One tick; true while the "Servidor desatualizado!" panel must show.
    // Reads and sets Sessao::atual().ServidorAtualizado. A failed posting
    // does not throw: the panel shows, the posting is tried again later
    // (kNovaTentativaS) and its error waits in erroNovo().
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

    // The error of the last failed posting when the user has not been told
    // it yet, handed out once (then null until another failure). A failure
    // whose message is the one already handed out (the same row still held)
    // is retried silently; another message is handed out again; a posting
    // that succeeds forgets the message told.
    std::exception_ptr erroNovo();

    // What decides whether two failures are the same error: the message the
    // user reads (with the engine's words when it is not a held row, a
    // conflict or a lost connection).
    static QString textoDoErro(const std::exception_ptr &e);

private:
    QDateTime m_falhou;          // when the last posting failed (Relogio); invalid: none failed
    std::exception_ptr m_erro;   // a failure not handed out yet
    QString m_textoContado;      // the message of the failure handed out last
};

} // namespace Diarias
