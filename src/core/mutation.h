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

// How far a mutation may move a pitch, in cents either way, by strength.
inline constexpr double kPitchReachCents[] = {25, 200, 1200};

// What a variation changed: the controls whose values moved (the output level the variation
// brought back included) and whether the page's curve was redrawn.
struct Variation {
  std::vector<ParamId> Changed;
  bool CurveChanged = false;
};

// Every sound setting of the program, without a curve: what the renderer varies.
PageSettings AllSoundSettings();

// Every setting of the page moves: a bar by a random amount that grows with the strength, a check
// box, radio group, list or modulation list with a small probability; the curve's points move
// up or down. Pitches move by frequency ratio, within kPitchReachCents, and never to 0; only a
// wild mutation switches oscillators on or off. The controls' handlers run as for the user's
// changes. Then the output level is brought back (LevelLikeBefore); a draw whose level cannot
// be brought back is drawn again from the same start (a few times at most).
Variation MutatePage(MurmitronCore& core, const PageSettings& page, MutationStrength strength,
                     MutationDice& dice);

// Every setting of the page takes a random value, levels kept audible, pitches on notes, and at
// least one oscillator stays active; then the output level is brought back.
Variation RandomizePage(MurmitronCore& core, const PageSettings& page, MutationDice& dice);

// How loud a sound is, for bringing a varied sound back to the level before.
struct SoundLevel {
  int32_t Peak = 0;       // the largest magnitude of a sample
  int32_t FullScale = 0;  // samples at the sample limit
  int32_t Count = 0;
  // More than one sample in a thousand at the limit.
  bool Clips() const { return int64_t{FullScale} * 1000 > Count; }
};
SoundLevel MeasureLevel(const SampleBuffer& sound);

// Sets the post-overdrive gain and the main volume, the two gains at the end of the render, so
// that the sound's peak lies within 1 dB of `before`'s, and so that it clips (SoundLevel::Clips)
// only when `before` did. Renders as often as that takes (a few times at most; the oscillators
// are not rendered again). False when the gains cannot do it (a sound far quieter than before).
bool LevelLikeBefore(MurmitronCore& core, const SoundLevel& before);

}  // namespace murmitron
