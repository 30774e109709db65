/*
 * Holds the drawing steps the drawers share. BarDrawing turns a module string into one-pixel
 * vertical lines. Each size setter checks its twips, then changes one dimension of the box and
 * keeps the other.
 */
#include "bar_drawing.h"

#include "bar_errors.h"
#include "platform/units.h"

#include <cmath>

#include <QColor>

namespace barcode {
namespace {

int checkedTwips(double twips, const QString& source) {
  if (!std::isfinite(twips) || twips < 0 || twips > kMaxOuterTwips) throw invalidSizeError(source);
  // Rounds to the nearest twip, with halves going away from zero: 12.5 becomes 13.
  return static_cast<int>(std::lround(twips));
}

}  // namespace

void BarDrawing::drawModules(const QString& modules, int extraHeightPx) {
  const int bottomRowPx = topRowPx_ + barHeightPx_ + extraHeightPx;
  for (const QChar module : modules) {
    // The counter is incremented before drawing, so a counter started at 1 puts the first module
    // in column 12.
    ++columnCounter_;
    const int columnPx = kColumnOffsetPx + columnCounter_;
    // Any character other than "1" is drawn white.
    const QColor color = module == u'1' ? QColor(0, 0, 0) : QColor(255, 255, 255);
    box_.drawLine(columnPx, topRowPx_, columnPx, bottomRowPx, color);
  }
}

void setOuterHeightTwips(PictureBox& box, double heightTwips, const QString& source) {
  box.setOuterSizeTwips(box.outerWidthTwips(), checkedTwips(heightTwips, source));
}

void setOuterWidthTwips(PictureBox& box, double widthTwips, const QString& source) {
  box.setOuterSizeTwips(checkedTwips(widthTwips, source), box.outerHeightTwips());
}

void printAt(PictureBox& box, double xPx, double yPx, const QString& text) {
  box.setCurrentX(xPx);
  box.setCurrentY(yPx);
  box.print(text);
}

void clearDrawing(PictureBox& box) {
  // This is the erasing step; the colour stays as it was.
  box.setBackColor(box.backColor());
  box.setCurrentX(0);
  box.setCurrentY(0);
}

}  // namespace barcode
