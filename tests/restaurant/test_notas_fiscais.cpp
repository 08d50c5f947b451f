// Invoices: the entry's checks in order with their texts, the list of stays
// marked for an invoice and hand-typed ones (every row kept; opened on its
// last row, read from there), deletion of a hand-typed one only, the report
// by departure with its totals in cents.
#include "base/RelatorioPintura.h"
#include "base/Telas.h"
#include "base/UnitLog.h"
#include "restaurant/NotasFiscais.h"
#include "restaurant/UnitNotasFiscais.h"
#include "restaurant/UnitRelNF.h"
#include "support/TelasTeste.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using NotasFiscais::Campo;

namespace {

QString u8(const char *t) { return QString::fromUtf8(t); }

// Fixture shared by every test below. SetUp builds one room type, one room numbered '101' and one
// client, and keeps the room's and client's keys in uh and cliente for the helpers and the tests.
class NotasFiscaisTeste : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        // The type is inserted first because the room row needs its key. Its abbreviation 'LX' is
        // what the room combo later shows as "101 - LX".
        const qint64 tipo =
            banco().valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV) VALUES ('LUXO', 'LX') RETURNING ID_TIPO_UH"))
                .toLongLong();
        uh = banco().valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO) VALUES (?, '101') RETURNING ID_UH"), {tipo})
                 .toLongLong();
        // The name carries an apostrophe and an accent and goes in as a bound parameter. The list,
        // the combo ("123.456.780-62 - ANA D'ÁVILA") and the report rows are all compared against
        // this exact text.
        cliente = banco()
                      .valor(QStringLiteral("INSERT INTO CLIENTE (NOME, CNPJ_CPF, TIPO_PESSOA) VALUES (?, "
                                            "'123.456.780-62', 'F') RETURNING ID_CLIENTE"),
                             {u8("ANA D'ÁVILA")})
                      .toLongLong();
    }
    void TearDown() override
    {
        // Screens opened during the test are released before the base fixture's own teardown runs.
        Telas::liberarTodas();
        TelasTeste::TearDown();
    }
    // A stay with its nights (values in cents), marked for an invoice.
    qint64 estadia(const QDate &entrada, const QDate &saida, const QList<int> &noites, const char *nf = "S",
                   const char *excluido = "N")
    {
        // The stay is already checked out (BAIXA 'S') with two adults. The nf and excluido flags
        // default to marked for an invoice and not cancelled, so the list tests can switch off one
        // condition at a time.
        const qint64 w = banco()
                             .valor(QStringLiteral("INSERT INTO WALK_IN (DATA_ENTRADA, DATA_SAIDA, ID_CLIENTE, ID_UH, "
                                                   "QTD_ADULTOS, NF, EXCLUIDO, BAIXA) VALUES (?, ?, ?, ?, 2, ?, ?, 'S') "
                                                   "RETURNING ID_WALK_IN"),
                                    {entrada, saida, cliente, uh, QString::fromLatin1(nf), QString::fromLatin1(excluido)})
                             .toLongLong();
        // Each value in noites charges one night, starting on the arrival day and moving one day
        // forward. For example, {15000, 15050} charges 150,00 and 150,50, which the list shows as
        // 300,50. An empty list writes no OCUPACAO row at all.
        QDate d = entrada;
        for (int c : noites) {
            banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, ?, 2)"),
                             {w, d, Dinheiro::deCentavos(c).paraBanco()});
            d = d.addDays(1);
        }
        return w;
    }
    // A hand-typed invoice that passes every check: Dec 1–3, two guests, room and client set,
    // 300,00. Each case changes only the fields it needs, so the first check it breaks is the one
    // under test.
    NotasFiscais::Nota nota()
    {
        NotasFiscais::Nota n;
        n.entrada = QDate(2026, 12, 1);
        n.saida = QDate(2026, 12, 3);
        n.hospedes = QStringLiteral("2");
        n.idUH = uh;
        n.idCliente = cliente;
        n.valor = QStringLiteral("300,00");
        return n;
    }
    // Counts only the NF table, which holds the hand-typed invoices. Stays never add rows here.
    qint64 notas() { return contar(QStringLiteral("SELECT COUNT(*) FROM NF")); }
    // Reads the same statement the screen uses and renders each row as ID_NF|NUMERO|VALOR. Rows
    // that come from stays carry ID_NF 0, and hand-typed ones carry their key.
    QStringList lista()
    {
        QStringList r;
        for (const Linha &l : banco().lerTodas(NotasFiscais::sqlLista()))
            r << QStringLiteral("%1|%2|%3").arg(l.inteiro(QStringLiteral("ID_NF"))).arg(l.texto(QStringLiteral("NUMERO")),
                                                                                          l.dinheiro(QStringLiteral("VALOR")).formatado());
        return r;
    }

    // Rows the engine has read for this connection so far.
    qint64 registrosLidos()
    {
        // Sums sequential and indexed record reads from the engine's monitoring tables for the
        // current attachment. Callers take the difference between two calls to measure what one
        // step read.
        return banco()
            .valor(QStringLiteral("SELECT S.MON$RECORD_SEQ_READS + S.MON$RECORD_IDX_READS FROM MON$ATTACHMENTS A "
                                  "JOIN MON$RECORD_STATS S ON S.MON$STAT_ID = A.MON$STAT_ID "
                                  "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
            .toLongLong();
    }
    // A list row with every column, as a Linha of the statement and as the grid's model holds it.
    static QString texto(const Linha &l)
    {
        // Both texto overloads must build the same string in the same column order, so a row read
        // by the statement and a row held by the grid's model compare equal. VALOR goes through
        // Dinheiro in both so the decimal form matches.
        QStringList c;
        for (const char *n : {"ID_NF", "DATA_ENTRADA", "DATA_SAIDA", "QTD_ADULTOS", "NUMERO", "NOME", "ID_WALK_IN"})
            c << l.texto(QString::fromLatin1(n));
        return c.join(QLatin1Char('|')) + QLatin1Char('|') + l.dinheiro(QStringLiteral("VALOR")).formatado();
    }
    static QString texto(const ModeloConsulta &m, int i)
    {
        QStringList c;
        for (const char *n : {"ID_NF", "DATA_ENTRADA", "DATA_SAIDA", "QTD_ADULTOS", "NUMERO", "NOME", "ID_WALK_IN"})
            c << m.texto(i, QString::fromLatin1(n));
        return c.join(QLatin1Char('|')) + QLatin1Char('|')
            + Dinheiro::deVariant(m.valor(i, QStringLiteral("VALOR"))).formatado();
    }

    qint64 uh = 0, cliente = 0;
};

} // namespace

