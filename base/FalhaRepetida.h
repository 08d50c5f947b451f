#pragma once
// Work that a timer repeats (the main window's one-second tick, the nightly
// posting) fails the same way on every run while a fault lasts: the
// database away, a row held by another workstation. The user is told once:
// one box per kind of failure while the failures last, a new box only for
// another kind, and every kind is new again once the work has run whole.
#include <QSet>
#include <QString>
#include <exception>

class FalhaRepetida {
public:
    // A failure of the work, held to be told unless its kind was told
    // already while the failures last.
    void falhou(const std::exception_ptr &e);
    // The work ran whole: the failures are over.
    void terminou();
    // The failure not told yet, handed out once (then null until a failure
    // of a kind not told yet).
    std::exception_ptr erroNovo();

    // What makes two failures one kind: the message the user reads and,
    // where it does not tell errors apart, the engine's words behind it,
    // without the values they name (numbers, quoted texts), which change
    // from one try to the next. A failure without any text is a kind too.
    static QString tipo(const std::exception_ptr &e);

private:
    std::exception_ptr m_erro;  // a failure not handed out yet
    QString m_tipoErro;         // its kind
    QSet<QString> m_contados;   // kinds handed out while the failures last
};
