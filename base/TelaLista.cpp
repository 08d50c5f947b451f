/*
 * Runs a list screen inside a QDialog: a grid over a ModeloConsulta, a hidden filter panel of
 * radio options with one text field, an optional context menu of orderings, and the shortcut row
 * whose entries mirror the screen's buttons. A query is set with definirConsulta, and the first
 * one becomes the default that an empty search restores. buscar turns the chosen option and text
 * into a condition with condicaoFiltro and fills it into the filter's model query. reabrir then
 * opens the model, moves to a row, applies permissions and looks for a record just saved. One
 * event filter serves the dialog, the grid and the filter field, and scrolling to the top of a
 * list read from its end pulls in earlier rows.
 */
#include "base/TelaLista.h"
#include "base/CamposEdicao.h"
#include "base/Rotinas.h"
#include "base/Mensagem.h"
#include "base/UnitLog.h"

#include <QAbstractButton>
#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QHeaderView>
#include <QTableView>

#include <utility>

// The condition is chosen in this order: money, then exact numeric, then exact text, otherwise
// "contains". For example, an exact numeric option with " 42 " trims to 42 and gives "coluna = ?"
// bound to 42. "abc" gives "1 = 0", which matches no row, and unlike bad money it is not flagged
// invalida, so the list simply opens empty.
CondicaoFiltro condicaoFiltro(const OpcaoFiltro &opcao, const QString &texto)
{
    if (opcao.dinheiro) {
        const std::optional<Dinheiro> d = Dinheiro::deTexto(texto);
        if (!d) {
            // invalida makes buscar show a message and keep the current rows instead of running
            // this condition.
            CondicaoFiltro c{QStringLiteral("1 = 0"), {}};
            c.invalida = true;
            return c;
        }
        return {opcao.coluna + QStringLiteral(" = ?"), {d->paraBanco()}};
    }
    if (opcao.exato) {
        if (opcao.numerico) {
            bool ok = false;
            const qint64 n = texto.trimmed().toLongLong(&ok);
            if (!ok)
                return {QStringLiteral("1 = 0"), {}};
            return {opcao.coluna + QStringLiteral(" = ?"), {n}};
        }
        return {sqlIgual(opcao.coluna), {valorIgual(texto)}};
    }
    return {sqlContem(opcao.coluna), {valorContem(texto)}};
}

TelaLista::TelaLista(QDialog *tela)
    : QObject(tela)
    , m_tela(tela)
    , m_grade(new QTableView(tela))
    , m_modelo(new ModeloConsulta(this))
{
    m_grade->setObjectName(QStringLiteral("grade"));
    m_grade->setModel(m_modelo);
    prepararGrade(m_grade);
    m_grade->installEventFilter(this);
    m_tela->installEventFilter(this);
    // A click on empty space or on an empty list activates nothing.
    connect(m_grade, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid() && !vazia())
            emit ativada();
    });
    // A list read from its end: scrolling up to the first row read brings
    // the rows above it, as do rows too few to fill the grid.
    QScrollBar *barra = m_grade->verticalScrollBar();
    connect(barra, &QScrollBar::valueChanged, this, &TelaLista::lerAnterioresNoTopo);
    // Queued so the check runs after the range change has settled; with too few rows to fill the
    // grid the value never leaves the minimum, so valueChanged alone would never fire.
    connect(barra, &QScrollBar::rangeChanged, this, [this] {
        if (m_modelo->podeLerAnteriores())
            QMetaObject::invokeMethod(this, &TelaLista::lerAnterioresNoTopo, Qt::QueuedConnection);
    });
}

void TelaLista::lerAnterioresNoTopo()
{
    QScrollBar *barra = m_grade->verticalScrollBar();
    // m_abrindo blocks this while reabrir positions the grid, which passes through the top on its
    // way.
    if (m_abrindo || !m_modelo->podeLerAnteriores() || !m_grade->isVisible() || barra->value() > barra->minimum())
        return;
    const int antes = barra->value();
    const int novas = m_modelo->lerAnteriores();
    if (novas <= 0)
        return;
    // The grid's range now counts the new rows; the rows that were on
    // screen stay there, the new ones above them.
    m_grade->doItemsLayout();
    const bool porItem = m_grade->verticalScrollMode() == QAbstractItemView::ScrollPerItem;
    // Example: at value 0 with 20 new rows, per-item scrolling sets 20; per-pixel scrolling with
    // 24 px rows sets sectionPosition(20) = 480. Either way the formerly first row stays at the
    // top.
    barra->setValue(antes + (porItem ? novas : m_grade->verticalHeader()->sectionPosition(novas)));
}

