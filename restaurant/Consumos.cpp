#include "restaurant/Consumos.h"
#include "base/Erros.h"
#include "base/NumeroDigitado.h"
#include "base/Parametros.h"
#include "base/Sessao.h"
#include "base/Relogio.h"
#include "base/Rotinas.h"
#include "base/UnitLog.h"
#include "core/Usuarios.h"
#include "finance/ControleCaixa.h"
#include "platform/Estacao.h"
#include "restaurant/Pedidos.h"
#include "stays/EntregaFiscal.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

namespace Consumos {

namespace {

using Grande = __int128;

// Rounds a / b half away from zero (b > 0).
qint64 dividir(Grande a, Grande b)
{
    const bool negativo = a < 0;
    if (negativo)
        a = -a;
    Grande q = (a + b / 2) / b;
    return qint64(negativo ? -q : q);
}

Grande potencia(int casas)
{
    Grande p = 1;
    for (int k = 0; k < casas; ++k)
        p *= 10;
    return p;
}

const QString kSqlItens = QStringLiteral(
    "SELECT C.ID_CONSUMO, C.ID_PRODUTO, C.ID_CHECK_IN, C.QTD, C.VALOR_UNIT, P.DESCRICAO, C.VIAGEM, "
    "C.TAXA_EMBALAGEM, P.EMBALAGEM, C.OBS, P.UN_MEDIDA, P.SIT_TRIBUT "
    "FROM CONSUMO C JOIN PRODUTO P ON P.ID_PRODUTO = C.ID_PRODUTO WHERE C.ID_CHECK_IN = ? ORDER BY C.ID_CONSUMO");

Item item(const Linha &l)
{
    Item i;
    i.idConsumo = l.inteiro(QStringLiteral("ID_CONSUMO"));
    i.idProduto = l.inteiro(QStringLiteral("ID_PRODUTO"));
    i.idCheckIn = l.inteiro(QStringLiteral("ID_CHECK_IN"));
    i.qtd = quantidadeDeSql(l.texto(QStringLiteral("QTD")));
    i.valorUnit = l.dinheiro(QStringLiteral("VALOR_UNIT"));
    i.descricao = l.texto(QStringLiteral("DESCRICAO"));
    i.viagem = l.texto(QStringLiteral("VIAGEM")) == QLatin1String("S");
    i.taxaEmbalagem = l.dinheiro(QStringLiteral("TAXA_EMBALAGEM"));
    i.embalagem = l.texto(QStringLiteral("EMBALAGEM")) == QLatin1String("S");
    i.obs = l.texto(QStringLiteral("OBS"));
    i.unMedida = l.texto(QStringLiteral("UN_MEDIDA"));
    i.sitTribut = l.texto(QStringLiteral("SIT_TRIBUT"));
    return i;
}

QString textoSql4(Quantidade q) { return textoSimples(q, 4, QLatin1Char('.')); }

} // namespace

Quantidade quantidadeDeSql(const QString &texto)
{
    QString t = texto.trimmed();
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo)
        t.remove(0, 1);
    const qsizetype ponto = t.indexOf(QLatin1Char('.'));
    QString inteira = ponto < 0 ? t : t.left(ponto);
    QString fracao = ponto < 0 ? QString() : t.mid(ponto + 1);
    fracao = (fracao + QStringLiteral("0000")).left(4);
    const qint64 v = inteira.toLongLong() * kUmaUnidade + fracao.toLongLong();
    return negativo ? -v : v;
}

qint64 arredondar(qint64 valor, int casas) { return dividir(valor, potencia(casas)); }
qint64 arredondar(__int128 valor, int casas) { return dividir(valor, potencia(casas)); }

QString textoSimples(qint64 valor, int casas, QChar separador)
{
    const bool negativo = valor < 0;
    const qint64 a = negativo ? -valor : valor;
    const qint64 p = qint64(potencia(casas));
    QString r = QString::number(a / p);
    QString fracao = QStringLiteral("%1").arg(a % p, casas, 10, QLatin1Char('0'));
    while (fracao.endsWith(QLatin1Char('0')))
        fracao.chop(1);
    if (casas > 0 && !fracao.isEmpty())
        r += separador + fracao;
    return negativo && (a != 0) ? QLatin1Char('-') + r : r;
}

QList<Item> lerItens(ConexaoBanco &conexao, qint64 idCheckIn)
{
    QList<Item> r;
    for (const Linha &l : conexao.lerTodas(kSqlItens, {idCheckIn}))
        r.append(item(l));
    return r;
}

Totais calcular(const QList<Item> &itens, Dinheiro taxaPercentual, bool semTaxa)
{
    // Sums in millionths of a real (quantity 10^-4 × cents 10^-2).
    Grande sub = 0, mesa = 0, embalagem = 0;
    for (const Item &i : itens) {
        sub += i.qtdXUnitMicro();
        if (!i.viagem)
            mesa += i.qtdXUnitMicro();
        else if (i.embalagem)
            embalagem += Grande(i.taxaEmbalagem.centavos()) * arredondar(i.qtd, 4); // cents
    }
    // The fee in units of 10^-10 of a real: millionths × percent in hundredths / 100 / 100.
    const Grande taxa = semTaxa ? 0 : mesa * taxaPercentual.centavos();
    const Grande exato = taxa + sub * 10000 + embalagem * 100000000;
    Totais t;
    t.subtotal = Dinheiro::deCentavos(dividir(sub, 10000));
    t.embalagem = Dinheiro::deCentavos(qint64(embalagem));
    t.taxaServico = Dinheiro::deCentavos(dividir(taxa, 100000000));
    t.total = Dinheiro::deCentavos(dividir(exato, 100000000));
    return t;
}

bool contaCabe(const QList<Item> &itens, Dinheiro taxaPercentual)
{
    const Dinheiro taxa = taxaPercentual.centavos() > 0 ? taxaPercentual : Dinheiro();
    return calcular(itens, taxa, false).total.centavos() <= kTotalContaMaximo;
}

std::optional<Dinheiro> valorPorPessoa(Dinheiro total, Dinheiro parcial, const QString &pessoas)
{
    const NumeroDigitado lido =
        NumeroDigitado::inteiro(pessoas, SinalDigitado::ZeroOuPositivo, VazioDigitado::Zero, 999'999'999);
    if (!lido)
        return std::nullopt;
    const qint64 n = *lido.valor;
    if (n < 2)
        return Dinheiro();
    return Dinheiro::deCentavos(dividir((total - parcial).centavos(), n));
}

Abertura lerAbertura(ConexaoBanco &conexao, qint64 idCheckIn)
{
    const Linha l = conexao.ler(QStringLiteral("SELECT ID_CHECK_IN, ID_FUNCIONARIO, PAG_PARCIAL, IMPRESSOES_EXTRATO, "
                                                   "DATA_SAIDA, DATA_ENTRADA, HORA_ENTRADA FROM CHECK_IN "
                                                   "WHERE ID_CHECK_IN = ?"),
                                    {idCheckIn});
    Abertura a;
    a.idCheckIn = l.inteiro(QStringLiteral("ID_CHECK_IN"));
    a.idFuncionario = l.texto(QStringLiteral("ID_FUNCIONARIO"));
    a.pagParcial = l.dinheiro(QStringLiteral("PAG_PARCIAL"));
    a.impressoes = l.inteiro(QStringLiteral("IMPRESSOES_EXTRATO"));
    a.encerrada = !l.nulo(QStringLiteral("DATA_SAIDA"));
    const QDate d = l.data(QStringLiteral("DATA_ENTRADA"));
    if (d.isValid())
        a.entrada = QDateTime(d, l.hora(QStringLiteral("HORA_ENTRADA")));
    return a;
}

bool senhaAcessoTotal(ConexaoBanco &conexao, const QString &senha)
{
    if (senha.isEmpty() || senha.size() > 10)
        return false;
    return !conexao
                .ler(QStringLiteral("SELECT 1 FROM USUARIO WHERE ID_USUARIO NOT IN (SELECT ID_USUARIO FROM ANULACAO) "
                                    "AND ACESSO_TOTAL = 'S' AND SENHA = ?"),
                     {senha})
                .vazia();
}

