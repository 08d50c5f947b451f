/*
 * Closes a stay. calcular reads what it owes: the nights posted (or the motel charge), the
 * consumption lines, the advance and what each means has already paid. iniciar adds the items to
 * be returned and builds the clerk's question. confirmar then works in one transaction: it closes
 * the stay only while it is still open, recomputes the account and requires it to match what the
 * clerk collects. Next it posts or removes nights, writes a motel charge, books the money through
 * Pagamentos, settles guests, vehicles and consumption lines, sends the room to cleaning, records
 * FORMA_PAG and logs. Any refusal thrown inside rolls everything back and comes out as a
 * Resultado.
 */
#include "stays/Saida.h"

#include "base/Erros.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"
#include "stays/CalculoEstadia.h"

namespace Saida {

namespace {

// Read by index into Conta::pagos, so entry i is the column of MeioCaixa(i); the order must follow
// the enum.
const char *const kColunasMeios[kMeiosCaixa] = {"DINHEIRO", "VISA",  "DEBVISA", "MASTER",
                                                "DEBMASTER", "HIPER", "CHEQUE",  "NOTA"};

// The consumption lines are settled by key, this many per statement (a
// shorter list repeats its first key, so the statement text never varies).
constexpr int kChavesPorComando = 20;

// A refusal found inside the transaction: everything rolls back.
struct Desistencia {
    Resultado::Situacao situacao;
    QString mensagem;
    Mensagem::Tipo tipo = Mensagem::Tipo::Aviso;
};

// The log line, on the connection of the operation (its transaction).
void logar(ConexaoBanco &c, const QString &usuario, const QString &texto)
{
    // Written on the operation's connection, so the log line rolls back with a refused check-out.
    // The user is cut to 10 characters and the text to kTamanhoOperacaoLog.
    const QDateTime agora = Relogio::agora();
    c.executar(QStringLiteral("INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) VALUES (?, ?, ?, ?)"),
               {usuario.left(10), texto.left(kTamanhoOperacaoLog), agora.date(), agora.time()});
}

bool turnoUnico(ConexaoBanco &c)
{
    // Exactly one open shift is required; zero or several both count as no shift.
    return c.valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE DATA_FECHA IS NULL")).toLongLong() == 1;
}

// The name a means is known by in FORMA_PAG.
QString nomeMeio(MeioCaixa m)
{
    // A Prazo is written as "Nota" in FORMA_PAG; every other means uses its own tipo.
    if (m == MeioCaixa::APrazo)
        return QStringLiteral("Nota");
    return dadosMeio(m).tipo;
}

} // namespace

// ---------------------------------------------------------------- account

Conta calcular(ConexaoBanco &c, qint64 idEntrada, const QDateTime &saida)
{
    // For an unknown stay the account comes back with `existe` false and every amount at its
    // default.
    Conta k;
    k.idEntrada = idEntrada;
    k.saida = saida;
    k.motel = tParametros().sim(QStringLiteral("MODO_MOTEL"));
    const Linha w = c.ler(QStringLiteral("SELECT W.BAIXA, W.EXCLUIDO, W.ID_UH, W.ID_CLIENTE, W.QTD_ADULTOS, "
                                         "W.DATA_ENTRADA, W.HORA_ENTRADA, W.VALOR_DIARIA, W.ADIANTADO, W.DINHEIRO, "
                                         "W.VISA, W.DEBVISA, W.MASTER, W.DEBMASTER, W.HIPER, W.CHEQUE, W.NOTA "
                                         "FROM WALK_IN W WHERE W.ID_WALK_IN = ?"),
                          {idEntrada});
    if (w.vazia())
        return k;
    k.existe = true;
    // Open only when the stay is neither closed nor deleted.
    k.aberta = w.texto(QStringLiteral("BAIXA")) == QLatin1String("N")
               && w.texto(QStringLiteral("EXCLUIDO")) == QLatin1String("N");
    k.idUH = w.inteiro(QStringLiteral("ID_UH"));
    k.idCliente = w.inteiro(QStringLiteral("ID_CLIENTE"));
    k.pessoas = int(w.inteiro(QStringLiteral("QTD_ADULTOS")));
    k.chegada = QDateTime(w.data(QStringLiteral("DATA_ENTRADA")), w.hora(QStringLiteral("HORA_ENTRADA")));
    k.diaria = w.dinheiro(QStringLiteral("VALOR_DIARIA"));
    k.adiantado = w.dinheiro(QStringLiteral("ADIANTADO"));
    for (int i = 0; i < kMeiosCaixa; ++i)
        k.pagos[size_t(i)] = w.dinheiro(QString::fromLatin1(kColunasMeios[i]));

    // Outside motel mode the charge is the nights counted up to the departure's date. The nights
    // still to post and the nights posted ahead are kept for confirmar.
    if (!k.motel) {
        // The nights stayed up to the departure's day, whatever a server
        // workstation whose clock runs ahead posted already.
        const CalculoEstadia::NoitesCobradas n = CalculoEstadia::noitesCobradas(c, idEntrada, saida.date());
        k.noites = n.quantidade;
        k.totalDiarias = n.total;
        k.noitesALancar = n.aLancar;
        k.noitesNaoCobradas = n.naoCobradas;
        k.cobranca = k.totalDiarias;
    } else {
        // The room type's rates, read on this connection.
        const CalculoEstadia::CobrancaMotel m =
            CalculoEstadia::cobrancaMotel(k.chegada, saida, k.diaria, CalculoEstadia::lerTaxas(c, k.idUH),
                                          CalculoEstadia::ConfigMotel::deParametros());
        k.horasAdicionais = m.horas;
        k.totalDiarias = m.adicional;
        // What the statement sums besides the charge row.
        k.outrasNoites = CalculoEstadia::outrasNoitesMotel(c, idEntrada);
        // In motel mode totalDiarias keeps only the additional hours' charge, while the charge
        // owed adds the rate's total and the stay's other nights.
        k.cobranca = m.total + k.outrasNoites;
    }

    for (const Linha &l : c.lerTodas(QStringLiteral("SELECT ID_DESPESA_UH, QTD, VALOR_UNIT, TAXA, PAGO FROM DESPESA_UH "
                                                    "WHERE ID_ENTRADA = ? ORDER BY ID_DESPESA_UH"),
                                     {idEntrada})) {
        // Every line counts in the consumption. Paid lines also go into consumoPago, and unpaid
        // lines give their keys to despesasAbertas, the lines confirmar marks paid.
        const Dinheiro v = CalculoEstadia::valorLinhaConsumo(l.inteiro(QStringLiteral("QTD")),
                                                             l.dinheiro(QStringLiteral("VALOR_UNIT")),
                                                             l.dinheiro(QStringLiteral("TAXA")));
        k.consumo += v;
        if (l.texto(QStringLiteral("PAGO")) == QLatin1String("S"))
            k.consumoPago += v;
        else
            k.despesasAbertas.append(l.inteiro(QStringLiteral("ID_DESPESA_UH")));
    }
    // For example a charge of 300, consumption of 45 and an advance of 100 give a total of 345 and
    // 245 remaining. A total below the advance leaves a negative remainder, which confirmar
    // refuses.
    k.total = k.cobranca + k.consumo;
    k.restante = k.total - k.adiantado;
    return k;
}

QList<ItemDevolver> itensDevolver(ConexaoBanco &c, qint64 idEntrada)
{
    // The room and its type select the standard quantities from VW_CONFERENCIA below.
    const Linha w = c.ler(QStringLiteral("SELECT W.ID_UH, UH.ID_TIPO_UH FROM WALK_IN W LEFT JOIN UH "
                                         "ON UH.ID_UH = W.ID_UH WHERE W.ID_WALK_IN = ?"),
                          {idEntrada});
    const qint64 uh = w.inteiro(QStringLiteral("ID_UH"));
    const qint64 tipo = w.inteiro(QStringLiteral("ID_TIPO_UH"));
    QList<ItemDevolver> r;
    const QList<Linha> linhas = c.lerTodas(
        QStringLiteral("SELECT E.ID_ITEM, I.DESCRICAO, SUM(E.QTD) AS QTD, "
                       "(SELECT COUNT(*) FROM VW_CONFERENCIA V WHERE V.ID_ITEM = E.ID_ITEM "
                       "AND (V.ID_TIPO_UH = ? OR V.ID_UH = ?)) AS TEM_PADRAO, "
                       "(SELECT SUM(V.QTD) FROM VW_CONFERENCIA V WHERE V.ID_ITEM = E.ID_ITEM "
                       "AND (V.ID_TIPO_UH = ? OR V.ID_UH = ?)) AS PADRAO "
                       "FROM ITEM_ENTRADA E LEFT JOIN ITEM I ON I.ID_ITEM = E.ID_ITEM WHERE E.ID_ENTRADA = ? "
                       "GROUP BY E.ID_ITEM, I.DESCRICAO ORDER BY I.DESCRICAO"),
        {tipo, uh, tipo, uh, idEntrada});
    for (const Linha &l : linhas) {
        const qint64 q = l.inteiro(QStringLiteral("QTD"));
        // With a standard for this type or room, only what exceeds it is owed back (3 taken,
        // standard 2 gives 1). Without one, the whole quantity is owed. Items at or under the
        // standard are left out.
        const qint64 falta = l.inteiro(QStringLiteral("TEM_PADRAO")) > 0 ? q - l.inteiro(QStringLiteral("PADRAO")) : q;
        if (falta > 0)
            r.append({l.texto(QStringLiteral("DESCRICAO")), falta});
    }
    return r;
}

QString textoItens(const QList<ItemDevolver> &itens)
{
    // No items give an empty text, so the question carries nothing after its marker.
    if (itens.isEmpty())
        return QString();
    QString t = QStringLiteral("\r\r") + Textos::Devolver + QStringLiteral("\r");
    for (const ItemDevolver &i : itens)
        t += QStringLiteral("- ") + i.descricao + QStringLiteral(" (") + QString::number(i.qtd) + QStringLiteral(")\r");
    return t;
}

QString pergunta(const Conta &k, const QString &itens)
{
    // The summary lines are separated by "\r", and the items text follows the " :::" marker.
    return Textos::Total + QStringLiteral("\r") + Textos::ValorTotal + k.total.formatado() + QStringLiteral("\r")
           + Textos::Adiantado + k.adiantado.formatado() + QStringLiteral("\r") + Textos::ConsumosPagos
           + k.consumoPago.formatado() + QStringLiteral("\r\r") + Textos::Confirmar + QStringLiteral("\r")
           + Textos::Restante + k.restante.formatado() + QStringLiteral(" :::") + itens;
}

Inicio iniciar(ConexaoBanco &c, qint64 idEntrada, const QDateTime &saida)
{
    Inicio i;
    // The account comes first; the items text is then appended to the question built from it.
    i.conta = calcular(c, idEntrada, saida);
    i.itens = itensDevolver(c, idEntrada);
    i.pergunta = pergunta(i.conta, textoItens(i.itens));
    return i;
}

// ---------------------------------------------------------------- confirmation

QString formaPagamento(const std::array<Dinheiro, kMeiosCaixa> &meios, Dinheiro deposito, Dinheiro boleto)
{
    // For example cash 100 and Visa 50 give "Diversas", cash alone gives its name, and nothing
    // paid gives an empty text. The deposit and the bank slip count as one name each.
    QStringList nomes;
    for (int i = 0; i < kMeiosCaixa; ++i)
        if (!meios[size_t(i)].zero())
            nomes << nomeMeio(MeioCaixa(i));
    if (!deposito.zero())
        nomes << QStringLiteral("Depósito em Conta");
    if (!boleto.zero())
        nomes << QStringLiteral("Boleto Bancário");
    if (nomes.isEmpty())
        return QString();
    return nomes.size() == 1 ? nomes.first() : QStringLiteral("Diversas");
}

Resultado confirmar(ConexaoBanco &c, const Fechamento &f)
{
    Resultado r;
    // Sets the refusal in r and returns a copy, so each early exit leaves r as it returns.
    const auto recusa = [&r](Resultado::Situacao s, const QString &texto) {
        r.situacao = s;
        r.mensagem = texto;
        r.tipo = Mensagem::Tipo::Aviso;
        return r;
    };
    // What needs no database: the advance above the stay, bad amounts, a sum
    // that is not the amount due.
    if (f.restante < Dinheiro())
        return recusa(Resultado::Situacao::ValorMaior, Textos::ValorMaior);
    if (f.pagamento.negativo() || f.desconto < Dinheiro() || f.acrescimo < Dinheiro())
        return recusa(Resultado::Situacao::ValorInvalido, Textos::ValorInvalido);
    // The amounts collected, deposit included, must add up to what the closing sheet says is due.
    if (f.pagamento.total() != f.devido())
        return recusa(Resultado::Situacao::ValorDiferente, Textos::ValorDiferente);

    const Pagamentos::Valores &v = f.pagamento.valores;
    try {
        r = c.emTransacao([&]() -> Resultado {
            Resultado x;
            // The stay first: only while still open. A second workstation
            // waits here and then finds it closed.
            if (c.executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'S', DATA_SAIDA = ?, HORA_SAIDA = ?, OBS = ?, "
                                          "USUARIO = ?, DESCONTO = ?, ACRESCIMO = ? "
                                          "WHERE ID_WALK_IN = ? AND BAIXA = 'N' AND EXCLUIDO = 'N'"),
                           {f.saida.date(), f.saida.time(), f.obs.left(250), f.usuario.left(10),
                            f.desconto.paraBanco(), f.acrescimo.paraBanco(), f.idEntrada})
                != 1)
                throw Desistencia{Resultado::Situacao::JaFechada, Textos::JaFechada};

            // What it owes now; it must be what the clerk is collecting.
            x.conta = calcular(c, f.idEntrada, f.saida);
            // The account is recomputed after this transaction closed the stay's row, so a change
            // made by another workstation shows up here. For example, if the clerk collects 245
            // and a line added meanwhile makes 260, ValorAlterado carries 260.
            if (x.conta.restante != f.restante)
                throw Desistencia{Resultado::Situacao::ValorAlterado,
                                  Textos::ValorAlterado + x.conta.restante.formatado()};

            // The nights stayed that no posting reached yet are posted here,
            // as the posting would write them: it then finds them (or the
            // stay closed). The nights not stayed (posted ahead by a server
            // workstation whose clock runs ahead) leave with the stay: they
            // were not charged. What the stay holds is what it paid.
            for (const Diarias::Noite &noite : x.conta.noitesALancar)
                Diarias::gravar(c, f.idEntrada, noite);
            // The log line is written only when the row was really deleted for this stay; a night
            // already gone adds nothing.
            for (const CalculoEstadia::NoiteRetirada &noite : x.conta.noitesNaoCobradas)
                if (c.executar(QStringLiteral("DELETE FROM OCUPACAO WHERE ID_OCUPACAO = ? AND ID_ENTRADA = ?"),
                               {noite.id, f.idEntrada})
                    == 1)
                    logar(c, f.usuario,
                          TextoLogCodigo(Textos::LogNoiteRetirada, f.idEntrada,
                                         noite.data.toString(QStringLiteral("dd/MM/yyyy")),
                                         QStringLiteral("R$ ") + noite.valor.formatado()));

            // A motel stay's charge, written once into its charge row.
            if (x.conta.motel
                && !CalculoEstadia::gravarCobrancaMotel(c, f.idEntrada, x.conta.diaria, x.conta.totalDiarias))
                CalculoEstadia::inserirCobrancaMotel(c, f.idEntrada, x.conta.chegada.date(), x.conta.pessoas,
                                                     x.conta.diaria, x.conta.totalDiarias);

            // The money: each means into the shift and the stay's column, a
            // deposit straight to the bank (a withdrawal row, cash untouched).
            Pagamentos::lancar(c, f.idEntrada, v, false);
            // `false`: the payment at closing does not change ADIANTADO.
            if (!v.deposito.zero())
                x.avisos << Textos::RetiradaDeposito;
            // The bank slip is not among the means, so lancar does not book it. It needs its own
            // single-shift check and is recorded as a withdrawal row with its own description.
            if (!f.pagamento.boleto.zero()) {
                if (!turnoUnico(c))
                    throw Pagamentos::RecusaCaixa{{false, Mensagem::Tipo::Aviso, TextosCaixa::SemCaixaUnico,
                                                   ResultadoCaixa::Falha::SemTurno}};
                RegistrarDeposito(c, f.pagamento.boleto, Textos::DescricaoBoleto);
                x.avisos << Textos::RetiradaBoleto;
            }
            const Dinheiro aPrazo = v[MeioCaixa::APrazo];
            // Each A Prazo amount opens an unpaid NOTA for the stay, and its key is returned in
            // the result.
            if (!aPrazo.zero())
                x.idNota = c.valor(QStringLiteral("INSERT INTO NOTA (ID_ENTRADA, VALOR, PAGO) VALUES (?, ?, 'N') "
                                                  "RETURNING ID_NOTA"),
                                   {f.idEntrada, aPrazo.paraBanco()})
                               .toLongLong();

            // The stay's dependants: guests, vehicles and the lines counted above.
            c.executar(QStringLiteral("UPDATE HOSPEDE SET BAIXA = 'S' WHERE ID_ENTRADA = ? AND BAIXA = 'N'"),
                       {f.idEntrada});
            c.executar(QStringLiteral("UPDATE VEICULO SET BAIXA = 'S' WHERE ID_ENTRADA = ? AND BAIXA = 'N'"),
                       {f.idEntrada});
            // The unpaid lines counted by the recomputed account in this transaction, so a line
            // added since the question is settled too.
            const QList<qint64> &linhas = x.conta.despesasAbertas;
            if (!linhas.isEmpty()) {
                // A statement with exactly kChavesPorComando placeholders. The last batch is
                // padded with its own first key: 23 keys give a batch of keys 0 to 19, then keys
                // 20 to 22 with key 20 repeated 17 times. A repeat inside IN changes nothing.
                QString sql = QStringLiteral("UPDATE DESPESA_UH SET PAGO = 'S' WHERE PAGO = 'N' AND ID_DESPESA_UH IN (?");
                for (int i = 1; i < kChavesPorComando; ++i)
                    sql += QStringLiteral(", ?");
                sql += QLatin1Char(')');
                for (int i = 0; i < linhas.size(); i += kChavesPorComando) {
                    Valores chaves;
                    for (int j = 0; j < kChavesPorComando; ++j)
                        chaves << (i + j < linhas.size() ? linhas[i + j] : linhas[i]);
                    c.executar(sql, chaves);
                }
            }

            // The room goes to cleaning.
            c.executar(QStringLiteral("UPDATE UH SET SITUACAO = 'M', MANUTENCAO = 'Limpeza' WHERE ID_UH = ?"),
                       {x.conta.idUH});

            // How the stay was paid, from its columns after this payment.
            std::array<Dinheiro, kMeiosCaixa> meios = x.conta.pagos;
            // pagos holds the columns read before this payment was booked, so the sum adds this
            // payment once to what the stay already had.
            for (int i = 0; i < kMeiosCaixa; ++i)
                meios[size_t(i)] += v[MeioCaixa(i)];
            c.executar(QStringLiteral("UPDATE WALK_IN SET FORMA_PAG = ? WHERE ID_WALK_IN = ?"),
                       {formaPagamento(meios, v.deposito, f.pagamento.boleto), f.idEntrada});

            // The closing's log line names the stay, the customer and the room.
            logar(c, f.usuario,
                  Textos::Log + QString::number(f.idEntrada) + QStringLiteral(" (") + f.cliente + QStringLiteral(" - ")
                      + f.uh + QStringLiteral(")"));

            // Unpaid bills of the customer (the one just made counts too).
            x.notasPendentes =
                c.valor(QStringLiteral("SELECT COUNT(*) FROM NOTA N JOIN WALK_IN W ON W.ID_WALK_IN = N.ID_ENTRADA "
                                       "WHERE W.EXCLUIDO = 'N' AND W.ID_CLIENTE = ? AND N.PAGO = 'N'"),
                        {x.conta.idCliente})
                    .toLongLong()
                > 0;
            // Reached only when every step above ran; any throw before this leaves the transaction
            // rolled back.
            x.situacao = Resultado::Situacao::Fechada;
            return x;
        });
    } catch (const Desistencia &d) {
        // The result is rebuilt from the refusal. For ValorAlterado the account is read again
        // after the rollback, so the screen shows the amount now due.
        r = Resultado();
        r.situacao = d.situacao;
        r.mensagem = d.mensagem;
        r.tipo = d.tipo;
        if (d.situacao == Resultado::Situacao::ValorAlterado)
            r.conta = calcular(c, f.idEntrada, f.saida);
    } catch (const Pagamentos::RecusaCaixa &rc) {
        // Every register refusal becomes SemCaixa, whether it came from the register or from a
        // stay column in a reversal.
        r = Resultado();
        r.situacao = Resultado::Situacao::SemCaixa;
        r.mensagem = rc.caixa.mensagem;
        r.tipo = rc.caixa.tipo;
    }
    return r;
}

