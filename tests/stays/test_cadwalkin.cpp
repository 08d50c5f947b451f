// The stay form: its six modes with titles, status lines and locked fields;
// a new stay's key reserved from the generator and its children held in
// memory (a cancel leaves no row, a confirm hands them over whole); the
// reservation offered for arrival and what it fills; the room's standard
// items after room changes; guests and vehicles of an existing stay; a
// check-in confirmed after midnight charging the night of its arrival.
#include "base/Relogio.h"
#include "base/Telas.h"
#include "core/Diarias.h"
#include "finance/UnitRelRecibo.h"
#include "rooms/UnitTiposUH.h"
#include "stays/Entrada.h"
#include "stays/Estadias.h"
#include "stays/Saida.h"
#include "stays/UnitBuscarVeiculo.h"
#include "stays/UnitCadWalkIn.h"
#include "stays/UnitWalkIn.h"
#include "support/TelasTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>

namespace {

// SetUp sets Relogio to this date and time. The form's arrival date and hour, and which
// reservations count as today's, are worked out from them; for example, a new stay is expected to
// arrive at 10:15:30.
const QDate kHoje(2026, 3, 10);
const QTime kAgora(10, 15, 30);

// Sets up two room types with one free room each (101 LUXO, 201 STANDARD) and two customers. The
// helpers below insert rows straight into the database.
class FormularioEstadiaTeste : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        // The clock is fixed before any form opens, because the form takes its arrival time when
        // it opens.
        Relogio::definir(QDateTime(kHoje, kAgora));
        tipo = tipoUH(QStringLiteral("LUXO"));
        tipo2 = tipoUH(QStringLiteral("STANDARD"));
        uh101 = quarto(tipo, QStringLiteral("101"));
        uh201 = quarto(tipo2, QStringLiteral("201"));
        ana = cliente(QStringLiteral("ANA D'ÁVILA"), QStringLiteral("123.456.789-09"));
        // BIA has no document, so only ANA's CPF is expected in the "DOC.:" label.
        bia = cliente(QStringLiteral("BIA SOUZA"), QString());
    }
    // Releasing the interceptors and clearing abrirExtrato keeps a lambda that captured this
    // test's locals from being called after the test ends. The clock is released before the base
    // teardown.
    void TearDown() override
    {
        Telas::liberarTodas();
        CadWalkIn::abrirExtrato = nullptr;
        Relogio::liberar();
        TelasTeste::TearDown();
    }
    // Every type gets the same prices. The tests expect 150,00 as the rate for two persons and
    // refuse 100,00 as below the type's floor.
    qint64 tipoUH(const QString &nome)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV, P1, P2, P1MIN, P2MIN) VALUES (?, 'LX', 100, "
                                  "150, 80, 120) RETURNING ID_TIPO_UH"),
                   {nome})
            .toLongLong();
    }
    // Rooms are free ('L') by default. The tests set 'O' or 'M' to make a room unavailable.
    qint64 quarto(qint64 t, const QString &numero, const QString &situacao = QStringLiteral("L"))
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO, SITUACAO) VALUES (?, ?, ?) RETURNING ID_UH"),
                   {t, numero, situacao})
            .toLongLong();
    }
    qint64 cliente(const QString &nome, const QString &doc)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, CNPJ_CPF) VALUES (?, 'F', ?) RETURNING "
                                  "ID_CLIENTE"),
                   {nome, doc})
            .toLongLong();
    }
    // An existing stay: from yesterday at 09:00 to two days ahead at 12:00, two adults, rate
    // 135,50 and note 'VISTA MAR'. With baixa 'N' it shows as active; with 'S' it shows as checked
    // out.
    qint64 estadia(qint64 cli, qint64 uh, const QString &baixa)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO WALK_IN (DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, HORA_SAIDA, ID_CLIENTE, "
                                  "ID_UH, QTD_ADULTOS, VALOR_DIARIA, BAIXA, OBS) VALUES (?, '09:00', ?, '12:00', ?, ?, "
                                  "2, 135.5, ?, 'VISTA MAR') RETURNING ID_WALK_IN"),
                   {kHoje.addDays(-1), kHoje.addDays(2), cli, uh, baixa})
            .toLongLong();
    }
    // A reservation from 12:00 on `de` to 11:00 on `ate`, for two persons, with note 'BERÇO'. The
    // confirmada and excluido flags decide whether it is offered.
    qint64 reserva(qint64 cli, qint64 uh, const QDate &de, const QDate &ate, const QString &confirmada,
                   const QString &excluido)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO RESERVA (DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, HORA_SAIDA, ID_CLIENTE, "
                                  "ID_UH, QTD_PESSOAS, OBS, CONFIRMADA, EXCLUIDO) VALUES (?, '12:00', ?, '11:00', ?, ?, "
                                  "2, 'BERÇO', ?, ?) RETURNING ID_RESERVA"),
                   {de, ate, cli, uh, confirmada, excluido})
            .toLongLong();
    }
    // Adds up the rows of the five child tables keyed by ID_ENTRADA. Zero shows that nothing of
    // the stay was written.
    qint64 filhos(qint64 chave)
    {
        qint64 n = 0;
        for (const char *t : {"HOSPEDE", "VEICULO", "ITEM_ENTRADA", "PS_ENTRADA", "DESPESA_UH"})
            n += contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_ENTRADA = ?").arg(QString::fromLatin1(t)),
                        {chave});
        return n;
    }
    // Opens the stay form over a carrier list in `op` and runs `f` on it.
    void comFormulario(const QString &op, qint64 entrada, const std::function<void(TFrmCadWalkIn *)> &f,
                       const CadWalkIn::Predefinicao &pre = {})
    {
        // Stays false when the form never opened; that is checked after the list closes.
        bool aberto = false;
        // Stands in for the form's exec. It shows the form so visibility checks hold, runs the
        // test body, and returns whatever result the form set, such as Accepted after a confirm.
        Telas::interceptar<TFrmCadWalkIn>([&](TFrmCadWalkIn *t) {
            aberto = true;
            t->show();
            f(t);
            return t->result();
        });
        // The list is opened in mode `op`, with "SIM" only when an existing stay key is given. The
        // form is then opened over the list as its parent, with the optional presets.
        ListaEstadias::abrir({op, entrada ? QStringLiteral("SIM") : QString(), entrada, 0, false},
                             [&](TFrmWalkIn &l) { Telas::abrir<TFrmCadWalkIn>(FrmCadWalkIn, &l, pre); });
        EXPECT_TRUE(aberto);
        // Released after each use, so the next call can register its own body.
        Telas::liberar(std::type_index(typeid(TFrmCadWalkIn)));
    }
    // Picks the item whose data equals the key. A missing key fails the test, but the ASSERT
    // returns only from this helper, so the caller keeps running.
    static void escolher(QComboBox *c, qint64 chave)
    {
        const int i = c->findData(chave);
        ASSERT_GE(i, 0) << chave;
        c->setCurrentIndex(i);
    }
    // Renders each grid row as its cells joined by '|', with absent items as empty text. An item
    // row thus reads "id|description|quantity".
    static QStringList linhas(QTableWidget *g)
    {
        QStringList r;
        for (int i = 0; i < g->rowCount(); ++i) {
            QStringList c;
            for (int j = 0; j < g->columnCount(); ++j)
                c.append(g->item(i, j) ? g->item(i, j)->text() : QString());
            r.append(c.join(QLatin1Char('|')));
        }
        return r;
    }

    qint64 tipo = 0, tipo2 = 0, uh101 = 0, uh201 = 0, ana = 0, bia = 0;
};

// Every mode is opened on an existing stay. Each is checked for its title, status line, key label,
// enabled buttons, visible panels and locked fields.
TEST_F(FormularioEstadiaTeste, CadaModoTemTituloStatusECamposTravados)
{
    const qint64 aberta = estadia(ana, uh101, QStringLiteral("N"));
    const qint64 fechada = estadia(bia, uh201, QStringLiteral("S"));
    // confirmar and salvarObs are the enabled states of those buttons. cancelarFechar means Cancel
    // reads "Fechar". principal is whether the main panel is visible. saida covers both the
    // close-account button and the deposit button.
    const struct {
        const char *op;
        qint64 entrada;
        const char *titulo;
        const char *status;
        bool confirmar, salvarObs, cancelarFechar, principal, saida;
    } casos[] = {
        {"A", aberta, "Alterar Entrada", "ENTRADA CONCLUÍDA - ATIVO", true, true, false, true, false},
        {"V", aberta, "Ver Entrada", "ENTRADA CONCLUÍDA - ATIVO", false, false, false, true, false},
        {"V", fechada, "Ver Entrada", "SAÍDA EFETUADA - INATIVO", false, false, false, true, false},
        {"Despesas", aberta, "Despesas e Consumos - ANA D'ÁVILA (101)", "MOVIMENTANDO DESPESAS - ATIVO", false, true,
         true, false, false},
        {"Itens", aberta, "Itens de Estoque - ANA D'ÁVILA (101)", "MOVIMENTANDO ITENS DE ESTOQUE - ATIVO", false, true,
         true, false, false},
        {"Saída", aberta, "Fechamento de Conta (Walk-Out)", "FECHANDO CONTA - ATIVO", false, true, false, true, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.op);
        comFormulario(QString::fromUtf8(c.op), c.entrada, [&](TFrmCadWalkIn *f) {
            EXPECT_EQ(f->Label1->text(), QString::fromUtf8(c.titulo));
            EXPECT_EQ(f->lblStatus->text(), QString::fromUtf8(c.status));
            // The key label shows the stay's key in every mode.
            EXPECT_EQ(f->lblCodEntrada->text(), QString::number(c.entrada));
            EXPECT_EQ(f->btnConfirmar->isEnabled(), c.confirmar);
            EXPECT_EQ(f->btnSalvarObs->isEnabled(), c.salvarObs);
            EXPECT_EQ(f->btnCancelar->text(), c.cancelarFechar ? QStringLiteral("Fechar") : QStringLiteral("Cancelar"));
            EXPECT_EQ(f->pnlPrincipal->isVisibleTo(f), c.principal);
            EXPECT_EQ(f->btnFecharConta->isVisibleTo(f), c.saida);
            // In all six cases, the fields that define the stay are locked.
            for (QWidget *w : std::initializer_list<QWidget *>{f->cbCliente, f->cbUH, f->cbReserva, f->edtData1,
                                                               f->edtHora1, f->edtNumPessoas, f->edtDiaria,
                                                               f->btnIncluirHospede})
                EXPECT_FALSE(w->isEnabled());
            // Deposits are allowed only in the checkout mode.
            EXPECT_EQ(f->btnAdiantamento->isEnabled(), c.saida);
            // The stay's values are loaded.
            EXPECT_EQ(f->edtDiaria->text(), QStringLiteral("135,50"));
            EXPECT_EQ(f->edtNumPessoas->text(), QStringLiteral("2"));
            // Only the edit case checks the document label, and it is opened on ANA's stay.
            if (QString::fromUtf8(c.op) == QLatin1String("A"))
                EXPECT_EQ(f->lblCpf->text(), QStringLiteral("DOC.: 123.456.789-09"));
        });
    }
}

