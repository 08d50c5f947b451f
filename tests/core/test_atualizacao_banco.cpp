// The upgrade of a database made by an earlier version: what it applies,
// that the result is the definition of database/, that a second run
// changes nothing, what it refuses, and the tool of scripts/upgrade-db.
#include "core/AtualizacaoBanco.h"
#include "core/CadastroUsuario.h"
#include "core/BancoAnterior.h"
#include "core/DefinicaoBanco.h"
#include "core/Diarias.h"
#include "stays/CalculoEstadia.h"
#include "support/BancoTeste.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

using BancoAnterior::Versao;

namespace {

class AtualizacaoBancoTeste : public BancoTeste {};

QStringList tabelasDoBanco(ConexaoBanco &c)
{
    QStringList r;
    for (const Linha &l : c.lerTodas(QStringLiteral("SELECT RDB$RELATION_NAME AS T FROM RDB$RELATIONS "
                                                    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL")))
        r << l.texto(QStringLiteral("T"));
    r.sort();
    return r;
}

struct Saida {
    int codigo = -1;
    QString out, err;
};

// scripts/upgrade-db with the tool this build made.
Saida rodarScript(const QString &banco)
{
    QProcess p;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("ZV_ATUALIZADOR"), QStringLiteral(ZV_ATUALIZADOR_TESTE));
    p.setProcessEnvironment(amb);
    p.start(QStringLiteral(ZV_RAIZ_FONTES "/scripts/upgrade-db"), {banco});
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// The template is the definition: nothing to apply, every table known.
TEST_F(AtualizacaoBancoTeste, DefinicaoAtualEhReconhecida)
{
    const AtualizacaoBanco::Diagnostico d = AtualizacaoBanco::diagnosticar(banco());
    EXPECT_TRUE(d.doSistema);
    EXPECT_EQ(d.script, AtualizacaoBanco::kScript);
    EXPECT_EQ(d.pendentes, QStringList());
    EXPECT_TRUE(d.atual());
    QStringList esperadas = AtualizacaoBanco::tabelas();
    esperadas.sort();
    EXPECT_EQ(tabelasDoBanco(banco()), esperadas) << "uma tabela nova da definição pede o seu passo na atualização";
    EXPECT_NO_THROW(AtualizacaoBanco::verificarAtual(banco()));
    // The definition the program carries makes the template's database.
    const DefinicaoBanco::Diferencas dif =
        DefinicaoBanco::comparar(DefinicaoBanco::desteSistema(), DefinicaoBanco::ler(banco()));
    EXPECT_TRUE(dif.vazia()) << dif.texto().toStdString();
    EXPECT_NO_THROW(AtualizacaoBanco::verificarDefinicao(banco()));
}

// A database of this version with part of its definition gone (dropped by
// hand, a damaged copy) or of a later program: the steps have nothing to
// apply, and the upgrade refuses it naming what differs; the database is
// left as it was.
TEST_F(AtualizacaoBancoTeste, BancoSemPartesDaDefinicaoOuMaisNovoEhRecusadoDizendoOQue)
{
    const QString maisNova = QString(u8"O banco de dados é de uma versão mais nova (Script 114) que a deste "
                                     u8"programa, que trabalha com o Script 113: atualize o programa antes de usá-lo.");
    const QString definicao = QString(u8"O banco de dados não tem a definição desta versão do sistema: ");
    const QString fim = QString(u8".\nNada foi alterado. Esta atualização não cria o que falta nem remove o que sobra: "
                                u8"use um backup íntegro deste banco ou procure o suporte.\n");
    struct Caso {
        const char *nome;
        QStringList mudar;
        QString erro;    // what the tool writes (before "Detalhes:")
        QString detalhe; // part of the details
    } casos[] = {
        {"colunas", {"ALTER TABLE UH DROP RAMAL", "ALTER TABLE CLIENTE DROP EMAIL"},
         definicao + QString(u8"falta a coluna CLIENTE.EMAIL; falta a coluna UH.RAMAL") + fim, "falta a coluna UH.RAMAL\n"},
        {"coluna do log", {"ALTER TABLE LOG DROP DEPOIS"}, definicao + QString(u8"falta a coluna LOG.DEPOIS") + fim,
         "falta a coluna LOG.DEPOIS\n  definição: 261/1/"},
        {"índice", {"DROP INDEX IDX_ONLINE_USUARIO_MAQUINA"},
         definicao + QString(u8"falta o índice IDX_ONLINE_USUARIO_MAQUINA") + fim, "ONLINE u=0 d=0 [USUARIO,MAQUINA]"},
        {"gatilho", {"DROP TRIGGER LEMBRETE_BI"}, definicao + QString(u8"falta o gatilho LEMBRETE_BI") + fim,
         "falta o gatilho LEMBRETE_BI"},
        {"índice a mais e coluna diferente",
         {"CREATE INDEX IX_CLIENTE_NOME_NOVO ON CLIENTE (NOME)", "ALTER TABLE UH ALTER RAMAL TYPE VARCHAR(20)"},
         definicao + QString(u8"a coluna UH.RAMAL é diferente; tem a mais o índice IX_CLIENTE_NOME_NOVO") + fim,
         "a coluna UH.RAMAL é diferente\n  definição: 37/0/40/10/"},
        {"script mais novo", {"UPDATE PARAMETROS SET SCRIPT = 114"}, maisNova + QString(u8"\nNada foi alterado.\n"), {}},
    };
    QStringList caminhos;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString sub = pasta() + QLatin1Char('/') + QString::number(caminhos.size());
        QDir().mkpath(sub);
        const QString caminho = copiarBancoModelo(sub);
        caminhos << caminho;
        {
            ConexaoBanco c(QStringLiteral("Alterado"), caminho);
            c.conectar();
            for (const QString &sql : caso.mudar)
                c.emTransacao([&] { c.executar(sql); });
            c.desconectar();
        }
        const DefinicaoBanco::Definicao antes = DefinicaoBanco::ler(caminho);
        QStringList saida, erro;
        const int codigo = AtualizacaoBanco::executarFerramenta(
            caminho, [&](const QString &l) { saida << l; }, [&](const QString &l) { erro << l; });
        EXPECT_EQ(codigo, 1);
        EXPECT_EQ(saida.join('\n').toStdString(), ("Banco: " + caminho).toStdString());
        ASSERT_FALSE(erro.isEmpty());
        EXPECT_EQ((erro.first() + "\n").toStdString(), caso.erro.toStdString());
        if (!caso.detalhe.isEmpty()) {
            ASSERT_EQ(erro.size(), 2);
            EXPECT_TRUE(erro.last().startsWith(u8"Detalhes: Diferenças da definição desta versão do sistema:\n"));
            EXPECT_TRUE(erro.last().contains(caso.detalhe)) << erro.last().toStdString();
        }
        EXPECT_TRUE(DefinicaoBanco::ler(caminho) == antes);
    }
    // The script says the same and ends with an error.
    const QString caminho = caminhos.first();
    const Saida s = rodarScript(caminho);
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.out.toStdString(), ("Banco: " + caminho + "\n").toStdString());
    EXPECT_TRUE(s.err.startsWith(casos[0].erro + QString(u8"Detalhes: Diferenças da definição desta versão do sistema:\n")))
        << s.err.toStdString();
}

// The logins the records of an earlier version still carry (the log, the
// shifts, every column that keeps who did something) were given once, also
// when no user has them now: the upgrade keeps them, and a new user never
// takes one, nor the work it signed.
TEST_F(AtualizacaoBancoTeste, LoginsQueOsRegistrosGuardamNuncaVaoParaUmNovoUsuario)
{
    const QString caminho = BancoAnterior::criar(pasta(), Versao::EntregaSemEstacao, QStringLiteral("logins.fdb"));
    ConexaoBanco c(QStringLiteral("Anterior"), caminho);
    c.conectar();
    c.emTransacao([&] {
        c.executar(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES ('MARIA', '1')"));
        c.executar(QStringLiteral("INSERT INTO LOG (USUARIO, OPERACAO) VALUES ('MARIA', 'Abriu o Caixa')"));
        c.executar(QStringLiteral("INSERT INTO CAIXA (USUARIO, ATUAL, DATA_ABERT) VALUES ('MARIA', 300, '2026-01-05')"));
        c.executar(QStringLiteral("UPDATE USUARIO SET LOGIN = 'MARIA.S' WHERE LOGIN = 'MARIA'"));
        // Users whose rows went, each left in one column only.
        c.executar(QStringLiteral("INSERT INTO CHAT (ID_USUARIO_ENVIO, ID_USUARIO_RECEB, MENSAGEM) "
                                  "VALUES ('ADMIN', 'ANA', 'BOM DIA')"));
        c.executar(QStringLiteral("INSERT INTO RET_CAIXA (VALOR, USUARIO) VALUES (10, 'BETO')"));
        c.executar(QStringLiteral("INSERT INTO WALK_IN (ID_CLIENTE, ID_UH, DATA_ENTRADA, USUARIO_ENTRADA) "
                                  "VALUES (1, 1, '2026-01-05', 'CAIO')"));
    });
    AtualizacaoBanco::atualizar(c);
    for (const char *login : {"MARIA", "ANA", "BETO", "CAIO"}) {
        SCOPED_TRACE(login);
        const CadUsu::Resultado r =
            CadUsu::confirmar(c, QStringLiteral("N_U"), 0, {}, QString::fromLatin1(login), "1", "1");
        EXPECT_FALSE(r.salvo);
        EXPECT_EQ(r.mensagem.toStdString(), std::string("Usuário Já Cadastrado!"));
        // Nor does a user renamed take it.
        const qint64 mariaS = c.valor(QStringLiteral("SELECT ID_USUARIO FROM USUARIO WHERE LOGIN = 'MARIA.S'")).toLongLong();
        EXPECT_FALSE(CadUsu::confirmar(c, QStringLiteral("A_U"), mariaS, QStringLiteral("MARIA.S"),
                                       QString::fromLatin1(login), "1", "1")
                         .salvo);
    }
    EXPECT_EQ(c.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE LOGIN IN ('MARIA', 'ANA', 'BETO', 'CAIO')"))
                  .toInt(),
              0);
    // A login no record carries is given.
    EXPECT_TRUE(CadUsu::confirmar(c, QStringLiteral("N_U"), 0, {}, QStringLiteral("NOVA"), "1", "1").salvo);
    c.desconectar();
}

// A database of each earlier version becomes the definition, keeps its rows,
// and a second run applies nothing.
TEST_F(AtualizacaoBancoTeste, BancoAnteriorFicaIgualADefinicaoEUmaSegundaVezNadaMuda)
{
    const DefinicaoBanco::Definicao definicao = DefinicaoBanco::ler(banco());
    struct Caso {
        Versao versao;
        const char *nome;
        QStringList notas; // parts of what the run reports
    } casos[] = {
        {Versao::Primeira, "primeira.fdb",
         {"Aplicado: chave PADRAO_ITEM.ID_PADRAO_ITEM: 2 linha(s) numerada(s)",
          "Aplicado: um registro por dia de lançamento das diárias (UNQ_ATUALIZACAO_DATA): 1 dia(s) repetido(s) "
          "removido(s)",
          "Aplicado: tabela ENTREGA_FISCAL", "Aplicado: coluna NOTA.DEPOSITO",
          "Aplicado: consumos de contas encerradas concluídos fora da fila de pedidos: 1 linha(s)"}},
        {Versao::EntregaSemEstacao, "entrega.fdb",
         {"Aplicado: regra CK_ENTREGA_FISCAL_DESTINO", "Aplicado: coluna ENTREGA_FISCAL.SITUACAO",
          "Aplicado: regra CK_ENTREGA_FISCAL_SITUACAO", "Aplicado: coluna CHECK_IN.PDV_DAV",
          "Aplicado: tabela DAV_LIBERADO", "Aplicado: índice IDX_PONTO_FUNC_DEFINIDA",
          "Aplicado: coluna OCUPACAO.INCLUIDA", "Aplicado: coluna CHECK_IN.PASTA_PDV_DAV",
          "Aplicado: coluna DAV_LIBERADO.LIBERADO_NO_COMPUTADOR", "Aplicado: coluna WALK_IN.ULTIMO_LANCAMENTO",
          "Aplicado: coluna PONTO.DATA_PREVISTA"}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString caminho = BancoAnterior::criar(pasta(), caso.versao, QString::fromLatin1(caso.nome));
        ASSERT_NE(DefinicaoBanco::ler(caminho), definicao);
        ConexaoBanco c(QStringLiteral("Anterior"), caminho);
        c.conectar();
        EXPECT_FALSE(AtualizacaoBanco::diagnosticar(c).atual());
        EXPECT_THROW(AtualizacaoBanco::verificarAtual(c), AtualizacaoBanco::ErroAtualizacao);

        QStringList linhas;
        const QStringList aplicados = AtualizacaoBanco::atualizar(c, [&](const QString &l) { linhas << l; });
        EXPECT_EQ(linhas.size(), aplicados.size());
        for (const QString &nota : caso.notas)
            EXPECT_TRUE(linhas.contains(nota)) << nota.toStdString() << "\n" << linhas.join('\n').toStdString();
        EXPECT_TRUE(AtualizacaoBanco::diagnosticar(c).atual());
        EXPECT_NO_THROW(AtualizacaoBanco::verificarAtual(c));

        // The rows of that version, as the current program reads them.
        EXPECT_EQ(c.ler(QStringLiteral("SELECT DEPOSITO FROM NOTA WHERE ID_NOTA = 900"))
                      .dinheiro(QStringLiteral("DEPOSITO"))
                      .formatado()
                      .toStdString(),
                  "0,00");
        QStringList concluidos;
        for (const Linha &l : c.lerTodas(QStringLiteral("SELECT ID_CONSUMO, CONCLUIDO FROM CONSUMO "
                                                        "WHERE ID_CONSUMO >= 905 ORDER BY 1")))
            concluidos << l.texto("ID_CONSUMO") + "|" + l.texto("CONCLUIDO");
        // The ended account's drink is concluded; its dish in the queue and
        // the open account's drink are not.
        EXPECT_EQ(concluidos, (QStringList{"905|S", "906|N", "907|N"}));
        // Every user's login is kept as theirs: no other user can take it.
        EXPECT_EQ(c.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO U WHERE NOT EXISTS (SELECT 1 FROM "
                                         "USUARIO_LOGIN L WHERE L.LOGIN = U.LOGIN AND L.ID_USUARIO = U.ID_USUARIO)"))
                      .toInt(),
                  0);
        EXPECT_GT(c.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO_LOGIN")).toInt(), 0);
        if (caso.versao == Versao::Primeira) {
            EXPECT_EQ(c.valor(QStringLiteral("SELECT COUNT(*) FROM ATUALIZACAO WHERE DATA = '2026-01-05'")).toInt(), 1);
            EXPECT_EQ(c.valor(QStringLiteral("SELECT COUNT(DISTINCT ID_PADRAO_ITEM) FROM PADRAO_ITEM")).toInt(), 2);
            // New rows get their key from the generator, after the numbered ones.
            c.executar(QStringLiteral("INSERT INTO PADRAO_ITEM (ID_TIPO_UH, ID_ITEM, QTD) VALUES (1, 8, 1)"));
            EXPECT_EQ(c.valor(QStringLiteral("SELECT MAX(ID_PADRAO_ITEM) FROM PADRAO_ITEM")).toInt(), 3);
            c.executar(QStringLiteral("DELETE FROM PADRAO_ITEM WHERE ID_ITEM = 8"));
            c.executar(QStringLiteral("SET GENERATOR GEN_ID_PADRAO_ITEM TO 2"));
        } else {
            const Linha e = c.ler(QStringLiteral("SELECT DESTINO, DOCUMENTO, SITUACAO FROM ENTREGA_FISCAL"));
            EXPECT_EQ(e.texto("DESTINO") + "|" + e.texto("DOCUMENTO") + "|" + e.texto("SITUACAO"), "PDV|31|");
            // The coupons of the fiscal routines and their states are accepted now.
            c.emTransacao([&] {
                c.executar(QStringLiteral("INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DESTINO, DOCUMENTO, SITUACAO, "
                                          "SERIE) VALUES (6, 'ECF', 4, 'N', 'SIM0001')"));
            });
            c.executar(QStringLiteral("DELETE FROM ENTREGA_FISCAL WHERE DESTINO = 'ECF'"));
        }
        // Again: nothing to apply, nothing changed.
        EXPECT_EQ(AtualizacaoBanco::atualizar(c), QStringList());
        c.desconectar();
        const DefinicaoBanco::Diferencas d = DefinicaoBanco::comparar(definicao, DefinicaoBanco::ler(caminho));
        EXPECT_TRUE(d.vazia()) << d.texto().toStdString();
    }
}

// The nights an open stay holds when its database is upgraded stay charged:
// in the earlier version a night dated on or after the departure's day may
// have been added by hand, and the first check-out after the upgrade keeps
// it. A night the desk deleted on a day the postings had reached stays
// deleted. The nights of closed stays are left as they were.
TEST_F(AtualizacaoBancoTeste, NoitesDasEntradasAbertasContinuamCobradas)
{
    const QString caminho = BancoAnterior::criar(pasta(), Versao::EntregaSemEstacao, QStringLiteral("noites.fdb"));
    ConexaoBanco c(QStringLiteral("Anterior"), caminho);
    c.conectar();
    const QDate saida(2026, 3, 12);
    const auto estadia = [&](const char *baixa, int chegada, const QList<int> &noites) {
        const qint64 id = c.valor(QStringLiteral("INSERT INTO WALK_IN (DATA_ENTRADA, HORA_ENTRADA, ID_CLIENTE, ID_UH, "
                                                 "QTD_ADULTOS, VALOR_DIARIA, BAIXA, EXCLUIDO) VALUES (?, '14:00', 1, 1, "
                                                 "2, 200, ?, 'N') RETURNING ID_WALK_IN"),
                                  {saida.addDays(chegada), QString::fromLatin1(baixa)})
                              .toLongLong();
        for (const int d : noites)
            c.executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, 200, 2)"),
                       {id, saida.addDays(d)});
        return id;
    };
    qint64 aberta = 0, fechada = 0, excluida = 0;
    c.emTransacao([&] {
        // Posted every day up to yesterday.
        c.executar(QStringLiteral("DELETE FROM ATUALIZACAO"));
        for (int d = -4; d <= -1; ++d)
            c.executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES (?)"), {saida.addDays(d)});
        aberta = estadia("N", -2, {-2, -1, 0, 1}); // two nights stayed, the departure's day and the one after
        fechada = estadia("S", -2, {-2, -1});
        excluida = estadia("N", -3, {-3, -1}); // the night of the day before yesterday deleted by the desk
    });

    const QStringList aplicados = AtualizacaoBanco::atualizar(c);
    EXPECT_TRUE(aplicados.contains(QStringLiteral("coluna OCUPACAO.INCLUIDA: 6 diária(s) de entradas abertas mantida(s)")))
        << aplicados.join('\n').toStdString();
    EXPECT_TRUE(aplicados.contains(QStringLiteral("coluna WALK_IN.ULTIMO_LANCAMENTO: 2 entrada(s) aberta(s) com as "
                                                  "diárias lançadas até o último lançamento")))
        << aplicados.join('\n').toStdString();
    EXPECT_TRUE(AtualizacaoBanco::diagnosticar(c).atual());

    // The check-out on the departure's day charges the four nights.
    const CalculoEstadia::NoitesCobradas n = CalculoEstadia::noitesCobradas(c, aberta, saida);
    EXPECT_EQ(n.quantidade, 4);
    EXPECT_EQ(n.total.formatado(), QStringLiteral("800,00"));
    EXPECT_TRUE(n.naoCobradas.isEmpty());
    // The night deleted does not come back, neither at the check-out nor
    // with the next posting.
    const CalculoEstadia::NoitesCobradas semExcluida = CalculoEstadia::noitesCobradas(c, excluida, saida);
    EXPECT_EQ(semExcluida.quantidade, 2);
    EXPECT_TRUE(semExcluida.aLancar.isEmpty());
    EXPECT_EQ(Diarias::lancar(c, saida).noites, 0);
    EXPECT_EQ(c.valor(QStringLiteral("SELECT LIST(DATA, '|') FROM (SELECT DATA FROM OCUPACAO WHERE ID_ENTRADA = ? "
                                     "ORDER BY DATA)"),
                      {excluida})
                  .toString(),
              QStringLiteral("2026-03-09|2026-03-11"));
    EXPECT_EQ(c.valor(QStringLiteral("SELECT COUNT(*) FROM OCUPACAO WHERE ID_ENTRADA = ? AND INCLUIDA IS NOT NULL"),
                      {fechada})
                  .toInt(),
              0);
    c.desconectar();
}

// The time clock's rows of an earlier version get the day of their expected
// moment by the rule that version judged them with: an exit expected
// earlier in the day than the entry written just before it for the same
// employee and day goes to the next day.
TEST_F(AtualizacaoBancoTeste, MarcacoesDePontoGanhamODiaEmQueSaoEsperadas)
{
    const QString caminho = BancoAnterior::criar(pasta(), Versao::EntregaSemEstacao, QStringLiteral("ponto.fdb"));
    ConexaoBanco c(QStringLiteral("Anterior"), caminho);
    c.conectar();
    const QDate d(2026, 3, 10), d1 = d.addDays(1);
    struct Marcada {
        const char *funcionario;
        QDate dia;
        QTime hora;
        const char *tipo;
        QDate previsto;
    };
    const QList<Marcada> linhas{
        // 08:00-12:00 and 22:00-06:00, typed in that order
        {"1", d, QTime(8, 0), "E", d},   {"1", d, QTime(12, 0), "S", d},  {"1", d, QTime(22, 0), "E", d},
        {"1", d, QTime(6, 0), "S", d1},  {"1", d1, QTime(8, 0), "E", d1}, {"1", d1, QTime(12, 0), "S", d1},
        // 08:00-00:00
        {"2", d, QTime(8, 0), "E", d},   {"2", d, QTime(0, 0), "S", d1},
        // free punches
        {"3", d, QTime(0, 0), "E", d},   {"3", d, QTime(0, 0), "S", d},
    };
    QList<qint64> ids;
    c.emTransacao([&] {
        for (const Marcada &l : linhas)
            ids << c.valor(QStringLiteral("INSERT INTO PONTO (ID_FUNCIONARIO, DATA_DEFINIDA, HORA_DEFINIDA, TIPO) "
                                          "VALUES (?, ?, ?, ?) RETURNING ID_PONTO"),
                           {QString::fromLatin1(l.funcionario), l.dia, l.hora, QString::fromLatin1(l.tipo)})
                       .toLongLong();
    });

    const QStringList aplicados = AtualizacaoBanco::atualizar(c);
    EXPECT_TRUE(aplicados.contains(QStringLiteral("coluna PONTO.DATA_PREVISTA: 10 marcação(ões) de ponto com o seu "
                                                  "dia previsto")))
        << aplicados.join('\n').toStdString();
    for (int i = 0; i < linhas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.ler(QStringLiteral("SELECT DATA_PREVISTA FROM PONTO WHERE ID_PONTO = ?"), {ids[i]})
                      .data(QStringLiteral("DATA_PREVISTA")),
                  linhas[i].previsto);
    }
    c.desconectar();
}

// Values the earlier version allowed twice and the definition keeps unique:
// the run stops at that step and names them; what came before stays
// applied, and once they are told apart the next run goes on from there.
// The cases are in the order of their steps, all in one database.
TEST_F(AtualizacaoBancoTeste, ValoresRepetidosParamNoPassoDelesEDizemQuais)
{
    struct Caso {
        const char *passo;
        QStringList repetir; // rows that repeat a now-unique value
        QString mensagem;    // what the run says
        QString corrigir;
    } casos[] = {
        {"login único dos usuários (UNQ_USUARIO_LOGIN)",
         {"INSERT INTO USUARIO (LOGIN, SENHA) VALUES ('MARIA', '1')",
          "INSERT INTO USUARIO (LOGIN, SENHA) VALUES ('MARIA', '2')"},
         u8"A atualização parou em: login único dos usuários (UNQ_USUARIO_LOGIN).\nA tabela USUARIO tem valores "
         u8"repetidos que agora devem ser únicos: \"MARIA\" (2 vezes). Altere-os e repita a atualização.",
         "UPDATE USUARIO SET LOGIN = 'MARIA.S' WHERE SENHA = '2'"},
        {"uma reserva por UH e dia (IX_RESERVA_UH_UH_DATA)",
         {"INSERT INTO RESERVA_UH (ID_RESERVA, DATA_ENTRADA, ID_UH) VALUES (1, '2026-02-03', 4)",
          "INSERT INTO RESERVA_UH (ID_RESERVA, DATA_ENTRADA, ID_UH) VALUES (2, '2026-02-03', 4)"},
         u8"A atualização parou em: uma reserva por UH e dia (IX_RESERVA_UH_UH_DATA).\nA tabela RESERVA_UH tem "
         u8"valores repetidos que agora devem ser únicos: \"4 em 03/02/2026\" (2 vezes). Altere-os e repita a "
         u8"atualização.",
         "DELETE FROM RESERVA_UH WHERE ID_RESERVA = 2"},
        {"documento único dos clientes (UX_CLIENTE_DOCUMENTO)",
         {"INSERT INTO CLIENTE (NOME, CNPJ_CPF) VALUES ('ANA', '123.456.789-09')",
          "INSERT INTO CLIENTE (NOME, CNPJ_CPF) VALUES ('ANA S', '12345678909')"},
         u8"A atualização parou em: documento único dos clientes (UX_CLIENTE_DOCUMENTO).\nA tabela CLIENTE tem "
         u8"valores repetidos que agora devem ser únicos: \"12345678909\" (2 vezes). Altere-os e repita a "
         u8"atualização.",
         "UPDATE CLIENTE SET CNPJ_CPF = NULL WHERE NOME = 'ANA S'"},
    };
    const QString caminho = BancoAnterior::criar(pasta(), Versao::Primeira, QStringLiteral("repetidos.fdb"));
    ConexaoBanco c(QStringLiteral("Anterior"), caminho);
    c.conectar();
    c.emTransacao([&] {
        for (const Caso &caso : casos)
            for (const QString &sql : caso.repetir)
                c.executar(sql);
    });
    QStringList corrigidos = {QStringLiteral("chave PADRAO_ITEM.ID_PADRAO_ITEM")};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.passo);
        try {
            AtualizacaoBanco::atualizar(c);
            ADD_FAILURE() << "devia parar";
        } catch (const AtualizacaoBanco::ErroAtualizacao &e) {
            EXPECT_EQ(e.motivo(), AtualizacaoBanco::ErroAtualizacao::Motivo::PassoFalhou);
            EXPECT_EQ(e.texto().toStdString(), caso.mensagem.toStdString());
        }
        const QStringList pendentes = AtualizacaoBanco::diagnosticar(c).pendentes;
        EXPECT_TRUE(pendentes.contains(QString::fromUtf8(caso.passo)));
        for (const QString &antes : corrigidos)
            EXPECT_FALSE(pendentes.contains(antes)) << "os passos anteriores ficam aplicados: " << antes.toStdString();
        c.emTransacao([&] { c.executar(caso.corrigir); });
        corrigidos << QString::fromUtf8(caso.passo);
    }
    EXPECT_FALSE(AtualizacaoBanco::atualizar(c).isEmpty());
    EXPECT_TRUE(AtualizacaoBanco::diagnosticar(c).atual());
    c.desconectar();
}

