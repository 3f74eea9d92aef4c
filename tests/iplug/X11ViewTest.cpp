/*
 * Drives the plug-in's X11 editor as a VST 3 host would, with a real host window, a frame that
 * offers the run loop, and mouse input on a live display. The fixture owns all of these and the
 * plug-in; a test sets the plug-in's layout or onUIOpen hook before opening the view, because they
 * run while it opens. Timers and events are served while a test runs the frame's loop, so a test
 * waiting for a click, a frame or a resize has to run it. Closing drops the frame, then removes
 * and releases the view, after which many tests check that nothing stayed behind.
 */
#include <dirent.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/igraphics/IGraphicsLinux.h"
#include "platform/igraphics/X11Window.h"
#include "tests/iplug/EditorPlugin.h"
#include "tests/support/LockProbe.h"
#include "tests/support/X11Input.h"
#include "tools/vistrel-host/InterfacePtr.h"
#include "tools/vistrel-host/PlugFrame.h"
#include "tools/vistrel-host/X11HostWindow.h"

namespace testhost {
namespace {

using namespace Steinberg;
using vistrel::host::InterfacePtr;
using vistrel::host::PlugFrame;
using vistrel::host::X11HostWindow;

using namespace std::chrono_literals;
using iplug::igraphics::IColor;
using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IPopupMenu;
using iplug::igraphics::IRECT;

// The host window's place on the screen. Clicks take screen coordinates, so a test adds these to a
// position in the window: kHostX + 140 is x = 140 in the editor.
constexpr int kHostX = 100;
constexpr int kHostY = 100;
// The colour read where no control covers the editor, as 0xRRGGBB like the other colours compared
// with host->Pixel.
constexpr std::uint32_t kPanel = 0x404040;

// Filled with one colour, the other after each click; counts its drawing.
struct Switch : IControl {
  explicit Switch(const IRECT& r) : IControl(r) {}
  void Draw(IGraphics& g) override {
    ++draws;
    // IColor takes alpha first: a value of 0 draws what the tests read back as 0xFF0000, a value
    // of 1 what they read as 0x0000FF.
    g.FillRect(GetValue() > 0.5 ? IColor(255, 0, 0, 255) : IColor(255, 255, 0, 0), mRECT);
  }
  void OnMouseDown(float, float, const IMouseMod&) override {
    SetValue(GetValue() > 0.5 ? 0.0 : 1.0);
    // A changed value shows only when a frame redraws the control, so it has to be marked dirty.
    SetDirty(true);
  }
  std::atomic<int> draws{0};
};

// Dirty on every frame.
struct Ticker : IControl {
  explicit Ticker(const IRECT& r) : IControl(r) {}
  bool IsDirty() override { return true; }
  void Draw(IGraphics& g) override {
    ++draws;
    g.FillRect(IColor(255, 0, 255, 0), mRECT);
  }
  // Counts frames, since the control is drawn in each. Atomic because a helper thread reads it
  // while the host's loop draws.
  std::atomic<int> draws{0};
};

// Opens a menu on a press and records the choice.
struct Selector : IControl {
  Selector(const IRECT& r, IPopupMenu& menu) : IControl(r), menu(menu) {}
  void Draw(IGraphics& g) override { g.FillRect(IColor(255, 255, 255, 255), mRECT); }
  void OnMouseDown(float x, float y, const IMouseMod&) override {
    // An empty rectangle at the press: the menu belongs to the point clicked, not to the control's
    // bounds.
    GetUI()->CreatePopupMenu(*this, menu, IRECT(x, y, x, y));
  }
  void OnPopupMenuSelection(IPopupMenu* chosen, int) override {
    // A null menu means nothing was chosen and becomes -1, which stays apart from the initial -2
    // of a control that has had no answer yet.
    choice = chosen ? chosen->GetChosenItemIdx() : -1;
    if (onChoice) onChoice();
  }
  IPopupMenu& menu;
  int choice = -2;
  std::function<void()> onChoice;
};

// Resizes the editor to `scale` when pressed, as a scale choice does.
struct Scaler : IControl {
  Scaler(const IRECT& r, float scale) : IControl(r), scale(scale) {}
  void Draw(IGraphics& g) override { g.FillRect(IColor(255, 0, 0, 0), mRECT); }
  // The design size stays 200 × 100 and only the scale changes, so a scale of 2 asks for a window
  // of 400 × 200 pixels.
  void OnMouseDown(float, float, const IMouseMod&) override { GetUI()->Resize(200, 100, scale); }
  float scale;
};

// What a control whose callback was never set meets.
[[noreturn]] void CallAnEmptyFunction() {
  // Calling an empty std::function throws std::bad_function_call, so the next line is not reached.
  std::function<void()>()();
  throw std::logic_error("unreachable");
}

// Counts the entries of /proc/self/fd. The total includes ".", ".." and the descriptor opendir
// itself holds, the same excess on each call, so only the difference between two counts means
// anything.
int OpenDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

// Members are destroyed in reverse order, so the plug-in's host reference goes first, then the
// frame, the input and the host window.
class X11View : public testing::Test {
 protected:
  void SetUp() override {
    if (!vistrel::host::DisplayAvailable()) GTEST_SKIP() << "no X display";
    host = std::make_unique<X11HostWindow>(kHostX, kHostY, 200, 100);
    ASSERT_TRUE(host->ok());
    // Parks the pointer outside the host window, which starts at (100, 100), so that it does not
    // hover over the editor.
    input.MoveTo(10, 10);
    frame = MakeFrame();
  }
  // The frame's callback plays the host's part in a resize and counts the calls that arrive with
  // the UI lock held. It captures the fixture, so a frame must not outlive it.
  InterfacePtr<PlugFrame> MakeFrame() {
    return InterfacePtr<PlugFrame>::adopt(new PlugFrame([this](int w, int h) {
      // A host's resizeView may wait for a thread of its own that waits for the UI lock.
      if (testhost::LockIsHeld(plugin->GetUILock())) ++resizesUnderTheUILock;
      host->Resize(w, h);
    }));
  }
  void TearDown() override {
    // Runs after a failed ASSERT or a skipped SetUp too, so the view may or may not be open here.
    if (view) Close();
  }

