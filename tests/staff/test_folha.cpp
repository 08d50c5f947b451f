// The monthly payroll: the due day, the contribution with its ceiling, the
// generation and regeneration of a month, the refusals that write nothing,
// and the payroll sheet and payslips read on the report model.
#include "base/Relatorio.h"
#include "staff/FolhaPagamento.h"
#include "ApoioFolha.h"

using namespace FolhaPagamento;

namespace {

// Fixture for payroll generation and the payroll reports, on FolhaTeste; its helpers count entries
// and flatten report bands into strings that are easy to compare.
class Folha : public FolhaTeste {
protected:
    // Counts the entries with a given description whose due date falls in the given month and
    // year.
    qint64 contarMes(int mes, int ano, const QString &descricao)
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO WHERE DESCRICAO = ? AND "
                                     "EXTRACT(MONTH FROM DATA_VENC) = ? AND EXTRACT(YEAR FROM DATA_VENC) = ?"),
                      {descricao, mes, ano});
    }
    // The detail rows of a report as "cell|cell|...".
    static QStringList detalhes(const Relatorio &r)
    {
        // Each detail band becomes its cells joined by "|"; empty cells stay as empty fields, e.g.
        // "998|I.N.S.S.|9,00||135,00".
        QStringList l;
        for (const Relatorio::Banda &b : r.bandas())
            if (b.tipo == Relatorio::TipoBanda::Detalhe) {
                QStringList c;
                for (const Relatorio::Celula &x : b.celulas)
                    c << x.texto;
                l << c.join(QLatin1Char('|'));
            }
        return l;
    }
    // Band text, followed by "|" and the first cell's text when the band has cells, e.g. "INSS
    // R$|799,49".
    static QStringList textos(const Relatorio &r, Relatorio::TipoBanda tipo)
    {
        QStringList l;
        for (const Relatorio::Banda &b : r.bandas())
            if (b.tipo == tipo)
                l << b.texto + (b.celulas.isEmpty() ? QString() : QLatin1Char('|') + b.celulas.value(0).texto);
        return l;
    }
};