Resultado adicionarParcial(ConexaoBanco &conexao, qint64 idCheckIn, const QString &digitado, Dinheiro taxaPercentual, bool semTaxa,
                           const QString &tituloTela)
{
    Resultado r;
    const LeituraDinheiro v = Dinheiro::digitado(digitado, SinalDigitado::Qualquer, VazioDigitado::Zero);
    if (!v) {
        r.mensagem = v.recusa == LeituraDinheiro::Recusa::Formato ? kMsgValorInvalido : v.mensagem();
        return r;
    }
    if (*v.valor <= Dinheiro()) {
        r.mensagem = kMsgValorInvalido;
        return r;
    }
    const Dinheiro valor = *v.valor;
    ResultadoCaixa caixa;
    conexao.emTransacao([&] {
        r = Resultado();
        const Mesas::AberturaTravada ab = Mesas::travarAbertura(conexao, idCheckIn);
        if (!ab.aberta()) {
            r.mensagem = Mesas::recusaAbertura(ab);
            return;
        }
        // An account merged into another table's meanwhile: no table holds
        // it any more, and its money went with its lines.
        const Mesas::Textos textos = Mesas::Textos::atuais();
        if (conexao.valor(QStringLiteral("SELECT COUNT(*) FROM MESA WHERE ID_CHECK_IN = ? AND STATUS = 'O'"), {idCheckIn})
                .toLongLong() == 0) {
            r.mensagem = Mesas::msgMesaMudou(textos, Mesas::mesaDaAbertura(conexao, idCheckIn));
            return;
        }
        const Totais t = calcular(lerItens(conexao, idCheckIn), taxaPercentual, semTaxa);
        const Dinheiro pago = lerAbertura(conexao, idCheckIn).pagParcial;
        if (pago + valor > t.total) {
            r.mensagem = kMsgParcialMaior;
            return;
        }
        // Cash taken now: into the open shift with the payment and the row
        // the financial movement reads, or none of them.
        caixa = MovimentarCaixaDinheiro(conexao, valor,
                                        TextosCaixa::contaMesa(textos.cartao, Mesas::mesaDaAbertura(conexao, idCheckIn),
                                                               idCheckIn, kCaixaParcial));
        if (!caixa.sucesso) {
            r.mensagem = caixa.mensagem;
            return;
        }
        // One update that adds to the stored sum only while it stays within the total.
        const int n = conexao.executar(
            QStringLiteral("UPDATE CHECK_IN SET PAG_PARCIAL = PAG_PARCIAL + CAST(? AS NUMERIC(15,2)) "
                           "WHERE ID_CHECK_IN = ? AND PAG_PARCIAL + CAST(? AS NUMERIC(15,2)) <= CAST(? AS NUMERIC(15,2))"),
            {valor.paraBanco(), idCheckIn, valor.paraBanco(), t.total.paraBanco()});
        if (n != 1)
            throw ErroBanco(kMsgParcialMaior);
        RegistrarLog(conexao, QStringLiteral("Realizou Reposição de Pag. Parcial ") + tituloTela +
                     QStringLiteral(" ao Caixa em Dinheiro!"));
        r.feito = true;
    });
    r.valor = lerAbertura(conexao, idCheckIn).pagParcial;
    return r;
}

QList<Mesas::Mesa> destinos(ConexaoBanco &conexao, qint64 mesaAtual)
{
    QList<Mesas::Mesa> r;
    for (const Mesas::Mesa &m : Mesas::lerMesas(conexao))
        if (m.ocupada() && m.id != mesaAtual)
            r.append(m);
    return r;
}

Resultado transferir(ConexaoBanco &conexao, const Mesas::Textos &t, qint64 mesaOrigem, const Item &linha, const Mesas::Mesa &destino,
                     qint64 quantidade, Dinheiro taxaPercentual, bool semTaxa)
{
    Resultado r;
    if (quantidade < 1 || quantidade > linha.qtd / kUmaUnidade) {
        r.mensagem = kMsgQuantidadeInvalida;
        return r;
    }
    const Quantidade mover = quantidade * kUmaUnidade;
    ConexaoBanco &c = conexao;
    c.emTransacao([&] {
        r = Resultado();
        // Tables first, by number, then the accounts, then the line: the
        // order of the hand-over and of the board's moves, so they wait for
        // one another instead of deadlocking.
        auto travarMesa = [&](qint64 id) {
            return c.ler(QStringLiteral("SELECT STATUS, ID_CHECK_IN FROM MESA WHERE ID_MESA = ? WITH LOCK"), {id});
        };
        Linha origem, m;
        if (mesaOrigem < destino.id) {
            origem = travarMesa(mesaOrigem);
            m = travarMesa(destino.id);
        } else {
            m = travarMesa(destino.id);
            origem = travarMesa(mesaOrigem);
        }
        if (m.texto(QStringLiteral("STATUS")) != QLatin1String("O") ||
            m.inteiro(QStringLiteral("ID_CHECK_IN")) != destino.idCheckIn || destino.idCheckIn == linha.idCheckIn) {
            r.mensagem = kMsgDestinoMudou.arg(destino.id);
            return;
        }
        const Mesas::AberturaTravada daOrigem = Mesas::travarAbertura(c, linha.idCheckIn);
        if (!daOrigem.aberta()) {
            r.mensagem = Mesas::recusaAbertura(daOrigem);
            return;
        }
        if (origem.texto(QStringLiteral("STATUS")) != QLatin1String("O")
            || origem.inteiro(QStringLiteral("ID_CHECK_IN")) != linha.idCheckIn) {
            r.mensagem = Mesas::msgMesaMudou(t, mesaOrigem);
            return;
        }
        const Mesas::AberturaTravada doDestino = Mesas::travarAbertura(c, destino.idCheckIn);
        if (!doDestino.aberta()) {
            r.mensagem = doDestino.documento != 0 ? Mesas::msgContaEmEntrega(doDestino)
                                                  : kMsgDestinoMudou.arg(destino.id);
            return;
        }
        const Linha l = c.ler(QStringLiteral("SELECT * FROM CONSUMO WHERE ID_CONSUMO = ? WITH LOCK"), {linha.idConsumo});
        if (l.vazia() || l.inteiro(QStringLiteral("ID_CHECK_IN")) != linha.idCheckIn ||
            quantidadeDeSql(l.texto(QStringLiteral("QTD"))) < mover) {
            r.mensagem = kMsgLinhaMudou;
            return;
        }
        // The money already taken stays with the source: it may not pass
        // what the source totals without the quantity moved.
        QList<Item> restantes = lerItens(c, linha.idCheckIn);
        for (Item &i : restantes)
            if (i.idConsumo == linha.idConsumo)
                i.qtd -= mover;
        const Dinheiro pago = lerAbertura(c, linha.idCheckIn).pagParcial;
        const Dinheiro resta = calcular(restantes, taxaPercentual, semTaxa).total;
        if (pago > resta) {
            r.mensagem = kMsgParcialAcimaDoRestante.arg(pago.formatado(), resta.formatado());
            return;
        }
        // Where the quantity goes. A dish the kitchen has yet to prepare
        // becomes a line of its own, with its note and the moment it was
        // ordered: the kitchen concludes and cancels whole lines as its queue
        // showed them, so a moved dish never changes a line it may be looking
        // at, and keeps its place and age in the queue. Anything else (served,
        // or a product the kitchen does not queue) joins the target's first
        // line of the same product, price, take-away flag, packaging fee and
        // kitchen state that has room for it, or becomes a line of its own.
        const QString concluido = l.texto(QStringLiteral("CONCLUIDO"));
        const bool naFila = concluido != QLatin1String("S")
            && c.valor(QStringLiteral("SELECT ORDEM_PEDIDOS FROM PRODUTO WHERE ID_PRODUTO = ?"), {linha.idProduto}).toString()
                   == QLatin1String("S");
        Linha alvo;
        if (!naFila) {
            const QList<Linha> candidatas = c.lerTodas(
                QStringLiteral("SELECT ID_CONSUMO, QTD FROM CONSUMO WHERE ID_CHECK_IN = ? AND ID_PRODUTO = ? AND VALOR_UNIT = ? "
                               "AND VIAGEM = ? AND COALESCE(TAXA_EMBALAGEM, 0) = ? AND CONCLUIDO = ? ORDER BY ID_CONSUMO"),
                {destino.idCheckIn, linha.idProduto, linha.valorUnit.paraBanco(), l.texto(QStringLiteral("VIAGEM")),
                 l.dinheiro(QStringLiteral("TAXA_EMBALAGEM")).paraBanco(), concluido});
            auto cabe = [&](const Linha &k) {
                const Quantidade junta = quantidadeDeSql(k.texto(QStringLiteral("QTD"))) + mover;
                return junta <= Pedidos::kQuantidadeMaxima && linhaCabe(junta, linha.valorUnit);
            };
            // Only the line chosen is locked, and checked again under its lock.
            for (const Linha &k : candidatas) {
                if (!cabe(k))
                    continue;
                const Linha travada = c.ler(QStringLiteral("SELECT ID_CONSUMO, OBS, QTD FROM CONSUMO WHERE ID_CONSUMO = ? WITH LOCK"),
                                            {k.inteiro(QStringLiteral("ID_CONSUMO"))});
                if (!travada.vazia() && cabe(travada)) {
                    alvo = travada;
                    break;
                }
            }
        }
        // The target takes the quantity within the bounds of an order: its
        // line, and its account with the service fee, as they stand under
        // the locks.
        if (mover > Pedidos::kQuantidadeMaxima || !linhaCabe(mover, linha.valorUnit)) {
            r.mensagem = kMsgLimiteLinha.arg(kNadaTransferido);
            return;
        }
        Item movido;
        for (const Item &i : restantes)
            if (i.idConsumo == linha.idConsumo)
                movido = i;
        movido.qtd = mover;
        QList<Item> contaDestino = lerItens(c, destino.idCheckIn);
        if (alvo.vazia()) {
            contaDestino.append(movido);
        } else {
            for (Item &i : contaDestino)
                if (i.idConsumo == alvo.inteiro(QStringLiteral("ID_CONSUMO")))
                    i.qtd += mover;
        }
        const Dinheiro taxaAtual = tParametros().dinheiro(QStringLiteral("TAXA_ATEND"));
        if (!contaCabe(contaDestino, taxaAtual)) {
            r.mensagem = kMsgLimiteConta.arg(t.palavra)
                             .arg(destino.id)
                             .arg(calcular(contaDestino, taxaAtual.centavos() > 0 ? taxaAtual : Dinheiro(), false)
                                      .total.formatado(),
                                  kNadaTransferido);
            return;
        }

        const Quantidade atual = quantidadeDeSql(l.texto(QStringLiteral("QTD")));
        if (mover < atual)
            c.executar(QStringLiteral("UPDATE CONSUMO SET QTD = QTD - CAST(? AS NUMERIC(18,4)) WHERE ID_CONSUMO = ?"),
                       {textoSql4(mover), linha.idConsumo});
        else
            c.executar(QStringLiteral("DELETE FROM CONSUMO WHERE ID_CONSUMO = ?"), {linha.idConsumo});

        const QVariant taxa = l.valor(QStringLiteral("TAXA_EMBALAGEM"));
        if (!alvo.vazia()) {
            c.executar(QStringLiteral("UPDATE CONSUMO SET QTD = QTD + CAST(? AS NUMERIC(18,4)), OBS = ? WHERE ID_CONSUMO = ?"),
                       {textoSql4(mover), Mesas::notaMovida(t, mesaOrigem, alvo.texto(QStringLiteral("OBS"))),
                        alvo.inteiro(QStringLiteral("ID_CONSUMO"))});
        } else {
            // The order's own note and moment go with it (a missing one is
            // now, read once).
            const QDateTime agora = Relogio::agora();
            c.executar(QStringLiteral("INSERT INTO CONSUMO (ID_PRODUTO, ID_CHECK_IN, QTD, VALOR_UNIT, DATA, HORA, VIAGEM, "
                                      "TAXA_EMBALAGEM, OBS, CONCLUIDO) VALUES (?, ?, CAST(? AS NUMERIC(18,4)), ?, ?, ?, ?, ?, ?, ?)"),
                       {linha.idProduto, destino.idCheckIn, textoSql4(mover), linha.valorUnit.paraBanco(),
                        l.nulo(QStringLiteral("DATA")) ? QVariant(agora.date()) : l.valor(QStringLiteral("DATA")),
                        l.nulo(QStringLiteral("HORA")) ? QVariant(agora.time()) : l.valor(QStringLiteral("HORA")),
                        l.texto(QStringLiteral("VIAGEM")), taxa,
                        Mesas::notaMovida(t, mesaOrigem, l.texto(QStringLiteral("OBS"))), concluido});
        }
        r.feito = true;
    });
    return r;
}

