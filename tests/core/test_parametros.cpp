// The settings record and the settings screen against a real database.
#include "support/BancoTeste.h"
#include "base/CampoTelefone.h"
#include "base/Parametros.h"
#include "core/ParametrosRegras.h"
#include "base/Rotinas.h"
#include "base/Telas.h"
#include "core/UnitParametros.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlField>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <optional>

using namespace ParametrosRegras;

namespace {

// Text of the message shown after a successful save. Each test that saves registers it with
// msg->esperar before the click, and msg->pendentes() being 0 afterwards shows that it was shown.
const QString kSucesso = QStringLiteral("Parâmetros Atualizados com Sucesso!");
const QString kCnpjValido = QStringLiteral("11.222.333/0001-81");

// Collects the column of every Campo in campos() whose tipo is Flag, in campos() order. The
// callers use it to build rows with every option set to "S" or to "N" without naming each column.
QStringList colunasFlag()
{
    QStringList r;
    for (const Campo &c : campos())
        if (c.tipo == Tipo::Flag)
            r << c.coluna;
    return r;
}

// Sends a synthetic focus-in or focus-out event straight to the widget. Focus-driven behaviour,
// such as the phone mask and the stripping of quotes from the logo path, then runs without a
// visible window or a real focus change.
void focar(QWidget *w, bool entrando)
{
    QFocusEvent e(entrando ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Fixture on top of BancoTeste, whose banco() reads and writes the test database. The helpers here
// snapshot the single settings row, count save logs, write columns behind the screen's back and
// drive the screen through a callback.
class Parametros : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // Empties the cached settings with a blank Linha so a test never starts from values cached
        // by an earlier test. Tests that need them call tParametros().recarregar() themselves.
        tParametros().definir(Linha());
    }
    void TearDown() override
    {
        // The two hooks are static members of TFrmParametros. A lambda installed by one test
        // captures that test's locals by reference, so it must not survive into the next test,
        // where the button state would also differ.
        TFrmParametros::acaoCarregarDados = nullptr;
        TFrmParametros::acaoCriarPagina = nullptr;
        // Empties the cache again so settings reloaded during this test do not leak into the next
        // one.
        tParametros().definir(Linha());
        BancoTeste::TearDown();
    }

    // Snapshot of the settings row, read straight from the table rather than through the screen or
    // the cache.
    Linha linha() { return banco().ler(QStringLiteral("SELECT * FROM PARAMETROS")); }
    // Counts the log rows written by saves with the operation "Atualizou Parâmetros". The tests
    // expect one more per accepted save and none for a refusal or a close.
    qint64 logs()
    {
        return banco()
            .ler(QStringLiteral("SELECT COUNT(*) AS N FROM LOG WHERE OPERACAO = ?"),
                 {QStringLiteral("Atualizou Parâmetros")})
            .inteiro(QStringLiteral("N"));
    }
    // Sets columns of the settings row directly.
    void gravarDireto(const QVariantMap &valores)
    {
        QStringList pares;
        QVariantList v;
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
            pares << it.key() + QStringLiteral(" = ?");
            v << it.value();
        }
        banco().executar(QStringLiteral("UPDATE PARAMETROS SET ") + pares.join(QStringLiteral(", ")), v);
    }
    // Opens the screen as the ribbon does, lets `agir` work on it and gives
    // back the screen's result.
    int naTela(const std::function<void(TFrmParametros *)> &agir)
    {
        // Starts at -1, which is neither Accepted (1) nor Rejected (0), so a screen the callback
        // never reached stays recognisable.
        int resultado = -1;
        // Registers a callback that receives the screen once it opens. It runs agir and then reads
        // t->result(), so whatever button agir pressed decides the value given back. The
        // callback's return value stands for the screen's result.
        Telas::interceptar<TFrmParametros>([&](TFrmParametros *t) {
            agir(t);
            resultado = t->result();
            return resultado;
        });
        // Opens the screen through the same entry point the application uses, which is what
        // triggers the callback above.
        abrirParametros();
        // Drops every interceptor, so the next naTela call registers a fresh callback with fresh
        // captures.
        Telas::liberarTodas();
        return resultado;
    }
    QLineEdit *edit(TFrmParametros *t, const char *coluna)
    {
        return qobject_cast<QLineEdit *>(t->controle(QLatin1String(coluna)));
    }
};

// Every column of the two rows compared.
static void esperarIguais(const Linha &a, const Linha &b)
{
    // Checks the column counts first, because the loop below only walks the fields of a. On a
    // mismatch the column name and both texts are printed, so a failing round trip names the
    // drifting column.
    ASSERT_EQ(a.registro().count(), b.registro().count());
    for (int i = 0; i < a.registro().count(); ++i) {
        const QString col = a.registro().fieldName(i);
        EXPECT_EQ(a.valor(col), b.valor(col)) << col.toStdString() << ": " << a.texto(col).toStdString()
                                              << " -> " << b.texto(col).toStdString();
    }
}

