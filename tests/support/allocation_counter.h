#pragma once

#include <cstddef>

namespace murmitron::testing {

// Counts calls of the global operator new (every form) made on any thread while at least one
// AllocationCounter is alive. Linking this file into a test program replaces the global
// allocation functions for that program.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Allocations since this counter was made.
  std::size_t Count() const;

 private:
  std::size_t start_;
};

}  // namespace murmitron::testing
