/*
 * Generates a month's payroll entries in FUNCIONARIO_PAGAMENTO and reads them back as a monthly
 * sheet, a sheet report and payslips. For each live employee (one not listed in ANULACAO) who has
 * no salary entry in the month, gerar writes a '+' salary entry. When the rate gives a nonzero
 * amount it also writes a '-' contribution entry; both are due on the parameter day, clamped by
 * vencimento. The row lock on PARAMETROS makes concurrent runs wait, and Desistencia carries a
 * late refusal out of the savepoint or transaction. folha and relatorioFolha sum the month's live
 * entries per employee into salary, extras, discounts and contribution. relatorioHolerites groups
 * a date range's entries into one payslip per employee, printed by imprimir, and contarHolerites
 * and doisADois count and pair those payslips.
 */
#include "staff/FolhaPagamento.h"
#include "base/Parametros.h"
#include "base/Rotinas.h"
#include "base/UnitDM.h"

#include <QHash>
#include <QSet>

namespace FolhaPagamento {

namespace {

// Every description counted as a salary entry: gerar looks for any of them to decide whether a
// month already has a salary, and folha sums '+' entries with them as SALARIO.
const QStringList kSalarios = {QStringLiteral("SALARIO CONTRATUAL"), QStringLiteral("FOLHA DE PAGAMENTO MENSAL")};
// Descriptions counted as contribution entries: folha sums '-' entries with them as INSS, imprimir
// subtracts one from the IRRF base, and codigoReferencia gives them code 998.
const QStringList kContribuicoes = {QStringLiteral("I.N.S.S."), QStringLiteral("DESCONTO MENSAL INSS")};

QDate primeiroDia(int mes, int ano) { return QDate(ano, mes, 1); }
// The first of the next month minus one day, so February ends on 28 or 29 and December steps into
// January of the next year before stepping back.
QDate ultimoDia(int mes, int ano) { return QDate(ano, mes, 1).addMonths(1).addDays(-1); }

// Guards the public entry points: an invalid month makes gerar refuse, folha return an empty list
// and vencimento an invalid date.
bool mesValido(int mes, int ano) { return mes >= 1 && mes <= 12 && ano >= 1900 && ano <= 9999; }

// "'A', 'B'" of fixed texts of the code (never typed text).
QString listaSql(const QStringList &textos)
{
    // Each text is wrapped in single quotes as it stands, with no escaping; {"A", "B"} becomes
    // 'A', 'B' for an IN (...) clause.
    QStringList r;
    for (const QString &t : textos)
        r << QLatin1Char('\'') + t + QLatin1Char('\'');
    return r.join(QStringLiteral(", "));
}

// Thrown from inside the operation to abandon it after writes may have started; gerar catches it
// outside the savepoint or transaction and returns the Geracao it carries.
struct Desistencia {
    Geracao g;
};

// n defaults to 0, the employee count reported for every outcome but a successful generation.
Geracao resultado(Geracao::Situacao s, const QString &mensagem, int n = 0)
{
    Geracao g;
    g.situacao = s;
    g.mensagem = mensagem;
    g.funcionarios = n;
    return g;
}

} // namespace

QString mensagemSemSalario(const QString &nome)
{
    return QStringLiteral("O Funcionário ") + nome.trimmed()
         + QStringLiteral(" Está Sem Salário Base! Informe o salário no cadastro do funcionário; nada foi gerado.");
}

// Descriptions whose unpaid entries a regeneration deletes. Besides both lists above, it holds
// descriptions gerar never writes, so those are removed too for each employee being written again.
const QStringList &descricoesReservadas()
{
    static const QStringList d = {QStringLiteral("FOLHA DE PAGAMENTO MENSAL"), QStringLiteral("DESCONTO MENSAL INSS"),
                                  QStringLiteral("GRATIFICAÇÃO"),              QStringLiteral("IRRF"),
                                  QStringLiteral("SALARIO CONTRATUAL"),        QStringLiteral("I.N.S.S."),
                                  QStringLiteral("IMPOSTO DE RENDA")};
    return d;
}

// Returns an invalid date when the day is below 1 or the month is out of range; otherwise the day
// is clamped so each month yields a valid date.
QDate vencimento(int dia, int mes, int ano)
{
    if (dia < 1 || !mesValido(mes, ano))
        return {};
    // February caps at 28 even in a leap year, every other month at 30: day 31 in March gives the
    // 30th, day 29 in February the 28th, day 15 stays 15.
    if (dia > 28 && mes == 2)
        dia = 28;
    else if (dia > 30)
        dia = 30;
    return QDate(ano, mes, dia);
}

Dinheiro contribuicao(const Dinheiro &salario, const Dinheiro &taxa)
{
    // A zero or negative salary or rate gives zero, so a 0,00 salary produces no contribution
    // entry in gerar.
    if (taxa.centavos() <= 0 || salario.centavos() <= 0)
        return {};
    // The base is capped at kTetoContribuicao, so every salary above the ceiling pays the
    // ceiling's contribution; below it, 2.000,00 at rate 9,00 (900) gives 180,00.
    const Dinheiro base = salario > kTetoContribuicao ? kTetoContribuicao : salario;
    // the rate in hundredths of a percent: 9,00 % is 900
    return base.percentual(taxa.centavos());
}

// Reports Recusada, JaGerada or Gerada. With regerar it first removes the unpaid reserved entries
// of employees holding no paid salary or contribution, so they are written again with their
// current salary and rate.
Geracao gerar(ConexaoBanco &conexao, int mes, int ano, bool regerar)
{
    if (!mesValido(mes, ano))
        return resultado(Geracao::Situacao::Recusada, kMsgMesInvalido);
    ConexaoBanco &c = conexao;
    const QDate inicio = primeiroDia(mes, ano), fim = ultimoDia(mes, ano);
    // Refusals found before any write are returned plainly; the missing-salary refusal, which can
    // come after a regeneration's DELETE, is thrown as Desistencia instead.
    auto operacao = [&]() -> Geracao {
        // One generation at a time: a second workstation waits here and then
        // finds the employees generated.
        const Linha p = c.ler(QStringLiteral("SELECT DATAFOLHAPAG FROM PARAMETROS WITH LOCK"));
        // The parameter row is read first and with the lock, so a concurrent run waits here before
        // it looks for missing employees; the stored day is then clamped into this month.
        const QDate venc = vencimento(int(p.inteiro(QStringLiteral("DATAFOLHAPAG"))), mes, ano);
        if (!venc.isValid())
            return resultado(Geracao::Situacao::Recusada, kMsgDiaInvalido);
        // Every kind of salary and contribution entry the sheet counts as
        // such, from the older versions' descriptions on.
        const QString salarios = listaSql(kSalarios);
        // A live employee whose month holds a live paid salary or
        // contribution entry is not written again: the salary marks the month
        // paid, a second contribution would be charged twice. An entry
        // deleted on the payments screen (its money given back) is not there.
        const QString pago = QStringLiteral("EXISTS (SELECT 1 FROM FUNCIONARIO_PAGAMENTO Q "
                                            "WHERE Q.ID_FUNCIONARIO_PAGAMENTO = %1 AND Q.DESCRICAO IN (%2) "
                                            "AND Q.DATA_VENC BETWEEN ? AND ? AND Q.DATA_PAG IS NOT NULL "
                                            "AND Q.EXCLUIDO = 'N')")
                                 .arg(QStringLiteral("%1"), listaSql(kSalarios + kContribuicoes));
        // pago receives the outer column through its %1, and the binds are the month range twice:
        // once for this DELETE's BETWEEN, once for the pago subquery.
        if (regerar)
            // Only the employees written again lose their unpaid entries of
            // the reserved descriptions; every entry of the others stays.
            c.executar(QStringLiteral("DELETE FROM FUNCIONARIO_PAGAMENTO P WHERE P.DESCRICAO IN (%1) "
                                      "AND P.DATA_VENC BETWEEN ? AND ? AND P.DATA_PAG IS NULL "
                                      "AND P.ID_FUNCIONARIO_PAGAMENTO IN (SELECT F.ID_FUNCIONARIO FROM FUNCIONARIO F "
                                      "WHERE F.ID_FUNCIONARIO NOT IN (SELECT ID_FUNCIONARIO FROM ANULACAO)) "
                                      "AND NOT %2")
                           .arg(listaSql(descricoesReservadas()), pago.arg(QStringLiteral("P.ID_FUNCIONARIO_PAGAMENTO"))),
                       {inicio, fim, inicio, fim});
        // The month is generated for an employee who has a salary entry in
        // it; on a plain run a salary entry deleted on the payments screen
        // still counts (regenerating gives that employee a new one). Once a
        // regeneration has removed the unpaid entries, what is left deleted
        // was paid and given back: it is not there.
        const QString faltamSql =
            QStringLiteral("SELECT F.ID_FUNCIONARIO, F.NOME, F.SALARIO_BASE, F.INSS FROM FUNCIONARIO F "
                           "WHERE F.ID_FUNCIONARIO NOT IN (SELECT ID_FUNCIONARIO FROM ANULACAO) "
                           "AND NOT EXISTS (SELECT 1 FROM FUNCIONARIO_PAGAMENTO P "
                           "WHERE P.ID_FUNCIONARIO_PAGAMENTO = F.ID_FUNCIONARIO AND P.DESCRICAO IN (%1) "
                           "AND P.DATA_VENC BETWEEN ? AND ?%2)%3 ORDER BY F.NOME, F.ID_FUNCIONARIO")
                .arg(salarios, regerar ? QStringLiteral(" AND P.EXCLUIDO = 'N'") : QString(),
                     regerar ? QStringLiteral(" AND NOT ") + pago.arg(QStringLiteral("F.ID_FUNCIONARIO")) : QString());
        // One range pair for the outer BETWEEN and, on a regeneration, a second pair for the pago
        // subquery added through %3, in the order the placeholders appear.
        Valores valoresFaltam{inicio, fim};
        if (regerar)
            valoresFaltam << inicio << fim;
        const QList<Linha> faltam = c.lerTodas(faltamSql, valoresFaltam);
        // On a plain run an empty list means every live employee already has a salary entry;
        // nothing has been written, and the caller gets kMsgRegerar.
        if (faltam.isEmpty()) {
            if (!regerar)
                return resultado(Geracao::Situacao::JaGerada, kMsgRegerar);
            // Tells the regeneration's two empty cases apart: with no live employee at all, the
            // run counts as generated, with its own message.
            const bool algum = c.valor(QStringLiteral("SELECT FIRST 1 1 FROM FUNCIONARIO WHERE ID_FUNCIONARIO "
                                                      "NOT IN (SELECT ID_FUNCIONARIO FROM ANULACAO)"))
                                   .isValid();
            if (!algum)
                return resultado(Geracao::Situacao::Gerada, kMsgSemFuncionarios);
            // Every employee kept a paid salary entry: nothing was generated,
            // the month is still generated and the question comes again.
            return resultado(Geracao::Situacao::JaGerada, kMsgRegerar);
        }
        // A salary of 0,00 (commission-only staff) gets a 0,00 salary entry
        // and no contribution; only a salary never informed stops the run.
        for (const Linha &f : faltam)
            if (f.nulo(QStringLiteral("SALARIO_BASE"))
                || f.dinheiro(QStringLiteral("SALARIO_BASE")).centavos() < 0)
                throw Desistencia{resultado(Geracao::Situacao::Recusada, mensagemSemSalario(f.texto(QStringLiteral("NOME"))))};
        // Every salary is checked by the loop above before this statement is used, so a refusal
        // finds nothing of this month inserted yet.
        const QString insercao = QStringLiteral("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, "
                                                "DATA_VENC, TIPO, DESCRICAO, VALOR) VALUES (?, ?, ?, ?, ?)");
        for (const Linha &f : faltam) {
            const qint64 chave = f.inteiro(QStringLiteral("ID_FUNCIONARIO"));
            const Dinheiro salario = f.dinheiro(QStringLiteral("SALARIO_BASE"));
            // The salary entry is always written, even at 0,00, with type '+' and due date venc;
            // the employee id goes into ID_FUNCIONARIO_PAGAMENTO, the column every query here
            // joins on.
            c.executar(insercao, {chave, venc, QStringLiteral("+"), kSalario, salario.paraBanco()});
            const Dinheiro inss = contribuicao(salario, f.dinheiro(QStringLiteral("INSS")));
            // A salary of 0,00 or a rate of 0 gives a zero contribution, so only the salary entry
            // is written.
            if (!inss.zero())
                c.executar(insercao, {chave, venc, QStringLiteral("-"), kContribuicao, inss.paraBanco()});
        }
        // The count is of employees, not entries: two employees who both have contributions give 2
        // from four inserts.
        return resultado(Geracao::Situacao::Gerada, kMsgGerada, int(faltam.size()));
    };
    if (c.emTransacao()) {
        // inside a caller's transaction a refusal undoes only this operation
        c.executar(QStringLiteral("SAVEPOINT FOLHA_PAGAMENTO"));
        try {
            Geracao g = operacao();
            // Released on success, so the caller's transaction keeps the writes.
            c.executar(QStringLiteral("RELEASE SAVEPOINT FOLHA_PAGAMENTO ONLY"));
            return g;
        } catch (const Desistencia &d) {
            // Rolling back to the savepoint drops this run's writes, a regeneration's DELETE
            // included, while the caller's earlier work stays; the savepoint is then released too.
            c.executar(QStringLiteral("ROLLBACK TO SAVEPOINT FOLHA_PAGAMENTO"));
            c.executar(QStringLiteral("RELEASE SAVEPOINT FOLHA_PAGAMENTO ONLY"));
            return d.g;
        }
    }
    try {
        // Without an enclosing transaction, the operation is handed to emTransacao; a Desistencia
        // that passes out of it becomes the returned result here.
        return c.emTransacao(operacao);
    } catch (const Desistencia &d) {
        return d.g;
    }
}

// ---------------------------------------------------------------- sheet

QList<LinhaFolha> folha(ConexaoBanco &conexao, int mes, int ano)
{
    // An invalid month gives an empty sheet rather than an error.
    QList<LinhaFolha> r;
    if (!mesValido(mes, ano))
        return r;
    const QString sal = listaSql(kSalarios), con = listaSql(kContribuicoes);
    // The LEFT JOIN keeps live employees with no entries in the month, and every CASE then gives
    // 0. COALESCE stops a null description from failing both IN and NOT IN; a '-' entry with a
    // salary description lands in DESCONTOS, a '+' with a contribution description in EXTRAS.
    const QString sql = QStringLiteral(
        "SELECT F.ID_FUNCIONARIO, F.NOME, "
        // an entry without a description is an extra or a discount
        "SUM(CASE WHEN P.TIPO = '+' AND COALESCE(P.DESCRICAO, '') IN (%1) THEN P.VALOR ELSE 0 END) AS SALARIO, "
        "SUM(CASE WHEN P.TIPO = '+' AND COALESCE(P.DESCRICAO, '') NOT IN (%1) THEN P.VALOR ELSE 0 END) AS EXTRAS, "
        "SUM(CASE WHEN P.TIPO = '-' AND COALESCE(P.DESCRICAO, '') NOT IN (%2) THEN P.VALOR ELSE 0 END) AS DESCONTOS, "
        "SUM(CASE WHEN P.TIPO = '-' AND COALESCE(P.DESCRICAO, '') IN (%2) THEN P.VALOR ELSE 0 END) AS INSS "
        "FROM FUNCIONARIO F LEFT JOIN FUNCIONARIO_PAGAMENTO P ON P.ID_FUNCIONARIO_PAGAMENTO = F.ID_FUNCIONARIO "
        "AND P.EXCLUIDO = 'N' AND P.DATA_VENC BETWEEN ? AND ? "
        "WHERE F.ID_FUNCIONARIO NOT IN (SELECT ID_FUNCIONARIO FROM ANULACAO) "
        "GROUP BY F.NOME, F.ID_FUNCIONARIO ORDER BY F.NOME, F.ID_FUNCIONARIO")
                            .arg(sal, con);
    for (const Linha &l : conexao.lerTodas(sql, {primeiroDia(mes, ano), ultimoDia(mes, ano)})) {
        LinhaFolha x;
        x.funcionario = l.inteiro(QStringLiteral("ID_FUNCIONARIO"));
        x.nome = l.texto(QStringLiteral("NOME"));
        x.salario = l.dinheiro(QStringLiteral("SALARIO"));
        x.extras = l.dinheiro(QStringLiteral("EXTRAS"));
        x.descontos = l.dinheiro(QStringLiteral("DESCONTOS"));
        x.inss = l.dinheiro(QStringLiteral("INSS"));
        r.append(x);
    }
    return r;
}

// Builds one line per row of folha under a header naming the month and year, then a summary of the
// five totals.
Relatorio relatorioFolha(ConexaoBanco &conexao, int mes, int ano)
{
    Relatorio rel(QStringLiteral("Folha de Pagamento Mensal"));
    rel.linhaCabecalho(QStringLiteral("(") + ConverterMes(mes) + QStringLiteral(" / ") + QString::number(ano)
                       + QLatin1Char(')'));
    rel.coluna(QStringLiteral("FUNCIONÁRIO"), 34);
    for (const char *t : {"VALOR BRUTO R$", "EXTRAS R$", "DESCONTOS R$", "INSS R$", "VALOR LÍQUIDO R$"})
        rel.coluna(QString::fromUtf8(t), 14, Relatorio::Tipo::Dinheiro, true);
    rel.rotuloTotalGeral(QStringLiteral("T O T A L"));
    Dinheiro tSal, tExt, tDesc, tInss, tLiq;
    for (const LinhaFolha &l : folha(conexao, mes, ano)) {
        // Each employee takes a data line plus two text lines for signature and name; the totals
        // add the same values the line prints, so the summary matches the lines.
        rel.linha({l.nome, l.salario, l.extras, l.descontos, l.inss, l.liquido()});
        rel.texto(QStringLiteral("ASSINATURA ____________________________________________          SALDO DEVEDOR R$"));
        rel.texto(QStringLiteral("           ") + l.nome);
        tSal += l.salario;
        tExt += l.extras;
        tDesc += l.descontos;
        tInss += l.inss;
        tLiq += l.liquido();
    }
    rel.resumo(QStringLiteral("Salário Base R$"), tSal);
    rel.resumo(QStringLiteral("Extras R$"), tExt);
    rel.resumo(QStringLiteral("Descontos R$"), tDesc);
    rel.resumo(QStringLiteral("INSS R$"), tInss);
    rel.resumo(QStringLiteral("Valor Líquido R$"), tLiq);
    return rel;
}

// ---------------------------------------------------------------- payslips

CodigoReferencia codigoReferencia(const QString &descricao, const Dinheiro &salario)
{
    // Matching is on the whole description, so any text outside both lists falls to code 994 with
    // reference 1.
    if (kSalarios.contains(descricao))
        return {1, Dinheiro::deReais(30)};
    if (kContribuicoes.contains(descricao)) {
        // Limits are inclusive: up to 1.247,70 gives 8, up to 2.079,50 gives 9, above that 11; a
        // salary of 1.500,00 gives 9.
        if (salario <= Dinheiro::deCentavos(124770))
            return {998, Dinheiro::deReais(8)};
        if (salario <= Dinheiro::deCentavos(207950))
            return {998, Dinheiro::deReais(9)};
        return {998, Dinheiro::deReais(11)};
    }
    return {994, Dinheiro::deReais(1)};
}

QString referente(int mes, int ano, bool mesAnterior)
{
    // The decrement happens only when mesAnterior is set; month 1 of year N then becomes month 12
    // of N-1, while month 5 becomes 4 in the same year.
    if (mesAnterior && --mes < 1) {
        mes = 12;
        --ano;
    }
    return QStringLiteral("Referente a ") + ConverterMes(mes) + QStringLiteral(" - ") + QString::number(ano);
}

namespace {

// Begins each printed copy's second text line, which is what contarHolerites counts.
const QString kTituloHolerite = QStringLiteral("Recibo de Pagamento de Salário");

struct Entrada {
    int codigo;
    QString descricao;
    Dinheiro referencia;
    QString tipo;
    Dinheiro valor;
};

// One payslip: employee data taken from that employee's first row, and every entry in query order.
struct Holerite {
    qint64 funcionario = 0;
    QString nome, funcao, agencia, conta, observacao;
    Dinheiro salario;
    QList<Entrada> entradas;
};

// Appends one copy of a payslip to rel as text bands and grid lines.
void imprimir(Relatorio &rel, const Holerite &h, const QString &linhaReferente)
{
    const TParametros &p = tParametros();
    rel.texto(p.texto(QStringLiteral("NOME_FANTASIA")) + QStringLiteral("     CNPJ: ") + p.texto(QStringLiteral("CNPJ")));
    rel.texto(kTituloHolerite + QStringLiteral("     CC: GERAL     Mensalista     Folha Mensal"));
    rel.texto(linhaReferente);
    rel.texto(QStringLiteral("Código: ") + QString::number(h.funcionario) + QStringLiteral("   Nome do Funcionário: ")
              + h.nome + QStringLiteral("   CBO: CBO   Emp.:   Local:   Depto.: 2   Setor:   Seção:   Fl.:"));
    rel.texto(h.funcao + QStringLiteral("   Admissão:"));
    rel.linha({QStringLiteral("Cód."), QStringLiteral("Descrição"), QStringLiteral("Referência"),
               QStringLiteral("Vencimentos R$"), QStringLiteral("Descontos R$")});
    // An entry whose type is neither '+' nor '-' is printed with both value cells empty and
    // counted in no total.
    Dinheiro venc, desc, inss;
    for (const Entrada &e : h.entradas) {
        Relatorio::Celula credito, debito;
        if (e.tipo == QLatin1String("+")) {
            credito = e.valor;
            venc += e.valor;
        } else if (e.tipo == QLatin1String("-")) {
            debito = e.valor;
            desc += e.valor;
            // Assignment, not a sum: with several contribution entries, the last one is subtracted
            // for the IRRF base.
            if (kContribuicoes.contains(e.descricao))
                inss = e.valor;
        }
        rel.linha({e.codigo, e.descricao, e.referencia, credito, debito});
    }
    rel.linha({QString(), QStringLiteral("Total de Vencimentos"), QString(), venc, QString()});
    rel.linha({QString(), QStringLiteral("Total de Descontos"), QString(), QString(), desc});
    rel.linha({QString(), QStringLiteral("Valor Líquido ->"), QString(), venc - desc, QString()});
    // The trims on reading mean an agency or account of blanks counts as empty here.
    if (!h.agencia.isEmpty() || !h.conta.isEmpty())
        rel.texto(QStringLiteral("Dados Bancários - Agência: ") + h.agencia + QStringLiteral(" -  Conta: ") + h.conta
                  + QStringLiteral(" - ") + h.observacao);
    rel.texto(QStringLiteral("Salário Base: ") + h.salario.formatado() + QStringLiteral("   Sal. Contr. INSS: ")
              + h.salario.formatado() + QStringLiteral("   Base Cálc. F.G.T.S.: ") + h.salario.formatado());
    // FGTS is 800 hundredths of a percent of the base salary: 2.000,00 gives 160,00, and with a
    // 180,00 contribution the IRRF base is 1.820,00.
    rel.texto(QStringLiteral("F.G.T.S. do Mês: ") + h.salario.percentual(800).formatado()
              + QStringLiteral("   Base Cálc. IRRF: ") + (h.salario - inss).formatado()
              + QStringLiteral("   Faixa IRRF: -"));
    rel.texto(QStringLiteral("DECLARO TER RECEBIDO A IMPORTÂNCIA LÍQUIDA DISCRIMINADA NESTE RECIBO"));
    rel.texto(QStringLiteral("______/______/____________          ") + h.nome);
    rel.texto(QString());
}

} // namespace

// Reads the live entries due between o.de and o.ate, keeps the chosen employees, builds one
// payslip each and prints them once or twice, all under the same reference line.
Relatorio relatorioHolerites(ConexaoBanco &conexao, const OpcoesHolerite &o)
{
    Relatorio rel(kTituloHolerite);
    rel.semCabecalho();
    rel.coluna(QString(), 8, Relatorio::Tipo::Inteiro);
    rel.coluna(QString(), 42);
    rel.coluna(QString(), 14, Relatorio::Tipo::Dinheiro);
    rel.coluna(QString(), 18, Relatorio::Tipo::Dinheiro);
    rel.coluna(QString(), 18, Relatorio::Tipo::Dinheiro);

    // Rows come ordered by employee and then by entry key, so each employee's rows are
    // consecutive; the grouping below depends on that to build one payslip per employee.
    const QList<Linha> linhas = conexao.lerTodas(
        QStringLiteral("SELECT F.ID_FUNCIONARIO, FP.COD_GERAL_F_P, F.NOME, FP.DATA_VENC, FP.TIPO, FP.DESCRICAO, "
                       "FP.VALOR, F.SALARIO_BASE, F.INSS, F.FUNCAO, F.AGENCIA, F.CONTA, F.OBSERVACAO "
                       "FROM FUNCIONARIO_PAGAMENTO FP JOIN FUNCIONARIO F ON FP.ID_FUNCIONARIO_PAGAMENTO = "
                       "F.ID_FUNCIONARIO WHERE FP.EXCLUIDO = 'N' AND FP.DATA_VENC >= ? AND FP.DATA_VENC <= ? "
                       "ORDER BY F.ID_FUNCIONARIO, FP.COD_GERAL_F_P"),
        {o.de, o.ate});
    // An empty selection means every employee who has entries in the range.
    const QSet<qint64> escolhidos(o.funcionarios.begin(), o.funcionarios.end());
    QList<Holerite> holerites;
    for (const Linha &l : linhas) {
        const qint64 f = l.inteiro(QStringLiteral("ID_FUNCIONARIO"));
        if (!escolhidos.isEmpty() && !escolhidos.contains(f))
            continue;
        // A new payslip starts whenever the id differs from the previous kept row's.
        if (holerites.isEmpty() || holerites.last().funcionario != f) {
            Holerite h;
            h.funcionario = f;
            h.nome = l.texto(QStringLiteral("NOME"));
            h.funcao = l.texto(QStringLiteral("FUNCAO"));
            h.agencia = l.texto(QStringLiteral("AGENCIA")).trimmed();
            h.conta = l.texto(QStringLiteral("CONTA")).trimmed();
            h.observacao = l.texto(QStringLiteral("OBSERVACAO"));
            // The salary from the first row drives the reference codes of every entry on this
            // payslip.
            h.salario = l.dinheiro(QStringLiteral("SALARIO_BASE"));
            holerites.append(h);
        }
        const QString descricao = l.texto(QStringLiteral("DESCRICAO"));
        const CodigoReferencia cr = codigoReferencia(descricao, holerites.last().salario);
        holerites.last().entradas.append(
            {cr.codigo, descricao, cr.referencia, l.texto(QStringLiteral("TIPO")), l.dinheiro(QStringLiteral("VALOR"))});
    }
    // Sorted by name only when two copies are printed; the stable sort keeps id order among equal
    // names, and otherwise the order stays by id.
    if (o.duasVias)
        std::stable_sort(holerites.begin(), holerites.end(), [](const Holerite &a, const Holerite &b) {
            return a.nome < b.nome;
        });
    const QString linhaReferente = referente(o.mesReferencia, o.anoReferencia, o.mesAnterior);
    // With duasVias both copies of an employee are printed one after the other.
    for (const Holerite &h : holerites) {
        imprimir(rel, h, linhaReferente);
        if (o.duasVias)
            imprimir(rel, h, linhaReferente);
    }
    return rel;
}

// Counts printed copies, not employees: with duasVias each employee adds 2.
int contarHolerites(const Relatorio &r)
{
    int n = 0;
    for (const Relatorio::Banda &b : r.bandas())
        if (b.tipo == Relatorio::TipoBanda::Texto && b.texto.startsWith(kTituloHolerite))
            ++n;
    return n;
}

// Splits into consecutive pairs in the given order; five ids give [a, b], [c, d], [e], and an
// empty list gives an empty result.
QList<QList<qint64>> doisADois(const QList<qint64> &funcionarios)
{
    QList<QList<qint64>> r;
    for (int i = 0; i < funcionarios.size(); i += 2)
        r.append(funcionarios.mid(i, 2));
    return r;
}

} // namespace FolhaPagamento
