// The products and stock-items reports: rows and groups, the filter choice
// (one record, words, nothing ticked), the filter line, the counters, the
// empty report, the log line, the withdrawals of a period, one PDF.
#include "base/RelatorioPintura.h"
#include "base/Telas.h"
#include "base/UnitLog.h"
#include "restaurant/OpcoesFiltragem.h"
#include "restaurant/UnitRelFornecedores.h"
#include "restaurant/UnitRelItensEstoque.h"
#include "restaurant/UnitRelNF.h"
#include "restaurant/UnitRelProdutosServicos.h"
#include "support/TelasTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Converts a UTF-8 literal to QString, so accented names such as "ÁGUA D'ÁVILA" compare equal to
// what the database and the screens return.
QString u8(const char *t) { return QString::fromUtf8(t); }

// Fixture that inserts rows through banco(), catches every report preview instead of showing it,
// and turns a report into plain text lines that can be compared.
class RelEstoqueTeste : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        // Every preview a screen opens is caught here: its report is appended to previas and
        // Accepted is returned as if the user had closed it. So previas.size() counts the previews
        // opened, in print order.
        Telas::interceptar<TFrmVisualizaRelatorio>([this](TFrmVisualizaRelatorio *v) {
            previas << v->relatorio();
            return int(QDialog::Accepted);
        });
    }
    void TearDown() override
    {
        // Drops the interception set in SetUp, whose lambda holds this fixture, before the base
        // teardown runs.
        Telas::liberarTodas();
        TelasTeste::TearDown();
    }
    qint64 pdv(const char *nome)
    {
        // Inserts a point of sale with ABREV 'X' and TAXA 0 and returns the ID_PDV produced by
        // RETURNING.
        return banco().valor(QStringLiteral("INSERT INTO PDV (DESCRICAO, ABREV, TAXA) VALUES (?, 'X', 0) RETURNING ID_PDV"),
                             {u8(nome)})
            .toLongLong();
    }
    qint64 produto(qint64 idPdv, const char *nome, int estoque, const char *valor, const char *excluido = "N")
    {
        // ULTIMA_COMPRA is fixed at 2026-11-30, which is why every expected product row ends in
        // 30/11/2026; excluido "S" stores a deleted product.
        return banco()
            .valor(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_PDV, DESCRICAO, ESTOQUE, VALOR, ULTIMA_COMPRA, "
                                  "EXCLUIDO) VALUES (?, ?, ?, ?, '2026-11-30', ?) RETURNING ID_P_S"),
                   {idPdv, u8(nome), estoque, QString::fromLatin1(valor), QString::fromLatin1(excluido)})
            .toLongLong();
    }
    qint64 item(const char *nome, int estoque)
    {
        // Every item is stored with VALOR 3, hence the "3,00" cell in the stock rows.
        return banco()
            .valor(QStringLiteral("INSERT INTO ITEM (DESCRICAO, ESTOQUE, VALOR) VALUES (?, ?, 3) RETURNING ID_ITEM"),
                   {u8(nome), estoque})
            .toLongLong();
    }
    void historico(qint64 item, const char *tipo, int qtd, const QDate &dia, const char *motivo)
    {
        // tipo "-" is a withdrawal and "+" an addition; USUARIO is the literal 'MARIA' here, which
        // the withdrawal rows show.
        banco().executar(QStringLiteral("INSERT INTO ITEM_HISTORICO (ID_ITEM, TIPO, QTD, DESCRICAO, USUARIO, DATA) "
                                        "VALUES (?, ?, ?, ?, 'MARIA', ?)"),
                         {item, QString::fromLatin1(tipo), qtd, u8(motivo), dia});
    }
    // The detail lines as "cell|cell|..." and the group and summary lines.
    static QStringList linhas(const Relatorio &r)
    {
        QStringList l;
        // Only group headers, summaries and detail bands are kept; other band types are skipped. A
        // summary joins its label and first cell, e.g. "TOTAL DE PRODUTOS / SERVIÇOS:" + " " +
        // "3".
        for (const Relatorio::Banda &b : r.bandas()) {
            if (b.tipo == Relatorio::TipoBanda::CabecalhoGrupo)
                l << QStringLiteral("# ") + b.texto;
            else if (b.tipo == Relatorio::TipoBanda::Resumo)
                l << b.texto + QLatin1Char(' ') + b.celulas.value(0).texto;
            else if (b.tipo == Relatorio::TipoBanda::Detalhe) {
                QStringList c;
                for (const Relatorio::Celula &x : b.celulas)
                    c << x.texto;
                l << c.join(QLatin1Char('|'));
            }
        }
        return l;
    }
    QString ultimoAntes()
    {
        // ANTES of the newest LOG row (highest ID_LOG), which is the line the last print logged.
        return banco()
            .ler(QStringLiteral("SELECT FIRST 1 OPERACAO, ANTES FROM LOG ORDER BY ID_LOG DESC"))
            .texto(QStringLiteral("ANTES"));
    }
    // Counts LOG rows so a test can show that a print logged nothing.
    qint64 logs() { return contar(QStringLiteral("SELECT COUNT(*) FROM LOG")); }

    // One report per preview opened, oldest first.
    QList<Relatorio> previas;
};

} // namespace