TEST_F(Parametros, SalvarSemMudarNadaDeixaORegistroComoEstava)
{
    // Guards the fixture: the "valores variados" case turns the CNPJ check on, and an invalid
    // kCnpjValido would make that save fail for the wrong reason.
    ASSERT_TRUE(Valida_CNPJ(TiraPontoTracoBarra(kCnpjValido)));
    QVariantMap todosS, variado;
    // One map sets every option to "S". The other starts from all "N" and then overrides a few
    // columns with awkward values that a load-then-save round trip could alter.
    for (const QString &f : colunasFlag()) {
        todosS.insert(f, QStringLiteral("S"));
        variado.insert(f, QStringLiteral("N"));
    }
    // Turns the CNPJ check on, so the untouched save must still pass validation with the stored
    // CNPJ.
    variado.insert(QStringLiteral("VERIF_CPF_CNPJ"), QStringLiteral("S"));
    variado.insert(QStringLiteral("CNPJ"), kCnpjValido);
    // Apostrophe, ampersand and double quotes must come back byte for byte after the screen
    // reloads and rewrites them.
    variado.insert(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Pousada D'Ávila & Cia \"Ltda\""));
    variado.insert(QStringLiteral("CIDADE"), QStringLiteral("São João del-Rei"));
    variado.insert(QStringLiteral("FONE1"), QStringLiteral("(32)98765-4321"));
    // A typed null variant binds SQL NULL, and esperarIguais would report it if the save turned it
    // into an empty string.
    variado.insert(QStringLiteral("HOMEPAGE"), QVariant(QMetaType::fromType<QString>())); // NULL
    variado.insert(QStringLiteral("LOGO"), QStringLiteral("/srv/hotel/imagens/logotipo ção.jpg"));
    // Written with a dot directly, bypassing the screen. Typing "210.5" on the screen is refused
    // (see NumeroInvalidoRecusadoSemGravarNada), so this checks only that a stored value survives
    // being shown and saved back.
    variado.insert(QStringLiteral("IMPRESSAOLARGURA"), QStringLiteral("210.5"));
    variado.insert(QStringLiteral("IMPRESSAOCOMPRIMENTO"), QStringLiteral("1234.25"));
    variado.insert(QStringLiteral("LIMITE_DESCONTO"), QStringLiteral("7.25"));
    variado.insert(QStringLiteral("PERCENTUAL_POLITICA_INDIVIDUAL"), QStringLiteral("33.33"));
    variado.insert(QStringLiteral("LEITOS"), 40);
    variado.insert(QStringLiteral("DATAFOLHAPAG"), 0); // no payday (an empty field): kept when shown back unchanged
    variado.insert(QStringLiteral("MODELO_IMG"), QStringLiteral("7")); // outside the drop-down
    variado.insert(QStringLiteral("ALIQUOTADIARIA"), QStringLiteral("T1"));
    // Seconds are non-zero, so a round trip that dropped them would show up in the comparison.
    variado.insert(QStringLiteral("TEMPO_EXCLUIR"), QTime(1, 2, 3));
    variado.insert(QStringLiteral("DESCONSIDERAR_PERNOITE"), QTime(23, 59, 59));
    // One colour stored by name and one as "$00" hex; each must be rewritten in the same form it
    // was read in.
    variado.insert(QStringLiteral("COR1"), QStringLiteral("clBtnFace"));
    variado.insert(QStringLiteral("COR2"), QStringLiteral("$00123456"));
    variado.insert(QStringLiteral("TEXTO_EMAIL"), QString(500, QChar(u'é')));
    variado.insert(QStringLiteral("HOST_SENHA"), QStringLiteral("s3nh@ 'x'"));

    const struct {
        const char *nome;
        QVariantMap valores;
    } casos[] = {{"linha que vem com o banco", {}}, {"todas as opções marcadas", todosS}, {"valores variados", variado}};

    // The cases run in order on the same row, each starting from the previous case's state plus
    // its own columns. Each untouched save must add exactly one log, hence the running count.
    qint64 esperadoLogs = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (!caso.valores.isEmpty())
            gravarDireto(caso.valores);
        const Linha antes = linha();
        // Registered before opening, because the message appears inside btnAtualizarClick while
        // the screen is up.
        msg->esperar(kSucesso);
        const int r = naTela([](TFrmParametros *t) {
            EXPECT_EQ(t->windowTitle(), QStringLiteral("Parâmetros"));
            // The screen must open on its first tab, Empresariais.
            EXPECT_EQ(t->pcParametros->currentIndex(), 0);
            t->btnAtualizarClick();
        });
        // An accepted save closes the screen as Accepted. The message is consumed and the row is
        // compared column by column with the snapshot taken before opening.
        EXPECT_EQ(r, QDialog::Accepted);
        EXPECT_EQ(msg->pendentes(), 0);
        esperarIguais(antes, linha());
        EXPECT_EQ(logs(), ++esperadoLogs);
    }
}

TEST_F(Parametros, TelaTemAsOnzeAbasNaOrdemEOsBotoesDeArquivoDependemDeQuemOsFaz)
{
    const QStringList abas{QStringLiteral("Empresariais"), QStringLiteral("Opcionais"), QStringLiteral("Impressão"),
                           QStringLiteral("Configurações"), QStringLiteral("Aparência"), QStringLiteral("Políticas"),
                           QStringLiteral("Alíquotas Fiscais"), QStringLiteral("Pesquisa de Satisfação"),
                           QStringLiteral("Motel"), QStringLiteral("Restaurante"), QStringLiteral("Integração")};
    naTela([&](TFrmParametros *t) {
        QStringList vistas;
        for (int i = 0; i < t->pcParametros->count(); ++i)
            vistas << t->pcParametros->tabText(i);
        EXPECT_EQ(vistas, abas);
        // With no hooks installed (TearDown clears them), both file buttons start disabled.
        EXPECT_FALSE(t->btnCarregarDados->isEnabled());
        EXPECT_FALSE(t->btnCriarPagina->isEnabled());
        // company data is not typed; the web site and the logo are
        EXPECT_FALSE(edit(t, "RAZAO_SOCIAL")->isEnabled());
        EXPECT_FALSE(t->edtCNPJ->isEnabled());
        EXPECT_TRUE(edit(t, "HOMEPAGE")->isEnabled());
        EXPECT_TRUE(t->edtLogo->isEnabled());
        t->btnFecharClick();
    });

    int chamadas = 0;
    // Installing the hook before the screen opens is what enables btnCarregarDados. The hook fills
    // the company name, so its effect is visible on the open screen.
    TFrmParametros::acaoCarregarDados = [&](TFrmParametros &t) {
        ++chamadas;
        edit(&t, "RAZAO_SOCIAL")->setText(QStringLiteral("CARREGADA"));
    };
    const Linha antes = linha();
    const int r = naTela([&](TFrmParametros *t) {
        ASSERT_TRUE(t->btnCarregarDados->isEnabled());
        t->btnCarregarDados->click();
        EXPECT_EQ(edit(t, "RAZAO_SOCIAL")->text(), QStringLiteral("CARREGADA"));
        t->btnFechar->click(); // leaving without saving writes nothing
    });
    EXPECT_EQ(chamadas, 1);
    // Closing with btnFechar rejects the dialog. The unsaved name then leaves the row and the log
    // untouched.
    EXPECT_EQ(r, QDialog::Rejected);
    esperarIguais(antes, linha());
    EXPECT_EQ(logs(), 0);
}

