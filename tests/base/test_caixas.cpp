// A box takes what is typed as typed: entered any way (Tab, Enter, a click,
// a panel or a window opening on it) it selects its text, so that the keys
// replace it, also after the screen changed the text as it was entered (a
// money box losing its dots); coming back from another window it keeps its
// cursor. A phone box keeps every digit of a mobile number.
#include "base/CampoTelefone.h"
#include "base/CamposEdicao.h"
#include "base/TelaEdicao.h"
#include "support/TelasTeste.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>

namespace {

// An edit screen: a plain box, two money boxes (the second holds an amount
// with its thousands dot), a masked date box holding a date and an editable
// combo. `focoAntes` is given the focus before the screen is shown.
class Tela {
public:
    explicit Tela(std::function<QWidget *(Tela &)> focoAntes = {})
    {
        auto *layout = new QVBoxLayout(&dialogo);
        antes = new QLineEdit(QStringLiteral("ANTES"), &dialogo);
        dinheiro = new QLineEdit(QStringLiteral("0,00"), &dialogo);
        valor = new QLineEdit(QStringLiteral("1.219,19"), &dialogo);
        for (QLineEdit *e : {dinheiro, valor})
            CamposEdicao::dinheiro(e);
        mascara = new QLineEdit(&dialogo);
        mascara->setInputMask(QStringLiteral("99/99; "));
        mascara->setText(QStringLiteral("12/05"));
        combo = new QComboBox(&dialogo);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems({QStringLiteral("ANA"), QStringLiteral("BIA")});
        depois = new QLineEdit(&dialogo);
        for (QWidget *w : std::initializer_list<QWidget *>{antes, dinheiro, valor, mascara, combo, depois})
            layout->addWidget(w);
        instalarComportamentoEdicao(&dialogo, {});
        if (focoAntes)
            focoAntes(*this)->setFocus();
        dialogo.show();
        ativar(&dialogo);
        QCoreApplication::processEvents();
    }
    QDialog dialogo;
    QLineEdit *antes, *dinheiro, *valor, *mascara, *depois;
    QComboBox *combo;
};

QString textoDe(QWidget *w)
{
    if (auto *cb = qobject_cast<QComboBox *>(w))
        return cb->currentText();
    return static_cast<QLineEdit *>(w)->displayText();
}

} // namespace

class Caixas : public TelasTeste {};

// Each box, entered each way, then typed in: what was typed replaces what
// the box held.
TEST_F(Caixas, CaixaEntradaDeQualquerModoTomaOQueSeDigita)
{
    enum class Modo { Tab, Enter, Painel, Clique, Janela };
    const struct {
        const char *nome;
        Modo modo;
    } modos[] = {{"Tab", Modo::Tab},
                 {"Enter", Modo::Enter},
                 {"um painel põe o foco nela", Modo::Painel},
                 {"clique", Modo::Clique},
                 {"a janela abre nela", Modo::Janela}};
    const struct {
        const char *nome;
        std::function<QWidget *(Tela &)> caixa;
        std::function<QWidget *(Tela &)> anterior;
        const char *digitado;
        const char *fica;
    } caixas[] = {
        {"dinheiro 0,00", [](Tela &t) { return t.dinheiro; }, [](Tela &t) { return t.antes; }, "100,00", "100,00"},
        {"dinheiro com milhar", [](Tela &t) { return t.valor; }, [](Tela &t) { return t.dinheiro; }, "100,00",
         "100,00"},
        {"data com máscara", [](Tela &t) { return t.mascara; }, [](Tela &t) { return t.valor; }, "0312", "03/12"},
        {"combo editável", [](Tela &t) { return t.combo; }, [](Tela &t) { return t.mascara; }, "BIA", "BIA"},
    };
    for (const auto &m : modos) {
        for (const auto &c : caixas) {
            SCOPED_TRACE(std::string(c.nome) + " / " + m.nome);
            std::unique_ptr<Tela> t;
            if (m.modo == Modo::Janela) {
                t = std::make_unique<Tela>(c.caixa);
            } else {
                t = std::make_unique<Tela>(c.anterior);
                ASSERT_EQ(focado(), c.anterior(*t));
            }
            QWidget *caixa = c.caixa(*t);
            switch (m.modo) {
            case Modo::Tab:
                tecla(focado(), Qt::Key_Tab);
                break;
            case Modo::Enter:
                tecla(focado(), Qt::Key_Return);
                break;
            case Modo::Painel:
                caixa->setFocus();
                break;
            case Modo::Clique: {
                entrarComClique(qobject_cast<QComboBox *>(caixa) ? static_cast<QComboBox *>(caixa)->lineEdit() : caixa);
                break;
            }
            case Modo::Janela:
                break;
            }
            ASSERT_EQ(focado(), caixa);
            digitar(focado(), QString::fromUtf8(c.digitado));
            EXPECT_EQ(textoDe(caixa), QString::fromUtf8(c.fica));
        }
    }
}

