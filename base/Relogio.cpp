/*
 * Serves the program's current time: the system clock, or a moment a test fixed. One shared Fixo
 * holds that moment, the step added per agora() read and a timer running from when correr started
 * it. An invalid moment means the system clock. definir, correr and liberar each clear the whole
 * state first.
 */
#include "base/Relogio.h"

#include <QElapsedTimer>

namespace Relogio {
namespace {
struct Fixo {
    QDateTime momento;
    qint64 passoMs = 0;
    QElapsedTimer desde; // running: the time passed since the moment was set
};
Fixo &fixo()
{
    static Fixo f;
    return f;
}
} // namespace

QDateTime agora()
{
    QDateTime t;
    Fixo &f = fixo();
    if (f.momento.isValid()) {
        t = f.desde.isValid() ? f.momento.addMSecs(f.desde.elapsed()) : f.momento;
        // The step lands after the read, so with passoMs 500 reads give 10:00:00, 10:00:00 (.500
        // dropped), then 10:00:01.
        f.momento = f.momento.addMSecs(f.passoMs);
    } else {
        t = QDateTime::currentDateTime();
    }
    // Database times carry whole seconds.
    return t.addMSecs(-t.time().msec());
}

qint64 marcaMs()
{
    const Fixo &f = fixo();
    if (f.momento.isValid())
        return f.momento.toMSecsSinceEpoch() + (f.desde.isValid() ? f.desde.elapsed() : 0);
    // Starts at its first use, so only differences between two marks mean anything.
    static QElapsedTimer monotono = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return monotono.elapsed();
}

QDate hoje() { return agora().date(); }
QTime horaAtual() { return agora().time(); }
void definir(const QDateTime &momento, qint64 passoMs)
{
    fixo() = Fixo();
    fixo().momento = momento;
    fixo().passoMs = passoMs;
}
void correr(const QDateTime &momento)
{
    fixo() = Fixo();
    fixo().momento = momento;
    fixo().desde.start();
}
void avancar(qint64 segundos)
{
    if (fixo().momento.isValid())
        fixo().momento = fixo().momento.addSecs(segundos);
}
void liberar() { fixo() = Fixo(); }

} // namespace Relogio
