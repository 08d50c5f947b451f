// The employee report: the registration sheet, the badge (its bars read
// back by an independent reader), the log texts of each kind, a deleted
// employee, missing pictures and one PDF.
#include "base/RelatorioPintura.h"
#include "staff/CodigoBarras.h"
#include "staff/UnitRelFuncionarios.h"
#include "ApoioFuncionarios.h"

#include <QComboBox>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

#include <algorithm>
#include <numeric>

using namespace RelFuncionarios;

namespace {

// A PDF that tells each turn of a page.
class PdfPaginado : public QPdfWriter {
public:
    // The callback must hold a callable, since newPage invokes it without a check. It is moved
    // into the member, so the caller's copy is left empty.
    PdfPaginado(const QString &arquivo, std::function<void()> aoVirar)
        : QPdfWriter(arquivo), m_aoVirar(std::move(aoVirar)) {}
    // The callback runs before the base class starts the next page. A listener therefore sees the
    // state exactly as it was when the previous page was finished. The base result is passed
    // through unchanged, so a failed page turn still reports false.
    bool newPage() override
    {
        m_aoVirar();
        return QPdfWriter::newPage();
    }

private:
    // Runs once per page turn. No call is made for the first page or after the last one, so a
    // listener that wants a value for the last page must read it itself after painting.
    std::function<void()> m_aoVirar;
};

// Starts the program, waits for it for at most 60 seconds and returns what it wrote to standard
// output, decoded as UTF-8. The exit code and standard error are not looked at. A program that
// fails or times out yields whatever output it produced, possibly empty, and the caller's
// comparison is what reports the problem.
QString executar(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What zbarimg reads in a picture: "CODE-39:<text>" lines.
QStringList lerBarras(const QImage &imagem, const QString &pasta)
{
    // Without the reader, a non-fatal failure is recorded and an empty list is returned. The
    // caller's own expectation then fails as well, and the rest of the test still runs.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) {
        ADD_FAILURE() << "zbarimg (zbar-tools) não instalado: rode scripts/install-deps";
        return {};
    }
    // Each call writes to the same file name in the test folder, so a later call overwrites the
    // earlier picture rather than adding files.
    const QString arquivo = pasta + QStringLiteral("/barras.png");
    EXPECT_TRUE(imagem.save(arquivo, "PNG"));
    // --quiet leaves only the decoded lines in the output. SkipEmptyParts drops the empty piece
    // after the final newline, so one readable barcode gives a one-element list.
    return executar(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), arquivo})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The fixture builds on the shared employee fixture and sets the trade name. That name is expected
// as the first header line of every report page checked below.
class RelFunc : public FuncionariosTeste {
protected:
    void SetUp() override
    {
        FuncionariosTeste::SetUp();
        // The name carries an apostrophe and an accented letter, so the header and the PDF text
        // are checked to keep them as stored.
        parametro(QStringLiteral("NOME_FANTASIA"), QStringLiteral("POUSADA D'ÁVILA"));
    }
    // Prints with the screen and returns the report previewed (none: nothing previewed).
    std::optional<Relatorio> imprimir(TFrmRelFuncionarios &t, Opcao o)
    {
        (o == Opcao::ApenasCadastro     ? t.rbApenasCadastro
         : o == Opcao::CadastroECracha ? t.rbCadastroCracha
                                       : t.rbApenasCracha)
            ->setChecked(true);
        // Stays empty when no preview was opened. Callers use that as the sign that nothing was
        // printed, as in the deleted-employee case.
        std::optional<Relatorio> r;
        // The interceptor stands in for the preview dialog. It keeps a copy of the report and
        // answers Accepted without showing anything.
        Telas::interceptar<TFrmVisualizaRelatorio>([&](TFrmVisualizaRelatorio *v) {
            r = v->relatorio();
            return int(QDialog::Accepted);
        });
        // The click runs the whole print path synchronously, which is why the interceptor has to
        // be registered before it.
        t.btnImprimir->click();
        // Releasing the interceptor lets later opens of the preview dialog behave normally,
        // including the next call to this helper.
        Telas::liberar(typeid(TFrmVisualizaRelatorio));
        return r;
    }
    // Flattens the bands into comparable strings. A text band gives its text, a figure gives
    // "[figura]", and a detail band gives "label / cells" with the cells joined by '|'. Bands of
    // other kinds are left out.
    static QStringList textos(const Relatorio &rel)
    {
        QStringList l;
        for (const Relatorio::Banda &b : rel.bandas()) {
            if (b.tipo == Relatorio::TipoBanda::Texto)
                l << b.texto;
            else if (b.tipo == Relatorio::TipoBanda::Figura)
                l << QStringLiteral("[figura]");
            else if (b.tipo == Relatorio::TipoBanda::Detalhe) {
                QStringList c;
                for (const Relatorio::Celula &x : b.celulas)
                    c << x.texto;
                // Only trailing empty cells are dropped; an empty cell in the middle keeps its
                // place as "||". For example, the cells "MARCA PONTO? S", "", "" become "MARCA
                // PONTO? S".
                while (!c.isEmpty() && c.last().isEmpty())
                    c.removeLast();
                // With a label and no non-empty cell, the separator stays. The label "OBSERVAÇÕES:
                // NOITE" with only empty cells gives "OBSERVAÇÕES: NOITE / ", as expected in the
                // sheet below.
                l << (b.texto.isEmpty() ? QString() : b.texto + QStringLiteral(" / ")) + c.join(QLatin1Char('|'));
            }
        }
        return l;
    }
    // Returns one "OPERACAO|ANTES" string per LOG row, ordered by ID_LOG so the rows read in
    // insertion order.
    QStringList logsImpressao()
    {
        QStringList l;
        for (const Linha &r : banco().lerTodas(QStringLiteral("SELECT OPERACAO, ANTES FROM LOG ORDER BY ID_LOG")))
            l << r.texto("OPERACAO") + QLatin1Char('|') + r.texto("ANTES");
        return l;
    }
};

} // namespace

