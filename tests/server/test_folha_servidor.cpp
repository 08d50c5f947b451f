// The payroll from several workstations through the Firebird server: agent
// processes (tests/agente) generate one month at the same moment (each
// employee gets one salary and one contribution entry) and delete one paid
// entry together (its money goes back into the cash once) or pay one
// employee together (the net leaves the cash once), also with one side's
// transaction held open while the other runs, in both orders; one desk
// pays an employee's salary alone while the other generates the month again
// (the paid employee keeps her month whole).
#include "base/UnitDM.h"
#include "staff/FolhaPagamento.h"
#include "staff/PagamentoFuncionarios.h"
#include "EstacoesServidor.h"

#include <QDateTime>
#include <QProcess>
#include <QThread>

#include <memory>

namespace {

class FolhaServidor : public EstacoesServidor {
protected:
    void SetUp() override
    {
        EstacoesServidor::SetUp();
        if (semServidor())
            return;
        // Opens the cash at 100,00. Every cash expectation below counts from this row: deletions
        // add 30,00 each (130, 160, 190) and paying a net of 30,00 takes it away (70, then 40).
        banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, ATUAL) "
                                        "VALUES (CURRENT_DATE, '08:00', 'ADMIN', 100)"));
    }

    // Reads ATUAL from CAIXA without a filter, so it relies on SetUp's single cash row. It returns
    // the amount formatted as the expectations spell it, such as "130,00" or "8.000,00".
    QString caixa() { return banco().ler(QStringLiteral("SELECT ATUAL FROM CAIXA")).dinheiro(QStringLiteral("ATUAL")).formatado(); }

    // Inserts all `n` employees in one transaction. Names are zero-padded to four digits
    // ("FUNCIONARIO 0007"), so generation order follows insertion. Base salaries are 1000 + i and
    // the contribution column is 9.
    void funcionarios(int n)
    {
        banco().emTransacao([&] {
            for (int i = 0; i < n; ++i)
                banco().executar(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF, SALARIO_BASE, INSS) "
                                                "VALUES (?, '111.111.111-11', ?, 9)"),
                                 {QStringLiteral("FUNCIONARIO %1").arg(i, 4, 10, QLatin1Char('0')), 1000 + i});
        });
    }

    // Employees with other than one salary and one contribution entry in the month.
    qint64 foraDoPadrao(int mes, int ano)
    {
        // Counts employees whose month/year has a salary count or a contribution count other than
        // exactly one. A zero therefore means every employee has one of each.
        // ID_FUNCIONARIO_PAGAMENTO holds the employee's id, as the inserts in this file fill it.
        return contar(QStringLiteral(
                          "SELECT COUNT(*) FROM FUNCIONARIO F WHERE "
                          "(SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO P WHERE P.ID_FUNCIONARIO_PAGAMENTO = "
                          "F.ID_FUNCIONARIO AND P.DESCRICAO = 'SALARIO CONTRATUAL' AND EXTRACT(MONTH FROM P.DATA_VENC) "
                          "= ? AND EXTRACT(YEAR FROM P.DATA_VENC) = ?) <> 1 OR "
                          "(SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO P WHERE P.ID_FUNCIONARIO_PAGAMENTO = "
                          "F.ID_FUNCIONARIO AND P.DESCRICAO = 'I.N.S.S.' AND EXTRACT(MONTH FROM P.DATA_VENC) "
                          "= ? AND EXTRACT(YEAR FROM P.DATA_VENC) = ?) <> 1"),
                      {mes, ano, mes, ano});
    }

    // A paid entry of 30,00 whose money already left the cash.
    qint64 pago()
    {
        // Gives the paid entry its own employee, so the generation counts of other tests are not
        // involved.
        const qint64 f = banco()
                             .valor(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF) VALUES ('PAGO', "
                                                   "'111.111.111-11') RETURNING ID_FUNCIONARIO"))
                             .toLongLong();
        // The entry is a '+' of 30,00 that already has DATA_PAG, and the cash is left untouched.
        // Deleting it must therefore put 30,00 back, taking 100,00 to 130,00. Returns
        // COD_GERAL_F_P, the key the agents and `ler` take.
        return banco()
            .valor(QStringLiteral("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, "
                                  "DESCRICAO, VALOR, DATA_PAG) VALUES (?, CURRENT_DATE, '+', 'BONUS', 30, "
                                  "CURRENT_DATE) RETURNING COD_GERAL_F_P"),
                   {f})
            .toLongLong();
    }

    // Starts, without waiting, the agent named by ZV_AGENTE on this test's database. It passes the
    // start moment in epoch milliseconds, the operation, "1" and the operation's argument. The
    // caller owns the process and must collect it with saidaDe.
    std::unique_ptr<QProcess> agente(const QString &operacao, const QString &argumento, qint64 inicio)
    {
        auto p = std::make_unique<QProcess>();
        // A null stdin keeps the agent from ever blocking on input.
        p->setStandardInputFile(QProcess::nullDevice());
        p->start(qEnvironmentVariable("ZV_AGENTE"), {m_banco, QString::number(inicio), operacao, QStringLiteral("1"),
                                                     argumento});
        return p;
    }
    // Waits up to 120 s. Failures are EXPECTs, so the test goes on and compares whatever output
    // arrived. On a nonzero exit the agent's stderr is printed.
    QString saidaDe(QProcess &p)
    {
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
};

} // namespace

