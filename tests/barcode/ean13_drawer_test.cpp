#include "bar_reading.h"
#include "barcode/ean13and8.h"
#include "published_symbols.h"
#include "tests/support/tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using bartest::errorOf;
using bartest::readModules;

constexpr int kFirstModuleColumnPx = 11;
constexpr int kModules = 95;

// Every test leaves the width factor as start-up would find it.
class Ean13Drawer : public ::testing::Test {
 protected:
  void TearDown() override { fator_correcao = savedFactor_; }
  float savedFactor_ = fator_correcao;
};

TEST_F(Ean13Drawer, BarsReadBackFromThePictureAreThePublishedSymbol) {
  struct Row {
    const char* text;
    const char* symbol;
    QString modules;
  } rows[] = {
      {"590123412345", "5901234123457", published::k5901234123457},  // GS1 example, check 7
      {"400638133393", "4006381333931", published::k4006381333931},  // GS1 example, check 1
      {"000000000000", "0000000000000", published::k0000000000000},  // check 0, all set A
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    PictureBox box;
    DrawEAN13(box, 1, QString::fromLatin1(r.text), false);
    const QImage& picture = box.picture().image();
    EXPECT_EQ(readModules(picture, 0, kFirstModuleColumnPx, kModules), r.modules);
    // Nothing black outside the 95 modules and the guard bars' 15 rows.
    EXPECT_EQ(bartest::blackBounds(picture), QRect(QPoint(11, 0), QPoint(105, 14)));
    EXPECT_EQ(testtools::decodeBarcodes(picture),
              QStringList{QStringLiteral("EAN-13:") + QString::fromLatin1(r.symbol)});
  }
}

TEST_F(Ean13Drawer, GuardBarsReachFivePixelsFurtherThanDigitBars) {
  PictureBox box;
  DrawEAN13(box, 1, QStringLiteral("590123412345"), false);
  const QImage& picture = box.picture().image();
  const QString modules = readModules(picture, 0, kFirstModuleColumnPx, kModules);
  for (int m = 0; m < kModules; ++m) {
    SCOPED_TRACE(m);
    // Start guard modules 0-2, centre 45-49, end 92-94 (ISO/IEC 15420 symbol layout).
    const bool guard = m <= 2 || (m >= 45 && m <= 49) || m >= 92;
    const int expectedPx = modules.at(m) == u'1' ? (guard ? 15 : 10) : 0;
    EXPECT_EQ(bartest::blackRunPx(picture, kFirstModuleColumnPx + m, 0), expectedPx);
  }
}

TEST_F(Ean13Drawer, BoxSizeFollowsBarHeightAndWidthFactor) {
  struct Row {
    float factor;
    std::int16_t zBarH;
    int widthTwips;
    int heightTwips;
    int digitBarPx;
  } rows[] = {
      {1.1f, 1, 2112, 405, 10},  // start-up default: 1920 x 1.1, 15 x 30 x 0.9
      {1.1f, 2, 2112, 540, 20},  // zBarH 2: 36 pixels outside
      {1.0f, 1, 1920, 405, 10},  // factor 1.0: 12 digits x 8 x 20
      {1.2f, 1, 2304, 405, 10},  // factor 1.2
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.factor << " " << r.zBarH);
    fator_correcao = r.factor;
    PictureBox box;
    DrawEAN13(box, r.zBarH, QStringLiteral("590123412345"), false);
    EXPECT_EQ(box.outerWidthTwips(), r.widthTwips);
    EXPECT_EQ(box.outerHeightTwips(), r.heightTwips);
    const QImage& picture = box.picture().image();
    EXPECT_EQ(picture.width(), static_cast<int>(std::lround(r.widthTwips / 15.0)) - 4);
    EXPECT_EQ(picture.height(), r.heightTwips / 15 - 4);
    // The drawing inside does not change with the factor.
    EXPECT_EQ(bartest::blackBounds(picture), QRect(QPoint(11, 0), QPoint(105, r.digitBarPx + 4)));
    EXPECT_EQ(bartest::blackRunPx(picture, kFirstModuleColumnPx + 6, 0),
              r.digitBarPx);  // first bar of 9L
    EXPECT_EQ(testtools::decodeBarcodes(picture), QStringList{"EAN-13:5901234123457"});
  }
}

TEST_F(Ean13Drawer, BadTextsLeaveTheBoxWithoutPictureAtItsIdleSize) {
  struct Row {
    QString text;
    const char* description;
  } rows[] = {
      {"5901234123457", "Should be 12 Digit Numbers"},  // the caller's 13 digits
      {"", "Should be 12 Digit Numbers"},
      {"12345678901A", "An Invalid Character Found in Bar Text"},
      {"12345 678901", "An Invalid Character Found in Bar Text"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.toStdString());
    PictureBox box;
    DrawEAN13(box, 1, QStringLiteral("400638133393"), false);  // an earlier label's picture
    const auto error = errorOf([&] { DrawEAN13(box, 1, r.text, false); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), bartest::kBadBarTextNumber);
    EXPECT_EQ(error->source(), QStringLiteral("EAN-13"));
    EXPECT_EQ(error->description(), QString::fromLatin1(r.description));
    EXPECT_TRUE(box.picture().isNull());
    EXPECT_EQ(box.outerWidthTwips(), 5655);
    EXPECT_EQ(box.outerHeightTwips(), 2340);
  }
}

