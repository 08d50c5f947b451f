#pragma once
// Databases as earlier versions of this program made them: a copy of the
// template with the later changes of database/ taken back (the definition's
// history), and a few rows those versions could hold that the later
// definition no longer allows or that a later version writes differently.
#include "base/UnitDM.h"
#include "support/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace BancoAnterior {

enum class Versao {
    Primeira,        // the first definition
    EntregaSemEstacao, // the fiscal hand-overs just created (PDV and NFCE only, no workstation)
};

// The changes taken back, newest first; the first version takes all of them
// back, the other one those made after the fiscal hand-overs' table.
inline QList<QStringList> desfazer(Versao v)
{
    QList<QStringList> depoisDaEntrega = {
        {"ALTER TABLE PONTO DROP LIVRE"},
        {"ALTER TABLE DAV_LIBERADO DROP LIBERADO_NA_PASTA"},
        {"DROP TABLE PASSO_APLICADO"},
        {"ALTER TABLE PONTO DROP DATA_PREVISTA"},
        {"ALTER TABLE WALK_IN DROP ULTIMO_LANCAMENTO"},
        {"ALTER TABLE DAV_LIBERADO DROP LIBERADO_NO_COMPUTADOR", "ALTER TABLE CHECK_IN DROP PASTA_PDV_DAV"},
        {"ALTER TABLE OCUPACAO DROP INCLUIDA"},
        {"DROP INDEX IDX_PONTO_FUNC_DEFINIDA"},
        {"DROP TRIGGER USUARIO_AIU_LOGIN", "DROP TABLE USUARIO_LOGIN"},
        {"DROP TABLE DAV_LIBERADO", "DROP GENERATOR GEN_ID_DAV_LIBERADO"},
        {"ALTER TABLE CHECK_IN DROP COMPUTADOR_DAV", "ALTER TABLE CHECK_IN DROP MAQUINA_DAV"},
        {"ALTER TABLE CHECK_IN DROP PDV_DAV"},
        {"DROP INDEX IDX_ENTREGA_FISCAL_CUPOM", "DROP INDEX IDX_ENTREGA_FISCAL_SERIE",
         "ALTER TABLE ENTREGA_FISCAL DROP CONSTRAINT CK_ENTREGA_FISCAL_SITUACAO",
         "ALTER TABLE ENTREGA_FISCAL DROP ID_CUPOM", "ALTER TABLE ENTREGA_FISCAL DROP SERIE",
         "ALTER TABLE ENTREGA_FISCAL DROP SITUACAO", "ALTER TABLE ENTREGA_FISCAL DROP ESTACAO"},
        {"ALTER TABLE CHECK_IN DROP ESTACAO_DAV"},
        {"ALTER TABLE CHECK_IN DROP ID_MESA"},
        {"ALTER TABLE ENTREGA_FISCAL DROP CONSTRAINT CK_ENTREGA_FISCAL_DESTINO",
         "ALTER TABLE ENTREGA_FISCAL ADD CONSTRAINT CK_ENTREGA_FISCAL_DESTINO CHECK (DESTINO IN ('PDV', 'NFCE'))"},
        {"DROP INDEX IDX_WALK_IN_SAIDA_DESC", "DROP INDEX IX_NF_SAIDA_DESC"},
        {"DROP INDEX IDX_WALK_IN_CLIENTE_SAIDA", "DROP INDEX IDX_DESPESA_UH_ENTRADA_DIARIA"},
        {"ALTER TABLE CHECK_IN DROP DOCUMENTO_DAV"},
        {"DROP INDEX IDX_DESPESA_AVULSA_DESC", "DROP INDEX IDX_V_DESPESA_AVULSA_DESC"},
        {"DROP INDEX IDX_HOSPEDE_ENTRADA_ID", "DROP INDEX IDX_OCUPACAO_ENTRADA_ID", "DROP INDEX IDX_DESPESA_UH_ENTRADA_ID"},
        {"DROP INDEX IX_RESERVA_UH_PENDENTE", "DROP INDEX IX_RESERVA_UH_RESERVA_DATA", "DROP INDEX IDX_WALK_IN_UH_ABERTA"},
    };
    if (v == Versao::EntregaSemEstacao)
        return depoisDaEntrega;
    QList<QStringList> todas = depoisDaEntrega;
    todas << QStringList{"DROP TABLE ENTREGA_FISCAL", "DROP GENERATOR GEN_ID_ENTREGA_FISCAL"}
          << QStringList{"CREATE OR ALTER VIEW VW_CONFERENCIA_PS (ID_ITEM, QTD, ID_TIPO_UH, ID_UH) AS\n"
                         "  SELECT PP.ID_P_S, PP.QTD, PP.ID_TIPO_UH, CAST(NULL AS INTEGER)\n"
                         "    FROM PADRAO_PS PP\n"
                         "    JOIN PRODUTOS_SERVICOS PS ON PS.ID_P_S = PP.ID_P_S AND PS.EXCLUIDO = 'N'\n"
                         "  UNION ALL\n"
                         "  SELECT PU.ID_PS, PU.QTD, CAST(NULL AS INTEGER), PU.ID_UH\n"
                         "    FROM PADRAO_PS_UH PU\n"
                         "   WHERE NOT EXISTS (SELECT 1 FROM ANULACAO A WHERE A.ID_P_S = PU.ID_PS)"}
          << QStringList{"ALTER TABLE NOTA DROP DEPOSITO"}
          << QStringList{"DROP TABLE DESPESA_UH_PAG"}
          << QStringList{"DROP INDEX UX_CLIENTE_DOCUMENTO"}
          << QStringList{"DROP INDEX IDX_LOG_USUARIO", "DROP INDEX IDX_LOG_OPERACAO"}
          << QStringList{"DROP INDEX IX_RESERVA_UH_UH_DATA",
                         "CREATE INDEX IX_RESERVA_UH_UH_DATA ON RESERVA_UH (ID_UH, DATA_ENTRADA)"}
          << QStringList{"ALTER TABLE USUARIO DROP CONSTRAINT UNQ_USUARIO_LOGIN",
                         "ALTER TABLE ATUALIZACAO DROP CONSTRAINT UNQ_ATUALIZACAO_DATA",
                         "CREATE INDEX IDX_ATUALIZACAO_DATA ON ATUALIZACAO (DATA)"};
    QStringList padrao = {"ALTER TABLE TIPO_UH DROP CONSTRAINT UQ_TIPO_UH_DESCRICAO",
                          "ALTER TABLE CARAC_UH DROP CONSTRAINT UQ_CARAC_UH_DESCRICAO"};
    for (const char *t : {"PADRAO_ITEM", "PADRAO_PS", "PADRAO_UH", "PADRAO_PS_UH"}) {
        const QString tabela = QString::fromLatin1(t);
        const QString col = QStringLiteral("ID_") + tabela;
        padrao << QStringLiteral("DROP TRIGGER %1_BI").arg(tabela)
               << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT PK_%1").arg(tabela)
               << QStringLiteral("ALTER TABLE %1 DROP %2").arg(tabela, col)
               << QStringLiteral("DROP GENERATOR GEN_%1").arg(col);
    }
    todas << padrao
          << QStringList{"DROP INDEX UQ_PDV_DESCRICAO", "CREATE INDEX IX_PDV_DESCRICAO ON PDV (DESCRICAO)",
                         "DROP INDEX UQ_PRODUTOS_SERVICOS_DESCRICAO",
                         "CREATE INDEX IX_PRODUTOS_SERVICOS_DESCRICAO ON PRODUTOS_SERVICOS (DESCRICAO)",
                         "DROP INDEX UQ_PRODUTOS_SERVICOS_COD_BARRAS"};
    return todas;
}

