/*
 * Builds the statements of the employees' money-entry list and performs the writes on
 * FUNCIONARIO_PAGAMENTO. Rows become Lancamento values through deLinha. Each write first checks
 * the form with verificar, outside any transaction. It then runs its body through executar, where
 * travarInalterado locks and compares the row and moverCaixa moves the open shift's cash. A
 * Desistencia thrown by either one undoes everything the body wrote and comes back as the
 * Resultado. The cash always moves before the entry row is updated, so a shift that refuses leaves
 * the entry as it was.
 */
#include "staff/PagamentoFuncionarios.h"
#include "base/Relogio.h"
#include "base/Rotinas.h"
#include "base/Sessao.h"
#include "base/TelaLista.h"
#include "base/UnitLog.h"

namespace PagamentoFuncionarios {

// Every statement appends " AND ..." conditions and then an ORDER BY to this text. VENCIMENTOS and
// DESCONTOS split VALOR by TIPO, so for a "+" or "-" row exactly one of the two is non-null.
const QString kSqlBase = QStringLiteral(
    "SELECT FP.COD_GERAL_F_P, FP.ID_FUNCIONARIO_PAGAMENTO, FP.DATA_VENC, FP.TIPO, FP.DESCRICAO, FP.VALOR, "
    "FP.DATA_PAG, FP.EXCLUIDO, F.NOME, F.SALARIO_BASE, F.INSS, "
    "CASE WHEN FP.TIPO = '+' THEN FP.VALOR END AS VENCIMENTOS, "
    "CASE WHEN FP.TIPO = '-' THEN FP.VALOR END AS DESCONTOS "
    "FROM FUNCIONARIO_PAGAMENTO FP JOIN FUNCIONARIO F ON FP.ID_FUNCIONARIO_PAGAMENTO = F.ID_FUNCIONARIO "
    "WHERE FP.EXCLUIDO = 'N'");

// TIPO is compared exactly. A "+" entry of 100,00 gives 100,00, a "-" entry of 30,00 gives -30,00,
// and any other text gives a default-constructed Dinheiro.
Dinheiro Lancamento::saidaDoCaixa() const
{
    if (tipo == QLatin1String("+"))
        return valor;
    if (tipo == QLatin1String("-"))
        return -valor;
    return {};
}

QString perguntaPagamento(const Dinheiro &valor, const QString &descricao)
{
    return QStringLiteral("Deseja Efetuar o Pagamento de R$ ") + valor.formatado() + QStringLiteral(" (") + descricao
         + QStringLiteral(")?");
}

// Only FUNCIONARIO_PAGAMENTO columns are read, so both kSqlBase rows and SELECT * rows convert the
// same way. EXCLUIDO is not carried, so the caller must filter deleted rows beforehand.
Lancamento deLinha(const Linha &l)
{
    Lancamento x;
    x.chave = l.inteiro(QStringLiteral("COD_GERAL_F_P"));
    x.funcionario = l.inteiro(QStringLiteral("ID_FUNCIONARIO_PAGAMENTO"));
    x.vencimento = l.data(QStringLiteral("DATA_VENC"));
    x.tipo = l.texto(QStringLiteral("TIPO"));
    x.descricao = l.texto(QStringLiteral("DESCRICAO"));
    x.valor = l.dinheiro(QStringLiteral("VALOR"));
    x.pagamento = l.data(QStringLiteral("DATA_PAG"));
    return x;
}

std::optional<Lancamento> ler(ConexaoBanco &conexao, qint64 chave)
{
    // The EXCLUIDO 'N' condition makes a deleted entry return nullopt, the same as a key that does
    // not exist.
    const Linha l = conexao.ler(QStringLiteral("SELECT * FROM FUNCIONARIO_PAGAMENTO WHERE COD_GERAL_F_P = ? "
                                                   "AND EXCLUIDO = 'N'"),
                                    {chave});
    if (l.vazia())
        return std::nullopt;
    return deLinha(l);
}

// ---------------------------------------------------------------- the list

QString legendaFiltro(Filtro f)
{
    switch (f) {
    case Filtro::Funcionario: return QStringLiteral("Funcionário");
    case Filtro::Cpf: return QStringLiteral("CPF");
    case Filtro::MesAno: return QStringLiteral("Mês/Ano (MM/AAAA)");
    case Filtro::Descricao: return QStringLiteral("Descrição");
    case Filtro::Valor: return QStringLiteral("Valor");
    }
    // Reached only by a value outside the five enumerators.
    return {};
}

namespace {

// "MM/AAAA" with a month 1..12 and a four-digit year.
bool lerMes(const QString &texto, int &mes, int &ano)
{
    // Surrounding spaces are accepted. The text must be exactly 7 characters with the slash at
    // index 2: "03/2025" gives month 3 and year 2025, while "3/2025" is refused for its length.
    const QString t = texto.trimmed();
    if (t.size() != 7 || t[2] != QLatin1Char('/'))
        return false;
    bool okM = false, okA = false;
    mes = t.left(2).toInt(&okM);
    ano = t.mid(3).toInt(&okA);
    return okM && okA && mes >= 1 && mes <= 12 && ano >= 1900 && ano <= 9999;
}

} // namespace

Consulta consulta(Filtro f, const QString &texto)
{
    Consulta c;
    // The entry key is the last sort column, so rows sharing a due date and a name keep a stable
    // order between refreshes.
    const QString porData = QStringLiteral(" ORDER BY FP.DATA_VENC, F.NOME, FP.COD_GERAL_F_P");
    switch (f) {
    case Filtro::Funcionario:
        c.sql = kSqlBase + QStringLiteral(" AND ") + sqlContem(QStringLiteral("F.NOME")) + porData;
        c.valores = {valorContem(texto)};
        break;
    case Filtro::Cpf:
        c.sql = kSqlBase + QStringLiteral(" AND ") + sqlContem(QStringLiteral("F.CPF")) + porData;
        c.valores = {valorContem(texto)};
        break;
    case Filtro::Descricao:
        c.sql = kSqlBase + QStringLiteral(" AND ") + sqlContem(QStringLiteral("FP.DESCRICAO")) + porData;
        c.valores = {valorContem(texto)};
        break;
    case Filtro::Valor: {
        // Zero and positive values are accepted and an empty text is refused. The value is then
        // matched by equality against the stored VALOR, in its paraBanco form.
        const LeituraDinheiro v = Dinheiro::digitado(texto, SinalDigitado::ZeroOuPositivo, VazioDigitado::Recusado);
        if (!v) {
            c.recusa = kMsgValorBuscaInvalido;
            return c;
        }
        c.sql = kSqlBase + QStringLiteral(" AND FP.VALOR = ?") + porData;
        c.valores = {v.valor->paraBanco()};
        break;
    }
    case Filtro::MesAno:
        // An empty month returns the unfiltered statement with mes and ano left at 0, which tells
        // the caller there is no month to step through.
        if (texto.trimmed().isEmpty())
            return consultaTodos(false);
        if (!lerMes(texto, c.mes, c.ano)) {
            c.recusa = kMsgMesInvalido;
            return c;
        }
        c.sql = kSqlBase + QStringLiteral(" AND FP.DATA_VENC BETWEEN ? AND ?") + porData;
        // The last day is the first day of the next month minus one day. For 02/2024 the range
        // runs from 2024-02-01 to 2024-02-29.
        c.valores = {QDate(c.ano, c.mes, 1), QDate(c.ano, c.mes, 1).addMonths(1).addDays(-1)};
        break;
    }
    return c;
}

Consulta consultaTodos(bool porNome)
{
    Consulta c;
    // The key is kept last in both orders so that ties stay in a fixed order.
    c.sql = kSqlBase + (porNome ? QStringLiteral(" ORDER BY F.NOME, FP.DATA_VENC, FP.COD_GERAL_F_P")
                                : QStringLiteral(" ORDER BY FP.DATA_VENC, F.NOME, FP.COD_GERAL_F_P"));
    return c;
}

Consulta consultaPeriodo(const QDate &de, const QDate &ate)
{
    Consulta c;
    c.sql = kSqlBase + QStringLiteral(" AND FP.DATA_VENC BETWEEN ? AND ? ORDER BY FP.DATA_VENC, FP.COD_GERAL_F_P");
    c.valores = {de, ate};
    return c;
}

QString textoMes(int mes, int ano)
{
    // Month and year are zero-padded. Month 3 of 2025 gives "03/2025".
    return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano, 4, 10, QLatin1Char('0'));
}

