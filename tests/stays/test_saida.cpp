// The check-out rules: the amount due and the question of the check-out
// start, the items to give back, and the confirmation as one transaction
// (means booked into the shift and the stay, deposit and boleto as
// withdrawals, the on-account bill, the closed rows, the room to cleaning,
// the log), its refusals that leave everything as it was, and two
// workstations closing the same stay at the same moment.
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "core/Diarias.h"
#include "finance/Notas.h"
#include "stays/Saida.h"
#include "support/TelasTeste.h"

#include <QThread>
#include <atomic>
#include <functional>

namespace {

// Tests the check-out flow of Saida against a real database. SetUp seeds one room type, one
// occupied room and one customer, and fixes the clock at 11:30 on kHoje. The helpers insert stays
// and read the open shift and a stay back as "|"-joined formatted strings, so one comparison
// checks many columns. The tests run iniciar and calcular, which only read, and then confirmar,
// checking both what it returns and what it wrote, including that each refusal writes nothing. The
// concurrency tests open extra ConexaoBanco connections on QThreads to the same database path and
// use definirAntesDeConfirmar hooks so one transaction holds the stay while the other runs.
const QDate kHoje(2026, 3, 12);
// Check-out moment handed to every Saida call; it equals the time SetUp gives Relogio, so the
// computed amounts and the HORA_SAIDA written both use 11:30.
const QDateTime kSaida(kHoje, QTime(11, 30, 0));

// Parses a money literal in the screens' format, comma for decimals and dot for thousands as in
// "1.600,00", into the Dinheiro the API compares.
Dinheiro reais(const char *t) { return Dinheiro::deTextoOuErro(QString::fromUtf8(t)); }

// Fixture whose SetUp fills tipo, uh and cliente, which every stay built by the helpers points at;
// each test starts from these three rows.
class SaidaTeste : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        // Fixed before any row is written so everything reading Relogio sees the check-out time;
        // TearDown releases it so later fixtures get the real clock.
        Relogio::definir(QDateTime(kHoje, QTime(11, 30, 0)));
        // Room type LX; the motel test reads P1 150 as the initial period price and P2 20 as the
        // price of each additional hour.
        tipo = banco()
                   .valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV, P1, P2, P3) VALUES ('LUXO', 'LX', "
                                         "150, 20, 90) RETURNING ID_TIPO_UH"))
                   .toLongLong();
        // Room 101 starts with SITUACAO 'O'; a confirmed check-out is expected to turn it to 'M'
        // with MANUTENCAO 'Limpeza', and no refusal may do so.
        uh = banco()
                 .valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO, SITUACAO) VALUES (?, '101', 'O') "
                                       "RETURNING ID_UH"),
                        {tipo})
                 .toLongLong();
        // The doubled quote stores ANA D'ÁVILA; fechamento passes names with the same apostrophe
        // in cliente and obs, and the tests read them back unchanged from OBS and the log.
        cliente = banco()
                      .valor(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, CNPJ_CPF) VALUES ('ANA D''ÁVILA', "
                                            "'F', '') RETURNING ID_CLIENTE"))
                      .toLongLong();
    }
    void TearDown() override
    {
        // Released before the base teardown, mirroring SetUp, which sets it after the base SetUp.
        Relogio::liberar();
        TelasTeste::TearDown();
    }

    // Opens a shift: DATA_FECHA is left null, which is how caixa() finds it, and ATUAL and
    // VALOR_ABERT both start at the given amount. With the default 100,00 every snapshot starts
    // "100,00|…"; the concurrency tests open with 0,00 so ATUAL ends up equal to what was booked.
    qint64 abrirCaixa(const char *atual = "100,00")
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, ATUAL, VALOR_ABERT) "
                                  "VALUES (?, '08:00', 'ADMIN', ?, ?) RETURNING ID_CAIXA"),
                   {kHoje, reais(atual).paraBanco(), reais(atual).paraBanco()})
            .toLongLong();
    }

    // A hotel stay of two nights of 150,00, a guest, a vehicle and the given
    // consumption (unit value, paid) and advance.
    qint64 estadia(QList<QPair<const char *, bool>> consumo = {{"33,00", false}}, const char *adiantado = "0,00")
    {
        // Arrived two days before kHoje at 14:00, due out kHoje at 12:00, daily rate 150, still
        // open (BAIXA 'N'), with the advance given.
        const qint64 id = banco()
                              .valor(QStringLiteral("INSERT INTO WALK_IN (DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, "
                                                    "HORA_SAIDA, ID_CLIENTE, ID_UH, QTD_ADULTOS, VALOR_DIARIA, BAIXA, "
                                                    "ADIANTADO, OBS) VALUES (?, '14:00', ?, '12:00', ?, ?, 2, 150, "
                                                    "'N', ?, 'VISTA MAR') RETURNING ID_WALK_IN"),
                                     {kHoje.addDays(-2), kHoje, cliente, uh, reais(adiantado).paraBanco()})
                              .toLongLong();
        // Nights kHoje-2 and kHoje-1 (i-2 gives -2 then -1), each 150, making the 300,00 base of
        // every default total.
        for (int i = 0; i < 2; ++i)
            banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, 150, 2)"),
                             {id, kHoje.addDays(i - 2)});
        // One line per pair with QTD 1; the default single unpaid 33,00 makes the usual total
        // 333,00.
        for (const auto &[valor, pago] : consumo)
            banco().executar(QStringLiteral("INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT, DATA, PAGO) "
                                            "VALUES (?, 0, 1, ?, ?, ?)"),
                             {id, reais(valor).paraBanco(), kHoje, pago ? "S" : "N"});
        // Guest and vehicle rows without BAIXA; the cash test finds them 'N' on an untouched stay
        // and 'S' once its own stay is closed.
        banco().executar(QStringLiteral("INSERT INTO HOSPEDE (ID_ENTRADA, NOME) VALUES (?, 'ANA D''ÁVILA')"), {id});
        banco().executar(QStringLiteral("INSERT INTO VEICULO (ID_ENTRADA, MODELO, PLACA) VALUES (?, 'GOL', 'ABC1234')"),
                         {id});
        return id;
    }

    // Fills everything confirmar needs except the means and the discount. restante is the amount
    // the clerk was shown, which confirmar checks against a fresh computation, as the
    // ValorAlterado test shows.
    Saida::Fechamento fechamento(qint64 id, Dinheiro restante)
    {
        Saida::Fechamento f;
        f.idEntrada = id;
        f.restante = restante;
        f.saida = kSaida;
        f.obs = QStringLiteral("SAIU CEDO D'ÁVILA");
        f.cliente = QStringLiteral("ANA D'ÁVILA");
        f.uh = QStringLiteral("101 / LX");
        f.usuario = QStringLiteral("ADMIN");
        return f;
    }

    // The open shift's balances: "ATUAL|CARTAO|DEBVISA|MASTER|DEBMASTER|HIPER|CHEQUE|NOTAS".
    QString caixa()
    {
        // Reads the shift with no closing date; each test keeps at most one such shift at a time.
        const Linha l = banco().ler(QStringLiteral("SELECT ATUAL, ATUAL_CARTAO, ATUAL_DEBVISA, ATUAL_MASTER, "
                                                   "ATUAL_DEBMASTER, ATUAL_HIPER, ATUAL_CHEQUE, ATUAL_NOTAS FROM CAIXA "
                                                   "WHERE DATA_FECHA IS NULL"));
        QStringList r;
        // Formats the columns in SELECT order, so the string follows the layout documented above.
        for (int i = 0; i < l.registro().count(); ++i)
            r << Dinheiro::deVariant(l.valor(i)).formatado();
        return r.join(QLatin1Char('|'));
    }
    // The stay: "BAIXA|DINHEIRO|VISA|DEBVISA|MASTER|DEBMASTER|HIPER|CHEQUE|NOTA|FORMA_PAG".
    QString estado(qint64 id)
    {
        // Reads one stay's closing columns by its ID.
        const Linha l = banco().ler(QStringLiteral("SELECT BAIXA, DINHEIRO, VISA, DEBVISA, MASTER, DEBMASTER, HIPER, "
                                                   "CHEQUE, NOTA, FORMA_PAG FROM WALK_IN WHERE ID_WALK_IN = ?"),
                                    {id});
        // BAIXA first and FORMA_PAG last; an untouched stay has an empty FORMA_PAG, hence the
        // trailing "|" in "N|0,00|…|".
        QStringList r{l.texto(QStringLiteral("BAIXA"))};
        for (const char *c : {"DINHEIRO", "VISA", "DEBVISA", "MASTER", "DEBMASTER", "HIPER", "CHEQUE", "NOTA"})
            r << l.dinheiro(QString::fromLatin1(c)).formatado();
        r << l.texto(QStringLiteral("FORMA_PAG"));
        return r.join(QLatin1Char('|'));
    }

    // The server's posting on a connection of its own and the check-out on
    // this one at the same moment: whoever goes first holds the stay until
    // its commit, a moment after the other one started.
    void aoMesmoTempo(bool postagemPrimeiro, const std::function<void(ConexaoBanco &)> &postar,
                      const std::function<void()> &sair)
    {
        // Set by the hook inside the holding transaction just before its commit; the other side
        // spins on it so it starts only while the stay is held.
        std::atomic<bool> segurando{false};
        // The 700 ms sleep keeps the holder's commit back, so the other side reaches the stay
        // while it is still locked and has to wait.
        const auto segurar = [&] {
            segurando = true;
            QThread::msleep(700);
        };
        // The path lets the thread open its own connection, named "Servidor", to the same
        // database.
        const QString caminho = banco().caminho();
        QThread *servidor = QThread::create([&] {
            ConexaoBanco c(QStringLiteral("Servidor"), caminho);
            c.conectar();
            // When the posting holds, the hook goes on the server's connection; otherwise the
            // thread spins until the check-out's hook has fired.
            if (postagemPrimeiro)
                c.definirAntesDeConfirmar(segurar);
            else
                while (!segurando)
                    QThread::yieldCurrentThread();
            postar(c);
            c.desconectar();
        });
        // When the check-out holds, its hook is set on this connection before the thread starts,
        // so the thread cannot miss it.
        if (!postagemPrimeiro)
            banco().definirAntesDeConfirmar(segurar);
        servidor->start();
        // Check-out only after the posting sits inside its held commit, so confirmar runs against
        // a stay already locked by the posting.
        if (postagemPrimeiro)
            while (!segurando)
                QThread::yieldCurrentThread();
        sair();
        // Cleared right after sair returns, so later confirmar calls in the same test run without
        // the hook and its delay.
        banco().definirAntesDeConfirmar({});
        // Joined before returning because postar writes into the caller's locals through
        // references.
        servidor->wait();
        delete servidor;
    }

    // Filled by SetUp; read by the helpers and by the tests that add standards or room rows.
    qint64 tipo = 0, uh = 0, cliente = 0;
};

