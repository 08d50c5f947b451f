/*
 * Runs the dialog that creates, changes or shows a room type: description, abbreviation, eight
 * prices, linked characteristics and two panels of standard items. A new type reserves its key
 * from GEN_ID_TIPO_UH through m_chave, with cleanup SQL registered first, and the key is committed
 * only when a save succeeds. Characteristics marked for removal stay in m_removidas, hidden by a
 * filtering proxy, until confirmar receives them. Links added while altering are recorded in
 * m_anexadas. abandonar undoes unsaved work, either the reserved key or the added links. It runs
 * once, from done or from the destructor, whichever comes first.
 */
#include "rooms/UnitCadTiposUH.h"
#include "base/CamposEdicao.h"
#include "base/CabecalhoTela.h"
#include "base/FluxoLista.h"
#include "base/Grade.h"
#include "base/Mensagem.h"
#include "base/Parametros.h"
#include "base/Rotinas.h"
#include "base/Telas.h"
#include "base/UnitDM.h"
#include "rooms/CaracUH.h"
#include "rooms/UnitItensPadrao.h"
#include "rooms/TiposUH.h"
#include "rooms/UnitCaracUH.h"
#include "rooms/UnitTiposUHCarac.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Global pointer to the dialog, left null here. btnMaisClick passes FrmTiposUHCarac to
// Telas::abrir in the same way.
TFrmCadTiposUH *FrmCadTiposUH = nullptr;

namespace {

// The characteristics grid without the rows taken off it.
class VisaoSemRemovidas : public QSortFilterProxyModel {
public:
    // Keeps a pointer to a set owned by the dialog, so the set must outlive the proxy, and
    // atualizar must be called after the set changes.
    VisaoSemRemovidas(ModeloConsulta *fonte, const QSet<qint64> *removidas, QObject *pai)
        : QSortFilterProxyModel(pai)
        , m_fonte(fonte)
        , m_removidas(removidas)
    {
        setSourceModel(fonte);
    }
    void atualizar() { invalidateRowsFilter(); }

protected:
    bool filterAcceptsRow(int linha, const QModelIndex &) const override
    {
        // Filters on the link key ID_CARAC_TIPO_UH, not on the characteristic's own ID_CARAC_UH.
        return !m_removidas->contains(m_fonte->inteiro(linha, QStringLiteral("ID_CARAC_TIPO_UH")));
    }

private:
    ModeloConsulta *m_fonte;
    const QSet<qint64> *m_removidas;
};

// Creates one price box, right-aligned, starting at 0,00, with at most 15 characters.
QLineEdit *caixaValor(QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(QStringLiteral("0,00"), pai);
    e->setObjectName(nome);
    e->setAlignment(Qt::AlignRight);
    e->setMaxLength(15);
    e->setFixedWidth(95);
    return e;
}

} // namespace

