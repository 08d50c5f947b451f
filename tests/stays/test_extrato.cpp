// The account statement: its lines and totals in cents (consumption with the
// service fee, nights with their persons, discount and addition), the
// pre-statement of an open stay, the open motel stay's charge row written at
// the moment of printing on every way in, the small receipt, ranges and their
// refusal, the hidden print of other screens, the entry and conference
// papers, and one statement rendered as a PDF.
#include "base/Relogio.h"
#include "base/RelatorioPintura.h"
#include "base/Telas.h"
#include "core/UnitSMS.h"
#include "stays/UnitRelExtratoConta.h"
#include "support/DigitacoesRoteiro.h"
#include "support/TelasTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The fixed "now" of every test, 12/03/2026 15:30. The open stay's departure and the motel charge
// are both computed from it, so changing it shifts those expectations.
const QDateTime kAgora(QDate(2026, 3, 12), QTime(15, 30, 0));

// Parses a money literal with a comma decimal, such as "150,00". Every value the helpers below
// insert goes through it and then through paraBanco().
Dinheiro reais(const char *t) { return Dinheiro::deTextoOuErro(QString::fromUtf8(t)); }
// The literals in this file carry accented text, so they are read as UTF-8.
QString u8(const char *t) { return QString::fromUtf8(t); }

// Parameters of one stay row. The defaults give closed stay 12 for two persons, with the 5,00
// discount and 2,50 addition that every full summary below expects.
struct Estadia {
    qint64 id = 12;
    // Closed writes BAIXA 'S' and the closing user BIA. Open writes 'N' and a null closing user,
    // which turns the printout into a pre-statement.
    bool fechada = true;
    // Goes to QTD_ADULTOS. Values below one drop the per-person summary line, as the 0 and -1
    // cases show.
    int pessoas = 2;
    const char *desconto = "5,00";
    const char *acrescimo = "2,50";
};

