// Work schedules: the chain of periods built by double clicks, the end of a
// period across midnight and the year, the key reserved for a new schedule
// and its periods gone when it is left unsaved, saving with the first start
// and the last end, the list and the printed schedule.
#include "base/RelatorioPintura.h"
#include "staff/Escala.h"
#include "staff/UnitCadEscala.h"
#include "staff/UnitEscala.h"
#include "staff/UnitRelEscala.h"
#include "ApoioFolha.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace {

// Fixture for the schedule screens, built on FolhaTeste; its helpers read a schedule's periods
// back from the database and drive the edit screen the way the list opens it.
class EscalaTeste : public FolhaTeste {
protected:
    // "<day> <dd/MM hh:mm>-<dd/MM hh:mm> <name>" of a schedule's periods.
    QStringList periodos(qint64 escala)
    {
        // One string per period row, in the order kSqlPeriodos returns them. Dates carry the
        // four-digit year, e.g. "03/03/2025 07:00-03/03/2025 19:00 ANA", so a period crossing the
        // year can be told apart.
        QStringList r;
        for (const Linha &l : banco().lerTodas(Escala::kSqlPeriodos, {escala}))
            r << l.data(QStringLiteral("DATA_INICIO")).toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
                     + l.hora(QStringLiteral("HORA_INICIO")).toString(QStringLiteral("HH:mm")) + QLatin1Char('-')
                     + l.data(QStringLiteral("DATA_TERMINO")).toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
                     + l.hora(QStringLiteral("HORA_TERMINO")).toString(QStringLiteral("HH:mm")) + QLatin1Char(' ')
                     + l.texto(QStringLiteral("NOME"));
        return r;
    }
    // Finds the row of an employee by the NOME column, so the tests can double-click a person by
    // name rather than by a row number that depends on how the grid sorts.
    static int linhaDe(ModeloConsulta *m, const QString &nome)
    {
        return m->localizar(QStringLiteral("NOME"), nome);
    }

    // Runs the edit screen from a list in mode `op`; `agir` works on it.
    void editar(const QString &op, const std::function<void(TFrmCadEscala *)> &agir)
    {
        // The edit screen is only reached through the list's buttons or its double click, so a
        // list has to exist and be shown first; WA_DontShowOnScreen lets show() run its logic
        // without a window appearing.
        TFrmEscala lista;
        lista.setAttribute(Qt::WA_DontShowOnScreen);
        lista.show();
        // The lambda receives the edit screen the list opens, shows it the same way, lets agir act
        // on it and hands back its result to the list.
        Telas::interceptar<TFrmCadEscala>([&](TFrmCadEscala *f) {
            f->setAttribute(Qt::WA_DontShowOnScreen);
            f->show();
            agir(f);
            // If agir left the screen open, for instance after a confirm that was refused, it is
            // cancelled here so the list's flow always finishes.
            if (f->isVisible())
                f->btnCancelar->click();
            return f->result();
        });
        // "I" is a new schedule, "A" an alteration, and any other code, such as "V", goes through
        // the grid's double click, which opens the view mode.
        if (op == QLatin1String("I"))
            lista.btnNovo->click();
        else if (op == QLatin1String("A"))
            lista.btnAlterar->click();
        else
            lista.dbgEscalaDblClick();
        // Whichever way the edit screen closed, the list has to be back in its idle state with no
        // pending operation.
        EXPECT_TRUE(lista.OP.isEmpty());
        Telas::liberarTodas();
    }
};

