#pragma once
// Whether some thread holds a lock, asked from a thread that may hold it itself: a host's callback
// can tell so whether the plug-in called it with its lock held.

#include <mutex>
#include <thread>

namespace testhost {

// Returns whether any thread, the caller included, holds `lock` (a fresh thread tries it).
template <class Mutex>
bool LockIsHeld(Mutex& lock) {
  bool held = false;
  std::thread([&] {
    held = !lock.try_lock();
    if (!held) lock.unlock();
  }).join();
  return held;
}

}  // namespace testhost