// The due day is capped at 30, and at 28 in February even in a leap year: 31 in May gives 30/05,
// 30 in February 2024 gives 28/02. Day 0 or month 13 give a null date.
TEST_F(Folha, VencimentoAjustadoAoMes)
{
    struct Caso {
        int dia, mes, ano;
        QDate esperado;
    };
    const Caso casos[] = {
        {31, 2, 2025, QDate(2025, 2, 28)}, {31, 4, 2025, QDate(2025, 4, 30)}, {31, 5, 2025, QDate(2025, 5, 30)},
        {30, 2, 2024, QDate(2024, 2, 28)}, {29, 3, 2025, QDate(2025, 3, 29)}, {5, 3, 2025, QDate(2025, 3, 5)},
        {0, 3, 2025, QDate()},             {5, 13, 2025, QDate()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(vencimento(c.dia, c.mes, c.ano), c.esperado) << c.dia << "/" << c.mes;
}

TEST_F(Folha, GeracaoDaTabelaDeSalariosETaxas)
{
    // Day 31 set in the settings, so February's entries fall due on 28/02.
    parametro(QStringLiteral("DATAFOLHAPAG"), 31);
    struct Caso {
        const char *nome, *salario, *inss;
        QStringList esperado; // for February 2025
    };
    // Contribution is salary × rate, rounded to the cent, with a ceiling: 3000 × 9% = 270,00;
    // 1000,50 × 9% = 90,045, giving 90,05; 5000 × 11% = 550 is held at 457,49, which equals 4159 ×
    // 11%. A 0% rate writes no contribution entry.
    const Caso casos[] = {
        {"ANA", "3000.00", "9", {"+|SALARIO CONTRATUAL|3.000,00|28/02/2025", "-|I.N.S.S.|270,00|28/02/2025"}},
        {"BIA", "5000.00", "11", {"+|SALARIO CONTRATUAL|5.000,00|28/02/2025", "-|I.N.S.S.|457,49|28/02/2025"}},
        {"CIDA", "4159.00", "11", {"+|SALARIO CONTRATUAL|4.159,00|28/02/2025", "-|I.N.S.S.|457,49|28/02/2025"}},
        {"DINA", "1000.50", "9", {"+|SALARIO CONTRATUAL|1.000,50|28/02/2025", "-|I.N.S.S.|90,05|28/02/2025"}},
        {"EVA", "2500.00", "0", {"+|SALARIO CONTRATUAL|2.500,00|28/02/2025"}},
    };
    QList<qint64> chaves;
    for (const Caso &c : casos)
        chaves << funcionario(QString::fromUtf8(c.nome), QString::fromLatin1(c.salario), QString::fromLatin1(c.inss));
    // A deleted employee is left out of the generation and of the count.
    const qint64 excluido = funcionario(QStringLiteral("FABIO"), QStringLiteral("900.00"), QStringLiteral("8"));
    excluirFuncionario(excluido);

    const Geracao g = gerar(DM->Conexao, 2, 2025);
    EXPECT_EQ(g.situacao, Geracao::Situacao::Gerada);
    EXPECT_EQ(g.mensagem, kMsgGerada);
    EXPECT_EQ(g.funcionarios, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(entradas(chaves[i]), casos[i].esperado) << casos[i].nome;
    EXPECT_TRUE(entradas(excluido).isEmpty());
    // April and May with the same day: the 30th.
    ASSERT_EQ(gerar(DM->Conexao, 4, 2025).situacao, Geracao::Situacao::Gerada);
    ASSERT_EQ(gerar(DM->Conexao, 5, 2025).situacao, Geracao::Situacao::Gerada);
    // EVA's entries after February, due on the 30th in both April and May because of the cap.
    EXPECT_EQ(entradas(chaves[4]).mid(1), (QStringList{"+|SALARIO CONTRATUAL|2.500,00|30/04/2025",
                                                        "+|SALARIO CONTRATUAL|2.500,00|30/05/2025"}));
    // The generation writes no log line.
    EXPECT_TRUE(logs().isEmpty());
}

TEST_F(Folha, SegundaGeracaoPerguntaEAlcancaSoOsQueFaltam)
{
    const qint64 ana = funcionario(QStringLiteral("ANA"), QStringLiteral("2000.00"), QStringLiteral("9"));
    ASSERT_EQ(gerar(DM->Conexao, 3, 2025).funcionarios, 1);
    // A second plain run for the same month asks for confirmation through kMsgRegerar and writes
    // nothing: ANA still has two entries.
    const Geracao de_novo = gerar(DM->Conexao, 3, 2025);
    EXPECT_EQ(de_novo.situacao, Geracao::Situacao::JaGerada);
    EXPECT_EQ(de_novo.mensagem, kMsgRegerar);
    // Hired after the month was generated: only she gets entries, without the question.
    const qint64 bia = funcionario(QStringLiteral("BIA"), QStringLiteral("1500.00"), QStringLiteral("0"));
    const Geracao g = gerar(DM->Conexao, 3, 2025);
    EXPECT_EQ(g.situacao, Geracao::Situacao::Gerada);
    EXPECT_EQ(g.funcionarios, 1);
    EXPECT_EQ(entradas(ana).size(), 2);
    EXPECT_EQ(entradas(bia), QStringList{"+|SALARIO CONTRATUAL|1.500,00|05/03/2025"});
    // A salary entry deleted on the payments screen still counts as generated.
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO_PAGAMENTO SET EXCLUIDO = 'S' WHERE ID_FUNCIONARIO_PAGAMENTO = ?"),
                     {bia});
    EXPECT_EQ(gerar(DM->Conexao, 3, 2025).situacao, Geracao::Situacao::JaGerada);
}

TEST_F(Folha, RegeracaoTrocaOsLancamentosGeradosEGuardaOsPagos)
{
    const qint64 ana = funcionario(QStringLiteral("ANA"), QStringLiteral("2000.00"), QStringLiteral("9"));
    const qint64 bia = funcionario(QStringLiteral("BIA"), QStringLiteral("3000.00"), QStringLiteral("9"));
    // March 2024 is generated as well, to show that regenerating March 2025 leaves other years
    // alone.
    ASSERT_EQ(gerar(DM->Conexao, 3, 2025).funcionarios, 2);
    ASSERT_EQ(gerar(DM->Conexao, 3, 2024).funcionarios, 2);
    const QDate dia(2025, 3, 12);
    // Typed entries: after regeneration the plain GRATIFICAÇÃO is gone, GRATIFICAÇÃO DE NATAL
    // stays, and the IRRF entry, passed with "S", is gone too.
    lancamento(ana, QStringLiteral("+"), dia, QStringLiteral("GRATIFICAÇÃO"), QStringLiteral("150.00"));
    lancamento(ana, QStringLiteral("+"), dia, QStringLiteral("GRATIFICAÇÃO DE NATAL"), QStringLiteral("80.00"));
    lancamento(ana, QStringLiteral("-"), dia, QStringLiteral("IRRF"), QStringLiteral("10.00"), {}, QStringLiteral("S"));
    // Bia's salary was paid: it stays, and she receives nothing new.
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO_PAGAMENTO SET DATA_PAG = '2025-03-05' WHERE "
                                    "ID_FUNCIONARIO_PAGAMENTO = ? AND DESCRICAO = 'SALARIO CONTRATUAL' AND "
                                    "DATA_VENC = '2025-03-05'"),
                     {bia});
    // ANA's raise shows up in the regenerated month: 2200 salary and 2200 × 9% = 198,00
    // contribution.
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET SALARIO_BASE = 2200 WHERE ID_FUNCIONARIO = ?"), {ana});

    // The fourth argument asks for regeneration; only ANA is regenerated, because BIA's salary for
    // the month is paid.
    const Geracao g = gerar(DM->Conexao, 3, 2025, true);
    EXPECT_EQ(g.situacao, Geracao::Situacao::Gerada);
    EXPECT_EQ(g.mensagem, kMsgGerada);
    EXPECT_EQ(g.funcionarios, 1);
    EXPECT_EQ(entradas(ana),
              (QStringList{"+|SALARIO CONTRATUAL|2.000,00|05/03/2024", "-|I.N.S.S.|180,00|05/03/2024",
                           "+|GRATIFICAÇÃO DE NATAL|80,00|12/03/2025", "+|SALARIO CONTRATUAL|2.200,00|05/03/2025",
                           "-|I.N.S.S.|198,00|05/03/2025"}));
    // ...and keeps her unpaid contribution: nothing writes it back.
    EXPECT_EQ(entradas(bia), (QStringList{"+|SALARIO CONTRATUAL|3.000,00|05/03/2025", "-|I.N.S.S.|270,00|05/03/2025",
                                          "+|SALARIO CONTRATUAL|3.000,00|05/03/2024", "-|I.N.S.S.|270,00|05/03/2024"}));
    // the deleted IRRF row went as well
    EXPECT_EQ(contarMes(3, 2025, QStringLiteral("IRRF")), 0);
}

