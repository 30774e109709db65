#pragma once
// What every drawer does to its picture box: size it in twips, draw one pixel column per
// module, print a caption.

#include "platform/picture_box.h"
#include "platform/units.h"

#include <QString>

namespace barcode {

// The working state of one drawing. The drawers count modules from a starting value of
// their own, and module n of the count lies in pixel column 10 + n.
class BarDrawing {
 public:
  static constexpr int kColumnOffsetPx = 10;

  BarDrawing(PictureBox& box, int topRowPx, int barHeightPx, int columnCounter)
      : box_(box), topRowPx_(topRowPx), barHeightPx_(barHeightPx), columnCounter_(columnCounter) {}

  // Draws a module string, "1" black and "0" white (white is drawn too, over the white
  // background), each bar from the top row down `barHeightPx + extraHeightPx` rows.
  void drawModules(const QString& modules, int extraHeightPx = 0);

  int columnCounter() const { return columnCounter_; }
  int barHeightPx() const { return barHeightPx_; }
  PictureBox& box() { return box_; }

 private:
  PictureBox& box_;
  int topRowPx_;
  int barHeightPx_;
  int columnCounter_;
};

// Wider than any picture box the drawers make for a sensible text, and small enough that
// the picture always fits in memory.
inline constexpr double kMaxOuterTwips = 32767.0 * units::kTwipsPerPixel;

// Sizes the box. A size that is negative, not a number or larger than a picture can be is
// refused with an error instead of making a picture nobody could hold.
void setOuterHeightTwips(PictureBox& box, double heightTwips, const QString& source);
void setOuterWidthTwips(PictureBox& box, double widthTwips, const QString& source);

// Prints text with its top-left corner at (xPx, yPx), in the box's own font and colour.
void printAt(PictureBox& box, double xPx, double yPx, const QString& text);

// Erases the drawing and brings the current position back to the top left.
void clearDrawing(PictureBox& box);

}  // namespace barcode
