#pragma once
// Scripted message boxes for tests: answers are queued, every box shown is
// recorded, and a box nobody expected fails the test.
#include "base/Mensagem.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

class MensagensRoteiro {
public:
    MensagensRoteiro();
    ~MensagensRoteiro();

    // The next box must have this text (empty: any text) and is answered with `resposta`.
    MensagensRoteiro &esperar(const QString &texto, Mensagem::Botao resposta = Mensagem::Ok);
    // The same, and the box's details (what it keeps behind "Mostrar Detalhes...")
    // must be these.
    MensagensRoteiro &esperar(const QString &texto, const QString &detalhes,
                              Mensagem::Botao resposta = Mensagem::Ok);
    // The same, and `enquanto` runs while the box is up (what another desk,
    // or a timer, does before the user answers).
    MensagensRoteiro &esperar(const QString &texto, Mensagem::Botao resposta, std::function<void()> enquanto);
    // Any number of boxes are accepted and answered with Ok / the default.
    void permitirQualquer(bool sim = true) { m_qualquer = sim; }

    const QList<Mensagem::Pedido> &mostradas() const { return m_mostradas; }
    QStringList textos() const;
    // Answers queued but never used.
    int pendentes() const { return int(m_fila.size()); }

private:
    struct Resposta {
        QString texto;
        Mensagem::Botao botao;
        std::optional<QString> detalhes;
        std::function<void()> enquanto = {};
    };
    QList<Resposta> m_fila;
    QList<Mensagem::Pedido> m_mostradas;
    bool m_qualquer = false;
};