TEST_F(Folha, RecusasNaoGravamNada)
{
    const qint64 ana = funcionario(QStringLiteral("ANA"), QStringLiteral("2000.00"), QStringLiteral("9"));
    // Day 0 in the settings.
    parametro(QStringLiteral("DATAFOLHAPAG"), 0);
    Geracao g = gerar(DM->Conexao, 3, 2025);
    EXPECT_EQ(g.situacao, Geracao::Situacao::Recusada);
    EXPECT_EQ(g.mensagem, kMsgDiaInvalido);
    parametro(QStringLiteral("DATAFOLHAPAG"), 5);
    // An employee with a negative salary stops the whole month, also a
    // regeneration.
    ASSERT_EQ(gerar(DM->Conexao, 3, 2025).funcionarios, 1);
    // A negative salary refuses the whole month, plain or regenerated, with a message naming the
    // employee; ANA's entries are identical afterwards, so the check comes before any write.
    funcionario(QStringLiteral("ZECA"), QStringLiteral("-1"), QStringLiteral("9"));
    const QStringList antes = entradas(ana);
    for (bool regerar : {false, true}) {
        g = gerar(DM->Conexao, 3, 2025, regerar);
        EXPECT_EQ(g.situacao, Geracao::Situacao::Recusada);
        EXPECT_EQ(g.mensagem, mensagemSemSalario(QStringLiteral("ZECA")));
        EXPECT_EQ(entradas(ana), antes);
    }
    // A month that does not exist.
    EXPECT_EQ(gerar(DM->Conexao, 13, 2025).mensagem, kMsgMesInvalido);
    // Two rows in total: ANA's salary and contribution from the successful run, and nothing from
    // the refusals.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO")), 2);
}

