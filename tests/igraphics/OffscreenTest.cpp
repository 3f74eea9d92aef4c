/*
 * Draws a red square on a white background at scale 1.5 and checks the image's size, 100 × 60
 * becoming 150 × 90, and the exact pixels where the square begins and ends.
 */
#include <gtest/gtest.h>

#include "tests/igraphics/GraphicsTestSupport.h"

namespace iplug::igraphics::test {
namespace {

TEST(Offscreen, ImageIsDesignSizeTimesScaleAndScalesTheWholeFrame) {
  TestContext t(100, 60, 1.5f);
  EXPECT_EQ(t.g().WindowWidth(), 150);
  EXPECT_EQ(t.g().WindowHeight(), 90);
  t.g().AttachPanelBackground(COLOR_WHITE);
  t.AttachFill({10, 10, 20, 20}, COLOR_RED);
  EXPECT_TRUE(t.g().ProcessFrame());
  // Design (10..20) is pixels 15..30.
  EXPECT_TRUE(ColorNear(t.g().GetPixel(14, 20), COLOR_WHITE, 0));
  EXPECT_TRUE(ColorNear(t.g().GetPixel(15, 20), COLOR_RED, 0));
  EXPECT_TRUE(ColorNear(t.g().GetPixel(29, 29), COLOR_RED, 0));
  EXPECT_TRUE(ColorNear(t.g().GetPixel(30, 29), COLOR_WHITE, 0));
  // Columns run from 0 to 149, so this reads one past the edge, which gives transparent.
  EXPECT_EQ(t.g().GetPixel(150, 0), COLOR_TRANSPARENT);
}

}  // namespace
}  // namespace iplug::igraphics::test
