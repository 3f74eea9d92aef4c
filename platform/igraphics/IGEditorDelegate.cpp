/*
 * Creates and deletes the editor's graphics context under the UI lock, and keeps its size and
 * scale so that the next opening can restore them.
 */
#include "platform/igraphics/IGEditorDelegate.h"

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

IGEditorDelegate::IGEditorDelegate() = default;

IGEditorDelegate::~IGEditorDelegate() = default;

IGraphics* IGEditorDelegate::OpenUI(const std::function<bool(IGraphics& graphics)>& attachWindow) {
  std::lock_guard<std::recursive_mutex> lock(mUILock);
  if (mGraphics) return mGraphics.get();
  if (!mMakeGraphicsFunc) return nullptr;
  mGraphics.reset(mMakeGraphicsFunc());
  if (!mGraphics) return nullptr;
  // Comes before attachWindow, so the window is made for a context that already has its final
  // size; at the first opening the stored size is 0 × 0 and the context keeps the one it was built
  // with.
  if (mEditorWidth > 0 && mEditorHeight > 0) mGraphics->Resize(mEditorWidth, mEditorHeight, mEditorScale);
  if (attachWindow && !attachWindow(*mGraphics)) {
    mGraphics.reset();
    return nullptr;
  }
  if (mLayoutFunc) mLayoutFunc(mGraphics.get());
  OnUIOpen();
  return mGraphics.get();
}

void IGEditorDelegate::CloseUI() {
  std::lock_guard<std::recursive_mutex> lock(mUILock);
  if (!mGraphics) return;
  try {
    OnUIClose();
  } catch (...) {
    // The window goes all the same: an editor half closed could never open again.
    mGraphics.reset();
    throw;
  }
  mGraphics.reset();
}

void IGEditorDelegate::EditorResizeFromUI(int width, int height, float scale) {
  mEditorWidth = width;
  mEditorHeight = height;
  mEditorScale = scale;
  // Design size becomes whole pixels here: 1000 × 600 at 0.5 asks for 500 × 300.
  ResizeHostWindow(IGraphics::PixelSize(width, scale), IGraphics::PixelSize(height, scale));
}

void IGEditorDelegate::ResizeHostWindow(int, int) {}

}  // namespace iplug::igraphics
