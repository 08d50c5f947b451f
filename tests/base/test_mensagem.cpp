// Message boxes read well whatever screen asked for them: each kind is
// rendered over screens that paint their own labels white on dark, and the
// text must stand out from the box's background; the box stands centred on
// that screen; details stay behind their own button.
#include "base/Mensagem.h"
#include "base/Telas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

double luminancia(QRgb c)
{
    const auto canal = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(qRed(c)) + 0.7152 * canal(qGreen(c)) + 0.0722 * canal(qBlue(c));
}

double contraste(QRgb a, QRgb b)
{
    const double la = luminancia(a), lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the drawn text against the box's background: the box is
// rendered whole, and within the text's place the pixel farthest in
// luminance from its corner (the background) is the text.
double contrasteDoTexto(QWidget *caixa, QLabel *rotulo)
{
    const QImage img = caixa->grab().toImage();
    const QRect r(rotulo->mapTo(caixa, QPoint(0, 0)), rotulo->size());
    const QRgb fundo = img.pixel(r.topLeft());
    double melhor = 1.0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            melhor = std::max(melhor, contraste(fundo, img.pixel(x, y)));
    return melhor;
}

} // namespace

TEST(Mensagem, CadaTipoDeCaixaLegivelSobreQualquerTela)
{
    const struct {
        const char *nome;
        const char *estilo;
    } telas[] = {
        {"sem estilo", ""},
        // The check-out payment screen: white labels on a red panel.
        {"rótulos brancos", "QDialog { background: #C00000; } QLabel { color: white; }"},
        {"rótulos cinza-claro", "QLabel { color: #E0E0E0; background: #D0D0D0; }"},
        {"rótulos pretos em fundo escuro", "QDialog { background: #101010; } QLabel { color: black; }"},
    };
    const struct {
        Mensagem::Tipo tipo;
        int botoes;
    } tipos[] = {{Mensagem::Tipo::Informacao, Mensagem::Ok},
                 {Mensagem::Tipo::Aviso, Mensagem::Ok},
                 {Mensagem::Tipo::Erro, Mensagem::Ok},
                 {Mensagem::Tipo::Pergunta, Mensagem::Sim | Mensagem::Nao}};
    for (const auto &t : telas) {
        QDialog tela;
        tela.setStyleSheet(QString::fromUtf8(t.estilo));
        auto *l = new QVBoxLayout(&tela);
        l->addWidget(new QLabel(QStringLiteral("Total"), &tela));
        tela.resize(400, 300);
        tela.show();
        for (const auto &k : tipos) {
            SCOPED_TRACE(std::string(t.nome) + " / " + Mensagem::titulo(k.tipo).toStdString());
            const Mensagem::Pedido p{k.tipo, Mensagem::titulo(k.tipo),
                                     QStringLiteral("Valor Informado Diferente do Valor Restante!"), k.botoes,
                                     Mensagem::Ok};
            auto caixa = Mensagem::montarCaixa(p, &tela);
            caixa->show();
            QApplication::processEvents();
            auto *texto = caixa->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(texto, nullptr);
            EXPECT_EQ(texto->text(), p.texto);
            EXPECT_GE(contrasteDoTexto(caixa.get(), texto), 4.5);
            // Centred on the screen that asked.
            EXPECT_LE((caixa->frameGeometry().center() - tela.frameGeometry().center()).manhattanLength(), 4);
            caixa->hide();
        }
    }
}

