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