TEST_F(Parametros, CadaControleGravaNaSuaColuna)
{
    msg->esperar(kSucesso);
    naTela([&](TFrmParametros *t) {
        edit(t, "HOMEPAGE")->setText(QStringLiteral("www.pousada-d'avila.com.br"));
        edit(t, "HOST_SENHA")->setText(QStringLiteral("x'; DROP TABLE LOG; --"));
        // Bare digits typed into the masked CNPJ edit are stored in the formatted form of
        // kCnpjValido.
        t->edtCNPJ->setText(QStringLiteral("11222333000181"));
        // This control is a QTimeEdit, so edit() would return null here.
        static_cast<QTimeEdit *>(t->controle(QStringLiteral("TOLERANCIA_SAIDA")))->setTime(QTime(0, 45, 0));
        // The drop-down's index is stored as text, so index 2 is saved as "2".
        t->cbModeloImg->setCurrentIndex(2);
        // 0xFF0000 has a colour name and is saved as "clBlue". 0x0A0B0C has none and is saved as
        // "$000A0B0C", with the value padded to eight hex digits.
        t->cbCor1->definirCor(0xFF0000);
        t->cbCor2->definirCor(0x0A0B0C);
        t->marcar(QStringLiteral("MODO_MOTEL"), true);
        t->marcar(QStringLiteral("POLITICA_SABADO"), true);
        t->marcar(QStringLiteral("PERNOITE_TERCA"), false);
        edit(t, "ALIQUOTADIARIA")->setText(QStringLiteral("T2"));
        t->btnAtualizarClick();
    });
    const Linha l = linha();
    EXPECT_EQ(l.texto("HOMEPAGE"), QStringLiteral("www.pousada-d'avila.com.br"));
    EXPECT_EQ(l.texto("HOST_SENHA"), QStringLiteral("x'; DROP TABLE LOG; --"));
    EXPECT_EQ(l.texto("CNPJ"), kCnpjValido);
    EXPECT_EQ(l.hora("TOLERANCIA_SAIDA"), QTime(0, 45, 0));
    EXPECT_EQ(l.texto("MODELO_IMG"), QStringLiteral("2"));
    EXPECT_EQ(l.texto("COR1"), QStringLiteral("clBlue"));
    EXPECT_EQ(l.texto("COR2"), QStringLiteral("$000A0B0C"));
    EXPECT_EQ(l.texto("MODO_MOTEL"), QStringLiteral("S"));
    EXPECT_EQ(l.texto("POLITICA_SABADO"), QStringLiteral("S"));
    // The weekday columns not touched on the screen keep the shipped row's values: "N" for
    // POLITICA_SEXTA and "S" for PERNOITE_QUARTA.
    EXPECT_EQ(l.texto("POLITICA_SEXTA"), QStringLiteral("N"));
    EXPECT_EQ(l.texto("PERNOITE_TERCA"), QStringLiteral("N"));
    EXPECT_EQ(l.texto("PERNOITE_QUARTA"), QStringLiteral("S"));
    EXPECT_EQ(l.texto("ALIQUOTADIARIA"), QStringLiteral("T2"));
    EXPECT_EQ(logs(), 1);
}

TEST_F(Parametros, OpcaoSoFicaMarcadaComSMaiusculo)
{
    // lower-case "s", "S" and "N" on plain check boxes and on both weekday lists
    const struct {
        const char *coluna;
        const char *gravado;
        bool marcada;
        const char *depois;
    } casos[] = {
        {"VERIF_AUTO", "s", false, "N"},       {"ACENTOS", "s", false, "N"},
        {"POLITICA_SEGUNDA", "s", false, "N"}, {"PERNOITE_DOMINGO", "s", false, "N"},
        {"MODO_TOUCH", "S", true, "S"},        {"POLITICA_TERCA", "S", true, "S"},
        {"PERNOITE_SABADO", "N", false, "N"},
    };
    // All cases are written in one UPDATE before the screen opens.
    QVariantMap valores;
    for (const auto &c : casos)
        valores.insert(QLatin1String(c.coluna), QLatin1String(c.gravado));
    gravarDireto(valores);

    msg->esperar(kSucesso);
    naTela([&](TFrmParametros *t) {
        // Only an exact upper-case "S" shows as checked. The save then writes each unchecked box
        // as "N", so a stored "s" becomes "N".
        for (const auto &c : casos)
            EXPECT_EQ(t->marcado(QLatin1String(c.coluna)), c.marcada) << c.coluna;
        t->btnAtualizarClick();
    });
    const Linha l = linha();
    for (const auto &c : casos)
        EXPECT_EQ(l.texto(QLatin1String(c.coluna)), QLatin1String(c.depois)) << c.coluna;
}

