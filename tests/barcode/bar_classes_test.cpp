#include "bar_reading.h"
#include "barcode/bar128.h"
#include "barcode/bar39.h"
#include "barcode/code128_symbols.h"
#include "barcode/code39.h"
#include "published_symbols.h"

#include <gtest/gtest.h>

namespace {

using bartest::errorOf;
using bartest::readModules;

constexpr int kFirstModuleColumnPx = 12;
constexpr int kTopRowPx = 10;

// The columns of the drawing from the first module to the box's edge: the class versions
// size their box by the text, so a short text's symbol is cut off there.
QString visibleModules(const PictureBox& box) {
  return readModules(box.drawing(), kTopRowPx, kFirstModuleColumnPx,
                     box.innerWidthPx() - kFirstModuleColumnPx);
}

int captionHeightTwips(const PictureBox& box, const QString& text, int barHeightPx) {
  return static_cast<int>(std::lround(15 * (box.textHeightPx(text) + barHeightPx + 25)));
}

TEST(Bar39Class, BoxIs220TwipsPerCharacterAndShowsTheStartOfTheSymbol) {
  struct Row {
    QString text;
    bool withCheck;
    QString printed;
    int widthTwips;
    QString modules;  // the symbol, of which the box shows what fits
  } rows[] = {
      {"CODE39", true, "CODE39", 1320, published::kCode39CODE39W},                // 6 x 220
      {"CODE39", false, "CODE39", 1320, published::kCode39CODE39W.left(7 * 13)},  // no check
      {"*AB*", true, "AB", 440, published::kCode39ABCX.left(13)},  // only the start fits
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.text.toStdString() << " " << r.withCheck);
    PictureBox box;
    Bar39().Code39(box, 1, r.text, r.withCheck);
    EXPECT_EQ(box.outerWidthTwips(), r.widthTwips);
    EXPECT_EQ(box.outerHeightTwips(), captionHeightTwips(box, r.printed, 10));
    const QString visible = visibleModules(box);
    EXPECT_EQ(visible, r.modules.left(visible.size()));
    EXPECT_TRUE(box.picture().isNull());  // the symbol stays in the drawing
  }
}

TEST(Bar39Class, CheckCharacterIsDrawnWhenTheTextIsLongEnoughToShowIt) {
  // "%1" weighs 42 + 1 = 43, so padding with it keeps the check character of the text.
  struct Row {
    QString text;
    QString lastTwoCharacters;
  } rows[] = {
      {"CODE39" + QString("%1").repeated(17), published::kCode39WStop},  // sum 75: W
      {"AB" + QString("%1").repeated(19), published::kCode39LStop},      // sum 21: L
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.toStdString());
    PictureBox box;
    Bar39().Code39(box, 1, r.text, true);
    const int symbolCharacters = static_cast<int>(r.text.size()) + 3;
    const int lastTwoColumnPx = kFirstModuleColumnPx + (symbolCharacters - 2) * 13;
    ASSERT_LE(lastTwoColumnPx + 26, box.innerWidthPx() + 1);  // the whole symbol fits
    EXPECT_EQ(readModules(box.drawing(), kTopRowPx, lastTwoColumnPx, 26), r.lastTwoCharacters);
  }
}

