/*
 * Each method forwards to the free drawer of its symbology, so the box sizing, the picture and any
 * raised error all come from that drawer.
 */
#include "omex_barcode.h"

#include "code128.h"
#include "code39.h"
#include "ean13and8.h"

void omexBarcode::Code128(PictureBox& zObj, std::int16_t zBarH, const QString& BarText,
                          bool HasCaption) {
  DrawCode128(zObj, zBarH, BarText, HasCaption);
}

// The check flag comes before the caption flag, in DrawCode39's order; two bools swapped here
// would still compile.
void omexBarcode::Code39(PictureBox& zObj, std::int16_t zBarH, const QString& BarText,
                         bool zWithCheckSum, bool HasCaption) {
  DrawCode39(zObj, zBarH, BarText, zWithCheckSum, HasCaption);
}

void omexBarcode::EAN13(PictureBox& zObj, std::int16_t zBarH, const QString& BarText,
                        bool HasCaption) {
  DrawEAN13(zObj, zBarH, BarText, HasCaption);
}

void omexBarcode::EAN8(PictureBox& zObj, std::int16_t zBarH, const QString& BarText,
                       bool HasCaption) {
  DrawEAN8(zObj, zBarH, BarText, HasCaption);
}
