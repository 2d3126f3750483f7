// The two sounds the render's speed is measured on, built through the program's own controls:
// "heavy" switches on every costly stage at the longest length, "typical" is an everyday patch.
#pragma once

#include <string>

#include "core/murmitron_core.h"

namespace murmitron {

inline constexpr int32_t kHeavySampleSlotLength = 100000;
inline const std::string kHeavySample1Name = "heavy-sample1.smp";
inline const std::string kHeavySample2Name = "heavy-sample2.smp";

// Writes the two sample files the heavy preset mixes into folder (made if missing), then sets up
// core (a freshly built one) as the heavy preset, loading the samples from there. Returns an
// empty string, or what went wrong with the sample files.
std::string BuildHeavyPreset(MurmitronCore& core, const std::string& folder);

void BuildTypicalPreset(MurmitronCore& core);

}  // namespace murmitron