// A box that had its cursor placed by the user keeps it when its window
// comes back from another one; a click that dragged over a part of the text
// keeps that part selected.
TEST_F(Caixas, VoltaDeOutraJanelaEArrastoGuardamOCursor)
{
    {
        Tela t([](Tela &t) { return t.antes; });
        t.antes->end(false);
        QWidget outra;
        outra.show();
        ativar(&outra);
        ativar(&t.dialogo);
        ASSERT_EQ(focado(), t.antes);
        digitar(focado(), QStringLiteral("X"));
        EXPECT_EQ(t.antes->text(), QStringLiteral("ANTESX"));
    }
    {
        Tela t([](Tela &t) { return t.dinheiro; });
        entrarComClique(t.antes, [&] { t.antes->setSelection(0, 2); });
        digitar(focado(), QStringLiteral("Z"));
        EXPECT_EQ(t.antes->text(), QStringLiteral("ZTES"));
    }
}

// Digits typed or pasted into a phone box: a mobile's eleven kept whole, a
// line's ten as before; with FONE_SEM_FORMATO "S" the box takes the text as
// typed.
TEST_F(Caixas, TelefoneGuardaTodosOsDigitos)
{
    const struct {
        const char *nome;
        bool semFormato;
        std::function<void(QLineEdit *, QLineEdit *)> digitarNela; // the box, another box
        const char *guardado;
        bool comMascara;
    } casos[] = {
        {"celular", false, [](QLineEdit *f, QLineEdit *) { digitar(f, QStringLiteral("24999887766")); },
         "(24)99988-7766", true},
        {"fixo", false, [](QLineEdit *f, QLineEdit *) { digitar(f, QStringLiteral("2433221100")); }, "(24)3322-1100",
         true},
        {"um dígito além do celular", false,
         [](QLineEdit *f, QLineEdit *) { digitar(f, QStringLiteral("249998877661")); }, "(24)99988-7766", true},
        {"celular apagado até dez dígitos, ao sair", false,
         [](QLineEdit *f, QLineEdit *outra) {
             digitar(f, QStringLiteral("24999887766"));
             tecla(f, Qt::Key_Backspace);
             outra->setFocus();
         },
         "(24)9998-8776", true},
        {"entrada e saída sem digitar", false, [](QLineEdit *, QLineEdit *outra) { outra->setFocus(); }, "", false},
        {"celular colado", false,
         [](QLineEdit *f, QLineEdit *) {
             QApplication::clipboard()->setText(QStringLiteral("(24) 99988-7766"));
             tecla(f, Qt::Key_V, Qt::ControlModifier);
         },
         "(24)99988-7766", true},
        {"colado com o código do país", false,
         [](QLineEdit *f, QLineEdit *) {
             QApplication::clipboard()->setText(QStringLiteral("+55 24 99988-7766"));
             tecla(f, Qt::Key_V, Qt::ControlModifier);
         },
         "+55 24 99988-7766", false},
        {"apagado sem máscara e digitado de novo", false,
         [](QLineEdit *f, QLineEdit *outra) {
             outra->setFocus();
             f->setText(QStringLiteral("3322-1100"));
             f->setFocus();
             f->selectAll();
             tecla(f, Qt::Key_Backspace);
             digitar(f, QStringLiteral("24999887766"));
         },
         "(24)99988-7766", true},
        {"sem formatação", true, [](QLineEdit *f, QLineEdit *) { digitar(f, QStringLiteral("24999887766")); },
         "24999887766", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        parametro(QStringLiteral("FONE_SEM_FORMATO"), c.semFormato ? QStringLiteral("S") : QStringLiteral("N"));
        QDialog d;
        auto *layout = new QVBoxLayout(&d);
        auto *outra = new QLineEdit(&d);
        auto *fone = new QLineEdit(&d);
        limitarCaracteres(fone, 20);
        layout->addWidget(outra);
        layout->addWidget(fone);
        CampoTelefone::instalar(fone);
        d.show();
        ativar(&d);
        fone->setFocus();
        c.digitarNela(fone, outra);
        EXPECT_EQ(CampoTelefone::texto(fone), QString::fromUtf8(c.guardado));
        EXPECT_EQ(!fone->inputMask().isEmpty(), c.comMascara);
    }
}
