/*
 * Helpers that read a drawn barcode image pixel by pixel, so tests can compare module strings, bar
 * heights and ink extents. A pixel counts as black or white only on an exact match with opaque
 * black or white; any other shade reads as '?' in module strings and counts as ink in inkBounds
 * and hasInk.
 */
#include "bar_reading.h"

#include <QColor>

namespace bartest {
namespace {

const QRgb kBlack = QColor(0, 0, 0).rgb();
const QRgb kWhite = QColor(255, 255, 255).rgb();

}  // namespace

QString readModules(const QImage& image, int rowPx, int firstColumnPx, int count) {
  QString out;
  for (int x = firstColumnPx; x < firstColumnPx + count; ++x) {
    // Positions outside the image read as '?', so a count running past the right edge still
    // returns exactly count characters.
    if (x < 0 || x >= image.width() || rowPx < 0 || rowPx >= image.height()) {
      out += u'?';
      continue;
    }
    const QRgb p = image.pixel(x, rowPx);
    out += p == kBlack ? u'1' : p == kWhite ? u'0' : u'?';
  }
  return out;
}

int blackRunPx(const QImage& image, int columnPx, int topRowPx) {
  // Counts down until the first non-black pixel or the bottom edge; zero when the top pixel is not
  // black.
  int y = topRowPx;
  while (y < image.height() && image.pixel(columnPx, y) == kBlack) ++y;
  return y - topRowPx;
}

QRect blackBounds(const QImage& image) {
  QRect bounds;
  // Starts as a null QRect and grows by one-pixel unions, so it stays empty when no pixel matches.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == kBlack) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

QRect inkBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != kWhite) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

bool hasInk(const QImage& image, const QRect& area) {
  // Parts of the area beyond the image are dropped, so an area wholly outside it gives false.
  const QRect clipped = area & image.rect();
  for (int y = clipped.top(); y <= clipped.bottom(); ++y)
    for (int x = clipped.left(); x <= clipped.right(); ++x)
      if (image.pixel(x, y) != kWhite) return true;
  return false;
}

bool isAllWhite(const QImage& image) { return !hasInk(image, image.rect()); }

}  // namespace bartest
