/*
 * Support console with a grid of maintenance tools, a record counter and progress bar, a panel for
 * fixing telephones from an older database, a customer-import panel, and an error list. rodar runs
 * each tool: if none is running, emCurso locks every tool control through m_rodando, a Gauge
 * drives Progresso and lblTotalReg, and an ErroSistema becomes an error message. The import keeps
 * the lines last read in m_linhasImportacao and that file's name in m_arquivoLido, so it only ever
 * imports the lines of the file currently named. Esc and closing are refused while a tool runs.
 */
#include "integration/UnitSuporte.h"
#include "base/Erros.h"
#include "base/Mensagem.h"
#include "base/Relogio.h"
#include "base/Telas.h"
#include "base/UnitLog.h"
#include "integration/ImportacaoClientes.h"
#include "integration/TransferenciaPDV.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFrmSuporte *FrmSuporte = nullptr;

// The console's own gauge and counter.
class TFrmSuporte::Gauge : public Integracao::Andamento {
public:
    explicit Gauge(TFrmSuporte &f) : m_f(f) {}
    void mostrar(int maximo) override
    {
        m_f.Progresso->setRange(0, qMax(1, maximo));
        m_f.Progresso->setValue(0);
        m_f.Progresso->show();
        // A label set through rotulo before mostrar wins over the maximum, but only for that one
        // mostrar. For example, rotulo("Clientes") then mostrar(50) keeps "Clientes", and a later
        // mostrar(30) shows 30.
        if (m_rotulo.isEmpty())
            m_f.lblTotalReg->setText(QString::number(maximo));
        m_rotulo.clear();
        QApplication::processEvents();
    }
    // Unlike mostrar, advancing does not process events. Repaints depend on the tool's own
    // processEvents calls.
    void avancar() override { m_f.Progresso->setValue(qMin(m_f.Progresso->maximum(), m_f.Progresso->value() + 1)); }
    void rotulo(const QString &texto) override
    {
        m_rotulo = texto;
        if (!texto.isEmpty())
            m_f.lblTotalReg->setText(texto);
    }
    void esconder() override
    {
        // The bar is reset to zero before hiding, so the next tool starts empty.
        m_f.Progresso->setValue(0);
        m_f.Progresso->hide();
    }

private:
    TFrmSuporte &m_f;
    QString m_rotulo;
};

