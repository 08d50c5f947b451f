// The correction panels over the stay list: which panel each action opens,
// the grid and "Sair" disabled while it is open, the exact messages, and the
// guest panel's "x", which writes nothing.
#include "base/Relogio.h"
#include "base/Telas.h"
#include "rooms/UnitUH.h"
#include "stays/Correcoes.h"
#include "stays/Pagamentos.h"
#include "stays/UnitCorrecoesWalkIn.h"
#include "stays/UnitWalkIn.h"
#include "support/TelasTeste.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

using namespace Correcoes;

namespace {

// Fixed day for the whole fixture: the clock is set to it, and every stay, night row and cash
// register row is dated from it. So label texts such as "Data da Diária: 10/03/2026" and the date
// ranges used in the nights test follow from this value.
const QDate kHoje(2026, 3, 10);

// Parses Brazilian-formatted money text through Dinheiro::deTextoOuErro, so stored amounts can be
// compared with literals such as "1.180,00", including the thousands dot.
Dinheiro reais(const char *t) { return Dinheiro::deTextoOuErro(QString::fromUtf8(t)); }
QString u8(const char *t) { return QString::fromUtf8(t); }

// Builds on TelasTeste, which supplies banco(), msg, parametro and contar. SetUp seeds one room
// type, rooms 101 and 102, the customer ana and a cash register opened today. Each test then
// creates its stay with estadia and drives the list through comLista.
class PaineisCorrecao : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        // The clock is pinned to 10:00 today, so the default date of a new night and the time
        // limit checked in the payment test (departure at 09:50) give the same result on every
        // run.
        Relogio::definir(QDateTime(kHoje, QTime(10, 0)));
        // The prices P1 to P3 and the floors P1MIN to P3MIN are per number of persons. For
        // example, three persons show "Valor Tabela: R$ 160,00" (P3MIN), and 80,00 for one person
        // falls under the 90 floor (P1MIN).
        luxo = banco()
                   .valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV, P1, P2, P3, P1MIN, P2MIN, P3MIN) "
                                         "VALUES ('LUXO', 'LX', 100, 150, 180, 90, 130, 160) RETURNING ID_TIPO_UH"))
                   .toLongLong();
        // Room 101 is seeded with situation "O" and holds every stay; 102 is seeded with "L". The
        // room-change panel offers only 102 besides the empty choice, and deleting the entry turns
        // 101 back to "L".
        uh101 = quarto("101", "O");
        uh102 = quarto("102", "L");
        // The apostrophe and accent reach the combo text unchanged: "ANA D'ÁVILA / 123.456.789-09"
        // is matched exactly in the customer test.
        ana = cliente("ANA D'ÁVILA", "N", "123.456.789-09");
        // The open cash register row; the payment test reads its ATUAL and ATUAL_CARTAO after the
        // split is changed.
        banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, USUARIO) VALUES (?, 'ADMIN')"), {kHoje});
    }
    // Undoes global state in reverse order of use: the map hook, the form interceptions, the
    // pinned clock, then the base fixture.
    void TearDown() override
    {
        // Only the motel map test installs this hook. Clearing it keeps a later test's map from
        // opening the stay list through it.
        MapaUH::ganchos().estadia = nullptr;
        Telas::liberarTodas();
        Relogio::liberar();
        TelasTeste::TearDown();
    }
    // Inserts a room of type luxo and returns its ID_UH. The situation letter is stored as given.
    qint64 quarto(const char *numero, const char *situacao)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO, SITUACAO) VALUES (?, ?, ?) RETURNING ID_UH"),
                   {luxo, QString::fromUtf8(numero), QString::fromUtf8(situacao)})
            .toLongLong();
    }
    // Returns the new ID_CLIENTE. The customer test stores "R" in EXCLUIDO for the customer the
    // panel refuses. An empty CPF still shows in the combo as "NAME / ".
    qint64 cliente(const char *nome, const char *excluido, const char *cpf)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, CNPJ_CPF, EXCLUIDO) VALUES (?, 'F', ?, ?) "
                                  "RETURNING ID_CLIENTE"),
                   {QString::fromUtf8(nome), QString::fromUtf8(cpf), QString::fromUtf8(excluido)})
            .toLongLong();
    }
    // Creates one stay of ana in room 101: from 09:00 today to 12:00 two days later, at 150 per
    // day, with pessoas adults. It adds hospedes guest rows, which may be fewer than the persons,
    // and one night row for today. For example, estadia(3, 2) stores QTD_ADULTOS 3 with two
    // HOSPEDE rows.
    qint64 estadia(int pessoas, int hospedes)
    {
        const qint64 id = banco()
                              .valor(QStringLiteral("INSERT INTO WALK_IN (DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, "
                                                    "HORA_SAIDA, ID_CLIENTE, ID_UH, QTD_ADULTOS, VALOR_DIARIA) VALUES "
                                                    "(?, '09:00', ?, '12:00', ?, ?, ?, 150) RETURNING ID_WALK_IN"),
                                     {kHoje, kHoje.addDays(2), ana, uh101, pessoas})
                              .toLongLong();
        // Guest rows are named "HÓSPEDE 1", "HÓSPEDE 2" and so on.
        for (int i = 0; i < hospedes; ++i)
            banco().executar(QStringLiteral("INSERT INTO HOSPEDE (ID_ENTRADA, NOME) VALUES (?, ?)"),
                             {id, QStringLiteral("HÓSPEDE %1").arg(i + 1)});
        // This single night row is the one the nights panel shows first: "Valor Atual: R$ 150,00"
        // and "Qtd. de Pessoas" equal to pessoas. In motel mode it is the charge row.
        banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, 150, ?)"),
                         {id, kHoje, pessoas});
        return id;
    }
    // Runs f inside the stay list's modal display, with the grid positioned on stay id. Afterwards
    // it checks three things: the list was opened, the interception was released for the next
    // call, and every message queued with msg->esperar was shown.
    void comLista(const QString &op, qint64 id, const std::function<void(TFrmWalkIn *, CorrecoesWalkIn *)> &f)
    {
        bool aberta = false;
        // The interception replaces the modal loop. show() is needed because a panel's isVisible()
        // is true only when the list is shown too. Returning Rejected ends the list as if it were
        // closed.
        Telas::interceptar<TFrmWalkIn>([&](TFrmWalkIn *l) {
            aberta = true;
            l->show();
            // If the stay is not found the test fails, but f still runs on the current row.
            EXPECT_TRUE(l->localizar(id));
            f(l, l->correcoes);
            return int(QDialog::Rejected);
        });
        // The op text selects the list's mode; these tests use "Despesas" or empty. The zero in
        // third place and the true in fifth sit where the map hook passes idEntrada and
        // mostrarLista.
        ListaEstadias::abrir({op, {}, 0, 0, true});
        EXPECT_TRUE(aberta);
        Telas::liberar(std::type_index(typeid(TFrmWalkIn)));
        EXPECT_EQ(msg->pendentes(), 0);
    }
    // While a correction panel is open the grid is disabled. sair tells whether "Sair" is disabled
    // too: it is for the room, guest and rate panels, and it stays enabled for the cancel and
    // customer panels.
    static void travada(TFrmWalkIn *l, bool sair)
    {
        EXPECT_FALSE(l->DBGrid1->isEnabled());
        EXPECT_EQ(l->btnSair->isEnabled(), !sair);
    }
    // The state expected after any panel closes, whether by confirm or by "x".
    static void livre(TFrmWalkIn *l)
    {
        EXPECT_TRUE(l->DBGrid1->isEnabled());
        EXPECT_TRUE(l->btnSair->isEnabled());
    }
    // Reads the whole stored WALK_IN row, so checks see what was written rather than what the list
    // shows.
    Linha walkIn(qint64 id) { return banco().ler(QStringLiteral("SELECT * FROM WALK_IN WHERE ID_WALK_IN = ?"), {id}); }
    // The stay's night rows' values, by key.
    QStringList noitesGravadas(qint64 id)
    {
        // Ordering by ID_OCUPACAO puts the seeded night first and added nights after it, in
        // insertion order. Values come back formatted, like "150,00".
        QStringList r;
        for (const Linha &n : banco().lerTodas(
                 QStringLiteral("SELECT VALOR FROM OCUPACAO WHERE ID_ENTRADA = ? ORDER BY ID_OCUPACAO"), {id}))
            r << n.dinheiro(QStringLiteral("VALOR")).formatado();
        return r;
    }
    // Counts the stored HOSPEDE rows. The guest tests use it to show that panel edits reach the
    // database only on confirm.
    int hospedesGravados(qint64 id)
    {
        return banco().valor(QStringLiteral("SELECT COUNT(*) FROM HOSPEDE WHERE ID_ENTRADA = ?"), {id}).toInt();
    }

    // Ids of the seeded rows, filled in by SetUp.
    qint64 luxo = 0, uh101 = 0, uh102 = 0, ana = 0;
};

