#pragma once
// Code 39 as plain steps, without drawing: the character set, cleaning and validation,
// the modulo-43 check value and the module string.

#include <array>

#include <QString>

namespace barcode {

struct Code39Tables {
  QString charSet;                   // a character's value is its position; "*" is 43
  std::array<QString, 44> patterns;  // 12 modules each: a wide element is two modules
};

inline constexpr int kCode39StartStop = 43;

Code39Tables InitCode39Tables();

// Every "*" removed: start and stop are drawn by the drawer, never taken from the text.
QString stripCode39Asterisks(const QString& text);

// Raises the "Bar 39" error at the first character outside the set (exact match, so small
// letters fail here); true otherwise.
bool checkCode39Characters(const QString& text);

// The module drawer's cleaning: asterisks dropped, small letters taken as capitals; then
// the characters are checked. Returns the cleaned text that is drawn and printed.
QString CheckCode39(const QString& text);

// Sum of the values modulo 43, for a text that passed its check.
int code39CheckValue(const QString& cleaned);

// Start, the characters, the check character when asked, stop; each pattern followed by the
// one-module gap between characters, the last one included.
QString code39Modules(const QString& cleaned, bool withCheck);

}  // namespace barcode
