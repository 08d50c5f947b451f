#include "core/UnitBackup.h"
#include "base/CabecalhoTela.h"
#include "base/Caminhos.h"
#include "base/Erros.h"
#include "base/Mensagem.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "base/TelaEdicao.h"
#include "base/Telas.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"
#include "base/Janela.h"
#include "core/AtualizacaoBanco.h"
#include "core/DefinicaoBanco.h"
#include "core/Usuarios.h"
#include "platform/Backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

TFrmBackup *FrmBackup = nullptr;

namespace BackupRegras {

std::function<void()> encerrarAplicacao = [] { Janela::encerrarPrograma(); };

QString nomeArquivoBackup(const QString &pasta, const QString &nomeFantasia, const QDateTime &momento)
{
    QString base = pasta;
    while (base.size() > 1 && (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\'))))
        base.chop(1);
    return base + QStringLiteral("/Quintara_") + nomeFantasia + QStringLiteral("_Backup_")
        + momento.toString(QStringLiteral("dd_MM_yyyy")) + QLatin1Char('(')
        + momento.toString(QStringLiteral("HHmmss")) + QStringLiteral(").fbk");
}

QString pastaPadrao() { return Caminhos::naInstalacao(QStringLiteral("BANCO DE DADOS\\Backups")); }

QString semAspas(const QString &caminho)
{
    const QString t = caminho.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2);
    return caminho;
}

Falta verificarBackup(const QString &banco, const QString &pasta)
{
    if (banco.trimmed().isEmpty())
        return {kMsgIndiqueBanco, 0};
    const QString p = pasta.trimmed();
    // A drive's root is no place for backups.
    if (p.isEmpty() || p.compare(QLatin1String("C:\\"), Qt::CaseInsensitive) == 0 || p == QLatin1String("/"))
        return {kMsgIndiquePasta, 1};
    return {};
}

Falta verificarRestauracao(const QString &arquivo, const QString &banco)
{
    if (arquivo.trimmed().isEmpty())
        return {kMsgIndiqueArquivo, 0};
    if (banco.trimmed().isEmpty())
        return {kMsgIndiqueDestino, 1};
    return {};
}

namespace {

Backup::Credenciais credenciais() { return {TDM::usuario(), TDM::senha()}; }

QString nomeFantasia()
{
    if (tParametros().carregado())
        return tParametros().texto(QStringLiteral("NOME_FANTASIA"));
    return DM->Conexao.ler(QStringLiteral("SELECT NOME_FANTASIA FROM PARAMETROS")).texto(QStringLiteral("NOME_FANTASIA"));
}

// The embedded engine keeps a database file for one process: while the tool
// works on the file this program has open, the connection is closed.
bool mesmoArquivo(const QString &a, const QString &b)
{
    return !Backup::caminhoRemoto(a) && !Backup::caminhoRemoto(b) && Backup::mesmoBanco(a, b);
}

} // namespace

QString fazerBackup(const QString &banco, const QString &pasta, const Saida &saida)
{
    const QString arquivo = nomeArquivoBackup(pasta.trimmed(), nomeFantasia(), Relogio::agora());
    const QString origem = banco.trimmed();
    const bool fechar = DM->Conexao.conectada() && !Backup::caminhoRemoto(origem)
        && mesmoArquivo(origem, DM->Conexao.caminho());
    if (fechar)
        DM->Conexao.desconectar();
    try {
        Backup::servico().backup(origem, arquivo, credenciais(), saida);
    } catch (...) {
        if (fechar) {
            try {
                DM->Conexao.conectar();
            } catch (...) {
            }
        }
        throw;
    }
    if (fechar)
        DM->Conexao.conectar();
    if (saida) {
        saida(QString());
        saida(QStringLiteral("Backup Completado - Arquivo Salvo em:"));
        saida(arquivo);
    }
    NovoRegistrarLog(QStringLiteral("Criou Backup"),
                     QStringLiteral("Operação Realizada com Sucesso\rBackup Criado em ") + arquivo, QString());
    return arquivo;
}

namespace {

// "x.FDB" gives "x<sufixo>.FDB": the name's extension stays at its end.
QString comSufixo(const QString &banco, const QString &sufixo)
{
    const QString b = banco.trimmed();
    const qsizetype barra = qMax(b.lastIndexOf(QLatin1Char('/')), b.lastIndexOf(QLatin1Char('\\')));
    const qsizetype ponto = b.lastIndexOf(QLatin1Char('.'));
    if (ponto > barra && ponto > 0)
        return b.left(ponto) + sufixo + b.mid(ponto);
    return b + sufixo;
}

} // namespace

namespace {

// A refusal of the restore: why, and the tool's or the engine's words.
class Recusa : public ErroBanco {
public:
    Recusa(const QString &motivo, const QString &detalhe)
        : ErroBanco(kMsgRestauracaoFalhou + QStringLiteral("\n\n") + motivo, {}, detalhe), m_motivo(motivo)
    {
    }
    const QString &motivo() const { return m_motivo; }

private:
    QString m_motivo;
};

// A failure of the restore: the database in use was not changed.
[[noreturn]] void falhar(const QString &motivo, const QString &detalhe = {}) { throw Recusa(motivo, detalhe); }

} // namespace

QString destinoRestauracao(const QString &banco)
{
    const QString digitado = banco.trimmed();
    const QString emUso = DM ? DM->Conexao.caminho().trimmed() : QString();
    if (Backup::caminhoRemoto(emUso) && digitado != emUso && Backup::mesmoBanco(digitado, emUso))
        return emUso;
    if (Backup::caminhoRemoto(digitado))
        return digitado;
    // A file is swapped by renaming its name: a link renamed would leave the
    // file it points to, and the file in use, as they were.
    const QString arquivo = Backup::arquivoApontado(digitado);
    if (arquivo.isEmpty())
        falhar(QStringLiteral("%1 é um atalho que não leva a nenhum arquivo.").arg(digitado));
    // What is put in service is a file: a folder would be moved aside whole
    // (the database and its backups with it) and a file put in its place.
    // A name where nothing is yet is written; a link to nothing names no
    // file the user meant.
    const QFileInfo alvo(arquivo);
    if (alvo.isDir()) {
        const QString nome = !emUso.isEmpty() && !Backup::caminhoRemoto(emUso) ? QFileInfo(emUso).fileName()
                                                                              : QStringLiteral("QUINTARA.FDB");
        falhar(QStringLiteral("%1 é uma pasta. Indique em \"Banco de Dados\" o arquivo do banco de dados que o "
                              "backup substituirá (por exemplo %2), não a pasta.")
                   .arg(digitado, QDir(arquivo).filePath(nome)));
    }
    if (alvo.exists() && !alvo.isFile())
        falhar(QStringLiteral("%1 não é um arquivo de banco de dados.").arg(digitado));
    if (QFileInfo(digitado).isSymLink() && !alvo.exists())
        falhar(QStringLiteral("%1 é um atalho para %2, que não existe. Indique o arquivo do banco de dados que o "
                              "backup substituirá.")
                   .arg(digitado, arquivo));
    if (!emUso.isEmpty() && !Backup::caminhoRemoto(emUso) && Backup::mesmoBanco(arquivo, emUso)) {
        const QString usado = Backup::arquivoApontado(emUso);
        if (!usado.isEmpty())
            return usado;
    }
    return arquivo;
}

QString caminhoNovo(const QString &banco, const QDateTime &momento)
{
    return comSufixo(banco, QStringLiteral("_restaurado_") + momento.toString(QStringLiteral("yyyyMMdd_HHmmss")));
}

QString caminhoAnterior(const QString &banco, const QDateTime &momento)
{
    return comSufixo(banco, QStringLiteral("_anterior_") + momento.toString(QStringLiteral("yyyyMMdd_HHmmss")));
}

namespace {

// The restored database is shown to be this system's at the version this
// program runs; an older one of this system is brought up to date first.
// Returns what the upgrade applied.
QStringList prepararRestaurado(const QString &novo, const Saida &saida)
{
    ConexaoBanco c(QStringLiteral("VerificaRestauracao"), novo);
    try {
        c.conectar();
    } catch (const ErroBanco &e) {
        falhar(kMsgRestauradoInvalido + QLatin1Char('\n') + textoParaUsuario(e), detalheParaUsuario(e));
    }
    QStringList aplicados;
    try {
        aplicados = AtualizacaoBanco::atualizar(c, [&](const QString &l) {
            if (saida)
                saida(l);
        });
        // Current by its version and steps; whole by its definition.
        AtualizacaoBanco::verificarDefinicao(c);
    } catch (const AtualizacaoBanco::ErroAtualizacao &e) {
        c.desconectar();
        using M = AtualizacaoBanco::ErroAtualizacao::Motivo;
        QString lead = kMsgNaoAtualizado;
        switch (e.motivo()) {
        case M::NaoEhDoSistema: lead = kMsgNaoEhDoSistema; break;
        case M::VersaoAnterior: lead = kMsgVersaoAnterior; break;
        case M::VersaoPosterior: lead = kMsgVersaoPosterior; break;
        case M::DefinicaoDiferente: lead = kMsgDefinicaoDiferente; break;
        case M::SomenteLeitura: lead = kMsgRestauradoInvalido; break;
        case M::PassoFalhou:
        case M::Impedida: break;
        }
        falhar(lead + QLatin1Char('\n') + e.texto(), e.detalhe());
    } catch (const ErroBanco &e) {
        c.desconectar();
        falhar(kMsgRestauradoInvalido + QLatin1Char('\n') + textoParaUsuario(e), detalheParaUsuario(e));
    }
    c.desconectar();
    return aplicados;
}

// The database now at `destino` opens and is this system's at this version.
void verificarNoLugar(const QString &destino, bool conexaoNoDestino)
{
    if (conexaoNoDestino) {
        DM->Conexao.conectar();
        AtualizacaoBanco::verificarAtual(DM->Conexao);
        return;
    }
    ConexaoBanco c(QStringLiteral("VerificaRestauracao"), destino);
    c.conectar();
    AtualizacaoBanco::verificarAtual(c);
    c.desconectar();
}

// Puts the checked file `novo` in place of `destino`. The file at `destino`
// is renamed to `anterior` first and stays there; when anything fails
// before the restored database opened at its place, it comes back. A
// `destino` that another process has open (a server serving it, another
// program) is left alone; the restored file gets its owner and
// permissions.
void trocarArquivos(const QString &novo, const QString &destino, const QString &anterior, bool conexaoNoDestino)
{
    const bool havia = QFileInfo::exists(destino);
    if (conexaoNoDestino)
        DM->Conexao.desconectar();
    // Held until the swap is done: nobody opens the old file meanwhile.
    std::optional<Backup::ArquivoExclusivo> exclusivo;
    bool posto = false; // the restored file is at `destino`
    // Back as it was (the restored file back at `novo`, for its removal);
    // false when the previous file could not be put back.
    auto voltar = [&]() -> bool {
        exclusivo.reset();
        if (posto && !QFile::rename(destino, novo))
            QFile::remove(destino);
        bool ok = true;
        if (havia && QFileInfo::exists(anterior))
            ok = QFile::rename(anterior, destino);
        if (conexaoNoDestino) {
            try {
                DM->Conexao.conectar();
            } catch (...) {
            }
        }
        return ok;
    };
    auto desfeito = [&](const QString &motivo, const QString &detalhe) {
        if (!voltar())
            throw ErroBanco(QStringLiteral("A Restauração Não Foi Concluída e o Banco de Dados Atual Não Pôde Voltar ao "
                                           "Seu Lugar. Ele Está Guardado Como:\n%1\n\n%2")
                                .arg(anterior, motivo),
                            {}, detalhe);
        falhar(motivo, detalhe);
    };
    if (havia) {
        exclusivo.emplace(destino);
        if (!exclusivo->erro().isEmpty())
            desfeito(QStringLiteral("O banco de dados %1 não pôde ser aberto para a troca (%2).")
                         .arg(destino, exclusivo->erro()),
                     {});
        if (!exclusivo->obtido())
            desfeito(QStringLiteral("O banco de dados %1 está aberto por um servidor Firebird ou por outro programa, "
                                    "e um banco em uso não é substituído. Para restaurar o banco que as estações usam "
                                    "pelo servidor, indique-o como o servidor o usa (servidor:caminho); o banco "
                                    "restaurado fica ao lado dele.")
                         .arg(destino),
                     {});
        QString erro;
        if (!Backup::igualarDonoEPermissoes(destino, novo, &erro))
            desfeito(QStringLiteral("O banco restaurado não pôde receber o dono e as permissões do banco de dados "
                                    "atual (%1).")
                         .arg(erro),
                     {});
    }
    if (havia && !QFile::rename(destino, anterior))
        desfeito(QStringLiteral("Não foi possível renomear o banco de dados atual para %1.").arg(anterior), {});
    if (!QFile::rename(novo, destino))
        desfeito(QStringLiteral("Não foi possível pôr o banco restaurado no lugar de %1.").arg(destino), {});
    posto = true;
    exclusivo.reset();
    try {
        verificarNoLugar(destino, conexaoNoDestino);
    } catch (const ErroBanco &e) {
        if (conexaoNoDestino)
            DM->Conexao.desconectar();
        desfeito(kMsgRestauradoInvalido + QLatin1Char('\n') + textoParaUsuario(e), detalheParaUsuario(e));
    } catch (const ErroSistema &e) {
        if (conexaoNoDestino)
            DM->Conexao.desconectar();
        desfeito(kMsgRestauradoInvalido + QLatin1Char('\n') + e.texto(), {});
    }
}

// Removes the new database this restore wrote (through the server on a
// server); false, with the reason in `erro`, when it is still there.
bool removerNovo(const QString &novo, QString *erro)
{
    if (!Backup::caminhoRemoto(novo)) {
        QFile f(novo);
        if (!f.exists() || f.remove())
            return true;
        *erro = f.errorString();
        return false;
    }
    try {
        Backup::apagarBanco(novo, credenciais());
        return true;
    } catch (const ErroBanco &e) {
        *erro = e.texto();
        return false;
    }
}

// Called from a handler of the failure: removes the new database when it is
// this restore's (`criado`) and passes the failure on; one that could not
// be removed is named in the refusal.
[[noreturn]] void descartarNovo(const QString &novo, bool criado)
{
    QString erro;
    if (!criado || removerNovo(novo, &erro))
        throw;
    try {
        throw;
    } catch (const Recusa &e) {
        throw ErroBanco(kMsgRestauradoDeixado.arg(novo) + QStringLiteral("\n\n") + e.motivo(), {},
                        e.detalhe().isEmpty() ? erro : e.detalhe() + QLatin1Char('\n') + erro);
    }
}

} // namespace

Restauracao restaurar(const QString &arquivo, const QString &banco, const Saida &saida, const QDateTime &momento)
{
    const QDateTime agora = momento.isValid() ? momento : Relogio::agora();
    const QString destino = destinoRestauracao(banco);
    const QString novo = caminhoNovo(destino, agora);
    // The definition the restored database is compared with, made before
    // anything is written.
    try {
        DefinicaoBanco::desteSistema();
    } catch (const ErroBanco &e) {
        falhar(QStringLiteral("A definição deste sistema, com que o banco restaurado é conferido, não pôde ser "
                              "preparada.\n")
                   + e.texto(),
               e.detalhe());
    } catch (const ErroSistema &e) {
        falhar(QStringLiteral("A definição deste sistema, com que o banco restaurado é conferido, não pôde ser "
                              "preparada.\n")
                   + e.texto());
    }
    Restauracao r;
    // Whether the database at `novo` is this restore's: the tool created it.
    // A name the tool found taken (another restore in the same second) is
    // the other one's and is left alone.
    bool criado = false;
    try {
        try {
            Backup::servico().restaurar(arquivo.trimmed(), novo, credenciais(), saida);
        } catch (const Backup::FalhaRestauracao &e) {
            criado = e.bancoCriado();
            falhar(e.texto(), e.detalhe());
        } catch (const ErroBanco &e) {
            falhar(e.texto(), e.detalhe());
        } catch (const ErroSistema &e) {
            falhar(e.texto());
        }
        criado = true;
        r.atualizacoes = prepararRestaurado(novo, saida);
    } catch (...) {
        descartarNovo(novo, criado);
    }
    if (Backup::caminhoRemoto(destino)) {
        r.banco = novo;
        if (saida) {
            saida(QString());
            saida(kMsgRestauradoNoServidor);
            saida(novo);
        }
    } else {
        const bool conexaoNoDestino = DM->Conexao.conectada() && mesmoArquivo(destino, DM->Conexao.caminho());
        const QString anterior = caminhoAnterior(destino, agora);
        const bool havia = QFileInfo::exists(destino);
        try {
            trocarArquivos(novo, destino, anterior, conexaoNoDestino);
        } catch (...) {
            descartarNovo(novo, true);
        }
        r.banco = destino;
        r.emServico = mesmoArquivo(destino, DM->Conexao.caminho());
        if (havia) {
            r.anterior = anterior;
            if (saida) {
                saida(QString());
                saida(kMsgAnteriorGuardado);
                saida(anterior);
            }
        }
    }
    // The line names the login that restored: in the restored database now
    // in service, that login is kept, so that no new user there takes it.
    DM->Conexao.emTransacao([&] {
        NovoRegistrarLog(QStringLiteral("Restaurou Backup"),
                         QStringLiteral("Operação Realizada com Sucesso\rBackup Restaurado de ") + arquivo, QString());
        if (r.emServico)
            Usuarios::guardarLogin(DM->Conexao, Sessao::atual().login);
    });
    return r;
}

void removerPresenca()
{
    RemoverPresenca();
}

} // namespace BackupRegras

// ---------------------------------------------------------------- screen

TFrmBackup::TFrmBackup(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Backup"));
    setFixedSize(620, 441);
    setObjectName(QStringLiteral("FrmBackup"));
    setStyleSheet(QStringLiteral("#FrmBackup { border: 1px solid #404040; }"));

    auto *layout = new QVBoxLayout(this);
    imgCabecalho = new QLabel(this);
    imgCabecalho->setFixedHeight(50);
    imgCabecalho->setMinimumWidth(1);
    imgCabecalho->setScaledContents(true);
    layout->addWidget(imgCabecalho);
    lblTitulo = new QLabel(QStringLiteral("Backup"), this);
    QFont f = lblTitulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    lblTitulo->setFont(f);
    layout->addWidget(lblTitulo);

    pcBackup = new QTabWidget(this);
    layout->addWidget(pcBackup, 1);

    auto linhaArquivo = [this](QLineEdit *&edit, QToolButton *&botao) {
        auto *w = new QWidget;
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        edit = new QLineEdit(w);
        botao = new QToolButton(w);
        botao->setText(QStringLiteral("..."));
        botao->setFocusPolicy(Qt::NoFocus);
        h->addWidget(edit, 1);
        h->addWidget(botao);
        edit->installEventFilter(this);
        return w;
    };
    auto andamento = [](QPlainTextEdit *&mm) {
        mm = new QPlainTextEdit;
        mm->setReadOnly(true);
        mm->setFocusPolicy(Qt::NoFocus);
        return mm;
    };

    {
        auto *pag = new QWidget;
        auto *v = new QVBoxLayout(pag);
        v->addWidget(new QLabel(QStringLiteral("Localização do Banco de Dados:")));
        v->addWidget(linhaArquivo(edtBanco, btnProcurarBanco));
        v->addWidget(new QLabel(QStringLiteral("Caminho para Gravação do Backup:")));
        v->addWidget(linhaArquivo(edtPasta, btnProcurarPasta));
        v->addWidget(new QLabel(QStringLiteral("Andamento da Operação:")));
        v->addWidget(andamento(mmCriar), 1);
        auto *h = new QHBoxLayout;
        h->addStretch();
        btnCriar = new QPushButton(QStringLiteral("Criar"));
        btnSairCriar = new QPushButton(QStringLiteral("Sair"));
        h->addWidget(btnCriar);
        h->addWidget(btnSairCriar);
        v->addLayout(h);
        pcBackup->addTab(pag, QStringLiteral("Criar"));
    }
    {
        auto *pag = new QWidget;
        auto *v = new QVBoxLayout(pag);
        v->addWidget(new QLabel(QStringLiteral("Arquivo de Backup:")));
        v->addWidget(linhaArquivo(edtArquivoBackup, btnProcurarArquivo));
        v->addWidget(new QLabel(QStringLiteral("Banco de Dados:")));
        v->addWidget(linhaArquivo(edtBancoRestaurar, btnProcurarBancoRestaurar));
        v->addWidget(new QLabel(QStringLiteral("Andamento da Operação:")));
        v->addWidget(andamento(mmRestaurar), 1);
        auto *h = new QHBoxLayout;
        h->addStretch();
        btnRestaurar = new QPushButton(QStringLiteral("Restaurar"));
        btnSairRestaurar = new QPushButton(QStringLiteral("Sair"));
        h->addWidget(btnRestaurar);
        h->addWidget(btnSairRestaurar);
        v->addLayout(h);
        pcBackup->addTab(pag, QStringLiteral("Restaurar"));
    }

    for (QPushButton *b : {btnCriar, btnSairCriar, btnRestaurar, btnSairRestaurar})
        b->setAutoDefault(false);
    connect(btnCriar, &QPushButton::clicked, this, &TFrmBackup::btnCriarClick);
    connect(btnRestaurar, &QPushButton::clicked, this, &TFrmBackup::btnRestaurarClick);
    connect(btnSairCriar, &QPushButton::clicked, this, &TFrmBackup::btnSairClick);
    connect(btnSairRestaurar, &QPushButton::clicked, this, &TFrmBackup::btnSairClick);
    connect(btnProcurarBanco, &QToolButton::clicked, this,
            [this] { procurarArquivo(edtBanco, BackupRegras::kFiltroBanco, false); });
    connect(btnProcurarPasta, &QToolButton::clicked, this, [this] { procurarPasta(edtPasta); });
    connect(btnProcurarArquivo, &QToolButton::clicked, this,
            [this] { procurarArquivo(edtArquivoBackup, BackupRegras::kFiltroBackup, false); });
    connect(btnProcurarBancoRestaurar, &QToolButton::clicked, this,
            [this] { procurarArquivo(edtBancoRestaurar, BackupRegras::kFiltroBanco, true); });

    // Enter moves on (a focused button is pressed), the focused edit turns navy.
    instalarComportamentoEdicao(this, {});
}

void TFrmBackup::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    imgCabecalho->setPixmap(imagemPadrao());
    AcaoAtual(QStringLiteral("Backup"));
    if (!m_iniciado)
        iniciar();
}

