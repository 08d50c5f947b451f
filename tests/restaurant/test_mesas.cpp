// The restaurant board: opening tables for an attendant, moving and merging
// them, cancelling openings, the kitchen queue, leaving a "MESAS" terminal,
// the table records and the menu.
#include "base/Comandos.h"
#include "base/Janela.h"
#include "base/Relogio.h"
#include "base/Telas.h"
#include "restaurant/Comandos.h"
#include "restaurant/Mesas.h"
#include "restaurant/UnitCadMesa.h"
#include "restaurant/UnitCardapio.h"
#include "restaurant/UnitMesas.h"
#include "support/DigitacoesRoteiro.h"
#include "support/TelasTeste.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QStandardItemModel>
#include "base/UnitFuncoes.h"
#include "support/RegistroGravado.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

namespace {

class Quadro : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        // The clock is fixed so opening times and queue ages are predictable: a line ordered at
        // 10:00 shows as "(00:15 min.)" against this 10:15.
        Relogio::definir(QDateTime(QDate(2026, 12, 11), QTime(10, 15)));
        // The tests assume these inserts get keys 1 to 8 in order, so card row k on the board is
        // table k+1 and mesa(n) reads table n.
        for (int i = 1; i <= 8; ++i)
            banco().executar(QStringLiteral("INSERT INTO MESA (DESCRICAO) VALUES (?)"), {QStringLiteral("MESA %1").arg(i)});
        // This attendant has both a password and a badge name; the list shows the badge name after
        // the code, as in "0007 / ANINHA".
        ana = atendente(QStringLiteral("ANA PAULA SOUZA"), QStringLiteral("0007"), QStringLiteral("ABC1"), QStringLiteral("ANINHA"));
        // The password is stored in lower case, the case that SenhaDoAtendenteEmMaiusculas shows
        // no typed password can match.
        beto = atendente(QStringLiteral("BETO LIMA"), QStringLiteral("0009"), QStringLiteral("abc1"));
        // Two attendants share code 0008, so a lookup by that code is ambiguous and
        // CodigoDeAtendenteRecusado expects it to be refused.
        atendente(QStringLiteral("CAIO"), QStringLiteral("0008"), QString());
        atendente(QStringLiteral("CAIO II"), QStringLiteral("0008"), QString());
        // DEMITIDO = 'S' marks a dismissed attendant, whose code the board must refuse.
        atendente(QStringLiteral("DORA DEMITIDA"), QStringLiteral("0011"), QString(), {}, QStringLiteral("S"));
    }
    void TearDown() override
    {
        // abrirConta is a static hook that MenuDoCartaoPorEstado sets; it is cleared so a later
        // test does not see the account items enabled or its lambda called.
        TFrmMesas::abrirConta = nullptr;
        Telas::liberarTodas();
        TelasTeste::TearDown();
    }

    // Inserts an employee with a fixed CPF and returns the new ID_FUNCIONARIO as text, the form
    // that atendenteEscolhido()->id and cbAtendente's item data are compared against. An empty
    // password or badge name is stored as NULL, not as an empty string.
    QString atendente(const QString &nome, const QString &codigo, const QString &senha, const QString &cracha = {},
                      const QString &demitido = QStringLiteral("N"))
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF, COD_FUNCIONARIO, SENHA_PREVENDA, NOME_CRACHA, "
                                  "DEMITIDO) VALUES (?, '111.111.111-11', ?, ?, ?, ?) RETURNING ID_FUNCIONARIO"),
                   {nome, codigo, senha.isEmpty() ? QVariant() : senha, cracha.isEmpty() ? QVariant() : cracha, demitido})
            .toString();
    }

    std::unique_ptr<TFrmMesas> abrirQuadro()
    {
        auto f = std::make_unique<TFrmMesas>();
        // The board is shown without appearing on screen, so isVisible checks on its panels and
        // popup menu give real answers.
        f->setAttribute(Qt::WA_DontShowOnScreen);
        f->show();
        ativar(f.get());
        return f;
    }

    // A table opened directly in the database, with lines.
    qint64 ocupar(qint64 mesa, const QString &cliente = QStringLiteral("CLIENTE ESPECIAL"))
    {
        // The opening goes through Mesas::abrir at the fixed clock, with the first attendant. A
        // refusal fails the test with its message, and the returned key is the new CHECK_IN row.
        const Mesas::Resultado r = Mesas::abrir(DM->Conexao, mesa, ana, cliente, Relogio::agora());
        EXPECT_TRUE(r.feito) << r.mensagem.toStdString();
        return r.chave;
    }
    void consumo(qint64 checkIn, qint64 produto, const QString &qtd, const QString &obs = {},
                 const QTime &hora = QTime(10, 0), const QDate &data = QDate(2026, 12, 11))
    {
        // INSERT ... SELECT copies the product's VALOR_VENDA into VALOR_UNIT, so an unknown
        // product id inserts nothing. An empty note becomes NULL. The default 10:00 is 15 minutes
        // before the fixture's clock.
        banco().executar(QStringLiteral("INSERT INTO CONSUMO (ID_PRODUTO, ID_CHECK_IN, QTD, VALOR_UNIT, DATA, HORA, OBS) "
                                        "SELECT ID_PRODUTO, ?, ?, VALOR_VENDA, ?, ?, ? FROM PRODUTO WHERE ID_PRODUTO = ?"),
                         {checkIn, qtd, data, hora, obs.isEmpty() ? QVariant() : obs, produto});
    }
    // Each call reads the row again, so assertions see what the board has just written.
    Linha mesa(qint64 id) { return banco().ler(QStringLiteral("SELECT * FROM MESA WHERE ID_MESA = ?"), {id}); }
    QStringList fila(TFrmMesas *f)
    {
        QStringList r;
        // The queue text is taken from column 0 in display order, which is why tests that don't
        // assert the order sort the result first.
        for (int k = 0; k < f->grdFila->rowCount(); ++k)
            r << f->grdFila->item(k, 0)->text();
        return r;
    }
    void digitarNumero(TFrmMesas *f, const QString &n)
    {
        f->edtMesa->setText(n);
        // Return in the number box is what starts the lookup; setting the text alone does nothing.
        tecla(f->edtMesa, Qt::Key_Return);
    }

    QString ana, beto;
};

// The shell's end of the program, recorded.
class JanelaGravada : public Janela::Servico {
public:
    int encerrou = 0;
    void encerrarPrograma() override { ++encerrou; }
};

} // namespace

