/*
 * Consumption bill screen for one table or card, opened from the TFrmMesas board through the hook
 * that ligarContaMesa installs. lerLinhas reads the opening and items of the table's check-in,
 * fills the grid and recomputes totals; most actions call it afterwards so the screen matches the
 * database. Changing a quantity, adding a partial payment, transferring, printing, closing and
 * converting to a DAV each hand their work to a Consumos function and show its Resultado. encerrar
 * closes the dialog on success, or reloads on refusal and may offer to release a DAV claim. Totals
 * depend on the TAXA_ATEND parameter and the no-fee box.
 */
#include "restaurant/UnitConsumos.h"
#include "base/Digitacao.h"
#include "base/Grade.h"
#include "base/Mensagem.h"
#include "base/NumeroDigitado.h"
#include "base/Parametros.h"
#include "base/RelatorioPintura.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/Telas.h"
#include "platform/Estacao.h"
#include "restaurant/UnitMesas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

// Global instance filled by Telas::abrir when the board opens an account.
TFrmConsumos *FrmConsumos = nullptr;

void ligarContaMesa()
{
    // The board is passed both as the screen's board and as its parent.
    TFrmMesas::abrirConta = [](TFrmMesas &m) { Telas::abrir<TFrmConsumos>(FrmConsumos, &m, &m); };
}

// Shows each warning on its own; any std::exception while reading them drops all warnings
// silently.
void avisarDavsAlheios()
{
    QStringList avisos;
    try {
        avisos = Consumos::avisosDavsAlheios(DM->Conexao, DM->ConexaoPDV);
    } catch (const std::exception &) {
        return;
    }
    for (const QString &aviso : avisos)
        Mensagem::aviso(aviso);
}

namespace {
// Whole units typed to move; 0 when the text is none.
qint64 unidadesDigitadas(const QString &texto)
{
    // The upper bound is the order maximum in whole units, and empty text is refused, so value_or
    // turns refusal into 0. Callers compare it with qtd / kUmaUnidade; integer division drops any
    // fraction, so a line of two and a half units lets at most two move.
    return NumeroDigitado::inteiro(texto, SinalDigitado::ZeroOuPositivo, VazioDigitado::Recusado,
                                   Pedidos::kQuantidadeMaxima / Consumos::kUmaUnidade)
        .valor.value_or(0);
}

// Plain text, so descriptions and names from data are never read as rich text.
QLabel *rotulo(const QString &t, QWidget *pai)
{
    auto *l = new QLabel(t, pai);
    l->setTextFormat(Qt::PlainText);
    return l;
}
QString tituloDe(const Mesas::Textos &t, qint64 mesa)
{
    // The title says Cartão or Mesa from the board texts, followed by the number.
    return (t.cartao ? QStringLiteral("Consumos - Cartão ") : QStringLiteral("Consumos - Mesa ")) + QString::number(mesa);
}
} // namespace

