#include "qt_printer.h"

#include "print_scheduler.h"
#include "printers.h"
#include "units.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QTextLayout>

#include <cups/cups.h>

#include <cmath>
#include <optional>
#include <thread>

QtPrinter::QtPrinter(const QString& deviceName, const QString& queueName, const QString& pdfPath)
    : PrinterDevice(deviceName), queueName_(queueName), pdfPath_(pdfPath) {}

QPrinter& QtPrinter::qprinter() const {
  // Always Qt's PDF engine: for a queue it draws into the spool file and asks the scheduler
  // nothing (Qt's own queue support asks it on connections of its own, with waits of minutes,
  // and keeps a queue it once failed to ask about unusable). What a queue takes comes from the
  // click's read of the printers instead.
  if (!printer_) {
    // A QPrinter looks for the system's default printer as it is made, through Qt's queue
    // support, on libcups's default connection and without a bound. It is made on a thread of
    // its own whose libcups (which keeps its server per thread) reaches no scheduler, so the
    // look-up finds none at once and Qt's PDF engine is what it starts with anyway.
    std::thread([this] {
      cupsSetServer("/nonexistent/etiquetas/no-scheduler");
      printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }).join();
    printer_->setOutputFormat(QPrinter::PdfFormat);
    if (!pdfPath_.isEmpty()) printer_->setOutputFileName(pdfPath_);
    printer_->setFullPage(true);
  }
  return *printer_;
}

QtPrinter::QtPrinter(const QString& queueName) : QtPrinter(queueName, queueName, QString()) {}

std::unique_ptr<QtPrinter> QtPrinter::toPdf(const QString& deviceName, const QString& pdfPath) {
  return std::unique_ptr<QtPrinter>(new QtPrinter(deviceName, QString(), pdfPath));
}

QtPrinter::~QtPrinter() {
  if (painter_ && painter_->isActive()) painter_->end();
}

QStringList QtPrinter::fontNames() const { return QFontDatabase::families(); }

double QtPrinter::dotsPerInch() const { return qprinter().resolution(); }

void QtPrinter::applyPageSize(QSizeF pageTwips) {
  if (pageTwips == pageTwips_) return;
  pageTwips_ = pageTwips;
  const QPageSize size(
      QSizeF(pageTwips.width() / units::kTwipsPerInch, pageTwips.height() / units::kTwipsPerInch),
      QPageSize::Inch, QString(), QPageSize::ExactMatch);
  // Labels are set up in portrait whatever their proportions: width across, height down.
  qprinter().setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                       QPageLayout::Point, QMarginsF(0, 0, 0, 0)));
  qprinter().setFullPage(true);
}

bool QtPrinter::beginDocument(QSizeF pageTwips) {
  if (pdfPath_.isEmpty()) {
    // A queue that prints no colour had its documents drawn in grey by Qt's own queue support.
    qprinter().setColorMode(traits().color ? QPrinter::Color : QPrinter::GrayScale);
    // Qt's engine writes the document into the spool file; finishDocument() hands it over.
    spool_ =
        std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("etiquetas-XXXXXX")));
    if (!spool_->open()) {
      spool_.reset();
      setJobFault(QStringLiteral("o arquivo de impressão não pôde ser criado"));
      return false;
    }
    spool_->close();
    qprinter().setOutputFileName(spool_->fileName());
  }
  qprinter().setDocName(documentName());
  pageTwips_ = QSizeF();
  applyPageSize(pageTwips);
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(&qprinter())) {
    painter_.reset();
    spool_.reset();
    return false;
  }
  const double unit = qprinter().resolution() / units::kTwipsPerInch;
  painter_->scale(unit, unit);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
  return true;
}

void QtPrinter::beginPage(QSizeF pageTwips) {
  applyPageSize(pageTwips);
  qprinter().newPage();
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

const QtPrinter::FontEntry& QtPrinter::fontEntry(const FontState& font) const {
  const FontKey key{font.name, font.sizePt, font.bold, font.italic, font.underline};
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    QFont f = qtFont(font);
    QFontMetricsF metrics(f, &qprinter());
    const double ascent = metrics.ascent();
    it = fonts_.emplace(key, FontEntry{std::move(f), std::move(metrics), ascent, {}, {}}).first;
  }
  return it->second;
}

const std::optional<QList<QGlyphRun>>& QtPrinter::glyphs(const FontEntry& entry,
                                                         const QString& text) const {
  auto it = entry.glyphs.constFind(text);
  if (it != entry.glyphs.constEnd()) return it.value();
  // One line, left to right, unwrapped: the layout a painter gives a text drawn at a point.
  QTextLayout layout(text, entry.font, &qprinter());
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  // A line or paragraph separator ends the layout's line, not the painter's.
  if (line.isValid() && line.textLength() < text.size())
    return entry.glyphs.insert(text, std::nullopt).value();
  QList<QGlyphRun> runs = line.isValid() ? line.glyphRuns() : QList<QGlyphRun>();
  const double baseline = line.isValid() ? line.y() + line.ascent() : 0.0;
  for (QGlyphRun& run : runs) {
    QList<QPointF> positions = run.positions();
    for (QPointF& p : positions) p.ry() -= baseline;
    run.setPositions(positions);
  }
  return entry.glyphs.insert(text, std::move(runs)).value();
}

