/*
 * Provides the main window's progress gauge for the integration jobs and a guard that disables a
 * screen's controls during a run and restores them afterwards. Two helpers rethrow a database
 * error with a message for the user. Two more bring a generator up to the highest stored key or
 * set it exactly.
 */
#include "integration/Andamento.h"
#include "base/Erros.h"
#include "base/UnitDM.h"

namespace Integracao {

void AndamentoJanela::mostrar(int maximo)
{
    if (!m_progresso)
        m_progresso.emplace(maximo);
    else {
        // A new phase: the gauge starts again at 0.
        m_progresso.reset();
        m_progresso.emplace(maximo);
    }
}

void AndamentoJanela::avancar()
{
    if (m_progresso)
        m_progresso->avancar(1);
}

void AndamentoJanela::esconder() { m_progresso.reset(); }

FerramentaEmCurso::FerramentaEmCurso(bool &emCurso, std::initializer_list<QWidget *> controles)
    : m_emCurso(emCurso)
{
    m_emCurso = true;
    for (QWidget *w : controles) {
        m_controles.append(w);
        // Records whether the widget was disabled on its own before the run, so the destructor
        // restores that state. A null entry is recorded as false.
        m_habilitados.append(w && !w->testAttribute(Qt::WA_ForceDisabled));
        if (w)
            w->setEnabled(false);
    }
}

FerramentaEmCurso::~FerramentaEmCurso()
{
    // The controls are QPointers, so a widget destroyed during the run becomes null and is
    // skipped.
    for (int i = 0; i < m_controles.size(); ++i)
        if (m_controles[i])
            m_controles[i]->setEnabled(m_habilitados[i]);
    m_emCurso = false;
}

void linhaRecusada(const QString &linha, const ErroBanco &e)
{
    throw ErroBanco(QStringLiteral("O banco de dados recusou %1. Nada foi alterado.\n\n%2")
                        .arg(linha, textoParaUsuario(e)),
                    e.codigo(), detalheParaUsuario(e));
}

void bancoInacessivel(const QString &nomeBanco, const ErroBanco &e)
{
    throw ErroBanco(QStringLiteral("Não foi possível abrir o banco de dados do %1. Nada foi alterado.\n\n%2")
                        .arg(nomeBanco, textoParaUsuario(e)),
                    e.codigo(), detalheParaUsuario(e));
}

void geradorNoMaior(ConexaoBanco &c, const QString &gerador, const QString &tabela, const QString &coluna)
{
    // COALESCE makes an empty table count as 0. For example, with a highest key of 120 and the
    // generator at 100, the generator is set to 120; with the generator at 150, it stays at 150.
    const qint64 maior = c.valor(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(coluna, tabela)).toLongLong();
    const qint64 atual = c.gerador(gerador, 0);
    if (maior > atual)
        definirGerador(c, gerador, maior);
}

void definirGerador(ConexaoBanco &c, const QString &gerador, qint64 valor)
{
    c.executar(QStringLiteral("SET GENERATOR %1 TO %2").arg(gerador).arg(valor));
}

} // namespace Integracao
