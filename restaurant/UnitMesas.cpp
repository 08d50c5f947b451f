/*
 * The board of tables, or of cards in card mode: each table is a painted item in a list, and
 * beside it sits a kitchen queue of orders. From the board the user can open a free table with an
 * attendant, move or merge an occupied one, record order lines in a side panel, cancel an opening
 * with no consumption, and pass the account to the screen behind the `abrirConta` hook. Data is
 * read and written through Mesas and Pedidos calls on DM->Conexao. After each action, and on a
 * 30-second timer, atualizar reads cards and queue again unless the queue has focus or a pause
 * counter holds it. At most one side panel is shown at a time, and while one is open the cards are
 * disabled; eventFilter routes Enter and Esc for every listed field.
 */
#include "restaurant/UnitMesas.h"
#include "base/CabecalhoTela.h"
#include "base/Digitacao.h"
#include "base/Grade.h"
#include "base/Icones.h"
#include "base/Janela.h"
#include "base/Mensagem.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/TelaEdicao.h"
#include "base/Telas.h"
#include "platform/Balanca.h"
#include "restaurant/UnitCadMesa.h"
#include "restaurant/UnitCardapio.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QStyleHints>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// The board's single instance slot, handed to Telas::abrir by abrirMesas.
TFrmMesas *FrmMesas = nullptr;
// The account hook, set by ligarContaMesa. While it is empty, pmMesasPopup keeps the account items
// disabled and fecharConta does nothing.
std::function<void(TFrmMesas &)> TFrmMesas::abrirConta;

void abrirMesas() { Telas::abrir<TFrmMesas>(FrmMesas); }

namespace {

// Item roles start above Qt::UserRole so they never clash with Qt's own roles. carregarCartoes
// writes them and PintorCartao reads them.
enum PapelCartao { PapelMesa = Qt::UserRole + 1, PapelCor, PapelLivre, PapelOcupada, PapelCliente, PapelCartaoModo };

// A card: the table's name, its status picture (ticked when free) and the
// customer line, on the colour of its state; the selected card solid.
class PintorCartao : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A fixed size that matches the size hint carregarCartoes gives each item, so the list's
    // uniform sizes hold.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {150, 84}; }
    void paint(QPainter *p, const QStyleOptionViewItem &op, const QModelIndex &i) const override
    {
        const bool livre = i.data(PapelLivre).toBool();
        const bool ocupada = i.data(PapelOcupada).toBool();
        const quint32 cor = i.data(PapelCor).toUInt();
        const bool selecionada = op.state & QStyle::State_Selected;
        // A card stored with colour 0 is painted in a fixed grey. Any other value goes through
        // corBGR, as the legend labels do.
        QColor fundo = corBGR(cor ? cor : 0xC0C0C0);
        QColor texto = Qt::black;
        // A selected free card turns solid green with white text. A selected occupied card in the
        // plain occupied colour takes the legend's occupied colour, so the selection shows. Any
        // other selected card keeps its colour and gets only the thicker black border.
        if (selecionada && livre) {
            fundo = QColor(0, 128, 0);
            texto = Qt::white;
        } else if (selecionada && ocupada && cor == Mesas::kCorOcupada) {
            fundo = corBGR(Mesas::kCorOcupadaLegenda);
        }
        // The 3 px inset leaves a gap between neighbouring cards.
        const QRect r = op.rect.adjusted(3, 3, -3, -3);
        // save and restore keep this card's pen, brush, font and antialiasing from carrying over
        // to the next item painted with the same painter.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(selecionada ? Qt::black : fundo.darker(140), selecionada ? 2 : 1));
        p->setBrush(fundo);
        p->drawRoundedRect(r, 6, 6);
        // Status picture: a round table or a card, ticked when free.
        const QRect fig(r.left() + 8, r.top() + 10, 26, 26);
        p->setPen(QPen(texto, 2));
        p->setBrush(Qt::NoBrush);
        // In card mode the picture is a rectangle flattened by 4 px at top and bottom; for tables
        // it is a circle of the same box.
        if (i.data(PapelCartaoModo).toBool())
            p->drawRoundedRect(fig.adjusted(0, 4, 0, -4), 3, 3);
        else
            p->drawEllipse(fig);
        // The tick runs from the left middle, down near the bottom centre, and up to the top
        // right, all inside the 26 px picture.
        if (livre)
            p->drawPolyline(QPolygon({QPoint(fig.left() + 6, fig.center().y()), QPoint(fig.center().x() - 1, fig.bottom() - 6),
                                      QPoint(fig.right() - 5, fig.top() + 6)}));
        QFont f = op.font;
        f.setBold(true);
        p->setFont(f);
        p->setPen(texto);
        // The name is drawn bold, right of the picture, in a 34 px band along the top.
        p->drawText(QRect(fig.right() + 6, r.top() + 6, r.right() - fig.right() - 10, 34), Qt::AlignLeft | Qt::AlignVCenter,
                    i.data(Qt::DisplayRole).toString());
        f.setBold(false);
        p->setFont(f);
        // The customer line wraps within the bottom 36 px of the card, in normal weight.
        p->drawText(QRect(r.left() + 8, r.bottom() - 36, r.width() - 16, 32), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                    i.data(PapelCliente).toString());
        p->restore();
    }
};

// A legend label painted in the same colour the cards use for that state, so the header explains
// the card colours.
QLabel *legenda(const QString &texto, quint32 cor, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(110);
    l->setStyleSheet(QStringLiteral("background:%1; border:1px solid #555; padding:3px; font-weight:bold;")
                         .arg(corBGR(cor).name()));
    return l;
}

// Panels start hidden. The menu actions show one and hide the others.
QFrame *painel(QWidget *pai)
{
    auto *f = new QFrame(pai);
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

QLabel *tituloPainel(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setStyleSheet(QStringLiteral("background:#000080; color:white; font-weight:bold; padding:4px;"));
    return l;
}

// A line edit that upper-cases typed text. The cursor position is restored because setText moves
// the cursor to the end. textEdited fires only on user edits, never on setText, so text set by
// code stays as it is and the handler does not call itself.
QLineEdit *campoMaiusculo(QWidget *pai, int maximo)
{
    auto *e = new QLineEdit(pai);
    e->setMaxLength(maximo);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const QString m = t.toUpper();
        if (m != t) {
            const int pos = e->cursorPosition();
            e->setText(m);
            e->setCursorPosition(pos);
        }
    });
    return e;
}

} // namespace

// Only widgets are built here. Data, the mode texts and the timer start on the first show.
TFrmMesas::TFrmMesas(QWidget *parent) : QDialog(parent)
{
    montar();
}

