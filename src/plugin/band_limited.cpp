/*
 * Resamples 16-bit sounds through Kaiser-windowed sinc kernels. BandLimitedReader builds, once per
 * process through Shared, tables whose cutoff falls as the read step rises; each is split into
 * fractional phases, with per-tap slopes so that Read interpolates weights between neighbouring
 * phases. FirstPass uses it to render a whole sound at one step. FixedRatioReader instead prepares
 * one exact row per phase for a fixed whole-number rate ratio, and its Read takes that phase
 * directly. Both hand their weights to Dot, which sums straight through when every tap lies inside
 * the sound and otherwise wraps or drops each outside tap.
 */
#include "plugin/band_limited.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>

#include "engine/vector_level.h"

namespace murmitron::plugin {
namespace {

using murmitron::VectorLevel;

// About 90 dB of stop band for the window.
constexpr double kKaiserBeta = 9.0;
// Table t filters for a step of 1 + t * kStepPerTable.
constexpr double kStepPerTable = 0.25;
// Every weight is divided by this, so that 16-bit samples read out in the float range of about -1
// to 1 with no separate conversion per sample.
constexpr float kFullScale = 32768.0F;
constexpr int32_t kLanes = 16;
// The lane loop in DotInside has no remainder step, so the tap count must fill whole groups of 16.
static_assert(BandLimitedReader::kTaps % kLanes == 0);

// The zeroth-order modified Bessel function by its power series; 39 terms are taken, with each
// term built from the previous one.
double BesselI0(double x) {
  double sum = 1.0;
  double term = 1.0;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

}  // namespace

// Zero at or beyond half the tap span; inside it, a sinc scaled to the cutoff, so a cutoff below 1
// widens the main lobe and lowers the pass band.
double BandLimitedReader::Kernel(double t, double cutoff) {
  const double half = BandLimitedReader::kHalfTaps;
  if (std::abs(t) >= half) return 0.0;
  const double x = t / half;
  // The window is 1 at t = 0 and falls to 1 / I0(beta) at the span's edges.
  const double window = BesselI0(kKaiserBeta * std::sqrt(1.0 - x * x)) / BesselI0(kKaiserBeta);
  const double arg = std::numbers::pi * cutoff * t;
  const double sinc = t == 0.0 ? 1.0 : std::sin(arg) / arg;
  return cutoff * sinc * window;
}

// Each table gets kPhases + 1 exact rows, the last at fraction 1, so that the last stored phase
// still has a next row for its slope.
BandLimitedReader::BandLimitedReader() {
  const size_t size = static_cast<size_t>(kTables) * (kPhases + 1) * kTaps;
  std::vector<double> exact(size);
  for (int32_t table = 0; table < kTables; ++table) {
    const double cutoff = CutoffFor(table);
    for (int32_t phase = 0; phase <= kPhases; ++phase) {
      const double fraction = static_cast<double>(phase) / kPhases;
      double* row = &exact[(static_cast<size_t>(table) * (kPhases + 1) + phase) * kTaps];
      double sum = 0.0;
      for (int32_t tap = 0; tap < kTaps; ++tap) {
        // Tap 0 is the sample kHalfTaps - 1 before the read position's whole part.
        row[tap] = Kernel(tap - (kHalfTaps - 1) - fraction, cutoff);
        sum += row[tap];
      }
      // A constant reads back as itself at every fraction.
      for (int32_t tap = 0; tap < kTaps; ++tap) row[tap] /= sum;
    }
  }
  // Only kPhases rows per table are kept; each slope is the difference to the next exact row, so
  // Read can go linearly from one phase's weights to the next.
  values_.resize(static_cast<size_t>(kTables) * kPhases * kTaps);
  slopes_.resize(values_.size());
  for (int32_t table = 0; table < kTables; ++table) {
    for (int32_t phase = 0; phase < kPhases; ++phase) {
      const size_t from = (static_cast<size_t>(table) * (kPhases + 1) + phase) * kTaps;
      const size_t to = (static_cast<size_t>(table) * kPhases + phase) * kTaps;
      for (int32_t tap = 0; tap < kTaps; ++tap) {
        values_[to + tap] = static_cast<float>(exact[from + tap] / kFullScale);
        slopes_[to + tap] = static_cast<float>((exact[from + kTaps + tap] - exact[from + tap]) /
                                               kFullScale);
      }
    }
  }
}

const BandLimitedReader& BandLimitedReader::Shared() {
  static const BandLimitedReader reader;
  return reader;
}

std::vector<float> BandLimitedReader::FirstPass(const std::vector<int16_t>& samples,
                                                double step) const {
  const auto count = static_cast<int32_t>(samples.size());
  // For example, 10 samples at step 3 give ceil(3.33) = 4 outputs, read at 0, 3, 6 and 9.
  std::vector<float> out(static_cast<size_t>(std::ceil(count / step)));
  const int32_t table = TableFor(step);
  for (size_t n = 0; n < out.size(); ++n) {
    const double at = static_cast<double>(n) * step;
    const double whole = std::floor(at);
    out[n] =
        Read(samples.data(), count, true, false, static_cast<int64_t>(whole), at - whole, table);
  }
  // A position that rounds onto the end belongs to the next pass.
  while (!out.empty() && static_cast<double>(out.size() - 1) * step >= count) out.pop_back();
  return out;
}

double BandLimitedReader::CutoffFor(int32_t table) {
  return kPassBand / (1.0 + table * kStepPerTable);
}

// For example, a step of 1.6 gives ceil(0.6 / 0.25) = 3, so a cutoff of kPassBand / 1.75; any step
// at or below 1 keeps the widest band.
int32_t BandLimitedReader::TableFor(double step) const {
  if (step <= 1.0) return 0;
  return std::min(kTables - 1, static_cast<int32_t>(std::ceil((step - 1.0) / kStepPerTable)));
}

namespace {

// The kernel's taps against samples that are all inside the sound, in independent partial sums
// so that the adds do not wait on one another (and vectorise at the level they are built for).
template <typename Weight>
MURMITRON_ALWAYS_INLINE inline float DotInside(const int16_t* at, const Weight& weight) {
  std::array<float, kLanes> lanes{};
  for (int32_t tap = 0; tap < BandLimitedReader::kTaps; tap += kLanes) {
    for (int32_t lane = 0; lane < kLanes; ++lane) {
      const int32_t t = tap + lane;
      lanes[lane] += static_cast<float>(at[t]) * weight(t);
    }
  }
  float sum = 0.0F;
  for (float lane : lanes) sum += lane;
  return sum;
}

// The kernel's taps against the samples from `first` on; `weight(tap)` gives each tap's weight.
template <typename Weight>
float Dot(const int16_t* samples, int32_t count, bool looped, bool repeating, int64_t first,
          const Weight& weight) {
  constexpr int32_t kTaps = BandLimitedReader::kTaps;
  // The fast path needs every tap inside the sound; otherwise each tap is placed one by one.
  if (first >= 0 && first + kTaps <= count) {
    float sum = 0.0F;
    AtActiveLevel([&]<VectorLevel>()
                      MURMITRON_ALWAYS_INLINE { sum = DotInside(samples + first, weight); });
    return sum;
  }
  float sum = 0.0F;
  for (int32_t tap = 0; tap < kTaps; ++tap) {
    int64_t at = first + tap;
    // Past the end of a looped sound, for example count 10 and at 12, reads sample 2.
    if (at >= count && looped && count > 0) at %= count;
    // Before the start of a repeating sound the index counts back from the end: at -1 reads sample
    // 9 of 10, at -3 reads 7, at -11 reads 9 again.
    if (at < 0 && repeating && count > 0) at = count - 1 - (-at - 1) % count;
    if (at < 0 || at >= count) continue;
    sum += static_cast<float>(samples[at]) * weight(tap);
  }
  return sum;
}

}  // namespace

float BandLimitedReader::Read(const int16_t* samples, int32_t count, bool looped, bool repeating,
                              int64_t index, double fraction, int32_t table) const {
  const double scaled = fraction * kPhases;
  // The clamp keeps a fraction of exactly 1 on the last stored row, with between reaching 1 so its
  // slope covers the rest.
  const auto phase = std::min(kPhases - 1, static_cast<int32_t>(scaled));
  const auto between = static_cast<float>(scaled - phase);
  const size_t row = (static_cast<size_t>(table) * kPhases + phase) * kTaps;
  const float* value = &values_[row];
  const float* slope = &slopes_[row];
  return Dot(samples, count, looped, repeating, index - (kHalfTaps - 1),
             [&](int32_t t) MURMITRON_ALWAYS_INLINE { return value[t] + between * slope[t]; });
}

// Any failure leaves step_ and phases_ at zero and rows_ empty.
void FixedRatioReader::Prepare(double sourceRate, double hostRate) {
  step_ = 0;
  phases_ = 0;
  rows_.clear();
  const auto from = static_cast<int64_t>(sourceRate);
  const auto to = static_cast<int64_t>(hostRate);
  // Only rates that are whole numbers are taken, so that the ratio reduces exactly.
  if (from <= 0 || to <= 0 || static_cast<double>(from) != sourceRate ||
      static_cast<double>(to) != hostRate) {
    return;
  }
  // For example, 44100 to 48000 Hz has a common factor of 300, giving a step of 147 source samples
  // for every 160 phases.
  const int64_t common = std::gcd(from, to);
  if (to / common > kMostPhases) return;
  step_ = static_cast<int32_t>(from / common);
  phases_ = static_cast<int32_t>(to / common);
  constexpr int32_t kTaps = BandLimitedReader::kTaps;
  // The cutoff is chosen as BandLimitedReader would choose it for the same step.
  const double cutoff =
      BandLimitedReader::CutoffFor(BandLimitedReader::Shared().TableFor(sourceRate / hostRate));
  rows_.resize(static_cast<size_t>(phases_) * kTaps);
  std::array<double, kTaps> row{};
  for (int32_t phase = 0; phase < phases_; ++phase) {
    const double fraction = static_cast<double>(phase) / phases_;
    double sum = 0.0;
    for (int32_t tap = 0; tap < kTaps; ++tap) {
      row[tap] =
          BandLimitedReader::Kernel(tap - (BandLimitedReader::kHalfTaps - 1) - fraction, cutoff);
      sum += row[tap];
    }
    // Each row is normalised to a sum of 1 before the full-scale division, so a constant input
    // reads back unchanged at every phase.
    for (int32_t tap = 0; tap < kTaps; ++tap) {
      rows_[static_cast<size_t>(phase) * kTaps + tap] =
          static_cast<float>(row[tap] / sum / kFullScale);
    }
  }
}

// The phase must lie below phases_ from Prepare; no bounds are checked here.
float FixedRatioReader::Read(const int16_t* samples, int32_t count, bool looped, bool repeating,
                             int64_t index, int32_t phase) const {
  const float* row = &rows_[static_cast<size_t>(phase) * BandLimitedReader::kTaps];
  return Dot(samples, count, looped, repeating, index - (BandLimitedReader::kHalfTaps - 1),
             [&](int32_t t) MURMITRON_ALWAYS_INLINE { return row[t]; });
}

}  // namespace murmitron::plugin
