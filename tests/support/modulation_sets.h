// A modulation list's sources as the engine reads them, from the sources' numbers.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/modulation.h"

namespace murmitron::test {

inline ModulationSet SourceSet(std::initializer_list<int32_t> sources) {
  ModulationSet set{};
  for (const int32_t source : sources) set[source] = 1;
  return set;
}

}  // namespace murmitron::test
