// The hand-over of a stay's statement to the fiscal programs: the pre-sale
// document in the point of sale's database with its digests (vectors computed
// beforehand with Python's hashlib over cp1252 text), the order, receivable
// and NFC-e request in the control program's database, the record on the
// stay that refuses or confirms a repeat, a failure after the companion rows
// were committed, each companion program started once, a stay still open
// never handed over (alone or in a range, to every destination), the
// coupon of the fiscal routines recorded so it is not offered twice, and one
// fiscal document per stay whatever the destination.
#include "base/Relogio.h"
#include "base/Telas.h"
#include "platform/ImpressoraFiscal.h"
#include "restaurant/AberturaRotinasFiscais.h"
#include "restaurant/UnitRotinasFiscais.h"
#include "stays/EntregaFiscal.h"
#include "stays/UnitRelExtratoConta.h"
#include "support/DigitacoesRoteiro.h"
#include "support/ImpressoraFiscalTeste.h"
#include "support/TelasTeste.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

const QDateTime kAgora(QDate(2026, 3, 12), QTime(15, 30, 0));

QString u8(const char *t) { return QString::fromUtf8(t); }
Dinheiro reais(const char *t) { return Dinheiro::deTextoOuErro(QString::fromUtf8(t)); }

class EntregaFiscalTeste : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        prepararCompanheiros();
        Relogio::definir(kAgora);
        ConexaoBanco &b = banco();
        const qint64 tipo =
            b.valor(QStringLiteral("INSERT INTO TIPO_UH (DESCRICAO, ABREV, P1) VALUES ('LUXO', 'LX', 150) RETURNING ID_TIPO_UH"))
                .toLongLong();
        const qint64 uh =
            b.valor(QStringLiteral("INSERT INTO UH (ID_TIPO_UH, NUMERO) VALUES (?, '101') RETURNING ID_UH"), {tipo}).toLongLong();
        b.executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, CNPJ_CPF) VALUES (7, ?, 'F', '')"),
                   {u8("JOÃO D'ÁVILA")});
        b.executar(QStringLiteral("INSERT INTO PDV (ID_PDV, DESCRICAO, TAXA) VALUES (50, 'BAR', 10)"));
        b.executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_P_S, ID_PDV, DESCRICAO, VALOR, SIT_TRIBUT) "
                                  "VALUES (501, 50, 'CERVEJA LONG NECK', 10, '17')"));
        b.executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_P_S, ID_PDV, DESCRICAO, VALOR, SIT_TRIBUT) "
                                  "VALUES (502, 50, ?, 3.5, 'FF')"),
                   {u8("ÁGUA MINERAL")});
        // Stay 12: three nights of 150,00, beer 2 × 10,00 at 10 %, water
        // 3 × 3,50 without fee, discount 5,00 and addition 2,50 (480,00); paid
        // 300,00 in cash, the rest by bank deposit (not kept in the stay).
        b.executar(QStringLiteral("INSERT INTO WALK_IN (ID_WALK_IN, DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, HORA_SAIDA, "
                                  "ID_CLIENTE, ID_UH, QTD_ADULTOS, VALOR_DIARIA, BAIXA, DESCONTO, ACRESCIMO, DINHEIRO) "
                                  "VALUES (12, ?, '14:00:00', ?, '11:00:00', 7, ?, 2, 150, 'S', 5, 2.5, 300)"),
                   {QDate(2026, 3, 9), QDate(2026, 3, 12), uh});
        for (int d = 9; d <= 11; ++d)
            b.executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (12, ?, 150, 2)"),
                       {QDate(2026, 3, d)});
        despesa(501, 2, "10,00", "10,00");
        despesa(502, 3, "3,50", "0,00");
        // The next document of the point of sale is 42.
        DM->ConexaoPDV.garantirConectada();
        DM->ConexaoPDV.executar(QStringLiteral("SET GENERATOR GEN_ORCAMENTO_ID TO 41"));
        parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("S"));
        parametro(QStringLiteral("NFCE"), QStringLiteral("S"));
        instalar(ProgramaCompanheiro::caminhoZentroPDV());
        instalar(EntregaFiscal::caminhoZentroControle());
    }
    void TearDown() override
    {
        for (const QString &p : {ProgramaCompanheiro::caminhoZentroPDV(), EntregaFiscal::caminhoZentroControle()})
            for (qint64 pid : ProgramaCompanheiro::emExecucao(p))
                ::kill(pid_t(pid), SIGTERM);
        EntregaFiscal::abrirRotinasFiscais = nullptr;
        TelasTeste::TearDown();
    }
    void despesa(qint64 produto, int qtd, const char *unit, const char *taxa)
    {
        banco().executar(QStringLiteral("INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT, TAXA, DATA, HORA) "
                                        "VALUES (12, ?, ?, ?, ?, ?, '20:00:00')"),
                         {produto, qtd, reais(unit).paraBanco(), reais(taxa).paraBanco(), QDate(2026, 3, 10)});
    }
    // A stand-in program: one line per start ("<args>:<first arg>:<folder>"), then it waits.
    void instalar(const QString &programa)
    {
        QDir().mkpath(QFileInfo(programa).absolutePath());
        QFile f(programa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho \"$#:$1:$(pwd)\" >> \"%1\"\nsleep 60\n").arg(registro(programa)).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString registro(const QString &programa) const { return programa + QStringLiteral(".inicios"); }
    // The starts recorded by the stand-in, once `n` are there (or the wait ends).
    QStringList inicios(const QString &programa, int n)
    {
        QDeadlineTimer prazo(10000);
        QStringList l;
        while (!prazo.hasExpired()) {
            QFile f(registro(programa));
            if (f.open(QIODevice::ReadOnly))
                l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (l.size() >= n)
                break;
            QThread::msleep(20); // waiting for another process, not for time
        }
        return l;
    }
    ExtratoConta::Extrato extrato()
    {
        auto x = ExtratoConta::montar(DM->Conexao, 12, QString(), Relogio::agora());
        EXPECT_TRUE(x.has_value());
        return x.value_or(ExtratoConta::Extrato());
    }
    QStringList linhasPdv(const QString &sql)
    {
        QStringList r;
        for (const Linha &l : DM->ConexaoPDV.lerTodas(sql)) {
            QStringList c;
            for (int i = 0; i < l.registro().count(); ++i)
                c << textoDeValor(l.valor(i)).trimmed();
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    QStringList linhasControle(const QString &sql)
    {
        QStringList r;
        for (const Linha &l : DM->ConexaoZentroControle.lerTodas(sql)) {
            QStringList c;
            for (int i = 0; i < l.registro().count(); ++i)
                c << textoDeValor(l.valor(i)).trimmed();
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    // Another closed stay like stay 12: its nights, and its consumption when `consumo`.
    void copiaDa12(qint64 id, bool consumo)
    {
        banco().executar(QStringLiteral("INSERT INTO WALK_IN (ID_WALK_IN, DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, "
                                        "HORA_SAIDA, ID_CLIENTE, ID_UH, QTD_ADULTOS, VALOR_DIARIA, BAIXA, DESCONTO, "
                                        "ACRESCIMO, DINHEIRO) SELECT ?, DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, "
                                        "HORA_SAIDA, ID_CLIENTE, ID_UH, QTD_ADULTOS, VALOR_DIARIA, BAIXA, DESCONTO, "
                                        "ACRESCIMO, DINHEIRO FROM WALK_IN WHERE ID_WALK_IN = 12"),
                         {id});
        banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) "
                                        "SELECT ?, DATA, VALOR, QTD FROM OCUPACAO WHERE ID_ENTRADA = 12"),
                         {id});
        if (consumo)
            banco().executar(QStringLiteral("INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT, TAXA, DATA, "
                                            "HORA) SELECT ?, ID_P_S, QTD, VALOR_UNIT, TAXA, DATA, HORA FROM DESPESA_UH "
                                            "WHERE ID_ENTRADA = 12"),
                             {id});
    }
    // "Vários Extratos" from `de` to `ate` on the form's destination.
    void faixa(TFrmRelExtratoConta &f, qint64 de, qint64 ate)
    {
        DigitacoesRoteiro digitar;
        digitar.esperar(ExtratoConta::kPerguntaInicial, QString::number(de))
            .esperar(ExtratoConta::kPerguntaFinal, QString::number(ate));
        f.Button1Click();
        EXPECT_EQ(digitar.pendentes(), 0);
    }
    qint64 impressoes()
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE OPERACAO = ?"), {u8("Impressão de Relatório")});
    }
    void instalarImpressora() { ASSERT_TRUE(ImpressoraFiscalTeste::instalar(pasta())); }
    // Coupons finished on the printer's tape.
    static int cuponsImpressos()
    {
        QFile f(SimuladorFiscal::arquivoBobina());
        return f.open(QIODevice::ReadOnly) ? int(QString::fromUtf8(f.readAll()).count(RotinasFiscais::kDespedida)) : 0;
    }
    qint64 entregas(const char *destino)
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM ENTREGA_FISCAL WHERE ID_ENTRADA = 12 AND DESTINO = ?"),
                      {QString::fromLatin1(destino)});
    }
    // The stays' records as stored: "<stay>|<destination>|<document>|<workstation>|<what became of it>".
    QStringList gravados()
    {
        QStringList r;
        for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT ID_ENTRADA, DESTINO, DOCUMENTO, ESTACAO, SITUACAO "
                                                              "FROM ENTREGA_FISCAL ORDER BY ID_ENTREGA_FISCAL")))
            r << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(l.inteiro(QStringLiteral("ID_ENTRADA")))
                     .arg(l.texto(QStringLiteral("DESTINO")).trimmed())
                     .arg(l.inteiro(QStringLiteral("DOCUMENTO")))
                     .arg(l.texto(QStringLiteral("ESTACAO")).trimmed(), l.texto(QStringLiteral("SITUACAO")).trimmed());
        return r;
    }
    // A coupon's claim on the stay made before the printer was opened, never
    // confirmed (the program ended meanwhile): its key.
    qint64 cupomNaoConfirmado(qint64 id)
    {
        const EntregaFiscal::Situacao s = EntregaFiscal::situacao(DM->Conexao, id);
        const EntregaFiscal::RegistroCupom r = EntregaFiscal::registrarCupom(DM->Conexao, {{id, s.ultimaChave}});
        EXPECT_EQ(r.recusa, QString());
        return r.chaves.value(0);
    }
};

} // namespace

