// Reservations: the form's checks and saves, the room states they set, the
// list's period view with its free rooms, deletion and search, and two
// workstations reserving the same room and day at once.
#include "base/Janela.h"
#include "base/Relogio.h"
#include "base/TelaEdicao.h"
#include "base/Telas.h"
#include "rooms/Reservas.h"
#include "rooms/UnitCadReservas.h"
#include "rooms/UnitReservas.h"
#include "support/TelasTeste.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <future>
#include <thread>

namespace {

// SetUp sets the clock to this date at 10:00, so every date computed from kHoje and the form's
// default dates follow it.
const QDate kHoje(2026, 3, 10);

class Reservas_ : public TelasTeste {
protected:
    // Builds the base fixture first, then sets the clock. It adds one room type with rates only
    // for one and two persons (P1 100, P2 150, P3 and P4 zero), three free rooms of that type, and
    // the customer ana, not flagged.
    void SetUp() override
    {
        TelasTeste::SetUp();
        Relogio::definir(QDateTime(kHoje, QTime(10, 0)));
        tipo = banco()
                   .valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV, P1, P2, P3, P4) "
                                         "VALUES ('LUXO', 'LX', 100, 150, 0, 0) RETURNING ID_TIPO_UH"))
                   .toLongLong();
        uh101 = quarto(QStringLiteral("101"));
        uh102 = quarto(QStringLiteral("102"));
        uh103 = quarto(QStringLiteral("103"));
        ana = cliente(QStringLiteral("ANA D'ÁVILA"), QStringLiteral("N"));
    }
    // Open screens are released first, then the clock, then the base fixture.
    void TearDown() override
    {
        Telas::liberarTodas();
        Relogio::liberar();
        TelasTeste::TearDown();
    }

    // A room of the fixture's type, free ("L") unless a situation is given.
    qint64 quarto(const QString &numero, const QString &situacao = QStringLiteral("L"))
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO, SITUACAO) VALUES (?, ?, ?) RETURNING ID_UH"),
                   {tipo, numero, situacao})
            .toLongLong();
    }
    // The excluido flag is written as given: the tests use "N", "R" and "S". The reminder text is
    // empty unless given.
    qint64 cliente(const QString &nome, const QString &excluido, const QString &lembrete = {})
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, CNPJ_CPF, EXCLUIDO, LEMBRETE) "
                                  "VALUES (?, 'F', '', ?, ?) RETURNING ID_CLIENTE"),
                   {nome, excluido, lembrete})
            .toLongLong();
    }
    // A pending reservation written as the form writes it.
    qint64 reserva(qint64 uh, const QDate &de, const QDate &ate)
    {
        // Both times are 12:00, two persons, customer ana. CONFIRMADA and EXCLUIDO are left to the
        // table's defaults.
        const qint64 id = banco()
                              .valor(QStringLiteral("INSERT INTO RESERVA (DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, "
                                                    "HORA_SAIDA, ID_CLIENTE, ID_UH, QTD_PESSOAS) VALUES "
                                                    "(?, '12:00', ?, '12:00', ?, ?, 2) RETURNING ID_RESERVA"),
                                     {de, ate, ana, uh})
                              .toLongLong();
        // Day rows run from arrival to departure inclusive: today to today + 2 writes 3 rows.
        // UH.SITUACAO is left untouched, so tests set "R" themselves when they need it.
        for (QDate d = de; d <= ate; d = d.addDays(1))
            banco().executar(QStringLiteral("INSERT INTO RESERVA_UH (ID_RESERVA, DATA_ENTRADA, ID_UH) VALUES (?, ?, ?)"),
                             {id, d, uh});
        return id;
    }
    // An open stay (BAIXA "N" by default) that began three days before kHoje, with the given
    // expected departure, for ana with one adult.
    void estadia(qint64 uh, const QDate &saidaPrevista, const QString &baixa = QStringLiteral("N"))
    {
        banco().executar(QStringLiteral("INSERT INTO WALK_IN (DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, HORA_SAIDA, "
                                        "ID_CLIENTE, ID_UH, QTD_ADULTOS, BAIXA) VALUES (?, '12:00', ?, '12:00', ?, ?, 1, ?)"),
                         {kHoje.addDays(-3), saidaPrevista, ana, uh, baixa});
    }
    QString situacao(qint64 uh)
    {
        // The value is trimmed so it compares equal to a one-letter code.
        return banco().valor(QStringLiteral("SELECT SITUACAO FROM UH WHERE ID_UH = ?"), {uh}).toString().trimmed();
    }
    qint64 dias(qint64 idReserva)
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM RESERVA_UH WHERE ID_RESERVA = ?"), {idReserva});
    }
    // Builds the data without a form, for calling the check functions directly. id keeps its
    // default, so the data describes a new reservation.
    Reservas::Dados dados(qint64 uh, const QDate &de, const QDate &ate)
    {
        Reservas::Dados d;
        d.entrada = de;
        d.saida = ate;
        d.horaEntrada = d.horaSaida = QTime(12, 0);
        d.cliente = ana;
        d.uh = uh;
        d.pessoas = QStringLiteral("2");
        return d;
    }
    // The form over a hidden list, as the room map opens it for a new reservation.
    void preencher(TFrmCadReservas &f, qint64 uh, const QDate &de, const QDate &ate, const QString &pessoas = "2")
    {
        f.dtEntrada->setDate(de);
        f.dtSaida->setDate(ate);
        // Customer and room are chosen by their ids rather than by typing into the combo boxes.
        f.escolherCliente(ana);
        f.escolherUH(uh);
        f.edtPessoas->setText(pessoas);
    }

    // These are filled by SetUp; each test starts with fresh ids.
    qint64 tipo = 0, uh101 = 0, uh102 = 0, uh103 = 0, ana = 0;
};

} // namespace