TEST_F(RelEstoqueTeste, ProdutosPorPontoDeVendaComFiltros)
{
    const qint64 bar = pdv("BAR");
    const qint64 piscina = pdv("PISCINA");
    // Its key is the base for the expected codes: the next products are expected at cerveja + 1
    // and cerveja + 3, so the keys are assumed consecutive.
    const qint64 cerveja = produto(bar, "CERVEJA", 10, "5.5");
    produto(bar, "ÁGUA D'ÁVILA", 0, "2");
    produto(bar, "VINHO", 3, "80", "S"); // deleted: never printed
    produto(piscina, "PICOLÉ", 7, "4.25");
    // A deleted point of sale keeps its products and its name.
    banco().executar(QStringLiteral("INSERT INTO ANULACAO (ID_PDV) VALUES (?)"), {piscina});
    banco().executar(QStringLiteral("UPDATE PRODUTOS_SERVICOS SET EXCLUIDO = 'S' WHERE ID_P_S = 1"));

    TFrmRelProdutosServicos tela;
    tela.setAttribute(Qt::WA_DontShowOnScreen);
    tela.show();
    ativar(&tela);
    EXPECT_EQ(AcaoAtualRegistrada(), u8("Relatório de Produtos e Serviços"));
    OpcoesFiltragem *o = tela.opcoes;
    EXPECT_EQ(o->cbEscolha->placeholderText(), RelProdutosServicos::kTodos);
    // Four products were inserted and one is deleted; the choice list holds three.
    EXPECT_EQ(o->cbEscolha->count(), 3);

    // Nothing ticked: the notice, then every product by point of sale.
    msg->esperar(RelProdutosServicos::kNenhumaOpcao);
    // With no box ticked, the kNenhumaOpcao notice comes first and the print then goes on with
    // every product.
    tela.btnImprimirClick();
    ASSERT_EQ(previas.size(), 1);
    EXPECT_EQ(previas[0].titulo(), u8("Relatório de Produtos / Serviços"));
    EXPECT_EQ(previas[0].linhaOpcoes(), u8("(Filtro: T O D O S   O S   P R O D U T O S   /   S E R V I Ç O S)"));
    // Rows are grouped under "LOCAL:" headers and values use a decimal comma ("5.5" becomes
    // "5,50"). PISCINA is listed although it has an ANULACAO row.
    EXPECT_EQ(linhas(previas[0]),
              (QStringList{u8("# LOCAL: BAR"), u8("%1|CERVEJA|10|5,50|30/11/2026").arg(cerveja),
                           u8("%1|ÁGUA D'ÁVILA|0|2,00|30/11/2026").arg(cerveja + 1), u8("# LOCAL: PISCINA"),
                           u8("%1|PICOLÉ|7|4,25|30/11/2026").arg(cerveja + 3), u8("TOTAL DE PRODUTOS / SERVIÇOS: 3")}));
    QStringList titulos;
    for (const Relatorio::Coluna &c : previas[0].colunas())
        titulos << c.titulo;
    EXPECT_EQ(titulos, (QStringList{u8("CÓDIGO"), u8("DESCRIÇÃO"), u8("QTD. NO ESTOQUE"), u8("VALOR R$"), u8("ÚLTIMA COMPRA")}));
    // ANTES holds the title with the filter caption, a carriage return, then "Específico:"
    // followed by the typed words, which are empty here.
    EXPECT_EQ(ultimoAntes(), u8("Relatório de Produtos e Serviços (T O D O S   O S   P R O D U T O S   /   S E R V I Ç O S)\r"
                                "Específico:"));

    // Words: any of them, through the filter line.
    o->chkPalavras->click();
    EXPECT_TRUE(o->edtPalavras->isEnabled());
    EXPECT_FALSE(o->cbEscolha->isEnabled());
    // The text is split on "/": CERV matches CERVEJA and D'ÁV matches ÁGUA D'ÁVILA, which makes
    // the 2 rows checked below.
    o->edtPalavras->setText(u8("CERV / D'ÁV"));
    tecla(o->edtPalavras, Qt::Key_Return); // Enter prints
    ASSERT_EQ(previas.size(), 2);
    EXPECT_EQ(previas[1].linhaOpcoes(), u8("(Filtro: CERV / D'ÁV)"));
    EXPECT_EQ(previas[1].totalLinhas(), 2);
    // The part before the carriage return keeps the all-products caption even when words filter
    // the report; only the part after "Específico:" carries the words.
    EXPECT_EQ(ultimoAntes(), u8("Relatório de Produtos e Serviços (T O D O S   O S   P R O D U T O S   /   S E R V I Ç O S)\r"
                                "Específico:CERV / D'ÁV"));

    // An empty words field prints everything and shows the "all" caption,
    // which the next print does not search for as words.
    o->edtPalavras->clear();
    // The empty field is refilled with kTodos. The print at 156 then runs with that caption in the
    // field and still lists all 3 products.
    tela.btnImprimirClick();
    EXPECT_EQ(o->edtPalavras->text(), RelProdutosServicos::kTodos);
    tela.btnImprimirClick();
    ASSERT_EQ(previas.size(), 4);
    EXPECT_EQ(previas[2].totalLinhas(), 3);
    EXPECT_EQ(previas[3].totalLinhas(), 3);

    // One product chosen.
    o->chkPreDefinidos->click();
    // Ticking the predefined choice unticks the words box and disables its field.
    EXPECT_FALSE(o->chkPalavras->isChecked());
    EXPECT_FALSE(o->edtPalavras->isEnabled());
    o->cbEscolha->setCurrentIndex(o->cbEscolha->findData(cerveja));
    tela.btnImprimirClick();
    ASSERT_EQ(previas.size(), 5);
    // A chosen record's filter line reads "(Filtro: <code> / <description>)".
    EXPECT_EQ(previas[4].linhaOpcoes(), QStringLiteral("(Filtro: %1 / CERVEJA)").arg(cerveja));
    EXPECT_EQ(linhas(previas[4]).last(), u8("TOTAL DE PRODUTOS / SERVIÇOS: 1"));

    // Nothing found: the plain message, no preview, no log line.
    o->chkPalavras->click();
    o->edtPalavras->setText(QStringLiteral("XYZ"));
    // The LOG count is taken before the print, so equality afterwards shows that an empty result
    // wrote no log line.
    const qint64 antes = logs();
    msg->esperar(u8("Nenhum Registro Encontrado!"));
    tela.btnImprimirClick();
    EXPECT_EQ(previas.size(), 5);
    EXPECT_EQ(logs(), antes);
    EXPECT_EQ(msg->pendentes(), 0);
}