void TelaLista::definirConsulta(const QString &sql, const Valores &valores)
{
    // Only the first query becomes the default; later queries, such as filtered ones, leave it
    // alone.
    if (!m_temPadrao)
        definirConsultaPadrao(sql, valores);
    m_modelo->definirConsulta(sql, valores);
}

void TelaLista::definirConsultaPadrao(const QString &sql, const Valores &valores)
{
    m_sqlPadrao = sql;
    m_valoresPadrao = valores;
    m_temPadrao = true;
    // A new default drops the saved read-from-end parts, so definirLeituraDoFim must come after
    // it.
    m_partesPadrao.clear();
    m_chavesPadrao.clear();
}

void TelaLista::definirLeituraDoFim(const QList<ParteDoFim> &partes, const QStringList &chaves)
{
    // Kept so that buscar can restore end reading together with the default query.
    m_partesPadrao = partes;
    m_chavesPadrao = chaves;
    m_modelo->definirLeituraDoFim(partes, chaves);
}

void TelaLista::definirColunas(const QList<ColunaGrade> &colunas)
{
    m_modelo->definirColunas(colunas);
    // Widths go by column index; a width of 0 or less keeps the grid's own width.
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i].largura > 0)
            m_grade->setColumnWidth(i, colunas[i].largura);
}

void TelaLista::definirBotoesPermissao(QAbstractButton *incluir, QAbstractButton *alterar, QAbstractButton *excluir)
{
    m_btnIncluir = incluir;
    m_btnAlterar = alterar;
    m_btnExcluir = excluir;
}

QMenuBar *TelaLista::criarAtalhos(const QList<EntradaAtalho> &entradas)
{
    m_menu = criarMenuAtalhos(m_tela, entradas);
    const QList<QAction *> acoes = m_menu->actions();
    // actions() = "ATALHOS:" followed by the entries
    m_itensBotao.clear();
    // Entry i matches action i + 1 because "ATALHOS:" comes first; the bound on acoes guards
    // against a row shorter than the entries.
    for (int i = 0; i < entradas.size() && i + 1 < acoes.size(); ++i)
        if (entradas[i].botao)
            m_itensBotao.append({acoes[i + 1], entradas[i].botao});
    return m_menu;
}

// Returns nullptr for a null button or for a button that no entry presses.
QAction *TelaLista::itemDoBotao(QAbstractButton *botao) const
{
    if (!botao)
        return nullptr;
    for (const auto &p : m_itensBotao)
        if (p.second == botao)
            return p.first;
    return nullptr;
}

QGroupBox *TelaLista::configurarFiltro(const FiltroLista &filtro)
{
    m_filtro = filtro;
    m_painelFiltro = new QGroupBox(QStringLiteral("Filtros:"), m_tela);
    m_painelFiltro->setObjectName(QStringLiteral("pnlFiltros"));
    auto *linha = new QHBoxLayout(m_painelFiltro);
    for (const OpcaoFiltro &o : filtro.opcoes) {
        auto *rb = new QRadioButton(o.legenda, m_painelFiltro);
        // Options never take focus, so the typing stays in the field; a click clears the field and
        // returns focus to it.
        rb->setFocusPolicy(Qt::NoFocus);
        m_opcoes.append(rb);
        linha->addWidget(rb);
        connect(rb, &QRadioButton::clicked, this, [this] {
            m_edtFiltro->clear();
            m_edtFiltro->setFocus();
        });
    }
    // With no option checked, buscar would still use option 0.
    if (!m_opcoes.isEmpty())
        m_opcoes.first()->setChecked(true);
    m_edtFiltro = new QLineEdit(m_painelFiltro);
    m_edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    if (filtro.maiusculas)
        emMaiusculas(m_edtFiltro, filtro.maximo);
    else if (filtro.maximo > 0)
        limitarCaracteres(m_edtFiltro, filtro.maximo);
    m_edtFiltro->installEventFilter(this);
    linha->addWidget(m_edtFiltro, 1);
    // Hidden until mostrarFiltro is called.
    m_painelFiltro->hide();
    return m_painelFiltro;
}

void TelaLista::mostrarFiltro()
{
    if (!m_painelFiltro)
        return;
    m_painelFiltro->show();
    m_edtFiltro->setFocus();
    ColorirEdit(m_edtFiltro, true);
}

void TelaLista::esconderFiltro()
{
    if (!m_painelFiltro)
        return;
    // Restores the colours before hiding, since the field loses focus to the grid afterwards.
    ColorirEdit(m_edtFiltro, false);
    m_painelFiltro->hide();
    m_grade->setFocus();
}

// Does not wrap: with 3 options and the third checked, passo 1 gives 3, which is out of range, so
// nothing changes. A valid move also clears the text.
void TelaLista::moverOpcao(int passo)
{
    int atual = 0;
    for (int i = 0; i < m_opcoes.size(); ++i)
        if (m_opcoes[i]->isChecked())
            atual = i;
    const int nova = atual + passo;
    if (nova < 0 || nova >= m_opcoes.size())
        return;
    m_opcoes[nova]->setChecked(true);
    m_edtFiltro->clear();
}