Resultado alterarQuantidade(ConexaoBanco &conexao, const Mesas::Textos &t, qint64 mesa, const Item &mostrada,
                            const QString &digitado)
{
    Resultado r;
    const std::optional<Quantidade> lida = Pedidos::lerQuantidade(digitado);
    if (!lida || *lida < 0) {
        r.mensagem = kMsgQuantidadeInvalida;
        return r;
    }
    const Quantidade nova = *lida;
    if (nova == mostrada.qtd)
        return r;
    if (nova > Pedidos::kQuantidadeMaxima || (nova > 0 && !linhaCabe(nova, mostrada.valorUnit))) {
        r.mensagem = kMsgLimiteLinha.arg(kNadaAlterado);
        return r;
    }
    ConexaoBanco &c = conexao;
    c.emTransacao([&] {
        r = Resultado();
        // The table, the account, then the line: the order of every write
        // to an account.
        const Linha m = c.ler(QStringLiteral("SELECT STATUS, ID_CHECK_IN FROM MESA WHERE ID_MESA = ? WITH LOCK"), {mesa});
        if (m.vazia() || m.texto(QStringLiteral("STATUS")) != QLatin1String("O")
            || m.inteiro(QStringLiteral("ID_CHECK_IN")) != mostrada.idCheckIn) {
            r.mensagem = Mesas::msgMesaMudou(t, mesa);
            return;
        }
        const Mesas::AberturaTravada a = Mesas::travarAbertura(c, mostrada.idCheckIn);
        if (!a.aberta()) {
            r.mensagem = Mesas::recusaAbertura(a);
            return;
        }
        const Linha l = c.ler(QStringLiteral("SELECT ID_CHECK_IN, QTD, CONCLUIDO FROM CONSUMO WHERE ID_CONSUMO = ? WITH LOCK"),
                              {mostrada.idConsumo});
        if (l.vazia() || l.inteiro(QStringLiteral("ID_CHECK_IN")) != mostrada.idCheckIn
            || quantidadeDeSql(l.texto(QStringLiteral("QTD"))) != mostrada.qtd) {
            r.mensagem = kMsgConsumoOutraEstacao;
            return;
        }
        if (l.texto(QStringLiteral("CONCLUIDO")) == QLatin1String("S")) {
            r.mensagem = kMsgConsumoServido;
            return;
        }
        // The account as it would stand, from its lines under the locks.
        QList<Item> itens = lerItens(c, mostrada.idCheckIn);
        for (Item &i : itens)
            if (i.idConsumo == mostrada.idConsumo)
                i.qtd = nova;
        itens.removeIf([](const Item &i) { return i.qtd == 0; });
        const Dinheiro taxa = tParametros().dinheiro(QStringLiteral("TAXA_ATEND"));
        if (nova > mostrada.qtd && !contaCabe(itens, taxa)) {
            r.mensagem = kMsgLimiteConta.arg(t.palavra)
                             .arg(mesa)
                             .arg(calcular(itens, taxa.centavos() > 0 ? taxa : Dinheiro(), false).total.formatado(),
                                  kNadaAlterado);
            return;
        }
        // The money already taken may not pass what the account then totals,
        // with the fee or without it (the box of the screen that closes it):
        // the difference goes back to the customer, as a kitchen
        // cancellation gives it back.
        if (nova < mostrada.qtd) {
            const Dinheiro pago = lerAbertura(c, mostrada.idCheckIn).pagParcial;
            const Dinheiro comTaxa = calcular(itens, taxa, false).total;
            const Dinheiro semTaxa = calcular(itens, taxa, true).total;
            const Dinheiro resta = std::min(comTaxa, semTaxa);
            if (pago > resta) {
                const Dinheiro devolver = pago - resta;
                const QString falha = Mesas::devolverParciais(c, t, mesa, mostrada.idCheckIn, devolver, kCaixaDevolucaoAlteracao);
                if (!falha.isEmpty()) {
                    r.mensagem = kMsgAlterarSemDevolver.arg(devolver.formatado(), falha);
                    return;
                }
                r.devolvido = devolver;
            }
        }
        if (nova == 0)
            c.executar(QStringLiteral("DELETE FROM CONSUMO WHERE ID_CONSUMO = ?"), {mostrada.idConsumo});
        else
            c.executar(QStringLiteral("UPDATE CONSUMO SET QTD = CAST(? AS NUMERIC(18,4)) WHERE ID_CONSUMO = ?"),
                       {textoSql4(nova), mostrada.idConsumo});
        RegistrarLog(c, QStringLiteral("Alterou Consumo de Numero -> %1 (%2) da %3 %4: Qtd. %5 para %6")
                            .arg(mostrada.idConsumo)
                            .arg(mostrada.descricao.trimmed(), t.palavra)
                            .arg(mesa)
                            .arg(textoSimples(mostrada.qtd, 4, QLatin1Char(',')), textoSimples(nova, 4, QLatin1Char(','))));
        const QString feito = nova == 0 ? kMsgConsumoRetirado : kMsgConsumoAlterado;
        r.mensagem = r.devolvido > Dinheiro() ? kMsgAlteradoDevolvido.arg(feito, r.devolvido.formatado()) : feito;
        r.feito = true;
    });
    return r;
}

// ---------------------------------------------------------------- hand-over

std::optional<qint64> codigoVendedor(const QString &codFuncionario)
{
    const QString t = codFuncionario.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
    const qint64 n = t.toLongLong();
    if (n <= 0)
        return std::nullopt;
    return n;
}

Dav montarDav(qint64 codigo, const QDateTime &agora, const QString &cliente, const QList<Item> &itens, Dinheiro valor,
              Dinheiro desconto, qint64 codVendedor, const QString &obs)
{
    Dav d;
    d.codigo = codigo;
    d.emissao = agora.date();
    d.hora = agora.time();
    d.nomeCliente = cliente.left(50).leftJustified(50, QLatin1Char(' '));
    d.codVendedor = codVendedor;
    d.desconto = desconto;
    d.valor = valor;
    d.obs = obs;
    const QString mda = d.emissao.toString(QStringLiteral("MM/dd/yyyy"));
    const QString dma = d.emissao.toString(QStringLiteral("dd/MM/yyyy"));
    d.hash = EntregaFiscal::md5(QString::number(codigo) + QStringLiteral("1") + d.nomeCliente + QStringLiteral("0001") +
                                mda + valor.formatado().remove(QLatin1Char('.')));
    int controle = 0;
    for (const Item &i : itens) {
        ItemDav x;
        x.controle = ++controle;
        x.codProduto = i.idProduto;
        x.qtde = textoSimples(i.qtd, 4, QLatin1Char('.'));
        x.preco = textoSimples(i.valorUnit.centavos(), 2, QLatin1Char('.'));
        x.totalIten = textoSimples(i.qtdXUnit4(), 4, QLatin1Char('.'));
        x.descricao = i.descricao.left(60);
        x.hash = EntregaFiscal::md5(QString::number(codigo) + QString::number(x.controle) + dma +
                                    QString::number(i.idProduto) + x.descricao +
                                    textoSimples(i.qtd, 4, QLatin1Char(',')) + i.unMedida +
                                    textoSimples(i.valorUnit.centavos(), 2, QLatin1Char(',')) +
                                    textoSimples(i.qtdXUnit4(), 4, QLatin1Char(',')) + i.sitTribut +
                                    QStringLiteral("N"));
        d.itens.append(x);
    }
    return d;
}

