// The fiscal routines: the return-code messages, the printer's setup
// failures, the daily routines on the tape, the coupon of stays (grouped and
// by line choice) and of counter sales, discounts in cents, the buyer's
// lines, a failure halfway through a coupon, bad input refused before the
// printer is called, the three ways in, and the coupon of stays recorded on
// the stays it carries before the printer is opened ("+" taking only what
// may be couponed).
#include "base/Caminhos.h"
#include "base/Comandos.h"
#include "base/Relogio.h"
#include "base/Telas.h"
#include "platform/Estacao.h"
#include "platform/ImpressoraFiscal.h"
#include "finance/DespesasAvulsas.h"
#include "restaurant/Comandos.h"
#include "restaurant/AberturaRotinasFiscais.h"
#include "restaurant/RotinasFiscais.h"
#include "restaurant/UnitAliquotas.h"
#include "restaurant/UnitRotinasFiscais.h"
#include "stays/EntregaFiscal.h"
#include "support/DigitacoesRoteiro.h"
#include "support/TelasTeste.h"
#include "support/ImpressoraFiscalTeste.h"
#include "support/MaquinaSemIdentificacao.h"
#include "support/RegistroGravado.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>

using namespace RotinasFiscais;

namespace {

QString u8(const char *t) { return QString::fromUtf8(t); }
Dinheiro reais(const char *t) { return Dinheiro::deTextoOuErro(u8(t)); }

const QDateTime kAgora(QDate(2026, 12, 11), QTime(10, 0, 0));

class Fiscal : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        Relogio::definir(kAgora);
        SimuladorFiscal::limparForcados();
        instalarImpressora();
        ConexaoBanco &b = banco();
        b.executar(QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, CNPJ_CPF, ENDERECO, CIDADE, ESTADO) "
                                  "VALUES (7, ?, 'F', '123.456.789-09', 'RUA DIREITA, 5', 'MARIANA', 'MG')"),
                   {u8("JOÃO D'ÁVILA")});
        b.executar(QStringLiteral("INSERT INTO PDV (ID_PDV, DESCRICAO, TAXA) VALUES (50, 'BAR', 10)"));
        b.executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_P_S, ID_PDV, DESCRICAO, VALOR, SIT_TRIBUT) "
                                  "VALUES (501, 50, 'CERVEJA LONG NECK', 10, '17')"));
        b.executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_P_S, ID_PDV, DESCRICAO, VALOR, SIT_TRIBUT) "
                                  "VALUES (502, 50, ?, 3.33, 'FF')"),
                   {u8("ÁGUA MINERAL")});
        b.executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_P_S, ID_PDV, DESCRICAO, VALOR, SIT_TRIBUT) "
                                  "VALUES (503, 50, 'DIARIA EXTRA', 80, 'FF')"));
        b.executar(QStringLiteral("INSERT INTO TIPO_UH (ID_TIPO_UH, DESCRICAO, ABREV, P1, P2, P3) "
                                  "VALUES (1, 'LUXO', 'LX', 60, 15, 120)"));
        b.executar(QStringLiteral("INSERT INTO UH (ID_UH, ID_TIPO_UH, NUMERO) VALUES (1, 1, '101')"));
    }
    void TearDown() override
    {
        SimuladorFiscal::limparForcados();
        EntregaFiscal::abrirRotinasFiscais = nullptr;
        Estacao::definirArquivosIdMaquina({});
        Caminhos::definirPastaInstalacao(pasta());
        Telas::liberarTodas();
        Relogio::liberar();
        TelasTeste::TearDown();
    }

    void instalarImpressora() { ASSERT_TRUE(ImpressoraFiscalTeste::instalar(pasta())); }

    static QString bobina()
    {
        QFile f(SimuladorFiscal::arquivoBobina());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll());
    }
    static QStringList linhasBobina() { return bobina().split(QLatin1Char('\n')); }
    // The printed lines that begin with `inicio`.
    static QStringList linhasCom(const QString &inicio)
    {
        QStringList l;
        for (const QString &s : linhasBobina())
            if (s.startsWith(inicio))
                l << s;
        return l;
    }
    // Documents printed with this title.
    static int documentos(const QString &titulo)
    {
        int n = 0;
        for (const QString &s : linhasBobina())
            if (s.trimmed() == titulo)
                ++n;
        return n;
    }
    static QString valorDaLinha(const QString &inicio)
    {
        const QStringList l = linhasCom(inicio);
        return l.isEmpty() ? QString() : l.last().mid(inicio.size()).trimmed();
    }

    qint64 estadia(qint64 id)
    {
        banco().executar(
            QStringLiteral("INSERT INTO WALK_IN (ID_WALK_IN, DATA_ENTRADA, HORA_ENTRADA, DATA_SAIDA, HORA_SAIDA, "
                           "ID_CLIENTE, ID_UH, QTD_ADULTOS, VALOR_DIARIA, BAIXA, USUARIO_ENTRADA, USUARIO) "
                           "VALUES (?, ?, '14:00:00', ?, '11:00:00', 7, 1, 2, 150, 'S', 'ANA', 'BIA')"),
            {id, QDate(2026, 12, 8), QDate(2026, 12, 11)});
        return id;
    }
    void noite(qint64 id, const QDate &d, const char *valor)
    {
        banco().executar(QStringLiteral("INSERT INTO OCUPACAO (ID_ENTRADA, DATA, VALOR, QTD) VALUES (?, ?, ?, 2)"),
                         {id, d, reais(valor).paraBanco()});
    }
    void consumo(qint64 id, qint64 produto, int qtd, const char *unit, const QDate &d, const QTime &h,
                 const char *diaria = "N")
    {
        banco().executar(QStringLiteral("INSERT INTO DESPESA_UH (ID_ENTRADA, ID_P_S, QTD, VALOR_UNIT, TAXA, DATA, HORA, "
                                        "COMANDA, DIARIA, USUARIO) VALUES (?, ?, ?, ?, 10, ?, ?, 0, ?, 'ANA')"),
                         {id, produto, qtd, reais(unit).paraBanco(), d, h, u8(diaria)});
    }
    // Three nights of 150,00 and 42,50 consumed: beer 2 × 10,00 and water 5 × 4,50.
    qint64 estadiaTresNoites(qint64 id = 40)
    {
        estadia(id);
        for (int d = 8; d <= 10; ++d)
            noite(id, QDate(2026, 12, d), "150,00");
        consumo(id, 501, 2, "10,00", QDate(2026, 12, 8), QTime(20, 15));
        consumo(id, 502, 5, "4,50", QDate(2026, 12, 9), QTime(9, 5));
        return id;
    }
    // Stay 40 of three nights and stay 45 of two waters (10,00).
    void estadias40e45()
    {
        estadiaTresNoites(40);
        estadia(45);
        consumo(45, 502, 2, "5,00", QDate(2026, 12, 10), QTime(8, 0));
    }
    // Those and stay 46 of one water (5,00).
    void estadias40a46()
    {
        estadias40e45();
        estadia(46);
        consumo(46, 502, 1, "5,00", QDate(2026, 12, 10), QTime(9, 0));
    }

    // The screen as the statement opens it, shown; `vista`: the highest key
    // of the stay's records when the clerk agreed to a further coupon.
    std::unique_ptr<TFrmRotinasFiscais> telaHospedagem(qint64 id, qint64 vista = 0)
    {
        auto f = std::make_unique<TFrmRotinasFiscais>();
        f->adicionarHospedagem(id, vista);
        f->mostrarCupom();
        f->FormShow();
        return f;
    }
    // The coupons recorded on the stays: "<stay>|<destination>", oldest first.
    QStringList registros() { return ImpressoraFiscalTeste::registros(banco()); }
    // The highest key of the stay's records, as a clerk listing it sees them.
    qint64 chaveVista(qint64 id)
    {
        return contar(QStringLiteral("SELECT COALESCE(MAX(ID_ENTREGA_FISCAL), 0) FROM ENTREGA_FISCAL WHERE ID_ENTRADA = ?"),
                      {id});
    }
    // The coupons' records as stored: "<stay>|<COO>|<workstation>|<what became of it>".
    QStringList cuponsRegistrados() { return cupons("ESTACAO"); }
    // The same, each with the serial number of its printer instead of the workstation.
    QStringList cuponsPorImpressora() { return cupons("SERIE"); }
    // "<stay>|<COO>|<the column `quem`>|<what became of it>".
    QStringList cupons(const char *quem)
    {
        QStringList r;
        for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT ID_ENTRADA, DOCUMENTO, %1 AS QUEM, SITUACAO FROM "
                                                              "ENTREGA_FISCAL WHERE DESTINO = 'ECF' ORDER BY ID_ENTREGA_FISCAL")
                                                   .arg(u8(quem))))
            r << QStringLiteral("%1|%2|%3|%4")
                     .arg(l.inteiro(QStringLiteral("ID_ENTRADA")))
                     .arg(l.inteiro(QStringLiteral("DOCUMENTO")))
                     .arg(l.texto(QStringLiteral("QUEM")).trimmed(), l.texto(QStringLiteral("SITUACAO")).trimmed());
        return r;
    }
    // Coupons finished on the tape.
    static int cuponsImpressos() { return int(bobina().count(kDespedida)); }
    // A coupon of the stays confirmed on the screen (one more coupon of a
    // stay agreed to).
    void imprimirCupom(const QList<qint64> &estadias)
    {
        TFrmRotinasFiscais f;
        for (qint64 e : estadias)
            f.adicionarHospedagem(e, chaveVista(e));
        f.mostrarCupom();
        f.FormShow();
        msg->esperar(kPerguntaEmitir, Mensagem::Sim);
        f.JvXPButton7Click();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
    }
    // The printer's serial number, as the installation reaches it now.
    static QString serie()
    {
        QString s;
        EXPECT_EQ(ImpressoraFiscal_NumeroSerie(s), 1);
        return s;
    }
    // A coupon as the boxes name it to be checked: "COO 000001 da impressora SF...".
    static QString noCupom(const char *coo) { return QStringLiteral("COO %1 da impressora ").arg(u8(coo)) + serie(); }
    // Copies a folder with everything in it, as an installer copying the program's folder.
    static void copiarPasta(const QString &de, const QString &para)
    {
        ASSERT_TRUE(QDir().mkpath(para));
        const QDir origem(de);
        for (const QFileInfo &f : origem.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString destino = para + QLatin1Char('/') + f.fileName();
            if (f.isDir())
                copiarPasta(f.filePath(), destino);
            else
                ASSERT_TRUE(QFile::copy(f.filePath(), destino)) << destino.toStdString();
        }
    }
    // A coupon of the stay the printer neither confirmed nor cancelled:
    // finished though it answered a failure, or (`aberto`) left open.
    void cupomNaoConfirmado(qint64 id, const char *coo, bool aberto = false)
    {
        SimuladorFiscal::forcarResultado(QStringLiteral("Bematech_FI_TerminaFechamentoCupom"), 0);
        SimuladorFiscal::forcarResultado(QStringLiteral("Bematech_FI_CancelaCupom"), 0);
        auto f = telaHospedagem(id);
        msg->esperar(kPerguntaEmitir, Mensagem::Sim)
            .esperar(u8("Erro de Comunicação !"), Mensagem::Ok,
                     [aberto] {
                         if (!aberto)
                             EXPECT_EQ(Bematech_FI_TerminaFechamentoCupom(kDespedida), 1);
                     })
            .esperar(u8("Erro de Comunicação !"))
            .esperar((aberto ? kMsgCupomIncertoAberto : kMsgCupomIncerto).arg(QStringLiteral(" ") + noCupom(coo)));
        f->JvXPButton7Click();
        EXPECT_EQ(msg->pendentes(), 0);
    }
    // BemaFI32.ini naming the printer's folder `impressora` (relative to
    // the installation, or absolute).
    void apontarIni(const QString &impressora)
    {
        QFile ini(SimuladorFiscal::arquivoIni());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[Simulador]\nPasta=%1\n").arg(impressora).toUtf8());
    }
    // Files holding a machine's id, as /etc/machine-id would.
    QString arquivoMaquina(const char *nome, const char *id)
    {
        const QString arquivo = pasta() + QStringLiteral("/machine-id-") + u8(nome);
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(id);
        return arquivo;
    }
    static QStringList descricoes(const TFrmRotinasFiscais &f)
    {
        QStringList l;
        for (int i = 0; i < f.gradeItens->rowCount(); ++i)
            l << f.gradeItens->item(i, 2)->text();
        return l;
    }
};

// ------------------------------------------------------------ return codes

