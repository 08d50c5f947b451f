// The money of the restaurant's accounts in the cash register, through the
// Firebird server: a desk's whole day (stays, a counter sale, withdrawals
// and additions, partial payments and a closed account) whose cash the
// financial movement explains to the cent, per means, in its report and in
// the entries chart; a partial payment that no cancellation leaves without
// an owner; and two desks meeting on the cash (a partial payment, a closed
// account or a cancelled table against the shift's closing) or on an
// account (a payment or a closing against a kitchen cancellation), with one
// side's transaction held open while the other runs, in both orders.
#include "ContasMesasServidor.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/Parametros.h"
#include "finance/Caixa.h"
#include "finance/DespesasAvulsas.h"
#include "finance/GrafFinanceiro.h"
#include "finance/MovimentoFinanceiro.h"
#include "restaurant/Consumos.h"
#include "restaurant/Mesas.h"
#include "restaurant/Pedidos.h"
#include "stays/Entrada.h"
#include "stays/Saida.h"
#include "support/InvarianteConta.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

const QString &kIp = kIpContasMesas;

class CaixaMesasServidor : public ContasMesasServidor {
protected:
    void SetUp() override
    {
        ContasMesasServidor::SetUp();
        if (semServidor())
            return;
        // Both listed in the kitchen queue.
        banco().executar(QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, ID_GRUPO_PRODUTO, "
                                        "EMBALAGEM, UN_MEDIDA, SIT_TRIBUT, ORDEM_PEDIDOS) VALUES "
                                        "(101, '101', 'PICANHA NA CHAPA', 49.90, 1, 'N', 'KG', '17', 'S')"));
        banco().executar(QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, ID_GRUPO_PRODUTO, "
                                        "EMBALAGEM, UN_MEDIDA, SIT_TRIBUT, ORDEM_PEDIDOS) VALUES "
                                        "(103, '103', 'REFRIGERANTE', 10, 1, 'N', 'UN', '17', 'S')"));
    }

    bool turnoAberto() { return contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE DATA_FECHA IS NULL")) == 1; }

    // Table `mesa` opened, with `qtd` of product `produto` ordered on it
    // (101 at 49,90, 103 at 10,00).
    qint64 ocupar(qint64 mesa, qint64 produto, const QString &qtd)
    {
        const Mesas::Resultado r =
            Mesas::abrir(banco(), mesa, QStringLiteral("1"), QStringLiteral("CLIENTE ESPECIAL"), Relogio::agora());
        EXPECT_TRUE(r.feito) << r.mensagem.toStdString();
        pedir(mesa, r.chave, produto, qtd);
        return r.chave;
    }
    void pedir(qint64 mesa, qint64 chk, qint64 produto, const QString &qtd)
    {
        const QString preco = produto == 101 ? QStringLiteral("49,90") : QStringLiteral("10,00");
        const Pedidos::Gravacao g = Pedidos::incluir(banco(), t, {mesa, chk, produto, qtd, preco, false, {}}, Relogio::agora());
        EXPECT_TRUE(g.gravado) << g.mensagem.toStdString();
    }
    // A table still occupied after a case: its account ended on a shift of
    // its own (closed, or cancelled with its payments given back).
    void liberar(qint64 mesa)
    {
        const std::optional<Mesas::Mesa> m = Mesas::lerMesa(banco(), mesa);
        if (!m || !m->ocupada())
            return;
        abrirTurno(QStringLiteral("100"));
        if (Mesas::temConsumo(banco(), m->idCheckIn))
            EXPECT_TRUE(Consumos::fecharConta(banco(), t, mesa, m->idCheckIn, taxa, false).feito);
        else
            EXPECT_TRUE(Mesas::cancelar(banco(), t, *m).feito);
        EXPECT_EQ(Caixa::fechar(banco(), kIp).situacao, Caixa::Fechamento::Situacao::Fechado);
    }
    Consumos::Resultado parcial(qint64 chk, const QString &valor)
    {
        return Consumos::adicionarParcial(banco(), chk, valor, taxa, false, QStringLiteral("Consumos - Mesa"));
    }
    // The account's first line, as the kitchen queue shows it.
    qint64 primeiraLinha(qint64 chk)
    {
        return contar(QStringLiteral("SELECT MIN(ID_CONSUMO) FROM CONSUMO WHERE ID_CHECK_IN = ?"), {chk});
    }
    Dinheiro pago(qint64 chk) { return Consumos::lerAbertura(banco(), chk).pagParcial; }

    // The money rules of this file, one line per fault:
    // - no account holds partial payments above its total;
    // - what the accounts' cash rows add up to is what they hold as paid;
    // - every shift's cash moved exactly by the cash rows written (nothing
    //   else moves cash in these scenarios).
    QStringList faltas()
    {
        return faltasDinheiroContas(banco(), nullptr, taxa) + faltasCaixaDasContas(banco()) + faltasCaixaDosTurnos(banco());
    }
};

} // namespace