// Opening a new stay takes its key from the generator at once. The arrival is fixed at the clock's
// time, and its fields are locked.
TEST_F(FormularioEstadiaTeste, NovaEntradaReservaAChaveETravaAChegadaNoAgora)
{
    // GEN_ID with step 0 reads the generator's current value without moving it, so the form's key
    // is expected to be that value plus 1.
    const qint64 antes = banco().valor(QStringLiteral("SELECT GEN_ID(GEN_ID_WALK_IN, 0) FROM RDB$DATABASE")).toLongLong();
    qint64 chave = 0;
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        chave = f->chave();
        EXPECT_EQ(f->Label1->text(), QStringLiteral("Nova Entrada"));
        EXPECT_EQ(f->lblStatus->text(), QStringLiteral("EM CADASTRAMENTO"));
        EXPECT_EQ(f->lblCodEntrada->text(), QString::number(chave));
        EXPECT_FALSE(f->edtData1->isEnabled());
        EXPECT_FALSE(f->edtHora1->isEnabled());
        // The arrival hour is the clock's time when the form opened, and it cannot be edited.
        EXPECT_EQ(f->edtHora1->time(), kAgora);
        EXPECT_FALSE(f->btnAdiantamento->isEnabled());
        EXPECT_TRUE(f->cbCliente->isEnabled());
        EXPECT_TRUE(f->btnConfirmar->isEnabled());
    });
    EXPECT_EQ(chave, antes + 1);
    // A second new stay never gets the same key, even unsaved.
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) { EXPECT_EQ(f->chave(), chave + 1); });
}

// The standard item of the room type makes the items grid non-empty, so cancelling must also
// discard the copied standard items.
TEST_F(FormularioEstadiaTeste, CancelarNovaEntradaNaoDeixaLinhasFilhas)
{
    const qint64 item = banco().valor(QStringLiteral("INSERT INTO ITEM (DESCRICAO) VALUES ('TOALHA') RETURNING ID_ITEM")).toLongLong();
    banco().executar(QStringLiteral("INSERT INTO PADRAO_ITEM (ID_TIPO_UH, ID_ITEM, QTD) VALUES (?, ?, 2)"), {tipo, item});
    qint64 chave = 0;
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        chave = f->chave();
        escolher(f->cbCliente, ana);
        escolher(f->cbUH, uh101);
        f->btnIncluirHospedeClick();
        // The name starts with '=' and carries an apostrophe. It must reach the grid exactly as
        // typed.
        f->edtNomeHospede->setText(QStringLiteral("=JOÃO D'ÁVILA"));
        f->btnConfirmarHospedeClick();
        f->btnVeiculosClick();
        f->btnIncluirVeiculoClick();
        f->edtModelo->setText(QStringLiteral("GOL"));
        f->edtPlaca->setText(QStringLiteral("ABC1D23"));
        f->btnConfirmarVeiculoClick();
        EXPECT_EQ(linhas(f->dbgHospedes), QStringList{QStringLiteral("=JOÃO D'ÁVILA")});
        EXPECT_EQ(linhas(f->dbgVeiculos), QStringList{QStringLiteral("GOL|ABC1D23")});
        // The type's standard gives 2 towels in the row "id|TOALHA|2".
        EXPECT_EQ(linhas(f->dbgItens), QStringList{QString::number(item) + QStringLiteral("|TOALHA|2")});
        EXPECT_EQ(filhos(chave), 0); // nothing written before the check-in
        f->btnCancelarClick();
    });
    // Cancelling leaves no child rows and no WALK_IN row, even though the key was taken.
    EXPECT_EQ(filhos(chave), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM WALK_IN")), 0);
}

TEST_F(FormularioEstadiaTeste, ConfirmarGravaAEstadiaNaChaveReservadaComOsFilhos)
{
    // The product costs 4,50. Its room standard of 3 units is expected to become a PS_ENTRADA row
    // with QTD 3 and VALOR 450 cents.
    const qint64 prod = banco()
                            .valor(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_PDV, DESCRICAO, VALOR) VALUES (1, "
                                                  "'ÁGUA', 4.5) RETURNING ID_P_S"))
                            .toLongLong();
    banco().executar(QStringLiteral("INSERT INTO PADRAO_PS_UH (ID_UH, ID_PS, QTD) VALUES (?, ?, 3)"), {uh101, prod});
    // No other room to offer; a clerk held to the rate limits.
    banco().executar(QStringLiteral("UPDATE UH SET SITUACAO = 'O' WHERE ID_UH = ?"), {uh201});
    // Without the MOVIMENTOS right, the rate limits apply to this clerk.
    Sessao::atual().direitos.MOVIMENTOS = false;
    qint64 chave = 0;
    QList<QPair<qint64, CadWalkIn::Extrato>> extratos;
    // Records each request for a statement instead of opening a screen, so the Yes answer below
    // can be checked as one Entrada request.
    CadWalkIn::abrirExtrato = [&](qint64 id, CadWalkIn::Extrato t, const QDateTime &) { extratos.append({id, t}); };
    bool fechou = false;
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        chave = f->chave();
        escolher(f->cbCliente, ana);
        escolher(f->cbUH, uh101);
        f->edtNumPessoas->setText(QStringLiteral("2"));
        // Choosing the room and typing two persons fills in the type's rate for two, 150,00.
        EXPECT_EQ(f->edtDiaria->text(), QStringLiteral("150,00"));
        f->btnIncluirHospedeClick();
        // An empty name is refused and nothing is added.
        f->edtNomeHospede->setText(QStringLiteral("   "));
        // A name of only spaces is refused with this message, and the grid stays empty.
        msg->esperar(QStringLiteral("Informe o Nome do Hóspede!"));
        f->btnConfirmarHospedeClick();
        EXPECT_EQ(f->dbgHospedes->rowCount(), 0);
        f->edtNomeHospede->setText(QStringLiteral("CARLOS D'ÁVILA"));
        f->btnConfirmarHospedeClick();
        // A rate typed loosely is no rate: refused with the field's message and
        // nothing written, never read as 150,00 with a dot, blank, sign,
        // comma or third decimal dropped; leaving the box and entering it
        // again leaves it as typed.
        for (const char *diaria : {"0.150", "000.150", "150,001", "1 50", "+150", "150,"}) {
            SCOPED_TRACE(diaria);
            f->edtDiaria->setText(QString::fromUtf8(diaria));
            focar(f->edtDiaria, false);
            focar(f->edtDiaria, true);
            focar(f->edtDiaria, false);
            EXPECT_EQ(f->edtDiaria->text(), QString::fromUtf8(diaria));
            msg->esperar(QStringLiteral("Valor das Diárias Inválido!"));
            f->btnConfirmarClick();
            EXPECT_EQ(msg->pendentes(), 0);
            EXPECT_TRUE(f->btnConfirmar->isEnabled());
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM WALK_IN")), 0);
        }
        // A rate below the room type's floor: refused, nothing written, "Confirmar" still there.
        f->edtDiaria->setText(QStringLiteral("100,00"));
        msg->esperar(QStringLiteral("Valor da Diária Não Permitido - Limite de Desconto Excedido"));
        f->btnConfirmarClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_TRUE(f->btnConfirmar->isEnabled());
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM WALK_IN")), 0);
        f->edtDiaria->setText(QStringLiteral("150,00"));
        // The final confirm with 150,00 is answered Yes, which should request exactly one arrival
        // statement.
        msg->esperar(QStringLiteral("Entrada de Hóspede Cadastrada com Sucesso! Deseja Imprimir o Extrato de Entrada?"),
                     Mensagem::Sim);
        f->btnConfirmarClick();
        // Read inside the body, while the form still exists.
        fechou = f->result() == QDialog::Accepted;
    });
    EXPECT_TRUE(fechou);
    EXPECT_EQ(msg->pendentes(), 0);
    // Only one WALK_IN row exists, so ler() reads the stay just written.
    const Linha w = banco().ler(QStringLiteral("SELECT * FROM WALK_IN"));
    EXPECT_EQ(w.inteiro(QStringLiteral("ID_WALK_IN")), chave);
    EXPECT_EQ(w.inteiro(QStringLiteral("ID_CLIENTE")), ana);
    EXPECT_EQ(w.inteiro(QStringLiteral("ID_UH")), uh101);
    EXPECT_EQ(w.inteiro(QStringLiteral("QTD_ADULTOS")), 2);
    EXPECT_EQ(w.dinheiro(QStringLiteral("VALOR_DIARIA")), Dinheiro::deCentavos(15000));
    EXPECT_EQ(w.data(QStringLiteral("DATA_ENTRADA")), kHoje);
    // The arrival hour stored is the time the form opened (kAgora), not a later one.
    EXPECT_EQ(w.hora(QStringLiteral("HORA_ENTRADA")), kAgora);
    // The guests are the customer ANA, added with the stay, and the typed CARLOS, listed by name;
    // the refused blank name is absent.
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT LIST(NOME, '|') FROM (SELECT NOME FROM HOSPEDE WHERE ID_ENTRADA = ? "
                                           "ORDER BY NOME)"),
                            {chave})
                  .toString(),
              QStringLiteral("ANA D'ÁVILA|CARLOS D'ÁVILA"));
    // The room's standard product is copied with its product price, 4,50 (450 cents), and quantity
    // 3.
    const Linha ps = banco().ler(QStringLiteral("SELECT QTD, VALOR FROM PS_ENTRADA WHERE ID_ENTRADA = ?"), {chave});
    EXPECT_EQ(ps.inteiro(QStringLiteral("QTD")), 3);
    EXPECT_EQ(ps.dinheiro(QStringLiteral("VALOR")), Dinheiro::deCentavos(450));
    // Checking in marks the room occupied ('O').
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT SITUACAO FROM UH WHERE ID_UH = ?"), {uh101}).toString(),
              QStringLiteral("O"));
    EXPECT_TRUE(logs().contains(QStringLiteral("ADMIN|Incluiu Entrada de Hóspede -> Código %1 (ANA D'ÁVILA - 101)").arg(chave)));
    ASSERT_EQ(extratos.size(), 1);
    EXPECT_EQ(extratos[0].first, chave);
    EXPECT_EQ(extratos[0].second, CadWalkIn::Extrato::Entrada);
}