// Escala::periodo adds the workload, given as a time, to the start and rolls the date over when
// the end passes midnight.
TEST_F(EscalaTeste, FimDoPeriodo)
{
    struct Caso {
        QDate data;
        QTime hora, carga;
        QDate dataFim;
        QTime horaFim;
    };
    // 07:00 + 12h = 19:00 the same day; 19:00 + 12h = 07:00 the next day; 31/12/2025 22:00 + 8h =
    // 01/01/2026 06:00 across the year; a 00:00 workload counts as a full 24h, so 13:30 ends at
    // 13:30 the next day.
    const Caso casos[] = {
        {QDate(2025, 3, 3), QTime(7, 0), QTime(12, 0), QDate(2025, 3, 3), QTime(19, 0)},
        {QDate(2025, 3, 3), QTime(19, 0), QTime(12, 0), QDate(2025, 3, 4), QTime(7, 0)},
        {QDate(2025, 12, 31), QTime(22, 0), QTime(8, 0), QDate(2026, 1, 1), QTime(6, 0)},
        {QDate(2025, 3, 3), QTime(0, 0), QTime(0, 0), QDate(2025, 3, 4), QTime(0, 0)},
        {QDate(2025, 3, 3), QTime(13, 30), QTime(0, 0), QDate(2025, 3, 4), QTime(13, 30)},
    };
    for (const Caso &c : casos) {
        const Escala::Periodo p = Escala::periodo(c.data, c.hora, c.carga);
        // The start date and hour are streamed so a failing case can be identified in the output.
        EXPECT_EQ(p.dataTermino, c.dataFim) << c.data.toString().toStdString() << c.hora.toString().toStdString();
        EXPECT_EQ(p.horaTermino, c.horaFim);
    }
    // Day names come in Portuguese with capitals and a hyphen: 03/03/2025 is a Monday, 09/03/2025
    // a Sunday.
    EXPECT_EQ(Escala::diaDaSemana(QDate(2025, 3, 3)), QStringLiteral("Segunda-Feira"));
    EXPECT_EQ(Escala::diaDaSemana(QDate(2025, 3, 9)), QStringLiteral("Domingo"));
}

TEST_F(EscalaTeste, CadeiaDePeriodosPorDuploClique)
{
    funcionario(QStringLiteral("ANA"));
    funcionario(QStringLiteral("BRUNO"));
    // Filled inside the lambda and read after the screen has closed, to check what was written
    // under that key.
    qint64 chave = 0;
    msg->esperar(Escala::kMsgCadastrada);
    editar(QStringLiteral("I"), [&](TFrmCadEscala *f) {
        EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Nova Escala"));
        // A new schedule already has its key when the screen opens and shows it in lblCodigo, so
        // periods can be written under it before the schedule itself is saved.
        chave = f->chave();
        EXPECT_EQ(f->lblCodigo->text(), QString::number(chave));
        f->dtpInicio->setDate(QDate(2025, 3, 3));
        f->hrInicio->setTime(QTime(7, 0));
        f->hrCarga->setTime(QTime(12, 0));
        // The end is recomputed as the start or the workload changes: 07:00 + 12:00 = 19:00.
        EXPECT_EQ(f->hrTermino->time(), QTime(19, 0));
        // Each double click adds a period at the current start and moves the start to that
        // period's end: ANA 03/03 07–19, BRUNO 03/03 19 to 04/03 07, ANA 04/03 07–19, which leaves
        // the next start at 04/03 19:00.
        for (const char *n : {"ANA", "BRUNO", "ANA"})
            f->dbgFuncionariosDblClick(linhaDe(f->tFuncionarios(), QString::fromLatin1(n)));
        // the chain goes on from the last end
        EXPECT_EQ(f->dtpInicio->date(), QDate(2025, 3, 4));
        EXPECT_EQ(f->hrInicio->time(), QTime(19, 0));
        EXPECT_EQ(f->tPeriodos()->total(), 3);
        // Row 1 is BRUNO's period, which starts on 03/03, a Monday.
        EXPECT_EQ(f->tPeriodos()->texto(1, QStringLiteral("DIA_SEMANA")), QStringLiteral("Segunda-Feira"));
        // The apostrophe and the accent check that the description is stored and logged exactly as
        // typed.
        f->edtDescricao->setText(QStringLiteral("PORTARIA D'ÁGUA"));
        f->btnConfirmar->click();
    });
    EXPECT_EQ(periodos(chave), (QStringList{"03/03/2025 07:00-03/03/2025 19:00 ANA",
                                            "03/03/2025 19:00-04/03/2025 07:00 BRUNO",
                                            "04/03/2025 07:00-04/03/2025 19:00 ANA"}));
    // The schedule row takes its start from the first period (03/03 07:00) and its end from the
    // last one (04/03 19:00).
    const Linha e = banco().ler(QStringLiteral("SELECT * FROM ESCALA WHERE ID_ESCALA = ?"), {chave});
    EXPECT_EQ(e.texto(QStringLiteral("DESCRICAO")), QStringLiteral("PORTARIA D'ÁGUA"));
    EXPECT_EQ(e.data(QStringLiteral("DATA_INICIO")), QDate(2025, 3, 3));
    EXPECT_EQ(e.hora(QStringLiteral("HORA_INICIO")), QTime(7, 0));
    EXPECT_EQ(e.data(QStringLiteral("DATA_TERMINO")), QDate(2025, 3, 4));
    EXPECT_EQ(e.hora(QStringLiteral("HORA_TERMINO")), QTime(19, 0));
    // Saving a new schedule writes exactly one log line, carrying both the key and the
    // description.
    EXPECT_EQ(logs(), QStringList{QStringLiteral("ADMIN|Incluiu Escala -> Código %1 (PORTARIA D'ÁGUA)").arg(chave)});
}

