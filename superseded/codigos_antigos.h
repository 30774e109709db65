#pragma once
// Earlier lookups of the current product's codes in the window's order list.

#include "janela_antiga.h"

#include <QString>

#include <cstdint>

// The four selection texts of a fixed-column line, compared trimmed with columns 18 to 27,
// 30 to 39, 45 to 54 and 65 to 66.
struct SelecaoCodBar {
  QString colunas18a27;
  QString colunas30a39;
  QString colunas45a54;
  QString colunas65a66;
};

// Columns 1 to 14 of the first List1 line that fits the selection and the colour of txtcor
// and whose columns 15 to 16 hold V_NUMBER; else of the last fitting "UN" line; else empty.
// A fitting line whose size is neither "UN" nor a whole number is passed over.
QString ret_codbar(const JanelaAntiga& j, const SelecaoCodBar& selecao, std::int16_t V_NUMBER);

// lblbarra and lblmaster from the first List1 line of the current accessory (the first 7
// characters of field 7 trimmed, as the live lookup takes them, field 3 and field 1 equal to
// txtcodigo, txtdescricao and txtcor, all trimmed); a 12-digit lblbarra gets its check digit. Both
// empty when no line fits; lines of fewer than 8 fields are passed over.
void ret_codcomplementoAcessorio(JanelaAntiga& j);
