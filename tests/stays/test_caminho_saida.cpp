// The road of a guest to the cash register: check-in, consumption at the
// bar, an advance over two means, the nights posted by the server, the
// check-out from the stay form through the payment screen with change, and
// the shift's balances and the stay's columns exact at the end. A night the
// server posted ahead by its own clock is charged to the guest who stays
// and not to the one who leaves, alike on every paper.
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/Telas.h"
#include "core/Diarias.h"
#include "finance/MovimentoFinanceiro.h"
#include "stays/Consumo.h"
#include "stays/Correcoes.h"
#include "stays/Entrada.h"
#include "stays/Extrato.h"
#include "stays/Pagamentos.h"
#include "stays/Saida.h"
#include "stays/UnitCadWalkIn.h"
#include "stays/UnitFormaPag.h"
#include "stays/UnitWalkIn.h"
#include "support/TelasTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QDate kHoje(2026, 3, 12);

Dinheiro reais(const char *t) { return Dinheiro::deTextoOuErro(QString::fromUtf8(t)); }

class CaminhoSaida : public TelasTeste {
protected:
    void TearDown() override
    {
        Telas::liberarTodas();
        CadWalkIn::fecharConta = nullptr;
        CadWalkIn::abrirExtrato = nullptr;
        Relogio::liberar();
        TelasTeste::TearDown();
    }