TEST_F(Folha, SalarioZeroGeraLancamentoZeroSemContribuicao)
{
    // Commission-only staff: a 0,00 salary entry and no contribution, and
    // the others' month is generated, regeneration included.
    const qint64 ana = funcionario(QStringLiteral("ANA"), QStringLiteral("2000.00"), QStringLiteral("9"));
    // A 0 salary is accepted; it writes a 0,00 salary entry and no contribution, and regeneration
    // does the same.
    const qint64 zeca = funcionario(QStringLiteral("ZECA"), QStringLiteral("0"), QStringLiteral("9"));
    Geracao g = gerar(DM->Conexao, 3, 2025);
    EXPECT_EQ(g.situacao, Geracao::Situacao::Gerada);
    EXPECT_EQ(g.mensagem, kMsgGerada);
    EXPECT_EQ(g.funcionarios, 2);
    EXPECT_EQ(entradas(ana), (QStringList{"+|SALARIO CONTRATUAL|2.000,00|05/03/2025", "-|I.N.S.S.|180,00|05/03/2025"}));
    EXPECT_EQ(entradas(zeca), QStringList{"+|SALARIO CONTRATUAL|0,00|05/03/2025"});
    g = gerar(DM->Conexao, 3, 2025, true);
    EXPECT_EQ(g.situacao, Geracao::Situacao::Gerada);
    EXPECT_EQ(g.funcionarios, 2);
    EXPECT_EQ(entradas(zeca), QStringList{"+|SALARIO CONTRATUAL|0,00|05/03/2025"});
}

TEST_F(Folha, RegeracaoSemNadaAGerarPerguntaDeNovo)
{
    // Every salary entry of the month paid: nothing is generated and the
    // month is still the generated one, so the question comes again.
    const qint64 ana = funcionario(QStringLiteral("ANA"), QStringLiteral("2000.00"), QStringLiteral("9"));
    ASSERT_EQ(gerar(DM->Conexao, 3, 2025).funcionarios, 1);
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO_PAGAMENTO SET DATA_PAG = '2025-03-06' "
                                    "WHERE DESCRICAO = 'SALARIO CONTRATUAL'"));
    // With every salary of the month paid, regeneration generates no one, and the result is again
    // JaGerada with the question, not Gerada.
    const Geracao g = gerar(DM->Conexao, 3, 2025, true);
    EXPECT_EQ(g.situacao, Geracao::Situacao::JaGerada);
    EXPECT_EQ(g.mensagem, kMsgRegerar);
    EXPECT_EQ(g.funcionarios, 0);
    // the paid salary stays, and so does the unpaid contribution nothing writes back
    EXPECT_EQ(entradas(ana), (QStringList{"+|SALARIO CONTRATUAL|2.000,00|05/03/2025", "-|I.N.S.S.|180,00|05/03/2025"}));
}

// A filtered view pays part of a month ("Descrição" SALARIO: the salary
// alone). Regenerating the month writes nothing back for that employee, so
// it deletes nothing of hers: the contribution and the typed entries she
// still owes stay. The employee not paid is generated anew.
TEST_F(Folha, RegeracaoGuardaOMesDeQuemRecebeuEmParte)
{
    // The cash is opened with 5000 so paying ANA's 2000 salary can be checked against it: 5000 −
    // 2000 = 3.000,00.
    abrirCaixa(QStringLiteral("5000"));
    const qint64 ana = funcionario(QStringLiteral("ANA"), QStringLiteral("2000.00"), QStringLiteral("9"));
    const qint64 bia = funcionario(QStringLiteral("BIA"), QStringLiteral("3000.00"), QStringLiteral("9"));
    // Cida's contribution came paid with the data: a new one would charge it twice.
    const qint64 cida = funcionario(QStringLiteral("CIDA"), QStringLiteral("1000.00"), QStringLiteral("9"));
    ASSERT_EQ(gerar(DM->Conexao, 3, 2025).funcionarios, 3);
    // CIDA's contribution is marked paid, so regeneration has to keep her month, or the
    // contribution would be charged twice.
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO_PAGAMENTO SET DATA_PAG = '2025-03-05' "
                                    "WHERE ID_FUNCIONARIO_PAGAMENTO = ? AND DESCRICAO = 'I.N.S.S.'"),
                     {cida});
    for (const qint64 f : {ana, bia})
        lancamento(f, QStringLiteral("+"), QDate(2025, 3, 12), QStringLiteral("GRATIFICAÇÃO"), QStringLiteral("150.00"));

    // The "Descrição" filter with SALARIO returns the salary entries; keeping ANA's gives a single
    // row, so only her salary is paid.
    QList<PagamentoFuncionarios::Lancamento> vista;
    const PagamentoFuncionarios::Consulta c =
        PagamentoFuncionarios::consulta(PagamentoFuncionarios::Filtro::Descricao, QStringLiteral("SALARIO"));
    for (const Linha &l : banco().lerTodas(c.sql, c.valores))
        if (l.inteiro(QStringLiteral("ID_FUNCIONARIO_PAGAMENTO")) == ana)
            vista << PagamentoFuncionarios::deLinha(l);
    ASSERT_EQ(vista.size(), 1);
    ASSERT_TRUE(PagamentoFuncionarios::pagar(DM->Conexao, vista, QStringLiteral("ANA")).feito);
    ASSERT_EQ(caixa(), QStringLiteral("3.000,00"));
    const QStringList anaAntes = entradas(ana), cidaAntes = entradas(cida);
    // Every salary is raised by 200 before regenerating; only BIA takes it (3200 and 3200 × 9% =
    // 288,00). ANA and CIDA each have a paid entry, so their months are kept as they were.
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET SALARIO_BASE = SALARIO_BASE + 200"));

    const Geracao g = gerar(DM->Conexao, 3, 2025, true);
    EXPECT_EQ(g.situacao, Geracao::Situacao::Gerada);
    EXPECT_EQ(g.funcionarios, 1);
    EXPECT_EQ(anaAntes, (QStringList{"+|SALARIO CONTRATUAL|2.000,00|05/03/2025", "-|I.N.S.S.|180,00|05/03/2025",
                                     "+|GRATIFICAÇÃO|150,00|12/03/2025"}));
    EXPECT_EQ(entradas(ana), anaAntes);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO WHERE ID_FUNCIONARIO_PAGAMENTO = ? "
                                    "AND DATA_PAG IS NOT NULL"),
                     {ana}),
              1);
    EXPECT_EQ(entradas(cida), cidaAntes);
    EXPECT_EQ(entradas(bia), (QStringList{"+|SALARIO CONTRATUAL|3.200,00|05/03/2025", "-|I.N.S.S.|288,00|05/03/2025"}));
    // Regeneration does not touch the cash.
    EXPECT_EQ(caixa(), QStringLiteral("3.000,00"));
}

