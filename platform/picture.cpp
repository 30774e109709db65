#include "picture.h"

#include "units.h"

#include <QImageReader>

#include <cmath>

namespace {

constexpr double kDefaultDpi = 96.0;

double dpiOf(int dotsPerMeter) {
  // Qt reports 3780 dots per metre (96 dpi) for a picture that gives no density.
  if (dotsPerMeter <= 0) return kDefaultDpi;
  // Qt keeps the density in whole dots per metre; a whole number of dots per inch (what
  // nearly every JPEG carries) is recovered exactly.
  const double dpi = dotsPerMeter * 0.0254;
  const double whole = std::round(dpi);
  return std::abs(dpi - whole) < 0.05 ? whole : dpi;
}

}  // namespace

Picture::Picture(QImage image) : image_(std::move(image)) {
  if (!image_.isNull()) {
    naturalTwips_ = QSizeF(image_.width() * units::kTwipsPerInch / dpiOf(image_.dotsPerMeterX()),
                           image_.height() * units::kTwipsPerInch / dpiOf(image_.dotsPerMeterY()));
  }
}

Picture::Picture(QImage image, QSizeF naturalSizeTwips)
    : image_(std::move(image)), naturalTwips_(naturalSizeTwips) {}

Picture Picture::load(const QString& path) {
  QImageReader reader(path);
  QImage image = reader.read();
  if (image.isNull()) return {};
  return Picture(std::move(image));
}