void TFrmMesas::montar()
{
    // aplicarModo replaces this title with textos.legenda on the first show.
    setWindowTitle(QStringLiteral("Zentro Controle 5 - Mesas"));
    resize(1180, 720);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(criarCabecalhoTela(this));

    // Header: title, record buttons, the number field and the legend.
    auto *topo = new QHBoxLayout;
    lblTitulo = new QLabel(QStringLiteral("Mesas"), this);
    QFont ft = lblTitulo->font();
    ft.setPointSize(18);
    ft.setBold(true);
    lblTitulo->setFont(ft);
    btnNovaMesa = new QPushButton(QStringLiteral("Nova Mesa"), this);
    btnAlterarMesa = new QPushButton(QStringLiteral("Alterar Mesa"), this);
    lblMesa = new QLabel(QStringLiteral("Mesa:"), this);
    lblMesa->setFont(ft);
    edtMesa = new QLineEdit(this);
    edtMesa->setMaxLength(5);
    // Only up to five digits pass, the empty text included, so edtMesaEnter's conversion fails
    // only on an empty field.
    edtMesa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), edtMesa));
    QFont fn = edtMesa->font();
    fn.setPointSize(20);
    fn.setBold(true);
    edtMesa->setFont(fn);
    edtMesa->setFixedWidth(120);
    lblMesa->setBuddy(edtMesa);
    lblLivre = legenda(QStringLiteral("Livre"), Mesas::kCorLivre, this);
    lblOcupada = legenda(QStringLiteral("Ocupada"), Mesas::kCorOcupadaLegenda, this);
    lblAguardando = legenda(QStringLiteral("Aguardando Pag."), Mesas::kCorAguardando, this);
    topo->addWidget(lblTitulo);
    topo->addSpacing(16);
    topo->addWidget(btnNovaMesa);
    topo->addWidget(btnAlterarMesa);
    topo->addSpacing(16);
    topo->addWidget(lblMesa);
    topo->addWidget(edtMesa);
    topo->addStretch();
    topo->addWidget(lblLivre);
    topo->addWidget(lblOcupada);
    topo->addWidget(lblAguardando);
    raiz->addLayout(topo);

    auto *meio = new QHBoxLayout;
    // Stretch 1 gives the middle row, with the cards, panels and queue, all spare height.
    raiz->addLayout(meio, 1);

    // Cards
    cvMesas = new QListWidget(this);
    cvMesas->setViewMode(QListView::IconMode);
    cvMesas->setResizeMode(QListView::Adjust);
    cvMesas->setMovement(QListView::Static);
    cvMesas->setUniformItemSizes(true);
    cvMesas->setSpacing(2);
    cvMesas->setSelectionMode(QAbstractItemView::SingleSelection);
    cvMesas->setItemDelegate(new PintorCartao(cvMesas));
    // With the custom policy, the handler below raises the menu only over a card, never over empty
    // space.
    cvMesas->setContextMenuPolicy(Qt::CustomContextMenu);
    meio->addWidget(cvMesas, 1);

    // One menu serves all cards. pmMesasPopup sets each item's enabled state from the chosen card
    // right before each popup.
    pmMesas = new QMenu(this);
    mnuAbrirMesa = pmMesas->addAction(QStringLiteral("-- Abrir Mesa"));
    mnuTransferirMesa = pmMesas->addAction(QStringLiteral("-- Transferir Mesa"));
    mnuFecharConta = pmMesas->addAction(QStringLiteral("-- Fechar Conta da Mesa"));
    pmMesas->addSeparator();
    mnuIncluirConsumos = pmMesas->addAction(QStringLiteral("-- Incluir Consumos"));
    mnuAlterarConsumos = pmMesas->addAction(QStringLiteral("-- Alterar Consumos"));
    pmMesas->addSeparator();
    mnuExtratoConta = pmMesas->addAction(QStringLiteral("-- Extrato de Conta"));
    pmMesas->addSeparator();
    mnuCancelarMesa = pmMesas->addAction(QStringLiteral("-- Cancelar Mesa"));

    // Panels (one shown at a time, beside the cards)
    auto *paineis = new QVBoxLayout;
    meio->addLayout(paineis);

    pnlAbrir = painel(this);
    {
        auto *l = new QVBoxLayout(pnlAbrir);
        lblTituloAbrir = tituloPainel(QStringLiteral("ABRIR MESA"), pnlAbrir);
        l->addWidget(lblTituloAbrir);
        l->addWidget(new QLabel(QStringLiteral("Atendente:"), pnlAbrir));
        auto *linha = new QHBoxLayout;
        edtCodAtendente = new QLineEdit(pnlAbrir);
        edtCodAtendente->setMaxLength(12);
        edtCodAtendente->setFixedWidth(90);
        cbAtendente = new QComboBox(pnlAbrir);
        // The placeholder shows while the index is -1, as carregarAtendentes and limparAtendente
        // leave it.
        cbAtendente->setPlaceholderText(QStringLiteral("N E N H U M   S E L E C I O N A D O"));
        cbAtendente->setMinimumWidth(220);
        linha->addWidget(edtCodAtendente);
        linha->addWidget(cbAtendente, 1);
        l->addLayout(linha);
        lblCliente = new QLabel(QStringLiteral("Informe o Nome do Cliente (Opcional):"), pnlAbrir);
        l->addWidget(lblCliente);
        // The customer field takes at most 90 characters, typed in upper case.
        edtCliente = campoMaiusculo(pnlAbrir, 90);
        l->addWidget(edtCliente);
        auto *botoes = new QHBoxLayout;
        btnConfirmarAbrir = new QPushButton(QStringLiteral("Confirmar"), pnlAbrir);
        btnCancelarAbrir = new QPushButton(QStringLiteral("Cancelar"), pnlAbrir);
        botoes->addStretch();
        botoes->addWidget(btnConfirmarAbrir);
        botoes->addWidget(btnCancelarAbrir);
        l->addLayout(botoes);
        l->addStretch();
    }
    paineis->addWidget(pnlAbrir);

    pnlTransferir = painel(this);
    {
        auto *l = new QVBoxLayout(pnlTransferir);
        auto *cab = new QHBoxLayout;
        cab->addWidget(tituloPainel(QStringLiteral("Transferir"), pnlTransferir), 1);
        btnFecharTransferir = new QToolButton(pnlTransferir);
        btnFecharTransferir->setText(QStringLiteral("x"));
        cab->addWidget(btnFecharTransferir);
        l->addLayout(cab);
        auto *g = new QHBoxLayout;
        g->addWidget(new QLabel(QStringLiteral("Atual:"), pnlTransferir));
        lblAtual = new QLabel(pnlTransferir);
        lblAtual->setFont(fn);
        g->addWidget(lblAtual);
        g->addSpacing(20);
        g->addWidget(new QLabel(QStringLiteral("Novo:"), pnlTransferir));
        cbNovo = new QComboBox(pnlTransferir);
        cbNovo->setMinimumWidth(110);
        g->addWidget(cbNovo, 1);
        l->addLayout(g);
        btnConfirmarTransferir = new QPushButton(QStringLiteral("Confirmar"), pnlTransferir);
        l->addWidget(btnConfirmarTransferir, 0, Qt::AlignRight);
        l->addStretch();
    }
    paineis->addWidget(pnlTransferir);

    pnlConsumo = painel(this);
    {
        auto *l = new QVBoxLayout(pnlConsumo);
        auto *cab = new QHBoxLayout;
        // mostrarConsumo appends the table's description to this title.
        lblTituloConsumo = tituloPainel(Pedidos::kTituloIncluir, pnlConsumo);
        cab->addWidget(lblTituloConsumo, 1);
        btnFecharConsumo = new QToolButton(pnlConsumo);
        btnFecharConsumo->setText(QStringLiteral("x"));
        btnFecharConsumo->setToolTip(QStringLiteral("Fechar Consulta"));
        cab->addWidget(btnFecharConsumo);
        l->addLayout(cab);
        // Hint lines for the F1 to F3 keys wired by the QAction loop below.
        for (const char *dica : {"F1 - Carregar Peso da Balança - (Self-Service)", "F2 - Cardápio",
                                 "F3 - Carregar Peso da Balança - (Sobremesa)"})
            l->addWidget(new QLabel(QString::fromUtf8(dica), pnlConsumo));
        l->addWidget(new QLabel(QStringLiteral("Produto:"), pnlConsumo));
        auto *lp = new QHBoxLayout;
        edtProduto = campoMaiusculo(pnlConsumo, 20);
        edtProduto->setFixedWidth(110);
        cbProduto = new QComboBox(pnlConsumo);
        cbProduto->setMinimumWidth(240);
        lp->addWidget(edtProduto);
        lp->addWidget(cbProduto, 1);
        l->addLayout(lp);
        auto *lq = new QHBoxLayout;
        auto *cq = new QVBoxLayout;
        cq->addWidget(new QLabel(QStringLiteral("Qtd.:"), pnlConsumo));
        edtQtd = campoMaiusculo(pnlConsumo, 20);
        // The quantity starts at "0". eventFilter puts "0" back whenever the field is left blank.
        edtQtd->setText(QStringLiteral("0"));
        cq->addWidget(edtQtd);
        auto *cv = new QVBoxLayout;
        cv->addWidget(new QLabel(QStringLiteral("Valor Unit. R$"), pnlConsumo));
        edtValorUnit = new QLineEdit(QStringLiteral("0,00"), pnlConsumo);
        edtValorUnit->setReadOnly(true);
        edtValorUnit->setFocusPolicy(Qt::NoFocus); // shown only: Enter goes from the quantity to the note
        edtValorUnit->setAlignment(Qt::AlignRight);
        cv->addWidget(edtValorUnit);
        lq->addLayout(cq);
        lq->addLayout(cv);
        l->addLayout(lq);
        l->addWidget(new QLabel(QStringLiteral("Obs.:"), pnlConsumo));
        edtObs = campoMaiusculo(pnlConsumo, 34);
        l->addWidget(edtObs);
        auto *lv = new QHBoxLayout;
        cbViagem = new QCheckBox(QStringLiteral("Viagem?"), pnlConsumo);
        edtGarcon = campoMaiusculo(pnlConsumo, 40);
        lv->addWidget(cbViagem);
        lv->addWidget(edtGarcon, 1);
        l->addLayout(lv);
        // edtQtdChange rewrites this label from the quantity and unit value each time either
        // changes.
        lblTotal = new QLabel(Pedidos::kTotalZero, pnlConsumo);
        QFont fto = lblTotal->font();
        fto.setPointSize(14);
        fto.setBold(true);
        lblTotal->setFont(fto);
        l->addWidget(lblTotal);
        auto *lc = new QHBoxLayout;
        auto *cc = new QVBoxLayout;
        cc->addWidget(new QLabel(QStringLiteral("Impressão Cozinha"), pnlConsumo));
        // Kitchen lines of the current session. gravarConsumo appends to this memo, and the
        // opening and order entry clear it beforehand.
        memoCozinha = new QPlainTextEdit(pnlConsumo);
        memoCozinha->setReadOnly(true);
        memoCozinha->setFocusPolicy(Qt::NoFocus);
        cc->addWidget(memoCozinha);
        btnConfirmarConsumo = new QPushButton(pnlConsumo);
        btnConfirmarConsumo->setIcon(Icones::icone(QStringLiteral("dialog-ok-apply")));
        btnConfirmarConsumo->setIconSize(QSize(32, 32));
        btnConfirmarConsumo->setFixedSize(56, 56);
        lc->addLayout(cc, 1);
        lc->addWidget(btnConfirmarConsumo, 0, Qt::AlignBottom);
        l->addLayout(lc, 1);
    }
    paineis->addWidget(pnlConsumo);
    paineis->addStretch();

    // Kitchen queue
    auto *fila = new QVBoxLayout;
    lblOrdemPedidos = new QLabel(QStringLiteral("Ordem de Pedidos"), this);
    QFont fo = lblOrdemPedidos->font();
    fo.setPointSize(14);
    fo.setBold(true);
    lblOrdemPedidos->setFont(fo);
    lblAtualizacao = new QLabel(Mesas::kAtualizando, this);
    // One column. m_fila keeps the Pedido of each row at the same index, and every queue action
    // reads the order from it.
    grdFila = new QTableWidget(0, 1, this);
    grdFila->setHorizontalHeaderLabels({QStringLiteral("Pedido")});
    grdFila->horizontalHeader()->setStretchLastSection(true);
    grdFila->verticalHeader()->hide();
    grdFila->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFila->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFila->setSelectionMode(QAbstractItemView::SingleSelection);
    grdFila->setContextMenuPolicy(Qt::CustomContextMenu);
    grdFila->setItemDelegate(new DelegateGrade(grdFila));
    grdFila->setMinimumWidth(330);
    // The footer shows a count of 0 until carregarFila writes the real one.
    lblRodapeFila = new QLabel(Mesas::rodapeFila(0), this);
    lblCliqueDuplo = new QLabel(QStringLiteral("Clique duplo para concluir"), this);
    fila->addWidget(lblOrdemPedidos);
    fila->addWidget(lblAtualizacao);
    fila->addWidget(grdFila, 1);
    fila->addWidget(lblRodapeFila);
    fila->addWidget(lblCliqueDuplo);
    meio->addLayout(fila);
    pmFila = new QMenu(this);
    mnuConcluir = pmFila->addAction(QStringLiteral("Concluir"));
    pmFila->addSeparator();
    mnuCancelarPedido = pmFila->addAction(QStringLiteral("Cancelar"));

    // The 30 s period starts on the first show and is stopped in reject.
    tmrAtualizar = new QTimer(this);
    tmrAtualizar->setInterval(30000);

    // Function keys of the order panel (nothing outside it).
    const struct {
        Qt::Key tecla;
        void (TFrmMesas::*acao)();
    } teclas[] = {{Qt::Key_F1, &TFrmMesas::balancaSelfService},
                  {Qt::Key_F2, &TFrmMesas::cardapio},
                  {Qt::Key_F3, &TFrmMesas::balancaSobremesa}};
    for (const auto &t : teclas) {
        auto *a = new QAction(this);
        a->setShortcut(QKeySequence(t.tecla));
        a->setShortcutContext(Qt::WindowShortcut);
        // The member pointer is copied to a local so the lambda holds it by value. The loop
        // variable refers into the local array, which is gone once montar returns.
        const auto acao = t.acao;
        // WindowShortcut fires the key anywhere in the window, so the lambda checks the order
        // panel itself; with the panel hidden the key does nothing.
        connect(a, &QAction::triggered, this, [this, acao] {
            if (pnlConsumo->isVisible())
                (this->*acao)();
        });
        addAction(a);
    }

    // No button is pressed by an Enter some field did not take.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        // No button can take Return on its own. Every Enter is handled in eventFilter and
        // enterComum, which decide field by field.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // These are the widgets whose Enter, Esc or focus changes the filter handles. A widget left
    // out of this list gets Qt's default key handling.
    for (QWidget *w : std::initializer_list<QWidget *>{edtMesa, edtCodAtendente, cbAtendente, edtCliente, cbNovo, edtProduto,
                                                       cbProduto, edtQtd, edtObs, edtValorUnit, cbViagem, edtGarcon,
                                                       btnConfirmarConsumo, grdFila, btnConfirmarAbrir, btnConfirmarTransferir})
        w->installEventFilter(this);

    connect(btnNovaMesa, &QPushButton::clicked, this, &TFrmMesas::btnNovaMesaClick);
    connect(btnAlterarMesa, &QPushButton::clicked, this, &TFrmMesas::btnAlterarMesaClick);
    // A right click on a card first makes it current, so pmMesasPopup and the menu actions act on
    // that card.
    connect(cvMesas, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (QListWidgetItem *i = cvMesas->itemAt(pos)) {
            cvMesas->setCurrentItem(i);
            pmMesasPopup();
            pmMesas->popup(cvMesas->viewport()->mapToGlobal(pos));
        }
    });
    connect(mnuAbrirMesa, &QAction::triggered, this, &TFrmMesas::mnuAbrirMesaClick);
    connect(mnuTransferirMesa, &QAction::triggered, this, &TFrmMesas::mnuTransferirMesaClick);
    connect(mnuFecharConta, &QAction::triggered, this, &TFrmMesas::mnuFecharContaClick);
    connect(mnuIncluirConsumos, &QAction::triggered, this, &TFrmMesas::mnuIncluirConsumosClick);
    connect(mnuAlterarConsumos, &QAction::triggered, this, &TFrmMesas::mnuAlterarConsumosClick);
    connect(mnuExtratoConta, &QAction::triggered, this, &TFrmMesas::mnuExtratoContaClick);
    connect(mnuCancelarMesa, &QAction::triggered, this, &TFrmMesas::mnuCancelarMesaClick);
    connect(btnConfirmarAbrir, &QPushButton::clicked, this, &TFrmMesas::btnConfirmarAbrirClick);
    connect(btnCancelarAbrir, &QPushButton::clicked, this, &TFrmMesas::btnCancelarAbrirClick);
    connect(btnConfirmarTransferir, &QPushButton::clicked, this, &TFrmMesas::btnConfirmarTransferirClick);
    connect(btnFecharTransferir, &QToolButton::clicked, this, &TFrmMesas::btnFecharTransferirClick);
    // currentIndexChanged also fires on setCurrentIndex from code. mostrarConsumo blocks it while
    // refilling the list.
    connect(cbProduto, &QComboBox::currentIndexChanged, this, &TFrmMesas::cbProdutoChange);
    connect(edtQtd, &QLineEdit::textChanged, this, &TFrmMesas::edtQtdChange);
    // Both fields feed the total, so a change to either recomputes it.
    connect(edtValorUnit, &QLineEdit::textChanged, this, &TFrmMesas::edtQtdChange);
    // A mouse click goes through the double-click guard. Enter on the button reaches
    // btnConfirmarConsumoClick, which has no guard.
    connect(btnConfirmarConsumo, &QPushButton::clicked, this, &TFrmMesas::btnConfirmarConsumoClicado);
    connect(btnFecharConsumo, &QToolButton::clicked, this, &TFrmMesas::btnFecharConsumoClick);
    connect(grdFila, &QTableWidget::cellDoubleClicked, this, [this](int linha) {
        // The row is checked against m_fila, which may hold fewer rows than the grid had when the
        // click landed.
        if (linha < 0 || linha >= m_fila.size())
            return;
        const Mesas::Pedido mostrado = m_fila[linha]; // the queue is read again after the question
        concluirPedido(mostrado);
    });
    // The queue's menu acts on the order under the pointer; away from any
    // order there is nothing to conclude or cancel.
    connect(grdFila, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // rowAt gives -1 below the last row, and abrirMenuFila ignores it.
        abrirMenuFila(grdFila->rowAt(pos.y()), grdFila->viewport()->mapToGlobal(pos));
    });
    // The menu hides before its action runs: it lets its order go only after.
    connect(pmFila, &QMenu::aboutToHide, this, [this] {
        // The queued call runs on a later pass of the event loop, after the chosen action's
        // triggered slot. That slot already takes and releases the order through pedidoDaAcao, so
        // the late call finds nothing. When the menu closes with no action, the late call is what
        // lifts the pause.
        QMetaObject::invokeMethod(this, &TFrmMesas::soltarMenuFila, Qt::QueuedConnection);
    });
    // "Alterar Mesa" changes the card chosen: without one it is disabled.
    connect(cvMesas, &QListWidget::currentItemChanged, this, &TFrmMesas::habilitarAlterarMesa);
    connect(mnuConcluir, &QAction::triggered, this, &TFrmMesas::mnuConcluirClick);
    connect(mnuCancelarPedido, &QAction::triggered, this, &TFrmMesas::mnuCancelarPedidoClick);
    connect(tmrAtualizar, &QTimer::timeout, this, &TFrmMesas::tmrAtualizarTimer);
}

