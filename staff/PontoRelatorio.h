#pragma once
// The time-clock report of one employee and a period, without widgets: the
// punched rows of the period (read once), the days with their turn pairs,
// the hours worked and owed and the day's balance, the period's totals, and
// the report model printed by the report screen.
#include "base/Relatorio.h"
#include "staff/Ponto.h"

class ConexaoBanco;

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

namespace PontoRelatorio {

inline const QString kTitulo = QStringLiteral("Relatório de Ponto");
inline const QString kMsgSelecione = QStringLiteral("Selecione um funcionário!");
inline const QString kMsgNenhum = QStringLiteral("Nenhum registro encontrado!");

// Hours owed on a weekday, a Saturday and a Sunday.
struct Cargas {
    QTime dia = QTime(0, 0);
    QTime sabado = QTime(0, 0);
    QTime domingo = QTime(0, 0);
    QTime doDia(const QDate &d) const;
};

// One printed day: up to three pairs of its rows (see calcular).
struct Dia {
    QDate data;
    QString diaSemana;                   // "Segunda-Feira"
    QStringList turnos{QStringLiteral("-----"), QStringLiteral("-----"), QStringLiteral("-----")};
    QList<qint64> horasTurnos{0, 0, 0};  // seconds
    qint64 trabalhadas = 0;
    qint64 devidas = 0;
    // "+ 00:20:00" when the worked hours reach the owed ones, else "- ...".
    QString saldo() const;
};

struct Totais {
    qint64 aTrabalhar = 0;
    qint64 trabalhadas = 0;
    qint64 atrasos = 0;
    qint64 extras = 0;
};

struct Calculo {
    QList<Dia> dias;  // by date
    Totais totais;
};

// "Domingo", "Segunda-Feira", ... "Sábado".
QString diaDaSemana(const QDate &d);

// The punched rows of the period, as the mode counts them:
// - expected entries: the expected rows of the turns that began in the
//   period (DATA_DEFINIDA), a night's exit punched the morning after its
//   last day included;
// - free punching: the punches (Ponto::kCondicaoBatida) of the period
//   (DATA) and of the days just before and after it, where the other half
//   of a pair across the period's edge lies (see calcular); `soLivres`: only
//   the punches made in free mode, which expected entries count so too.
Ponto::Consulta consulta(qint64 funcionario, const QDate &de, const QDate &ate, Ponto::Modo modo,
                         bool soLivres = false);

// What the report reads: the employee's name and loads, the rows of
// `consulta` (with expected entries, the expected rows and the punches made
// in free mode; a few statements, whatever the number of rows); of the free
// punches only those that count on a day of the period.
struct Dados {
    QString nome;
    Cargas cargas;
    Ponto::Modo modo = Ponto::Modo::Previsto; // the mode the rows were read in
    QList<Ponto::Marcacao> linhas;
};
Dados ler(ConexaoBanco &conexao, qint64 funcionario, const QDate &de, const QDate &ate);

// The days and totals of the rows (any order).
// With expected entries a turn is counted on the day it began: the rows of
// one expected day (DATA_DEFINIDA) paired in the time order of the day's
// turns (Ponto::antesNoTempo), whatever order they were typed in. A row
// counts at its expected moment (Marcacao::previsto) when on time, excused
// or missed; late, early and extra rows count at their punched moment, or
// at the expected one with `completo`; a row without status counts at its
// punched moment (the expected one with `completo`). Late and extra rows
// add the distance between their punched and expected moments to the
// lateness and extra totals.
// With free punching nothing is expected, and neither is a punch made in
// free mode with expected entries: the punches, in time order, each entry
// paired with the punch right after it when that is an exit punched within
// Ponto::kEntradaAbertaS; the pair counts on the entry's day, any other
// punch alone on its own. Every such punch counts at its punched moment,
// with `completo` too, and nothing is late or extra. A day's turns, free and
// expected, are taken in the order they began.
// A pair counts the time between its two moments, across midnight too.
Calculo calcular(const Dados &d, const Ponto::Tolerancias &t, bool completo);

struct Opcoes {
    QDate de, ate;
    bool apenasTotais = false;
    bool completo = false;
};

// The printed report: the page header line with the name and the period,
// "Funcionário:" with the column heads, a block per day (left out with
// apenasTotais) and the totals with the signature line. Computed afresh
// each time it is built.
Relatorio relatorio(const Dados &d, const Opcoes &o, const Ponto::Tolerancias &t);

// The log text of a print.
QString textoLog(const QString &nome, const Opcoes &o);

} // namespace PontoRelatorio
