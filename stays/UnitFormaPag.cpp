/*
 * Runs the payment step of a stay's check-out. FormaPag::fecharConta reads the account through
 * Saida::iniciar, asks the clerk to go on and opens TFrmFormaPag with a Contexto built from the
 * walk-in form. The dialog keeps m_devido, the amount handed over minus the discount plus the
 * addition. It recomputes the total and the cash change on every edit. Confirming packs the ten
 * boxes into a Saida::Fechamento for Saida::confirmar. A discount or addition is stored at once by
 * Saida::gravarAjuste and written back to zero on cancel; m_fechando tells reject whether that
 * reset has already been done.
 */
#include "stays/UnitFormaPag.h"

#include "base/CamposEdicao.h"
#include "base/Icones.h"
#include "base/Mensagem.h"
#include "base/Parametros.h"
#include "base/Rotinas.h"
#include "base/Sessao.h"
#include "base/Telas.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"
#include "stays/UnitCadWalkIn.h"
#include "stays/ContextoListaEstadias.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <array>
#include <optional>

// Dialog pointer handed by reference to Telas::abrir each time the payment screen is opened.
TFrmFormaPag *FrmFormaPag = nullptr;

namespace {

// Converts the UTF-8 literals used for the accented captions and messages.
QString u8(const char *t) { return QString::fromUtf8(t); }

// A money box's amount: empty is zero; nullopt when unreadable or negative.
std::optional<Dinheiro> lerCaixa(const QLineEdit *e)
{
    return Dinheiro::digitado(e->text(), SinalDigitado::ZeroOuPositivo, VazioDigitado::Zero).valor;
}

// Used both for the first total, which is the amount handed over, and for each recomputed sum of
// the boxes.
QString textoTotal(Dinheiro v) { return QStringLiteral("Total -> R$ ") + v.formatado(); }

} // namespace

// ---------------------------------------------------------------- check-out start

namespace FormaPag {

// Works only on the stay keyed by form.chave(), using the exit moment the form shows.
void fecharConta(TFrmCadWalkIn &form)
{
    const qint64 id = form.chave();
    const QDateTime saida = form.momentoSaida();
    // Reads the account at that exit moment; a closed account only gets a warning.
    const Saida::Inicio inicio = Saida::iniciar(DM->Conexao, id, saida);
    if (!inicio.conta.aberta) {
        Mensagem::aviso(Saida::Textos::JaFechada);
        return;
    }
    // Stored on the form before the question, so it holds the remaining amount even when the clerk
    // answers no.
    form.ValorRestante = inicio.conta.restante.formatado();
    if (!Mensagem::pergunta(inicio.pergunta))
        return;

    Contexto ctx;
    ctx.idEntrada = id;
    ctx.restante = inicio.conta.restante;
    ctx.saida = saida;
    ctx.obs = form.edtObs->text();
    ctx.cliente = form.cbCliente->currentText();
    ctx.uh = form.cbUH->currentText();
    ctx.lista = form.lista();
    // Anything but Accepted leaves the walk-in form open, unless the account turns out to be
    // closed by now.
    if (Telas::abrir<TFrmFormaPag>(FrmFormaPag, ctx) != QDialog::Accepted) {
        // Closed meanwhile on another workstation: the form shows it no more.
        if (!Saida::calcular(DM->Conexao, id, saida).aberta)
            form.btnCancelarClick();
        return;
    }
    // The statement is offered only outside motel mode and only when the CadWalkIn::abrirExtrato
    // hook is set.
    if (!tParametros().sim(QStringLiteral("MODO_MOTEL")) && Mensagem::pergunta(Saida::Textos::PerguntaExtrato)
        && CadWalkIn::abrirExtrato)
        CadWalkIn::abrirExtrato(id, CadWalkIn::Extrato::Saida, QDateTime());
    // The walk-in form is accepted only after the payment dialog was accepted.
    form.accept();
}

} // namespace FormaPag

// ---------------------------------------------------------------- screen

TFrmFormaPag::TFrmFormaPag(const FormaPag::Contexto &contexto, QWidget *parent)
    : QDialog(parent), m_ctx(contexto), m_devido(contexto.restante)
{
    // m_devido starts equal to the amount handed over, since no adjustment has been made yet.
    montar();
}