  // Creates a view and attaches it to the host's window, as a host opens the editor.
  tresult Open() {
    view = plugin->createView("editor");
    if (!view) return kResultFalse;
    // Given before attached so that the run loop is at hand while the editor opens; another test
    // takes the opposite order.
    view->setFrame(frame.get());
    // The pointer argument carries the X window id itself, not the address of one.
    return view->attached(reinterpret_cast<void*>(host->id()), kPlatformTypeX11EmbedWindowID);
  }
  // In the order the SDK's host closes it: the frame first, then removed.
  void Close() {
    view->setFrame(nullptr);
    view->removed();
    view->release();
    // Cleared so that TearDown does not close the same view again.
    view = nullptr;
  }

  // Null while no editor is open, so callers that may run then have to check it.
  iplug::igraphics::IGraphicsLinux* UI() const {
    return static_cast<iplug::igraphics::IGraphicsLinux*>(plugin->GetUI());
  }
  // Waits until the server has handled what the editor sent.
  void SyncEditor() const {
    // XSync covers only the requests of the connection it is given, so this has to be the editor's
    // own and not that of the input or the host window.
    if (UI() && UI()->GetWindow()) XSync(UI()->GetWindow()->GetDisplay(), False);
  }
  // Clicks at (x, y) in the host's window, where a Selector opens its menu, and chooses the menu's last item.
  void ChooseLastItem(int x, int y) {
    // The menu runs its own loop inside the press, which keeps this thread busy in RunUntil, so a
    // second thread with its own input plays the user. It sets done even when it finds no menu, or
    // the loop here would have nothing to end on.
    std::atomic<bool> done{false};
    std::thread user([&] {
      X11Input in;
      X11Input::Geometry g;
      if (in.FindMenu(g)) {
        // Halfway across and eight pixels above the lower edge, which falls on the last item.
        in.Click(g.x + g.w / 2, g.y + g.h - 8);
        in.ExpectMenuGone();
      }
      done = true;
    });
    input.Click(kHostX + x, kHostY + y);
    frame->RunUntil([&] { return done.load(); });
    user.join();
  }
  int FrameReferences() const {
    // addRef returns the count including the reference just added, so one is taken off again.
    const int n = static_cast<int>(frame->addRef());
    frame->release();
    return n - 1;
  }
  // Runs the host's loop until the server has shown what the editor put.
  bool RunUntilPixel(int x, int y, std::uint32_t rgb, std::chrono::milliseconds timeout = 3s) {
    return frame->RunUntil(
        [&] {
          // Without the sync a frame already sent might not be on the window yet when the pixel is
          // read.
          SyncEditor();
          return host->Pixel(x, y) == rgb;
        },
        timeout);
  }