// Three employees are created and BIA is deleted. The sheets must list ANA before ZECA by name,
// even though ZECA was created first.
TEST_F(RelFunc, FichaDeCadastroEmOrdemDeNome)
{
    const qint64 zeca = funcionario(QStringLiteral("ZECA"), QStringLiteral("529.982.247-25"), "1500.00");
    // Fills every optional field of ZECA so each line of his sheet has a value. Turn 3 is left
    // unset and is expected to print as zeros.
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET CTPS = '123', SERIE = '4', ENDERECO = 'RUA A', CEP = "
                                    "'30000-000', BAIRRO = 'CENTRO', CIDADE = 'BH', ESTADO = 'MG', FONE = '(31)3333-4444', "
                                    "OBSERVACAO = 'NOITE', AGENCIA = '001', CONTA = '99-1', INSS = 8, COMISSAO = 2.5, "
                                    "TURNO_2_ENT = '13:00:00', TURNO_2_SAI = '17:30:00' WHERE ID_FUNCIONARIO = ?"),
                     {zeca});
    funcionario(QStringLiteral("ANA"), QStringLiteral("111.444.777-35"));
    excluirFuncionario(funcionario(QStringLiteral("BIA"), QStringLiteral("123.456.789-09")));
    TFrmRelFuncionarios t;
    EXPECT_EQ(t.windowTitle(), "Relatório - Funcionários");
    EXPECT_EQ(t.cbFuncionarios->count(), 3); // all + two live employees
    EXPECT_EQ(t.textoEscolha(), kTodos);
    // The form opens with "all" chosen and "registration only" selected.
    EXPECT_TRUE(t.rbApenasCadastro->isChecked());
    const std::optional<Relatorio> rel = imprimir(t, Opcao::ApenasCadastro);
    ASSERT_TRUE(rel);
    // The first three header lines are the trade name, the title and the choice in parentheses.
    EXPECT_EQ(rel->paginas().value(0).cabecalho.mid(0, 3),
              (QStringList{"POUSADA D'ÁVILA", "Relatório de Funcionários", "(" + kTodos + ")"}));
    const QStringList l = textos(*rel);
    const QStringList zecaFicha = {
        "DADOS PESSOAIS",
        "FUNCIONÁRIO: ZECA / CPF: 529.982.247-25",
        "RG: MG-1|CTPS: 123|SÉRIE: 4",
        "ENDEREÇO: RUA A / CEP: 30000-000|BAIRRO: CENTRO",
        "CIDADE: BH|ESTADO: MG|TELEFONE: (31)3333-4444",
        "OBSERVAÇÕES: NOITE / ",
        "DADOS BANCÁRIOS E FINANCEIROS",
        "NÚMERO DA ANGÊNCIA: 001|NÚMERO DA CONTA: 99-1",
        "VENDEDOR? N|SALÁRIO-BASE (R$): 1.500,00|COMISSÃO (%): 2,50",
        "DESCONTO INSS (%): 8,00",
        "HORÁRIOS",
        "MARCA PONTO? S",
        "TURNO 1|ENTRADA -> 08:00:00|SAÍDA -> 12:00:00",
        "TURNO 2|ENTRADA -> 13:00:00|SAÍDA -> 17:30:00",
        "TURNO 3|ENTRADA -> 00:00:00|SAÍDA -> 00:00:00",
        "",
    };
    // Both sheets have the same shape, so the 16 expected lines appear twice, 32 in all. ANA's
    // sheet takes entries 0 to 15 and ZECA's takes 16 to 31, which is why mid(16) must equal
    // ZECA's sheet.
    ASSERT_EQ(l.size(), 2 * zecaFicha.size());
    EXPECT_EQ(l.value(1), "FUNCIONÁRIO: ANA / CPF: 111.444.777-35"); // ANA first, BIA deleted
    // Entry 1 above is ANA's name line, so her sheet comes first and BIA's is absent.
    EXPECT_EQ(l.mid(zecaFicha.size()), zecaFicha);
    EXPECT_FALSE(l.contains("CRACHÁ")); // the badge area is covered
    // The single print writes a single log row. Its ANTES holds the title with the choice, then
    // "\rTipo:" and the option's text.
    EXPECT_EQ(logsImpressao(), QStringList{"Impressão de Relatório|Relatório de Funcionários (" + kTodos +
                                           ")\rTipo:Apenas Cadastro"});
}