namespace {

// The table and its account locked, in that order, and checked as the
// hand-over and the closing need them: the table still occupied on this
// opening and the account not ended. An empty refusal when they hold.
struct Encerramento {
    QString recusa;
    QString cliente;          // CLIENTE as read (CHAR(90), padded)
    Mesas::AberturaTravada abertura;
    Dinheiro pagParcial;
    QString nomeAtendente, codAtendente;
};
Encerramento travarParaEncerrar(ConexaoBanco &c, const Mesas::Textos &t, qint64 mesa, qint64 idCheckIn)
{
    Encerramento e;
    const Linha m = c.ler(QStringLiteral("SELECT STATUS, ID_CHECK_IN, CLIENTE FROM MESA WHERE ID_MESA = ? WITH LOCK"), {mesa});
    e.abertura = Mesas::travarAbertura(c, idCheckIn);
    if (!e.abertura.existe || e.abertura.encerrada) {
        e.recusa = kMsgContaEncerrada;
        return e;
    }
    if (m.texto(QStringLiteral("STATUS")) != QLatin1String("O") || m.inteiro(QStringLiteral("ID_CHECK_IN")) != idCheckIn) {
        e.recusa = Mesas::msgMesaMudou(t, mesa);
        return e;
    }
    e.cliente = m.valor(QStringLiteral("CLIENTE")).toString().leftJustified(90, QLatin1Char(' '));
    const Linha a = c.ler(QStringLiteral("SELECT ID_FUNCIONARIO, PAG_PARCIAL FROM CHECK_IN WHERE ID_CHECK_IN = ?"), {idCheckIn});
    e.pagParcial = a.dinheiro(QStringLiteral("PAG_PARCIAL"));
    const Linha f = c.ler(QStringLiteral("SELECT NOME, COD_FUNCIONARIO FROM FUNCIONARIO WHERE ID_FUNCIONARIO = ?"),
                          {QVariant(a.texto(QStringLiteral("ID_FUNCIONARIO")).toLongLong())});
    e.nomeAtendente = f.texto(QStringLiteral("NOME"));
    e.codAtendente = f.texto(QStringLiteral("COD_FUNCIONARIO"));
    return e;
}

// The account's lines locked: nothing moves or cancels one while it is sent.
QList<Item> travarItens(ConexaoBanco &c, qint64 idCheckIn)
{
    c.lerTodas(QStringLiteral("SELECT ID_CONSUMO FROM CONSUMO WHERE ID_CHECK_IN = ? WITH LOCK"), {idCheckIn});
    return lerItens(c, idCheckIn);
}

// Ends the account and frees its table; the kitchen is done with the lines
// its queue does not list.
void encerrar(ConexaoBanco &c, qint64 mesa, qint64 idCheckIn)
{
    const QDateTime agora = Relogio::agora();
    c.executar(QStringLiteral("UPDATE CHECK_IN SET DATA_SAIDA = ?, HORA_SAIDA = ? WHERE ID_CHECK_IN = ?"),
               {agora.date(), agora.time(), idCheckIn});
    Mesas::concluirForaDaFila(c, idCheckIn);
    c.executar(QStringLiteral("UPDATE MESA SET STATUS = 'L', AGUARDANDO_PAG = 'N' WHERE ID_MESA = ?"), {mesa});
}

// What the point of sale holds under a document's key, for this account: a
// document is the account's only when its note names the account (the
// table's "MESA n - ... - CHK n" the hand-over writes); another account's
// or a stay's document under the same number is not it.
// The end of the note of an account's document: " - CHK n".
QString finalNotaDav(qint64 idCheckIn) { return QStringLiteral(" - CHK ") + QString::number(idCheckIn); }
struct NoPdv {
    enum class Situacao { Nenhum, DestaConta, DeOutraConta } situacao = Situacao::Nenhum;
    // DestaConta: what the document discounts, its value and whether it is
    // still open as the hand-over wrote it ("A": not billed nor cancelled).
    Dinheiro desconto;
    Dinheiro valor;
    bool aberto = false;
    bool destaConta() const { return situacao == Situacao::DestaConta; }
};
NoPdv documentoNoPdv(ConexaoBanco &pdv, qint64 documento, qint64 idCheckIn)
{
    NoPdv r;
    const Linha l =
        pdv.ler(QStringLiteral("SELECT DESCONTO, VALOR, SITUACAO, OBS FROM ORCAMENTO WHERE CODIGO = ?"), {documento});
    if (l.vazia())
        return r;
    const QString obs = l.texto(QStringLiteral("OBS")).trimmed();
    const bool daConta = (obs.startsWith(QLatin1String("MESA ")) || obs.startsWith(QStringLiteral("CARTÃO ")))
        && obs.endsWith(finalNotaDav(idCheckIn));
    r.situacao = daConta ? NoPdv::Situacao::DestaConta : NoPdv::Situacao::DeOutraConta;
    if (daConta) {
        r.desconto = l.dinheiro(QStringLiteral("DESCONTO"));
        r.valor = l.dinheiro(QStringLiteral("VALOR"));
        r.aberto = l.texto(QStringLiteral("SITUACAO")).trimmed() == QLatin1String("A");
    }
    return r;
}

void gravarDav(ConexaoBanco &pdv, const Dav &d)
{
    pdv.executar(QStringLiteral("INSERT INTO ORCAMENTO (CODIGO, DTEMISSAO, CODCLIENTE, NOMECLIENTE, CODVENDEDOR, "
                                "DESCONTO, VALOR, TOTALCUSTO, OBS, NUMERO_DAV, VALIDADE, SITUACAO, FLAG, HORA, HASH) "
                                "VALUES (?, ?, '0001', ?, ?, ?, ?, 0, ?, ?, ?, 'A', '0', ?, ?)"),
                 {d.codigo, d.emissao, d.nomeCliente, d.codVendedor, d.desconto.paraBanco(), d.valor.paraBanco(), d.obs,
                  d.codigo, d.emissao, d.hora, d.hash});
    for (const ItemDav &i : d.itens)
        pdv.executar(QStringLiteral("INSERT INTO ITEMORCAMENTO (CODIGO, CONTROLE, CODPRODUTO, QTDE, PRECO, "
                                    "TOTALITEN, CUSTO, TABELA, DESCRICAO, MAODEOBRA, CANCELADO, HASH) "
                                    "VALUES (?, ?, ?, CAST(? AS NUMERIC(18,4)), CAST(? AS NUMERIC(18,4)), "
                                    "CAST(? AS NUMERIC(18,4)), 0, 'V', ?, 'N', 'N', ?)"),
                     {d.codigo, i.controle, i.codProduto, i.qtde, i.preco, i.totalIten, i.descricao, i.hash});
}

// The claim's columns emptied (given back or released): no hand-over, and
// no point of sale, workstation or machine named.
const QString kSemReivindicacao = QStringLiteral("DOCUMENTO_DAV = NULL, ESTACAO_DAV = NULL, PDV_DAV = NULL, "
                                                 "MAQUINA_DAV = NULL, COMPUTADOR_DAV = NULL, PASTA_PDV_DAV = NULL");

// Whether this point of sale does not hold the document of a claim and never
// will: its generator never reached the number (it never drew it: its file
// restored from an earlier copy or replaced, or a clone of this machine drew
// it), or the number holds another account's document.
// The numbers come from the generator of the point of sale that claimed
// them, which no rollback takes back: one above it was never drawn here.
bool nuncaSorteado(ConexaoBanco &pdv, qint64 documento)
{
    return pdv.gerador(QStringLiteral("GEN_ORCAMENTO_ID"), 0) < documento;
}
enum class ForaDoPdv { Nao, NuncaChegou, DeOutraConta };
ForaDoPdv foraDestePdv(ConexaoBanco &pdv, qint64 documento, qint64 idCheckIn)
{
    if (nuncaSorteado(pdv, documento))
        return ForaDoPdv::NuncaChegou;
    return documentoNoPdv(pdv, documento, idCheckIn).situacao == NoPdv::Situacao::DeOutraConta ? ForaDoPdv::DeOutraConta
                                                                                              : ForaDoPdv::Nao;
}
// The refusal of a hand-over of such a claim: nothing written, the claim kept.
QString recusaForaDestePdv(ForaDoPdv f, const Mesas::AberturaTravada &a)
{
    return (f == ForaDoPdv::NuncaChegou ? kMsgDavForaDestePdv : kMsgDavDeOutraConta)
        .arg(a.documento)
        .arg(Mesas::quemReservou(a));
}

// Whether the point of sale a claim of this machine names still stands in
// its folder holding the claimed document of this account, or cannot be
// asked (its own program holds it, it fails): then it may hold it.
bool pdvDaReivindicacaoTemODocumento(const Mesas::AberturaTravada &a, qint64 idCheckIn)
{
    const QString arquivo = Mesas::arquivoDoPdvDaReivindicacao(a);
    if (arquivo.isEmpty())
        return false;
    try {
        ConexaoBanco la(QStringLiteral("PdvDaReivindicacao"), arquivo);
        la.conectar();
        return documentoNoPdv(la, a.documento, idCheckIn).destaConta();
    } catch (const std::exception &) {
        return true;
    }
}

// Gives the reservation back when the point of sale surely has no document
// of this account under it, so the account takes changes again: only for a
// key the caller drew itself and whose document it never committed, or of
// an account no try can have written (it has no lines); a claim of an
// earlier try may have its document in a point of sale this one cannot
// tell from itself. The account is locked first: another desk
// finishing the same document is waited for, and what the point of sale
// holds is asked after it. Only this workstation's claim is given back:
// another's document is in another point of sale, which this one cannot
// see. False when it could not.
bool liberarReserva(ConexaoBanco &c, ConexaoBanco &pdv, qint64 idCheckIn, qint64 documento)
{
    try {
        return c.emTransacao([&] {
            const Mesas::AberturaTravada a = Mesas::travarAbertura(c, idCheckIn);
            if (a.documento != documento)
                return true; // not claimed for it any more
            if (a.emOutraEstacao() || documentoNoPdv(pdv, documento, idCheckIn).destaConta())
                return false;
            c.executar(QStringLiteral("UPDATE CHECK_IN SET ") + kSemReivindicacao
                           + QStringLiteral(" WHERE ID_CHECK_IN = ? AND DOCUMENTO_DAV = ? AND DATA_SAIDA IS NULL"),
                       {idCheckIn, documento});
            return true;
        });
    } catch (const std::exception &) {
        return false;
    }
}

// What the desk reads of an error: a database error in Portuguese, with the
// engine's own words apart (the box's details).
struct Falha {
    QString texto, detalhe;
    // The text as the cause of a failure after which something stays
    // written (a claim, a document): without the "nothing was written" of
    // the statement that failed.
    QString causa() const
    {
        const QString nada = QStringLiteral(" Nada foi gravado.");
        return texto.endsWith(nada) ? texto.left(texto.size() - nada.size()) : texto;
    }
};
// A workstation as a release names it: "SERVIDOR (computador bar-01, Zentro
// PDV na pasta /opt/zentro/C/Zentro/Zentro PDV/BD)", with what is recorded
// of it: two copies of a point of sale's folder share the name and the
// computer, never the folder.
QString ondeLiberado(const QString &estacao, const QString &computador, const QString &pasta)
{
    QStringList detalhes;
    if (!computador.trimmed().isEmpty())
        detalhes << QStringLiteral("computador ") + computador.trimmed();
    if (!pasta.trimmed().isEmpty())
        detalhes << QStringLiteral("Zentro PDV na pasta ") + QDir::toNativeSeparators(pasta.trimmed());
    return estacao.trimmed()
        + (detalhes.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detalhes.join(QStringLiteral(", "))));
}

