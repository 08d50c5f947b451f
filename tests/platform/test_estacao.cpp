// The machine's identity: the system's id when it has one; without it, one
// id for the whole machine, whoever runs the program, kept beside the
// companion programs' folders.
#include "base/Caminhos.h"
#include "platform/Estacao.h"
#include "support/MaquinaSemIdentificacao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class IdMaquina : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pasta.isValid());
        m_dadosAntes = qgetenv("XDG_DATA_HOME");
        m_tinhaDados = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    }
    void TearDown() override
    {
        Estacao::definirArquivosIdMaquina({});
        Caminhos::definirRaizExterna({});
        if (m_tinhaDados)
            qputenv("XDG_DATA_HOME", m_dadosAntes);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    QString pasta(const QString &nome) const { return m_pasta.path() + QLatin1Char('/') + nome; }
    // The id the program reads as the user whose data folder is `usuario`.
    QString idComoUsuario(const QString &usuario)
    {
        qputenv("XDG_DATA_HOME", pasta(usuario).toUtf8());
        return Estacao::idMaquina();
    }
    static void escrever(const QString &arquivo, const QByteArray &texto)
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    static QString ler(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
    }

    QTemporaryDir m_pasta;
    QByteArray m_dadosAntes;
    bool m_tinhaDados = false;
};

} // namespace

// Without the system's id (no file, or an empty one), two users of one
// machine read the same id, written once beside the companion programs'
// folders ($ZV_RAIZ_C/Zentro/maquina.id), nothing in their own folders; with
// the system's id, that one, whoever reads it.
TEST_F(IdMaquina, UmaIdentificacaoPorMaquinaQualquerQueSejaOUsuario)
{
    const struct {
        const char *nome;
        const char *doSistema; // nullptr: no file
    } casos[] = {
        {"sem /etc/machine-id", nullptr},
        {"/etc/machine-id vazio", ""},
        {"com /etc/machine-id", "3d1219c7c4c5404aaa1f6d2a48adfd00\n"},
    };
    int n = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString raiz = pasta(QStringLiteral("C%1").arg(++n));
        Caminhos::definirRaizExterna(raiz);
        const QString doSistema = pasta(QStringLiteral("machine-id-%1").arg(n));
        if (caso.doSistema)
            escrever(doSistema, QByteArray(caso.doSistema));
        Estacao::definirArquivosIdMaquina({doSistema});

        const QString primeiro = idComoUsuario(QStringLiteral("ana"));
        const QString segundo = idComoUsuario(QStringLiteral("bia"));
        EXPECT_FALSE(primeiro.isEmpty());
        EXPECT_EQ(segundo, primeiro);
        EXPECT_EQ(Estacao::idMaquina(), primeiro);
        const QString guardado = raiz + QStringLiteral("/Zentro/maquina.id");
        if (caso.doSistema && *caso.doSistema) {
            EXPECT_EQ(primeiro, QString::fromLatin1(caso.doSistema).trimmed());
            EXPECT_FALSE(QFile::exists(guardado));
        } else {
            EXPECT_EQ(ler(guardado), primeiro);
            EXPECT_EQ(primeiro.size(), 32);
        }
        for (const char *usuario : {"ana", "bia"})
            EXPECT_FALSE(QDir(pasta(QString::fromLatin1(usuario)) + QStringLiteral("/zentro-vedez")).exists()) << usuario;
    }
}

// Without the system's id and with the machine's folder impossible to make
// (here its root is a file), no user gets an id of his own: the machine has
// none, nothing is written in the users' folders, and the message says what
// to create. The folder made by an administrator with the id in it serves
// every user, written or not by them.
TEST_F(IdMaquina, SemPastaDaMaquinaNenhumUsuarioTemIdProprio)
{
    const MaquinaSemIdentificacao maquina(m_pasta.path());
    const QString raiz = maquina.raiz();
    const QString zentro = maquina.pastaDaMaquina();

    for (const char *usuario : {"ana", "bia", "caio"})
        EXPECT_EQ(idComoUsuario(QString::fromLatin1(usuario)), QString()) << usuario;
    EXPECT_EQ(Estacao::idNestaMaquina(QStringLiteral("/srv/impressora")), QString());
    EXPECT_EQ(Estacao::semIdentificacao(), maquina.aviso());
    for (const char *usuario : {"ana", "bia", "caio"})
        EXPECT_FALSE(QDir(pasta(QString::fromLatin1(usuario)) + QStringLiteral("/zentro-vedez")).exists()) << usuario;

    // The administrator makes the folder, with the machine's id in it.
    ASSERT_TRUE(QFile::remove(raiz));
    ASSERT_TRUE(QDir().mkpath(zentro));
    escrever(zentro + QStringLiteral("/maquina.id"), "5b0e0c4f9d7a4c0e8a3b2f1e6d5c4b3a\n");
    for (const char *usuario : {"ana", "bia", "caio"})
        EXPECT_EQ(idComoUsuario(QString::fromLatin1(usuario)), QStringLiteral("5b0e0c4f9d7a4c0e8a3b2f1e6d5c4b3a")) << usuario;
    EXPECT_EQ(Estacao::semIdentificacao(), QString());
}