TEST_F(Reservas_, EntradasRecusadasNaOrdemDaTela)
{
    // Each case breaks the first check in screen order. Customer 5 and room 1 are never created,
    // and the accepted cases show validarEntradas does not refuse them.
    struct {
        qint64 cliente, uh;
        const char *pessoas;
        int entrada, saida; // days from today
        const char *mensagem;
        Reservas::Campo foco;
    } casos[] = {
        {0, 1, "2", 0, 1, "Cliente Inválido!", Reservas::Campo::Cliente},
        {5, 0, "", 0, 1, "Unidade Habitacional (UH) Inválida!", Reservas::Campo::UH},
        {5, 1, "", 0, 1, "Quantidade de Pessoas Inválida!", Reservas::Campo::Pessoas},
        {5, 1, "0", 0, 1, "Quantidade de Pessoas Inválida!", Reservas::Campo::Pessoas},
        {5, 1, "2a", 0, 1, "Quantidade de Pessoas Inválida!", Reservas::Campo::Pessoas},
        {5, 1, "2", 3, 2, "Data de Entrada Maior que Data de Saída", Reservas::Campo::Entrada},
        {5, 1, "2", -1, 2, nullptr, Reservas::Campo::Nenhum}, // an arrival before today is no refusal
        {5, 1, "2", -3, -2, nullptr, Reservas::Campo::Nenhum},
        {5, 1, "2", 2, 2, nullptr, Reservas::Campo::Nenhum},  // one day
    };
    for (const auto &c : casos) {
        Reservas::Dados d;
        d.cliente = c.cliente;
        d.uh = c.uh;
        d.pessoas = QString::fromUtf8(c.pessoas);
        d.entrada = kHoje.addDays(c.entrada);
        d.saida = kHoje.addDays(c.saida);
        // An empty optional means the data passed. For {5, 1, "2", 3, 2}, arrival 13/03 falls
        // after departure 12/03, giving the date message with focus on Entrada.
        const auto r = Reservas::validarEntradas(d);
        if (!c.mensagem) {
            // googletest evaluates the streamed text only when the expectation fails, that is when
            // r holds a value.
            EXPECT_FALSE(r.has_value()) << r->mensagem.toStdString();
            continue;
        }
        ASSERT_TRUE(r.has_value()) << c.mensagem;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r->foco, c.foco) << c.mensagem;
    }
}

TEST_F(Reservas_, ChegadaAnteriorAHojeEAceitaComAsDemaisVerificacoes)
{
    const QString cadastrada = QStringLiteral("Reserva Cadastrada com Sucesso! Deseja Cadastrar Outra?");
    // Each call opens a fresh list in insert mode with its own form. The success prompt is
    // answered Nao so the form is not cleared; any refusal is answered Ok.
    const auto salvar = [&](qint64 uh, int de, int ate, const QString &mensagem) {
        TFrmReservas lista;
        lista.OP = QStringLiteral("I");
        TFrmCadReservas f(&lista);
        preencher(f, uh, kHoje.addDays(de), kHoje.addDays(ate));
        msg->esperar(mensagem, mensagem == cadastrada ? Mensagem::Nao : Mensagem::Ok);
        f.btnConfirmarClick();
        EXPECT_EQ(msg->pendentes(), 0) << mensagem.toStdString();
    };

    // From two days ago to today: saved with its three days; the free room
    // has a reserved day today, so it is reserved.
    salvar(uh101, -2, 0, cadastrada);
    // Only one reservation exists at this point.
    const Linha r = banco().ler(QStringLiteral("SELECT ID_RESERVA, DATA_ENTRADA, DATA_SAIDA FROM RESERVA"));
    ASSERT_FALSE(r.vazia());
    const qint64 id = r.inteiro(QStringLiteral("ID_RESERVA"));
    EXPECT_EQ(r.data(QStringLiteral("DATA_ENTRADA")), kHoje.addDays(-2));
    EXPECT_EQ(r.data(QStringLiteral("DATA_SAIDA")), kHoje);
    // From 08/03 to 10/03 inclusive: 3 day rows.
    EXPECT_EQ(dias(id), 3);
    // One of its days is today, so the free room becomes "R".
    EXPECT_EQ(situacao(uh101), QStringLiteral("R"));
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT OPERACAO FROM LOG ORDER BY ID_LOG DESC")).toString(),
              QStringLiteral("Incluiu Nova Reserva"));

    // The clash test looks at past days as at any other.
    salvar(uh101, -3, -2, Reservas::textoConflito(id));
    // An open stay still expected to leave on or after the arrival blocks it,
    // even when that departure is already past.
    estadia(uh102, kHoje.addDays(-1));
    // The stay is expected to leave on 09/03, which is on or after the 08/03 arrival, so the room
    // counts as occupied and the message carries that departure.
    salvar(uh102, -2, 1, QStringLiteral("Reserva não pode ser realizada nessa UH OCUPADA!\n\nPrevisão de Saída: 09/03/2026"));
    // A period over entirely: saved, and the free room stays free.
    salvar(uh103, -5, -4, cadastrada);
    EXPECT_EQ(situacao(uh103), QStringLiteral("L"));
    // Two saved reservations with 3 + 2 = 5 day rows; the refused attempts wrote nothing.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RESERVA")), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RESERVA_UH")), 5);
}

