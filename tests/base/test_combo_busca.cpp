// A combo over a large table: the first rows by name, further ones as the
// list scrolls, and typed beginnings looked up in the database.
#include "base/ComboBusca.h"
#include "support/TelasTeste.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QThread>

#include <algorithm>

namespace {

class ComboBusca : public TelasTeste {
protected:
    // 250 customers "CLIENTE 001" .. "CLIENTE 250" (documents 000.000.001-..),
    // one late in the alphabet, one deleted.
    void SetUp() override
    {
        TelasTeste::SetUp();
        banco().emTransacao([&] {
            for (int i = 1; i <= 250; ++i)
                banco().executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, CNPJ_CPF) "
                                                "VALUES (?, ?, 'F', ?)"),
                                 {1000 + i, QStringLiteral("CLIENTE %1").arg(i, 3, 10, QLatin1Char('0')),
                                  QStringLiteral("000.000.%1-00").arg(i, 3, 10, QLatin1Char('0'))});
            banco().executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, CNPJ_CPF) "
                                            "VALUES (2000, 'ZULEICA D''ÁVILA', 'F', '999.888.777-66')"));
            banco().executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, CNPJ_CPF, EXCLUIDO) "
                                            "VALUES (2001, 'ZULMIRA EXCLUÍDA', 'F', '', 'S')"));
        });
    }

    static DefinicaoBusca definicao(bool vazio)
    {
        DefinicaoBusca d;
        d.tabela = QStringLiteral("CLIENTE");
        d.colunas = QStringLiteral("ID_CLIENTE, CNPJ_CPF, NOME");
        d.condicao = QStringLiteral("EXCLUIDO = 'N'");
        d.documento = QStringLiteral("CNPJ_CPF");
        d.buscaChave = true;
        d.itemVazio = vazio;
        d.texto = [](const QSqlRecord &, const QVector<QVariant> &v) {
            return textoDeValor(v.value(1)) + QStringLiteral(" - ") + textoDeValor(v.value(2));
        };
        d.papeis = {{Qt::UserRole + 1, QStringLiteral("NOME")}};
        return d;
    }
};

} // namespace

TEST_F(ComboBusca, PrimeiroLoteEODemaisAoRolarEmOrdemDeNome)
{
    QComboBox cb;
    ModeloBusca *m = instalarBusca(&cb, banco(), definicao(true));
    m->reabrir();
    ASSERT_EQ(cb.count(), 1 + ModeloBusca::kLote);
    EXPECT_EQ(cb.itemText(0), QString());
    EXPECT_EQ(cb.itemData(0).toLongLong(), 0);
    // the default customer (no document) comes among the C's by its name
    QStringList nomes;
    while (m->canFetchMore({}))
        m->fetchMore({});
    for (int i = 1; i < cb.count(); ++i)
        nomes << cb.itemData(i, Qt::UserRole + 1).toString();
    EXPECT_EQ(nomes.size(), 252); // 250, ZULEICA and the default customer; not the deleted one
    QStringList ordenados = nomes;
    std::sort(ordenados.begin(), ordenados.end());
    EXPECT_EQ(nomes, ordenados);
    EXPECT_EQ(nomes.last(), QStringLiteral("ZULEICA D'ÁVILA"));
    EXPECT_GE(cb.findData(2000), 1);
}