// What counts as paid and as a salary when the month is generated again:
// an entry deleted on the payments screen after it was paid (its money
// given back) is not there; a salary of the older description is a salary
// like the one generated now, paid or not.
TEST_F(Folha, RegeracaoComPagoExcluidoESalarioDaDescricaoAntiga)
{
    const QDate venc(2025, 3, 5), pagoEm(2025, 3, 6);
    const qint64 ana = funcionario(QStringLiteral("ANA"), QStringLiteral("2000.00"), QStringLiteral("9"));
    ASSERT_EQ(gerar(DM->Conexao, 3, 2025).funcionarios, 1);
    // Ana's contribution paid, then deleted on the payments screen.
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO_PAGAMENTO SET DATA_PAG = ?, EXCLUIDO = 'S' "
                                    "WHERE ID_FUNCIONARIO_PAGAMENTO = ? AND DESCRICAO = 'I.N.S.S.'"),
                     {pagoEm, ana});
    // Bia's month came from an older version: its salary paid, its contribution not.
    const qint64 bia = funcionario(QStringLiteral("BIA"), QStringLiteral("3000.00"), QStringLiteral("9"));
    // Old descriptions: FOLHA DE PAGAMENTO MENSAL counts as a salary. BIA's paid one keeps her
    // month, DESCONTO MENSAL INSS included.
    lancamento(bia, QStringLiteral("+"), venc, QStringLiteral("FOLHA DE PAGAMENTO MENSAL"), QStringLiteral("3000.00"),
               pagoEm);
    lancamento(bia, QStringLiteral("-"), venc, QStringLiteral("DESCONTO MENSAL INSS"), QStringLiteral("270.00"));
    // Cida's too, nothing of it paid.
    const qint64 cida = funcionario(QStringLiteral("CIDA"), QStringLiteral("1000.00"), QStringLiteral("9"));
    // CIDA's unpaid old-description salary makes the month count as generated on a plain run, and
    // regeneration replaces it: 1000 salary and 90,00 contribution.
    lancamento(cida, QStringLiteral("+"), venc, QStringLiteral("FOLHA DE PAGAMENTO MENSAL"), QStringLiteral("900.00"));
    const QStringList biaAntes = entradas(bia);

    // A plain run finds the month generated for all three.
    EXPECT_EQ(gerar(DM->Conexao, 3, 2025).situacao, Geracao::Situacao::JaGerada);
    EXPECT_EQ(entradas(bia), biaAntes);
    EXPECT_EQ(entradas(cida), QStringList{"+|FOLHA DE PAGAMENTO MENSAL|900,00|05/03/2025"});

    banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET SALARIO_BASE = 2200 WHERE ID_FUNCIONARIO = ?"), {ana});
    const Geracao g = gerar(DM->Conexao, 3, 2025, true);
    EXPECT_EQ(g.situacao, Geracao::Situacao::Gerada);
    // Two regenerated employees: ANA and CIDA.
    EXPECT_EQ(g.funcionarios, 2);
    EXPECT_EQ(entradas(ana), (QStringList{"+|SALARIO CONTRATUAL|2.200,00|05/03/2025", "-|I.N.S.S.|198,00|05/03/2025"}));
    // the deleted payment stays in the book as it was
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO WHERE ID_FUNCIONARIO_PAGAMENTO = ? "
                                    "AND EXCLUIDO = 'S' AND DATA_PAG IS NOT NULL"),
                     {ana}),
              1);
    EXPECT_EQ(entradas(bia), biaAntes);
    EXPECT_EQ(entradas(cida), (QStringList{"+|SALARIO CONTRATUAL|1.000,00|05/03/2025", "-|I.N.S.S.|90,00|05/03/2025"}));
    // On the sheet every employee has one salary.
    EXPECT_EQ(detalhes(relatorioFolha(DM->Conexao, 3, 2025)),
              (QStringList{"ANA|2.200,00|0,00|0,00|198,00|2.002,00", "BIA|3.000,00|0,00|0,00|270,00|2.730,00",
                           "CIDA|1.000,00|0,00|0,00|90,00|910,00"}));
}