// Two agents race on each of three months over 150 employees. Their outputs are sorted so that
// either agent may be the winner. Exactly one must report "gerada=150" and the other "ja-gerada",
// and no employee may end with a doubled or missing entry.
TEST_F(FolhaServidor, DuasEstacoesGerandoOMesmoMesDaoUmConjunto)
{
    if (semServidor())
        GTEST_SKIP();
    funcionarios(150);
    for (int mes : {3, 4, 5}) {
        SCOPED_TRACE(mes);
        QStringList linhas = linhasDosAgentes(2, QStringLiteral("gerar-folha"), 1, QStringLiteral("%1/2025").arg(mes, 2, 10, QLatin1Char('0')));
        linhas.sort();
        EXPECT_EQ(linhas, (QStringList{QStringLiteral("gerada=150"), QStringLiteral("ja-gerada")}));
        EXPECT_EQ(foraDoPadrao(mes, 2025), 0);
    }
}

// Both orders of a held generation: first this desk holds and the agent waits, then the agent
// holds and this desk waits.
TEST_F(FolhaServidor, GeracaoSeguraNumLadoEaOutraEncontraOMesGerado)
{
    if (semServidor())
        GTEST_SKIP();
    funcionarios(20);
    // This workstation generates and holds its transaction; the other waits.
    std::unique_ptr<QProcess> outra;
    // This desk generates June and keeps its transaction uncommitted for 3 s. The agent starts 300
    // ms later, meets the uncommitted rows and, once this desk commits, reports "ja-gerada".
    banco().emTransacao([&] {
        EXPECT_EQ(FolhaPagamento::gerar(DM->Conexao, 6, 2025).funcionarios, 20);
        outra = agente(QStringLiteral("gerar-folha"), QStringLiteral("06/2025"), QDateTime::currentMSecsSinceEpoch() + 300);
        QThread::msleep(3000);
    });
    EXPECT_EQ(saidaDe(*outra), QStringLiteral("ja-gerada"));
    // The other one first, held open; this one waits and finds it done.
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch() + 1500;
    // The agent starts 1500 ms ahead and is given ",2500" after the month, the case the test's
    // comment calls held open. This desk sleeps until 800 ms past that moment, so it generates
    // July while the agent's transaction is still open and finds the month already generated.
    outra = agente(QStringLiteral("gerar-folha"), QStringLiteral("07/2025,2500"), inicio);
    QThread::msleep(static_cast<unsigned long>(inicio + 800 - QDateTime::currentMSecsSinceEpoch()));
    EXPECT_EQ(FolhaPagamento::gerar(DM->Conexao, 7, 2025).situacao, FolhaPagamento::Geracao::Situacao::JaGerada);
    EXPECT_EQ(saidaDe(*outra), QStringLiteral("gerada=20"));
    EXPECT_EQ(foraDoPadrao(6, 2025), 0);
    EXPECT_EQ(foraDoPadrao(7, 2025), 0);
}

