#pragma once
// Bulk changes of the main window's panels: emptying the product and carton fields, and
// switching the size grid between its sizes and a single quantity box captioned "Qte".

#include "janela_antiga.h"

// Empties the product fields, quantity boxes 3 and 2 and the carton fields; the other
// quantity boxes, the totals, the lists and the size captions keep what they hold.
void limpa_objetos(JanelaAntiga& j);

// The "Qte" view (quantity box 8 under the caption "Qte", the other first-row cells, the
// printer caption and "Promoção" hidden) when `ver_quantidade`, else the grid view (all of
// them shown, caption "40").
void alterna_grade_qte(JanelaAntiga& j, bool ver_quantidade);
