/*
 * Runs one supplier's include, alter or view dialog. The constructor reads the mode from the op
 * string. It then shows the next generator code, or loads the row for the given id into m_gravado
 * and the fields. The event filter handles three things: document checks when focus leaves the
 * field, showing or hiding the postal-code mask, and F/J keys on the kind buttons. Confirming
 * passes dadosTela() and m_gravado to Fornecedores::confirmar. Its result's salvo, mensagem, foco
 * and chave then decide whether the dialog focuses a field, rejects, accepts, or calls limpar for
 * another supplier.
 */
#include "restaurant/UnitCadFornecedores.h"
#include "base/CabecalhoTela.h"
#include "base/CampoTelefone.h"
#include "base/FluxoLista.h"
#include "base/Mensagem.h"
#include "base/Parametros.h"
#include "base/UnitDM.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmCadFornecedores *FrmCadFornecedores = nullptr;

using Fornecedores::Campo;

namespace {

// In Qt masks, '9' is an optional digit and '0' a required one. New entries can therefore leave
// digits blank, while a loaded document must fill every position. The "; " suffix makes a space
// the blank character.
const QString kMascaraCpfNovo = QStringLiteral("999.999.999-99; ");
const QString kMascaraCnpjNovo = QStringLiteral("99.999.999/9999-99; ");
const QString kMascaraCpf = QStringLiteral("000.000.000-00; ");
const QString kMascaraCnpj = QStringLiteral("00.000.000/0000-00; ");
const QString kMascaraCep = QStringLiteral("00000-000; ");
// This is what the postal-code mask displays with no digit typed: five blanks, the dash, then
// three blanks.
const QString kCepVazio = QStringLiteral("     -   ");

// An edit of `maximo` characters (0: its column's width).
QLineEdit *texto(QWidget *pai, const char *nome, Campo c, bool maiusculas = true, int maximo = 0)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    // A positive maximo overrides the column width. The district field gets 20 this way, while
    // every other field gets Fornecedores::largura of its Campo.
    const int largura = maximo > 0 ? maximo : Fornecedores::largura(c);
    if (maiusculas)
        emMaiusculas(e, largura);
    else
        limitarCaracteres(e, largura);
    return e;
}

// Characters the district field takes (its column holds more).
constexpr int kMaxBairro = 20;

} // namespace