// One desk, one day: the shift's cash is its opening plus the movement's
// cash entries minus its cash exits, to the cent; so is every other means;
// the report and the entries chart count the same money.
TEST_F(CaixaMesasServidor, UmDiaDeCaixaExplicadoPeloMovimento)
{
    if (semServidor())
        return;
    const QDate hoje = QDate::currentDate();
    Relogio::definir(QDateTime(hoje, QTime(8, 0)));
    ConexaoBanco &c = banco();
    // Yesterday's shift left 2.000,00 of change in the cash.
    c.executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, ATUAL, VALOR_ABERT, DATA_FECHA, "
                              "HORA_FECHA, VALOR_FECHA, IP) VALUES (?, '08:00', 1, 'ADMIN', 2000, 2000, ?, '22:00', 2000, ?)"),
               {hoje.addDays(-1), hoje.addDays(-1), kIp});
    ASSERT_TRUE(Caixa::abrir(c, hoje, kIp).aberto);
    const Linha abertura = c.ler(QStringLiteral("SELECT * FROM CAIXA WHERE DATA_FECHA IS NULL"));
    ASSERT_EQ(abertura.dinheiro(QStringLiteral("ATUAL")).formatado(), QStringLiteral("2.000,00"));

    // A guest in and out, paid in cash and by Visa credit.
    const qint64 tipo = c.valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV, P1, P2) VALUES ('LUXO', 'LX', 100, 150) "
                                               "RETURNING ID_TIPO_UH"))
                            .toLongLong();
    const qint64 uh =
        c.valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO, SITUACAO) VALUES (?, '101', 'L') RETURNING ID_UH"), {tipo})
            .toLongLong();
    const qint64 cliente = c.valor(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, CNPJ_CPF) VALUES "
                                                  "('ANA D''ÁVILA', 'F', '') RETURNING ID_CLIENTE"))
                               .toLongLong();
    Entrada::Dados d;
    d.cliente = cliente;
    d.nomeCliente = QStringLiteral("ANA D'ÁVILA");
    d.uh = uh;
    d.numeroUH = QStringLiteral("101");
    d.tipoUH = tipo;
    d.pessoas = QStringLiteral("2");
    d.dataEntrada = hoje;
    d.horaEntrada = QTime(8, 0);
    d.dataSaida = hoje.addDays(1);
    d.horaSaida = QTime(12, 0);
    d.diaria = QStringLiteral("150,00");
    const Entrada::Gravacao g = Entrada::incluir(c, d, QStringLiteral("ADMIN"));
    ASSERT_FALSE(g.recusa) << g.recusa->mensagem.toStdString();
    Relogio::definir(QDateTime(hoje, QTime(9, 0)));
    Saida::Fechamento f;
    f.idEntrada = g.idEntrada;
    f.restante = Saida::calcular(c, g.idEntrada, Relogio::agora()).restante;
    ASSERT_GT(f.restante, Dinheiro::deReais(50));
    f.pagamento.valores[MeioCaixa::CreditoVisa] = Dinheiro::deCentavos(5033);
    f.pagamento.valores[MeioCaixa::Dinheiro] = f.restante - Dinheiro::deCentavos(5033);
    f.saida = Relogio::agora();
    f.cliente = d.nomeCliente;
    f.uh = d.numeroUH;
    f.usuario = QStringLiteral("ADMIN");
    ASSERT_TRUE(Saida::confirmar(c, f).fechada());

    // A counter sale of 3,50 in cash.
    Relogio::definir(QDateTime(hoje, QTime(10, 0)));
    const qint64 agua =
        c.valor(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (DESCRICAO, VALOR) VALUES ('AGUA', 3.50) RETURNING ID_P_S"))
            .toLongLong();
    DespesasAvulsas::Item venda;
    venda.produto = agua;
    venda.descricao = QStringLiteral("AGUA");
    venda.qtd = 1;
    venda.valorUnit = Dinheiro::deCentavos(350);
    DespesasAvulsas::Pagamento pv;
    pv.meios[0] = Dinheiro::deCentavos(350);
    ASSERT_TRUE(DespesasAvulsas::gravarIndividual(c, venda, Dinheiro::deCentavos(350), pv).gravada());

    // A withdrawal of 7,77 in cash and an addition of 10,00 by Pix.
    Relogio::definir(QDateTime(hoje, QTime(11, 0)));
    ASSERT_TRUE(Caixa::operar(c, Caixa::Operacao::Retirar, MeioCaixa::Dinheiro, QStringLiteral("7,77"), QStringLiteral("SANGRIA")).feito);
    ASSERT_TRUE(Caixa::operar(c, Caixa::Operacao::Adicionar, MeioCaixa::PixChq, QStringLiteral("10,00"), QStringLiteral("AJUSTE")).feito);

    // Table 1: 3 × 10,00 with the fee (33,00), paid 12,34 and 5,01, then closed
    // with its remainder (15,65). Table 2 keeps a payment of 4,00 open.
    Relogio::definir(QDateTime(hoje, QTime(12, 0)));
    const qint64 mesa1 = ocupar(1, 103, QStringLiteral("3"));
    const qint64 mesa2 = ocupar(2, 101, QStringLiteral("1"));
    ASSERT_TRUE(parcial(mesa1, QStringLiteral("12,34")).feito);
    Relogio::avancar(60);
    ASSERT_TRUE(parcial(mesa1, QStringLiteral("5,01")).feito);
    Relogio::avancar(60);
    ASSERT_TRUE(parcial(mesa2, QStringLiteral("4,00")).feito);
    Relogio::definir(QDateTime(hoje, QTime(13, 0)));
    const Consumos::Resultado fechada = Consumos::fecharConta(c, t, 1, mesa1, taxa, false);
    ASSERT_TRUE(fechada.feito) << fechada.mensagem.toStdString();
    EXPECT_EQ(fechada.valor.formatado(), QStringLiteral("15,65"));

    // The movement of the day.
    const MovimentoFinanceiro::Periodo p{QDateTime(hoje, QTime(0, 0)), QDateTime(hoje, QTime(23, 59, 59))};
    const QList<MovimentoFinanceiro::Movimento> entradas = MovimentoFinanceiro::lerEntradas(c, p);
    const QList<MovimentoFinanceiro::Movimento> saidas = MovimentoFinanceiro::lerSaidas(c, p);
    const MovimentoFinanceiro::Totais tot = MovimentoFinanceiro::calcular(entradas, saidas);
    QStringList mesas;
    for (const MovimentoFinanceiro::Movimento &m : entradas)
        if (m.tipo.contains(QLatin1String("Conta da Mesa")))
            mesas << m.tipo + QLatin1Char('|') + m.total().formatado();
    EXPECT_EQ(mesas, (QStringList{
                         QStringLiteral("Reposição de Caixa -> Conta da Mesa 1 (N.º %1): Pagamento Parcial (Dinheiro)|12,34").arg(mesa1),
                         QStringLiteral("Reposição de Caixa -> Conta da Mesa 1 (N.º %1): Pagamento Parcial (Dinheiro)|5,01").arg(mesa1),
                         QStringLiteral("Reposição de Caixa -> Conta da Mesa 2 (N.º %1): Pagamento Parcial (Dinheiro)|4,00").arg(mesa2),
                         QStringLiteral("Reposição de Caixa -> Conta da Mesa 1 (N.º %1): Conta Fechada (Dinheiro)|15,65").arg(mesa1)}));

    // The shift per means: opening + entries − exits, cash first.
    const MovimentoFinanceiro::DadosRelatorio rel = MovimentoFinanceiro::montarRelatorio(entradas, saidas, false);
    const Linha turno = c.ler(QStringLiteral("SELECT * FROM CAIXA WHERE DATA_FECHA IS NULL"));
    for (const DadosMeioCaixa &m : meiosCaixa()) {
        SCOPED_TRACE(m.coluna.toStdString());
        const std::size_t i = std::size_t(m.meio);
        const Dinheiro movimento = tot.entrada[i] + tot.vendas[i] + tot.reposicao[i] - tot.saida[i];
        EXPECT_EQ(turno.dinheiro(m.coluna).formatado(), (abertura.dinheiro(m.coluna) + movimento).formatado());
        EXPECT_EQ((rel.entrada[i] - rel.saida[i]).formatado(), movimento.formatado());
    }
    EXPECT_EQ(turno.dinheiro(QStringLiteral("ATUAL")).formatado(),
              (abertura.dinheiro(QStringLiteral("ATUAL")) + f.pagamento.valores[MeioCaixa::Dinheiro]
               + Dinheiro::deCentavos(350 - 777 + 3300 + 400))
                  .formatado());
    // The entries chart of the month counts the same entries.
    EXPECT_EQ(GrafFinanceiro::ler(c, GrafFinanceiro::Periodo::Mensal, GrafFinanceiro::Tipo::Entradas, hoje.month(), hoje.year())
                  .total.formatado(),
              (tot.hospedagens + tot.despesasAvulsas + tot.reposicoes).formatado());

    // The shift's closing keeps that cash; the table's money is not reversed
    // from the movement.
    const Dinheiro dinheiro = turno.dinheiro(QStringLiteral("ATUAL"));
    for (const MovimentoFinanceiro::Movimento &m : entradas)
        if (m.tipo.contains(QLatin1String("Conta da Mesa")))
            EXPECT_EQ(MovimentoFinanceiro::estornar(c, m).mensagem, MovimentoFinanceiro::kMsgEstornoContaMesa);
    ASSERT_EQ(Caixa::fechar(c, kIp).situacao, Caixa::Fechamento::Situacao::Fechado);
    EXPECT_EQ(c.ler(QStringLiteral("SELECT ATUAL FROM CAIXA WHERE ID_CAIXA = ?"), {turno.inteiro(QStringLiteral("ID_CAIXA"))})
                  .dinheiro(QStringLiteral("ATUAL")),
              dinheiro);
    EXPECT_EQ(faltasCaixaDasContas(c), QStringList());
    EXPECT_EQ(faltasDinheiroContas(c, nullptr, taxa), QStringList());
}

