/*
 * Draws the controls into an in-memory cairo image and routes mouse input to them, taking the
 * delegate's UI lock for frames, input, menus and resizing. A frame collects the rectangles of
 * dirty controls, merges those that meet, and repaints each area from the rearmost control
 * forward. A path exists in two forms, a record of plain lines and cairo's own path, which the
 * path methods keep in step. CairoSave brackets the context's matrix, clip, font and source but
 * not its path, hence the many PathClear calls. Cached fills belong to one scale and go whenever
 * the image is replaced by Resize.
 */
#include "platform/igraphics/IGraphics.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/igraphics/FontFaces.h"
#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/IPanelControl.h"
#include "platform/igraphics/ThinStroke.h"

namespace iplug::igraphics {

// Owns one reference to a parsed drawing and drops it on destruction. Copying is deleted because
// two owners would drop the same reference twice; LoadSVG shares the object through a shared_ptr
// instead.
class SVGDocument {
 public:
  explicit SVGDocument(RsvgHandle* handle) : mHandle(handle) {}
  ~SVGDocument() { g_object_unref(mHandle); }
  SVGDocument(const SVGDocument&) = delete;
  SVGDocument& operator=(const SVGDocument&) = delete;

  RsvgHandle* Handle() const { return mHandle; }

 private:
  RsvgHandle* mHandle;
};

// Where a line of text lands: box is the line box in design units, and ascent is the distance from
// its top down to the baseline, where cairo starts drawing glyphs.
struct IGraphics::TextLayout {
  IRECT box;
  double ascent = 0.0;
};

namespace {

constexpr double kPi = 3.14159265358979323846;
// Dirty rectangles grow by this much so that antialiased edges just outside a control are redrawn too.
constexpr float kDirtyGrowth = 0.75f;

using UILock = std::lock_guard<std::recursive_mutex>;

// Pairs cairo_save with cairo_restore, also when drawing throws. It remembers the context it was
// given, so its scope must end before mCR is replaced by another context; ProcessFrame closes its
// block before it checks the status for that reason.
class CairoSave {
 public:
  explicit CairoSave(cairo_t* cr) : mCR(cr) { cairo_save(cr); }
  ~CairoSave() { cairo_restore(mCR); }
  CairoSave(const CairoSave&) = delete;
  CairoSave& operator=(const CairoSave&) = delete;