TEST_F(Reservas_, NovaReservaPeloFormularioGravaLinhaDiasEstadoELog)
{
    TFrmReservas lista;
    lista.OP = QStringLiteral("I");
    TFrmCadReservas f(&lista);
    // Insert mode gives this title, and the arrival time starts at 12:00.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Nova Reserva"));
    EXPECT_EQ(f.hrEntrada->time(), QTime(12, 0));
    preencher(f, uh101, kHoje, kHoje.addDays(2), QStringLiteral("2"));
    f.edtObs->setText(QStringLiteral("CAMA EXTRA D'ÁGUA"));
    msg->esperar(QStringLiteral("Reserva Cadastrada com Sucesso! Deseja Cadastrar Outra?"), Mensagem::Nao);
    f.btnConfirmarClick();
    EXPECT_EQ(msg->pendentes(), 0);

    const Linha r = banco().ler(QStringLiteral("SELECT * FROM RESERVA"));
    const qint64 id = r.inteiro(QStringLiteral("ID_RESERVA"));
    // After saving, the form shows the generated code.
    EXPECT_EQ(f.lblCodigo->text(), QString::number(id));
    EXPECT_EQ(r.data(QStringLiteral("DATA_ENTRADA")), kHoje);
    EXPECT_EQ(r.data(QStringLiteral("DATA_SAIDA")), kHoje.addDays(2));
    // A new reservation is stored pending (CONFIRMADA "N"), under user ADMIN.
    EXPECT_EQ(r.texto(QStringLiteral("CONFIRMADA")), QStringLiteral("N"));
    EXPECT_EQ(r.texto(QStringLiteral("EXCLUIDO")), QStringLiteral("N"));
    EXPECT_EQ(r.texto(QStringLiteral("USUARIO")), QStringLiteral("ADMIN"));
    // The note typed with an apostrophe is stored without it.
    EXPECT_EQ(r.texto(QStringLiteral("OBS")), QStringLiteral("CAMA EXTRA DÁGUA"));
    EXPECT_EQ(r.inteiro(QStringLiteral("QTD_PESSOAS")), 2);
    EXPECT_EQ(dias(id), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RESERVA_UH WHERE ID_RESERVA = ? AND ID_UH = ?"), {id, uh101}), 3);
    // 10/03 to 12/03 gives 3 day rows, all for room 101.
    EXPECT_EQ(situacao(uh101), QStringLiteral("R")); // free and reserved today

    const Linha log = banco().ler(QStringLiteral("SELECT OPERACAO, ANTES FROM LOG ORDER BY ID_LOG DESC"));
    EXPECT_EQ(log.texto(QStringLiteral("OPERACAO")), QStringLiteral("Incluiu Nova Reserva"));
    const QStringList linhas = log.texto(QStringLiteral("ANTES")).split(QLatin1Char('\r'));
    ASSERT_EQ(linhas.size(), 9);
    EXPECT_EQ(linhas[0], QStringLiteral("CÓDIGO: ") + QString::number(id));
    EXPECT_EQ(linhas[1], QStringLiteral("DATA CHEGADA: 10/03/2026"));
    EXPECT_EQ(linhas[3], QStringLiteral("DATA SAíDA: 12/03/2026"));
    EXPECT_EQ(linhas[7], QStringLiteral("NUM. PESSOAS: 2"));
}

// The form typed from top to bottom: Enter goes over the fields as they
// read (arrival date and time, departure date and time, customer, room,
// persons, note) and reaches the buttons only after them. A customer and a
// room chosen by their names typed and Enter leave the focus on the next
// field: the persons typed go to their box and F10 saves the reservation.
TEST_F(Reservas_, DigitadaDeCimaParaBaixoComEnter)
{
    TFrmReservas lista;
    lista.OP = QStringLiteral("I");
    TFrmCadReservas f(&lista);
    f.show();
    ativar(&f);
    QCoreApplication::processEvents();
    const QList<QWidget *> campos{f.dtEntrada, f.hrEntrada, f.dtSaida, f.hrSaida,
                                  f.cbCliente, f.cbUH,      f.edtPessoas, f.edtObs};
    // Follows Enter from the arrival date and collects each widget that takes focus. The path must
    // be the eight fields in order, then the confirm button.
    const QList<QWidget *> caminho = caminhoDoFoco(f.dtEntrada, Qt::Key_Return);
    EXPECT_EQ(caminho, campos + QList<QWidget *>{f.btnConfirmar}) << nomes(caminho).toStdString();
    // Each field must also come after the previous one in reading position on screen.
    for (int i = 1; i < campos.size(); ++i)
        EXPECT_TRUE(depoisNaLeitura(campos[i - 1], campos[i])) << i;

    f.cbCliente->setFocus();
    // Typing a name and pressing Enter picks the customer and moves focus to the room box; the
    // room and persons follow the same way.
    digitar(focado(), QStringLiteral("ANA"));
    tecla(focado(), Qt::Key_Return);
    ASSERT_EQ(focado(), f.cbUH);
    digitar(focado(), QStringLiteral("101"));
    tecla(focado(), Qt::Key_Return);
    ASSERT_EQ(focado(), f.edtPessoas);
    digitar(focado(), QStringLiteral("2"));
    msg->esperar(QStringLiteral("Reserva Cadastrada com Sucesso! Deseja Cadastrar Outra?"), Mensagem::Nao);
    // The F10 entry of the shortcut menu saves the reservation with the typed customer, room and
    // persons.
    acaoAtalho(f.menuAtalhos, QStringLiteral("|| Confirmar Reserva - (F10) ||"))->trigger();
    EXPECT_EQ(msg->pendentes(), 0);
    const Linha r = banco().ler(QStringLiteral("SELECT ID_CLIENTE, ID_UH, QTD_PESSOAS FROM RESERVA"));
    EXPECT_EQ(r.inteiro(QStringLiteral("ID_CLIENTE")), ana);
    EXPECT_EQ(r.inteiro(QStringLiteral("ID_UH")), uh101);
    EXPECT_EQ(r.inteiro(QStringLiteral("QTD_PESSOAS")), 2);
}

TEST_F(Reservas_, CadastrarOutraLimpaOFormulario)
{
    TFrmReservas lista;
    lista.OP = QStringLiteral("I");
    TFrmCadReservas f(&lista);
    preencher(f, uh102, kHoje.addDays(5), kHoje.addDays(6));
    // Answering Sim clears the form for another reservation: the arrival returns to today, the
    // room to index 0 and persons to empty.
    msg->esperar(QStringLiteral("Reserva Cadastrada com Sucesso! Deseja Cadastrar Outra?"), Mensagem::Sim);
    f.btnConfirmarClick();
    EXPECT_EQ(f.dtEntrada->date(), kHoje);
    EXPECT_EQ(f.cbUH->currentIndex(), 0);
    EXPECT_TRUE(f.edtPessoas->text().isEmpty());
    // The saved reservation starts on 15/03 and holds no day today, so the room keeps "L".
    EXPECT_EQ(situacao(uh102), QStringLiteral("L")); // a later arrival leaves the room free
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RESERVA")), 1);
}

TEST_F(Reservas_, ConflitoEOcupacaoRecusamSemGravar)
{
    // The existing reservation holds 20/03 to 22/03 on 101. The stay in 102 is expected to leave
    // on 14/03, and 103 is marked "O" with no stay.
    const qint64 existente = reserva(uh101, kHoje.addDays(10), kHoje.addDays(12));
    estadia(uh102, kHoje.addDays(4));
    banco().executar(QStringLiteral("UPDATE UH SET SITUACAO = 'O' WHERE ID_UH = ?"), {uh103});
    // 22 to 24 and 18 to 20 each share one day with the existing reservation. An arrival on 14/03,
    // the stay's departure day, is blocked with that date. Room 103 is refused with no departure
    // shown.
    struct {
        qint64 *uh;
        int de, ate;
        QString mensagem;
    } casos[] = {
        {&uh101, 12, 14, Reservas::textoConflito(existente)},
        {&uh101, 8, 10, Reservas::textoConflito(existente)},
        {&uh102, 4, 5, QStringLiteral("Reserva não pode ser realizada nessa UH OCUPADA!\n\nPrevisão de Saída: 14/03/2026")},
        {&uh103, 0, 1, QStringLiteral("Reserva não pode ser realizada nessa UH OCUPADA!")},
    };
    // The conflict text ends with the clashing reservation's code.
    EXPECT_EQ(casos[0].mensagem, QStringLiteral("Já Existe Reserva para Este Período nesta Unidade Habitacional!\n\n"
                                                "Código da Reserva: ")
                                     + QString::number(existente));
    for (const auto &c : casos) {
        TFrmReservas lista;
        lista.OP = QStringLiteral("I");
        TFrmCadReservas f(&lista);
        preencher(f, *c.uh, kHoje.addDays(c.de), kHoje.addDays(c.ate));
        msg->esperar(c.mensagem);
        f.btnConfirmarClick();
        EXPECT_EQ(msg->pendentes(), 0) << c.mensagem.toStdString();
    }
    // Only the setup's reservation and its 3 day rows remain.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RESERVA")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RESERVA_UH")), 3);

    // A stay leaving the day before the arrival does not block; nor does a
    // room marked occupied for a reservation starting tomorrow.
    EXPECT_FALSE(Reservas::verificarDisponibilidade(DM->Conexao, dados(uh102, kHoje.addDays(5), kHoje.addDays(6)), kHoje));
    banco().executar(QStringLiteral("UPDATE UH SET SITUACAO = 'O' WHERE ID_UH = ?"), {uh103});
    EXPECT_FALSE(Reservas::verificarDisponibilidade(DM->Conexao, dados(uh103, kHoje.addDays(1), kHoje.addDays(2)), kHoje));
}

TEST_F(Reservas_, LembreteDoClienteAntesDeGravar)
{
    const qint64 bia = cliente(QStringLiteral("BIA"), QStringLiteral("N"), QStringLiteral("PREFERE ANDAR ALTO"));
    TFrmReservas lista;
    lista.OP = QStringLiteral("I");
    TFrmCadReservas f(&lista);
    preencher(f, uh101, kHoje.addDays(1), kHoje.addDays(1));
    f.escolherCliente(bia);
    // The reminder must appear before the success prompt; the messages are expected in this order.
    msg->esperar(QStringLiteral("Lembrete Pessoal para BIA\n\nPREFERE ANDAR ALTO"))
        .esperar(QStringLiteral("Reserva Cadastrada com Sucesso! Deseja Cadastrar Outra?"), Mensagem::Nao);
    f.btnConfirmarClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RESERVA WHERE ID_CLIENTE = ?"), {bia}), 1);
}

TEST_F(Reservas_, ClienteRestritoOuListaNegraNaoEOferecidoNemAceito)
{
    const qint64 restrito = cliente(QStringLiteral("RESTRITO"), QStringLiteral("R"));
    const qint64 negro = cliente(QStringLiteral("LISTA NEGRA"), QStringLiteral("S"));
    TFrmReservas lista;
    lista.OP = QStringLiteral("I");
    TFrmCadReservas f(&lista);
    // Customers flagged "R" or "S", and id 1, are not offered in the customer box.
    EXPECT_LT(f.cbCliente->findData(restrito), 0);
    EXPECT_LT(f.cbCliente->findData(negro), 0);
    EXPECT_LT(f.cbCliente->findData(1), 0);
    // verificarDisponibilidade refuses each of them too, so the rule holds even when the data
    // bypasses the combo box.
    for (qint64 c : {restrito, negro, qint64(1)}) {
        Reservas::Dados d = dados(uh101, kHoje, kHoje);
        d.cliente = c;
        const auto r = Reservas::verificarDisponibilidade(DM->Conexao, d, kHoje);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->mensagem, QStringLiteral("Cliente Inválido!"));
    }
}