TEST_F(Parametros, PrevisaoDeOcupacaoIndividual)
{
    const struct {
        qint64 uhs;
        const char *percentual;
        const char *rotulo;
    } casos[] = {
        {10, "30,00", "% (3 UH's)"}, {10, "", "% (0 UH's)"},     {10, "25", "% (3 UH's)"}, // 2,5 sobe
        {10, "24,9", "% (2 UH's)"},  {3, "33,33", "% (1 UH's)"}, {0, "50,00", "% (0 UH's)"},
        {7, "100,00", "% (7 UH's)"}, {10, "abc", "% (0 UH's)"},  {10, "12,", "% (0 UH's)"},
        {1500, "1,5", "% (23 UH's)"},
    };
    // The label shows rooms × percentage / 100, rounded half up. For example, 10 × 24,9 % = 2.49
    // gives 2, 3 × 33,33 % = 0.9999 gives 1, and 1500 × 1,5 % = 22.5 gives 23. Unreadable or empty
    // percentages give 0 rooms.
    for (const auto &c : casos)
        EXPECT_EQ(previsaoOcupacao(QLatin1String(c.percentual), c.uhs), QLatin1String(c.rotulo))
            << c.uhs << " " << c.percentual;

    // only the rooms not deleted count
    for (int i = 1; i <= 12; ++i)
        banco().executar(QStringLiteral("INSERT INTO UH (NUMERO, EXCLUIDO) VALUES (?, ?)"),
                         {QString::number(100 + i), i <= 10 ? QStringLiteral("N") : QStringLiteral("S")});
    // Rooms 101 to 110 are inserted as not deleted and 111 to 112 as deleted, so 10 are counted.
    EXPECT_EQ(contarUhsAtivas(DM->Conexao), 10);
    // With 50 % of 10 rooms, the label opens as 5. It then follows each edit of the percentage at
    // once, without a save.
    gravarDireto({{QStringLiteral("PERCENTUAL_POLITICA_INDIVIDUAL"), QStringLiteral("50")}});
    naTela([&](TFrmParametros *t) {
        EXPECT_EQ(t->edtPercentualPolitica->text(), QStringLiteral("50,00"));
        EXPECT_EQ(t->lblOcupacao->text(), QStringLiteral("% (5 UH's)"));
        t->edtPercentualPolitica->setText(QStringLiteral("30,00"));
        EXPECT_EQ(t->lblOcupacao->text(), QStringLiteral("% (3 UH's)"));
        t->edtPercentualPolitica->clear();
        EXPECT_EQ(t->lblOcupacao->text(), QStringLiteral("% (0 UH's)"));
        t->btnFecharClick();
    });
}

TEST_F(Parametros, CnpjDaEmpresaConferidoConformeOAjusteGravado)
{
    const struct {
        const char *nome;
        const char *verifGravado;
        bool desmarcarNaTela;
        QString cnpj;
        bool recusa;
        QString gravado;
    } casos[] = {
        {"dígito errado", "S", false, QStringLiteral("11.222.333/0001-80"), true, {}},
        {"incompleto", "S", false, QStringLiteral("11.222.333"), true, {}},
        {"vale o gravado, não a caixa", "S", true, QStringLiteral("11.222.333/0001-80"), true, {}},
        {"máscara vazia não é conferida", "S", false, QString(), false, QString()},
        {"válido", "S", false, kCnpjValido, false, kCnpjValido},
        {"sem conferência", "N", false, QStringLiteral("11.222.333/0001-80"), false,
         QStringLiteral("11.222.333/0001-80")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case stores its own check setting with an empty CNPJ, so the screen always starts
        // from the empty mask text kCnpjVazio.
        gravarDireto({{QStringLiteral("VERIF_CPF_CNPJ"), QLatin1String(c.verifGravado)},
                      {QStringLiteral("CNPJ"), QString()}});
        const Linha antes = linha();
        const qint64 logsAntes = logs();
        msg->esperar(c.recusa ? QStringLiteral("CNPJ Inválido!") : kSucesso);
        const int r = naTela([&](TFrmParametros *t) {
            EXPECT_EQ(t->edtCNPJ->displayText(), kCnpjVazio);
            t->edtCNPJ->setText(c.cnpj);
            if (c.desmarcarNaTela)
                t->marcar(QStringLiteral("VERIF_CPF_CNPJ"), false);
            // An unrelated change plus a move to tab 8 (Motel). A refusal must then switch back to
            // tab 0 and keep both the typed CNPJ and this change.
            t->marcar(QStringLiteral("MODO_MOTEL"), true);
            t->pcParametros->setCurrentIndex(8);
            // Read after setText, so the refusal is compared with what the mask actually displays.
            const QString digitado = t->edtCNPJ->displayText();
            t->btnAtualizarClick();
            if (c.recusa) {
                EXPECT_EQ(t->pcParametros->currentIndex(), 0); // back on the CNPJ's tab
                EXPECT_EQ(t->edtCNPJ->displayText(), digitado); // nothing lost
                EXPECT_TRUE(t->marcado(QStringLiteral("MODO_MOTEL")));
            }
        });
        EXPECT_EQ(msg->pendentes(), 0);
        // A refusal leaves the row and the log count as they were. An acceptance stores the CNPJ
        // as typed, and an empty mask is stored as an empty string.
        if (c.recusa) {
            EXPECT_NE(r, QDialog::Accepted);
            esperarIguais(antes, linha());
            EXPECT_EQ(logs(), logsAntes);
        } else {
            EXPECT_EQ(r, QDialog::Accepted);
            EXPECT_EQ(linha().texto("CNPJ"), c.gravado);
            EXPECT_EQ(linha().texto("MODO_MOTEL"), QStringLiteral("S"));
            // Resets the flag so that checking it in the next case is again a real change.
            gravarDireto({{QStringLiteral("MODO_MOTEL"), QStringLiteral("N")}});
        }
    }
}

TEST_F(Parametros, NumeroInvalidoRecusadoSemGravarNada)
{
    const QString largura =
        QStringLiteral("Largura da Página Inválida! Informe a largura em milímetros, como 210 ou 210,5.");
    const QString comprimento =
        QStringLiteral("Comprimento da Página Inválido! Informe o comprimento em milímetros, como 297 ou 297,5.");
    const QString leitos = QStringLiteral("Total de Leitos Inválido! Informe um número inteiro, como 40.");
    const QString dia =
        QStringLiteral("Dia de Cálculo da Folha de Pagamento Inválido! Informe um dia entre 1 e 31.");
    const QString desconto = QStringLiteral(
        "Limite de Desconto para Funcionários Inválido! Informe um percentual entre 0,00 e 100,00.");
    const QString ocupacao = QStringLiteral(
        "Limite de Ocupação Máxima Individual Inválido! Informe um percentual entre 0,00 e 100,00.");
    const struct {
        const char *coluna;
        const char *texto;
        QString mensagem;
        int aba;
    } casos[] = {
        {"IMPRESSAOLARGURA", "210.5", largura, 2}, // ponto decimal: 2105 ou 210,5?
        {"IMPRESSAOLARGURA", "abc", largura, 2},
        {"IMPRESSAOLARGURA", "", largura, 2},
        {"IMPRESSAOLARGURA", "210,555", largura, 2},
        {"IMPRESSAOLARGURA", "10.000.000", largura, 2}, // além de NUMERIC(9,2)
        {"IMPRESSAOCOMPRIMENTO", "-297", comprimento, 2},
        {"LEITOS", "4,5", leitos, 3},
        {"LEITOS", "", leitos, 3},
        {"LEITOS", "3.000.000.000", leitos, 3},
        {"DATAFOLHAPAG", "32", dia, 3},
        {"DATAFOLHAPAG", "x", dia, 3},
        // a day of no month
        {"DATAFOLHAPAG", "0", dia, 3},
        {"DATAFOLHAPAG", "00", dia, 3},
        {"DATAFOLHAPAG", "-1", dia, 3},
        {"LIMITE_DESCONTO", "100,01", desconto, 3},
        {"LIMITE_DESCONTO", "1,234", desconto, 3},
        {"PERCENTUAL_POLITICA_INDIVIDUAL", "", ocupacao, 5},
        {"PERCENTUAL_POLITICA_INDIVIDUAL", "5%", ocupacao, 5},
        // a first group of zero is no thousands group: never 50 %, 10 %, 500 beds
        {"LIMITE_DESCONTO", "0.050", desconto, 3},
        {"PERCENTUAL_POLITICA_INDIVIDUAL", "0.010", ocupacao, 5},
        {"LEITOS", "0.500", leitos, 3},
        {"LEITOS", "01.000", leitos, 3},
        {"IMPRESSAOLARGURA", "000.210", largura, 2},
        // nor is a loose sign, comma or blank read away
        {"LIMITE_DESCONTO", "5,", desconto, 3},
        {"LIMITE_DESCONTO", ",5", desconto, 3},
        {"LEITOS", "+40", leitos, 3},
        {"LEITOS", "1 200", leitos, 3},
    };
    // A single snapshot serves every case, because no case may save anything. The log count must
    // still be 0 at the end.
    const Linha antes = linha();
    // Each case must come back not Accepted. The refused field's tab becomes current (2 Impressão,
    // 3 Configurações, 5 Políticas), and the typed text stays unaltered.
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + " = '" + c.texto + "'");
        msg->esperar(c.mensagem);
        const int r = naTela([&](TFrmParametros *t) {
            t->marcar(QStringLiteral("MODO_MOTEL"), true); // another change, not saved either
            edit(t, c.coluna)->setText(QLatin1String(c.texto));
            t->btnAtualizarClick();
            EXPECT_EQ(t->pcParametros->currentIndex(), c.aba);
            EXPECT_EQ(edit(t, c.coluna)->text(), QLatin1String(c.texto));
            EXPECT_TRUE(t->marcado(QStringLiteral("MODO_MOTEL")));
        });
        EXPECT_NE(r, QDialog::Accepted);
        EXPECT_EQ(msg->pendentes(), 0);
        esperarIguais(antes, linha());
    }
    EXPECT_EQ(logs(), 0);
}

