#pragma once
// The windows the main window opens: the printer-parameter window and the four margin
// windows, registered by name by the settings windows' own library.

#include "settings_ui/janelas_configuracao.h"

#include <QString>

// The margin window of a label kind; empty for an unknown kind.
QString janela_de_calibragem(const QString& tipo);
