// What both oscillator renderers share: the units, the waves and the phase arithmetic, so the
// quick renderer computes every value the way the straightforward one does.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/arith.h"
#include "engine/oscillator.h"

namespace murmitron::oscillator_detail {

// The nominal rate as a real, for the phase arithmetic.
inline constexpr double kRate = kSampleRate;
inline constexpr double kTwoPi = 2.0 * kPi;
// Wave values, volume and shape modulation are all fixed-point with this unit.
inline constexpr double kFullScale = 32768.0;
// Frequency modulation values are in 1/16 Hz.
inline constexpr double kFrequencyModulationUnit = 16.0;
inline constexpr double kRelativeFrequencyUnit = 1000.0;
inline constexpr double kShapeUnit = 1024.0;
inline constexpr double kPhaseUnit = 256.0;
inline constexpr double kMasterVolumeUnit = 256.0;
// The exponent a / (2 - a) runs away as a nears 2; this keeps it at 1999.
inline constexpr double kMaxShape = 1.999;
inline constexpr double kAbsSineOffset = 1.2;
inline constexpr double kHalfPeriod = 0.5;
// A sample slot is played as a waveform of this many slot samples per period.
inline constexpr double kSlotSamplesPerPeriod = 10.0;
// Harmonic mode reads one entry short of the table's end.
inline constexpr double kHarmonicCustomSpan = kCustomWaveSize - 2;
inline constexpr double kSingleCustomSpan = kCustomWaveSize - 1;
inline constexpr int32_t kHarmonicUnity = 256;
inline constexpr int32_t kHarmonicWeightScale = 128;
// Calm: the high-pass pole, and the extra decay of the held value at exactly 0 Hz.
inline constexpr double kCalmPole = 0.9978;
inline constexpr double kCalmHoldDecay = 0.98;
// A falling phase is lifted by 100 periods at a time so that it never goes negative.
inline constexpr double kPhaseLift = 200.0 * kPi;
// Beyond this many lifts (only reachable with out-of-range controls) one exact fmod does the
// work, so the lifting loop always ends.
inline constexpr double kMaxPhaseLifts = 4096.0;
inline constexpr double kSampleLimit = kSampleMax;

// The selected sources of one modulation list, gathered once per render.
struct SourceList {
  std::array<int32_t, kModulationSourceCount> Sources{};
  int32_t Count = 0;
};

inline SourceList SelectedSources(const ModulationSet& set) {
  SourceList list;
  // Item 0 (None) means "no modulation" and has no function.
  for (int32_t j = kSourceEnv1; j < kModulationSourceCount; ++j) {
    if (set[j] != 0) list.Sources[list.Count++] = j;
  }
  return list;
}

// The harmonics with a non-zero weight; the others would only add zeros to the sum.
struct HarmonicList {
  std::array<int32_t, kHarmonicCount> Numbers{};
  std::array<double, kHarmonicCount> Weights{};
  int32_t Count = 0;
};

inline HarmonicList AudibleHarmonics(const OscillatorParams& params) {
  HarmonicList list;
  for (int32_t m = 1; m <= kHarmonicCount; ++m) {
    // 64 bits: a damaged preset may hold any attenuation.
    const int64_t weight =
        (int64_t{kHarmonicUnity} - params.Harmonics[m - 1]) * int64_t{kHarmonicWeightScale};
    if (weight == 0) continue;
    list.Numbers[list.Count] = m;
    list.Weights[list.Count] = static_cast<double>(weight);
    ++list.Count;
  }
  return list;
}

inline bool HasHarmonicForm(uint8_t wave) {
  switch (wave) {
    case kWaveSin:
    case kWaveAbsSin:
    case kWaveSquare:
    case kWaveTriangle:
    case kWaveSaw:
    case kWaveCustom:
      return true;
    default:
      return false;
  }
}

// Entry index of the custom wave table as a wave value, taken with its own sign (the output
// inverts it back); a missing table reads as silence.
inline double CustomEntry(const CustomWaveTable* table, int32_t index) {
  return table == nullptr ? 0.0 : -(*table)[index] / kFullScale;
}

inline double CustomWave(const CustomWaveTable* table, double x, double span) {
  return CustomEntry(table, Limit(RoundToInt(Frac(x) * span), 0, kCustomWaveSize - 1));
}

// A slot sample, taken with its own sign (the output inverts it back).
inline double SlotWave(const SampleBuffer* slot, double x) {
  if (slot == nullptr || slot->Count <= 0) return 0.0;
  // In reals: x * 10 outgrows 32 bits on long or very high sounds, and fmod of an integral real
  // is exact.
  double index = std::fmod(RoundEven(x * kSlotSamplesPerPeriod), slot->Count);
  if (!(index >= 0.0 && index < slot->Count)) index = 0.0;
  return -slot->Samples[static_cast<int32_t>(index)] / kFullScale;
}

// The waves that exist in both modes, at phase phi radians = x periods. Harmonic mode passes
// m * phi and m * x, a fixed half-period pulse and the shorter custom span.
// The waves by their value at sine s (of phi or phi / 2) or at x periods.
inline double AbsSineWave(double halfSine) { return 2.0 * std::fabs(halfSine) - kAbsSineOffset; }
inline double SquareWave(double x, double pulseWidth) { return Frac(x) < pulseWidth ? 1.0 : -1.0; }
inline double TriangleWave(double x) { return std::fabs(2.0 - 4.0 * Frac(x)) - 1.0; }
inline double SawWave(double x) { return 2.0 * Frac(x) - 1.0; }

inline double PeriodicWave(uint8_t wave, double phi, double x, double pulseWidth, double customSpan,
                           const CustomWaveTable* table) {
  switch (wave) {
    case kWaveSin:
      return std::sin(phi);
    case kWaveAbsSin:
      return AbsSineWave(std::sin(phi / 2.0));
    case kWaveSquare:
      return SquareWave(x, pulseWidth);
    case kWaveTriangle:
      return TriangleWave(x);
    case kWaveSaw:
      return SawWave(x);
    case kWaveCustom:
      return CustomWave(table, x, customSpan);
    default:
      return 0.0;
  }
}

// The unshaped single-mode wave value; noiseHold is the noise wave's current value.
inline double SingleWave(const OscillatorParams& params, const OscillatorInputs& inputs, double phi,
                         double x, double a, double noiseHold) {
  switch (params.WaveType) {
    case kWaveDoubleSaw: {
      const double twice = Frac(2.0 * x);
      return Frac(x) < kHalfPeriod ? 1.0 - twice : twice - 1.0;
    }
    case kWaveSample1:
      return SlotWave(inputs.Slot1, x);
    case kWaveSample2:
      return SlotWave(inputs.Slot2, x);
    case kWaveNoise:
      return noiseHold;
    default:
      return PeriodicWave(params.WaveType, phi, x, a / 2.0, kSingleCustomSpan, inputs.CustomWave);
  }
}

// The phase moves by this much per sample at frequency g; a step that is not a number does not
// move it.
inline double PhaseStep(double g) {
  const double step = kTwoPi * g / kRate;
  return std::isfinite(step) ? step : 0.0;
}

// The phase only grows for positive frequencies; a phase that fell below 0 is lifted back.
inline double LiftPhase(double phi) {
  if (phi < -kPhaseLift * kMaxPhaseLifts) phi = std::fmod(phi, kPhaseLift);
  while (phi < 0.0) phi += kPhaseLift;
  return phi;
}

}  // namespace murmitron::oscillator_detail