 private:
  cairo_t* mCR;
};

// Degrees clockwise from twelve o'clock to cairo's radians clockwise (y down) from three o'clock.
double ToCairoAngle(float degrees) { return (static_cast<double>(degrees) - 90.0) * kPi / 180.0; }

// Brings a weight into 0..1. The comparison w > 0 is false for not-a-number, so such a weight
// draws nothing instead of reaching cairo.
float Weight(const IBlend* pBlend) {
  if (!pBlend) return 1.f;
  const float w = pBlend->mWeight;
  return w > 0.f ? std::min(w, 1.f) : 0.f;
}

// Colour parts outside 0..255 are cut off before the division: 300 counts as 255 and gives 1.0, -5
// gives 0.0.
double Channel(int v) { return std::clamp(v, 0, 255) / 255.0; }

// Edges meeting counts: a neighbour that only touches an area may still spill antialiasing into it.
bool Meets(const IRECT& a, const IRECT& b) {
  return !a.Empty() && !b.Empty() && a.L <= b.R && b.L <= a.R && a.T <= b.B && b.T <= a.B;
}

// The device pixels a control's rectangle, grown by the redraw margin, touches at scale s.
IRECT PixelBounds(const IRECT& r, float s) {
  // Rounds outwards, so partly covered pixels are included. An edge pair of 10 and 20 at scale 1.5
  // grows to 9.25 and 20.75, scales to 13.875 and 31.125, and ends as 13 and 32.
  const IRECT grown = r.GetPadded(kDirtyGrowth);
  return {std::floor(grown.L * s), std::floor(grown.T * s), std::ceil(grown.R * s), std::ceil(grown.B * s)};
}

// The clip extents come back in the user space of the current matrix, so r must be given in that
// same space. A rectangle that only touches the clip does not count as outside.
bool OutsideClip(cairo_t* cr, const IRECT& r) {
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  return r.R < x1 || r.L > x2 || r.B < y1 || r.T > y2;
}

cairo_line_cap_t ToCairo(ELineCap cap) {
  switch (cap) {
    case ELineCap::Round:
      return CAIRO_LINE_CAP_ROUND;
    case ELineCap::Square:
      return CAIRO_LINE_CAP_SQUARE;
    case ELineCap::Butt:
      break;
  }
  return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t ToCairo(ELineJoin join) {
  switch (join) {
    case ELineJoin::Round:
      return CAIRO_LINE_JOIN_ROUND;
    case ELineJoin::Bevel:
      return CAIRO_LINE_JOIN_BEVEL;
    case ELineJoin::Miter:
      break;
  }
  return CAIRO_LINE_JOIN_MITER;
}

// How many of `units` one CSS pixel is at `dpi`.
double UnitsPerPixel(const char* units, double dpi) {
  // A null or unlisted unit, and a dpi that is not positive, leave the size in pixels. For example
  // \"mm\" at 96 dpi gives 25.4 / 96, about 0.265, so a drawing 96 pixels wide measures 25.4.
  if (!units || dpi <= 0.0) return 1.0;
  if (std::strcmp(units, "in") == 0) return 1.0 / dpi;
  if (std::strcmp(units, "pt") == 0) return 72.0 / dpi;
  if (std::strcmp(units, "pc") == 0) return 6.0 / dpi;
  if (std::strcmp(units, "mm") == 0) return 25.4 / dpi;
  if (std::strcmp(units, "cm") == 0) return 2.54 / dpi;
  return 1.0;
}

// Ids are cut to kMaxFontIdLength - 1 characters, so two longer ids that begin alike share one
// key.
std::string FontKey(const char* fontID) { return std::string(fontID).substr(0, IText::kMaxFontIdLength - 1); }

}  // namespace

// ---- Construction ---------------------------------------------------------------------------------------

IGraphics::IGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : mDelegate(dlg),
      mWidth(std::max(1, w)),
      mHeight(std::max(1, h)),
      mFPS(fps),
      mScale(scale > 0.f && std::isfinite(scale) ? scale : 1.f),
      mURLOpener(std::make_unique<XdgURLOpener>()) {
  // Needs mWidth, mHeight and mScale already corrected by the initialisers above: a size of at
  // least 1 × 1 and a finite, positive scale.
  CreateImage();
}

IGraphics::~IGraphics() {
  // The controls go first, while the image, the context and the other members still exist for
  // their destructors to reach.
  mControls.clear();
  ClearFillCache();
  DestroyImage();
}

// Rounds down, so 333 at 0.5 gives 166, and never returns less than 1, because an image needs at
// least one pixel each way. The delegate uses the same function for the host window, which keeps
// window and image equal in size.
int IGraphics::PixelSize(int designSize, float scale) {
  // The margin keeps a product that float rounding puts just below a whole number (1000 × 0.7) whole.
  return std::max(1, static_cast<int>(std::floor(designSize * static_cast<double>(scale) + 1e-4)));
}

void IGraphics::CreateImage() {
  mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, WindowWidth(), WindowHeight());
  CreateContext();
}

// Gives the current image a fresh context, both for a new image and when ProcessFrame replaces a
// context in error. The new one has an empty path and cairo's default state, so the line record
// and its two flags are reset with it and the font options are set again.
void IGraphics::CreateContext() {
  mCR = cairo_create(mSurface);
  mLines.Clear();
  mPathLinesOnly = true;
  mLinesInCairo = false;
  // Unhinted outlines and metrics: text keeps its shape and width at every scale.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(mCR, options);
  cairo_font_options_destroy(options);
}

void IGraphics::DestroyImage() {
  if (mCR) cairo_destroy(mCR);
  if (mSurface) cairo_surface_destroy(mSurface);
  mCR = nullptr;
  mSurface = nullptr;
}

// ---- Controls ------------------------------------------------------------------------------------------

IControl* IGraphics::Attach(IControl* pControl, int ctrlTag, const char* group, bool first) {
  if (!pControl) return nullptr;
  // Ownership is taken before anything can fail: a control refused for a tag already in use, or
  // one whose hook throws before it is listed, is deleted here. After a null return the caller
  // must not touch the pointer again.
  std::unique_ptr<IControl> owned(pControl);
  if (ctrlTag != kNoTag && GetControlWithTag(ctrlTag)) return nullptr;
  pControl->mGraphics = this;
  pControl->mTag = ctrlTag;
  pControl->mGroup = group ? group : "";
  // These hooks run with the context, tag and group set but before the control is in the list, so
  // a lookup by its own tag finds nothing yet. OnAttached is the first hook that runs with the
  // control listed.
  pControl->OnInit();
  pControl->OnResize();
  pControl->OnRescale();
  // List order is drawing order and HitTest walks it backwards, so the front of the list lies
  // beneath the other controls.
  if (first) {
    mControls.insert(mControls.begin(), std::move(owned));
  } else {
    mControls.push_back(std::move(owned));
  }
  pControl->OnAttached();
  return pControl;
}

IControl* IGraphics::AttachControl(IControl* pControl, int ctrlTag, const char* group) {
  return Attach(pControl, ctrlTag, group, false);
}

IControl* IGraphics::AttachPanelBackground(const IPattern& pattern) {
  auto* panel = new IPanelControl(GetBounds(), pattern);
  panel->SetIgnoreMouse(true);
  mBackground = Attach(panel, kNoTag, "", true);
  return mBackground;
}

IControl* IGraphics::GetControl(int idx) const {
  return idx >= 0 && idx < NControls() ? mControls[idx].get() : nullptr;
}

IControl* IGraphics::GetControlWithTag(int ctrlTag) const {
  if (ctrlTag == kNoTag) return nullptr;
  for (const auto& c : mControls) {
    if (c->GetTag() == ctrlTag) return c.get();
  }
  return nullptr;
}

void IGraphics::ForControlInGroup(const char* group, const IControlFunction& func) const {
  // Controls attached without a group hold an empty one; an empty name is refused so that it does
  // not select them.
  if (!group || *group == '\0') return;
  // By index: the function may attach controls.
  for (size_t i = 0; i < mControls.size(); ++i) {
    if (mControls[i]->GetGroup() == group) func(mControls[i].get());
  }
}

void IGraphics::ForAllControls(const IControlFunction& func) const {
  for (size_t i = 0; i < mControls.size(); ++i) func(mControls[i].get());
}

void IGraphics::SetAllControlsDirty() {
  // Passing false redraws without running the controls' actions.
  ForAllControls([](IControl* c) { c->SetDirty(false); });
}

void IGraphics::Resize(int w, int h, float scale) {
  UILock lock(mDelegate.GetUILock());
  const EditorSizeLimits& limits = mDelegate.GetEditorSizeLimits();
  // A maximum below its minimum is raised to it, because std::clamp needs an ordered range.
  const int maxW = std::max(limits.minWidth, limits.maxWidth);
  const int maxH = std::max(limits.minHeight, limits.maxHeight);
  w = std::clamp(w, limits.minWidth, maxW);
  h = std::clamp(h, limits.minHeight, maxH);
  // Zero, negative, infinite and not-a-number scales keep the present one; the negated comparison
  // is what catches not-a-number.
  if (!(scale > 0.f) || !std::isfinite(scale)) scale = mScale;
  // The window (design size × scale) stays within the limits too; 1.0 always qualifies.
  const float lo =
      std::max(static_cast<float>(limits.minWidth) / w, static_cast<float>(limits.minHeight) / h);
  const float hi = std::min(static_cast<float>(maxW) / w, static_cast<float>(maxH) / h);
  // With w = 800 and width limits of 400 to 1000, lo is 0.5 and hi is 1.25 as far as the width
  // decides, so a requested scale of 2 becomes 1.25 and the window 1000 pixels wide.
  scale = std::min(std::max(scale, lo), hi);
  if (w == mWidth && h == mHeight && scale == mScale) return;

  const bool rescaled = scale != mScale;
  mWidth = w;
  mHeight = h;
  mScale = scale;
  // The cache's key does not include the scale, so images made at the old scale would otherwise
  // match again and be painted at the wrong size.
  ClearFillCache();
  DestroyImage();
  CreateImage();
  if (mBackground) {
    // The rectangles are set directly and not through SetRECT, which would run the background's
    // OnResize here and again in the loop below.
    mBackground->mRECT = GetBounds();
    mBackground->mTargetRECT = GetBounds();
  }
  // The delegate stores the new size before any OnResize runs, so a hook that asks it gets the
  // current numbers.
  mDelegate.EditorResizeFromUI(w, h, scale);
  // The loop goes by index because a hook may attach controls, which can move the vector's
  // storage.
  for (size_t i = 0; i < mControls.size(); ++i) {
    IControl* c = mControls[i].get();
    c->OnResize();
    if (rescaled) c->OnRescale();
    c->SetDirty(false);
  }
}

// ---- Menus and links -----------------------------------------------------------------------------------

IPopupMenu* IGraphics::CreatePopupMenu(IControl& control, IPopupMenu& menu, const IRECT& bounds, int valIdx) {
  UILock lock(mDelegate.GetUILock());
  // Having no presenter counts as a dismissed menu: the control still gets its callback, with
  // null.
  const int chosen = mPopupMenuPresenter ? mPopupMenuPresenter->ShowPopupMenu(menu, bounds) : -1;
  if (chosen < 0) {
    control.OnPopupMenuSelection(nullptr, valIdx);
    return nullptr;
  }
  // The choice is stored first so that the menu's own function, and then the control, can read it
  // from the menu.
  menu.SetChosenItemIdx(chosen);
  if (menu.GetFunction()) menu.GetFunction()(&menu);
  control.OnPopupMenuSelection(&menu, valIdx);
  return &menu;
}

void IGraphics::SetPopupMenuPresenter(std::unique_ptr<PopupMenuPresenter> presenter) {
  mPopupMenuPresenter = std::move(presenter);
}

bool IGraphics::OpenURL(const char* url) {
  return url && *url != '\0' && mURLOpener && mURLOpener->OpenURL(url);
}

void IGraphics::SetURLOpener(std::unique_ptr<URLOpener> opener) { mURLOpener = std::move(opener); }

void IGraphics::GetMouseDownPoint(float& x, float& y) const {
  x = mMouseDownX;
  y = mMouseDownY;
}

// ---- Resources -----------------------------------------------------------------------------------------

namespace {

// An empty folder leaves the file name as it is. Otherwise one slash separates the two: \"res\"
// and \"res/\" both lead to \"res/a.svg\".
std::string ResourcePath(const std::string& folder, const char* fileName) {
  if (folder.empty()) return fileName;
  return folder.back() == '/' ? folder + fileName : folder + "/" + fileName;
}

}  // namespace

bool IGraphics::LoadFont(const char* fontID, const char* fileName) {
  if (!fontID || *fontID == '\0' || !fileName || *fileName == '\0') return false;
  const std::string key = FontKey(fontID);
  // The first file loaded under an id stays; a later call with the same id succeeds without
  // looking at its file name.
  if (mFonts.count(key)) return true;
  cairo_font_face_t* face = LoadFontFile(ResourcePath(mResourceFolder, fileName));
  if (!face) return false;
  mFonts.emplace(key, face);
  // Remembers the first face loaded as the last resort of FindFont.
  if (!mFirstFont) mFirstFont = face;
  return true;
}

// Tries the id itself, then DEFAULT_FONT, then the first face loaded. The result is null only
// while no font has been loaded, and LayoutText then gives up.
cairo_font_face_t* IGraphics::FindFont(const char* fontID) const {
  if (auto it = mFonts.find(fontID); it != mFonts.end()) return it->second;
  if (auto it = mFonts.find(DEFAULT_FONT); it != mFonts.end()) return it->second;
  // Text in some face reads better than no text at all.
  return mFirstFont;
}

// Returns an empty ISVG when the file cannot be parsed or has no positive size. The handle is
// released by hand on the size failure; after that the SVGDocument owns it.
ISVG IGraphics::LoadSVG(const char* fileName, const char* units, float dpi) {
  if (!fileName || *fileName == '\0') return {};
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(ResourcePath(mResourceFolder, fileName).c_str(), &error);
  if (!handle) {
    if (error) g_error_free(error);
    return {};
  }
  // Set before the size is asked for, because lengths in physical units, such as millimetres, turn
  // into pixels through the dpi.
  if (dpi > 0.f) rsvg_handle_set_dpi(handle, dpi);
  double w = 0.0;
  double h = 0.0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
    // Without a width and height of its own the drawing is as big as its view box.
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength width, height;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                         &viewBox);
    if (hasViewBox) {
      w = viewBox.width;
      h = viewBox.height;
    }
  }
  // Written as a negation so that a not-a-number size is refused as well as zero.
  if (!(w > 0.0 && h > 0.0)) {
    g_object_unref(handle);
    return {};
  }
  // Both sides are converted alike: 192 × 96 pixels in \"in\" at 96 dpi are stored as 2 × 1. With
  // no positive dpi the factor is 1.
  const double k = UnitsPerPixel(units, dpi);
  return ISVG(std::make_shared<SVGDocument>(handle), static_cast<float>(w * k), static_cast<float>(h * k));
}

