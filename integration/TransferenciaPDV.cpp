/*
 * Copies the hotel's company data, active users, customers and products into the two companion
 * point-of-sale databases, FRENTE and the main one. transferir first checks that the main
 * companion database can be reached and, if it cannot, touches nothing. It then holds both
 * connections and reads everything it needs from the hotel database before opening a transaction
 * on each target. Each target table is emptied and refilled in turn, and every phase is reported
 * to the Andamento gauge. After both transactions are confirmed, the companion generators are set
 * to the highest ids written.
 */
#include "integration/TransferenciaPDV.h"
#include "base/Erros.h"
#include "base/Parametros.h"
#include "base/Rotinas.h"
#include "base/UnitDM.h"
#include "restaurant/EspelhoPDV.h"
#include "rooms/Clientes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <optional>

namespace TransferenciaPDV {

using Integracao::AndamentoEmCurso;

// Returns the discount ceiling as text. It is "0" unless MOVIMENTOS is "S", "100" when
// ACESSO_TOTAL is also "S", and otherwise the configured limit. For example, ("S","N","15.00")
// gives "15.00", while ("N","S",…) gives "0" because MOVIMENTOS is checked first.
QString maximoDesconto(const QString &movimentos, const QString &acessoTotal, const QString &limite)
{
    if (movimentos != QLatin1String("S"))
        return QStringLiteral("0");
    if (acessoTotal == QLatin1String("S"))
        return QStringLiteral("100");
    return limite;
}

namespace {

// The companion's main database as a file of this machine; a server path
// (host:/path) is left to the connection.
bool bancoPrincipalExiste(const ConexaoBanco &pdv)
{
    const QString caminho = pdv.caminho();
    const qsizetype doisPontos = caminho.indexOf(QLatin1Char(':'));
    // A colon after index 1 in a path that does not start with "/" is taken as host:/path. For
    // example, "srv:/dados/pdv.fdb" has its colon at 3, so it is accepted without a file check. A
    // drive path like "C:\pdv.fdb" has its colon at 1 and falls through to the file test.
    if (doisPontos > 1 && !caminho.startsWith(QLatin1Char('/')))
        return true;
    return QFileInfo(caminho).isFile();
}

// The companion database held for the whole transfer.
void conectar(std::optional<UsoBanco> &uso, ConexaoBanco &c, const QString &nome)
{
    try {
        // When constructing UsoBanco throws ErroBanco, the optional stays empty and the error goes
        // to bancoInacessivel together with the readable name.
        uso.emplace(c);
    } catch (const ErroBanco &e) {
        Integracao::bancoInacessivel(nome, e);
    }
}

void empresa(ConexaoBanco &conexao, ConexaoBanco &pdv, ConexaoBanco &frente, const QDate &hoje)
{
    // Only the first row of PARAMETROS is used. The lambda reads one of its text columns by name.
    const Linha p = conexao.ler(QStringLiteral("SELECT * FROM PARAMETROS"));
    auto t = [&](const char *col) { return p.texto(QString::fromLatin1(col)); };
    try {
        // There is no WHERE clause, so every EMPRESA row in FRENTE is rewritten. Name and address
        // are cut to 60 characters here, while the main database takes 50, and the registration
        // and municipal fields are fixed to '0'.
        frente.executar(QStringLiteral("UPDATE EMPRESA SET RAZAO_SOCIAL = ?, NOME_FANTASIA = ?, ENDERECO = ?, "
                                       "BAIRRO = ?, CIDADE = ?, UF = ?, CEP = ?, CNPJ = ?, INSC_ESTADUAL = '0', "
                                       "INSC_MUNICIPAL = '0', TELEFONE = ?, FAX = ?, DATA = ?, CONTATO = '', EMAIL = ?, "
                                       "COD_MUNICIPIO = '0'"),
                        {cortarCaracteres(t("RAZAO_SOCIAL"), 60), t("NOME_FANTASIA"),
                         cortarCaracteres(t("ENDERECO"), 60), t("BAIRRO"), t("CIDADE"), t("UF"), t("CEP"), t("CNPJ"),
                         t("FONE1"), t("FONE2"), hoje, t("EMAIL")});
    } catch (const ErroBanco &e) {
        Integracao::linhaRecusada(QStringLiteral("os dados da empresa (banco FRENTE)"), e);
    }
    // Each update has its own try block, so a refusal from FRENTE does not skip the main database
    // update.
    try {
        pdv.executar(QStringLiteral("UPDATE EMPRESA SET RAZAO = ?, NOME = ?, ENDERECO = ?, BAIRRO = ?, CIDADE = ?, "
                                    "UF = ?, CEP = ?, CGC = ?, IE = '0', FONE = ?, FAX = ?"),
                     {cortarCaracteres(t("RAZAO_SOCIAL"), 50), t("NOME_FANTASIA"), cortarCaracteres(t("ENDERECO"), 50),
                      t("BAIRRO"), t("CIDADE"), t("UF"), t("CEP"), t("CNPJ"), t("FONE1"), t("FONE2")});
    } catch (const ErroBanco &e) {
        Integracao::linhaRecusada(QStringLiteral("os dados da empresa (banco principal)"), e);
    }
}

} // namespace

Resultado transferir(ConexaoBanco &banco, ConexaoBanco &pdv, ConexaoBanco &frente, const QDate &hoje,
                     Integracao::Andamento &andamento)
{
    Resultado r;
    if (!bancoPrincipalExiste(pdv)) {
        r.encontrado = false;
        return r;
    }
    // The gauge is created with one phase slot, and each fase call below resets it to that phase's
    // row count.
    AndamentoEmCurso gauge(andamento, 1);
    // The UsoBanco holders are declared before the Transacao objects, so they outlive them and
    // keep both connections in use until transferir returns.
    std::optional<UsoBanco> usoFrente, usoPdv;
    conectar(usoFrente, frente, QStringLiteral("Zentro PDV (FRENTE)"));
    conectar(usoPdv, pdv, QStringLiteral("Zentro PDV"));

    // All reads happen before the transactions begin. Users listed in ANULACAO are left out, and
    // rows come in id order.
    const QList<Linha> usuarios = banco.lerTodas(QStringLiteral(
        "SELECT ID_USUARIO, LOGIN, SENHA, MOVIMENTOS, ACESSO_TOTAL FROM USUARIO "
        "WHERE ID_USUARIO NOT IN (SELECT ID_USUARIO FROM ANULACAO) ORDER BY ID_USUARIO"));
    const QList<Linha> clientes = banco.lerTodas(QStringLiteral("SELECT * FROM CLIENTE ORDER BY ID_CLIENTE"));
    const QList<EspelhoPDV::Produto> produtos = EspelhoPDV::lerProdutos(banco);
    // The discount limit is read once as SQL text and shared by every user row.
    const QString limite = tParametros().dinheiro(QStringLiteral("LIMITE_DESCONTO")).sql();

    qint64 maiorUsuario = 0, maiorCliente = 0;
    Transacao tFrente(frente);
    Transacao tPdv(pdv);
    gauge.fase(QStringLiteral("Empresa"), 1);
    empresa(banco, pdv, frente, hoje);
    gauge.avancar();

    // Lets the event loop run between phases, so the dialog repaints during a long transfer.
    QCoreApplication::processEvents();
    gauge.fase(QStringLiteral("Vendedores"), 1);
    // The seller table always ends with a single seller, code 1, which matches the generator set
    // to 1 after the commit.
    pdv.executar(QStringLiteral("DELETE FROM VENDEDOR"));
    pdv.executar(QStringLiteral("INSERT INTO VENDEDOR (CODIGO, NOME, PERCCOMISSAOPRAZO, PERCCOMISSAOVISTA, INATIVO) "
                                "VALUES (1, 'LOJA (VENDA)', 0, 0, 'N')"));
    gauge.avancar();

    QCoreApplication::processEvents();
    gauge.fase(QStringLiteral("Usuarios"), int(usuarios.size()));
    pdv.executar(QStringLiteral("DELETE FROM USUARIOS_PDV"));
    for (const Linha &u : usuarios) {
        const bool mov = u.texto(QStringLiteral("MOVIMENTOS")) == QLatin1String("S");
        // The first five permission columns are always "1". The next nine follow MOVIMENTOS, so a
        // user without movements gets "0" in all of them and a discount ceiling of "0".
        const QString um = QStringLiteral("1"), direito = mov ? um : QStringLiteral("0");
        const qint64 id = u.inteiro(QStringLiteral("ID_USUARIO"));
        try {
            pdv.executar(QStringLiteral(
                             "INSERT INTO USUARIOS_PDV (ID, NOME, SENHA, CHK_VENDAS, CHK_VENDA_CHECKOUT, PE_ABRE_GAVETA, "
                             "PE_SUPRIMENTO_SANGRIA, PE_LEITURA_X, PE_CANCELA_CUPOM, PE_REDUCAO_Z, PE_MEMORIA_FISCAL, "
                             "PE_CANCELA_ITEM, PE_LIBERA_VENDA_ATRASO, PE_LIBERA_VENDA_LIMITE_EXC, "
                             "PE_LIBERA_VENDA_INADIMPLENTE, VINCULADO_AO_VENDEDOR, PE_LIBERA_DESCONTO, "
                             "PE_MAXIMO_DESCONTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {id, u.texto(QStringLiteral("LOGIN")), u.texto(QStringLiteral("SENHA")), um, um, um, um, um,
                          direito, direito, direito, direito, direito, direito, direito, direito, direito,
                          maximoDesconto(u.texto(QStringLiteral("MOVIMENTOS")), u.texto(QStringLiteral("ACESSO_TOTAL")),
                                         limite)});
        } catch (const ErroBanco &e) {
            Integracao::linhaRecusada(
                QStringLiteral("o usuário %1 (%2)").arg(id).arg(u.texto(QStringLiteral("LOGIN"))), e);
        }
        // The highest id includes users whose insert was refused. The refused row is still counted
        // in r.usuarios once linhaRecusada returns.
        maiorUsuario = qMax(maiorUsuario, id);
        ++r.usuarios;
        gauge.avancar();
    }

    QCoreApplication::processEvents();
    gauge.fase(QStringLiteral("Clientes"), int(clientes.size()));
    pdv.executar(QStringLiteral("DELETE FROM CLIENTE"));
    // Like users, every customer row raises maiorCliente and is counted, whether or not
    // gravarClientePDV accepted it.
    for (const Linha &c : clientes) {
        const qint64 id = c.inteiro(QStringLiteral("ID_CLIENTE"));
        try {
            Clientes::gravarClientePDV(pdv, c, false);
        } catch (const ErroBanco &e) {
            Integracao::linhaRecusada(
                QStringLiteral("o cliente %1 (%2)").arg(id).arg(c.texto(QStringLiteral("NOME"))), e);
        }
        maiorCliente = qMax(maiorCliente, id);
        ++r.clientes;
        gauge.avancar();
    }

    QCoreApplication::processEvents();
    gauge.fase(QStringLiteral("Produtos"), int(produtos.size()));
    pdv.executar(QStringLiteral("DELETE FROM ESTOQUE"));
    // Into the emptied table every product goes as a new row of the export.
    EspelhoPDV::Espelho espelho(pdv);
    qint64 maiorProduto = 0;
    // Products use p.chave as their id. With ids 3, 7 and 12, GEN_ESTOQUE_ID ends at 12, and with
    // no products it is set to 0.
    for (const EspelhoPDV::Produto &p : produtos) {
        try {
            espelho.exportar(p);
        } catch (const ErroBanco &e) {
            Integracao::linhaRecusada(QStringLiteral("o produto %1 (%2)").arg(p.chave).arg(p.descricao), e);
        }
        maiorProduto = qMax(maiorProduto, p.chave);
        ++r.produtos;
        gauge.avancar();
    }

    // Both transactions are confirmed before any generator is changed, so the generators move only
    // after all rows are in.
    tFrente.confirmar();
    tPdv.confirmar();
    Integracao::definirGerador(pdv, QStringLiteral("GEN_VENDEDOR_ID"), 1);
    Integracao::definirGerador(pdv, QStringLiteral("GEN_USUARIOS_PDV_ID"), maiorUsuario);
    Integracao::definirGerador(pdv, QStringLiteral("GEN_CLIENTE_ID"), maiorCliente);
    Integracao::definirGerador(pdv, QStringLiteral("GEN_ESTOQUE_ID"), maiorProduto);
    QCoreApplication::processEvents();
    return r;
}

} // namespace TransferenciaPDV