// A box or a screen opened over a screen that has just been maximised, before
// its new geometry arrived (a window manager answers later): both stand
// centred on the monitor's free area the maximised screen is about to fill,
// not on the size and place it had before.
TEST(Mensagem, CaixaETelaCentradasNumaTelaRecemMaximizada)
{
    const auto abrirTelaMaximizando = [](QDialog &tela) {
        tela.resize(300, 200);
        tela.move(0, 0);
        tela.show();
        QApplication::setActiveWindow(&tela);
        QApplication::processEvents();
        // The new geometry waits in the queue, as it does under a window manager.
        tela.setWindowState(Qt::WindowMaximized);
        return tela.screen()->availableGeometry();
    };
    {
        SCOPED_TRACE("caixa de pergunta");
        QDialog tela;
        const QRect area = abrirTelaMaximizando(tela);
        ASSERT_NE(tela.geometry().center(), area.center()) << "a geometria já chegou: o caso não é exercido";
        const Mensagem::Pedido p{Mensagem::Tipo::Pergunta, Mensagem::titulo(Mensagem::Tipo::Pergunta),
                                 QStringLiteral("Confirma?"), Mensagem::Sim | Mensagem::Nao, Mensagem::Nao};
        auto caixa = Mensagem::montarCaixa(p, &tela);
        caixa->show();
        EXPECT_LE((caixa->frameGeometry().center() - area.center()).manhattanLength(), 4)
            << caixa->frameGeometry().center().x() << "," << caixa->frameGeometry().center().y();
        caixa->hide();
    }
    // A screen opened by the helper, without a parent and with the maximised
    // screen as its parent (the login over the main window).
    for (const bool comPai : {false, true}) {
        SCOPED_TRACE(comPai ? "tela filha aberta pelo ajudante" : "tela sem pai aberta pelo ajudante");
        QDialog tela;
        const QRect area = abrirTelaMaximizando(tela);
        ASSERT_EQ(Telas::telaQueAbre(), &tela);
        QPoint centro;
        Telas::interceptar<QDialog>([&](QDialog *d) {
            centro = d->frameGeometry().center();
            return int(QDialog::Rejected);
        });
        QDialog nova(comPai ? &tela : nullptr);
        nova.resize(200, 120);
        Telas::executar(&nova, typeid(QDialog));
        Telas::liberar(typeid(QDialog));
        EXPECT_LE((centro - area.center()).manhattanLength(), 4) << centro.x() << "," << centro.y();
    }
}

// A box is as wide as a window manager's frame needs to show its whole
// caption (the caption's text in bold, the window's icon and buttons beside
// it), whatever its text: the short "Valor Inválido!" under "Atenção" read
// "Ate... ão". It stays so after its details are shown and hidden again; a
// box whose text is wider than its caption keeps the width of its text.
TEST(Mensagem, CaixaMostraSeuTituloInteiro)
{
    QDialog tela;
    tela.resize(900, 600);
    tela.show();
    const auto larguraTitulo = [](const QString &titulo) {
        QFont f = QApplication::font();
        f.setBold(true);
        return QFontMetrics(f).horizontalAdvance(titulo) + Mensagem::kMargemDecoracao;
    };
    const QString longo = QStringLiteral("Este registro está sendo usado em outra estação. A operação foi desfeita; "
                                         "aguarde um instante e tente novamente.");
    const struct Caso {
        Mensagem::Tipo tipo;
        QString titulo, texto, detalhes;
    } casos[] = {
        {Mensagem::Tipo::Aviso, Mensagem::titulo(Mensagem::Tipo::Aviso), QStringLiteral("Valor Inválido!"), {}},
        {Mensagem::Tipo::Erro, Mensagem::titulo(Mensagem::Tipo::Erro), QStringLiteral("Erro!"), {}},
        {Mensagem::Tipo::Informacao, Mensagem::titulo(Mensagem::Tipo::Informacao), QStringLiteral("Ok."), {}},
        {Mensagem::Tipo::Pergunta, Mensagem::titulo(Mensagem::Tipo::Pergunta), QStringLiteral("Sair?"), {}},
        {Mensagem::Tipo::Aviso, QStringLiteral("Relatório de Movimento Financeiro - Impressão"),
         QStringLiteral("Nenhum Registro Encontrado!"), {}},
        {Mensagem::Tipo::Erro, Mensagem::titulo(Mensagem::Tipo::Erro), QStringLiteral("Falhou."),
         QStringLiteral("lock conflict on no wait transaction")},
        {Mensagem::Tipo::Aviso, Mensagem::titulo(Mensagem::Tipo::Aviso), longo, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.titulo + QStringLiteral(" / ") + c.texto).toStdString());
        const Mensagem::Pedido p{c.tipo, c.titulo, c.texto, Mensagem::Ok, Mensagem::Ok, c.detalhes};
        QList<QPair<QAbstractButton *, Mensagem::Botao>> nossos;
        auto caixa = Mensagem::montarCaixa(p, &tela, &nossos);
        caixa->show();
        QApplication::processEvents();
        const int antes = caixa->width();
        EXPECT_GE(antes, larguraTitulo(c.titulo));
        // Its text is not cut either.
        auto *rotulo = caixa->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(rotulo, nullptr);
        EXPECT_GE(rotulo->height(), rotulo->heightForWidth(rotulo->width()));
        if (!c.detalhes.isEmpty()) {
            QAbstractButton *botaoDetalhes = nullptr;
            for (QAbstractButton *b : caixa->buttons())
                if (std::none_of(nossos.cbegin(), nossos.cend(), [b](const auto &n) { return n.first == b; }))
                    botaoDetalhes = b;
            ASSERT_NE(botaoDetalhes, nullptr);
            for (int vez = 0; vez < 2; ++vez) {
                botaoDetalhes->click();
                QApplication::processEvents();
                EXPECT_GE(caixa->width(), larguraTitulo(c.titulo)) << "vez " << vez;
            }
        }
        if (c.texto == longo)
            EXPECT_GT(antes, larguraTitulo(c.titulo)); // the text's own width, not the caption's
        caixa->hide();
    }
}

