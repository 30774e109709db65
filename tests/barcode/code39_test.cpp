#include "barcode/code39.h"
#include "bar_reading.h"
#include "barcode/code39_symbols.h"
#include "published_symbols.h"
#include "tests/support/tools.h"

#include <gtest/gtest.h>

namespace {

using bartest::errorOf;
using bartest::readModules;

constexpr int kFirstModuleColumnPx = 12;
constexpr int kTopRowPx = 10;

TEST(Code39Symbols, EveryPatternHasFiveBarsFourSpacesAndThreeWideElements) {
  // ISO/IEC 16388: nine alternating elements starting with a bar, three of them wide.
  const barcode::Code39Tables t = barcode::InitCode39Tables();
  ASSERT_EQ(t.charSet.size(), 44);
  for (int v = 0; v < 44; ++v) {
    SCOPED_TRACE(t.charSet.at(v).toLatin1());
    const QString& p = t.patterns[v];
    ASSERT_EQ(p.size(), 12);
    ASSERT_EQ(p.front(), u'1');
    ASSERT_EQ(p.back(), u'1');
    int elements = 0;
    int wide = 0;
    for (qsizetype i = 0; i < p.size(); ++elements) {
      qsizetype run = 1;
      while (i + run < p.size() && p.at(i + run) == p.at(i)) ++run;
      ASSERT_LE(run, 2);
      wide += run == 2 ? 1 : 0;
      i += run;
    }
    EXPECT_EQ(elements, 9);
    EXPECT_EQ(wide, 3);
    EXPECT_EQ(t.patterns.end(), std::find(t.patterns.begin() + v + 1, t.patterns.end(), p));
  }
}

TEST(Code39Symbols, TextIsCleanedAndItsCheckCharacterIsTheModulo43Sum) {
  struct Row {
    QString text;
    QString cleaned;
    QChar checkCharacter;
  } rows[] = {
      {"ABC", "ABC", u'X'},        // 10 + 11 + 12 = 33
      {"abc", "ABC", u'X'},        // small letters are drawn as capitals
      {"*ABC*", "ABC", u'X'},      // asterisks framing the text are dropped
      {"A*B*C", "ABC", u'X'},      // and so are those inside it
      {"CODE39", "CODE39", u'W'},  // 12+24+13+14+3+9 = 75, 75 mod 43 = 32
      {"AX", "AX", u'0'},          // 10 + 33 = 43, a multiple of 43
      {"", "", u'0'},              // nothing to sum
      {"***", "", u'0'},           // asterisks only
  };
  const barcode::Code39Tables t = barcode::InitCode39Tables();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.toStdString());
    const QString cleaned = barcode::CheckCode39(r.text);
    EXPECT_EQ(cleaned, r.cleaned);
    EXPECT_EQ(t.charSet.at(barcode::code39CheckValue(cleaned)), r.checkCharacter);
  }
}

TEST(Code39Drawer, BarsReadBackFromThePictureAreThePublishedSymbol) {
  struct Row {
    QString text;
    bool withCheck;
    QString modules;
    int widthTwips;
  } rows[] = {
      {"ABC", false, published::kCode39ABC, 1280},          // (5 x 12 + 20) x 16
      {"abc", false, published::kCode39ABC, 1280},          // drawn in capitals
      {"*ABC*", false, published::kCode39ABC, 1280},        // asterisks not drawn twice
      {"ABC", true, published::kCode39ABCX, 1472},          // (6 x 12 + 20) x 16, check X
      {"", false, published::kCode39Empty, 704},            // start and stop alone
      {"**", true, published::kCode39EmptyWithCheck, 896},  // check character 0 between
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.text.toStdString() << " " << r.withCheck);
    PictureBox box;
    DrawCode39(box, 1, r.text, r.withCheck, false);
    EXPECT_EQ(box.outerWidthTwips(), r.widthTwips);
    EXPECT_EQ(box.outerHeightTwips(), 450);  // 15 x (10 + 20)
    const QImage& picture = box.picture().image();
    const int modules = static_cast<int>(r.modules.size());
    EXPECT_EQ(readModules(picture, kTopRowPx, kFirstModuleColumnPx, modules), r.modules);
    // The last column of the symbol is the white gap after the stop character.
    EXPECT_EQ(bartest::blackBounds(picture),
              QRect(QPoint(12, 10), QPoint(kFirstModuleColumnPx + modules - 2, 19)));
  }
}

TEST(Code39Drawer, AScannerReadsWhatIsDrawn) {
  struct Row {
    QString text;
    bool withCheck;
    const char* decoded;
  } rows[] = {
      {"ABC", false, "CODE-39:ABC"},
      {"ABC", true, "CODE-39:ABCX"},  // the check character is read as data
      {"*code 39*", false, "CODE-39:CODE 39"},
      {"0123456789ABCDEFGHIJ", false, "CODE-39:0123456789ABCDEFGHIJ"},  // the whole set, 1 of 2
      {"KLMNOPQRSTUVWXYZ-. $/+%", false, "CODE-39:KLMNOPQRSTUVWXYZ-. $/+%"},  // 2 of 2
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.toStdString());
    PictureBox box;
    DrawCode39(box, 1, r.text, r.withCheck, false);
    EXPECT_EQ(testtools::decodeBarcodes(box.picture().image()), QStringList{r.decoded});
  }
}

TEST(Code39Drawer, ACharacterOutsideTheSetLeavesNoPictureAndTheSizeUnchanged) {
  const QString texts[] = {
      "AB_C",                         // underscore
      QString::fromUtf8("\u00C1BC"),  // accented capital A
      "ABC\t",                        // a tab
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    PictureBox box;
    DrawCode39(box, 1, QStringLiteral("ABC"), false, false);  // an earlier picture, 1280 x 450
    const auto error = errorOf([&] { DrawCode39(box, 2, text, true, true); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), bartest::kBadBarTextNumber);
    EXPECT_EQ(error->source(), QStringLiteral("Bar 39"));
    EXPECT_EQ(error->description(), QStringLiteral("An Invalid Character Found in Bar Text"));
    EXPECT_TRUE(box.picture().isNull());
    EXPECT_EQ(box.outerWidthTwips(), 1280);
    EXPECT_EQ(box.outerHeightTwips(), 450);
  }
}

TEST(Code39Drawer, CaptionIsTheCleanedTextCentredUnderTheBars) {
  PictureBox box;
  const double textHeightPx = box.textHeightPx(QStringLiteral("ABC"));
  DrawCode39(box, 1, QStringLiteral("*abc*"), false, true);
  EXPECT_EQ(box.outerHeightTwips(), std::lround(15 * (textHeightPx + 10 + 25)));
  const QImage& picture = box.picture().image();
  EXPECT_EQ(readModules(picture, kTopRowPx, kFirstModuleColumnPx, 65), published::kCode39ABC);
  // Printed from row 25, five rows under the bars, centred on (66 + 20) / 2 = 43, where 66 is
  // the column count after five characters of 13 columns.
  const QRect below(0, 25, picture.width(), picture.height() - 25);
  const QRect ink = bartest::inkBounds(picture.copy(below));
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_NEAR(ink.center().x(), 43, 2);
  EXPECT_FALSE(bartest::hasInk(picture, QRect(0, 20, picture.width(), 5)));
}

}  // namespace
