// The road of a motel stay from the check-out form to the cash register:
// what the form shows, the statement printed from it, the check-out's
// question and payment screen, the receipt of the closed stay and the
// financial movement all carry one amount, to the cent. The cases are the
// ways the form could part from the charge: a statement printed a while
// after the form was opened, the "Pernoite" box clicked during the
// check-out, and a second night row added by the stay list's corrections
// (with the charge row's deletion refused).
#include "base/RelatorioPintura.h"
#include "base/Relogio.h"
#include "base/Telas.h"
#include "finance/MovimentoFinanceiro.h"
#include "stays/Correcoes.h"
#include "stays/UnitCadWalkIn.h"
#include "stays/UnitFormaPag.h"
#include "stays/UnitRelExtratoConta.h"
#include "stays/UnitWalkIn.h"
#include "support/TelasTeste.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

const QDate kHoje(2026, 3, 12);

Dinheiro reais(const char *t) { return Dinheiro::deTextoOuErro(QString::fromUtf8(t)); }

// Summary label -> printed value of a statement or receipt.
QMap<QString, QString> resumo(const Relatorio &r)
{
    QMap<QString, QString> m;
    for (const Relatorio::Banda &b : r.bandas())
        if (b.tipo == Relatorio::TipoBanda::Resumo || b.tipo == Relatorio::TipoBanda::TotalGeral)
            m[b.texto] = b.celulas.isEmpty() ? QString() : b.celulas.constLast().texto;
    return m;
}

struct CasoMotel {
    const char *nome;
    QDateTime chegada;
    const char *diaria;
    QDateTime formulario;           // the check-out form opened (its departure)
    // What happens to the stay before the form opens, and on the open form
    // before its statement is printed.
    std::function<void(ConexaoBanco &, qint64)> antes;
    std::function<void(TFrmCadWalkIn &)> noFormulario;
    const char *total;              // the stay with its consumption
    const char *valorNoite;         // the charge row after the check-out
    // The clock moves this many milliseconds at every reading, from
    // `formulario` on; the departure is then `saida`.
    qint64 passoMs = 0;
    QDateTime saida = {};
};