// Changing the room takes two panels, the room choice and then the reason. A confirm with an empty
// field shows its message and keeps the panel open, and only the second confirm, with a reason,
// writes.
TEST_F(PaineisCorrecao, AlterarUHPedeANovaUHEOMotivo)
{
    const qint64 id = estadia(1, 1);
    comLista(QStringLiteral("Despesas"), id, [&](TFrmWalkIn *l, CorrecoesWalkIn *c) {
        l->btnAlterarUH->click();
        EXPECT_TRUE(c->pnlUH->isVisible());
        EXPECT_EQ(c->pnlUH->title(), QStringLiteral("Alteração de UH"));
        EXPECT_EQ(c->lblUHAtual->text(), QStringLiteral("101"));
        EXPECT_EQ(c->cbUH->count(), 2); // empty choice and the free 102
        travada(l, true);
        // esperar queues the expected text before the click that shows it. Here, confirming with
        // no room chosen must produce kMsgSelecioneUH.
        msg->esperar(kMsgSelecioneUH);
        c->btnConfirmarUH->click();
        // Combo items read "NUMERO / ABREV", so 102 of type LX appears as "102 / LX".
        c->cbUH->setCurrentIndex(c->cbUH->findText(QStringLiteral("102 / LX")));
        c->btnConfirmarUH->click();
        EXPECT_TRUE(c->pnlMotivoUH->isVisible());
        EXPECT_EQ(c->pnlMotivoUH->title(), QStringLiteral("Informe o Motivo da Alteração"));
        msg->esperar(kMsgInformeMotivoUH);
        c->btnConfirmarMotivoUH->click();
        c->edtMotivoUH->setText(QStringLiteral("CHUVEIRO"));
        msg->esperar(kMsgUHAlterada);
        c->btnConfirmarMotivoUH->click();
        EXPECT_FALSE(c->pnlUH->isVisible());
        EXPECT_FALSE(c->pnlMotivoUH->isVisible());
        livre(l);
        // The list row already shows the new room number without being reopened.
        EXPECT_EQ(l->texto(QStringLiteral("NUMERO")), QStringLiteral("102"));
    });
    EXPECT_EQ(walkIn(id).inteiro(QStringLiteral("ID_UH")), uh102);
}