    // An open shift of `dia` with nothing in it.
    qint64 turnoVazio(const QDate &dia)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, ATUAL, VALOR_ABERT) "
                                  "VALUES (?, '06:00', 'ADMIN', 0, 0) RETURNING ID_CAIXA"),
                   {dia})
            .toLongLong();
    }

    // A stay in room `numero` at 200,00 a night for two guests, in since two
    // days before `dia` at 14:00 and leaving on `dia`, with its first
    // `noites` nights.
    qint64 estadiaDeDuasNoites(const QDate &dia, const QString &numero, int noites)
    {
        ConexaoBanco &b = banco();
        if (m_cliente == 0)
            m_cliente = b.valor(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, CNPJ_CPF) "
                                               "VALUES ('JOÃO D''ÁVILA', 'F', '') RETURNING ID_CLIENTE"))
                            .toLongLong();
        const qint64 uh = b.valor(QStringLiteral("INSERT INTO UH (NUMERO, SITUACAO) VALUES (?, 'O') RETURNING ID_UH"),
                                  {numero})
                              .toLongLong();
        const qint64 id = b.valor(QStringLiteral("INSERT INTO WALK_IN (DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, "
                                                 "HORA_SAIDA, ID_CLIENTE, ID_UH, QTD_ADULTOS, VALOR_DIARIA, BAIXA) "
                                                 "VALUES (?, '14:00', ?, '12:00', ?, ?, 2, 200, 'N') RETURNING ID_WALK_IN"),
                                  {dia.addDays(-2), dia, m_cliente, uh})
                              .toLongLong();
        for (int n = 0; n < noites; ++n)
            b.executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, 200, 2)"),
                       {id, dia.addDays(n - 2)});
        b.executar(QStringLiteral("INSERT INTO HOSPEDE (ID_ENTRADA, NOME) VALUES (?, 'JOÃO D''ÁVILA')"), {id});
        return id;
    }

    // The check-out of a stay of nights alone, as the clerk does it from the
    // stay form in check-out mode: the form shows `noites` nights worth
    // `valor`, so do the question and the payment screen, where it is paid
    // in cash; the statement is opened before the check-out and after it.
    // What each statement shows: its night lines ("dd/MM value
    // description"), then its nights' total and its total.
    QList<QStringList> sairPeloFormulario(qint64 id, int noites, const QString &valor)
    {
        QList<QStringList> extratos;
        CadWalkIn::abrirExtrato = [&](qint64 entrada, CadWalkIn::Extrato, const QDateTime &momento) {
            const auto x = ExtratoConta::montar(DM->Conexao, entrada, QString(),
                                                momento.isValid() ? momento : Relogio::agora());
            ASSERT_TRUE(x.has_value());
            QStringList linhas;
            for (const ExtratoConta::LinhaExtrato &l : x->linhas)
                if (l.noite)
                    linhas << l.data.toString(QStringLiteral("dd/MM")) + QLatin1Char(' ') + l.total.formatado()
                                  + QLatin1Char(' ') + l.descricao;
            extratos << (linhas << x->diarias.formatado() << x->total.formatado());
        };
        CadWalkIn::fecharConta = [](TFrmCadWalkIn &f) { FormaPag::fecharConta(f); };
        Telas::interceptar<TFrmFormaPag>([&](TFrmFormaPag *t) {
            EXPECT_EQ(t->lblRestante->text(), QStringLiteral("R$ ") + valor);
            t->edtDinheiro->setText(valor);
            t->btnConfirmarClick();
            return t->result();
        });
        Telas::interceptar<TFrmCadWalkIn>([&](TFrmCadWalkIn *f) {
            f->show();
            EXPECT_EQ(f->lblQtdDiarias->text(), QString::number(noites));
            EXPECT_EQ(f->lblTotalDiarias->text(), valor);
            EXPECT_EQ(f->lblValor->text(), valor);
            f->btnExtratoConta->click();
            f->btnFecharConta->click();
            return f->result();
        });
        msg->esperar(QStringLiteral("---TOTAL---\rValor Total da Estadia: R$ %1\rPagamento Adiantado: R$ 0,00\r"
                                    "Despesas e Consumos Pagos: R$0,00\r\rConfirmar Saída de Hóspede?\r"
                                    "Valor Restante a ser Recebido é de ::: R$ %1 :::")
                         .arg(valor),
                     Mensagem::Sim)
            .esperar(QStringLiteral("Deseja Registrar a Emissão da Nota Fiscal Manual?"), Mensagem::Nao)
            .esperar(QStringLiteral("Saída de Hóspede Realizada com Sucesso! Deseja Imprimir o Extrato de Conta ou o "
                                    "Cupom Fiscal?"),
                     Mensagem::Sim);
        ListaEstadias::abrir({QStringLiteral("Saída"), QStringLiteral("SIM"), id, 0, false},
                             [](TFrmWalkIn &lista) { Telas::abrir<TFrmCadWalkIn>(FrmCadWalkIn, &lista); });
        EXPECT_EQ(msg->pendentes(), 0);
        CadWalkIn::abrirExtrato = nullptr;
        return extratos;
    }

    // "dd/MM" of each night row of a stay.
    QStringList datasDasNoites(qint64 id)
    {
        QStringList r;
        for (const Linha &l : banco().lerTodas(
                 QStringLiteral("SELECT DATA FROM OCUPACAO WHERE ID_ENTRADA = ? ORDER BY DATA"), {id}))
            r << l.data(QStringLiteral("DATA")).toString(QStringLiteral("dd/MM"));
        return r;
    }

    // "stay|nights|total" of each stay the financial movement of the period
    // counts.
    QStringList movimentoHospedagem(const MovimentoFinanceiro::Periodo &p)
    {
        QStringList r;
        for (const MovimentoFinanceiro::Movimento &m : MovimentoFinanceiro::lerEntradas(banco(), p))
            if (m.origem == MovimentoFinanceiro::Origem::Hospedagem)
                r << m.identificador + QLatin1Char('|') + m.diarias.formatado() + QLatin1Char('|')
                         + m.total().formatado();
        return r;
    }

    qint64 m_cliente = 0;
};