TEST_F(Folha, FolhaComGratificacaoAdiantamentoEContribuicao)
{
    // The five columns come from the month's entries: the salary entry, the
    // other credits, the other discounts (an entry without description
    // among them) and the contribution entry.
    const qint64 ana = funcionario(QStringLiteral("ANA"), QStringLiteral("2000.00"), QStringLiteral("9"));
    ASSERT_EQ(gerar(DM->Conexao, 3, 2025).funcionarios, 1);
    lancamento(ana, QStringLiteral("+"), QDate(2025, 3, 15), QStringLiteral("GRATIFICAÇÃO"), QStringLiteral("150.00"));
    lancamento(ana, QStringLiteral("-"), QDate(2025, 3, 12), QStringLiteral("ADIANTAMENTO"), QStringLiteral("300.00"));
    // Entries with no description are written straight to the table; they count as other credits
    // or discounts.
    for (const char *tipo : {"+", "-"})
        banco().executar(QStringLiteral("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, "
                                        "VALOR) VALUES (?, '2025-03-20', ?, ?)"),
                         {ana, QString::fromLatin1(tipo), QString::fromLatin1(*tipo == '+' ? "25" : "5")});
    // Extras 150 + 25 = 175; discounts 300 + 5 = 305; net 2000 + 175 − 305 − 180 = 1.690,00.
    const Relatorio r = relatorioFolha(DM->Conexao, 3, 2025);
    EXPECT_EQ(detalhes(r), QStringList{"ANA|2.000,00|175,00|305,00|180,00|1.690,00"});
    EXPECT_EQ(textos(r, Relatorio::TipoBanda::Resumo),
              (QStringList{"Salário Base R$|2.000,00", "Extras R$|175,00", "Descontos R$|305,00", "INSS R$|180,00",
                           "Valor Líquido R$|1.690,00"}));
}

TEST_F(Folha, SemFuncionarioVivoARegeracaoNaoPerguntaDeNovo)
{
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    // With ANA deleted, a plain run reports the month as already generated, while regeneration
    // succeeds with kMsgSemFuncionarios.
    excluirFuncionario(ana);
    EXPECT_EQ(gerar(DM->Conexao, 3, 2025).situacao, Geracao::Situacao::JaGerada);
    const Geracao g = gerar(DM->Conexao, 3, 2025, true);
    EXPECT_EQ(g.situacao, Geracao::Situacao::Gerada);
    EXPECT_EQ(g.mensagem, kMsgSemFuncionarios);
}