TFrmCadTiposUH::TFrmCadTiposUH(const QString &op, qint64 id, QWidget *parent)
    : QDialog(parent)
    , m_modo(modoDeOP(op))
    , m_id(id)
{
    // Any other op puts the dialog into a disabled, view-only state further down.
    const bool modoValido = op == QLatin1String("I") || op == QLatin1String("A") || op == QLatin1String("V");
    // In motel mode the first three prices are read as initial, extra and overnight. The fourth
    // price and the minimums are hidden.
    const bool motel = tParametros().sim(QStringLiteral("MODO_MOTEL"));
    auto *layout = new QVBoxLayout(this);
    const TopoEdicao topo = adicionarTopoEdicao(this, layout, QStringLiteral("CÓDIGO DO TIPO:"),
                                                QStringLiteral("lblCodTipo"), QStringLiteral("X"));
    imgCabecalho = topo.cabecalho;
    lblTitulo = topo.titulo;
    lblCodTipo = topo.codigo;

    // ---- the type's data (one panel) and its characteristics beside it
    auto *meio = new QHBoxLayout;
    pnlDados = new QWidget(this);
    auto *dados = new QVBoxLayout(pnlDados);
    dados->setContentsMargins(0, 0, 0, 0);
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Descrição:"), pnlDados), 0, 0);
    edtDescricao = new QLineEdit(pnlDados);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    emMaiusculas(edtDescricao, TiposUH::kTamDescricao);
    g->addWidget(edtDescricao, 0, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Sigla de Abreviação:"), pnlDados), 1, 0);
    edtSigla = new QLineEdit(pnlDados);
    edtSigla->setObjectName(QStringLiteral("edtSigla"));
    emMaiusculas(edtSigla, TiposUH::kTamAbreviacao);
    edtSigla->setFixedWidth(95);
    g->addWidget(edtSigla, 1, 1);
    lblP1 = new QLabel(motel ? QStringLiteral("Inicial") : QStringLiteral("01 Pessoa"), pnlDados);
    lblP2 = new QLabel(motel ? QStringLiteral("Excedente") : QStringLiteral("02 Pessoas"), pnlDados);
    lblP3 = new QLabel(motel ? QStringLiteral("Pernoite") : QStringLiteral("03 Pessoas"), pnlDados);
    lblP4 = new QLabel(QStringLiteral("04 Pessoas"), pnlDados);
    lblDiarias = new QLabel(QStringLiteral("Diárias ->"), pnlDados);
    lblMinimo = new QLabel(QStringLiteral("Mínimo ->"), pnlDados);
    const QList<QLabel *> rotulos{lblP1, lblP2, lblP3, lblP4};
    for (int i = 0; i < 4; ++i)
        g->addWidget(rotulos[i], 2, i + 1, Qt::AlignHCenter);
    edtP1 = caixaValor(pnlDados, QStringLiteral("edtP1"));
    edtP2 = caixaValor(pnlDados, QStringLiteral("edtP2"));
    edtP3 = caixaValor(pnlDados, QStringLiteral("edtP3"));
    edtP4 = caixaValor(pnlDados, QStringLiteral("edtP4"));
    edtP1Min = caixaValor(pnlDados, QStringLiteral("edtP1Min"));
    edtP2Min = caixaValor(pnlDados, QStringLiteral("edtP2Min"));
    edtP3Min = caixaValor(pnlDados, QStringLiteral("edtP3Min"));
    edtP4Min = caixaValor(pnlDados, QStringLiteral("edtP4Min"));
    // Order matters: indexes 0 to 3 are the daily prices and 4 to 7 the minimums. The index of
    // each box matches the column at the same index in TiposUH::colunasValores and in d.valores.
    m_valores = {edtP1, edtP2, edtP3, edtP4, edtP1Min, edtP2Min, edtP3Min, edtP4Min};
    g->addWidget(lblDiarias, 3, 0);
    g->addWidget(lblMinimo, 4, 0);
    for (int i = 0; i < 4; ++i) {
        g->addWidget(m_valores[i], 3, i + 1);
        g->addWidget(m_valores[i + 4], 4, i + 1);
    }
    // The filter reformats each box when it gains focus and validates it when it loses focus.
    for (QLineEdit *e : m_valores)
        e->installEventFilter(this);
    g->setColumnStretch(5, 1);
    dados->addLayout(g);
    dados->addStretch();
    meio->addWidget(pnlDados, 3);

    pnlCarac = new QGroupBox(QStringLiteral("Características:"), this);
    auto *c = new QHBoxLayout(pnlCarac);
    c->setContentsMargins(4, 4, 4, 4);
    dbgCarac = new QTableView(pnlCarac);
    dbgCarac->setObjectName(QStringLiteral("dbgCarac"));
    m_modeloCarac = new ModeloConsulta(this);
    m_modeloCarac->definirColunas({{QStringLiteral("ID_CARAC_UH"), QStringLiteral("Código"), FormatoColuna::Texto, 55},
                                   {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), FormatoColuna::Texto, 150},
                                   {QStringLiteral("SIMBOLO"), QStringLiteral("Símbolo"), FormatoColuna::Texto, 55}});
    m_visaoCarac = new VisaoSemRemovidas(m_modeloCarac, &m_removidas, this);
    dbgCarac->setModel(m_visaoCarac);
    prepararGrade(dbgCarac);
    dbgCarac->setColumnWidth(0, 55);
    dbgCarac->setColumnWidth(1, 150);
    dbgCarac->setItemDelegateForColumn(2, new DelegateSimbolo(false, dbgCarac));
    dbgCarac->verticalHeader()->setDefaultSectionSize(22);
    dbgCarac->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    dbgCarac->setMinimumHeight(110);
    c->addWidget(dbgCarac, 1);
    auto *maisMenos = new QVBoxLayout;
    btnMais = new QToolButton(pnlCarac);
    btnMais->setText(QStringLiteral("+"));
    btnMais->setToolTip(QStringLiteral("Adicionar Característica ao Tipo de UH"));
    btnMenos = new QToolButton(pnlCarac);
    btnMenos->setText(QStringLiteral("-"));
    btnMenos->setToolTip(QStringLiteral("Remover Característica do Tipo de UH"));
    for (QToolButton *b : {btnMais, btnMenos}) {
        b->setFixedWidth(28);
        maisMenos->addWidget(b);
    }
    maisMenos->addStretch();
    c->addLayout(maisMenos);
    meio->addWidget(pnlCarac, 2);
    layout->addLayout(meio);

    // ---- standard stock items and minibar products
    auto *itens = new QHBoxLayout;
    pnlEstoque = new PainelItensPadrao(
        ItensPadrao::Tabela::EstoqueTipo, QStringLiteral("Padrão Estoque:"),
        {{QStringLiteral("ID_ITEM"), QStringLiteral("Código"), FormatoColuna::Texto, 55},
         {QStringLiteral("DESCRICAO"), QStringLiteral("Item"), FormatoColuna::Texto, 200},
         {QStringLiteral("QTD"), QStringLiteral("Qtd."), FormatoColuna::Texto, 45}},
        true, this);
    pnlFrigobar = new PainelItensPadrao(
        ItensPadrao::Tabela::FrigobarTipo, QStringLiteral("Padrão Frigobar:"),
        {{QStringLiteral("ID_ITEM"), QStringLiteral("Código"), FormatoColuna::Texto, 55},
         {QStringLiteral("DESCRICAO"), QStringLiteral("Produto / Serviço"), FormatoColuna::Texto, 170},
         {QStringLiteral("QTD"), QStringLiteral("Qtd."), FormatoColuna::Texto, 45},
         {QStringLiteral("VALOR"), QStringLiteral("Valor Unit. (R$)"), FormatoColuna::Dinheiro, 100}},
        true, this);
    dbgEstoque = pnlEstoque->dbgItens;
    dbgFrigobar = pnlFrigobar->dbgItens;
    dbgEstoque->setObjectName(QStringLiteral("dbgEstoque"));
    dbgFrigobar->setObjectName(QStringLiteral("dbgFrigobar"));
    itens->addWidget(pnlEstoque, 1);
    itens->addWidget(pnlFrigobar, 1);
    layout->addLayout(itens, 1);

    btnCaracteristicas = new QPushButton(QStringLiteral("Características"), this);
    btnCaracteristicas->setObjectName(QStringLiteral("btnCaracteristicas"));
    const BotoesEdicao botoes = adicionarBotoesEdicao(this, layout, {btnCaracteristicas});
    btnConfirmar = botoes.confirmar;
    btnCancelar = botoes.cancelar;
    for (QPushButton *b : {btnCaracteristicas, btnConfirmar, btnCancelar})
        b->setAutoDefault(false);

    // The hidden boxes are still sent to confirmar with their values.
    if (motel) {
        // three prices, no floors; the hidden boxes keep their values
        for (QWidget *w : std::initializer_list<QWidget *>{lblP4, edtP4, lblMinimo, edtP1Min, edtP2Min, edtP3Min,
                                                           edtP4Min})
            w->hide();
    }

    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmCadTiposUH::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmCadTiposUH::btnCancelarClick);
    connect(btnMais, &QToolButton::clicked, this, &TFrmCadTiposUH::btnMaisClick);
    connect(btnMenos, &QToolButton::clicked, this, &TFrmCadTiposUH::btnMenosClick);
    connect(btnCaracteristicas, &QPushButton::clicked, this, &TFrmCadTiposUH::btnCaracteristicasClick);

    if (!modoValido) {
        // nothing is filled; the code stays "X"
        m_modo = ModoEdicao::Ver;
        m_id = 0;
        for (QWidget *w : std::initializer_list<QWidget *>{pnlDados, pnlEstoque, pnlFrigobar, pnlCarac})
            w->setEnabled(false);
        btnConfirmar->setEnabled(false);
    } else if (m_modo == ModoEdicao::Incluir) {
        // The cleanup statements are registered before the key is reserved, so that abandoning the
        // key can remove any children created under it.
        for (const QString &sql : TiposUH::sqlLimpezaNovo())
            m_chave.aoAbandonar(sql);
        m_chave.reservar(QStringLiteral("GEN_ID_TIPO_UH"));
        m_id = m_chave.valor();
        lblCodTipo->setText(QString::number(m_id));
        lblTitulo->setText(QStringLiteral("Novo Tipo"));
    } else {
        // The row is read with the id given to the constructor. Its description is kept separately
        // in m_descricaoAtual, which confirmar receives beside the edited text.
        const Linha l = DM->Conexao.ler(QStringLiteral("SELECT * FROM TIPO_UH WHERE ID_TIPO_UH = ?"), {id});
        lblCodTipo->setText(QString::number(id));
        lblTitulo->setText(m_modo == ModoEdicao::Alterar ? QStringLiteral("Alterar Tipo") : QStringLiteral("Ver Tipo"));
        m_descricaoAtual = l.texto(QStringLiteral("DESCRICAO"));
        edtDescricao->setText(m_descricaoAtual);
        edtSigla->setText(l.texto(QStringLiteral("ABREV")));
        const QStringList &colunas = TiposUH::colunasValores();
        // Each stored price is shown in money format, using the same index order as m_valores.
        for (int i = 0; i < 8; ++i)
            m_valores[i]->setText(l.dinheiro(colunas[i]).formatado());
        if (m_modo == ModoEdicao::Ver) {
            for (QWidget *w : std::initializer_list<QWidget *>{pnlDados, pnlEstoque, pnlFrigobar, pnlCarac})
                w->setEnabled(false);
            btnConfirmar->setEnabled(false);
        }
    }
    setWindowTitle(lblTitulo->text().isEmpty() ? QStringLiteral("Tipo de UH") : lblTitulo->text());
    // Runs in every mode, including the invalid one with key 0.
    carregarTudo();

    menuAtalhos = instalarComportamentoEdicao(
        this, {[this] { btnConfirmarClick(); }, [this] { btnCancelar->click(); },
               QStringLiteral("|| Confirmar - (F10) ||"), QStringLiteral("|| Cancelar - (F12) ||")});
    QAction *caracteristicas = menuAtalhos->addAction(QStringLiteral("|| Características - (Ctrl + T) ||"));
    caracteristicas->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    // The window context lets Ctrl+T work from any child widget of the dialog.
    caracteristicas->setShortcutContext(Qt::WindowShortcut);
    connect(caracteristicas, &QAction::triggered, this, [this] {
        if (btnCaracteristicas->isEnabled())
            btnCaracteristicasClick();
    });
    resize(980, 640);
}

