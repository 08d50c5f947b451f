// The day's alerts.
#include "core/Alertas.h"
#include "support/BancoTeste.h"

namespace {

// The fixture fixes "today" at 10/12/2026, so the ages, periods and dates in the expected lines
// are constant.
class AlertasTeste : public BancoTeste {
protected:
    const QDate hoje{2026, 12, 10};

    // This finds a group by its title. If the group is missing, it records a failure and returns
    // an empty group, so the comparisons of lines fail instead of crashing.
    Alertas::Grupo grupo(const QList<Alertas::Grupo> &gs, const char *titulo)
    {
        for (const auto &g : gs)
            if (g.titulo == QString::fromUtf8(titulo))
                return g;
        ADD_FAILURE() << "grupo ausente: " << titulo;
        return {};
    }
};

} // namespace

TEST_F(AlertasTeste, GruposDoDiaNaOrdemComSuasLinhas)
{
    ConexaoBanco &b = banco();
    // Born 10/12/1980, she turns 46 today; she also has a reminder, so she appears in the
    // reminders group.
    b.executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, DATA_NASC, EXCLUIDO, LEMBRETE) VALUES (10, 'ANA SOUZA', ?, 'N', 'Prefere andar alto')"),
               {QDate(1980, 12, 10)});
    // Same birthday, but EXCLUIDO 'S', so she must not be listed.
    b.executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, DATA_NASC, EXCLUIDO) VALUES (11, 'BLOQUEADO', ?, 'S')"),
               {QDate(1990, 12, 10)});
    b.executar(QStringLiteral("INSERT INTO UH (ID_UH, NUMERO, ID_TIPO_UH) VALUES (5, '105', 1)"));
    // three reserved days, today the second one: listed with its whole period
    b.executar(QStringLiteral("INSERT INTO RESERVA (ID_RESERVA, ID_CLIENTE, ID_UH, DATA_ENTRADA, DATA_SAIDA, QTD_PESSOAS) "
                              "VALUES (1, 10, 5, ?, ?, 2)"),
               {hoje.addDays(-1), hoje.addDays(1)});
    // One RESERVA_UH row for each day from 9 to 11 December, yet the expected output has a single
    // line for the whole period.
    for (int d = -1; d <= 1; ++d)
        b.executar(QStringLiteral("INSERT INTO RESERVA_UH (ID_RESERVA, ID_UH, DATA_ENTRADA) VALUES (1, 5, ?)"), {hoje.addDays(d)});
    // Born in 2000, so 26 on 10/12/2026.
    b.executar(QStringLiteral("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, CPF, NASCIMENTO) VALUES (3, 'CARLOS', 'x', ?)"),
               {QDate(2000, 12, 10)});
    b.executar(QStringLiteral("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, CPF, NASCIMENTO) VALUES (4, 'DEMITIDO', 'x', ?)"),
               {QDate(2001, 12, 10)});
    // The ANULACAO row marks DEMITIDO as removed, so his birthday is left out.
    b.executar(QStringLiteral("INSERT INTO ANULACAO (ID_FUNCIONARIO) VALUES (4)"));
    // AGUA has stock 2, below its minimum of 5, so it is listed; SUCO DA CASA, made in-house
    // ('S'), is not, despite its stock of 0.
    b.executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (DESCRICAO, VALOR, ID_PDV, ESTOQUE, MINIMO, FAB_PROPRIA) VALUES ('AGUA', 3, 1, 2, 5, 'N')"));
    b.executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (DESCRICAO, VALOR, ID_PDV, ESTOQUE, MINIMO, FAB_PROPRIA) VALUES ('SUCO DA CASA', 3, 1, 0, 5, 'S')"));
    // Stock 3 equals AVISAR 3 and is still listed, so reaching the limit counts.
    b.executar(QStringLiteral("INSERT INTO ITEM (DESCRICAO, ESTOQUE, AVISAR) VALUES ('TOALHA', 3, 3)"));
    // This closed stay ended two days ago; its note of 1234.5 appears as "R$ 1.234,50" since
    // 08/12/2026.
    b.executar(QStringLiteral("INSERT INTO WALK_IN (ID_WALK_IN, ID_CLIENTE, ID_UH, DATA_ENTRADA, DATA_SAIDA, BAIXA) VALUES (7, 10, 5, ?, ?, 'S')"),
               {hoje.addDays(-5), hoje.addDays(-2)});
    b.executar(QStringLiteral("INSERT INTO NOTA (ID_ENTRADA, VALOR) VALUES (7, 1234.5)"));

    // True asks for the bills group; with false (below) it is dropped, leaving 6 groups.
    const auto gs = Alertas::montar(DM->Conexao, hoje, true);
    QStringList titulos;
    for (const auto &g : gs)
        titulos << g.titulo;
    // Titles end in "(". The test for legenda() shows the count and the closing parenthesis being
    // appended.
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Reservas Programadas ("), QStringLiteral("Clientes Aniversariantes ("),
                                    QStringLiteral("Funcionários Aniversariantes ("), QStringLiteral("Produtos em Final de Estoque ("),
                                    QStringLiteral("Itens de Estoque em Final de Estoque ("),
                                    QStringLiteral("Notas Pendentes a Receber ("), QStringLiteral("Lembretes para Clientes (")}));
    EXPECT_EQ(grupo(gs, "Reservas Programadas (").linhas,
              QStringList{QStringLiteral("UH 105 - ANA SOUZA (De: 09/12/2026 a 11/12/2026)")});
    EXPECT_EQ(grupo(gs, "Clientes Aniversariantes (").linhas, QStringList{QStringLiteral("ANA SOUZA (46 anos)")});
    EXPECT_EQ(grupo(gs, "Funcionários Aniversariantes (").linhas, QStringList{QStringLiteral("CARLOS (26 anos)")});
    EXPECT_EQ(grupo(gs, "Produtos em Final de Estoque (").linhas, QStringList{QStringLiteral("AGUA (HOSPEDAGEM) -> (2)")});
    EXPECT_EQ(grupo(gs, "Itens de Estoque em Final de Estoque (").linhas, QStringList{QStringLiteral("TOALHA -> (3)")});
    EXPECT_EQ(grupo(gs, "Notas Pendentes a Receber (").linhas,
              QStringList{QStringLiteral("ANA SOUZA (R$ 1.234,50) -> (Desde: 08/12/2026)")});
    EXPECT_EQ(grupo(gs, "Lembretes para Clientes (").linhas, QStringList{QStringLiteral("ANA SOUZA (Prefere andar alto)")});
    EXPECT_EQ(grupo(gs, "Reservas Programadas (").legenda(), QStringLiteral("Reservas Programadas (1)"));

    // Without MOVIMENTOS the bills group is missing.
    EXPECT_EQ(Alertas::montar(DM->Conexao, hoje, false).size(), 6);
}

