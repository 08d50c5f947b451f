// A combo's choice as the user makes it: keys and the wheel pass over the
// items, Enter or Tab after them chooses, a click on the open list chooses;
// the screen's Enter-moves-on and the box's own keys keep working.
#include "base/ComboBusca.h"
#include "base/EscolhaCombo.h"
#include "base/TelaEdicao.h"
#include "support/TelasTeste.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QThread>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>

namespace {

void clicar(QWidget *w, const QPoint &p)
{
    QMouseEvent aperta(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &aperta);
    QMouseEvent solta(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &solta);
}

// The wheel turned down `passos` notches over the widget.
void rodar(QWidget *w, int passos)
{
    const QPointF p(5, 5);
    for (int i = 0; i < passos; ++i) {
        QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
}

// A screen with the edit habits (Enter moves on): a box over the names,
// the field before it and the two after it. A choice moves the focus to
// `destino` when the test gives it one.
class Tela {
public:
    explicit Tela(bool editavel)
    {
        auto *layout = new QVBoxLayout(&dialogo);
        antes = new QLineEdit(&dialogo);
        combo = new QComboBox(&dialogo);
        combo->setEditable(editavel);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems({QStringLiteral("ANA"), QStringLiteral("BIA"), QStringLiteral("BRUNO"), QStringLiteral("CAIO")});
        combo->setCurrentIndex(-1);
        proximo = new QLineEdit(&dialogo);
        destino = new QLineEdit(&dialogo);
        for (QWidget *w : std::initializer_list<QWidget *>{antes, combo, proximo, destino})
            layout->addWidget(w);
        EscolhaCombo::aoEscolher(combo, &dialogo, [this](int linha) {
            escolhas.append(linha);
            if (moverFoco)
                destino->setFocus();
        });
        QObject::connect(combo, &QComboBox::currentIndexChanged, &dialogo,
                         [this] { passandoNaMudanca.append(EscolhaCombo::passando(combo)); });
        // Installed after the choice: the choice still sees Enter first.
        instalarComportamentoEdicao(&dialogo, {});
        dialogo.show();
        ativar(&dialogo);
        combo->setFocus();
        QCoreApplication::processEvents();
    }
    QDialog dialogo;
    QLineEdit *antes, *proximo, *destino;
    QComboBox *combo;
    bool moverFoco = true;
    QList<int> escolhas;
    QList<bool> passandoNaMudanca;
};

} // namespace

class EscolhaCombo_ : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        intervalo = QApplication::keyboardInputInterval();
        QApplication::setKeyboardInputInterval(40);
    }
    void TearDown() override
    {
        QApplication::setKeyboardInputInterval(intervalo);
        TelasTeste::TearDown();
    }
    static void pausa() { QThread::msleep(unsigned(QApplication::keyboardInputInterval()) + 30); }
    int intervalo = 0;
};

// Keys and the wheel on the box pick items and choose nothing: the focus
// stays, whatever the pace; Enter or Tab after them chooses the item shown.
TEST_F(EscolhaCombo_, TeclasPassamPelosItensEEnterOuTabEscolhe)
{
    struct Caso {
        const char *nome;
        std::function<void(QComboBox *)> passar;
        int linha;          // the item shown after passing
        int teclaEscolhe;   // then pressed
    };
    const Caso casos[] = {
        {"letras", [](QComboBox *c) { digitar(c, QStringLiteral("BR")); }, 2, Qt::Key_Tab},
        // the same letter again after a pause: the next item it begins
        {"letra repetida com pausa",
         [](QComboBox *c) {
             for (int i = 0; i < 2; ++i) {
                 pausa();
                 digitar(c, QStringLiteral("B"));
             }
         },
         2, Qt::Key_Return},
        {"setas", [](QComboBox *c) { tecla(c, Qt::Key_Down); tecla(c, Qt::Key_Down); }, 1, Qt::Key_Return},
        {"roda", [](QComboBox *c) { rodar(c, 3); }, 2, Qt::Key_Tab},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Tela t(false);
        c.passar(t.combo);
        EXPECT_EQ(t.combo->currentIndex(), c.linha);
        EXPECT_TRUE(t.escolhas.isEmpty());
        EXPECT_EQ(focado(), t.combo);
        ASSERT_FALSE(t.passandoNaMudanca.isEmpty());
        EXPECT_FALSE(t.passandoNaMudanca.contains(false));
        tecla(t.combo, c.teclaEscolhe);
        EXPECT_EQ(t.escolhas, QList<int>{c.linha});
        // The choice took the focus: the key did not move it on again.
        EXPECT_EQ(focado(), t.destino);
        EXPECT_FALSE(EscolhaCombo::passando(t.combo));
    }
}

