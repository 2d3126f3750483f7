#include "engine/oscillator.h"

#include <cmath>

#include "engine/arith.h"

namespace murmitron {
namespace {

constexpr double kSampleRate = 44100.0;
constexpr double kTwoPi = 2.0 * kPi;
// Wave values, volume and shape modulation are all fixed-point with this unit.
constexpr double kFullScale = 32768.0;
// Frequency modulation values are in 1/16 Hz.
constexpr double kFrequencyModulationUnit = 16.0;
constexpr double kRelativeFrequencyUnit = 1000.0;
constexpr double kShapeUnit = 1024.0;
constexpr double kPhaseUnit = 256.0;
constexpr double kMasterVolumeUnit = 256.0;
// The exponent a / (2 - a) runs away as a nears 2; this keeps it at 1999.
constexpr double kMaxShape = 1.999;
constexpr double kAbsSineOffset = 1.2;
constexpr double kHalfPeriod = 0.5;
// A sample slot is played as a waveform of this many slot samples per period.
constexpr double kSlotSamplesPerPeriod = 10.0;
// Harmonic mode reads one entry short of the table's end.
constexpr double kHarmonicCustomSpan = kCustomWaveSize - 2;
constexpr double kSingleCustomSpan = kCustomWaveSize - 1;
constexpr int32_t kHarmonicUnity = 256;
constexpr int32_t kHarmonicWeightScale = 128;
// Calm: the high-pass pole, and the extra decay of the held value at exactly 0 Hz.
constexpr double kCalmPole = 0.9978;
constexpr double kCalmHoldDecay = 0.98;
// A falling phase is lifted by 100 periods at a time so that it never goes negative.
constexpr double kPhaseLift = 200.0 * kPi;
// Beyond this many lifts (only reachable with out-of-range controls) one exact fmod does the
// work, so the lifting loop always ends.
constexpr double kMaxPhaseLifts = 4096.0;
// A negative exponent turns tiny wave values into huge ones. Positive exponents give at most
// 1.2^1999 (about 1e158) and negative ones less than 1 / |u|; this bound sits far above both and
// far below overflow, so no infinity (nor inf - inf) can reach the integrator, and a value it
// clips would have saturated the output anyway.
constexpr double kShapedLimit = 1e200;
constexpr double kSampleLimit = kSampleMax;

// The selected sources of one modulation list, gathered once per render.
struct SourceList {
  std::array<int32_t, kModulationSourceCount> Sources{};
  int32_t Count = 0;
};

SourceList SelectedSources(const ModulationSet& set) {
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

HarmonicList AudibleHarmonics(const OscillatorParams& params) {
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

bool HasHarmonicForm(uint8_t wave) {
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

// sign(u) * |u|^b, kept finite.
double Shaped(double u, double b) {
  if (u == 0.0) return 0.0;
  const double magnitude = std::fabs(u);
  return Limit(u * std::exp(b * std::log(magnitude)) / magnitude, -kShapedLimit, kShapedLimit);
}

double CustomWave(const CustomWaveTable* table, double x, double span) {
  if (table == nullptr) return 0.0;
  const int32_t index = Limit(RoundToInt(Frac(x) * span), 0, kCustomWaveSize - 1);
  return -(*table)[index] / kFullScale;
}

// A slot sample, taken with its own sign (the output inverts it back).
double SlotWave(const SampleBuffer* slot, double x) {
  if (slot == nullptr || slot->Count <= 0) return 0.0;
  // In reals: x * 10 outgrows 32 bits on long or very high sounds, and fmod of an integral real
  // is exact.
  double index = std::fmod(RoundEven(x * kSlotSamplesPerPeriod), slot->Count);
  if (!(index >= 0.0 && index < slot->Count)) index = 0.0;
  return -slot->Samples[static_cast<int32_t>(index)] / kFullScale;
}

// The waves that exist in both modes, at phase phi radians = x periods. Harmonic mode passes
// m * phi and m * x, a fixed half-period pulse and the shorter custom span.
double PeriodicWave(uint8_t wave, double phi, double x, double pulseWidth, double customSpan,
                    const CustomWaveTable* table) {
  switch (wave) {
    case kWaveSin:
      return std::sin(phi);
    case kWaveAbsSin:
      return 2.0 * std::fabs(std::sin(phi / 2.0)) - kAbsSineOffset;
    case kWaveSquare:
      return Frac(x) < pulseWidth ? 1.0 : -1.0;
    case kWaveTriangle:
      return std::fabs(2.0 - 4.0 * Frac(x)) - 1.0;
    case kWaveSaw:
      return 2.0 * Frac(x) - 1.0;
    case kWaveCustom:
      return CustomWave(table, x, customSpan);
    default:
      return 0.0;
  }
}

double HarmonicSum(const OscillatorParams& params, const HarmonicList& harmonics,
                   const CustomWaveTable* table, double phi, double x, double b) {
  double sum = 0.0;
  for (int32_t k = 0; k < harmonics.Count; ++k) {
    const double m = harmonics.Numbers[k];
    const double u =
        PeriodicWave(params.WaveType, m * phi, m * x, kHalfPeriod, kHarmonicCustomSpan, table);
    sum += harmonics.Weights[k] * Shaped(u, b);
  }
  return sum;
}

// The unshaped single-mode wave value; noiseHold is the noise wave's current value.
double SingleWave(const OscillatorParams& params, const OscillatorInputs& inputs, double phi,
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

// The phase only grows for positive frequencies; a negative step is lifted back to >= 0.
double AdvancePhase(double phi, double g) {
  double step = kTwoPi * g / kSampleRate;
  if (!std::isfinite(step)) step = 0.0;
  phi += step;
  if (phi < -kPhaseLift * kMaxPhaseLifts) phi = std::fmod(phi, kPhaseLift);
  while (phi < 0.0) phi += kPhaseLift;
  return phi;
}

}  // namespace

void RenderOscillator(SampleBuffer& buffer, int32_t masterVolume, const OscillatorParams& params,
                      const OscillatorInputs& inputs, bool calm) {
  const int32_t n = buffer.Count;
  const SourceList frequencySources = SelectedSources(params.FrequencyModulation);
  const SourceList volumeSources = SelectedSources(params.VolumeModulation);
  const SourceList shapeSources = SelectedSources(params.ShapeModulation);
  const bool harmonicMode = params.HarmonicsActive != 0;
  const HarmonicList harmonics =
      harmonicMode && HasHarmonicForm(params.WaveType) ? AudibleHarmonics(params) : HarmonicList{};
  // 64 bits: a damaged preset's volume times the master volume can leave 32 bits.
  const double baseVolume =
      static_cast<double>(int64_t{params.Volume} * masterVolume) / kMasterVolumeUnit / kFullScale;
  const auto modulation = [&](int32_t source, int32_t i) {
    return ModulatorTable[source](*inputs.Modulators, *inputs.Random, i, n);
  };

  double phi = params.Phase / kPhaseUnit * kTwoPi;
  double integrator = 0.0;
  double previousWave = 0.0;
  double noiseHold = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    double g = params.Frequency;
    for (int32_t k = 0; k < frequencySources.Count; ++k) {
      g = g + modulation(frequencySources.Sources[k], i) / kFrequencyModulationUnit;
    }
    g = params.RelativeFrequency * g / kRelativeFrequencyUnit;

    double f = baseVolume;
    for (int32_t k = 0; k < volumeSources.Count; ++k) {
      f = f * modulation(volumeSources.Sources[k], i) / kFullScale;
    }

    if (calm && g == 0.0) integrator *= kCalmHoldDecay;

    double a = params.Shape / kShapeUnit;
    for (int32_t k = 0; k < shapeSources.Count; ++k) {
      a = a + modulation(shapeSources.Sources[k], i) / kFullScale;
    }
    if (a > kMaxShape) a = kMaxShape;
    const double b = a / (2.0 - a);

    const double previousPhi = phi;
    phi = AdvancePhase(phi, g);
    const double x = phi / kTwoPi;

    double c = 0.0;
    if (harmonicMode) {
      c = HarmonicSum(params, harmonics, inputs.CustomWave, phi, x, b);
    } else {
      // A new noise value each time the phase passes a multiple of pi.
      if (params.WaveType == kWaveNoise && std::trunc(phi / kPi) > previousPhi / kPi) {
        noiseHold = 2.0 * RandomReal(*inputs.Random) - 1.0;
      }
      c = Shaped(SingleWave(params, inputs, phi, x, a, noiseHold), b) * kFullScale;
    }

    // Without calm this is just -c; with it, -c through a one-pole high-pass.
    if (calm) integrator *= kCalmPole;
    integrator = integrator + previousWave - c;
    previousWave = c;

    const double sample = Limit(buffer.Samples[i] + integrator * f, -kSampleLimit, kSampleLimit);
    buffer.Samples[i] = static_cast<int16_t>(RoundToInt(sample));
  }
}

}  // namespace murmitron
