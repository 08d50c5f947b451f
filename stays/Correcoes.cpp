/*
 * Corrects a stored stay after check-in or check-out: its room, daily rate, guests, individual
 * nights, payment means, cancellation, invoice flag and responsible customer. ler loads the stay
 * into an Estadia, and each correction writes against that snapshot. Its updates are guarded by
 * WHERE clauses matching the values read, so a row changed or closed elsewhere updates nothing and
 * the correction stops with a mudou result. Every writing correction goes through executar, which
 * runs one transaction and turns a Parada or a register refusal thrown inside into the returned
 * Resultado, rolling back what was written. The pode* functions check rights, elapsed time and
 * state without a connection.
 */
#include "stays/Correcoes.h"

#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"
#include "rooms/EstadoUH.h"
#include "stays/CalculoEstadia.h"
#include "stays/Entrada.h"
#include "stays/Estadias.h"
#include "stays/Pagamentos.h"

#include <QSet>
#include <functional>

namespace Correcoes {

namespace {

// Raised inside a correction's transaction: rolls it back and becomes the
// correction's result.
struct Parada {
    // The result returned in place of the success value once the transaction has been undone.
    Resultado r;
};

// A result that is not done; warning level unless the caller asks for another, focus on the field
// to correct.
Resultado recusa(const QString &mensagem, Foco foco = Foco::Nenhum, Mensagem::Tipo tipo = Mensagem::Tipo::Aviso)
{
    Resultado r;
    r.mensagem = mensagem;
    r.tipo = tipo;
    r.foco = foco;
    return r;
}

Resultado mudou(const QString &mensagem = kMsgEntradaMudou)
{
    // Flags that the stay no longer matches the snapshot the correction was made against.
    Resultado r = recusa(mensagem);
    r.mudou = true;
    return r;
}

// Information level on success. With no text, mostrar shows nothing.
Resultado feito(const QString &mensagem = {})
{
    Resultado r;
    r.feito = true;
    r.mensagem = mensagem;
    r.tipo = Mensagem::Tipo::Informacao;
    return r;
}

Resultado executar(ConexaoBanco &c, const std::function<void()> &operacao, const Resultado &sucesso)
{
    try {
        // Any other exception leaves emTransacao and propagates to the caller.
        c.emTransacao(operacao);
    } catch (const Parada &p) {
        return p.r;
    } catch (const Pagamentos::RecusaCaixa &r) {
        // A cash-register refusal from Pagamentos keeps the register's own message and level.
        return recusa(r.caixa.mensagem, Foco::Nenhum, r.caixa.tipo);
    }
    return sucesso;
}

// The log rows of a correction, on the correction's own connection and in its
// transaction (the same row RegistrarLog / NovoRegistrarLog write).
void logar(ConexaoBanco &c, const QString &operacao, const std::optional<QString> &antes = std::nullopt,
           const QString &depois = {})
{
    const QDateTime agora = Relogio::agora();
    // The login and operation text are cut to the LOG columns' widths.
    const QString usuario = Sessao::atual().login.left(10);
    const QString op = operacao.left(kTamanhoOperacaoLog);
    // An empty but present antes still fills ANTES and DEPOIS; only nullopt writes the four-column
    // row.
    if (antes)
        c.executar(QStringLiteral("INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA, ANTES, DEPOIS) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                   {usuario, op, agora.date(), agora.time(), *antes, depois});
    else
        c.executar(QStringLiteral("INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) VALUES (?, ?, ?, ?)"),
                   {usuario, op, agora.date(), agora.time()});
}

// In motel mode an open stay's charge row receives the motel charge at the
// statement and at the check-out, whatever a correction put there.
bool cobrancaMotel() { return tParametros().sim(QStringLiteral("MODO_MOTEL")); }
bool linhaDaCobrancaMotel(ConexaoBanco &c, qint64 idEntrada, qint64 idNoite)
{
    // False outside motel mode without asking for the charge row.
    return cobrancaMotel() && CalculoEstadia::linhaCobrancaMotel(c, idEntrada) == idNoite;
}

// Suffix for WALK_IN updates: the stay must be neither closed nor cancelled, else the guarded
// update matches no row.
const QString kAberta = QStringLiteral(" AND BAIXA = 'N' AND EXCLUIDO = 'N'");
// Suffix for OCUPACAO statements: the night's owning stay must still be open.
const QString kEntradaAberta = QStringLiteral(
    " AND EXISTS (SELECT 1 FROM WALK_IN W WHERE W.ID_WALK_IN = OCUPACAO.ID_ENTRADA AND W.BAIXA = 'N' "
    "AND W.EXCLUIDO = 'N')");

// The guest rows of a stay made equal to the panel's list: removed ones
// deleted, stored ones renamed, added ones inserted (their key from the
// table's trigger).
void escreverHospedes(ConexaoBanco &c, qint64 idEntrada, const QList<Hospede> &hs)
{
    // Keys of guests the panel kept; new guests carry no key (id 0 or less).
    QSet<qint64> manter;
    for (const Hospede &h : hs)
        if (h.id > 0)
            manter.insert(h.id);
    // Every stored guest missing from the panel's list is deleted. Example: stored 1, 2, 3 and
    // panel keeps only 1 deletes 2 and 3.
    for (const Hospede &h : hospedes(c, idEntrada))
        if (!manter.contains(h.id))
            c.executar(QStringLiteral("DELETE FROM HOSPEDE WHERE ID_HOSPEDE = ? AND ID_ENTRADA = ?"), {h.id, idEntrada});
    for (const Hospede &h : hs) {
        if (h.id > 0) {
            // A kept guest that no longer matches exactly one row of this stay was removed
            // elsewhere; the correction stops as changed.
            if (c.executar(QStringLiteral("UPDATE HOSPEDE SET NOME = ? WHERE ID_HOSPEDE = ? AND ID_ENTRADA = ?"),
                           {h.nome.left(90), h.id, idEntrada})
                != 1)
                throw Parada{mudou()};
        } else {
            c.executar(QStringLiteral("INSERT INTO HOSPEDE (ID_ENTRADA, NOME, BAIXA) VALUES (?, ?, 'N')"),
                       {idEntrada, h.nome.left(90)});
        }
    }
}

} // namespace

void Resultado::mostrar() const
{
    // Nothing is shown for an empty message, as in a silent success.
    if (!mensagem.isEmpty())
        Mensagem::mostrar(tipo, mensagem, Mensagem::Ok, Mensagem::Ok);
}

QDateTime limite(const QDate &data, const QTime &hora, const QTime &duracao)
{
    // No hour counts as midnight and no duration as zero. Example: 14:00 plus 02:30 gives 16:30 on
    // that date; 23:00 plus 02:00 gives 01:00 the next day, since addSecs crosses midnight.
    const QTime h = hora.isValid() ? hora : QTime(0, 0);
    const qint64 segundos = duracao.isValid() ? QTime(0, 0).secsTo(duracao) : 0;
    return QDateTime(data, h).addSecs(segundos);
}

Dinheiro Estadia::totalPago() const
{
    Dinheiro t;
    // Sums only the means ordered before APrazo in MeioCaixa, so the on-account amount is not part
    // of what was paid.
    for (int i = 0; i < int(MeioCaixa::APrazo); ++i)
        t += pagos[size_t(i)];
    return t;
}

std::optional<Estadia> ler(ConexaoBanco &c, qint64 idEntrada)
{
    // LEFT JOINs keep a stay whose room or customer row is missing; those fields then come back
    // empty.
    const Linha l = c.ler(
        QStringLiteral("SELECT W.*, UH.NUMERO, UH.ID_TIPO_UH, C.NOME, C.VALOR_MIN FROM WALK_IN W "
                       "LEFT JOIN UH ON UH.ID_UH = W.ID_UH LEFT JOIN CLIENTE C ON C.ID_CLIENTE = W.ID_CLIENTE "
                       "WHERE W.ID_WALK_IN = ?"),
        {idEntrada});
    // No row for the key: the caller gets no Estadia at all.
    if (l.vazia())
        return std::nullopt;
    Estadia e;
    e.id = idEntrada;
    e.idUH = l.inteiro(QStringLiteral("ID_UH"));
    e.numeroUH = l.texto(QStringLiteral("NUMERO"));
    e.idTipoUH = l.inteiro(QStringLiteral("ID_TIPO_UH"));
    e.idCliente = l.inteiro(QStringLiteral("ID_CLIENTE"));
    e.cliente = l.texto(QStringLiteral("NOME"));
    e.valorMinCliente = l.dinheiro(QStringLiteral("VALOR_MIN"));
    e.dataEntrada = l.data(QStringLiteral("DATA_ENTRADA"));
    e.horaEntrada = l.hora(QStringLiteral("HORA_ENTRADA"));
    e.dataSaida = l.data(QStringLiteral("DATA_SAIDA"));
    e.horaSaida = l.hora(QStringLiteral("HORA_SAIDA"));
    e.pessoas = int(l.inteiro(QStringLiteral("QTD_ADULTOS")));
    e.diaria = l.dinheiro(QStringLiteral("VALOR_DIARIA"));
    e.baixa = l.texto(QStringLiteral("BAIXA"));
    e.excluido = l.texto(QStringLiteral("EXCLUIDO"));
    e.nf = l.texto(QStringLiteral("NF"));
    // Each means' paid amount is read from its own WALK_IN column, named by
    // Pagamentos::colunaEstadia.
    for (const DadosMeioCaixa &m : meiosCaixa())
        e.pagos[size_t(m.meio)] = l.dinheiro(Pagamentos::colunaEstadia(m.meio));
    return e;
}

// ---------------------------------------------------------------- room

Resultado alterarUH(ConexaoBanco &c, const Estadia &e, qint64 novaUH, const QString &textoNovaUH,
                    const QString &motivo)
{
    // Selection and reason are checked before opening the transaction; the reason is trimmed and
    // required.
    if (novaUH <= 0)
        return recusa(kMsgSelecioneUH, Foco::NovaUH);
    const QString razao = motivo.trimmed();
    if (razao.isEmpty())
        return recusa(kMsgInformeMotivoUH, Foco::Motivo);
    const QString id = QString::number(e.id);
    return executar(
        c,
        [&] {
            // The new room's number and type are read first: the refusal text below and the
            // standards to copy need them.
            const Linha nova = c.ler(QStringLiteral("SELECT NUMERO, ID_TIPO_UH FROM UH WHERE ID_UH = ?"), {novaUH});
            // Moves the stay only if it is still open and still in the room read, so a stay
            // already moved or closed elsewhere stops the correction.
            if (c.executar(QStringLiteral("UPDATE WALK_IN SET ID_UH = ? WHERE ID_WALK_IN = ? AND ID_UH = ?") + kAberta,
                           {novaUH, e.id, e.idUH})
                != 1)
                throw Parada{mudou()};
            // Occupied only while still free: another workstation may have
            // taken the room since the panel listed it.
            if (c.executar(QStringLiteral("UPDATE UH SET SITUACAO = 'O' WHERE ID_UH = ? AND SITUACAO = 'L' "
                                          "AND EXCLUIDO = 'N'"),
                           {novaUH})
                != 1) {
                // Another workstation occupied or excluded the room since it was listed; refused
                // as changed, with the room's number in the message.
                Resultado r = recusa(EstadoUH::mensagemSituacaoMudou(nova.texto(QStringLiteral("NUMERO"))),
                                     Foco::NovaUH);
                r.mudou = true;
                throw Parada{r};
            }
            // Held by that update, the new room's reservations: a day of the
            // stay promised to a reservation (made here or on another
            // workstation meanwhile) keeps the guest where he is.
            if (!c.ler(QStringLiteral("SELECT FIRST 1 RUH.ID_RESERVA FROM RESERVA_UH RUH JOIN RESERVA R ON "
                                      "R.ID_RESERVA = RUH.ID_RESERVA WHERE RUH.ID_UH = ? AND R.EXCLUIDO = 'N' "
                                      "AND R.CONFIRMADA = 'N' AND RUH.DATA_ENTRADA BETWEEN ? AND ?"),
                       {novaUH, e.dataEntrada, e.dataSaida})
                     .vazia())
                throw Parada{recusa(Entrada::Textos::Choque, Foco::NovaUH)};
            const qint64 tipo = nova.inteiro(QStringLiteral("ID_TIPO_UH"));
            // The old room's items and minibar are dropped and replaced by the new room's
            // standards.
            c.executar(QStringLiteral("DELETE FROM ITEM_ENTRADA WHERE ID_ENTRADA = ?"), {e.id});
            c.executar(QStringLiteral("DELETE FROM PS_ENTRADA WHERE ID_ENTRADA = ?"), {e.id});
            // Copies the type's standard items, then the room's own, both skipping items listed in
            // ANULACAO. The parameter in the select list is cast so the database knows its type.
            c.executar(QStringLiteral("INSERT INTO ITEM_ENTRADA (ID_ENTRADA, ID_ITEM, QTD) "
                                      "SELECT CAST(? AS INTEGER), ID_ITEM, QTD FROM PADRAO_ITEM WHERE ID_TIPO_UH = ? "
                                      "AND ID_ITEM NOT IN (SELECT ID_ITEM FROM ANULACAO) ORDER BY ID_ITEM"),
                       {e.id, tipo});
            c.executar(QStringLiteral("INSERT INTO ITEM_ENTRADA (ID_ENTRADA, ID_ITEM, QTD) "
                                      "SELECT CAST(? AS INTEGER), ID_ITEM, QTD FROM PADRAO_UH WHERE ID_UH = ? "
                                      "AND ID_ITEM NOT IN (SELECT ID_ITEM FROM ANULACAO) ORDER BY ID_ITEM"),
                       {e.id, novaUH});
            // The minibar comes from the type's standard only, skipping products marked excluded.
            c.executar(QStringLiteral("INSERT INTO PS_ENTRADA (ID_ENTRADA, ID_P_S, QTD, VALOR) "
                                      "SELECT CAST(? AS INTEGER), P.ID_P_S, P.QTD, P.VALOR FROM PADRAO_PS P "
                                      "JOIN PRODUTOS_SERVICOS S ON S.ID_P_S = P.ID_P_S AND S.EXCLUIDO = 'N' "
                                      "WHERE P.ID_TIPO_UH = ? ORDER BY P.ID_P_S"),
                       {e.id, tipo});
            // The room left behind goes into maintenance with the clerk's reason as its note, cut
            // to the column's width.
            c.executar(QStringLiteral("UPDATE UH SET SITUACAO = 'M', MANUTENCAO = ? WHERE ID_UH = ?"),
                       {razao.left(EstadoUH::kTamanhoMotivo), e.idUH});
            // Two log rows: the move with both room numbers, then the old room's maintenance with
            // its reason.
            logar(c, QStringLiteral("Alterou UH de Hóspede Entrada N.º -> (") + id + QStringLiteral(")"),
                  QStringLiteral("UH ") + e.numeroUH, QStringLiteral("UH ") + textoNovaUH);
            logar(c, QStringLiteral("Registrou Manutenção da UH ") + e.numeroUH + QStringLiteral(" - ") + razao);
        },
        feito(kMsgUHAlterada));
}

// ---------------------------------------------------------------- rate

Tabela tabelaDiaria(ConexaoBanco &c, qint64 idUH, int pessoas)
{
    // Rates and minimums for one to four persons come from the room's type.
    const Linha l = c.ler(QStringLiteral("SELECT T.P1, T.P2, T.P3, T.P4, T.P1MIN, T.P2MIN, T.P3MIN, T.P4MIN "
                                         "FROM UH JOIN TIPO_UH T ON T.ID_TIPO_UH = UH.ID_TIPO_UH WHERE UH.ID_UH = ?"),
                          {idUH});
    CalculoEstadia::TaxasTipo t;
    for (int i = 0; i < 4; ++i) {
        t.p[i] = l.dinheiro(QStringLiteral("P%1").arg(i + 1));
        t.minimo[i] = l.dinheiro(QStringLiteral("P%1MIN").arg(i + 1));
    }
    // taxaParaPessoas picks the rate and minimum for the number of persons from those four pairs.
    const CalculoEstadia::TaxaPessoas r = CalculoEstadia::taxaParaPessoas(t, pessoas);
    return {r.diaria, r.minimo};
}

Limites limitesDaSessao()
{
    Limites l;
    // Holders of the MOVIMENTOS right skip every rate limit in verificarLimites.
    l.movimentos = Sessao::atual().direitos.MOVIMENTOS;
    l.limiteDesconto = tParametros().dinheiro(QStringLiteral("LIMITE_DESCONTO"));
    l.diariaMaior = tParametros().texto(QStringLiteral("DIARIA_MAIOR"));
    return l;
}

std::optional<QString> verificarLimites(Dinheiro novo, const Tabela &t, Dinheiro valorMinCliente, const Limites &l)
{
    // The right lifts all limits, upper and lower.
    if (l.movimentos)
        return std::nullopt;
    // With no table rate for the persons, no lower bound applies; only the DIARIA_MAIOR test below
    // is made.
    if (!t.padrao.zero()) {
        // The allowed discount is the LIMITE_DESCONTO percentage of the table rate. If it comes to
        // 20.00 on 200.00, 179.99 is refused and 180.00 passes.
        const Dinheiro desconto = t.padrao.percentual(l.limiteDesconto.centavos());
        if (t.minimo > novo || novo < t.padrao - desconto)
            return kMsgLimiteDesconto;
        // A customer's own minimum, when set, is a further floor above the table's.
        if (!valorMinCliente.zero() && novo < valorMinCliente)
            return kMsgLimiteDesconto;
    }
    // With DIARIA_MAIOR "N", nothing above the table rate passes; when the table rate is zero, any
    // rate above zero is refused.
    if (l.diariaMaior == QLatin1String("N") && novo > t.padrao)
        return kMsgDiariaMaior;
    return std::nullopt;
}

Resultado alterarDiaria(ConexaoBanco &c, const Estadia &e, const QString &novoTexto, const Tabela &t,
                        const Limites &l, const std::optional<QList<Hospede>> &hs, const QDate &hoje)
{
    // An empty or negative rate is refused as invalid, unlike a night's value where empty reads as
    // zero.
    const auto novo = Dinheiro::digitado(novoTexto, SinalDigitado::ZeroOuPositivo, VazioDigitado::Recusado).valor;
    if (!novo)
        return recusa(kMsgValorInvalido, Foco::Valor, Mensagem::Tipo::Erro);
    if (const auto r = verificarLimites(*novo, t, e.valorMinCliente, l))
        return recusa(*r, Foco::Valor, Mensagem::Tipo::Erro);
    // A guest list given but empty is refused; no list at all keeps the stored number of persons.
    if (hs && hs->isEmpty())
        return recusa(kMsgSemHospedes, Foco::Hospedes);
    const int pessoas = hs ? int(hs->size()) : e.pessoas;
    const QString id = QString::number(e.id);
    return executar(
        c,
        [&] {
            // Rate and persons change only if both still hold their read values (a null count read
            // as 0) and the stay is open.
            if (c.executar(QStringLiteral("UPDATE WALK_IN SET VALOR_DIARIA = ?, QTD_ADULTOS = ? WHERE ID_WALK_IN = ? "
                                          "AND VALOR_DIARIA = ? AND COALESCE(QTD_ADULTOS, 0) = ?")
                               + kAberta,
                           {novo->paraBanco(), pessoas, e.id, e.diaria.paraBanco(), e.pessoas})
                != 1)
                throw Parada{mudou()};
            // The count change is logged whenever a list was given, even when its size equals the
            // stored count.
            if (hs) {
                logar(c, QStringLiteral("Alterou Quantidade de Hóspedes -> Entrada N.º (") + id + QStringLiteral(")"),
                      QString::number(e.pessoas), QString::number(pessoas));
                escreverHospedes(c, e.id, *hs);
            }
            // On the arrival day the night posted at check-in takes the new
            // rate; nights of earlier days keep theirs. A motel stay's nights
            // added beside its charge row are charged at their own value.
            if (e.dataEntrada == hoje) {
                // In motel mode only the charge row takes the new rate and persons; otherwise
                // every night row of the stay does.
                if (cobrancaMotel())
                    c.executar(QStringLiteral("UPDATE OCUPACAO SET VALOR = ?, QTD = ? WHERE ID_OCUPACAO = ?"),
                               {novo->paraBanco(), pessoas, CalculoEstadia::linhaCobrancaMotel(c, e.id)});
                else
                    c.executar(QStringLiteral("UPDATE OCUPACAO SET VALOR = ?, QTD = ? WHERE ID_ENTRADA = ?"),
                               {novo->paraBanco(), pessoas, e.id});
            }
            // The log keeps the old and new rate as formatted money.
            logar(c, QStringLiteral("Alterou Valor da Diária de Hóspede Entrada N.º -> (") + id + QStringLiteral(")"),
                  QStringLiteral("R$ ") + e.diaria.formatado(), QStringLiteral("R$ ") + novo->formatado());
        },
        feito(kMsgDiariaAlterada));
}

// ---------------------------------------------------------------- guests

QList<Hospede> hospedes(ConexaoBanco &c, qint64 idEntrada)
{
    QList<Hospede> r;
    // Ordered by name, then key, so guests with equal names keep a stable order.
    for (const Linha &l : c.lerTodas(
             QStringLiteral("SELECT ID_HOSPEDE, NOME FROM HOSPEDE WHERE ID_ENTRADA = ? ORDER BY NOME, ID_HOSPEDE"),
             {idEntrada}))
        r.append({l.inteiro(QStringLiteral("ID_HOSPEDE")), l.texto(QStringLiteral("NOME"))});
    return r;
}

Resultado renomearHospede(ConexaoBanco &c, const Estadia &e, qint64 idHospede, const QString &nome)
{
    return executar(
        c,
        [&] {
            // Only a guest of this stay is renamed; no matching row means it was removed
            // elsewhere. The name is cut to 90 characters.
            if (c.executar(QStringLiteral("UPDATE HOSPEDE SET NOME = ? WHERE ID_HOSPEDE = ? AND ID_ENTRADA = ?"),
                           {nome.left(90), idHospede, e.id})
                != 1)
                throw Parada{mudou()};
        },
        feito());
}

Resultado gravarHospedes(ConexaoBanco &c, const Estadia &e, const QList<Hospede> &hs)
{
    // A stay keeps at least one guest.
    if (hs.isEmpty())
        return recusa(kMsgSemHospedes, Foco::Hospedes);
    return executar(
        c,
        [&] {
            // The stored count must still be what was read; it becomes the list's size, and then
            // the rows are made to match.
            if (c.executar(QStringLiteral("UPDATE WALK_IN SET QTD_ADULTOS = ? WHERE ID_WALK_IN = ? "
                                          "AND COALESCE(QTD_ADULTOS, 0) = ?")
                               + kAberta,
                           {int(hs.size()), e.id, e.pessoas})
                != 1)
                throw Parada{mudou()};
            escreverHospedes(c, e.id, hs);
        },
        feito());
}

// ---------------------------------------------------------------- nights

QList<Noite> noites(ConexaoBanco &c, qint64 idEntrada)
{
    QList<Noite> r;
    // Ordered by date, then key, so several rows on one day keep their insertion order.
    for (const Linha &l : c.lerTodas(QStringLiteral("SELECT ID_OCUPACAO, DATA, VALOR, QTD FROM OCUPACAO "
                                                    "WHERE ID_ENTRADA = ? ORDER BY DATA, ID_OCUPACAO"),
                                     {idEntrada}))
        r.append({l.inteiro(QStringLiteral("ID_OCUPACAO")), l.data(QStringLiteral("DATA")),
                  l.dinheiro(QStringLiteral("VALOR")), int(l.inteiro(QStringLiteral("QTD")))});
    return r;
}

Resultado alterarNoite(ConexaoBanco &c, const Estadia &e, const Noite &n, const QString &novoTexto,
                       const QString &antes, bool movimentos)
{
    // Changing a night's value needs the MOVIMENTOS right; the refusal is a warning with no focus.
    if (!movimentos)
        return recusa(kMsgSemDireito);
    const auto novo = Dinheiro::digitado(novoTexto, SinalDigitado::ZeroOuPositivo, VazioDigitado::Recusado).valor;
    if (!novo)
        return recusa(kMsgValorInvalido, Foco::Valor, Mensagem::Tipo::Erro);
    return executar(
        c,
        [&] {
            // The stay held open while its night changes: a check-out under
            // way elsewhere either waits for this or finds it done.
            if (!Estadias::travarAberta(c, e.id))
                throw Parada{mudou()};
            // The charge row of a motel stay receives the charge at the
            // statement and at the check-out: a value put there now would be
            // shown as changed and never charged.
            if (linhaDaCobrancaMotel(c, e.id, n.id))
                throw Parada{recusa(kMsgCobrancaMotel)};
            // Only while the night still has its read value and its stay is open; otherwise the
            // night changed since it was listed.
            if (c.executar(QStringLiteral("UPDATE OCUPACAO SET VALOR = ? WHERE ID_OCUPACAO = ? AND ID_ENTRADA = ? "
                                          "AND VALOR = ?")
                               + kEntradaAberta,
                           {novo->paraBanco(), n.id, e.id, n.valor.paraBanco()})
                != 1)
                throw Parada{mudou(kMsgDiariaMudou)};
            // The old value comes from the caller as shown on the panel, the new one as formatted
            // money.
            logar(c,
                  QStringLiteral("Alterou Valor da Diária Individual da Entrada N.º -> (") + QString::number(e.id)
                      + QStringLiteral(")"),
                  antes, QStringLiteral("R$ ") + novo->formatado());
        },
        feito());
}

Resultado incluirNoite(ConexaoBanco &c, const Estadia &e, const QDate &data, const QString &valorTexto,
                       const QDate &hoje)
{
    // Nights may fall from arrival to the later of the planned departure and today. Example:
    // arrival 1st, departure 5th, today 3rd allows 1st–5th; departure 2nd allows 1st–3rd.
    const QDate fim = (e.dataSaida.isValid() && e.dataSaida > hoje) ? e.dataSaida : hoje;
    if (!data.isValid() || !e.dataEntrada.isValid() || data < e.dataEntrada || data > fim)
        return recusa(kMsgDataForaEstadia, Foco::Data);
    // An empty value reads as a night at zero; a negative one is refused.
    const auto valor = Dinheiro::digitado(valorTexto, SinalDigitado::ZeroOuPositivo, VazioDigitado::Zero).valor;
    if (!valor)
        return recusa(kMsgValorInvalido, Foco::Valor, Mensagem::Tipo::Erro);
    return executar(
        c,
        [&] {
            // Only while the stay is still open, at its persons now.
            const Linha w = c.ler(QStringLiteral("SELECT QTD_ADULTOS FROM WALK_IN WHERE ID_WALK_IN = ?") + kAberta
                                      + QStringLiteral(" WITH LOCK"),
                                  {e.id});
            // No row: the stay was closed or cancelled since it was read.
            if (w.vazia())
                throw Parada{mudou()};
            // The night takes the stay's persons read under the lock and is flagged INCLUIDA 'S'
            // as added by hand.
            c.executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD, INCLUIDA) "
                                      "VALUES (?, ?, ?, ?, 'S')"),
                       {e.id, data, valor->paraBanco(), w.inteiro(QStringLiteral("QTD_ADULTOS"))});
        },
        feito(kMsgDiariaIncluida));
}

