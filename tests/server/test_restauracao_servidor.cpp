// A restore on a workstation whose database is on the Firebird server: the
// file the server serves is never swapped, whatever name the target is typed
// with; the restored database is written on the server beside it, and the
// other workstations' work goes on into the database in service.
#include "core/UnitBackup.h"
#include "platform/Backup.h"
#include "support/RestauracaoNoMesmoSegundo.h"
#include "EstacoesServidor.h"

#include <sys/stat.h>

namespace {

class RestauracaoServidor : public EstacoesServidor {
protected:
    // The file the server serves (the path after "host/port:").
    QString arquivoServido() const { return m_banco.section(QLatin1Char(':'), 1); }

    static ino_t no(const QString &arquivo)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? st.st_ino : 0;
    }

    // A backup of the database in service, made through the server.
    QString backupDoBancoEmUso()
    {
        const QString backup = m_pasta->path() + QStringLiteral("/copia.fbk");
        Backup::servico().backup(m_banco, backup, {TDM::usuario(), TDM::senha()}, {});
        return backup;
    }

    // The databases a restore left on the server beside the one in service.
    QStringList restauradosDeixados() const
    {
        return QDir(m_pasta->path()).entryList({QStringLiteral("*_restaurado_*")}, QDir::Files);
    }

    // A shift of 222,00 another workstation records and commits.
    static void gravarCaixa(ConexaoBanco &estacao, const QString &usuario)
    {
        estacao.emTransacao([&] {
            estacao.executar(QStringLiteral("INSERT INTO CAIXA (USUARIO, ATUAL, DATA_ABERT, DATA_FECHA) "
                                            "VALUES (?, 222, ?, ?)"),
                             {usuario, QDate(2026, 12, 10), QDate(2026, 12, 10)});
        });
    }
};

} // namespace

// The target typed as the served file's bare path, a link to it, a
// relative path, or the server under another name: that database, restored
// through the server under a new name; the file in service stays the same
// file, and the other workstation's shift lands in it.
TEST_F(RestauracaoServidor, OutroNomeDoBancoEmUsoRestauraPeloServidorSemTrocarOArquivo)
{
    if (semServidor())
        return;
    const QString backup = backupDoBancoEmUso();

    ConexaoBanco outraEstacao(QStringLiteral("OutraEstacao"), m_banco);
    outraEstacao.conectar();

    const QString servido = arquivoServido();
    const ino_t noServido = no(servido);
    ASSERT_NE(noServido, ino_t(0));
    const QString link = m_pasta->path() + QStringLiteral("/atalho.fdb");
    ASSERT_TRUE(QFile::link(servido, link));
    const QString endereco = m_banco.section(QLatin1Char(':'), 0, 0);
    ASSERT_TRUE(endereco.startsWith(QLatin1String("127.0.0.1")));
    struct Caso {
        const char *nome;
        QString digitado;
    } casos[] = {
        {"caminho do arquivo", servido},
        {"atalho", link},
        {"caminho relativo", QDir::current().relativeFilePath(servido)},
        {"localhost", QStringLiteral("localhost") + m_banco.mid(QStringLiteral("127.0.0.1").size())},
    };
    int vez = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++vez;
        const QDateTime momento(QDate(2026, 12, 10), QTime(10, 0, vez));
        EXPECT_EQ(BackupRegras::destinoRestauracao(caso.digitado), m_banco);
        BackupRegras::Restauracao r;
        ASSERT_NO_THROW(r = BackupRegras::restaurar(backup, caso.digitado, {}, momento));
        EXPECT_EQ(r.banco, BackupRegras::caminhoNovo(m_banco, momento));
        EXPECT_TRUE(r.anterior.isEmpty());
        // The served file is the same file; nothing was put aside.
        EXPECT_EQ(no(servido), noServido);
        EXPECT_TRUE(QDir(m_pasta->path()).entryList({QStringLiteral("*_anterior_*")}, QDir::Files).isEmpty());

        // The other workstation's shift lands in the database in service.
        gravarCaixa(outraEstacao, QStringLiteral("EST%1").arg(vez));
        ConexaoBanco nova(QStringLiteral("Nova"), m_banco);
        nova.conectar();
        EXPECT_EQ(nova.valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE ATUAL = 222")).toInt(), vez);
        nova.desconectar();
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE USUARIO = ?"), {QStringLiteral("EST%1").arg(vez)}),
                  1);
        // The restored database is on the server, under its own name, as the backup had it.
        ConexaoBanco restaurado(QStringLiteral("Restaurado"), r.banco);
        restaurado.conectar();
        EXPECT_EQ(restaurado.valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE ATUAL = 222")).toInt(), 0);
        restaurado.desconectar();
    }
    outraEstacao.desconectar();
}

