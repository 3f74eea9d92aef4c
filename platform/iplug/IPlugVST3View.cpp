#include "platform/iplug/IPlugVST3View.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/igraphics/IGraphicsLinux.h"
#include "platform/igraphics/X11Window.h"
#include "platform/iplug/Guarded.h"
#include "platform/iplug/IPlugVST3.h"
#include "platform/vst3/QueryInterface.h"

namespace iplug {

using namespace Steinberg;

namespace {

using UILock = std::lock_guard<std::recursive_mutex>;

}  // namespace

IPlugVST3View::IPlugVST3View(IPlugVST3& plugin) : mPlugin(plugin) {
  mPlugin.addRef();
  const int w = mPlugin.GetEditorWidth();
  const int h = mPlugin.GetEditorHeight();
  if (w > 0 && h > 0) {
    mSize = {0, 0, igraphics::IGraphics::PixelSize(w, mPlugin.GetEditorScale()),
             igraphics::IGraphics::PixelSize(h, mPlugin.GetEditorScale())};
  } else {
    mSize = {0, 0, std::max(1, mPlugin.GetConfig().plugWidth), std::max(1, mPlugin.GetConfig().plugHeight)};
  }
}

IPlugVST3View::~IPlugVST3View() {
  // A host that releases the view without removing it first; Detach also lets go of a run loop that
  // setFrame took for an attached that never came.
  guarded([&] {
    Detach();
    return kResultOk;
  });
  if (mFrame) mFrame->release();
  mPlugin.release();
}

tresult IPlugVST3View::queryInterface(const TUID iid, void** obj) {
  return queryInterfaceOf<Expose<FUnknown, IPlugView>, Expose<IPlugView>, Expose<Linux::IEventHandler>,
                          Expose<Linux::ITimerHandler>>(this, iid, obj);
}

uint32 IPlugVST3View::addRef() { return mRefs.addRef(); }

uint32 IPlugVST3View::release() {
  const uint32 count = mRefs.release();
  if (count == 0) delete this;
  return count;
}

igraphics::X11Window* IPlugVST3View::Window() const {
  if (!mAttached) return nullptr;
  auto* graphics = static_cast<igraphics::IGraphicsLinux*>(mPlugin.GetUI());
  return graphics ? graphics->GetWindow() : nullptr;
}

tresult IPlugVST3View::isPlatformTypeSupported(FIDString type) {
  return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

void IPlugVST3View::UseRunLoopOf(IPlugFrame* frame) {
  if (mRunLoop) std::exchange(mRunLoop, nullptr)->release();
  void* runLoop = nullptr;
  if (frame && frame->queryInterface(Linux::IRunLoop::iid, &runLoop) == kResultOk && runLoop)
    mRunLoop = static_cast<Linux::IRunLoop*>(runLoop);
}

tresult IPlugVST3View::attached(void* parent, FIDString type) {
  if (!parent || isPlatformTypeSupported(type) != kResultTrue) return kInvalidArgument;
  if (mAttached) return kResultFalse;
  if (guarded([&] { return Attach(parent); }) == kResultTrue) return kResultTrue;
  // Whatever part of the opening happened is undone: no handler registered, no editor left open.
  guarded([&] {
    Detach();
    return kResultOk;
  });
  return kResultFalse;
}

tresult IPlugVST3View::Attach(void* parent) {
  {
    UILock lock(mPlugin.GetUILock());
    if (mPlugin.GetUI() || mPlugin.mView) return kResultFalse;  // open in another view

    // Resize requests of the opening (the saved size, the editor's own) already reach this view.
    mPlugin.mView = this;
    const auto parentWindow = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(parent));
    igraphics::IGraphics* graphics = mPlugin.OpenUI([parentWindow](igraphics::IGraphics& ui) {
      auto* x11 = dynamic_cast<igraphics::IGraphicsLinux*>(&ui);
      return x11 && x11->OpenWindow(parentWindow);
    });
    if (!graphics) return kResultFalse;
    mAttached = true;
    Window()->SetSize(mSize.getWidth(), mSize.getHeight());
  }
  if (!mRunLoop) UseRunLoopOf(mFrame);
  Register();
  SendPendingResize();
  UILock lock(mPlugin.GetUILock());
  if (igraphics::X11Window* window = Window()) window->RunFrame();
  return kResultTrue;
}

void IPlugVST3View::Register() {
  int fd = -1;
  int interval = 16;
  {
    UILock lock(mPlugin.GetUILock());
    igraphics::X11Window* window = Window();
    if (!window || !mRunLoop) return;
    fd = window->GetFD();
    interval = std::max(1, 1000 / std::max(1, mPlugin.GetUI()->FPS()));
  }
  // Outside the UI lock: the host's run loop may take a lock of its own that a host thread holds while
  // it waits for ours (in a state call, say).
  mEventHandlerRegistered = mRunLoop->registerEventHandler(this, fd) == kResultTrue;
  mTimerRegistered =
      mRunLoop->registerTimer(this, static_cast<Linux::TimerInterval>(interval)) == kResultTrue;
}

void IPlugVST3View::Unregister() {
  if (!mRunLoop) return;
  if (mEventHandlerRegistered) mRunLoop->unregisterEventHandler(this);
  if (mTimerRegistered) mRunLoop->unregisterTimer(this);
  mEventHandlerRegistered = false;
  mTimerRegistered = false;
}

void IPlugVST3View::Detach() {
  Unregister();
  // The next attached takes the run loop of the frame it then has.
  if (mRunLoop) std::exchange(mRunLoop, nullptr)->release();
  UILock lock(mPlugin.GetUILock());
  mPendingResize.reset();
  mAttached = false;
  // Also what an opening left that failed part-way.
  if (mPlugin.mView != this) return;
  mPlugin.mView = nullptr;
  mPlugin.CloseUI();
}

tresult IPlugVST3View::removed() {
  if (!mAttached) return kResultFalse;
  // Closed even when the editor's closing throws: the view is removed either way.
  guarded([&] {
    Detach();
    return kResultOk;
  });
  return kResultTrue;
}

tresult IPlugVST3View::onWheel(float) { return kResultFalse; }

tresult IPlugVST3View::onKeyDown(char16, int16, int16) { return kResultFalse; }

tresult IPlugVST3View::onKeyUp(char16, int16, int16) { return kResultFalse; }

tresult IPlugVST3View::getSize(ViewRect* size) {
  if (!size) return kInvalidArgument;
  *size = mSize;
  return kResultTrue;
}

tresult IPlugVST3View::onSize(ViewRect* newSize) {
  if (!newSize) return kInvalidArgument;
  mSize = *newSize;
  mSizedByHost = true;
  return guarded([&] {
    UILock lock(mPlugin.GetUILock());
    if (igraphics::X11Window* window = Window()) window->SetSize(mSize.getWidth(), mSize.getHeight());
    return kResultTrue;
  });
}

tresult IPlugVST3View::onFocus(TBool) { return kResultOk; }

tresult IPlugVST3View::setFrame(IPlugFrame* frame) {
  if (frame) frame->addRef();
  if (mFrame) mFrame->release();
  mFrame = frame;
  if (!mAttached) {
    UseRunLoopOf(frame);
    return kResultTrue;
  }
  // While attached the handlers stay with the run loop they were registered with; a frame that comes
  // only after attached brings the run loop that is to drive the editor.
  if (!frame || mTimerRegistered || mEventHandlerRegistered) return kResultTrue;
  return guarded([&] {
    UseRunLoopOf(frame);
    Register();
    return kResultTrue;
  });
}

tresult IPlugVST3View::canResize() { return kResultFalse; }

tresult IPlugVST3View::checkSizeConstraint(ViewRect* rect) {
  if (!rect) return kInvalidArgument;
  rect->right = rect->left + mSize.getWidth();
  rect->bottom = rect->top + mSize.getHeight();
  return kResultTrue;
}

// A control, a refresh or a drawing that throws costs that one call its remaining work; the editor
// stays open and the next call starts afresh.
void IPlugVST3View::onFDIsSet(Linux::FileDescriptor) {
  guarded([&] {
    bool broken = false;
    {
      UILock lock(mPlugin.GetUILock());
      igraphics::X11Window* window = Window();
      if (!window) return kResultOk;
      window->ProcessEvents();
      // Without a clock of the host's, the events are the only chance to draw.
      if (!mTimerRegistered) {
        mPlugin.RunPendingUIRefresh();
        if ((window = Window())) window->RunFrame();
      }
      broken = window && window->IsBroken();
    }
    // The timer does this where there is one: a host may not expect a handler to go from its own call.
    if (broken && !mTimerRegistered) DropEventHandler();
    return kResultOk;
  });
  SendPendingResize();
}

void IPlugVST3View::onTimer() {
  guarded([&] {
    {
      UILock lock(mPlugin.GetUILock());
      igraphics::X11Window* window = Window();
      if (!window) return kResultOk;
      if (!window->IsBroken()) {
        window->ProcessEvents();
        mPlugin.RunPendingUIRefresh();
        // The refresh may have resized the editor; the window is the same.
        if ((window = Window())) window->RunFrame();
        return kResultOk;
      }
    }
    DropEventHandler();
    return kResultOk;
  });
  SendPendingResize();
}

void IPlugVST3View::DropEventHandler() {
  // A lost connection's descriptor stays readable for good: the host would call again and again.
  if (!mEventHandlerRegistered) return;
  mRunLoop->unregisterEventHandler(this);
  mEventHandlerRegistered = false;
}

void IPlugVST3View::ResizeFromEditor(int widthPixels, int heightPixels) {
  UILock lock(mPlugin.GetUILock());
  mPendingResize = ViewRect{0, 0, widthPixels, heightPixels};
}

void IPlugVST3View::SendPendingResize() {
  guarded([&] {
    std::optional<ViewRect> rect;
    {
      UILock lock(mPlugin.GetUILock());
      rect = std::exchange(mPendingResize, std::nullopt);
    }
    if (!rect) return kResultOk;
    mSizedByHost = false;
    if (mFrame) mFrame->resizeView(this, &*rect);
    if (mSizedByHost) return kResultOk;
    mSize = *rect;
    UILock lock(mPlugin.GetUILock());
    if (igraphics::X11Window* window = Window()) window->SetSize(mSize.getWidth(), mSize.getHeight());
    return kResultOk;
  });
}

}  // namespace iplug
