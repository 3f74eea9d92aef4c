/*
 * Routes the plain, array, sized and aligned forms to countedAllocation and countedRelease, which
 * count only while an AllocationCounter is counting. Memory comes from malloc or aligned_alloc,
 * and free takes back either, so the delete forms can share one function.
 */
#pragma once
// Replaces the global operator new and delete with the AllocationCounter's, so include it in exactly
// one source file of a test program.

#include <cstddef>
#include <new>

#include "tests/support/AllocationCounter.h"

// Alignment 0 is never above that of max_align_t, so this takes the malloc path.
void* operator new(std::size_t size) { return testhost::countedAllocation(size, 0); }
void* operator new[](std::size_t size) { return testhost::countedAllocation(size, 0); }
// For alignments above max_align_t's the size is rounded up to a multiple: 100 bytes at 64 become
// 128.
void* operator new(std::size_t size, std::align_val_t a) {
  return testhost::countedAllocation(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return testhost::countedAllocation(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { testhost::countedRelease(p); }
void operator delete[](void* p) noexcept { testhost::countedRelease(p); }
void operator delete(void* p, std::size_t) noexcept { testhost::countedRelease(p); }
void operator delete[](void* p, std::size_t) noexcept { testhost::countedRelease(p); }
void operator delete(void* p, std::align_val_t) noexcept { testhost::countedRelease(p); }
void operator delete[](void* p, std::align_val_t) noexcept { testhost::countedRelease(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { testhost::countedRelease(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { testhost::countedRelease(p); }
