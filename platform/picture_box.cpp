/*
 * Keeps an off-screen RGB drawing sized from the box's outer twips less a two-pixel border at each
 * edge. Callers draw lines and print text on it at a text position that advances line by line.
 * resizeDrawing() runs at construction and at each size change, so the drawing follows the outer
 * size. takePicture() turns the drawing into a Picture whose natural size is its pixel size times
 * the twips per pixel.
 */
#include "picture_box.h"

#include "units.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

// 96 dpi as whole dots per metre: 96 / 0.0254 ≈ 3780.
constexpr int kDotsPerMeter96Dpi = 3780;

QImage blankSurface(int w, int h, const QColor& back) {
  // A negative size, from a box smaller than its border, is clamped to 0, giving a null image that
  // the drawing calls then skip.
  QImage image(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
  image.setDotsPerMeterX(kDotsPerMeter96Dpi);
  image.setDotsPerMeterY(kDotsPerMeter96Dpi);
  image.fill(back);
  return image;
}

}  // namespace

PictureBox::PictureBox() : widthTwips_(1500), heightTwips_(1500) {
  font_ = QFont(QStringLiteral("Liberation Sans"));
  font_.setPointSizeF(8.25);
  resizeDrawing();
}

void PictureBox::setOuterSizeTwips(int widthTwips, int heightTwips) {
  widthTwips_ = widthTwips;
  heightTwips_ = heightTwips;
  resizeDrawing();
}

void PictureBox::resizeDrawing() {
  // For example, 1500 twips at 15 twips per pixel is 100 pixels; less 4 for the border, that gives
  // a 96 by 96 drawing.
  const int w = units::twipsToPixels(widthTwips_) - 2 * kBorderPx;
  const int h = units::twipsToPixels(heightTwips_) - 2 * kBorderPx;
  QImage next = blankSurface(w, h, back_);
  // Old content is copied at the top-left, so shrinking crops the right and bottom, and growing
  // leaves the background there.
  if (!drawing_.isNull() && !next.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, drawing_);
  }
  drawing_ = next;
}

void PictureBox::setBackColor(const QColor& color) {
  back_ = color;
  drawing_.fill(back_);
}

void PictureBox::drawLine(int x1, int y1, int x2, int y2, const QColor& color) {
  if (drawing_.isNull()) return;
  const QRgb rgb = color.rgb();
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int steps = std::max(dx, dy);
  // Walk from the start towards the end, leaving the end point out as the platform did.
  for (int i = 0; i < steps; ++i) {
    // Integer division truncates. From (0,0) to (3,1), steps is 3 and the points drawn are (0,0),
    // (1,0) and (2,0). Equal endpoints give 0 steps and draw nothing.
    const int x = x1 + (x2 - x1) * i / steps;
    const int y = y1 + (y2 - y1) * i / steps;
    if (x >= 0 && y >= 0 && x < drawing_.width() && y < drawing_.height())
      drawing_.setPixel(x, y, rgb);
  }
}

void PictureBox::print(const QString& text) {
  if (!drawing_.isNull()) {
    QPainter p(&drawing_);
    p.setFont(font_);
    p.setPen(fore_);
    const QFontMetricsF fm(font_, &drawing_);
    p.drawText(QPointF(currentX_, currentY_ + fm.ascent()), text);
  }
  // The position advances even when nothing was drawn: by one font line height, whatever the text.
  currentX_ = 0;
  currentY_ += textHeightPx(text);
}

double PictureBox::textWidthPx(const QString& text) const {
  return QFontMetricsF(font_, &drawing_).horizontalAdvance(text);
}

double PictureBox::textHeightPx(const QString&) const {
  return QFontMetricsF(font_, &drawing_).height();
}

void PictureBox::takePicture() {
  picture_ = Picture(drawing_, QSizeF(drawing_.width() * units::kTwipsPerPixel,
                                      drawing_.height() * units::kTwipsPerPixel));
}