void passoMes(int &mes, int &ano, int passo)
{
    // The loops also handle steps larger than 12. Month 12 of 2024 with step 1 reaches 13 and
    // becomes 1 of 2025; month 1 with step -1 reaches 0 and becomes 12 of the previous year.
    mes += passo;
    while (mes > 12) {
        mes -= 12;
        ++ano;
    }
    while (mes < 1) {
        mes += 12;
        --ano;
    }
}

QList<Pagina> paginas(ConexaoBanco &conexao)
{
    QList<Pagina> r;
    // Employees whose key appears in ANULACAO are deleted and left out. Two equal names are
    // ordered by key.
    for (const Linha &l : conexao.lerTodas(
             QStringLiteral("SELECT ID_FUNCIONARIO, NOME FROM FUNCIONARIO WHERE ID_FUNCIONARIO NOT IN "
                            "(SELECT ID_FUNCIONARIO FROM ANULACAO) ORDER BY NOME, ID_FUNCIONARIO")))
        r.append({l.inteiro(QStringLiteral("ID_FUNCIONARIO")), l.texto(QStringLiteral("NOME"))});
    return r;
}

Totais totais(const QList<Lancamento> &l)
{
    Totais t;
    // A type other than "+" or "-" counts in neither total. For example, "+" 1.500,00 and "-"
    // 120,00 give a liquido of 1.380,00.
    for (const Lancamento &x : l) {
        if (x.tipo == QLatin1String("+"))
            t.vencimentos += x.valor;
        else if (x.tipo == QLatin1String("-"))
            t.descontos += x.valor;
    }
    return t;
}

