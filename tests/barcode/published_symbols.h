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

// Code 39 (ISO/IEC 16388): nine elements, three of them wide; a wide element is written as
// two modules, and each character is followed by the one-module gap.
inline const QString kCode39ABC = QStringLiteral(
    "1001011011010"  // * start, gap
    "1101010010110"  // A, gap
    "1011010010110"  // B, gap
    "1101101001010"  // C, gap
    "1001011011010"  // * stop, gap
);
inline const QString kCode39ABCX = QStringLiteral(
    "1001011011010"  // * start, gap
    "1101010010110"  // A, gap
    "1011010010110"  // B, gap
    "1101101001010"  // C, gap
    "1001011010110"  // X = check value 33, gap
    "1001011011010"  // * stop, gap
);
inline const QString kCode39Empty = QStringLiteral(
    "1001011011010"  // * start, gap
    "1001011011010"  // * stop, gap
);
inline const QString kCode39EmptyWithCheck = QStringLiteral(
    "1001011011010"  // * start, gap
    "1010011011010"  // 0 = check value 0, gap
    "1001011011010"  // * stop, gap
);

inline const QString kCode39CODE39W = QStringLiteral(
    "1001011011010"  // * start, gap
    "1101101001010"  // C, gap
    "1101011010010"  // O, gap
    "1010110010110"  // D, gap
    "1101011001010"  // E, gap
    "1101100101010"  // 3, gap
    "1011001011010"  // 9, gap
    "1100110101010"  // W = check value 32, gap
    "1001011011010"  // * stop, gap
);
inline const QString kCode39WStop = QStringLiteral(
    "1100110101010"  // W, gap
    "1001011011010"  // * stop, gap
);
inline const QString kCode39LStop = QStringLiteral(
    "1011010100110"  // L = check value 21, gap
    "1001011011010"  // * stop, gap
);
// Code 128 (ISO/IEC 15417): each symbol character three bars and three spaces of one to
// four modules, 11 modules in all; the stop character 13 modules.
inline const QString kCode128ABC = QStringLiteral(
    "11010010000"    // start B (104)   2 1 1 2 1 4
    "10100011000"    // A (33)          1 1 1 3 2 3
    "10001011000"    // B (34)          1 3 1 1 2 3
    "10001000110"    // C (35)          1 3 1 3 2 1
    "11001101100"    // check 1         2 2 2 1 2 2
    "1100011101011"  // stop            2 3 3 1 1 1 2
);
inline const QString kCode128Digits1234 = QStringLiteral(
    "11010011100"    // start C (105)   2 1 1 2 3 2
    "10110011100"    // 12              1 1 2 2 3 2
    "10001011000"    // 34              1 3 1 1 2 3
    "10010011110"    // check 82        1 2 1 2 4 1
    "1100011101011"  // stop
);
inline const QString kCode128AB = QStringLiteral(
    "11010010000"    // start B (104)
    "10100011000"    // A (33)
    "10001011000"    // B (34)
    "11110101110"    // check 102       4 1 1 1 3 1
    "1100011101011"  // stop
);
inline const QString kCode128Digits12345 = QStringLiteral(
    "11010010000"    // start B (104)   2 1 1 2 1 4
    "10011100110"    // 1 (17)          1 2 3 2 2 1
    "10111011110"    // code C (99)     1 1 3 1 4 1
    "11101101110"    // 23              3 1 2 1 3 1
    "10111011000"    // 45              1 1 3 1 2 3
    "11011101110"    // check 53        2 1 3 1 3 1
    "1100011101011"  // stop
);
inline const QString kCode128Empty = QStringLiteral(
    "11010010000"    // start B (104)
    "11001101100"    // check 104 mod 103 = 1
    "1100011101011"  // stop
);

}  // namespace published