TEST_F(SaidaTeste, ValorRestanteEPerguntaDaSaida)
{
    // Total 300,00 of nights + 33,00 = 333,00; restante = 333,00 − 100,00 advance = 233,00.
    const qint64 id = estadia({{"33,00", false}}, "100,00");
    const Saida::Inicio i = Saida::iniciar(banco(), id, kSaida);
    EXPECT_EQ(i.conta.total, reais("333,00"));
    EXPECT_EQ(i.conta.restante, reais("233,00"));
    // The question uses \r as its line break and is matched exactly, spacing included.
    EXPECT_EQ(i.pergunta, QStringLiteral("---TOTAL---\rValor Total da Estadia: R$ 333,00\rPagamento Adiantado: R$ "
                                         "100,00\rDespesas e Consumos Pagos: R$0,00\r\rConfirmar Saída de Hóspede?\r"
                                         "Valor Restante a ser Recebido é de ::: R$ 233,00 :::"));
    // Nothing is written by the start.
    EXPECT_EQ(estado(id), QStringLiteral("N|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"));

    // A line paid at once is in the total and in the advance: not charged twice.
    struct Caso {
        // Each case builds a fresh stay from these inputs and compares calcular's three amounts as
        // formatted text.
        QList<QPair<const char *, bool>> consumo;
        const char *adiantado;
        const char *total, *pagos, *restante;
    } casos[] = {
        {{{"33,00", false}, {"20,00", true}}, "20,00", "353,00", "20,00", "333,00"},
        {{}, "300,00", "300,00", "0,00", "0,00"},
        {{}, "350,00", "300,00", "0,00", "-50,00"},
    };
    // Case 1: 300 + 33 + 20 = 353 total, the paid 20,00 counted in consumoPago, restante 353 − 20
    // advance = 333, so the paid line is not subtracted again. Case 2: an advance equal to the
    // nights leaves 0,00. Case 3: an advance of 350 leaves −50,00, not clamped to zero.
    for (const Caso &c : casos) {
        const Saida::Conta k = Saida::calcular(banco(), estadia(c.consumo, c.adiantado), kSaida);
        EXPECT_EQ(k.total.formatado(), QString::fromUtf8(c.total));
        EXPECT_EQ(k.consumoPago.formatado(), QString::fromUtf8(c.pagos));
        EXPECT_EQ(k.restante.formatado(), QString::fromUtf8(c.restante));
    }
    // iniciar still builds the question with the negative amount; the refusal of such a stay comes
    // only at confirmar, as the ValorMaior case shows.
    const qint64 negativo = estadia({}, "350,00");
    EXPECT_TRUE(Saida::iniciar(banco(), negativo, kSaida)
                    .pergunta.endsWith(QStringLiteral("Valor Restante a ser Recebido é de ::: R$ -50,00 :::")));
}