void TFrmFormaPag::montar()
{
    setWindowTitle(u8("Forma de Pagamento"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("FrmFormaPag"));
    // The band rules match frames through the dynamic property "faixa" set on each band below.
    setStyleSheet(QStringLiteral("#FrmFormaPag { background: #C00000; }"
                                 "QLabel { color: white; }"
                                 "#pnlMeios { background: black; }"
                                 "QFrame[faixa=\"true\"] { background: #8080FF; border-radius: 4px; }"
                                 "QFrame[faixa=\"true\"] QLabel { color: black; font-weight: bold; }"
                                 "#pnlDescontos { background: #C0C0C0; border: 1px solid #404040; }"
                                 "#pnlDescontos QLabel, #pnlDescontos QRadioButton { color: black; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);

    QFont grande = font();
    grande.setPointSize(grande.pointSize() + 10);
    grande.setBold(true);
    lblTitulo = new QLabel(u8("Forma de Pagamento"), this);
    lblTitulo->setFont(grande);
    lblTitulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblTitulo);
    lblRestante = new QLabel(this);
    lblRestante->setObjectName(QStringLiteral("lblRestante"));
    QFont restante = grande;
    restante.setPointSize(grande.pointSize() + 4);
    lblRestante->setFont(restante);
    lblRestante->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblRestante);

    pnlMeios = new QFrame(this);
    pnlMeios->setObjectName(QStringLiteral("pnlMeios"));
    auto *lm = new QVBoxLayout(pnlMeios);
    lm->setSpacing(8);
    lm->setContentsMargins(12, 12, 12, 12);

    QFont caixa = font();
    caixa.setPointSize(caixa.pointSize() + 3);
    caixa.setBold(true);
    // Each box starts at "0,00", takes up to 14 characters and is filtered by eventFilter. It is
    // appended to edtMeios, so creation order fixes the index used by legendas, bandas and
    // btnConfirmarClick: 0 is cash, 8 is deposit and 9 is boleto.
    const auto novaCaixa = [&](const char *nome) {
        auto *e = new QLineEdit(QStringLiteral("0,00"), pnlMeios);
        e->setObjectName(QString::fromLatin1(nome));
        e->setAlignment(Qt::AlignRight);
        e->setFont(caixa);
        e->setMinimumWidth(170);
        e->setMaxLength(14);
        e->installEventFilter(this);
        edtMeios << e;
        return e;
    };
    edtDinheiro = novaCaixa("edtDinheiro");
    edtVisa = novaCaixa("edtVisa");
    edtDebVisa = novaCaixa("edtDebVisa");
    edtMaster = novaCaixa("edtMaster");
    edtDebMaster = novaCaixa("edtDebMaster");
    edtHiper = novaCaixa("edtHiper");
    edtCheque = novaCaixa("edtCheque");
    edtNota = novaCaixa("edtNota");
    edtDeposito = novaCaixa("edtDeposito");
    edtBoleto = novaCaixa("edtBoleto");
    // Read by index for each entry of edtMeios, so a new box needs its caption at the same
    // position here.
    const char *const legendas[] = {"Dinheiro",           "Crédito - Visa",      "Débito - Visa",
                                    "Crédito - Mastercard", "Débito - Mastercard", "Crédito - Hipercard",
                                    "Pix / Chq",          "A Prazo",             "Deposito em Conta",
                                    "Boleto Bancário"};
    for (int i = 0; i < edtMeios.size(); ++i) {
        auto *l = new QLabel(u8(legendas[i]), pnlMeios);
        l->setBuddy(edtMeios[i]);
        lblMeios << l;
    }
    // Hidden until the cash box holds more than the amount due.
    lblTroco = new QLabel(u8("TROCO: R$ 0,00"), pnlMeios);
    lblTroco->setObjectName(QStringLiteral("lblTroco"));
    QFont troco = caixa;
    troco.setPointSize(caixa.pointSize() + 2);
    lblTroco->setFont(troco);
    lblTroco->setStyleSheet(QStringLiteral("color: #C00000;"));
    lblTroco->hide();

    // Five bands: cash with its change; Visa; Mastercard; Hipercard and
    // "Pix / Chq"; on account, deposit and boleto.
    const QList<QList<int>> bandas{{0}, {1, 2}, {3, 4}, {5, 6}, {7, 8, 9}};
    // Captions go in row 0 and boxes in row 1 of each band, reparented into it. The band starting
    // with index 0 also takes the change label beside the cash box. The stretch after the last
    // column keeps the fields to the left.
    for (const QList<int> &b : bandas) {
        auto *f = new QFrame(pnlMeios);
        f->setProperty("faixa", true);
        auto *g = new QGridLayout(f);
        g->setContentsMargins(10, 6, 10, 6);
        g->setHorizontalSpacing(16);
        g->setVerticalSpacing(2);
        int col = 0;
        for (int i : b) {
            lblMeios[i]->setParent(f);
            edtMeios[i]->setParent(f);
            g->addWidget(lblMeios[i], 0, col);
            g->addWidget(edtMeios[i], 1, col);
            ++col;
        }
        if (b.first() == 0) {
            lblTroco->setParent(f);
            g->addWidget(lblTroco, 1, col);
            ++col;
        }
        g->setColumnStretch(col, 1);
        // faixas[0] is the cash band; the cash-only setting below hides all others.
        faixas << f;
        lm->addWidget(f);
    }
    // The boxes stay in screen order for Tab and Enter.
    for (int i = 1; i < edtMeios.size(); ++i)
        QWidget::setTabOrder(edtMeios[i - 1], edtMeios[i]);
    layout->addWidget(pnlMeios);

    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setFont(grande);
    lblTotal->setStyleSheet(QStringLiteral("color: #FF4040; background: white; padding: 2px 8px;"));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    btnDescontos = new QPushButton(u8("Descontos / Acréscimos"), this);
    btnDescontos->setObjectName(QStringLiteral("btnDescontos"));
    // Not auto-default, so Enter never opens the discount panel by accident.
    btnDescontos->setAutoDefault(false);
    btnConfirmar = new QPushButton(u8("Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar = new QPushButton(u8("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton *b : {btnConfirmar, btnCancelar}) {
        b->setMinimumSize(140, 40);
        // Enter on the focused button presses it (the boxes move on instead).
        b->setAutoDefault(true);
        Icones::aplicar(b);
    }
    btnDescontos->setMinimumHeight(40);

    pnlDescontos = new QFrame(this);
    pnlDescontos->setObjectName(QStringLiteral("pnlDescontos"));
    auto *ld = new QHBoxLayout(pnlDescontos);
    rbDesconto = new QRadioButton(u8("Desconto"), pnlDescontos);
    rbAcrescimo = new QRadioButton(u8("Acréscimo"), pnlDescontos);
    rbDesconto->setChecked(true);
    edtDesconto = new QLineEdit(QStringLiteral("0,00"), pnlDescontos);
    edtDesconto->setObjectName(QStringLiteral("edtDesconto"));
    edtDesconto->setAlignment(Qt::AlignRight);
    edtDesconto->setMaximumWidth(120);
    edtDesconto->installEventFilter(this);
    btnConfirmarDesconto = new QPushButton(pnlDescontos);
    btnConfirmarDesconto->setObjectName(QStringLiteral("btnConfirmarDesconto"));
    btnConfirmarDesconto->setIcon(Icones::icone(QStringLiteral("dialog-ok-apply")));
    btnConfirmarDesconto->setToolTip(u8("Confirmar"));
    // Auto-default, so the Enter that the filter turns into focus on this button presses it on the
    // next key.
    btnConfirmarDesconto->setAutoDefault(true);
    btnFecharDesconto = new QPushButton(QStringLiteral("x"), pnlDescontos);
    btnFecharDesconto->setObjectName(QStringLiteral("btnFecharDesconto"));
    btnFecharDesconto->setToolTip(u8("Fechar Consulta"));
    btnFecharDesconto->setAutoDefault(false);
    btnFecharDesconto->setMaximumWidth(28);
    ld->addWidget(rbDesconto);
    ld->addWidget(rbAcrescimo);
    ld->addWidget(edtDesconto);
    ld->addWidget(btnConfirmarDesconto);
    ld->addWidget(btnFecharDesconto);
    // Shown only by btnDescontosClick.
    pnlDescontos->hide();

    // Extra height stays below the boxes (only cash shown leaves a lot).
    layout->addStretch(1);
    lblTotal->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(btnDescontos);
    rodape->addWidget(pnlDescontos);
    rodape->addStretch();
    rodape->addWidget(lblTotal);
    layout->addLayout(rodape);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);

    // Every box edit refreshes the total; cash edits also refresh the change.
    for (QLineEdit *e : edtMeios)
        connect(e, &QLineEdit::textChanged, this, &TFrmFormaPag::mostrarTotal);
    connect(edtDinheiro, &QLineEdit::textChanged, this, &TFrmFormaPag::edtDinheiroChange);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmFormaPag::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmFormaPag::btnCancelarClick);
    connect(btnDescontos, &QPushButton::clicked, this, &TFrmFormaPag::btnDescontosClick);
    connect(rbDesconto, &QRadioButton::clicked, this, &TFrmFormaPag::rbDescontoClick);
    connect(rbAcrescimo, &QRadioButton::clicked, this, &TFrmFormaPag::rbAcrescimoClick);
    connect(btnConfirmarDesconto, &QPushButton::clicked, this, &TFrmFormaPag::btnConfirmarDescontoClick);
    // The close button only hides the panel; an adjustment already saved stays saved.
    connect(btnFecharDesconto, &QPushButton::clicked, pnlDescontos, &QWidget::hide);

    // Only cash when the settings say so: the other boxes and their bands go.
    const bool apenasEspecie = tParametros().sim(QStringLiteral("APENAS_ESPECIE"));
    // Hidden bands keep their "0,00" boxes, which still count as zero in the total and at
    // confirmation.
    if (apenasEspecie)
        for (int i = 1; i < faixas.size(); ++i)
            faixas[i]->hide();

    // Showing: the amount due in the heading, the cash box and the total line.
    mostrarRestante();
    // This setText fires textChanged, so mostrarTotal and edtDinheiroChange run. The change is
    // zero, because cash equals the amount due at this point.
    edtDinheiro->setText(m_ctx.restante.formatado());
    lblTotal->setText(textoTotal(m_ctx.restante));
    // 640 pixels tall with all bands, or the hint height with at least 420 when only cash is
    // shown.
    resize(980, apenasEspecie ? qMax(sizeHint().height(), 420) : 640);
}

