/*
 * Changes the size and scale of graphics contexts and checks the resulting numbers, the request
 * sent to the host and the calls made on controls. The delegate here sets limits for the window
 * and records requests, with no real window behind it. The design size is limited first, and then
 * the scale, so that design size times scale also fits. The last test closes and reopens an editor
 * through its delegate to see that the scale is remembered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/igraphics/GraphicsTestSupport.h"

namespace iplug::igraphics::test {
namespace {

struct HostWindow : IGEditorDelegate {
  // The order is least width, greatest width, least height, greatest height.
  HostWindow() { SetEditorSizeLimits({416, 1664, 232, 928}); }
  void ResizeHostWindow(int w, int h) override { requests.push_back({w, h}); }
  std::vector<std::pair<int, int>> requests;
};

struct Counting : TestControl {
  using TestControl::TestControl;
  void OnResize() override { ++resizes; }
  void OnRescale() override { ++rescales; }
  int resizes = 0;
  int rescales = 0;
};

TEST(Resize, SizeAndScaleAreClampedToTheEditorLimits) {
  struct Case {
    int w, h;
    float scale;
    int expectW, expectH;
    float expectScale;
  };
  // At 832 wide the scale can reach 1664 / 832 = 2 and fall to 416 / 832 = 0.5. A design already
  // at 1664 × 928 leaves no room above 1. A scale of zero or less ends as 1, the scale the context
  // began with.
  const Case cases[] = {
      {832, 464, 1.5f, 832, 464, 1.5f},  {832, 464, 0.7f, 832, 464, 0.7f}, {832, 464, 2.5f, 832, 464, 2.f},
      {832, 464, 0.25f, 832, 464, 0.5f}, {2000, 464, 1.f, 1664, 464, 1.f}, {100, 100, 1.f, 416, 232, 1.f},
      {1664, 928, 1.5f, 1664, 928, 1.f}, {832, 464, 0.f, 832, 464, 1.f},   {832, 464, -1.f, 832, 464, 1.f},
  };
  for (const Case& k : cases) {
    HostWindow host;
    IGraphicsLinux g(host, 832, 464, 60, 1.f);
    g.Resize(k.w, k.h, k.scale);
    EXPECT_EQ(g.Width(), k.expectW) << k.w << "x" << k.h << "@" << k.scale;
    EXPECT_EQ(g.Height(), k.expectH) << k.w << "x" << k.h << "@" << k.scale;
    EXPECT_FLOAT_EQ(g.GetDrawScale(), k.expectScale) << k.w << "x" << k.h << "@" << k.scale;
    EXPECT_LE(g.WindowWidth(), 1664);
    EXPECT_GE(g.WindowWidth(), 416);
  }
}

TEST(Resize, AChangeTellsTheHostWindowResizesTheImageAndRedrawsEveryControl) {
  HostWindow host;
  IGraphicsLinux g(host, 832, 464, 60, 1.f);
  g.AttachPanelBackground(COLOR_WHITE);
  auto* c = static_cast<Counting*>(g.AttachControl(new Counting({0, 0, 10, 10})));
  g.ProcessFrame();
  // Attaching and the first frame may already have called these handlers, so counting starts
  // afresh here.
  c->resizes = c->rescales = 0;

  g.Resize(832, 464, 1.3f);
  // The window size is cut down to whole pixels: 832 × 1.3 = 1081.6 gives 1081, and 464 × 1.3 =
  // 603.2 gives 603.
  EXPECT_EQ(host.requests, (std::vector<std::pair<int, int>>{{1081, 603}}));
  EXPECT_EQ(host.GetEditorScale(), 1.3f);
  EXPECT_EQ(g.WindowWidth(), 1081);
  EXPECT_EQ(c->resizes, 1);
  EXPECT_EQ(c->rescales, 1);
  EXPECT_TRUE(c->IsDirty());
  g.ProcessFrame();
  EXPECT_TRUE(ColorNear(g.GetPixel(1080, 602), COLOR_WHITE, 0)) << "the background follows the new size";

  // The same size again changes nothing.
  g.Resize(832, 464, 1.3f);
  EXPECT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(c->resizes, 1);

  // A new design size at the same scale resizes but does not rescale.
  g.Resize(1000, 500, 1.3f);
  EXPECT_EQ(c->resizes, 2);
  EXPECT_EQ(c->rescales, 1);
  // Control 0 is the panel background, which is stretched to the new design size.
  EXPECT_EQ(g.GetControl(0)->GetRECT(), IRECT(0, 0, 1000, 500));
}

TEST(Resize, TheDelegateKeepsSizeAndScaleAcrossOpenings) {
  HostWindow host;
  int layouts = 0, opens = 0;
  // Each new context starts at scale 1, so a scale of 1.5 on the second opening can only come from
  // the delegate.
  host.mMakeGraphicsFunc = [&]() -> IGraphics* { return new IGraphicsLinux(host, 832, 464, 60, 1.f); };
  host.mLayoutFunc = [&](IGraphics* g) {
    ++layouts;
    // The counter goes up at the end of the layout, so it is still 0 during the first opening and
    // 1 during the second.
    EXPECT_FLOAT_EQ(g->GetDrawScale(), opens == 0 ? 1.f : 1.5f)
        << "the saved scale is applied before the layout";
    g->AttachControl(new TestControl({0, 0, 10, 10}), 1);
    ++opens;
  };
  IGraphics* first = host.OpenUI();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(host.OpenUI(), first) << "an open editor is not rebuilt";
  first->Resize(832, 464, 1.5f);
  host.CloseUI();
  EXPECT_EQ(host.GetUI(), nullptr);

  IGraphics* second = host.OpenUI();
  ASSERT_NE(second, nullptr);
  EXPECT_FLOAT_EQ(second->GetDrawScale(), 1.5f);
  // The layout fills a new context, so there is one control and not two.
  EXPECT_EQ(second->NControls(), 1);
  EXPECT_EQ(layouts, 2);
}

}  // namespace
}  // namespace iplug::igraphics::test
