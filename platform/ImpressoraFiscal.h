#pragma once
// The fiscal printer (ECF) the fiscal routines drive: the eleven calls of its
// driver library, with the same arguments and return codes, over a simulated
// printer of our own. Each call returns 1 on success, 0 or a negative code on
// failure:
//   0  communication failure (the printer's files cannot be read or written,
//      its state is damaged, or the machine has no identity every user of
//      it shares, so the printer cannot tell where it stands:
//      Estacao::semIdentificacao)
//  -1  the call cannot run now (no open coupon, coupon already open, the
//      day's Z reduction already done, payment short of the total, ...)
//  -2  an argument is out of range or not a number / date
//  -3  the tax rate is not programmed
//  -4  "BemaFI32.ini" is missing beside the executable
//  -5  the printer's folder named by that file does not exist, or another
//      program keeps the printer (its port) past a few seconds
//  -6  the printer is switched off (a file "desligada" in its folder)
//  -24 the payment name is not programmed
//
// The simulated printer keeps its state (open coupon, programmed rates and
// payment names, counters, the day's movement, the Z reductions of its fiscal
// memory) in "estado.json" in its folder and prints every document on the
// paper tape "bobina.txt" there, 48 columns wide, each document as it is
// printed. "BemaFI32.ini" names the folder:
//   [Simulador]
//   Pasta=ImpressoraFiscal      (relative to the ini's folder, or absolute)
// The printer's date and time are the program's clock. Each folder is a
// printer of its own: its serial number is drawn when its state is first
// written, so another folder (or the state file removed: a printer replaced)
// is another printer, whose numbering starts again from 1. The state knows
// where it was written (the machine's id and the folder). A folder moved on
// the same machine (renamed, or taken elsewhere, the ini naming it there) is
// the same printer, with its open coupon, its day and its fiscal memory:
// the place it stood last holds no printer's state any more (one holding
// another printer had this one replaced there: a copy taken before is a
// copy). A state file copied with the program's folder to another folder
// (the original still there) or machine, kept by a cloned disk given its own
// machine id, or older than its printer (copied, then the printer used on;
// or restored), is another printer there, with a serial number of its own,
// its numbering from 1 and a paper tape of its own (the programmed rates and
// payment names kept; the tape it brought put aside in the folder as
// "bobina-<serial number>.txt"). The machine keeps where each of its
// printers stands, and how many times its state was written, beside its id
// ("C:\Zentro\ImpressorasFiscais", for every user of it), so of several
// copies of a moved folder only the first used is the printer, a copy older
// than its printer is told, and the printers that left their folder are
// known (ImpressoraFiscal_SeriesRetiradas). A state written while the
// machine used the id it kept itself, before the system gave it one, stays
// in its folder with all it holds (open coupon, day, fiscal memory,
// numbering) under a serial number of its own: a disk cloned then carries
// the same state and the same id, and may print on with the serial number
// it had (ImpressoraFiscal_SeriesAnteriores). Every document printed
// carries the serial number ("FAB:").
//
// One program at a time: each call holds the printer, as a port is held,
// from the read of its state to its write (an OS lock on the file
// "impressora.lock" in its folder), so two programs of a machine on one
// folder (two users, two copies) print one numbering; the second waits a
// few seconds at most, then is told the printer is busy (-5). A call that
// only reads (the COO, the serial numbers, the rates, what it holds)
// writes nothing. The state is written before the tape: a failure in
// between leaves a number used that never reached the paper, never a
// number on the paper given again.
#include <QDate>
#include <QString>
#include <QStringList>

// Opens a fiscal coupon; `cpfCnpj` identifies the buyer at opening (may be empty).
int Bematech_FI_AbreCupom(const QString &cpfCnpj);
// Sells an item on the open coupon. `aliquota`: "FF", "II", "NN" or the index
// ("01".."16") of a programmed rate. `tipoQuantidade` "I" (whole units) or "F"
// (three implied decimals: "2000" is 2). `valorUnitario`/`desconto` are
// amounts with a decimal comma ("1.234,56"); `tipoDesconto` "%" or "$".
int Bematech_FI_VendeItem(const QString &codigo, const QString &descricao, const QString &aliquota,
                          const QString &tipoQuantidade, const QString &quantidade, int casasDecimais,
                          const QString &valorUnitario, const QString &tipoDesconto, const QString &desconto);