TEST_F(Folha, FolhaEmCentavos)
{
    const qint64 ana = funcionario(QStringLiteral("ANA"), QStringLiteral("2000.00"), QStringLiteral("9"));
    const qint64 bia = funcionario(QStringLiteral("BIA"), QStringLiteral("5000.00"), QStringLiteral("11"));
    funcionario(QStringLiteral("CIDA"), QStringLiteral("1800.00"), QStringLiteral("9"));
    ASSERT_EQ(gerar(DM->Conexao, 3, 2025).funcionarios, 3);
    lancamento(ana, QStringLiteral("+"), QDate(2025, 3, 20), QStringLiteral("HORAS EXTRAS"), QStringLiteral("150.00"));
    // The expense entry counts as a discount, 12,50. The VALE entry passed with "S" is left out of
    // the sheet.
    lancamento(bia, QStringLiteral("-"), QDate(2025, 3, 2), QStringLiteral("Despesa Avulsa Cód. 7 - AGUA"),
               QStringLiteral("12.50"));
    lancamento(bia, QStringLiteral("-"), QDate(2025, 3, 3), QStringLiteral("VALE"), QStringLiteral("100.00"), {},
               QStringLiteral("S"));
    // Cida's salary was deleted on the payments screen.
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO_PAGAMENTO SET EXCLUIDO = 'S' WHERE DESCRICAO = "
                                    "'SALARIO CONTRATUAL' AND VALOR = 1800"));

    // BIA's net is 5000 − 12,50 − 457,49 = 4.530,01. CIDA's deleted salary gives 0,00, while her
    // contribution, 1800 × 9% = 162,00, still counts, so her net is −162,00.
    const Relatorio r = relatorioFolha(DM->Conexao, 3, 2025);
    EXPECT_EQ(r.titulo(), QStringLiteral("Folha de Pagamento Mensal"));
    EXPECT_EQ(r.linhaOpcoes(), QStringLiteral("(MARÇO / 2025)"));
    EXPECT_EQ(detalhes(r), (QStringList{"ANA|2.000,00|150,00|0,00|180,00|1.970,00",
                                        "BIA|5.000,00|0,00|12,50|457,49|4.530,01",
                                        "CIDA|0,00|0,00|0,00|162,00|-162,00"}));
    // Totals: 2000 + 5000 + 0 = 7.000,00; INSS 180 + 457,49 + 162 = 799,49; net 1970 + 4530,01 −
    // 162 = 6.338,01.
    EXPECT_EQ(textos(r, Relatorio::TipoBanda::Resumo),
              (QStringList{"Salário Base R$|7.000,00", "Extras R$|150,00", "Descontos R$|12,50", "INSS R$|799,49",
                           "Valor Líquido R$|6.338,01"}));
    // The signature text band holds the name preceded by spaces.
    EXPECT_TRUE(textos(r, Relatorio::TipoBanda::Texto).contains(QStringLiteral("           BIA")));

    // A month without entries: every amount 0,00.
    const Relatorio vazio = relatorioFolha(DM->Conexao, 4, 2025);
    EXPECT_EQ(detalhes(vazio), (QStringList{"ANA|0,00|0,00|0,00|0,00|0,00", "BIA|0,00|0,00|0,00|0,00|0,00",
                                            "CIDA|0,00|0,00|0,00|0,00|0,00"}));
}

TEST_F(Folha, HoleriteComCodigosReferenciasEFgts)
{
    parametro(QStringLiteral("NOME_FANTASIA"), QStringLiteral("HOTEL ALVORADA"));
    parametro(QStringLiteral("CNPJ"), QStringLiteral("12.345.678/0001-95"));
    const qint64 ana = funcionario(QStringLiteral("ANA"), QStringLiteral("1500.00"), QStringLiteral("9"));
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET AGENCIA = '0123', CONTA = '45678-9', OBSERVACAO = "
                                    "'BANCO DO BRASIL' WHERE ID_FUNCIONARIO = ?"),
                     {ana});
    // January 2026 is generated: 1500 salary and 1500 × 9% = 135,00 contribution.
    ASSERT_EQ(gerar(DM->Conexao, 1, 2026).funcionarios, 1);
    lancamento(ana, QStringLiteral("-"), QDate(2026, 1, 8), QStringLiteral("VALE"), QStringLiteral("40.00"));

    // mesAnterior makes the payslip refer to the previous month, so January 2026 prints as
    // DEZEMBRO - 2025.
    OpcoesHolerite o;
    o.de = QDate(2026, 1, 1);
    o.ate = QDate(2026, 1, 31);
    o.mesReferencia = 1;
    o.anoReferencia = 2026;
    o.mesAnterior = true;
    const Relatorio r = relatorioHolerites(DM->Conexao, o);
    EXPECT_EQ(contarHolerites(r), 1);
    // Salary reference 30,00, contribution reference 9,00 (the rate), other entries code 994 with
    // reference 1,00. Discounts 135 + 40 = 175,00 and net 1500 − 175 = 1.325,00.
    EXPECT_EQ(detalhes(r), (QStringList{"Cód.|Descrição|Referência|Vencimentos R$|Descontos R$",
                                        "1|SALARIO CONTRATUAL|30,00|1.500,00|", "998|I.N.S.S.|9,00||135,00",
                                        "994|VALE|1,00||40,00", "|Total de Vencimentos||1.500,00|",
                                        "|Total de Descontos|||175,00", "|Valor Líquido ->||1.325,00|"}));
    const QStringList t = textos(r, Relatorio::TipoBanda::Texto);
    EXPECT_TRUE(t.contains(QStringLiteral("HOTEL ALVORADA     CNPJ: 12.345.678/0001-95")));
    EXPECT_TRUE(t.contains(QStringLiteral("Referente a DEZEMBRO - 2025")));
    EXPECT_TRUE(t.contains(QStringLiteral("Dados Bancários - Agência: 0123 -  Conta: 45678-9 - BANCO DO BRASIL")));
    EXPECT_TRUE(t.contains(QStringLiteral("Salário Base: 1.500,00   Sal. Contr. INSS: 1.500,00   Base Cálc. F.G.T.S.: "
                                          "1.500,00")));
    // F.G.T.S. is 8% of 1500 = 120,00; the IRRF base is salary minus contribution, 1500 − 135 =
    // 1.365,00.
    EXPECT_TRUE(t.contains(QStringLiteral("F.G.T.S. do Mês: 120,00   Base Cálc. IRRF: 1.365,00   Faixa IRRF: -")));
}

