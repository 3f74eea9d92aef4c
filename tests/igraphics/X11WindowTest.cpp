/*
 * Runs a plug-in window embedded in a host's window on a real X display, feeds it synthetic
 * pointer and key input, and reads the resulting pixels back through the host. The fixture places
 * the host at a known screen position, Open puts a context's window into it, and Settle or Pump
 * then carry events and frames through. Controls that log their callbacks or count their draws
 * show what reached the context. Window, host and input use separate X connections, so XSync calls
 * set the order between them.
 */
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/igraphics/X11Window.h"
#include "tests/igraphics/GraphicsTestSupport.h"
#include "tests/support/X11Input.h"
#include "tools/vistrel-host/X11HostWindow.h"

namespace iplug::igraphics::test {
namespace {

using testhost::X11Input;
using vistrel::host::X11HostWindow;

// The host's place on the screen is fixed so that tests can work out where to point: window pixel
// (60, 40) is screen position (160, 140). The parking spot (10, 10) lies outside the host.
constexpr int kHostX = 100;
constexpr int kHostY = 100;

std::string Mods(const IMouseMod& m) {
  std::string s;
  if (m.L) s += "L";
  if (m.R) s += "R";
  if (m.S) s += "S";
  if (m.C) s += "C";
  if (m.A) s += "A";
  return s;
}

// The casts cut towards zero, so the logs hold whole design units and small rounding errors above
// a whole number don't show.
std::string Point(float x, float y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }

// Logs every input the context hands it, in design units.
struct InputLog : IControl {
  explicit InputLog(const IRECT& r) : IControl(r) {}
  void Draw(IGraphics& g) override { g.FillRect(COLOR_GREEN, mRECT); }
  void OnMouseDown(float x, float y, const IMouseMod& m) override {
    Note("down " + Point(x, y) + " " + Mods(m));
  }
  void OnMouseUp(float x, float y, const IMouseMod& m) override { Note("up " + Point(x, y) + " " + Mods(m)); }
  void OnMouseDblClick(float x, float y, const IMouseMod& m) override {
    Note("dblclick " + Point(x, y) + " " + Mods(m));
  }
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& m) override {
    Note("drag " + Point(x, y) + " by " + Point(dX, dY) + " " + Mods(m));
  }
  void OnMouseWheel(float x, float y, const IMouseMod&, float d) override {
    // Dividing by the window's delta for one notch and rounding logs whole notches, with the sign
    // giving the direction.
    Note("wheel " + Point(x, y) + " " + std::to_string(std::lround(d / X11Window::kWheelNotchDelta)));
  }
  void OnMouseOver(float x, float y, const IMouseMod&) override { Note("over " + Point(x, y)); }
  void OnMouseOut() override { Note("out"); }
  void Note(const std::string& s) {
    if (onEvent) onEvent(s);
    log.push_back(s);
  }
  std::vector<std::string> log;
  std::function<void(const std::string&)> onEvent;
};

// A control that is dirty on every frame and counts its drawing.
struct Ticker : IControl {
  explicit Ticker(const IRECT& r) : IControl(r) {}
  bool IsDirty() override { return true; }
  void Draw(IGraphics& g) override {
    ++draws;
    g.FillRect(draws % 2 ? COLOR_WHITE : COLOR_BLACK, mRECT);
  }
  // Atomic because the popup menu test reads it from the user thread while the main thread goes on
  // drawing.
  std::atomic<int> draws{0};
};

// Inside this fixture and its tests the bare name X11Window means the fixture itself, so the class
// under test has to be written igraphics::X11Window. Each test gets its own host, input connection
// and delegate.
class X11Window : public testing::Test {
 public:
  void SetUp() override {
    if (!vistrel::host::DisplayAvailable()) GTEST_SKIP() << "no X display";
    host = std::make_unique<X11HostWindow>(kHostX, kHostY, 400, 300);
    ASSERT_TRUE(host->ok());
    ASSERT_TRUE(input.ok) << "the server offers no XTest " << (input.display != nullptr);
    input.MoveTo(10, 10);  // away from the window
  }

