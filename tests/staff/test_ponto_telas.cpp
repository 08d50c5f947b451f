// The time-clock book and its punch screen as the user drives them: the
// kiosk reading badges with its panels, the manual punch with the password,
// alter and view storing nothing, the row colours, the quick search,
// excusing and clearing with their boxes, the ribbon entries, and free
// punches typed for another day as the report counts them.
#include "base/Comandos.h"
#include "base/RelatorioPintura.h"
#include "core/UnitCaptura.h"
#include "staff/Comandos.h"
#include "staff/UnitCadPonto.h"
#include "staff/UnitPonto.h"
#include "staff/UnitRelPonto.h"
#include "ApoioPonto.h"

#include "support/MensagensRoteiro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <map>

using namespace Ponto;

namespace {

// kCrachaAna is the CPF's eleven digits with a leading 0, the 12-character badge the kiosk
// accepts.
const QString kCpfAna = QStringLiteral("529.982.247-25");
const QString kCrachaAna = QStringLiteral("052998224725");

// Each test intercepts the photo capture dialog: every opening is counted in capturas, shown off
// screen and answered Accepted, so a punch with photos on goes through without user input.
class PontoTelas : public PontoTeste {
protected:
    void SetUp() override
    {
        PontoTeste::SetUp();
        Telas::interceptar<TFrmCaptura>([this](TFrmCaptura *f) {
            ++capturas;
            f->setAttribute(Qt::WA_DontShowOnScreen);
            f->show();
            return int(QDialog::Accepted);
        });
    }

    // The book is shown off screen and activated before tests drive its keys and buttons; the
    // caller owns it.
    std::unique_ptr<TFrmPonto> abrirLivro()
    {
        auto f = std::make_unique<TFrmPonto>();
        f->setAttribute(Qt::WA_DontShowOnScreen);
        f->show();
        ativar(f.get());
        return f;
    }
    // Runs `agir` on the punch screen the book opens through `abrir`.
    void naMarcacao(const std::function<void()> &abrir, const std::function<void(TFrmCadPonto *)> &agir)
    {
        // abrirMarcacao's result is checked, so a punch screen that never opened fails the test
        // instead of silently skipping agir.
        EXPECT_TRUE(abrirMarcacao(abrir, agir));
    }
    // The badge passed under the reader: its code and Enter.
    static void lerCracha(TFrmCadPonto *c, const QString &codigo)
    {
        // The code, then Return, as the reader sends it.
        c->edtCracha->setText(codigo);
        tecla(c->edtCracha, Qt::Key_Return);
    }
    // One entry per listed row as "id:status", e.g. "57:A" for a late row, "57:" for a row with no
    // status.
    static QStringList linhasDoLivro(TFrmPonto *f)
    {
        QStringList r;
        for (int i = 0; i < f->tPonto()->total(); ++i)
            r << f->tPonto()->texto(i, QStringLiteral("ID_PONTO")) + QLatin1Char(':') + f->statusDaLinha(i);
        return r;
    }
    // The colour painted in the middle of a row's first cell (the row not selected).
    static QColor corPintada(TFrmPonto *f, int linha)
    {
        // The grid is enlarged so the sampled row lies inside the viewport; the pixel is taken 3
        // pixels in from the cell's right edge.
        QTableView *g = f->dbgPonto;
        g->resize(1000, 400);
        const QRect r = g->visualRect(g->model()->index(linha, 0));
        const QImage img = g->viewport()->grab().toImage();
        return img.pixelColor(r.right() - 3, r.center().y());
    }

    int capturas = 0;
};

// Command registry that keeps only the named commands, so the test can call them; timer tasks,
// daily tasks and openings are dropped.
class RegistroFalso : public RegistroComandos {
public:
    void registrarComando(const QString &nome, std::function<void()> acao) override { comandos[nome] = acao; }
    void adicionarTarefaTimer1(std::function<void()>) override {}
    void adicionarTarefaTimer2(std::function<void()>) override {}
    void adicionarTarefaDoDia(CriarTarefa) override {}
    void definirAbertura(Abertura, std::function<void()>) override {}
    std::map<QString, std::function<void()>> comandos;
};

} // namespace