// Pairs radio i with option i; returns nullptr when none is checked.
const OpcaoFiltro *TelaLista::opcaoEscolhida() const
{
    for (int i = 0; i < m_opcoes.size() && i < m_filtro.opcoes.size(); ++i)
        if (m_opcoes[i]->isChecked())
            return &m_filtro.opcoes[i];
    return nullptr;
}

void TelaLista::buscar()
{
    if (!m_painelFiltro)
        return;
    int escolhida = 0;
    for (int i = 0; i < m_opcoes.size(); ++i)
        if (m_opcoes[i]->isChecked())
            escolhida = i;
    // value() yields a default OpcaoFiltro when no options exist.
    const OpcaoFiltro opcao = m_filtro.opcoes.value(escolhida);
    // A money text is searched as the edit shows it when left.
    if (opcao.dinheiro && !m_edtFiltro->text().trimmed().isEmpty())
        if (const std::optional<Dinheiro> d = Dinheiro::deTexto(m_edtFiltro->text()))
            m_edtFiltro->setText(d->formatado());
    const QString texto = m_edtFiltro->text();
    // An empty text restores the default query unless buscaVazia asks for an empty search to be
    // run as a filter.
    if (texto.trimmed().isEmpty() && !m_filtro.buscaVazia) {
        m_modelo->definirConsulta(m_sqlPadrao, m_valoresPadrao);
        if (!m_partesPadrao.isEmpty())
            m_modelo->definirLeituraDoFim(m_partesPadrao, m_chavesPadrao);
    } else {
        const CondicaoFiltro c = condicaoFiltro(opcao, texto);
        // On bad input the panel stays open with focus on the field, and the list is not reopened.
        if (c.invalida) {
            Mensagem::info(kMsgValorBuscaInvalido);
            m_edtFiltro->setFocus();
            return;
        }
        // The filter model's own values come first, then the condition's, so its placeholders must
        // come in that order.
        m_modelo->definirConsulta(m_filtro.modelo.arg(c.sql), m_filtro.valoresModelo + c.valores);
    }
    // If reabrir throws, the panel stays open and no log line is written.
    reabrir();
    esconderFiltro();
    // a list without a log caption searches without a log line
    if (!m_filtro.prefixoLog.isEmpty())
        RegistrarLog(m_filtro.prefixoLog + opcao.legenda + QStringLiteral(" -> ") + texto);
}

void TelaLista::adicionarOrdenacao(const QString &legenda, const QString &sql, const Valores &valores)
{
    // The menu is created on the first ordering; the eventFilter pops it up on the grid's context
    // menu event.
    if (!m_menuContexto) {
        m_menuContexto = new QMenu(m_grade);
        m_grade->setContextMenuPolicy(Qt::DefaultContextMenu);
    }
    QAction *a = m_menuContexto->addAction(legenda);
    // An ordering replaces the current query but not the default one.
    connect(a, &QAction::triggered, this, [this, sql, valores] {
        m_modelo->definirConsulta(sql, valores);
        reabrir();
    });
}

void TelaLista::aplicarPermissoes()
{
    if (!m_btnIncluir && !m_btnAlterar && !m_btnExcluir)
        return;
    // The last argument tells whether the list has rows.
    PermissaoTela(m_btnIncluir, m_btnAlterar, m_btnExcluir, itemDoBotao(m_btnIncluir), itemDoBotao(m_btnAlterar),
                  itemDoBotao(m_btnExcluir), !m_modelo->vazia());
}

void TelaLista::reabrir()
{
    // Taken and cleared, so a saved record is looked for on one reopening only.
    const QString gravado = std::exchange(m_gravado, QString());
    if (!m_chave.isEmpty())
        ReapontarGrid(m_grade, m_chave, QStringLiteral("AntesAbrir"));
    // While the list opens its grid passes by the top: that reads nothing above.
    m_abrindo = true;
    // The destructor clears m_abrindo on a normal return and when abrir throws.
    struct Aberta {
        bool &abrindo;
        ~Aberta() { abrindo = false; }
    } fimAbertura{m_abrindo};
    try {
        m_modelo->abrir();
    } catch (...) {
        // The list is empty now: no button may act on a row it no longer
        // shows, and the remembered row must not carry over to another list.
        if (!m_chave.isEmpty())
            ReapontarGridEsquecer();
        aplicarPermissoes();
        throw;
    }
    if (!m_modelo->vazia()) {
        if (m_modelo->lendoDoFim()) {
            m_grade->doItemsLayout(); // the grid's range counts the rows read
            // A list read from its end starts on its last row; any other list starts on its first.
            irParaLinha(m_modelo->total() - 1);
        } else {
            irParaLinha(0);
        }
    }
    aplicarPermissoes();
    if (!m_chave.isEmpty()) {
        // A record just saved: its row, read on until found (exact key only;
        // a list that does not hold it keeps the row it stood on).
        int linha = -1;
        if (!gravado.isEmpty()) {
            // A failed lookup forgets the remembered row before the error propagates.
            try {
                linha = m_modelo->localizar(m_chave, gravado);
            } catch (...) {
                ReapontarGridEsquecer();
                throw;
            }
        }
        if (linha >= 0) {
            ReapontarGridEsquecer();
            irParaLinha(linha);
        } else {
            ReapontarGrid(m_grade, m_chave, QStringLiteral("DepoisAbrir"));
        }
    }
    emit aberta();
}