// ---- Input ---------------------------------------------------------------------------------------------

IControl* IGraphics::HitTest(float x, float y) const {
  // Backwards, because the control drawn last lies on top.
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it) {
    IControl* c = it->get();
    // Skipped controls do not block the point; the search goes on to whatever lies under them.
    if (c->IsHidden() || c->IsDisabled() || c->GetIgnoreMouse()) continue;
    if (c->GetTargetRECT().Contains(x, y)) return c;
  }
  return nullptr;
}

void IGraphics::SendMouseDown(IControl* pControl, float x, float y, const IMouseMod& mod, bool dblClick) {
  // The point is recorded even when no control was hit, so GetMouseDownPoint reports the latest
  // press anywhere.
  mMouseDownX = x;
  mMouseDownY = y;
  // Set before the hook runs, and for a double click too, so the drags and the release that follow
  // reach the same control. A press on empty ground stores null, and later drags are then ignored.
  mCapturedControl = pControl;
  if (!pControl) return;
  if (dblClick && !pControl->GetMouseDblAsSingleClick()) {
    pControl->OnMouseDblClick(x, y, mod);
  } else {
    pControl->OnMouseDown(x, y, mod);
  }
}

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod) {
  UILock lock(mDelegate.GetUILock());
  SendMouseDown(HitTest(x, y), x, y, mod, false);
}

