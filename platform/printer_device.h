#pragma once

#include "picture.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// The scale in which positions, sizes and text widths are given and returned.
enum class ScaleMode { Twips = 1, Points = 2, Pixels = 3, Millimeters = 6 };

inline constexpr int kPaperUserDefined = 256;

struct FontState {
  QString name = QStringLiteral("Arial");
  double sizePt = 10.0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  QColor color = Qt::black;  // the text colour
};

// One printer as the program draws on it: a page size, a scale, a font and a current
// position that stay in force from one call to the next, across routines and layout calls.
//
// The document begins with the first drawing operation; newPage() is held back until
// something is drawn on the new page, so a row that ends with a new page followed by the
// end of the document feeds no blank label. Positions are kept in twips from the paper's
// top-left corner and shown in the current scale.
//
// Subclasses provide the surface: the Qt printer (a CUPS queue or a PDF file) and the
// recording printer of the tests.
class PrinterDevice {
 public:
  explicit PrinterDevice(QString deviceName);
  virtual ~PrinterDevice();
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  const QString& deviceName() const { return deviceName_; }
  virtual QStringList fontNames() const = 0;
  // Device dots per inch: the unit of the pixel scale.
  virtual double dotsPerInch() const = 0;

  void setScaleMode(ScaleMode mode) { scale_ = mode; }
  ScaleMode scaleMode() const { return scale_; }

  // Page set-up. A value the printer refuses (not positive, or larger than it can feed)
  // leaves the previous one and returns false. A change applies from the next page.
  bool setPaperSize(int code);
  int paperSize() const { return paperSize_; }
  bool setWidthTwips(double twips);
  bool setHeightTwips(double twips);
  double widthTwips() const { return pageTwips_.width(); }
  double heightTwips() const { return pageTwips_.height(); }

  void setFontName(const QString& name) { font_.name = name; }
  void setFontSize(double points);
  void setFontBold(bool on) { font_.bold = on; }
  void setFontItalic(bool on) { font_.italic = on; }
  void setFontUnderline(bool on) { font_.underline = on; }
  // The colour of the texts printed from now on; text is drawn without a background.
  void setForeColor(const QColor& color) { font_.color = color; }
  const FontState& font() const { return font_; }

  void setCurrentX(double x) { xTwips_ = toTwips(x); }
  void setCurrentY(double y) { yTwips_ = toTwips(y); }
  double currentX() const { return fromTwips(xTwips_); }
  double currentY() const { return fromTwips(yTwips_); }

  // Prints text with the top-left of its text cell at the current position, then moves
  // the position to the left edge of the next line.
  void print(const QString& text);
  // Width and height of text in the font in force, in the current scale, measured with
  // the printer's own metrics.
  double textWidth(const QString& text) const;
  double textHeight(const QString& text) const;

  // Paints a whole picture scaled into a box, or only a region of it that starts at
  // (srcX, srcY) with the size srcW x srcH, all in the current scale (the source region is
  // measured on the picture's natural size). The part of a region past the picture stays blank.
  void paintPicture(const Picture& picture, double x, double y, double w, double h);
  void paintPicture(const Picture& picture, double x, double y, double w, double h, double srcX,
                    double srcY, double srcW, double srcH);
  // A filled box between two corners, as the platform's box line; the position moves to
  // the second corner.
  void fillBox(double x1, double y1, double x2, double y2);

  void newPage();
  // Sends the pages drawn since the first drawing operation; the next drawing operation
  // starts a new document. Without any drawing, nothing is sent. False when the document did
  // not reach the printer (it could not begin, or could not be ended and handed to the
  // system): jobFault() then says why.
  bool endDoc();
  bool documentOpen() const { return documentOpen_; }
  // The document in hand could not begin: every drawing raises the printer error at once,
  // without asking the system again, until endDoc().
  bool jobFailed() const { return jobFailed_; }
  // Why the document in hand, or the one endDoc() last refused, does not reach the printer, in
  // the system's own words where it gives them; empty while nothing failed.
  const QString& jobFault() const { return jobFault_; }
  // The document endDoc() last handed over was taken by a printer that holds it (a paused
  // queue): the reason the printer gives for that, empty when it gives none. None when the
  // document went on to print.
  const std::optional<QString>& jobHeld() const { return jobHeld_; }

  // The name under which the next document is spooled.
  void setDocumentName(const QString& name) { documentName_ = name; }
  const QString& documentName() const { return documentName_; }

  double toTwips(double value) const;
  double fromTwips(double twips) const;

 protected:
  // Surface operations, in twips from the paper's top-left corner.
  virtual bool beginDocument(QSizeF pageTwips) = 0;
  virtual void beginPage(QSizeF pageTwips) = 0;
  virtual void drawText(QPointF topLeftTwips, const FontState& font, const QString& text) = 0;
  virtual double measureTextTwips(const FontState& font, const QString& text) const = 0;
  virtual double lineHeightTwips(const FontState& font) const = 0;
  virtual void drawPicture(const QRectF& targetTwips, const Picture& picture,
                           const QRectF& sourcePx) = 0;
  virtual void drawFilledRect(const QRectF& twips) = 0;
  // Ends the document and hands it to the system; false when it did not get there.
  virtual bool finishDocument() = 0;
  // Why beginDocument() or finishDocument() is about to return false.
  void setJobFault(const QString& reason) { jobFault_ = reason; }
  // Why the document finishDocument() handed over is held by the printer.
  void setJobHeld(const QString& reason) { jobHeld_ = reason; }
  // The largest page side the device feeds, in twips.
  virtual double maxPageSideTwips() const { return 1440.0 * 200; }

 private:
  // Opens the document or the held-back page before a drawing operation.
  void ensurePage();

  QString deviceName_;
  QString documentName_ = QStringLiteral("Etiquetas");
  ScaleMode scale_ = ScaleMode::Twips;
  int paperSize_ = 9;  // A4 until a job sets its own paper
  QSizeF pageTwips_{11906.0, 16838.0};
  FontState font_;
  double xTwips_ = 0;
  double yTwips_ = 0;
  bool documentOpen_ = false;
  bool pageHeldBack_ = false;
  bool jobFailed_ = false;
  QString jobFault_;
  std::optional<QString> jobHeld_;
};