TEST_F(Parametros, NumerosEmNotacaoBrasileiraGravados)
{
    const struct {
        const char *coluna;
        const char *texto;
        const char *gravado; // text of the stored value (money as "#,##0.00")
    } casos[] = {
        {"IMPRESSAOLARGURA", "1.234,5", "1.234,50"},
        {"IMPRESSAOCOMPRIMENTO", "297", "297,00"},
        {"LIMITE_DESCONTO", "12,5", "12,50"},
        {"PERCENTUAL_POLITICA_INDIVIDUAL", "100", "100,00"},
        {"LEITOS", "1.200", "1200"},
        {"DATAFOLHAPAG", "", "0"}, // empty payday is saved as 0
        {"DATAFOLHAPAG", "31", "31"},
        {"DATAFOLHAPAG", "1", "1"},
        {"DATAFOLHAPAG", "07", "7"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + " = '" + c.texto + "'");
        msg->esperar(kSucesso);
        naTela([&](TFrmParametros *t) {
            edit(t, c.coluna)->setText(QLatin1String(c.texto));
            t->btnAtualizarClick();
        });
        const Linha l = linha();
        const QString col = QLatin1String(c.coluna);
        // Beds and payday are compared as integers. The money-like columns go through
        // dinheiro().formatado(), which gives "#,##0.00", as in "1.234,50".
        const bool inteiro = col == QLatin1String("LEITOS") || col == QLatin1String("DATAFOLHAPAG");
        EXPECT_EQ(inteiro ? QString::number(l.inteiro(col)) : l.dinheiro(col).formatado(), QLatin1String(c.gravado));
    }
    // shown back as the screen shows them
    naTela([&](TFrmParametros *t) {
        EXPECT_EQ(edit(t, "IMPRESSAOLARGURA")->text(), QStringLiteral("1234,5"));
        EXPECT_EQ(edit(t, "LIMITE_DESCONTO")->text(), QStringLiteral("12,50"));
        EXPECT_EQ(edit(t, "LEITOS")->text(), QStringLiteral("1200"));
        t->btnFecharClick();
    });
}

TEST_F(Parametros, SalvarRecarregaOsParametrosParaAsOutrasTelas)
{
    // Loads the cache first, so carregado() is true and the shipped MODO_MOTEL reads as off before
    // the save.
    tParametros().recarregar();
    ASSERT_TRUE(tParametros().carregado());
    ASSERT_FALSE(tParametros().sim(QStringLiteral("MODO_MOTEL")));
    int avisos = 0;
    QString visto;
    // aoRecarregar returns a handle for later removal. The callback reads NOME_FANTASIA, which
    // shows that the cache already holds the saved values when listeners run.
    const int h = tParametros().aoRecarregar([&] {
        ++avisos;
        visto = tParametros().texto(QStringLiteral("NOME_FANTASIA"));
    });

    msg->esperar(kSucesso);
    naTela([&](TFrmParametros *t) {
        t->marcar(QStringLiteral("MODO_MOTEL"), true);
        edit(t, "NOME_FANTASIA")->setText(QStringLiteral("POUSADA DO SOL"));
        t->btnAtualizarClick();
    });
    EXPECT_TRUE(tParametros().sim(QStringLiteral("MODO_MOTEL")));
    // One save gives exactly one notice.
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(visto, QStringLiteral("POUSADA DO SOL"));

    // closing without saving reloads nothing
    naTela([&](TFrmParametros *t) {
        t->marcar(QStringLiteral("MODO_MOTEL"), false);
        t->btnFecharClick();
    });
    EXPECT_EQ(avisos, 1);
    EXPECT_TRUE(tParametros().sim(QStringLiteral("MODO_MOTEL")));

    // After removal, an explicit reload no longer calls the listener, so the count stays at 1.
    tParametros().removerAoRecarregar(h);
    tParametros().recarregar();
    EXPECT_EQ(avisos, 1);
}

