#include "base/Mensagem.h"
#include "base/Centrar.h"
#include "base/Telas.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTranslator>

#include <algorithm>

namespace Mensagem {
namespace {

struct BotaoInfo {
    Botao botao;
    QMessageBox::StandardButton padrao;
    const char *texto;
};

const BotaoInfo kBotoes[] = {
    {Sim, QMessageBox::Yes, "&Sim"},
    {Ok, QMessageBox::Ok, "&Ok"},
    {Cancelar, QMessageBox::Cancel, "&Cancelar"},
    {Nao, QMessageBox::No, "&Não"},
    {Ajuda, QMessageBox::Help, "&Ajuda"},
    {Abortar, QMessageBox::Abort, "&Abortar"},
    {Repetir, QMessageBox::Retry, "&Repetir"},
    {Ignorar, QMessageBox::Ignore, "&Ignorar"},
    {Tudo, QMessageBox::YesToAll, "&Tudo"},
    {NaoParaTudo, QMessageBox::NoToAll, "N&ão para Tudo"},
    {SimParaTudo, QMessageBox::YesToAll, "Sim para &Tudo"},
    {Fechar, QMessageBox::Close, "&Fechar"},
};

Botao caixaPadrao(const Pedido &p)
{
    QList<QPair<QAbstractButton *, Botao>> criados;
    const std::unique_ptr<QMessageBox> c = montarCaixa(p, Telas::telaQueAbre(), &criados);
    QMessageBox &caixa = *c;
    caixa.exec();
    for (const auto &[pb, botao] : criados)
        if (caixa.clickedButton() == pb)
            return botao;
    // Closed with Escape or the window button: the "negative" answer.
    if (p.botoes & Cancelar) return Cancelar;
    if (p.botoes & Nao) return Nao;
    return Ok;
}

// The box's button that opens its details speaks Portuguese as the box's
// other buttons do, whatever catalogue the program loaded (its width follows
// the text it is given here).
class TradutorDetalhes : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char *contexto, const char *texto, const char *, int) const override
    {
        if (qstrcmp(contexto, "QMessageBox") != 0)
            return {};
        if (qstrcmp(texto, "Show Details...") == 0)
            return QStringLiteral("Mostrar &Detalhes...");
        if (qstrcmp(texto, "Hide Details...") == 0)
            return QStringLiteral("Ocultar &Detalhes...");
        return {};
    }
    bool isEmpty() const override { return false; }
};

void traduzirDetalhes()
{
    static QPointer<TradutorDetalhes> tradutor;
    if (tradutor || !qApp)
        return;
    tradutor = new TradutorDetalhes(qApp);
    QCoreApplication::installTranslator(tradutor);
}

Manipulador &manipulador()
{
    static Manipulador m = caixaPadrao;
    return m;
}

Manipulador &manipuladorBase()
{
    static Manipulador m = caixaPadrao;
    return m;
}

// A box stands centred on the screen that asked for it, placed once its
// size is final and before it appears; Qt's own placement would use the
// geometry that screen had before a pending maximisation.
//
// Qt sizes a box by its text and buttons (again whenever its layout asks,
// as when its details are shown), leaving its caption only a little room: a
// short text under a window manager's frame showed "Ate... ão". The row of
// buttons, which spans the box, is given the width of the whole caption
// before Qt sizes the box, so that every sizing (and the placing that
// follows it) is at that width.
class Caixa : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *e) override
    {
        caberTitulo();
        QMessageBox::showEvent(e);
        if (!e->spontaneous() && parentWidget())
            Telas::centrarSobre(this, parentWidget());
    }
    void changeEvent(QEvent *e) override
    {
        if (e->type() == QEvent::WindowTitleChange || e->type() == QEvent::FontChange)
            caberTitulo();
        QMessageBox::changeEvent(e);
    }

private:
    void caberTitulo()
    {
        auto *botoes = findChild<QDialogButtonBox *>();
        if (!botoes || !layout())
            return;
        const QMargins m = layout()->contentsMargins();
        botoes->setMinimumWidth(std::max(0, larguraParaTitulo(windowTitle()) - m.left() - m.right()));
    }
};

} // namespace

