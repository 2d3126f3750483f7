// The fundamental of a pitched sound and where it goes: the difference-function method, frame by
// frame, its curve then summed up as a start, an end and a direction.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/decibels.h"

namespace murmitron::analysis {

// The pitches looked for: a low kick's body up to a whistle.
inline constexpr double kLowestPitchHz = 40.0;
inline constexpr double kHighestPitchHz = 4000.0;
// Frames are 1024 samples compared with the same shifted, every 512 samples.
inline constexpr int32_t kPitchWindow = 1024;
inline constexpr int32_t kPitchHop = 512;
// A frame is periodic where its normalised difference dips below this (0: exactly periodic).
inline constexpr double kPeriodicThreshold = 0.15;
// A sound is pitched when at least this share of its audible frames is periodic.
inline constexpr double kPitchedShare = 0.5;
// A change of pitch from the start to the end smaller than this is steady.
inline constexpr double kGlideSemitones = 1.0;

struct PitchFrame {
  double Seconds = 0.0;  // the frame's start
  double Hz = 0.0;
};

// The periodic frames' pitches, in time order.
std::vector<PitchFrame> TrackPitch(const ScaledSound& sound);

enum class Glide { kSteady, kRising, kFalling };
std::string_view GlideName(Glide glide);

struct Fundamental {
  double Hz = 0.0;       // the median of the periodic frames
  double StartHz = 0.0;  // the median of the first quarter of them
  double EndHz = 0.0;    // and of the last quarter
  double GlideSemitones = 0.0;
  Glide Direction = Glide::kSteady;
};

// nullopt for a sound that is not pitched.
std::optional<Fundamental> FindFundamental(const ScaledSound& sound);

// The MIDI key nearest to a frequency (A 440 Hz is key 69), held to 0..127.
int32_t NearestKey(double hz);

}  // namespace murmitron::analysis