TEST_F(PontoTelas, QuiosqueLeOCrachaPreencheALinhaEOLivroAColore)
{
    // Photos on: the successful punch below must open the capture once and save a file.
    parametro(QStringLiteral("FOTO_PONTO"), QStringLiteral("S"));
    QDir(pastaFotos()).removeRecursively(); // the folder is made by the first photo
    const qint64 ana = empregado(QStringLiteral("ANA D'ÁVILA"), kCpfAna);
    const qint64 bia = empregado(QStringLiteral("BIA"), QStringLiteral("111.444.777-35"));
    // Deleted, so BIA's badge, her CPF digits after a 0, is one of the unreadable codes.
    excluirFuncionario(bia);
    // ANA's expected rows for today; dia[0], the first entry, is the one the badge fills.
    const QList<qint64> dia = diaPrevisto(ana, kHoje);
    // Another employee's open row, which must stay unfilled.
    const qint64 outra = prevista(empregado(QStringLiteral("CIDA"), QStringLiteral("123.456.789-09")), kHoje,
                                  QTime(8, 0), "E");
    auto livro = abrirLivro();
    // 31 minutes past the 08:00 entry, so the punch is late.
    Relogio::definir(QDateTime(kHoje, QTime(8, 31, 7)));
    MensagensRoteiro m; // the kiosk shows no box

    // Automatic mode opens an insert with the badge field and no employee choice; photos are
    // hidden while the kiosk runs and shown again once it closes.
    naMarcacao([&] { livro->btnAutomatica->click(); }, [&](TFrmCadPonto *c) {
        EXPECT_TRUE(livro->MarcacaoAutomatica);
        EXPECT_EQ(livro->OP, QStringLiteral("I"));
        EXPECT_TRUE(c->edtCracha->isVisibleTo(c));
        EXPECT_FALSE(c->cbFuncionario->isEnabled());
        EXPECT_TRUE(Sessao::atual().FotoOculta);
        // Before any read the code shown is codigoPrevisto's.
        EXPECT_EQ(c->lblCodPonto->text(), QString::number(codigoPrevisto(DM->Conexao)));

        // unknown badges, a short one and a deleted employee's: the error panel, nothing written
        for (const QString &codigo : {QStringLiteral("099999999999"), QStringLiteral("05299822472"),
                                      QStringLiteral("011144477735"), QStringLiteral("ABC")}) {
            // The codes: 12 unknown digits, 11 digits, the deleted BIA's badge, letters.
            SCOPED_TRACE(codigo.toStdString());
            lerCracha(c, codigo);
            // After a read the first timer's tag is 1; its tick shows the error panel and locks
            // the badge field.
            EXPECT_EQ(c->tagTimer1(), 1);
            c->Timer1Timer();
            EXPECT_TRUE(c->pnlErro->isVisibleTo(c));
            EXPECT_EQ(c->lblErro->text(),
                      QStringLiteral("Erro na Leitura do Cartão\n\n\n\n\nAguarde para Tentar Novamente..."));
            EXPECT_TRUE(c->edtCracha->isReadOnly());
            // A read while the panel shows moves the tag to 3; the next tick clears the panel and
            // unlocks the field.
            lerCracha(c, kCrachaAna); // the reader is ignored while the panel shows
            EXPECT_EQ(c->tagTimer1(), 3);
            c->Timer1Timer(); // five seconds later
            EXPECT_FALSE(c->pnlErro->isVisibleTo(c));
            EXPECT_FALSE(c->edtCracha->isReadOnly());
        }
        // None of the bad reads wrote a punch.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE DATA IS NOT NULL")), 0);

        // The good read sets the type at once; the tick then shows the success panel with name,
        // type, date and clock time.
        lerCracha(c, kCrachaAna);
        EXPECT_EQ(c->Tipo, QStringLiteral("Entrada"));
        c->Timer1Timer();
        EXPECT_TRUE(c->pnlSucesso->isVisibleTo(c));
        EXPECT_EQ(c->lblSucesso->text(),
                  QStringLiteral("\n\n\n\n\nMarcação Efetuada com Sucesso! \n\nFuncionário: ANA D'ÁVILA\nTipo: Entrada\n"
                                 "Data: 10/12/2026\nHora: 08:31:07\n\n\nPor Favor, Aguarde para a Próxima Marcação...!"));
        // The current employee is cleared after the success, ready for the next badge.
        EXPECT_EQ(c->funcionarioAtual(), 0);
        // The next tick hides the panel, clears the type and leaves the last code selected so the
        // next read replaces it.
        c->Timer1Timer();
        EXPECT_FALSE(c->pnlSucesso->isVisibleTo(c));
        EXPECT_TRUE(c->Tipo.isEmpty());
        EXPECT_EQ(c->edtCracha->selectedText(), kCrachaAna);
        c->btnCancelarClick();
    });
    EXPECT_FALSE(Sessao::atual().FotoOculta);
    EXPECT_TRUE(livro->OP.isEmpty());

    // The first expected row now holds the clock time 08:31:07.
    const Linha l = ponto(dia[0]);
    EXPECT_EQ(l.hora(QStringLiteral("HORA")), QTime(8, 31, 7));
    // the photo of the punch, named by the row it filled
    EXPECT_EQ(capturas, 1);
    // Saved in the photo folder as "<row id>.jpg", the folder created by this first photo.
    const QString foto = QDir(pastaFotos()).filePath(QString::number(dia[0]) + QStringLiteral(".jpg"));
    EXPECT_EQ(l.texto(QStringLiteral("FOTO")), foto);
    EXPECT_TRUE(QFile::exists(foto));
    EXPECT_TRUE(ponto(outra).nulo(QStringLiteral("DATA")));
    // Logged with the filled row's id and the name.
    EXPECT_EQ(logs().last(), QStringLiteral("ADMIN|Registrou Ponto de Entrada -> %1 (ANA D'ÁVILA)").arg(dia[0]));

    // the book, reopened, shows the late entry in yellow
    const QStringList linhas = linhasDoLivro(livro.get());
    // A marks the late entry.
    EXPECT_EQ(linhas.first(), QStringLiteral("%1:A").arg(dia[0]));
    // Moves the selection to the last row so row 0 is painted unselected when sampled.
    livro->lista->irParaLinha(int(linhas.size()) - 1);
    EXPECT_EQ(corPintada(livro.get(), 0), corBGR(kCorAtraso));
    EXPECT_EQ(corPintada(livro.get(), 1), ColorirDBG(1, false).fundo); // an open row keeps the grid's colours
}