Resultado excluirNoite(ConexaoBanco &c, const Estadia &e, const Noite &n, bool movimentos)
{
    // Removing a night needs the MOVIMENTOS right.
    if (!movimentos)
        return recusa(kMsgSemDireito);
    return executar(
        c,
        [&] {
            if (!Estadias::travarAberta(c, e.id))
                throw Parada{mudou()};
            // The charge row read under the stay's lock: without it the next
            // night row would receive the motel charge over its own value.
            if (linhaDaCobrancaMotel(c, e.id, n.id))
                throw Parada{recusa(kMsgCobrancaMotelExcluir)};
            // Deleted only while the night still exists and its stay is open; otherwise it changed
            // elsewhere.
            if (c.executar(QStringLiteral("DELETE FROM OCUPACAO WHERE ID_OCUPACAO = ? AND ID_ENTRADA = ?")
                               + kEntradaAberta,
                           {n.id, e.id})
                != 1)
                throw Parada{mudou(kMsgDiariaMudou)};
        },
        feito(kMsgDiariaExcluida));
}

// ---------------------------------------------------------------- payment

std::optional<QString> podeAlterarForma(const Estadia &e, bool movimentos, const QDateTime &agora, const QTime &tempo)
{
    // Without the right, the means can be changed only before the departure time plus the allowed
    // duration.
    if (!movimentos && !(agora < limite(e.dataSaida, e.horaSaida, tempo)))
        return kMsgTempoForma;
    // A stay with an amount on account cannot have its means changed, right or not.
    if (!e.pagos[size_t(MeioCaixa::APrazo)].zero())
        return kMsgFormaNota;
    return std::nullopt;
}

