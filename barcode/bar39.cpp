/*
 * Draws a Code 39 symbol from the instance's state. Code39 stores the text and the check flag, and
 * CheckCode strips the asterisks. The box is then sized, and DrawBar39Symbols draws the modules
 * from column counter 1 and prints the caption under them.
 */
#include "bar39.h"

#include "bar_drawing.h"
#include "bar_errors.h"
#include "code39_symbols.h"
#include "platform/units.h"

#include <QColor>

namespace {

const QString kSource = QStringLiteral("Bar 39");
constexpr int kTopRowPx = 10;
constexpr int kWidthTwipsPerCharacter = 220;

}  // namespace

void Bar39::Code39(PictureBox& zObj, std::int16_t zBarH, const QString& BarText,
                   bool zWithCheckSum) {
  withCheck_ = zWithCheckSum;
  text_ = BarText;
  barcode::clearDrawing(zObj);
  // This runs before sizing, so the width and the caption use the text without asterisks.
  CheckCode();

  const int barHeightPx = barcode::barHeightPx(zBarH, kSource);
  zObj.setBackColor(QColor(255, 255, 255));
  zObj.setAutoRedraw(true);
  barcode::setOuterHeightTwips(
      zObj, units::kTwipsPerPixel * (zObj.textHeightPx(text_) + barHeightPx + 25), kSource);
  // Example: "ABC" gives 3 × 220 = 660 twips.
  barcode::setOuterWidthTwips(
      zObj, static_cast<double>(kWidthTwipsPerCharacter) * static_cast<double>(text_.size()),
      kSource);
  DrawBar39Symbols(zObj, barHeightPx);
}

bool Bar39::CheckCode() {
  text_ = barcode::stripCode39Asterisks(text_);
  return barcode::checkCode39Characters(text_);
}

void Bar39::DrawBar39Symbols(PictureBox& box, int barHeightPx) {
  barcode::BarDrawing drawing(box, kTopRowPx, barHeightPx, 1);
  drawing.drawModules(barcode::code39Modules(text_, withCheck_));
  const double xPx = (drawing.columnCounter() + 20) / 2.0 - box.textWidthPx(text_) / 2;
  barcode::printAt(box, xPx, barHeightPx + 15, text_);
}