Falha falhaDe(const std::exception &e)
{
    if (const auto *b = dynamic_cast<const ErroBanco *>(&e))
        return {textoParaUsuario(*b), detalheParaUsuario(*b)};
    if (const auto *s = dynamic_cast<const ErroSistema *>(&e))
        return {s->texto(), {}};
    return {QString::fromUtf8(e.what()), {}};
}

} // namespace

namespace {

Resultado converter(ConexaoBanco &conexao, const Mesas::Textos &t, qint64 mesa, qint64 idCheckIn, Dinheiro taxaPercentual,
                    bool semTaxa, std::optional<UsoBanco> &uso)
{
    Resultado r;
    ConexaoBanco &c = conexao;
    ConexaoBanco &pdv = DM->ConexaoPDV;
    const QString estacao = Sessao::atual().estacao();
    const QString pdvDaqui = Mesas::pdvDestaEstacao();
    const QString maquinaDaqui = Mesas::maquinaDestaEstacao();
    const QString computador = Estacao::nomeComputador().left(100);
    const QString pastaDaqui = Mesas::pastaPdvDestaEstacao().left(500);
    // A claim of another machine is finished there, where its document is:
    // this one's point of sale is not even opened. This machine's, of
    // another point of sale's file, is looked for in the one it reaches.
    qint64 reservado = 0; // a claim of an earlier try: it stands whatever this try does
    {
        const Mesas::AberturaTravada a = Mesas::travarAbertura(c, idCheckIn, false);
        if (a.existe && !a.encerrada && a.emOutraEstacao() && !a.destaMaquina()) {
            r.mensagem = kMsgDavEmOutraEstacao.arg(a.documento).arg(Mesas::ondeDav(a));
            return r;
        }
        if (a.existe && !a.encerrada)
            reservado = a.documento;
    }
    // The point of sale's database held for this hand-over only: on the
    // embedded engine its own program opens it to bill the document.
    qint64 documento = 0;
    std::optional<qint64> vendedor; // the attendant's code as step 1 checked it
    bool sorteado = false;          // this try drew the key: no earlier try can have written its document
    // Step 1: the claim and the document's key, committed.
    try {
        uso.emplace(pdv);
        c.emTransacao([&] {
            r = Resultado();
            documento = 0;
            vendedor.reset();
            sorteado = false;
            const Encerramento e = travarParaEncerrar(c, t, mesa, idCheckIn);
            reservado = e.abertura.encerrada ? 0 : e.abertura.documento;
            if (!e.recusa.isEmpty()) {
                r.mensagem = e.recusa;
                return;
            }
            bool assumir = false; // this machine's claim of another point of sale's file, whose document is here
            if (e.abertura.emOutraEstacao()) {
                assumir = e.abertura.destaMaquina()
                          && documentoNoPdv(pdv, e.abertura.documento, idCheckIn).destaConta();
                // Taken over only from a point of sale that left its place
                // (a moved folder): one still there with the document has
                // a copy here.
                if (assumir && pdvDaReivindicacaoTemODocumento(e.abertura, idCheckIn)) {
                    r.mensagem = kMsgDavEmCopia.arg(e.abertura.documento).arg(Mesas::ondeDav(e.abertura));
                    return;
                }
                if (!assumir) {
                    r.mensagem = kMsgDavEmOutraEstacao.arg(e.abertura.documento).arg(Mesas::ondeDav(e.abertura));
                    return;
                }
            } else if (e.abertura.documento != 0 && !e.abertura.pdv.isEmpty()
                       && nuncaSorteado(pdv, e.abertura.documento)) {
                // This point of sale never drew the number, whatever it
                // shares with the one that claimed it. Whether the document
                // stands in another copy of it is not known here: the claim
                // stays, for a user to release.
                r.mensagem = recusaForaDestePdv(ForaDoPdv::NuncaChegou, e.abertura);
                r.liberavel = true;
                return;
            }
            // An account with nothing on it is no document (the table is
            // freed by cancelling it). A claimed one goes on: its document
            // may already be in the point of sale.
            if (e.abertura.documento == 0
                && c.ler(QStringLiteral("SELECT FIRST 1 ID_CONSUMO FROM CONSUMO WHERE ID_CHECK_IN = ?"), {idCheckIn}).vazia()) {
                r.mensagem = kMsgDavSemConsumos;
                return;
            }
            // No seller, no new document. A claimed account goes on without
            // one: its document may stand in the point of sale, and step 2
            // refuses only when it must still be written.
            vendedor = codigoVendedor(e.codAtendente);
            if (!vendedor && e.abertura.documento == 0) {
                r.mensagem = kMsgVendedorSemCodigo.arg(e.nomeAtendente.trimmed());
                return;
            }
            documento = e.abertura.documento;
            const Valores daqui{estacao, pdvDaqui, maquinaDaqui, computador, pastaDaqui};
            if (documento == 0) {
                documento = pdv.gerador(QStringLiteral("GEN_ORCAMENTO_ID"), 1);
                sorteado = true;
                c.executar(QStringLiteral("UPDATE CHECK_IN SET DOCUMENTO_DAV = ?, ESTACAO_DAV = ?, PDV_DAV = ?, "
                                          "MAQUINA_DAV = ?, COMPUTADOR_DAV = ?, PASTA_PDV_DAV = ? WHERE ID_CHECK_IN = ?"),
                           Valores{documento} + daqui + Valores{idCheckIn});
            } else if (assumir || (e.abertura.estacao.isEmpty() && e.abertura.pdv.isEmpty())) {
                // Claimed before claims named their workstation, or by this
                // machine through the file its point of sale had then: this
                // one finishes it, and it is recorded as this one's.
                c.executar(QStringLiteral("UPDATE CHECK_IN SET ESTACAO_DAV = ?, PDV_DAV = ?, MAQUINA_DAV = ?, "
                                          "COMPUTADOR_DAV = ?, PASTA_PDV_DAV = ? WHERE ID_CHECK_IN = ? AND DOCUMENTO_DAV = ?"),
                           daqui + Valores{idCheckIn, documento});
            }
        });
    } catch (const std::exception &e) {
        const Falha f = falhaDe(e);
        r = Resultado();
        r.detalhe = f.detalhe;
        // What stays claimed now, when the main database answers.
        try {
            const Mesas::AberturaTravada a = Mesas::travarAbertura(c, idCheckIn, false);
            if (a.existe && !a.encerrada && a.emOutraEstacao()) {
                r.mensagem = kMsgDavEmOutraEstacao.arg(a.documento).arg(Mesas::ondeDav(a));
                return r;
            }
            reservado = a.existe && !a.encerrada ? a.documento : 0;
        } catch (const std::exception &) {
        }
        r.mensagem = reservado != 0 ? kMsgDavReservado.arg(reservado).arg(f.causa()) : kMsgDavFalhou.arg(f.texto);
        return r;
    }
    if (!r.mensagem.isEmpty())
        return r;

    // Step 2: the document under that key (unless the point of sale has it
    // from an earlier try), then the account ended and the table freed.
    std::optional<Dinheiro> enviado; // the discount of the document the point of sale holds
    bool confirmando = false;        // its commit was under way when a failure came
    bool soltar = false;             // refused with the account still claimed for this document
    bool nenhumaTentativa = false;   // no try can have written its document (the account has no lines)
    QString motivo;                  // the refusal's reason, when the claim cannot be given back
    try {
        c.emTransacao([&] {
            r = Resultado();
            soltar = false;
            nenhumaTentativa = false;
            motivo.clear();
            const Encerramento e = travarParaEncerrar(c, t, mesa, idCheckIn);
            if (!e.recusa.isEmpty()) {
                r.mensagem = e.recusa;
                soltar = !e.abertura.encerrada && e.abertura.documento == documento && !e.abertura.emOutraEstacao();
                return;
            }
            if (e.abertura.documento != documento || e.abertura.emOutraEstacao()) {
                r.mensagem = Mesas::msgMesaMudou(t, mesa);
                return;
            }
            const QList<Item> itens = travarItens(c, idCheckIn);
            const Totais tot = calcular(itens, taxaPercentual, semTaxa);
            if (!enviado) {
                const NoPdv noPdv = documentoNoPdv(pdv, documento, idCheckIn);
                if (noPdv.situacao == NoPdv::Situacao::DeOutraConta) {
                    // This account's document is not here. A key this try
                    // drew goes back; an earlier try's document may stand
                    // in another copy of this point of sale.
                    if (sorteado) {
                        r.mensagem = kMsgDavNumeroOcupado.arg(documento);
                        motivo = kDavNumeroOcupado.arg(documento);
                        soltar = true;
                    } else {
                        r.mensagem = recusaForaDestePdv(ForaDoPdv::DeOutraConta, e.abertura);
                        r.liberavel = true;
                    }
                    return;
                }
                if (noPdv.destaConta())
                    enviado = noPdv.desconto;
            }
            if (itens.isEmpty() && !enviado) {
                // A claimed account keeps its lines, and no try writes a
                // document without them: none was written anywhere.
                r.mensagem = kMsgDavSemConsumos;
                soltar = true;
                nenhumaTentativa = true;
                return;
            }
            if (!enviado && !vendedor) {
                r.mensagem = kMsgVendedorSemCodigo.arg(e.nomeAtendente.trimmed());
                motivo = kVendedorSemCodigo.arg(e.nomeAtendente.trimmed());
                soltar = true;
                return;
            }
            // The document discounts the payments up to its total; what the
            // account took beyond that goes back to the customer.
            const Dinheiro desconto = enviado ? *enviado : std::min(e.pagParcial, tot.total);
            const Dinheiro devolver = e.pagParcial - desconto;
            if (devolver > Dinheiro()) {
                const QString falha = Mesas::devolverParciais(c, t, mesa, idCheckIn, devolver, kCaixaDevolucaoDav);
                if (!falha.isEmpty()) {
                    const QString pendente = kMsgDevolucaoPendente.arg(devolver.formatado(), falha);
                    r.mensagem = enviado ? kMsgDavSemEncerrar.arg(documento).arg(pendente)
                                         : kMsgDavSemDevolver.arg(devolver.formatado(), falha);
                    motivo = pendente;
                    soltar = true;
                    return;
                }
                r.devolvido = devolver;
            }
            if (!enviado) {
                const QString obs = (t.cartao ? QStringLiteral("CARTÃO ") : QStringLiteral("MESA ")) + QString::number(mesa) +
                                    QStringLiteral(" - ") + e.nomeAtendente + finalNotaDav(idCheckIn);
                const Dav d = montarDav(documento, Relogio::agora(), e.cliente, itens, tot.total, desconto, *vendedor,
                                        obs.left(200));
                pdv.emTransacao([&] {
                    gravarDav(pdv, d);
                    confirmando = true;
                });
                confirmando = false;
                enviado = desconto;
            }
            encerrar(c, mesa, idCheckIn);
            r.documento = documento;
            r.feito = true;
        });
    } catch (const std::exception &e) {
        const Falha f = falhaDe(e);
        r = Resultado();
        r.detalhe = f.detalhe;
        if (confirmando) {
            // The commit itself failed: whether the document stayed there is
            // asked, when the point of sale answers.
            try {
                const NoPdv noPdv = documentoNoPdv(pdv, documento, idCheckIn);
                if (noPdv.destaConta())
                    enviado = noPdv.desconto;
            } catch (const std::exception &) {
                r.mensagem = kMsgDavPendente.arg(documento).arg(f.causa());
                return r;
            }
        }
        if (enviado)
            r.mensagem = kMsgDavSemEncerrar.arg(documento).arg(f.causa());
        else if (!sorteado)
            r.mensagem = kMsgDavReservado.arg(documento).arg(f.causa());
        else if (liberarReserva(c, pdv, idCheckIn, documento))
            r.mensagem = kMsgDavFalhou.arg(f.texto);
        else
            r.mensagem = kMsgDavPendente.arg(documento).arg(f.causa());
        return r;
    }
    // Refused with no document of this account in the point of sale: a claim
    // this try made goes too, so nothing is left written; when it cannot go,
    // or was an earlier try's, the message says it stays.
    if (!r.feito && soltar && !enviado) {
        const QString porque = motivo.isEmpty() ? Falha{r.mensagem, {}}.causa() : motivo;
        if (!sorteado && !nenhumaTentativa)
            r.mensagem = kMsgDavContinuaReservada.arg(documento).arg(porque);
        else if (!liberarReserva(c, pdv, idCheckIn, documento))
            r.mensagem = kMsgDavPendente.arg(documento).arg(porque);
    }
    return r;
}

} // namespace