TEST_F(SaidaTeste, ItensADevolverContraOPadraoDaUH)
{
    const qint64 id = estadia();
    // Inserts a catalogue item and returns its ID; LENÇOL checks that non-Latin-1 text survives
    // the round trip.
    const auto item = [&](const char *nome) {
        return banco()
            .valor(QStringLiteral("INSERT INTO ITEM (DESCRICAO) VALUES (?) RETURNING ID_ITEM"), {QString::fromUtf8(nome)})
            .toLongLong();
    };
    const qint64 toalha = item("TOALHA"), controle = item("CONTROLE"), lencol = item("LENÇOL");
    // Standard: 2 towels for the type, 1 remote for the room, 2 sheets for the type.
    banco().executar(QStringLiteral("INSERT INTO PADRAO_ITEM (ID_TIPO_UH, ID_ITEM, QTD) VALUES (?, ?, 2)"), {tipo, toalha});
    banco().executar(QStringLiteral("INSERT INTO PADRAO_UH (ID_UH, ID_ITEM, QTD) VALUES (?, ?, 1)"), {uh, controle});
    banco().executar(QStringLiteral("INSERT INTO PADRAO_ITEM (ID_TIPO_UH, ID_ITEM, QTD) VALUES (?, ?, 2)"), {tipo, lencol});
    const qint64 travesseiro = item("TRAVESSEIRO"); // no standard at all
    // Given: 2 + 1 = 3 towels against a standard of 2 → 1 to return; 1 remote against the room's 1
    // and 2 sheets against the type's 2 → nothing; 2 pillows with no standard → all 2. Standards
    // therefore come from both PADRAO_ITEM by type and PADRAO_UH by room.
    for (auto [i, q] : {QPair<qint64, int>{toalha, 2}, {toalha, 1}, {controle, 1}, {lencol, 2}, {travesseiro, 2}})
        banco().executar(QStringLiteral("INSERT INTO ITEM_ENTRADA (ID_ENTRADA, ID_ITEM, QTD) VALUES (?, ?, ?)"),
                         {id, i, q});
    const QString itens = Saida::textoItens(Saida::itensDevolver(banco(), id));
    EXPECT_EQ(itens, QStringLiteral("\r\rObs.: O Hóspede terá que devolver os Itens Abaixo:\r- TOALHA (1)\r"
                                    "- TRAVESSEIRO (2)\r"));
    // The start appends the same items text right after the ":::" closing the amount line.
    EXPECT_TRUE(Saida::iniciar(banco(), id, kSaida).pergunta.endsWith(QStringLiteral(":::") + itens));
    // An empty list yields an empty string, which is why the first test's question ends at ":::".
    EXPECT_EQ(Saida::textoItens({}), QString());
}

TEST_F(SaidaTeste, SaidaEmDinheiroFechaTudoNumaTransacao)
{
    abrirCaixa();
    // 300 + 33 + 10 − 100 advance = 243,00 due, all paid in cash.
    const qint64 id = estadia({{"33,00", false}, {"10,00", false}}, "100,00");
    // Same customer and room; every check below on it must stay as the helper left it.
    const qint64 outra = estadia(); // another stay: nothing of it changes
    Saida::Fechamento f = fechamento(id, reais("243,00"));
    f.pagamento.valores[MeioCaixa::Dinheiro] = reais("243,00");
    const Saida::Resultado r = Saida::confirmar(banco(), f);
    ASSERT_TRUE(r.fechada()) << r.mensagem.toStdString();
    EXPECT_FALSE(r.notasPendentes);
    EXPECT_TRUE(r.avisos.isEmpty());
    // Cash goes into ATUAL: 100,00 opening + 243,00 = 343,00; the other means are untouched.
    EXPECT_EQ(caixa(), QStringLiteral("343,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00"));
    EXPECT_EQ(estado(id), QStringLiteral("S|243,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|Dinheiro"));
    const Linha w = banco().ler(QStringLiteral("SELECT DATA_SAIDA, HORA_SAIDA, OBS, USUARIO FROM WALK_IN "
                                               "WHERE ID_WALK_IN = ?"),
                                {id});
    EXPECT_EQ(w.data(QStringLiteral("DATA_SAIDA")), kHoje);
    EXPECT_EQ(w.hora(QStringLiteral("HORA_SAIDA")), QTime(11, 30));
    EXPECT_EQ(w.texto(QStringLiteral("OBS")), QStringLiteral("SAIU CEDO D'ÁVILA"));
    EXPECT_EQ(w.texto(QStringLiteral("USUARIO")), QStringLiteral("ADMIN"));
    // Closing sets BAIXA 'S' on the closed stay's guests and vehicles and only on them.
    for (const char *t : {"HOSPEDE", "VEICULO"}) {
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_ENTRADA = ? AND BAIXA = 'S'").arg(t), {id}), 1);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_ENTRADA = ? AND BAIXA = 'N'").arg(t), {outra}),
                  1);
    }
    // Both unpaid lines of the closed stay become paid; the other stay's line stays unpaid.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH WHERE ID_ENTRADA = ? AND PAGO = 'S'"), {id}), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH WHERE ID_ENTRADA = ? AND PAGO = 'N'"), {outra}), 1);
    const Linha q = banco().ler(QStringLiteral("SELECT SITUACAO, MANUTENCAO FROM UH WHERE ID_UH = ?"), {uh});
    EXPECT_EQ(q.texto(QStringLiteral("SITUACAO")) + QLatin1Char('|') + q.texto(QStringLiteral("MANUTENCAO")),
              QStringLiteral("M|Limpeza"));
    // logs() yields "user|text" lines; exactly one line, naming the stay's ID, cliente and uh from
    // the Fechamento.
    EXPECT_EQ(logs(), QStringList{QStringLiteral("ADMIN|Registrou Saída de Hóspede -> Código %1 (ANA D'ÁVILA - 101 / LX)")
                                      .arg(id)});
    // Nothing on account and no deposit or boleto, so no bill and no withdrawal are written.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NOTA")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RET_CAIXA")), 0);
}

