/*
 * Replaces the message-box handler with one that records every box shown and answers from a queue,
 * in order. The esperar overloads fill that queue and return the object, so calls chain. A queued
 * answer checks the box's text and details and may run a callback before it answers. A box with
 * nothing queued fails the test unless permitirQualquer was called. The destructor restores the
 * handler.
 */
#include "support/MensagensRoteiro.h"

#include <gtest/gtest.h>

MensagensRoteiro::MensagensRoteiro()
{
    Mensagem::definirManipulador([this](const Mensagem::Pedido &p) {
        m_mostradas.append(p);
        if (!m_fila.isEmpty()) {
            const Resposta r = m_fila.takeFirst();
            // An empty queued text accepts any text.
            if (!r.texto.isEmpty())
                EXPECT_EQ(p.texto.toStdString(), r.texto.toStdString()) << "mensagem diferente da esperada";
            if (r.detalhes)
                EXPECT_EQ(p.detalhes.toStdString(), r.detalhes->toStdString())
                    << "detalhes diferentes dos esperados em: " << p.texto.toStdString();
            if (r.enquanto)
                r.enquanto();
            return r.botao;
        }
        if (!m_qualquer)
            ADD_FAILURE() << "mensagem inesperada: [" << p.titulo.toStdString() << "] " << p.texto.toStdString()
                          << (p.detalhes.isEmpty() ? std::string() : " | detalhes: " + p.detalhes.toStdString());
        // An unscripted box gets its default button, else Ok when offered, else Nao; for example,
        // a Yes/No box with no default gets Nao.
        if (p.padrao != Mensagem::Nenhum)
            return p.padrao;
        return (p.botoes & Mensagem::Ok) ? Mensagem::Ok : Mensagem::Nao;
    });
}

MensagensRoteiro::~MensagensRoteiro()
{
    Mensagem::restaurarManipulador();
    // Leftover answers are reported only when the test has not already failed.
    if (!m_fila.isEmpty() && !::testing::Test::HasFailure())
        ADD_FAILURE() << m_fila.size() << " mensagem(ns) esperada(s) não mostrada(s), a primeira: "
                      << m_fila.first().texto.toStdString();
}

MensagensRoteiro &MensagensRoteiro::esperar(const QString &texto, Mensagem::Botao resposta)
{
    m_fila.append({texto, resposta, std::nullopt});
    return *this;
}

MensagensRoteiro &MensagensRoteiro::esperar(const QString &texto, const QString &detalhes, Mensagem::Botao resposta)
{
    m_fila.append({texto, resposta, detalhes});
    return *this;
}

MensagensRoteiro &MensagensRoteiro::esperar(const QString &texto, Mensagem::Botao resposta, std::function<void()> enquanto)
{
    m_fila.append({texto, resposta, std::nullopt, std::move(enquanto)});
    return *this;
}

QStringList MensagensRoteiro::textos() const
{
    QStringList l;
    for (const auto &p : m_mostradas)
        l.append(p.texto);
    return l;
}