TEST_F(Fiscal, CadaCodigoDeRetornoTemSuaCaixa)
{
    struct Caso {
        int codigo;
        const char *titulo;
        Mensagem::Tipo tipo;
        const char *texto;
    } casos[] = {
        {0, "Erro", Mensagem::Tipo::Erro, "Erro de Comunicação !"},
        {-1, "Erro", Mensagem::Tipo::Erro, "Erro de Execução na Função. Verifique!"},
        {-2, "Erro", Mensagem::Tipo::Erro, "Parâmetro Inválido !"},
        {-3, "Atenção", Mensagem::Tipo::Informacao, "Alíquota não programada !"},
        {-4, "Atenção", Mensagem::Tipo::Informacao, "Arquivo BemaFI32.INI não encontrado. Verifique!"},
        {-5, "Erro", Mensagem::Tipo::Erro, "Erro ao Abrir a Porta de Comunicação"},
        {-6, "Atenção", Mensagem::Tipo::Informacao, "Impressora Desligada ou Desconectada"},
        {-7, "Atenção", Mensagem::Tipo::Informacao, "Banco Não Cadastrado no Arquivo BemaFI32.ini"},
        {-8, "Erro", Mensagem::Tipo::Erro, "Erro ao Criar ou Gravar no Arquivo Retorno.txt ou Status.txt"},
        {-18, "Atenção", Mensagem::Tipo::Informacao, "Não foi possível abrir arquivo INTPOS.001 !"},
        {-19, "Atenção", Mensagem::Tipo::Informacao, "Parâmetro diferentes !"},
        {-20, "Atenção", Mensagem::Tipo::Informacao, "Transação cancelada pelo Operador !"},
        {-21, "Atenção", Mensagem::Tipo::Informacao, "A Transação não foi aprovada !"},
        {-22, "Atenção", Mensagem::Tipo::Informacao, "Não foi possível terminal a Impressão !"},
        {-23, "Atenção", Mensagem::Tipo::Informacao, "Não foi possível terminal a Operação !"},
        {-24, "Atenção", Mensagem::Tipo::Informacao, "Forma de pagamento não programada."},
        {-25, "Atenção", Mensagem::Tipo::Informacao, "Totalizador não fiscal não programado."},
        {-26, "Atenção", Mensagem::Tipo::Informacao, "Transação já Efetuada !"},
        {-28, "Atenção", Mensagem::Tipo::Informacao, "Não há Informações para serem Impressas !"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        const int antes = int(msg->mostradas().size());
        msg->esperar(u8(c.texto));
        Analisa_iRetorno(c.codigo);
        ASSERT_EQ(msg->mostradas().size(), antes + 1);
        EXPECT_EQ(msg->mostradas().last().titulo, u8(c.titulo));
        EXPECT_EQ(msg->mostradas().last().tipo, c.tipo);
    }
    // Success and codes outside the table say nothing.
    for (int silencioso : {1, -27, -9, 2})
        Analisa_iRetorno(silencioso);
    EXPECT_EQ(msg->mostradas().size(), std::size(casos));
}

TEST_F(Fiscal, ImpressoraMalInstaladaFalhaComoUmaImpressora)
{
    TFrmRotinasFiscais f;
    struct Caso {
        const char *nome;
        std::function<void()> preparar;
        const char *mensagem;
    } casos[] = {
        {"desligada",
         [&] { QFile(QDir(pasta()).filePath(QStringLiteral("ecf/desligada"))).open(QIODevice::WriteOnly); },
         "Impressora Desligada ou Desconectada"},
        {"sem pasta", [&] { QDir(QDir(pasta()).filePath(QStringLiteral("ecf"))).removeRecursively(); },
         "Erro ao Abrir a Porta de Comunicação"},
        {"sem ini", [&] { QFile::remove(QDir(pasta()).filePath(QStringLiteral("BemaFI32.ini"))); },
         "Arquivo BemaFI32.INI não encontrado. Verifique!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparar();
        msg->esperar(u8(c.mensagem));
        f.btnLeituraXClick();
        EXPECT_EQ(msg->pendentes(), 0);
    }
}

// A state file cut short or overwritten (the machine stopped while it was
// copied, a failing disk) cannot tell where the printer stands: the routine
// says that the printer's state is damaged, which file, and what to do,
// beside the communication error; nothing is printed and the file is left
// as it is, to be restored.
TEST_F(Fiscal, EstadoDanificadoDizOQueFazer)
{
    TFrmRotinasFiscais f;
    ASSERT_EQ(Bematech_FI_LeituraX(), 1);
    QFile arquivo(SimuladorFiscal::arquivoEstado());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray inteiro = arquivo.readAll();
    arquivo.close();
    const QString papel = bobina();
    const struct {
        const char *nome;
        QByteArray conteudo;
    } casos[] = {
        {"cortado no meio", inteiro.left(inteiro.size() / 2)},
        {"vazio", QByteArray()},
        {"outro conteúdo", QByteArray("[1, 2, 3]\n")},
    };
    const QString mensagem = u8(
        "Erro de Comunicação !\n\nO estado da impressora fiscal (%1) está danificado e não pode ser lido: a impressora "
        "não sabe o número do próximo documento nem se tem um cupom aberto, e nada foi impresso. Restaure esse arquivo "
        "de uma cópia de segurança da pasta da impressora. Sem cópia, renomeie-o (por exemplo para "
        "estado-danificado.json): a impressora passa a ser outra, com número de série novo e numeração desde 1.")
                                 .arg(SimuladorFiscal::arquivoEstado());
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(caso.conteudo);
        arquivo.close();
        msg->esperar(mensagem);
        f.btnLeituraXClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(bobina(), papel);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        EXPECT_EQ(arquivo.readAll(), caso.conteudo);
        arquivo.close();
    }
}

// ------------------------------------------------------------ daily routines

TEST_F(Fiscal, AberturaSimplesRotinasDoDiaNaBobina)
{
    TFrmRotinasFiscais f;
    f.FormShow();
    EXPECT_FALSE(f.Panel1->isVisibleTo(&f));
    EXPECT_EQ(f.gradeItens->rowCount(), 0);
    EXPECT_EQ(f.edtSubTotal->text(), QStringLiteral("0,00"));

    f.btnLeituraXClick();
    EXPECT_EQ(documentos(QStringLiteral("LEITURA X")), 1);

    // A rate programmed through its screen, then listed.
    TFrmAliquotas a;
    a.edtAliquota->setText(QStringLiteral("18,00"));
    a.btnConfirmarClick();
    EXPECT_EQ(a.result(), QDialog::Accepted);
    msg->esperar(u8("Alíquotas Programadas:\n\n1800") + QString(75, QLatin1Char(' ')));
    f.btnConsultarAliquotasClick();

    // A coupon, then the last coupon cancelled once.
    ASSERT_EQ(Bematech_FI_AbreCupom(QString()), 1);
    ASSERT_EQ(Bematech_FI_VendeItem("501", "CERVEJA", "01", "F", "2000", 2, "10,00", "%", "0,00"), 1);
    ASSERT_EQ(Bematech_FI_IniciaFechamentoCupom("D", "%", "0,00"), 1);
    ASSERT_EQ(Bematech_FI_EfetuaFormaPagamento("Dinheiro", "20,00"), 1);
    ASSERT_EQ(Bematech_FI_TerminaFechamentoCupom(kDespedida), 1);
    EXPECT_EQ(valorDaLinha(QStringLiteral("TOTAL R$")), QStringLiteral("20,00"));
    EXPECT_EQ(linhasCom(QStringLiteral("      2,000 UN x 10,00  T18,00")).size(), 1);
    msg->esperar(kPerguntaCancelar, Mensagem::Sim);
    f.btnCancelarCupomClick();
    EXPECT_TRUE(bobina().contains(u8("CANCELAMENTO DE CUPOM FISCAL")));
    EXPECT_EQ(valorDaLinha(QStringLiteral("VALOR CANCELADO R$")), QStringLiteral("20,00"));
    msg->esperar(kPerguntaCancelar, Mensagem::Sim).esperar(u8("Erro de Execução na Função. Verifique!"));
    f.btnCancelarCupomClick();

    // The fiscal memory by dates, typed in the box.
    f.btnLeituraMemoriaClick();
    EXPECT_TRUE(f.pnlDatas->isVisibleTo(&f));
    f.edtDataInicial->setText(QStringLiteral("01/12/26"));
    f.edtDataFinal->setText(QStringLiteral("31/12/26"));
    f.btnOkDatasClick();
    EXPECT_FALSE(f.pnlDatas->isVisibleTo(&f));
    EXPECT_TRUE(bobina().contains(u8("LEITURA DA MEMÓRIA FISCAL")));
    EXPECT_TRUE(bobina().contains(u8("PERÍODO: 01/12/2026 A 31/12/2026")));

    // The Z reduction, asked first; afterwards the day takes no coupon.
    msg->esperar(kPerguntaReducaoZ, Mensagem::Nao);
    f.btnReducaoZClick();
    EXPECT_EQ(documentos(u8("REDUÇÃO Z")), 0);
    msg->esperar(kPerguntaReducaoZ, Mensagem::Sim);
    f.btnReducaoZClick();
    EXPECT_EQ(documentos(u8("REDUÇÃO Z")), 1);
    EXPECT_EQ(valorDaLinha(u8("VENDA LÍQUIDA R$")), QStringLiteral("0,00"));

    estadiaTresNoites();
    auto t = telaHospedagem(40);
    msg->esperar(kPerguntaEmitir, Mensagem::Sim).esperar(u8("Erro de Execução na Função. Verifique!"));
    t->JvXPButton7Click();
    EXPECT_EQ(t->result(), 0);
    EXPECT_EQ(documentos(QStringLiteral("CUPOM FISCAL")), 1);

    // The next day's memory reading finds the Z of the 11th.
    Relogio::definir(kAgora.addDays(1));
    f.btnLeituraMemoriaClick();
    f.edtDataInicial->setText(QStringLiteral("11/12/26"));
    f.edtDataFinal->setText(QStringLiteral("11/12/26"));
    f.btnOkDatasClick();
    EXPECT_EQ(linhasCom(QStringLiteral("0001  11/12/2026")).size(), 1);
}

TEST_F(Fiscal, DatasERatasInvalidasNaoChamamAImpressora)
{
    TFrmRotinasFiscais f;
    struct Datas {
        const char *inicial, *final, *mensagem;
    } datas[] = {
        {"", "31/12/26", "Data inválida! Informe as datas como dd/mm/aa."},
        {"31/02/26", "31/12/26", "Data inválida! Informe as datas como dd/mm/aa."},
        {"01/12/26", "99/99/99", "Data inválida! Informe as datas como dd/mm/aa."},
        {"31/12/26", "01/12/26", "A Data Final não pode ser anterior à Data Inicial!"},
    };
    f.btnLeituraMemoriaClick();
    for (const Datas &d : datas) {
        SCOPED_TRACE(d.inicial);
        f.edtDataInicial->setText(u8(d.inicial));
        f.edtDataFinal->setText(u8(d.final));
        msg->esperar(u8(d.mensagem));
        f.btnOkDatasClick();
        EXPECT_TRUE(f.pnlDatas->isVisibleTo(&f));
    }
    for (const char *taxa : {"", "00,00", "  ,  "}) {
        SCOPED_TRACE(taxa);
        TFrmAliquotas a;
        a.edtAliquota->setText(u8(taxa));
        msg->esperar(kMsgAliquotaInvalida);
        a.btnConfirmarClick();
        EXPECT_EQ(a.result(), 0);
    }
    EXPECT_EQ(Aliquotas::lerAliquota(QStringLiteral("5,5")), QStringLiteral("5,5"));
    EXPECT_EQ(Aliquotas::lerAliquota(QStringLiteral("18,00")), QStringLiteral("18,00"));
    EXPECT_EQ(bobina(), QString());
    EXPECT_FALSE(QFile::exists(SimuladorFiscal::arquivoEstado()));
}

TEST_F(Fiscal, SimuladorRecusaOQueUmaImpressoraRecusa)
{
    struct Caso {
        const char *nome;
        std::function<int()> chamada;
        int esperado;
    } casos[] = {
        {"item sem cupom", [] { return Bematech_FI_VendeItem("1", "X", "FF", "F", "1000", 2, "1,00", "%", "0,00"); }, -1},
        {"fechamento sem cupom", [] { return Bematech_FI_IniciaFechamentoCupom("D", "%", "0,00"); }, -1},
        {"cancelamento sem cupom", [] { return Bematech_FI_CancelaCupom(); }, -1},
        {"alíquota não programada", [] {
             Bematech_FI_AbreCupom(QString());
             return Bematech_FI_VendeItem("1", "X", "03", "F", "1000", 2, "1,00", "%", "0,00");
         }, -3},
        {"segundo cupom aberto", [] { return Bematech_FI_AbreCupom(QString()); }, -1},
        {"valor acima de 999.999,99",
         [] { return Bematech_FI_VendeItem("1", "X", "FF", "F", "1000", 2, "1.000.000,00", "%", "0,00"); }, -2},
        {"quantidade não numérica",
         [] { return Bematech_FI_VendeItem("1", "X", "FF", "F", "1,5", 2, "1,00", "%", "0,00"); }, -2},
        {"valor com ponto que não é de milhar",
         [] { return Bematech_FI_VendeItem("1", "X", "FF", "F", "1000", 2, "0.500", "%", "0,00"); }, -2},
        {"desconto do item com ponto que não é de milhar",
         [] { return Bematech_FI_VendeItem("1", "X", "FF", "F", "1000", 2, "1,00", "$", "00.100"); }, -2},
        {"descrição longa",
         [] { return Bematech_FI_VendeItem("1", QString(30, 'X'), "FF", "F", "1000", 2, "1,00", "%", "0,00"); }, -2},
        {"pagamento antes do fechamento", [] { return Bematech_FI_EfetuaFormaPagamento("Dinheiro", "1,00"); }, -1},
        {"fechamento sem itens", [] { return Bematech_FI_IniciaFechamentoCupom("D", "%", "0,00"); }, -1},
        {"leitura com cupom aberto", [] { return Bematech_FI_LeituraX(); }, -1},
        {"item bom", [] { return Bematech_FI_VendeItem("1", "X", "FF", "F", "1000", 2, "10,00", "%", "0,00"); }, 1},
        {"desconto acima do subtotal", [] { return Bematech_FI_IniciaFechamentoCupom("D", "$", "10,01"); }, -2},
        {"desconto com ponto que não é de milhar", [] { return Bematech_FI_IniciaFechamentoCupom("D", "$", "0.001"); },
         -2},
        {"fechamento", [] { return Bematech_FI_IniciaFechamentoCupom("D", "$", "1,00"); }, 1},
        {"forma não programada", [] { return Bematech_FI_EfetuaFormaPagamento("Vale", "9,00"); }, -24},
        {"pago a menos", [] {
             Bematech_FI_EfetuaFormaPagamento("Dinheiro", "8,99");
             return Bematech_FI_TerminaFechamentoCupom(kDespedida);
         }, -1},
        {"completa o pagamento", [] {
             Bematech_FI_EfetuaFormaPagamento("Dinheiro", "1,01");
             return Bematech_FI_TerminaFechamentoCupom(kDespedida);
         }, 1},
        {"datas da memória", [] { return Bematech_FI_LeituraMemoriaFiscalData("32/12/26", "31/12/26"); }, -2},
        {"alíquota ilegível", [] { return Bematech_FI_ProgramaAliquota("18%", 0); }, -2},
        {"vínculo desconhecido", [] { return Bematech_FI_ProgramaAliquota("18,00", 2); }, -2},
        {"alíquota nova", [] { return Bematech_FI_ProgramaAliquota("18,00", 0); }, 1},
        {"a mesma alíquota", [] { return Bematech_FI_ProgramaAliquota("18,00", 0); }, -1},
        {"a mesma como ISS", [] { return Bematech_FI_ProgramaAliquota("18,00", 1); }, 1},
        {"redução Z", [] { return Bematech_FI_ReducaoZ(QString(), QString()); }, 1},
        {"segunda redução Z", [] { return Bematech_FI_ReducaoZ(QString(), QString()); }, -1},
        {"cupom depois da Z", [] { return Bematech_FI_AbreCupom(QString()); }, -1},
        {"cancelar depois da Z", [] { return Bematech_FI_CancelaCupom(); }, -1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.chamada(), c.esperado);
    }
    // 8,99 + 1,01 paid on a total of 9,00.
    EXPECT_EQ(valorDaLinha(QStringLiteral("TROCO R$")), QStringLiteral("1,00"));
    EXPECT_EQ(valorDaLinha(QStringLiteral("TOTAL R$")), QStringLiteral("9,00"));
    QString buffer(79, QLatin1Char(' '));
    ASSERT_EQ(Bematech_FI_RetornoAliquotas(buffer), 1);
    EXPECT_EQ(buffer.size(), 79);
    EXPECT_EQ(buffer.trimmed(), QStringLiteral("1800,1800"));

    // A forced result comes once, on the call it was set for, and does nothing.
    Relogio::definir(kAgora.addDays(1));
    SimuladorFiscal::forcarResultado(QStringLiteral("Bematech_FI_LeituraX"), 0, 1);
    const QString antes = bobina();
    EXPECT_EQ(Bematech_FI_LeituraX(), 1);
    const QString depoisDaPrimeira = bobina();
    EXPECT_EQ(Bematech_FI_LeituraX(), 0);
    EXPECT_EQ(bobina(), depoisDaPrimeira);
    EXPECT_EQ(Bematech_FI_LeituraX(), 1);
    EXPECT_NE(depoisDaPrimeira, antes);
}

// ------------------------------------------------------------ coupons of stays

TEST_F(Fiscal, HospedagemAgrupadaQuatroLinhasNaBobina)
{
    parametro(QStringLiteral("AGRUPARCONSUMOFISCAL"), QStringLiteral("S"));
    parametro(QStringLiteral("ALIQUOTADIARIA"), QStringLiteral("01"));
    ASSERT_EQ(Bematech_FI_ProgramaAliquota(QStringLiteral("05,00"), 1), 1);
    estadiaTresNoites();
    auto f = telaHospedagem(40);
    EXPECT_EQ(descricoes(*f), (QStringList{u8("CONSUMO"), u8("DIÁRIA"), u8("DIÁRIA"), u8("DIÁRIA")}));
    EXPECT_EQ(f->gradeItens->item(0, 5)->text(), QStringLiteral("42,50"));
    EXPECT_TRUE(f->gradeItens->isColumnHidden(0));
    EXPECT_EQ(f->edtSubTotal->text(), QStringLiteral("492,50"));
    EXPECT_EQ(f->edtTotal->text(), QStringLiteral("492,50"));

    msg->esperar(kPerguntaEmitir, Mensagem::Sim);
    f->JvXPButton7Click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(linhasCom(QStringLiteral("      1,000 UN x 150,00  S05,00")).size(), 3);
    EXPECT_EQ(linhasCom(QStringLiteral("      1,000 UN x 42,50  FF")).size(), 1);
    EXPECT_EQ(valorDaLinha(QStringLiteral("TOTAL R$")), QStringLiteral("492,50"));
    EXPECT_EQ(valorDaLinha(QStringLiteral("Dinheiro")), QStringLiteral("492,50"));
    EXPECT_TRUE(bobina().contains(kDespedida));
    // Nothing of the stay changed.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM DESPESA_UH WHERE ID_ENTRADA = 40")), 2);
}

// One stay (three nights of 150,00, a night charged as a line of 80,00, and
// 42,50 consumed) through every line choice in both modes: the lines, the
// subtotal and each item's tax code as printed on the tape. Only a line
// described "DIÁRIA" goes on the nights' rate, in both modes.
TEST_F(Fiscal, HospedagemPorLinhasCadaEscolha)
{
    parametro(QStringLiteral("ALIQUOTADIARIA"), QStringLiteral("01"));
    ASSERT_EQ(Bematech_FI_ProgramaAliquota(QStringLiteral("05,00"), 1), 1);
    estadiaTresNoites();
    consumo(40, 503, 1, "80,00", QDate(2026, 12, 10), QTime(22, 0), "S");
    const QString noite = u8("DIÁRIA|S05,00");
    const QString cerveja = u8("CERVEJA LONG NECK|FF"), agua = u8("ÁGUA MINERAL|FF");
    const QString extra = u8("DIARIA EXTRA|FF"), resumo = u8("CONSUMO|FF");
    struct Caso {
        bool agrupado;
        Escolha escolha;
        QStringList itens; // description|tax code, in the coupon's order
        const char *subtotal;
    } casos[] = {
        {false, Escolha::Todos, {noite, cerveja, noite, agua, noite, extra}, "572,50"},
        {false, Escolha::Individual, {noite, cerveja, noite, agua, noite, extra}, "572,50"},
        {false, Escolha::ApenasDiarias, {noite, noite, noite, extra}, "530,00"},
        {false, Escolha::ApenasConsumos, {cerveja, agua, extra}, "122,50"},
        {true, Escolha::Todos, {resumo, noite, noite, noite}, "572,50"},
        {true, Escolha::Individual, {resumo, noite, noite, noite}, "572,50"},
        {true, Escolha::ApenasDiarias, {noite, noite, noite}, "450,00"},
        {true, Escolha::ApenasConsumos, {resumo}, "122,50"},
    };
    // The items of the coupon printed after `antes` characters of the tape.
    auto itensImpressos = [](qsizetype antes) {
        static const QRegularExpression cabecalho(QStringLiteral(R"(^\d{3} \S+ (.+)$)"));
        static const QRegularExpression valores(QStringLiteral(R"(^      [\d.,]+ UN x [\d.,]+  (\S+))"));
        const QStringList impressas = bobina().mid(antes).split(QLatin1Char('\n'));
        QStringList itens;
        for (qsizetype i = 0; i + 1 < impressas.size(); ++i) {
            const auto item = cabecalho.match(impressas.at(i));
            const auto valor = valores.match(impressas.at(i + 1));
            if (item.hasMatch() && valor.hasMatch())
                itens << item.captured(1).trimmed() + QLatin1Char('|') + valor.captured(1);
        }
        return itens;
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.escolha) + (c.agrupado ? 10 : 0));
        const QList<LinhaCupom> l = linhasHospedagens(DM->Conexao, {40}, c.agrupado, c.escolha);
        EXPECT_EQ(subtotal(l, false), reais(c.subtotal));

        const qsizetype antes = bobina().size();
        DadosCupom d;
        d.linhas = l;
        d.aliquotaDiaria = QStringLiteral("01");
        // One more coupon of the stay, agreed to.
        d.chavesVistas.insert(40, chaveVista(40));
        msg->esperar(kPerguntaEmitir, Mensagem::Sim);
        ASSERT_EQ(emitirCupom(DM->Conexao, d), Resultado::Impresso);
        EXPECT_EQ(itensImpressos(antes), c.itens);
        EXPECT_EQ(valorDaLinha(QStringLiteral("TOTAL R$")), u8(c.subtotal));
    }

    // On the screen, each choice reloads and recomputes the subtotal.
    auto f = telaHospedagem(40, chaveVista(40));
    f->rbApenasConsumos->click();
    EXPECT_EQ(f->edtSubTotal->text(), QStringLiteral("122,50"));
    f->rbApenasDiarias->click();
    EXPECT_EQ(f->edtSubTotal->text(), QStringLiteral("530,00"));
    f->rbTodos->click();
    EXPECT_EQ(f->edtSubTotal->text(), QStringLiteral("572,50"));
    const qsizetype antes = bobina().size();
    msg->esperar(kPerguntaEmitir, Mensagem::Sim);
    f->JvXPButton7Click();
    EXPECT_EQ(itensImpressos(antes), casos[0].itens);
    EXPECT_EQ(valorDaLinha(QStringLiteral("TOTAL R$")), QStringLiteral("572,50"));
}

