#pragma once
// Placing a window over the screen it belongs to (the modal-screen helper
// and the message boxes).
class QWidget;

namespace Telas {
// Moves a window so that it stands centred on `quem` (on its monitor's free
// area when `quem` is maximised), kept on that monitor when it fits.
void centrarSobre(QWidget *tela, const QWidget *quem);
} // namespace Telas