TEST_F(EntregaFiscalTeste, DigestoMd5SobreTextoWindows1252)
{
    struct Caso {
        const char *texto, *md5;
    } casos[] = {
        // printf '%s' "Café € 10,5 – D'ÁVILA" | iconv -t CP1252 | md5sum
        {"Café € 10,5 – D'ÁVILA", "9C034BC0ABE905B0A7A59D6D88FBAC02"},
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(EntregaFiscal::md5(u8(c.texto)), QString::fromLatin1(c.md5)) << c.texto;
    EXPECT_EQ(EntregaFiscal::paraCp1252(u8("Ação €")), QByteArray("A\xE7\xE3o \x80"));
    // a character the code page lacks
    EXPECT_EQ(EntregaFiscal::paraCp1252(u8("→")), QByteArray("?"));

    struct Valor {
        const char *dinheiro, *texto;
    } valores[] = {{"150,00", "150"}, {"22,50", "22,5"}, {"10,05", "10,05"}, {"0,00", "0"}, {"1.234,56", "1234,56"},
                   {"-3,00", "-3"}};
    for (const Valor &v : valores)
        EXPECT_EQ(EntregaFiscal::textoValor(reais(v.dinheiro)), QString::fromLatin1(v.texto)) << v.dinheiro;
}

TEST_F(EntregaFiscalTeste, OrcamentoComPagamentosDaEstadiaNoitesEConsumoSemTaxaEDigestos)
{
    TFrmRelExtratoConta f;
    f.definirChave(12);
    f.rbCupomFiscal->setChecked(true);
    f.btnImprimirClick();

    // As the point of sale reads it: DESCONTO 0, VALOR what the stay's
    // payment columns hold, the three nights then the two consumption lines
    // at quantity × price, without the fee; no line for fee or addition.
    EXPECT_EQ(linhasPdv(QStringLiteral("SELECT CODIGO, DTEMISSAO, CODCLIENTE, NOMECLIENTE, CODVENDEDOR, DESCONTO, VALOR, "
                                       "TOTALCUSTO, OBS, NUMERO_DAV, VALIDADE, SITUACAO, FLAG, HORA, HASH FROM ORCAMENTO")),
              QStringList{u8("42|12/03/2026|7|JOÃO D'ÁVILA|1|0.00|300.00|0.00|HOS 12|42|12/03/2026|A|0|15:30:00|"
                             "CC9BA724A10F0B1AE9283C745FCF2FCF")});
    EXPECT_EQ(linhasPdv(QStringLiteral("SELECT CODIGO, CONTROLE, CODPRODUTO, QTDE, PRECO, TOTALITEN, CUSTO, TABELA, "
                                       "DESCRICAO, MAODEOBRA, CANCELADO, HASH FROM ITEMORCAMENTO ORDER BY CONTROLE")),
              (QStringList{
                  u8("42|1|1|1.0000|150.0000|150.0000|0.0000|V|DIARIA|N|N|6589F3158084FDE86767937D9D84A729"),
                  u8("42|2|1|1.0000|150.0000|150.0000|0.0000|V|DIARIA|N|N|C9998A82DACE2CB39DAC562AF7356085"),
                  u8("42|3|1|1.0000|150.0000|150.0000|0.0000|V|DIARIA|N|N|F2A6446C393267EE72B0EB3A81B34D95"),
                  u8("42|4|501|2.0000|10.0000|20.0000|0.0000|V|CERVEJA LONG NECK|N|N|3191314EAE22F10EACF65B0E86916A61"),
                  u8("42|5|502|3.0000|3.5000|10.5000|0.0000|V|ÁGUA MINERAL|N|N|FE11CD8478F52B9724ED700E14F8BBFA"),
              }));
    EXPECT_EQ(entregas("PDV"), 1);
    EXPECT_EQ(logs().last(), QStringLiteral("ADMIN|Impressão de Relatório"));

    // Zentro PDV started with the user on its command line, in its folder.
    const QString pdv = ProgramaCompanheiro::caminhoZentroPDV();
    ASSERT_EQ(inicios(pdv, 1).size(), 1);

    // Pressed again: the earlier document is named; "Não" writes nothing.
    const QString pergunta = EntregaFiscal::kPerguntaReenvio.arg(12).arg(u8("ao Zentro PDV da estação SERVIDOR (Orçamento Nº 42)"));
    msg->esperar(pergunta, Mensagem::Nao);
    f.btnImprimirClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(msg->mostradas().last().padrao, Mensagem::Nao);
    EXPECT_EQ(linhasPdv(QStringLiteral("SELECT CODIGO FROM ORCAMENTO")).size(), 1);
    // "Sim" writes a new document; the running program is not started again.
    msg->esperar(pergunta, Mensagem::Sim);
    f.btnImprimirClick();
    EXPECT_EQ(linhasPdv(QStringLiteral("SELECT CODIGO, VALOR FROM ORCAMENTO ORDER BY CODIGO")),
              (QStringList{QStringLiteral("42|300.00"), QStringLiteral("43|300.00")}));
    EXPECT_EQ(entregas("PDV"), 2);
    QThread::msleep(300); // a second start, had there been one, would have written by now
    EXPECT_EQ(inicios(pdv, 1).size(), 1);
    EXPECT_EQ(ProgramaCompanheiro::emExecucao(pdv).size(), 1);
}

TEST_F(EntregaFiscalTeste, FalhaAoRegistrarNaEstadiaSeRepeteSemDuplicar)
{
    // The record on the stay fails after the point of sale committed.
    banco().executar(QStringLiteral("CREATE EXCEPTION EX_TESTE 'registro recusado pelo teste'"));
    banco().executar(QStringLiteral("CREATE TRIGGER ENTREGA_FISCAL_TESTE FOR ENTREGA_FISCAL BEFORE INSERT AS "
                                    "BEGIN EXCEPTION EX_TESTE; END"));
    msg->esperar(QString());
    EXPECT_EQ(EntregaFiscal::cupomFiscal(DM->Conexao, extrato()), EntregaFiscal::Resultado::Enviado);
    ASSERT_EQ(msg->mostradas().size(), 1);
    EXPECT_EQ(msg->mostradas()[0].tipo, Mensagem::Tipo::Erro);
    EXPECT_TRUE(msg->mostradas()[0].texto.startsWith(
        u8("O Zentro PDV recebeu o documento Nº 42, mas o envio não pôde ser registrado nesta hospedagem:\n")))
        << msg->mostradas()[0].texto.toStdString();
    EXPECT_TRUE(msg->mostradas()[0].texto.contains(QStringLiteral("registro recusado pelo teste")));
    EXPECT_EQ(linhasPdv(QStringLiteral("SELECT CODIGO FROM ORCAMENTO")).size(), 1);
    EXPECT_EQ(linhasPdv(QStringLiteral("SELECT COUNT(*) FROM ITEMORCAMENTO")), QStringList{QStringLiteral("5")});
    EXPECT_EQ(entregas("PDV"), 0);

    // Repeated once the stay can record again: the document is found and
    // recorded, and the user decides on a new one.
    banco().executar(QStringLiteral("DROP TRIGGER ENTREGA_FISCAL_TESTE"));
    msg->esperar(EntregaFiscal::kPerguntaReenvio.arg(12).arg(u8("ao Zentro PDV da estação SERVIDOR (Orçamento Nº 42)")),
                 Mensagem::Nao);
    EXPECT_EQ(EntregaFiscal::cupomFiscal(DM->Conexao, extrato()), EntregaFiscal::Resultado::Cancelado);
    EXPECT_EQ(linhasPdv(QStringLiteral("SELECT CODIGO FROM ORCAMENTO")).size(), 1);
    EXPECT_EQ(entregas("PDV"), 1);

    // The same on the control program's side (a second fiscal document of
    // the stay, agreed to): the receivable is found again, recorded and
    // refused as already prepared, without a question.
    parametro(QStringLiteral("NFCE_AP_PROD"), QStringLiteral("S"));
    banco().executar(QStringLiteral("CREATE TRIGGER ENTREGA_FISCAL_TESTE FOR ENTREGA_FISCAL BEFORE INSERT AS "
                                    "BEGIN EXCEPTION EX_TESTE; END"));
    const QString outro =
        EntregaFiscal::kPerguntaOutroDestino.arg(12).arg(u8("ao Zentro PDV da estação SERVIDOR (Orçamento Nº 42)"));
    msg->esperar(outro, Mensagem::Sim).esperar(QString());
    EXPECT_EQ(EntregaFiscal::nfce(DM->Conexao, extrato()), EntregaFiscal::Resultado::Enviado);
    EXPECT_TRUE(msg->mostradas().last().texto.startsWith(u8("O Zentro Controle recebeu o documento Nº 1,")));
    banco().executar(QStringLiteral("DROP TRIGGER ENTREGA_FISCAL_TESTE"));
    msg->esperar(EntregaFiscal::kMsgJaPreparada);
    EXPECT_EQ(EntregaFiscal::nfce(DM->Conexao, extrato()), EntregaFiscal::Resultado::JaEnviado);
    EXPECT_EQ(linhasControle(QStringLiteral("SELECT COUNT(*) FROM RECEBER")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(entregas("NFCE"), 1);
}

TEST_F(EntregaFiscalTeste, NfceEmBancoSemGeradoresOsCriaDepoisDaMaiorChave)
{
    // A control program's database made before the generators existed.
    parametro(QStringLiteral("NFCE_AP_PROD"), QStringLiteral("S"));
    ConexaoBanco &ctl = DM->ConexaoZentroControle;
    ctl.garantirConectada();
    ctl.executar(QStringLiteral("DROP SEQUENCE GEN_ID_PEDIDO"));
    ctl.executar(QStringLiteral("DROP SEQUENCE GEN_ID_RECEBER"));
    ctl.executar(QStringLiteral("INSERT INTO PEDIDO (ID_PEDIDO) VALUES (900)"));

    TFrmRelExtratoConta f;
    f.show();
    f.definirChave(12);
    f.rbNFCe->setChecked(true);
    msg->esperar(EntregaFiscal::kMsgSucessoNfce);
    f.btnImprimirClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(linhasControle(QStringLiteral("SELECT ID_PEDIDO FROM PEDIDO ORDER BY ID_PEDIDO")),
              (QStringList{QStringLiteral("900"), QStringLiteral("901")}));
    EXPECT_EQ(linhasControle(QStringLiteral("SELECT ID_RECEBER, ID_PEDIDO FROM RECEBER")),
              QStringList{QStringLiteral("1|901")});
}

TEST_F(EntregaFiscalTeste, NfceSoConsumoRecusaRepeticaoEIniciaControleUmaVez)
{
    parametro(QStringLiteral("NFCE_AP_PROD"), QStringLiteral("S"));
    DM->ConexaoZentroControle.garantirConectada();
    DM->ConexaoZentroControle.executar(
        QStringLiteral("INSERT INTO CLIENTE (COD_CLIENTE, ID_CLIENTE, NOME) VALUES ('0007', '123.456.789-09', 'JOAO')"));
    // An order of the control program's own, so the keys come from the generators.
    DM->ConexaoZentroControle.executar(QStringLiteral("INSERT INTO PEDIDO (ID_PEDIDO) VALUES (900)"));
    DM->ConexaoZentroControle.executar(QStringLiteral("SET GENERATOR GEN_ID_PEDIDO TO 1000"));

    TFrmRelExtratoConta f;
    f.show();
    f.definirChave(12);
    ASSERT_TRUE(f.rbNFCe->isEnabled());
    f.rbNFCe->setChecked(true);
    msg->esperar(EntregaFiscal::kMsgSucessoNfce);
    f.btnImprimirClick();
    EXPECT_EQ(msg->pendentes(), 0);

    EXPECT_EQ(linhasControle(QStringLiteral("SELECT ID_PEDIDO, TALAO, MAQUINA, ID_FUNCIONARIO, ENTREGUE, DATA_PEDIDO, "
                                            "HORA, DATA_ENTREGA, FORMA_PAG, USUARIO FROM PEDIDO WHERE ID_PEDIDO <> 900")),
              QStringList{QStringLiteral("1001|0|1|000.000.000-00|S|12/03/2026|15:30:00|12/03/2026|V|ADMIN")});
    EXPECT_EQ(linhasControle(QStringLiteral("SELECT ID_PEDIDO, ID_PRODUTO, DESCRICAO, QTD, VALOR, DATA_LANCAMENTO "
                                            "FROM PRODUTO_CONJUNTO_PEDIDO ORDER BY ID_PRODUTO")),
              (QStringList{QStringLiteral("1001|501|CERVEJA LONG NECK|2.000|10.00|12/03/2026"),
                           u8("1001|502|ÁGUA MINERAL|3.000|3.50|12/03/2026")}));
    // Consumption only, at quantity × price: 20,00 + 10,50.
    EXPECT_EQ(linhasControle(QStringLiteral("SELECT ID_RECEBER, ID_PEDIDO, SITUACAO, DESCRICAO, DATA_LANC, VALOR, "
                                            "DESCONTO, ACRESCIMO, ID_CLIENTE, CREDIARIO FROM RECEBER")),
              QStringList{u8("1|1001|O|CONSUMO HOSPEDAGEM N° 12|12/03/2026|30.50|0.00|0.00|123.456.789-09|N")});
    EXPECT_EQ(linhasControle(QStringLiteral("SELECT ID_RECEBER, VALOR, DATA_VENC, FORMA_PAG, USUARIO, TIPO_CRED "
                                            "FROM RECEBER_DETALHE")),
              QStringList{QStringLiteral("1|30.50|12/03/2026|Dinheiro|ADMIN|CREDIARIO")});
    EXPECT_EQ(linhasControle(QStringLiteral("SELECT ID_PEDIDO, NFCE FROM NFE")), QStringList{QStringLiteral("1001|S")});
    EXPECT_EQ(entregas("NFCE"), 1);

    const QString controle = EntregaFiscal::caminhoZentroControle();
    EXPECT_EQ(inicios(controle, 1),
              QStringList{QStringLiteral("1:0:") + QFileInfo(controle).absolutePath()});

    // Pressed again: refused, nothing written, the running program brought up.
    msg->esperar(EntregaFiscal::kMsgJaPreparada);
    f.btnImprimirClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(linhasControle(QStringLiteral("SELECT COUNT(*) FROM RECEBER")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(entregas("NFCE"), 1);
    QThread::msleep(300);
    EXPECT_EQ(inicios(controle, 1).size(), 1);
    EXPECT_EQ(ProgramaCompanheiro::emExecucao(controle).size(), 1);
}

TEST_F(EntregaFiscalTeste, NfceDaHospedagemInteiraEClienteDesconhecido)
{
    parametro(QStringLiteral("NFCE_AP_PROD"), QStringLiteral("N"));
    // The payments spread over several of the stay's columns.
    banco().executar(QStringLiteral("UPDATE WALK_IN SET VISA = 100, NOTA = 50, DEBMASTER = 30.25 WHERE ID_WALK_IN = 12"));
    msg->esperar(EntregaFiscal::kMsgSucessoNfce);
    EXPECT_EQ(EntregaFiscal::nfce(DM->Conexao, extrato()), EntregaFiscal::Resultado::Enviado);
    // What the stay's payment columns hold, with its discount and addition;
    // the instalment is the same payments' sum.
    EXPECT_EQ(linhasControle(QStringLiteral("SELECT DESCRICAO, VALOR, DESCONTO, ACRESCIMO, ID_CLIENTE FROM RECEBER")),
              QStringList{u8("HOSPEDAGEM N° 12|480.25|5.00|2.50|000.000.000-00")});
    EXPECT_EQ(linhasControle(QStringLiteral("SELECT VALOR FROM RECEBER_DETALHE")), QStringList{QStringLiteral("480.25")});

    // Customer keys with at least four digits.
    ExtratoConta::Extrato x = extrato();
    x.estadia.idCliente = 12345;
    EXPECT_EQ(EntregaFiscal::montarPedido(x, true).codCliente, QStringLiteral("12345"));
    EXPECT_EQ(EntregaFiscal::montarPedido(extrato(), true).codCliente, QStringLiteral("0007"));
}

TEST_F(EntregaFiscalTeste, NfceSemConsumoOuModoDesconhecidoNadaGrava)
{
    banco().executar(QStringLiteral("DELETE FROM DESPESA_UH"));
    parametro(QStringLiteral("NFCE_AP_PROD"), QStringLiteral("S"));
    msg->esperar(EntregaFiscal::kMsgSemConsumo);
    EXPECT_EQ(EntregaFiscal::nfce(DM->Conexao, extrato()), EntregaFiscal::Resultado::Recusado);
    parametro(QStringLiteral("NFCE_AP_PROD"), QStringLiteral("X"));
    EXPECT_EQ(EntregaFiscal::nfce(DM->Conexao, extrato()), EntregaFiscal::Resultado::Recusado);
    EXPECT_EQ(msg->mostradas().size(), 1);
    EXPECT_EQ(linhasControle(QStringLiteral("SELECT COUNT(*) FROM PEDIDO")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(entregas("NFCE"), 0);
}

TEST_F(EntregaFiscalTeste, SemUtilizaFiscalAbreAsRotinasFiscais)
{
    parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("N"));
    msg->esperar(EntregaFiscal::kMsgSemRotinas);
    EXPECT_EQ(EntregaFiscal::cupomFiscal(DM->Conexao, extrato()), EntregaFiscal::Resultado::Recusado);
    QList<qint64> listadas;
    EntregaFiscal::abrirRotinasFiscais = [&](qint64 id, qint64) {
        listadas << id;
        return QList<qint64>();
    };
    EXPECT_EQ(EntregaFiscal::cupomFiscal(DM->Conexao, extrato()), EntregaFiscal::Resultado::RotinasFiscais);
    EXPECT_EQ(listadas, QList<qint64>{12});
    EXPECT_FALSE(DM->ConexaoPDV.conectada() && !linhasPdv(QStringLiteral("SELECT CODIGO FROM ORCAMENTO")).isEmpty());
}

TEST_F(EntregaFiscalTeste, VariosExtratosNaNfceEnviamCadaEntradaUmaVez)
{
    parametro(QStringLiteral("NFCE_AP_PROD"), QStringLiteral("S"));
    copiaDa12(13, true);
    copiaDa12(14, false);
    copiaDa12(15, true);
    banco().executar(QStringLiteral("UPDATE WALK_IN SET EXCLUIDO = 'S' WHERE ID_WALK_IN = 15"));
    // Stay 13 was sent on its own before.
    const auto x13 = ExtratoConta::montar(DM->Conexao, 13, QString(), Relogio::agora());
    ASSERT_TRUE(x13.has_value());
    msg->esperar(EntregaFiscal::kMsgSucessoNfce);
    EXPECT_EQ(EntregaFiscal::nfce(DM->Conexao, *x13), EntregaFiscal::Resultado::Enviado);
    const QString controle = EntregaFiscal::caminhoZentroControle();
    ASSERT_EQ(inicios(controle, 1).size(), 1);

    TFrmRelExtratoConta f;
    f.show();
    f.rbNFCe->setChecked(true);
    // Each live stay of the range runs once, told in one message at the end:
    // 12 is sent, 13 was sent before and is not sent again, 14 has no
    // consumption, 15 is cancelled and left out.
    const QString relato = u8("Entradas Enviadas: 12\n"
                              "Entradas Já Enviadas Anteriormente (Não Reenviadas): 13\n"
                              "Entrada Nº 14 Não Enviada: Nenhum consumo nesta hospedagem!");
    msg->esperar(relato);
    faixa(f, 12, 15);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Informacao);
    EXPECT_EQ(linhasControle(QStringLiteral("SELECT DESCRICAO FROM RECEBER ORDER BY ID_RECEBER")),
              (QStringList{u8("CONSUMO HOSPEDAGEM N° 13"), u8("CONSUMO HOSPEDAGEM N° 12")}));
    EXPECT_EQ(entregas("NFCE"), 1);
    EXPECT_EQ(impressoes(), 3);

    // The same range again sends nothing twice.
    msg->esperar(u8("Entradas Enviadas: nenhuma\n"
                    "Entradas Já Enviadas Anteriormente (Não Reenviadas): 12, 13\n"
                    "Entrada Nº 14 Não Enviada: Nenhum consumo nesta hospedagem!"));
    faixa(f, 12, 14);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(linhasControle(QStringLiteral("SELECT COUNT(*) FROM RECEBER")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(linhasControle(QStringLiteral("SELECT COUNT(*) FROM PEDIDO")), QStringList{QStringLiteral("2")});
    // The control program, already running, is only brought forward.
    QThread::msleep(300);
    EXPECT_EQ(inicios(controle, 1).size(), 1);
}

TEST_F(EntregaFiscalTeste, VariosExtratosNoCupomParamNaFalhaEORepetirCompleta)
{
    copiaDa12(13, true);
    copiaDa12(14, true);
    // The point of sale refuses stay 13's document.
    DM->ConexaoPDV.executar(QStringLiteral("CREATE EXCEPTION EX_TESTE 'documento recusado pelo teste'"));
    DM->ConexaoPDV.executar(QStringLiteral("CREATE TRIGGER ORCAMENTO_TESTE FOR ORCAMENTO BEFORE INSERT AS "
                                           "BEGIN IF (NEW.OBS = 'HOS 13') THEN EXCEPTION EX_TESTE; END"));
    TFrmRelExtratoConta f;
    f.rbCupomFiscal->setChecked(true);
    msg->esperar(QString());
    faixa(f, 12, 14);
    ASSERT_EQ(msg->mostradas().size(), 1);
    const Mensagem::Pedido erro = msg->mostradas().last();
    EXPECT_EQ(erro.tipo, Mensagem::Tipo::Erro);
    EXPECT_TRUE(erro.texto.startsWith(u8("O Envio Parou na Entrada Nº 13:\n"))) << erro.texto.toStdString();
    EXPECT_TRUE(erro.texto.contains(QStringLiteral("documento recusado pelo teste"))) << erro.texto.toStdString();
    EXPECT_TRUE(erro.texto.endsWith(u8("\n\nEntradas Enviadas: 12\n\nAs Entradas Seguintes da Faixa Não Foram "
                                       "Enviadas. Repita a Faixa: as Já Enviadas Não Serão Enviadas de Novo.")))
        << erro.texto.toStdString();
    // Stay 12 stays sent; 13 and 14 were not.
    EXPECT_EQ(linhasPdv(QStringLiteral("SELECT CODIGO, OBS FROM ORCAMENTO ORDER BY CODIGO")),
              QStringList{QStringLiteral("42|HOS 12")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ENTREGA_FISCAL")), 1);
    EXPECT_EQ(impressoes(), 1);
    const QString pdv = ProgramaCompanheiro::caminhoZentroPDV();
    ASSERT_EQ(inicios(pdv, 1).size(), 1);

    // Repeated once the point of sale accepts it: 12 is not sent again.
    DM->ConexaoPDV.executar(QStringLiteral("DROP TRIGGER ORCAMENTO_TESTE"));
    msg->esperar(u8("Entradas Enviadas: 13, 14\nEntradas Já Enviadas Anteriormente (Não Reenviadas): 12"));
    faixa(f, 12, 14);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(linhasPdv(QStringLiteral("SELECT OBS FROM ORCAMENTO ORDER BY OBS")),
              (QStringList{QStringLiteral("HOS 12"), QStringLiteral("HOS 13"), QStringLiteral("HOS 14")}));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ENTREGA_FISCAL")), 3);
    QThread::msleep(300);
    EXPECT_EQ(inicios(pdv, 1).size(), 1);
}

namespace {

// The destinations that hand a stay over.
enum class Destino { NFCe, CupomPdv, CupomRotinas };

std::string nomeDestino(const ::testing::TestParamInfo<Destino> &i)
{
    switch (i.param) {
    case Destino::NFCe: return "NFCe";
    case Destino::CupomPdv: return "CupomNoZentroPDV";
    case Destino::CupomRotinas: break;
    }
    return "CupomNasRotinasFiscais";
}

// Stays 12 and 14 closed and paid; 13 like them but still open (nothing paid).
class FaixaFiscal : public EntregaFiscalTeste, public ::testing::WithParamInterface<Destino> {
protected:
    void SetUp() override
    {
        EntregaFiscalTeste::SetUp();
        copiaDa12(13, true);
        banco().executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'N', DATA_SAIDA = NULL, HORA_SAIDA = NULL, "
                                        "DINHEIRO = 0 WHERE ID_WALK_IN = 13"));
        copiaDa12(14, true);
        switch (GetParam()) {
        case Destino::NFCe: parametro(QStringLiteral("NFCE_AP_PROD"), QStringLiteral("S")); break;
        case Destino::CupomPdv: break;
        case Destino::CupomRotinas:
            // The fiscal routines as the restaurant subsystem opens them, the
            // clerk confirming the coupon of the stay listed.
            parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("N"));
            instalarImpressora();
            EntregaFiscal::abrirRotinasFiscais = [](qint64 id, qint64 vistos) {
                return RotinasFiscais::abrirHospedagem(id, vistos);
            };
            Telas::interceptar<TFrmRotinasFiscais>([this](TFrmRotinasFiscais *t) {
                t->FormShow();
                t->JvXPButton7Click();
                for (qint64 id : t->estadiasImpressas)
                    m_cupons << QStringLiteral("HOS %1").arg(id);
                return t->result();
            });
            break;
        }
    }
    // The routines ask before each of the next `n` coupons.
    void cupons(int n)
    {
        if (GetParam() == Destino::CupomRotinas)
            for (int i = 0; i < n; ++i)
                msg->esperar(RotinasFiscais::kPerguntaEmitir, Mensagem::Sim);
    }
    // The documents the destination holds, by stay ("HOS 12"), oldest first.
    QStringList enviados()
    {
        switch (GetParam()) {
        case Destino::NFCe: {
            QStringList r;
            for (const QString &d : linhasControle(QStringLiteral("SELECT DESCRICAO FROM RECEBER ORDER BY ID_RECEBER")))
                r << QStringLiteral("HOS ") + d.section(QStringLiteral("N° "), 1);
            return r;
        }
        case Destino::CupomPdv: return linhasPdv(QStringLiteral("SELECT OBS FROM ORCAMENTO ORDER BY CODIGO"));
        case Destino::CupomRotinas: break;
        }
        return m_cupons;
    }
    // The hand-overs recorded on the stays: "<stay>|<destination>".
    QStringList registros() { return ImpressoraFiscalTeste::registros(banco()); }
    QString destino() const
    {
        return GetParam() == Destino::NFCe       ? QStringLiteral("NFCE")
               : GetParam() == Destino::CupomPdv ? QStringLiteral("PDV")
                                                 : QStringLiteral("ECF");
    }
    EntregaFiscal::Resultado entregar(const ExtratoConta::Extrato &x)
    {
        return GetParam() == Destino::NFCe ? EntregaFiscal::nfce(DM->Conexao, x)
                                           : EntregaFiscal::cupomFiscal(DM->Conexao, x);
    }
    // The companion programs started: the one of the destination, at most once.
    QStringList programas()
    {
        QThread::msleep(300); // a start, had there been one, would have written by now
        QStringList r;
        for (const QString &p : {ProgramaCompanheiro::caminhoZentroPDV(), EntregaFiscal::caminhoZentroControle()})
            r << QString::number(inicios(p, 0).size());
        return r;
    }
    QStringList m_cupons;
};

} // namespace

TEST_P(FaixaFiscal, EntradaAbertaNaoVaiAoFiscalEAFaixaEnviaCadaFechadaUmaVez)
{
    // Alone: refused with its reason, nothing written anywhere.
    const auto x13 = ExtratoConta::montar(DM->Conexao, 13, QString(), Relogio::agora());
    ASSERT_TRUE(x13.has_value());
    msg->esperar(EntregaFiscal::kMsgAberta);
    EXPECT_EQ(entregar(*x13), EntregaFiscal::Resultado::Recusado);
    // A statement that claims the stay closed meets the stay as stored.
    ExtratoConta::Extrato fechadaNoPapel = *x13;
    fechadaNoPapel.estadia.fechada = true;
    msg->esperar(EntregaFiscal::kMsgAberta);
    EXPECT_EQ(entregar(fechadaNoPapel), EntregaFiscal::Resultado::Recusado);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(enviados(), QStringList());
    EXPECT_EQ(registros(), QStringList());

    // The range: the two closed stays sent, the open one told with its reason.
    TFrmRelExtratoConta f;
    f.show();
    (GetParam() == Destino::NFCe ? f.rbNFCe : f.rbCupomFiscal)->setChecked(true);
    const QString aberta = u8("Entrada Nº 13 Não Enviada: ") + EntregaFiscal::kMsgAberta;
    cupons(2);
    msg->esperar(QStringLiteral("Entradas Enviadas: 12, 14\n") + aberta);
    faixa(f, 12, 14);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(enviados(), (QStringList{QStringLiteral("HOS 12"), QStringLiteral("HOS 14")}));
    EXPECT_EQ(registros(), (QStringList{QStringLiteral("12|") + destino(), QStringLiteral("14|") + destino()}));

    // Run again: nothing goes twice.
    msg->esperar(u8("Entradas Enviadas: nenhuma\nEntradas Já Enviadas Anteriormente (Não Reenviadas): 12, 14\n")
                 + aberta);
    faixa(f, 12, 14);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(enviados(), (QStringList{QStringLiteral("HOS 12"), QStringLiteral("HOS 14")}));
    EXPECT_EQ(registros().size(), 2);

    // Once checked out, the stay goes, with what it was paid.
    banco().executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'S', DATA_SAIDA = ?, HORA_SAIDA = '15:00:00', "
                                    "DINHEIRO = 300 WHERE ID_WALK_IN = 13"),
                     {kAgora.date()});
    cupons(1);
    msg->esperar(u8("Entradas Enviadas: 13\nEntradas Já Enviadas Anteriormente (Não Reenviadas): 12, 14"));
    faixa(f, 12, 14);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(enviados(), (QStringList{QStringLiteral("HOS 12"), QStringLiteral("HOS 14"), QStringLiteral("HOS 13")}));
    if (GetParam() == Destino::CupomPdv)
        EXPECT_EQ(linhasPdv(QStringLiteral("SELECT VALOR FROM ORCAMENTO WHERE OBS = 'HOS 13'")),
                  QStringList{QStringLiteral("300.00")});
    // Only the program of the destination was started (the routines print
    // their coupons themselves).
    EXPECT_EQ(programas(), GetParam() == Destino::NFCe       ? (QStringList{QStringLiteral("0"), QStringLiteral("1")})
                           : GetParam() == Destino::CupomPdv ? (QStringList{QStringLiteral("1"), QStringLiteral("0")})
                                                             : (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
}

// A coupon's claim never confirmed by the printer (the program ended between
// the record and the printing) is no coupon known to stand: a single
// statement's question says so, naming its workstation, and a range lists
// the stay on a line of its own, apart from those sent before (stay 14, whose
// coupon was printed).
TEST_P(FaixaFiscal, CupomNaoConfirmadoDitoNaPerguntaENaFaixa)
{
    cupomNaoConfirmado(12);
    const EntregaFiscal::RegistroCupom impresso = EntregaFiscal::registrarCupom(DM->Conexao, {{14, 0}});
    EntregaFiscal::confirmarCupom(DM->Conexao, impresso, 5);
    ASSERT_EQ(gravados(), (QStringList{QStringLiteral("12|ECF|0|SERVIDOR|P"), QStringLiteral("14|ECF|5|SERVIDOR|E")}));

    TFrmRelExtratoConta f;
    f.show();
    (GetParam() == Destino::NFCe ? f.rbNFCe : f.rbCupomFiscal)->setChecked(true);
    msg->esperar(u8("Entradas Enviadas: nenhuma\n"
                    "Entradas Já Enviadas Anteriormente (Não Reenviadas): 14\n"
                    "Entradas com Cupom Fiscal Não Confirmado pela Impressora (Confira a Impressora; Não Enviadas): 12\n"
                    "Entrada Nº 13 Não Enviada: ")
                 + EntregaFiscal::kMsgAberta);
    faixa(f, 12, 14);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(enviados(), QStringList());

    // Alone: the question says the coupon was not confirmed; "Não" sends nothing.
    const QString pergunta = EntregaFiscal::kPerguntaCupomNaoConfirmado.arg(12).arg(
        u8("às Rotinas Fiscais da estação SERVIDOR (Cupom Fiscal não confirmado)"));
    f.definirChave(12);
    msg->esperar(pergunta, Mensagem::Nao);
    f.btnImprimirClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(msg->mostradas().last().padrao, Mensagem::Nao);
    EXPECT_EQ(enviados(), QStringList());
    // "Sim": the document goes.
    msg->esperar(pergunta, Mensagem::Sim);
    if (GetParam() == Destino::NFCe)
        msg->esperar(EntregaFiscal::kMsgSucessoNfce);
    cupons(1);
    f.btnImprimirClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(enviados(), QStringList{QStringLiteral("HOS 12")});
}

INSTANTIATE_TEST_SUITE_P(Destinos, FaixaFiscal,
                         ::testing::Values(Destino::NFCe, Destino::CupomPdv, Destino::CupomRotinas), nomeDestino);

TEST_F(EntregaFiscalTeste, CupomDasRotinasFicaRegistradoEUmNovoEhPerguntado)
{
    parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("N"));
    instalarImpressora();
    EntregaFiscal::abrirRotinasFiscais = [](qint64 id, qint64 vistos) {
        return RotinasFiscais::abrirHospedagem(id, vistos);
    };
    bool imprimir = false;
    QList<QList<qint64>> abertas;
    Telas::interceptar<TFrmRotinasFiscais>([&](TFrmRotinasFiscais *t) {
        abertas << t->hospedagens();
        if (!imprimir)
            return int(QDialog::Rejected);
        t->FormShow();
        t->JvXPButton7Click();
        return t->result();
    });
    TFrmRelExtratoConta f;
    f.definirChave(12);
    f.rbCupomFiscal->setChecked(true);

    // Left without a coupon: nothing recorded.
    f.btnImprimirClick();
    EXPECT_EQ(abertas, QList<QList<qint64>>{QList<qint64>{12}});
    EXPECT_EQ(entregas("ECF"), 0);
    // A coupon printed is recorded on the stay.
    imprimir = true;
    msg->esperar(RotinasFiscais::kPerguntaEmitir, Mensagem::Sim);
    f.btnImprimirClick();
    EXPECT_EQ(abertas.size(), 2);
    EXPECT_EQ(entregas("ECF"), 1);
    EXPECT_EQ(cuponsImpressos(), 1);
    // Pressed again the clerk is asked; "Não" opens nothing.
    QString serie;
    ASSERT_EQ(ImpressoraFiscal_NumeroSerie(serie), 1);
    const QString pergunta = EntregaFiscal::kPerguntaNovoCupom.arg(12).arg(
        u8("às Rotinas Fiscais da estação SERVIDOR (Cupom Fiscal COO 000001 da impressora ") + serie + QLatin1Char(')'));
    msg->esperar(pergunta, Mensagem::Nao);
    f.btnImprimirClick();
    ASSERT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(msg->mostradas().last().padrao, Mensagem::Nao);
    EXPECT_EQ(abertas.size(), 2);
    // "Sim": a second coupon, recorded as well.
    msg->esperar(pergunta, Mensagem::Sim).esperar(RotinasFiscais::kPerguntaEmitir, Mensagem::Sim);
    f.btnImprimirClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(abertas.size(), 3);
    EXPECT_EQ(entregas("ECF"), 2);
    EXPECT_EQ(cuponsImpressos(), 2);

    // In a range, a stay whose routines were left without a coupon is told so.
    copiaDa12(14, true);
    imprimir = false;
    msg->esperar(u8("Entradas Enviadas: nenhuma\nEntradas Já Enviadas Anteriormente (Não Reenviadas): 12\n"
                    "Entrada Nº 14 Não Enviada: Nenhum Cupom Fiscal foi Emitido nas Rotinas Fiscais."));
    faixa(f, 12, 14);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(abertas.size(), 4);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ENTREGA_FISCAL WHERE ID_ENTRADA = 14")), 0);
}

// "Vários Extratos" through the fiscal routines says what the routines did:
// a stay added with "+" to the coupon of an earlier stay of the range is
// said to be sent on that coupon (not sent before the range), and a stay
// whose coupon the printer did not confirm (it may have been printed) is on
// the line of the coupons not confirmed, not told that no coupon was issued.
TEST_F(EntregaFiscalTeste, VariosExtratosDizemOQueAsRotinasFizeram)
{
    parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("N"));
    instalarImpressora();
    copiaDa12(13, true);
    copiaDa12(14, true);
    EntregaFiscal::abrirRotinasFiscais = [](qint64 id, qint64 vistos) {
        return RotinasFiscais::abrirHospedagem(id, vistos);
    };
    Telas::interceptar<TFrmRotinasFiscais>([&](TFrmRotinasFiscais *t) {
        t->FormShow();
        // Stay 14 goes on stay 12's coupon.
        if (t->hospedagens() == QList<qint64>{12})
            t->btnMaisClick();
        t->JvXPButton7Click();
        return t->result();
    });
    QString serie;
    ASSERT_EQ(ImpressoraFiscal_NumeroSerie(serie), 1);
    // Stay 13's coupon: its closing and its cancellation unanswered.
    SimuladorFiscal::forcarResultado(QStringLiteral("Bematech_FI_TerminaFechamentoCupom"), 0, 1);
    SimuladorFiscal::forcarResultado(QStringLiteral("Bematech_FI_CancelaCupom"), 0);
    TFrmRelExtratoConta f;
    f.show();
    f.rbCupomFiscal->setChecked(true);
    msg->esperar(RotinasFiscais::kPerguntaEmitir, Mensagem::Sim)
        .esperar(RotinasFiscais::kPerguntaEmitir, Mensagem::Sim)
        .esperar(u8("Erro de Comunicação !"))
        .esperar(u8("Erro de Comunicação !"))
        .esperar(RotinasFiscais::kMsgCupomIncertoAberto.arg(QStringLiteral(" COO 000002 da impressora ") + serie))
        .esperar(u8("Entradas Enviadas: 12\n"
                    "Entrada Nº 14 Enviada Nesta Faixa, no Cupom Fiscal da Entrada Nº 12\n"
                    "Entradas com Cupom Fiscal Não Confirmado pela Impressora (Confira a Impressora; Não Enviadas): 13"));
    DigitacoesRoteiro digitar;
    digitar.esperar(ExtratoConta::kPerguntaInicial, QStringLiteral("12"))
        .esperar(ExtratoConta::kPerguntaFinal, QStringLiteral("14"))
        .esperar(RotinasFiscais::kCodigoEntrada, QStringLiteral("14"));
    f.Button1Click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(digitar.pendentes(), 0);
    EXPECT_EQ(gravados(), (QStringList{QStringLiteral("12|ECF|1|SERVIDOR|E"), QStringLiteral("14|ECF|1|SERVIDOR|E"),
                                       QStringLiteral("13|ECF|2|SERVIDOR|P")}));
    EXPECT_EQ(cuponsImpressos(), 1);
}

// The same when the stay comes before the one whose coupon carried it: left
// without a coupon at its own turn, then added with "+" to the next stay's
// coupon, it is said to be sent on that coupon, not told that no coupon was
// issued for it.
TEST_F(EntregaFiscalTeste, VariosExtratosDizemQueAEntradaFoiNoCupomDaSeguinte)
{
    parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("N"));
    instalarImpressora();
    copiaDa12(13, true);
    copiaDa12(14, true);
    EntregaFiscal::abrirRotinasFiscais = [](qint64 id, qint64 vistos) {
        return RotinasFiscais::abrirHospedagem(id, vistos);
    };
    Telas::interceptar<TFrmRotinasFiscais>([&](TFrmRotinasFiscais *t) {
        // Stay 13's routines left without a coupon; stay 13 added to 14's.
        if (t->hospedagens() == QList<qint64>{13})
            return int(QDialog::Rejected);
        t->FormShow();
        t->btnMaisClick();
        t->JvXPButton7Click();
        return t->result();
    });
    TFrmRelExtratoConta f;
    f.show();
    f.rbCupomFiscal->setChecked(true);
    msg->esperar(RotinasFiscais::kPerguntaEmitir, Mensagem::Sim)
        .esperar(u8("Entradas Enviadas: 14\n"
                    "Entrada Nº 13 Enviada Nesta Faixa, no Cupom Fiscal da Entrada Nº 14"));
    DigitacoesRoteiro digitar;
    digitar.esperar(ExtratoConta::kPerguntaInicial, QStringLiteral("13"))
        .esperar(ExtratoConta::kPerguntaFinal, QStringLiteral("14"))
        .esperar(RotinasFiscais::kCodigoEntrada, QStringLiteral("13"));
    f.Button1Click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(digitar.pendentes(), 0);
    EXPECT_EQ(gravados(), (QStringList{QStringLiteral("13|ECF|1|SERVIDOR|E"), QStringLiteral("14|ECF|1|SERVIDOR|E")}));
    EXPECT_EQ(cuponsImpressos(), 1);
}

// One fiscal document per stay, whatever the destination: a stay handed to
// one destination is left out by a range to another (told as sent before),
// and a single statement asks before a second document, naming the first.
TEST_F(EntregaFiscalTeste, UmDocumentoFiscalPorHospedagemQualquerQueSejaODestino)
{
    parametro(QStringLiteral("NFCE_AP_PROD"), QStringLiteral("N"));
    // The fiscal routines: the coupon recorded on its stay as their
    // "Confirmar" records it, confirmed as the printer's coupon COO 000090.
    QList<qint64> rotinas;
    EntregaFiscal::abrirRotinasFiscais = [&](qint64 id, qint64 vista) {
        rotinas << id;
        const EntregaFiscal::RegistroCupom r = EntregaFiscal::registrarCupom(DM->Conexao, {{id, vista}});
        EXPECT_EQ(r.recusa, QString());
        EntregaFiscal::confirmarCupom(DM->Conexao, r, 90);
        return QList<qint64>{id};
    };
    enum D { Nfce, Pdv, Ecf };
    TFrmRelExtratoConta f;
    f.show();
    const auto escolher = [&](D d) {
        parametro(QStringLiteral("UTILIZA_FISCAL"), d == Pdv ? QStringLiteral("S") : QStringLiteral("N"));
        (d == Nfce ? f.rbNFCe : f.rbCupomFiscal)->setChecked(true);
    };
    // The documents of the stay at the destination.
    const auto documentos = [&](D d, qint64 id) -> qint64 {
        if (d == Nfce)
            return linhasControle(QStringLiteral("SELECT COUNT(*) FROM RECEBER WHERE DESCRICAO = '%1'")
                                      .arg(EntregaFiscal::descricaoHospedagem(id)))
                .value(0)
                .toLongLong();
        if (d == Pdv)
            return linhasPdv(QStringLiteral("SELECT COUNT(*) FROM ORCAMENTO WHERE OBS = 'HOS %1'").arg(id))
                .value(0)
                .toLongLong();
        return rotinas.count(id);
    };
    struct Caso {
        D primeiro, depois;
        const char *primeiroDocumento; // as the question names it
    } casos[] = {
        {Nfce, Pdv, "ao Zentro Controle da estação SERVIDOR para a NFC-e (Pedido Nº 1)"},
        {Nfce, Ecf, "ao Zentro Controle da estação SERVIDOR para a NFC-e (Pedido Nº 2)"},
        {Pdv, Nfce, "ao Zentro PDV da estação SERVIDOR (Orçamento Nº 42)"},
        {Pdv, Ecf, "ao Zentro PDV da estação SERVIDOR (Orçamento Nº 43)"},
        {Ecf, Nfce, "às Rotinas Fiscais da estação SERVIDOR (Cupom Fiscal COO 000090)"},
        {Ecf, Pdv, "às Rotinas Fiscais da estação SERVIDOR (Cupom Fiscal COO 000090)"},
    };
    qint64 id = 20;
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.primeiro) * 10 + int(c.depois));
        copiaDa12(++id, true);
        escolher(c.primeiro);
        f.definirChave(id);
        if (c.primeiro == Nfce)
            msg->esperar(EntregaFiscal::kMsgSucessoNfce);
        f.btnImprimirClick();
        ASSERT_EQ(documentos(c.primeiro, id), 1);

        // A range to the other destination sends nothing again.
        escolher(c.depois);
        msg->esperar(u8("Entradas Enviadas: nenhuma\nEntradas Já Enviadas Anteriormente (Não Reenviadas): ")
                     + QString::number(id));
        faixa(f, id, id);
        // The statement alone asks; "Não" sends nothing.
        f.definirChave(id);
        msg->esperar(EntregaFiscal::kPerguntaOutroDestino.arg(id).arg(u8(c.primeiroDocumento)), Mensagem::Nao);
        f.btnImprimirClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(documentos(c.depois, id), 0);
        EXPECT_EQ(documentos(c.primeiro, id), 1);
    }

    // Agreed to, the second document goes, and the next one names it.
    f.definirChave(id);
    msg->esperar(EntregaFiscal::kPerguntaOutroDestino.arg(id).arg(
                     u8("às Rotinas Fiscais da estação SERVIDOR (Cupom Fiscal COO 000090)")),
                 Mensagem::Sim);
    f.btnImprimirClick();
    EXPECT_EQ(documentos(Pdv, id), 1);
    escolher(Ecf);
    msg->esperar(EntregaFiscal::kPerguntaOutroDestino.arg(id).arg(u8("ao Zentro PDV da estação SERVIDOR (Orçamento Nº 44)")),
                 Mensagem::Nao);
    f.btnImprimirClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ENTREGA_FISCAL WHERE ID_ENTRADA = ?"), {id}), 2);
}

