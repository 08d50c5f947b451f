/*
 * Builds the modal vehicle list: a grid of vehicles not written off whose stay is also still open,
 * a plate-only search panel, and Filtros/Sair buttons. TelaLista holds the grid, the statement,
 * the columns and the filter panel. This dialog only adds its own buttons and wires them to
 * TelaLista's buscar, esconderFiltro and mostrarFiltro. FluxoLista::abrirAoMostrar ties the
 * opening of the statement to the dialog being shown.
 */
#include "stays/UnitVeiculos.h"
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

// Single instance slot that abrirVeiculos hands to Telas::abrir; null while no vehicle list
// exists.
TFrmVeiculos *FrmVeiculos = nullptr;

namespace Veiculos {

// Default statement: both the vehicle (V.BAIXA) and its stay (W.BAIXA) must be open, and the LEFT
// JOIN keeps vehicles whose stay has no UH, with NUMERO then null.
const QString kSqlLista = QStringLiteral(
    "SELECT V.ID_VEICULO, V.MODELO, V.PLACA, V.ID_ENTRADA, V.BAIXA, W.ID_UH, UH.NUMERO FROM VEICULO V "
    "JOIN WALK_IN W ON W.ID_WALK_IN = V.ID_ENTRADA LEFT JOIN UH ON UH.ID_UH = W.ID_UH "
    "WHERE W.BAIXA = 'N' AND V.BAIXA = 'N' ORDER BY V.MODELO, V.ID_VEICULO");

// Search statement: %1 is left for the search condition, and only V.BAIXA is required, so a search
// also reaches vehicles whose stay is already closed.
const QString kSqlBusca = QStringLiteral(
    "SELECT V.ID_VEICULO, V.MODELO, V.PLACA, V.ID_ENTRADA, V.BAIXA, W.ID_UH, UH.NUMERO FROM VEICULO V "
    "JOIN WALK_IN W ON W.ID_WALK_IN = V.ID_ENTRADA LEFT JOIN UH ON UH.ID_UH = W.ID_UH "
    "WHERE V.BAIXA = 'N' AND %1 ORDER BY V.MODELO, V.ID_VEICULO");

} // namespace Veiculos

TFrmVeiculos::TFrmVeiculos(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Veículos"));
    resize(820, 520);
    auto *layout = new QVBoxLayout(this);
    imgCabecalho = criarCabecalhoTela(this);
    layout->addWidget(imgCabecalho);

    lista = new TelaLista(this);
    // The grid belongs to TelaLista; the dialog only keeps a pointer to it so it can lay it out
    // below the filter panel.
    dbgVeiculos = lista->grade();
    dbgVeiculos->setObjectName(QStringLiteral("dbgVeiculos"));
    lista->definirConsulta(Veiculos::kSqlLista);
    lista->definirColunas({{QStringLiteral("ID_VEICULO"), QStringLiteral("Código"), FormatoColuna::Texto, 70},
                           {QStringLiteral("MODELO"), QStringLiteral("Modelo"), FormatoColuna::Texto, 260},
                           {QStringLiteral("PLACA"), QStringLiteral("Placa"), FormatoColuna::Texto, 110},
                           {QStringLiteral("ID_ENTRADA"), QStringLiteral("Cód. Entrada"), FormatoColuna::Texto, 100},
                           {QStringLiteral("NUMERO"), QStringLiteral("Número UH"), FormatoColuna::Texto, 90}});
    // ID_VEICULO is the row key; W.ID_UH and V.BAIXA are selected but get no column.
    lista->definirChave(QStringLiteral("ID_VEICULO"));
    lista->definirAcaoAtual(QStringLiteral("Hóspedes"));
    FiltroLista filtro;
    filtro.modelo = Veiculos::kSqlBusca;
    // A single option, so the filter panel's first option is always the plate.
    filtro.opcoes = {{QStringLiteral("Placa"), QStringLiteral("V.PLACA")}};
    filtro.maximo = 8;
    // An empty text lists the present ones of every stay, as any search does.
    filtro.buscaVazia = true;
    QGroupBox *painel = lista->configurarFiltro(filtro);
    btnBuscar = new QToolButton(painel);
    btnBuscar->setText(QStringLiteral("Buscar"));
    lblFechar = new QToolButton(painel);
    lblFechar->setText(QStringLiteral("x"));
    lblFechar->setToolTip(QStringLiteral("Fechar Consulta"));
    lblFechar->setAutoRaise(true);
    painel->layout()->addWidget(btnBuscar);
    painel->layout()->addWidget(lblFechar);
    connect(btnBuscar, &QToolButton::clicked, lista, &TelaLista::buscar);
    connect(lblFechar, &QToolButton::clicked, lista, &TelaLista::esconderFiltro);
    layout->addWidget(painel);
    layout->addWidget(dbgVeiculos, 1);

    auto *botoes = new QHBoxLayout;
    btnFiltros = new QPushButton(QStringLiteral("Filtros"), this);
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    // autoDefault off keeps Enter from pressing Filtros or Sair through QDialog's default-button
    // handling.
    for (QPushButton *b : {btnFiltros, btnSair}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    // Ctrl+X acts through btnSair, so it ends in reject() like a click.
    lista->criarAtalhos({{QStringLiteral("|| Sair - (Ctrl + X) ||"), QKeySequence(Qt::CTRL | Qt::Key_X), {}, btnSair}});
    connect(btnFiltros, &QPushButton::clicked, this, &TFrmVeiculos::btnFiltrosClick);
    connect(btnSair, &QPushButton::clicked, this, &TFrmVeiculos::btnSairClick);
    FluxoLista::abrirAoMostrar(lista);
}

// Resets the panel before showing it: the first option (the plate) is checked and the old text is
// cleared, so each opening starts a fresh search. first() needs at least one option, which the
// constructor provides.
void TFrmVeiculos::btnFiltrosClick()
{
    lista->opcoesFiltro().first()->setChecked(true);
    lista->edtFiltro()->clear();
    lista->mostrarFiltro();
}

// Closes the dialog with the Rejected result; no state is saved.
void TFrmVeiculos::btnSairClick() { reject(); }

// Telas::abrir receives the global slot, so a vehicle list that is already open is passed through
// FrmVeiculos.
void abrirVeiculos(QWidget *parent) { Telas::abrir<TFrmVeiculos>(FrmVeiculos, parent); }