TEST_F(SaidaTeste, VariosMeiosEAPrazoComNotaEAviso)
{
    abrirCaixa();
    const qint64 id = estadia({{"33,00", false}}, "0,00");
    // Advances already in the stay's columns stay there; the check-out adds to them.
    banco().executar(QStringLiteral("UPDATE WALK_IN SET VISA = 10 WHERE ID_WALK_IN = ?"), {id});
    Saida::Fechamento f = fechamento(id, reais("333,00"));
    // 333,00 − 3,00 discount = 330,00 = 100 + 20 + 30 + 40 + 50 + 40 + 50, the sum of the means
    // below, so the payment matches.
    f.desconto = reais("3,00");
    f.pagamento.valores[MeioCaixa::CreditoVisa] = reais("100,00");
    f.pagamento.valores[MeioCaixa::DebitoVisa] = reais("20,00");
    f.pagamento.valores[MeioCaixa::CreditoMaster] = reais("30,00");
    f.pagamento.valores[MeioCaixa::DebitoMaster] = reais("40,00");
    f.pagamento.valores[MeioCaixa::Hipercard] = reais("50,00");
    f.pagamento.valores[MeioCaixa::PixChq] = reais("40,00");
    f.pagamento.valores[MeioCaixa::APrazo] = reais("50,00");
    const Saida::Resultado r = Saida::confirmar(banco(), f);
    ASSERT_TRUE(r.fechada()) << r.mensagem.toStdString();
    // Nothing in cash, so ATUAL stays 100,00; each card goes to its own balance, PixChq into
    // CHEQUE and APrazo's 50,00 into NOTAS.
    EXPECT_EQ(caixa(), QStringLiteral("100,00|100,00|20,00|30,00|40,00|50,00|40,00|50,00"));
    // More than one means gives FORMA_PAG "Diversas"; the discount is stored separately, in
    // DESCONTO.
    EXPECT_EQ(estado(id), QStringLiteral("S|0,00|110,00|20,00|30,00|40,00|50,00|40,00|50,00|Diversas"));
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT DESCONTO FROM WALK_IN WHERE ID_WALK_IN = ?"), {id})
                  .dinheiro(QStringLiteral("DESCONTO")),
              reais("3,00"));
    // One open bill of the amount left on account; its means wait for the settlement.
    const Linha n = banco().ler(QStringLiteral("SELECT ID_NOTA, VALOR, PAGO, DINHEIRO + VISA + DEBVISA + MASTER + "
                                               "DEBMASTER + HIPER + CHEQUE + DEPOSITO AS MEIOS FROM NOTA WHERE "
                                               "ID_ENTRADA = ?"),
                                {id});
    EXPECT_EQ(n.inteiro(QStringLiteral("ID_NOTA")), r.idNota);
    EXPECT_EQ(n.dinheiro(QStringLiteral("VALOR")), reais("50,00"));
    EXPECT_EQ(n.texto(QStringLiteral("PAGO")), QStringLiteral("N"));
    // All of the bill's means are still zero, so the sum equals an empty Dinheiro.
    EXPECT_EQ(n.dinheiro(QStringLiteral("MEIOS")), Dinheiro());
    // Set because this customer now has an open bill, the one just written.
    EXPECT_TRUE(r.notasPendentes);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NOTA")), 1);

    // The customer's next check-out warns of the bill still open.
    const qint64 proxima = estadia({}, "300,00");
    const Saida::Resultado r2 = Saida::confirmar(banco(), fechamento(proxima, Dinheiro()));
    ASSERT_TRUE(r2.fechada());
    // Still true because the first bill is still open, for the same customer.
    EXPECT_TRUE(r2.notasPendentes);
    // With nothing paid at check-out FORMA_PAG stays empty.
    EXPECT_EQ(estado(proxima), QStringLiteral("S|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"));

    // Settled later with the debit cards: the bill's means add up to its VALOR.
    Notas::Pagamento p;
    p[Notas::MeioNota::DebitoVisa] = reais("20,00");
    p[Notas::MeioNota::DebitoMaster] = reais("30,00");
    // The settlement goes through DM->Conexao, not through banco(), and must report the bill as
    // settled.
    ASSERT_TRUE(Notas::baixar(DM->Conexao, r.idNota, p).baixada());
    EXPECT_EQ(banco()
                  .ler(QStringLiteral("SELECT DINHEIRO + VISA + DEBVISA + MASTER + DEBMASTER + HIPER + CHEQUE + "
                                      "DEPOSITO AS MEIOS FROM NOTA WHERE ID_NOTA = ?"),
                       {r.idNota})
                  .dinheiro(QStringLiteral("MEIOS")),
              reais("50,00"));
    // The settlement moves 50,00 out of NOTAS into the debit balances: DEBVISA 20 → 40 and
    // DEBMASTER 40 → 70.
    EXPECT_EQ(caixa(), QStringLiteral("100,00|100,00|40,00|30,00|70,00|50,00|40,00|0,00"));
}