TEST(Bar39Class, SmallLettersAreRefusedAfterTheDrawingWasCleared) {
  PictureBox box;
  DrawCode39(box, 1, QStringLiteral("ABC"), false, false);  // a picture and a drawing, 1280 wide
  const QImage earlierPicture = box.picture().image();
  const auto error = errorOf([&] { Bar39().Code39(box, 1, QStringLiteral("code39"), false); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->number(), bartest::kBadBarTextNumber);
  EXPECT_EQ(error->source(), QStringLiteral("Bar 39"));
  EXPECT_EQ(error->description(), QStringLiteral("An Invalid Character Found in Bar Text"));
  EXPECT_TRUE(bartest::isAllWhite(box.drawing()));
  EXPECT_EQ(box.outerWidthTwips(), 1280);
  EXPECT_EQ(box.picture().image(), earlierPicture);
  EXPECT_EQ(box.currentX(), 0);
  EXPECT_EQ(box.currentY(), 0);
}

TEST(Bar39Class, AnEmptyTextMakesABoxWithNoWidth) {
  PictureBox box;
  Bar39().Code39(box, 1, QStringLiteral("**"), true);
  EXPECT_EQ(box.outerWidthTwips(), 0);
  EXPECT_EQ(box.innerWidthPx(), 0);
}

TEST(Bar39Class, AsterisksAroundTheTextChangeNothing) {
  PictureBox framed;
  PictureBox bare;
  Bar39().Code39(framed, 1, QStringLiteral("*AB*"), true);
  Bar39().Code39(bare, 1, QStringLiteral("AB"), true);
  EXPECT_EQ(framed.drawing(), bare.drawing());
}

TEST(Bar128Class, SymbolsThatFitReadBackAsPublished) {
  struct Row {
    QString text;
    int widthTwips;  // 220 x (symbols + start, check, stop)
    QString modules;
  } rows[] = {
      {"AB", 1100, published::kCode128AB},              // start B, A, B, check 102, stop
      {"1234", 1100, published::kCode128Digits1234},    // start C, 12, 34, check 82, stop
      {"12345", 1540, published::kCode128Digits12345},  // start B, 1, code C, 23, 45, check 53
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.toStdString());
    PictureBox box;
    Bar128().Code128(box, 1, r.text);
    EXPECT_EQ(box.outerWidthTwips(), r.widthTwips);
    EXPECT_EQ(box.outerHeightTwips(), captionHeightTwips(box, r.text, 10));
    EXPECT_EQ(readModules(box.drawing(), kTopRowPx, kFirstModuleColumnPx,
                          static_cast<int>(r.modules.size())),
              r.modules);
    EXPECT_TRUE(box.picture().isNull());
    // The caption is always printed, five rows under the bars.
    EXPECT_TRUE(bartest::hasInk(box.drawing(), QRect(0, 25, box.innerWidthPx(), 20)));
  }
}

TEST(Bar128Class, CheckCharacterFollowsTheStandardSum) {
  struct Row {
    QString text;
    int checkValue;
    int symbolsBeforeCheck;  // start included
  } rows[] = {
      {"A1", 68, 3},  // 104 + 33 + 17 x 2 = 171, mod 103
      {"]}", 42, 3},  // 104 + 61 + 93 x 2 = 351, mod 103
  };
  const barcode::Code128Tables t = barcode::InitCode128Tables();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.toStdString());
    PictureBox box;
    Bar128().Code128(box, 1, r.text);
    const int checkColumnPx = kFirstModuleColumnPx + 11 * r.symbolsBeforeCheck;
    EXPECT_EQ(readModules(box.drawing(), kTopRowPx, checkColumnPx, 11), t.patterns[r.checkValue]);
  }
}

TEST(Bar128Class, EmptyTextGetsAStartCharacterInABoxOfThreeSymbols) {
  PictureBox box;
  Bar128().Code128(box, 1, QString());
  EXPECT_EQ(box.outerWidthTwips(), 660);
  const QString visible = visibleModules(box);
  EXPECT_EQ(visible, published::kCode128Empty.left(visible.size()));
}

TEST(Bar128Class, ABadCharacterOrAnOverflowLeavesWhatWasDrawn) {
  struct Row {
    QString text;
    int number;
    const char* description;
    int symbolsDrawn;  // start included
  } rows[] = {
      {"AB\tC", bartest::kBadBarTextNumber, "An Invalid Character Found in Bar Text", 3},
      // The class weighs the switch to code set C before drawing it.
      {QString(330, u'A') + "1234", 6, "Overflow", 331},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.left(10).toStdString());
    PictureBox box;
    DrawCode39(box, 1, QStringLiteral("ABC"), false, false);  // an earlier picture
    const QImage earlierPicture = box.picture().image();
    const auto error = errorOf([&] { Bar128().Code128(box, 1, r.text); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), r.number);
    EXPECT_EQ(error->source(), QStringLiteral("Bar 128"));
    EXPECT_EQ(error->description(), QString::fromLatin1(r.description));
    EXPECT_EQ(box.picture().image(), earlierPicture);
    const int drawnColumns = 11 * r.symbolsDrawn;
    const QString drawn = readModules(box.drawing(), kTopRowPx, kFirstModuleColumnPx, drawnColumns);
    EXPECT_EQ(drawn.left(22), published::kCode128ABC.left(22));  // start B, A
    const int rest = box.innerWidthPx() - kFirstModuleColumnPx - drawnColumns;
    EXPECT_EQ(readModules(box.drawing(), kTopRowPx, kFirstModuleColumnPx + drawnColumns, rest),
              QString(rest, u'0'));
  }
}

}  // namespace
