// A table account handed over ("Converter em DAV") from two workstations on
// one server, each reaching the point of sale of its own machine: "CAIXA"
// (this process, or an agent named so) and "BAR" (an agent). Each point of
// sale is a database of its own, numbering its documents on its own, so a
// hand-over begun at one workstation is finished only there: the other one
// writes nothing, gives nothing back and leaves the claim as it is, and is
// told where to finish. The document's seller is the attendant's code that
// was checked when the account was claimed.
#include "ContasMesasServidor.h"
#include "platform/Estacao.h"
#include "restaurant/Consumos.h"
#include "support/ContasEmOrdem.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

const QString kCaixa = QStringLiteral("CAIXA");
const QString kBar = QStringLiteral("BAR");

// Where a claim of workstation `estacao` stands, as the other one is told:
// each workstation is a machine of its own, its host name "<name>-pc".
QString ondeDav(const QString &estacao)
{
    return QStringLiteral("outra máquina (estação %1, computador %2-pc), cujo Zentro PDV fica com o documento")
        .arg(estacao, estacao.toLower());
}

// The tables' fixture with the fiscal hand-over on, a dish of 10,00, an open
// shift holding 100,00, and the point of sale of each workstation: CAIXA's
// is the data module's (this process is CAIXA), BAR's is reached through a
// connection of the test's own.
class DavEstacoes : public ContasMesasServidor {
protected:
    void SetUp() override
    {
        ContasMesasServidor::SetUp();
        if (semServidor())
            return;
        m_pdvCaixa = companheiroNoServidor(QStringLiteral("pdv"), QStringLiteral("pdv-caixa"));
        m_pdvBar = companheiroNoServidor(QStringLiteral("pdv"), QStringLiteral("pdv-bar"));
        m_dm->ConexaoPDV.definirCaminho(m_pdvCaixa);
        m_bar = std::make_unique<ConexaoBanco>(QStringLiteral("PdvBar"), m_pdvBar);
        m_bar->conectar();
        // Both points of sale number their next document 120.
        pdvCaixa().executar(QStringLiteral("SET GENERATOR GEN_ORCAMENTO_ID TO 119"));
        pdvBar().executar(QStringLiteral("SET GENERATOR GEN_ORCAMENTO_ID TO 119"));
        banco().executar(QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO, REFERENCIA, DESCRICAO, VALOR_VENDA, ID_GRUPO_PRODUTO, "
                                        "EMBALAGEM, UN_MEDIDA, SIT_TRIBUT) VALUES (103, '103', 'PASTEL', 10, 1, 'N', 'UN', '17')"));
        banco().executar(QStringLiteral("UPDATE PARAMETROS SET UTILIZA_FISCAL = 'S'"));
        tParametros().recarregar();
        abrirTurno(QStringLiteral("100.00"));
        Sessao::atual().AuxNomePC = kCaixa;
        // Each workstation a machine of its own: this process is CAIXA's.
        for (const QString &e : {kCaixa, kBar}) {
            QFile id(idMaquina(e));
            ASSERT_TRUE(id.open(QIODevice::WriteOnly));
            id.write(QCryptographicHash::hash(e.toUtf8(), QCryptographicHash::Md5).toHex());
        }
        Estacao::definirArquivosIdMaquina({idMaquina(kCaixa)});
        Estacao::definirNomeComputador(QStringLiteral("caixa-pc"));
    }
    // The file of workstation `estacao`'s machine id.
    QString idMaquina(const QString &estacao) const
    {
        return m_pasta->path() + QStringLiteral("/machine-id-") + estacao.toLower();
    }
    void TearDown() override
    {
        Estacao::definirArquivosIdMaquina({});
        Estacao::definirNomeComputador({});
        if (m_dm) {
            m_dm->Conexao.definirAntesDeConfirmar({});
            m_dm->ConexaoPDV.desconectar();
        }
        if (m_bar)
            m_bar->desconectar();
        m_bar.reset();
        ContasMesasServidor::TearDown();
    }
    ConexaoBanco &pdvCaixa()
    {
        m_dm->ConexaoPDV.garantirConectada();
        return m_dm->ConexaoPDV;
    }
    ConexaoBanco &pdvBar() { return *m_bar; }

    // Table `mesa` opened for the attendant with code 0007, five dishes of
    // 10,00 (55,00 with the fee) and 50,00 paid in part.
    qint64 contaPaga(qint64 mesa)
    {
        const Mesas::Resultado a = Mesas::abrir(banco(), mesa, QStringLiteral("1"), QStringLiteral("CLIENTE"), Relogio::agora());
        EXPECT_TRUE(a.feito) << a.mensagem.toStdString();
        banco().executar(QStringLiteral("INSERT INTO CONSUMO (ID_PRODUTO, ID_CHECK_IN, QTD, VALOR_UNIT, DATA, HORA, VIAGEM, "
                                        "TAXA_EMBALAGEM) VALUES (103, ?, 5, 10, CURRENT_DATE, CURRENT_TIME, 'N', 0)"),
                         {a.chave});
        const Consumos::Resultado p = Consumos::adicionarParcial(banco(), a.chave, QStringLiteral("50,00"), taxa, false, {});
        EXPECT_TRUE(p.feito) << p.mensagem.toStdString();
        return a.chave;
    }
    // CAIXA converts the account: the document reaches its point of sale,
    // the account is not ended (the connection drops at that commit).
    qint64 davGravadoSemEncerrar(qint64 mesa, qint64 chk)
    {
        int commits = 0;
        banco().definirAntesDeConfirmar([&] {
            if (++commits == 2)
                throw ErroBanco(QStringLiteral("conexão perdida"));
        });
        const Consumos::Resultado r = Consumos::converterEmDav(banco(), t, mesa, chk, taxa, false);
        banco().definirAntesDeConfirmar({});
        const qint64 doc = reserva(chk);
        EXPECT_EQ(r.mensagem, Consumos::kMsgDavSemEncerrar.arg(doc).arg(QStringLiteral("conexão perdida")));
        EXPECT_EQ(documentos(pdvCaixa(), chk), QStringList{QStringLiteral("%1|55,00|50,00").arg(doc)});
        return doc;
    }
    // A document of another table of BAR's own under `codigo`, discounting nothing.
    void davDoBar(qint64 codigo)
    {
        pdvBar().executar(QStringLiteral("INSERT INTO ORCAMENTO (CODIGO, DTEMISSAO, CODCLIENTE, NOMECLIENTE, CODVENDEDOR, DESCONTO, "
                                         "VALOR, OBS, NUMERO_DAV, SITUACAO) VALUES (?, CURRENT_DATE, '0001', 'OUTRO', 7, 0, "
                                         "33, 'MESA 9 - ANA PAULA SOUZA - CHK 999', ?, 'A')"),
                          {codigo, codigo});
        pdvBar().executar(QStringLiteral("SET GENERATOR GEN_ORCAMENTO_ID TO %1").arg(codigo));
    }

    // "claimed document|workstation" of an account ("0|" when none).
    QString reservaEEstacao(qint64 chk)
    {
        const Linha l = banco().ler(QStringLiteral("SELECT COALESCE(DOCUMENTO_DAV, 0) AS D, ESTACAO_DAV FROM CHECK_IN "
                                                   "WHERE ID_CHECK_IN = ?"),
                                    {chk});
        return QStringLiteral("%1|%2").arg(l.inteiro(QStringLiteral("D"))).arg(l.texto(QStringLiteral("ESTACAO_DAV")));
    }
    qint64 reserva(qint64 chk)
    {
        return contar(QStringLiteral("SELECT COALESCE(DOCUMENTO_DAV, 0) FROM CHECK_IN WHERE ID_CHECK_IN = ?"), {chk});
    }
    // A point of sale's documents naming the account, "CODIGO|VALOR|DESCONTO".
    static QStringList documentos(ConexaoBanco &pdv, qint64 chk)
    {
        QStringList r;
        for (const Linha &o : pdv.lerTodas(QStringLiteral("SELECT CODIGO, VALOR, DESCONTO FROM ORCAMENTO WHERE OBS LIKE "
                                                          "CAST(? AS VARCHAR(200)) ORDER BY CODIGO"),
                                           {QStringLiteral("%- CHK ") + QString::number(chk)}))
            r << QStringLiteral("%1|%2|%3")
                     .arg(o.inteiro(QStringLiteral("CODIGO")))
                     .arg(o.dinheiro(QStringLiteral("VALOR")).formatado(), o.dinheiro(QStringLiteral("DESCONTO")).formatado());
        return r;
    }
    // BAR's own documents of other tables, "CODIGO|VALOR|DESCONTO".
    QStringList documentosDoBar()
    {
        QStringList r;
        for (const Linha &o : pdvBar().lerTodas(
                 QStringLiteral("SELECT CODIGO, VALOR, DESCONTO FROM ORCAMENTO WHERE OBS LIKE '%- CHK 999' ORDER BY CODIGO")))
            r << QStringLiteral("%1|%2|%3")
                     .arg(o.inteiro(QStringLiteral("CODIGO")))
                     .arg(o.dinheiro(QStringLiteral("VALOR")).formatado(), o.dinheiro(QStringLiteral("DESCONTO")).formatado());
        return r;
    }

    // An agent of workstation `estacao` on table `mesa`: "dav" into that
    // workstation's point of sale, or another operation of the board.
    Mesa naEstacao(const QString &estacao, const QString &operacao, qint64 mesa)
    {
        const QString pdv = estacao == kCaixa ? m_pdvCaixa : m_pdvBar;
        return {operacao,
                QStringLiteral("%1,0,0").arg(mesa) + (operacao == QLatin1String("dav") ? QLatin1Char(',') + pdv : QString()),
                {QStringLiteral("ZV_NOME_PC=") + estacao, QStringLiteral("ZV_ID_MAQUINA=") + idMaquina(estacao),
                 QStringLiteral("ZV_COMPUTADOR=") + estacao.toLower() + QStringLiteral("-pc")}};
    }
    // What an agent printed, run alone.
    QString agente(const Mesa &m)
    {
        QProcess p;
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        for (const QString &a : m.ambiente)
            amb.insert(a.section(QLatin1Char('='), 0, 0), a.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(amb);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(qEnvironmentVariable("ZV_AGENTE"), {m_banco, QStringLiteral("0"), m.operacao, QStringLiteral("1"), m.argumento});
        const bool fim = p.waitForFinished(180000);
        if (!fim)
            p.kill();
        const QString saida = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(fim && p.exitCode() == 0) << saida.toStdString() << p.readAllStandardError().toStdString();
        return saida.section(QLatin1Char('\n'), 0, 0);
    }

    QString m_pdvCaixa, m_pdvBar;
    std::unique_ptr<ConexaoBanco> m_bar;
};

} // namespace