bool TelaLista::vazia() const { return m_modelo->vazia(); }

int TelaLista::linhaAtual() const
{
    const QModelIndex i = m_grade->currentIndex();
    // With no current index, a non-empty list counts as standing on row 0.
    return i.isValid() ? i.row() : (m_modelo->vazia() ? -1 : 0);
}

void TelaLista::irParaLinha(int linha)
{
    // Ignores out-of-range rows, which includes every row of an empty list.
    if (linha < 0 || linha >= m_modelo->total())
        return;
    const QModelIndex i = m_modelo->index(linha, 0);
    m_grade->setCurrentIndex(i);
    m_grade->scrollTo(i);
}

// Reads the field from linhaAtual, so without a selection it reads row 0.
QVariant TelaLista::valor(const QString &campo) const { return m_modelo->valor(linhaAtual(), campo); }
QString TelaLista::texto(const QString &campo) const { return m_modelo->texto(linhaAtual(), campo); }
qint64 TelaLista::inteiro(const QString &campo) const { return m_modelo->inteiro(linhaAtual(), campo); }

void TelaLista::prepararExclusao()
{
    if (!m_chave.isEmpty())
        ReapontarGrid(m_grade, m_chave, QStringLiteral("Exclusao"));
}

bool TelaLista::confirmar(const QString &pergunta) { return Mensagem::pergunta(pergunta); }

bool TelaLista::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_tela) {
        // On each activation, the screen's action name is passed to AcaoAtual again when one is
        // set.
        if (e->type() == QEvent::WindowActivate && !m_acaoAtual.isEmpty())
            AcaoAtual(m_acaoAtual);
        // An Enter nobody took never presses the dialog's default button.
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            // Only key presses that reach the dialog itself arrive here, so Enter is swallowed
            // there while the fields still get theirs.
            return k == Qt::Key_Return || k == Qt::Key_Enter;
        }
        return false;
    }
    if (o == m_grade) {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                if (!vazia())
                    emit ativada();
                // Enter is consumed even on an empty list, so it never reaches the dialog.
                return true;
            }
        } else if (e->type() == QEvent::ContextMenu && m_menuContexto) {
            m_menuContexto->popup(static_cast<QContextMenuEvent *>(e)->globalPos());
            return true;
        }
        return false;
    }
    if (o == m_edtFiltro) {
        switch (e->type()) {
        case QEvent::FocusIn:
            ColorirEdit(m_edtFiltro, true);
            // Returns false at the end, so the field still handles its own focus change after the
            // colours and money text change.
            if (const OpcaoFiltro *op = opcaoEscolhida(); op && op->dinheiro)
                m_edtFiltro->setText(CamposEdicao::aoEntrarDinheiro(m_edtFiltro->text()));
            break;
        case QEvent::FocusOut:
            ColorirEdit(m_edtFiltro, false);
            if (const OpcaoFiltro *op = opcaoEscolhida(); op && op->dinheiro) {
                const QString t = m_edtFiltro->text().trimmed();
                // On leaving a money option, an empty field becomes "0,00"; an unreadable one
                // keeps the text typed.
                if (t.isEmpty())
                    m_edtFiltro->setText(QStringLiteral("0,00"));
                else if (const std::optional<Dinheiro> d = Dinheiro::deTexto(t))
                    m_edtFiltro->setText(d->formatado());
            }
            break;
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(e);
            switch (k->key()) {
            // Up and Down change the filter option instead of moving in the field; Esc closes the
            // panel and Enter runs the search.
            case Qt::Key_Down:
                moverOpcao(1);
                return true;
            case Qt::Key_Up:
                moverOpcao(-1);
                return true;
            case Qt::Key_Escape:
                esconderFiltro();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                buscar();
                return true;
            default:
                break;
            }
            break;
        }
        default:
            break;
        }
    }
    return false;
}