TFrmSuporte::TFrmSuporte(QWidget *parent)
    : QDialog(parent)
    , ConexaoAux(QStringLiteral("ConexaoAux"), QString())
{
    setObjectName(QStringLiteral("FrmSuporte"));
    setWindowTitle(QStringLiteral("Zentro Zurerodi Suporte"));
    resize(760, 560);
    auto *geral = new QVBoxLayout(this);

    auto *topo = new QHBoxLayout;
    auto *ferramentas = new QGridLayout;
    auto botao = [&](const QString &texto, const char *nome) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setMinimumHeight(34);
        return b;
    };
    btnEntradas = botao(QStringLiteral("Atualizar Entradas de Hóspedes"), "btnEntradas");
    btnFormasPagamento = botao(QStringLiteral("Atualizar Novas Formas de Pagamento"), "btnFormasPagamento");
    btnFormasDespesas = botao(QStringLiteral("Atualizar Formas de Pagamento de Despesas"), "btnFormasDespesas");
    btnFuncionarios = botao(QStringLiteral("Atualizar Dados de Funcionários"), "btnFuncionarios");
    btnAcentos = botao(QStringLiteral("Retirar Acentuação dos Nomes dos Clientes e Produtos"), "btnAcentos");
    btnPessoas = botao(QStringLiteral("Atualizar Pessoas Físicas e Jurídicas"), "btnPessoas");
    btnDDDs = botao(QStringLiteral("Correção DDDs"), "btnDDDs");
    btnTransferir = botao(QStringLiteral("Tranferir dados Para o Zentro PDV"), "btnTransferir");
    QPushButton *lista[] = {btnEntradas, btnFormasPagamento, btnFormasDespesas, btnFuncionarios,
                            btnAcentos,  btnPessoas,         btnDDDs,           btnTransferir};
    // Eight buttons are placed two per row. Row is i / 2 and column is i % 2, so btnDDDs (i = 6)
    // lands in row 3, column 0.
    for (int i = 0; i < 8; ++i)
        ferramentas->addWidget(lista[i], i / 2, i % 2);
    topo->addLayout(ferramentas, 1);

    auto *lado = new QVBoxLayout;
    Progresso = new QProgressBar(this);
    Progresso->setObjectName(QStringLiteral("Progresso"));
    Progresso->setStyleSheet(QStringLiteral("QProgressBar { font: bold; } QProgressBar::chunk { background: #800000; }"));
    Progresso->hide();
    auto *pnlTotal = new QFrame(this);
    pnlTotal->setFrameShape(QFrame::StyledPanel);
    auto *lt = new QVBoxLayout(pnlTotal);
    lt->addWidget(new QLabel(QStringLiteral("Total de Registros"), pnlTotal), 0, Qt::AlignHCenter);
    lblTotalReg = new QLabel(QStringLiteral("0"), pnlTotal);
    lblTotalReg->setObjectName(QStringLiteral("lblTotalReg"));
    QFont f = lblTotalReg->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    lblTotalReg->setFont(f);
    lt->addWidget(lblTotalReg, 0, Qt::AlignHCenter);
    lado->addWidget(pnlTotal);
    lado->addWidget(Progresso);
    lado->addStretch();
    topo->addLayout(lado);
    geral->addLayout(topo);

    // "Correção DDDs": the older database.
    pnlBDAntigo = new QFrame(this);
    pnlBDAntigo->setObjectName(QStringLiteral("pnlBDAntigo"));
    pnlBDAntigo->setFrameShape(QFrame::StyledPanel);
    auto *la = new QHBoxLayout(pnlBDAntigo);
    la->addWidget(new QLabel(QStringLiteral("Informe a Localização do BD Antigo"), pnlBDAntigo));
    edtBDAntigo = new QLineEdit(pnlBDAntigo);
    edtBDAntigo->setObjectName(QStringLiteral("edtBDAntigo"));
    la->addWidget(edtBDAntigo, 1);
    auto *escolherBD = m_escolherBD = new QToolButton(pnlBDAntigo);
    escolherBD->setText(QStringLiteral("..."));
    la->addWidget(escolherBD);
    btnIniciar = new QPushButton(QStringLiteral("Iniciar"), pnlBDAntigo);
    btnIniciar->setObjectName(QStringLiteral("btnIniciar"));
    la->addWidget(btnIniciar);
    // Stays hidden until btnDDDsClick shows it.
    pnlBDAntigo->hide();
    geral->addWidget(pnlBDAntigo);

    // The customer import.
    auto *pnlImportacao = new QFrame(this);
    pnlImportacao->setFrameShape(QFrame::StyledPanel);
    auto *li = new QHBoxLayout(pnlImportacao);
    edtArquivo = new QLineEdit(pnlImportacao);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    edtArquivo->setPlaceholderText(QStringLiteral("Arquivo de Importação"));
    li->addWidget(edtArquivo, 1);
    auto *escolherArquivo = m_escolherArquivo = new QToolButton(pnlImportacao);
    escolherArquivo->setText(QStringLiteral("..."));
    li->addWidget(escolherArquivo);
    btnImportar = new QPushButton(QStringLiteral("Importar Banco de Dados de Clientes (Sistema de Orlani)"), pnlImportacao);
    btnImportar->setObjectName(QStringLiteral("btnImportar"));
    li->addWidget(btnImportar);
    geral->addWidget(pnlImportacao);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Holds the lines last read from the import file and is never shown.
    Memo1->hide();
    MemoErros = new QPlainTextEdit(this);
    MemoErros->setObjectName(QStringLiteral("MemoErros"));
    MemoErros->setReadOnly(true);
    geral->addWidget(MemoErros, 1);

    connect(btnEntradas, &QPushButton::clicked, this, &TFrmSuporte::btnEntradasClick);
    connect(btnFormasPagamento, &QPushButton::clicked, this, &TFrmSuporte::btnFormasPagamentoClick);
    connect(btnFormasDespesas, &QPushButton::clicked, this, &TFrmSuporte::btnFormasDespesasClick);
    connect(btnFuncionarios, &QPushButton::clicked, this, &TFrmSuporte::btnFuncionariosClick);
    connect(btnAcentos, &QPushButton::clicked, this, &TFrmSuporte::btnAcentosClick);
    connect(btnPessoas, &QPushButton::clicked, this, &TFrmSuporte::btnPessoasClick);
    connect(btnDDDs, &QPushButton::clicked, this, &TFrmSuporte::btnDDDsClick);
    connect(btnIniciar, &QPushButton::clicked, this, &TFrmSuporte::btnIniciarClick);
    connect(btnTransferir, &QPushButton::clicked, this, &TFrmSuporte::btnTransferirClick);
    connect(btnImportar, &QPushButton::clicked, this, &TFrmSuporte::btnImportarClick);
    connect(escolherBD, &QToolButton::clicked, this, [this] {
        const QString nome = Telas::escolherArquivo(this, QStringLiteral("Arquivo de Importação"), QString(),
                                                    QStringLiteral("Arquivo de Banco de Dados (*.FDB *.fdb)"));
        if (!nome.isEmpty())
            edtBDAntigo->setText(semAspas(nome));
    });
    // Strips quotes from a typed path as well as from a chosen one.
    connect(edtBDAntigo, &QLineEdit::editingFinished, this,
            [this] { edtBDAntigo->setText(semAspas(edtBDAntigo->text())); });
    connect(escolherArquivo, &QToolButton::clicked, this, [this] {
        const QString nome = Telas::escolherArquivo(this, QStringLiteral("Arquivo de Importação"), QString(),
                                                    QStringLiteral("Arquivo de Importação (*.txt)"));
        if (!nome.isEmpty())
            arquivoImportacaoEscolhido(nome);
    });
    // Keeps the import button in step with the file field as its text changes, and the call below
    // sets the initial state.
    connect(edtArquivo, &QLineEdit::textChanged, this, &TFrmSuporte::habilitarImportar);
    habilitarImportar();
    connect(edtArquivo, &QLineEdit::editingFinished, this, [this] {
        // A file is read only when the text was edited since the last read. Clearing the flag
        // stops repeated focus changes from rereading it.
        if (edtArquivo->isModified())
            arquivoImportacaoEscolhido(edtArquivo->text());
        edtArquivo->setModified(false);
    });
}

