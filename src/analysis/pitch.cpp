/*
 * Finds a sound's pitch frame by frame with a normalised difference function, then sums the frames
 * up. TrackPitch steps through the sound every kPitchHop samples and skips frames below the
 * audible floor. It asks one PeriodFinder, whose buffers are reused from frame to frame, for each
 * remaining frame's period. FindFundamental counts the audible frames by the same bounds and
 * floor, and judges the sound pitched only when enough of them gave a period. It then reduces the
 * track to medians over all frames, the first quarter and the last quarter. NearestKey turns a
 * frequency into a MIDI key.
 */
#include "analysis/pitch.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "analysis/real_fft.h"
#include "engine/sample_buffer.h"

namespace murmitron::analysis {
namespace {

// The lowest pitch's period rounded down, plus one, so that period and a neighbour past it for the
// refinement both fall within the lags computed.
constexpr int32_t kLongestLag = static_cast<int32_t>(kSampleRate / kLowestPitchHz) + 1;
// The search for a dip starts here, so periods shorter than the highest pitch's are never
// returned.
constexpr int32_t kShortestLag = static_cast<int32_t>(kSampleRate / kHighestPitchHz);
// The correlation's FFT holds the frame and its longest shift without wrapping round.
constexpr int32_t kCorrelationSize = 4096;
static_assert(kCorrelationSize >= kPitchWindow + kLongestLag);

constexpr int32_t kA4Key = 69;
constexpr double kA4Hz = 440.0;
constexpr int32_t kHighestKey = 127;

// Takes a copy because nth_element reorders it. For an even count it returns the upper middle
// value, not a mean: {1, 2, 3, 4} gives 3. Callers always pass at least one value.
double Median(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// The difference function of one frame through the correlation, then normalised by its running
// mean, so that a lag of one period dips towards 0 whatever the level.
class PeriodFinder {
 public:
  PeriodFinder()
      : fft_(kCorrelationSize),
        shifted_(kCorrelationSize),
        frame_(kCorrelationSize),
        shiftedBins_(fft_.Bins()),
        frameBins_(fft_.Bins()),
        correlation_(kCorrelationSize),
        normalised_(kLongestLag + 1) {}

  // The period in samples (refined between lags) of the frame at `start`, nullopt when the
  // frame is not periodic enough.
  std::optional<double> PeriodAt(const ScaledSound& sound, int64_t start) {
    // Zeroing first leaves zero padding past the copied span and past frame_'s kPitchWindow
    // samples, which the circular correlation needs.
    std::fill(shifted_.begin(), shifted_.end(), 0.0f);
    std::fill(frame_.begin(), frame_.end(), 0.0f);
    const int64_t available = sound.Count() - start;
    const int64_t span = std::min<int64_t>(available, kPitchWindow + kLongestLag);
    std::copy_n(sound.Samples.begin() + start, span, shifted_.begin());
    std::copy_n(shifted_.begin(), kPitchWindow, frame_.begin());
    fft_.Forward(shifted_.data(), shiftedBins_.data());
    fft_.Forward(frame_.data(), frameBins_.data());
    // Conjugate of the frame times the shifted stretch is cross-correlation, so correlation_[lag]
    // is the sum of frame[i] * shifted[i + lag]. It is kCorrelationSize times too large, because
    // Inverse is unnormalised.
    for (size_t k = 0; k < frameBins_.size(); ++k) {
      frameBins_[k] = std::conj(frameBins_[k]) * shiftedBins_[k];
    }
    fft_.Inverse(frameBins_.data(), correlation_.data());

    // A mean square times the window length is a sum of squares, so the difference at a lag is own
    // + other - 2 * product.
    const double own = sound.MeanSquare(start, start + kPitchWindow) * kPitchWindow;
    double running = 0.0;
    normalised_[0] = 1.0;
    for (int32_t lag = 1; lag <= kLongestLag; ++lag) {
      const double other = sound.MeanSquare(start + lag, start + lag + kPitchWindow) * kPitchWindow;
      const double product = correlation_[lag] / kCorrelationSize;
      // Held at 0 because FFT rounding can push a near-zero difference slightly negative.
      const double difference = std::max(0.0, own + other - 2.0 * product);
      running += difference;
      // Divides by the mean difference over lags 1..lag. For differences 2, 4, 0.3 at lags 1..3,
      // lag 3 gives 0.3 * 3 / 6.3 = 0.143, below kPeriodicThreshold. While every difference so far
      // is 0, the value is 1: not periodic.
      normalised_[lag] = running > 0.0 ? difference * lag / running : 1.0;
    }
    // Takes the first lag under the threshold, then slides on to the bottom of that dip. This
    // picks the shortest dipping period over its multiples. lag - 1 and lag + 1 stay within
    // normalised_.
    for (int32_t lag = kShortestLag; lag < kLongestLag; ++lag) {
      if (normalised_[lag] >= kPeriodicThreshold) continue;
      while (lag + 1 < kLongestLag && normalised_[lag + 1] < normalised_[lag]) ++lag;
      return lag + VertexOffset(normalised_[lag - 1], normalised_[lag], normalised_[lag + 1]);
    }
    return std::nullopt;
  }

 private:
  RealFft fft_;
  std::vector<float> shifted_, frame_;
  std::vector<std::complex<float>> shiftedBins_, frameBins_;
  std::vector<float> correlation_;
  std::vector<double> normalised_;
};

}  // namespace

// kSteady falls through to the return after the switch, so an out-of-range value also reads
// "steady".
std::string_view GlideName(Glide glide) {
  switch (glide) {
    case Glide::kRising:
      return "rising";
    case Glide::kFalling:
      return "falling";
    case Glide::kSteady:
      break;
  }
  return "steady";
}

std::vector<PitchFrame> TrackPitch(const ScaledSound& sound) {
  std::vector<PitchFrame> track;
  PeriodFinder finder;
  // The audible floor as a power, since it is compared with a mean square.
  const double floor = DbToAmplitude(kAudibleDbfs) * DbToAmplitude(kAudibleDbfs);
  // Only frames whose window plus longest lag lie inside the sound are examined. A shorter sound
  // gives an empty track.
  for (int64_t start = 0; start + kPitchWindow + kLongestLag <= sound.Count(); start += kPitchHop) {
    if (sound.MeanSquare(start, start + kPitchWindow) < floor) continue;
    if (const std::optional<double> period = finder.PeriodAt(sound, start)) {
      track.push_back({static_cast<double>(start) / kSampleRate, kSampleRate / *period});
    }
  }
  return track;
}

std::optional<Fundamental> FindFundamental(const ScaledSound& sound) {
  const double floor = DbToAmplitude(kAudibleDbfs) * DbToAmplitude(kAudibleDbfs);
  int64_t audibleFrames = 0;
  for (int64_t start = 0; start + kPitchWindow + kLongestLag <= sound.Count(); start += kPitchHop) {
    if (sound.MeanSquare(start, start + kPitchWindow) >= floor) ++audibleFrames;
  }
  const std::vector<PitchFrame> track = TrackPitch(sound);
  // Needs at least kPitchedShare of the audible frames to be periodic: with 10 audible frames and
  // a share of 0.5, at least 5.
  if (track.empty() || static_cast<double>(track.size()) < kPitchedShare * audibleFrames) {
    return std::nullopt;
  }
  std::vector<double> hz;
  for (const PitchFrame& frame : track) hz.push_back(frame.Hz);
  // At least one frame, so a short track still has a start and an end. With 7 frames the quarter
  // is 1, and StartHz and EndHz are the first and last frames; with 10 it is 2.
  const size_t quarter = std::max<size_t>(1, hz.size() / 4);
  Fundamental fundamental;
  fundamental.Hz = Median(hz);
  fundamental.StartHz = Median({hz.begin(), hz.begin() + static_cast<std::ptrdiff_t>(quarter)});
  fundamental.EndHz = Median({hz.end() - static_cast<std::ptrdiff_t>(quarter), hz.end()});
  // 220 Hz to 440 Hz gives +12, rising. Anything within ±kGlideSemitones keeps the default
  // kSteady.
  fundamental.GlideSemitones = 12.0 * std::log2(fundamental.EndHz / fundamental.StartHz);
  if (fundamental.GlideSemitones >= kGlideSemitones) {
    fundamental.Direction = Glide::kRising;
  } else if (fundamental.GlideSemitones <= -kGlideSemitones) {
    fundamental.Direction = Glide::kFalling;
  }
  return fundamental;
}

int32_t NearestKey(double hz) {
  // The negated test also rejects NaN.
  if (!(hz > 0.0)) return 0;
  // 261.63 Hz gives 69 + 12 * log2(0.5946) = 60.0; 20 kHz gives about 135, clamped to 127.
  const double key = kA4Key + 12.0 * std::log2(hz / kA4Hz);
  return static_cast<int32_t>(std::clamp(std::lround(key), 0L, static_cast<long>(kHighestKey)));
}

}  // namespace murmitron::analysis