void IGraphics::OnMouseDblClick(float x, float y, const IMouseMod& mod) {
  UILock lock(mDelegate.GetUILock());
  SendMouseDown(HitTest(x, y), x, y, mod, true);
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod) {
  UILock lock(mDelegate.GetUILock());
  // The capture is let go before the hook runs, so a drag that arrives while the hook is still
  // busy, for instance with a menu, does not go to this control.
  IControl* c = mCapturedControl;
  mCapturedControl = nullptr;
  if (c) c->OnMouseUp(x, y, mod);
}

void IGraphics::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) {
  UILock lock(mDelegate.GetUILock());
  if (mCapturedControl) mCapturedControl->OnMouseDrag(x, y, dX, dY, mod);
}

void IGraphics::OnMouseOver(float x, float y, const IMouseMod& mod) {
  UILock lock(mDelegate.GetUILock());
  if (!mEnableMouseOver) return;
  IControl* c = HitTest(x, y);
  // The new control is recorded first, then the old one hears that the pointer left, and last the
  // new one hears of its arrival. Moving onto empty ground makes c null and just sends the exit.
  if (c != mMouseOverControl) {
    IControl* previous = mMouseOverControl;
    mMouseOverControl = c;
    if (previous) previous->OnMouseOut();
  }
  // Sent on each move, not only on entry; a control that cares about the difference has to test
  // mMouseIsOver itself.
  if (c) c->OnMouseOver(x, y, mod);
}

void IGraphics::OnMouseOut() {
  UILock lock(mDelegate.GetUILock());
  IControl* previous = mMouseOverControl;
  mMouseOverControl = nullptr;
  if (previous) previous->OnMouseOut();
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float d) {
  UILock lock(mDelegate.GetUILock());
  // The wheel goes to the control under the pointer, even while another one holds the capture.
  if (IControl* c = HitTest(x, y)) c->OnMouseWheel(x, y, mod, d);
}

// ---- Frame ---------------------------------------------------------------------------------------------

bool IGraphics::ProcessFrame() {
  UILock lock(mDelegate.GetUILock());
  // The first pass gathers the areas to redraw in whole pixels; the second draws into them.
  // Gathering first lets the areas merge before anything is drawn.
  mFrameAreas.clear();
  const float s = mScale;
  const IRECT image(0.f, 0.f, static_cast<float>(WindowWidth()), static_cast<float>(WindowHeight()));
  for (const auto& c : mControls) {
    // The flag counts as well: a control whose IsDirty ignores it (one that is dirty while visible, say)
    // still has its area redrawn when hiding it marked it.
    const bool dirty = c->IsDirty();
    if (!dirty && !c->mDirty) continue;
    // Cleared before drawing, so a control that marks itself dirty inside Draw is picked up again
    // by the next frame. A control lying wholly off the image is cleared too, though it adds no
    // area.
    c->ClearDirty();
    IRECT pixels = PixelBounds(c->GetRECT(), s).Intersect(image);
    if (pixels.Empty()) continue;
    // Areas that overlap or touch become one, so a control that meets several of them (a display
    // between a dirty title bar and a dirty slider) is drawn once per frame, not once per area.
    for (auto a = mFrameAreas.begin(); a != mFrameAreas.end();) {
      if (Meets(*a, pixels)) {
        pixels = pixels.Union(*a);
        mFrameAreas.erase(a);
        // The search restarts because the union may reach an area already passed. Take areas 0..10
        // across by 0..10 down and 20..30 by 0..15, and pixels of 5..25 by 12..30: they miss the
        // first and join the second, and the union, 5..30 by 0..30, now meets the first.
        a = mFrameAreas.begin();
      } else {
        ++a;
      }
    }
    mFrameAreas.push_back(pixels);
  }
  // False tells the caller that the image has not changed.
  if (mFrameAreas.empty()) return false;

  for (const IRECT& area : mFrameAreas) {
    const IRECT designArea = area.GetScaled(1.f / s);
    // Opens one area: the clip is set under the identity matrix so that its edges fall on whole
    // pixels, and only then is the design scale applied. The path is cleared first because a
    // leftover one would become part of the clip. It is a lambda because a replacement context
    // must be put into the same state.
    auto enterArea = [&] {
      cairo_save(mCR);
      cairo_identity_matrix(mCR);
      PathClear();
      cairo_rectangle(mCR, area.L, area.T, area.W(), area.H());
      cairo_clip(mCR);
      cairo_scale(mCR, s, s);
    };
    enterArea();
    // Restores whichever context is current when the area ends, also when a control's Draw throws.
    struct AreaEnd {
      // A reference to mCR, not a copy, so the restore pairs with the save made on a replacement
      // context.
      cairo_t*& cr;
      ~AreaEnd() { cairo_restore(cr); }
    } areaEnd{mCR};
    for (size_t i = 0; i < mControls.size(); ++i) {
      IControl* c = mControls[i].get();
      // Clean controls are drawn as well when they meet the area, since those beneath or above a
      // dirty one share its pixels.
      if (c->IsHidden() || !Meets(c->GetRECT(), designArea)) continue;
      const IRECT own = PixelBounds(c->GetRECT(), s).Intersect(area);
      // Meets accepts rectangles that only touch, which may leave no pixel in common.
      if (own.Empty()) continue;
      // cairo_save does not keep the path, so whatever the previous control left is dropped here.
      PathClear();
      {
        CairoSave controlState(mCR);
        // A control draws only within its own rectangle: what it puts beyond it (a trace past full
        // scale, a grid number above its top line) would otherwise be left over a neighbour whenever
        // that neighbour's area is redrawn without it.
        cairo_identity_matrix(mCR);
        cairo_rectangle(mCR, own.L, own.T, own.W(), own.H());
        cairo_clip(mCR);
        cairo_scale(mCR, s, s);
        c->Draw(*this);
      }
      // A degenerate value that reached cairo (a singular matrix, say) disables its context for good;
      // a fresh one keeps the controls after this one, and later frames, drawing.
      if (cairo_status(mCR) != CAIRO_STATUS_SUCCESS) {
        // The saves and the clip vanish with the old context, so the area is entered again to give
        // areaEnd its matching save. The failed control is not drawn again in this area.
        cairo_destroy(mCR);
        CreateContext();
        enterArea();
      }
    }
  }
  PathClear();
  // Completes pending drawing so that the image's pixels can be read directly.
  cairo_surface_flush(mSurface);
  return true;
}

