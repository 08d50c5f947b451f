// Table accounts that always settle: F10 takes the remainder into the cash or
// gives back what was paid above the total (the fee waived, the rate lowered
// since), the hand-over does the same, the kitchen's give-back leaves no more
// paid than the account can be closed for with or without the fee, a refused
// hand-over leaves no claim behind, and a failure of the point of sale's
// database is told in Portuguese. After every cancellation, closing and
// hand-over the accounts' rules hold (support/ContasEmOrdem.h).
#include "base/Relogio.h"
#include "base/Telas.h"
#include "finance/Caixa.h"
#include "platform/Estacao.h"
#include "platform/ProgramaCompanheiro.h"
#include "restaurant/Comandos.h"
#include "restaurant/Consumos.h"
#include "restaurant/Mesas.h"
#include "restaurant/Pedidos.h"
#include "restaurant/UnitConsumos.h"
#include "restaurant/UnitMesas.h"
#include "stays/EntregaFiscal.h"
#include "support/ContasEmOrdem.h"
#include "support/DigitacoesRoteiro.h"
#include "support/RegistroGravado.h"
#include "support/TelasTeste.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QString kFechar = QStringLiteral("Fechar Conta e Liberar Mesa?");

class Acerto : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        Relogio::definir(QDateTime(QDate(2026, 12, 11), QTime(20, 30, 15)));
        for (int i = 1; i <= 3; ++i)
            banco().executar(QStringLiteral("INSERT INTO MESA (DESCRICAO) VALUES (?)"), {QStringLiteral("MESA %1").arg(i)});
        ana = banco()
                  .valor(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF, COD_FUNCIONARIO, DEMITIDO) "
                                        "VALUES ('ANA PAULA SOUZA', '111.111.111-11', '0007', 'N') RETURNING ID_FUNCIONARIO"))
                  .toString();
        // A dish the kitchen prepares (listed in its queue) and a drink.
        for (const char *produto : {"110, '110', 'PRATO DO DIA', 100, 'S'", "103, '103', 'REFRIGERANTE', 10, 'N'"})
            banco().executar(QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, ORDEM_PEDIDOS, "
                                            "ID_GRUPO_PRODUTO, EMBALAGEM, UN_MEDIDA, SIT_TRIBUT) VALUES (%1, 1, 'N', 'UN', '17')")
                                 .arg(QLatin1String(produto)));
        parametro(QStringLiteral("TAXA_ATEND"), QStringLiteral("10"));
    }
    void TearDown() override
    {
        Telas::liberarTodas();
        TelasTeste::TearDown();
    }

    qint64 ocupar(qint64 mesa)
    {
        const Mesas::Resultado r = Mesas::abrir(banco(), mesa, ana, QStringLiteral("CLIENTE ESPECIAL"), Relogio::agora());
        EXPECT_TRUE(r.feito) << r.mensagem.toStdString();
        return r.chave;
    }
    // One line of `qtd` of product 110 (100,00) or 103 (10,00).
    qint64 pedir(qint64 chk, qint64 produto, int qtd = 1)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO CONSUMO (ID_PRODUTO, ID_CHECK_IN, QTD, VALOR_UNIT, DATA, HORA, VIAGEM, "
                                  "TAXA_EMBALAGEM) VALUES (?, ?, ?, ?, '2026-12-11', '20:00', 'N', 0) RETURNING ID_CONSUMO"),
                   {produto, chk, qtd, produto == 110 ? 100 : 10})
            .toLongLong();
    }
    // A partial payment taken on the account, with the fee as the box says.
    void pagar(qint64 chk, const char *valor, bool semTaxa = false)
    {
        const Consumos::Resultado r = Consumos::adicionarParcial(banco(), chk, QString::fromUtf8(valor), taxa(), semTaxa, {});
        ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    }
    Dinheiro taxa() { return tParametros().dinheiro(QStringLiteral("TAXA_ATEND")); }
    // Table 1 opened with 2 x 10,00 (22,00 with the fee), `pago` taken at
    // 10 %, then TAXA_ATEND set to `taxaDepois`.
    qint64 contaPaga(const char *pagoAntes, const char *taxaDepois)
    {
        parametro(QStringLiteral("TAXA_ATEND"), QStringLiteral("10"));
        const qint64 chk = ocupar(1);
        pedir(chk, 103, 2);
        pagar(chk, pagoAntes);
        parametro(QStringLiteral("TAXA_ATEND"), QString::fromUtf8(taxaDepois));
        return chk;
    }
    QString pago(qint64 chk) { return Consumos::lerAbertura(banco(), chk).pagParcial.formatado(); }
    void abrirCaixa(const QString &saldo)
    {
        banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, ATUAL, VALOR_ABERT) "
                                        "VALUES ('2026-12-11', '08:00', 'ADMIN', ?, ?)"),
                         {saldo, saldo});
    }
    void fecharCaixa() { banco().executar(QStringLiteral("UPDATE CAIXA SET DATA_FECHA = '2026-12-11' WHERE DATA_FECHA IS NULL")); }
    QString caixa()
    {
        const Linha l = banco().ler(QStringLiteral("SELECT ATUAL FROM CAIXA WHERE DATA_FECHA IS NULL"));
        return l.vazia() ? QStringLiteral("-") : l.dinheiro(QStringLiteral("ATUAL")).formatado();
    }
    // The accounts' withdrawals, "description|value", oldest first.
    QStringList retiradas()
    {
        QStringList r;
        for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT DESCRICAO, VALOR FROM RET_CAIXA ORDER BY ID_RET_CAIXA")))
            r << l.texto(QStringLiteral("DESCRICAO")) + QLatin1Char('|') + l.dinheiro(QStringLiteral("VALOR")).formatado();
        return r;
    }
    QString status(qint64 mesa) { return Mesas::lerMesa(banco(), mesa)->status; }
    // The withdrawals after the first `antes`: table 1's give-back of
    // `valor` (described by `oQue`), or none.
    void conferirDevolucao(int antes, qint64 chk, const QString &oQue, const char *valor)
    {
        const QStringList novas = retiradas().mid(antes);
        if (valor)
            EXPECT_EQ(novas, QStringList{TextosCaixa::contaMesa(false, 1, chk, oQue) + QLatin1Char('|') + QString::fromUtf8(valor)});
        else
            EXPECT_TRUE(novas.isEmpty()) << novas.join(QLatin1Char('\n')).toStdString();
    }

    std::unique_ptr<TFrmMesas> quadro(int cartao)
    {
        auto f = std::make_unique<TFrmMesas>();
        f->setAttribute(Qt::WA_DontShowOnScreen);
        f->show();
        f->cvMesas->setCurrentRow(cartao);
        return f;
    }
    std::unique_ptr<TFrmConsumos> conta(TFrmMesas *q, bool semTaxa)
    {
        auto c = std::make_unique<TFrmConsumos>(q);
        c->setAttribute(Qt::WA_DontShowOnScreen);
        c->show();
        if (semTaxa != c->cbNaoCobrarTaxa->isChecked())
            c->cbNaoCobrarTaxa->click(); // ACESSO_TOTAL: no password asked
        return c;
    }
    // The kitchen queue's first line cancelled on the board, with the boxes
    // it must show after the question.
    void cancelarNaCozinha(TFrmMesas &q, const QString &resposta)
    {
        q.atualizar();
        ASSERT_GT(q.grdFila->rowCount(), 0);
        q.grdFila->setCurrentCell(0, 0);
        // The question names the dish as the row shows it, without the wait.
        const QString linha = q.grdFila->item(0, 0)->text();
        msg->esperar(QStringLiteral("Confirma o Cancelamento deste pedido?\n\n") + linha.left(linha.lastIndexOf(QStringLiteral(" ("))),
                     Mensagem::Sim)
            .esperar(resposta);
        q.mnuCancelarPedidoClick();
        EXPECT_EQ(msg->pendentes(), 0);
    }

    virtual ConexaoBanco *pdv() { return nullptr; }
    // The accounts' rules, after every cancellation, closing and hand-over.
    void emOrdem() { EXPECT_EQ(faltasContas(banco(), pdv()), QStringList()); }

    QString ana;
};

// F10 settles the account both ways: the remainder into the cash, or what
// was paid above what it closes for (the fee waived on the screen, the rate
// lowered since the payments) back out of the cash, with its withdrawal row;
// the box says the amount, the table is freed.
TEST_F(Acerto, FecharContaAcertaNosDoisSentidos)
{
    abrirCaixa(QStringLiteral("500.00"));
    const struct {
        const char *nome;
        const char *pago;       // taken at 10 % on 2 x 10,00 (22,00)
        const char *taxaDepois; // TAXA_ATEND when the account is closed
        bool semTaxa;           // the screen's box
        QString mensagem;
        const char *caixaMuda;  // the cash at the closing
        const char *pagoDepois;
        const char *retirada;   // the give-back's withdrawal, or nothing
    } casos[] = {
        {"taxa não cobrada", "22,00", "10", true, Consumos::kMsgFechadaDevolvido.arg(QStringLiteral("2,00")), "-2,00", "20,00",
         "2,00"},
        {"taxa baixada para 5 %", "22,00", "5", false, Consumos::kMsgFechadaDevolvido.arg(QStringLiteral("1,00")), "-1,00",
         "21,00", "1,00"},
        {"taxa zerada", "22,00", "0", false, Consumos::kMsgFechadaDevolvido.arg(QStringLiteral("2,00")), "-2,00", "20,00",
         "2,00"},
        {"pago em parte, taxa não cobrada", "15,00", "10", true, Consumos::kMsgFechada.arg(QStringLiteral("5,00")), "5,00",
         "20,00", nullptr},
        {"pago inteiro", "22,00", "10", false, Consumos::kMsgFechada.arg(QStringLiteral("0,00")), "0,00", "22,00", nullptr},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const qint64 chk = contaPaga(caso.pago, caso.taxaDepois);
        const Dinheiro antes = Dinheiro::deTexto(caixa()).value();
        const int retiradasAntes = int(retiradas().size());
        auto q = quadro(0);
        auto c = conta(q.get(), caso.semTaxa);
        ativar(c.get());
        msg->esperar(kFechar, Mensagem::Sim).esperar(caso.mensagem);
        tecla(c.get(), Qt::Key_F10);
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(c->result(), QDialog::Accepted);
        EXPECT_EQ(status(1), QStringLiteral("L"));
        EXPECT_TRUE(Consumos::lerAbertura(banco(), chk).encerrada);
        EXPECT_EQ(pago(chk), QString::fromUtf8(caso.pagoDepois));
        EXPECT_EQ(caixa(), (antes + Dinheiro::deTexto(QString::fromUtf8(caso.caixaMuda)).value()).formatado());
        conferirDevolucao(retiradasAntes, chk, Consumos::kCaixaDevolucaoFechada, caso.retirada);
        emOrdem();
    }
}

// When the cash cannot pay what F10 gives back, nothing is written and the
// box says why; with the cash to pay it, the account closes.
TEST_F(Acerto, FecharContaSemCaixaParaDevolverNadaGrava)
{
    abrirCaixa(QStringLiteral("100.00"));
    const qint64 chk = contaPaga("22,00", "10");
    ASSERT_TRUE(Caixa::operar(banco(), Caixa::Operacao::Retirar, MeioCaixa::Dinheiro, QStringLiteral("121,00"),
                              QStringLiteral("SANGRIA"))
                    .feito);
    const Mesas::Textos t = Mesas::Textos::de(false);
    const QStringList logsAntes = logs(), retiradasAntes = retiradas();
    for (const bool semTurno : {false, true}) {
        SCOPED_TRACE(semTurno ? "sem caixa aberto" : "caixa com 1,00");
        if (semTurno)
            fecharCaixa();
        const Consumos::Resultado r = Consumos::fecharConta(banco(), t, 1, chk, taxa(), true);
        EXPECT_FALSE(r.feito);
        EXPECT_EQ(r.mensagem, Consumos::kMsgFecharSemDevolver.arg(QStringLiteral("2,00"), semTurno ? TextosCaixa::SemCaixaUnico
                                                                                                    : TextosCaixa::SaldoInsuficiente));
        EXPECT_EQ(status(1), QStringLiteral("O"));
        EXPECT_FALSE(Consumos::lerAbertura(banco(), chk).encerrada);
        EXPECT_EQ(pago(chk), QStringLiteral("22,00"));
        EXPECT_EQ(caixa(), semTurno ? QStringLiteral("-") : QStringLiteral("1,00"));
        EXPECT_EQ(retiradas(), retiradasAntes);
        EXPECT_EQ(logs(), logsAntes);
        emOrdem();
    }
    abrirCaixa(QStringLiteral("10.00"));
    const Consumos::Resultado r = Consumos::fecharConta(banco(), t, 1, chk, taxa(), true);
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_EQ(r.devolvido.formatado(), QStringLiteral("2,00"));
    EXPECT_EQ(caixa(), QStringLiteral("8,00"));
    EXPECT_EQ(logs().mid(logsAntes.size()),
              (QStringList{QStringLiteral("ADMIN|Devolveu 2,00 do Caixa em Dinheiro! (Pagamentos Parciais - Mesa 1)"),
                           QStringLiteral("ADMIN|Fechou a Conta Mesa 1 e Devolveu 2,00 do Caixa em Dinheiro!")}));
    emOrdem();
}

// Two dishes of 100,00 paid 200,00 with the fee waived; the kitchen cancels
// one: what stays paid is what the account still totals without the fee
// (100,00 go back), so F10 closes it either way: 0,00 to pay with the fee
// waived, the 10,00 of the fee when it is charged.
TEST_F(Acerto, CozinhaCancelaComTaxaNaoCobradaEContaFecha)
{
    abrirCaixa(QStringLiteral("500.00"));
    for (const bool semTaxaAoFechar : {true, false}) {
        SCOPED_TRACE(semTaxaAoFechar ? "fechada sem a taxa" : "fechada com a taxa");
        const qint64 chk = ocupar(1);
        pedir(chk, 110);
        pedir(chk, 110);
        auto q = quadro(0);
        {
            auto c = conta(q.get(), true);
            EXPECT_EQ(c->lblTotal->text(), QStringLiteral("200,00"));
            DigitacoesRoteiro dig;
            dig.esperar(Consumos::kRotuloParcial, QStringLiteral("200,00"));
            msg->esperar(Consumos::kMsgParcialSucesso);
            c->btnParcial->click();
            EXPECT_EQ(c->lblParcial->text(), QStringLiteral("200,00"));
        }
        const Dinheiro antes = Dinheiro::deTexto(caixa()).value();
        cancelarNaCozinha(*q, Mesas::kMsgPedidoDevolvido.arg(QStringLiteral("100,00")));
        EXPECT_EQ(pago(chk), QStringLiteral("100,00"));
        EXPECT_EQ(caixa(), (antes - Dinheiro::deReais(100)).formatado());
        EXPECT_EQ(q->grdFila->rowCount(), 1);
        EXPECT_EQ(retiradas().last(),
                  QStringLiteral("Conta da Mesa 1 (N.º %1): Devolução de Pagamentos Parciais (Pedido Cancelado)|100,00").arg(chk));
        emOrdem();

        auto c = conta(q.get(), semTaxaAoFechar);
        EXPECT_EQ(c->lblTotal->text(), semTaxaAoFechar ? QStringLiteral("100,00") : QStringLiteral("110,00"));
        ativar(c.get());
        msg->esperar(kFechar, Mensagem::Sim)
            .esperar(Consumos::kMsgFechada.arg(semTaxaAoFechar ? QStringLiteral("0,00") : QStringLiteral("10,00")));
        tecla(c.get(), Qt::Key_F10);
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(status(1), QStringLiteral("L"));
        EXPECT_EQ(caixa(), (antes - Dinheiro::deReais(semTaxaAoFechar ? 100 : 90)).formatado());
        emOrdem();
        banco().executar(QStringLiteral("UPDATE CONSUMO SET CONCLUIDO = 'S'"));
    }
}