TEST_F(NotasFiscaisTeste, ConfirmacaoEmOrdemComTextos)
{
    // Each case breaks the field under test, and where possible also a field checked later. The
    // expected message and focus therefore show the order of the checks: dates, guests, room,
    // client, amount. Guests must be a positive whole number, and the amount must be numeric and
    // above zero.
    struct {
        std::function<void(NotasFiscais::Nota &)> mudar;
        QString mensagem;
        Campo foco;
    } casos[] = {
        {[](auto &n) { n.saida = n.entrada.addDays(-1); n.hospedes.clear(); }, NotasFiscais::kMsgDatas, Campo::Saida},
        {[](auto &n) { n.hospedes.clear(); n.idUH = 0; }, NotasFiscais::kMsgHospedes, Campo::Hospedes},
        {[](auto &n) { n.hospedes = QStringLiteral("1,5"); }, NotasFiscais::kMsgHospedes, Campo::Hospedes},
        {[](auto &n) { n.hospedes = QStringLiteral("0"); }, NotasFiscais::kMsgHospedes, Campo::Hospedes},
        {[](auto &n) { n.hospedes = QStringLiteral("DOIS"); }, NotasFiscais::kMsgHospedes, Campo::Hospedes},
        {[](auto &n) { n.idUH = 0; n.idCliente = 0; }, NotasFiscais::kMsgUH, Campo::UH},
        {[](auto &n) { n.idCliente = 0; n.valor = QStringLiteral("0,00"); }, NotasFiscais::kMsgCliente, Campo::Cliente},
        {[](auto &n) { n.valor = QStringLiteral("0,00"); }, NotasFiscais::kMsgValor, Campo::Valor},
        {[](auto &n) { n.valor = QStringLiteral("-5,00"); }, NotasFiscais::kMsgValor, Campo::Valor},
        {[](auto &n) { n.valor = QStringLiteral("CEM"); }, NotasFiscais::kMsgValor, Campo::Valor},
    };
    for (const auto &c : casos) {
        // Failures are labelled with the expected message so the failing case can be found.
        SCOPED_TRACE(c.mensagem.toStdString());
        NotasFiscais::Nota n = nota();
        c.mudar(n);
        const NotasFiscais::Resultado r = NotasFiscais::incluir(banco(), n);
        EXPECT_FALSE(r.feito);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.foco, c.foco);
    }
    // None of the refused entries wrote a row.
    EXPECT_EQ(notas(), 0);
    // The same day and the smallest amount are accepted; nothing is logged.
    NotasFiscais::Nota n = nota();
    // Departure equal to arrival passes, so the dates check only refuses a departure before the
    // arrival. 0,01 is one cent, checked below as deCentavos(1).
    n.saida = n.entrada;
    n.valor = QStringLiteral("0,01");
    const NotasFiscais::Resultado r = NotasFiscais::incluir(banco(), n);
    ASSERT_TRUE(r.feito);
    EXPECT_EQ(r.mensagem, u8("Nota Fiscal Incluída com Sucesso!"));
    const Linha l = banco().ler(QStringLiteral("SELECT * FROM NF WHERE ID_NF = ?"), {r.chave});
    EXPECT_GT(r.chave, 0);
    EXPECT_EQ(l.dinheiro(QStringLiteral("VALOR")), Dinheiro::deCentavos(1));
    EXPECT_EQ(l.inteiro(QStringLiteral("QTD_ADULTOS")), 2);
    EXPECT_EQ(l.data(QStringLiteral("DATA_SAIDA")), QDate(2026, 12, 1));
    // A successful inclusion writes nothing to the log.
    EXPECT_TRUE(logs().isEmpty());
}