void TFrmFormaPag::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    AcaoAtual(u8("Forma de Pagamento de Hospedagem"));
    // Focusing the cash box passes through eventFilter's FocusIn handling.
    edtDinheiro->setFocus();
}

void TFrmFormaPag::mostrarRestante()
{
    // Shows m_devido, not the amount handed over, so the heading reflects any discount or
    // addition.
    lblRestante->setText(QStringLiteral("R$ ") + m_devido.formatado());
}

void TFrmFormaPag::mostrarTotal()
{
    // Unreadable boxes count as zero here; btnConfirmarClick rejects them instead. For example,
    // 100 in cash plus 50 on Visa shows a total of 150.
    Dinheiro soma;
    for (QLineEdit *e : edtMeios)
        soma += lerCaixa(e).value_or(Dinheiro());
    lblTotal->setText(textoTotal(soma));
}

// The change compares only the cash box with m_devido; the other boxes are ignored. With 80 due,
// 100 in cash gives a change of 20 and shows the label, while 80 or less hides it.
void TFrmFormaPag::edtDinheiroChange()
{
    const QString t = edtDinheiro->text().trimmed();
    if (t.isEmpty()) {
        m_troco = Dinheiro();
        lblTroco->setText(u8("TROCO: R$ 0,00"));
        lblTroco->hide();
        return;
    }
    // Unreadable text counts as zero, which makes the change negative and hides the label.
    const Dinheiro dinheiro = lerCaixa(edtDinheiro).value_or(Dinheiro());
    const Dinheiro troco = dinheiro - m_devido;
    if (troco > Dinheiro()) {
        m_troco = troco;
        lblTroco->setText(QStringLiteral("TROCO: R$ ") + troco.formatado());
        lblTroco->show();
    } else {
        m_troco = Dinheiro();
        lblTroco->hide();
    }
}