TFrmConsumos::TFrmConsumos(TFrmMesas *mesas, QWidget *parent) : QDialog(parent), m_mesas(mesas)
{
    // The table is copied from the board at opening; if the board has no current table, m_mesa
    // keeps its default value.
    m_textos = mesas->textos;
    if (const auto m = mesas->mesaAtual())
        m_mesa = *m;
    setWindowTitle(tituloDe(m_textos, m_mesa.id));
    resize(980, 560);

    dbgConsumos = new QTableWidget(0, 6, this);
    dbgConsumos->setHorizontalHeaderLabels({QStringLiteral("Produto"), QStringLiteral("Qtd."),
                                            QStringLiteral("Valor Unit.(R$)"), QStringLiteral("Qtd. X Unit."),
                                            QStringLiteral("Viagem?"), QStringLiteral("Observação")});
    dbgConsumos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgConsumos->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgConsumos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgConsumos->setItemDelegate(new DelegateGrade(dbgConsumos));
    dbgConsumos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    dbgConsumos->verticalHeader()->hide();
    manterLargurasMinimas(dbgConsumos);

    lblTotal = rotulo(QStringLiteral("0,00"), this);
    QFont f = lblTotal->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    lblTotal->setFont(f);
    lblEmbalagem = rotulo(QStringLiteral("0,00"), this);
    lblTaxa = rotulo(QStringLiteral("0,00"), this);
    lblParcial = rotulo(QStringLiteral("0,00"), this);
    lblPorPessoa = rotulo(QStringLiteral("0,00"), this);
    lblAtendente = rotulo(QStringLiteral("Atendente:"), this);
    lblExtrato = rotulo(QStringLiteral("Extrato Impresso: 0 Vez(es)"), this);
    edtPessoas = new QLineEdit(QStringLiteral("1"), this);
    // Up to six digits, empty included; valorPorPessoa decides what is valid.
    edtPessoas->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), edtPessoas));
    cbNaoCobrarTaxa = new QCheckBox(Consumos::kTituloTaxa, this);
    cbDesagrupados = new QCheckBox(QStringLiteral("Imprimir itens desagrupados"), this);
    btnAlterarConsumo = new QPushButton(QStringLiteral("Alterar Consumo Selecionado"), this);
    btnParcial = new QPushButton(QStringLiteral("Adicionar Pagamento Parcial"), this);
    btnTransferir = new QPushButton(QStringLiteral("Transferir Consumo Selecionado"), this);
    btnImprimir = new QPushButton(QStringLiteral("(F8) Imprimir Extrato"), this);
    btnFecharConta = new QPushButton(QStringLiteral("(F10) Fechar Conta"), this);
    btnConverterDav = new QPushButton(QStringLiteral("Converter em DAV"), this);
    // No button may become auto-default, so Enter doesn't press the one that last had focus.
    for (QPushButton *b : {btnAlterarConsumo, btnParcial, btnTransferir, btnImprimir, btnFecharConta, btnConverterDav})
        b->setAutoDefault(false);

    // Inline transfer panel, hidden until btnTransferirClick shows it.
    pnlTransferir = new QFrame(this);
    pnlTransferir->setFrameShape(QFrame::Box);
    cbPara = new QComboBox(pnlTransferir);
    edtQuantidade = new QLineEdit(QStringLiteral("1"), pnlTransferir);
    btnConfirmarTransferencia = new QPushButton(QStringLiteral("Confirmar"), pnlTransferir);
    btnFecharTransferencia = new QPushButton(QStringLiteral("x"), pnlTransferir);
    btnConfirmarTransferencia->setAutoDefault(false);
    btnFecharTransferencia->setAutoDefault(false);
    {
        auto *g = new QGridLayout(pnlTransferir);
        g->addWidget(rotulo(QStringLiteral("Transferir Consumo"), pnlTransferir), 0, 0);
        g->addWidget(btnFecharTransferencia, 0, 1, Qt::AlignRight);
        g->addWidget(rotulo(QStringLiteral("Para:"), pnlTransferir), 1, 0);
        g->addWidget(cbPara, 1, 1);
        g->addWidget(rotulo(QStringLiteral("Quantidade:"), pnlTransferir), 2, 0);
        g->addWidget(edtQuantidade, 2, 1);
        g->addWidget(btnConfirmarTransferencia, 3, 1);
    }
    pnlTransferir->hide();

    auto *direita = new QVBoxLayout;
    direita->addWidget(rotulo(QStringLiteral("Valor Total dos Consumos (R$)"), this));
    direita->addWidget(lblTotal);
    auto linha = [&](const QString &t, QWidget *w) {
        auto *h = new QHBoxLayout;
        h->addWidget(rotulo(t, this));
        h->addWidget(w, 1);
        direita->addLayout(h);
    };
    linha(QStringLiteral("Embalagem: R$"), lblEmbalagem);
    linha(QStringLiteral("Taxa Serviço: R$"), lblTaxa);
    linha(QStringLiteral("Pagamento Parcial: R$"), lblParcial);
    linha(QStringLiteral("Quantidade de Pessoas:"), edtPessoas);
    linha(QStringLiteral("Valor por pessoa: R$"), lblPorPessoa);
    direita->addWidget(lblAtendente);
    direita->addWidget(lblExtrato);
    for (QWidget *w : std::initializer_list<QWidget *>{cbNaoCobrarTaxa, btnAlterarConsumo, btnParcial, btnTransferir,
                                                       pnlTransferir, cbDesagrupados, btnImprimir, btnFecharConta,
                                                       btnConverterDav})
        direita->addWidget(w);
    direita->addStretch();
    auto *h = new QHBoxLayout(this);
    h->addWidget(dbgConsumos, 1);
    h->addLayout(direita);

    connect(btnAlterarConsumo, &QPushButton::clicked, this, &TFrmConsumos::btnAlterarConsumoClick);
    connect(dbgConsumos, &QTableWidget::currentCellChanged, this, &TFrmConsumos::habilitarLinha);
    connect(cbNaoCobrarTaxa, &QCheckBox::clicked, this, &TFrmConsumos::cbNaoCobrarTaxaClick);
    connect(edtPessoas, &QLineEdit::textChanged, this, &TFrmConsumos::edtPessoasChange);
    connect(btnParcial, &QPushButton::clicked, this, &TFrmConsumos::btnParcialClick);
    connect(btnTransferir, &QPushButton::clicked, this, &TFrmConsumos::btnTransferirClick);
    connect(edtQuantidade, &QLineEdit::editingFinished, this, &TFrmConsumos::edtQuantidadeExit);
    connect(btnConfirmarTransferencia, &QPushButton::clicked, this, &TFrmConsumos::btnConfirmarTransferenciaClick);
    connect(btnFecharTransferencia, &QPushButton::clicked, this, &TFrmConsumos::btnFecharTransferenciaClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TFrmConsumos::btnImprimirClick);
    connect(btnFecharConta, &QPushButton::clicked, this, &TFrmConsumos::btnFecharContaClick);
    connect(btnConverterDav, &QPushButton::clicked, this, &TFrmConsumos::btnConverterDavClick);

    // Opening
    btnConverterDav->setVisible(tParametros().sim(QStringLiteral("UTILIZA_FISCAL")));
    // With a zero fee the box starts checked, so the zero-fee case needs no password.
    cbNaoCobrarTaxa->setChecked(taxa().zero());
    // Cards print their items ungrouped by default.
    if (m_textos.cartao)
        cbDesagrupados->setChecked(true);
    // Must run before idFuncionario is read, since it fills m_abertura.
    lerLinhas();
    const QString idAtendente = m_abertura.idFuncionario;
    // The board's list, read when it opened a table; else the attendants now.
    const QList<Mesas::Atendente> lista = mesas->atendentes().isEmpty() ? Mesas::lerAtendentes(DM->Conexao) : mesas->atendentes();
    // There is no break, so if several attendants share the ID, the last one wins.
    for (const Mesas::Atendente &a : lista)
        if (a.id == idAtendente) {
            lblAtendente->setText(QStringLiteral("Atendente:") + a.exibicao());
            m_nomeAtendente = a.nome;
        }
    // Only workstation types that close accounts see the button; F10 still reaches the handler.
    btnFecharConta->setVisible(Consumos::estacaoFechaConta(Sessao::atual().AuxTipoPC));
}

