// Two workstations punching the time clock for one employee at the same
// moment, through the Firebird server (agent op "marcar"): each punch fills
// its own expected row and neither overwrites the other, the rows in the
// punches' time order whichever is written first; a badge passed at two
// workstations at once is one punch; free punches take their kinds by their
// time order too; a row of an earlier day past its window is closed once
// between one workstation's daily preparation and the other's punch.
#include "staff/Ponto.h"
#include "staff/PontoAutomatico.h"
#include "EstacoesServidor.h"

#include <QSet>
#include <QThread>

namespace {

class PontoServidor : public EstacoesServidor {
protected:
    void SetUp() override
    {
        EstacoesServidor::SetUp();
        if (semServidor())
            return;
        funcionario = banco()
                          .valor(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF) VALUES ('ANA PONTO', "
                                                "'529.982.247-25') RETURNING ID_FUNCIONARIO"))
                          .toLongLong();
    }
    // Today's expected rows of the employee: entry and exit of two turns.
    QList<qint64> previstas()
    {
        QList<qint64> ids;
        const QDate hoje = QDate::currentDate();
        for (const auto &[hora, tipo] : {std::pair{QTime(8, 0), "E"}, std::pair{QTime(12, 0), "S"},
                                         std::pair{QTime(13, 0), "E"}, std::pair{QTime(17, 0), "S"}})
            ids << banco()
                       .valor(QStringLiteral("INSERT INTO PONTO (ID_FUNCIONARIO, HORA_DEFINIDA, DATA_DEFINIDA, TIPO) "
                                             "VALUES (?, ?, ?, ?) RETURNING ID_PONTO"),
                              {QString::number(funcionario), hora, hoje, QString::fromLatin1(tipo)})
                       .toLongLong();
        return ids;
    }
    std::unique_ptr<QProcess> agente(const QString &argumento, qint64 inicio)
    {
        auto p = std::make_unique<QProcess>();
        p->setStandardInputFile(QProcess::nullDevice());
        p->start(qEnvironmentVariable("ZV_AGENTE"),
                 {m_banco, QString::number(inicio), QStringLiteral("marcar"), QStringLiteral("1"), argumento});
        return p;
    }
    QString saidaDe(QProcess &p)
    {
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // The punch of this workstation, today at that time (08:00 is within the
    // morning turn's window, 13:00 within the afternoon's).
    Ponto::Registro marcarAqui(const QTime &hora, Ponto::Modo modo = Ponto::Modo::Previsto)
    {
        Ponto::Pedido p;
        p.funcionario = funcionario;
        p.nome = QStringLiteral("ANA PONTO");
        p.data = p.hoje = QDate::currentDate();
        p.hora = hora;
        p.modo = modo;
        return Ponto::marcar(DM->Conexao, p);
    }
    qint64 preenchidas()
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM PONTO WHERE ID_FUNCIONARIO = ? AND DATA IS NOT NULL"),
                      {QString::number(funcionario)});
    }

    qint64 funcionario = 0;
    static inline const QTime kOito{8, 0}, kTreze{13, 0};
};

} // namespace

