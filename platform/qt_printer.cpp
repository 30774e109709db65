#include "qt_printer.h"

#include "units.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>

#include <cmath>

QtPrinter::QtPrinter(const QString& deviceName, const QString& queueName, const QString& pdfPath)
    : PrinterDevice(deviceName), queueName_(queueName), pdfPath_(pdfPath) {
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (pdfPath_.isEmpty()) {
    printer_->setPrinterName(queueName_);
  } else {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(pdfPath_);
  }
  printer_->setFullPage(true);
}

QtPrinter::QtPrinter(const QString& queueName) : QtPrinter(queueName, queueName, QString()) {}

std::unique_ptr<QtPrinter> QtPrinter::toPdf(const QString& deviceName, const QString& pdfPath) {
  return std::unique_ptr<QtPrinter>(new QtPrinter(deviceName, QString(), pdfPath));
}

QtPrinter::~QtPrinter() {
  if (painter_ && painter_->isActive()) painter_->end();
}

QStringList QtPrinter::fontNames() const { return QFontDatabase::families(); }

double QtPrinter::dotsPerInch() const { return printer_->resolution(); }

void QtPrinter::applyPageSize(QSizeF pageTwips) {
  const QPageSize size(QSizeF(pageTwips.width() / units::kTwipsPerInch,
                              pageTwips.height() / units::kTwipsPerInch),
                       QPageSize::Inch, QString(), QPageSize::ExactMatch);
  // Labels are set up in portrait whatever their proportions: width across, height down.
  printer_->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Point, QMarginsF(0, 0, 0, 0)));
  printer_->setFullPage(true);
}

bool QtPrinter::beginDocument(QSizeF pageTwips) {
  printer_->setDocName(documentName());
  applyPageSize(pageTwips);
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(printer_.get())) {
    painter_.reset();
    return false;
  }
  const double unit = printer_->resolution() / units::kTwipsPerInch;
  painter_->scale(unit, unit);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
  return true;
}

void QtPrinter::beginPage(QSizeF pageTwips) {
  applyPageSize(pageTwips);
  printer_->newPage();
}

QFont QtPrinter::qtFont(const FontState& font) const {
  QFont f(font.name);
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(units::pointsToTwips(font.sizePt)))));
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  return f;
}

void QtPrinter::drawText(QPointF topLeftTwips, const FontState& font, const QString& text) {
  const QFont f = qtFont(font);
  const QFontMetricsF fm(f, printer_.get());
  painter_->setFont(f);
  painter_->setPen(font.color);
  painter_->drawText(QPointF(topLeftTwips.x(), topLeftTwips.y() + fm.ascent()), text);
}

double QtPrinter::measureTextTwips(const FontState& font, const QString& text) const {
  return QFontMetricsF(qtFont(font), printer_.get()).horizontalAdvance(text);
}

double QtPrinter::lineHeightTwips(const FontState& font) const {
  return QFontMetricsF(qtFont(font), printer_.get()).height();
}

void QtPrinter::drawPicture(const QRectF& targetTwips, const Picture& picture,
                            const QRectF& sourcePx) {
  painter_->drawImage(targetTwips, picture.image(), sourcePx);
}

void QtPrinter::drawFilledRect(const QRectF& twips) {
  painter_->fillRect(twips, Qt::black);
}

void QtPrinter::finishDocument() {
  if (painter_) painter_->end();
  painter_.reset();
}