// ---------------------------------------------------------------- writes

namespace {

// A refusal inside the operation: everything it wrote is undone.
struct Desistencia {
    // Carried as an exception so that helpers nested inside the body, such as travarInalterado and
    // moverCaixa, can abort the whole operation from any depth.
    Resultado r;
};

Resultado recusa(const QString &mensagem, Campo foco = Campo::Nenhum)
{
    Resultado r;
    r.mensagem = mensagem;
    r.foco = foco;
    return r;
}

// One transaction (a savepoint inside a caller's transaction): a Desistencia
// undoes what the operation wrote and comes back as the result.
template <class F>
Resultado executar(ConexaoBanco &conexao, F &&f)
{
    ConexaoBanco &c = conexao;
    // When a caller already holds a transaction, a savepoint limits the rollback to this
    // operation's own writes, and the caller's transaction stays open. Only Desistencia is caught
    // here; any other exception leaves through this function.
    if (c.emTransacao()) {
        c.executar(QStringLiteral("SAVEPOINT PAGAMENTO_FUNCIONARIO"));
        try {
            Resultado r = f();
            c.executar(QStringLiteral("RELEASE SAVEPOINT PAGAMENTO_FUNCIONARIO ONLY"));
            return r;
        } catch (const Desistencia &d) {
            c.executar(QStringLiteral("ROLLBACK TO SAVEPOINT PAGAMENTO_FUNCIONARIO"));
            c.executar(QStringLiteral("RELEASE SAVEPOINT PAGAMENTO_FUNCIONARIO ONLY"));
            return d.r;
        }
    }
    try {
        // Without an outer transaction, the body runs in the connection's own transaction. The
        // Desistencia is caught only after that transaction has been left.
        return c.emTransacao(std::forward<F>(f));
    } catch (const Desistencia &d) {
        return d.r;
    }
}

struct Lidos {
    QString descricao;
    Dinheiro valor;
};

// Checks run in the form's order and stop at the first failure, which returns a refusal with its
// focus field. The description is trimmed before its 90-character count. A nullopt result means
// every check passed and lidos holds the values to write.
std::optional<Resultado> verificar(const Dados &d, Lidos &lidos)
{
    if (d.funcionario <= 0)
        return recusa(kMsgFuncionarioInvalido, Campo::Funcionario);
    lidos.descricao = d.descricao.trimmed();
    if (lidos.descricao.isEmpty())
        return recusa(kMsgDescricaoInvalida, Campo::Descricao);
    if (contarCaracteres(lidos.descricao) > 90)
        return recusa(kMsgDescricaoLonga, Campo::Descricao);
    const LeituraDinheiro v = Dinheiro::digitado(d.valor, SinalDigitado::Positivo, VazioDigitado::Recusado);
    if (!v)
        return recusa(kMsgValorInvalido, Campo::Valor);
    lidos.valor = *v.valor;
    return std::nullopt;
}

// The live employee still exists (another workstation may have deleted it).
bool funcionarioVivo(ConexaoBanco &conexao, qint64 chave)
{
    // A row gives the value 1. No row gives an invalid QVariant, so either a missing key or a key
    // present in ANULACAO returns false.
    return conexao
        .valor(QStringLiteral("SELECT 1 FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ? AND ID_FUNCIONARIO NOT IN "
                              "(SELECT ID_FUNCIONARIO FROM ANULACAO)"),
               {chave})
        .isValid();
}

// Locks the row and checks that it is live and as the list showed it.
void travarInalterado(ConexaoBanco &conexao, const Lancamento &o)
{
    // WITH LOCK holds the row until the transaction ends, so a second workstation working on the
    // same entry waits. Once this one commits, that workstation finds the changed values and is
    // refused.
    const Linha l = conexao.ler(QStringLiteral("SELECT * FROM FUNCIONARIO_PAGAMENTO WHERE COD_GERAL_F_P = ? "
                                                   "WITH LOCK"),
                                    {o.chave});
    if (l.vazia() || l.texto(QStringLiteral("EXCLUIDO")) != QLatin1String("N"))
        throw Desistencia{recusa(kMsgMudouEmOutraEstacao)};
    const Lancamento atual = deLinha(l);
    // Every field the list shows is compared, including DATA_PAG, so an entry paid elsewhere in
    // the meantime refuses this write.
    if (atual.funcionario != o.funcionario || atual.vencimento != o.vencimento || atual.tipo != o.tipo
        || atual.descricao != o.descricao || atual.valor != o.valor || atual.pagamento != o.pagamento)
        throw Desistencia{recusa(kMsgMudouEmOutraEstacao)};
}

QString textoTipo(bool credito) { return credito ? QStringLiteral("+") : QStringLiteral("-"); }

QString nomeFuncionario(ConexaoBanco &conexao, qint64 chave)
{
    // A key that does not exist gives an empty name, since toString of an invalid value is empty.
    return conexao.valor(QStringLiteral("SELECT NOME FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ?"), {chave})
        .toString()
        .trimmed();
}

// "Lanç. 12 (SALARIO CONTRATUAL)"
QString rotulo(qint64 chave, const QString &descricao)
{
    return QStringLiteral("Lanç. ") + QString::number(chave) + QStringLiteral(" (") + descricao + QLatin1Char(')');
}

const QString &kPagamento = TextosCaixa::PagamentoFuncionario;

// The cash row of one paid entry: "Pagamento de Funcionário ANA -> Lanç. 12
// (VALE) Alterado" for a credit paid out, "Desconto de ..." for a discount
// kept in, each with "Estorno de " in front for the undoing.
QString textoCaixa(const QString &tipo, bool estorno, const QString &nome, qint64 chave, const QString &descricao,
                   const QString &motivo)
{
    return TextosCaixa::movimentoFuncionario(tipo, estorno) + nome + QStringLiteral(" -> ") + rotulo(chave, descricao)
         + QLatin1Char(' ') + motivo;
}

// Moves `saida` in the open shift's cash (positive: out of it, negative: back
// into it) with its withdrawal or addition row; a refusal stops the operation.
ResultadoCaixa moverCaixa(ConexaoBanco &conexao, Dinheiro saida, const QString &descricao, const QString &mostra)
{
    // `mostra` is passed on as given. A failed movement throws, which inside alterar also undoes a
    // first movement that had already succeeded.
    ResultadoCaixa r = MovimentarCaixaFuncionario(conexao, saida, descricao, mostra);
    if (!r.sucesso) {
        Resultado x = recusa(r.mensagem);
        x.caixa = r;
        throw Desistencia{x};
    }
    return r;
}

} // namespace