TEST_F(PaineisCorrecao, HospedesFechadosNoXNaoGravamNada)
{
    // Three persons, two guest rows (allowed when guests are not locked).
    const qint64 id = estadia(3, 2);
    comLista(QStringLiteral("Despesas"), id, [&](TFrmWalkIn *l, CorrecoesWalkIn *c) {
        // With two guest rows the panel offers "Remover"; the one-guest test checks that it is
        // hidden.
        l->btnAlterarHospedes->click();
        EXPECT_TRUE(c->pnlHospedes->isVisible());
        EXPECT_EQ(c->dbgHospedes->rowCount(), 2);
        EXPECT_TRUE(c->btnRemoverHospede->isVisible());
        travada(l, true);
        // One guest is included and row 0 is removed, so the panel's count goes 2 to 3 to 2. None
        // of this is stored before confirm.
        c->btnIncluirHospede->click();
        EXPECT_EQ(c->pnlNomeHospede->title(), QStringLiteral("Incluir Novo Hóspede"));
        c->edtNomeHospede->setText(QStringLiteral("JOÃO D'ÁVILA"));
        c->btnSalvarNome->click();
        c->dbgHospedes->selectRow(0);
        c->btnRemoverHospede->click();
        EXPECT_EQ(c->dbgHospedes->rowCount(), 2);
        // The "x" discards the edits: afterwards QTD_ADULTOS stays 3, two guest rows remain and no
        // LOG row is written.
        c->btnFecharHospedes->click();
        EXPECT_FALSE(c->pnlHospedes->isVisible());
        livre(l);
    });
    EXPECT_EQ(walkIn(id).inteiro(QStringLiteral("QTD_ADULTOS")), 3);
    EXPECT_EQ(hospedesGravados(id), 2);
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT COUNT(*) FROM LOG")).toInt(), 0);
}