// A choice that leaves the focus alone lets the key go on: Enter to the next
// field, Tab to the next in the chain. Enter or Tab without keys passing
// before, or after the box was left by a click elsewhere, chooses nothing.
TEST_F(EscolhaCombo_, SemPassarOuComFocoForaATeclaSoSegue)
{
    {
        Tela t(false);
        t.moverFoco = false;
        digitar(t.combo, QStringLiteral("B"));
        tecla(t.combo, Qt::Key_Return);
        EXPECT_EQ(t.escolhas, QList<int>{1});
        EXPECT_EQ(focado(), t.proximo);
    }
    for (int tecla_ : {int(Qt::Key_Tab), int(Qt::Key_Return)}) {
        SCOPED_TRACE(tecla_);
        Tela t(false);
        tecla(t.combo, tecla_);
        EXPECT_TRUE(t.escolhas.isEmpty());
        EXPECT_EQ(focado(), t.proximo);
    }
    {
        Tela t(false);
        digitar(t.combo, QStringLiteral("C"));
        t.antes->setFocus();
        t.combo->setFocus();
        tecla(t.combo, Qt::Key_Tab);
        EXPECT_TRUE(t.escolhas.isEmpty());
        EXPECT_EQ(t.combo->currentText(), QStringLiteral("CAIO"));
        EXPECT_EQ(focado(), t.proximo);
    }
}

// The open list: a click on an item chooses it (also the item already
// shown), and so does Enter on the list; letters typed there only move
// through it.
TEST_F(EscolhaCombo_, CliqueOuEnterNaListaAbertaEscolhe)
{
    Tela t(false);
    clicar(t.combo, QPoint(5, 5));
    ASSERT_TRUE(t.combo->view()->isVisible());
    EXPECT_TRUE(t.escolhas.isEmpty());
    QThread::msleep(unsigned(QApplication::doubleClickInterval()) + 50);
    QCoreApplication::processEvents(); // the list's guard against the opening click runs out
    QAbstractItemView *v = t.combo->view();
    clicar(v->viewport(), v->visualRect(t.combo->model()->index(3, 0)).center());
    EXPECT_EQ(t.escolhas, QList<int>{3});
    EXPECT_EQ(focado(), t.destino);

    t.combo->setFocus();
    t.combo->showPopup();
    ASSERT_TRUE(v->isVisible());
    digitar(v, QStringLiteral("B"));
    EXPECT_EQ(t.escolhas, QList<int>{3});
    tecla(v, Qt::Key_Return);
    EXPECT_EQ(t.escolhas, (QList<int>{3, 1}));
    EXPECT_EQ(t.combo->currentIndex(), 1);
    EXPECT_EQ(focado(), t.destino);
}

// An editable box: the text typed is what is chosen, the item it names in
// any case (made the current one) or none; leaving it by a click chooses
// nothing.
TEST_F(EscolhaCombo_, CaixaEditavelEscolheOQueODigitadoNomeia)
{
    struct Caso {
        const char *digitado;
        int linha;
        const char *texto; // the box's text after the choice
    };
    for (const Caso &c : {Caso{"bruno", 2, "BRUNO"}, Caso{"BIA", 1, "BIA"}, Caso{"BEATRIZ", -1, "BEATRIZ"}}) {
        SCOPED_TRACE(c.digitado);
        Tela t(true);
        t.combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
        for (QChar l : QString::fromLatin1(c.digitado)) {
            pausa();
            digitar(t.combo, QString(l));
            ASSERT_EQ(focado(), t.combo);
        }
        EXPECT_TRUE(t.escolhas.isEmpty());
        tecla(t.combo, Qt::Key_Tab);
        EXPECT_EQ(t.escolhas, QList<int>{c.linha});
        EXPECT_EQ(t.combo->currentText(), QString::fromLatin1(c.texto));
        if (c.linha >= 0)
            EXPECT_EQ(t.combo->currentIndex(), c.linha);
        EXPECT_EQ(focado(), t.destino);
    }
    Tela t(true);
    digitar(t.combo, QStringLiteral("CAIO"));
    t.proximo->setFocus();
    EXPECT_TRUE(t.escolhas.isEmpty());
    EXPECT_EQ(focado(), t.proximo);
}

