// Two workstations saving a new employee with the same CPF, or two
// attendants with the same restaurant code, at the same moment, through the
// Firebird server (agent ops "funcionario" and "atendente"): one row is
// stored, the other workstation is told the CPF or the code is taken.
#include "staff/Funcionarios.h"
#include "EstacoesServidor.h"

namespace {
class FuncionariosServidor : public EstacoesServidor {};
} // namespace

TEST_F(FuncionariosServidor, DuasEstacoesComOMesmoCpfGravamUmFuncionario)
{
    const QStringList cpfs = {QStringLiteral("529.982.247-25"), QStringLiteral("111.444.777-35"),
                              QStringLiteral("123.456.789-09")};
    for (const QString &cpf : cpfs) {
        SCOPED_TRACE(cpf.toStdString());
        QStringList resultados = linhasDosAgentes(2, QStringLiteral("funcionario"), 1, cpf);
        resultados.sort();
        const qint64 chave =
            contar(QStringLiteral("SELECT MAX(ID_FUNCIONARIO) FROM FUNCIONARIO WHERE CPF = ?"), {cpf});
        EXPECT_EQ(resultados, (QStringList{QStringLiteral("chave=%1").arg(chave),
                                           QStringLiteral("recusa|") + Funcionarios::kMsgCpfJaCadastrado}));
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIO WHERE CPF = ?"), {cpf}), 1);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO = ?"),
                         {QStringLiteral("Incluiu Funcionário -> Código %1 (").arg(chave)
                          + banco().valor(QStringLiteral("SELECT NOME FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ?"),
                                          {chave}).toString() + QLatin1Char(')')}),
                  1);
    }
}

TEST_F(FuncionariosServidor, DuasEstacoesDandoOMesmoCodigoDeAtendente)
{
    for (const QString &codigo : {QStringLiteral("7"), QStringLiteral("0012"), QStringLiteral("345")}) {
        SCOPED_TRACE(codigo.toStdString());
        const QString gravado = QStringLiteral("%1").arg(codigo.toInt(), 4, 10, QLatin1Char('0'));
        QStringList resultados = linhasDosAgentes(2, QStringLiteral("atendente"), 1, codigo);
        resultados.sort();
        ASSERT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIO WHERE COD_FUNCIONARIO = ?"), {gravado}), 1);
        const Linha l = banco().ler(
            QStringLiteral("SELECT ID_FUNCIONARIO, NOME FROM FUNCIONARIO WHERE COD_FUNCIONARIO = ?"), {gravado});
        EXPECT_EQ(resultados,
                  (QStringList{QStringLiteral("chave=%1").arg(l.inteiro(QStringLiteral("ID_FUNCIONARIO"))),
                               QStringLiteral("recusa|")
                                   + Funcionarios::kMsgCodigoAtendenteEmUso.arg(gravado,
                                                                                l.texto(QStringLiteral("NOME")))}));
    }
}

// A record screen saved as it loaded the employee, after another desk moved
// that employee's CPF or attendant code and is giving the old one to someone
// else: whichever save commits first keeps it, the other desk is told, and
// no two employees hold one CPF or one code. Each desk in turn holds its
// save open while the other one runs.
TEST_F(FuncionariosServidor, FormularioAntigoNaoDaOMesmoCpfOuCodigoADois)
{
    if (semServidor())
        return;
    struct Caso {
        const char *nome;
        bool cpf;            // the CPF moves (otherwise the attendant code)
        bool antigoPrimeiro; // the stale form's desk holds its save first
    } casos[] = {
        {"CPF, formulário antigo primeiro", true, true},
        {"CPF, outra mesa primeiro", true, false},
        {"código, formulário antigo primeiro", false, true},
        {"código, outra mesa primeiro", false, false},
    };
    const QStringList cpfs{QStringLiteral("529.982.247-25"), QStringLiteral("111.444.777-35"),
                           QStringLiteral("123.456.789-09")};
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco().executar(QStringLiteral("DELETE FROM FUNCIONARIO"));
        auto novo = [&](const QString &nome, const QString &cpf, const QString &codigo) {
            return banco()
                .valor(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF, RG, COD_FUNCIONARIO) VALUES (?, ?, '1', ?) "
                                      "RETURNING ID_FUNCIONARIO"),
                       {nome, cpf, codigo.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(codigo)})
                .toLongLong();
        };
        const QString codigo = QStringLiteral("%1").arg(++n + 10, 4, 10, QLatin1Char('0'));
        // Desk A opens XAVIER as he is now.
        const qint64 x = novo(QStringLiteral("XAVIER"), cpfs[0], codigo);
        const qint64 y = novo(QStringLiteral("YARA"), cpfs[1], QString());
        // Desk B moves XAVIER's CPF or code, then gives the old one to YARA.
        if (c.cpf)
            banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET CPF = ? WHERE ID_FUNCIONARIO = ?"), {cpfs[2], x});
        else
            banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET COD_FUNCIONARIO = '0099' WHERE ID_FUNCIONARIO = ?"),
                             {x});
        const Mesa antigo{QStringLiteral("alterar-funcionario"),
                          QStringLiteral("%1,%2,%3,(31)9999-0000").arg(x).arg(cpfs[0], codigo), {}};
        const Mesa outra{QStringLiteral("alterar-funcionario"),
                         c.cpf ? QStringLiteral("%1,%2,,,%3").arg(y).arg(cpfs[0], cpfs[1])
                               : QStringLiteral("%1,%2,%3,").arg(y).arg(cpfs[1], codigo),
                         {}};
        const Disputa d = c.antigoPrimeiro ? disputar(antigo, outra) : disputar(outra, antigo);
        EXPECT_TRUE(d.segurou);
        const QStringList deA = c.antigoPrimeiro ? d.primeira : d.segunda;
        const QStringList deB = c.antigoPrimeiro ? d.segunda : d.primeira;
        // The first save kept; the other told who holds it.
        const QString dono = c.antigoPrimeiro ? QStringLiteral("XAVIER") : QStringLiteral("YARA");
        const QString recusa = QStringLiteral("recusa|")
            + (c.cpf ? Funcionarios::kMsgCpfJaCadastrado : Funcionarios::kMsgCodigoAtendenteEmUso.arg(codigo, dono));
        EXPECT_EQ(deA, QStringList{c.antigoPrimeiro ? QStringLiteral("chave=%1").arg(x) : recusa});
        EXPECT_EQ(deB, QStringList{c.antigoPrimeiro ? recusa : QStringLiteral("chave=%1").arg(y)});
        const qint64 quem = c.antigoPrimeiro ? x : y;
        if (c.cpf) {
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIO WHERE CPF = ?"), {cpfs[0]}), 1);
            EXPECT_EQ(contar(QStringLiteral("SELECT ID_FUNCIONARIO FROM FUNCIONARIO WHERE CPF = ?"), {cpfs[0]}), quem);
        } else {
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIO WHERE COD_FUNCIONARIO = ?"), {codigo}), 1);
            EXPECT_EQ(contar(QStringLiteral("SELECT ID_FUNCIONARIO FROM FUNCIONARIO WHERE COD_FUNCIONARIO = ?"), {codigo}),
                      quem);
        }
        // The refused save wrote nothing: XAVIER's telephone is the typed one only when his save passed.
        EXPECT_EQ(banco().valor(QStringLiteral("SELECT FONE FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ?"), {x}).toString(),
                  c.antigoPrimeiro ? QStringLiteral("(31)9999-0000") : QString());
    }
}
