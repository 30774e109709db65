/*
 * Turns drawing calls made in the current scale mode into twips and passes them to the device's
 * own primitives, opening the document only when something is first drawn. Each drawing call that
 * draws goes through ensurePage first. ensurePage opens the document, or begins a page that
 * newPage held back, and throws the printer error once a start has failed. endDoc ends the job,
 * says whether it was delivered, and resets the state so the next drawing starts a new document.
 * jobFault_ keeps the words for what went wrong.
 */
#include "printer_device.h"

#include "error.h"
#include "units.h"

#include <algorithm>

namespace {

// The platform's printer error, raised when the device cannot start a document.
constexpr int kPrinterErrorNumber = 482;

AppError printerError() {
  return AppError(kPrinterErrorNumber, QStringLiteral("Printer"), QStringLiteral("Printer error"));
}

}  // namespace

PrinterDevice::PrinterDevice(QString deviceName) : deviceName_(std::move(deviceName)) {}

PrinterDevice::~PrinterDevice() = default;

// Twips pass through as they are; pixels go through the device's dots per inch, so 300 pixels at
// 300 dpi become one inch's worth of kTwipsPerInch twips.
double PrinterDevice::toTwips(double value) const {
  switch (scale_) {
    case ScaleMode::Millimeters:
      return units::mmToTwips(value);
    case ScaleMode::Points:
      return units::pointsToTwips(value);
    case ScaleMode::Pixels:
      return value * units::kTwipsPerInch / dotsPerInch();
    case ScaleMode::Twips:
      break;
  }
  return value;
}

// The inverse of toTwips, used for the sizes reported back to the caller.
double PrinterDevice::fromTwips(double twips) const {
  switch (scale_) {
    case ScaleMode::Millimeters:
      return units::twipsToMm(twips);
    case ScaleMode::Points:
      return units::twipsToPoints(twips);
    case ScaleMode::Pixels:
      return twips * dotsPerInch() / units::kTwipsPerInch;
    case ScaleMode::Twips:
      break;
  }
  return twips;
}

bool PrinterDevice::setPaperSize(int code) {
  // Codes of zero or below are refused and the size already set stays.
  if (code <= 0) return false;
  paperSize_ = code;
  return true;
}

bool PrinterDevice::setWidthTwips(double twips) {
  // Written as !(twips > 0) so that NaN, which compares false to everything, is refused too.
  if (!(twips > 0) || twips > maxPageSideTwips()) return false;
  pageTwips_.setWidth(twips);
  return true;
}

bool PrinterDevice::setHeightTwips(double twips) {
  if (!(twips > 0) || twips > maxPageSideTwips()) return false;
  pageTwips_.setHeight(twips);
  return true;
}

void PrinterDevice::setFontSize(double points) {
  // Sizes are kept to the twentieth of a point the devices draw at.
  if (points > 0) font_.sizePt = points;
}

void PrinterDevice::ensurePage() {
  // A document that could not begin is not asked for again on every label: the job has failed.
  if (jobFailed_) throw printerError();
  if (!documentOpen_) {
    // Cleared before the attempt, so that a fault beginDocument records survives; the generic
    // words fill in only when it recorded none.
    jobFault_.clear();
    if (!beginDocument(pageTwips_)) {
      // Stays set until endDoc, so every later drawing in this job throws at once instead of
      // retrying the start.
      jobFailed_ = true;
      if (jobFault_.isEmpty()) jobFault_ = QStringLiteral("o documento não pôde ser iniciado");
      throw printerError();
    }
    documentOpen_ = true;
    pageHeldBack_ = false;
  } else if (pageHeldBack_) {
    // The held-back page begins only here, so a newPage with nothing drawn after it adds no blank
    // page.
    beginPage(pageTwips_);
    pageHeldBack_ = false;
  }
}

void PrinterDevice::print(const QString& text) {
  ensurePage();
  drawText(QPointF(xTwips_, yTwips_), font_, text);
  xTwips_ = 0;
  yTwips_ += lineHeightTwips(font_);
}

