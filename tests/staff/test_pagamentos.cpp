// The employees' book of entries: the list's searches and totals, the record
// form's checks, and the writes of paid entries that move the cash of the
// open shift together with the row (all or nothing).
#include "finance/Caixa.h"
#include "finance/ControleCaixa.h"
#include "finance/MovimentoFinanceiro.h"
#include "staff/PagamentoFuncionarios.h"
#include "ApoioFolha.h"
#include "base/RelatorioPintura.h"
#include "staff/FolhaPagamento.h"
#include "staff/UnitCadPagFuncionarios.h"
#include "staff/UnitPagFuncionarios.h"
#include "staff/UnitRelFolhaPagamento.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QProcess>
#include <QToolButton>

using namespace PagamentoFuncionarios;

namespace {

// Fixture on top of FolhaTeste for the payment tests: it adds small readers that run a built
// Consulta against the test database and a builder for the record form's input, so each test
// compares descriptions, totals and cash in a few lines.
class Pagamentos : public FolhaTeste {
protected:
    // Runs the query's SQL with its bound values and turns every row into a Lancamento through
    // deLinha, keeping the order the SQL returns, so ordering in a search is part of what the
    // tests check.
    QList<Lancamento> lerConsulta(const Consulta &c)
    {
        QList<Lancamento> r;
        for (const Linha &l : banco().lerTodas(c.sql, c.valores))
            r << deLinha(l);
        return r;
    }
    // Reduces a query's result to its descriptions in the same order; the search cases compare
    // these lists whole, order included.
    QStringList descricoes(const Consulta &c)
    {
        QStringList r;
        for (const Lancamento &l : lerConsulta(c))
            r << l.descricao;
        return r;
    }
    // Form input as the screen would hand it over: the value stays text so the form's own parsing
    // runs (for example "1.234,5"), and the due date is always 15/03/2025, which is why rows
    // written through it show 15/03/2025. credito false means a discount ("-"), true a credit
    // ("+").
    Dados dados(qint64 func, const QString &descricao, const QString &valor, bool credito = false)
    {
        Dados d;
        d.funcionario = func;
        d.vencimento = QDate(2025, 3, 15);
        d.credito = credito;
        d.descricao = descricao;
        d.valor = valor;
        return d;
    }
    // Re-reads the row by key and dereferences the result directly, so it is only called with keys
    // this test wrote. Reading again after each change gives the current row, not the snapshot an
    // earlier call saw.
    Lancamento lido(qint64 chave) { return *ler(DM->Conexao, chave); }
};

// Month totals for one employee: credits minus discounts, and a row marked with the trailing "S"
// or dated in another month stays out.
TEST_F(Pagamentos, TotaisDoMesDeUmFuncionario)
{
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    const qint64 bia = funcionario(QStringLiteral("BIA"));
    lancamento(ana, QStringLiteral("+"), QDate(2025, 3, 5), QStringLiteral("SALARIO CONTRATUAL"), QStringLiteral("1500"));
    lancamento(ana, QStringLiteral("-"), QDate(2025, 3, 5), QStringLiteral("I.N.S.S."), QStringLiteral("165"));
    lancamento(ana, QStringLiteral("-"), QDate(2025, 3, 20), QStringLiteral("VALE"), QStringLiteral("40"));
    lancamento(ana, QStringLiteral("-"), QDate(2025, 3, 21), QStringLiteral("VALE"), QStringLiteral("99"), {},
               QStringLiteral("S"));
    lancamento(ana, QStringLiteral("+"), QDate(2025, 4, 5), QStringLiteral("SALARIO CONTRATUAL"), QStringLiteral("1500"));
    lancamento(bia, QStringLiteral("+"), QDate(2025, 3, 5), QStringLiteral("SALARIO CONTRATUAL"), QStringLiteral("900"));

    // The month text is parsed into mes and ano before anything runs, so a Consulta carries the
    // parsed month as well as its SQL.
    const Consulta c = consulta(Filtro::MesAno, QStringLiteral("03/2025"));
    EXPECT_EQ(c.mes, 3);
    EXPECT_EQ(c.ano, 2025);
    // The month search covers every employee (see the "02/2025" and empty cases below), so Bia's
    // March 900 has to be filtered out here or it would count as a credit.
    QList<Lancamento> daAna;
    for (const Lancamento &l : lerConsulta(c))
        if (l.funcionario == ana)
            daAna << l;
    // Ana's March: credits 1500; discounts 165 + 40 = 205 (the 99 marked "S" and April's salary
    // are left out); net 1500 - 205 = 1.295,00.
    const Totais t = totais(daAna);
    EXPECT_EQ(t.vencimentos.formatado(), QStringLiteral("1.500,00"));
    EXPECT_EQ(t.descontos.formatado(), QStringLiteral("205,00"));
    EXPECT_EQ(t.liquido().formatado(), QStringLiteral("1.295,00"));
    // An empty list still yields totals, all zero, rather than failing.
    const Totais nada = totais({});
    EXPECT_EQ(nada.liquido().formatado(), QStringLiteral("0,00"));
}

// Each search choice run against three rows whose texts hold a quote, a percent sign and a
// Brazilian-formatted value, checked both for which rows come back and in what order.
TEST_F(Pagamentos, BuscasPorEscolha)
{
    const qint64 ana = funcionario(QStringLiteral("ANA LUZ"), QStringLiteral("1000.00"), QStringLiteral("0"),
                                   QStringLiteral("529.982.247-25"));
    const qint64 bia = funcionario(QStringLiteral("BIA"), QStringLiteral("1000.00"), QStringLiteral("0"),
                                   QStringLiteral("111.444.777-35"));
    lancamento(ana, QStringLiteral("+"), QDate(2025, 3, 5), QStringLiteral("SALARIO D'ANA"), QStringLiteral("1500"));
    lancamento(bia, QStringLiteral("-"), QDate(2025, 2, 7), QStringLiteral("VALE 50%"), QStringLiteral("1234.56"));
    lancamento(bia, QStringLiteral("-"), QDate(2025, 3, 9), QStringLiteral("VALE"), QStringLiteral("12"));
    struct Caso {
        Filtro filtro;
        QString texto;
        QStringList esperado;
    };
    // "50%" finds only "VALE 50%", so the percent sign is matched as a literal character. "12"
    // finds only the 12,00 row and not 1.234,56, so a value search matches the whole amount. An
    // empty month text brings back every row, February's first.
    const Caso casos[] = {
        {Filtro::Funcionario, "LUZ", {"SALARIO D'ANA"}},
        // CPF searches the document, not the key
        {Filtro::Cpf, "111.444", {"VALE 50%", "VALE"}},
        {Filtro::Cpf, "529.982", {"SALARIO D'ANA"}},
        {Filtro::Descricao, "D'ANA", {"SALARIO D'ANA"}},
        {Filtro::Descricao, "50%", {"VALE 50%"}},
        {Filtro::Valor, "1.234,56", {"VALE 50%"}},
        {Filtro::Valor, "12", {"VALE"}},
        {Filtro::MesAno, "02/2025", {"VALE 50%"}},
        {Filtro::MesAno, "", {"VALE 50%", "SALARIO D'ANA", "VALE"}},
    };
    // Every valid text must build a query with no refusal before it runs; the trace names the
    // choice and text of a failing case.
    for (const Caso &c : casos) {
        const Consulta q = consulta(c.filtro, c.texto);
        EXPECT_TRUE(q.recusa.isEmpty()) << c.texto.toStdString();
        EXPECT_EQ(descricoes(q), c.esperado) << legendaFiltro(c.filtro).toStdString() << " " << c.texto.toStdString();
    }
    // Texts a choice cannot search: refused with a message, nothing run.
    EXPECT_EQ(consulta(Filtro::Valor, QStringLiteral("DOZE")).recusa, kMsgValorBuscaInvalido);
    // Only two-digit month, slash, four-digit year passes: a single digit, month 13, a dash or a
    // month name are each refused with the same message.
    for (const char *mes : {"3/2025", "13/2025", "03-2025", "MARÇO"})
        EXPECT_EQ(consulta(Filtro::MesAno, QString::fromUtf8(mes)).recusa, kMsgMesInvalido) << mes;
    // The period 01/03 to 06/03/2025 includes the 5 March row and excludes 7 February and 9 March.
    EXPECT_EQ(descricoes(consultaPeriodo(QDate(2025, 3, 1), QDate(2025, 3, 6))), QStringList{"SALARIO D'ANA"});
    // Listing all rows gives them in the order they were written here, unlike the month search
    // above, which put February first.
    EXPECT_EQ(descricoes(consultaTodos(true)), (QStringList{"SALARIO D'ANA", "VALE 50%", "VALE"}));
}

// Stepping the month wraps across the year: 12/2025 + 1 gives 01/2026 and -1 comes back to
// 12/2025, with the month zero-padded in the text.
TEST_F(Pagamentos, PassoDeMesAtravessaOAno)
{
    int mes = 12, ano = 2025;
    passoMes(mes, ano, 1);
    EXPECT_EQ(textoMes(mes, ano), QStringLiteral("01/2026"));
    passoMes(mes, ano, -1);
    EXPECT_EQ(textoMes(mes, ano), QStringLiteral("12/2025"));
}

// One page per employee still listed: the two JOSE rows keep separate pages in key order (a before
// b), and the deleted ANA gets none even though her name sorts first.
TEST_F(Pagamentos, PaginasDeFuncionariosComNomesIguais)
{
    const qint64 a = funcionario(QStringLiteral("JOSE"));
    const qint64 b = funcionario(QStringLiteral("JOSE"));
    const qint64 c = funcionario(QStringLiteral("ANA"));
    excluirFuncionario(c);
    const QList<Pagina> p = paginas(DM->Conexao);
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].funcionario, a);
    EXPECT_EQ(p[1].funcionario, b);
}