TEST_F(Parametros, CoresLidasEGravadasCadaUmaPorSi)
{
    // Case table: names are read case-insensitively and written in canonical case. Short hex such
    // as "$C08000" is padded to "$00C08000", and hex that has a name (0xFF0000) is written as the
    // name. Plain decimals are read as numbers, so "-16777201" as a 32-bit value is 0xFF00000F,
    // the same as clBtnFace. Unknown names, empty text and hex longer than eight digits give no
    // colour.
    const struct {
        const char *texto;
        std::optional<quint32> valor;
        const char *gravado;
    } casos[] = {
        {"clBlue", 0xFF0000, "clBlue"},
        {"clblue", 0xFF0000, "clBlue"},
        {"$00C08000", 0xC08000, "$00C08000"},
        {"$C08000", 0xC08000, "$00C08000"},
        {"$00FF0000", 0xFF0000, "clBlue"},
        {"12345", 0x3039, "$00003039"},
        {"clBtnFace", 0xFF00000F, "clBtnFace"},
        {"-16777201", 0xFF00000F, "clBtnFace"},
        {"clSkyBlue", 0xF0CAA6, "clSkyBlue"},
        {"azul", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"$123456789", std::nullopt, ""},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(textoParaCor(QLatin1String(c.texto)), c.valor) << c.texto;
        // Only readable colours are converted back, since an empty optional has no text form.
        if (c.valor)
            EXPECT_EQ(corParaTexto(*c.valor), QLatin1String(c.gravado)) << c.texto;
    }

    // a first colour that is no colour does not keep the second from showing
    gravarDireto({{QStringLiteral("COR1"), QStringLiteral("nenhuma")}, {QStringLiteral("COR2"), QStringLiteral("clRed")}});
    msg->esperar(kSucesso);
    naTela([&](TFrmParametros *t) {
        // The unreadable COR1 falls back to kCorPadraoPesquisa, which the save then writes as
        // "$00C08000". COR2 is still shown as stored.
        EXPECT_EQ(t->cbCor1->cor(), kCorPadraoPesquisa);
        EXPECT_EQ(t->cbCor2->texto(), QStringLiteral("clRed"));
        t->btnAtualizarClick();
    });
    EXPECT_EQ(linha().texto("COR1"), QStringLiteral("$00C08000"));
    EXPECT_EQ(linha().texto("COR2"), QStringLiteral("clRed"));
}

// "Personalizada..." reached by keys is only shown; Enter on it opens the
// colour dialog.
TEST_F(Parametros, CorPersonalizadaSoAbreAoSerEscolhida)
{
    QDialog tela;
    auto *layout = new QVBoxLayout(&tela);
    auto *caixa = new TCaixaCor(&tela);
    layout->addWidget(caixa);
    layout->addWidget(new QLineEdit(&tela));
    tela.show();
    // Makes the window active, so setFocus below actually gives the box keyboard focus.
    QApplication::setActiveWindow(&tela);
    // Starts away from index 0, so Home must move the selection to index 0, the entry that opens
    // the dialog in this test.
    caixa->setCurrentIndex(1);
    caixa->setFocus();
    int dialogos = 0;
    // Replaces the colour dialog by a counter that returns Rejected, so no real dialog opens and
    // the choice is cancelled.
    Telas::interceptar<QColorDialog>([&](QColorDialog *) {
        ++dialogos;
        return int(QDialog::Rejected);
    });
    const auto tecla = [caixa](int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(caixa, &e);
    };
    tecla(Qt::Key_Home);
    EXPECT_EQ(caixa->currentIndex(), 0);
    EXPECT_EQ(dialogos, 0);
    EXPECT_TRUE(caixa->hasFocus());
    tecla(Qt::Key_Return);
    EXPECT_EQ(dialogos, 1);
    // Only this interceptor is released, because this test does not go through naTela's
    // liberarTodas.
    Telas::liberar(std::type_index(typeid(QColorDialog)));
}

