#include "engine/zeroed_pages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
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

// Bits of an entry of /proc/self/pagemap.
constexpr uint64_t kPagePresent = uint64_t{1} << 63;
constexpr uint64_t kPageSwapped = uint64_t{1} << 62;

// Pages given back read as zeros at their next touch; should the system refuse, the zeros are
// written.
void GiveBackPages(void* data, size_t bytes) {
  if (::madvise(data, bytes, MADV_DONTNEED) != 0) std::memset(data, 0, bytes);
}

// The block starts on a large page's boundary: a large page more is reserved, and what lies
// before and after the aligned block is given back.
void* Take(size_t bytes) {
  if (kGuardedMemory) return std::calloc(bytes, 1);
  const size_t reserved = bytes + kLargePageBytes;
  void* pages =
      ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(pages);
  const uintptr_t aligned = (start + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t end = (aligned + bytes + page - 1) / page * page;
  if (aligned > start) ::munmap(pages, aligned - start);
  if (start + reserved > end) ::munmap(reinterpret_cast<void*>(end), start + reserved - end);
  return reinterpret_cast<void*>(aligned);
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
    : data_(std::exchange(other.data_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

ZeroedPages& ZeroedPages::operator=(ZeroedPages&& other) noexcept {
  if (this != &other) {
    GiveBack(data_, bytes_);
    data_ = std::exchange(other.data_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

void ZeroedPages::Prepare(size_t from, size_t to) {
  to = std::min(to, bytes_);
  if (kGuardedMemory || from >= to) return;
  char* const base = static_cast<char*>(data_);
  // The large pages this range is the first to reach and fills at least half of; only whole
  // ones inside the block. A system without large pages refuses the advice, and small pages
  // serve as before.
  const size_t firstLarge = (from + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
  size_t endLarge = firstLarge;
  while (endLarge + kLargePageBytes <= bytes_ && endLarge + kLargePageBytes / 2 <= to) {
    endLarge += kLargePageBytes;
  }
  if (endLarge > firstLarge) ::madvise(base + firstLarge, endLarge - firstLarge, MADV_HUGEPAGE);
  // From the page holding the first byte. A system without this request leaves the pages to
  // their first touch, as without Prepare.
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  from = from / page * page;
  ::madvise(base + from, to - from, MADV_POPULATE_WRITE);
}

void ZeroedPages::Clear() {
  if (data_ == nullptr) return;
  if (kGuardedMemory) {
    std::memset(data_, 0, bytes_);
    return;
  }
  // Only pages that have been touched (present, or swapped out) can hold anything but zeros, so
  // only those are written; the process's own page map tells which they are. Giving the pages
  // back instead costs more: every thread of the process has to be stopped to forget them. So
  // that is done only where the map cannot be read.
  const int map = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (map < 0) {
    GiveBackPages(data_, bytes_);
    return;
  }
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const size_t pages = (bytes_ + page - 1) / page;
  auto* base = static_cast<unsigned char*>(data_);
  const size_t firstPage = reinterpret_cast<uintptr_t>(base) / page;
  constexpr size_t kPagesAsked = 256;
  uint64_t entries[kPagesAsked];
  for (size_t first = 0; first < pages; first += kPagesAsked) {
    const size_t count = std::min(kPagesAsked, pages - first);
    const size_t length = std::min(count * page, bytes_ - first * page);
    const ssize_t got = ::pread(map, entries, count * sizeof(uint64_t),
                                static_cast<off_t>((firstPage + first) * sizeof(uint64_t)));
    if (got != static_cast<ssize_t>(count * sizeof(uint64_t))) {
      GiveBackPages(base + first * page, length);
      continue;
    }
    for (size_t i = 0; i < count; ++i) {
      if ((entries[i] & (kPagePresent | kPageSwapped)) == 0) continue;
      const size_t from = (first + i) * page;
      std::memset(base + from, 0, std::min(page, bytes_ - from));
    }
  }
  ::close(map);
}

}  // namespace murmitron