class CaminhoMotel : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        ConexaoBanco &b = banco();
        b.executar(QStringLiteral("UPDATE PARAMETROS SET MODO_MOTEL = 'S', TEMPO_INICIAL = '02:00:00', "
                                  "TOLERANCIA_SAIDA = '00:15:00', INICIO_PERNOITE = '20:00:00', "
                                  "TERMINO_PERNOITE = '12:00:00', DESCONSIDERAR_PERNOITE = '04:00:00', "
                                  "PERNOITE_DOMINGO = 'S', PERNOITE_SEGUNDA = 'S', PERNOITE_TERCA = 'S', "
                                  "PERNOITE_QUARTA = 'S', PERNOITE_QUINTA = 'S', PERNOITE_SEXTA = 'S', "
                                  "PERNOITE_SABADO = 'S', COMPROVANTE_PEQ = 'N'"));
        tParametros().recarregar();
        m_turno = b.valor(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, ATUAL, VALOR_ABERT) "
                                         "VALUES (?, '07:00', 'ADMIN', 50, 50) RETURNING ID_CAIXA"),
                          {kHoje.addDays(-1)})
                      .toLongLong();
        // P1 the initial two hours, P2 each additional hour, P3 the overnight.
        const qint64 tipo = b.valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV, P1, P2, P3) "
                                                   "VALUES ('SUITE', 'ST', 60, 15, 120) RETURNING ID_TIPO_UH"))
                                .toLongLong();
        m_uh = b.valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO, SITUACAO) VALUES (?, '7', 'O') "
                                      "RETURNING ID_UH"),
                       {tipo})
                   .toLongLong();
        m_produto = b.valor(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (DESCRICAO, VALOR) "
                                           "VALUES ('REFRIGERANTE', 10) RETURNING ID_P_S"))
                        .toLongLong();
        Telas::interceptar<TFrmVisualizaRelatorio>([this](TFrmVisualizaRelatorio *t) {
            previas << t->relatorio();
            return int(QDialog::Accepted);
        });
        Telas::interceptar<TFrmRelExtratoConta>([](TFrmRelExtratoConta *t) {
            t->rbTela->setChecked(true);
            t->btnImprimirClick();
            return int(QDialog::Accepted);
        });
        // The stay form's statements and check-out, as the program wires them.
        CadWalkIn::abrirExtrato = [](qint64 id, CadWalkIn::Extrato tipo, const QDateTime &saida) {
            ExtratoConta::abrir(id,
                                tipo == CadWalkIn::Extrato::Conferencia ? ExtratoConta::Tipo::Conferencia
                                                                        : ExtratoConta::Tipo::Saida,
                                saida);
        };
        CadWalkIn::fecharConta = [](TFrmCadWalkIn &f) { FormaPag::fecharConta(f); };
    }
    void TearDown() override
    {
        Telas::liberarTodas();
        CadWalkIn::abrirExtrato = nullptr;
        CadWalkIn::fecharConta = nullptr;
        Relogio::liberar();
        TelasTeste::TearDown();
    }

    // An open motel stay at `diaria` with its check-in's charge row and one
    // soft drink of 10,00.
    qint64 estadia(const QDateTime &chegada, const char *diaria)
    {
        ConexaoBanco &b = banco();
        const qint64 id = b.valor(QStringLiteral("INSERT INTO WALK_IN (DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, "
                                                 "HORA_SAIDA, ID_CLIENTE, ID_UH, QTD_ADULTOS, VALOR_DIARIA) "
                                                 "VALUES (?, ?, ?, ?, 1, ?, 1, ?) RETURNING ID_WALK_IN"),
                                  {chegada.date(), chegada.time(), chegada.date(), chegada.time(), m_uh,
                                   reais(diaria).paraBanco()})
                              .toLongLong();
        b.executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, ?, 1)"),
                   {id, chegada.date(), reais(diaria).paraBanco()});
        b.executar(QStringLiteral("INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT, TAXA, DATA, HORA, "
                                  "COMANDA, PAGO) VALUES (?, ?, 1, 10, 0, ?, ?, 0, 'N')"),
                   {id, m_produto, chegada.date(), chegada.time()});
        return id;
    }

    Dinheiro caixa()
    {
        return banco().ler(QStringLiteral("SELECT ATUAL FROM CAIXA WHERE ID_CAIXA = ?"), {m_turno})
            .dinheiro(QStringLiteral("ATUAL"));
    }

    // The road of one case: the check-out form opened on the stay, its
    // statement printed, the check-out paid in cash; then the closed stay's
    // statement and receipt, and its financial movement.
    void caminho(const CasoMotel &caso)
    {
        previas.clear();
        parametro(QStringLiteral("COMPROVANTE_PEQ"), QStringLiteral("N"));
        Relogio::definir(caso.formulario.addSecs(-600));
        const qint64 id = estadia(caso.chegada, caso.diaria);
        if (caso.antes)
            caso.antes(banco(), id);
        const Dinheiro caixaAntes = caixa();
        const QString total = QString::fromLatin1(caso.total);

        QString noFormulario, naTelaDePagamento;
        Telas::interceptar<TFrmFormaPag>([&](TFrmFormaPag *t) {
            naTelaDePagamento = t->lblRestante->text();
            t->edtDinheiro->setText(total);
            t->btnConfirmarClick();
            return t->result();
        });
        Telas::interceptar<TFrmCadWalkIn>([&](TFrmCadWalkIn *f) {
            f->show();
            if (caso.noFormulario)
                caso.noFormulario(*f);
            noFormulario = f->lblValor->text();
            f->btnExtratoConta->click();
            f->btnFecharConta->click();
            return f->result();
        });
        msg->esperar(QStringLiteral("---TOTAL---\rValor Total da Estadia: R$ %1\rPagamento Adiantado: R$ 0,00\r"
                                    "Despesas e Consumos Pagos: R$0,00\r\rConfirmar Saída de Hóspede?\r"
                                    "Valor Restante a ser Recebido é de ::: R$ %1 :::")
                         .arg(total),
                     Mensagem::Sim);
        Relogio::definir(caso.formulario, caso.passoMs);
        ListaEstadias::abrir({QStringLiteral("Saída"), QStringLiteral("SIM"), id, 0, false},
                             [](TFrmWalkIn &lista) { Telas::abrir<TFrmCadWalkIn>(FrmCadWalkIn, &lista); });
        EXPECT_EQ(msg->pendentes(), 0);

        // The form, the pre-statement printed from it, the payment screen.
        EXPECT_EQ(noFormulario, total);
        ASSERT_EQ(previas.size(), 1);
        EXPECT_EQ(previas[0].titulo(), QStringLiteral("Pré-Extrato de Conta"));
        EXPECT_EQ(resumo(previas[0]).value(QStringLiteral("VALOR TOTAL R$")), total);
        EXPECT_EQ(naTelaDePagamento, QStringLiteral("R$ ") + total);

        // The stay closed, paid and its charge row written once.
        const Linha w = banco().ler(QStringLiteral("SELECT BAIXA, DINHEIRO, DATA_SAIDA, HORA_SAIDA FROM WALK_IN "
                                                   "WHERE ID_WALK_IN = ?"),
                                    {id});
        EXPECT_EQ(w.texto(QStringLiteral("BAIXA")), QStringLiteral("S"));
        EXPECT_EQ(w.dinheiro(QStringLiteral("DINHEIRO")).formatado(), total);
        EXPECT_EQ(QDateTime(w.data(QStringLiteral("DATA_SAIDA")), w.hora(QStringLiteral("HORA_SAIDA"))),
                  caso.saida.isValid() ? caso.saida : caso.formulario);
        EXPECT_EQ(banco()
                      .ler(QStringLiteral("SELECT FIRST 1 VALOR FROM OCUPACAO WHERE ID_ENTRADA = ? ORDER BY ID_OCUPACAO"),
                           {id})
                      .dinheiro(QStringLiteral("VALOR"))
                      .formatado(),
                  QString::fromLatin1(caso.valorNoite));
        EXPECT_EQ((caixa() - caixaAntes).formatado(), total);

        // The closed stay's statement and receipt, printed later still.
        Relogio::avancar(2 * 3600);
        ExtratoConta::imprimirOculto(id, false);
        parametro(QStringLiteral("COMPROVANTE_PEQ"), QStringLiteral("S"));
        ExtratoConta::imprimirOculto(id, false);
        ASSERT_EQ(previas.size(), 3);
        EXPECT_EQ(previas[1].titulo(), QStringLiteral("Extrato de Conta"));
        EXPECT_EQ(resumo(previas[1]).value(QStringLiteral("VALOR TOTAL R$")), total);
        EXPECT_EQ(resumo(previas[2]).value(QStringLiteral("VALOR TOTAL R$")), total);

        // The financial movement: the closed stay's row, its money and its parts.
        int achadas = 0;
        for (const MovimentoFinanceiro::Movimento &m : MovimentoFinanceiro::lerEntradas(
                 banco(), {QDateTime(kHoje, QTime(0, 0)), QDateTime(kHoje, QTime(23, 59, 59))})) {
            if (m.origem != MovimentoFinanceiro::Origem::Hospedagem || m.identificador != QString::number(id))
                continue;
            ++achadas;
            EXPECT_EQ(m.total().formatado(), total);
            MovimentoFinanceiro::Quatro partes = m.diarias;
            partes += m.consumos;
            EXPECT_EQ(partes.formatado(), total);
        }
        EXPECT_EQ(achadas, 1);
    }

    qint64 m_turno = 0;
    qint64 m_uh = 0;
    qint64 m_produto = 0;
    QList<Relatorio> previas;
};