Resultado alterarForma(ConexaoBanco &c, const Estadia &e, const std::array<QString, 7> &novos)
{
    Pagamentos::Valores antigos, valores;
    Dinheiro soma;
    // All seven typed amounts must be readable; an empty field counts as zero.
    for (int i = 0; i < 7; ++i) {
        const auto v = Dinheiro::digitado(novos[size_t(i)], SinalDigitado::ZeroOuPositivo, VazioDigitado::Zero).valor;
        if (!v)
            return recusa(kMsgValorInvalido, Foco::Valor, Mensagem::Tipo::Erro);
        valores.meio[size_t(i)] = *v;
        antigos.meio[size_t(i)] = e.pagos[size_t(i)];
        soma += *v;
    }
    // The new split must add up to what was paid. Example: 100 paid in cash accepts 60 cash and 40
    // card, refuses 60 and 30.
    if (soma != e.totalPago())
        return recusa(kMsgValorDiferente, Foco::Valor);
    if (!e.pagos[size_t(MeioCaixa::APrazo)].zero())
        return recusa(kMsgFormaNota);
    return executar(
        c,
        [&] {
            // The stay still as read: closed, same amounts, nothing on account.
            QString sql = QStringLiteral("UPDATE WALK_IN SET BAIXA = BAIXA WHERE ID_WALK_IN = ? AND BAIXA = 'S' "
                                         "AND EXCLUIDO = 'N' AND NOTA = 0");
            // A no-op write that touches the row, so one statement both checks the stay is closed,
            // not cancelled, with NOTA 0 and every means column as read, and holds the row for the
            // rest of the transaction.
            Valores v{e.id};
            for (int i = 0; i < 7; ++i) {
                sql += QStringLiteral(" AND %1 = ?").arg(Pagamentos::colunaEstadia(MeioCaixa(i)));
                v.append(e.pagos[size_t(i)].paraBanco());
            }
            // Any difference means the stay was reopened, cancelled or paid differently since it
            // was read.
            if (c.executar(sql, v) != 1)
                throw Parada{mudou()};
            // The old amounts are taken back from the register and the stay before the new ones
            // are posted; a register refusal undoes both.
            Pagamentos::estornar(c, e.id, antigos, false);
            Pagamentos::lancar(c, e.id, valores, false);
        },
        feito(kMsgValoresAlterados));
}

