// The kitchen queue of the big hotel (scripts/gerar-banco-grande), read as the
// restaurant board reads it every 30 seconds: once over years of accounts
// whose lines are as the program leaves them (those of products outside the
// queue done when the account ended, the dishes done by the kitchen, some
// paid dishes still to make), and once on the same restaurant without that
// history: the same tables, the accounts still open and the dishes still to
// make, nothing else. Both reads must list the same dishes. Prints the time
// of one read of each (median of alternate rounds) and their ratio, and, as
// the yardstick, the raw Firebird client fetching the same query's rows from
// the database with history.
//
//   bench_fila_cozinha [BANCO]
//
// BANCO defaults to $ZV_BANCO_GRANDE, else build/banco-grande/grande.fdb. It
// is copied first; the restaurant without history is a copy of the test
// template (ZV_BANCOS_TESTE) that takes those rows from it.
#include "BancoGrande.h"
#include "ClienteBruto.h"
#include "base/Parametros.h"
#include "base/Sessao.h"
#include "base/UnitDM.h"
#include "restaurant/Mesas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace {

constexpr int kRodadas = 31;

// The rows of `sql` inserted into `tabela` of `destino`, column by column.
void copiarLinhas(ConexaoBanco &origem, ConexaoBanco &destino, const QString &tabela, const QStringList &colunas,
                  const QString &sql)
{
    const QString inserir = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tabela, colunas.join(QStringLiteral(", ")),
                                     QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    const QList<Linha> linhas = origem.lerTodas(sql);
    destino.emTransacao([&] {
        for (const Linha &l : linhas) {
            Valores v;
            for (const QString &c : colunas)
                v.append(l.valor(c));
            destino.executar(inserir, v);
        }
    });
}