TEST_F(RelEstoqueTeste, ItensVivosEBaixasDoPeriodo)
{
    const qint64 toalha = item("TOALHA", 5);
    const qint64 lencol = item("LENÇOL", 2);
    const qint64 velho = item("FRONHA", 1);
    // FRONHA is deleted through ANULACAO, yet it stays in the choice list and its withdrawal
    // appears in the period report.
    banco().executar(QStringLiteral("INSERT INTO ANULACAO (ID_ITEM) VALUES (?)"), {velho});
    const QDate dia(2026, 12, 9);
    historico(toalha, "-", 2, dia, "RASGOU");
    historico(lencol, "+", 5, dia, "COMPRA");      // additions never appear
    historico(lencol, "-", 1, dia, "MANCHA");
    historico(toalha, "-", 4, dia.addDays(1), "OUTRO DIA");
    historico(velho, "-", 1, dia, "DESCARTE");     // a deleted item's withdrawal still counts

    TFrmRelItensEstoque tela;
    tela.setAttribute(Qt::WA_DontShowOnScreen);
    tela.show();
    ativar(&tela);
    EXPECT_EQ(AcaoAtualRegistrada(), u8("Relatório de Itens de Estoque"));
    // The period starts preset to 10/12/2026, one day after dia, so the test sets both dates
    // itself at 219.
    EXPECT_EQ(tela.dtDe->date(), QDate(2026, 12, 10));
    EXPECT_EQ(tela.opcoes->cbEscolha->count(), 3); // deleted items can be chosen

    tela.opcoes->chkPalavras->click();
    tela.btnImprimirClick();
    ASSERT_EQ(previas.size(), 1);
    EXPECT_EQ(previas[0].linhaOpcoes(), u8("(Filtro: T O D O S   O S   I T E N S)"));
    // Rows come in description order (LENÇOL before TOALHA, though TOALHA has the lower key).
    // FRONHA is left out, and the last cell is empty.
    EXPECT_EQ(linhas(previas[0]), (QStringList{u8("%1|LENÇOL|2|3,00|").arg(lencol), u8("%1|TOALHA|5|3,00|").arg(toalha),
                                                u8("TOTAL DE ITENS: 2")}));
    // A deleted item chosen: nothing to print.
    tela.opcoes->chkPreDefinidos->click();
    tela.opcoes->cbEscolha->setCurrentIndex(tela.opcoes->cbEscolha->findData(velho));
    msg->esperar(u8("Nenhum Registro Encontrado!"));
    tela.btnImprimirClick();
    // The count stays at 1: choosing a deleted item brings the not-found message instead of a
    // preview.
    EXPECT_EQ(previas.size(), 1);

    // The withdrawals of one day (the choice is then ignored).
    tela.chkPeriodo->click();
    EXPECT_TRUE(tela.dtDe->isEnabled());
    tela.dtDe->setDate(dia);
    tela.dtAte->setDate(dia);
    // Only the day's "-" rows are kept: TOALHA 2, LENÇOL 1, FRONHA 1. COMPRA ("+") and the next
    // day's 4 fall out. The total counts rows (3), not units (2 + 1 + 1 = 4).
    tela.btnImprimirClick();
    ASSERT_EQ(previas.size(), 2);
    const Relatorio &b = previas[1];
    EXPECT_EQ(b.titulo(), u8("Relatório de Itens de Estoque Baixados no período"));
    EXPECT_EQ(b.linhaOpcoes(), u8("(De: 09/12/2026   Até: 09/12/2026)"));
    EXPECT_EQ(linhas(b), (QStringList{u8("%1|TOALHA|2|MARIA|RASGOU|09/12/2026").arg(toalha),
                                      u8("%1|LENÇOL|1|MARIA|MANCHA|09/12/2026").arg(lencol),
                                      u8("%1|FRONHA|1|MARIA|DESCARTE|09/12/2026").arg(velho), u8("TOTAL DE ITENS: 3")}));
    QStringList titulos;
    for (const Relatorio::Coluna &c : b.colunas())
        titulos << c.titulo;
    EXPECT_EQ(titulos, (QStringList{u8("CÓDIGO"), u8("DESCRIÇÃO"), u8("QTD."), u8("USUÁRIO"), u8("MOTIVO"), u8("DATA")}));
    // The log still names the chosen FRONHA and the all-items caption, although the printed report
    // was the period one.
    EXPECT_EQ(ultimoAntes(), u8("Relatório de Itens de Estoque (%1 / FRONHA)\rEspecífico:T O D O S   O S   I T E N S").arg(velho));
    // A period without withdrawals.
    tela.dtDe->setDate(dia.addDays(-5));
    tela.dtAte->setDate(dia.addDays(-1));
    msg->esperar(u8("Nenhum Registro Encontrado!"));
    tela.btnImprimirClick();
    EXPECT_EQ(previas.size(), 2);
    EXPECT_EQ(msg->pendentes(), 0);

    // The PDF of the withdrawals, read back as text.
    QTemporaryDir d;
    const QString pdf = d.filePath(QStringLiteral("baixas.pdf"));
    // The period report b is written to a PDF. pdftotext -layout then writes its text to stdout
    // ("-"), which is read back within a 30 s wait, so pdftotext must be on the PATH.
    RelatorioPintura::gravarPdf(b, pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *t : {"Relatório de Itens de Estoque Baixados no período", "RASGOU", "MANCHA", "TOTAL DE ITENS:"})
        EXPECT_TRUE(texto.contains(u8(t))) << t;
    // The absence of COMPRA shows that additions do not reach the PDF either.
    EXPECT_FALSE(texto.contains(QStringLiteral("COMPRA")));
}

