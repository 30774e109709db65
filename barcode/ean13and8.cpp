#include "ean13and8.h"

#include "bar_drawing.h"
#include "bar_errors.h"
#include "ean_symbols.h"
#include "platform/units.h"

#include <QColor>

#include <cmath>

namespace {
constexpr float kFatorCorrecaoPadrao = 1.1f;
}  // namespace

float fator_correcao = kFatorCorrecaoPadrao;

void reinicia_fator_correcao() { fator_correcao = kFatorCorrecaoPadrao; }

namespace {

using barcode::BarDrawing;
using barcode::EanPattern;

const QString kEan13Source = QStringLiteral("EAN-13");
const QString kEan8Source = QStringLiteral("EAN-8");

// The size the box takes before the text is checked; a failed check leaves it so.
constexpr int kEan13IdleWidthTwips = 5655;
constexpr int kEan13IdleHeightTwips = 2340;
// The EAN-13 picture is drawn a tenth shorter than the others; the labels were laid out so.
constexpr double kEan13HeightFactor = 0.9;
constexpr int kGuardExtraPx = 5;
constexpr int kWidthTwipsPerDigit = 8 * 20;  // 8 modules of 20 twips, before the factor
// The digits DrawEAN13 is given by the labels, and the modules of their symbol: guards
// 3 + 5 + 3 and twelve digits of 7.
constexpr int kEan13Digits = 12;
constexpr int kEan13Modules = 95;

double ean13WidthTwips(float factor, qsizetype digits) {
  return factor * static_cast<float>(digits * kWidthTwipsPerDigit);
}

void DrawEANPattern(BarDrawing& drawing, const EanPattern& pattern) {
  drawing.drawModules(pattern.modules, pattern.guard ? kGuardExtraPx : 0);
}

void DrawEAN13Symbols(BarDrawing& drawing, const QString& text, bool hasCaption) {
  for (const EanPattern& p : barcode::ean13Patterns(text)) DrawEANPattern(drawing, p);
  if (hasCaption) {
    // The leading digit is not printed: it has no bars of its own.
    const int captionRowPx = drawing.barHeightPx() + 10;
    barcode::printAt(drawing.box(), 23, captionRowPx, text.mid(1, 6));
    barcode::printAt(drawing.box(), 68, captionRowPx,
                     text.mid(7, 5) + QString::number(barcode::ean13CheckDigit(text)));
  }
}

void DrawEAN8Symbols(BarDrawing& drawing, const QString& text, bool hasCaption) {
  for (const EanPattern& p : barcode::ean8Patterns(text)) DrawEANPattern(drawing, p);
  if (hasCaption) {
    const int captionRowPx = drawing.barHeightPx() + 10;
    barcode::printAt(drawing.box(), 23, captionRowPx, text.mid(0, 4));
    barcode::printAt(drawing.box(), 53, captionRowPx,
                     text.mid(4, 3) + QString::number(barcode::ean8CheckDigit(text)));
  }
}

// The box's height in twips for bars and, when asked, a caption line under them.
double heightTwips(const PictureBox& box, int barHeightPx, bool hasCaption, const QString& text) {
  if (hasCaption) return units::kTwipsPerPixel * (box.textHeightPx(text) + barHeightPx + 25);
  return units::kTwipsPerPixel * (barHeightPx + 20);
}

void prepareBox(PictureBox& box) {
  box.setBackColor(QColor(255, 255, 255));
  box.setAutoRedraw(true);
  // The box always draws in pixels, so there is no scale to set.
}

}  // namespace

bool ean13_cabe_inteiro(float fator) {
  const double twips = ean13WidthTwips(fator, kEan13Digits);
  if (!std::isfinite(twips) || twips <= 0 || twips > barcode::kMaxOuterTwips) return false;
  // The same sizes the box takes: whole twips, whole pixels, less the border on each side.
  const int innerPx = units::twipsToPixels(std::lround(twips)) - 2 * PictureBox::kBorderPx;
  // Module n (counted from 1) lies in column kColumnOffsetPx + n.
  return innerPx > barcode::BarDrawing::kColumnOffsetPx + kEan13Modules;
}

QString digito_ean13(const QString& codigo) {
  return u' ' + QString::number(barcode::ean13CheckDigit(codigo));
}

void DrawEAN13(PictureBox& zObj, std::int16_t zBarH, const QString& BarText, bool HasCaption) {
  zObj.clearPicture();
  zObj.setOuterSizeTwips(kEan13IdleWidthTwips, kEan13IdleHeightTwips);
  barcode::CheckEAN13(BarText);

  const int barHeightPx = barcode::barHeightPx(zBarH, kEan13Source);
  constexpr int kTopRowPx = 0;
  prepareBox(zObj);
  double boxHeightTwips = heightTwips(zObj, barHeightPx, HasCaption, BarText);
  if (!HasCaption) boxHeightTwips *= kEan13HeightFactor;
  barcode::setOuterHeightTwips(zObj, boxHeightTwips, kEan13Source);
  barcode::setOuterWidthTwips(zObj, ean13WidthTwips(fator_correcao, BarText.size()), kEan13Source);

  BarDrawing drawing(zObj, kTopRowPx, barHeightPx, 0);
  DrawEAN13Symbols(drawing, BarText, HasCaption);
  zObj.takePicture();
}

void DrawEAN8(PictureBox& zObj, std::int16_t zBarH, const QString& BarText, bool HasCaption) {
  zObj.clearPicture();
  barcode::CheckEAN8(BarText);

  const int barHeightPx = barcode::barHeightPx(zBarH, kEan8Source);
  constexpr int kTopRowPx = 10;
  prepareBox(zObj);
  barcode::setOuterHeightTwips(zObj, heightTwips(zObj, barHeightPx, HasCaption, BarText),
                               kEan8Source);
  // EAN-8 pictures are not printed by any label, so the width factor does not apply.
  barcode::setOuterWidthTwips(zObj, (BarText.size() * 8 + 20) * 20, kEan8Source);

  BarDrawing drawing(zObj, kTopRowPx, barHeightPx, 5);
  DrawEAN8Symbols(drawing, BarText, HasCaption);
  zObj.takePicture();
}