  std::unique_ptr<X11HostWindow> host;
  X11Input input;
  InterfacePtr<PlugFrame> frame;
  // The host's reference, released at the end like a host's.
  struct Release {
    void operator()(EditorPlugin* p) const { p->release(); }
  };
  // A new plug-in starts with one reference, and this pointer owns it. Once no view holds the
  // plug-in, an addRef in a test therefore returns 2.
  std::unique_ptr<EditorPlugin, Release> plugin{new EditorPlugin};
  // The view a test has open, or null; whatever is left here TearDown closes.
  IPlugView* view = nullptr;
  int resizesUnderTheUILock = 0;
};

TEST_F(X11View, OpensTheEditorInTheHostsWindowAndDrivesItFromTheRunLoop) {
  Ticker* ticker = nullptr;
  plugin->layout = [&](IGraphics& g) {
    // The rectangle is left, top, right, bottom: a 50 × 50 square in the lower right corner, clear
    // of (10, 10), where the panel's colour is read.
    ticker = static_cast<Ticker*>(g.AttachControl(new Ticker({150, 50, 200, 100})));
  };
  view = plugin->createView("editor");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(plugin->createView("other"), nullptr);
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
  EXPECT_EQ(view->isPlatformTypeSupported("HWND"), kResultFalse);
  ViewRect size{};
  EXPECT_EQ(view->getSize(&size), kResultTrue);
  EXPECT_EQ(size.getWidth(), 200);
  EXPECT_EQ(size.getHeight(), 100);
  EXPECT_EQ(view->canResize(), kResultFalse);
  ViewRect asked{10, 10, 500, 300};
  EXPECT_EQ(view->checkSizeConstraint(&asked), kResultTrue);
  // The corner asked for is kept and the editor's fixed size is put on it: 10 + 200 = 210 and 10 +
  // 100 = 110.
  EXPECT_EQ(asked.right, 210);
  EXPECT_EQ(asked.bottom, 110);

  view->setFrame(frame.get());
  ASSERT_EQ(view->attached(reinterpret_cast<void*>(host->id()), kPlatformTypeX11EmbedWindowID), kResultTrue);
  EXPECT_EQ(plugin->uiOpens, 1);
  ASSERT_EQ(frame->timers.size(), 1u);
  EXPECT_EQ(frame->timers[0].interval, 16ms);
  EXPECT_EQ(frame->eventHandlers.size(), 1u);
  EXPECT_EQ(host->Children(), 1);
  EXPECT_TRUE(RunUntilPixel(10, 10, kPanel));
  EXPECT_TRUE(RunUntilPixel(160, 60, 0x00FF00));
  // Earlier frames have drawn already, so only the difference counts. At 16 ms a tick, 200 ms has
  // room for about twelve; asking for five leaves slack for a slow machine.
  const int draws = ticker->draws;
  frame->RunFor(200ms);
  EXPECT_GE(ticker->draws - draws, 5) << "the timer drives the frame";

  // The editor lives in one view at a time.
  IPlugView* second = plugin->createView("editor");
  EXPECT_EQ(second->attached(reinterpret_cast<void*>(host->id()), kPlatformTypeX11EmbedWindowID),
            kResultFalse);
  second->release();

  // The host drops the frame before it removes the view; the handlers still go.
  view->setFrame(nullptr);
  EXPECT_EQ(view->removed(), kResultTrue);
  EXPECT_TRUE(frame->timers.empty());
  EXPECT_TRUE(frame->eventHandlers.empty());
  EXPECT_EQ(plugin->GetUI(), nullptr);
  EXPECT_EQ(host->Children(), 0);
  view->release();
  view = nullptr;
  EXPECT_EQ(plugin->addRef(), 2u) << "the view let go of the plug-in";
  plugin->release();
}

TEST_F(X11View, ClicksReachTheEditorThroughTheEventHandler) {
  Switch* control = nullptr;
  plugin->layout = [&](IGraphics& g) {
    control = static_cast<Switch*>(g.AttachControl(new Switch({0, 0, 100, 50})));
  };
  // Runs while the view opens, so the window becomes 300 × 150 and the control covers 150 × 75
  // pixels of it.
  plugin->onUIOpen = [](IGraphics& g) { g.Resize(200, 100, 1.5f); };
  ASSERT_EQ(Open(), kResultTrue);
  ASSERT_TRUE(RunUntilPixel(10, 10, 0xFF0000));
  // (140, 70) pixels is (93, 46) in design units: inside the control at 1.5, outside it at 1.0.
  input.Click(kHostX + 140, kHostY + 70);
  EXPECT_TRUE(RunUntilPixel(10, 10, 0x0000FF));
  EXPECT_EQ(control->GetValue(), 1.0);
}

TEST_F(X11View, EditorResizesGoThroughTheHostWithinTheLimits) {
  ASSERT_EQ(Open(), kResultTrue);
  // Asked for outside the view's calls, as here, a resize goes to the host on the next tick.
  UI()->Resize(200, 100, 2.f);
  ASSERT_TRUE(frame->RunUntil([&] { return !frame->resizeRequests.empty(); }));
  ASSERT_EQ(frame->resizeRequests.size(), 1u);
  EXPECT_EQ(frame->resizeRequests[0].getWidth(), 400);
  EXPECT_EQ(frame->resizeRequests[0].getHeight(), 200);
  int w, h;
  SyncEditor();
  host->ChildSize(w, h);
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 200);
  // This point lies outside the former 200 × 100 window, so its colour shows that the area gained
  // was painted too.
  EXPECT_TRUE(RunUntilPixel(390, 190, kPanel)) << "the whole window is drawn again";