// The type has rates for one and two persons only; a family of five is still
// booked, as the check-in would take it in.
TEST_F(Reservas_, FamiliaMaiorQueAsTarifasDoTipoEReservada)
{
    TFrmReservas lista;
    lista.OP = QStringLiteral("I");
    TFrmCadReservas f(&lista);
    // Five persons, while only P1 and P2 carry a rate.
    preencher(f, uh101, kHoje.addDays(1), kHoje.addDays(2), QStringLiteral("5"));
    msg->esperar(QStringLiteral("Reserva Cadastrada com Sucesso! Deseja Cadastrar Outra?"), Mensagem::Nao);
    f.btnConfirmarClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RESERVA WHERE ID_UH = ? AND QTD_PESSOAS = 5"), {uh101}), 1);
}

// Leaving the list by any way refreshes the main window's alerts.
TEST_F(Reservas_, SairPorQualquerCaminhoAtualizaOsAlertas)
{
    // Counts calls to atualizarAlertas. It is uninstalled at the end so no pointer to this local
    // object outlives the test.
    struct Registro : Janela::Servico {
        int alertas = 0;
        void atualizarAlertas(bool) override { ++alertas; }
    } janela;
    Janela::instalar(&janela);
    const struct {
        const char *caminho;
        std::function<void(TFrmReservas &)> sair;
    } casos[] = {
        {"Sair", [](TFrmReservas &l) { l.btnSair->click(); }},
        {"Ctrl+X", [](TFrmReservas &l) { tecla(focado(), Qt::Key_X, Qt::ControlModifier); }},
        {"Esc", [](TFrmReservas &l) { tecla(focado() ? focado() : &l, Qt::Key_Escape); }},
        {"fechar a janela", [](TFrmReservas &l) { l.close(); }},
    };
    // Each case opens a fresh list, shown and activated so keys reach it. Esc goes to the list
    // itself when nothing has focus. Every way out must hide the list and refresh the alerts
    // exactly once.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caminho);
        janela.alertas = 0;
        TFrmReservas lista;
        lista.show();
        ativar(&lista);
        lista.activateWindow();
        c.sair(lista);
        EXPECT_FALSE(lista.isVisible());
        EXPECT_EQ(janela.alertas, 1);
    }
    Janela::instalar(nullptr);
}

