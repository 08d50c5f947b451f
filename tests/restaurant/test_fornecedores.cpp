// Suppliers: the record's confirm chain in order, insert and alter with their
// rows and log texts, duplicates (deleted suppliers count), deletion through
// ANULACAO, the list's filters and orders.
#include "base/Telas.h"
#include "restaurant/Fornecedores.h"
#include "restaurant/UnitCadFornecedores.h"
#include "restaurant/UnitFornecedores.h"
#include "restaurant/UnitRelFornecedores.h"
#include "base/RelatorioPintura.h"
#include "support/MensagensRoteiro.h"
#include "support/TelasTeste.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using Fornecedores::Campo;
using Fornecedores::Dados;

namespace {

// The names and messages compared here carry accented characters, so each literal is read as UTF-8
// to come out equal to the text the code under test returns.
QString u8(const char *t) { return QString::fromUtf8(t); }

// Runs each test on the TelasTeste base, whose helpers (banco, parametro, contar, logs, ativar,
// focado, tecla) the tests below use; suppliers are created either through Fornecedores or
// straight into FORNECEDOR.
class FornecedoresTeste : public TelasTeste {
protected:
    // Every screen is released before the base fixture tears down, so no screen left open by a
    // test outlives it.
    void TearDown() override
    {
        Telas::liberarTodas();
        TelasTeste::TearDown();
    }
    // A complete individual (tipo "F") with CPF, RG and e-mail. Each confirm case changes one
    // field of it, so the check on that field is the one reported.
    Dados pessoa()
    {
        Dados d;
        d.tipo = QStringLiteral("F");
        d.documento = QStringLiteral("123.456.780-62");
        d.rg = QStringLiteral("MG123");
        d.nome = u8("JOÃO D'ÁVILA");
        d.email = QStringLiteral("joao@exemplo.com.br");
        return d;
    }
    // Inserts straight into FORNECEDOR, bypassing the confirm checks, and returns the new key
    // through RETURNING. Used to seed duplicates, deleted suppliers and list rows; the kind
    // defaults to company ("J").
    qint64 fornecedor(const QString &nome, const QString &doc, const QString &tipo = QStringLiteral("J"))
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO FORNECEDOR (NOME, CNPJ_CPF, TIPO_PESSOA) VALUES (?, ?, ?) RETURNING ID_FORNECEDOR"),
                   {nome, doc, tipo})
            .toLongLong();
    }
};

} // namespace