TEST_F(Fiscal, SelecaoIndividualPeloDuploClique)
{
    estadiaTresNoites();
    auto f = telaHospedagem(40);
    f->rbIndividual->click();
    EXPECT_FALSE(f->gradeItens->isColumnHidden(0));
    EXPECT_EQ(f->edtSubTotal->text(), QStringLiteral("492,50"));
    EXPECT_EQ(f->gradeItens->item(1, 0)->background().color(), corBGR(9699219));
    // Lines: night 08, beer 20,00 (08 20:15), night 09, water 22,50, night 10.
    struct Passo {
        int linha;
        const char *subtotal;
    } passos[] = {{1, "472,50"}, {3, "450,00"}, {0, "300,00"}, {1, "320,00"}};
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.linha);
        f->gradeItensDblClick(p.linha);
        EXPECT_EQ(f->edtSubTotal->text(), u8(p.subtotal));
    }
    EXPECT_EQ(f->gradeItens->item(0, 0)->text(), QStringLiteral("N"));
    EXPECT_EQ(f->gradeItens->item(0, 0)->background().color(), corBGR(8716272));

    // Only the selected lines are printed.
    msg->esperar(kPerguntaEmitir, Mensagem::Sim);
    f->JvXPButton7Click();
    EXPECT_EQ(linhasCom(QStringLiteral("      1,000 UN x 150,00  II")).size(), 2);
    EXPECT_EQ(linhasCom(QStringLiteral("      5,000 UN x 4,50  FF")).size(), 0);
    EXPECT_EQ(valorDaLinha(QStringLiteral("TOTAL R$")), QStringLiteral("320,00"));

    // Nothing selected: nothing to print.
    auto g = telaHospedagem(40);
    g->rbIndividual->click();
    for (int i = 0; i < g->gradeItens->rowCount(); ++i)
        g->gradeItensDblClick(i);
    EXPECT_EQ(g->edtSubTotal->text(), QStringLiteral("0,00"));
    msg->esperar(kMsgSemItens);
    g->JvXPButton7Click();
}

TEST_F(Fiscal, DescontosEmCentavos)
{
    struct Caso {
        const char *subtotal;
        TipoDesconto tipo;
        const char *desconto;
        const char *total; // empty: refused
        const char *erro;
    } casos[] = {
        {"100,00", TipoDesconto::Percentual, "10", "90,00", ""},
        {"100,00", TipoDesconto::Valor, "10", "90,00", ""},
        {"100,00", TipoDesconto::Percentual, "15,5", "84,50", ""},
        {"100,00", TipoDesconto::Valor, "15,5", "84,50", ""},
        {"100,00", TipoDesconto::Percentual, "", "100,00", ""},
        {"0,05", TipoDesconto::Percentual, "50", "0,02", ""},   // 0,025 off rounds up to 0,03
        {"33,33", TipoDesconto::Percentual, "100", "0,00", ""},
        {"1.500,00", TipoDesconto::Valor, "1.000,00", "500,00", ""},
        {"100,00", TipoDesconto::Percentual, "100,01", "", "O desconto não pode passar de 100%!"},
        {"100,00", TipoDesconto::Valor, "100,01", "", "O desconto não pode ser maior que o SubTotal!"},
        {"100,00", TipoDesconto::Valor, "dez", "", "Desconto inválido! Informe um número, como 10 ou 15,50."},
        {"100,00", TipoDesconto::Percentual, "-5", "", "Desconto inválido! Informe um número, como 10 ou 15,50."},
        {"100,00", TipoDesconto::Percentual, "10,555", "", "Desconto inválido! Informe um número, como 10 ou 15,50."},
        {"100,00", TipoDesconto::Valor, "0.050", "", "Desconto inválido! Informe um número, como 10 ou 15,50."},
        {"100,00", TipoDesconto::Percentual, "0.010", "", "Desconto inválido! Informe um número, como 10 ou 15,50."},
        {"100,00", TipoDesconto::Valor, "01.000", "", "Desconto inválido! Informe um número, como 10 ou 15,50."},
        {"100,00", TipoDesconto::Valor, "5,", "", "Desconto inválido! Informe um número, como 10 ou 15,50."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.subtotal) + " " + c.desconto);
        QString erro;
        const auto t = totalCupom(reais(c.subtotal), c.tipo, u8(c.desconto), &erro);
        if (*c.total) {
            ASSERT_TRUE(t.has_value()) << erro.toStdString();
            EXPECT_EQ(t->formatado(), u8(c.total));
        } else {
            EXPECT_FALSE(t.has_value());
            EXPECT_EQ(erro, u8(c.erro));
        }
    }

    // On the screen: the total follows the discount and its type; the printed
    // total is the screen's.
    estadia(41);
    consumo(41, 501, 10, "10,00", QDate(2026, 12, 10), QTime(12, 0));
    auto f = telaHospedagem(41);
    f->edtDesconto->setText(QStringLiteral("15,5"));
    f->recalcularTotal();
    EXPECT_EQ(f->edtTotal->text(), QStringLiteral("84,50"));
    f->rbValor->click();
    EXPECT_EQ(f->edtTotal->text(), QStringLiteral("84,50"));
    f->rbPercentual->click();
    msg->esperar(kPerguntaEmitir, Mensagem::Sim);
    f->JvXPButton7Click();
    EXPECT_EQ(valorDaLinha(QStringLiteral("DESCONTO R$")), QStringLiteral("-15,50"));
    EXPECT_EQ(valorDaLinha(QStringLiteral("TOTAL R$")), QStringLiteral("84,50"));

    // Entering a money field shows it without dots; leaving formats it.
    struct Foco {
        const char *digitado, *aoEntrar, *aoSair;
    } focos[] = {{"1.000,50", "1000,50", "1.000,50"}, {"", "", "0,00"}, {"15,5", "15,5", "15,50"}, {"x", "x", "x"}};
    for (const Foco &c : focos) {
        SCOPED_TRACE(c.digitado);
        f->edtDesconto->setText(u8(c.digitado));
        focar(f->edtDesconto, true);
        EXPECT_EQ(f->edtDesconto->text(), u8(c.aoEntrar));
        focar(f->edtDesconto, false);
        EXPECT_EQ(f->edtDesconto->text(), u8(c.aoSair));
    }

    // A discount the printer would refuse is refused before the coupon opens.
    const QString antes = bobina();
    auto g = telaHospedagem(41);
    g->rbValor->click();
    g->edtDesconto->setText(QStringLiteral("100,01"));
    msg->esperar(kMsgDescontoSubtotal);
    g->JvXPButton7Click();
    EXPECT_EQ(bobina(), antes);
}

TEST_F(Fiscal, ValoresGrandesInteirosOuRecusadosAntes)
{
    estadia(42);
    consumo(42, 501, 1, "100.000,00", QDate(2026, 12, 10), QTime(12, 0));
    auto f = telaHospedagem(42);
    msg->esperar(kPerguntaEmitir, Mensagem::Sim);
    f->JvXPButton7Click();
    EXPECT_EQ(linhasCom(QStringLiteral("      1,000 UN x 100.000,00  FF")).size(), 1);
    EXPECT_EQ(valorDaLinha(QStringLiteral("TOTAL R$")), QStringLiteral("100.000,00"));

    estadia(43);
    consumo(43, 501, 1, "1.000.000,00", QDate(2026, 12, 10), QTime(12, 0));
    const QString antes = bobina();
    auto g = telaHospedagem(43);
    msg->esperar(kMsgValorItem.arg(1).arg(QStringLiteral("CERVEJA LONG NECK"), QStringLiteral("1.000.000,00")));
    g->JvXPButton7Click();
    estadia(44);
    consumo(44, 501, 10000, "1,00", QDate(2026, 12, 10), QTime(12, 0));
    auto h = telaHospedagem(44);
    msg->esperar(kMsgQuantidadeItem.arg(1).arg(QStringLiteral("CERVEJA LONG NECK")).arg(10000));
    h->JvXPButton7Click();
    EXPECT_EQ(bobina(), antes);
}