TEST_F(CaminhoSaida, EntradaConsumoAdiantamentoSaidaECaixa)
{
    ConexaoBanco &b = banco();
    Relogio::definir(QDateTime(kHoje, QTime(13, 0)));
    const qint64 turno = b.valor(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, ATUAL, "
                                                "VALOR_ABERT) VALUES (?, '07:00', 'ADMIN', 50, 50) RETURNING ID_CAIXA"),
                                 {kHoje})
                             .toLongLong();
    const qint64 tipo = b.valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV, P1, P2, P1MIN, P2MIN) "
                                               "VALUES ('LUXO', 'LX', 100, 150, 80, 120) RETURNING ID_TIPO_UH"))
                            .toLongLong();
    const qint64 uh = b.valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO) VALUES (?, '101') RETURNING ID_UH"),
                              {tipo})
                          .toLongLong();
    const qint64 cliente = b.valor(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, CNPJ_CPF) "
                                                  "VALUES ('JOÃO D''ÁVILA', 'F', '') RETURNING ID_CLIENTE"))
                               .toLongLong();

    // Check-in: two persons at the type's rate, two nights expected.
    Entrada::Dados d;
    d.cliente = cliente;
    d.nomeCliente = QStringLiteral("JOÃO D'ÁVILA");
    d.uh = uh;
    d.numeroUH = QStringLiteral("101");
    d.tipoUH = tipo;
    d.pessoas = QStringLiteral("2");
    d.dataEntrada = kHoje;
    d.horaEntrada = QTime(13, 0);
    d.dataSaida = kHoje.addDays(2);
    d.horaSaida = QTime(12, 0);
    d.diaria = QStringLiteral("150,00");
    d.valorDiariaPadrao = reais("150,00");
    d.valorMin = reais("120,00");
    const Entrada::Verificacao v = Entrada::verificar(DM->Conexao, d, Entrada::Regras::atuais(), Relogio::agora(),
                                                      [](const QString &) { return true; });
    ASSERT_TRUE(v.ok()) << (v.recusa ? v.recusa->mensagem.toStdString() : std::string("abandonada"));
    const Entrada::Gravacao g = Entrada::incluir(DM->Conexao, d, QStringLiteral("ADMIN"));
    ASSERT_FALSE(g.recusa.has_value()) << g.recusa->mensagem.toStdString();
    const qint64 id = g.idEntrada;

    // Three beers at the bar with its 10% fee: 33,00.
    const qint64 bar = b.valor(QStringLiteral("INSERT INTO PDV (DESCRICAO, TAXA) VALUES ('BAR', 10) RETURNING ID_PDV"))
                           .toLongLong();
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
    ASSERT_FALSE(Consumo::incluir(DM->Conexao, id, QStringLiteral("101"), l).recusa.has_value());

    // An advance of 100,00: 60,00 in cash and 40,00 on Visa credit.
    Pagamentos::Valores adiantamento;
    adiantamento[MeioCaixa::Dinheiro] = reais("60,00");
    adiantamento[MeioCaixa::CreditoVisa] = reais("40,00");
    b.emTransacao([&] { Pagamentos::lancar(b, id, adiantamento, true); });

    // The server posts the second night two days later.
    b.executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES (?)"), {kHoje});
    Relogio::definir(QDateTime(kHoje.addDays(2), QTime(11, 0)));
    EXPECT_EQ(Diarias::lancar(banco(), kHoje.addDays(2)).noites, 1);

    // Check-out from the stay form: 300,00 of nights + 33,00 - 100,00 = 233,00;
    // the guest hands over 250,00 in cash and takes 17,00 of change.
    CadWalkIn::fecharConta = [](TFrmCadWalkIn &f) { FormaPag::fecharConta(f); };
    QString troco;
    Telas::interceptar<TFrmFormaPag>([&](TFrmFormaPag *t) {
        EXPECT_EQ(t->lblRestante->text(), QStringLiteral("R$ 233,00"));
        t->edtDinheiro->setText(QStringLiteral("250,00"));
        troco = t->lblTroco->text();
        t->btnConfirmarClick();
        return t->result();
    });
    int formulario = -1;
    Telas::interceptar<TFrmCadWalkIn>([&](TFrmCadWalkIn *f) {
        f->show();
        f->btnFecharConta->click();
        formulario = f->result();
        return f->result();
    });
    msg->esperar(QStringLiteral("---TOTAL---\rValor Total da Estadia: R$ 333,00\rPagamento Adiantado: R$ 100,00\r"
                                "Despesas e Consumos Pagos: R$0,00\r\rConfirmar Saída de Hóspede?\r"
                                "Valor Restante a ser Recebido é de ::: R$ 233,00 :::"),
                 Mensagem::Sim)
        .esperar(QStringLiteral("Deseja Registrar a Emissão da Nota Fiscal Manual?"), Mensagem::Nao)
        .esperar(QStringLiteral("Saída de Hóspede Realizada com Sucesso! Deseja Imprimir o Extrato de Conta ou o "
                                "Cupom Fiscal?"),
                 Mensagem::Nao);
    ListaEstadias::abrir({QStringLiteral("Saída"), QStringLiteral("SIM"), id, 0, false},
                         [](TFrmWalkIn &lista) { Telas::abrir<TFrmCadWalkIn>(FrmCadWalkIn, &lista); });
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(troco, QStringLiteral("TROCO: R$ 17,00"));
    EXPECT_EQ(formulario, int(QDialog::Accepted));

    // The shift: 50,00 opening + 60,00 advance + 233,00 at check-out in cash,
    // 40,00 on Visa credit; nothing else moved.
    const Linha c = b.ler(QStringLiteral("SELECT ATUAL, ATUAL_CARTAO, ATUAL_DEBVISA, ATUAL_MASTER, ATUAL_DEBMASTER, "
                                         "ATUAL_HIPER, ATUAL_CHEQUE, ATUAL_NOTAS FROM CAIXA WHERE ID_CAIXA = ?"),
                          {turno});
    EXPECT_EQ(c.dinheiro(QStringLiteral("ATUAL")), reais("343,00"));
    EXPECT_EQ(c.dinheiro(QStringLiteral("ATUAL_CARTAO")), reais("40,00"));
    for (const char *col : {"ATUAL_DEBVISA", "ATUAL_MASTER", "ATUAL_DEBMASTER", "ATUAL_HIPER", "ATUAL_CHEQUE",
                            "ATUAL_NOTAS"})
        EXPECT_EQ(c.dinheiro(QString::fromLatin1(col)), Dinheiro()) << col;

    // The stay: closed, paid 293,00 in cash and 40,00 by Visa = 333,00.
    const Linha w = b.ler(QStringLiteral("SELECT BAIXA, DINHEIRO, VISA, ADIANTADO, NOTA, FORMA_PAG, USUARIO, DATA_SAIDA "
                                         "FROM WALK_IN WHERE ID_WALK_IN = ?"),
                          {id});
    EXPECT_EQ(w.texto(QStringLiteral("BAIXA")), QStringLiteral("S"));
    EXPECT_EQ(w.dinheiro(QStringLiteral("DINHEIRO")), reais("293,00"));
    EXPECT_EQ(w.dinheiro(QStringLiteral("VISA")), reais("40,00"));
    EXPECT_EQ(w.dinheiro(QStringLiteral("ADIANTADO")), reais("100,00"));
    EXPECT_EQ(w.dinheiro(QStringLiteral("NOTA")), Dinheiro());
    EXPECT_EQ(w.texto(QStringLiteral("FORMA_PAG")), QStringLiteral("Diversas"));
    EXPECT_EQ(w.texto(QStringLiteral("USUARIO")), QStringLiteral("ADMIN"));
    EXPECT_EQ(w.data(QStringLiteral("DATA_SAIDA")), kHoje.addDays(2));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH WHERE ID_ENTRADA = ? AND PAGO = 'N'"), {id}), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM HOSPEDE WHERE ID_ENTRADA = ? AND BAIXA = 'N'"), {id}), 0);
    EXPECT_EQ(b.ler(QStringLiteral("SELECT SITUACAO FROM UH WHERE ID_UH = ?"), {uh}).texto(QStringLiteral("SITUACAO")),
              QStringLiteral("M"));
    EXPECT_EQ(logs().last(),
              QStringLiteral("ADMIN|Registrou Saída de Hóspede -> Código %1 (JOÃO D'ÁVILA - 101 / LX)").arg(id));
}

