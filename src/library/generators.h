// One-click sounds: for every category, a recipe that draws a fresh sound of that kind from a
// seed, and the run that makes it through the program's controls as a user's changes.
#pragma once

#include <cstdint>
#include <random>

#include "core/murmitron_core.h"
#include "library/categories.h"
#include "library/patch.h"

namespace murmitron::library {

// The recipes' dice: whole numbers and reals taken from the generator's raw output, so that a
// seed makes the same sound with any standard library.
class Dice {
 public:
  explicit Dice(uint64_t seed) : engine_(seed) {}
  // A whole number in low..high, both included.
  int32_t Between(int32_t low, int32_t high);
  // True with the probability given.
  bool Chance(double probability);
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Between(0, static_cast<int32_t>(N) - 1)];
  }

 private:
  std::mt19937_64 engine_;
};

// The changes that make a fresh sound of the category from the start-up sound.
Patch Recipe(const Category& category, uint64_t seed);

// Where a generated sound's peak is brought: -3 dBFS (within a decibel).
inline constexpr int32_t kGeneratedPeak = 23197;

// Goes back to the start-up sound, with the shared random generator as a fresh program has it,
// makes the recipe's changes as the user makes them, renders, and brings the peak to
// kGeneratedPeak with the two gains at the end. The same seed always makes the same sound.
void Generate(MurmitronCore& core, const Category& category, uint64_t seed);

}  // namespace murmitron::library
