#pragma once

#include "platform/picture_box.h"

#include <cstdint>

#include <QString>

// The class version of the Code 39 drawer. Its state lives in the instance; it always
// prints the text under the bars, clears the box's drawing rather than its picture and
// leaves the symbol in the drawing, not in the picture. Small letters are refused.
// The box is sized 220 twips per character of the text, so short texts are clipped.
class Bar39 {
 public:
  // BarText with or without asterisks; zWithCheckSum adds the modulo-43 check character.
  // A character outside the set raises AppError with source "Bar 39" after the box was
  // cleared and before anything is drawn or sized.
  void Code39(PictureBox& zObj, std::int16_t zBarH, const QString& BarText, bool zWithCheckSum);

  // Drops the asterisks from the instance's text and checks every character against the set.
  bool CheckCode();

 private:
  void DrawBar39Symbols(PictureBox& box, int barHeightPx);

  QString text_;
  bool withCheck_ = false;
};
