/*
 * Runs the include, alter or view dialog for one item in a ListaCadastro. The mode and the loaded
 * values are taken on the first show, from the list's OP and current row; with no list, the mode
 * is include. Including reserves a key from GEN_ID_ITEM through m_reserva. Confirming passes the
 * typed fields, the key, and the loaded description and stock to Itens::salvar. A successful
 * include confirms the reservation, tells FluxoLista the key, and can start another item at once.
 */
#include "restaurant/UnitCadItens.h"
#include "base/FluxoLista.h"
#include "base/TelaLista.h"
#include "base/CabecalhoTela.h"
#include "base/Dinheiro.h"
#include "base/Mensagem.h"
#include "base/CamposEdicao.h"
#include "restaurant/Itens.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmCadItens *FrmCadItens = nullptr;

TFrmCadItens::TFrmCadItens(ListaCadastro *lista, QWidget *parent) : QDialog(parent), m_lista(lista)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Item"));
    auto *layout = new QVBoxLayout(this);
    const TopoEdicao topo = adicionarTopoEdicao(this, layout, QStringLiteral("CÓDIGO DO ITEM:"),
                                                QStringLiteral("lblCodigo"), QString(), true);
    imgCabecalho = topo.cabecalho;
    lblTitulo = topo.titulo;
    lblCodigo = topo.codigo;

    pnlCampos = new QWidget(this);
    auto *campos = new QFormLayout(pnlCampos);
    edtDescricao = new QLineEdit(pnlCampos);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    // The description accepts up to 90 characters.
    emMaiusculas(edtDescricao, 90);
    edtDescricao->setMinimumWidth(420);
    edtEstoque = new QLineEdit(pnlCampos);
    edtEstoque->setObjectName(QStringLiteral("edtEstoque"));
    edtEstoque->setMaxLength(5);
    edtEstoque->setMaximumWidth(90);
    edtEstoque->setAlignment(Qt::AlignRight);
    // Values use a comma decimal separator. novoRegistro restores the same "0,00" and "0"
    // defaults.
    edtValor = new QLineEdit(QStringLiteral("0,00"), pnlCampos);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setMaxLength(20);
    edtValor->setMaximumWidth(140);
    edtValor->setAlignment(Qt::AlignRight);
    CamposEdicao::dinheiro(edtValor);
    edtMinimo = new QLineEdit(QStringLiteral("0"), pnlCampos);
    edtMinimo->setObjectName(QStringLiteral("edtMinimo"));
    edtMinimo->setMaxLength(5);
    edtMinimo->setMaximumWidth(90);
    edtMinimo->setAlignment(Qt::AlignRight);
    campos->addRow(QStringLiteral("Descrição:"), edtDescricao);
    campos->addRow(QStringLiteral("Estoque Atual:"), edtEstoque);
    campos->addRow(QStringLiteral("Valor:         R$"), edtValor);
    campos->addRow(QStringLiteral("Estoque Mínimo:"), edtMinimo);
    layout->addWidget(pnlCampos);

    const BotoesEdicao botoes = adicionarBotoesEdicao(this, layout);
    btnConfirmar = botoes.confirmar;
    btnCancelar = botoes.cancelar;
    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmCadItens::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmCadItens::btnCancelarClick);

    // F10 clicks confirm only while it is enabled, so in view mode, where it is disabled, the
    // shortcut does nothing.
    menuAtalhos = instalarComportamentoEdicao(
        this, {[this] {
                   if (btnConfirmar->isEnabled())
                       btnConfirmar->click();
               },
               [this] { btnCancelar->click(); }, QStringLiteral("|| Confirmar Item  - (F10) ||"),
               QStringLiteral("|| Cancelar Item - (F12) ||")});
}