// abandonar can throw from the database, so any exception is caught here and logged, because a
// destructor must not throw.
TFrmCadTiposUH::~TFrmCadTiposUH()
{
    try {
        abandonar();
    } catch (const std::exception &e) {
        qWarning("TFrmCadTiposUH: %s", e.what());
    }
}

// The header image is set when the dialog is shown. Focus goes to the description when it can be
// edited and to Cancel when it cannot.
void TFrmCadTiposUH::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    imgCabecalho->setPixmap(imagemPadrao());
    if (pnlDados->isEnabled())
        edtDescricao->setFocus();
    else
        btnCancelar->setFocus();
}

void TFrmCadTiposUH::carregarTudo()
{
    carregarCaracteristicas();
    pnlEstoque->carregar(m_id);
    pnlFrigobar->carregar(m_id);
}

// Clearing m_removidas means every reload shows all linked characteristics again, dropping
// removals that were not yet confirmed. The first visible row is selected, and the minus button is
// enabled only when there are rows.
void TFrmCadTiposUH::carregarCaracteristicas()
{
    m_removidas.clear();
    m_modeloCarac->definirConsulta(TiposUH::kSqlCaracteristicas, {m_id});
    m_modeloCarac->abrir();
    static_cast<VisaoSemRemovidas *>(m_visaoCarac)->atualizar();
    btnMenos->setEnabled(m_visaoCarac->rowCount() > 0);
    if (m_visaoCarac->rowCount() > 0)
        dbgCarac->setCurrentIndex(m_visaoCarac->index(0, 0));
}

