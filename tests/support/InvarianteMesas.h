#pragma once
// What every move of lines and merge of tables must leave standing, checked
// in one call after each step of a scenario:
// - no account holds partial payments above its total with the service fee;
// - the accounts' cash rows add up to what they hold as paid, and every
//   shift's cash moved exactly by the cash rows written;
// - every dish is billed once: the quantities of each product over all the
//   accounts' lines are what the scenario ordered (less what the kitchen
//   cancelled);
// - the kitchen queue shows, per product, exactly what is left to prepare.
// Returns the faults found, one line each (empty when none).
#include "restaurant/Consumos.h"
#include "restaurant/Mesas.h"
#include "support/InvarianteConta.h"

#include <QMap>

#include <algorithm>

// Quantities per product as plain text ("3", "0,5"); a product missing is 0.
using QtdPorProduto = QMap<qint64, QString>;

inline QStringList faltasMesas(ConexaoBanco &banco, Dinheiro taxaPercentual, const QtdPorProduto &naConta,
                               const QtdPorProduto &aPreparar)
{
    QStringList faltas = faltasDinheiroContas(banco, nullptr, taxaPercentual) + faltasCaixaDasContas(banco)
                        + faltasCaixaDosTurnos(banco);

    auto texto = [](Consumos::Quantidade q) { return Consumos::textoSimples(q, 4, QLatin1Char(',')); };
    auto comparar = [&](const char *oQue, const QMap<qint64, Consumos::Quantidade> &visto, const QtdPorProduto &esperado) {
        QList<qint64> produtos = visto.keys() + esperado.keys();
        std::sort(produtos.begin(), produtos.end());
        produtos.erase(std::unique(produtos.begin(), produtos.end()), produtos.end());
        for (const qint64 p : produtos) {
            const QString v = texto(visto.value(p)), e = esperado.value(p, QStringLiteral("0"));
            if (v != e)
                faltas << QStringLiteral("%1 do produto %2: %3, esperado %4").arg(QString::fromLatin1(oQue)).arg(p).arg(v, e);
        }
    };
    QMap<qint64, Consumos::Quantidade> cobrado, fila;
    for (const Linha &l : banco.lerTodas(QStringLiteral("SELECT ID_PRODUTO, QTD FROM CONSUMO")))
        cobrado[l.inteiro(QStringLiteral("ID_PRODUTO"))] += Consumos::quantidadeDeSql(l.texto(QStringLiteral("QTD")));
    for (const Mesas::Pedido &p : Mesas::lerFila(banco))
        fila[p.idProduto] += Consumos::quantidadeDeSql(p.qtd);
    comparar("nas contas", cobrado, naConta);
    comparar("na fila da cozinha", fila, aPreparar);
    return faltas;
}

// "product quantity served?" of the lines of the account table `mesa` holds,
// by key ("10 2 N": two feijoadas still to prepare).
inline QStringList linhasDaMesa(ConexaoBanco &banco, qint64 mesa)
{
    QStringList r;
    const qint64 chk = Mesas::lerMesa(banco, mesa)->idCheckIn;
    for (const Linha &l : banco.lerTodas(
             QStringLiteral("SELECT ID_PRODUTO, QTD, CONCLUIDO FROM CONSUMO WHERE ID_CHECK_IN = ? ORDER BY ID_CONSUMO"), {chk}))
        r << QStringLiteral("%1 %2 %3")
                 .arg(l.inteiro(QStringLiteral("ID_PRODUTO")))
                 .arg(Consumos::textoSimples(Consumos::quantidadeDeSql(l.texto(QStringLiteral("QTD"))), 4, QLatin1Char(',')),
                      l.texto(QStringLiteral("CONCLUIDO")));
    return r;
}