Resultado incluir(ConexaoBanco &conexao, const Dados &d)
{
    Lidos lidos;
    if (auto r = verificar(d, lidos))
        return *r;
    return executar(conexao, [&]() -> Resultado {
        // Checked inside the transaction, so an employee deleted between opening the form and
        // saving is caught.
        if (!funcionarioVivo(conexao, d.funcionario))
            throw Desistencia{recusa(kMsgFuncionarioInvalido, Campo::Funcionario)};
        Resultado r;
        // RETURNING hands back the key the database gave the new row, with no second read.
        r.chave = conexao
                      .ler(QStringLiteral("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, "
                                          "TIPO, DESCRICAO, VALOR, EXCLUIDO) VALUES (?, ?, ?, ?, ?, 'N') "
                                          "RETURNING COD_GERAL_F_P"),
                           {d.funcionario, d.vencimento, textoTipo(d.credito), lidos.descricao,
                            lidos.valor.paraBanco()})
                      .inteiro(QStringLiteral("COD_GERAL_F_P"));
        RegistrarLog(conexao, QStringLiteral("Incluiu Detalhe de Pagamento de Funcionário de Valor -> R$ ")
                     + lidos.valor.formatado() + QStringLiteral(" (") + lidos.descricao + QLatin1Char(')'));
        r.feito = true;
        r.mensagem = kMsgCadastrado;
        return r;
    });
}

