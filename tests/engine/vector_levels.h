// The vector levels a test tries the quick paths at: every one this build and processor run, so
// the plain level alone on a scalar build.
#pragma once

#include <vector>

#include "engine/vector_level.h"

namespace murmitron {

inline std::vector<VectorLevel> LevelsToTry() {
  std::vector<VectorLevel> levels;
  for (const VectorLevel level : {VectorLevel::kPlain, VectorLevel::kAvx2, VectorLevel::kAvx512}) {
    if (level <= SupportedVectorLevel()) levels.push_back(level);
  }
  return levels;
}

}  // namespace murmitron
