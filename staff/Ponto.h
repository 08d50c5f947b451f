#pragma once
// The time clock without widgets: the status of a row (on time, late or
// early, extra time, missed, excused) used by the book and by the report,
// the punch that fills an expected row or inserts a free one, the punch's
// photo, excusing and clearing rows, and the listing of the book.
//
// PONTO.ID_FUNCIONARIO holds the employee's key written as text, while
// FUNCIONARIO.ID_FUNCIONARIO is a number: every statement compares them as
// text (chaveTexto, kJuncaoFuncionario).
#include "base/UnitDM.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace Ponto {

// ------------------------------------------------------------------ messages
inline const QString kMsgFuncionarioInvalido = QStringLiteral("Funcionário Inválido!");
inline const QString kMsgSenhaInvalida = QStringLiteral("Senha do Funcionário Inválida!");
inline const QString kMsgJaCumpriu = QStringLiteral("O Funcionário Já Cumpriu a Carga Horária Diária Hoje!");
inline const QString kMsgForaDoPrazo = QStringLiteral("Marcação Fora do Prazo!");
inline const QString kMsgRepetida = QStringLiteral("Marcação Repetida!");
inline const QString kMsgSemHorarios = QStringLiteral(
    "O Funcionário Não Tem Horários Definidos! Para marcar o ponto com horários definidos, cadastre os turnos dele "
    "e marque \"Solicitar Marcação de Ponto\" no cadastro de funcionários.");
inline const QString kMsgNaoPodeAbonar = QStringLiteral("Esta marcação não pode ser abonada!");
inline const QString kMsgNaoPodeLimpar = QStringLiteral("Esta marcação não pode ser limpada!");
inline const QString kMsgAbonoFeito =
    QStringLiteral("Abono realizado com sucesso, as informações serão atualizadas!");
inline const QString kMsgLimpezaFeita =
    QStringLiteral("Limpeza realizada com sucesso, as informações serão atualizadas!");
inline const QString kMsgPeriodoInvalido =
    QStringLiteral("Período Inválido! A data final (Até) é anterior à data inicial (De).");

// ------------------------------------------------------------------ the employee's key
// The employee's key as PONTO keeps it.
QString chaveTexto(qint64 funcionario);
// The join of PONTO P with FUNCIONARIO F.
extern const QString kJuncaoFuncionario;
// The rows of PONTO P that are punches: not a row left open, nor one
// closed as missed.
extern const QString kCondicaoBatida;
// The rows of PONTO P that are expected rows (written by the daily
// preparation), not punches made in free mode (LIVRE "S").
extern const QString kCondicaoPrevista;

// ------------------------------------------------------------------ status
// Tolerances in seconds: how late an entry may be before it counts as late
// (TOLERANCIA_ATRASO) and how far a punch may pass the expected time before
// it counts as extra time (TOLERANCIA_PONTO).
struct Tolerancias {
    qint64 atraso = 600;
    qint64 extra = 600;
};
// The settings' tolerances.
Tolerancias tolerancias();

// ------------------------------------------------------------------ the two modes
enum class Modo { Previsto, Livre };
// PONTO_DEFINIDO "S": expected entries; anything else: free punching.
Modo modoAtual();

// ------------------------------------------------------------------ the expected moment
// A row is expected at its time (HORA_DEFINIDA) on its expected day
// (DIA_PREVISTO), which this column gives, as a column of a statement over
// PONTO P. Every reading that judges a row, pairs it or opens its punch
// window takes it, so the status, the report and the punch window measure
// a row from one moment.
// - Expected entries: the day the daily preparation wrote with the row
//   (DATA_PREVISTA): the day the row belongs to (DATA_DEFINIDA), or the
//   next day for the exit of a turn that goes past midnight (its time
//   earlier than its entry's: 22:00-06:00, 08:00-00:00). A row without it
//   is expected on the day it belongs to. The column is read from the row
//   itself: no reading looks at other rows for it.
// - A punch made in free mode (LIVRE "S"), and with free punching every
//   punch: there is no expected day; a punch belongs to the day it was
//   punched for (DATA), whatever the workstation's date when it was
//   written (DATA_DEFINIDA).
QString colunaDiaPrevisto(Modo modo);
// "SELECT P.*, <DIA_PREVISTO> FROM PONTO P": the rows as Marcacao reads them.
QString selectMarcacoes(Modo modo);