  // Past the configured 400 × 200 nothing changes.
  UI()->Resize(200, 100, 3.f);
  // About three ticks, enough for a request to turn up if one were made.
  frame->RunFor(50ms);
  EXPECT_EQ(frame->resizeRequests.size(), 1u);

  // A host that resizes its window but never calls onSize: the view follows the editor anyway.
  frame->callOnSize = false;
  UI()->Resize(200, 100, 0.75f);
  ASSERT_TRUE(frame->RunUntil([&] { return frame->resizeRequests.size() == 2; }));
  ViewRect size{};
  view->getSize(&size);
  // 200 × 0.75 = 150 and 100 × 0.75 = 75, reported although onSize was not called.
  EXPECT_EQ(size.getWidth(), 150);
  EXPECT_EQ(size.getHeight(), 75);
  SyncEditor();
  host->ChildSize(w, h);
  EXPECT_EQ(w, 150);
  EXPECT_EQ(h, 75);

  // The next view starts at the size the editor had.
  Close();
  view = plugin->createView("editor");
  // Asked before the view is attached, so the size can only come from what outlived the closed
  // view.
  view->getSize(&size);
  EXPECT_EQ(size.getWidth(), 150);
  EXPECT_EQ(size.getHeight(), 75);
  // This view was not attached, so it is released without going through Close.
  view->release();
  view = nullptr;
}

TEST_F(X11View, EditorResizesReachTheHostOnlyOnceTheUILockIsFree) {
  IPopupMenu menu("scales", {"150%", "100%"});
  plugin->layout = [&](IGraphics& g) {
    g.AttachControl(new Scaler({0, 0, 50, 50}, 2.f));
    auto* selector = static_cast<Selector*>(g.AttachControl(new Selector({50, 0, 100, 50}, menu)));
    // Which item was chosen does not matter: any answer scales back to 1.
    selector->onChoice = [&g] { g.Resize(200, 100, 1.f); };
  };
  // Asked for while the view opens, from a press (the event handler), from a menu's choice (its own
  // loop, within the press) and from a refresh handed over by another thread (the timer).
  plugin->onUIOpen = [](IGraphics& g) { g.Resize(200, 100, 1.5f); };
  ASSERT_EQ(Open(), kResultTrue);
  ASSERT_EQ(frame->resizeRequests.size(), 1u);
  input.Click(kHostX + 20, kHostY + 20);
  ASSERT_TRUE(frame->RunUntil([&] { return frame->resizeRequests.size() == 2; }));
  // At scale 2 the selector spans 100 to 200 pixels across, so x = 150 hits it; at scale 1 it
  // would end at 100. This is why the second request is awaited first.
  ChooseLastItem(150, 20);
  ASSERT_TRUE(frame->RunUntil([&] { return frame->resizeRequests.size() == 3; }));
  // The thread only hands the refresh over and has ended before the loop runs it, so Resize is
  // called on the loop's thread.
  std::thread([&] { plugin->RequestUIRefresh([&] { UI()->Resize(200, 100, 0.75f); }); }).join();
  ASSERT_TRUE(frame->RunUntil([&] { return frame->resizeRequests.size() == 4; }));

  // The 200 × 100 design at 1.5, 2, 1 and 0.75, in the order the resizes were asked for.
  const int expected[][2] = {{300, 150}, {400, 200}, {200, 100}, {150, 75}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(frame->resizeRequests[i].getWidth(), expected[i][0]) << i;
    EXPECT_EQ(frame->resizeRequests[i].getHeight(), expected[i][1]) << i;
  }
  EXPECT_EQ(resizesUnderTheUILock, 0);
  int w, h;
  SyncEditor();
  host->ChildSize(w, h);
  EXPECT_EQ(w, 150);
  EXPECT_EQ(h, 75);
}

TEST_F(X11View, APendingRefreshRunsBeforeTheFrameAndNotWhileAMenuIsOpen) {
  IPopupMenu menu("themes", {"blue", "orange", "green", "pink"});
  Selector* selector = nullptr;
  Ticker* ticker = nullptr;
  std::vector<std::string> order;
  plugin->layout = [&](IGraphics& g) {
    selector = static_cast<Selector*>(g.AttachControl(new Selector({0, 0, 100, 50}, menu)));
    ticker = static_cast<Ticker*>(g.AttachControl(new Ticker({150, 50, 200, 100})));
  };
  ASSERT_EQ(Open(), kResultTrue);
  ASSERT_TRUE(RunUntilPixel(10, 10, 0xFFFFFF));

  // From another thread, as a reset from the host's set-up thread hands its refresh over.
  std::thread([&] {
    // The text holds the draw count at the moment the refresh runs. If a frame came first, it
    // would differ from the count taken below.
    plugin->RequestUIRefresh([&] { order.push_back("refresh " + std::to_string(ticker->draws)); });
  }).join();
  // Frames come from the loop, which is not running here, so this count still holds when RunUntil
  // starts.
  const int drawsBefore = ticker->draws;
  frame->RunUntil([&] { return !order.empty(); });
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(order[0], "refresh " + std::to_string(drawsBefore))
      << "the refresh runs before that tick's frame";

  // A refresh pending when a menu opens waits until it is closed; the frames go on meanwhile.
  order.clear();
  // The text is settled when the refresh runs, by looking for the menu on the screen at that
  // moment.
  plugin->RequestUIRefresh(
      [&] { order.push_back(input.MenuShown() ? "refresh during the menu" : "refresh after"); });
  // Plain integers are enough: the helper thread writes them and this one reads them only after
  // join.
  int drawsWhenShown = 0, drawsLater = 0;
  std::thread user([&] {
    X11Input in;
    X11Input::Geometry g;
    if (!in.FindMenu(g)) return;
    // Both readings are taken before the click that closes the menu. About six ticks fit between
    // them, so the second is larger if the frames go on.
    drawsWhenShown = ticker->draws;
    std::this_thread::sleep_for(100ms);
    drawsLater = ticker->draws;
    in.Click(g.x + g.w / 2, g.y + g.h - 8);  // the last item
    in.ExpectMenuGone();
  });
  input.Click(kHostX + 20, kHostY + 20);
  frame->RunUntil([&] { return !order.empty(); });
  user.join();
  // The menu has four items, so the last one has index 3.
  EXPECT_EQ(selector->choice, 3);
  EXPECT_EQ(order, std::vector<std::string>{"refresh after"});
  EXPECT_GT(drawsLater, drawsWhenShown);
}

TEST_F(X11View, RunLoopsThatCannotServeLeaveTheEditorOpenAndClosable) {
  for (bool refuses : {true, false}) {
    SCOPED_TRACE(refuses ? "registration refused" : "no run loop on the frame");
    frame = MakeFrame();
    // The first round offers a run loop that refuses each registration; the second offers none at
    // all.
    frame->registerResult = refuses ? kNotImplemented : kResultTrue;
    frame->offerRunLoop = refuses;
    ASSERT_EQ(Open(), kResultTrue);
    EXPECT_TRUE(frame->timers.empty());
    EXPECT_TRUE(frame->eventHandlers.empty());
    // No loop has run since the view opened, so the pixel below can only come from what attached
    // drew itself; this merely waits for the server.
    SyncEditor();
    EXPECT_EQ(host->Pixel(10, 10), kPanel) << "the first frame is drawn when the view opens";
    Close();
    EXPECT_EQ(host->Children(), 0);
  }
}

TEST_F(X11View, AFrameGivenOnlyAfterAttachedDrivesTheEditor) {
  Ticker* ticker = nullptr;
  plugin->layout = [&](IGraphics& g) {
    ticker = static_cast<Ticker*>(g.AttachControl(new Ticker({150, 50, 200, 100})));
  };
  view = plugin->createView("editor");
  ASSERT_EQ(view->attached(reinterpret_cast<void*>(host->id()), kPlatformTypeX11EmbedWindowID), kResultTrue);
  // The editor is already open, so setFrame itself has to register the timer and the handler; both
  // are checked before the loop runs.
  view->setFrame(frame.get());
  EXPECT_EQ(frame->timers.size(), 1u);
  EXPECT_EQ(frame->eventHandlers.size(), 1u);
  const int draws = ticker->draws;
  EXPECT_TRUE(frame->RunUntil([&] { return ticker->draws >= draws + 3; }));
  Close();
  EXPECT_TRUE(frame->timers.empty());
  EXPECT_TRUE(frame->eventHandlers.empty());
}

TEST_F(X11View, AViewReleasedWithoutRemovedLetsGoOfTheRunLoop) {
  // The fixture holds a reference of its own, so the test compares with this count rather than
  // with zero.
  const int before = FrameReferences();
  for (bool attaches : {false, true}) {
    SCOPED_TRACE(attaches ? "attached failed" : "never attached");
    plugin->layout = [&](IGraphics&) {
      if (attaches) throw std::bad_alloc();
    };
    // Kept out of the fixture's view member, because it is released here without removed and
    // TearDown would otherwise close it again.
    IPlugView* v = plugin->createView("editor");
    v->setFrame(frame.get());
    if (attaches) {
      EXPECT_EQ(v->attached(reinterpret_cast<void*>(host->id()), kPlatformTypeX11EmbedWindowID),
                kResultFalse);
    }
    v->release();
    EXPECT_EQ(FrameReferences(), before);
  }
}

TEST_F(X11View, AnOpeningThatThrowsLeavesNothingOpenAndTheViewCanOpenAgain) {
  struct Thrower : IControl {
    using IControl::IControl;
    // The first frame is drawn within attached, so this exception has to come out of that call as
    // kResultFalse.
    void Draw(IGraphics&) override { CallAnEmptyFunction(); }
  };
  struct Case {
    const char* name;
    std::function<void(IGraphics&)> layout;
  };
  const Case cases[] = {
      {"the layout runs out of memory", [](IGraphics&) { throw std::bad_alloc(); }},
      {"the first frame calls an empty function",
       [](IGraphics& g) { g.AttachControl(new Thrower(IRECT(0, 0, 10, 10))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plugin->layout = c.layout;
    view = plugin->createView("editor");
    view->setFrame(frame.get());
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(host->id()), kPlatformTypeX11EmbedWindowID),
              kResultFalse);
    EXPECT_EQ(plugin->GetUI(), nullptr);
    EXPECT_TRUE(frame->timers.empty());
    EXPECT_TRUE(frame->eventHandlers.empty());
    EXPECT_EQ(host->Children(), 0);

    // With no layout only the bare panel is left, and the same view, not a new one, is attached
    // again.
    plugin->layout = nullptr;
    ASSERT_EQ(view->attached(reinterpret_cast<void*>(host->id()), kPlatformTypeX11EmbedWindowID),
              kResultTrue);
    EXPECT_TRUE(RunUntilPixel(10, 10, kPanel));
    Close();
  }
}

TEST_F(X11View, ACallbackThatThrowsCostsOnlyThatCallAndTheEditorGoesOn) {
  // Throws from its first press; the next one, quick enough to make a double click, toggles it.
  struct FaultySwitch : Switch {
    // The second press follows quickly enough to be a double click; this setting makes it arrive
    // as another OnMouseDown, where it can toggle the switch.
    explicit FaultySwitch(const IRECT& r) : Switch(r) { mDblAsSingleClick = true; }
    void OnMouseDown(float x, float y, const IMouseMod& mod) override {
      // Counted even when it throws, so the test can wait for the failed press before it sends the
      // next.
      if (presses++ == 0) CallAnEmptyFunction();
      Switch::OnMouseDown(x, y, mod);
    }
    int presses = 0;
  };
  // Throws from its third drawing.
  struct FaultyTicker : Ticker {
    using Ticker::Ticker;
    void Draw(IGraphics& g) override {
      // Only the third call throws. It is counted here but not in draws, so calls reaching 6 means
      // that frames followed the failed one.
      if (++calls == 3) throw std::bad_alloc();
      Ticker::Draw(g);
    }
    int calls = 0;
  };
  FaultySwitch* faultySwitch = nullptr;
  FaultyTicker* ticker = nullptr;
  plugin->layout = [&](IGraphics& g) {
    faultySwitch = static_cast<FaultySwitch*>(g.AttachControl(new FaultySwitch({0, 0, 100, 50})));
    ticker = static_cast<FaultyTicker*>(g.AttachControl(new FaultyTicker({150, 50, 200, 100})));
  };
  ASSERT_EQ(Open(), kResultTrue);
  ASSERT_TRUE(RunUntilPixel(10, 10, 0xFF0000));
  EXPECT_TRUE(frame->RunUntil([&] { return ticker->calls >= 6; })) << "the frames after one that threw";

  input.Click(kHostX + 10, kHostY + 10);
  ASSERT_TRUE(frame->RunUntil([&] { return faultySwitch->presses == 1; }));
  // The first press threw before it toggled anything, so this one alone turns the value from 0 to
  // 1.
  input.Click(kHostX + 10, kHostY + 10);
  EXPECT_TRUE(RunUntilPixel(10, 10, 0x0000FF)) << "the press after one that threw";

  int refreshes = 0;
  plugin->RequestUIRefresh([&] {
    ++refreshes;
    throw std::bad_alloc();
  });
  ASSERT_TRUE(frame->RunUntil([&] { return refreshes == 1; }));
  const int draws = ticker->draws;
  EXPECT_TRUE(frame->RunUntil([&] { return ticker->draws >= draws + 3; }));

  // Closing that throws still closes.
  plugin->onUIClose = [] { throw std::bad_alloc(); };
  Close();
  EXPECT_EQ(plugin->GetUI(), nullptr);
  EXPECT_TRUE(frame->timers.empty());
  EXPECT_TRUE(frame->eventHandlers.empty());
  EXPECT_EQ(host->Children(), 0);
}

TEST_F(X11View, AHostWindowNeverShownBlocksNeitherTheOpeningNorTheLoop) {
  // Unmapped before the editor opens: an opening that waited for its window to become visible
  // would not return.
  host->Unmap();
  ASSERT_EQ(Open(), kResultTrue);
  const auto start = std::chrono::steady_clock::now();
  frame->RunFor(100ms);
  // Far more than the 100 ms asked for, so this catches a loop that blocks and not a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  Close();
}

TEST_F(X11View, ClosingAndReopeningAHundredTimesLeavesNothingBehind) {
  plugin->layout = [&](IGraphics& g) { g.AttachControl(new Ticker({150, 50, 200, 100})); };
  ASSERT_EQ(Open(), kResultTrue);
  Close();
  // Counted after one full round, so that whatever the first opening keeps for good is already
  // included and only growth per opening shows.
  const int descriptors = OpenDescriptors();
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(Open(), kResultTrue) << "opening " << i;
    // Longer than one 16 ms tick, so the timer gets a chance to run in each opening.
    frame->RunFor(20ms);
    Close();
  }
  EXPECT_EQ(OpenDescriptors(), descriptors) << "every X connection closed";
  EXPECT_EQ(host->Children(), 0);
  // The opening before the loop and the hundred within it.
  EXPECT_EQ(plugin->uiOpens, 101);
  EXPECT_EQ(plugin->addRef(), 2u);
  plugin->release();
}

TEST_F(X11View, ALostConnectionEndsNothingAndLeavesTheHostsLoopQuiet) {
  ASSERT_EQ(Open(), kResultTrue);
  ASSERT_TRUE(RunUntilPixel(10, 10, kPanel));
  // XKillClient closes the connection of the client that made the window, so the editor loses its
  // connection while the test's own goes on. The sync makes sure the server has done it.
  XKillClient(input.display, UI()->GetWindow()->GetWindowID());
  XSync(input.display, False);
  // Its descriptor would stay readable for good: the handler goes, the timer stays.
  EXPECT_TRUE(frame->RunUntil([&] { return frame->eventHandlers.empty(); }));
  EXPECT_EQ(frame->timers.size(), 1u);
  frame->RunFor(50ms);
  Close();
  EXPECT_TRUE(frame->timers.empty());
  EXPECT_EQ(plugin->GetUI(), nullptr);
}

TEST_F(X11View, AHostWindowDestroyedBeforeRemovedEndsNothing) {
  ASSERT_EQ(Open(), kResultTrue);
  ASSERT_TRUE(RunUntilPixel(10, 10, kPanel));
  // Destroying a window destroys its children as well, so the editor's window is gone before the
  // view is told to close.
  host->Destroy();
  frame->RunFor(100ms);
  Close();
  EXPECT_EQ(plugin->GetUI(), nullptr);
}

}  // namespace
}  // namespace testhost
