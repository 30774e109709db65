#pragma once
// Code 128 symbols drawn one pixel per module into a picture box: characters in code set B,
// a final run of four or more digits in code set C.

#include "platform/picture_box.h"

#include <cstdint>

#include <QString>

// BarText: characters from the blank to "~". zBarH: bars are 10 x zBarH pixels high.
// HasCaption: print the text centred under the bars.
// A character outside that range raises AppError with source "Bar 128" when the drawing
// reaches it; what was drawn before it stays in the box's drawing and the box has no picture.
void DrawCode128(PictureBox& zObj, std::int16_t zBarH, const QString& BarText, bool HasCaption);
