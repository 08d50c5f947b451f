#pragma once
// The rules every table account must leave standing after a kitchen
// cancellation, a closing (F10) and a hand-over, whatever the service-fee box
// said on the screen that closed it. Returns the faults found, one line each
// (empty when none):
// - an open account's partial payments never pass what it totals with the
//   service fee at the rate of the settings;
// - an account closed in the cash left nothing unpaid: it holds as paid at
//   least its total without the fee (the rate it was closed at may have
//   changed since, so the test that closes it says how much);
// - a handed-over account has one document in the point of sale (`pdv`; in
//   all of them together, where each workstation has its own),
//   whose items are the account's lines, each once, whose VALOR is at least
//   the account's total without the fee, and whose DESCONTO is what the
//   account holds as paid, never above VALOR; an account still open has no
//   document there;
// - each account's cash rows (additions in, withdrawals out) add up to what
//   it holds as paid, and the shifts' cash moved by exactly the cash rows
//   written;
// - the kitchen queue lists every unfinished line of a queued product once,
//   and nothing else.
#include "base/UnitDM.h"
#include "finance/ControleCaixa.h"
#include "restaurant/Consumos.h"
#include "restaurant/Mesas.h"
#include "support/InvarianteConta.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>

inline QStringList faltasContas(ConexaoBanco &banco, const QList<ConexaoBanco *> &pdvs)
{
    QStringList faltas;
    const Dinheiro taxa = banco.ler(QStringLiteral("SELECT TAXA_ATEND FROM PARAMETROS")).dinheiro(QStringLiteral("TAXA_ATEND"));

    // The cash rows of each account.
    static const QRegularExpression deConta(QStringLiteral("\\(N\\.º (\\d+)\\): "));
    QMap<qint64, Dinheiro> noCaixa;
    for (const char *tabela : {"ADIC_CAIXA", "RET_CAIXA"})
        for (const Linha &l : banco.lerTodas(QStringLiteral("SELECT DESCRICAO, VALOR FROM %1").arg(QLatin1String(tabela)))) {
            const QString d = l.texto(QStringLiteral("DESCRICAO"));
            if (!TextosCaixa::ehContaMesa(d))
                continue;
            const qint64 chk = deConta.match(d).captured(1).toLongLong();
            const Dinheiro v = l.dinheiro(QStringLiteral("VALOR"));
            noCaixa[chk] += QLatin1String(tabela) == QLatin1String("ADIC_CAIXA") ? v : -v;
        }

    // The documents of the points of sale, by account, with the point of sale holding each.
    static const QRegularExpression chkObs(QStringLiteral(" - CHK (\\d+)$"));
    QMap<qint64, QList<Linha>> documentos;
    QMap<qint64, ConexaoBanco *> ondeEsta;
    for (ConexaoBanco *pdv : pdvs)
        for (const Linha &o : pdv->lerTodas(QStringLiteral("SELECT CODIGO, OBS, VALOR, DESCONTO FROM ORCAMENTO"))) {
            const QRegularExpressionMatch m = chkObs.match(o.texto(QStringLiteral("OBS")));
            if (m.hasMatch()) {
                documentos[m.captured(1).toLongLong()] << o;
                ondeEsta[m.captured(1).toLongLong()] = pdv;
            }
        }

    for (const Linha &a : banco.lerTodas(QStringLiteral("SELECT ID_CHECK_IN, PAG_PARCIAL, DATA_SAIDA, "
                                                        "COALESCE(DOCUMENTO_DAV, 0) AS DOC FROM CHECK_IN"))) {
        const qint64 chk = a.inteiro(QStringLiteral("ID_CHECK_IN"));
        const QString conta = QStringLiteral("conta %1: ").arg(chk);
        const Dinheiro pago = a.dinheiro(QStringLiteral("PAG_PARCIAL"));
        const QList<Consumos::Item> itens = Consumos::lerItens(banco, chk);
        const Dinheiro comTaxa = Consumos::calcular(itens, taxa, false).total;
        const Dinheiro semTaxa = Consumos::calcular(itens, taxa, true).total;
        const bool encerrada = !a.nulo(QStringLiteral("DATA_SAIDA"));
        const qint64 doc = a.inteiro(QStringLiteral("DOC"));
        const QList<Linha> docs = documentos.value(chk);
        if (!encerrada) {
            if (pago > comTaxa)
                faltas << conta + QStringLiteral("pagos %1 acima do total %2").arg(pago.formatado(), comTaxa.formatado());
            if (!docs.isEmpty())
                faltas << conta + QStringLiteral("aberta com documento no Zentro PDV");
        } else if (doc == 0) {
            if (pago < semTaxa)
                faltas << conta + QStringLiteral("fechada com %1 pagos, total sem a taxa %2")
                                      .arg(pago.formatado(), semTaxa.formatado());
        } else if (!pdvs.isEmpty()) {
            if (docs.size() != 1 || docs.first().inteiro(QStringLiteral("CODIGO")) != doc) {
                faltas << conta + QStringLiteral("%1 documentos no Zentro PDV").arg(docs.size());
            } else {
                const Dinheiro valor = docs.first().dinheiro(QStringLiteral("VALOR"));
                const Dinheiro desconto = docs.first().dinheiro(QStringLiteral("DESCONTO"));
                if (valor < semTaxa)
                    faltas << conta + QStringLiteral("DAV de %1, total sem a taxa %2").arg(valor.formatado(), semTaxa.formatado());
                if (desconto != pago || desconto > valor)
                    faltas << conta + QStringLiteral("DAV desconta %1 de %2, pagos %3")
                                          .arg(desconto.formatado(), valor.formatado(), pago.formatado());
                QStringList linhas, enviadas;
                for (const Consumos::Item &i : itens)
                    linhas << QStringLiteral("%1 x %2").arg(i.idProduto).arg(Consumos::textoSimples(i.qtd, 4, QLatin1Char('.')));
                for (const Linha &i : ondeEsta.value(chk)->lerTodas(
                         QStringLiteral("SELECT CODPRODUTO, QTDE FROM ITEMORCAMENTO WHERE CODIGO = ?"), {doc}))
                    enviadas << QStringLiteral("%1 x %2").arg(i.inteiro(QStringLiteral("CODPRODUTO")))
                                    .arg(Consumos::textoSimples(Consumos::quantidadeDeSql(i.texto(QStringLiteral("QTDE"))), 4,
                                                                QLatin1Char('.')));
                linhas.sort();
                enviadas.sort();
                if (linhas != enviadas)
                    faltas << conta + QStringLiteral("linhas %1, enviadas %2").arg(linhas.join(QStringLiteral(", ")),
                                                                                 enviadas.join(QStringLiteral(", ")));
            }
        }
        if (noCaixa.value(chk) != pago)
            faltas << conta + QStringLiteral("caixa %1, pagos %2").arg(noCaixa.value(chk).formatado(), pago.formatado());
    }

    faltas << faltasCaixaDosTurnos(banco);

    // The kitchen queue.
    QStringList fila, aPreparar;
    for (const Mesas::Pedido &p : Mesas::lerFila(banco))
        fila << QString::number(p.id);
    for (const Linha &l : banco.lerTodas(QStringLiteral("SELECT C.ID_CONSUMO FROM CONSUMO C JOIN PRODUTO P ON P.ID_PRODUTO = "
                                                        "C.ID_PRODUTO WHERE P.ORDEM_PEDIDOS = 'S' AND "
                                                        "COALESCE(C.CONCLUIDO, 'N') <> 'S' AND EXISTS (SELECT 1 FROM MESA M "
                                                        "WHERE M.ID_CHECK_IN = C.ID_CHECK_IN)")))
        aPreparar << QString::number(l.inteiro(QStringLiteral("ID_CONSUMO")));
    fila.sort();
    aPreparar.sort();
    if (fila != aPreparar)
        faltas << QStringLiteral("fila %1, a preparar %2").arg(fila.join(QLatin1Char(',')), aPreparar.join(QLatin1Char(',')));
    return faltas;
}

inline QStringList faltasContas(ConexaoBanco &banco, ConexaoBanco *pdv)
{
    return faltasContas(banco, pdv ? QList<ConexaoBanco *>{pdv} : QList<ConexaoBanco *>{});
}