TEST_F(PaineisCorrecao, NovoHospedeAbreADiariaDaNovaQuantidade)
{
    // Two persons plus one new guest gives three. Confirming the guests therefore opens the rate
    // panel instead of writing.
    const qint64 id = estadia(2, 2);
    comLista(QStringLiteral("Despesas"), id, [&](TFrmWalkIn *l, CorrecoesWalkIn *c) {
        l->btnAlterarHospedes->click();
        c->btnIncluirHospede->click();
        c->edtNomeHospede->setText(QStringLiteral("MARIA"));
        c->btnSalvarNome->click();
        c->btnConfirmarHospedes->click();
        // Three persons: the rate panel with the type's floor for three.
        EXPECT_TRUE(c->pnlDiaria->isVisible());
        EXPECT_EQ(c->lblUHDiaria->text(), QStringLiteral("UH Atual: 101"));
        EXPECT_EQ(c->lblValorAtual->text(), QStringLiteral("Valor Atual: R$ 150,00"));
        EXPECT_EQ(c->lblValorTabela->text(), QStringLiteral("Valor Tabela: R$ 160,00"));
        // The new value field starts at "0,00" rather than at the current 150,00.
        EXPECT_EQ(c->edtNovoValor->text(), QStringLiteral("0,00"));
        // Closing the rate panel leaves the guest panel open, nothing written.
        c->btnFecharDiaria->click();
        EXPECT_TRUE(c->pnlHospedes->isVisible());
        travada(l, true);
        EXPECT_EQ(walkIn(id).inteiro(QStringLiteral("QTD_ADULTOS")), 2);
        // Confirming the guests again reopens the rate panel. Confirming the rate then stores the
        // person count, the new rate and the third guest together, and closes both panels.
        c->btnConfirmarHospedes->click();
        c->edtNovoValor->setText(QStringLiteral("1.180,00"));
        msg->esperar(kMsgDiariaAlterada);
        c->btnConfirmarDiaria->click();
        EXPECT_FALSE(c->pnlDiaria->isVisible());
        EXPECT_FALSE(c->pnlHospedes->isVisible());
        livre(l);
    });
    const Linha w = walkIn(id);
    EXPECT_EQ(w.inteiro(QStringLiteral("QTD_ADULTOS")), 3);
    EXPECT_EQ(w.dinheiro(QStringLiteral("VALOR_DIARIA")), reais("1.180,00"));
    EXPECT_EQ(hospedesGravados(id), 3);
}

TEST_F(PaineisCorrecao, DiariaAbaixoDoPisoSemMovimentos)
{
    // Without the MOVIMENTOS right the list hides its rate button, so the test reaches the rate
    // panel through c->acao with the action's text.
    Sessao::atual().direitos.MOVIMENTOS = false;
    const qint64 id = estadia(1, 1);
    comLista(QStringLiteral("Despesas"), id, [&](TFrmWalkIn *l, CorrecoesWalkIn *c) {
        EXPECT_FALSE(l->btnAlterarDiaria->isVisibleTo(l));
        // One guest: "Remover" is not offered.
        l->btnAlterarHospedes->click();
        EXPECT_FALSE(c->btnRemoverHospede->isVisible());
        c->btnFecharHospedes->click();
        c->acao(QStringLiteral("Alterar Valor da Diária"));
        // 80,00 is below the one-person floor of 90 (P1MIN). The panel shows kMsgLimiteDesconto as
        // an error and stays open, and the rate stays 150,00.
        c->edtNovoValor->setText(QStringLiteral("80,00"));
        msg->esperar(kMsgLimiteDesconto);
        c->btnConfirmarDiaria->click();
        EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Erro);
        EXPECT_TRUE(c->pnlDiaria->isVisible());
        c->btnFecharDiaria->click();
        livre(l);
    });
    EXPECT_EQ(walkIn(id).dinheiro(QStringLiteral("VALOR_DIARIA")), reais("150,00"));
}

