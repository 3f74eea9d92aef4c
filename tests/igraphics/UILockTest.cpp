/*
 * Checks that the delegate's UI lock is held while the editor is laid out, resized, drawn and
 * given mouse input. A probing control and the layout function append to one shared log whether
 * another thread found the lock taken at that moment. The test then compares the whole log, so the
 * order of the callbacks counts as well as the locking, and finally sees that the lock is free
 * again.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/igraphics/GraphicsTestSupport.h"

namespace iplug::igraphics::test {
namespace {

// Whether another thread finds the delegate's UI lock taken at this moment.
bool LockedElsewhere(IGEditorDelegate& delegate) {
  bool locked = false;
  // The mutex is recursive, so try_to_lock on the calling thread would succeed even while that
  // thread holds it; only a different thread can tell. The join ends that thread before locked is
  // read and before the captured references go out of scope.
  std::thread([&] {
    std::unique_lock<std::recursive_mutex> lock(delegate.GetUILock(), std::try_to_lock);
    locked = !lock.owns_lock();
  }).join();
  return locked;
}

TEST(UILock, FramesInputResizingAndOpeningRunUnderTheDelegatesLock) {
  struct Probe : TestControl {
    Probe(IGEditorDelegate& d, std::vector<std::string>& log)
        : TestControl({0, 0, 50, 50}), mD(d), mLog(log) {}
    void Check(const char* what) {
      mLog.push_back(std::string(what) + (LockedElsewhere(mD) ? " locked" : " unlocked"));
    }
    void Draw(IGraphics&) override { Check("draw"); }
    void OnMouseDown(float, float, const IMouseMod&) override { Check("down"); }
    void OnMouseUp(float, float, const IMouseMod&) override { Check("up"); }
    void OnMouseDrag(float, float, float, float, const IMouseMod&) override { Check("drag"); }
    void OnMouseWheel(float, float, const IMouseMod&, float) override { Check("wheel"); }
    void OnMouseOver(float, float, const IMouseMod&) override { Check("over"); }
    void OnResize() override {
      // A resize that arrives before the control has a context is not logged, so the expected list
      // holds only those that come afterwards.
      if (GetUI()) Check("resize");
    }
    IGEditorDelegate& mD;
    std::vector<std::string>& mLog;
  };

  IGEditorDelegate delegate;
  std::vector<std::string> log;
  delegate.mMakeGraphicsFunc = [&]() -> IGraphics* { return new IGraphicsLinux(delegate, 100, 100); };
  delegate.mLayoutFunc = [&](IGraphics* g) {
    log.push_back(std::string("layout") + (LockedElsewhere(delegate) ? " locked" : " unlocked"));
    g->AttachControl(new Probe(delegate, log));
    g->EnableMouseOver(true);
  };
  IGraphics* g = delegate.OpenUI();
  g->ProcessFrame();
  g->OnMouseOver(10, 10, {});
  g->OnMouseDown(10, 10, {});
  g->OnMouseDrag(12, 10, 2, 0, {});
  g->OnMouseUp(12, 10, {});
  g->OnMouseWheel(10, 10, {}, 1.f);
  g->Resize(100, 100, 2.f);
  EXPECT_EQ(log, (std::vector<std::string>{"layout locked", "resize locked", "draw locked", "over locked",
                                           "down locked", "drag locked", "up locked", "wheel locked",
                                           "resize locked"}));
  EXPECT_FALSE(LockedElsewhere(delegate)) << "released afterwards";
  delegate.CloseUI();
}

}  // namespace
}  // namespace iplug::igraphics::test