// The hand-over re-counts the stay's hand-overs under its row lock: one made
// at another workstation while the clerk answered the question about a
// second document is told, and nothing is sent.
TEST_F(EntregaFiscalTeste, EnviadaEmOutraEstacaoDuranteAPerguntaNadaEnvia)
{
    parametro(QStringLiteral("NFCE_AP_PROD"), QStringLiteral("N"));
    banco().executar(QStringLiteral("INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DESTINO, DOCUMENTO) VALUES (12, 'ECF', 0)"));
    struct Caso {
        bool nfce;                 // "NFCe", else "Cupom Fiscal" to the point of sale
        QString pergunta;          // about the last hand-over the clerk saw
        const char *outraEstacao;  // what the other workstation recorded meanwhile
        const char *descricao;
    } casos[] = {
        {true, EntregaFiscal::kPerguntaOutroDestino.arg(12).arg(u8("às Rotinas Fiscais (Cupom Fiscal)")),
         "INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DESTINO, DOCUMENTO) VALUES (12, 'PDV', 77)",
         "ao Zentro PDV (Orçamento Nº 77)"},
        {false, EntregaFiscal::kPerguntaReenvio.arg(12).arg(u8("ao Zentro PDV (Orçamento Nº 77)")),
         "INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DESTINO, DOCUMENTO) VALUES (12, 'NFCE', 5)",
         "ao Zentro Controle para a NFC-e (Pedido Nº 5)"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        QStringList mostradas;
        msg.reset();
        Mensagem::definirManipulador([&](const Mensagem::Pedido &p) {
            mostradas << p.texto;
            if (p.tipo != Mensagem::Tipo::Pergunta)
                return Mensagem::Ok;
            banco().executar(QString::fromUtf8(c.outraEstacao));
            return Mensagem::Sim;
        });
        const EntregaFiscal::Resultado r = c.nfce ? EntregaFiscal::nfce(DM->Conexao, extrato())
                                                  : EntregaFiscal::cupomFiscal(DM->Conexao, extrato());
        msg = std::make_unique<MensagensRoteiro>();
        EXPECT_EQ(r, EntregaFiscal::Resultado::JaEnviado);
        EXPECT_EQ(mostradas, (QStringList{c.pergunta, EntregaFiscal::kMsgOutraEstacao.arg(u8(c.descricao))}));
    }
    EXPECT_EQ(linhasControle(QStringLiteral("SELECT COUNT(*) FROM RECEBER")), QStringList{QStringLiteral("0")});
    DM->ConexaoPDV.garantirConectada();
    EXPECT_EQ(linhasPdv(QStringLiteral("SELECT COUNT(*) FROM ORCAMENTO")), QStringList{QStringLiteral("0")});
}

// "Cancelar Último Cupom Fiscal" on a coupon of stays 12 and 14 marks their
// records cancelled in the same step, says so, and leaves them free: a range
// reports them not sent (not as sent before) and a single statement asks
// nothing. The same coupon number of another workstation's printer (stay 13)
// is another coupon; cancelling a coupon that carried no stay (a counter
// sale) changes no record.
TEST_F(EntregaFiscalTeste, CupomCanceladoLiberaSuasHospedagens)
{
    parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("N"));
    instalarImpressora();
    copiaDa12(13, true);
    copiaDa12(14, true);
    // Stay 13 went on coupon COO 000001 of the bar's own printer.
    banco().executar(QStringLiteral("INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DESTINO, DOCUMENTO, ESTACAO, SITUACAO) "
                                    "VALUES (13, 'ECF', 1, 'BAR', 'E')"));
    const auto imprimir = [&](const QList<qint64> &estadias) {
        TFrmRotinasFiscais t;
        for (qint64 e : estadias)
            t.adicionarHospedagem(e);
        t.mostrarCupom();
        t.FormShow();
        msg->esperar(RotinasFiscais::kPerguntaEmitir, Mensagem::Sim);
        t.JvXPButton7Click();
        EXPECT_EQ(t.result(), int(QDialog::Accepted));
    };
    const auto cancelarUltimo = [&] {
        TFrmRotinasFiscais t;
        t.FormShow();
        t.btnCancelarCupomClick();
    };
    imprimir({12, 14});
    ASSERT_EQ(gravados(), (QStringList{QStringLiteral("13|ECF|1|BAR|E"), QStringLiteral("12|ECF|1|SERVIDOR|E"),
                                       QStringLiteral("14|ECF|1|SERVIDOR|E")}));

    msg->esperar(RotinasFiscais::kPerguntaCancelar, Mensagem::Sim)
        .esperar(RotinasFiscais::kMsgCupomCanceladoLibera.arg(QStringLiteral("000001"), QStringLiteral("12, 14")));
    cancelarUltimo();
    EXPECT_EQ(msg->pendentes(), 0);
    QFile bobina(SimuladorFiscal::arquivoBobina());
    ASSERT_TRUE(bobina.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(bobina.readAll()).contains(QRegularExpression(QStringLiteral("COO DO CUPOM CANCELADO: +000001"))));
    EXPECT_EQ(gravados(), (QStringList{QStringLiteral("13|ECF|1|BAR|E"), QStringLiteral("12|ECF|1|SERVIDOR|C"),
                                       QStringLiteral("14|ECF|1|SERVIDOR|C")}));

    // The range: 12 and 14 may go again (the routines, left without a
    // coupon, are told), 13 was sent.
    QList<qint64> abertas;
    EntregaFiscal::abrirRotinasFiscais = [&](qint64 id, qint64) {
        abertas << id;
        return QList<qint64>();
    };
    TFrmRelExtratoConta f;
    f.show();
    f.rbCupomFiscal->setChecked(true);
    msg->esperar(u8("Entradas Enviadas: nenhuma\n"
                    "Entradas Já Enviadas Anteriormente (Não Reenviadas): 13\n"
                    "Entrada Nº 12 Não Enviada: Nenhum Cupom Fiscal foi Emitido nas Rotinas Fiscais.\n"
                    "Entrada Nº 14 Não Enviada: Nenhum Cupom Fiscal foi Emitido nas Rotinas Fiscais."));
    faixa(f, 12, 14);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(abertas, (QList<qint64>{12, 14}));
    // Alone, no question: the routines open on it.
    f.definirChave(12);
    f.btnImprimirClick();
    EXPECT_EQ(abertas, (QList<qint64>{12, 14, 12}));

    // Stay 12 on a new coupon (COO 000003, after the cancellation's 000002),
    // then a counter sale's coupon (000004) cancelled: no stay's record changes.
    imprimir({12});
    RotinasFiscais::LinhaCupom venda;
    venda.idPs = 501;
    venda.qtd = 1;
    venda.valorUnit = reais("10,00");
    venda.descricaoProduto = QStringLiteral("CERVEJA LONG NECK");
    RotinasFiscais::DadosCupom d;
    d.linhas = {venda};
    msg->esperar(RotinasFiscais::kPerguntaEmitir, Mensagem::Sim);
    ASSERT_EQ(RotinasFiscais::emitirCupom(DM->Conexao, d), RotinasFiscais::Resultado::Impresso);
    const QStringList antes = gravados();
    EXPECT_EQ(antes.last(), QStringLiteral("12|ECF|3|SERVIDOR|E"));
    msg->esperar(RotinasFiscais::kPerguntaCancelar, Mensagem::Sim);
    cancelarUltimo();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(gravados(), antes);
    QString numero;
    ASSERT_EQ(ImpressoraFiscal_NumeroCupom(numero), 1);
    EXPECT_EQ(numero, QStringLiteral("000005")); // the cancellation printed
}