TFrmCadFornecedores::TFrmCadFornecedores(QString &op, qint64 id, QWidget *parent)
    : QDialog(parent), m_op(op), m_modo(modoDeOP(op)), m_id(id)
{
    // Any op other than "I", "A" or "V" is caught below. The dialog is then forced into view mode
    // with the data panel and confirm button disabled.
    const bool modoValido = op == QLatin1String("I") || op == QLatin1String("A") || op == QLatin1String("V");
    setWindowTitle(QStringLiteral("Fornecedor"));
    auto *layout = new QVBoxLayout(this);
    const TopoEdicao topo = adicionarTopoEdicao(this, layout, QStringLiteral("CÓDIGO DO FORNECEDOR:"),
                                                QStringLiteral("lblCodigo"));
    imgCabecalho = topo.cabecalho;
    lblTitulo = topo.titulo;
    lblCodigo = topo.codigo;

    auto *tipos = new QHBoxLayout;
    rbFisica = new QRadioButton(QStringLiteral("Pessoa Física"), this);
    rbFisica->setObjectName(QStringLiteral("rbFisica"));
    rbJuridica = new QRadioButton(QStringLiteral("Pessoa Jurídica"), this);
    rbJuridica->setObjectName(QStringLiteral("rbJuridica"));
    // The group is exclusive, so checking one kind unchecks the other. limpar briefly turns this
    // off to leave both unchecked.
    auto *grupo = new QButtonGroup(this);
    grupo->addButton(rbFisica);
    grupo->addButton(rbJuridica);
    tipos->addWidget(rbFisica);
    tipos->addWidget(rbJuridica);
    tipos->addStretch();
    layout->addLayout(tipos);

    pnlDados = new QWidget(this);
    auto *campos = new QFormLayout(pnlDados);
    edtCpf_Cnpj = new QLineEdit(pnlDados);
    edtCpf_Cnpj->setObjectName(QStringLiteral("edtCpf_Cnpj"));
    // 18 is the length of the formatted CNPJ "00.000.000/0000-00", the longer of the two document
    // formats.
    edtCpf_Cnpj->setMaxLength(18);
    edtNome = texto(pnlDados, "edtNome", Campo::Nome);
    edtRG_InscEst = texto(pnlDados, "edtRG_InscEst", Campo::RG);
    edtFone = texto(pnlDados, "edtFone", Campo::Fone, false);
    edtFax = texto(pnlDados, "edtFax", Campo::Fax, false);
    edtEndereco = texto(pnlDados, "edtEndereco", Campo::Endereco);
    edtBairro = texto(pnlDados, "edtBairro", Campo::Bairro, true, kMaxBairro);
    edtCidade = texto(pnlDados, "edtCidade", Campo::Cidade);
    edtUF = texto(pnlDados, "edtUF", Campo::Estado);
    edtCEP = texto(pnlDados, "edtCEP", Campo::Cep, false);
    edtEmail = new QLineEdit(pnlDados);
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    limitarCaracteres(edtEmail, Fornecedores::largura(Campo::Email));
    // textEdited fires only on user edits, not on the setText below, so lowercasing cannot loop.
    // The cursor is saved and restored because setText moves it to the end.
    connect(edtEmail, &QLineEdit::textEdited, edtEmail, [this](const QString &t) {
        const int p = edtEmail->cursorPosition();
        edtEmail->setText(t.toLower());
        edtEmail->setCursorPosition(p);
    });
    edtContato = texto(pnlDados, "edtContato", Campo::Contato);
    edtObs = texto(pnlDados, "edtObs", Campo::Observacao);
    edtFornecedorDe = texto(pnlDados, "edtFornecedorDe", Campo::FornecedorDe);
    lblDocumento = new QLabel(QStringLiteral("CNPJ/CPF:"), pnlDados);
    lblNome = new QLabel(QStringLiteral("Fornecedor:"), pnlDados);
    lblRG = new QLabel(QStringLiteral("RG:"), pnlDados);
    campos->addRow(lblDocumento, edtCpf_Cnpj);
    campos->addRow(lblNome, edtNome);
    campos->addRow(lblRG, edtRG_InscEst);
    campos->addRow(QStringLiteral("Telefone:"), edtFone);
    campos->addRow(QStringLiteral("Fax:"), edtFax);
    campos->addRow(QStringLiteral("Endereço:"), edtEndereco);
    campos->addRow(QStringLiteral("Bairro:"), edtBairro);
    campos->addRow(QStringLiteral("Cidade:"), edtCidade);
    campos->addRow(QStringLiteral("UF:"), edtUF);
    campos->addRow(QStringLiteral("CEP:"), edtCEP);
    campos->addRow(QStringLiteral("Email:"), edtEmail);
    campos->addRow(QStringLiteral("Contato:"), edtContato);
    campos->addRow(QStringLiteral("Observação:"), edtObs);
    campos->addRow(QStringLiteral("Fornecedor de:"), edtFornecedorDe);
    layout->addWidget(pnlDados);

    const BotoesEdicao botoes = adicionarBotoesEdicao(this, layout);
    btnConfirmar = botoes.confirmar;
    btnCancelar = botoes.cancelar;

    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmCadFornecedores::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmCadFornecedores::btnCancelarClick);
    connect(rbFisica, &QRadioButton::clicked, this, &TFrmCadFornecedores::rbFisicaClick);
    connect(rbJuridica, &QRadioButton::clicked, this, &TFrmCadFornecedores::rbJuridicaClick);
    // These widgets route their focus and key events through eventFilter. That covers document
    // validation, CEP mask handling and the F/J keys.
    for (QWidget *w : std::initializer_list<QWidget *>{rbFisica, rbJuridica, edtCpf_Cnpj, edtCEP})
        w->installEventFilter(this);
    // Phone and fax are read back through CampoTelefone::texto in dadosTela, not through text().
    for (QLineEdit *ed : {edtFone, edtFax})
        CampoTelefone::instalar(ed);
    // A change that leaves the unmasked postal code with one character starts
    // it over, empty, under its mask.
    connect(edtCEP, &QLineEdit::textChanged, this, [this] {
        if (!edtCEP->inputMask().isEmpty() || edtCEP->text().trimmed().size() != 1)
            return;
        edtCEP->clear();
        edtCEP->setInputMask(kMascaraCep);
    });

    if (!modoValido) {
        m_modo = ModoEdicao::Ver;
        pnlDados->setEnabled(false);
        btnConfirmar->setEnabled(false);
    } else if (m_modo == ModoEdicao::Incluir) {
        // In include mode the kind starts as Pessoa Física. mudarTipo applies the open CPF mask
        // and enables the data panel.
        novoCodigo();
        lblTitulo->setText(QStringLiteral("Novo Fornecedor"));
        rbFisica->setChecked(true);
        mudarTipo(true);
    } else {
        // m_gravado keeps the row as loaded and is later handed to Fornecedores::confirmar
        // together with the screen data. A loaded document starts with Doc true. mudarTipo sets it
        // back to false, and leaving the document field recomputes it.
        const Linha l = DM->Conexao.ler(QStringLiteral("SELECT * FROM FORNECEDOR WHERE ID_FORNECEDOR = ?"), {id});
        lblCodigo->setText(QString::number(id));
        Doc = true;
        Fornecedores::Dados &g = m_gravado;
        g.tipo = l.texto(QStringLiteral("TIPO_PESSOA"));
        g.documento = l.texto(QStringLiteral("CNPJ_CPF"));
        g.nome = l.texto(QStringLiteral("NOME"));
        g.rg = l.texto(QStringLiteral("RG_INSC_EST"));
        g.contato = l.texto(QStringLiteral("CONTATO"));
        g.endereco = l.texto(QStringLiteral("ENDERECO"));
        g.bairro = l.texto(QStringLiteral("BAIRRO"));
        g.cidade = l.texto(QStringLiteral("CIDADE"));
        g.estado = l.texto(QStringLiteral("ESTADO"));
        g.cep = l.texto(QStringLiteral("CEP"));
        g.fone = l.texto(QStringLiteral("FONE_1"));
        g.fax = l.texto(QStringLiteral("FAX"));
        g.email = l.texto(QStringLiteral("EMAIL"));
        g.observacao = l.texto(QStringLiteral("OBSERVACAO"));
        g.fornecedorDe = l.texto(QStringLiteral("FORNECEDOR_DE"));
        const bool fisica = g.tipo == QLatin1String("F");
        rbFisica->setChecked(fisica);
        rbJuridica->setChecked(g.tipo == QLatin1String("J"));
        lblNome->setText(fisica ? QStringLiteral("Nome:") : QStringLiteral("Razão Social:"));
        lblDocumento->setText(fisica ? QStringLiteral("CPF:") : QStringLiteral("CNPJ:"));
        lblRG->setText(fisica ? QStringLiteral("RG:") : QStringLiteral("Inscrição Estadual:"));
        // The strict mask is set before setText so the stored document is laid into it. A kind
        // other than "F" or "J" gets no mask, leaves both buttons unchecked and keeps the raw
        // text.
        if (g.tipo == QLatin1String("F") || g.tipo == QLatin1String("J"))
            edtCpf_Cnpj->setInputMask(fisica ? kMascaraCpf : kMascaraCnpj);
        edtCpf_Cnpj->setText(g.documento);
        edtNome->setText(g.nome);
        edtRG_InscEst->setText(g.rg);
        edtContato->setText(g.contato);
        edtEndereco->setText(g.endereco);
        edtBairro->setText(g.bairro);
        edtCidade->setText(g.cidade);
        edtUF->setText(g.estado);
        edtCEP->setText(g.cep);
        edtFone->setText(g.fone);
        edtFax->setText(g.fax);
        edtEmail->setText(g.email);
        edtObs->setText(g.observacao);
        edtFornecedorDe->setText(g.fornecedorDe);
        lblTitulo->setText(m_modo == ModoEdicao::Alterar ? QStringLiteral("Alterar Fornecedor")
                                                         : QStringLiteral("Ver Fornecedor"));
        if (m_modo == ModoEdicao::Ver) {
            rbFisica->setEnabled(false);
            rbJuridica->setEnabled(false);
            pnlDados->setEnabled(false);
            btnConfirmar->setEnabled(false);
        }
    }
    // This falls back to "Fornecedor" when the title label is empty, as on the invalid-op path,
    // which sets no title here.
    setWindowTitle(lblTitulo->text().isEmpty() ? QStringLiteral("Fornecedor") : lblTitulo->text());
    // F10 calls btnConfirmarClick directly, and that method returns at once in view mode. F12 goes
    // through the cancel button so m_op is cleared as well.
    instalarComportamentoEdicao(this, {[this] { btnConfirmarClick(); }, [this] { btnCancelar->click(); },
                                       QStringLiteral("|| Confirmar Cliente  - (F10) ||"),
                                       QStringLiteral("|| Cancelar Cliente - (F12) ||")});
    // The width is fixed at 620, while the height follows the layout's size hint.
    resize(620, sizeHint().height());
}