// Maps each visible row through the proxy to the source model, so removed rows are not included.
// The keys returned are characteristic keys, not link keys.
QList<qint64> TFrmCadTiposUH::caracteristicasNaGrade() const
{
    QList<qint64> r;
    for (int i = 0; i < m_visaoCarac->rowCount(); ++i)
        r.append(m_modeloCarac->inteiro(m_visaoCarac->mapToSource(m_visaoCarac->index(i, 0)).row(),
                                        QStringLiteral("ID_CARAC_UH")));
    return r;
}

// An empty box becomes 0,00 and passes. Other text must parse as zero or a positive amount within
// the NUMERIC(9) ceiling. It is then rewritten in formatted form. Invalid text is kept unchanged
// and an error is shown.
bool TFrmCadTiposUH::validarValor(QLineEdit *e)
{
    const QString texto = e->text();
    if (texto.trimmed().isEmpty()) {
        e->setText(QStringLiteral("0,00"));
        return true;
    }
    const auto v =
        Dinheiro::digitado(texto, SinalDigitado::ZeroOuPositivo, VazioDigitado::Zero, Dinheiro::tetoNumeric9()).valor;
    if (!v) {
        Mensagem::erro(TiposUH::msgValorInvalido(texto));
        return false;
    }
    e->setText(v->formatado());
    return true;
}

