// The guest list, the room report and the reservation report: rows per
// option, the one-day reservation report, a quoted name found, the
// reservation list's "Imprimir" proposing its period.
#include "base/RelatorioPintura.h"
#include "base/Telas.h"
#include "rooms/UnitHospedes.h"
#include "rooms/UnitRelReservas.h"
#include "rooms/UnitRelUH.h"
#include "rooms/UnitReservas.h"
#include "support/TelasTeste.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace {

using TB = Relatorio::TipoBanda;

// Each helper writes rows straight into the tables, so a test sets room states, deletion flags and
// reservation days itself instead of going through the forms.
class RelatoriosUH_ : public TelasTeste {
protected:
    // Inserts a room whose description is "QUARTO " followed by its number, with the given
    // one-letter situation and deletion flag ("N" unless given), and returns the generated ID_UH.
    qint64 uh(const QString &numero, const char *situacao, const char *excluido = "N")
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO UH (NUMERO, DESCRICAO, RAMAL, SITUACAO, EXCLUIDO) VALUES (?, ?, '20', ?, ?) "
                                  "RETURNING ID_UH"),
                   {numero, QStringLiteral("QUARTO ") + numero, QString::fromLatin1(situacao),
                    QString::fromLatin1(excluido)})
            .toLongLong();
    }
    // Each call inserts a new person customer, so two reservations under the same name still get
    // two customer rows.
    qint64 cliente(const QString &nome)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO CLIENTE (NOME, TIPO_PESSOA, EXCLUIDO) VALUES (?, 'F', 'N') RETURNING ID_CLIENTE"),
                   {nome})
            .toLongLong();
    }
    // A reservation holding a room on each day from `de` to `ate`.
    qint64 reserva(qint64 idUH, const QString &nome, const QDate &de, const QDate &ate, const char *excluido = "N")
    {
        // The deletion flag goes on the RESERVA row only; its day rows are written whatever the
        // flag is.
        const qint64 id = banco()
                              .valor(QStringLiteral("INSERT INTO RESERVA (DATA_ENTRADA, DATA_SAIDA, ID_CLIENTE, ID_UH, "
                                                    "QTD_PESSOAS, EXCLUIDO) VALUES (?, ?, ?, ?, 2, ?) RETURNING ID_RESERVA"),
                                     {de, ate, cliente(nome), idUH, QString::fromLatin1(excluido)})
                              .toLongLong();
        // One RESERVA_UH row per day, both ends included: 13/12 to 16/12 writes 4 rows. An arrival
        // after the departure writes none.
        for (QDate d = de; d <= ate; d = d.addDays(1))
            banco().executar(QStringLiteral("INSERT INTO RESERVA_UH (ID_RESERVA, DATA_ENTRADA, ID_UH) VALUES (?, ?, ?)"),
                             {id, d, idUH});
        return id;
    }
    // Gathers cell c from each Detalhe band in band order. QList::value gives a default cell for
    // an index past the end, so a short row yields an empty text instead of failing.
    static QStringList coluna(const Relatorio &rel, int c)
    {
        QStringList r;
        for (const Relatorio::Banda &b : rel.bandas())
            if (b.tipo == TB::Detalhe)
                r << b.celulas.value(c).texto;
        return r;
    }
    // Returns the first Resumo band's text and its first cell, joined by one space. With no
    // summary band it returns an empty string, which makes the comparison fail rather than crash.
    static QString resumo(const Relatorio &rel)
    {
        for (const Relatorio::Banda &b : rel.bandas())
            if (b.tipo == TB::Resumo)
                return b.texto + QLatin1Char(' ') + b.celulas.value(0).texto;
        return {};
    }
};

} // namespace