void TFrmMesas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The loading runs on the first show only; later show events leave the board's state as it is.
    if (m_mostrada)
        return;
    m_mostrada = true;
    // aplicarModo comes first because carregarCartoes stores textos.cartao on each card.
    aplicarModo();
    carregarCartoes();
    carregarFila();
    tmrAtualizar->start();
    habilitarAlterarMesa();
    focarNumero();
}

void TFrmMesas::habilitarAlterarMesa()
{
    // The button needs a card chosen. When it is disabled, the tooltip says which word applies,
    // card or table.
    const bool mesa = mesaAtual().has_value();
    btnAlterarMesa->setEnabled(mesa);
    btnAlterarMesa->setToolTip(mesa ? QString()
                                    : (textos.cartao ? QStringLiteral("Escolha no quadro o cartão a alterar")
                                              : QStringLiteral("Escolha no quadro a mesa a alterar")));
}

void TFrmMesas::aplicarModo()
{
    // The mode texts are read again on each call. Menu items, labels and the title take them, and
    // the cards use textos.cartao.
    textos = Mesas::Textos::atuais();
    setWindowTitle(textos.legenda);
    lblTitulo->setText(textos.titulo);
    lblMesa->setText(textos.rotuloNumero);
    btnNovaMesa->setText(textos.novo);
    btnAlterarMesa->setText(textos.alterar);
    mnuAbrirMesa->setText(textos.menuAbrir);
    mnuTransferirMesa->setText(textos.menuTransferir);
    mnuFecharConta->setText(textos.menuFecharConta);
    mnuCancelarMesa->setText(textos.menuCancelar);
    // The garçon field shows only with GARCON_IMP_COZINHA. gravarConsumo checks the same parameter
    // before putting its text on the kitchen lines.
    const bool garcon = tParametros().sim(QStringLiteral("GARCON_IMP_COZINHA"));
    cbViagem->setText(garcon ? QStringLiteral("Viagem?    Garçon:") : QStringLiteral("Viagem?"));
    edtGarcon->setVisible(garcon);
    // Without the customer's name the opening waits for the attendant only.
    const bool nome = tParametros().sim(QStringLiteral("NOME_CLIENTE_MESA"));
    lblCliente->setVisible(nome);
    edtCliente->setVisible(nome);
    // The account screen is reached only once it is there.
    for (QAction *a : {mnuFecharConta, mnuAlterarConsumos, mnuExtratoConta})
        a->setEnabled(false);
}

