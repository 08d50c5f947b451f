// One printer folder, one numbering: two programs of one machine on one
// folder print one numbering under one serial number; a program that
// finds the printer held waits a while, then is told it is busy; a call
// that only reads writes nothing; and a state that cannot be written
// prints nothing, so no number on the paper is ever given again.
#include "base/Caminhos.h"
#include "platform/Estacao.h"
#include "platform/ImpressoraFiscal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <thread>

namespace {

QString u8(const char *t) { return QString::fromUtf8(t); }

// A file or folder that refuses to be written, for root too: immutable
// (as chattr +i) when the test runs as root, without write permission
// otherwise. A folder so refuses new files, while the files in it can
// still be written. Given back as it was when it ends.
class Recusa {
public:
    explicit Recusa(const QString &caminho) : m_caminho(QFile::encodeName(caminho))
    {
        if (::geteuid() == 0) {
            const int fd = ::open(m_caminho.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            int flags = 0;
            m_feita = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
                      && ::ioctl(fd, FS_IOC_SETFLAGS, &(flags |= FS_IMMUTABLE_FL)) == 0;
            if (fd >= 0)
                ::close(fd);
            m_imutavel = true;
        } else {
            struct stat st {};
            m_feita = ::stat(m_caminho.constData(), &st) == 0
                      && ::chmod(m_caminho.constData(), (m_modo = st.st_mode & 07777) & ~0222) == 0;
        }
    }
    ~Recusa()
    {
        if (!m_feita)
            return;
        if (m_imutavel) {
            const int fd = ::open(m_caminho.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0)
                ::ioctl(fd, FS_IOC_SETFLAGS, &(flags &= ~FS_IMMUTABLE_FL));
            if (fd >= 0)
                ::close(fd);
        } else {
            ::chmod(m_caminho.constData(), m_modo);
        }
    }
    Recusa(const Recusa &) = delete;
    Recusa &operator=(const Recusa &) = delete;
    bool feita() const { return m_feita; }

private:
    QByteArray m_caminho;
    bool m_feita = false;
    bool m_imutavel = false;
    mode_t m_modo = 0;
};

class PastaDaImpressora : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pasta.isValid());
        SimuladorFiscal::limparForcados();
        Caminhos::definirPastaInstalacao(m_pasta.path());
        Caminhos::definirRaizExterna(pasta(QStringLiteral("C")));
        Estacao::definirArquivosIdMaquina({idMaquina()});
        QFile id(idMaquina());
        ASSERT_TRUE(id.open(QIODevice::WriteOnly));
        id.write("0000000000000000000000000000001a\n");
        id.close();
        QFile ini(SimuladorFiscal::arquivoIni());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Simulador]\nPasta=ecf\n");
        ini.close();
        ASSERT_TRUE(QDir().mkpath(SimuladorFiscal::pasta()));
    }
    void TearDown() override
    {
        SimuladorFiscal::definirEspera(-1);
        Estacao::definirArquivosIdMaquina({});
        Caminhos::definirRaizExterna({});
        Caminhos::definirPastaInstalacao({});
    }
    QString pasta(const QString &nome) const { return m_pasta.path() + QLatin1Char('/') + nome; }
    QString idMaquina() const { return pasta(QStringLiteral("machine-id")); }

    static QByteArray ler(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray bobina() { return ler(SimuladorFiscal::arquivoBobina()); }
    static QByteArray estado() { return ler(SimuladorFiscal::arquivoEstado()); }
    // The COO of every document on the paper, in the order printed.
    static QStringList cooNaBobina()
    {
        static const QRegularExpression cabecalho(QStringLiteral(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d +COO: (\d{6})$)"),
                                                  QRegularExpression::MultilineOption);
        QStringList r;
        for (auto it = cabecalho.globalMatch(QString::fromUtf8(bobina())); it.hasNext();)
            r << it.next().captured(1);
        return r;
    }
    // The serial numbers the paper carries ("FAB:").
    static QSet<QString> seriesNaBobina()
    {
        static const QRegularExpression fab(QStringLiteral(R"(^FAB: +(\S+)$)"), QRegularExpression::MultilineOption);
        QSet<QString> r;
        for (auto it = fab.globalMatch(QString::fromUtf8(bobina())); it.hasNext();)
            r << it.next().captured(1);
        return r;
    }
    // One coupon of one 1,00 item, closed: 1 when every call said so.
    static int cupom()
    {
        for (int rc : {Bematech_FI_AbreCupom(QString()),
                       Bematech_FI_VendeItem(QStringLiteral("1"), QStringLiteral("CAFE"), QStringLiteral("FF"),
                                             QStringLiteral("I"), QStringLiteral("1"), 2, QStringLiteral("1,00"),
                                             QStringLiteral("$"), QStringLiteral("0,00")),
                       Bematech_FI_IniciaFechamentoCupom(QStringLiteral("D"), QStringLiteral("$"), QStringLiteral("0,00")),
                       Bematech_FI_EfetuaFormaPagamento(QStringLiteral("Dinheiro"), QStringLiteral("1,00")),
                       Bematech_FI_TerminaFechamentoCupom(QStringLiteral("OBRIGADO"))})
            if (rc != 1)
                return rc;
        return 1;
    }
    static QString serie()
    {
        QString s;
        EXPECT_EQ(ImpressoraFiscal_NumeroSerie(s), 1);
        return s;
    }

    QTemporaryDir m_pasta;
};

} // namespace

