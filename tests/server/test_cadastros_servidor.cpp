// Two workstations saving the same stock item or the same supplier at the
// same moment, through the Firebird server (agent ops "item" and
// "fornecedor"): one desk holds its save open just before committing while
// the other saves. Whichever desk comes first, in both orders of a new record
// and a renamed one, one row holds the name and the other desk is told it is
// taken.
#include "restaurant/Fornecedores.h"
#include "restaurant/Itens.h"
#include "EstacoesServidor.h"

namespace {

class CadastrosServidor : public EstacoesServidor {
protected:
    void SetUp() override
    {
        EstacoesServidor::SetUp();
        if (semServidor())
            return;
        banco().executar(QStringLiteral("UPDATE PARAMETROS SET VERIF_CPF_CNPJ = 'N'"));
    }

    struct Cadastro {
        const char *operacao;
        QString tabela, chave, coluna, mensagem;
        // A row of this register with this name; its key.
        std::function<qint64(const QString &)> criar;
    };

    std::vector<Cadastro> cadastros()
    {
        return {
            {"item", QStringLiteral("ITEM"), QStringLiteral("ID_ITEM"), QStringLiteral("DESCRICAO"),
             Itens::kMsgJaCadastrado,
             [this](const QString &nome) {
                 return banco()
                     .valor(QStringLiteral("INSERT INTO ITEM (DESCRICAO, ESTOQUE, VALOR) VALUES (?, 0, 1) "
                                           "RETURNING ID_ITEM"),
                            {nome})
                     .toLongLong();
             }},
            {"fornecedor", QStringLiteral("FORNECEDOR"), QStringLiteral("ID_FORNECEDOR"), QStringLiteral("NOME"),
             Fornecedores::kMsgDuplicado,
             [this](const QString &nome) {
                 return banco()
                     .valor(QStringLiteral("INSERT INTO FORNECEDOR (TIPO_PESSOA, NOME, CNPJ_CPF) VALUES ('J', ?, ?) "
                                           "RETURNING ID_FORNECEDOR"),
                            {nome, QStringLiteral("OUTRO ") + nome.right(12)})
                     .toLongLong();
             }},
        };
    }
};

} // namespace

TEST_F(CadastrosServidor, MesmoNomeDeDuasEstacoesUmaGravaAOutraERecusada)
{
    if (semServidor())
        return;
    for (const Cadastro &c : cadastros()) {
        // A new record against a new one, and a new record against a renamed
        // one in both orders.
        struct Caso {
            const char *nome;
            bool primeiraNova, segundaNova;
        } casos[] = {{"NOVA E NOVA", true, true}, {"NOVA E RENOMEADA", true, false}, {"RENOMEADA E NOVA", false, true}};
        for (const Caso &k : casos) {
            const QString nome = QStringLiteral("DISPUTA ") + QString::fromLatin1(k.nome);
            SCOPED_TRACE((QString::fromLatin1(c.operacao) + QLatin1Char(' ') + nome).toStdString());
            auto argumento = [&](bool nova) {
                if (nova)
                    return QStringLiteral("I|") + nome;
                const qint64 antiga = c.criar(QStringLiteral("ANTES ") + nome);
                return QStringLiteral("A|%1|").arg(antiga) + nome;
            };
            const Mesa primeira{QString::fromLatin1(c.operacao), argumento(k.primeiraNova), {}};
            const Mesa segunda{QString::fromLatin1(c.operacao), argumento(k.segundaNova), {}};
            const Disputa d = disputar(primeira, segunda);
            EXPECT_TRUE(d.segurou);
            // The second desk waited for the first one's commit.
            EXPECT_FALSE(d.segundaTerminou);
            const qint64 gravada =
                contar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?").arg(c.chave, c.tabela, c.coluna), {nome});
            EXPECT_EQ(d.primeira, QStringList{QStringLiteral("chave=%1").arg(gravada)});
            EXPECT_EQ(d.segunda, QStringList{QStringLiteral("recusa|") + c.mensagem});
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(c.tabela, c.coluna), {nome}), 1);
        }
    }
}
