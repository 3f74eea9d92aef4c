#pragma once
// The host's side of an editor view: the frame the view asks for a new size, which is also the run loop
// of the host's user-interface thread (timers and file descriptors, driven by poll), as in the SDK's own
// host. resizeView resizes the host's window (through a function, so the frame knows nothing of X) and
// calls the view's onSize within the call, as hosts do. It keeps a reference to each handler while it is
// registered. Made with makeHostObject; destroyed at the last release. Everything on the main thread.

#include <chrono>
#include <functional>
#include <vector>

#include "platform/vst3/IPlugView.h"
#include "platform/vst3/IRunLoop.h"
#include "platform/vst3/RefCount.h"

namespace vistrel::host {

class PlugFrame : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop {
 public:
  using Clock = std::chrono::steady_clock;
  using ResizeWindow = std::function<void(int width, int height)>;

  explicit PlugFrame(ResizeWindow resizeWindow = nullptr);

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::uint32 addRef() override;
  Steinberg::uint32 release() override;

  // Records the request, resizes the host's window and (unless told not to) calls view->onSize.
  Steinberg::tresult resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

  // kInvalidArgument for a null or registered handler (or a 0 ms timer); registerResult when that is not
  // kResultTrue; kResultFalse when unregistering a handler that is not registered.
  Steinberg::tresult registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                          Steinberg::Linux::FileDescriptor fd) override;
  Steinberg::tresult unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
  Steinberg::tresult registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                   Steinberg::Linux::TimerInterval milliseconds) override;
  Steinberg::tresult unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

  // Runs the loop until `done` holds (asked after every round of callbacks) or the time is up; returns
  // whether `done` held.
  bool RunUntil(const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Runs the loop for `duration`.
  void RunFor(std::chrono::milliseconds duration);

  struct EventHandler {
    Steinberg::Linux::IEventHandler* handler;
    Steinberg::Linux::FileDescriptor fd;
  };
  struct Timer {
    Steinberg::Linux::ITimerHandler* handler;
    std::chrono::milliseconds interval;
    Clock::time_point due;
  };

  // What a test sets to stand for other hosts.
  bool callOnSize = true;    // onSize from within resizeView
  bool offerRunLoop = true;  // the frame answers IRunLoop
  Steinberg::tresult registerResult =
      Steinberg::kResultTrue;  // kNotImplemented: a run loop that serves nothing

  // What the view did.
  std::vector<Steinberg::ViewRect> resizeRequests;
  std::vector<EventHandler> eventHandlers;
  std::vector<Timer> timers;

 protected:
  virtual ~PlugFrame();

 private:
  ResizeWindow resizeWindow;
  Steinberg::RefCount refs;
};

}  // namespace vistrel::host
