/*
 * Builds lines from two end points and checks the rectangle they claim and the pixel rows they
 * paint.
 */
#include <gtest/gtest.h>

#include "controls/LineControl.h"
#include "tests/controls/WidgetTestSupport.h"

namespace qf::control::test {
namespace {

const IColor kRule{255, 0xCF, 0xD8, 0xDC};

TEST(LineControl, BoundsSpanTheEndPointsWhicheverWayTheyAreGiven) {
  struct Case {
    float x1, y1, x2, y2;
    IRECT bounds;
  };
  // The corners are sorted on each axis: (10, 30) to (20, 5) gives top 5 and bottom 30. A level
  // line has a rectangle of zero height.
  for (const Case& c : {Case{0, 176, 832, 176, {0, 176, 832, 176}}, Case{832, 48, 0, 48, {0, 48, 832, 48}},
                        Case{10, 30, 20, 5, {10, 5, 20, 30}}}) {
    LineControl line(c.x1, c.y1, c.x2, c.y2, kRule);
    EXPECT_EQ(line.GetRECT(), c.bounds);
    EXPECT_EQ(line.GetTargetRECT(), c.bounds);
  }
}

TEST(LineControl, DrawsOneUnitAcrossTheFullWidthInItsColour) {
  // At scale 2 the unit-wide line centred on y = 176 covers two whole pixel rows.
  WidgetContext t(832, 200, 2.f);
  t.attach(new LineControl(0, 176, 832, 176, kRule));
  t.g().ProcessFrame();
  // The line spans y 175.5 to 176.5, which is pixel rows 351 and 352; 1663 is the last column.
  for (int px : {0, 800, 1663}) {
    EXPECT_TRUE(ColorNear(t.g().GetPixel(px, 351), kRule, 2)) << px;
    EXPECT_TRUE(ColorNear(t.g().GetPixel(px, 352), kRule, 2)) << px;
    EXPECT_TRUE(ColorNear(t.g().GetPixel(px, 350), COLOR_WHITE, 0)) << px;
    EXPECT_TRUE(ColorNear(t.g().GetPixel(px, 353), COLOR_WHITE, 0)) << px;
  }
}

}  // namespace
}  // namespace qf::control::test
