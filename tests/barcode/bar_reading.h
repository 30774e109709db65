#pragma once
// Reading a drawn barcode back from its pixels, the way a test sees what reaches paper.

#include "platform/error.h"

#include <optional>

#include <QImage>
#include <QRect>
#include <QString>

#include <ostream>

// Module strings and texts shown as text when an expectation fails.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace bartest {

// "1" for a black pixel, "0" for a white one, "?" for anything else, along one row.
QString readModules(const QImage& image, int rowPx, int firstColumnPx, int count);

// Rows of black from `topRowPx` down in one column.
int blackRunPx(const QImage& image, int columnPx, int topRowPx);

// The smallest rectangle holding every black pixel; empty when there is none.
QRect blackBounds(const QImage& image);

// The smallest rectangle holding every pixel that is not white (text is smoothed).
QRect inkBounds(const QImage& image);

// True when some pixel inside `area` is not white.
bool hasInk(const QImage& image, const QRect& area);

bool isAllWhite(const QImage& image);

// The AppError a call raises, if it raises one.
template <class F>
std::optional<AppError> errorOf(F&& call) {
  try {
    call();
  } catch (const AppError& e) {
    return e;
  }
  return std::nullopt;
}

inline constexpr std::int32_t kBadBarTextNumber = -2147220991;  // 80040201 hexadecimal

}  // namespace bartest
