#pragma once

#include "picture.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// An off-screen picture box: an outer size in twips, the standard sunken border of two
// pixels at each edge, and an inner drawing surface in pixels at the fixed 15 twips per
// pixel. Drawing goes to the persistent drawing; taking it as the picture is what callers
// paint. Coordinates are pixels of the inner surface; drawing outside it is clipped.
class PictureBox {
 public:
  static constexpr int kBorderPx = 2;

  PictureBox();

  // The box's outer size. The drawing keeps what fits and the new area takes the background.
  void setOuterSizeTwips(int widthTwips, int heightTwips);
  int outerWidthTwips() const { return widthTwips_; }
  int outerHeightTwips() const { return heightTwips_; }
  int innerWidthPx() const { return drawing_.width(); }
  int innerHeightPx() const { return drawing_.height(); }

  // Setting the background erases the drawing.
  void setBackColor(const QColor& color);
  QColor backColor() const { return back_; }
  void setAutoRedraw(bool on) { autoRedraw_ = on; }
  bool autoRedraw() const { return autoRedraw_; }

  // A one-pixel line from (x1, y1) to (x2, y2), the end point itself not drawn.
  void drawLine(int x1, int y1, int x2, int y2, const QColor& color);

  void setFont(const QFont& font) { font_ = font; }
  const QFont& font() const { return font_; }
  void setForeColor(const QColor& color) { fore_ = color; }
  void setCurrentX(double x) { currentX_ = x; }
  void setCurrentY(double y) { currentY_ = y; }
  double currentX() const { return currentX_; }
  double currentY() const { return currentY_; }
  // Prints text with the top-left of its cell at the current position, then moves to the
  // start of the next line.
  void print(const QString& text);
  double textWidthPx(const QString& text) const;
  double textHeightPx(const QString& text) const;

  // The picture the box shows: empty after clearPicture(), the drawing after takePicture().
  void clearPicture() { picture_ = Picture(); }
  void takePicture();
  const Picture& picture() const { return picture_; }
  // The persistent drawing as it stands.
  const QImage& drawing() const { return drawing_; }

 private:
  void resizeDrawing();

  int widthTwips_;
  int heightTwips_;
  QColor back_{Qt::white};
  QColor fore_{Qt::black};
  bool autoRedraw_ = false;
  QFont font_;
  double currentX_ = 0;
  double currentY_ = 0;
  QImage drawing_;
  Picture picture_;
};
