#include "files/finishing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "analysis/decibels.h"
#include "files/level_match.h"
#include "files/rate_conversion.h"

namespace murmitron {
namespace {

constexpr double kMsPerSecond = 1000.0;
constexpr double kQuarterTurn = std::numbers::pi / 2;
constexpr float kSixteenBitScale = 32768.0f;
constexpr double kTwentyFourBitScale = 8388608.0;
constexpr int32_t kTwentyFourBitShift = 8;  // the library's 32-bit words carry 24 bits on top
// Any fixed seed would do: what matters is that the same export gives the same bytes.
constexpr uint32_t kDitherSeed = 0x4D75726D;
constexpr int kDitherBits = 24;

int32_t SamplesOf(double ms, int32_t rate) {
  return static_cast<int32_t>(std::lround(std::max(ms, 0.0) * rate / kMsPerSecond));
}

// Drops the stretches before the first and after the last sample at or above the threshold,
// never the loop or the material before it that its crossfade blends in.
void Trim(FinishedSound& sound, double dbfs, int32_t crossfade) {
  const auto threshold = static_cast<float>(analysis::DbToAmplitude(dbfs));
  const auto count = static_cast<int32_t>(sound.Samples.size());
  int32_t first = count;
  int32_t last = -1;
  for (int32_t i = 0; i < count; ++i) {
    if (std::abs(sound.Samples[i]) < threshold) continue;
    first = std::min(first, i);
    last = i;
  }
  if (sound.Loop) {
    first = std::min(first, std::max(0, sound.Loop->First - crossfade));
    last = std::max(last, sound.Loop->Last);
    sound.Loop->First -= first;
    sound.Loop->Last -= first;
  }
  if (last < first) {
    sound.Samples.clear();
    return;
  }
  sound.Samples.erase(sound.Samples.begin() + last + 1, sound.Samples.end());
  sound.Samples.erase(sound.Samples.begin(), sound.Samples.begin() + first);
}

// Equal power: the gain is the sine of a quarter turn, so a fade heard against silence rises
// and falls as evenly in loudness as in the crossfade below.
void Fade(std::vector<float>& samples, int32_t fadeIn, int32_t fadeOut) {
  const auto count = static_cast<int32_t>(samples.size());
  fadeIn = std::min(fadeIn, count);
  fadeOut = std::min(fadeOut, count);
  for (int32_t k = 0; k < fadeIn; ++k) {
    samples[k] *= static_cast<float>(std::sin(kQuarterTurn * k / fadeIn));
  }
  for (int32_t k = 0; k < fadeOut; ++k) {
    samples[count - 1 - k] *= static_cast<float>(std::sin(kQuarterTurn * k / fadeOut));
  }
}

// The loop's last `length` samples blend, equal power, into the material just before the loop's
// first sample, arriving at the sample before it: played on, the loop's first sample follows as
// it follows in the sound itself. Before the sound's first sample the sound's start, reflected
// through that sample, stands in: it leads into the first sample without a step or a bend (and is
// silence where the sound starts from silence).
void CrossfadeLoop(std::vector<float>& samples, const PlayLoop& loop, int32_t length) {
  length = std::min(length, loop.Last - loop.First + 1);
  const auto count = static_cast<int32_t>(samples.size());
  std::vector<float> before(static_cast<size_t>(length));
  for (int32_t k = 0; k < length; ++k) {
    const int32_t at = loop.First - length + k;
    before[k] = at >= 0 ? samples[at] : 2 * samples[0] - samples[std::min(-at, count - 1)];
  }
  for (int32_t k = 0; k < length; ++k) {
    const int32_t at = loop.Last - length + 1 + k;
    const double turn = kQuarterTurn * (k + 1) / length;
    samples[at] = static_cast<float>(samples[at] * std::cos(turn) + before[k] * std::sin(turn));
  }
}

FileResult ChangeRate(FinishedSound& sound, int32_t rate) {
  const double ratio = static_cast<double>(rate) / sound.Rate;
  std::vector<float> converted;
  if (FileResult error = ConvertRate(sound.Samples, ratio, converted)) return error;
  sound.Samples = std::move(converted);
  sound.Rate = rate;
  if (sound.Loop) {
    const auto count = static_cast<int32_t>(sound.Samples.size());
    const int32_t length = sound.Loop->Last - sound.Loop->First + 1;
    const auto first = static_cast<int32_t>(std::lround(sound.Loop->First * ratio));
    const auto scaled = static_cast<int32_t>(std::lround(length * ratio));
    sound.Loop = PlayLoop{std::min(first, count - 1), std::min(first + scaled, count) - 1};
    if (sound.Loop->Last < sound.Loop->First) sound.Loop.reset();
  }
  return std::nullopt;
}

// "-16", "-0.5": a setting as the user typed it.
std::string Number(double value) {
  std::string text = std::to_string(std::round(value * 10) / 10);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

FileResult FinishSound(std::span<const int16_t> sound, std::optional<PlayLoop> loop,
                       const ExportFinishing& finishing, FinishedSound& finished) {
  finished = {};
  finished.Samples.reserve(sound.size());
  for (const int16_t s : sound) finished.Samples.push_back(s / kSixteenBitScale);
  finished.Loop = loop;
  const int32_t crossfade = SamplesOf(finishing.LoopCrossfadeMs, kSampleRate);
  if (finishing.TrimBelowDbfs) Trim(finished, *finishing.TrimBelowDbfs, crossfade);
  Fade(finished.Samples, SamplesOf(finishing.FadeInMs, kSampleRate),
       SamplesOf(finishing.FadeOutMs, kSampleRate));
  if (finished.Loop && crossfade > 0) CrossfadeLoop(finished.Samples, *finished.Loop, crossfade);
  if (finishing.Rate != finished.Rate && !finished.Samples.empty()) {
    if (FileResult error = ChangeRate(finished, finishing.Rate)) return error;
  }
  if (finishing.Level == LevelTarget::kPeakDbfs) MatchPeak(finished.Samples, finishing.LevelValue);
  if (finishing.Level == LevelTarget::kLoudnessLufs) {
    MatchLoudness(finished.Samples, finished.Rate, finishing.LevelValue,
                  finishing.TruePeakCeilingDbtp);
  }
  return std::nullopt;
}

std::vector<int16_t> ToSixteenBits(std::span<const float> samples) {
  std::mt19937 random(kDitherSeed);
  const double unit = std::ldexp(1.0, -kDitherBits);
  const auto uniform = [&] { return static_cast<double>(random() >> (32 - kDitherBits)) * unit; };
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const double scaled = samples[i] * kSixteenBitScale;
    // Two uniform draws a step wide make the triangular dither of two steps' width; a sample
    // that is still a 16-bit value (outside a fade, say) loses nothing and gets none.
    const double dither = uniform() - uniform();
    const double value = scaled == std::trunc(scaled) ? scaled : std::floor(scaled + dither + 0.5);
    out[i] = static_cast<int16_t>(std::clamp<double>(value, std::numeric_limits<int16_t>::min(),
                                                     std::numeric_limits<int16_t>::max()));
  }
  return out;
}

std::vector<int32_t> ToTwentyFourBits(std::span<const float> samples) {
  constexpr double kLowest = -kTwentyFourBitScale;
  constexpr double kHighest = kTwentyFourBitScale - 1;
  std::vector<int32_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const double value = std::clamp(std::round(samples[i] * kTwentyFourBitScale), kLowest, kHighest);
    out[i] = static_cast<int32_t>(value) * (1 << kTwentyFourBitShift);
  }
  return out;
}

std::string FinishingSummary(const ExportFinishing& finishing) {
  std::vector<std::string> parts;
  if (finishing.Level == LevelTarget::kLoudnessLufs) {
    parts.push_back(Number(finishing.LevelValue) + " LUFS");
  } else if (finishing.Level == LevelTarget::kPeakDbfs) {
    parts.push_back(Number(finishing.LevelValue) + " dBFS peak");
  }
  if (finishing.TrimBelowDbfs) {
    parts.push_back(*finishing.TrimBelowDbfs == kDefaultTrimDbfs
                        ? "trim"
                        : "trim below " + Number(*finishing.TrimBelowDbfs) + " dBFS");
  }
  if (finishing.FadeInMs > 0 && finishing.FadeInMs == finishing.FadeOutMs) {
    parts.push_back(Number(finishing.FadeInMs) + " ms fades");
  } else {
    if (finishing.FadeInMs > 0) parts.push_back(Number(finishing.FadeInMs) + " ms fade-in");
    if (finishing.FadeOutMs > 0) parts.push_back(Number(finishing.FadeOutMs) + " ms fade-out");
  }
  if (finishing.LoopCrossfadeMs > 0) {
    parts.push_back(Number(finishing.LoopCrossfadeMs) + " ms loop crossfade");
  }
  const char* depth = finishing.Depth == SampleDepth::k16   ? "16-bit"
                      : finishing.Depth == SampleDepth::k24 ? "24-bit"
                                                            : "32-bit float";
  parts.push_back(std::string(depth) + " " + Number(finishing.Rate / kMsPerSecond) + " kHz");
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

}  // namespace murmitron