// The form is opened with ANA preselected, and the three options are printed in turn. Each print
// adds one log row, checked together at the end in print order.
TEST_F(RelFunc, TiposNoLogEFiguras)
{
    const qint64 ana = funcionario(QStringLiteral("ANA"), QStringLiteral("529.982.247-25"));
    TFrmRelFuncionarios t(ana);
    EXPECT_EQ(t.textoEscolha(), "ANA");
    // figuras is the expected number of figure bands (badges), and cabecalho says whether the
    // first page carries a header.
    struct Caso {
        Opcao opcao;
        const char *tipo;
        int figuras;
        bool cabecalho;
    } casos[] = {{Opcao::CadastroECracha, "Cadastro + Crachá + Código de Barras", 1, true},
                 {Opcao::ApenasCracha, "Apenas Crachá + Código de Barras", 1, false},
                 {Opcao::ApenasCadastro, "Apenas Cadastro", 0, true}};
    // Built in step with the prints, so its order must match the LOG order read afterwards.
    QStringList esperados;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        const std::optional<Relatorio> rel = imprimir(t, c.opcao);
        ASSERT_TRUE(rel);
        EXPECT_EQ(textos(*rel).count("[figura]"), c.figuras);
        EXPECT_EQ(!rel->paginas().value(0).cabecalho.isEmpty(), c.cabecalho);
        esperados << QStringLiteral("Impressão de Relatório|Relatório de Funcionários (ANA)\rTipo:") + QString::fromUtf8(c.tipo);
    }
    EXPECT_EQ(logsImpressao(), esperados);
    // A fourth print. Its log row is not checked, because the log was read before it.
    const QStringList l = textos(*imprimir(t, Opcao::CadastroECracha));
    // The badge block reads as a "CRACHÁ" heading, then a detail row "FRENTE|VERSO", then the
    // badge picture right after it.
    const int i = l.indexOf("CRACHÁ");
    ASSERT_GE(i, 0);
    EXPECT_EQ(l.value(i + 1), "FRENTE|VERSO");
    EXPECT_EQ(l.value(i + 2), "[figura]");
}

// The form is opened for ANA, and ANA is deleted before printing. The print must show the "no
// record" message, open no preview and write no log row.
TEST_F(RelFunc, FuncionarioExcluidoDepoisDeAbrir)
{
    const qint64 ana = funcionario(QStringLiteral("ANA"), QStringLiteral("529.982.247-25"));
    TFrmRelFuncionarios t(ana);
    excluirFuncionario(ana);
    // Registers the message the print is expected to show; pendentes() being 0 afterwards proves
    // it was shown.
    msg->esperar(kMsgNenhumRegistro);
    EXPECT_FALSE(imprimir(t, Opcao::ApenasCracha));
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_TRUE(logsImpressao().isEmpty());
}