// Read from the parameters on each call, so a change takes effect at the next computation.
Dinheiro TFrmConsumos::taxa() const { return tParametros().dinheiro(QStringLiteral("TAXA_ATEND")); }

// Rereads the opening and items and rebuilds the grid. Quantity shows four decimals with a comma,
// and the line total is the micro product rounded to cents. Columns 1 to 3 are right-aligned. The
// first row is selected, so callers that want another row reselect it afterwards. Buttons and
// totals are then refreshed.
void TFrmConsumos::lerLinhas()
{
    m_abertura = Consumos::lerAbertura(DM->Conexao, m_mesa.idCheckIn);
    m_itens = Consumos::lerItens(DM->Conexao, m_mesa.idCheckIn);
    dbgConsumos->setRowCount(int(m_itens.size()));
    for (int k = 0; k < m_itens.size(); ++k) {
        const Consumos::Item &i = m_itens[k];
        const QStringList c{i.descricao,
                            Consumos::textoSimples(i.qtd, 4, QLatin1Char(',')),
                            i.valorUnit.formatado(),
                            Dinheiro::deCentavos(Consumos::arredondar(i.qtdXUnitMicro(), 4)).formatado(),
                            i.viagem ? QStringLiteral("S") : QStringLiteral("N"),
                            i.obs};
        for (int j = 0; j < c.size(); ++j) {
            auto *it = new QTableWidgetItem(c[j]);
            if (j >= 1 && j <= 3)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgConsumos->setItem(k, j, it);
        }
    }
    if (!m_itens.isEmpty())
        dbgConsumos->selectRow(0);
    habilitarLinha();
    mostrarTotais();
}