TEST_F(Parametros, EdicoesDoTamanhoDasColunasEColunasFora)
{
    // Every text the screen writes fits its column, and every edit accepts as
    // many characters as its column holds.
    for (const Campo &c : campos()) {
        // Reads the column's declared character length and field type from the database catalogue.
        // A missing catalogue row means campos() names a column that the table lacks.
        const Linha l = banco().ler(
            QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH AS N, F.RDB$FIELD_TYPE AS T FROM RDB$RELATION_FIELDS R "
                           "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                           "WHERE R.RDB$RELATION_NAME = 'PARAMETROS' AND R.RDB$FIELD_NAME = ?"),
            {c.coluna});
        ASSERT_FALSE(l.vazia()) << c.coluna.toStdString() << " não existe";
        // Length is compared only for the two field-type codes treated here as text. Modelo fields
        // are skipped.
        const bool texto = l.inteiro(QStringLiteral("T")) == 14 || l.inteiro(QStringLiteral("T")) == 37;
        if (texto && c.tipo != Tipo::Modelo)
            EXPECT_EQ(c.largura, l.inteiro(QStringLiteral("N"))) << c.coluna.toStdString();
    }
    // What an edit keeps of a typed text (its validator counts characters,
    // as the column does).
    const auto mantem = [](QLineEdit *e, const QString &digitado) {
        // Mimics what the edit keeps of typed text: the validator may rewrite t, and maxLength
        // then cuts the rest.
        QString t = digitado;
        int pos = int(t.size());
        if (e->validator())
            e->validator()->validate(t, pos);
        return t.left(e->maxLength());
    };
    naTela([&](TFrmParametros *t) {
        for (const Campo &c : campos()) {
            auto *e = qobject_cast<QLineEdit *>(t->controle(c.coluna));
            // Non-line-edits and masked edits are skipped; a mask fixes its own length.
            if (!e || !e->inputMask().isEmpty())
                continue;
            const std::string col = c.coluna.toStdString();
            // For example, with largura 10, fifteen "A"s must come back as ten.
            EXPECT_EQ(mantem(e, QString(c.largura + 5, u'A')), QString(c.largura, u'A')) << col;
            // Accented letters and emoji count one each, as in the column.
            const QString acentos = QString(c.largura, QChar(0x00C7));
            EXPECT_EQ(mantem(e, acentos), acentos) << col;
            QString emoji;
            for (int i = 0; i < c.largura; ++i)
                emoji += QString::fromUcs4(U"\U0001F600", 1);
            EXPECT_EQ(mantem(e, emoji), emoji) << col;
        }
        t->btnFecharClick();
    });

    // The columns of the table that the screen leaves alone are exactly these.
    const QStringList fora{QStringLiteral("ID_PARAMETROS"), QStringLiteral("SCRIPT"), QStringLiteral("ULTIMA_VERSAO"),
                           QStringLiteral("BAIRRO"), QStringLiteral("CEP"), QStringLiteral("TAXA_ATEND"),
                           QStringLiteral("TAXA_EMBALAGEM"), QStringLiteral("MODO_CARTAO"),
                           QStringLiteral("MSGADICFISCAL"), QStringLiteral("GARCON_IMP_COZINHA"),
                           QStringLiteral("MESA_APENAS_GARCON"), QStringLiteral("NOME_CLIENTE_MESA"),
                           QStringLiteral("LINHAS_ANTES_CHAPA"), QStringLiteral("NAO_CORTAR_PAPEL"),
                           QStringLiteral("COD_PRODUTO_BALANCA"), QStringLiteral("COD_PRODUTO_BALANCA_SOB")};
    const QSqlRecord r = linha().registro();
    QStringList naoTratadas;
    // Any table column that is neither known to campo() nor listed in fora fails. The loop after
    // it checks that no listed column is known to campo(), so the list is exact.
    for (int i = 0; i < r.count(); ++i)
        if (!campo(r.fieldName(i)) && !fora.contains(r.fieldName(i)))
            naoTratadas << r.fieldName(i);
    EXPECT_TRUE(naoTratadas.isEmpty()) << naoTratadas.join(u',').toStdString();
    for (const QString &f : fora)
        EXPECT_EQ(campo(f), nullptr) << f.toStdString();
}

TEST_F(Parametros, TelefoneVazioGanhaMascaraAoEntrarSalvoFoneSemFormato)
{
    const struct {
        const char *texto;
        bool semFormato;
        bool mascara;
    } casos[] = {
        {"", false, true},
        {"(  )    -    ", false, true},
        {"", true, false},
        {"(11)3333-4444", false, false},
    };
    // A mask is offered on entry only when the phone is empty, or holds just the mask's blank
    // layout, and formatted phones are on. A filled phone or FONE_SEM_FORMATO gets no mask.
    for (const auto &c : casos)
        EXPECT_EQ(CampoTelefone::mascaraAoEntrar(QLatin1String(c.texto), c.semFormato),
                  c.mascara ? CampoTelefone::kMascaraFixo : QString())
            << c.texto << c.semFormato;

    // On the screen: the mask comes from the loaded settings; an untouched
    // empty mask is saved as an empty phone.
    gravarDireto({{QStringLiteral("FONE1"), QString()}, {QStringLiteral("FONE2"), QStringLiteral("(11)3333-4444")}});
    // The mask choice comes from the loaded settings, so the cache must be reloaded after writing
    // the row.
    tParametros().recarregar();
    msg->esperar(kSucesso);
    naTela([&](TFrmParametros *t) {
        focar(t->edtFone1, true);
        focar(t->edtFone2, true);
        EXPECT_EQ(t->edtFone1->inputMask(), CampoTelefone::kMascaraFixo.section(u';', 0, 0)); // Qt leaves out the blank
        EXPECT_EQ(t->edtFone1->displayText(), QStringLiteral("(  )    -    "));
        EXPECT_EQ(t->edtFone2->inputMask(), QString());
        // Leaves the untouched masked edit before saving. Its blank layout is then stored as an
        // empty phone, while FONE2 keeps its number.
        focar(t->edtFone1, false);
        t->btnAtualizarClick();
    });
    EXPECT_EQ(linha().texto("FONE1"), QString());
    EXPECT_EQ(linha().texto("FONE2"), QStringLiteral("(11)3333-4444"));

    // With phones set to unformatted and the cache reloaded, even the empty fax gets no mask on
    // entry.
    gravarDireto({{QStringLiteral("FONE_SEM_FORMATO"), QStringLiteral("S")}});
    tParametros().recarregar();
    naTela([&](TFrmParametros *t) {
        focar(t->edtFax, true);
        EXPECT_EQ(t->edtFax->inputMask(), QString());
        t->btnFecharClick();
    });
}

TEST_F(Parametros, CaminhoDoLogotipoSaiSemAspasEComAcentos)
{
    const struct {
        const char *entrada;
        const char *saida;
    } casos[] = {
        {"\"C:\\Quintara\\img\\logo.jpg\"", "C:\\Quintara\\img\\logo.jpg"},
        {"\"/home/joão/logo.jpg\"", "/home/joão/logo.jpg"},
        {"/home/joão/logo.jpg", "/home/joão/logo.jpg"},
        {"\"", "\""},
        {"", ""},
    };
    // Only a pair of outer quotes is removed. A lone quote and the empty string come back as
    // given, and accented letters are kept.
    for (const auto &c : casos)
        EXPECT_EQ(tirarAspasCaminho(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.saida)) << c.entrada;

    // Leaving the file-name edit strips the quotes and, even with accents
    // switched off, keeps the path as typed.
    gravarDireto({{QStringLiteral("ACENTOS"), QStringLiteral("N")}});
    tParametros().recarregar();
    naTela([&](TFrmParametros *t) {
        t->edtLogo->setText(QStringLiteral("\"/home/joão/logo.jpg\""));
        // Focus in and then out: leaving the edit is what strips the quotes.
        focar(t->edtLogo, true);
        focar(t->edtLogo, false);
        EXPECT_EQ(t->edtLogo->text(), QStringLiteral("/home/joão/logo.jpg"));
        t->btnFecharClick();
    });
}