// The form fixes the arrival when it opens; confirmed after midnight, the
// stay's first night is the night the guest arrived, dated as the stored
// arrival, and the server's next postings neither miss a night nor post one
// twice.
TEST_F(FormularioEstadiaTeste, EntradaConfirmadaDepoisDaMeiaNoiteCobraANoiteDaChegada)
{
    // Arrival is New Year's Eve at 23:58. The confirm comes three minutes later, in the new year.
    const QDate chegada(2026, 12, 31);
    Relogio::definir(QDateTime(chegada, QTime(23, 58)));
    banco().executar(QStringLiteral("UPDATE UH SET SITUACAO = 'O' WHERE ID_UH = ?"), {uh201}); // no other room to offer
    // The server posted the morning of the arrival.
    banco().executar(QStringLiteral("DELETE FROM ATUALIZACAO"));
    banco().executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES (?)"), {chegada});
    qint64 chave = 0;
    bool aceito = false;
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        chave = f->chave();
        escolher(f->cbCliente, ana);
        escolher(f->cbUH, uh101);
        f->edtNumPessoas->setText(QStringLiteral("2"));
        EXPECT_EQ(f->edtDiaria->text(), QStringLiteral("150,00"));
        // Confirmed three minutes later, in the new year.
        Relogio::definir(QDateTime(chegada.addDays(1), QTime(0, 1)));
        msg->esperar(QStringLiteral("Entrada de Hóspede Cadastrada com Sucesso! Deseja Imprimir o Extrato de Entrada?"),
                     Mensagem::Nao);
        f->btnConfirmarClick();
        aceito = f->result() == QDialog::Accepted;
    });
    ASSERT_TRUE(aceito);
    EXPECT_EQ(msg->pendentes(), 0);
    const Linha w = banco().ler(QStringLiteral("SELECT DATA_ENTRADA, HORA_ENTRADA FROM WALK_IN WHERE ID_WALK_IN = ?"), {chave});
    // The stored arrival is the opening time, 31/12 at 23:58, not the confirm time of 01/01 at
    // 00:01.
    EXPECT_EQ(w.data(QStringLiteral("DATA_ENTRADA")), chegada);
    EXPECT_EQ(w.hora(QStringLiteral("HORA_ENTRADA")), QTime(23, 58));
    // Lists the stay's OCUPACAO rows as "dd/MM|value", ordered by date.
    const auto noites = [&] {
        QStringList r;
        for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT DATA, VALOR FROM OCUPACAO WHERE ID_ENTRADA = ? "
                                                              "ORDER BY DATA"),
                                               {chave}))
            r << l.data(QStringLiteral("DATA")).toString(QStringLiteral("dd/MM")) + QLatin1Char('|')
                    + l.dinheiro(QStringLiteral("VALOR")).formatado();
        return r;
    };
    // The check-in itself posts the arrival night, dated 31/12, at the stay's rate.
    EXPECT_EQ(noites(), QStringList{QStringLiteral("31/12|150,00")});

    // The server's postings of the next two mornings.
    EXPECT_EQ(Diarias::lancar(banco(), chegada.addDays(1)).noites, 0);
    // The posting on 02/01 adds only the night of 01/01.
    EXPECT_EQ(Diarias::lancar(banco(), chegada.addDays(2)).noites, 1);
    EXPECT_EQ(noites(), (QStringList{QStringLiteral("31/12|150,00"), QStringLiteral("01/01|150,00")}));
    // Leaving on the 2nd the guest pays the two nights he stayed.
    const Saida::Conta conta = Saida::calcular(banco(), chave, QDateTime(chegada.addDays(2), QTime(10, 0)));
    EXPECT_EQ(conta.noites, 2);
    EXPECT_EQ(conta.totalDiarias, Dinheiro::deCentavos(30000));
}

// The room is taken by another workstation after the form listed it. The confirm warns, writes
// nothing and leaves the form open with Confirm enabled.
TEST_F(FormularioEstadiaTeste, UHTomadaEmOutraEstacaoAvisaEReabilitaConfirmar)
{
    bool aberto = false;
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        escolher(f->cbCliente, bia);
        escolher(f->cbUH, uh101);
        f->edtNumPessoas->setText(QStringLiteral("2"));
        // Another workstation occupies the room after this form listed it.
        banco().executar(QStringLiteral("UPDATE UH SET SITUACAO = 'O' WHERE ID_UH = ?"), {uh101});
        // The other free room of another type priced for two is offered; Yes goes on.
        msg->esperar(QStringLiteral("O Sistema encontrou outras opções para a conclusão desta hospedagem!\n\n"
                                    "UH 201 - STANDARD -> ()\n\nDeseja Realmente colocar o hospede na UH 101?"),
                     Mensagem::Sim);
        // After Yes to the alternatives, the unavailable-room message follows, because room 101 is
        // now occupied.
        msg->esperar(Entrada::textoUHIndisponivel(QStringLiteral("101")));
        f->btnConfirmarClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_TRUE(f->btnConfirmar->isEnabled());
        aberto = f->isVisible();
    });
    EXPECT_TRUE(aberto);
    // Neither the stay nor the customer added as a guest was written.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM WALK_IN")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM HOSPEDE")), 0);
    // No to the alternatives closes the form as Cancel does.
    banco().executar(QStringLiteral("UPDATE UH SET SITUACAO = 'L'"));
    bool fechou = false;
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        escolher(f->cbCliente, bia);
        escolher(f->cbUH, uh101);
        f->edtNumPessoas->setText(QStringLiteral("2"));
        // The answer is No; the expected text is not what this case checks.
        msg->esperar(QString(), Mensagem::Nao);
        f->btnConfirmarClick();
        // Closing the form counts as cancelling only if the form is hidden and its result is
        // Rejected.
        fechou = !f->isVisible() && f->result() == QDialog::Rejected;
    });
    EXPECT_TRUE(fechou);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM WALK_IN")), 0);
}

// The items and minibar grids must show only the standard of the room chosen last, with no
// quantities carried over from earlier choices.
TEST_F(FormularioEstadiaTeste, ItensPadraoSaoOsDaUltimaUHEscolhida)
{
    ConexaoBanco &b = banco();
    const auto item = [&](const char *d) {
        return b.valor(QStringLiteral("INSERT INTO ITEM (DESCRICAO) VALUES (?) RETURNING ID_ITEM"), {QString::fromUtf8(d)})
            .toLongLong();
    };
    const auto produto = [&](const char *d, const char *excluido) {
        return b
            .valor(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_PDV, DESCRICAO, VALOR, EXCLUIDO) VALUES (1, ?, 7, ?) "
                                  "RETURNING ID_P_S"),
                   {QString::fromUtf8(d), QString::fromUtf8(excluido)})
            .toLongLong();
    };
    // ÁGUA and CERVEJA are active and REFRIGERANTE VELHO is deleted ('S'). All three cost 7.
    const qint64 toalha = item("TOALHA"), controle = item("CONTROLE"), roupao = item("ROUPÃO");
    const qint64 agua = produto("ÁGUA", "N"), velho = produto("REFRIGERANTE VELHO", "S"), cerveja = produto("CERVEJA", "N");
    // 101: type and room items, a product of the type, a deleted one of the room.
    b.executar(QStringLiteral("INSERT INTO PADRAO_ITEM (ID_TIPO_UH, ID_ITEM, QTD) VALUES (?, ?, 2)"), {tipo, toalha});
    b.executar(QStringLiteral("INSERT INTO PADRAO_UH (ID_UH, ID_ITEM, QTD) VALUES (?, ?, 1)"), {uh101, toalha});
    b.executar(QStringLiteral("INSERT INTO PADRAO_UH (ID_UH, ID_ITEM, QTD) VALUES (?, ?, 1)"), {uh101, controle});
    b.executar(QStringLiteral("INSERT INTO PADRAO_PS (ID_TIPO_UH, ID_P_S, QTD, VALOR) VALUES (?, ?, 2, 5)"), {tipo, agua});
    b.executar(QStringLiteral("INSERT INTO PADRAO_PS_UH (ID_UH, ID_PS, QTD) VALUES (?, ?, 1)"), {uh101, velho});
    // 201: other items; a deleted product of the type.
    b.executar(QStringLiteral("INSERT INTO PADRAO_ITEM (ID_TIPO_UH, ID_ITEM, QTD) VALUES (?, ?, 1)"), {tipo2, roupao});
    b.executar(QStringLiteral("INSERT INTO PADRAO_PS (ID_TIPO_UH, ID_P_S, QTD, VALOR) VALUES (?, ?, 1, 9)"), {tipo2, velho});
    b.executar(QStringLiteral("INSERT INTO PADRAO_PS_UH (ID_UH, ID_PS, QTD) VALUES (?, ?, 4)"), {uh201, cerveja});
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        escolher(f->cbCliente, bia);
        escolher(f->cbUH, uh101);
        // TOALHA is 2 from the type plus 1 from the room, 3 in all. CONTROLE is 1 from the room.
        // Rows are sorted by description.
        EXPECT_EQ(linhas(f->dbgItens), (QStringList{QString::number(controle) + QStringLiteral("|CONTROLE|1"),
                                                    QString::number(toalha) + QStringLiteral("|TOALHA|3")}));
        // The deleted product of the room is left out. ÁGUA carries the type standard's quantity 2
        // and its own price 5,00, not the product's 7.
        EXPECT_EQ(linhas(f->dbgFrigobar), QStringList{QString::number(agua) + QStringLiteral("|ÁGUA|2|5,00")});
        // Switching 201, 101, 201 must end with room 201's standard alone, not the sums of all
        // three choices.
        escolher(f->cbUH, uh201);
        escolher(f->cbUH, uh101);
        escolher(f->cbUH, uh201);
        // ROUPÃO 1 comes from type 2. The deleted product of type 2 is left out. CERVEJA 4 carries
        // the product's price, 7,00.
        EXPECT_EQ(linhas(f->dbgItens), QStringList{QString::number(roupao) + QStringLiteral("|ROUPÃO|1")});
        EXPECT_EQ(linhas(f->dbgFrigobar), QStringList{QString::number(cerveja) + QStringLiteral("|CERVEJA|4|7,00")});
        // The in-memory lists held for the confirm match the grids: one item and one product.
        EXPECT_EQ(f->nova().itens.size(), 1);
        EXPECT_EQ(f->nova().frigobar.size(), 1);
    });
}