TEST_F(FornecedoresTeste, CadeiaDeConfirmacaoEmOrdem)
{
    // ANTIGO is deleted only by its ANULACAO row, yet its name and CNPJ still count as taken in
    // the duplicate cases below.
    const qint64 excluido = fornecedor(QStringLiteral("ANTIGO"), QStringLiteral("11.222.333/0001-81"));
    banco().executar(QStringLiteral("INSERT INTO ANULACAO (ID_FORNECEDOR) VALUES (?)"), {excluido});
    struct Caso {
        const char *verif;
        std::function<void(Dados &)> mudar;
        const char *mensagem;
        Campo foco;
    };
    // VERIF_CPF_CNPJ is set per case. With "N" a document left as its blank mask still fails. With
    // "S" the complete CPF 123.456.780-63 fails, because this CPF's check digits are 62: 192 mod
    // 11 = 5, 11 − 5 = 6, then 240 mod 11 = 9, 11 − 9 = 2. A company reusing ANTIGO's CNPJ is
    // reported with focus on the name, not the document. Contato with 21 characters exceeds its
    // 20.
    const Caso casos[] = {
        {"N", [](Dados &d) { d.nome = QStringLiteral(" "); }, "Fornecedor Inválido!", Campo::Nome},
        {"N", [](Dados &d) { d.documento = QStringLiteral("   .   .   -  "); }, "CPF Inválido!", Campo::Documento},
        {"N", [](Dados &d) { d.tipo = QStringLiteral("J"); d.documento = QStringLiteral("  .   .   /    -  "); },
         "CNPJ Inválido!", Campo::Documento},
        {"S", [](Dados &d) { d.documento = QStringLiteral("123.456.780-63"); }, "CPF Inválido!", Campo::Documento},
        {"N", [](Dados &d) { d.rg.clear(); }, "Número do R.G. Inválido!", Campo::RG},
        {"N", [](Dados &d) { d.email = QStringLiteral(" joao@exemplo.com"); }, "Email Inválido!", Campo::Email},
        {"N", [](Dados &d) { d.nome = QStringLiteral("ANTIGO"); },
         "Este Fornecedor Já Está Cadastrado ou Já Foi Excluído do Sistema!", Campo::Nome},
        {"N", [](Dados &d) { d.tipo = QStringLiteral("J"); d.rg.clear(); d.documento = QStringLiteral("11.222.333/0001-81"); },
         "Este Fornecedor Já Está Cadastrado ou Já Foi Excluído do Sistema!", Campo::Nome},
        {"N", [](Dados &d) { d.contato = QString(21, QLatin1Char('A')); }, "O campo Contato aceita no máximo 20 caracteres!",
         Campo::Contato},
    };
    // Each case starts from a fresh copy of pessoa(), so no change carries over to the next case.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        parametro(QStringLiteral("VERIF_CPF_CNPJ"), QString::fromLatin1(c.verif));
        Dados d = pessoa();
        c.mudar(d);
        // An insert passes key 0 and empty original data, since there is no stored record to
        // compare against.
        const Fornecedores::Resultado r = Fornecedores::confirmar(banco(), ModoEdicao::Incluir, 0, {}, d);
        EXPECT_FALSE(r.salvo);
        EXPECT_EQ(r.mensagem, u8(c.mensagem));
        EXPECT_EQ(r.foco, c.foco);
    }
    // No failing case wrote a row; only the seeded ANTIGO is there.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR")), 1);
    // A complete but wrong CPF is accepted without the check; a company needs no registration.
    parametro(QStringLiteral("VERIF_CPF_CNPJ"), QStringLiteral("N"));
    Dados d = pessoa();
    d.documento = QStringLiteral("123.456.780-63");
    EXPECT_TRUE(Fornecedores::confirmar(banco(), ModoEdicao::Incluir, 0, {}, d).salvo);
    Dados j;
    j.tipo = QStringLiteral("J");
    j.nome = QStringLiteral("EMPRESA");
    j.documento = QStringLiteral("45.723.174/0001-10");
    EXPECT_TRUE(Fornecedores::confirmar(banco(), ModoEdicao::Incluir, 0, {}, j).salvo);
}