// ---------------------------------------------------------------- discount / addition

void TFrmFormaPag::btnDescontosClick()
{
    // The panel always opens in discount mode with the stored discount loaded.
    rbDesconto->setChecked(true);
    pnlDescontos->show();
    rbDescontoClick();
}

void TFrmFormaPag::rbDescontoClick()
{
    // Replaces whatever was typed with the value stored for the stay.
    edtDesconto->setText(Saida::lerDesconto(DM->Conexao, m_ctx.idEntrada).formatado());
    edtDesconto->setFocus();
}

void TFrmFormaPag::rbAcrescimoClick()
{
    edtDesconto->setText(Saida::lerAcrescimo(DM->Conexao, m_ctx.idEntrada).formatado());
    edtDesconto->setFocus();
}

void TFrmFormaPag::btnConfirmarDescontoClick()
{
    // Empty counts as zero, which clears the adjustment of the chosen kind when confirmed.
    const std::optional<Dinheiro> a = lerCaixa(edtDesconto);
    if (!a || *a < Dinheiro()) {
        Mensagem::aviso(Saida::Textos::ValorInvalido);
        edtDesconto->setFocus();
        return;
    }
    const bool desconto = rbDesconto->isChecked();
    // Only one kind is kept: saving a discount stores a zero addition and the reverse. For
    // example, a discount of 10 stores 10 and 0.
    const Dinheiro d = desconto ? *a : Dinheiro();
    const Dinheiro ac = desconto ? Dinheiro() : *a;
    // A failed write is reported as an account already closed, and m_devido stays as it was.
    if (!Saida::gravarAjuste(DM->Conexao, m_ctx.idEntrada, d, ac)) {
        Mensagem::aviso(Saida::Textos::JaFechada);
        return;
    }
    m_desconto = d;
    m_acrescimo = ac;
    // Each from the amount handed over, never from a previous adjustment.
    m_devido = m_ctx.restante - d + ac;
    // Only the heading is refreshed; the change is recomputed on the next edit of the cash box.
    mostrarRestante();
    Mensagem::info(Saida::Textos::AjusteEfetuado);
    pnlDescontos->hide();
}

