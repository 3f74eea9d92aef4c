#pragma once
// The host's side of an editor view: the frame a view asks for resizing, which is also the run loop of
// the host's user-interface thread (timers and file descriptors, driven here by poll). It resizes the
// host's window and calls the view's onSize within resizeView, as hosts do. Lives on the test's stack;
// its count never deletes it. Knows nothing of X (Xlib's macros would clash with the interface
// declarations), so the host's window is resized through a function.

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "platform/vst3/IPlugView.h"
#include "platform/vst3/IRunLoop.h"
#include "platform/vst3/QueryInterface.h"
#include "platform/vst3/RefCount.h"

namespace testhost {

using namespace Steinberg;

class HostFrame : public IPlugFrame, public Linux::IRunLoop {
 public:
  using Clock = std::chrono::steady_clock;

  using ResizeWindow = std::function<void(int width, int height)>;

  explicit HostFrame(ResizeWindow resizeWindow = nullptr) : resizeWindow(std::move(resizeWindow)) {}
  ~HostFrame() {
    for (auto& e : events) e.handler->release();
    for (auto& t : timers) t.handler->release();
  }

  tresult queryInterface(const TUID iid, void** obj) override {
    if (!offerRunLoop && uidEqual(iid, Linux::IRunLoop::iid)) return *obj = nullptr, kNoInterface;
    return queryInterfaceOf<Expose<FUnknown, IPlugFrame>, Expose<IPlugFrame>, Expose<Linux::IRunLoop>>(
        this, iid, obj);
  }
  uint32 addRef() override { return refs.addRef(); }
  uint32 release() override { return refs.release(); }

  tresult resizeView(IPlugView* view, ViewRect* newSize) override {
    resizeRequests.push_back(*newSize);
    if (resizeWindow) resizeWindow(newSize->getWidth(), newSize->getHeight());
    if (callOnSize) view->onSize(newSize);
    return kResultTrue;
  }

  tresult registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override {
    if (registerResult != kResultTrue) return registerResult;
    if (!handler || std::any_of(events.begin(), events.end(), [&](auto& e) { return e.handler == handler; }))
      return kInvalidArgument;
    handler->addRef();
    events.push_back({handler, fd});
    return kResultTrue;
  }
  tresult unregisterEventHandler(Linux::IEventHandler* handler) override {
    auto it = std::find_if(events.begin(), events.end(), [&](auto& e) { return e.handler == handler; });
    if (it == events.end()) return kResultFalse;
    it->handler->release();
    events.erase(it);
    return kResultTrue;
  }
  tresult registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override {
    if (registerResult != kResultTrue) return registerResult;
    if (!handler || milliseconds == 0 ||
        std::any_of(timers.begin(), timers.end(), [&](auto& t) { return t.handler == handler; }))
      return kInvalidArgument;
    handler->addRef();
    const auto interval = std::chrono::milliseconds(milliseconds);
    timers.push_back({handler, interval, Clock::now() + interval});
    return kResultTrue;
  }
  tresult unregisterTimer(Linux::ITimerHandler* handler) override {
    auto it = std::find_if(timers.begin(), timers.end(), [&](auto& t) { return t.handler == handler; });
    if (it == timers.end()) return kResultFalse;
    it->handler->release();
    timers.erase(it);
    return kResultTrue;
  }

  // Runs the loop until `done` holds (checked after every callback round) or the time is up; returns
  // whether `done` held.
  bool RunUntil(const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    const auto end = Clock::now() + timeout;
    while (!done()) {
      const auto now = Clock::now();
      if (now >= end) return false;
      auto wake = end;
      for (auto& t : timers) wake = std::min(wake, t.due);
      std::vector<pollfd> fds;
      for (auto& e : events) fds.push_back({e.fd, POLLIN, 0});
      const auto wait =
          std::chrono::ceil<std::chrono::milliseconds>(std::max(wake - now, Clock::duration::zero()));
      poll(fds.data(), fds.size(), static_cast<int>(wait.count()));
      // A callback may unregister any handler: each is looked up again before its call.
      for (auto& p : fds) {
        if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        auto it = std::find_if(events.begin(), events.end(), [&](auto& e) { return e.fd == p.fd; });
        if (it == events.end()) continue;
        Linux::IEventHandler* handler = it->handler;
        handler->addRef();
        handler->onFDIsSet(p.fd);
        handler->release();
      }
      for (size_t i = 0; i < timers.size(); ++i) {
        if (Clock::now() < timers[i].due) continue;
        Linux::ITimerHandler* handler = timers[i].handler;
        timers[i].due = Clock::now() + timers[i].interval;
        handler->addRef();
        handler->onTimer();
        handler->release();
      }
    }
    return true;
  }
  void RunFor(std::chrono::milliseconds duration) {
    const auto end = Clock::now() + duration;
    RunUntil([&] { return Clock::now() >= end; }, duration + std::chrono::milliseconds(100));
  }

  struct Event {
    Linux::IEventHandler* handler;
    Linux::FileDescriptor fd;
  };
  struct Timer {
    Linux::ITimerHandler* handler;
    std::chrono::milliseconds interval;
    Clock::time_point due;
  };

  ResizeWindow resizeWindow;
  bool callOnSize = true;                // calls the view's onSize from resizeView
  bool offerRunLoop = true;              // the frame answers IRunLoop
  tresult registerResult = kResultTrue;  // kNotImplemented: a run loop that does nothing
  std::vector<ViewRect> resizeRequests;
  std::vector<Event> events;
  std::vector<Timer> timers;
  RefCount refs;
};

}  // namespace testhost
