/*
 * Runs one menu modally and turns a click into an item index. ShowPopupMenu creates a MenuSession,
 * whose Open measures the items, creates the window, takes the grabs and draws; Run then
 * alternates between events and editor frames. The event handlers return nothing: they set
 * mOutcome, and Run leaves its loop once that is no longer Open. The menu shares the editor's
 * connection and with it the event queue, so events for other windows are passed on to X11Window.
 * The session's destructor gives back grabs and window on failure as on success.
 */
#include "platform/igraphics/X11PopupMenu.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "platform/igraphics/IGraphicsLinux.h"
#include "platform/igraphics/IPopupMenu.h"
#include "platform/igraphics/X11ErrorTrap.h"
#include "platform/igraphics/X11ImagePresenter.h"
#include "platform/igraphics/X11Window.h"

namespace iplug::igraphics {

namespace {

using Clock = std::chrono::steady_clock;

// Design units, scaled with the editor.
constexpr double kItemHeight = 22.0;
constexpr double kFontSize = 14.0;
constexpr double kCheckColumn = 22.0;
constexpr double kRightPadding = 14.0;
constexpr double kVerticalPadding = 4.0;
constexpr double kMinWidth = 80.0;
constexpr const char* kDefaultFontFile = "Roboto-Regular.ttf";
// A release this far (pixels) from where the menu opened ends a press-drag-release choice.
constexpr int kDragDistance = 4;
// A grab another client holds may be let go shortly; the menu waits this long for it, then gives up.
constexpr int kGrabAttempts = 20;
constexpr auto kGrabRetry = std::chrono::milliseconds(10);

struct RGB {
  double r, g, b;
};
constexpr RGB kBackground{0.97, 0.97, 0.97};
constexpr RGB kBorder{0.55, 0.55, 0.55};
constexpr RGB kText{0.12, 0.12, 0.12};
constexpr RGB kHighlight{0.20, 0.47, 0.96};
constexpr RGB kHighlightText{1.0, 1.0, 1.0};

void SetColor(cairo_t* cr, const RGB& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

enum class Outcome { Open, Chosen, Dismissed };

// One showing of one menu.
class MenuSession {
 public:
  MenuSession(X11Window& window, const IPopupMenu& menu) : mWindow(window), mMenu(menu) {}
  ~MenuSession();

  bool Open(const IRECT& anchor);
  int Run();

 private:
  void Layout();
  void SetFont(cairo_t* cr) const;
  void Draw();
  int ItemAt(int x, int y) const;
  void HandleEvent(XEvent& event);
  bool Grab();

  X11Window& mWindow;
  const IPopupMenu& mMenu;
  // These three are initialised from mWindow and from one another, in order of declaration, so
  // mWindow must stay above them. The scale is read once: the menu keeps it while open.
  Display* mDisplay = mWindow.GetDisplay();
  IGraphicsLinux& mGraphics = mWindow.GetGraphics();
  double mScale = mGraphics.GetDrawScale();

  Window mMenuWindow = 0;
  std::unique_ptr<X11ImagePresenter> mPresenter;
  cairo_surface_t* mImage = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  int mItemHeight = 0;
  int mTop = 0;
  bool mPointerGrabbed = false;
  bool mKeyboardGrabbed = false;

  int mHover = -1;
  int mOpenRootX = 0;
  int mOpenRootY = 0;
  bool mPressedInside = false;
  bool mDragged = false;
  Outcome mOutcome = Outcome::Open;
  int mChosen = -1;
};

MenuSession::~MenuSession() {
  if (mImage) cairo_surface_destroy(mImage);
  if (mWindow.IsBroken()) return;
  if (mPointerGrabbed) XUngrabPointer(mDisplay, CurrentTime);
  if (mKeyboardGrabbed) XUngrabKeyboard(mDisplay, CurrentTime);
  mPresenter.reset();
  if (mMenuWindow) XDestroyWindow(mDisplay, mMenuWindow);
  // Without the flush the ungrabs could sit in Xlib's buffer and the pointer would stay held.
  XFlush(mDisplay);
}

// Used for measuring in Layout and for painting in Draw, so the widths agree with the text drawn.
void MenuSession::SetFont(cairo_t* cr) const {
  // The editor's default face; an editor that never loaded it finds it among its resources.
  cairo_font_face_t* face = mGraphics.GetFontFace(DEFAULT_FONT);
  if (!face && mGraphics.LoadFont(DEFAULT_FONT, kDefaultFontFile)) face = mGraphics.GetFontFace(DEFAULT_FONT);
  if (face) {
    cairo_set_font_face(cr, face);
  } else {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  }
  cairo_set_font_size(cr, kFontSize * mScale);
}

// Needs a cairo context just to measure text, hence the 1 x 1 surface. At scale 1.5 a row is 33
// pixels and the padding 6, so three items give a height of 2 * 6 + 3 * 33 = 111; a widest text of
// 100 gives (22 + 14) * 1.5 + 100 = 154, above the minimum of 120.
void MenuSession::Layout() {
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  SetFont(cr);
  double widest = 0.0;
  for (int i = 0; i < mMenu.NItems(); ++i) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, mMenu.GetItem(i)->GetText(), &extents);
    widest = std::max(widest, extents.x_advance);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);