// A box with details (the engine's own words behind a database error) keeps
// them out of its text, behind a button that speaks Portuguese as the box's
// other buttons do and opens them; a box without details has no such button.
TEST(Mensagem, DetalhesAtrasDeUmBotaoEmPortugues)
{
    QDialog tela;
    tela.resize(400, 300);
    tela.show();
    const QString texto = QStringLiteral("O arquivo do banco de dados não foi encontrado no caminho configurado.");
    const QString detalhes = QStringLiteral("I/O error during \"open\" operation for file \"/x/BANCO.FDB\"\n"
                                            "-Error while trying to open file\n-No such file or directory");
    {
        SCOPED_TRACE("com detalhes");
        Mensagem::Pedido p{Mensagem::Tipo::Erro, Mensagem::titulo(Mensagem::Tipo::Erro), texto, Mensagem::Ok,
                           Mensagem::Ok, detalhes};
        QList<QPair<QAbstractButton *, Mensagem::Botao>> nossos;
        auto caixa = Mensagem::montarCaixa(p, &tela, &nossos);
        caixa->show();
        QApplication::processEvents();
        auto *rotulo = caixa->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(rotulo, nullptr);
        EXPECT_EQ(rotulo->text(), texto);
        EXPECT_EQ(caixa->detailedText(), detalhes);
        QAbstractButton *botaoDetalhes = nullptr;
        for (QAbstractButton *b : caixa->buttons())
            if (std::none_of(nossos.cbegin(), nossos.cend(), [b](const auto &n) { return n.first == b; }))
                botaoDetalhes = b;
        ASSERT_NE(botaoDetalhes, nullptr);
        auto *campo = caixa->findChild<QTextEdit *>();
        ASSERT_NE(campo, nullptr);
        EXPECT_EQ(botaoDetalhes->text(), QStringLiteral("Mostrar &Detalhes..."));
        // the whole label fits the button
        EXPECT_GE(botaoDetalhes->width(),
                  botaoDetalhes->fontMetrics().horizontalAdvance(QStringLiteral("Ocultar Detalhes...")));
        EXPECT_FALSE(campo->isVisible());
        botaoDetalhes->click();
        QApplication::processEvents();
        EXPECT_EQ(botaoDetalhes->text(), QStringLiteral("Ocultar &Detalhes..."));
        EXPECT_TRUE(campo->isVisible());
        EXPECT_EQ(campo->toPlainText(), detalhes);
        EXPECT_TRUE(caixa->isVisible()) << "o botão dos detalhes fechou a caixa";
        botaoDetalhes->click();
        QApplication::processEvents();
        EXPECT_EQ(botaoDetalhes->text(), QStringLiteral("Mostrar &Detalhes..."));
        EXPECT_FALSE(campo->isVisible());
        caixa->hide();
    }
    {
        SCOPED_TRACE("sem detalhes");
        const Mensagem::Pedido p{Mensagem::Tipo::Erro, Mensagem::titulo(Mensagem::Tipo::Erro), texto, Mensagem::Ok,
                                 Mensagem::Ok};
        QList<QPair<QAbstractButton *, Mensagem::Botao>> nossos;
        auto caixa = Mensagem::montarCaixa(p, &tela, &nossos);
        EXPECT_EQ(caixa->buttons().size(), nossos.size());
        EXPECT_EQ(caixa->findChild<QTextEdit *>(), nullptr);
    }
}