// ---------------------------------------------------------------- confirm / cancel

void TFrmFormaPag::btnConfirmarClick()
{
    // The change is given back: only the amount kept is booked.
    if (lblTroco->isVisible() || !m_troco.zero()) {
        // With 80 due and 100 in cash, the change is 20 and the box becomes 80. The blocker stops
        // edtDinheiroChange from running again, so the total is refreshed by hand.
        const Dinheiro dinheiro = lerCaixa(edtDinheiro).value_or(Dinheiro());
        const Dinheiro troco = m_troco;
        m_troco = Dinheiro();
        {
            const QSignalBlocker b(edtDinheiro);
            edtDinheiro->setText((dinheiro - troco).formatado());
        }
        mostrarTotal();
        lblTroco->setText(u8("TROCO: R$ 0,00"));
        lblTroco->hide();
    }
    // A negative remaining amount stops confirmation before any box is read.
    if (m_ctx.restante < Dinheiro()) {
        Mensagem::aviso(Saida::Textos::ValorMaior);
        return;
    }
    Saida::Fechamento f;
    // The ten values follow edtMeios order. The first unreadable or negative box stops everything,
    // with focus left on that box.
    std::array<Dinheiro, 10> v{};
    for (int i = 0; i < edtMeios.size(); ++i) {
        const std::optional<Dinheiro> d = lerCaixa(edtMeios[i]);
        if (!d || *d < Dinheiro()) {
            Mensagem::aviso(Saida::Textos::ValorInvalido);
            edtMeios[i]->setFocus();
            return;
        }
        v[size_t(i)] = *d;
    }
    // Indices below kMeiosCaixa map to MeioCaixa by position; indices 8 and 9 are stored as
    // deposit and boleto.
    for (int i = 0; i < kMeiosCaixa; ++i)
        f.pagamento.valores[MeioCaixa(i)] = v[size_t(i)];
    f.pagamento.valores.deposito = v[8];
    f.pagamento.boleto = v[9];
    // The sum must equal m_devido exactly. With 100 handed over and a discount of 20, the boxes
    // must add up to 80.
    if (f.pagamento.total() != m_devido) {
        Mensagem::aviso(Saida::Textos::ValorDiferente);
        return;
    }
    f.idEntrada = m_ctx.idEntrada;
    f.restante = m_ctx.restante;
    f.desconto = m_desconto;
    f.acrescimo = m_acrescimo;
    f.saida = m_ctx.saida;
    f.obs = m_ctx.obs;
    f.cliente = m_ctx.cliente;
    f.uh = m_ctx.uh;
    // The login of the current session is recorded with the closing.
    f.usuario = Sessao::atual().login;

    // The switch reacts to the outcome; only Fechada goes on to the notices below.
    m_resultado = Saida::confirmar(DM->Conexao, f);
    using S = Saida::Resultado::Situacao;
    switch (m_resultado.situacao) {
    case S::Fechada:
        break;
    case S::ValorAlterado:
        // What the stay owes now; the clerk collects that.
        Mensagem::aviso(m_resultado.mensagem);
        m_ctx.restante = m_resultado.conta.restante;
        // The stored adjustment is applied again to the new amount. A new remaining amount of 120
        // with a discount of 20 makes 100 due.
        m_devido = m_ctx.restante - m_desconto + m_acrescimo;
        mostrarRestante();
        // Rechecks the change against the new amount due; the dialog stays open for the clerk to
        // enter the payment again.
        edtDinheiroChange();
        return;
    case S::JaFechada:
        Mensagem::aviso(m_resultado.mensagem);
        if (m_ctx.lista)
            m_ctx.lista->reabrir();
        // Set so that reject skips btnCancelarClick and does not erase the adjustment.
        m_fechando = true;
        QDialog::reject();
        return;
    // Any other outcome shows its message with its own type and keeps the dialog open.
    default:
        Mensagem::mostrar(m_resultado.tipo, m_resultado.mensagem, Mensagem::Ok, Mensagem::Ok);
        return;
    }

    // Done and committed: what the clerk is told, in order.
    for (const QString &a : m_resultado.avisos)
        Mensagem::info(a);
    if (m_resultado.notasPendentes)
        Mensagem::aviso(Saida::Textos::NotasPendentes);
    // Outside motel mode, the stay is marked for NF only when the clerk answers yes.
    if (!tParametros().sim(QStringLiteral("MODO_MOTEL")) && Mensagem::pergunta(Saida::Textos::PerguntaNF))
        Saida::marcarNF(DM->Conexao, m_ctx.idEntrada);
    // The stay list, when there is one, is asked to reopen both after success and when the account
    // was already closed.
    if (m_ctx.lista)
        m_ctx.lista->reabrir();
    // Same flag as in the JaFechada case, so the close that follows accept() is not treated as a
    // cancel.
    m_fechando = true;
    accept();
}