// The form checks its fields in a fixed order, answering the first failure with a message and the
// field to focus, and writes nothing while any check fails.
TEST_F(Pagamentos, FormularioVerificaNaOrdemENaoGrava)
{
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    const qint64 morto = funcionario(QStringLiteral("MORTO"));
    excluirFuncionario(morto);
    struct Caso {
        qint64 func;
        const char *descricao, *valor;
        QString mensagem;
        Campo foco;
    };
    // Key 0 fails on the employee before anything else. A blank description fails next. Zero,
    // empty, non-numeric and negative values all share one message, and a deleted employee is
    // refused like a missing one.
    const Caso casos[] = {
        {0, "VALE", "10,00", kMsgFuncionarioInvalido, Campo::Funcionario},
        {ana, "  ", "10,00", kMsgDescricaoInvalida, Campo::Descricao},
        {ana, "VALE", "0,00", kMsgValorInvalido, Campo::Valor},
        {ana, "VALE", "", kMsgValorInvalido, Campo::Valor},
        {ana, "VALE", "DEZ", kMsgValorInvalido, Campo::Valor},
        {ana, "VALE", "-5,00", kMsgValorInvalido, Campo::Valor},
        {morto, "VALE", "10,00", kMsgFuncionarioInvalido, Campo::Funcionario},
    };
    for (const Caso &c : casos) {
        const Resultado r = incluir(DM->Conexao, dados(c.func, QString::fromUtf8(c.descricao), QString::fromUtf8(c.valor)));
        EXPECT_FALSE(r.feito);
        EXPECT_EQ(r.mensagem, c.mensagem) << c.descricao << " " << c.valor;
        EXPECT_EQ(r.foco, c.foco);
    }
    // No refused case left a row or a log line behind.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO")), 0);
    EXPECT_TRUE(logs().isEmpty());

    // A credit with "1.234,5" is accepted: it is stored as "+" with 1.234,50 and the fixed due
    // date, and a single log line names the value and description.
    const Resultado ok = incluir(DM->Conexao, dados(ana, QStringLiteral("ADIANTAMENTO D'ÁGUA"), QStringLiteral("1.234,5"), true));
    EXPECT_TRUE(ok.feito);
    EXPECT_EQ(ok.mensagem, kMsgCadastrado);
    EXPECT_EQ(entradas(ana), QStringList{"+|ADIANTAMENTO D'ÁGUA|1.234,50|15/03/2025"});
    EXPECT_EQ(logs(), QStringList{"ADMIN|Incluiu Detalhe de Pagamento de Funcionário de Valor -> R$ 1.234,50 "
                                  "(ADIANTAMENTO D'ÁGUA)"});
}

// Changing an entry that was never paid only rewrites the row: comCaixa stays false and the open
// shift keeps its 100,00.
TEST_F(Pagamentos, AlterarSemPagamentoNaoMexeNoCaixa)
{
    abrirCaixa(QStringLiteral("100"));
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    const qint64 k = lancamento(ana, QStringLiteral("-"), QDate(2025, 3, 5), QStringLiteral("VALE"), QStringLiteral("40"));
    const Resultado r = alterar(DM->Conexao, lido(k), dados(ana, QStringLiteral("VALE TRANSPORTE"), QStringLiteral("45,00")));
    EXPECT_TRUE(r.feito);
    EXPECT_EQ(r.mensagem, kMsgAlterado);
    EXPECT_FALSE(r.comCaixa);
    EXPECT_EQ(entradas(ana), QStringList{"-|VALE TRANSPORTE|45,00|15/03/2025"});
    EXPECT_EQ(caixa(), QStringLiteral("100,00"));
    EXPECT_EQ(logs(), QStringList{"ADMIN|Alterou Detalhe de Pagamento de Funcionário de Valor -> R$ 45,00 "
                                  "(VALE TRANSPORTE)"});
}

// Changing a paid entry first undoes what its payment moved and then applies the new amount, all
// in one write or not at all.
TEST_F(Pagamentos, AlterarPagoMoveOCaixaExatoOuNadaMuda)
{
    abrirCaixa(QStringLiteral("100"));
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    const qint64 k = lancamento(ana, QStringLiteral("+"), QDate(2025, 3, 5), QStringLiteral("BONUS"),
                                QStringLiteral("40"), QDate(2025, 3, 5));
    // 100 + 40 back - 120 out = 20
    Resultado r = alterar(DM->Conexao, lido(k), dados(ana, QStringLiteral("BONUS"), QStringLiteral("120,00"), true));
    // When the cash moves, its outcome is reported in r.caixa and the plain message stays empty.
    EXPECT_TRUE(r.feito);
    EXPECT_TRUE(r.comCaixa);
    EXPECT_EQ(r.caixa.mensagem, TextosCaixa::Sucesso);
    EXPECT_TRUE(r.mensagem.isEmpty());
    EXPECT_EQ(caixa(), QStringLiteral("20,00"));
    EXPECT_EQ(entradas(ana), QStringList{"+|BONUS|120,00|15/03/2025"});

    // 20 + 120 = 140 cannot pay 150: refused, nothing changed.
    const QStringList antes = logs();
    // The refused change leaves cash, row and log exactly as before, so nothing was written in
    // part.
    r = alterar(DM->Conexao, lido(k), dados(ana, QStringLiteral("BONUS"), QStringLiteral("150,00"), true));
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.mensagem, TextosCaixa::SaldoInsuficiente);
    EXPECT_EQ(caixa(), QStringLiteral("20,00"));
    EXPECT_EQ(entradas(ana), QStringList{"+|BONUS|120,00|15/03/2025"});
    EXPECT_EQ(logs(), antes);

    // Without an open shift a paid entry cannot change either.
    banco().executar(QStringLiteral("UPDATE CAIXA SET DATA_FECHA = CURRENT_DATE"));
    r = alterar(DM->Conexao, lido(k), dados(ana, QStringLiteral("BONUS"), QStringLiteral("10,00"), true));
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.mensagem, TextosCaixa::SemCaixaUnico);
    EXPECT_EQ(entradas(ana), QStringList{"+|BONUS|120,00|15/03/2025"});
}

