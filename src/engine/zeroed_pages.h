// Memory taken from the system as pages that read as zeros until they are written: storage
// sized for the longest sound costs memory, and the time to clear it, only for the part the
// sounds rendered so far have touched.
#pragma once

#include <cstddef>
#include <type_traits>

namespace murmitron {

// The size of the system's large pages (x86-64's 2 MB). The block starts at a multiple of it,
// so a table placed at such an offset can be given them.
inline constexpr size_t kLargePageBytes = size_t{2} << 20;

class ZeroedPages {
 public:
  // Throws std::bad_alloc when the system refuses the pages.
  explicit ZeroedPages(size_t bytes);
  ~ZeroedPages();
  ZeroedPages(ZeroedPages&& other) noexcept;
  ZeroedPages& operator=(ZeroedPages&& other) noexcept;
  ZeroedPages(const ZeroedPages&) = delete;
  ZeroedPages& operator=(const ZeroedPages&) = delete;

  void* Data() const { return data_; }
  // Makes bytes from..to-1 ready to be written, in one request to the system rather than a
  // fault at the first touch of each page; their content stays. A large page that this range
  // is the first to reach (it starts at or after from) and fills at least half of is taken
  // whole: one large page instead of 512 small ones, each of which costs a fault (on a virtual
  // machine, several microseconds). So memory stays within twice what was asked for.
  void Prepare(size_t from, size_t to);
  // All zeros again, as when taken; costs in proportion to the pages written so far, which
  // keep their memory.
  void Clear();

 private:
  void* data_ = nullptr;
  size_t bytes_ = 0;
};

// count values of T at a place in pages owned elsewhere: one block can hold many tables, so
// that they are taken and given back in one request each.
template <typename T>
class ZeroedSpan {
  static_assert(std::is_trivially_copyable_v<T>, "all-zero bytes must make a value");

 public:
  ZeroedSpan() = default;
  // offset: in bytes, a multiple of T's alignment.
  ZeroedSpan(ZeroedPages& pages, size_t offset)
      : pages_(&pages),
        offset_(offset),
        values_(reinterpret_cast<T*>(static_cast<unsigned char*>(pages.Data()) + offset)) {}

  T* data() const { return values_; }
  T& operator[](size_t i) const { return values_[i]; }
  // The first count values ready to be written (see ZeroedPages::Prepare); only growth costs.
  void Prepare(size_t count) {
    if (count <= ready_) return;
    pages_->Prepare(offset_ + ready_ * sizeof(T), offset_ + count * sizeof(T));
    ready_ = count;
  }

 private:
  ZeroedPages* pages_ = nullptr;
  size_t offset_ = 0;
  T* values_ = nullptr;
  size_t ready_ = 0;
};

// count values of T, all zero at first; the address never changes, even when the array is moved.
template <typename T>
class ZeroedArray {
  static_assert(std::is_trivially_copyable_v<T>, "all-zero bytes must make a value");

 public:
  explicit ZeroedArray(size_t count) : pages_(count * sizeof(T)) {}

  T* data() const { return static_cast<T*>(pages_.Data()); }
  T& operator[](size_t i) const { return data()[i]; }
  // The first count values ready to be written (see ZeroedPages::Prepare); only growth costs.
  void Prepare(size_t count) {
    if (count <= ready_) return;
    pages_.Prepare(ready_ * sizeof(T), count * sizeof(T));
    ready_ = count;
  }
  void Clear() { pages_.Clear(); }

 private:
  ZeroedPages pages_;
  size_t ready_ = 0;
};

}  // namespace murmitron
