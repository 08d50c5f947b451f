/*
 * Builds the work-schedule list dialog on top of the generic list helper TelaLista. The
 * constructor gives the helper its query, columns, key, filter panel, shortcuts and two sort
 * orders, then wires the buttons to the handlers. The grid is first loaded in showEvent. New, edit
 * and view (double-click) go through FluxoLista::editar, with abrirCadastro opening the schedule
 * entry form. Delete goes through FluxoLista::excluir and calls Escala::excluir on the current
 * row.
 */
#include "staff/UnitEscala.h"
#include "base/CabecalhoTela.h"
#include "base/FluxoLista.h"
#include "base/Mensagem.h"
#include "base/Telas.h"
#include "staff/Escala.h"
#include "staff/UnitCadEscala.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Global instance slot, null until set; abrirEscala passes it to Telas::abrir.
TFrmEscala *FrmEscala = nullptr;

TFrmEscala::TFrmEscala(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Escala de Trabalho"));
    resize(900, 560);
    auto *layout = new QVBoxLayout(this);
    imgCabecalho = criarCabecalhoTela(this);
    layout->addWidget(imgCabecalho);

    lista = new TelaLista(this);
    // The grid belongs to the helper rather than being a separate table, so the layout and focus
    // calls below act on the helper's own view.
    dbgEscala = lista->grade();
    dbgEscala->setObjectName(QStringLiteral("dbgEscala"));
    // The starting query is the code-ordered list, the same one registered as the first sort order
    // further down.
    lista->definirConsulta(Escala::kSqlLista);
    lista->definirColunas({{QStringLiteral("ID_ESCALA"), QStringLiteral("Código"), FormatoColuna::Texto, 70},
                           {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição da Escala"), FormatoColuna::Texto, 300},
                           {QStringLiteral("DATA_INICIO"), QStringLiteral("Data de Início"), FormatoColuna::Data, 100},
                           {QStringLiteral("HORA_INICIO"), QStringLiteral("Hora de Início"), FormatoColuna::Hora, 100},
                           {QStringLiteral("DATA_TERMINO"), QStringLiteral("Data do Término"), FormatoColuna::Data, 100},
                           {QStringLiteral("HORA_TERMINO"), QStringLiteral("Hora do Término"), FormatoColuna::Hora, 100}});
    // ID_ESCALA is the key, and it is also the column the delete handler reads from the current
    // row.
    lista->definirChave(QStringLiteral("ID_ESCALA"));
    lista->definirAcaoAtual(QStringLiteral("Escala de Trabalho"));

    // The first option, Código, is the one the validator switch below picks out through
    // opcoesFiltro().first(), so it must stay first in this list.
    QGroupBox *filtro = lista->configurarFiltro({Escala::kSqlFiltro,
                                                 {{QStringLiteral("Código"), QStringLiteral("ID_ESCALA"), true, true},
                                                  {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO")},
                                                  // a schedule's short name: its whole description
                                                  {QStringLiteral("Sigla"), QStringLiteral("DESCRICAO"), true}},
                                                 QStringLiteral("Tentou Localizar Característica de "),
                                                 50,
                                                 true,
                                                 {}});
    btnBuscar = new QToolButton(filtro);
    btnBuscar->setText(QStringLiteral("Buscar"));
    btnFecharFiltro = new QToolButton(filtro);
    btnFecharFiltro->setText(QStringLiteral("x"));
    filtro->layout()->addWidget(btnBuscar);
    filtro->layout()->addWidget(btnFecharFiltro);
    connect(btnBuscar, &QToolButton::clicked, lista, &TelaLista::buscar);
    connect(btnFecharFiltro, &QToolButton::clicked, lista, &TelaLista::esconderFiltro);
    // A key is searched as a number: the search text takes digits only.
    auto *soDigitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    QRadioButton *rbCodigo = lista->opcoesFiltro().first();
    // The validator the helper had already installed is kept here so choosing a non-code option
    // restores it. It must be read before validar first runs, or the digit validator would be
    // saved in its place.
    const QValidator *maiusculas = lista->edtFiltro()->validator();
    auto validar = [this, rbCodigo, soDigitos, maiusculas] {
        lista->edtFiltro()->setValidator(rbCodigo->isChecked() ? soDigitos : maiusculas);
    };
    // Each toggle reruns validar, both for the option turned on and for the one turned off. The
    // outcome depends only on whether Código is checked.
    for (QRadioButton *rb : lista->opcoesFiltro())
        connect(rb, &QRadioButton::toggled, this, validar);
    // Run once so the editor matches whichever option is checked at the start.
    validar();
    layout->addWidget(filtro);
    layout->addWidget(dbgEscala, 1);

    auto *botoes = new QHBoxLayout;
    btnNovo = new QPushButton(QStringLiteral("Nova Escala"), this);
    btnAlterar = new QPushButton(QStringLiteral("Alterar Escala"), this);
    btnExcluir = new QPushButton(QStringLiteral("Excluir Escala"), this);
    btnFiltros = new QPushButton(QStringLiteral("Filtros"), this);
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    for (QPushButton *b : {btnNovo, btnAlterar, btnExcluir, btnFiltros})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnSair);
    // With auto-default off, Return in the dialog does not press whichever button last had focus.
    for (QPushButton *b : {btnNovo, btnAlterar, btnExcluir, btnFiltros, btnSair})
        b->setAutoDefault(false);
    layout->addLayout(botoes);
    lista->definirBotoesPermissao(btnNovo, btnAlterar, btnExcluir);

    // F3 runs a lambda. The other entries name the button whose click the shortcut stands for.
    lista->criarAtalhos({
        {QStringLiteral("|| Nova Escala  - (F2) ||"), QKeySequence(Qt::Key_F2), {}, btnNovo},
        {QStringLiteral("|| Filtros - (F3) ||"), QKeySequence(Qt::Key_F3), [this] { btnFiltrosClick(); }},
        {QStringLiteral("|| Alterar Escala - (Insert) ||"), QKeySequence(Qt::Key_Insert), {}, btnAlterar},
        {QStringLiteral("|| Excluir Escala - (Delete) ||"), QKeySequence(Qt::Key_Delete), {}, btnExcluir},
        {QStringLiteral("|| Sair - (Ctrl + X) ||"), QKeySequence(Qt::CTRL | Qt::Key_X), {}, btnSair},
    });
    lista->adicionarOrdenacao(QStringLiteral("Mostrar Todos  - Organizar Por Código"), Escala::kSqlLista);
    lista->adicionarOrdenacao(QStringLiteral("Mostrar Todos  - Organizar Por Ordem Alfabética"),
                              Escala::kSqlListaDescricao);

    connect(btnNovo, &QPushButton::clicked, this, &TFrmEscala::btnNovoClick);
    connect(btnAlterar, &QPushButton::clicked, this, &TFrmEscala::btnAlterarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TFrmEscala::btnExcluirClick);
    connect(btnFiltros, &QPushButton::clicked, this, &TFrmEscala::btnFiltrosClick);
    connect(btnSair, &QPushButton::clicked, this, &TFrmEscala::btnSairClick);
    connect(lista, &TelaLista::ativada, this, &TFrmEscala::dbgEscalaDblClick);
}

// The base handler runs first. The m_mostrada guard then limits the header image, first load and
// focus to the first showing, so hiding and reshowing the dialog keeps the grid as it was.
void TFrmEscala::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrada)
        return;
    m_mostrada = true;
    imgCabecalho->setPixmap(imagemPadrao());
    lista->reabrir();
    dbgEscala->setFocus();
}

