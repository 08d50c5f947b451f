/*
 * Edits one room characteristic in include, alter or view mode, chosen by the op letter: a
 * description, a short code and an image path shown as a small preview. The constructor builds the
 * form, then either reserves a new key from a generator or reads the row by id. btnConfirmarClick
 * passes the three texts to CaracUH::confirmar, which decides whether they are saved and, when
 * they are not, which field to focus. In include mode the reserved key is committed only after a
 * save, and the dialog can loop to take another record under a newly reserved key.
 */
#include "rooms/UnitCadCaracUH.h"
#include "base/CabecalhoTela.h"
#include "base/FluxoLista.h"
#include "base/Mensagem.h"
#include "base/Telas.h"
#include "base/UnitDM.h"
#include "rooms/CaracUH.h"

#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFrmCadCaracUH *FrmCadCaracUH = nullptr;

TFrmCadCaracUH::TFrmCadCaracUH(const QString &op, qint64 id, QWidget *parent)
    : QDialog(parent)
    , m_modo(modoDeOP(op))
    , m_id(id)
{
    // Only "I", "A" and "V" are accepted. Any other letter turns the dialog into a read-only view
    // with nothing loaded, whatever modoDeOP returned for it.
    const bool modoValido = op == QLatin1String("I") || op == QLatin1String("A") || op == QLatin1String("V");
    setWindowTitle(QStringLiteral("Característica"));
    auto *layout = new QVBoxLayout(this);
    const TopoEdicao topo = adicionarTopoEdicao(this, layout, QStringLiteral("CÓDIGO DA CARACTERÍSTICA:"),
                                                QStringLiteral("lblCodCarac"), QStringLiteral("X"));
    imgCabecalho = topo.cabecalho;
    lblTitulo = topo.titulo;
    lblCodCarac = topo.codigo;

    pnlDados = new QWidget(this);
    auto *campos = new QFormLayout(pnlDados);
    edtDescricao = new QLineEdit(pnlDados);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    emMaiusculas(edtDescricao, CaracUH::kTamDescricao);
    edtSigla = new QLineEdit(pnlDados);
    edtSigla->setObjectName(QStringLiteral("edtSigla"));
    emMaiusculas(edtSigla, CaracUH::kTamSigla);
    edtSigla->setMaximumWidth(80);
    auto *linhaSimbolo = new QHBoxLayout;
    edtSimbolo = new QLineEdit(pnlDados);
    edtSimbolo->setObjectName(QStringLiteral("edtSimbolo"));
    edtSimbolo->setMaxLength(CaracUH::kTamSimbolo + 2); // room for the quotes the dialog may add
    // The filter removes the quotes when focus leaves this field (see eventFilter).
    edtSimbolo->installEventFilter(this);
    btnProcurarSimbolo = new QToolButton(pnlDados);
    btnProcurarSimbolo->setText(QStringLiteral("..."));
    btnProcurarSimbolo->setToolTip(QStringLiteral("Procurar Símbolo"));
    imgSimbolo = new QLabel(pnlDados);
    imgSimbolo->setObjectName(QStringLiteral("imgSimbolo"));
    imgSimbolo->setFixedSize(30, 30);
    imgSimbolo->setScaledContents(true);
    // The preview stays hidden until edtSimboloChange finds an image it can load.
    imgSimbolo->hide();
    linhaSimbolo->addWidget(edtSimbolo, 1);
    linhaSimbolo->addWidget(btnProcurarSimbolo);
    linhaSimbolo->addWidget(imgSimbolo);
    campos->addRow(QStringLiteral("Descrição:"), edtDescricao);
    campos->addRow(QStringLiteral("Sigla:"), edtSigla);
    campos->addRow(QStringLiteral("Símbolo:"), linhaSimbolo);
    layout->addWidget(pnlDados);

    const BotoesEdicao botoes = adicionarBotoesEdicao(this, layout);
    btnConfirmar = botoes.confirmar;
    btnCancelar = botoes.cancelar;
    resize(660, sizeHint().height());

    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmCadCaracUH::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmCadCaracUH::btnCancelarClick);
    connect(btnProcurarSimbolo, &QToolButton::clicked, this, &TFrmCadCaracUH::btnProcurarSimboloClick);
    // textChanged also fires for the setText calls below and in btnProcurarSimboloClick, so the
    // preview follows loaded and picked paths as well as typing.
    connect(edtSimbolo, &QLineEdit::textChanged, this, &TFrmCadCaracUH::edtSimboloChange);

    if (!modoValido) {
        // nothing is filled; the code stays "X"
        m_modo = ModoEdicao::Ver;
        pnlDados->setEnabled(false);
        btnConfirmar->setEnabled(false);
    } else if (m_modo == ModoEdicao::Incluir) {
        m_chave.reservar(QStringLiteral("GEN_ID_CARAC_UH"));
        // The reserved value becomes the record's id and is shown at once. It is committed only by
        // m_chave.confirmar() after a successful save.
        m_id = m_chave.valor();
        lblCodCarac->setText(QString::number(m_id));
        lblTitulo->setText(QStringLiteral("Nova Característica"));
    } else {
        // m_descricaoAtual keeps the stored description so confirmar can compare against it when
        // altering. In include mode it stays empty.
        const Linha l = DM->Conexao.ler(QStringLiteral("SELECT * FROM CARAC_UH WHERE ID_CARAC_UH = ?"), {id});
        lblCodCarac->setText(QString::number(id));
        lblTitulo->setText(m_modo == ModoEdicao::Alterar ? QStringLiteral("Alterar Característica")
                                                         : QStringLiteral("Ver Característica"));
        m_descricaoAtual = l.texto(QStringLiteral("DESCRICAO"));
        edtDescricao->setText(m_descricaoAtual);
        edtSigla->setText(l.texto(QStringLiteral("SIGLA")));
        edtSimbolo->setText(l.texto(QStringLiteral("SIMBOLO")));
        if (m_modo == ModoEdicao::Ver) {
            pnlDados->setEnabled(false);
            btnConfirmar->setEnabled(false);
        }
    }
    // The rejected-op branch sets no title here, so the generic title is used unless the header's
    // title label already carries text.
    setWindowTitle(lblTitulo->text().isEmpty() ? QStringLiteral("Característica") : lblTitulo->text());

    menuAtalhos = instalarComportamentoEdicao(
        this, {[this] { btnConfirmarClick(); }, [this] { btnCancelar->click(); },
               QStringLiteral("|| Confirmar Característica  - (F10) ||"),
               QStringLiteral("|| Cancelar Característica - (F12) ||")});
}

