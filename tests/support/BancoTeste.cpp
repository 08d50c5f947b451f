/*
 * Gives each test its own temporary folder holding copies of template Firebird databases, with a
 * data module connected to them. Helpers run isql-fb as a separate process, either to read a
 * database or to keep it open, and another helper ends a connection through a second attachment.
 * SetUp points the paths, message handler, clock and global DM at per-test objects, and TearDown
 * clears them.
 */
#include "support/BancoTeste.h"
#include "base/Caminhos.h"
#include "base/Relogio.h"
#include "base/Telas.h"

#include <QDir>
#include <QFile>
#include <QProcess>

QString copiarBancoModelo(const QString &pasta, const QString &nomeModelo)
{
    // When the ZV_BANCOS_TESTE environment variable is set, it overrides the folder built in at
    // compile time.
    const QByteArray env = qgetenv("ZV_BANCOS_TESTE");
    const QString origem = (env.isEmpty() ? QStringLiteral(ZV_BANCOS_TESTE) : QString::fromLocal8Bit(env))
        + QLatin1Char('/') + nomeModelo;
    if (!QFile::exists(origem))
        throw std::runtime_error(("banco modelo não encontrado: " + origem).toStdString()
                                 + " (rode os testes pelo ctest, que cria os modelos)");
    const QString destino = pasta + QLatin1Char('/') + nomeModelo;
    // QFile::copy refuses to overwrite an existing file, so any copy left from an earlier call is
    // removed first.
    QFile::remove(destino);
    if (!QFile::copy(origem, destino))
        throw std::runtime_error("não foi possível copiar o banco modelo");
    // The copy keeps the template's permissions, so this makes it writable even when the template
    // is read-only.
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    return destino;
}

QString lerEmOutroProcesso(const QString &banco, const QString &sql)
{
    QProcess isql;
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-user"), TDM::usuario(), QStringLiteral("-password"), TDM::senha(), banco});
    if (!isql.waitForStarted())
        return QStringLiteral("isql-fb não pôde ser iniciado");
    isql.write(sql.toUtf8() + '\n');
    // Closing stdin lets isql reach the end of its input and exit; after 30 seconds it is killed,
    // and whatever it printed is still returned.
    isql.closeWriteChannel();
    if (!isql.waitForFinished(30000)) {
        isql.kill();
        isql.waitForFinished();
    }
    return QString::fromUtf8(isql.readAll());
}

PosseEmOutroProcesso::PosseEmOutroProcesso(const QString &banco)
    : m_isql(std::make_unique<QProcess>())
{
    m_isql->setProcessChannelMode(QProcess::MergedChannels);
    m_isql->start(QStringLiteral("isql-fb"),
                  {QStringLiteral("-q"), QStringLiteral("-user"), TDM::usuario(), QStringLiteral("-password"), TDM::senha(), banco});
    if (!m_isql->waitForStarted()) {
        m_saida = "isql-fb não pôde ser iniciado";
        return;
    }
    // Answered once it holds the file; its transaction stays open.
    m_isql->write("SELECT 'POSSE=' || (40 + 2) FROM RDB$DATABASE;\n");
    // Reads until the marker appears, the process exits, or 20 seconds pass with no output.
    while (!m_saida.contains("POSSE=42") && m_isql->state() == QProcess::Running && m_isql->waitForReadyRead(20000))
        m_saida += m_isql->readAll();
    m_saida += m_isql->readAll();
    m_segura = m_saida.contains("POSSE=42");
}

PosseEmOutroProcesso::~PosseEmOutroProcesso() { soltar(); }

void PosseEmOutroProcesso::soltar()
{
    // Returns at once when the process never started or has already ended, so the destructor does
    // nothing after an explicit soltar().
    if (!m_isql || m_isql->state() == QProcess::NotRunning)
        return;
    // At end of input isql exits and its open transaction ends; it is killed after 20 seconds.
    m_isql->closeWriteChannel();
    if (!m_isql->waitForFinished(20000)) {
        m_isql->kill();
        m_isql->waitForFinished();
    }
    m_saida += m_isql->readAll();
    m_segura = false;
}

void cortarConexao(ConexaoBanco &c)
{
    // Reads the connection's own attachment id before the second connection deletes that row.
    const qint64 id = c.valor(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
    ConexaoBanco outra(QStringLiteral("Corte"), c.caminho());
    outra.conectar();
    outra.executar(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {id});
}

void BancoTeste::SetUp()
{
    ASSERT_TRUE(m_pasta.isValid());
    Caminhos::definirPastaInstalacao(m_pasta.path());
    Caminhos::definirRaizExterna(m_pasta.path() + QStringLiteral("/C"));
    msg = std::make_unique<MensagensRoteiro>();
    Relogio::definir(QDateTime(QDate(2026, 12, 10), QTime(10, 0, 0)));
    m_dm = std::make_unique<TDM>();
    DM = m_dm.get();
    m_dm->Conexao.definirCaminho(copiarBancoModelo(m_pasta.path()));
    m_dm->Conexao.conectar();
}

void BancoTeste::prepararCompanheiros()
{
    struct {
        ConexaoBanco *c;
        const char *modelo;
    } lista[] = {{&m_dm->ConexaoPDV, "companion-pdv.fdb"},
                 {&m_dm->ConexaoPDVFrente, "companion-pdvfrente.fdb"},
                 {&m_dm->ConexaoZentroControle, "companion-controle.fdb"}};
    for (auto &i : lista) {
        // Each companion goes into a subfolder named by its file up to the first dot, so
        // "companion-pdv.fdb" goes into ".../companion-pdv/".
        const QString sub = m_pasta.path() + QLatin1Char('/') + QString::fromLatin1(i.modelo).section('.', 0, 0);
        QDir().mkpath(sub);
        i.c->definirCaminho(copiarBancoModelo(sub, QString::fromLatin1(i.modelo)));
    }
}

void BancoTeste::TearDown()
{
    // Screens are released while the data module still exists.
    Telas::liberarTodas();
    m_dm.reset();
    DM = nullptr;
    // Destroying the script restores the message handler and reports any queued answers that were
    // never used.
    msg.reset();
    Relogio::liberar();
    Caminhos::definirPastaInstalacao({});
    Caminhos::definirRaizExterna({});
}
