// Grids over large results: rows are read in batches as the grid scrolls
// (or, for a list that stands on its last row, from its end as it scrolls up).
#include "base/Grade.h"
#include "base/TelaLista.h"
#include "support/TelasTeste.h"

#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

class Grade : public TelasTeste {
protected:
    void inserirLog(int n)
    {
        banco().emTransacao([&] {
            for (int i = 1; i <= n; ++i)
                banco().executar(QStringLiteral("INSERT INTO LOG (ID_LOG, USUARIO, OPERACAO, DATA, HORA) "
                                                "VALUES (?, ?, ?, ?, ?)"),
                                 {i, QStringLiteral("U%1").arg(i % 7), QStringLiteral("Operação %1").arg(i),
                                  QDate(2026, 12, 10), QTime(10, 0)});
        });
    }
};

} // namespace

TEST_F(Grade, DezMilLinhasLidasAosPoucosAoRolar)
{
    inserirLog(10000);
    ModeloConsulta m;
    m.definirConsulta(QStringLiteral("SELECT ID_LOG, USUARIO, OPERACAO FROM LOG ORDER BY ID_LOG"));
    m.abrir();
    QTableView grade;
    prepararGrade(&grade);
    grade.setModel(&m);
    grade.resize(600, 400);
    grade.show();
    QCoreApplication::processEvents();

    EXPECT_GT(m.total(), 0);
    EXPECT_LT(m.total(), 10000);
    EXPECT_TRUE(m.canFetchMore());
    // What needs every row asks the database, not the rows read so far.
    EXPECT_EQ(m.contarEmSql(), 10000);
    EXPECT_EQ(m.somarEmSql(QStringLiteral("ID_LOG")), Dinheiro::deCentavos(Q_INT64_C(50005000) * 100));
    EXPECT_LT(m.total(), 10000);

    int voltas = 0;
    int antes = m.total();
    while (m.canFetchMore() && voltas++ < 1000) {
        grade.scrollToBottom();
        QCoreApplication::processEvents();
        ASSERT_GE(m.total(), antes);
        antes = m.total();
    }
    EXPECT_EQ(m.total(), 10000);
    EXPECT_FALSE(m.canFetchMore());
    EXPECT_EQ(m.inteiro(9999, QStringLiteral("ID_LOG")), 10000);
    EXPECT_EQ(m.inteiro(0, QStringLiteral("ID_LOG")), 1);
}

TEST_F(Grade, OrdemETotaisDoResultadoInteiro)
{
    inserirLog(1000);
    ModeloConsulta m;
    m.definirLote(50);
    m.definirConsulta(QStringLiteral("SELECT ID_LOG, USUARIO FROM LOG WHERE USUARIO = ?"), {QStringLiteral("U3")});
    m.definirColunas({{QStringLiteral("ID_LOG"), QStringLiteral("Nº")}, {QStringLiteral("USUARIO"), QStringLiteral("Usuário")}});
    m.abrir();
    EXPECT_EQ(m.total(), 50);
    // The header click orders the whole result, not only the batch read.
    m.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(m.inteiro(0, QStringLiteral("ID_LOG")), 997);
    m.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(m.inteiro(0, QStringLiteral("ID_LOG")), 3);
    EXPECT_EQ(m.contarEmSql(), 143);
    // Finding a row beyond the batch reads on until it is found.
    EXPECT_EQ(m.localizar(QStringLiteral("ID_LOG"), QStringLiteral("990")), 141);
    EXPECT_EQ(m.localizar(QStringLiteral("ID_LOG"), QStringLiteral("991")), -1);
    EXPECT_TRUE(m.completa());
    EXPECT_THROW(m.somarEmSql(QStringLiteral("SENHA")), ErroSistema);
}