// The periods' grid shows its six columns, the employee's last, in its width
// as the screen opens: no scrolling to find who works the period.
TEST_F(EscalaTeste, FuncionarioDoPeriodoAVistaSemRolar)
{
    funcionario(QStringLiteral("ANA PAULA DE SOUZA"));
    editar(QStringLiteral("I"), [&](TFrmCadEscala *f) {
        f->dtpInicio->setDate(QDate(2025, 3, 5));
        f->hrInicio->setTime(QTime(7, 0));
        f->hrCarga->setTime(QTime(12, 0));
        f->dbgFuncionariosDblClick(linhaDe(f->tFuncionarios(), QStringLiteral("ANA PAULA DE SOUZA")));
        // Two passes of the event loop let queued events run before the grid's geometry is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QTableView *g = f->dbgEscala;
        ASSERT_EQ(g->model()->columnCount(), 6);
        EXPECT_EQ(g->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Funcionário"));
        EXPECT_EQ(g->horizontalScrollBar()->value(), 0);
        // every column before it whole, then the name whole
        for (int c = 0; c < 5; ++c)
            EXPECT_LE(g->visualRect(g->model()->index(0, c)).right(), g->viewport()->width()) << c;
        // The name's cell has to begin inside the viewport, and its start plus the width of the
        // full name must still fit, so the name is readable without scrolling.
        const QRect nome = g->visualRect(g->model()->index(0, 5));
        EXPECT_GE(nome.left(), 0);
        EXPECT_LE(nome.left() + g->fontMetrics().horizontalAdvance(QStringLiteral("ANA PAULA DE SOUZA")),
                  g->viewport()->width())
            << nome.left() << " / " << g->viewport()->width();
    });
}

TEST_F(EscalaTeste, NovaEscalaCanceladaNaoDeixaLinhas)
{
    funcionario(QStringLiteral("ANA"));
    qint64 chave = 0;
    // refused first for an empty description, then cancelled
    msg->esperar(Escala::kMsgDescricaoInvalida);
    editar(QStringLiteral("I"), [&](TFrmCadEscala *f) {
        chave = f->chave();
        f->dtpInicio->setDate(QDate(2025, 12, 31));
        f->hrInicio->setTime(QTime(22, 0));
        f->hrCarga->setTime(QTime(8, 0));
        // Only ANA exists, so row 0 is always ANA: 31/12 22:00 to 01/01 06:00, then 06:00 to 14:00
        // and 14:00 to 22:00.
        for (int i = 0; i < 3; ++i)
            f->dbgFuncionariosDblClick(0);
        // The periods are already in the database while the screen is still open, stored under the
        // key reserved for it.
        EXPECT_EQ(periodos(chave).first(), QStringLiteral("31/12/2025 22:00-01/01/2026 06:00 ANA"));
        EXPECT_EQ(periodos(chave).last(), QStringLiteral("01/01/2026 14:00-01/01/2026 22:00 ANA"));
        f->btnConfirmar->click();
        EXPECT_TRUE(f->isVisible());
    });
    // After the cancel, neither the schedule nor any of its periods is left: the rows written
    // while editing are removed.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ESCALA")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ESCALA_DET")), 0);
    // The next new schedule takes a new key with an empty grid.
    editar(QStringLiteral("I"), [&](TFrmCadEscala *f) {
        // A reserved key is not handed out again, even when its schedule was never saved.
        EXPECT_GT(f->chave(), chave);
        EXPECT_EQ(f->tPeriodos()->total(), 0);
    });
}

TEST_F(EscalaTeste, SemPeriodosEDescricaoVaziaSaoRecusadas)
{
    // A description of blanks only counts as empty and is checked before the periods: key 77 has
    // none, and that is refused only once the description is given.
    EXPECT_EQ(Escala::salvar(DM->Conexao, ModoEdicao::Incluir, 77, QStringLiteral("  ")).mensagem, Escala::kMsgDescricaoInvalida);
    EXPECT_EQ(Escala::salvar(DM->Conexao, ModoEdicao::Incluir, 77, QStringLiteral("NOITE")).mensagem, Escala::kMsgSemPeriodos);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ESCALA")), 0);
    // A refused save writes no schedule and no log line.
    EXPECT_TRUE(logs().isEmpty());
}

TEST_F(EscalaTeste, AlterarRemovendoPeriodoECancelarGuardaOInicio)
{
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    // The key is reserved from the same generator the new-schedule screen uses, and the two
    // periods are written before the schedule row, as the screen does.
    const qint64 k = banco().gerador(QStringLiteral("GEN_ID_ESCALA"), 1);
    Escala::incluirPeriodo(DM->Conexao, k, ana, Escala::periodo(QDate(2025, 3, 3), QTime(7, 0), QTime(12, 0)));
    Escala::incluirPeriodo(DM->Conexao, k, ana, Escala::periodo(QDate(2025, 3, 3), QTime(19, 0), QTime(12, 0)));
    ASSERT_TRUE(Escala::salvar(DM->Conexao, ModoEdicao::Incluir, k, QStringLiteral("DIA")).salvo);
    editar(QStringLiteral("A"), [&](TFrmCadEscala *f) {
        EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Alterar Escala"));
        EXPECT_EQ(f->edtDescricao->text(), QStringLiteral("DIA"));
        // Double clicking a period removes it at once: the database shows it gone and the removal
        // is logged while the screen is still open, but the schedule row keeps its 07:00 start
        // until the next save.
        f->dbgEscalaDblClick(0);
        EXPECT_EQ(f->tPeriodos()->total(), 1);
    });
    EXPECT_EQ(periodos(k), QStringList{"03/03/2025 19:00-04/03/2025 07:00 ANA"});
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT HORA_INICIO FROM ESCALA")).hora(QStringLiteral("HORA_INICIO")),
              QTime(7, 0));
    EXPECT_TRUE(logs().last().startsWith(QStringLiteral("ADMIN|Excluiu Período da Escala -> Código ")));
    // Saved again, the row takes the new start.
    msg->esperar(Escala::kMsgAlterada);
    // Confirming recomputes the schedule's start from the one period left, 19:00.
    editar(QStringLiteral("A"), [&](TFrmCadEscala *f) { f->btnConfirmar->click(); });
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT HORA_INICIO FROM ESCALA")).hora(QStringLiteral("HORA_INICIO")),
              QTime(19, 0));
    // Viewing changes nothing.
    editar(QStringLiteral("V"), [&](TFrmCadEscala *f) {
        EXPECT_EQ(f->lblTitulo->text(), QStringLiteral("Ver Escala"));
        EXPECT_FALSE(f->btnConfirmar->isEnabled());
        f->dbgEscalaDblClick(0);
        f->dbgFuncionariosDblClick(0);
    });
    EXPECT_EQ(periodos(k).size(), 1);
}