TEST_F(PaineisCorrecao, DiariasCobradasIncluiEExclui)
{
    const qint64 id = estadia(2, 2);
    // Empty op: the list also opens in the mode where "Diárias Cobradas" is used.
    comLista(QString(), id, [&](TFrmWalkIn *l, CorrecoesWalkIn *c) {
        l->btnDiariasCobradas->click();
        EXPECT_TRUE(c->pnlDiarias->isVisible());
        EXPECT_FALSE(l->DBGrid1->isEnabled());
        EXPECT_TRUE(l->btnSair->isEnabled()); // the nights panel disables only the grid
        // The labels describe the selected night row: the seeded one for today, at 150 for 2
        // persons.
        EXPECT_EQ(c->lblCodEntrada->text(), QStringLiteral("Cód. Entrada: %1").arg(id));
        EXPECT_EQ(c->lblDataNoite->text(), QStringLiteral("Data da Diária: 10/03/2026"));
        EXPECT_EQ(c->lblValorNoite->text(), QStringLiteral("Valor Atual: R$ 150,00"));
        EXPECT_EQ(c->lblQtdNoite->text(), QStringLiteral("Qtd. de Pessoas: 2"));
        c->btnIncluirNoite->click();
        // The new night's date defaults to the pinned today.
        EXPECT_EQ(c->edtDataNoite->date(), kHoje);
        // Today+5 lies after DATA_SAIDA (today+2), so the night is refused with
        // kMsgDataForaEstadia. Today+1 is inside the stay and is accepted.
        c->edtDataNoite->setDate(kHoje.addDays(5));
        c->edtValorNovaNoite->setText(QStringLiteral("120,00"));
        msg->esperar(kMsgDataForaEstadia);
        c->btnConfirmarNovaNoite->click();
        c->edtDataNoite->setDate(kHoje.addDays(1));
        msg->esperar(kMsgDiariaIncluida);
        c->btnConfirmarNovaNoite->click();
        EXPECT_FALSE(c->pnlNovaNoite->isVisible());
        EXPECT_EQ(c->dbgOcupacao->rowCount(), 2);
        // After an inclusion the new row becomes current, and the labels follow it to 120,00.
        EXPECT_EQ(c->dbgOcupacao->currentRow(), 1);
        EXPECT_EQ(c->lblValorNoite->text(), QStringLiteral("Valor Atual: R$ 120,00"));
        // The answer is queued with the question. "Não" keeps both rows. "Sim" deletes the
        // selected added night and leaves one row.
        msg->esperar(kMsgPerguntaExcluirDiaria, Mensagem::Nao);
        c->btnExcluirNoite->click();
        msg->esperar(kMsgPerguntaExcluirDiaria, Mensagem::Sim);
        msg->esperar(kMsgDiariaExcluida);
        c->btnExcluirNoite->click();
        EXPECT_EQ(c->dbgOcupacao->rowCount(), 1);
        c->btnFecharDiarias->click();
        livre(l);
    });
}