void TFrmConsumos::habilitarLinha()
{
    // Both act on the line chosen.
    const bool linha = linhaAtual() != nullptr;
    // Disabled buttons get a tooltip that tells the user why.
    btnAlterarConsumo->setEnabled(linha);
    btnTransferir->setEnabled(linha);
    const QString semLinha = QStringLiteral("Escolha antes um consumo na lista");
    btnAlterarConsumo->setToolTip(linha ? QString() : semLinha);
    btnTransferir->setToolTip(linha ? QString() : semLinha);
}

void TFrmConsumos::mostrarTotais()
{
    // m_totais is kept for edtPessoasChange and the printed bill; the partial and print count come
    // from the opening.
    m_totais = Consumos::calcular(m_itens, taxa(), cbNaoCobrarTaxa->isChecked());
    lblTotal->setText(m_totais.total.formatado());
    lblEmbalagem->setText(m_totais.embalagem.formatado());
    lblTaxa->setText(m_totais.taxaServico.formatado());
    lblParcial->setText(m_abertura.pagParcial.formatado());
    lblExtrato->setText(QStringLiteral("Extrato Impresso: %1 Vez(es)").arg(m_abertura.impressoes));
}

// Returns a pointer into m_itens; it stays valid only until the next lerLinhas replaces the list.
const Consumos::Item *TFrmConsumos::linhaAtual() const
{
    const int k = dbgConsumos->currentRow();
    return k >= 0 && k < m_itens.size() ? &m_itens[k] : nullptr;
}

void TFrmConsumos::btnAlterarConsumoClick()
{
    const Consumos::Item *i = linhaAtual();
    if (!i)
        return;
    // The line as the screen shows it: the rule refuses when it changed.
    const Consumos::Item mostrada = *i;
    // Row index kept so the selection can be restored after the reload.
    const int linha = dbgConsumos->currentRow();
    const std::optional<QString> s =
        Digitacao::texto(Consumos::kTituloAlterar, Consumos::kRotuloAlterar, Consumos::textoSimples(mostrada.qtd, 4, QLatin1Char(',')));
    if (!s)
        return;
    const Consumos::Resultado r = Consumos::alterarQuantidade(DM->Conexao, m_textos, m_mesa.id, mostrada, *s);
    if (!r.feito && r.mensagem.isEmpty())
        return; // the quantity it had
    lerLinhas();
    // The line changed stays the current one (the next when it left).
    if (dbgConsumos->rowCount() > 0)
        dbgConsumos->selectRow(qMin(linha, dbgConsumos->rowCount() - 1));
    // The board's queue shows the new quantity.
    if (m_mesas)
        m_mesas->atualizar();
    // The refusal is shown after the reload, so the user sees the current data behind it.
    if (!r.feito) {
        Mensagem::aviso(r.mensagem);
        return;
    }
    Mensagem::info(r.mensagem);
}

void TFrmConsumos::cbNaoCobrarTaxaClick()
{
    // Set around the programmatic uncheck below, so a re-entry during it returns at once.
    if (m_mudandoTaxa)
        return;
    // A password is asked only when checking the box, with a non-zero fee, for users without
    // ACESSO_TOTAL.
    if (cbNaoCobrarTaxa->isChecked() && !taxa().zero() && !Sessao::atual().direitos.ACESSO_TOTAL) {
        const std::optional<QString> s = Digitacao::senha(Consumos::kTituloTaxa, Consumos::kRotuloSenhaTaxa);
        if (!s || !Consumos::senhaAcessoTotal(DM->Conexao, *s)) {
            // A cancelled prompt unchecks silently; only a wrong password warns.
            if (s)
                Mensagem::aviso(Consumos::kMsgSenhaIncorreta);
            m_mudandoTaxa = true;
            cbNaoCobrarTaxa->setChecked(false);
            m_mudandoTaxa = false;
        }
    }
    // Reload so the totals use the box's final state.
    lerLinhas();
}