// A file the server serves to other workstations, typed as a plain path by
// a workstation whose database is another: the restore does not swap it
// while it is open, and says so; its workstations go on in it.
TEST_F(RestauracaoServidor, ArquivoAbertoPeloServidorNaoEhTrocado)
{
    if (semServidor())
        return;
    const QString backup = backupDoBancoEmUso();

    // Another hotel's database on the same server, in use there.
    const QString pastaOutro = m_pasta->path() + QStringLiteral("/outro");
    QDir().mkpath(pastaOutro);
    QFile::setPermissions(pastaOutro, QFileDevice::Permissions(0x7777));
    const QString outro = copiarBancoModelo(pastaOutro);
    QFile::setPermissions(outro, QFileDevice::Permissions(0x6666));
    const QString enderecoOutro = m_banco.section(QLatin1Char(':'), 0, 0) + QLatin1Char(':') + outro;
    ConexaoBanco estacaoDoOutro(QStringLiteral("EstacaoDoOutro"), enderecoOutro);
    estacaoDoOutro.conectar();
    const ino_t antes = no(outro);
    const QStringList arquivos = QDir(pastaOutro).entryList(QDir::Files);

    try {
        BackupRegras::restaurar(backup, outro, {});
        ADD_FAILURE() << "a restauração devia ser recusada";
    } catch (const ErroBanco &e) {
        EXPECT_EQ(e.texto().toStdString(),
                  (BackupRegras::kMsgRestauracaoFalhou
                   + QString(u8"\n\nO banco de dados %1 está aberto por um servidor Firebird ou por outro programa, e "
                             u8"um banco em uso não é substituído. Para restaurar o banco que as estações usam pelo "
                             u8"servidor, indique-o como o servidor o usa (servidor:caminho); o banco restaurado fica "
                             u8"ao lado dele.")
                         .arg(outro))
                      .toStdString());
    }
    EXPECT_EQ(no(outro), antes);
    EXPECT_EQ(QDir(pastaOutro).entryList(QDir::Files), arquivos);
    gravarCaixa(estacaoDoOutro, QStringLiteral("OUTRO"));
    ConexaoBanco nova(QStringLiteral("Nova"), enderecoOutro);
    nova.conectar();
    EXPECT_EQ(nova.valor(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE USUARIO = 'OUTRO'")).toInt(), 1);
    nova.desconectar();
    estacaoDoOutro.desconectar();
    EXPECT_TRUE(banco().conectada());
}

// Backups the restore refuses (of a later version, without a column of this
// one), restored on a workstation of the server: the database in service is
// as it was, nothing the restore wrote stays on the server, where it would
// look like a good one to put in service, and the message says so.
TEST_F(RestauracaoServidor, RestauracaoRecusadaNaoDeixaBancoNoServidor)
{
    if (semServidor())
        return;
    const QString pastaBk = m_pasta->path() + QStringLiteral("/alterados");
    QDir().mkpath(pastaBk);
    auto alterado = [&](const QString &nome, const QString &sql) {
        const QString sub = pastaBk + QLatin1Char('/') + nome;
        QDir().mkpath(sub);
        const QString caminho = copiarBancoModelo(sub);
        ConexaoBanco c(QStringLiteral("Alterado"), caminho);
        c.conectar();
        c.emTransacao([&] { c.executar(sql); });
        c.desconectar();
        const QString arquivo = pastaBk + QLatin1Char('/') + nome + QStringLiteral(".fbk");
        Backup::servico().backup(caminho, arquivo, {TDM::usuario(), TDM::senha()}, {});
        QFile::remove(caminho);
        return arquivo;
    };
    struct Caso {
        const char *nome;
        QString arquivo, motivo;
    } casos[] = {
        {"script 114", alterado(QStringLiteral("script114"), QStringLiteral("UPDATE PARAMETROS SET SCRIPT = 114")),
         BackupRegras::kMsgVersaoPosterior},
        {"sem coluna", alterado(QStringLiteral("sem-ramal"), QStringLiteral("ALTER TABLE UH DROP RAMAL")),
         BackupRegras::kMsgDefinicaoDiferente},
    };
    const ino_t noServido = no(arquivoServido());
    int vez = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QDateTime momento(QDate(2026, 12, 10), QTime(10, 0, ++vez));
        try {
            BackupRegras::restaurar(c.arquivo, m_banco, {}, momento);
            ADD_FAILURE() << "a restauração devia ser recusada";
        } catch (const ErroBanco &e) {
            EXPECT_TRUE(e.texto().startsWith(BackupRegras::kMsgRestauracaoFalhou + QStringLiteral("\n\n") + c.motivo))
                << e.texto().toStdString();
        }
        EXPECT_EQ(restauradosDeixados(), QStringList());
        EXPECT_EQ(no(arquivoServido()), noServido);
        EXPECT_TRUE(banco().conectada());
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PARAMETROS WHERE SCRIPT = 113")), 1);
    }
}

// Two restores through the server in the same second share the new
// database's name: the second one's tool finds it taken and is refused,
// removing nothing; the first one, whose database that is, completes.
TEST_F(RestauracaoServidor, DuasRestauracoesNoMesmoSegundoPeloServidor)
{
    if (semServidor())
        return;
    const QString backup = backupDoBancoEmUso();
    const QDateTime momento(QDate(2026, 12, 10), QTime(10, 0, 0));
    segundaRestauracaoNoMesmoSegundo(backup, m_banco, momento);
    BackupRegras::Restauracao r;
    ASSERT_NO_THROW(r = BackupRegras::restaurar(backup, m_banco, {}, momento));
    Backup::definirServico(nullptr);
    EXPECT_EQ(r.banco, BackupRegras::caminhoNovo(m_banco, momento));
    ConexaoBanco restaurado(QStringLiteral("Restaurado"), r.banco);
    EXPECT_NO_THROW(restaurado.conectar());
    restaurado.desconectar();
    EXPECT_EQ(restauradosDeixados().size(), 1);
}
