#include "platform/Backup.h"
#include "base/Erros.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ibase.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Backup {

namespace {
std::unique_ptr<Servico> &servicoAtual()
{
    static std::unique_ptr<Servico> s;
    return s;
}
} // namespace

bool caminhoRemoto(const QString &banco)
{
    // "servidor:/dados/x.fdb", "192.168.0.1:C:\x.fdb", "servidor/3051:/x.fdb"
    // (with a port); a Windows drive alone ("C:\x.fdb") is local.
    static const QRegularExpression re(QStringLiteral("^[^/\\\\:]{2,}(/[0-9]+)?:"));
    return re.match(banco).hasMatch();
}

namespace {

// An engine's tool named by the environment variable, else found on the PATH
// (empty when neither).
QString ferramenta(const char *variavel, const char *nome)
{
    const QByteArray env = qgetenv(variavel);
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStandardPaths::findExecutable(QString::fromLatin1(nome));
}

// The engine's tools run with the account in the environment, not on the
// command line, their output in one channel, and no input at all: a
// question of the tool (the next volume of a cut file, a full disk) reads
// the end of its input and fails instead of waiting.
void prepararFerramenta(QProcess &p, const Credenciais &c)
{
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("ISC_USER"), c.usuario);
    amb.insert(QStringLiteral("ISC_PASSWORD"), c.senha);
    p.setProcessEnvironment(amb);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
}

// A database's name taken apart: server, port and path, or a file path.
struct Endereco {
    bool remoto = false;
    QString host, porta, caminho;
};

Endereco separar(const QString &banco)
{
    static const QRegularExpression re(QStringLiteral("^([^/\\\\:]{2,})(?:/([0-9]+))?:(.*)$"));
    const QString b = banco.trimmed();
    const QRegularExpressionMatch m = re.match(b);
    if (!m.hasMatch())
        return {false, {}, {}, b};
    return {true, m.captured(1).toLower(), m.captured(2).isEmpty() ? QStringLiteral("3050") : m.captured(2),
            m.captured(3)};
}

// A server name that is this machine (no name service is asked: only
// loopback, this machine's name and its own addresses).
bool hostLocal(const QString &host)
{
    if (host == QLatin1String("localhost") || host.startsWith(QLatin1String("127.")) || host == QLatin1String("::1")
        || host == QLatin1String("[::1]"))
        return true;
    if (host.compare(QHostInfo::localHostName(), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress endereco(host);
    return !endereco.isNull() && QNetworkInterface::allAddresses().contains(endereco);
}

// The same file: the same device and node (hard and symbolic links,
// relative paths), or for files not there the same absolute path.
bool mesmoArquivo(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.exists() ? fa.canonicalFilePath() : QDir::cleanPath(fa.absoluteFilePath());
    const QString cb = fb.exists() ? fb.canonicalFilePath() : QDir::cleanPath(fb.absoluteFilePath());
    return ca == cb;
}

} // namespace

QString arquivoApontado(const QString &caminho)
{
    QString p = caminho;
    // As many links as the system itself follows before it gives up.
    for (int i = 0; i < 40; ++i) {
        const QFileInfo f(p);
        if (!f.isSymLink())
            return p;
        p = f.symLinkTarget();
    }
    return {};
}

bool mesmoBanco(const QString &a, const QString &b)
{
    const Endereco x = separar(a), y = separar(b);
    if ((!x.remoto || hostLocal(x.host)) && (!y.remoto || hostLocal(y.host)))
        return mesmoArquivo(x.caminho, y.caminho);
    return x.remoto && y.remoto && x.host == y.host && x.porta == y.porta && x.caminho == y.caminho;
}

ArquivoExclusivo::ArquivoExclusivo(const QString &arquivo)
{
    m_descritor = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY | O_CLOEXEC);
    if (m_descritor < 0)
        m_erro = QString::fromLocal8Bit(std::strerror(errno));
    m_obtido = m_descritor >= 0 && ::flock(m_descritor, LOCK_EX | LOCK_NB) == 0;
}

ArquivoExclusivo::~ArquivoExclusivo() { soltar(); }

void ArquivoExclusivo::soltar()
{
    if (m_descritor >= 0)
        ::close(m_descritor); // the lock goes with the descriptor
    m_descritor = -1;
    m_obtido = false;
}

namespace {

// The engine's words for a status vector.
QString textoMotor(const ISC_STATUS *status)
{
    QString texto;
    char buf[512];
    const ISC_STATUS *p = status;
    while (fb_interpret(buf, sizeof buf, &p))
        texto += (texto.isEmpty() ? QString() : QStringLiteral(" - ")) + QString::fromUtf8(buf);
    return texto;
}

} // namespace

