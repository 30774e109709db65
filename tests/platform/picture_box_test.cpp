/*
 * Checks PictureBox's geometry and its drawing: the outer size in twips becomes an inner surface
 * in pixels at 15 twips per pixel less 4 pixels of border, lines are drawn into drawing() and
 * clipped to it, setBackColor erases it, and takePicture copies it into picture(), which
 * clearPicture empties again.
 */
#include "platform/picture_box.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureBox, InnerSurfaceIsTheOuterSizeAtFifteenTwipsPerPixelLessTheBorder) {
  PictureBox box;
  // 2112 / 15 = 140.8, rounded to 141, and 405 / 15 = 27; less the 4 border pixels that gives 137
  // by 23.
  box.setOuterSizeTwips(2112, 405);  // 140.8 and 27 pixels outside
  EXPECT_EQ(box.innerWidthPx(), 141 - 4);
  EXPECT_EQ(box.innerHeightPx(), 27 - 4);
}

TEST(PictureBox, LinesLeaveTheirEndPointOutAndAreClipped) {
  PictureBox box;
  // 600 / 15 = 40 pixels outside, less 4 gives 36, so pixel 35 is the last row and column.
  box.setOuterSizeTwips(600, 600);  // 36 x 36 inside
  box.setBackColor(Qt::white);
  box.drawLine(3, 0, 3, 10, Qt::black);
  box.drawLine(35, 30, 35, 60, Qt::black);  // runs off the bottom
  const QImage& d = box.drawing();
  EXPECT_EQ(d.pixel(3, 0), QColor(Qt::black).rgb());
  EXPECT_EQ(d.pixel(3, 9), QColor(Qt::black).rgb());
  // The line from y 0 to y 10 colours rows 0 to 9 only.
  EXPECT_EQ(d.pixel(3, 10), QColor(Qt::white).rgb());
  EXPECT_EQ(d.pixel(35, 35), QColor(Qt::black).rgb());
}

TEST(PictureBox, BackgroundErasesAndThePictureIsTakenFromTheDrawing) {
  PictureBox box;
  box.setOuterSizeTwips(600, 600);
  box.drawLine(0, 0, 0, 5, Qt::black);
  box.setBackColor(Qt::white);
  EXPECT_EQ(box.drawing().pixel(0, 0), QColor(Qt::white).rgb());
  EXPECT_TRUE(box.picture().isNull());
  box.drawLine(1, 0, 1, 5, Qt::black);
  box.takePicture();
  ASSERT_FALSE(box.picture().isNull());
  EXPECT_EQ(box.picture().image().pixel(1, 0), QColor(Qt::black).rgb());
  EXPECT_EQ(box.picture().naturalSizeTwips(), QSizeF(36 * 15, 36 * 15));
  box.clearPicture();
  EXPECT_TRUE(box.picture().isNull());
}

TEST(PictureBox, ResizingKeepsWhatFitsAndFillsTheRestWithTheBackground) {
  PictureBox box;
  box.setOuterSizeTwips(600, 600);
  box.setBackColor(Qt::white);
  box.drawLine(2, 2, 2, 3, Qt::black);
  box.setOuterSizeTwips(900, 300);
  // 900 / 15 = 60, less 4 gives 56 wide; 300 twips gives 16 high, so the old pixel at (2, 2) still
  // fits and the new area to the right is background.
  EXPECT_EQ(box.innerWidthPx(), 56);
  EXPECT_EQ(box.drawing().pixel(2, 2), QColor(Qt::black).rgb());
  EXPECT_EQ(box.drawing().pixel(50, 5), QColor(Qt::white).rgb());
}

}  // namespace