class Extrato : public TelasTeste {
protected:
    // Each test starts from the base fixture's database. It then pins the clock and writes the
    // company and a room type whose P1, P2 and P3 are 60, 15 and 120. It also writes room 101,
    // customer 7, the BAR point of sale with a 10 % fee, and products 501 at 10,00 and 502 at
    // 3,33.
    void SetUp() override
    {
        TelasTeste::SetUp();
        // The clock is pinned before anything reads it, so every printed "now" is 15:30.
        Relogio::definir(kAgora);
        ConexaoBanco &b = banco();
        b.executar(QStringLiteral("UPDATE PARAMETROS SET NOME_FANTASIA = ?, CNPJ = ?, ENDERECO = ?, CIDADE = ?, UF = ?, "
                                  "FONE1 = ?, FONE2 = ?, EMAIL = ?"),
                   {u8("POUSADA D'ÁVILA"), QStringLiteral("12.345.678/0001-95"), QStringLiteral("RUA DAS FLORES, 10"),
                    QStringLiteral("OURO PRETO"), QStringLiteral("MG"), QStringLiteral("(31)3333-4444"),
                    QStringLiteral("(31)99999-0000"), QStringLiteral("contato@pousada.com.br")});
        // The parameters are reloaded after the UPDATE so that report headers see the company data
        // just written.
        tParametros().recarregar();
        m_tipo = b.valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV, P1, P2, P3) "
                                        "VALUES ('LUXO', 'LX', 60, 15, 120) RETURNING ID_TIPO_UH"))
                     .toLongLong();
        m_uh = b.valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO) VALUES (?, '101') RETURNING ID_UH"), {m_tipo})
                   .toLongLong();
        b.executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, CNPJ_CPF, CIDADE, ESTADO) "
                                  "VALUES (7, ?, 'F', '', 'MARIANA', 'MG')"),
                   {u8("JOÃO D'ÁVILA")});
        b.executar(QStringLiteral("INSERT INTO PDV (ID_PDV, DESCRICAO, TAXA) VALUES (50, 'BAR', 10)"));
        b.executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_P_S, ID_PDV, DESCRICAO, VALOR, SIT_TRIBUT) "
                                  "VALUES (501, 50, 'CERVEJA LONG NECK', 10, '17')"));
        b.executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_P_S, ID_PDV, DESCRICAO, VALOR, SIT_TRIBUT) "
                                  "VALUES (502, 50, ?, 3.33, 'FF')"),
                   {u8("ÁGUA MINERAL")});
        // Every preview window is replaced by a capture of its report into previas, answered as
        // Accepted. No dialog blocks, and each preview counts exactly once.
        Telas::interceptar<TFrmVisualizaRelatorio>([this](TFrmVisualizaRelatorio *t) {
            previas << t->relatorio();
            return int(QDialog::Accepted);
        });
        // Direct printing is diverted into impressos. Comparing it with previas tells a printer
        // path apart from a screen path.
        ExtratoConta::imprimirDireto = [this](const Relatorio &r) { impressos << r; };
    }
    void TearDown() override
    {
        // The hook captures this, so it is cleared before the fixture is destroyed; otherwise a
        // later print would append to a list that no longer exists.
        ExtratoConta::imprimirDireto = nullptr;
        TelasTeste::TearDown();
    }

    // A stay of room 101 for customer 7 from 09/03 14:00, closed 12/03 11:45.
    qint64 estadia(const Estadia &e)
    {
        // The stay has reservation 3 and 300,00 paid in cash (DINHEIRO). OBS holds a CR LF pair,
        // which the statement prints as a single space in "CHEGA TARDE".
        banco().executar(
            QStringLiteral("INSERT INTO WALK_IN (ID_WALK_IN, ID_RESERVA, DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, HORA_SAIDA, "
                           "ID_CLIENTE, ID_UH, QTD_ADULTOS, VALOR_DIARIA, BAIXA, DESCONTO, ACRESCIMO, DINHEIRO, OBS, "
                           "USUARIO_ENTRADA, USUARIO) VALUES (?, 3, ?, ?, ?, ?, 7, ?, ?, 150, ?, ?, ?, 300, ?, 'ANA', ?)"),
            {e.id, QDate(2026, 3, 9), QTime(14, 0), QDate(2026, 3, 12), QTime(11, 45), m_uh, e.pessoas,
             e.fechada ? QStringLiteral("S") : QStringLiteral("N"), reais(e.desconto).paraBanco(),
             reais(e.acrescimo).paraBanco(), QStringLiteral("CHEGA\r\nTARDE"),
             e.fechada ? QVariant(QStringLiteral("BIA")) : QVariant()});
        // Two guests per stay. Both names appear indented by four spaces in the statement's text
        // bands.
        banco().executar(QStringLiteral("INSERT INTO HOSPEDE (NOME, ID_ENTRADA) VALUES (?, ?)"), {u8("JOÃO D'ÁVILA"), e.id});
        banco().executar(QStringLiteral("INSERT INTO HOSPEDE (NOME, ID_ENTRADA) VALUES ('MARIA SILVA', ?)"), {e.id});
        return e.id;
    }
    void noite(qint64 id, const QDate &d, const char *valor, int pessoas)
    {
        // One OCUPACAO night. QTD becomes the count shown in "DIÁRIA (n HÓSPEDE(S))".
        banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, ?, ?)"),
                         {id, d, reais(valor).paraBanco(), pessoas});
    }
    void consumo(qint64 id, qint64 produto, int qtd, const char *unit, const char *taxa, const QDate &d,
                 const QTime &h, const char *diaria = "N")
    {
        // Comanda is always 0 here. With diaria "S" the consumption row counts toward the nights
        // total and prints with the description DIARIA.
        banco().executar(QStringLiteral("INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT, TAXA, DATA, HORA, "
                                        "COMANDA, DIARIA) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                         {id, produto, qtd, reais(unit).paraBanco(), reais(taxa).paraBanco(), d, h,
                          QString::fromLatin1(diaria)});
    }
    // The usual stay: two nights for two, beer 2 × 10,00 at 10 %, water 3 × 3,33 at 10 %.
    qint64 estadiaComLinhas(const Estadia &e = {})
    {
        // Worked: these four lines give 150,00 + 22,00 + 150,00 + 10,99 = 332,99. Minus 5,00 and
        // plus 2,50, that is 330,49, the receipt and PDF totals.
        const qint64 id = estadia(e);
        noite(id, QDate(2026, 3, 9), "150,00", 2);
        noite(id, QDate(2026, 3, 10), "150,00", 2);
        consumo(id, 501, 2, "10,00", "10,00", QDate(2026, 3, 9), QTime(20, 15));
        consumo(id, 502, 3, "3,33", "10,00", QDate(2026, 3, 10), QTime(9, 5));
        return id;
    }

    // Cells of the detail lines, per column.
    static QList<QList<Relatorio::Celula>> detalhes(const Relatorio &r)
    {
        // Collects only detail bands, in report order, keeping each band's cells by column index.
        QList<QList<Relatorio::Celula>> l;
        for (const Relatorio::Banda &b : r.bandas())
            if (b.tipo == Relatorio::TipoBanda::Detalhe)
                l << b.celulas;
        return l;
    }
    // The title band of the body: its row above the titles, then the titles.
    static QStringList titulos(const Relatorio &r)
    {
        // Only the first column-title band is read. Its own text leads the list, and it is empty
        // in every expectation here; a report without titles yields an empty list.
        for (const Relatorio::Banda &b : r.bandas()) {
            if (b.tipo != Relatorio::TipoBanda::TitulosColunas)
                continue;
            QStringList l{b.texto};
            for (const Relatorio::Celula &c : b.celulas)
                l << c.texto;
            return l;
        }
        return {};
    }
    static QStringList textos(const Relatorio &r)
    {
        // Plain text bands in report order, used to find header and customer lines by exact match.
        QStringList l;
        for (const Relatorio::Banda &b : r.bandas())
            if (b.tipo == Relatorio::TipoBanda::Texto)
                l << b.texto;
        return l;
    }
    // Summary label -> printed value.
    static QMap<QString, QString> resumo(const Relatorio &r)
    {
        // Summary and grand-total bands become label to last-cell text. A band without cells maps
        // to an empty string, and a repeated label keeps its last value.
        QMap<QString, QString> m;
        for (const Relatorio::Banda &b : r.bandas())
            if (b.tipo == Relatorio::TipoBanda::Resumo || b.tipo == Relatorio::TipoBanda::TotalGeral)
                m[b.texto] = b.celulas.isEmpty() ? QString() : b.celulas.constLast().texto;
        return m;
    }
    QStringList logsExtrato()
    {
        QStringList l;
        // Each LOG row is rendered as "OPERACAO|ANTES" in insertion order. ANTES holds the report
        // name with the stay number, then a CR and the paper type.
        for (const Linha &r : banco().lerTodas(QStringLiteral("SELECT OPERACAO, ANTES FROM LOG ORDER BY ID_LOG")))
            l << r.texto(QStringLiteral("OPERACAO")) + QLatin1Char('|') + r.texto(QStringLiteral("ANTES"));
        return l;
    }

    qint64 m_tipo = 0;
    qint64 m_uh = 0;
    // Reports captured from preview windows, in the order the screens opened.
    QList<Relatorio> previas;
    // Reports sent straight to the printer through imprimirDireto.
    QList<Relatorio> impressos;
};

} // namespace