// On an open motel stay the charge row's value is the motel charge, which
// the check-out computes: "Alterar" and "Excluir Diária" refuse it, say
// where the rate is changed, and the panel shows the night as it stands. A
// night added beside it keeps its own value and changes as any other.
TEST_F(PaineisCorrecao, DiariaCobradaDoMotelRecusada)
{
    // With MODO_MOTEL on, the seeded night row of an open stay is the motel charge row.
    parametro(QStringLiteral("MODO_MOTEL"), QStringLiteral("S"));
    const qint64 id = estadia(1, 1);
    // LOG is counted after setup, so only the panel's own writes are measured.
    const qint64 logsAntes = contar(QStringLiteral("SELECT COUNT(*) FROM LOG"));
    // The same instruction text is embedded in both refusals. Each message is compared in full, so
    // a change to any part must match.
    const QString onde = u8("Para Alterar o Valor da Diária, utilize \"Alterar Valor da Diária\" na tela "
                            "\"Movimentações\" (Central de UHs, botão direito na UH ocupada, \"-- Enviar o Hóspede "
                            "para Outra UH\").");
    comLista(QString(), id, [&](TFrmWalkIn *l, CorrecoesWalkIn *c) {
        l->btnDiariasCobradas->click();
        // "Alterar" stays enabled on the charge row. The refusal comes on click and puts the
        // label, the edit and the grid cell back to 150,00.
        EXPECT_TRUE(c->btnAlterarNoite->isEnabled());
        c->edtValorNoite->setText(QStringLiteral("50,00"));
        msg->esperar(u8("Essa Diária não pode ser Alterada! A Cobrança do Motel é Calculada na Saída do Hóspede. ")
                     + onde + u8(" Nenhum Valor foi Alterado."));
        c->btnAlterarNoite->click();
        EXPECT_EQ(c->lblValorNoite->text(), QStringLiteral("Valor Atual: R$ 150,00"));
        EXPECT_EQ(c->edtValorNoite->text(), QStringLiteral("150,00"));
        EXPECT_EQ(c->dbgOcupacao->item(0, 1)->text(), QStringLiteral("150,00"));

        // A night of 30,00 added; the charge row cannot be deleted.
        c->btnIncluirNoite->click();
        c->edtValorNovaNoite->setText(QStringLiteral("30,00"));
        msg->esperar(kMsgDiariaIncluida);
        c->btnConfirmarNovaNoite->click();
        ASSERT_EQ(c->dbgOcupacao->rowCount(), 2);
        // Deleting the charge row first asks the usual question. Only after "Sim" comes the
        // refusal, and both rows remain.
        c->dbgOcupacao->selectRow(0);
        msg->esperar(kMsgPerguntaExcluirDiaria, Mensagem::Sim);
        msg->esperar(u8("Essa Diária não pode ser Excluída! É a Cobrança do Motel, Calculada na Saída do Hóspede. ")
                     + onde + u8(" Nenhuma Diária foi Excluída."));
        c->btnExcluirNoite->click();
        ASSERT_EQ(c->dbgOcupacao->rowCount(), 2);
        EXPECT_EQ(c->dbgOcupacao->item(0, 1)->text(), QStringLiteral("150,00"));
        EXPECT_EQ(c->dbgOcupacao->item(1, 1)->text(), QStringLiteral("30,00"));

        // The added night is no charge row: it changes.
        c->dbgOcupacao->selectRow(1);
        EXPECT_EQ(c->lblValorNoite->text(), QStringLiteral("Valor Atual: R$ 30,00"));
        c->edtValorNoite->setText(QStringLiteral("45,00"));
        c->btnAlterarNoite->click();
        EXPECT_EQ(c->dbgOcupacao->item(1, 1)->text(), QStringLiteral("45,00"));
        c->btnFecharDiarias->click();
        livre(l);
    });
    EXPECT_EQ(noitesGravadas(id), (QStringList{QStringLiteral("150,00"), QStringLiteral("45,00")}));
    // Only the added night's change is logged.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG")), logsAntes + 1);
}

// The way the refusals name to a motel stay's rate: the room map in motel
// mode hides its own rate entry, and "-- Enviar o Hóspede para Outra UH" on
// the occupied room opens "Movimentações" on the room's stay, whose "Alterar
// Valor da Diária" changes the rate and, on the arrival day, the charge row
// only: the night added beside it stays charged at its 30,00.
TEST_F(PaineisCorrecao, DiariaDoMotelAlteradaPelasMovimentacoesDoMapa)
{
    parametro(QStringLiteral("MODO_MOTEL"), QStringLiteral("S"));
    const qint64 id = estadia(1, 1);
    // Before the map opens, a 30,00 night for today is added through Correcoes directly, so the
    // stay already has a charge row and an added night.
    ASSERT_TRUE(incluirNoite(banco(), *Correcoes::ler(banco(), id), kHoje, QStringLiteral("30,00"), kHoje).feito);
    // The map's stay entries as the stays subsystem wires them.
    MapaUH::ganchos().estadia = [](const MapaUH::AcaoEstadia &a) {
        ListaEstadias::abrir({a.op, QStringLiteral("SIM"), a.idEntrada, 0, a.mostrarLista},
                             [](TFrmWalkIn &lista) { ListaEstadias::abrirFormulario(lista); });
    };
    bool aberta = false;
    // The interception checks what the map opens: the "Movimentações" list, positioned on this
    // stay, with the rate button visible. Its rate change to 180,00 is confirmed inside the
    // interception.
    Telas::interceptar<TFrmWalkIn>([&](TFrmWalkIn *l) {
        aberta = true;
        l->show();
        EXPECT_EQ(l->lblTitulo->text(), u8("Movimentações"));
        EXPECT_EQ(l->texto(QStringLiteral("ID_WALK_IN")), QString::number(id));
        EXPECT_TRUE(l->btnAlterarDiaria->isVisibleTo(l));
        l->btnAlterarDiaria->click();
        CorrecoesWalkIn *c = l->correcoes;
        EXPECT_TRUE(c->pnlDiaria->isVisible());
        c->edtNovoValor->setText(QStringLiteral("180,00"));
        msg->esperar(kMsgDiariaAlterada);
        c->btnConfirmarDiaria->click();
        return int(QDialog::Rejected);
    });
    {
        // The map lives in its own block, so it is destroyed before the checks below run.
        TFrmUH mapa;
        mapa.show();
        // In motel mode the map hides its own rate entry.
        EXPECT_FALSE(mapa.mnValorDiaria->isVisible());
        ASSERT_TRUE(mapa.selecionar(uh101));
        // The context menu entries are refreshed for the selected room before their visibility,
        // enablement and text are read.
        mapa.atualizarPopup();
        EXPECT_TRUE(mapa.mnTransferir->isVisible());
        ASSERT_TRUE(mapa.mnTransferir->isEnabled());
        EXPECT_EQ(mapa.mnTransferir->text(), u8("-- Enviar o Hóspede para Outra UH"));
        // Triggering goes through the hook into the interception above, which is why aberta is
        // already true after the block.
        mapa.mnTransferir->trigger();
    }
    EXPECT_TRUE(aberta);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(walkIn(id).dinheiro(QStringLiteral("VALOR_DIARIA")), reais("180,00"));
    // Only the charge row takes the new 180,00; the night added beside it stays at 30,00.
    EXPECT_EQ(noitesGravadas(id), (QStringList{QStringLiteral("180,00"), QStringLiteral("30,00")}));
}

