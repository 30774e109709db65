#pragma once
// Code 39 symbols drawn one pixel per module into a picture box, whose picture the caller
// paints onto the label.

#include "platform/picture_box.h"

#include <cstdint>

#include <QString>

// BarText: the text, with or without surrounding asterisks; small letters are drawn as
// capitals. zBarH: bars are 10 x zBarH pixels high. HasCaption: print the text centred
// under the bars. zWithCheckSum: add the modulo-43 check character.
// A character outside the Code 39 set raises AppError with source "Bar 39" before anything
// is drawn; the box is then left with no picture.
void DrawCode39(PictureBox& zObj, std::int16_t zBarH, const QString& BarText, bool zWithCheckSum,
                bool HasCaption);