bool TFrmCadTiposUH::eventFilter(QObject *o, QEvent *ev)
{
    auto *e = qobject_cast<QLineEdit *>(o);
    if (e && std::find(m_valores.begin(), m_valores.end(), e) != m_valores.end()) {
        // m_validandoValor keeps the focus changes caused by the error box from formatting or
        // validating the box again while a check is already running.
        if (ev->type() == QEvent::FocusIn && !m_validandoValor) {
            // the thousands dots go, the decimal comma stays
            e->setText(CamposEdicao::aoEntrarDinheiro(e->text()));
        } else if (ev->type() == QEvent::FocusOut && !m_validandoValor) {
            m_validandoValor = true;
            const bool ok = validarValor(e);
            m_validandoValor = false;
            if (!ok) {
                // the text stays; back into the box
                QPointer<QLineEdit> caixa(e);
                // Focus is restored on the next event loop pass, after the current focus change
                // has finished. The QPointer skips the step if the box has been destroyed.
                QTimer::singleShot(0, this, [caixa] {
                    if (caixa) {
                        caixa->setFocus();
                        caixa->selectAll();
                    }
                });
            }
        }
    }
    // The event always goes on to the base filter, so the box still handles its own focus events.
    return QDialog::eventFilter(o, ev);
}

void TFrmCadTiposUH::btnConfirmarClick()
{
    // Key 0 or below means an invalid op, so nothing is saved.
    if (m_modo == ModoEdicao::Ver || m_id <= 0)
        return;
    TiposUH::Dados d;
    d.descricao = edtDescricao->text();
    d.abreviacao = edtSigla->text();
    for (int i = 0; i < 8; ++i)
        d.valores[i] = m_valores[i]->text();
    // Pending removals go to confirmar as a list of link keys. Nothing is deleted before this
    // call.
    const TiposUH::Resultado r =
        TiposUH::confirmar(DM->Conexao, m_modo, m_id, m_descricaoAtual, d, QList<qint64>(m_removidas.begin(), m_removidas.end()));
    if (!r.salvo) {
        // A value refusal points at one of the eight boxes. r.valor is clamped to 0–7 so that an
        // out-of-range index cannot be used.
        QLineEdit *foco = r.foco == TiposUH::Campo::Abreviacao ? edtSigla
                          : r.foco == TiposUH::Campo::Valor    ? m_valores[qBound(0, r.valor, 7)]
                                                               : edtDescricao;
        if (r.foco == TiposUH::Campo::Valor)
            Mensagem::erro(r.mensagem);
        else
            Mensagem::info(r.mensagem);
        // A hidden motel box cannot take focus, but its text is still selected.
        if (foco->isVisible())
            foco->setFocus();
        foco->selectAll();
        return;
    }
    Confirma = true;
    // Both sets are cleared after a save so that abandonar has nothing left to undo.
    m_removidas.clear();
    m_anexadas.clear();
    if (m_modo == ModoEdicao::Alterar) {
        m_descricaoAtual = d.descricao.trimmed();
        Mensagem::info(r.mensagem);
        accept();
        return;
    }
    // The key is committed before the question, so the saved type stays even if the user goes on
    // to another one.
    m_chave.confirmar();
    FluxoLista::gravado(m_id);
    if (!Mensagem::pergunta(r.mensagem)) {
        accept();
        return;
    }
    // another one: the next key, empty fields and grids
    m_chave.reservar(QStringLiteral("GEN_ID_TIPO_UH"));
    m_id = m_chave.valor();
    lblCodTipo->setText(QString::number(m_id));
    carregarTudo();
    edtDescricao->clear();
    edtSigla->clear();
    for (QLineEdit *e : m_valores)
        e->setText(QStringLiteral("0,00"));
    edtDescricao->setFocus();
}

