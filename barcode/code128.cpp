/*
 * Draws a stand-alone Code 128 symbol. The box's picture is cleared and the box is sized from the
 * caption and the symbol count. The modules are drawn through a BarDrawing whose walk weighs a
 * code C switch after drawing it, and the drawing is then kept as the picture.
 */
#include "code128.h"

#include "bar_drawing.h"
#include "bar_errors.h"
#include "code128_symbols.h"
#include "platform/units.h"

#include <QColor>

namespace {

using barcode::kCode128Source;

constexpr int kTopRowPx = 10;
constexpr int kModulesPerSymbol = 11;

void DrawCode128Symbols(barcode::BarDrawing& drawing, const QString& text, bool hasCaption) {
  const barcode::Code128Walk walk = barcode::walkCode128(text);
  drawing.drawModules(barcode::code128Modules(walk));
  if (walk.error) throw *walk.error;
  if (hasCaption) {
    PictureBox& box = drawing.box();
    const double xPx = (drawing.columnCounter() + 20) / 2.0 - box.textWidthPx(text) / 2;
    barcode::printAt(box, xPx, drawing.barHeightPx() + 15, text);
  }
}

}  // namespace

void DrawCode128(PictureBox& zObj, std::int16_t zBarH, const QString& BarText, bool HasCaption) {
  zObj.clearPicture();

  const int barHeightPx = barcode::barHeightPx(zBarH, kCode128Source);
  zObj.setBackColor(QColor(255, 255, 255));
  zObj.setAutoRedraw(true);
  const double heightPx =
      HasCaption ? zObj.textHeightPx(BarText) + barHeightPx + 25 : barHeightPx + 20;
  barcode::setOuterHeightTwips(zObj, units::kTwipsPerPixel * heightPx, kCode128Source);
  // Room for start, check and stop beside the counted symbols, and a little white after.
  const int count = barcode::CountCode128Symbols(BarText);
  // Example: "AB" counts 2 symbols, so the width is 11 × 5 + 25 = 80 pixels.
  barcode::setOuterWidthTwips(zObj, units::kTwipsPerPixel * (kModulesPerSymbol * (count + 3) + 25),
                              kCode128Source);

  barcode::BarDrawing drawing(zObj, kTopRowPx, barHeightPx, 1);
  DrawCode128Symbols(drawing, BarText, HasCaption);
  // This line is not reached when the walk raised an error.
  zObj.takePicture();
}