// Moments as the rows hold them (a day and a time, no time zone), as
// seconds of the calendar, to compare and subtract.
qint64 noCalendario(const QDate &dia, const QTime &hora);
QDateTime doCalendario(qint64 segundos);

// One PONTO row, as the book and the report read it.
struct Marcacao {
    qint64 id = 0;
    QString funcionario;
    QDate dataDefinida;
    QTime horaDefinida;
    QString tipo;          // "E" or "S"
    QDate data;            // null while open
    QTime hora;
    QString obs;
    QString usuario;
    QString marcacaoAuto;  // "S" closed as missed, "N" punched
    QString abonado;       // "S" excused
    QString foto;
    QDate diaPrevisto;     // DIA_PREVISTO (colunaDiaPrevisto)
    bool livre = false;    // LIVRE "S": punched in free mode

    static Marcacao de(const Linha &l);
    static Marcacao de(const QVariantMap &linha);
    bool aberta() const { return !data.isValid(); }
    // The expected moment: HORA_DEFINIDA on DIA_PREVISTO. A row read
    // without its expected day has none: std::logic_error.
    qint64 previsto() const;
    // The punched moment (DATA and HORA).
    qint64 marcado() const;
};

// The time order of one employee's expected rows: by expected moment; at
// the same moment an exit before an entry (turns that touch, 08:00-12:00
// and 12:00-17:00: the morning's exit ends its turn before the afternoon's
// entry begins the next, in whatever order the turns were typed); then by
// key.
bool antesNoTempo(const Marcacao &a, const Marcacao &b);

// "O" on time, "A" late entry or early exit, "E" extra time, "F" missed,
// "J" excused, "" none (an open row, or an entry later than the extra-time
// tolerance but not later than the lateness one). The punch is compared
// with the row's expected moment, dates included: a night turn's exit
// punched at 06:02 for 06:00 is two minutes late, not a day.
// A punch made in free mode, and with free punching every row, has no
// expected moment: nothing is on time, late, extra or missed, and it has no
// status ("J" for one excused before).
QString status(const Marcacao &m, const Tolerancias &t, Modo modo = Modo::Previsto);

// The status in the report's words: "MARCAÇÃO OK", "ATRASO OU SAÍDA ANT.",
// "HORA EXTRA", "FALTA", "ABONADO" or "".
QString situacao(const QString &status);

// The book's colours ($BBGGRR) and legend captions.
constexpr quint32 kCorOk = 0x93FF93;
constexpr quint32 kCorAtraso = 0x04FFE0;
constexpr quint32 kCorFalta = 0x9D9DFF;
constexpr quint32 kCorExtra = 0xFF8080;
constexpr quint32 kCorAbonado = 0xDBDBB7;
std::optional<QColor> corStatus(const QString &status);
// Whether a row with this status may be excused ("F", "E" or "A").
bool podeAbonar(const QString &status);

// "Entrada" for "E", "Saída" otherwise.
QString tipoPorExtenso(const QString &tipo);

// ------------------------------------------------------------------ the book's listing
struct Consulta {
    QString sql;
    Valores valores;
};
// The book's statements read DIA_PREVISTO of the current mode. With
// expected entries they list an employee's rows day by day, each day's in
// the order they are expected, a punch made in free mode at its punch; with
// free punching only the punches, in the order they were punched.
// The rows punched on that day and the rows that belong to it (a punch
// made in free mode only on the day it was punched for); with free
// punching the punches of that day (DATA), once each, whatever the day
// they were typed on.
Consulta consultaDia(const QDate &dia);
// Every row of one employee (with free punching, every punch; a free punch
// cleared is none).
Consulta consultaFuncionario(qint64 funcionario);

