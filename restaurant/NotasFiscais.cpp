/*
 * Builds the SQL and the checks behind the invoice register. The list joins stays marked for an
 * invoice with hand-typed NF rows, and both halves share the same eight columns so UNION ALL can
 * line them up. sqlLista and partesLista give the same rows two ways: whole, or read back from the
 * end by descending departure, with chavesLista naming the columns that order them. incluir and
 * excluir validate before touching the database and answer with a Resultado whose foco names the
 * field at fault. linhasRelatorio reads the report's rows, and relatorio lays them out and totals
 * them.
 */
#include "restaurant/NotasFiscais.h"
#include "base/NumeroDigitado.h"
#include "base/UnitDM.h"

namespace NotasFiscais {

namespace {

// The list's columns, the same in both of its halves and in the statements
// that read it from its end: a stay has no invoice key, a typed invoice no
// stay key.
const QString kColunasEstadia = QStringLiteral(
    "SELECT CAST(0 AS INTEGER) AS ID_NF, W.DATA_ENTRADA, W.DATA_SAIDA, W.QTD_ADULTOS, UH.NUMERO, C.NOME, ");
// The hand-typed half carries its own ID_NF and amount and a zero stay key, so the pair ID_NF and
// ID_WALK_IN tells the two kinds of row apart: a row with ID_NF 0 is a stay.
const QString kColunasDigitada = QStringLiteral("SELECT NF.ID_NF, NF.DATA_ENTRADA, NF.DATA_SAIDA, NF.QTD_ADULTOS, "
                                                "UH.NUMERO, C.NOME, NF.VALOR, CAST(0 AS INTEGER) AS ID_WALK_IN ");

// The stays marked for an invoice, one row each with the sum of its nights;
// `periodo` adds the departure condition (two "?").
QString estadias(bool periodo)
{
    // Grouping by W.ID_WALK_IN keeps two stays with identical columns as two rows. The inner join
    // with OCUPACAO leaves out a stay with no nights, since it has nothing to sum. With periodo,
    // the two ? take the departure bounds, inclusive at both ends.
    return kColunasEstadia
        + QStringLiteral("SUM(O.VALOR) AS VALOR, W.ID_WALK_IN "
                          "FROM WALK_IN W JOIN CLIENTE C ON W.ID_CLIENTE = C.ID_CLIENTE JOIN UH ON W.ID_UH = UH.ID_UH "
                          "JOIN OCUPACAO O ON W.ID_WALK_IN = O.ID_ENTRADA "
                          "WHERE W.EXCLUIDO = 'N' AND W.NF = 'S'")
        + (periodo ? QStringLiteral(" AND W.DATA_SAIDA >= ? AND W.DATA_SAIDA <= ?") : QString())
        + QStringLiteral(" GROUP BY W.ID_WALK_IN, W.DATA_ENTRADA, W.DATA_SAIDA, W.QTD_ADULTOS, UH.NUMERO, C.NOME");
}

// Hand-typed invoices are read as stored, with no grouping. With periodo, the WHERE takes the same
// two departure bounds as the stays' half, so the two halves together need four parameters in the
// order de, ate, de, ate.
QString digitadas(bool periodo)
{
    return kColunasDigitada
        + QStringLiteral("FROM NF JOIN CLIENTE C ON NF.ID_CLIENTE = C.ID_CLIENTE "
                          "JOIN UH ON NF.ID_UH = UH.ID_UH")
        + (periodo ? QStringLiteral(" WHERE NF.DATA_SAIDA >= ? AND NF.DATA_SAIDA <= ?") : QString());
}

// Builds a refusal: feito stays false and chave 0, so the caller shows the message and moves focus
// to the named field.
Resultado recusa(const QString &m, Campo f)
{
    Resultado r;
    r.mensagem = m;
    r.foco = f;
    return r;
}

} // namespace

QString sqlLista()
{
    // ORDER BY ordinals count the select list: 3 is DATA_SAIDA, 2 DATA_ENTRADA, 1 ID_NF and 8
    // ID_WALK_IN. A stay's ID_NF of 0 puts it before any hand-typed invoice with the same dates.
    return estadias(false) + QStringLiteral(" UNION ALL ") + digitadas(false) + QStringLiteral(" ORDER BY 3, 2, 1, 8");
}

QList<ParteDoFim> partesLista()
{
    // Each walks its own descending index from the latest departure, so the
    // last screen of the list reads only its own rows; the sum of a stay's
    // nights is taken for the stays read. The customer and the room are
    // joined from the stay or invoice (outer joins keep it the leading,
    // index-walking table, whatever the sizes of the tables) and required
    // as the list's inner joins require them.
    return {{kColunasEstadia
                 + QStringLiteral("(SELECT SUM(O.VALOR) FROM OCUPACAO O WHERE O.ID_ENTRADA = W.ID_WALK_IN) "
                            "AS VALOR, W.ID_WALK_IN "
                            "FROM WALK_IN W LEFT JOIN CLIENTE C ON W.ID_CLIENTE = C.ID_CLIENTE "
                            "LEFT JOIN UH ON W.ID_UH = UH.ID_UH "
                            "WHERE W.EXCLUIDO = 'N' AND W.NF = 'S' AND C.ID_CLIENTE IS NOT NULL AND UH.ID_UH IS NOT NULL "
                            "AND EXISTS (SELECT 1 FROM OCUPACAO O WHERE O.ID_ENTRADA = W.ID_WALK_IN) "
                            "ORDER BY W.DATA_SAIDA DESC, W.DATA_ENTRADA DESC, W.ID_WALK_IN DESC"),
             {}},
            {kColunasDigitada
                 + QStringLiteral("FROM NF LEFT JOIN CLIENTE C ON NF.ID_CLIENTE = C.ID_CLIENTE LEFT JOIN UH ON NF.ID_UH = UH.ID_UH "
                            "WHERE C.ID_CLIENTE IS NOT NULL AND UH.ID_UH IS NOT NULL "
                            "ORDER BY NF.DATA_SAIDA DESC, NF.DATA_ENTRADA DESC, NF.ID_NF DESC"),
             {}}};
}

QStringList chavesLista()
{
    // The order columns by name, in the same sequence as sqlLista's ORDER BY 3, 2, 1, 8, so rows
    // read from the two ends interleave as the whole list does.
    return {QStringLiteral("DATA_SAIDA"), QStringLiteral("DATA_ENTRADA"), QStringLiteral("ID_NF"),
            QStringLiteral("ID_WALK_IN")};
}

DefinicaoBusca buscaClientes()
{
    DefinicaoBusca d;
    d.tabela = QStringLiteral("CLIENTE");
    d.colunas = QStringLiteral("ID_CLIENTE, CNPJ_CPF, NOME, VALOR_MIN");
    d.documento = QStringLiteral("CNPJ_CPF");
    // Only the values are used, indexed as in d.colunas: 1 is CNPJ_CPF and 2 is NOME, giving a
    // choice text of document, dash, name.
    d.texto = [](const QSqlRecord &, const QVector<QVariant> &v) {
        return textoDeValor(v.value(1)) + QStringLiteral(" - ") + textoDeValor(v.value(2));
    };
    return d;
}

QString sqlUHs()
{
    // The left join keeps a room whose type row is missing, with an empty ABREV, instead of
    // dropping it; deleted rooms are left out.
    return QStringLiteral("SELECT UH.ID_UH, UH.NUMERO, T.ABREV FROM UH LEFT JOIN TIPO_UH T ON T.ID_TIPO_UH = UH.ID_TIPO_UH "
                          "WHERE UH.EXCLUIDO = 'N' ORDER BY UH.NUMERO");
}

Resultado incluir(ConexaoBanco &c, const Nota &n)
{
    // Checks run in field order and stop at the first failure. An invalid date and an entry after
    // departure both give kMsgDatas with focus on departure; equal dates pass.
    if (!n.entrada.isValid() || !n.saida.isValid() || n.entrada > n.saida)
        return recusa(kMsgDatas, Campo::Saida);
    // Guests are read as a whole number capped at 9,999, with an empty field refused.
    const NumeroDigitado hospedes =
        NumeroDigitado::inteiro(n.hospedes, SinalDigitado::Positivo, VazioDigitado::Recusado, 9'999);
    if (!hospedes)
        return recusa(kMsgHospedes, Campo::Hospedes);
    if (n.idUH <= 0)
        return recusa(kMsgUH, Campo::UH);
    if (n.idCliente <= 0)
        return recusa(kMsgCliente, Campo::Cliente);
    // The amount is read from its typed form (as the header's "1.234,56"), and an empty field is
    // refused as with the guest count.
    const LeituraDinheiro valor = Dinheiro::digitado(n.valor, SinalDigitado::Positivo, VazioDigitado::Recusado);
    if (!valor)
        return recusa(kMsgValor, Campo::Valor);
    Resultado r;
    // The insert runs in one transaction, and RETURNING ID_NF hands back the new key, which
    // becomes chave so the caller can find the new row.
    r.chave = c.emTransacao([&] {
        return c.valor(QStringLiteral("INSERT INTO NF (DATA_ENTRADA, DATA_SAIDA, ID_CLIENTE, ID_UH, QTD_ADULTOS, VALOR) "
                                      "VALUES (?, ?, ?, ?, ?, ?) RETURNING ID_NF"),
                       {n.entrada, n.saida, n.idCliente, n.idUH, *hospedes.valor, valor.valor->paraBanco()})
            .toLongLong();
    });
    r.feito = true;
    r.mensagem = kMsgIncluida;
    return r;
}

Resultado excluir(ConexaoBanco &c, qint64 idNf)
{
    // A key of 0 or below is a stay's row, since the list gives stays ID_NF 0, and is not deleted
    // here.
    if (idNf <= 0)
        return recusa(kMsgNaoExcluivel, Campo::Nenhum);
    const int n = c.emTransacao([&] { return c.executar(QStringLiteral("DELETE FROM NF WHERE ID_NF = ?"), {idNf}); });
    // The affected-row count tells whether the invoice still existed: 0 means it was already gone,
    // and the result is kMsgNaoEncontrada.
    if (n != 1)
        return recusa(kMsgNaoEncontrada, Campo::Nenhum);
    Resultado r;
    r.feito = true;
    r.chave = idNf;
    r.mensagem = kMsgExcluida;
    return r;
}

QList<Linha> linhasRelatorio(ConexaoBanco &conexao, const QDate &de, const QDate &ate)
{
    // The four parameters fill the stays' two ? and then the invoices' two. Rows sort by
    // departure, entry and then customer name (6 is NOME).
    return conexao.lerTodas(estadias(true) + QStringLiteral(" UNION ALL ") + digitadas(true)
                                    + QStringLiteral(" ORDER BY 3, 2, 6"),
                                {de, ate, de, ate});
}

Relatorio relatorio(const QDate &de, const QDate &ate, const QList<Linha> &linhas)
{
    Relatorio rel(QStringLiteral("Relatório de Emissão de Notas Fiscais"));
    const QString f = QStringLiteral("dd/MM/yyyy");
    rel.linhaCabecalho(QStringLiteral("(De: ") + de.toString(f) + QStringLiteral("   Até: ") + ate.toString(f)
                       + QLatin1Char(')'));
    // Each rel.linha below passes its values in this column order: room, arrival, customer,
    // departure, guests, amount.
    rel.coluna(QStringLiteral("UH"), 8);
    rel.coluna(QStringLiteral("CHEGADA"), 13, Relatorio::Tipo::Data);
    rel.coluna(QStringLiteral("CLIENTE"), 40);
    rel.coluna(QStringLiteral("PARTIDA"), 13, Relatorio::Tipo::Data);
    rel.coluna(QStringLiteral("Nº. PESSOAS"), 12, Relatorio::Tipo::Inteiro);
    rel.coluna(QStringLiteral("VALOR DAS DIÁRIAS R$"), 20, Relatorio::Tipo::Dinheiro);
    // The running sum starts from a default Dinheiro and adds each row's VALOR as the rows are
    // laid out.
    Dinheiro total;
    for (const Linha &l : linhas) {
        const Dinheiro v = l.dinheiro(QStringLiteral("VALOR"));
        total += v;
        rel.linha({l.texto(QStringLiteral("NUMERO")), l.data(QStringLiteral("DATA_ENTRADA")), l.texto(QStringLiteral("NOME")),
                   l.data(QStringLiteral("DATA_SAIDA")), l.inteiro(QStringLiteral("QTD_ADULTOS")), v});
    }
    // The count is of rows, so each stay and each hand-typed invoice counts as one entry.
    rel.resumo(QStringLiteral("TOTAL DE ENTRADAS:"), qint64(linhas.size()));
    rel.resumo(QStringLiteral("VALOR TOTAL: R$"), total);
    return rel;
}

QString textoLog(const QDate &de, const QDate &ate)
{
    const QString f = QStringLiteral("dd/MM/yyyy");
    // Text recorded for the printing, with dates in the same dd/MM/yyyy as the report header.
    return QStringLiteral("Relatório de Entrada de Hóspedes (De:") + de.toString(f) + QStringLiteral(" Até: ")
        + ate.toString(f) + QLatin1Char(')');
}

} // namespace NotasFiscais
