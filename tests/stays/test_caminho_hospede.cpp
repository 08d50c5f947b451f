// The road of a guest, as far as it is built: the room map shows a room
// reserved for today, the customer arrives, the check-in passes its checks
// and occupies the room, the guest consumes, and the stay's charge adds up.
// The second scenario walks it through the screens: the room map's check-in,
// the customer list, the stay form's confirmation, then its consumption. The
// third is the map's check-in into a room another workstation occupies
// meanwhile.
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/Telas.h"
#include "rooms/EstadoUH.h"
#include "rooms/UnitClientes.h"
#include "rooms/UnitUH.h"
#include "stays/CalculoEstadia.h"
#include "stays/Consumo.h"
#include "stays/Entrada.h"
#include "stays/UnitCadWalkIn.h"
#include "stays/UnitWalkIn.h"
#include "support/TelasTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <future>
#include <iterator>
#include <thread>

namespace {

// The fixed date on which both fixtures pin the clock at 13:00, so that "reserved for today", the
// number of nights and the stock counts always come out the same.
const QDate kHoje(2026, 3, 12);

// Parses an amount written with a decimal comma, such as "150,00", so that expected values are
// compared as Dinheiro rather than as text.
Dinheiro reais(const char *t) { return Dinheiro::deTextoOuErro(QString::fromUtf8(t)); }

// Drives the stay rules without any screen: it calls the map, check-in, consumption and charge
// functions directly against the test database.
class CaminhoHospede : public BancoTeste {
protected:
    // The base database setup runs first, then the clock is pinned and the session gets the login
    // that Entrada::incluir later records as the user.
    void SetUp() override
    {
        BancoTeste::SetUp();
        Relogio::definir(QDateTime(kHoje, QTime(13, 0)));
        Sessao::reiniciar();
        Sessao::atual().login = QStringLiteral("RECEPCAO");
    }
    // Resets the session before the base teardown so that the RECEPCAO login does not carry over
    // into the next test.
    void TearDown() override
    {
        Sessao::reiniciar();
        BancoTeste::TearDown();
    }
    // Reloads the whole map for kHoje, ordered by number and with no filter, and searches it
    // linearly. A room that is missing records a non-fatal failure and returns a default Quarto,
    // so the checks that follow fail on its fields instead of crashing.
    MapaUH::Quarto noMapa(const QString &numero)
    {
        for (const MapaUH::Quarto &q : MapaUH::carregar(kHoje, MapaUH::Ordem::Numero, std::nullopt).quartos)
            if (q.numero == numero)
                return q;
        ADD_FAILURE() << "UH fora do mapa: " << numero.toStdString();
        return {};
    }
};

TEST_F(CaminhoHospede, ReservaDoMapaAteOConsumo)
{
    ConexaoBanco &b = banco();
    // P1 and P2 are the type's rates; for two persons the test expects 150,00, which is the P2
    // value.
    const qint64 tipo = b.valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV, P1, P2, P1MIN, P2MIN) "
                                               "VALUES ('LUXO', 'LX', 100, 150, 80, 120) RETURNING ID_TIPO_UH"))
                            .toLongLong();
    const qint64 uh = b.valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO) VALUES (?, '101') RETURNING ID_UH"),
                              {tipo})
                          .toLongLong();
    // Room 102 only exists to be counted as free once 101 is occupied (c.livre == 1).
    b.valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO) VALUES (?, '102') RETURNING ID_UH"), {tipo});

    // The customer, with a reservation of room 101 from today.
    const qint64 cliente = b.valor(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, CNPJ_CPF) "
                                                  "VALUES ('JOÃO D''ÁVILA', 'F', '') RETURNING ID_CLIENTE"))
                               .toLongLong();
    const qint64 reserva =
        b.valor(QStringLiteral("INSERT INTO RESERVA (DATA_ENTRADA, DATA_SAIDA, ID_CLIENTE, ID_UH, QTD_PESSOAS) "
                               "VALUES (?, ?, ?, ?, 2) RETURNING ID_RESERVA"),
                {kHoje, kHoje.addDays(2), cliente, uh})
            .toLongLong();
    // Three day rows, for today, tomorrow and the day after (i = 0..2), so the reservation also
    // covers its DATA_SAIDA day.
    for (int i = 0; i <= 2; ++i)
        b.executar(QStringLiteral("INSERT INTO RESERVA_UH (ID_RESERVA, DATA_ENTRADA, ID_UH) VALUES (?, ?, ?)"),
                   {reserva, kHoje.addDays(i), uh});

    // The map's daily refresh marks the room reserved for today.
    EstadoUH::atualizarReservasDoDia(DM->Conexao, kHoje);
    // Before the refresh the room has no SITUACAO set by this test; after it, room 101 reads R and
    // carries the reservation id.
    MapaUH::Quarto q = noMapa(QStringLiteral("101"));
    EXPECT_EQ(q.situacao, QStringLiteral("R"));
    EXPECT_EQ(q.idReserva, reserva);
    EXPECT_EQ(MapaUH::contar().reservada, 1);

    // Check-in from the reservation: the type's rate for two persons.
    const CalculoEstadia::TaxaPessoas taxa = CalculoEstadia::taxaParaPessoas(CalculoEstadia::lerTaxas(DM->Conexao, uh), 2);
    Entrada::Dados d;
    d.reserva = reserva;
    d.cliente = cliente;
    d.nomeCliente = QStringLiteral("JOÃO D'ÁVILA");
    d.uh = uh;
    d.numeroUH = QStringLiteral("101");
    d.pessoas = QStringLiteral("2");
    d.dataEntrada = kHoje;
    d.horaEntrada = QTime(13, 0);
    d.dataSaida = kHoje.addDays(2);
    d.horaSaida = QTime(12, 0);
    // The daily rate goes in twice: once as text, as the form would hold it, and once as the
    // default Dinheiro. Because both are equal, no discount is involved.
    d.diaria = taxa.diaria.formatado();
    d.valorDiariaPadrao = taxa.diaria;
    d.valorMin = taxa.minimo;
    Entrada::Regras regras;
    // Only a discount above 10,00 would matter; here the rate equals the default, so this limit
    // never applies.
    regras.limiteDesconto = reais("10,00");
    // Any question verificar asks makes the test fail and is answered "no", because a clean
    // reservation check-in must pass without asking anything.
    const Entrada::Verificacao v = Entrada::verificar(DM->Conexao, d, regras, Relogio::agora(), [](const QString &t) {
        ADD_FAILURE() << "pergunta inesperada: " << t.toStdString();
        return false;
    });
    // A result that is not ok and has no refusal is the "abandoned" case, where a question was
    // answered no; the message printed tells the two apart.
    ASSERT_TRUE(v.ok()) << (v.recusa ? v.recusa->mensagem.toStdString() : std::string("abandonada"));
    const Entrada::Gravacao g = Entrada::incluir(DM->Conexao, d, Sessao::atual().login);
    ASSERT_FALSE(g.recusa.has_value());

    // Reloads the map after the write. The room now reads O, points at the new stay and shows the
    // two-person rate.
    q = noMapa(QStringLiteral("101"));
    EXPECT_EQ(q.situacao, QStringLiteral("O"));
    EXPECT_EQ(q.entrada, g.idEntrada);
    EXPECT_EQ(q.diaria, reais("150,00"));
    // Room 101 moved from reserved to occupied, so reservada drops to 0, and 102 stays free.
    const MapaUH::Contagem c = MapaUH::contar();
    EXPECT_EQ(c.ocupada, 1);
    EXPECT_EQ(c.reservada, 0);
    EXPECT_EQ(c.livre, 1);
    // The name was inserted with a doubled quote as the SQL literal escape; the guest row holds a
    // single apostrophe.
    EXPECT_EQ(b.valor(QStringLiteral("SELECT NOME FROM HOSPEDE WHERE ID_ENTRADA = ?"), {g.idEntrada}).toString(),
              QStringLiteral("JOÃO D'ÁVILA"));

    // Consumption at the bar.
    const qint64 bar =
        b.valor(QStringLiteral("INSERT INTO PDV (DESCRICAO, TAXA) VALUES ('BAR', 10) RETURNING ID_PDV")).toLongLong();
    const qint64 cerveja = b.valor(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (DESCRICAO, VALOR, ID_PDV, ESTOQUE) "
                                                  "VALUES ('CERVEJA', 10, ?, 24) RETURNING ID_P_S"),
                                   {bar})
                               .toLongLong();
    Consumo::LinhaNova l;
    l.produto = cerveja;
    l.descricao = QStringLiteral("CERVEJA");
    l.qtd = QStringLiteral("3");
    l.valorUnit = QStringLiteral("10,00");
    l.data = kHoje;
    ASSERT_FALSE(Consumo::incluir(DM->Conexao, g.idEntrada, QStringLiteral("101"), l).recusa.has_value());
    // Stock falls by the quantity consumed: 24 − 3 = 21.
    EXPECT_EQ(b.valor(QStringLiteral("SELECT ESTOQUE FROM PRODUTOS_SERVICOS WHERE ID_P_S = ?"), {cerveja}).toInt(), 21);

    // What the stay costs so far: the first night posted plus the consumption.
    CalculoEstadia::Estadia e;
    // nova = false marks an existing stay, looked up by idEntrada; the 33,00 consumption expected
    // below is the one just recorded for it.
    e.nova = false;
    e.idEntrada = g.idEntrada;
    e.chegada = QDateTime(kHoje, QTime(13, 0));
    // Departure equals arrival (both 13:00 today), yet noites is 1: a same-day stay still counts
    // its first night.
    e.saida = Relogio::agora();
    e.diaria = taxa.diaria;
    e.pessoas = 2;
    // Worked: diárias 150,00 + consumption 33,00 = 183,00, and 183,00 / 2 persons = 91,50 per
    // person.
    const CalculoEstadia::Resultado val = CalculoEstadia::calcular(b, e);
    EXPECT_EQ(val.noites, 1);
    EXPECT_EQ(val.totalDiarias, reais("150,00"));
    EXPECT_EQ(val.consumo, reais("33,00"));
    EXPECT_EQ(val.total, reais("183,00"));
    EXPECT_EQ(val.porPessoa, reais("91,50"));
}