// A partial payment taken on a dish the kitchen then cancels: the money goes
// back out of the cash and the table, left with nothing, is cancelled; a
// table closed with F10 keeps its lines; and a table whose account holds
// money with nothing left to pay (left so by an earlier version) gives it
// back out of the cash when it is cancelled, or stays.
TEST_F(CaixaMesasServidor, PagamentoParcialNaoFicaSemDono)
{
    if (semServidor())
        return;
    abrirTurno(QStringLiteral("100"));
    // 49,90, 54,89 with the fee; 30,00 paid, into the cash.
    const qint64 chk = ocupar(1, 101, QStringLiteral("1"));
    ASSERT_TRUE(parcial(chk, QStringLiteral("30,00")).feito);
    EXPECT_EQ(caixa().formatado(), QStringLiteral("130,00"));
    EXPECT_EQ(faltas(), QStringList());

    const Mesas::Resultado cozinha = Mesas::cancelarPedido(banco(), t, Mesas::lerPedido(banco(), primeiraLinha(chk)).value());
    ASSERT_TRUE(cozinha.feito) << cozinha.mensagem.toStdString();
    EXPECT_EQ(cozinha.mensagem, Mesas::kMsgPedidoDevolvido.arg(QStringLiteral("30,00")));
    EXPECT_EQ(pago(chk), Dinheiro());
    EXPECT_EQ(caixa().formatado(), QStringLiteral("100,00"));
    EXPECT_EQ(faltas(), QStringList());
    const Mesas::Resultado livre = Mesas::cancelar(banco(), t, *Mesas::lerMesa(banco(), 1));
    ASSERT_TRUE(livre.feito) << livre.mensagem.toStdString();
    EXPECT_EQ(livre.mensagem, Mesas::kMsgCancelamentoEfetuado);

    // Closed with F10, the account's lines stay with it.
    const qint64 fechadaChk = ocupar(1, 101, QStringLiteral("1"));
    ASSERT_TRUE(parcial(fechadaChk, QStringLiteral("30,00")).feito);
    // The table has its dish: it is not cancelled.
    EXPECT_EQ(Mesas::cancelar(banco(), t, *Mesas::lerMesa(banco(), 1)).mensagem, Mesas::kMsgCancelarComConsumo);
    const Consumos::Resultado fechada = Consumos::fecharConta(banco(), t, 1, fechadaChk, taxa, false);
    ASSERT_TRUE(fechada.feito) << fechada.mensagem.toStdString();
    EXPECT_EQ(fechada.valor.formatado(), QStringLiteral("24,89"));
    EXPECT_EQ(caixa().formatado(), QStringLiteral("154,89"));
    EXPECT_EQ(Mesas::cancelarPedido(banco(), t, Mesas::lerPedido(banco(), primeiraLinha(fechadaChk)).value()).mensagem, Mesas::kMsgPedidoContaFechada);
    EXPECT_EQ(faltas(), QStringList());

    // Table 2: 30,00 paid, then its dish gone as an earlier version let the
    // kitchen do.
    const qint64 outra = ocupar(2, 101, QStringLiteral("1"));
    ASSERT_TRUE(parcial(outra, QStringLiteral("30,00")).feito);
    banco().executar(QStringLiteral("DELETE FROM CONSUMO WHERE ID_CHECK_IN = ?"), {outra});
    // A cash of 20,00 cannot give 30,00 back: the table stays as it is.
    ASSERT_TRUE(Caixa::operar(banco(), Caixa::Operacao::Retirar, MeioCaixa::Dinheiro, QStringLiteral("164,89"),
                              QStringLiteral("SANGRIA"))
                    .feito);
    Mesas::Resultado r = Mesas::cancelar(banco(), t, *Mesas::lerMesa(banco(), 2));
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.mensagem, Mesas::kMsgCancelarSemDevolver.arg(QStringLiteral("30,00"), TextosCaixa::SaldoInsuficiente));
    EXPECT_EQ(Mesas::lerMesa(banco(), 2)->status, QStringLiteral("O"));
    EXPECT_EQ(pago(outra).formatado(), QStringLiteral("30,00"));
    EXPECT_EQ(caixa().formatado(), QStringLiteral("20,00"));
    EXPECT_EQ(faltasCaixaDasContas(banco()), QStringList());
    // With the cash to pay it: the table is freed and the money given back.
    ASSERT_TRUE(Caixa::operar(banco(), Caixa::Operacao::Adicionar, MeioCaixa::Dinheiro, QStringLiteral("15,00"),
                              QStringLiteral("TROCO"))
                    .feito);
    r = Mesas::cancelar(banco(), t, *Mesas::lerMesa(banco(), 2));
    ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, Mesas::kMsgCancelamentoDevolvido.arg(QStringLiteral("30,00")));
    EXPECT_EQ(Mesas::lerMesa(banco(), 2)->status, QStringLiteral("L"));
    EXPECT_EQ(pago(outra), Dinheiro());
    EXPECT_EQ(caixa().formatado(), QStringLiteral("5,00"));
    EXPECT_EQ(faltas(), QStringList());
    // Without an open shift nothing is given back, nor cancelled.
    const qint64 terceira = ocupar(3, 101, QStringLiteral("1"));
    ASSERT_TRUE(parcial(terceira, QStringLiteral("1,00")).feito);
    banco().executar(QStringLiteral("DELETE FROM CONSUMO WHERE ID_CHECK_IN = ?"), {terceira});
    banco().executar(QStringLiteral("UPDATE CAIXA SET DATA_FECHA = CURRENT_DATE WHERE DATA_FECHA IS NULL"));
    r = Mesas::cancelar(banco(), t, *Mesas::lerMesa(banco(), 3));
    EXPECT_EQ(r.mensagem, Mesas::kMsgCancelarSemDevolver.arg(QStringLiteral("1,00"), TextosCaixa::SemCaixaUnico));
    EXPECT_EQ(Mesas::lerMesa(banco(), 3)->status, QStringLiteral("O"));
    EXPECT_EQ(faltasCaixaDasContas(banco()), QStringList());
}