TEST_F(Fiscal, CompradorNasLinhasDoFechamento)
{
    const QString nome39 = QString(39, QLatin1Char('N'));
    const QString m = mensagemFechamento(QString(), nome39, QString());
    EXPECT_EQ(m.left(48), QStringLiteral("CLIENTE: ") + nome39);
    EXPECT_EQ(m, QStringLiteral("CLIENTE: ") + nome39 + QString(48, QLatin1Char(' ')) + kDespedida);
    const QString tres = mensagemFechamento(QStringLiteral("123"), QStringLiteral("ANA"), QStringLiteral("RUA A"));
    EXPECT_EQ(tres.mid(0, 48), QStringLiteral("CPF/CNPJ: 123").leftJustified(48));
    EXPECT_EQ(tres.mid(48, 48), QStringLiteral("CLIENTE: ANA").leftJustified(48));
    EXPECT_EQ(tres.mid(96, 48), QStringLiteral("END.: RUA A").leftJustified(48));
    EXPECT_EQ(tres.mid(144), QString(48, QLatin1Char(' ')) + kDespedida);

    // The customer list fills the three fields; "Em Nome de:" takes 39 characters.
    estadiaTresNoites();
    auto f = telaHospedagem(40);
    ASSERT_EQ(f->cbCliente->count(), 2); // the default customer and João
    EXPECT_EQ(f->cbCliente->currentIndex(), -1);
    EXPECT_EQ(f->cbCliente->placeholderText(), QStringLiteral("NENHUM CLIENTE SELECIONADO"));
    const int joao = f->cbCliente->findText(u8("123.456.789-09 - JOÃO D'ÁVILA"));
    ASSERT_GE(joao, 0);
    f->cbCliente->setCurrentIndex(joao);
    EXPECT_EQ(f->edtCpfCnpj->text(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(f->edtEndereco->text(), QStringLiteral("RUA DIREITA, 5"));
    f->edtNome->setText(nome39 + QStringLiteral("XYZ"));
    EXPECT_EQ(f->edtNome->text(), nome39);
    f->rbFormas.at(1)->setChecked(true);
    msg->esperar(kPerguntaEmitir, Mensagem::Sim);
    f->JvXPButton7Click();
    EXPECT_EQ(linhasCom(QStringLiteral("CLIENTE: ")), QStringList{QStringLiteral("CLIENTE: ") + nome39});
    EXPECT_EQ(linhasCom(QStringLiteral("CPF/CNPJ: ")).value(0).size(), 48);
    EXPECT_EQ(valorDaLinha(QStringLiteral("Visa")), QStringLiteral("492,50"));
    f->cbCliente->setCurrentIndex(-1);
    EXPECT_EQ(f->edtCpfCnpj->text(), QString());
}

TEST_F(Fiscal, FalhaNoMeioCancelaOCupom)
{
    estadiaTresNoites();
    // Item 2 fails, the payment fails, the opening fails.
    struct Caso {
        const char *funcao;
        int codigo;
        int depoisDe;
        const char *mensagem;
        bool cancela;
    } casos[] = {
        {"Bematech_FI_VendeItem", -2, 1, "Parâmetro Inválido !", true},
        {"Bematech_FI_IniciaFechamentoCupom", 0, 0, "Erro de Comunicação !", true},
        {"Bematech_FI_EfetuaFormaPagamento", -24, 0, "Forma de pagamento não programada.", true},
        {"Bematech_FI_TerminaFechamentoCupom", -1, 0, "Erro de Execução na Função. Verifique!", true},
        {"Bematech_FI_AbreCupom", -6, 0, "Impressora Desligada ou Desconectada", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.funcao);
        QFile::remove(SimuladorFiscal::arquivoBobina());
        auto f = telaHospedagem(40);
        f->rbApenasConsumos->click();
        f->rbTodos->click();
        SimuladorFiscal::forcarResultado(u8(c.funcao), c.codigo, c.depoisDe);
        msg->esperar(kPerguntaEmitir, Mensagem::Sim).esperar(u8(c.mensagem));
        if (c.cancela)
            msg->esperar(kMsgCupomCancelado);
        f->JvXPButton7Click();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(f->result(), 0);
        EXPECT_EQ(bobina().contains(u8("CUPOM FISCAL CANCELADO")), c.cancela);
        EXPECT_FALSE(bobina().contains(kDespedida));
        // The coupon's record on the stay was taken back.
        EXPECT_EQ(registros(), QStringList());
        // The printer is left with no open coupon: a reading runs.
        EXPECT_EQ(Bematech_FI_LeituraX(), 1);
    }
    // After item 2 of 4 failed, only the first item was printed.
    SimuladorFiscal::limparForcados();
    QFile::remove(SimuladorFiscal::arquivoBobina());
    auto f = telaHospedagem(40);
    SimuladorFiscal::forcarResultado(QStringLiteral("Bematech_FI_VendeItem"), -2, 1);
    msg->esperar(kPerguntaEmitir, Mensagem::Sim).esperar(u8("Parâmetro Inválido !")).esperar(kMsgCupomCancelado);
    f->JvXPButton7Click();
    EXPECT_EQ(linhasCom(QStringLiteral("001 ")).size(), 1);
    EXPECT_EQ(linhasCom(QStringLiteral("002 ")).size(), 0);
    EXPECT_EQ(valorDaLinha(QStringLiteral("TOTAL R$")), QString());
    // A "No" to the question prints nothing.
    msg->esperar(kPerguntaEmitir, Mensagem::Nao);
    const QString antes = bobina();
    f->JvXPButton7Click();
    EXPECT_EQ(bobina(), antes);
}

// A coupon of stays that fails (its closing, an item, its number, the write
// that confirms it) and whose cancellation fails too may stand: its record
// stays, not confirmed, with the coupon's number, written as soon as the
// printer gave it and before the first item (what a program ended in the
// middle of the coupon leaves), and the box says whether the printer still
// holds the coupon open. "Cancelar Último Cupom Fiscal" then frees the stay,
// also when the record never got the number (the printer's latest record not
// confirmed, on the cancellation of the coupon left open). Cancelled after
// the failure, the coupon's record is taken back.
TEST_F(Fiscal, CupomQuePodeTerSidoImpressoMantemSeuRegistro)
{
    estadiaTresNoites();
    banco().executar(QStringLiteral("CREATE EXCEPTION EX_TESTE 'gravação recusada pelo teste'"));
    const QString comunicacao = u8("Erro de Comunicação !");
    // "{serie}": the printer's serial number, each case's printer its own.
    const QString aberto = kMsgCupomIncertoAberto.arg(QStringLiteral(" COO 000001 da impressora {serie}"));
    struct Falha {
        const char *funcao;
        int codigo;
        int depoisDe;
    };
    struct Caso {
        const char *nome;
        QList<Falha> falhas;
        bool confirmacaoRecusada; // the database refuses the write that confirms the coupon
        QStringList caixas;       // after "Emitir Cupom Fiscal?" (empty: kMsgCupomSemConfirmacao)
        const char *noMeio;       // cuponsRegistrados() while the first of them is shown
        const char *registro;     // afterwards (empty: none)
    } casos[] = {
        {"fechamento e cancelamento sem resposta",
         {{"Bematech_FI_TerminaFechamentoCupom", 0, 0}, {"Bematech_FI_CancelaCupom", 0, 0}}, false,
         {comunicacao, comunicacao, aberto}, "40|1|SERVIDOR|P", "40|1|SERVIDOR|P"},
        {"segundo item recusado, cancelamento sem resposta",
         {{"Bematech_FI_VendeItem", -2, 1}, {"Bematech_FI_CancelaCupom", 0, 0}}, false,
         {u8("Parâmetro Inválido !"), comunicacao, aberto}, "40|1|SERVIDOR|P", "40|1|SERVIDOR|P"},
        {"primeiro item recusado, cancelamento sem resposta",
         {{"Bematech_FI_VendeItem", -2, 0}, {"Bematech_FI_CancelaCupom", 0, 0}}, false,
         {u8("Parâmetro Inválido !"), comunicacao, aberto}, "40|1|SERVIDOR|P", "40|1|SERVIDOR|P"},
        {"número não dado, cancelamento sem resposta",
         {{"ImpressoraFiscal_NumeroCupom", 0, 0}, {"Bematech_FI_CancelaCupom", 0, 0}}, false,
         {comunicacao, comunicacao, aberto}, "40|0|SERVIDOR|P", "40|1|SERVIDOR|P"},
        {"número não dado, impressora sem resposta até o programa fechar",
         {{"ImpressoraFiscal_NumeroCupom", 0, 0}, {"Bematech_FI_CancelaCupom", 0, 0}, {"ImpressoraFiscal_Situacao", 0, 0}},
         false, {comunicacao, comunicacao, kMsgCupomIncerto.arg(QStringLiteral(" da impressora {serie}"))}, "40|0|SERVIDOR|P",
         "40|0|SERVIDOR|P"},
        {"confirmação recusada pelo banco", {}, true, {QString()}, "40|1|SERVIDOR|P", "40|1|SERVIDOR|P"},
        {"fechamento sem resposta, cancelado", {{"Bematech_FI_TerminaFechamentoCupom", 0, 0}}, false,
         {comunicacao, kMsgCupomCancelado}, "40|1|SERVIDOR|P", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A printer of its own and no record for each case.
        QFile::remove(SimuladorFiscal::arquivoEstado());
        QFile::remove(SimuladorFiscal::arquivoBobina());
        banco().executar(QStringLiteral("DELETE FROM ENTREGA_FISCAL"));
        SimuladorFiscal::limparForcados();
        QStringList caixas = c.caixas;
        for (QString &caixa : caixas)
            caixa.replace(QStringLiteral("{serie}"), serie());
        for (const Falha &f : c.falhas)
            SimuladorFiscal::forcarResultado(u8(f.funcao), f.codigo, f.depoisDe);
        if (c.confirmacaoRecusada)
            banco().executar(QStringLiteral("CREATE TRIGGER ENTREGA_FISCAL_TESTE FOR ENTREGA_FISCAL BEFORE UPDATE AS "
                                            "BEGIN IF (NEW.SITUACAO = 'E') THEN EXCEPTION EX_TESTE; END"));
        auto f = telaHospedagem(40);
        QStringList noMeio;
        msg->esperar(kPerguntaEmitir, Mensagem::Sim);
        msg->esperar(caixas.value(0), Mensagem::Ok, [&] { noMeio = cuponsRegistrados(); });
        for (const QString &caixa : caixas.mid(1))
            msg->esperar(caixa);
        f->JvXPButton7Click();
        if (c.confirmacaoRecusada) {
            banco().executar(QStringLiteral("DROP TRIGGER ENTREGA_FISCAL_TESTE"));
            EXPECT_TRUE(msg->mostradas().last().texto.startsWith(
                kMsgCupomSemConfirmacao.left(kMsgCupomSemConfirmacao.indexOf(QStringLiteral("%2"))).arg(QStringLiteral("000001"))));
        }
        EXPECT_EQ(msg->pendentes(), 0);
        // Printed, though not confirmed, only when the write was refused.
        EXPECT_EQ(f->result() == int(QDialog::Accepted), c.confirmacaoRecusada);
        EXPECT_EQ(noMeio, QStringList{u8(c.noMeio)});
        const QStringList depois = *c.registro ? QStringList{u8(c.registro)} : QStringList();
        EXPECT_EQ(cuponsRegistrados(), depois);
        if (depois.isEmpty())
            continue;

        // The clerk cancels the coupon at the printer: its stay is free.
        msg->esperar(kPerguntaCancelar, Mensagem::Sim)
            .esperar(kMsgCupomCanceladoLibera.arg(QStringLiteral("000001"), QStringLiteral("40")));
        f->btnCancelarCupomClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(cuponsRegistrados(), QStringList{QStringLiteral("40|1|SERVIDOR|C")});
    }
}

// After a coupon whose closing and cancellation both failed, the stay's next
// coupon asks, saying it was not confirmed (from the statement and from "+"),
// and the same screen's "Confirmar" is refused before the printer; the
// reading is refused while the coupon is open, saying why; once the clerk
// cancels that coupon at the printer, the stay is free again.
TEST_F(Fiscal, CupomNaoConfirmadoPerguntaAteSerCancelado)
{
    estadiaTresNoites(40);
    estadia(45);
    consumo(45, 502, 2, "5,00", QDate(2026, 12, 10), QTime(8, 0));
    SimuladorFiscal::forcarResultado(QStringLiteral("Bematech_FI_TerminaFechamentoCupom"), 0);
    SimuladorFiscal::forcarResultado(QStringLiteral("Bematech_FI_CancelaCupom"), 0);
    auto f = telaHospedagem(40);
    msg->esperar(kPerguntaEmitir, Mensagem::Sim)
        .esperar(u8("Erro de Comunicação !"))
        .esperar(u8("Erro de Comunicação !"))
        .esperar(kMsgCupomIncertoAberto.arg(QStringLiteral(" ") + noCupom("000001")));
    f->JvXPButton7Click();
    ASSERT_EQ(cuponsRegistrados(), QStringList{QStringLiteral("40|1|SERVIDOR|P")});
    const QString descricao =
        u8("às Rotinas Fiscais da estação SERVIDOR (Cupom Fiscal COO 000001 da impressora ") + serie() + u8(", não confirmado)");
    const QString pergunta = EntregaFiscal::kPerguntaCupomNaoConfirmado.arg(40).arg(descricao);

    // The statement's "Cupom Fiscal": asked; "Não" opens nothing.
    QList<qint64> abertas;
    EntregaFiscal::abrirRotinasFiscais = [&](qint64 id, qint64) {
        abertas << id;
        return QList<qint64>();
    };
    const auto x = ExtratoConta::montar(DM->Conexao, 40, QString(), kAgora);
    ASSERT_TRUE(x.has_value());
    msg->esperar(pergunta, Mensagem::Nao);
    EXPECT_EQ(EntregaFiscal::cupomFiscal(DM->Conexao, *x), EntregaFiscal::Resultado::Cancelado);
    EXPECT_EQ(abertas, QList<qint64>());
    // "+" on another coupon: asked the same.
    auto g = telaHospedagem(45);
    DigitacoesRoteiro digitar;
    digitar.esperar(kCodigoEntrada, QStringLiteral("40"));
    msg->esperar(pergunta, Mensagem::Nao);
    g->btnMaisClick();
    EXPECT_EQ(g->hospedagens(), QList<qint64>{45});
    // The same screen again: refused, the printer not called.
    const QString antes = bobina();
    msg->esperar(kPerguntaEmitir, Mensagem::Sim)
        .esperar(EntregaFiscal::kMsgEnviadaNoMeioTempo.arg(40).arg(descricao) + QStringLiteral("\n\n")
                 + EntregaFiscal::kMsgNenhumCupom);
    f->JvXPButton7Click();
    EXPECT_EQ(bobina(), antes);
    EXPECT_EQ(msg->pendentes(), 0);

    // The reading the statement's question advises is refused while the
    // coupon is open: the box says so, and what to do first.
    msg->esperar(kMsgLeituraXCupomAberto.arg(QStringLiteral("000001")));
    f->btnLeituraXClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(documentos(QStringLiteral("LEITURA X")), 0);

    // The clerk checks the printer and cancels that coupon: the stay is free.
    msg->esperar(kPerguntaCancelar, Mensagem::Sim)
        .esperar(kMsgCupomCanceladoLibera.arg(QStringLiteral("000001"), QStringLiteral("40")));
    f->btnCancelarCupomClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_TRUE(bobina().contains(u8("CUPOM FISCAL CANCELADO")));
    EXPECT_EQ(cuponsRegistrados(), QStringList{QStringLiteral("40|1|SERVIDOR|C")});
    EXPECT_EQ(EntregaFiscal::cupomFiscal(DM->Conexao, *x), EntregaFiscal::Resultado::RotinasFiscais);
    EXPECT_EQ(abertas, QList<qint64>{40});
    EXPECT_EQ(cuponsImpressos(), 0);
}

// Two printers number their coupons alike: the printer replaced (its state
// gone, numbering from 1 again) or another machine's, left with the same
// workstation name. Cancelling the last coupon marks only that printer's
// coupon with that number: the other printer's coupon of the same number
// keeps its stay.
TEST_F(Fiscal, CancelamentoMarcaSoOCupomDaquelaImpressora)
{
    estadias40e45();
    struct Caso {
        const char *nome;
        std::function<void()> outraImpressora;
    } casos[] = {
        {"impressora trocada", [] { ASSERT_TRUE(QFile::remove(SimuladorFiscal::arquivoEstado())); }},
        {"outra máquina com o mesmo nome", [this] { ASSERT_TRUE(ImpressoraFiscalTeste::instalar(pasta(), QStringLiteral("ecf2"))); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco().executar(QStringLiteral("DELETE FROM ENTREGA_FISCAL"));
        for (const QString &p : {QStringLiteral("ecf"), QStringLiteral("ecf2")})
            QDir(QDir(pasta()).filePath(p)).removeRecursively();
        instalarImpressora();
        imprimirCupom({45});
        c.outraImpressora();
        imprimirCupom({40});
        ASSERT_EQ(cuponsRegistrados(), (QStringList{QStringLiteral("45|1|SERVIDOR|E"), QStringLiteral("40|1|SERVIDOR|E")}));

        TFrmRotinasFiscais f;
        msg->esperar(kPerguntaCancelar, Mensagem::Sim)
            .esperar(kMsgCupomCanceladoLibera.arg(QStringLiteral("000001"), QStringLiteral("40")));
        f.btnCancelarCupomClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(cuponsRegistrados(), (QStringList{QStringLiteral("45|1|SERVIDOR|E"), QStringLiteral("40|1|SERVIDOR|C")}));
    }
}

// A second workstation installed by copying the first one's folder, with
// the printer's state in it (to another folder, or to another machine at the
// same path), both named SERVIDOR: the copy is another printer, with a serial
// number of its own and its numbering from 1, printed on each document.
// Cancelling the last coupon at the first marks its own coupon; a coupon the
// copy never confirmed is asked about only there, and the statement's
// question names its printer.
TEST_F(Fiscal, ImpressoraDePastaCopiadaEOutraImpressora)
{
    estadias40a46();
    const QString maquinaA = pasta() + QStringLiteral("/machine-id-a");
    const QString maquinaB = pasta() + QStringLiteral("/machine-id-b");
    for (const auto &[arquivo, id] : {std::pair{maquinaA, "0000000000000000000000000000000a"},
                                      std::pair{maquinaB, "0000000000000000000000000000000b"}}) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(id);
    }
    const struct {
        const char *nome;
        bool outraMaquina; // the copy is at the same path of another machine
    } casos[] = {
        {"instalação copiada para outra pasta", false},
        {"instalação copiada para outra máquina, na mesma pasta", true},
    };
    int n = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++n;
        banco().executar(QStringLiteral("DELETE FROM ENTREGA_FISCAL"));
        // Each workstation: its installation folder and its machine. Two
        // machines at one path take turns there, each folder kept aside
        // while the other one runs.
        const QString inst1 = pasta() + QStringLiteral("/estacao%1-1").arg(n);
        const QString inst2 = caso.outraMaquina ? inst1 : pasta() + QStringLiteral("/estacao%1-2").arg(n);
        const QString guardadas[] = {inst1 + QStringLiteral(".maquina-a"), inst1 + QStringLiteral(".maquina-b")};
        int presente = 1;
        auto naEstacao = [&](int e) {
            Estacao::definirArquivosIdMaquina({e == 1 ? maquinaA : (caso.outraMaquina ? maquinaB : maquinaA)});
            Caminhos::definirPastaInstalacao(e == 1 ? inst1 : inst2);
            if (!caso.outraMaquina || presente == e)
                return;
            ASSERT_TRUE(QDir().rename(inst1, guardadas[presente - 1]));
            ASSERT_TRUE(QDir().rename(guardadas[e - 1], inst1));
            presente = e;
        };
        naEstacao(1);
        ASSERT_TRUE(ImpressoraFiscalTeste::instalar(inst1));
        ASSERT_EQ(Bematech_FI_LeituraX(), 1);
        const QString primeira = serie();
        copiarPasta(inst1, caso.outraMaquina ? guardadas[1] : inst2);

        imprimirCupom({40});
        naEstacao(2);
        imprimirCupom({45});
        const QString segunda = serie();
        EXPECT_NE(segunda, primeira);
        EXPECT_TRUE(bobina().contains(QStringLiteral("FAB:") + QString(44 - segunda.size(), QLatin1Char(' ')) + segunda));
        EXPECT_FALSE(bobina().section(QStringLiteral("LEITURA X"), -1).contains(primeira));
        ASSERT_EQ(cuponsRegistrados(), (QStringList{QStringLiteral("40|2|SERVIDOR|E"), QStringLiteral("45|1|SERVIDOR|E")}));

        naEstacao(1);
        TFrmRotinasFiscais f;
        msg->esperar(kPerguntaCancelar, Mensagem::Sim)
            .esperar(kMsgCupomCanceladoLibera.arg(QStringLiteral("000002"), QStringLiteral("40")));
        f.btnCancelarCupomClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(cuponsRegistrados(), (QStringList{QStringLiteral("40|2|SERVIDOR|C"), QStringLiteral("45|1|SERVIDOR|E")}));

        // The copy's coupon of stay 46, printed but never confirmed.
        naEstacao(2);
        SimuladorFiscal::forcarResultado(QStringLiteral("Bematech_FI_TerminaFechamentoCupom"), 0);
        SimuladorFiscal::forcarResultado(QStringLiteral("Bematech_FI_CancelaCupom"), 0);
        auto g = telaHospedagem(46);
        msg->esperar(kPerguntaEmitir, Mensagem::Sim)
            .esperar(u8("Erro de Comunicação !"), Mensagem::Ok,
                     [] { EXPECT_EQ(Bematech_FI_TerminaFechamentoCupom(kDespedida), 1); })
            .esperar(u8("Erro de Comunicação !"))
            .esperar(kMsgCupomIncerto.arg(QStringLiteral(" COO 000002 da impressora ") + segunda));
        g->JvXPButton7Click();
        EXPECT_EQ(msg->pendentes(), 0);
        ASSERT_EQ(cuponsRegistrados().last(), QStringLiteral("46|2|SERVIDOR|P"));
        // Any workstation's statement names that coupon by its printer.
        const EntregaFiscal::Situacao s = EntregaFiscal::situacao(DM->Conexao, 46);
        ASSERT_EQ(s.registros.size(), 1);
        EXPECT_EQ(EntregaFiscal::perguntaNovoDocumento(46, s.registros.first(), EntregaFiscal::kDestinoEcf),
                  EntregaFiscal::kPerguntaCupomNaoConfirmado.arg(46).arg(
                      u8("às Rotinas Fiscais da estação SERVIDOR (Cupom Fiscal COO 000002 da impressora ") + segunda
                      + u8(", não confirmado)")));

        // The first printer's reading asks nothing of it; the copy's asks.
        naEstacao(1);
        TFrmRotinasFiscais h;
        h.btnLeituraXClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(cuponsRegistrados().last(), QStringLiteral("46|2|SERVIDOR|P"));
        naEstacao(2);
        const QString cupom = QStringLiteral("COO 000002 da impressora ") + segunda;
        msg->esperar(kPerguntaConferirCupom.arg(cupom, QStringLiteral("46")), Mensagem::Sim)
            .esperar(kMsgConferidoImpresso.arg(cupom, QStringLiteral("46")));
        h.btnLeituraXClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(cuponsRegistrados().last(), QStringLiteral("46|2|SERVIDOR|E"));
        naEstacao(1);
    }
}

// The printer's folder moved on its machine (renamed beside the program, or
// taken to another place), the ini naming it there: the same printer, with
// its serial number, its open coupon, the day's movement and its fiscal
// memory. Its open coupon is cancelled there, freeing its stay; its coupon
// never confirmed is asked about by "Leitura X", so the stay's statement,
// which pointed at that check, hands the stay over again without asking. A
// copy of the moved folder, the moved one still there, is another printer,
// and so is a copy taken before the printer there was replaced.
TEST_F(Fiscal, ImpressoraMovidaNaMesmaMaquinaEAMesmaImpressora)
{
    estadias40a46();
    QList<qint64> abertas;
    EntregaFiscal::abrirRotinasFiscais = [&](qint64 id, qint64) {
        abertas << id;
        return QList<qint64>();
    };
    const struct {
        const char *nome;
        QString novaPasta; // as the ini names it
    } casos[] = {
        {"pasta renomeada ao lado do programa", QStringLiteral("ecf-nova")},
        {"pasta levada para outro lugar", pasta() + QStringLiteral("/outro-disco/impressoras/ecf")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        banco().executar(QStringLiteral("DELETE FROM ENTREGA_FISCAL"));
        abertas.clear();
        for (const QString &p : {QStringLiteral("ecf"), QStringLiteral("ecf-nova"), QStringLiteral("ecf-copia"),
                                 QStringLiteral("ecf-antiga"), QStringLiteral("outro-disco")})
            QDir(QDir(pasta()).filePath(p)).removeRecursively();
        instalarImpressora();
        // The 10th: stay 45's coupon and the day's Z reduction.
        Relogio::definir(kAgora.addDays(-1));
        imprimirCupom({45});
        ASSERT_EQ(Bematech_FI_ReducaoZ(QString(), QString()), 1);
        // The 11th: stay 40's coupon finished but never confirmed, and stay
        // 46's left open.
        Relogio::definir(kAgora);
        cupomNaoConfirmado(40, "000003");
        cupomNaoConfirmado(46, "000004", true);
        ASSERT_EQ(cuponsRegistrados(), (QStringList{QStringLiteral("45|1|SERVIDOR|E"), QStringLiteral("40|3|SERVIDOR|P"),
                                                    QStringLiteral("46|4|SERVIDOR|P")}));
        const QString antes = serie();
        const QString tapeAntes = bobina();

        // The folder moved and the ini following it.
        const QString movida = QDir::cleanPath(QDir(pasta()).absoluteFilePath(caso.novaPasta));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(movida).absolutePath()));
        ASSERT_TRUE(QDir().rename(QDir(pasta()).filePath(QStringLiteral("ecf")), movida));
        apontarIni(caso.novaPasta);
        ASSERT_EQ(SimuladorFiscal::pasta(), movida);
        EXPECT_EQ(serie(), antes);
        EXPECT_TRUE(bobina().startsWith(tapeAntes));
        SituacaoImpressora s;
        ASSERT_EQ(ImpressoraFiscal_Situacao(s), 1);
        EXPECT_EQ(s.cupomAberto, QStringLiteral("000004"));

        // Its open coupon cancelled there: stay 46 is free.
        TFrmRotinasFiscais f;
        msg->esperar(kPerguntaCancelar, Mensagem::Sim)
            .esperar(kMsgCupomCanceladoLibera.arg(QStringLiteral("000004"), QStringLiteral("46")));
        f.btnCancelarCupomClick();
        EXPECT_EQ(msg->pendentes(), 0);

        // The statement of stay 40 points at the reading of that printer.
        const auto x = ExtratoConta::montar(DM->Conexao, 40, QString(), kAgora);
        ASSERT_TRUE(x.has_value());
        const QString cupom = QStringLiteral("COO 000003 da impressora ") + antes;
        msg->esperar(EntregaFiscal::kPerguntaCupomNaoConfirmado.arg(40).arg(
                         u8("às Rotinas Fiscais da estação SERVIDOR (Cupom Fiscal ") + cupom + u8(", não confirmado)")),
                     Mensagem::Nao);
        EXPECT_EQ(EntregaFiscal::cupomFiscal(DM->Conexao, *x), EntregaFiscal::Resultado::Cancelado);
        // "Leitura X" there: the day as the printer kept it, and the coupon
        // never confirmed asked about.
        msg->esperar(kPerguntaConferirCupom.arg(cupom, QStringLiteral("40")), Mensagem::Nao)
            .esperar(kMsgConferidoNaoImpresso.arg(cupom, QStringLiteral("40")));
        f.btnLeituraXClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(cuponsRegistrados(), (QStringList{QStringLiteral("45|1|SERVIDOR|E"), QStringLiteral("40|3|SERVIDOR|N"),
                                                    QStringLiteral("46|4|SERVIDOR|C")}));
        const QString leitura = bobina().section(QStringLiteral("LEITURA X"), -1);
        EXPECT_TRUE(leitura.contains(QStringLiteral("CUPONS EMITIDOS").leftJustified(47) + QLatin1Char('1')));
        EXPECT_TRUE(leitura.contains(QStringLiteral("CUPONS CANCELADOS").leftJustified(47) + QLatin1Char('1')));
        QString numero;
        ASSERT_EQ(ImpressoraFiscal_NumeroCupom(numero), 1);
        EXPECT_EQ(numero, QStringLiteral("000005"));
        // Its fiscal memory: the 10th's reduction.
        ASSERT_EQ(Bematech_FI_LeituraMemoriaFiscalData(QStringLiteral("10/12/26"), QStringLiteral("10/12/26")), 1);
        EXPECT_EQ(linhasCom(QStringLiteral("0001  10/12/2026")).size(), 1);
        EXPECT_EQ(valorDaLinha(QStringLiteral("0001  10/12/2026")), QStringLiteral("10,00"));
        // Stay 40 is handed over again without a question.
        EXPECT_EQ(EntregaFiscal::cupomFiscal(DM->Conexao, *x), EntregaFiscal::Resultado::RotinasFiscais);
        EXPECT_EQ(abertas, QList<qint64>{40});
        EXPECT_EQ(msg->pendentes(), 0);

        // A copy of the moved folder, the moved one still there: another printer.
        const QString copia = pasta() + QStringLiteral("/ecf-copia");
        copiarPasta(movida, copia);
        apontarIni(copia);
        EXPECT_NE(serie(), antes);
        ASSERT_EQ(ImpressoraFiscal_NumeroCupom(numero), 1);
        EXPECT_EQ(numero, QStringLiteral("000000"));
        apontarIni(caso.novaPasta);
        EXPECT_EQ(serie(), antes);

        // A copy taken, then the printer at the moved folder replaced (its
        // state removed, another printer there): the copy is not that printer.
        const QString antiga = pasta() + QStringLiteral("/ecf-antiga");
        copiarPasta(movida, antiga);
        ASSERT_TRUE(QFile::remove(SimuladorFiscal::arquivoEstado()));
        const QString trocada = serie();
        EXPECT_NE(trocada, antes);
        apontarIni(antiga);
        EXPECT_NE(serie(), antes);
        EXPECT_NE(serie(), trocada);
    }
}

// A folder copied twice and its original removed: the copy used first is
// the printer moved, with its serial number and its numbering; the other is
// another printer. A printer that left its folder on this machine (the
// folder removed) has its coupons never confirmed asked about by this
// machine's printer, named by their own printer; another machine's are not.
TEST_F(Fiscal, ImpressoraQueDeixouSuaPastaTemSeusCuponsConferidosNaMaquina)
{
    estadias40e45();
    const QString maquinaA = arquivoMaquina("a", "0000000000000000000000000000000a");
    const QString maquinaB = arquivoMaquina("b", "0000000000000000000000000000000b");
    Estacao::definirArquivosIdMaquina({maquinaA});
    ASSERT_EQ(Bematech_FI_LeituraX(), 1);
    cupomNaoConfirmado(40, "000002");
    const QString primeira = serie();

    const QString ecf = pasta() + QStringLiteral("/ecf");
    copiarPasta(ecf, pasta() + QStringLiteral("/copia1"));
    copiarPasta(ecf, pasta() + QStringLiteral("/copia2"));
    ASSERT_TRUE(QDir(ecf).removeRecursively());
    apontarIni(QStringLiteral("copia2"));
    EXPECT_EQ(serie(), primeira);
    QString numero;
    ASSERT_EQ(ImpressoraFiscal_NumeroCupom(numero), 1);
    EXPECT_EQ(numero, QStringLiteral("000002"));
    apontarIni(QStringLiteral("copia1"));
    const QString outra = serie();
    EXPECT_NE(outra, primeira);
    ASSERT_EQ(ImpressoraFiscal_NumeroCupom(numero), 1);
    EXPECT_EQ(numero, QStringLiteral("000000"));
    // The moved printer stands: its coupon is asked about only there.
    TFrmRotinasFiscais f;
    f.btnLeituraXClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(cuponsRegistrados(), QStringList{QStringLiteral("40|2|SERVIDOR|P")});

    // Another machine's printer, its coupon never confirmed, then its folder removed.
    Estacao::definirArquivosIdMaquina({maquinaB});
    ASSERT_TRUE(ImpressoraFiscalTeste::instalar(pasta(), QStringLiteral("ecf-b")));
    const QString daOutraMaquina = serie();
    cupomNaoConfirmado(45, "000001");
    ASSERT_TRUE(QDir(pasta() + QStringLiteral("/ecf-b")).removeRecursively());

    // The moved printer's folder removed: this machine's printer asks about
    // its coupon, naming it; not about the other machine's.
    Estacao::definirArquivosIdMaquina({maquinaA});
    apontarIni(QStringLiteral("copia1"));
    ASSERT_TRUE(QDir(pasta() + QStringLiteral("/copia2")).removeRecursively());
    const QString cupom = QStringLiteral("COO 000002 da impressora ") + primeira;
    msg->esperar(kPerguntaConferirCupom.arg(cupom, QStringLiteral("40")), Mensagem::Sim)
        .esperar(kMsgConferidoImpresso.arg(cupom, QStringLiteral("40")));
    f.btnLeituraXClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(serie(), outra);
    EXPECT_NE(daOutraMaquina, outra);
    EXPECT_EQ(cuponsRegistrados(), (QStringList{QStringLiteral("40|2|SERVIDOR|E"), QStringLiteral("45|1|SERVIDOR|P")}));
}

// A copy of the printer's folder taken before the printer printed on is
// older than that printer wherever it is used: the original folder removed
// and the ini pointing at the copy, the copy restored in the original's
// place, or used beside the original. It is another printer, numbering from
// 1 on a paper tape of its own (the one it brought put aside), so no coupon
// number is printed twice under one serial number; the coupon the printer
// left unconfirmed after the copy was taken is asked about here, named by
// that printer, once it no longer stands in its folder.
TEST_F(Fiscal, CopiaMaisAntigaQueAImpressoraEOutraImpressora)
{
    estadias40a46();
    enum Uso { OriginalApagada, RestauradaNoLugar, AoLadoDaOriginal };
    const struct {
        const char *nome;
        Uso uso;
    } casos[] = {
        {"pasta original apagada, o ini apontando para a cópia", OriginalApagada},
        {"cópia restaurada no lugar da pasta", RestauradaNoLugar},
        {"cópia usada com a original ainda lá", AoLadoDaOriginal},
    };
    const QString ecf = pasta() + QStringLiteral("/ecf");
    const QString copia = pasta() + QStringLiteral("/ecf-copia");
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        banco().executar(QStringLiteral("DELETE FROM ENTREGA_FISCAL"));
        for (const QString &p : {ecf, copia})
            QDir(p).removeRecursively();
        apontarIni(QStringLiteral("ecf"));
        instalarImpressora();
        imprimirCupom({45});
        const QString original = serie();
        const QString bobinaCopiada = bobina();
        copiarPasta(ecf, copia);
        // The printer prints on: stay 40's coupon, and stay 46's never confirmed.
        imprimirCupom({40});
        cupomNaoConfirmado(46, "000003");

        switch (caso.uso) {
        case OriginalApagada:
            ASSERT_TRUE(QDir(ecf).removeRecursively());
            apontarIni(QStringLiteral("ecf-copia"));
            break;
        case RestauradaNoLugar:
            ASSERT_TRUE(QDir(ecf).removeRecursively());
            ASSERT_TRUE(QDir().rename(copia, ecf));
            break;
        case AoLadoDaOriginal:
            apontarIni(QStringLiteral("ecf-copia"));
            break;
        }
        const QString outra = serie();
        EXPECT_NE(outra, original);
        QString numero;
        ASSERT_EQ(ImpressoraFiscal_NumeroCupom(numero), 1);
        EXPECT_EQ(numero, QStringLiteral("000000"));
        EXPECT_EQ(bobina(), QString());
        QFile trazida(QDir(SimuladorFiscal::pasta()).filePath(QStringLiteral("bobina-%1.txt").arg(original)));
        EXPECT_TRUE(trazida.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(trazida.readAll()), bobinaCopiada);

        const QString cupom = QStringLiteral("COO 000003 da impressora ") + original;
        if (caso.uso != AoLadoDaOriginal)
            msg->esperar(kPerguntaConferirCupom.arg(cupom, QStringLiteral("46")), Mensagem::Sim)
                .esperar(kMsgConferidoImpresso.arg(cupom, QStringLiteral("46")));
        TFrmRotinasFiscais f;
        f.btnLeituraXClick();
        EXPECT_EQ(msg->pendentes(), 0);
        imprimirCupom({45});
        const QString fab = QStringLiteral("FAB:") + QString(44 - outra.size(), QLatin1Char(' ')) + outra;
        EXPECT_EQ(linhasCom(QStringLiteral("FAB:")), QStringList(2, fab));
        EXPECT_EQ(cuponsPorImpressora(),
                  (QStringList{QStringLiteral("45|1|%1|E").arg(original), QStringLiteral("40|2|%1|E").arg(original),
                               QStringLiteral("46|3|%1|%2")
                                   .arg(original, caso.uso == AoLadoDaOriginal ? QStringLiteral("P") : QStringLiteral("E")),
                               QStringLiteral("45|2|%1|E").arg(outra)}));
    }
}

// A machine without the system's id used the one it keeps itself, then was
// given /etc/machine-id, nothing moved. Its printer's folder keeps all it
// holds: the coupon left open is still open, and cancelling it frees its
// stay; the tape and the numbering go on; and the coupon never confirmed is
// asked about by the reading, the Z reduction and the refused cancellation,
// named by the serial number that printed it.
TEST_F(Fiscal, MaquinaQueGanhaIdentificacaoDoSistemaGuardaSuaImpressora)
{
    estadias40a46();
    enum Rotina { LeituraX, ReducaoZ, CancelamentoRecusado };
    const struct {
        const char *nome;
        Rotina rotina;
        const char *coo; // the printer's number after the routine
    } casos[] = {
        {"Leitura X", LeituraX, "000004"},
        {"Redução Z", ReducaoZ, "000004"},
        {"cancelamento recusado", CancelamentoRecusado, "000003"},
    };
    const QString semSistema = pasta() + QStringLiteral("/sem-machine-id");
    const QString doSistema = arquivoMaquina("sistema", "0000000000000000000000000000000c");
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        banco().executar(QStringLiteral("DELETE FROM ENTREGA_FISCAL"));
        QDir(pasta() + QStringLiteral("/ecf")).removeRecursively();
        QDir(Caminhos::raizExterna()).removeRecursively();
        instalarImpressora();
        Estacao::definirArquivosIdMaquina({semSistema});
        imprimirCupom({45});
        cupomNaoConfirmado(40, "000002");
        cupomNaoConfirmado(46, "000003", true);
        const QString impressora = serie();
        const QString bobinaAntes = bobina();
        ASSERT_TRUE(QFile::exists(Caminhos::raizExterna() + QStringLiteral("/Zentro/maquina.id")));

        Estacao::definirArquivosIdMaquina({doSistema});
        SituacaoImpressora s;
        ASSERT_EQ(ImpressoraFiscal_Situacao(s), 1);
        EXPECT_EQ(s.cupomAberto, QStringLiteral("000003"));
        TFrmRotinasFiscais f;
        msg->esperar(kPerguntaCancelar, Mensagem::Sim)
            .esperar(kMsgCupomCanceladoLibera.arg(QStringLiteral("000003"), QStringLiteral("46")));
        f.btnCancelarCupomClick();
        EXPECT_EQ(msg->pendentes(), 0);

        const QString cupom = QStringLiteral("COO 000002 da impressora ") + impressora;
        const QString pergunta = kPerguntaConferirCupom.arg(cupom, QStringLiteral("40"));
        switch (caso.rotina) {
        case LeituraX:
            msg->esperar(pergunta, Mensagem::Sim);
            break;
        case ReducaoZ:
            msg->esperar(kPerguntaReducaoZ, Mensagem::Sim).esperar(pergunta, Mensagem::Sim);
            break;
        case CancelamentoRecusado:
            msg->esperar(kPerguntaCancelar, Mensagem::Sim)
                .esperar(u8("Erro de Execução na Função. Verifique!"))
                .esperar(pergunta, Mensagem::Sim);
            break;
        }
        msg->esperar(kMsgConferidoImpresso.arg(cupom, QStringLiteral("40")));
        if (caso.rotina == LeituraX)
            f.btnLeituraXClick();
        else if (caso.rotina == ReducaoZ)
            f.btnReducaoZClick();
        else
            f.btnCancelarCupomClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(cuponsRegistrados(), (QStringList{QStringLiteral("45|1|SERVIDOR|E"), QStringLiteral("40|2|SERVIDOR|E"),
                                                    QStringLiteral("46|3|SERVIDOR|C")}));
        QString numero;
        ASSERT_EQ(ImpressoraFiscal_NumeroCupom(numero), 1);
        EXPECT_EQ(numero, u8(caso.coo));
        EXPECT_TRUE(bobina().startsWith(bobinaAntes));
    }
}