// ------------------------------------------------------------ the hand-over

class AcertoDav : public Acerto {
protected:
    void SetUp() override
    {
        Acerto::SetUp();
        prepararCompanheiros();
        parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("S"));
        DM->ConexaoPDV.garantirConectada();
        DM->ConexaoPDV.executar(QStringLiteral("SET GENERATOR GEN_ORCAMENTO_ID TO 119"));
    }
    ConexaoBanco *pdv() override
    {
        DM->ConexaoPDV.garantirConectada();
        return &DM->ConexaoPDV;
    }
    // The point of sale's documents of an account, "VALOR|DESCONTO|items".
    QStringList documentos(qint64 chk)
    {
        QStringList r;
        for (const Linha &o : pdv()->lerTodas(QStringLiteral("SELECT CODIGO, VALOR, DESCONTO FROM ORCAMENTO WHERE OBS LIKE "
                                                             "CAST(? AS VARCHAR(200)) ORDER BY CODIGO"),
                                              {QStringLiteral("%- CHK ") + QString::number(chk)}))
            r << QStringLiteral("%1|%2|%3")
                     .arg(o.dinheiro(QStringLiteral("VALOR")).formatado(), o.dinheiro(QStringLiteral("DESCONTO")).formatado())
                     .arg(pdv()->valor(QStringLiteral("SELECT COUNT(*) FROM ITEMORCAMENTO WHERE CODIGO = ?"),
                                       {o.inteiro(QStringLiteral("CODIGO"))})
                              .toLongLong());
        return r;
    }
    // The document an account is claimed for (0: none).
    qint64 reserva(qint64 chk)
    {
        return contar(QStringLiteral("SELECT COALESCE(DOCUMENTO_DAV, 0) FROM CHECK_IN WHERE ID_CHECK_IN = ?"), {chk});
    }
    // "Converter em DAV" on the account's screen, answered Yes, with the box
    // it must show then.
    void converter(TFrmConsumos &c, const QString &resposta)
    {
        msg->esperar(Consumos::kPerguntaDav, Mensagem::Sim).esperar(resposta);
        c.btnConverterDav->click();
        EXPECT_EQ(msg->pendentes(), 0);
    }
};

// Paid above what the document totals: the hand-over gives the excess back
// out of the cash with its withdrawal row, and the document discounts its
// whole total.
TEST_F(AcertoDav, ConversaoDevolveOQueFoiPagoAMais)
{
    abrirCaixa(QStringLiteral("500.00"));
    const struct {
        const char *nome;
        const char *pago;       // taken at 10 % on 2 x 10,00 (22,00)
        const char *taxaDepois; // TAXA_ATEND at the hand-over
        bool semTaxa;
        const char *devolvido;  // nullptr: nothing goes back
        const char *documento;  // VALOR|DESCONTO|items
    } casos[] = {
        {"taxa não cobrada", "22,00", "10", true, "2,00", "20,00|20,00|1"},
        {"taxa baixada para 5 %", "22,00", "5", false, "1,00", "21,00|21,00|1"},
        {"pago em parte, taxa não cobrada", "15,00", "10", true, nullptr, "20,00|15,00|1"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const qint64 chk = contaPaga(caso.pago, caso.taxaDepois);
        const Dinheiro antes = Dinheiro::deTexto(caixa()).value();
        const int retiradasAntes = int(retiradas().size());
        auto q = quadro(0);
        auto c = conta(q.get(), caso.semTaxa);
        converter(*c, caso.devolvido ? Consumos::kMsgDavDevolvido.arg(QString::fromUtf8(caso.devolvido)) : Consumos::kMsgDavSucesso);
        EXPECT_EQ(c->result(), QDialog::Accepted);
        EXPECT_EQ(status(1), QStringLiteral("L"));
        EXPECT_EQ(documentos(chk), QStringList{QString::fromUtf8(caso.documento)});
        const Dinheiro devolvido = caso.devolvido ? Dinheiro::deTexto(QString::fromUtf8(caso.devolvido)).value() : Dinheiro();
        EXPECT_EQ(caixa(), (antes - devolvido).formatado());
        conferirDevolucao(retiradasAntes, chk, Consumos::kCaixaDevolucaoDav, caso.devolvido);
        emOrdem();
    }
}

// A hand-over refused because the cash cannot give the excess back leaves
// no claim: the account takes changes again, the box says what to do, and
// the hand-over once the cash is open writes one document with the
// account's lines and payments of then.
TEST_F(AcertoDav, ConversaoRecusadaNaoDeixaReserva)
{
    abrirCaixa(QStringLiteral("100.00"));
    const qint64 chk = contaPaga("22,00", "10");
    fecharCaixa();
    auto q = quadro(0);
    auto c = conta(q.get(), true);
    converter(*c, Consumos::kMsgDavSemDevolver.arg(QStringLiteral("2,00"), TextosCaixa::SemCaixaUnico));
    EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Erro);
    EXPECT_NE(c->result(), QDialog::Accepted);
    EXPECT_EQ(reserva(chk), 0);
    // Nothing of the claim is left: neither its point of sale nor its machine.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CHECK_IN WHERE ID_CHECK_IN = ? AND COALESCE(ESTACAO_DAV, "
                                    "PDV_DAV, MAQUINA_DAV, COMPUTADOR_DAV) IS NULL"),
                     {chk}),
              1);
    EXPECT_TRUE(documentos(chk).isEmpty());
    EXPECT_EQ(status(1), QStringLiteral("O"));
    EXPECT_EQ(pago(chk), QStringLiteral("22,00"));
    emOrdem();

    // The account takes an order again.
    const Pedidos::Gravacao g = Pedidos::incluir(banco(), Mesas::Textos::de(false),
                                                 {1, chk, 103, QStringLiteral("1"), QStringLiteral("10,00"), false, {}},
                                                 Relogio::agora());
    ASSERT_TRUE(g.gravado) << g.mensagem.toStdString();

    abrirCaixa(QStringLiteral("50.00"));
    auto c2 = conta(q.get(), true);
    EXPECT_EQ(c2->lblTotal->text(), QStringLiteral("30,00"));
    converter(*c2, Consumos::kMsgDavSucesso);
    EXPECT_EQ(documentos(chk), QStringList{QStringLiteral("30,00|22,00|2")});
    EXPECT_EQ(caixa(), QStringLiteral("50,00"));
    EXPECT_EQ(status(1), QStringLiteral("L"));
    emOrdem();
}

// A hand-over cut after the claim: while the account is claimed, the
// kitchen says it is being handed over; "Converter em DAV" again completes
// that same document, giving back what was paid above it, never two.
TEST_F(AcertoDav, ConversaoInterrompidaConcluiOMesmoDocumento)
{
    abrirCaixa(QStringLiteral("500.00"));
    const Mesas::Textos t = Mesas::Textos::de(false);
    const struct {
        const char *nome;
        bool cortaPdv;        // the point of sale's commit fails (and giving the claim back)
        bool noPdv;           // the document stays in the point of sale
    } casos[] = {
        {"no Zentro PDV e ao devolver a reserva", true, false},
        {"depois do Zentro PDV, antes de encerrar", false, true},
    };
    qint64 mesa = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++mesa;
        const qint64 chk = ocupar(mesa);
        pedir(chk, 110);
        pedir(chk, 110);
        pagar(chk, "220,00");
        int commits = 0;
        DM->Conexao.definirAntesDeConfirmar([&] {
            if (++commits == 2)
                throw ErroBanco(QStringLiteral("conexão perdida"));
        });
        pdv()->definirAntesDeConfirmar([&] {
            if (caso.cortaPdv)
                throw ErroBanco(QStringLiteral("conexão perdida"));
        });
        const Consumos::Resultado r = Consumos::converterEmDav(banco(), t, mesa, chk, taxa(), true);
        DM->Conexao.definirAntesDeConfirmar({});
        pdv()->definirAntesDeConfirmar({});
        ASSERT_FALSE(r.feito);
        const qint64 doc = reserva(chk);
        ASSERT_NE(doc, 0);
        EXPECT_EQ(r.mensagem, caso.noPdv ? Consumos::kMsgDavSemEncerrar.arg(doc).arg(QStringLiteral("conexão perdida"))
                                         : Consumos::kMsgDavPendente.arg(doc).arg(QStringLiteral("conexão perdida")));
        EXPECT_EQ(documentos(chk).size(), caso.noPdv ? 1 : 0);
        EXPECT_EQ(pago(chk), QStringLiteral("220,00"));

        // The kitchen, meanwhile.
        auto q = quadro(int(mesa) - 1);
        cancelarNaCozinha(*q, Mesas::kMsgPedidoEmEntrega.arg(doc));
        EXPECT_EQ(q->grdFila->rowCount(), 2);

        if (caso.noPdv) {
            // Without a cash to give the excess back, the account stays claimed
            // for the document already written.
            fecharCaixa();
            const Consumos::Resultado semCaixa = Consumos::converterEmDav(banco(), t, mesa, chk, taxa(), true);
            EXPECT_EQ(semCaixa.mensagem,
                      Consumos::kMsgDavSemEncerrar.arg(doc).arg(
                          Consumos::kMsgDevolucaoPendente.arg(QStringLiteral("20,00"), TextosCaixa::SemCaixaUnico)));
            EXPECT_EQ(reserva(chk), doc);
            EXPECT_EQ(documentos(chk).size(), 1);
            abrirCaixa(QStringLiteral("500.00"));
        }
        const Dinheiro antes = Dinheiro::deTexto(caixa()).value();
        const Consumos::Resultado de_novo = Consumos::converterEmDav(banco(), t, mesa, chk, taxa(), true);
        ASSERT_TRUE(de_novo.feito) << de_novo.mensagem.toStdString();
        EXPECT_EQ(de_novo.documento, doc);
        EXPECT_EQ(de_novo.devolvido.formatado(), QStringLiteral("20,00"));
        EXPECT_EQ(documentos(chk), QStringList{QStringLiteral("200,00|200,00|2")});
        EXPECT_EQ(caixa(), (antes - Dinheiro::deReais(20)).formatado());
        cancelarNaCozinha(*q, Mesas::kMsgPedidoEntregue);
        emOrdem();
        banco().executar(QStringLiteral("UPDATE CONSUMO SET CONCLUIDO = 'S'"));
    }
}

// The point of sale's database held by another program: the box says so in
// Portuguese and tells to close or wait for the point of sale (not the main
// database's advice about the server), the engine's words and the file
// behind "Mostrar Detalhes...", and nothing is written; once it is free the
// hand-over goes through.
TEST_F(AcertoDav, BancoDoZentroPdvPresoFalaPortugues)
{
    const qint64 chk = ocupar(1);
    pedir(chk, 103, 2);
    const QString arquivo = DM->ConexaoPDV.caminho();
    DM->ConexaoPDV.desconectar();
    QProcess outro;
    outro.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), arquivo});
    ASSERT_TRUE(outro.waitForStarted()) << "isql-fb";
    // Answered once it holds the file.
    outro.write("SELECT 40 + 2 FROM RDB$DATABASE;\n");
    QByteArray saida;
    while (!saida.contains("42") && outro.waitForReadyRead(20000))
        saida += outro.readAll();
    ASSERT_TRUE(saida.contains("42")) << saida.toStdString();

    auto q = quadro(0);
    auto c = conta(q.get(), false);
    converter(*c, Consumos::kMsgDavFalhou.arg(QStringLiteral(
                      "O Zentro PDV está com o seu banco de dados aberto nesta estação: feche ou aguarde o Zentro PDV e "
                      "repita.")));
    const Mensagem::Pedido caixa = msg->mostradas().last();
    EXPECT_EQ(caixa.tipo, Mensagem::Tipo::Erro);
    EXPECT_FALSE(caixa.texto.contains(QLatin1String("engine"))) << caixa.texto.toStdString();
    EXPECT_TRUE(caixa.detalhes.contains(QLatin1String("Database already opened with engine instance"))) << caixa.detalhes.toStdString();
    EXPECT_TRUE(caixa.detalhes.contains(arquivo)) << caixa.detalhes.toStdString();
    EXPECT_EQ(reserva(chk), 0);
    EXPECT_EQ(status(1), QStringLiteral("O"));

    outro.closeWriteChannel();
    ASSERT_TRUE(outro.waitForFinished(20000));
    converter(*c, Consumos::kMsgDavSucesso);
    EXPECT_EQ(documentos(chk), QStringList{QStringLiteral("22,00|0,00|1")});
    emOrdem();
}

} // namespace

namespace {

// The point of sale's database held open by another program (its own, the
// Zentro PDV billing): an isql session on the file, until released.
class PdvPreso {
public:
    explicit PdvPreso(const QString &arquivo)
    {
        m_isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), arquivo});
        if (!m_isql.waitForStarted())
            return;
        // Answered once it holds the file.
        m_isql.write("SELECT 40 + 2 FROM RDB$DATABASE;\n");
        QByteArray saida;
        while (!saida.contains("42") && m_isql.waitForReadyRead(20000))
            saida += m_isql.readAll();
        m_preso = saida.contains("42");
    }
    ~PdvPreso() { soltar(); }
    bool preso() const { return m_preso; }
    void soltar()
    {
        if (m_isql.state() == QProcess::NotRunning)
            return;
        m_isql.closeWriteChannel();
        if (!m_isql.waitForFinished(20000))
            m_isql.kill();
    }

private:
    QProcess m_isql;
    bool m_preso = false;
};

} // namespace

