/*
 * Validates EAN-13 and EAN-8 texts, computes their modulo-10 check digits, and lays each symbol
 * out as a left-to-right list of module strings. The pattern builders read their digits through
 * digitAt, so on any input they return a full-length symbol without throwing. Only CheckEAN13 and
 * CheckEAN8 raise errors. Built from checked text, an EAN-13 symbol has 3 + 42 + 5 + 42 + 3 = 95
 * modules and an EAN-8 symbol 3 + 28 + 5 + 28 + 3 = 67.
 */
#include "ean_symbols.h"

#include "bar_errors.h"

namespace barcode {
namespace {

const QString kEan13Source = QStringLiteral("EAN-13");
const QString kEan8Source = QStringLiteral("EAN-8");
const QString kDigits = QStringLiteral("0123456789");

// Reading past the end, or a non-digit, gives 0, so the check digit and the patterns still come
// out on short or bad text.
int digitAt(const QString& text, qsizetype index) {
  if (index >= text.size()) return 0;
  const QChar ch = text.at(index);
  return ch >= u'0' && ch <= u'9' ? ch.unicode() - u'0' : 0;
}

// Throws at the first character that is not an ASCII digit; an empty text passes.
void checkDigitsOnly(const QString& text, const QString& source) {
  for (const QChar ch : text) {
    if (!kDigits.contains(ch)) throw invalidCharacterError(source);
  }
}

// Weights 3 and 1 alternate from the rightmost data digit, which weighs 3.
int moduloTenCheckDigit(const QString& text, int length) {
  // Index i weighs 3 when length - i is odd. For "1234567" the weights are 3,1,3,1,3,1,3, which
  // gives a sum of 60 and a check digit of 0. The outer % 10 turns a remainder of 0 into 0 rather
  // than 10; a sum of 57 gives 3.
  int sum = 0;
  for (int i = 0; i < length; ++i) sum += digitAt(text, i) * ((length - i) % 2 == 1 ? 3 : 1);
  return (10 - sum % 10) % 10;
}

}  // namespace

EanTables InitEANTables() {
  EanTables t;
  t.setA = {"0001101", "0011001", "0010011", "0111101", "0100011",
            "0110001", "0101111", "0111011", "0110111", "0001011"};
  t.setB = {"0100111", "0110011", "0011011", "0100001", "0011101",
            "0111001", "0000101", "0010001", "0001001", "0010111"};
  t.setC = {"1110010", "1100110", "1101100", "1000010", "1011100",
            "1001110", "1010000", "1000100", "1001000", "1110100"};
  t.parity = {"OOOOOO", "OOEOEE", "OOEEOE", "OOEEEO", "OEOOEE",
              "OEEOOE", "OEEEOO", "OEOEOE", "OEOEEO", "OEEOEO"};
  return t;
}

// The length is checked first, so a wrong-length text gets the length message even if it also
// holds letters.
bool CheckEAN13(const QString& text) {
  if (text.size() != 12)
    throw badBarTextError(kEan13Source, QStringLiteral("Should be 12 Digit Numbers"));
  checkDigitsOnly(text, kEan13Source);
  return true;
}

bool CheckEAN8(const QString& text) {
  if (text.size() != 7)
    throw badBarTextError(kEan8Source, QStringLiteral("Should be 7 Digit Numbers"));
  checkDigitsOnly(text, kEan8Source);
  return true;
}

int ean13CheckDigit(const QString& text) { return moduloTenCheckDigit(text, 12); }

int ean8CheckDigit(const QString& text) { return moduloTenCheckDigit(text, 7); }

std::vector<EanPattern> ean13Patterns(const QString& digits12) {
  const EanTables t = InitEANTables();
  // The leading digit chooses which of the six left-half digits use set B ("E") and which use set
  // A.
  const QString& parity = t.parity[digitAt(digits12, 0)];
  std::vector<EanPattern> out{{kEanEdgeGuard, true}};
  // The leading digit is not drawn: the choice of sets for digits 2 to 7 carries it.
  for (int i = 1; i <= 6; ++i) {
    const int d = digitAt(digits12, i);
    out.push_back({parity.at(i - 1) == u'E' ? t.setB[d] : t.setA[d], false});
  }
  out.push_back({kEanCentreGuard, true});
  for (int i = 7; i <= 11; ++i) out.push_back({t.setC[digitAt(digits12, i)], false});
  // The check digit is drawn as the twelfth right-half digit, after the five data digits at
  // indexes 7 to 11.
  out.push_back({t.setC[ean13CheckDigit(digits12)], false});
  out.push_back({kEanEdgeGuard, true});
  return out;
}

std::vector<EanPattern> ean8Patterns(const QString& digits7) {
  const EanTables t = InitEANTables();
  std::vector<EanPattern> out{{kEanEdgeGuard, true}};
  for (int i = 0; i <= 3; ++i) out.push_back({t.setA[digitAt(digits7, i)], false});
  out.push_back({kEanCentreGuard, true});
  for (int i = 4; i <= 6; ++i) out.push_back({t.setC[digitAt(digits7, i)], false});
  out.push_back({t.setC[ean8CheckDigit(digits7)], false});
  out.push_back({kEanEdgeGuard, true});
  return out;
}

QString joinModules(const std::vector<EanPattern>& patterns) {
  QString out;
  for (const EanPattern& p : patterns) out += p.modules;
  return out;
}

}  // namespace barcode
