/*
 * Draws small scenes into an offscreen context and compares single pixels with colours worked out
 * beforehand. DrawOnWhite attaches a white background and a control that runs the given function,
 * then processes one frame, so GetPixel reads finished output afterwards. Drawing calls take
 * design units while GetPixel takes device pixels, so the two differ whenever the scale is not 1.
 * The tolerance is zero where a pixel must be wholly covered or untouched, and small where a
 * gradient, a blend or partial coverage is rounded.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tests/igraphics/GraphicsTestSupport.h"

namespace iplug::igraphics::test {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Black over white at half coverage leaves 255 * 0.5 = 127.5, rounded to 128; at a quarter opacity
// it leaves 255 * 0.75 = 191.25, rounded to 191.
const IColor kHalfGrey(255, 128, 128, 128);
const IColor kQuarterBlack(255, 191, 191, 191);

TEST(Drawing, OneUnitLineAtAnIntegerCoordinateCoversThePixelsAroundIt) {
  struct Case {
    float scale;
    // A device pixel column: 50 at scale 1 and 100 at scale 2 are both design x 50, the middle of
    // the line. The line spans 9.5 to 10.5 vertically, which at scale 2 is 19 to 21, so rows 19
    // and 20 are fully black.
    int x;
    int rowAbove, rowBelow;  // the two rows the line straddles
    IColor ink;
  };
  // At 1.0 the line's unit straddles two pixel rows by half each; at 2.0 it covers two rows whole.
  const Case cases[] = {{1.f, 50, 9, 10, kHalfGrey}, {2.f, 100, 19, 20, COLOR_BLACK}};
  for (const Case& k : cases) {
    TestContext t(100, 40, k.scale);
    t.DrawOnWhite([](IGraphics& g) { g.DrawLine(COLOR_BLACK, 10, 10, 90, 10); });
    EXPECT_TRUE(ColorNear(t.g().GetPixel(k.x, k.rowAbove - 1), COLOR_WHITE, 0)) << k.scale;
    EXPECT_TRUE(ColorNear(t.g().GetPixel(k.x, k.rowAbove), k.ink, 3)) << k.scale;
    EXPECT_TRUE(ColorNear(t.g().GetPixel(k.x, k.rowBelow), k.ink, 3)) << k.scale;
    EXPECT_TRUE(ColorNear(t.g().GetPixel(k.x, k.rowBelow + 1), COLOR_WHITE, 0)) << k.scale;
  }
}

TEST(Drawing, RadialGradientHoldsItsFirstStopToOffsetPointTwoAndReachesTheLastAtTheRim) {
  TestContext t(100, 100);
  t.DrawOnWhite([](IGraphics& g) {
    g.PathCircle(50, 50, 40);
    // Offsets are fractions of the radius 40. Pixel 57 is at 7.5 / 40 = 0.19, still before the
    // first stop. Pixel 74 is at 24.5 / 40 = 0.6125, which is (0.6125 - 0.2) / 0.8 = 0.516 of the
    // way to white, so green and blue are 255 * 0.516 = 132.
    g.PathFill(IPattern::CreateRadialGradient(50, 50, 40, {{COLOR_RED, 0.2f}, {COLOR_WHITE, 1.f}}));
  });
  // Pixel x's centre lies x + 0.5 - 50 from the gradient's centre.
  EXPECT_TRUE(ColorNear(t.g().GetPixel(50, 50), COLOR_RED, 1));
  EXPECT_TRUE(ColorNear(t.g().GetPixel(57, 50), COLOR_RED, 1)) << "0.19 of the radius";
  EXPECT_TRUE(ColorNear(t.g().GetPixel(74, 50), IColor(255, 255, 132, 132), 4)) << "0.61: half way";
  EXPECT_TRUE(ColorNear(t.g().GetPixel(89, 50), IColor(255, 255, 251, 251), 4)) << "0.99: at the rim";
}

TEST(Drawing, ArcsRunClockwiseFromTwelveOClockAndMayPassThreeHundredSixty) {
  TestContext t(100, 100);
  t.DrawOnWhite([](IGraphics& g) {
    // 495 is 135 + 360, so the arc sweeps 270 degrees over the top and leaves its gap at the
    // bottom, between 135 and 225.
    g.DrawArc(COLOR_BLACK, 50, 50, 30, 225, 495, nullptr, 4);
    g.PathRadialLine(50, 50, 90, 5, 15);
    g.PathStroke(COLOR_BLACK, 2);
  });
  // Sine gives x and minus cosine gives y because 0 degrees is up and angles grow clockwise: 90
  // degrees at radius 30 lands on pixel (80, 50). Red below 64 needs about three quarters coverage
  // by black, so a faint antialiased edge does not count as ink.
  auto inkAt = [&](double degrees, double radius) {
    const double a = degrees * kPi / 180.0;
    const IColor c = t.g().GetPixel(static_cast<int>(std::floor(50 + radius * std::sin(a))),
                                    static_cast<int>(std::floor(50 - radius * std::cos(a))));
    return c.R < 64;
  };
  for (double inside : {230.0, 270.0, 360.0, 0.0, 45.0, 90.0, 130.0, 490.0})
    EXPECT_TRUE(inkAt(inside, 30)) << inside;
  for (double outside : {215.0, 180.0, 145.0}) EXPECT_FALSE(inkAt(outside, 30)) << outside;
  // The radial line at 90 degrees points to three o'clock.
  EXPECT_TRUE(inkAt(90, 10));
  // The line runs from radius 5 to 15, so radius 10 is its middle; the arc at radius 30 is too far
  // out to be mistaken for it.
  EXPECT_FALSE(inkAt(270, 10));
  EXPECT_FALSE(inkAt(0, 10));
}

TEST(Drawing, EveryCallDrawsItsBlendWeightAsOpacity) {
  // The shapes below all cover pixel (20, 20) completely, so one expected colour serves every case
  // and only the weight can change it.
  const IBlend quarter(0.25f);
  struct Case {
    const char* what;
    std::function<void(IGraphics&)> draw;
  };
  const Case cases[] = {
      {"FillRect",
       [&](IGraphics& g) {
         g.FillRect(COLOR_BLACK, {10, 10, 30, 30}, &quarter);
       }},
      {"FillRoundRect",
       [&](IGraphics& g) {
         g.FillRoundRect(COLOR_BLACK, {10, 10, 30, 30}, 3, &quarter);
       }},
      {"FillCircle", [&](IGraphics& g) { g.FillCircle(COLOR_BLACK, 20, 20, 8, &quarter); }},
      {"thin stroke", [&](IGraphics& g) { g.DrawLine(COLOR_BLACK, 0, 20, 40, 20, &quarter, 2); }},
      {"thick stroke", [&](IGraphics& g) { g.DrawLine(COLOR_BLACK, 0, 20, 40, 20, &quarter, 6); }},
      {"gradient fill",
       [&](IGraphics& g) {
         g.PathRect({10, 10, 30, 30});
         g.PathFill(IPattern::CreateLinearGradient(10, 0, 30, 0, {{COLOR_BLACK, 0.f}, {COLOR_BLACK, 1.f}}),
                    {}, &quarter);
       }},
      {"gradient stroke",
       [&](IGraphics& g) {
         g.PathMoveTo(0, 20);
         g.PathLineTo(40, 20);
         // A single stop makes the whole gradient black, leaving the blend weight as the only
         // source of grey.
         g.PathStroke(IPattern::CreateRadialGradient(20, 20, 30, {{COLOR_BLACK, 0.f}}), 6, {}, &quarter);
       }},
  };
  for (const Case& k : cases) {
    TestContext t(40, 40);
    t.DrawOnWhite(k.draw);
    EXPECT_TRUE(ColorNear(t.g().GetPixel(20, 20), kQuarterBlack, 1)) << k.what;
  }
}

TEST(Drawing, ADisabledControlDrawingWithItsBlendShowsAQuarter) {
  TestContext t(40, 40);
  t.g().AttachPanelBackground(COLOR_WHITE);
  IControl* c = t.g().AttachControl(new TestControl({0, 0, 40, 40}, [](TestControl& self, IGraphics& g) {
    // The dimming arrives through the control's own blend; a fill without that argument would
    // paint solid black here whatever the disabled state.
    g.FillRect(COLOR_BLACK, self.GetRECT(), &self.GetBlend());
  }));
  c->SetDisabled(true);
  t.g().ProcessFrame();
  EXPECT_TRUE(ColorNear(t.g().GetPixel(20, 20), kQuarterBlack, 1));
}

TEST(Drawing, FillRuleAndPreserveAreHonoured) {
  struct Case {
    EFillRule rule;
    bool preserve;
    IColor hole;     // inside the inner rectangle
    IColor outline;  // on the path, stroked after the fill
  };
  const Case cases[] = {{EFillRule::Winding, true, COLOR_RED, COLOR_BLACK},
                        {EFillRule::EvenOdd, true, COLOR_WHITE, COLOR_BLACK},
                        {EFillRule::Winding, false, COLOR_RED, COLOR_RED}};
  for (const Case& k : cases) {
    TestContext t(60, 60);
    t.DrawOnWhite([&](IGraphics& g) {
      g.PathRect({10, 10, 50, 50});
      // Both rectangles join one path. Inside the inner one the winding count is 2, which is
      // non-zero and so filled, but also even, so EvenOdd leaves a hole there.
      g.PathRect({20, 20, 40, 40});
      g.PathFill(COLOR_RED, IFillOptions(k.preserve, k.rule));
      // The stroke covers 9 to 11, so pixel 10 turns black if the fill preserved the path. Without
      // preserve there is no path left to stroke and the pixel stays red.
      g.PathStroke(COLOR_BLACK, 2);  // consumes whatever path is left
    });
    EXPECT_TRUE(ColorNear(t.g().GetPixel(30, 30), k.hole, 0));
    EXPECT_TRUE(ColorNear(t.g().GetPixel(15, 30), COLOR_RED, 0));
    EXPECT_TRUE(ColorNear(t.g().GetPixel(10, 30), k.outline, 0));
  }
}

TEST(Drawing, AFrameCanBeWrittenAsPNG) {
  TestContext t(30, 20, 2.f);
  t.DrawOnWhite([](IGraphics& g) { g.FillRect(COLOR_RED, {0, 0, 10, 10}); });
  // The process id keeps test processes running at the same time from writing to the same file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("vistrel-frame-" + std::to_string(getpid()) + ".png"))
          .string();
  ASSERT_TRUE(t.g().WritePNG(path.c_str()));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 60);
  EXPECT_EQ(cairo_image_surface_get_height(png), 40);
  // Cairo stores such a pixel as one native-endian 32-bit value with alpha in the top byte, so
  // this compares as opaque red on any byte order.
  const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(png));
  EXPECT_EQ(px[0], 0xffff0000u);
  cairo_surface_destroy(png);
  std::filesystem::remove(path);
  EXPECT_FALSE(t.g().WritePNG("/nonexistent-folder/frame.png"));
}

TEST(Drawing, ADegenerateValueDoesNotDisableLaterFrames) {
  TestContext t(40, 40);
  ASSERT_TRUE(t.g().LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
  t.g().AttachPanelBackground(COLOR_WHITE);
  // cairo turns a rotation by not-a-number, or dashes that are all zero, into an error that disables its
  // context for everything after.
  const IText rotated(14.f, COLOR_BLACK, nullptr, EAlign::Center, EVAlign::Middle, std::nanf(""));
  auto* c = new TestControl({0, 0, 40, 40}, [&](TestControl& self, IGraphics& g) {
    g.DrawText(rotated, "x", self.GetRECT());
    g.PathMoveTo(0, 0);
    g.PathLineTo(40, 40);
    g.PathStroke(COLOR_BLACK, 1, IStrokeOptions{10.f, false, ELineCap::Butt, ELineJoin::Miter, {{0.f, 0.f}}});
    // Comes after both degenerate calls on purpose: a context left in an error state would ignore
    // this fill and the pixel read below would not be red.
    g.FillRect(COLOR_RED, self.GetRECT());
  });
  t.g().AttachControl(c);
  t.g().ProcessFrame();
  EXPECT_TRUE(ColorNear(t.g().GetPixel(20, 20), COLOR_RED, 0));
}

}  // namespace
}  // namespace iplug::igraphics::test
