/*
 * Builds the frameless login dialog and runs each login attempt. The constructor fills the user
 * box from the active users, loads the company name, and shows a warning panel when the
 * workstation type is unknown. Pressing Enter in the password or clicking Acessar calls
 * btnAcessarClick. That method sends loginEscolhido() and the password to Acesso::tentarLogin. On
 * success FECHOU becomes 1 and the dialog is accepted; on failure both fields are cleared and the
 * user box takes the focus again. The close button rejects the dialog only after the user
 * confirms.
 */
#include "core/UnitAcesso.h"
#include "base/EscolhaCombo.h"
#include "base/Mensagem.h"
#include "base/Relogio.h"
#include "base/TelaEdicao.h"
#include "base/UnitLog.h"
#include "platform/Estacao.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProxyStyle>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TFrmAcesso *FrmAcesso = nullptr;

namespace {
// Proxy style that only replaces the password character with '*' and passes every other hint to
// the wrapped style.
class EstiloSenha : public QProxyStyle {
public:
    int styleHint(StyleHint dica, const QStyleOption *opcao, const QWidget *widget,
                  QStyleHintReturn *retorno) const override
    {
        if (dica == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(dica, opcao, widget, retorno);
    }
};
} // namespace

TFrmAcesso::TFrmAcesso(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("FrmAcesso"));
    setWindowTitle(QStringLiteral("Acesso ao Sistema"));

    imgFechar = new QToolButton(this);
    imgFechar->setText(QStringLiteral("x"));
    imgFechar->setAutoRaise(true);
    imgFechar->setToolTip(QStringLiteral("Fechar"));
    imgFechar->setFocusPolicy(Qt::NoFocus);

    // Today's date in the system locale's long format.
    lblData = new QLabel(QLocale::system().toString(Relogio::hoje(), QLocale::LongFormat), this);

    // The login is typed in the box (the rest of the first login that fits
    // shown ahead of the cursor) or picked from its list.
    cbUsuario = new QComboBox(this);
    cbUsuario->setEditable(true);
    cbUsuario->setInsertPolicy(QComboBox::NoInsert);
    cbUsuario->setPlaceholderText(QStringLiteral("USUÁRIO"));
    cbUsuario->lineEdit()->setPlaceholderText(QStringLiteral("USUÁRIO"));
    emMaiusculas(cbUsuario->lineEdit(), 10);
    // Each item shows the LOGIN, and its ID_USUARIO is stored as the item's data.
    for (const Linha &l : Acesso::usuariosAtivos(DM->Conexao))
        cbUsuario->addItem(l.texto(QStringLiteral("LOGIN")), l.inteiro(QStringLiteral("ID_USUARIO")));
    cbUsuario->completer()->setCompletionMode(QCompleter::InlineCompletion);
    cbUsuario->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // Adding the first item to an empty combo makes it current, so the selection and the edit text
    // are reset here to leave the box empty.
    cbUsuario->setCurrentIndex(-1);
    cbUsuario->clearEditText();

    edtSenha = new QLineEdit(this);
    edtSenha->setEchoMode(QLineEdit::Password);
    // Each typed character shows as "*", whatever the desktop's style uses.
    auto *estiloSenha = new EstiloSenha;
    // QWidget::setStyle does not take ownership, so parenting the style to the edit deletes it
    // together with the edit.
    estiloSenha->setParent(edtSenha);
    edtSenha->setStyle(estiloSenha);
    edtSenha->setPlaceholderText(QStringLiteral("SENHA"));
    emMaiusculas(edtSenha, 10);

    btnAcessar = new QToolButton(this);
    btnAcessar->setText(QStringLiteral("Acessar"));
    btnAcessar->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    btnAcessar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnAcessar->setIconSize(QSize(24, 24));

    QString empresa = DM->Conexao.ler(QStringLiteral("SELECT NOME_FANTASIA FROM PARAMETROS")).texto(
        QStringLiteral("NOME_FANTASIA"));
    // Long names are cut: a 35-character name shows its first 30 characters followed by "...", 33
    // in all.
    if (empresa.size() > 30)
        empresa = empresa.left(30) + QStringLiteral("...");
    lblEmpresa = new QLabel(empresa, this);
    QFont fe = lblEmpresa->font();
    fe.setBold(true);
    lblEmpresa->setFont(fe);