// Returns the result of Telas::abrir for the entry form. The edit handlers hand this to FluxoLista
// as their callback.
int TFrmEscala::abrirCadastro() { return Telas::abrir<TFrmCadEscala>(FrmCadEscala, this); }

void TFrmEscala::btnNovoClick()
{
    FluxoLista::editar(lista, OP, FluxoLista::Acao::Novo, [this] { return abrirCadastro(); });
}

void TFrmEscala::btnAlterarClick()
{
    FluxoLista::editar(lista, OP, FluxoLista::Acao::Alterar, [this] { return abrirCadastro(); });
}

void TFrmEscala::btnExcluirClick()
{
    Escala::Resultado r;
    // r is written only inside the lambda, and the key and description are read from whatever row
    // is current when it runs. The message is shown only when FluxoLista::excluir returns true.
    if (FluxoLista::excluir(lista, Escala::kMsgConfirmaExclusao, [&] {
            r = Escala::excluir(DM->Conexao, lista->inteiro(QStringLiteral("ID_ESCALA")), lista->texto(QStringLiteral("DESCRICAO")));
        }))
        Mensagem::info(r.mensagem);
}

void TFrmEscala::btnFiltrosClick() { lista->mostrarFiltro(); }

// Closing through reject ends the dialog without accepting.
void TFrmEscala::btnSairClick() { reject(); }

// Activating a grid row opens the entry form in the view action.
void TFrmEscala::dbgEscalaDblClick()
{
    FluxoLista::editar(lista, OP, FluxoLista::Acao::Ver, [this] { return abrirCadastro(); });
}

// Opens the screen with no parent argument, keeping it in the FrmEscala slot.
void abrirEscala() { Telas::abrir<TFrmEscala>(FrmEscala); }
