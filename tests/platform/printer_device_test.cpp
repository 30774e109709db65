/*
 * Tests the printing layer at three levels. RecordingPrinter logs each drawing as a PrintOp with
 * positions and sizes in millimetres, so scale modes, the current position, held-back new pages,
 * page sizes and picture regions are checked without a device. The printers registry is fed
 * through installBackend by backends the test controls, which count how often the list is read, to
 * check which printer is current and that devices keep their state. QtPrinter writes real PDFs,
 * checked by their page sizes, rendered pixels, extracted words and picture objects, and by the
 * page name given to the print scheduler.
 */
#include "platform/error.h"
#include "platform/printers.h"
#include "platform/qt_printer.h"
#include "platform/recording_printer.h"
#include "platform/units.h"

#include "tests/support/tools.h"

#include <QPainter>
#include <QTemporaryDir>

#include <memory>
#include <set>

#include <gtest/gtest.h>

namespace {

using Kind = PrintOp::Kind;

// Reduces a recording to its sequence of kinds, for comparing with the expected lists.
std::vector<Kind> kinds(const RecordingPrinter& p) {
  std::vector<Kind> out;
  for (const PrintOp& o : p.ops()) out.push_back(o.kind);
  return out;
}

TEST(RecordingPrinter, PrintsTextByItsTopLeftThenMovesToTheNextLine) {
  RecordingPrinter p("Etiquetadora");
  p.setScaleMode(ScaleMode::Millimeters);
  p.setFontName("Calibri");
  p.setFontSize(8.5);
  p.setFontBold(true);
  p.setCurrentX(12.5);
  p.setCurrentY(4);
  p.print("REF 123");

  const auto texts = p.texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(texts[0].xMm, 12.5, 1e-9);
  EXPECT_NEAR(texts[0].yMm, 4, 1e-9);
  EXPECT_EQ(texts[0].font.name, "Calibri");
  EXPECT_DOUBLE_EQ(texts[0].font.sizePt, 8.5);
  EXPECT_TRUE(texts[0].font.bold);
  EXPECT_DOUBLE_EQ(p.currentX(), 0);
  // After printing, X goes back to 0 and Y moves down by one line height of the current font.
  EXPECT_NEAR(p.currentY(), 4 + p.textHeight("X"), 1e-9);
  // Width in the current scale: 7 characters of half the size, bold a tenth wider.
  EXPECT_NEAR(p.textWidth("REF 123"), units::pointsToMm(8.5) * 0.5 * 1.1 * 7, 1e-9);
}

TEST(RecordingPrinter, StateStaysFromOneCallToTheNextAndAcrossScales) {
  RecordingPrinter p("Etiquetadora", {}, 300);
  p.setScaleMode(ScaleMode::Millimeters);
  p.setCurrentX(25.4);
  p.setScaleMode(ScaleMode::Pixels);
  // 25.4 mm is one inch: 300 pixels at the 300 given to the constructor, and 1440 twips in the
  // next step.
  EXPECT_NEAR(p.currentX(), 300, 1e-9);
  p.setScaleMode(ScaleMode::Twips);
  EXPECT_NEAR(p.currentX(), 1440, 1e-9);
  p.setFontSize(7.05);
  p.print("a");
  ASSERT_EQ(p.texts().size(), 1u);
  // A fractional size such as 7.05 is kept as given, not rounded.
  EXPECT_DOUBLE_EQ(p.texts()[0].font.sizePt, 7.05);
}

// newPage only marks a break: a NewPage op is recorded when something is drawn after it, and
// BeginDocument is recorded by the first drawing.
TEST(RecordingPrinter, NewPageIsHeldBackUntilSomethingIsDrawn) {
  struct Case {
    const char* name;
    std::function<void(RecordingPrinter&)> job;
    std::vector<Kind> expected;
  } cases[] = {
      {"row ends with a new page, then the document ends",
       [](RecordingPrinter& p) {
         p.print("a");
         p.newPage();
         p.endDoc();
       },
       {Kind::BeginDocument, Kind::Text, Kind::EndDocument}},
      {"a new page with something drawn on it",
       [](RecordingPrinter& p) {
         p.print("a");
         p.newPage();
         p.print("b");
         p.endDoc();
       },
       {Kind::BeginDocument, Kind::Text, Kind::NewPage, Kind::Text, Kind::EndDocument}},
      {"two new pages in a row give one page",
       [](RecordingPrinter& p) {
         p.print("a");
         p.newPage();
         p.newPage();
         p.print("b");
       },
       {Kind::BeginDocument, Kind::Text, Kind::NewPage, Kind::Text}},
      {"nothing drawn: no document",
       [](RecordingPrinter& p) {
         p.newPage();
         p.endDoc();
       },
       {}},
      {"the next drawing after the end starts a new document",
       [](RecordingPrinter& p) {
         p.print("a");
         p.endDoc();
         // After endDoc the next drawing opens a second document.
         p.fillBox(0, 0, 1, 1);
       },
       {Kind::BeginDocument, Kind::Text, Kind::EndDocument, Kind::BeginDocument, Kind::Box}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPrinter p("Etiquetadora");
    c.job(p);
    EXPECT_EQ(kinds(p), c.expected);
  }
}

TEST(RecordingPrinter, PageSizeAppliesFromTheNextPageAndRefusedValuesAreKept) {
  RecordingPrinter p("Etiquetadora");
  EXPECT_TRUE(p.setPaperSize(kPaperUserDefined));
  EXPECT_TRUE(p.setWidthTwips(9000));
  EXPECT_TRUE(p.setHeightTwips(1200));
  // Zero and negative sizes are refused with false, and the previous value stays.
  EXPECT_FALSE(p.setHeightTwips(0));
  EXPECT_FALSE(p.setWidthTwips(-5));
  EXPECT_DOUBLE_EQ(p.widthTwips(), 9000);
  EXPECT_DOUBLE_EQ(p.heightTwips(), 1200);
  p.print("a");
  p.setHeightTwips(2660);
  p.newPage();
  p.print("b");
  const auto& ops = p.ops();
  ASSERT_GE(ops.size(), 3u);
  // 9000 twips / 1440 per inch × 25.4 = 158.75 mm.
  EXPECT_NEAR(ops[0].pageMm.width(), 158.75, 1e-9);
  EXPECT_NEAR(ops[0].pageMm.height(), 1200 / units::kTwipsPerMm, 1e-9);
  // ops are BeginDocument, Text "a", NewPage, Text "b": the height set after the first drawing
  // shows only from the NewPage on.
  EXPECT_NEAR(ops[2].pageMm.height(), 2660 / units::kTwipsPerMm, 1e-9);
}

TEST(RecordingPrinter, PaintsPicturesWholeOrFromARegion) {
  QImage image(100, 50, QImage::Format_RGB32);  // 96 dpi: 1500 x 750 twips
  image.fill(Qt::black);
  // 3780 dots per metre is about 96 dpi, 15 twips per pixel: 100 pixels give 1500 twips, and the
  // assert allows one twip of rounding.
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  const Picture picture(image);
  ASSERT_NEAR(picture.naturalSizeTwips().width(), 1500, 1);

  RecordingPrinter p("Etiquetadora");
  p.setScaleMode(ScaleMode::Millimeters);
  p.paintPicture(picture, 5, 6, 20, 10);
  // A region twice as wide as the picture: only its left half is painted, the rest blank.
  const double naturalWidthMm = units::twipsToMm(1500);
  const double naturalHeightMm = units::twipsToMm(750);
  p.paintPicture(picture, 0, 0, 40, 10, 0, 0, 2 * naturalWidthMm, naturalHeightMm);
  // The left half of the picture only.
  p.paintPicture(picture, 0, 20, 10, 10, 0, 0, naturalWidthMm / 2, naturalHeightMm);

  const auto pics = p.ops(Kind::Picture);
  ASSERT_EQ(pics.size(), 3u);
  EXPECT_EQ(pics[0].sourcePx, QRectF(0, 0, 100, 50));
  EXPECT_NEAR(pics[0].xMm, 5, 1e-9);
  EXPECT_NEAR(pics[0].wMm, 20, 1e-9);
  // The region asks for twice the picture's width: the source is clipped to all 100 pixels and the
  // painted width to the half of the 40 mm that has picture, 20 mm.
  EXPECT_NEAR(pics[1].wMm, 20, 1e-6);
  EXPECT_NEAR(pics[1].sourcePx.width(), 100, 1e-6);
  // Half the natural width takes 50 of the 100 source pixels, stretched over the full 10 mm.
  EXPECT_NEAR(pics[2].sourcePx.width(), 50, 1e-6);
  EXPECT_NEAR(pics[2].wMm, 10, 1e-6);
}

TEST(RecordingPrinter, FilledBoxFromTwoCornersMovesThePosition) {
  RecordingPrinter p("Etiquetadora");
  p.setScaleMode(ScaleMode::Millimeters);
  // Corners in either order: (10, 20) and (5, 20.3) give x 5, width 5 and height 0.3, and the
  // position moves to the second corner.
  p.fillBox(10, 20, 5, 20.3);
  const auto boxes = p.ops(Kind::Box);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NEAR(boxes[0].xMm, 5, 1e-9);
  EXPECT_NEAR(boxes[0].wMm, 5, 1e-9);
  EXPECT_NEAR(boxes[0].hMm, 0.3, 1e-9);
  EXPECT_NEAR(p.currentX(), 5, 1e-9);
  EXPECT_NEAR(p.currentY(), 20.3, 1e-9);
}

// Printing on the device raises the platform's printer error.
void expectPrinterError(PrinterDevice& device) {
  // Passes only if print throws an AppError numbered 482; no throw fails through ADD_FAILURE, and
  // another exception type leaves the test as a failure.
  try {
    device.print(QStringLiteral("x"));
    ADD_FAILURE() << "no error";
  } catch (const AppError& e) {
    EXPECT_EQ(e.number(), 482);
  }
}

// A list of printers the test controls.
class ListBackend : public PrinterBackend {
 public:
  ListBackend(QStringList names, std::optional<QString> def) : names_(names), def_(def) {}
  QStringList printerNames() const override { return names_; }
  std::optional<QString> defaultPrinterName() const override { return def_; }
  // The index is ignored; each device is a RecordingPrinter named after its list entry.
  std::unique_ptr<PrinterDevice> createDevice(int, const QString& name) override {
    return std::make_unique<RecordingPrinter>(name);
  }

 private:
  QStringList names_;
  std::optional<QString> def_;
};

// The default, B at index 1, is current at start; index 2 is out of range, so makeCurrent refuses
// it and A stays current; going back to B finds the font set before, so each printer keeps one
// device.
TEST(Printers, TheDefaultIsCurrentAtStartAndEachPrinterKeepsItsState) {
  printers::installBackend(std::make_unique<ListBackend>(QStringList{"A", "B"}, "B"));
  EXPECT_EQ(printers::current().deviceName(), "B");
  printers::current().setFontName("Calibri");
  ASSERT_TRUE(printers::makeCurrent(0));
  EXPECT_EQ(printers::current().deviceName(), "A");
  EXPECT_FALSE(printers::makeCurrent(2));
  EXPECT_EQ(printers::current().deviceName(), "A");
  printers::makeCurrent(1);
  EXPECT_EQ(printers::current().font().name, "Calibri");
}

TEST(Printers, WithoutPrintersDrawingRaisesThePrinterError) {
  printers::installBackend(std::make_unique<ListBackend>(QStringList{}, std::nullopt));
  // With no printers current() still returns a device, whose drawing throws and whose endDoc does
  // not.
  EXPECT_EQ(printers::currentIndex(), -1);
  expectPrinterError(printers::current());
  printers::current().endDoc();  // nothing to end, nothing raised
}

// A system whose printers change while the program runs; it counts the lists it gives.
class ChangingBackend : public PrinterBackend {
 public:
  explicit ChangingBackend(std::shared_ptr<QStringList> names) : names_(std::move(names)) {}
  // printerNames is const, so the counter is mutable.
  QStringList printerNames() const override {
    ++lists;
    return *names_;
  }
  // value(0) gives an empty QString for an empty list instead of failing.
  std::optional<QString> defaultPrinterName() const override { return names_->value(0); }
  std::unique_ptr<PrinterDevice> createDevice(int, const QString& name) override {
    return std::make_unique<RecordingPrinter>(name);
  }
  mutable int lists = 0;

 private:
  std::shared_ptr<QStringList> names_;
};

TEST(Printers, TheListIsReadOnlyWhenTheProgramSaysSo) {
  auto names = std::make_shared<QStringList>(QStringList{"A", "B", "C"});
  auto backend = std::make_unique<ChangingBackend>(names);
  const ChangingBackend& system = *backend;
  printers::installBackend(std::move(backend));
  // Installing a backend does not read its list.
  EXPECT_EQ(system.lists, 0);  // installed, nothing asked yet
  // The first read is the start's: the system is asked once, not once to start and once more.
  EXPECT_EQ(printers::read().names, (QStringList{"A", "B", "C"}));
  EXPECT_EQ(system.lists, 1);
  const int atStart = system.lists;
  ASSERT_TRUE(printers::makeCurrent(2));
  printers::current().setFontName("Calibri");
  printers::current().setScaleMode(ScaleMode::Millimeters);
  for (int i = 0; i < 100; ++i) {
    printers::current().print("x");
    printers::current().textWidth("x");
    printers::current().newPage();
  }
  printers::current().endDoc();
  EXPECT_EQ(system.lists, atStart);  // drawing, measuring and pages ask nothing

  // A printer added before C: C's device keeps its state and stays current.
  *names = QStringList{"A", "New", "B", "C"};
  // lastRead gives the list as last read, without asking the system again.
  EXPECT_EQ(printers::lastRead().names, (QStringList{"A", "B", "C"}));  // not read yet
  EXPECT_EQ(printers::read().names, *names);
  EXPECT_EQ(system.lists, atStart + 1);
  // C moves from index 2 to 3 because New comes before it.
  EXPECT_EQ(printers::currentIndex(), 3);
  EXPECT_EQ(printers::current().deviceName(), "C");
  EXPECT_EQ(printers::current().font().name, "Calibri");

  // C removed: no printer is current and the job fails with the printer error, on no
  // other printer.
  *names = QStringList{"A", "New", "B"};
  printers::read();
  // The index is not moved to another printer when the current one goes.
  EXPECT_EQ(printers::currentIndex(), -1);
  expectPrinterError(printers::current());
  // The cast holds because ChangingBackend creates only RecordingPrinter devices; none of them
  // took the failed print.
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(static_cast<RecordingPrinter*>(printers::device(i))->ops().empty()) << i;
}

// The real device, writing a PDF: what a CUPS queue receives too.
class PdfPrinterTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString pdf = dir.filePath("job.pdf");
  // The members depend on declaration order: the path needs dir, and printer needs the path.
  std::unique_ptr<QtPrinter> printer = QtPrinter::toPdf("PDF", pdf);
};

TEST_F(PdfPrinterTest, EveryLabelPageHasItsExactSize) {
  struct Case {
    const char* kind;
    double widthTwips, heightTwips;
  } cases[] = {{"box front", 9000, 2660},
               {"hidden and accessory", 9000, 1200},
               {"carton", 9000, 9000},
               {"hang tag", 12000, 8000},
               {"hang tag 8500", 12000, 8500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each case makes a new printer writing to the same path, replacing the previous case's file.
    auto p = QtPrinter::toPdf("PDF", pdf);
    p->setPaperSize(kPaperUserDefined);
    p->setWidthTwips(c.widthTwips);
    p->setHeightTwips(c.heightTwips);
    p->setScaleMode(ScaleMode::Millimeters);
    p->fillBox(1, 1, 3, 3);
    // A new page followed only by endDoc adds no page.
    p->newPage();
    p->endDoc();
    const auto sizes = testtools::pdfPageSizesPt(pdf);
    ASSERT_EQ(sizes.size(), 1u) << "the new page at the end must not feed a blank label";
    // 20 twips per point: 9000 twips give 450 points.
    EXPECT_NEAR(sizes[0].width(), c.widthTwips / 20, 0.01);
    EXPECT_NEAR(sizes[0].height(), c.heightTwips / 20, 0.01);
  }
}

// The box around the dark pixels of an image.
QRect inkBox(const QImage& image, QRect within) {
  // right stays -1 when no dark pixel is found, which yields a null QRect.
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  for (int y = within.top(); y <= within.bottom(); ++y) {
    for (int x = within.left(); x <= within.right(); ++x) {
      // A pixel counts as ink when its grey level is below 128 of 255.
      if (qGray(image.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  // Both corner points are inside the QRect, so the width is right - left + 1.
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

TEST_F(PdfPrinterTest, TextSitsBelowAndRightOfItsPositionWithThePrintersMetrics) {
  printer->setPaperSize(kPaperUserDefined);
  printer->setWidthTwips(9000);
  printer->setHeightTwips(2660);
  printer->setScaleMode(ScaleMode::Millimeters);
  printer->setFontName("Liberation Sans");
  printer->setFontSize(20);
  printer->setCurrentX(10);
  printer->setCurrentY(5);
  const QString text = "HHHHHHHHHH";
  const double widthMm = printer->textWidth(text);
  printer->print(text);
  printer->fillBox(100, 30, 110, 40);
  printer->endDoc();

  const int dpi = 600;
  const QImage page = testtools::renderPdfPage(pdf, 1, dpi);
  ASSERT_FALSE(page.isNull());
  // At 600 dpi one millimetre is about 23.62 pixels.
  const double pxPerMm = dpi / 25.4;
  // A 90 by 25 mm region from the top left holds the text at (10, 5) mm but not the box at (100,
  // 30).
  const QRect text_ink = inkBox(page, QRect(0, 0, int(90 * pxPerMm), int(25 * pxPerMm)));
  ASSERT_TRUE(text_ink.isValid());
  // The cap height of a 20 pt font starts a little below the top of its cell, never above.
  EXPECT_GE(text_ink.top(), 5 * pxPerMm - 1);
  // 20 points is about 7.06 mm, so the ink must start between 5 and about 7.82 mm down.
  EXPECT_LE(text_ink.top(), (5 + units::pointsToMm(20) * 0.4) * pxPerMm);
  EXPECT_GE(text_ink.left(), 10 * pxPerMm - 1);
  EXPECT_LE(text_ink.left(), (10 + 1.0) * pxPerMm);
  // Measured and printed widths agree (the side bearings of the first and last H aside).
  EXPECT_NEAR(text_ink.width() / pxPerMm, widthMm, widthMm * 0.03);
  // The box is exactly where it was put.
  const QRect box_ink = inkBox(
      page, QRect(int(95 * pxPerMm), int(25 * pxPerMm), int(20 * pxPerMm), int(20 * pxPerMm)));
  // The region from 95 to 115 mm across and 25 to 45 mm down holds the box from (100, 30) to (110,
  // 40).
  EXPECT_NEAR(box_ink.left() / pxPerMm, 100, 0.1);
  EXPECT_NEAR(box_ink.top() / pxPerMm, 30, 0.1);
  EXPECT_NEAR(box_ink.width() / pxPerMm, 10, 0.1);
}

TEST_F(PdfPrinterTest, TextsRepeatedOnEveryLabelPrintTheSameWordsInTheSameBoxes) {
  struct Case {
    const char* font;
    double sizePt;
    bool bold;
    double xMm, yMm;
    QString text;
    QString read;  // what a reader extracts
  } cases[] = {{"Liberation Sans", 20, false, 5, 2, "HHHH", "HHHH"},
               {"Liberation Sans", 10, false, 5, 14, "HHHH", "HHHH"},
               {"Liberation Sans", 10, true, 40, 14, "AÇÃO", "AÇÃO"},
               {"Carlito", 12, false, 5, 22, QStringLiteral("x\u2028y"), "xy"}};
  printer->setPaperSize(kPaperUserDefined);
  printer->setWidthTwips(9000);
  printer->setHeightTwips(2660);
  printer->setScaleMode(ScaleMode::Millimeters);
  const int labels = 3;
  for (int label = 0; label < labels; ++label) {
    for (const Case& c : cases) {
      printer->setFontName(c.font);
      printer->setFontSize(c.sizePt);
      printer->setFontBold(c.bold);
      printer->setCurrentX(c.xMm);
      printer->setCurrentY(c.yMm);
      printer->print(c.text);
    }
    printer->newPage();
  }
  printer->endDoc();

  const std::vector<testtools::PdfWord> words = testtools::pdfWords(pdf);
  // One word per case per label: 3 × 4 = 12, so nothing printed twice and no word split.
  ASSERT_EQ(words.size(), labels * std::size(cases));
  // The word a case printed on a page: its text, where it was put.
  auto wordOf = [&words](const Case& c, int page) -> const testtools::PdfWord* {
    for (const testtools::PdfWord& w : words) {
      if (w.page == page && w.text == c.read && std::abs(w.mm.left() - c.xMm) < 1 &&
          std::abs(w.mm.top() - c.yMm) < 1)
        return &w;
    }
    return nullptr;
  };
  const testtools::PdfWord* big = wordOf(cases[0], 1);
  ASSERT_TRUE(big);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read.toStdString());
    const testtools::PdfWord* first = wordOf(c, 1);
    ASSERT_TRUE(first);
    // A text printed in two sizes is each time as big as its own font.
    if (QString(c.font) == cases[0].font) {
      // Only rows in the first case's font: the word's height per point must agree, so a 10 pt
      // word is about half as tall as the 20 pt one.
      EXPECT_NEAR(first->mm.height() / c.sizePt, big->mm.height() / cases[0].sizePt, 0.01);
    }
    for (int page = 2; page <= labels; ++page) {
      const testtools::PdfWord* w = wordOf(c, page);
      ASSERT_TRUE(w) << page;
      // Later labels must match the first to a thousandth of a millimetre in place and size.
      EXPECT_NEAR(w->mm.left(), first->mm.left(), 0.001) << page;
      EXPECT_NEAR(w->mm.top(), first->mm.top(), 0.001) << page;
      EXPECT_NEAR(w->mm.width(), first->mm.width(), 0.001) << page;
      EXPECT_NEAR(w->mm.height(), first->mm.height(), 0.001) << page;
    }
  }
}

// The picture objects a PDF holds, from pdfimages (one line per use, the object's number
// in the "object" column).
std::set<QString> pdfPictureObjects(const QString& path) {
  std::set<QString> objects;
  // An empty result means the tool did not run at all.
  const auto out = testtools::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
  if (!out) {
    ADD_FAILURE() << "pdfimages did not run; run scripts/setup.sh";
    return objects;
  }
  const QStringList lines = QString::fromUtf8(*out).split(u'\n');
  // After simplified() collapses the spacing, the object number is the eleventh column, read only
  // from rows of more than 11 columns.
  for (qsizetype i = 2; i < lines.size(); ++i) {  // two header lines
    const QStringList cols = lines.at(i).simplified().split(u' ');
    if (cols.size() > 11) objects.insert(cols.at(10));
  }
  return objects;
}

TEST_F(PdfPrinterTest, APictureAndARegionOfAPicturePaintedOnEveryPageAreHeldOnce) {
  QImage logo(400, 60, QImage::Format_RGB32);
  logo.fill(Qt::white);
  QPainter(&logo).fillRect(10, 10, 300, 40, Qt::black);
  QImage bars(95, 20, QImage::Format_RGB32);
  bars.fill(Qt::white);
  QPainter(&bars).fillRect(0, 0, 3, 20, Qt::black);
  const Picture logoPicture(logo), barsPicture(bars);
  printer->setPaperSize(kPaperUserDefined);
  printer->setWidthTwips(9000);
  printer->setHeightTwips(2660);
  printer->setScaleMode(ScaleMode::Millimeters);
  const double logoHeightMm = printer->fromTwips(logoPicture.naturalSizeTwips().height());
  for (int label = 0; label < 20; ++label) {
    // The logo is painted from a 50 mm wide region of its left edge, the bars whole, on each of 20
    // labels.
    printer->paintPicture(logoPicture, 2.5, 0, 38, 10, 0, 0, 50, logoHeightMm);
    printer->paintPicture(barsPicture, 11.4, 33, 35, 14);
    printer->newPage();
  }
  printer->endDoc();
  ASSERT_EQ(testtools::pdfPageSizesPt(pdf).size(), 20u);
  // 40 paintings on 20 pages but two picture objects: each picture, and the region, is stored once
  // and used on every page.
  EXPECT_EQ(pdfPictureObjects(pdf).size(), 2u);
}

TEST(QtPrinterQueue, AQueueThatIsNotThereTakesNoDocumentAndSaysWhy) {
  // Drawn without asking anyone; the scheduler (or its silence) refuses the hand-over, and the
  // job goes to no other queue.
  QtPrinter printer(QStringLiteral("etiquetas-no-such-queue"));
  printer.print(QStringLiteral("x"));
  // The refused hand-over makes endDoc return false and leaves a description in jobFault.
  EXPECT_FALSE(printer.endDoc());
  EXPECT_FALSE(printer.jobFault().isEmpty());
}

// The page named for the scheduler in hundredths of a millimetre, rounded up, which it brings
// back to the whole points drawn (CUPS 2.4 cuts off on the way in and on the way out).
TEST(QtPrinterQueue, ThePageGoesToTheSchedulerInHundredthsOfAMillimetre) {
  const struct {
    QSize points;
    const char* media;
  } rows[] = {
      {{450, 133}, "Custom.158.75x46.92mm"},   // box front: 15875.0 x 4691.9 hundredths
      {{450, 60}, "Custom.158.75x21.17mm"},    // hidden and accessory: 2116.7
      {{71, 72}, "Custom.25.05x25.40mm"},      // 2504.7: the hundredths keep their zero
      {{600, 400}, "Custom.211.67x141.12mm"},  // tag: 21166.7 x 14111.1
      {{1, 2}, "Custom.0.36x0.71mm"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.media);
    // ExactMatch keeps the given points instead of taking a standard size near them; for example 1
    // point is 0.353 mm, rounded up to 0.36, and 2 points is 0.706 mm, rounded up to 0.71.
    EXPECT_EQ(schedulerMedia(QPageSize(row.points, QString(), QPageSize::ExactMatch)), row.media);
  }
}

}  // namespace