// The badge picture is made straight from the employee's row, with no report involved, and its
// bars are read back by zbarimg.
TEST_F(RelFunc, CrachaLidoPorOutroLeitor)
{
    const qint64 ana = funcionario(QStringLiteral("ANA MARIA"), QStringLiteral("529.982.247-25"));
    const Linha f = Funcionarios::porChave(DM->Conexao, ana);
    const QImage c = cracha(f);
    // Both dimensions are doubled: three times kLarguraFace times 2 wide, and kAlturaFace times 2
    // high.
    EXPECT_EQ(c.size(), QSize(int(3 * kLarguraFace * 2), int(kAlturaFace * 2)));
    // The bars are expected to carry the CPF "529.982.247-25" as the eleven digits 52998224725
    // behind a leading zero, which makes twelve characters in Code 39.
    EXPECT_EQ(lerBarras(c, pasta()), QStringList{"CODE-39:052998224725"});
    // the record's sample reads back too
    EXPECT_EQ(lerBarras(CodigoBarras::imagem(QStringLiteral("000000000000"), QSize(440, 80)), pasta()),
              QStringList{"CODE-39:000000000000"});
}

TEST_F(RelFunc, FotoEModelosAusentes)
{
    // no template files, FOTO naming a file that does not exist, and no
    // placeholder either: the badge still prints, texts on white
    QFile::remove(Caminhos::naInstalacao(QStringLiteral("img/nofoto.jpg")));
    const qint64 ana = funcionario(QStringLiteral("ANA"), QStringLiteral("529.982.247-25"), "1000.00",
                                   arquivoFoto("naoexiste.jpg"));
    // The badge is built from a row whose FOTO names a missing file, with the template files and
    // the placeholder picture also gone.
    const QImage sem = cracha(Funcionarios::porChave(DM->Conexao, ana));
    // A missing picture must not make the badge fail. It is still produced, on a white background,
    // with bars that remain readable.
    ASSERT_FALSE(sem.isNull());
    EXPECT_EQ(sem.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(lerBarras(sem, pasta()), QStringList{"CODE-39:052998224725"});
    // with the templates and the photo, they are drawn under the texts
    QDir().mkpath(Caminhos::naInstalacao(QStringLiteral("img/cracha")));
    gravarCor(Caminhos::naInstalacao(QStringLiteral("img/cracha/frente_modelo1.jpg")), Qt::yellow);
    gravarCor(Caminhos::naInstalacao(QStringLiteral("img/cracha/verso_modelo1.jpg")), Qt::cyan);
    // The photo is a plain red file named after the CPF digits. FOTO is then pointed at it, so the
    // badge takes it from the row.
    gravarCor(arquivoFoto("52998224725.jpg"), Qt::red);
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET FOTO = ? WHERE ID_FUNCIONARIO = ?"),
                     {arquivoFoto("52998224725.jpg"), ana});
    const QImage com = cracha(Funcionarios::porChave(DM->Conexao, ana));
    // The colours are compared loosely because the templates and the photo are stored as JPEG,
    // which does not keep colours exactly.
    EXPECT_TRUE(parecida(com.pixelColor(10, 10), Qt::yellow));
    // With the doubled scale, each face is kLarguraFace times 2 wide. So x equal to that width
    // plus 10 lies inside the second face, which is expected to show the back template.
    EXPECT_TRUE(parecida(com.pixelColor(int(kLarguraFace * 2) + 10, 10), Qt::cyan));
    // x equal to kLarguraFace is the middle of the doubled first face, and y 200 is near its top.
    // That is where the photo is expected over the front template.
    EXPECT_TRUE(parecida(com.pixelColor(int(kLarguraFace), 200), Qt::red)); // the photo, centred near the top
}

