/*
 * Builds the drawers' AppError values and the checked 16-bit arithmetic that raises the overflow
 * error.
 */
#include "bar_errors.h"

#include <limits>

namespace barcode {

AppError badBarTextError(const QString& source, const QString& description) {
  return AppError(kBadBarTextNumber, source, description);
}

AppError invalidCharacterError(const QString& source) {
  return badBarTextError(source, kInvalidCharacterMessage);
}

AppError overflowError(const QString& source) {
  return AppError(kOverflowNumber, source, QStringLiteral("Overflow"));
}

AppError invalidSizeError(const QString& source) {
  return AppError(kInvalidPropertyNumber, source, QStringLiteral("Invalid property value"));
}

int multiplyInt16(int a, int b, const QString& source) {
  // The product is taken in 64 bits so it cannot overflow before the range check.
  const long long product = static_cast<long long>(a) * b;
  if (product > std::numeric_limits<std::int16_t>::max() ||
      product < std::numeric_limits<std::int16_t>::min())
    throw overflowError(source);
  return static_cast<int>(product);
}

int barHeightPx(std::int16_t zBarH, const QString& source) {
  // Example: zBarH 3276 gives 32760 pixels, while 3277 gives 32770 and raises the overflow error,
  // as does -3277.
  return multiplyInt16(zBarH, 10, source);
}

}  // namespace barcode