// ---- Paths ---------------------------------------------------------------------------------------------

// While the path holds only lines, they are recorded and reach cairo only when something needs cairo's
// path (a fill, a stroke the thin-stroke path declines, a shape that joins them); from then on, lines
// go to both.

void IGraphics::PathClear() {
  cairo_new_path(mCR);
  mLines.Clear();
  mPathLinesOnly = true;
  mLinesInCairo = false;
}

// There are three states. Plain lines not yet given to cairo go to the record alone; after
// SyncCairoPath they go to both; after BeginCairoShape they go to cairo alone. LineTo follows the
// same rule.
void IGraphics::MoveTo(double x, double y) {
  if (!mPathLinesOnly || mLinesInCairo) cairo_move_to(mCR, x, y);
  if (mPathLinesOnly) mLines.MoveTo(x, y);
}

void IGraphics::LineTo(double x, double y) {
  if (!mPathLinesOnly || mLinesInCairo) cairo_line_to(mCR, x, y);
  if (mPathLinesOnly) mLines.LineTo(x, y);
}

// Brings cairo's path up to date with the record. Calling it again does nothing, so callers need
// not know the state.
void IGraphics::SyncCairoPath() {
  if (!mPathLinesOnly || mLinesInCairo) return;
  // The calls that would have built it directly, under the same matrix: none of the path calls moves it.
  for (int k = 0; k < mLines.NumSubpaths(); ++k) {
    const int begin = mLines.SubpathBegin(k);
    const LinePath::Point& first = mLines.GetPoint(begin);
    cairo_move_to(mCR, first.x, first.y);
    for (int i = begin + 1; i < mLines.SubpathEnd(k); ++i) {
      cairo_line_to(mCR, mLines.GetPoint(i).x, mLines.GetPoint(i).y);
    }
  }
  mLinesInCairo = true;
}

// Call before adding anything but a line. Lines recorded so far are handed to cairo first, then
// the record is dropped, since it can no longer describe the whole path; cairo's copy is the sole
// one until PathClear.
void IGraphics::BeginCairoShape() {
  SyncCairoPath();
  mPathLinesOnly = false;
  mLines.Clear();
}

void IGraphics::PathMoveTo(float x, float y) { MoveTo(x, y); }

void IGraphics::PathLineTo(float x, float y) { LineTo(x, y); }

void IGraphics::PathRect(const IRECT& bounds) {
  BeginCairoShape();
  cairo_rectangle(mCR, bounds.L, bounds.T, bounds.W(), bounds.H());
}

void IGraphics::PathRoundRect(const IRECT& bounds, float cornerRadius) {
  // The radius is held to half the shorter side, so opposite corners cannot overlap: on a 100 × 20
  // rectangle a radius of 30 becomes 10. Absolute values keep the upper bound from going negative
  // for a rectangle with swapped edges.
  const double r = std::clamp(static_cast<double>(cornerRadius), 0.0,
                              0.5 * std::min(std::fabs(bounds.W()), std::fabs(bounds.H())));
  // Also true for a not-a-number radius, which passes through the clamp; both cases draw square
  // corners.
  if (!(r > 0.0)) {
    PathRect(bounds);
    return;
  }
  BeginCairoShape();
  // Without a new subpath cairo would draw a line from the current point to the first arc. The
  // four arcs run clockwise from the top right corner, and cairo adds the straight sides between
  // them itself.
  cairo_new_sub_path(mCR);
  cairo_arc(mCR, bounds.R - r, bounds.T + r, r, -0.5 * kPi, 0.0);
  cairo_arc(mCR, bounds.R - r, bounds.B - r, r, 0.0, 0.5 * kPi);
  cairo_arc(mCR, bounds.L + r, bounds.B - r, r, 0.5 * kPi, kPi);
  cairo_arc(mCR, bounds.L + r, bounds.T + r, r, kPi, 1.5 * kPi);
  cairo_close_path(mCR);
}

void IGraphics::PathCircle(float cx, float cy, float r) {
  // A negative radius is treated as 0 below, as in PathArc.
  BeginCairoShape();
  cairo_new_sub_path(mCR);
  cairo_arc(mCR, cx, cy, std::max(0.f, r), 0.0, 2.0 * kPi);
  cairo_close_path(mCR);
}

void IGraphics::PathArc(float cx, float cy, float r, float a1, float a2, EWinding winding) {
  BeginCairoShape();
  // An angle of 0 becomes -90 degrees for cairo, the top, and 90 becomes 0, the right. Clockwise,
  // cairo raises the end angle by full turns until it is not below the start, so 270 to 90 passes
  // over the top. No new subpath begins, so an existing current point is joined to the arc by a
  // line.
  if (winding == EWinding::CW) {
    cairo_arc(mCR, cx, cy, std::max(0.f, r), ToCairoAngle(a1), ToCairoAngle(a2));
  } else {
    cairo_arc_negative(mCR, cx, cy, std::max(0.f, r), ToCairoAngle(a1), ToCairoAngle(a2));
  }
}