// A retry of a hand-over whose document was claimed (and maybe written) by
// an earlier try never says nothing was written while the claim stands: it
// names the document and says how to finish it. A claimed account needs the
// attendant's code only while its document is still to be written; a retry
// refused for it keeps the earlier try's claim (that try's document may
// stand in a point of sale this one cannot tell from itself).
TEST_F(AcertoDav, RetentativaDizOQueFicaGravado)
{
    abrirCaixa(QStringLiteral("500.00"));
    const Mesas::Textos t = Mesas::Textos::de(false);
    enum class Como { PdvPreso, SemCodigo, MesaEmUso };
    const struct {
        const char *nome;
        bool noPdv;       // the first try left its document in the point of sale
        Como como;        // what the retry meets
        bool concluida;   // the retry ends the account
        bool reservada;   // else: the claim stays after the retry
    } casos[] = {
        {"Zentro PDV com o banco aberto", true, Como::PdvPreso, false, true},
        {"atendente sem código, DAV já gravado", true, Como::SemCodigo, true, false},
        {"atendente sem código, DAV não gravado", false, Como::SemCodigo, false, true},
        {"mesa presa por outra estação na retentativa", true, Como::MesaEmUso, false, true},
    };
    const QString perdida = QStringLiteral("conexão perdida");
    banco().executar(QStringLiteral("INSERT INTO MESA (DESCRICAO) VALUES ('MESA 4')"));
    qint64 mesa = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++mesa;
        banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET COD_FUNCIONARIO = '0007'"));
        const qint64 chk = ocupar(mesa);
        pedir(chk, 103, 2);
        pagar(chk, "5,00");
        // The first try: the account is not ended after its document reached
        // the point of sale, or the point of sale's commit failed and the
        // claim could not be given back.
        int commits = 0;
        DM->Conexao.definirAntesDeConfirmar([&] {
            if (++commits == 2)
                throw ErroBanco(perdida);
        });
        pdv()->definirAntesDeConfirmar([&] {
            if (!caso.noPdv)
                throw ErroBanco(perdida);
        });
        const Consumos::Resultado primeira = Consumos::converterEmDav(banco(), t, mesa, chk, taxa(), false);
        DM->Conexao.definirAntesDeConfirmar({});
        pdv()->definirAntesDeConfirmar({});
        const qint64 doc = reserva(chk);
        ASSERT_NE(doc, 0);
        ASSERT_EQ(primeira.mensagem, caso.noPdv ? Consumos::kMsgDavSemEncerrar.arg(doc).arg(perdida)
                                                : Consumos::kMsgDavPendente.arg(doc).arg(perdida));
        ASSERT_EQ(documentos(chk).size(), caso.noPdv ? 1 : 0);

        Consumos::Resultado r;
        switch (caso.como) {
        case Como::PdvPreso: {
            DM->ConexaoPDV.desconectar();
            PdvPreso preso(DM->ConexaoPDV.caminho());
            ASSERT_TRUE(preso.preso());
            r = Consumos::converterEmDav(banco(), t, mesa, chk, taxa(), false);
            const qsizetype k = Consumos::kMsgDavReservado.indexOf(QLatin1String("%2"));
            EXPECT_TRUE(r.mensagem.startsWith(Consumos::kMsgDavReservado.left(k).arg(doc))) << r.mensagem.toStdString();
            EXPECT_TRUE(r.mensagem.endsWith(Consumos::kMsgDavReservado.mid(k + 2))) << r.mensagem.toStdString();
            EXPECT_GT(r.mensagem.size(), Consumos::kMsgDavReservado.size()) << r.mensagem.toStdString();
            break;
        }
        case Como::SemCodigo:
            banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET COD_FUNCIONARIO = NULL"));
            r = Consumos::converterEmDav(banco(), t, mesa, chk, taxa(), false);
            if (!caso.concluida)
                EXPECT_EQ(r.mensagem,
                          QStringLiteral("Não foi possível concluir o DAV Nº %1 no Zentro PDV:\nO atendente desta conta (ANA "
                                         "PAULA SOUZA) não tem um código numérico no cadastro de funcionários: corrija o "
                                         "código antes de converter em DAV.\nA conta continua reservada para este documento "
                                         "e não aceita alterações: repita \"Converter em DAV\" nesta estação para concluir. "
                                         "O documento não será gravado duas vezes.")
                              .arg(doc));
            break;
        case Como::MesaEmUso: {
            // Another workstation holds the table past the lock wait.
            ConexaoBanco outra(QStringLiteral("OutraEstacao"), banco().caminho());
            outra.conectar();
            outra.iniciarTransacao();
            outra.ler(QStringLiteral("SELECT STATUS FROM MESA WHERE ID_MESA = ? WITH LOCK"), {mesa});
            banco().definirEsperaBloqueio(1);
            r = Consumos::converterEmDav(banco(), t, mesa, chk, taxa(), false);
            banco().definirEsperaBloqueio(0);
            outra.desfazerTransacao();
            outra.desconectar();
            EXPECT_EQ(r.mensagem, Consumos::kMsgDavReservado.arg(doc).arg(ConexaoBanco::textoEmUso()));
            break;
        }
        }
        EXPECT_EQ(r.feito, caso.concluida) << r.mensagem.toStdString();
        if (caso.reservada)
            EXPECT_FALSE(r.mensagem.contains(QLatin1String("nada foi gravado"), Qt::CaseInsensitive)) << r.mensagem.toStdString();
        EXPECT_EQ(reserva(chk), caso.concluida || caso.reservada ? doc : 0);
        EXPECT_EQ(documentos(chk).size(), caso.noPdv ? 1 : 0);
        EXPECT_EQ(status(mesa), caso.concluida ? QStringLiteral("L") : QStringLiteral("O"));
        EXPECT_EQ(pago(chk), QStringLiteral("5,00"));
        if (caso.reservada) {
            // The account stays claimed: an order is refused naming the document.
            const Pedidos::Gravacao g = Pedidos::incluir(banco(), t, {mesa, chk, 103, QStringLiteral("1"), QStringLiteral("10,00"), false, {}},
                                                         Relogio::agora());
            EXPECT_EQ(g.mensagem, Mesas::msgContaEmEntrega(doc));
        }
        if (!caso.concluida) {
            // With the point of sale free and the code mended, the retry ends
            // the account with one document.
            banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET COD_FUNCIONARIO = '0007'"));
            const Consumos::Resultado de_novo = Consumos::converterEmDav(banco(), t, mesa, chk, taxa(), false);
            ASSERT_TRUE(de_novo.feito) << de_novo.mensagem.toStdString();
            if (caso.reservada)
                EXPECT_EQ(de_novo.documento, doc);
        }
        EXPECT_EQ(documentos(chk), QStringList{QStringLiteral("22,00|5,00|1")});
        EXPECT_EQ(pdv()->valor(QStringLiteral("SELECT CODVENDEDOR FROM ORCAMENTO WHERE OBS LIKE CAST(? AS VARCHAR(200))"),
                               {QStringLiteral("%- CHK ") + QString::number(chk)})
                      .toLongLong(),
                  7);
        EXPECT_EQ(status(mesa), QStringLiteral("L"));
        emOrdem();
    }
}

// The point of sale holds another account's document under the number this
// account is claimed for. When this very hand-over drew the number (a
// document written there without the generator), this account's document
// is surely nowhere: the claim goes, nothing is written, and the retry
// writes the next number. When an earlier try claimed it (the point of
// sale's file replaced or restored, its numbering caught up; or a clone of
// the machine that drew it), this account's document may stand elsewhere:
// the claim stays and the message says so, without a word of the account
// being free; a user with MOVIMENTOS releases it, logged, with its
// DAV_LIBERADO row, and the next hand-over writes the account's own
// document. The release stays unsettled here: this point of sale's 130 is
// another account's, the released document may be in a copy of it.
TEST_F(AcertoDav, DocumentoDeOutraContaComOMesmoNumero)
{
    abrirCaixa(QStringLiteral("100.00"));
    const Mesas::Textos t = Mesas::Textos::de(false);
    Sessao::atual().direitos.MOVIMENTOS = true;
    const struct {
        const char *nome;
        qint64 numero;       // the number the account ends up claimed for
        bool reivindicada;   // claimed by an earlier try (else this hand-over draws it)
        const char *mensagem;
    } casos[] = {
        {"número tirado agora", 120, false,
         "O DAV Nº 120 do Zentro PDV desta estação é de outra conta: o documento desta conta não está nele. A conta "
         "continua aberta e nada foi gravado: repita \"Converter em DAV\" para gravá-la em um novo DAV."},
        {"reivindicação anterior", 130, true,
         "O DAV Nº 130 do Zentro PDV desta estação é de outra conta: o documento desta conta não está nele. O número "
         "foi reservado por esta estação ou outra com o mesmo nome (SERVIDOR): o banco do Zentro PDV foi restaurado de "
         "uma cópia anterior ou substituído, ou o disco desta máquina foi clonado em outra, cujo Zentro PDV pode ter o "
         "documento: nesse caso, conclua a conversão lá. Nada foi gravado: a conta continua reservada para o DAV Nº "
         "130."},
    };
    qint64 mesa = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++mesa;
        const qint64 chk = ocupar(mesa);
        pedir(chk, 103, 5);
        pagar(chk, "50,00");
        pdv()->executar(QStringLiteral("INSERT INTO ORCAMENTO (CODIGO, DTEMISSAO, CODCLIENTE, NOMECLIENTE, CODVENDEDOR, "
                                       "DESCONTO, VALOR, OBS, NUMERO_DAV, SITUACAO) VALUES (?, '2026-12-11', '0001', "
                                       "'OUTRO', 7, 0, 33, 'MESA 3 - ANA PAULA SOUZA - CHK 999', ?, 'A')"),
                        {caso.numero, caso.numero});
        if (caso.reivindicada) {
            banco().executar(QStringLiteral("UPDATE CHECK_IN SET DOCUMENTO_DAV = ?, ESTACAO_DAV = 'SERVIDOR' "
                                            "WHERE ID_CHECK_IN = ?"),
                             {caso.numero, chk});
            pdv()->executar(QStringLiteral("SET GENERATOR GEN_ORCAMENTO_ID TO 130"));
        }
        const QString antes = caixa();
        const QStringList logsAntes = logs();

        const Consumos::Resultado r = Consumos::converterEmDav(banco(), t, mesa, chk, taxa(), false);
        EXPECT_FALSE(r.feito);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(reserva(chk), caso.reivindicada ? caso.numero : 0);
        EXPECT_EQ(logs(), logsAntes);
        EXPECT_EQ(caixa(), antes);
        EXPECT_EQ(pago(chk), QStringLiteral("50,00"));
        EXPECT_EQ(status(mesa), QStringLiteral("O"));
        EXPECT_TRUE(documentos(chk).isEmpty());
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DAV_LIBERADO")), 0);

        if (caso.reivindicada) {
            // Another account's order is still refused: the claim stands.
            EXPECT_FALSE(Pedidos::incluir(banco(), t, {mesa, chk, 103, QStringLiteral("1"), QStringLiteral("10,00"), false, {}},
                                          Relogio::agora())
                             .gravado);
            const Consumos::Resultado l =
                Consumos::liberarDav(banco(), t, mesa, chk, Mesas::travarAbertura(banco(), chk, false));
            ASSERT_TRUE(l.feito) << l.mensagem.toStdString();
            EXPECT_EQ(reserva(chk), 0);
            EXPECT_EQ(logs().mid(logsAntes.size()),
                      QStringList{QStringLiteral("ADMIN|Liberou a Conta Mesa %1 (N.º %2) do DAV Nº 130 da Estação SERVIDOR")
                                      .arg(mesa)
                                      .arg(chk)});
            const Linha liberado = banco().ler(QStringLiteral("SELECT DOCUMENTO, ESTACAO, ID_CHECK_IN, RESOLVIDO FROM DAV_LIBERADO"));
            EXPECT_EQ(liberado.inteiro(QStringLiteral("DOCUMENTO")), 130);
            EXPECT_EQ(liberado.texto(QStringLiteral("ESTACAO")), QStringLiteral("SERVIDOR"));
            EXPECT_EQ(liberado.inteiro(QStringLiteral("ID_CHECK_IN")), chk);
        }

        const Consumos::Resultado de_novo = Consumos::converterEmDav(banco(), t, mesa, chk, taxa(), false);
        ASSERT_TRUE(de_novo.feito) << de_novo.mensagem.toStdString();
        EXPECT_EQ(de_novo.documento, caso.numero + 1);
        EXPECT_EQ(de_novo.avisos, QStringList());
        EXPECT_EQ(documentos(chk), QStringList{QStringLiteral("55,00|50,00|1")});
        EXPECT_EQ(caixa(), antes);
        EXPECT_EQ(pdv()->ler(QStringLiteral("SELECT DESCONTO FROM ORCAMENTO WHERE CODIGO = ?"), {caso.numero})
                      .dinheiro(QStringLiteral("DESCONTO")),
                  Dinheiro());
        if (caso.reivindicada)
            EXPECT_EQ(banco().valor(QStringLiteral("SELECT RESOLVIDO FROM DAV_LIBERADO")).toString(), QStringLiteral("N"));
        emOrdem();
    }
}

// A claim an earlier try made stays when a retry is refused before it
// writes the document (here the cash cannot give back what the account took
// above the document): that try's document may stand in a point of sale
// this one cannot tell from itself. The message says the claim stays and
// nothing else is written; the retry with the cash open finishes the same
// document.
TEST_F(AcertoDav, RecusaDeRetentativaNaoDevolveAReserva)
{
    abrirCaixa(QStringLiteral("100.00"));
    const Mesas::Textos t = Mesas::Textos::de(false);
    const qint64 chk = contaPaga("22,00", "10");
    banco().executar(QStringLiteral("UPDATE CHECK_IN SET DOCUMENTO_DAV = 120, ESTACAO_DAV = 'SERVIDOR' WHERE ID_CHECK_IN = ?"),
                     {chk});
    pdv()->executar(QStringLiteral("SET GENERATOR GEN_ORCAMENTO_ID TO 120"));
    fecharCaixa();
    const QStringList logsAntes = logs(), retiradasAntes = retiradas();

    const Consumos::Resultado r = Consumos::converterEmDav(banco(), t, 1, chk, taxa(), true);
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.mensagem,
              QStringLiteral("Não foi possível concluir o DAV Nº 120 no Zentro PDV:\nesta conta devolve R$ 2,00 de pagamentos "
                             "parciais do Caixa em Dinheiro, e o caixa não pode devolvê-los: %1\nA conta continua reservada "
                             "para este documento e não aceita alterações: repita \"Converter em DAV\" nesta estação para "
                             "concluir. O documento não será gravado duas vezes.")
                  .arg(TextosCaixa::SemCaixaUnico));
    EXPECT_EQ(reserva(chk), 120);
    EXPECT_TRUE(documentos(chk).isEmpty());
    EXPECT_EQ(logs(), logsAntes);
    EXPECT_EQ(retiradas(), retiradasAntes);
    EXPECT_EQ(pago(chk), QStringLiteral("22,00"));
    EXPECT_EQ(status(1), QStringLiteral("O"));

    abrirCaixa(QStringLiteral("100.00"));
    const Consumos::Resultado de_novo = Consumos::converterEmDav(banco(), t, 1, chk, taxa(), true);
    ASSERT_TRUE(de_novo.feito) << de_novo.mensagem.toStdString();
    EXPECT_EQ(de_novo.documento, 120);
    EXPECT_EQ(documentos(chk), QStringList{QStringLiteral("20,00|20,00|1")});
    EXPECT_EQ(pago(chk), QStringLiteral("20,00"));
    emOrdem();
}

