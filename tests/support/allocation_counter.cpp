/*
 * Replaces every global operator new and delete so that allocations can be counted. Each new form
 * goes through Allocate, which adds one to a shared total while counters_alive is above zero. It
 * then takes memory from malloc, or from aligned_alloc when the alignment is wider than
 * max_align_t. An AllocationCounter records the total when it is made and raises counters_alive,
 * Count returns the growth since then, and its destructor lowers counters_alive again. Because the
 * total is shared, a counter also sees other threads' allocations. Every delete form hands the
 * pointer to free, which accepts blocks from either allocator.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> allocations{0};
std::atomic<int> counters_alive{0};

void* Allocate(std::size_t size, std::size_t alignment) {
  if (counters_alive.load(std::memory_order_relaxed) > 0) {
    // Relaxed order is enough here because only the number matters, not its ordering against other
    // memory.
    allocations.fetch_add(1, std::memory_order_relaxed);
  }
  // A one-byte block keeps new of zero bytes non-null and distinct, so AllocateOrThrow cannot
  // mistake it for a failure.
  if (size == 0) size = 1;
  void* p = nullptr;
  // Plain new passes alignment 0, so it always takes the malloc branch.
  if (alignment > alignof(std::max_align_t)) {
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at alignment 64
    // becomes (100 + 63) / 64 * 64 = 128.
    std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    p = std::aligned_alloc(alignment, rounded);
  } else {
    p = std::malloc(size);
  }
  return p;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  void* p = Allocate(size, alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace murmitron::testing {

AllocationCounter::AllocationCounter() : start_(allocations.load(std::memory_order_relaxed)) {
  counters_alive.fetch_add(1, std::memory_order_relaxed);
}

AllocationCounter::~AllocationCounter() { counters_alive.fetch_sub(1, std::memory_order_relaxed); }

std::size_t AllocationCounter::Count() const {
  return allocations.load(std::memory_order_relaxed) - start_;
}

}  // namespace murmitron::testing

void* operator new(std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
  return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
