#pragma once
// Barcode texts made without the program's own barcode pictures: the text an EAN-13 barcode
// font draws as the whole symbol, and a product code zero-filled to 13 characters for the
// EAN-13 command of the raw printer-language labels.

#include <QString>

// 12 digits as the 15 characters of an EAN-13 barcode font: the first digit, the left half
// in sets A ("A".."J") and B ("K".."T") by the first digit's parity pattern, "*", the right
// half with the check digit in set C ("a".."j"), "+". On success the check digit is appended
// to the caller's `chaine`; any other text (not exactly 12 characters "0" to "9") gives an
// empty text and leaves `chaine` as it was.
QString EAN13(QString& chaine);

// As many "0" as 13 minus the length of the trimmed code (none when that is 0 or less),
// followed by the code exactly as passed, blanks included.
QString RET_CODCERTO(const QString& M_COD);
