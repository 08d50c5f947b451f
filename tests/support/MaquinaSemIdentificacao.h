#pragma once
// A machine without the system's id whose folder beside the companion
// programs can never be made (its root is a file), as the tests set it up:
// it has no identity every user of it shares. Restores the system's id files
// when it ends (the root is the test's, reset by its fixture).
#include "base/Caminhos.h"
#include "platform/Estacao.h"

#include <QFile>
#include <QString>

class MaquinaSemIdentificacao {
public:
    // `pasta`: a folder of the test's own.
    explicit MaquinaSemIdentificacao(const QString &pasta)
        : m_raiz(pasta + QStringLiteral("/C-sem-pasta"))
    {
        QFile f(m_raiz);
        if (f.open(QIODevice::WriteOnly))
            f.write("um arquivo, não uma pasta");
        Caminhos::definirRaizExterna(m_raiz);
        Estacao::definirArquivosIdMaquina({pasta + QStringLiteral("/sem-machine-id")});
    }
    ~MaquinaSemIdentificacao() { Estacao::definirArquivosIdMaquina({}); }
    MaquinaSemIdentificacao(const MaquinaSemIdentificacao &) = delete;
    MaquinaSemIdentificacao &operator=(const MaquinaSemIdentificacao &) = delete;

    QString raiz() const { return m_raiz; }
    // The machine's folder that cannot be made.
    QString pastaDaMaquina() const { return m_raiz + QStringLiteral("/Zentro"); }
    // What the refusals say.
    QString aviso() const
    {
        return QString::fromUtf8(
                   "Esta máquina não tem uma identificação que todos os seus usuários leiam: não há /etc/machine-id "
                   "e o arquivo %1 não pôde ser lido nem criado. Crie a pasta %2 com permissão de leitura e gravação "
                   "para todos os usuários desta máquina (ou crie /etc/machine-id, com \"sudo "
                   "systemd-machine-id-setup\") e tente de novo. Até lá, a impressora fiscal e a conversão em DAV não "
                   "podem ser usadas nesta máquina.")
            .arg(pastaDaMaquina() + QStringLiteral("/maquina.id"), pastaDaMaquina());
    }

private:
    QString m_raiz;
};
