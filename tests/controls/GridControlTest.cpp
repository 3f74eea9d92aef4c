/*
 * Checks where GridControl draws its lines and numbers, on amplitude axes stepped in decibels and
 * on linear ones. Most tests attach a grid to an offscreen context, render a frame, walk along one
 * row or column of pixels and compare the centres of the lines found with distances worked out by
 * hand. Others separate number ink from line ink by colour, or compare the whole picture with one
 * drawn by hand. The setter tests render once before the change and once after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <functional>
#include <vector>

#include "controls/GridControl.h"
#include "design/EditorConstants.h"
#include "tests/controls/ControlTestSupport.h"

namespace qf::control::test {
namespace {

using design::Style;
using iplug::igraphics::EVAlign;

// The first two flags choose lines running across or down, and the third chooses the decibel axis
// over the linear one. Then come the flip and the number of decimals in the numbers.
constexpr GridOptions kDbAcross{true, false, true, 0, 1};
constexpr GridOptions kLinearDown{false, true, false, 0, 2};

// The editor's grid style, with dark lines so that they show on the white panel.
Style gridStyle(bool showValue = false, EVAlign align = EVAlign::Top) {
  Style s = Vistrel::upperGridStyle;
  s.colors = design::theme::blue;
  s.showValue = showValue;
  s.valueText.mVAlign = align;
  return s;
}

// A grid 128 units tall whose top edge is at y = 10, in a context with room around it.
const IRECT kDbBounds{10, 10, 190, 138};

// Each expected distance becomes a pixel position as offset + sign * distance; a sign of -1
// measures upwards from a bottom edge.
void expectCentres(const std::vector<double>& actual, const std::vector<double>& expected, double offset,
                   double sign) {
  // A fatal failure returns from this helper, so the loop never indexes past the end of a shorter
  // result.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i], offset + sign * expected[i], 0.1) << "line " << i;
  }
}

struct DbCase {
  const char* name;
  int flip;
  double yMax;
  double yStep;
  // Distances of the lines from the axis origin, in drawing order.
  std::vector<double> lines;
};

TEST(GridControlDb, LinesSitAtWholeStepsOnAnAmplitudeAxisAndSkipWhereTheyCrowd) {
  // Full scale is at the top of 128 units, so a level of d dB lies at 128 * (1 - 10^(d/20)): -3 dB
  // gives 128 * (1 - 0.70795) = 37.383. The line for -12 dB would be at 95.848, only 13.26 below
  // the one for -9 dB, and is skipped; -15 dB at 105.238 is far enough away. With a maximum of
  // 0.5, -6 dB is 0.501 and just outside, so the first line is -9 dB at 128 * (1 - 0.35481 / 0.5)
  // = 37.168.
  const std::vector<double> unitMaxStep3{0, 37.383, 63.848, 82.584, 105.238, 119.924};
  const DbCase cases[] = {
      {"0 dB at the top, step 3", 0, 1.0, 3.0, unitMaxStep3},
      {"a negative step", 0, 1.0, -3.0, unitMaxStep3},
      {"flipped: measured up from the bottom", 1, 1.0, 3.0, unitMaxStep3},
      {"max 0.5 starts at -9 dB", 0, 0.5, 3.0, {37.168, 63.696, 82.476, 105.184, 119.905}},
  };
  for (const DbCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControlContext t(200, 150);
    const GridOptions options{true, false, true, c.flip, 1};
    t.attach(new GridControl(kDbBounds, options, gridStyle(), 0, 1, 0, c.yMax, 0.001, c.yStep));
    t.g().ProcessFrame();
    std::vector<double> found = t.lineCentresDown(150, 0, 150);
    if (c.flip != 0) {
      // The pixels are walked from top to bottom, whereas a flipped axis lists its lines from the
      // bottom up.
      std::reverse(found.begin(), found.end());
      expectCentres(found, c.lines, kDbBounds.B, -1.0);
    } else {
      expectCentres(found, c.lines, kDbBounds.T, 1.0);
    }
  }
}

// The red ink of a number against the green of a line: how far green is taken out of white.
double numberInkRow(ControlContext& t, int y) {
  double sum = 0.0;
  // A pure green line leaves the green channel at 255 and adds nothing, while red text lowers it.
  for (int x = 0; x < 100; ++x) sum += 255 - t.pixel(x, y).G;
  return sum;
}

TEST(GridControlDb, NumberSitsAboveOnOrBelowItsLineByTheValueTextsAlignment) {
  struct Case {
    EVAlign align;
    double lo;  // where the centre of the number's ink may lie, relative to its line
    double hi;
  };
  // y grows downwards, so a negative offset means that the number is above its line.
  const Case cases[] = {{EVAlign::Top, -12, -3}, {EVAlign::Middle, -2.5, 2.5}, {EVAlign::Bottom, 3, 12}};
  const double line = kDbBounds.T + 63.848;  // -6 dB; its neighbours' numbers lie over 16 units away
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    ControlContext t(200, 150);
    Style style = gridStyle(true, c.align);
    style.colors[1] = {255, 0, 255, 0};
    style.valueText.mFGColor = {255, 255, 0, 0};
    t.attach(new GridControl(kDbBounds, kDbAcross, style, 0, 1, 0, 1.0, 0.001, 6.0));
    t.g().ProcessFrame();
    double weight = 0.0, moment = 0.0;
    for (int y = static_cast<int>(line) - 16; y <= static_cast<int>(line) + 16; ++y) {
      weight += numberInkRow(t, y);
      // The ink-weighted mean of the pixel centres gives the number's vertical centre, hence the
      // added 0.5.
      moment += numberInkRow(t, y) * (y + 0.5);
    }
    ASSERT_GT(weight, 0.0);
    const double centre = moment / weight - line;
    EXPECT_GT(centre, c.lo);
    EXPECT_LT(centre, c.hi);
  }
}

TEST(GridControlDb, NumbersAreDrawnOnlyWhenTheStyleShowsValues) {
  ControlContext t(200, 150);
  Style style = gridStyle(false);
  style.colors[1] = {255, 0, 255, 0};
  style.valueText.mFGColor = {255, 255, 0, 0};
  t.attach(new GridControl(kDbBounds, kDbAcross, style, 0, 1, 0, 1.0, 0.001, 3.0));
  t.g().ProcessFrame();
  for (int y = 0; y < 150; ++y) EXPECT_EQ(numberInkRow(t, y), 0.0) << y;
}

// A grid 832 units wide from x = 10, as the editor's time grid over 2 s.
const IRECT kTimeBounds{10, 10, 842, 60};

std::vector<double> everyMajorStep(int count, double first) {
  std::vector<double> at;
  for (int i = 0; i < count; ++i) at.push_back(first + 62.4 * i);
  return at;
}

// A step of 0.05 s is 832 * 0.05 / 2 = 20.8 units. Two steps, 41.6 units, are still too close, so
// lines fall on every third step, 62.4 units or 0.15 s apart. Starting at 0 they number 14, the
// last at 811.2. A minimum just above 0 leaves out the line at 0, so the first is at 62.4.
TEST(GridControlLinear, LinesFallOnTheSmallestMultipleOfTheStepThatKeepsThemApart) {
  struct Case {
    const char* name;
    int flip;
    double xMin;
    std::vector<double> lines;
  };
  const Case cases[] = {
      {"0 to 2 s, step 0.05: every third step", 0, 0.0, everyMajorStep(14, 0.0)},
      {"flip is not consulted", 1, 0.0, everyMajorStep(14, 0.0)},
      // Fourteen lines again, the last at 873.6: beyond the grid's right edge, so it is clipped away.
      {"from the smallest normal double", 0, DBL_MIN, everyMajorStep(13, 62.4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlContext t(900, 70);
    const GridOptions options{false, true, false, c.flip, 2};
    t.attach(new GridControl(kTimeBounds, options, gridStyle(), c.xMin, 2.0, 0, 1, 0.05, 1.0));
    t.g().ProcessFrame();
    expectCentres(t.lineCentresAcross(30, 0, 900), c.lines, kTimeBounds.L, 1.0);
  }
}

TEST(GridControlLinear, EachNumberFillsTheSpanToTheNextLine) {
  // Centred, so that both ends of each number's rectangle count.
  Style style = gridStyle(true, EVAlign::Bottom);
  style.valueText.mAlign = iplug::igraphics::EAlign::Center;
  ControlContext grid(900, 70);
  grid.attach(new GridControl(kTimeBounds, kLinearDown, style, 0.0, 2.0, 0, 1, 0.05, 1.0));
  grid.g().ProcessFrame();

  // The same picture drawn by hand: 14 lines 62.4 apart, numbered 0.00 to 1.95.
  ControlContext expected(900, 70);
  expected.g().AttachControl(
      new iplug::igraphics::test::TestControl(kTimeBounds, [&](auto&, iplug::igraphics::IGraphics& g) {
        for (int i = 0; i < 14; ++i) {
          const float x = kTimeBounds.L + 62.4f * i;
          char number[16];
          std::snprintf(number, sizeof number, "%.2f", 0.15 * i);
          g.DrawLine(style.colors[1], x, kTimeBounds.T, x, kTimeBounds.B);
          // The rectangle spans the full height and reaches to the next line, even for the last
          // number, whose span passes the grid's right edge.
          g.DrawText(style.valueText, number, IRECT(x, kTimeBounds.T, x + 62.4f, kTimeBounds.B));
        }
      }));
  expected.g().ProcessFrame();

  // Counting mismatches gives one failure for the whole picture instead of one for each pixel.
  int differing = 0;
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 900; ++x) differing += !ColorNear(grid.pixel(x, y), expected.pixel(x, y), 8);
  EXPECT_EQ(differing, 0);
}

// The expected lines follow from the new range or step alone. With setYMin(-1) the range doubles
// to 2, so a step of 0.25 shrinks from 32 to 16 units. With setXMin(0.1) the remaining 0.9 fills
// 180 units, 200 for each 1.0, so the multiples 0.25, 0.5, 0.75 and 1 land at 30, 80, 130 and 180.
TEST(GridControlSetters, EachSetterRedrawsTheGridFromItsNewValue) {
  struct Case {
    const char* name;
    GridOptions options;
    double step;  // of both axes at construction
    std::function<void(GridControl&)> set;
    bool across;  // which way to look for lines
    std::vector<double> lines;
  };
  const std::vector<double> maxHalf{37.168, 63.696, 82.476, 105.184, 119.905};
  constexpr GridOptions linearAcross{true, false, false, 0, 1};
  // Both ranges start at 0 to 1. Linear: a step of 0.25 is 32 units down the 128-unit height and 45
  // units along the 180-unit width, so lines start at every step.
  const Case cases[] = {
      {"setYMax", kDbAcross, 3.0, [](GridControl& c) { c.setYMax(0.5); }, false, maxHalf},
      {"setYRange", kDbAcross, 3.0,
       [](GridControl& c) {
         c.setYRange({0.0, 0.5});
       },
       false, maxHalf},
      {"setYStep",
       kDbAcross,
       3.0,
       [](GridControl& c) { c.setYStep(6.0); },
       false,
       {0, 63.848, 95.848, 111.886, 125.971}},
      {"setYMin",
       linearAcross,
       0.25,
       [](GridControl& c) { c.setYMin(-1.0); },
       false,
       {0, 16, 32, 48, 64, 80, 96, 112}},
      {"setXStep", kLinearDown, 0.25, [](GridControl& c) { c.setXStep(0.5); }, true, {0, 90}},
      {"setXMax", kLinearDown, 0.25, [](GridControl& c) { c.setXMax(0.5); }, true, {0, 90}},
      {"setXRange",
       kLinearDown,
       0.25,
       [](GridControl& c) {
         // A range of 0.5 over 180 units gives 360 for each 1.0. Lines stay on multiples of the
         // step rather than starting at the minimum: 0.25 lands at 0.15 * 360 = 54 and 0.5 at 144.
         c.setXRange({0.1, 0.6});
       },
       true,
       {54, 144}},
      {"setXMin", kLinearDown, 0.25, [](GridControl& c) { c.setXMin(0.1); }, true, {30, 80, 130, 180}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlContext t(200, 150);
    auto* grid = t.attach(new GridControl(kDbBounds, c.options, gridStyle(), 0, 1, 0, 1, c.step, c.step));
    // Rendering first uses up the redraw due to attaching, so a true result from the next frame
    // comes from the setter.
    t.g().ProcessFrame();
    c.set(*grid);
    EXPECT_TRUE(t.g().ProcessFrame());
    if (c.across) {
      expectCentres(t.lineCentresAcross(70, 0, 200), c.lines, kDbBounds.L, 1.0);
    } else {
      expectCentres(t.lineCentresDown(150, 0, 150), c.lines, kDbBounds.T, 1.0);
    }
  }
}

TEST(GridControlDegenerate, AxesWithoutAUsableRangeOrStepDrawNothing) {
  struct Case {
    const char* name;
    GridOptions options;
    double max;
    double step;
    float textSize;
    bool drawsLines;
  };
  // A maximum of 1e-5 is -100 dB, so the first whole multiple of 3 dB is -102, below the -96
  // limit. A text size of zero or less still leaves the lines drawn.
  const Case cases[] = {
      {"dB max under 1e-6", kDbAcross, 1e-7, 3.0, 14, false},
      {"dB max negative", kDbAcross, -1.0, 3.0, 14, false},
      {"dB zero step", kDbAcross, 1.0, 0.0, 14, false},
      {"dB first value below -96", kDbAcross, 1e-5, 3.0, 14, false},
      {"linear zero step", kLinearDown, 1.0, 0.0, 14, false},
      {"linear max equal to min", kLinearDown, 0.0, 0.25, 14, false},
      {"linear value text of size 0", kLinearDown, 1.0, 0.25, 0, true},
      {"linear value text of negative size", kLinearDown, 1.0, 0.25, -14, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlContext t(200, 150);
    Style style = gridStyle();
    style.valueText.mSize = c.textSize;
    t.attach(new GridControl(kDbBounds, c.options, style, 0, c.max, 0, c.max, c.step, c.step));
    t.g().ProcessFrame();
    // The padding includes ink that spills over the edges from a line lying exactly on the
    // boundary.
    EXPECT_EQ(t.ink(kDbBounds.GetPadded(2)) > 0.0, c.drawsLines);
  }
}

TEST(GridControlDegenerate, EmptyExtentDrawsNothing) {
  ControlContext t(200, 150);
  // Left and right edges coincide, so there is no width to spread the x range over.
  t.attach(new GridControl({50, 10, 50, 138}, kLinearDown, gridStyle(), 0, 1, 0, 1, 0.25, 0.25));
  t.g().ProcessFrame();
  EXPECT_EQ(t.ink({0, 0, 200, 150}), 0.0);
}

}  // namespace
}  // namespace qf::control::test