// The server workstation's clock runs ten minutes ahead: at 23:50 it posts
// the night of the day that is still going on. A guest leaving at 23:55 pays
// the two nights he stayed, on the stay form, the question, the payment
// screen, the statement before and after, and the financial movement; the
// night not stayed leaves with the stay. A guest who stays has that night
// once, and the next posting adds only the night after it.
TEST_F(CaminhoSaida, NoiteLancadaAdiantadaPeloServidorSoParaQuemFica)
{
    ConexaoBanco &b = banco();
    const QDate dia = kHoje; // the day the server posts ahead of its end
    Relogio::definir(QDateTime(dia, QTime(23, 50)));
    const qint64 turno = turnoVazio(dia);
    // Two stays since two days ago, their two nights posted.
    const qint64 sai = estadiaDeDuasNoites(dia, QStringLiteral("101"), 2);
    const qint64 fica = estadiaDeDuasNoites(dia, QStringLiteral("102"), 2);
    b.executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES (?)"), {dia});
    // The server, whose clock already reads the next day, posts.
    EXPECT_EQ(Diarias::lancar(b, dia.addDays(1)).noites, 2);
    EXPECT_EQ(datasDasNoites(sai), (QStringList{QStringLiteral("10/03"), QStringLiteral("11/03"), QStringLiteral("12/03")}));

    // 23:55 on this workstation: the guest of 101 leaves. The statement
    // before the check-out and the one after it (its receipt prints the
    // same figures) show his two nights.
    Relogio::definir(QDateTime(dia, QTime(23, 55)));
    const QStringList extrato{QStringLiteral("10/03 200,00 DIÁRIA (2 HÓSPEDE(S))"),
                              QStringLiteral("11/03 200,00 DIÁRIA (2 HÓSPEDE(S))"), QStringLiteral("400,00"),
                              QStringLiteral("400,00")};
    EXPECT_EQ(sairPeloFormulario(sai, 2, QStringLiteral("400,00")), (QList<QStringList>{extrato, extrato}));
    EXPECT_EQ(b.ler(QStringLiteral("SELECT BAIXA FROM WALK_IN WHERE ID_WALK_IN = ?"), {sai}).texto(QStringLiteral("BAIXA")),
              QStringLiteral("S"));
    EXPECT_EQ(datasDasNoites(sai), (QStringList{QStringLiteral("10/03"), QStringLiteral("11/03")}));
    EXPECT_EQ(b.ler(QStringLiteral("SELECT ATUAL FROM CAIXA WHERE ID_CAIXA = ?"), {turno}).dinheiro(QStringLiteral("ATUAL")),
              reais("400,00"));
    // The night taken off is told in the log: the stay, the night, its value.
    EXPECT_TRUE(logs().contains(
        QStringLiteral("ADMIN|Retirou Diária não Utilizada na Saída -> Código %1 (12/03/2026 - R$ 200,00)").arg(sai)))
        << logs().join(QLatin1Char('\n')).toStdString();

    // The guest of 102 stays: the night posted ahead is his, once; the
    // server's next posting adds only the following night.
    EXPECT_EQ(Diarias::lancar(b, dia.addDays(2)).noites, 1);
    EXPECT_EQ(datasDasNoites(fica), (QStringList{QStringLiteral("10/03"), QStringLiteral("11/03"), QStringLiteral("12/03"),
                                         QStringLiteral("13/03")}));
    // He leaves late on the 14th; the desk charges that day with a night of
    // its own, which the check-out keeps whatever its date.
    const QDateTime saida(dia.addDays(2), QTime(10, 0));
    Relogio::definir(saida);
    const std::optional<Correcoes::Estadia> corrigida = Correcoes::ler(b, fica);
    ASSERT_TRUE(corrigida.has_value());
    ASSERT_TRUE(Correcoes::incluirNoite(b, *corrigida, saida.date(), QStringLiteral("150,00"), saida.date()).feito);
    const Saida::Conta conta = Saida::calcular(b, fica, saida);
    EXPECT_EQ(conta.noites, 5);
    EXPECT_EQ(conta.restante, reais("950,00"));
    Saida::Fechamento f;
    f.idEntrada = fica;
    f.restante = conta.restante;
    f.saida = saida;
    f.usuario = QStringLiteral("ADMIN");
    f.pagamento.valores[MeioCaixa::Dinheiro] = reais("950,00");
    ASSERT_TRUE(Saida::confirmar(b, f).fechada());
    EXPECT_EQ(datasDasNoites(fica).size(), 5);

    // The financial movement counts what each stay paid, nights and all.
    EXPECT_EQ(movimentoHospedagem({QDateTime(dia, QTime(0, 0)), QDateTime(dia.addDays(2), QTime(23, 59, 59))}),
              (QStringList{QString::number(sai) + QStringLiteral("|400,00|400,00"),
                           QString::number(fica) + QStringLiteral("|950,00|950,00")}));
}