// ---------------------------------------------------------------- cards

void TFrmMesas::carregarCartoes()
{
    // The chosen table is remembered by id so it can be selected again after the reload.
    const std::optional<Mesas::Mesa> atual = mesaAtual();
    m_mesas = Mesas::lerMesas(DM->Conexao);
    // Repaints are held while every item's data is rewritten, so the list redraws once.
    cvMesas->setUpdatesEnabled(false);
    // The same tables as before (the usual refresh): their cards are kept
    // and only their data changes.
    if (cvMesas->count() != m_mesas.size())
        cvMesas->clear();
    for (int k = 0; k < m_mesas.size(); ++k) {
        const Mesas::Mesa &m = m_mesas[k];
        // item(k) gives null past the last item, which happens after the clear or when the list
        // grew.
        QListWidgetItem *i = cvMesas->item(k);
        if (!i) {
            i = new QListWidgetItem(cvMesas);
            i->setSizeHint(QSize(150, 84));
        }
        i->setText(m.descricao);
        i->setData(PapelMesa, m.id);
        i->setData(PapelCor, m.cor());
        i->setData(PapelLivre, m.livre());
        i->setData(PapelOcupada, m.ocupada());
        i->setData(PapelCliente, m.linhaCliente());
        i->setData(PapelCartaoModo, textos.cartao);
    }
    cvMesas->setUpdatesEnabled(true);
    // The table is re-selected by id. When that id is gone, selecionarMesa changes nothing.
    if (atual)
        selecionarMesa(atual->id);
    habilitarAlterarMesa();
}

void TFrmMesas::selecionarMesa(qint64 id)
{
    // A linear search by id. When nothing matches, the current row stays as it was.
    for (int k = 0; k < cvMesas->count(); ++k)
        if (cvMesas->item(k)->data(PapelMesa).toLongLong() == id) {
            cvMesas->setCurrentRow(k);
            return;
        }
}

std::optional<Mesas::Mesa> TFrmMesas::mesaAtual() const
{
    // The Mesa returned is the copy in m_mesas from the last read, not a fresh read. The result is
    // empty when no card is current or its id is no longer in the list.
    const QListWidgetItem *i = cvMesas->currentItem();
    if (!i)
        return std::nullopt;
    const qint64 id = i->data(PapelMesa).toLongLong();
    for (const Mesas::Mesa &m : m_mesas)
        if (m.id == id)
            return m;
    return std::nullopt;
}

void TFrmMesas::habilitarCartoes(bool sim)
{
    // While a panel is open, the current table cannot change through the list or the number field.
    cvMesas->setEnabled(sim);
    edtMesa->setEnabled(sim);
}

void TFrmMesas::focarNumero()
{
    edtMesa->setFocus();
}

void TFrmMesas::btnNovaMesaClick()
{
    // OP is set to "I" before the record screen opens, and the cards are read again after the call
    // returns.
    OP = QStringLiteral("I");
    Telas::abrir<TFrmCadMesa>(FrmCadMesa, this);
    carregarCartoes();
}

void TFrmMesas::btnAlterarMesaClick()
{
    if (!mesaAtual())
        return;
    // The same record screen is opened with OP set to "A", for the current card.
    OP = QStringLiteral("A");
    Telas::abrir<TFrmCadMesa>(FrmCadMesa, this);
    carregarCartoes();
}

void TFrmMesas::edtMesaEnter()
{
    const QString texto = edtMesa->text().trimmed();
    // The field is emptied whatever was typed, so the next number starts clean.
    edtMesa->clear();
    bool ok = false;
    const qint64 n = texto.toLongLong(&ok);
    // Only an empty field fails the conversion, given the validator, and then nothing happens.
    if (!ok)
        return;
    // The number is matched against table ids. For example, typing 12 for free table 12 opens its
    // opening panel, while for occupied table 12 its menu pops up at the mouse pointer. A table
    // neither free nor occupied is only selected, and an unknown number does nothing.
    for (const Mesas::Mesa &m : m_mesas) {
        if (m.id != n)
            continue;
        selecionarMesa(n);
        if (m.livre()) {
            mnuAbrirMesaClick();
        } else if (m.ocupada()) {
            pmMesasPopup();
            pmMesas->popup(QCursor::pos());
        }
        return;
    }
}

