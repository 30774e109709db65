#include "code39.h"

#include "bar_drawing.h"
#include "bar_errors.h"
#include "code39_symbols.h"
#include "platform/units.h"

#include <QColor>

namespace {

const QString kSource = QStringLiteral("Bar 39");
constexpr int kTopRowPx = 10;
constexpr int kModulesPerCharacter = 12;
// The width counts 16 twips a module whatever the screen; the superseded carton layouts
// were placed with pictures of this size.
constexpr int kWidthTwipsPerModule = 16;

void DrawCode39Symbols(barcode::BarDrawing& drawing, const QString& cleaned, bool withCheck,
                       bool hasCaption) {
  drawing.drawModules(barcode::code39Modules(cleaned, withCheck));
  if (hasCaption) {
    PictureBox& box = drawing.box();
    const double xPx = (drawing.columnCounter() + 20) / 2.0 - box.textWidthPx(cleaned) / 2;
    barcode::printAt(box, xPx, drawing.barHeightPx() + 15, cleaned);
  }
}

}  // namespace

void DrawCode39(PictureBox& zObj, std::int16_t zBarH, const QString& BarText, bool zWithCheckSum,
                bool HasCaption) {
  zObj.clearPicture();
  const QString cleaned = barcode::CheckCode39(BarText);

  const int barHeightPx = barcode::barHeightPx(zBarH, kSource);
  zObj.setBackColor(QColor(255, 255, 255));
  zObj.setAutoRedraw(true);
  const double heightPx =
      HasCaption ? zObj.textHeightPx(cleaned) + barHeightPx + 25 : barHeightPx + 20;
  barcode::setOuterHeightTwips(zObj, units::kTwipsPerPixel * heightPx, kSource);
  // Start and stop, and the check character when asked, take a character's place each.
  const double characters = static_cast<double>(cleaned.size()) + (zWithCheckSum ? 3 : 2);
  barcode::setOuterWidthTwips(zObj, (characters * kModulesPerCharacter + 20) * kWidthTwipsPerModule,
                              kSource);

  barcode::BarDrawing drawing(zObj, kTopRowPx, barHeightPx, 1);
  DrawCode39Symbols(drawing, cleaned, zWithCheckSum, HasCaption);
  zObj.takePicture();
}
