/*
 * Builds today's alert list for the front desk from database queries. cabecalho gives the banner
 * line with the date as dd/MM/yyyy. montar reads one group per topic, in a fixed order:
 * unconfirmed reservations arriving today, customer and employee birthdays, products and stock
 * items at or below their limit, unpaid notes (only when movimentos is set) and customer
 * reminders. Each group title ends with an open "(" and its lines are preformatted text.
 */
#include "core/Alertas.h"
#include "base/Aniversario.h"
#include "base/UnitDM.h"

namespace Alertas {

QString cabecalho(const QDate &hoje)
{
    return QStringLiteral("------------------------- Alertas para Hoje (") + hoje.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(") -------------------------");
}

namespace {

// Age as the screens always showed it: this year minus the year of birth.
QString aniversario(const Linha &l, const QString &colunaData, const QDate &hoje)
{
    // Rows reach here only when their day and month match today, so the year difference is the
    // full age: born 1990, today in 2024, gives "NOME (34 anos)".
    const int idade = hoje.year() - l.data(colunaData).year();
    return l.texto(QStringLiteral("NOME")) + QStringLiteral(" (") + QString::number(idade) + QStringLiteral(" anos)");
}

} // namespace

QList<Grupo> montar(ConexaoBanco &conexao, const QDate &hoje, bool movimentos)
{
    ConexaoBanco &c = conexao;
    QList<Grupo> grupos;
    // Rows whose birth date is exactly 1 January 1900 are left out of both birthday lists.
    const QDate semData(1900, 1, 1);

    Grupo reservas{QStringLiteral("Reservas Programadas ("), {}};
    // Passing today as both bounds selects reservations that have a room entry dated today. Only
    // reservations not deleted and not yet confirmed are listed, one line per reservation in key
    // order.
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT R.ID_RESERVA, R.DATA_ENTRADA, R.DATA_SAIDA, UH.NUMERO, C.NOME "
             "FROM RESERVA R JOIN UH ON UH.ID_UH = R.ID_UH JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE "
             "WHERE R.EXCLUIDO = 'N' AND R.CONFIRMADA = 'N' "
             "AND R.ID_RESERVA IN (SELECT ID_RESERVA FROM RESERVA_UH WHERE DATA_ENTRADA >= ? AND DATA_ENTRADA <= ?) "
             "ORDER BY R.ID_RESERVA"),
             {hoje, hoje}))
        reservas.linhas << QStringLiteral("UH ") + l.texto(QStringLiteral("NUMERO")) + QStringLiteral(" - ")
                + l.texto(QStringLiteral("NOME")) + QStringLiteral(" (De: ") + l.texto(QStringLiteral("DATA_ENTRADA"))
                + QStringLiteral(" a ") + l.texto(QStringLiteral("DATA_SAIDA")) + QStringLiteral(")");
    grupos << reservas;

    // Born on 29 February: on the 28th in a year without a 29th.
    const auto [dia, diaBissexto] = diasDeAniversario(hoje.day(), hoje.month(), hoje.year());
    // Both days from diasDeAniversario go into the same IN list, so one query covers the normal
    // birthday and the 29 February case.
    Grupo clientes{QStringLiteral("Clientes Aniversariantes ("), {}};
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT ID_CLIENTE, NOME, DATA_NASC FROM CLIENTE WHERE EXCLUIDO = 'N' AND DATA_NASC <> ? "
             "AND EXTRACT(MONTH FROM DATA_NASC) = ? AND EXTRACT(DAY FROM DATA_NASC) IN (?, ?) ORDER BY DATA_NASC"),
             {semData, hoje.month(), dia, diaBissexto}))
        clientes.linhas << aniversario(l, QStringLiteral("DATA_NASC"), hoje);
    grupos << clientes;

    Grupo funcionarios{QStringLiteral("Funcionários Aniversariantes ("), {}};
    // Employees have no deletion flag here. They are left out when their key appears in ANULACAO.
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT ID_FUNCIONARIO, NOME, NASCIMENTO FROM FUNCIONARIO "
             "WHERE ID_FUNCIONARIO NOT IN (SELECT ID_FUNCIONARIO FROM ANULACAO) AND NASCIMENTO <> ? "
             "AND EXTRACT(MONTH FROM NASCIMENTO) = ? AND EXTRACT(DAY FROM NASCIMENTO) IN (?, ?) ORDER BY NASCIMENTO"),
             {semData, hoje.month(), dia, diaBissexto}))
        funcionarios.linhas << aniversario(l, QStringLiteral("NASCIMENTO"), hoje);
    grupos << funcionarios;

    Grupo produtos{QStringLiteral("Produtos em Final de Estoque ("), {}};
    // Only products not of own manufacture whose stock is at or below MINIMO are listed, each with
    // its point of sale's description.
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT PS.DESCRICAO, PDV.DESCRICAO AS PDV, PS.ESTOQUE FROM PRODUTOS_SERVICOS PS "
             "JOIN PDV ON PDV.ID_PDV = PS.ID_PDV WHERE PS.EXCLUIDO = 'N' AND PS.ESTOQUE <= PS.MINIMO "
             "AND PS.FAB_PROPRIA = 'N' ORDER BY PS.DESCRICAO")))
        produtos.linhas << l.texto(QStringLiteral("DESCRICAO")) + QStringLiteral(" (") + l.texto(QStringLiteral("PDV"))
                + QStringLiteral(") -> (") + QString::number(l.inteiro(QStringLiteral("ESTOQUE"))) + QStringLiteral(")");
    grupos << produtos;

    Grupo itens{QStringLiteral("Itens de Estoque em Final de Estoque ("), {}};
    // Stock items are compared with AVISAR rather than a minimum, and items listed in ANULACAO are
    // skipped.
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT DESCRICAO, ESTOQUE FROM ITEM WHERE ID_ITEM NOT IN (SELECT ID_ITEM FROM ANULACAO) "
             "AND ESTOQUE <= AVISAR ORDER BY DESCRICAO")))
        itens.linhas << l.texto(QStringLiteral("DESCRICAO")) + QStringLiteral(" -> (")
                + QString::number(l.inteiro(QStringLiteral("ESTOQUE"))) + QStringLiteral(")");
    grupos << itens;

    // Without movimentos the notes group is not added at all, so the list then has one group
    // fewer.
    if (movimentos) {
        Grupo notas{QStringLiteral("Notas Pendentes a Receber ("), {}};
        for (const Linha &l : c.lerTodas(QStringLiteral(
                 "SELECT N.ID_NOTA, N.VALOR, C.NOME, W.DATA_SAIDA FROM NOTA N "
                 "JOIN WALK_IN W ON W.ID_WALK_IN = N.ID_ENTRADA JOIN CLIENTE C ON C.ID_CLIENTE = W.ID_CLIENTE "
                 "WHERE W.ID_WALK_IN NOT IN (SELECT ID_WALK_IN FROM ANULACAO) AND N.PAGO = 'N' "
                 "ORDER BY W.ID_WALK_IN")))
            notas.linhas << l.texto(QStringLiteral("NOME")) + QStringLiteral(" (R$ ")
                    + l.dinheiro(QStringLiteral("VALOR")).formatado() + QStringLiteral(") -> (Desde: ")
                    + l.texto(QStringLiteral("DATA_SAIDA")) + QStringLiteral(")");
        grupos << notas;
    }

    Grupo lembretes{QStringLiteral("Lembretes para Clientes ("), {}};
    // Any customer with a non-empty reminder is listed, with no check of EXCLUIDO.
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT NOME, LEMBRETE FROM CLIENTE WHERE LEMBRETE IS NOT NULL AND LEMBRETE <> '' ORDER BY NOME")))
        lembretes.linhas << l.texto(QStringLiteral("NOME")) + QStringLiteral(" (") + l.texto(QStringLiteral("LEMBRETE"))
                + QStringLiteral(")");
    grupos << lembretes;
    // Every group is appended even when its query returned no rows, so callers get the same titles
    // each time.
    return grupos;
}

} // namespace Alertas
