#pragma once
// The fixture of the server tests on table accounts: the server's database
// (EstacoesServidor) with a logged desk, tables 1 to 4, the attendant 1,
// a service fee of 10 %, no fiscal hand-over, and an open shift on request.
#include "EstacoesServidor.h"
#include "base/Parametros.h"
#include "base/Relogio.h"
#include "base/Sessao.h"
#include "restaurant/Mesas.h"

inline const QString kIpContasMesas = QStringLiteral("192.168.0.10");

class ContasMesasServidor : public EstacoesServidor {
protected:
    void SetUp() override
    {
        EstacoesServidor::SetUp();
        if (semServidor())
            return;
        Sessao::reiniciar();
        Sessao &s = Sessao::atual();
        s.login = QStringLiteral("ADMIN");
        s.idUsuario = 1;
        s.AuxNomePC = QStringLiteral("SERVIDOR");
        for (int i = 1; i <= 4; ++i)
            banco().executar(QStringLiteral("INSERT INTO MESA (DESCRICAO) VALUES (?)"), {QStringLiteral("MESA %1").arg(i)});
        banco().executar(QStringLiteral("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, CPF, COD_FUNCIONARIO, DEMITIDO) "
                                        "VALUES (1, 'ANA PAULA SOUZA', '111.111.111-11', '0007', 'N')"));
        banco().executar(QStringLiteral("UPDATE PARAMETROS SET TAXA_ATEND = 10, UTILIZA_FISCAL = 'N', "
                                        "FECHAR_CAIXA_OUTRO_PC = 'N'"));
        tParametros().recarregar();
    }
    void TearDown() override
    {
        Relogio::liberar();
        tParametros().definir(Linha());
        Sessao::reiniciar();
        EstacoesServidor::TearDown();
    }

    const Mesas::Textos t = Mesas::Textos::de(false);
    const Dinheiro taxa = Dinheiro::deReais(10);

    // An open shift holding this much cash and nothing else.
    void abrirTurno(const QString &dinheiro)
    {
        banco().executar(QStringLiteral("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, ATUAL, VALOR_ABERT, IP) "
                                        "VALUES (CURRENT_DATE, CURRENT_TIME, 'ADMIN', ?, ?, ?)"),
                         {dinheiro, dinheiro, kIpContasMesas});
    }
    Dinheiro caixa()
    {
        return banco().ler(QStringLiteral("SELECT ATUAL FROM CAIXA WHERE DATA_FECHA IS NULL")).dinheiro(QStringLiteral("ATUAL"));
    }
};
