// The upgrade of a database made by an earlier version: what it applies,
// that the result is the definition of database/, that a second run
// changes nothing, what it refuses, and the tool of scripts/upgrade-db.
#include "core/AtualizacaoBanco.h"
#include "base/Sessao.h"
#include "core/CadastroUsuario.h"
#include "core/BancoAnterior.h"
#include "core/DefinicaoBanco.h"
#include "core/Diarias.h"
#include "staff/Ponto.h"
#include "stays/CalculoEstadia.h"
#include "core/Acesso.h"
#include "support/BancoTeste.h"
#include "support/SomenteLeitura.h"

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

// An open ('N') or closed ('S') stay that came `chegada` days after `dia`,
// holding the nights of the days `noites` after `dia`.
qint64 estadia(ConexaoBanco &c, const QDate &dia, const char *baixa, int chegada, const QList<int> &noites)
{
    const qint64 id = c.valor(QStringLiteral("INSERT INTO WALK_IN (DATA_ENTRADA, HORA_ENTRADA, ID_CLIENTE, ID_UH, "
                                             "QTD_ADULTOS, VALOR_DIARIA, BAIXA, EXCLUIDO) VALUES (?, '14:00', 1, 1, "
                                             "2, 200, ?, 'N') RETURNING ID_WALK_IN"),
                              {dia.addDays(chegada), QString::fromLatin1(baixa)})
                          .toLongLong();
    for (const int d : noites)
        c.executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, 200, 2)"),
                   {id, dia.addDays(d)});
    return id;
}

