#include "base/Relogio.h"

namespace Relogio {
namespace {
struct Fixo {
    QDateTime momento;
    qint64 passoMs = 0;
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
        t = f.momento;
        f.momento = f.momento.addMSecs(f.passoMs);
    } else {
        t = QDateTime::currentDateTime();
    }
    // Database times carry whole seconds.
    return t.addMSecs(-t.time().msec());
}

QDate hoje() { return agora().date(); }
QTime horaAtual() { return agora().time(); }
void definir(const QDateTime &momento, qint64 passoMs)
{
    fixo().momento = momento;
    fixo().passoMs = passoMs;
}
void avancar(qint64 segundos)
{
    if (fixo().momento.isValid())
        fixo().momento = fixo().momento.addSecs(segundos);
}
void liberar() { fixo() = Fixo(); }

} // namespace Relogio
