#pragma once
// Placing a window over the screen it belongs to (the modal-screen helper
// and the message boxes).
class QWidget;

namespace Telas {
// Moves a window so that it stands centred on `quem` (on its monitor's free
// area when `quem` is maximised; where the X server has it when `quem` is a
// shown borderless window), kept on that monitor when it fits.
void centrarSobre(QWidget *tela, const QWidget *quem);

// A window without a frame (a borderless screen) stands where the program put
// it, but under a window manager Qt may keep a stale place for it (the one the
// native window was created at, or the screen's corner, reaching the widget's
// own place too); what opens over it (a combo's list, a message box) would
// open there. Puts Qt's place back on where the X server has the window
// (elsewhere, on the widget's place).
void acertarPosicaoNativa(QWidget *janela);
} // namespace Telas
