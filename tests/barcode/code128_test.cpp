#include "barcode/code128.h"
#include "bar_reading.h"
#include "barcode/code128_symbols.h"
#include "published_symbols.h"
#include "tests/support/tools.h"

#include <gtest/gtest.h>

namespace {

using bartest::errorOf;
using bartest::readModules;

constexpr int kFirstModuleColumnPx = 12;
constexpr int kTopRowPx = 10;

TEST(Code128Symbols, EveryPatternIsThreeBarsAndThreeSpacesOfElevenModules) {
  // ISO/IEC 15417: elements of 1 to 4 modules, an even number of bar modules in every
  // character, all 106 characters different; a few written out as the standard lists them.
  const barcode::Code128Tables t = barcode::InitCode128Tables();
  ASSERT_EQ(t.charSet.size(), 95);
  for (int v = 0; v < 106; ++v) {
    SCOPED_TRACE(v);
    const QString& p = t.patterns[v];
    ASSERT_EQ(p.size(), 11);
    ASSERT_EQ(p.front(), u'1');
    ASSERT_EQ(p.back(), u'0');
    int elements = 0;
    for (qsizetype i = 0; i < p.size(); ++elements) {
      qsizetype run = 1;
      while (i + run < p.size() && p.at(i + run) == p.at(i)) ++run;
      ASSERT_LE(run, 4);
      i += run;
    }
    EXPECT_EQ(elements, 6);
    EXPECT_EQ(p.count(u'1') % 2, 0);
    EXPECT_EQ(t.patterns.end(), std::find(t.patterns.begin() + v + 1, t.patterns.end(), p));
  }
  EXPECT_EQ(t.patterns[0], QStringLiteral("11011001100"));
  EXPECT_EQ(t.patterns[99], QStringLiteral("10111011110"));   // code C
  EXPECT_EQ(t.patterns[100], QStringLiteral("10111101110"));  // code B
  EXPECT_EQ(t.patterns[104], QStringLiteral("11010010000"));  // start B
  EXPECT_EQ(t.patterns[105], QStringLiteral("11010011100"));  // start C
}

TEST(Code128Symbols, TextSplitsIntoCodeSetBAndAFinalRunOfDigitsInCodeSetC) {
  struct Row {
    QString text;
    std::vector<int> values;  // start, symbols, check value
    int count;                // symbols between start and check
  } rows[] = {
      {"ABC", {104, 33, 34, 35, 1}, 3},         // (104 + 33 + 68 + 105) mod 103 = 1
      {"1234", {105, 12, 34, 82}, 2},           // 105 + 12 + 68 = 185
      {"12345", {104, 17, 99, 23, 45, 53}, 4},  // odd run: its first digit in set B
      {"AB12", {104, 33, 34, 17, 18, 19}, 4},   // a final run under four digits stays in B
      {"123", {104, 17, 18, 19, 8}, 3},         // 104 + 17 + 36 + 57 = 214
      {"12AB", {104, 17, 18, 33, 34, 83}, 4},   // digits a letter follows stay in B
      {"A1234", {104, 33, 99, 12, 34, 95}, 4},  // 104 + 33 + 198 + 36 + 136 = 507
      {"A1", {104, 33, 17, 68}, 2},             // 104 + 33 + 34 = 171
      {"]}", {104, 61, 93, 42}, 2},             // 104 + 61 + 186 = 351
      {"", {104, 1}, 0},                        // still a start character, check 104 mod 103
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.toStdString());
    const barcode::Code128Walk walk = barcode::walkCode128(r.text);
    EXPECT_FALSE(walk.error.has_value());
    EXPECT_EQ(walk.values, r.values);
    EXPECT_EQ(barcode::CountCode128Symbols(r.text), r.count);
  }
}

TEST(Code128Drawer, BarsReadBackFromThePictureAreThePublishedSymbol) {
  struct Row {
    QString text;
    QString modules;
    int widthPx;
  } rows[] = {
      {"ABC", published::kCode128ABC, 91},          // 11 x (3 + 3) + 25
      {"1234", published::kCode128Digits1234, 80},  // 11 x (2 + 3) + 25
      {"AB", published::kCode128AB, 80},
      {"", published::kCode128Empty, 58},  // 11 x 3 + 25
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.toStdString());
    PictureBox box;
    DrawCode128(box, 1, r.text, false);
    EXPECT_EQ(box.outerWidthTwips(), 15 * r.widthPx);
    EXPECT_EQ(box.outerHeightTwips(), 450);  // 15 x (10 + 20)
    const QImage& picture = box.picture().image();
    const int modules = static_cast<int>(r.modules.size());
    EXPECT_EQ(readModules(picture, kTopRowPx, kFirstModuleColumnPx, modules), r.modules);
    EXPECT_EQ(bartest::blackBounds(picture),
              QRect(QPoint(12, 10), QPoint(kFirstModuleColumnPx + modules - 1, 19)));
  }
}

