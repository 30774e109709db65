#pragma once

#include "printer_device.h"
#include "printers.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QTemporaryFile>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

// A printer reached through Qt's printer support: a system queue (CUPS) by its name, or a
// PDF file. The painter's world unit is one twip, and every font is sized so that its pixel
// size is the point size times 20: Qt rounds a font's pixel size before the world transform,
// so a painter scaled to millimetres would print text up to 13 % off. Text is measured on
// the printer, never on the screen.
//
// What a job uses again and again is built once: the font and its metrics per font state for
// the device's lifetime; per document, each text's width and its shaped glyphs per font state
// (a job prints the same texts on every label, and shaping is most of what drawing a text
// costs), and a region cut from a picture (a banner logo), so the document holds each picture
// once however many labels paint it. The glyphs go to the page as drawing the text would put
// them there: the same glyphs of the same fonts at the same positions, still text a reader
// can extract.
//
// A queue's document is drawn by Qt's PDF engine into a spool file, which asks the scheduler
// nothing, and handed to the scheduler here, not by Qt, which drops the scheduler's answer: a queue
// that rejects jobs or is gone, or a scheduler that does not answer, fails the document with the
// scheduler's reason; a paused queue that holds it is noted (jobHeld). A queue instance
// ("queue/instance") prints on its queue with the instance's saved options.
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
  bool finishDocument() override;

 private:
  QtPrinter(const QString& deviceName, const QString& queueName, const QString& pdfPath);
  // Sets the printer's page to `pageTwips` unless it has that size already.
  void applyPageSize(QSizeF pageTwips);
  QFont qtFont(const FontState& font) const;
  // What the queue takes, as the click's read of the printers found it.
  const DestinationTraits& traits() const;
  struct FontEntry {
    QFont font;
    QFontMetricsF metrics;
    // The metrics' ascent: asked of the font engine on every call.
    double ascent;
    // Widths measured in this font during the document: a job measures the same texts on
    // every label, and each measure shapes the text anew.
    mutable QHash<QString, double> widths;
    // The glyphs of each text drawn in this font during the document, their baseline at 0;
    // none for a text the painter draws itself.
    mutable QHash<QString, std::optional<QList<QGlyphRun>>> glyphs;
  };
  // The font and metrics of a font state, built on first use and kept.
  const FontEntry& fontEntry(const FontState& font) const;
  // The shaped glyphs of `text` in `entry`'s font, as drawing the text would place them
  // from a pen at (0, 0); shaped on first use in the document. None when a layout would not
  // place them so (a text holding a line separator).
  const std::optional<QList<QGlyphRun>>& glyphs(const FontEntry& entry, const QString& text) const;
  // The region of a picture as an image of its own, cut once per document.
  const QImage& region(const QImage& image, const QRect& source);

  QString queueName_;
  QString pdfPath_;
  QPrinter& qprinter() const;
  mutable std::unique_ptr<QPrinter> printer_;
  // The document of a queue until it is handed over; removed with it.
  std::unique_ptr<QTemporaryFile> spool_;
  std::unique_ptr<QPainter> painter_;
  // The page size last set on the printer; empty before a document's first page.
  QSizeF pageTwips_;
  using FontKey = std::tuple<QString, double, bool, bool, bool>;
  mutable std::map<FontKey, FontEntry> fonts_;
  std::map<std::tuple<std::int64_t, int, int, int, int>, QImage> regions_;
};

// The page's `media` for the scheduler, named by the page Qt drew (whole points). CUPS reads a
// custom size into hundredths of a millimetre and back into whole points, cutting off both
// times: Qt's own key (Custom.6.25x1.84722in) and whole points (Custom.450x133) both come back
// as 132 pt. Hundredths of a millimetre rounded up come back as the page drawn.
QByteArray schedulerMedia(const QPageSize& page);
