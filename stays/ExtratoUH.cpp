/*
 * Builds the period report of stays per room. ler takes every stay closed in the period plus every
 * open stay, loads their nights and consumption through batched cursors into hashes keyed by stay,
 * then walks the stays in room order, grouping them into Quarto entries with per-room totals, and
 * adds the counter sales of the period by means of payment. Line amounts are carried in Valor4
 * with four decimals and turned into cents only when converted for printing. relatorio lays the
 * result out as one group per room, and linhasTotais and linhasTotalGeral give the caption and
 * value pairs of the room totals and the grand total.
 */
#include "stays/ExtratoUH.h"
#include "base/UnitDM.h"

#include <QHash>
#include <QStringBuilder>
#include <functional>
#include <memory>
#include <algorithm>

namespace ExtratoUH {

namespace {

// Divides rounding half away from zero.
qint64 dividir(qint64 n, qint64 d)
{
    // With the positive divisors used here: 250/100 is 2 remainder 50, and 100 ≥ 100 gives 3;
    // -250/100 is -2 remainder -50, and -100 ≤ -100 gives -3; 249/100 stays 2.
    qint64 q = n / d;
    const qint64 r = n % d;
    if (r * 2 >= d)
        ++q;
    else if (r * 2 <= -d)
        --q;
    return q;
}

// The stays of the report: closed in the period, or open whatever their
// dates; live ones only. Two branches so that each uses its own index.
const QString kEstadias = QStringLiteral(
    "SELECT W.ID_WALK_IN FROM WALK_IN W WHERE W.DATA_SAIDA >= ? AND W.DATA_SAIDA <= ? AND W.BAIXA <> 'N' "
    "AND W.EXCLUIDO = 'N' "
    "UNION ALL SELECT W.ID_WALK_IN FROM WALK_IN W WHERE W.BAIXA = 'N' AND W.EXCLUIDO = 'N'");

// For example, the prefix "W." gives "W.DINHEIRO, W.VISA, ..." in the order of colunasMeios, which
// is the order of the meios indices.
QString colunasPagamento(const QString &prefixo)
{
    QStringList l;
    for (const QString &c : colunasMeios())
        l << prefixo + c;
    return l.join(QStringLiteral(", "));
}

QString texto(Dinheiro d) { return d.formatado(); }
QString texto(Valor4 v) { return v.dinheiro().formatado(); }

} // namespace

// Four decimals to cents: v = 123456 (12,3456) is divided by 100 with rounding to 1235 cents, that
// is 12,35.
Dinheiro Valor4::dinheiro() const { return Dinheiro::deCentavos(dividir(v, 100)); }

Valor4 valorLinha(qint64 qtd, Dinheiro unitario, qint64 taxaCentesimos)
{
    // cents x (10000 + fee) / 10000 gives cents; x 100 for four decimals
    const qint64 base = qtd * unitario.centavos();
    return {dividir(base * (10000 + taxaCentesimos), 100)};
}

const std::array<QString, kMeios> &colunasMeios()
{
    // These positions are the positions of meios and meiosAvulsas, and linhasTotais reads them
    // through named indices, so reordering this list moves sums under other captions.
    static const std::array<QString, kMeios> c{
        QStringLiteral("DINHEIRO"), QStringLiteral("VISA"),  QStringLiteral("DEBVISA"), QStringLiteral("MASTER"),
        QStringLiteral("DEBMASTER"), QStringLiteral("HIPER"), QStringLiteral("CHEQUE"),  QStringLiteral("NOTA")};
    return c;
}

Valor4 Estadia::consumo() const
{
    // Lines flagged as nights are skipped, so the nights that ler loads never count as
    // consumption.
    Valor4 t;
    for (const LinhaDespesa &l : linhas)
        if (!l.diaria)
            t += l.subtotal;
    return t;
}

Totais &Totais::operator+=(const Totais &o)
{
    // Every field must be summed here; a field added to Totais but left out here would be missing
    // from the grand total built at the end of ler.
    hospedagens += o.hospedagens;
    diarias += o.diarias;
    valorDiarias += o.valorDiarias;
    valorDespesas += o.valorDespesas;
    for (int m = 0; m < kMeios; ++m)
        meios[m] += o.meios[m];
    adiantados += o.adiantados;
    return *this;
}

Extrato ler(ConexaoBanco &c, const QDate &de, const QDate &ate)
{
    Extrato e;
    e.de = de;
    e.ate = ate;
    // Binds the two placeholders of kEstadias. Each query below embeds kEstadias once, so each one
    // can share these values.
    const Valores periodo{de, ate};

    // 1. The stays, by room number and entry.
    const QList<Linha> estadias = c.lerTodas(
        QStringLiteral("SELECT W.ID_WALK_IN, W.ID_UH, U.NUMERO, C.NOME, W.DATA_ENTRADA, W.HORA_ENTRADA, "
                       "W.DATA_SAIDA, W.HORA_SAIDA, W.QTD_ADULTOS, W.OBS, W.BAIXA, W.USUARIO, ")
            + colunasPagamento(QStringLiteral("W."))
            + QStringLiteral(" FROM (") + kEstadias
            + QStringLiteral(") S JOIN WALK_IN W ON W.ID_WALK_IN = S.ID_WALK_IN "
                             "LEFT JOIN UH U ON U.ID_UH = W.ID_UH LEFT JOIN CLIENTE C ON C.ID_CLIENTE = W.ID_CLIENTE "
                             "ORDER BY CHAR_LENGTH(U.NUMERO), U.NUMERO, W.ID_UH, W.DATA_ENTRADA, W.HORA_ENTRADA, W.DATA_SAIDA, "
                             "W.HORA_SAIDA, W.ID_WALK_IN"),
        periodo);
    // With no stays, nights, consumption and advances are not read and quartos stays empty, but
    // the counter sales below are still read.
    if (!estadias.isEmpty()) {
        // 2. Their nights and 3. their consumption, in one read each.
        QHash<qint64, QList<LinhaDespesa>> linhas;
        QHash<qint64, QPair<qint64, Dinheiro>> noites;
        // (read as bare values: a month of a large hotel brings tens of
        // thousands of lines)
        const auto ler = [&c, &periodo](const QString &sql, const std::function<void(const QVector<QVariant> &)> &f) {
            // Rows come in batches of 4096 as bare values, so the callbacks index columns by
            // position, and that position must follow each SELECT's column order.
            const std::unique_ptr<CursorBanco> cursor = c.abrirCursor(sql, periodo);
            while (!cursor->fim())
                for (const QVector<QVariant> &v : cursor->buscar(4096))
                    f(v);
        };
        ler(QStringLiteral("SELECT O.ID_ENTRADA, O.DATA, O.VALOR, O.QTD FROM (") + kEstadias
                + QStringLiteral(") S JOIN OCUPACAO O ON O.ID_ENTRADA = S.ID_WALK_IN "
                                 "ORDER BY O.ID_ENTRADA, O.DATA, O.ID_OCUPACAO"),
            [&](const QVector<QVariant> &o) {
                const qint64 id = o[0].toLongLong();
                LinhaDespesa l;
                l.diaria = true;
                // QTD is printed as the guest count of the night.
                l.descricao = QStringLiteral("DIÁRIA (%1 HÓSPEDE(S))").arg(o[3].toLongLong());
                l.qtd = 1;
                l.unitario = Dinheiro::deVariant(o[2]);
                // printed as what it is worth; the room totals count consumption only
                l.subtotal = Valor4::de(l.unitario);
                l.data = o[1].toDate();
                l.hora = QTime(0, 0);
                l.usuario = QStringLiteral("SISTEMA");
                // Nights are appended before consumption is read, so each stay's list holds its
                // nights first; the stable sort below relies on that order.
                QList<LinhaDespesa> &doDia = linhas[id];
                doDia.append(l);
                // Counts each stay's nights and sums their amounts; for example, three nights of
                // 150,00 give (3, 450,00).
                auto &n = noites[id];
                ++n.first;
                n.second += l.unitario;
            });
        ler(QStringLiteral("SELECT D.ID_ENTRADA, P.DESCRICAO, D.QTD, D.VALOR_UNIT, D.TAXA, D.DATA, D.HORA, "
                           "D.COMANDA, D.USUARIO FROM (")
                + kEstadias
                + QStringLiteral(") S JOIN DESPESA_UH D ON D.ID_ENTRADA = S.ID_WALK_IN "
                                 "LEFT JOIN PRODUTOS_SERVICOS P ON P.ID_P_S = D.ID_P_S "
                                 "ORDER BY D.ID_ENTRADA, D.DATA, D.HORA, D.ID_DESPESA_UH"),
            [&](const QVector<QVariant> &d) {
                LinhaDespesa l;
                l.descricao = d[1].toString();
                l.qtd = d[2].toLongLong();
                l.unitario = Dinheiro::deVariant(d[3]);
                // The fee is passed as the cents of its value, that is, hundredths of a percent.
                l.subtotal = valorLinha(l.qtd, l.unitario, Dinheiro::deVariant(d[4]).centavos());
                l.data = d[5].toDate();
                l.hora = d[6].toTime();
                l.comanda = d[7].toLongLong();
                l.usuario = d[8].toString();
                linhas[d[0].toLongLong()].append(l);
            });
        // 4. The advances of each room's open stays, whatever their dates.
        QHash<qint64, Dinheiro> adiantados;
        // Advances are summed per room over all live open stays, not limited to the period.
        for (const Linha &a : c.lerTodas(QStringLiteral("SELECT ID_UH, SUM(ADIANTADO) AS VALOR FROM WALK_IN "
                                                        "WHERE BAIXA = 'N' AND EXCLUIDO = 'N' GROUP BY ID_UH")))
            adiantados[a.inteiro(QStringLiteral("ID_UH"))] = a.dinheiro(QStringLiteral("VALOR"));

        for (const Linha &w : estadias) {
            const qint64 idUH = w.inteiro(QStringLiteral("ID_UH"));
            // A new Quarto starts whenever the room id differs from the previous row's, which
            // relies on the ORDER BY keeping a room's stays together. Its first key, CHAR_LENGTH,
            // puts "9" before "10".
            if (e.quartos.isEmpty() || e.quartos.last().idUH != idUH) {
                Quarto q;
                q.idUH = idUH;
                q.numero = w.texto(QStringLiteral("NUMERO"));
                q.totais.adiantados = adiantados.value(idUH);
                e.quartos.append(q);
            }
            Quarto &q = e.quartos.last();
            Estadia s;
            s.id = w.inteiro(QStringLiteral("ID_WALK_IN"));
            s.cliente = w.texto(QStringLiteral("NOME"));
            s.dataEntrada = w.data(QStringLiteral("DATA_ENTRADA"));
            s.horaEntrada = w.hora(QStringLiteral("HORA_ENTRADA"));
            s.dataSaida = w.data(QStringLiteral("DATA_SAIDA"));
            s.horaSaida = w.hora(QStringLiteral("HORA_SAIDA"));
            s.pessoas = w.inteiro(QStringLiteral("QTD_ADULTOS"));
            // Anything but "N" counts as closed, matching the BAIXA <> 'N' branch of kEstadias.
            s.fechada = w.texto(QStringLiteral("BAIXA")) != QLatin1String("N");
            s.usuario = w.texto(QStringLiteral("USUARIO"));
            s.obs = w.texto(QStringLiteral("OBS"));
            const auto n = noites.value(s.id);
            s.diarias = n.first;
            s.totalDiarias = n.second;
            Dinheiro pago;
            // Payments of every stay, open ones included, go into the room's means totals.
            for (int m = 0; m < kMeios; ++m) {
                s.meios[m] = w.dinheiro(colunasMeios()[m]);
                pago += s.meios[m];
                q.totais.meios[m] += s.meios[m];
            }
            s.linhas = linhas.value(s.id);
            // nights first within a moment, then consumption in its order
            std::stable_sort(s.linhas.begin(), s.linhas.end(), [](const LinhaDespesa &a, const LinhaDespesa &b) {
                return a.data != b.data ? a.data < b.data : a.hora < b.hora;
            });
            if (s.fechada) {
                // A closed stay's payments: its consumption, the rest its nights
                // (also when no night was charged).
                const Valor4 consumo = s.consumo();
                ++q.totais.hospedagens;
                q.totais.diarias += s.diarias;
                // The nights' value is derived rather than summed: 300,00 paid with 45,5000 of
                // consumption gives 254,5000. It turns negative when payments fall short of
                // consumption.
                q.totais.valorDiarias += Valor4::de(pago) - consumo;
                q.totais.valorDespesas += consumo;
            }
            q.estadias.append(s);
        }
        for (const Quarto &q : e.quartos)
            e.geral += q.totais;
    }

    // 5. The counter sales of the period, single and several items alike,
    // by the means they were paid with.
    QString somas;
    // The loop stops before the last means, NOTA, so the sums and meiosAvulsas cover every means
    // but that one.
    for (int m = 0; m < kMeios - 1; ++m)
        somas += (m ? QStringLiteral(", ") : QString()) + QStringLiteral("SUM(%1) AS %1").arg(colunasMeios()[m]);
    // Each branch returns one row of sums, and both rows are added below; the period is bound once
    // per branch.
    const QList<Linha> avulsas =
        c.lerTodas(QStringLiteral("SELECT ") + somas
                       + QStringLiteral(" FROM DESPESA_AVULSA WHERE DATA >= ? AND DATA <= ? UNION ALL SELECT ") + somas
                       + QStringLiteral(" FROM V_DESPESA_AVULSA WHERE DATA >= ? AND DATA <= ?"),
                   {de, ate, de, ate});
    for (const Linha &a : avulsas)
        for (int m = 0; m < kMeios - 1; ++m) {
            const Dinheiro v = a.dinheiro(colunasMeios()[m]);
            e.meiosAvulsas[m] += v;
            e.avulsas += v;
        }
    return e;
}

QList<QPair<QString, QString>> linhasTotais(const Totais &t)
{
    const auto &m = t.meios;
    // The order matters: linhasTotalGeral drops the last pair, the advances.
    return {
        {QStringLiteral("Qtd. de Hospedagens Fechadas: "), QString::number(t.hospedagens)},
        {QStringLiteral("Qtd. de Diárias Fechadas: "), QString::number(t.diarias)},
        {QStringLiteral("Diárias Pagas de Hospedagens Fechadas: R$ "), texto(t.valorDiarias)},
        {QStringLiteral("Consumos Pagos de Hospedagens Fechadas: R$ "), texto(t.valorDespesas)},
        {QStringLiteral("Entrada em Dinheiro: R$ "), texto(m[Din])},
        {QStringLiteral("Entrada em Cartão de Crédito - Visa: R$ "), texto(m[Visa])},
        {QStringLiteral("Entrada em Cartão de Débito - Visa: R$ "), texto(m[DebVisa])},
        {QStringLiteral("Entrada em Cartão de Crédito - Mastercard: R$ "), texto(m[Master])},
        {QStringLiteral("Entrada em Cartão de Débito - Mastercard: R$ "), texto(m[DebMaster])},
        {QStringLiteral("Entrada em Cartão de Crédito - Hipercard: R$ "), texto(m[Hiper])},
        {QStringLiteral("Entrada em Pix / Chq: R$ "), texto(m[Cheque])},
        {QStringLiteral("Entrada em A Prazo: R$ "), texto(m[Nota])},
        {QStringLiteral("Pagamentos Adiantados: R$ "), texto(t.adiantados)},
    };
}

QList<QPair<QString, QString>> linhasTotalGeral(const Extrato &e)
{
    // Every means but "A Prazo" adds the counter sales paid with it; the
    // advances close the summary under their own caption.
    Totais t = e.geral;
    // ler never adds to the NOTA slot of meiosAvulsas, so only the other means gain counter sales.
    for (int m = 0; m < kMeios; ++m)
        t.meios[m] += e.meiosAvulsas[m];
    QList<QPair<QString, QString>> l = linhasTotais(t);
    // The advances line is removed and added again after the counter-sales line, with
    // e.geral.adiantados under its own caption.
    l.removeLast();
    l.append({QStringLiteral("Valor das Despesas Avulsas Pagas: R$ "), texto(e.avulsas)});
    l.append({QStringLiteral("Valor dos Pagamentos Adiantados: R$ "), texto(e.geral.adiantados)});
    return l;
}

QString linhaPeriodo(const QDate &de, const QDate &ate)
{
    return QStringLiteral("(De: ") + de.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("   Até: ")
        + ate.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(')');
}

QString textoLog(const QDate &de, const QDate &ate)
{
    return QStringLiteral("Relatório de Extrato de UH (De:") + de.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(" Até: ") + ate.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(')');
}

Relatorio relatorio(const Extrato &e)
{
    Relatorio rel(kTitulo);
    rel.textoEhConteudo();
    rel.linhaCabecalho(linhaPeriodo(e.de, e.ate));
    rel.coluna(QStringLiteral("Produto / Serviço"), 34);
    rel.coluna(QStringLiteral("Qtd."), 6, Relatorio::Tipo::Inteiro);
    rel.coluna(QStringLiteral("Valor Unit. R$"), 12, Relatorio::Tipo::Dinheiro);
    rel.coluna(QStringLiteral("Subtotal R$"), 12, Relatorio::Tipo::Dinheiro);
    rel.coluna(QStringLiteral("Data"), 12, Relatorio::Tipo::Data);
    rel.coluna(QStringLiteral("Hora"), 10, Relatorio::Tipo::Hora);
    rel.coluna(QStringLiteral("Comanda"), 9, Relatorio::Tipo::Inteiro);
    rel.coluna(QStringLiteral("Usuário"), 11);
    const QString sep = QStringLiteral("      ");
    // (each line built in one piece: a month of a large hotel prints
    // thousands of stays)
    const auto momento = [](const QDate &d, const QTime &h) -> QString {
        // Built with QStringBuilder, so each line is assembled in one allocation.
        return Relatorio::textoData(d) % QLatin1Char(' ') % Relatorio::textoHora(h);
    };
    for (const Quarto &q : e.quartos) {
        // One group per room; fecharGrupo closes the last one before the grand-total summary.
        rel.grupo(QStringLiteral("UH: ") + q.numero);
        for (const Estadia &s : q.estadias) {
            rel.texto(QStringLiteral("Entrada N.º: ") % QString::number(s.id) % sep % QStringLiteral("Cliente: ")
                      % s.cliente);
            // an open stay's expected exit is not printed
            const QString saida = s.fechada ? momento(s.dataSaida, s.horaSaida) : QString();
            rel.texto(QStringLiteral("Entrada: ") % momento(s.dataEntrada, s.horaEntrada) % sep
                      % QStringLiteral("Saída: ") % saida % sep % QStringLiteral("Qtd. Pessoas: ")
                      % QString::number(s.pessoas) % sep % QStringLiteral("Status Atual: ")
                      % (s.fechada ? QStringLiteral("Fechado") : QStringLiteral("Em Aberto")));
            rel.texto(QStringLiteral("Usuário Responsável pela Saída: ") % s.usuario);
            rel.texto(QStringLiteral("Observações: ")
                      % QString(s.obs).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
            rel.texto(QStringLiteral("Dados do Fechamento") % sep % QStringLiteral("Quantidade de Diárias: ")
                      % QString::number(s.diarias) % sep % QStringLiteral("Valor Total das Diárias: R$ ")
                      % s.totalDiarias.formatado());
            rel.titulosColunas(QStringLiteral("Detalhamento das Despesas"));
            for (const LinhaDespesa &l : s.linhas)
                rel.linha({l.descricao, l.qtd, l.unitario, l.subtotal.dinheiro(), l.data, l.hora,
                           l.diaria ? Relatorio::Celula() : Relatorio::Celula(l.comanda), l.usuario});
            rel.texto(QString());
        }
        rel.texto(QStringLiteral(">>TOTAL<<                    --- UH ") % q.numero % QStringLiteral(" ---"));
        // Room totals print as plain text lines, each caption directly followed by its value.
        for (const auto &[rotulo, valor] : linhasTotais(q.totais))
            rel.texto(rotulo + valor);
        rel.texto(QString());
    }
    rel.fecharGrupo();
    rel.resumo(QStringLiteral(">>TOTAL GERAL<<"), QString());
    for (const auto &[rotulo, valor] : linhasTotalGeral(e))
        rel.resumo(rotulo.trimmed(), valor);
    return rel;
}

} // namespace ExtratoUH