TEST(Code128Drawer, AScannerReadsWhatIsDrawn) {
  QString pairs;
  for (int v = 0; v < 100; ++v) pairs += QStringLiteral("%1").arg(v, 2, 10, QChar(u'0'));
  const QString rows[] = {
      "ABC",
      "1234",
      "12345",
      "AB12",
      "123",
      "12AB",
      "A1234",
      "]}",
      "!\"#$%&'()*+,-./0123456789:;<=>?@",  // every character of code set B, 1 of 3
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`",  // 2 of 3
      "abcdefghijklmnopqrstuvwxyz{|}~ x",   // 3 of 3, the blank inside
      pairs,                                // every pair of code set C
  };
  for (const QString& text : rows) {
    SCOPED_TRACE(text.left(40).toStdString());
    PictureBox box;
    DrawCode128(box, 1, text, false);
    EXPECT_EQ(testtools::decodeBarcodes(box.picture().image()),
              QStringList{QStringLiteral("CODE-128:") + text});
  }
}

TEST(Code128Drawer, ACharacterOutsideTheSetStopsTheDrawingWhereItIs) {
  struct Row {
    QString text;
    int symbolsDrawn;  // start included
  } rows[] = {
      {"AB\tC", 3},                       // start B, A, B, then the tab
      {QString::fromUtf8("A\u00C9"), 2},  // start B, A, then the accented E
      {"12\tX", 3},                       // the digits before it went into set B
      {"\t", 1},                          // the start character only
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.toStdString());
    PictureBox box;
    DrawCode128(box, 1, QStringLiteral("1234"), false);  // an earlier picture
    const auto error = errorOf([&] { DrawCode128(box, 1, r.text, false); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), bartest::kBadBarTextNumber);
    EXPECT_EQ(error->source(), QStringLiteral("Bar 128"));
    EXPECT_EQ(error->description(), QStringLiteral("An Invalid Character Found in Bar Text"));
    EXPECT_TRUE(box.picture().isNull());
    // Start B and the symbols before the bad character, then white up to the box's edge.
    const QImage& drawing = box.drawing();
    const int drawnColumns = 11 * r.symbolsDrawn;
    const QString drawn = readModules(drawing, kTopRowPx, kFirstModuleColumnPx, drawnColumns);
    EXPECT_TRUE(drawn.startsWith(QStringLiteral("11010010000")));
    EXPECT_EQ(drawn, barcode::code128Modules(barcode::walkCode128(r.text)));
    const int rest = drawing.width() - kFirstModuleColumnPx - drawnColumns;
    EXPECT_EQ(readModules(drawing, kTopRowPx, kFirstModuleColumnPx + drawnColumns, rest),
              QString(rest, u'0'));
  }
}

TEST(Code128Drawer, AWeightBeyondSixteenBitsStopsTheDrawingWithAnOverflow) {
  {
    // The longest run whose weights fit: pair 99 at position 330 weighs 32670.
    PictureBox box;
    DrawCode128(box, 1, QString(660, u'9'), false);
    EXPECT_FALSE(box.picture().isNull());
    EXPECT_EQ(barcode::walkCode128(QString(660, u'9')).values.size(), 1u + 330u + 1u);
  }
  struct Row {
    QString text;
    int symbolsDrawn;  // start included
  } rows[] = {
      {QString(662, u'9'), 332},                           // pair 99 at position 331: 32769
      {QString(330, u'A') + QStringLiteral("1234"), 332},  // switch 99 at position 331, drawn
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.size());
    PictureBox box;
    const auto error = errorOf([&] { DrawCode128(box, 1, r.text, false); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), 6);
    EXPECT_EQ(error->source(), QStringLiteral("Bar 128"));
    EXPECT_EQ(error->description(), QStringLiteral("Overflow"));
    EXPECT_TRUE(box.picture().isNull());
    // Every symbol character ends with a space, so the last bar lies before its last column.
    const QImage& drawing = box.drawing();
    const int drawnColumns = 11 * r.symbolsDrawn;
    EXPECT_EQ(readModules(drawing, kTopRowPx, kFirstModuleColumnPx + drawnColumns - 11, 11),
              barcode::InitCode128Tables().patterns[99]);
    const int rest = drawing.width() - kFirstModuleColumnPx - drawnColumns;
    EXPECT_EQ(readModules(drawing, kTopRowPx, kFirstModuleColumnPx + drawnColumns, rest),
              QString(rest, u'0'));
  }
}

TEST(Code128Drawer, CaptionIsTheTextCentredUnderTheBars) {
  PictureBox box;
  const double textHeightPx = box.textHeightPx(QStringLiteral("ABC"));
  DrawCode128(box, 1, QStringLiteral("ABC"), true);
  EXPECT_EQ(box.outerHeightTwips(), std::lround(15 * (textHeightPx + 10 + 25)));
  const QImage& picture = box.picture().image();
  EXPECT_EQ(readModules(picture, kTopRowPx, kFirstModuleColumnPx, 68), published::kCode128ABC);
  // From row 25, centred on (69 + 20) / 2, 69 being the column count after 68 modules.
  const QRect ink = bartest::inkBounds(picture.copy(0, 25, picture.width(), picture.height() - 25));
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_NEAR(ink.center().x(), 44.5, 2);
}

}  // namespace