TEST_F(RelatoriosUH_, UHsPorSituacaoSoAsVivasComNomeDaSituacao)
{
    uh(QStringLiteral("101"), "L");
    uh(QStringLiteral("102"), "O");
    uh(QStringLiteral("103"), "O");
    uh(QStringLiteral("104"), "M");
    uh(QStringLiteral("105"), "R");
    // Flag "S" marks the room deleted; no option lists it, not even option 0.
    uh(QStringLiteral("106"), "L", "S");   // deleted
    const struct {
        int opcao;
        QStringList numeros;
        const char *linha;
    } casos[] = {
        {0, {"101", "102", "103", "104", "105"}, "(T O D O S   A S   S I T U A Ç Õ E S)"},
        {1, {"101"}, "(LIVRE)"},
        {2, {}, "(LIMPEZA)"},
        {3, {"104"}, "(MANUTENÇÃO)"},
        {4, {"102", "103"}, "(OCUPADA)"},
        {5, {"105"}, "(RESERVADA)"},
    };
    // For each option the report must list exactly those room numbers in column 1 and print that
    // options line. Its total must equal the count, and vazio() must hold only when nothing is
    // listed.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linha);
        const Relatorio rel = RelUH::relatorio(c.opcao, RelUH::linhas(c.opcao));
        EXPECT_EQ(coluna(rel, 1), c.numeros);
        EXPECT_EQ(rel.linhaOpcoes(), QString::fromUtf8(c.linha));
        // Option 4, for example, lists 102 and 103, so the summary reads "TOTAL DE UH's: 2".
        EXPECT_EQ(resumo(rel), QStringLiteral("TOTAL DE UH's: %1").arg(c.numeros.size()));
        EXPECT_EQ(rel.vazio(), c.numeros.isEmpty());
    }
    const Relatorio todas = RelUH::relatorio(0, RelUH::linhas(0));
    // Column 5 holds the situation's name rather than its code, here in the order the rooms were
    // inserted.
    EXPECT_EQ(coluna(todas, 5), (QStringList{"LIVRE", "OCUPADA", "OCUPADA", "MANUTENÇÃO", "RESERVADA"}));
    EXPECT_EQ(todas.colunas()[2].titulo, QStringLiteral("DESCRIÇÂO"));

    // The screen: Enter in the options prints; "LIMPEZA" finds nothing.
    TFrmRelUH f;
    EXPECT_EQ(f.lstOpcoes->currentRow(), 0);
    f.lstOpcoes->setCurrentRow(2);
    // esperar queues the message the screen must show. pendentes() being 0 afterwards proves it
    // was shown, and the empty log proves an empty report writes no log line.
    msg->esperar(QStringLiteral("Nenhum Registro Encontrado!"));
    tecla(f.lstOpcoes, Qt::Key_Return);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(logs(), QStringList());
    f.lstOpcoes->setCurrentRow(4);
    // The viewer is intercepted and rejected so the test does not block. Printing a non-empty
    // report logs its title with the chosen option in ANTES.
    Telas::interceptar<TFrmVisualizaRelatorio>([](TFrmVisualizaRelatorio *) { return int(QDialog::Rejected); });
    tecla(f.lstOpcoes, Qt::Key_Return);
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT ANTES FROM LOG")).toString(), QStringLiteral("Relatório de UHs (OCUPADA)"));
}

TEST_F(RelatoriosUH_, ReservasDeUmDiaComAsQueChegaramAntesOuSaemDepois)
{
    const qint64 u1 = uh(QStringLiteral("201"), "L"), u2 = uh(QStringLiteral("202"), "L");
    const QDate dia(2026, 12, 15);
    // Arrives on the 13th and leaves on the 16th, so it holds the 15th and is listed with its own
    // dates.
    const qint64 antes = reserva(u1, QStringLiteral("D'ÁVILA"), QDate(2026, 12, 13), QDate(2026, 12, 16));
    const qint64 naquele = reserva(u2, QStringLiteral("BIA"), dia, dia);
    // The reservation starting on the 17th holds no day of the period. The one in room 203 holds
    // the 15th but is flagged deleted, so neither is listed.
    reserva(u1, QStringLiteral("DEPOIS"), QDate(2026, 12, 17), QDate(2026, 12, 18));
    reserva(uh(QStringLiteral("203"), "L"), QStringLiteral("EXCLUIDA"), QDate(2026, 12, 14), QDate(2026, 12, 16), "S");
    const Relatorio rel = RelReservas::relatorio(dia, dia, RelReservas::linhas(dia, dia));
    EXPECT_EQ(coluna(rel, 0), (QStringList{QString::number(antes), QString::number(naquele)}));
    EXPECT_EQ(coluna(rel, 1), (QStringList{"D'ÁVILA", "BIA"}));
    EXPECT_EQ(coluna(rel, 3), (QStringList{"13/12/2026", "15/12/2026"}));
    EXPECT_EQ(coluna(rel, 4), (QStringList{"16/12/2026", "15/12/2026"}));
    EXPECT_EQ(rel.linhaOpcoes(), QStringLiteral("(De: 15/12/2026   Até: 15/12/2026)"));
    EXPECT_EQ(resumo(rel), QStringLiteral("TOTAL DE RESERVAS: 2"));
    // a reservation holding several days of a period is listed once
    EXPECT_EQ(RelReservas::linhas(QDate(2026, 12, 1), QDate(2026, 12, 31)).size(), 3);
    // The log text has no space after "De:", unlike the options line above.
    EXPECT_EQ(RelReservas::textoLog(dia, dia), QStringLiteral("Relatório de Reservas (De:15/12/2026 Até: 15/12/2026)"));

    // From the ribbon: today to today; a start after the end is refused.
    TFrmRelReservas f;
    // Both dates open on this fixture's today, 10/12/2026.
    EXPECT_EQ(f.edtData1->date(), QDate(2026, 12, 10));
    EXPECT_EQ(f.edtData2->date(), QDate(2026, 12, 10));
    // A start of 20/12 after an end of 10/12 must be refused with this message when printing.
    f.edtData1->setDate(QDate(2026, 12, 20));
    msg->esperar(QStringLiteral("Período Inválido! A data inicial (De) não pode ser posterior à data final (Até)."));
    f.btnImprimirClick();
    EXPECT_EQ(msg->pendentes(), 0);

    // From the reservation list: its period.
    TFrmReservas lista;
    EXPECT_TRUE(lista.btnImprimir->isEnabled());
    lista.dtInicio->setDate(QDate(2026, 12, 14));
    lista.dtFim->setDate(QDate(2026, 12, 16));
    QDate de, ate;
    // The interceptor records the dates the list put on the report form before showing it. It also
    // checks that the global FrmRelReservas points to that same form, then rejects it.
    Telas::interceptar<TFrmRelReservas>([&](TFrmRelReservas *r) {
        de = r->edtData1->date();
        ate = r->edtData2->date();
        EXPECT_EQ(FrmRelReservas, r);
        return int(QDialog::Rejected);
    });
    lista.btnImprimir->click();
    EXPECT_EQ(de, QDate(2026, 12, 14));
    EXPECT_EQ(ate, QDate(2026, 12, 16));
}