bool gravarAjuste(ConexaoBanco &c, qint64 idEntrada, Dinheiro desconto, Dinheiro acrescimo)
{
    // True only when a row with BAIXA 'N' and this key was updated; a closed stay keeps its
    // discount and surcharge.
    return c.emTransacao([&] {
        return c.executar(QStringLiteral("UPDATE WALK_IN SET DESCONTO = ?, ACRESCIMO = ? "
                                         "WHERE ID_WALK_IN = ? AND BAIXA = 'N'"),
                          {desconto.paraBanco(), acrescimo.paraBanco(), idEntrada})
               == 1;
    });
}

Dinheiro lerDesconto(ConexaoBanco &c, qint64 idEntrada)
{
    // Reads only the stored discount, without recomputing the account.
    return c.ler(QStringLiteral("SELECT DESCONTO FROM WALK_IN WHERE ID_WALK_IN = ?"), {idEntrada})
        .dinheiro(QStringLiteral("DESCONTO"));
}

Dinheiro lerAcrescimo(ConexaoBanco &c, qint64 idEntrada)
{
    return c.ler(QStringLiteral("SELECT ACRESCIMO FROM WALK_IN WHERE ID_WALK_IN = ?"), {idEntrada})
        .dinheiro(QStringLiteral("ACRESCIMO"));
}

void marcarNF(ConexaoBanco &c, qint64 idEntrada)
{
    // Marks NF whatever the stay's state, in a transaction of its own (or the caller's).
    c.emTransacao([&] {
        c.executar(QStringLiteral("UPDATE WALK_IN SET NF = 'S' WHERE ID_WALK_IN = ?"), {idEntrada});
    });
}

} // namespace Saida
