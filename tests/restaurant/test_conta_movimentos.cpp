// Moving lines between table accounts and merging tables, within what an
// order may hold and without losing track of the money or the kitchen: a
// moved line obeys the bounds of an order line and of an account; a merge
// obeys the bound of an account and gives back out of the cash what the
// payments of both accounts pass the merged total; served and unserved
// dishes stay on separate lines, so the kitchen queue keeps showing what is
// left to prepare. After every move and merge the accounts' money, their
// cash rows, the dishes billed and the queue are checked together.
#include "base/Relogio.h"
#include "base/Telas.h"
#include "finance/Caixa.h"
#include "finance/ControleCaixa.h"
#include "restaurant/Consumos.h"
#include "restaurant/Mesas.h"
#include "restaurant/Pedidos.h"
#include "restaurant/UnitConsumos.h"
#include "restaurant/UnitMesas.h"
#include "support/DigitacoesRoteiro.h"
#include "support/InvarianteMesas.h"
#include "support/TelasTeste.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Products of the template database: 5 a beer (9,50) the kitchen does not
// see, 10 a feijoada (49,90) it prepares.
constexpr qint64 kCerveja = 5, kFeijoada = 10;
// Added here: a dish of 10,05 and two banquets for the largest accounts.
constexpr qint64 kPrato = 201, kBanqueteA = 202, kBanqueteB = 203;

class Movimentos : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        Relogio::definir(QDateTime(QDate(2026, 12, 11), QTime(20, 30)));
        for (int i = 1; i <= 4; ++i)
            banco().executar(QStringLiteral("INSERT INTO MESA (DESCRICAO) VALUES (?)"), {QStringLiteral("MESA %1").arg(i)});
        ana = banco()
                  .valor(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF, COD_FUNCIONARIO, DEMITIDO) "
                                        "VALUES ('ANA PAULA SOUZA', '111.111.111-11', '0007', 'N') RETURNING ID_FUNCIONARIO"))
                  .toString();
        for (const auto &[id, nome, preco] : {std::tuple{kPrato, "PRATO DO DIA", "10.05"},
                                              std::tuple{kBanqueteA, "BANQUETE A", "50000000000"},
                                              std::tuple{kBanqueteB, "BANQUETE B", "50000000000"}})
            banco().executar(QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, "
                                            "ID_GRUPO_PRODUTO, UN_MEDIDA, SIT_TRIBUT) VALUES (?, ?, ?, ?, 2, 'UN', '17')"),
                             {id, QString::number(id), QString::fromUtf8(nome), QString::fromUtf8(preco)});
        parametro(QStringLiteral("TAXA_ATEND"), QStringLiteral("10"));
    }
    void TearDown() override
    {
        TFrmMesas::abrirConta = nullptr;
        Telas::liberarTodas();
        TelasTeste::TearDown();
    }

    Mesas::Textos textos() const { return Mesas::Textos::atuais(); }
    Dinheiro taxa() const { return Dinheiro::deReais(10); }

    qint64 abrir(qint64 mesa)
    {
        const Mesas::Resultado r = Mesas::abrir(DM->Conexao, mesa, ana, QStringLiteral("CLIENTE ESPECIAL"), Relogio::agora());
        EXPECT_TRUE(r.feito) << r.mensagem.toStdString();
        return r.chave;
    }
    // An order line as the panel stores it; the dishes billed follow it.
    qint64 pedir(qint64 mesa, qint64 produto, const QString &qtd, const QString &preco, const QString &obs = {})
    {
        const qint64 chk = Mesas::lerMesa(DM->Conexao, mesa)->idCheckIn;
        const Pedidos::Gravacao g = Pedidos::incluir(DM->Conexao, textos(), {mesa, chk, produto, qtd, preco, false, obs},
                                                     Relogio::agora());
        EXPECT_TRUE(g.gravado) << g.mensagem.toStdString();
        somar(naConta, produto, qtd);
        if (naFila(produto))
            somar(aPreparar, produto, qtd);
        return g.id;
    }
    void servir(qint64 idConsumo, qint64 produto, const QString &qtd)
    {
        ASSERT_TRUE(Mesas::concluirPedido(DM->Conexao, Mesas::lerPedido(DM->Conexao, idConsumo).value()).feito);
        somar(aPreparar, produto, QLatin1Char('-') + qtd);
    }
    bool naFila(qint64 produto)
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTO WHERE ID_PRODUTO = ? AND ORDEM_PEDIDOS = 'S'"), {produto}) == 1;
    }
    static void somar(QtdPorProduto &m, qint64 produto, const QString &qtd)
    {
        const Consumos::Quantidade q = Consumos::quantidadeDeSql(m.value(produto, QStringLiteral("0")).replace(QLatin1Char(','), QLatin1Char('.')))
                                     + Consumos::quantidadeDeSql(QString(qtd).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')));
        m[produto] = Consumos::textoSimples(q, 4, QLatin1Char(','));
    }

    // `quantidade` of line `idConsumo`, on table `origem`'s account, to table `destino`.
    Consumos::Resultado mover(qint64 origem, qint64 idConsumo, qint64 destino, qint64 quantidade)
    {
        for (const Consumos::Item &i : Consumos::lerItens(DM->Conexao, Mesas::lerMesa(DM->Conexao, origem)->idCheckIn))
            if (i.idConsumo == idConsumo)
                return Consumos::transferir(DM->Conexao, textos(), origem, i, *Mesas::lerMesa(DM->Conexao, destino), quantidade,
                                            taxa(), false);
        ADD_FAILURE() << "linha " << idConsumo << " fora da mesa " << origem;
        return {};
    }
    Mesas::Resultado juntar(qint64 origem, qint64 destino)
    {
        return Mesas::transferir(DM->Conexao, textos(), *Mesas::lerMesa(DM->Conexao, origem), *Mesas::lerMesa(DM->Conexao, destino));
    }

    QStringList linhas(qint64 mesa) { return linhasDaMesa(banco(), mesa); }
    // "product quantity" of an opening's lines, whatever table holds it.
    QStringList linhasDaMesaChk(qint64 chk)
    {
        QStringList r;
        for (const Consumos::Item &i : Consumos::lerItens(DM->Conexao, chk))
            r << QStringLiteral("%1 %2").arg(i.idProduto).arg(Consumos::textoSimples(i.qtd, 4, QLatin1Char(',')));
        return r;
    }
    Dinheiro pago(qint64 mesa) { return Consumos::lerAbertura(DM->Conexao, Mesas::lerMesa(DM->Conexao, mesa)->idCheckIn).pagParcial; }
    QString status(qint64 mesa) { return Mesas::lerMesa(DM->Conexao, mesa)->status; }
    // The queue as the board shows it, without the wait.
    QStringList fila()
    {
        QStringList r;
        for (const Mesas::Pedido &p : Mesas::lerFila(DM->Conexao))
            r << QStringLiteral("%1 (%2) - %3").arg(p.produto, Mesas::qtdSimples(p.qtd), p.mesa);
        r.sort();
        return r;
    }

    void abrirCaixa(const QString &saldo)
    {
        banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, ATUAL, VALOR_ABERT) "
                                        "VALUES ('2026-12-11', '08:00', 'ADMIN', ?, ?)"),
                         {saldo, saldo});
    }
    QString caixa()
    {
        return banco().ler(QStringLiteral("SELECT ATUAL FROM CAIXA ORDER BY ID_CAIXA DESC")).dinheiro(QStringLiteral("ATUAL")).formatado();
    }
    void pagar(qint64 mesa, const QString &valor)
    {
        const Consumos::Resultado r = Consumos::adicionarParcial(DM->Conexao, Mesas::lerMesa(DM->Conexao, mesa)->idCheckIn, valor,
                                                                 taxa(), false, QStringLiteral("Consumos - Mesa %1").arg(mesa));
        EXPECT_TRUE(r.feito) << r.mensagem.toStdString();
    }

    // The rules every move and merge leaves standing (support/InvarianteMesas.h).
    QStringList faltas() { return faltasMesas(banco(), taxa(), naConta, aPreparar); }

    // "-- Transferir Mesa" on the board, from table `origem` onto occupied
    // table `destino`, Yes to the merge question; `depois`: the box that
    // follows, if any.
    void juntarNoQuadro(qint64 origem, qint64 destino, const QString &depois)
    {
        auto q = quadro();
        q->cvMesas->setCurrentRow(int(origem) - 1);
        q->mnuTransferirMesaClick();
        q->cbNovo->setCurrentIndex(q->cbNovo->findData(destino));
        msg->esperar(Mesas::perguntaJuntar(origem, destino), Mensagem::Sim);
        if (!depois.isEmpty())
            msg->esperar(depois);
        q->btnConfirmarTransferirClick();
        EXPECT_EQ(msg->pendentes(), 0);
    }
    std::unique_ptr<TFrmMesas> quadro()
    {
        auto f = std::make_unique<TFrmMesas>();
        f->setAttribute(Qt::WA_DontShowOnScreen);
        f->show();
        return f;
    }

    // A fresh start for the next case: no account, no shift, no money.
    void recomecar()
    {
        for (const char *tabela : {"CONSUMO", "CHECK_IN", "CAIXA", "ADIC_CAIXA", "RET_CAIXA", "LOG"})
            banco().executar(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(tabela)));
        banco().executar(QStringLiteral("UPDATE MESA SET STATUS = 'L', ID_CHECK_IN = NULL, CLIENTE = NULL"));
        naConta.clear();
        aPreparar.clear();
    }

    QString ana;
    QtdPorProduto naConta, aPreparar;
};

} // namespace