TEST_F(FolhaServidor, DuasEstacoesExcluemOPagoEOCaixaVoltaUmaVez)
{
    if (semServidor())
        GTEST_SKIP();
    // Each round adds a new paid entry, so the cash must grow by exactly 30,00 per round: 130,
    // 160, 190. Any double return would show as an extra 30,00.
    for (int rodada = 0; rodada < 3; ++rodada) {
        SCOPED_TRACE(rodada);
        const qint64 k = pago();
        const QStringList linhas = linhasDosAgentes(2, QStringLiteral("excluir-pagamento"), 1, QString::number(k));
        EXPECT_EQ(linhas.count(QStringLiteral("excluido")), 1) << linhas.join(QLatin1Char('|')).toStdString();
        // The losing agent may report that the entry changed in another station, or that it found
        // no entry. Any other line fails.
        for (const QString &l : linhas)
            EXPECT_TRUE(l == QLatin1String("excluido") || l == PagamentoFuncionarios::kMsgMudouEmOutraEstacao
                        || l == QLatin1String("sem lancamento"))
                << l.toStdString();
        EXPECT_EQ(caixa(), QStringLiteral("%1,00").arg(130 + 30 * rodada));
    }
}

TEST_F(FolhaServidor, ExclusaoSeguraNumLadoEaOutraEAvisadaNasDuasOrdens)
{
    if (semServidor())
        GTEST_SKIP();
    // The other desk deletes first and holds; this one meets its lock.
    {
        const qint64 k = pago();
        // The entry is read before the agent deletes it, as a page on this desk would show it, so
        // this desk acts on a stale view.
        const PagamentoFuncionarios::Lancamento mostrado = *PagamentoFuncionarios::ler(DM->Conexao, k);
        const qint64 inicio = QDateTime::currentMSecsSinceEpoch() + 1500;
        auto outra = agente(QStringLiteral("excluir-pagamento"), QStringLiteral("%1,2500").arg(k), inicio);
        QThread::msleep(static_cast<unsigned long>(inicio + 800 - QDateTime::currentMSecsSinceEpoch()));
        // Runs while the agent's delete is still open. It must be refused with the other-station
        // message, and the cash rises only once, to 130,00.
        const PagamentoFuncionarios::Resultado aqui = PagamentoFuncionarios::excluir(DM->Conexao, mostrado, QStringLiteral("PAGO"));
        EXPECT_FALSE(aqui.feito);
        EXPECT_EQ(aqui.mensagem, PagamentoFuncionarios::kMsgMudouEmOutraEstacao);
        EXPECT_EQ(saidaDe(*outra), QStringLiteral("excluido"));
        EXPECT_EQ(caixa(), QStringLiteral("130,00"));
    }
    // This desk deletes first and holds; the other one is told.
    {
        const qint64 k = pago();
        const PagamentoFuncionarios::Lancamento mostrado = *PagamentoFuncionarios::ler(DM->Conexao, k);
        std::unique_ptr<QProcess> outra;
        PagamentoFuncionarios::Resultado aqui;
        // Here this desk deletes inside an open transaction for 3 s while the agent tries the same
        // entry. The cash goes from 130,00 to 160,00, once.
        banco().emTransacao([&] {
            aqui = PagamentoFuncionarios::excluir(DM->Conexao, mostrado, QStringLiteral("PAGO"));
            outra = agente(QStringLiteral("excluir-pagamento"), QString::number(k),
                           QDateTime::currentMSecsSinceEpoch() + 300);
            QThread::msleep(3000);
        });
        EXPECT_TRUE(aqui.feito);
        const QString dela = saidaDe(*outra);
        EXPECT_TRUE(dela == PagamentoFuncionarios::kMsgMudouEmOutraEstacao || dela == QLatin1String("sem lancamento"))
            << dela.toStdString();
        EXPECT_EQ(caixa(), QStringLiteral("160,00"));
    }
}