// The coupon of stay 40 opened while the machine used the id it kept
// itself, and left open before its number reached the record (the program
// ended right after the printer opened it). The machine is then given the
// system's id, and the printer, keeping the open coupon, a new serial
// number: "Cancelar Último Cupom Fiscal" cancels that coupon and marks its
// record, found under the serial number the printer had, cancelled with
// the number, saying the stay is free; the next Leitura X asks nothing.
TEST_F(Fiscal, CupomAbertoComASerieAnteriorCanceladoMarcaSeuRegistro)
{
    estadias40e45();
    Estacao::definirArquivosIdMaquina({pasta() + QStringLiteral("/sem-machine-id")});
    imprimirCupom({45});
    const QString anterior = serie();
    SimuladorFiscal::forcarResultado(QStringLiteral("ImpressoraFiscal_NumeroCupom"), 0);
    SimuladorFiscal::forcarResultado(QStringLiteral("Bematech_FI_CancelaCupom"), 0);
    SimuladorFiscal::forcarResultado(QStringLiteral("ImpressoraFiscal_Situacao"), 0);
    {
        auto f = telaHospedagem(40);
        msg->esperar(kPerguntaEmitir, Mensagem::Sim)
            .esperar(u8("Erro de Comunicação !"))
            .esperar(u8("Erro de Comunicação !"))
            .esperar(kMsgCupomIncerto.arg(QStringLiteral(" da impressora ") + anterior));
        f->JvXPButton7Click();
        EXPECT_EQ(msg->pendentes(), 0);
    }
    EXPECT_EQ(cuponsPorImpressora(),
              (QStringList{QStringLiteral("45|1|%1|E").arg(anterior), QStringLiteral("40|0|%1|P").arg(anterior)}));

    Estacao::definirArquivosIdMaquina({arquivoMaquina("sistema", "0000000000000000000000000000000c")});
    SituacaoImpressora s;
    ASSERT_EQ(ImpressoraFiscal_Situacao(s), 1);
    EXPECT_EQ(s.cupomAberto, QStringLiteral("000002"));
    EXPECT_NE(serie(), anterior);
    TFrmRotinasFiscais f;
    msg->esperar(kPerguntaCancelar, Mensagem::Sim)
        .esperar(kMsgCupomCanceladoLibera.arg(QStringLiteral("000002"), QStringLiteral("40")));
    f.btnCancelarCupomClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(documentos(QStringLiteral("CUPOM FISCAL CANCELADO")), 1);
    f.btnLeituraXClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(cuponsPorImpressora(),
              (QStringList{QStringLiteral("45|1|%1|E").arg(anterior), QStringLiteral("40|2|%1|C").arg(anterior)}));
}

// A disk cloned while its machine used the id it keeps itself, the clone
// keeping that file and given its own /etc/machine-id, is not the original
// machine, which prints on with its printer: the clone's printer folder is
// not that printer, and neither is the original's once its machine is given
// a system id of its own. No coupon number is printed twice under one
// serial number.
TEST_F(Fiscal, DiscoClonadoComAIdentificacaoGuardadaNaoEAImpressoraDaOriginal)
{
    estadias40e45();
    const QString semSistema = pasta() + QStringLiteral("/sem-machine-id");
    const QString idDoClone = arquivoMaquina("clone", "0000000000000000000000000000000d");
    const QString idDaOriginal = arquivoMaquina("original", "0000000000000000000000000000000e");
    Estacao::definirArquivosIdMaquina({semSistema});
    imprimirCupom({45});
    const QString original = serie();

    // The disk cloned: the machine's folder and the printer's, at the same
    // paths on both machines, each kept aside while the other one runs.
    const QString raiz = Caminhos::raizExterna();
    const QString ecf = pasta() + QStringLiteral("/ecf");
    copiarPasta(raiz, pasta() + QStringLiteral("/clone-C"));
    copiarPasta(ecf, pasta() + QStringLiteral("/clone-ecf"));
    auto naMaquina = [&](const char *sai, const char *entra, const QString &id) {
        ASSERT_TRUE(QDir().rename(raiz, pasta() + QStringLiteral("/%1-C").arg(u8(sai))));
        ASSERT_TRUE(QDir().rename(ecf, pasta() + QStringLiteral("/%1-ecf").arg(u8(sai))));
        ASSERT_TRUE(QDir().rename(pasta() + QStringLiteral("/%1-C").arg(u8(entra)), raiz));
        ASSERT_TRUE(QDir().rename(pasta() + QStringLiteral("/%1-ecf").arg(u8(entra)), ecf));
        Estacao::definirArquivosIdMaquina({id});
    };
    imprimirCupom({40});

    naMaquina("original", "clone", idDoClone);
    const QString doClone = serie();
    EXPECT_NE(doClone, original);
    imprimirCupom({45});

    naMaquina("clone", "original", semSistema);
    EXPECT_EQ(serie(), original);
    imprimirCupom({40});
    Estacao::definirArquivosIdMaquina({idDaOriginal});
    const QString daOriginal = serie();
    EXPECT_NE(daOriginal, original);
    EXPECT_NE(daOriginal, doClone);
    imprimirCupom({45});

    EXPECT_EQ(cuponsPorImpressora(),
              (QStringList{QStringLiteral("45|1|%1|E").arg(original), QStringLiteral("40|2|%1|E").arg(original),
                           QStringLiteral("45|2|%1|E").arg(doClone), QStringLiteral("40|3|%1|E").arg(original),
                           QStringLiteral("45|4|%1|E").arg(daOriginal)}));
}