// A hand-over goes on only when nothing was recorded on the stay since the
// clerk read its records, compared by their keys, not by how many there are:
// a claim taken back meanwhile is no reason to refuse (and names nothing), a
// claim taken back and another workstation's NFC-e recorded meanwhile (as
// many records as before) is refused, naming only that NFC-e; an NFC-e of
// another workstation meanwhile refuses the NFC-e too. Each stay has an
// earlier pre-sale document (recorded before records named their
// workstation) and a coupon's claim never confirmed, which the question names.
TEST_F(EntregaFiscalTeste, ReconferidoPelasChavesDosRegistros)
{
    parametro(QStringLiteral("NFCE_AP_PROD"), QStringLiteral("N"));
    enum Caminho { Nfce, Pdv, Cupom };
    const QString nfceDoBar = u8("ao Zentro Controle da estação BAR para a NFC-e (Pedido Nº 5)");
    struct Caso {
        const char *nome;
        Caminho caminho;
        bool retirar;      // the coupon's claim taken back meanwhile
        bool outraNfce;    // the bar's NFC-e recorded meanwhile
        bool enviada;      // the hand-over goes
    } casos[] = {
        {"NFC-e, reivindicação retirada", Nfce, true, false, true},
        {"NFC-e, NFC-e de outra estação", Nfce, false, true, false},
        {"NFC-e, 2 -> 1 -> 2", Nfce, true, true, false},
        {"Zentro PDV, reivindicação retirada", Pdv, true, false, true},
        {"Zentro PDV, 2 -> 1 -> 2", Pdv, true, true, false},
        {"cupom, reivindicação retirada", Cupom, true, false, true},
        {"cupom, 2 -> 1 -> 2", Cupom, true, true, false},
    };
    qint64 id = 20;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        copiaDa12(++id, true);
        banco().executar(QStringLiteral("INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DESTINO, DOCUMENTO) VALUES (?, 'PDV', 77)"),
                         {id});
        const qint64 reivindicacao = cupomNaoConfirmado(id);
        const auto meioTempo = [&] {
            if (c.retirar)
                EntregaFiscal::desfazerRegistroCupom(DM->Conexao, {{reivindicacao}, {}});
            if (c.outraNfce)
                banco().executar(QStringLiteral("INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DESTINO, DOCUMENTO, ESTACAO, "
                                                "SITUACAO) VALUES (?, 'NFCE', 5, 'BAR', 'E')"),
                                 {id});
        };
        const QString recusa = c.caminho == Cupom ? EntregaFiscal::kMsgEnviadaNoMeioTempo.arg(id).arg(nfceDoBar)
                                                  : EntregaFiscal::kMsgOutraEstacao.arg(nfceDoBar);
        if (c.caminho == Cupom) {
            const EntregaFiscal::Situacao s = EntregaFiscal::situacao(DM->Conexao, id);
            meioTempo();
            const EntregaFiscal::RegistroCupom r = EntregaFiscal::registrarCupom(DM->Conexao, {{id, s.ultimaChave}});
            EXPECT_EQ(r.recusa, c.enviada ? QString() : recusa);
            EXPECT_EQ(r.chaves.size(), c.enviada ? 1 : 0);
            continue;
        }
        // The statement: the question is answered "Sim" while the other
        // workstation acts.
        const auto x = ExtratoConta::montar(DM->Conexao, id, QString(), Relogio::agora());
        ASSERT_TRUE(x.has_value());
        QStringList mostradas;
        msg.reset();
        Mensagem::definirManipulador([&](const Mensagem::Pedido &p) {
            mostradas << p.texto;
            if (p.tipo != Mensagem::Tipo::Pergunta)
                return Mensagem::Ok;
            meioTempo();
            return Mensagem::Sim;
        });
        const EntregaFiscal::Resultado r =
            c.caminho == Nfce ? EntregaFiscal::nfce(DM->Conexao, *x) : EntregaFiscal::cupomFiscal(DM->Conexao, *x);
        msg = std::make_unique<MensagensRoteiro>();
        QStringList esperadas{EntregaFiscal::kPerguntaCupomNaoConfirmado.arg(id).arg(
            u8("às Rotinas Fiscais da estação SERVIDOR (Cupom Fiscal não confirmado)"))};
        if (!c.enviada)
            esperadas << recusa;
        else if (c.caminho == Nfce)
            esperadas << EntregaFiscal::kMsgSucessoNfce;
        EXPECT_EQ(r, c.enviada ? EntregaFiscal::Resultado::Enviado : EntregaFiscal::Resultado::JaEnviado);
        EXPECT_EQ(mostradas, esperadas);
        const qint64 documentos =
            c.caminho == Nfce
                ? linhasControle(QStringLiteral("SELECT COUNT(*) FROM RECEBER WHERE DESCRICAO = '%1'")
                                     .arg(EntregaFiscal::descricaoHospedagem(id)))
                      .value(0)
                      .toLongLong()
                : linhasPdv(QStringLiteral("SELECT COUNT(*) FROM ORCAMENTO WHERE OBS = 'HOS %1'").arg(id)).value(0).toLongLong();
        EXPECT_EQ(documentos, c.enviada ? 1 : 0);
    }
}

