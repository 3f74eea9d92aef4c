#pragma once
// Counts heap allocations of the whole test program while a scope is open, and the blocks freed
// meanwhile; can make one of those allocations fail. It sees them only in a program one of whose
// source files includes CountingNewDelete.h.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace testhost {

inline std::atomic<bool> countingAllocations{false};
inline std::atomic<long> allocationsCounted{0};
inline std::atomic<long> releasesCounted{0};
inline std::atomic<long> failingAllocation{0};  // 1 for the first counted allocation; 0 for none

// Counts allocations (and frees) from construction to count().
class AllocationCounter {
 public:
  AllocationCounter() {
    allocationsCounted = 0;
    releasesCounted = 0;
    failingAllocation = 0;
    countingAllocations = true;
  }
  ~AllocationCounter() {
    countingAllocations = false;
    failingAllocation = 0;
  }
  // Makes the nth allocation from here (1 for the next) throw std::bad_alloc instead; it is not counted.
  void failAllocation(long n) { failingAllocation = allocationsCounted + n; }
  long count() const {
    countingAllocations = false;
    return allocationsCounted;
  }
  // The frees up to count().
  long released() const { return releasesCounted; }
};

inline void* countedAllocation(std::size_t size, std::size_t alignment) {
  if (countingAllocations.load(std::memory_order_relaxed)) {
    if (allocationsCounted + 1 == failingAllocation) {
      failingAllocation = 0;
      throw std::bad_alloc();
    }
    ++allocationsCounted;
  }
  void* p = alignment > alignof(std::max_align_t)
                ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                : std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

inline void countedRelease(void* p) noexcept {
  if (p != nullptr && countingAllocations.load(std::memory_order_relaxed)) ++releasesCounted;
  std::free(p);
}

}  // namespace testhost