// A machine without the system's id whose folder beside the companion
// programs cannot be written has no identity every user of it shares: each
// user would be another machine, and the printer folder another printer for
// each. The printer answers none of them (nothing written in its folder),
// and the routines' three ways in say what to create, opening nothing.
TEST_F(Fiscal, MaquinaSemIdentificacaoNaoUsaAImpressora)
{
    estadiaTresNoites(40);
    const MaquinaSemIdentificacao maquina(pasta());
    const QString aviso = maquina.aviso();

    const QByteArray dadosAntes = qgetenv("XDG_DATA_HOME");
    const bool tinhaDados = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    for (const char *usuario : {"ana", "bia", "caio"}) {
        SCOPED_TRACE(usuario);
        qputenv("XDG_DATA_HOME", (pasta() + QStringLiteral("/usuarios/") + u8(usuario)).toUtf8());
        QString s;
        EXPECT_EQ(ImpressoraFiscal_NumeroSerie(s), 0);
        EXPECT_EQ(Bematech_FI_LeituraX(), 0);
    }
    if (tinhaDados)
        qputenv("XDG_DATA_HOME", dadosAntes);
    else
        qunsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(QFile::exists(SimuladorFiscal::arquivoEstado()));
    EXPECT_FALSE(QFile::exists(SimuladorFiscal::arquivoBobina()));

    msg->esperar(aviso);
    RotinasFiscais::abrir();
    msg->esperar(aviso);
    EXPECT_EQ(RotinasFiscais::abrirHospedagem(40), QList<qint64>());
    msg->esperar(aviso);
    RotinasFiscais::abrirDespesaAvulsa(TipoDespesaAvulsa::Individual, 9);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(registros(), QStringList());
}

// A printer's state written by a version that did not record where it
// stands may have been copied to another workstation: it takes a serial
// number of its own, and the coupons recorded with the one it had are found
// by that one with this workstation's name only. The last coupon cancelled
// marks its own record, not another workstation's coupon of the same number
// and serial; the coupon it never confirmed is asked about, another
// workstation's not.
TEST_F(Fiscal, EstadoDeVersaoAnteriorGanhaNumeroDeSerieProprio)
{
    estadias40e45();
    for (qint64 e : {47, 48})
        estadia(e);
    // Stay 40's coupon (COO 2) never confirmed, stay 45's (COO 3) printed.
    ASSERT_EQ(Bematech_FI_LeituraX(), 1);
    SimuladorFiscal::forcarResultado(QStringLiteral("Bematech_FI_TerminaFechamentoCupom"), 0);
    SimuladorFiscal::forcarResultado(QStringLiteral("Bematech_FI_CancelaCupom"), 0);
    auto f = telaHospedagem(40);
    msg->esperar(kPerguntaEmitir, Mensagem::Sim)
        .esperar(u8("Erro de Comunicação !"), Mensagem::Ok,
                 [] { EXPECT_EQ(Bematech_FI_TerminaFechamentoCupom(kDespedida), 1); })
        .esperar(u8("Erro de Comunicação !"))
        .esperar(kMsgCupomIncerto.arg(QStringLiteral(" ") + noCupom("000002")));
    f->JvXPButton7Click();
    imprimirCupom({45});
    // As the earlier version left them: the state without where it stands,
    // the records with its serial number; and the same serial number's
    // coupons of workstation CAIXA, whose folder was copied from this one.
    const QString antiga = QStringLiteral("SF000000000000000042");
    QFile arquivo(SimuladorFiscal::arquivoEstado());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    QJsonObject estado = QJsonDocument::fromJson(arquivo.readAll()).object();
    arquivo.close();
    estado.remove(QStringLiteral("origem"));
    estado[QStringLiteral("serie")] = antiga;
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(QJsonDocument(estado).toJson());
    arquivo.close();
    banco().executar(QStringLiteral("UPDATE ENTREGA_FISCAL SET SERIE = ?"), {antiga});
    for (const char *registro : {"47, 3, 'E'", "48, 4, 'P'"})
        banco().executar(QStringLiteral("INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DOCUMENTO, SITUACAO, DESTINO, DATA, HORA, "
                                        "ESTACAO, SERIE) VALUES (%1, 'ECF', ?, ?, 'CAIXA', ?)")
                             .arg(QString::fromLatin1(registro)),
                         {kAgora.date(), kAgora.time(), antiga});
    ASSERT_EQ(cuponsRegistrados(), (QStringList{QStringLiteral("40|2|SERVIDOR|P"), QStringLiteral("45|3|SERVIDOR|E"),
                                                QStringLiteral("47|3|CAIXA|E"), QStringLiteral("48|4|CAIXA|P")}));

    const QString nova = serie();
    EXPECT_NE(nova, antiga);
    EXPECT_TRUE(nova.startsWith(QStringLiteral("SF")));
    EXPECT_EQ(nova.size(), 20);
    QStringList anteriores;
    ASSERT_EQ(ImpressoraFiscal_SeriesAnteriores(anteriores), 1);
    EXPECT_EQ(anteriores, QStringList{antiga});
    EXPECT_EQ(serie(), nova);

    TFrmRotinasFiscais g;
    msg->esperar(kPerguntaCancelar, Mensagem::Sim)
        .esperar(kMsgCupomCanceladoLibera.arg(QStringLiteral("000003"), QStringLiteral("45")));
    g.btnCancelarCupomClick();
    EXPECT_EQ(msg->pendentes(), 0);
    const QString cupom = QStringLiteral("COO 000002 da impressora ") + antiga;
    msg->esperar(kPerguntaConferirCupom.arg(cupom, QStringLiteral("40")), Mensagem::Nao)
        .esperar(kMsgConferidoNaoImpresso.arg(cupom, QStringLiteral("40")));
    g.btnLeituraXClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(cuponsRegistrados(), (QStringList{QStringLiteral("40|2|SERVIDOR|N"), QStringLiteral("45|3|SERVIDOR|C"),
                                                QStringLiteral("47|3|CAIXA|E"), QStringLiteral("48|4|CAIXA|P")}));
}

// The printer cancels the last coupon but the database refuses to mark its
// stays' records: the box says so and how to finish it; pressed again with
// the database back, the records are marked and the stays named, without a
// second cancellation at the printer (which would be refused).
TEST_F(Fiscal, CancelamentoQueNaoChegouAoRegistroSeCompletaNaVezSeguinte)
{
    estadias40e45();
    imprimirCupom({40, 45});
    banco().executar(QStringLiteral("CREATE EXCEPTION EX_TESTE 'gravação recusada pelo teste'"));
    banco().executar(QStringLiteral("CREATE TRIGGER ENTREGA_FISCAL_TESTE FOR ENTREGA_FISCAL BEFORE UPDATE AS "
                                    "BEGIN IF (NEW.SITUACAO = 'C') THEN EXCEPTION EX_TESTE; END"));
    TFrmRotinasFiscais f;
    msg->esperar(kPerguntaCancelar, Mensagem::Sim).esperar(QString());
    f.btnCancelarCupomClick();
    EXPECT_EQ(msg->pendentes(), 0);
    const QString falha = msg->mostradas().last().texto;
    const qsizetype motivo = kMsgCancelamentoSemRegistro.indexOf(QStringLiteral("%2"));
    EXPECT_TRUE(falha.startsWith(kMsgCancelamentoSemRegistro.left(motivo).arg(QStringLiteral("000001")))) << falha.toStdString();
    EXPECT_TRUE(falha.endsWith(kMsgCancelamentoSemRegistro.mid(motivo + 2))) << falha.toStdString();
    EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Erro);
    const QStringList emitidos{QStringLiteral("40|1|SERVIDOR|E"), QStringLiteral("45|1|SERVIDOR|E")};
    EXPECT_EQ(cuponsRegistrados(), emitidos);

    // Pressed again while the database still refuses: the same box, nothing cancelled twice.
    msg->esperar(kPerguntaCancelar, Mensagem::Sim).esperar(QString());
    f.btnCancelarCupomClick();
    EXPECT_EQ(msg->mostradas().last().texto, falha);
    EXPECT_EQ(cuponsRegistrados(), emitidos);

    banco().executar(QStringLiteral("DROP TRIGGER ENTREGA_FISCAL_TESTE"));
    msg->esperar(kPerguntaCancelar, Mensagem::Sim)
        .esperar(kMsgCupomCanceladoLibera.arg(QStringLiteral("000001"), QStringLiteral("40, 45")));
    f.btnCancelarCupomClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(cuponsRegistrados(), (QStringList{QStringLiteral("40|1|SERVIDOR|C"), QStringLiteral("45|1|SERVIDOR|C")}));
    EXPECT_EQ(documentos(QStringLiteral("CANCELAMENTO DE CUPOM FISCAL")), 1);

    // Done: the printer refuses the next press, and no record changes.
    msg->esperar(kPerguntaCancelar, Mensagem::Sim).esperar(u8("Erro de Execução na Função. Verifique!"));
    f.btnCancelarCupomClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(documentos(QStringLiteral("CANCELAMENTO DE CUPOM FISCAL")), 1);
}

// A coupon the printer never confirmed, which it can no longer cancel (after
// the Leitura X, the Redução Z, or when it refuses the cancellation), is
// settled by the clerk from the paper tape: asked, naming the coupon and its
// stays; "Sim" records it printed, "Não" not printed (the stay is free),
// "Cancelar" leaves it to later; each answer logged.
TEST_F(Fiscal, CupomNaoConfirmadoConferidoPelaBobina)
{
    estadiaTresNoites(40);
    enum Rotina { LeituraX, ReducaoZ, CancelamentoRecusado };
    struct Caso {
        const char *nome;
        bool terminado;    // the printer finished the coupon, though it answered a failure
        Rotina rotina;
        Mensagem::Botao resposta;
        const char *registro;
        QString caixa;     // after the answer (empty: none)
        const char *log;   // DEPOIS of the LOG row (empty: none)
    } casos[] = {
        {"impresso, conferido depois da Leitura X", true, LeituraX, Mensagem::Sim, "40|1|SERVIDOR|E",
         kMsgConferidoImpresso.arg(QStringLiteral("COO 000001 da impressora {serie}"), QStringLiteral("40")), "impresso"},
        {"deixado aberto, cancelado pela Redução Z do dia seguinte", false, CancelamentoRecusado, Mensagem::Nao,
         "40|1|SERVIDOR|N",
         kMsgConferidoNaoImpresso.arg(QStringLiteral("COO 000001 da impressora {serie}"), QStringLiteral("40")),
         "não impresso"},
        {"impresso, Redução Z, conferir depois", true, ReducaoZ, Mensagem::Cancelar, "40|1|SERVIDOR|P", QString(), ""},
    };
    QString cupom;    // the coupon with its printer, each case's printer its own
    QString pergunta;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Relogio::definir(kAgora);
        QFile::remove(SimuladorFiscal::arquivoEstado());
        QFile::remove(SimuladorFiscal::arquivoBobina());
        banco().executar(QStringLiteral("DELETE FROM ENTREGA_FISCAL"));
        banco().executar(QStringLiteral("DELETE FROM LOG"));
        SimuladorFiscal::limparForcados();
        cupom = noCupom("000001");
        pergunta = kPerguntaConferirCupom.arg(cupom, QStringLiteral("40"));
        const QString caixa = QString(c.caixa).replace(QStringLiteral("{serie}"), serie());
        SimuladorFiscal::forcarResultado(QStringLiteral("Bematech_FI_TerminaFechamentoCupom"), 0);
        SimuladorFiscal::forcarResultado(QStringLiteral("Bematech_FI_CancelaCupom"), 0);
        auto f = telaHospedagem(40);
        msg->esperar(kPerguntaEmitir, Mensagem::Sim)
            .esperar(u8("Erro de Comunicação !"), Mensagem::Ok, [&] {
                if (c.terminado)
                    EXPECT_EQ(Bematech_FI_TerminaFechamentoCupom(kDespedida), 1);
            })
            .esperar(u8("Erro de Comunicação !"))
            .esperar((c.terminado ? kMsgCupomIncerto : kMsgCupomIncertoAberto).arg(QStringLiteral(" ") + cupom));
        f->JvXPButton7Click();
        ASSERT_EQ(msg->pendentes(), 0);
        ASSERT_EQ(cuponsRegistrados(), QStringList{QStringLiteral("40|1|SERVIDOR|P")});

        switch (c.rotina) {
        case LeituraX:
            msg->esperar(pergunta, c.resposta);
            break;
        case ReducaoZ:
            msg->esperar(kPerguntaReducaoZ, Mensagem::Sim).esperar(pergunta, c.resposta);
            break;
        case CancelamentoRecusado:
            Relogio::definir(kAgora.addDays(1));
            msg->esperar(kPerguntaCancelar, Mensagem::Sim)
                .esperar(u8("Erro de Execução na Função. Verifique!"))
                .esperar(pergunta, c.resposta);
            break;
        }
        if (!caixa.isEmpty())
            msg->esperar(caixa);
        if (c.rotina == LeituraX)
            f->btnLeituraXClick();
        else if (c.rotina == ReducaoZ)
            f->btnReducaoZClick();
        else
            f->btnCancelarCupomClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(msg->mostradas().at(msg->mostradas().size() - (c.caixa.isEmpty() ? 1 : 2)).padrao, Mensagem::Cancelar);
        EXPECT_EQ(cuponsRegistrados(), QStringList{u8(c.registro)});
        QStringList logs;
        for (const Linha &l : banco().lerTodas(QStringLiteral("SELECT OPERACAO, ANTES, DEPOIS FROM LOG")))
            logs << l.texto(QStringLiteral("OPERACAO")) + QLatin1Char('|') + l.texto(QStringLiteral("ANTES"))
                        + QLatin1Char('|') + l.texto(QStringLiteral("DEPOIS"));
        EXPECT_EQ(logs, *c.log ? QStringList{u8("Conferiu Cupom Fiscal Não Confirmado pela Bobina|Cupom Fiscal ") + cupom
                                             + u8(" das Hospedagens Nº 40: não confirmado|") + u8(c.log)}
                               : QStringList());
        // What the clerk confirmed is what the stay's next document meets.
        const EntregaFiscal::Situacao s = EntregaFiscal::situacao(DM->Conexao, 40);
        EXPECT_EQ(s.registros.size(), c.resposta == Mensagem::Nao ? 0 : 1);
        EXPECT_EQ(s.soNaoConfirmados(), c.resposta == Mensagem::Cancelar);
    }
    // Left to later, it is asked again after the next routine.
    msg->esperar(pergunta, Mensagem::Sim).esperar(kMsgConferidoImpresso.arg(cupom, QStringLiteral("40")));
    TFrmRotinasFiscais f;
    f.btnLeituraXClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(cuponsRegistrados(), QStringList{QStringLiteral("40|1|SERVIDOR|E")});
}

// A database made before coupon records named their printer (no SERIE nor
// ID_CUPOM in ENTREGA_FISCAL, the older rule of SITUACAO): a coupon of stays
// says the database must be updated and prints nothing. Upgraded with the
// lines the README gives, the coupons recorded before (no printer named)
// are found as they were: cancelled by this workstation's number, and
// settled from the paper tape, once the rule takes "not printed".
TEST_F(Fiscal, BancoSemAsColunasDoCupomEAtualizado)
{
    estadias40e45();
    ConexaoBanco &b = banco();
    for (const char *sql : {"DROP INDEX IDX_ENTREGA_FISCAL_SERIE", "DROP INDEX IDX_ENTREGA_FISCAL_CUPOM",
                            "ALTER TABLE ENTREGA_FISCAL DROP CONSTRAINT CK_ENTREGA_FISCAL_SITUACAO",
                            "ALTER TABLE ENTREGA_FISCAL DROP SERIE, DROP ID_CUPOM",
                            "ALTER TABLE ENTREGA_FISCAL ADD CONSTRAINT CK_ENTREGA_FISCAL_SITUACAO "
                            "CHECK (SITUACAO IS NULL OR SITUACAO IN ('E', 'P', 'C'))"})
        b.executar(QString::fromLatin1(sql));
    // Recorded by the older version at this workstation: stay 40's coupon
    // COO 000001 never confirmed, stay 45's COO 000003 printed.
    const QDateTime antes = kAgora.addSecs(-3600);
    for (const char *registro : {"40, 1, 'P'", "45, 3, 'E'"})
        b.executar(QStringLiteral("INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DOCUMENTO, SITUACAO, DESTINO, DATA, HORA, "
                                  "ESTACAO) VALUES (%1, 'ECF', ?, ?, 'SERVIDOR')")
                       .arg(QString::fromLatin1(registro)),
                   {antes.date(), antes.time()});
    auto f = telaHospedagem(40, chaveVista(40));
    msg->esperar(kPerguntaEmitir, Mensagem::Sim)
        .esperar(EntregaFiscal::kMsgCupomSemRegistro.arg(EntregaFiscal::kMsgColunasCupomAntigas) + QStringLiteral("\n\n")
                 + EntregaFiscal::kMsgNenhumCupom);
    f->JvXPButton7Click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(bobina(), QString());

    // The columns added as the README says; the rule not yet.
    b.executar(QStringLiteral("ALTER TABLE ENTREGA_FISCAL ADD SERIE VARCHAR(20)"));
    b.executar(QStringLiteral("ALTER TABLE ENTREGA_FISCAL ADD ID_CUPOM INTEGER"));
    // The printer's coupons 1 to 3 (counter sales); the last one cancelled
    // is stay 45's coupon as the older version recorded it.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Bematech_FI_AbreCupom(QString()), 1);
        ASSERT_EQ(Bematech_FI_VendeItem("1", "CAFE", "FF", "F", "1000", 2, "8,00", "%", "0,00"), 1);
        ASSERT_EQ(Bematech_FI_IniciaFechamentoCupom("D", "%", "0,00"), 1);
        ASSERT_EQ(Bematech_FI_EfetuaFormaPagamento("Dinheiro", "8,00"), 1);
        ASSERT_EQ(Bematech_FI_TerminaFechamentoCupom(kDespedida), 1);
    }
    msg->esperar(kPerguntaCancelar, Mensagem::Sim)
        .esperar(kMsgCupomCanceladoLibera.arg(QStringLiteral("000003"), QStringLiteral("45")));
    f->btnCancelarCupomClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(cuponsRegistrados(), (QStringList{QStringLiteral("40|1|SERVIDOR|P"), QStringLiteral("45|3|SERVIDOR|C")}));

    // Stay 40's coupon, beyond cancelling, settled from the paper tape: the
    // older rule refuses "not printed"; the newer one takes it.
    const QString conferir = kPerguntaConferirCupom.arg(QStringLiteral("COO 000001"), QStringLiteral("40"));
    msg->esperar(conferir, Mensagem::Nao)
        .esperar(kMsgConferenciaSemRegistro.arg(EntregaFiscal::kMsgRegraSituacaoAntiga));
    f->btnLeituraXClick();
    EXPECT_EQ(msg->pendentes(), 0);
    b.executar(QStringLiteral("ALTER TABLE ENTREGA_FISCAL DROP CONSTRAINT CK_ENTREGA_FISCAL_SITUACAO"));
    b.executar(QStringLiteral("ALTER TABLE ENTREGA_FISCAL ADD CONSTRAINT CK_ENTREGA_FISCAL_SITUACAO "
                              "CHECK (SITUACAO IS NULL OR SITUACAO IN ('E', 'P', 'C', 'N'))"));
    msg->esperar(conferir, Mensagem::Nao)
        .esperar(kMsgConferidoNaoImpresso.arg(QStringLiteral("COO 000001"), QStringLiteral("40")));
    f->btnLeituraXClick();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(cuponsRegistrados(), (QStringList{QStringLiteral("40|1|SERVIDOR|N"), QStringLiteral("45|3|SERVIDOR|C")}));
}

