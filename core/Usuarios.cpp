/*
 * Keeps the user records: the list query, the ten permission columns with their labels, saving
 * permissions, deleting, recording logins, and copying users into the point-of-sale database.
 * Permission changes and deletions each run in one transaction together with their log entry. A
 * deleted user is entered in ANULACAO rather than removed, and both the list query and the
 * point-of-sale copy leave out every ID found there.
 */
#include "core/Usuarios.h"
#include "base/Anulacao.h"
#include "base/Parametros.h"
#include "base/UnitLog.h"
#include <QCoreApplication>

namespace Usuarios {

// User 1 is never listed, nor is any user whose ID is in ANULACAO.
const QString kSqlLista = QStringLiteral(
    "SELECT * FROM USUARIO WHERE ID_USUARIO <> 1 AND ID_USUARIO NOT IN (SELECT ID_USUARIO FROM ANULACAO) "
    "ORDER BY ID_USUARIO");

// Index i of this list and of legendasDireitos describe the same right, and salvarPermissoes
// relies on that order. There are ten entries; MOVIMENTOS is shown as Financeiro.
const QStringList &colunasDireitos()
{
    static const QStringList c{QStringLiteral("INCLUI"),      QStringLiteral("ALTERA"),     QStringLiteral("EXCLUI"),
                               QStringLiteral("CONSULTA"),    QStringLiteral("IMPRIME"),    QStringLiteral("UTILITARIOS"),
                               QStringLiteral("PARAMETROS"),  QStringLiteral("MOVIMENTOS"), QStringLiteral("USUARIOS"),
                               QStringLiteral("ACESSO_TOTAL")};
    return c;
}

const QStringList &legendasDireitos()
{
    static const QStringList l{QStringLiteral("Incluir"),
                               QStringLiteral("Alterar"),
                               QStringLiteral("Excluir"),
                               QStringLiteral("Consultar"),
                               QStringLiteral("Imprimir Relatórios"),
                               QStringLiteral("Utilitários"),
                               QStringLiteral("Parâmetros"),
                               QStringLiteral("Financeiro"),
                               QStringLiteral("Usuários"),
                               QStringLiteral("Acessar o Sistema com Acesso Total")};
    return l;
}

void salvarPermissoes(ConexaoBanco &conexao, qint64 idUsuario, const QString &login, const QList<bool> &direitos)
{
    const QStringList &colunas = colunasDireitos();
    QStringList atribuicoes;
    Valores valores;
    // Builds one "COLUMN = ?" per right with S or N. A right missing from direitos counts as N,
    // because value returns false past the end, and extra entries are ignored.
    for (int i = 0; i < colunas.size(); ++i) {
        atribuicoes.append(colunas[i] + QStringLiteral(" = ?"));
        valores.append(direitos.value(i) ? QStringLiteral("S") : QStringLiteral("N"));
    }
    // The ID goes last, to fill the WHERE placeholder that follows the ten assignments.
    valores.append(idUsuario);
    conexao.emTransacao([&] {
        conexao.executar(QStringLiteral("UPDATE USUARIO SET ") + atribuicoes.join(QStringLiteral(", "))
                                 + QStringLiteral(" WHERE ID_USUARIO = ?"),
                             valores);
        RegistrarLog(conexao, QStringLiteral("Atualizou Permissões do Usuário -> ") + login);
    });
}

void excluir(ConexaoBanco &conexao, qint64 idUsuario, const QString &login)
{
    // No row is deleted: the ID goes into ANULACAO, which kSqlLista and espelharUsuariosPDV filter
    // on.
    conexao.emTransacao([&] {
        Anulacao::registrar(conexao, QStringLiteral("ID_USUARIO"), idUsuario);
        RegistrarLog(conexao, QStringLiteral("Excluiu Usuário -> ") + login);
    });
}

void guardarLogin(ConexaoBanco &conexao, const QString &login)
{
    // As LOGIN and the records keep it: ten characters.
    const QString l = login.left(10);
    if (l.trimmed().isEmpty())
        return;
    // Inserts only when USUARIO has a row and the login is not yet in USUARIO_LOGIN, so repeated
    // calls add nothing. The ID is that of the user with this login or, when there is none, the
    // lowest user ID. RDB$DATABASE supplies the single row the parameter is selected from.
    conexao.executar(QStringLiteral(
                         "INSERT INTO USUARIO_LOGIN (LOGIN, ID_USUARIO) "
                         "SELECT L.LOGIN, COALESCE((SELECT U.ID_USUARIO FROM USUARIO U WHERE U.LOGIN = L.LOGIN), "
                         "(SELECT MIN(U.ID_USUARIO) FROM USUARIO U)) "
                         "FROM (SELECT CAST(? AS VARCHAR(10)) AS LOGIN FROM RDB$DATABASE) L "
                         "WHERE EXISTS (SELECT 1 FROM USUARIO) "
                         "AND NOT EXISTS (SELECT 1 FROM USUARIO_LOGIN K WHERE K.LOGIN = L.LOGIN)"),
                     {l});
}

void espelharUsuariosPDV(ConexaoBanco &conexao)
{
    // Runs only when UTILIZA_FISCAL is S.
    if (tParametros().texto(QStringLiteral("UTILIZA_FISCAL")) != QLatin1String("S"))
        return;
    const QList<Linha> usuarios = conexao.lerTodas(QStringLiteral(
        "SELECT ID_USUARIO, LOGIN, SENHA, MOVIMENTOS, ACESSO_TOTAL FROM USUARIO "
        "WHERE ID_USUARIO NOT IN (SELECT ID_USUARIO FROM ANULACAO) ORDER BY ID_USUARIO"));
    const QString limite = tParametros().dinheiro(QStringLiteral("LIMITE_DESCONTO")).sql();
    try {
        ConexaoBanco &pdv = DM->ConexaoPDV;
        // The point of sale's database held for the whole copy: its program
        // does not take the file between the rows and the generator.
        const UsoBanco uso(pdv);
        pdv.emTransacao([&] {
            // The copy is replaced wholesale: every row is deleted and each current user is
            // inserted inside one transaction, so a failure leaves the previous copy in place.
            pdv.executar(QStringLiteral("DELETE FROM USUARIOS_PDV"));
            const QString um = QStringLiteral("1");
            for (const Linha &u : usuarios) {
                // Users with ACESSO_TOTAL get a discount limit of 100; the others get the
                // LIMITE_DESCONTO value.
                const QString desconto = u.texto(QStringLiteral("ACESSO_TOTAL")) == QLatin1String("S")
                    ? QStringLiteral("100")
                    : limite;
                pdv.executar(QStringLiteral(
                                 "INSERT INTO USUARIOS_PDV (ID, NOME, SENHA, CHK_VENDAS, CHK_VENDA_CHECKOUT, "
                                 "PE_ABRE_GAVETA, PE_SUPRIMENTO_SANGRIA, PE_LEITURA_X, PE_CANCELA_CUPOM, "
                                 "PE_REDUCAO_Z, PE_MEMORIA_FISCAL, PE_CANCELA_ITEM, PE_LIBERA_VENDA_ATRASO, "
                                 "PE_LIBERA_VENDA_LIMITE_EXC, PE_LIBERA_VENDA_INADIMPLENTE, VINCULADO_AO_VENDEDOR, "
                                 "PE_LIBERA_DESCONTO, PE_MAXIMO_DESCONTO) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {u.texto(QStringLiteral("ID_USUARIO")), u.texto(QStringLiteral("LOGIN")),
                              u.texto(QStringLiteral("SENHA")), um, um, um, um, um, um, um, um, um, um, um, um, um, um,
                              desconto});
            }
        });
        // The generator at the highest key only once the new rows are
        // committed (a generator's change survives a rollback), so the
        // companion's own next user does not clash with the hotel's keys.
        qint64 maior = 0;
        for (const Linha &u : usuarios)
            maior = qMax(maior, u.inteiro(QStringLiteral("ID_USUARIO")));
        // With no users, the generator is set to 0.
        pdv.executar(QStringLiteral("SET GENERATOR GEN_USUARIOS_PDV_ID TO %1").arg(maior));
    } catch (const ErroBanco &e) {
        throw ErroBanco(QStringLiteral("Não foi possível atualizar os usuários do Zentro PDV; "
                                       "a alteração foi salva neste sistema.\n\n")
                            + textoParaUsuario(e),
                        e.codigo(), detalheParaUsuario(e));
    }
    QCoreApplication::processEvents();
}

} // namespace Usuarios