TEST_F(Quadro, CartoesMostramEstadoECliente)
{
    ocupar(2, QStringLiteral("MARIA"));
    // The stale CLIENTE on a free table must not show: the card line of a free table reads LIVRE.
    banco().executar(QStringLiteral("UPDATE MESA SET CLIENTE = 'RESTO DE ONTEM' WHERE ID_MESA = 1"));
    // A table that is occupied and also awaiting payment takes the awaiting colour, not the
    // occupied one.
    banco().executar(QStringLiteral("UPDATE MESA SET STATUS = 'O', AGUARDANDO_PAG = 'S' WHERE ID_MESA = 3"));
    auto f = abrirQuadro();
    ASSERT_EQ(f->cvMesas->count(), 8);
    const QList<Mesas::Mesa> m = Mesas::lerMesas(DM->Conexao);
    EXPECT_EQ(m[0].linhaCliente(), QStringLiteral("LIVRE")); // whatever CLIENTE holds
    EXPECT_EQ(m[1].linhaCliente(), QStringLiteral("MARIA"));
    EXPECT_EQ(m[0].cor(), Mesas::kCorLivre);
    EXPECT_EQ(m[1].cor(), Mesas::kCorOcupada);
    EXPECT_EQ(m[2].cor(), Mesas::kCorAguardando);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Zentro Controle 5 - Mesas"));
    // With no CONSUMO rows the footer counts zero orders.
    EXPECT_EQ(f->lblRodapeFila->text(), QStringLiteral("0 Pedido(s)"));
}

TEST_F(Quadro, ModoCartaoTrocaOsTextos)
{
    // In card mode every visible "Mesa" text becomes "Cartão", from the window title down to the
    // menu items.
    parametro(QStringLiteral("MODO_CARTAO"), QStringLiteral("S"));
    parametro(QStringLiteral("GARCON_IMP_COZINHA"), QStringLiteral("S"));
    auto f = abrirQuadro();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Zentro Controle 5 - Cartões"));
    EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Cartões"));
    EXPECT_EQ(f->lblMesa->text(), QStringLiteral("Cartão:"));
    EXPECT_EQ(f->btnNovaMesa->text(), QStringLiteral("Novo Cartão"));
    EXPECT_EQ(f->btnAlterarMesa->text(), QStringLiteral("Alterar Cartão"));
    EXPECT_EQ(f->mnuAbrirMesa->text(), QStringLiteral("-- Abrir Cartão"));
    EXPECT_EQ(f->mnuTransferirMesa->text(), QStringLiteral("-- Transferir Cartão"));
    EXPECT_EQ(f->mnuFecharConta->text(), QStringLiteral("-- Fechar Conta do Cartão"));
    EXPECT_EQ(f->mnuCancelarMesa->text(), QStringLiteral("-- Cancelar Cartão"));
    EXPECT_EQ(f->cbViagem->text(), QStringLiteral("Viagem?    Garçon:"));
}