TEST_F(Extrato, LinhasTotaisEResumoEmCentavos)
{
    // Default closed stay 12 with two nights, beer and water.
    const qint64 id = estadiaComLinhas();
    // A night charged as consumption stays a line of the stay after printing.
    consumo(id, 1, 1, "150,00", "0,00", QDate(2026, 3, 11), QTime(12, 0), "S");
    // Counted before printing, so the last check can show that printing adds no DESPESA_UH rows.
    const qint64 linhasAntes = contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH WHERE ID_ENTRADA = ?"), {id});

    // false keeps the paper on screen, so it lands in previas rather than impressos.
    ExtratoConta::imprimirOculto(id, false);
    ASSERT_EQ(previas.size(), 1);
    const Relatorio &r = previas.first();
    EXPECT_EQ(r.titulo(), QStringLiteral("Extrato de Conta"));

    // Lines by date and time: night, beer, night, water, night as consumption.
    const QList<QList<Relatorio::Celula>> l = detalhes(r);
    // Five lines sorted by date and time: two nights, two products and the consumption night of
    // 11/03.
    ASSERT_EQ(l.size(), 5);
    struct Esperada {
        const char *data, *descricao, *qtd, *unit, *taxa, *total;
    } esperadas[] = {
        {"09/03/2026", "DIÁRIA (2 HÓSPEDE(S))", "1", "150,00", "0,00", "150,00"},
        {"09/03/2026", "CERVEJA LONG NECK", "2", "10,00", "10,00", "22,00"},
        {"10/03/2026", "DIÁRIA (2 HÓSPEDE(S))", "1", "150,00", "0,00", "150,00"},
        // 9,99 plus 0,999 of fee rounded to the cent
        {"10/03/2026", "ÁGUA MINERAL", "3", "3,33", "10,00", "10,99"},
        {"11/03/2026", "DIARIA", "1", "150,00", "0,00", "150,00"},
    };
    // Summed from the printed cells' money values, so the subtotal is checked against what the
    // lines show, not against the database.
    Dinheiro soma;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l[i][0].texto, u8(esperadas[i].data));
        EXPECT_EQ(l[i][1].texto, u8(esperadas[i].descricao));
        // Column 2, Comanda, is not compared; the other columns are quantity, unit, fee and total.
        EXPECT_EQ(l[i][3].texto, u8(esperadas[i].qtd));
        EXPECT_EQ(l[i][4].texto, u8(esperadas[i].unit));
        EXPECT_EQ(l[i][5].texto, u8(esperadas[i].taxa));
        EXPECT_EQ(l[i][6].texto, u8(esperadas[i].total));
        soma += *l[i][6].dinheiro;
    }
    // The printed subtotal is the sum of the printed lines.
    const QMap<QString, QString> s = resumo(r);
    EXPECT_EQ(s.value(QStringLiteral("SUBTOTAL R$")), soma.formatado());
    // 150,00 + 22,00 + 150,00 + 10,99 + 150,00 = 482,99.
    EXPECT_EQ(s.value(QStringLiteral("SUBTOTAL R$")), QStringLiteral("482,99"));
    EXPECT_EQ(s.value(QStringLiteral("(-) Descontos R$")), QStringLiteral("5,00"));
    EXPECT_EQ(s.value(QStringLiteral("(+) Acréscimos R$")), QStringLiteral("2,50"));
    // 482,99 − 5,00 + 2,50 = 480,49.
    EXPECT_EQ(s.value(QStringLiteral("VALOR TOTAL R$")), QStringLiteral("480,49"));
    // The nights total includes the consumption night: 3 × 150,00 = 450,00. Consumption is 22,00 +
    // 10,99 = 32,99.
    EXPECT_EQ(s.value(QStringLiteral("Diárias: R$")), QStringLiteral("450,00"));
    EXPECT_EQ(s.value(QStringLiteral("Despesas e Consumos: R$")), QStringLiteral("32,99"));
    // 480,49 / 2 = 240,245, printed rounded as 240,25.
    EXPECT_EQ(s.value(QStringLiteral("Valor Total Dividido pela Quantidade de Pessoas: R$")), QStringLiteral("240,25"));
    EXPECT_EQ(s.value(QStringLiteral("Dinheiro: R$")), QStringLiteral("300,00"));
    EXPECT_EQ(s.value(QStringLiteral("Entrada Realizada por:")), QStringLiteral("ANA"));
    EXPECT_EQ(s.value(QStringLiteral("Fechamento Realizado por:")), QStringLiteral("BIA"));

    // The column titles are the frame's title band, once, between the
    // customer's block and the first line; the page opens with the blocks.
    EXPECT_EQ(titulos(r), QStringList({QString(), QStringLiteral("Data"), u8("Descrição"), QStringLiteral("Comanda"),
                                       QStringLiteral("Quantidade"), QStringLiteral("Valor Unit. R$"),
                                       QStringLiteral("Taxa Serv.(%)"), QStringLiteral("Valor Total R$")}));
    const QList<Relatorio::Banda> bandas = r.bandas();
    // Ends holding the last title band's index. The ASSERT_GE makes iTitulos - 2 a valid index.
    qsizetype iTitulos = -1;
    for (qsizetype i = 0; i < bandas.size(); ++i)
        if (bandas[i].tipo == Relatorio::TipoBanda::TitulosColunas)
            iTitulos = i;
    ASSERT_GE(iTitulos, 2);
    // Two bands above the titles sits the observations line, which closes the customer's block.
    EXPECT_TRUE(bandas[iTitulos - 2].texto.startsWith(u8("Observações.....:")));
    EXPECT_EQ(bandas[iTitulos + 1].tipo, Relatorio::TipoBanda::Detalhe);
    // The page header carries the title and the stay's number.
    const QList<Relatorio::Pagina> pags = r.paginas();
    ASSERT_GE(pags.size(), 1);
    // Header entry 1 is the title and entry 2 the stay number; entry 0 is not checked here.
    EXPECT_EQ(pags[0].cabecalho.value(1), QStringLiteral("Extrato de Conta"));
    EXPECT_EQ(pags[0].cabecalho.value(2), QStringLiteral("(ENTRADA No. 12)"));
    // The first page opens with the company name band, before any column title.
    EXPECT_EQ(pags[0].bandas[0].texto, u8("POUSADA D'ÁVILA"));

    const QStringList t = textos(r);
    EXPECT_TRUE(t.contains(u8("POUSADA D'ÁVILA"))) << t.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(t.contains(u8("Chegada: 09/03/2026  14:00:00     Partida: 12/03/2026  11:45:00     Reserva n.º 3     UH: 101")));
    EXPECT_TRUE(t.contains(u8("Cliente..............: 7 - JOÃO D'ÁVILA")));
    EXPECT_TRUE(t.contains(QStringLiteral("Observações: CHEGA TARDE")));
    EXPECT_TRUE(t.contains(u8("    JOÃO D'ÁVILA")));
    EXPECT_TRUE(t.contains(QStringLiteral("    MARIA SILVA")));

    // Printing reads only; one log row.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH WHERE ID_ENTRADA = ?"), {id}), linhasAntes);
    // One log row for the closed stay's printout, with type Saída.
    EXPECT_EQ(logsExtrato(), QStringList{u8("Impressão de Relatório|Extrato de Conta (12)\rTipo:Saída")});
}

