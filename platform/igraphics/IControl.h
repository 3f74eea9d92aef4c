#pragma once
// The base of every control: a drawing rectangle, a hit rectangle, values in 0..1, an action, a dirty flag
// and the mouse hooks that IGraphics calls. Once attached, the graphics context owns the control.
// Every operation runs on the main thread (under the delegate's UI lock when the context calls it).

#include <functional>
#include <string>
#include <vector>

#include "platform/igraphics/IBlend.h"
#include "platform/igraphics/IMouseMod.h"
#include "platform/igraphics/IRECT.h"

namespace iplug::igraphics {

class IGraphics;
class IPopupMenu;
class IControl;

using IActionFunction = std::function<void(IControl* pCaller)>;

inline constexpr int kNoParameter = -1;
inline constexpr int kNoTag = -1;
// For SetDirty: every value of the control.
inline constexpr int kNoValIdx = -1;

class IControl {
 public:
  // mRECT = mTargetRECT = bounds; one value, 0; dirty, so the first frame draws it.
  explicit IControl(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr);
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // Draws the control in design units; the context has clipped to the area being redrawn.
  virtual void Draw(IGraphics& g) = 0;

  // Values: not clamped here (SetDirty clamps).
  double GetValue(int valIdx = 0) const;
  virtual void SetValue(double value, int valIdx = 0);
  int NVals() const { return static_cast<int>(mValues.size()); }
  // The parameter the control was built for; this layer binds none, every value lives in the control.
  int GetParamIdx() const { return mParamIdx; }

  // Clamps every value (or the one at valIdx) to 0..1 through SetValue (not-a-number becomes 0), marks the
  // control dirty and, when triggerAction is set, runs the action before returning.
  virtual void SetDirty(bool triggerAction = true, int valIdx = kNoValIdx);
  // Asked by the context on every frame; the default reports the dirty flag.
  virtual bool IsDirty() { return mDirty; }
  // Run by the context after it has taken the control's rectangle into the frame.
  void ClearDirty() { mDirty = false; }

  const IRECT& GetRECT() const { return mRECT; }
  const IRECT& GetTargetRECT() const { return mTargetRECT; }
  // mRECT = bounds, mMouseIsOver cleared, then OnResize.
  void SetRECT(const IRECT& bounds);
  void SetTargetRECT(const IRECT& bounds) { mTargetRECT = bounds; }

  // Hooks of attachment and resizing; AttachControl runs OnInit, OnResize, OnRescale, appends the control,
  // then OnAttached. Resize runs OnResize (and OnRescale when the scale changed) on every control.
  virtual void OnInit() {}
  virtual void OnResize() {}
  virtual void OnRescale() {}
  virtual void OnAttached() {}

  // Mouse hooks, in design units. Down goes to the topmost visible, enabled control whose mTargetRECT holds
  // the point; drag and up go to the control that took the down, wherever the pointer is.
  virtual void OnMouseDown(float x, float y, const IMouseMod& mod);
  virtual void OnMouseUp(float x, float y, const IMouseMod& mod);
  virtual void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  // Sent in place of the second down of a double click unless mDblAsSingleClick is set. The default sets
  // the value to its default (unchanged: no parameter is bound) and runs the action (SetDirty(true)).
  virtual void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  virtual void OnMouseWheel(float x, float y, const IMouseMod& mod, float d);
  // After IGraphics::EnableMouseOver: the default sets mMouseIsOver on entry and clears it on exit,
  // redrawing when it changes.
  virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
  virtual void OnMouseOut();
  // The outcome of IGraphics::CreatePopupMenu for this control: the menu when an item was chosen, null
  // when the menu was dismissed.
  virtual void OnPopupMenuSelection(IPopupMenu* pSelectedMenu, int valIdx);

  // A hidden control is neither drawn nor hit; hiding or showing redraws its area.
  virtual void Hide(bool hide);
  bool IsHidden() const { return mHide; }
  // A disabled control takes no mouse input and its mBlend weight is kDisabledBlendWeight (drawing that
  // passes &mBlend shows it greyed).
  virtual void SetDisabled(bool disable);
  bool IsDisabled() const { return mDisabled; }
  // A control that ignores the mouse lets clicks through to what lies under it.
  void SetIgnoreMouse(bool ignore) { mIgnoreMouse = ignore; }
  bool GetIgnoreMouse() const { return mIgnoreMouse; }

  bool GetMouseIsOver() const { return mMouseIsOver; }
  bool GetMouseDblAsSingleClick() const { return mDblAsSingleClick; }
  const IBlend& GetBlend() const { return mBlend; }

  void SetActionFunction(IActionFunction actionFunc) { mActionFunc = std::move(actionFunc); }
  const IActionFunction& GetActionFunction() const { return mActionFunc; }

  int GetTag() const { return mTag; }
  const std::string& GetGroup() const { return mGroup; }
  // The context the control is attached to; null before AttachControl.
  IGraphics* GetUI() const { return mGraphics; }

 protected:
  IRECT mRECT;
  IRECT mTargetRECT;
  IBlend mBlend;
  bool mMouseIsOver = false;
  bool mDblAsSingleClick = false;
  bool mDirty = true;

 private:
  friend class IGraphics;

  IGraphics* mGraphics = nullptr;
  int mTag = kNoTag;
  std::string mGroup;
  int mParamIdx;
  std::vector<double> mValues;
  IActionFunction mActionFunc;
  bool mHide = false;
  bool mDisabled = false;
  bool mIgnoreMouse = false;
};

}  // namespace iplug::igraphics