TEST_F(PaineisCorrecao, FormaDePagamentoSomaEConfirma)
{
    const qint64 id = estadia(1, 1);
    // A 200,00 cash payment is entered. The UPDATE then closes every WALK_IN row, here just this
    // stay, with departure at 09:50 today.
    Pagamentos::Valores v;
    v[MeioCaixa::Dinheiro] = reais("200,00");
    Pagamentos::lancar(banco(), id, v, false);
    banco().executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'S', DATA_SAIDA = ?, HORA_SAIDA = '09:50'"), {kHoje});
    comLista(QString(), id, [&](TFrmWalkIn *l, CorrecoesWalkIn *c) {
        EXPECT_TRUE(l->btnFormaPag->isEnabled());
        l->btnFormaPag->click();
        EXPECT_TRUE(c->pnlFormaPag->isVisible());
        EXPECT_EQ(c->lblTotalEstadia->text(), QStringLiteral("R$ 200,00"));
        // Index 0 of edtAnterior and edtNova is the cash line holding the 200,00.
        EXPECT_EQ(c->edtAnterior[0]->text(), QStringLiteral("200,00"));
        EXPECT_EQ(c->lblTotalNova->text(), QStringLiteral("Total -> R$ 200,00"));
        // The new total is recomputed on each edit: 150,00 after this change.
        c->edtNova[0]->setText(QStringLiteral("150,00"));
        EXPECT_EQ(c->lblTotalNova->text(), QStringLiteral("Total -> R$ 150,00"));
        // A new total of 150 against the stay's 200 is refused with kMsgValorDiferente. Adding
        // 50,00 on index 1 makes 200 and saves.
        msg->esperar(kMsgValorDiferente);
        c->btnConfirmarForma->click();
        c->edtNova[1]->setText(QStringLiteral("50,00"));
        msg->esperar(kMsgValoresAlterados);
        c->btnConfirmarForma->click();
        EXPECT_FALSE(c->pnlFormaPag->isVisible());
        livre(l);
    });
    const Linha cx = banco().ler(QStringLiteral("SELECT * FROM CAIXA"));
    // The register shows the split: 150,00 in cash and 50,00 on card.
    EXPECT_EQ(cx.dinheiro(QStringLiteral("ATUAL")), reais("150,00"));
    EXPECT_EQ(cx.dinheiro(QStringLiteral("ATUAL_CARTAO")), reais("50,00"));

    // A user without MOVIMENTOS, 30 minutes after the departure at 09:50.
    Sessao::atual().direitos.MOVIMENTOS = false;
    // 10:20 is 30 minutes after the 09:50 departure. For a user without MOVIMENTOS the button then
    // only shows kMsgTempoForma.
    Relogio::definir(QDateTime(kHoje, QTime(10, 20)));
    comLista(QString(), id, [&](TFrmWalkIn *l, CorrecoesWalkIn *c) {
        msg->esperar(kMsgTempoForma);
        l->btnFormaPag->click();
        EXPECT_FALSE(c->pnlFormaPag->isVisible());
    });
}

