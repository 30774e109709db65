/*
 * Checks that DrawEAN8 turns a seven-digit text into an EAN-8 picture inside a PictureBox. The
 * bars are read back from the image at a fixed origin and compared with published module strings
 * and with a scanner's reading. The box's outer size in twips is checked as it follows the bar
 * height factor and the caption flag. Bad text must raise the bar-text error, null the picture and
 * leave the size from the earlier drawing. Each test builds its own box, and the bartest helpers
 * inspect the image it holds.
 */
#include "bar_reading.h"
#include "barcode/ean13and8.h"
#include "published_symbols.h"
#include "tests/support/tools.h"

#include <gtest/gtest.h>

namespace {

using bartest::errorOf;
using bartest::readModules;

// Where the symbol sits in the picture at zBarH 1: one pixel column per module, so 67 modules
// starting at column 16 end at column 82, the right edge blackBounds expects.
constexpr int kFirstModuleColumnPx = 16;
constexpr int kTopRowPx = 10;
constexpr int kModules = 67;

// Each row gives only seven digits; the drawer appends the check digit, so the decoded text
// carries eight.
TEST(Ean8Drawer, BarsReadBackFromThePictureAreThePublishedSymbol) {
  struct Row {
    const char* text;
    const char* symbol;
    QString modules;
  } rows[] = {
      {"9638507", "96385074", published::k96385074},  // GS1 EAN-8 example, check digit 4
      {"1234567", "12345670", published::k12345670},  // weighted sum 60, check digit 0
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    PictureBox box;
    DrawEAN8(box, 1, QString::fromLatin1(r.text), false);
    EXPECT_EQ(box.outerWidthTwips(), 1520);  // (7 x 8 + 20) x 20, no width factor
    EXPECT_EQ(box.outerHeightTwips(), 450);  // 15 x (10 + 20)
    const QImage& picture = box.picture().image();
    EXPECT_EQ(readModules(picture, kTopRowPx, kFirstModuleColumnPx, kModules), r.modules);
    // Columns 16 to 82; digit bars rows 10 to 19, guard bars rows 10 to 24.
    EXPECT_EQ(bartest::blackBounds(picture), QRect(QPoint(16, 10), QPoint(82, 24)));
    EXPECT_EQ(testtools::decodeBarcodes(picture),
              QStringList{QStringLiteral("EAN-8:") + QString::fromLatin1(r.symbol)});
  }
}

// Guard bars stay 5 pixels longer than digit bars, and each unit of zBarH adds 10 pixel rows: 450
// / 15 = 30 pixels at zBarH 1 and 600 / 15 = 40 at zBarH 2.
TEST(Ean8Drawer, BarHeightsFollowTheFactor) {
  struct Row {
    std::int16_t zBarH;
    int heightTwips;
    int digitBarPx;
    int guardBarPx;
  } rows[] = {
      {1, 450, 10, 15},  // rows 10-19 and 10-24 in a box 30 pixels high
      {2, 600, 20, 25},  // rows 10-29 and 10-34 in a box 40 pixels high
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.zBarH);
    PictureBox box;
    DrawEAN8(box, r.zBarH, QStringLiteral("9638507"), false);
    EXPECT_EQ(box.outerHeightTwips(), r.heightTwips);
    const QImage& picture = box.picture().image();
    // Column 16 is module 0, the first bar of the start guard, so its black run is the guard
    // length; column 22 is module 6, inside the first data digit.
    EXPECT_EQ(bartest::blackRunPx(picture, kFirstModuleColumnPx, kTopRowPx), r.guardBarPx);
    EXPECT_EQ(bartest::blackRunPx(picture, kFirstModuleColumnPx + 6, kTopRowPx),
              r.digitBarPx);  // first bar of 9 L
  }
}

TEST(Ean8Drawer, BadTextsLeaveTheBoxWithoutPictureAndItsSizeUnchanged) {
  struct Row {
    QString text;
    const char* description;
  } rows[] = {
      {"96385074", "Should be 7 Digit Numbers"},  // the caller's 8 digits
      {"", "Should be 7 Digit Numbers"},
      {"12345A7", "An Invalid Character Found in Bar Text"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.toStdString());
    PictureBox box;
    // Drawn at zBarH 2 so the 600-twip height differs from what zBarH 1 would give, showing that a
    // failed call keeps the old size rather than recomputing it.
    DrawEAN8(box, 2, QStringLiteral("1234567"), false);  // an earlier picture, 1520 x 600
    const auto error = errorOf([&] { DrawEAN8(box, 1, r.text, false); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), bartest::kBadBarTextNumber);
    EXPECT_EQ(error->source(), QStringLiteral("EAN-8"));
    EXPECT_EQ(error->description(), QString::fromLatin1(r.description));
    EXPECT_TRUE(box.picture().isNull());
    EXPECT_EQ(box.outerWidthTwips(), 1520);
    EXPECT_EQ(box.outerHeightTwips(), 600);
  }
}

TEST(Ean8Drawer, CaptionAddsTheTextHeightAndFivePixels) {
  PictureBox box;
  const double textHeightPx = box.textHeightPx(QStringLiteral("9638507"));
  DrawEAN8(box, 1, QStringLiteral("9638507"), true);
  // 15 twips per pixel times the text height, the 10 digit-bar rows and 25 more pixels.
  EXPECT_EQ(box.outerHeightTwips(), std::lround(15 * (textHeightPx + 10 + 25)));
  const QImage& picture = box.picture().image();
  EXPECT_EQ(readModules(picture, kTopRowPx, kFirstModuleColumnPx, kModules), published::k96385074);
  // The digits start on row 20, just under the digit bars: 9638 from column 23, 5074 from 53.
  EXPECT_TRUE(bartest::hasInk(picture, QRect(23, 20, 28, picture.height() - 20)));
  EXPECT_TRUE(bartest::hasInk(picture, QRect(53, 20, 28, picture.height() - 20)));
  // Nothing lies left of column 16, where the start guard begins.
  EXPECT_FALSE(bartest::hasInk(picture, QRect(0, 20, 16, picture.height() - 20)));
}

}  // namespace
