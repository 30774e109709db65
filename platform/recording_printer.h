#pragma once

#include "printer_device.h"

#include <QImage>

#include <functional>
#include <vector>

// One drawing primitive as a job produced it, in millimetres from the paper's corner.
struct PrintOp {
  enum class Kind { BeginDocument, NewPage, Text, Picture, Box, EndDocument };
  Kind kind;
  int document = 0;  // 1 for the first document of the device
  int page = 0;      // 1 for the first page of its document
  double xMm = 0, yMm = 0, wMm = 0, hMm = 0;
  QString text;
  FontState font;
  QSizeF pageMm;    // BeginDocument and NewPage: the size of the page that starts
  QImage image;     // Picture: the picture painted
  QRectF sourcePx;  // Picture: the region of it, in the picture's pixels
};

// A printer for tests: it keeps every operation with its arguments in millimetres and
// measures text with deterministic metrics, so tests do not depend on installed fonts.
class RecordingPrinter : public PrinterDevice {
 public:
  // Width of a text in twips for a font; the default gives every character half the
  // font size in width (a tenth more when bold), the height 1.2 times the size.
  using WidthMetric = std::function<double(const FontState&, const QString&)>;

  explicit RecordingPrinter(QString deviceName, QStringList fonts = {}, double dpi = 600);

  QStringList fontNames() const override { return fonts_; }
  double dotsPerInch() const override { return dpi_; }
  void setFontNames(QStringList fonts) { fonts_ = std::move(fonts); }
  void setWidthMetric(WidthMetric metric) { width_ = std::move(metric); }
  static double defaultWidthTwips(const FontState& font, const QString& text);
  static double defaultLineHeightTwips(const FontState& font);

  const std::vector<PrintOp>& ops() const { return ops_; }
  // The operations of one kind, in order.
  std::vector<PrintOp> ops(PrintOp::Kind kind) const;
  std::vector<PrintOp> texts() const { return ops(PrintOp::Kind::Text); }
  void clear() { ops_.clear(); }
  int documentsEnded() const { return ended_; }

  // A system that does not take the documents, as a queue that rejects jobs: each document
  // from now on fails when it begins or when it is handed over, with that reason.
  enum class Refusal { None, AtBegin, AtHandOver };
  void setRefusal(Refusal refusal, QString reason = QString());
  // Documents the device was asked to begin, refused ones included.
  int beginAttempts() const { return beginAttempts_; }

 protected:
  bool beginDocument(QSizeF pageTwips) override;
  void beginPage(QSizeF pageTwips) override;
  void drawText(QPointF topLeftTwips, const FontState& font, const QString& text) override;
  double measureTextTwips(const FontState& font, const QString& text) const override;
  double lineHeightTwips(const FontState& font) const override;
  void drawPicture(const QRectF& targetTwips, const Picture& picture,
                   const QRectF& sourcePx) override;
  void drawFilledRect(const QRectF& twips) override;
  bool finishDocument() override;

 private:
  PrintOp op(PrintOp::Kind kind) const;

  QStringList fonts_;
  double dpi_;
  WidthMetric width_;
  std::vector<PrintOp> ops_;
  int document_ = 0;
  int page_ = 0;
  int ended_ = 0;
  Refusal refusal_ = Refusal::None;
  QString refusalReason_;
  int beginAttempts_ = 0;
};
