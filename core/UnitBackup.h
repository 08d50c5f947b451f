#pragma once
// Backup and restore of the system's database ("Cópia de Segurança"). The
// same command is the automatic backup of the server workstation when it
// closes its cash-register shift: the screen then backs up at once, removes
// this user's presence row and ends the program.
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace BackupRegras {

inline const QString kMsgIndiqueBanco = QStringLiteral("Indique o Local do Banco de Dados que Deseja Realizar o Backup!");
inline const QString kMsgIndiquePasta = QStringLiteral("Indique Uma Pasta Para Gravação do Backup!");
inline const QString kMsgIndiqueArquivo = QStringLiteral("Indique Onde se Encontra o Seu Arquivo de Backup!");
inline const QString kMsgIndiqueDestino = QStringLiteral("Indique o Banco que o seu Backup Substituirá!");
inline const QString kMsgBackupOk = QStringLiteral("Backup Efetuado com Sucesso");
inline const QString kMsgRestauracaoOk = QStringLiteral("Restauração Efetuada com Sucesso!");
inline const QString kMsgConfirmaRestauracao =
    QStringLiteral("O Banco de Dados Será Substituído Pelo Conteúdo do Backup. Deseja Continuar?");
// A refused restore: the database in use is as it was, and what the
// restore wrote was removed (on a server too).
inline const QString kMsgRestauracaoFalhou = QStringLiteral(
    "A Restauração Não Foi Concluída. O Banco de Dados Atual Não Foi Alterado e Nenhum Banco Restaurado Foi Deixado.");
// A refused restore whose new database could not be removed: where it
// stayed (%1), never to be put in service.
inline const QString kMsgRestauradoDeixado = QStringLiteral(
    "A Restauração Não Foi Concluída. O Banco de Dados Atual Não Foi Alterado, mas o Banco Restaurado, Recusado, Não "
    "Pôde Ser Apagado e Ficou Como:\n%1\nApague-o: Ele Não Deve Ser Usado.");
inline const QString kMsgRestauradoNoServidor = QStringLiteral("O Banco Restaurado Foi Gravado no Servidor Como:");
// On a server the restore writes a new database beside the one named: the
// question names it (%1) and says the database in use stays as it is.
inline const QString kMsgConfirmaRestauracaoServidor =
    QStringLiteral("O Backup Será Restaurado em um Novo Banco de Dados no Servidor, ao Lado do Atual, que Não Será "
                   "Alterado:\n%1\n\nDeseja Continuar?");
inline const QString kMsgAnteriorGuardado = QStringLiteral("O Banco de Dados Anterior Foi Guardado Como:");
inline const QString kMsgRestauradoAtualizado =
    QStringLiteral("O Backup Era de uma Versão Anterior do Sistema e o Banco Restaurado Foi Atualizado.");
// Why a restored database was refused (the reason follows).
inline const QString kMsgNaoEhDoSistema = QStringLiteral("O Arquivo Indicado Não é um Backup Deste Sistema.");
inline const QString kMsgVersaoAnterior = QStringLiteral("O Backup é de uma Versão Anterior do Banco de Dados.");
inline const QString kMsgVersaoPosterior =
    QStringLiteral("O Backup é de uma Versão do Sistema Mais Nova que a Deste Programa.");
inline const QString kMsgDefinicaoDiferente =
    QStringLiteral("O Banco Restaurado Não Tem a Definição Desta Versão do Sistema.");
inline const QString kMsgNaoAtualizado =
    QStringLiteral("O Backup é de uma Versão Anterior do Sistema e Não Pôde Ser Atualizado.");
inline const QString kMsgRestauradoInvalido = QStringLiteral("O Backup Não Gerou um Banco de Dados Válido.");
inline const QString kFiltroBanco = QStringLiteral("Arquivos de Banco de Dados do Quintara - (*.FDB)");
inline const QString kFiltroBackup = QStringLiteral("Arquivos de Backup do Quintara - (*.FBK)");

// <pasta>/Quintara_<trade name>_Backup_dd_MM_yyyy(hhmmss).fbk
QString nomeArquivoBackup(const QString &pasta, const QString &nomeFantasia, const QDateTime &momento);
// The default folder: "BANCO DE DADOS/Backups" in the installation folder.
QString pastaPadrao();
// A path typed or pasted between double quotes loses them.
QString semAspas(const QString &caminho);

// Which input is missing: the message and the field (0 first, 1 second); an
// empty message when the inputs are complete.
struct Falta {
    QString mensagem;
    int campo = -1;
    bool ok() const { return mensagem.isEmpty(); }
};
// Backup: the database, then the folder (empty or a drive root are refused).
Falta verificarBackup(const QString &banco, const QString &pasta);
// Restore: the backup file, then the target database.
Falta verificarRestauracao(const QString &arquivo, const QString &banco);

using Saida = std::function<void(const QString &linha)>;

// Backs `banco` up into `pasta` under the name built from the trade name and
// the clock's moment; the tool's lines, an empty line, "Backup Completado -
// Arquivo Salvo em:" and the file go to `saida`. Logs "Criou Backup".
// Returns the file. A failure logs nothing and leaves no file; the tool's
// failure raises ErroBanco saying why in Portuguese (the folder, the disk),
// with the tool's words as its detail. While the
// embedded engine works on the open database file the main connection is
// closed, and it is opened again afterwards.
QString fazerBackup(const QString &banco, const QString &pasta, const Saida &saida);

// The database a restore typed as `banco` writes: the one the main
// connection reaches through a server when `banco` is another name of it
// (its bare file path, a link to it, localhost for 127.0.0.1), so that a
// file a server serves is never swapped. A file path is the file itself: a
// link is followed to the file it points to, and another name of the file in
// use (a link, a relative path, a second hard link) is the path in use, so
// the restore takes that file's place. Otherwise `banco` as typed. A
// restore puts a file in service: a folder (also through a link), anything
// else that is not a file, a link that never ends at a file and one to a
// file that does not exist are refused (kMsgRestauracaoFalhou), before
// anything is written or moved; a plain name where nothing is yet is written.
QString destinoRestauracao(const QString &banco);

// Where a restore of `banco` is written first: beside it, under a new name
// (also on a server, host:/path).
QString caminhoNovo(const QString &banco, const QDateTime &momento);

// Where the database a restore replaces is kept: beside it, under a new name.
QString caminhoAnterior(const QString &banco, const QDateTime &momento);

// What a restore did.
struct Restauracao {
    QString banco;            // the database that holds the restore
    QString anterior;         // where the database it replaced is kept (empty: none was there, or a server)
    QStringList atualizacoes; // what brought an older backup up to this version
    bool emServico = false;   // it took the place of the database in service: the session on that one ends
};

// Restores `arquivo` into a new database beside the destinoRestauracao of
// `banco` (the tool runs with no input and a time limit; the database is
// writable, also from a backup of a read-only one) and shows it to be
// this system's at the version this program runs: its tables, its settings
// row and SCRIPT, and every change of the definition; a backup of an
// earlier version of this system is brought up to date by the upgrade's own
// steps, one of a SCRIPT this program does not upgrade (older or newer) is
// refused, and so is another program's database. Then the whole
// definition is compared with the one this program makes (every table,
// column, index, constraint, trigger, generator, view and procedure); a
// difference refuses it, named. Only then, for a file path, the database at
// `banco` is renamed aside (kept, under caminhoAnterior) and the restored
// one, given the owner and permissions of the one it replaces, put in its
// place, opened and checked again (the main connection, when it was on
// `banco`, closed just for the swap and opened on the new one); a failure
// there puts the previous file back. A file another process has open (a
// Firebird server, another program) is never swapped: the restore is
// refused. On a server (host:/path) the files cannot be swapped from here:
// the checked database stays under its new name. Logs "Restaurou Backup".
// When the restored database takes the place of the one in service, its
// "Restaurou Backup" names the login that restored it, and that login is
// kept among its logins ever given (Usuarios::guardarLogin), in the same
// transaction.
// On any failure the database in use is as it was, the new database this
// restore wrote is removed (through the server on a server) and the error
// says so (kMsgRestauracaoFalhou), with the tool's or the engine's words, or
// the differences, as its detail; one that could not be removed is named
// (kMsgRestauradoDeixado). A name another restore took (the same second) is
// that one's: it is never removed. `momento` names the new files (the
// clock's now when invalid).
Restauracao restaurar(const QString &arquivo, const QString &banco, const Saida &saida,
                      const QDateTime &momento = {});

// The automatic backup's end: this login's presence row on this workstation.
void removerPresenca();

// Ends the program (the main window's end, or the application's event
// loops). Tests replace it.
extern std::function<void()> encerrarAplicacao;

} // namespace BackupRegras