// Two programs of this machine (two users, as the machine's shared folder
// allows, or two copies) print 40 coupons each on one printer folder at
// the same moment: 80 coupons, each number printed once, in order, under
// the one serial number the folder had; no roll set aside, no other printer.
TEST_F(PastaDaImpressora, DoisProgramasDaMaquinaImprimemUmaNumeracao)
{
    ASSERT_EQ(cupom(), 1);
    const QString antes = serie();
    constexpr int kVezes = 40;
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch() + 1500;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ZV_RAIZ_C"), Caminhos::raizExterna());
    std::vector<std::unique_ptr<QProcess>> programas;
    for (const char *nome : {"ANA", "BIA"}) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(ambiente);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(ZV_AGENTE_IMPRESSORA), {m_pasta.path(), QString::number(inicio), QString::number(kVezes),
                                                        u8(nome), idMaquina()});
        ASSERT_TRUE(p->waitForStarted());
        programas.push_back(std::move(p));
    }
    QStringList dados; // the numbers each program was given
    for (auto &p : programas) {
        ASSERT_TRUE(p->waitForFinished(180000));
        const QStringList linhas = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(p->exitCode(), 0) << linhas.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(linhas.size(), kVezes + 1) << linhas.join(QLatin1Char('\n')).toStdString();
        for (const QString &l : linhas)
            if (l.startsWith(QStringLiteral("cupom ")))
                dados << l.mid(6);
    }

    QStringList esperados;
    for (int coo = 1; coo <= 2 * kVezes + 1; ++coo)
        esperados << QString::number(coo).rightJustified(6, QLatin1Char('0'));
    EXPECT_EQ(cooNaBobina().join(QLatin1Char(' ')), esperados.join(QLatin1Char(' ')));
    QStringList ordenados = dados;
    ordenados.sort();
    EXPECT_EQ(ordenados.join(QLatin1Char(' ')), esperados.mid(1).join(QLatin1Char(' ')));
    EXPECT_EQ(seriesNaBobina(), QSet<QString>{antes});
    EXPECT_EQ(serie(), antes);
    EXPECT_EQ(QDir(SimuladorFiscal::pasta()).entryList({QStringLiteral("bobina-*")}, QDir::Files), QStringList());
    // Every coupon whole on the paper: each program's closing messages.
    for (const char *nome : {"ANA", "BIA"})
        EXPECT_EQ(QString::fromUtf8(bobina()).count(QRegularExpression(QStringLiteral("^%1 \\d+$").arg(u8(nome)),
                                                                        QRegularExpression::MultilineOption)),
                  kVezes)
            << nome;
}