void TFrmConsumos::edtPessoasChange()
{
    // Runs on every text change, including clearing the field, so any text valorPorPessoa refuses
    // warns at that keystroke and shows zero.
    const std::optional<Dinheiro> v = Consumos::valorPorPessoa(m_totais.total, m_abertura.pagParcial, edtPessoas->text());
    if (!v) {
        Mensagem::aviso(Consumos::kMsgPessoasInvalida);
        lblPorPessoa->setText(Dinheiro().formatado());
        return;
    }
    lblPorPessoa->setText(v->formatado());
}

void TFrmConsumos::btnParcialClick()
{
    const std::optional<QString> s =
        Digitacao::texto(Consumos::kTituloParcial, Consumos::kRotuloParcial, QStringLiteral("0,00"));
    if (!s)
        return;
    // The window title is passed along with the typed value, fee and no-fee choice.
    const Consumos::Resultado r =
        Consumos::adicionarParcial(DM->Conexao, m_mesa.idCheckIn, *s, taxa(), cbNaoCobrarTaxa->isChecked(), windowTitle());
    // The opening is reread even on refusal, so the partial shown is always current.
    m_abertura = Consumos::lerAbertura(DM->Conexao, m_mesa.idCheckIn);
    lblParcial->setText(m_abertura.pagParcial.formatado());
    if (!r.feito) {
        Mensagem::aviso(r.mensagem);
        // A refusal may come from a DAV claimed elsewhere, so a release is offered.
        oferecerLiberacaoDav();
        return;
    }
    Mensagem::info(Consumos::kMsgParcialSucesso);
}

void TFrmConsumos::btnTransferirClick()
{
    if (!linhaAtual())
        return;
    // The destination list is rebuilt on each call, with no preselection and quantity reset to 1;
    // this also serves to refresh the panel after a failed transfer.
    cbPara->clear();
    for (const Mesas::Mesa &m : Consumos::destinos(DM->Conexao, m_mesa.id))
        cbPara->addItem(QString::number(m.id), m.id);
    cbPara->setCurrentIndex(-1);
    edtQuantidade->setText(QStringLiteral("1"));
    // The grid is locked so the chosen line cannot change while the panel is open.
    dbgConsumos->setEnabled(false);
    pnlTransferir->show();
}

void TFrmConsumos::edtQuantidadeExit()
{
    const Consumos::Item *i = linhaAtual();
    if (!i || !pnlTransferir->isVisible())
        return;
    const qint64 q = unidadesDigitadas(edtQuantidade->text());
    // Example: on a line of 3 units, typing 5 warns and puts back 1.
    if (q < 1 || q > i->qtd / Consumos::kUmaUnidade) {
        Mensagem::aviso(Consumos::kMsgQuantidadeInvalida);
        edtQuantidade->setText(QStringLiteral("1"));
    }
}

void TFrmConsumos::btnConfirmarTransferenciaClick()
{
    const Consumos::Item *i = linhaAtual();
    if (!i)
        return;
    // The range is checked again here, since confirming does not depend on the exit check having
    // run.
    const qint64 q = unidadesDigitadas(edtQuantidade->text());
    if (q < 1 || q > i->qtd / Consumos::kUmaUnidade) {
        Mensagem::aviso(Consumos::kMsgQuantidadeInvalida);
        edtQuantidade->setText(QStringLiteral("1"));
        return;
    }
    if (cbPara->currentIndex() < 0) {
        Mensagem::aviso(Consumos::kMsgSelecioneNovo);
        return;
    }
    const qint64 destino = cbPara->currentData().toLongLong();
    if (!Mensagem::pergunta(QStringLiteral("Confirmar a Transferência de (") + QString::number(q) +
                            QStringLiteral(") - ") + i->descricao + QStringLiteral(" para a Mesa/Cartão ") +
                            QString::number(destino)))
        return;
    // The destination is reread at confirm time; if it is gone, the message carries the chosen
    // number.
    const std::optional<Mesas::Mesa> alvo = Mesas::lerMesa(DM->Conexao, destino);
    Consumos::Resultado r;
    if (alvo)
        r = Consumos::transferir(DM->Conexao, m_textos, m_mesa.id, *i, *alvo, q, taxa(), cbNaoCobrarTaxa->isChecked());
    else
        r.mensagem = Consumos::kMsgDestinoMudou.arg(destino);
    if (!r.feito) {
        Mensagem::aviso(r.mensagem);
        // On refusal the panel stays open with a refreshed destination list, and the grid is
        // reloaded behind it.
        btnTransferirClick();
        lerLinhas();
        return;
    }
    Mensagem::info(Consumos::kMsgTransferido);
    // Only success unlocks the grid and hides the panel.
    dbgConsumos->setEnabled(true);
    pnlTransferir->hide();
    lerLinhas();
}