// Another program's database and one older than this program upgrades are
// refused before anything is written to them.
TEST_F(AtualizacaoBancoTeste, RecusaBancoDeOutroProgramaOuDeScriptAnterior)
{
    prepararCompanheiros();
    const QString outro = DM->ConexaoPDV.caminho();
    {
        ConexaoBanco c(QStringLiteral("Outro"), outro);
        c.conectar();
        c.emTransacao([&] { c.executar(QStringLiteral("CREATE TABLE PARAMETROS (ID INTEGER, NOME VARCHAR(20))")); });
        c.emTransacao([&] { c.executar(QStringLiteral("INSERT INTO PARAMETROS VALUES (1, 'LOJA')")); });
        c.desconectar();
    }
    const QString antigo = BancoAnterior::criar(pasta(), Versao::Primeira, QStringLiteral("antigo.fdb"));
    {
        ConexaoBanco c(QStringLiteral("Antigo"), antigo);
        c.conectar();
        c.emTransacao([&] { c.executar(QStringLiteral("UPDATE PARAMETROS SET SCRIPT = 112")); });
        c.desconectar();
    }
    using M = AtualizacaoBanco::ErroAtualizacao::Motivo;
    struct Caso {
        QString banco;
        M motivo;
        QString inicio;
    } casos[] = {
        {outro, M::NaoEhDoSistema,
         u8"O banco de dados não é deste sistema: faltam 59 das 61 tabelas do sistema (USUARIO, LOG, ONLINE, "
         u8"ATUALIZACAO, ANULACAO e outras)."},
        {antigo, M::VersaoAnterior,
         u8"O banco de dados é de uma versão anterior (Script 112) que este programa não atualiza: ele trabalha com "
         u8"o Script 113."},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.banco.toStdString());
        const DefinicaoBanco::Definicao antes = DefinicaoBanco::ler(caso.banco);
        ConexaoBanco c(QStringLiteral("Recusado"), caso.banco);
        c.conectar();
        try {
            AtualizacaoBanco::atualizar(c);
            ADD_FAILURE() << "devia recusar";
        } catch (const AtualizacaoBanco::ErroAtualizacao &e) {
            EXPECT_EQ(e.motivo(), caso.motivo);
            EXPECT_EQ(e.texto().toStdString(), caso.inicio.toStdString());
            if (caso.motivo == M::NaoEhDoSistema)
                EXPECT_TRUE(e.detalhe().startsWith("Tabelas que faltam: USUARIO, LOG, ONLINE,"))
                    << e.detalhe().toStdString();
        }
        c.desconectar();
        EXPECT_TRUE(DefinicaoBanco::ler(caso.banco) == antes);
    }
}