TEST_F(Folha, CodigoEReferenciaPorDescricaoEFaixa)
{
    struct Caso {
        const char *descricao;
        qint64 salario;
        int codigo;
        qint64 referencia;
    };
    // Amounts in cents. Both salary descriptions give code 1 and reference 30,00. Both
    // contribution descriptions give code 998, with a reference that depends on the salary: up to
    // 1247,70 it is 8,00, up to 2079,50 it is 9,00, above that 11,00. Anything else gives 994 and
    // 1,00.
    const Caso casos[] = {
        {"FOLHA DE PAGAMENTO MENSAL", 100000, 1, 3000}, {"SALARIO CONTRATUAL", 900000, 1, 3000},
        {"I.N.S.S.", 124770, 998, 800},                 {"DESCONTO MENSAL INSS", 124771, 998, 900},
        {"I.N.S.S.", 207950, 998, 900},                 {"I.N.S.S.", 207951, 998, 1100},
        {"GRATIFICAÇÃO", 100000, 994, 100},
    };
    for (const Caso &c : casos) {
        const CodigoReferencia cr = codigoReferencia(QString::fromUtf8(c.descricao), Dinheiro::deCentavos(c.salario));
        EXPECT_EQ(cr.codigo, c.codigo) << c.descricao;
        EXPECT_EQ(cr.referencia.centavos(), c.referencia) << c.descricao << " " << c.salario;
    }
}

TEST_F(Folha, HoleritesPorChaveDuasViasEDoisADois)
{
    // Two employees named alike: each payslip holds only its own entries.
    const qint64 a1 = funcionario(QStringLiteral("JOSE SILVA"), QStringLiteral("1000.00"));
    const qint64 a2 = funcionario(QStringLiteral("JOSE SILVA"), QStringLiteral("2000.00"));
    ASSERT_EQ(gerar(DM->Conexao, 3, 2025).funcionarios, 2);
    OpcoesHolerite o;
    o.de = QDate(2025, 3, 1);
    o.ate = QDate(2025, 3, 31);
    o.mesReferencia = 3;
    o.anoReferencia = 2025;
    // Payslips are chosen by employee key, so of the two JOSE SILVA only the one with the 2000
    // salary is printed.
    o.funcionarios = {a2};
    Relatorio r = relatorioHolerites(DM->Conexao, o);
    EXPECT_EQ(contarHolerites(r), 1);
    EXPECT_TRUE(detalhes(r).contains(QStringLiteral("1|SALARIO CONTRATUAL|30,00|2.000,00|")));
    EXPECT_FALSE(detalhes(r).contains(QStringLiteral("1|SALARIO CONTRATUAL|30,00|1.000,00|")));
    // With two copies each, two employees give 2 × 2 = 4 payslips and four salary lines.
    o.duasVias = true;
    o.funcionarios = {a1, a2};
    r = relatorioHolerites(DM->Conexao, o);
    EXPECT_EQ(contarHolerites(r), 4);
    EXPECT_EQ(detalhes(r).filter(QStringLiteral("SALARIO CONTRATUAL")).size(), 4);

    // Keys are grouped in pairs; an odd count leaves the last one alone, and an empty list gives
    // no groups.
    EXPECT_EQ(doisADois({1, 2, 3, 4, 5}), (QList<QList<qint64>>{{1, 2}, {3, 4}, {5}}));
    EXPECT_TRUE(doisADois({}).isEmpty());
}

} // namespace