TEST_F(FornecedoresTeste, InclusaoPelaTelaEAlteracao)
{
    parametro(QStringLiteral("VERIF_CPF_CNPJ"), QStringLiteral("S"));
    // The mode goes to the screen as text: "I" for insert here, "A" for alter later.
    QString op = QStringLiteral("I");
    qint64 chave = 0;
    {
        // The insert screen lives only inside this block; the stored row and the log are read
        // after it is gone.
        TFrmCadFornecedores tela(op, 0);
        tela.show();
        ativar(&tela);
        EXPECT_EQ(tela.lblTitulo->text(), QStringLiteral("Novo Fornecedor"));
        EXPECT_TRUE(tela.rbFisica->isChecked());
        EXPECT_EQ(tela.lblDocumento->text(), QStringLiteral("CPF:"));
        EXPECT_EQ(focado(), tela.edtCpf_Cnpj);
        // The code shown before saving is the key the row receives, checked after the confirm.
        const QString codigo = tela.lblCodigo->text();
        // A wrong CPF is told on leaving the field and again on confirming.
        tela.edtCpf_Cnpj->setText(QStringLiteral("12345678063"));
        // The messages are scripted before the actions that raise them: leaving the CPF field
        // shows the first, confirming shows the second. No pending message then means both were
        // shown.
        MensagensRoteiro msg;
        msg.esperar(u8("CPF Inválido!"));
        tela.edtNome->setFocus();
        msg.esperar(u8("CPF Inválido!"));
        tela.edtNome->setText(u8("JOÃO D'ÁVILA"));
        tela.btnConfirmarClick();
        EXPECT_EQ(msg.pendentes(), 0);
        EXPECT_EQ(focado(), tela.edtCpf_Cnpj);
        // Typed without punctuation; the stored row holds the punctuated form 123.456.780-62.
        tela.edtCpf_Cnpj->setText(QStringLiteral("12345678062"));
        tela.edtNome->setFocus();
        EXPECT_TRUE(tela.Doc);
        tela.edtRG_InscEst->setText(QStringLiteral("MG123"));
        tela.edtFone->setFocus(); // an empty phone takes its mask and is stored empty when left untouched
        EXPECT_FALSE(tela.edtFone->inputMask().isEmpty());
        tela.edtEmail->setFocus();
        EXPECT_TRUE(tela.edtFone->inputMask().isEmpty());
        // Answering Sim to the saved message leaves the screen ready for another supplier, which
        // the checks below inspect.
        msg.esperar(Fornecedores::kMsgCadastrado, Mensagem::Sim);
        tela.btnConfirmarClick();
        EXPECT_EQ(msg.pendentes(), 0);
        // MAX(ID_FORNECEDOR) is the row just saved, since the table was empty before.
        chave = banco().valor(QStringLiteral("SELECT MAX(ID_FORNECEDOR) FROM FORNECEDOR")).toLongLong();
        EXPECT_EQ(QString::number(chave), codigo);
        // Another: no kind chosen, the data locked until one is.
        EXPECT_FALSE(tela.rbFisica->isChecked() || tela.rbJuridica->isChecked());
        EXPECT_FALSE(tela.pnlDados->isEnabled());
        // The code label moves on to the next key, chave + 1.
        EXPECT_EQ(tela.lblCodigo->text(), QString::number(chave + 1));
        // Pressing J on the individual radio selects company, relabels the name as Razão Social
        // and unlocks the data panel.
        tecla(tela.rbFisica, Qt::Key_J);
        EXPECT_TRUE(tela.rbJuridica->isChecked());
        EXPECT_EQ(tela.lblNome->text(), u8("Razão Social:"));
        EXPECT_TRUE(tela.pnlDados->isEnabled());
    }
    const Linha l = banco().ler(QStringLiteral("SELECT * FROM FORNECEDOR WHERE ID_FORNECEDOR = ?"), {chave});
    EXPECT_EQ(l.texto(QStringLiteral("CNPJ_CPF")), QStringLiteral("123.456.780-62"));
    EXPECT_EQ(l.texto(QStringLiteral("NOME")), u8("JOÃO D'ÁVILA"));
    EXPECT_EQ(l.texto(QStringLiteral("TIPO_PESSOA")), QStringLiteral("F"));
    EXPECT_TRUE(l.texto(QStringLiteral("FONE_1")).isEmpty());
    // The log holds exactly one line: the failed confirm wrote none.
    EXPECT_EQ(logs(), QStringList{u8("ADMIN|Incluiu Fornecedor -> Código %1 (JOÃO D'ÁVILA)").arg(chave)});

    // Alter without changing name or document; then to a deleted supplier's name.
    const qint64 velho = fornecedor(QStringLiteral("VELHO"), QStringLiteral("1"));
    banco().executar(QStringLiteral("INSERT INTO ANULACAO (ID_FORNECEDOR) VALUES (?)"), {velho});
    op = QStringLiteral("A");
    TFrmCadFornecedores alt(op, chave);
    alt.show();
    ativar(&alt);
    EXPECT_EQ(alt.lblTitulo->text(), QStringLiteral("Alterar Fornecedor"));
    EXPECT_EQ(alt.edtCpf_Cnpj->displayText(), QStringLiteral("123.456.780-62"));
    alt.edtCidade->setText(QStringLiteral("OURO PRETO"));
    MensagensRoteiro msg;
    // The loaded name is JOÃO D'ÁVILA, not VELHO, so the altered message is the one expected; the
    // unchanged name and document do not count as a duplicate of the record itself.
    msg.esperar(QStringLiteral("VELHO") == alt.edtNome->text() ? QString() : Fornecedores::kMsgAlterado);
    alt.btnConfirmarClick();
    EXPECT_EQ(banco().valor(QStringLiteral("SELECT CIDADE FROM FORNECEDOR WHERE ID_FORNECEDOR = ?"), {chave}).toString(),
              QStringLiteral("OURO PRETO"));
    EXPECT_EQ(logs().last(), u8("ADMIN|Alterou Fornecedor -> Código %1 (JOÃO D'ÁVILA)").arg(chave));
    // Passing pessoa() as the original data makes only the name differ; the new name VELHO belongs
    // to a deleted supplier and is refused.
    Dados d = pessoa();
    d.nome = QStringLiteral("VELHO");
    EXPECT_EQ(Fornecedores::confirmar(banco(), ModoEdicao::Alterar, chave, pessoa(), d).mensagem,
              Fornecedores::kMsgDuplicado);
}