  // A context of w × h at `scale` whose window is a child of the host's.
  igraphics::X11Window* Open(int w, int h, float scale, bool shm = true) {
    // The assignment destroys the context of an earlier Open, so a test that loops over cases gets
    // a new context and window each time within the same host.
    graphics = std::make_unique<IGraphicsLinux>(delegate, w, h, 60, scale);
    graphics->SetResourceFolder(ResourcesFolder());
    graphics->LoadFont(DEFAULT_FONT, "Roboto-Regular.ttf");
    window = graphics->OpenWindow(host->id(), shm);
    return window;
  }

  // Lets the server deliver what it has, then handles it and runs a frame.
  void Settle() {
    // The first sync brings events the server has already sent into the queue, where ProcessEvents
    // can find them. The last one waits until the frame has been carried out, so that the host's
    // connection reads finished pixels.
    XSync(window->GetDisplay(), False);
    window->ProcessEvents();
    window->RunFrame();
    XSync(window->GetDisplay(), False);
  }

  // Drives the window as a host's run loop would, until `done` or the timeout.
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      pollfd fd{window->GetFD(), POLLIN, 0};
      // Waits at most 16 ms for input, and the result is ignored on purpose: events are handled
      // and a frame is run either way, so drawing goes on when nothing arrives.
      poll(&fd, 1, 16);
      window->ProcessEvents();
      window->RunFrame();
      XSync(window->GetDisplay(), False);
      if (done()) return true;
    }
    return done();
  }

  int ScreenX(int px) const { return kHostX + px; }
  int ScreenY(int py) const { return kHostY + py; }

  // Members are destroyed in reverse order, so graphics, and its window with it, goes before the
  // delegate it refers to and the host it is embedded in.
  std::unique_ptr<X11HostWindow> host;
  X11Input input;
  IGEditorDelegate delegate;
  std::unique_ptr<IGraphicsLinux> graphics;
  // Set by Open alone. Resetting graphics leaves the pointer as it was, so it must not be used
  // again until the next Open.
  igraphics::X11Window* window = nullptr;
};