// Letters on a box that searches the database pass too: the rows found
// shown, nothing chosen until Enter.
TEST_F(EscolhaCombo_, BuscaNoBancoPassaSemEscolher)
{
    banco().executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, CNPJ_CPF) "
                                    "VALUES (5001, 'ZULEICA', 'F', '')"));
    Tela t(false);
    DefinicaoBusca d;
    d.tabela = QStringLiteral("CLIENTE");
    d.colunas = QStringLiteral("ID_CLIENTE, NOME");
    d.texto = [](const QSqlRecord &, const QVector<QVariant> &v) { return textoDeValor(v.value(1)); };
    instalarBusca(t.combo, banco(), d)->reabrir();
    t.passandoNaMudanca.clear();
    digitar(t.combo, QStringLiteral("zul"));
    EXPECT_EQ(t.combo->currentText(), QStringLiteral("ZULEICA"));
    EXPECT_TRUE(t.escolhas.isEmpty());
    EXPECT_EQ(focado(), t.combo);
    EXPECT_FALSE(t.passandoNaMudanca.contains(false));
    tecla(t.combo, Qt::Key_Return);
    EXPECT_EQ(t.escolhas, QList<int>{t.combo->currentIndex()});
    EXPECT_EQ(t.combo->currentData().toLongLong(), 5001);
    EXPECT_EQ(focado(), t.destino);
}

// A name typed over the items of a box that is not editable, letter by
// letter at any pace: the item is found whether its text is written with
// blanks between capitals and accents ("J U L H O", "M A R Ç O") or after a
// code ("2 / FRIGOBAR"), the name typed with or without the blanks, in any
// case; the closed box, its open list and a box whose choice waits for Enter
// all find it.
TEST_F(EscolhaCombo_, NomeDigitadoAchaOItemEscritoComEspacosOuDepoisDoCodigo)
{
    const QStringList meses{
        QStringLiteral("S E L E C I O N E   O   M Ê S"), QStringLiteral("J A N E I R O"),
        QStringLiteral("F E V E R E I R O"), QStringLiteral("M A R Ç O"), QStringLiteral("A B R I L"),
        QStringLiteral("M A I O"), QStringLiteral("J U N H O"), QStringLiteral("J U L H O"),
        QStringLiteral("A G O S T O"), QStringLiteral("S E T E M B R O"), QStringLiteral("O U T U B R O"),
        QStringLiteral("N O V E M B R O"), QStringLiteral("D E Z E M B R O")};
    const QStringList pdvs{QStringLiteral("1 / BAR"), QStringLiteral("2 / FRIGOBAR"),
                           QStringLiteral("12 / RESTAURANTE")};
    const QStringList clientes{QStringLiteral("T O D O S   O S   C L I E N T E S"), QStringLiteral("ANA"),
                               QStringLiteral("BIA")};
    const struct {
        const QStringList &itens;
        const char *digitado;
        const char *achado;
    } casos[] = {
        {meses, "JULHO", "J U L H O"},
        {meses, "julho", "J U L H O"},
        {meses, "J U L H O", "J U L H O"},
        {meses, "JUNHO", "J U N H O"},
        {meses, "MARCO", "M A R Ç O"},
        {meses, "MAIO", "M A I O"},
        {meses, "DEZ", "D E Z E M B R O"},
        {pdvs, "FRI", "2 / FRIGOBAR"},
        {pdvs, "2", "2 / FRIGOBAR"},
        {pdvs, "12", "12 / RESTAURANTE"},
        {pdvs, "REST", "12 / RESTAURANTE"},
        {pdvs, "BAR", "1 / BAR"},
        {clientes, "TODOS", "T O D O S   O S   C L I E N T E S"},
        {clientes, "BI", "BIA"},
    };
    enum class Onde { Caixa, Lista, EscolhaComEnter };
    for (const Onde onde : {Onde::Caixa, Onde::Lista, Onde::EscolhaComEnter}) {
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(c.digitado) + " / " + std::to_string(int(onde)));
            QDialog d;
            auto *layout = new QVBoxLayout(&d);
            auto *combo = new QComboBox(&d);
            combo->addItems(c.itens);
            combo->setCurrentIndex(-1);
            auto *proximo = new QLineEdit(&d);
            layout->addWidget(combo);
            layout->addWidget(proximo);
            QList<int> escolhas;
            if (onde == Onde::EscolhaComEnter)
                EscolhaCombo::aoEscolher(combo, &d, [&](int linha) { escolhas.append(linha); });
            instalarComportamentoEdicao(&d, {});
            d.show();
            ativar(&d);
            combo->setFocus();
            QWidget *alvo = combo;
            if (onde == Onde::Lista) {
                combo->showPopup();
                ASSERT_TRUE(combo->view()->isVisible());
                alvo = combo->view();
            }
            for (QChar letra : QString::fromUtf8(c.digitado)) {
                if (letra == QLatin1Char(' '))
                    tecla(alvo, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                else
                    digitar(alvo, QString(letra));
            }
            tecla(alvo, Qt::Key_Return);
            EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.achado));
            if (onde == Onde::EscolhaComEnter) {
                EXPECT_EQ(escolhas, QList<int>{combo->currentIndex()});
                EXPECT_EQ(focado(), proximo);
            }
        }
    }
}