TEST_F(Grade, GradeAbertaNaoPrendeEscritaDeOutraEstacao)
{
    inserirLog(600);
    ModeloConsulta m;
    m.definirConsulta(QStringLiteral("SELECT ID_LOG FROM LOG ORDER BY ID_LOG"));
    m.abrir();
    ASSERT_TRUE(m.canFetchMore());
    // With the cursor open, other workstations write and delete freely.
    ConexaoBanco outra(QStringLiteral("OutraEstacao"), banco().caminho());
    outra.conectar();
    EXPECT_EQ(outra.executar(QStringLiteral("DELETE FROM LOG WHERE ID_LOG > 590")), 10);
    banco().emTransacao([&] { banco().executar(QStringLiteral("DELETE FROM LOG WHERE ID_LOG = 1")); });
    m.buscarTodas();
    EXPECT_TRUE(m.completa());
    EXPECT_LE(m.total(), 600);
}

// A grid's columns are never narrower than their header or the texts of the
// rows it shows, whether the screen set a smaller width, the rows came later
// or the grid is an in-memory table; a width the screen set wider stays.
TEST_F(Grade, ColunasNoMinimoDoCabecalhoEDosTextos)
{
    QStandardItemModel m(0, 3);
    m.setHorizontalHeaderLabels({QStringLiteral("Qtd. de Itens"), QStringLiteral("Valor Total R$"),
                                 QStringLiteral("Produto / Serviço")});
    QTableView v;
    prepararGrade(&v);
    v.horizontalHeader()->setStretchLastSection(false);
    v.setModel(&m);
    v.setColumnWidth(0, 20);
    v.setColumnWidth(1, 20);
    v.setColumnWidth(2, 600);
    v.resize(900, 300);
    v.setAttribute(Qt::WA_DontShowOnScreen);
    v.show();
    QCoreApplication::processEvents();
    const QFontMetrics cab = v.horizontalHeader()->fontMetrics();
    for (int c = 0; c < 2; ++c)
        EXPECT_GE(v.columnWidth(c), cab.horizontalAdvance(m.headerData(c, Qt::Horizontal).toString())) << c;
    // Over the chosen cell the section is drawn in bold: the title fits then too.
    QFont negrito = v.horizontalHeader()->font();
    negrito.setBold(true);
    const QFontMetrics cabNegrito(negrito);
    const int margens = 2 * v.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, v.horizontalHeader());
    for (int c = 0; c < 2; ++c)
        EXPECT_GE(v.columnWidth(c), cabNegrito.horizontalAdvance(m.headerData(c, Qt::Horizontal).toString()) + margens)
            << c;
    EXPECT_EQ(v.columnWidth(2), 600);
    m.appendRow({new QStandardItem(QStringLiteral("3")), new QStandardItem(QStringLiteral("1.234.567.890,12")),
                 new QStandardItem(QStringLiteral("ÁGUA MINERAL SEM GÁS 500 ML"))});
    QCoreApplication::processEvents();
    EXPECT_GE(v.columnWidth(1), v.fontMetrics().horizontalAdvance(QStringLiteral("1.234.567.890,12")));
    EXPECT_EQ(v.columnWidth(2), 600);
}

