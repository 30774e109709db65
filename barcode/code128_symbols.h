#pragma once
// Code 128 as plain steps, without drawing: the tables, the split of a text into code set B
// characters and a final run of digits in code set C, the check value and the module string.

#include "platform/error.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

namespace barcode {

struct Code128Tables {
  QString charSet;                    // code set B, blank to "~"; a value is the position
  std::array<QString, 106> patterns;  // 11 modules each, values 0 to 105
};

inline const QString kCode128Source = QStringLiteral("Bar 128");
inline const QString kCode128Stop = QStringLiteral("1100011101011");
inline constexpr int kCode128CodeC = 99;
inline constexpr int kCode128StartB = 104;
inline constexpr int kCode128StartC = 105;

Code128Tables InitCode128Tables();

// Symbol characters between the start and the check character. Raises an overflow error
// past 32767, the most the count was ever allowed to hold.
std::int16_t CountCode128Symbols(const QString& text);

// Where the switch to code set C takes its weight: the module drawer draws the switch and
// then weighs it, the class weighs it first. It only shows when the weight overflows.
enum class SwitchWeighing { AfterDrawing, BeforeDrawing };

// The symbol values in drawing order: start, the characters, the check value. A walk that
// meets a character outside code set B, or a weight that overflows, stops there: `values`
// then hold what was drawn before it and `error` says why.
struct Code128Walk {
  std::vector<int> values;
  std::optional<AppError> error;
};

Code128Walk walkCode128(const QString& text,
                        SwitchWeighing switchWeighing = SwitchWeighing::AfterDrawing);

// The module string of a walk's values, followed by the stop pattern when the walk ended well.
QString code128Modules(const Code128Walk& walk);

}  // namespace barcode