// Drops any connection opened to the older database.
TFrmSuporte::~TFrmSuporte() { ConexaoAux.desconectar(); }

void TFrmSuporte::habilitarImportar()
{
    // Without a file there is nothing to import.
    const bool arquivo = !edtArquivo->text().trimmed().isEmpty();
    // While a tool runs, the lock owns the enabled state, and only the tooltip follows the field.
    if (!m_rodando)
        btnImportar->setEnabled(arquivo);
    btnImportar->setToolTip(arquivo ? QString() : QStringLiteral("Escolha antes o arquivo de importação"));
}

QString TFrmSuporte::semAspas(const QString &nome)
{
    // A name whose third character is ':' loses its first and last characters. For example,
    // "\"C:\base.fdb\"" becomes "C:\base.fdb", while an unquoted "C:\base.fdb" has its colon at
    // index 1 and is returned as is.
    if (nome.size() >= 3 && nome.at(2) == QLatin1Char(':'))
        return nome.mid(1, nome.size() - 2);
    return nome;
}

void TFrmSuporte::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // Records the current action only when the data module exists.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && DM)
        AcaoAtual(QStringLiteral("Operações de Suporte"));
}

Integracao::FerramentaEmCurso TFrmSuporte::emCurso()
{
    // Covers the fourteen tool controls. Callers keep the returned lock in a local, so it holds
    // until they return.
    return Integracao::FerramentaEmCurso(
        m_rodando, {btnEntradas, btnFormasPagamento, btnFormasDespesas, btnFuncionarios, btnAcentos, btnPessoas,
                    btnDDDs, btnIniciar, edtBDAntigo, m_escolherBD, btnTransferir, edtArquivo, m_escolherArquivo,
                    btnImportar});
}