TEST_F(SaidaTeste, DepositoEBoletoNaoPassamPeloDinheiro)
{
    abrirCaixa();
    struct Caso {
        bool deposito;
        QString descricao, aviso;
    } casos[] = {
        {true, QStringLiteral("Pagamento de Hospedagem - Depósito em Conta"),
         QStringLiteral("Retirada Automática de Deposito Realizada com Sucesso!")},
        {false, QStringLiteral("Pagamento de Hospedagem - Boleto Bancário"),
         QStringLiteral("Retirada Automática de Boleto Realizada com Sucesso!")},
    };
    for (const Caso &c : casos) {
        // Both cases share one open shift, so the log and withdrawals are cleared first and the
        // aggregates below describe only this case's row.
        banco().executar(QStringLiteral("DELETE FROM LOG"));
        banco().executar(QStringLiteral("DELETE FROM RET_CAIXA"));
        // 300,00 − 220,00 advance = 80,00 due, all by deposit or boleto.
        const qint64 id = estadia({}, "220,00");
        Saida::Fechamento f = fechamento(id, reais("80,00"));
        (c.deposito ? f.pagamento.valores.deposito : f.pagamento.boleto) = reais("80,00");
        const Saida::Resultado r = Saida::confirmar(banco(), f);
        ASSERT_TRUE(r.fechada()) << r.mensagem.toStdString();
        EXPECT_EQ(r.avisos, QStringList{c.aviso});
        // ATUAL ends at its opening 100,00 although a withdrawal of type Dinheiro is recorded
        // below, and the stay's DINHEIRO stays zero.
        EXPECT_EQ(caixa(), QStringLiteral("100,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00"));
        EXPECT_EQ(estado(id), QStringLiteral("S|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|")
                                  + (c.deposito ? QStringLiteral("Depósito em Conta") : QStringLiteral("Boleto Bancário")));
        const Linha ret = banco().ler(QStringLiteral("SELECT COUNT(*) AS N, MAX(VALOR) AS VALOR, MAX(DESCRICAO) AS D, "
                                                     "MAX(TIPO) AS TIPO, MAX(USUARIO) AS U, MAX(DATA_RET) AS DIA "
                                                     "FROM RET_CAIXA"));
        EXPECT_EQ(ret.inteiro(QStringLiteral("N")), 1);
        EXPECT_EQ(ret.dinheiro(QStringLiteral("VALOR")), reais("80,00"));
        EXPECT_EQ(ret.texto(QStringLiteral("D")), c.descricao);
        EXPECT_EQ(ret.texto(QStringLiteral("TIPO")), QStringLiteral("Dinheiro"));
        EXPECT_EQ(ret.texto(QStringLiteral("U")), QStringLiteral("ADMIN"));
        EXPECT_EQ(ret.data(QStringLiteral("DIA")), kHoje);
        // The withdrawal is logged before the check-out, and its text carries the amount and the
        // description written to RET_CAIXA.
        EXPECT_EQ(logs(), (QStringList{QStringLiteral("ADMIN|Retirou 80,00 do Caixa em Dinheiro! (") + c.descricao
                                           + QLatin1Char(')'),
                                       QStringLiteral("ADMIN|Registrou Saída de Hóspede -> Código %1 (ANA D'ÁVILA - "
                                                      "101 / LX)")
                                           .arg(id)}));
    }
}

TEST_F(SaidaTeste, RecusasNaoGravamNada)
{
    // One stay serves every case: restante 233,00 = 333,00 − 100,00, and it can be reused only
    // because each refusal leaves it open.
    const qint64 id = estadia({{"33,00", false}}, "100,00");
    struct Caso {
        const char *nome;
        std::function<void(Saida::Fechamento &)> preparar;
        bool caixaAberto;
        Saida::Resultado::Situacao situacao;
        QString mensagem;
    } casos[] = {
        {"adiantado maior", [](Saida::Fechamento &f) { f.restante = reais("-50,00"); }, true,
         Saida::Resultado::Situacao::ValorMaior, QStringLiteral("Valor Pago está Maior que a Estadia! Adicione Despesas!")},
        {"soma menor", [](Saida::Fechamento &f) { f.pagamento.valores[MeioCaixa::Dinheiro] = reais("200,00"); }, true,
         Saida::Resultado::Situacao::ValorDiferente, QStringLiteral("Valor Informado Diferente do Valor Restante!")},
        {"troco em cartão",
         [](Saida::Fechamento &f) {
             // 233 + 20 = 253, more than due: the excess is not taken as change, the payment
             // counts as different.
             f.pagamento.valores[MeioCaixa::Dinheiro] = reais("233,00");
             f.pagamento.valores[MeioCaixa::CreditoVisa] = reais("20,00");
         },
         true, Saida::Resultado::Situacao::ValorDiferente, QStringLiteral("Valor Informado Diferente do Valor Restante!")},
        {"valor negativo",
         [](Saida::Fechamento &f) {
             // 253 − 20 sums to exactly 233,00, yet the negative value alone is refused as
             // ValorInvalido.
             f.pagamento.valores[MeioCaixa::Dinheiro] = reais("253,00");
             f.pagamento.valores[MeioCaixa::CreditoVisa] = reais("-20,00");
         },
         true, Saida::Resultado::Situacao::ValorInvalido,
         QStringLiteral("Valor Inválido! Informe os Valores em Reais, como 1.234,56.")},
        {"cartão sem caixa", [](Saida::Fechamento &f) { f.pagamento.valores[MeioCaixa::CreditoVisa] = reais("233,00"); },
         false, Saida::Resultado::Situacao::SemCaixa,
         QStringLiteral("Necessário Abrir o Caixa para Funcionamento do Sistema!")},
        {"boleto sem caixa", [](Saida::Fechamento &f) { f.pagamento.boleto = reais("233,00"); }, false,
         Saida::Resultado::Situacao::SemCaixa, QStringLiteral("Necessário Abrir o Caixa para Funcionamento do Sistema!")},
        {"a prazo sem caixa", [](Saida::Fechamento &f) { f.pagamento.valores[MeioCaixa::APrazo] = reais("233,00"); },
         false, Saida::Resultado::Situacao::SemCaixa,
         QStringLiteral("Necessário Abrir o Caixa para Funcionamento do Sistema!")},
    };
    // The shift is deleted and reopened only for cases that need it, so the three SemCaixa cases
    // see no open shift.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco().executar(QStringLiteral("DELETE FROM CAIXA"));
        if (c.caixaAberto)
            abrirCaixa();
        Saida::Fechamento f = fechamento(id, reais("233,00"));
        c.preparar(f);
        const Saida::Resultado r = Saida::confirmar(banco(), f);
        EXPECT_EQ(r.situacao, c.situacao);
        EXPECT_EQ(r.mensagem, c.mensagem);
        // After each refusal the stay is still open with no means and no FORMA_PAG, and no bill,
        // withdrawal, paid line, room change or log exists.
        EXPECT_EQ(estado(id), QStringLiteral("N|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"));
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH WHERE PAGO = 'S'")), 0);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NOTA")), 0);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RET_CAIXA")), 0);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM UH WHERE SITUACAO = 'M'")), 0);
        EXPECT_EQ(logs(), QStringList());
        // Only with a shift open can its balances be compared; they must be the opening values.
        if (c.caixaAberto) {
            EXPECT_EQ(caixa(), QStringLiteral("100,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00"));
        }
    }
}