double PrinterDevice::textWidth(const QString& text) const {
  return fromTwips(measureTextTwips(font_, text));
}

double PrinterDevice::textHeight(const QString&) const { return fromTwips(lineHeightTwips(font_)); }

void PrinterDevice::paintPicture(const Picture& picture, double x, double y, double w, double h) {
  if (picture.isNull()) return;
  ensurePage();
  drawPicture(QRectF(toTwips(x), toTwips(y), toTwips(w), toTwips(h)), picture,
              QRectF(0, 0, picture.image().width(), picture.image().height()));
}

void PrinterDevice::paintPicture(const Picture& picture, double x, double y, double w, double h,
                                 double srcX, double srcY, double srcW, double srcH) {
  if (picture.isNull()) return;
  const QSizeF natural = picture.naturalSizeTwips();
  if (natural.width() <= 0 || natural.height() <= 0) return;
  // Source coordinates come in the scale mode; these scale twips to image pixels. For an image 200
  // px wide whose natural width is 2880 twips, each twip is 200/2880 px.
  const double pxPerTwipX = picture.image().width() / natural.width();
  const double pxPerTwipY = picture.image().height() / natural.height();
  const QRectF source(toTwips(srcX) * pxPerTwipX, toTwips(srcY) * pxPerTwipY,
                      toTwips(srcW) * pxPerTwipX, toTwips(srcH) * pxPerTwipY);
  const QRectF target(toTwips(x), toTwips(y), toTwips(w), toTwips(h));
  if (source.width() <= 0 || source.height() <= 0) return;
  // Only the part of the region that lies on the picture is painted, at the place in the
  // box where it falls; the rest of the box stays blank.
  const QRectF onPicture =
      source.intersected(QRectF(0, 0, picture.image().width(), picture.image().height()));
  if (onPicture.isEmpty()) {
    // The page is still opened, so the call counts as a drawing though nothing lands on it.
    ensurePage();
    return;
  }
  const double sx = target.width() / source.width();
  const double sy = target.height() / source.height();
  // Example: source x −50, width 100 on a 200 px image, target x 0, width 1000: sx is 10,
  // onPicture starts at 0 with width 50, so it lands at 500 with width 500.
  const QRectF clippedTarget(target.x() + (onPicture.x() - source.x()) * sx,
                             target.y() + (onPicture.y() - source.y()) * sy, onPicture.width() * sx,
                             onPicture.height() * sy);
  ensurePage();
  drawPicture(clippedTarget, picture, onPicture);
}

void PrinterDevice::fillBox(double x1, double y1, double x2, double y2) {
  ensurePage();
  const double ax = toTwips(x1);
  const double ay = toTwips(y1);
  const double bx = toTwips(x2);
  const double by = toTwips(y2);
  // Corners are ordered so reversed coordinates still fill the box; the position then moves to the
  // second corner.
  drawFilledRect(QRectF(QPointF(std::min(ax, bx), std::min(ay, by)),
                        QPointF(std::max(ax, bx), std::max(ay, by))));
  xTwips_ = bx;
  yTwips_ = by;
}

void PrinterDevice::newPage() {
  // A new page with nothing drawn yet in the document starts nothing: the first drawing
  // opens the document on its first page.
  if (documentOpen_) pageHeldBack_ = true;
  xTwips_ = 0;
  yTwips_ = 0;
}

bool PrinterDevice::endDoc() {
  // A job whose start failed reports undelivered; finishDocument runs only when a document was
  // actually opened.
  bool delivered = !jobFailed_;
  if (delivered) jobFault_.clear();
  jobHeld_.reset();
  if (documentOpen_ && !finishDocument()) {
    delivered = false;
    if (jobFault_.isEmpty()) jobFault_ = QStringLiteral("o documento não pôde ser concluído");
  }
  documentOpen_ = false;
  pageHeldBack_ = false;
  // Clearing the failure lets the next drawing try a new document.
  jobFailed_ = false;
  xTwips_ = 0;
  yTwips_ = 0;
  return delivered;
}
