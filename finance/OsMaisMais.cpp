/*
 * Builds the "Os Mais Mais" rankings and listings for a period of dates, and the printed reports
 * for them. Each option gets its screen caption from legenda and its log word from palavraLog, and
 * recusaPeriodo checks the dates before any query runs. The guests, rooms, room-type and
 * registrations rankings each come from one parameterised statement (sqlRanking bound with
 * valoresRanking), which ranking reads into LinhaRanking rows. Products, grouped products and
 * receptionists have readers of their own. Each reader's list then goes to the matching report
 * function, which declares its columns and passes the cells in that same order.
 */
#include "finance/OsMaisMais.h"
#include "base/Relatorio.h"
#include "base/UnitDM.h"

#include <QRegularExpression>

using MovimentoFinanceiro::Quatro;

namespace OsMaisMais {

namespace {

const QString kData = QStringLiteral("dd/MM/yyyy");

// The money a stay brought, all its means.
const QString kValorEstadia =
    QStringLiteral("W2.DINHEIRO + W2.VISA + W2.MASTER + W2.HIPER + W2.CHEQUE + W2.NOTA + W2.DEBVISA + W2.DEBMASTER");

// The period caption under each report's title: both dates as dd/MM/yyyy, with three spaces
// between the two parts.
QString linhaPeriodo(const QDate &de, const QDate &ate)
{
    return QStringLiteral("(De: ") + de.toString(kData) + QStringLiteral("   Até: ") + ate.toString(kData)
        + QLatin1Char(')');
}

} // namespace

QString legenda(Opcao o)
{
    // The screen caption of each option, which relatorioRanking also uses after "Relatório - "; a
    // value that no case names falls through to an empty string.
    switch (o) {
    case Opcao::Hospedes: return QStringLiteral("Melhores Hóspedes");
    case Opcao::UHs: return QStringLiteral("UH's Mais Ocupadas");
    case Opcao::TiposUH: return QStringLiteral("Tipos de UH Mais Ocupados");
    case Opcao::Recepcionistas: return QStringLiteral("Melhores Recepcionistas");
    case Opcao::Produtos: return QStringLiteral("Produtos/Serviços Mais Vendidos");
    case Opcao::ProdutosAgrupados: return QStringLiteral("Produtos/Serviços Mais Vendidos (Agrupado por Produtos)");
    case Opcao::Cadastros: return QStringLiteral("Cadastramento de Hóspedes");
    }
    return {};
}

QString palavraLog(Opcao o)
{
    // These words differ from the captions in places, which is why the log keeps its own texts.
    // Recepcionistas gives an empty word, so its log line ends with a blank "Tipo:".
    switch (o) {
    case Opcao::Hospedes: return QStringLiteral("Melhores Hóspedes");
    case Opcao::UHs: return QStringLiteral("UHs Mais Ocupadas");
    case Opcao::TiposUH: return QStringLiteral("Tipos de UHs Mais Ocupadas");
    case Opcao::Cadastros: return QStringLiteral("Cadastramento de Hóspedes");
    case Opcao::Produtos: return QStringLiteral("Produtos/Serviços Mais Vendidos");
    case Opcao::ProdutosAgrupados: return QStringLiteral("Produtos/Serviços Mais Vendidos (Agrupado)");
    case Opcao::Recepcionistas: return {};
    }
    return {};
}

QString textoLog(Opcao o, const QDate &de, const QDate &ate)
{
    // A carriage return separates the period from the type in the log's before-text.
    return QStringLiteral("Relatório Os Mais Mais (De:") + de.toString(kData) + QStringLiteral(" Até: ")
        + ate.toString(kData) + QStringLiteral(")\rTipo:") + palavraLog(o);
}

QString recusaPeriodo(const QDate &de, const QDate &ate)
{
    // Both dates are taken at midnight, so MovimentoFinanceiro's period check judges only the
    // calendar dates. It returns the refusal message, or an empty string when the period may be
    // queried.
    return MovimentoFinanceiro::Periodo{QDateTime(de, QTime(0, 0)), QDateTime(ate, QTime(0, 0))}.recusa();
}

// ---------------------------------------------------------------- rankings

QString sqlRanking(Opcao o)
{
    // The first two placeholders sit in the VALOR subquery, which sums the money of stays that
    // checked out in the period; the last two bound the occupation dates being counted. QTD counts
    // occupation rows and DIARIAS counts the distinct stays among them. Rows sort by QTD
    // descending, then by description and key.
    switch (o) {
    case Opcao::Hospedes:
        // The nights are counted per customer key first (a narrow sort of a
        // year's nights); the names, phones and the value are read once per
        // customer afterwards.
        return QStringLiteral(
                   "SELECT C.ID_CLIENTE AS ID, CAST(C.NOME AS VARCHAR(100)) AS DESCRICAO, N.QTD, N.DIARIAS, "
                   "(SELECT SUM(%1) FROM WALK_IN W2 WHERE W2.ID_CLIENTE = C.ID_CLIENTE AND W2.DATA_SAIDA BETWEEN ? AND ? "
                   "AND W2.EXCLUIDO = 'N') AS VALOR, C.FONE_1, C.FAX "
                   "FROM (SELECT W.ID_CLIENTE, COUNT(O.ID_OCUPACAO) AS QTD, COUNT(DISTINCT O.ID_ENTRADA) AS DIARIAS "
                   "FROM OCUPACAO O JOIN WALK_IN W ON W.ID_WALK_IN = O.ID_ENTRADA "
                   "WHERE O.DATA BETWEEN ? AND ? AND W.EXCLUIDO = 'N' GROUP BY W.ID_CLIENTE) N "
                   "JOIN CLIENTE C ON C.ID_CLIENTE = N.ID_CLIENTE "
                   "ORDER BY 3 DESC, 2, 1")
            .arg(kValorEstadia);
    case Opcao::UHs:
        return QStringLiteral(
                   "SELECT UH.ID_UH AS ID, CAST('UH ' || UH.NUMERO AS VARCHAR(100)) AS DESCRICAO, "
                   "COUNT(O.ID_OCUPACAO) AS QTD, COUNT(DISTINCT O.ID_ENTRADA) AS DIARIAS, "
                   "(SELECT SUM(%1) FROM WALK_IN W2 WHERE W2.ID_UH = UH.ID_UH AND W2.DATA_SAIDA BETWEEN ? AND ? "
                   "AND W2.EXCLUIDO = 'N') AS VALOR "
                   "FROM OCUPACAO O JOIN WALK_IN W ON W.ID_WALK_IN = O.ID_ENTRADA JOIN UH ON UH.ID_UH = W.ID_UH "
                   "WHERE O.DATA BETWEEN ? AND ? AND W.EXCLUIDO = 'N' "
                   "GROUP BY UH.ID_UH, UH.NUMERO ORDER BY 3 DESC, 2, 1")
            .arg(kValorEstadia);
    case Opcao::TiposUH:
        return QStringLiteral(
                   "SELECT T.ID_TIPO_UH AS ID, CAST(T.DESCRICAO AS VARCHAR(100)) AS DESCRICAO, "
                   "COUNT(O.ID_OCUPACAO) AS QTD, COUNT(DISTINCT O.ID_ENTRADA) AS DIARIAS, "
                   "(SELECT SUM(%1) FROM WALK_IN W2 JOIN UH U2 ON U2.ID_UH = W2.ID_UH "
                   "WHERE U2.ID_TIPO_UH = T.ID_TIPO_UH AND W2.DATA_SAIDA BETWEEN ? AND ? AND W2.EXCLUIDO = 'N') AS VALOR "
                   "FROM OCUPACAO O JOIN WALK_IN W ON W.ID_WALK_IN = O.ID_ENTRADA JOIN UH ON UH.ID_UH = W.ID_UH "
                   "JOIN TIPO_UH T ON T.ID_TIPO_UH = UH.ID_TIPO_UH "
                   "WHERE O.DATA BETWEEN ? AND ? AND W.EXCLUIDO = 'N' "
                   "GROUP BY T.ID_TIPO_UH, T.DESCRICAO ORDER BY 3 DESC, 2, 1")
            .arg(kValorEstadia);
    case Opcao::Cadastros:
        // The count is shown as the customers registered; QTD and VALOR stay 0.
        return QStringLiteral("SELECT CAST(0 AS INTEGER) AS ID, CAST(C.USUARIO AS VARCHAR(100)) AS DESCRICAO, "
                              "CAST(0 AS BIGINT) AS QTD, COUNT(C.ID_CLIENTE) AS DIARIAS, "
                              "CAST(0 AS NUMERIC(15,2)) AS VALOR FROM CLIENTE C "
                              "WHERE C.DATA_CADASTRO BETWEEN ? AND ? AND C.EXCLUIDO = 'N' "
                              "GROUP BY C.USUARIO ORDER BY 4 DESC, 2");
    // Products, grouped products and receptionists use statements of their own; the empty text
    // makes ranking return no rows without running a query.
    default:
        return {};
    }
}

QVariantList valoresRanking(Opcao o, const QDate &de, const QDate &ate)
{
    // Only the registrations statement has two placeholders. The others take the period twice,
    // once for each pair of placeholders in the order they appear.
    if (o == Opcao::Cadastros)
        return {de, ate};
    return {de, ate, de, ate};
}

QList<LinhaRanking> ranking(ConexaoBanco &c, Opcao o, const QDate &de, const QDate &ate)
{
    QList<LinhaRanking> r;
    const QString sql = sqlRanking(o);
    if (sql.isEmpty())
        return r;
    for (const Linha &l : c.lerTodas(sql, valoresRanking(o, de, ate))) {
        LinhaRanking x;
        x.id = l.inteiro(QStringLiteral("ID"));
        x.descricao = l.texto(QStringLiteral("DESCRICAO"));
        x.qtd = l.inteiro(QStringLiteral("QTD"));
        x.diarias = l.inteiro(QStringLiteral("DIARIAS"));
        x.valor = l.dinheiro(QStringLiteral("VALOR"));
        // Only the guests' statement selects FONE_1 and FAX, so every other option leaves the
        // phone text empty.
        if (o == Opcao::Hospedes)
            x.telefones = l.texto(QStringLiteral("FONE_1")) + QStringLiteral(" ; ") + l.texto(QStringLiteral("FAX"));
        r << x;
    }
    return r;
}

QStringList linhasTelefones(const QList<LinhaRanking> &l)
{
    // Dots, hyphens, colons, slashes, brackets and all whitespace are removed, including the
    // blanks around the separator: "(12) 3456-7890 ; " becomes "1234567890;".
    static const QRegularExpression fora(QStringLiteral("[.\\-:/()\\s]"));
    QStringList r;
    for (const LinhaRanking &x : l) {
        QString t = x.telefones;
        t.remove(fora);
        t = t.trimmed();
        // A guest with neither phone is left with only ";" and is skipped, so the list holds one
        // line for each guest with at least one phone.
        if (!t.isEmpty() && t != QLatin1String(";"))
            r << t;
    }
    return r;
}

// ---------------------------------------------------------------- products

QString LinhaProduto::dataHora() const
{
    return data.toString(kData) + QStringLiteral(" às ") + hora.toString(QStringLiteral("hh:mm:ss"));
}

QList<LinhaProduto> produtos(ConexaoBanco &c, const QDate &de, const QDate &ate)
{
    QList<LinhaProduto> r;
    // VALOR_FINAL applies the fee percentage to quantity times unit price, kept to four places: 2
    // × 10.00 × (1 + 10/100) gives 22.0000. Ordering by user first matters, because
    // relatorioProdutos opens a new group each time the user changes between consecutive rows.
    for (const Linha &l : c.lerTodas(
             QStringLiteral("SELECT D.USUARIO, D.ID_ENTRADA, PS.DESCRICAO, D.DATA, D.HORA, D.QTD, D.VALOR_UNIT, D.TAXA, "
                            "CAST(D.QTD * D.VALOR_UNIT * (1 + CAST(D.TAXA AS NUMERIC(18,4)) / 100) AS NUMERIC(18,4)) "
                            "AS VALOR_FINAL FROM DESPESA_UH D JOIN PRODUTOS_SERVICOS PS ON PS.ID_P_S = D.ID_P_S "
                            "WHERE D.DATA BETWEEN ? AND ? ORDER BY D.USUARIO, D.DATA, D.HORA, D.ID_DESPESA_UH"),
             {de, ate})) {
        LinhaProduto x;
        x.usuario = l.texto(QStringLiteral("USUARIO"));
        x.entrada = l.inteiro(QStringLiteral("ID_ENTRADA"));
        x.descricao = l.texto(QStringLiteral("DESCRICAO"));
        x.data = l.data(QStringLiteral("DATA"));
        x.hora = l.hora(QStringLiteral("HORA"));
        x.qtd = l.inteiro(QStringLiteral("QTD"));
        x.valorUnit = l.dinheiro(QStringLiteral("VALOR_UNIT"));
        x.taxa = l.dinheiro(QStringLiteral("TAXA"));
        x.valorFinal = Quatro::deSql(l.valor(QStringLiteral("VALOR_FINAL")));
        r << x;
    }
    return r;
}

QList<LinhaAgrupada> produtosAgrupados(ConexaoBanco &c, const QDate &de, const QDate &ate)
{
    QList<LinhaAgrupada> r;
    // Grouping by both unit price and description keeps a product sold at two prices on two lines,
    // listed by description and then by price.
    for (const Linha &l : c.lerTodas(QStringLiteral("SELECT SUM(D.QTD) AS QTD, D.VALOR_UNIT, PS.DESCRICAO "
                                                    "FROM DESPESA_UH D JOIN PRODUTOS_SERVICOS PS ON PS.ID_P_S = D.ID_P_S "
                                                    "WHERE D.DATA BETWEEN ? AND ? GROUP BY 2, 3 ORDER BY PS.DESCRICAO, 2"),
                                     {de, ate}))
        r.append({l.texto(QStringLiteral("DESCRICAO")), l.inteiro(QStringLiteral("QTD")),
                  l.dinheiro(QStringLiteral("VALOR_UNIT"))});
    return r;
}

QList<LinhaRecepcionista> recepcionistas(ConexaoBanco &c, const QDate &de, const QDate &ate)
{
    QList<LinhaRecepcionista> r;
    // The stored procedure may return several rows for one receptionist; summing by DESCRICAO
    // leaves one line each, in name order.
    for (const Linha &l : c.lerTodas(QStringLiteral("SELECT DESCRICAO, SUM(QTD1) AS QTD1, SUM(QTD2) AS QTD2, "
                                                    "SUM(QTD3) AS QTD3, SUM(QTD4) AS QTD4, SUM(VALOR) AS VALOR "
                                                    "FROM SP_MEL_RECEPCIONISTAS(?, ?) GROUP BY 1 ORDER BY 1"),
                                     {de, ate})) {
        LinhaRecepcionista x;
        x.descricao = l.texto(QStringLiteral("DESCRICAO"));
        x.qtd1 = l.inteiro(QStringLiteral("QTD1"));
        x.qtd2 = l.inteiro(QStringLiteral("QTD2"));
        x.qtd3 = l.inteiro(QStringLiteral("QTD3"));
        x.qtd4 = l.inteiro(QStringLiteral("QTD4"));
        x.valor = l.dinheiro(QStringLiteral("VALOR"));
        r << x;
    }
    return r;
}

// ---------------------------------------------------------------- reports

Relatorio relatorioRanking(Opcao o, const QList<LinhaRanking> &l, const QDate &de, const QDate &ate, bool comTelefones)
{
    // Phones are printed only for the guests' ranking and only when asked for; the name column
    // narrows from 60 to 55 to make room for them.
    const bool telefones = comTelefones && o == Opcao::Hospedes;
    Relatorio rel(QStringLiteral("Relatório - ") + legenda(o), telefones);
    rel.linhaCabecalho(linhaPeriodo(de, ate));
    using T = Relatorio::Tipo;
    const bool cadastros = o == Opcao::Cadastros;
    rel.coluna(QStringLiteral("CÓDIGO"), 10, T::Inteiro);
    rel.coluna(o == Opcao::Hospedes ? QStringLiteral("NOME")
               : cadastros          ? QStringLiteral("RECEPCIONISTA")
                                    : QStringLiteral("UH"),
               telefones ? 55 : 60);
    rel.coluna(cadastros ? QStringLiteral("CADASTROS") : QStringLiteral("HOSPEDAGENS"), 14, T::Inteiro, true);
    rel.coluna(cadastros ? QStringLiteral("---") : QStringLiteral("DIÁRIAS"), 12, T::Inteiro, true);
    rel.coluna(cadastros ? QStringLiteral("---") : QStringLiteral("FINANCEIRO"), 16, T::Dinheiro, true);
    if (telefones)
        rel.coluna(QStringLiteral("TELEFONES"), 40);
    rel.rotuloTotalGeral(QStringLiteral("TOTAL -->"));
    for (const LinhaRanking &x : l) {
        // The cells follow the column order. DIARIAS (the distinct stays, or the registrations
        // count) goes under HOSPEDAGENS or CADASTROS, and QTD (the occupation rows) goes under
        // DIÁRIAS.
        QList<Relatorio::Celula> c{x.id, x.descricao, x.diarias, x.qtd, x.valor};
        if (telefones)
            c << x.telefones;
        rel.linha(c);
    }
    return rel;
}

Relatorio relatorioProdutos(const QList<LinhaProduto> &l, const QDate &de, const QDate &ate)
{
    Relatorio rel(legenda(Opcao::Produtos));
    rel.linhaCabecalho(linhaPeriodo(de, ate));
    using T = Relatorio::Tipo;
    rel.coluna(QStringLiteral("Entrada"), 10, T::Inteiro);
    rel.coluna(QStringLiteral("Produto/Serviço"), 45);
    rel.coluna(QStringLiteral("Data/Hora"), 26);
    rel.coluna(QStringLiteral("Qtd."), 8, T::Inteiro);
    rel.coluna(QStringLiteral("Valor Unit. R$"), 15, T::Dinheiro);
    rel.coluna(QStringLiteral("Taxa %"), 10, T::Dinheiro);
    rel.coluna(QStringLiteral("Valor Final R$"), 16, T::Dinheiro);
    // The users' and the grand totals are summed at four places, as the lines are kept.
    Quatro grupo, geral;
    QString usuario;
    // A group is marked open by this flag rather than by the empty starting user, so a first row
    // whose user is empty still gets its group header.
    bool aberto = false;
    // Prints the running group's total when a group is open, then resets it. It is called before
    // each new group and once more after the loop to close the last group.
    const auto fechar = [&] {
        if (aberto)
            rel.texto(QStringLiteral("TOTAL  --> R$ ") + grupo.formatado());
        grupo = Quatro{};
    };
    for (const LinhaProduto &x : l) {
        if (!aberto || x.usuario != usuario) {
            fechar();
            usuario = x.usuario;
            aberto = true;
            rel.grupo(QStringLiteral("Usuário:") + x.usuario);
        }
        // Each line shows its final value rounded to the cent, while the totals keep four places.
        // Three lines of 1.0050 each round to 1.01 apiece, but they total 3.0150, which is shown
        // as 3.02.
        rel.linha({x.entrada, x.descricao, x.dataHora(), x.qtd, x.valorUnit, x.taxa, x.valorFinal.dinheiro()});
        grupo += x.valorFinal;
        geral += x.valorFinal;
    }
    fechar();
    // An empty list gets no grand-total summary.
    if (!l.isEmpty())
        rel.resumo(QStringLiteral("TOTAL --> R$"), geral.dinheiro());
    return rel;
}

Relatorio relatorioAgrupado(const QList<LinhaAgrupada> &l, const QDate &de, const QDate &ate)
{
    Relatorio rel(legenda(Opcao::ProdutosAgrupados));
    rel.linhaCabecalho(linhaPeriodo(de, ate));
    using T = Relatorio::Tipo;
    rel.coluna(QStringLiteral("PRODUTO / SERVIÇO"), 60);
    rel.coluna(QStringLiteral("QTD."), 12, T::Inteiro, true);
    rel.coluna(QStringLiteral("VALOR UNIT. R$"), 18, T::Dinheiro);
    rel.coluna(QStringLiteral("VALOR TOTAL R$"), 18, T::Dinheiro, true);
    rel.rotuloTotalGeral(QStringLiteral("TOTAL -->"));
    for (const LinhaAgrupada &x : l)
        rel.linha({x.descricao, x.qtd, x.valorUnit, x.valorFinal()});
    return rel;
}

Relatorio relatorioRecepcionistas(const QList<LinhaRecepcionista> &l, const QDate &de, const QDate &ate)
{
    Relatorio rel(QStringLiteral("Relatório dos Melhores Recepcionistas"));
    rel.linhaCabecalho(linhaPeriodo(de, ate));
    using T = Relatorio::Tipo;
    rel.coluna(QStringLiteral("RECEPCIONISTA"), 30);
    // The literals are narrow byte strings, so QString::fromUtf8 decodes the accented QUÁDRUPLAS.
    // The five counting columns share the same width and flags.
    for (const char *t : {"HOSPEDAGENS", "INDIVIDUAIS", "DUPLAS", "TRIPLAS", "QUÁDRUPLAS"})
        rel.coluna(QString::fromUtf8(t), 14, T::Inteiro, true);
    rel.coluna(QStringLiteral("RENTABILIDADE R$"), 20, T::Dinheiro, true);
    rel.rotuloTotalGeral(QStringLiteral("TOTAL -->"));
    for (const LinhaRecepcionista &x : l)
        rel.linha({x.descricao, x.total(), x.qtd1, x.qtd2, x.qtd3, x.qtd4, x.valor});
    return rel;
}

} // namespace OsMaisMais