void TFrmConsumos::btnFecharTransferenciaClick()
{
    pnlTransferir->hide();
    dbgConsumos->setEnabled(true);
}

void TFrmConsumos::btnImprimirClick()
{
    // Reload first so the bill uses current items, totals and opening.
    lerLinhas();
    Consumos::Conta c;
    c.textos = m_textos;
    c.mesa = m_mesa.id;
    c.cliente = m_mesa.cliente;
    c.abertura = m_abertura;
    c.atendente = m_nomeAtendente;
    c.agora = Relogio::agora();
    c.itens = m_itens;
    c.totais = m_totais;
    // The per-person value is parsed back from its label, and 0 is used when the text does not
    // parse.
    c.porPessoa = Dinheiro::deTexto(lblPorPessoa->text()).value_or(Dinheiro());
    c.desagrupados = cbDesagrupados->isChecked();
    const Relatorio rel = Consumos::montarConta(c);
    // Only a bill printed (or saved) from the preview counts.
    bool impresso = false;
    if (!RelatorioPintura::exibir(rel, Consumos::kTituloConta + QStringLiteral(" - ") + m_textos.palavra
                                           + QLatin1Char(' ') + QString::number(m_mesa.id),
                                  RelatorioPintura::Destino::Visualizar, {}, this,
                                  RelatorioPintura::Registro::VisualizacaoEImpressao, &impresso)
        || !impresso)
        return;
    // The count changes only when contarImpressao returns a value.
    if (const std::optional<qint64> n = Consumos::contarImpressao(DM->Conexao, m_mesa.idCheckIn))
        m_abertura.impressoes = *n;
    // Refreshes the labels, including the print count.
    mostrarTotais();
}

void TFrmConsumos::btnFecharContaClick()
{
    if (!Mensagem::pergunta(Consumos::kPerguntaFechar.arg(m_textos.palavra)))
        return;
    // A tables terminal only asks (F10 there): the close that takes money
    // belongs to the workstations that show the button.
    if (!Consumos::estacaoFechaConta(Sessao::atual().AuxTipoPC))
        return;
    // Where the point of sale is in use, the account ends there: a hand-over
    // under way is finished where it began.
    if (tParametros().sim(QStringLiteral("UTILIZA_FISCAL"))) {
        // When a DAV exists for the opening and is not ended, the message reports the hand-over;
        // otherwise it tells the user to close through a DAV.
        const Mesas::AberturaTravada a = Mesas::travarAbertura(DM->Conexao, m_mesa.idCheckIn, false);
        Mensagem::info(a.documento != 0 && !a.encerrada ? Mesas::msgContaEmEntrega(a) : Consumos::kMsgFecharPorDav);
        oferecerLiberacaoDav();
        return;
    }
    const Consumos::Resultado r =
        Consumos::fecharConta(DM->Conexao, m_textos, m_mesa.id, m_mesa.idCheckIn, taxa(), cbNaoCobrarTaxa->isChecked());
    // A refusal is a warning; the success text names the refund when one is above zero, else the
    // closed value.
    encerrar(r, Mensagem::Tipo::Aviso,
             r.devolvido > Dinheiro() ? Consumos::kMsgFechadaDevolvido.arg(r.devolvido.formatado())
                                      : Consumos::kMsgFechada.arg(r.valor.formatado()));
}

