// The kitchen's queue on the board while other desks work on the same
// database through the Firebird server: the queue's menu acts on the dish it
// was opened on while another desk changes the queue behind it and the
// 30-second refresh fires, and a dish paid before the kitchen made it (the
// account closed with F10 or handed over to the point of sale) stays in the
// queue after a new customer opens its table, until the kitchen concludes it.
#include "ContasMesasServidor.h"
#include "base/Telas.h"
#include "restaurant/Consumos.h"
#include "restaurant/Mesas.h"
#include "restaurant/Pedidos.h"
#include "restaurant/UnitMesas.h"
#include "support/InvarianteMesas.h"
#include "support/MensagensRoteiro.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// The template's feijoada: 49,90, in the kitchen queue.
constexpr qint64 kFeijoada = 10;

class FilaCozinhaServidor : public ContasMesasServidor {
protected:
    void TearDown() override
    {
        Telas::liberarTodas();
        ContasMesasServidor::TearDown();
    }

    void abrir(qint64 mesa)
    {
        const Mesas::Resultado r =
            Mesas::abrir(banco(), mesa, QStringLiteral("1"), QStringLiteral("CLIENTE ESPECIAL"), Relogio::agora());
        ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    }
    // An order line as the panel stores it, at `hora` today.
    void pedir(qint64 mesa, int qtd, const QTime &hora)
    {
        Relogio::definir(QDateTime(QDate::currentDate(), hora));
        const qint64 chk = Mesas::lerMesa(banco(), mesa)->idCheckIn;
        const Pedidos::Gravacao g = Pedidos::incluir(
            banco(), t, {mesa, chk, kFeijoada, QString::number(qtd), QStringLiteral("49,90"), false, {}}, Relogio::agora());
        ASSERT_TRUE(g.gravado) << g.mensagem.toStdString();
    }

    std::unique_ptr<TFrmMesas> quadro()
    {
        auto f = std::make_unique<TFrmMesas>();
        f->setAttribute(Qt::WA_DontShowOnScreen);
        f->show();
        return f;
    }
    // The queue as the board shows it now, without the wait.
    static QStringList naTela(TFrmMesas *f)
    {
        QStringList r;
        for (int k = 0; k < f->grdFila->rowCount(); ++k) {
            const QString l = f->grdFila->item(k, 0)->text();
            r << l.left(l.lastIndexOf(QStringLiteral(" (")));
        }
        return r;
    }
    static void foco(QWidget *w, bool entra)
    {
        QFocusEvent e(entra ? QEvent::FocusIn : QEvent::FocusOut, entra ? Qt::MouseFocusReason : Qt::PopupFocusReason);
        QApplication::sendEvent(w, &e);
    }
    // The cook right-clicks the queue's row `linha`: the grid takes the
    // focus, the menu pops up over it and takes the focus from it.
    static void menuNaLinha(TFrmMesas *f, int linha)
    {
        foco(f->grdFila, true);
        emit f->grdFila->customContextMenuRequested(f->grdFila->visualItemRect(f->grdFila->item(linha, 0)).center());
        foco(f->grdFila, false);
    }
    // A menu item chosen: the menu hides, then its action runs.
    static void escolher(TFrmMesas *f, QAction *item)
    {
        f->pmFila->hide();
        item->trigger();
        QApplication::processEvents();
    }
    QStringList linhas(qint64 mesa) { return linhasDaMesa(banco(), mesa); }
};

} // namespace