void TFrmBackup::iniciar()
{
    m_iniciado = true;
    const QString banco = DM->Conexao.caminho();
    edtBanco->setText(banco);
    edtBancoRestaurar->setText(banco);
    edtPasta->setText(BackupRegras::pastaPadrao());
    m_automatico = Sessao::atual().RealizarBackup == QLatin1String("S");
    if (!m_automatico)
        return;
    // A failing backup shows its error; the program then goes on.
    btnCriarClick();
    if (!m_criado)
        return;
    BackupRegras::removerPresenca();
    BackupRegras::encerrarAplicacao();
    reject();
}

bool TFrmBackup::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusOut) {
        if (auto *edit = qobject_cast<QLineEdit *>(o)) {
            const QString t = BackupRegras::semAspas(edit->text());
            if (t != edit->text())
                edit->setText(t);
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFrmBackup::btnCriarClick()
{
    m_criado = false;
    const auto falta = BackupRegras::verificarBackup(edtBanco->text(), edtPasta->text());
    if (!falta.ok()) {
        Mensagem::info(falta.mensagem);
        (falta.campo == 0 ? edtBanco : edtPasta)->setFocus();
        return;
    }
    mmCriar->clear();
    BackupRegras::fazerBackup(edtBanco->text(), edtPasta->text(),
                              [this](const QString &l) { mmCriar->appendPlainText(l); });
    m_criado = true;
    Mensagem::info(BackupRegras::kMsgBackupOk);
}

void TFrmBackup::btnRestaurarClick()
{
    const auto falta = BackupRegras::verificarRestauracao(edtArquivoBackup->text(), edtBancoRestaurar->text());
    if (!falta.ok()) {
        Mensagem::info(falta.mensagem);
        (falta.campo == 0 ? edtArquivoBackup : edtBancoRestaurar)->setFocus();
        return;
    }
    // The database in use typed by another name of it is the one the
    // server serves.
    const QString banco = BackupRegras::destinoRestauracao(edtBancoRestaurar->text());
    // On a server nothing is replaced: the question names the new database.
    const QDateTime momento = Relogio::agora();
    const QString pergunta = Backup::caminhoRemoto(banco)
        ? BackupRegras::kMsgConfirmaRestauracaoServidor.arg(BackupRegras::caminhoNovo(banco, momento))
        : BackupRegras::kMsgConfirmaRestauracao;
    if (!Mensagem::pergunta(pergunta, {}, Mensagem::Nao))
        return;
    mmRestaurar->clear();
    const BackupRegras::Restauracao r = BackupRegras::restaurar(
        edtArquivoBackup->text(), banco, [this](const QString &l) { mmRestaurar->appendPlainText(l); }, momento);
    // The session logged into the database that was replaced ends now (its
    // "Restaurou Backup" is written, under its login); the login comes back
    // when this screen has closed.
    if (r.emServico)
        Janela::encerrarSessao();
    QString texto = BackupRegras::kMsgRestauracaoOk;
    if (!r.atualizacoes.isEmpty())
        texto += QStringLiteral("\n\n") + BackupRegras::kMsgRestauradoAtualizado;
    if (r.banco != banco)
        texto += QStringLiteral("\n\n") + BackupRegras::kMsgRestauradoNoServidor + QLatin1Char('\n') + r.banco;
    if (!r.anterior.isEmpty())
        texto += QStringLiteral("\n\n") + BackupRegras::kMsgAnteriorGuardado + QLatin1Char('\n') + r.anterior;
    Mensagem::info(texto);
    accept();
}

void TFrmBackup::btnSairClick() { reject(); }

void TFrmBackup::procurarArquivo(QLineEdit *edit, const QString &filtro, bool salvar)
{
    QFileDialog d(this, QString(), QFileInfo(edit->text()).absolutePath(), filtro);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(salvar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(salvar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!salvar)
        d.setOption(QFileDialog::DontConfirmOverwrite);
    if (Telas::executar(&d, typeid(QFileDialog)) == QDialog::Accepted && !d.selectedFiles().isEmpty())
        edit->setText(d.selectedFiles().constFirst());
}

void TFrmBackup::procurarPasta(QLineEdit *edit)
{
    QFileDialog d(this, QString(), edit->text());
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    if (Telas::executar(&d, typeid(QFileDialog)) == QDialog::Accepted && !d.selectedFiles().isEmpty())
        edit->setText(d.selectedFiles().constFirst());
}

void abrirBackup() { Telas::abrir<TFrmBackup>(FrmBackup); }
