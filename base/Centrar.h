#pragma once
// Placing a window over the screen it belongs to (the modal-screen helper
// and the message boxes).
class QWidget;

namespace Telas {
// Moves a window so that it stands centred on `quem` (on its monitor's free
// area when `quem` is maximised), kept on that monitor when it fits.
void centrarSobre(QWidget *tela, const QWidget *quem);

// A window without a frame (a borderless screen) stands where its widget
// says, but under a window manager the system may keep the place the native
// window was created at (the screen's corner) as where it is; what opens over
// it (a combo's list) would open there. Puts that place back on the widget's.
void acertarPosicaoNativa(QWidget *janela);
} // namespace Telas
