/*
 * Runs the "Extrato de Conta" dialog and the print action behind it. A stay key is taken from an
 * editable combo that is filled once, and a kind and a destination are taken from radio buttons.
 * `imprimir` builds the statement with `montar` and sends it to the preview, the printer, or the
 * fiscal hand-over. "Vários Extratos" repeats that action over the live stays of a key range; for
 * the fiscal destinations it gathers each stay's outcome into a `RelatoFaixa` and reports the
 * whole range in one message. `abrir` and `imprimirOculto` point the global `FrmRelExtratoConta`
 * at their dialog only while their call lasts.
 */
#include "stays/UnitRelExtratoConta.h"
#include "base/CabecalhoTela.h"
#include "base/Digitacao.h"
#include "base/Erros.h"
#include "base/Mensagem.h"
#include "base/Parametros.h"
#include "base/RelatorioPintura.h"
#include "base/Relogio.h"
#include "base/Telas.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"
#include "core/UnitSMS.h"
#include "stays/CalculoEstadia.h"
#include "stays/EntregaFiscal.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

// Set by `abrir` and `imprimirOculto` for the length of their call; their scope guards put it back
// to nullptr.
TFrmRelExtratoConta *FrmRelExtratoConta = nullptr;

namespace ExtratoConta {

// A function placed in `imprimirDireto` takes the place of the real printer. Otherwise the default
// printer is used at high resolution, and an invalid one raises `ErroSistema`, which the print
// action does not catch. The page is set up before painting so the painting follows the report's
// page settings.
void imprimirNaImpressora(const Relatorio &rel)
{
    if (imprimirDireto) {
        imprimirDireto(rel);
        return;
    }
    QPrinter impressora(QPrinter::HighResolution);
    if (!impressora.isValid())
        throw ErroSistema(QStringLiteral("Nenhuma impressora disponível nesta estação."));
    RelatorioPintura::configurarPagina(rel, &impressora);
    RelatorioPintura::pintar(rel, &impressora);
}

void imprimirOculto(qint64 idEntrada, bool impressora)
{
    // The dialog is never shown, so `showEvent` never runs. The combo stays empty, NFCe stays
    // disabled and the kind stays at the constructor's default, Saída. Only the Tela and
    // Impressora destinations can be reached.
    TFrmRelExtratoConta tela;
    FrmRelExtratoConta = &tela;
    // A destructor at scope exit clears the global even when the print throws, for example when no
    // printer is available.
    struct Limpa {
        ~Limpa() { FrmRelExtratoConta = nullptr; }
    } limpa;
    // `chave` reads the key back from this edit text.
    tela.definirChave(idEntrada);
    (impressora ? tela.rbImpressora : tela.rbTela)->setChecked(true);
    tela.btnImprimirClick();
}

// Records that `cupomDe`'s coupon carried `estadia`, so a later JaEnviado for that stay is
// reported as carried. If the stay had already been reported in another list, or already sent, it
// is reported as carried now. Example: stay 10 came back NaoConfirmado, then 11's coupon carried
// stays 10 and 12. Stay 10 leaves `naoConfirmadas` and (10, 11) is appended at once. Stay 12 gets
// no entry yet, because its own JaEnviado turn adds (12, 11).
void levadaNoCupom(RelatoFaixa &r, qint64 estadia, qint64 cupomDe)
{
    r.noCupomDe.insert(estadia, cupomDe);
    // A stay of the range told before this coupon carried it: what was said
    // of it gives way to the coupon that took it.
    const qsizetype ditas = r.naoEnviadas.removeIf([&](const QPair<qint64, QString> &p) { return p.first == estadia; })
                            + r.naoConfirmadas.removeAll(estadia) + r.jaEnviadas.removeAll(estadia);
    if (ditas > 0 || r.enviadas.contains(estadia))
        r.enviadasNoCupom.append({estadia, cupomDe});
}

// Lines come in a fixed order: the failure header, the sent list ("nenhuma" when empty), the
// carried stays, the already-sent stays, the unconfirmed stays, each unsent stay with its reason
// if there is one, and, after a failure, the advice to repeat the range. `falhou` is 0 when there
// was no failure, so it also serves as the flag.
QString textoRelatoFaixa(const RelatoFaixa &r)
{
    const auto lista = [](const QList<qint64> &l) {
        QStringList t;
        for (qint64 k : l)
            t << QString::number(k);
        return t.join(QStringLiteral(", "));
    };
    QStringList linhas;
    if (r.falhou)
        linhas << QStringLiteral("O Envio Parou na Entrada Nº %1:").arg(r.falhou) << r.erro << QString();
    linhas << QStringLiteral("Entradas Enviadas: ")
                  + (r.enviadas.isEmpty() ? QStringLiteral("nenhuma") : lista(r.enviadas));
    for (const auto &[k, de] : r.enviadasNoCupom)
        linhas << QStringLiteral("Entrada Nº %1 Enviada Nesta Faixa, no Cupom Fiscal da Entrada Nº %2").arg(k).arg(de);
    if (!r.jaEnviadas.isEmpty())
        linhas << QStringLiteral("Entradas Já Enviadas Anteriormente (Não Reenviadas): ") + lista(r.jaEnviadas);
    if (!r.naoConfirmadas.isEmpty())
        linhas << QStringLiteral("Entradas com Cupom Fiscal Não Confirmado pela Impressora (Confira a Impressora; "
                                 "Não Enviadas): ")
                      + lista(r.naoConfirmadas);
    for (const auto &[k, motivo] : r.naoEnviadas)
        linhas << QStringLiteral("Entrada Nº %1 Não Enviada").arg(k)
                      + (motivo.isEmpty() ? QString() : QStringLiteral(": ") + motivo);
    if (r.falhou)
        linhas << QString()
               << QStringLiteral("As Entradas Seguintes da Faixa Não Foram Enviadas. Repita a Faixa: "
                                 "as Já Enviadas Não Serão Enviadas de Novo.");
    return linhas.join(QLatin1Char('\n'));
}

void abrir(qint64 idEntrada, Tipo tipo, const QDateTime &saida)
{
    // The screen is built, given its stay and kind, then shown.
    auto tela = std::make_unique<TFrmRelExtratoConta>();
    if (idEntrada > 0)
        tela->definirChave(idEntrada);
    // Called even for key 0. `imprimir` only ever receives keys above 0, so a stored 0 never
    // selects `m_saida`.
    tela->definirSaida(idEntrada, saida);
    tela->definirTipo(tipo);
    FrmRelExtratoConta = tela.get();
    // Declared after `tela`, so it is destroyed first and the global is cleared before the dialog
    // is freed.
    struct Limpa {
        ~Limpa() { FrmRelExtratoConta = nullptr; }
    } limpa;
    Telas::executar(tela.get(), std::type_index(typeid(TFrmRelExtratoConta)));
}

} // namespace ExtratoConta

