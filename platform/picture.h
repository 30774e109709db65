#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

// A picture as the program paints it: an image with its natural size. A JPEG's natural
// size comes from its density; a picture without one is taken at 96 dpi.
class Picture {
 public:
  Picture() = default;
  explicit Picture(QImage image);
  Picture(QImage image, QSizeF naturalSizeTwips);

  // Loads a picture file; a file that is missing or cannot be decoded gives an empty picture.
  static Picture load(const QString& path);

  bool isNull() const { return image_.isNull(); }
  const QImage& image() const { return image_; }
  QSizeF naturalSizeTwips() const { return naturalTwips_; }

 private:
  QImage image_;
  QSizeF naturalTwips_;
};