// A line moved onto another account is accepted wherever an order of the
// same quantity would be: a line of the product without room for it leaves
// the quantity a line of its own. Only an account passing the pre-sale
// document with the service fee refuses it, and the refusal says so.
TEST_F(Movimentos, LinhaMovidaNosLimitesDeUmPedido)
{
    struct Caso {
        const char *nome;
        qint64 produtoDestino; const char *qtdDestino, *precoDestino;
        qint64 produtoOrigem; const char *qtdOrigem, *precoOrigem;
        qint64 mover;
        QString recusa;
        QStringList destinoDepois;
    };
    const QString cerveja = QString::number(kCerveja);
    const Caso casos[] = {
        {"99.999 sobre 99.999", kCerveja, "99999", "9,50", kCerveja, "99999", "9,50", 99999, {},
         {cerveja + QStringLiteral(" 99999 N"), cerveja + QStringLiteral(" 99999 N")}},
        {"uma além de 99.999", kCerveja, "1", "9,50", kCerveja, "99999", "9,50", 99999, {},
         {cerveja + QStringLiteral(" 1 N"), cerveja + QStringLiteral(" 99999 N")}},
        {"exatamente 99.999 na linha", kCerveja, "1", "9,50", kCerveja, "99999", "9,50", 99998, {},
         {cerveja + QStringLiteral(" 99999 N")}},
        {"99.999 numa linha nova", kFeijoada, "1", "49,90", kCerveja, "99999", "9,50", 99999, {},
         {QStringLiteral("10 1 N"), cerveja + QStringLiteral(" 99999 N")}},
        // 100 × 50.000.000.000,00 on each: 11 trillion with the fee.
        {"conta além do DAV", kBanqueteA, "100", "50.000.000.000,00", kBanqueteB, "100", "50.000.000.000,00", 100,
         Consumos::kMsgLimiteConta.arg(QStringLiteral("Mesa")).arg(3).arg(QStringLiteral("11.000.000.000.000,00"),
                                                                          Consumos::kNadaTransferido),
         {QStringLiteral("202 100 N")}},
        // 9 trillion, 9,9 with the fee.
        {"conta no limite do DAV", kBanqueteA, "100", "45.000.000.000,00", kBanqueteB, "100", "45.000.000.000,00", 100, {},
         {QStringLiteral("202 100 N"), QStringLiteral("203 100 N")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        recomecar();
        abrir(3);
        abrir(4);
        pedir(3, c.produtoDestino, QString::fromUtf8(c.qtdDestino), QString::fromUtf8(c.precoDestino));
        const qint64 linha = pedir(4, c.produtoOrigem, QString::fromUtf8(c.qtdOrigem), QString::fromUtf8(c.precoOrigem));
        const QStringList origemAntes = linhas(4);
        const Consumos::Resultado r = mover(4, linha, 3, c.mover);
        EXPECT_EQ(r.feito, c.recusa.isEmpty()) << r.mensagem.toStdString();
        EXPECT_EQ(r.mensagem, c.recusa);
        EXPECT_EQ(linhas(3), c.destinoDepois);
        if (!r.feito)
            EXPECT_EQ(linhas(4), origemAntes);
        EXPECT_EQ(faltas(), QStringList());
        // The refused move is refused again: nothing grows by repeating it.
        if (!r.feito) {
            EXPECT_FALSE(mover(4, linha, 3, c.mover).feito);
            EXPECT_EQ(linhas(3), c.destinoDepois);
        }
    }
}

// The walk of a waiter: 99.999 beers on table 3 and on table 4, and all of
// table 4's moved to table 3 on the account screen: table 3's line is full,
// so they become a line of their own there, as an order of 99.999 would.
TEST_F(Movimentos, TransferenciaAlemDaLinhaCheiaNaTela)
{
    abrir(3);
    abrir(4);
    pedir(3, kCerveja, QStringLiteral("99999"), QStringLiteral("9,50"));
    pedir(4, kCerveja, QStringLiteral("99999"), QStringLiteral("9,50"));
    auto q = quadro();
    q->cvMesas->setCurrentRow(3);
    TFrmConsumos conta(q.get());
    conta.setAttribute(Qt::WA_DontShowOnScreen);
    conta.show();
    conta.btnTransferirClick();
    conta.cbPara->setCurrentIndex(conta.cbPara->findData(3));
    conta.edtQuantidade->setText(QStringLiteral("99999"));
    msg->esperar(QStringLiteral("Confirmar a Transferência de (99999) - CERVEJA LONG NECK 355ML para a Mesa/Cartão 3"), Mensagem::Sim)
        .esperar(Consumos::kMsgTransferido);
    conta.btnConfirmarTransferencia->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(linhas(3), (QStringList{QStringLiteral("5 99999 N"), QStringLiteral("5 99999 N")}));
    EXPECT_EQ(linhas(4), QStringList());
    EXPECT_EQ(conta.lblTotal->text(), QStringLiteral("0,00"));
    EXPECT_EQ(faltas(), QStringList());
}

// A merge takes no account past the pre-sale document's total: refused with
// the total it would have had, nothing written. Lines are not joined by a
// merge, so two full lines of one product stay two lines.
TEST_F(Movimentos, JuncaoNoLimiteDaConta)
{
    struct Caso {
        const char *nome;
        qint64 produto; const char *qtd, *preco;
        QString recusa;
    };
    const Caso casos[] = {
        {"11 trilhões com a taxa", kBanqueteA, "100", "50.000.000.000,00",
         Mesas::kMsgJuncaoAcimaDoMaximo.arg(QStringLiteral("11.000.000.000.000,00"))},
        {"9,9 trilhões com a taxa", kBanqueteA, "100", "45.000.000.000,00", {}},
        {"duas linhas de 99.999", kCerveja, "99999", "9,50", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        recomecar();
        abrirCaixa(QStringLiteral("100.00"));
        abrir(1);
        abrir(2);
        pedir(1, c.produto, QString::fromUtf8(c.qtd), QString::fromUtf8(c.preco));
        pedir(2, c.produto, QString::fromUtf8(c.qtd), QString::fromUtf8(c.preco));
        pagar(1, QStringLiteral("1.000,00"));
        const QStringList de = linhas(1), para = linhas(2);
        juntarNoQuadro(1, 2, c.recusa);
        if (!c.recusa.isEmpty()) {
            EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Aviso);
            EXPECT_EQ(status(1), QStringLiteral("O"));
            EXPECT_EQ(linhas(1), de);
            EXPECT_EQ(linhas(2), para);
            EXPECT_EQ(pago(1).formatado(), QStringLiteral("1.000,00"));
        } else {
            EXPECT_EQ(status(1), QStringLiteral("L"));
            EXPECT_EQ(linhas(2), de + para);
            EXPECT_EQ(pago(2).formatado(), QStringLiteral("1.000,00"));
        }
        EXPECT_EQ(faltas(), QStringList());
    }
}

// Two accounts of 1 × 10,05 with a fee of 10 % total 11,06 each and are
// paid in full; merged, they total 22,11 (rounded once). The cent taken
// beyond it goes back out of the cash with its withdrawal row, and the
// merged account then closes; when the cash cannot pay it, nothing merges.
TEST_F(Movimentos, JuncaoDevolveDoCaixaOQuePassaDoTotal)
{
    struct Caso {
        const char *nome;
        bool cartao;
        const char *pagoNaOrigem;
        enum { Aberto, Fechado, Vazio } caixa;
        QString mensagem;         // after the merge; empty: none
        const char *devolvido;    // "" none
        const char *pagoDepois;   // on the merged account (or the target, when refused)
    };
    const Caso casos[] = {
        {"mesas, caixa aberto", false, "11,06", Caso::Aberto, Mesas::kMsgJuncaoDevolvida.arg(QStringLiteral("0,01")), "0,01",
         "22,11"},
        {"cartões, caixa aberto", true, "11,06", Caso::Aberto, Mesas::kMsgJuncaoDevolvida.arg(QStringLiteral("0,01")), "0,01",
         "22,11"},
        {"nada passa do total", false, "11,05", Caso::Aberto, {}, "", "22,11"},
        {"sem caixa aberto", false, "11,06", Caso::Fechado,
         Mesas::kMsgJuncaoSemDevolver.arg(QStringLiteral("0,01"), TextosCaixa::SemCaixaUnico), "", "11,06"},
        {"caixa sem dinheiro", false, "11,06", Caso::Vazio,
         Mesas::kMsgJuncaoSemDevolver.arg(QStringLiteral("0,01"), TextosCaixa::SaldoInsuficiente), "", "11,06"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        recomecar();
        parametro(QStringLiteral("MODO_CARTAO"), c.cartao ? QStringLiteral("S") : QStringLiteral("N"));
        abrirCaixa(QStringLiteral("100.00"));
        const qint64 de = abrir(1), para = abrir(2);
        pedir(1, kPrato, QStringLiteral("1"), QStringLiteral("10,05"));
        pedir(2, kPrato, QStringLiteral("1"), QStringLiteral("10,05"));
        pagar(1, QString::fromUtf8(c.pagoNaOrigem));
        pagar(2, QStringLiteral("11,06"));
        if (c.caixa == Caso::Fechado)
            banco().executar(QStringLiteral("UPDATE CAIXA SET DATA_FECHA = '2026-12-11'"));
        if (c.caixa == Caso::Vazio)
            ASSERT_TRUE(Caixa::operar(banco(), Caixa::Operacao::Retirar, MeioCaixa::Dinheiro, caixa(), QStringLiteral("SANGRIA")).feito);
        const QString caixaAntes = caixa();
        const int retiradas = int(contar(QStringLiteral("SELECT COUNT(*) FROM RET_CAIXA")));
        EXPECT_EQ(faltas(), QStringList());

        juntarNoQuadro(1, 2, c.mensagem);
        const bool juntou = c.caixa == Caso::Aberto;
        EXPECT_EQ(status(1), juntou ? QStringLiteral("L") : QStringLiteral("O"));
        EXPECT_EQ(Consumos::lerAbertura(DM->Conexao, para).pagParcial.formatado(), QString::fromUtf8(c.pagoDepois));
        EXPECT_EQ(Consumos::lerAbertura(DM->Conexao, de).pagParcial.formatado(),
                  juntou ? QStringLiteral("0,00") : QString::fromUtf8(c.pagoNaOrigem));
        if (*c.devolvido) {
            EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Informacao);
            const Linha ret = banco().ler(QStringLiteral("SELECT FIRST 1 VALOR, DESCRICAO, TIPO FROM RET_CAIXA ORDER BY ID_RET_CAIXA DESC"));
            EXPECT_EQ(ret.dinheiro(QStringLiteral("VALOR")).formatado(), QString::fromUtf8(c.devolvido));
            EXPECT_EQ(ret.texto(QStringLiteral("DESCRICAO")),
                      TextosCaixa::contaMesa(c.cartao, 2, para,
                                             c.cartao ? Mesas::kCaixaDevolucaoJuncaoCartoes : Mesas::kCaixaDevolucaoJuncao));
            EXPECT_EQ(ret.texto(QStringLiteral("TIPO")), QStringLiteral("Dinheiro"));
            EXPECT_EQ(logs().last(), QStringLiteral("ADMIN|Devolveu 0,01 do Caixa em Dinheiro! (Pagamentos Parciais - %1 2)")
                                         .arg(c.cartao ? QStringLiteral("Cartão") : QStringLiteral("Mesa")));
            EXPECT_EQ(caixa(), (Dinheiro::deTexto(caixaAntes).value() - Dinheiro::deCentavos(1)).formatado());
        } else {
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RET_CAIXA")), retiradas);
            EXPECT_EQ(caixa(), caixaAntes);
            if (!c.mensagem.isEmpty()) {
                EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Aviso);
                EXPECT_EQ(linhas(1), QStringList{QStringLiteral("201 1 N")});
            }
        }
        EXPECT_EQ(faltas(), QStringList());
        // The merged account closes with what is left, nothing when it was all paid.
        if (juntou) {
            const Consumos::Resultado f = Consumos::fecharConta(DM->Conexao, textos(), 2, para, taxa(), false);
            EXPECT_TRUE(f.feito) << f.mensagem.toStdString();
            EXPECT_EQ(f.valor.formatado(), QStringLiteral("0,00"));
            EXPECT_EQ(faltas(), QStringList());
        }
    }
}

// A dish keeps its kitchen state when it moves: one still to prepare stays
// in the queue under its new table, a served one does not come back to it,
// and the kitchen's cancellation of the dishes waiting removes those only.
TEST_F(Movimentos, PratoMovidoFicaNaFilaComoEstava)
{
    struct Caso {
        const char *nome;
        bool servidoNaOrigem;    // the source line was served
        const char *qtdOrigem;
        bool servidoNoDestino;   // the target's line of the dish was served
        const char *qtdDestino;
        qint64 mover;
        QStringList destino, fila;
    };
    const Caso casos[] = {
        {"a preparar sobre servido", false, "1", true, "1", 1, {"10 1 S", "10 1 N"}, {"FEIJOADA COMPLETA (1) - MESA 2"}},
        {"servido sobre a preparar", true, "1", false, "2", 1, {"10 2 N", "10 1 S"}, {"FEIJOADA COMPLETA (2) - MESA 2"}},
        {"parte a preparar sobre servido", false, "3", true, "1", 1, {"10 1 S", "10 1 N"},
         {"FEIJOADA COMPLETA (1) - MESA 2", "FEIJOADA COMPLETA (2) - MESA 1"}},
        {"a preparar sobre a preparar", false, "1", false, "2", 1, {"10 2 N", "10 1 N"},
         {"FEIJOADA COMPLETA (1) - MESA 2", "FEIJOADA COMPLETA (2) - MESA 2"}},
        {"servido sobre servido", true, "2", true, "1", 1, {"10 2 S"}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        recomecar();
        abrir(1);
        abrir(2);
        const QString qo = QString::fromUtf8(c.qtdOrigem), qd = QString::fromUtf8(c.qtdDestino);
        const qint64 origem = pedir(1, kFeijoada, qo, QStringLiteral("49,90"));
        const qint64 destino = pedir(2, kFeijoada, qd, QStringLiteral("49,90"));
        if (c.servidoNaOrigem)
            servir(origem, kFeijoada, qo);
        if (c.servidoNoDestino)
            servir(destino, kFeijoada, qd);
        EXPECT_EQ(faltas(), QStringList());
        const Consumos::Resultado r = mover(1, origem, 2, c.mover);
        ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
        EXPECT_EQ(linhas(2), c.destino);
        EXPECT_EQ(fila(), c.fila);
        EXPECT_EQ(faltas(), QStringList());
    }

    // Served and waiting on table 2, the account paid in full; the kitchen
    // cancels the dishes waiting: the served one stays billed, and only what
    // passes what the account still totals without the fee goes back out of the cash.
    recomecar();
    abrirCaixa(QStringLiteral("500.00"));
    abrir(1);
    abrir(2);
    const qint64 servido = pedir(1, kFeijoada, QStringLiteral("1"), QStringLiteral("49,90"));
    servir(servido, kFeijoada, QStringLiteral("1"));
    const qint64 esperando = pedir(2, kFeijoada, QStringLiteral("2"), QStringLiteral("49,90"));
    ASSERT_TRUE(mover(1, servido, 2, 1).feito);
    EXPECT_EQ(faltas(), QStringList());
    pagar(2, QStringLiteral("164,67")); // 3 × 49,90 with the fee
    const QList<Mesas::Pedido> naCozinha = Mesas::lerFila(DM->Conexao);
    ASSERT_EQ(naCozinha.size(), 1);
    EXPECT_EQ(naCozinha.first().id, esperando);
    const Mesas::Resultado cancelado = Mesas::cancelarPedido(DM->Conexao, textos(), naCozinha.first());
    ASSERT_TRUE(cancelado.feito) << cancelado.mensagem.toStdString();
    // 164,67 paid, 49,90 left without the fee (what the account can still be
    // closed for either way): 114,77 back.
    EXPECT_EQ(cancelado.mensagem, Mesas::kMsgPedidoDevolvido.arg(QStringLiteral("114,77")));
    somar(naConta, kFeijoada, QStringLiteral("-2"));
    somar(aPreparar, kFeijoada, QStringLiteral("-2"));
    EXPECT_EQ(linhas(2), QStringList{QStringLiteral("10 1 S")});
    EXPECT_EQ(pago(2).formatado(), QStringLiteral("49,90"));
    EXPECT_EQ(fila(), QStringList());
    EXPECT_EQ(faltas(), QStringList());

    // A merge moves every line as it is: nothing joins, the queue the same.
    const qint64 outra = pedir(1, kFeijoada, QStringLiteral("2"), QStringLiteral("49,90"));
    servir(pedir(1, kFeijoada, QStringLiteral("1"), QStringLiteral("49,90")), kFeijoada, QStringLiteral("1"));
    pedir(2, kFeijoada, QStringLiteral("1"), QStringLiteral("49,90"));
    const Mesas::Resultado j = juntar(1, 2);
    ASSERT_TRUE(j.feito) << j.mensagem.toStdString();
    EXPECT_EQ(linhas(2), (QStringList{QStringLiteral("10 1 S"), QStringLiteral("10 2 N"), QStringLiteral("10 1 S"),
                                      QStringLiteral("10 1 N")}));
    EXPECT_EQ(fila(), (QStringList{QStringLiteral("FEIJOADA COMPLETA (1) - MESA 2"), QStringLiteral("FEIJOADA COMPLETA (2) - MESA 2")}));
    EXPECT_EQ(faltas(), QStringList());
    ASSERT_TRUE(Mesas::cancelarPedido(DM->Conexao, textos(), Mesas::lerPedido(DM->Conexao, outra).value()).feito);
    somar(naConta, kFeijoada, QStringLiteral("-2"));
    somar(aPreparar, kFeijoada, QStringLiteral("-2"));
    EXPECT_EQ(fila(), QStringList{QStringLiteral("FEIJOADA COMPLETA (1) - MESA 2")});
    EXPECT_EQ(faltas(), QStringList());
}

// A dish moves with its note and the moment it was ordered: on a line of its
// own it keeps its place and its age in the kitchen queue, whether it moves
// whole or in part, still to prepare or served with no served line to join.
TEST_F(Movimentos, PratoMovidoGuardaNotaEHoraDoPedido)
{
    struct Caso {
        const char *nome;
        bool servido;
        qint64 mover;
        QStringList fila; // oldest first, as the board shows it
    };
    const Caso casos[] = {
        {"inteiro", false, 2,
         {"FEIJOADA COMPLETA (2) - MESA 2 (00:40 min.)", "FEIJOADA COMPLETA (1) - MESA 2 (00:30 min.)"}},
        {"em parte", false, 1,
         {"FEIJOADA COMPLETA (1) - MESA 1 (00:40 min.)", "FEIJOADA COMPLETA (1) - MESA 2 (00:40 min.)",
          "FEIJOADA COMPLETA (1) - MESA 2 (00:30 min.)"}},
        {"servido", true, 1, {"FEIJOADA COMPLETA (1) - MESA 2 (00:30 min.)"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        recomecar();
        Relogio::definir(QDateTime(QDate(2026, 12, 11), QTime(20, 0)));
        abrir(1);
        abrir(2);
        const qint64 origem = pedir(1, kFeijoada, QStringLiteral("2"), QStringLiteral("49,90"), QStringLiteral("SEM CEBOLA"));
        if (c.servido)
            servir(origem, kFeijoada, QStringLiteral("2"));
        Relogio::definir(QDateTime(QDate(2026, 12, 11), QTime(20, 10)));
        pedir(2, kFeijoada, QStringLiteral("1"), QStringLiteral("49,90"));
        Relogio::definir(QDateTime(QDate(2026, 12, 11), QTime(20, 40)));
        ASSERT_TRUE(mover(1, origem, 2, c.mover).feito);
        const Linha movida = banco().ler(QStringLiteral("SELECT OBS, DATA, HORA, CONCLUIDO FROM CONSUMO WHERE ID_CHECK_IN = ? "
                                                        "AND ID_CONSUMO <> ? ORDER BY ID_CONSUMO DESC"),
                                         {Mesas::lerMesa(DM->Conexao, 2)->idCheckIn, origem});
        EXPECT_EQ(movida.texto(QStringLiteral("OBS")), QStringLiteral("(MESA 1) SEM CEBOLA"));
        EXPECT_EQ(movida.data(QStringLiteral("DATA")), QDate(2026, 12, 11));
        EXPECT_EQ(movida.hora(QStringLiteral("HORA")), QTime(20, 0));
        EXPECT_EQ(movida.texto(QStringLiteral("CONCLUIDO")), c.servido ? QStringLiteral("S") : QStringLiteral("N"));
        QStringList fila;
        for (const Mesas::Pedido &p : Mesas::lerFila(DM->Conexao))
            fila << Mesas::linhaFila(p, Relogio::agora());
        EXPECT_EQ(fila, c.fila);
        EXPECT_EQ(faltas(), QStringList());
    }
}

// A table whose first line of the product is full takes the move on a line
// with room, or on a line of its own: a move an order of the same quantity
// would take is taken. Served dishes join a served line only.
TEST_F(Movimentos, LinhaCheiaNaoRecusaOMovimento)
{
    struct Caso {
        const char *nome;
        qint64 produto;
        bool servido;
        const char *segunda;   // the target's second line
        QStringList destino;
    };
    const Caso casos[] = {
        {"cerveja, a segunda tem espaço", kCerveja, false, "5", {"5 99999 N", "5 15 N"}},
        {"prato servido, a segunda tem espaço", kFeijoada, true, "5", {"10 99999 S", "10 15 S"}},
        {"nenhuma tem espaço", kCerveja, false, "99995", {"5 99999 N", "5 99995 N", "5 10 N"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        recomecar();
        abrir(1);
        abrir(2);
        const QString preco = c.produto == kCerveja ? QStringLiteral("9,50") : QStringLiteral("49,90");
        const qint64 cheia = pedir(2, c.produto, QStringLiteral("99999"), preco);
        const qint64 segunda = pedir(2, c.produto, QString::fromUtf8(c.segunda), preco);
        const qint64 origem = pedir(1, c.produto, QStringLiteral("10"), preco);
        if (c.servido) {
            servir(cheia, c.produto, QStringLiteral("99999"));
            servir(segunda, c.produto, QString::fromUtf8(c.segunda));
            servir(origem, c.produto, QStringLiteral("10"));
        }
        const Consumos::Resultado r = mover(1, origem, 2, 10);
        ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
        EXPECT_EQ(linhas(1), QStringList());
        EXPECT_EQ(linhas(2), c.destino);
        EXPECT_EQ(faltas(), QStringList());
    }
}

// The kitchen's queue as it was read, kept while the kitchen works on it
// ("Atualização Pausada!"), then a move or a table transfer at the desk: the
// kitchen's Concluir and Cancelar change only the dishes its line showed.
// A line whose quantity or table changed since is left alone with a
// message, and the queue is read again.
TEST_F(Movimentos, CozinhaSoMudaOQueAFilaMostrou)
{
    enum Acao { Concluir, Cancelar };
    struct Caso {
        const char *nome;
        Acao acao;
        qint64 mover;         // feijoadas moved from table 1 to table 2 (0: table 1 goes to the free table 3)
        const char *naFila;   // the queue line the kitchen acts on, as it read it
        QString recusa;       // empty: done
        QStringList mesa1, mesa2, mesa3;
        const char *naConta, *aPreparar;
    };
    const Caso casos[] = {
        {"concluir a mesa 2 depois de receber 2", Concluir, 2, "FEIJOADA COMPLETA (1) - MESA 2", {}, {}, {"10 1 S", "10 2 N"},
         {}, "3", "2"},
        {"cancelar a mesa 2 depois de receber 2", Cancelar, 2, "FEIJOADA COMPLETA (1) - MESA 2", {}, {}, {"10 2 N"}, {}, "2",
         "2"},
        {"concluir a mesa 1 depois de mover 1", Concluir, 1, "FEIJOADA COMPLETA (2) - MESA 1", Mesas::kMsgPedidoMudou,
         {"10 1 N"}, {"10 1 N", "10 1 N"}, {}, "3", "3"},
        {"cancelar a mesa 1 depois de mover 1", Cancelar, 1, "FEIJOADA COMPLETA (2) - MESA 1", Mesas::kMsgPedidoSumiu,
         {"10 1 N"}, {"10 1 N", "10 1 N"}, {}, "3", "3"},
        {"concluir a mesa 1 depois de mover tudo", Concluir, 2, "FEIJOADA COMPLETA (2) - MESA 1", Mesas::kMsgPedidoMudou, {},
         {"10 1 N", "10 2 N"}, {}, "3", "3"},
        {"concluir a mesa 1 que mudou para a 3", Concluir, 0, "FEIJOADA COMPLETA (2) - MESA 1", Mesas::kMsgPedidoMudou, {},
         {"10 1 N"}, {"10 2 N"}, "3", "3"},
        {"cancelar a mesa 1 que mudou para a 3", Cancelar, 0, "FEIJOADA COMPLETA (2) - MESA 1", Mesas::kMsgPedidoSumiu, {},
         {"10 1 N"}, {"10 2 N"}, "3", "3"},
    };
    auto linhasOuNada = [&](qint64 mesa) { return status(mesa) == QLatin1String("O") ? linhas(mesa) : QStringList(); };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        recomecar();
        abrir(1);
        abrir(2);
        pedir(1, kFeijoada, QStringLiteral("2"), QStringLiteral("49,90"));
        pedir(2, kFeijoada, QStringLiteral("1"), QStringLiteral("49,90"));
        auto q = quadro();
        ASSERT_EQ(q->grdFila->rowCount(), 2);
        int linha = -1;
        for (int k = 0; k < q->grdFila->rowCount(); ++k)
            if (q->grdFila->item(k, 0)->text().startsWith(QString::fromUtf8(c.naFila)))
                linha = k;
        ASSERT_GE(linha, 0);

        // Another desk, while the kitchen's queue stays as it was read.
        if (c.mover > 0) {
            ASSERT_TRUE(mover(1, Consumos::lerItens(DM->Conexao, Mesas::lerMesa(DM->Conexao, 1)->idCheckIn).first().idConsumo, 2,
                              c.mover)
                            .feito);
        } else {
            ASSERT_TRUE(juntar(1, 3).feito);
        }
        EXPECT_EQ(q->grdFila->rowCount(), 2);

        q->grdFila->setCurrentCell(linha, 0);
        // The question names the dish as the row shows it, without the wait.
        const QString mostrada = q->grdFila->item(linha, 0)->text();
        const QString prato = QStringLiteral("\n\n") + mostrada.left(mostrada.lastIndexOf(QStringLiteral(" (")));
        if (c.acao == Concluir)
            msg->esperar(QStringLiteral("Confirma a conclusão deste pedido?") + prato, Mensagem::Sim);
        else
            msg->esperar(QStringLiteral("Confirma o Cancelamento deste pedido?") + prato, Mensagem::Sim);
        if (!c.recusa.isEmpty())
            msg->esperar(c.recusa);
        if (c.acao == Concluir)
            q->mnuConcluirClick();
        else
            q->mnuCancelarPedidoClick();
        EXPECT_EQ(msg->pendentes(), 0);
        if (!c.recusa.isEmpty())
            EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Aviso);
        EXPECT_EQ(linhasOuNada(1), c.mesa1);
        EXPECT_EQ(linhasOuNada(2), c.mesa2);
        EXPECT_EQ(linhasOuNada(3), c.mesa3);
        // The queue was read again: it shows what is left to prepare now.
        const QList<Mesas::Pedido> agora = Mesas::lerFila(DM->Conexao);
        ASSERT_EQ(q->grdFila->rowCount(), agora.size());
        for (int k = 0; k < agora.size(); ++k)
            EXPECT_EQ(q->grdFila->item(k, 0)->text(), Mesas::linhaFila(agora[k], Relogio::agora()));
        naConta = {{kFeijoada, QString::fromUtf8(c.naConta)}};
        aPreparar = {{kFeijoada, QString::fromUtf8(c.aPreparar)}};
        EXPECT_EQ(faltas(), QStringList());
    }
}

// "Alterar Consumo Selecionado" sets the chosen line's quantity, step after
// step on one account paid in full: raising it within an order's bounds,
// lowering it and zeroing it (the payments above what the account then
// totals go back out of the cash, or nothing changes), while a line the
// kitchen served keeps its quantity. The screen, the kitchen queue, the log,
// the cash and the account's rules follow every step.
TEST_F(Movimentos, AlterarConsumoSelecionado)
{
    abrirCaixa(QStringLiteral("100.00"));
    abrir(1);
    const qint64 servido = pedir(1, kFeijoada, QStringLiteral("1"), QStringLiteral("49,90"));
    servir(servido, kFeijoada, QStringLiteral("1"));
    const qint64 prato = pedir(1, kFeijoada, QStringLiteral("2"), QStringLiteral("49,90"));
    pedir(1, kCerveja, QStringLiteral("2"), QStringLiteral("9,50"));
    // 168,70 and 16,87 of fee.
    pagar(1, QStringLiteral("185,57"));
    EXPECT_EQ(faltas(), QStringList());

    auto q = quadro();
    q->cvMesas->setCurrentRow(0);
    TFrmConsumos conta(q.get());
    conta.setAttribute(Qt::WA_DontShowOnScreen);
    conta.show();
    DigitacoesRoteiro dig;
    const QString servidoMsg = Consumos::kMsgConsumoServido;
    struct Passo {
        const char *nome;
        int linha;               // on the screen
        const char *digitado;
        QString mensagem;        // empty: none
        QStringList linhas;      // the account's after the step
        const char *feijoadas, *cervejas, *aPreparar; // billed, and feijoadas in the queue
        const char *pago, *caixa, *total;
        bool fecharCaixaAntes = false;
    };
    const Passo passos[] = {
        {"aumentar o que falta preparar", 1, "3", Consumos::kMsgConsumoAlterado, {"10 1 S", "10 3 N", "5 2 N"}, "4", "2", "3",
         "185,57", "285,57", "240,46"},
        // 118,80 without the fee: 66,77 back.
        {"baixar o que falta preparar", 1, "1",
         Consumos::kMsgAlteradoDevolvido.arg(Consumos::kMsgConsumoAlterado, QStringLiteral("66,77")),
         {"10 1 S", "10 1 N", "5 2 N"}, "2", "2", "1", "118,80", "218,80", "130,68"},
        {"zerar a cerveja", 2, "0", Consumos::kMsgAlteradoDevolvido.arg(Consumos::kMsgConsumoRetirado, QStringLiteral("19,00")),
         {"10 1 S", "10 1 N"}, "2", "0", "1", "99,80", "199,80", "109,78"},
        {"zerar o servido", 0, "0", servidoMsg, {"10 1 S", "10 1 N"}, "2", "0", "1", "99,80", "199,80", "109,78"},
        {"aumentar o servido", 0, "2", servidoMsg, {"10 1 S", "10 1 N"}, "2", "0", "1", "99,80", "199,80", "109,78"},
        {"texto", 1, "abc", Consumos::kMsgQuantidadeInvalida, {"10 1 S", "10 1 N"}, "2", "0", "1", "99,80", "199,80", "109,78"},
        {"negativa", 1, "-1", Consumos::kMsgQuantidadeInvalida, {"10 1 S", "10 1 N"}, "2", "0", "1", "99,80", "199,80", "109,78"},
        {"cinco casas", 1, "1,23456", Consumos::kMsgQuantidadeInvalida, {"10 1 S", "10 1 N"}, "2", "0", "1", "99,80", "199,80",
         "109,78"},
        {"além de uma linha", 1, "100000", Consumos::kMsgLimiteLinha.arg(Consumos::kNadaAlterado), {"10 1 S", "10 1 N"}, "2", "0",
         "1", "99,80", "199,80", "109,78"},
        {"a mesma", 1, "1", {}, {"10 1 S", "10 1 N"}, "2", "0", "1", "99,80", "199,80", "109,78"},
        {"meia", 1, "0,5", Consumos::kMsgAlteradoDevolvido.arg(Consumos::kMsgConsumoAlterado, QStringLiteral("24,95")),
         {"10 1 S", "10 0,5 N"}, "1,5", "0", "0,5", "74,85", "174,85", "82,34"},
        {"sem caixa para devolver", 1, "0",
         Consumos::kMsgAlterarSemDevolver.arg(QStringLiteral("24,95"), TextosCaixa::SemCaixaUnico), {"10 1 S", "10 0,5 N"},
         "1,5", "0", "0,5", "74,85", "174,85", "82,34", true},
    };
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.nome);
        if (p.fecharCaixaAntes)
            banco().executar(QStringLiteral("UPDATE CAIXA SET DATA_FECHA = '2026-12-11'"));
        const int logsAntes = int(logs().size());
        conta.dbgConsumos->selectRow(p.linha);
        ASSERT_TRUE(conta.btnAlterarConsumo->isEnabled());
        const QString antes = conta.dbgConsumos->item(p.linha, 1)->text();
        dig.esperar(Consumos::kRotuloAlterar, QString::fromUtf8(p.digitado));
        if (!p.mensagem.isEmpty())
            msg->esperar(p.mensagem);
        conta.btnAlterarConsumo->click();
        EXPECT_EQ(dig.pendentes(), 0);
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(dig.mostrados().last().titulo, Consumos::kTituloAlterar);
        EXPECT_EQ(dig.mostrados().last().padrao, antes);
        EXPECT_EQ(linhas(1), p.linhas);
        EXPECT_EQ(pago(1).formatado(), QString::fromUtf8(p.pago));
        EXPECT_EQ(caixa(), QString::fromUtf8(p.caixa));
        EXPECT_EQ(conta.lblTotal->text(), QString::fromUtf8(p.total));
        EXPECT_EQ(conta.lblParcial->text(), QString::fromUtf8(p.pago));
        const bool feito = p.mensagem.startsWith(Consumos::kMsgConsumoAlterado) || p.mensagem.startsWith(Consumos::kMsgConsumoRetirado);
        EXPECT_EQ(int(logs().size()) - logsAntes, !feito ? 0 : p.mensagem.contains(QStringLiteral("Devolvidos")) ? 2 : 1);
        // The board's queue shows the new quantity.
        QStringList naFila;
        for (int k = 0; k < q->grdFila->rowCount(); ++k)
            naFila << q->grdFila->item(k, 0)->text().section(QStringLiteral(" ("), 0, 1);
        EXPECT_EQ(naFila, QStringList{QStringLiteral("FEIJOADA COMPLETA (") + QString::fromUtf8(p.aPreparar) + QStringLiteral(") - MESA 1")});
        naConta = {{kFeijoada, QString::fromUtf8(p.feijoadas)}, {kCerveja, QString::fromUtf8(p.cervejas)}};
        aPreparar = {{kFeijoada, QString::fromUtf8(p.aPreparar)}};
        EXPECT_EQ(faltas(), QStringList());
    }
    EXPECT_TRUE(logs().contains(QStringLiteral("ADMIN|Alterou Consumo de Numero -> %1 (FEIJOADA COMPLETA) da Mesa 1: Qtd. 2 para 3")
                                    .arg(prato)));
    const Linha ret = banco().ler(QStringLiteral("SELECT FIRST 1 VALOR, DESCRICAO FROM RET_CAIXA ORDER BY ID_RET_CAIXA DESC"));
    EXPECT_EQ(ret.texto(QStringLiteral("DESCRICAO")),
              TextosCaixa::contaMesa(false, 1, Mesas::lerMesa(DM->Conexao, 1)->idCheckIn, Consumos::kCaixaDevolucaoAlteracao));
    EXPECT_EQ(ret.dinheiro(QStringLiteral("VALOR")).formatado(), QStringLiteral("24,95"));
    // Cancelling the prompt changes nothing.
    dig.cancelar(Consumos::kRotuloAlterar);
    conta.btnAlterarConsumo->click();
    EXPECT_EQ(linhas(1), (QStringList{QStringLiteral("10 1 S"), QStringLiteral("10 0,5 N")}));
}

// What the account screen showed must still hold when the change is
// written: a line changed at another desk, an account being handed over or
// ended, a table freed, and an account the raise would take past the
// pre-sale document refuse it with their reason, and nothing is written.
TEST_F(Movimentos, AlterarConsumoRecusadoComoMostrado)
{
    struct Caso {
        const char *nome;
        const char *sql;        // what another desk did (":chk" the account, ":id" the line)
        qint64 produto; const char *qtd, *preco, *digitado;
        QString recusa;
    };
    const Caso casos[] = {
        {"linha mudada em outra estação", "UPDATE CONSUMO SET QTD = 3 WHERE ID_CONSUMO = :id", kCerveja, "2", "9,50", "1",
         Consumos::kMsgConsumoOutraEstacao},
        {"conta sendo convertida", "UPDATE CHECK_IN SET DOCUMENTO_DAV = 77 WHERE ID_CHECK_IN = :chk", kCerveja, "2", "9,50", "1",
         Mesas::msgContaEmEntrega(77)},
        {"conta encerrada", "UPDATE CHECK_IN SET DATA_SAIDA = '2026-12-11' WHERE ID_CHECK_IN = :chk", kCerveja, "2", "9,50", "3",
         Mesas::kMsgContaEncerrada},
        {"mesa liberada", "UPDATE MESA SET STATUS = 'L' WHERE ID_MESA = 1", kCerveja, "2", "9,50", "1",
         Mesas::msgMesaMudou(Mesas::Textos::de(false), 1)},
        // 100 + 80 banquets of 50.000.000.000,00 (9,9 trillion with the fee),
        // raised to 102 + 80: 10,01 trillion.
        {"conta além do DAV", nullptr, kBanqueteA, "100", "50.000.000.000,00", "102",
         Consumos::kMsgLimiteConta.arg(QStringLiteral("Mesa")).arg(1).arg(QStringLiteral("10.010.000.000.000,00"),
                                                                          Consumos::kNadaAlterado)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        recomecar();
        const qint64 chk = abrir(1);
        const qint64 id = pedir(1, c.produto, QString::fromUtf8(c.qtd), QString::fromUtf8(c.preco));
        if (c.produto == kBanqueteA)
            pedir(1, kBanqueteB, QStringLiteral("80"), QString::fromUtf8(c.preco));
        const Consumos::Item mostrada = Consumos::lerItens(DM->Conexao, chk).first();
        if (c.sql)
            banco().executar(QString::fromUtf8(c.sql).replace(QStringLiteral(":chk"), QString::number(chk))
                                 .replace(QStringLiteral(":id"), QString::number(id)));
        const QStringList antes = linhasDaMesaChk(chk);
        const Consumos::Resultado r =
            Consumos::alterarQuantidade(DM->Conexao, textos(), 1, mostrada, QString::fromUtf8(c.digitado));
        EXPECT_FALSE(r.feito);
        EXPECT_EQ(r.mensagem, c.recusa);
        EXPECT_EQ(linhasDaMesaChk(chk), antes);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO LIKE 'Alterou Consumo%'")), 0);
    }
}

// The kitchen answers its question about the line it chose while the board
// reads the queue again behind it (the 30-second timer) after another
// desk served an older dish: what it concludes or cancels is the line it
// chose, not the one that came to stand in its row.
TEST_F(Movimentos, CozinhaConfirmaALinhaQueEscolheu)
{
    for (const bool cancelar : {false, true}) {
        SCOPED_TRACE(cancelar ? "cancelar" : "concluir");
        recomecar();
        abrir(1);
        abrir(2);
        abrir(3);
        Relogio::definir(QDateTime(QDate(2026, 12, 11), QTime(20, 0)));
        const qint64 a = pedir(1, kFeijoada, QStringLiteral("1"), QStringLiteral("49,90"));
        Relogio::definir(QDateTime(QDate(2026, 12, 11), QTime(20, 10)));
        const qint64 b = pedir(2, kFeijoada, QStringLiteral("1"), QStringLiteral("49,90"));
        Relogio::definir(QDateTime(QDate(2026, 12, 11), QTime(20, 20)));
        const qint64 c = pedir(3, kFeijoada, QStringLiteral("1"), QStringLiteral("49,90"));
        auto q = quadro();
        ASSERT_EQ(q->grdFila->rowCount(), 3);
        q->grdFila->setCurrentCell(1, 0);
        ASSERT_TRUE(q->grdFila->item(1, 0)->text().startsWith(QStringLiteral("FEIJOADA COMPLETA (1) - MESA 2")));

        QStringList perguntas;
        msg.reset();
        Mensagem::definirManipulador([&](const Mensagem::Pedido &p) {
            perguntas << p.texto;
            // Another desk serves table 1's dish; the timer reads the queue.
            servir(a, kFeijoada, QStringLiteral("1"));
            q->tmrAtualizarTimer();
            return Mensagem::Sim;
        });
        if (cancelar)
            q->mnuCancelarPedidoClick();
        else
            q->mnuConcluirClick();
        msg = std::make_unique<MensagensRoteiro>();
        // The question names the dish it acts on.
        EXPECT_EQ(perguntas, QStringList{(cancelar ? QStringLiteral("Confirma o Cancelamento deste pedido?")
                                                   : QStringLiteral("Confirma a conclusão deste pedido?"))
                                         + QStringLiteral("\n\nFEIJOADA COMPLETA (1) - MESA 2")});
        const auto estado = [&](qint64 id) {
            return banco().ler(QStringLiteral("SELECT CONCLUIDO FROM CONSUMO WHERE ID_CONSUMO = ?"), {id}).texto(QStringLiteral("CONCLUIDO"));
        };
        EXPECT_EQ(estado(b), cancelar ? QString() : QStringLiteral("S"));
        EXPECT_EQ(estado(c), QStringLiteral("N"));
        if (cancelar)
            somar(naConta, kFeijoada, QStringLiteral("-1"));
        somar(aPreparar, kFeijoada, QStringLiteral("-1"));
        EXPECT_EQ(fila(), QStringList{QStringLiteral("FEIJOADA COMPLETA (1) - MESA 3")});
        EXPECT_EQ(faltas(), QStringList());
    }
}

// A dish's note travels with it through any number of moves: ten moves
// between tables 1 and 2, by the account's "Transferir Consumo Selecionado"
// and by merging the tables, put ten markers in front of "ALERGIA A
// CAMARAO"; the oldest give way, the note's words never do.
TEST_F(Movimentos, NotaDoPratoInteiraDepoisDeDezMudancas)
{
    abrir(1);
    abrir(2);
    pedir(1, kFeijoada, QStringLiteral("1"), QStringLiteral("49,90"), QStringLiteral("ALERGIA A CAMARAO"));
    const auto linhaDoPrato = [&](qint64 mesa) {
        return banco().ler(QStringLiteral("SELECT ID_CONSUMO, OBS FROM CONSUMO WHERE ID_CHECK_IN = ? AND OBS LIKE '%CAMARAO'"),
                           {Mesas::lerMesa(DM->Conexao, mesa)->idCheckIn});
    };
    qint64 mesa = 1;
    QString marcadores; // newest first
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const qint64 outra = mesa == 1 ? 2 : 1;
        if (k % 2 == 0) {
            ASSERT_TRUE(mover(mesa, linhaDoPrato(mesa).inteiro(QStringLiteral("ID_CONSUMO")), outra, 1).feito);
        } else {
            ASSERT_TRUE(juntar(mesa, outra).feito);
            abrir(mesa); // the merged table takes the next customer
        }
        marcadores.prepend(QStringLiteral("(MESA %1) ").arg(mesa));
        mesa = outra;
        const QString nota = linhaDoPrato(mesa).texto(QStringLiteral("OBS"));
        EXPECT_TRUE(nota.endsWith(QStringLiteral(") ALERGIA A CAMARAO"))) << nota.toStdString();
        EXPECT_LE(nota.size(), Mesas::kTamanhoObs);
    }
    // Nine markers (81 characters) and the note fit the column; the tenth,
    // the oldest, gave way.
    EXPECT_EQ(linhaDoPrato(mesa).texto(QStringLiteral("OBS")), marcadores.left(81) + QStringLiteral("ALERGIA A CAMARAO"));
    EXPECT_EQ(fila(), QStringList{QStringLiteral("FEIJOADA COMPLETA (1) - MESA 1")});
    EXPECT_EQ(faltas(), QStringList());
}

// A quantity typed in "Alterar Consumo Selecionado" is read as a Brazilian
// writes it: a dot only between thousands. Any other dot is refused and
// nothing is written, never read with the dot dropped (0.5 kg billed as 5).
TEST_F(Movimentos, AlterarConsumoComPontoSoDeMilhar)
{
    struct Caso {
        const char *digitado;
        QString mensagem;
        const char *linha; // the account's line after it
    };
    const Caso casos[] = {
        {"0.5", Consumos::kMsgQuantidadeInvalida, "201 2 N"},
        {"1.5", Consumos::kMsgQuantidadeInvalida, "201 2 N"},
        {"2.50", Consumos::kMsgQuantidadeInvalida, "201 2 N"},
        {"1.2.3", Consumos::kMsgQuantidadeInvalida, "201 2 N"},
        {"12.34", Consumos::kMsgQuantidadeInvalida, "201 2 N"},
        {"0.500", Consumos::kMsgQuantidadeInvalida, "201 2 N"},
        {"000.500", Consumos::kMsgQuantidadeInvalida, "201 2 N"},
        {"0.005", Consumos::kMsgQuantidadeInvalida, "201 2 N"},
        {"00.100", Consumos::kMsgQuantidadeInvalida, "201 2 N"},
        {"0.456", Consumos::kMsgQuantidadeInvalida, "201 2 N"},
        {"01.000", Consumos::kMsgQuantidadeInvalida, "201 2 N"},
        {"+3", Consumos::kMsgQuantidadeInvalida, "201 2 N"},
        {",5", Consumos::kMsgQuantidadeInvalida, "201 2 N"},
        {"0,500", Consumos::kMsgConsumoAlterado, "201 0,5 N"},
        {"1.000", Consumos::kMsgConsumoAlterado, "201 1000 N"},
        {"1.000,5", Consumos::kMsgConsumoAlterado, "201 1000,5 N"},
        {"0,5", Consumos::kMsgConsumoAlterado, "201 0,5 N"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        recomecar();
        abrir(1);
        pedir(1, kPrato, QStringLiteral("2"), QStringLiteral("10,05"));
        auto q = quadro();
        q->cvMesas->setCurrentRow(0);
        TFrmConsumos conta(q.get());
        conta.setAttribute(Qt::WA_DontShowOnScreen);
        conta.show();
        DigitacoesRoteiro dig;
        conta.dbgConsumos->selectRow(0);
        dig.esperar(Consumos::kRotuloAlterar, QString::fromUtf8(c.digitado));
        msg->esperar(c.mensagem);
        conta.btnAlterarConsumo->click();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(linhas(1), QStringList{QString::fromUtf8(c.linha)});
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO LIKE 'Alterou Consumo%'")),
                  c.mensagem == Consumos::kMsgQuantidadeInvalida ? 0 : 1);
    }
}

// A dish paid before the kitchen made it stays in the queue until the
// kitchen concludes it, named by the table it was ordered at: here table 3's
// account moved to table 4 and was closed there (F10), and both tables took
// new customers. The kitchen concludes it; cancelling it stays refused.
TEST_F(Movimentos, PratoDeContaFechadaFicaNaFilaAteAConclusao)
{
    abrirCaixa(QStringLiteral("100.00"));
    abrir(3);
    const qint64 prato = pedir(3, kFeijoada, QStringLiteral("2"), QStringLiteral("49,90"));
    ASSERT_TRUE(juntar(3, 4).feito); // a move to a free table
    const qint64 chk = Mesas::lerMesa(DM->Conexao, 4)->idCheckIn;
    ASSERT_TRUE(Consumos::fecharConta(DM->Conexao, textos(), 4, chk, taxa(), false).feito);
    abrir(4);
    abrir(3);
    const qint64 novo = pedir(4, kFeijoada, QStringLiteral("1"), QStringLiteral("49,90"));
    const QList<Mesas::Pedido> lida = Mesas::lerFila(DM->Conexao);
    ASSERT_EQ(lida.size(), 2);
    EXPECT_EQ(Mesas::nomePedido(lida[0]), QStringLiteral("FEIJOADA COMPLETA (2) - MESA 4"));
    EXPECT_EQ(lida[0].id, prato);
    EXPECT_EQ(Mesas::nomePedido(lida[1]), QStringLiteral("FEIJOADA COMPLETA (1) - MESA 4"));
    EXPECT_EQ(lida[1].id, novo);

    const Mesas::Resultado cancelado = Mesas::cancelarPedido(DM->Conexao, textos(), lida[0]);
    EXPECT_FALSE(cancelado.feito);
    EXPECT_EQ(cancelado.mensagem, Mesas::kMsgPedidoContaFechada);
    const Mesas::Resultado concluido = Mesas::concluirPedido(DM->Conexao, lida[0]);
    EXPECT_TRUE(concluido.feito) << concluido.mensagem.toStdString();
    EXPECT_EQ(fila(), QStringList{QStringLiteral("FEIJOADA COMPLETA (1) - MESA 4")});
    somar(aPreparar, kFeijoada, QStringLiteral("-2"));
    EXPECT_EQ(faltas(), QStringList());
}