TEST_F(NotasFiscaisTeste, ListaGuardaCadaLinha)
{
    const QDate d(2026, 11, 20);
    // Two stays alike in every column: two invoices.
    estadia(d, d.addDays(2), {15000, 15050});
    estadia(d, d.addDays(2), {15000, 15050});
    estadia(d, d.addDays(1), {});                 // no charged night: no invoice
    estadia(d, d.addDays(1), {9900}, "N");        // not marked
    estadia(d, d.addDays(1), {9900}, "S", "S");   // cancelled
    NotasFiscais::Nota n = nota();
    n.entrada = d;
    n.saida = d.addDays(2);
    n.valor = QStringLiteral("300,50");
    const qint64 nf = NotasFiscais::incluir(banco(), n).chave;
    // The expected rows are two stay rows with ID_NF 0, then the hand-typed invoice with its key
    // and the same amount.
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("0|101|300,50"), QStringLiteral("0|101|300,50"),
                                    QStringLiteral("%1|101|300,50").arg(nf)}));
}

// Years of invoices: the screen reads one batch from the end of the list,
// stands on its last row, and scrolling up brings the earlier rows in order
// above the ones shown (which stay in place) until the list is whole, equal
// to the list read from its start.
TEST_F(NotasFiscaisTeste, ListaAbreNaUltimaLinhaLendoSoOFim)
{
    const QDate inicio(2024, 1, 1);
    // Thousands of inserts run in one transaction.
    banco().emTransacao([&] {
        // 1200 stays at three a day cover 400 days. Every third stay (i % 3 == 2) stays two days,
        // the others one. Each stay charges two nights. Every 40th stay (i = 0, 40, …, 1160) also
        // gets a hand-typed invoice, 30 in all, so the list holds 1200 + 30 = 1230 rows.
        for (int i = 0; i < 1200; ++i) {
            // three stays a day, two of them alike in their dates
            const QDate entrada = inicio.addDays(i / 3);
            estadia(entrada, entrada.addDays(1 + (i % 3 == 2)), {10000 + i, 5000});
            if (i % 40 == 0) // a hand-typed invoice of the same dates
                banco().executar(QStringLiteral("INSERT INTO NF (DATA_ENTRADA, DATA_SAIDA, ID_CLIENTE, ID_UH, "
                                                "QTD_ADULTOS, VALOR) VALUES (?, ?, ?, ?, 3, ?)"),
                                 {entrada, entrada.addDays(1), cliente, uh, QStringLiteral("77.70")});
        }
        // A stay with no night charged, which the list must drop. It keeps the count at 1230.
        estadia(inicio, inicio.addDays(1), {}); // no night charged: not in the list
    });
    QStringList todas;
    // completa ends up as the reads needed to produce the whole list from its start. It is the
    // baseline for what opening the screen may cost.
    qint64 completa = registrosLidos();
    for (const Linha &l : banco().lerTodas(NotasFiscais::sqlLista()))
        todas << texto(l);
    completa = registrosLidos() - completa;
    ASSERT_EQ(todas.size(), 1230);

    const qint64 lidosAntes = registrosLidos();
    TFrmNotasFiscais f;
    f.setAttribute(Qt::WA_DontShowOnScreen);
    f.show();
    ativar(&f);
    // lidos counts only what showing and activating the screen read.
    const qint64 lidos = registrosLidos() - lidosAntes;
    // The grid's model. lote() is the batch size it reads at a time.
    ModeloConsulta &m = *f.tWalkIn();
    // One batch: the list's last rows, the last one current and on screen.
    ASSERT_EQ(m.total(), m.lote());
    EXPECT_FALSE(m.completa());
    EXPECT_EQ(f.lista->linhaAtual(), m.total() - 1);
    EXPECT_EQ(texto(m, m.total() - 1), todas.last());
    EXPECT_TRUE(f.dbgNF->viewport()->rect().contains(f.dbgNF->visualRect(m.index(m.total() - 1, 0)).center()));
    // The engine read about a batch of stays with their nights, not the
    // 1.200 stays and 2.400 nights behind them.
    EXPECT_LT(lidos * 3, completa) << lidos << " de " << completa;

    int voltas = 0;
    // Each pass scrolls to the top to pull the earlier batch. voltas stops the loop after 50
    // passes if loading stalls, so the test fails instead of hanging.
    while (!m.completa() && voltas++ < 50) {
        const int antes = m.total();
        const QString primeira = texto(m, 0);
        f.dbgNF->scrollToTop();
        // Lets the view handle the scroll, which is where the model reads the earlier rows.
        QCoreApplication::processEvents();
        ASSERT_GT(m.total(), antes);
        // A single scroll adds at least one row and never more than one batch.
        ASSERT_LE(m.total() - antes, m.lote());
        // the rows on screen stay there, the new ones above them
        EXPECT_EQ(texto(m, f.dbgNF->rowAt(0)), primeira);
        // With total() rows loaded from the end, row 0 must be the full list's row at size −
        // total. For example, with 1230 rows and 500 loaded, row 0 equals todas[730].
        EXPECT_EQ(texto(m, 0), todas.value(todas.size() - m.total()));
    }
    ASSERT_TRUE(m.completa());
    QStringList lista;
    for (int i = 0; i < m.total(); ++i)
        lista << texto(m, i);
    EXPECT_EQ(lista, todas);
    // Loading the earlier rows never moved the current row off the last one.
    EXPECT_EQ(f.lista->linhaAtual(), m.total() - 1);
}