// Runs the same road through the real screens; modal forms are answered by the lambdas registered
// with Telas::interceptar.
class CaminhoPelasTelas : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        Relogio::definir(QDateTime(kHoje, QTime(13, 0)));
        // The map's screens as the stays subsystem wires them.
        MapaUH::Ganchos &g = MapaUH::ganchos();
        // The map's check-in opens the stay list in mode "I". Inside its callback it opens the
        // stay form preset with the map's room, customer and reservation, with the selections
        // locked (the test checks that cbUH is disabled).
        g.entradaHospede = [](const MapaUH::EntradaExpressa &e) {
            ListaEstadias::abrir({QStringLiteral("I"), QString(), 0, 0, false}, [&e](TFrmWalkIn &lista) {
                CadWalkIn::Predefinicao p;
                p.idUH = e.idUH;
                p.idCliente = e.idCliente;
                p.idReserva = e.idReserva;
                p.travarSelecoes = true;
                Telas::abrir<TFrmCadWalkIn>(FrmCadWalkIn, &lista, p);
            });
        };
        // Choosing a customer goes through escolherClienteEntrada, and it is that screen which the
        // TFrmClientes interceptor answers.
        g.escolherCliente = [] { escolherClienteEntrada(); };
        // Any other stay action reopens the list filtered to the stay and opens its form;
        // "Despesas" below goes through this path.
        g.estadia = [](const MapaUH::AcaoEstadia &a) {
            ListaEstadias::abrir({a.op, QStringLiteral("SIM"), a.idEntrada, 0, a.mostrarLista},
                                 [](TFrmWalkIn &lista) { ListaEstadias::abrirFormulario(lista); });
        };
    }
    // Clears the hooks first, because their lambdas belong to this fixture. Then it frees every
    // open screen and releases the pinned clock before the base teardown.
    void TearDown() override
    {
        MapaUH::ganchos() = {};
        Telas::liberarTodas();
        Relogio::liberar();
        TelasTeste::TearDown();
    }
};

