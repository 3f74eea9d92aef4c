#pragma once
// The bridge between a plug-in and its editor: the plug-in stores its make-graphics and layout functions
// here, gives the editor's size limits and resizes the host's window; the delegate owns the graphics
// context while the window exists and keeps the editor's size and scale between openings. It also holds
// the UI lock, the one recursive mutex that the frame, input, resizing and opening and closing the window
// take, and that a plug-in takes around work from other threads that must not overlap them.

#include <functional>
#include <memory>
#include <mutex>

namespace iplug::igraphics {

class IGraphics;

// In pixels of the window as well as design units (Resize keeps both within them). The defaults only keep
// the image to a size cairo can hold.
struct EditorSizeLimits {
  int minWidth = 1;
  int maxWidth = 8192;
  int minHeight = 1;
  int maxHeight = 8192;
};

class IGEditorDelegate {
 public:
  IGEditorDelegate();
  virtual ~IGEditorDelegate();
  IGEditorDelegate(const IGEditorDelegate&) = delete;
  IGEditorDelegate& operator=(const IGEditorDelegate&) = delete;

  // Returns a new graphics context (the delegate owns it).
  std::function<IGraphics*()> mMakeGraphicsFunc;
  // Attaches the editor's controls to a new context.
  std::function<void(IGraphics* pGraphics)> mLayoutFunc;

  // The graphics context, non-null exactly while the editor window exists. [main thread]
  IGraphics* GetUI() const { return mGraphics.get(); }
  // Opens the editor under the UI lock: when no context exists, makes one, re-applies the size and scale
  // the editor last had, shows it in its native window (attachWindow, when given: false ends the opening
  // and deletes the context again), runs the layout function and then OnUIOpen. Returns the context (null
  // without a make-graphics function or a window). [main thread]
  IGraphics* OpenUI(const std::function<bool(IGraphics& graphics)>& attachWindow = nullptr);
  // Closes the editor under the UI lock: OnUIClose, then the context and all its controls are deleted (also
  // when OnUIClose throws, which is then passed on); the size and scale are kept. [main thread]
  void CloseUI();
  // Run after the layout when the window opens. [main thread]
  virtual void OnUIOpen() {}
  // Run before the context is deleted. [main thread]
  virtual void OnUIClose() {}

  void SetEditorSizeLimits(const EditorSizeLimits& limits) { mLimits = limits; }
  const EditorSizeLimits& GetEditorSizeLimits() const { return mLimits; }

  // Called by IGraphics::Resize when the design size or scale changed: keeps them for the next opening and
  // asks the host for a window of their product in whole pixels (ResizeHostWindow). [main thread]
  void EditorResizeFromUI(int width, int height, float scale);
  // The size and scale the editor last had (0 × 0 at 1.0 before the first resize).
  int GetEditorWidth() const { return mEditorWidth; }
  int GetEditorHeight() const { return mEditorHeight; }
  float GetEditorScale() const { return mEditorScale; }

  // The UI lock. [any thread]
  std::recursive_mutex& GetUILock() { return mUILock; }

 protected:
  // Asks the host to give the editor window widthPixels × heightPixels; may come while the window opens,
  // before a native view exists. The default does nothing. [main thread]
  virtual void ResizeHostWindow(int widthPixels, int heightPixels);

 private:
  std::recursive_mutex mUILock;
  std::unique_ptr<IGraphics> mGraphics;
  EditorSizeLimits mLimits;
  int mEditorWidth = 0;
  int mEditorHeight = 0;
  float mEditorScale = 1.f;
};

}  // namespace iplug::igraphics
