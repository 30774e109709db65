#pragma once
// Symbols written out by hand from the published symbology tables, one line per symbol
// character, for the tests to compare what the drawers make against.

#include <QString>

namespace published {

// EAN-13 symbols written out from the number sets of ISO/IEC 15420 (L = set A, G = set B,
// R = set C) and its first-digit parity table, one line per symbol character.
inline const QString k5901234123457 = QStringLiteral(
    "101"      // start guard
    "0001011"  // 9 L   (leading 5: L G G L L G)
    "0100111"  // 0 G
    "0110011"  // 1 G
    "0010011"  // 2 L
    "0111101"  // 3 L
    "0011101"  // 4 G
    "01010"    // centre guard
    "1100110"  // 1 R
    "1101100"  // 2 R
    "1000010"  // 3 R
    "1011100"  // 4 R
    "1001110"  // 5 R
    "1000100"  // 7 R, check digit
    "101");    // end guard
inline const QString k4006381333931 = QStringLiteral(
    "101"      // start guard
    "0001101"  // 0 L   (leading 4: L G L L G G)
    "0100111"  // 0 G
    "0101111"  // 6 L
    "0111101"  // 3 L
    "0001001"  // 8 G
    "0110011"  // 1 G
    "01010"    // centre guard
    "1000010"  // 3 R
    "1000010"  // 3 R
    "1000010"  // 3 R
    "1110100"  // 9 R
    "1000010"  // 3 R
    "1100110"  // 1 R, check digit
    "101");    // end guard
inline const QString k0000000000000 = QStringLiteral(
    "101"      // start guard
    "0001101"  // 0 L   (leading 0: L L L L L L)
    "0001101"  // 0 L
    "0001101"  // 0 L
    "0001101"  // 0 L
    "0001101"  // 0 L
    "0001101"  // 0 L
    "01010"    // centre guard
    "1110010"  // 0 R
    "1110010"  // 0 R
    "1110010"  // 0 R
    "1110010"  // 0 R
    "1110010"  // 0 R
    "1110010"  // 0 R, check digit
    "101");    // end guard
// EAN-8 symbols: four digits from set A, four from set C.
inline const QString k96385074 = QStringLiteral(
    "101"      // start guard
    "0001011"  // 9 L
    "0101111"  // 6 L
    "0111101"  // 3 L
    "0110111"  // 8 L
    "01010"    // centre guard
    "1001110"  // 5 R
    "1110010"  // 0 R
    "1000100"  // 7 R
    "1011100"  // 4 R, check digit
    "101");    // end guard
inline const QString k12345670 = QStringLiteral(
    "101"      // start guard
    "0011001"  // 1 L
    "0010011"  // 2 L
    "0111101"  // 3 L
    "0100011"  // 4 L
    "01010"    // centre guard
    "1001110"  // 5 R
    "1010000"  // 6 R
    "1000100"  // 7 R
    "1110010"  // 0 R, check digit
    "101");    // end guard

}  // namespace published
