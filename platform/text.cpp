/*
 * Converts between Windows-1252 bytes and Qt strings, splits text at line ends, trims spaces, and
 * reads and writes numbers with a comma as the decimal separator. fromCp1252 decodes the bytes as
 * Latin-1 and then patches the 0x80 to 0x9F range from the shared table, and toCp1252 looks
 * characters up in that same table. A character the code page lacks becomes '?', which upper
 * relies on. parseInt16 reads the text with parseDecimal and passes the result to toInt16.
 */
#include "text.h"

#include <cmath>
#include <limits>

namespace text {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 marks the five bytes the code page leaves undefined,
// which map to the C1 control of the same value as Windows does.
constexpr char16_t kHighTable[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString fromCp1252(QByteArrayView bytes) {
  // Latin-1 is Windows-1252 but for 0x80 to 0x9F: decode whole, then mend those few bytes.
  QString out = QString::fromLatin1(bytes);
  // Stays null until a byte needs changing, so text with none is returned as decoded. Latin-1
  // gives one UTF-16 unit per byte, so index i of bytes is index i of out.
  char16_t* d = nullptr;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // A zero entry keeps the Latin-1 result, which is the C1 control of the same value.
    if (b < 0x80 || b > 0x9F || kHighTable[b - 0x80] == 0) continue;
    // Detached once, when the first such byte turns up.
    if (!d) d = reinterpret_cast<char16_t*>(out.data());
    d[i] = kHighTable[b - 0x80];
  }
  return out;
}

QByteArray toCp1252(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (QChar ch : text) {
    const char16_t u = ch.unicode();
    // ASCII and 0xA0 to 0xFF have the same code in both sets and pass through as one byte.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.append(static_cast<char>(u));
      continue;
    }
    char mapped = '?';
    for (int i = 0; i < 32; ++i) {
      // The second test takes C1 controls at the five zero slots back to their own byte, so those
      // bytes come back unchanged. U+0080 gives '?', because slot 0 is not zero.
      if (kHighTable[i] == u || (kHighTable[i] == 0 && u == 0x80 + i)) {
        mapped = static_cast<char>(0x80 + i);
        break;
      }
    }
    out.append(mapped);
  }
  return out;
}

namespace {

char16_t code(QChar c) { return c.unicode(); }
char16_t code(char c) { return static_cast<unsigned char>(c); }

template <typename View>
QList<View> splitAtLineEnds(View text) {
  QList<View> lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t ch = code(text[i]);
    if (ch != u'\r' && ch != u'\n') continue;
    lines.append(text.sliced(start, i - start));
    // CR LF counts as one line end, and a lone CR or LF is also one. "a\r\n\nb" gives "a", "",
    // "b". A final line end adds no empty line, and empty text gives no lines.
    if (ch == u'\r' && i + 1 < n && code(text[i + 1]) == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(text.sliced(start));
  return lines;
}

}  // namespace

QList<QStringView> lineViews(QStringView text) { return splitAtLineEnds(text); }

QList<QByteArrayView> lineViews(QByteArrayView bytes) { return splitAtLineEnds(bytes); }

QStringList splitLines(const QString& text) {
  const QList<QStringView> views = lineViews(text);
  QStringList lines;
  lines.reserve(views.size());
  for (QStringView v : views) lines.append(v.toString());
  return lines;
}

QString trimLeft(const QString& s) {
  qsizetype start = 0;
  while (start < s.size() && s.at(start) == u' ') ++start;
  return s.mid(start);
}

QString trimRight(const QString& s) {
  qsizetype end = s.size();
  while (end > 0 && s.at(end - 1) == u' ') --end;
  return s.left(end);
}

QString trim(const QString& s) { return trimLeft(trimRight(s)); }

bool isBlank(QStringView s) {
  for (QChar ch : s) {
    if (ch != u' ') return false;
  }
  return true;
}

QString upper(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (QChar ch : s) {
    // A capital the code page lacks ("µ", "ƒ") would be written as "?": the letter stays.
    const QChar maiuscula = ch.toUpper();
    // The test against '?' keeps a real '?' from looking unwritable.
    out.append(toCp1252(QString(maiuscula)) == "?" && maiuscula != u'?' ? ch : maiuscula);
  }
  return out;
}

std::optional<double> parseDecimal(const QString& s) { return parseDecimal(QStringView(s)); }

std::optional<double> parseDecimal(QStringView s) {
  QStringView t = s;
  while (!t.isEmpty() && t.front() == u' ') t = t.sliced(1);
  while (!t.isEmpty() && t.back() == u' ') t.chop(1);
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
    negative = t.at(i) == u'-';
    ++i;
  }
  double whole = 0;
  double fraction = 0;
  double scale = 1;
  int digits = 0;
  bool comma = false;
  // Only a single comma is accepted as a separator. A dot, a second comma, an inner space or a
  // later sign gives nullopt. "-1,5" gives whole 1 and fraction 0.5, so -1.5. ",5" and "5," are
  // accepted.
  for (; i < t.size(); ++i) {
    const QChar ch = t.at(i);
    if (ch >= u'0' && ch <= u'9') {
      const int d = ch.unicode() - u'0';
      if (comma) {
        scale /= 10;
        fraction += d * scale;
      } else {
        whole = whole * 10 + d;
      }
      ++digits;
    } else if (ch == u',' && !comma) {
      comma = true;
    } else {
      return std::nullopt;
    }
  }
  // A lone sign or comma has no digits and is rejected.
  if (digits == 0) return std::nullopt;
  const double value = whole + fraction;
  return negative ? -value : value;
}

QString formatDecimal(double value) {
  // 2.5 becomes "2.500000", then "2,5" after the trailing zeros and the dot are dropped.
  QString s = QString::number(value, 'f', 6);
  if (s.contains(u'.')) {
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
  }
  // A tiny negative value such as -0.0000001 prints "-0.000000" and would otherwise end as "-0".
  if (s == u"-0") s = QStringLiteral("0");
  s.replace(u'.', u',');
  return s;
}

// Under the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double roundHalfEven(double value) { return std::nearbyint(value); }

std::optional<std::int16_t> toInt16(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double r = roundHalfEven(value);
  // Checked after rounding, so 32767.5 rounds to 32768 and is rejected.
  if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;
  return static_cast<std::int16_t>(r);
}

std::optional<std::int16_t> parseInt16(const QString& s) { return parseInt16(QStringView(s)); }

std::optional<std::int16_t> parseInt16(QStringView s) {
  const auto v = parseDecimal(s);
  if (!v) return std::nullopt;
  return toInt16(*v);
}

}  // namespace text
