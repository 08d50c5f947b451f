#include "restaurant/AberturaRotinasFiscais.h"
#include "base/Mensagem.h"
#include "base/Telas.h"
#include "platform/Estacao.h"
#include "restaurant/UnitRotinasFiscais.h"

#include <functional>
#include <memory>

namespace RotinasFiscais {
namespace {

// Creates the screen, lets the caller set it, shows it modally, lets the
// caller read it and frees it; the screen's result (accepted once a coupon
// is printed).
int abrirCom(const std::function<void(TFrmRotinasFiscais &)> &preparar,
             const std::function<void(const TFrmRotinasFiscais &)> &ler = {})
{
    // The printer is known by where it stands on this machine: a machine
    // without an identity every user of it shares does not use it, and the
    // box says what to create.
    if (const QString falta = Estacao::semIdentificacao(); !falta.isEmpty()) {
        Mensagem::aviso(falta);
        return QDialog::Rejected;
    }
    std::unique_ptr<TFrmRotinasFiscais> tela(new TFrmRotinasFiscais);
    FrmRotinasFiscais = tela.get();
    struct Limpa {
        ~Limpa() { FrmRotinasFiscais = nullptr; }
    } limpa;
    if (preparar)
        preparar(*tela);
    const int r = Telas::executar(tela.get(), typeid(TFrmRotinasFiscais));
    if (ler)
        ler(*tela);
    return r;
}

} // namespace

void abrir() { abrirCom({}); }

QList<qint64> abrirHospedagem(qint64 idEntrada, qint64 chaveVista)
{
    QList<qint64> impressas;
    const int r = abrirCom(
        [idEntrada, chaveVista](TFrmRotinasFiscais &f) {
            f.adicionarHospedagem(idEntrada, chaveVista);
            f.mostrarCupom();
        },
        [&impressas](const TFrmRotinasFiscais &f) { impressas = f.estadiasImpressas; });
    return r == QDialog::Accepted ? impressas : QList<qint64>();
}

void abrirDespesaAvulsa(TipoDespesaAvulsa tipo, qint64 idVenda)
{
    abrirCom([tipo, idVenda](TFrmRotinasFiscais &f) {
        f.DespesaAvulsa = QStringLiteral("SIM");
        f.tipoDespesaAvulsa = tipo;
        f.idDespesaAvulsa = idVenda;
        f.mostrarCupom();
    });
}

} // namespace RotinasFiscais
