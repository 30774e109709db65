/*
 * Tests the symbol-building functions without any drawing. It covers the EAN-13 and EAN-8 check
 * digits and the module strings joinModules builds from the per-digit patterns. It also covers the
 * digito_ean13 helper and the CheckEAN13 and CheckEAN8 validators, which must raise the same
 * number, source and description the drawers report. Expected module strings come from the
 * published symbols shared with the drawer tests.
 */
#include "barcode/ean_symbols.h"
#include "bar_reading.h"
#include "barcode/ean13and8.h"
#include "published_symbols.h"

#include <gtest/gtest.h>

namespace {

using bartest::errorOf;
using namespace published;

// The leading digit picks the number sets of the left half; with a leading 0, all six left digits
// come from set A.
TEST(EanSymbols, Ean13ModulesMatchThePublishedNumberSets) {
  struct Row {
    const char* text;
    int checkDigit;
    QString modules;
  } rows[] = {
      {"590123412345", 7, k5901234123457},  // GS1 worked example 5901234123457
      {"400638133393", 1, k4006381333931},  // GS1 worked example 4006381333931
      {"000000000000", 0, k0000000000000},  // leading 0: whole left half from set A
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(barcode::ean13CheckDigit(QString::fromLatin1(r.text)), r.checkDigit);
    EXPECT_EQ(barcode::joinModules(barcode::ean13Patterns(QString::fromLatin1(r.text))), r.modules);
  }
}

// The EAN-8 check digit comes from a weighted sum taken to the next multiple of 10; 60 is already
// one, so the digit is 0.
TEST(EanSymbols, Ean8ModulesMatchThePublishedNumberSets) {
  struct Row {
    const char* text;
    int checkDigit;
    QString modules;
  } rows[] = {
      {"9638507", 4, k96385074},  // GS1 EAN-8 example 96385074
      {"1234567", 0, k12345670},  // 3+2+9+4+15+6+21 = 60, a multiple of 10
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(barcode::ean8CheckDigit(QString::fromLatin1(r.text)), r.checkDigit);
    EXPECT_EQ(barcode::joinModules(barcode::ean8Patterns(QString::fromLatin1(r.text))), r.modules);
  }
}

// digito_ean13 returns a blank followed by the check digit. The rows show that only the first 12
// characters are weighed, and that a missing position or a non-digit counts as 0.
TEST(EanSymbols, DigitoEan13IsABlankAndTheGs1CheckDigit) {
  struct Row {
    QString codigo;
    QString expected;
  } rows[] = {
      {"590123412345", " 7"},   // GS1 worked example 5901234123457
      {"789123456789", " 5"},   // size lookup example: 7891234567895
      {"000000000000", " 0"},   // twelve zeros
      {"12345678901", " 4"},    // 11 characters: position 12 counts as 0
      {"5901234123457", " 7"},  // the 13th character is not read
      {"59012341234A", " 2"},   // a letter counts as 0, as 590123412340 gives 2
      {"", " 0"},               // nothing to weigh
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.codigo.toStdString());
    EXPECT_EQ(digito_ean13(r.codigo), r.expected);
  }
}

// errorOf captures whatever the validator raises. The Arabic-Indic three shows that a Unicode
// digit outside 0-9 is refused like a letter.
TEST(EanSymbols, ChecksRaiseTheDrawersErrors) {
  struct Row {
    bool ean13;
    QString text;
    const char* source;
    const char* description;
  } rows[] = {
      {true, "5901234123457", "EAN-13", "Should be 12 Digit Numbers"},  // 13 digits
      {true, "", "EAN-13", "Should be 12 Digit Numbers"},
      {true, "12345678901A", "EAN-13", "An Invalid Character Found in Bar Text"},
      {true, "12345 678901", "EAN-13", "An Invalid Character Found in Bar Text"},  // a blank
      {true, QString::fromUtf8("12345678901\u0663"), "EAN-13",  // an Arabic-Indic three
       "An Invalid Character Found in Bar Text"},
      {false, "96385074", "EAN-8", "Should be 7 Digit Numbers"},  // 8 digits
      {false, "", "EAN-8", "Should be 7 Digit Numbers"},
      {false, "12345A7", "EAN-8", "An Invalid Character Found in Bar Text"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text.toStdString());
    const auto error = errorOf([&] {
      if (r.ean13)
        barcode::CheckEAN13(r.text);
      else
        barcode::CheckEAN8(r.text);
    });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), bartest::kBadBarTextNumber);
    EXPECT_EQ(error->source(), QString::fromLatin1(r.source));
    EXPECT_EQ(error->description(), QString::fromLatin1(r.description));
  }
}

}  // namespace
