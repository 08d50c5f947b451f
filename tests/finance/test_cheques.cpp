// The cheque register: the confirm chain, insert/alter/void with their rows
// and log texts, clearing and passing on, the filters (one statement joining
// the party by the cheque's kind), and the modes of the edit screen.
#include "base/Relogio.h"
#include "base/Telas.h"
#include "finance/Cheques.h"
#include "finance/UnitCadCheques.h"
#include "finance/UnitCheques.h"
#include "support/MensagensRoteiro.h"
#include "support/TelasTeste.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using Cheques::Filtro;

namespace {

// Source literals with accented letters (Á, º, ç) are UTF-8 bytes, so they are turned into QString
// here to compare equal with what the screens and the database return.
QString u8(const char *t) { return QString::fromUtf8(t); }
// The fixed day the clock is set to in SetUp, so new-cheque defaults, stored dates and "today" in
// clearing all equal this value.
const QDate kHoje(2026, 3, 5);

class ChequesTeste : public TelasTeste {
protected:
    // The clock is frozen at kHoje 10:00 after the base setup, so every default date taken from
    // Relogio during a test is kHoje.
    void SetUp() override
    {
        TelasTeste::SetUp();
        Relogio::definir(QDateTime(kHoje, QTime(10, 0)));
    }
    // Open screens are released before the clock and the base teardown, the reverse of the order
    // in which SetUp prepared them.
    void TearDown() override
    {
        Telas::liberarTodas();
        Relogio::liberar();
        TelasTeste::TearDown();
    }
    // Inserts a customer of person type 'F' with an empty CNPJ_CPF and hands back the id it was
    // given, so calls can be used inline as keys.
    qint64 cliente(qint64 id, const QString &nome)
    {
        banco().executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, CNPJ_CPF) VALUES (?, ?, 'F', '')"),
                         {id, nome});
        return id;
    }
    qint64 fornecedor(qint64 id, const QString &nome)
    {
        banco().executar(QStringLiteral("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME) VALUES (?, ?)"), {id, nome});
        return id;
    }
    // Writes the row directly, bypassing Cheques::confirmar, so no log line is produced. The
    // account is always '4567', the history 'H', and the predated date equals emission. A parte of
    // 0 stores NULL (no party); otherwise the id goes in as its decimal text. Returns the
    // generated COD_GERAL_CHEQUE.
    qint64 cheque(const QString &tipo, qint64 numero, const QString &valor, const QDate &emissao, qint64 parte = 0,
                  const QString &banco_ = QStringLiteral("ITAU"), const QString &titular = QString())
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO CHEQUE (ID_CONTA, ID_CHEQUE, BANCO, ID_FORNECEDOR_CLIENTE, VALOR, "
                                  "DATA_EMISSAO, PREDATADO, TIPO_CHEQUE, TITULAR, HISTORICO) VALUES "
                                  "('4567', ?, ?, ?, ?, ?, ?, ?, ?, 'H') RETURNING COD_GERAL_CHEQUE"),
                   {numero, banco_, parte ? QVariant(QString::number(parte)) : QVariant(), valor, emissao, emissao, tipo,
                    titular})
            .toLongLong();
    }
    // Keys listed by a filter, in the list's order.
    QList<qint64> filtrar(Filtro f, const QString &texto, const QDate &data = {}, qint64 parte = 0)
    {
        // A filter that reports an error fails the test here; otherwise its SQL runs with its
        // bound values and the keys are collected in result order.
        const Cheques::ConsultaFiltro q = Cheques::consultaFiltro(f, texto, data, parte);
        EXPECT_TRUE(q.erro.isEmpty()) << q.erro.toStdString();
        QList<qint64> l;
        for (const Linha &r : banco().lerTodas(q.sql, q.valores))
            l << r.inteiro(QStringLiteral("COD_GERAL_CHEQUE"));
        return l;
    }
    // A complete, valid emitted cheque dated kHoje, predated ten days later, with the value in
    // Brazilian format ("1.500,00" is 1500).
    Cheques::Dados dados()
    {
        Cheques::Dados d;
        d.tipo = QStringLiteral("E");
        d.emissao = kHoje;
        d.predatado = kHoje.addDays(10);
        d.conta = QStringLiteral("4567");
        d.numero = QStringLiteral("123");
        d.banco = QStringLiteral("ITAU");
        d.valor = QStringLiteral("1.500,00");
        d.historico = QStringLiteral("ALUGUEL");
        return d;
    }
};

} // namespace