TEST_F(FolhaServidor, PagamentoDoLiquidoSaiUmaVezNasDuasOrdens)
{
    if (semServidor())
        GTEST_SKIP();
    // An employee owed 50,00 - 20,00; the cash holds 100,00.
    const auto devendo = [&] {
        const qint64 f = banco()
                             .valor(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF) VALUES ('ANA', "
                                                   "'111.111.111-11') RETURNING ID_FUNCIONARIO"))
                             .toLongLong();
        // One '+' of 50,00 and one '-' of 20,00 give a net of 30,00 to pay, within the cash's
        // 100,00.
        for (const char *tipo : {"+", "-"})
            banco().executar(QStringLiteral("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, "
                                            "TIPO, DESCRICAO, VALOR) VALUES (?, CURRENT_DATE, ?, 'X', ?)"),
                             {f, QString::fromLatin1(tipo), *tipo == '+' ? 50 : 20});
        return f;
    };
    // The employee's entries ordered by key and converted as the payment page holds them, taken
    // before either side pays.
    const auto linhas = [&](qint64 f) {
        QList<PagamentoFuncionarios::Lancamento> l;
        for (const Linha &x : banco().lerTodas(QStringLiteral("SELECT * FROM FUNCIONARIO_PAGAMENTO WHERE "
                                                              "ID_FUNCIONARIO_PAGAMENTO = ? ORDER BY COD_GERAL_F_P"),
                                               {f}))
            l.append(PagamentoFuncionarios::deLinha(x));
        return l;
    };
    const auto pagos = [&](qint64 f) {
        return contar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO WHERE ID_FUNCIONARIO_PAGAMENTO = ? "
                                     "AND DATA_PAG IS NOT NULL"),
                      {f});
    };
    // The other desk pays first and holds; this one meets its lock.
    {
        const qint64 f = devendo();
        const QList<PagamentoFuncionarios::Lancamento> mostrados = linhas(f);
        const qint64 inicio = QDateTime::currentMSecsSinceEpoch() + 1500;
        auto outra = agente(QStringLiteral("pagar-funcionario"), QStringLiteral("%1,2500").arg(f), inicio);
        QThread::msleep(static_cast<unsigned long>(inicio + 800 - QDateTime::currentMSecsSinceEpoch()));
        // Paying the entries read before the agent's held payment is refused. The cash drops once,
        // 100 − 30 = 70, and both entries carry DATA_PAG.
        const PagamentoFuncionarios::Resultado aqui = PagamentoFuncionarios::pagar(DM->Conexao, mostrados, QStringLiteral("ANA"));
        EXPECT_FALSE(aqui.feito);
        EXPECT_EQ(aqui.mensagem, PagamentoFuncionarios::kMsgMudouEmOutraEstacao);
        EXPECT_EQ(saidaDe(*outra), QStringLiteral("pago"));
        EXPECT_EQ(caixa(), QStringLiteral("70,00"));
        EXPECT_EQ(pagos(f), 2);
    }
    // This desk pays first and holds; the other one is told.
    {
        const qint64 f = devendo();
        const QList<PagamentoFuncionarios::Lancamento> mostrados = linhas(f);
        std::unique_ptr<QProcess> outra;
        PagamentoFuncionarios::Resultado aqui;
        banco().emTransacao([&] {
            // This desk pays in its open transaction, from 70,00 to 40,00. The agent, arriving 300
            // ms later, must report either the other-station message or that no net is left.
            aqui = PagamentoFuncionarios::pagar(DM->Conexao, mostrados, QStringLiteral("ANA"));
            outra = agente(QStringLiteral("pagar-funcionario"), QString::number(f),
                           QDateTime::currentMSecsSinceEpoch() + 300);
            QThread::msleep(3000);
        });
        EXPECT_TRUE(aqui.feito);
        const QString dela = saidaDe(*outra);
        EXPECT_TRUE(dela == PagamentoFuncionarios::kMsgMudouEmOutraEstacao || dela == PagamentoFuncionarios::kMsgSemLiquido)
            << dela.toStdString();
        EXPECT_EQ(caixa(), QStringLiteral("40,00"));
        EXPECT_EQ(pagos(f), 2);
    }
    // One RET_CAIXA row per payment that went through, one per block, counted across both blocks.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RET_CAIXA")), 2);
}

