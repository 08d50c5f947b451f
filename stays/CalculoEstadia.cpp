/*
 * Computes what a stay costs and writes a motel stay's charge row. Hotel stays charge nights: a
 * new stay counts them from its dates, an existing one from its OCUPACAO rows via
 * `noitesCobradas`. Motel stays charge their rate plus P2 for each hour past the initial period or
 * past the end of the overnight. `calcular` picks the branch from `Estadia::motel`, adds the
 * consumption and, for a hotel, splits the total per person. The write side keeps the motel charge
 * in the first OCUPACAO row of the stay; `repreciarMotelAberta` checks the stay first without a
 * lock, then again under a lock, before it rewrites or inserts that row.
 */
#include "stays/CalculoEstadia.h"

#include "base/Parametros.h"
#include "base/UnitDM.h"

namespace CalculoEstadia {

namespace {

// An invalid time counts as zero seconds, so an unset initial period makes any stay exceed it.
qint64 segundosDoDia(const QTime &t) { return t.isValid() ? QTime(0, 0).secsTo(t) : 0; }

// Whole hours, plus one when the remainder is longer than the tolerance's
// minutes and seconds (its hours do not count; an equal remainder adds nothing).
int horasCobradas(qint64 excesso, const QTime &tolerancia)
{
    if (excesso <= 0)
        return 0;
    // Only the tolerance's minutes and seconds count: with a tolerance of 0:15 (900 s), an excess
    // of 8400 s gives 2 whole hours, and its 1200 s remainder is above 900, so the result is 3.
    const qint64 tol = segundosDoDia(tolerancia) % 3600;
    int horas = int(excesso / 3600);
    if (excesso % 3600 > tol)
        ++horas;
    return horas;
}

// The end of the overnight that began with the arrival: the first
// TERMINO_PERNOITE at or after it (same day for an arrival after midnight).
QDateTime fimPernoite(const QDateTime &chegada, const QTime &termino)
{
    // An arrival at 22:00 with TERMINO_PERNOITE at 12:00 ends at 12:00 the next day; an arrival at
    // 03:00 ends at 12:00 the same day; an arrival at exactly 12:00 rolls over to the next day.
    QDateTime fim(chegada.date(), termino);
    if (chegada.time() >= termino)
        fim = fim.addDays(1);
    return fim;
}

// An arrival after midnight up to DESCONSIDERAR_PERNOITE, that moment
// included, still counts as overnight: for the offer of "Pernoite" and for
// its charge alike.
bool madrugadaDoPernoite(const QTime &chegada, const ConfigMotel &c) { return chegada <= c.desconsiderarPernoite; }

// Rounds half away from zero to the cent: 100.00 / 3 is 10000 cents, giving q 3333 and r 1; since
// 2 < 3, the result is 33.33. For 100.01 / 2, r is 1 and 2 >= 2, so the result is 50.01. `partes`
// must not be zero.
Dinheiro dividir(Dinheiro total, int partes)
{
    const qint64 c = total.centavos();
    qint64 q = c / partes;
    const qint64 r = c % partes;
    if (2 * (r < 0 ? -r : r) >= partes)
        q += c < 0 ? -1 : 1;
    return Dinheiro::deCentavos(q);
}

} // namespace

TaxasTipo lerTaxas(ConexaoBanco &conexao, qint64 idUH)
{
    const Linha l = conexao.ler(
        QStringLiteral("SELECT T.P1, T.P2, T.P3, T.P4, T.P1MIN, T.P2MIN, T.P3MIN, T.P4MIN "
                       "FROM UH JOIN TIPO_UH T ON T.ID_TIPO_UH = UH.ID_TIPO_UH WHERE UH.ID_UH = ?"),
        {idUH});
    TaxasTipo t;
    // Index i holds column P(i+1) and P(i+1)MIN, so p[0] is P1 and p[2] is P3.
    for (int i = 0; i < 4; ++i) {
        t.p[i] = l.dinheiro(QStringLiteral("P%1").arg(i + 1));
        t.minimo[i] = l.dinheiro(QStringLiteral("P%1MIN").arg(i + 1));
    }
    return t;
}

TaxaPessoas taxaParaPessoas(const TaxasTipo &t, int pessoas, bool motel, bool pernoiteMarcado)
{
    if (pessoas < 1 || pessoas > 4)
        return {};
    TaxaPessoas r{t.p[pessoas - 1], t.minimo[pessoas - 1]};
    // Only the rate switches to P3; the floor stays P1MIN.
    if (pessoas == 1 && motel && pernoiteMarcado)
        r.diaria = t.p[2];
    return r;
}

int noitesHotel(const QDate &entrada, const QDate &saida)
{
    // From the 10th to the 13th is 3 nights; the same day, or a departure before the arrival,
    // gives 1.
    const qint64 n = entrada.daysTo(saida);
    return n < 1 ? 1 : int(n);
}

NoitesCobradas noitesCobradas(ConexaoBanco &c, qint64 idEntrada, const QDate &diaSaida)
{
    NoitesCobradas r;
    QSet<QDate> datas;
    bool primeira = true;
    for (const Linha &l : c.lerTodas(QStringLiteral("SELECT ID_OCUPACAO, DATA, VALOR, INCLUIDA FROM OCUPACAO "
                                                    "WHERE ID_ENTRADA = ? ORDER BY ID_OCUPACAO"),
                                     {idEntrada})) {
        const QDate data = l.data(QStringLiteral("DATA"));
        // Every row's date is gathered, whether charged or left out, and the whole set is handed
        // to Diarias::naoLancadas.
        datas.insert(data);
        // A night the desk added is charged as added, whatever its date.
        const bool incluida = l.texto(QStringLiteral("INCLUIDA")) == QLatin1String("S");
        // With `diaSaida` on the 15th and rows dated the 13th, 14th and 15th, the 13th is charged
        // as the first row, the 14th because it is earlier, and the 15th is left out unless it has
        // INCLUIDA 'S'.
        const bool cobrada = primeira || incluida || !diaSaida.isValid() || !data.isValid() || data < diaSaida;
        primeira = false;
        if (!cobrada) {
            r.naoCobradas.append({l.inteiro(QStringLiteral("ID_OCUPACAO")), data, l.dinheiro(QStringLiteral("VALOR"))});
            continue;
        }
        ++r.quantidade;
        r.total += l.dinheiro(QStringLiteral("VALOR"));
    }
    // Nights not posted yet are looked for only when a departure day is given; each one adds to
    // both the count and the total.
    if (diaSaida.isValid())
        r.aLancar = Diarias::naoLancadas(c, idEntrada, diaSaida, datas);
    for (const Diarias::Noite &n : r.aLancar) {
        ++r.quantidade;
        r.total += n.valor;
    }
    return r;
}

ConfigMotel ConfigMotel::deParametros()
{
    const TParametros &p = tParametros();
    ConfigMotel c;
    c.tempoInicial = p.hora(QStringLiteral("TEMPO_INICIAL"));
    c.inicioPernoite = p.hora(QStringLiteral("INICIO_PERNOITE"));
    c.terminoPernoite = p.hora(QStringLiteral("TERMINO_PERNOITE"));
    c.desconsiderarPernoite = p.hora(QStringLiteral("DESCONSIDERAR_PERNOITE"));
    c.toleranciaSaida = p.hora(QStringLiteral("TOLERANCIA_SAIDA"));
    // Index 0 is unused because QDate::dayOfWeek returns 1 (Monday) to 7 (Sunday).
    static const char *const dias[8] = {nullptr,           "PERNOITE_SEGUNDA", "PERNOITE_TERCA",
                                        "PERNOITE_QUARTA", "PERNOITE_QUINTA",  "PERNOITE_SEXTA",
                                        "PERNOITE_SABADO", "PERNOITE_DOMINGO"};
    c.pernoiteDia[0] = false;
    for (int d = 1; d <= 7; ++d)
        c.pernoiteDia[d] = p.sim(QString::fromLatin1(dias[d]));
    return c;
}

int horasAdicionais(const QDateTime &chegada, const QDateTime &saida, Dinheiro diaria, const TaxasTipo &t,
                    const ConfigMotel &c)
{
    const Dinheiro p1 = t.p[0];
    const Dinheiro p3 = t.p[2];
    const qint64 duracao = qAbs(chegada.secsTo(saida));
    const qint64 inicial = segundosDoDia(c.tempoInicial);
    const QDateTime fim = fimPernoite(chegada, c.terminoPernoite);

    // The kind of stay is told by comparing the rate with P1 and P3; a rate equal to neither gets
    // no additional hours. The initial period counts as passed only when the duration is strictly
    // longer than it.
    const bool passouInicial = duracao > inicial && diaria == p1;
    const bool passouPernoite = saida > fim && diaria == p3;
    if (!passouInicial && !passouPernoite)
        return 0;

    const bool outroDia = chegada.date() != saida.date();
    qint64 excesso = 0;
    // An overnight that began on another day, or in the early hours it covers, counts its excess
    // from the overnight's end: arrival Monday 22:00, end Tuesday 12:00, departure Tuesday 14:30
    // gives 9000 s, which is 3 hours with a tolerance of 0:15. Otherwise an initial-period stay
    // counts from the end of the initial period: arrival 23:00 and departure 02:00 with a 2:00
    // initial period gives 3600 s, which is 1 hour.
    if ((outroDia || madrugadaDoPernoite(chegada.time(), c)) && passouPernoite)
        excesso = fim.secsTo(saida);
    else if (outroDia || diaria == p1)
        excesso = duracao - inicial;
    return horasCobradas(excesso, c.toleranciaSaida);
}

CobrancaMotel cobrancaMotel(const QDateTime &chegada, const QDateTime &saida, Dinheiro diaria, const TaxasTipo &t,
                            const ConfigMotel &c)
{
    CobrancaMotel m;
    m.horas = horasAdicionais(chegada, saida, diaria, t, c);
    // Each additional hour is charged at P2, and the total is the rate plus that amount.
    m.adicional = t.p[1] * m.horas;
    m.total = diaria + m.adicional;
    return m;
}

Pernoite decidirPernoite(const QDateTime &chegada, std::optional<Dinheiro> diariaGravada, const TaxasTipo &t,
                         const ConfigMotel &c, bool jaCarregou)
{
    const QTime h = chegada.time();
    // The overnight window starts at INICIO_PERNOITE and wraps past midnight up to
    // DESCONSIDERAR_PERNOITE.
    const bool naJanela = h >= c.inicioPernoite || madrugadaDoPernoite(h, c);
    const int dia = chegada.date().dayOfWeek();
    const bool gravadaPernoite = diariaGravada.has_value() && *diariaGravada == t.p[2];
    Pernoite r;
    // A stored P3 rate shows the box whatever the arrival time or weekday, so an existing
    // overnight keeps it.
    r.visivel = (naJanela && dia >= 1 && dia <= 7 && c.pernoiteDia[dia]) || gravadaPernoite;
    // The box is ticked only for a stored P3 rate not loaded before; a new stay never starts
    // ticked.
    r.marcar = r.visivel && !jaCarregou && gravadaPernoite;
    return r;
}

Dinheiro valorLinhaConsumo(qint64 qtd, Dinheiro valorUnit, Dinheiro taxaPercentual)
{
    const Dinheiro bruto = valorUnit * qtd;
    // The fee's cents are passed as the percent scaled by 100, so a fee of 10.00 is passed as
    // 1000.
    return bruto + bruto.percentual(taxaPercentual.centavos());
}

Dinheiro totalConsumo(ConexaoBanco &c, qint64 idEntrada)
{
    Dinheiro total;
    const QList<Linha> linhas =
        c.lerTodas(QStringLiteral("SELECT QTD, VALOR_UNIT, TAXA FROM DESPESA_UH WHERE ID_ENTRADA = ?"), {idEntrada});
    for (const Linha &l : linhas)
        total += valorLinhaConsumo(l.inteiro(QStringLiteral("QTD")), l.dinheiro(QStringLiteral("VALOR_UNIT")),
                                   l.dinheiro(QStringLiteral("TAXA")));
    return total;
}

Resultado calcular(ConexaoBanco &c, const Estadia &e)
{
    Resultado v;
    if (!e.motel) {
        if (e.nova) {
            // A new hotel stay charges its rate for each night between the dates; an existing one
            // charges the rows `noitesCobradas` selects for `diaNoites`.
            v.noites = noitesHotel(e.chegada.date(), e.saida.date());
            v.totalDiarias = e.diaria * v.noites;
        } else {
            const NoitesCobradas n = noitesCobradas(c, e.idEntrada, e.diaNoites);
            v.noites = n.quantidade;
            v.totalDiarias = n.total;
        }
        v.cobranca = v.totalDiarias;
    } else {
        const CobrancaMotel m = cobrancaMotel(e.chegada, e.saida, e.diaria, e.taxas, e.motelConfig);
        v.horasAdicionais = m.horas;
        // A new motel stay's additional hours are not charged; an existing one pays its rate, the
        // additional value and any other night rows.
        v.totalDiarias = e.nova ? Dinheiro() : m.adicional;
        if (!e.nova && e.idEntrada > 0)
            v.outrasNoites = outrasNoitesMotel(c, e.idEntrada);
        v.cobranca = v.totalDiarias + e.diaria + v.outrasNoites;
    }
    // Stored lines are read only for a saved stay; lines still held by the form are added in
    // either case.
    v.consumo = (e.idEntrada > 0 ? totalConsumo(c, e.idEntrada) : Dinheiro()) + e.consumoPendente;
    v.total = v.cobranca + v.consumo;
    // The per-person share is filled only for hotel stays with at least one person.
    if (!e.motel && e.pessoas >= 1)
        v.porPessoa = dividir(v.total, e.pessoas);
    return v;
}

qint64 linhaCobrancaMotel(ConexaoBanco &c, qint64 idEntrada)
{
    const QVariant id = c.valor(QStringLiteral("SELECT MIN(ID_OCUPACAO) FROM OCUPACAO WHERE ID_ENTRADA = ?"), {idEntrada});
    // With no rows, MIN yields NULL, which is returned as 0.
    return id.isValid() && !id.isNull() ? id.toLongLong() : 0;
}

bool gravarCobrancaMotel(ConexaoBanco &c, qint64 idEntrada, Dinheiro diaria, Dinheiro adicional)
{
    // Finding the first row and updating it share one transaction; the result is true only when
    // exactly one row changed. ADICIONAL is set to 'S' when there is an additional value and NULL
    // otherwise.
    return c.emTransacao([&] {
        const qint64 id = linhaCobrancaMotel(c, idEntrada);
        if (id == 0)
            return false;
        return c.executar(QStringLiteral("UPDATE OCUPACAO SET VALOR = ?, ADICIONAL = ? WHERE ID_OCUPACAO = ?"),
                          {(diaria + adicional).paraBanco(),
                           adicional.zero() ? QVariant() : QVariant(QStringLiteral("S")), id})
            == 1;
    });
}

void inserirCobrancaMotel(ConexaoBanco &c, qint64 idEntrada, const QDate &data, qint64 pessoas, Dinheiro diaria,
                          Dinheiro adicional)
{
    c.executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD, ADICIONAL) VALUES (?, ?, ?, ?, ?)"),
               {idEntrada, data, (diaria + adicional).paraBanco(), pessoas,
                adicional.zero() ? QVariant() : QVariant(QStringLiteral("S"))});
}