TEST_F(Extrato, ValorPorPessoaSoComUmaPessoaOuMais)
{
    // Persons per case and the expected per-person value.
    struct Caso {
        int pessoas;
        const char *porPessoa; // nullptr: no line
    } casos[] = {{0, nullptr}, {-1, nullptr}, {1, "480,49"}, {3, "160,16"}};
    // Ids start at 21, clear of the default 12; each case writes a fresh stay.
    qint64 id = 20;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pessoas);
        Estadia e;
        e.id = ++id;
        e.pessoas = c.pessoas;
        estadiaComLinhas(e);
        // The consumption night is added again so that every case's total is 480,49, as in the
        // first test.
        consumo(id, 1, 1, "150,00", "0,00", QDate(2026, 3, 11), QTime(12, 0), "S");
        // Cleared per case so first() is this case's report.
        previas.clear();
        ExtratoConta::imprimirOculto(id, false);
        ASSERT_EQ(previas.size(), 1);
        const QMap<QString, QString> s = resumo(previas.first());
        const QString rotulo = QStringLiteral("Valor Total Dividido pela Quantidade de Pessoas: R$");
        EXPECT_EQ(s.contains(rotulo), c.porPessoa != nullptr);
        if (c.porPessoa)
            EXPECT_EQ(s.value(rotulo), u8(c.porPessoa));
    }
}

TEST_F(Extrato, EstadiaAbertaTemPreExtratoComPartidaAgora)
{
    Estadia e;
    e.fechada = false;
    // Open stay: BAIXA 'N', no closing user.
    const qint64 id = estadiaComLinhas(e);
    ExtratoConta::imprimirOculto(id, false);
    ASSERT_EQ(previas.size(), 1);
    EXPECT_EQ(previas[0].titulo(), QStringLiteral("Pré-Extrato de Conta"));
    // The departure shows the clock's 12/03 15:30 instead of the stored 11:45, and the
    // pre-statement puts three spaces before the time where the statement puts two.
    EXPECT_TRUE(textos(previas[0]).contains(
        u8("Chegada: 09/03/2026  14:00:00     Partida: 12/03/2026   15:30:00     Reserva n.º 3     UH: 101")));

    // The same stay after its check-out.
    banco().executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'S', DATA_SAIDA = ?, HORA_SAIDA = ? WHERE ID_WALK_IN = ?"),
                     {QDate(2026, 3, 12), QTime(16, 10), id});
    ExtratoConta::imprimirOculto(id, false);
    ASSERT_EQ(previas.size(), 2);
    EXPECT_EQ(previas[1].titulo(), QStringLiteral("Extrato de Conta"));
    EXPECT_TRUE(textos(previas[1]).contains(
        u8("Chegada: 09/03/2026  14:00:00     Partida: 12/03/2026  16:10:00     Reserva n.º 3     UH: 101")));
}

