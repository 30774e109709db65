#pragma once
// The counts the raw label jobs take from the size grid's quantity cells.

#include <QString>

#include <optional>

// A cell's text, blanks around it removed, as a whole number from `minimo` to `maximo`;
// nothing when it is blank, not a number (a decimal comma allowed), not whole, or outside.
std::optional<int> quantidade_inteira(const QString& celula, int minimo, int maximo);
