/*
 * Prints customer cards. Six exclusive options, a customer chooser and a date range feed filtro(),
 * which builds a Filtro; linhas() turns it into one query over CLIENTE, joined to WALK_IN for the
 * stay-period option, and relatorio() lays each returned row out as a card of label/value pairs in
 * four columns, ending with a count. opcaoClick enables only the inputs the checked option uses,
 * and Enter on the chooser prints just as the button does.
 */
#include "rooms/UnitRelClientes.h"

#include "base/CabecalhoTela.h"
#include "base/Mensagem.h"
#include "base/Relogio.h"
#include "base/Telas.h"
#include "base/TelaEdicao.h"
#include "base/UnitLog.h"
#include "base/RelatorioPintura.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

// Starts null; abrirRelClientes hands it to Telas::abrir.
TFrmRelClientes *FrmRelClientes = nullptr;

namespace RelClientes {

QString linhaOpcao(const Filtro &f)
{
    switch (f.opcao) {
    // The general option echoes the chooser's text: the picked customer's name or kTodos.
    case Opcao::Geral: return QLatin1Char('(') + f.textoEscolha + QLatin1Char(')');
    case Opcao::Restricao: return QStringLiteral("(Apenas Clientes com Restrição)");
    case Opcao::Negativados: return QStringLiteral("(Apenas Clientes com Negativação)");
    case Opcao::Fisicas: return QStringLiteral("(Apenas Pessoas Físicas)");
    case Opcao::Juridicas: return QStringLiteral("(Apenas Pessoas Jurídicas)");
    case Opcao::Periodo:
        return QStringLiteral("(Apenas Hospedados no Período de ") + f.de.toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral(" até ") + f.ate.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(')');
    }
    // Reached only for a value outside the enumeration.
    return {};
}

// textoEscolha is empty when the chooser has no current item, as after the restriction or
// negativation options, giving "Relatório de Clientes ()".
QString textoLog(const Filtro &f) { return QStringLiteral("Relatório de Clientes (") + f.textoEscolha + QLatin1Char(')'); }

QList<Linha> linhas(const Filtro &f)
{
    QStringList condicoes;
    Valores v;
    QString sql;
    // Besides the three date tests, any stay still open (BAIXA = 'N') qualifies whatever its
    // dates, and a deleted stay never does.
    if (f.opcao == Opcao::Periodo) {
        // a stay whose customer no longer exists prints no empty card; a
        // stay that arrived before the period and left after it was hosted
        // in it too
        sql = QStringLiteral(
            "SELECT C.* FROM CLIENTE C JOIN WALK_IN W ON C.ID_CLIENTE = W.ID_CLIENTE "
            "WHERE ((W.DATA_ENTRADA >= ? AND W.DATA_ENTRADA <= ?) OR (W.DATA_SAIDA >= ? AND W.DATA_SAIDA <= ?) "
            "OR (W.DATA_ENTRADA < ? AND W.DATA_SAIDA > ?) OR W.BAIXA = 'N') AND W.EXCLUIDO = 'N'");
        // Six values for six placeholders, as pairs of period start and end, matching the three
        // date tests in order.
        v << f.de << f.ate << f.de << f.ate << f.de << f.ate;
    } else {
        // "1 = 1" lets every later condition start with AND, whichever branch built the query.
        sql = QStringLiteral("SELECT C.* FROM CLIENTE C WHERE 1 = 1");
    }
    // A picked customer replaces the option's own condition. opcaoClick resets the chooser only
    // for the restriction and negativation options, so a customer picked under Geral still narrows
    // the physical, legal and period reports to that one customer.
    if (f.idCliente > 0) {
        sql += QStringLiteral(" AND C.ID_CLIENTE = ?");
        v << f.idCliente;
    } else {
        switch (f.opcao) {
        // EXCLUIDO codes: 'R' for restriction, 'S' for negativation.
        case Opcao::Restricao: sql += QStringLiteral(" AND C.EXCLUIDO = 'R'"); break;
        case Opcao::Negativados: sql += QStringLiteral(" AND C.EXCLUIDO = 'S'"); break;
        case Opcao::Fisicas: sql += QStringLiteral(" AND C.TIPO_PESSOA = 'F'"); break;
        case Opcao::Juridicas: sql += QStringLiteral(" AND C.TIPO_PESSOA = 'J'"); break;
        default: break;
        }
    }
    // The key breaks ties between equal names, so the order is fixed.
    sql += QStringLiteral(" ORDER BY C.NOME, C.ID_CLIENTE");
    return DM->Conexao.lerTodas(sql, v);
}

// The fourteen pairs come in a fixed order that relatorio() addresses by position 0 to 13;
// inserting or moving a pair shifts every card's layout.
QList<QPair<QString, QString>> cartao(const Linha &c)
{
    // The dots in the labels are part of the printed text.
    auto t = [&](const char *col) { return c.texto(QString::fromLatin1(col)); };
    return {
        {QStringLiteral("NOME...................:"), t("NOME")},
        {QStringLiteral("CNPJ / CPF..........:"), t("CNPJ_CPF")},
        {QStringLiteral("RG / INSCRIÇÃO ESTADUAL:"), t("RG_INSC_EST")},
        {QStringLiteral("UF:"), t("ESTADO")},
        {QStringLiteral("ENDEREÇO...........:"), t("ENDERECO")},
        {QStringLiteral("CIDADE:"), t("CIDADE")},
        {QStringLiteral("BAIRRO:"), t("BAIRRO")},
        {QStringLiteral("CEP:"), t("CEP")},
        {QStringLiteral("CONTATO.............:"), t("CONTATO")},
        {QStringLiteral("FONE:"), t("FONE_1")},
        {QStringLiteral("FAX:"), t("FAX")},
        {QStringLiteral("OBSERVAÇÕES.....:"), t("OBSERVACAO")},
        {QStringLiteral("EMAIL...................:"), t("EMAIL")},
        {QStringLiteral("MOTIVO................:"), t("MOTIVO")},
    };
}

Relatorio relatorio(const Filtro &f, const QList<Linha> &linhas)
{
    Relatorio rel(kTitulo);
    const QString opcao = linhaOpcao(f);
    // the frame puts the option line between its own brackets
    rel.opcoes(opcao.mid(1, opcao.size() - 2));
    // Four unnamed columns: label, value, label, value, 18, 32, 18 and 32 wide.
    rel.coluna(QString(), 18);
    rel.coluna(QString(), 32);
    rel.coluna(QString(), 18);
    rel.coluna(QString(), 32);
    for (const Linha &c : linhas) {
        const QList<QPair<QString, QString>> k = cartao(c);
        // NOME | CNPJ / CPF, RG | UF, ENDEREÇO | CIDADE, BAIRRO | CEP,
        // CONTATO | FONE, FAX | EMAIL, OBSERVAÇÕES, MOTIVO
        auto par = [&](int a, int b) {
            // A negative b leaves the right-hand label and value blank, for a field printed alone.
            rel.linha({k[a].first, k[a].second, b < 0 ? QString() : k[b].first, b < 0 ? QString() : k[b].second});
        };
        par(0, 1);
        par(2, 3);
        par(4, 5);
        par(6, 7);
        par(8, 9);
        // The indexes refer to cartao()'s order, so FAX sits beside EMAIL and the observations
        // take a row of their own.
        par(10, 12);
        par(11, -1);
        // the reason may hold several lines
        const QStringList motivo = k[13].second.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
        for (int i = 0; i < motivo.size(); ++i)
            rel.linha({i == 0 ? k[13].first : QString(), motivo[i], QString(), QString()});
        // An empty text line separates one card from the next.
        rel.texto(QString());
    }
    // Counts the rows returned, one per card.
    rel.resumo(QStringLiteral("TOTAL DE CLIENTES:"), qint64(linhas.size()));
    return rel;
}

} // namespace RelClientes

