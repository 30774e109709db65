#pragma once
// Every unit conversion of the program lives here, so no layout or drawer carries
// an unexplained factor of its own.

#include <cmath>

namespace units {

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kTwipsPerMm = kTwipsPerInch / kMmPerInch;  // about 56.7
inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kTwipsPerPoint = kTwipsPerInch / kPointsPerInch;  // 20
// Picture boxes draw at a fixed 15 twips per pixel (96 dpi), never at the real
// screen's density: the barcode geometry must not change with the monitor.
inline constexpr int kTwipsPerPixel = 15;

constexpr double mmToTwips(double mm) { return mm * kTwipsPerMm; }
constexpr double twipsToMm(double twips) { return twips / kTwipsPerMm; }
constexpr double pointsToTwips(double pt) { return pt * kTwipsPerPoint; }
constexpr double twipsToPoints(double twips) { return twips / kTwipsPerPoint; }
constexpr double pointsToMm(double pt) { return pt * kMmPerInch / kPointsPerInch; }

// Whole pixels of a twips length at the fixed picture-box density, rounded to the nearest.
inline int twipsToPixels(double twips) {
  return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

}  // namespace units
