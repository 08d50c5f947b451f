#pragma once
// The support panel of the main window: a text box whose whole text runs as
// one statement on the system's database (the support team's tool, the one
// place where typed SQL runs, for the login "SUPORTE" and users with total
// access, each attempt logged, the refused ones too), the support console
// for the login "SUPORTE" and the database administration tool.
#include <QFrame>
#include <functional>

class ConexaoBanco;

class QPlainTextEdit;
class QPushButton;

namespace PainelSuporte {

extern const char *const kMsgSucesso;      // "Comando Executado com Sucesso!"
extern const char *const kMsgErro;         // "Erro ao Executar Comando!"
extern const char *const kMsgSemPermissao; // a user who may not run statements
// The log line of a run: this text, " -> " and its result; the statement
// and the result in full as the line's before and after texts. A statement
// that did not run is logged the same way: " -> " and what the panel told
// (kMsgErro, kMsgSemPermissao), the statement, and why (the database's
// words, the rights, kMotivoVazio).
extern const char *const kLogComando;      // "Executou Comando no Banco de Dados"
extern const char *const kMotivoVazio;     // the box held no statement

enum class Resultado {
    Executado,   // ran whole, its log line with it
    Recusado,    // empty, or refused by the database: nothing of it stays but its log line
    SemPermissao // not run: the logged user may not run statements
};

// The logged user may run statements: the login "SUPORTE" or a user with
// total access, as the user's row stands now (a right taken away counts at
// once).
bool podeExecutar(ConexaoBanco &conexao);

// Runs the statement in one transaction on the connection, for a user who
// may (podeExecutar), and logs each attempt with the statement and its
// result: the rows it changed, or why it did not run (the database's words,
// the rights, an empty box).
Resultado executarComando(ConexaoBanco &conexao, const QString &sql);

// Opens the support console (set by the subsystem that owns it); while empty
// "Comandos Zentro" stays disabled.
extern std::function<void()> abrirSuporte;

// The administration tool of the database server.
QString programaIBO();
// The tool is there and this workstation can run it ("IBO" is enabled
// only then, as "Comandos Zentro" only with its console).
bool ferramentaIBODisponivel();
// The hint of "IBO": what it does, or why it is disabled here.
extern const char *const kDicaIBO;             // "Abre a ferramenta de administração ..."
extern const char *const kDicaIBOIndisponivel; // "Indisponível nesta estação: ..."

} // namespace PainelSuporte

class TPainelSuporte : public QFrame {
    Q_OBJECT
public:
    explicit TPainelSuporte(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1;
    QPushButton *btnExecutar;
    QPushButton *btnCancelar;
    QPushButton *btnComandosZentro;
    QPushButton *btnIBO;

    // Shows the panel with the focus in the text box; the support buttons
    // only for the login "SUPORTE", each enabled only when what it opens is
    // there.
    void mostrar();

public slots:
    void btnExecutarClick();
    void btnCancelarClick();
    void btnComandosZentroClick();
    void btnIBOClick();
};