TEST_F(Extrato, PreExtratoDoMotelGravaACobrancaDoMomentoEmCadaCaminho)
{
    // Motel mode with two initial hours, 15 minutes of tolerance and the overnight ending at
    // 12:00.
    parametro(QStringLiteral("MODO_MOTEL"), QStringLiteral("S"));
    parametro(QStringLiteral("TEMPO_INICIAL"), QTime(2, 0));
    parametro(QStringLiteral("TOLERANCIA_SAIDA"), QTime(0, 15));
    parametro(QStringLiteral("TERMINO_PERNOITE"), QTime(12, 0));
    parametro(QStringLiteral("DESCONSIDERAR_PERNOITE"), QTime(4, 0));
    const QDate hoje = kAgora.date();
    // Stay 30 arrived today at 12:00 at the initial period's rate P1 (60,00);
    // stay 31 last night at 22:00 at the overnight rate P3 (120,00). Each
    // has the charge row its check-in wrote; P2 (15,00) pays each extra hour.
    banco().executar(QStringLiteral("INSERT INTO WALK_IN (ID_WALK_IN, DATA_ENTRADA, HORA_ENTRADA, ID_CLIENTE, ID_UH, "
                                    "QTD_ADULTOS, VALOR_DIARIA, BAIXA) VALUES (30, ?, '12:00:00', 1, ?, 1, 60, 'N')"),
                     {hoje, m_uh});
    // Stay 31 arrived yesterday at 22:00 on the overnight rate.
    banco().executar(QStringLiteral("INSERT INTO WALK_IN (ID_WALK_IN, DATA_ENTRADA, HORA_ENTRADA, ID_CLIENTE, ID_UH, "
                                    "QTD_ADULTOS, VALOR_DIARIA, BAIXA) VALUES (31, ?, '22:00:00', 1, ?, 1, 120, 'N')"),
                     {hoje.addDays(-1), m_uh});
    // The charge rows start at their entry rates, with ADICIONAL empty.
    noite(30, hoje, "60,00", 1);
    noite(31, hoje.addDays(-1), "120,00", 1);
    consumo(30, 501, 1, "10,00", "0,00", hoje, QTime(13, 0));
    // Reads the stay's OCUPACAO row as "value|ADICIONAL".
    auto cobranca = [this](qint64 id) {
        const Linha o = banco().ler(QStringLiteral("SELECT VALOR, ADICIONAL FROM OCUPACAO WHERE ID_ENTRADA = ?"), {id});
        return o.dinheiro(QStringLiteral("VALOR")).formatado() + QLatin1Char('|') + o.texto(QStringLiteral("ADICIONAL"));
    };

    // 15:30, the room map's "-- Consultar Extrato de Conta": 3 h 30 min, 1 h 30 min
    // past the initial two hours: 1 hour plus 1 for 30 min over the 15 min
    // of tolerance: 60,00 + 2 x 15,00.
    Relogio::definir(QDateTime(hoje, QTime(15, 30)));
    // Printing open stay 30 rewrites its charge row and sets ADICIONAL to 'S'.
    ExtratoConta::imprimirOculto(30, false);
    EXPECT_EQ(cobranca(30), QStringLiteral("90,00|S"));
    // Stay 31 was not printed, so its check-in row stays as written.
    EXPECT_EQ(cobranca(31), QStringLiteral("120,00|"));
    ASSERT_EQ(previas.size(), 1);
    const QList<QList<Relatorio::Celula>> l = detalhes(previas[0]);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0][1].texto, QStringLiteral("HOSPEDAGEM + ADICIONAL"));
    EXPECT_EQ(l[0][6].texto, QStringLiteral("90,00"));
    // 90,00 of lodging plus the 10,00 beer at 0 % fee gives 100,00.
    EXPECT_EQ(resumo(previas[0]).value(QStringLiteral("VALOR TOTAL R$")), QStringLiteral("100,00"));

    // 18:10, the stay form's "Extrato de Conferência", sent to the printer:
    // 4 h 10 min past; 10 min is within the tolerance: 60,00 + 4 x 15,00.
    Relogio::definir(QDateTime(hoje, QTime(18, 10)));
    // The interceptor chooses the printer and clicks print inside the modal form. The conference
    // paper still goes to preview, so previas reaches 2.
    Telas::interceptar<TFrmRelExtratoConta>([](TFrmRelExtratoConta *t) {
        t->rbImpressora->setChecked(true);
        t->btnImprimirClick();
        return int(QDialog::Accepted);
    });
    ExtratoConta::abrir(30, ExtratoConta::Tipo::Conferencia);
    EXPECT_EQ(previas.size(), 2);
    // 18:10 is 6 h 10 min after 12:00, so 4 h 10 min past the initial two hours: 60,00 + 4 × 15,00
    // = 120,00.
    EXPECT_EQ(cobranca(30), QStringLiteral("120,00|S"));

    // 19:20, "Vários Extratos" over both: stay 30 5 h 20 min past (5 + 1
    // hours: 60,00 + 90,00); stay 31 7 h 20 min past the overnight's end at
    // 12:00 (7 + 1 hours: 120,00 + 120,00).
    Relogio::definir(QDateTime(hoje, QTime(19, 20)));
    {
        // Answers the two range prompts with 30 and 31. pendentes() of 0 shows that both answers
        // were consumed.
        DigitacoesRoteiro digitar;
        digitar.esperar(ExtratoConta::kPerguntaInicial, QStringLiteral("30"))
            .esperar(ExtratoConta::kPerguntaFinal, QStringLiteral("31"));
        TFrmRelExtratoConta f;
        f.Button1Click();
        EXPECT_EQ(digitar.pendentes(), 0);
    }
    // One preview per stay in range order, so previas[2] is stay 30 and previas[3] is stay 31.
    EXPECT_EQ(previas.size(), 4);
    EXPECT_EQ(cobranca(30), QStringLiteral("150,00|S"));
    EXPECT_EQ(cobranca(31), QStringLiteral("240,00|S"));
    // Stay 31's first detail line shows the 240,00 just written to its row.
    EXPECT_EQ(detalhes(previas[3])[0][6].texto, QStringLiteral("240,00"));

    // Closed, the stay keeps what its check-out wrote, however late it prints.
    banco().executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'S', DATA_SAIDA = ?, HORA_SAIDA = '19:30:00' "
                                    "WHERE ID_WALK_IN = 30"),
                     {hoje});
    Relogio::definir(QDateTime(hoje, QTime(23, 0)));
    ExtratoConta::imprimirOculto(30, false);
    ASSERT_EQ(previas.size(), 5);
    // At 23:00 the open rule would count 9 hours past the initial two. The closed stay keeps
    // 150,00 anyway.
    EXPECT_EQ(cobranca(30), QStringLiteral("150,00|S"));
    EXPECT_EQ(detalhes(previas[4])[0][6].texto, QStringLiteral("150,00"));
}