TEST_F(CaminhoPelasTelas, MapaClienteEntradaPeloFormularioEConsumo)
{
    ConexaoBanco &b = banco();
    const qint64 tipo = b.valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV, P1, P2, P1MIN, P2MIN) "
                                               "VALUES ('LUXO', 'LX', 100, 150, 80, 120) RETURNING ID_TIPO_UH"))
                            .toLongLong();
    const qint64 uh = b.valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO) VALUES (?, '101') RETURNING ID_UH"),
                              {tipo})
                          .toLongLong();
    const qint64 cliente = b.valor(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, CNPJ_CPF) "
                                                  "VALUES ('JOÃO D''ÁVILA', 'F', '') RETURNING ID_CLIENTE"))
                               .toLongLong();
    const qint64 bar =
        b.valor(QStringLiteral("INSERT INTO PDV (DESCRICAO, TAXA) VALUES ('BAR', 10) RETURNING ID_PDV")).toLongLong();
    // The barcode lets the form pick the product by scanning, at Key_Return, rather than from the
    // combo.
    const qint64 cerveja = b.valor(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (DESCRICAO, VALOR, ID_PDV, ESTOQUE, "
                                                  "CODIGO_BARRAS) VALUES ('CERVEJA', 10, ?, 24, '789100') "
                                                  "RETURNING ID_P_S"),
                                   {bar})
                               .toLongLong();

    // The customer list, opened by the map's check-in, picks the guest.
    Telas::interceptar<TFrmClientes>([&](TFrmClientes *f) {
        f->show();
        f->lista->irParaLinha(f->lista->modelo()->localizar(QStringLiteral("ID_CLIENTE"), QString::number(cliente)));
        f->dbgClientesDblClick();
        return f->result();
    });
    qint64 chave = 0;
    // Stands in for the modal stay form; chave is the form's key, which later turns out to be the
    // stay's WALK_IN id.
    Telas::interceptar<TFrmCadWalkIn>([&](TFrmCadWalkIn *f) -> int {
        f->show();
        chave = f->chave();
        EXPECT_EQ(f->cbCliente->currentData().toLongLong(), cliente);
        EXPECT_EQ(f->cbUH->currentData().toLongLong(), uh);
        EXPECT_FALSE(f->cbUH->isEnabled());
        f->edtNumPessoas->setText(QStringLiteral("2"));
        // The rate appears once the person count is set, and it must not change when the departure
        // date changes.
        EXPECT_EQ(f->edtDiaria->text(), QStringLiteral("150,00"));
        // Two nights until the day after tomorrow.
        f->edtData2->setDate(kHoje.addDays(2));
        EXPECT_EQ(f->edtDiaria->text(), QStringLiteral("150,00"));
        // Two nights at 150,00 give 300,00; with no consumption yet the total is also 300,00, and
        // 300,00 / 2 = 150,00 per person.
        EXPECT_EQ(f->lblQtdDiarias->text(), QStringLiteral("2"));
        EXPECT_EQ(f->lblTotalDiarias->text(), QStringLiteral("300,00"));
        EXPECT_EQ(f->lblValor->text(), QStringLiteral("300,00"));
        EXPECT_EQ(f->lblValorDividido->text(), QStringLiteral("150,00"));
        // A beer at check-in, held on the form until the stay exists.
        f->btnIncluirDespesaClick();
        EXPECT_TRUE(f->pnlNovaDespesa->isVisible());
        f->edtCodBarras->setText(QStringLiteral("789100"));
        // Return on the barcode field resolves the product and fills in its unit price.
        tecla(f->edtCodBarras, Qt::Key_Return);
        EXPECT_EQ(f->cbProduto->currentData().toLongLong(), cerveja);
        EXPECT_EQ(f->edtValorUnit->text(), QStringLiteral("10,00"));
        // "Pago?" before the stay exists has nowhere to put the money.
        f->chkPago->setChecked(true);
        // esperar queues the message the next confirmation must show. The "Pago?" attempt is
        // refused, and only the second confirmation, without "Pago?", adds the line.
        msg->esperar(QStringLiteral("Consumo Pago só pode ser lançado depois de Confirmar a Entrada! "
                                    "Confirme a Entrada ou lance o consumo sem marcar \"Pago?\"."));
        f->btnConfirmarDespesaClick();
        f->chkPago->setChecked(false);
        f->btnConfirmarDespesaClick();
        EXPECT_FALSE(f->pnlNovaDespesa->isVisible());
        EXPECT_EQ(f->dbgDespesas->rowCount(), 1);
        if (f->dbgDespesas->rowCount() == 1)
            EXPECT_EQ(f->dbgDespesas->item(0, 5)->text(), QStringLiteral("11,00"));
        EXPECT_EQ(f->lblValor->text(), QStringLiteral("311,00"));
        // The beer is only held on the form: DESPESA_UH stays empty until the stay itself is
        // confirmed.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH")), 0);
        // Answering No to printing keeps the confirmation from opening a report.
        msg->esperar(QStringLiteral("Entrada de Hóspede Cadastrada com Sucesso! Deseja Imprimir o Extrato de Entrada?"),
                     Mensagem::Nao);
        f->btnConfirmarClick();
        return f->result();
    });

    TFrmUH mapa;
    mapa.show();
    ASSERT_TRUE(mapa.selecionar(uh));
    // The click runs the whole chain: the hook, the customer list, then the stay form, all inside
    // this call. pendentes() being 0 shows that every queued message was shown.
    mapa.RealizarEntradaClick();
    EXPECT_EQ(msg->pendentes(), 0);
    ASSERT_GT(chave, 0);
    // The open stay (BAIXA = 'N') for the room is the one the form created.
    EXPECT_EQ(b.valor(QStringLiteral("SELECT ID_WALK_IN FROM WALK_IN WHERE ID_UH = ? AND BAIXA = 'N'"), {uh}).toLongLong(),
              chave);
    EXPECT_EQ(b.valor(QStringLiteral("SELECT SITUACAO FROM UH WHERE ID_UH = ?"), {uh}).toString(), QStringLiteral("O"));
    EXPECT_EQ(b.valor(QStringLiteral("SELECT NOME FROM HOSPEDE WHERE ID_ENTRADA = ?"), {chave}).toString(),
              QStringLiteral("JOÃO D'ÁVILA"));
    // The held beer is written when the stay is confirmed, so stock reads 24 − 1 = 23.
    EXPECT_EQ(b.valor(QStringLiteral("SELECT ESTOQUE FROM PRODUTOS_SERVICOS WHERE ID_P_S = ?"), {cerveja}).toInt(), 23);
    EXPECT_TRUE(logs().contains(QStringLiteral("ADMIN|Incluiu Despesa ou Consumo -> Código %1 (CERVEJA - 101)").arg(chave)));

    // Later the guest orders two more from the map's "Despesas": written at once.
    Telas::interceptar<TFrmCadWalkIn>([&](TFrmCadWalkIn *f) {
        f->show();
        EXPECT_EQ(f->Label1->text(), QStringLiteral("Despesas e Consumos - JOÃO D'ÁVILA (101)"));
        EXPECT_EQ(f->dbgDespesas->rowCount(), 1);
        f->btnIncluirDespesaClick();
        // This time the product is picked in the combo by its id instead of by barcode.
        const int i = f->cbProduto->findData(cerveja);
        f->cbProduto->setCurrentIndex(i);
        f->edtQtd->setText(QStringLiteral("2"));
        f->edtResponsavel->setText(QStringLiteral("maria d'ávila"));
        f->btnConfirmarDespesaClick();
        EXPECT_EQ(f->dbgDespesas->rowCount(), 2);
        // Removing the first beer asks why.
        Telas::interceptar<TFrmMotivo>([](TFrmMotivo *m) {
            EXPECT_EQ(m->windowTitle(), QStringLiteral("Remover Consumo"));
            m->edtMotivo->setText(QStringLiteral("LANÇADA EM DOBRO"));
            return int(QDialog::Accepted);
        });
        // Row 0 is the beer from check-in; after removing it, the remaining row is the two-beer
        // line, whose responsible party shows in upper case.
        f->dbgDespesas->setCurrentCell(0, 0);
        f->btnRemoverDespesaClick();
        EXPECT_EQ(f->dbgDespesas->rowCount(), 1);
        EXPECT_EQ(f->dbgDespesas->item(0, 10)->text(), QStringLiteral("MARIA D'ÁVILA"));
        // Closing the form rejected discards nothing, because the inclusion and the removal were
        // already written.
        return int(QDialog::Rejected);
    });
    // Calls the estadia hook directly with the "Despesas" action for this stay and room, the same
    // way the map would.
    MapaUH::ganchos().estadia({QStringLiteral("Despesas"), chave, uh, false});
    // Stock moves 23 − 2 = 21, then + 1 when the first beer is removed = 22. Consumption is 2 ×
    // 10,00 + 10% = 22,00.
    EXPECT_EQ(b.valor(QStringLiteral("SELECT ESTOQUE FROM PRODUTOS_SERVICOS WHERE ID_P_S = ?"), {cerveja}).toInt(), 22);
    EXPECT_EQ(CalculoEstadia::totalConsumo(b, chave), reais("22,00"));
    EXPECT_TRUE(logs().contains(
        QStringLiteral("ADMIN|Excluiu Despesa ou Consumo -> Código %1 (CERVEJA - 101) (LANÇADA EM DOBRO)").arg(chave)));
}


