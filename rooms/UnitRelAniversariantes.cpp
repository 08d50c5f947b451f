/*
 * Shows the birthday report. The dialog collects either a "dd/MM" day or a month, plus optional
 * e-mail and telephone requirements, and filtro() packs them into a Filtro. btnImprimirClick
 * passes that Filtro to linhas(), which builds and runs one parameterized query over CLIENTE, then
 * to relatorio(), which lays the rows out, and last to RelatorioPintura::exibir for preview.
 * rbDiaClick and rbMesClick keep the two modes exclusive by enabling one input and resetting the
 * other.
 */
#include "rooms/UnitRelAniversariantes.h"

#include "base/Aniversario.h"
#include "base/CabecalhoTela.h"
#include "base/RelatorioPintura.h"
#include "base/Relogio.h"
#include "base/Telas.h"
#include "base/TelaEdicao.h"
#include "base/UnitLog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Starts null; abrirRelAniversariantes hands it to Telas::abrir.
TFrmRelAniversariantes *FrmRelAniversariantes = nullptr;

namespace RelAniversariantes {

const QStringList &meses()
{
    // The leading entry puts every month at the index equal to its number, so filtro() can use the
    // box's current index as the month and rbMesClick can select today's month directly; index 3,
    // for example, is March. The list is built once, on first call.
    static const QStringList m{kSelecioneMes,
                               QStringLiteral("J A N E I R O"),
                               QStringLiteral("F E V E R E I R O"),
                               QStringLiteral("M A R Ç O"),
                               QStringLiteral("A B R I L"),
                               QStringLiteral("M A I O"),
                               QStringLiteral("J U N H O"),
                               QStringLiteral("J U L H O"),
                               QStringLiteral("A G O S T O"),
                               QStringLiteral("S E T E M B R O"),
                               QStringLiteral("O U T U B R O"),
                               QStringLiteral("N O V E M B R O"),
                               QStringLiteral("D E Z E M B R O")};
    return m;
}

QString linhaOpcao(const Filtro &f)
{
    // Day mode shows the field text as displayed, mask blanks included, e.g. "(Dia: 05/03)".
    return f.porMes ? QStringLiteral("(Mês: ") + f.textoMes + QLatin1Char(')')
                    : QStringLiteral("(Dia: ") + f.dia + QLatin1Char(')');
}

QString textoLog(const Filtro &f)
{
    // Uses the month box's text whatever the mode.
    return QStringLiteral("Relatório de Aniversariantes (") + f.textoMes + QLatin1Char(')');
}

QList<Aniversariante> linhas(const Filtro &f)
{
    // The first placeholder excludes one fixed birth date and the second is the month; the day
    // condition, when added, comes after them, so values must be appended to v in this same order.
    // DIA is the fourth column and drives ORDER BY 4.
    QString sql = QStringLiteral(
        "SELECT ID_CLIENTE, NOME, DATA_NASC, EXTRACT(DAY FROM DATA_NASC) AS DIA, EMAIL, FONE_1, FAX FROM CLIENTE "
        "WHERE ID_CLIENTE NOT IN (SELECT ID_CLIENTE FROM ANULACAO) AND DATA_NASC <> ? "
        "AND EXTRACT(MONTH FROM DATA_NASC) = ?");
    Valores v{QDate(1900, 1, 1)};
    if (f.porMes) {
        // A month index of 0 (none chosen) matches no row, since an extracted month is always 1 to
        // 12.
        v << f.mes;
    } else {
        // "dd/MM": an incomplete day field finds nothing
        bool okDia = false, okMes = false;
        // The mask fixes the day at offset 0 and the month at offset 3, with blanks shown as
        // spaces: " 5/03" gives day 5 and month 3, while "05/  " fails the month parse and the
        // report comes out empty without touching the database.
        const int dia = f.dia.mid(0, 2).trimmed().toInt(&okDia);
        const int mes = f.dia.mid(3, 2).trimmed().toInt(&okMes);
        if (!okDia || !okMes)
            return {};
        v << mes;
        // A year of 0 falls back to the current year. Both returned days fill the IN list; when
        // they are equal only that one day matches.
        const auto [d1, d2] = diasDeAniversario(dia, mes, f.ano > 0 ? f.ano : Relogio::hoje().year());
        sql += QStringLiteral(" AND EXTRACT(DAY FROM DATA_NASC) IN (?, ?)");
        v << d1 << d2;
    }
    // A NULL e-mail fails this test as well, because a comparison with NULL is never true in SQL.
    if (f.comEmail)
        sql += QStringLiteral(" AND EMAIL <> ''");
    if (f.comTelefone)
        sql += QStringLiteral(" AND (FONE_1 <> '' OR FAX <> '')");
    // Ordinal 4 is DIA, so rows come by day of month and then by name.
    sql += QStringLiteral(" ORDER BY 4, NOME");
    QList<Aniversariante> r;
    // The phones are always joined with " / ", so a customer with only FONE_1 shows e.g.
    // "3333-0000 / ".
    for (const Linha &l : DM->Conexao.lerTodas(sql, v))
        r.append({l.texto(QStringLiteral("NOME")), int(l.inteiro(QStringLiteral("DIA"))),
                  l.texto(QStringLiteral("EMAIL")),
                  l.texto(QStringLiteral("FONE_1")) + QStringLiteral(" / ") + l.texto(QStringLiteral("FAX"))});
    return r;
}

Relatorio relatorio(const Filtro &f, const QList<Aniversariante> &linhas)
{
    Relatorio rel(kTitulo);
    const QString opcao = linhaOpcao(f);
    // Drops the first and last character of the option line, turning "(Mês: M A R Ç O)" into "Mês:
    // M A R Ç O".
    rel.opcoes(opcao.mid(1, opcao.size() - 2));
    rel.coluna(QStringLiteral("NOME"), 40);
    rel.coluna(QStringLiteral("DIA"), 6, Relatorio::Tipo::Texto, false, Relatorio::Alinhamento::Centro);
    rel.coluna(QStringLiteral("EMAIL"), 30);
    rel.coluna(QStringLiteral("FONES"), 24);
    for (const Aniversariante &a : linhas)
        rel.linha({a.nome, QString::number(a.dia), a.email, a.fones});
    // The total is the number of rows passed in, one per customer.
    rel.resumo(QStringLiteral("TOTAL DE ANIVERSARIANTES:"), qint64(linhas.size()));
    return rel;
}

} // namespace RelAniversariantes