std::unique_ptr<QMessageBox> montarCaixa(const Pedido &p, QWidget *pai, QList<QPair<QAbstractButton *, Botao>> *botoes)
{
    auto c = std::make_unique<Caixa>(pai);
    QMessageBox &caixa = *c;
    // A screen's own style (white labels on a dark panel) would reach the box,
    // a child of that screen: the box sets its own colours.
    caixa.setObjectName(QStringLiteral("caixaMensagem"));
    caixa.setStyleSheet(QStringLiteral("#caixaMensagem { background-color: #F0F0F0; }"
                                       "#caixaMensagem QLabel { color: #000000; background: transparent; }"
                                       "#caixaMensagem QPushButton { color: #000000; }"));
    switch (p.tipo) {
    case Tipo::Informacao: caixa.setIcon(QMessageBox::Information); break;
    case Tipo::Aviso: caixa.setIcon(QMessageBox::Warning); break;
    case Tipo::Erro: caixa.setIcon(QMessageBox::Critical); break;
    case Tipo::Pergunta: caixa.setIcon(QMessageBox::Question); break;
    }
    caixa.setWindowTitle(p.titulo);
    caixa.setText(p.texto);
    if (!p.detalhes.isEmpty()) {
        traduzirDetalhes();
        caixa.setDetailedText(p.detalhes);
    }
    QList<QPair<QAbstractButton *, Botao>> criados;
    for (const auto &b : kBotoes) {
        if (!(p.botoes & b.botao))
            continue;
        QPushButton *pb = nullptr;
        switch (b.botao) {
        case Sim: case Ok: case Tudo: case SimParaTudo:
            pb = caixa.addButton(QString::fromUtf8(b.texto), QMessageBox::YesRole); break;
        case Nao: case NaoParaTudo:
            pb = caixa.addButton(QString::fromUtf8(b.texto), QMessageBox::NoRole); break;
        case Cancelar: case Fechar: case Abortar:
            pb = caixa.addButton(QString::fromUtf8(b.texto), QMessageBox::RejectRole); break;
        case Ajuda:
            pb = caixa.addButton(QString::fromUtf8(b.texto), QMessageBox::HelpRole); break;
        default:
            pb = caixa.addButton(QString::fromUtf8(b.texto), QMessageBox::ActionRole); break;
        }
        if (b.botao == p.padrao)
            caixa.setDefaultButton(pb);
        if (b.botao == Cancelar || b.botao == Nao || (b.botao == Ok && !(p.botoes & (Cancelar | Nao))))
            caixa.setEscapeButton(pb);
        criados.append({pb, b.botao});
    }
    if (botoes)
        *botoes = criados;
    return c;
}

void definirManipulador(Manipulador m) { manipulador() = std::move(m); }
void restaurarManipulador() { manipulador() = manipuladorBase(); }
void definirManipuladorPadrao(Manipulador m)
{
    manipuladorBase() = m ? std::move(m) : Manipulador(caixaPadrao);
    manipulador() = manipuladorBase();
}

int larguraParaTitulo(const QString &titulo)
{
    if (titulo.isEmpty())
        return 0;
    // The caption's own font where the style names one, and the program's:
    // the wider of the two, in bold.
    int texto = 0;
    for (QFont f : {QApplication::font("QMdiSubWindowTitleBar"), QApplication::font()}) {
        f.setBold(true);
        texto = std::max(texto, QFontMetrics(f).horizontalAdvance(titulo));
    }
    int largura = texto + kMargemDecoracao;
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        largura = std::min(largura, tela->availableGeometry().width());
    return largura;
}

QString titulo(Tipo t)
{
    switch (t) {
    case Tipo::Informacao: return QStringLiteral("Informação");
    case Tipo::Aviso: return QStringLiteral("Atenção");
    case Tipo::Erro: return QStringLiteral("Erro");
    case Tipo::Pergunta: return QStringLiteral("Confirme");
    }
    return {};
}

QString textoBotao(Botao b)
{
    for (const auto &i : kBotoes)
        if (i.botao == b)
            return QString::fromUtf8(i.texto);
    return {};
}

Botao mostrar(Tipo tipo, const QString &texto, int botoes, Botao padrao, const QString &tit, const QString &detalhes)
{
    Pedido p{tipo, tit.isEmpty() ? titulo(tipo) : tit, texto, botoes, padrao, detalhes};
    return manipulador()(p);
}

void info(const QString &texto, const QString &t) { mostrar(Tipo::Informacao, texto, Ok, Ok, t); }
void aviso(const QString &texto, const QString &t, const QString &d) { mostrar(Tipo::Aviso, texto, Ok, Ok, t, d); }
void erro(const QString &texto, const QString &t, const QString &d) { mostrar(Tipo::Erro, texto, Ok, Ok, t, d); }

bool pergunta(const QString &texto, const QString &t, Botao padrao)
{
    return mostrar(Tipo::Pergunta, texto, Sim | Nao, padrao, t) == Sim;
}

bool perguntaAviso(const QString &texto, const QString &t, Botao padrao)
{
    return mostrar(Tipo::Aviso, texto, Sim | Nao, padrao, t) == Sim;
}

} // namespace Mensagem
