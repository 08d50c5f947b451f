/*
 * Registers the integration commands in the main command registry. The two export buttons run
 * their export through semFalhar, btnNonoDigitoClick calls NonoDigito::abrirNonoDigito directly,
 * and the support panel's abrirSuporte hook is pointed at Suporte::abrirSuporte.
 */
#include "integration/Comandos.h"
#include "base/Comandos.h"
#include "base/Erros.h"
#include "base/Mensagem.h"
#include "core/PainelSuporte.h"
#include "integration/ExportacaoControle.h"
#include "integration/ExportacaoPDV.h"
#include "integration/UnitNonoDigito.h"
#include "integration/UnitSuporte.h"

namespace Integracao {

namespace {

// An export's error in a box: nothing of it was written.
void semFalhar(void (*exportacao)())
{
    // ErroBanco shows its user text and detail, while ErroSistema shows only its text; any other
    // exception leaves this function.
    try {
        exportacao();
    } catch (const ErroBanco &e) {
        Mensagem::erro(textoParaUsuario(e), {}, detalheParaUsuario(e));
    } catch (const ErroSistema &e) {
        Mensagem::erro(e.texto());
    }
}

} // namespace

void registrarComandos(RegistroComandos &principal)
{
    principal.registrarComando(QStringLiteral("dxBarLargeButton39Click"), [] { semFalhar(&ExportacaoPDV::executar); });
    principal.registrarComando(QStringLiteral("dxBarLargeButton47Click"),
                               [] { semFalhar(&ExportacaoControle::executar); });
    principal.registrarComando(QStringLiteral("btnNonoDigitoClick"), [] { NonoDigito::abrirNonoDigito(); });
    PainelSuporte::abrirSuporte = [] { Suporte::abrirSuporte(); };
}

} // namespace Integracao