TFrmRelClientes::TFrmRelClientes(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Relatório - Clientes"));
    auto *layout = new QVBoxLayout(this);
    imgCabecalho = criarCabecalhoTela(this);
    imgCabecalho->setPixmap(imagemPadrao());
    layout->addWidget(imgCabecalho);

    auto *grupo = new QGroupBox(QStringLiteral(" Opções: "), this);
    auto *g = new QGridLayout(grupo);
    rbGeral = new QRadioButton(QStringLiteral("Geral"), grupo);
    rbRestricao = new QRadioButton(QStringLiteral("Apenas com Restrição"), grupo);
    rbNegativados = new QRadioButton(QStringLiteral("Apenas Negativados"), grupo);
    rbFisicas = new QRadioButton(QStringLiteral("Apenas Pessoas Físicas"), grupo);
    rbJuridicas = new QRadioButton(QStringLiteral("Apenas Pessoas Jurídicas"), grupo);
    rbPeriodo = new QRadioButton(QStringLiteral("Apenas Hospedados no Período de "), grupo);
    cbClientes = new QComboBox(grupo);
    cbClientes->setObjectName(QStringLiteral("cbClientes"));
    cbClientes->setMinimumWidth(360);
    // Both dates start at today and stay disabled until the period option is checked.
    edtData1 = new QDateEdit(Relogio::hoje(), grupo);
    edtData2 = new QDateEdit(Relogio::hoje(), grupo);
    for (QDateEdit *d : {edtData1, edtData2}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        d->setEnabled(false);
    }
    g->addWidget(rbGeral, 0, 0);
    g->addWidget(cbClientes, 0, 1, 1, 3);
    g->addWidget(rbRestricao, 1, 0);
    g->addWidget(rbNegativados, 2, 0);
    g->addWidget(rbFisicas, 3, 0);
    g->addWidget(rbJuridicas, 4, 0);
    g->addWidget(rbPeriodo, 5, 0);
    g->addWidget(edtData1, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("até"), grupo), 5, 2);
    g->addWidget(edtData2, 5, 3);
    layout->addWidget(grupo);

    // the choice lists key and name; the box shows the name
    auto *modelo = new QStandardItemModel(0, 2, cbClientes);
    // Column 0 holds the key with a trailing "/", column 1 the name; row 0 pairs an empty key with
    // kTodos, so index 0 means every customer. The list is read once, when the dialog is built.
    modelo->appendRow({new QStandardItem(QString()), new QStandardItem(RelClientes::kTodos)});
    for (const Linha &c : DM->Conexao.lerTodas(QStringLiteral("SELECT ID_CLIENTE, NOME FROM CLIENTE ORDER BY NOME")))
        modelo->appendRow({new QStandardItem(c.texto(QStringLiteral("ID_CLIENTE")) + QLatin1Char('/')),
                           new QStandardItem(c.texto(QStringLiteral("NOME")))});
    auto *vista = new QTableView(cbClientes);
    vista->horizontalHeader()->hide();
    vista->verticalHeader()->hide();
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->horizontalHeader()->setStretchLastSection(true);
    // The popup is a table so both columns show: the key in a 70-pixel column and the name
    // stretched over the rest.
    vista->setColumnWidth(0, 70);
    cbClientes->setModel(modelo);
    cbClientes->setView(vista);
    // The closed box displays only the name column, while filtro() reads the key from column 0 of
    // the same row.
    cbClientes->setModelColumn(1);
    cbClientes->setCurrentIndex(0);
    // Lets eventFilter catch Enter on the chooser.
    cbClientes->installEventFilter(this);

    auto *botoes = new QHBoxLayout;
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setToolTip(QStringLiteral("Imprimir"));
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setToolTip(QStringLiteral("Sair"));
    btnImprimir->setAutoDefault(false);
    btnSair->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnSair);
    layout->addLayout(botoes);

    for (QRadioButton *r : {rbGeral, rbRestricao, rbNegativados, rbFisicas, rbJuridicas, rbPeriodo})
        connect(r, &QRadioButton::clicked, this, &TFrmRelClientes::opcaoClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TFrmRelClientes::btnImprimirClick);
    connect(btnSair, &QPushButton::clicked, this, &TFrmRelClientes::btnSairClick);
    // setChecked does not emit clicked, so opcaoClick runs by hand for the initial state.
    rbGeral->setChecked(true);
    opcaoClick();
    AcaoAtual(RelClientes::kTitulo);
}

