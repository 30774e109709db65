#include "picture.h"

#include "units.h"

#include <QImageReader>

namespace {

constexpr double kDefaultDpi = 96.0;

double dpiOf(int dotsPerMeter) {
  // Qt reports 3780 dots per metre (96 dpi) for a picture that gives no density.
  if (dotsPerMeter <= 0) return kDefaultDpi;
  return dotsPerMeter * 0.0254;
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
