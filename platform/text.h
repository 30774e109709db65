#pragma once
// Text and number rules shared by every file and field of the program: Windows-1252
// text with CR LF line ends, trimming of blanks only, character-by-character upper case,
// decimal comma numbers whatever the locale, 16-bit whole numbers.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace text {

QString fromCp1252(QByteArrayView bytes);
// Characters that Windows-1252 cannot hold become "?", as the ANSI functions did.
QByteArray toCp1252(const QString& text);

// Splits text at CR LF, LF or a lone CR. A final line end does not make an empty last line.
QStringList splitLines(const QString& text);
// The same lines as views into the text (no line is copied); the text must outlive them.
QList<QStringView> lineViews(QStringView text);
QList<QByteArrayView> lineViews(QByteArrayView bytes);

// Removes leading and trailing blanks (spaces) only; tabs and other white space stay.
QString trim(const QString& s);
QString trimLeft(const QString& s);
QString trimRight(const QString& s);
bool isBlank(QStringView s);
// Character by character; a letter whose capital Windows-1252 lacks stays as it is.
QString upper(const QString& s);

// Reads a number with a decimal comma: blanks around it, one optional sign, digits with at
// most one comma. Anything else (blank, a point, a lone sign) is not a number.
std::optional<double> parseDecimal(const QString& s);
std::optional<double> parseDecimal(QStringView s);
// Writes a number as the settings file keeps it: a decimal comma, no trailing zeros ("2,2", "40").
QString formatDecimal(double value);

// Rounds to the nearest whole number, halves to the even one.
double roundHalfEven(double value);
// A number text as a 16-bit whole number (decimal comma allowed, halves to even);
// empty when it is not a number or does not fit.
std::optional<std::int16_t> parseInt16(const QString& s);
std::optional<std::int16_t> parseInt16(QStringView s);
// A whole number that must fit 16 bits, rounded halves to even; empty when it does not fit.
std::optional<std::int16_t> toInt16(double value);

}  // namespace text
