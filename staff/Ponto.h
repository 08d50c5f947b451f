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
// - Expected entries: the day the row belongs to (DATA_DEFINIDA), or the
//   next day for the exit of a turn that goes past midnight. A day's turns
//   follow one another in the order of their entries' times, whatever order
//   they were typed in, and a row goes to the next day when a row before it
//   in that order is expected later in the day. The turns of a day do not
//   overlap, so that row is an exit expected earlier than its own turn's
//   entry (22:00-06:00, 08:00-00:00); an entry never is.
// - Free punching: there is no expected day; a punch belongs to the day
//   it was punched for (DATA), whatever the workstation's date when it was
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

    static Marcacao de(const Linha &l);
    static Marcacao de(const QVariantMap &linha);
    bool aberta() const { return !data.isValid(); }
    // The expected moment: HORA_DEFINIDA on DIA_PREVISTO. A row read
    // without its expected day has none: std::logic_error.
    qint64 previsto() const;
    // The punched moment (DATA and HORA).
    qint64 marcado() const;
};

// The time order of one employee's expected rows: by expected moment, then
// by key (a turn's entry before its exit at the same moment).
bool antesNoTempo(const Marcacao &a, const Marcacao &b);

// "O" on time, "A" late entry or early exit, "E" extra time, "F" missed,
// "J" excused, "" none (an open row, or an entry later than the extra-time
// tolerance but not later than the lateness one). The punch is compared
// with the row's expected moment, dates included: a night turn's exit
// punched at 06:02 for 06:00 is two minutes late, not a day.
// Free punching has no expected moment: nothing is on time, late, extra or
// missed, and a row has no status ("J" for one excused before).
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
// the order they are expected; with free punching only the punches, in the
// order they were punched.
// The rows punched on that day and the rows that belong to it; with free
// punching the punches of that day (DATA), once each, whatever the day they
// were typed on.
Consulta consultaDia(const QDate &dia);
// Every row of one employee (with free punching, every punch).
Consulta consultaFuncionario(qint64 funcionario);

// ------------------------------------------------------------------ the punch window
// With expected rows a punch fills the employee's first open row, in the
// time order of the rows (antesNoTempo), whose window it is within. A row
// stays open to the punch until its turn's window ends: halfway from the
// expected moment (Marcacao::previsto) of the turn's last row (its exit) to
// that of the employee's next row, and at most kPrazoMaximoS after it
// (kPrazoMaximoS while the employee has no later row). Within a turn the
// punch fills its first open row: who did not punch the 08:00 entry and
// punches at noon fills the entry, and the exit stays open. A punch after
// the window belongs to a later row, and the turn's open rows are missed,
// today's as those of earlier days: the daily preparation closes them once
// the window is over (a night turn's exit punched after midnight is still
// that day's exit; a 00:00-08:00 turn nobody punched closes at 20:00, and
// a punch at 23:55 is the next night's entry), and a punch closes them on
// its way to the next row. Likewise a row of a later day than the punch's
// opens halfway from the employee's previous row, at most kPrazoMaximoS
// before its own moment: a turn that begins at midnight takes its entry
// punched a few minutes before, a day turn's 08:00 entry does not take a
// second punch of the evening before.
inline constexpr qint64 kPrazoMaximoS = 12 * 3600;
inline constexpr const char *kObsFalta = "MARCAÇÃO NÃO EFETUADA - (FALTA)";

struct Prazo {
    qint64 chave = 0;
    QString tipo;       // "E" or "S"
    QDate dia;          // DATA_DEFINIDA
    QDateTime inicio;   // for a punch of an earlier day than `dia`: the first moment it may fill the row
    QDateTime fim;      // the last moment the row may be punched
};
// The open rows that have a day, of one employee (the key as PONTO keeps
// it) or of all when empty, each employee's in the time order of the rows,
// with their windows.
QList<Prazo> prazosAbertas(ConexaoBanco &conexao, const QString &funcionario = {});

// Closes open rows as missed, signed by `login`: DATA and HORA copied from
// the expected ones, MARCACAO_AUTO "S", kObsFalta and not excused; a row
// excused in advance keeps its excuse, justification and user. A row punched
// meanwhile is left as it is. Returns the rows closed.
int fecharFaltas(ConexaoBanco &conexao, const QList<qint64> &chaves, const QString &login);

// ------------------------------------------------------------------ punching
// The key the next inserted row will probably get (generator + 1): the code
// shown before a free punch.
qint64 codigoPrevisto(ConexaoBanco &conexao);
// The row a punch of the employee at that moment fills: the first open row,
// in time order, whose window it is within (0 when none).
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
    bool jaCumpriu = false; // expected mode without a row to fill: nothing punched
    qint64 chave = 0;       // the row filled or inserted
    QString tipo;           // "Entrada" or "Saída"
};

// Stores a punch with its log line ("Registrou Ponto de Entrada -> 12 (ANA)")
// in one transaction. Expected mode fills the row of the punch's moment
// (primeiraAberta) by an update that requires the row still open, going on
// to the next open row when another workstation filled it first; rows whose
// window the punch is past are closed as missed on the way. A punch of
// today that finds no row open while tomorrow is not prepared yet, within
// the window of the employee's first row of tomorrow (a turn that begins
// at midnight), prepares tomorrow as the daily preparation would, under its
// lock, and fills that row. Free mode locks the employee and inserts an
// entry or an exit, alternating after the employee's last punch written
// (kCondicaoBatida: rows left open or closed as missed are passed over).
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

// Opens a punched row again (its photo stays), with its log line. False when
// the row has no punch (nothing written).
bool limparMarcacao(ConexaoBanco &conexao, qint64 chave);

} // namespace Ponto
