// The upgrade tool (scripts/upgrade-db): brings a database made by an earlier
// version of this program to the current definition, with the same steps
// the program's restore uses.
#include "core/AtualizacaoBanco.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

// Takes exactly one argument, the database. "-h" or "--help" given alone prints the usage text and
// exits with 0. Any other number of arguments prints the short usage to stderr and exits with 2.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout), erro(stderr);
    // mid(1) drops the program's own path, so "upgrade-db banco.fdb" leaves one argument.
    const QStringList args = app.arguments().mid(1);
    // Help is recognised only as the sole argument: "upgrade-db -h x" falls through to the count
    // check and exits with 2.
    if (args.size() == 1 && (args.first() == QLatin1String("-h") || args.first() == QLatin1String("--help"))) {
        saida << "uso: upgrade-db BANCO\n"
                 "Atualiza um banco de dados de uma versão anterior deste sistema para a versão atual.\n"
                 "BANCO é um arquivo (Firebird embutido) ou servidor:/caminho (usuário e senha em\n"
                 "ISC_USER/ISC_PASSWORD). Só é aplicado o que falta, em ordem; rodar de novo não muda nada.\n"
                 "O que pararia a atualização no meio (valores repetidos que esta versão não aceita, um banco\n"
                 "somente leitura, outra conexão ao banco) é conferido antes: é dito, e nada é alterado.\n"
                 "Usuários com o mesmo login passam a ter logins distintos, listados na saída.\n"
                 "Depois o banco é comparado com a definição inteira desta versão: o que difere é dito\n"
                 "e a ferramenta termina com erro.\n";
        return 0;
    }
    if (args.size() != 1) {
        erro << "uso: upgrade-db BANCO\n";
        return 2;
    }
    // The tool's exit code is whatever executarFerramenta returns. Each line it reports is flushed
    // at once, so progress and errors show as they happen even when the output goes to a pipe or a
    // file.
    return AtualizacaoBanco::executarFerramenta(
        args.first(), [&](const QString &l) { saida << l << '\n' << Qt::flush; },
        [&](const QString &l) { erro << l << '\n' << Qt::flush; });
}