// Table 1 ordered a feijoada at 20:00, table 4 two at 20:05, table 3 one at
// 20:10. The cook opens the queue's menu on "FEIJOADA COMPLETA (2) - MESA 4";
// meanwhile another desk zeroes table 1's line, or changes table 4's, and
// the 30-second refresh fires. The queue stays as the menu showed it, the
// question names table 4's dish (the refresh fires again behind it), and
// "Cancelar" or "Concluir" acts on that dish: table 3's stays on its bill
// and in the queue. A dish changed behind the menu is left as it is, and the
// box saying so comes after the queue was read again.
TEST_F(FilaCozinhaServidor, MenuDaFilaAgeNoPratoEmQueFoiAberto)
{
    if (semServidor())
        return;
    struct Caso {
        const char *nome;
        bool cancelar;
        QString mudanca;          // the other desk's "alterarconsumo"
        QString recusa;           // empty: done
        QStringList filaDepois;   // the board's queue after it
        QStringList mesa3, mesa4; // the accounts' lines after it
    };
    const QStringList mesa4Mudada{QStringLiteral("FEIJOADA COMPLETA (1) - MESA 1"), QStringLiteral("FEIJOADA COMPLETA (3) - MESA 4"),
                                  QStringLiteral("FEIJOADA COMPLETA (1) - MESA 3")};
    const Caso casos[] = {
        {"cancelar, a mesa 1 zerada", true, QStringLiteral("1,0,0,0"), {}, {QStringLiteral("FEIJOADA COMPLETA (1) - MESA 3")},
         {"10 1 N"}, {}},
        {"concluir, a mesa 1 zerada", false, QStringLiteral("1,0,0,0"), {}, {QStringLiteral("FEIJOADA COMPLETA (1) - MESA 3")},
         {"10 1 N"}, {"10 2 S"}},
        {"cancelar, o prato do menu mudou", true, QStringLiteral("4,3,0,0"), Mesas::kMsgPedidoSumiu, mesa4Mudada, {"10 1 N"},
         {"10 3 N"}},
        {"concluir, o prato do menu mudou", false, QStringLiteral("4,3,0,0"), Mesas::kMsgPedidoMudou, mesa4Mudada, {"10 1 N"},
         {"10 3 N"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco().executar(QStringLiteral("DELETE FROM CONSUMO"));
        banco().executar(QStringLiteral("UPDATE MESA SET STATUS = 'L'"));
        abrir(1);
        abrir(3);
        abrir(4);
        pedir(1, 1, QTime(20, 0));
        pedir(4, 2, QTime(20, 5));
        pedir(3, 1, QTime(20, 10));
        auto f = quadro();
        const QStringList lida{QStringLiteral("FEIJOADA COMPLETA (1) - MESA 1"), QStringLiteral("FEIJOADA COMPLETA (2) - MESA 4"),
                               QStringLiteral("FEIJOADA COMPLETA (1) - MESA 3")};
        ASSERT_EQ(naTela(f.get()), lida);

        menuNaLinha(f.get(), 1);
        EXPECT_EQ(f->lblAtualizacao->text(), QStringLiteral("Atualização Pausada!"));
        EXPECT_EQ(linhasDosAgentes(1, QStringLiteral("alterarconsumo"), 1, c.mudanca), QStringList{QStringLiteral("alterado")});
        f->tmrAtualizarTimer();
        EXPECT_EQ(naTela(f.get()), lida);

        MensagensRoteiro msg;
        const QString pergunta = (c.cancelar ? QStringLiteral("Confirma o Cancelamento deste pedido?")
                                             : QStringLiteral("Confirma a conclusão deste pedido?"))
                               + QStringLiteral("\n\nFEIJOADA COMPLETA (2) - MESA 4");
        msg.esperar(pergunta, Mensagem::Sim, [&] {
            f->tmrAtualizarTimer();
            EXPECT_EQ(naTela(f.get()), lida);
            EXPECT_EQ(f->lblAtualizacao->text(), QStringLiteral("Atualização Pausada!"));
        });
        QStringList noAviso;
        if (!c.recusa.isEmpty())
            msg.esperar(c.recusa, Mensagem::Ok, [&] { noAviso = naTela(f.get()); });
        escolher(f.get(), c.cancelar ? f->mnuCancelarPedido : f->mnuConcluir);
        EXPECT_EQ(msg.pendentes(), 0);
        if (!c.recusa.isEmpty())
            EXPECT_EQ(noAviso, c.filaDepois);
        EXPECT_EQ(naTela(f.get()), c.filaDepois);
        EXPECT_EQ(f->lblAtualizacao->text(), QStringLiteral("Atualização de 30 em 30 segundos"));
        EXPECT_EQ(linhas(3), c.mesa3);
        EXPECT_EQ(linhas(4), c.mesa4);
        // Table 3's bill keeps its dish: 49,90 and 4,99 of fee.
        EXPECT_EQ(Consumos::calcular(Consumos::lerItens(banco(), Mesas::lerMesa(banco(), 3)->idCheckIn), taxa, false)
                      .total.formatado(),
                  QStringLiteral("54,89"));
    }
}

// Table 1 orders two feijoadas; its account is closed with F10, or handed
// over to the point of sale, before the kitchen makes them. Another desk
// opens table 1 for a new customer, who orders one more. The paid dishes
// stay in the queue under table 1 beside the new one; cancelling them stays
// refused (the account is paid), and the kitchen concludes them.
TEST_F(FilaCozinhaServidor, PratoPagoFicaNaFilaDepoisQueAMesaReabre)
{
    if (semServidor())
        return;
    abrirTurno(QStringLiteral("100"));
    const QString pdv = companheiroNoServidor(QStringLiteral("pdv"));
    struct Caso {
        const char *nome;
        const char *fiscal;   // UTILIZA_FISCAL
        QString operacao, argumento, saida; // the desk that ends the account
        QString recusa;       // the kitchen's cancellation
    };
    const Caso casos[] = {
        {"F10", "N", QStringLiteral("fecharconta"), QStringLiteral("1,0,0"), QStringLiteral("fechada=109,78"),
         Mesas::kMsgPedidoContaFechada},
        {"DAV", "S", QStringLiteral("dav"), QStringLiteral("1,0,0,") + pdv, QStringLiteral("dav="), Mesas::kMsgPedidoEntregue},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco().executar(QStringLiteral("DELETE FROM CONSUMO"));
        banco().executar(QStringLiteral("UPDATE MESA SET STATUS = 'L'"));
        banco().executar(QStringLiteral("UPDATE PARAMETROS SET UTILIZA_FISCAL = ?"), {QString::fromUtf8(c.fiscal)});
        tParametros().recarregar();
        abrir(1);
        pedir(1, 2, QTime(20, 0));
        const qint64 paga = Mesas::lerMesa(banco(), 1)->idCheckIn;
        auto f = quadro();
        ASSERT_EQ(naTela(f.get()), QStringList{QStringLiteral("FEIJOADA COMPLETA (2) - MESA 1")});

        const QStringList conta = linhasDosAgentes(1, c.operacao, 1, c.argumento);
        ASSERT_EQ(conta.size(), 1);
        EXPECT_TRUE(conta.first().startsWith(c.saida)) << conta.first().toStdString();
        EXPECT_TRUE(Consumos::lerAbertura(banco(), paga).encerrada);
        const QStringList aberta = linhasDosAgentes(1, QStringLiteral("abrirmesa"), 1, QStringLiteral("1,0,0"));
        ASSERT_EQ(aberta.size(), 1);
        ASSERT_TRUE(aberta.first().startsWith(QStringLiteral("aberta="))) << aberta.first().toStdString();
        pedir(1, 1, QTime(20, 30));
        f->tmrAtualizarTimer();
        EXPECT_EQ(naTela(f.get()), (QStringList{QStringLiteral("FEIJOADA COMPLETA (2) - MESA 1"),
                                                QStringLiteral("FEIJOADA COMPLETA (1) - MESA 1")}));

        MensagensRoteiro msg;
        msg.esperar(QStringLiteral("Confirma o Cancelamento deste pedido?\n\nFEIJOADA COMPLETA (2) - MESA 1"), Mensagem::Sim)
            .esperar(c.recusa);
        menuNaLinha(f.get(), 0);
        escolher(f.get(), f->mnuCancelarPedido);
        EXPECT_EQ(msg.pendentes(), 0);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CONSUMO WHERE ID_CHECK_IN = ?"), {paga}), 1);

        // A double click concludes it.
        msg.esperar(QStringLiteral("Confirma a conclusão deste pedido?\n\nFEIJOADA COMPLETA (2) - MESA 1"), Mensagem::Sim);
        emit f->grdFila->cellDoubleClicked(0, 0);
        EXPECT_EQ(msg.pendentes(), 0);
        EXPECT_EQ(naTela(f.get()), QStringList{QStringLiteral("FEIJOADA COMPLETA (1) - MESA 1")});
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CONSUMO WHERE ID_CHECK_IN = ? AND CONCLUIDO = 'S'"), {paga}), 1);
        EXPECT_EQ(linhas(1), QStringList{QStringLiteral("10 1 N")});
    }
}
