#pragma once

#include "platform/picture_box.h"

#include <cstdint>

#include <QString>

// One method per symbology, each handing its arguments unchanged to the module drawer and
// letting its errors through. The labels call the drawers directly.
class omexBarcode {
 public:
  void Code128(PictureBox& zObj, std::int16_t zBarH, const QString& BarText, bool HasCaption);
  void Code39(PictureBox& zObj, std::int16_t zBarH, const QString& BarText, bool zWithCheckSum,
              bool HasCaption);
  void EAN13(PictureBox& zObj, std::int16_t zBarH, const QString& BarText, bool HasCaption);
  void EAN8(PictureBox& zObj, std::int16_t zBarH, const QString& BarText, bool HasCaption);
};