// Undoing and redoing a paid entry's cash for every mix of credit, discount, change and deletion,
// each case starting again from 1.000,00.
TEST_F(Pagamentos, PagoMudadoOuExcluidoDesfazOQueOPagamentoMoveu)
{
    // A paid credit's amount left the cash; a paid discount's stayed in it.
    struct Caso {
        const char *tipo, *valor;   // the paid entry
        bool excluir;
        const char *novoTipo, *novoValor;
        // Traced: deleting a paid +300 gives 1000 + 300 = 1.300,00; deleting a paid -40 gives 1000
        // - 40 = 960,00; +300 to +350 gives 1000 + 300 - 350 = 950,00; -40 to -50 gives 1000 - 40
        // + 50 = 1.010,00; -40 to +40 gives 1000 - 40 - 40 = 920,00.
        const char *caixa;          // after, from 1.000,00
    } casos[] = {
        {"+", "300", true, nullptr, nullptr, "1.300,00"},
        {"-", "40", true, nullptr, nullptr, "960,00"},
        {"+", "300", false, "+", "350,00", "950,00"},
        {"-", "40", false, "-", "50,00", "1.010,00"},
        {"-", "40", false, "+", "40,00", "920,00"},
    };
    for (const Caso &c : casos) {
        // Emptying CAIXA before opening again means each case reads only its own shift's balance.
        banco().executar(QStringLiteral("DELETE FROM CAIXA"));
        abrirCaixa(QStringLiteral("1000"));
        const qint64 ana = funcionario(QStringLiteral("ANA"));
        const qint64 k = lancamento(ana, QString::fromLatin1(c.tipo), QDate(2025, 3, 5), QStringLiteral("VALE"),
                                    QString::fromLatin1(c.valor), QDate(2025, 3, 5));
        const Resultado r = c.excluir ? excluir(DM->Conexao, lido(k), QStringLiteral("ANA"))
                                      : alterar(DM->Conexao, lido(k),
                                                dados(ana, QStringLiteral("VALE"), QString::fromLatin1(c.novoValor),
                                                      QLatin1String(c.novoTipo) == QLatin1String("+")));
        EXPECT_TRUE(r.feito) << c.tipo << c.valor << r.mensagem.toStdString();
        EXPECT_EQ(caixa(), QString::fromUtf8(c.caixa)) << c.tipo << c.valor << " " << (c.novoValor ? c.novoValor : "");
    }
}

// A change, deletion or payment based on a row read earlier is refused once the stored row no
// longer matches what was shown, and the cash stays at 100,00.
TEST_F(Pagamentos, LinhaMudadaEmOutraEstacaoERecusada)
{
    abrirCaixa(QStringLiteral("100"));
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    const qint64 k = lancamento(ana, QStringLiteral("+"), QDate(2025, 3, 5), QStringLiteral("BONUS"),
                                QStringLiteral("40"), QDate(2025, 3, 5));
    // Snapshot taken before the stored VALOR is changed to 50, standing for a screen still showing
    // the old row.
    const Lancamento mostrado = lido(k);
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO_PAGAMENTO SET VALOR = 50 WHERE COD_GERAL_F_P = ?"), {k});
    EXPECT_EQ(alterar(DM->Conexao, mostrado, dados(ana, QStringLiteral("BONUS"), QStringLiteral("10,00"))).mensagem,
              kMsgMudouEmOutraEstacao);
    EXPECT_EQ(excluir(DM->Conexao, mostrado, QStringLiteral("ANA")).mensagem, kMsgMudouEmOutraEstacao);
    const qint64 aberto = lancamento(ana, QStringLiteral("+"), QDate(2025, 3, 5), QStringLiteral("BONUS"),
                                     QStringLiteral("40"));
    const Lancamento abertoMostrado = lido(aberto);
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO_PAGAMENTO SET EXCLUIDO = 'S' WHERE COD_GERAL_F_P = ?"),
                     {aberto});
    // Payment compares the rows it was given too: the row has since been marked deleted, so the
    // whole payment is refused.
    EXPECT_EQ(pagar(DM->Conexao, {abertoMostrado}, QStringLiteral("ANA")).mensagem, kMsgMudouEmOutraEstacao);
    EXPECT_EQ(caixa(), QStringLiteral("100,00"));
}

// Deleting an open entry leaves the cash alone, while deleting a paid credit brings its amount
// back exactly once.
TEST_F(Pagamentos, ExcluirDevolveOPagoUmaVez)
{
    abrirCaixa(QStringLiteral("100"));
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    const qint64 aberto = lancamento(ana, QStringLiteral("-"), QDate(2025, 3, 5), QStringLiteral("VALE"), QStringLiteral("7"));
    const qint64 pago = lancamento(ana, QStringLiteral("+"), QDate(2025, 3, 5), QStringLiteral("SALARIO CONTRATUAL"),
                                   QStringLiteral("1500"), QDate(2025, 3, 5));
    Resultado r = excluir(DM->Conexao, lido(aberto), QStringLiteral("ANA"));
    EXPECT_TRUE(r.feito);
    EXPECT_FALSE(r.comCaixa);
    EXPECT_EQ(caixa(), QStringLiteral("100,00"));

    const Lancamento mostrado = lido(pago);
    // Paid credit of 1500 deleted: 100 + 1500 = 1.600,00.
    r = excluir(DM->Conexao, mostrado, QStringLiteral("ANA"));
    EXPECT_TRUE(r.feito);
    EXPECT_EQ(r.caixa.mensagem, TextosCaixa::Sucesso);
    EXPECT_EQ(caixa(), QStringLiteral("1.600,00"));
    // The second desk's deletion of the same row changes nothing.
    r = excluir(DM->Conexao, mostrado, QStringLiteral("ANA"));
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.mensagem, kMsgMudouEmOutraEstacao);
    EXPECT_EQ(caixa(), QStringLiteral("1.600,00"));
    // Deleted rows no longer appear among the employee's entries, and only the two deletions that
    // were done wrote a log line, each ending with the entry's key.
    EXPECT_TRUE(entradas(ana).isEmpty());
    EXPECT_EQ(logs(), (QStringList{QStringLiteral("ADMIN|Excluiu Pagamento de Funcionário de CPF -> %1 (ANA)").arg(aberto),
                                   QStringLiteral("ADMIN|Excluiu Pagamento de Funcionário de CPF -> %1 (ANA)").arg(pago)}));
}