void TFrmMesas::pmMesasPopup()
{
    const std::optional<Mesas::Mesa> m = mesaAtual();
    if (!m)
        return;
    // The account items need the hook; without it an occupied table offers only transfer, adding
    // orders and cancelling.
    const bool conta = bool(abrirConta);
    // A free table offers only the opening. The other states leave the items as the last popup set
    // them.
    if (m->livre()) {
        mnuAbrirMesa->setEnabled(true);
        for (QAction *a : {mnuTransferirMesa, mnuFecharConta, mnuIncluirConsumos, mnuAlterarConsumos, mnuExtratoConta,
                           mnuCancelarMesa})
            a->setEnabled(false);
    } else if (m->ocupada()) {
        mnuAbrirMesa->setEnabled(false);
        for (QAction *a : {mnuTransferirMesa, mnuIncluirConsumos, mnuCancelarMesa})
            a->setEnabled(true);
        for (QAction *a : {mnuFecharConta, mnuAlterarConsumos, mnuExtratoConta})
            a->setEnabled(conta);
    }
}

// ---------------------------------------------------------------- opening

void TFrmMesas::carregarAtendentes()
{
    // The list's rows follow m_atendentes in order, and each row carries the attendant's id for
    // findData.
    m_atendentes = Mesas::lerAtendentes(DM->Conexao);
    cbAtendente->clear();
    for (const Mesas::Atendente &a : m_atendentes)
        cbAtendente->addItem(a.legenda(), a.id);
    cbAtendente->setCurrentIndex(-1);
}

// findData gives -1 for an id not in the list, which clears the choice.
void TFrmMesas::escolherAtendente(const QString &id) { cbAtendente->setCurrentIndex(cbAtendente->findData(id)); }

std::optional<Mesas::Atendente> TFrmMesas::atendenteEscolhido() const
{
    // The combo index is read as an index into m_atendentes. This works because carregarAtendentes
    // adds the rows in that order.
    const int k = cbAtendente->currentIndex();
    if (k < 0 || k >= m_atendentes.size())
        return std::nullopt;
    return m_atendentes[k];
}

void TFrmMesas::limparAtendente()
{
    cbAtendente->setCurrentIndex(-1);
    edtCodAtendente->clear();
    edtCodAtendente->setFocus();
}

bool TFrmMesas::pedirSenha(const Mesas::Atendente &a)
{
    Digitacao::Pedido p;
    p.titulo = Mesas::kTituloAcesso;
    p.rotulo = Mesas::kRotuloSenha;
    p.senha = true;
    // The password takes at most 10 characters, masked as it is typed.
    p.maximo = 10;
    const std::optional<QString> s = Digitacao::pedir(p);
    if (!s)
        return false; // given up: no message
    if (!Mesas::senhaConfere(*s, a.senha)) {
        Mensagem::aviso(Mesas::kMsgSenhaIncorreta);
        return false;
    }
    // The attendant whose password was checked is remembered, so btnConfirmarAbrirClick does not
    // ask again for the same one.
    m_senhaConferida = a.id;
    return true;
}

void TFrmMesas::mnuAbrirMesaClick()
{
    const std::optional<Mesas::Mesa> m = mesaAtual();
    // Only a free table can be opened. From any other state the call returns at once.
    if (!m || !m->livre())
        return;
    pnlTransferir->hide();
    pnlConsumo->hide();
    lblTituloAbrir->setText(textos.cartao ? QStringLiteral("ABRIR CARTÃO") : QStringLiteral("ABRIR MESA"));
    carregarAtendentes();
    // A password checked for an earlier opening does not carry over.
    m_senhaConferida.clear();
    // The default customer name is pre-filled and can be typed over.
    edtCliente->setText(Mesas::kClientePadrao);
    // The cards stay disabled until the opening is confirmed or given up.
    habilitarCartoes(false);
    pnlAbrir->show();
    limparAtendente();
}

void TFrmMesas::edtCodAtendenteEnter()
{
    const QString codigo = edtCodAtendente->text().trimmed();
    // With an empty code, Enter moves to the list to pick the attendant by name.
    if (codigo.isEmpty()) {
        cbAtendente->setFocus();
        return;
    }
    // An unknown code warns and clears both the code and the choice.
    const std::optional<Mesas::Atendente> a = Mesas::atendenteDoCodigo(DM->Conexao, codigo);
    if (!a) {
        Mensagem::aviso(Mesas::kMsgFuncionarioInexistente);
        limparAtendente();
        return;
    }
    escolherAtendente(a->id);
    // With MESA_APENAS_GARCON, a code must be followed by that attendant's password. A failed or
    // abandoned entry clears the choice.
    if (tParametros().sim(QStringLiteral("MESA_APENAS_GARCON")) && !pedirSenha(*a)) {
        limparAtendente();
        return;
    }
    if (edtCliente->isVisible() || tParametros().sim(QStringLiteral("NOME_CLIENTE_MESA"))) {
        edtCliente->setFocus();
        edtCliente->selectAll();
    } else {
        // A confirmation here that fails the attendant check leaves the panel open, so the user
        // can try again.
        btnConfirmarAbrirClick(); // nothing else to wait for
    }
}

void TFrmMesas::btnConfirmarAbrirClick()
{
    const std::optional<Mesas::Mesa> m = mesaAtual();
    const std::optional<Mesas::Atendente> a = atendenteEscolhido();
    if (!a) {
        Mensagem::aviso(Mesas::kMsgInformeAtendente);
        edtCodAtendente->setFocus();
        return;
    }
    // An attendant picked from the list gives the password too.
    if (tParametros().sim(QStringLiteral("MESA_APENAS_GARCON")) && m_senhaConferida != a->id && !pedirSenha(*a)) {
        limparAtendente();
        return;
    }
    if (!m)
        return;
    // Without NOME_CLIENTE_MESA the field is ignored and the default name is stored. A blank name
    // also falls back to the default.
    QString cliente = tParametros().sim(QStringLiteral("NOME_CLIENTE_MESA")) ? edtCliente->text().trimmed()
                                                                            : Mesas::kClientePadrao;
    if (cliente.isEmpty())
        cliente = Mesas::kClientePadrao;
    // The opening is stamped with Relogio::agora() for the chosen table and attendant.
    const Mesas::Resultado r = Mesas::abrir(DM->Conexao, m->id, a->id, cliente, Relogio::agora());
    // The panel hides and the cards are read again whether or not the opening worked. On success
    // the cards stay disabled because the order panel follows.
    pnlAbrir->hide();
    carregarCartoes();
    if (!r.feito) {
        habilitarCartoes(true);
        Mensagem::aviso(r.mensagem);
        focarNumero();
        return;
    }
    selecionarMesa(m->id);
    memoCozinha->clear();
    // The table is read again to get the new opening's check-in id, which the order lines carry.
    const std::optional<Mesas::Mesa> aberta = Mesas::lerMesa(DM->Conexao, m->id);
    if (aberta)
        mostrarConsumo(*aberta, a->exibicao());
}

void TFrmMesas::btnCancelarAbrirClick()
{
    pnlAbrir->hide();
    habilitarCartoes(true);
    focarNumero();
}

// ---------------------------------------------------------------- transfer

void TFrmMesas::mnuTransferirMesaClick()
{
    const std::optional<Mesas::Mesa> m = mesaAtual();
    // Only an occupied table can be moved. The panel shows its id as the current table.
    if (!m || !m->ocupada())
        return;
    pnlAbrir->hide();
    pnlConsumo->hide();
    lblAtual->setText(QString::number(m->id));
    cbNovo->clear();
    // The target list offers every other table, free or occupied. Choosing an occupied one joins
    // the two after a question.
    for (const Mesas::Mesa &o : m_mesas)
        if (o.id != m->id)
            cbNovo->addItem(QString::number(o.id), o.id);
    // Nothing is pre-selected, so the confirmation needs an explicit choice.
    cbNovo->setCurrentIndex(-1);
    habilitarCartoes(false);
    pnlTransferir->show();
    cbNovo->setFocus();
}

void TFrmMesas::btnConfirmarTransferirClick()
{
    const std::optional<Mesas::Mesa> atual = mesaAtual();
    // With no target chosen, the user is warned and the panel stays open.
    if (cbNovo->currentIndex() < 0) {
        Mensagem::aviso(Mesas::kMsgSelecioneNovo);
        return;
    }
    const qint64 idNovo = cbNovo->currentData().toLongLong();
    // The target is looked up in m_mesas from the last read, by the id stored on the chosen row.
    std::optional<Mesas::Mesa> novo;
    for (const Mesas::Mesa &o : m_mesas)
        if (o.id == idNovo)
            novo = o;
    if (!atual || !novo)
        return;
    // Declining the join question leaves the panel open and nothing changed.
    if (novo->ocupada() && !Mensagem::pergunta(Mesas::perguntaJuntar(atual->id, novo->id)))
        return;
    const Mesas::Resultado r = Mesas::transferir(DM->Conexao, textos, *atual, *novo);
    // The cards are read again and the panel closes whatever the outcome, before any message is
    // shown.
    carregarCartoes();
    pnlTransferir->hide();
    habilitarCartoes(true);
    if (!r.feito)
        Mensagem::aviso(r.mensagem);
    else if (!r.mensagem.isEmpty())
        Mensagem::info(r.mensagem); // what the merge gave back out of the cash
    carregarFila();
    focarNumero();
}

