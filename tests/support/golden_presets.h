// The golden sounds: small presets that each drive a different part of the render, built through
// the program's controls. murmitron-golden-presets saves them under tests/data/golden, where the
// golden test opens them and holds each sound to its pin.
#pragma once

#include <span>
#include <string>

#include "core/murmitron_core.h"

namespace murmitron {

// Both slots of every golden preset hold these, so that no preset depends on the default
// samples.
inline constexpr char kGoldenSample1[] = "golden-sample1.smp";
inline constexpr char kGoldenSample2[] = "golden-sample2.smp";

struct GoldenPreset {
  const char* Name;  // the file is Name + ".mrp"
  void (*Build)(MurmitronCore& core);
};

std::span<const GoldenPreset> GoldenPresets();

// Writes the two golden sample files into the current directory; returns an empty string, or
// what went wrong.
std::string WriteGoldenSamples();

// Starts core as the program starts in the current directory (which holds the golden samples),
// loads the golden samples into the slots and sets the preset's controls.
void BuildGoldenPreset(MurmitronCore& core, const GoldenPreset& preset);

}  // namespace murmitron
