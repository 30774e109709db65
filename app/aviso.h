#pragma once
// The main window's message boxes. They go through here so a field move that was pending
// when a box came up can be dropped: the box takes that keystroke, as it always did.

#include "platform/messages.h"

MsgResult avisa(const QString& texto, MsgButtons botoes = MsgButtons::Ok,
                MsgIcon icone = MsgIcon::None, const QString& titulo = kDefaultMessageTitle);

// How many boxes `avisa` has shown since the program started.
int avisos_mostrados();
