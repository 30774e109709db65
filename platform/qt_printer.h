#pragma once

#include "printer_device.h"

#include <QPainter>
#include <QPrinter>

#include <memory>

// A printer reached through Qt's printer support: a system queue (CUPS) by its name, or a
// PDF file. The painter's world unit is one twip, and every font is sized so that its pixel
// size is the point size times 20: Qt rounds a font's pixel size before the world transform,
// so a painter scaled to millimetres would print text up to 13 % off. Text is measured on
// the printer, never on the screen.
class QtPrinter : public PrinterDevice {
 public:
  // A system queue.
  explicit QtPrinter(const QString& queueName);
  // A PDF file written at the end of each document; `deviceName` is what the list shows.
  static std::unique_ptr<QtPrinter> toPdf(const QString& deviceName, const QString& pdfPath);
  ~QtPrinter() override;

  QStringList fontNames() const override;
  double dotsPerInch() const override;

 protected:
  bool beginDocument(QSizeF pageTwips) override;
  void beginPage(QSizeF pageTwips) override;
  void drawText(QPointF topLeftTwips, const FontState& font, const QString& text) override;
  double measureTextTwips(const FontState& font, const QString& text) const override;
  double lineHeightTwips(const FontState& font) const override;
  void drawPicture(const QRectF& targetTwips, const Picture& picture,
                   const QRectF& sourcePx) override;
  void drawFilledRect(const QRectF& twips) override;
  void finishDocument() override;

 private:
  QtPrinter(const QString& deviceName, const QString& queueName, const QString& pdfPath);
  void applyPageSize(QSizeF pageTwips);
  QFont qtFont(const FontState& font) const;

  QString queueName_;
  QString pdfPath_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
};