TEST_F(PontoTelas, MarcacaoManualComSenhaEAsMensagens)
{
    // ANA's password is segr3do; diaPrevisto gives her today's expected rows.
    const qint64 ana = empregado(QStringLiteral("ANA"), kCpfAna, QStringLiteral("segr3do"));
    const QList<qint64> dia = diaPrevisto(ana, kHoje);
    auto livro = abrirLivro();
    MensagensRoteiro m;
    // Expected in this order: the confirm with nobody chosen, then the wrong password.
    m.esperar(kMsgFuncionarioInvalido).esperar(kMsgSenhaInvalida);
    // any key typed in the grid opens the manual punch
    naMarcacao([&] { digitar(livro->dbgPonto, QStringLiteral("a")); }, [&](TFrmCadPonto *c) {
        EXPECT_FALSE(livro->MarcacaoAutomatica);
        EXPECT_EQ(livro->OP, QStringLiteral("I"));
        EXPECT_FALSE(c->edtCracha->isVisibleTo(c));
        EXPECT_EQ(c->lblTitulo->text(), QStringLiteral("Marcar Ponto"));
        c->btnConfirmar->click(); // nobody chosen
        c->escolherFuncionario(ana);
        EXPECT_EQ(c->lblCodPonto->text(), QString::number(dia[0]));
        EXPECT_EQ(c->cbFuncionario->currentText(), QStringLiteral("ANA"));
        // Typed in capitals, the field lowercases it; segr3dx still differs from segr3do by one
        // letter.
        digitar(c->edtSenha, QStringLiteral("SEGR3DX"));
        EXPECT_EQ(c->edtSenha->text(), QStringLiteral("segr3dx")); // small letters
        c->btnConfirmar->click();
        EXPECT_EQ(focado(), c->edtSenha);
        // Rows with a date are all rows minus the open ones: still 0 after both refusals.
        EXPECT_EQ(linhasPonto() - contar(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE DATA IS NULL")), 0);
        // the user types the time of a forgotten punch
        c->chkAtualizar->click();
        // Unchecking automatic date and time enables the time field, so 07:59 can be typed.
        EXPECT_TRUE(c->dtHora->isEnabled());
        c->dtHora->setTime(QTime(7, 59));
        c->Timer2Timer(); // the clock leaves a typed time alone
        c->edtSenha->setText(QStringLiteral("segr3do"));
        c->edtObs->setText(QStringLiteral("ESQUECEU O CRACHÁ"));
        // F10 in the observation field confirms like the button.
        tecla(c->edtObs, Qt::Key_F10);
        EXPECT_EQ(c->result(), int(QDialog::Accepted));
    });
    // Both expected messages were shown.
    EXPECT_EQ(m.pendentes(), 0);
    EXPECT_EQ(ponto(dia[0]).hora(QStringLiteral("HORA")), QTime(7, 59));
    EXPECT_EQ(ponto(dia[0]).texto(QStringLiteral("OBS")), QStringLiteral("ESQUECEU O CRACHÁ"));
    EXPECT_EQ(livro->OP, QStringLiteral("I")); // a stored manual punch leaves it
    // The 07:59 entry for 08:00 shows status O.
    EXPECT_EQ(linhasDoLivro(livro.get()).first(), QStringLiteral("%1:O").arg(dia[0]));

    // the day done: the message, nothing written, the screen stays
    Relogio::definir(QDateTime(kHoje, QTime(17, 30)));
    // The other three rows of today are filled at their expected times, so at 17:30 the day is
    // complete.
    for (int i = 1; i < 4; ++i)
        banco().executar(QStringLiteral("UPDATE PONTO SET DATA = ?, HORA = HORA_DEFINIDA, MARCACAO_AUTO = 'N' "
                                        "WHERE ID_PONTO = ?"),
                         {kHoje, dia[i]});
    // ANA's next punch shows kMsgJaCumpriu and keeps the screen open; cancelling clears OP.
    m.esperar(kMsgJaCumpriu);
    naMarcacao([&] { digitar(livro->dbgPonto, QStringLiteral("x")); }, [&](TFrmCadPonto *c) {
        c->escolherFuncionario(ana);
        c->edtSenha->setText(QStringLiteral("segr3do"));
        c->btnConfirmar->click();
        EXPECT_TRUE(c->isVisible());
        c->btnCancelar->click();
    });
    EXPECT_EQ(m.pendentes(), 0);
    EXPECT_TRUE(livro->OP.isEmpty());
}

TEST_F(PontoTelas, AlterarEVerMostramALinhaENaoGravam)
{
    // With this parameter at N and a row selected, Manual opens that row for alteration (OP A)
    // instead of a new punch.
    parametro(QStringLiteral("PERMITIR_MARCACAO_MANUAL"), QStringLiteral("N"));
    const qint64 ana = empregado(QStringLiteral("ANA"), kCpfAna);
    // A blue image stored as ANA's photo, so the view screen has a picture to load.
    gravarCor(arquivoFoto(QStringLiteral("ana.jpg")), Qt::blue);
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET FOTO = ? WHERE ID_FUNCIONARIO = ?"),
                     {arquivoFoto(QStringLiteral("ana.jpg")), ana});
    const qint64 id = marcada(ana, kHoje, QTime(8, 0), "E", kHoje, QTime(8, 1));
    // The punch's photo path names no file.
    banco().executar(QStringLiteral("UPDATE PONTO SET OBS = 'CHEGOU', FOTO = 'nao-existe.jpg' WHERE ID_PONTO = ?"), {id});
    auto livro = abrirLivro();
    // Log snapshot: neither alter nor view may add a line.
    const QStringList antes = logs();
    naMarcacao([&] { livro->btnManual->click(); }, [&](TFrmCadPonto *c) {
        EXPECT_EQ(livro->OP, QStringLiteral("A"));
        EXPECT_EQ(c->lblTitulo->text(), QStringLiteral("Alterar Ponto"));
        EXPECT_EQ(c->lblCodPonto->text(), QString::number(id));
        EXPECT_EQ(c->edtObs->text(), QStringLiteral("CHEGOU"));
        EXPECT_EQ(c->funcionarioAtual(), ana);
        // Alter hides the automatic date-and-time box.
        EXPECT_FALSE(c->chkAtualizar->isVisibleTo(c));
        c->edtSenha->setText(QStringLiteral("abc"));
        c->btnConfirmar->click(); // checks the password and stores nothing
        EXPECT_TRUE(c->isVisible());
        c->btnCancelar->click();
    });
    // A double click opens the row read-only, with both photo frames.
    naMarcacao([&] { livro->dbgPontoDblClick(); }, [&](TFrmCadPonto *c) {
        EXPECT_EQ(c->lblTitulo->text(), QStringLiteral("Ver Ponto"));
        EXPECT_FALSE(c->btnConfirmar->isEnabled());
        EXPECT_FALSE(c->pnlDados->isEnabled());
        EXPECT_TRUE(c->grpFotos->isVisibleTo(c));
        EXPECT_FALSE(c->imgFotoFuncionario->pixmap().isNull());
        EXPECT_TRUE(c->imgFotoCapturada->pixmap().isNull()); // a photo that cannot be read: empty frame
        c->reject();
    });
    EXPECT_EQ(ponto(id).hora(QStringLiteral("HORA")), QTime(8, 1));
    EXPECT_EQ(logs(), antes);
}

// "Manual" on an empty book (a new installation, a day without rows) opens a
// new manual punch instead of doing nothing.
TEST_F(PontoTelas, ManualNoLivroVazioAbreUmaMarcacaoNova)
{
    const qint64 ana = empregado(QStringLiteral("ANA"), kCpfAna);
    // No rows at all, so there is no current row to alter.
    auto livro = abrirLivro();
    ASSERT_TRUE(linhasDoLivro(livro.get()).isEmpty());
    bool abriu = false;
    naMarcacao([&] { livro->btnManual->click(); }, [&](TFrmCadPonto *c) {
        abriu = true;
        // Insert with the employee choice enabled, as in the manual punch.
        EXPECT_EQ(livro->OP, QStringLiteral("I"));
        EXPECT_FALSE(livro->MarcacaoAutomatica);
        EXPECT_EQ(c->lblTitulo->text(), QStringLiteral("Marcar Ponto"));
        EXPECT_TRUE(c->cbFuncionario->isEnabled());
        c->escolherFuncionario(ana);
        EXPECT_EQ(c->funcionarioAtual(), ana);
        c->btnCancelar->click();
    });
    EXPECT_TRUE(abriu);
}

TEST_F(PontoTelas, LivroDoDiaEConsultaRapidaPorFuncionario)
{
    const qint64 ana = empregado(QStringLiteral("ANA"), kCpfAna);
    const qint64 bia = empregado(QStringLiteral("BIA"), QStringLiteral("111.444.777-35"));
    // ANA's punch two days ago and BIA's open row today; the book opens on today only.
    const qint64 ontem = marcada(ana, kHoje.addDays(-2), QTime(8, 0), "E", kHoje.addDays(-2), QTime(8, 0));
    const qint64 hoje = prevista(bia, kHoje, QTime(8, 0), "E");
    auto livro = abrirLivro();
    // BIA's open row has no status.
    EXPECT_EQ(linhasDoLivro(livro.get()), QStringList{QStringLiteral("%1:").arg(hoje)});
    EXPECT_EQ(livro->tPonto()->texto(0, QStringLiteral("TP")), QStringLiteral("Entrada"));

    livro->btnConsultaRapida->click();
    EXPECT_TRUE(livro->pnlFiltro->isVisible());
    EXPECT_TRUE(livro->rbFuncionario->isChecked());
    EXPECT_FALSE(livro->dtFiltro->isVisible());
    // The employee box starts empty.
    EXPECT_EQ(livro->cbFuncionario->currentText(), QString()); // no employee yet
    tecla(livro->cbFuncionario, Qt::Key_Return);               // Enter waits for an employee
    EXPECT_TRUE(livro->pnlFiltro->isVisible());
    livro->cbFuncionario->setCurrentIndex(livro->cbFuncionario->findText(QStringLiteral("ANA")));
    // Filtering by ANA lists only her punch, not BIA's row of today.
    tecla(livro->cbFuncionario, Qt::Key_Return);
    EXPECT_FALSE(livro->pnlFiltro->isVisible());
    EXPECT_EQ(linhasDoLivro(livro.get()), QStringList{QStringLiteral("%1:O").arg(ontem)});

    livro->btnConsultaRapida->click();
    // The date filter on that day lists the same punch.
    livro->rbData->click();
    EXPECT_TRUE(livro->dtFiltro->isVisible());
    livro->dtFiltro->setDate(kHoje.addDays(-2));
    livro->btnFiltrar->click();
    EXPECT_EQ(linhasDoLivro(livro.get()), QStringList{QStringLiteral("%1:O").arg(ontem)});
}

TEST_F(PontoTelas, AbonarPelaTelaComJustificativaEPeriodo)
{
    const qint64 ana = empregado(QStringLiteral("ANA"), kCpfAna);
    // 08:00 on time, 13:40 for 13:00 late, and tomorrow's open entry.
    const qint64 ok = marcada(ana, kHoje, QTime(8, 0), "E", kHoje, QTime(8, 0));
    const qint64 atraso = marcada(ana, kHoje, QTime(13, 0), "E", kHoje, QTime(13, 40));
    const qint64 amanha = prevista(ana, kHoje.addDays(1), QTime(8, 0), "E");
    auto livro = abrirLivro();
    MensagensRoteiro m;
    // the on-time row cannot be excused
    livro->lista->irParaLinha(livro->tPonto()->localizar(QStringLiteral("ID_PONTO"), QString::number(ok)));
    // The on-time row refuses the excuse with kMsgNaoPodeAbonar and the panel stays hidden.
    m.esperar(kMsgNaoPodeAbonar);
    livro->btnAbonar->click();
    EXPECT_FALSE(livro->pnlAbono->isVisible());

    livro->lista->irParaLinha(livro->tPonto()->localizar(QStringLiteral("ID_PONTO"), QString::number(atraso)));
    livro->btnAbonar->click();
    EXPECT_TRUE(livro->pnlAbono->isVisible());
    // The panel shows the expected and the punched date and time, two spaces apart.
    EXPECT_EQ(livro->lblAbonoDataDefinida->text(), QStringLiteral("10/12/2026  13:00:00"));
    EXPECT_EQ(livro->lblAbonoDataMarcacao->text(), QStringLiteral("10/12/2026  13:40:00"));
    // The period dates stay disabled until "por período" is chosen.
    EXPECT_FALSE(livro->dtAbonoDe->isEnabled());
    livro->rbFolga->click();
    EXPECT_EQ(livro->edtJustificativa->text(), QStringLiteral("FOLGA"));
    livro->rbPorPeriodo->click();
    EXPECT_TRUE(livro->dtAbonoDe->isEnabled());
    // From tomorrow to today is refused with kMsgPeriodoInvalido and ABONADO stays N.
    livro->dtAbonoDe->setDate(kHoje.addDays(1));
    livro->dtAbonoAte->setDate(kHoje);
    m.esperar(kMsgPeriodoInvalido);
    livro->btnConfirmarAbono->click();
    EXPECT_TRUE(livro->pnlAbono->isVisible()); // nothing written, the panel stays
    EXPECT_EQ(ponto(atraso).texto(QStringLiteral("ABONADO")), QStringLiteral("N"));

    livro->dtAbonoDe->setDate(kHoje);
    livro->dtAbonoAte->setDate(kHoje.addDays(1));
    // The quotes are stored as typed, as the OBS checks below show.
    livro->edtJustificativa->setText(QStringLiteral("FOLGA DO 'SANTO'"));
    m.esperar(kMsgAbonoFeito);
    // Return in the justification confirms.
    tecla(livro->edtJustificativa, Qt::Key_Return);
    EXPECT_FALSE(livro->pnlAbono->isVisible());
    // Today to tomorrow covers all three of ANA's rows, the on-time one and tomorrow's open one
    // too.
    for (qint64 id : {ok, atraso, amanha}) {
        EXPECT_EQ(ponto(id).texto(QStringLiteral("ABONADO")), QStringLiteral("S"));
        EXPECT_EQ(ponto(id).texto(QStringLiteral("OBS")), QStringLiteral("FOLGA DO 'SANTO'"));
    }
    // the list reopened on the same row, now excused
    EXPECT_EQ(livro->lista->inteiro(QStringLiteral("ID_PONTO")), atraso);
    // J marks an excused row.
    EXPECT_EQ(livro->statusDaLinha(livro->lista->linhaAtual()), QStringLiteral("J"));
    EXPECT_EQ(m.pendentes(), 0);
}

TEST_F(PontoTelas, LimparPerguntaENaoEnganaNaLinhaAberta)
{
    const qint64 ana = empregado(QStringLiteral("ANA"), kCpfAna);
    const qint64 id = marcada(ana, kHoje, QTime(8, 0), "E", kHoje, QTime(8, 4));
    const qint64 aberta = prevista(ana, kHoje, QTime(12, 0), "S");
    auto livro = abrirLivro();
    MensagensRoteiro m;
    // The question names code, employee, type and punched date and time, warning that the
    // employee's next punch lands on this code.
    const QString pergunta = QStringLiteral(
        "(Aviso: A próxima marcação desse funcionário será registrada nesse código!)\nDeseja realmente limpar esta "
        "marcação?\n     Código: %1\n     ANA\n     Entrada - 10/12/2026 08:04:00").arg(id);
    livro->lista->irParaLinha(livro->tPonto()->localizar(QStringLiteral("ID_PONTO"), QString::number(id)));
    // Answering Não leaves 08:04 in place.
    m.esperar(pergunta, Mensagem::Nao);
    livro->btnLimpar->click();
    EXPECT_EQ(ponto(id).hora(QStringLiteral("HORA")), QTime(8, 4));
    // Sim clears HORA and shows kMsgLimpezaFeita.
    m.esperar(pergunta, Mensagem::Sim).esperar(kMsgLimpezaFeita);
    livro->btnLimpar->click();
    EXPECT_TRUE(ponto(id).nulo(QStringLiteral("HORA")));
    // Index 1 is the second question, shown as a warning.
    EXPECT_EQ(m.mostradas().at(1).tipo, Mensagem::Tipo::Aviso);
    // the row is open now: it cannot be cleared again
    livro->lista->irParaLinha(livro->tPonto()->localizar(QStringLiteral("ID_PONTO"), QString::number(aberta)));
    // The open row gives kMsgNaoPodeLimpar as an error.
    m.esperar(kMsgNaoPodeLimpar);
    livro->btnLimpar->click();
    EXPECT_EQ(m.mostradas().last().tipo, Mensagem::Tipo::Erro);
    EXPECT_EQ(m.pendentes(), 0);
}

// The badge passed twice at noon: the second punch repeats the first; the
// kiosk says so and which punch it repeats, writes nothing, and takes the
// next badge. Clearing the exit after its window ended (at the afternoon's
// entry) says that only a punch typed within it fills it.
TEST_F(PontoTelas, CrachaRepetidoAvisaEFicaELimparDizQueOPrazoAcabou)
{
    const qint64 ana = empregado(QStringLiteral("ANA"), kCpfAna);
    const QList<qint64> dia = diaPrevisto(ana, kHoje);
    // The morning entry is filled at 08:00, so the badge's next punch is the noon exit.
    banco().executar(QStringLiteral("UPDATE PONTO SET DATA = ?, HORA = '08:00:00', MARCACAO_AUTO = 'N', "
                                    "ABONADO = 'N' WHERE ID_PONTO = ?"),
                     {kHoje, dia[0]});
    auto livro = abrirLivro();
    MensagensRoteiro m;
    m.esperar(QStringLiteral("Marcação Repetida! O funcionário já marcou o ponto em 10/12/2026 às 12:00:00: uma "
                             "marcação a menos de 3 minutos de outra dele é o cartão passado de novo, e nada foi "
                             "gravado."));
    naMarcacao([&] { livro->btnAutomatica->click(); }, [&](TFrmCadPonto *c) {
        // Timer2Timer takes the new clock time into the screen.
        Relogio::definir(QDateTime(kHoje, QTime(12, 0)));
        c->Timer2Timer();
        lerCracha(c, kCrachaAna);
        // The second punch of the day is the exit.
        EXPECT_EQ(c->Tipo, QStringLiteral("Saída"));
        // The first tick shows the success, the second hides it.
        c->Timer1Timer();
        c->Timer1Timer(); // five seconds later
        // Ten seconds later, inside the 3-minute window the message names.
        Relogio::definir(QDateTime(kHoje, QTime(12, 0, 10)));
        c->Timer2Timer();
        const QStringList antes = logs();
        // Rejected as a repeat: the message, no log line, the screen still open.
        lerCracha(c, kCrachaAna);
        EXPECT_EQ(logs(), antes);
        EXPECT_TRUE(c->isVisible());
        EXPECT_FALSE(c->edtCracha->isReadOnly()); // the next badge is read
        c->btnCancelar->click();
    });
    EXPECT_EQ(m.pendentes(), 0);
    // Only the first read stored; the afternoon entry stays open.
    EXPECT_EQ(ponto(dia[1]).hora(QStringLiteral("HORA")), QTime(12, 0));
    EXPECT_TRUE(ponto(dia[2]).nulo(QStringLiteral("DATA")));

    // At 13:45 the exit's window (until the 13:00 entry) has ended.
    Relogio::definir(QDateTime(kHoje, QTime(13, 45)));
    // 13:45 is past the 13:00 entry that closes the exit's window, so the question starts with
    // that deadline; Não leaves the row as it was.
    livro->lista->irParaLinha(livro->tPonto()->localizar(QStringLiteral("ID_PONTO"), QString::number(dia[1])));
    m.esperar(QStringLiteral("(Aviso: O prazo desta marcação acabou em 10/12/2026 às 13:00:00: ela só receberá uma "
                             "marcação digitada com data e hora até esse prazo; sem isso, ela volta a ser falta na "
                             "próxima marcação desse funcionário ou no próximo fechamento do ponto!)\nDeseja realmente "
                             "limpar esta marcação?\n     Código: %1\n     ANA\n     Saída - 10/12/2026 12:00:00")
                  .arg(dia[1]),
              Mensagem::Nao);
    livro->btnLimpar->click();
    EXPECT_EQ(m.pendentes(), 0);
    EXPECT_EQ(ponto(dia[1]).hora(QStringLiteral("HORA")), QTime(12, 0));
}

TEST_F(PontoTelas, EntradasDaFaixaAbremOLivroEORelatorio)
{
    RegistroFalso r;
    Pessoal::registrarComandos(r);
    // Both ribbon commands must be registered before they are called.
    ASSERT_TRUE(r.comandos.count(QStringLiteral("dxBarLargeButton1Click")));
    ASSERT_TRUE(r.comandos.count(QStringLiteral("dxBarButton9Click")));
    bool livro = false, relatorio = false;
    // The intercepted screens answer Rejected; the flags show each command opened its screen.
    Telas::interceptar<TFrmPonto>([&](TFrmPonto *) {
        livro = true;
        return int(QDialog::Rejected);
    });
    Telas::interceptar<TFrmRelPonto>([&](TFrmRelPonto *) {
        relatorio = true;
        return int(QDialog::Rejected);
    });
    r.comandos[QStringLiteral("dxBarLargeButton1Click")]();
    r.comandos[QStringLiteral("dxBarButton9Click")]();
    EXPECT_TRUE(livro);
    EXPECT_TRUE(relatorio);
}

// Free punching (the database's default): a day's punches typed on the next
// day, with the date set by hand, belong to the day they were punched for.
// March's report shows that day with its hours; April's has nothing.
TEST_F(PontoTelas, PontoLivreDigitadoNoDiaSeguinteContaNoDiaDaBatida)
{
    // N turns punching free: the punch's date and time are typed by hand.
    parametro(QStringLiteral("PONTO_DEFINIDO"), QStringLiteral("N"));
    const QDate marco31(2027, 3, 31), abril1(2027, 4, 1);
    // The clock stands on 1 April, one day after the punched day.
    Relogio::definir(QDateTime(abril1, QTime(9, 30)));
    const qint64 ana = empregado(QStringLiteral("ANA"), kCpfAna);
    auto livro = abrirLivro();
    // Two manual punches, 08:00 and 17:00, both typed for 31 March.
    for (const QTime &hora : {QTime(8, 0), QTime(17, 0)}) {
        naMarcacao([&] { digitar(livro->dbgPonto, QStringLiteral("a")); }, [&](TFrmCadPonto *c) {
            c->escolherFuncionario(ana);
            c->edtSenha->setText(QStringLiteral("abc"));
            c->chkAtualizar->click(); // "Atualizar Data e Hora Automáticamente" off
            c->dtData->setDate(marco31);
            c->dtHora->setTime(hora);
            c->btnConfirmar->click();
            EXPECT_EQ(c->result(), int(QDialog::Accepted));
        });
    }
    // Both rows keep DATA 31 March and DATA_DEFINIDA 1 April, the day they were typed.
    ASSERT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE DATA = ? AND DATA_DEFINIDA = ?"),
                     {marco31, abril1}),
              2);
    // The book lists them once, under the day they were punched for, without a status.
    EXPECT_TRUE(linhasDoLivro(livro.get()).isEmpty()) << linhasDoLivro(livro.get()).join(u' ').toStdString();
    // Listing 31 March and reopening shows both rows, each with no status.
    livro->listarDia(marco31);
    livro->reabrir();
    const QStringList doDia = linhasDoLivro(livro.get());
    ASSERT_EQ(doDia.size(), 2);
    for (const QString &l : doDia)
        EXPECT_TRUE(l.endsWith(QLatin1Char(':'))) << l.toStdString();

    TFrmRelPonto rel;
    rel.escolherFuncionario(ana);
    // imprimirPeriodo sets the period, prints and returns the rows.
    auto imprimir = [&](const QDate &de, const QDate &ate) { return imprimirPeriodo(rel, de, ate); };
    const QStringList marco = imprimir(QDate(2027, 3, 1), marco31);
    // 08:00 to 17:00 = 09:00:00, with no statuses in the turn line and no lateness or extras.
    EXPECT_TRUE(marco.contains(QStringLiteral("31/03/2027|08:00:00 (ENTRADA) / 17:00:00 (SAÍDA)|09:00:00")))
        << marco.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(marco.contains(QStringLiteral("|Total de Horas Trabalhadas: 09:00:00|")));
    EXPECT_TRUE(marco.contains(QStringLiteral("|Tempo Total de Atrasos: 00:00:00|")));
    EXPECT_TRUE(marco.contains(QStringLiteral("|Tempo Total de Extras: 00:00:00|")));
    MensagensRoteiro m;
    // April has nothing: kMsgNenhum and no rows.
    m.esperar(PontoRelatorio::kMsgNenhum);
    EXPECT_TRUE(imprimir(abril1, QDate(2027, 4, 30)).isEmpty());
    EXPECT_EQ(m.pendentes(), 0);
}