void QtPrinter::drawText(QPointF topLeftTwips, const FontState& font, const QString& text) {
  const FontEntry& f = fontEntry(font);
  painter_->setPen(font.color);
  const QPointF baseline(topLeftTwips.x(), topLeftTwips.y() + f.ascent);
  // Drawn glyphs would place an underline from their positions rounded to the engine's
  // fixed point; the painter places it from the pen's own position.
  const std::optional<QList<QGlyphRun>>* runs = font.underline ? nullptr : &glyphs(f, text);
  if (!runs || !*runs) {
    painter_->setFont(f.font);
    painter_->drawText(baseline, text);
    return;
  }
  for (const QGlyphRun& run : **runs) painter_->drawGlyphRun(baseline, run);
}

double QtPrinter::measureTextTwips(const FontState& font, const QString& text) const {
  const FontEntry& f = fontEntry(font);
  auto it = f.widths.constFind(text);
  if (it == f.widths.constEnd()) it = f.widths.insert(text, f.metrics.horizontalAdvance(text));
  return it.value();
}

double QtPrinter::lineHeightTwips(const FontState& font) const {
  return fontEntry(font).metrics.height();
}

const QImage& QtPrinter::region(const QImage& image, const QRect& source) {
  const auto key = std::make_tuple(static_cast<std::int64_t>(image.cacheKey()), source.x(),
                                   source.y(), source.width(), source.height());
  auto it = regions_.find(key);
  if (it == regions_.end()) it = regions_.emplace(key, image.copy(source)).first;
  return it->second;
}

void QtPrinter::drawPicture(const QRectF& targetTwips, const Picture& picture,
                            const QRectF& sourcePx) {
  const QImage& image = picture.image();
  // The PDF engine cuts a region out of a picture on every call (on whole pixels), and each
  // cut is a new picture in the document. Cut here once per document, the region is held
  // once; the target keeps the scale the engine gives the region it is handed.
  const QRect cut = sourcePx.toRect();
  if (cut == image.rect()) {
    painter_->drawImage(targetTwips, image, sourcePx);
    return;
  }
  const QImage& part = region(image, cut);
  const QRectF target(targetTwips.x(), targetTwips.y(),
                      targetTwips.width() * part.width() / sourcePx.width(),
                      targetTwips.height() * part.height() / sourcePx.height());
  painter_->drawImage(target, part, QRectF(part.rect()));
}

void QtPrinter::drawFilledRect(const QRectF& twips) { painter_->fillRect(twips, Qt::black); }

const DestinationTraits& QtPrinter::traits() const {
  static const DestinationTraits none;
  const auto& all = printers::lastRead().traits;
  const auto it = all.find(queueName_);
  return it == all.end() ? none : it->second;
}

QByteArray schedulerMedia(const QPageSize& page) {
  const auto mm = [](int points) {
    // 2540 hundredths of a millimetre to 72 points, in whole numbers, rounded up.
    const int hundredths = (points * 2540 + 71) / 72;
    return QByteArray::number(hundredths / 100) + '.' +
           QByteArray::number(hundredths % 100).rightJustified(2, '0');
  };
  const QSize points = page.sizePoints();
  return "Custom." + mm(points.width()) + 'x' + mm(points.height()) + "mm";
}

bool QtPrinter::finishDocument() {
  const bool written = painter_ && painter_->end();
  painter_.reset();
  regions_.clear();
  for (auto& [key, entry] : fonts_) {
    entry.widths.clear();
    entry.glyphs.clear();
  }
  const std::unique_ptr<QTemporaryFile> spool = std::move(spool_);
  if (!written) return false;
  if (!spool) return true;  // a PDF file: written is done
  // The options Qt's own hand-over gave: the page size named as the scheduler keeps it, and
  // the destination's own sides where the list names them; where it does not, the job names
  // none and the queue prints on its own default.
  const QByteArray media = schedulerMedia(qprinter().pageLayout().pageSize());
  scheduler::Options options{{"media", media}};
  if (!traits().sides.isEmpty()) options.emplace_back("sides", traits().sides);
  // The queue's own defaults of the page (two pages a sheet, its own page size, say) would lay
  // out a job that names none of them: the job names the plain value of each, its own size.
  for (const auto& [name, value] : traits().page)
    options.emplace_back(name, value == DestinationTraits::kJobMedia ? media : value);
  // The destination's saved options as the click's read of the printers found them: asking
  // the scheduler again here could only make a job without them.
  const auto& saved = printers::lastRead().savedOptions;
  const auto own = saved.find(queueName_);
  const auto handover = scheduler::submit(queueName_, spool->fileName(), documentName(), options,
                                          own == saved.end() ? scheduler::Options() : own->second);
  if (!handover.refused) {
    if (handover.held) setJobHeld(*handover.held);
    return true;
  }
  setJobFault(*handover.refused);
  return false;
}
