/*
 * Checks the text helpers against what the settings and label files hold: Windows-1252 bytes, any
 * line end, blanks as spaces only, and numbers with a decimal comma. Each table test runs its
 * cases under SCOPED_TRACE, so a failure names its input.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, RoundTripsTheCharactersTheFilesHold) {
  // "Acessório" is stored with ó as 0xF3; the euro sign and curly quotes sit in 0x80-0x9F.
  const QString original = QStringLiteral("Acessório Sintético Ç € “x” – ");
  const QByteArray bytes = text::toCp1252(original);
  // "Acess" is five one-byte characters, so index 5 is the byte for ó.
  EXPECT_EQ(bytes.at(5), char(0xF3));
  EXPECT_TRUE(bytes.contains(char(0x80)));
  EXPECT_EQ(text::fromCp1252(bytes), original);
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  // U+4E2D has no Windows-1252 byte, so it alone becomes one '?' between a and b.
  EXPECT_EQ(text::toCp1252(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
}

TEST(SplitLines, AcceptsEveryLineEnd) {
  struct Case {
    const char* input;
    QStringList lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},  // Windows files
      {"a\nb", {"a", "b"}},        // a file from another system, no final line end
      {"a\rb\r", {"a", "b"}},      // lone CR
      {"a\r\n\r\nb", {"a", "", "b"}}, {"", {}},
  };
  // A final line end adds no empty last line, but an empty line between two line ends stays as "",
  // and empty input gives no lines.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(text::splitLines(QString::fromLatin1(c.input)), c.lines);
  }
}

TEST(Trim, RemovesBlanksOnly) {
  EXPECT_EQ(text::trim(QStringLiteral("  ab c  ")), QStringLiteral("ab c"));
  // Only spaces count as blanks: a tab is kept by trim and makes isBlank false.
  EXPECT_EQ(text::trim(QStringLiteral("\tab\t")), QStringLiteral("\tab\t"));
  EXPECT_TRUE(text::isBlank(QStringLiteral("   ")));
  EXPECT_FALSE(text::isBlank(QStringLiteral(" \t ")));
}

TEST(Upper, TurnsAccentedLettersToo) {
  EXPECT_EQ(text::upper(QStringLiteral("çéa1")), QStringLiteral("ÇÉA1"));
}

// Letters whose capitals lie in the code page are turned (ÿ to Ÿ); ƒ and µ stay as they are.
TEST(Upper, KeepsEveryLetterInsideTheCodePage) {
  // Found by the text fuzz target: "ƒ" became "Ƒ", which the files write as "?".
  EXPECT_EQ(text::upper(QStringLiteral("ƒµÿšœž")), QStringLiteral("ƒµŸŠŒŽ"));
}

TEST(ParseDecimal, ReadsTheDecimalCommaWhateverTheLocale) {
  struct Case {
    const char* input;
    std::optional<double> value;
  } cases[] = {
      // A decimal point is not ours: "2.5" is no number.
      {"2,2", 2.2}, {" 40 ", 40.0}, {"-1,5", -1.5}, {"0", 0.0},       {",5", 0.5},
      {"3,", 3.0},  {"", {}},       {"  ", {}},     {"-", {}},        {"2,,5", {}},
      {"2.5", {}},  {"1 000", {}},  {"abc", {}},    {"8500", 8500.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const auto got = text::parseDecimal(QString::fromLatin1(c.input));
    // A case with no value must give nullopt, and values are compared as doubles, since 2,2 is not
    // exact in binary.
    ASSERT_EQ(got.has_value(), c.value.has_value());
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.value);
    }
  }
}

TEST(FormatDecimal, WritesWhatTheSettingsFileKeeps) {
  // The float 2.2f, not exactly 2.2, still writes as "2,2".
  EXPECT_EQ(text::formatDecimal(2.2f), QStringLiteral("2,2"));
  EXPECT_EQ(text::formatDecimal(40), QStringLiteral("40"));
  EXPECT_EQ(text::formatDecimal(-0.5), QStringLiteral("-0,5"));
}

TEST(Int16, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
  struct Case {
    const char* input;
    std::optional<std::int16_t> value;
  } cases[] = {
      {"2,5", 2},    {"3,5", 4},         {"-2,5", -2},   {"32767", 32767},
      {"32768", {}}, {"-32768", -32768}, {"-32769", {}}, {"x", {}},
  };
  // Halves go to the even neighbour (3,5 gives 4, -2,5 gives -2), and one past -32768 or 32767
  // gives nullopt.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(text::parseInt16(QString::fromLatin1(c.input)), c.value);
  }
}

}  // namespace