TEST_F(Extrato, ComprovantePequenoNaTelaENaImpressora)
{
    // COMPROVANTE_PEQ turns the statement into the small receipt on both the printer and the
    // screen path.
    parametro(QStringLiteral("COMPROVANTE_PEQ"), QStringLiteral("S"));
    const qint64 id = estadiaComLinhas();
    // true sends the paper to the printer, so it appears in impressos and never in previas.
    ExtratoConta::imprimirOculto(id, true);
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_TRUE(previas.isEmpty());
    const Relatorio &r = impressos.first();
    // One page 62 mm wide at the left of the roll, as long as its lines.
    EXPECT_DOUBLE_EQ(r.tamanhoPagina().width(), ExtratoConta::kLarguraComprovante);
    // Margins in the QMarginsF order left, top, right, bottom.
    EXPECT_EQ(r.margens(), QMarginsF(0, 10, 5, 0));
    const QList<Relatorio::Pagina> pags = r.paginas();
    ASSERT_EQ(pags.size(), 1);
    // Page height equals the bottom of the single page's last band, so the page is exactly as long
    // as its content.
    EXPECT_DOUBLE_EQ(r.tamanhoPagina().height(), pags[0].bandas.constLast().topo + pags[0].bandas.constLast().altura);
    // Its own header: the company's lines, the title and the stay.
    EXPECT_EQ(pags[0].cabecalho,
              QStringList({u8("POUSADA D'ÁVILA"), QStringLiteral("RUA DAS FLORES, 10"), QStringLiteral("OURO PRETO-MG"),
                           QStringLiteral("(31)3333-4444 / (31)99999-0000"), QStringLiteral("Email: contato@pousada.com.br"),
                           QStringLiteral("Extrato de Conta"), QStringLiteral("(ENTRADA No. 12)")}));
    // Only these four text bands, in this order: the guest list and observations of the full
    // statement are absent.
    EXPECT_EQ(textos(r), QStringList({QStringLiteral("UH: 101"), QStringLiteral("Chegada: 09/03/2026  14:00:00"),
                                      QStringLiteral("Partida: 12/03/2026  11:45:00"), u8("Cliente: 7 - JOÃO D'ÁVILA")}));
    EXPECT_EQ(titulos(r), QStringList({u8("Descrição"), QStringLiteral("Quantidade"), QStringLiteral("Valor Unit. R$"),
                                       QStringLiteral("Valor Total R$")}));
    // Each line's description on its own row, its figures under it.
    QStringList linhas;
    for (const Relatorio::Banda &b : r.bandas())
        if (b.tipo == Relatorio::TipoBanda::Detalhe)
            linhas << b.texto + QLatin1Char('|') + b.celulas[0].texto + QLatin1Char('|') + b.celulas[1].texto
                          + QLatin1Char('|') + b.celulas[2].texto;
    // The receipt drops the comanda and fee columns, but each total still includes the fee: beer
    // 22,00, water 10,99.
    EXPECT_EQ(linhas, QStringList({u8("DIÁRIA (2 HÓSPEDE(S))|1|150,00|150,00"), QStringLiteral("CERVEJA LONG NECK|2|10,00|22,00"),
                                   u8("DIÁRIA (2 HÓSPEDE(S))|1|150,00|150,00"), u8("ÁGUA MINERAL|3|3,33|10,99")}));
    // The totals as label and value.
    const QMap<QString, QString> s = resumo(r);
    // 150,00 + 22,00 + 150,00 + 10,99 = 332,99. Unlike the full statement, the discount and
    // addition labels here are singular.
    EXPECT_EQ(s.value(QStringLiteral("SUBTOTAL R$")), QStringLiteral("332,99"));
    EXPECT_EQ(s.value(QStringLiteral("(-) Desconto R$")), QStringLiteral("5,00"));
    EXPECT_EQ(s.value(u8("(+) Acréscimo R$")), QStringLiteral("2,50"));
    EXPECT_EQ(s.value(QStringLiteral("VALOR TOTAL R$")), QStringLiteral("330,49"));
    // The fiscal note is the receipt's last band.
    EXPECT_EQ(r.bandas().constLast().texto, QStringLiteral("***  DOCUMENTO SEM VALOR FISCAL  ***"));

    // "Tela" previews the same receipt.
    ExtratoConta::imprimirOculto(id, false);
    // The screen path previews the same 62 mm page rather than the full statement.
    ASSERT_EQ(previas.size(), 1);
    EXPECT_DOUBLE_EQ(previas.first().tamanhoPagina().width(), ExtratoConta::kLarguraComprovante);
}