// An account claimed at another workstation, as the account screen shows it:
// "Converter em DAV" and F10 say where it is finished and touch neither this
// point of sale nor the claim; the board refuses an order the same way. A
// claim's workstation is the same name in any case. (Claims that record no
// point of sale, as made before they did, go by the name. The release a
// user with MOVIMENTOS is offered after each refusal is declined here.)
TEST_F(AcertoDav, ContaReservadaEmOutraEstacao)
{
    const Mesas::Textos t = Mesas::Textos::de(false);
    const struct {
        const char *estacao;  // ESTACAO_DAV of the claim
        bool aqui;            // it is this workstation (SERVIDOR)
    } casos[] = {{"CAIXA", false}, {"servidor", true}};
    qint64 mesa = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.estacao);
        ++mesa;
        const qint64 chk = ocupar(mesa);
        pedir(chk, 103, 2);
        banco().executar(QStringLiteral("UPDATE CHECK_IN SET DOCUMENTO_DAV = 120, ESTACAO_DAV = ? WHERE ID_CHECK_IN = ?"),
                         {QString::fromUtf8(caso.estacao), chk});
        const qint64 numero = pdv()->valor(QStringLiteral("SELECT GEN_ID(GEN_ORCAMENTO_ID, 0) FROM RDB$DATABASE")).toLongLong();
        auto q = quadro(int(mesa) - 1);
        auto c = conta(q.get(), false);
        if (!caso.aqui) {
            const QString onde = QStringLiteral("outra estação (CAIXA), cujo Zentro PDV fica com o documento");
            const QString emEntrega =
                QStringLiteral("Esta conta está sendo convertida no DAV Nº 120, que começou em outra estação (CAIXA), cujo "
                               "Zentro PDV fica com o documento, e não aceita mais alterações: conclua a conversão em "
                               "\"Converter em DAV\" lá. Nada foi gravado.");
            const QString liberar = Consumos::kPerguntaLiberarDav.arg(120).arg(onde);
            ativar(c.get());
            msg->esperar(kFechar, Mensagem::Sim).esperar(emEntrega).esperar(liberar, Mensagem::Nao);
            tecla(c.get(), Qt::Key_F10);
            EXPECT_EQ(msg->pendentes(), 0);
            msg->esperar(Consumos::kPerguntaDav, Mensagem::Sim)
                .esperar(Consumos::kMsgDavEmOutraEstacao.arg(120).arg(onde))
                .esperar(liberar, Mensagem::Nao);
            c->btnConverterDav->click();
            EXPECT_EQ(msg->pendentes(), 0);
            EXPECT_NE(c->result(), QDialog::Accepted);
            EXPECT_EQ(Pedidos::incluir(banco(), t, {mesa, chk, 103, QStringLiteral("1"), QStringLiteral("10,00"), false, {}},
                                       Relogio::agora())
                          .mensagem,
                      emEntrega);
            EXPECT_EQ(reserva(chk), 120);
            EXPECT_EQ(status(mesa), QStringLiteral("O"));
            EXPECT_TRUE(documentos(chk).isEmpty());
            EXPECT_EQ(pdv()->valor(QStringLiteral("SELECT GEN_ID(GEN_ORCAMENTO_ID, 0) FROM RDB$DATABASE")).toLongLong(), numero);
        } else {
            converter(*c, Consumos::kMsgDavSucesso);
            EXPECT_EQ(documentos(chk), QStringList{QStringLiteral("22,00|0,00|1")});
            EXPECT_EQ(pdv()->valor(QStringLiteral("SELECT CODIGO FROM ORCAMENTO WHERE OBS LIKE CAST(? AS VARCHAR(200))"),
                                   {QStringLiteral("%- CHK ") + QString::number(chk)})
                          .toLongLong(),
                      120);
        }
        emOrdem();
    }
}

// The account cannot be ended because the database refuses it, after its
// document reached the point of sale: the box names the document, gives the
// database's reason without its "nothing was written" and says how to
// finish; the retry finishes that document.
TEST_F(AcertoDav, RecusaDoBancoDepoisDoDocumentoNaoDizNadaGravado)
{
    const Mesas::Textos t = Mesas::Textos::de(false);
    banco().executar(QStringLiteral("CREATE GENERATOR G_RECUSA"));
    banco().executar(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado'"));
    banco().executar(QStringLiteral("CREATE TRIGGER T_RECUSA FOR MESA ACTIVE BEFORE UPDATE POSITION 99 AS BEGIN "
                                    "IF (NEW.STATUS = 'L' AND GEN_ID(G_RECUSA, 0) = 1) THEN EXCEPTION E_RECUSA; END"));
    const qint64 chk = ocupar(1);
    pedir(chk, 103, 2);
    banco().executar(QStringLiteral("SET GENERATOR G_RECUSA TO 1"));
    auto q = quadro(0);
    auto c = conta(q.get(), false);
    converter(*c, Consumos::kMsgDavSemEncerrar.arg(120).arg(QStringLiteral("O banco de dados recusou a operação.")));
    EXPECT_TRUE(msg->mostradas().last().detalhes.contains(QLatin1String("recusado"))) << msg->mostradas().last().detalhes.toStdString();
    EXPECT_EQ(reserva(chk), 120);
    EXPECT_EQ(documentos(chk), QStringList{QStringLiteral("22,00|0,00|1")});
    EXPECT_EQ(status(1), QStringLiteral("O"));

    banco().executar(QStringLiteral("SET GENERATOR G_RECUSA TO 0"));
    converter(*c, Consumos::kMsgDavSucesso);
    EXPECT_EQ(documentos(chk), QStringList{QStringLiteral("22,00|0,00|1")});
    EXPECT_EQ(status(1), QStringLiteral("L"));
    emOrdem();
}

// ------------------------------------------- two machines of one name

namespace {

// Two workstations of one hotel whose param.ini give the same NOME_PC
// (the default "SERVIDOR"), each on a machine of its own (ids and host names
// "maquina-a", "maquina-b") with a point of sale of its own: A (the
// fixture's file) and B (another file). Both number their next document 120.
class DavMesmoNome : public AcertoDav {
protected:
    void SetUp() override
    {
        AcertoDav::SetUp();
        for (const char *m : {"a", "b"}) {
            QFile id(maquina(m));
            ASSERT_TRUE(id.open(QIODevice::WriteOnly));
            id.write(QByteArray(32, m[0]));
        }
        for (int i = 4; i <= 6; ++i)
            banco().executar(QStringLiteral("INSERT INTO MESA (DESCRICAO) VALUES (?)"), {QStringLiteral("MESA %1").arg(i)});
        pdvA = DM->ConexaoPDV.caminho();
        const QString sub = pasta() + QStringLiteral("/pdv-b");
        QDir().mkpath(sub);
        pdvB = copiarBancoModelo(sub, QStringLiteral("companion-pdv.fdb"));
        naEstacao(pdvB, QStringLiteral("SERVIDOR"));
        pdv()->executar(QStringLiteral("SET GENERATOR GEN_ORCAMENTO_ID TO 119"));
        naEstacao(pdvA, QStringLiteral("SERVIDOR"));
    }
    void TearDown() override
    {
        Estacao::definirArquivosIdMaquina({});
        Estacao::definirNomeComputador({});
        AcertoDav::TearDown();
    }
    // The file of machine `m`'s id ("a", "b").
    QString maquina(const char *m) const { return pasta() + QStringLiteral("/machine-id-") + QString::fromLatin1(m); }
    // This process becomes the workstation named `nome` whose point of sale
    // is `arquivo`, on the machine `m` ("a", "b"; unless said, A's point of
    // sale is on machine a and any other on b).
    void naEstacao(const QString &arquivo, const QString &nome, const char *m = nullptr)
    {
        DM->ConexaoPDV.desconectar();
        DM->ConexaoPDV.definirCaminho(arquivo);
        Sessao::atual().AuxNomePC = nome;
        if (!m)
            m = arquivo == pdvA ? "a" : "b";
        Estacao::definirArquivosIdMaquina({maquina(m)});
        Estacao::definirNomeComputador(QStringLiteral("maquina-") + QString::fromLatin1(m));
    }
    // The documents of an account in the point of sale `arquivo`, "CODIGO|VALOR|DESCONTO|items".
    QStringList documentosEm(const QString &arquivo, qint64 chk)
    {
        ConexaoBanco c(QStringLiteral("DocumentosEm"), arquivo);
        c.conectar();
        QStringList r;
        for (const Linha &o : c.lerTodas(QStringLiteral("SELECT CODIGO, VALOR, DESCONTO FROM ORCAMENTO WHERE OBS LIKE "
                                                        "CAST(? AS VARCHAR(200)) ORDER BY CODIGO"),
                                         {QStringLiteral("%- CHK ") + QString::number(chk)}))
            r << QStringLiteral("%1|%2|%3|%4")
                     .arg(o.inteiro(QStringLiteral("CODIGO")))
                     .arg(o.dinheiro(QStringLiteral("VALOR")).formatado(), o.dinheiro(QStringLiteral("DESCONTO")).formatado())
                     .arg(c.valor(QStringLiteral("SELECT COUNT(*) FROM ITEMORCAMENTO WHERE CODIGO = ?"),
                                  {o.inteiro(QStringLiteral("CODIGO"))})
                              .toLongLong());
        return r;
    }
    // What a point of sale holds in all: its next number and its documents.
    QString pdvInteiro(const QString &arquivo)
    {
        ConexaoBanco c(QStringLiteral("PdvInteiro"), arquivo);
        c.conectar();
        return QStringLiteral("%1|%2|%3")
            .arg(c.valor(QStringLiteral("SELECT GEN_ID(GEN_ORCAMENTO_ID, 0) FROM RDB$DATABASE")).toLongLong())
            .arg(c.valor(QStringLiteral("SELECT COUNT(*) FROM ORCAMENTO")).toLongLong())
            .arg(c.valor(QStringLiteral("SELECT COUNT(*) FROM ITEMORCAMENTO")).toLongLong());
    }
    // The claim of an account as stored, "document|workstation|point of sale".
    QString reivindicacao(qint64 chk)
    {
        const Linha l = banco().ler(QStringLiteral("SELECT COALESCE(DOCUMENTO_DAV, 0) AS D, ESTACAO_DAV, PDV_DAV FROM CHECK_IN "
                                                   "WHERE ID_CHECK_IN = ?"),
                                    {chk});
        return QStringLiteral("%1|%2|%3")
            .arg(l.inteiro(QStringLiteral("D")))
            .arg(l.texto(QStringLiteral("ESTACAO_DAV")), l.texto(QStringLiteral("PDV_DAV")));
    }
    // Everything else an operation could write: the tables, the account's
    // lines and payments, the cash, its rows, the log, both points of sale.
    QString retrato(qint64 chk)
    {
        QStringList r;
        for (const Linha &m : banco().lerTodas(QStringLiteral("SELECT ID_MESA, STATUS, COALESCE(ID_CHECK_IN, 0) AS C FROM MESA "
                                                              "ORDER BY ID_MESA")))
            r << QStringLiteral("mesa %1 %2 %3").arg(m.inteiro(QStringLiteral("ID_MESA"))).arg(m.texto(QStringLiteral("STATUS")))
                     .arg(m.inteiro(QStringLiteral("C")));
        for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT ID_CONSUMO, QTD, ID_CHECK_IN FROM CONSUMO ORDER BY ID_CONSUMO")))
            r << QStringLiteral("linha %1 %2 %3").arg(l.inteiro(QStringLiteral("ID_CONSUMO"))).arg(l.texto(QStringLiteral("QTD")))
                     .arg(l.inteiro(QStringLiteral("ID_CHECK_IN")));
        const Linha a = banco().ler(QStringLiteral("SELECT DATA_SAIDA, PAG_PARCIAL FROM CHECK_IN WHERE ID_CHECK_IN = ?"), {chk});
        r << QStringLiteral("conta %1 %2").arg(a.texto(QStringLiteral("DATA_SAIDA")), a.dinheiro(QStringLiteral("PAG_PARCIAL")).formatado());
        r << QStringLiteral("caixa ") + caixa() << retiradas()
          << QStringLiteral("adições %1").arg(contar(QStringLiteral("SELECT COUNT(*) FROM ADIC_CAIXA")));
        r << logs() << QStringLiteral("A ") + pdvInteiro(pdvA) << QStringLiteral("B ") + pdvInteiro(pdvB);
        return r.join(QLatin1Char('\n'));
    }
    // The accounts' rules over both points of sale.
    void emOrdemNasDuas()
    {
        ConexaoBanco a(QStringLiteral("OrdemA"), pdvA), b(QStringLiteral("OrdemB"), pdvB);
        a.conectar();
        b.conectar();
        EXPECT_EQ(faltasContas(banco(), {&a, &b}), QStringList());
    }
    // Table `mesa` opened at A with 2 x 10,00 and 5,00 paid; A's hand-over
    // claims it and fails: after its document was written (`noPdv`: the
    // account's end does not commit), or at the point of sale's own commit
    // (and giving the claim back fails too).
    struct Reivindicada {
        qint64 chk = 0, doc = 0;
    };
    Reivindicada reivindicadaEmA(qint64 mesa, const QString &nomeA, bool noPdv, const char *maquinaA = nullptr)
    {
        naEstacao(pdvA, nomeA, maquinaA);
        const qint64 chk = ocupar(mesa);
        pedir(chk, 103, 2);
        pagar(chk, "5,00");
        int commits = 0;
        DM->Conexao.definirAntesDeConfirmar([&] {
            if (++commits == 2)
                throw ErroBanco(QStringLiteral("conexão perdida"));
        });
        pdv()->definirAntesDeConfirmar([&] {
            if (!noPdv)
                throw ErroBanco(QStringLiteral("conexão perdida"));
        });
        const Consumos::Resultado r = Consumos::converterEmDav(banco(), Mesas::Textos::de(false), mesa, chk, taxa(), false);
        DM->Conexao.definirAntesDeConfirmar({});
        pdv()->definirAntesDeConfirmar({});
        const qint64 doc = reserva(chk);
        EXPECT_EQ(r.mensagem, noPdv ? Consumos::kMsgDavSemEncerrar.arg(doc).arg(QStringLiteral("conexão perdida"))
                                    : Consumos::kMsgDavPendente.arg(doc).arg(QStringLiteral("conexão perdida")));
        EXPECT_EQ(documentosEm(pdvA, chk).size(), noPdv ? 1 : 0);
        return {chk, doc};
    }
    // Where a claim of machine a named `estacao` stands, as the messages say
    // it elsewhere; a claim that records no machine (made before claims did)
    // by its workstation's name only.
    static QString naMaquinaA(const char *estacao, bool semMaquina = false)
    {
        return semMaquina ? QStringLiteral("outra estação (%1), cujo Zentro PDV fica com o documento").arg(u8(estacao))
                          : QStringLiteral("outra máquina (estação %1, computador maquina-a), cujo Zentro PDV fica com o "
                                           "documento")
                                .arg(u8(estacao));
    }
    static QString u8(const char *t) { return QString::fromUtf8(t); }
    // The refusal of a change to an account whose hand-over `doc` was claimed
    // by machine a as `estacao`.
    static QString emEntrega(qint64 doc, const char *estacao, bool semMaquina = false)
    {
        return emEntregaEm(doc, naMaquinaA(estacao, semMaquina));
    }
    // The same for a claim that stands `onde`.
    static QString emEntregaEm(qint64 doc, const QString &onde)
    {
        return QStringLiteral("Esta conta está sendo convertida no DAV Nº %1, que começou em %2, e não aceita mais "
                              "alterações: conclua a conversão em \"Converter em DAV\" lá. Nada foi gravado.")
            .arg(doc)
            .arg(onde);
    }
    // What an order of one 10,00 on table `mesa`'s account is told.
    QString pedirUm(qint64 mesa, qint64 chk)
    {
        return Pedidos::incluir(banco(), Mesas::Textos::de(false),
                                {mesa, chk, 103, QStringLiteral("1"), QStringLiteral("10,00"), false, {}}, Relogio::agora())
            .mensagem;
    }

    // The released claims as recorded, "DOCUMENTO|RESOLVIDO", oldest first.
    QStringList liberados()
    {
        QStringList r;
        for (const Linha &l : banco().lerTodas(
                 QStringLiteral("SELECT DOCUMENTO, RESOLVIDO FROM DAV_LIBERADO ORDER BY ID_DAV_LIBERADO")))
            r << QStringLiteral("%1|%2").arg(l.inteiro(QStringLiteral("DOCUMENTO"))).arg(l.texto(QStringLiteral("RESOLVIDO")));
        return r;
    }
    // The refusal of a hand-over whose claim names this point of sale,
    // made by machine a as SERVIDOR, when its database never reached the
    // number.
    static QString naoTemODocumento(qint64 doc)
    {
        return QStringLiteral("O Zentro PDV desta estação não tem o DAV Nº %1 desta conta: o seu banco nunca chegou a "
                              "esse número, reservado por esta máquina ou outra com a mesma identificação (estação "
                              "SERVIDOR, computador maquina-a). O banco do Zentro PDV foi restaurado de uma cópia anterior "
                              "ou substituído, ou o disco desta máquina foi clonado em outra, cujo Zentro PDV pode ter o "
                              "documento: nesse caso, conclua a conversão lá. Nada foi gravado: a conta continua "
                              "reservada para o DAV Nº %1.")
            .arg(doc);
    }
    // The question that releases such a claim.
    static QString liberarSemDocumento(qint64 doc)
    {
        return QStringLiteral("O Zentro PDV desta estação não tem o DAV Nº %1 desta conta, reservado por esta máquina ou "
                              "outra com a mesma identificação (estação SERVIDOR, computador maquina-a). Se nenhum "
                              "outro Zentro PDV o tem (o de um disco clonado desta máquina), a conta pode ser liberada "
                              "aqui: antes, certifique-se disso, ou a conta será faturada duas vezes. Liberar a conta?")
            .arg(doc);
    }
    static QString contaLiberada(qint64 doc)
    {
        return QStringLiteral("A conta foi liberada do DAV Nº %1: ela aceita alterações e pode ser convertida em DAV nesta "
                              "estação.")
            .arg(doc);
    }
    // The released claims with where they were released,
    // "DOCUMENTO|ESTACAO|LIBERADO_EM|LIBERADO_NO_COMPUTADOR|RESOLVIDO".
    QStringList liberacoes()
    {
        QStringList r;
        for (const Linha &l : banco().lerTodas(QStringLiteral(
                 "SELECT DOCUMENTO, ESTACAO, LIBERADO_EM, LIBERADO_NO_COMPUTADOR, RESOLVIDO FROM DAV_LIBERADO "
                 "ORDER BY ID_DAV_LIBERADO")))
            r << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(l.inteiro(QStringLiteral("DOCUMENTO")))
                     .arg(l.texto(QStringLiteral("ESTACAO")), l.texto(QStringLiteral("LIBERADO_EM")),
                          l.texto(QStringLiteral("LIBERADO_NO_COMPUTADOR")), l.texto(QStringLiteral("RESOLVIDO")));
        return r;
    }
    // Moves a point of sale's file (every connection to it closed first).
    void mover(const QString &de, const QString &para)
    {
        DM->ConexaoPDV.desconectar();
        QDir().mkpath(QFileInfo(para).absolutePath());
        ASSERT_TRUE(QFile::rename(de, para)) << de.toStdString() << " -> " << para.toStdString();
    }

    // A copy of A's point of sale as it stands now, in the test's folder
    // `sub`.
    QString copiaDeA(const char *sub)
    {
        const QString copia = pasta() + QLatin1Char('/') + QString::fromLatin1(sub) + QStringLiteral("/BANCO.FDB");
        DM->ConexaoPDV.desconectar();
        QDir().mkpath(QFileInfo(copia).absolutePath());
        EXPECT_TRUE(QFile::copy(pdvA, copia));
        return copia;
    }
    // The clone takes A's place: A's own point of sale waits aside, and this
    // process is the clone (A's path, machine id and host name).
    void cloneNoLugarDeA(const QString &clonado)
    {
        mover(pdvA, deA());
        mover(clonado, pdvA);
        naEstacao(pdvA, QStringLiteral("SERVIDOR"), "a");
    }
    // A is back, the clone's point of sale at `clonado` again.
    void aDeVolta(const QString &clonado)
    {
        mover(pdvA, clonado);
        mover(deA(), pdvA);
        naEstacao(pdvA, QStringLiteral("SERVIDOR"));
    }
    QString deA() const { return pasta() + QStringLiteral("/de-a/BANCO.FDB"); }
    // The folder of a point of sale's file as a release records it.
    static QString pastaDe(const QString &arquivo)
    {
        return QDir::toNativeSeparators(QFileInfo(arquivo).canonicalPath());
    }
    // Where a claim of this machine's point of sale `reivindicou` stands, as
    // the point of sale `aqui` is told: both folders.
    static QString emOutroBanco(const QString &reivindicou, const QString &aqui)
    {
        return QStringLiteral("outro banco do Zentro PDV deste computador (pasta %1; o desta estação fica na pasta %2), "
                              "que fica com o documento")
            .arg(QDir::toNativeSeparators(QFileInfo(reivindicou).canonicalPath()),
                 QDir::toNativeSeparators(QFileInfo(aqui).canonicalPath()));
    }

    QString pdvA, pdvB;
};

} // namespace

// A wrote DAV 120 into its point of sale and could not end the account; at
// B, of the same name as A in any case and spacing, the retry, F10, a
// partial payment, an order, a move and cancelling the table are refused
// naming the workstation, and nothing is written anywhere: B's point of sale
// keeps its own numbering and no document. A then finishes the account with
// its one document.
TEST_F(DavMesmoNome, OutroPdvDoMesmoNomeNaoGravaNada)
{
    abrirCaixa(QStringLiteral("100.00"));
    const Mesas::Textos t = Mesas::Textos::de(false);
    const struct {
        const char *nomeA, *nomeB;
        const char *nomeNaMensagem; // the claim's workstation as A's name is recorded
    } casos[] = {
        {"SERVIDOR", "SERVIDOR", "SERVIDOR"},
        {"SERVIDOR", " servidor ", "SERVIDOR"},
        {" Servidor ", "SERVIDOR", "Servidor"},
    };
    qint64 mesa = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.nomeA) + " / " + caso.nomeB);
        ++mesa;
        const auto [chk, doc] = reivindicadaEmA(mesa, QString::fromUtf8(caso.nomeA), true);
        ASSERT_NE(doc, 0);
        const QString reivindicada = reivindicacao(chk);

        naEstacao(pdvB, QString::fromUtf8(caso.nomeB));
        const QString antes = retrato(chk);
        const QString recusa = emEntrega(doc, caso.nomeNaMensagem);
        const std::optional<Mesas::Mesa> aqui = Mesas::lerMesa(banco(), mesa);
        const std::optional<Mesas::Mesa> livre = Mesas::lerMesa(banco(), 6);
        ASSERT_TRUE(aqui && livre);
        const struct {
            const char *operacao;
            QString mensagem;
        } tentativas[] = {
            {"Converter em DAV", Consumos::converterEmDav(banco(), t, mesa, chk, taxa(), false).mensagem},
            {"F10", Consumos::fecharConta(banco(), t, mesa, chk, taxa(), false).mensagem},
            {"pagamento parcial", Consumos::adicionarParcial(banco(), chk, QStringLiteral("1,00"), taxa(), false, {}).mensagem},
            {"pedido", Pedidos::incluir(banco(), t, {mesa, chk, 103, QStringLiteral("1"), QStringLiteral("10,00"), false, {}},
                                        Relogio::agora())
                           .mensagem},
            {"transferir a mesa", Mesas::transferir(banco(), t, *aqui, *livre).mensagem},
            {"cancelar a mesa", Mesas::cancelar(banco(), t, *aqui).mensagem},
        };
        for (const auto &tentativa : tentativas) {
            SCOPED_TRACE(tentativa.operacao);
            EXPECT_EQ(tentativa.mensagem, tentativa.operacao == std::string("Converter em DAV")
                                              ? Consumos::kMsgDavEmOutraEstacao.arg(doc).arg(naMaquinaA(caso.nomeNaMensagem))
                                              : recusa);
        }
        EXPECT_EQ(retrato(chk), antes);
        EXPECT_EQ(reivindicacao(chk), reivindicada);
        EXPECT_TRUE(documentosEm(pdvB, chk).isEmpty());

        // A finishes it with the document it wrote.
        naEstacao(pdvA, QString::fromUtf8(caso.nomeA));
        const Consumos::Resultado r = Consumos::converterEmDav(banco(), t, mesa, chk, taxa(), false);
        ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
        EXPECT_EQ(r.documento, doc);
        EXPECT_EQ(documentosEm(pdvA, chk), QStringList{QStringLiteral("%1|22,00|5,00|1").arg(doc)});
        EXPECT_TRUE(documentosEm(pdvB, chk).isEmpty());
        EXPECT_EQ(status(mesa), QStringLiteral("L"));
        emOrdemNasDuas();
    }
}