// ------------------------------------------------------------------ the punch window
// With expected rows each punch of an employee is the punch of one of his
// expected rows, and which one follows from the punches' order in time, not
// from the order they were written: the punches of a stretch of days are
// matched to the rows as a whole, again whenever a punch is added, typed
// for an earlier moment or cleared (see marcar).
// The rows of a turn (an entry and its exit) share one window: the turn
// takes its punches from it, at most two, the first its entry and the
// second its exit (who did not punch the 08:00 entry and punches at noon
// fills the entry, and the exit stays open for the next punch). The window
// begins halfway between the expected moment (Marcacao::previsto) of the
// employee's row before the turn and the turn's entry, and ends at the
// employee's next row (a late exit, a late lunch, may be the turn's exit
// until the next turn begins); each side at most kPrazoMaximoS
// (kPrazoMaximoS where there is no row before or after) and at least the
// extra-time tolerance (TOLERANCIA_PONTO), also when the next turn begins at
// the moment this one ends. With turns 08:00-12:00 and 13:00-17:00 the
// morning's window ends at 13:00 and the afternoon's begins at 12:30: a
// punch in between goes to whichever turn keeps the employee's punches
// nearest to their rows. A row whose window is over while no punch of the
// employee is its punch is missed, today's as those of earlier days: the
// daily preparation closes it once the window is over (a night turn's exit
// punched after midnight is still that day's exit; a 00:00-08:00 turn
// nobody punched closes at 20:00, and a punch at 23:55 is the next night's
// entry), and a punch closes it on its way to the next row; a later punch
// typed within its window still fills it. A turn that begins at midnight
// takes its entry punched a few minutes before; a day turn's 08:00 entry
// does not take a second punch of the evening before.
inline constexpr qint64 kPrazoMaximoS = 12 * 3600;
inline constexpr const char *kObsFalta = "MARCAÇÃO NÃO EFETUADA - (FALTA)";
// A punch less than this from another punch of the employee is the badge
// passed again: it is refused, in both modes.
inline constexpr qint64 kRepeticaoS = 3 * 60;
// Free punching: a punch is the exit of the entry before it only within
// this (longer than any turn); later, the entry stays alone and the punch
// is an entry. A turn begun freely before the switch to expected entries
// ends freely within it too.
inline constexpr qint64 kEntradaAbertaS = 16 * 3600;

struct Prazo {
    qint64 chave = 0;
    QString tipo;       // "E" or "S"
    QDate dia;          // DATA_DEFINIDA
    QDateTime previsto; // the row's expected moment
    QDateTime inicio;   // the first moment the row may be punched
    QDateTime fim;      // the last moment the row may be punched
};
// The open expected rows that have a day, of one employee (the key as PONTO
// keeps it) or of all when empty, each employee's in the time order of the
// rows, with their windows (the tolerance of the settings).
QList<Prazo> prazosAbertas(ConexaoBanco &conexao, const QString &funcionario = {});
// The window of one row, open or not (none for a row without a day or a
// punch made in free mode).
std::optional<Prazo> prazoDaMarcacao(ConexaoBanco &conexao, qint64 chave);
// The windows of the turns of one employee's expected rows, from their
// expected moments: each row's (Prazo) in the time order of the rows.
QList<Prazo> janelasDasLinhas(QList<Marcacao> linhas, qint64 tolerancia);

// Closes open rows as missed, signed by `login`: DATA and HORA copied from
// the expected ones, MARCACAO_AUTO "S", kObsFalta and not excused; a row
// excused in advance keeps its excuse, justification and user. A row punched
// meanwhile is left as it is. Returns the rows closed.
int fecharFaltas(ConexaoBanco &conexao, const QList<qint64> &chaves, const QString &login);

// ------------------------------------------------------------------ punching
// The key the next inserted row will probably get (generator + 1): the code
// shown before a free punch.
qint64 codigoPrevisto(ConexaoBanco &conexao);
// The row a punch of the employee at that moment would fill, as marcar
// would place it now (0 when none, or when it would be a free punch).
// Reads only.
qint64 primeiraAberta(ConexaoBanco &conexao, qint64 funcionario, const QDateTime &momento);

struct Pedido {
    qint64 funcionario = 0;
    QString nome;          // for the log line
    QDate data;            // the punch as the pickers show it
    QTime hora;
    QString obs;
    QDate hoje;            // the workstation's date (DATA_DEFINIDA of a free punch)
    Modo modo = Modo::Previsto;
};