TEST_F(EscalaTeste, ListaFiltraExcluiEImprime)
{
    const qint64 ana = funcionario(QStringLiteral("ANA"));
    qint64 chaves[2];
    const char *nomes[] = {"NOITE", "DIA"};
    for (int i = 0; i < 2; ++i) {
        // Both schedules get the same two periods: 03/03 22:00 to 04/03 06:00 and 04/03 06:00 to
        // 14:00.
        chaves[i] = banco().gerador(QStringLiteral("GEN_ID_ESCALA"), 1);
        Escala::incluirPeriodo(DM->Conexao, chaves[i], ana, Escala::periodo(QDate(2025, 3, 3), QTime(22, 0), QTime(8, 0)));
        Escala::incluirPeriodo(DM->Conexao, chaves[i], ana, Escala::periodo(QDate(2025, 3, 4), QTime(6, 0), QTime(8, 0)));
        ASSERT_TRUE(Escala::salvar(DM->Conexao, ModoEdicao::Incluir, chaves[i], QString::fromLatin1(nomes[i])).salvo);
    }
    TFrmEscala lista;
    lista.setAttribute(Qt::WA_DontShowOnScreen);
    lista.show();
    EXPECT_EQ(lista.tEscala()->total(), 2);
    lista.btnFiltrosClick();
    // Option 1 is "Descrição"; "DI" is found in DIA but not in NOITE, so one row is left.
    lista.lista->opcoesFiltro()[1]->click();
    lista.lista->edtFiltro()->setText(QStringLiteral("DI"));
    lista.lista->buscar();
    ASSERT_EQ(lista.tEscala()->total(), 1);
    EXPECT_EQ(lista.tEscala()->texto(0, QStringLiteral("DESCRICAO")), QStringLiteral("DIA"));
    // Every search is logged with the chosen option's label and the typed text.
    EXPECT_EQ(logs().last(), QStringLiteral("ADMIN|Tentou Localizar Característica de Descrição -> DI"));
    // "Sigla": the schedule whose description is the text itself.
    QStringList escolhas;
    for (QRadioButton *rb : lista.lista->opcoesFiltro())
        escolhas << rb->text();
    EXPECT_EQ(escolhas, (QStringList{"Código", "Descrição", "Sigla"}));
    lista.lista->opcoesFiltro()[2]->click();
    // "Sigla" matches the whole text only: "NOIT" finds nothing, "NOITE" finds one schedule.
    for (const char *texto : {"NOIT", "NOITE"}) {
        lista.lista->edtFiltro()->setText(QString::fromLatin1(texto));
        lista.lista->buscar();
        EXPECT_EQ(lista.tEscala()->total(), qstrcmp(texto, "NOITE") == 0 ? 1 : 0) << texto;
    }
    EXPECT_EQ(logs().last(), QStringLiteral("ADMIN|Tentou Localizar Característica de Sigla -> NOITE"));
    // Filtering back to DIA leaves it as the only row, the one the delete button acts on.
    lista.lista->opcoesFiltro()[1]->click();
    lista.lista->edtFiltro()->setText(QStringLiteral("DI"));
    lista.lista->buscar();
    ASSERT_EQ(lista.tEscala()->total(), 1);

    // The confirmation is answered Sim and then the deleted message is expected, in that order.
    msg->esperar(Escala::kMsgConfirmaExclusao, Mensagem::Sim).esperar(Escala::kMsgExcluida);
    lista.btnExcluir->click();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ESCALA")), 1);
    EXPECT_EQ(logs().last(), QStringLiteral("ADMIN|Excluiu Escala -> Código %1 (DIA)").arg(chaves[1]));

    // The printed schedule: a night period under its start date.
    const Relatorio r = Escala::relatorio(DM->Conexao, chaves[0], QStringLiteral("%1/NOITE").arg(chaves[0]));
    QStringList bandas;
    for (const Relatorio::Banda &b : r.bandas())
        if (b.tipo == Relatorio::TipoBanda::CabecalhoGrupo)
            bandas << b.texto;
        else if (b.tipo == Relatorio::TipoBanda::Detalhe)
            bandas << b.celulas[0].texto + QLatin1Char('|') + b.celulas[1].texto + QLatin1Char('|') + b.celulas[2].texto;
    EXPECT_EQ(bandas, (QStringList{"Segunda-Feira, 03/03/2025", "ANA|22:00:00|06:00:00", "Terça-Feira, 04/03/2025",
                                   "ANA|06:00:00|14:00:00"}));
    // The options line is the text passed in, wrapped in parentheses.
    EXPECT_EQ(r.linhaOpcoes(), QStringLiteral("(%1/NOITE)").arg(chaves[0]));

    // The report screen: nothing chosen finds nothing; a choice previews and logs.
    TFrmRelEscala rel;
    // With no schedule chosen, printing only shows kMsgNenhumRegistro and opens no preview.
    msg->esperar(kMsgNenhumRegistro);
    rel.btnImprimirClick();
    int previas = 0;
    Telas::interceptar<TFrmVisualizaRelatorio>([&](TFrmVisualizaRelatorio *v) {
        ++previas;
        EXPECT_EQ(v->relatorio().totalLinhas(), 2);
        return int(QDialog::Accepted);
    });
    // Only NOITE is left after the deletion, so index 0 picks it and its two periods give the
    // preview two lines.
    rel.cbEscala->setCurrentIndex(0);
    rel.btnImprimirClick();
    EXPECT_EQ(previas, 1);
    // The newest log row, by ID_LOG descending, holds the report title followed by the options
    // text.
    EXPECT_EQ(banco().ler(QStringLiteral("SELECT OPERACAO, ANTES FROM LOG ORDER BY ID_LOG DESC")).texto(QStringLiteral("ANTES")),
              QStringLiteral("Relatório de Escala de Trabalho (%1/NOITE)").arg(chaves[0]));
}

} // namespace