TEST_F(PontoServidor, DuasEstacoesMarcamOMesmoFuncionarioEPreenchemDuasLinhas)
{
    const QList<qint64> ids = previstas();
    auto hora = [&](qint64 id) {
        return banco().ler(QStringLiteral("SELECT HORA FROM PONTO WHERE ID_PONTO = ?"), {id}).hora(QStringLiteral("HORA"));
    };
    // The morning's entry and exit punched at two workstations at once:
    // 08:00 is the entry and 12:00 the exit, whichever is written first.
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch() + 2500;
    auto entrada = agente(QStringLiteral("%1,P,0,08:00:00").arg(funcionario), inicio);
    auto saida = agente(QStringLiteral("%1,P,0,12:00:00").arg(funcionario), inicio);
    EXPECT_TRUE(saidaDe(*entrada).startsWith(QStringLiteral("chave=")));
    EXPECT_TRUE(saidaDe(*saida).startsWith(QStringLiteral("chave=")));
    EXPECT_EQ(hora(ids[0]), kOito);
    EXPECT_EQ(hora(ids[1]), QTime(12, 0));
    // The afternoon's entry passed at two workstations at once: one punch,
    // the other told it repeats it; nothing overwritten.
    QStringList linhas =
        linhasDosAgentes(2, QStringLiteral("marcar"), 1, QStringLiteral("%1,P,0,13:00:00").arg(funcionario));
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("chave=%1 tipo=Entrada").arg(ids[2]), QStringLiteral("repetida")}));
    EXPECT_EQ(linhasDosAgentes(1, QStringLiteral("marcar"), 1, QStringLiteral("%1,P,0,17:00:00").arg(funcionario)),
              QStringList{QStringLiteral("chave=%1 tipo=Saída").arg(ids[3])});
    EXPECT_EQ(preenchidas(), 4);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO STARTING WITH 'Registrou Ponto de ' "
                                    "AND OPERACAO NOT CONTAINING 'Reordenada'")),
              4);
    // Nothing left: both are told the day is done and nothing is written.
    EXPECT_EQ(linhasDosAgentes(2, QStringLiteral("marcar"), 1, QStringLiteral("%1,P,0,18:00:00").arg(funcionario)),
              (QStringList{QStringLiteral("cumpriu"), QStringLiteral("cumpriu")}));
}

TEST_F(PontoServidor, UmaEstacaoSeguraAMarcacaoEAOutraPreencheALinhaSeguinteNasDuasOrdens)
{
    const QList<qint64> ids = previstas();
    // The other workstation fills the first row and holds its transaction;
    // this one punches the exit meanwhile, waits, and fills the second row.
    {
        const qint64 inicio = QDateTime::currentMSecsSinceEpoch() + 1500;
        auto outra = agente(QStringLiteral("%1,P,2500,08:00:00").arg(funcionario), inicio);
        QThread::msleep(static_cast<unsigned long>(inicio + 800 - QDateTime::currentMSecsSinceEpoch()));
        const Ponto::Registro aqui = marcarAqui(QTime(12, 0));
        EXPECT_EQ(saidaDe(*outra), QStringLiteral("chave=%1 tipo=Entrada").arg(ids[0]));
        EXPECT_EQ(aqui.chave, ids[1]);
        EXPECT_EQ(aqui.tipo, QStringLiteral("Saída"));
    }
    // This workstation fills the third row and holds; the other one waits
    // and fills the fourth.
    {
        std::unique_ptr<QProcess> outra;
        Ponto::Registro aqui;
        banco().emTransacao([&] {
            aqui = marcarAqui(kTreze);
            outra = agente(QStringLiteral("%1,P,0,17:00:00").arg(funcionario), QDateTime::currentMSecsSinceEpoch() + 300);
            QThread::msleep(3000);
        });
        EXPECT_EQ(aqui.chave, ids[2]);
        EXPECT_EQ(saidaDe(*outra), QStringLiteral("chave=%1 tipo=Saída").arg(ids[3]));
    }
    EXPECT_EQ(preenchidas(), 4);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(DISTINCT USUARIO) FROM PONTO WHERE DATA IS NOT NULL")), 2);
}

TEST_F(PontoServidor, MarcacoesLivresAoMesmoTempoAlternamEntradaESaida)
{
    // The day's four punches written by four workstations at once, in any
    // order: the kinds follow their time order.
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch() + 2500;
    std::vector<std::unique_ptr<QProcess>> agentes;
    for (const char *hora : {"17:00:00", "08:00:00", "13:00:00", "12:00:00"})
        agentes.push_back(agente(QStringLiteral("%1,L,0,%2").arg(funcionario).arg(QLatin1String(hora)), inicio));
    for (auto &a : agentes)
        EXPECT_TRUE(saidaDe(*a).startsWith(QStringLiteral("chave=")));
    const QList<Linha> gravadas = banco().lerTodas(
        QStringLiteral("SELECT TIPO FROM PONTO WHERE ID_FUNCIONARIO = ? ORDER BY HORA"), {QString::number(funcionario)});
    QString tipos;
    for (const Linha &l : gravadas)
        tipos += l.texto(QStringLiteral("TIPO"));
    EXPECT_EQ(tipos, QStringLiteral("ESES"));
}