// A claim made before claims recorded their point of sale goes by the
// workstation's name, as it always did: a workstation of that name in any
// case finishes it in its own point of sale, another name is refused.
TEST_F(DavMesmoNome, ReivindicacaoAntigaSegueONome)
{
    abrirCaixa(QStringLiteral("100.00"));
    const Mesas::Textos t = Mesas::Textos::de(false);
    const struct {
        const char *nomeB;
        bool conclui;
    } casos[] = {{"CAIXA", false}, {" servidor ", true}};
    qint64 mesa = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nomeB);
        ++mesa;
        // A's point of sale did not keep the document; the claim is as an
        // older version of the program left it.
        const auto [chk, doc] = reivindicadaEmA(mesa, QStringLiteral("SERVIDOR"), false);
        ASSERT_NE(doc, 0);
        banco().executar(QStringLiteral("UPDATE CHECK_IN SET PDV_DAV = NULL, MAQUINA_DAV = NULL, COMPUTADOR_DAV = NULL "
                                        "WHERE ID_CHECK_IN = ?"),
                         {chk});
        naEstacao(pdvB, QString::fromUtf8(caso.nomeB));
        const QString antesB = pdvInteiro(pdvB);
        const Consumos::Resultado r = Consumos::converterEmDav(banco(), t, mesa, chk, taxa(), false);
        if (caso.conclui) {
            ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
            EXPECT_EQ(r.documento, doc);
            EXPECT_EQ(documentosEm(pdvB, chk), QStringList{QStringLiteral("%1|22,00|5,00|1").arg(doc)});
            EXPECT_EQ(status(mesa), QStringLiteral("L"));
        } else {
            EXPECT_EQ(r.mensagem, Consumos::kMsgDavEmOutraEstacao.arg(doc).arg(naMaquinaA("SERVIDOR", true)));
            EXPECT_EQ(Pedidos::incluir(banco(), t, {mesa, chk, 103, QStringLiteral("1"), QStringLiteral("10,00"), false, {}},
                                       Relogio::agora())
                          .mensagem,
                      emEntrega(doc, "SERVIDOR", true));
            EXPECT_EQ(reivindicacao(chk), QStringLiteral("%1|SERVIDOR|").arg(doc));
            EXPECT_EQ(pdvInteiro(pdvB), antesB);
            EXPECT_EQ(status(mesa), QStringLiteral("O"));
        }
        EXPECT_TRUE(documentosEm(pdvA, chk).isEmpty());
        emOrdemNasDuas();
    }
}

