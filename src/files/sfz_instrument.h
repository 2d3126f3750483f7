// Sounds rendered at several keys as an instrument in the SFZ text format: 16-bit WAV files
// beside a ".sfz" file that maps every key to one of them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/sample_buffer.h"

namespace murmitron {

inline constexpr char kSfzExtension[] = ".sfz";

// A WAV file of the instrument: its name as the .sfz refers to it (relative to the .sfz file's
// folder), the key it was rendered at and the loop its samples carry (the program's play loop,
// PlayLoopOf, moved where a finishing trim or rate moved it); the cents its pitch lies above that
// key.
struct SfzSample {
  std::string Name;
  int32_t Key;
  std::optional<PlayLoop> Loop;
  double Cents = 0;
};

// One region per sample (at least one), in the given order: it plays the keys nearest to its own
// (the lower on a tie), at its pitch at its own key (a "tune" takes back its cents), and loops
// the sample without end over its loop.
std::string EncodeSfzInstrument(std::span<const SfzSample> samples);

}  // namespace murmitron
