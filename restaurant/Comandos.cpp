#include "restaurant/Comandos.h"
#include "base/Comandos.h"
#include "finance/DespesasAvulsas.h"
#include "platform/ProgramaCompanheiro.h"
#include "restaurant/AberturaRotinasFiscais.h"
#include "restaurant/UnitConsumos.h"
#include "restaurant/UnitFornecedores.h"
#include "restaurant/UnitItens.h"
#include "restaurant/UnitNotasFiscais.h"
#include "restaurant/UnitRelNF.h"
#include "restaurant/UnitRelItensEstoque.h"
#include "restaurant/UnitRelProdutosServicos.h"
#include "restaurant/UnitRelFornecedores.h"
#include "restaurant/UnitMesas.h"
#include "rooms/UnitCentralCadastros.h"
#include "restaurant/UnitPDV.h"
#include "restaurant/UnitProdutosServicos.h"
#include "stays/EntregaFiscal.h"

#include <memory>

namespace Restaurante {

void registrarComandos(RegistroComandos &principal)
{
    principal.registrarComando(QStringLiteral("btnPDVClick"), [] { abrirPDV(); });
    principal.registrarComando(QStringLiteral("btnProdutosServicosClick"), [] { abrirProdutosServicos(); });
    CentralCadastros::ganchos().pdv = [] { abrirPDV(); };
    CentralCadastros::ganchos().produtosServicos = [] { abrirProdutosServicos(); };
    principal.registrarComando(QStringLiteral("dxBarLargeButton45Click"), [] { abrirMesas(); });
    // The board's account items open the table account.
    ligarContaMesa();
    // Once a user is in, after each login (the start, or a restore that put
    // another database in service): the documents this workstation's point
    // of sale holds that are not its to bill.
    principal.adicionarTarefaDoDia([] {
        return [feito = std::make_shared<bool>(false)] {
            if (*feito)
                return;
            *feito = true;
            avisarDavsAlheios();
        };
    });
    // Suppliers: the ribbon and the registry hub.
    principal.registrarComando(QStringLiteral("btnFornecedoresClick"), [] { abrirFornecedores(); });
    CentralCadastros::ganchos().fornecedores = [] { abrirFornecedores(); };
    principal.registrarComando(QStringLiteral("btnRelFornecedoresClick"), [] { abrirRelFornecedores(); });
    // Stock items: the ribbon and the registry hub.
    principal.registrarComando(QStringLiteral("btnItensClick"), [] { abrirItens(); });
    CentralCadastros::ganchos().itens = [] { abrirItens(); };
    principal.registrarComando(QStringLiteral("btnRelProdutosServicosClick"), [] { abrirRelProdutosServicos(); });
    principal.registrarComando(QStringLiteral("btnRelItensEstoqueClick"), [] { abrirRelItensEstoque(); });
    // Invoices: the register and its report.
    principal.registrarComando(QStringLiteral("btnNotasFiscaisClick"), [] { abrirNotasFiscais(); });
    principal.registrarComando(QStringLiteral("btnRelNFClick"), [] { abrirRelNF(); });
    // Before the point of sale is brought forward to bill (the fiscal
    // command, the statement's and the counter sales' hand-overs), the same
    // documents.
    ProgramaCompanheiro::definirAvisoAntesDeFaturar([] { avisarDavsAlheios(); });
    // "Impressora Fiscal" without UTILIZA_FISCAL, and the statement's "Cupom Fiscal".
    principal.definirAbertura(RegistroComandos::Abertura::RotinasFiscais, [] { RotinasFiscais::abrir(); });
    EntregaFiscal::abrirRotinasFiscais = [](qint64 idEntrada, qint64 chaveVista) {
        return RotinasFiscais::abrirHospedagem(idEntrada, chaveVista);
    };
    // The counter sales' "Cupom Fiscal": the routines with the sale given.
    DespesasAvulsas::abrirCupomFiscal = [](DespesasAvulsas::Tipo tipo, qint64 id) {
        RotinasFiscais::abrirDespesaAvulsa(tipo == DespesasAvulsas::Tipo::Varias
                                               ? RotinasFiscais::TipoDespesaAvulsa::VariosItens
                                               : RotinasFiscais::TipoDespesaAvulsa::Individual,
                                           id);
    };
}

} // namespace Restaurante
