// The kinds of sound the library sorts and generates, each with the acoustic bounds a sound of
// its kind keeps: how long it sounds, how it starts and rings, where its energy sits, and where
// its pitch goes. The bounds are read on the analysis layer's description of a rendered sound.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/sound_description.h"

namespace murmitron::library {

struct Range {
  double Low;
  double High;
  bool Contains(double value) const { return value >= Low && value <= High; }
};

// What a kind of sound asks of its pitch.
enum class PitchRule : uint8_t {
  kAny,        // pitched or not, any glide
  kPitched,    // pitched, any glide
  kSteady,     // pitched and steady
  kRising,     // pitched and rising
  kFalling,    // pitched and falling
  kGliding,    // pitched and rising or falling
  kNotRising,  // unpitched, or pitched and not rising (a drum's body may read either way)
  kUnpitched   // noise
};

// The frequency below which a sound's "low" energy is counted.
inline constexpr double kLowBandHz = 200.0;

struct Bounds {
  Range AudibleSeconds;
  Range AttackSeconds;
  Range DecaySeconds;
  Range CentroidHz;  // the energy-weighted mean spectral centroid
  Range Flatness;    // the energy-weighted mean spectral flatness
  Range LowShare;    // the share of the power below kLowBandHz
  PitchRule Pitch = PitchRule::kAny;
  std::optional<Range> PitchHz;  // the median fundamental, when the rule asks for a pitch
};

struct Category {
  // Safe as a file or folder name: the library's folder and the generated files carry it.
  std::string_view Name;
  // The word a preset's name and an undo step start with ("Kick - Deep 808", "Generate Kick").
  std::string_view Short;
  // Overdriven on purpose: the "Overdriven" lamp may light.
  bool Distorted;
  Bounds Limits;
};

std::span<const Category> Categories();
// By its name or its short word, in any mix of case.
const Category* FindCategory(std::string_view name);

// What the bounds read of a sound: its description and the share of its power in the low band.
struct Measured {
  analysis::SoundDescription Description;
  double LowShare = 0.0;
};
Measured MeasureSound(std::span<const int16_t> sound);

// The bounds the sound leaves, each named with the value read ("decay 1.20 s above 0.80");
// empty when it keeps them all. A silent sound leaves every one.
std::vector<std::string> BoundsLeft(const Category& category, const Measured& sound);

}  // namespace murmitron::library
