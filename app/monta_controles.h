#pragma once

#include "controles.h"

#include <functional>

class QWidget;

// Outer size of the main window in twips; the client area is that less a standard frame.
inline constexpr int kLarguraJanelaTwips = 11250;
inline constexpr int kAlturaJanelaTwips = 10065;

// Creates every control of the main window on `janela`, at its place in twips (15 per
// pixel), with its design captions, locks and visibility. `aoAbrirImpressoras` runs each time
// the operator opens the printer list CMBPRINTER, before it drops down.
Controles monta_controles(QWidget* janela, std::function<void()> aoAbrirImpressoras = {});