TEST_F(SaidaTeste, ConsumoLancadoDepoisDaPerguntaNaoEhMarcadoPagoSemCobranca)
{
    abrirCaixa();
    const qint64 id = estadia({{"33,00", false}}, "100,00");
    const Saida::Inicio inicio = Saida::iniciar(banco(), id, kSaida);
    // The amount the clerk sees before the extra line arrives.
    ASSERT_EQ(inicio.conta.restante, reais("233,00"));
    // A restaurant terminal charges a line while the clerk is at the payment screen.
    banco().executar(QStringLiteral("INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT, DATA) "
                                    "VALUES (?, 0, 2, 12.5, ?)"),
                     {id, kHoje});
    Saida::Fechamento f = fechamento(id, inicio.conta.restante);
    f.pagamento.valores[MeioCaixa::Dinheiro] = reais("233,00");
    // The payment matches the stale 233,00 but not the fresh 233 + 25 = 258,00, so confirmar
    // refuses and returns the fresh conta.
    Saida::Resultado r = Saida::confirmar(banco(), f);
    EXPECT_EQ(r.situacao, Saida::Resultado::Situacao::ValorAlterado);
    EXPECT_EQ(r.mensagem, QStringLiteral("Os Valores desta Entrada foram Alterados em Outra Estação! Nenhum Valor foi "
                                         "Lançado.\r\rNovo Valor Restante: R$ 258,00"));
    EXPECT_EQ(r.conta.restante, reais("258,00"));
    EXPECT_EQ(estado(id), QStringLiteral("N|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"));
    EXPECT_EQ(caixa(), QStringLiteral("100,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH WHERE PAGO = 'S'")), 0);

    // With the new amount the check-out goes through and settles both lines.
    f.restante = r.conta.restante;
    f.pagamento.valores[MeioCaixa::Dinheiro] = reais("258,00");
    r = Saida::confirmar(banco(), f);
    ASSERT_TRUE(r.fechada()) << r.mensagem.toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH WHERE ID_ENTRADA = ? AND PAGO = 'S'"), {id}), 2);
    // 100,00 + 258,00 = 358,00, and both lines, old and new, are marked paid.
    EXPECT_EQ(caixa(), QStringLiteral("358,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00"));
}

TEST_F(SaidaTeste, EstadiaJaFechadaOuCanceladaNaoLancaNada)
{
    abrirCaixa();
    // A stay closed elsewhere (BAIXA) and one cancelled (EXCLUIDO) are refused alike.
    for (const char *coluna : {"BAIXA", "EXCLUIDO"}) {
        const qint64 id = estadia();
        banco().executar(QStringLiteral("UPDATE WALK_IN SET %1 = 'S' WHERE ID_WALK_IN = ?").arg(QLatin1String(coluna)),
                         {id});
        Saida::Fechamento f = fechamento(id, reais("333,00"));
        f.pagamento.valores[MeioCaixa::Dinheiro] = reais("333,00");
        const Saida::Resultado r = Saida::confirmar(banco(), f);
        EXPECT_EQ(r.situacao, Saida::Resultado::Situacao::JaFechada);
        EXPECT_EQ(r.mensagem, QStringLiteral("Esta Entrada já foi Fechada em Outra Estação! Nenhum Valor foi Lançado."));
        EXPECT_EQ(caixa(), QStringLiteral("100,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00"));
        // Read raw as a string, so an untouched column is expected as "0.00".
        EXPECT_EQ(banco().valor(QStringLiteral("SELECT DINHEIRO FROM WALK_IN WHERE ID_WALK_IN = ?"), {id}).toString(),
                  QStringLiteral("0.00"));
    }
    // The payment screen's discount is kept only while the stay is open.
    const qint64 fechada = estadia();
    // A closed stay with a discount of 7 already stored.
    banco().executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'S', DESCONTO = 7 WHERE ID_WALK_IN = ?"), {fechada});
    // gravarAjuste refuses on a closed stay, leaves DESCONTO at 7 and logs nothing.
    EXPECT_FALSE(Saida::gravarAjuste(banco(), fechada, Dinheiro(), Dinheiro()));
    EXPECT_EQ(Saida::lerDesconto(banco(), fechada), reais("7,00"));
    EXPECT_EQ(logs(), QStringList());
}

