#pragma once
// EAN-13 and EAN-8 as plain steps, without drawing: validation, check digit, and the
// symbol as module strings ("1" bar, "0" space), each marked as guard or digit.

#include <array>
#include <vector>

#include <QString>

namespace barcode {

struct EanTables {
  std::array<QString, 10> setA;    // L patterns, odd parity
  std::array<QString, 10> setB;    // G patterns, even parity
  std::array<QString, 10> setC;    // R patterns
  std::array<QString, 10> parity;  // per leading digit: "O" set A, "E" set B for digits 2 to 7
};

EanTables InitEANTables();

inline const QString kEanEdgeGuard = QStringLiteral("101");
inline const QString kEanCentreGuard = QStringLiteral("01010");

// Validate a text, raising the drawer's error; true otherwise.
bool CheckEAN13(const QString& text);
bool CheckEAN8(const QString& text);

// Check digits. Only the first 12 (7) characters are read; a position that holds no digit
// counts as 0, so these never fail.
int ean13CheckDigit(const QString& text);
int ean8CheckDigit(const QString& text);

struct EanPattern {
  QString modules;
  bool guard;  // guard bars reach 5 pixels further down
};

// The whole symbol, left to right, for a text that passed its check.
std::vector<EanPattern> ean13Patterns(const QString& digits12);
std::vector<EanPattern> ean8Patterns(const QString& digits7);

QString joinModules(const std::vector<EanPattern>& patterns);

}  // namespace barcode