// ---------------------------------------------------------------- cancellation

std::optional<QString> podeCancelar(const Estadia &e, bool movimentos, const QDateTime &agora, const QTime &tempo)
{
    // Without the right, cancellation is allowed only until the arrival time plus the allowed
    // duration.
    if (!movimentos && !(agora < limite(e.dataEntrada, e.horaEntrada, tempo)))
        return kMsgTempoExcluir;
    return std::nullopt;
}

Resultado cancelar(ConexaoBanco &c, const Estadia &e, const QString &motivo)
{
    const QString razao = motivo.trimmed();
    // The trimmed reason is required and stored cut to 200 characters.
    if (razao.isEmpty())
        return recusa(kMsgInformeMotivoCancelamento, Foco::Motivo);
    return executar(
        c,
        [&] {
            // Guarded: a stay cancelled or closed meanwhile (or a retry) stops here.
            if (c.executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'S', EXCLUIDO = 'S', MOTIVO = ? "
                                          "WHERE ID_WALK_IN = ? AND BAIXA = 'N' AND EXCLUIDO = 'N'"),
                           {razao.left(200), e.id})
                != 1)
                throw Parada{mudou()};
            // The stay is read again after the guarded update for its room, its customer's name
            // and its paid columns as stored.
            const Linha w = c.ler(QStringLiteral("SELECT W.*, UH.NUMERO, C.NOME FROM WALK_IN W "
                                                 "LEFT JOIN UH ON UH.ID_UH = W.ID_UH "
                                                 "LEFT JOIN CLIENTE C ON C.ID_CLIENTE = W.ID_CLIENTE "
                                                 "WHERE W.ID_WALK_IN = ?"),
                                  {e.id});
            // Stock comes back only for bought-in products, which were lowered.
            c.executar(QStringLiteral("UPDATE PRODUTOS_SERVICOS P SET ESTOQUE = ESTOQUE + COALESCE((SELECT SUM(D.QTD) "
                                      "FROM DESPESA_UH D WHERE D.ID_ENTRADA = ? AND D.ID_P_S = P.ID_P_S), 0) "
                                      "WHERE P.FAB_PROPRIA <> 'S' AND EXISTS (SELECT 1 FROM DESPESA_UH D "
                                      "WHERE D.ID_ENTRADA = ? AND D.ID_P_S = P.ID_P_S)"),
                       {e.id, e.id});
            // Guests and vehicles of the stay are closed with it.
            c.executar(QStringLiteral("UPDATE HOSPEDE SET BAIXA = 'S' WHERE ID_ENTRADA = ?"), {e.id});
            c.executar(QStringLiteral("UPDATE VEICULO SET BAIXA = 'S' WHERE ID_ENTRADA = ?"), {e.id});
            // The room takes its state without the stay while still occupied
            // (a room in maintenance stays so).
            c.executar(QStringLiteral("UPDATE UH SET SITUACAO = ") + EstadoUH::kSqlSituacaoDerivada
                           + QStringLiteral(" WHERE UH.ID_UH = ? AND UH.SITUACAO = 'O'"),
                       {Relogio::hoje(), w.inteiro(QStringLiteral("ID_UH"))});
            // Every means before APrazo is refunded as stored; the on-account amount is not.
            Pagamentos::Valores devolver;
            for (int i = 0; i < int(MeioCaixa::APrazo); ++i)
                devolver.meio[size_t(i)] = w.dinheiro(Pagamentos::colunaEstadia(MeioCaixa(i)));
            const Dinheiro total = devolver.total();
            // The refund goes back through the register; a refusal there undoes the whole
            // cancellation.
            Pagamentos::estornar(c, e.id, devolver, false);
            // ADIANTADO drops by the refund but never below zero. Example: ADIANTADO 50 and refund
            // 80 subtract 50, leaving 0.
            if (!total.zero())
                c.executar(QStringLiteral("UPDATE WALK_IN SET ADIANTADO = ADIANTADO - MINVALUE(ADIANTADO, ?) "
                                          "WHERE ID_WALK_IN = ?"),
                           {total.paraBanco(), e.id});
            // The log names the stay, its customer and its room as stored.
            logar(c, QStringLiteral("Excluiu Entrada de Hóspede -> Código ") + QString::number(e.id)
                         + QStringLiteral(" (") + w.texto(QStringLiteral("NOME")) + QStringLiteral(" - ")
                         + w.texto(QStringLiteral("NUMERO")) + QStringLiteral(")"));
        },
        feito(kMsgEntradaExcluida));
}

