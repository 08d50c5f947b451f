// Grids over large results: rows are read in batches as the grid scrolls.
#include "base/Grade.h"
#include "support/TelasTeste.h"

#include <QScrollBar>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>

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