void IGraphics::PathRadialLine(float cx, float cy, float angle, float rMin, float rMax) {
  const double theta = static_cast<double>(angle) * kPi / 180.0;
  // The vertical part is negated because y grows downwards: angle 0 gives (0, -1), straight up,
  // and 90 gives (1, 0), to the right.
  const double sx = std::sin(theta);
  const double sy = -std::cos(theta);
  MoveTo(cx + rMin * sx, cy + rMin * sy);
  LineTo(cx + rMax * sx, cy + rMax * sy);
}

namespace {

// A linear pattern reads its geometry as two end points, a radial one as a centre and a radius.
// The weight is multiplied into the opacity of each stop, so the result already includes the
// blend. The caller owns the returned pattern and must destroy it.
cairo_pattern_t* CreateGradient(const IPattern& pattern, double weight) {
  const auto& g = pattern.GetGeometry();
  cairo_pattern_t* p = pattern.GetType() == EPatternType::Linear
                           ? cairo_pattern_create_linear(g[0], g[1], g[2], g[3])
                           : cairo_pattern_create_radial(g[0], g[1], 0.0, g[0], g[1], std::max(0.f, g[2]));
  for (int i = 0; i < pattern.NStops(); ++i) {
    const IColorStop& stop = pattern.GetStop(i);
    cairo_pattern_add_color_stop_rgba(p, stop.mOffset, Channel(stop.mColor.R), Channel(stop.mColor.G),
                                      Channel(stop.mColor.B), Channel(stop.mColor.A) * weight);
  }
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
  return p;
}

constexpr size_t kMaxCachedFills = 32;
// Larger shapes are filled directly rather than kept.
constexpr long kMaxCachedFillPixels = 256 * 256;

// The current path, in user space, as plain numbers that compare with ==.
std::vector<double> PathKey(cairo_t* cr) {
  // Each element adds its type and then its points, so a move to (1, 2) adds three numbers. The
  // type fixes how many points follow, so equal keys mean equal paths. A failed copy gives an
  // empty key, which FillFromCache treats as not cacheable.
  cairo_path_t* path = cairo_copy_path(cr);
  std::vector<double> key;
  if (path->status == CAIRO_STATUS_SUCCESS) {
    key.reserve(3 * static_cast<size_t>(path->num_data));
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
      const cairo_path_data_t& header = path->data[i];
      key.push_back(header.header.type);
      for (int j = 1; j < header.header.length; ++j) {
        key.push_back(path->data[i + j].point.x);
        key.push_back(path->data[i + j].point.y);
      }
    }
  }
  cairo_path_destroy(path);
  return key;
}

}  // namespace

void IGraphics::ClearFillCache() {
  // The entries hold plain pointers, so their images are released here before the list is emptied.
  for (const CachedFill& c : mFillCache) cairo_surface_destroy(c.image);
  mFillCache.clear();
}

