#pragma once
// EAN-13 and EAN-8 symbols drawn one pixel per module into a picture box, whose picture
// the caller paints onto the label.

#include "platform/picture_box.h"

#include <cstdint>

#include <QString>

// The width factor of every EAN-13 picture; start-up reads it from the settings.
extern float fator_correcao;  // 1.1 until start-up reads the settings
// Puts the width factor back to 1.1, as at program start.
void reinicia_fator_correcao();

// Whether DrawEAN13 at the width factor `fator` draws a 12-digit code whole: the factor is
// finite and positive, the picture can be made, and its columns hold every one of the 95
// modules. Below about 0.86 the last bars fall outside the picture and the code is unreadable.
bool ean13_cabe_inteiro(float fator);

// The EAN-13 check digit of the first 12 characters as " 7": a blank and the digit.
// Callers trim it. A character that is not a digit, or is missing, counts as 0.
QString digito_ean13(const QString& codigo);

// BarText: the 12 digits without the check digit, which the drawer computes.
// zBarH: bars are 10 x zBarH pixels high. HasCaption: print the digits under the bars.
// A bad text raises AppError with source "EAN-13"; the box is then left with no picture.
void DrawEAN13(PictureBox& zObj, std::int16_t zBarH, const QString& BarText, bool HasCaption);

// BarText: the 7 digits without the check digit. Errors have the source "EAN-8".
void DrawEAN8(PictureBox& zObj, std::int16_t zBarH, const QString& BarText, bool HasCaption);
