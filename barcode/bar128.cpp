/*
 * Draws a Code 128 symbol for the instance's text. Code128 stores the text, resets the drawing
 * position and sizes the box from the caption height and the symbol count. DrawBar128Symbols then
 * walks the text, weighing the code C switch before drawing it, and prints the caption centred
 * below.
 */
#include "bar128.h"

#include "bar_drawing.h"
#include "bar_errors.h"
#include "code128_symbols.h"
#include "platform/units.h"

#include <limits>

#include <QColor>

namespace {

using barcode::kCode128Source;

constexpr int kTopRowPx = 10;
// 20 twips a module, 11 modules a symbol character.
constexpr int kWidthTwipsPerSymbol = 220;

}  // namespace

void Bar128::Code128(PictureBox& zObj, std::int16_t zBarH, const QString& BarText) {
  // This is set first because CountBar128Symbols and the drawing read text_, not the argument.
  text_ = BarText;
  barcode::clearDrawing(zObj);

  const int barHeightPx = barcode::barHeightPx(zBarH, kCode128Source);
  zObj.setBackColor(QColor(255, 255, 255));
  zObj.setAutoRedraw(true);
  barcode::setOuterHeightTwips(
      zObj, units::kTwipsPerPixel * (zObj.textHeightPx(text_) + barHeightPx + 25), kCode128Source);
  // Example: "AB" counts 2 symbols, plus 3, so the width is 5 × 220 = 1100 twips.
  barcode::setOuterWidthTwips(zObj, kWidthTwipsPerSymbol * CountBar128Symbols(), kCode128Source);
  DrawBar128Symbols(zObj, barHeightPx);
}

std::int16_t Bar128::CountBar128Symbols() const {
  // Start, check and stop beside the symbols of the text.
  const int n = barcode::CountCode128Symbols(text_) + 3;
  if (n > std::numeric_limits<std::int16_t>::max()) throw barcode::overflowError(kCode128Source);
  return static_cast<std::int16_t>(n);
}

void Bar128::DrawBar128Symbols(PictureBox& box, int barHeightPx) {
  const barcode::Code128Walk walk =
      barcode::walkCode128(text_, barcode::SwitchWeighing::BeforeDrawing);
  barcode::BarDrawing drawing(box, kTopRowPx, barHeightPx, 1);
  drawing.drawModules(barcode::code128Modules(walk));
  // This is thrown only after the partial modules are drawn, so the box keeps them, with no stop
  // pattern.
  if (walk.error) throw *walk.error;
  const double xPx = (drawing.columnCounter() + 20) / 2.0 - box.textWidthPx(text_) / 2;
  barcode::printAt(box, xPx, barHeightPx + 15, text_);
}
