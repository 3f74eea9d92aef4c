/*
 * Answers an editor view's resize requests and serves its timers and file descriptors from poll on
 * the calling thread. Registered handlers sit in two lists, each entry holding one reference until
 * it is unregistered or the frame goes. RunUntil builds its poll set and wake time afresh from
 * those lists in each round, then serves ready descriptors before due timers. Callbacks may change
 * the lists in the middle of a round, so no iterator into them is used after a callback.
 */
#include "tools/vistrel-host/PlugFrame.h"

#include <poll.h>

#include <algorithm>
#include <utility>

#include "platform/vst3/QueryInterface.h"

namespace vistrel::host {

using namespace Steinberg;

PlugFrame::PlugFrame(ResizeWindow resizeWindow) : resizeWindow(std::move(resizeWindow)) {}

PlugFrame::~PlugFrame() {
  // Handlers still registered give back the reference taken at registration.
  for (auto& e : eventHandlers) e.handler->release();
  for (auto& t : timers) t.handler->release();
}

tresult PlugFrame::queryInterface(const TUID iid, void** obj) {
  // The class always implements IRunLoop, so the lookup below would offer it; this stands for a
  // host whose frame has none.
  if (!offerRunLoop && obj && uidEqual(iid, Linux::IRunLoop::iid)) {
    *obj = nullptr;
    return kNoInterface;
  }
  // FUnknown is reached through IPlugFrame, since the class inherits it from both interfaces and a
  // direct cast would be ambiguous.
  return queryInterfaceOf<Expose<FUnknown, IPlugFrame>, Expose<IPlugFrame>, Expose<Linux::IRunLoop>>(
      this, iid, obj);
}

uint32 PlugFrame::addRef() { return refs.addRef(); }

uint32 PlugFrame::release() {
  const uint32 left = refs.release();
  if (left == 0) delete this;
  return left;
}

tresult PlugFrame::resizeView(IPlugView* view, ViewRect* newSize) {
  if (!view || !newSize) return kInvalidArgument;
  resizeRequests.push_back(*newSize);
  // The window takes its new size before onSize tells the view about it.
  if (resizeWindow) resizeWindow(newSize->getWidth(), newSize->getHeight());
  if (callOnSize) view->onSize(newSize);
  return kResultTrue;
}

tresult PlugFrame::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) {
  if (registerResult != kResultTrue) return registerResult;
  // Only the handler is compared, so one handler cannot be registered for a second descriptor.
  if (!handler ||
      std::any_of(eventHandlers.begin(), eventHandlers.end(), [&](auto& e) { return e.handler == handler; }))
    return kInvalidArgument;
  handler->addRef();
  eventHandlers.push_back({handler, fd});
  return kResultTrue;
}

tresult PlugFrame::unregisterEventHandler(Linux::IEventHandler* handler) {
  auto it =
      std::find_if(eventHandlers.begin(), eventHandlers.end(), [&](auto& e) { return e.handler == handler; });
  if (it == eventHandlers.end()) return kResultFalse;
  // Released while the iterator is still valid; erase ends its use.
  it->handler->release();
  eventHandlers.erase(it);
  return kResultTrue;
}

tresult PlugFrame::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) {
  if (registerResult != kResultTrue) return registerResult;
  if (!handler || milliseconds == 0 ||
      std::any_of(timers.begin(), timers.end(), [&](auto& t) { return t.handler == handler; }))
    return kInvalidArgument;
  handler->addRef();
  const auto interval = std::chrono::milliseconds(milliseconds);
  timers.push_back({handler, interval, Clock::now() + interval});
  return kResultTrue;
}

tresult PlugFrame::unregisterTimer(Linux::ITimerHandler* handler) {
  auto it = std::find_if(timers.begin(), timers.end(), [&](auto& t) { return t.handler == handler; });
  if (it == timers.end()) return kResultFalse;
  it->handler->release();
  timers.erase(it);
  return kResultTrue;
}

// done is asked before the clock, so a condition that already holds returns true even with a
// timeout of 0. If it does not hold, a timeout of 0 returns false without serving anything.
bool PlugFrame::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (!done()) {
    const auto now = Clock::now();
    if (now >= end) return false;
    auto wake = end;
    for (auto& t : timers) wake = std::min(wake, t.due);
    std::vector<pollfd> fds;
    for (auto& e : eventHandlers) fds.push_back({e.fd, POLLIN, 0});
    // An overdue timer would make the wait negative, which poll takes as no limit, so it is raised
    // to zero. Rounding up turns 0.4 ms into 1 ms; rounding down would spin with zero waits until
    // the timer is due.
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(std::max(wake - now, Clock::duration::zero()));
    poll(fds.data(), fds.size(), static_cast<int>(wait.count()));
    // A callback may unregister any handler: each is looked up again before its call, and kept alive
    // through it.
    for (auto& p : fds) {
      // poll reports POLLHUP and POLLERR unasked; they are passed on so that the handler can
      // notice a closed descriptor.
      if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      auto it =
          std::find_if(eventHandlers.begin(), eventHandlers.end(), [&](auto& e) { return e.fd == p.fd; });
      if (it == eventHandlers.end()) continue;
      Linux::IEventHandler* handler = it->handler;
      handler->addRef();
      handler->onFDIsSet(p.fd);
      handler->release();
    }
    // Goes by index because onTimer may register or unregister timers, which would invalidate
    // iterators.
    for (size_t i = 0; i < timers.size(); ++i) {
      if (Clock::now() < timers[i].due) continue;
      Linux::ITimerHandler* handler = timers[i].handler;
      // Set before the call, since the entry may be gone afterwards. Counting from now drops
      // missed ticks: a 10 ms timer served 35 ms late fires once, then is due 10 ms later.
      timers[i].due = Clock::now() + timers[i].interval;
      handler->addRef();
      handler->onTimer();
      handler->release();
    }
  }
  return true;
}

void PlugFrame::RunFor(std::chrono::milliseconds duration) {
  const auto end = Clock::now() + duration;
  RunUntil([&] { return Clock::now() >= end; }, duration + std::chrono::milliseconds(100));
}

}  // namespace vistrel::host