void TFrmCadTiposUH::btnCancelarClick() { reject(); }

// m_encerrada makes this run only once. A new type releases its reserved key. An alteration
// detaches the links added during it. Viewing does nothing.
void TFrmCadTiposUH::abandonar()
{
    if (m_encerrada)
        return;
    m_encerrada = true;
    // a new type left unsaved: its children go; an alteration left unsaved:
    // the characteristics attached during it are detached again
    if (m_modo == ModoEdicao::Incluir)
        m_chave.abandonar();
    else if (m_modo == ModoEdicao::Alterar && !m_anexadas.isEmpty()) {
        // The list is copied and the member cleared before the database call, so a call that
        // throws is not repeated by the destructor.
        const QList<qint64> anexadas = m_anexadas;
        m_anexadas.clear();
        TiposUH::desfazerAnexos(DM->Conexao, m_id, anexadas);
    }
}

// Cleanup runs before the dialog closes, on both accept and reject.
void TFrmCadTiposUH::done(int r)
{
    abandonar();
    QDialog::done(r);
}

// Opens the screen that links characteristics to this type. Each new link is reloaded into the
// grid, and while altering its key is kept for abandonar. The grid is reloaded both when that
// screen throws, before the exception is passed on, and when it returns normally.
void TFrmCadTiposUH::btnMaisClick()
{
    if (m_id <= 0)
        return;
    const bool alterando = m_modo == ModoEdicao::Alterar;
    try {
        Telas::abrir<TFrmTiposUHCarac>(FrmTiposUHCarac, m_id,
                                       std::function<void(qint64)>([this, alterando](qint64 idLigacao) {
                                           if (alterando)
                                               m_anexadas.append(idLigacao);
                                           carregarCaracteristicas();
                                       }),
                                       nullptr);
    } catch (...) {
        carregarCaracteristicas();
        throw;
    }
    carregarCaracteristicas();
}

// Hides the selected row by adding its link key to m_removidas, then selects the same position or
// the last row. For example, with three rows, removing the third leaves two and selects index
// min(2, 1), which is 1.
void TFrmCadTiposUH::btnMenosClick()
{
    const QModelIndex i = dbgCarac->currentIndex();
    if (!i.isValid() || m_visaoCarac->rowCount() == 0)
        return;
    const int linha = m_visaoCarac->mapToSource(i).row();
    m_removidas.insert(m_modeloCarac->inteiro(linha, QStringLiteral("ID_CARAC_TIPO_UH")));
    static_cast<VisaoSemRemovidas *>(m_visaoCarac)->atualizar();
    btnMenos->setEnabled(m_visaoCarac->rowCount() > 0);
    if (m_visaoCarac->rowCount() > 0)
        dbgCarac->setCurrentIndex(m_visaoCarac->index(qMin(i.row(), m_visaoCarac->rowCount() - 1), 0));
}

// Opens the register of characteristics themselves.
void TFrmCadTiposUH::btnCaracteristicasClick() { abrirCaracUH(); }