Resultado converterEmDav(ConexaoBanco &conexao, const Mesas::Textos &t, qint64 mesa, qint64 idCheckIn, Dinheiro taxaPercentual,
                         bool semTaxa)
{
    // A claim names this machine by its identity: without one every user of
    // it shares, each user would be another machine, nothing is claimed.
    if (const QString falta = Estacao::semIdentificacao(); !falta.isEmpty()) {
        Resultado r;
        r.mensagem = falta;
        return r;
    }
    std::optional<UsoBanco> uso;
    Resultado r = converter(conexao, t, mesa, idCheckIn, taxaPercentual, semTaxa, uso);
    // While the point of sale is still held: the documents of released
    // claims it holds, whatever became of this hand-over.
    if (uso) {
        try {
            r.avisos = avisosDavsAlheios(conexao, DM->ConexaoPDV);
        } catch (const std::exception &) {
            // Said at the next start or hand-over.
        }
    }
    return r;
}

QString msgLiberarDavSemDireito(qint64 documento)
{
    const qsizetype movimentos = Usuarios::colunasDireitos().indexOf(QStringLiteral("MOVIMENTOS"));
    return kMsgLiberarDavSemDireito.arg(documento).arg(Usuarios::legendasDireitos().value(movimentos));
}

Resultado liberarDav(ConexaoBanco &conexao, const Mesas::Textos &t, qint64 mesa, qint64 idCheckIn,
                     const Mesas::AberturaTravada &mostrada)
{
    Resultado r;
    if (!Sessao::atual().direitos.MOVIMENTOS) {
        r.mensagem = Mesas::recusaAbertura(mostrada);
        return r;
    }
    // Without this machine's identity its own claim cannot be told from
    // another machine's.
    if (const QString falta = Estacao::semIdentificacao(); !falta.isEmpty()) {
        r.mensagem = falta;
        return r;
    }
    ConexaoBanco &pdv = DM->ConexaoPDV;
    try {
        // This point of sale is asked only about a claim of its own.
        std::optional<UsoBanco> uso;
        if (mostrada.documento != 0 && !mostrada.emOutraEstacao())
            uso.emplace(pdv);
        conexao.emTransacao([&] {
            r = Resultado();
            const Mesas::AberturaTravada a = Mesas::travarAbertura(conexao, idCheckIn);
            if (!a.existe || a.encerrada) {
                r.mensagem = kMsgContaEncerrada;
                return;
            }
            if (a.documento != mostrada.documento || a.pdv != mostrada.pdv || a.estacao != mostrada.estacao
                || a.maquina != mostrada.maquina || a.documento == 0 || a.emOutraEstacao() != mostrada.emOutraEstacao()) {
                r.mensagem = kMsgLiberarDavMudou;
                return;
            }
            // A claim of this point of sale goes only when it does not hold
            // the document and never will: else it finishes it.
            if (!a.emOutraEstacao() && foraDestePdv(pdv, a.documento, idCheckIn) == ForaDoPdv::Nao) {
                r.mensagem = kMsgLiberarDavNoPdv.arg(a.documento);
                return;
            }
            conexao.executar(QStringLiteral("UPDATE CHECK_IN SET ") + kSemReivindicacao + QStringLiteral(" WHERE ID_CHECK_IN = ?"),
                             {idCheckIn});
            // The point of sale the claim named may hold the document: that
            // workstation (or a copy of it) finds it here and says so, naming
            // where the release was done.
            // Where it was released: the workstation, its host name and its
            // point of sale's folder (a copy of a folder shares the other two).
            const QDateTime agora = Relogio::agora();
            const QString computador = Estacao::nomeComputador().left(100);
            const QString pasta = Mesas::pastaPdvDestaEstacao().left(500);
            conexao.executar(QStringLiteral("INSERT INTO DAV_LIBERADO (ID_CHECK_IN, ID_MESA, CARTAO, DOCUMENTO, ESTACAO, PDV, "
                                            "DATA, HORA, USUARIO, LIBERADO_EM, LIBERADO_NO_COMPUTADOR, LIBERADO_NA_PASTA) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {idCheckIn, mesa, t.cartao ? QStringLiteral("S") : QStringLiteral("N"), a.documento,
                              a.estacao.isEmpty() ? QVariant() : QVariant(a.estacao),
                              a.pdv.isEmpty() ? QVariant() : QVariant(a.pdv), agora.date(), agora.time(),
                              Sessao::atual().login.left(10), Sessao::atual().estacao(), computador, pasta});
            NovoRegistrarLog(conexao,
                             QStringLiteral("Liberou a Conta %1 %2 (N.º %3) do DAV Nº %4 da Estação %5%6")
                                 .arg(t.palavra)
                                 .arg(mesa)
                                 .arg(idCheckIn)
                                 .arg(a.documento)
                                 .arg(a.estacao, a.computador.isEmpty()
                                                     ? QString()
                                                     : QStringLiteral(" (computador %1)").arg(a.computador)),
                             QStringLiteral("DAV Nº %1 reservado pela estação %2")
                                 .arg(a.documento)
                                 .arg(ondeLiberado(a.estacao, a.computador, a.pasta)),
                             QStringLiteral("Liberado na estação %1")
                                 .arg(ondeLiberado(Sessao::atual().estacao(), computador, pasta)));
            r.documento = a.documento;
            r.feito = true;
        });
    } catch (const std::exception &e) {
        const Falha f = falhaDe(e);
        r = Resultado();
        r.mensagem = kMsgLiberarDavFalhou.arg(f.texto);
        r.detalhe = f.detalhe;
    }
    return r;
}