Resultado alterar(ConexaoBanco &conexao, const Lancamento &original, const Dados &d)
{
    Lidos lidos;
    if (auto r = verificar(d, lidos))
        return *r;
    return executar(conexao, [&]() -> Resultado {
        travarInalterado(conexao, original);
        // The live check applies only when the entry moves to another employee. An entry may still
        // be altered after its own employee was deleted.
        if (d.funcionario != original.funcionario && !funcionarioVivo(conexao, d.funcionario))
            throw Desistencia{recusa(kMsgFuncionarioInvalido, Campo::Funcionario)};
        Resultado r;
        if (original.pago()) {
            // What the payment moved for the old entry is undone and the new
            // entry's share moved; money coming back in goes first, so the
            // cash is short only when the difference is.
            Lancamento novo = original;
            novo.tipo = textoTipo(d.credito);
            novo.valor = lidos.valor;
            const QString nome = nomeFuncionario(conexao, original.funcionario);
            struct Passo {
                Dinheiro saida;
                QString descricao;
            };
            const QString alterado = QStringLiteral("Alterado");
            QList<Passo> passos = {
                {-original.saidaDoCaixa(),
                 textoCaixa(original.tipo, true, nome, original.chave, original.descricao, alterado)},
                {novo.saidaDoCaixa(), textoCaixa(novo.tipo, false, nomeFuncionario(conexao, d.funcionario),
                                                 original.chave, lidos.descricao, alterado)}};
            // Money coming back into the cash moves first. Example: a paid discount of 50,00 is
            // altered to a discount of 80,00. The undo step is +50,00 and the new step is -80,00;
            // since -80,00 is less, the 80,00 comes back in first and the 50,00 goes out second.
            if (passos[1].saida < passos[0].saida)
                std::swap(passos[0], passos[1]);
            // Only the second movement is shown ("S"), and its result is the one returned in
            // r.caixa.
            moverCaixa(conexao, passos[0].saida, passos[0].descricao, QStringLiteral("N"));
            r.caixa = moverCaixa(conexao, passos[1].saida, passos[1].descricao, QStringLiteral("S"));
            r.comCaixa = true;
        }
        conexao.executar(QStringLiteral("UPDATE FUNCIONARIO_PAGAMENTO SET ID_FUNCIONARIO_PAGAMENTO = ?, "
                                            "DATA_VENC = ?, TIPO = ?, DESCRICAO = ?, VALOR = ? "
                                            "WHERE COD_GERAL_F_P = ?"),
                             {d.funcionario, d.vencimento, textoTipo(d.credito), lidos.descricao,
                              lidos.valor.paraBanco(), original.chave});
        RegistrarLog(conexao, QStringLiteral("Alterou Detalhe de Pagamento de Funcionário de Valor -> R$ ")
                     + lidos.valor.formatado() + QStringLiteral(" (") + lidos.descricao + QLatin1Char(')'));
        r.feito = true;
        r.chave = original.chave;
        // a paid entry says only what the cash register says
        r.mensagem = original.pago() ? QString() : kMsgAlterado;
        return r;
    });
}

