/*
 * Checks that omexBarcode's four methods forward to the drawer functions. Each row draws the same
 * arguments through the facade and directly into two fresh boxes, then compares the images and
 * outer sizes. A second test checks that errors the drawers raise reach the caller with the same
 * number, source and description.
 */
#include "barcode/omex_barcode.h"
#include "bar_reading.h"
#include "barcode/code128.h"
#include "barcode/code39.h"
#include "barcode/ean13and8.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using bartest::errorOf;

// Comparing whole images pixel for pixel catches any argument passed in the wrong place, not just
// a missing picture.
TEST(OmexBarcode, EachMethodDrawsWhatItsDrawerDraws) {
  using Draw = std::function<void(PictureBox&)>;
  struct Row {
    const char* name;
    Draw throughFacade;
    Draw direct;
  } rows[] = {
      {"Code128", [](PictureBox& b) { omexBarcode().Code128(b, 1, "A1234", true); },
       [](PictureBox& b) { DrawCode128(b, 1, "A1234", true); }},
      // Check character and no caption, so the two flags cannot be taken for one another.
      {"Code39", [](PictureBox& b) { omexBarcode().Code39(b, 1, "ABC", true, false); },
       [](PictureBox& b) { DrawCode39(b, 1, "ABC", true, false); }},
      {"EAN13", [](PictureBox& b) { omexBarcode().EAN13(b, 2, "590123412345", false); },
       [](PictureBox& b) { DrawEAN13(b, 2, "590123412345", false); }},
      {"EAN8", [](PictureBox& b) { omexBarcode().EAN8(b, 1, "9638507", true); },
       [](PictureBox& b) { DrawEAN8(b, 1, "9638507", true); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PictureBox viaFacade;
    PictureBox viaDrawer;
    r.throughFacade(viaFacade);
    r.direct(viaDrawer);
    // Guards against both boxes being empty, which would make the equality checks pass trivially.
    EXPECT_FALSE(viaFacade.picture().isNull());
    EXPECT_EQ(viaFacade.picture().image(), viaDrawer.picture().image());
    EXPECT_EQ(viaFacade.outerWidthTwips(), viaDrawer.outerWidthTwips());
    EXPECT_EQ(viaFacade.outerHeightTwips(), viaDrawer.outerHeightTwips());
  }
  // Fixed numbers show withCheck arrived as true: 1472 twips leaves room for the check character,
  // where 1280 would not, and 450 means no caption row was added.
  PictureBox box;
  omexBarcode().Code39(box, 1, "ABC", true, false);
  EXPECT_EQ(box.outerWidthTwips(), 1472);  // (6 x 12 + 20) x 16: the check character's place
  EXPECT_EQ(box.outerHeightTwips(), 450);  // no caption
}

// Each call passes text its drawer rejects: an empty EAN-13, an eight-digit EAN-8, an underscore
// for Code 39 and a tab for Code 128.
TEST(OmexBarcode, DrawersErrorsReachTheCallerUnchanged) {
  struct Row {
    std::function<void(PictureBox&)> call;
    const char* source;
    const char* description;
  } rows[] = {
      {[](PictureBox& b) { omexBarcode().EAN13(b, 1, "", false); }, "EAN-13",
       "Should be 12 Digit Numbers"},
      {[](PictureBox& b) { omexBarcode().EAN8(b, 1, "96385074", false); }, "EAN-8",
       "Should be 7 Digit Numbers"},
      {[](PictureBox& b) { omexBarcode().Code39(b, 1, "A_B", false, false); }, "Bar 39",
       "An Invalid Character Found in Bar Text"},
      {[](PictureBox& b) { omexBarcode().Code128(b, 1, "A\tB", false); }, "Bar 128",
       "An Invalid Character Found in Bar Text"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.source);
    PictureBox box;
    const auto error = errorOf([&] { r.call(box); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number(), bartest::kBadBarTextNumber);
    EXPECT_EQ(error->source(), QString::fromLatin1(r.source));
    EXPECT_EQ(error->description(), QString::fromLatin1(r.description));
  }
}

}  // namespace