bool apagarBanco(const QString &banco, const Credenciais &c)
{
    QByteArray dpb(1, char(isc_dpb_version1));
    for (const auto &[tipo, valor] : {std::pair{isc_dpb_user_name, c.usuario.toUtf8().left(255)},
                                      std::pair{isc_dpb_password, c.senha.toUtf8().left(255)}})
        dpb.append(char(tipo)).append(char(valor.size())).append(valor);
    const QByteArray nome = QFile::encodeName(banco.trimmed());
    ISC_STATUS st[20] = {};
    isc_db_handle h = 0;
    if (isc_attach_database(st, 0, nome.constData(), &h, short(dpb.size()), dpb.constData())) {
        // No file at that name (the system's "no such file" under the
        // engine's I/O error): nothing to drop.
        for (int i = 0; i < 18 && st[i] != isc_arg_end; i += st[i] == isc_arg_cstring ? 3 : 2)
            if (st[i] == isc_arg_unix && st[i + 1] == ENOENT)
                return false;
        throw ErroBanco(textoMotor(st), QString::number(isc_sqlcode(st))).marcarDoMotor();
    }
    if (isc_drop_database(st, &h)) {
        const QString texto = textoMotor(st);
        ISC_STATUS fim[20] = {};
        isc_detach_database(fim, &h);
        throw ErroBanco(texto, QString::number(isc_sqlcode(st))).marcarDoMotor();
    }
    return true;
}

bool igualarDonoEPermissoes(const QString &modelo, const QString &arquivo, QString *erro)
{
    const QByteArray m = QFile::encodeName(modelo), a = QFile::encodeName(arquivo);
    struct stat sm {}, sa {};
    auto falhou = [&](const char *oque) {
        if (erro)
            *erro = QStringLiteral("%1: %2").arg(QString::fromLatin1(oque), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    if (::stat(m.constData(), &sm) != 0 || ::stat(a.constData(), &sa) != 0)
        return falhou("stat");
    if ((sa.st_uid != sm.st_uid || sa.st_gid != sm.st_gid) && ::chown(a.constData(), sm.st_uid, sm.st_gid) != 0)
        return falhou("chown");
    if ((sa.st_mode & 07777) != (sm.st_mode & 07777) && ::chmod(a.constData(), sm.st_mode & 07777) != 0)
        return falhou("chmod");
    return true;
}

QString executavelIsql()
{
    if (const QString t = ferramenta("ZV_ISQL", "isql-fb"); !t.isEmpty())
        return t;
    // Beside the backup tool: a Firebird installation of its own names it isql.
    const QString pasta = QFileInfo(ServicoGbak::executavel()).absolutePath();
    for (const char *nome : {"isql-fb", "isql"})
        if (QFileInfo(pasta + QLatin1Char('/') + QLatin1String(nome)).isExecutable())
            return pasta + QLatin1Char('/') + QLatin1String(nome);
    return QStringLiteral("/usr/bin/isql-fb");
}

void criarBanco(const QString &arquivo, const QString &definicao, const Credenciais &c)
{
    if (QFileInfo::exists(arquivo))
        throw ErroSistema(QStringLiteral("O banco de dados já existe:\n%1").arg(arquivo));
    QTemporaryFile roteiro(QFileInfo(arquivo).absolutePath() + QStringLiteral("/definicao-XXXXXX.sql"));
    if (!roteiro.open())
        throw ErroSistema(QStringLiteral("Não foi possível gravar a definição do banco de dados em %1: %2")
                              .arg(QFileInfo(arquivo).absolutePath(), roteiro.errorString()));
    QString caminho = arquivo;
    caminho.replace(QLatin1Char('\''), QStringLiteral("''"));
    roteiro.write(QStringLiteral("SET SQL DIALECT 3;\nCREATE DATABASE '%1' PAGE_SIZE %2 DEFAULT CHARACTER SET UTF8;\n"
                                 "SET AUTODDL ON;\n")
                      .arg(caminho)
                      .arg(kTamanhoPagina)
                      .toUtf8());
    roteiro.write(definicao.toUtf8());
    roteiro.write("\nCOMMIT;\n");
    roteiro.close();

    QProcess p;
    prepararFerramenta(p, c);
    const QString isql = executavelIsql();
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
                   QStringLiteral("-i"), roteiro.fileName()});
    const bool terminou = p.waitForStarted(30000) && p.waitForFinished(5 * 60 * 1000);
    if (!terminou)
        p.kill();
    const QString saida = QString::fromLocal8Bit(p.readAll()).trimmed();
    if (terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && QFileInfo::exists(arquivo))
        return;
    QFile::remove(arquivo);
    throw ErroBanco(QStringLiteral("Não foi possível criar o banco de dados da definição deste sistema com %1.")
                        .arg(isql),
                    {}, saida.isEmpty() ? p.errorString() : saida);
}

