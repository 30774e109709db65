#pragma once
// The description split of the earlier box-front layouts: cut where the text first reaches
// the line width, moved back to the last blank before that point.

#include "labels/desenho_etiqueta.h"

#include <QString>

// A text no wider than `limiteMm` stays whole on line 1. Otherwise the first n characters
// that measure `limiteMm` or more end line 1, or, when a blank lies at or before character n,
// the characters up to the last such blank do; line 2 is the rest, unmeasured. Measured in
// the printer's font as it stands; nothing is trimmed.
LinhasDescricao corta_no_branco(const QString& descricao, double limiteMm);