bool IGraphics::FillFromCache(const IPattern& pattern, const IFillOptions& options, float weight) {
  // Only where user space is the frame's plain scaling, so that the image's pixels are the device's.
  cairo_matrix_t m;
  cairo_get_matrix(mCR, &m);
  // A control that has moved, turned or rescaled the context gets an ordinary fill instead. False
  // from this method means that nothing was painted and the path is untouched, so PathFill can
  // carry on.
  if (m.xx != mScale || m.yy != mScale || m.xy != 0.0 || m.yx != 0.0 || m.x0 != 0.0 || m.y0 != 0.0)
    return false;

  std::vector<double> path = PathKey(mCR);
  if (path.empty()) return false;
  // A hit needs the same weight, rule, pattern and exact path. The scale is not compared, because
  // Resize empties the cache when it changes.
  auto it = std::find_if(mFillCache.begin(), mFillCache.end(), [&](const CachedFill& c) {
    return c.weight == weight && c.rule == options.mFillRule && c.pattern == pattern && c.path == path;
  });
  if (it == mFillCache.end()) {
    double ux0, uy0, ux1, uy1;
    cairo_fill_extents(mCR, &ux0, &uy0, &ux1, &uy1);
    // One spare pixel on each side leaves room for antialiased edges. A shape starting at 10 with
    // scale 2 covers pixel 20 onwards, so x0 is 19.
    const int x0 = static_cast<int>(std::floor(ux0 * mScale)) - 1;
    const int y0 = static_cast<int>(std::floor(uy0 * mScale)) - 1;
    const int x1 = static_cast<int>(std::ceil(ux1 * mScale)) + 1;
    const int y1 = static_cast<int>(std::ceil(uy1 * mScale)) + 1;
    // Checked before the image is made, so oversized shapes cost no memory. The product is formed
    // as long to give it more room where long is wider than int.
    if (!(x1 > x0 && y1 > y0) || static_cast<long>(x1 - x0) * (y1 - y0) > kMaxCachedFillPixels) return false;

    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
    cairo_t* cr = cairo_create(image);
    // cairo applies the later call to points first: a point is scaled, then shifted by whole
    // pixels. With scale 2 and x0 = 19, design x = 10 lands at 20 - 19 = 1 in the image.
    cairo_translate(cr, -x0, -y0);
    cairo_scale(cr, mScale, mScale);
    cairo_path_t* shape = cairo_copy_path(mCR);
    cairo_append_path(cr, shape);
    cairo_path_destroy(shape);
    cairo_set_fill_rule(
        cr, options.mFillRule == EFillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_pattern_t* gradient = CreateGradient(pattern, weight);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    cairo_destroy(cr);

    // When full, the entry made longest ago goes, however recently it was used. Its image must be
    // destroyed by hand, since erasing the entry does not do it.
    if (mFillCache.size() >= kMaxCachedFills) {
      cairo_surface_destroy(mFillCache.front().image);
      mFillCache.erase(mFillCache.begin());
    }
    mFillCache.push_back({std::move(path), pattern, weight, options.mFillRule, image, x0, y0});
    // Taken again because push_back may have moved the entries, which leaves the old iterator
    // unusable.
    it = std::prev(mFillCache.end());
  }

  // Painting the image (which is transparent beyond its bounds) leaves the current path alone; whole-pixel
  // offsets keep it a plain copy.
  CairoSave save(mCR);
  // The stored offsets are device pixels, so the scale is taken off for the copy; the clip set by
  // ProcessFrame still applies. CairoSave brings back the matrix and the previous source.
  cairo_identity_matrix(mCR);
  cairo_set_source_surface(mCR, it->image, it->x, it->y);
  cairo_pattern_set_filter(cairo_get_source(mCR), CAIRO_FILTER_NEAREST);
  cairo_paint(mCR);
  return true;
}

void IGraphics::SetSource(const IPattern& pattern, const IBlend* pBlend) {
  const float w = Weight(pBlend);
  if (pattern.GetType() == EPatternType::Solid) {
    const IColor c = pattern.GetSolidColor();
    cairo_set_source_rgba(mCR, Channel(c.R), Channel(c.G), Channel(c.B), Channel(c.A) * w);
    return;
  }
  cairo_pattern_t* p = CreateGradient(pattern, w);
  cairo_set_source(mCR, p);
  // The context holds its own reference to the pattern, so this one can go at once.
  cairo_pattern_destroy(p);
}

void IGraphics::PathFill(const IPattern& pattern, const IFillOptions& options, const IBlend* pBlend) {
  SyncCairoPath();
  cairo_set_fill_rule(
      mCR, options.mFillRule == EFillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  // Radial gradients alone go through the cache; solid and linear fills are drawn directly. The
  // fill rule is set beforehand because cairo_fill_extents, used for the image's size, depends on
  // it.
  if (pattern.GetType() == EPatternType::Radial && FillFromCache(pattern, options, Weight(pBlend))) {
    if (!options.mPreserve) PathClear();
    return;
  }
  SetSource(pattern, pBlend);
  if (options.mPreserve) {
    cairo_fill_preserve(mCR);
  } else {
    cairo_fill(mCR);
    // cairo_fill has emptied cairo's path, but the line record and its flags need resetting as
    // well.
    PathClear();
  }
}

void IGraphics::PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options,
                           const IBlend* pBlend) {
  // Negative and not-a-number widths become 0.
  const double width = thickness > 0.f ? thickness : 0.0;
  const cairo_line_cap_t cap = ToCairo(options.mCapOption);
  const cairo_line_join_t join = ToCairo(options.mJoinOption);
  cairo_set_line_width(mCR, width);
  cairo_set_line_cap(mCR, cap);
  cairo_set_line_join(mCR, join);
  cairo_set_miter_limit(mCR, options.mMiterLimit);

  // cairo rejects negative dashes or all-zero ones by disabling the whole context: draw those solid.
  const IStrokeOptions::DashOptions& dash = options.mDash;
  double dashes[IStrokeOptions::DashOptions::kMaxDashes];
  double total = 0.0;
  bool valid = true;
  // Gathers what the test below needs: dashes of 4 and 2 total 6 and are used, 4 and -1 are not
  // valid, and 0 and 0 total nothing.
  for (int i = 0; i < dash.GetCount(); ++i) {
    dashes[i] = dash.GetArray()[i];
    valid = valid && dashes[i] >= 0.0;
    total += dashes[i];
  }
  if (dash.GetCount() > 0 && valid && total > 0.0) {
    cairo_set_dash(mCR, dashes, dash.GetCount(), dash.GetOffset());
  } else {
    // The dash pattern stays in the context between strokes, so a solid line has to switch off one
    // left by an earlier call.
    cairo_set_dash(mCR, nullptr, 0, 0.0);
  }

  if (pattern.GetType() == EPatternType::Solid) {
    const IColor c = pattern.GetSolidColor();
    const ThinStrokeStyle style{width, cap, join, options.mMiterLimit};
    const double alpha = Channel(c.A) * Weight(pBlend);
    // The record is tried only while it describes the whole path; after a curve has joined, the
    // attempt goes straight to cairo's path.
    bool drawn = mPathLinesOnly &&
                 StrokeThinLines(mCR, mLines, Channel(c.R), Channel(c.G), Channel(c.B), alpha, style);
    if (!drawn) {
      // What the lines decline may still suit the rasteriser through cairo's path, as it always did.
      SyncCairoPath();
      drawn = StrokeThinPath(mCR, Channel(c.R), Channel(c.G), Channel(c.B), alpha, style);
    }
    if (drawn) {
      if (!options.mPreserve) PathClear();
      return;
    }
  }
  // Reached by gradients and by solid strokes that both thin-stroke functions declined; cairo then
  // strokes the path itself.
  SyncCairoPath();
  SetSource(pattern, pBlend);
  if (options.mPreserve) {
    cairo_stroke_preserve(mCR);
  } else {
    cairo_stroke(mCR);
    PathClear();
  }
}

// ---- Shapes --------------------------------------------------------------------------------------------

void IGraphics::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* pBlend,
                         float thickness) {
  // Like the other shape calls below, this starts by dropping the current path, so a path the
  // caller was building is lost.
  PathClear();
  PathMoveTo(x1, y1);
  PathLineTo(x2, y2);
  PathStroke(color, thickness, IStrokeOptions(), pBlend);
}

void IGraphics::DrawRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend, float thickness) {
  PathClear();
  PathRect(bounds);
  // The stroke is centred on the edge: a thickness of 2 puts 1 unit outside bounds and 1 inside.
  PathStroke(color, thickness, IStrokeOptions(), pBlend);
}

void IGraphics::FillRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend) {
  PathClear();
  PathRect(bounds);
  PathFill(color, IFillOptions(), pBlend);
}

void IGraphics::DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius,
                              const IBlend* pBlend, float thickness) {
  PathClear();
  PathRoundRect(bounds, cornerRadius);
  PathStroke(color, thickness, IStrokeOptions(), pBlend);
}

void IGraphics::FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius,
                              const IBlend* pBlend) {
  PathClear();
  PathRoundRect(bounds, cornerRadius);
  PathFill(color, IFillOptions(), pBlend);
}

void IGraphics::DrawCircle(const IColor& color, float cx, float cy, float r, const IBlend* pBlend,
                           float thickness) {
  PathClear();
  PathCircle(cx, cy, r);
  PathStroke(color, thickness, IStrokeOptions(), pBlend);
}

