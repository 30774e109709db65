#pragma once

#include "platform/picture_box.h"

#include <cstdint>

#include <QString>

// The class version of the Code 128 drawer. Its state lives in the instance; it always
// prints the text under the bars, clears the box's drawing rather than its picture and
// leaves the symbol in the drawing, not in the picture. The box is sized 220 twips per
// symbol character, start, check and stop included.
class Bar128 {
 public:
  // There is no check beforehand: a character outside the blank to "~" raises AppError with
  // source "Bar 128" when the drawing reaches it, and what was drawn before it stays.
  void Code128(PictureBox& zObj, std::int16_t zBarH, const QString& BarText);

 private:
  std::int16_t CountBar128Symbols() const;
  void DrawBar128Symbols(PictureBox& box, int barHeightPx);

  QString text_;
};