void TFrmSuporte::reject()
{
    // the console stays while a tool runs
    if (!m_rodando)
        QDialog::reject();
}

void TFrmSuporte::closeEvent(QCloseEvent *e)
{
    if (m_rodando)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

// Returns false when a tool is already running or the tool throws ErroSistema. Only on true do
// callers show their message or close the console.
bool TFrmSuporte::rodar(const std::function<Suporte::Resultado(Integracao::Andamento &)> &ferramenta)
{
    if (m_rodando)
        return false;
    const Integracao::FerramentaEmCurso trava = emCurso();
    Gauge gauge(*this);
    Suporte::Resultado r;
    try {
        r = ferramenta(gauge);
    } catch (const ErroSistema &e) {
        Mensagem::erro(e.texto());
        return false;
    }
    if (!r.ignoradas.isEmpty()) {
        // Lists at most 20 skipped records. For example, 25 gives 20 lines plus "... e mais 5.".
        QStringList lista = r.ignoradas.mid(0, 20);
        if (r.ignoradas.size() > 20)
            lista << QStringLiteral("... e mais %1.").arg(r.ignoradas.size() - 20);
        Mensagem::aviso(QStringLiteral("Estes registros foram deixados como estavam:\n") + lista.join(QLatin1Char('\n')));
    }
    return true;
}

void TFrmSuporte::btnEntradasClick()
{
    if (!rodar([](Integracao::Andamento &a) { return Suporte::reconstruirDiarias(DM->Conexao, Relogio::hoje(), a); }))
        return;
    Mensagem::info(Suporte::kMsgRealizada);
    // This tool, like payment forms, employees and accents, closes the console after success.
    accept();
}

void TFrmSuporte::btnFormasPagamentoClick()
{
    if (!rodar([](Integracao::Andamento &a) { return Suporte::atualizarFormasPagamento(DM->Conexao, a); }))
        return;
    Mensagem::info(Suporte::kMsgRealizada);
    accept();
}

void TFrmSuporte::btnFormasDespesasClick()
{
    // The console stays open; the message says the tool ran to its end.
    if (rodar([](Integracao::Andamento &a) { return Suporte::atualizarFormasDespesas(DM->Conexao, a); }))
        Mensagem::info(Suporte::kMsgRealizada);
}

void TFrmSuporte::btnFuncionariosClick()
{
    if (!rodar([](Integracao::Andamento &a) { return Suporte::atualizarUsuariosEntrada(DM->Conexao, a); }))
        return;
    Mensagem::info(Suporte::kMsgRealizada);
    accept();
}

void TFrmSuporte::btnAcentosClick()
{
    if (!rodar([](Integracao::Andamento &a) { return Suporte::retirarAcentos(DM->Conexao, a); }))
        return;
    Mensagem::info(Suporte::kMsgRealizada);
    accept();
}

void TFrmSuporte::btnPessoasClick()
{
    // Keeps the console open and reports with kMsgConcluida instead of kMsgRealizada.
    if (rodar([](Integracao::Andamento &a) { return Suporte::atualizarPessoas(DM->Conexao, a); }))
        Mensagem::info(Suporte::kMsgConcluida);
}

void TFrmSuporte::btnDDDsClick()
{
    // Only shows the old-database panel. The work starts from btnIniciarClick.
    pnlBDAntigo->show();
    edtBDAntigo->setFocus();
}

void TFrmSuporte::btnIniciarClick()
{
    if (m_rodando)
        return;
    const QString caminho = semAspas(edtBDAntigo->text().trimmed());
    if (caminho.isEmpty()) {
        Mensagem::aviso(QStringLiteral("Informe a Localização do BD Antigo!"));
        edtBDAntigo->setFocus();
        return;
    }
    // Any connection from an earlier run is dropped before the new path is set.
    ConexaoAux.desconectar();
    ConexaoAux.definirCaminho(caminho);
    // The lambda captures this so the tool can use ConexaoAux alongside the main connection.
    if (rodar([this](Integracao::Andamento &a) { return Suporte::corrigirFones(DM->Conexao, ConexaoAux, a); }))
        Mensagem::info(Suporte::kMsgExecutada);
}

// Runs outside rodar because the transfer returns its own result type. The message depends on
// whether the companion database was found.
void TFrmSuporte::btnTransferirClick()
{
    if (m_rodando)
        return;
    const Integracao::FerramentaEmCurso trava = emCurso();
    Gauge gauge(*this);
    TransferenciaPDV::Resultado r;
    try {
        r = TransferenciaPDV::transferir(DM->Conexao, DM->ConexaoPDV, DM->ConexaoPDVFrente, Relogio::hoje(), gauge);
    } catch (const ErroSistema &e) {
        Mensagem::erro(e.texto());
        return;
    }
    Mensagem::info(r.encontrado ? TransferenciaPDV::kMsgSucesso : TransferenciaPDV::kMsgNaoEncontrado);
}

bool TFrmSuporte::lerImportacao(const QString &nome, QString *erro)
{
    const QString arquivo = semAspas(nome.trimmed());
    if (edtArquivo->text() != arquivo) {
        // Writing the normalised name back is done with signals blocked, and habilitarImportar is
        // then called directly.
        const QSignalBlocker b(edtArquivo);
        edtArquivo->setText(arquivo);
    }
    edtArquivo->setModified(false);
    habilitarImportar();
    // Earlier lines and the read name are cleared first, so a failed or empty read leaves nothing
    // to import.
    m_linhasImportacao.clear();
    m_arquivoLido.clear();
    Memo1->clear();
    lblTotalReg->setText(QStringLiteral("0"));
    if (arquivo.isEmpty())
        return false;
    try {
        m_linhasImportacao = Importacao::lerArquivo(arquivo);
    } catch (const ErroSistema &e) {
        *erro = e.texto();
        return false;
    }
    m_arquivoLido = arquivo;
    Memo1->setPlainText(m_linhasImportacao.join(QLatin1Char('\n')));
    lblTotalReg->setText(QString::number(m_linhasImportacao.size()));
    return true;
}

bool TFrmSuporte::arquivoImportacaoEscolhido(const QString &nome)
{
    QString erro;
    if (lerImportacao(nome, &erro))
        return true;
    // Only a read failure carries text. An empty name fails silently.
    if (!erro.isEmpty())
        Mensagem::erro(erro);
    return false;
}

void TFrmSuporte::btnImportarClick()
{
    if (m_rodando)
        return;
    const QString arquivo = semAspas(edtArquivo->text().trimmed());
    if (arquivo.isEmpty())
        return;
    // Only the lines of the file named, read whole, replace the customers: a
    // name typed and not yet read is read now; one that cannot be read
    // deletes nothing.
    if (arquivo != m_arquivoLido) {
        QString erro;
        if (!lerImportacao(arquivo, &erro)) {
            Mensagem::erro(Suporte::kMsgArquivoNaoLido + QStringLiteral("\n\n") + erro);
            return;
        }
    }
    const Integracao::FerramentaEmCurso trava = emCurso();
    // The tool works on a copy of the lines read for m_arquivoLido.
    const QStringList linhas = m_linhasImportacao;
    Gauge gauge(*this);
    Importacao::Resultado r;
    try {
        // Shows the row being imported as "line/total", such as "120/500", and lets events run
        // between rows.
        r = Importacao::importar(DM->Conexao, linhas, gauge, [this](int linha, int total) {
            lblTotalReg->setText(QStringLiteral("%1/%2").arg(linha).arg(total));
            QApplication::processEvents();
        });
    } catch (const ErroSistema &e) {
        Mensagem::erro(e.texto());
        return;
    }
    for (const QString &erro : r.erros)
        MemoErros->appendPlainText(erro);
    if (r.erros.isEmpty())
        Mensagem::info(Importacao::kMsgSucesso);
    else
        Mensagem::info(Importacao::kPrefixoErros + QString::number(r.erros.size()));
}

namespace Suporte {
void abrirSuporte() { Telas::abrir<TFrmSuporte>(FrmSuporte); }
} // namespace Suporte