  // At least 1, since ItemAt divides by it.
  mItemHeight = std::max(1, static_cast<int>(std::lround(kItemHeight * mScale)));
  mTop = static_cast<int>(std::lround(kVerticalPadding * mScale));
  mWidth = static_cast<int>(
      std::ceil(std::max((kCheckColumn + kRightPadding) * mScale + widest, kMinWidth * mScale)));
  mHeight = 2 * mTop + mMenu.NItems() * mItemHeight;
}

// Returns false when the visual is not found or the pointer cannot be grabbed; whatever was
// created by then is released by the destructor.
bool MenuSession::Open(const IRECT& anchor) {
  Layout();
  XVisualInfo templ{};
  templ.visualid = mWindow.GetVisualID();
  int n = 0;
  XVisualInfo* info = XGetVisualInfo(mDisplay, VisualIDMask, &templ, &n);
  if (!info) return false;
  Visual* visual = info->visual;
  const int screen = info->screen;
  XFree(info);
  const Window root = RootWindow(mDisplay, screen);

  // Below the click point, kept on the screen.
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(mDisplay, mWindow.GetWindowID(), root,
                        static_cast<int>(std::lround(anchor.L * mScale)),
                        static_cast<int>(std::lround(anchor.B * mScale)), &x, &y, &child);
  const int screenW = DisplayWidth(mDisplay, screen);
  const int screenH = DisplayHeight(mDisplay, screen);
  if (x + mWidth > screenW) x = screenW - mWidth;
  // A menu that would cross the bottom goes above the point if it fits there: at y = 1000 with
  // height 111 on a 1080-pixel screen it moves to 889. Otherwise it is pushed up to end at the
  // screen's edge.
  if (y + mHeight > screenH) y = y - mHeight >= 0 ? y - mHeight : screenH - mHeight;
  x = std::max(0, x);
  y = std::max(0, y);

  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.save_under = True;
  attributes.background_pixel = WhitePixel(mDisplay, screen);
  // Must be set: the default copies the parent's border, which the server rejects when the depths
  // differ.
  attributes.border_pixel = 0;
  attributes.colormap = mWindow.GetColormap();
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                          KeyPressMask | StructureNotifyMask;
  mMenuWindow = XCreateWindow(
      mDisplay, root, x, y, static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight), 0, 24, InputOutput,
      visual, CWOverrideRedirect | CWSaveUnder | CWBackPixel | CWBorderPixel | CWColormap | CWEventMask,
      &attributes);
  const Atom type = XInternAtom(mDisplay, "_NET_WM_WINDOW_TYPE", False);
  const Atom popup = XInternAtom(mDisplay, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
  XChangeProperty(mDisplay, mMenuWindow, type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&popup), 1);
  // Mapped before Grab, because the server refuses a grab on a window that is not viewable.
  XMapRaised(mDisplay, mMenuWindow);