// The nightly posting done every day of the four before `dia`.
void lancadosAteOntem(ConexaoBanco &c, const QDate &dia)
{
    c.executar(QStringLiteral("DELETE FROM ATUALIZACAO"));
    for (int d = -4; d <= -1; ++d)
        c.executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES (?)"), {dia.addDays(d)});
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
// hand, a damaged copy), changed or of a later program: the steps have
// nothing to apply, and the upgrade refuses it naming what differs in words;
// the database is left as it was. What the engine keeps is compared as it
// keeps it: quoted text exactly, a foreign key's target and rules, a
// procedure's parameters; an extra table is one difference. Blanks and
// letter case outside quotes are how a text was written, not what it does:
// such a database is accepted.
TEST_F(AtualizacaoBancoTeste, BancoSemPartesDaDefinicaoOuMaisNovoEhRecusadoDizendoOQue)
{
    const QString maisNova = QString(u8"O banco de dados é de uma versão mais nova (Script 114) que a deste "
                                     u8"programa, que trabalha com o Script 113: atualize o programa antes de usá-lo.");
    const QString definicao = QString(u8"O banco de dados não tem a definição desta versão do sistema: ");
    const QString fim = QString(u8".\nNada foi alterado. Esta atualização não cria o que falta nem remove o que sobra: "
                                u8"use um backup íntegro deste banco ou procure o suporte.\n");
    const QString corpoRanking = banco()
                                     .valor(QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
                                                           "WHERE RDB$PROCEDURE_NAME = 'SP_MEL_RECEPCIONISTAS'"))
                                     .toString();
    const auto destino = [](const char *valores) {
        return QStringList{"ALTER TABLE ENTREGA_FISCAL DROP CONSTRAINT CK_ENTREGA_FISCAL_DESTINO",
                           QStringLiteral("ALTER TABLE ENTREGA_FISCAL ADD CONSTRAINT CK_ENTREGA_FISCAL_DESTINO "
                                          "CHECK (DESTINO IN (%1))")
                               .arg(QString::fromLatin1(valores))};
    };
    const auto chaveDosLogins = [](const char *resto) {
        return QStringList{"INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, CPF) VALUES (1, 'ANA', '529.982.247-25')",
                           "ALTER TABLE USUARIO_LOGIN DROP CONSTRAINT FK_USUARIO_LOGIN_USUARIO",
                           QStringLiteral("ALTER TABLE USUARIO_LOGIN ADD CONSTRAINT FK_USUARIO_LOGIN_USUARIO "
                                          "FOREIGN KEY (ID_USUARIO) %1")
                               .arg(QString::fromLatin1(resto))};
    };
    struct Caso {
        const char *nome;
        QStringList mudar;
        QString erro;    // what the tool writes (before "Detalhes:"); empty: accepted
        QString detalhe; // part of the details
    } casos[] = {
        {"colunas", {"ALTER TABLE UH DROP RAMAL", "ALTER TABLE CLIENTE DROP EMAIL"},
         definicao + QString(u8"falta a coluna CLIENTE.EMAIL; falta a coluna UH.RAMAL") + fim,
         u8"falta a coluna UH.RAMAL\n  definição: tipo: VARCHAR(10) CHARACTER SET UTF8; nulo: aceita"},
        {"coluna do log", {"ALTER TABLE LOG DROP DEPOIS"}, definicao + QString(u8"falta a coluna LOG.DEPOIS") + fim,
         u8"falta a coluna LOG.DEPOIS\n  definição: tipo: BLOB SUB_TYPE TEXT CHARACTER SET UTF8; nulo: aceita"},
        {"índice", {"DROP INDEX IDX_ONLINE_USUARIO_MAQUINA"},
         definicao + QString(u8"falta o índice IDX_ONLINE_USUARIO_MAQUINA") + fim,
         u8"falta o índice IDX_ONLINE_USUARIO_MAQUINA\n  definição: em: ONLINE (USUARIO, MAQUINA); único: não; "
         u8"ordem: crescente; ativo: sim"},
        {"gatilho", {"DROP TRIGGER LEMBRETE_BI"}, definicao + QString(u8"falta o gatilho LEMBRETE_BI") + fim,
         u8"falta o gatilho LEMBRETE_BI\n  definição: tabela: LEMBRETE; momento: antes de inserir; posição: 0; "
         u8"ativo: sim\n  corpo:\n    AS\n    BEGIN\n      IF (NEW.ID_LEMBRETE IS NULL) THEN NEW.ID_LEMBRETE = "
         u8"GEN_ID(GEN_ID_LEMBRETE, 1);\n    END"},
        {"índice a mais e coluna diferente",
         {"CREATE INDEX IX_CLIENTE_NOME_NOVO ON CLIENTE (NOME)", "ALTER TABLE UH ALTER RAMAL TYPE VARCHAR(20)"},
         definicao + QString(u8"a coluna UH.RAMAL é diferente; tem a mais o índice IX_CLIENTE_NOME_NOVO") + fim,
         u8"a coluna UH.RAMAL é diferente\n  tipo na definição: VARCHAR(10) CHARACTER SET UTF8\n  tipo no banco: "
         u8"VARCHAR(20) CHARACTER SET UTF8\ntem a mais o índice IX_CLIENTE_NOME_NOVO\n  banco: em: CLIENTE (NOME); "
         u8"único: não; ordem: crescente; ativo: sim"},
        {"regra em minúsculas", destino("'pdv','nfce','ecf'"),
         definicao + QString(u8"a restrição CK_ENTREGA_FISCAL_DESTINO é diferente") + fim,
         u8"a restrição CK_ENTREGA_FISCAL_DESTINO é diferente\n  regra na definição: CHECK (DESTINO IN ('PDV', "
         u8"'NFCE', 'ECF'))\n  regra no banco: CHECK (DESTINO IN ('pdv','nfce','ecf'))"},
        {"regra com um branco no texto", destino("'P DV', 'NFCE', 'ECF'"),
         definicao + QString(u8"a restrição CK_ENTREGA_FISCAL_DESTINO é diferente") + fim,
         u8"  regra no banco: CHECK (DESTINO IN ('P DV', 'NFCE', 'ECF'))"},
        {"padrão em minúscula", {"ALTER TABLE USUARIO ALTER INCLUI SET DEFAULT 'n'"},
         definicao + QString(u8"a coluna USUARIO.INCLUI é diferente") + fim,
         u8"a coluna USUARIO.INCLUI é diferente\n  padrão na definição: DEFAULT 'N'\n  padrão no banco: DEFAULT 'n'"},
        {"visão com outro texto entre aspas",
         {"CREATE OR ALTER VIEW VW_CONFERENCIA_PS (ID_ITEM, QTD, ID_TIPO_UH, ID_UH) AS "
          "SELECT PP.ID_P_S, PP.QTD, PP.ID_TIPO_UH, CAST(NULL AS INTEGER) FROM PADRAO_PS PP "
          "JOIN PRODUTOS_SERVICOS PS ON PS.ID_P_S = PP.ID_P_S AND PS.EXCLUIDO = 'n' UNION ALL "
          "SELECT PU.ID_PS, PU.QTD, CAST(NULL AS INTEGER), PU.ID_UH FROM PADRAO_PS_UH PU "
          "JOIN PRODUTOS_SERVICOS PS ON PS.ID_P_S = PU.ID_PS AND PS.EXCLUIDO = 'N'"},
         definicao + QString(u8"a visão VW_CONFERENCIA_PS é diferente") + fim, u8"  consulta no banco: SELECT"},
        {"chave estrangeira que apaga em cascata", chaveDosLogins("REFERENCES USUARIO (ID_USUARIO) ON DELETE CASCADE"),
         definicao + QString(u8"a restrição FK_USUARIO_LOGIN_USUARIO é diferente") + fim,
         u8"a restrição FK_USUARIO_LOGIN_USUARIO é diferente\n  ao apagar na definição: RESTRICT\n  ao apagar no "
         u8"banco: CASCADE"},
        {"chave estrangeira para outra tabela", chaveDosLogins("REFERENCES FUNCIONARIO (ID_FUNCIONARIO)"),
         definicao + QString(u8"a restrição FK_USUARIO_LOGIN_USUARIO é diferente") + fim,
         u8"  referência na definição: USUARIO (ID_USUARIO)\n  referência no banco: FUNCIONARIO (ID_FUNCIONARIO)"},
        {"parâmetro do procedimento",
         // Run by the engine from a text: the body's ":DATA1" is no marker of a value.
         {QStringLiteral("EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT '%1'; END")
              .arg(QString(QStringLiteral("ALTER PROCEDURE SP_MEL_RECEPCIONISTAS (DATA1 DATE, DATA2 DATE) RETURNS "
                                          "(DESCRICAO VARCHAR(3), QTD1 BIGINT, QTD2 BIGINT, QTD3 BIGINT, QTD4 BIGINT, "
                                          "VALOR NUMERIC(15,2)) AS ")
                           + corpoRanking)
                       .replace(QLatin1Char('\''), QStringLiteral("''")))},
         definicao + QString(u8"o parâmetro SP_MEL_RECEPCIONISTAS.DESCRICAO é diferente") + fim,
         u8"o parâmetro SP_MEL_RECEPCIONISTAS.DESCRICAO é diferente\n  tipo na definição: VARCHAR(10) CHARACTER SET "
         u8"UTF8\n  tipo no banco: VARCHAR(3) CHARACTER SET UTF8"},
        {"tabela a mais com os seus índices, restrições e gatilho",
         {"CREATE TABLE EXTRA (ID INTEGER NOT NULL, NOME VARCHAR(10) NOT NULL, CONSTRAINT PK_EXTRA PRIMARY KEY (ID), "
          "CONSTRAINT UQ_EXTRA UNIQUE (NOME), CONSTRAINT FK_EXTRA FOREIGN KEY (ID) REFERENCES USUARIO (ID_USUARIO), "
          "CHECK (NOME <> ''))",
          "CREATE INDEX IX_EXTRA ON EXTRA (NOME, ID)",
          "CREATE TRIGGER EXTRA_BI FOR EXTRA ACTIVE BEFORE INSERT POSITION 0 AS BEGIN NEW.NOME = UPPER(NEW.NOME); END"},
         definicao + QString(u8"tem a mais a tabela EXTRA") + fim, {}},
        {"script mais novo", {"UPDATE PARAMETROS SET SCRIPT = 114"}, maisNova + QString(u8"\nNada foi alterado.\n"), {}},
        // Written otherwise, the same: accepted.
        {"gatilho escrito de outro jeito",
         {"CREATE OR ALTER TRIGGER LEMBRETE_BI FOR LEMBRETE ACTIVE BEFORE INSERT POSITION 0 AS\n"
          "  /* a chave */ begin if (new.ID_LEMBRETE is null) then\n\tnew.ID_LEMBRETE = gen_id(GEN_ID_LEMBRETE,1); end"},
         {}, {}},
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
        EXPECT_TRUE(DefinicaoBanco::ler(caminho) == antes);
        if (caso.erro.isEmpty()) {
            EXPECT_EQ(codigo, 0) << erro.join('\n').toStdString();
            EXPECT_EQ(saida.join('\n').toStdString(),
                      ("Banco: " + caminho + u8"\nO banco já estava atualizado; nada foi alterado.").toStdString());
            continue;
        }
        EXPECT_EQ(codigo, 1);
        EXPECT_EQ(saida.join('\n').toStdString(), ("Banco: " + caminho).toStdString());
        ASSERT_FALSE(erro.isEmpty());
        EXPECT_EQ((erro.first() + "\n").toStdString(), caso.erro.toStdString());
        if (caso.erro.startsWith(definicao)) {
            ASSERT_EQ(erro.size(), 2);
            const QString cabecalho = QString(u8"Detalhes: Diferenças da definição desta versão do sistema:\n");
            EXPECT_TRUE(erro.last().startsWith(cabecalho));
            if (caso.detalhe.isEmpty()) // the difference alone
                EXPECT_EQ(erro.last().mid(cabecalho.size()).toStdString(),
                          caso.erro.mid(definicao.size()).section(QLatin1Char('.'), 0, 0).toStdString());
            else
                EXPECT_TRUE(erro.last().contains(caso.detalhe)) << erro.last().toStdString();
        }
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
// takes one, nor the work it signed. So also when an earlier upgrade made
// the logins' table with the users' logins only: the fill is a step of its
// own, done when no login is missing.
TEST_F(AtualizacaoBancoTeste, LoginsQueOsRegistrosGuardamNuncaVaoParaUmNovoUsuario)
{
    for (const bool atualizadoAntes : {false, true}) {
        SCOPED_TRACE(atualizadoAntes ? "tabela de logins feita por uma atualização anterior" : "versão anterior");
        const QString caminho = BancoAnterior::criar(pasta(), Versao::EntregaSemEstacao,
                                                     atualizadoAntes ? QStringLiteral("logins-atualizado.fdb")
                                                                     : QStringLiteral("logins.fdb"));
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
        if (atualizadoAntes)
            BancoAnterior::atualizarComoAntes(c);
        const QStringList aplicados = AtualizacaoBanco::atualizar(c);
        if (atualizadoAntes) // the users' logins were there: the records' ones come
            EXPECT_TRUE(aplicados.contains(u8"logins dos usuários e dos registros em USUARIO_LOGIN: 4 login(s)"))
                << aplicados.join('\n').toStdString();
        for (const char *login : {"MARIA", "ANA", "BETO", "CAIO"}) {
            SCOPED_TRACE(login);
            const CadUsu::Resultado r =
                CadUsu::confirmar(c, QStringLiteral("N_U"), 0, {}, QString::fromLatin1(login), "1", "1");
            EXPECT_FALSE(r.salvo);
            EXPECT_EQ(r.mensagem.toStdString(), std::string("Usuário Já Cadastrado!"));
            // Nor does a user renamed take it.
            const qint64 mariaS =
                c.valor(QStringLiteral("SELECT ID_USUARIO FROM USUARIO WHERE LOGIN = 'MARIA.S'")).toLongLong();
            EXPECT_FALSE(CadUsu::confirmar(c, QStringLiteral("A_U"), mariaS, QStringLiteral("MARIA.S"),
                                           QString::fromLatin1(login), "1", "1")
                             .salvo);
        }
        EXPECT_EQ(c.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE LOGIN IN ('MARIA', 'ANA', 'BETO', 'CAIO')"))
                      .toInt(),
                  0);
        // A login no record carries is given.
        EXPECT_TRUE(CadUsu::confirmar(c, QStringLiteral("N_U"), 0, {}, QStringLiteral("NOVA"), "1", "1").salvo);
        // In service, with a failed login logged under the main window's
        // label: a later run has nothing to give.
        c.emTransacao([&] {
            c.executar(QStringLiteral("INSERT INTO LOG (USUARIO, OPERACAO) VALUES (?, 'Acesso de Sistema')"),
                       {Sessao().login});
        });
        EXPECT_EQ(AtualizacaoBanco::atualizar(c), QStringList());
        c.desconectar();
    }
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
          "Aplicado: coluna PONTO.DATA_PREVISTA", "Aplicado: coluna DAV_LIBERADO.LIBERADO_NA_PASTA"}},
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
    qint64 aberta = 0, fechada = 0, excluida = 0;
    c.emTransacao([&] {
        lancadosAteOntem(c, saida);
        aberta = estadia(c, saida, "N", -2, {-2, -1, 0, 1}); // two nights stayed, the departure's day and the one after
        fechada = estadia(c, saida, "S", -2, {-2, -1});
        excluida = estadia(c, saida, "N", -3, {-3, -1}); // the night of the day before yesterday deleted by the desk
    });

    const QStringList aplicados = AtualizacaoBanco::atualizar(c);
    EXPECT_TRUE(aplicados.contains(
        QStringLiteral("coluna OCUPACAO.INCLUIDA preenchida: 6 diária(s) de entradas abertas mantida(s)")))
        << aplicados.join('\n').toStdString();
    EXPECT_TRUE(aplicados.contains(QStringLiteral("coluna WALK_IN.ULTIMO_LANCAMENTO preenchida: 2 entrada(s) aberta(s) "
                                                  "com as diárias lançadas até o último lançamento")))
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

// The rows of an earlier version that a new column needs filled (the open
// stays' nights kept charged, the open stays reached by the last posting,
// the time clock's expected days) are filled once per database: also when an earlier upgrade added the
// column without filling it; never in a database whose table was made with
// the column (by this definition, also before the fills done were
// recorded); never again on a later run, when an open stay's night is not
// included and a stay no posting reached has no posting day.
TEST_F(AtualizacaoBancoTeste, ColunasNovasSaoPreenchidasUmaVezPorBanco)
{
    const QDate saida(2026, 3, 12);
    // The nights marked as included and the day of the last posting that
    // reached the stay.
    const auto preenchido = [](ConexaoBanco &c, qint64 id) {
        return c.valor(QStringLiteral("SELECT (SELECT COUNT(*) FROM OCUPACAO WHERE ID_ENTRADA = W.ID_WALK_IN AND "
                                      "INCLUIDA = 'S') || ' ' || COALESCE(CAST(W.ULTIMO_LANCAMENTO AS VARCHAR(10)), '-') "
                                      "FROM WALK_IN W WHERE W.ID_WALK_IN = ?"),
                       {id})
            .toString();
    };
    const QString noites = QStringLiteral("coluna OCUPACAO.INCLUIDA preenchida: ");
    const QString lancamento = QStringLiteral("coluna WALK_IN.ULTIMO_LANCAMENTO preenchida: ");
    const QString criada = QStringLiteral("nada a preencher: a tabela foi criada com a coluna");
    enum class Origem { Anterior, AtualizadoAntes, ComAsColunas, DestaVersao };
    struct Caso {
        const char *nome;
        Origem origem;
        QStringList notas; // what the run reports for the two fills (empty: nothing applied)
        const char *aberta; // the open stay, filled or not
    } casos[] = {
        {"versão anterior", Origem::Anterior,
         {noites + u8"4 diária(s) de entradas abertas mantida(s)",
          lancamento + u8"1 entrada(s) aberta(s) com as diárias lançadas até o último lançamento"},
         "4 2026-03-11"},
        {"coluna de uma atualização anterior", Origem::AtualizadoAntes,
         {noites + u8"4 diária(s) de entradas abertas mantida(s)",
          lancamento + u8"1 entrada(s) aberta(s) com as diárias lançadas até o último lançamento"},
         "4 2026-03-11"},
        {"tabelas feitas com as colunas", Origem::ComAsColunas,
         {noites + criada, lancamento + criada, u8"coluna PONTO.DATA_PREVISTA preenchida: " + criada}, "0 -"},
        {"banco desta versão", Origem::DestaVersao, {}, "0 -"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString nome = QStringLiteral("preenchidas-%1").arg(int(caso.origem));
        QString caminho;
        if (caso.origem == Origem::Anterior || caso.origem == Origem::AtualizadoAntes) {
            caminho = BancoAnterior::criar(pasta(), Versao::EntregaSemEstacao, nome + QStringLiteral(".fdb"));
        } else {
            QDir().mkpath(pasta() + QLatin1Char('/') + nome);
            caminho = copiarBancoModelo(pasta() + QLatin1Char('/') + nome);
        }
        ConexaoBanco c(QStringLiteral("Preenchidas"), caminho);
        c.conectar();
        if (caso.origem == Origem::AtualizadoAntes)
            BancoAnterior::atualizarComoAntes(c);
        if (caso.origem == Origem::ComAsColunas) // as this definition made it before the fills were recorded
            c.emTransacao([&] { c.executar(QStringLiteral("DROP TABLE PASSO_APLICADO")); });
        qint64 aberta = 0;
        c.emTransacao([&] {
            lancadosAteOntem(c, saida);
            aberta = estadia(c, saida, "N", -2, {-2, -1, 0, 1});
        });

        const QStringList aplicados = AtualizacaoBanco::atualizar(c);
        if (caso.notas.isEmpty())
            EXPECT_EQ(aplicados, QStringList());
        for (const QString &nota : caso.notas)
            EXPECT_TRUE(aplicados.contains(nota)) << aplicados.join('\n').toStdString();
        EXPECT_TRUE(AtualizacaoBanco::diagnosticar(c).atual());
        EXPECT_EQ(preenchido(c, aberta).toStdString(), caso.aberta);

        // In service: a stay that came after the last posting, its first
        // night posted ahead; a later run fills nothing.
        qint64 nova = 0;
        c.emTransacao([&] { nova = estadia(c, saida, "N", -1, {0}); });
        EXPECT_EQ(AtualizacaoBanco::atualizar(c), QStringList());
        EXPECT_EQ(preenchido(c, nova).toStdString(), "0 -");
        c.desconectar();
        const DefinicaoBanco::Diferencas d =
            DefinicaoBanco::comparar(DefinicaoBanco::desteSistema(), DefinicaoBanco::ler(caminho));
        EXPECT_TRUE(d.vazia()) << d.texto().toStdString();
    }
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
    EXPECT_TRUE(aplicados.contains(QStringLiteral("coluna PONTO.DATA_PREVISTA preenchida: 10 marcação(ões) de "
                                                  "ponto com o seu dia previsto")))
        << aplicados.join('\n').toStdString();
    for (int i = 0; i < linhas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.ler(QStringLiteral("SELECT DATA_PREVISTA FROM PONTO WHERE ID_PONTO = ?"), {ids[i]})
                      .data(QStringLiteral("DATA_PREVISTA")),
                  linhas[i].previsto);
    }
    c.desconectar();
}

// The punches made in free mode by an earlier version are told apart from
// the expected rows (PONTO.LIVRE), so that expected entries never judge
// them: those of the version that kept no expected day (a time of 00:00:00
// not written beside its turn's other row, the preparation writing a turn's
// entry and exit one after the other), and those of the version that left
// a free punch without its expected day. A free punch cleared is one too; a
// row closed as missed never is.
TEST_F(AtualizacaoBancoTeste, MarcacoesLivresDeAntesSaoReconhecidas)
{
    const QDate d(2026, 3, 10), d1 = d.addDays(1);
    struct Marcada {
        const char *funcionario;
        QTime hora;        // HORA_DEFINIDA
        const char *tipo;
        QTime batida;      // invalid: open
        const char *automatica;
        bool previsto;     // the version after it wrote DATA_PREVISTA
        bool livre;
    };
    const QTime zero(0, 0);
    const QList<Marcada> linhas{
        // a day turn, punched and missed
        {"1", QTime(8, 0), "E", QTime(8, 2), "N", true, false},
        {"1", QTime(12, 0), "S", QTime(12, 0), "S", true, false},
        // 00:00-08:00 and 16:00-00:00, one open
        {"2", zero, "E", QTime(0, 1), "N", true, false},
        {"2", QTime(8, 0), "S", {}, nullptr, true, false},
        {"2", QTime(16, 0), "E", QTime(16, 0), "N", true, false},
        {"2", zero, "S", zero, "S", true, false},
        // free punches, one cleared
        {"3", zero, "E", QTime(8, 0), "N", false, true},
        {"3", zero, "S", QTime(17, 0), "N", false, true},
        {"3", zero, "E", {}, nullptr, false, true},
    };
    enum class Origem { SemDiaPrevisto, ComDiaPrevisto };
    for (const Origem origem : {Origem::SemDiaPrevisto, Origem::ComDiaPrevisto}) {
        SCOPED_TRACE(int(origem));
        QString caminho;
        if (origem == Origem::SemDiaPrevisto) {
            caminho = BancoAnterior::criar(pasta(), Versao::EntregaSemEstacao, QStringLiteral("livres.fdb"));
        } else {
            // The version that wrote the expected day: a free punch left it empty.
            QDir().mkpath(pasta() + QStringLiteral("/livres-previstos"));
            caminho = copiarBancoModelo(pasta() + QStringLiteral("/livres-previstos"));
            ConexaoBanco c(QStringLiteral("Anterior"), caminho);
            c.conectar();
            for (const char *sql : {"ALTER TABLE PONTO DROP LIVRE", "DELETE FROM PASSO_APLICADO WHERE PASSO = 'PONTO.LIVRE'"})
                c.emTransacao([&] { c.executar(QString::fromLatin1(sql)); });
            c.desconectar();
        }
        ConexaoBanco c(QStringLiteral("Anterior"), caminho);
        c.conectar();
        QList<qint64> ids;
        c.emTransacao([&] {
            for (const Marcada &l : linhas) {
                const bool comPrevisto = origem == Origem::ComDiaPrevisto && l.previsto;
                ids << c.valor(QStringLiteral("INSERT INTO PONTO (ID_FUNCIONARIO, DATA_DEFINIDA, HORA_DEFINIDA, TIPO, "
                                              "DATA, HORA, MARCACAO_AUTO, ABONADO%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?%2) "
                                              "RETURNING ID_PONTO")
                                   .arg(comPrevisto ? QStringLiteral(", DATA_PREVISTA") : QString(),
                                        comPrevisto ? QStringLiteral(", ?") : QString()),
                               Valores{QString::fromLatin1(l.funcionario), d, l.hora, QString::fromLatin1(l.tipo),
                                       l.batida.isValid() ? QVariant(d) : QVariant(),
                                       l.batida.isValid() ? QVariant(l.batida) : QVariant(),
                                       l.automatica ? QVariant(QString::fromLatin1(l.automatica)) : QVariant(),
                                       l.automatica ? QVariant(QStringLiteral("N")) : QVariant()}
                                   + (comPrevisto ? Valores{l.tipo[0] == 'S' && l.hora == zero ? d1 : d} : Valores{}))
                           .toLongLong();
            }
        });
        const QStringList aplicados = AtualizacaoBanco::atualizar(c);
        EXPECT_TRUE(aplicados.contains(QStringLiteral("coluna PONTO.LIVRE preenchida: 3 marcação(ões) de ponto feitas "
                                                      "na marcação livre")))
            << aplicados.join('\n').toStdString();
        EXPECT_TRUE(AtualizacaoBanco::diagnosticar(c).atual());
        for (int i = 0; i < linhas.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.ler(QStringLiteral("SELECT LIVRE FROM PONTO WHERE ID_PONTO = ?"), {ids[i]})
                          .texto(QStringLiteral("LIVRE")) == QLatin1String("S"),
                      linhas[i].livre);
        }
        // Judged with expected entries: the free punches have no status.
        const Ponto::Tolerancias t{600, 300};
        for (int i = 0; i < linhas.size(); ++i) {
            if (!linhas[i].batida.isValid())
                continue;
            SCOPED_TRACE(i);
            const Ponto::Marcacao m = Ponto::Marcacao::de(
                c.ler(Ponto::selectMarcacoes(Ponto::Modo::Previsto) + QStringLiteral(" WHERE P.ID_PONTO = ?"), {ids[i]}));
            EXPECT_EQ(Ponto::status(m, t).isEmpty(), linhas[i].livre);
        }
        // A later run fills nothing.
        EXPECT_EQ(AtualizacaoBanco::atualizar(c), QStringList());
        c.desconectar();
    }
}