QStringList avisosDavLiberados(ConexaoBanco &conexao, ConexaoBanco &pdv)
{
    // A claim names its point of sale, or only its workstation (made before
    // claims named the point of sale). The account's claim as it stands now
    // comes along: the same number of the same point of sale claimed again
    // is the account's own document, not the released one.
    const QString daqui = Mesas::pdvDestaEstacao();
    const QList<Linha> liberados = conexao.lerTodas(
        QStringLiteral("SELECT L.ID_DAV_LIBERADO, L.ID_CHECK_IN, L.ID_MESA, L.CARTAO, L.DOCUMENTO, L.ESTACAO, L.PDV, "
                       "L.DATA, L.HORA, L.USUARIO, L.LIBERADO_EM, L.LIBERADO_NO_COMPUTADOR, L.LIBERADO_NA_PASTA, L.RESOLVIDO, "
                       "C.DOCUMENTO_DAV, C.PDV_DAV FROM DAV_LIBERADO L "
                       "LEFT JOIN CHECK_IN C ON C.ID_CHECK_IN = L.ID_CHECK_IN ORDER BY L.ID_DAV_LIBERADO"));
    QStringList avisos;
    if (liberados.isEmpty())
        return avisos;
    QList<qint64> resolvidos;
    QSet<QPair<qint64, qint64>> ditos; // (account, document): one box for one document
    // The point of sale held while it is read.
    UsoBanco uso(pdv);
    const qint64 sorteados = pdv.gerador(QStringLiteral("GEN_ORCAMENTO_ID"), 0);
    for (const Linha &l : liberados) {
        const qint64 documento = l.inteiro(QStringLiteral("DOCUMENTO"));
        const qint64 idCheckIn = l.inteiro(QStringLiteral("ID_CHECK_IN"));
        const qint64 id = l.inteiro(QStringLiteral("ID_DAV_LIBERADO"));
        const QString nomeado = l.texto(QStringLiteral("PDV")).trimmed();
        // This point of sale is the one the claim named, the release not
        // settled yet; any other may be a copy of it.
        const bool daReivindicacao = l.texto(QStringLiteral("RESOLVIDO")).trimmed() == QLatin1String("N")
            && (l.nulo(QStringLiteral("PDV")) ? Mesas::estaEstacao(l.texto(QStringLiteral("ESTACAO"))) : nomeado == daqui);
        if (l.inteiro(QStringLiteral("DOCUMENTO_DAV")) == documento
            && l.texto(QStringLiteral("PDV_DAV")).trimmed() == (daReivindicacao ? nomeado : daqui)) {
            if (daReivindicacao)
                resolvidos << id;
            continue;
        }
        const NoPdv o = documentoNoPdv(pdv, documento, idCheckIn);
        // Billed or cancelled here; or never here, from a point of sale
        // that drew the number: nothing left to keep from being billed.
        // Under another account, or a number never drawn here, it may stand
        // in a copy of this point of sale, which says so.
        if (daReivindicacao
            && ((o.destaConta() && !o.aberto) || (o.situacao == NoPdv::Situacao::Nenhum && sorteados >= documento))) {
            resolvidos << id;
            continue;
        }
        if (!o.destaConta() || !o.aberto || ditos.contains({idCheckIn, documento}))
            continue;
        ditos.insert({idCheckIn, documento});
        const bool cartao = l.texto(QStringLiteral("CARTAO")).trimmed() == QLatin1String("S");
        const QString onde = ondeLiberado(l.texto(QStringLiteral("LIBERADO_EM")),
                                          l.texto(QStringLiteral("LIBERADO_NO_COMPUTADOR")),
                                          l.texto(QStringLiteral("LIBERADO_NA_PASTA")));
        avisos << kAvisoDavLiberado.arg(QString::number(documento), Mesas::Textos::de(cartao).palavra,
                                        QString::number(l.inteiro(QStringLiteral("ID_MESA"))),
                                        o.valor.formatado(), o.desconto.formatado(),
                                        l.data(QStringLiteral("DATA")).toString(QStringLiteral("dd/MM/yyyy")),
                                        l.hora(QStringLiteral("HORA")).toString(QStringLiteral("hh:mm:ss")), onde,
                                        l.texto(QStringLiteral("USUARIO")).trimmed());
    }
    if (!resolvidos.isEmpty())
        conexao.emTransacao([&] {
            for (qint64 id : resolvidos)
                conexao.executar(QStringLiteral("UPDATE DAV_LIBERADO SET RESOLVIDO = 'S' WHERE ID_DAV_LIBERADO = ?"), {id});
        });
    return avisos;
}

QStringList avisosDavsDeOutroPdv(ConexaoBanco &conexao, ConexaoBanco &pdv)
{
    QStringList avisos;
    const QString anterior = Mesas::pdvDestaEstacaoAnterior();
    // The point of sale held while it is read: its open documents are few,
    // and each names its account.
    UsoBanco uso(pdv);
    const QList<Linha> abertos = pdv.lerTodas(
        QStringLiteral("SELECT CODIGO, VALOR, DESCONTO, OBS FROM ORCAMENTO WHERE SITUACAO = 'A' ORDER BY CODIGO"));
    static const QRegularExpression nota(QStringLiteral(R"(^(MESA|CARTÃO) (\d+) - .* - CHK (\d+)$)"));
    for (const Linha &o : abertos) {
        const QRegularExpressionMatch m = nota.match(o.texto(QStringLiteral("OBS")).trimmed());
        if (!m.hasMatch())
            continue;
        const qint64 documento = o.inteiro(QStringLiteral("CODIGO"));
        const qint64 idCheckIn = m.captured(3).toLongLong();
        const Mesas::AberturaTravada a = Mesas::travarAbertura(conexao, idCheckIn, false);
        // Ended with this document at another point of sale that the
        // claim names with its machine.
        if (!a.existe || !a.encerrada || a.documento != documento || a.pdv.isEmpty() || a.maquina.isEmpty()
            || !a.emOutraEstacao() || a.pdv == anterior)
            continue;
        // This machine, another file: a copy while the claim's file stands
        // in its folder; else perhaps the claim's own, moved here.
        if (a.destaMaquina() && Mesas::arquivoDoPdvDaReivindicacao(a).isEmpty())
            continue;
        // A released claim of the number is said as released.
        if (!conexao.ler(QStringLiteral("SELECT FIRST 1 ID_DAV_LIBERADO FROM DAV_LIBERADO WHERE ID_CHECK_IN = ? "
                                        "AND DOCUMENTO = ?"),
                         {idCheckIn, documento})
                 .vazia())
            continue;
        const Linha saida =
            conexao.ler(QStringLiteral("SELECT DATA_SAIDA, HORA_SAIDA FROM CHECK_IN WHERE ID_CHECK_IN = ?"), {idCheckIn});
        avisos << kAvisoDavDeOutroPdv.arg(
            QString::number(documento), Mesas::Textos::de(m.captured(1) != QLatin1String("MESA")).palavra,
            m.captured(2), QString::number(idCheckIn), o.dinheiro(QStringLiteral("VALOR")).formatado(),
            o.dinheiro(QStringLiteral("DESCONTO")).formatado(),
            saida.data(QStringLiteral("DATA_SAIDA")).toString(QStringLiteral("dd/MM/yyyy")),
            saida.hora(QStringLiteral("HORA_SAIDA")).toString(QStringLiteral("hh:mm:ss")), Mesas::ondeDav(a));
    }
    return avisos;
}