TEST_F(NotasFiscaisTeste, TelaIncluiEExcluiSoAsDigitadas)
{
    // A two-night stay (Nov 1–3), so the screen opens with its line current.
    estadia(QDate(2026, 11, 1), QDate(2026, 11, 3), {10000, 10000});
    TFrmNotasFiscais f;
    f.setAttribute(Qt::WA_DontShowOnScreen);
    f.show();
    ativar(&f);
    // A stay's line is not deleted.
    msg->esperar(NotasFiscais::kMsgNaoExcluivel);
    f.btnExcluir->click();
    EXPECT_EQ(msg->pendentes(), 0);

    // The new-invoice form opens with one guest, 0,00, both dates on the same day and neither
    // combo chosen.
    f.btnNovo->click();
    EXPECT_TRUE(f.pnlNota->isVisible());
    EXPECT_EQ(f.edtHospedes->text(), QStringLiteral("1"));
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f.dtEntrada->date(), QDate(2026, 12, 10));
    EXPECT_EQ(f.dtSaida->date(), QDate(2026, 12, 10));
    EXPECT_EQ(f.cbCliente->currentIndex(), -1);
    EXPECT_EQ(f.cbUH->currentIndex(), -1);
    EXPECT_EQ(f.cbUH->itemText(0), QStringLiteral("101 - LX"));
    f.cbCliente->setCurrentIndex(f.cbCliente->findData(cliente));
    EXPECT_EQ(f.cbCliente->currentText(), u8("123.456.780-62 - ANA D'ÁVILA"));
    // With a client chosen but no room, confirming stops at the room check and moves the focus to
    // the room combo.
    msg->esperar(NotasFiscais::kMsgUH);
    f.btnConfirmar->click();
    EXPECT_EQ(focado(), f.cbUH);
    f.cbUH->setCurrentIndex(0);
    f.edtValor->setFocus();
    f.edtValor->setText(QStringLiteral("1234,5"));
    // Leaving the amount field formats "1234,5" as "1.234,50".
    f.edtHospedes->setFocus(); // leaving the amount formats it
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("1.234,50"));
    msg->esperar(NotasFiscais::kMsgIncluida);
    f.btnConfirmar->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_FALSE(f.pnlNota->isVisible());
    // The list now holds the stay's line and the new invoice.
    ASSERT_EQ(f.tWalkIn()->total(), 2);
    // The current row is the last one: the new invoice, deleted after the question.
    EXPECT_EQ(f.lista->linhaAtual(), 1);
    EXPECT_GT(f.lista->inteiro(QStringLiteral("ID_NF")), 0);
    // Answering "Não" leaves the invoice in place. The chained esperar then expects "Sim" followed
    // by the deletion message.
    msg->esperar(NotasFiscais::kMsgConfirmaExclusao, Mensagem::Nao);
    f.btnExcluir->click();
    EXPECT_EQ(notas(), 1);
    msg->esperar(NotasFiscais::kMsgConfirmaExclusao, Mensagem::Sim).esperar(NotasFiscais::kMsgExcluida);
    f.btnExcluir->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(notas(), 0);
    EXPECT_EQ(f.tWalkIn()->total(), 1);
    // Deleting a key that does not exist reports the not-found message.
    EXPECT_EQ(NotasFiscais::excluir(banco(), 99).mensagem, NotasFiscais::kMsgNaoEncontrada);
}