// The printer held by another program (its lock on the folder): a call
// waits for it and prints once it is let go; held past the wait, the call
// prints nothing and says the printer is busy (-5), with what to do.
TEST_F(PastaDaImpressora, ImpressoraPresaPorOutroProgramaEsperaOuDizQueEstaOcupada)
{
    ASSERT_EQ(cupom(), 1);
    const struct {
        const char *nome;
        int esperaMs;   // how long a call waits for the printer
        int soltaEmMs;  // when the other program lets it go (-1: not during the call)
        int rc;
    } casos[] = {
        {"solta durante a espera", 5000, 300, 1},
        {"presa além da espera", 300, -1, -5},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        SimuladorFiscal::definirEspera(caso.esperaMs);
        // The other program: a descriptor of its own on the lock (a lock of
        // this process through another open file counts as another's).
        const int outro = ::open(QFile::encodeName(QDir(SimuladorFiscal::pasta()).filePath(QStringLiteral("impressora.lock"))),
                                 O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        ASSERT_GE(outro, 0);
        ASSERT_EQ(::flock(outro, LOCK_EX | LOCK_NB), 0);
        std::thread soltar;
        if (caso.soltaEmMs >= 0)
            soltar = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(caso.soltaEmMs));
                ::flock(outro, LOCK_UN);
            });
        const QByteArray antes = bobina();
        const qint64 comeco = QDateTime::currentMSecsSinceEpoch();
        EXPECT_EQ(Bematech_FI_LeituraX(), caso.rc);
        const qint64 esperou = QDateTime::currentMSecsSinceEpoch() - comeco;
        if (soltar.joinable())
            soltar.join();
        ::close(outro);
        if (caso.rc == 1) {
            EXPECT_GE(esperou, caso.soltaEmMs - 20);
            EXPECT_TRUE(bobina().startsWith(antes));
            EXPECT_EQ(cooNaBobina().last(), QStringLiteral("000002"));
        } else {
            EXPECT_GE(esperou, caso.esperaMs - 20);
            EXPECT_EQ(bobina(), antes);
            EXPECT_EQ(ImpressoraFiscal_UltimaFalha(),
                      u8("A impressora fiscal (pasta %1) está sendo usada por outro programa. Aguarde ele terminar e "
                         "tente de novo.")
                          .arg(SimuladorFiscal::pasta()));
        }
    }
    // Let go, it answers at once.
    EXPECT_EQ(Bematech_FI_LeituraX(), 1);
    EXPECT_EQ(ImpressoraFiscal_UltimaFalha(), QString());
}

// Calls that only read (the COO, the serial numbers, what the printer
// holds, its rates) leave the state as it was, byte for byte, and answer
// also from a folder that refuses new files.
TEST_F(PastaDaImpressora, ConsultasNaoGravamOEstado)
{
    ASSERT_EQ(cupom(), 1);
    ASSERT_EQ(Bematech_FI_AbreCupom(QString()), 1);
    const QByteArray antes = estado();
    const QDateTime gravado = QFileInfo(SimuladorFiscal::arquivoEstado()).lastModified();
    const struct {
        const char *nome;
        std::function<int()> chamada;
    } casos[] = {
        {"número do cupom", [] { QString s; return ImpressoraFiscal_NumeroCupom(s); }},
        {"número de série", [] { QString s; return ImpressoraFiscal_NumeroSerie(s); }},
        {"séries anteriores", [] { QStringList s; return ImpressoraFiscal_SeriesAnteriores(s); }},
        {"séries retiradas", [] { QStringList s; return ImpressoraFiscal_SeriesRetiradas(s); }},
        {"situação", [] { SituacaoImpressora s; return ImpressoraFiscal_Situacao(s); }},
        {"alíquotas", [] { QString s(79, QLatin1Char(' ')); return Bematech_FI_RetornoAliquotas(s); }},
    };
    for (const bool pastaRecusa : {false, true}) {
        std::optional<Recusa> recusa;
        if (pastaRecusa) {
            recusa.emplace(SimuladorFiscal::pasta());
            ASSERT_TRUE(recusa->feita());
        }
        for (const auto &caso : casos) {
            SCOPED_TRACE(std::string(caso.nome) + (pastaRecusa ? " (pasta que recusa arquivos)" : ""));
            EXPECT_EQ(caso.chamada(), 1);
            EXPECT_EQ(estado(), antes);
            EXPECT_EQ(QFileInfo(SimuladorFiscal::arquivoEstado()).lastModified(), gravado);
        }
    }
    QString coo;
    ASSERT_EQ(ImpressoraFiscal_NumeroCupom(coo), 1);
    EXPECT_EQ(coo, QStringLiteral("000002"));
}

