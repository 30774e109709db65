/*
 * Records a job's drawing calls as PrintOp values in millimetres instead of printing them, so
 * tests can check what was drawn. Each op is stamped with the document and page counters current
 * when it is made: beginDocument moves to the next document and sets the page to 1, and beginPage
 * adds one to the page. Text is measured with the metric set through setWidthMetric, or else with
 * fixed default sizes. A refusal set through setRefusal makes beginDocument or finishDocument
 * report a job fault with its reason and return false.
 */
#include "recording_printer.h"

#include "units.h"

RecordingPrinter::RecordingPrinter(QString deviceName, QStringList fonts, double dpi)
    : PrinterDevice(std::move(deviceName)), fonts_(std::move(fonts)), dpi_(dpi) {}

double RecordingPrinter::defaultWidthTwips(const FontState& font, const QString& text) {
  // For example, a 10 pt bold font is 200 twips, so each character is 200 × 0.5 × 1.1 = 110 twips
  // and "abc" is 330 twips wide.
  const double perChar = units::pointsToTwips(font.sizePt) * 0.5 * (font.bold ? 1.1 : 1.0);
  return perChar * text.size();
}

double RecordingPrinter::defaultLineHeightTwips(const FontState& font) {
  return units::pointsToTwips(font.sizePt) * 1.2;
}

std::vector<PrintOp> RecordingPrinter::ops(PrintOp::Kind kind) const {
  std::vector<PrintOp> out;
  for (const PrintOp& o : ops_) {
    if (o.kind == kind) out.push_back(o);
  }
  return out;
}

PrintOp RecordingPrinter::op(PrintOp::Kind kind) const {
  // Value-initialised, so fields a kind does not set stay zero or empty.
  PrintOp o{};
  o.kind = kind;
  o.document = document_;
  o.page = page_;
  return o;
}

void RecordingPrinter::setRefusal(Refusal refusal, QString reason) {
  refusal_ = refusal;
  refusalReason_ = std::move(reason);
}

bool RecordingPrinter::beginDocument(QSizeF pageTwips) {
  ++beginAttempts_;
  // A refused begin records no op and leaves the document count unchanged, but beginAttempts still
  // counts it.
  if (refusal_ == Refusal::AtBegin) {
    setJobFault(refusalReason_);
    return false;
  }
  ++document_;
  page_ = 1;
  PrintOp o = op(PrintOp::Kind::BeginDocument);
  o.pageMm = QSizeF(units::twipsToMm(pageTwips.width()), units::twipsToMm(pageTwips.height()));
  ops_.push_back(o);
  return true;
}

void RecordingPrinter::beginPage(QSizeF pageTwips) {
  ++page_;
  PrintOp o = op(PrintOp::Kind::NewPage);
  o.pageMm = QSizeF(units::twipsToMm(pageTwips.width()), units::twipsToMm(pageTwips.height()));
  ops_.push_back(o);
}

void RecordingPrinter::drawText(QPointF topLeftTwips, const FontState& font, const QString& text) {
  PrintOp o = op(PrintOp::Kind::Text);
  o.xMm = units::twipsToMm(topLeftTwips.x());
  o.yMm = units::twipsToMm(topLeftTwips.y());
  // Uses the same metric as layout, so a metric set by a test shows in the recorded width.
  o.wMm = units::twipsToMm(measureTextTwips(font, text));
  o.hMm = units::twipsToMm(lineHeightTwips(font));
  o.text = text;
  o.font = font;
  ops_.push_back(o);
}

double RecordingPrinter::measureTextTwips(const FontState& font, const QString& text) const {
  return width_ ? width_(font, text) : defaultWidthTwips(font, text);
}

double RecordingPrinter::lineHeightTwips(const FontState& font) const {
  return defaultLineHeightTwips(font);
}

void RecordingPrinter::drawPicture(const QRectF& targetTwips, const Picture& picture,
                                   const QRectF& sourcePx) {
  PrintOp o = op(PrintOp::Kind::Picture);
  o.xMm = units::twipsToMm(targetTwips.x());
  o.yMm = units::twipsToMm(targetTwips.y());
  o.wMm = units::twipsToMm(targetTwips.width());
  o.hMm = units::twipsToMm(targetTwips.height());
  o.image = picture.image();
  o.sourcePx = sourcePx;
  ops_.push_back(o);
}

void RecordingPrinter::drawFilledRect(const QRectF& twips) {
  PrintOp o = op(PrintOp::Kind::Box);
  o.xMm = units::twipsToMm(twips.x());
  o.yMm = units::twipsToMm(twips.y());
  o.wMm = units::twipsToMm(twips.width());
  o.hMm = units::twipsToMm(twips.height());
  ops_.push_back(o);
}

bool RecordingPrinter::finishDocument() {
  ops_.push_back(op(PrintOp::Kind::EndDocument));
  ++ended_;
  // EndDocument is recorded and counted even when the hand-over is refused.
  if (refusal_ != Refusal::AtHandOver) return true;
  setJobFault(refusalReason_);
  return false;
}