void TFrmRelClientes::opcaoClick()
{
    const bool geral = rbGeral->isChecked();
    cbClientes->setEnabled(geral);
    const bool periodo = rbPeriodo->isChecked();
    edtData1->setEnabled(periodo);
    edtData2->setEnabled(periodo);
    // Setting the chooser to -1 drops any picked customer, so these two options list by their own
    // condition.
    if (rbRestricao->isChecked() || rbNegativados->isChecked())
        cbClientes->setCurrentIndex(-1);
    if (geral)
        cbClientes->setFocus();
    else if (periodo)
        edtData1->setFocus();
}

RelClientes::Filtro TFrmRelClientes::filtro() const
{
    RelClientes::Filtro f;
    // Geral is the fallback when no other button is checked.
    f.opcao = rbRestricao->isChecked()     ? RelClientes::Opcao::Restricao
              : rbNegativados->isChecked() ? RelClientes::Opcao::Negativados
              : rbFisicas->isChecked()     ? RelClientes::Opcao::Fisicas
              : rbJuridicas->isChecked()   ? RelClientes::Opcao::Juridicas
              : rbPeriodo->isChecked()     ? RelClientes::Opcao::Periodo
                                           : RelClientes::Opcao::Geral;
    const int i = cbClientes->currentIndex();
    // An index of -1 leaves the text empty; row 0 gives the kTodos text without a key.
    f.textoEscolha = i < 0 ? QString() : cbClientes->currentText();
    if (i > 0)
        f.idCliente = cbClientes->model()->index(i, 0).data().toString().chopped(1).toLongLong();
    f.de = edtData1->date();
    f.ate = edtData2->date();
    return f;
}

bool TFrmRelClientes::eventFilter(QObject *o, QEvent *e)
{
    // Only key presses sent to the chooser itself are caught; Enter or Return prints and is
    // consumed, so the box does not act on it as well.
    if (o == cbClientes && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            btnImprimirClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFrmRelClientes::btnImprimirClick()
{
    const RelClientes::Filtro f = filtro();
    // Queries anew on each print.
    const Relatorio rel = RelClientes::relatorio(f, RelClientes::linhas(f));
    RelatorioPintura::exibir(rel, RelClientes::textoLog(f), RelatorioPintura::Destino::Visualizar, {}, this);
}

void TFrmRelClientes::btnSairClick() { reject(); }

void abrirRelClientes(QWidget *parent) { Telas::abrir<TFrmRelClientes>(FrmRelClientes, parent); }