TEST_F(Ean13Drawer, ANewSymbolErasesTheOneBefore) {
  PictureBox box;
  DrawEAN13(box, 2, QStringLiteral("000000000000"), true);
  DrawEAN13(box, 1, QStringLiteral("590123412345"), false);
  EXPECT_EQ(testtools::decodeBarcodes(box.picture().image()), QStringList{"EAN-13:5901234123457"});
  EXPECT_EQ(bartest::blackBounds(box.picture().image()), QRect(QPoint(11, 0), QPoint(105, 14)));
}

TEST_F(Ean13Drawer, CaptionLineFitsUnderTheBars) {
  PictureBox box;
  const double textHeightPx = box.textHeightPx(QStringLiteral("590123412345"));
  DrawEAN13(box, 1, QStringLiteral("590123412345"), true);
  // The caption's height is not scaled by 0.9: text height + bars + 25 pixels.
  EXPECT_EQ(box.outerHeightTwips(), std::lround(15 * (textHeightPx + 10 + 25)));
  const QImage& picture = box.picture().image();
  // Bars as without caption; the digits printed from row 20, from column 23 and from 68.
  EXPECT_EQ(readModules(picture, 0, kFirstModuleColumnPx, kModules), published::k5901234123457);
  EXPECT_FALSE(bartest::hasInk(picture, QRect(0, 15, picture.width(), 5)));
  EXPECT_TRUE(bartest::hasInk(picture, QRect(23, 20, 40, picture.height() - 20)));
  EXPECT_TRUE(bartest::hasInk(picture, QRect(68, 20, 40, picture.height() - 20)));
  EXPECT_FALSE(bartest::hasInk(picture, QRect(0, 20, 22, picture.height() - 20)));
  EXPECT_GE(picture.height(), 20 + static_cast<int>(textHeightPx));
}

TEST_F(Ean13Drawer, AZeroWidthFactorGivesAnEmptyPicture) {
  fator_correcao = 0.0f;
  PictureBox box;
  DrawEAN13(box, 1, QStringLiteral("590123412345"), true);
  EXPECT_EQ(box.outerWidthTwips(), 0);
  EXPECT_TRUE(box.picture().isNull());
}

TEST_F(Ean13Drawer, AnImpossibleSizeIsRefusedNotDrawn) {
  struct Row {
    float factor;
    std::int16_t zBarH;
    int number;
    const char* description;
  } rows[] = {
      {-1.0f, 1, 380, "Invalid property value"},  // a negative width factor in the settings
      {1e30f, 1, 380, "Invalid property value"},  // a width no picture can hold
      {1.1f, -3, 380, "Invalid property value"},  // bars so negative the box has no height
      {1.1f, 3277, 6, "Overflow"},                // 10 x zBarH beyond 16 bits
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.factor << " " << r.zBarH);
    fator_correcao = r.factor;
    PictureBox box;
    const auto error =
        errorOf([&] { DrawEAN13(box, r.zBarH, QStringLiteral("590123412345"), false); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), r.number);
    EXPECT_EQ(error->source(), QStringLiteral("EAN-13"));
    EXPECT_EQ(error->description(), QString::fromLatin1(r.description));
    EXPECT_TRUE(box.picture().isNull());
  }
}

}  // namespace

namespace {

// The width factor decides how many pixel columns the picture has for the 95 modules: below
// 1642.5 / 1920 = 0.85546875 the last bars fall outside it. Each factor is drawn, painted as
// the labels paint it (35 x 8 mm at 300 dpi, without smoothing) and read with zbarimg; the
// guard must refuse exactly those that do not read back whole.
TEST_F(Ean13Drawer, WidthFactorGuardRefusesExactlyTheFactorsThatCutTheSymbol) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Row {
    float factor;
    bool whole;
    const char* why;
  } rows[] = {
      {1.1f, true, "built-in value"},
      {0.8655f, true, "threshold + 0.01"},
      {0.8555f, true, "just above the threshold: the last bar in the last column"},
      {0.855f, false, "just below: the last module has no column"},
      {0.8455f, false, "threshold - 0.01"},
      {0.03f, false, "a picture narrower than its border"},
      {0.0f, false, "zero"},
      {-1.1f, false, "negative"},
      {std::numeric_limits<float>::quiet_NaN(), false, "not a number"},
      {kInf, false, "infinite"},
      {300.0f, false, "wider than any picture box"},
  };
  const QString code = QStringLiteral("789123403310");
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.factor) + " " + r.why);
    EXPECT_EQ(ean13_cabe_inteiro(r.factor), r.whole);
    if (!std::isfinite(r.factor) || r.factor <= 0 || r.factor > 100) continue;
    fator_correcao = r.factor;
    PictureBox box;
    DrawEAN13(box, 1, code, false);
    const QImage& picture = box.picture().image();
    QStringList read;
    if (!picture.isNull()) {
      const QImage painted = picture.scaled(413, 94, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      read = testtools::decodeBarcodes(painted, 1, 40);
    }
    if (r.whole) {
      EXPECT_EQ(read, QStringList{QStringLiteral("EAN-13:7891234033109")});
    } else {
      EXPECT_TRUE(read.isEmpty()) << read.join(' ').toStdString();
    }
  }
}

}  // namespace