TEST_F(NotasFiscaisTeste, RelatorioPelaSaidaNoPeriodoComTotais)
{
    const QDate de(2026, 11, 10), ate(2026, 11, 20);
    // The period is chosen by departure. This stay leaves on Nov 11 with 3 × 100,00 + 100,01 =
    // 400,01.
    estadia(de.addDays(-3), de.addDays(1), {10000, 10000, 10000, 10001}); // arrived before, left inside: counted
    // 2 × 123,45 = 246,90.
    estadia(de.addDays(2), de.addDays(4), {12345, 12345});
    estadia(de.addDays(2), de.addDays(4), {12345, 12345});                 // its twin: counted too
    estadia(ate, ate.addDays(1), {50000});                                 // left after the period
    NotasFiscais::Nota n = nota();
    // This hand-typed invoice leaves on the period's last day and is counted, so the end date is
    // inclusive. Total: 400,01 + 246,90 + 246,90 + 0,99 = 894,80 over 4 entries.
    n.entrada = de.addDays(-5);
    n.saida = ate;
    n.valor = QStringLiteral("0,99");
    ASSERT_TRUE(NotasFiscais::incluir(banco(), n).feito);

    QList<Relatorio> previas;
    // Replaces the preview dialog. Each report it would show is recorded and Accepted is returned,
    // so no window opens.
    Telas::interceptar<TFrmVisualizaRelatorio>([&](TFrmVisualizaRelatorio *v) {
        previas << v->relatorio();
        return int(QDialog::Accepted);
    });
    TFrmRelNF tela;
    tela.setAttribute(Qt::WA_DontShowOnScreen);
    tela.show();
    ativar(&tela);
    EXPECT_EQ(AcaoAtualRegistrada(), u8("Relatório de Entradas de Hóspedes"));
    EXPECT_EQ(tela.dtDe->date(), QDate(2026, 12, 10));
    tela.dtDe->setDate(de);
    tela.dtAte->setDate(ate);
    tela.btnImprimirClick();
    ASSERT_EQ(previas.size(), 1);
    const Relatorio &r = previas[0];
    EXPECT_EQ(r.titulo(), u8("Relatório de Emissão de Notas Fiscais"));
    EXPECT_EQ(r.linhaOpcoes(), u8("(De: 10/11/2026   Até: 20/11/2026)"));
    QStringList detalhes, resumo;
    // Detail bands become their cells joined by '|'. Summary bands become their label plus the
    // first cell.
    for (const Relatorio::Banda &b : r.bandas()) {
        if (b.tipo == Relatorio::TipoBanda::Detalhe) {
            QStringList c;
            for (const Relatorio::Celula &x : b.celulas)
                c << x.texto;
            detalhes << c.join(QLatin1Char('|'));
        } else if (b.tipo == Relatorio::TipoBanda::Resumo) {
            resumo << b.texto + QLatin1Char(' ') + b.celulas.value(0).texto;
        }
    }
    EXPECT_EQ(detalhes, (QStringList{u8("101|07/11/2026|ANA D'ÁVILA|11/11/2026|2|400,01"),
                                     u8("101|12/11/2026|ANA D'ÁVILA|14/11/2026|2|246,90"),
                                     u8("101|12/11/2026|ANA D'ÁVILA|14/11/2026|2|246,90"),
                                     u8("101|05/11/2026|ANA D'ÁVILA|20/11/2026|2|0,99")}));
    EXPECT_EQ(resumo, (QStringList{u8("TOTAL DE ENTRADAS: 4"), u8("VALOR TOTAL: R$ 894,80")}));
    QStringList titulos;
    for (const Relatorio::Coluna &c : r.colunas())
        titulos << c.titulo;
    EXPECT_EQ(titulos, (QStringList{u8("UH"), u8("CHEGADA"), u8("CLIENTE"), u8("PARTIDA"), u8("Nº. PESSOAS"),
                                    u8("VALOR DAS DIÁRIAS R$")}));
    // The log entry's text is spaced differently from the report's option line, and both are
    // checked literally.
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT OPERACAO, ANTES FROM LOG")).texto(QStringLiteral("ANTES")),
              u8("Relatório de Entrada de Hóspedes (De:10/11/2026 Até: 20/11/2026)"));
    // An empty period.
    tela.dtDe->setDate(QDate(2025, 1, 1));
    tela.dtAte->setDate(QDate(2025, 1, 31));
    // An empty period only shows the message and opens no preview, so previas stays at one.
    msg->esperar(u8("Nenhum Registro Encontrado!"));
    tela.btnImprimirClick();
    EXPECT_EQ(previas.size(), 1);
    EXPECT_EQ(msg->pendentes(), 0);
}