// Paying takes the net of the open rows in view out of the cash in one withdrawal and stamps each
// open row with the same payment date; rows already paid are left as they are.
TEST_F(Pagamentos, PagarTiraOLiquidoDoCaixaUmaVezEMarcaCadaLinha)
{
    abrirCaixa(QStringLiteral("1000"));
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    const qint64 sal = lancamento(ana, QStringLiteral("+"), QDate(2025, 3, 5), QStringLiteral("SALARIO CONTRATUAL"),
                                  QStringLiteral("1500"));
    const qint64 vale = lancamento(ana, QStringLiteral("-"), QDate(2025, 3, 8), QStringLiteral("ADIANTAMENTO"),
                                   QStringLiteral("40"));
    const qint64 antigo = lancamento(ana, QStringLiteral("+"), QDate(2025, 3, 1), QStringLiteral("BONUS"),
                                     QStringLiteral("99"), QDate(2025, 3, 1));
    const QList<Lancamento> vista = {lido(antigo), lido(sal), lido(vale)};
    // The paid BONUS 99 is skipped, so the net is 1500 - 40 = 1.460,00.
    EXPECT_EQ(liquidoAPagar(vista), Dinheiro::deReais(1460));
    // Not enough cash: nothing changes.
    Resultado r = pagar(DM->Conexao, vista, QStringLiteral("ANA"));
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.mensagem, TextosCaixa::SaldoInsuficiente);
    EXPECT_FALSE(lido(sal).pago());
    EXPECT_FALSE(lido(vale).pago());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RET_CAIXA")), 0);

    // Raising the shift's balance to 2000 directly lets the same view be paid: 2000 - 1460 =
    // 540,00.
    banco().executar(QStringLiteral("UPDATE CAIXA SET ATUAL = 2000"));
    r = pagar(DM->Conexao, vista, QStringLiteral("ANA"));
    EXPECT_TRUE(r.feito);
    EXPECT_EQ(r.caixa.mensagem, TextosCaixa::Sucesso);
    EXPECT_EQ(caixa(), QStringLiteral("540,00"));
    EXPECT_EQ(lido(sal).pagamento, QDate(2025, 3, 10));
    EXPECT_EQ(lido(vale).pagamento, QDate(2025, 3, 10));
    EXPECT_EQ(lido(antigo).pagamento, QDate(2025, 3, 1));
    // One withdrawal, naming the employee and the entries.
    const Linha ret = banco().ler(QStringLiteral("SELECT * FROM RET_CAIXA"));
    EXPECT_EQ(ret.dinheiro(QStringLiteral("VALOR")), Dinheiro::deReais(1460));
    EXPECT_EQ(ret.texto(QStringLiteral("DESCRICAO")),
              QStringLiteral("Pagamento de Funcionário ANA -> Lanç. %1 (SALARIO CONTRATUAL), Lanç. %2 (ADIANTAMENTO)")
                  .arg(sal)
                  .arg(vale));
    EXPECT_EQ(ret.texto(QStringLiteral("TIPO")), QStringLiteral("Dinheiro"));
    EXPECT_EQ(logs().last(), QStringLiteral("ADMIN|Efetuou Pagamento de Funcionário de Valor -> R$ 1.460,00 (ANA)"));

    // Nothing left to pay, or a net not above 0,00: refused, nothing moves.
    EXPECT_EQ(pagar(DM->Conexao, {lido(sal), lido(vale)}, QStringLiteral("ANA")).mensagem, kMsgSemLiquido);
    const qint64 desconto = lancamento(ana, QStringLiteral("-"), QDate(2025, 3, 9), QStringLiteral("VALE"),
                                       QStringLiteral("30"));
    const qint64 credito = lancamento(ana, QStringLiteral("+"), QDate(2025, 3, 9), QStringLiteral("HORA EXTRA"),
                                      QStringLiteral("30"));
    EXPECT_EQ(pagar(DM->Conexao, {lido(desconto)}, QStringLiteral("ANA")).mensagem, kMsgSemLiquido);
    EXPECT_EQ(pagar(DM->Conexao, {lido(desconto), lido(credito)}, QStringLiteral("ANA")).mensagem, kMsgSemLiquido);
    EXPECT_FALSE(lido(desconto).pago());
    EXPECT_EQ(caixa(), QStringLiteral("540,00"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RET_CAIXA")), 1);
}

// After each payment, change and deletion, the financial movement's balance for March must equal
// the shift's balance, so every cash effect has to be written as a movement row.
TEST_F(Pagamentos, SaldoDoCaixaIgualAoMovimentoAoPagarAlterarEExcluir)
{
    abrirCaixa(QStringLiteral("0"));
    // 2.000,00 added through the cash itself gives the movement an entry to start from and makes
    // the first comparison non-trivial.
    ASSERT_TRUE(Caixa::operar(DM->Conexao, Caixa::Operacao::Adicionar, MeioCaixa::Dinheiro, QStringLiteral("2.000,00"),
                              QStringLiteral("TROCO"))
                    .feito);
    const MovimentoFinanceiro::Periodo mes{QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
                                           QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59))};
    // Recomputes the March balance from the entry and exit rows each time it is called.
    const auto movimento = [&] {
        const auto t = MovimentoFinanceiro::calcular(MovimentoFinanceiro::lerEntradas(DM->Conexao, mes),
                                                     MovimentoFinanceiro::lerSaidas(DM->Conexao, mes));
        return t.saldo().formatado();
    };
    ASSERT_EQ(movimento(), caixa());
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    const qint64 sal = lancamento(ana, QStringLiteral("+"), QDate(2025, 3, 5), QStringLiteral("SALARIO CONTRATUAL"),
                                  QStringLiteral("1500"));
    const qint64 vale = lancamento(ana, QStringLiteral("-"), QDate(2025, 3, 8), QStringLiteral("ADIANTAMENTO"),
                                   QStringLiteral("40"));
    ASSERT_TRUE(pagar(DM->Conexao, {lido(sal), lido(vale)}, QStringLiteral("ANA")).feito);
    EXPECT_EQ(caixa(), QStringLiteral("540,00"));
    EXPECT_EQ(movimento(), caixa());
    // Salary raised from 1500 to 1600 after payment: 540 + 1500 - 1600 = 440,00.
    ASSERT_TRUE(alterar(DM->Conexao, lido(sal), dados(ana, QStringLiteral("SALARIO CONTRATUAL"), QStringLiteral("1.600,00"), true)).feito);
    EXPECT_EQ(caixa(), QStringLiteral("440,00"));
    EXPECT_EQ(movimento(), caixa());
    // Paid discount raised from 40 to 50: 440 - 40 + 50 = 450,00.
    ASSERT_TRUE(alterar(DM->Conexao, lido(vale), dados(ana, QStringLiteral("ADIANTAMENTO"), QStringLiteral("50,00"))).feito);
    EXPECT_EQ(caixa(), QStringLiteral("450,00"));
    EXPECT_EQ(movimento(), caixa());
    // Deleting the paid 1600 salary gives 450 + 1600 = 2.050,00; deleting the paid 50 discount
    // then gives 2050 - 50 = 2.000,00, the starting balance.
    ASSERT_TRUE(excluir(DM->Conexao, lido(sal), QStringLiteral("ANA")).feito);
    EXPECT_EQ(caixa(), QStringLiteral("2.050,00"));
    EXPECT_EQ(movimento(), caixa());
    ASSERT_TRUE(excluir(DM->Conexao, lido(vale), QStringLiteral("ANA")).feito);
    EXPECT_EQ(caixa(), QStringLiteral("2.000,00"));
    EXPECT_EQ(movimento(), caixa());
    // Each movement names the employee and the entry.
    const QStringList saidas = banco().valor(QStringLiteral("SELECT LIST(DESCRICAO, '|') FROM RET_CAIXA")).toString().split(QLatin1Char('|'));
    EXPECT_EQ(saidas.size(), 4);
    EXPECT_TRUE(saidas.contains(QStringLiteral("Pagamento de Funcionário ANA -> Lanç. %1 (SALARIO CONTRATUAL) Alterado").arg(sal)));
    EXPECT_TRUE(banco()
                    .valor(QStringLiteral("SELECT LIST(DESCRICAO, '|') FROM ADIC_CAIXA"))
                    .toString()
                    .contains(QStringLiteral("Estorno de Pagamento de Funcionário ANA -> Lanç. %1 (SALARIO CONTRATUAL) Excluído").arg(sal)));
}