TEST_F(Reservas_, AlteracaoMoveDiasEEstadosEntreQuartos)
{
    // 10/03 to 11/03 on 101; the test marks the room "R" itself.
    const qint64 id = reserva(uh101, kHoje, kHoje.addDays(1));
    banco().executar(QStringLiteral("UPDATE UH SET SITUACAO = 'R' WHERE ID_UH = ?"), {uh101});
    TFrmReservas lista;
    // The list opens on a period that includes this reservation. Mode "A" makes the form load the
    // selected row.
    ASSERT_FALSE(lista.lista->vazia());
    lista.OP = QStringLiteral("A");
    TFrmCadReservas f(&lista);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Alterar Reserva"));
    EXPECT_EQ(f.lblCodigo->text(), QString::number(id));
    // Moving to room 102 and extending the departure to 13/03 gives 10 to 13: 4 day rows, all on
    // 102. Room 101 goes back to "L" and 102 becomes "R".
    f.escolherUH(uh102);
    f.dtSaida->setDate(kHoje.addDays(3));
    msg->esperar(QStringLiteral("Reserva Atualizada com Sucesso!"));
    f.btnConfirmarClick();
    EXPECT_EQ(msg->pendentes(), 0);

    EXPECT_EQ(situacao(uh101), QStringLiteral("L"));
    EXPECT_EQ(situacao(uh102), QStringLiteral("R"));
    EXPECT_EQ(dias(id), 4);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RESERVA_UH WHERE ID_UH = ?"), {uh101}), 0);
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT ID_UH FROM RESERVA WHERE ID_RESERVA = ?"), {id}).toLongLong(), uh102);
    const Linha log = banco().ler(QStringLiteral("SELECT OPERACAO, ANTES, DEPOIS FROM LOG ORDER BY ID_LOG DESC"));
    EXPECT_EQ(log.texto(QStringLiteral("OPERACAO")), QStringLiteral("Alterou Reserva"));
    // ANTES keeps the old room and DEPOIS the new departure.
    EXPECT_TRUE(log.texto(QStringLiteral("ANTES")).contains(QStringLiteral("UH: 101")));
    EXPECT_TRUE(log.texto(QStringLiteral("DEPOIS")).contains(QStringLiteral("DATA SAíDA: 13/03/2026")));
}