// Each case starts from a valid form and breaks exactly one field. The expected message must be
// shown, focus must land on the named widget and no CHEQUE row may be written. "2147483648" is one
// past the largest 32-bit signed int.
TEST_F(ChequesTeste, CadeiaDeConfirmacaoEmOrdem)
{
    struct Caso {
        const char *campo;
        const char *valor;
        const char *mensagem;
        const char *foco;
    } casos[] = {
        {"tipo", "", "Especifique se o Cheque foi Emitido ou Recebido!", "rbEmitido"},
        {"numero", "", "Número do Cheque Inválido!", "edtNumero"},
        {"numero", "12A", "Número do Cheque Inválido!", "edtNumero"},
        {"numero", "2147483648", "Número do Cheque Inválido!", "edtNumero"},
        {"conta", "", "Número da Conta Inválido!", "edtConta"},
        {"banco", " ", "Banco do Cheque Inválido!", "edtBanco"},
        {"valor", "", "Valor do Cheque Inválido!", "edtValor"},
        {"valor", "0,00", "Valor do Cheque Inválido!", "edtValor"},
        {"valor", "-5,00", "Valor do Cheque Inválido!", "edtValor"},
        {"valor", "abc", "Valor do Cheque Inválido!", "edtValor"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo + std::string(" ") + c.valor);
        QString op = QStringLiteral("I");
        TFrmCadCheques tela(op);
        tela.show();
        ativar(&tela);
        tela.edtNumero->setText(QStringLiteral("123"));
        tela.edtConta->setText(QStringLiteral("4567"));
        tela.edtBanco->setText(QStringLiteral("ITAU"));
        tela.edtValor->setText(QStringLiteral("10,00"));
        const QString campo = QString::fromLatin1(c.campo);
        if (campo == QLatin1String("tipo")) {
            // An exclusive button group refuses to uncheck its checked button, so exclusivity is
            // turned off first to leave neither Emitido nor Recebido chosen.
            tela.rbEmitido->group()->setExclusive(false);
            tela.rbEmitido->setChecked(false);
        } else {
            // The widget name is built from the field name, e.g. "numero" gives "edtNumero".
            tela.findChild<QLineEdit *>(QStringLiteral("edt") + campo.left(1).toUpper() + campo.mid(1))
                ->setText(u8(c.valor));
        }
        // The scripted message must appear during the confirm; pendentes() of 0 afterwards proves
        // it was shown.
        MensagensRoteiro msg;
        msg.esperar(u8(c.mensagem));
        tela.btnConfirmarClick();
        EXPECT_EQ(msg.pendentes(), 0);
        ASSERT_TRUE(focado());
        EXPECT_EQ(focado()->objectName(), QString::fromLatin1(c.foco));
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CHEQUE")), 0);
    }
}

