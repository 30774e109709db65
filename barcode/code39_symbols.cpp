/*
 * Turns a text into the Code 39 module string in three steps: clean and validate it, take its
 * characters' values, and look up each value's 12-module pattern. The tables are rebuilt on each
 * call rather than shared. A character's value is its position in the character set, and that
 * value indexes the pattern array.
 */
#include "code39_symbols.h"

#include "bar_errors.h"
#include "platform/text.h"

namespace barcode {
namespace {

const QString kSource = QStringLiteral("Bar 39");
const QString kGap = QStringLiteral("0");

// Maps a character to its pattern index. A character missing from the set, and "*" at position 43,
// both give 0, so start/stop never appears among the data characters.
int valueOf(const Code39Tables& t, QChar ch) {
  const qsizetype v = t.charSet.indexOf(ch);
  return v < 0 || v >= kCode39StartStop ? 0 : static_cast<int>(v);
}

}  // namespace

Code39Tables InitCode39Tables() {
  Code39Tables t;
  t.charSet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*");
  t.patterns = {
      "101001101101", "110100101011", "101100101011", "110110010101",  // 0 1 2 3
      "101001101011", "110100110101", "101100110101", "101001011011",  // 4 5 6 7
      "110100101101", "101100101101", "110101001011", "101101001011",  // 8 9 A B
      "110110100101", "101011001011", "110101100101", "101101100101",  // C D E F
      "101010011011", "110101001101", "101101001101", "101011001101",  // G H I J
      "110101010011", "101101010011", "110110101001", "101011010011",  // K L M N
      "110101101001", "101101101001", "101010110011", "110101011001",  // O P Q R
      "101101011001", "101011011001", "110010101011", "100110101011",  // S T U V
      "110011010101", "100101101011", "110010110101", "100110110101",  // W X Y Z
      "100101011011", "110010101101", "100110101101", "100100100101",  // - . blank $
      "100100101001", "100101001001", "101001001001", "100101101101",  // / + % *
  };
  return t;
}

QString stripCode39Asterisks(const QString& text) {
  QString out = text;
  out.remove(u'*');
  return out;
}

// The set includes "*", so an asterisk passes here; CheckCode39 strips asterisks before it gets
// this far.
bool checkCode39Characters(const QString& text) {
  const Code39Tables t = InitCode39Tables();
  for (const QChar ch : text) {
    if (!t.charSet.contains(ch)) throw invalidCharacterError(kSource);
  }
  return true;
}

// Capitals come first, so "ab" is checked as "AB" and passes.
QString CheckCode39(const QString& text) {
  const QString cleaned = stripCode39Asterisks(text::upper(text));
  checkCode39Characters(cleaned);
  return cleaned;
}

// Example: "AB" gives 10 + 11 = 21, and 21 % 43 = 21, which is the value of "L".
int code39CheckValue(const QString& cleaned) {
  const Code39Tables t = InitCode39Tables();
  long long sum = 0;
  for (const QChar ch : cleaned) sum += valueOf(t, ch);
  return static_cast<int>(sum % 43);
}

// Each character takes 12 modules plus the gap, so "AB" without check is start, A, B, stop: 4 × 13
// = 52 modules.
QString code39Modules(const QString& cleaned, bool withCheck) {
  const Code39Tables t = InitCode39Tables();
  QString out = t.patterns[kCode39StartStop] + kGap;
  for (const QChar ch : cleaned) out += t.patterns[valueOf(t, ch)] + kGap;
  if (withCheck) out += t.patterns[code39CheckValue(cleaned)] + kGap;
  out += t.patterns[kCode39StartStop] + kGap;
  return out;
}

}  // namespace barcode