void TFrmCadFornecedores::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The header image and the focus are set on every show. Focus depends on mode: the document
    // field when including, the name when altering, cancel when viewing.
    imgCabecalho->setPixmap(imagemPadrao());
    if (m_modo == ModoEdicao::Incluir)
        edtCpf_Cnpj->setFocus();
    else if (m_modo == ModoEdicao::Alterar)
        edtNome->setFocus();
    else
        btnCancelar->setFocus();
}

void TFrmCadFornecedores::novoCodigo()
{
    // GEN_ID with an increment of 0 reads the generator's current value without advancing it. A
    // value of 41 shows 42. Nothing here reserves that number; the saved key comes back in the
    // result of Fornecedores::confirmar.
    const qint64 g = DM->Conexao.valor(QStringLiteral("SELECT GEN_ID(GEN_ID_FORNECEDOR, 0) FROM RDB$DATABASE")).toLongLong();
    lblCodigo->setText(QString::number(g + 1));
}

QString TFrmCadFornecedores::textoMascarado(const QLineEdit *e)
{
    // With a mask, displayText keeps the separators and blank positions. A masked value is
    // therefore read in its formatted shape; for example, an untouched CEP equals kCepVazio.
    return e->inputMask().isEmpty() ? e->text() : e->displayText();
}