struct Registro {
    // Nothing written: the employee punched less than kRepeticaoS from this
    // moment (at `anterior`)...
    bool repetida = false;
    QDateTime anterior;
    // ... or, with expected rows, he has none and no turns to have them
    // (no turn, or "Solicitar Marcação de Ponto" unticked)...
    bool semHorarios = false;
    // ... or no row of the punch's day or before is open (the day is done)...
    bool jaCumpriu = false;
    // ... or open rows are left, but the punch cannot be the punch of any.
    bool foraDoPrazo = false;
    std::optional<Prazo> proxima; // then the first of them whose window is still to open
    qint64 chave = 0;       // the row filled or inserted
    QString tipo;           // "Entrada" or "Saída"
    bool gravado() const { return chave != 0; }
};
// What a punch outside every window is told: the moment, and when the
// next open row may be punched.
QString mensagemForaDoPrazo(const QDateTime &momento, const Registro &r);
// What a repeated punch is told: the punch it repeats.
QString mensagemRepetida(const Registro &r);
// The message of a punch that wrote nothing ("" when it wrote).
QString mensagemRecusa(const QDateTime &momento, const Registro &r);

// Stores a punch in one transaction, under the employee's lock, with its log
// line ("Registrou Ponto de Entrada -> 12 (ANA)"); a punch less than
// kRepeticaoS from another of the employee writes nothing (repetida).
// Expected mode: the punches of the employee in the days around the punch's
// (the new one with them) are matched to his expected rows of those days in
// time order, each turn taking the punches of its window in their order, as
// near as they can be to the rows (among equals, where they are); a punch
// that moves to another row (or a free punch whose kind changes) is logged
// as "Registrou Ponto de Saída -> 13 (ANA) (Marcação de 10/12/2026 às
// 12:40:00 Reordenada; Antes: Entrada -> 14)". A row a punch leaves keeps
// its excuse, and one it fills keeps its excuse too; rows whose window the
// punch is past and that no punch fills are closed as missed on the way.
// An employee without rows of the punch's day gets them first (those the
// daily preparation would write him now: PontoAutomatico::escreverDoFuncionario).
// A punch of today that finds no row to take it while tomorrow is not
// prepared yet, within the window of the employee's first row of tomorrow
// (a turn that begins at midnight), prepares tomorrow as the daily
// preparation would, under its lock, and fills that row. A punch that
// cannot be placed writes nothing (semHorarios, jaCumpriu, foraDoPrazo).
// The punch right after a free entry (within kEntradaAbertaS) is that turn's
// free exit, as free mode writes it.
// Free mode inserts a punch made in free mode (LIVRE "S"): an entry, or the
// exit of the punch before it in time when that is an entry within
// kEntradaAbertaS; the free punches after it take their kinds again by the
// same rule (kCondicaoBatida: rows left open or closed as missed are passed
// over; an expected row punched keeps its kind).
Registro marcar(ConexaoBanco &conexao, const Pedido &p);

// The folder of the punch photos (img/pnt of the installation).
QString pastaFotos();
// Moves a captured JPEG to img/pnt/<chave>.jpg (the folder made when
// missing) and records that path in the row's FOTO. Returns the path, or ""
// when the file could not be stored (FOTO is then left as it was).
QString guardarFoto(ConexaoBanco &conexao, qint64 chave, const QString &arquivoJpg);

// ------------------------------------------------------------------ excusing and clearing
struct PedidoAbono {
    qint64 chave = 0;       // the selected row
    bool porPeriodo = false;
    QDate de, ate;          // "Por Período": every row of the employee belonging to these days
    QString justificativa;
};
enum class ResultadoAbono { Feito, NaoPode, PeriodoInvalido };
// Excuses the row (or the employee's period) with its log line. The selected
// row is locked and its status checked again: only "F", "E" and "A" rows.
ResultadoAbono abonar(ConexaoBanco &conexao, const PedidoAbono &p, const Tolerancias &t);

// Opens a punched row again (its photo stays), with its log line, and sets
// right the punches around it in the same transaction, as marcar does (the
// employee's other punches matched again, or the free punches after it
// taking their kinds again). False when the row has no punch (nothing
// written).
bool limparMarcacao(ConexaoBanco &conexao, qint64 chave);
// The first line of the question before clearing a row at `agora`: with
// expected rows the next punch of the employee goes to the cleared row, but
// a row whose window has ended takes only a punch typed for a moment within
// it, and is closed as missed again otherwise; a free punch cleared (with
// free punching, or made in free mode) leaves the book and the report, and
// the next punch is a new row.
QString avisoLimpeza(ConexaoBanco &conexao, qint64 chave, const QDateTime &agora);

} // namespace Ponto