void IGraphics::FillCircle(const IColor& color, float cx, float cy, float r, const IBlend* pBlend) {
  PathClear();
  PathCircle(cx, cy, r);
  PathFill(color, IFillOptions(), pBlend);
}

void IGraphics::DrawArc(const IColor& color, float cx, float cy, float r, float a1, float a2,
                        const IBlend* pBlend, float thickness) {
  // Needed here above all, because an arc is joined by a line to any current point left behind.
  PathClear();
  PathArc(cx, cy, r, a1, a2);
  PathStroke(color, thickness, IStrokeOptions(), pBlend);
}

// ---- Text ----------------------------------------------------------------------------------------------

bool IGraphics::LayoutText(const IText& text, const char* str, const IRECT& bounds,
                           TextLayout& layout) const {
  // Refuses empty text and unusable sizes before touching the context. Past this point the font
  // face and size of mCR are changed, so both callers hold a CairoSave around the call.
  if (!str || *str == '\0' || !(text.mSize > 0.f) || !std::isfinite(text.mSize)) return false;
  cairo_font_face_t* face = FindFont(text.mFont);
  if (!face) return false;
  cairo_set_font_face(mCR, face);
  cairo_set_font_size(mCR, text.mSize);
  cairo_font_extents_t font;
  cairo_font_extents(mCR, &font);
  // A text style's size is the height of the font's line box, ascent plus descent, not its em square:
  // a text then fits a rectangle as tall as its size, whatever the face's proportions.
  if (font.ascent + font.descent > 0.0) {
    cairo_set_font_size(mCR, text.mSize * text.mSize / (font.ascent + font.descent));
    cairo_font_extents(mCR, &font);
  }
  cairo_text_extents_t extents;
  cairo_text_extents(mCR, str, &extents);

  // The width is the advance, the distance to where the next text would start, not the extent of
  // the ink.
  const float w = static_cast<float>(extents.x_advance);
  const float h = static_cast<float>(font.ascent + font.descent);
  float l = bounds.L;
  // Text wider than its bounds sticks out equally on both sides: a width of 120 centred in 0..100
  // starts at -10. Nothing is shortened or wrapped.
  if (text.mAlign == EAlign::Center) l = bounds.MW() - 0.5f * w;
  if (text.mAlign == EAlign::Far) l = bounds.R - w;
  float t = bounds.T;
  if (text.mVAlign == EVAlign::Middle) t = bounds.MH() - 0.5f * h;
  if (text.mVAlign == EVAlign::Bottom) t = bounds.B - h;
  layout.box = IRECT(l, t, l + w, t + h);
  layout.ascent = font.ascent;
  return true;
}

float IGraphics::MeasureText(const IText& text, const char* str, IRECT& bounds) const {
  CairoSave save(mCR);
  TextLayout layout;
  // On failure bounds keeps the caller's values and the width is 0; on success it is replaced by
  // the line box, aligned within the old bounds.
  if (!LayoutText(text, str, bounds, layout)) return 0.f;
  bounds = layout.box;
  return layout.box.W();
}

void IGraphics::DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* pBlend) {
  CairoSave save(mCR);
  TextLayout layout;
  if (!LayoutText(text, str, bounds, layout)) return;
  const IRECT& box = layout.box;
  // Glyphs may reach a little past their box; a rotated text is not worth testing.
  const bool rotated = text.mAngle != 0.f && std::isfinite(text.mAngle);
  // The margin is a full text size on each side, so text is skipped only when it lies well clear
  // of the area being redrawn.
  if (!rotated && OutsideClip(mCR, box.GetPadded(text.mSize))) return;
  PathClear();
  if (rotated) {
    // Turns the text about the centre of its box: the centre is moved to the origin, rotated there
    // and moved back, with the calls in reverse order because cairo applies the last one first.
    cairo_translate(mCR, box.MW(), box.MH());
    cairo_rotate(mCR, static_cast<double>(text.mAngle) * kPi / 180.0);
    cairo_translate(mCR, -box.MW(), -box.MH());
  }
  const IColor& c = text.mFGColor;
  cairo_set_source_rgba(mCR, Channel(c.R), Channel(c.G), Channel(c.B), Channel(c.A) * Weight(pBlend));
  // cairo places text by its baseline, so the start is the top of the box plus the ascent.
  cairo_move_to(mCR, box.L, box.T + layout.ascent);
  cairo_show_text(mCR, str);
  // cairo_show_text leaves the current point after the last glyph; clearing it keeps the next
  // shape from starting there.
  PathClear();
}

// ---- SVG -----------------------------------------------------------------------------------------------

void IGraphics::DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* pBlend) {
  if (!svg.IsValid() || !(svg.W() > 0.f) || !(svg.H() > 0.f)) return;
  // The smaller ratio fits the whole drawing without distortion. A 100 × 50 drawing in a 200 × 200
  // rectangle gets min(2, 4) = 2 and covers 200 × 100, placed at the top left corner and not
  // centred.
  const double s = std::min(bounds.W() / svg.W(), bounds.H() / svg.H());
  const double w = Weight(pBlend);
  // Swapped or empty bounds give a scale that is not positive, and a weight of 0 would show
  // nothing; both end here.
  if (!(s > 0.0) || !std::isfinite(s) || w <= 0.0) return;
  const RsvgRectangle viewport{bounds.L, bounds.T, svg.W() * s, svg.H() * s};
  const IRECT target(bounds.L, bounds.T, static_cast<float>(bounds.L + viewport.width),
                     static_cast<float>(bounds.T + viewport.height));
  if (OutsideClip(mCR, target)) return;

  CairoSave save(mCR);
  PathClear();
  // A partial weight must fade the finished picture as a whole. Drawing into a group first keeps
  // overlapping shapes from showing through each other; at full weight the extra layer is left
  // out.
  if (w < 1.0) cairo_push_group(mCR);
  rsvg_handle_render_document(svg.mDocument->Handle(), mCR, &viewport, nullptr);
  if (w < 1.0) {
    cairo_pop_group_to_source(mCR);
    cairo_paint_with_alpha(mCR, w);
  }
  // CairoSave does not restore the path, so anything the renderer left in it is removed here.
  PathClear();
}

}  // namespace iplug::igraphics