TEST_F(RelatoriosUH_, HospedesPresentesDeEstadiasAbertasEBuscaComAspas)
{
    const qint64 u = uh(QStringLiteral("301"), "O");
    auto estadia = [&](const char *baixa) {
        return banco()
            .valor(QStringLiteral("INSERT INTO WALK_IN (ID_UH, BAIXA) VALUES (?, ?) RETURNING ID_WALK_IN"),
                   {u, QString::fromLatin1(baixa)})
            .toLongLong();
    };
    // Two stays in the same room: BAIXA "N" marks the open one and "S" the closed one.
    const qint64 aberta = estadia("N"), fechada = estadia("S");
    auto hospede = [&](qint64 e, const QString &nome, const char *baixa) {
        banco().executar(QStringLiteral("INSERT INTO HOSPEDE (ID_ENTRADA, NOME, BAIXA) VALUES (?, ?, ?)"),
                         {e, nome, QString::fromLatin1(baixa)});
    };
    hospede(aberta, QStringLiteral("MARIA D'ÁVILA"), "N");
    hospede(aberta, QStringLiteral("ANA"), "N");
    // A guest with BAIXA "S" has left and is expected in neither the list nor any search.
    hospede(aberta, QStringLiteral("SAIU ANTES"), "S");
    // a closed stay's guest still marked present: not in the list, found by a search
    hospede(fechada, QStringLiteral("JOSÉ D'ÁVILA"), "N");

    TFrmHospedes f;
    f.show();
    // Reads the name column (1) of every row the list's model holds.
    auto nomes = [&] {
        QStringList r;
        for (int i = 0; i < f.lista->modelo()->rowCount(); ++i)
            r << f.lista->modelo()->index(i, 1).data().toString();
        return r;
    };
    // Only guests still present in the open stay are listed, ANA before MARIA. Column 3 of the
    // first row shows the room number.
    EXPECT_EQ(nomes(), (QStringList{"ANA", "MARIA D'ÁVILA"}));
    EXPECT_EQ(f.lista->modelo()->index(0, 3).data().toString(), QStringLiteral("301"));
    f.btnFiltros->click();
    EXPECT_TRUE(f.lista->painelFiltro()->isVisible());
    // The apostrophe must be matched as typed. The search reaches the closed stay's guest still
    // marked present, and the filter panel hides once it runs.
    f.lista->edtFiltro()->setText(QStringLiteral("D'ÁVILA"));
    tecla(f.lista->edtFiltro(), Qt::Key_Return);
    EXPECT_EQ(nomes(), (QStringList{"JOSÉ D'ÁVILA", "MARIA D'ÁVILA"}));
    EXPECT_FALSE(f.lista->painelFiltro()->isVisible());
    // an empty search lists the guests present of any stay
    f.btnFiltros->click();
    // Enter with the box still empty lists every present guest of any stay, three in all.
    tecla(f.lista->edtFiltro(), Qt::Key_Return);
    EXPECT_EQ(nomes(), (QStringList{"ANA", "JOSÉ D'ÁVILA", "MARIA D'ÁVILA"}));
    // the search writes no log line
    EXPECT_EQ(logs(), QStringList());
}