void TFrmMesas::btnFecharTransferirClick()
{
    pnlTransferir->hide();
    habilitarCartoes(true);
    focarNumero();
}

// ---------------------------------------------------------------- account and cancellation

void TFrmMesas::fecharConta(const QString &op)
{
    // A hook and a chosen card are both needed; otherwise nothing happens.
    if (!abrirConta || !mesaAtual())
        return;
    // OP tells the account screen which mode to open in.
    OP = op;
    // The hook receives the board itself, so the account screen reads the current table and
    // attendants from it.
    abrirConta(*this);
    // The board is refreshed after the account screen returns. atualizar skips the reload while
    // the queue holds focus or a pause.
    atualizar();
    focarNumero();
}

void TFrmMesas::mnuFecharContaClick() { fecharConta(QStringLiteral("FECHAR")); }
// Changing consumption opens the account screen in the same mode as closing the account.
void TFrmMesas::mnuAlterarConsumosClick() { fecharConta(QStringLiteral("FECHAR")); }
void TFrmMesas::mnuExtratoContaClick() { fecharConta(QStringLiteral("EXTRATO")); }

void TFrmMesas::mnuCancelarMesaClick()
{
    const std::optional<Mesas::Mesa> m = mesaAtual();
    if (!m || !m->ocupada())
        return;
    // An opening with any consumption is not cancelled; the user only gets the information box.
    if (Mesas::temConsumo(DM->Conexao, m->idCheckIn)) {
        Mensagem::info(Mesas::kMsgCancelarComConsumo, QStringLiteral("Informação"));
    } else if (Mensagem::pergunta(Mesas::kMsgDesejaCancelar, QStringLiteral("Confirmação"))) {
        // Cancelling goes through Mesas::cancelar with the mode texts, and the board is read again
        // before the result is shown.
        const Mesas::Resultado r = Mesas::cancelar(DM->Conexao, textos, *m);
        atualizar();
        // Done: the message says what was given back, if anything.
        Mensagem::info(r.mensagem, QStringLiteral("Informação"));
    }
    focarNumero();
}

// ---------------------------------------------------------------- orders

void TFrmMesas::mnuIncluirConsumosClick()
{
    const std::optional<Mesas::Mesa> m = mesaAtual();
    // Orders go only to an occupied table.
    if (!m || !m->ocupada())
        return;
    memoCozinha->clear();
    edtObs->clear();
    habilitarCartoes(false);
    lblTituloConsumo->setText(Pedidos::kTituloIncluir + m->descricao);
    carregarAtendentes();
    // The attendant recorded on the opening is pre-selected. An id no longer in the list leaves no
    // choice.
    const QString id = Mesas::atendenteDaAbertura(DM->Conexao, m->idCheckIn);
    escolherAtendente(id);
    const std::optional<Mesas::Atendente> a = atendenteEscolhido();
    // With MESA_APENAS_GARCON, the opening's attendant must give the password. When that attendant
    // is missing from the list, no password is asked: the user gets the wrong-password warning,
    // and the cards come back.
    if (tParametros().sim(QStringLiteral("MESA_APENAS_GARCON"))) {
        Mesas::Atendente quem = a.value_or(Mesas::Atendente{});
        if (!a)
            quem.senha = QString(); // an attendant no longer employed has no password to match
        if (!a || !pedirSenha(quem)) {
            if (!a)
                Mensagem::aviso(Mesas::kMsgSenhaIncorreta);
            focarNumero();
            habilitarCartoes(true);
            return;
        }
    }
    // When no attendant is found, the garçon field starts empty.
    mostrarConsumo(*m, a ? a->exibicao() : QString());
}

void TFrmMesas::mostrarConsumo(const Mesas::Mesa &m, const QString &garcon)
{
    // m_mesaConsumo fixes the table that orders go to, apart from whichever card is current.
    m_mesaConsumo = m;
    // A new session starts with no recorded click, so the first click always records.
    m_cliqueGravado.reset();
    pnlAbrir->hide();
    pnlTransferir->hide();
    habilitarCartoes(false);
    lblTituloConsumo->setText(Pedidos::kTituloIncluir + m.descricao);
    // Products are read again each time the panel opens.
    m_produtos = Pedidos::lerProdutos(DM->Conexao);
    {
        // The blocker keeps cbProdutoChange from running while the list is rebuilt. The fields are
        // reset right below.
        const QSignalBlocker b(cbProduto);
        cbProduto->clear();
        for (const Pedidos::Produto &p : m_produtos)
            cbProduto->addItem(p.legenda(), p.id);
        cbProduto->setCurrentIndex(-1);
    }
    edtProduto->clear();
    edtObs->clear();
    edtQtd->setText(QStringLiteral("0"));
    edtValorUnit->setText(QStringLiteral("0,00"));
    cbViagem->setChecked(false);
    edtGarcon->setText(garcon);
    pnlConsumo->show();
    edtProduto->setFocus();
}

std::optional<Pedidos::Produto> TFrmMesas::produtoEscolhido() const
{
    // Like atendenteEscolhido, this relies on the combo rows being added in m_produtos order.
    const int k = cbProduto->currentIndex();
    if (k < 0 || k >= m_produtos.size())
        return std::nullopt;
    return m_produtos[k];
}

void TFrmMesas::escolherProduto(std::optional<qint64> id)
{
    // An empty id, or one not in the list, gives -1, which clears the product.
    const int k = id ? cbProduto->findData(*id) : -1;
    // setCurrentIndex to the index already current emits no signal. So a product weighed again,
    // for example the same product at a new weight, must rerun cbProdutoChange directly to refresh
    // its unit value.
    if (cbProduto->currentIndex() == k)
        cbProdutoChange(); // the same product again: its value and quantity again
    else
        cbProduto->setCurrentIndex(k);
}

void TFrmMesas::cbProdutoChange()
{
    const std::optional<Pedidos::Produto> p = produtoEscolhido();
    if (p) {
        edtValorUnit->setText(p->valorTexto());
        // While a scale weight is being loaded, the weight already in the quantity field stays.
        // Otherwise a chosen product starts at quantity 1, and a cleared one at 0.
        if (!m_carregandoPeso)
            edtQtd->setText(QStringLiteral("1"));
    } else {
        edtValorUnit->setText(QStringLiteral("0,00"));
        if (!m_carregandoPeso)
            edtQtd->setText(QStringLiteral("0"));
    }
}

void TFrmMesas::edtQtdChange() { lblTotal->setText(Pedidos::linhaTotal(edtQtd->text(), edtValorUnit->text())); }

void TFrmMesas::edtProdutoEnter()
{
    // The flag is cleared first, so an Enter on a plain code never keeps an earlier weight.
    m_carregandoPeso = false;
    // Pedidos::interpretarCodigo tells whether the typed code asks for the scale and which product
    // it names.
    const Pedidos::Escolha e = Pedidos::interpretarCodigo(DM->Conexao, edtProduto->text());
    if (e.regra == Pedidos::Escolha::Regra::Balanca) {
        m_carregandoPeso = true;
        const qint64 peso = Balanca::ler();
        // The weight text goes into the quantity even when the read failed.
        edtQtd->setText(Balanca::textoPeso(peso));
        // On a good reading, the product is chosen while m_carregandoPeso is still true, so
        // cbProdutoChange keeps the weight instead of writing 1.
        if (peso != Balanca::kSemResposta && peso != Balanca::kRespostaInvalida) {
            if (e.produto)
                edtProduto->setText(QString::number(*e.produto));
            escolherProduto(e.produto);
        } else {
            Mensagem::aviso(Pedidos::kMsgErroBalanca);
        }
        edtProduto->selectAll();
        // The flag is cleared before any later product change, such as one picked from the list.
        m_carregandoPeso = false;
    } else {
        // For a plain code, the field shows the product id found. A code naming no product clears
        // the choice, and its text stays as typed.
        if (e.produto)
            edtProduto->setText(QString::number(*e.produto));
        escolherProduto(e.produto);
        if (e.produto)
            edtProduto->selectAll();
    }
    // Focus moves to the quantity in every case, so Enter continues with it.
    edtQtd->setFocus();
}