TEST_F(X11Window, ShowsTheImageInAnEmbeddableChildAndPutsExposedAreasAgain) {
  for (bool shm : {true, false}) {
    SCOPED_TRACE(shm ? "shared memory" : "through the connection");
    ASSERT_TRUE(Open(200, 100, 1.5f, shm));
    graphics->AttachControl(new TestControl(
        {0, 0, 100, 100}, [](TestControl& c, IGraphics& g) { g.FillRect(COLOR_RED, c.GetRECT()); }));
    graphics->AttachControl(new TestControl({100, 0, 200, 100}, [](TestControl& c, IGraphics& g) {
      g.FillRect(IColor(255, 0, 0, 255), c.GetRECT());
    }));
    Settle();
    EXPECT_EQ(window->UsesSharedMemory(), shm);

    EXPECT_EQ(host->Children(), 1);
    int w, h;
    // 200 x 100 design units at scale 1.5 make a child of 300 x 150 pixels. The two controls meet
    // at x = 150, so (10, 10) falls in the red one and (290, 140) in the blue one.
    host->ChildSize(w, h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 150);
    EXPECT_EQ(host->Pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(host->Pixel(290, 140), 0x0000FFu);
    EXPECT_EQ(host->Pixel(350, 200), 0x808080u) << "the host's own window outside the child";

    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    const Atom xembed = XInternAtom(host->display(), "_XEMBED_INFO", False);
    ASSERT_EQ(XGetWindowProperty(host->display(), window->GetWindowID(), xembed, 0, 2, False, xembed, &type,
                                 &format, &n, &after, &data),
              Success);
    ASSERT_EQ(n, 2u);
    // Xlib hands back format 32 properties as an array of long, even where long has 64 bits, hence
    // the cast.
    EXPECT_EQ(reinterpret_cast<long*>(data)[0], 0);
    EXPECT_EQ(reinterpret_cast<long*>(data)[1], 0);
    XFree(data);

    // Cleared by someone else: the Expose that follows puts the image there again, without a new frame.
    XClearArea(host->display(), window->GetWindowID(), 0, 0, 300, 150, True);
    XSync(host->display(), False);
    // Black shows that the clear took effect and that nothing has repaired it yet, since the
    // window handles its Expose only in the ProcessEvents below.
    EXPECT_EQ(host->Pixel(10, 10), 0x000000u);
    XSync(window->GetDisplay(), False);
    window->ProcessEvents();
    XSync(window->GetDisplay(), False);
    EXPECT_EQ(host->Pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(host->Pixel(290, 140), 0x0000FFu);
    graphics.reset();
    EXPECT_EQ(host->Children(), 0);
  }
}

TEST_F(X11Window, FollowsTheContextsImageWhenItIsResized) {
  ASSERT_TRUE(Open(200, 100, 1.f));
  graphics->AttachPanelBackground(COLOR_RED);
  Settle();
  EXPECT_EQ(host->Pixel(250, 150), 0x808080u);
  graphics->Resize(200, 100, 2.f);
  // Resizing the context doesn't reach the window in this setup; the caller passes the new size
  // on. 200 x 100 at scale 2 gives 400 x 200 pixels, so (250, 150), outside the child before, is
  // now inside it.
  window->SetSize(graphics->WindowWidth(), graphics->WindowHeight());
  Settle();
  int w, h;
  host->ChildSize(w, h);
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 200);
  EXPECT_EQ(host->Pixel(250, 150), 0xFF0000u);
  EXPECT_EQ(host->Pixel(399, 199), 0xFF0000u);
}

TEST_F(X11Window, TurnsPointerInputIntoDesignUnits) {
  // At scale 2 the window's pixels are halved; the control covers (20, 10) to (120, 60) in design units.
  struct Case {
    const char* name;
    std::function<void(X11Input&, X11Window&)> act;
    std::vector<std::string> expected;
  };
  auto at = [](X11Window& t, int px, int py) { return std::pair{t.ScreenX(px), t.ScreenY(py)}; };
  const Case cases[] = {
      {"left click",
       [&](X11Input& in, X11Window& t) {
         auto [x, y] = at(t, 60, 40);
         in.Click(x, y);
       },
       {"down 30,20 L", "up 30,20 L"}},
      {"right click",
       [&](X11Input& in, X11Window& t) {
         auto [x, y] = at(t, 60, 40);
         in.Click(x, y, Button3);
       },
       {"down 30,20 R", "up 30,20 R"}},
      {"double click",
       [&](X11Input& in, X11Window& t) {
         auto [x, y] = at(t, 60, 40);
         in.Click(x, y);
         // Two pixels further is x = 31 in design units and still counts as a double click. The
         // next case moves 20 pixels, and its second press is a plain down.
         in.Click(x + 2, y);
       },
       {"down 30,20 L", "up 30,20 L", "dblclick 31,20 L", "up 31,20 L"}},
      {"two clicks apart",
       [&](X11Input& in, X11Window& t) {
         auto [x, y] = at(t, 60, 40);
         in.Click(x, y);
         in.Click(x + 20, y);
       },
       {"down 30,20 L", "up 30,20 L", "down 40,20 L", "up 40,20 L"}},
      {"alt click",
       [&](X11Input& in, X11Window& t) {
         auto [x, y] = at(t, 60, 40);
         in.Key(XK_Alt_L, true);
         in.Click(x, y);
         in.Key(XK_Alt_L, false);
       },
       {"down 30,20 LA", "up 30,20 LA"}},
      {"drag out of the window",
       [&](X11Input& in, X11Window& t) {
         auto [x, y] = at(t, 60, 40);
         in.MoveTo(x, y);
         in.Press();
         in.MoveTo(x + 10, y - 4);
         // Has the press and the short move handled before the long move is sent, so that they are
         // seen as two drags. Pixel (70, 36) gives 35,18 by 5,-2; the next move, to (560, -20),
         // gives 280,-10 by 245,-28, measured from the previous drag and not from the press.
         XSync(t.window->GetDisplay(), False);
         t.window->ProcessEvents();
         in.MoveTo(x + 500, y - 60);  // right of and above the window
         in.Release();
       },
       {"down 30,20 L", "drag 35,18 by 5,-2 L", "drag 280,-10 by 245,-28 L", "up 280,-10 L"}},
      {"wheel",
       [&](X11Input& in, X11Window& t) {
         auto [x, y] = at(t, 60, 40);
         in.MoveTo(x, y);
         // X reports wheel notches as presses of buttons 4 (up) and 5 (down). Their releases must
         // log nothing.
         in.Press(Button4);
         in.Release(Button4);
         in.Press(Button5);
         in.Release(Button5);
       },
       {"wheel 30,20 1", "wheel 30,20 -1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input.MoveTo(10, 10);
    ASSERT_TRUE(Open(200, 100, 2.f));
    auto* control = static_cast<InputLog*>(graphics->AttachControl(new InputLog({20, 10, 120, 60})));
    Settle();
    c.act(input, *this);
    Settle();
    EXPECT_EQ(control->log, c.expected);
  }
}

TEST_F(X11Window, EnteringAndLeavingDriveMouseOver) {
  ASSERT_TRUE(Open(200, 100, 2.f));
  graphics->EnableMouseOver(true);
  auto* control = static_cast<InputLog*>(graphics->AttachControl(new InputLog({20, 10, 120, 60})));
  Settle();
  input.MoveTo(ScreenX(60), ScreenY(40));
  Settle();
  input.MoveTo(ScreenX(80), ScreenY(40));
  Settle();
  input.MoveTo(ScreenX(80), ScreenY(260));  // below the window, still in the host's
  Settle();
  EXPECT_EQ(control->log, (std::vector<std::string>{"over 30,20", "over 40,20", "out"}));
  EXPECT_FALSE(control->GetMouseIsOver());

  // A drag that leaves the window keeps the control until the release, which then ends the hovering.
  control->log.clear();
  input.MoveTo(ScreenX(60), ScreenY(40));
  input.Press();
  // Pixel y = 260 is 130 in design units, 110 below the press. Settling before the release shows
  // that the control still gets the drag outside the window, and that "out" waits for the button
  // to go up.
  input.MoveTo(ScreenX(60), ScreenY(260));
  Settle();
  input.Release();
  Settle();
  EXPECT_EQ(control->log, (std::vector<std::string>{"over 30,20", "down 30,20 L", "drag 30,130 by 0,110 L",
                                                    "up 30,130 L", "out"}));
}

// Opens its menu on a press, as a selector does.
struct MenuOpener : InputLog {
  explicit MenuOpener(IPopupMenu& menu) : InputLog({0, 0, 100, 50}), menu(menu) {}
  void OnMouseDown(float x, float y, const IMouseMod& m) override {
    InputLog::OnMouseDown(x, y, m);
    // Returns only once the menu has closed, so the selection is logged before "returned". The
    // empty rectangle anchors the menu at the point of the press.
    GetUI()->CreatePopupMenu(*this, menu, IRECT(x, y, x, y));
    Note("returned");
  }
  void OnPopupMenuSelection(IPopupMenu* chosen, int) override {
    Note(chosen ? "chose " + std::to_string(chosen->GetChosenItemIdx()) : "dismissed");
  }
  IPopupMenu& menu;
};

// The open menu keeps the main thread inside ProcessEvents, so a second thread with its own X
// connection has to play the user. In each case the control's press still ends with an up at
// 10,10, even when the button is let go over a menu item.
TEST_F(X11Window, PopupMenuRunsModallyWhileTheEditorGoesOn) {
  using Geometry = X11Input::Geometry;
  struct Case {
    const char* name;
    // Acts on the menu (another thread, another connection); `item(i)` is the middle of item i.
    std::function<void(X11Input&, const Geometry&, std::function<std::pair<int, int>(int)>)> act;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"click on an item",
       [](X11Input& in, const Geometry&, auto item) {
         in.Release();
         auto [x, y] = item(2);
         in.Click(x, y);
       },
       {"down 10,10 L", "chose 2", "returned", "up 10,10 L"}},
      {"press, drag and release on an item",
       [](X11Input& in, const Geometry&, auto item) {
         auto [x, y] = item(1);
         in.MoveTo(x, y);
         in.Release();
       },
       {"down 10,10 L", "chose 1", "returned", "up 10,10 L"}},
      {"click outside",
       [](X11Input& in, const Geometry& g, auto) {
         in.Release();
         in.Click(g.x + g.w + 40, g.y + g.h + 40);
       },
       {"down 10,10 L", "dismissed", "returned", "up 10,10 L"}},
      {"escape",
       [](X11Input& in, const Geometry&, auto) {
         in.Release();
         in.Key(XK_Escape, true);
         in.Key(XK_Escape, false);
       },
       {"down 10,10 L", "dismissed", "returned", "up 10,10 L"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input.MoveTo(10, 10);
    ASSERT_TRUE(Open(200, 100, 1.5f));
    IPopupMenu menu("themes", {"blue", "orange", "green", "pink"});
    // Item 3 is chosen beforehand and no case picks it, so a logged 1 or 2 must come from the
    // click or release itself.
    menu.SetChosenItemIdx(3);
    auto* opener = static_cast<MenuOpener*>(graphics->AttachControl(new MenuOpener(menu)));
    auto* ticker = static_cast<Ticker*>(graphics->AttachControl(new Ticker({150, 50, 200, 100})));
    Settle();

    int drawsWhenShown = -1;
    int drawsAtChoice = -1;
    Geometry shown;
    bool found = false;
    bool menuWent = false;
    std::thread user([&] {
      X11Input in;
      found = in.FindMenu(shown);
      if (!found) return;
      drawsWhenShown = ticker->draws;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      drawsAtChoice = ticker->draws;
      const int rows = menu.NItems();
      auto item = [&](int i) {
        // The padding is 4 x 1.5 = 6 pixels at top and bottom. A menu 132 pixels high with four
        // items would have rows of 30, putting the middle of item 2 at 6 + 60 + 15 = 81 below its
        // top.
        const int rowHeight = (shown.h - 2 * 6) / rows;  // 4 design units of padding at 1.5
        return std::pair{shown.x + shown.w / 2, shown.y + 6 + i * rowHeight + rowHeight / 2};
      };
      c.act(in, shown, item);
      menuWent = in.ExpectMenuGone();
    });
    input.MoveTo(ScreenX(15), ScreenY(15));
    input.Press();  // released by the user thread or never: the menu takes the pointer
    Pump([&] { return !opener->log.empty() && opener->log.back() == "up 10,10 L"; });
    // The thread writes found, shown and the counters without a lock, so they may be read only
    // after this join.
    user.join();
    input.Release();
    ASSERT_TRUE(found) << "no menu appeared";
    EXPECT_TRUE(menuWent);
    EXPECT_EQ(opener->log, c.expected);
    EXPECT_GT(drawsAtChoice, drawsWhenShown) << "frames stopped while the menu was open";
    // The menu sat below the click point (15, 15 pixels of the window).
    EXPECT_EQ(shown.x, ScreenX(15));
    EXPECT_EQ(shown.y, ScreenY(15));
    EXPECT_FALSE(input.MenuShown());
  }
}

TEST_F(X11Window, ALostConnectionOnlyStopsTheWindow) {
  ASSERT_TRUE(Open(200, 100, 1.f));
  graphics->AttachPanelBackground(COLOR_RED);
  Settle();
  // The server drops the window's client, as it does when it is told to kill it.
  XKillClient(input.display, window->GetWindowID());
  XSync(input.display, False);
  // Xlib by default ends the process when a connection is lost, so getting past this call is part
  // of the check. The kill went through the input's connection, which stays usable.
  Pump([&] { return window->IsBroken(); }, std::chrono::seconds(2));
  EXPECT_TRUE(window->IsBroken());
  window->RunFrame();
  graphics->CloseWindow();
  EXPECT_EQ(graphics->GetWindow(), nullptr);
}

TEST_F(X11Window, AParentDestroyedFirstOnlyStopsTheWindow) {
  ASSERT_TRUE(Open(200, 100, 1.f));
  auto* ticker = static_cast<Ticker*>(graphics->AttachControl(new Ticker({0, 0, 200, 100})));
  Settle();
  host->Destroy();
  // Frames put into a window that is gone until its destruction is seen; none of that ends the process.
  window->RunFrame();
  Pump([&] { return !window->IsShowing(); }, std::chrono::seconds(2));
  EXPECT_FALSE(window->IsShowing());
  // Destroying the host's window takes its child along but leaves the window's own connection
  // intact: it stops showing without being broken.
  EXPECT_FALSE(window->IsBroken());
  const int draws = ticker->draws;
  window->RunFrame();
  // The ticker is always dirty, so an unchanged count means the frame was skipped altogether.
  EXPECT_EQ(ticker->draws, draws);
  graphics->CloseWindow();
}

TEST_F(X11Window, NoWindowWithoutAParent) {
  graphics = std::make_unique<IGraphicsLinux>(delegate, 200, 100);
  EXPECT_EQ(graphics->OpenWindow(0), nullptr);
  // Naming a window that does not exist is an X protocol error, which Xlib's default handler
  // answers by ending the process; here it must come back as a null result.
  EXPECT_EQ(graphics->OpenWindow(0x7FFFFFF), nullptr) << "an id that names no window";
}

}  // namespace
}  // namespace iplug::igraphics::test