TEST_F(FormularioEstadiaTeste, OfertaDeReservaDeHojeESeletorComTodasAsPendentes)
{
    // Only the last one qualifies: deleted, confirmed, future and past ones are not offered.
    reserva(ana, uh101, kHoje, kHoje.addDays(2), QStringLiteral("N"), QStringLiteral("S"));
    reserva(ana, uh101, kHoje, kHoje.addDays(2), QStringLiteral("S"), QStringLiteral("N"));
    const qint64 futura =
        reserva(bia, uh201, kHoje.addDays(1), kHoje.addDays(2), QStringLiteral("N"), QStringLiteral("N"));
    const qint64 passada =
        reserva(ana, uh101, kHoje.addDays(-5), kHoje.addDays(-1), QStringLiteral("N"), QStringLiteral("N"));
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        escolher(f->cbUH, uh101);
        // Choosing room 101 offers no reservation, so the selector stays on its empty first entry.
        EXPECT_EQ(f->cbReserva->currentData().toLongLong(), 0);
        // The selector lists every pending reservation, whatever its days:
        // a guest arriving a day early picks the one made for tomorrow.
        QList<qint64> listadas;
        // Index 0 is the empty choice, so the listing starts at 1.
        for (int i = 1; i < f->cbReserva->count(); ++i)
            listadas.append(f->cbReserva->itemData(i).toLongLong());
        // Both pending reservations are listed, even though neither covers today. The deleted and
        // the confirmed ones are not.
        EXPECT_EQ(listadas, (QList<qint64>{futura, passada}));
        // Each entry reads as the key, three spaces, then the first and last dates.
        EXPECT_EQ(f->cbReserva->itemText(f->cbReserva->findData(futura)),
                  QString::number(futura) + QStringLiteral("   11/03/2026 a 12/03/2026"));
        // Choosing the future reservation fills the customer, the room and the persons from it.
        escolher(f->cbReserva, futura);
        EXPECT_EQ(f->cbCliente->currentData().toLongLong(), bia);
        EXPECT_EQ(f->cbUH->currentData().toLongLong(), uh201);
        EXPECT_EQ(f->edtNumPessoas->text(), QStringLiteral("2"));
    });
    // Choosing from the selector raises no question.
    EXPECT_TRUE(msg->mostradas().isEmpty());

    // This one runs from yesterday to three days ahead, so it covers today and is offered when
    // room 101 is chosen.
    const qint64 viva = reserva(ana, uh101, kHoje.addDays(-1), kHoje.addDays(3), QStringLiteral("N"), QStringLiteral("N"));
    const QString texto = QStringLiteral("--- ATENÇÃO --- \r\rEsta UH possui uma Reserva Agendada:\rCliente: ANA D'ÁVILA\r"
                                         "Período: (09/03/2026 a 13/03/2026)\rUH: (101)\r\r"
                                         "Deseja Registrar a Chegada da Reserva?");
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        // Registered before the choice, because the question pops up during selection.
        msg->esperar(texto, Mensagem::Sim);
        escolher(f->cbUH, uh101);
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(f->cbReserva->currentData().toLongLong(), viva);
        EXPECT_EQ(f->cbCliente->currentData().toLongLong(), ana);
        EXPECT_EQ(f->cbUH->currentData().toLongLong(), uh101);
        EXPECT_EQ(f->edtNumPessoas->text(), QStringLiteral("2"));
        EXPECT_EQ(f->edtDiaria->text(), QStringLiteral("150,00"));
        // The departure date and hour and the note come from the reservation (11:00, 'BERÇO').
        EXPECT_EQ(f->edtData2->date(), kHoje.addDays(3));
        EXPECT_EQ(f->edtHora2->time(), QTime(11, 0));
        EXPECT_EQ(f->edtObs->text(), QStringLiteral("BERÇO"));
        EXPECT_EQ(f->lblCpf->text(), QStringLiteral("DOC.: 123.456.789-09"));
        // Cleared: everything empties, and the arrival of a new stay stays "now".
        Relogio::avancar(60);
        f->cbReserva->setCurrentIndex(0);
        EXPECT_EQ(f->cbCliente->currentData().toLongLong(), 0);
        EXPECT_EQ(f->cbUH->currentData().toLongLong(), 0);
        EXPECT_EQ(f->edtNumPessoas->text(), QString());
        // Clearing resets the rate to "0,00" and the departure hour to 12:00. The arrival hour
        // becomes kAgora plus 60 seconds.
        EXPECT_EQ(f->edtDiaria->text(), QStringLiteral("0,00"));
        EXPECT_EQ(f->edtHora1->time(), kAgora.addSecs(60));
        EXPECT_EQ(f->edtHora2->time(), QTime(12, 0));
    });
    // Asked by customer too; No leaves the reservation unchosen.
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        // The same question, worded for the customer; No leaves the reservation unchosen.
        msg->esperar(QString(texto).replace(QStringLiteral("Esta UH"), QStringLiteral("Este Cliente")), Mensagem::Nao);
        escolher(f->cbCliente, ana);
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(f->cbReserva->currentData().toLongLong(), 0);
    });
}

// Names and numbers typed in the selectors pick items as they are typed,
// and only the choice (Tab or Enter) offers today's reservation: a question
// in the middle of a typed name would take its next letters ("S" answering
// it). A reservation typed fills the form as it passes and moves the focus
// to the rate once chosen.
TEST_F(FormularioEstadiaTeste, SeletoresDigitadosSoOferecemEMovemOFocoAoEscolher)
{
    // The reservation covers today, so choosing ANA or room 101 offers it.
    const qint64 viva = reserva(ana, uh101, kHoje.addDays(-1), kHoje.addDays(3), QStringLiteral("N"), QStringLiteral("N"));
    const QString texto = QStringLiteral("--- ATENÇÃO --- \r\rEsta UH possui uma Reserva Agendada:\rCliente: ANA D'ÁVILA\r"
                                         "Período: (09/03/2026 a 13/03/2026)\rUH: (101)\r\r"
                                         "Deseja Registrar a Chegada da Reserva?");
    // The customer typed, Tab, No: no reservation, Tab moves on.
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        // The window is activated so focus and key events reach its widgets.
        ativar(f);
        f->cbCliente->setFocus();
        // Typing picks ANA but asks nothing; focus stays in the box.
        digitar(f->cbCliente, QStringLiteral("ANA"));
        EXPECT_EQ(f->cbCliente->currentData().toLongLong(), ana);
        EXPECT_TRUE(msg->mostradas().isEmpty());
        EXPECT_EQ(focado(), f->cbCliente);
        msg->esperar(QString(texto).replace(QStringLiteral("Esta UH"), QStringLiteral("Este Cliente")), Mensagem::Nao);
        // Tab commits the choice and raises the question. After No, focus moves on, but not to the
        // rate.
        tecla(f->cbCliente, Qt::Key_Tab);
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(f->cbReserva->currentData().toLongLong(), 0);
        EXPECT_NE(focado(), f->cbCliente);
        EXPECT_NE(focado(), f->edtDiaria);
    });
    // The room typed, Enter, Yes: the reservation fills the form, the focus on the rate.
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        ativar(f);
        f->cbUH->setFocus();
        // Counts the messages shown so far, to prove none is added while typing.
        const int antes = int(msg->mostradas().size());
        digitar(f->cbUH, QStringLiteral("101"));
        EXPECT_EQ(f->cbUH->currentData().toLongLong(), uh101);
        EXPECT_EQ(int(msg->mostradas().size()), antes);
        EXPECT_EQ(focado(), f->cbUH);
        msg->esperar(texto, Mensagem::Sim);
        // Return commits the room; Yes takes the reservation and sends focus to the rate.
        tecla(f->cbUH, Qt::Key_Return);
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(f->cbReserva->currentData().toLongLong(), viva);
        EXPECT_EQ(f->cbCliente->currentData().toLongLong(), ana);
        EXPECT_EQ(focado(), f->edtDiaria);
    });
    // The reservation typed: the form filled as it passes, the focus kept
    // on the box until Tab chooses it.
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        ativar(f);
        f->cbReserva->setFocus();
        const int antes = int(msg->mostradas().size());
        // Typing the key picks the reservation as it is typed and fills the room and persons at
        // once, with no question.
        digitar(f->cbReserva, QString::number(viva));
        EXPECT_EQ(f->cbReserva->currentData().toLongLong(), viva);
        EXPECT_EQ(f->cbUH->currentData().toLongLong(), uh101);
        EXPECT_EQ(f->edtNumPessoas->text(), QStringLiteral("2"));
        EXPECT_EQ(focado(), f->cbReserva);
        // Tab chooses it and moves focus to the rate, still with no message.
        tecla(f->cbReserva, Qt::Key_Tab);
        EXPECT_EQ(focado(), f->edtDiaria);
        EXPECT_EQ(int(msg->mostradas().size()), antes);
    });
}