TEST_F(Reservas_, AlteracaoIgnoraOsPropriosDiasERecusaConflitoSemCodigo)
{
    const qint64 id = reserva(uh101, kHoje.addDays(1), kHoje.addDays(2));
    reserva(uh101, kHoje.addDays(5), kHoje.addDays(6));
    // Setting d.id makes the check skip this reservation's own days (11 and 12).
    Reservas::Dados d = dados(uh101, kHoje.addDays(2), kHoje.addDays(4)); // overlaps only its own days
    d.id = id;
    EXPECT_FALSE(Reservas::verificarDisponibilidade(DM->Conexao, d, kHoje));
    // Departure on 15/03 now reaches the other reservation (15 to 16). The message is refused
    // without a code.
    d.saida = kHoje.addDays(5);
    const auto r = Reservas::verificarDisponibilidade(DM->Conexao, d, kHoje);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->mensagem, QStringLiteral("Já Existe Reserva para Este Período nesta Unidade Habitacional!"));
}

TEST_F(Reservas_, ReservaUtilizadaSoPodeSerVista)
{
    const qint64 id = reserva(uh101, kHoje.addDays(1), kHoje.addDays(2));
    TFrmReservas lista;
    // Turned into a stay on another workstation after the list was read.
    banco().executar(QStringLiteral("UPDATE RESERVA SET CONFIRMADA = 'S' WHERE ID_RESERVA = ?"), {id});
    lista.OP = QStringLiteral("A");
    {
        TFrmCadReservas f(&lista);
        f.edtPessoas->setText(QStringLiteral("1"));
        Reservas::Dados d = f.dados();
        d.id = id;
        // Calling alterar directly must refuse the confirmed reservation and keep its 2 day rows.
        const auto r = Reservas::alterar(DM->Conexao, d, uh101, kHoje, QStringLiteral("ADMIN"), {}, {});
        ASSERT_TRUE(r.recusa.has_value());
        EXPECT_EQ(r.recusa->mensagem, Reservas::textoNaoPendente());
        EXPECT_EQ(dias(id), 2);
    }
    // Refreshed, the list no longer shows it.
    lista.mostrarPeriodo();
    EXPECT_TRUE(lista.lista->vazia());
    // Found by code, it is offered and then opens for viewing only.
    lista.btnFiltrosClick();
    lista.edtBusca->setText(QString::number(id));
    // A search by code finds the used reservation only after this question is answered Sim.
    msg->esperar(QStringLiteral("Uma Reserva com Esse Código já foi utilizada Deseja ver os dados?"), Mensagem::Sim);
    lista.buscar();
    ASSERT_FALSE(lista.lista->vazia());
    lista.OP = QStringLiteral("A");
    TFrmCadReservas f(&lista);
    // Opened in mode "A", it comes up for viewing: confirm and the data panel are disabled.
    EXPECT_EQ(f.modo(), ModoEdicao::Ver);
    EXPECT_FALSE(f.btnConfirmar->isEnabled());
    EXPECT_FALSE(f.pnlDados->isEnabled());
}