// CAIXA wrote DAV 120 and could not end the account; the desk repeats at
// BAR, whose point of sale lacks it, holds its own DAV 120 of another table,
// or refuses a document, or BAR closes (F10) or cancels the table. BAR
// writes nothing anywhere, gives nothing back and keeps CAIXA's claim, and
// says where the account is finished; CAIXA then finishes it with its one
// document, which already discounts the 50,00 paid.
TEST_F(DavEstacoes, RetentativaEmOutraEstacaoNaoGravaNada)
{
    if (semServidor())
        return;
    struct Caso {
        const char *nome;
        const char *operacao;
        bool davProprio;     // BAR's point of sale holds a DAV of its own under the number
        bool barRecusa;      // BAR's point of sale refuses every document
        bool mensagemDav;    // BAR is told by the hand-over (else by the account's refusal)
    };
    const Caso casos[] = {
        {"conversão, sem DAV no BAR", "dav", false, false, true},
        {"conversão, BAR com o seu DAV do mesmo número", "dav", true, false, true},
        {"conversão, Zentro PDV do BAR recusa o documento", "dav", false, true, true},
        {"F10 no BAR", "fecharconta", true, false, false},
        {"cancelar a mesa no BAR", "cancelarmesa", false, false, false},
    };
    banco().executar(QStringLiteral("INSERT INTO MESA (DESCRICAO) VALUES ('MESA 5')"));
    qint64 mesa = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ++mesa;
        pdvBar().executar(QStringLiteral("DELETE FROM ORCAMENTO"));
        const qint64 chk = contaPaga(mesa);
        const qint64 doc = davGravadoSemEncerrar(mesa, chk);
        EXPECT_EQ(reservaEEstacao(chk), QStringLiteral("%1|CAIXA").arg(doc));
        if (c.davProprio)
            davDoBar(doc);
        if (c.barRecusa)
            pdvBar().executar(QStringLiteral("ALTER TABLE ITEMORCAMENTO ADD CONSTRAINT CK_TESTE CHECK (CODPRODUTO < 0)"));
        const Dinheiro antes = caixa();

        const QString doBar = agente(naEstacao(kBar, QString::fromUtf8(c.operacao), mesa));
        if (c.barRecusa)
            pdvBar().executar(QStringLiteral("ALTER TABLE ITEMORCAMENTO DROP CONSTRAINT CK_TESTE"));
        const QString esperado = c.mensagemDav
            ? Consumos::kMsgDavEmOutraEstacao.arg(doc).arg(ondeDav(kCaixa))
            : QStringLiteral("Esta conta está sendo convertida no DAV Nº %1, que começou em outra máquina (estação CAIXA, "
                             "computador caixa-pc), cujo Zentro PDV fica com o documento, e não aceita mais alterações: "
                             "conclua a conversão em \"Converter em DAV\" lá. Nada foi gravado.")
                  .arg(doc);
        EXPECT_EQ(doBar, QStringLiteral("recusa|") + esperado);
        EXPECT_EQ(reservaEEstacao(chk), QStringLiteral("%1|CAIXA").arg(doc));
        EXPECT_TRUE(documentos(pdvBar(), chk).isEmpty());
        EXPECT_EQ(documentosDoBar(), c.davProprio ? QStringList{QStringLiteral("%1|33,00|0,00").arg(doc)} : QStringList());
        EXPECT_EQ(caixa().formatado(), antes.formatado());
        EXPECT_EQ(Mesas::lerMesa(banco(), mesa)->status, QStringLiteral("O"));
        EXPECT_EQ(Consumos::lerAbertura(banco(), chk).pagParcial.formatado(), QStringLiteral("50,00"));

        // CAIXA finishes it with the document it wrote.
        const QString doCaixa = agente(naEstacao(kCaixa, QStringLiteral("dav"), mesa));
        EXPECT_EQ(doCaixa, QStringLiteral("dav=%1").arg(doc));
        EXPECT_EQ(documentos(pdvCaixa(), chk), QStringList{QStringLiteral("%1|55,00|50,00").arg(doc)});
        EXPECT_TRUE(documentos(pdvBar(), chk).isEmpty());
        EXPECT_EQ(caixa().formatado(), antes.formatado());
        EXPECT_EQ(Mesas::lerMesa(banco(), mesa)->status, QStringLiteral("L"));
        EXPECT_EQ(faltasContas(banco(), {&pdvCaixa(), &pdvBar()}), QStringList());
    }
}