  Window rootReturn, childReturn;
  int winX, winY;
  unsigned mask;
  XQueryPointer(mDisplay, root, &rootReturn, &childReturn, &mOpenRootX, &mOpenRootY, &winX, &winY, &mask);

  mImage = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mWidth, mHeight);
  mPresenter = std::make_unique<X11ImagePresenter>(mDisplay, mMenuWindow, visual);
  if (!Grab()) return false;
  // Reached only with the grab held, so a menu that fails to open does not claim the pointer.
  mWindow.MenuTookPointer();
  Draw();
  return true;
}

bool MenuSession::Grab() {
  // Reported to the menu wherever the pointer is (owner events off), in the menu's coordinates.
  for (int attempt = 0; attempt < kGrabAttempts && !mPointerGrabbed; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(kGrabRetry);
    mPointerGrabbed =
        XGrabPointer(mDisplay, mMenuWindow, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                     GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
  }
  // Without the pointer a click outside could never end the menu, and the host would wait for good.
  if (!mPointerGrabbed) return false;
  // Escape needs the keyboard; the menu works without it.
  mKeyboardGrabbed =
      XGrabKeyboard(mDisplay, mMenuWindow, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  return true;
}

void MenuSession::Draw() {
  cairo_t* cr = cairo_create(mImage);
  SetColor(cr, kBackground);
  cairo_paint(cr);
  const double line = std::max(1.0, std::round(mScale));
  cairo_set_line_width(cr, line);
  SetColor(cr, kBorder);
  cairo_rectangle(cr, line / 2, line / 2, mWidth - line, mHeight - line);
  cairo_stroke(cr);

  SetFont(cr);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  for (int i = 0; i < mMenu.NItems(); ++i) {
    const double top = mTop + i * mItemHeight;
    if (i == mHover) {
      SetColor(cr, kHighlight);
      cairo_rectangle(cr, line, top, mWidth - 2 * line, mItemHeight);
      cairo_fill(cr);
    }
    const RGB& ink = i == mHover ? kHighlightText : kText;
    SetColor(cr, ink);
    if (i == mMenu.GetChosenItemIdx()) {
      // A check mark in the left column.
      const double u = mItemHeight / kItemHeight;
      // The mark's coordinates are for a 22-unit row; u adapts them to the rounded height. With
      // 33-pixel rows u is 1.5 and the stroke starts at (10.5, top + 17.25).
      cairo_set_line_width(cr, 1.6 * u);
      cairo_move_to(cr, 7 * u, top + 11.5 * u);
      cairo_line_to(cr, 10 * u, top + 14.5 * u);
      cairo_line_to(cr, 16 * u, top + 7.5 * u);
      cairo_stroke(cr);
    }
    // Centres ascent plus descent in the row: 22 high with ascent 13 and descent 4 puts the
    // baseline at 15.5, leaving 2.5 above and below.
    const double baseline = top + 0.5 * (mItemHeight + font.ascent - font.descent);
    cairo_move_to(cr, kCheckColumn * mScale, baseline);
    cairo_show_text(cr, mMenu.GetItem(i)->GetText());
    cairo_new_path(cr);
  }
  cairo_destroy(cr);
  mPresenter->Put(mImage, {IRECT(0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight))});
}

int MenuSession::ItemAt(int x, int y) const {
  // The test against mTop is needed before the division, which rounds towards zero: a point 1
  // pixel above the first row would count as row 0. With mTop 6 and rows of 33, y = 50 gives (50 -
  // 6) / 33 = 1.
  if (x < 0 || x >= mWidth || y < mTop || y >= mTop + mMenu.NItems() * mItemHeight) return -1;
  return (y - mTop) / mItemHeight;
}

void MenuSession::HandleEvent(XEvent& event) {
  if (mPresenter->HandleEvent(event)) return;
  if (event.xany.window != mMenuWindow) {
    // Includes the editor's own shared-memory notices, which the menu's presenter declined above.
    mWindow.HandleEventDuringMenu(event);
    return;
  }
  switch (event.type) {
    case Expose:
      // Draw repaints the whole menu, so the last Expose of a series is enough.
      if (event.xexpose.count == 0) Draw();
      break;
    case MotionNotify: {
      const XMotionEvent& m = event.xmotion;
      // Once set, mDragged stays set even if the pointer comes back; 5 pixels on either axis are
      // enough.
      if (std::abs(m.x_root - mOpenRootX) > kDragDistance || std::abs(m.y_root - mOpenRootY) > kDragDistance)
        mDragged = true;
      const int hover = ItemAt(m.x, m.y);
      if (hover != mHover) {
        mHover = hover;
        Draw();
      }
      break;
    }
    case ButtonPress: {
      const XButtonEvent& b = event.xbutton;
      if (b.button != Button1 && b.button != Button2 && b.button != Button3) break;
      const bool inside = b.x >= 0 && b.x < mWidth && b.y >= 0 && b.y < mHeight;
      if (inside) {
        mPressedInside = true;
      } else {
        mOutcome = Outcome::Dismissed;
      }
      break;
    }
    case ButtonRelease: {
      const XButtonEvent& b = event.xbutton;
      if (b.button != Button1 && b.button != Button2 && b.button != Button3) break;
      if (std::abs(b.x_root - mOpenRootX) > kDragDistance || std::abs(b.y_root - mOpenRootY) > kDragDistance)
        mDragged = true;
      // The release of the click that opened the menu chooses only at the end of a drag.
      if (!mPressedInside && !mDragged) break;
      // A release on the padding is inside but on no item, and leaves the menu open.
      const int item = ItemAt(b.x, b.y);
      if (item >= 0) {
        mChosen = item;
        mOutcome = Outcome::Chosen;
      } else if (!(b.x >= 0 && b.x < mWidth && b.y >= 0 && b.y < mHeight)) {
        mOutcome = Outcome::Dismissed;
      }
      mPressedInside = false;
      break;
    }
    case KeyPress:
      if (XLookupKeysym(&event.xkey, 0) == XK_Escape) mOutcome = Outcome::Dismissed;
      break;
    case UnmapNotify:
    case DestroyNotify:
      mOutcome = Outcome::Dismissed;
      break;
    default:
      break;
  }
}

int MenuSession::Run() {
  const auto period = std::chrono::microseconds(1000000 / std::max(1, mGraphics.FPS()));
  auto nextFrame = Clock::now() + period;
  while (mOutcome == Outcome::Open) {
    // The queue is emptied before poll, which cannot see events Xlib has already read. A choice
    // stops the draining, and later events stay for the editor.
    while (mOutcome == Outcome::Open && XPending(mDisplay) > 0) {
      XEvent event;
      XNextEvent(mDisplay, &event);
      HandleEvent(event);
    }
    if (mOutcome != Outcome::Open) break;
    // The host's window went away, or the connection: nothing is left to choose from.
    if (!mWindow.IsShowing()) {
      mOutcome = Outcome::Dismissed;
      break;
    }
    const auto now = Clock::now();
    if (now >= nextFrame) {
      mWindow.RunFrame();
      // Missed frames are dropped rather than made up: with a period of 16 ms, a frame due at 100
      // and run at 150 puts the next at 151, not 116.
      nextFrame = std::max(nextFrame + period, now + std::chrono::milliseconds(1));
      // Back to the queue first: the frame may have made Xlib read events.
      continue;
    }
    pollfd fd{ConnectionNumber(mDisplay), POLLIN, 0};
    // Rounded up, because a remaining 0.4 ms cut to 0 would make poll return at once and the loop
    // spin.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextFrame - now);
    poll(&fd, 1, static_cast<int>(wait.count()));
  }
  return mOutcome == Outcome::Chosen ? mChosen : -1;
}

}  // namespace

int X11PopupMenu::ShowPopupMenu(const IPopupMenu& menu, const IRECT& anchor) {
  if (!mWindow.IsShowing() || menu.NItems() == 0) return -1;
  // Declared before the session, so that the session's destructor still runs under the trap.
  X11ErrorTrap trap(mWindow.GetDisplay());
  MenuSession session(mWindow, menu);
  if (!session.Open(anchor)) return -1;
  return session.Run();
}

}  // namespace iplug::igraphics