void TFrmCadCaracUH::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The header image is set on every show, not just the first.
    imgCabecalho->setPixmap(imagemPadrao());
    if (pnlDados->isEnabled())
        edtDescricao->setFocus();
    else
        btnCancelar->setFocus();
}

void TFrmCadCaracUH::edtSimboloChange()
{
    // The path loses its quotes before loading, so a quoted path still previews. An empty result
    // from carregarSimbolo clears and hides the preview.
    const auto p = CaracUH::carregarSimbolo(CaracUH::limparCaminho(edtSimbolo->text()));
    if (!p) {
        imgSimbolo->clear();
        imgSimbolo->hide();
        return;
    }
    imgSimbolo->setPixmap(*p);
    imgSimbolo->show();
}

bool TFrmCadCaracUH::eventFilter(QObject *o, QEvent *e)
{
    // a path the file dialog wrapped in double quotes loses them when left
    if (o == edtSimbolo && e->type() == QEvent::FocusOut) {
        const QString limpo = CaracUH::limparCaminho(edtSimbolo->text());
        if (limpo != edtSimbolo->text())
            edtSimbolo->setText(limpo);
    }
    return QDialog::eventFilter(o, e);
}

void TFrmCadCaracUH::btnProcurarSimboloClick()
{
    QFileDialog d(this, QStringLiteral("Símbolo"), QString(),
                  QStringLiteral("Imagens Para Símbolo de Característica (*.jpg *.bmp)"));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    // Cancelling, or accepting with no file, leaves the field untouched.
    if (Telas::executar(&d, typeid(QFileDialog)) != QDialog::Accepted || d.selectedFiles().isEmpty())
        return;
    edtSimbolo->setText(d.selectedFiles().constFirst());
    // Focus goes back to the field so that leaving it later runs the quote-removing filter.
    edtSimbolo->setFocus();
}

void TFrmCadCaracUH::btnConfirmarClick()
{
    // F10 also reaches this method through the shortcut menu, so view mode is rejected here as
    // well as by the disabled button.
    if (m_modo == ModoEdicao::Ver)
        return;
    const CaracUH::Resultado r = CaracUH::confirmar(
        DM->Conexao, m_modo, m_id, m_descricaoAtual, {edtDescricao->text(), edtSigla->text(), edtSimbolo->text()});
    if (!r.salvo) {
        Mensagem::info(r.mensagem);
        // Any refusal not tied to the symbol puts the cursor in the description, with its text
        // selected.
        QLineEdit *foco = r.foco == CaracUH::Campo::Simbolo ? edtSimbolo : edtDescricao;
        foco->setFocus();
        foco->selectAll();
        return;
    }
    if (m_modo == ModoEdicao::Alterar) {
        Mensagem::info(r.mensagem);
        accept();
        return;
    }
    // Only an included record reaches this point. Its key is committed and the list flow is told
    // the new id before the user is asked about adding another.
    m_chave.confirmar();
    FluxoLista::gravado(m_id);
    // A "no" answer closes the dialog as accepted. A "yes" keeps it open for the next record.
    if (!Mensagem::pergunta(r.mensagem)) {
        accept();
        return;
    }
    // another one: the next key, empty fields
    m_chave.reservar(QStringLiteral("GEN_ID_CARAC_UH"));
    m_id = m_chave.valor();
    lblCodCarac->setText(QString::number(m_id));
    edtDescricao->clear();
    edtSigla->clear();
    edtSimbolo->clear();
    edtDescricao->setFocus();
}

void TFrmCadCaracUH::btnCancelarClick() { reject(); }
