/*
 * Lists guests who have not been discharged, with their entry and unit number, in a TelaLista
 * grid. The constructor gives the list its query, columns and key, plus a name filter built on
 * kSqlBusca. The Buscar and x buttons are added to the filter panel and wired to the list's buscar
 * and esconderFiltro. Filtros resets the filter and shows the panel, and Ctrl+X triggers Sair.
 */
#include "rooms/UnitHospedes.h"
#include "base/CabecalhoTela.h"
#include "base/FluxoLista.h"
#include "base/Telas.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QLayout>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TFrmHospedes *FrmHospedes = nullptr;

namespace Hospedes {

// Joins each guest to its walk-in by ID_ENTRADA and to the walk-in's unit. It keeps only rows
// where both the walk-in and the guest have BAIXA 'N'. Sorting by ID after the name keeps guests
// with the same name in a fixed order.
const QString kSqlLista = QStringLiteral(
    "SELECT H.ID_HOSPEDE, H.NOME, H.ID_ENTRADA, H.BAIXA, W.ID_UH, UH.NUMERO FROM HOSPEDE H "
    "JOIN WALK_IN W ON W.ID_WALK_IN = H.ID_ENTRADA JOIN UH ON UH.ID_UH = W.ID_UH "
    "WHERE W.BAIXA = 'N' AND H.BAIXA = 'N' ORDER BY H.NOME, H.ID_HOSPEDE");

// %1 takes the filter's condition. Unlike kSqlLista, there is no W.BAIXA test, so a search reaches
// guests of every walk-in whose own BAIXA is 'N'.
const QString kSqlBusca = QStringLiteral(
    "SELECT H.ID_HOSPEDE, H.NOME, H.ID_ENTRADA, H.BAIXA, W.ID_UH, UH.NUMERO FROM HOSPEDE H "
    "JOIN WALK_IN W ON W.ID_WALK_IN = H.ID_ENTRADA JOIN UH ON UH.ID_UH = W.ID_UH "
    "WHERE H.BAIXA = 'N' AND %1 ORDER BY H.NOME, H.ID_HOSPEDE");

} // namespace Hospedes

TFrmHospedes::TFrmHospedes(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Hóspedes"));
    resize(820, 520);
    auto *layout = new QVBoxLayout(this);
    imgCabecalho = criarCabecalhoTela(this);
    layout->addWidget(imgCabecalho);

    lista = new TelaLista(this);
    dbgHospedes = lista->grade();
    dbgHospedes->setObjectName(QStringLiteral("dbgHospedes"));
    lista->definirConsulta(Hospedes::kSqlLista);
    lista->definirColunas({{QStringLiteral("ID_HOSPEDE"), QStringLiteral("Código"), FormatoColuna::Texto, 70},
                           {QStringLiteral("NOME"), QStringLiteral("Nome"), FormatoColuna::Texto, 380},
                           {QStringLiteral("ID_ENTRADA"), QStringLiteral("Cód. Entrada"), FormatoColuna::Texto, 100},
                           {QStringLiteral("NUMERO"), QStringLiteral("Número UH"), FormatoColuna::Texto, 90}});
    // Rows are identified by ID_HOSPEDE, the first column.
    lista->definirChave(QStringLiteral("ID_HOSPEDE"));
    lista->definirAcaoAtual(QStringLiteral("Hóspedes"));
    FiltroLista filtro;
    filtro.modelo = Hospedes::kSqlBusca;
    // The filter's only option searches the H.NOME column under the label Nome.
    filtro.opcoes = {{QStringLiteral("Nome"), QStringLiteral("H.NOME")}};
    filtro.maximo = 90;
    // An empty text lists the present ones of every stay, as any search does.
    filtro.buscaVazia = true;
    QGroupBox *painel = lista->configurarFiltro(filtro);
    btnBuscar = new QToolButton(painel);
    btnBuscar->setText(QStringLiteral("Buscar"));
    lblFechar = new QToolButton(painel);
    lblFechar->setText(QStringLiteral("x"));
    lblFechar->setToolTip(QStringLiteral("Fechar Consulta"));
    lblFechar->setAutoRaise(true);
    // Buscar and x go on the panel's own layout, after the panel's own widgets.
    painel->layout()->addWidget(btnBuscar);
    painel->layout()->addWidget(lblFechar);
    connect(btnBuscar, &QToolButton::clicked, lista, &TelaLista::buscar);
    connect(lblFechar, &QToolButton::clicked, lista, &TelaLista::esconderFiltro);
    layout->addWidget(painel);
    layout->addWidget(dbgHospedes, 1);

    auto *botoes = new QHBoxLayout;
    btnFiltros = new QPushButton(QStringLiteral("Filtros"), this);
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    for (QPushButton *b : {btnFiltros, btnSair}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    // Ctrl+X is bound to btnSair.
    lista->criarAtalhos({{QStringLiteral("|| Sair - (Ctrl + X) ||"), QKeySequence(Qt::CTRL | Qt::Key_X), {}, btnSair}});
    connect(btnFiltros, &QPushButton::clicked, this, &TFrmHospedes::btnFiltrosClick);
    connect(btnSair, &QPushButton::clicked, this, &TFrmHospedes::btnSairClick);
    FluxoLista::abrirAoMostrar(lista);
}

void TFrmHospedes::btnFiltrosClick()
{
    // Picks the first, and only, option and clears the text, so the panel opens on a fresh name
    // search each time.
    lista->opcoesFiltro().first()->setChecked(true);
    lista->edtFiltro()->clear();
    lista->mostrarFiltro();
}

void TFrmHospedes::btnSairClick() { reject(); }

void abrirHospedes(QWidget *parent) { Telas::abrir<TFrmHospedes>(FrmHospedes, parent); }
