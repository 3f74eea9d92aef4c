/*
 * Loads SVG drawings and checks their size and the pixels they produce. Most tests use small files
 * written to a temporary folder, which is set as the resource folder so that they load by plain
 * name; the logo test loads a bundled file. A drawing keeps its proportions and starts at the top
 * left of the rectangle it is given. A failed load gives an invalid drawing that can still be
 * passed to DrawSVG.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/igraphics/GraphicsTestSupport.h"
#include "tests/igraphics/TempFolder.h"

namespace iplug::igraphics::test {
namespace {

// 40 × 20: a red square on the left, a blue one on the right.
const std::string kSquares =
    "<rect x='0' y='0' width='20' height='20' fill='#ff0000'/>"
    "<rect x='20' y='0' width='20' height='20' fill='#0000ff'/></svg>";
const IColor kBlue(255, 0, 0, 255);

struct Drawings : TestContext {
  // The shared squares already end with the closing tag, so only an opening tag is put before
  // them. One file states its size, one has only a view box, and one stops inside its first tag.
  // The folder is a member, so the files last as long as the context.
  Drawings() : TestContext(200, 200) {
    folder.Write("sized.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>" + kSquares);
    folder.Write("viewbox.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 20'>" + kSquares);
    folder.Write("broken.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='40'");
    g().SetResourceFolder(folder.Path());
  }
  TempFolder folder;
};

TEST(SVG, ScaledByTheLesserRatioFromTheRectanglesTopLeft) {
  struct Case {
    const char* file;
    IRECT bounds;
    int redX, blueX, y;  // inside the scaled halves
    int pastX, pastY;    // just beyond the drawing, still inside bounds
  };
  // In the first row the colours meet at x = 10 + 20 × 2 = 50 and the drawing ends at y = 50, so
  // 50,55 is just below it. In the second they meet at 10 + 20 × 1.5 = 40 and it ends at x = 70,
  // so 75,25 is just past it. The view box alone must give the same result as a stated size.
  const Case cases[] = {
      // 80 × 180: ratio 2 by width; drawn 80 × 40 at the top, nothing below.
      {"sized.svg", {10, 10, 90, 190}, 45, 55, 45, 50, 55},
      // 180 × 30: ratio 1.5 by height; drawn 60 × 30 at the left, nothing to the right.
      {"sized.svg", {10, 10, 190, 40}, 35, 45, 25, 75, 25},
      {"viewbox.svg", {10, 10, 90, 190}, 45, 55, 45, 50, 55},
  };
  for (const Case& k : cases) {
    Drawings d;
    const ISVG svg = d.g().LoadSVG(k.file);
    ASSERT_TRUE(svg.IsValid()) << k.file;
    EXPECT_EQ(svg.W(), 40.f);
    EXPECT_EQ(svg.H(), 20.f);
    d.DrawOnWhite([&](IGraphics& g) { g.DrawSVG(svg, k.bounds); });
    EXPECT_TRUE(ColorNear(d.g().GetPixel(k.redX - 1, k.y), COLOR_RED, 0)) << k.file;
    EXPECT_TRUE(ColorNear(d.g().GetPixel(k.blueX, k.y), kBlue, 0)) << k.file;
    // Red in the very first pixel shows that the drawing is not centred in the spare room.
    EXPECT_TRUE(
        ColorNear(d.g().GetPixel(static_cast<int>(k.bounds.L), static_cast<int>(k.bounds.T)), COLOR_RED, 0));
    EXPECT_TRUE(ColorNear(d.g().GetPixel(k.pastX, k.pastY), COLOR_WHITE, 0)) << k.file;
    EXPECT_TRUE(ColorNear(d.g().GetPixel(static_cast<int>(k.bounds.L) - 1, k.y), COLOR_WHITE, 0)) << k.file;
  }
}

TEST(SVG, TheBundledLogoLoadsAtItsOwnSize) {
  // This test needs the bundled file, so it does not use Drawings, which points the resource
  // folder at its own files.
  TestContext t(734 + 66, 48);
  const ISVG logo = t.g().LoadSVG("Quillfern_Logo_360x120.svg", "px", 72.f);
  ASSERT_TRUE(logo.IsValid());
  EXPECT_EQ(logo.W(), 360.f);
  EXPECT_EQ(logo.H(), 120.f);
  // The rectangle is 66 × 22, the logo's own 3 to 1 shape, so both ratios are equal and the
  // drawing fills it.
  t.DrawOnWhite([&](IGraphics& g) { g.DrawSVG(logo, {734, 13, 800, 35}); });
  int inked = 0;
  for (int y = 13; y < 35; ++y)
    for (int x = 734; x < 800; ++x) inked += t.g().GetPixel(x, y).R < 200;
  EXPECT_GT(inked, 20);
}

TEST(SVG, SizeFollowsTheUnitsAskedFor) {
  Drawings d;
  // At 144 dots per inch a point is two pixels, so 40 × 20 pixels measure 20 × 10 points.
  const ISVG points = d.g().LoadSVG("sized.svg", "pt", 144.f);
  EXPECT_FLOAT_EQ(points.W(), 20.f);
  EXPECT_FLOAT_EQ(points.H(), 10.f);
}

TEST(SVG, AFileThatDoesNotLoadGivesAnInvalidDrawingThatDrawsNothing) {
  Drawings d;
  const ISVG broken = d.g().LoadSVG("broken.svg");
  const ISVG missing = d.g().LoadSVG("missing.svg");
  EXPECT_FALSE(broken.IsValid());
  EXPECT_FALSE(missing.IsValid());
  // A broken file, a missing file and a default drawing take the same path: each is accepted and
  // leaves the white as it was.
  d.DrawOnWhite([&](IGraphics& g) {
    g.DrawSVG(broken, {0, 0, 200, 200});
    g.DrawSVG(missing, {0, 0, 200, 200});
    g.DrawSVG(ISVG(), {0, 0, 200, 200});
  });
  EXPECT_TRUE(ColorNear(d.g().GetPixel(5, 5), COLOR_WHITE, 0));
}

TEST(SVG, BlendWeightsTheDrawing) {
  Drawings d;
  const ISVG svg = d.g().LoadSVG("sized.svg");
  const IBlend quarter(0.25f);
  d.DrawOnWhite([&](IGraphics& g) { g.DrawSVG(svg, {0, 0, 40, 20}, &quarter); });
  // A quarter of red over white keeps red at 255 and brings the others to 255 × 0.75 = 191.25. The
  // tolerance of 1 allows for rounding.
  EXPECT_TRUE(ColorNear(d.g().GetPixel(10, 10), IColor(255, 255, 191, 191), 1));
}

}  // namespace
}  // namespace iplug::igraphics::test