// A new stay typed with Enter goes over the fields as they read, line by
// line (reservation, customer, room, persons, the rate, the expected
// departure, the note), in hotel and in motel mode; a room chosen by its
// number and Enter moves on to the persons.
TEST_F(FormularioEstadiaTeste, EnterSegueOsCamposNaOrdemDeLeitura)
{
    // The Enter order is checked in hotel mode and in motel mode, since MODO_MOTEL changes the
    // form.
    for (const bool motel : {false, true}) {
        SCOPED_TRACE(motel ? "motel" : "hotel");
        parametro(QStringLiteral("MODO_MOTEL"), motel ? QStringLiteral("S") : QStringLiteral("N"));
        comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
            ativar(f);
            // Lets pending events of the newly shown form run before the focus path is walked.
            QCoreApplication::processEvents();
            // The widgets that Return visits from the reservation box. A trailing button is
            // dropped, so only input fields are compared.
            QList<QWidget *> campos = caminhoDoFoco(f->cbReserva, Qt::Key_Return);
            if (!campos.isEmpty() && campos.last()->inherits("QPushButton"))
                campos.removeLast();
            // The room, persons, rate and note must all be on the path.
            for (QWidget *w : {static_cast<QWidget *>(f->cbUH), static_cast<QWidget *>(f->edtNumPessoas),
                               static_cast<QWidget *>(f->edtDiaria), static_cast<QWidget *>(f->edtObs)})
                EXPECT_TRUE(campos.contains(w)) << nomes(campos).toStdString();
            // Each consecutive pair must follow reading order.
            for (int i = 1; i < campos.size(); ++i)
                EXPECT_TRUE(depoisNaLeitura(campos[i - 1], campos[i])) << nomes(campos).toStdString() << " / " << i;
            f->cbUH->setFocus();
            // Typing "201" and pressing Return in whatever has focus must land on the persons
            // field.
            digitar(f->cbUH, QStringLiteral("201"));
            tecla(focado(), Qt::Key_Return);
            EXPECT_EQ(focado(), f->edtNumPessoas);
        });
    }
}

// A preset with the reservation and room, and locked selections: the form fills from the
// reservation, locks the customer and reservation boxes, and asks nothing.
TEST_F(FormularioEstadiaTeste, EntradaDoMapaTrazReservaPredefinidaETravaSelecoes)
{
    const qint64 r = reserva(bia, uh201, kHoje, kHoje.addDays(1), QStringLiteral("N"), QStringLiteral("N"));
    CadWalkIn::Predefinicao p;
    p.idReserva = r;
    p.idUH = uh201;
    p.travarSelecoes = true;
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        EXPECT_EQ(f->cbCliente->currentData().toLongLong(), bia);
        EXPECT_EQ(f->cbUH->currentData().toLongLong(), uh201);
        EXPECT_EQ(f->edtNumPessoas->text(), QStringLiteral("2"));
        EXPECT_FALSE(f->cbCliente->isEnabled());
        EXPECT_FALSE(f->cbReserva->isEnabled());
    }, p);
    EXPECT_TRUE(msg->mostradas().isEmpty());
}

// Checkout mode on an existing stay. Vehicles are added and written at once, the note is saved,
// and the picker offers earlier vehicles.
TEST_F(FormularioEstadiaTeste, HospedesEVeiculosDeEstadiaExistenteComTextosLivres)
{
    const qint64 e = estadia(ana, uh101, QStringLiteral("N"));
    comFormulario(QStringLiteral("Saída"), e, [&](TFrmCadWalkIn *f) {
        // Guests of an existing stay are added by the stay list's corrections;
        // vehicles here: a model and a plate, any plate (a foreign car too).
        f->btnVeiculosClick();
        f->btnIncluirVeiculoClick();
        // An empty model or a blank plate is refused with the same message. Plates in any format
        // are accepted and stored in upper case, as the grid check below shows.
        const struct {
            const char *modelo, *placa, *mensagem;
        } casos[] = {
            {"", "ABC1234", "Informe o Modelo e a Placa do Veículo!"},
            {"GOL", "   ", "Informe o Modelo e a Placa do Veículo!"},
            {"FUSCA D'ÁVILA", "abc-1234", nullptr},
            {"PEUGEOT", "ab 123 c", nullptr},
        };
        for (const auto &c : casos) {
            f->edtModelo->setText(QString::fromUtf8(c.modelo));
            f->edtPlaca->setText(QString::fromUtf8(c.placa));
            if (c.mensagem)
                msg->esperar(QString::fromUtf8(c.mensagem));
            f->btnConfirmarVeiculoClick();
            EXPECT_EQ(msg->pendentes(), 0);
        }
        // Only the two accepted vehicles are there, with plates upper-cased: "abc-1234" becomes
        // "ABC-1234".
        EXPECT_EQ(linhas(f->dbgVeiculos),
                  (QStringList{QStringLiteral("FUSCA D'ÁVILA|ABC-1234"), QStringLiteral("PEUGEOT|AB 123 C")}));
        // Observation kept as typed, quotes included.
        f->edtObs->setText(QStringLiteral("CHEGA ÀS 22H, D'ÁVILA"));
        msg->esperar(QStringLiteral("Observação Atualizada!"));
        f->btnSalvarObsClick();
    });
    // The note is stored exactly as typed, including the comma and the apostrophe.
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT OBS FROM WALK_IN WHERE ID_WALK_IN = ?"), {e}).toString(),
              QStringLiteral("CHEGA ÀS 22H, D'ÁVILA"));
    EXPECT_TRUE(logs().contains(QStringLiteral("ADMIN|Incluiu Veículo -> Código %1 (FUSCA D'ÁVILA - ABC-1234)").arg(e)));
    // The picker offers the customer's earlier vehicles and fills the form.
    comFormulario(QStringLiteral("Saída"), e, [&](TFrmCadWalkIn *f) {
        f->btnVeiculosClick();
        f->btnIncluirVeiculoClick();
        // The picker lists the two vehicles added above. Its choice fills the model and plate of
        // the first one.
        Telas::interceptar<TFrmBuscarVeiculo>([](TFrmBuscarVeiculo *b) {
            EXPECT_EQ(b->grdVeiculos->rowCount(), 2);
            b->escolher();
            return int(QDialog::Accepted);
        });
        f->btnBuscarClick();
        EXPECT_EQ(f->edtModelo->text(), QStringLiteral("FUSCA D'ÁVILA"));
        EXPECT_EQ(f->edtPlaca->text(), QStringLiteral("ABC-1234"));
    });
}

// Cancelling the form leaves the list's OP as it was in the expenses and checkout modes, and
// clears it in the others.
TEST_F(FormularioEstadiaTeste, CancelarMantemOPDeDespesasESaidaEEsvaziaOsOutros)
{
    const qint64 e = estadia(ana, uh101, QStringLiteral("N"));
    const struct {
        const char *op;
        const char *depois;
    } casos[] = {{"Despesas", "Despesas"}, {"Saída", "Saída"}, {"V", ""}, {"Itens", ""}};
    for (const auto &c : casos) {
        // Starts as "?", so a callback that never ran also fails the comparison.
        QString depois = QStringLiteral("?");
        // Inside the list, an interceptor makes the form cancel at once. OP is then read back from
        // the list.
        ListaEstadias::abrir({QString::fromUtf8(c.op), QStringLiteral("SIM"), e, 0, false}, [&](TFrmWalkIn &l) {
            Telas::interceptar<TFrmCadWalkIn>([](TFrmCadWalkIn *f) {
                f->show();
                f->btnCancelarClick();
                return int(QDialog::Rejected);
            });
            ListaEstadias::abrirFormulario(l);
            depois = l.OP;
        });
        EXPECT_EQ(depois, QString::fromUtf8(c.depois)) << c.op;
    }
}

TEST_F(FormularioEstadiaTeste, AdiantamentoNaSaidaVaiAoCaixaEOfereceRecibo)
{
    const qint64 e = estadia(ana, uh101, QStringLiteral("N"));
    // An open cashbox at 0 receives the deposit amounts.
    banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, ATUAL) VALUES (?, 0)"), {kHoje});
    QStringList recibo;
    // Keeps the three receipt fields instead of showing the receipt.
    Telas::interceptar<TFrmRelRecibo>([&](TFrmRelRecibo *r) {
        recibo = {r->edtRecebemos->text(), r->edtImportancia->text(), r->edtReferente->text()};
        return int(QDialog::Rejected);
    });
    comFormulario(QStringLiteral("Saída"), e, [&](TFrmCadWalkIn *f) {
        ASSERT_TRUE(f->btnAdiantamento->isEnabled());
        f->btnAdiantamentoClick();
        ASSERT_TRUE(f->pnlAdiantamento->isVisible());
        EXPECT_EQ(f->lblTotal2->text(), QStringLiteral("Total -> R$ 0,00"));
        f->edtDinheiro2->setText(QStringLiteral("100,00"));
        f->edtVisa2->setText(QStringLiteral("50,00"));
        // 100,00 in cash plus 50,00 on card gives "Total -> R$ 150,00".
        EXPECT_EQ(f->lblTotal2->text(), QStringLiteral("Total -> R$ 150,00"));
        // The two messages are expected in this order, and Yes opens the receipt.
        msg->esperar(QStringLiteral("Operação Concluída com Sucesso! Valores Adicionados ao CAIXA!"));
        msg->esperar(QStringLiteral("Deseja imprimir o Recibo?"), Mensagem::Sim);
        f->btnConfirmarAdiantamentoClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_FALSE(f->pnlAdiantamento->isVisible());
        // The deposit shown on the form becomes 150,00.
        EXPECT_EQ(f->lblValorAdiantado->text(), QStringLiteral("150,00"));
        EXPECT_EQ(recibo, (QStringList{QStringLiteral("ANA D'ÁVILA"), QStringLiteral("150,00"),
                                       QStringLiteral("Pagamento Adiantado Entrada Nº %1 - UH 101").arg(e)}));
        // A deposit: withdrawn at once, not in the receipt's question.
        f->btnAdiantamentoClick();
        // Reopening the panel resets its fields to "0,00".
        EXPECT_EQ(f->edtVisa2->text(), QStringLiteral("0,00"));
        f->edtDeposito->setText(QStringLiteral("200,00"));
        msg->esperar(QStringLiteral("Retirada Automática de Deposito Realizada com Sucesso!"));
        msg->esperar(QStringLiteral("Operação Concluída com Sucesso! Valores Adicionados ao CAIXA!"));
        msg->esperar(QStringLiteral("Deseja imprimir o Recibo?"), Mensagem::Nao);
        f->btnConfirmarAdiantamentoClick();
        EXPECT_EQ(msg->pendentes(), 0);
        // 150,00 plus the 200,00 deposit gives 350,00.
        EXPECT_EQ(f->lblValorAdiantado->text(), QStringLiteral("350,00"));
        // Letters in an amount: refused, nothing booked.
        f->btnAdiantamentoClick();
        f->edtDinheiro2->setText(QStringLiteral("cem"));
        msg->esperar(QStringLiteral("Valor Inválido! Informe os valores no formato 0,00."));
        f->btnConfirmarAdiantamentoClick();
        // The refused amount keeps the panel open and books nothing.
        EXPECT_TRUE(f->pnlAdiantamento->isVisible());
    });
    // The cashbox ends at 100,00, which matches the cash typed in the first deposit. The 200,00
    // deposit gets its one withdrawal row.
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT ATUAL FROM CAIXA")).dinheiro(QStringLiteral("ATUAL")),
              Dinheiro::deCentavos(10000));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RET_CAIXA")), 1);
    // The stay's ADIANTADO adds both accepted deposits, 350,00. The refused entry is not logged,
    // so the log shows 2 deposit rows.
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT ADIANTADO FROM WALK_IN")).dinheiro(QStringLiteral("ADIANTADO")),
              Dinheiro::deCentavos(35000));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO = 'Registrou Pagamento Antecipado'")), 2);
}

