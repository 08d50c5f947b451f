// The phone boxes of the records (customer, supplier, employee) keep every
// digit typed: a mobile's eleven read
// "(24)99988-7766", a line's ten "(24)3322-1100" as before. The customer's
// mobile is stored whole and shows whole on the account statement and on
// the birthday report.
#include "base/Relogio.h"
#include "base/Telas.h"
#include "restaurant/UnitCadFornecedores.h"
#include "rooms/UnitCadClientes.h"
#include "rooms/UnitRelAniversariantes.h"
#include "staff/UnitCadFuncionarios.h"
#include "stays/Extrato.h"
#include "support/TelasTeste.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace {

// Fixed day the clock is frozen to in SetUp; the stay below runs from the day before until this
// day, and the birthday filter takes its year, so the results do not depend on the real date.
const QDate kHoje(2026, 7, 2);

// Fixture that freezes the clock at 10:00 on kHoje for each test and, on teardown, releases the
// open screens and the clock before the base teardown runs.
class Telefones : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        // Set after the base SetUp, so the frozen time is already in place when any screen opens.
        Relogio::definir(QDateTime(kHoje, QTime(10, 0)));
    }
    void TearDown() override
    {
        Telas::liberarTodas();
        Relogio::liberar();
        TelasTeste::TearDown();
    }
};

// Shows the pages of tab widgets that hold `w`, so that it can take the focus.
void mostrarPagina(QWidget *w)
{
    // Climbs from w through its ancestors. A QTabWidget page's parent is the tab widget's inner
    // stack, so the tab widget is the page's grandparent. When that grandparent lists p as a page,
    // p is made current, which also opens nested tabs level by level.
    for (QWidget *p = w; p && p->parentWidget(); p = p->parentWidget())
        if (auto *abas = qobject_cast<QTabWidget *>(p->parentWidget()->parentWidget()); abas && abas->indexOf(p) >= 0)
            abas->setCurrentWidget(p);
}

} // namespace

// Every phone box of the record screens, clicked into and typed in (the
// company's phones in the settings are not typed: they come from the
// company data file).
TEST_F(Telefones, CaixasDeTelefoneGuardamCelularEFixoInteiros)
{
    // Lives outside the table because the supplier's opener captures it by reference, unlike the
    // other two openers.
    QString opFornecedor = QStringLiteral("I");
    // One row per record screen: a label for the trace, a factory that builds a new dialog, and a
    // picker that returns its two phone boxes.
    struct Tela {
        const char *nome;
        std::function<std::unique_ptr<QDialog>()> abrir;
        std::function<QList<QLineEdit *>(QDialog *)> caixas;
    };
    const Tela telas[] = {
        {"cliente", [] { return std::make_unique<TFrmCadClientes>(QStringLiteral("I")); },
         [](QDialog *d) {
             // The static_cast relies on this picker only ever receiving the dialog built by the
             // same row's opener.
             auto *f = static_cast<TFrmCadClientes *>(d);
             return QList<QLineEdit *>{f->edtFone, f->edtFax};
         }},
        {"fornecedor", [&] { return std::make_unique<TFrmCadFornecedores>(opFornecedor, 0); },
         [](QDialog *d) {
             auto *f = static_cast<TFrmCadFornecedores *>(d);
             return QList<QLineEdit *>{f->edtFone, f->edtFax};
         }},
        {"funcionário", [] { return std::make_unique<TFrmCadFuncionarios>(QStringLiteral("I")); },
         [](QDialog *d) {
             auto *f = static_cast<TFrmCadFuncionarios *>(d);
             return QList<QLineEdit *>{f->edtFone, f->edtFone2};
         }},
    };
    // Typed digits against the expected display: eleven digits give "(24)99988-7766" (2+5+4), ten
    // give "(24)3322-1100" (2+4+4).
    const struct {
        const char *digitado;
        const char *guardado;
    } numeros[] = {{"24999887766", "(24)99988-7766"}, {"2433221100", "(24)3322-1100"}};
    // Each screen is tried with each number, and every pair opens a new dialog, so each box starts
    // empty.
    for (const Tela &t : telas) {
        for (const auto &n : numeros) {
            SCOPED_TRACE(std::string(t.nome) + " " + n.digitado);
            // Undone by the false call at the end of the same iteration.
            msg->permitirQualquer();
            std::unique_ptr<QDialog> d = t.abrir();
            d->show();
            ativar(d.get());
            QCoreApplication::processEvents();
            for (QLineEdit *caixa : t.caixas(d.get())) {
                SCOPED_TRACE(caixa->objectName().toStdString());
                // A phone box can sit on a tab page that is not current, and the click could not
                // focus it there.
                mostrarPagina(caixa);
                entrarComClique(caixa);
                // ASSERT stops this pair here because, without focus, the typing would land in
                // another widget.
                ASSERT_EQ(focado(), caixa);
                digitar(caixa, QString::fromLatin1(n.digitado));
                // displayText includes the mask's brackets and dash, so the whole formatted number
                // is compared.
                EXPECT_EQ(caixa->displayText(), QString::fromLatin1(n.guardado));
            }
            msg->permitirQualquer(false);
        }
    }
}

