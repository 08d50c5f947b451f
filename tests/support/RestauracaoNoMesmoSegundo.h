#pragma once
// A restore held open while another runs: the engine's tool, and once the
// tool has written the first restore's database (before the restore checks
// it and puts it in place), a second restore of the same database with the
// same moment, so the same new name.
#include "base/Erros.h"
#include "core/UnitBackup.h"
#include "platform/Backup.h"

#include <QDateTime>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

class ServicoComSegundaRestauracao : public Backup::Servico {
public:
    void backup(const QString &banco, const QString &arquivo, const Backup::Credenciais &c,
                const Backup::Saida &saida) override
    {
        m_gbak.backup(banco, arquivo, c, saida);
    }
    void restaurar(const QString &arquivo, const QString &banco, const Backup::Credenciais &c,
                   const Backup::Saida &saida) override
    {
        m_gbak.restaurar(arquivo, banco, c, saida);
        if (auto segunda = std::exchange(m_segunda, nullptr))
            segunda(banco);
    }
    // What runs once, after the first restore's tool wrote `banco`.
    std::function<void(const QString &banco)> m_segunda;

private:
    Backup::ServicoGbak m_gbak;
};

// Installs the service: the restore of `arquivo` into `destino` at `momento`
// runs a second one just like it while the first one's database is written.
// The second must be refused, the name being taken, and leave the first
// one's database where it is. The caller then runs the first.
inline void segundaRestauracaoNoMesmoSegundo(const QString &arquivo, const QString &destino,
                                              const QDateTime &momento)
{
    const QString recusa = BackupRegras::kMsgRestauracaoFalhou + QStringLiteral("\n\nO banco de destino já existe:\n")
        + BackupRegras::caminhoNovo(BackupRegras::destinoRestauracao(destino), momento);
    auto servico = std::make_unique<ServicoComSegundaRestauracao>();
    servico->m_segunda = [=](const QString &novo) {
        ASSERT_TRUE(QFile::exists(novo.section(QLatin1Char(':'), -1)));
        try {
            BackupRegras::restaurar(arquivo, destino, {}, momento);
            ADD_FAILURE() << "a segunda restauração no mesmo segundo devia ser recusada";
        } catch (const ErroSistema &e) {
            EXPECT_EQ(e.texto().toStdString(), recusa.toStdString());
        }
        // The first one's database is still there, whole, for the first to go on.
        EXPECT_TRUE(QFile::exists(novo.section(QLatin1Char(':'), -1)));
    };
    Backup::definirServico(std::move(servico));
}
