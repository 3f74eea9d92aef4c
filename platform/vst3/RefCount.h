#pragma once
// The one reference count an object shares among all its interfaces. A new object starts with one
// reference, which belongs to whoever created it.

#include <atomic>

#include "platform/vst3/Types.h"

namespace Steinberg {

class RefCount {
 public:
  // Adds a reference; returns the new count. [any thread]
  uint32 addRef() { return count.fetch_add(1, std::memory_order_relaxed) + 1; }
  // Drops a reference; returns the new count (the owner deletes itself at 0). [any thread]
  uint32 release() { return count.fetch_sub(1, std::memory_order_acq_rel) - 1; }
  // Returns the current count, for tests and diagnostics. [any thread]
  uint32 current() const { return count.load(std::memory_order_relaxed); }

 private:
  std::atomic<uint32> count{1};
};

}  // namespace Steinberg