// Money taken on an account against the shift's closing, each side holding
// its transaction while the other runs: the money lands in the shift before
// it closes, or is refused with nothing written; never in a closed shift
// without its row, never a row without its cash.
TEST_F(CaixaMesasServidor, DinheiroDaMesaContraOFechamentoDoCaixa)
{
    if (semServidor())
        return;
    struct Caso {
        const char *nome;
        QString operacao;
        QString feito;           // the account operation's line when it lands first
        Dinheiro entra;          // what it moves in the cash
    };
    const Caso casos[] = {
        {"pagamento parcial", QStringLiteral("parcial"), QStringLiteral("pago=15,00"), Dinheiro::deReais(15)},
        {"conta fechada", QStringLiteral("fecharconta"), QStringLiteral("fechada=22,00"), Dinheiro::deReais(22)},
        {"mesa cancelada", QStringLiteral("cancelarmesa"), QStringLiteral("cancelada|") + Mesas::kMsgCancelamentoDevolvido.arg(QStringLiteral("5,00")),
         Dinheiro::deReais(-5)},
    };
    qint64 mesa = 0;
    for (const Caso &c : casos) {
        for (const bool contaPrimeiro : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (contaPrimeiro ? ", a conta segura" : ", o fechamento segura"));
            mesa = mesa % 4 + 1;
            abrirTurno(QStringLiteral("100"));
            const qint64 chk = ocupar(mesa, 103, QStringLiteral("2")); // 22,00
            if (c.operacao == QLatin1String("cancelarmesa")) {
                ASSERT_TRUE(parcial(chk, QStringLiteral("5,00")).feito);
                banco().executar(QStringLiteral("DELETE FROM CONSUMO WHERE ID_CHECK_IN = ?"), {chk});
            }
            const Dinheiro antes = caixa();
            const Dinheiro pagoAntes = pago(chk);
            const QString arg = c.operacao == QLatin1String("parcial") ? QStringLiteral("%1,1500,0,0").arg(mesa)
                                                                       : QStringLiteral("%1,0,0").arg(mesa);
            const Mesa conta{c.operacao, arg, {}};
            const Mesa fechamento{QStringLiteral("fecharcaixa"), kIp, {}};
            const Disputa d = contaPrimeiro ? disputar(conta, fechamento) : disputar(fechamento, conta);
            EXPECT_TRUE(d.segurou);
            const QStringList daConta = contaPrimeiro ? d.primeira : d.segunda;
            const QStringList doCaixa = contaPrimeiro ? d.segunda : d.primeira;
            EXPECT_EQ(doCaixa, QStringList{QStringLiteral("fechado")});
            EXPECT_FALSE(turnoAberto());
            const Dinheiro fechado =
                banco().ler(QStringLiteral("SELECT FIRST 1 ATUAL FROM CAIXA ORDER BY ID_CAIXA DESC")).dinheiro(QStringLiteral("ATUAL"));
            if (contaPrimeiro) {
                EXPECT_EQ(daConta, QStringList{c.feito});
                EXPECT_EQ(fechado.formatado(), (antes + c.entra).formatado());
                // The closing total counts it.
                EXPECT_EQ(banco().ler(QStringLiteral("SELECT FIRST 1 VALOR_FECHA FROM CAIXA ORDER BY ID_CAIXA DESC"))
                              .dinheiro(QStringLiteral("VALOR_FECHA"))
                              .formatado(),
                          fechado.formatado());
            } else {
                const QString semCaixa = c.operacao == QLatin1String("cancelarmesa")
                                             ? Mesas::kMsgCancelarSemDevolver.arg(QStringLiteral("5,00"), TextosCaixa::SemCaixaUnico)
                                             : TextosCaixa::SemCaixaUnico;
                EXPECT_EQ(daConta, QStringList{QStringLiteral("recusa|") + semCaixa});
                EXPECT_EQ(fechado.formatado(), antes.formatado());
                EXPECT_EQ(pago(chk).formatado(), pagoAntes.formatado());
                EXPECT_EQ(Mesas::lerMesa(banco(), mesa)->status, QStringLiteral("O"));
            }
            liberar(mesa);
            EXPECT_EQ(faltas(), QStringList());
        }
    }
}