TEST_F(Quadro, MenuDoCartaoPorEstado)
{
    ocupar(2);
    auto f = abrirQuadro();
    const QList<QAction *> itens{f->mnuAbrirMesa,       f->mnuTransferirMesa,  f->mnuFecharConta, f->mnuIncluirConsumos,
                                 f->mnuAlterarConsumos, f->mnuExtratoConta,    f->mnuCancelarMesa};
    // Encodes the enabled state of the seven items in list order (open, transfer, close, include,
    // alter, statement, cancel) as a string of 1s and 0s. For example, "1000000" means that only
    // Open is enabled.
    auto estados = [&] {
        QString s;
        for (QAction *a : itens)
            s += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    f->cvMesas->setCurrentRow(0);
    // The popup handler sets the items from the current card's state, so it has to run again after
    // each change of row.
    f->pmMesasPopup();
    EXPECT_EQ(estados(), QStringLiteral("1000000"));
    f->cvMesas->setCurrentRow(1);
    f->pmMesasPopup();
    // the account items wait for the account screen
    EXPECT_EQ(estados(), QStringLiteral("0101001"));
    QStringList ops;
    // The hook records the operation code and the table id, which shows that closing and altering
    // consumption both open the account screen as FECHAR.
    TFrmMesas::abrirConta = [&](TFrmMesas &q) { ops << q.OP + QLatin1Char(':') + QString::number(q.mesaAtual()->id); };
    f->pmMesasPopup();
    EXPECT_EQ(estados(), QStringLiteral("0111111"));
    f->mnuFecharConta->trigger();
    f->mnuAlterarConsumos->trigger();
    f->mnuExtratoConta->trigger();
    EXPECT_EQ(ops, (QStringList{QStringLiteral("FECHAR:2"), QStringLiteral("FECHAR:2"), QStringLiteral("EXTRATO:2")}));
    // any other state keeps the items as they were
    banco().executar(QStringLiteral("UPDATE MESA SET STATUS = 'X' WHERE ID_MESA = 3"));
    f->atualizar();
    f->cvMesas->setCurrentRow(2);
    f->pmMesasPopup();
    EXPECT_EQ(estados(), QStringLiteral("0111111"));
}

TEST_F(Quadro, AbrirMesaPeloNumeroComAtendenteECliente)
{
    // NOME_CLIENTE_MESA makes the opening panel show the customer field, which starts with the
    // default name.
    parametro(QStringLiteral("NOME_CLIENTE_MESA"), QStringLiteral("S"));
    auto f = abrirQuadro();
    digitarNumero(f.get(), QStringLiteral("3"));
    // The number box is cleared once Return has found the table.
    EXPECT_TRUE(f->edtMesa->text().isEmpty());
    ASSERT_TRUE(f->pnlAbrir->isVisible());
    EXPECT_EQ(f->edtCliente->text(), QStringLiteral("CLIENTE ESPECIAL"));
    // No attendant is preselected: one must be typed or chosen.
    EXPECT_EQ(f->cbAtendente->currentIndex(), -1);
    // "7" is looked up as 0007
    f->edtCodAtendente->setText(QStringLiteral("7"));
    tecla(f->edtCodAtendente, Qt::Key_Return);
    ASSERT_TRUE(f->atendenteEscolhido());
    EXPECT_EQ(f->atendenteEscolhido()->id, ana);
    EXPECT_EQ(f->cbAtendente->currentText(), QStringLiteral("0007 / ANINHA"));
    // A code that is accepted moves the focus to the customer field, and Return there confirms the
    // opening.
    EXPECT_EQ(focado(), f->edtCliente);
    f->edtCliente->setText(QStringLiteral("JOÃO D'ÁVILA"));
    tecla(f->edtCliente, Qt::Key_Return);
    const Linha m = mesa(3);
    EXPECT_EQ(m.texto(QStringLiteral("STATUS")), QStringLiteral("O"));
    EXPECT_EQ(m.texto(QStringLiteral("CLIENTE")), QStringLiteral("JOÃO D'ÁVILA"));
    const Linha c = banco().ler(QStringLiteral("SELECT * FROM CHECK_IN WHERE ID_CHECK_IN = ?"),
                                {m.inteiro(QStringLiteral("ID_CHECK_IN"))});
    EXPECT_EQ(c.texto(QStringLiteral("ID_FUNCIONARIO")), ana);
    EXPECT_EQ(c.data(QStringLiteral("DATA_ENTRADA")), QDate(2026, 12, 11));
    // HORA_ENTRADA and DATA_ENTRADA come from the fixed clock.
    EXPECT_EQ(c.hora(QStringLiteral("HORA_ENTRADA")), QTime(10, 15));
    // A new opening starts with no partial payment.
    EXPECT_TRUE(c.dinheiro(QStringLiteral("PAG_PARCIAL")).zero());
    // straight on to the order panel
    EXPECT_FALSE(f->pnlAbrir->isVisible());
    ASSERT_TRUE(f->pnlConsumo->isVisible());
    EXPECT_EQ(f->lblTituloConsumo->text(), QStringLiteral("Incluir Consumo: MESA 3"));
    EXPECT_EQ(f->edtGarcon->text(), QStringLiteral("ANINHA"));
    // The cards are disabled while the order panel is open, so another table can't be picked in
    // the middle of an order.
    EXPECT_FALSE(f->cvMesas->isEnabled());
    // A successful opening shows no message at all.
    EXPECT_EQ(msg->mostradas().size(), 0);
}

TEST_F(Quadro, CodigoDeAtendenteRecusado)
{
    parametro(QStringLiteral("NOME_CLIENTE_MESA"), QStringLiteral("S"));
    auto f = abrirQuadro();
    digitarNumero(f.get(), QStringLiteral("1"));
    // shared code, dismissed attendant, unknown code, not a number
    for (const char *codigo : {"8", "0008", "11", "4321", "ABC", "12.5"}) {
        // Each refused code gives the same message, leaves the list unselected and clears the code
        // box for another try.
        msg->esperar(Mesas::kMsgFuncionarioInexistente);
        f->edtCodAtendente->setText(QString::fromUtf8(codigo));
        tecla(f->edtCodAtendente, Qt::Key_Return);
        EXPECT_EQ(f->cbAtendente->currentIndex(), -1) << codigo;
        EXPECT_TRUE(f->edtCodAtendente->text().isEmpty()) << codigo;
    }
    // an empty code goes to the list; confirming without one is refused
    tecla(f->edtCodAtendente, Qt::Key_Return);
    EXPECT_EQ(focado(), f->cbAtendente);
    msg->esperar(Mesas::kMsgInformeAtendente);
    // Confirming with no attendant gives a message and sends the focus back to the code box; the
    // table stays free and no CHECK_IN row is created.
    f->btnConfirmarAbrirClick();
    EXPECT_EQ(focado(), f->edtCodAtendente);
    EXPECT_EQ(mesa(1).texto(QStringLiteral("STATUS")), QStringLiteral("L"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CHECK_IN")), 0);
}

TEST_F(Quadro, SenhaDoAtendenteEmMaiusculas)
{
    // MESA_APENAS_GARCON makes opening a table, and ordering on it, ask the attendant's password
    // through the typed-input dialog.
    parametro(QStringLiteral("MESA_APENAS_GARCON"), QStringLiteral("S"));
    DigitacoesRoteiro dig;
    auto f = abrirQuadro();
    struct Caso {
        const char *codigo, *digitada;
        bool abre;
    };
    // ANA keeps "ABC1": typed in lower case it matches; BETO keeps "abc1",
    // which no typed password can match.
    const Caso casos[] = {{"7", "abc1", true}, {"9", "abc1", false}, {"9", "ABC1", false}, {"7", "abc2", false}};
    int mesaNum = 1;
    for (const Caso &c : casos) {
        f->cvMesas->setCurrentRow(mesaNum - 1);
        f->mnuAbrirMesaClick();
        dig.esperar(Mesas::kRotuloSenha, QString::fromUtf8(c.digitada));
        if (!c.abre)
            msg->esperar(Mesas::kMsgSenhaIncorreta);
        f->edtCodAtendente->setText(QString::fromUtf8(c.codigo));
        tecla(f->edtCodAtendente, Qt::Key_Return);
        EXPECT_EQ(mesa(mesaNum).texto(QStringLiteral("STATUS")), c.abre ? QStringLiteral("O") : QStringLiteral("L"))
            << c.codigo << " " << c.digitada;
        // After a success the order panel is closed and the next free table is used. After a
        // failure the panel is cancelled and the same table is tried again.
        if (c.abre) {
            f->btnFecharConsumoClick();
            ++mesaNum;
        } else {
            f->btnCancelarAbrirClick();
        }
    }
    ASSERT_GE(dig.mostrados().size(), 1);
    // The password prompt is titled "Acesso Mesa" and masks what is typed.
    EXPECT_EQ(dig.mostrados()[0].titulo, QStringLiteral("Acesso Mesa"));
    EXPECT_TRUE(dig.mostrados()[0].senha);
    // an attendant picked from the list gives the password too
    f->cvMesas->setCurrentRow(4);
    f->mnuAbrirMesaClick();
    f->cbAtendente->setCurrentIndex(f->cbAtendente->findData(beto));
    dig.esperar(Mesas::kRotuloSenha, QStringLiteral("x"));
    msg->esperar(Mesas::kMsgSenhaIncorreta);
    f->btnConfirmarAbrirClick();
    EXPECT_EQ(mesa(5).texto(QStringLiteral("STATUS")), QStringLiteral("L"));
    // ordering on an opened table asks the opening attendant's password
    f->btnCancelarAbrirClick();
    // Row 0 is table 1, opened by the first attendant in the first case.
    f->cvMesas->setCurrentRow(0);
    dig.esperar(Mesas::kRotuloSenha, QStringLiteral("zzz"));
    msg->esperar(Mesas::kMsgSenhaIncorreta);
    f->mnuIncluirConsumosClick();
    EXPECT_FALSE(f->pnlConsumo->isVisible());
    EXPECT_TRUE(f->cvMesas->isEnabled());
    // The mixed-case entry matches too, because the typed text is compared in upper case; the
    // order panel then opens in that attendant's name.
    dig.esperar(Mesas::kRotuloSenha, QStringLiteral("Abc1"));
    f->mnuIncluirConsumosClick();
    EXPECT_TRUE(f->pnlConsumo->isVisible());
    EXPECT_EQ(f->edtGarcon->text(), QStringLiteral("ANINHA"));
}

TEST_F(Quadro, SemNomeDoClienteAbreSoComOAtendente)
{
    auto f = abrirQuadro();
    f->cvMesas->setCurrentRow(5);
    f->mnuAbrirMesaClick();
    // Without NOME_CLIENTE_MESA the customer field stays hidden, and Return on a valid code opens
    // the table at once with the default customer name.
    EXPECT_FALSE(f->edtCliente->isVisible());
    f->edtCodAtendente->setText(QStringLiteral("0007"));
    tecla(f->edtCodAtendente, Qt::Key_Return);
    const Linha m = mesa(6);
    EXPECT_EQ(m.texto(QStringLiteral("STATUS")), QStringLiteral("O"));
    EXPECT_EQ(m.texto(QStringLiteral("CLIENTE")), QStringLiteral("CLIENTE ESPECIAL"));
    EXPECT_TRUE(f->pnlConsumo->isVisible());
}

TEST_F(Quadro, AberturaDeMesaJaAbertaEmOutroTerminal)
{
    auto f = abrirQuadro();
    f->cvMesas->setCurrentRow(3);
    f->mnuAbrirMesaClick();
    // another terminal opens table 4 while this one shows it free
    const qint64 outra = ocupar(4, QStringLiteral("OUTRO"));
    // The board still shows the table as free, but the opening is checked against the database and
    // refused with the "already open" message.
    msg->esperar(Mesas::msgJaAberta(f->textos, 4));
    f->edtCodAtendente->setText(QStringLiteral("7"));
    tecla(f->edtCodAtendente, Qt::Key_Return);
    // The other terminal's opening and customer survive, and only its CHECK_IN row exists.
    EXPECT_EQ(mesa(4).inteiro(QStringLiteral("ID_CHECK_IN")), outra);
    EXPECT_EQ(mesa(4).texto(QStringLiteral("CLIENTE")), QStringLiteral("OUTRO"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CHECK_IN")), 1);
    EXPECT_FALSE(f->pnlConsumo->isVisible());
    EXPECT_TRUE(f->cvMesas->isEnabled());
}

TEST_F(Quadro, TransferirJuntarECancelar)
{
    // One row per scenario: card mode or not, source and target tables, whether the target is
    // occupied, the answer to the merge question, the expected notes of the moved lines and the
    // resulting statuses.
    struct Caso {
        const char *nome;
        bool cartao;
        qint64 origem, destino;
        bool destinoOcupado;
        Mensagem::Botao resposta;     // to the merge question
        QStringList obsEsperadas;     // notes of the moved lines, by key
        const char *statusOrigem, *statusDestino;
    };
    const Caso casos[] = {
        {"para livre", false, 3, 5, false, Mensagem::Nenhum, {QStringLiteral("SEM GELO"), QString()}, "L", "O"},
        {"juntar", false, 3, 7, true, Mensagem::Sim, {QStringLiteral("(MESA 3) SEM GELO"), QStringLiteral("(MESA 3) ")}, "L", "O"},
        {"juntar não", false, 3, 7, true, Mensagem::Nao, {QStringLiteral("SEM GELO"), QString()}, "O", "O"},
        {"juntar cartão", true, 3, 7, true, Mensagem::Sim, {QStringLiteral("(CARTAO 3) SEM GELO"), QStringLiteral("(CARTAO 3) ")}, "L", "O"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case clears the lines and frees every table, so the cases don't depend on each
        // other; a new board is opened for each.
        banco().executar(QStringLiteral("DELETE FROM CONSUMO"));
        banco().executar(QStringLiteral("UPDATE MESA SET STATUS = 'L', ID_CHECK_IN = NULL, CLIENTE = NULL"));
        parametro(QStringLiteral("MODO_CARTAO"), c.cartao ? QStringLiteral("S") : QStringLiteral("N"));
        const qint64 de = ocupar(c.origem, QStringLiteral("MARIA"));
        // The source gets product 10 with a note and product 4 without one. The target's own line
        // is product 5, which the note query and the owner query leave out.
        consumo(de, 10, QStringLiteral("2"), QStringLiteral("SEM GELO"));
        consumo(de, 4, QStringLiteral("1"));
        const qint64 para = c.destinoOcupado ? ocupar(c.destino, QStringLiteral("JOSÉ")) : 0;
        if (c.destinoOcupado)
            consumo(para, 5, QStringLiteral("3"), QStringLiteral("GELADA"));
        auto f = abrirQuadro();
        f->cvMesas->setCurrentRow(int(c.origem) - 1);
        f->mnuTransferirMesaClick();
        ASSERT_TRUE(f->pnlTransferir->isVisible());
        EXPECT_EQ(f->lblAtual->text(), QString::number(c.origem));
        // 7 is the 8 tables minus the source.
        EXPECT_EQ(f->cbNovo->count(), 7); // every other table
        EXPECT_EQ(f->cbNovo->currentIndex(), -1);
        // Confirming before a target is chosen is refused with a message.
        msg->esperar(Mesas::kMsgSelecioneNovo);
        f->btnConfirmarTransferirClick();
        f->cbNovo->setCurrentIndex(f->cbNovo->findData(c.destino));
        if (c.destinoOcupado)
            msg->esperar(QStringLiteral("ATENÇÃO:\n\nO CARTÃO 7 encontra-se em aberto\n\nDESEJA ADICIONAR os consumos do "
                                        "CARTÃO 3 ao CARTÃO 7 ?"),
                         c.resposta);
        // A free target takes the whole opening; an occupied one asks whether to merge, with the
        // question worded for card mode.
        f->btnConfirmarTransferirClick();
        EXPECT_EQ(mesa(c.origem).texto(QStringLiteral("STATUS")), QString::fromUtf8(c.statusOrigem));
        EXPECT_EQ(mesa(c.destino).texto(QStringLiteral("STATUS")), QString::fromUtf8(c.statusDestino));
        QStringList obs;
        for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT OBS FROM CONSUMO WHERE ID_PRODUTO <> 5 ORDER BY ID_CONSUMO")))
            obs << l.texto(QStringLiteral("OBS"));
        EXPECT_EQ(obs, c.obsEsperadas);
        // The smallest CHECK_IN key among the moved lines tells which opening now owns them.
        const qint64 dono = contar(QStringLiteral("SELECT MIN(ID_CHECK_IN) FROM CONSUMO WHERE ID_PRODUTO <> 5"));
        if (!c.destinoOcupado) {
            // the opening moves unchanged with its customer
            EXPECT_EQ(mesa(c.destino).inteiro(QStringLiteral("ID_CHECK_IN")), de);
            EXPECT_EQ(mesa(c.destino).texto(QStringLiteral("CLIENTE")), QStringLiteral("MARIA"));
            EXPECT_EQ(dono, de);
        } else if (c.resposta == Mensagem::Sim) {
            EXPECT_EQ(dono, para);
            // The two moved lines plus the target's own one.
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CONSUMO WHERE ID_CHECK_IN = ?"), {para}), 3);
            // the queue shows the moved lines under table 7, once each
            QStringList f7 = fila(f.get());
            // The order is not asserted, so the list is sorted. Both lines were ordered at 10:00,
            // hence "(00:15 min.)".
            f7.sort();
            EXPECT_EQ(f7, (QStringList{QStringLiteral("FEIJOADA COMPLETA (2) - MESA 7 (00:15 min.)"),
                                       QStringLiteral("SUCO NATURAL DE LARANJA 500ML (1) - MESA 7 (00:15 min.)")}));
        } else {
            EXPECT_EQ(dono, de);
        }
        // "No" to the merge leaves the panel open for another choice
        const bool recusou = c.resposta == Mensagem::Nao;
        EXPECT_EQ(f->pnlTransferir->isVisible(), recusou);
        EXPECT_EQ(f->cvMesas->isEnabled(), !recusou);
    }
}

TEST_F(Quadro, TransferenciaSobreMesaMudadaEmOutroTerminal)
{
    // Table 3 is open with one line while table 5 is free when the board reads them.
    const qint64 de = ocupar(3);
    consumo(de, 10, QStringLiteral("1"));
    auto f = abrirQuadro();
    f->cvMesas->setCurrentRow(2);
    f->mnuTransferirMesaClick();
    f->cbNovo->setCurrentIndex(f->cbNovo->findData(5));
    // table 5, free on this board, is opened elsewhere first
    const qint64 outra = ocupar(5, QStringLiteral("OUTRO"));
    // The target's state is checked again on confirm; a change made elsewhere stops the move.
    msg->esperar(Mesas::msgMesaMudou(f->textos, 5));
    f->btnConfirmarTransferirClick();
    // Nothing moved: the source is still occupied and still owns its line, and the target keeps
    // the other terminal's opening.
    EXPECT_EQ(mesa(3).texto(QStringLiteral("STATUS")), QStringLiteral("O"));
    EXPECT_EQ(mesa(5).inteiro(QStringLiteral("ID_CHECK_IN")), outra);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CONSUMO WHERE ID_CHECK_IN = ?"), {de}), 1);
}

TEST_F(Quadro, CancelarMesa)
{
    const qint64 comLinha = ocupar(2);
    // Table 2 gets a line; table 4 is opened without any.
    consumo(comLinha, 1, QStringLiteral("1"));
    ocupar(4);
    auto f = abrirQuadro();
    // with a line: refused, the table stays occupied
    f->cvMesas->setCurrentRow(1);
    msg->esperar(Mesas::kMsgCancelarComConsumo);
    f->mnuCancelarMesaClick();
    // A refusal is shown as information; the question is shown as a confirmation.
    EXPECT_EQ(msg->mostradas().last().titulo, QStringLiteral("Informação"));
    EXPECT_EQ(mesa(2).texto(QStringLiteral("STATUS")), QStringLiteral("O"));
    // without: asked, "No" keeps it
    f->cvMesas->setCurrentRow(3);
    msg->esperar(Mesas::kMsgDesejaCancelar, Mensagem::Nao);
    f->mnuCancelarMesaClick();
    EXPECT_EQ(msg->mostradas().last().titulo, QStringLiteral("Confirmação"));
    EXPECT_EQ(mesa(4).texto(QStringLiteral("STATUS")), QStringLiteral("O"));
    msg->esperar(Mesas::kMsgDesejaCancelar, Mensagem::Sim).esperar(Mesas::kMsgCancelamentoEfetuado);
    f->mnuCancelarMesaClick();
    // A confirmed cancel frees the table and writes one log entry naming the number and the
    // description.
    EXPECT_EQ(mesa(4).texto(QStringLiteral("STATUS")), QStringLiteral("L"));
    EXPECT_EQ(logs(), QStringList{QStringLiteral("ADMIN|Cancelou Mesa/Cartão de Numero -> 4 (MESA 4)")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CHECK_IN")), 2); // the opening row stays
    // The focus goes back to the number box for the next table.
    EXPECT_EQ(focado(), f->edtMesa);
}

TEST_F(Quadro, CancelamentoDepoisDeUmPedidoEmOutroTerminal)
{
    // Cancelling works on the snapshot that was read, but the lines are checked again in the
    // database, so a line added after the snapshot makes the cancel refused and leaves no log.
    const qint64 ab = ocupar(4);
    const Mesas::Mesa mostrada = *Mesas::lerMesa(DM->Conexao, 4);
    consumo(ab, 1, QStringLiteral("1")); // another terminal ordered meanwhile
    const Mesas::Resultado r = Mesas::cancelar(DM->Conexao, Mesas::Textos::de(false), mostrada);
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.mensagem, Mesas::kMsgCancelarComConsumo);
    EXPECT_EQ(mesa(4).texto(QStringLiteral("STATUS")), QStringLiteral("O"));
    EXPECT_TRUE(logs().isEmpty());
}

TEST_F(Quadro, FilaDaCozinha)
{
    // The clock is just past midnight, so a line from 23:55 the day before shows as 00:15 old: the
    // age counts across the change of date.
    Relogio::definir(QDateTime(QDate(2026, 12, 12), QTime(0, 10)));
    const qint64 ab = ocupar(3);
    consumo(ab, 10, QStringLiteral("2"), {}, QTime(23, 55), QDate(2026, 12, 11)); // before midnight
    consumo(ab, 13, QStringLiteral("0.456"), {}, QTime(0, 5), QDate(2026, 12, 12));
    // Product 5 does not appear in the queue, and product 9 is left out once its line is CONCLUIDO
    // = 'S'.
    consumo(ab, 5, QStringLiteral("1"), {}, QTime(0, 1), QDate(2026, 12, 12));   // not in the queue
    banco().executar(QStringLiteral("UPDATE PRODUTO SET ORDEM_PEDIDOS = 'S' WHERE ID_PRODUTO = 13"));
    consumo(ab, 9, QStringLiteral("1"), {}, QTime(0, 2), QDate(2026, 12, 12));
    banco().executar(QStringLiteral("UPDATE CONSUMO SET CONCLUIDO = 'S' WHERE ID_PRODUTO = 9"));
    auto f = abrirQuadro();
    // Oldest first. The weighed quantity is shown with a decimal comma.
    EXPECT_EQ(fila(f.get()), (QStringList{QStringLiteral("FEIJOADA COMPLETA (2) - MESA 3 (00:15 min.)"),
                                          QStringLiteral("SELF-SERVICE (KG) (0,456) - MESA 3 (00:05 min.)")}));
    EXPECT_EQ(f->lblRodapeFila->text(), QStringLiteral("2 Pedido(s)"));
    EXPECT_EQ(f->lblAtualizacao->text(), QStringLiteral("Atualizando de 30 em 30 segundos"));

    // With the focus in the queue nothing refreshes, not even the timer.
    focar(f->grdFila, true);
    EXPECT_EQ(f->lblAtualizacao->text(), QStringLiteral("Atualização Pausada!"));
    consumo(ab, 17, QStringLiteral("1"), {}, QTime(0, 9), QDate(2026, 12, 12));
    f->tmrAtualizarTimer();
    EXPECT_EQ(f->grdFila->rowCount(), 2);
    focar(f->grdFila, false);
    EXPECT_EQ(f->lblAtualizacao->text(), QStringLiteral("Atualização de 30 em 30 segundos"));
    f->tmrAtualizarTimer();
    // The new line, product 17, is now the third row.
    EXPECT_EQ(f->grdFila->rowCount(), 3);

    // Concluding takes the line off the queue; cancelling deletes it. Each
    // question names the dish.
    f->grdFila->setCurrentCell(0, 0);
    // Row 0 is the oldest line. Concluding marks it CONCLUIDO rather than deleting it.
    msg->esperar(QStringLiteral("Confirma a conclusão deste pedido?\n\nFEIJOADA COMPLETA (2) - MESA 3"), Mensagem::Sim);
    f->mnuConcluirClick();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CONSUMO WHERE ID_PRODUTO = 10 AND CONCLUIDO = 'S'")), 1);
    EXPECT_EQ(f->grdFila->rowCount(), 2);
    f->grdFila->setCurrentCell(0, 0);
    msg->esperar(QStringLiteral("Confirma o Cancelamento deste pedido?\n\nSELF-SERVICE (KG) (0,456) - MESA 3"), Mensagem::Sim);
    f->mnuCancelarPedidoClick();
    // After a cancel the closing message is a warning, and the line is deleted from CONSUMO.
    EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Aviso);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CONSUMO WHERE ID_PRODUTO = 13")), 0);
    EXPECT_EQ(fila(f.get()), QStringList{QStringLiteral("PORÇÃO DE BATATA FRITA (1) - MESA 3 (00:01 min.)")});
}

// A move puts the source table's marker in front of the note; when the
// column would overflow, the oldest markers (nearest the words) give way and
// the note's own words stay whole.
TEST_F(Quadro, NotaMovidaGuardaAsPalavras)
{
    const QString longa = QStringLiteral("SEM CEBOLA, SEM ALHO, ALERGIA A CAMARAO, PONTO DA CARNE MAL PASSADO, "
                                         "MOLHO A PARTE, SEM PIMENTA"); // 95 characters
    // The marker arithmetic in the cases below depends on this length.
    ASSERT_EQ(longa.size(), 95);
    // Each marker "(MESA n) " is 9 characters, so nine of them are 81.
    QString noveMarcadores; // (MESA 9) (MESA 8) ... (MESA 1)
    for (int m = 9; m >= 1; --m)
        noveMarcadores += QStringLiteral("(MESA %1) ").arg(m);
    const struct {
        const char *nome;
        bool cartao;
        qint64 origem;
        QString nota, esperada;
    } casos[] = {
        {"sem nota", false, 3, QString(), QStringLiteral("(MESA 3) ")},
        {"primeira mudança", false, 3, QStringLiteral("SEM GELO"), QStringLiteral("(MESA 3) SEM GELO")},
        {"cartão", true, 12, QStringLiteral("(MESA 3) SEM GELO"), QStringLiteral("(CARTAO 12) (MESA 3) SEM GELO")},
        // 9 markers (81) and 17 letters fit the 100 characters...
        {"cabe", false, 10, noveMarcadores.mid(9) + QStringLiteral("ALERGIA A CAMARAO"),
         QStringLiteral("(MESA 10) ") + noveMarcadores.mid(9) + QStringLiteral("ALERGIA A CAMARAO")},
        // ... a tenth does not: the oldest one, (MESA 1), gives way.
        {"passa da coluna", false, 10, noveMarcadores + QStringLiteral("ALERGIA A CAMARAO"),
         QStringLiteral("(MESA 10) ") + noveMarcadores.left(72) + QStringLiteral("ALERGIA A CAMARAO")},
        // a note that leaves no room for a marker keeps its words, without any
        {"nota longa", false, 4, QStringLiteral("(MESA 2) ") + longa, longa},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString r = Mesas::notaMovida(Mesas::Textos::de(c.cartao), c.origem, c.nota);
        EXPECT_EQ(r, c.esperada);
        EXPECT_LE(r.size(), Mesas::kTamanhoObs);
    }
}

TEST_F(Quadro, FilaSobATransferenciaMostraCadaLinhaUmaVez)
{
    const qint64 ab = ocupar(3);
    consumo(ab, 10, QStringLiteral("1"));
    // The move is to free table 6, through the database layer with no board open.
    Mesas::transferir(DM->Conexao, Mesas::Textos::de(false), *Mesas::lerMesa(DM->Conexao, 3), *Mesas::lerMesa(DM->Conexao, 6));
    // both tables keep the key; the line shows under the one that holds it
    EXPECT_EQ(mesa(3).inteiro(QStringLiteral("ID_CHECK_IN")), ab);
    EXPECT_EQ(mesa(6).inteiro(QStringLiteral("ID_CHECK_IN")), ab);
    const QList<Mesas::Pedido> f = Mesas::lerFila(DM->Conexao);
    ASSERT_EQ(f.size(), 1);
    // Only one queue entry: the line shows under the table that now holds the key, not under both.
    EXPECT_EQ(f[0].mesa, QStringLiteral("MESA 6"));
}

TEST_F(Quadro, SairDoModoMesas)
{
    struct Caso {
        const char *tipo;
        bool acessoTotal;
        Mensagem::Botao resposta; // Nenhum: no question
        int encerrou;
    };
    // Only a MESAS terminal without full access is asked before leaving; answering "Sim" ends the
    // program once and shows a closing notice.
    const Caso casos[] = {{"NORMA", false, Mensagem::Nenhum, 0},
                          {"MESAS", true, Mensagem::Nenhum, 0},
                          {"MESAS", false, Mensagem::Nao, 0},
                          {"MESAS", false, Mensagem::Sim, 1}};
    for (const Caso &c : casos) {
        JanelaGravada janela;
        Janela::instalar(&janela);
        // The session's terminal type and rights are set before the board opens.
        Sessao::atual().AuxTipoPC = QString::fromUtf8(c.tipo);
        Sessao::atual().direitos.ACESSO_TOTAL = c.acessoTotal;
        auto f = abrirQuadro();
        if (c.resposta != Mensagem::Nenhum)
            msg->esperar(QStringLiteral("Tem Certeza que deseja sair do modo \"Mesas\"?! AVISO: O SISTEMA SERÁ FINALIZADO!"),
                         c.resposta);
        if (c.resposta == Mensagem::Sim)
            msg->esperar(QStringLiteral("Modo \"Mesas\" Encerrado! O Sistema será Finalizado!"));
        f->reject();
        EXPECT_FALSE(f->isVisible()) << c.tipo; // the board closes either way
        EXPECT_EQ(janela.encerrou, c.encerrou) << c.tipo << c.acessoTotal;
        // The service is removed before the local janela goes out of scope.
        Janela::instalar(nullptr);
    }
    // Every expected message was shown; none is left waiting.
    EXPECT_EQ(msg->pendentes(), 0);
}

TEST_F(Quadro, EscDesisteDoPainelENaoDoQuadro)
{
    // A MESAS terminal without full access, where leaving the board itself would ask a question.
    Sessao::atual().AuxTipoPC = QStringLiteral("MESAS");
    Sessao::atual().direitos.ACESSO_TOTAL = false;
    ocupar(2);
    auto f = abrirQuadro();
    f->cvMesas->setCurrentRow(0);
    f->mnuAbrirMesaClick();
    // Esc first closes the open panel; no exit question is expected here.
    f->reject();
    EXPECT_FALSE(f->pnlAbrir->isVisible());
    f->cvMesas->setCurrentRow(1);
    f->mnuTransferirMesaClick();
    f->reject();
    EXPECT_FALSE(f->pnlTransferir->isVisible());
    // The current row is still table 2, which is occupied, so the order panel opens without a
    // password.
    f->mnuIncluirConsumosClick();
    // leaving an empty quantity puts "0" back
    f->edtQtd->clear();
    focar(f->edtQtd, false);
    EXPECT_EQ(f->edtQtd->text(), QStringLiteral("0"));
    f->reject();
    EXPECT_FALSE(f->pnlConsumo->isVisible());
    EXPECT_TRUE(f->isVisible()); // no question: the board is still open
    EXPECT_TRUE(f->cvMesas->isEnabled());
}

TEST_F(Quadro, NumeroDaMesaDigitado)
{
    ocupar(2);
    auto f = abrirQuadro();
    // An unknown number clears the box and opens nothing.
    digitarNumero(f.get(), QStringLiteral("99")); // no such table
    EXPECT_TRUE(f->edtMesa->text().isEmpty());
    EXPECT_FALSE(f->pnlAbrir->isVisible());
    // An occupied table gets its card's menu, where Open is disabled.
    digitarNumero(f.get(), QStringLiteral("2")); // occupied: the card's menu
    EXPECT_EQ(f->mesaAtual()->id, 2);
    EXPECT_TRUE(f->pmMesas->isVisible());
    EXPECT_FALSE(f->mnuAbrirMesa->isEnabled());
    // The popup is hidden so it does not stay open after the test.
    f->pmMesas->hide();
}

TEST_F(Quadro, RibbonAbreOQuadro)
{
    RegistroGravado r;
    // The ribbon's commands are registered by name, and the board is opened through the registered
    // handler.
    Restaurante::registrarComandos(r);
    ASSERT_TRUE(r.comandos.contains(QStringLiteral("dxBarLargeButton45Click")));
    int abertas = 0;
    // The interception counts the opening and returns Rejected without running the dialog.
    Telas::interceptar<TFrmMesas>([&](TFrmMesas *) {
        ++abertas;
        return int(QDialog::Rejected);
    });
    r.comandos[QStringLiteral("dxBarLargeButton45Click")]();
    EXPECT_EQ(abertas, 1);
}

// ---------------------------------------------------------------- records and menu

TEST_F(Quadro, CriarMesasAutomaticamente)
{
    DigitacoesRoteiro dig;
    // Table 8 is deleted, yet the first table created below is 9: the deleted key is not used
    // again.
    banco().executar(QStringLiteral("DELETE FROM MESA WHERE ID_MESA = 8"));
    auto f = abrirQuadro();
    struct Caso {
        const char *resposta; // nullptr: cancelled
        const char *mensagem; // nullptr: none
        QStringList novas;
    };
    // "0" succeeds and creates nothing. A non-number, more than 5 digits or a decimal comma is
    // refused with one message. Cancelling the prompt shows nothing.
    const Caso casos[] = {
        {"3", "Operação efetuada com Sucesso!", {QStringLiteral("MESA 9"), QStringLiteral("MESA 10"), QStringLiteral("MESA 11")}},
        {"0", "Operação efetuada com Sucesso!", {}},
        {"abc", "Quantidade Inválida! Informe um número inteiro de no máximo 5 dígitos.", {}},
        {"123456", "Quantidade Inválida! Informe um número inteiro de no máximo 5 dígitos.", {}},
        {"1,5", "Quantidade Inválida! Informe um número inteiro de no máximo 5 dígitos.", {}},
        {nullptr, nullptr, {}},
    };
    for (const Caso &c : casos) {
        // New rows are found by key above the largest one before each case.
        const qint64 antes = contar(QStringLiteral("SELECT MAX(ID_MESA) FROM MESA"));
        int aberta = 0;
        // Each case runs the records screen through an interception that answers the quantity
        // prompt or cancels it, then presses the automatic-creation button.
        Telas::interceptar<TFrmCadMesa>([&](TFrmCadMesa *t) {
            ++aberta;
            if (c.resposta)
                dig.esperar(QStringLiteral("Informe a Quantidade Desejada"), QString::fromUtf8(c.resposta));
            else
                dig.cancelar(QStringLiteral("Informe a Quantidade Desejada"));
            if (c.mensagem)
                msg->esperar(QString::fromUtf8(c.mensagem));
            t->btnAdicionarAutomaticamenteClick();
            return int(QDialog::Accepted);
        });
        f->btnNovaMesaClick();
        EXPECT_EQ(aberta, 1);
        QStringList novas;
        for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT ID_MESA, DESCRICAO FROM MESA WHERE ID_MESA > ? "
                                                              "ORDER BY ID_MESA"),
                                               {antes})) {
            novas << l.texto(QStringLiteral("DESCRICAO"));
            // Every created table is described as "MESA" followed by its own key.
            EXPECT_EQ(l.texto(QStringLiteral("DESCRICAO")), QStringLiteral("MESA %1").arg(l.inteiro(QStringLiteral("ID_MESA"))));
        }
        EXPECT_EQ(novas, c.novas) << (c.resposta ? c.resposta : "cancelado");
    }
    ASSERT_GE(dig.mostrados().size(), 1);
    EXPECT_EQ(dig.mostrados()[0].titulo, QStringLiteral("Gerar Automaticamente"));
    // The prompt is titled "Gerar Automaticamente" and offers 1.
    EXPECT_EQ(dig.mostrados()[0].padrao, QStringLiteral("1"));
    // The 7 tables left plus the 3 created.
    EXPECT_EQ(f->cvMesas->count(), 10);
}

TEST_F(Quadro, CriacaoSegueAMaiorMesa)
{
    // A table brought in with its own key, ahead of the generator.
    banco().executar(QStringLiteral("INSERT INTO MESA (ID_MESA, DESCRICAO) VALUES (20, 'VARANDA')"));
    // In card mode the new descriptions start with CARTAO, and the keys follow the largest
    // existing one, 20, rather than the 8 seeded tables.
    const Mesas::Criacao c = Mesas::criarMesas(DM->Conexao, Mesas::Textos::de(true), QStringLiteral("2"));
    ASSERT_TRUE(c.feito);
    EXPECT_EQ(c.criadas, (QList<qint64>{21, 22}));
    EXPECT_EQ(mesa(21).texto(QStringLiteral("DESCRICAO")), QStringLiteral("CARTAO 21"));
}

TEST_F(Quadro, CadastroDeMesa)
{
    auto f = abrirQuadro();
    // new: the typed name is saved; an empty one is refused
    Telas::interceptar<TFrmCadMesa>([&](TFrmCadMesa *t) {
        EXPECT_EQ(t->lblTitulo->text(), QStringLiteral("Nova Mesa"));
        // The code label shows the key the new table will get.
        EXPECT_EQ(t->lblCodigo->text(), QStringLiteral("9"));
        // An empty description is refused before anything is saved.
        msg->esperar(QStringLiteral("Descrição Inválida!"));
        t->btnConfirmarClick();
        t->edtDescricao->setText(QStringLiteral("VARANDA 1"));
        msg->esperar(QStringLiteral("Mesa Cadastrada com Sucesso! Deseja Cadastrar Outra?"), Mensagem::Sim);
        // Return in the description box confirms, like the button. Answering "Sim" clears the form
        // for another table, with the next key, 10.
        tecla(t->edtDescricao, Qt::Key_Return);
        EXPECT_EQ(t->lblCodigo->text(), QStringLiteral("10"));
        EXPECT_TRUE(t->edtDescricao->text().isEmpty());
        t->edtDescricao->setText(QStringLiteral("VARANDA 2"));
        msg->esperar(QStringLiteral("Mesa Cadastrada com Sucesso! Deseja Cadastrar Outra?"), Mensagem::Nao);
        t->btnConfirmarClick();
        // Answering "Nao" closes the screen, and its result is handed back to the board.
        return t->result();
    });
    f->btnNovaMesaClick();
    EXPECT_EQ(mesa(9).texto(QStringLiteral("DESCRICAO")), QStringLiteral("VARANDA 1"));
    EXPECT_EQ(mesa(10).texto(QStringLiteral("DESCRICAO")), QStringLiteral("VARANDA 2"));
    // The board reads the tables again after the screen closes.
    EXPECT_EQ(f->cvMesas->count(), 10);
    // alter: the current table
    f->cvMesas->setCurrentRow(1);
    // Alter opens the screen with the current card's key and description.
    Telas::interceptar<TFrmCadMesa>([&](TFrmCadMesa *t) {
        EXPECT_EQ(t->lblTitulo->text(), QStringLiteral("Alterar Mesa"));
        EXPECT_EQ(t->lblCodigo->text(), QStringLiteral("2"));
        EXPECT_EQ(t->edtDescricao->text(), QStringLiteral("MESA 2"));
        t->edtDescricao->setText(QStringLiteral("MESA DO CANTO"));
        msg->esperar(QStringLiteral("Operação efetuada com Sucesso!"));
        t->btnConfirmarClick();
        return t->result();
    });
    f->btnAlterarMesaClick();
    EXPECT_EQ(mesa(2).texto(QStringLiteral("DESCRICAO")), QStringLiteral("MESA DO CANTO"));
    // The board's OP is left as "A" after an alteration.
    EXPECT_EQ(f->OP, QStringLiteral("A"));
}

TEST_F(Quadro, CardapioEntregaOProdutoEscolhido)
{
    // Product 30 has the menu code 0012: typed, "12" would choose it.
    banco().executar(QStringLiteral("UPDATE PRODUTO SET REFERENCIA = '9012' WHERE ID_PRODUTO = 12"));
    banco().executar(QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, ID_GRUPO_PRODUTO) "
                                    "VALUES (30, '0012', 'ESPETINHO', 12, 4)"));
    banco().executar(QStringLiteral("INSERT INTO GRUPO_PRODUTO (ID_GRUPO_PRODUTO, DESCRICAO) VALUES (9, 'VAZIO')"));
    // This confirms that "12" typed as a code now resolves by reference to product 30. Choosing
    // from the menu below has to deliver product 12 by its key instead.
    EXPECT_EQ(Pedidos::interpretarCodigo(DM->Conexao, QStringLiteral("12")).produto.value_or(0), 30);
    ocupar(1);
    auto f = abrirQuadro();
    f->cvMesas->setCurrentRow(0);
    f->mnuIncluirConsumosClick();
    ASSERT_TRUE(f->pnlConsumo->isVisible());
    Telas::interceptar<TFrmCardapio>([&](TFrmCardapio *c) -> int {
        c->setAttribute(Qt::WA_DontShowOnScreen);
        c->show();
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Zentro Controle 5 - Cardápio"));
        // groups by name; the first one's products
        EXPECT_EQ(c->tGrupos->item(0)->text(), QStringLiteral("BEBIDAS"));
        EXPECT_EQ(c->tItens->rowCount(), 7);
        // a group without products
        const int vazio = c->tGrupos->findItems(QStringLiteral("VAZIO")).first()->row();
        // Rows are selected through the proxy view, so the source index is mapped before the
        // grid's current index is set.
        c->grdGrupos->grade()->setCurrentIndex(c->grdGrupos->visao()->mapFromSource(c->tGrupos->index(vazio, 0)));
        // A group without products empties the grid and shows the empty notice.
        EXPECT_EQ(c->tItens->rowCount(), 0);
        EXPECT_FALSE(c->lblVazio->isHidden());
        const int pratos = c->tGrupos->findItems(QStringLiteral("PRATOS")).first()->row();
        c->grdGrupos->grade()->setCurrentIndex(c->grdGrupos->visao()->mapFromSource(c->tGrupos->index(pratos, 0)));
        // the filter row: from the start, "*" anywhere
        c->grdItens->caixaFiltro(2)->setText(QStringLiteral("GRELHADO"));
        EXPECT_EQ(c->grdItens->visao()->rowCount(), 0);
        c->grdItens->caixaFiltro(2)->setText(QStringLiteral("*grelhado"));
        EXPECT_EQ(c->grdItens->visao()->rowCount(), 2);
        c->grdItens->caixaFiltro(2)->setText(QStringLiteral("FRANGO"));
        EXPECT_EQ(c->grdItens->visao()->rowCount(), 1);
        // The test stops here if the filter did not leave exactly one row, so Return is never
        // pressed on the wrong row.
        if (c->grdItens->visao()->rowCount() != 1)
            return 0;
        c->grdItens->grade()->setCurrentIndex(c->grdItens->visao()->index(0, 0));
        // Return on the grid chooses the row and closes the menu, accepted.
        tecla(c->grdItens->grade(), Qt::Key_Return);
        return c->result();
    });
    f->cardapio();
    // The board gets the chosen product's key, 12, not the reference that typing 12 would have
    // chosen.
    EXPECT_EQ(f->edtProduto->text(), QStringLiteral("12"));
    ASSERT_TRUE(f->produtoEscolhido());
    EXPECT_EQ(f->produtoEscolhido()->id, 12);
    // The unit price is filled in with a decimal comma, and the quantity starts at 1.
    EXPECT_EQ(f->edtValorUnit->text(), QStringLiteral("36,90"));
    EXPECT_EQ(f->edtQtd->text(), QStringLiteral("1"));
}