TEST_F(ComboBusca, LetrasDigitadasBuscamNoBancoEEscolhemAPrimeira)
{
    QComboBox cb;
    ModeloBusca *m = instalarBusca(&cb, banco(), definicao(false));
    m->reabrir();
    cb.setCurrentIndex(-1);
    ASSERT_LT(cb.findData(2000), 0); // beyond the first rows
    QApplication::setKeyboardInputInterval(300);

    struct Caso {
        QString digitado, escolhido;
        int linhas;
    };
    const Caso casos[] = {
        {QStringLiteral("zul"), QStringLiteral("999.888.777-66 - ZULEICA D'ÁVILA"), 1},   // name, any case; deleted one left out
        {QStringLiteral("CLIENTE 24"), QStringLiteral("000.000.240-00 - CLIENTE 240"), 10},
        {QStringLiteral("000.000.13"), QStringLiteral("000.000.130-00 - CLIENTE 130"), 10}, // the document shown first
        {QStringLiteral("1017"), QStringLiteral("000.000.017-00 - CLIENTE 017"), 1},          // a key
    };
    for (const Caso &c : casos) {
        digitar(&cb, c.digitado);
        EXPECT_EQ(cb.currentText(), c.escolhido) << c.digitado.toStdString();
        EXPECT_EQ(cb.count(), c.linhas) << c.digitado.toStdString();
        // a pause longer than the keyboard interval: the next letters start a new search
        QThread::msleep(unsigned(QApplication::keyboardInputInterval()) + 100);
    }
    // Nothing found: list and choice stay.
    digitar(&cb, QStringLiteral("QQQ"));
    EXPECT_EQ(cb.currentText(), QStringLiteral("000.000.017-00 - CLIENTE 017"));
    EXPECT_EQ(cb.count(), 1);
    EXPECT_EQ(m->textoBuscado(), QStringLiteral("1017"));
    // Reopened: the whole table again.
    m->reabrir();
    EXPECT_EQ(cb.count(), ModeloBusca::kLote);
    EXPECT_TRUE(m->textoBuscado().isEmpty());
}

TEST_F(ComboBusca, ChaveGarantidaEntraLogoDepoisDoItemVazio)
{
    QComboBox cb;
    ModeloBusca *m = instalarBusca(&cb, banco(), definicao(true));
    m->reabrir();
    EXPECT_EQ(m->garantir(2000), 1);
    EXPECT_EQ(cb.findData(2000), 1);
    EXPECT_EQ(cb.itemText(1), QStringLiteral("999.888.777-66 - ZULEICA D'ÁVILA"));
    EXPECT_EQ(m->garantir(2000), 1);  // already there
    EXPECT_EQ(m->garantir(1001), cb.findData(1001)); // among the first rows: where it is
    EXPECT_EQ(m->garantir(2001), -1); // deleted: outside the condition
    EXPECT_EQ(m->garantir(99999), -1);
    // read to the end, the row put first does not come twice
    while (m->canFetchMore({}))
        m->fetchMore({});
    int vezes = 0;
    for (int i = 0; i < cb.count(); ++i)
        vezes += cb.itemData(i).toLongLong() == 2000;
    EXPECT_EQ(vezes, 1);
}

// Letters typed on the open list: the list is laid out again for the rows
// found, as high as when it opens on them, and stays over the combo.
TEST_F(ComboBusca, ListaAbertaRefeitaParaOsAchados)
{
    QWidget janela;
    janela.resize(500, 400);
    QComboBox cb(&janela);
    cb.setGeometry(20, 180, 300, 24);
    instalarBusca(&cb, banco(), definicao(false))->reabrir();
    janela.show();
    QApplication::setKeyboardInputInterval(300);
    cb.showPopup();
    QWidget *lista = cb.view()->window();
    ASSERT_TRUE(lista->isVisible());
    const int cheia = lista->height();
    digitar(cb.view(), QStringLiteral("zul"));
    ASSERT_EQ(cb.count(), 1);
    const QRect achados = lista->geometry();
    EXPECT_TRUE(lista->isVisible());
    EXPECT_LT(achados.height(), cheia);
    const QRect combo(cb.mapToGlobal(QPoint(0, 0)), cb.size());
    EXPECT_TRUE(achados.intersects(combo)) << "a lista deixou o combo";
    cb.hidePopup();
    cb.showPopup();
    EXPECT_EQ(lista->geometry(), achados);
    cb.hidePopup();
}