// A's machine is gone with DAV 120 claimed (its point of sale never kept
// it). At B, of the same name, the account screen's refusal ("Converter em
// DAV", F10) is followed, for a user with the right MOVIMENTOS, by the
// question that names the document and the workstation; Yes releases the
// claim it named, logged, writing nothing else; the account then takes an
// order and a new hand-over into B's point of sale. Without the right the
// refusal is followed by who may release it, and nothing is released;
// answered No, nothing is released; a claim changed while the question was
// up is not released.
TEST_F(DavMesmoNome, LiberarReivindicacaoDeEstacaoQueSumiu)
{
    abrirCaixa(QStringLiteral("100.00"));
    const Mesas::Textos t = Mesas::Textos::de(false);
    enum class Gatilho { Dav, F10 };
    const struct {
        const char *nome;
        Gatilho gatilho;
        bool movimentos;
        Mensagem::Botao resposta;   // to the question, when asked
        bool mudaNaPergunta;        // another desk changes the claim while the question is up
        bool liberada;
    } casos[] = {
        {"sem o direito, Converter em DAV", Gatilho::Dav, false, Mensagem::Sim, false, false},
        {"sem o direito, F10", Gatilho::F10, false, Mensagem::Sim, false, false},
        {"respondido Não", Gatilho::Dav, true, Mensagem::Nao, false, false},
        {"reivindicação mudada durante a pergunta", Gatilho::F10, true, Mensagem::Sim, true, false},
        {"liberada depois do F10", Gatilho::F10, true, Mensagem::Sim, false, true},
        {"liberada depois de Converter em DAV", Gatilho::Dav, true, Mensagem::Sim, false, true},
    };
    qint64 mesa = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++mesa;
        const auto [chk, doc] = reivindicadaEmA(mesa, QStringLiteral("SERVIDOR"), false);
        ASSERT_NE(doc, 0);
        naEstacao(pdvB, QStringLiteral("SERVIDOR"));
        Sessao::atual().direitos.MOVIMENTOS = caso.movimentos;
        const QString reivindicada = reivindicacao(chk);
        const QString antes = retrato(chk);
        auto q = quadro(int(mesa) - 1);
        auto c = conta(q.get(), false);

        if (caso.gatilho == Gatilho::Dav)
            msg->esperar(Consumos::kPerguntaDav, Mensagem::Sim)
                .esperar(QStringLiteral("A conversão desta conta no DAV Nº %1 começou em outra máquina (estação SERVIDOR, "
                                        "computador maquina-a), cujo Zentro PDV fica com o documento: conclua-a em "
                                        "\"Converter em DAV\" lá. Nada foi gravado.")
                             .arg(doc));
        else
            msg->esperar(kFechar, Mensagem::Sim).esperar(emEntrega(doc, "SERVIDOR"));
        if (caso.movimentos) {
            const QString pergunta =
                QStringLiteral("A conversão desta conta no DAV Nº %1 começou em outra máquina (estação SERVIDOR, computador "
                               "maquina-a), cujo Zentro PDV fica com o documento. Se aquele Zentro PDV não existe mais (a "
                               "máquina trocada ou quebrada), a conta pode ser liberada aqui: antes, certifique-se de que "
                               "ele não tem o DAV Nº %1, ou a conta será faturada duas vezes. Liberar a conta?")
                    .arg(doc);
            if (caso.mudaNaPergunta)
                msg->esperar(pergunta, caso.resposta, [&] {
                       ConexaoBanco outra(QStringLiteral("OutraEstacao"), banco().caminho());
                       outra.conectar();
                       outra.executar(QStringLiteral("UPDATE CHECK_IN SET DOCUMENTO_DAV = 777 WHERE ID_CHECK_IN = ?"), {chk});
                       outra.desconectar();
                   })
                    .esperar(Consumos::kMsgLiberarDavMudou);
            else
                msg->esperar(pergunta, caso.resposta);
            if (caso.liberada)
                msg->esperar(QStringLiteral("A conta foi liberada do DAV Nº %1: ela aceita alterações e pode ser convertida "
                                            "em DAV nesta estação.")
                                 .arg(doc));
        } else {
            // Told who may release it.
            msg->esperar(QStringLiteral("A conta pode ser liberada do DAV Nº %1 por um usuário com a permissão "
                                        "\"Financeiro\" (em \"Usuários e Permissões\"), nesta tela, depois desta mesma "
                                        "recusa.")
                             .arg(doc));
        }
        if (caso.gatilho == Gatilho::Dav) {
            c->btnConverterDav->click();
        } else {
            ativar(c.get());
            tecla(c.get(), Qt::Key_F10);
        }
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_NE(c->result(), QDialog::Accepted);

        if (!caso.liberada) {
            EXPECT_EQ(reivindicacao(chk), caso.mudaNaPergunta
                                              ? QStringLiteral("777|") + reivindicada.section(QLatin1Char('|'), 1)
                                              : reivindicada);
            EXPECT_EQ(retrato(chk), antes);
            // Nor through the rule itself, without the right.
            if (!caso.movimentos) {
                const Consumos::Resultado r = Consumos::liberarDav(banco(), t, mesa, chk, Mesas::travarAbertura(banco(), chk, false));
                EXPECT_FALSE(r.feito);
                EXPECT_EQ(r.mensagem, emEntrega(doc, "SERVIDOR"));
                EXPECT_EQ(reivindicacao(chk), reivindicada);
            }
            continue;
        }
        EXPECT_EQ(reivindicacao(chk), QStringLiteral("0||"));
        QStringList logado = logs();
        ASSERT_FALSE(logado.isEmpty());
        EXPECT_EQ(logado.takeLast(), QStringLiteral("ADMIN|Liberou a Conta Mesa %1 (N.º %2) do DAV Nº %3 da Estação SERVIDOR "
                                                    "(computador maquina-a)")
                                         .arg(mesa)
                                         .arg(chk)
                                         .arg(doc));
        // Nothing else was written.
        const QString depois = retrato(chk);
        QStringList semLog = depois.split(QLatin1Char('\n'));
        semLog.removeOne(QStringLiteral("ADMIN|Liberou a Conta Mesa %1 (N.º %2) do DAV Nº %3 da Estação SERVIDOR "
                                        "(computador maquina-a)")
                             .arg(mesa)
                             .arg(chk)
                             .arg(doc));
        EXPECT_EQ(semLog.join(QLatin1Char('\n')), antes);

        // The account takes an order and is handed over into B's point of sale.
        const Pedidos::Gravacao g =
            Pedidos::incluir(banco(), t, {mesa, chk, 103, QStringLiteral("1"), QStringLiteral("10,00"), false, {}}, Relogio::agora());
        ASSERT_TRUE(g.gravado) << g.mensagem.toStdString();
        const qint64 proximo = pdv()->valor(QStringLiteral("SELECT GEN_ID(GEN_ORCAMENTO_ID, 0) FROM RDB$DATABASE")).toLongLong() + 1;
        converter(*c, Consumos::kMsgDavSucesso);
        EXPECT_EQ(c->result(), QDialog::Accepted);
        EXPECT_EQ(documentosEm(pdvB, chk), QStringList{QStringLiteral("%1|33,00|5,00|2").arg(proximo)});
        EXPECT_TRUE(documentosEm(pdvA, chk).isEmpty());
        EXPECT_EQ(status(mesa), QStringLiteral("L"));
        emOrdemNasDuas();
    }
}

// A wrote DAV 120 (22,00 with 5,00 paid) and could not end table 1's
// account; A's DAV 121 of table 2 never reached its point of sale. At B, of
// the same name, a user with MOVIMENTOS releases both and table 1 is handed
// over into B's point of sale. Back at A, the start (once) and each
// hand-over say that DAV 120 of table 1 is not to be billed, while A's point
// of sale holds it open; DAV 121 is settled without a word, and so is DAV
// 120 once cancelled there. B, whose point of sale no claim named, says
// nothing.
TEST_F(DavMesmoNome, DocumentoDeReivindicacaoLiberadaDitoOndeEsta)
{
    abrirCaixa(QStringLiteral("100.00"));
    const Mesas::Textos t = Mesas::Textos::de(false);
    const auto [chk1, doc1] = reivindicadaEmA(1, QStringLiteral("SERVIDOR"), true);
    const auto [chk2, doc2] = reivindicadaEmA(2, QStringLiteral("SERVIDOR"), false);
    ASSERT_EQ(doc1, 120);
    ASSERT_EQ(doc2, 121);

    naEstacao(pdvB, QStringLiteral("SERVIDOR"));
    Sessao::atual().direitos.MOVIMENTOS = true;
    for (const auto &[mesa, chk] : {std::pair<qint64, qint64>{1, chk1}, std::pair<qint64, qint64>{2, chk2}}) {
        const Consumos::Resultado r = Consumos::liberarDav(banco(), t, mesa, chk, Mesas::travarAbertura(banco(), chk, false));
        ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    }
    const Consumos::Resultado b = Consumos::converterEmDav(banco(), t, 1, chk1, taxa(), false);
    ASSERT_TRUE(b.feito) << b.mensagem.toStdString();
    EXPECT_EQ(b.avisos, QStringList());
    EXPECT_EQ(documentosEm(pdvB, chk1), QStringList{QStringLiteral("120|22,00|5,00|1")});
    EXPECT_EQ(documentosEm(pdvA, chk1), QStringList{QStringLiteral("120|22,00|5,00|1")});
    EXPECT_EQ(liberados(), (QStringList{QStringLiteral("120|N"), QStringLiteral("121|N")}));

    naEstacao(pdvA, QStringLiteral("SERVIDOR"));
    const QString aviso = QStringLiteral(
        "O Zentro PDV desta estação tem o DAV Nº 120, da Mesa 1 (R$ 22,00, com R$ 5,00 de desconto), cuja conta foi "
        "liberada desse documento em 11/12/2026 às 20:30:15 na estação SERVIDOR (computador maquina-b, Zentro PDV na "
        "pasta %1), por ADMIN: a conta não termina mais nele. Não fature o DAV Nº 120: cancele-o no Zentro PDV.")
                              .arg(pastaDe(pdvB));
    RegistroGravado registro;
    Restaurante::registrarComandos(registro);
    EntregaFiscal::abrirRotinasFiscais = nullptr;
    ASSERT_FALSE(registro.tarefasDoDia.empty());
    msg->esperar(aviso);
    // The tasks of the logged-in user run every second: said once per start.
    for (int tique = 0; tique < 3; ++tique)
        for (const auto &tarefa : registro.tarefasDoDia)
            tarefa();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(liberados(), (QStringList{QStringLiteral("120|N"), QStringLiteral("121|S")}));

    // A's next hand-over (table 3) says it after its own message.
    const qint64 chk3 = ocupar(3);
    pedir(chk3, 103, 1);
    auto q = quadro(2);
    auto c = conta(q.get(), false);
    msg->esperar(Consumos::kPerguntaDav, Mensagem::Sim).esperar(Consumos::kMsgDavSucesso).esperar(aviso);
    c->btnConverterDav->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(status(3), QStringLiteral("L"));

    // Cancelled in A's point of sale: said no more.
    pdv()->executar(QStringLiteral("UPDATE ORCAMENTO SET SITUACAO = 'C' WHERE CODIGO = 120"));
    EXPECT_EQ(Consumos::avisosDavLiberados(banco(), *pdv()), QStringList());
    EXPECT_EQ(liberados(), (QStringList{QStringLiteral("120|S"), QStringLiteral("121|S")}));
    naEstacao(pdvB, QStringLiteral("SERVIDOR"));
    EXPECT_EQ(Consumos::avisosDavLiberados(banco(), *pdv()), QStringList());
}

// A wrote DAV 120 and could not end the account; then A's point of sale is
// reached through another file of the same machine: its folder moved with
// the file (ZV_RAIZ_C moved), or another point of sale's database of this
// computer. The first finishes that document, one document, and records the
// claim as this point of sale's; the second is refused as another database
// of this computer, naming both folders, with nothing written.
TEST_F(DavMesmoNome, PdvEmOutroArquivoDaMesmaMaquina)
{
    abrirCaixa(QStringLiteral("100.00"));
    const Mesas::Textos t = Mesas::Textos::de(false);
    const struct {
        const char *nome;
        bool movido; // A's file itself (else another point of sale's database)
    } casos[] = {{"pasta do Zentro PDV movida com o arquivo", true}, {"outro banco do Zentro PDV deste computador", false}};
    qint64 mesa = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++mesa;
        const auto [chk, doc] = reivindicadaEmA(mesa, QStringLiteral("SERVIDOR"), true);
        const QString agora = pasta() + QStringLiteral("/C-movida-%1/Zentro/Zentro PDV/BD/BANCO.FDB").arg(mesa);
        if (caso.movido) {
            mover(pdvA, agora);
        } else {
            DM->ConexaoPDV.desconectar();
            QDir().mkpath(QFileInfo(agora).absolutePath());
            ASSERT_TRUE(QFile::copy(pdvB, agora));
        }
        naEstacao(agora, QStringLiteral("SERVIDOR"), "a");
        const QString antes = pdvInteiro(agora);
        const QString reivindicada = reivindicacao(chk);
        const Consumos::Resultado r = Consumos::converterEmDav(banco(), t, mesa, chk, taxa(), false);
        EXPECT_EQ(pdvInteiro(agora), antes);
        if (caso.movido) {
            ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
            EXPECT_EQ(r.documento, doc);
            EXPECT_EQ(documentosEm(agora, chk), QStringList{QStringLiteral("%1|22,00|5,00|1").arg(doc)});
            EXPECT_EQ(status(mesa), QStringLiteral("L"));
            EXPECT_EQ(reivindicacao(chk), QStringLiteral("%1|SERVIDOR|").arg(doc) + Mesas::pdvDestaEstacao());
            mover(agora, pdvA);
            EXPECT_EQ(documentosEm(pdvA, chk), QStringList{QStringLiteral("%1|22,00|5,00|1").arg(doc)});
        } else {
            // The refusals and the release question name both folders.
            const QString onde = emOutroBanco(pdvA, agora);
            const QString recusa = QStringLiteral("A conversão desta conta no DAV Nº %1 começou em %2: conclua-a em "
                                                  "\"Converter em DAV\" lá. Nada foi gravado.")
                                       .arg(doc)
                                       .arg(onde);
            EXPECT_EQ(r.mensagem, recusa);
            EXPECT_EQ(pedirUm(mesa, chk), emEntregaEm(doc, onde));
            Sessao::atual().direitos.MOVIMENTOS = true;
            {
                auto q = quadro(int(mesa) - 1);
                auto c = conta(q.get(), false);
                msg->esperar(Consumos::kPerguntaDav, Mensagem::Sim)
                    .esperar(recusa)
                    .esperar(QStringLiteral("A conversão desta conta no DAV Nº %1 começou em %2. Se aquele banco do "
                                            "Zentro PDV não é mais usado, a conta pode ser liberada aqui e convertida em "
                                            "um novo DAV: o DAV Nº %1 não deve ser faturado em nenhum Zentro PDV, e cada "
                                            "estação cujo Zentro PDV o tiver em aberto avisará isso. Liberar a conta?")
                                 .arg(doc)
                                 .arg(onde),
                             Mensagem::Nao);
                c->btnConverterDav->click();
                EXPECT_EQ(msg->pendentes(), 0);
            }
            EXPECT_EQ(reivindicacao(chk), reivindicada);
            EXPECT_EQ(status(mesa), QStringLiteral("O"));
            naEstacao(pdvA, QStringLiteral("SERVIDOR"));
            const Consumos::Resultado a = Consumos::converterEmDav(banco(), t, mesa, chk, taxa(), false);
            ASSERT_TRUE(a.feito) << a.mensagem.toStdString();
            EXPECT_EQ(documentosEm(pdvA, chk), QStringList{QStringLiteral("%1|22,00|5,00|1").arg(doc)});
            EXPECT_TRUE(documentosEm(agora, chk).isEmpty());
        }
        naEstacao(pdvA, QStringLiteral("SERVIDOR"));
        emOrdemNasDuas();
    }
}