void TFrmFormaPag::btnCancelarClick()
{
    // The discount or addition survives only a confirmed payment.
    Saida::gravarAjuste(DM->Conexao, m_ctx.idEntrada, Dinheiro(), Dinheiro());
    m_fechando = true;
    QDialog::reject();
}

void TFrmFormaPag::reject()
{
    // Escape and the window close both come here. Without the flag they go through
    // btnCancelarClick, so the stored adjustment is reset.
    if (m_fechando) {
        QDialog::reject();
        return;
    }
    btnCancelarClick();
}

bool TFrmFormaPag::eventFilter(QObject *o, QEvent *e)
{
    auto *campo = qobject_cast<QLineEdit *>(o);
    // Only the ten payment boxes and the adjustment box are handled; other widgets pass straight
    // through.
    if (campo && (edtMeios.contains(campo) || campo == edtDesconto)) {
        if (e->type() == QEvent::FocusIn) {
            // On entry, the text is reshaped by CamposEdicao::aoEntrarDinheiro before editing.
            campo->setText(CamposEdicao::aoEntrarDinheiro(campo->text()));
        } else if (e->type() == QEvent::FocusOut) {
            // On leaving, empty text becomes "0,00" and readable text is reformatted. Unreadable
            // text stays as typed, so confirmation can point the clerk to it.
            const QString t = campo->text().trimmed();
            if (t.isEmpty())
                campo->setText(QStringLiteral("0,00"));
            else if (const auto v = lerCaixa(campo))
                campo->setText(v->formatado());
        } else if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            // Enter in the adjustment box moves focus to its confirm button; in a payment box it
            // moves to the next box in tab order. The key is consumed, so it never reaches a
            // default button.
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                if (campo == edtDesconto)
                    btnConfirmarDesconto->setFocus();
                else
                    focusNextChild();
                return true;
            }
        }
    }
    // Every other event and widget gets the base handling.
    return QDialog::eventFilter(o, e);
}