TEST_F(FormularioEstadiaTeste, ConsumoPagoNaHoraPrecisaSomarOValorDaLinha)
{
    const qint64 e = estadia(ana, uh101, QStringLiteral("N"));
    banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, ATUAL) VALUES (?, 0)"), {kHoje});
    // The point of sale has a 10 % service charge, which is added to consumption lines from it.
    const qint64 bar =
        banco().valor(QStringLiteral("INSERT INTO PDV (DESCRICAO, TAXA) VALUES ('BAR', 10) RETURNING ID_PDV")).toLongLong();
    const qint64 cerveja = banco()
                               .valor(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (DESCRICAO, VALOR, ID_PDV, ESTOQUE) "
                                                     "VALUES ('CERVEJA', 10, ?, 10) RETURNING ID_P_S"),
                                      {bar})
                               .toLongLong();
    comFormulario(QStringLiteral("Saída"), e, [&](TFrmCadWalkIn *f) {
        const QString antes = f->lblValor->text();
        f->btnIncluirDespesaClick();
        // Nothing chosen, then no quantity: the entry's own messages.
        msg->esperar(QStringLiteral("Informe o Produto ou Serviço Consumido!"));
        f->btnConfirmarDespesaClick();
        f->cbProduto->setCurrentIndex(f->cbProduto->findData(cerveja));
        f->edtQtd->setText(QStringLiteral("0"));
        msg->esperar(QStringLiteral("Informe a Quantidade Consumida!"));
        f->btnConfirmarDespesaClick();
        EXPECT_EQ(msg->pendentes(), 0);
        f->edtQtd->setText(QStringLiteral("3"));
        f->chkPago->setChecked(true);
        f->btnConfirmarDespesaClick();
        ASSERT_TRUE(f->pnlPagamento->isVisible());
        EXPECT_FALSE(f->pnlItens->isVisibleTo(f)); // the consumption grid takes the form
        // 3 × 10,00 = 30,00, plus the 10 % charge, makes 33,00, and the cash field is prefilled
        // with it.
        EXPECT_EQ(f->lblRestante->text(), QStringLiteral("R$ 33,00"));
        EXPECT_EQ(f->edtDinheiro->text(), QStringLiteral("33,00"));
        EXPECT_EQ(f->lblTotal->text(), QStringLiteral("Total -> R$ 33,00"));
        // 20,00 + 12,99 = 32,99, which falls short of 33,00 and is refused.
        f->edtDinheiro->setText(QStringLiteral("20,00"));
        f->edtHiper->setText(QStringLiteral("12,99"));
        EXPECT_EQ(f->lblTotal->text(), QStringLiteral("Total -> R$ 32,99"));
        msg->esperar(QStringLiteral("Valor Informado Diferente do Valor Consumido!"));
        f->btnConfirmarPagamentoClick();
        EXPECT_TRUE(f->pnlPagamento->isVisible());
        EXPECT_EQ(f->dbgDespesas->rowCount(), 0);
        // 20,00 + 13,00 = 33,00 matches, so the line is written as paid.
        f->edtHiper->setText(QStringLiteral("13,00"));
        f->btnConfirmarPagamentoClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_FALSE(f->pnlPagamento->isVisible());
        EXPECT_FALSE(f->pnlNovaDespesa->isVisible());
        EXPECT_TRUE(f->pnlItens->isVisibleTo(f));
        ASSERT_EQ(f->dbgDespesas->rowCount(), 1);
        // Column 5 shows the line's value, charge included.
        EXPECT_EQ(f->dbgDespesas->item(0, 5)->text(), QStringLiteral("33,00"));
        EXPECT_EQ(f->lblValorAdiantado->text(), QStringLiteral("33,00"));
        // The account value grows by the line's 33,00, that is 3300 cents.
        EXPECT_EQ(Dinheiro::deTexto(f->lblValor->text()).value() - Dinheiro::deTexto(antes).value(),
                  Dinheiro::deCentavos(3300));
    });
    // The payment is stored split as typed: 2000 cents in cash and 1300 on card, adding up to the
    // 3300 paid in advance.
    const Linha w = banco().ler(QStringLiteral("SELECT DINHEIRO, HIPER, ADIANTADO FROM WALK_IN"));
    EXPECT_EQ(w.dinheiro(QStringLiteral("DINHEIRO")), Dinheiro::deCentavos(2000));
    EXPECT_EQ(w.dinheiro(QStringLiteral("HIPER")), Dinheiro::deCentavos(1300));
    EXPECT_EQ(w.dinheiro(QStringLiteral("ADIANTADO")), Dinheiro::deCentavos(3300));
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT PAGO FROM DESPESA_UH")).toString(), QStringLiteral("S"));
}

// The consumption and minibar panels refuse what no table's order line
// takes, with the rules' own messages, and write or hold nothing: a stored
// stay's consumption and a new stay's minibar.
TEST_F(FormularioEstadiaTeste, ConsumoEFrigobarNosLimitesDeUmaLinha)
{
    const qint64 e = estadia(ana, uh101, QStringLiteral("N"));
    // A service priced at 0, so the typed unit price alone sets the line's value.
    const qint64 servico = banco()
                               .valor(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_PDV, DESCRICAO, VALOR, FAB_PROPRIA) "
                                                     "VALUES (1, 'SERVIÇO DE QUARTO', 0, 'S') RETURNING ID_P_S"))
                               .toLongLong();
    // The message shown when quantity × unit price, with the service charge, goes past the largest
    // value a line holds.
    const QString limiteLinha = QString::fromUtf8(
        "O valor desta linha (quantidade × valor unitário, com a taxa de serviço) passaria de R$ "
        "9.999.999.999.999,99, o maior valor que uma linha comporta. Nada foi gravado.");
    // The first case gives 10000 × 9.999.999.999.999,99 and is refused by the line limit. The
    // second is refused for its quantity with its own message.
    const struct {
        const char *qtd, *unit, *mensagem;
    } recusadas[] = {
        {"10000", "9.999.999.999.999,99", nullptr},
        {"2147483647", "5.000.000,00", "Quantidade Inválida"},
    };
    // One panel: opened, the product chosen, the line typed and confirmed.
    const auto recusar = [&](const std::function<void()> &abrir, QComboBox *produto, QLineEdit *qtd, QLineEdit *unit,
                             const std::function<void()> &confirmar) {
        for (const auto &c : recusadas) {
            SCOPED_TRACE(c.qtd);
            abrir();
            produto->setCurrentIndex(produto->findData(servico));
            qtd->setText(QString::fromLatin1(c.qtd));
            unit->setText(QString::fromUtf8(c.unit));
            msg->esperar(c.mensagem ? QString::fromUtf8(c.mensagem) : limiteLinha);
            confirmar();
            EXPECT_EQ(msg->pendentes(), 0);
        }
    };
    comFormulario(QStringLiteral("Despesas"), e, [&](TFrmCadWalkIn *f) {
        recusar([f] { f->btnIncluirDespesaClick(); }, f->cbProduto, f->edtQtd, f->edtValorUnit,
                [f] { f->btnConfirmarDespesaClick(); });
        // After refusals the panel stays open and no expense line exists.
        EXPECT_TRUE(f->pnlNovaDespesa->isVisible());
        EXPECT_EQ(f->dbgDespesas->rowCount(), 0);
    });
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        escolher(f->cbCliente, bia);
        escolher(f->cbUH, uh101);
        recusar([f] { f->btnIncluirFrigobarClick(); }, f->cbProdutoFrigobar, f->edtQtdFrigobar, f->edtValorFrigobar,
                [f] { f->btnConfirmarFrigobarClick(); });
        // Nothing is held in the new stay's minibar list either.
        EXPECT_TRUE(f->nova().frigobar.isEmpty());
    });
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PS_ENTRADA")), 0);
}

// The barcode is a code, not an amount: leaving it (empty or typed) keeps
// what is there, so a code typed or scanned afterwards still goes in and
// Enter finds its product.
TEST_F(FormularioEstadiaTeste, CodigoDeBarrasFicaComoFoiDigitadoAoSairDoCampo)
{
    const qint64 e = estadia(ana, uh101, QStringLiteral("N"));
    // The barcode belongs to a product with a service charge and stock, so Return below can find
    // it.
    const qint64 bar =
        banco().valor(QStringLiteral("INSERT INTO PDV (DESCRICAO, TAXA) VALUES ('BAR', 10) RETURNING ID_PDV")).toLongLong();
    const qint64 cerveja = banco()
                               .valor(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (DESCRICAO, VALOR, ID_PDV, ESTOQUE, "
                                                     "CODIGO_BARRAS) VALUES ('CERVEJA', 10, ?, 10, '7891000') "
                                                     "RETURNING ID_P_S"),
                                      {bar})
                               .toLongLong();
    comFormulario(QStringLiteral("Despesas"), e, [&](TFrmCadWalkIn *f) {
        f->btnIncluirDespesaClick();
        ASSERT_TRUE(f->pnlNovaDespesa->isVisible());
        // Passed by empty on the way to the product list.
        focar(f->edtCodBarras, true);
        focar(f->edtCodBarras, false);
        EXPECT_EQ(f->edtCodBarras->text(), QString());
        // Back to it: the scanner's digits go in, survive leaving, and
        // Enter picks the product.
        focar(f->edtCodBarras, true);
        digitar(f->edtCodBarras, QStringLiteral("7891000"));
        // The digits go in as typed, not reformatted as an amount.
        EXPECT_EQ(f->edtCodBarras->text(), QStringLiteral("7891000"));
        focar(f->edtCodBarras, false);
        EXPECT_EQ(f->edtCodBarras->text(), QStringLiteral("7891000"));
        focar(f->edtCodBarras, true);
        // Return on the code selects the product and fills in its price, 10,00.
        tecla(f->edtCodBarras, Qt::Key_Return);
        EXPECT_EQ(f->cbProduto->currentData().toLongLong(), cerveja);
        EXPECT_EQ(f->edtValorUnit->text(), QStringLiteral("10,00"));
    });
}