// The coupon of stays is recorded on them before the printer is opened: a
// record the database refuses (a rule of an older version) prints nothing,
// pressed again neither; a printer that does not finish the coupon leaves no
// record; once both work, one coupon is printed and recorded.
TEST_F(Fiscal, CupomRegistradoAntesDeAbrirAImpressora)
{
    estadiaTresNoites();
    const auto regra = [this](const char *destinos) {
        banco().executar(QStringLiteral("ALTER TABLE ENTREGA_FISCAL DROP CONSTRAINT CK_ENTREGA_FISCAL_DESTINO"));
        banco().executar(QStringLiteral("ALTER TABLE ENTREGA_FISCAL ADD CONSTRAINT CK_ENTREGA_FISCAL_DESTINO "
                                        "CHECK (DESTINO IN (%1))")
                             .arg(QString::fromLatin1(destinos)));
    };
    regra("'PDV', 'NFCE'");
    auto f = telaHospedagem(40);
    const QString semRegistro = EntregaFiscal::kMsgCupomSemRegistro.arg(EntregaFiscal::kMsgRegraAntiga)
                                + QStringLiteral("\n\n") + EntregaFiscal::kMsgNenhumCupom;
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        msg->esperar(kPerguntaEmitir, Mensagem::Sim).esperar(semRegistro);
        f->JvXPButton7Click();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(msg->mostradas().last().tipo, Mensagem::Tipo::Erro);
        EXPECT_NE(f->result(), int(QDialog::Accepted));
        EXPECT_EQ(bobina(), QString()); // the printer was not called
        EXPECT_EQ(registros(), QStringList());
    }

    // The rule upgraded; the printer switched off: the coupon does not
    // open, its record is taken back.
    regra("'PDV', 'NFCE', 'ECF'");
    const QString desligada = QDir(SimuladorFiscal::pasta()).filePath(QStringLiteral("desligada"));
    QFile arquivo(desligada);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    msg->esperar(kPerguntaEmitir, Mensagem::Sim).esperar(u8("Impressora Desligada ou Desconectada"));
    f->JvXPButton7Click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(cuponsImpressos(), 0);
    EXPECT_EQ(registros(), QStringList());

    // Switched on: one coupon, recorded once.
    QFile::remove(desligada);
    msg->esperar(kPerguntaEmitir, Mensagem::Sim);
    f->JvXPButton7Click();
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(f->result(), int(QDialog::Accepted));
    EXPECT_EQ(cuponsImpressos(), 1);
    EXPECT_EQ(registros(), QStringList{QStringLiteral("40|ECF")});
    EXPECT_EQ(f->estadiasImpressas, QList<qint64>{40});
}

// The record covers exactly the stays whose lines the coupon carries, for
// every line choice: stay 40 has nights and consumption, 45 only
// consumption, 46 only nights.
TEST_F(Fiscal, CupomRegistradoNasHospedagensDasLinhasImpressas)
{
    estadiaTresNoites(40);
    estadia(45);
    consumo(45, 502, 2, "5,00", QDate(2026, 12, 10), QTime(8, 0));
    estadia(46);
    noite(46, QDate(2026, 12, 9), "120,00");
    struct Caso {
        bool agrupado;
        Escolha escolha;
        bool semLinhasDa40; // individually, every line of stay 40 unselected
        QList<qint64> estadias;
    } casos[] = {
        {false, Escolha::Todos, false, {40, 45, 46}},
        {false, Escolha::ApenasDiarias, false, {40, 46}},
        {false, Escolha::ApenasConsumos, false, {40, 45}},
        {false, Escolha::Individual, true, {45, 46}},
        {true, Escolha::ApenasDiarias, false, {40, 46}},
        {true, Escolha::ApenasConsumos, false, {40, 45}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.escolha) + (c.agrupado ? 10 : 0));
        banco().executar(QStringLiteral("DELETE FROM ENTREGA_FISCAL"));
        parametro(QStringLiteral("AGRUPARCONSUMOFISCAL"), c.agrupado ? QStringLiteral("S") : QStringLiteral("N"));
        auto f = telaHospedagem(40);
        f->adicionarHospedagem(45);
        f->adicionarHospedagem(46);
        QRadioButton *escolha = c.escolha == Escolha::Todos           ? f->rbTodos
                                : c.escolha == Escolha::ApenasDiarias ? f->rbApenasDiarias
                                : c.escolha == Escolha::ApenasConsumos ? f->rbApenasConsumos
                                                                       : f->rbIndividual;
        escolha->click();
        if (c.semLinhasDa40)
            for (int i = 0; i < f->gradeItens->rowCount(); ++i)
                if (f->gradeItens->item(i, 6)->text() == QLatin1String("40"))
                    f->gradeItensDblClick(i);
        msg->esperar(kPerguntaEmitir, Mensagem::Sim);
        f->JvXPButton7Click();
        ASSERT_EQ(f->result(), int(QDialog::Accepted));
        EXPECT_EQ(f->estadiasImpressas, c.estadias);
        QStringList esperados;
        for (qint64 e : c.estadias)
            esperados << QStringLiteral("%1|ECF").arg(e);
        EXPECT_EQ(registros(), esperados);
    }
}

// ------------------------------------------------------------ stays listed

TEST_F(Fiscal, HospedagensMaisEMenos)
{
    estadiaTresNoites(40);
    estadia(45);
    consumo(45, 502, 2, "5,00", QDate(2026, 12, 10), QTime(8, 0));
    auto f = telaHospedagem(40);
    DigitacoesRoteiro digitar;
    struct Caso {
        const char *resposta; // nullptr: cancelled
        const char *mensagem;
        int listadas;
    } casos[] = {
        {nullptr, "", 1},
        {"", "Informe o Número da Entrada!", 1},
        {"4a", "Erro ao Adicionar Hospedagem ao Cupom!", 1},
        {"999", "", 1},
        {"40", "Essa Entrada já foi adicionada!", 1},
        {" 45 ", "", 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.resposta ? c.resposta : "cancelado");
        if (c.resposta)
            digitar.esperar(kCodigoEntrada, u8(c.resposta));
        else
            digitar.cancelar(kCodigoEntrada);
        if (*c.mensagem)
            msg->esperar(u8(c.mensagem));
        f->btnMaisClick();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(f->ListBox1->count(), c.listadas);
    }
    EXPECT_EQ(digitar.mostrados().value(0).titulo, QStringLiteral("Informação"));
    EXPECT_EQ(f->hospedagens(), (QList<qint64>{40, 45}));
    EXPECT_EQ(f->edtSubTotal->text(), QStringLiteral("502,50"));
    EXPECT_TRUE(f->rbTodos->isChecked());

    // "-" removes the selected stay, never the last one.
    f->ListBox1->setCurrentRow(0);
    f->btnMenosClick();
    EXPECT_EQ(f->hospedagens(), QList<qint64>{45});
    EXPECT_EQ(f->edtSubTotal->text(), QStringLiteral("10,00"));
    msg->esperar(kMsgUmaHospedagem);
    f->btnMenosClick();
    EXPECT_EQ(f->hospedagens(), QList<qint64>{45});
    EXPECT_EQ(f->gradeItens->rowCount(), 1);

    // "Cancelar" hides the panel and disables "Confirmar".
    f->btnCancelarClick();
    EXPECT_FALSE(f->Panel1->isVisibleTo(f.get()));
    EXPECT_FALSE(f->JvXPButton7->isEnabled());
}

// "+" takes only a stay that may be couponed: an open or cancelled stay is
// refused, one handed over before (to any fiscal destination) is added only
// when the clerk agrees; the coupon is then recorded on every stay it carries.
TEST_F(Fiscal, MaisSoAceitaOQuePodeIrAoCupom)
{
    estadiaTresNoites(40);
    for (qint64 id : {5, 6, 45, 46, 47}) {
        estadia(id);
        consumo(id, 501, 1, "10,00", QDate(2026, 12, 10), QTime(8, 0));
    }
    banco().executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'N', DATA_SAIDA = NULL WHERE ID_WALK_IN = 5"));
    banco().executar(QStringLiteral("UPDATE WALK_IN SET EXCLUIDO = 'S' WHERE ID_WALK_IN = 6"));
    // 45 went to the NFC-e (order 7), 46 had a coupon.
    banco().executar(QStringLiteral("INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DESTINO, DOCUMENTO) VALUES (45, 'NFCE', 7)"));
    banco().executar(QStringLiteral("INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DESTINO, DOCUMENTO) VALUES (46, 'ECF', 0)"));
    const QString nfce45 = EntregaFiscal::kPerguntaOutroDestino.arg(45).arg(
        u8("ao Zentro Controle para a NFC-e (Pedido Nº 7)"));
    const QString cupom46 = EntregaFiscal::kPerguntaNovoCupom.arg(46).arg(u8("às Rotinas Fiscais (Cupom Fiscal)"));
    auto f = telaHospedagem(40);
    DigitacoesRoteiro digitar;
    struct Caso {
        const char *entrada;
        QString mensagem;           // empty: none
        Mensagem::Botao resposta;   // to a question
        QList<qint64> listadas;
    } casos[] = {
        {"5", EntregaFiscal::kMsgEntradaAberta.arg(5), Mensagem::Ok, {40}},
        {"6", EntregaFiscal::kMsgEntradaCancelada.arg(6), Mensagem::Ok, {40}},
        {"45", nfce45, Mensagem::Nao, {40}},
        {"46", cupom46, Mensagem::Nao, {40}},
        {"45", nfce45, Mensagem::Sim, {40, 45}},
        {"47", QString(), Mensagem::Ok, {40, 45, 47}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.entrada);
        digitar.esperar(kCodigoEntrada, u8(c.entrada));
        if (!c.mensagem.isEmpty())
            msg->esperar(c.mensagem, c.resposta);
        f->btnMaisClick();
        EXPECT_EQ(msg->pendentes(), 0);
        if (!c.mensagem.isEmpty() && c.resposta != Mensagem::Ok) {
            ASSERT_FALSE(msg->mostradas().isEmpty());
            EXPECT_EQ(msg->mostradas().last().padrao, Mensagem::Nao);
        }
        EXPECT_EQ(f->hospedagens(), c.listadas);
    }
    EXPECT_EQ(f->edtSubTotal->text(), QStringLiteral("512,50"));

    msg->esperar(kPerguntaEmitir, Mensagem::Sim);
    f->JvXPButton7Click();
    EXPECT_EQ(f->result(), int(QDialog::Accepted));
    EXPECT_EQ(valorDaLinha(QStringLiteral("TOTAL R$")), QStringLiteral("512,50"));
    EXPECT_EQ(registros(), (QStringList{QStringLiteral("45|NFCE"), QStringLiteral("46|ECF"), QStringLiteral("40|ECF"),
                                        QStringLiteral("45|ECF"), QStringLiteral("47|ECF")}));
}

// A stay listed on the coupon that changed before "Confirmar" (handed over
// at another workstation, reopened, cancelled) is checked as stored when the
// coupon is recorded: nothing is recorded for any stay and nothing printed.
TEST_F(Fiscal, HospedagemMudadaDepoisDeListadaNaoVaiAoCupom)
{
    estadiaTresNoites(40);
    estadia(45);
    consumo(45, 502, 2, "5,00", QDate(2026, 12, 10), QTime(8, 0));
    struct Caso {
        const char *mudanca;
        QString mensagem;
    } casos[] = {
        {"INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DESTINO, DOCUMENTO) VALUES (45, 'NFCE', 9)",
         EntregaFiscal::kMsgEnviadaNoMeioTempo.arg(45).arg(u8("ao Zentro Controle para a NFC-e (Pedido Nº 9)"))},
        {"INSERT INTO ENTREGA_FISCAL (ID_ENTRADA, DESTINO, DOCUMENTO) VALUES (45, 'ECF', 0)",
         EntregaFiscal::kMsgEnviadaNoMeioTempo.arg(45).arg(u8("às Rotinas Fiscais (Cupom Fiscal)"))},
        {"UPDATE WALK_IN SET BAIXA = 'N' WHERE ID_WALK_IN = 45", EntregaFiscal::kMsgEntradaAberta.arg(45)},
        {"UPDATE WALK_IN SET EXCLUIDO = 'S' WHERE ID_WALK_IN = 45", EntregaFiscal::kMsgEntradaCancelada.arg(45)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mudanca);
        banco().executar(QStringLiteral("DELETE FROM ENTREGA_FISCAL"));
        banco().executar(QStringLiteral("UPDATE WALK_IN SET BAIXA = 'S', EXCLUIDO = 'N'"));
        auto f = telaHospedagem(40);
        f->adicionarHospedagem(45);
        f->rbTodos->click();
        ASSERT_EQ(f->edtSubTotal->text(), QStringLiteral("502,50"));
        banco().executar(QString::fromUtf8(c.mudanca));
        const QStringList antes = registros();
        msg->esperar(kPerguntaEmitir, Mensagem::Sim)
            .esperar(c.mensagem + QStringLiteral("\n\n") + EntregaFiscal::kMsgNenhumCupom);
        f->JvXPButton7Click();
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_NE(f->result(), int(QDialog::Accepted));
        EXPECT_EQ(registros(), antes);
        EXPECT_EQ(bobina(), QString());
    }
}

// ------------------------------------------------------------ counter sales