// scripts/upgrade-db, run twice on a database of the first version, then on
// another program's database.
TEST_F(AtualizacaoBancoTeste, ScriptAtualizaUmaVezEDizOQueFez)
{
    const QString caminho = BancoAnterior::criar(pasta(), Versao::Primeira, QStringLiteral("script.fdb"));

    Saida s = rodarScript(caminho);
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.err.isEmpty()) << s.err.toStdString();
    QStringList linhas = s.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas.first().toStdString(), ("Banco: " + caminho).toStdString());
    const QStringList aplicados = linhas.filter(QRegularExpression("^Aplicado: "));
    EXPECT_GT(aplicados.size(), 30);
    EXPECT_TRUE(aplicados.contains(u8"Aplicado: tabela ENTREGA_FISCAL"));
    EXPECT_TRUE(aplicados.contains(u8"Aplicado: login único dos usuários (UNQ_USUARIO_LOGIN)"));
    EXPECT_EQ(linhas.last().toStdString(),
              QString(u8"Banco atualizado: %1 alteração(ões) aplicada(s).").arg(aplicados.size()).toStdString());
    const DefinicaoBanco::Diferencas d = DefinicaoBanco::comparar(DefinicaoBanco::ler(banco()), DefinicaoBanco::ler(caminho));
    EXPECT_TRUE(d.vazia()) << d.texto().toStdString();

    s = rodarScript(caminho);
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out.toStdString(),
              ("Banco: " + caminho + QString(u8"\nO banco já estava atualizado; nada foi alterado.\n")).toStdString());

    prepararCompanheiros();
    s = rodarScript(DM->ConexaoPDV.caminho());
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.startsWith(u8"O banco de dados não é deste sistema: faltam 60 das 61 tabelas do sistema "
                                 u8"(PARAMETROS, USUARIO, LOG, ONLINE, ATUALIZACAO e outras).\nNada foi alterado.\n"
                                 u8"Detalhes: Tabelas que faltam: PARAMETROS, USUARIO,"))
        << s.err.toStdString();

    s = rodarScript(pasta() + "/nao-existe.fdb");
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.startsWith(QString(u8"Não foi possível abrir o banco ") + pasta() + "/nao-existe.fdb")) << s.err.toStdString();
}
