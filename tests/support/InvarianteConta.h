#pragma once
// The money rules every restaurant scenario must leave standing:
// - no account holds partial payments above its total;
// - (faltasCaixaDasContas) the cash rows of the accounts add up to what
//   they hold as paid;
// - every pre-sale document in the point of sale discounts exactly what its
//   account was paid: its items' value less DESCONTO is what was ordered
//   less what was paid, and no account has two documents.
// Returns the faults found, one line each (empty when none).
#include "base/UnitDM.h"
#include "finance/ControleCaixa.h"
#include "restaurant/Consumos.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>

inline QStringList faltasDinheiroContas(ConexaoBanco &banco, ConexaoBanco *pdv, Dinheiro taxaPercentual)
{
    QStringList faltas;
    QMap<qint64, Dinheiro> totais, pagos;
    for (const Linha &a : banco.lerTodas(QStringLiteral("SELECT ID_CHECK_IN, PAG_PARCIAL FROM CHECK_IN"))) {
        const qint64 chk = a.inteiro(QStringLiteral("ID_CHECK_IN"));
        const Dinheiro pago = a.dinheiro(QStringLiteral("PAG_PARCIAL"));
        const Dinheiro total = Consumos::calcular(Consumos::lerItens(banco, chk), taxaPercentual, false).total;
        totais.insert(chk, total);
        pagos.insert(chk, pago);
        if (pago > total)
            faltas << QStringLiteral("conta %1: pagos %2 acima do total %3").arg(chk).arg(pago.formatado(), total.formatado());
    }
    if (!pdv)
        return faltas;
    static const QRegularExpression chkObs(QStringLiteral(" - CHK (\\d+)$"));
    QMap<qint64, int> documentos;
    for (const Linha &o : pdv->lerTodas(QStringLiteral("SELECT CODIGO, OBS, VALOR, DESCONTO FROM ORCAMENTO"))) {
        const qint64 codigo = o.inteiro(QStringLiteral("CODIGO"));
        const QRegularExpressionMatch m = chkObs.match(o.texto(QStringLiteral("OBS")));
        if (!m.hasMatch())
            continue;
        const qint64 chk = m.captured(1).toLongLong();
        ++documentos[chk];
        const Dinheiro valor = o.dinheiro(QStringLiteral("VALOR"));
        const Dinheiro desconto = o.dinheiro(QStringLiteral("DESCONTO"));
        const Dinheiro devido = totais.value(chk) - pagos.value(chk);
        if (valor - desconto != devido)
            faltas << QStringLiteral("documento %1 (conta %2): %3 - %4 enviado, %5 devido")
                          .arg(codigo)
                          .arg(chk)
                          .arg(valor.formatado(), desconto.formatado(), devido.formatado());
        if (valor != totais.value(chk))
            faltas << QStringLiteral("documento %1 (conta %2): valor %3, linhas %4")
                          .arg(codigo)
                          .arg(chk)
                          .arg(valor.formatado(), totais.value(chk).formatado());
    }
    for (auto it = documentos.cbegin(); it != documentos.cend(); ++it)
        if (it.value() > 1)
            faltas << QStringLiteral("conta %1: %2 documentos").arg(it.key()).arg(it.value());
    return faltas;
}

// The cash the accounts moved: every partial payment, closing and payment
// given back is a cash row naming its account (additions in, withdrawals
// out), and what those rows add up to is what the accounts hold as paid.
inline QStringList faltasCaixaDasContas(ConexaoBanco &banco)
{
    Dinheiro linhas;
    for (const Linha &l : banco.lerTodas(QStringLiteral("SELECT DESCRICAO, VALOR FROM ADIC_CAIXA")))
        if (TextosCaixa::ehContaMesa(l.texto(QStringLiteral("DESCRICAO"))))
            linhas += l.dinheiro(QStringLiteral("VALOR"));
    for (const Linha &l : banco.lerTodas(QStringLiteral("SELECT DESCRICAO, VALOR FROM RET_CAIXA")))
        if (TextosCaixa::ehContaMesa(l.texto(QStringLiteral("DESCRICAO"))))
            linhas -= l.dinheiro(QStringLiteral("VALOR"));
    const Dinheiro pagos = banco.ler(QStringLiteral("SELECT COALESCE(SUM(PAG_PARCIAL), 0) AS V FROM CHECK_IN"))
                               .dinheiro(QStringLiteral("V"));
    if (linhas == pagos)
        return {};
    return {QStringLiteral("caixa das contas %1, pagos nas contas %2").arg(linhas.formatado(), pagos.formatado())};
}

// Every shift's cash moved exactly by the cash rows written (where nothing
// else moves cash): what the shifts hold beyond their opening is what the
// cash additions less the cash withdrawals add up to.
inline QStringList faltasCaixaDosTurnos(ConexaoBanco &banco)
{
    const Dinheiro turnos = banco.ler(QStringLiteral("SELECT COALESCE(SUM(ATUAL - VALOR_ABERT), 0) AS V FROM CAIXA"))
                                .dinheiro(QStringLiteral("V"));
    const Dinheiro linhas =
        banco
            .ler(QStringLiteral("SELECT COALESCE((SELECT SUM(VALOR) FROM ADIC_CAIXA WHERE TIPO = 'Dinheiro'), 0) "
                                "- COALESCE((SELECT SUM(VALOR) FROM RET_CAIXA WHERE TIPO = 'Dinheiro'), 0) AS V "
                                "FROM RDB$DATABASE"))
            .dinheiro(QStringLiteral("V"));
    if (turnos == linhas)
        return {};
    return {QStringLiteral("caixa movido %1, lançamentos %2").arg(turnos.formatado(), linhas.formatado())};
}