TEST_F(CaminhoMotel, FormularioExtratoSaidaReciboEMovimentoCobramOMesmo)
{
    const CasoMotel casos[] = {
        // 3 h 30 min at the initial rate when the form opens: 1 h 30 min past
        // the initial two hours, 1 hour plus 1 for 30 min over the tolerance,
        // 60,00 + 2 x 15,00. The statement printed an hour later is priced at
        // the form's departure, which the check-out charges.
        {"extrato uma hora depois do formulario", QDateTime(kHoje, QTime(12, 0)), "60,00",
         QDateTime(kHoje, QTime(15, 30)), nullptr, [](TFrmCadWalkIn &) { Relogio::avancar(3600); }, "100,00",
         "90,00"},
        // An overnight from 22:00 leaving at 11:30: the overnight rate alone.
        // Its "Pernoite" box cannot change the stay's rate during the check-out.
        {"pernoite clicado na saida", QDateTime(kHoje.addDays(-1), QTime(22, 0)), "120,00",
         QDateTime(kHoje, QTime(11, 30)), nullptr,
         [](TFrmCadWalkIn &f) {
             EXPECT_TRUE(f.chkPernoite->isVisibleTo(&f));
             EXPECT_TRUE(f.chkPernoite->isChecked());
             EXPECT_FALSE(f.chkPernoite->isEnabled());
             f.chkPernoite->click();
             EXPECT_EQ(f.edtDiaria->text(), QStringLiteral("120,00"));
         },
         "130,00", "120,00"},
        // A night of 30,00 added by the corrections beside the motel charge
        // of 90,00: the statement sums both rows, and so do the form and the
        // check-out.
        {"segunda linha de diaria", QDateTime(kHoje, QTime(12, 0)), "60,00", QDateTime(kHoje, QTime(15, 30)),
         [](ConexaoBanco &c, qint64 id) {
             const std::optional<Correcoes::Estadia> e = Correcoes::ler(c, id);
             ASSERT_TRUE(e.has_value());
             const Correcoes::Resultado r =
                 Correcoes::incluirNoite(c, *e, kHoje, QStringLiteral("30,00"), kHoje);
             ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
         },
         nullptr, "130,00", "90,00"},
        // The same added night, and "Excluir Diária" tried on the check-in's
        // charge row: refused, so the added night is never taken for the
        // charge row. Within the initial two hours the stay is charged
        // 60,00 + 30,00, never the motel charge over the added night alone.
        {"cobranca excluida recusada", QDateTime(kHoje, QTime(12, 0)), "60,00", QDateTime(kHoje, QTime(13, 30)),
         [](ConexaoBanco &c, qint64 id) {
             const std::optional<Correcoes::Estadia> e = Correcoes::ler(c, id);
             ASSERT_TRUE(e.has_value());
             ASSERT_TRUE(Correcoes::incluirNoite(c, *e, kHoje, QStringLiteral("30,00"), kHoje).feito);
             const QList<Correcoes::Noite> noites = Correcoes::noites(c, id);
             ASSERT_EQ(noites.size(), 2);
             const Correcoes::Resultado r = Correcoes::excluirNoite(c, *e, noites[0], true);
             EXPECT_FALSE(r.feito);
             EXPECT_EQ(r.mensagem,
                       QString::fromUtf8("Essa Diária não pode ser Excluída! É a Cobrança do Motel, Calculada na "
                                         "Saída do Hóspede. Para Alterar o Valor da Diária, utilize \"Alterar Valor "
                                         "da Diária\" na tela \"Movimentações\" (Central de UHs, botão direito na "
                                         "UH ocupada, \"-- Enviar o Hóspede para Outra UH\"). Nenhuma Diária foi "
                                         "Excluída."));
             EXPECT_EQ(Correcoes::noites(c, id).size(), 2);
         },
         nullptr, "100,00", "60,00"},
    };
    for (const CasoMotel &caso : casos) {
        SCOPED_TRACE(caso.nome);
        caminho(caso);
    }
}

