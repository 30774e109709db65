#pragma once
// Earlier product-panel fills of the main window: the line of List1 at the index of the
// product chosen in cmb_referencia copied into the product panel, and the completion of a
// 12-digit EAN-13 with its check digit.

#include "janela_antiga.h"

// A box-front product line of exactly 9 fields (banner "M") or of 11 fields or more (banner in
// field 10): banner, price for banner "M" (emptied for any other banner), code, colour,
// description, week; subsegment and quantity box 0 emptied, box 1 set to "1".
void carrega_grade(JanelaAntiga& j);
// The earliest fill, from a line of 7 fields or more: code, colour, description and week;
// quantity boxes 0 and 1 emptied; banner, price and subsegment left as they were.
void oldcarrega_grade(JanelaAntiga& j);
// An older accessory line of 8 fields or more: the fields into the panel, the quantity into
// box 3, the price from field 8 (emptied on a line of 8 fields), colour and description without
// accents, and the EAN completed by AJUSTA_EAN.
void carrega_gradeAcessorio(JanelaAntiga& j);
// Appends the check digit to a txtean13 of exactly 12 characters (blanks counting) that is not
// blank; any other text stays as it is.
void AJUSTA_EAN(JanelaAntiga& j);
// The same completion on any text.
void completa_ean13(QString& ean);

// Each fill changes nothing, and says so, when no product is chosen or the chosen product's
// line lacks a field it reads.
