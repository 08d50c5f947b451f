// A second program of the same machine on the simulated fiscal printer of
// an installation: waits for the agreed moment so that several start
// together, then prints VEZES coupons of one item, each opened as soon as
// the printer takes it (while another program's coupon is open the printer
// refuses the opening, and it tries again, for a while at most). One line
// per coupon with the number (COO) it got, then "fim"; a call that fails
// otherwise ends it with "falha <call> <code>".
//
//   agente_impressora INSTALACAO INICIO_MS VEZES NOME ID_MAQUINA
//
// INSTALACAO: the folder of BemaFI32.ini; NOME: this program's name on the
// coupons; ID_MAQUINA: the file read as /etc/machine-id. The companion
// programs' root is ZV_RAIZ_C, as for the program.
#include "base/Caminhos.h"
#include "platform/Estacao.h"
#include "platform/ImpressoraFiscal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QThread>

#include <cstdio>

namespace {

void escrever(const QString &linha)
{
    std::fputs(qPrintable(linha + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// The call's code, or the program ends saying which failed.
bool conferir(const char *chamada, int rc)
{
    if (rc == 1)
        return true;
    escrever(QStringLiteral("falha %1 %2").arg(QString::fromLatin1(chamada)).arg(rc));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 6) {
        escrever(QStringLiteral("uso: agente_impressora INSTALACAO INICIO_MS VEZES NOME ID_MAQUINA"));
        return 2;
    }
    Caminhos::definirPastaInstalacao(a[1]);
    const qint64 inicio = a[2].toLongLong();
    const int vezes = a[3].toInt();
    const QString nome = a[4];
    Estacao::definirArquivosIdMaquina({a[5]});

    while (QDateTime::currentMSecsSinceEpoch() < inicio)
        QThread::msleep(1);
    for (int i = 1; i <= vezes; ++i) {
        int rc = Bematech_FI_AbreCupom(QString());
        for (QDeadlineTimer prazo(30000); rc == -1 && !prazo.hasExpired(); rc = Bematech_FI_AbreCupom(QString()))
            QThread::msleep(1);
        if (!conferir("Bematech_FI_AbreCupom", rc))
            return 1;
        QString coo;
        if (!conferir("ImpressoraFiscal_NumeroCupom", ImpressoraFiscal_NumeroCupom(coo))
            || !conferir("Bematech_FI_VendeItem",
                         Bematech_FI_VendeItem(QStringLiteral("1"), QStringLiteral("CAFE"), QStringLiteral("FF"),
                                               QStringLiteral("I"), QStringLiteral("1"), 2, QStringLiteral("1,00"),
                                               QStringLiteral("$"), QStringLiteral("0,00")))
            || !conferir("Bematech_FI_IniciaFechamentoCupom",
                         Bematech_FI_IniciaFechamentoCupom(QStringLiteral("D"), QStringLiteral("$"), QStringLiteral("0,00")))
            || !conferir("Bematech_FI_EfetuaFormaPagamento",
                         Bematech_FI_EfetuaFormaPagamento(QStringLiteral("Dinheiro"), QStringLiteral("1,00")))
            || !conferir("Bematech_FI_TerminaFechamentoCupom",
                         Bematech_FI_TerminaFechamentoCupom(QStringLiteral("%1 %2").arg(nome).arg(i))))
            return 1;
        escrever(QStringLiteral("cupom ") + coo);
    }
    escrever(QStringLiteral("fim"));
    return 0;
}