class TFrmBackup : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBackup(QWidget *parent = nullptr);

    QLabel *imgCabecalho;
    QLabel *lblTitulo;
    QTabWidget *pcBackup;
    // "Criar"
    QLineEdit *edtBanco;          // "Localização do Banco de Dados:"
    QToolButton *btnProcurarBanco;
    QLineEdit *edtPasta;          // "Caminho para Gravação do Backup:"
    QToolButton *btnProcurarPasta;
    QPlainTextEdit *mmCriar;      // "Andamento da Operação:"
    QPushButton *btnCriar;
    QPushButton *btnSairCriar;
    // "Restaurar"
    QLineEdit *edtArquivoBackup;  // "Arquivo de Backup:"
    QToolButton *btnProcurarArquivo;
    QLineEdit *edtBancoRestaurar; // "Banco de Dados:"
    QToolButton *btnProcurarBancoRestaurar;
    QPlainTextEdit *mmRestaurar;  // "Andamento da Operação:"
    QPushButton *btnRestaurar;
    QPushButton *btnSairRestaurar;

    // Fills the fields and, in the automatic mode, backs up and ends the
    // program (done when the screen is first shown).
    void iniciar();
    bool automatico() const { return m_automatico; }

public slots:
    void btnCriarClick();
    void btnRestaurarClick();
    void btnSairClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void procurarArquivo(QLineEdit *edit, const QString &filtro, bool salvar);
    void procurarPasta(QLineEdit *edit);
    bool m_iniciado = false;
    bool m_automatico = false;
    bool m_criado = false;
};

extern TFrmBackup *FrmBackup;

// The ribbon's "Cópia de Segurança" (also run by the server workstation's
// shift closing after it sets RealizarBackup to "S").
void abrirBackup();