TEST_F(Fiscal, VendasAvulsasDeUmEDeVariosItens)
{
    ConexaoBanco &b = banco();
    b.executar(QStringLiteral("INSERT INTO DESPESA_AVULSA (ID_DESPESA_AVULSA, ID_P_S, QTD, VALOR_UNIT, USUARIO, DATA, HORA, "
                              "DINHEIRO) VALUES (8, 501, 3, 10, 'ANA', ?, '09:30:00', 30)"),
               {QDate(2026, 12, 11)});
    b.executar(QStringLiteral("INSERT INTO V_DESPESA_AVULSA (ID_V_DESPESA_AVULSA, USUARIO, DATA, HORA, DINHEIRO) "
                              "VALUES (3, 'BIA', ?, '09:40:00', 27.32)"),
               {QDate(2026, 12, 11)});
    b.executar(QStringLiteral("INSERT INTO V_I_DESPESA_AVULSA (ID_V_DESPESA_AVULSA, ID_P_S, QTD, VALOR_UNIT) "
                              "VALUES (3, 502, 4, 3.33)"));
    b.executar(QStringLiteral("INSERT INTO V_I_DESPESA_AVULSA (ID_V_DESPESA_AVULSA, ID_P_S, QTD, VALOR_UNIT) "
                              "VALUES (3, 501, 1, 14)"));

    struct Caso {
        TipoDespesaAvulsa tipo;
        qint64 id;
        QStringList descricoes;
        const char *subtotal;
        QStringList itens;
    } casos[] = {
        {TipoDespesaAvulsa::Individual, 8, {QStringLiteral("CERVEJA LONG NECK")}, "30,00",
         {QStringLiteral("      3,000 UN x 10,00  FF")}},
        {TipoDespesaAvulsa::VariosItens, 3, {u8("ÁGUA MINERAL"), QStringLiteral("CERVEJA LONG NECK")}, "27,32",
         {QStringLiteral("      4,000 UN x 3,33  FF"), QStringLiteral("      1,000 UN x 14,00  FF")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.id);
        QFile::remove(SimuladorFiscal::arquivoBobina());
        bool aberta = false;
        Telas::interceptar<TFrmRotinasFiscais>([&](TFrmRotinasFiscais *f) {
            aberta = true;
            EXPECT_EQ(FrmRotinasFiscais, f);
            f->FormShow();
            EXPECT_FALSE(f->grpEscolha->isVisibleTo(f));
            EXPECT_EQ(f->width(), 665);
            EXPECT_TRUE(f->Panel1->isVisibleTo(f));
            EXPECT_TRUE(f->JvXPButton7->isEnabled());
            EXPECT_EQ(descricoes(*f), c.descricoes);
            EXPECT_EQ(f->edtSubTotal->text(), u8(c.subtotal));
            for (const LinhaCupom &l : f->linhas()) {
                EXPECT_EQ(l.pago, QStringLiteral("S"));
                EXPECT_EQ(l.idEntrada, 0);
            }
            msg->esperar(kPerguntaEmitir, Mensagem::Sim);
            f->JvXPButton7Click();
            return f->result();
        });
        abrirDespesaAvulsa(c.tipo, c.id);
        EXPECT_TRUE(aberta);
        EXPECT_EQ(FrmRotinasFiscais, nullptr);
        for (const QString &item : c.itens)
            EXPECT_EQ(linhasCom(item).size(), 1) << item.toStdString();
        EXPECT_EQ(valorDaLinha(QStringLiteral("TOTAL R$")), u8(c.subtotal));
    }
}

TEST_F(Fiscal, CupomDaVendaAvulsaComoAVendaFoiPaga)
{
    ConexaoBanco &b = banco();
    // Sale 1: 2 × 12,00 with the bar's 10 % fee (26,40), 2,40 off: 24,00,
    // 14,00 in cash and 10,00 by Visa debit card.
    b.executar(QStringLiteral("INSERT INTO DESPESA_AVULSA (ID_DESPESA_AVULSA, ID_P_S, QTD, VALOR_UNIT, TAXA, USUARIO, "
                              "DATA, HORA, DINHEIRO, VISA, MASTER, HIPER, CHEQUE, DEBVISA, DEBMASTER, DESCONTO, "
                              "ACRESCIMO) VALUES (1, 501, 2, 12, 10, 'ANA', ?, '09:30:00', 14, 0, 0, 0, 0, 10, 0, "
                              "2.40, 0)"),
               {QDate(2026, 12, 11)});
    // Sale 2: three items, 50,50 by Pix (30,50) and Mastercard credit (20,00).
    b.executar(QStringLiteral("INSERT INTO V_DESPESA_AVULSA (ID_V_DESPESA_AVULSA, USUARIO, DATA, HORA, DINHEIRO, VISA, "
                              "MASTER, HIPER, CHEQUE, DEBVISA, DEBMASTER, DESCONTO, ACRESCIMO) "
                              "VALUES (2, 'BIA', ?, '09:40:00', 0, 0, 20, 0, 30.50, 0, 0, 0, 0)"),
               {QDate(2026, 12, 11)});
    for (const char *linha : {"(2, 501, 2, 10)", "(2, 502, 5, 3.50)", "(2, 503, 1, 13)"})
        b.executar(QStringLiteral("INSERT INTO V_I_DESPESA_AVULSA (ID_V_DESPESA_AVULSA, ID_P_S, QTD, VALOR_UNIT) VALUES ")
                   + QString::fromLatin1(linha));

    struct Caso {
        TipoDespesaAvulsa tipo;
        qint64 id;
        const char *ajuste;            // preset in reais
        bool acrescimo;
        QStringList formas;            // the amount beside each payment choice
        int escolhida;                 // the payment choice checked
        const char *total;
        QStringList itens;             // item lines on the tape
        QList<QPair<const char *, const char *>> pagamentos; // on the tape
    } casos[] = {
        {TipoDespesaAvulsa::Individual, 1, "2,40", false,
         {"14,00", "10,00", "0,00", "0,00", "0,00", "0,00"}, 0, "24,00",
         {QStringLiteral("      2,000 UN x 13,20  FF")}, {{"Dinheiro", "14,00"}, {"Visa", "10,00"}}},
        {TipoDespesaAvulsa::VariosItens, 2, "0,00", false,
         {"0,00", "0,00", "20,00", "0,00", "30,50", "0,00"}, 4, "50,50",
         {QStringLiteral("      2,000 UN x 10,00  FF"), QStringLiteral("      5,000 UN x 3,50  FF"),
          QStringLiteral("      1,000 UN x 13,00  FF")},
         {{"Mastercard", "20,00"}, {"Cheque", "30,50"}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.id);
        QFile::remove(SimuladorFiscal::arquivoBobina());
        Telas::interceptar<TFrmRotinasFiscais>([&](TFrmRotinasFiscais *f) {
            f->FormShow();
            EXPECT_TRUE(f->rbValor->isChecked());
            EXPECT_EQ(f->edtDesconto->text(), u8(c.ajuste));
            EXPECT_EQ(f->rbAcrescimo->isChecked(), c.acrescimo);
            QStringList formas;
            for (const QLineEdit *e : f->edtFormas) {
                EXPECT_TRUE(e->isVisibleTo(f));
                formas << e->text();
            }
            EXPECT_EQ(formas, c.formas);
            EXPECT_TRUE(f->rbFormas.at(c.escolhida)->isChecked());
            EXPECT_EQ(f->edtTotal->text(), u8(c.total));
            msg->esperar(kPerguntaEmitir, Mensagem::Sim);
            f->JvXPButton7Click();
            return f->result();
        });
        abrirDespesaAvulsa(c.tipo, c.id);
        EXPECT_EQ(msg->pendentes(), 0);
        for (const QString &item : c.itens)
            EXPECT_EQ(linhasCom(item).size(), 1) << item.toStdString();
        EXPECT_EQ(valorDaLinha(QStringLiteral("TOTAL R$")), u8(c.total));
        for (const auto &p : c.pagamentos)
            EXPECT_EQ(valorDaLinha(u8(p.first)), u8(p.second)) << p.first;
        EXPECT_TRUE(linhasCom(QStringLiteral("TROCO")).isEmpty());
    }

    // The clerk may change the coupon: 10 % off sale 2 with the payments
    // made to match; a total other than what the sale took is asked first.
    for (const bool emite : {false, true}) {
        SCOPED_TRACE(emite);
        QFile::remove(SimuladorFiscal::arquivoBobina());
        Telas::interceptar<TFrmRotinasFiscais>([&](TFrmRotinasFiscais *f) {
            f->FormShow();
            f->rbPercentual->click();
            f->edtDesconto->setText(QStringLiteral("10"));
            f->recalcularTotal();
            EXPECT_EQ(f->edtTotal->text(), QStringLiteral("45,45"));
            // Payments that do not add up to the total are refused first.
            msg->esperar(kMsgPagamentosTotal.arg(QStringLiteral("50,50"), QStringLiteral("45,45")));
            f->JvXPButton7Click();
            f->edtFormas.at(4)->setText(QStringLiteral("25,45"));
            msg->esperar(kPerguntaTotalDiferente.arg(QStringLiteral("45,45"), QStringLiteral("50,50")),
                         emite ? Mensagem::Sim : Mensagem::Nao);
            if (emite)
                msg->esperar(kPerguntaEmitir, Mensagem::Sim);
            f->JvXPButton7Click();
            return f->result();
        });
        abrirDespesaAvulsa(TipoDespesaAvulsa::VariosItens, 2);
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(valorDaLinha(QStringLiteral("TOTAL R$")), emite ? QStringLiteral("45,45") : QString());
        EXPECT_EQ(valorDaLinha(QStringLiteral("Cheque")), emite ? QStringLiteral("25,45") : QString());
    }

    // An addition is repeated as one, and an employee's sale (no means)
    // goes to the chosen payment whole.
    b.executar(QStringLiteral("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, CPF) VALUES (9, 'ANA', '111.444.777-35')"));
    b.executar(QStringLiteral("INSERT INTO DESPESA_AVULSA (ID_DESPESA_AVULSA, ID_P_S, QTD, VALOR_UNIT, TAXA, USUARIO, "
                              "DATA, HORA, DINHEIRO, VISA, MASTER, HIPER, CHEQUE, DEBVISA, DEBMASTER, DESCONTO, "
                              "ACRESCIMO, ID_FUNCIONARIO) VALUES (3, 501, 1, 10, 0, 'ANA', ?, '10:00:00', 0, 0, 0, 0, "
                              "0, 0, 0, 0, 1.50, 9)"),
               {QDate(2026, 12, 11)});
    const std::optional<CupomVenda> v = cupomDespesaAvulsa(b, TipoDespesaAvulsa::Individual, 3);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->acrescimo);
    EXPECT_EQ(v->ajuste.formatado(), QStringLiteral("1,50"));
    EXPECT_EQ(v->recebido.formatado(), QStringLiteral("11,50"));
    EXPECT_TRUE(v->pagamentos.isEmpty());
    EXPECT_FALSE(cupomDespesaAvulsa(b, TipoDespesaAvulsa::Individual, 99));
}

// A percentage addition the printer refuses (above 100 %) is refused before
// the coupon opens, as a discount is: never a coupon opened, printed and
// then cancelled on the day's fiscal record.
TEST_F(Fiscal, AcrescimoQueAImpressoraRecusaNaoAbreOCupom)
{
    struct Caso {
        TipoDesconto tipo;
        const char *acrescimo;
        const char *total; // empty: refused with kMsgAcrescimoPercentual
    } casos[] = {
        {TipoDesconto::Percentual, "10", "110,00"},     {TipoDesconto::Percentual, "100", "200,00"},
        {TipoDesconto::Percentual, "100,01", ""},       {TipoDesconto::Percentual, "150", ""},
        {TipoDesconto::Valor, "150", "250,00"},         {TipoDesconto::Percentual, "", "100,00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.acrescimo);
        QString erro;
        const auto t = totalCupom(reais("100,00"), c.tipo, u8(c.acrescimo), &erro, true);
        if (*c.total) {
            ASSERT_TRUE(t.has_value()) << erro.toStdString();
            EXPECT_EQ(t->formatado(), u8(c.total));
        } else {
            EXPECT_FALSE(t.has_value());
            EXPECT_EQ(erro, kMsgAcrescimoPercentual);
        }
    }

    // An employee's sale of 10,00 with an addition of 1,50, the coupon's
    // addition typed as a percentage.
    banco().executar(QStringLiteral("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, CPF) VALUES (9, 'ANA', '111.444.777-35')"));
    banco().executar(QStringLiteral("INSERT INTO DESPESA_AVULSA (ID_DESPESA_AVULSA, ID_P_S, QTD, VALOR_UNIT, TAXA, "
                                    "USUARIO, DATA, HORA, DINHEIRO, VISA, MASTER, HIPER, CHEQUE, DEBVISA, DEBMASTER, "
                                    "DESCONTO, ACRESCIMO, ID_FUNCIONARIO) VALUES (3, 501, 1, 10, 0, 'ANA', ?, "
                                    "'10:00:00', 0, 0, 0, 0, 0, 0, 0, 0, 1.50, 9)"),
                     {QDate(2026, 12, 11)});
    for (const char *acrescimo : {"150", "100,01"}) {
        SCOPED_TRACE(acrescimo);
        const QString antes = bobina();
        Telas::interceptar<TFrmRotinasFiscais>([&](TFrmRotinasFiscais *f) {
            f->FormShow();
            EXPECT_TRUE(f->rbAcrescimo->isChecked());
            f->rbPercentual->click();
            f->edtDesconto->setText(u8(acrescimo));
            msg->esperar(kMsgAcrescimoPercentual);
            f->JvXPButton7Click();
            return f->result();
        });
        abrirDespesaAvulsa(TipoDespesaAvulsa::Individual, 3);
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(bobina(), antes); // the printer was not called
    }
    // A payment above what the printer takes in one is refused before the
    // coupon opens too: 101 items of 999.999,99, paid at once or in parts.
    for (const bool emPartes : {false, true}) {
        SCOPED_TRACE(emPartes);
        const QString antes = bobina();
        LinhaCupom l;
        l.chave = 1;
        l.qtd = 101;
        l.valorUnit = reais("999.999,99");
        DadosCupom d;
        d.linhas = {l};
        d.aliquotaDiaria = QStringLiteral("01");
        if (emPartes)
            d.pagamentos = {{0, reais("999.998,99")}, {1, reais("100.000.000,00")}};
        msg->esperar(kMsgValorPagamento.arg(emPartes ? QStringLiteral("100.000.000,00") : QStringLiteral("100.999.998,99")));
        EXPECT_EQ(emitirCupom(DM->Conexao, d), Resultado::Recusado);
        EXPECT_EQ(msg->pendentes(), 0);
        EXPECT_EQ(bobina(), antes);
    }
    // 100 % is what the printer takes: the coupon is printed whole.
    Telas::interceptar<TFrmRotinasFiscais>([&](TFrmRotinasFiscais *f) {
        f->FormShow();
        f->rbPercentual->click();
        f->edtDesconto->setText(QStringLiteral("100"));
        msg->esperar(kPerguntaTotalDiferente.arg(QStringLiteral("20,00"), QStringLiteral("11,50")), Mensagem::Sim)
            .esperar(kPerguntaEmitir, Mensagem::Sim);
        f->JvXPButton7Click();
        return f->result();
    });
    abrirDespesaAvulsa(TipoDespesaAvulsa::Individual, 3);
    EXPECT_EQ(msg->pendentes(), 0);
    EXPECT_EQ(valorDaLinha(u8("ACRÉSCIMO R$")), QStringLiteral("+10,00"));
    EXPECT_EQ(valorDaLinha(QStringLiteral("TOTAL R$")), QStringLiteral("20,00"));
    EXPECT_FALSE(bobina().contains(u8("CUPOM FISCAL CANCELADO")));
}

// ------------------------------------------------------------ the ways in

TEST_F(Fiscal, AsTresEntradasAbremATela)
{
    estadiaTresNoites();
    RegistroGravado r;
    Restaurante::registrarComandos(r);
    ASSERT_TRUE(r.aberturas.value(RegistroComandos::Abertura::RotinasFiscais));
    ASSERT_TRUE(EntregaFiscal::abrirRotinasFiscais);

    struct Aberta {
        QList<qint64> hospedagens;
        bool painel = false;
        bool confirmar = false;
        QString despesaAvulsa;
        int linhas = 0;
    };
    QList<Aberta> abertas;
    Telas::interceptar<TFrmRotinasFiscais>([&](TFrmRotinasFiscais *f) {
        f->FormShow();
        abertas.append({f->hospedagens(), f->Panel1->isVisibleTo(f), f->JvXPButton7->isEnabled(), f->DespesaAvulsa,
                        f->gradeItens->rowCount()});
        return int(QDialog::Rejected);
    });

    // The ribbon's "Impressora Fiscal" without UTILIZA_FISCAL: the plain routines.
    r.aberturas[RegistroComandos::Abertura::RotinasFiscais]();
    // The statement's "Cupom Fiscal" on the stay.
    const auto x = ExtratoConta::montar(DM->Conexao, 40, QString(), kAgora);
    ASSERT_TRUE(x.has_value());
    EXPECT_EQ(EntregaFiscal::cupomFiscal(DM->Conexao, *x), EntregaFiscal::Resultado::RotinasFiscais);
    // A counter sale.
    banco().executar(QStringLiteral("INSERT INTO DESPESA_AVULSA (ID_DESPESA_AVULSA, ID_P_S, QTD, VALOR_UNIT, USUARIO, "
                                    "DATA, HORA) VALUES (9, 501, 1, 10, 'ANA', ?, '09:30:00')"),
               {QDate(2026, 12, 11)});
    // A counter sale, through the counter-sales screen's "Cupom Fiscal" hook.
    ASSERT_TRUE(DespesasAvulsas::abrirCupomFiscal);
    DespesasAvulsas::abrirCupomFiscal(DespesasAvulsas::Tipo::Individual, 9);
    DespesasAvulsas::abrirCupomFiscal = {};

    ASSERT_EQ(abertas.size(), 3);
    EXPECT_TRUE(abertas[0].hospedagens.isEmpty());
    EXPECT_FALSE(abertas[0].painel);
    EXPECT_FALSE(abertas[0].confirmar);
    EXPECT_EQ(abertas[0].linhas, 0);
    EXPECT_EQ(abertas[1].hospedagens, QList<qint64>{40});
    EXPECT_TRUE(abertas[1].painel);
    EXPECT_TRUE(abertas[1].confirmar);
    EXPECT_EQ(abertas[1].linhas, 5);
    EXPECT_EQ(abertas[2].despesaAvulsa, QStringLiteral("SIM"));
    EXPECT_TRUE(abertas[2].painel);
    EXPECT_EQ(abertas[2].linhas, 1);
}

} // namespace

namespace {

TEST_F(Fiscal, DiaSemReducaoZFechadoNaPrimeiraChamadaDoDiaSeguinte)
{
    // A coupon closed and a second one left open on the 11th, no Z.
    ASSERT_EQ(Bematech_FI_AbreCupom(QString()), 1);
    ASSERT_EQ(Bematech_FI_VendeItem("1", "CAFE", "FF", "F", "1000", 2, "8,00", "%", "0,00"), 1);
    ASSERT_EQ(Bematech_FI_IniciaFechamentoCupom("D", "%", "0,00"), 1);
    ASSERT_EQ(Bematech_FI_EfetuaFormaPagamento("Dinheiro", "8,00"), 1);
    ASSERT_EQ(Bematech_FI_TerminaFechamentoCupom(kDespedida), 1);
    ASSERT_EQ(Bematech_FI_AbreCupom(QString()), 1);
    ASSERT_EQ(Bematech_FI_VendeItem("2", "SUCO", "FF", "F", "1000", 2, "5,00", "%", "0,00"), 1);

    // The first call of the 12th cancels the open coupon and closes the 11th.
    Relogio::definir(kAgora.addDays(1));
    ASSERT_EQ(Bematech_FI_LeituraX(), 1);
    QStringList l = linhasBobina();
    for (QString &s : l)
        s = s.trimmed();
    const int cancelado = l.indexOf(QStringLiteral("CUPOM FISCAL CANCELADO"));
    const int z = l.indexOf(u8("REDUÇÃO Z"));
    const int x = l.indexOf(QStringLiteral("LEITURA X"));
    ASSERT_GE(cancelado, 0);
    ASSERT_GT(z, cancelado);
    ASSERT_GT(x, z);
    EXPECT_EQ(l.mid(z).indexOf(QStringLiteral("MOVIMENTO DO DIA:                     11/12/2026")), 2);
    EXPECT_EQ(valorDaLinha(u8("CANCELAMENTOS R$")), QStringLiteral("0,00")); // the X of the new day
    EXPECT_TRUE(l.mid(z, x - z).contains(QStringLiteral("VENDA LÍQUIDA R$                            8,00")));
    // The new day sells.
    EXPECT_EQ(Bematech_FI_AbreCupom(QString()), 1);
}

} // namespace