TEST_F(Extrato, ComprovantePequenoEmPdfCabeNaColuna)
{
    // A missing tool fails the test instead of skipping it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_FAIL() << "pdftotext (poppler-utils) não instalado: rode scripts/install-deps";
    Estadia e;
    e.fechada = false;
    const qint64 id = estadiaComLinhas(e);
    // Built straight from the open stay with the fixed clock, without any screen, so the title is
    // the pre-statement and the departure is 15:30.
    const auto x = ExtratoConta::montar(DM->Conexao, id, QString(), kAgora);
    ASSERT_TRUE(x.has_value());
    const Relatorio rel = ExtratoConta::relatorioComprovante(*x);
    // Written inside the fixture's folder.
    const QString arquivo = pasta() + QStringLiteral("/comprovante.pdf");
    RelatorioPintura::gravarPdf(rel, arquivo);
    // Runs the tool found on PATH, waits up to 30 seconds and returns its standard output as
    // UTF-8.
    auto executar = [](const QString &programa, const QStringList &args) {
        QProcess p;
        p.start(QStandardPaths::findExecutable(programa), args);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // One page of 62 mm by the receipt's own length.
    const QString info = executar(QStringLiteral("pdfinfo"), {arquivo});
    const QRegularExpressionMatch tam =
        QRegularExpression(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)")).match(info);
    ASSERT_TRUE(tam.hasMatch()) << info.toStdString();
    // 62 mm in points: 62 / 25.4 × 72 ≈ 175.75, allowing 1 pt of rounding.
    EXPECT_NEAR(tam.captured(1).toDouble(), 62 / 25.4 * 72, 1.0);
    EXPECT_NEAR(tam.captured(2).toDouble(), rel.tamanhoPagina().height() / 25.4 * 72, 1.0);
    // Exactly one page, so the receipt never breaks.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral(R"(Pages:\s+1\n)")))) << info.toStdString();

    // Read back line by line: every text whole, the totals as label and value.
    const QString texto = executar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // No ellipsis character means no text was cut short to fit the narrow column.
    EXPECT_FALSE(texto.contains(QChar(0x2026))) << texto.toStdString();
    QStringList linhas;
    // simplified() collapses the runs of spaces that -layout adds, so the rows match whatever the
    // column alignment is.
    for (const QString &l : texto.split(QLatin1Char('\n')))
        if (!l.simplified().isEmpty())
            linhas << l.simplified();
    for (const char *esperada :
         {"POUSADA D'ÁVILA", "OURO PRETO-MG", "Email: contato@pousada.com.br", "Pré-Extrato de Conta",
          "(ENTRADA No. 12)", "Partida: 12/03/2026 15:30:00", "Cliente: 7 - JOÃO D'ÁVILA", "Descrição",
          "Quantidade Valor Unit. R$ Valor Total R$", "CERVEJA LONG NECK", "2 10,00 22,00", "ÁGUA MINERAL",
          "3 3,33 10,99", "SUBTOTAL R$ 332,99", "(-) Desconto R$ 5,00", "(+) Acréscimo R$ 2,50",
          "VALOR TOTAL R$ 330,49", "*** OBRIGADO, VOLTE SEMPRE ***", "*** DOCUMENTO SEM VALOR FISCAL ***"})
        EXPECT_TRUE(linhas.contains(u8(esperada))) << esperada << "\n" << texto.toStdString();
    // The description's row comes right above its figures.
    const qsizetype cerveja = linhas.indexOf(QStringLiteral("CERVEJA LONG NECK"));
    ASSERT_GE(cerveja, 0);
    EXPECT_EQ(linhas.value(cerveja + 1), QStringLiteral("2 10,00 22,00"));
}

TEST_F(Extrato, TelaSemEntradaEscolhidaAvisaENaoRegistra)
{
    // A new form with no stay chosen.
    TFrmRelExtratoConta f;
    f.show();
    EXPECT_EQ(f.cbEntradas->lineEdit()->placeholderText(), ExtratoConta::kSelecione);
    // The click must show the "select" message and stop before any preview or log row.
    msg->esperar(ExtratoConta::kMsgSelecione);
    f.btnImprimir->click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_TRUE(previas.isEmpty());
    EXPECT_TRUE(logsExtrato().isEmpty());

    // A cancelled stay is refused instead of printing empty fields.
    Estadia e;
    estadiaComLinhas(e);
    // EXCLUIDO 'S' marks stay 12 as cancelled.
    banco().executar(QStringLiteral("UPDATE WALK_IN SET EXCLUIDO = 'S' WHERE ID_WALK_IN = 12"));
    // Chooses the cancelled stay; printing must now show kMsgCancelada instead of a paper.
    f.definirChave(12);
    msg->esperar(ExtratoConta::kMsgCancelada);
    f.btnImprimir->click();
    EXPECT_TRUE(previas.isEmpty());
    EXPECT_TRUE(logsExtrato().isEmpty());
}

TEST_F(Extrato, EntradaEConferenciaSempreNaTela)
{
    const qint64 id = estadiaComLinhas();
    // The item id is taken from RETURNING, not fixed.
    const qint64 toalha =
        banco().valor(QStringLiteral("INSERT INTO ITEM (DESCRICAO, ESTOQUE) VALUES ('TOALHA', 10) RETURNING ID_ITEM")).toLongLong();
    // Two rows of the same item are printed as one line with quantity 3.
    banco().executar(QStringLiteral("INSERT INTO ITEM_ENTRADA (ID_ENTRADA, ID_ITEM, QTD) VALUES (?, ?, 2)"), {id, toalha});
    banco().executar(QStringLiteral("INSERT INTO ITEM_ENTRADA (ID_ENTRADA, ID_ITEM, QTD) VALUES (?, ?, 1)"), {id, toalha});
    // The stay's minibar product: 4 beers at 9,50.
    banco().executar(QStringLiteral("INSERT INTO PS_ENTRADA (ID_ENTRADA, ID_P_S, QTD, VALOR) VALUES (?, 501, 4, 9.5)"), {id});

    TFrmRelExtratoConta f;
    f.definirChave(id);
    // The printer is chosen, yet both papers still land in previas and impressos stays empty.
    f.rbImpressora->setChecked(true);
    f.definirTipo(ExtratoConta::Tipo::Entrada);
    f.btnImprimirClick();
    f.definirTipo(ExtratoConta::Tipo::Conferencia);
    f.btnImprimirClick();
    EXPECT_TRUE(impressos.isEmpty());
    ASSERT_EQ(previas.size(), 2);

    const Relatorio &ent = previas[0];
    EXPECT_EQ(ent.titulo(), u8("Entrada de Hóspede"));
    // The entry paper is identified by the stay number; the conference paper below by the room
    // number.
    EXPECT_EQ(ent.linhaOpcoes(), QStringLiteral("(ENTRADA No. 12)"));
    const QList<QList<Relatorio::Celula>> li = detalhes(ent);
    ASSERT_EQ(li.size(), 2);
    EXPECT_EQ(li[0][0].texto + '|' + li[0][1].texto + '|' + li[0][2].texto + '|' + li[0][3].texto,
              QStringLiteral("APARTAMENTO|TOALHA|3|0,00"));
    EXPECT_EQ(li[1][0].texto + '|' + li[1][1].texto + '|' + li[1][2].texto + '|' + li[1][3].texto,
              QStringLiteral("FRIGOBAR|CERVEJA LONG NECK|4|9,50"));
    EXPECT_EQ(titulos(ent), QStringList({QString(), QStringLiteral("Local"), QStringLiteral("Item"),
                                         QStringLiteral("Quantidade"), u8("Valor Unitário R$")}));
    const QStringList t = textos(ent);
    EXPECT_TRUE(t.contains(u8("Valor da Diária: R$ 150,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("Caro Hóspede,")));
    EXPECT_TRUE(t.contains(u8("   - Quando do fechamento da conta, favor entregar os controles remotos na recepção.")));

    const Relatorio &conf = previas[1];
    EXPECT_EQ(conf.titulo(), u8("Extrato de Conferência"));
    EXPECT_EQ(conf.linhaOpcoes(), QStringLiteral("(UH No. 101)"));
    EXPECT_EQ(textos(conf).value(0), QStringLiteral("Itens Contidos (Apartamento e Frigobar)"));
    EXPECT_EQ(detalhes(conf).size(), 2);
    EXPECT_EQ(titulos(conf), QStringList({QString(), QStringLiteral("Local"), QStringLiteral("Item"),
                                          QStringLiteral("Quantidade")}));
    // One log row per paper, with its own type.
    EXPECT_EQ(logsExtrato(), (QStringList{u8("Impressão de Relatório|Extrato de Conta (12)\rTipo:Entrada"),
                                          u8("Impressão de Relatório|Extrato de Conta (12)\rTipo:Conferência")}));
}

TEST_F(Extrato, VariosExtratosImprimeAFaixaOuRecusa)
{
    // Three closed stays, 5, 6 and 7, for the range.
    for (qint64 k : {5, 6, 7}) {
        Estadia e;
        e.id = k;
        estadiaComLinhas(e);
    }
    DigitacoesRoteiro digitar;
    TFrmRelExtratoConta f;
    // The first prompt takes the start of the range and the second its end.
    digitar.esperar(ExtratoConta::kPerguntaInicial, QStringLiteral("5"))
        .esperar(ExtratoConta::kPerguntaFinal, QStringLiteral("7"));
    f.Button1Click();
    // Both prompts carry the same title and default to "0".
    ASSERT_EQ(digitar.mostrados().size(), 2);
    for (const Digitacao::Pedido &p : digitar.mostrados()) {
        EXPECT_EQ(p.titulo, QStringLiteral("Vários Extratos"));
        EXPECT_EQ(p.padrao, QStringLiteral("0"));
    }
    // One preview and one log row per stay in the range, in ascending order.
    EXPECT_EQ(previas.size(), 3);
    EXPECT_EQ(logsExtrato().size(), 3);
    EXPECT_EQ(logsExtrato().value(2), u8("Impressão de Relatório|Extrato de Conta (7)\rTipo:Saída"));

    struct Caso {
        const char *inicial, *final;
    } invertidas[] = {{"7", "5"}, {"0", "7"}, {"5", "0"}, {"cinco", "7"}};
    for (const Caso &c : invertidas) {
        SCOPED_TRACE(c.inicial);
        digitar.esperar(ExtratoConta::kPerguntaInicial, u8(c.inicial))
            .esperar(ExtratoConta::kPerguntaFinal, u8(c.final));
        msg->esperar(ExtratoConta::kMsgFaixa);
        f.Button1Click();
        EXPECT_EQ(msg->pendentes(), 0);
    }
    // Cancelling the first prompt prints nothing and asks nothing more.
    digitar.cancelar(ExtratoConta::kPerguntaInicial);
    f.Button1Click();
    EXPECT_EQ(digitar.pendentes(), 0);
    EXPECT_EQ(previas.size(), 3);
    EXPECT_EQ(logsExtrato().size(), 3);
}

TEST_F(Extrato, UmExtratoEmPdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_FAIL() << "pdftotext (poppler-utils) não instalado: rode scripts/install-deps";
    // Default closed stay 12, rendered as a full statement.
    const qint64 id = estadiaComLinhas();
    const auto x = ExtratoConta::montar(DM->Conexao, id, QString(), kAgora);
    ASSERT_TRUE(x.has_value());
    const QString arquivo = pasta() + QStringLiteral("/extrato.pdf");
    RelatorioPintura::gravarPdf(ExtratoConta::relatorioCompleto(*x, true), arquivo);
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // Checks the company line with its CNPJ, the line descriptions, the totals 332,99 and 330,49,
    // the fiscal note and the signature line.
    for (const char *esperado : {"Extrato de Conta", "(ENTRADA No. 12)", "POUSADA D'ÁVILA - CNPJ: 12.345.678/0001-95",
                                 "DIÁRIA (2 HÓSPEDE(S))", "ÁGUA MINERAL", "SUBTOTAL R$", "332,99", "VALOR TOTAL R$",
                                 "330,49", "*** DOCUMENTO SEM VALOR FISCAL ***",
                                 "Ass.: ________________________________________________"})
        EXPECT_TRUE(texto.contains(u8(esperado))) << esperado << "\n" << texto.toStdString();
    // The column titles once, right between the customer's block and the lines.
    const QRegularExpression titulos(QStringLiteral(
        R"(Data\s+Descrição\s+Comanda\s+Quantidade\s+Valor Unit\. R\$\s+Taxa Serv\.\(%\)\s+Valor Total R\$)"));
    const qsizetype emTitulos = texto.indexOf(titulos);
    ASSERT_GE(emTitulos, 0) << texto.toStdString();
    // The first and last matches coincide, so the title row appears only once in the document.
    EXPECT_EQ(texto.lastIndexOf(titulos), emTitulos);
    // The customer's block ends above the titles, and the first night line comes below them.
    EXPECT_LT(texto.indexOf(u8("Observações.....:")), emTitulos);
    EXPECT_GT(texto.indexOf(u8("DIÁRIA (2 HÓSPEDE(S))")), emTitulos);
}

TEST_F(Extrato, EnterImprimeEscFechaESmsRecebeAEstadia)
{
    // Stay 12 exists, so typing its number selects it.
    estadiaComLinhas();
    TFrmRelExtratoConta f;
    f.show();
    ativar(&f);
    // Typing 12 and pressing Return prints at once; focus then returns to the combo for the next
    // number.
    f.cbEntradas->setEditText(QStringLiteral("12"));
    tecla(f.cbEntradas->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(previas.size(), 1);
    EXPECT_EQ(focado(), f.cbEntradas);

    // The farewell of the SMS screen is proposed for the chosen stay.
    QString proposta;
    // The SMS form is intercepted: FormShow fills the message for the chosen stay, it is read, and
    // the form is answered with Rejected.
    Telas::interceptar<TFrmEnvioSMS>([&](TFrmEnvioSMS *s) {
        s->FormShow();
        proposta = s->MemoMensagem->toPlainText();
        return int(QDialog::Rejected);
    });
    f.JvXPButton7->click();
    EXPECT_TRUE(proposta.startsWith(QStringLiteral("Como é triste a despedida"))) << proposta.toStdString();
    // The customer appears in the message as "João", not in the upper case stored in the database.
    EXPECT_TRUE(proposta.contains(QStringLiteral("João"))) << proposta.toStdString();

    // Escape in the combo hides the form.
    tecla(f.cbEntradas->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}