// ---------------------------------------------------------------- invoice flag

Resultado alternarNF(ConexaoBanco &c, const Estadia &e)
{
    // "N" becomes "S"; any other stored value becomes "N".
    const QString novo = e.nf == QLatin1String("N") ? QStringLiteral("S") : QStringLiteral("N");
    return executar(
        c,
        [&] {
            // Guarded on the flag as read, so two workstations flipping it at once do not undo
            // each other silently.
            if (c.executar(QStringLiteral("UPDATE WALK_IN SET NF = ? WHERE ID_WALK_IN = ? AND NF = ?"),
                           {novo, e.id, e.nf})
                != 1)
                throw Parada{mudou()};
        },
        feito());
}

// ---------------------------------------------------------------- customer

std::optional<QString> podeAlterarCliente(const Estadia &e)
{
    // Only an open stay can change customer.
    if (!e.aberta())
        return kMsgClienteSoAberta;
    return std::nullopt;
}

namespace {
std::optional<QString> situacaoCliente(ConexaoBanco &c, qint64 idCliente)
{
    // No row means the customer was not found; its EXCLUIDO code decides the refusal.
    const Linha l = c.ler(QStringLiteral("SELECT EXCLUIDO FROM CLIENTE WHERE ID_CLIENTE = ?"), {idCliente});
    if (l.vazia())
        return kMsgSelecioneCliente;
    const QString s = l.texto(QStringLiteral("EXCLUIDO"));
    // "R" is a restriction and "S" a negativation; any other code lets the customer be chosen.
    if (s == QLatin1String("R"))
        return kMsgClienteRestricao;
    if (s == QLatin1String("S"))
        return kMsgClienteNegativacao;
    return std::nullopt;
}
} // namespace

