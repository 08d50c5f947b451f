#include "base/FalhaRepetida.h"

#include "base/Erros.h"

#include <QRegularExpression>

namespace {

// The engine's words without the values they name: a key value, a
// transaction number, a line of a trigger.
QString semValores(QString t)
{
    static const QRegularExpression aspas(QStringLiteral("'[^']*'"));
    static const QRegularExpression numeros(QStringLiteral("\\d+"));
    t.replace(aspas, QStringLiteral("'?'"));
    t.replace(numeros, QStringLiteral("#"));
    return t;
}

} // namespace

void FalhaRepetida::falhou(const std::exception_ptr &e)
{
    const QString t = tipo(e);
    if (m_contados.contains(t) || (m_erro && t == m_tipoErro))
        return;
    m_erro = e;
    m_tipoErro = t;
}

void FalhaRepetida::terminou()
{
    m_erro = nullptr;
    m_tipoErro.clear();
    m_contados.clear();
}

std::exception_ptr FalhaRepetida::erroNovo()
{
    std::exception_ptr e;
    std::swap(e, m_erro);
    if (e)
        m_contados.insert(m_tipoErro);
    return e;
}

QString FalhaRepetida::tipo(const std::exception_ptr &e)
{
    try {
        std::rethrow_exception(e);
    } catch (const ErroBanco &x) {
        // A row held, a conflict or a lost connection read the same each
        // time (the engine's words carry transaction numbers); any other
        // error is told apart by its engine's words as well.
        if (x.bloqueioExpirado() || x.conflito() || x.conexaoPerdida())
            return textoParaUsuario(x);
        return semValores(textoParaUsuario(x) + QLatin1Char('\n') + detalheParaUsuario(x));
    } catch (const ErroSistema &x) {
        return semValores(x.texto());
    } catch (const std::exception &x) {
        return semValores(QString::fromUtf8(x.what()));
    } catch (...) {
        return QString();
    }
}
