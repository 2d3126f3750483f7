// Reading a sound between its samples, band-limited: a Kaiser-windowed sinc kernel tabled over
// the fraction of a sample, with one table per cutoff so that a sound read faster than its rate
// is filtered first instead of aliasing. The tables are made once; reading allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace murmitron::plugin {

class BandLimitedReader {
 public:
  static constexpr int32_t kHalfTaps = 32;
  static constexpr int32_t kTaps = 2 * kHalfTaps;
  // The pass band ends a little below the source's Nyquist frequency (as a part of it), so that
  // the transition band lies below it and nothing folds back.
  static constexpr double kPassBand = 0.90;
  BandLimitedReader();

  // The kernel's value `t` source samples from the read position, for a cutoff given as a part
  // of the source's Nyquist frequency (unnormalised: the tables scale each phase to unit gain).
  static double Kernel(double t, double cutoff);

  // The table for reading `step` source samples per output sample.
  int32_t TableFor(double step) const;
  // The sound at position `index + fraction` (0 <= fraction < 1). Samples outside [0, count)
  // are silence, or the loop's own samples: after its end when `looped`, before its start when
  // `repeating` (the loop has played once already).
  float Read(const int16_t* samples, int32_t count, bool looped, bool repeating, int64_t index,
             double fraction, int32_t table) const;

 private:
  static constexpr int32_t kPhases = 256;
  static constexpr int32_t kTables = 8;
  // Per table, per phase, per tap: the kernel value and its change to the next phase.
  std::vector<float> values_, slopes_;
};

}  // namespace murmitron::plugin
