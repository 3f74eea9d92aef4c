/*
 * Loads fonts, measures and draws texts, and compares the measured boxes with the ink found in the
 * image. Measuring returns a width and turns the rectangle passed in into the text's box, while
 * drawing is judged by scanning for dark pixels. Fonts belong to a context under an id, so each
 * context must load what it uses before text can appear. An unknown id falls back to a loaded
 * face, and with none loaded nothing is drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/igraphics/GraphicsTestSupport.h"

namespace iplug::igraphics::test {
namespace {

// The bounding box of the pixels darker than white.
IRECT InkBox(IGraphicsLinux& g) {
  // The box starts inside out, so the first dark pixel sets all four sides, and a right side still
  // at -1 means that none was found.
  int l = g.WindowWidth(), t = g.WindowHeight(), r = -1, b = -1;
  for (int y = 0; y < g.WindowHeight(); ++y) {
    for (int x = 0; x < g.WindowWidth(); ++x) {
      // Only red is read, which is enough for grey text, and the limit of 200 leaves out faint
      // edge pixels. The box is in image pixels, so it can be compared with design coordinates
      // only at scale 1.
      if (g.GetPixel(x, y).R < 200) {
        l = std::min(l, x);
        t = std::min(t, y);
        // Right and bottom lie just outside the ink, so a single pixel at 5,7 gives the box
        // 5,7,6,8.
        r = std::max(r, x + 1);
        b = std::max(b, y + 1);
      }
    }
  }
  return r < 0 ? IRECT() : IRECT(float(l), float(t), float(r), float(b));
}

struct Fonts : TestContext {
  explicit Fonts(float scale = 1.f) : TestContext(200, 100, scale) {
    // A fatal assertion cannot be used in a constructor, so a failed load is reported here and the
    // test goes on. Texts made without a font name depend on this font.
    EXPECT_TRUE(g().LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
  }
};

TEST(Text, TheFourBundledFontsLoadUnderTheirIds) {
  TestContext t;
  EXPECT_TRUE(t.g().LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
  EXPECT_TRUE(t.g().LoadFont("Neuropol-Regular", "neuropol-x-rg.ttf"));
  EXPECT_TRUE(t.g().LoadFont("Abel-Regular", "Abel-Regular.ttf"));
  EXPECT_TRUE(t.g().LoadFont("forkawesome", "forkawesome-webfont.ttf"));
  // A missing file and a file that is not a font both return false.
  EXPECT_FALSE(t.g().LoadFont("missing", "no-such-font.ttf"));
  EXPECT_FALSE(t.g().LoadFont("not-a-font", "Abel-Regular.LICENSE.txt"));
}

TEST(Text, BoxesAreAlignedInTheirRectangleAndTheInkLiesInTheBox) {
  const IRECT r(20, 20, 180, 80);
  const EAlign aligns[] = {EAlign::Near, EAlign::Center, EAlign::Far};
  const EVAlign valigns[] = {EVAlign::Top, EVAlign::Middle, EVAlign::Bottom};
  // NAN marks that nothing has been measured yet. The first alignment fills in the offsets, and
  // the other eight are held against them.
  float inkLeftInBox = NAN, inkTopInBox = NAN;
  for (EAlign align : aligns) {
    for (EVAlign valign : valigns) {
      Fonts f;
      const IText text(24.f, COLOR_BLACK, "Roboto-Regular", align, valign);
      // The box goes in as the rectangle to align within and comes back as the text's own box, so
      // it is a copy and `r` stays whole for the comparisons.
      IRECT box = r;
      const float width = f.g().MeasureText(text, "HHH", box);
      f.DrawOnWhite([&](IGraphics& g) { g.DrawText(text, "HHH", r); });
      const IRECT ink = InkBox(f.g());
      const std::string where =
          "align " + std::to_string(int(align)) + ", valign " + std::to_string(int(valign));

      EXPECT_FLOAT_EQ(box.W(), width) << where;
      EXPECT_NEAR(box.H(), 24.f, 1e-3f) << where << ": the size is the face's ascent plus descent";
      // Picks the edge or middle line that the alignment fixes; box and rectangle must share it.
      auto horizontal = [align](const IRECT& x) {
        return align == EAlign::Near ? x.L : align == EAlign::Center ? x.MW() : x.R;
      };
      auto vertical = [valign](const IRECT& x) {
        return valign == EVAlign::Top ? x.T : valign == EVAlign::Middle ? x.MH() : x.B;
      };
      EXPECT_FLOAT_EQ(horizontal(box), horizontal(r)) << where;
      EXPECT_FLOAT_EQ(vertical(box), vertical(r)) << where;

      ASSERT_FALSE(ink.Empty()) << where;
      // Smoothed glyph edges can spill over, so the box is widened by one pixel.
      EXPECT_TRUE(box.GetPadded(1.f).Contains(ink)) << where;
      // The glyphs sit at the same place within their box whatever the alignment.
      if (std::isnan(inkLeftInBox)) {
        inkLeftInBox = ink.L - box.L;
        inkTopInBox = ink.T - box.T;
      }
      // Ink is found in whole pixels while a box can start at a fraction, so offsets may differ by
      // up to one pixel.
      EXPECT_NEAR(ink.L - box.L, inkLeftInBox, 1.f) << where;
      EXPECT_NEAR(ink.T - box.T, inkTopInBox, 1.f) << where;
    }
  }
}

TEST(Text, AnEmptyTextDrawsNothingAndLeavesTheRectangle) {
  Fonts f;
  IRECT box(1, 2, 3, 4);
  EXPECT_EQ(f.g().MeasureText(DEFAULT_TEXT, "", box), 0.f);
  // A null text counts as empty: zero width, and the rectangle keeps its values.
  EXPECT_EQ(f.g().MeasureText(DEFAULT_TEXT, nullptr, box), 0.f);
  EXPECT_EQ(box, IRECT(1, 2, 3, 4));
  f.DrawOnWhite([](IGraphics& g) { g.DrawText(DEFAULT_TEXT, "", {0, 0, 200, 100}); });
  EXPECT_TRUE(InkBox(f.g()).Empty());
}

TEST(Text, MeasuresGrowWithTheSizeAndDoNotDependOnTheScale) {
  Fonts one;
  Fonts oneAndAHalf(1.5f);
  IRECT small, large, scaled;
  const float w14 = one.g().MeasureText(IText(14.f), "Vistrel 1.0.0", small);
  const float w28 = one.g().MeasureText(IText(28.f), "Vistrel 1.0.0", large);
  const float w14scaled = oneAndAHalf.g().MeasureText(IText(14.f), "Vistrel 1.0.0", scaled);
  // Doubling the size must double the width closely, which would fail if glyph widths were rounded
  // to whole pixels.
  EXPECT_NEAR(w28, 2.f * w14, 0.01f);
  EXPECT_FLOAT_EQ(w14scaled, w14);
  // The box is in design units, so a context at scale 1.5 gives the same one.
  EXPECT_EQ(scaled, small);
}

TEST(Text, AnUnknownFontIdDrawsInTheDefaultFontOrAnotherLoadedFace) {
  Fonts known, unknown;
  IRECT a, b;
  // Both contexts have the default font loaded, so equal widths show that the unknown id was
  // measured with it.
  EXPECT_FLOAT_EQ(unknown.g().MeasureText(IText(20.f, COLOR_BLACK, "Nope"), "abc", b),
                  known.g().MeasureText(IText(20.f), "abc", a));
  TestContext other;  // without the default font, another loaded face stands in
  ASSERT_TRUE(other.g().LoadFont("Abel-Regular", "Abel-Regular.ttf"));
  other.DrawOnWhite([](IGraphics& g) {
    g.DrawText(IText(20.f, COLOR_BLACK, "Nope"), "abc", {0, 0, 200, 100});
  });
  EXPECT_FALSE(InkBox(other.g()).Empty());
  TestContext none;  // nothing loaded: nothing drawn
  none.DrawOnWhite([](IGraphics& g) { g.DrawText(IText(20.f), "abc", {0, 0, 200, 100}); });
  EXPECT_TRUE(InkBox(none.g()).Empty());
}

TEST(Text, TheIconFontDrawsThePopupGlyph) {
  TestContext t;
  ASSERT_TRUE(t.g().LoadFont("forkawesome", "forkawesome-webfont.ttf"));
  t.DrawOnWhite([](IGraphics& g) {
    g.DrawText(IText(30.f, COLOR_BLACK, "forkawesome"), "\xEF\x84\x87", {0, 0, 200, 100});
  });
  const IRECT ink = InkBox(t.g());
  ASSERT_FALSE(ink.Empty());
  EXPECT_GT(ink.W(), ink.H()) << "a down-pointing angle is wider than tall";
}

TEST(Text, BlendWeightsTheTextColour) {
  Fonts f;
  const IBlend quarter(0.25f);
  f.DrawOnWhite([&](IGraphics& g) { g.DrawText(IText(60.f), "I", {0, 0, 200, 100}, &quarter); });
  // Starting at 255 makes a missing text fail the check. The scan crosses the middle row where the
  // stem of the "I" falls; at this size the stem has fully covered pixels, and black at a quarter
  // over white gives 255 × 0.75, about 191.
  int darkest = 255;
  for (int x = 80; x < 120; ++x) darkest = std::min(darkest, f.g().GetPixel(x, 50).R);
  EXPECT_NEAR(darkest, 191, 2);
}

}  // namespace
}  // namespace iplug::igraphics::test