// What would stop an upgrade half-way is found before anything is changed:
// values the earlier version allowed twice and the definition keeps unique
// (named with the keys of their rows, all of them at once; repeated logins
// are not among them), a database in read-only mode (also one of this
// version: the program cannot use it), another connection to the database.
// The tool says what to do and changes nothing; once that is done, the
// next run finishes.
TEST_F(AtualizacaoBancoTeste, AtualizacaoQueNaoPodeTerminarNaoMudaNada)
{
    const QString somenteLeituraTexto =
        QString(u8"O banco de dados está em modo somente leitura, e o programa grava no seu banco de dados. Com o "
                u8"programa fechado em todas as estações, torne-o gravável com: gfix -mode read_write %1\nNada foi "
                u8"alterado.");
    std::unique_ptr<ConexaoBanco> outra;
    struct Caso {
        const char *nome;
        Versao versao;
        bool atual; // a copy of this version's template instead
        std::function<void(const QString &caminho)> preparar;
        QString erro; // %1: the database (empty: the text begins with `inicio`)
        QString inicio;
        std::function<void(const QString &caminho)> corrigir;
    } casos[] = {
        {"valores repetidos", Versao::Primeira, false,
         [](const QString &caminho) {
             ConexaoBanco c(QStringLiteral("Repetidos"), caminho);
             c.conectar();
             c.emTransacao([&] {
                 for (const char *sql :
                      {"INSERT INTO USUARIO (LOGIN, SENHA) VALUES ('MARIA', '1')",
                       "INSERT INTO USUARIO (LOGIN, SENHA) VALUES ('MARIA', '2')",
                       "INSERT INTO PDV (ID_PDV, DESCRICAO) VALUES (40, 'BAR DA PISCINA')",
                       "INSERT INTO PDV (ID_PDV, DESCRICAO) VALUES (41, 'BAR DA PISCINA')",
                       "INSERT INTO RESERVA_UH (ID_RESERVA, DATA_ENTRADA, ID_UH) VALUES (1, '2026-02-03', 4)",
                       "INSERT INTO RESERVA_UH (ID_RESERVA, DATA_ENTRADA, ID_UH) VALUES (2, '2026-02-03', 4)",
                       "INSERT INTO CLIENTE (ID_CLIENTE, NOME, CNPJ_CPF) VALUES (71, 'ANA S', '12345678909')",
                       "INSERT INTO CLIENTE (ID_CLIENTE, NOME, CNPJ_CPF) VALUES (70, 'ANA', '123.456.789-09')"})
                     c.executar(QString::fromLatin1(sql));
             });
             c.desconectar();
         },
         u8"A atualização não pode ser feita:\n"
         u8"- A tabela PDV tem valores repetidos que agora devem ser únicos (descrição única dos pontos de venda): "
         u8"\"BAR DA PISCINA\" (2 vezes: ID_PDV 40, 41).\n"
         u8"- A tabela RESERVA_UH tem valores repetidos que agora devem ser únicos (uma reserva por UH e dia): "
         u8"\"4 em 03/02/2026\" (2 vezes: ID_RESERVA 1, 2).\n"
         u8"- A tabela CLIENTE tem valores repetidos que agora devem ser únicos (documento único dos clientes): "
         u8"\"12345678909\" (2 vezes: ID_CLIENTE 70, 71).\n"
         u8"O banco continua como a versão anterior do programa o deixou, e ela o abre: altere os valores repetidos "
         u8"nela (ou com o isql-fb, pelas chaves acima) e repita a atualização.\nNada foi alterado.",
         {},
         [](const QString &caminho) {
             ConexaoBanco c(QStringLiteral("Corrigir"), caminho);
             c.conectar();
             c.emTransacao([&] {
                 c.executar(QStringLiteral("UPDATE PDV SET DESCRICAO = 'BAR DA PRAIA' WHERE ID_PDV = 41"));
                 c.executar(QStringLiteral("DELETE FROM RESERVA_UH WHERE ID_RESERVA = 2"));
                 c.executar(QStringLiteral("UPDATE CLIENTE SET CNPJ_CPF = NULL WHERE ID_CLIENTE = 71"));
             });
             c.desconectar();
         }},
        {"somente leitura, desta versão", Versao::Primeira, true, [](const QString &c) { somenteLeitura(c); },
         somenteLeituraTexto, {}, [](const QString &c) { modoDoBanco(c, "read_write"); }},
        {"somente leitura, de uma versão anterior", Versao::EntregaSemEstacao, false,
         [](const QString &c) { somenteLeitura(c); }, somenteLeituraTexto, {},
         [](const QString &c) { modoDoBanco(c, "read_write"); }},
        {"aberto em outra conexão", Versao::EntregaSemEstacao, false,
         [&](const QString &caminho) {
             outra = std::make_unique<ConexaoBanco>(QStringLiteral("OutraEstacao"), caminho);
             outra->conectar();
             outra->ler(QStringLiteral("SELECT COUNT(*) FROM USUARIO"));
         },
         {},
         u8"A atualização não pode ser feita:\n- O banco de dados está aberto em 1 outra(s) conexão(ões)",
         [&](const QString &) {
             outra->desconectar();
             outra.reset();
         }},
    };
    const auto logins = [](const QString &caminho) {
        ConexaoBanco c(QStringLiteral("Logins"), caminho);
        c.conectar();
        const QString r = c.valor(QStringLiteral("SELECT LIST(LOGIN) FROM (SELECT LOGIN FROM USUARIO ORDER BY 1)"))
                              .toString();
        c.desconectar();
        return r;
    };
    int n = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString nome = QStringLiteral("impedida-%1").arg(n++);
        QString caminho;
        if (caso.atual) {
            QDir().mkpath(pasta() + QLatin1Char('/') + nome);
            caminho = copiarBancoModelo(pasta() + QLatin1Char('/') + nome);
        } else {
            caminho = BancoAnterior::criar(pasta(), caso.versao, nome + QStringLiteral(".fdb"));
        }
        caso.preparar(caminho);
        const DefinicaoBanco::Definicao antes = DefinicaoBanco::ler(caminho);
        const QString usuarios = logins(caminho);

        QStringList saida, erro;
        EXPECT_EQ(AtualizacaoBanco::executarFerramenta(
                      caminho, [&](const QString &l) { saida << l; }, [&](const QString &l) { erro << l; }),
                  1);
        EXPECT_EQ(saida, QStringList{"Banco: " + caminho});
        ASSERT_FALSE(erro.isEmpty());
        if (!caso.erro.isEmpty())
            EXPECT_EQ(erro.first().toStdString(),
                      (caso.erro.contains("%1") ? caso.erro.arg(caminho) : caso.erro).toStdString());
        else
            EXPECT_TRUE(erro.first().startsWith(caso.inicio) && erro.first().endsWith(
                            u8": feche o programa em todas as estações e repita a atualização.\nNada foi alterado."))
                << erro.first().toStdString();
        // Nothing changed: the definition and the rows as they were.
        EXPECT_TRUE(DefinicaoBanco::ler(caminho) == antes);
        EXPECT_EQ(logins(caminho), usuarios);

        caso.corrigir(caminho);
        saida.clear();
        erro.clear();
        EXPECT_EQ(AtualizacaoBanco::executarFerramenta(
                      caminho, [&](const QString &l) { saida << l; }, [&](const QString &l) { erro << l; }),
                  0)
            << erro.join('\n').toStdString();
        ConexaoBanco c(QStringLiteral("Corrigido"), caminho);
        c.conectar();
        EXPECT_TRUE(AtualizacaoBanco::diagnosticar(c).atual());
        EXPECT_FALSE(emSomenteLeitura(c));
        c.desconectar();
    }
}

