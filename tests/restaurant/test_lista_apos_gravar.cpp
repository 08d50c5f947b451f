// Registers after "Novo ...": the record saved is the list's current row,
// found even when it lies past the rows read so far; after "register
// another" the last one saved; a form left unsaved leaves the list on the
// row it stood on. The restaurant's registers, and the room characteristics
// (a form that leaves the list's reopening to the list).
#include "base/Telas.h"
#include "restaurant/Fornecedores.h"
#include "restaurant/Itens.h"
#include "restaurant/PontosVenda.h"
#include "restaurant/Produtos.h"
#include "restaurant/UnitCadFornecedores.h"
#include "restaurant/UnitCadItens.h"
#include "restaurant/UnitCadPDV.h"
#include "restaurant/UnitCadProdutosServicos.h"
#include "restaurant/UnitFornecedores.h"
#include "restaurant/UnitItens.h"
#include "restaurant/UnitPDV.h"
#include "restaurant/UnitProdutosServicos.h"
#include "rooms/CaracUH.h"
#include "rooms/UnitCadCaracUH.h"
#include "rooms/UnitCaracUH.h"
#include "support/TelasTeste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <functional>
#include <memory>
#include <typeindex>

namespace {

// Rows the list reads per batch here, and rows already in the register: the
// first open reads only part of them.
constexpr int kLote = 5;
constexpr int kExistentes = 60;

// A list screen created, not shown yet.
struct Lista {
    std::unique_ptr<QDialog> tela;
    TelaLista *lista;
    QAbstractButton *novo;
};

// One register: its list screen, a row put straight in its table, its record
// form filled for a new record, and the question "register another".
struct Cadastro {
    const char *nome;
    const char *tabela;
    const char *chave;
    const char *coluna; // name or description: the list's order
    std::function<Lista()> criarLista;
    std::function<void(ConexaoBanco &, const QString &nome, int n)> semear;
    std::type_index formulario;
    std::function<void(QDialog *, const QString &nome, int n)> preencher;
    QString perguntaOutro;
};

template <class L>
std::function<Lista()> lista()
{
    return [] {
        auto *l = new L;
        return Lista{std::unique_ptr<QDialog>(l), l->lista, l->btnNovo};
    };
}

const QList<Cadastro> &cadastros()
{
    static const QList<Cadastro> c{
        {"PDV", "PDV", "ID_PDV", "DESCRICAO", lista<TFrmPDV>(),
         [](ConexaoBanco &b, const QString &nome, int) {
             b.executar(QStringLiteral("INSERT INTO PDV (DESCRICAO, ABREV, TAXA) VALUES (?, 'X', 0)"), {nome});
         },
         typeid(TFrmCadPDV),
         [](QDialog *d, const QString &nome, int) {
             auto *f = static_cast<TFrmCadPDV *>(d);
             f->edtDescricao->setText(nome);
             f->edtSigla->setText(QStringLiteral("N"));
             f->edtTaxa->setText(QStringLiteral("5,00"));
         },
         PontosVenda::kMsgCadastrado},
        {"Itens", "ITEM", "ID_ITEM", "DESCRICAO", lista<TFrmItens>(),
         [](ConexaoBanco &b, const QString &nome, int) {
             b.executar(QStringLiteral("INSERT INTO ITEM (DESCRICAO, ESTOQUE, VALOR) VALUES (?, 1, 2.5)"), {nome});
         },
         typeid(TFrmCadItens),
         [](QDialog *d, const QString &nome, int) {
             auto *f = static_cast<TFrmCadItens *>(d);
             f->edtDescricao->setText(nome);
             f->edtEstoque->setText(QStringLiteral("3"));
             f->edtValor->setText(QStringLiteral("1,50"));
         },
         Itens::kMsgCadastrado},
        {"Produtos", "PRODUTOS_SERVICOS", "ID_P_S", "DESCRICAO", lista<TFrmProdutosServicos>(),
         [](ConexaoBanco &b, const QString &nome, int) {
             b.executar(QStringLiteral("INSERT INTO PRODUTOS_SERVICOS (ID_PDV, DESCRICAO, ESTOQUE, EXCLUIDO, VALOR) "
                                       "VALUES (1, ?, 0, 'N', 3.5)"),
                        {nome});
         },
         typeid(TFrmCadProdutosServicos),
         [](QDialog *d, const QString &nome, int) {
             auto *f = static_cast<TFrmCadProdutosServicos *>(d);
             f->cbPDV->setCurrentIndex(f->cbPDV->findData(1));
             f->edtDescricao->setText(nome);
             f->edtValor->setText(QStringLiteral("2,50"));
             f->edtEstoque->setText(QStringLiteral("4"));
             f->cbAliquota->setCurrentIndex(1);
         },
         Produtos::kMsgCadastrado},
        {"Fornecedores", "FORNECEDOR", "ID_FORNECEDOR", "NOME", lista<TFrmFornecedores>(),
         [](ConexaoBanco &b, const QString &nome, int n) {
             b.executar(QStringLiteral("INSERT INTO FORNECEDOR (NOME, CNPJ_CPF, TIPO_PESSOA) VALUES (?, ?, 'J')"),
                        {nome, QStringLiteral("D%1").arg(n)});
         },
         typeid(TFrmCadFornecedores),
         [](QDialog *d, const QString &nome, int n) {
             auto *f = static_cast<TFrmCadFornecedores *>(d);
             f->rbJuridica->click();
             f->edtCpf_Cnpj->setText(QStringLiteral("%1").arg(11222333000100LL + n));
             f->edtNome->setText(nome);
         },
         Fornecedores::kMsgCadastrado},
        {"Caracteristicas", "CARAC_UH", "ID_CARAC_UH", "DESCRICAO", lista<TFrmCaracUH>(),
         [](ConexaoBanco &b, const QString &nome, int) {
             b.executar(QStringLiteral("INSERT INTO CARAC_UH (DESCRICAO, SIGLA) VALUES (?, 'C')"), {nome});
         },
         typeid(TFrmCadCaracUH),
         [](QDialog *d, const QString &nome, int) {
             auto *f = static_cast<TFrmCadCaracUH *>(d);
             f->edtDescricao->setText(nome);
             f->edtSigla->setText(QStringLiteral("N"));
         },
         CaracUH::kMsgCadastrada},
    };
    return c;
}

class ListaAposGravar : public TelasTeste {
protected:
    void SetUp() override
    {
        TelasTeste::SetUp();
        parametro(QStringLiteral("VERIF_CPF_CNPJ"), QStringLiteral("N"));
    }
    void TearDown() override
    {
        Telas::liberarTodas();
        TelasTeste::TearDown();
    }