void TFrmCadItens::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // showEvent runs on every show. The guard keeps setup to the first one, so a reshow neither
    // overwrites edits nor reserves another key.
    if (m_mostrada)
        return;
    m_mostrada = true;
    imgCabecalho->setPixmap(imagemPadrao());
    // The mode comes from the list's OP string, and a null list means include.
    m_modo = m_lista ? modoDeOP(m_lista->OP) : ModoEdicao::Incluir;
    if (m_modo == ModoEdicao::Incluir) {
        lblTitulo->setText(QStringLiteral("Novo Item"));
        novoRegistro();
        return;
    }
    TelaLista *l = m_lista->lista;
    m_chave = l->inteiro(QStringLiteral("ID_ITEM"));
    // The description and stock as loaded are kept apart from the fields and passed to
    // Itens::salvar with the edited values.
    m_descricaoCarregada = l->texto(QStringLiteral("DESCRICAO"));
    m_estoqueCarregado = l->inteiro(QStringLiteral("ESTOQUE"));
    lblTitulo->setText(m_modo == ModoEdicao::Alterar ? QStringLiteral("Alterar Item") : QStringLiteral("Ver Item"));
    lblCodigo->setText(QString::number(m_chave));
    edtDescricao->setText(m_descricaoCarregada);
    edtValor->setText(Dinheiro::deVariant(l->valor(QStringLiteral("VALOR"))).formatado());
    edtEstoque->setText(QString::number(m_estoqueCarregado));
    edtMinimo->setText(QString::number(l->inteiro(QStringLiteral("AVISAR"))));
    if (m_modo == ModoEdicao::Ver) {
        pnlCampos->setEnabled(false);
        btnConfirmar->setEnabled(false);
        btnCancelar->setFocus();
    } else {
        edtDescricao->setFocus();
    }
}

void TFrmCadItens::novoRegistro()
{
    // Each call reserves a fresh generator value, and the code shown is that value.
    // btnConfirmarClick calls m_reserva.confirmar only after a successful include.
    m_reserva.reservar(QStringLiteral("GEN_ID_ITEM"));
    m_chave = m_reserva.valor();
    lblCodigo->setText(QString::number(m_chave));
    edtDescricao->clear();
    edtEstoque->clear();
    edtValor->setText(QStringLiteral("0,00"));
    edtMinimo->setText(QStringLiteral("0"));
    edtDescricao->setFocus();
}

void TFrmCadItens::btnConfirmarClick()
{
    if (m_modo == ModoEdicao::Ver)
        return;
    // A blank minimum is written back as "0" before saving, so the field also shows what was
    // stored.
    if (edtMinimo->text().trimmed().isEmpty())
        edtMinimo->setText(QStringLiteral("0"));
    Itens::Dados d;
    d.descricao = edtDescricao->text();
    d.estoque = edtEstoque->text();
    d.valor = edtValor->text();
    d.minimo = edtMinimo->text();
    const Itens::Resultado r =
        Itens::salvar(DM->Conexao, m_modo, m_chave, d, m_descricaoCarregada, m_estoqueCarregado);
    if (!r.salvo) {
        Mensagem::info(r.mensagem);
        if (r.foco == Itens::Campo::Nenhum) {
            reject();
            return;
        }
        // Any failing field without its own edit, other than Nenhum, falls back to the
        // description. selectAll lets the next typing replace the rejected value.
        QLineEdit *foco = r.foco == Itens::Campo::Estoque ? edtEstoque
                          : r.foco == Itens::Campo::Valor ? edtValor
                          : r.foco == Itens::Campo::Minimo ? edtMinimo
                                                           : edtDescricao;
        foco->setFocus();
        foco->selectAll();
        return;
    }
    if (m_modo == ModoEdicao::Incluir) {
        m_reserva.confirmar();
        FluxoLista::gravado(r.chave);
        // Answering yes reopens the list and starts a new record with a new reserved key.
        // Answering no closes the dialog as accepted.
        if (Mensagem::pergunta(r.mensagem)) {
            m_lista->lista->reabrir();
            novoRegistro();
            return;
        }
        accept();
        return;
    }
    Mensagem::info(r.mensagem);
    accept();
}

void TFrmCadItens::btnCancelarClick()
{
    // Clearing the list's OP undoes the mode this dialog was opened with before rejecting.
    if (m_lista)
        m_lista->OP.clear();
    reject();
}