// A row of an earlier day past its window: one workstation's daily
// preparation closes it while the other's punch closes it on its way to
// today's rows. Whichever holds its transaction while the other runs, the
// row is closed once, by the first, and the punch fills today's row.
TEST_F(PontoServidor, FaltaDeOutroDiaFechadaUmaVezEntreAPreparacaoEABatidaNasDuasOrdens)
{
    const QList<qint64> ids = previstas();
    auto vencida = [&](int dias) {
        return banco()
            .valor(QStringLiteral("INSERT INTO PONTO (ID_FUNCIONARIO, HORA_DEFINIDA, DATA_DEFINIDA, TIPO) "
                                  "VALUES (?, '12:00:00', ?, 'S') RETURNING ID_PONTO"),
                   {QString::number(funcionario), QDate::currentDate().addDays(-dias)})
            .toLongLong();
    };
    auto fechadaPor = [&](qint64 id) {
        const Linha l = banco().ler(QStringLiteral("SELECT * FROM PONTO WHERE ID_PONTO = ?"), {id});
        EXPECT_EQ(l.texto(QStringLiteral("MARCACAO_AUTO")), QStringLiteral("S"));
        EXPECT_EQ(l.texto(QStringLiteral("OBS")), QString::fromUtf8(Ponto::kObsFalta));
        return l.texto(QStringLiteral("USUARIO"));
    };

    // The other workstation's punch closes it and holds; the preparation
    // here waits and finds it closed.
    {
        const qint64 antiga = vencida(2);
        const qint64 inicio = QDateTime::currentMSecsSinceEpoch() + 1500;
        auto outra = agente(QStringLiteral("%1,P,2500,08:00:00").arg(funcionario), inicio);
        QThread::msleep(static_cast<unsigned long>(inicio + 800 - QDateTime::currentMSecsSinceEpoch()));
        const PontoAutomatico::Resultado r =
            PontoAutomatico::preparar(banco(), QDateTime(QDate::currentDate(), kOito), QStringLiteral("ADMIN"));
        EXPECT_EQ(saidaDe(*outra), QStringLiteral("chave=%1 tipo=Entrada").arg(ids[0]));
        EXPECT_EQ(r.faltas, 0);
        EXPECT_EQ(fechadaPor(antiga), QStringLiteral("AGENTE"));
    }
    // The preparation here closes it and holds; the punch of the morning's
    // exit waits, passes it and fills today's next row.
    {
        const qint64 antiga = vencida(3);
        std::unique_ptr<QProcess> outra;
        PontoAutomatico::Resultado r;
        banco().emTransacao([&] {
            r = PontoAutomatico::preparar(banco(), QDateTime(QDate::currentDate(), kOito), QStringLiteral("ADMIN"));
            outra = agente(QStringLiteral("%1,P,0,12:00:00").arg(funcionario), QDateTime::currentMSecsSinceEpoch() + 300);
            QThread::msleep(3000);
        });
        EXPECT_EQ(r.faltas, 1);
        EXPECT_EQ(saidaDe(*outra), QStringLiteral("chave=%1 tipo=Saída").arg(ids[1]));
        EXPECT_EQ(fechadaPor(antiga), QStringLiteral("ADMIN"));
    }
    EXPECT_EQ(preenchidas(), 2 + 2);
}

