#pragma once
// What the time-clock tests share: the clock set on a Thursday morning,
// tolerances of ten minutes (lateness) and five (extra time), employees who
// punch, and rows of PONTO written directly.
#include "ApoioFuncionarios.h"
#include "base/RelatorioPintura.h"
#include "staff/Ponto.h"
#include "staff/UnitCadPonto.h"
#include "staff/UnitRelPonto.h"

#include <QDateEdit>
#include <QPushButton>

class PontoTeste : public FuncionariosTeste {
protected:
    void SetUp() override
    {
        FuncionariosTeste::SetUp();
        Relogio::definir(QDateTime(kHoje, QTime(8, 0)));
        parametro(QStringLiteral("TOLERANCIA_ATRASO"), QTime(0, 10));
        parametro(QStringLiteral("TOLERANCIA_PONTO"), QTime(0, 5));
        parametro(QStringLiteral("PONTO_DEFINIDO"), QStringLiteral("S"));
    }
    void TearDown() override
    {
        Relogio::liberar();
        FuncionariosTeste::TearDown();
    }

    // An employee with a time-clock password and daily loads.
    qint64 empregado(const QString &nome, const QString &cpf, const QString &senha = QStringLiteral("abc"),
                     const QTime &cargaDia = QTime(8, 0), const QTime &cargaSabado = QTime(4, 0))
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF, SENHA_PONTO, SOLICITA_PONTO, TURNO_1_ENT, "
                                  "TURNO_1_SAI, TURNO_2_ENT, TURNO_2_SAI, CARGA_HORARIA_DIA, CARGA_HORARIA_SAB) "
                                  "VALUES (?, ?, ?, 'S', '08:00:00', '12:00:00', '13:00:00', '17:00:00', ?, ?) "
                                  "RETURNING ID_FUNCIONARIO"),
                   {nome, cpf, senha, cargaDia, cargaSabado})
            .toLongLong();
    }

    // An employee who punches every day and owes eight hours a day, with his
    // turns (none: an employee without turns).
    qint64 comTurnos(const QString &nome, const QList<std::pair<QTime, QTime>> &turnos,
                     const QString &cpf = QStringLiteral("000.000.000-00"), const QString &solicita = QStringLiteral("S"))
    {
        QString colunas, marcas;
        Valores v{nome, cpf, solicita};
        for (int t = 0; t < turnos.size(); ++t) {
            colunas += QStringLiteral(", TURNO_%1_ENT, TURNO_%1_SAI").arg(t + 1);
            marcas += QStringLiteral(", ?, ?");
            v << turnos[t].first << turnos[t].second;
        }
        return banco()
            .valor(QStringLiteral("INSERT INTO FUNCIONARIO (NOME, CPF, SENHA_PONTO, SOLICITA_PONTO, SOLICITA_PONTO_SAB, "
                                  "SOLICITA_PONTO_DOM, CARGA_HORARIA_DIA, CARGA_HORARIA_SAB, CARGA_HORARIA_DOM%1) "
                                  "VALUES (?, ?, 'abc', ?, 'S', 'S', '08:00:00', '08:00:00', '08:00:00'%2) "
                                  "RETURNING ID_FUNCIONARIO")
                       .arg(colunas, marcas),
                   v)
            .toLongLong();
    }

    // Runs `agir` on the punch screen the book opens through `abrir`; whether
    // it opened.
    static bool abrirMarcacao(const std::function<void()> &abrir, const std::function<void(TFrmCadPonto *)> &agir)
    {
        bool aberta = false;
        Telas::interceptar<TFrmCadPonto>([&](TFrmCadPonto *c) {
            aberta = true;
            c->setAttribute(Qt::WA_DontShowOnScreen);
            c->show();
            ativar(c);
            agir(c);
            return c->result();
        });
        abrir();
        Telas::liberar(typeid(TFrmCadPonto));
        return aberta;
    }

    // An open expected row.
    qint64 prevista(qint64 func, const QDate &dia, const QTime &hora, const char *tipo)
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO PONTO (ID_FUNCIONARIO, HORA_DEFINIDA, DATA_DEFINIDA, TIPO) VALUES "
                                  "(?, ?, ?, ?) RETURNING ID_PONTO"),
                   {QString::number(func), hora, dia, QString::fromLatin1(tipo)})
            .toLongLong();
    }
    // A punched row (MARCACAO_AUTO "N"), or a missed one with auto "S".
    qint64 marcada(qint64 func, const QDate &diaDef, const QTime &horaDef, const char *tipo, const QDate &dia,
                   const QTime &hora, const char *automatica = "N", const char *abonado = "N")
    {
        return banco()
            .valor(QStringLiteral("INSERT INTO PONTO (ID_FUNCIONARIO, HORA_DEFINIDA, DATA_DEFINIDA, TIPO, DATA, HORA, "
                                  "USUARIO, MARCACAO_AUTO, ABONADO) VALUES (?, ?, ?, ?, ?, ?, 'ADMIN', ?, ?) "
                                  "RETURNING ID_PONTO"),
                   {QString::number(func), horaDef, diaDef, QString::fromLatin1(tipo), dia, hora,
                    QString::fromLatin1(automatica), QString::fromLatin1(abonado)})
            .toLongLong();
    }
    // The exit of a turn that goes past midnight, as the daily preparation
    // writes it: expected on the day after the one it belongs to.
    qint64 noDiaSeguinte(qint64 id)
    {
        banco().executar(QStringLiteral("UPDATE PONTO SET DATA_PREVISTA = DATA_DEFINIDA + 1 WHERE ID_PONTO = ?"), {id});
        return id;
    }
    // A whole day as expected rows 08-12 / 13-17.
    QList<qint64> diaPrevisto(qint64 func, const QDate &dia)
    {
        return {prevista(func, dia, QTime(8, 0), "E"), prevista(func, dia, QTime(12, 0), "S"),
                prevista(func, dia, QTime(13, 0), "E"), prevista(func, dia, QTime(17, 0), "S")};
    }
    // The row with its expected day, as the book and the report read it.
    Linha ponto(qint64 id)
    {
        return banco().ler(Ponto::selectMarcacoes(Ponto::modoAtual()) + QStringLiteral(" WHERE P.ID_PONTO = ?"), {id});
    }
    qint64 linhasPonto() { return contar(QStringLiteral("SELECT COUNT(*) FROM PONTO")); }
    // The report of a period printed with its screen: every printed row,
    // free texts as they are and detail cells joined by "|" (empty: nothing
    // previewed).
    static QStringList imprimirPeriodo(TFrmRelPonto &rel, const QDate &de, const QDate &ate)
    {
        rel.dtInicio->setDate(de);
        rel.dtFim->setDate(ate);
        QStringList linhas;
        Telas::interceptar<TFrmVisualizaRelatorio>([&](TFrmVisualizaRelatorio *v) {
            for (const Relatorio::Banda &b : v->relatorio().bandas()) {
                QStringList c;
                for (const Relatorio::Celula &x : b.celulas)
                    c << x.texto;
                linhas << (b.tipo == Relatorio::TipoBanda::Texto ? b.texto : c.join(QLatin1Char('|')));
            }
            return int(QDialog::Accepted);
        });
        rel.btnImprimir->click();
        Telas::liberar(typeid(TFrmVisualizaRelatorio));
        return linhas;
    }

    static inline const QDate kHoje{2026, 12, 10}; // a Thursday
};