Dinheiro outrasNoitesMotel(ConexaoBanco &c, qint64 idEntrada)
{
    // Every row after the lowest ID_OCUPACAO counts, which is every row except the charge row.
    return c.ler(QStringLiteral("SELECT SUM(O.VALOR) AS TOTAL FROM OCUPACAO O WHERE O.ID_ENTRADA = ? AND O.ID_OCUPACAO > "
                                "(SELECT MIN(P.ID_OCUPACAO) FROM OCUPACAO P WHERE P.ID_ENTRADA = ?)"),
                 {idEntrada, idEntrada})
        .dinheiro(QStringLiteral("TOTAL"));
}

bool repreciarMotelAberta(ConexaoBanco &c, qint64 idEntrada, const QDateTime &momento)
{
    // A plain read does not wait for a row another desk holds.
    const auto aberta = [](const Linha &w) {
        return !w.vazia() && w.texto(QStringLiteral("BAIXA")) == QLatin1String("N")
               && w.texto(QStringLiteral("EXCLUIDO")) == QLatin1String("N");
    };
    // This unlocked pre-check returns false at once for a closed or cancelled stay, without
    // waiting for the row lock.
    if (!aberta(c.ler(QStringLiteral("SELECT BAIXA, EXCLUIDO FROM WALK_IN WHERE ID_WALK_IN = ?"), {idEntrada})))
        return false;
    return c.emTransacao([&] {
        // The row is read again under the lock because the stay may have closed since the unlocked
        // read.
        const Linha w = c.ler(QStringLiteral("SELECT BAIXA, EXCLUIDO, ID_UH, DATA_ENTRADA, HORA_ENTRADA, VALOR_DIARIA, "
                                             "QTD_ADULTOS FROM WALK_IN WHERE ID_WALK_IN = ? WITH LOCK"),
                              {idEntrada});
        if (!aberta(w))
            return false;
        const Dinheiro diaria = w.dinheiro(QStringLiteral("VALOR_DIARIA"));
        const QDateTime chegada(w.data(QStringLiteral("DATA_ENTRADA")), w.hora(QStringLiteral("HORA_ENTRADA")));
        const CobrancaMotel m = cobrancaMotel(chegada, momento, diaria, lerTaxas(c, w.inteiro(QStringLiteral("ID_UH"))),
                                              ConfigMotel::deParametros());
        // When the stay has no night row left, the update finds nothing to change and a new charge
        // row is inserted instead.
        if (gravarCobrancaMotel(c, idEntrada, diaria, m.adicional))
            return true;
        // Its only night was removed by a correction: the charge row the
        // check-out would insert.
        inserirCobrancaMotel(c, idEntrada, chegada.date(), w.inteiro(QStringLiteral("QTD_ADULTOS")), diaria, m.adicional);
        return true;
    });
}

} // namespace CalculoEstadia
