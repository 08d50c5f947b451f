/*
 * Starts the desktop calculator and the installation's updater through Plataforma::processos,
 * reporting every outcome in a message box. The texts are UTF-8 constants whose %1 receives the
 * program's path.
 */
#include "platform/ProgramasEstacao.h"
#include "base/Caminhos.h"
#include "base/Mensagem.h"
#include "platform/Processos.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ProgramasEstacao {

const char *const kMsgSemCalculadora =
    "Nenhuma calculadora foi encontrada nesta estação. Instale a calculadora da área de trabalho "
    "(por exemplo, o pacote gnome-calculator ou galculator).";
const char *const kMsgCalculadoraFalhou = "Não foi possível iniciar a calculadora (%1).";
const char *const kMsgSemAtualizador = "O atualizador não está instalado nesta estação (%1).";
const char *const kMsgAtualizadorIniciado =
    "O atualizador foi iniciado. Ele verifica se há uma versão nova e mostra o andamento na sua própria janela.";
const char *const kMsgAtualizadorFalhou = "Não foi possível iniciar o atualizador (%1).";

// The first name found on the PATH wins, so desktop calculators are tried before xcalc.
QStringList calculadorasConhecidas()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),        QStringLiteral("mate-calc"),
            QStringLiteral("galculator"),       QStringLiteral("qalculate-gtk"), QStringLiteral("qalculate-qt"),
            QStringLiteral("xcalc")};
}

QString calculadora()
{
    for (const QString &nome : calculadorasConhecidas())
        if (const QString programa = QStandardPaths::findExecutable(nome); !programa.isEmpty())
            return programa;
    return {};
}

QString atualizador() { return Caminhos::naInstalacao(QStringLiteral("Atualizador/PAtualizador")); }

void abrirCalculadora()
{
    const QString programa = calculadora();
    if (programa.isEmpty())
        Mensagem::aviso(QString::fromUtf8(kMsgSemCalculadora));
    else if (!Plataforma::processos().iniciar(programa))
        Mensagem::erro(QString::fromUtf8(kMsgCalculadoraFalhou).arg(programa));
}

void verificarAtualizacoes()
{
    const QString programa = atualizador();
    const QFileInfo info(programa);
    // A directory, or a file without execute permission, is reported as the updater not being
    // installed.
    if (!info.isFile() || !info.isExecutable())
        Mensagem::aviso(QString::fromUtf8(kMsgSemAtualizador).arg(QDir::toNativeSeparators(programa)));
    else if (!Plataforma::processos().iniciar(programa, {}, info.path()))
        Mensagem::erro(QString::fromUtf8(kMsgAtualizadorFalhou).arg(QDir::toNativeSeparators(programa)));
    else
        Mensagem::info(QString::fromUtf8(kMsgAtualizadorIniciado));
}

} // namespace ProgramasEstacao