// Each cash row of an altered or deleted paid entry says what it moved: a
// credit was paid out ("Pagamento", undone by "Estorno de Pagamento" coming
// back in), a discount was kept in ("Desconto", undone by "Estorno de
// Desconto" going out). The financial movement leaves all of them to this
// screen.
TEST_F(Pagamentos, CaixaDoPagoAlteradoOuExcluidoDizOQueMoveu)
{
    // One row per case: the paid entry, what it becomes (or deletion when nullptr) and the cash
    // rows expected afterwards.
    struct Caso {
        const char *tipo, *valor;            // the paid entry
        const char *novoTipo, *novoValor;    // nullptr: deleted
        QStringList linhas;                  // "out|in value description", %1 the entry's key
    } casos[] = {
        {"+", "300", "+", "350,00",
         {"in 300,00 Estorno de Pagamento de Funcionário ANA -> Lanç. %1 (VALE) Alterado",
          "out 350,00 Pagamento de Funcionário ANA -> Lanç. %1 (VALE) Alterado"}},
        {"-", "40", "-", "50,00",
         {"in 50,00 Desconto de Funcionário ANA -> Lanç. %1 (VALE) Alterado",
          "out 40,00 Estorno de Desconto de Funcionário ANA -> Lanç. %1 (VALE) Alterado"}},
        {"-", "40", "+", "40,00",
         {"out 40,00 Estorno de Desconto de Funcionário ANA -> Lanç. %1 (VALE) Alterado",
          "out 40,00 Pagamento de Funcionário ANA -> Lanç. %1 (VALE) Alterado"}},
        {"+", "300", "-", "30,00",
         {"in 300,00 Estorno de Pagamento de Funcionário ANA -> Lanç. %1 (VALE) Alterado",
          "in 30,00 Desconto de Funcionário ANA -> Lanç. %1 (VALE) Alterado"}},
        {"-", "40", nullptr, nullptr, {"out 40,00 Estorno de Desconto de Funcionário ANA -> Lanç. %1 (VALE) Excluído"}},
        {"+", "300", nullptr, nullptr,
         {"in 300,00 Estorno de Pagamento de Funcionário ANA -> Lanç. %1 (VALE) Excluído"}},
    };
    // A window wide enough to take in every cash row the case writes.
    const MovimentoFinanceiro::Periodo periodo{QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                                               QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))};
    for (const Caso &c : casos) {
        // The trace names the case, so a failure shows which mix of type and change broke.
        SCOPED_TRACE(std::string(c.tipo) + c.valor + " -> " + (c.novoTipo ? c.novoTipo : "excluído"));
        // All three cash tables are emptied, so only this case's rows are compared and counted.
        for (const char *t : {"CAIXA", "RET_CAIXA", "ADIC_CAIXA"})
            banco().executar(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        abrirCaixa(QStringLiteral("1000"));
        const qint64 ana = funcionario(QStringLiteral("ANA"));
        const qint64 k = lancamento(ana, QString::fromLatin1(c.tipo), QDate(2025, 3, 5), QStringLiteral("VALE"),
                                    QString::fromLatin1(c.valor), QDate(2025, 3, 5));
        const Resultado r =
            c.novoTipo ? alterar(DM->Conexao, lido(k),
                                 dados(ana, QStringLiteral("VALE"), QString::fromLatin1(c.novoValor),
                                       QLatin1String(c.novoTipo) == QLatin1String("+")))
                       : excluir(DM->Conexao, lido(k), QStringLiteral("ANA"));
        ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
        QStringList esperadas, gravadas;
        for (const QString &l : c.linhas)
            esperadas << l.arg(k);
        // The table name's first letter tags each row: RET_CAIXA rows are "out" and ADIC_CAIXA
        // rows are "in", which matches the form of the expected lines.
        for (const char *t : {"RET_CAIXA", "ADIC_CAIXA"})
            for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT VALOR, DESCRICAO FROM ") + QLatin1String(t)))
                gravadas << QLatin1String(*t == 'R' ? "out " : "in ") + l.dinheiro(QStringLiteral("VALOR")).formatado()
                                + QLatin1Char(' ') + l.texto(QStringLiteral("DESCRICAO"));
        // Sorting both lists makes the comparison ignore the order in which the rows were written.
        esperadas.sort();
        gravadas.sort();
        EXPECT_EQ(gravadas, esperadas);
        QList<MovimentoFinanceiro::Movimento> movimento = MovimentoFinanceiro::lerSaidas(DM->Conexao, periodo);
        movimento += MovimentoFinanceiro::lerEntradas(DM->Conexao, periodo);
        int deFuncionario = 0;
        // Every cash row naming the employee must be refused for reversal by the movement, and
        // their count must equal the expected lines, so no extra employee row slipped in.
        for (const MovimentoFinanceiro::Movimento &m : movimento)
            if (m.descricao.contains(QStringLiteral("Funcionário ANA"))) {
                ++deFuncionario;
                EXPECT_EQ(MovimentoFinanceiro::recusaEstorno(m), MovimentoFinanceiro::kMsgEstornoFuncionario)
                    << m.descricao.toStdString();
            }
        EXPECT_EQ(deFuncionario, esperadas.size());
    }
}

// The financial movement leaves an employee's pay to the payments screen:
// reversing its cash row there would put the money back while the entries
// stay paid, and deleting them later would put it back a second time.
TEST_F(Pagamentos, MovimentoNaoEstornaACaixaDePagamentoDeFuncionario)
{
    // Cash 0 + 2000 - 10 = 1990; paying 300 gives 1690; changing the paid salary to 250 gives 1690
    // + 300 - 250 = 1.740,00.
    abrirCaixa(QStringLiteral("0"));
    ASSERT_TRUE(Caixa::operar(DM->Conexao, Caixa::Operacao::Adicionar, MeioCaixa::Dinheiro, QStringLiteral("2.000,00"),
                              QStringLiteral("TROCO"))
                    .feito);
    ASSERT_TRUE(Caixa::operar(DM->Conexao, Caixa::Operacao::Retirar, MeioCaixa::Dinheiro, QStringLiteral("10,00"),
                              QStringLiteral("GAS"))
                    .feito);
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    const qint64 sal = lancamento(ana, QStringLiteral("+"), QDate(2025, 3, 5), QStringLiteral("SALARIO CONTRATUAL"),
                                  QStringLiteral("300"));
    ASSERT_TRUE(pagar(DM->Conexao, {lido(sal)}, QStringLiteral("ANA")).feito);
    ASSERT_TRUE(alterar(DM->Conexao, lido(sal), dados(ana, QStringLiteral("SALARIO CONTRATUAL"), QStringLiteral("250,00"), true)).feito);
    ASSERT_EQ(caixa(), QStringLiteral("1.740,00"));

    const MovimentoFinanceiro::Periodo periodo{QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                                               QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))};
    QList<MovimentoFinanceiro::Movimento> linhas = MovimentoFinanceiro::lerSaidas(DM->Conexao, periodo);
    linhas += MovimentoFinanceiro::lerEntradas(DM->Conexao, periodo);
    int deFuncionario = 0;
    // Each employee row is both reported as refused and, when reversal is tried, not reversed with
    // the same message.
    for (const MovimentoFinanceiro::Movimento &m : linhas) {
        if (!m.descricao.contains(QStringLiteral("Funcionário ANA")))
            continue;
        ++deFuncionario;
        SCOPED_TRACE(m.descricao.toStdString());
        EXPECT_EQ(MovimentoFinanceiro::recusaEstorno(m), MovimentoFinanceiro::kMsgEstornoFuncionario);
        const MovimentoFinanceiro::Estorno e = MovimentoFinanceiro::estornar(DM->Conexao, m);
        EXPECT_FALSE(e.feito());
        EXPECT_EQ(e.mensagem, MovimentoFinanceiro::kMsgEstornoFuncionario);
    }
    EXPECT_EQ(deFuncionario, 3); // paid 300,00, then out 300,00 back in and 250,00 out again
    // The balance stays at 1.740,00 and the salary is still paid after all the refused reversals.
    EXPECT_EQ(caixa(), QStringLiteral("1.740,00"));
    EXPECT_TRUE(lido(sal).pago());

    // A withdrawal of the clerk's own is still reversed.
    for (const MovimentoFinanceiro::Movimento &m : linhas)
        if (m.descricao == QLatin1String("GAS"))
            EXPECT_TRUE(MovimentoFinanceiro::estornar(DM->Conexao, m).feito());
    EXPECT_EQ(caixa(), QStringLiteral("1.750,00"));
}

} // namespace

