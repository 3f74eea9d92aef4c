#pragma once
// Counts heap allocations of the whole test program while a scope is open. Replaces the global
// operator new and delete, so include it in exactly one source file of a test program.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace testhost {

inline std::atomic<bool> countingAllocations{false};
inline std::atomic<long> allocationsCounted{0};

// Counts allocations from construction to count().
class AllocationCounter {
 public:
  AllocationCounter() {
    allocationsCounted = 0;
    countingAllocations = true;
  }
  ~AllocationCounter() { countingAllocations = false; }
  long count() const {
    countingAllocations = false;
    return allocationsCounted;
  }
};

inline void* countedAllocation(std::size_t size, std::size_t alignment) {
  if (countingAllocations.load(std::memory_order_relaxed)) ++allocationsCounted;
  void* p = alignment > alignof(std::max_align_t)
                ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                : std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace testhost

void* operator new(std::size_t size) { return testhost::countedAllocation(size, 0); }
void* operator new[](std::size_t size) { return testhost::countedAllocation(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
  return testhost::countedAllocation(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return testhost::countedAllocation(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
