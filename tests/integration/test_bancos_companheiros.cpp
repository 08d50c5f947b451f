// The companion programs open their own databases (embedded engine) once an
// operation of this program that reached them has ended: the full transfer,
// the product export, the export to the control program, the copy of a
// customer and of the users each leave the files free. Each operation
// attaches a companion's database once and keeps it to its end, so the
// companion program cannot take its file halfway through.
#include "core/Usuarios.h"
#include "integration/ExportacaoControle.h"
#include "integration/ExportacaoPDV.h"
#include "integration/TransferenciaPDV.h"
#include "rooms/Clientes.h"
#include "support/TelasTeste.h"
#include "tests/integration/Gravador.h"

#include <functional>

namespace {

class BancosCompanheiros : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        prepararCompanheiros();
        parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("S"));
        banco().executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_P_S, ID_PDV, DESCRICAO, VALOR, ESTOQUE, SIT_TRIBUT) "
                                        "VALUES (7, 1, 'AGUA', 2.5, 40, 'FF')"));
    }
    GaugeGravado gauge;
};

} // namespace

TEST_F(BancosCompanheiros, CadaOperacaoDeixaOsBancosLivres)
{
    const QDate hoje(2025, 3, 10);
    struct Caso {
        const char *operacao;
        std::function<void()> rodar;
        ConexaoBanco *banco;
        const char *consulta, *lido;
        int anexacoes[3]; // of the point of sale, its front end and the control program
    } casos[] = {
        {"transferência completa",
         [&] { TransferenciaPDV::transferir(banco(), DM->ConexaoPDV, DM->ConexaoPDVFrente, hoje, gauge); },
         &DM->ConexaoPDV, "SELECT 'VENDEDOR=' || NOME FROM VENDEDOR;", "VENDEDOR=LOJA (VENDA)", {1, 1, 0}},
        {"exportação de produtos",
         [&] {
             banco().executar(QStringLiteral("UPDATE PRODUTOS_SERVICOS SET DESCRICAO = 'AGUA MINERAL' WHERE ID_P_S = 7"));
             ExportacaoPDV::exportar(banco(), DM->ConexaoPDV, gauge);
         },
         &DM->ConexaoPDV, "SELECT 'ESTOQUE=' || TRIM(DESCRICAO) FROM ESTOQUE WHERE CODIGO = 7;", "ESTOQUE=AGUA MINERAL",
         {1, 0, 0}},
        {"exportação ao controle",
         [&] { ExportacaoControle::exportar(banco(), DM->ConexaoZentroControle, hoje, QStringLiteral("SUPORTE"), gauge); },
         &DM->ConexaoZentroControle, "SELECT 'PRODUTO=' || TRIM(DESCRICAO) FROM PRODUTO WHERE ID_PRODUTO = 7;",
         "PRODUTO=AGUA MINERAL", {0, 0, 1}},
        {"cópia do cliente",
         [&] {
             banco().executar(QStringLiteral("UPDATE CLIENTE SET NOME = 'MARIA DAS DORES' WHERE ID_CLIENTE = 1"));
             Clientes::copiarParaPDV(banco(), DM->ConexaoPDV, 1);
         },
         &DM->ConexaoPDV, "SELECT 'CLIENTE=' || TRIM(NOME) FROM CLIENTE WHERE CODIGO = 1;", "CLIENTE=MARIA DAS DORES",
         {1, 0, 0}},
        {"usuários do PDV",
         [&] {
             banco().executar(QStringLiteral("UPDATE USUARIO SET LOGIN = 'GERENTE' WHERE ID_USUARIO = 1"));
             Usuarios::espelharUsuariosPDV(banco());
         },
         &DM->ConexaoPDV, "SELECT 'USUARIO=' || TRIM(NOME) FROM USUARIOS_PDV WHERE ID = 1;", "USUARIO=GERENTE",
         {1, 0, 0}},
    };
    ConexaoBanco *const bancos[] = {&DM->ConexaoPDV, &DM->ConexaoPDVFrente, &DM->ConexaoZentroControle};
    for (const Caso &c : casos) {
        qint64 antes[3];
        for (int i = 0; i < 3; ++i)
            antes[i] = bancos[i]->anexacoes();
        c.rodar();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bancos[i]->anexacoes() - antes[i], c.anexacoes[i]) << c.operacao << ": " << bancos[i]->caminho().toStdString();
        for (ConexaoBanco *b : bancos) {
            EXPECT_FALSE(b->conectada()) << c.operacao << ": " << b->caminho().toStdString();
            const QString lido = lerEmOutroProcesso(b->caminho(), b == c.banco ? QString::fromUtf8(c.consulta)
                                                                               : QStringLiteral("SELECT 'LIVRE' FROM RDB$DATABASE;"));
            const QString esperado = b == c.banco ? QString::fromUtf8(c.lido) : QStringLiteral("LIVRE");
            EXPECT_TRUE(lido.contains(esperado)) << c.operacao << ": " << b->caminho().toStdString() << ": " << lido.toStdString();
        }
    }
}
