#pragma once
// The graphics context of one editor window: it owns the attached controls, runs the frame pass and the
// mouse dispatch, presents popup menus and opens links, and draws through cairo into an image of its
// design size × scale (design units everywhere; the whole frame is scaled). IGraphicsLinux is the concrete
// context; an IGEditorDelegate owns it while the window exists.
//
// Threads: everything runs on the main thread. The entry points of the window system and the host
// (ProcessFrame, the OnMouse… events, Resize) take the delegate's UI lock (a recursive mutex), so a plug-in
// that takes the same lock on another thread never overlaps a frame, an input event or a resize.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/igraphics/IBlend.h"
#include "platform/igraphics/IColor.h"
#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IMouseMod.h"
#include "platform/igraphics/IPathOptions.h"
#include "platform/igraphics/IPattern.h"
#include "platform/igraphics/IPopupMenu.h"
#include "platform/igraphics/IRECT.h"
#include "platform/igraphics/ISVG.h"
#include "platform/igraphics/IText.h"
#include "platform/igraphics/LinePath.h"
#include "platform/igraphics/PopupMenuPresenter.h"
#include "platform/igraphics/URLOpener.h"

struct _cairo;
struct _cairo_surface;
struct _cairo_font_face;

namespace iplug::igraphics {

class IGEditorDelegate;

using IControlFunction = std::function<void(IControl* pControl)>;

class IGraphics {
 public:
  virtual ~IGraphics();
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  IGEditorDelegate& GetDelegate() const { return mDelegate; }
  // Design size.
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  IRECT GetBounds() const { return {0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight)}; }
  float GetDrawScale() const { return mScale; }
  int FPS() const { return mFPS; }
  // The image in pixels: design size × scale, rounded down so that the design covers every pixel.
  int WindowWidth() const { return PixelSize(mWidth, mScale); }
  int WindowHeight() const { return PixelSize(mHeight, mScale); }
  static int PixelSize(int designSize, float scale);

  // ---- Controls -------------------------------------------------------------------------------------

  // Takes ownership of pControl in every case. A tag already in use refuses it: the control is deleted and
  // null returned. Otherwise: graphics, tag and group set, OnInit, OnResize, OnRescale, appended to the
  // list (list order is drawing order; later controls lie on top for clicks), OnAttached; returns it.
  IControl* AttachControl(IControl* pControl, int ctrlTag = kNoTag, const char* group = "");
  // A panel of the whole design size filled with pattern, put first in the list; it lets clicks through.
  IControl* AttachPanelBackground(const IPattern& pattern);
  int NControls() const { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int idx) const;
  // The control with this tag, or null.
  IControl* GetControlWithTag(int ctrlTag) const;
  // Runs func on every control whose group is exactly `group`, in list order; the empty group matches none.
  void ForControlInGroup(const char* group, const IControlFunction& func) const;
  void ForAllControls(const IControlFunction& func) const;
  // Controls get OnMouseOver and OnMouseOut only while this is on (off at construction).
  void EnableMouseOver(bool enable) { mEnableMouseOver = enable; }
  bool MouseOverEnabled() const { return mEnableMouseOver; }
  void SetAllControlsDirty();

  // Sets the design size and scale within the delegate's limits (the design size clamped into them, then
  // the scale clamped so that the window also stays within them; a scale that is not a positive number
  // keeps the current one). When anything changed: the image is rebuilt, the delegate tells the host
  // window, every control gets OnResize (and OnRescale when the scale changed) and SetDirty(false).
  // Not from a control's Draw, which draws into the image being replaced. [main thread]
  void Resize(int w, int h, float scale);

  // ---- Menus and links ------------------------------------------------------------------------------

  // Modal: the presenter shows menu at bounds and waits. On a choice the menu's chosen index is set, its
  // function runs, then control.OnPopupMenuSelection(&menu, valIdx); on dismissal (or without a presenter)
  // control.OnPopupMenuSelection(nullptr, valIdx). All of this before it returns; returns the menu when an
  // item was chosen, else null.
  IPopupMenu* CreatePopupMenu(IControl& control, IPopupMenu& menu, const IRECT& bounds, int valIdx = 0);
  void SetPopupMenuPresenter(std::unique_ptr<PopupMenuPresenter> presenter);
  // Through the URL opener (XdgURLOpener unless replaced); returns whether it could be started.
  bool OpenURL(const char* url);
  void SetURLOpener(std::unique_ptr<URLOpener> opener);
  // The point of the last mouse down (or double click), design units; (0, 0) before the first.
  void GetMouseDownPoint(float& x, float& y) const;