TEST_F(SaidaTeste, MotelGravaACobrancaUmaVezNaSaida)
{
    // Switches the computation to hourly periods for this test only.
    parametro(QStringLiteral("MODO_MOTEL"), QStringLiteral("S"));
    abrirCaixa();
    // Arrived at 08:00 with the initial period (P1 150,00, two hours); leaves
    // at 11:30: one hour and a half over the period, two additional hours of 20,00.
    const qint64 id = banco()
                          .valor(QStringLiteral("INSERT INTO WALK_IN (DATA_ENTRADA, HORA_ENTRADA, ID_CLIENTE, ID_UH, "
                                                "QTD_ADULTOS, VALOR_DIARIA) VALUES (?, '08:00', ?, ?, 1, 150) "
                                                "RETURNING ID_WALK_IN"),
                                 {kHoje, cliente, uh})
                          .toLongLong();
    // One occupation row of the period's 150,00, ADICIONAL left empty.
    banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, 150, 1)"),
                     {id, kHoje});
    banco().executar(QStringLiteral("INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT, DATA) "
                                    "VALUES (?, 0, 1, 10, ?)"),
                     {id, kHoje});
    // 08:00 to 11:30 is 3,5 h: 2 h period + 1,5 h over, counted as 2 additional hours × 20,00 =
    // 40,00; 150 + 40 + 10 of the line = 200,00.
    const Saida::Inicio i = Saida::iniciar(banco(), id, kSaida);
    EXPECT_EQ(i.conta.horasAdicionais, 2);
    EXPECT_EQ(i.conta.total, reais("200,00"));
    // The start writes nothing.
    const auto ocupacao = [&] {
        QStringList r;
        for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT VALOR, ADICIONAL FROM OCUPACAO WHERE "
                                                              "ID_ENTRADA = ?"),
                                               {id}))
            r << l.dinheiro(QStringLiteral("VALOR")).formatado() + QLatin1Char('|') + l.texto(QStringLiteral("ADICIONAL"));
        return r;
    };
    // Before confirmar the row still reads 150,00 with ADICIONAL empty.
    EXPECT_EQ(ocupacao(), QStringList{QStringLiteral("150,00|")});
    Saida::Fechamento f = fechamento(id, i.conta.restante);
    f.pagamento.valores[MeioCaixa::Dinheiro] = reais("200,00");
    ASSERT_TRUE(Saida::confirmar(banco(), f).fechada());
    // Confirmar writes the extra 40,00 into that same row, 150 + 40 = 190,00, flagged ADICIONAL
    // 'S', instead of adding a row.
    EXPECT_EQ(ocupacao(), QStringList{QStringLiteral("190,00|S")});
    // 100,00 opening + 200,00 paid in cash.
    EXPECT_EQ(caixa(), QStringLiteral("300,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00"));
}

// The server workstation, its clock already on the next day, posts the
// night of the day that is going on while the check-out of that day runs:
// one of them holds the stay while the other waits for it. Either way the
// guest pays the two nights he stayed, the amount the clerk was shown, and
// the stay keeps those two nights alone.
TEST_F(SaidaTeste, NoiteLancadaDuranteASaidaNaoECobrada)
{
    // Opened at 0,00, so ATUAL ends up equal to the cash booked by both cases.
    const qint64 turno = abrirCaixa("0,00");
    for (const bool postagemPrimeiro : {true, false}) {
        SCOPED_TRACE(postagemPrimeiro ? "a postagem segura a entrada" : "a saída segura a entrada");
        // ATUALIZACAO is reset to a single row dated kHoje before each case.
        banco().executar(QStringLiteral("DELETE FROM ATUALIZACAO"));
        banco().executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES (?)"), {kHoje});
        const qint64 id = estadia();
        // The amount the clerk sees before either side runs: the two posted nights + 33,00.
        Saida::Fechamento f = fechamento(id, Saida::calcular(banco(), id, kSaida).restante);
        ASSERT_EQ(f.restante, reais("333,00"));
        f.pagamento.valores[MeioCaixa::Dinheiro] = reais("333,00");

        QString postagem;
        Saida::Resultado r;
        aoMesmoTempo(
            postagemPrimeiro,
            [&](ConexaoBanco &c) {
                try {
                    postagem = QString::number(Diarias::lancar(c, kHoje.addDays(1)).noites);
                } catch (const ErroSistema &e) {
                    postagem = e.texto();
                }
            },
            [&] { r = Saida::confirmar(banco(), f); });

        EXPECT_TRUE(r.fechada()) << r.mensagem.toStdString();
        // Holding first, the posting writes one night; waiting for the check-out, it finds the
        // stay closed and writes none.
        EXPECT_EQ(postagem, postagemPrimeiro ? QStringLiteral("1") : QStringLiteral("0"));
        // Either way the stay ends with exactly the two nights it had, so the night posted while
        // it was held does not remain.
        EXPECT_EQ(banco().valor(QStringLiteral("SELECT LIST(DATA, '|') FROM (SELECT DATA FROM OCUPACAO "
                                               "WHERE ID_ENTRADA = ? ORDER BY DATA)"),
                                {id})
                      .toString(),
                  QStringLiteral("2026-03-10|2026-03-11"));
    }
    // Each guest's 333,00 booked once.
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT ATUAL FROM CAIXA WHERE ID_CAIXA = ?"), {turno}).dinheiro(QStringLiteral("ATUAL")),
              reais("666,00"));
}