// The room map read its rooms before another workstation occupied one (or
// used its reservation). Wherever the other workstation's check-in falls -
// before the click, while the customer list is open, between the map's look
// and the stay form's lists, or while this desk confirms (the other side's
// transaction still open when this desk's confirmation starts) - the desk
// is told the room was occupied (or the reservation used) on another
// workstation, this desk writes nothing, no stay form is left open that
// could not be saved, and the map shows the room as it is now.
TEST_F(CaminhoPelasTelas, EntradaPeloMapaEmUHOcupadaEmOutraEstacao)
{
    ConexaoBanco &b = banco();
    // This type has no minimum rates, unlike the earlier tests.
    const qint64 tipo = b.valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV, P1, P2) "
                                               "VALUES ('LUXO', 'LX', 100, 150) RETURNING ID_TIPO_UH"))
                            .toLongLong();
    const qint64 joao = b.valor(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, CNPJ_CPF) "
                                               "VALUES ('JOÃO D''ÁVILA', 'F', '') RETURNING ID_CLIENTE"))
                            .toLongLong();
    const qint64 ana = b.valor(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, CNPJ_CPF) "
                                              "VALUES ('ANA', 'F', '') RETURNING ID_CLIENTE"))
                           .toLongLong();
    // The moments at which the other workstation's check-in is injected, from before the click to
    // during this desk's confirmation.
    enum class Momento { AntesDoClique, NaListaDeClientes, AntesDoFormulario, NaConfirmacao };
    const QString ocupada = QStringLiteral("A UH %1 foi ocupada em outra estação. A lista de UHs será atualizada.");
    const QString reservaUsada =
        QStringLiteral("Esta reserva foi confirmada ou excluída em outra estação. A lista de UHs será atualizada.");
    // Case n uses room 201 + n, so each expected message names its own room. A reservation used
    // before the click is reported as an occupied room, because the map's own look already sees O.
    const struct Caso {
        const char *nome;
        Momento momento;
        bool reservada; // the room is reserved for today for JOÃO; the other workstation uses the reservation
        QString mensagem;
        bool formulario; // the stay form was opened (and must not stay open)
    } casos[] = {
        {"antes do clique", Momento::AntesDoClique, false, ocupada.arg(201), false},
        {"com a lista de clientes aberta", Momento::NaListaDeClientes, false, ocupada.arg(202), false},
        {"antes das listas do formulário", Momento::AntesDoFormulario, false, ocupada.arg(203), true},
        {"na confirmação", Momento::NaConfirmacao, false, ocupada.arg(204), true},
        {"reserva usada antes do clique", Momento::AntesDoClique, true, ocupada.arg(205), false},
        {"reserva usada antes das listas do formulário", Momento::AntesDoFormulario, true, reservaUsada, true},
    };
    // The wrapper below calls the stays hook set up by the fixture, and the hook is restored at
    // the end of each case.
    const auto original = MapaUH::ganchos().entradaHospede;
    for (int n = 0; n < int(std::size(casos)); ++n) {
        const Caso &c = casos[n];
        SCOPED_TRACE(c.nome);
        const QString numero = QString::number(201 + n);
        // The starting situation is written straight into UH, so no daily refresh is needed for
        // the map to see R or L.
        const qint64 uh = b.valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO, SITUACAO) VALUES (?, ?, ?) "
                                                 "RETURNING ID_UH"),
                                  {tipo, numero, c.reservada ? QStringLiteral("R") : QStringLiteral("L")})
                              .toLongLong();
        qint64 reserva = 0;
        if (c.reservada) {
            reserva = b.valor(QStringLiteral("INSERT INTO RESERVA (DATA_ENTRADA, DATA_SAIDA, ID_CLIENTE, ID_UH, "
                                             "QTD_PESSOAS) VALUES (?, ?, ?, ?, 2) RETURNING ID_RESERVA"),
                              {kHoje, kHoje.addDays(1), joao, uh})
                          .toLongLong();
            for (const QDate &d : {kHoje, kHoje.addDays(1)})
                b.executar(QStringLiteral("INSERT INTO RESERVA_UH (ID_RESERVA, DATA_ENTRADA, ID_UH) VALUES (?, ?, ?)"),
                           {reserva, d, uh});
        }
        // The other workstation's check-in, on its own connection: the room
        // occupied and its stay written in one transaction, committed when
        // `confirmar` is ready (at once unless given).
        qint64 daOutra = 0;
        // A separate connection to the same database, which commits only at the end. It uses the
        // reservation when there is one, occupies the room only from L or R, and writes a stay for
        // JOÃO (reservation) or ANA. It signals escreveu once its rows are written, then waits on
        // confirmar; the 300 ms pause keeps its transaction open while this desk's confirmation
        // begins.
        const auto outraEstacao = [&](std::future<void> *confirmar, std::promise<void> *escreveu) {
            ConexaoBanco o(QStringLiteral("outra-estacao"), b.caminho());
            o.definirCaminho(b.caminho());
            o.conectar();
            o.iniciarTransacao();
            if (reserva) {
                o.executar(QStringLiteral("UPDATE RESERVA SET CONFIRMADA = 'S' WHERE ID_RESERVA = ?"), {reserva});
                o.executar(QStringLiteral("DELETE FROM RESERVA_UH WHERE ID_RESERVA = ?"), {reserva});
            }
            o.executar(QStringLiteral("UPDATE UH SET SITUACAO = 'O' WHERE ID_UH = ? AND SITUACAO IN ('L', 'R')"), {uh});
            daOutra = o.valor(QStringLiteral("INSERT INTO WALK_IN (ID_CLIENTE, ID_UH, QTD_ADULTOS, ID_RESERVA) "
                                             "VALUES (?, ?, 1, ?) RETURNING ID_WALK_IN"),
                              {reserva ? joao : ana, uh, reserva})
                          .toLongLong();
            if (escreveu)
                escreveu->set_value();
            if (confirmar) {
                confirmar->wait();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            o.confirmarTransacao();
            o.desconectar();
        };
        // Runs the other workstation on this thread and commits at once.
        const auto ocuparJa = [&] { outraEstacao(nullptr, nullptr); };

        int listas = 0, formularios = 0;
        bool deixadoAberto = false;
        qint64 chave = 0;
        // In the NaListaDeClientes case the room is taken while the list is open, before JOÃO is
        // chosen.
        Telas::interceptar<TFrmClientes>([&](TFrmClientes *f) {
            ++listas;
            if (c.momento == Momento::NaListaDeClientes)
                ocuparJa();
            f->show();
            f->lista->irParaLinha(f->lista->modelo()->localizar(QStringLiteral("ID_CLIENTE"), QString::number(joao)));
            f->dbgClientesDblClick();
            return f->result();
        });
        // In the AntesDoFormulario case the room is taken after the map has looked at it but
        // before the fixture's hook opens the form.
        MapaUH::ganchos().entradaHospede = [&](const MapaUH::EntradaExpressa &e) {
            if (c.momento == Momento::AntesDoFormulario)
                ocuparJa();
            original(e);
        };
        Telas::interceptar<TFrmCadWalkIn>([&](TFrmCadWalkIn *f) -> int {
            ++formularios;
            f->show();
            chave = f->chave();
            // If the form finds the conflict while handling its queued events, it closes itself,
            // and the filling and confirming below are skipped.
            QCoreApplication::processEvents(); // what the form does once shown
            if (f->isVisible()) {
                // The clerk fills the form and confirms.
                f->edtNumPessoas->setText(QStringLiteral("2"));
                // Starts the other workstation on a thread and waits until its rows are written
                // but not committed. It then releases the thread and confirms here; the join waits
                // for its commit. No success message is queued, because c.mensagem is the one
                // expected.
                if (c.momento == Momento::NaConfirmacao) {
                    std::promise<void> escreveu, pode;
                    std::future<void> podeConfirmar = pode.get_future();
                    std::thread t(outraEstacao, &podeConfirmar, &escreveu);
                    escreveu.get_future().wait();
                    pode.set_value();
                    f->btnConfirmarClick();
                    t.join();
                } else {
                    msg->esperar(QStringLiteral("Entrada de Hóspede Cadastrada com Sucesso! Deseja Imprimir o "
                                                "Extrato de Entrada?"),
                                 Mensagem::Nao);
                    f->btnConfirmarClick();
                }
            }
            // Whatever path was taken, the form must not remain visible.
            deixadoAberto = f->isVisible();
            return f->result();
        });

        TFrmUH mapa;
        mapa.show();
        ASSERT_TRUE(mapa.selecionar(uh));
        // The map already holds its rows, so taking the room now leaves this desk's view stale at
        // the click.
        if (c.momento == Momento::AntesDoClique)
            ocuparJa();
        msg->esperar(c.mensagem);
        mapa.RealizarEntradaClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(formularios, c.formulario ? 1 : 0);
        EXPECT_FALSE(deixadoAberto);
        // No list opens when the customer comes from the reservation, or when the conflict is
        // caught at the click. In every other case exactly one list opens.
        EXPECT_EQ(listas, c.reservada || c.momento == Momento::AntesDoClique ? 0 : 1);
        // Only the other workstation's stay, in the room it occupied.
        ASSERT_GT(daOutra, 0);
        // Exactly one stay exists for the room, and its id is the other workstation's one; contar
        // here returns the first column.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM WALK_IN WHERE ID_UH = ?"), {uh}), 1);
        EXPECT_EQ(contar(QStringLiteral("SELECT ID_WALK_IN FROM WALK_IN WHERE ID_UH = ?"), {uh}), daOutra);
        // When the form had assigned a key, no stay, guest or occupancy row exists under it.
        if (chave > 0) {
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM WALK_IN WHERE ID_WALK_IN = ?"), {chave}), 0);
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM HOSPEDE WHERE ID_ENTRADA = ?"), {chave}), 0);
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM OCUPACAO WHERE ID_ENTRADA = ?"), {chave}), 0);
        }
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO STARTING WITH 'Incluiu Entrada'")), 0);
        // The map shows the room as it is now.
        const MapaUH::Quarto *q = mapa.tUH->quarto(mapa.tUH->linhaDe(uh));
        ASSERT_TRUE(q);
        EXPECT_EQ(q->situacao, QStringLiteral("O"));
        const Sessao &s = Sessao::atual();
        // The session's express check-in flag and room are cleared, so no half-finished check-in
        // state is left behind.
        EXPECT_FALSE(s.WalkInExpresso);
        EXPECT_TRUE(s.WalkInExpressoUH.isEmpty());
        // Restores the hook and frees the screens each round, because the wrapper and interceptors
        // capture this round's local variables.
        MapaUH::ganchos().entradaHospede = original;
        Telas::liberarTodas();
    }
}

} // namespace