// A long history next to an amount in a grid of a fixed width: the history
// keeps the width the screen gave it and grows only into the room the grid
// has left, so the amount (and the user after it) stays in view; the amount's
// column is as wide as its figure. With room to spare the history shows whole.
TEST_F(Grade, TextoLongoNaoEmpurraValorParaForaDaVista)
{
    struct Caso {
        const char *nome;
        int larguraGrade;
        bool historicoInteiro; // room for the whole history
    };
    const QString historico = QStringLiteral("Retirada de Caixa - PAGAMENTO DO FORNECEDOR DE HORTIFRUTI DA SEMANA "
                                             "INTEIRA, COM A NOTA FISCAL 123456 ENTREGUE NA RECEPÇÃO (Dinheiro)");
    const Caso casos[] = {{"grade estreita", 660, false}, {"grade larga", 1600, true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QStandardItemModel m(0, 4);
        m.setHorizontalHeaderLabels({QStringLiteral("Histórico"), QStringLiteral("Data e Hora"),
                                     QStringLiteral("Saída - Valor  (R$)"), QStringLiteral("Usuário")});
        QList<QStandardItem *> linha{new QStandardItem(historico), new QStandardItem(QStringLiteral("10/03/2026 17:45:12")),
                                     new QStandardItem(QStringLiteral("1.234.567,89")), new QStandardItem(QStringLiteral("ADMIN"))};
        linha[2]->setData(int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
        m.appendRow(linha);
        QTableView v;
        prepararGrade(&v);
        v.setModel(&m);
        v.setColumnWidth(0, 250);
        v.setColumnWidth(1, 130);
        v.resize(c.larguraGrade, 200);
        v.setAttribute(Qt::WA_DontShowOnScreen);
        v.show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const int vista = v.viewport()->width();
        const QRect valor = v.visualRect(m.index(0, 2));
        EXPECT_GE(valor.left(), 0);
        EXPECT_LE(valor.right(), vista) << "valor fora da vista: " << valor.right() << " > " << vista;
        EXPECT_GE(v.columnWidth(2), v.fontMetrics().horizontalAdvance(QStringLiteral("1.234.567,89")));
        // the user's column, last and stretched, whole in view: no scrolling
        EXPECT_LE(v.visualRect(m.index(0, 3)).right(), vista);
        EXPECT_EQ(v.horizontalScrollBar()->maximum(), 0);
        EXPECT_GE(v.columnWidth(0), 250);
        EXPECT_GE(v.columnWidth(1), 130);
        EXPECT_EQ(v.columnWidth(0) >= v.fontMetrics().horizontalAdvance(historico), c.historicoInteiro);
        // A second, longer row on screen changes nothing of that.
        m.appendRow({new QStandardItem(historico + historico), new QStandardItem(), new QStandardItem(), new QStandardItem()});
        QCoreApplication::processEvents();
        EXPECT_LE(v.visualRect(m.index(0, 2)).right(), vista);
    }
}

namespace {

// The rows of a model as text, every column, in its order.
QStringList linhasDoModelo(const ModeloConsulta &m)
{
    QStringList r;
    for (int i = 0; i < m.total(); ++i)
        r << QStringLiteral("%1|%2").arg(m.texto(i, QStringLiteral("GRUPO")), m.texto(i, QStringLiteral("ID_LOG")));
    return r;
}

} // namespace

// A list read from its end: two statements, each from its last row back,
// interleaved by the order's column (NULL first, a tie taking the first
// statement's row first); the first batch is the list's last rows, earlier
// ones come above them, and the whole is the list read from its start.
TEST_F(Grade, ListaLidaDoFimPorDuasPartes)
{
    inserirLog(1000);
    // GRUPO ties across the two parts and is NULL on some rows.
    const QString grupo = QStringLiteral("IIF(MOD(ID_LOG, 97) = 0, NULL, ID_LOG / 30) AS GRUPO, ID_LOG");
    const QString todas = QStringLiteral("SELECT * FROM (SELECT %1, 1 AS PARTE FROM LOG WHERE MOD(ID_LOG, 3) = 0 "
                                         "UNION ALL SELECT %1, 2 FROM LOG WHERE MOD(ID_LOG, 3) <> 0) T "
                                         "ORDER BY GRUPO, PARTE, ID_LOG")
                              .arg(grupo);
    const QList<ParteDoFim> partes{
        {QStringLiteral("SELECT %1 FROM LOG WHERE MOD(ID_LOG, 3) = 0 ORDER BY 1 DESC, 2 DESC").arg(grupo), {}},
        {QStringLiteral("SELECT %1 FROM LOG WHERE MOD(ID_LOG, 3) <> ? ORDER BY 1 DESC, 2 DESC").arg(grupo), {0}}};
    QStringList esperadas;
    for (const Linha &l : banco().lerTodas(todas))
        esperadas << QStringLiteral("%1|%2").arg(l.texto(QStringLiteral("GRUPO")), l.texto(QStringLiteral("ID_LOG")));
    ASSERT_EQ(esperadas.size(), 1000);
    ASSERT_EQ(esperadas.first(), QStringLiteral("|291")); // NULL first, the first part first

    ModeloConsulta m;
    m.definirLote(64);
    m.definirConsulta(todas);
    m.definirLeituraDoFim(partes, {QStringLiteral("GRUPO")});
    m.abrir();
    EXPECT_TRUE(m.lendoDoFim());
    EXPECT_FALSE(m.canFetchMore()); // nothing after the last row
    EXPECT_TRUE(m.podeLerAnteriores());
    EXPECT_FALSE(m.completa());
    EXPECT_EQ(linhasDoModelo(m), esperadas.mid(1000 - 64));
    // The totals still come from the whole statement.
    EXPECT_EQ(m.contarEmSql(), 1000);

    int ultimas = m.total();
    while (m.podeLerAnteriores()) {
        const int vieram = m.lerAnteriores();
        ASSERT_GT(vieram, 0);
        ASSERT_LE(vieram, 64);
        ultimas += vieram;
        ASSERT_EQ(linhasDoModelo(m), esperadas.mid(1000 - ultimas));
    }
    EXPECT_TRUE(m.completa());
    EXPECT_EQ(m.lerAnteriores(), 0);
    EXPECT_EQ(linhasDoModelo(m), esperadas);

    // Finding a row reads every earlier one first: the first match is found.
    m.abrir();
    EXPECT_EQ(m.localizar(QStringLiteral("ID_LOG"), QStringLiteral("291")), 0);
    EXPECT_TRUE(m.completa());
    // An order by a column reads the whole statement from its start; going
    // back to the list's own order reads from the end again.
    m.ordenarPor(QStringLiteral("ID_LOG"), Qt::DescendingOrder);
    EXPECT_FALSE(m.lendoDoFim());
    EXPECT_EQ(m.inteiro(0, QStringLiteral("ID_LOG")), 1000);
    m.ordenarPor(QString());
    EXPECT_TRUE(m.lendoDoFim());
    EXPECT_EQ(linhasDoModelo(m), esperadas.mid(1000 - 64));
    // A new statement is read from its start.
    m.definirConsulta(QStringLiteral("SELECT ID_LOG, ID_LOG AS GRUPO FROM LOG ORDER BY ID_LOG"));
    m.abrir();
    EXPECT_FALSE(m.lendoDoFim());
    EXPECT_EQ(m.inteiro(0, QStringLiteral("ID_LOG")), 1);
}

// A list screen read from its end stands on its last row; a search reads
// the rows found from the start, and an empty search goes back to the list
// read from its end.
TEST_F(Grade, TelaListaLidaDoFimComBusca)
{
    inserirLog(700);
    QDialog tela;
    tela.setAttribute(Qt::WA_DontShowOnScreen);
    TelaLista lista(&tela);
    auto *layout = new QVBoxLayout(&tela);
    layout->addWidget(lista.grade());
    lista.definirConsulta(QStringLiteral("SELECT ID_LOG, USUARIO FROM LOG ORDER BY ID_LOG"));
    lista.definirLeituraDoFim({{QStringLiteral("SELECT ID_LOG, USUARIO FROM LOG ORDER BY ID_LOG DESC"), {}}},
                              {QStringLiteral("ID_LOG")});
    FiltroLista filtro;
    filtro.modelo = QStringLiteral("SELECT ID_LOG, USUARIO FROM LOG WHERE %1 ORDER BY ID_LOG");
    filtro.opcoes = {{QStringLiteral("Usuário"), QStringLiteral("USUARIO"), true}};
    layout->addWidget(lista.configurarFiltro(filtro));
    tela.resize(500, 400);
    tela.show();
    lista.reabrir();
    QCoreApplication::processEvents();
    ModeloConsulta &m = *lista.modelo();
    EXPECT_TRUE(m.lendoDoFim());
    EXPECT_EQ(m.total(), m.lote());
    EXPECT_EQ(lista.inteiro(QStringLiteral("ID_LOG")), 700);

    lista.mostrarFiltro();
    lista.edtFiltro()->setText(QStringLiteral("U3"));
    lista.buscar();
    EXPECT_FALSE(m.lendoDoFim());
    EXPECT_EQ(lista.linhaAtual(), 0);
    EXPECT_EQ(lista.inteiro(QStringLiteral("ID_LOG")), 3);
    EXPECT_EQ(m.contarEmSql(), 100);

    lista.mostrarFiltro();
    lista.edtFiltro()->clear();
    lista.buscar();
    EXPECT_TRUE(m.lendoDoFim());
    EXPECT_EQ(m.total(), m.lote());
    EXPECT_EQ(lista.linhaAtual(), m.total() - 1);
    EXPECT_EQ(lista.inteiro(QStringLiteral("ID_LOG")), 700);
}