TEST_F(ChequesTeste, InclusaoAlteracaoEOutroCheque)
{
    fornecedor(3, QStringLiteral("IMOBILIARIA"));
    cliente(8, u8("ANA D'ÁVILA"));
    {
        // Emitted to a supplier, then another cheque: its type must be chosen again.
        QString op = QStringLiteral("I");
        TFrmCadCheques tela(op);
        tela.show();
        ativar(&tela);
        EXPECT_EQ(tela.lblTitulo->text(), QStringLiteral("Novo Cheque"));
        EXPECT_TRUE(tela.rbEmitido->isChecked());
        EXPECT_FALSE(tela.cbCliente->isEnabled());
        EXPECT_EQ(tela.cbFornecedor->currentData().toLongLong(), 0); // a new cheque starts with no party
        tela.edtConta->setText(QStringLiteral("4567"));
        tela.edtNumero->setText(QStringLiteral("123"));
        tela.edtBanco->setText(QStringLiteral("ITAU"));
        tela.cbFornecedor->setCurrentIndex(tela.cbFornecedor->findData(3));
        tela.edtValor->setText(QStringLiteral("1.500,00"));
        tela.edtHistorico->setText(QStringLiteral("ALUGUEL"));
        tela.edtTitular->setText(u8("D'ÁVILA"));
        MensagensRoteiro msg;
        // First confirm: the save succeeds and the "register another?" question is answered Sim,
        // which empties the form and clears the type. Second confirm: with no type chosen it stops
        // at kMsgTipo, so only one cheque is saved.
        msg.esperar(Cheques::kMsgCadastrado, Mensagem::Sim);
        msg.esperar(Cheques::kMsgTipo);
        tela.btnConfirmarClick();
        EXPECT_TRUE(tela.edtNumero->text().isEmpty());
        EXPECT_FALSE(tela.rbEmitido->isChecked() || tela.rbRecebido->isChecked());
        tela.edtConta->setText(QStringLiteral("1"));
        tela.edtNumero->setText(QStringLiteral("1"));
        tela.edtBanco->setText(QStringLiteral("B"));
        tela.edtValor->setText(QStringLiteral("1,00"));
        tela.btnConfirmarClick();
        EXPECT_EQ(msg.pendentes(), 0);
    }
    // Only the first confirm saved, so the table holds a single row.
    const Linha l = banco().ler(QStringLiteral("SELECT * FROM CHEQUE"));
    EXPECT_EQ(l.texto(QStringLiteral("ID_CONTA")), QStringLiteral("4567"));
    EXPECT_EQ(l.inteiro(QStringLiteral("ID_CHEQUE")), 123);
    EXPECT_EQ(l.texto(QStringLiteral("ID_FORNECEDOR_CLIENTE")), QStringLiteral("3"));
    // The typed "1.500,00" is stored in dot-decimal form without thousands separators.
    EXPECT_EQ(l.texto(QStringLiteral("VALOR")), QStringLiteral("1500.00"));
    EXPECT_EQ(l.data(QStringLiteral("DATA_EMISSAO")), kHoje);
    EXPECT_TRUE(l.valor(QStringLiteral("DATA_COMPENSACAO")).isNull());
    EXPECT_EQ(l.texto(QStringLiteral("TITULAR")), u8("D'ÁVILA"));
    EXPECT_EQ(l.texto(QStringLiteral("TIPO_CHEQUE")), QStringLiteral("E"));
    // The log line carries user, action, number, account, kind in words, the value formatted as R$
    // and the history in parentheses.
    EXPECT_EQ(logs(), QStringList{u8("ADMIN|Incluiu Cheque de N.º -> 123 de Conta N.º -> 4567 (Emitido) de Valor -> "
                                     "R$ 1.500,00 (ALUGUEL)")});

    // Received without a party.
    Cheques::Dados d = dados();
    d.tipo = QStringLiteral("R");
    // Key 0 with ModoEdicao::Incluir inserts; r.chave is the new COD_GERAL_CHEQUE.
    const Cheques::Resultado r = Cheques::confirmar(banco(), ModoEdicao::Incluir, 0, d);
    ASSERT_TRUE(r.salvo);
    EXPECT_TRUE(banco().valor(QStringLiteral("SELECT ID_FORNECEDOR_CLIENTE FROM CHEQUE WHERE COD_GERAL_CHEQUE = ?"),
                              {r.chave})
                    .isNull());

    // Alteration: the received cheque now from customer 8; the clearing date stays.
    banco().executar(QStringLiteral("UPDATE CHEQUE SET DATA_COMPENSACAO = ? WHERE COD_GERAL_CHEQUE = ?"), {kHoje, r.chave});
    d.parte = 8;
    d.valor = QStringLiteral("99,90");
    const Cheques::Resultado a = Cheques::confirmar(banco(), ModoEdicao::Alterar, r.chave, d);
    EXPECT_EQ(a.mensagem, u8("Operação Realizada com Sucesso!"));
    const Linha la = banco().ler(QStringLiteral("SELECT * FROM CHEQUE WHERE COD_GERAL_CHEQUE = ?"), {r.chave});
    EXPECT_EQ(la.texto(QStringLiteral("ID_FORNECEDOR_CLIENTE")), QStringLiteral("8"));
    EXPECT_EQ(la.texto(QStringLiteral("VALOR")), QStringLiteral("99.90"));
    EXPECT_EQ(la.data(QStringLiteral("DATA_COMPENSACAO")), kHoje);
    EXPECT_EQ(logs().last(), u8("ADMIN|Alterou Cheque de N.º -> 123 de Conta N.º -> 4567 (Recebido) de Valor -> "
                                "R$ 99,90 (ALUGUEL)"));
}