// The server workstation has not posted the night that ended yet: its
// program opened after the guest left, or its clock runs behind. A guest in
// since two days ago at 14:00 who leaves this morning pays the two nights he
// stayed, alike on the stay form, the question, the payment screen, the
// statement before and after, the financial movement and the stay's nights:
// the check-out posts the missing night as the server would, and the
// server's posting then passes over it. A guest who stays receives that
// night from the posting, once.
TEST_F(CaminhoSaida, NoiteAindaNaoLancadaECobradaPelaSaida)
{
    ConexaoBanco &b = banco();
    const QDate dia = kHoje; // the departure's day
    const qint64 turno = turnoVazio(dia);
    // Two stays since two days ago with their arrival night; yesterday's
    // posting had nothing to add to them.
    const qint64 sai = estadiaDeDuasNoites(dia, QStringLiteral("101"), 1);
    const qint64 fica = estadiaDeDuasNoites(dia, QStringLiteral("102"), 1);
    b.executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES (?)"), {dia.addDays(-1)});
    // "dd/MM valor pessoas" of each night row.
    const auto noites = [&](qint64 id) {
        QStringList r;
        for (const Linha &l : b.lerTodas(QStringLiteral("SELECT DATA, VALOR, QTD FROM OCUPACAO WHERE ID_ENTRADA = ? "
                                                        "ORDER BY DATA"),
                                         {id}))
            r << l.data(QStringLiteral("DATA")).toString(QStringLiteral("dd/MM")) + QLatin1Char(' ')
                     + l.dinheiro(QStringLiteral("VALOR")).formatado() + QLatin1Char(' ') + l.texto(QStringLiteral("QTD"));
        return r;
    };
    const QStringList duasNoites{QStringLiteral("10/03 200,00 2"), QStringLiteral("11/03 200,00 2")};

    // 07:00 on this workstation: the guest of 101 leaves. The statement
    // before the check-out and the one after it (its receipt prints the
    // same figures) show his two nights.
    Relogio::definir(QDateTime(dia, QTime(7, 0)));
    const QStringList extrato{QStringLiteral("10/03 200,00 DIÁRIA (2 HÓSPEDE(S))"),
                              QStringLiteral("11/03 200,00 DIÁRIA (2 HÓSPEDE(S))"), QStringLiteral("400,00"),
                              QStringLiteral("400,00")};
    EXPECT_EQ(sairPeloFormulario(sai, 2, QStringLiteral("400,00")), (QList<QStringList>{extrato, extrato}));
    EXPECT_EQ(noites(sai), duasNoites);
    EXPECT_EQ(b.ler(QStringLiteral("SELECT ATUAL FROM CAIXA WHERE ID_CAIXA = ?"), {turno}).dinheiro(QStringLiteral("ATUAL")),
              reais("400,00"));

    // The server posts at 08:00: the night of 102 only; 101 keeps the night
    // the check-out posted, once.
    Relogio::definir(QDateTime(dia, QTime(8, 0)));
    const Diarias::Postagem postagem = Diarias::lancar(b, dia);
    EXPECT_TRUE(postagem.registrada);
    EXPECT_EQ(postagem.noites, 1);
    EXPECT_EQ(noites(sai), duasNoites);
    EXPECT_EQ(noites(fica), duasNoites);

    // The financial movement counts what the stay paid, nights and all.
    EXPECT_EQ(movimentoHospedagem({QDateTime(dia, QTime(0, 0)), QDateTime(dia, QTime(23, 59, 59))}),
              QStringList{QString::number(sai) + QStringLiteral("|400,00|400,00")});
}

