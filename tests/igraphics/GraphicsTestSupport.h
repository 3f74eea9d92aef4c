#pragma once
// Shared by the graphics tests: an offscreen context on a plain delegate, a control that draws and reacts
// through functions the test gives it, and pixel comparisons.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/IGraphicsLinux.h"

namespace iplug::igraphics::test {

// The build tree's resources folder, where the fonts are copied.
inline std::string ResourcesFolder() {
  const char* build = std::getenv("VISTREL_BUILD_DIR");
  return std::string(build ? build : ".") + "/resources";
}

// A control whose drawing and mouse handling are functions of the test.
class TestControl : public IControl {
 public:
  using DrawFunction = std::function<void(TestControl&, IGraphics&)>;
  using MouseFunction = std::function<void(TestControl&, const char* event, float x, float y)>;

  explicit TestControl(const IRECT& bounds, DrawFunction draw = nullptr, IActionFunction action = nullptr)
      : IControl(bounds, kNoParameter, std::move(action)), mDraw(std::move(draw)) {}

  void Draw(IGraphics& g) override {
    ++drawCount;
    if (mDraw) mDraw(*this, g);
  }
  void OnMouseDown(float x, float y, const IMouseMod&) override { Note("down", x, y); }
  void OnMouseUp(float x, float y, const IMouseMod&) override { Note("up", x, y); }
  void OnMouseDrag(float x, float y, float, float, const IMouseMod&) override { Note("drag", x, y); }
  void OnMouseWheel(float x, float y, const IMouseMod&, float) override { Note("wheel", x, y); }
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override {
    Note("dblclick", x, y);
    IControl::OnMouseDblClick(x, y, mod);
  }

  void SetDblAsSingleClick(bool on) { mDblAsSingleClick = on; }
  void SetRECTs(const IRECT& drawing, const IRECT& target) {
    mRECT = drawing;
    mTargetRECT = target;
  }

  MouseFunction onMouse;
  int drawCount = 0;

 private:
  void Note(const char* event, float x, float y) {
    if (onMouse) onMouse(*this, event, x, y);
  }

  DrawFunction mDraw;
};

// A context of the given design size and scale on its own delegate, with the build tree's fonts folder.
struct TestContext {
  explicit TestContext(int w = 200, int h = 100, float scale = 1.f)
      : graphics(std::make_unique<IGraphicsLinux>(delegate, w, h, 60, scale)) {
    graphics->SetResourceFolder(ResourcesFolder());
  }

  IGraphicsLinux& g() { return *graphics; }

  // Attaches a control that fills its rectangle with a colour.
  TestControl* AttachFill(const IRECT& r, const IColor& color) {
    return static_cast<TestControl*>(graphics->AttachControl(
        new TestControl(r, [color](TestControl& c, IGraphics& g) { g.FillRect(color, c.GetRECT()); })));
  }

  // Attaches a control that draws through `draw` over a white background, and runs one frame.
  void DrawOnWhite(const std::function<void(IGraphics&)>& draw) {
    graphics->AttachPanelBackground(COLOR_WHITE);
    graphics->AttachControl(
        new TestControl(graphics->GetBounds(), [draw](TestControl&, IGraphics& g) { draw(g); }));
    graphics->ProcessFrame();
  }

  IGEditorDelegate delegate;
  std::unique_ptr<IGraphicsLinux> graphics;
};

inline testing::AssertionResult ColorNear(const IColor& actual, const IColor& expected, int tolerance) {
  const bool near =
      std::abs(actual.A - expected.A) <= tolerance && std::abs(actual.R - expected.R) <= tolerance &&
      std::abs(actual.G - expected.G) <= tolerance && std::abs(actual.B - expected.B) <= tolerance;
  if (near) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "colour (" << actual.A << ", " << actual.R << ", " << actual.G << ", "
                                     << actual.B << ") is not within " << tolerance << " of (" << expected.A
                                     << ", " << expected.R << ", " << expected.G << ", " << expected.B << ")";
}

}  // namespace iplug::igraphics::test
