#include "engine/zeroed_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace murmitron {
namespace {

// Under the address sanitizer the memory comes from the allocator, which guards its ends, so a
// stage that runs past a buffer is caught there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kGuardedMemory = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kGuardedMemory = true;
#else
constexpr bool kGuardedMemory = false;
#endif
#else
constexpr bool kGuardedMemory = false;
#endif

void* Take(size_t bytes) {
  if (kGuardedMemory) return std::calloc(bytes, 1);
  void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return pages == MAP_FAILED ? nullptr : pages;
}

void GiveBack(void* data, size_t bytes) {
  if (data == nullptr) return;
  if (kGuardedMemory) {
    std::free(data);
  } else {
    ::munmap(data, bytes);
  }
}

}  // namespace

ZeroedPages::ZeroedPages(size_t bytes) : bytes_(bytes) {
  if (bytes == 0) return;
  data_ = Take(bytes);
  if (data_ == nullptr) throw std::bad_alloc();
}

ZeroedPages::~ZeroedPages() { GiveBack(data_, bytes_); }

ZeroedPages::ZeroedPages(ZeroedPages&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      bytes_(std::exchange(other.bytes_, 0)),
      prepared_(std::exchange(other.prepared_, 0)) {}

ZeroedPages& ZeroedPages::operator=(ZeroedPages&& other) noexcept {
  if (this != &other) {
    GiveBack(data_, bytes_);
    data_ = std::exchange(other.data_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
    prepared_ = std::exchange(other.prepared_, 0);
  }
  return *this;
}

void ZeroedPages::Prepare(size_t bytes) {
  bytes = bytes < bytes_ ? bytes : bytes_;
  if (bytes <= prepared_) return;
  if (!kGuardedMemory) {
    // From the page holding the first byte not yet prepared. A system without this request
    // leaves the pages to their first touch, as without Prepare.
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t from = prepared_ / page * page;
    ::madvise(static_cast<char*>(data_) + from, bytes - from, MADV_POPULATE_WRITE);
  }
  prepared_ = bytes;
}

void ZeroedPages::Clear() {
  prepared_ = 0;
  // Private anonymous pages given back read as zeros at their next touch. The allocator's
  // memory, or pages the system would not take back, are written with zeros instead.
  if (data_ == nullptr) return;
  if (kGuardedMemory || ::madvise(data_, bytes_, MADV_DONTNEED) != 0) {
    std::memset(data_, 0, bytes_);
  }
}

}  // namespace murmitron
