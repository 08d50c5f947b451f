#pragma once
// "Extrato de Conta": the papers of one stay. The account statement of the
// check-out ("Saída", a full page or a small receipt, or the hand-over to the
// fiscal programs), the entry statement handed to the guest at check-in
// ("Entrada") and the conference list of the room's contents ("Conferência").
//
// Printing reads the stay; the one write is the charge of an open motel
// stay: before any of its papers is read, its charge row is brought to the
// moment of printing (CalculoEstadia::repreciarMotelAberta, the rule the
// check-out writes with), so the paper and the stored row agree. Opened from
// a check-out form, that moment is the form's departure, which its check-out
// charges.
//
// Other screens print a stay's statement without showing this screen:
//     ExtratoConta::imprimirOculto(idEntrada, /*impressora=*/false);
// which is the screen created hidden, its stay set, its print action run and
// the screen freed.
#include "stays/Extrato.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ExtratoConta {

inline const QString kTitulo = QStringLiteral("Relatório de Extrato de Conta");
inline const QString kSelecione = QStringLiteral("S E L E C I O N E     U M A    E N T R A D A");
inline const QString kMsgSelecione = QStringLiteral("Selecione uma Entrada!");
inline const QString kMsgFaixa = QStringLiteral("Informe a Faixa Corretamente!");
inline const QString kTituloFaixa = QStringLiteral("Vários Extratos");
inline const QString kPerguntaInicial = QStringLiteral("Informe o Número da Entrada Inicial:");
inline const QString kPerguntaFinal = QStringLiteral("Informe o Número da Entrada Final:");
inline const QString kMsgCancelada = QStringLiteral("Esta Entrada foi Cancelada! Não há Extrato para Imprimir.");
inline const QString kMsgInexistente = QStringLiteral("Entrada Não Encontrada!");

enum class Destino { Tela, Impressora, CupomFiscal, NFCe };

// A range of stays handed to "Cupom Fiscal" or "NFCe": each stay is sent once,
// one sent before is reported and not sent again (one whose only hand-overs
// are coupons the printer never confirmed on a line of its own), and the
// range is told in one message at its end. A failure stops the range there:
// the stays already sent stay sent, and the message names the stay that
// failed. A stay sent on the coupon the fiscal routines printed for another
// stay of the range (added to it with "+"), before or after its own turn,
// is said to be so.
struct RelatoFaixa {
    QList<qint64> enviadas;
    QMap<qint64, qint64> noCupomDe;              // stay -> the stay whose coupon carried it on this run
    QList<QPair<qint64, qint64>> enviadasNoCupom; // the stays of the range found so, with that stay
    QList<qint64> jaEnviadas;
    QList<qint64> naoConfirmadas;
    QList<QPair<qint64, QString>> naoEnviadas; // with what a single hand-over says of it
    qint64 falhou = 0;            // the stay the range stopped at (0: none)
    QString erro;
};
QString textoRelatoFaixa(const RelatoFaixa &r);
// The coupon of stay `cupomDe`, printed in this range, carried `estadia`:
// one met later is told so when its turn comes; one met before (left
// without a coupon, or told otherwise) is told so now.
void levadaNoCupom(RelatoFaixa &r, qint64 estadia, qint64 cupomDe);

// Printing straight to the workstation's printer, without a dialog. Tests
// put their own function here.
inline std::function<void(const Relatorio &)> imprimirDireto;
void imprimirNaImpressora(const Relatorio &rel);

// The hidden print of other screens: the account statement ("Saída") of the
// stay, on the preview or straight to the printer.
void imprimirOculto(qint64 idEntrada, bool impressora);
// The screen shown, with a stay already chosen (0: none) and a kind selected.
// `saida`: the departure of the check-out form it was opened from; that
// stay, while open, is priced at it (invalid: at the moment of printing).
void abrir(qint64 idEntrada = 0, Tipo tipo = Tipo::Saida, const QDateTime &saida = {});

} // namespace ExtratoConta

class TFrmRelExtratoConta : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRelExtratoConta(QWidget *parent = nullptr);

    QComboBox *cbEntradas;
    QRadioButton *rbTela;
    QRadioButton *rbImpressora;
    QRadioButton *rbCupomFiscal;
    QRadioButton *rbNFCe;
    QRadioButton *rbEntrada;
    QRadioButton *rbConferencia;
    QRadioButton *rbSaida;
    QCheckBox *CheckBox1;            // "Mostrar CNPJ no extrato"
    QLineEdit *edtNomePersonalizado;
    QPushButton *Button1;            // "Vários Extratos"
    QPushButton *JvXPButton7;        // "Enviar Confirmação via SMS"
    QPushButton *btnImprimir;
    QPushButton *btnSair;

    // The selector's key (0: nothing chosen) and its text.
    qint64 chave() const;
    void definirChave(qint64 idEntrada);
    ExtratoConta::Tipo tipo() const;
    void definirTipo(ExtratoConta::Tipo t);
    // The departure of the check-out form of stay `idEntrada` (see abrir).
    void definirSaida(qint64 idEntrada, const QDateTime &saida);
    ExtratoConta::Destino destino() const;

    // What the last print action produced (tests read it).
    std::optional<ExtratoConta::Extrato> ultimoExtrato;
    int impressoes = 0;

public slots:
    void btnImprimirClick();
    void Button1Click();
    void JvXPButton7Click();
    void btnSairClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    bool event(QEvent *e) override;

private:
    void carregarEntradas();
    // The print action on one key; false when nothing was printed. Given
    // `relato` (a range handed to the fiscal programs), the hand-over says
    // nothing itself and what became of the stay goes into it.
    bool imprimir(qint64 idEntrada, const QString &textoSeletor, ExtratoConta::RelatoFaixa *relato = nullptr);
    bool m_carregada = false;
    qint64 m_idSaida = 0;
    QDateTime m_saida;
};

extern TFrmRelExtratoConta *FrmRelExtratoConta;