// A call whose state cannot be written prints nothing: a folder that
// refuses new files (full, or without permission) leaves the paper as it
// was, and the next coupon, once it can be written, takes the number no
// paper has. The state written and the paper refused: the number is used
// (the coupon stands open in the printer, cancelled then), never printed
// twice. Each failure says what happened and what to check.
TEST_F(PastaDaImpressora, EstadoGravadoAntesDaBobinaNenhumNumeroSeRepete)
{
    const struct {
        const char *nome;
        bool recusaPasta; // else the roll refuses
        const char *coosNaBobina; // the document numbers on the paper at the end
        const char *motivo;
    } casos[] = {
        {"pasta que recusa arquivos novos", true, "000001 000002",
         "O estado da impressora fiscal não pôde ser gravado na pasta %1: %2. Nada foi impresso. Verifique o espaço "
         "livre no disco e a permissão de gravação nessa pasta."},
        {"bobina que recusa gravação", false, "000001 000003",
         "A bobina da impressora fiscal (%1) não pôde ser gravada: %2. O que a impressora fez ficou no seu estado, mas "
         "não no papel: o número do documento ficou usado e não se repete. Verifique o espaço livre no disco e a "
         "permissão de gravação na pasta da impressora."},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QDir(SimuladorFiscal::pasta()).removeRecursively();
        QDir(Caminhos::raizExterna()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(SimuladorFiscal::pasta()));
        ASSERT_EQ(cupom(), 1);
        const QByteArray papel = bobina();
        {
            const Recusa recusa(caso.recusaPasta ? SimuladorFiscal::pasta() : SimuladorFiscal::arquivoBobina());
            ASSERT_TRUE(recusa.feita());
            EXPECT_EQ(Bematech_FI_AbreCupom(QString()), 0);
            EXPECT_EQ(bobina(), papel);
            const QString falha = ImpressoraFiscal_UltimaFalha();
            const QString esperada = u8(caso.motivo).arg(
                caso.recusaPasta ? SimuladorFiscal::pasta() : SimuladorFiscal::arquivoBobina(), QStringLiteral("\x01"));
            const qsizetype sistema = esperada.indexOf(QLatin1Char('\x01'));
            EXPECT_TRUE(falha.startsWith(esperada.left(sistema))) << falha.toStdString();
            EXPECT_TRUE(falha.endsWith(esperada.mid(sistema + 1))) << falha.toStdString();
        }
        // What the printer holds now: the coupon the state kept open is
        // cancelled (its number used), then a coupon is printed.
        SituacaoImpressora s;
        ASSERT_EQ(ImpressoraFiscal_Situacao(s), 1);
        if (!s.cupomAberto.isEmpty())
            EXPECT_EQ(Bematech_FI_CancelaCupom(), 1);
        EXPECT_EQ(cupom(), 1);
        EXPECT_EQ(cooNaBobina().join(QLatin1Char(' ')), u8(caso.coosNaBobina));
    }
}
