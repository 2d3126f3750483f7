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
  // One set of tables for the whole process, made on first use (a few milliseconds), so that
  // the voices and the worker's conversions share it.
  static const BandLimitedReader& Shared();

  // The kernel's value `t` source samples from the read position, for a cutoff given as a part
  // of the source's Nyquist frequency (unnormalised: the tables scale each phase to unit gain).
  static double Kernel(double t, double cutoff);

  // The table for reading `step` source samples per output sample.
  int32_t TableFor(double step) const;
  // That table's cutoff, as a part of the source's Nyquist frequency.
  static double CutoffFor(int32_t table);
  // The sound at position `index + fraction` (0 <= fraction < 1). Samples outside [0, count)
  // are silence, or the loop's own samples: after its end when `looped`, before its start when
  // `repeating` (the loop has played once already).
  float Read(const int16_t* samples, int32_t count, bool looped, bool repeating, int64_t index,
             double fraction, int32_t table) const;
  // A looped sound's first pass read `step` source samples per output sample, as a voice reads
  // it from the start: output n at source position n * step, for every n before the sound's end.
  std::vector<float> FirstPass(const std::vector<int16_t>& samples, double step) const;

 private:
  static constexpr int32_t kPhases = 256;
  static constexpr int32_t kTables = 8;
  // Per table, per phase, per tap: the kernel value and its change to the next phase.
  std::vector<float> values_, slopes_;
};

// The same kernel for one fixed ratio of whole rates, tabled at exactly the positions that ratio
// reads (source position n * from / to falls on a multiple of 1 / to once the ratio is in
// lowest terms): no interpolation between phases, half the work of BandLimitedReader. Ratios
// needing too many phases have no table (Ready() is false) and take the general reader.
class FixedRatioReader {
 public:
  static constexpr int32_t kMostPhases = 4096;
  // Allocates: not on the audio thread.
  void Prepare(double sourceRate, double hostRate);
  bool Ready() const { return phases_ > 0; }
  // Source samples advanced per output sample: Step() / Phases().
  int32_t Step() const { return step_; }
  int32_t Phases() const { return phases_; }
  // The sound at position `index + phase / Phases()`, with BandLimitedReader::Read's edges.
  float Read(const int16_t* samples, int32_t count, bool looped, bool repeating, int64_t index,
             int32_t phase) const;

 private:
  int32_t step_ = 0;
  int32_t phases_ = 0;
  std::vector<float> rows_;  // per phase, per tap
};

}  // namespace murmitron::plugin