// ------------------------------------------------------------------ the screens


namespace {

// Fixture that drives the payments screen and its record form without showing windows, reading the
// grid and total labels as text.
class TelaPagamentos : public Pagamentos {
protected:
    // Marking the widget not to appear on screen before show() still lets it count as visible, so
    // visibility checks on its children work.
    std::unique_ptr<TFrmPagFuncionarios> abrir()
    {
        auto f = std::make_unique<TFrmPagFuncionarios>();
        f->setAttribute(Qt::WA_DontShowOnScreen);
        f->show();
        ativar(f.get());
        return f;
    }
    // The grid's descriptions in row order, as read from the screen's query model.
    static QStringList grade(TFrmPagFuncionarios *f)
    {
        QStringList r;
        ModeloConsulta *m = f->tPagFuncionarios();
        for (int i = 0; i < m->total(); ++i)
            r << m->texto(i, QStringLiteral("DESCRICAO"));
        return r;
    }
    // The three total labels joined as "credits|discounts|net" for one-line comparison.
    static QString totais(TFrmPagFuncionarios *f)
    {
        return f->lblVencimentos->text() + QLatin1Char('|') + f->lblDescontos->text() + QLatin1Char('|')
             + f->lblLiquido->text();
    }
    // The record form opened by `botao`, acted on by `agir`.
    void formulario(QPushButton *botao, const std::function<void(TFrmCadPagFuncionarios *)> &agir)
    {
        // The handler takes the form the button opens. If the action left it open, Cancel is
        // clicked so the returned result is a cancelled one and not left pending.
        Telas::interceptar<TFrmCadPagFuncionarios>([&](TFrmCadPagFuncionarios *c) {
            c->setAttribute(Qt::WA_DontShowOnScreen);
            c->show();
            agir(c);
            if (c->isVisible())
                c->btnCancelar->click();
            return c->result();
        });
        botao->click();
        // Removes the handler after the click, so later forms of this type open normally again.
        Telas::liberar(std::type_index(typeid(TFrmCadPagFuncionarios)));
    }
};

// The screen opens on March 2025 with the first employee's page, totals for that page, and month
// steps that cross the year.
TEST_F(TelaPagamentos, PaginaDoMesComTotaisENavegacao)
{
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    funcionario(QStringLiteral("BIA"));
    lancamento(ana, QStringLiteral("+"), QDate(2025, 3, 5), QStringLiteral("SALARIO CONTRATUAL"), QStringLiteral("1500"));
    lancamento(ana, QStringLiteral("-"), QDate(2025, 3, 5), QStringLiteral("I.N.S.S."), QStringLiteral("165"));
    lancamento(ana, QStringLiteral("-"), QDate(2025, 3, 20), QStringLiteral("VALE"), QStringLiteral("40"));
    lancamento(ana, QStringLiteral("+"), QDate(2026, 1, 5), QStringLiteral("SALARIO CONTRATUAL"), QStringLiteral("1600"));
    auto f = abrir();
    EXPECT_EQ(f->tabFuncionarios->count(), 2);
    EXPECT_EQ(f->lstFuncionarios->count(), 2);
    EXPECT_EQ(f->lblFuncionario->text(), QStringLiteral("%1 - ANA").arg(ana));
    EXPECT_EQ(f->lblMes->text(), QStringLiteral("MARÇO - 2025"));
    EXPECT_EQ(f->Mes, QStringLiteral("03"));
    EXPECT_EQ(f->btnGerarFolha->text(), QStringLiteral("Calcular Folha de Pagamento (MARÇO - 2025)"));
    EXPECT_EQ(grade(f.get()), (QStringList{"SALARIO CONTRATUAL", "I.N.S.S.", "VALE"}));
    EXPECT_EQ(totais(f.get()), QStringLiteral("1.500,00|205,00|1.295,00"));
    // Opening the screen already runs a month search, and that search is logged as an attempt.
    EXPECT_EQ(logs().last(), QStringLiteral("ADMIN|Tentou Localizar Pagamento de Funcionário de Mês/Ano (MM/AAAA) -> 03/2025"));

    // The other employee's page: nothing in the month, all totals 0,00.
    f->lstFuncionarios->setCurrentRow(1);
    EXPECT_EQ(f->tabFuncionarios->currentIndex(), 1);
    EXPECT_TRUE(grade(f.get()).isEmpty());
    EXPECT_EQ(totais(f.get()), QStringLiteral("0,00|0,00|0,00"));
    f->tabFuncionarios->setCurrentIndex(0);

    // From 12/2025 to 01/2026 and back.
    f->edtFiltro->setText(QStringLiteral("12/2025"));
    f->btnBuscarClick();
    f->btnMesSeguinte->click();
    EXPECT_EQ(f->lblMes->text(), QStringLiteral("JANEIRO - 2026"));
    EXPECT_EQ(grade(f.get()), QStringList{"SALARIO CONTRATUAL"});
    EXPECT_EQ(totais(f.get()), QStringLiteral("1.600,00|0,00|1.600,00"));
    f->btnMesAnterior->click();
    EXPECT_EQ(f->lblMes->text(), QStringLiteral("DEZEMBRO - 2025"));
    EXPECT_EQ(f->Mes + QLatin1Char('/') + f->Ano, QStringLiteral("12/2025"));

    // A month typed wrong is refused with nothing searched.
    f->btnFiltrosClick();
    f->edtFiltro->setText(QStringLiteral("13/2025"));
    msg->esperar(kMsgMesInvalido);
    f->btnBuscarClick();
    EXPECT_EQ(f->lblMes->text(), QStringLiteral("DEZEMBRO - 2025"));
}

// Two employees with the same name keep their own rows on their own pages.
TEST_F(TelaPagamentos, NomesIguaisCadaPaginaComOsSeus)
{
    const qint64 a = funcionario(QStringLiteral("JOSE"));
    const qint64 b = funcionario(QStringLiteral("JOSE"));
    lancamento(a, QStringLiteral("+"), QDate(2025, 3, 5), QStringLiteral("DO PRIMEIRO"), QStringLiteral("10"));
    lancamento(b, QStringLiteral("+"), QDate(2025, 3, 5), QStringLiteral("DO SEGUNDO"), QStringLiteral("20"));
    auto f = abrir();
    EXPECT_EQ(grade(f.get()), QStringList{"DO PRIMEIRO"});
    f->tabFuncionarios->setCurrentIndex(1);
    EXPECT_EQ(f->lblFuncionario->text(), QStringLiteral("%1 - JOSE").arg(b));
    EXPECT_EQ(grade(f.get()), QStringList{"DO SEGUNDO"});
    // A new entry from this page preselects this employee.
    formulario(f->btnNovo, [&](TFrmCadPagFuncionarios *c) {
        EXPECT_EQ(c->lblTitulo->text(), QStringLiteral("Novo Pagamento"));
        EXPECT_EQ(c->funcionarioEscolhido(), b);
        EXPECT_EQ(c->cbTipo->currentText(), QStringLiteral("Desconto"));
    });
}

TEST_F(TelaPagamentos, FormularioNovoEOutroEVer)
{
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    auto f = abrir();
    // Messages queued in the order the steps below raise them: the missing employee, the 0,00
    // value, then "registered" answered Yes (form stays for another entry) and later No (form
    // closes).
    msg->esperar(kMsgFuncionarioInvalido)
        .esperar(kMsgValorInvalido)
        .esperar(kMsgCadastrado, Mensagem::Sim)
        .esperar(kMsgCadastrado, Mensagem::Nao);
    formulario(f->btnNovo, [&](TFrmCadPagFuncionarios *c) {
        EXPECT_EQ(c->funcionarioEscolhido(), 0);
        c->edtDescricao->setText(QStringLiteral("VALE"));
        c->btnConfirmar->click();
        c->escolherFuncionario(ana);
        // The employee is now chosen but the value is still empty, 0,00, which brings the value
        // message.
        c->btnConfirmar->click(); // 0,00
        c->edtValor->setText(QStringLiteral("40,00"));
        c->btnConfirmar->click();
        EXPECT_TRUE(c->isVisible());
        // After Yes the form stays open with the description cleared but the employee kept, ready
        // for the next entry.
        EXPECT_TRUE(c->edtDescricao->text().isEmpty());
        EXPECT_EQ(c->funcionarioEscolhido(), ana);
        // Index 1 is the credit type, as the view form below shows "Crédito" for this row.
        c->cbTipo->setCurrentIndex(1);
        c->edtDescricao->setText(QStringLiteral("GRATIFICAÇÃO"));
        c->edtValor->setText(QStringLiteral("150,00"));
        c->btnConfirmar->click();
        EXPECT_FALSE(c->isVisible());
    });
    EXPECT_EQ(grade(f.get()), (QStringList{"VALE", "GRATIFICAÇÃO"}));
    // Credits 150 and discounts 40 give net 110,00.
    EXPECT_EQ(totais(f.get()), QStringLiteral("150,00|40,00|110,00"));
    // Row 1 is the GRATIFICAÇÃO entry, which the double-click below opens.
    f->lista->irParaLinha(1);
    Telas::interceptar<TFrmCadPagFuncionarios>([&](TFrmCadPagFuncionarios *c) {
        c->setAttribute(Qt::WA_DontShowOnScreen);
        c->show();
        // Opened by double-click, the form is view only: confirm disabled and the payment date
        // hidden.
        EXPECT_EQ(c->lblTitulo->text(), QStringLiteral("Ver Pagamento"));
        EXPECT_EQ(c->cbTipo->currentText(), QStringLiteral("Crédito"));
        EXPECT_EQ(c->edtValor->text(), QStringLiteral("150,00"));
        EXPECT_FALSE(c->btnConfirmar->isEnabled());
        EXPECT_FALSE(c->dtpPagamento->isVisible());
        return int(QDialog::Rejected);
    });
    f->dbgPagamentosDblClick();
    // Closing the view leaves no pending operation on the screen.
    EXPECT_TRUE(f->OP.isEmpty());
}

// A paid entry changed through the form moves the cash, or stays unchanged with the form open;
// deleting it brings the amount back and only marks the row.
TEST_F(TelaPagamentos, PagoAlteradoPeloFormularioEExcluido)
{
    abrirCaixa(QStringLiteral("100"));
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    const qint64 k = lancamento(ana, QStringLiteral("+"), QDate(2025, 3, 5), QStringLiteral("VALE"), QStringLiteral("40"),
                                QDate(2025, 3, 5));
    auto f = abrir();
    // Pay is off since the only row in view is already paid.
    EXPECT_FALSE(f->btnPagar->isEnabled());
    // 100 + 40 cannot pay 150: the form stays open and nothing changes.
    msg->esperar(TextosCaixa::SaldoInsuficiente).esperar(TextosCaixa::Sucesso);
    formulario(f->btnAlterar, [&](TFrmCadPagFuncionarios *c) {
        EXPECT_EQ(c->lblTitulo->text(), QStringLiteral("Alterar Pagamento"));
        c->edtValor->setText(QStringLiteral("150,00"));
        c->btnConfirmar->click();
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(caixa(), QStringLiteral("100,00"));
        // With enough cash the change goes through: 100 + 40 - 60 = 80,00. The due date stays
        // 05/03/2025, since the form keeps the row's own date.
        c->edtValor->setText(QStringLiteral("60,00"));
        c->btnConfirmar->click();
        EXPECT_FALSE(c->isVisible());
    });
    EXPECT_EQ(caixa(), QStringLiteral("80,00"));
    EXPECT_EQ(entradas(ana), QStringList{"+|VALE|60,00|05/03/2025"});
    msg->esperar(kMsgConfirmaExclusao, Mensagem::Sim).esperar(TextosCaixa::Sucesso);
    f->btnExcluir->click();
    // Deleting the paid 60 credit gives 80 + 60 = 140,00, and the row is marked EXCLUIDO = 'S'
    // rather than removed.
    EXPECT_EQ(caixa(), QStringLiteral("140,00"));
    EXPECT_TRUE(grade(f.get()).isEmpty());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO WHERE COD_GERAL_F_P = ? AND "
                                    "EXCLUIDO = 'S'"),
                     {k}),
              1);
}