Resultado alterarCliente(ConexaoBanco &c, const Estadia &e, qint64 idCliente, const QString &textoSeletor)
{
    // State, selection and standing are checked before the transaction; the write tests standing
    // again.
    if (const auto r = podeAlterarCliente(e))
        return recusa(*r);
    if (idCliente <= 0)
        return recusa(kMsgSelecioneCliente, Foco::Cliente);
    if (const auto r = situacaoCliente(c, idCliente))
        return recusa(*r, Foco::Cliente);
    return executar(
        c,
        [&] {
            // The customer's standing is tested again by the write itself.
            if (c.executar(QStringLiteral("UPDATE WALK_IN SET ID_CLIENTE = ? WHERE ID_WALK_IN = ? AND ID_CLIENTE = ?")
                               + kAberta
                               + QStringLiteral(" AND EXISTS (SELECT 1 FROM CLIENTE C WHERE C.ID_CLIENTE = ? "
                                                "AND C.EXCLUIDO = 'N')"),
                           {idCliente, e.id, e.idCliente, idCliente})
                != 1) {
                // The guarded write failed: the customer's standing is read again to name the
                // reason; if it is still fine, the stay itself changed.
                if (const auto r = situacaoCliente(c, idCliente))
                    throw Parada{recusa(*r, Foco::Cliente)};
                throw Parada{mudou()};
            }
            // The log keeps the old customer's stored name and the new one as the selector shows
            // it.
            logar(c,
                  QStringLiteral("Alterou Cliente Responsável da Entrada N.º -> (") + QString::number(e.id)
                      + QStringLiteral(")"),
                  QStringLiteral("De: ") + e.cliente, QStringLiteral("Para: ") + textoSeletor);
        },
        feito(kMsgClienteAlterado));
}

} // namespace Correcoes