// A wrote DAV 120 and could not end the account; then A's whole folder is
// copied to another folder of the same machine, whose point of sale holds
// the same DAV. While A's point of sale stands in its folder with the
// document, the copy's "Converter em DAV" (with A's NOME_PC or another) is
// refused naming both folders and saying that the copy's DAV is not to be
// billed, and so is an order: nothing is written anywhere (the claim, the
// log, the releases, both points of sale as they were); the same while A's
// point of sale cannot be asked (its program holds it). A then finishes the
// account with its one document. With A's point of sale gone from its
// folder since the copy, the copy is the one that left its place and
// finishes the same document.
TEST_F(DavMesmoNome, CopiaDaPastaDoPdvNaoTomaAReserva)
{
    abrirCaixa(QStringLiteral("100.00"));
    const Mesas::Textos t = Mesas::Textos::de(false);
    const struct {
        const char *nome;
        const char *estacao; // the copy's NOME_PC
        bool aNoLugar;       // A's point of sale still in its folder
        bool aPreso;         // and held by its program meanwhile
    } casos[] = {
        {"cópia com o NOME_PC de A", "SERVIDOR", true, false},
        {"cópia com outro NOME_PC", "CAIXA", true, false},
        {"banco de A aberto no seu Zentro PDV", "SERVIDOR", true, true},
        {"pasta de A levada embora depois da cópia", "SERVIDOR", false, false},
    };
    qint64 mesa = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++mesa;
        const auto [chk, doc] = reivindicadaEmA(mesa, QStringLiteral("SERVIDOR"), true);
        const std::string sub = "copia-" + std::to_string(mesa);
        const QString copia = copiaDeA(sub.c_str());
        if (!caso.aNoLugar)
            mover(pdvA, deA());
        naEstacao(copia, u8(caso.estacao), "a");
        const QString reivindicada = reivindicacao(chk);
        const QString naCopia = pdvInteiro(copia);
        const QString antes = caso.aNoLugar ? retrato(chk) : QString();
        std::optional<PdvPreso> preso;
        if (caso.aPreso) {
            preso.emplace(pdvA);
            ASSERT_TRUE(preso->preso());
        }
        const Consumos::Resultado r = Consumos::converterEmDav(banco(), t, mesa, chk, taxa(), false);
        preso.reset();
        EXPECT_EQ(pdvInteiro(copia), naCopia);
        if (!caso.aNoLugar) {
            ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
            EXPECT_EQ(r.documento, doc);
            EXPECT_EQ(documentosEm(copia, chk), QStringList{QStringLiteral("%1|22,00|5,00|1").arg(doc)});
            EXPECT_EQ(reivindicacao(chk), QStringLiteral("%1|SERVIDOR|").arg(doc) + Mesas::pdvDestaEstacao());
            EXPECT_EQ(status(mesa), QStringLiteral("L"));
            mover(deA(), pdvA);
            naEstacao(pdvA, QStringLiteral("SERVIDOR"));
            emOrdemNasDuas();
            continue;
        }
        const QString onde = emOutroBanco(pdvA, copia);
        EXPECT_EQ(r.mensagem, QStringLiteral("A conversão desta conta no DAV Nº %1 começou em %2: conclua-a em \"Converter "
                                             "em DAV\" lá. O Zentro PDV desta estação também tem o DAV Nº %1 desta conta, "
                                             "numa cópia daquele banco: não o fature aqui, cancele-o no Zentro PDV desta "
                                             "estação. Nada foi gravado.")
                                  .arg(doc)
                                  .arg(onde));
        EXPECT_EQ(pedirUm(mesa, chk), emEntregaEm(doc, onde));
        EXPECT_EQ(retrato(chk), antes);
        EXPECT_EQ(pdvInteiro(copia), naCopia);
        EXPECT_EQ(reivindicacao(chk), reivindicada);
        EXPECT_EQ(liberacoes(), QStringList());
        EXPECT_EQ(status(mesa), QStringLiteral("O"));

        naEstacao(pdvA, QStringLiteral("SERVIDOR"));
        const Consumos::Resultado a = Consumos::converterEmDav(banco(), t, mesa, chk, taxa(), false);
        ASSERT_TRUE(a.feito) << a.mensagem.toStdString();
        EXPECT_EQ(a.documento, doc);
        EXPECT_EQ(documentosEm(pdvA, chk), QStringList{QStringLiteral("%1|22,00|5,00|1").arg(doc)});
        EXPECT_EQ(status(mesa), QStringLiteral("L"));
        emOrdemNasDuas();
    }
}

// The same copy, at the account's screen. A user without MOVIMENTOS is
// refused and told who may release the account; with the right, the
// question names both folders: No keeps the claim, Yes releases it, logged
// and recorded for A's point of sale. The account is then handed over in the
// copy's point of sale (DAV 121), and the copy says right after its success
// that its DAV 120 is not to be billed; so does A at its start.
TEST_F(DavMesmoNome, CopiaDaPastaDoPdvLiberadaComPergunta)
{
    abrirCaixa(QStringLiteral("100.00"));
    const auto [chk, doc] = reivindicadaEmA(1, QStringLiteral("SERVIDOR"), true);
    ASSERT_EQ(doc, 120);
    const QString copia = copiaDeA("copia-b");
    naEstacao(copia, QStringLiteral("SERVIDOR"), "a");
    const QString onde = emOutroBanco(pdvA, copia);
    const QString recusa = QStringLiteral("A conversão desta conta no DAV Nº 120 começou em %1: conclua-a em \"Converter em "
                                          "DAV\" lá. O Zentro PDV desta estação também tem o DAV Nº 120 desta conta, numa "
                                          "cópia daquele banco: não o fature aqui, cancele-o no Zentro PDV desta estação. "
                                          "Nada foi gravado.")
                               .arg(onde);
    const QString pergunta = QStringLiteral("A conversão desta conta no DAV Nº 120 começou em %1. Se aquele banco do Zentro "
                                            "PDV não é mais usado, a conta pode ser liberada aqui e convertida em um novo "
                                            "DAV: o DAV Nº 120 não deve ser faturado em nenhum Zentro PDV, e cada estação "
                                            "cujo Zentro PDV o tiver em aberto avisará isso. Liberar a conta?")
                                 .arg(onde);
    const QString reivindicada = reivindicacao(chk);
    const QString antes = retrato(chk) + pdvInteiro(copia);
    auto q = quadro(0);
    auto c = conta(q.get(), false);
    const struct {
        const char *nome;
        bool movimentos;
        Mensagem::Botao resposta; // to the question, when asked
    } casos[] = {{"sem o direito", false, Mensagem::Sim}, {"respondido Não", true, Mensagem::Nao}, {"liberada", true, Mensagem::Sim}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Sessao::atual().direitos.MOVIMENTOS = caso.movimentos;
        msg->esperar(Consumos::kPerguntaDav, Mensagem::Sim).esperar(recusa);
        if (!caso.movimentos)
            msg->esperar(QStringLiteral("A conta pode ser liberada do DAV Nº 120 por um usuário com a permissão "
                                        "\"Financeiro\" (em \"Usuários e Permissões\"), nesta tela, depois desta mesma "
                                        "recusa."));
        else if (caso.resposta == Mensagem::Nao)
            msg->esperar(pergunta, Mensagem::Nao);
        else
            msg->esperar(pergunta, Mensagem::Sim).esperar(contaLiberada(120));
        c->btnConverterDav->click();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_NE(c->result(), QDialog::Accepted);
        if (caso.movimentos && caso.resposta == Mensagem::Sim)
            break;
        EXPECT_EQ(reivindicacao(chk), reivindicada);
        EXPECT_EQ(retrato(chk) + pdvInteiro(copia), antes);
    }
    EXPECT_EQ(reivindicacao(chk), QStringLiteral("0||"));
    const QString liberou =
        QStringLiteral("ADMIN|Liberou a Conta Mesa 1 (N.º %1) do DAV Nº 120 da Estação SERVIDOR (computador maquina-a)").arg(chk);
    QStringList depois = retrato(chk).split(QLatin1Char('\n'));
    EXPECT_TRUE(depois.removeOne(liberou));
    EXPECT_EQ(depois.join(QLatin1Char('\n')) + pdvInteiro(copia), antes);
    EXPECT_EQ(liberacoes(), QStringList{QStringLiteral("120|SERVIDOR|SERVIDOR|maquina-a|N")});
    // Recorded for A's point of sale, which the claim named, as released
    // at the copy: its folder, which A's is not.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DAV_LIBERADO WHERE PDV = ? AND LIBERADO_NA_PASTA = ?"),
                     {reivindicada.section(QLatin1Char('|'), 2), pastaDe(copia)}),
              1);
    const Linha registrada = banco().ler(QStringLiteral("SELECT FIRST 1 ANTES, DEPOIS FROM LOG ORDER BY ID_LOG DESC"));
    EXPECT_EQ(registrada.texto(QStringLiteral("ANTES")),
              QStringLiteral("DAV Nº 120 reservado pela estação SERVIDOR (computador maquina-a, Zentro PDV na pasta %1)")
                  .arg(pastaDe(pdvA)));
    EXPECT_EQ(registrada.texto(QStringLiteral("DEPOIS")),
              QStringLiteral("Liberado na estação SERVIDOR (computador maquina-a, Zentro PDV na pasta %1)").arg(pastaDe(copia)));

    const QString aviso = QStringLiteral(
        "O Zentro PDV desta estação tem o DAV Nº 120, da Mesa 1 (R$ 22,00, com R$ 5,00 de desconto), cuja conta foi "
        "liberada desse documento em 11/12/2026 às 20:30:15 na estação SERVIDOR (computador maquina-a, Zentro PDV na "
        "pasta %1), por ADMIN: a conta não termina mais nele. Não fature o DAV Nº 120: cancele-o no Zentro PDV.")
                              .arg(pastaDe(copia));
    msg->esperar(Consumos::kPerguntaDav, Mensagem::Sim).esperar(Consumos::kMsgDavSucesso).esperar(aviso);
    c->btnConverterDav->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(documentosEm(copia, chk), (QStringList{QStringLiteral("120|22,00|5,00|1"), QStringLiteral("121|22,00|5,00|1")}));
    EXPECT_EQ(documentosEm(pdvA, chk), QStringList{QStringLiteral("120|22,00|5,00|1")});
    EXPECT_EQ(status(1), QStringLiteral("L"));

    naEstacao(pdvA, QStringLiteral("SERVIDOR"));
    EXPECT_EQ(Consumos::avisosDavLiberados(banco(), *pdv()), QStringList{aviso});
}

// A wrote DAV 120 (22,00 with 5,00 paid) and could not end table 1's
// account; a copy of A's folder is taken then, on A's machine. At B, of
// the same name, a user with MOVIMENTOS releases the claim and the account
// is handed over into B's point of sale. A and the copy, both holding DAV
// 120 open, say at every start that it is not to be billed; B says nothing.
// A's cancelling settles the release, and the copy says it until it
// cancels its own.
TEST_F(DavMesmoNome, DavLiberadoDitoPorCadaPdvQueOTem)
{
    abrirCaixa(QStringLiteral("100.00"));
    const Mesas::Textos t = Mesas::Textos::de(false);
    const auto [chk, doc] = reivindicadaEmA(1, QStringLiteral("SERVIDOR"), true);
    ASSERT_EQ(doc, 120);
    const QString copia = copiaDeA("copia-a");
    naEstacao(pdvB, QStringLiteral("SERVIDOR"));
    Sessao::atual().direitos.MOVIMENTOS = true;
    const Consumos::Resultado l = Consumos::liberarDav(banco(), t, 1, chk, Mesas::travarAbertura(banco(), chk, false));
    ASSERT_TRUE(l.feito) << l.mensagem.toStdString();
    const Consumos::Resultado b = Consumos::converterEmDav(banco(), t, 1, chk, taxa(), false);
    ASSERT_TRUE(b.feito) << b.mensagem.toStdString();
    EXPECT_EQ(b.avisos, QStringList());

    const QString aviso = QStringLiteral(
        "O Zentro PDV desta estação tem o DAV Nº 120, da Mesa 1 (R$ 22,00, com R$ 5,00 de desconto), cuja conta foi "
        "liberada desse documento em 11/12/2026 às 20:30:15 na estação SERVIDOR (computador maquina-b, Zentro PDV na "
        "pasta %1), por ADMIN: a conta não termina mais nele. Não fature o DAV Nº 120: cancele-o no Zentro PDV.")
                              .arg(pastaDe(pdvB));
    for (int inicio = 0; inicio < 2; ++inicio)
        for (const QString &arquivo : {pdvA, copia}) {
            naEstacao(arquivo, QStringLiteral("SERVIDOR"), "a");
            EXPECT_EQ(Consumos::avisosDavLiberados(banco(), *pdv()), QStringList{aviso}) << arquivo.toStdString();
        }
    naEstacao(pdvB, QStringLiteral("SERVIDOR"));
    EXPECT_EQ(Consumos::avisosDavLiberados(banco(), *pdv()), QStringList());

    naEstacao(pdvA, QStringLiteral("SERVIDOR"));
    pdv()->executar(QStringLiteral("UPDATE ORCAMENTO SET SITUACAO = 'C' WHERE CODIGO = 120"));
    EXPECT_EQ(Consumos::avisosDavLiberados(banco(), *pdv()), QStringList());
    EXPECT_EQ(liberados(), QStringList{QStringLiteral("120|S")});
    naEstacao(copia, QStringLiteral("SERVIDOR"), "a");
    EXPECT_EQ(Consumos::avisosDavLiberados(banco(), *pdv()), QStringList{aviso});
    pdv()->executar(QStringLiteral("UPDATE ORCAMENTO SET SITUACAO = 'C' WHERE CODIGO = 120"));
    EXPECT_EQ(Consumos::avisosDavLiberados(banco(), *pdv()), QStringList());
}

// A wrote the DAV of a table (22,00 with 5,00 paid) and could not end the
// account; A's point of sale is then copied, with the document open: to
// another folder of A's machine, or to another machine. The copy's
// hand-over of that account is refused; A then concludes it with its DAV.
// From then on the copy, holding the same DAV open, says at every start,
// after each hand-over and before the fiscal command brings its point of
// sale forward to bill, that the DAV is not its to bill: the document, the
// account, and where and when the account ended with it. A says nothing of
// its own document, and neither does A's point of sale moved to another
// folder; the copy stops once it cancels its DAV.
TEST_F(DavMesmoNome, DavConcluidoEmOutroPdvDitoPelaCopiaQueOTem)
{
    abrirCaixa(QStringLiteral("100.00"));
    const Mesas::Textos t = Mesas::Textos::de(false);
    const struct {
        const char *nome;
        const char *maquina; // the copy's
        qint64 mesa, outraMesa;
    } casos[] = {
        {"cópia em outra pasta da máquina de A", "a", 1, 3},
        {"cópia em outra máquina", "b", 2, 4},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto [chk, doc] = reivindicadaEmA(caso.mesa, QStringLiteral("SERVIDOR"), true);
        const QString copia = copiaDeA(caso.maquina[0] == 'a' ? "copia-a" : "copia-b");
        naEstacao(copia, QStringLiteral("SERVIDOR"), caso.maquina);
        const QString onde = QString::fromLatin1(caso.maquina) == QLatin1String("a") ? emOutroBanco(pdvA, copia)
                                                                                     : naMaquinaA("SERVIDOR");
        const Consumos::Resultado recusada = Consumos::converterEmDav(banco(), t, caso.mesa, chk, taxa(), false);
        EXPECT_FALSE(recusada.feito);
        EXPECT_EQ(recusada.avisos, QStringList());
        naEstacao(pdvA, QStringLiteral("SERVIDOR"));
        const Consumos::Resultado a = Consumos::converterEmDav(banco(), t, caso.mesa, chk, taxa(), false);
        ASSERT_TRUE(a.feito) << a.mensagem.toStdString();
        EXPECT_EQ(a.avisos, QStringList());
        EXPECT_EQ(Consumos::avisosDavsAlheios(banco(), *pdv()), QStringList());

        const QString aviso =
            QStringLiteral("O Zentro PDV desta estação tem o DAV Nº %1, da Mesa %2 (conta N.º %3, R$ 22,00, com R$ 5,00 de "
                           "desconto), mas essa conta foi convertida nesse DAV em 11/12/2026 às 20:30:15 em %4. Não fature "
                           "o DAV Nº %1 aqui: cancele-o no Zentro PDV desta estação.")
                .arg(doc)
                .arg(caso.mesa)
                .arg(chk)
                .arg(onde);
        naEstacao(copia, QStringLiteral("SERVIDOR"), caso.maquina);
        // Its start, then the fiscal command.
        RegistroGravado registro;
        Restaurante::registrarComandos(registro);
        EntregaFiscal::abrirRotinasFiscais = nullptr;
        ASSERT_FALSE(registro.tarefasDoDia.empty());
        msg->esperar(aviso);
        for (const auto &tarefa : registro.tarefasDoDia)
            tarefa();
        EXPECT_EQ(msg->pendentes(), 0);
        // Every way to the point of sale to bill: the fiscal command and
        // the statement's hand-over say it before the program is brought
        // forward (here it is not installed).
        msg->esperar(aviso);
        ProgramaCompanheiro::avisarAntesDeFaturar();
        EXPECT_EQ(msg->pendentes(), 0);
        msg->esperar(aviso).esperar(QStringLiteral("O programa Zentro PDV não foi encontrado em:\n") +
                                    ProgramaCompanheiro::caminhoZentroPDV());
        ProgramaCompanheiro::abrirZentroPDV();
        EXPECT_EQ(msg->pendentes(), 0);
        ProgramaCompanheiro::definirAvisoAntesDeFaturar(nullptr);
        // A hand-over of another table there, after its own message.
        const qint64 outra = ocupar(caso.outraMesa);
        pedir(outra, 103, 1);
        {
            auto q = quadro(int(caso.outraMesa) - 1);
            auto c = conta(q.get(), false);
            msg->esperar(Consumos::kPerguntaDav, Mensagem::Sim).esperar(Consumos::kMsgDavSucesso).esperar(aviso);
            c->btnConverterDav->click();
            EXPECT_EQ(msg->pendentes(), 0);
        }
        // Cancelled in the copy: said no more.
        pdv()->executar(QStringLiteral("UPDATE ORCAMENTO SET SITUACAO = 'C' WHERE CODIGO = ?"), {doc});
        EXPECT_EQ(Consumos::avisosDavsAlheios(banco(), *pdv()), QStringList());
        // A bills its own.
        naEstacao(pdvA, QStringLiteral("SERVIDOR"));
        pdv()->executar(QStringLiteral("UPDATE ORCAMENTO SET SITUACAO = 'F' WHERE CODIGO = ?"), {doc});
    }

    // A's point of sale moved to another folder of its machine, its
    // documents open: it may be the one that concluded them, and says
    // nothing.
    const auto [chk, doc] = reivindicadaEmA(5, QStringLiteral("SERVIDOR"), true);
    const Consumos::Resultado a = Consumos::converterEmDav(banco(), t, 5, chk, taxa(), false);
    ASSERT_TRUE(a.feito) << a.mensagem.toStdString();
    const QString movida = pasta() + QStringLiteral("/movida/BANCO.FDB");
    mover(pdvA, movida);
    naEstacao(movida, QStringLiteral("SERVIDOR"), "a");
    EXPECT_EQ(Consumos::avisosDavsAlheios(banco(), *pdv()), QStringList());
    mover(movida, pdvA);
}

