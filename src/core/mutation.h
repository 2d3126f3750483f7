// Variations of the sound: the settings of one page nudged by a small random amount ("Mutate"),
// or set to random values that still sound ("Randomize page"). The randomness is the caller's
// own generator, never the synthesizer's shared one, so the sounds of a preset stay the same.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "core/murmitron_core.h"

namespace murmitron {

enum class MutationStrength : int32_t { kSubtle, kMedium, kWild };

// What a page holds: its controls and the curve it draws, if any.
struct PageSettings {
  std::vector<ParamId> Controls;
  std::optional<CurveId> Curve;
};

using MutationDice = std::mt19937_64;

// Every setting of the page moves: a bar by a random amount that grows with the strength, a check
// box, radio group, list or modulation list with a small probability; the curve's points move
// up or down. The controls' handlers run as for the user's changes; the sound renders once.
void MutatePage(MurmitronCore& core, const PageSettings& page, MutationStrength strength,
                MutationDice& dice);

// Every setting of the page takes a random value, levels kept audible, and at least one
// oscillator stays active. The sound renders once.
void RandomizePage(MurmitronCore& core, const PageSettings& page, MutationDice& dice);

}  // namespace murmitron