// Starts closing the coupon: `acrescimoDesconto` "A" or "D", `tipo` "%" or
// "$", `valor` an amount (or percent) with a decimal comma.
int Bematech_FI_IniciaFechamentoCupom(const QString &acrescimoDesconto, const QString &tipo, const QString &valor);
// One payment of the coupon being closed.
int Bematech_FI_EfetuaFormaPagamento(const QString &formaPagamento, const QString &valor);
// Prints the closing message (up to eight lines of 48 characters) and closes
// the coupon; the payments must cover its total.
int Bematech_FI_TerminaFechamentoCupom(const QString &mensagem);
// Cancels the open coupon, or else the last coupon when it was the last
// document printed.
int Bematech_FI_CancelaCupom();
int Bematech_FI_LeituraX();
// The day's Z reduction; empty date and time use the printer's own.
int Bematech_FI_ReducaoZ(const QString &data, const QString &hora);
// Prints the Z reductions of the fiscal memory between two dates "dd/mm/yy".
int Bematech_FI_LeituraMemoriaFiscalData(const QString &dataInicial, const QString &dataFinal);
// Fills `aliquotas` (a buffer of 79 blanks) with the programmed rates as
// "1800,0500,...", keeping its length.
int Bematech_FI_RetornoAliquotas(QString &aliquotas);
// Programs a rate ("18,00"): `vinculo` 0 ICMS, 1 ISS.
int Bematech_FI_ProgramaAliquota(const QString &aliquota, int vinculo);

// Ours, beside the driver's calls: the COO of the open coupon, or else of
// the last document printed (every document takes the next COO), as six
// digits ("000123"); the fiscal record of a stay keeps it. Same return codes.
int ImpressoraFiscal_NumeroCupom(QString &numeroCupom);
// Ours: the printer's serial number (20 characters), which no two printers
// share; the fiscal record of a stay names the printer of its coupon by it.
// Same return codes.
int ImpressoraFiscal_NumeroSerie(QString &numeroSerie);
// Ours: the serial numbers this printer had before, oldest first: its state
// was written by a version that did not record where it stands, or while
// the machine used the id it kept itself before the system gave it one (it
// may have been copied, or its disk cloned, so the printer took a new one
// each time); the coupons recorded with them are this printer's only where
// the workstation's name says so. Empty when none. Same return codes.
int ImpressoraFiscal_SeriesAnteriores(QStringList &series);

// Ours: the serial numbers of this machine's other printers that no longer
// stand where they stood (their folder removed, its state replaced, or taken
// to another machine), with those they had before: the coupons of unknown
// fate recorded with them are asked about at this machine, the only one
// that printed them. Same return codes.
int ImpressoraFiscal_SeriesRetiradas(QStringList &series);

// Ours: why the last call answered 0 or -5 when its code alone does not say
// it, in words for the clerk (the printer's state damaged or not written,
// its tape not written, the printer busy with another program, its folder
// refused); empty otherwise.
QString ImpressoraFiscal_UltimaFalha();

// What the printer holds now, as ImpressoraFiscal_Situacao reads it.
struct SituacaoImpressora {
    QString cupomAberto;     // the open coupon's COO ("000123"); empty: none open
    QString ultimoCancelado; // the COO of the coupon whose cancellation is the last
                             // document printed; empty: the last document is no cancellation
    bool canceladoAberto = false; // that coupon was cancelled while open (never finished)
};
// Ours: fills `situacao`. Same return codes.
int ImpressoraFiscal_Situacao(SituacaoImpressora &situacao);

namespace SimuladorFiscal {

// "BemaFI32.ini" beside the executable.
QString arquivoIni();
// The printer's folder named by the ini; empty without the ini.
QString pasta();
QString arquivoBobina();
QString arquivoEstado();

// Tests: the next call of `funcao` (its name, "Bematech_FI_VendeItem") after
// `depoisDe` successful-or-not calls of it returns `codigo` and does nothing.
void forcarResultado(const QString &funcao, int codigo, int depoisDe = 0);
void limparForcados();
// Tests: how long a call waits for the printer another program holds
// (milliseconds; negative: the program's own, 5000).
void definirEspera(int ms);

// Payment names a printer leaves the factory with, as the installer programs
// them for this system's coupons.
QStringList formasPadrao();

} // namespace SimuladorFiscal