Servico &servico()
{
    auto &s = servicoAtual();
    if (!s)
        s = std::make_unique<ServicoGbak>();
    return *s;
}

void definirServico(std::unique_ptr<Servico> s) { servicoAtual() = std::move(s); }

QString ServicoGbak::executavel()
{
    if (const QString t = ferramenta("ZV_GBAK", "gbak"); !t.isEmpty())
        return t;
    return QStringLiteral("/usr/bin/gbak");
}

QStringList ServicoGbak::argumentosBackup(const QString &banco, const QString &arquivo)
{
    return {QStringLiteral("-b"), QStringLiteral("-l"), QStringLiteral("-nt"), QStringLiteral("-v"), banco, arquivo};
}

namespace {
constexpr int kLimitePadraoMs = 2 * 60 * 60 * 1000; // two hours
int g_limiteMs = 0;
} // namespace

int ServicoGbak::limiteMs() { return g_limiteMs > 0 ? g_limiteMs : kLimitePadraoMs; }
void ServicoGbak::definirLimiteMs(int ms) { g_limiteMs = ms; }

QStringList ServicoGbak::argumentosRestauracao(const QString &arquivo, const QString &banco)
{
    // A backup keeps its database's access mode: one of a read-only database
    // would come back read-only, and the program writes to its database.
    return {QStringLiteral("-c"),       QStringLiteral("-use_all_space"), QStringLiteral("-buffers"),
            QStringLiteral("3000"),     QStringLiteral("-page_size"),     QString::number(kTamanhoPagina),
            QStringLiteral("-mode"),    QStringLiteral("read_write"),     QStringLiteral("-v"),
            arquivo,                    banco};
}

namespace {

bool contem(const QStringList &linhas, std::initializer_list<const char *> trechos)
{
    for (const QString &l : linhas)
        for (const char *t : trechos)
            if (l.contains(QLatin1String(t), Qt::CaseInsensitive))
                return true;
    return false;
}

// The folder of a file path ("" for a server's path, whose folder is the
// server's).
QString pastaDe(const QString &arquivo)
{
    if (caminhoRemoto(arquivo))
        return {};
    return QFileInfo(arquivo).absolutePath();
}

// Why a file could not be written into its folder, from the folder itself;
// empty when the folder looks fine.
QString motivoPasta(const QString &pasta)
{
    if (pasta.isEmpty())
        return {};
    const QFileInfo fp(pasta);
    if (!fp.exists())
        return QStringLiteral("a pasta %1 não existe.").arg(QDir::toNativeSeparators(pasta));
    if (!fp.isDir())
        return QStringLiteral("%1 não é uma pasta (há um arquivo com esse nome).").arg(QDir::toNativeSeparators(pasta));
    if (!fp.isWritable())
        return QStringLiteral("não há permissão para gravar na pasta %1.").arg(QDir::toNativeSeparators(pasta));
    return {};
}

const std::initializer_list<const char *> kDiscoCheio = {"no space left", "disk full", "done with volume",
                                                         "backup incomplete"};
const std::initializer_list<const char *> kBancoInacessivel = {"unavailable database", "not a valid database",
                                                               "user name and password", "network request",
                                                               "connection refused", "already opened"};

} // namespace

QString motivoFalhaBackup(const QString &arquivo, const QStringList &linhas)
{
    const QString lead = QStringLiteral("O backup não foi gravado: ");
    const QString pasta = pastaDe(arquivo);
    const QString p = motivoPasta(pasta);
    if (!p.isEmpty())
        return lead + p;
    if (contem(linhas, kDiscoCheio))
        return lead + QStringLiteral("não há espaço livre no disco da pasta %1.").arg(QDir::toNativeSeparators(pasta));
    if (contem(linhas, kBancoInacessivel) && !contem(linhas, {"cannot open backup file"}))
        return lead + QStringLiteral("o banco de dados não pôde ser aberto para a cópia.");
    return lead + QStringLiteral("o arquivo %1 não pôde ser criado.").arg(QDir::toNativeSeparators(arquivo));
}

QString motivoFalhaRestauracao(const QString &arquivo, const QString &banco, const QStringList &linhas)
{
    if (contem(linhas, {"no space left", "disk full"}))
        return QStringLiteral("Não há espaço livre no disco para o banco restaurado.");
    // Another restore took the name (on a server, where the name is not
    // looked at before the tool runs).
    if (contem(linhas, {"already exists"}))
        return QStringLiteral("O banco de destino já existe:\n%1").arg(banco);
    if (contem(linhas, {"failed to create database", "cannot create", "error while trying to create file"})) {
        const QString p = motivoPasta(pastaDe(banco));
        return QStringLiteral("O banco restaurado não pôde ser criado%1")
            .arg(p.isEmpty() ? QStringLiteral(" em %1.").arg(banco) : QStringLiteral(": ") + p);
    }
    if (contem(linhas, {"done with volume", "backup incomplete", "unexpected end of file"}))
        return QStringLiteral("O arquivo de backup está incompleto ou danificado: %1")
            .arg(QDir::toNativeSeparators(arquivo));
    if (contem(linhas, {"expected backup", "not a valid backup", "invalid backup", "wrong backup"}))
        return QStringLiteral("O arquivo indicado não é um backup de banco de dados: %1")
            .arg(QDir::toNativeSeparators(arquivo));
    return QStringLiteral("O backup não pôde ser restaurado: %1").arg(QDir::toNativeSeparators(arquivo));
}

