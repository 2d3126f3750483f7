/*
 * Replaces the C library's malloc, calloc, realloc, aligned_alloc, posix_memalign and
 * pthread_mutex_lock with wrappers that count the call and then pass it on to the library's own
 * entry point. A call is counted only while Lv2Host::InRun is set. Tests clear both counts with
 * ResetCounts, drive runs, then read them with CountsDuringRuns. Under address or thread
 * sanitizers the wrappers are not built, and CountersAvailable returns false.
 */
#include "real_time_counters.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

#include "lv2_host.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MURMITRON_COUNTERS 0
#else
#define MURMITRON_COUNTERS 1
#endif

namespace murmitron::plugin_test {
namespace {
std::atomic<int64_t> allocations{0};
std::atomic<int64_t> locks{0};
}  // namespace

bool CountersAvailable() { return MURMITRON_COUNTERS != 0; }
RealTimeCounts CountsDuringRuns() { return {allocations.load(), locks.load()}; }
void ResetCounts() {
  allocations.store(0);
  locks.store(0);
}

void CountAllocation() {
  if (Lv2Host::InRun) allocations.fetch_add(1);
}
void CountLock() {
  if (Lv2Host::InRun) locks.fetch_add(1);
}

}  // namespace murmitron::plugin_test

#if MURMITRON_COUNTERS
extern "C" {
// glibc's internal entry points, called directly so that a wrapper never reaches itself through
// the public name.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size) {
  murmitron::plugin_test::CountAllocation();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  murmitron::plugin_test::CountAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) {
  murmitron::plugin_test::CountAllocation();
  return __libc_realloc(pointer, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  murmitron::plugin_test::CountAllocation();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  murmitron::plugin_test::CountAllocation();
  *out = __libc_memalign(alignment, size);
  return *out == nullptr ? ENOMEM : 0;
}
int pthread_mutex_lock(pthread_mutex_t* mutex) {
  using Lock = int (*)(pthread_mutex_t*);
  // Looked up once, on the first call, as the next definition after this one in symbol search
  // order, which is the library's own.
  static const Lock real = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
  murmitron::plugin_test::CountLock();
  return real(mutex);
}
}
#endif
