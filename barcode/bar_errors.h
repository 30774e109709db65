#pragma once
// The errors the barcode drawers raise. A bad text gets the drawers' own number; a size or
// a count that does not fit gets the runtime's number for it, so a caller can tell them apart.

#include "platform/error.h"

#include <cstdint>

#include <QString>

namespace barcode {

inline constexpr std::int32_t kBadBarTextNumber = static_cast<std::int32_t>(0x80040201u);
inline constexpr std::int32_t kOverflowNumber = 6;
inline constexpr std::int32_t kInvalidPropertyNumber = 380;

inline const QString kInvalidCharacterMessage =
    QStringLiteral("An Invalid Character Found in Bar Text");

AppError badBarTextError(const QString& source, const QString& description);
AppError invalidCharacterError(const QString& source);
AppError overflowError(const QString& source);
AppError invalidSizeError(const QString& source);

// 10 pixels per unit of the bar-height factor, kept in 16 bits as the drawers always did.
int barHeightPx(std::int16_t zBarH, const QString& source);

// Checked 16-bit product, for the Code 128 weights that were always 16-bit.
int multiplyInt16(int a, int b, const QString& source);

}  // namespace barcode