// Both workstations convert the same account, one holding its transaction
// open while the other runs, in both orders: after CAIXA's document was
// written (BAR's point of sale holding a DAV of its own under that number),
// and on an account nobody claimed yet. One document in all, in the point
// of sale of the workstation that claimed the account; the other is told
// where it is finished, or that it was, and gives nothing back.
TEST_F(DavEstacoes, DuasEstacoesConvertendoAMesmaConta)
{
    if (semServidor())
        return;
    struct Caso {
        const char *nome;
        bool anterior;          // CAIXA wrote its document before and could not end the account
        QString primeira;       // the workstation whose transaction is held
        QString dona;           // the workstation whose point of sale gets the document
    };
    const Caso casos[] = {
        {"retentativa, CAIXA segura", true, kCaixa, kCaixa},
        {"retentativa, BAR primeiro", true, kBar, kCaixa},
        {"conta nova, CAIXA segura", false, kCaixa, kCaixa},
        {"conta nova, BAR segura", false, kBar, kBar},
    };
    qint64 mesa = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ++mesa;
        const qint64 chk = contaPaga(mesa);
        if (c.anterior)
            davDoBar(davGravadoSemEncerrar(mesa, chk));
        const Dinheiro antes = caixa();
        const QStringList proprios = documentosDoBar();

        const QString segunda = c.primeira == kCaixa ? kBar : kCaixa;
        const Disputa d = disputar(naEstacao(c.primeira, QStringLiteral("dav"), mesa),
                                   naEstacao(segunda, QStringLiteral("dav"), mesa));
        // Where the account was claimed before, BAR refuses before it locks anything.
        if (!(c.anterior && c.primeira == kBar))
            EXPECT_TRUE(d.segurou);
        const QString daDona = c.dona == c.primeira ? d.primeira.value(0) : d.segunda.value(0);
        const QString daOutra = c.dona == c.primeira ? d.segunda.value(0) : d.primeira.value(0);
        const qint64 doc = reserva(chk);
        EXPECT_EQ(daDona, QStringLiteral("dav=%1").arg(doc));
        // Told where it is finished while the claim stands, or that it ended.
        const QStringList pode{QStringLiteral("recusa|") + Consumos::kMsgDavEmOutraEstacao.arg(doc).arg(ondeDav(c.dona)),
                               QStringLiteral("recusa|") + Consumos::kMsgContaEncerrada};
        EXPECT_TRUE(pode.contains(daOutra)) << daOutra.toStdString();
        EXPECT_EQ(reservaEEstacao(chk), QStringLiteral("%1|").arg(doc) + c.dona);

        ConexaoBanco &daDonaPdv = c.dona == kCaixa ? pdvCaixa() : pdvBar();
        ConexaoBanco &daOutraPdv = c.dona == kCaixa ? pdvBar() : pdvCaixa();
        EXPECT_EQ(documentos(daDonaPdv, chk), QStringList{QStringLiteral("%1|55,00|50,00").arg(doc)});
        EXPECT_TRUE(documentos(daOutraPdv, chk).isEmpty());
        EXPECT_EQ(documentosDoBar(), proprios);
        EXPECT_EQ(caixa().formatado(), antes.formatado());
        EXPECT_EQ(Mesas::lerMesa(banco(), mesa)->status, QStringLiteral("L"));
        EXPECT_EQ(faltasContas(banco(), {&pdvCaixa(), &pdvBar()}), QStringList());
    }
}