void TFrmMesas::focarProduto() { edtProduto->setFocus(); }

void TFrmMesas::receberProduto(qint64 idProduto)
{
    // A product chosen elsewhere by id goes into the panel as if its code had been typed, with no
    // weight kept.
    m_carregandoPeso = false;
    edtProduto->setText(QString::number(idProduto));
    escolherProduto(idProduto);
    edtProduto->selectAll();
    edtQtd->setFocus();
}

void TFrmMesas::pesarPorParametro(const QString &coluna, const QString &msgSemCodigo)
{
    const QString codigo = tParametros().texto(coluna).trimmed();
    // An empty or "0" parameter means no product is set for that scale.
    if (codigo.isEmpty() || codigo == QLatin1String("0")) {
        Mensagem::aviso(msgSemCodigo);
        edtProduto->setFocus();
        edtProduto->selectAll();
        return;
    }
    bool ok = false;
    const qint64 chave = codigo.toLongLong(&ok);
    // A code that is not a number, or that names no product, warns and returns to the code field.
    if (!ok || !Pedidos::lerProduto(DM->Conexao, chave)) {
        Mensagem::aviso(QStringLiteral("Produto ") + edtProduto->text() + Pedidos::kMsgProdutoBalancaAusente);
        edtProduto->setFocus();
        edtProduto->selectAll();
        return;
    }
    // The parameter's code goes through edtProdutoEnter as if typed with a "B" in front of it.
    edtProduto->setText(QStringLiteral("B") + codigo);
    edtProdutoEnter();
    // edtProdutoEnter left focus on the quantity; it moves on to the confirm button, so the next
    // Enter records the weighed line.
    btnConfirmarConsumo->setFocus();
}

void TFrmMesas::balancaSelfService()
{
    pesarPorParametro(QStringLiteral("COD_PRODUTO_BALANCA"), Pedidos::kMsgSemBalancaSelf);
}

void TFrmMesas::balancaSobremesa()
{
    pesarPorParametro(QStringLiteral("COD_PRODUTO_BALANCA_SOB"), Pedidos::kMsgSemBalancaSobremesa);
}

// F2 opens the menu screen over the board.
void TFrmMesas::cardapio() { Telas::abrir<TFrmCardapio>(FrmCardapio, this); }

QString TFrmMesas::linhaDoPainel() const
{
    const std::optional<Pedidos::Produto> p = produtoEscolhido();
    // This builds a key of the panel's line: table, opening, product, quantity, unit value, to-go
    // flag and note, joined by the 0x1f character. Changing any of them, for example the quantity
    // from 1 to 2, gives a different key. The garçon field is not part of the key.
    return QStringList{m_mesaConsumo ? QString::number(m_mesaConsumo->id) : QString(),
                       m_mesaConsumo ? QString::number(m_mesaConsumo->idCheckIn) : QString(),
                       p ? QString::number(p->id) : QString(), edtQtd->text(), edtValorUnit->text(),
                       cbViagem->isChecked() ? QStringLiteral("S") : QStringLiteral("N"), edtObs->text()}
        .join(QChar(0x1f));
}

void TFrmMesas::btnConfirmarConsumoClicado()
{
    // Product and quantity stay filled for a repeat, so a double click would
    // order the dish twice: the second click within the system's double-click
    // interval on the line just recorded, unchanged, is that same order. The
    // interval runs from the end of the recording, so a click made while a
    // slow write kept the screen busy counts as the second one too. A later
    // click, or one on a changed line, records again.
    const QString linha = linhaDoPainel();
    if (m_cliqueGravado && m_cliqueGravado->linha == linha) {
        const qint64 passados = Relogio::marcaMs() - m_cliqueGravado->ms;
        if (passados >= 0 && passados < QGuiApplication::styleHints()->mouseDoubleClickInterval())
            return;
    }
    // The mark is cleared before writing, so a failed write leaves none and the next click tries
    // again.
    m_cliqueGravado.reset();
    if (gravarConsumo())
        m_cliqueGravado = CliqueGravado{linha, Relogio::marcaMs()};
}

void TFrmMesas::btnConfirmarConsumoClick()
{
    // This path has no guard and records on each call. After a write, focus is on the code field,
    // so a second Enter goes there instead.
    m_cliqueGravado.reset();
    gravarConsumo();
}

bool TFrmMesas::gravarConsumo()
{
    const std::optional<Pedidos::Produto> p = produtoEscolhido();
    // With no product chosen, the code is cleared and nothing is written.
    if (!p) {
        Mensagem::aviso(Pedidos::kMsgProdutoInvalido);
        edtProduto->clear();
        edtProduto->setFocus();
        return false;
    }
    // With no session table, after btnFecharConsumoClick, nothing is written.
    if (!m_mesaConsumo)
        return false;
    Pedidos::Item item;
    item.mesa = m_mesaConsumo->id;
    item.idCheckIn = m_mesaConsumo->idCheckIn;
    item.produto = p->id;
    // Quantity and unit value go to Pedidos::incluir as the text shown.
    item.qtd = edtQtd->text();
    item.valorUnit = edtValorUnit->text();
    item.viagem = cbViagem->isChecked();
    item.obs = edtObs->text();
    const QDateTime agora = Relogio::agora();
    const Pedidos::Gravacao g = Pedidos::incluir(DM->Conexao, textos, item, agora);
    if (!g.gravado) {
        Mensagem::aviso(g.mensagem);
        // A refusal marked focarQtd keeps the panel open on the quantity. Any other refusal closes
        // the panel and reads the board again.
        if (g.focarQtd) {
            edtQtd->setFocus();
            edtQtd->selectAll();
        } else {
            btnFecharConsumoClick();
            atualizar();
        }
        return false;
    }
    // Only products marked for the kitchen add lines to the memo. linhasCozinha is told whether
    // the memo is still empty.
    if (p->vaiParaCozinha()) {
        const QStringList novas = Pedidos::linhasCozinha(
            textos, memoCozinha->toPlainText().isEmpty(), m_mesaConsumo->id, agora,
            tParametros().sim(QStringLiteral("GARCON_IMP_COZINHA")), edtGarcon->text(), item.qtd, p->descricao,
            item.viagem, item.obs);
        for (const QString &l : novas)
            memoCozinha->appendPlainText(l);
    }
    // The cards and queue are read again so the new order shows.
    atualizar();
    // Ready for the next line: the product and quantity stay for a repeat,
    // but an Enter pressed once more starts from the code, never records
    // the same line again.
    edtProduto->setFocus();
    edtProduto->selectAll();
    return true;
}

void TFrmMesas::btnFecharConsumoClick()
{
    // Clearing m_mesaConsumo makes gravarConsumo refuse until a panel is opened again.
    pnlConsumo->hide();
    m_mesaConsumo.reset();
    m_cliqueGravado.reset();
    habilitarCartoes(true);
    focarNumero();
}

// ---------------------------------------------------------------- kitchen queue

void TFrmMesas::carregarFila()
{
    const QList<Mesas::Pedido> fila = Mesas::lerFila(DM->Conexao);
    const QDateTime agora = Relogio::agora();
    // The current row follows its order, not its place: lines before it may
    // have left the queue.
    const int linhaAntes = grdFila->currentRow();
    // The current order is kept by id, with 0 for no row chosen. For example, if row 3 held order
    // 57 and two earlier orders left, the current cell moves to row 1.
    const qint64 pedidoAtual = linhaAntes >= 0 && linhaAntes < m_fila.size() ? m_fila[linhaAntes].id : 0;
    m_fila.clear();
    // Existing row items are reused and only their text is rewritten. Rows past the old count get
    // new items.
    grdFila->setRowCount(int(fila.size()));
    for (int k = 0; k < fila.size(); ++k) {
        m_fila.append(fila[k]);
        if (QTableWidgetItem *i = grdFila->item(k, 0))
            i->setText(Mesas::linhaFila(fila[k], agora));
        else
            grdFila->setItem(k, 0, new QTableWidgetItem(Mesas::linhaFila(fila[k], agora)));
    }
    int linhaAtual = -1;
    for (int k = 0; k < m_fila.size() && pedidoAtual != 0; ++k)
        if (m_fila[k].id == pedidoAtual)
            linhaAtual = k;
    // When the chosen order has left the queue, no cell is current.
    if (linhaAtual >= 0)
        grdFila->setCurrentCell(linhaAtual, 0);
    else
        grdFila->setCurrentCell(-1, -1);
    lblRodapeFila->setText(Mesas::rodapeFila(int(fila.size())));
}