// ------------------------------------------------------------------ screen

using namespace ExtratoConta;

// Builds the dialog with Tela and Saída preselected. NFCe stays disabled until `showEvent` reads
// the NFCE parameter.
TFrmRelExtratoConta::TFrmRelExtratoConta(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Extrato de Conta"));
    setWindowFlag(Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(criarCabecalhoTela(this));
    auto *titulo = new QLabel(QStringLiteral("Extrato de Conta"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    titulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(titulo);

    cbEntradas = new QComboBox(this);
    cbEntradas->setObjectName(QStringLiteral("cbEntradas"));
    cbEntradas->setEditable(true);
    // Typed text is never added to the list as a new item.
    cbEntradas->setInsertPolicy(QComboBox::NoInsert);
    cbEntradas->lineEdit()->setPlaceholderText(kSelecione);
    // The filter sits on both the combo and its line edit, so Enter and Escape are caught
    // whichever of them has focus.
    cbEntradas->lineEdit()->installEventFilter(this);
    cbEntradas->installEventFilter(this);
    // A stay chosen from the list shows its key.
    connect(cbEntradas, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        const qint64 k = cbEntradas->itemData(i).toLongLong();
        if (k > 0)
            cbEntradas->setEditText(QString::number(k));
    });
    layout->addWidget(cbEntradas);

    auto *opcoes = new QHBoxLayout;
    auto *grpDestino = new QGroupBox(QStringLiteral("  Enviar Impressão para:  "), this);
    auto *ld = new QVBoxLayout(grpDestino);
    rbTela = new QRadioButton(QStringLiteral("Tela"), grpDestino);
    rbImpressora = new QRadioButton(QStringLiteral("Impressora"), grpDestino);
    rbCupomFiscal = new QRadioButton(QStringLiteral("Cupom Fiscal"), grpDestino);
    rbNFCe = new QRadioButton(QStringLiteral("NFCe"), grpDestino);
    rbNFCe->setEnabled(false);
    for (QRadioButton *r : {rbTela, rbImpressora, rbCupomFiscal, rbNFCe})
        ld->addWidget(r);
    rbTela->setChecked(true);
    auto *grpTipo = new QGroupBox(QStringLiteral("   Tipo de Extrato:   "), this);
    auto *lt = new QVBoxLayout(grpTipo);
    rbEntrada = new QRadioButton(QStringLiteral("Entrada"), grpTipo);
    rbConferencia = new QRadioButton(QStringLiteral("Conferência"), grpTipo);
    rbSaida = new QRadioButton(QStringLiteral("Saída"), grpTipo);
    for (QRadioButton *r : {rbEntrada, rbConferencia, rbSaida})
        lt->addWidget(r);
    lt->addStretch();
    rbSaida->setChecked(true);
    opcoes->addWidget(grpDestino);
    opcoes->addWidget(grpTipo);
    layout->addLayout(opcoes);

    CheckBox1 = new QCheckBox(QStringLiteral("Mostrar CNPJ no extrato"), this);
    layout->addWidget(CheckBox1);
    auto *nome = new QHBoxLayout;
    nome->addWidget(new QLabel(QStringLiteral("Nome Personalizado:"), this));
    edtNomePersonalizado = new QLineEdit(this);
    edtNomePersonalizado->setMaxLength(90);
    nome->addWidget(edtNomePersonalizado);
    layout->addLayout(nome);

    auto *botoes = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Vários Extratos"), this);
    JvXPButton7 = new QPushButton(QStringLiteral("Enviar Confirmação via SMS"), this);
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setToolTip(QStringLiteral("Imprimir"));
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setToolTip(QStringLiteral("Sair"));
    for (QPushButton *b : {Button1, JvXPButton7, btnImprimir, btnSair}) {
        // With auto-default off, Enter does not press a button; the event filter turns it into a
        // print instead.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);

    connect(btnImprimir, &QPushButton::clicked, this, &TFrmRelExtratoConta::btnImprimirClick);
    connect(Button1, &QPushButton::clicked, this, &TFrmRelExtratoConta::Button1Click);
    connect(JvXPButton7, &QPushButton::clicked, this, &TFrmRelExtratoConta::JvXPButton7Click);
    connect(btnSair, &QPushButton::clicked, this, &TFrmRelExtratoConta::btnSairClick);
    setFixedWidth(560);
}

// Loads the list only on the first show, guarded by `m_carregada`. The current text is saved and
// restored around the refill, so a key set by `definirChave` before the show survives it. Signals
// are blocked so clearing and refilling fire no handler. Each item reads "key / entry date / exit
// date" and carries the key as its data.
void TFrmRelExtratoConta::carregarEntradas()
{
    if (m_carregada)
        return;
    m_carregada = true;
    const QString texto = cbEntradas->currentText();
    const QList<Linha> linhas = DM->Conexao.lerTodas(
        QStringLiteral("SELECT ID_WALK_IN, DATA_ENTRADA, DATA_SAIDA, BAIXA FROM WALK_IN ORDER BY ID_WALK_IN"));
    QStringList itens;
    cbEntradas->blockSignals(true);
    cbEntradas->clear();
    for (const Linha &l : linhas) {
        const qint64 k = l.inteiro(QStringLiteral("ID_WALK_IN"));
        cbEntradas->addItem(QStringLiteral("%1 / %2 / %3")
                                .arg(k)
                                .arg(l.data(QStringLiteral("DATA_ENTRADA")).toString(QStringLiteral("dd/MM/yyyy")),
                                     l.data(QStringLiteral("DATA_SAIDA")).toString(QStringLiteral("dd/MM/yyyy"))),
                            k);
    }
    // Index -1 selects no item, so the edit text set next is not overwritten by the first item.
    cbEntradas->setCurrentIndex(-1);
    cbEntradas->setEditText(texto);
    cbEntradas->blockSignals(false);
    cbEntradas->completer()->setCompletionMode(QCompleter::PopupCompletion);
}

// Keeps the text before the first '/' and parses it. "12 / 01/03/2026 / 05/03/2026" gives "12",
// which gives 12. "abc", "0" and "-3" all give 0.
qint64 TFrmRelExtratoConta::chave() const
{
    // The key, also when a whole list entry ("12 / 01/03/2026 / ...") is shown.
    const QString t = cbEntradas->currentText().trimmed().section(QLatin1Char('/'), 0, 0).trimmed();
    bool ok = false;
    const qint64 k = t.toLongLong(&ok);
    return ok && k > 0 ? k : 0;
}

void TFrmRelExtratoConta::definirChave(qint64 idEntrada)
{
    cbEntradas->setEditText(idEntrada > 0 ? QString::number(idEntrada) : QString());
}

Tipo TFrmRelExtratoConta::tipo() const
{
    // Saída is the fallback when neither of the other kinds is checked.
    return rbEntrada->isChecked() ? Tipo::Entrada : rbConferencia->isChecked() ? Tipo::Conferencia : Tipo::Saida;
}

void TFrmRelExtratoConta::definirTipo(Tipo t)
{
    (t == Tipo::Entrada ? rbEntrada : t == Tipo::Conferencia ? rbConferencia : rbSaida)->setChecked(true);
}

void TFrmRelExtratoConta::definirSaida(qint64 idEntrada, const QDateTime &saida)
{
    m_idSaida = idEntrada;
    m_saida = saida;
}

Destino TFrmRelExtratoConta::destino() const
{
    // Tela is the fallback when no other destination is checked.
    return rbImpressora->isChecked()    ? Destino::Impressora
           : rbCupomFiscal->isChecked() ? Destino::CupomFiscal
           : rbNFCe->isChecked()        ? Destino::NFCe
                                        : Destino::Tela;
}

void TFrmRelExtratoConta::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    carregarEntradas();
    // The NFCE parameter is read again on every show, not only the first.
    rbNFCe->setEnabled(tParametros().sim(QStringLiteral("NFCE")));
    cbEntradas->setFocus();
}

bool TFrmRelExtratoConta::event(QEvent *e)
{
    // Each time the dialog becomes active, `AcaoAtual` is called with the screen's title.
    if (e->type() == QEvent::WindowActivate)
        AcaoAtual(kTitulo);
    return QDialog::event(e);
}

bool TFrmRelExtratoConta::eventFilter(QObject *o, QEvent *e)
{
    if ((o == cbEntradas || o == cbEntradas->lineEdit()) && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            btnImprimirClick();
            // Returning true consumes the key, so the combo and the dialog do not also handle it.
            return true;
        }
        if (k == Qt::Key_Escape) {
            btnSairClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFrmRelExtratoConta::btnSairClick() { reject(); }

void TFrmRelExtratoConta::btnImprimirClick()
{
    const qint64 k = chave();
    // Key 0 means nothing parseable was chosen; the user is warned and nothing prints.
    if (k <= 0) {
        Mensagem::aviso(kMsgSelecione);
        return;
    }
    imprimir(k, QString::number(k));
    // Focus returns to the combo only when the dialog is on screen, which is not the case in
    // `imprimirOculto`.
    if (isVisible())
        cbEntradas->setFocus();
}

bool TFrmRelExtratoConta::imprimir(qint64 idEntrada, const QString &textoSeletor, RelatoFaixa *relato)
{
    // Cleared first, so a call that prints nothing leaves it empty rather than holding the
    // previous stay's statement.
    ultimoExtrato.reset();
    const Tipo t = tipo();
    // The check-out form's departure for its own stay, else now.
    const QDateTime agora = idEntrada == m_idSaida && m_saida.isValid() ? m_saida : Relogio::agora();
    // An open motel stay is charged up to this moment before any of its
    // papers is read, whatever the kind and destination.
    if (tParametros().sim(QStringLiteral("MODO_MOTEL")))
        CalculoEstadia::repreciarMotelAberta(DM->Conexao, idEntrada, agora);
    // `montar` fills this when it returns nothing. Cancelada gets its own message; every other
    // reason is reported as not found.
    Falta falta = Falta::Nenhuma;
    const std::optional<Extrato> x = montar(DM->Conexao, idEntrada, edtNomePersonalizado->text(), agora, &falta);
    if (!x) {
        Mensagem::aviso(falta == Falta::Cancelada ? kMsgCancelada : kMsgInexistente);
        return false;
    }
    ultimoExtrato = x;
    switch (t) {
    case Tipo::Saida: {
        const Destino d = destino();
        if (d == Destino::CupomFiscal || d == Destino::NFCe) {
            EntregaFiscal::Faixa faixa;
            // The fiscal call receives a `Faixa` only during a range run, so the other stays its
            // coupon carried and its refusal reason are collected only then.
            EntregaFiscal::Faixa *f = relato ? &faixa : nullptr;
            const EntregaFiscal::Resultado r = d == Destino::CupomFiscal ? EntregaFiscal::cupomFiscal(DM->Conexao, *x, f)
                                                                         : EntregaFiscal::nfce(DM->Conexao, *x, f);
            if (relato) {
                // Maps each fiscal outcome onto a list of the range report; `textoRelatoFaixa`
                // later turns those lists into the message.
                switch (r) {
                case EntregaFiscal::Resultado::Enviado:
                    relato->enviadas << idEntrada;
                    for (qint64 outra : faixa.outrasNoCupom)
                        levadaNoCupom(*relato, outra, idEntrada);
                    break;
                case EntregaFiscal::Resultado::JaEnviado:
                    // A stay carried earlier in this run by another stay's coupon is reported as
                    // carried, not as sent before the run.
                    if (relato->noCupomDe.contains(idEntrada))
                        relato->enviadasNoCupom.append({idEntrada, relato->noCupomDe.value(idEntrada)});
                    else
                        relato->jaEnviadas << idEntrada;
                    break;
                case EntregaFiscal::Resultado::NaoConfirmado: relato->naoConfirmadas << idEntrada; break;
                // These three outcomes all count as not sent, each with the reason the hand-over
                // left in `faixa.motivo`.
                case EntregaFiscal::Resultado::RotinasFiscais:
                case EntregaFiscal::Resultado::Recusado:
                case EntregaFiscal::Resultado::Cancelado: relato->naoEnviadas.append({idEntrada, faixa.motivo}); break;
                }
            }
        } else {
            // With COMPROVANTE_PEQ the small receipt is used; only the full page honours the CNPJ
            // checkbox.
            const bool pequeno = tParametros().sim(QStringLiteral("COMPROVANTE_PEQ"));
            const Relatorio rel = pequeno ? relatorioComprovante(*x) : relatorioCompleto(*x, CheckBox1->isChecked());
            if (d == Destino::Impressora)
                imprimirNaImpressora(rel);
            else
                Telas::abrir<TFrmVisualizaRelatorio>(rel, this);
        }
        break;
    }
    // The Entrada and Conferência kinds ignore the destination and always open the preview.
    case Tipo::Entrada: {
        const Relatorio rel =
            relatorioEntrada(*x, conteudos(DM->Conexao, idEntrada), CheckBox1->isChecked(), textoSeletor);
        Telas::abrir<TFrmVisualizaRelatorio>(rel, this);
        break;
    }
    case Tipo::Conferencia: {
        const Relatorio rel = relatorioConferencia(*x, conteudos(DM->Conexao, idEntrada));
        Telas::abrir<TFrmVisualizaRelatorio>(rel, this);
        break;
    }
    }
    // Reached only after something printed. The early return and any exception skip both the log
    // entry and the counter.
    NovoRegistrarLog(kOperacaoImpressaoRelatorio, textoLog(textoSeletor, t), QString());
    ++impressoes;
    return true;
}

void TFrmRelExtratoConta::Button1Click()
{
    // Returns false when the prompt is cancelled. An unparseable answer becomes 0, which the range
    // check then rejects.
    auto perguntar = [](const QString &texto, qint64 *valor) {
        const std::optional<QString> resposta = Digitacao::texto(kTituloFaixa, texto, QStringLiteral("0"));
        if (!resposta)
            return false;
        bool ok = false;
        *valor = resposta->trimmed().toLongLong(&ok);
        if (!ok)
            *valor = 0;
        return true;
    };
    qint64 inicial = 0;
    qint64 final = 0;
    if (!perguntar(kPerguntaInicial, &inicial) || !perguntar(kPerguntaFinal, &final))
        return;
    // Rejects zero, negative and reversed ranges; for example, 5 to 3 gets the range warning.
    if (inicial <= 0 || final <= 0 || final < inicial) {
        Mensagem::aviso(kMsgFaixa);
        return;
    }
    // Keys of the range that name no live stay are skipped.
    const QList<Linha> vivas = DM->Conexao.lerTodas(
        QStringLiteral("SELECT ID_WALK_IN FROM WALK_IN WHERE ID_WALK_IN BETWEEN ? AND ? AND EXCLUIDO = 'N' "
                       "ORDER BY ID_WALK_IN"),
        {inicial, final});
    // Outside the fiscal Saída case, each live stay goes through the single-stay print in key
    // order, and failures are not collected.
    const Destino d = destino();
    if (tipo() != Tipo::Saida || (d != Destino::CupomFiscal && d != Destino::NFCe)) {
        for (const Linha &l : vivas) {
            const qint64 k = l.inteiro(QStringLiteral("ID_WALK_IN"));
            // Keeps the selector showing the stay being printed.
            definirChave(k);
            imprimir(k, QString::number(k));
        }
        return;
    }
    // Handed to the fiscal programs: each stay once, the range told at its
    // end, the destination's companion database attached once for all of it.
    RelatoFaixa relato;
    std::optional<UsoBanco> uso;
    for (const Linha &l : vivas) {
        const qint64 k = l.inteiro(QStringLiteral("ID_WALK_IN"));
        definirChave(k);
        try {
            // The companion database is set up lazily inside the try, so a failure there stops the
            // range the same way a print failure does, and is recorded against the current stay.
            if (!uso)
                if (ConexaoBanco *companheiro = EntregaFiscal::bancoCompanheiro(d == Destino::NFCe))
                    uso.emplace(*companheiro);
            imprimir(k, QString::number(k), &relato);
        } catch (const std::exception &e) {
            // The first exception ends the loop. Stays handled before it keep their outcome, and
            // the message names this key.
            relato.falhou = k;
            relato.erro = QString::fromUtf8(e.what());
            break;
        }
    }
    // Ends the `UsoBanco` before the message box is shown.
    uso.reset();
    Mensagem::mostrar(relato.falhou ? Mensagem::Tipo::Erro : Mensagem::Tipo::Informacao, textoRelatoFaixa(relato),
                      Mensagem::Ok, Mensagem::Ok);
    // When nothing was sent and nothing had been sent before, no companion program is opened.
    if (relato.enviadas.isEmpty() && relato.jaEnviadas.isEmpty())
        return;
    // The companion program that issues what was sent (the fiscal
    // routines, without UTILIZA_FISCAL, printed their coupons already).
    if (d == Destino::NFCe)
        EntregaFiscal::abrirZentroControle();
    else if (tParametros().sim(QStringLiteral("UTILIZA_FISCAL")))
        ProgramaCompanheiro::abrirZentroPDV();
}

void TFrmRelExtratoConta::JvXPButton7Click()
{
    // Takes the current key as it is, 0 when nothing is chosen, together with the selected kind's
    // name; the key is not checked here.
    Sms::Contexto c;
    c.origem = Sms::Contexto::Origem::Extrato;
    c.idWalkIn = chave();
    c.tipoExtrato = nomeTipo(tipo());
    abrirEnvioSMS(c);
}