// A machine cloned from A before A claimed DAV 120 keeps A's machine id,
// host name, NOME_PC and the point of sale's path; its point of sale is A's
// as it was then, its generator never reaching 120. A wrote the document and
// could not end the account: the clone's retry is refused, saying that its
// point of sale does not hold the document and why that may be, nothing
// written in its point of sale; A, back, finishes the account with its one
// document.
TEST_F(DavMesmoNome, DiscoClonadoNaoGravaNoProprioPdv)
{
    abrirCaixa(QStringLiteral("100.00"));
    const Mesas::Textos t = Mesas::Textos::de(false);
    const QString clonado = copiaDeA("clone");
    const auto [chk, doc] = reivindicadaEmA(1, QStringLiteral("SERVIDOR"), true);
    const QString reivindicada = reivindicacao(chk);
    cloneNoLugarDeA(clonado);
    const QString antes = pdvInteiro(pdvA);
    EXPECT_EQ(antes, QStringLiteral("119|0|0"));
    const Consumos::Resultado r = Consumos::converterEmDav(banco(), t, 1, chk, taxa(), false);
    EXPECT_EQ(r.mensagem, naoTemODocumento(doc));
    EXPECT_EQ(pdvInteiro(pdvA), antes);
    EXPECT_EQ(reivindicacao(chk), reivindicada);
    EXPECT_EQ(status(1), QStringLiteral("O"));

    aDeVolta(clonado);
    const Consumos::Resultado a = Consumos::converterEmDav(banco(), t, 1, chk, taxa(), false);
    ASSERT_TRUE(a.feito) << a.mensagem.toStdString();
    EXPECT_EQ(documentosEm(pdvA, chk), QStringList{QStringLiteral("%1|22,00|5,00|1").arg(doc)});
    EXPECT_TRUE(documentosEm(clonado, chk).isEmpty());
    EXPECT_EQ(status(1), QStringLiteral("L"));
    emOrdemNasDuas();
}

// A wrote DAV 120 and could not end table 1's account; then A's point of
// sale is restored from its own earlier copy, its generator back at 119 (no
// other machine anywhere). A release while the point of sale holds the
// document is refused, saying the hand-over finishes here. Once restored,
// "Converter em DAV" is refused with what is true (this point of sale does
// not hold DAV 120, and why that may be), nothing written, and a user with
// MOVIMENTOS is asked: No keeps the claim, Yes releases it, logged, with its
// DAV_LIBERADO row naming where it was released. The account is then handed
// over again, and its new document (120 again, from the restored
// generator) is the account's own: nothing is said of it at the next start,
// and the release is settled.
TEST_F(DavMesmoNome, PdvRestauradoDaPropriaCopiaLiberaAReserva)
{
    abrirCaixa(QStringLiteral("100.00"));
    const Mesas::Textos t = Mesas::Textos::de(false);
    const QString copia = copiaDeA("copia-a");
    const auto [chk, doc] = reivindicadaEmA(1, QStringLiteral("SERVIDOR"), true);
    ASSERT_EQ(doc, 120);
    Sessao::atual().direitos.MOVIMENTOS = true;
    const QString reivindicada = reivindicacao(chk);

    // Still holding it: the release is refused, the hand-over finishes here.
    const Consumos::Resultado aqui = Consumos::liberarDav(banco(), t, 1, chk, Mesas::travarAbertura(banco(), chk, false));
    EXPECT_FALSE(aqui.feito);
    EXPECT_EQ(aqui.mensagem, QStringLiteral("O DAV Nº 120 desta conta é concluído no Zentro PDV desta estação: use "
                                            "\"Converter em DAV\". Nada foi liberado."));
    EXPECT_EQ(reivindicacao(chk), reivindicada);

    DM->ConexaoPDV.desconectar();
    ASSERT_TRUE(QFile::remove(pdvA));
    ASSERT_TRUE(QFile::copy(copia, pdvA));
    naEstacao(pdvA, QStringLiteral("SERVIDOR"));
    const QString antes = retrato(chk);
    auto q = quadro(0);
    auto c = conta(q.get(), false);
    for (const Mensagem::Botao resposta : {Mensagem::Nao, Mensagem::Sim}) {
        SCOPED_TRACE(resposta == Mensagem::Sim ? "liberada" : "respondido Não");
        msg->esperar(Consumos::kPerguntaDav, Mensagem::Sim)
            .esperar(naoTemODocumento(120))
            .esperar(liberarSemDocumento(120), resposta);
        if (resposta == Mensagem::Sim)
            msg->esperar(contaLiberada(120));
        c->btnConverterDav->click();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_NE(c->result(), QDialog::Accepted);
        if (resposta == Mensagem::Nao) {
            EXPECT_EQ(reivindicacao(chk), reivindicada);
            EXPECT_EQ(retrato(chk), antes);
        }
    }
    EXPECT_EQ(reivindicacao(chk), QStringLiteral("0||"));
    const QString liberou =
        QStringLiteral("ADMIN|Liberou a Conta Mesa 1 (N.º %1) do DAV Nº 120 da Estação SERVIDOR (computador maquina-a)").arg(chk);
    QStringList depois = retrato(chk).split(QLatin1Char('\n'));
    EXPECT_TRUE(depois.removeOne(liberou));
    EXPECT_EQ(depois.join(QLatin1Char('\n')), antes);
    EXPECT_EQ(liberacoes(), QStringList{QStringLiteral("120|SERVIDOR|SERVIDOR|maquina-a|N")});

    converter(*c, Consumos::kMsgDavSucesso);
    EXPECT_EQ(documentosEm(pdvA, chk), QStringList{QStringLiteral("120|22,00|5,00|1")});
    EXPECT_EQ(status(1), QStringLiteral("L"));
    EXPECT_EQ(Consumos::avisosDavLiberados(banco(), *pdv()), QStringList());
    EXPECT_EQ(liberacoes(), QStringList{QStringLiteral("120|SERVIDOR|SERVIDOR|maquina-a|S")});
    emOrdemNasDuas();
}

// A machine cloned from A before A claimed DAV 120 (A's machine id, host
// name, NOME_PC and point of sale's path) hands over table 2: its point of
// sale's DAV 120 is table 2's. A had written DAV 120 of table 1 and could
// not end the account. At the clone, table 1's retry is refused, saying its
// DAV 120 is another account's, without emptying the claim: nothing
// written, no log line; the table takes no order. A user with MOVIMENTOS
// releases it after the question, logged, with its DAV_LIBERADO row, and
// table 1 is handed over in the clone's point of sale; the clone says
// nothing of DAV 120 at its start and leaves the release unsettled. A,
// back, says at its start that its DAV 120 of table 1 is not to be billed,
// naming the workstation and the computer of the release.
TEST_F(DavMesmoNome, CloneComNumeracaoAlcancadaNaoSoltaAReserva)
{
    abrirCaixa(QStringLiteral("100.00"));
    const Mesas::Textos t = Mesas::Textos::de(false);
    const QString clonado = copiaDeA("clone");
    const auto [chk1, doc] = reivindicadaEmA(1, QStringLiteral("SERVIDOR"), true);
    ASSERT_EQ(doc, 120);
    cloneNoLugarDeA(clonado);

    const qint64 chk2 = ocupar(2);
    pedir(chk2, 103, 1);
    const Consumos::Resultado doClone = Consumos::converterEmDav(banco(), t, 2, chk2, taxa(), false);
    ASSERT_TRUE(doClone.feito) << doClone.mensagem.toStdString();
    ASSERT_EQ(doClone.documento, 120);

    Sessao::atual().direitos.MOVIMENTOS = true;
    const QString reivindicada = reivindicacao(chk1);
    const QString antes = retrato(chk1);
    const QString recusa = QStringLiteral(
        "O DAV Nº 120 do Zentro PDV desta estação é de outra conta: o documento desta conta não está nele. O número "
        "foi reservado por esta máquina ou outra com a mesma identificação (estação SERVIDOR, computador "
        "maquina-a): o banco do Zentro PDV foi restaurado de uma cópia anterior ou substituído, ou o disco desta "
        "máquina foi clonado em outra, cujo Zentro PDV pode ter o documento: nesse caso, conclua a conversão lá. Nada "
        "foi gravado: a conta continua reservada para o DAV Nº 120.");
    auto q = quadro(0);
    auto c = conta(q.get(), false);
    msg->esperar(Consumos::kPerguntaDav, Mensagem::Sim).esperar(recusa).esperar(liberarSemDocumento(120), Mensagem::Nao);
    c->btnConverterDav->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(reivindicacao(chk1), reivindicada);
    EXPECT_EQ(retrato(chk1), antes);
    EXPECT_FALSE(Pedidos::incluir(banco(), t, {1, chk1, 103, QStringLiteral("1"), QStringLiteral("10,00"), false, {}},
                                  Relogio::agora())
                     .gravado);
    EXPECT_EQ(liberacoes(), QStringList());

    msg->esperar(Consumos::kPerguntaDav, Mensagem::Sim)
        .esperar(recusa)
        .esperar(liberarSemDocumento(120), Mensagem::Sim)
        .esperar(contaLiberada(120));
    c->btnConverterDav->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(reivindicacao(chk1), QStringLiteral("0||"));
    EXPECT_EQ(logs().last(), QStringLiteral("ADMIN|Liberou a Conta Mesa 1 (N.º %1) do DAV Nº 120 da Estação SERVIDOR "
                                            "(computador maquina-a)")
                                 .arg(chk1));
    EXPECT_EQ(liberacoes(), QStringList{QStringLiteral("120|SERVIDOR|SERVIDOR|maquina-a|N")});

    converter(*c, Consumos::kMsgDavSucesso);
    EXPECT_EQ(documentosEm(pdvA, chk1), QStringList{QStringLiteral("121|22,00|5,00|1")});
    EXPECT_EQ(Consumos::avisosDavLiberados(banco(), *pdv()), QStringList());
    EXPECT_EQ(liberacoes(), QStringList{QStringLiteral("120|SERVIDOR|SERVIDOR|maquina-a|N")});
    {
        ConexaoBanco noClone(QStringLiteral("Clone"), pdvA);
        noClone.conectar();
        EXPECT_EQ(faltasContas(banco(), {&noClone}), QStringList());
    }

    aDeVolta(clonado);
    EXPECT_EQ(Consumos::avisosDavLiberados(banco(), *pdv()),
              QStringList{QStringLiteral(
                  "O Zentro PDV desta estação tem o DAV Nº 120, da Mesa 1 (R$ 22,00, com R$ 5,00 de desconto), cuja conta "
                  "foi liberada desse documento em 11/12/2026 às 20:30:15 na estação SERVIDOR (computador maquina-a, "
                  "Zentro PDV na pasta %1), por ADMIN: a conta não termina mais nele. Não fature o DAV Nº 120: cancele-o "
                  "no Zentro PDV.")
                  .arg(pastaDe(pdvA))});
    EXPECT_EQ(documentosEm(pdvA, chk1), QStringList{QStringLiteral("120|22,00|5,00|1")});
}

// A machine without an id of its own from the system (a container): the
// user who claimed and another user of it are one machine, so the other's
// retry finishes the document the first one wrote, one document.
TEST_F(DavMesmoNome, SemIdDoSistemaDoisUsuariosSaoUmaMaquina)
{
    abrirCaixa(QStringLiteral("100.00"));
    const bool tinha = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray antes = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (pasta() + QStringLiteral("/usuario-ana")).toUtf8());
    const auto [chk, doc] = reivindicadaEmA(1, QStringLiteral("SERVIDOR"), true, "sem-id-do-sistema");
    qputenv("XDG_DATA_HOME", (pasta() + QStringLiteral("/usuario-bia")).toUtf8());
    naEstacao(pdvA, QStringLiteral("SERVIDOR"), "sem-id-do-sistema");
    const Consumos::Resultado r = Consumos::converterEmDav(banco(), Mesas::Textos::de(false), 1, chk, taxa(), false);
    if (tinha)
        qputenv("XDG_DATA_HOME", antes);
    else
        qunsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_EQ(r.documento, doc);
    EXPECT_EQ(documentosEm(pdvA, chk), QStringList{QStringLiteral("%1|22,00|5,00|1").arg(doc)});
    EXPECT_EQ(status(1), QStringLiteral("L"));
    emOrdemNasDuas();
}