// Each report screen reports its name whenever it becomes the active window
// again, not only when it is built: another window activated in between
// reports its own, and coming back reports the screen's once more.
TEST_F(RelEstoqueTeste, RelatoriosInformamAAcaoAtualACadaAtivacao)
{
    // Each entry pairs an expected action name with a factory. Every iteration builds a fresh
    // dialog owned by a unique_ptr, which is destroyed when the iteration ends.
    const struct {
        const char *acao;
        std::function<std::unique_ptr<QDialog>()> criar;
    } telas[] = {
        {"Relatório de Produtos e Serviços", [] { return std::make_unique<TFrmRelProdutosServicos>(); }},
        {"Relatório de Itens de Estoque", [] { return std::make_unique<TFrmRelItensEstoque>(); }},
        {"Relatório de Fornecedores", [] { return std::make_unique<TFrmRelFornecedores>(); }},
        {"Relatório de Entradas de Hóspedes", [] { return std::make_unique<TFrmRelNF>(); }},
    };
    for (const auto &t : telas) {
        SCOPED_TRACE(t.acao);
        std::unique_ptr<QDialog> tela = t.criar();
        tela->setAttribute(Qt::WA_DontShowOnScreen);
        tela->show();
        ativar(tela.get());
        EXPECT_EQ(AcaoAtualRegistrada(), u8(t.acao));
        QDialog outra;
        outra.setAttribute(Qt::WA_DontShowOnScreen);
        outra.show();
        // The plain dialog reports nothing by itself, so the action is set directly before it is
        // activated.
        AcaoAtual(QStringLiteral("Outra Tela"));
        ativar(&outra);
        EXPECT_EQ(AcaoAtualRegistrada(), QStringLiteral("Outra Tela"));
        // Activating the report again must restore its own name over "Outra Tela", not only at
        // construction.
        ativar(tela.get());
        EXPECT_EQ(AcaoAtualRegistrada(), u8(t.acao));
    }
}