// The report is built directly with relatorio() instead of through the form. It is written to a
// PDF and read back as text with pdftotext.
TEST_F(RelFunc, UmPdf)
{
    funcionario(QStringLiteral("ANA"), QStringLiteral("529.982.247-25"));
    // GTEST_FAIL ends the test at once when the tool is missing, unlike the non-fatal check in
    // lerBarras.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_FAIL() << "pdftotext (poppler-utils) não instalado: rode scripts/install-deps";
    const Relatorio rel = relatorio(Opcao::CadastroECracha, kTodos, linhas(0));
    const QString arquivo = pasta() + QStringLiteral("/funcionarios.pdf");
    RelatorioPintura::gravarPdf(rel, arquivo);
    // -layout keeps the text in page layout, and "-" sends it to standard output, which executar
    // returns.
    const QString texto = executar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // Each expected string is checked on its own, and the string is printed on failure, so one
    // missing word does not hide the others.
    for (const char *t : {"POUSADA D'ÁVILA", "Relatório de Funcionários", "DADOS PESSOAIS", "529.982.247-25",
                          "HORÁRIOS", "CRACHÁ", "FRENTE", "VERSO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
}

// Badges for many employees: building and paging the report makes no badge
// picture; painting makes each one while its own page is painted, in order,
// once.
TEST_F(RelFunc, CrachaFeitoSoAoPintarSuaPagina)
{
    // Seven employees, each with a distinct CPF string ending in 1 to 7.
    for (int i = 1; i <= 7; ++i)
        funcionario(QStringLiteral("FUNCIONARIO %1").arg(i), QStringLiteral("000.000.000-0%1").arg(i));
    const QList<Linha> funcionarios = linhas(0);
    ASSERT_EQ(funcionarios.size(), 7);
    // The expected order of badge creation is the order of the employee list that is given to the
    // report.
    QStringList esperados;
    for (const Linha &f : funcionarios)
        esperados << f.texto(QStringLiteral("NOME"));
    // Only the two options that include badges are tried. Each pass rebuilds the report and its
    // counters.
    for (Opcao o : {Opcao::ApenasCracha, Opcao::CadastroECracha}) {
        SCOPED_TRACE(tipo(o).toStdString());
        QStringList feitos; // the badges made, by employee
        // Records the name of each employee whose badge is made. It returns a blank 120x60
        // picture, so the test counts calls without drawing real badges.
        const FazerCracha contar = [&feitos](const Linha &f) {
            feitos << f.texto(QStringLiteral("NOME"));
            QImage i(120, 60, QImage::Format_RGB32);
            i.fill(Qt::white);
            return i;
        };
        const Relatorio rel = relatorio(o, kTodos, funcionarios, contar);
        const QList<Relatorio::Pagina> paginas = rel.paginas();
        // Building the report and splitting it into pages must not have made a single badge yet.
        EXPECT_TRUE(feitos.isEmpty());
        // the badges of each page, in order
        QList<int> porPagina;
        // Counts the figure bands on each page, so per-page badge counts can be compared with the
        // counts seen at each page turn.
        for (const Relatorio::Pagina &p : paginas)
            porPagina << int(std::count_if(p.bandas.cbegin(), p.bandas.cend(), [](const Relatorio::Banda &b) {
                return b.tipo == Relatorio::TipoBanda::Figura;
            }));
        // Seven figures in all, one per employee.
        ASSERT_EQ(std::accumulate(porPagina.cbegin(), porPagina.cend(), 0), 7);
        // More than two pages carry badges, so the order check below really crosses page breaks.
        ASSERT_GT(std::count_if(porPagina.cbegin(), porPagina.cend(), [](int n) { return n > 0; }), 2);
        QList<int> feitosAoVirar; // badges made when each page was done
        // At each page turn, this records how many badges have been made so far.
        PdfPaginado pdf(pasta() + QStringLiteral("/crachas.pdf"), [&] { feitosAoVirar << int(feitos.size()); });
        // The page must be set up before painting, since pintar then paints onto that device.
        RelatorioPintura::configurarPagina(rel, &pdf);
        RelatorioPintura::pintar(rel, &pdf);
        // No page turn follows the last page, so the final count is appended here by hand.
        feitosAoVirar << int(feitos.size());
        // Holds the running sums of badges per page. For porPagina {3, 3, 1} it is {3, 6, 7}; for
        // {0, 3, 3, 1} it is {0, 3, 6, 7}. Matching it shows each badge was made while its own
        // page was painted.
        QList<int> esperadosAoVirar;
        int soma = 0;
        for (int n : porPagina)
            esperadosAoVirar << (soma += n);
        EXPECT_EQ(feitosAoVirar, esperadosAoVirar);
        // The names must come in employee order with no repeats, so each badge was made exactly
        // once.
        EXPECT_EQ(feitos, esperados);
    }
}