// The server has not posted the night that ended when the guest leaves: in
// since two days ago at 14:00, the stay holds its arrival night only. The
// check-out charges the night of yesterday and posts it in its own
// transaction. The server's posting runs before the check-out, after it, or
// at the same moment, one of them holding the stay until its commit while
// the other waits, in both orders: the guest pays his two nights once, the
// amount the clerk was shown, and the stay has each night once.
TEST_F(SaidaTeste, NoiteAindaNaoLancadaECobradaUmaVezComAPostagem)
{
    const qint64 turno = abrirCaixa("0,00");
    enum class Ordem { PostagemAntes, PostagemDepois, PostagemSegura, SaidaSegura };
    const struct Caso {
        Ordem ordem;
        const char *nome;
        // Expected count reported by lancar, compared as text so an error message also shows up as
        // a mismatch.
        const char *postadas; // nights the posting writes
    } casos[] = {
        {Ordem::PostagemAntes, "a postagem antes da saída", "1"},
        {Ordem::PostagemDepois, "a postagem depois da saída", "0"},
        {Ordem::PostagemSegura, "a postagem segura a entrada", "1"},
        {Ordem::SaidaSegura, "a saída segura a entrada", "0"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        banco().executar(QStringLiteral("DELETE FROM ATUALIZACAO"));
        // ATUALIZACAO is dated yesterday, while the stay below holds only its arrival night.
        banco().executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES (?)"), {kHoje.addDays(-1)});
        const qint64 id = banco()
                              .valor(QStringLiteral("INSERT INTO WALK_IN (DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, "
                                                    "HORA_SAIDA, ID_CLIENTE, ID_UH, QTD_ADULTOS, VALOR_DIARIA, BAIXA) "
                                                    "VALUES (?, '14:00', ?, '12:00', ?, ?, 2, 200, 'N') "
                                                    "RETURNING ID_WALK_IN"),
                                     {kHoje.addDays(-2), kHoje, cliente, uh})
                              .toLongLong();
        // Only the arrival night, kHoje-2, at 200 for 2 people.
        banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, 200, 2)"),
                         {id, kHoje.addDays(-2)});
        // The amount the payment screen shows, computed before the posting.
        Saida::Fechamento f = fechamento(id, Saida::calcular(banco(), id, kSaida).restante);
        // 400,00 = two nights of 200, so calcular already includes the unposted night of
        // yesterday.
        ASSERT_EQ(f.restante, reais("400,00"));
        f.pagamento.valores[MeioCaixa::Dinheiro] = reais("400,00");

        QString postadas;
        // Posting for kHoje; a thrown ErroSistema becomes the reported text.
        const auto postar = [&](ConexaoBanco &c) {
            try {
                postadas = QString::number(Diarias::lancar(c, kHoje).noites);
            } catch (const ErroSistema &e) {
                postadas = e.texto();
            }
        };
        Saida::Resultado r;
        // The two sequential orders run on the fixture's own connection, one call after the other.
        if (caso.ordem == Ordem::PostagemAntes) {
            postar(banco());
            r = Saida::confirmar(banco(), f);
        } else if (caso.ordem == Ordem::PostagemDepois) {
            r = Saida::confirmar(banco(), f);
            postar(banco());
        } else {
            // The other two orders use aoMesmoTempo, the posting holding first or waiting for the
            // check-out.
            aoMesmoTempo(caso.ordem == Ordem::PostagemSegura, postar, [&] { r = Saida::confirmar(banco(), f); });
        }

        EXPECT_TRUE(r.fechada()) << r.mensagem.toStdString();
        // The posting writes yesterday's night only while the stay is still open: before the
        // check-out or while holding it first.
        EXPECT_EQ(postadas, QString::fromLatin1(caso.postadas));
        // In every order each night appears once at 200.00 for 2 people, whichever side wrote it.
        EXPECT_EQ(banco().valor(QStringLiteral("SELECT LIST(DATA || ' ' || VALOR || ' ' || QTD, '|') FROM (SELECT "
                                               "DATA, VALOR, QTD FROM OCUPACAO WHERE ID_ENTRADA = ? ORDER BY DATA)"),
                                {id})
                      .toString(),
                  QStringLiteral("2026-03-10 200.00 2|2026-03-11 200.00 2"));
        EXPECT_EQ(estado(id), QStringLiteral("S|400,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|Dinheiro"));
    }
    // Each guest's 400,00 booked once.
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT ATUAL FROM CAIXA WHERE ID_CAIXA = ?"), {turno}).dinheiro(QStringLiteral("ATUAL")),
              reais("1.600,00"));
}

// Two workstations confirm the check-out of the same stay at the same moment,
// each on its own connection: one closes it, the other books nothing.
TEST_F(SaidaTeste, DuasEstacoesFechamAMesmaEstadiaUmaVez)
{
    const qint64 turno = abrirCaixa("0,00");
    // The same race runs over 8 stays to give the collision more chances.
    constexpr int kEstadias = 8;
    QList<qint64> ids;
    for (int i = 0; i < kEstadias; ++i)
        ids << estadia({{"33,00", false}}, "100,00");
    const QString caminho = banco().caminho();
    // One result list per station, filled in stay order.
    QList<QStringList> resultados(2);
    std::atomic<int> prontas{0};
    QList<QThread *> estacoes;
    for (int e = 0; e < 2; ++e) {
        estacoes << QThread::create([&, e] {
            ConexaoBanco c(QStringLiteral("Estacao%1").arg(e), caminho);
            c.conectar();
            for (int i = 0; i < kEstadias; ++i) {
                // Barrier: each station counts itself in and spins until both have reached 2 × (i
                // + 1), so both call confirmar on stay i together.
                ++prontas;
                while (prontas < 2 * (i + 1))
                    QThread::yieldCurrentThread();
                Saida::Fechamento f = fechamento(ids[i], reais("233,00"));
                f.usuario = QStringLiteral("ESTACAO%1").arg(e);
                // Both stations pay the same way, 200,00 in cash + 33,00 on account = 233,00.
                f.pagamento.valores[MeioCaixa::Dinheiro] = reais("200,00");
                f.pagamento.valores[MeioCaixa::APrazo] = reais("33,00");
                try {
                    // The situation is stored as its number and an exception as its text, so any
                    // failure shows up in the comparison below.
                    resultados[e] << QString::number(int(Saida::confirmar(c, f).situacao));
                } catch (const ErroSistema &erro) {
                    resultados[e] << erro.texto();
                }
            }
            c.desconectar();
        });
        estacoes.last()->start();
    }
    for (QThread *t : estacoes) {
        t->wait();
        delete t;
    }
    for (int i = 0; i < kEstadias; ++i) {
        QStringList par{resultados[0].value(i), resultados[1].value(i)};
        // Sorted because which station wins varies from run to run; only the pair of outcomes is
        // checked.
        par.sort();
        EXPECT_EQ(par, (QStringList{QString::number(int(Saida::Resultado::Situacao::Fechada)),
                                    QString::number(int(Saida::Resultado::Situacao::JaFechada))}))
            << "estadia " << i;
        // Sections 0 to 8 leave out FORMA_PAG: each stay holds one station's 200,00 cash and 33,00
        // on account.
        EXPECT_EQ(estado(ids[i]).section(QLatin1Char('|'), 0, 8),
                  QStringLiteral("S|200,00|0,00|0,00|0,00|0,00|0,00|0,00|33,00"));
        // One bill per stay, so the losing station wrote none.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM NOTA WHERE ID_ENTRADA = ?"), {ids[i]}), 1);
    }
    // Every stay booked once: 8 x 200,00 in cash and 8 x 33,00 on account.
    EXPECT_EQ(banco()
                  .ler(QStringLiteral("SELECT ATUAL, ATUAL_NOTAS FROM CAIXA WHERE ID_CAIXA = ?"), {turno})
                  .dinheiro(QStringLiteral("ATUAL")),
              reais("1.600,00"));
    // 8 × 33,00 = 264,00 on account.
    EXPECT_EQ(banco()
                  .ler(QStringLiteral("SELECT ATUAL_NOTAS FROM CAIXA WHERE ID_CAIXA = ?"), {turno})
                  .dinheiro(QStringLiteral("ATUAL_NOTAS")),
              reais("264,00"));
    // One check-out log per stay, 8 in all.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO STARTING WITH 'Registrou Saída'")),
              kEstadias);
}

} // namespace
