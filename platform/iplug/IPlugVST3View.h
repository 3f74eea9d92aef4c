#pragma once
// The editor view a VST3 host embeds on Linux ("X11EmbedWindowID"). attached opens the plug-in's editor
// and puts its graphics context's X11 window into the host's; the host's run loop then drives it: a timer
// at the frame rate runs the refresh the plug-in handed to the main thread and then the frame, and a
// handler on the X connection's descriptor takes the window's events. Made by IPlugVST3::createView, owned
// by the host through its reference count; it holds a reference to the plug-in, which so outlives it.
//
// Threads: every call comes on the host's main thread; each takes the plug-in's UI lock, so a set-up or
// state call from another thread never overlaps a frame, an event or the opening and closing. None calls
// the host (run loop, resizeView) while it holds the lock, and none lets an exception reach the host.

#include <optional>

#include "platform/vst3/IPlugView.h"
#include "platform/vst3/IRunLoop.h"
#include "platform/vst3/RefCount.h"

namespace iplug {

namespace igraphics {
class X11Window;
}

class IPlugVST3;

class IPlugVST3View final : public Steinberg::IPlugView,
                            public Steinberg::Linux::IEventHandler,
                            public Steinberg::Linux::ITimerHandler {
 public:
  // A view of `plugin`'s editor, sized as the editor was last (its configured size before the first
  // opening). [main thread]
  explicit IPlugVST3View(IPlugVST3& plugin);
  IPlugVST3View(const IPlugVST3View&) = delete;
  IPlugVST3View& operator=(const IPlugVST3View&) = delete;

  // ---- FUnknown: IPlugView, IEventHandler and ITimerHandler share one count ----
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override;
  Steinberg::uint32 release() override;

  // ---- IPlugView ----
  // kResultTrue for "X11EmbedWindowID" only. [main thread]
  Steinberg::tresult isPlatformTypeSupported(Steinberg::FIDString type) override;
  // Opens the editor in a child of the X11 window `parent` and registers the timer and the event handler
  // with the run loop of the frame (failures to register are tolerated); kResultFalse, with nothing left
  // open or registered, when the editor is open elsewhere, no window can be made or the opening throws.
  // [main thread]
  Steinberg::tresult attached(void* parent, Steinberg::FIDString type) override;
  // Unregisters from the run loop and closes the editor (its context and controls go). [main thread]
  Steinberg::tresult removed() override;
  // kResultFalse: the window takes the wheel from the X server itself. [main thread]
  Steinberg::tresult onWheel(float distance) override;
  // kResultFalse: the editor takes no keys. [main thread]
  Steinberg::tresult onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                               Steinberg::int16 modifiers) override;
  // kResultFalse. [main thread]
  Steinberg::tresult onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                             Steinberg::int16 modifiers) override;
  // The size the host last gave (or the plug-in asked for), in pixels; also before attached. [main thread]
  Steinberg::tresult getSize(Steinberg::ViewRect* size) override;
  // The host resized its window: the editor's window follows. [main thread]
  Steinberg::tresult onSize(Steinberg::ViewRect* newSize) override;
  // kResultOk; focus changes nothing. [main thread]
  Steinberg::tresult onFocus(Steinberg::TBool state) override;
  // Keeps the frame (null drops it). The run loop it answers is kept as well, until removed; one that
  // comes only after attached registers the timer and the event handler then. [main thread]
  Steinberg::tresult setFrame(Steinberg::IPlugFrame* frame) override;
  // kResultFalse: the user resizes the editor by its scale, not by the host's window. [main thread]
  Steinberg::tresult canResize() override;
  // Sets *rect to the view's size (its left and top kept). [main thread]
  Steinberg::tresult checkSizeConstraint(Steinberg::ViewRect* rect) override;

  // ---- The host's run loop ----
  // The X connection is readable: handles its events; one that throws ends only this call. [main thread]
  void onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;
  // The frame clock: the window's events, the plug-in's pending refresh, then the frame; one of them that
  // throws ends only this tick. [main thread]
  void onTimer() override;

  // The editor asks for a window of widthPixels × heightPixels: kept (a newer request replaces it) until
  // the view call it came in has let go of the UI lock, or the next tick for one from elsewhere; then
  // the frame's resizeView (whose onSize resizes the window), or the window alone when the host does not
  // call onSize. A host's resizeView may wait for a lock of its own that another host thread holds while
  // that thread waits for the UI lock. [main thread]
  void ResizeFromEditor(int widthPixels, int heightPixels);

 private:
  ~IPlugVST3View();
  igraphics::X11Window* Window() const;
  Steinberg::tresult Attach(void* parent);
  void UseRunLoopOf(Steinberg::IPlugFrame* frame);
  void Register();
  void SendPendingResize();
  void Unregister();
  void DropEventHandler();
  void Detach();

  IPlugVST3& mPlugin;
  Steinberg::RefCount mRefs;
  Steinberg::IPlugFrame* mFrame = nullptr;
  // The run loop the handlers are registered with, kept through a setFrame(nullptr) before removed.
  Steinberg::Linux::IRunLoop* mRunLoop = nullptr;
  bool mTimerRegistered = false;
  bool mEventHandlerRegistered = false;
  bool mAttached = false;
  std::optional<Steinberg::ViewRect> mPendingResize;  // guarded by the UI lock
  Steinberg::ViewRect mSize{};
  bool mSizedByHost = false;
};

}  // namespace iplug
