// Finishing an exported copy of the sound the way sample packs and game sounds are delivered:
// silence trimmed, short fades, a loop whose seam does not click, the level matched, the rate and
// depth of the user's project. The sound in memory, the play loop and Save never see any of it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/sample_buffer.h"
#include "files/file_errors.h"

namespace murmitron {

enum class SampleDepth : int32_t { k16, k24, kFloat32 };
enum class LevelTarget : int32_t { kAsRendered, kPeakDbfs, kLoudnessLufs };

// What counts as silence at the ends: the level below which the analysis no longer calls a sound
// audible, so that the trimmed file starts where the sound's description says it does.
inline constexpr double kDefaultTrimDbfs = -60.0;
// Delivery specifications for game audio and streaming ask for at most -1 dBTP: lossy encoders
// and players' resamplers then still have headroom.
inline constexpr double kDefaultTruePeakDbtp = -1.0;
inline constexpr int32_t kExportRates[] = {44100, 48000, 96000};

// The finishing steps, applied in this order: trim, fades, loop crossfade, rate, level, depth.
// The level is set after the rate conversion, so that the true-peak ceiling holds in the file as
// written (a resampler moves the peaks between samples).
struct ExportFinishing {
  std::optional<double> TrimBelowDbfs;  // none: nothing trimmed
  double FadeInMs = 0;
  double FadeOutMs = 0;
  double LoopCrossfadeMs = 0;  // only where the file carries a loop
  LevelTarget Level = LevelTarget::kAsRendered;
  double LevelValue = 0;  // dBFS of the sample peak, or LUFS
  double TruePeakCeilingDbtp = kDefaultTruePeakDbtp;  // with a loudness target
  int32_t Rate = kSampleRate;
  SampleDepth Depth = SampleDepth::k16;

  bool operator==(const ExportFinishing&) const = default;
  // Nothing to do: the export writes today's bytes.
  bool IsOff() const { return *this == ExportFinishing{}; }
};

// The finished copy, at full scale 1.0.
struct FinishedSound {
  std::vector<float> Samples;
  int32_t Rate = kSampleRate;
  std::optional<PlayLoop> Loop;
};

// Finishes `sound`, whose file carries `loop` when given: trim keeps the loop and the material a
// crossfade blends in, the crossfade leaves the loop points where they are, the rate conversion
// scales them so that the loop keeps its length in time. A sound too short for a loudness block
// (400 ms) is measured as it sounds played again and again.
FileResult FinishSound(std::span<const int16_t> sound, std::optional<PlayLoop> loop,
                       const ExportFinishing& finishing, FinishedSound& finished);

// The finished samples at the file's depth: 16 bits with triangular dither from a fixed seed (the
// same export gives the same file) where a sample is no longer a 16-bit value; 24 bits in the
// high bits of 32, as the audio library takes them.
std::vector<int16_t> ToSixteenBits(std::span<const float> samples);
std::vector<int32_t> ToTwentyFourBits(std::span<const float> samples);

// One line for the status line: "-16 LUFS, trim, 5 ms fades, 24-bit 48 kHz".
std::string FinishingSummary(const ExportFinishing& finishing);

}  // namespace murmitron