// A new customer whose mobile is typed: stored whole, shown whole on the
// statement of a stay and on the birthday report.
TEST_F(Telefones, CelularDoClienteInteiroNoCadastroNoExtratoENosAniversariantes)
{
    TFrmCadClientes f(QStringLiteral("I"));
    f.show();
    ativar(&f);
    f.edtCpf_Cnpj->setFocus();
    digitar(f.edtCpf_Cnpj, QStringLiteral("52998224725"));
    f.edtRG_InscEst->setFocus();
    digitar(f.edtRG_InscEst, QStringLiteral("12345"));
    f.edtNome->setFocus();
    digitar(f.edtNome, QStringLiteral("ANA"));
    // A July birth date makes ANA match the month-7 filter below.
    f.edtDataNasc->setDate(QDate(1990, 7, 10));
    for (const auto &[caixa, numero] :
         {std::pair{f.edtFone, QStringLiteral("24999887766")}, std::pair{f.edtFax, QStringLiteral("2433221100")}}) {
        entrarComClique(caixa);
        digitar(caixa, numero);
    }
    // The success question is expected and answered Nao before confirming.
    msg->esperar(QStringLiteral("Cliente Cadastrado com Sucesso! Deseja Cadastrar Outro Cliente?"), Mensagem::Nao);
    f.btnConfirmarClick();
    // Confirms the expected message was actually shown and consumed.
    ASSERT_EQ(msg->pendentes(), 0);
    const Linha c = banco().ler(QStringLiteral("SELECT ID_CLIENTE, FONE_1, FAX FROM CLIENTE WHERE NOME = 'ANA'"));
    EXPECT_EQ(c.texto(QStringLiteral("FONE_1")), QStringLiteral("(24)99988-7766"));
    EXPECT_EQ(c.texto(QStringLiteral("FAX")), QStringLiteral("(24)3322-1100"));

    // The room type, room and one-night walk-in (yesterday 14:00 to today 12:00) go straight into
    // the database, only to give the statement a stay of this customer.
    const qint64 tipo = banco()
                            .valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV, P1) VALUES ('LUXO', 'LX', 250) "
                                                  "RETURNING ID_TIPO_UH"))
                            .toLongLong();
    const qint64 uh = banco()
                          .valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO, SITUACAO) VALUES (?, '101', 'O') "
                                                "RETURNING ID_UH"),
                                 {tipo})
                          .toLongLong();
    const qint64 estadia =
        banco()
            .valor(QStringLiteral("INSERT INTO WALK_IN (DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, HORA_SAIDA, ID_CLIENTE, "
                                  "ID_UH, QTD_ADULTOS, VALOR_DIARIA) VALUES (?, '14:00', ?, '12:00', ?, ?, 1, 250) "
                                  "RETURNING ID_WALK_IN"),
                   {kHoje.addDays(-1), kHoje, c.inteiro(QStringLiteral("ID_CLIENTE")), uh})
            .toLongLong();
    // Built at the frozen time, so the stay's dates line up with kHoje.
    const auto x = ExtratoConta::montar(DM->Conexao, estadia, QString(), Relogio::agora());
    ASSERT_TRUE(x.has_value());
    QStringList textos;
    for (const Relatorio::Banda &b : ExtratoConta::relatorioCompleto(*x, true).bandas())
        textos << b.texto;
    // The statement joins both phones with " / " on one line. On failure, every band's text is
    // printed.
    EXPECT_TRUE(textos.contains(QStringLiteral("Fone(s).............: (24)99988-7766 / (24)3322-1100")))
        << textos.join(QLatin1Char('\n')).toStdString();

    RelAniversariantes::Filtro julho;
    julho.porMes = true;
    julho.mes = 7;
    julho.ano = kHoje.year();
    // ANA is expected as the only customer returned for July of kHoje's year.
    const QList<RelAniversariantes::Aniversariante> aniversariantes = RelAniversariantes::linhas(julho);
    ASSERT_EQ(aniversariantes.size(), 1);
    EXPECT_EQ(aniversariantes[0].fones, QStringLiteral("(24)99988-7766 / (24)3322-1100"));
}