// A deletion the cash refuses leaves the row in place, and the grid on it;
// a deletion done lands on the next row.
TEST_F(TelaPagamentos, ExclusaoRecusadaPeloCaixaFicaNaLinha)
{
    abrirCaixa(QStringLiteral("10"));
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    lancamento(ana, QStringLiteral("+"), QDate(2025, 3, 5), QStringLiteral("SALARIO CONTRATUAL"), QStringLiteral("1500"));
    // a paid discount kept 40,00 in the cash: deleting it takes them out
    const qint64 vale = lancamento(ana, QStringLiteral("-"), QDate(2025, 3, 8), QStringLiteral("VALE"),
                                   QStringLiteral("40"), QDate(2025, 3, 8));
    const qint64 bonus =
        lancamento(ana, QStringLiteral("+"), QDate(2025, 3, 9), QStringLiteral("BONUS"), QStringLiteral("50"));
    // Grid order is salary, VALE, BONUS, so row 1 is the paid discount.
    auto f = abrir();
    ASSERT_EQ(grade(f.get()), (QStringList{"SALARIO CONTRATUAL", "VALE", "BONUS"}));
    f->lista->irParaLinha(1);
    // 10,00 in the cash cannot give back the 40,00 the paid discount kept, so the deletion is
    // refused after the confirmation is answered Yes.
    msg->esperar(kMsgConfirmaExclusao, Mensagem::Sim).esperar(TextosCaixa::SaldoInsuficiente);
    f->btnExcluir->click();
    EXPECT_EQ(grade(f.get()), (QStringList{"SALARIO CONTRATUAL", "VALE", "BONUS"}));
    EXPECT_EQ(f->lista->linhaAtual(), 1);
    EXPECT_EQ(f->lancamentoAtual().chave, vale);
    EXPECT_EQ(caixa(), QStringLiteral("10,00"));

    // With 100 in the shift the deletion goes through: 100 - 40 = 60,00, and the current row moves
    // to BONUS, the row after the deleted one.
    banco().executar(QStringLiteral("UPDATE CAIXA SET ATUAL = 100"));
    msg->esperar(kMsgConfirmaExclusao, Mensagem::Sim).esperar(TextosCaixa::Sucesso);
    f->btnExcluir->click();
    EXPECT_EQ(grade(f.get()), (QStringList{"SALARIO CONTRATUAL", "BONUS"}));
    EXPECT_EQ(f->lancamentoAtual().chave, bonus);
    EXPECT_EQ(caixa(), QStringLiteral("60,00"));
}