    // The list shown, reading kLote rows at a time, standing on its third row.
    static Lista abrir(const Cadastro &c)
    {
        Lista l = c.criarLista();
        l.lista->modelo()->definirLote(kLote);
        l.tela->setAttribute(Qt::WA_DontShowOnScreen);
        l.tela->resize(800, 400);
        l.tela->show();
        ativar(l.tela.get());
        l.lista->irParaLinha(2);
        return l;
    }
    qint64 chaveDe(const Cadastro &c, const QString &nome)
    {
        return banco()
            .valor(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(c.chave, c.tabela, c.coluna), {nome})
            .toLongLong();
    }
    qint64 linhas(const Cadastro &c) { return contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.tabela)); }
};

QAbstractButton *botao(QDialog *d, const char *nome) { return d->findChild<QAbstractButton *>(QLatin1String(nome)); }

} // namespace

TEST_F(ListaAposGravar, NovoRegistroFicaComoLinhaAtual)
{
    // Each case fills and saves `salvos` records in one run of the form
    // ("register another" between them); `outroNoFim`: the clerk asks for
    // one more and leaves that blank one with "Cancelar".
    struct Caso {
        const char *nome;
        int salvos;
        bool outroNoFim;
    } casos[] = {
        {"um gravado", 1, false},
        {"dois gravados", 2, false},
        {"dois gravados e o terceiro cancelado", 2, true},
        {"nenhum gravado", 0, false},
    };
    int n = 0;
    for (const Cadastro &c : cadastros()) {
        // Existing rows sort before the new ones: a new record lies past
        // the rows the list reads on opening.
        const QString prefixo = QStringLiteral("A %1 ").arg(QString::fromLatin1(c.nome).toUpper());
        for (int i = 0; i < kExistentes; ++i)
            c.semear(banco(), prefixo + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), ++n);
        for (const Caso &k : casos) {
            SCOPED_TRACE(std::string(c.nome) + ": " + k.nome);
            const Lista aberta = abrir(c);
            TelaLista *lista = aberta.lista;
            ASSERT_LT(lista->modelo()->total(), linhas(c)); // not every row read yet
            const QString antes = lista->texto(QString::fromLatin1(c.chave));
            const qint64 totalAntes = linhas(c);
            QStringList nomes;
            Telas::interceptar(c.formulario, [&](QDialog *f) {
                ativar(f);
                for (int i = 0; i < k.salvos; ++i) {
                    ++n;
                    nomes << QStringLiteral("Z NOVO %1").arg(n, 3, 10, QLatin1Char('0'));
                    c.preencher(f, nomes.last(), n);
                    const bool outro = i + 1 < k.salvos || k.outroNoFim;
                    msg->esperar(c.perguntaOutro, outro ? Mensagem::Sim : Mensagem::Nao);
                    botao(f, "btnConfirmar")->click();
                }
                if (f->isVisible())
                    botao(f, "btnCancelar")->click();
                return f->result();
            });
            aberta.novo->click();
            Telas::liberarTodas();
            EXPECT_EQ(msg->pendentes(), 0);
            ASSERT_EQ(linhas(c), totalAntes + k.salvos);
            const QString esperada = nomes.isEmpty() ? antes : QString::number(chaveDe(c, nomes.last()));
            EXPECT_EQ(lista->texto(QString::fromLatin1(c.chave)), esperada);
            // Selected and on screen.
            QTableView *grade = lista->grade();
            EXPECT_TRUE(grade->selectionModel()->isRowSelected(lista->linhaAtual(), {}));
            EXPECT_TRUE(grade->viewport()->rect().contains(grade->visualRect(grade->currentIndex()).center()));
            if (!nomes.isEmpty())
                EXPECT_GE(lista->linhaAtual(), kExistentes); // past every existing row
        }
    }
}