// A turn that begins at midnight, its entry punched at 23:55 on one
// workstation while another prepares the next day: whichever holds its
// transaction while the other runs, the next day's rows are written once
// and the punch fills the turn's entry.
TEST_F(PontoServidor, EntradaAntesDaMeiaNoiteEAPreparacaoDoDiaSeguinteNasDuasOrdens)
{
    banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET SOLICITA_PONTO = 'S', SOLICITA_PONTO_SAB = 'S', "
                                    "SOLICITA_PONTO_DOM = 'S', TURNO_1_ENT = '00:00:00', TURNO_1_SAI = '08:00:00' "
                                    "WHERE ID_FUNCIONARIO = ?"),
                     {funcionario});
    const QDate hoje = QDate::currentDate(), amanha = hoje.addDays(1);
    const QDateTime meiaNoite(amanha, QTime(0, 0, 5));
    // Today's turn done; tomorrow not prepared.
    auto diaFeito = [&] {
        banco().executar(QStringLiteral("DELETE FROM PONTO"));
        for (const auto &[hora, tipo] : {std::pair{QTime(0, 0), "E"}, std::pair{QTime(8, 0), "S"}})
            banco().executar(QStringLiteral("INSERT INTO PONTO (ID_FUNCIONARIO, HORA_DEFINIDA, DATA_DEFINIDA, TIPO, DATA, "
                                            "HORA, USUARIO, MARCACAO_AUTO, ABONADO) VALUES (?, ?, ?, ?, ?, ?, 'ADMIN', "
                                            "'N', 'N')"),
                             {QString::number(funcionario), hora, hoje, QString::fromLatin1(tipo), hoje, hora});
    };
    // Tomorrow's rows: written once, the entry punched at 23:55 by the other workstation.
    auto esperarAmanha = [&](const QString &saida) {
        const QList<Linha> l = banco().lerTodas(
            QStringLiteral("SELECT ID_PONTO, TIPO, DATA, HORA, USUARIO FROM PONTO WHERE DATA_DEFINIDA = ? ORDER BY ID_PONTO"),
            {amanha});
        ASSERT_EQ(l.size(), 2);
        EXPECT_EQ(saida, QStringLiteral("chave=%1 tipo=Entrada").arg(l[0].inteiro(QStringLiteral("ID_PONTO"))));
        EXPECT_EQ(l[0].data(QStringLiteral("DATA")), hoje);
        EXPECT_EQ(l[0].hora(QStringLiteral("HORA")), QTime(23, 55));
        EXPECT_EQ(l[0].texto(QStringLiteral("USUARIO")), QStringLiteral("AGENTE"));
        EXPECT_TRUE(l[1].nulo(QStringLiteral("DATA")));
    };

    // The punch prepares tomorrow and holds; the preparation here waits and
    // finds it done.
    {
        diaFeito();
        const qint64 inicio = QDateTime::currentMSecsSinceEpoch() + 1500;
        auto outra = agente(QStringLiteral("%1,P,2500,23:55:00").arg(funcionario), inicio);
        QThread::msleep(static_cast<unsigned long>(inicio + 800 - QDateTime::currentMSecsSinceEpoch()));
        const PontoAutomatico::Resultado r = PontoAutomatico::preparar(banco(), meiaNoite, QStringLiteral("ADMIN"));
        EXPECT_EQ(r.previstas, 0);
        esperarAmanha(saidaDe(*outra));
    }
    // The preparation here writes tomorrow and holds; the punch waits and
    // fills the entry it wrote.
    {
        diaFeito();
        std::unique_ptr<QProcess> outra;
        PontoAutomatico::Resultado r;
        banco().emTransacao([&] {
            r = PontoAutomatico::preparar(banco(), meiaNoite, QStringLiteral("ADMIN"));
            outra = agente(QStringLiteral("%1,P,0,23:55:00").arg(funcionario), QDateTime::currentMSecsSinceEpoch() + 300);
            QThread::msleep(3000);
        });
        EXPECT_EQ(r.previstas, 2);
        esperarAmanha(saidaDe(*outra));
    }
}