TEST_F(FolhaServidor, RegeracaoEPagamentoDeParteNasDuasOrdens)
{
    if (semServidor())
        GTEST_SKIP();
    // A large cash so that a 2.000,00 salary can leave it: 10.000,00 less Ana's paid salary gives
    // the 8.000,00 checked below.
    banco().executar(QStringLiteral("UPDATE CAIXA SET ATUAL = 10000"));
    const auto novo = [&](const QString &nome) {
        return banco()
            .valor(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF, SALARIO_BASE, INSS) VALUES (?, "
                                  "'111.111.111-11', 2000, 9) RETURNING ID_FUNCIONARIO"),
                   {nome})
            .toLongLong();
    };
    // The employee's salary entry of the month as her page shows it.
    const auto salario = [&](qint64 f, int mes) {
        return PagamentoFuncionarios::deLinha(banco().ler(
            QStringLiteral("SELECT * FROM FUNCIONARIO_PAGAMENTO WHERE ID_FUNCIONARIO_PAGAMENTO = ? AND DESCRICAO = "
                           "'SALARIO CONTRATUAL' AND EXTRACT(MONTH FROM DATA_VENC) = ?"),
            {f, mes}));
    };
    const auto pagos = [&](qint64 f) {
        return contar(QStringLiteral("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO WHERE ID_FUNCIONARIO_PAGAMENTO = ? "
                                     "AND DATA_PAG IS NOT NULL"),
                      {f});
    };
    // Both employees get a base of 2000 and contribution 9. March and April are generated up front
    // so there is something to regenerate.
    const qint64 ana = novo(QStringLiteral("ANA")), bia = novo(QStringLiteral("BIA"));
    ASSERT_EQ(FolhaPagamento::gerar(DM->Conexao, 3, 2025).funcionarios, 2);
    ASSERT_EQ(FolhaPagamento::gerar(DM->Conexao, 4, 2025).funcionarios, 2);
    // This desk pays Ana's salary alone and holds; the other regenerates,
    // waits, and finds her salary paid: her contribution stays.
    {
        const PagamentoFuncionarios::Lancamento mostrado = salario(ana, 3);
        std::unique_ptr<QProcess> outra;
        PagamentoFuncionarios::Resultado aqui;
        banco().emTransacao([&] {
            // Only Ana's March salary is paid, leaving her contribution open. While this desk
            // holds that payment, the agent regenerates March.
            aqui = PagamentoFuncionarios::pagar(DM->Conexao, {mostrado}, QStringLiteral("ANA"));
            outra = agente(QStringLiteral("regerar-folha"), QStringLiteral("03/2025"),
                           QDateTime::currentMSecsSinceEpoch() + 300);
            QThread::msleep(3000);
        });
        EXPECT_TRUE(aqui.feito);
        // "gerada=1": the regeneration skips Ana, whose salary is paid, and redoes Bia alone. Ana
        // keeps her one salary and one contribution, and only one of her entries is paid.
        EXPECT_EQ(saidaDe(*outra), QStringLiteral("gerada=1"));
        EXPECT_EQ(foraDoPadrao(3, 2025), 0);
        EXPECT_EQ(pagos(ana), 1);
        EXPECT_EQ(caixa(), QStringLiteral("8.000,00"));
    }
    // The other desk regenerates first and holds; paying the salary as this
    // desk showed it is refused, and nothing leaves the cash.
    {
        // Bia's April salary is read before the agent regenerates April, so this desk later pays
        // an entry the regeneration has replaced.
        const PagamentoFuncionarios::Lancamento mostrado = salario(bia, 4);
        const qint64 inicio = QDateTime::currentMSecsSinceEpoch() + 1500;
        auto outra = agente(QStringLiteral("regerar-folha"), QStringLiteral("04/2025,2500"), inicio);
        QThread::msleep(static_cast<unsigned long>(inicio + 800 - QDateTime::currentMSecsSinceEpoch()));
        // Runs 800 ms into the agent's held regeneration. It is refused with the other-station
        // message, none of Bia's entries is paid, and the cash stays at 8.000,00.
        const PagamentoFuncionarios::Resultado aqui =
            PagamentoFuncionarios::pagar(DM->Conexao, {mostrado}, QStringLiteral("BIA"));
        EXPECT_FALSE(aqui.feito);
        EXPECT_EQ(aqui.mensagem, PagamentoFuncionarios::kMsgMudouEmOutraEstacao);
        // Nobody had paid in April, so both employees are regenerated.
        EXPECT_EQ(saidaDe(*outra), QStringLiteral("gerada=2"));
        EXPECT_EQ(foraDoPadrao(4, 2025), 0);
        EXPECT_EQ(pagos(bia), 0);
        EXPECT_EQ(caixa(), QStringLiteral("8.000,00"));
    }
}