// The server workstation's clock ran two days ahead: on the 10th it posted
// the 12th, then its clock was set right. Two guests check in on the 10th
// at 14:00, after that posting, at 200,00 a night; the server posts the
// 11th on its day, which owes them nothing yet. The guest who leaves on the
// 12th at 07:00 pays the two nights he stayed, alike on the stay form, the
// question, the payment screen, the statement before and after, the
// financial movement and the stay's nights; the server's program, opened
// later that day, finds the 12th registered and posts nothing. The guest
// who stays receives the nights of the 11th and the 12th from the posting
// of the 13th, and leaving that day pays his three nights.
TEST_F(CaminhoSaida, DiaLancadoAdiantadoNaoTiraNoiteDeQuemChegouDepois)
{
    ConexaoBanco &b = banco();
    const QDate dia = kHoje; // the day posted two days ahead of its date
    b.executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES (?)"), {dia.addDays(-3)});
    const auto linhaNoite = [](const char *data) {
        return QString::fromLatin1(data) + QStringLiteral(" 200,00 DIÁRIA (2 HÓSPEDE(S))");
    };

    // 08:00 on the 10th: the server, its clock on the 12th, posts.
    Relogio::definir(QDateTime(dia.addDays(-2), QTime(8, 0)));
    EXPECT_TRUE(Diarias::lancar(b, dia).registrada);
    // 14:00: the two guests come.
    const qint64 sai = estadiaDeDuasNoites(dia, QStringLiteral("101"), 1);
    const qint64 fica = estadiaDeDuasNoites(dia, QStringLiteral("102"), 1);
    // The clock set right, the server posts the 11th on its day.
    Relogio::definir(QDateTime(dia.addDays(-1), QTime(8, 0)));
    const Diarias::Postagem onze = Diarias::lancar(b, dia.addDays(-1));
    EXPECT_TRUE(onze.registrada);
    EXPECT_EQ(onze.noites, 0);

    // 07:00 on the 12th: the guest of 101 leaves.
    Relogio::definir(QDateTime(dia, QTime(7, 0)));
    const qint64 turno = turnoVazio(dia);
    const QStringList duas{linhaNoite("10/03"), linhaNoite("11/03"), QStringLiteral("400,00"), QStringLiteral("400,00")};
    EXPECT_EQ(sairPeloFormulario(sai, 2, QStringLiteral("400,00")), (QList<QStringList>{duas, duas}));
    EXPECT_EQ(datasDasNoites(sai), (QStringList{QStringLiteral("10/03"), QStringLiteral("11/03")}));
    EXPECT_EQ(b.ler(QStringLiteral("SELECT ATUAL FROM CAIXA WHERE ID_CAIXA = ?"), {turno}).dinheiro(QStringLiteral("ATUAL")),
              reais("400,00"));
    // 08:00: the 12th is registered already; the server posts nothing.
    Relogio::definir(QDateTime(dia, QTime(8, 0)));
    EXPECT_FALSE(Diarias::lancar(b, dia).registrada);
    EXPECT_EQ(datasDasNoites(fica), QStringList{QStringLiteral("10/03")});

    // The 13th: the posting fills the two nights 102 lacks; leaving at
    // 10:00 the guest pays the three nights he stayed.
    Relogio::definir(QDateTime(dia.addDays(1), QTime(8, 0)));
    EXPECT_EQ(Diarias::lancar(b, dia.addDays(1)).noites, 2);
    const QStringList tres{QStringLiteral("10/03"), QStringLiteral("11/03"), QStringLiteral("12/03")};
    EXPECT_EQ(datasDasNoites(fica), tres);
    Relogio::definir(QDateTime(dia.addDays(1), QTime(10, 0)));
    const QStringList extratoTres{linhaNoite("10/03"), linhaNoite("11/03"), linhaNoite("12/03"),
                                  QStringLiteral("600,00"), QStringLiteral("600,00")};
    EXPECT_EQ(sairPeloFormulario(fica, 3, QStringLiteral("600,00")), (QList<QStringList>{extratoTres, extratoTres}));
    EXPECT_EQ(datasDasNoites(fica), tres);
    EXPECT_EQ(b.ler(QStringLiteral("SELECT ATUAL FROM CAIXA WHERE ID_CAIXA = ?"), {turno}).dinheiro(QStringLiteral("ATUAL")),
              reais("1.000,00"));

    // The financial movement counts what each stay paid, nights and all.
    EXPECT_EQ(movimentoHospedagem({QDateTime(dia, QTime(0, 0)), QDateTime(dia.addDays(1), QTime(23, 59, 59))}),
              (QStringList{QString::number(sai) + QStringLiteral("|400,00|400,00"),
                           QString::number(fica) + QStringLiteral("|600,00|600,00")}));
}

} // namespace