void TFrmMesas::atualizar()
{
    // The reload is skipped while the grid has focus or anything holds a pause, so rows do not
    // shift under the user. The next tick or the next action reloads.
    if (m_filaFocada || m_pausasFila > 0)
        return;
    carregarCartoes();
    carregarFila();
}

void TFrmMesas::tmrAtualizarTimer() { atualizar(); }

void TFrmMesas::pausarFila()
{
    // Pauses are counted, so the menu and a question can each hold one. Each pausarFila needs its
    // own retomarFila.
    ++m_pausasFila;
    mostrarEstadoFila();
}

void TFrmMesas::retomarFila()
{
    // The count never drops below zero, even on an unmatched call.
    if (m_pausasFila > 0)
        --m_pausasFila;
    mostrarEstadoFila();
}

void TFrmMesas::mostrarEstadoFila()
{
    // The label tells the user whether the timed refresh is running.
    lblAtualizacao->setText(m_filaFocada || m_pausasFila > 0 ? Mesas::kAtualizacaoPausada : Mesas::kAtualizacao);
}

void TFrmMesas::abrirMenuFila(int linha, const QPoint &onde)
{
    if (linha < 0 || linha >= m_fila.size())
        return;
    // The menu holds the order it was opened on, and the queue stays as it
    // showed it (the menu takes the focus from the grid) until it lets go.
    soltarMenuFila();
    grdFila->setCurrentCell(linha, 0);
    m_pedidoMenu = m_fila[linha];
    pausarFila();
    pmFila->popup(onde);
}

void TFrmMesas::soltarMenuFila()
{
    if (!m_pedidoMenu)
        return;
    m_pedidoMenu.reset();
    retomarFila();
}

std::optional<Mesas::Pedido> TFrmMesas::pedidoDaAcao()
{
    // The order the menu was opened on comes first, and taking it ends the menu's pause. Without
    // one, the current row's order is used, or none when no row is current.
    if (m_pedidoMenu) {
        const Mesas::Pedido p = *m_pedidoMenu;
        soltarMenuFila();
        return p;
    }
    const int k = grdFila->currentRow();
    if (k < 0 || k >= m_fila.size())
        return std::nullopt;
    return m_fila[k];
}

void TFrmMesas::mnuConcluirClick()
{
    if (const std::optional<Mesas::Pedido> p = pedidoDaAcao())
        concluirPedido(*p);
}

void TFrmMesas::mnuCancelarPedidoClick()
{
    if (const std::optional<Mesas::Pedido> p = pedidoDaAcao())
        cancelarPedido(*p);
}

// The line as the queue showed it: the question names it and the queue is
// not read again behind the question. A line changed since is left as it is;
// the queue is read again before the box that says so.
void TFrmMesas::agirNoPedido(const std::function<bool()> &perguntar, const std::function<Mesas::Resultado()> &acao,
                             QWidget *foco)
{
    Mesas::Resultado r;
    {
        // The pause covers both the question and the action. The scope guard ends it on every
        // path, including a declined question.
        pausarFila();
        const auto retomar = qScopeGuard([this] { retomarFila(); });
        if (!perguntar())
            return;
        r = acao();
    }
    // The grid may have counted as focused when the question appeared. The flag is cleared and
    // focus moved elsewhere by hand, so atualizar reloads the queue before the result box.
    m_filaFocada = false;
    mostrarEstadoFila();
    foco->setFocus();
    atualizar();
    if (!r.feito)
        Mensagem::aviso(r.mensagem);
    else if (!r.mensagem.isEmpty())
        Mensagem::info(r.mensagem);
}

void TFrmMesas::concluirPedido(const Mesas::Pedido &mostrado)
{
    // The lambdas capture `mostrado` by reference; it outlives them because agirNoPedido runs them
    // inside this call.
    agirNoPedido([&] { return Mensagem::pergunta(Mesas::perguntaConcluirPedido(mostrado)); },
                 [&] { return Mesas::concluirPedido(DM->Conexao, mostrado); }, edtMesa);
}

void TFrmMesas::cancelarPedido(const Mesas::Pedido &mostrado)
{
    agirNoPedido([&] { return Mensagem::perguntaAviso(Mesas::perguntaCancelarPedido(mostrado)); },
                 [&] { return Mesas::cancelarPedido(DM->Conexao, textos, mostrado); }, cvMesas);
}

// ---------------------------------------------------------------- keys and leaving

void TFrmMesas::enterComum(QWidget *w)
{
    // Enter on the to-go box moves to the garçon field when it is shown, or else to the confirm
    // button.
    if (w == cbViagem) {
        if (edtGarcon->isVisible())
            edtGarcon->setFocus();
        else
            btnConfirmarConsumo->setFocus();
        return;
    }
    // Enter on a confirm button runs its action. Enter on any other listed widget moves focus to
    // the next child; for example, from the quantity it goes to the note, since the unit value
    // takes no focus.
    if (w == btnConfirmarConsumo) {
        btnConfirmarConsumoClick();
        return;
    }
    if (w == btnConfirmarAbrir) {
        btnConfirmarAbrirClick();
        return;
    }
    if (w == btnConfirmarTransferir) {
        btnConfirmarTransferirClick();
        return;
    }
    focusNextChild();
}

bool TFrmMesas::eventFilter(QObject *o, QEvent *e)
{
    // Focus on the grid is tracked so atualizar and the status label can pause the queue.
    if (o == grdFila && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        m_filaFocada = e->type() == QEvent::FocusIn;
        mostrarEstadoFila();
    }
    if (o == edtCodAtendente && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        ColorirEdit(edtCodAtendente, e->type() == QEvent::FocusIn);
    // A quantity left blank becomes "0" as focus leaves the field.
    if (o == edtQtd && e->type() == QEvent::FocusOut && edtQtd->text().trimmed().isEmpty())
        edtQtd->setText(QStringLiteral("0"));
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    auto *w = qobject_cast<QWidget *>(o);
    // Esc inside the order panel closes it. Esc anywhere else reaches reject, which deals with the
    // other panels.
    if (k->key() == Qt::Key_Escape && w && pnlConsumo->isAncestorOf(w)) {
        btnFecharConsumoClick();
        return true;
    }
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return QDialog::eventFilter(o, e);
    // Each field's Enter runs its own step. Enter in the customer field confirms the opening.
    if (o == edtMesa)
        edtMesaEnter();
    else if (o == edtCodAtendente)
        edtCodAtendenteEnter();
    else if (o == edtCliente)
        btnConfirmarAbrirClick();
    else if (o == edtProduto)
        edtProdutoEnter();
    else if (o == grdFila)
        return QDialog::eventFilter(o, e);
    else if (w)
        enterComum(w);
    // Every other Enter is consumed here, so it never closes the dialog.
    return true;
}

void TFrmMesas::reject()
{
    // Esc with a panel open closes that panel, not the board.
    if (pnlConsumo->isVisible()) {
        btnFecharConsumoClick();
        return;
    }
    // Esc on the opening or the transfer panel gives it up, not the board.
    if (pnlAbrir->isVisible()) {
        btnCancelarAbrirClick();
        return;
    }
    if (pnlTransferir->isVisible()) {
        btnFecharTransferirClick();
        return;
    }
    // The timer stops before the board can close.
    tmrAtualizar->stop();
    const Sessao &s = Sessao::atual();
    // Only a MESAS workstation without full access is asked whether to end the program. Others
    // simply close the board.
    if (s.AuxTipoPC != QLatin1String("MESAS") || s.direitos.ACESSO_TOTAL) {
        QDialog::reject();
        return;
    }
    // The question defaults to No.
    const bool encerrar = Mensagem::pergunta(Mesas::kPerguntaSair, {}, Mensagem::Nao);
    if (encerrar)
        Mensagem::info(Mesas::kMsgEncerrado);
    // The board closes either way. The program ends only when the answer was yes.
    QDialog::reject();
    if (encerrar)
        Janela::encerrarPrograma();
}