// Born on 29 February: in the day's alerts once a year, on the 28th when the
// year has no 29th, customers and employees alike.
TEST_F(AlertasTeste, VinteENoveDeFevereiroUmaVezPorAno)
{
    // Born 29/02/2000; in a year without that day, the birthday is shown on the 28th.
    banco().executar(QStringLiteral("INSERT INTO CLIENTE (NOME, DATA_NASC) VALUES ('BISSEXTO', ?)"), {QDate(2000, 2, 29)});
    banco().executar(QStringLiteral("INSERT INTO CLIENTE (NOME, DATA_NASC) VALUES ('VINTE E OITO', ?)"), {QDate(1990, 2, 28)});
    banco().executar(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF, NASCIMENTO) VALUES ('BISSEXTA', 'x', ?)"),
                     {QDate(1996, 2, 29)});
    const struct {
        QDate dia;
        QStringList clientes, funcionarios;
    } casos[] = {
        {QDate(2027, 2, 27), {}, {}},
        {QDate(2027, 2, 28), {"VINTE E OITO (37 anos)", "BISSEXTO (27 anos)"}, {"BISSEXTA (31 anos)"}},
        {QDate(2027, 3, 1), {}, {}},
        {QDate(2028, 2, 28), {"VINTE E OITO (38 anos)"}, {}},
        {QDate(2028, 2, 29), {"BISSEXTO (28 anos)"}, {"BISSEXTA (32 anos)"}},
        {QDate(2028, 3, 1), {}, {}},
    };
    for (const auto &c : casos) {
        // The date in ISO form names the failing case.
        SCOPED_TRACE(c.dia.toString(Qt::ISODate).toStdString());
        // The ages traced: on 28/02/2027, 1990 gives 37, 2000 gives 27 and 1996 gives 31; on
        // 29/02/2028, 2000 gives 28.
        const auto gs = Alertas::montar(DM->Conexao, c.dia, false);
        EXPECT_EQ(grupo(gs, "Clientes Aniversariantes (").linhas, c.clientes);
        EXPECT_EQ(grupo(gs, "Funcionários Aniversariantes (").linhas, c.funcionarios);
    }
    // the customer seeded without a birth date (01/01/1900) is never listed
    EXPECT_EQ(Alertas::montar(DM->Conexao, QDate(2027, 1, 1), false)[1].linhas.size(), 0);
    // The header puts the date in dd/MM/yyyy between fixed runs of dashes.
    EXPECT_EQ(Alertas::cabecalho(QDate(2027, 1, 1)),
              QStringLiteral("------------------------- Alertas para Hoje (01/01/2027) -------------------------"));
}