TEST_F(PaineisCorrecao, ExcluirEntradaPerguntaEPedeOMotivo)
{
    const qint64 id = estadia(1, 1);
    comLista(QString(), id, [&](TFrmWalkIn *l, CorrecoesWalkIn *c) {
        // "Não" leaves no panel open and the list unlocked. "Sim" opens the cancel panel, where
        // "Sair" stays enabled.
        msg->esperar(kMsgPerguntaExcluir, Mensagem::Nao);
        l->btnExcluirEntrada->click();
        EXPECT_FALSE(c->pnlCancelar->isVisible());
        livre(l);
        msg->esperar(kMsgPerguntaExcluir, Mensagem::Sim);
        l->btnExcluirEntrada->click();
        EXPECT_TRUE(c->pnlCancelar->isVisible());
        travada(l, false);
        msg->esperar(kMsgInformeMotivoCancelamento);
        // A confirm without a reason shows kMsgInformeMotivoCancelamento. With "DESISTIU" the
        // entry is deleted.
        c->btnOKCancelamento->click();
        c->edtMotivoCancelamento->setText(QStringLiteral("DESISTIU"));
        msg->esperar(kMsgEntradaExcluida);
        c->btnOKCancelamento->click();
        EXPECT_FALSE(c->pnlCancelar->isVisible());
        livre(l);
        // The entry stays in the list, marked EXCLUIDO "S" and with the reason label shown. Room
        // 101 is freed to "L".
        EXPECT_EQ(l->texto(QStringLiteral("EXCLUIDO")), QStringLiteral("S"));
        EXPECT_TRUE(l->lblMotivo->isVisible());
    });
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT SITUACAO FROM UH WHERE ID_UH = ?"), {uh101}).toString(),
              QStringLiteral("L"));
}

TEST_F(PaineisCorrecao, NotaFiscalEClienteResponsavel)
{
    const qint64 id = estadia(1, 1);
    // Customer rui is stored with "R" and is refused by the panel. Customer bia has an empty CPF,
    // so her item reads "BIA O'HARA / ".
    const qint64 rui = cliente("RUI RESTRITO", "R", "529.982.247-25");
    const qint64 bia = cliente("BIA O'HARA", "N", "");
    (void)rui;
    comLista(QString(), id, [&](TFrmWalkIn *l, CorrecoesWalkIn *c) {
        // Answering "Sim" to the question marks the stay's NF as "S".
        msg->esperar(kMsgPerguntaNF, Mensagem::Sim);
        l->btnEmissaoNF->click();
        EXPECT_EQ(l->texto(QStringLiteral("NF")), QStringLiteral("S"));

        // The panel opens with the current customer already selected.
        l->mnClienteResponsavel->trigger();
        EXPECT_TRUE(c->pnlCliente->isVisible());
        EXPECT_EQ(c->pnlCliente->title(), QStringLiteral("Selecione o Novo Cliente Responsável"));
        EXPECT_EQ(c->cbClienteResp->currentText(), QStringLiteral("ANA D'ÁVILA / 123.456.789-09"));
        travada(l, false);
        c->cbClienteResp->setCurrentIndex(c->cbClienteResp->findText(QStringLiteral("RUI RESTRITO / 529.982.247-25")));
        // The restricted customer is refused with kMsgClienteRestricao, and the panel stays open
        // for another choice.
        msg->esperar(kMsgClienteRestricao);
        c->btnConfirmarCliente->click();
        EXPECT_TRUE(c->pnlCliente->isVisible());
        c->cbClienteResp->setCurrentIndex(c->cbClienteResp->findText(QStringLiteral("BIA O'HARA / ")));
        msg->esperar(kMsgClienteAlterado);
        c->btnConfirmarCliente->click();
        EXPECT_FALSE(c->pnlCliente->isVisible());
        livre(l);
        EXPECT_EQ(l->texto(QStringLiteral("NOME")), QStringLiteral("BIA O'HARA"));
    });
    // The change is stored as bia's id.
    EXPECT_EQ(walkIn(id).inteiro(QStringLiteral("ID_CLIENTE")), bia);
    // A closed stay keeps its customer.
    banco().executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'S'"));
    comLista(QString(), id, [&](TFrmWalkIn *l, CorrecoesWalkIn *c) {
        msg->esperar(kMsgClienteSoAberta);
        l->mnClienteResponsavel->trigger();
        EXPECT_FALSE(c->pnlCliente->isVisible());
    });
}

} // namespace