    pnlAvisoTipoPC = new QWidget(this);
    auto *figuraAviso = new QLabel(pnlAvisoTipoPC);
    figuraAviso->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto *textoAviso = new QLabel(QStringLiteral("Atenção: Tipo de PC não cadastrado"), pnlAvisoTipoPC);
    textoAviso->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    auto *la = new QHBoxLayout(pnlAvisoTipoPC);
    la->setContentsMargins(0, 0, 0, 0);
    la->addWidget(figuraAviso);
    la->addWidget(textoAviso, 1);

    auto *topo = new QHBoxLayout;
    auto *titulo = new QLabel(QStringLiteral("<b>Zentro Vedez 4</b>"), this);
    topo->addWidget(titulo);
    topo->addStretch();
    topo->addWidget(imgFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(lblData);
    layout->addWidget(cbUsuario);
    layout->addWidget(edtSenha);
    auto *acessar = new QHBoxLayout;
    acessar->addWidget(lblEmpresa, 1);
    acessar->addWidget(btnAcessar);
    layout->addLayout(acessar);
    layout->addWidget(pnlAvisoTipoPC);
    setStyleSheet(QStringLiteral("TFrmAcesso { border: 1px solid #000080; }"));

    const QString tipo = Sessao::atual().AuxTipoPC;
    // Only "RESTA" and "NORMA" count as known types. Any other value, including an empty one,
    // shows the warning.
    const bool tipoConhecido = tipo == QLatin1String("RESTA") || tipo == QLatin1String("NORMA");
    pnlAvisoTipoPC->setVisible(!tipoConhecido);
    // The extra 73 pixels of height (273 against 200) make room for the warning panel.
    setFixedSize(360, tipoConhecido ? 200 : 273);

    connect(imgFechar, &QToolButton::clicked, this, &TFrmAcesso::imgFecharClick);
    connect(btnAcessar, &QToolButton::clicked, this, &TFrmAcesso::btnAcessarClick);
    // The chosen index is ignored; picking a user only moves the focus to the password.
    EscolhaCombo::aoEscolher(cbUsuario, this, [this](int) { cbUsuarioSelect(); });

    ComportamentoEdicao acoes;
    instalarComportamentoEdicao(this, acoes);
    // Installed last, so it sees Enter in the password before the move to the next field.
    edtSenha->installEventFilter(this);
    cbUsuario->setFocus();
}

bool TFrmAcesso::eventFilter(QObject *o, QEvent *e)
{
    // Both Return and the keypad's Enter start the attempt. Returning true consumes the key, so
    // the edit never receives it.
    if (o == edtSenha && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            btnAcessarClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool TFrmAcesso::escolherUsuario(const QString &login)
{
    // The match is exact and case-sensitive: "admin" does not select an item "ADMIN".
    const int i = cbUsuario->findText(login, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0)
        return false;
    cbUsuario->setCurrentIndex(i);
    cbUsuarioSelect();
    return true;
}

void TFrmAcesso::cbUsuarioSelect() { edtSenha->setFocus(); }

QString TFrmAcesso::loginEscolhido() const
{
    const int linha = EscolhaCombo::linhaDoTexto(cbUsuario);
    // When the typed text maps to a row, that item's own text is sent, so its stored spelling wins
    // over what was typed. Otherwise the raw typed text is sent.
    return linha >= 0 ? cbUsuario->itemText(linha) : cbUsuario->currentText();
}

void TFrmAcesso::btnAcessarClick()
{
    const QString login = loginEscolhido();
    const Acesso::ResultadoLogin r = Acesso::tentarLogin(DM->Conexao, login, edtSenha->text());
    if (r.sucesso) {
        // FECHOU is set before accept() so that callers can read it once exec() returns.
        FECHOU = 1;
        accept();
        return;
    }
    // Every failure clears both fields, so each new attempt starts with an empty user and
    // password.
    Mensagem::info(QString::fromUtf8(Acesso::kMsgUsuarioSenhaIncorretos));
    cbUsuario->setCurrentIndex(-1);
    cbUsuario->clearEditText();
    edtSenha->clear();
    cbUsuario->setFocus();
}

void TFrmAcesso::imgFecharClick()
{
    // The default answer is no; only a yes rejects the dialog. Otherwise it stays open.
    if (Mensagem::perguntaAviso(QStringLiteral("Deseja encerrar a execução do sistema?"), {}, Mensagem::Nao))
        reject();
}