// Another desk changes the attendant's code between the claim and the
// document: the document's seller is the code checked with the claim.
TEST_F(DavEstacoes, VendedorEOCodigoConferidoNaReserva)
{
    if (semServidor())
        return;
    struct Caso {
        const char *nome;
        const char *codigo;   // the code the other desk types
        bool pelaFicha;       // saved through the employee record (else a plain update)
        const char *gravado;  // the code it leaves
    };
    const Caso casos[] = {
        {"código apagado na ficha", "", true, ""},
        {"outro código na ficha", "12", true, "0012"},
        {"código que não é número", "ABC", false, "ABC"},
    };
    qint64 mesa = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ++mesa;
        banco().executar(QStringLiteral("UPDATE FUNCIONARIO SET COD_FUNCIONARIO = '0007', RG = '1' WHERE ID_FUNCIONARIO = 1"));
        const qint64 chk = contaPaga(mesa);
        int commits = 0;
        // Just before the claim commits, the other desk saves the employee.
        banco().definirAntesDeConfirmar([&] {
            if (++commits != 1)
                return;
            if (c.pelaFicha) {
                const QStringList s = linhasDosAgentes(
                    1, QStringLiteral("alterar-funcionario"),
                    1, QStringLiteral("1,111.111.111-11,%1,").arg(QString::fromUtf8(c.codigo)));
                EXPECT_EQ(s, QStringList{QStringLiteral("chave=1")});
            } else {
                ConexaoBanco outra(QStringLiteral("OutraMesa"), m_banco);
                outra.conectar();
                outra.emTransacao([&] {
                    outra.executar(QStringLiteral("UPDATE FUNCIONARIO SET COD_FUNCIONARIO = ? WHERE ID_FUNCIONARIO = 1"),
                                   {QString::fromUtf8(c.codigo)});
                });
                outra.desconectar();
            }
        });
        const Consumos::Resultado r = Consumos::converterEmDav(banco(), t, mesa, chk, taxa, false);
        banco().definirAntesDeConfirmar({});
        const QString gravado = banco()
                                    .valor(QStringLiteral("SELECT COALESCE(COD_FUNCIONARIO, '') FROM FUNCIONARIO "
                                                          "WHERE ID_FUNCIONARIO = 1"))
                                    .toString()
                                    .trimmed();
        ASSERT_EQ(gravado, QString::fromUtf8(c.gravado));
        ASSERT_TRUE(r.feito) << r.mensagem.toStdString();
        EXPECT_EQ(r.mensagem, QString());
        const Linha o = pdvCaixa().ler(QStringLiteral("SELECT CODVENDEDOR FROM ORCAMENTO WHERE CODIGO = ?"), {r.documento});
        EXPECT_EQ(o.inteiro(QStringLiteral("CODVENDEDOR")), 7);
        EXPECT_EQ(faltasContas(banco(), {&pdvCaixa(), &pdvBar()}), QStringList());
    }
}