// Without the system's id, the machine's folder made by an administrator
// without letting the other users write in it: a user who cannot write
// there gets no id of his own, nothing is written, and the message says to
// give that folder the permission, not to create it.
TEST_F(IdMaquina, PastaDaMaquinaSemPermissaoDizQueFaltaAPermissao)
{
    // Folders every user passes through; the machine's one written by no one
    // but root.
    QTemporaryDir base(QStringLiteral("/tmp/zv-maquina-XXXXXX"));
    ASSERT_TRUE(base.isValid());
    const QString raiz = base.path() + QStringLiteral("/C");
    const QString zentro = raiz + QStringLiteral("/Zentro");
    ASSERT_TRUE(QDir().mkpath(zentro));
    const QFileDevice::Permissions leitura = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                             | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    for (const QString &p : {base.path(), raiz})
        ASSERT_TRUE(QFile::setPermissions(p, leitura | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(zentro, leitura));
    Caminhos::definirRaizExterna(raiz);
    Estacao::definirArquivosIdMaquina({base.path() + QStringLiteral("/sem-machine-id")});

    // Another user of the machine: a process of its own (of user nobody
    // when the tests run as root), which says its id and the message.
    int canal[2];
    ASSERT_EQ(pipe(canal), 0);
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        close(canal[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        const QByteArray dito = (Estacao::idMaquina() + QLatin1Char('\n') + Estacao::semIdentificacao()).toUtf8();
        const bool escrito = write(canal[1], dito.constData(), size_t(dito.size())) == dito.size();
        _exit(escrito ? 0 : 3);
    }
    close(canal[1]);
    QByteArray lido;
    char bloco[4096];
    for (ssize_t n; (n = read(canal[0], bloco, sizeof bloco)) > 0;)
        lido.append(bloco, n);
    close(canal[0]);
    int estado = 0;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
    QFile::setPermissions(zentro, leitura | QFileDevice::WriteOwner);

    const QString dito = QString::fromUtf8(lido);
    EXPECT_EQ(dito.section(QLatin1Char('\n'), 0, 0), QString());
    EXPECT_EQ(dito.section(QLatin1Char('\n'), 1),
              QStringLiteral("Esta máquina não tem uma identificação que todos os seus usuários leiam: não há "
                             "/etc/machine-id e o arquivo %1 não pôde ser lido nem criado. Dê permissão de leitura e "
                             "gravação na pasta %2 a todos os usuários desta máquina (ou crie /etc/machine-id, com "
                             "\"sudo systemd-machine-id-setup\") e tente de novo. Até lá, a impressora fiscal e a "
                             "conversão em DAV não podem ser usadas nesta máquina.")
                  .arg(zentro + QStringLiteral("/maquina.id"), zentro));
    EXPECT_EQ(QDir(zentro).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// A machine that used the id it keeps itself and was then given the
// system's: a place keeps, as its former id, the one it had before; the
// current one is another. Without the system's id, or without a kept id
// (nothing is written to find one), there is no former id.
TEST_F(IdMaquina, LugarComAIdentificacaoAnteriorAoSistema)
{
    const QString lugar = QStringLiteral("/srv/impressora");
    Caminhos::definirRaizExterna(pasta(QStringLiteral("C")));
    const QString doSistema = pasta(QStringLiteral("machine-id"));
    Estacao::definirArquivosIdMaquina({doSistema});
    const QString antes = Estacao::idNestaMaquina(lugar);
    ASSERT_FALSE(antes.isEmpty());
    EXPECT_EQ(Estacao::idAnteriorNestaMaquina(lugar), QString());

    escrever(doSistema, "3d1219c7c4c5404aaa1f6d2a48adfd00\n");
    EXPECT_NE(Estacao::idNestaMaquina(lugar), antes);
    EXPECT_EQ(Estacao::idAnteriorNestaMaquina(lugar), antes);
    EXPECT_NE(Estacao::idAnteriorNestaMaquina(QStringLiteral("/srv/outra")), antes);

    Caminhos::definirRaizExterna(pasta(QStringLiteral("C-outra")));
    EXPECT_EQ(Estacao::idAnteriorNestaMaquina(lugar), QString());
    EXPECT_FALSE(QFile::exists(pasta(QStringLiteral("C-outra/Zentro/maquina.id"))));
}