// On refusal shows the message with its detail as an error or a warning, reloads, and offers a
// release, passing r.liberavel as foraDestePdv. On success the dialog is accepted first.
void TFrmConsumos::encerrar(const Consumos::Resultado &r, Mensagem::Tipo tipoRecusa, const QString &sucesso)
{
    if (!r.feito) {
        if (tipoRecusa == Mensagem::Tipo::Erro)
            Mensagem::erro(r.mensagem, {}, r.detalhe);
        else
            Mensagem::aviso(r.mensagem, {}, r.detalhe);
        lerLinhas();
        oferecerLiberacaoDav(r.liberavel);
        return;
    }
    accept();
    // The board shows the table free before the user reads the message.
    if (m_mesas)
        m_mesas->atualizar();
    Mensagem::info(sucesso);
}

void TFrmConsumos::oferecerLiberacaoDav(bool foraDestePdv)
{
    // Without this machine's identity no claim is released here (the
    // refusal already said why).
    if (!Estacao::semIdentificacao().isEmpty())
        return;
    // Nothing is offered unless the opening exists, is not ended and has a DAV number.
    const Mesas::AberturaTravada a = Mesas::travarAbertura(DM->Conexao, m_mesa.idCheckIn, false);
    if (!a.existe || a.encerrada || a.documento == 0)
        return;
    QString pergunta;
    // A claim on another station names where it is, with a different text when it is this machine;
    // a claim here is offered only for foraDestePdv, naming who reserved it.
    if (a.emOutraEstacao())
        pergunta = (a.destaMaquina() ? Consumos::kPerguntaLiberarDavOutroBanco : Consumos::kPerguntaLiberarDav)
                       .arg(a.documento)
                       .arg(Mesas::ondeDav(a));
    else if (foraDestePdv)
        pergunta = Consumos::kPerguntaLiberarDavDestePdv.arg(a.documento).arg(Mesas::quemReservou(a));
    else
        return;
    // Without the right, who may release it.
    if (!Sessao::atual().direitos.MOVIMENTOS) {
        Mensagem::info(Consumos::msgLiberarDavSemDireito(a.documento));
        return;
    }
    // The question defaults to No.
    if (!Mensagem::pergunta(pergunta, {}, Mensagem::Nao))
        return;
    const Consumos::Resultado r = Consumos::liberarDav(DM->Conexao, m_textos, m_mesa.id, m_mesa.idCheckIn, a);
    // Reload whatever the outcome.
    lerLinhas();
    if (r.feito)
        Mensagem::info(Consumos::kMsgDavLiberado.arg(r.documento));
    else
        Mensagem::aviso(r.mensagem, {}, r.detalhe);
}

void TFrmConsumos::btnConverterDavClick()
{
    // The question defaults to No; a refusal is shown as an error.
    if (!Mensagem::pergunta(Consumos::kPerguntaDav, {}, Mensagem::Nao))
        return;
    const Consumos::Resultado r =
        Consumos::converterEmDav(DM->Conexao, m_textos, m_mesa.id, m_mesa.idCheckIn, taxa(), cbNaoCobrarTaxa->isChecked());
    encerrar(r, Mensagem::Tipo::Erro,
             r.devolvido > Dinheiro() ? Consumos::kMsgDavDevolvido.arg(r.devolvido.formatado()) : Consumos::kMsgDavSucesso);
    // Extra warnings come after encerrar, so after the success message and after the dialog has
    // closed.
    for (const QString &aviso : r.avisos)
        Mensagem::aviso(aviso);
}

void TFrmConsumos::keyPressEvent(QKeyEvent *e)
{
    // F8 and F10 call the handlers directly, so F10 works even where the close button is hidden;
    // the station check inside stops after the question.
    if (e->key() == Qt::Key_F8) {
        btnImprimirClick();
        return;
    }
    if (e->key() == Qt::Key_F10) {
        btnFecharContaClick();
        return;
    }
    // Other keys keep the dialog's default handling.
    QDialog::keyPressEvent(e);
}