QStringList avisosDavsAlheios(ConexaoBanco &conexao, ConexaoBanco &pdv)
{
    QStringList avisos = avisosDavLiberados(conexao, pdv);
    if (tParametros().sim(QStringLiteral("UTILIZA_FISCAL")))
        avisos += avisosDavsDeOutroPdv(conexao, pdv);
    return avisos;
}

Resultado fecharConta(ConexaoBanco &conexao, const Mesas::Textos &t, qint64 mesa, qint64 idCheckIn, Dinheiro taxaPercentual,
                      bool semTaxa)
{
    Resultado r;
    ConexaoBanco &c = conexao;
    c.emTransacao([&] {
        r = Resultado();
        const Encerramento e = travarParaEncerrar(c, t, mesa, idCheckIn);
        if (!e.recusa.isEmpty() || e.abertura.documento != 0) {
            r.mensagem = e.recusa.isEmpty() ? Mesas::msgContaEmEntrega(e.abertura) : e.recusa;
            return;
        }
        const Totais tot = calcular(travarItens(c, idCheckIn), taxaPercentual, semTaxa);
        const Dinheiro resta = tot.total - e.pagParcial;
        if (resta > Dinheiro()) {
            const ResultadoCaixa caixa =
                MovimentarCaixaDinheiro(c, resta, TextosCaixa::contaMesa(t.cartao, mesa, idCheckIn, kCaixaFechada));
            if (!caixa.sucesso) {
                r.mensagem = caixa.mensagem;
                return;
            }
            c.executar(QStringLiteral("UPDATE CHECK_IN SET PAG_PARCIAL = PAG_PARCIAL + CAST(? AS NUMERIC(15,2)) "
                                      "WHERE ID_CHECK_IN = ?"),
                       {resta.paraBanco(), idCheckIn});
            r.valor = resta;
        } else if (resta < Dinheiro()) {
            // Paid above what it closes for (the fee waived, the rate lowered
            // since): the excess goes back to the customer.
            const QString falha = Mesas::devolverParciais(c, t, mesa, idCheckIn, -resta, kCaixaDevolucaoFechada);
            if (!falha.isEmpty()) {
                r.mensagem = kMsgFecharSemDevolver.arg((-resta).formatado(), falha);
                return;
            }
            r.devolvido = -resta;
        }
        encerrar(c, mesa, idCheckIn);
        RegistrarLog(c, (r.devolvido > Dinheiro() ? QStringLiteral("Fechou a Conta %1 %2 e Devolveu %3 do Caixa em Dinheiro!")
                                                  : QStringLiteral("Fechou a Conta %1 %2 e Adicionou %3 ao Caixa em Dinheiro!"))
                            .arg(t.palavra)
                            .arg(mesa)
                            .arg((r.devolvido > Dinheiro() ? r.devolvido : r.valor).formatado()));
        r.feito = true;
    });
    return r;
}

// ---------------------------------------------------------------- the bill

QList<LinhaConta> linhasConta(const QList<Item> &itens, bool desagrupados)
{
    struct Soma {
        const Item *primeiro = nullptr; // the group's key: product, price, description, flags
        LinhaConta l;
        Grande micro = 0;               // exact quantity × price
    };
    auto mesmoGrupo = [](const Item &a, const Item &b) {
        return a.idProduto == b.idProduto && a.valorUnit == b.valorUnit && a.descricao == b.descricao
            && a.viagem == b.viagem && a.taxaEmbalagem == b.taxaEmbalagem && a.embalagem == b.embalagem;
    };
    QList<Soma> somas;
    for (const Item &i : itens) {
        Soma *s = nullptr;
        if (!desagrupados)
            for (Soma &o : somas)
                if (mesmoGrupo(*o.primeiro, i)) {
                    s = &o;
                    break;
                }
        if (!s) {
            somas.append(Soma{&i, {}, 0});
            s = &somas.last();
            s->l.idProduto = i.idProduto;
            s->l.descricao = i.descricao;
            s->l.valorUnit = i.valorUnit;
        }
        s->l.qtd += i.qtd;
        s->micro += i.qtdXUnitMicro();
    }
    QList<LinhaConta> r;
    r.reserve(somas.size());
    for (Soma &s : somas) {
        s.l.total = Dinheiro::deCentavos(arredondar(s.micro, 4));
        r << s.l;
    }
    return r;
}

QString textoQuantidadeConta(Quantidade q)
{
    // Ten-thousandths to thousandths, halves away from zero.
    const qint64 milesimos = q >= 0 ? (q + 5) / 10 : -((-q + 5) / 10);
    const qint64 a = milesimos < 0 ? -milesimos : milesimos;
    QString inteiro = QString::number(a / 1000);
    for (int p = inteiro.size() - 3; p > 0; p -= 3)
        inteiro.insert(p, QLatin1Char('.'));
    return (milesimos < 0 ? QStringLiteral("-") : QString()) + inteiro + QLatin1Char(',')
        + QStringLiteral("%1").arg(a % 1000, 3, 10, QLatin1Char('0'));
}

QString permanencia(const QDateTime &entrada, const QDateTime &agora)
{
    if (!entrada.isValid() || !agora.isValid())
        return {};
    const qint64 minutos = qMax<qint64>(0, entrada.secsTo(agora) / 60);
    return QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

Relatorio montarConta(const Conta &c)
{
    const TParametros &p = tParametros();
    auto t = [&p](const char *coluna) { return p.texto(QString::fromLatin1(coluna)); };
    Relatorio rel(kTituloConta);
    rel.cabecalhoCompacto({t("NOME_FANTASIA"), kTituloConta,
                           (c.textos.cartao ? QStringLiteral("Cartão ") : QStringLiteral("Mesa ")) + QString::number(c.mesa),
                           QStringLiteral("CNPJ: ") + t("CNPJ"),
                           t("ENDERECO") + QStringLiteral(" - ") + t("BAIRRO") + QStringLiteral(" - ") + t("CIDADE")
                               + QStringLiteral("-") + t("UF") + QStringLiteral(" - ") + t("FONE1")});
    rel.coluna(QStringLiteral("Cod."), 12);
    rel.coluna(QStringLiteral("Descricao do Produto"), 46);
    rel.coluna(QStringLiteral("Qtd."), 14, Relatorio::Tipo::Texto, false, Relatorio::Alinhamento::Direita);
    rel.coluna(QStringLiteral("Valor Unit. R$"), 16, Relatorio::Tipo::Dinheiro);
    rel.coluna(QStringLiteral("Valor Total R$"), 16, Relatorio::Tipo::Dinheiro);
    rel.texto(QStringLiteral("Cliente: ") + c.cliente);
    rel.texto(QStringLiteral("N. ") + QString::number(c.abertura.idCheckIn) + QStringLiteral("  -  ")
              + c.agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    rel.texto(QStringLiteral("Atendente: ") + c.atendente);
    rel.texto(QStringLiteral("Permanencia: ") + permanencia(c.abertura.entrada, c.agora));
    rel.titulosColunas();
    for (const LinhaConta &l : linhasConta(c.itens, c.desagrupados))
        rel.linha({QStringLiteral("P") + QString::number(l.idProduto), l.descricao, textoQuantidadeConta(l.qtd),
                   l.valorUnit, l.total});
    rel.resumo(QStringLiteral("(=) SUBTOTAL R$"), c.totais.subtotal);
    rel.resumo(QStringLiteral("(+) TAXA SERVIÇO R$"), c.totais.taxaServico);
    rel.resumo(QStringLiteral("(+) EMBALAGEM R$"), c.totais.embalagem);
    rel.resumo(QStringLiteral("(=) VALOR TOTAL R$"), c.totais.total);
    if (!c.abertura.pagParcial.zero())
        rel.resumo(QStringLiteral("PAGAMENTO PARCIAL: R$"), c.abertura.pagParcial);
    rel.resumo(QStringLiteral("RESTANTE: R$"), c.totais.total - c.abertura.pagParcial);
    if (!c.porPessoa.zero())
        rel.resumo(QStringLiteral("VALOR POR PESSOA R$"), c.porPessoa);
    const QString mensagem = t("MSGADICFISCAL").trimmed();
    if (!mensagem.isEmpty())
        rel.fechamento(mensagem);
    return rel;
}

std::optional<qint64> contarImpressao(ConexaoBanco &conexao, qint64 idCheckIn)
{
    return conexao.emTransacao([&]() -> std::optional<qint64> {
        const Linha l = conexao.ler(
            QStringLiteral("UPDATE CHECK_IN SET IMPRESSOES_EXTRATO = IMPRESSOES_EXTRATO + 1 "
                           "WHERE ID_CHECK_IN = ? AND DATA_SAIDA IS NULL RETURNING IMPRESSOES_EXTRATO"),
            {idCheckIn});
        if (l.vazia() || l.nulo(QStringLiteral("IMPRESSOES_EXTRATO")))
            return std::nullopt;
        return l.inteiro(QStringLiteral("IMPRESSOES_EXTRATO"));
    });
}

} // namespace Consumos
