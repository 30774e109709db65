#pragma once
// A text placed on the current printer page at a row and a column: left-aligned at the
// column, centred on it or right-aligned to it, in a font, size and style of the caller's.

#include <QString>

#include <cstdint>

// Posicao: 0 left, 1 centred, any other value right. The alignment measures the text without
// its leading and trailing blanks and prints it as passed. Positions are in the printer's
// scale. The font stays set on the printer afterwards.
//
// Before drawing it lets the pending events run, all but the operator's input, which waits
// until the print routine is over: a click could otherwise start a second print into the
// document that is open. A step that fails (no printer) is skipped without a message.
void imp_2linha(float linha, float coluna, const QString& texto, std::int16_t Posicao,
                const QString& FONTE, float Tamanho, bool Negrito, bool italico, bool Sublinhado);
