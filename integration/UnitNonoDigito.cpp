/*
 * Dialog that counts the stored telephones found, those without an area code, and those without
 * the ninth digit, and then updates them. contar redoes the counts each time the window becomes
 * active while no update runs. btnConfirmarClick decides whether there is anything to change, runs
 * NonoDigito::atualizar under a lock on m_rodando, reloads the parameters and recounts. While an
 * update runs, Esc and closing are refused.
 */
#include "integration/UnitNonoDigito.h"
#include "base/Erros.h"
#include "base/Mensagem.h"
#include "base/Parametros.h"
#include "base/Telas.h"
#include "base/UnitDM.h"
#include "integration/NonoDigito.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Single instance pointer, handed to Telas::abrir by abrirNonoDigito.
TFrmNonoDigito *FrmNonoDigito = nullptr;

namespace {

// A count on its coloured band.
QLabel *faixa(QWidget *pai, QVBoxLayout *l, const QString &legenda, const char *cor, const char *nome)
{
    auto *quadro = new QFrame(pai);
    quadro->setAutoFillBackground(true);
    quadro->setStyleSheet(QStringLiteral("QFrame { background: %1; } QLabel { color: black; }").arg(QLatin1String(cor)));
    auto *h = new QHBoxLayout(quadro);
    // The caller keeps the returned number label and rewrites its text. The object name allows
    // lookup by name.
    auto *numero = new QLabel(QStringLiteral("0"), quadro);
    numero->setObjectName(QString::fromLatin1(nome));
    QFont f = numero->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    numero->setFont(f);
    numero->setMinimumWidth(110);
    numero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(numero);
    h->addWidget(new QLabel(legenda, quadro), 1);
    l->addWidget(quadro);
    return numero;
}

// Adapts a QProgressBar to Integracao::Andamento for the update.
class GaugeNono : public Integracao::Andamento {
public:
    explicit GaugeNono(QProgressBar *g) : m_g(g) {}
    void mostrar(int maximo) override
    {
        // A maximum of 0 is raised to 1, which keeps the bar determinate instead of showing Qt's
        // busy indicator.
        m_g->setRange(0, qMax(1, maximo));
        m_g->setValue(0);
        m_g->show();
    }
    void avancar() override
    {
        // The value is clamped at the maximum. With a maximum of 400, further calls leave it at
        // 400, and since 400 % 200 == 0, each of them processes events.
        m_g->setValue(qMin(m_g->maximum(), m_g->value() + 1));
        if (m_g->value() % 200 == 0)
            QApplication::processEvents();
    }
    void esconder() override { m_g->hide(); }

private:
    QProgressBar *m_g;
};

} // namespace

TFrmNonoDigito::TFrmNonoDigito(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmNonoDigito"));
    setWindowTitle(QStringLiteral("Atualização 9° Dígito"));
    resize(520, 420);
    auto *l = new QVBoxLayout(this);
    Label1 = faixa(this, l, QStringLiteral("telefones encontrados"), "#8CC6FF", "Label1");
    Label3 = faixa(this, l, QStringLiteral("telefones sem DDD"), "#FF9D6F", "Label3");
    Label5 = faixa(this, l, QStringLiteral("telefones sem 9° Dígito"), "#FF6464", "Label5");

    auto *ddds = new QFrame(this);
    ddds->setAutoFillBackground(true);
    ddds->setStyleSheet(QStringLiteral("QFrame { background: #FFFFD9; } QLabel { color: black; }"));
    auto *ld = new QVBoxLayout(ddds);
    ld->addWidget(new QLabel(QStringLiteral("DDDs que serão atualizados:"), ddds));
    Label9 = new QLabel(ddds);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setWordWrap(true);
    ld->addWidget(Label9);
    l->addWidget(ddds);

    auto *sem = new QFrame(this);
    sem->setAutoFillBackground(true);
    sem->setStyleSheet(QStringLiteral("QFrame { background: #28890C; } QLabel { color: white; }"));
    auto *ls = new QHBoxLayout(sem);
    ls->addWidget(new QLabel(QStringLiteral("Preencher números sem DDD"), sem), 1);
    edtDDD = new QLineEdit(sem);
    edtDDD->setObjectName(QStringLiteral("edtDDD"));
    // The area code is never typed here. contar fills it from the hotel telephone in the
    // parameters.
    edtDDD->setReadOnly(true);
    edtDDD->setMaxLength(2);
    edtDDD->setFixedWidth(50);
    ls->addWidget(edtDDD);
    l->addWidget(sem);

    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->hide();
    l->addWidget(Gauge1);
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    l->addWidget(btnConfirmar);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmNonoDigito::btnConfirmarClick);
}