// Users an earlier version gave the same login are told apart by the
// upgrade itself: the login stays with the user that is not deleted (the
// lowest key first), the others get it followed by ".2", ".3"... cut to ten
// characters, never a login a user has or a record carries. Each keeps its
// key, password, rights and deletion, logs in with the new login, and the
// tool's output and the log name every new login.
TEST_F(AtualizacaoBancoTeste, LoginsRepetidosFicamDistintosCadaUsuarioComOSeu)
{
    const QString caminho = BancoAnterior::criar(pasta(), Versao::Primeira, QStringLiteral("logins-repetidos.fdb"));
    struct Usuario {
        int id;
        const char *login;
        const char *senha;
        bool excluido;
        const char *fica; // the login after the upgrade
    } usuarios[] = {
        {50, "MARIA", "1", true, "MARIA.4"}, // deleted: after the live ones
        {51, "MARIA", "2", false, "MARIA"},
        {52, "MARIA", "3", false, "MARIA.3"}, // MARIA.2 is in the log: a user renamed long ago
        {60, "RECEPCAO10", "4", false, "RECEPCAO10"},
        {61, "RECEPCAO10", "5", false, "RECEPCAO.2"},
        {70, "ANA", "6", false, "ANA"},
    };
    {
        ConexaoBanco c(QStringLiteral("Anterior"), caminho);
        c.conectar();
        c.emTransacao([&] {
            for (const Usuario &u : usuarios) {
                c.executar(QStringLiteral("INSERT INTO USUARIO (ID_USUARIO, LOGIN, SENHA, ACESSO_TOTAL) "
                                          "VALUES (?, ?, ?, ?)"),
                           {u.id, QString::fromLatin1(u.login), QString::fromLatin1(u.senha),
                            u.id == 52 ? QStringLiteral("S") : QStringLiteral("N")});
                if (u.excluido)
                    c.executar(QStringLiteral("INSERT INTO ANULACAO (ID_USUARIO) VALUES (?)"), {u.id});
            }
            c.executar(QStringLiteral("INSERT INTO LOG (USUARIO, OPERACAO) VALUES ('MARIA.2', 'Abriu o Caixa')"));
            c.executar(QStringLiteral("INSERT INTO CAIXA (USUARIO, ATUAL, DATA_ABERT) VALUES ('MARIA', 300, "
                                      "'2026-01-05')"));
        });
        c.desconectar();
    }

    const Saida s = rodarScript(caminho);
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(
        u8"Aplicado: login único dos usuários (UNQ_USUARIO_LOGIN): login(s) repetido(s) trocado(s), cada usuário "
        u8"entra agora com o novo: MARIA -> MARIA.3 (usuário 52); MARIA -> MARIA.4 (usuário 50); RECEPCAO10 -> "
        u8"RECEPCAO.2 (usuário 61)\n"))
        << s.out.toStdString();

    ConexaoBanco c(QStringLiteral("Atualizado"), caminho);
    c.conectar();
    EXPECT_TRUE(AtualizacaoBanco::diagnosticar(c).atual());
    for (const Usuario &u : usuarios) {
        SCOPED_TRACE(u.id);
        const Linha l = c.ler(QStringLiteral("SELECT LOGIN, SENHA, ACESSO_TOTAL, (SELECT COUNT(*) FROM ANULACAO A "
                                             "WHERE A.ID_USUARIO = U.ID_USUARIO) AS EXCLUIDO, (SELECT ID_USUARIO "
                                             "FROM USUARIO_LOGIN L WHERE L.LOGIN = U.LOGIN) AS DONO FROM USUARIO U "
                                             "WHERE ID_USUARIO = ?"),
                              {u.id});
        EXPECT_EQ(l.texto("LOGIN").toStdString(), u.fica);
        EXPECT_EQ(l.texto("SENHA").toStdString(), u.senha);
        EXPECT_EQ(l.texto("ACESSO_TOTAL"), u.id == 52 ? "S" : "N");
        EXPECT_EQ(l.inteiro("EXCLUIDO"), u.excluido ? 1 : 0);
        EXPECT_EQ(l.inteiro("DONO"), u.id);
        const bool renomeado = QString::fromLatin1(u.fica) != QString::fromLatin1(u.login);
        EXPECT_EQ(c.valor(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO = ?"),
                          {QString(u8"Atualizou Usuário -> %1 (Login Anterior: %2)").arg(u.fica, u.login)})
                      .toInt(),
                  renomeado ? 1 : 0);
        // A live user logs in with the login it keeps or got.
        if (!u.excluido) {
            const Acesso::ResultadoLogin r =
                Acesso::tentarLogin(c, QString::fromLatin1(u.fica), QString::fromLatin1(u.senha));
            EXPECT_TRUE(r.sucesso);
            EXPECT_EQ(Sessao::atual().idUsuario, u.id);
        }
    }
    // The login a record carries stays given: no new user takes it.
    EXPECT_FALSE(CadUsu::confirmar(c, QStringLiteral("N_U"), 0, {}, QStringLiteral("MARIA.2"), "1", "1").salvo);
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
         u8"O banco de dados não é deste sistema: faltam 60 das 62 tabelas do sistema (USUARIO, LOG, ONLINE, "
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
    EXPECT_TRUE(s.err.startsWith(u8"O banco de dados não é deste sistema: faltam 61 das 62 tabelas do sistema "
                                 u8"(PARAMETROS, USUARIO, LOG, ONLINE, ATUALIZACAO e outras).\nNada foi alterado.\n"
                                 u8"Detalhes: Tabelas que faltam: PARAMETROS, USUARIO,"))
        << s.err.toStdString();

    s = rodarScript(pasta() + "/nao-existe.fdb");
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.startsWith(QString(u8"Não foi possível abrir o banco ") + pasta() + "/nao-existe.fdb")) << s.err.toStdString();
}
