#pragma once
// What a subsystem hands the main window at start-up: its ribbon commands (by
// the handler's name), the work it adds to the window's timers and the
// screens the window's background opens. The window implements it; each
// subsystem offers `registrarComandos(RegistroComandos &)` in its own
// Comandos.h and never reaches the window otherwise.
#include <QString>
#include <functional>

class RegistroComandos {
public:
    virtual ~RegistroComandos() = default;

    // Connects a ribbon command by its handler's name and enables its button
    // (rights permitting). An unknown name raises ErroSistema.
    virtual void registrarComando(const QString &nomeHandler, std::function<void()> acao) = 0;

    // Work of the one-second timer, from the window's creation (also while
    // the login is open), and of the one-minute timer once a user is in.
    virtual void adicionarTarefaTimer1(std::function<void()> tarefa) = 0;
    virtual void adicionarTarefaTimer2(std::function<void()> tarefa) = 0;
    // Work of the one-second timer that runs only while a user is logged in
    // (housekeeping that signs its rows with the user). Each login makes the
    // work anew with `criar`: what it remembers (the day it has done) is of
    // that session and its database, never of the one before.
    using CriarTarefa = std::function<std::function<void()>()>;
    virtual void adicionarTarefaDoDia(CriarTarefa criar) = 0;

    // Screens the window itself opens (its background, the restaurant
    // terminal's start, the fiscal command); while one is not set its control
    // does nothing and is disabled.
    enum class Abertura {
        ConsumoRestaurante, // consumption of open stays on a "RESTA" workstation
        CentralUH,          // the room map
        RotinasFiscais,     // fiscal routines (UTILIZA_FISCAL not "S")
        Chat,               // the chat, closing the new-message notice
    };
    virtual void definirAbertura(Abertura qual, std::function<void()> acao) = 0;
};