// Each action opens TFrmCadCheques. The interceptor records its title, both party combos and
// whether Confirmar is enabled, then returns Accepted in place of running the dialog.
TEST_F(ChequesTeste, ListaAbreOCadastroNoModoDeCadaAcao)
{
    cliente(7, QStringLiteral("CLIENTE SETE"));
    fornecedor(7, QStringLiteral("FORNECEDOR SETE"));
    cheque(QStringLiteral("R"), 11, QStringLiteral("50"), kHoje, 7);
    QStringList vistos;
    Telas::interceptar<TFrmCadCheques>([&](TFrmCadCheques *c) {
        vistos << c->lblTitulo->text() + QLatin1Char('|') + c->cbCliente->currentText() + QLatin1Char('|')
                      + c->cbFornecedor->currentText() + QLatin1Char('|') + QString::number(c->btnConfirmar->isEnabled());
        return int(QDialog::Accepted); // left without "Cancelar"
    });
    TFrmCheques lista;
    lista.show();
    // Double-click opens view mode (Confirmar disabled), Alterar opens edit mode on the same row,
    // Novo opens an empty form.
    lista.grdChequesDblClick();
    lista.btnAlterarClick();
    lista.btnNovoClick();
    // The cheque is received ('R'), so party 7 is shown as the customer, and the supplier combo
    // stays empty although supplier 7 exists.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Ver Cheque|7 / CLIENTE SETE||0"),
                                   QStringLiteral("Alterar Cheque|7 / CLIENTE SETE||1"),
                                   QStringLiteral("Novo Cheque|||1")}));
    // The party's names come from the one statement, by the cheque's kind.
    EXPECT_EQ(lista.lista->texto(QStringLiteral("CLIENTE")), QStringLiteral("CLIENTE SETE"));
    EXPECT_TRUE(lista.lista->texto(QStringLiteral("FORNECEDOR")).isEmpty());
    EXPECT_EQ(lista.lista->texto(QStringLiteral("TIPO")), QStringLiteral("Recebido"));
}

TEST_F(ChequesTeste, CompensarRepassarEExcluir)
{
    const qint64 a = cheque(QStringLiteral("R"), 1, QStringLiteral("10"), kHoje.addDays(-2), 0, QStringLiteral("BRADESCO"));
    const qint64 b = cheque(QStringLiteral("R"), 2, QStringLiteral("20"), kHoje.addDays(-1));
    TFrmCheques lista;
    lista.show();
    ativar(&lista);
    // The list starts on a, the cheque with the earlier emission.
    ASSERT_EQ(lista.lista->inteiro(QStringLiteral("COD_GERAL_CHEQUE")), a);
    EXPECT_TRUE(lista.btnCompensar->isEnabled());
    lista.btnCompensarClick();
    EXPECT_TRUE(lista.pnlData->isVisible());
    EXPECT_EQ(lista.btnDataOK->text(), QStringLiteral("OK"));
    // The chosen clearing day is kHoje.
    lista.dtpData->setDate(QDate(2026, 3, 5));
    lista.btnDataOKClick();
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT DATA_COMPENSACAO FROM CHEQUE WHERE COD_GERAL_CHEQUE = ?"), {a}).toDate(),
              QDate(2026, 3, 5));
    EXPECT_FALSE(lista.pnlData->isVisible());
    // Once the current row is cleared, both clearing and passing on are disabled for it.
    EXPECT_FALSE(lista.btnCompensar->isEnabled());
    EXPECT_FALSE(lista.btnRepassar->isEnabled());
    EXPECT_EQ(logs(), QStringList{u8("ADMIN|Registrou Compensação de Cheque de Código -> %1(BRADESCO)").arg(a)});
    // Cleared already: a second clearing (another workstation's stale list) changes nothing.
    EXPECT_FALSE(Cheques::compensar(banco(), a, kHoje.addDays(3), QStringLiteral("BRADESCO")));
    // Passing on a cleared cheque is refused as well.
    EXPECT_FALSE(Cheques::repassar(banco(), a, kHoje, QStringLiteral("X")));

    lista.lista->irParaLinha(1);
    ASSERT_EQ(lista.lista->inteiro(QStringLiteral("COD_GERAL_CHEQUE")), b);
    EXPECT_TRUE(lista.btnRepassar->isEnabled());
    lista.btnRepassarClick();
    // In passing-on mode the panel's button reads "->" and is disabled.
    EXPECT_EQ(lista.btnDataOK->text(), QStringLiteral("->"));
    EXPECT_FALSE(lista.btnDataOK->isEnabled());
    {
        MensagensRoteiro msg;
        // An empty name is refused with kMsgRepasseVazio, and nothing is written.
        msg.esperar(Cheques::kMsgRepasseVazio);
        lista.btnRepasseOKClick();
        EXPECT_EQ(msg.pendentes(), 0);
    }
    lista.edtRepassar->setText(u8("JOÃO D'ÁVILA"));
    lista.btnRepasseOKClick();
    const Linha l = banco().ler(QStringLiteral("SELECT * FROM CHEQUE WHERE COD_GERAL_CHEQUE = ?"), {b});
    EXPECT_EQ(l.texto(QStringLiteral("REPASSADO")), u8("JOÃO D'ÁVILA"));
    // Passing on also stamps DATA_COMPENSACAO with today, which is why the clearing-date filter
    // below finds b.
    EXPECT_EQ(l.data(QStringLiteral("DATA_COMPENSACAO")), kHoje);
    EXPECT_EQ(logs().size(), 1); // passing on logs nothing

    // Void: one ANULACAO row, the cheque gone from the list and the filters.
    lista.lista->irParaLinha(0);
    {
        MensagensRoteiro msg;
        msg.esperar(Cheques::kMsgConfirmaExclusao, Mensagem::Sim);
        lista.btnExcluirClick();
        EXPECT_EQ(msg.pendentes(), 0);
    }
    // Voiding writes one ANULACAO row for the cheque with zero customer, supplier and user ids.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ANULACAO WHERE COD_GERAL_CHEQUE = ? AND ID_CLIENTE = 0 AND "
                                    "ID_FORNECEDOR = 0 AND ID_USUARIO = 0"),
                     {a}),
              1);
    // The void log quotes the history text passed to anular ("H" here).
    EXPECT_EQ(logs().last(), u8("ADMIN|Excluiu Cheque de Código -> %1 (H)").arg(a));
    EXPECT_EQ(lista.lista->modelo()->rowCount(), 1);
    EXPECT_EQ(filtrar(Filtro::Banco, QStringLiteral("BRADESCO")), QList<qint64>{});
    EXPECT_EQ(filtrar(Filtro::Compensacao, {}, QDate(2026, 3, 5)), QList<qint64>{b}); // b was passed on that day
    // The second void of the same cheque returns false.
    EXPECT_FALSE(Cheques::anular(banco(), a, QStringLiteral("H"))); // voided once
}