Resultado excluir(ConexaoBanco &conexao, const Lancamento &original, const QString &nome)
{
    return executar(conexao, [&]() -> Resultado {
        travarInalterado(conexao, original);
        Resultado r;
        if (original.pago()) {
            // what the payment moved for this entry is undone
            r.caixa = moverCaixa(conexao, -original.saidaDoCaixa(),
                                 textoCaixa(original.tipo, true, nomeFuncionario(conexao, original.funcionario),
                                            original.chave, original.descricao, QStringLiteral("Excluído")),
                                 QStringLiteral("S"));
            r.comCaixa = true;
        }
        conexao.executar(
            QStringLiteral("UPDATE FUNCIONARIO_PAGAMENTO SET EXCLUIDO = 'S' WHERE COD_GERAL_F_P = ?"),
            {original.chave});
        RegistrarLog(conexao, QStringLiteral("Excluiu Pagamento de Funcionário de CPF -> ") + QString::number(original.chave)
                     + QStringLiteral(" (") + nome.trimmed() + QLatin1Char(')'));
        r.feito = true;
        r.chave = original.chave;
        return r;
    });
}

Dinheiro liquidoAPagar(const QList<Lancamento> &emVista)
{
    Dinheiro liquido;
    for (const Lancamento &l : emVista)
        if (!l.pago())
            liquido += l.saidaDoCaixa();
    return liquido;
}

Resultado pagar(ConexaoBanco &conexao, const QList<Lancamento> &emVista, const QString &nome)
{
    QList<Lancamento> abertos;
    for (const Lancamento &l : emVista)
        if (!l.pago())
            abertos.append(l);
    // Paid entries are dropped first, so the total equals liquidoAPagar(emVista). The write is
    // refused when no entry is open, when the net is 0,00 or less, or when the net is above
    // tetoNumeric15.
    const Dinheiro liquido = liquidoAPagar(abertos);
    if (abertos.isEmpty() || liquido.centavos() <= 0 || liquido > Dinheiro::tetoNumeric15())
        return recusa(kMsgSemLiquido);
    // Every open entry must belong to the employee of the first one, otherwise a single withdrawal
    // would mix employees.
    for (const Lancamento &l : abertos)
        if (l.funcionario != abertos.first().funcionario)
            return recusa(kMsgFuncionarioInvalido);
    return executar(conexao, [&]() -> Resultado {
        QStringList quais;
        for (const Lancamento &l : abertos) {
            // All entries are locked and compared before any cash moves, so a single changed entry
            // aborts the payment of every entry.
            travarInalterado(conexao, l);
            quais << rotulo(l.chave, l.descricao);
        }
        Resultado r;
        // One withdrawal for the net covers all entries, and its description lists each entry as
        // "Lanç. <key> (<description>)", joined with commas.
        r.caixa = moverCaixa(conexao, liquido,
                             kPagamento + nome.trimmed() + QStringLiteral(" -> ") + quais.join(QStringLiteral(", ")),
                             QStringLiteral("S"));
        r.comCaixa = true;
        for (const Lancamento &l : abertos)
            conexao.executar(QStringLiteral("UPDATE FUNCIONARIO_PAGAMENTO SET DATA_PAG = ? WHERE COD_GERAL_F_P = ?"),
                             {Relogio::hoje(), l.chave});
        RegistrarLog(conexao, QStringLiteral("Efetuou Pagamento de Funcionário de Valor -> R$ ") + liquido.formatado()
                     + QStringLiteral(" (") + nome.trimmed() + QLatin1Char(')'));
        r.feito = true;
        // The key returned is that of the first open entry in view order.
        r.chave = abertos.first().chave;
        return r;
    });
}

} // namespace PagamentoFuncionarios