void TFrmCadFornecedores::mudarTipo(bool fisica)
{
    lblNome->setText(fisica ? QStringLiteral("Nome:") : QStringLiteral("Razão Social:"));
    lblDocumento->setText(fisica ? QStringLiteral("CPF:") : QStringLiteral("CNPJ:"));
    lblRG->setText(fisica ? QStringLiteral("RG:") : QStringLiteral("Inscrição Estadual:"));
    // The mask is removed before clearing and setting the new one. Otherwise digits typed under
    // the old kind would be refitted into the new mask. The open '9' masks let partial documents
    // be typed.
    edtCpf_Cnpj->setInputMask(QString());
    edtCpf_Cnpj->clear();
    edtCpf_Cnpj->setInputMask(fisica ? kMascaraCpfNovo : kMascaraCnpjNovo);
    Doc = false;
    // Choosing a kind unlocks the panel that limpar and the invalid-op path disable. Doc is reset
    // because the document field has just been emptied.
    pnlDados->setEnabled(true);
    edtCpf_Cnpj->setFocus();
}

void TFrmCadFornecedores::rbFisicaClick() { mudarTipo(true); }
void TFrmCadFornecedores::rbJuridicaClick() { mudarTipo(false); }

bool TFrmCadFornecedores::eventFilter(QObject *o, QEvent *e)
{
    // Focus moves caused by window activation or popups are ignored. Switching to another window
    // therefore neither validates the document nor toggles the CEP mask.
    const bool deJanela = (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
        && (static_cast<QFocusEvent *>(e)->reason() == Qt::ActiveWindowFocusReason
            || static_cast<QFocusEvent *>(e)->reason() == Qt::PopupFocusReason);
    const bool entra = e->type() == QEvent::FocusIn && !deJanela;
    const bool sai = e->type() == QEvent::FocusOut && !deJanela;
    // Validation runs only when leaving the document field in an editable mode, with the
    // VERIF_CPF_CNPJ parameter on and a kind chosen. Doc takes the result. A failure shows the CPF
    // or CNPJ message, but focus is allowed to move on.
    if (o == edtCpf_Cnpj && sai && pnlDados->isEnabled() && m_modo != ModoEdicao::Ver
        && tParametros().sim(QStringLiteral("VERIF_CPF_CNPJ")) && (rbFisica->isChecked() || rbJuridica->isChecked())) {
        const QString tipo = rbFisica->isChecked() ? QStringLiteral("F") : QStringLiteral("J");
        Doc = Fornecedores::documentoValido(tipo, textoMascarado(edtCpf_Cnpj));
        if (!Doc)
            Mensagem::info(rbFisica->isChecked() ? Fornecedores::kMsgCpf : Fornecedores::kMsgCnpj);
    }
    // An empty, unmasked CEP gets its mask on entry. On exit, an all-blank mask is removed and the
    // field cleared, so an unused CEP shows as empty text.
    if (o == edtCEP) {
        if (entra && edtCEP->text().isEmpty() && edtCEP->inputMask().isEmpty())
            edtCEP->setInputMask(kMascaraCep);
        else if (sai && edtCEP->displayText() == kCepVazio) {
            edtCEP->setInputMask(QString());
            edtCEP->clear();
        }
    }
    // Pressing F or J on either kind button selects that kind and swallows the key. Every other
    // event, including the focus cases above, passes on to QDialog::eventFilter.
    if ((o == rbFisica || o == rbJuridica) && e->type() == QEvent::KeyPress && m_modo != ModoEdicao::Ver) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_F) {
            rbFisica->setChecked(true);
            mudarTipo(true);
            return true;
        }
        if (k == Qt::Key_J) {
            rbJuridica->setChecked(true);
            mudarTipo(false);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

Fornecedores::Dados TFrmCadFornecedores::dadosTela() const
{
    Fornecedores::Dados d;
    // The kind is empty when neither button is checked, which is the state limpar leaves.
    d.tipo = rbFisica->isChecked() ? QStringLiteral("F") : rbJuridica->isChecked() ? QStringLiteral("J") : QString();
    d.documento = textoMascarado(edtCpf_Cnpj);
    d.nome = edtNome->text();
    d.rg = edtRG_InscEst->text();
    d.contato = edtContato->text();
    d.endereco = edtEndereco->text();
    d.bairro = edtBairro->text();
    d.cidade = edtCidade->text();
    d.estado = edtUF->text();
    d.cep = textoMascarado(edtCEP);
    d.fone = CampoTelefone::texto(edtFone);
    d.fax = CampoTelefone::texto(edtFax);
    d.email = edtEmail->text();
    d.observacao = edtObs->text();
    d.fornecedorDe = edtFornecedorDe->text();
    // An untouched masked field is stored empty.
    if (d.cep == kCepVazio)
        d.cep.clear();
    return d;
}

QWidget *TFrmCadFornecedores::campo(Campo c) const
{
    // Each Campo from a failed confirmar maps to the widget to focus. Tipo points at the Física
    // button, and Nenhum yields nullptr.
    switch (c) {
    case Campo::Tipo: return rbFisica;
    case Campo::Documento: return edtCpf_Cnpj;
    case Campo::Nome: return edtNome;
    case Campo::RG: return edtRG_InscEst;
    case Campo::Contato: return edtContato;
    case Campo::Endereco: return edtEndereco;
    case Campo::Bairro: return edtBairro;
    case Campo::Cidade: return edtCidade;
    case Campo::Estado: return edtUF;
    case Campo::Cep: return edtCEP;
    case Campo::Fone: return edtFone;
    case Campo::Fax: return edtFax;
    case Campo::Email: return edtEmail;
    case Campo::Observacao: return edtObs;
    case Campo::FornecedorDe: return edtFornecedorDe;
    case Campo::Nenhum: break;
    }
    return nullptr;
}

void TFrmCadFornecedores::btnConfirmarClick()
{
    if (m_modo == ModoEdicao::Ver)
        return;
    // The rest depends on the result. A failure shows the message and focuses the reported field,
    // or rejects the dialog when the field is Nenhum. Alter shows the message and closes. Include
    // reports the key to FluxoLista, then asks whether to continue: no closes, yes clears for
    // another supplier.
    const Fornecedores::Resultado r = Fornecedores::confirmar(DM->Conexao, m_modo, m_id, m_gravado, dadosTela());
    if (!r.salvo) {
        Mensagem::info(r.mensagem);
        if (QWidget *w = campo(r.foco))
            w->setFocus();
        else if (r.foco == Campo::Nenhum)
            reject();
        return;
    }
    if (m_modo == ModoEdicao::Alterar) {
        Mensagem::info(r.mensagem);
        accept();
        return;
    }
    FluxoLista::gravado(r.chave);
    if (!Mensagem::pergunta(r.mensagem)) {
        accept();
        return;
    }
    limpar();
}

// Another supplier: the next code, every field empty, no kind chosen and the
// data locked until one is.
void TFrmCadFornecedores::limpar()
{
    novoCodigo();
    lblNome->setText(QStringLiteral("Fornecedor:"));
    lblDocumento->setText(QStringLiteral("CNPJ/CPF:"));
    for (QLineEdit *e : {edtCpf_Cnpj, edtNome, edtRG_InscEst, edtFone, edtFax, edtEndereco, edtBairro, edtCidade, edtUF,
                         edtCEP, edtEmail, edtContato, edtObs, edtFornecedorDe}) {
        e->setInputMask(QString());
        e->clear();
    }
    // An exclusive group will not uncheck its checked button, so exclusivity is dropped while both
    // are unchecked and then restored.
    rbFisica->group()->setExclusive(false);
    rbFisica->setChecked(false);
    rbJuridica->setChecked(false);
    rbFisica->group()->setExclusive(true);
    Doc = false;
    // The panel stays locked until a kind button runs mudarTipo.
    pnlDados->setEnabled(false);
    rbFisica->setFocus();
}

void TFrmCadFornecedores::btnCancelarClick()
{
    // m_op is cleared before rejecting, so the op string no longer holds the mode this dialog was
    // opened with.
    m_op.clear();
    reject();
}