TEST_F(ChequesTeste, Filtros)
{
    cliente(7, QStringLiteral("CLIENTE SETE"));
    fornecedor(7, QStringLiteral("FORNECEDOR SETE"));
    // novo is emitted to supplier 7, velho is received from customer 7, and outro has no party and
    // a value one cent higher.
    const qint64 novo = cheque(QStringLiteral("E"), 5, QStringLiteral("1500"), QDate(2026, 2, 1), 7);
    const qint64 velho = cheque(QStringLiteral("R"), 6, QStringLiteral("1500"), QDate(2026, 1, 1), 7,
                                QStringLiteral("CAIXA"), u8("D'ÁVILA"));
    const qint64 outro = cheque(QStringLiteral("R"), 7, QStringLiteral("1500.01"), QDate(2026, 1, 15));
    // The expected order follows emission date: velho 1 Jan, outro 15 Jan, novo 1 Feb.
    const QList<qint64> todos{velho, outro, novo};

    // "1.500,00" parses to 1500 and matches exactly, so outro at 1500.01 is left out.
    EXPECT_EQ(filtrar(Filtro::Valor, QStringLiteral("1.500,00")), (QList<qint64>{velho, novo}));
    EXPECT_EQ(filtrar(Filtro::Valor, QString()), todos);
    EXPECT_EQ(filtrar(Filtro::Numero, QStringLiteral("6")), QList<qint64>{velho});
    EXPECT_EQ(filtrar(Filtro::Numero, QString()), todos);
    EXPECT_EQ(filtrar(Filtro::Conta, QStringLiteral("4567")), todos);
    EXPECT_EQ(filtrar(Filtro::Banco, QString()), todos);
    // The bank filter matches inside the name: "AIX" finds "CAIXA".
    EXPECT_EQ(filtrar(Filtro::Banco, QStringLiteral("AIX")), QList<qint64>{velho});
    // An empty holder text lists all three, including the two cheques with no holder.
    EXPECT_EQ(filtrar(Filtro::Titular, QString()).size(), 3);
    EXPECT_EQ(filtrar(Filtro::Titular, u8("D'ÁV")), QList<qint64>{velho});
    EXPECT_EQ(filtrar(Filtro::Emissao, {}, QDate(2026, 1, 15)), QList<qint64>{outro});
    // Customer 7 and supplier 7 never match each other's filter.
    EXPECT_EQ(filtrar(Filtro::Cliente, {}, {}, 7), QList<qint64>{velho});
    EXPECT_EQ(filtrar(Filtro::Fornecedor, {}, {}, 7), QList<qint64>{novo});

    // Malformed input yields the field's message and no SQL: a misplaced thousands separator, a
    // letter in the number, and a number too large to accept.
    for (const auto &[f, texto, erro] : {std::tuple{Filtro::Valor, "1.50,00", "Valor do Cheque Inválido!"},
                                         std::tuple{Filtro::Numero, "X1", "Número do Cheque Inválido!"},
                                         std::tuple{Filtro::Numero, "99999999999", "Número do Cheque Inválido!"}}) {
        const Cheques::ConsultaFiltro q = Cheques::consultaFiltro(f, u8(texto));
        EXPECT_EQ(q.erro, u8(erro)) << texto;
        EXPECT_TRUE(q.sql.isEmpty());
    }

    // Through the screen: the arrow order, Enter applies, a bad value is told.
    TFrmCheques lista;
    lista.show();
    ativar(&lista);
    // Opening the filter panel starts on Valor. Down arrow on the text box steps through Numero,
    // Conta, Banco to Compensacao, and from there the keys go to the date edit for Emissao,
    // Predatado and Cliente.
    lista.btnLocalizarClick();
    EXPECT_EQ(lista.filtroAtual(), Filtro::Valor);
    for (Filtro esperado : {Filtro::Numero, Filtro::Conta, Filtro::Banco, Filtro::Compensacao}) {
        tecla(lista.edtFiltro, Qt::Key_Down);
        EXPECT_EQ(lista.filtroAtual(), esperado);
    }
    for (Filtro esperado : {Filtro::Emissao, Filtro::Predatado, Filtro::Cliente}) {
        tecla(lista.dtpFiltro, Qt::Key_Down);
        EXPECT_EQ(lista.filtroAtual(), esperado);
    }
    lista.escolherFiltro(Filtro::Banco);
    // Up arrow steps back one filter, from Banco to Conta.
    tecla(lista.edtFiltro, Qt::Key_Up);
    EXPECT_EQ(lista.filtroAtual(), Filtro::Conta);
    lista.escolherFiltro(Filtro::Valor);
    lista.edtFiltro->setText(QStringLiteral("1.500,00"));
    // Return applies the filter: the two cheques of 1500 remain and the panel closes.
    tecla(lista.edtFiltro, Qt::Key_Return);
    EXPECT_EQ(lista.lista->modelo()->rowCount(), 2);
    EXPECT_FALSE(lista.pnlFiltros->isVisible());
    lista.btnLocalizarClick();
    lista.edtFiltro->setText(QStringLiteral("abc"));
    MensagensRoteiro msg;
    msg.esperar(u8("Valor do Cheque Inválido!"));
    // An invalid value shows the message and keeps the previous two rows listed.
    tecla(lista.edtFiltro, Qt::Key_Return);
    EXPECT_EQ(msg.pendentes(), 0);
    EXPECT_EQ(lista.lista->modelo()->rowCount(), 2);
}