// The companion database of a hand-over is attached once for the whole
// operation, a single statement or a whole range ("Vários Extratos"): the
// point of sale cannot take its file in the middle of it. Each database
// counts its attachments (a sequence its connect trigger moves on).
TEST_F(EntregaFiscalTeste, CompanheiroAnexadoUmaVezPorEntrega)
{
    parametro(QStringLiteral("NFCE_AP_PROD"), QStringLiteral("N"));
    for (qint64 id = 13; id <= 18; ++id)
        copiaDa12(id, true);
    for (ConexaoBanco *c : {&DM->ConexaoPDV, &DM->ConexaoZentroControle}) {
        c->executar(QStringLiteral("CREATE SEQUENCE ANEXACOES"));
        c->executar(QStringLiteral("CREATE TRIGGER CONTA_ANEXACOES ACTIVE ON CONNECT AS "
                                   "DECLARE N BIGINT; BEGIN N = GEN_ID(ANEXACOES, 1); END"));
    }
    // The attachments so far (the reading's own included).
    const auto anexacoes = [](ConexaoBanco &c) {
        return c.valor(QStringLiteral("SELECT GEN_ID(ANEXACOES, 0) FROM RDB$DATABASE")).toLongLong();
    };
    TFrmRelExtratoConta f;
    f.show();
    struct Caso {
        const char *nome;
        bool nfce;
        qint64 de, ate;      // one stay: a single statement
        QString pergunta;    // answered "Sim"
        QString mensagem;
    } casos[] = {
        {"um extrato ao Zentro PDV", false, 12, 12, {}, {}},
        {"um extrato à NFC-e", true, 12, 12,
         EntregaFiscal::kPerguntaOutroDestino.arg(12).arg(u8("ao Zentro PDV da estação SERVIDOR (Orçamento Nº 42)")),
         EntregaFiscal::kMsgSucessoNfce},
        {"Vários Extratos ao Zentro PDV", false, 13, 15, {}, u8("Entradas Enviadas: 13, 14, 15")},
        {"Vários Extratos à NFC-e", true, 16, 18, {}, u8("Entradas Enviadas: 16, 17, 18")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ConexaoBanco &companheiro = c.nfce ? DM->ConexaoZentroControle : DM->ConexaoPDV;
        (c.nfce ? f.rbNFCe : f.rbCupomFiscal)->setChecked(true);
        if (!c.pergunta.isEmpty())
            msg->esperar(c.pergunta, Mensagem::Sim);
        if (!c.mensagem.isEmpty())
            msg->esperar(c.mensagem);
        const qint64 antes = anexacoes(companheiro);
        if (c.de == c.ate) {
            f.definirChave(c.de);
            f.btnImprimirClick();
        } else {
            faixa(f, c.de, c.ate);
        }
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_FALSE(companheiro.conectada());
        EXPECT_EQ(anexacoes(companheiro) - antes - 1, 1);
    }
}

// A database made before the records named their workstation (no ESTACAO,
// no SITUACAO in ENTREGA_FISCAL): every hand-over says the database must be
// updated and writes nothing anywhere.
TEST_F(EntregaFiscalTeste, BancoSemAsColunasNovasNaoEnvia)
{
    parametro(QStringLiteral("NFCE_AP_PROD"), QStringLiteral("N"));
    banco().executar(QStringLiteral("ALTER TABLE ENTREGA_FISCAL DROP CONSTRAINT CK_ENTREGA_FISCAL_SITUACAO"));
    banco().executar(QStringLiteral("ALTER TABLE ENTREGA_FISCAL DROP SITUACAO, DROP ESTACAO"));
    banco().executar(QStringLiteral("INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DESTINO, DOCUMENTO) VALUES (12, 'PDV', 77)"));
    for (const bool nfce : {true, false}) {
        SCOPED_TRACE(nfce ? "NFC-e" : "Zentro PDV");
        try {
            nfce ? EntregaFiscal::nfce(DM->Conexao, extrato()) : EntregaFiscal::cupomFiscal(DM->Conexao, extrato());
            ADD_FAILURE() << "enviada";
        } catch (const ErroSistema &e) {
            EXPECT_EQ(e.texto(), EntregaFiscal::kMsgColunasAntigas);
        }
    }
    // The coupon of the fiscal routines prints nothing.
    parametro(QStringLiteral("UTILIZA_FISCAL"), QStringLiteral("N"));
    instalarImpressora();
    TFrmRotinasFiscais t;
    t.adicionarHospedagem(12);
    t.mostrarCupom();
    t.FormShow();
    msg->esperar(RotinasFiscais::kPerguntaEmitir, Mensagem::Sim)
        .esperar(EntregaFiscal::kMsgCupomSemRegistro.arg(EntregaFiscal::kMsgColunasAntigas) + QStringLiteral("\n\n")
                 + EntregaFiscal::kMsgNenhumCupom);
    t.JvXPButton7Click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(cuponsImpressos(), 0);
    EXPECT_EQ(linhasControle(QStringLiteral("SELECT COUNT(*) FROM RECEBER")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(linhasPdv(QStringLiteral("SELECT COUNT(*) FROM ORCAMENTO")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ENTREGA_FISCAL")), 1);
}

// A database restored from its backup gives the stays' numbers again, while
// each workstation's companion programs keep the documents of the stays that
// had them: here the point of sale's document "HOS 12" and the control
// program's live receivable "HOSPEDAGEM N° 12" of an earlier stay 12 (another
// guest, 999,00). The new stay 12 never takes them for its own: alone, the
// clerk is asked, the other document named, and "Não" records and writes
// nothing; a range leaves the stay out, saying why. "Sim" writes the stay's
// own document beside the other one, under the same note; when recording it
// on the stay fails, a repeat recognises that one (not the other), records
// it and treats the stay as sent.
TEST_F(EntregaFiscalTeste, DocumentoDeOutraHospedagemComOMesmoNumeroNaoEhDela)
{
    parametro(QStringLiteral("NFCE_AP_PROD"), QStringLiteral("N"));
    DM->ConexaoPDV.executar(QStringLiteral("INSERT INTO ORCAMENTO (CODIGO, DTEMISSAO, CODCLIENTE, NOMECLIENTE, VALOR, OBS, "
                                           "NUMERO_DAV, SITUACAO) VALUES (40, ?, '150', 'MARIA SOUZA', 999, 'HOS 12', 40, 'A')"),
                            {QDate(2026, 2, 20)});
    ConexaoBanco &ctl = DM->ConexaoZentroControle;
    ctl.garantirConectada();
    ctl.executar(QStringLiteral("INSERT INTO PEDIDO (ID_PEDIDO) VALUES (5)"));
    ctl.executar(QStringLiteral("INSERT INTO RECEBER (ID_RECEBER, ID_PEDIDO, DESCRICAO, VALOR, ID_CLIENTE) "
                                "VALUES (3, 5, ?, 999, '987.654.321-00')"),
                 {EntregaFiscal::descricaoHospedagem(12)});
    ctl.executar(QStringLiteral("SET GENERATOR GEN_ID_PEDIDO TO 5"));
    ctl.executar(QStringLiteral("SET GENERATOR GEN_ID_RECEBER TO 3"));
    banco().executar(QStringLiteral("CREATE EXCEPTION EX_TESTE 'registro recusado pelo teste'"));

    struct Caso {
        const char *nome;
        bool nfce;
        const char *outro, *nota;   // the other stay's document, as the clerk is told of it
        const char *documentos;     // the destination's documents
        const char *antes, *depois; // ... the other stay's, then the stay's own beside it
        const char *falha;          // how the failed record names the stay's own
        const char *registro;       // the stay's record once recognised
    } casos[] = {
        {"NFC-e", true, "O Pedido Nº 5 do Zentro Controle", "HOSPEDAGEM N° 12",
         "SELECT ID_PEDIDO, DESCRICAO, VALOR, DESCONTO, ACRESCIMO, ID_CLIENTE FROM RECEBER WHERE EXCLUIDO = 'N' "
         "ORDER BY ID_RECEBER",
         "5|HOSPEDAGEM N° 12|999.00|0.00|0.00|987.654.321-00", "6|HOSPEDAGEM N° 12|300.00|5.00|2.50|000.000.000-00",
         "O Zentro Controle recebeu o documento Nº 6,", "12|NFCE|6|SERVIDOR|E"},
        {"Zentro PDV", false, "O Orçamento Nº 40 do Zentro PDV", "HOS 12",
         "SELECT CODIGO, OBS, CODCLIENTE, NOMECLIENTE, VALOR FROM ORCAMENTO ORDER BY CODIGO",
         "40|HOS 12|150|MARIA SOUZA|999.00", "42|HOS 12|7|JOÃO D'ÁVILA|300.00",
         "O Zentro PDV recebeu o documento Nº 42,", "12|PDV|42|SERVIDOR|E"},
    };
    TFrmRelExtratoConta f;
    f.show();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto entregar = [&] {
            return c.nfce ? EntregaFiscal::nfce(DM->Conexao, extrato()) : EntregaFiscal::cupomFiscal(DM->Conexao, extrato());
        };
        const auto documentos = [&] {
            (c.nfce ? ctl : DM->ConexaoPDV).garantirConectada();
            return c.nfce ? linhasControle(u8(c.documentos)) : linhasPdv(u8(c.documentos));
        };
        const QString pergunta =
            EntregaFiscal::kPerguntaDocumentoDeOutra.arg(u8(c.outro), u8(c.nota), QStringLiteral("12"));

        // Alone: asked; "Não" records and writes nothing.
        msg->esperar(pergunta, Mensagem::Nao);
        EXPECT_EQ(entregar(), EntregaFiscal::Resultado::Cancelado);
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(gravados(), QStringList());
        EXPECT_EQ(documentos(), QStringList{u8(c.antes)});

        // A range leaves the stay out, saying why.
        (c.nfce ? f.rbNFCe : f.rbCupomFiscal)->setChecked(true);
        msg->esperar(u8("Entradas Enviadas: nenhuma\nEntrada Nº 12 Não Enviada: ")
                     + EntregaFiscal::kMsgDocumentoDeOutra.arg(u8(c.outro), u8(c.nota), QStringLiteral("12")));
        faixa(f, 12, 12);
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(gravados(), QStringList());
        EXPECT_EQ(documentos(), QStringList{u8(c.antes)});

        // "Sim": the stay's own document, under the same note; recording it
        // on the stay fails.
        banco().executar(QStringLiteral("CREATE TRIGGER ENTREGA_FISCAL_TESTE FOR ENTREGA_FISCAL BEFORE INSERT AS "
                                        "BEGIN EXCEPTION EX_TESTE; END"));
        msg->esperar(pergunta, Mensagem::Sim).esperar(QString());
        EXPECT_EQ(entregar(), EntregaFiscal::Resultado::Enviado);
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Erro);
        EXPECT_TRUE(msg->mostradas().last().texto.startsWith(u8(c.falha))) << msg->mostradas().last().texto.toStdString();
        EXPECT_EQ(documentos(), (QStringList{u8(c.antes), u8(c.depois)}));
        EXPECT_EQ(gravados(), QStringList());
        banco().executar(QStringLiteral("DROP TRIGGER ENTREGA_FISCAL_TESTE"));

        // Repeated: the stay's own is found by its customer and total and
        // recorded; the stay counts as sent.
        if (c.nfce)
            msg->esperar(EntregaFiscal::kMsgJaPreparada);
        else
            msg->esperar(EntregaFiscal::kPerguntaReenvio.arg(12).arg(u8("ao Zentro PDV da estação SERVIDOR (Orçamento Nº 42)")),
                         Mensagem::Nao);
        EXPECT_EQ(entregar(), c.nfce ? EntregaFiscal::Resultado::JaEnviado : EntregaFiscal::Resultado::Cancelado);
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(gravados(), QStringList{u8(c.registro)});
        EXPECT_EQ(documentos(), (QStringList{u8(c.antes), u8(c.depois)}));

        // The next destination meets a stay never handed over.
        banco().executar(QStringLiteral("DELETE FROM ENTREGA_FISCAL"));
    }
}

// A document under the stay's note is the stay's own when this workstation
// recorded it on the stay, or when its customer and its total are the
// stay's as the hand-over writes them (for a receivable, under its own
// description: the whole stay or its consumption). Anything else is another
// stay's: the statement asks before a new document and records nothing. A
// record of another workstation names a document of its own companion
// database, not this one's.
TEST_F(EntregaFiscalTeste, DocumentoAchadoEhDaHospedagemPorSeuRegistroOuSeuClienteETotal)
{
    parametro(QStringLiteral("NFCE_AP_PROD"), QStringLiteral("N"));
    const QString hospedagem = EntregaFiscal::descricaoHospedagem(12);
    const QString consumo = EntregaFiscal::descricaoConsumo(12);
    const QString joao = u8("JOÃO D'ÁVILA");
    const QString semCliente = QStringLiteral("000.000.000-00");
    const QString outroCliente = QStringLiteral("987.654.321-00");
    const auto v = [](const char *t) { return reais(t).paraBanco(); };
    // What the statement says, answered "Não".
    const QString reenvio = EntregaFiscal::kPerguntaReenvio.arg(12).arg(u8("ao Zentro PDV da estação SERVIDOR (Orçamento Nº 30)"));
    const QString outroOrcamento = EntregaFiscal::kPerguntaDocumentoDeOutra.arg(u8("O Orçamento Nº 30 do Zentro PDV"),
                                                                                QStringLiteral("HOS 12"), QStringLiteral("12"));
    const auto outroPedido = [](const QString &nota) {
        return EntregaFiscal::kPerguntaDocumentoDeOutra.arg(u8("O Pedido Nº 30 do Zentro Controle"), nota, QStringLiteral("12"));
    };
    const QString doBar = EntregaFiscal::kPerguntaOutroDestino.arg(12).arg(
        u8("ao Zentro Controle da estação BAR para a NFC-e (Pedido Nº 30)"));
    struct Caso {
        const char *nome;
        bool nfce;
        // Zentro PDV: CODCLIENTE, NOMECLIENTE, VALOR; NFC-e: DESCRICAO, VALOR, DESCONTO, ACRESCIMO, ID_CLIENTE.
        Valores documento;
        QString registradoEm; // the workstation whose record on the stay names document 30
        QString mensagem;
        bool daEstadia;
    } casos[] = {
        {"orçamento como a entrega o grava", false, {QStringLiteral("7"), joao, v("300,00")}, {}, reenvio, true},
        {"orçamento de outro valor", false, {QStringLiteral("7"), joao, v("999,00")}, {}, outroOrcamento, false},
        {"orçamento de outro cliente com a mesma chave", false, {QStringLiteral("7"), QStringLiteral("MARIA SOUZA"), v("300,00")},
         {}, outroOrcamento, false},
        {"orçamento de outra chave de cliente", false, {QStringLiteral("150"), joao, v("300,00")}, {}, outroOrcamento, false},
        {"orçamento registrado nesta estação, de outro valor", false, {QStringLiteral("7"), joao, v("999,00")},
         QStringLiteral("SERVIDOR"), reenvio, true},
        {"hospedagem inteira como a entrega a grava", true, {hospedagem, v("300,00"), v("5,00"), v("2,50"), semCliente}, {},
         EntregaFiscal::kMsgJaPreparada, true},
        {"só o consumo como a entrega o grava", true, {consumo, v("30,50"), v("0,00"), v("0,00"), semCliente}, {}, EntregaFiscal::kMsgJaPreparada,
         true},
        {"hospedagem inteira de outro valor", true, {hospedagem, v("999,00"), v("5,00"), v("2,50"), semCliente}, {}, outroPedido(hospedagem), false},
        {"hospedagem inteira de outro desconto", true, {hospedagem, v("300,00"), v("0,00"), v("2,50"), semCliente}, {}, outroPedido(hospedagem),
         false},
        {"hospedagem inteira de outro cliente", true, {hospedagem, v("300,00"), v("5,00"), v("2,50"), outroCliente}, {}, outroPedido(hospedagem),
         false},
        {"só o consumo com o total da hospedagem", true, {consumo, v("300,00"), v("5,00"), v("2,50"), semCliente}, {}, outroPedido(consumo), false},
        {"pedido registrado nesta estação, de outro valor", true, {hospedagem, v("999,00"), v("5,00"), v("2,50"), semCliente},
         QStringLiteral("SERVIDOR"), EntregaFiscal::kMsgJaPreparada, true},
        {"pedido de outro valor, com o número de um registrado no bar", true, {hospedagem, v("999,00"), v("5,00"), v("2,50"), semCliente},
         QStringLiteral("BAR"), doBar, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString destino = c.nfce ? QStringLiteral("NFCE") : QStringLiteral("PDV");
        ConexaoBanco &companheiro = c.nfce ? DM->ConexaoZentroControle : DM->ConexaoPDV;
        companheiro.garantirConectada();
        if (c.nfce) {
            companheiro.executar(QStringLiteral("INSERT INTO PEDIDO (ID_PEDIDO) VALUES (30)"));
            companheiro.executar(QStringLiteral("INSERT INTO RECEBER (ID_RECEBER, ID_PEDIDO, DESCRICAO, VALOR, DESCONTO, "
                                                "ACRESCIMO, ID_CLIENTE) VALUES (30, 30, ?, ?, ?, ?, ?)"),
                                 c.documento);
        } else {
            companheiro.executar(QStringLiteral("INSERT INTO ORCAMENTO (CODIGO, CODCLIENTE, NOMECLIENTE, VALOR, OBS) "
                                                "VALUES (30, ?, ?, ?, 'HOS 12')"),
                                 c.documento);
        }
        if (!c.registradoEm.isEmpty())
            banco().executar(QStringLiteral("INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DESTINO, DOCUMENTO, ESTACAO, SITUACAO) "
                                            "VALUES (12, ?, 30, ?, 'E')"),
                             {destino, c.registradoEm});

        msg->esperar(c.mensagem, Mensagem::Nao);
        c.nfce ? EntregaFiscal::nfce(DM->Conexao, extrato()) : EntregaFiscal::cupomFiscal(DM->Conexao, extrato());
        EXPECT_EQ(msg->pendentes(), 0);
        const QString registro = c.registradoEm.isEmpty() ? QStringLiteral("SERVIDOR") : c.registradoEm;
        EXPECT_EQ(gravados(), c.daEstadia || !c.registradoEm.isEmpty()
                                  ? QStringList{QStringLiteral("12|%1|30|%2|E").arg(destino, registro)}
                                  : QStringList());

        // Nothing else was written there; the next case starts afresh.
        companheiro.garantirConectada();
        EXPECT_EQ(companheiro.valor(c.nfce ? QStringLiteral("SELECT COUNT(*) FROM RECEBER")
                                           : QStringLiteral("SELECT COUNT(*) FROM ORCAMENTO"))
                      .toLongLong(),
                  1);
        if (c.nfce) {
            companheiro.executar(QStringLiteral("DELETE FROM RECEBER"));
            companheiro.executar(QStringLiteral("DELETE FROM PEDIDO"));
        } else {
            companheiro.executar(QStringLiteral("DELETE FROM ORCAMENTO"));
        }
        banco().executar(QStringLiteral("DELETE FROM ENTREGA_FISCAL"));
    }
}

// A stay is handed over only once it is closed: a document under its number
// issued before its check-out is another stay's, even of the same customer
// and total (the guest without a record in the control program, the
// motel's anonymous guest at the room's price), as after a restore that gave
// the stay's number again. Stay 12 left on 12/03/2026 at 11:00:00. Such a
// document is named as another stay's, nothing is recorded on the stay, a
// range leaves the stay out saying why, and the statement alone, agreed to,
// writes the stay's own document beside it once: asked again, that one is
// found as the stay's. The old document issued that same morning is told
// apart by its time; kept without a time, a document of the check-out's day
// is the stay's only when this workstation recorded it there. One issued at
// or after the check-out with the stay's customer and total is its own (a
// hand-over whose record failed), and so is one this workstation recorded
// on the stay, whenever it was issued.
TEST_F(EntregaFiscalTeste, DocumentoEmitidoAntesDaSaidaNaoEhDaHospedagem)
{
    parametro(QStringLiteral("NFCE_AP_PROD"), QStringLiteral("N"));
    ConexaoBanco &pdv = DM->ConexaoPDV;
    ConexaoBanco &ctl = DM->ConexaoZentroControle;
    const QString saida = u8("12/03/2026 às 11:00:00");
    const QDate dia(2026, 3, 12);
    struct Caso {
        const char *nome;
        bool nfce;
        QDate data;
        QTime hora;         // null: the companion keeps no time for it
        bool registrado;    // this workstation recorded it on the stay
        const char *emitido; // how the message names its issue ("": the stay's own)
    } casos[] = {
        {"orçamento da mesma manhã", false, dia, QTime(9, 0), false, "12/03/2026 às 09:00:00"},
        {"orçamento do dia anterior", false, dia.addDays(-1), QTime(20, 0), false, "11/03/2026 às 20:00:00"},
        {"orçamento do dia sem hora", false, dia, QTime(), false, "12/03/2026"},
        {"orçamento na hora da saída", false, dia, QTime(11, 0), false, ""},
        {"orçamento do dia seguinte sem hora", false, dia.addDays(1), QTime(), false, ""},
        {"orçamento registrado nesta estação antes da saída", false, dia, QTime(9, 0), true, ""},
        {"pedido da mesma manhã", true, dia, QTime(9, 0), false, "12/03/2026 às 09:00:00"},
        {"pedido do dia anterior", true, dia.addDays(-1), QTime(20, 0), false, "11/03/2026 às 20:00:00"},
        {"recebimento do dia, sem pedido com hora", true, dia, QTime(), false, "12/03/2026"},
        {"pedido depois da saída", true, dia, QTime(11, 30), false, ""},
        {"pedido registrado nesta estação antes da saída", true, dia, QTime(9, 0), true, ""},
    };
    TFrmRelExtratoConta f;
    f.show();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const bool daEstadia = QByteArray(c.emitido).isEmpty();
        const QString destino = c.nfce ? QStringLiteral("NFCE") : QStringLiteral("PDV");
        const qint64 antigo = c.nfce ? 5 : 40;
        const qint64 novo = c.nfce ? 6 : 42;
        pdv.garantirConectada();
        ctl.garantirConectada();
        pdv.executar(QStringLiteral("SET GENERATOR GEN_ORCAMENTO_ID TO 41"));
        ctl.executar(QStringLiteral("SET GENERATOR GEN_ID_PEDIDO TO 5"));
        ctl.executar(QStringLiteral("SET GENERATOR GEN_ID_RECEBER TO 3"));
        // The old document, of the stay's customer and total as the
        // hand-over writes them.
        if (c.nfce) {
            const bool comHora = c.hora.isValid();
            ctl.executar(QStringLiteral("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO, HORA) VALUES (5, ?, ?)"),
                         {comHora ? QVariant(c.data) : QVariant(QMetaType(QMetaType::QDate)),
                          comHora ? QVariant(c.hora) : QVariant(QMetaType(QMetaType::QTime))});
            ctl.executar(QStringLiteral("INSERT INTO RECEBER (ID_RECEBER, ID_PEDIDO, DESCRICAO, DATA_LANC, VALOR, "
                                        "DESCONTO, ACRESCIMO, ID_CLIENTE) VALUES (3, 5, ?, ?, 300, 5, 2.5, "
                                        "'000.000.000-00')"),
                         {EntregaFiscal::descricaoHospedagem(12), c.data});
        } else {
            pdv.executar(QStringLiteral("INSERT INTO ORCAMENTO (CODIGO, DTEMISSAO, HORA, CODCLIENTE, NOMECLIENTE, VALOR, "
                                        "OBS, NUMERO_DAV, SITUACAO) VALUES (40, ?, ?, '7', ?, 300, 'HOS 12', 40, 'A')"),
                         {c.data, c.hora.isValid() ? QVariant(c.hora) : QVariant(QMetaType(QMetaType::QTime)),
                          u8("JOÃO D'ÁVILA")});
        }
        if (c.registrado)
            banco().executar(QStringLiteral("INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DESTINO, DOCUMENTO, ESTACAO, "
                                            "SITUACAO) VALUES (12, ?, ?, 'SERVIDOR', 'E')"),
                             {destino, antigo});
        const auto documentos = [&] {
            (c.nfce ? ctl : pdv).garantirConectada();
            return c.nfce ? linhasControle(QStringLiteral("SELECT ID_PEDIDO FROM RECEBER ORDER BY ID_RECEBER"))
                          : linhasPdv(QStringLiteral("SELECT CODIGO FROM ORCAMENTO ORDER BY CODIGO"));
        };
        const QString registroAntigo = QStringLiteral("12|%1|%2|SERVIDOR|E").arg(destino).arg(antigo);
        (c.nfce ? f.rbNFCe : f.rbCupomFiscal)->setChecked(true);
        f.definirChave(12);

        if (daEstadia) {
            // Its own: recorded on the stay, which a range reports as sent before.
            msg->esperar(u8("Entradas Enviadas: nenhuma\nEntradas Já Enviadas Anteriormente (Não Reenviadas): 12"));
            faixa(f, 12, 12);
            EXPECT_EQ(msg->pendentes(), 0);
            EXPECT_EQ(gravados(), QStringList{registroAntigo});
            EXPECT_EQ(documentos(), QStringList{QString::number(antigo)});
        } else {
            const QString outro = c.nfce ? QStringLiteral("O Pedido Nº 5 do Zentro Controle")
                                         : QStringLiteral("O Orçamento Nº 40 do Zentro PDV");
            const QString nota = c.nfce ? EntregaFiscal::descricaoHospedagem(12) : QStringLiteral("HOS 12");
            const QString motivo =
                c.hora.isValid()
                    ? EntregaFiscal::kDocumentoAnterior.arg(outro, nota, QStringLiteral("12"), u8(c.emitido), saida)
                    : EntregaFiscal::kDocumentoDoDiaSemHora.arg(outro, nota, QStringLiteral("12"), u8(c.emitido), saida);
            // A range leaves the stay out, saying why; nothing recorded.
            msg->esperar(u8("Entradas Enviadas: nenhuma\nEntrada Nº 12 Não Enviada: ") + motivo
                         + EntregaFiscal::kEnvieSozinha);
            faixa(f, 12, 12);
            EXPECT_EQ(msg->pendentes(), 0);
            EXPECT_EQ(gravados(), QStringList());
            // Alone, agreed to: the stay's own document, once.
            msg->esperar(motivo + EntregaFiscal::kPerguntaNovoDocumentoParaEla, Mensagem::Sim);
            if (c.nfce)
                msg->esperar(EntregaFiscal::kMsgSucessoNfce);
            f.btnImprimirClick();
            EXPECT_EQ(msg->pendentes(), 0);
            EXPECT_EQ(documentos(), (QStringList{QString::number(antigo), QString::number(novo)}));
            EXPECT_EQ(gravados(), QStringList{QStringLiteral("12|%1|%2|SERVIDOR|E").arg(destino).arg(novo)});
        }
        // Asked again: the stay's own is found, no further document.
        const qint64 proprio = daEstadia ? antigo : novo;
        if (c.nfce)
            msg->esperar(EntregaFiscal::kMsgJaPreparada);
        else
            msg->esperar(EntregaFiscal::kPerguntaReenvio.arg(12).arg(
                             u8("ao Zentro PDV da estação SERVIDOR (Orçamento Nº %1)").arg(proprio)),
                         Mensagem::Nao);
        f.btnImprimirClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(documentos().size(), daEstadia ? 1 : 2);
        EXPECT_EQ(gravados().size(), 1);

        // The next case starts afresh.
        ctl.garantirConectada();
        for (const char *sql : {"DELETE FROM NFE", "DELETE FROM RECEBER_DETALHE", "DELETE FROM RECEBER",
                                "DELETE FROM PRODUTO_CONJUNTO_PEDIDO", "DELETE FROM PEDIDO"})
            ctl.executar(QString::fromLatin1(sql));
        pdv.garantirConectada();
        pdv.executar(QStringLiteral("DELETE FROM ITEMORCAMENTO"));
        pdv.executar(QStringLiteral("DELETE FROM ORCAMENTO"));
        banco().executar(QStringLiteral("DELETE FROM ENTREGA_FISCAL"));
    }
}
