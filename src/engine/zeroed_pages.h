// Memory taken from the system as pages that read as zeros until they are written: storage
// sized for the longest sound costs memory, and the time to clear it, only for the part the
// sounds rendered so far have touched.
#pragma once

#include <cstddef>
#include <type_traits>

namespace murmitron {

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
  // Makes the first `bytes` ready to be written, in one request to the system rather than a
  // fault at the first touch of each page; their content stays. Only growth costs anything.
  void Prepare(size_t bytes);
  // All zeros again, as when taken; costs in proportion to the pages written so far, which
  // keep their memory.
  void Clear();

 private:
  void* data_ = nullptr;
  size_t bytes_ = 0;
  size_t prepared_ = 0;  // bytes from the start known to be ready
};

// count values of T, all zero at first; the address never changes, even when the array is moved.
template <typename T>
class ZeroedArray {
  static_assert(std::is_trivially_copyable_v<T>, "all-zero bytes must make a value");

 public:
  explicit ZeroedArray(size_t count) : pages_(count * sizeof(T)) {}

  T* data() const { return static_cast<T*>(pages_.Data()); }
  T& operator[](size_t i) const { return data()[i]; }
  // The first count values ready to be written (see ZeroedPages::Prepare).
  void Prepare(size_t count) { pages_.Prepare(count * sizeof(T)); }
  void Clear() { pages_.Clear(); }

 private:
  ZeroedPages pages_;
};

}  // namespace murmitron