  // ---- Resources ------------------------------------------------------------------------------------

  // The folder LoadFont and LoadSVG read from (a plug-in sets its bundle's Contents/Resources).
  void SetResourceFolder(const std::string& folder) { mResourceFolder = folder; }
  const std::string& GetResourceFolder() const { return mResourceFolder; }
  // Loads a TrueType or OpenType file of the resource folder through FreeType and names it fontID (a
  // loaded id is kept as it is); returns whether the id is now usable. A text style naming an id that is
  // not loaded draws in DEFAULT_FONT, or in the first face loaded when that is not loaded either; only a
  // context without any font draws no text.
  bool LoadFont(const char* fontID, const char* fileName);
  // Loads an SVG file of the resource folder through librsvg; its size is taken in `units` ("px", "pt",
  // "pc", "mm", "cm" or "in"; anything else counts as "px") at `dpi`. An invalid ISVG when it fails.
  ISVG LoadSVG(const char* fileName, const char* units = "px", float dpi = 72.f);
  // The cairo face loaded as fontID, else the one loaded as DEFAULT_FONT, else null: for what the window
  // system draws itself (menus) in the editor's fonts.
  _cairo_font_face* GetFontFace(const char* fontID) const { return FindFont(fontID); }

  // ---- Input from the window system, in design units; each takes the UI lock [main thread] ---------