TEST_F(FornecedoresTeste, ListaFiltrosEExclusao)
{
    const qint64 a = fornecedor(QStringLiteral("BETA"), QStringLiteral("11.222.333/0001-81"));
    const qint64 b = fornecedor(QStringLiteral("ALFA"), QStringLiteral("123.456.780-62"), QStringLiteral("F"));
    // An ANULACAO row for a client whose id equals BETA's must not hide the supplier BETA; the
    // list still shows two rows.
    banco().executar(QStringLiteral("INSERT INTO ANULACAO (ID_CLIENTE) VALUES (?)"), {a}); // another kind's row
    TFrmFornecedores lista;
    lista.show();
    ativar(&lista);
    ASSERT_EQ(lista.lista->modelo()->rowCount(), 2);
    // The list opens on ALFA although it was inserted second: rows come ordered by name.
    EXPECT_EQ(lista.lista->texto(QStringLiteral("NOME")), QStringLiteral("ALFA"));
    // "CPF / CNPJ" searches the document, with its log line.
    lista.btnFiltrosClick();
    // Filter option 1 is the CPF / CNPJ search; a part of the document is enough to find BETA.
    lista.lista->opcoesFiltro().at(1)->click();
    lista.lista->edtFiltro()->setText(QStringLiteral("333/0001"));
    lista.lista->buscar();
    ASSERT_EQ(lista.lista->modelo()->rowCount(), 1);
    EXPECT_EQ(lista.lista->inteiro(QStringLiteral("ID_FORNECEDOR")), a);
    EXPECT_EQ(logs().last(), u8("ADMIN|Tentou Localizar Fornecedor de CPF / CNPJ -> 333/0001"));

    MensagensRoteiro msg;
    // Deletion asks for confirmation (answered Sim), then reports it, and writes one ANULACAO row
    // for BETA.
    msg.esperar(Fornecedores::kMsgConfirmaExclusao, Mensagem::Sim);
    msg.esperar(Fornecedores::kMsgExcluido);
    lista.btnExcluirClick();
    EXPECT_EQ(msg.pendentes(), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ANULACAO WHERE ID_FORNECEDOR = ?"), {a}), 1);
    EXPECT_EQ(logs().last(), u8("ADMIN|Excluiu Fornecedor -> Código %1 (BETA)").arg(a));
    // Deleting a supplier that already has its ANULACAO row returns false.
    EXPECT_FALSE(Fornecedores::excluir(banco(), a, QStringLiteral("BETA")));
    // The lists leave deleted suppliers out: only ALFA remains, and none of kind J.
    EXPECT_EQ(banco().lerTodas(Fornecedores::sqlLista()).size(), 1);
    EXPECT_EQ(banco().lerTodas(Fornecedores::sqlListaTipo(QStringLiteral("J"))).size(), 0);
    EXPECT_EQ(banco().lerTodas(Fornecedores::sqlListaTipo(QStringLiteral("F"))).size(), 1);
    (void)b;
}

// Phone, fax and postal code take their masks when an empty field is
// entered and when a change leaves an unmasked field with one character
// (which empties it); with FONE_SEM_FORMATO "S" phones and faxes take none,
// the postal code still does. The district takes 20 characters.
TEST_F(FornecedoresTeste, MascarasEmCadaGatilhoEBairroDeVinteCaracteres)
{
    // The stored values are bare digits, so the alter screen loads them without a mask.
    const qint64 id = fornecedor(QStringLiteral("ALFA"), QStringLiteral("11.222.333/0001-81"));
    banco().executar(QStringLiteral("UPDATE FORNECEDOR SET FONE_1 = '3133334444', FAX = '3133335555', "
                                    "CEP = '30100000' WHERE ID_FORNECEDOR = ?"),
                     {id});
    // A fresh screen is built on each pass, under that pass's FONE_SEM_FORMATO value.
    for (const bool semFormato : {false, true}) {
        SCOPED_TRACE(semFormato ? "FONE_SEM_FORMATO S" : "FONE_SEM_FORMATO N");
        parametro(QStringLiteral("FONE_SEM_FORMATO"), semFormato ? QStringLiteral("S") : QStringLiteral("N"));
        QString op = QStringLiteral("A");
        TFrmCadFornecedores tela(op, id);
        tela.show();
        ativar(&tela);
        const struct {
            QLineEdit *campo;
            bool mascara;
            QString comUm; // after the change that leaves one character
        } campos[] = {{tela.edtFone, !semFormato, QStringLiteral("(3 )    -    ")},
                      {tela.edtFax, !semFormato, QStringLiteral("(3 )    -    ")},
                      {tela.edtCEP, true, QStringLiteral("     -   ")}};
        for (const auto &c : campos) {
            SCOPED_TRACE(c.campo->objectName().toStdString());
            // Loaded as stored, without a mask.
            EXPECT_TRUE(c.campo->inputMask().isEmpty());
            // For the postal code, setting a single character is the change that empties the field
            // under its mask.
            if (c.campo == tela.edtCEP) {
                // A change that leaves one character: emptied, under the mask.
                c.campo->setText(QStringLiteral("3"));
            } else {
                // Erased and a first digit typed: under the mask, with the digit.
                c.campo->setFocus();
                // Selecting all and erasing empties the phone or fax; the first digit typed then
                // lands under the mask, as in "(3 )    -    ".
                c.campo->selectAll();
                tecla(c.campo, Qt::Key_Backspace);
                tecla(c.campo, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
            }
            EXPECT_EQ(!c.campo->inputMask().isEmpty(), c.mascara);
            EXPECT_EQ(c.campo->displayText(), c.mascara ? c.comUm : QStringLiteral("3"));
            // Erasing the typed digit leaves only the empty mask, which the next step leaves
            // behind.
            if (c.campo != tela.edtCEP)
                tecla(c.campo, Qt::Key_Backspace);
            // Left showing only its empty mask: mask and text go.
            c.campo->setFocus();
            tela.edtNome->setFocus();
            EXPECT_TRUE(c.campo->inputMask().isEmpty());
            c.campo->clear();
            // Entering it empty puts the mask back.
            c.campo->setFocus();
            EXPECT_EQ(!c.campo->inputMask().isEmpty(), c.mascara);
            tela.edtNome->setFocus();
            EXPECT_TRUE(c.campo->text().isEmpty());
        }
        // Of 25 lowercase keys only 20 are kept, stored uppercase.
        tela.edtBairro->clear();
        tela.edtBairro->setFocus();
        for (int i = 0; i < 25; ++i)
            tecla(tela.edtBairro, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        EXPECT_EQ(tela.edtBairro->text(), QString(20, QLatin1Char('A')));
    }
}

TEST_F(FornecedoresTeste, RelatorioComExcluidosETotal)
{
    // BETA is deleted, yet the full report still lists it.
    const qint64 a = fornecedor(QStringLiteral("BETA"), QStringLiteral("11.222.333/0001-81"));
    fornecedor(QStringLiteral("ALFA"), QStringLiteral("123.456.780-62"), QStringLiteral("F"));
    banco().executar(QStringLiteral("INSERT INTO ANULACAO (ID_FORNECEDOR) VALUES (?)"), {a});
    // Every supplier, deleted ones included, by name, with the total.
    const Relatorio todos = RelFornecedores::relatorio(RelFornecedores::kTodos, RelFornecedores::linhas(0));
    QStringList nomes, resumo;
    // A detail band whose first cell starts with NOME carries the supplier's name in its second
    // cell; the summary band carries the total.
    for (const Relatorio::Banda &b : todos.bandas()) {
        if (b.tipo == Relatorio::TipoBanda::Detalhe && b.celulas.value(0).texto.startsWith(QStringLiteral("NOME")))
            nomes << b.celulas.value(1).texto;
        if (b.tipo == Relatorio::TipoBanda::Resumo)
            resumo << b.texto + QLatin1Char(' ') + b.celulas.value(0).texto;
    }
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA")}));
    EXPECT_EQ(resumo, QStringList{QStringLiteral("TOTAL DE FORNECEDORES: 2")});
    EXPECT_EQ(todos.linhaOpcoes(), QStringLiteral("(T O D O S   O S   F O R N E C E D O R E S)"));

    // The screen: one supplier printed to the preview and logged.
    Telas::interceptar<QDialog>([](QDialog *) { return int(QDialog::Accepted); });
    TFrmRelFornecedores tela;
    tela.cbFornecedores->setCurrentIndex(tela.cbFornecedores->findText(QStringLiteral("BETA")));
    int previas = 0;
    // Counts each screen shown without an interceptor; printing one supplier shows exactly one,
    // the preview.
    Telas::definirSemInterceptador([&](const char *) { ++previas; });
    tela.btnImprimirClick();
    EXPECT_EQ(previas, 1);
    EXPECT_EQ(logs().last(), u8("ADMIN|Impressão de Relatório"));
    Telas::definirSemInterceptador({});

    // A supplier gone from the table after the screen opened: nothing to print.
    const QString pdf = QDir::temp().filePath(QStringLiteral("fornecedores-teste.pdf"));
    // The full report is painted to a temporary PDF, checked to be non-empty and removed.
    RelatorioPintura::gravarPdf(todos, pdf);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    QFile::remove(pdf);
    EXPECT_TRUE(RelFornecedores::relatorio(QStringLiteral("X"), RelFornecedores::linhas(999)).vazio());
}

TEST_F(FornecedoresTeste, LogNaTransacaoDeQuemChama)
{
    // Another workstation's connection, its transaction undone at the end:
    // the log rows go with it.
    ConexaoBanco outra(QStringLiteral("outra-estacao"), banco().caminho());
    outra.conectar();
    // Thrown from inside the transaction to undo it; caught just outside.
    struct Desfaz {};
    try {
        // The insert, the alteration and the deletion run on the caller's connection and inside
        // its transaction, including their log writes.
        outra.emTransacao([&] {
            const Fornecedores::Resultado r = Fornecedores::confirmar(outra, ModoEdicao::Incluir, 0, Dados(), pessoa());
            ASSERT_TRUE(r.salvo);
            Dados d = pessoa();
            d.contato = QStringLiteral("MARIA");
            ASSERT_TRUE(Fornecedores::confirmar(outra, ModoEdicao::Alterar, r.chave, pessoa(), d).salvo);
            ASSERT_TRUE(Fornecedores::excluir(outra, r.chave, d.nome));
            throw Desfaz{};
        });
    } catch (const Desfaz &) {
    }
    outra.desconectar();
    // The undone transaction left no supplier and no log line, so the logs were written inside it.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR")), 0);
    EXPECT_TRUE(logs().isEmpty());
}