// Money taken on an account against a kitchen cancellation of its lines, in
// both orders: whichever lands second sees what the first did, and the
// account's payments never pass what it still totals.
TEST_F(CaixaMesasServidor, DinheiroDaMesaContraOCancelamentoNaCozinha)
{
    if (semServidor())
        return;
    abrirTurno(QStringLiteral("100"));
    struct Caso {
        const char *nome;
        QString operacao, argumento;
        bool contaPrimeiro;
        QString conta, cozinha;   // the lines each printed
        const char *caixaDepois;
        const char *pagoDepois;
    };
    // Two lines of 10,00 (22,00 with the fee); without one, 10,00 without
    // the fee (what stays paid after the kitchen's cancellation).
    const Caso casos[] = {
        {"pagamento segura", QStringLiteral("parcial"), QStringLiteral("%1,1500,0,0"), true, QStringLiteral("pago=15,00"),
         QStringLiteral("cancelado|") + Mesas::kMsgPedidoDevolvido.arg(QStringLiteral("5,00")), "110,00", "10,00"},
        {"cozinha segura", QStringLiteral("parcial"), QStringLiteral("%1,1500,0,0"), false,
         QStringLiteral("recusa|") + Consumos::kMsgParcialMaior, QStringLiteral("cancelado"), "110,00", "0,00"},
        {"fechamento segura", QStringLiteral("fecharconta"), QStringLiteral("%1,0,0"), true, QStringLiteral("fechada=22,00"),
         QStringLiteral("recusa|") + Mesas::kMsgPedidoContaFechada, "132,00", "22,00"},
        {"cozinha segura antes do fechamento", QStringLiteral("fecharconta"), QStringLiteral("%1,0,0"), false,
         QStringLiteral("fechada=11,00"), QStringLiteral("cancelado"), "143,00", "11,00"},
    };
    qint64 mesa = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ++mesa;
        const qint64 chk = ocupar(mesa, 103, QStringLiteral("1"));
        pedir(mesa, chk, 103, QStringLiteral("1"));
        const Mesa conta{c.operacao, c.argumento.arg(mesa), {}};
        const Mesa cozinha{QStringLiteral("cancelarpedido"), QStringLiteral("%1,0,0").arg(mesa), {}};
        const Disputa d = c.contaPrimeiro ? disputar(conta, cozinha) : disputar(cozinha, conta);
        EXPECT_TRUE(d.segurou);
        EXPECT_EQ(c.contaPrimeiro ? d.primeira : d.segunda, QStringList{c.conta});
        EXPECT_EQ(c.contaPrimeiro ? d.segunda : d.primeira, QStringList{c.cozinha});
        EXPECT_EQ(caixa().formatado(), QString::fromUtf8(c.caixaDepois));
        EXPECT_EQ(pago(chk).formatado(), QString::fromUtf8(c.pagoDepois));
        EXPECT_EQ(faltas(), QStringList());
    }
}