TEST_F(FormularioEstadiaTeste, ApenasEspecieDeixaSoDinheiroNosDoisPaineis)
{
    const qint64 e = estadia(ana, uh101, QStringLiteral("N"));
    // With only cash allowed, both payment panels show just the cash field.
    parametro(QStringLiteral("APENAS_ESPECIE"), QStringLiteral("S"));
    comFormulario(QStringLiteral("Saída"), e, [&](TFrmCadWalkIn *f) {
        f->btnAdiantamentoClick();
        // isVisibleTo is measured against the panel, so it holds even while the payment panel
        // itself is closed.
        EXPECT_TRUE(f->edtDinheiro2->isVisibleTo(f->pnlAdiantamento));
        for (QWidget *w : std::initializer_list<QWidget *>{f->edtVisa2, f->edtDebVisa2, f->edtMaster2, f->edtDebMaster2,
                                                           f->edtHiper2, f->edtCheque2, f->edtDeposito})
            EXPECT_FALSE(w->isVisibleTo(f->pnlAdiantamento));
        EXPECT_TRUE(f->edtDinheiro->isVisibleTo(f->pnlPagamento));
        for (QWidget *w : std::initializer_list<QWidget *>{f->edtVisa, f->edtDebVisa, f->edtMaster, f->edtDebMaster,
                                                           f->edtHiper, f->edtCheque})
            EXPECT_FALSE(w->isVisibleTo(f->pnlPagamento));
    });
}

TEST_F(FormularioEstadiaTeste, ItensDaUHPeloPainelVoltamAoPadrao)
{
    ConexaoBanco &b = banco();
    const qint64 toalha = b.valor(QStringLiteral("INSERT INTO ITEM (DESCRICAO) VALUES ('TOALHA') RETURNING ID_ITEM")).toLongLong();
    b.executar(QStringLiteral("INSERT INTO PADRAO_ITEM (ID_TIPO_UH, ID_ITEM, QTD) VALUES (?, ?, 2)"), {tipo, toalha});
    // A new stay: the extra towel and its removal stay in memory.
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        // Choosing room 101 brings in the type's 2 towels.
        escolher(f->cbUH, uh101);
        f->btnIncluirItemClick();
        f->cbItem->setCurrentIndex(f->cbItem->findData(toalha));
        // A quantity of 0 is refused and adds nothing.
        f->edtQtdItem->setText(QStringLiteral("0"));
        msg->esperar(QStringLiteral("Informe a Quantidade!"));
        f->btnConfirmarItemClick();
        f->edtQtdItem->setText(QStringLiteral("1"));
        f->btnConfirmarItemClick();
        // 2 standard + 1 added = 3 towels, and nothing is written until the confirm.
        EXPECT_EQ(linhas(f->dbgItens), QStringList{QString::number(toalha) + QStringLiteral("|TOALHA|3")});
        f->btnRemoverItemClick();
        // Removing takes back the addition, leaving the 2 standard towels.
        EXPECT_EQ(linhas(f->dbgItens), QStringList{QString::number(toalha) + QStringLiteral("|TOALHA|2")});
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ITEM_ENTRADA")), 0);
    });
    // An existing stay in "Itens": written and logged at once.
    const qint64 e = estadia(ana, uh101, QStringLiteral("N"));
    // The existing stay already has 2 towels stored.
    b.executar(QStringLiteral("INSERT INTO ITEM_ENTRADA (ID_ENTRADA, ID_ITEM, QTD) VALUES (?, ?, 2)"), {e, toalha});
    comFormulario(QStringLiteral("Itens"), e, [&](TFrmCadWalkIn *f) {
        // The items mode locks the expense button.
        EXPECT_FALSE(f->btnIncluirDespesa->isEnabled());
        f->btnIncluirItemClick();
        f->cbItem->setCurrentIndex(f->cbItem->findData(toalha));
        f->edtQtdItem->setText(QStringLiteral("2"));
        f->btnConfirmarItemClick();
        // 2 stored + 2 added = 4. Removing leaves 2, and both steps are logged with the stay's
        // key.
        EXPECT_EQ(linhas(f->dbgItens), QStringList{QString::number(toalha) + QStringLiteral("|TOALHA|4")});
        f->btnRemoverItemClick();
        EXPECT_EQ(linhas(f->dbgItens), QStringList{QString::number(toalha) + QStringLiteral("|TOALHA|2")});
    });
    EXPECT_TRUE(logs().contains(QStringLiteral("ADMIN|Incluiu Item de Estoque -> Código %1 (TOALHA - 101)").arg(e)));
    EXPECT_TRUE(logs().contains(QStringLiteral("ADMIN|Excluiu Item de Estoque -> Código %1 (TOALHA - 101)").arg(e)));
}

TEST_F(FormularioEstadiaTeste, AlterarRegravaAEstadiaEAvisa)
{
    const qint64 e = estadia(ana, uh101, QStringLiteral("N"));
    // Every room occupied means no alternatives question before the update message.
    banco().executar(QStringLiteral("UPDATE UH SET SITUACAO = 'O'"));
    // A clerk held to the limits: the stay's 135,50 is within the room type's
    // 150,00 for two less 10 % and above its floor, and not above the table.
    Sessao::atual().direitos.MOVIMENTOS = false;
    // With DIARIA_MAIOR off, the stay's rate must also not be above the type's table.
    parametro(QStringLiteral("DIARIA_MAIOR"), QStringLiteral("N"));
    bool aceito = false;
    comFormulario(QStringLiteral("A"), e, [&](TFrmCadWalkIn *f) {
        msg->esperar(QStringLiteral("Entrada de Hóspede Atualizada com Sucesso!"));
        f->btnConfirmarClick();
        aceito = f->result() == QDialog::Accepted;
    });
    EXPECT_TRUE(aceito);
    EXPECT_EQ(msg->pendentes(), 0);
    // The update keeps the stored rate, persons, arrival and note unchanged.
    const Linha w = banco().ler(QStringLiteral("SELECT * FROM WALK_IN"));
    EXPECT_EQ(w.dinheiro(QStringLiteral("VALOR_DIARIA")), Dinheiro::deCentavos(13550));
    EXPECT_EQ(w.inteiro(QStringLiteral("QTD_ADULTOS")), 2);
    EXPECT_EQ(w.data(QStringLiteral("DATA_ENTRADA")), kHoje.addDays(-1));
    EXPECT_EQ(w.texto(QStringLiteral("OBS")), QStringLiteral("VISTA MAR"));
    EXPECT_TRUE(logs().contains(QStringLiteral("ADMIN|Alterou Entrada de Hóspede -> Código %1 (ANA D'ÁVILA - 101)").arg(e)));
}

TEST_F(FormularioEstadiaTeste, MotelCobraOInicialDoTipoEFechaSemPergunta)
{
    parametro(QStringLiteral("MODO_MOTEL"), QStringLiteral("S"));
    // P1 is 40, P2 is 10 and P3 is 90. The check-in below is expected at 40,00, and a stored 90
    // reopens as overnight.
    banco().executar(QStringLiteral("UPDATE TIPO_UH SET P1 = 40, P2 = 10, P3 = 90 WHERE ID_TIPO_UH = ?"), {tipo});
    CadWalkIn::Predefinicao p;
    p.idCliente = 1;
    p.idUH = uh101;
    // The preset gives one person and locks the selections, so no question or choice is needed.
    p.pessoas = QStringLiteral("1");
    p.travarSelecoes = true;
    bool aceito = false;
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        // The rate is the type's P1, 40,00, and neither the rate nor the persons can be edited.
        EXPECT_EQ(f->edtDiaria->text(), QStringLiteral("40,00"));
        EXPECT_TRUE(f->edtDiaria->isReadOnly());
        EXPECT_TRUE(f->edtNumPessoas->isReadOnly());
        EXPECT_FALSE(f->chkPernoite->isVisibleTo(f)); // 10:15 is outside the overnight window
        EXPECT_FALSE(f->lblQtdDiarias->isVisibleTo(f));
        EXPECT_FALSE(f->lblValorDividido->isVisibleTo(f));
        // The nights total stays 0,00, while the account shows the 40,00 charge.
        EXPECT_EQ(f->lblTotalDiarias->text(), QStringLiteral("0,00"));
        EXPECT_EQ(f->lblValor->text(), QStringLiteral("40,00"));
        f->btnConfirmarClick(); // a motel check-in asks nothing
        aceito = f->result() == QDialog::Accepted;
    }, p);
    EXPECT_TRUE(aceito);
    EXPECT_TRUE(msg->mostradas().isEmpty());
    // 40,00 is stored as 4000 cents.
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT VALOR_DIARIA FROM WALK_IN")).dinheiro(QStringLiteral("VALOR_DIARIA")),
              Dinheiro::deCentavos(4000));

    // A stay at the overnight rate reopens as overnight, its charge from the stored rate.
    const qint64 e = estadia(bia, uh101, QStringLiteral("N"));
    // A stored rate of 90, equal to P3, makes the stay reopen with the overnight box shown and
    // ticked.
    banco().executar(QStringLiteral("UPDATE WALK_IN SET VALOR_DIARIA = 90, QTD_ADULTOS = 1 WHERE ID_WALK_IN = ?"), {e});
    comFormulario(QStringLiteral("Saída"), e, [&](TFrmCadWalkIn *f) {
        EXPECT_TRUE(f->chkPernoite->isVisibleTo(f));
        EXPECT_TRUE(f->chkPernoite->isChecked());
        EXPECT_EQ(f->edtDiaria->text(), QStringLiteral("90,00"));
    });
}