// The check-out form reads its departure while the clock runs across
// midnight, a millisecond further at every reading. Whichever reading the
// departure falls on, its date and its time come from that one reading: the
// stay that arrived at 22:00 is charged to a moment the clock showed, never
// to the first second of the day (22 hours back: 360,00 instead of 60,00).
// The departure read at 23:59:59.999 is then charged the same on the form,
// its statement, the check-out, the receipt and the financial movement.
TEST_F(CaminhoMotel, SaidaLidaNaViradaDoDiaEUmSoMomento)
{
    const QDateTime chegada(kHoje, QTime(22, 0));
    const QDateTime meiaNoite(kHoje.addDays(1), QTime(0, 0));
    const QDateTime ultimoSegundo(kHoje, QTime(23, 59, 59));
    Relogio::definir(chegada.addSecs(3600));
    const qint64 id = estadia(chegada, "60,00");
    // The form opened and left, the clock started one millisecond earlier
    // each time; the first start whose departure is still the day before
    // read it at 23:59:59.999.
    int lidaNoUltimoMs = 0;
    for (int antes = 1; antes <= 15; ++antes) {
        SCOPED_TRACE(antes);
        QDateTime saida;
        QString valor;
        Telas::interceptar<TFrmCadWalkIn>([&](TFrmCadWalkIn *f) {
            f->show();
            saida = f->momentoSaida();
            valor = f->lblValor->text();
            return int(QDialog::Rejected);
        });
        Relogio::definir(meiaNoite.addMSecs(-antes), 1);
        ListaEstadias::abrir({QStringLiteral("Saída"), QStringLiteral("SIM"), id, 0, false},
                             [](TFrmWalkIn &lista) { Telas::abrir<TFrmCadWalkIn>(FrmCadWalkIn, &lista); });
        EXPECT_TRUE(saida == ultimoSegundo || saida == meiaNoite) << saida.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(valor, QStringLiteral("70,00"));
        if (saida == ultimoSegundo && lidaNoUltimoMs == 0)
            lidaNoUltimoMs = antes;
    }
    ASSERT_GT(lidaNoUltimoMs, 0);
    Telas::liberar(std::type_index(typeid(TFrmCadWalkIn)));

    caminho({"saida lida as 23:59:59.999", chegada, "60,00", meiaNoite.addMSecs(-lidaNoUltimoMs), nullptr, nullptr,
             "70,00", "60,00", 1, ultimoSegundo});
}

} // namespace