TEST_F(ChequesTeste, LogNaTransacaoDeQuemChama)
{
    // Another workstation's connection, its transaction undone at the end:
    // the log rows go with it.
    ConexaoBanco outra(QStringLiteral("outra-estacao"), banco().caminho());
    outra.conectar();
    // An empty type thrown only to abort the transaction and caught right after; the test then
    // expects every write, log rows included, to be gone.
    struct Desfaz {};
    try {
        outra.emTransacao([&] {
            const Cheques::Resultado r = Cheques::confirmar(outra, ModoEdicao::Incluir, 0, dados());
            ASSERT_TRUE(r.salvo);
            ASSERT_TRUE(Cheques::confirmar(outra, ModoEdicao::Alterar, r.chave, dados()).salvo);
            ASSERT_TRUE(Cheques::compensar(outra, r.chave, kHoje, QStringLiteral("ITAU")));
            ASSERT_TRUE(Cheques::anular(outra, r.chave, QStringLiteral("ALUGUEL")));
            throw Desfaz{};
        });
    } catch (const Desfaz &) {
    }
    // The second connection is closed before counting through the test's own connection.
    outra.desconectar();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CHEQUE")), 0);
    // No log survives, so confirmar, compensar and anular write their logs through the connection
    // they are given.
    EXPECT_TRUE(logs().isEmpty());
}