TEST_F(FormularioEstadiaTeste, FrigobarDaNovaEntradaSoNaConfirmacao)
{
    const qint64 agua = banco()
                            .valor(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_PDV, DESCRICAO, VALOR) VALUES (1, "
                                                  "'ÁGUA', 4.5) RETURNING ID_P_S"))
                            .toLongLong();
    // Only room 101 stays free, so the confirm raises no alternatives question.
    banco().executar(QStringLiteral("UPDATE UH SET SITUACAO = 'O' WHERE ID_UH = ?"), {uh201});
    qint64 chave = 0;
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        chave = f->chave();
        escolher(f->cbCliente, bia);
        escolher(f->cbUH, uh101);
        f->edtNumPessoas->setText(QStringLiteral("1"));
        EXPECT_FALSE(f->btnRemoverFrigobar->isVisibleTo(f)); // nothing to remove yet
        // A price or quantity typed loosely adds nothing, with the field's message.
        const struct {
            const char *qtd, *preco, *mensagem;
        } recusados[] = {{"2", "0.450", "Valor Unitário Inválido!"}, {"2", "4,499", "Valor Unitário Inválido!"},
                         {"2", ",5", "Valor Unitário Inválido!"},    {"2", "+4,50", "Valor Unitário Inválido!"},
                         {"0.002", "4,50", "Informe a Quantidade!"}, {"+2", "4,50", "Informe a Quantidade!"}};
        for (const auto &c : recusados) {
            SCOPED_TRACE(std::string(c.qtd) + " x " + c.preco);
            f->btnIncluirFrigobarClick();
            f->cbProdutoFrigobar->setCurrentIndex(f->cbProdutoFrigobar->findData(agua));
            f->edtValorFrigobar->setText(QString::fromUtf8(c.preco));
            f->edtQtdFrigobar->setText(QString::fromUtf8(c.qtd));
            msg->esperar(QString::fromUtf8(c.mensagem));
            f->btnConfirmarFrigobarClick();
            EXPECT_EQ(msg->pendentes(), 0);
            EXPECT_EQ(f->dbgFrigobar->rowCount(), 0);
        }
        // The product's price comes in; the same product at two prices makes two lines.
        for (const char *preco : {"", "5,00"}) {
            f->btnIncluirFrigobarClick();
            f->cbProdutoFrigobar->setCurrentIndex(f->cbProdutoFrigobar->findData(agua));
            EXPECT_EQ(f->edtValorFrigobar->text(), QStringLiteral("4,50"));
            if (*preco)
                f->edtValorFrigobar->setText(QString::fromUtf8(preco));
            f->edtQtdFrigobar->setText(QStringLiteral("2"));
            f->btnConfirmarFrigobarClick();
        }
        EXPECT_EQ(linhas(f->dbgFrigobar), (QStringList{QString::number(agua) + QStringLiteral("|ÁGUA|2|4,50"),
                                                       QString::number(agua) + QStringLiteral("|ÁGUA|2|5,00")}));
        // Row 1, the 5,00 line, is selected, and only that line is removed.
        f->dbgFrigobar->setCurrentCell(1, 0);
        f->btnRemoverFrigobarClick();
        EXPECT_EQ(linhas(f->dbgFrigobar), QStringList{QString::number(agua) + QStringLiteral("|ÁGUA|2|4,50")});
        // Nothing is written until the check-in.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PS_ENTRADA")), 0);
        msg->esperar(QStringLiteral("Entrada de Hóspede Cadastrada com Sucesso! Deseja Imprimir o Extrato de Entrada?"),
                     Mensagem::Nao);
        f->btnConfirmarClick();
    });
    // After the check-in, the single remaining line is stored under the stay's key with quantity 2
    // and 450 cents.
    const Linha ps = banco().ler(QStringLiteral("SELECT ID_ENTRADA, QTD, VALOR FROM PS_ENTRADA"));
    EXPECT_EQ(ps.inteiro(QStringLiteral("ID_ENTRADA")), chave);
    EXPECT_EQ(ps.inteiro(QStringLiteral("QTD")), 2);
    EXPECT_EQ(ps.dinheiro(QStringLiteral("VALOR")), Dinheiro::deCentavos(450));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PS_ENTRADA")), 1);
}

TEST_F(FormularioEstadiaTeste, ItensEFrigobarIncluidosNaNovaEntradaSaoRegistradosNaConfirmacao)
{
    ConexaoBanco &b = banco();
    const qint64 toalha = b.valor(QStringLiteral("INSERT INTO ITEM (DESCRICAO) VALUES ('TOALHA') RETURNING ID_ITEM")).toLongLong();
    const qint64 lencol = b.valor(QStringLiteral("INSERT INTO ITEM (DESCRICAO) VALUES ('LENÇOL') RETURNING ID_ITEM")).toLongLong();
    const qint64 agua = b.valor(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_PDV, DESCRICAO, VALOR) VALUES (1, 'ÁGUA', "
                                               "4.5) RETURNING ID_P_S"))
                            .toLongLong();
    const qint64 suco = b.valor(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_PDV, DESCRICAO, VALOR) VALUES (1, 'SUCO', "
                                               "6) RETURNING ID_P_S"))
                            .toLongLong();
    // The room's standard: copied into the stay, never logged as added.
    b.executar(QStringLiteral("INSERT INTO PADRAO_ITEM (ID_TIPO_UH, ID_ITEM, QTD) VALUES (?, ?, 2)"), {tipo, toalha});
    // The standard product SUCO and the towels are copied in with the stay but never logged as
    // added.
    b.executar(QStringLiteral("INSERT INTO PADRAO_PS (ID_TIPO_UH, ID_P_S, QTD, VALOR) VALUES (?, ?, 1, 6)"), {tipo, suco});
    // Room 201 is occupied, so the confirm offers no alternatives.
    b.executar(QStringLiteral("UPDATE UH SET SITUACAO = 'O' WHERE ID_UH = ?"), {uh201});
    const QString perguntaExtrato =
        QStringLiteral("Entrada de Hóspede Cadastrada com Sucesso! Deseja Imprimir o Extrato de Entrada?");
    // Filters the log lines for added items, both stock and minibar.
    const auto adicionados = [&] {
        QStringList l;
        for (const QString &t : logs())
            if (t.contains(QLatin1String("Incluiu Item de")))
                l << t;
        return l;
    };

    // Twice: the first check-in finds the room taken meanwhile and writes
    // nothing, log lines included; the second goes through.
    for (const bool tomada : {true, false}) {
        SCOPED_TRACE(tomada ? "UH tomada" : "confirmada");
        qint64 chave = 0;
        comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
            chave = f->chave();
            escolher(f->cbCliente, bia);
            escolher(f->cbUH, uh101);
            f->edtNumPessoas->setText(QStringLiteral("1"));
            // One LENÇOL and one extra TOALHA are added, in that order.
            for (const auto &[item, qtd] : {std::pair{lencol, "1"}, std::pair{toalha, "1"}}) {
                f->btnIncluirItemClick();
                f->cbItem->setCurrentIndex(f->cbItem->findData(item));
                f->edtQtdItem->setText(QString::fromLatin1(qtd));
                f->btnConfirmarItemClick();
            }
            f->btnIncluirFrigobarClick();
            f->cbProdutoFrigobar->setCurrentIndex(f->cbProdutoFrigobar->findData(agua));
            f->edtQtdFrigobar->setText(QStringLiteral("2"));
            f->btnConfirmarFrigobarClick();
            EXPECT_TRUE(adicionados().isEmpty()); // nothing is written before the check-in
            if (tomada) {
                // Room 101 is moved to 'M' meanwhile. The confirm must report it unavailable and
                // write nothing.
                b.executar(QStringLiteral("UPDATE UH SET SITUACAO = 'M' WHERE ID_UH = ?"), {uh101});
                msg->esperar(Entrada::textoUHIndisponivel(QStringLiteral("101")));
                f->btnConfirmarClick();
                EXPECT_EQ(msg->pendentes(), 0);
                f->btnCancelarClick();
            } else {
                msg->esperar(perguntaExtrato, Mensagem::Nao);
                f->btnConfirmarClick();
            }
        });
        if (tomada) {
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM WALK_IN")), 0);
            EXPECT_TRUE(adicionados().isEmpty());
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ITEM_ENTRADA")), 0);
            // The room is freed for the second pass.
            b.executar(QStringLiteral("UPDATE UH SET SITUACAO = 'L' WHERE ID_UH = ?"), {uh101});
            continue;
        }
        ASSERT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM WALK_IN WHERE ID_WALK_IN = ?"), {chave}), 1);
        const QString codigo = QString::number(chave);
        // The two added items are logged in the order they were added, then the minibar ÁGUA. The
        // standard towel and SUCO are not logged.
        EXPECT_EQ(adicionados(), (QStringList{QStringLiteral("ADMIN|Incluiu Item de Estoque -> Código ") + codigo
                                                  + QStringLiteral(" (LENÇOL - 101)"),
                                              QStringLiteral("ADMIN|Incluiu Item de Estoque -> Código ") + codigo
                                                  + QStringLiteral(" (TOALHA - 101)"),
                                              QStringLiteral("ADMIN|Incluiu Item de Frigobar -> Código ") + codigo
                                                  + QStringLiteral(" (ÁGUA - 101)")}));
        // Written with the stay: the standard and the additions.
        EXPECT_EQ(contar(QStringLiteral("SELECT SUM(QTD) FROM ITEM_ENTRADA WHERE ID_ENTRADA = ? AND ID_ITEM = ?"),
                         {chave, toalha}),
                  3);
        // Two product rows: the standard SUCO and the added ÁGUA.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PS_ENTRADA WHERE ID_ENTRADA = ?"), {chave}), 2);
        // The stay's own log line comes after its children's.
        EXPECT_EQ(logs().last(),
                  QStringLiteral("ADMIN|Incluiu Entrada de Hóspede -> Código ") + codigo + QStringLiteral(" (BIA SOUZA - 101)"));
    }
}

} // namespace


TEST_F(FormularioEstadiaTeste, TiposDeUHAbreAListaDeTipos)
{
    int abertas = 0;
    // Counts each opening of the room types list and closes it at once.
    Telas::interceptar<TFrmTiposUH>([&](TFrmTiposUH *) {
        ++abertas;
        return int(QDialog::Rejected);
    });
    comFormulario(QStringLiteral("I"), 0, [&](TFrmCadWalkIn *f) {
        ASSERT_TRUE(f->btnTiposUH->isVisibleTo(f));
        ASSERT_TRUE(f->btnTiposUH->isEnabled());
        f->btnTiposUH->click();
    });
    // One click opens the list exactly once.
    EXPECT_EQ(abertas, 1);
}