void TFrmNonoDigito::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // Each activation triggers a recount, except while the update runs.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !m_rodando)
        contar();
}

void TFrmNonoDigito::reject()
{
    // the screen stays while the update runs
    if (!m_rodando)
        QDialog::reject();
}

void TFrmNonoDigito::closeEvent(QCloseEvent *e)
{
    // Closing the window is refused while the update runs.
    if (m_rodando)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

void TFrmNonoDigito::contar()
{
    Label9->setText(NonoDigito::ddds(DM->Conexao).join(QStringLiteral(", ")));
    // The stored counts are reset before the new ones arrive.
    qtdSemDDD = 0;
    qtdSem9Dig = 0;
    edtDDD->setText(NonoDigito::dddDoHotel(tParametros().texto(QStringLiteral("FONE1"))));
    const NonoDigito::Contagem c = NonoDigito::contar(DM->Conexao);
    // The total counts up (in a few dozen steps however large it is).
    const int passo = qMax(1, c.encontrados / 40);
    // For example, 1000 found gives a step of 25, so the label shows 0, 25, …, 975 and then 1000.
    // repaint draws each number immediately without returning to the event loop.
    for (int i = 0; i < c.encontrados; i += passo) {
        Label1->setText(QString::number(i));
        Label1->repaint();
    }
    Label1->setText(QString::number(c.encontrados));
    qtdSemDDD = c.semDDD;
    qtdSem9Dig = c.sem9;
    Label3->setText(QString::number(qtdSemDDD));
    Label5->setText(QString::number(qtdSem9Dig));
}

void TFrmNonoDigito::btnConfirmarClick()
{
    if (m_rodando)
        return;
    const QString ddd = edtDDD->text();
    // Telephones without an area code count only when one is known. For example, with an empty
    // DDD, 5 without a code and 0 without the ninth digit, the warning appears and then "nothing
    // to update".
    const int semDDD = ddd.isEmpty() ? 0 : qtdSemDDD;
    if (ddd.isEmpty() && qtdSemDDD > 0)
        Mensagem::aviso(NonoDigito::avisoSemDDDDoHotel(qtdSemDDD));
    if (semDDD + qtdSem9Dig < 1) {
        Mensagem::info(NonoDigito::kMsgNadaAAtualizar);
        return;
    }
    {
        // The lock on m_rodando and the button lasts only for this block. It is released before
        // the parameters are reloaded and the counts are redone, and the error return also leaves
        // it.
        const Integracao::FerramentaEmCurso trava(m_rodando, {btnConfirmar});
        GaugeNono gauge(Gauge1);
        try {
            NonoDigito::atualizar(DM->Conexao, ddd, gauge);
        } catch (const ErroSistema &e) {
            Mensagem::erro(e.texto());
            return;
        }
    }
    tParametros().recarregar();
    // After a successful update the button stays disabled, while the counts are still refreshed.
    btnConfirmar->setEnabled(false);
    contar();
    Mensagem::info(NonoDigito::kMsgAtualizados);
}

namespace NonoDigito {
// Picks the singular wording for exactly one telephone and the plural with the count otherwise.
QString avisoSemDDDDoHotel(int semDDD)
{
    return QStringLiteral("O telefone do hotel nos Parâmetros não começa com o DDD entre parênteses, "
                          "como (11)3456-7890: ")
        + (semDDD == 1 ? QStringLiteral("o 1 telefone sem DDD ficará como está.")
                       : QStringLiteral("os %1 telefones sem DDD ficarão como estão.").arg(semDDD));
}

void abrirNonoDigito() { Telas::abrir<TFrmNonoDigito>(FrmNonoDigito); }
} // namespace NonoDigito