// One read of the queue, in milliseconds, and the dishes it listed.
double lerFila(ConexaoBanco &c, std::vector<qint64> *pedidos)
{
    QElapsedTimer t;
    t.start();
    const QList<Mesas::Pedido> fila = Mesas::lerFila(c);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (pedidos) {
        pedidos->clear();
        for (const Mesas::Pedido &p : fila)
            pedidos->push_back(p.id);
    }
    return ms;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString origem = caminhoBancoGrande(argc, argv);
    if (!QFile::exists(origem)) {
        std::cerr << "banco não encontrado: " << origem.toStdString() << " (rode scripts/gerar-banco-grande)\n";
        return 1;
    }
    const QString modelos = qEnvironmentVariable("ZV_BANCOS_TESTE", QStringLiteral(ZV_BANCOS_TESTE));
    if (!QFile::exists(modelos + QStringLiteral("/modelo.fdb"))) {
        std::cerr << "modelo.fdb não encontrado em " << modelos.toStdString() << " (rode o ctest uma vez)\n";
        return 1;
    }
    QTemporaryDir pasta;
    const QString comHistorico = copiarBanco(origem, pasta.path() + QStringLiteral("/grande.fdb"));
    const QString semHistorico = copiarBanco(modelos + QStringLiteral("/modelo.fdb"), pasta.path() + QStringLiteral("/sem-historico.fdb"));

    TDM dm;
    DM = &dm;
    Sessao::atual().login = QStringLiteral("SUPORTE");
    ConexaoBanco &grande = dm.Conexao;
    grande.definirCaminho(comHistorico);
    grande.conectar();
    tParametros().recarregar();
    ConexaoBanco vazio(QStringLiteral("sem_historico"), semHistorico);
    vazio.conectar();

    // The restaurant as it stands tonight: every table, the openings still
    // open or that a table holds or that have a dish still to make, the
    // open accounts' lines and the dishes still to make.
    copiarLinhas(grande, vazio, QStringLiteral("CHECK_IN"),
                 {QStringLiteral("ID_CHECK_IN"), QStringLiteral("DATA_ENTRADA"), QStringLiteral("HORA_ENTRADA"),
                  QStringLiteral("ID_FUNCIONARIO"), QStringLiteral("DATA_SAIDA"), QStringLiteral("HORA_SAIDA"),
                  QStringLiteral("PAG_PARCIAL"), QStringLiteral("ID_MESA")},
                 QStringLiteral("SELECT K.* FROM CHECK_IN K WHERE K.DATA_SAIDA IS NULL "
                                "OR EXISTS (SELECT 1 FROM MESA M WHERE M.ID_CHECK_IN = K.ID_CHECK_IN) "
                                "OR EXISTS (SELECT 1 FROM CONSUMO C WHERE C.ID_CHECK_IN = K.ID_CHECK_IN AND C.CONCLUIDO <> 'S')"));
    copiarLinhas(grande, vazio, QStringLiteral("MESA"),
                 {QStringLiteral("ID_MESA"), QStringLiteral("DESCRICAO"), QStringLiteral("STATUS"), QStringLiteral("CLIENTE"),
                  QStringLiteral("ID_CHECK_IN"), QStringLiteral("AGUARDANDO_PAG")},
                 QStringLiteral("SELECT * FROM MESA"));
    copiarLinhas(grande, vazio, QStringLiteral("CONSUMO"),
                 {QStringLiteral("ID_CONSUMO"), QStringLiteral("ID_PRODUTO"), QStringLiteral("ID_CHECK_IN"), QStringLiteral("QTD"),
                  QStringLiteral("VALOR_UNIT"), QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("VIAGEM"),
                  QStringLiteral("TAXA_EMBALAGEM"), QStringLiteral("OBS"), QStringLiteral("CONCLUIDO")},
                 QStringLiteral("SELECT C.* FROM CONSUMO C JOIN CHECK_IN K ON K.ID_CHECK_IN = C.ID_CHECK_IN "
                                "WHERE K.DATA_SAIDA IS NULL OR C.CONCLUIDO <> 'S'"));
    vazio.executar(QStringLiteral("SET STATISTICS INDEX IX_CONSUMO_FILA"));

    auto contar = [](ConexaoBanco &c, const char *sql) { return c.valor(QString::fromLatin1(sql)).toLongLong(); };
    const qint64 encerradas = contar(grande, "SELECT COUNT(*) FROM CHECK_IN WHERE DATA_SAIDA IS NOT NULL");
    const qint64 linhas = contar(grande, "SELECT COUNT(*) FROM CONSUMO");
    const qint64 foraDaFila = contar(grande, "SELECT COUNT(*) FROM CONSUMO C JOIN CHECK_IN K ON K.ID_CHECK_IN = C.ID_CHECK_IN "
                                             "JOIN PRODUTO P ON P.ID_PRODUTO = C.ID_PRODUTO "
                                             "WHERE K.DATA_SAIDA IS NOT NULL AND P.ORDEM_PEDIDOS <> 'S'");
    const qint64 naoConcluidas = contar(grande, "SELECT COUNT(*) FROM CONSUMO WHERE CONCLUIDO <> 'S'");
    const qint64 linhasSemHistorico = contar(vazio, "SELECT COUNT(*) FROM CONSUMO");

    // Alternate rounds after one read of each, so both run with the engine warm.
    std::vector<qint64> filaCom, filaSem;
    lerFila(grande, &filaCom);
    lerFila(vazio, &filaSem);
    if (filaCom != filaSem || filaCom.empty()) {
        std::cerr << "as duas filas diferem: " << filaCom.size() << " e " << filaSem.size() << " pedidos\n";
        return 1;
    }
    ClienteBruto bruto(comHistorico);
    const std::string sqlFila = Mesas::kSqlFila.toStdString();
    if (bruto.consultar(sqlFila) != long(filaCom.size())) {
        std::cerr << "o cliente bruto não leu a mesma fila\n";
        return 1;
    }
    const auto lerBruto = [&] {
        QElapsedTimer t;
        t.start();
        bruto.consultar(sqlFila);
        return double(t.nsecsElapsed()) / 1e6;
    };
    std::vector<double> com, sem, cru;
    for (int r = 0; r < kRodadas; ++r) {
        com.push_back(lerFila(grande, nullptr));
        sem.push_back(lerFila(vazio, nullptr));
        cru.push_back(lerBruto());
    }
    vazio.desconectar();
    grande.desconectar();
    DM = nullptr;

    const double mCom = mediana(com), mSem = mediana(sem), mCru = mediana(cru);
    std::printf("fila da cozinha (%zu pedidos), uma leitura, mediana de %d\n", filaCom.size(), kRodadas);
    std::printf("  com histórico (%lld contas encerradas, %lld linhas, %lld delas fora da fila em contas encerradas, "
                "%lld não concluídas): %.2f ms\n",
                static_cast<long long>(encerradas), static_cast<long long>(linhas), static_cast<long long>(foraDaFila),
                static_cast<long long>(naoConcluidas), mCom);
    std::printf("  sem histórico (%lld linhas): %.2f ms\n", static_cast<long long>(linhasSemHistorico), mSem);
    std::printf("  razão com / sem histórico: %.2f\n", mSem > 0 ? mCom / mSem : 0.0);
    std::printf("  cliente bruto, mesma consulta com histórico: %.2f ms; razão sistema / cliente bruto: %.2f\n", mCru,
                mCru > 0 ? mCom / mCru : 0.0);
    return 0;
}