// Generating the month's sheet fills the grid, paying takes its net from the cash, and the report
// screen prints the sheet and the payslips.
TEST_F(TelaPagamentos, GerarPagarEImprimirDaTela)
{
    abrirCaixa(QStringLiteral("5000"));
    const qint64 ana = funcionario(QStringLiteral("ANA"), QStringLiteral("2000.00"), QStringLiteral("9"));
    auto f = abrir();
    msg->esperar(FolhaPagamento::kMsgGerada);
    f->btnGerarFolha->click();
    EXPECT_EQ(grade(f.get()), (QStringList{"SALARIO CONTRATUAL", "I.N.S.S."}));
    // Generated salary 2.000,00 less the 180,00 discount gives 1.820,00.
    EXPECT_EQ(totais(f.get()), QStringLiteral("2.000,00|180,00|1.820,00"));
    // Again: the question; No leaves everything, Yes generates anew.
    msg->esperar(FolhaPagamento::kMsgRegerar, Mensagem::Nao);
    f->btnGerarFolha->click();
    // Generating again with Yes still leaves two rows, not four.
    msg->esperar(FolhaPagamento::kMsgRegerar, Mensagem::Sim).esperar(FolhaPagamento::kMsgGerada);
    f->btnGerarFolha->click();
    EXPECT_EQ(grade(f.get()).size(), 2);

    // Paying the employee: the net of the month's open rows goes out of the
    // cash once and every row is paid.
    ASSERT_TRUE(f->btnPagar->isEnabled());
    EXPECT_TRUE(f->dbgPagamentos->isColumnHidden(5)); // "Pagamento" kept hidden
    // The question names the net and employee, and the payment takes 5000 - 1820 = 3.180,00,
    // stamping both rows.
    msg->esperar(perguntaPagamento(Dinheiro::deReais(1820), QStringLiteral("ANA")), Mensagem::Sim)
        .esperar(TextosCaixa::Sucesso);
    f->btnPagar->click();
    EXPECT_EQ(caixa(), QStringLiteral("3.180,00"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO WHERE DATA_PAG IS NOT NULL")), 2);
    // Nothing open in view: the button is off.
    EXPECT_FALSE(f->btnPagar->isEnabled());

    // The sheet and the payslips of the month.
    TFrmRelFolhaPagamento r;
    r.setAttribute(Qt::WA_DontShowOnScreen);
    r.show();
    // The report screen opens on the same month, March 2025.
    EXPECT_EQ(r.lblMes->text(), QStringLiteral("MARÇO - 2025"));
    QList<int> linhas;
    // Each preview is replaced by a handler that records how many lines its report has.
    Telas::interceptar<TFrmVisualizaRelatorio>([&](TFrmVisualizaRelatorio *v) {
        linhas << v->relatorio().totalLinhas();
        return int(QDialog::Accepted);
    });
    r.btnImprimirClick();
    r.rbHolerites->click();
    EXPECT_TRUE(r.chkDuasVias->isVisible());
    EXPECT_EQ(r.lstFuncionarios->count(), 1);
    r.btnImprimirClick();
    // The sheet gave 1 line for the single employee and the payslips 6; both prints were logged.
    EXPECT_EQ(linhas, (QList<int>{1, 6}));
    EXPECT_EQ(logs().filter(QStringLiteral("Imprimiu Relatório de Folha de Pagamento Mensal")).size(), 2);
    (void)ana;
}

// With no entries in the month both prints still open a preview with zero payslips, show no
// message and write one log line each.
TEST_F(TelaPagamentos, ImpressaoRegistraUmaLinhaEHoleritesSemLancamentosDaoPreviaVazia)
{
    funcionario(QStringLiteral("ANA"), QStringLiteral("2000.00"), QStringLiteral("9"));
    TFrmRelFolhaPagamento r;
    r.setAttribute(Qt::WA_DontShowOnScreen);
    r.show();
    QList<int> holerites;
    Telas::interceptar<TFrmVisualizaRelatorio>([&](TFrmVisualizaRelatorio *v) {
        holerites << FolhaPagamento::contarHolerites(v->relatorio());
        return int(QDialog::Accepted);
    });
    // The sheet and the payslips of a month without entries: two previews
    // (the payslips' empty), no message, one log line each.
    r.btnImprimirClick();
    r.rbHolerites->click();
    r.btnImprimirClick();
    EXPECT_EQ(holerites, (QList<int>{0, 0}));
    EXPECT_TRUE(msg->mostradas().isEmpty());
    EXPECT_EQ(logs(), (QStringList{"ADMIN|Imprimiu Relatório de Folha de Pagamento Mensal",
                                   "ADMIN|Imprimiu Relatório de Folha de Pagamento Mensal"}));
}

// Payslips printed two by two for five employees open three previews of 2, 2 and 1.
TEST_F(TelaPagamentos, DoisADoisComCincoNomesDaTresPrevias)
{
    QList<qint64> chaves;
    for (const char *n : {"ANA", "BIA", "CIDA", "DINA", "EVA"})
        chaves << funcionario(QString::fromLatin1(n), QStringLiteral("1000.00"));
    ASSERT_EQ(FolhaPagamento::gerar(DM->Conexao, 3, 2025).funcionarios, 5);
    TFrmRelFolhaPagamento r;
    r.setAttribute(Qt::WA_DontShowOnScreen);
    r.show();
    r.rbHolerites->click();
    QList<int> holerites;
    Telas::interceptar<TFrmVisualizaRelatorio>([&](TFrmVisualizaRelatorio *v) {
        holerites << FolhaPagamento::contarHolerites(v->relatorio());
        return int(QDialog::Accepted);
    });
    r.btnDoisADoisClick();
    EXPECT_EQ(holerites, (QList<int>{2, 2, 1}));
    // "Desmarcar Todos" / "Marcar Todos"
    r.btnMarcarClick();
    EXPECT_EQ(r.btnMarcar->text(), QStringLiteral("Marcar Todos"));
    EXPECT_EQ(r.lstFuncionarios->item(0)->checkState(), Qt::Unchecked);
    r.btnMarcarClick();
    EXPECT_EQ(r.lstFuncionarios->item(4)->checkState(), Qt::Checked);
    // Two copies of the ticked one.
    for (int i = 1; i < 5; ++i)
        r.lstFuncionarios->item(i)->setCheckState(Qt::Unchecked);
    // With only the first employee ticked, two copies give two payslips in one preview.
    r.chkDuasVias->setChecked(true);
    holerites.clear();
    r.btnImprimirClick();
    EXPECT_EQ(holerites, QList<int>{2});
    // Back to the sheet: "Duas Vias" cleared and hidden, the list emptied.
    r.rbFuncionarios->click();
    EXPECT_FALSE(r.chkDuasVias->isVisible());
    EXPECT_EQ(r.lstFuncionarios->count(), 0);
}

// Renders the sheet to PDF and reads its text back with the external pdftotext tool (layout mode,
// output to stdout), allowing up to 30 seconds.
TEST_F(TelaPagamentos, FolhaEmPdf)
{
    funcionario(QStringLiteral("ANA"), QStringLiteral("2000.00"), QStringLiteral("9"));
    ASSERT_EQ(FolhaPagamento::gerar(DM->Conexao, 3, 2025).funcionarios, 1);
    const QString pdf = pasta() + QStringLiteral("/folha.pdf");
    RelatorioPintura::gravarPdf(FolhaPagamento::relatorioFolha(DM->Conexao, 3, 2025), pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("Folha de Pagamento Mensal")));
    EXPECT_TRUE(texto.contains(QStringLiteral("(MARÇO / 2025)")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.820,00")));
    // the spaced-out label comes back from the PDF without its spaces
    EXPECT_TRUE(QString(texto).remove(QLatin1Char(' ')).contains(QStringLiteral("TOTAL2.000,000,000,00180,001.820,00")))
        << texto.toStdString();
}

} // namespace