// The product form opens the points of sale list, and a point of sale is
// saved there: that list stands on the new point of sale, and the product
// saved afterwards is still the current row of the product list.
TEST_F(ListaAposGravar, ListaAbertaDentroDoRegistroFicaComOSeu)
{
    const Cadastro &produtos = cadastros()[2];
    ASSERT_STREQ(produtos.nome, "Produtos");
    for (int i = 0; i < kExistentes; ++i)
        produtos.semear(banco(), QStringLiteral("A PRODUTO %1").arg(i, 3, 10, QLatin1Char('0')), i);
    const Lista aberta = abrir(produtos);
    qint64 pdvAtual = 0;
    Telas::interceptar<TFrmCadProdutosServicos>([&](TFrmCadProdutosServicos *f) {
        Telas::interceptar<TFrmPDV>([&](TFrmPDV *l) {
            Telas::interceptar<TFrmCadPDV>([&](TFrmCadPDV *p) {
                cadastros()[0].preencher(p, QStringLiteral("Z LANCHONETE"), 0);
                msg->esperar(PontosVenda::kMsgCadastrado, Mensagem::Nao);
                p->btnConfirmar->click();
                return p->result();
            });
            l->btnNovo->click();
            pdvAtual = l->lista->inteiro(QStringLiteral("ID_PDV"));
            return int(QDialog::Rejected);
        });
        f->btnPDV->click();
        ativar(f);
        produtos.preencher(f, QStringLiteral("Z CAFE"), 0);
        msg->esperar(Produtos::kMsgCadastrado, Mensagem::Nao);
        f->btnConfirmar->click();
        return f->result();
    });
    aberta.novo->click();
    EXPECT_EQ(msg->pendentes(), 0);
    const qint64 pdv =
        banco().valor(QStringLiteral("SELECT ID_PDV FROM PDV WHERE DESCRICAO = 'Z LANCHONETE'")).toLongLong();
    EXPECT_EQ(pdvAtual, pdv);
    EXPECT_EQ(aberta.lista->inteiro(QStringLiteral("ID_P_S")), chaveDe(produtos, QStringLiteral("Z CAFE")));
}