TEST_F(Reservas_, ExclusaoRecalculaOEstadoDoQuartoSoPelaReservaDeHoje)
{
    // 101: its only reservation is today's; 102: "R" today by one reservation,
    // a future one is deleted; 103: in maintenance.
    const qint64 hoje101 = reserva(uh101, kHoje, kHoje.addDays(1));
    reserva(uh102, kHoje, kHoje);
    const qint64 futura102 = reserva(uh102, kHoje.addDays(5), kHoje.addDays(6));
    const qint64 hoje103 = reserva(uh103, kHoje, kHoje);
    banco().executar(QStringLiteral("UPDATE UH SET SITUACAO = 'R' WHERE ID_UH IN (?, ?)"), {uh101, uh102});
    banco().executar(QStringLiteral("UPDATE UH SET SITUACAO = 'M' WHERE ID_UH = ?"), {uh103});

    EXPECT_TRUE(Reservas::excluir(DM->Conexao, hoje101, QStringLiteral("ANA D'ÁVILA"), kHoje));
    EXPECT_TRUE(Reservas::excluir(DM->Conexao, futura102, QStringLiteral("ANA D'ÁVILA"), kHoje));
    EXPECT_TRUE(Reservas::excluir(DM->Conexao, hoje103, QStringLiteral("ANA D'ÁVILA"), kHoje));
    // A reservation already deleted is refused.
    EXPECT_FALSE(Reservas::excluir(DM->Conexao, hoje101, QStringLiteral("ANA D'ÁVILA"), kHoje)); // already deleted
    EXPECT_EQ(situacao(uh101), QStringLiteral("L"));
    // 101 becomes "L". 102 stays "R" because today's reservation remains. 103 keeps "M".
    EXPECT_EQ(situacao(uh102), QStringLiteral("R"));
    EXPECT_EQ(situacao(uh103), QStringLiteral("M"));
    EXPECT_EQ(dias(hoje101), 0);
    EXPECT_EQ(dias(futura102), 0);
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT EXCLUIDO FROM RESERVA WHERE ID_RESERVA = ?"), {hoje101}).toString(),
              QStringLiteral("S"));
    // The first deletion's log reads "CÓDIGO: <id> (<name>)". There are three logs for the three
    // successful deletions and none for the repeated one.
    const Linha log = banco().ler(
        QStringLiteral("SELECT OPERACAO, ANTES FROM LOG WHERE OPERACAO = 'Excluiu Reserva' ORDER BY ID_LOG"));
    EXPECT_EQ(log.texto(QStringLiteral("ANTES")),
              QStringLiteral("CÓDIGO: ") + QString::number(hoje101) + QStringLiteral(" (ANA D'ÁVILA)"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO = 'Excluiu Reserva'")), 3);
}

TEST_F(Reservas_, ExclusaoPelaLista)
{
    const qint64 id = reserva(uh101, kHoje, kHoje);
    banco().executar(QStringLiteral("UPDATE UH SET SITUACAO = 'R' WHERE ID_UH = ?"), {uh101});
    TFrmReservas lista;
    ASSERT_EQ(lista.lista->modelo()->total(), 1);
    // Deleting asks for confirmation, then reports success.
    msg->esperar(QStringLiteral("Deseja Realmente Excluir essa Reserva?"), Mensagem::Sim)
        .esperar(QStringLiteral("Reserva Excluída com Sucesso!"));
    lista.btnExcluirClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_TRUE(lista.lista->vazia());
    EXPECT_EQ(situacao(uh101), QStringLiteral("L"));
    EXPECT_EQ(dias(id), 0);
}

TEST_F(Reservas_, PeriodoListaReservasEQuartosLivres)
{
    // A reservation from the 10th to the 12th (from today on).
    const qint64 id = reserva(uh101, kHoje, kHoje.addDays(2));
    estadia(uh102, kHoje.addDays(-1)); // open stay already past its expected departure
    auto numeros = [](const QList<Reservas::QuartoLivre> &l) {
        QStringList r;
        for (const auto &q : l)
            r << q.numero;
        return r;
    };
    TFrmReservas lista;
    // The period 12/03 to 20/03 shares the 12th with the reservation. Room 102 has an open stay
    // and 101 is reserved on the 12th, so only 103 is free, with one card.
    lista.dtInicio->setDate(kHoje.addDays(2));
    lista.dtFim->setDate(kHoje.addDays(10));
    lista.mostrarPeriodo();
    ASSERT_EQ(lista.lista->modelo()->total(), 1);
    EXPECT_EQ(lista.lista->inteiro(QStringLiteral("ID_RESERVA")), id);
    EXPECT_EQ(numeros(lista.quartosLivres()), QStringList{QStringLiteral("103")});
    EXPECT_EQ(lista.lstUH->count(), 1);

    // Changing the start to 13/03 proposes 14/03 as the end and closes the model.
    lista.dtInicio->setDate(kHoje.addDays(3));
    EXPECT_EQ(lista.dtFim->date(), kHoje.addDays(4)); // the next day is proposed
    EXPECT_FALSE(lista.lista->modelo()->aberta());     // until the period view runs
    lista.mostrarPeriodo();
    EXPECT_TRUE(lista.lista->vazia());
    // After mostrarPeriodo, 101 is free again; 102 stays out because of its open stay.
    EXPECT_EQ(numeros(lista.quartosLivres()), (QStringList{QStringLiteral("101"), QStringLiteral("103")}));

    // Starting yesterday: no free room; starting today: rooms marked "O" are left out.
    EXPECT_TRUE(Reservas::quartosLivres(DM->Conexao, kHoje.addDays(-1), kHoje.addDays(3), kHoje).isEmpty());
    banco().executar(QStringLiteral("UPDATE UH SET SITUACAO = 'O' WHERE ID_UH = ?"), {uh103});
    // With 103 marked "O", a period starting today lists no room, while one starting on 15/03
    // still lists 103.
    EXPECT_TRUE(numeros(Reservas::quartosLivres(DM->Conexao, kHoje, kHoje, kHoje)).isEmpty());
    EXPECT_EQ(numeros(Reservas::quartosLivres(DM->Conexao, kHoje.addDays(5), kHoje.addDays(5), kHoje)),
              (QStringList{QStringLiteral("101"), QStringLiteral("103")}));
}

TEST_F(Reservas_, CartaoLivreAbreANovaReservaComPeriodoEQuarto)
{
    TFrmReservas lista;
    lista.dtInicio->setDate(kHoje.addDays(1));
    lista.dtFim->setDate(kHoje.addDays(3));
    lista.mostrarPeriodo();
    // All three rooms are free from 11/03 to 13/03, in the order 101, 102, 103.
    ASSERT_EQ(lista.quartosLivres().size(), 3);
    bool aberta = false;
    // The form must open as a new reservation with the list's period and the clicked card's room.
    Telas::interceptar<TFrmCadReservas>([&](TFrmCadReservas *f) {
        aberta = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Nova Reserva"));
        EXPECT_EQ(f->dtEntrada->date(), kHoje.addDays(1));
        EXPECT_EQ(f->dtSaida->date(), kHoje.addDays(3));
        EXPECT_EQ(f->cbUH->currentData().toLongLong(), uh102);
        return int(QDialog::Rejected);
    });
    msg->esperar(QStringLiteral("Deseja efetuar uma reserva na UH 102 para o período de 11/03/2026 até 13/03/2026?"),
                 Mensagem::Sim);
    // Card index 1 is room 102. Once the question is answered Sim, the list switches to insert
    // mode.
    lista.reservarQuarto(1);
    EXPECT_TRUE(aberta);
    EXPECT_EQ(lista.OP, QStringLiteral("I"));
}

TEST_F(Reservas_, BuscaPorCodigoClienteEUH)
{
    // a holds 30/03 to 31/03 and b holds 09/04 to 10/04.
    const qint64 a = reserva(uh101, kHoje.addDays(20), kHoje.addDays(21));
    const qint64 b = reserva(uh102, kHoje.addDays(30), kHoje.addDays(31));
    TFrmReservas lista;
    EXPECT_TRUE(lista.lista->vazia()); // none in today's period
    struct {
        QRadioButton *opcao;
        QString texto;
        QList<qint64> esperado;
    } casos[] = {
        {lista.rbCodigo, QString::number(b), {b}},
        {lista.rbCliente, QString::number(ana), {a, b}},
        {lista.rbUH, QString::number(uh101), {a}},
        {lista.rbCodigo, QStringLiteral("99999999999999"), {}}, // wider than a key: nothing, no error
    };
    // Each search shows the filter box, picks the option and runs it. The found codes must match,
    // and the panel must be hidden afterwards.
    for (const auto &c : casos) {
        lista.btnFiltrosClick();
        c.opcao->setChecked(true);
        lista.edtBusca->setText(c.texto);
        lista.buscar();
        QList<qint64> achadas;
        for (int i = 0; i < lista.lista->modelo()->total(); ++i)
            achadas << lista.lista->modelo()->inteiro(i, QStringLiteral("ID_RESERVA"));
        EXPECT_EQ(achadas, c.esperado) << c.texto.toStdString();
        EXPECT_FALSE(lista.pnlBusca->isVisible());
    }
    // An empty box brings the period view back.
    lista.btnFiltrosClick();
    lista.buscar();
    EXPECT_TRUE(lista.lista->vazia());
}

TEST_F(Reservas_, DuasEstacoesNoMesmoQuartoEDiaFicamComUmaReserva)
{
    // The other workstation writes its reservation of the same room and day
    // and commits only after this one has passed its checks.
    const QString caminho = banco().caminho();
    std::promise<qint64> escreveu;
    std::promise<void> podeConfirmar;
    // Another connection inserts a reservation and its day row for tomorrow on 101 inside an open
    // transaction. It reports the new id, waits for podeConfirmar, pauses 300 ms, then commits.
    std::thread outra([&] {
        ConexaoBanco c(QStringLiteral("outra-estacao"), caminho);
        c.definirCaminho(caminho);
        c.conectar();
        c.iniciarTransacao();
        const qint64 id = c.valor(QStringLiteral("INSERT INTO RESERVA (DATA_ENTRADA, DATA_SAIDA, ID_CLIENTE, ID_UH, "
                                                 "QTD_PESSOAS) VALUES (?, ?, ?, ?, 1) RETURNING ID_RESERVA"),
                                  {kHoje.addDays(1), kHoje.addDays(1), ana, uh101})
                               .toLongLong();
        c.executar(QStringLiteral("INSERT INTO RESERVA_UH (ID_RESERVA, DATA_ENTRADA, ID_UH) VALUES (?, ?, ?)"),
                   {id, kHoje.addDays(1), uh101});
        escreveu.set_value(id);
        podeConfirmar.get_future().wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        c.confirmarTransacao();
        c.desconectar();
    });
    const qint64 daOutra = escreveu.get_future().get();
    // Its row is not visible yet: the checks pass.
    EXPECT_FALSE(Reservas::verificarDisponibilidade(DM->Conexao, dados(uh101, kHoje, kHoje.addDays(2)), kHoje));
    podeConfirmar.set_value();
    // incluir for 10/03 to 12/03 runs while the other transaction may still be open. It must be
    // refused with the other reservation's code.
    const Reservas::ResultadoGravacao r =
        Reservas::incluir(DM->Conexao, dados(uh101, kHoje, kHoje.addDays(2)), kHoje, QStringLiteral("ADMIN"), QStringLiteral("%1"));
    outra.join();
    ASSERT_TRUE(r.recusa.has_value());
    EXPECT_EQ(r.recusa->mensagem, Reservas::textoConflito(daOutra));
    // Only the other workstation's reservation and day row remain. Room 101 stays "L" and no
    // insert log line is written.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RESERVA")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RESERVA_UH")), 1);
    EXPECT_EQ(situacao(uh101), QStringLiteral("L"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO = 'Incluiu Nova Reserva'")), 0);
}