  // Records the point, finds the topmost visible, enabled control that takes the mouse and whose
  // mTargetRECT holds it, and sends it OnMouseDown; that control gets the drags and the up.
  void OnMouseDown(float x, float y, const IMouseMod& mod);
  // Sends OnMouseUp to the control that took the down, wherever the pointer is, and releases it.
  void OnMouseUp(float x, float y, const IMouseMod& mod);
  // Sends OnMouseDrag to the control that took the down, wherever the pointer is.
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  // The second press of a double click: OnMouseDown to the control hit when its mDblAsSingleClick is set,
  // else OnMouseDblClick; either way it takes the drags and the up.
  void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  // The pointer moved with no button held: mouse-over entry and exit (only while mouse-over is enabled).
  void OnMouseOver(float x, float y, const IMouseMod& mod);
  // The pointer left the window.
  void OnMouseOut();
  // Sends OnMouseWheel to the control under the pointer.
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d);

  // ---- Frame ----------------------------------------------------------------------------------------

  // One frame: asks every control IsDirty (a set dirty flag counts too; flags are cleared). Each dirty
  // control's mRECT grown by 0.75 and rounded outward to whole pixels is an area; every visible control
  // that meets an area is drawn there in list order, clipped to it. Returns whether anything was drawn.
  // Takes the UI lock. [main thread]
  bool ProcessFrame();
  // The pixel areas the last ProcessFrame drew (for a window that copies only what changed).
  const std::vector<IRECT>& GetFrameAreas() const { return mFrameAreas; }

  // ---- Drawing, in design units; angles in degrees clockwise from twelve o'clock (past 360 allowed).
  // A blend's weight multiplies the opacity of what the call draws. Draw… and Fill… calls replace the
  // current path; the path calls build it, and PathFill and PathStroke consume it unless told to keep it.

  void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* pBlend = nullptr,
                float thickness = 1.f);
  void DrawRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr,
                float thickness = 1.f);
  void FillRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr);
  void DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius = 5.f,
                     const IBlend* pBlend = nullptr, float thickness = 1.f);
  void FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius = 5.f,
                     const IBlend* pBlend = nullptr);
  void DrawCircle(const IColor& color, float cx, float cy, float r, const IBlend* pBlend = nullptr,
                  float thickness = 1.f);
  void FillCircle(const IColor& color, float cx, float cy, float r, const IBlend* pBlend = nullptr);
  void DrawArc(const IColor& color, float cx, float cy, float r, float a1, float a2,
               const IBlend* pBlend = nullptr, float thickness = 1.f);

  void PathClear();
  void PathMoveTo(float x, float y);
  // Without a current point it starts a sub-path there.
  void PathLineTo(float x, float y);
  // Closed sub-paths of their own.
  void PathRect(const IRECT& bounds);
  // The radius is limited to half the shorter side.
  void PathRoundRect(const IRECT& bounds, float cornerRadius);
  void PathCircle(float cx, float cy, float r);
  // From a1 to a2 (clockwise for EWinding::CW); joined by a line to the current point, if there is one.
  void PathArc(float cx, float cy, float r, float a1, float a2, EWinding winding = EWinding::CW);
  // A sub-path along the ray at `angle` from radius rMin to radius rMax.
  void PathRadialLine(float cx, float cy, float angle, float rMin, float rMax);
  void PathFill(const IPattern& pattern, const IFillOptions& options = IFillOptions(),
                const IBlend* pBlend = nullptr);
  void PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options = IStrokeOptions(),
                  const IBlend* pBlend = nullptr);

  // Draws str (UTF-8) aligned in bounds as the style says, from the font's metrics: its box is the text's
  // advance wide and the font's ascent plus descent high, the face being scaled so that this height is
  // the style's size; an empty or null str draws nothing.
  void DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* pBlend = nullptr);
  // Sets bounds to str's box aligned in bounds (as DrawText places it) and returns its width; an empty or
  // null str leaves bounds as it is and returns 0.
  float MeasureText(const IText& text, const char* str, IRECT& bounds) const;
  // Scaled by the lesser of bounds' width and height ratios to the drawing's size, from bounds' top-left.
  void DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* pBlend = nullptr);

 protected:
  IGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale);

  // The image the context draws into (ARGB32, premultiplied); replaced by Resize.
  _cairo_surface* GetImageSurface() const { return mSurface; }

 private:
  struct TextLayout;

  void CreateImage();
  void CreateContext();
  void DestroyImage();
  IControl* Attach(IControl* pControl, int ctrlTag, const char* group, bool first);
  IControl* HitTest(float x, float y) const;
  void SendMouseDown(IControl* pControl, float x, float y, const IMouseMod& mod, bool dblClick);
  _cairo_font_face* FindFont(const char* fontID) const;
  bool LayoutText(const IText& text, const char* str, const IRECT& bounds, TextLayout& layout) const;
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  // Hands recorded lines to cairo's path, if they are not there yet.
  void SyncCairoPath();
  // Before a path call that only cairo's path can take: the path is cairo's from then on.
  void BeginCairoShape();
  void SetSource(const IPattern& pattern, const IBlend* pBlend);
  bool FillFromCache(const IPattern& pattern, const IFillOptions& options, float weight);
  void ClearFillCache();

  IGEditorDelegate& mDelegate;
  int mWidth;
  int mHeight;
  int mFPS;
  float mScale;
  _cairo_surface* mSurface = nullptr;
  _cairo* mCR = nullptr;
  // The current path while it holds nothing but lines (mPathLinesOnly); cairo's path holds them too only
  // once mLinesInCairo is set. Otherwise cairo's path is the current path.
  LinePath mLines;
  bool mPathLinesOnly = true;
  bool mLinesInCairo = false;

  std::vector<std::unique_ptr<IControl>> mControls;
  IControl* mBackground = nullptr;
  IControl* mCapturedControl = nullptr;
  IControl* mMouseOverControl = nullptr;
  bool mEnableMouseOver = false;
  float mMouseDownX = 0.f;
  float mMouseDownY = 0.f;
  std::vector<IRECT> mFrameAreas;

  std::unique_ptr<PopupMenuPresenter> mPopupMenuPresenter;
  std::unique_ptr<URLOpener> mURLOpener;

  std::string mResourceFolder;
  std::unordered_map<std::string, _cairo_font_face*> mFonts;
  _cairo_font_face* mFirstFont = nullptr;  // one of mFonts

  // Shapes filled with a radial gradient, kept as images at the current scale: filling with a gradient
  // costs cairo several times a plain fill, and the controls keep drawing the same few glows.
  struct CachedFill {
    std::vector<double> path;
    IPattern pattern;
    float weight;
    EFillRule rule;
    _cairo_surface* image;
    int x;
    int y;
  };
  std::vector<CachedFill> mFillCache;
};

}  // namespace iplug::igraphics