TEST(ParametrosRegras, NumerosEPaginaVaziaNaNotacaoDaTela)
{
    const struct {
        const char *texto;
        int casas;
        std::optional<qint64> valor;
    } casos[] = {
        {"0", 2, 0},           {"210", 2, 21000},        {"210,5", 2, 21050},    {"1.234,56", 2, 123456},
        {" 12,50 ", 2, 1250},  {"12,", 2, std::nullopt}, {"1234,5", 2, 123450},  {"210.5", 2, std::nullopt},
        {"0.050", 2, std::nullopt}, {"0.500", 0, std::nullopt}, {"01.200", 0, std::nullopt}, {",5", 2, std::nullopt},
        {"1.23", 2, std::nullopt}, {"1,2,3", 2, std::nullopt}, {"-1", 2, std::nullopt}, {"", 2, std::nullopt},
        {"1,234", 2, std::nullopt}, {"40", 0, 4000},     {"4,5", 0, std::nullopt}, {"1.200", 0, 120000},
    };
    // The result is always in hundredths, while casas limits how many decimals may be typed. For
    // example, "210,5" gives 21050, "40" with 0 places gives 4000, and "4,5" with 0 places is
    // refused. Thousands groups need three digits after a non-zero lead ("1.200" is accepted,
    // "01.200" and "1.23" are refused). Surrounding blanks are trimmed, while a sign, a dot
    // decimal or a bare comma is refused.
    for (const auto &c : casos)
        EXPECT_EQ(lerNumeroBr(QLatin1String(c.texto), c.casas), c.valor) << c.texto;
    // Hundredths back to screen text, with no grouping and no trailing zeros: 21050 gives "210,5",
    // and 5 gives "0,05".
    for (auto [centesimos, texto] : {std::pair<qint64, const char *>{21000, "210"}, {21050, "210,5"},
                                     {123425, "1234,25"}, {5, "0,05"}, {0, "0"}})
        EXPECT_EQ(textoPagina(centesimos), QLatin1String(texto));

    // an empty page size shows "0"
    QSqlRecord r;
    // A page-size field holding NULL must show "0", not an empty edit.
    QSqlField f(QStringLiteral("IMPRESSAOLARGURA"), QMetaType(QMetaType::Double));
    f.setValue(QVariant());
    r.append(f);
    EXPECT_EQ(textosDoRegistro(Linha(r)).value(QStringLiteral("IMPRESSAOLARGURA")), QStringLiteral("0"));
}

TEST_F(Parametros, TelaCabeNumMonitorPequenoERolaAsAbasLongas)
{
    msg->esperar(QStringLiteral("Total de Leitos Inválido! Informe um número inteiro, como 40."));
    naTela([&](TFrmParametros *t) {
        // Lets show() lay the screen out at its real size without putting a window on the desktop.
        t->setAttribute(Qt::WA_DontShowOnScreen);
        t->show();
        QApplication::processEvents();
        // never beyond a 1024 x 700 monitor, not even its minimum
        EXPECT_LE(t->width(), 1024);
        EXPECT_LE(t->height(), 700);
        EXPECT_LE(t->minimumSizeHint().width(), 1024);
        EXPECT_LE(t->minimumSizeHint().height(), 700);
        // Lower bounds, so the size checks above cannot pass by collapsing the screen.
        EXPECT_GE(t->width(), 533);
        EXPECT_GE(t->height(), 479);
        // every page scrolls inside the screen; the first six carry the header picture
        for (int i = 0; i < t->pcParametros->count(); ++i) {
            SCOPED_TRACE(t->pcParametros->tabText(i).toStdString());
            // Every tab page is a QScrollArea. Only the first six pages carry the header picture,
            // and it must actually be loaded.
            auto *rolagem = qobject_cast<QScrollArea *>(t->pcParametros->widget(i));
            ASSERT_NE(rolagem, nullptr);
            auto *figura = rolagem->widget()->findChild<QLabel *>(QStringLiteral("imgCabecalho"));
            EXPECT_EQ(figura != nullptr, i < 6);
            if (figura)
                EXPECT_FALSE(figura->pixmap().isNull());
        }
        // a refused field at the foot of a long page is brought into view
        t->setMaximumHeight(479);
        t->resize(t->width(), 479);
        QApplication::processEvents();
        auto *leitos = qobject_cast<QLineEdit *>(t->controle(QStringLiteral("LEITOS")));
        // An unreadable bed count, whose refusal message is registered at the start of the test.
        leitos->setText(QStringLiteral("muitos"));
        // Starting on tab 0 means the refusal must switch to the page holding LEITOS and scroll it
        // into view.
        t->pcParametros->setCurrentIndex(0);
        t->btnAtualizarClick();
        auto *rolagem = qobject_cast<QScrollArea *>(t->pcParametros->currentWidget());
        ASSERT_NE(rolagem, nullptr);
        ASSERT_TRUE(rolagem->isAncestorOf(leitos));
        EXPECT_GT(rolagem->verticalScrollBar()->maximum(), 0) << "a página longa rola";
        // The edit's rectangle in viewport coordinates must lie entirely inside the visible
        // viewport.
        const QRect naVista(leitos->mapTo(rolagem->viewport(), QPoint(0, 0)), leitos->size());
        EXPECT_TRUE(rolagem->viewport()->rect().contains(naVista));
        t->btnFecharClick();
    });
    // The refused save and the close wrote no log.
    EXPECT_EQ(logs(), 0);
}
