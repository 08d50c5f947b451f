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
#include "support/InvarianteMesas.h"
#include "support/TelasTeste.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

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
    qint64 pedir(qint64 mesa, qint64 produto, const QString &qtd, const QString &preco)
    {
        const qint64 chk = Mesas::lerMesa(DM->Conexao, mesa)->idCheckIn;
        const Pedidos::Gravacao g = Pedidos::incluir(DM->Conexao, textos(), {mesa, chk, produto, qtd, preco, false, {}},
                                                     Relogio::agora());
        EXPECT_TRUE(g.gravado) << g.mensagem.toStdString();
        somar(naConta, produto, qtd);
        if (naFila(produto))
            somar(aPreparar, produto, qtd);
        return g.id;
    }
    void servir(qint64 idConsumo, qint64 produto, const QString &qtd)
    {
        Mesas::concluirPedido(DM->Conexao, idConsumo);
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

// A line moved onto another account takes no more than an order could put
// there: 99.999 on one line, a line total within its column, an account
// within the pre-sale document with the service fee. Beyond that nothing
// moves; up to it, the move is done.
TEST_F(Movimentos, LinhaMovidaNosLimitesDeUmPedido)
{
    struct Caso {
        const char *nome;
        qint64 produtoDestino; const char *qtdDestino, *precoDestino;
        qint64 produtoOrigem; const char *qtdOrigem, *precoOrigem;
        qint64 mover;
        bool feito;
        QStringList destinoDepois;
    };
    const QString cerveja = QString::number(kCerveja);
    const Caso casos[] = {
        {"99.999 sobre 99.999", kCerveja, "99999", "9,50", kCerveja, "99999", "9,50", 99999, false,
         {cerveja + QStringLiteral(" 99999 N")}},
        {"uma além de 99.999", kCerveja, "1", "9,50", kCerveja, "99999", "9,50", 99999, false, {cerveja + QStringLiteral(" 1 N")}},
        {"exatamente 99.999 na linha", kCerveja, "1", "9,50", kCerveja, "99999", "9,50", 99998, true,
         {cerveja + QStringLiteral(" 99999 N")}},
        {"99.999 numa linha nova", kFeijoada, "1", "49,90", kCerveja, "99999", "9,50", 99999, true,
         {QStringLiteral("10 1 N"), cerveja + QStringLiteral(" 99999 N")}},
        // 100 × 50.000.000.000,00 on each: 11 trillion with the fee.
        {"conta além do DAV", kBanqueteA, "100", "50.000.000.000,00", kBanqueteB, "100", "50.000.000.000,00", 100, false,
         {QStringLiteral("202 100 N")}},
        // 9 trillion, 9,9 with the fee.
        {"conta no limite do DAV", kBanqueteA, "100", "45.000.000.000,00", kBanqueteB, "100", "45.000.000.000,00", 100, true,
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
        EXPECT_EQ(r.feito, c.feito) << r.mensagem.toStdString();
        EXPECT_EQ(r.mensagem, c.feito ? QString() : Consumos::kMsgQuantidadeInvalida);
        EXPECT_EQ(linhas(3), c.destinoDepois);
        if (!c.feito)
            EXPECT_EQ(linhas(4), origemAntes);
        EXPECT_EQ(faltas(), QStringList());
        // The refused move is refused again: nothing grows by repeating it.
        if (!c.feito) {
            EXPECT_FALSE(mover(4, linha, 3, c.mover).feito);
            EXPECT_EQ(linhas(3), c.destinoDepois);
        }
    }
}

// The walk of a waiter: 99.999 beers on table 3 and on table 4, and all of
// table 4's moved to table 3 on the account screen.
TEST_F(Movimentos, TransferenciaAlemDoPedidoRecusadaNaTela)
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
        .esperar(Consumos::kMsgQuantidadeInvalida);
    conta.btnConfirmarTransferencia->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Aviso);
    EXPECT_EQ(linhas(3), QStringList{QStringLiteral("5 99999 N")});
    EXPECT_EQ(linhas(4), QStringList{QStringLiteral("5 99999 N")});
    EXPECT_EQ(conta.lblTotal->text(), QStringLiteral("1.044.989,55"));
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
        {"a preparar sobre a preparar", false, "1", false, "2", 1, {"10 3 N"}, {"FEIJOADA COMPLETA (3) - MESA 2"}},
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
    const Mesas::Resultado cancelado = Mesas::cancelarPedido(DM->Conexao, textos(), naCozinha.first().id);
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
    ASSERT_TRUE(Mesas::cancelarPedido(DM->Conexao, textos(), outra).feito);
    somar(naConta, kFeijoada, QStringLiteral("-2"));
    somar(aPreparar, kFeijoada, QStringLiteral("-2"));
    EXPECT_EQ(fila(), QStringList{QStringLiteral("FEIJOADA COMPLETA (1) - MESA 2")});
    EXPECT_EQ(faltas(), QStringList());
}