TFrmRelAniversariantes::TFrmRelAniversariantes(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Aniversariantes"));
    auto *layout = new QVBoxLayout(this);
    imgCabecalho = criarCabecalhoTela(this);
    imgCabecalho->setPixmap(imagemPadrao());
    layout->addWidget(imgCabecalho);

    auto *grupo = new QGroupBox(QStringLiteral("Dia / Mes:"), this);
    auto *g = new QGridLayout(grupo);
    rbDia = new QRadioButton(QStringLiteral("Dia"), grupo);
    rbMes = new QRadioButton(QStringLiteral("Mês"), grupo);
    edtDia = new QLineEdit(grupo);
    edtDia->setObjectName(QStringLiteral("edtDia"));
    // Every position is optional and a blank shows as a space, which is why linhas() trims each
    // two-character piece before parsing.
    edtDia->setInputMask(QStringLiteral("99/99; "));
    edtDia->setMaximumWidth(80);
    cbMes = new QComboBox(grupo);
    cbMes->setObjectName(QStringLiteral("cbMes"));
    cbMes->addItems(RelAniversariantes::meses());
    cbMes->setMinimumWidth(240);
    chkEmail = new QCheckBox(QStringLiteral("Com Email"), grupo);
    chkTelefone = new QCheckBox(QStringLiteral("Com Telefone"), grupo);
    g->addWidget(rbDia, 0, 0);
    g->addWidget(edtDia, 0, 1);
    g->addWidget(rbMes, 1, 0);
    g->addWidget(cbMes, 1, 1);
    g->addWidget(chkEmail, 2, 0);
    g->addWidget(chkTelefone, 2, 1);
    layout->addWidget(grupo);

    auto *botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setToolTip(QStringLiteral("Imprimir"));
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setToolTip(QStringLiteral("Sair"));
    // With auto-default off, neither button becomes the default when focused, so Enter in the day
    // field neither prints nor closes.
    btnImprimir->setAutoDefault(false);
    btnSair->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnSair);
    layout->addLayout(botoes);

    connect(rbDia, &QRadioButton::clicked, this, &TFrmRelAniversariantes::rbDiaClick);
    connect(rbMes, &QRadioButton::clicked, this, &TFrmRelAniversariantes::rbMesClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TFrmRelAniversariantes::btnImprimirClick);
    connect(btnSair, &QPushButton::clicked, this, &TFrmRelAniversariantes::btnSairClick);
    // setChecked does not emit clicked, so the slot is run by hand to put the widgets in day mode.
    rbDia->setChecked(true);
    rbDiaClick();
    AcaoAtual(RelAniversariantes::kTitulo);
}

void TFrmRelAniversariantes::rbDiaClick()
{
    // Index 0 is the "select" entry, so a later switch to month mode starts from a clear box.
    cbMes->setCurrentIndex(0);
    cbMes->setEnabled(false);
    edtDia->setEnabled(true);
    edtDia->setText(Relogio::hoje().toString(QStringLiteral("dd/MM")));
    edtDia->setFocus();
}

void TFrmRelAniversariantes::rbMesClick()
{
    edtDia->clear();
    edtDia->setEnabled(false);
    cbMes->setEnabled(true);
    // Relies on the month list layout: month 1 to 12 is also the box index.
    cbMes->setCurrentIndex(Relogio::hoje().month());
    cbMes->setFocus();
}

RelAniversariantes::Filtro TFrmRelAniversariantes::filtro() const
{
    RelAniversariantes::Filtro f;
    f.porMes = rbMes->isChecked();
    f.mes = cbMes->currentIndex();
    // displayText keeps the separator and the blanks, so day and month stay at offsets 0 and 3 as
    // linhas() expects.
    f.dia = edtDia->displayText();
    // Always the current year here; linhas() reads it only in day mode.
    f.ano = Relogio::hoje().year();
    f.textoMes = cbMes->currentText();
    f.comEmail = chkEmail->isChecked();
    f.comTelefone = chkTelefone->isChecked();
    return f;
}

void TFrmRelAniversariantes::btnImprimirClick()
{
    const RelAniversariantes::Filtro f = filtro();
    // The query runs anew on each click, so the preview reflects the data at that moment.
    const Relatorio rel = RelAniversariantes::relatorio(f, RelAniversariantes::linhas(f));
    RelatorioPintura::exibir(rel, RelAniversariantes::textoLog(f), RelatorioPintura::Destino::Visualizar, {}, this);
}

// Closes the dialog with a rejected result.
void TFrmRelAniversariantes::btnSairClick() { reject(); }

void abrirRelAniversariantes(QWidget *parent)
{
    Telas::abrir<TFrmRelAniversariantes>(FrmRelAniversariantes, parent);
}