QString ServicoGbak::detalhe(const Execucao &e)
{
    return (e.erros.isEmpty() ? e.linhas : e.erros).join(QLatin1Char('\n'));
}

void ServicoGbak::backup(const QString &banco, const QString &arquivo, const Credenciais &c, const Saida &saida)
{
    // The tool would silently overwrite the file; an existing backup is kept.
    if (QFileInfo::exists(arquivo))
        throw ErroSistema(QStringLiteral("O arquivo de backup já existe:\n%1").arg(arquivo));
    const Execucao e = rodar(argumentosBackup(banco, arquivo), c, saida);
    if (e.ok)
        return;
    // Half a backup is no backup: a cut file must never be taken for one.
    QFile::remove(arquivo);
    if (e.estourou)
        throw ErroBanco(QStringLiteral("O backup não foi gravado: o serviço de backup não terminou em %1 minuto(s) e "
                                       "foi interrompido.")
                            .arg(qMax(1, limiteMs() / 60000)),
                        {}, detalhe(e));
    throw ErroBanco(motivoFalhaBackup(arquivo, e.linhas), {}, detalhe(e));
}

void ServicoGbak::restaurar(const QString &arquivo, const QString &banco, const Credenciais &c, const Saida &saida)
{
    if (!QFileInfo::exists(arquivo))
        throw ErroSistema(QStringLiteral("Arquivo de backup não encontrado:\n%1").arg(arquivo));
    if (!caminhoRemoto(banco) && QFileInfo::exists(banco))
        throw ErroSistema(QStringLiteral("O banco de destino já existe:\n%1").arg(banco));
    // The tool says when it has created the database; before that line the
    // name may be another restore's (the engine refuses to create a file
    // that exists), and nothing there is this one's.
    bool criado = false;
    const Execucao e = rodar(argumentosRestauracao(arquivo, banco), c, [&](const QString &linha) {
        if (linha.startsWith(QLatin1String("gbak:created database"), Qt::CaseInsensitive))
            criado = true;
        if (saida)
            saida(linha);
    });
    if (e.ok)
        return;
    if (e.estourou)
        throw FalhaRestauracao(QStringLiteral("O serviço de backup não terminou em %1 minuto(s) e foi interrompido.")
                                   .arg(qMax(1, limiteMs() / 60000)),
                               detalhe(e), true);
    throw FalhaRestauracao(motivoFalhaRestauracao(arquivo, banco, e.linhas), detalhe(e), criado);
}

ServicoGbak::Execucao ServicoGbak::rodar(const QStringList &argumentos, const Credenciais &c, const Saida &saida)
{
    QProcess p;
    prepararFerramenta(p, c);
    p.start(executavel(), argumentos, QIODevice::ReadOnly);
    if (!p.waitForStarted(30000))
        throw ErroSistema(QStringLiteral("Não foi possível iniciar o serviço de backup (%1): %2")
                              .arg(executavel(), p.errorString()));
    QDeadlineTimer prazo(limiteMs());

    Execucao r;
    QByteArray pendente;
    auto entregar = [&](bool tudo) {
        for (;;) {
            qsizetype fim = pendente.indexOf('\n');
            if (fim < 0) {
                if (!tudo || pendente.isEmpty())
                    return;
                fim = pendente.size();
            }
            QString linha = QString::fromLocal8Bit(pendente.left(fim)).trimmed();
            pendente.remove(0, fim + 1);
            if (linha.isEmpty())
                continue;
            if (linha.contains(QLatin1String("ERROR:")))
                r.erros.append(linha);
            r.linhas.append(linha);
            if (r.linhas.size() > 20)
                r.linhas.removeFirst();
            if (saida)
                saida(linha);
        }
    };
    while (p.state() != QProcess::NotRunning) {
        if (prazo.hasExpired()) {
            r.estourou = true;
            p.kill();
            break;
        }
        p.waitForReadyRead(200);
        pendente += p.readAll();
        entregar(false);
    }
    p.waitForFinished(-1);
    pendente += p.readAll();
    entregar(true);
    r.ok = !r.estourou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return r;
}

} // namespace Backup