// A copy of the template in `pasta` (under `nome`), taken back to version
// `v`, with rows that version could hold: a repeated posting day and
// standard items without keys (first version), a hand-over of the old kind
// (the other), and an ended table account whose drink was never concluded.
inline QString criar(const QString &pasta, Versao v, const QString &nome = QStringLiteral("anterior.fdb"))
{
    // In a folder of its own: the test's database is the template's copy.
    const QString sub = pasta + QLatin1Char('/') + QString(nome).section(QLatin1Char('.'), 0, 0);
    QDir().mkpath(sub);
    const QString caminho = sub + QLatin1Char('/') + nome;
    QFile::remove(caminho);
    QFile::rename(copiarBancoModelo(sub), caminho);
    ConexaoBanco c(QStringLiteral("BancoAnterior"), caminho);
    c.conectar();
    for (const QStringList &mudanca : desfazer(v))
        for (const QString &sql : mudanca)
            c.emTransacao([&] { c.executar(sql); });
    c.desconectar();
    c.conectar();
    c.emTransacao([&] {
        if (v == Versao::Primeira) {
            c.executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES ('2026-01-05')"));
            c.executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES ('2026-01-05')"));
            for (int i = 0; i < 2; ++i)
                c.executar(QStringLiteral("INSERT INTO PADRAO_ITEM (ID_TIPO_UH, ID_ITEM, QTD) VALUES (1, 7, 2)"));
        } else {
            c.executar(QStringLiteral("INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DESTINO, DOCUMENTO) VALUES (5, 'PDV', 31)"));
        }
        c.executar(QStringLiteral("INSERT INTO NOTA (ID_NOTA, ID_ENTRADA, VALOR) VALUES (900, 5, 10)"));
        c.executar(QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, ORDEM_PEDIDOS) VALUES (901, 'SUCO', 'N')"));
        c.executar(QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, ORDEM_PEDIDOS) VALUES (902, 'PRATO', 'S')"));
        c.executar(QStringLiteral("INSERT INTO CHECK_IN (ID_CHECK_IN, DATA_ENTRADA, DATA_SAIDA) VALUES (903, "
                                  "'2026-01-05', '2026-01-05')"));
        c.executar(QStringLiteral("INSERT INTO CHECK_IN (ID_CHECK_IN, DATA_ENTRADA) VALUES (904, '2026-01-05')"));
        for (const char *linha : {"905, 901, 903", "906, 902, 903", "907, 901, 904"})
            c.executar(QStringLiteral("INSERT INTO CONSUMO (ID_CONSUMO, ID_PRODUTO, ID_CHECK_IN, QTD, CONCLUIDO) "
                                      "VALUES (%1, 1, 'N')")
                           .arg(QString::fromLatin1(linha)));
    });
    c.desconectar();
    return caminho;
}

// What the upgrade of an earlier program did to a database of the version
// after the fiscal hand-overs (Versao::EntregaSemEstacao) for the logins and
// the included nights: the logins' table filled with the users' logins only
// (not those the records carry) and its trigger, and the column of the
// included nights with none marked.
inline void atualizarComoAntes(ConexaoBanco &c)
{
    for (const char *sql :
         {"CREATE TABLE USUARIO_LOGIN (LOGIN VARCHAR(10) NOT NULL, ID_USUARIO INTEGER NOT NULL, "
          "CONSTRAINT PK_USUARIO_LOGIN PRIMARY KEY (LOGIN), CONSTRAINT FK_USUARIO_LOGIN_USUARIO FOREIGN KEY "
          "(ID_USUARIO) REFERENCES USUARIO (ID_USUARIO))",
          "INSERT INTO USUARIO_LOGIN (LOGIN, ID_USUARIO) SELECT LOGIN, MIN(ID_USUARIO) FROM USUARIO "
          "WHERE LOGIN IS NOT NULL GROUP BY LOGIN",
          "CREATE TRIGGER USUARIO_AIU_LOGIN FOR USUARIO ACTIVE AFTER INSERT OR UPDATE POSITION 0 AS BEGIN "
          "IF (INSERTING OR NEW.LOGIN IS DISTINCT FROM OLD.LOGIN) THEN UPDATE OR INSERT INTO USUARIO_LOGIN "
          "(LOGIN, ID_USUARIO) VALUES (NEW.LOGIN, NEW.ID_USUARIO) MATCHING (LOGIN, ID_USUARIO); END",
          "ALTER TABLE OCUPACAO ADD INCLUIDA CHAR(1)"})
        c.emTransacao([&] { c.executar(QString::fromLatin1(sql)); });
}

} // namespace BancoAnterior
