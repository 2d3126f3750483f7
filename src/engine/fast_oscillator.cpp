#include "engine/fast_oscillator.h"

#include <algorithm>
#include <cmath>

#include "engine/arith.h"
#include "engine/oscillator_waves.h"
#include "engine/vector_math.h"

namespace murmitron {
namespace {

using namespace oscillator_detail;

// Whether a source's values depend on the generator's state when it is asked.
bool ReadsGenerator(int32_t source, const ModulatorParams& modulators) {
  switch (source) {
    case kSourceNoise:
      return true;
    case kSourceLfo1:
    case kSourceLfo2:
      return modulators.Lfos[source - kSourceLfo1 + 1].Kind == kLfoRandom;
    default:
      return false;
  }
}

// The Noise wave draws from the generator as its phase runs, between the random sources' reads:
// such an oscillator keeps the straightforward sample-by-sample order.
bool DrawsFromGenerator(const OscillatorParams& params) {
  return params.WaveType == kWaveNoise && params.HarmonicsActive == 0;
}

}  // namespace

OscillatorRenderer::OscillatorRenderer(WorkerPair& workers)
    : workers_(workers),
      step_(kBufferCapacity),
      phase_(kBufferCapacity),
      exponent_(kBufferCapacity),
      shapeValue_(kBufferCapacity),
      volumeFactor_(kBufferCapacity),
      wave_(kBufferCapacity),
      hold_(kBufferCapacity) {
  for (SourceTable& table : tables_) table.Values.resize(kBufferCapacity);
}

void OscillatorRenderer::BeginRender() {
  for (SourceTable& table : tables_) table.Valid = false;
}

const int32_t* OscillatorRenderer::Table(int32_t source, const OscillatorInputs& inputs,
                                         int32_t n) {
  SourceTable& table = tables_[source];
  const bool seeded = ReadsGenerator(source, *inputs.Modulators);
  const uint32_t seed = inputs.Random != nullptr ? inputs.Random->RandomSeed : 0;
  if (table.Valid && table.Count == n && (!seeded || table.Seed == seed)) {
    return table.Values.data();
  }
  const ModulatorFunc func = ModulatorTable[source];
  // The random sources leave the generator as they found it; each thread asks its own copy.
  RandomGenerator first;
  first.RandomSeed = seed;
  // The first value comes from this thread: the graph source settles its curve on first use
  // (and tells the window), after which reading it changes nothing.
  table.Values[0] = func(*inputs.Modulators, first, 0, n);
  auto fill = [&](int32_t part) {
    RandomGenerator random;
    random.RandomSeed = seed;
    for (int32_t i = std::max(PartBegin(n, part), 1); i < PartEnd(n, part); ++i) {
      table.Values[i] = func(*inputs.Modulators, random, i, n);
    }
  };
  workers_.Run(fill);
  table.Valid = true;
  table.Count = n;
  table.Seed = seed;
  return table.Values.data();
}

OscillatorRenderer::SourceValues OscillatorRenderer::Sources(const ModulationSet& set,
                                                             const OscillatorInputs& inputs,
                                                             int32_t n) {
  const SourceList list = SelectedSources(set);
  SourceValues values;
  for (int32_t k = 0; k < list.Count; ++k) {
    values.Tables[values.Count++] = Table(list.Sources[k], inputs, n);
  }
  return values;
}

// Frequency, volume and shape of each sample, in the straightforward renderer's order of
// operations.
void OscillatorRenderer::ComputeControls(const OscillatorParams& params, double baseVolume,
                                         bool calm, int32_t from, int32_t to) {
  for (int32_t i = from; i < to; ++i) {
    double g = params.Frequency;
    for (int32_t k = 0; k < frequency_.Count; ++k) {
      g = g + frequency_.Tables[k][i] / kFrequencyModulationUnit;
    }
    g = params.RelativeFrequency * g / kRelativeFrequencyUnit;

    double f = baseVolume;
    for (int32_t k = 0; k < volume_.Count; ++k) f = f * volume_.Tables[k][i] / kFullScale;

    double a = params.Shape / kShapeUnit;
    for (int32_t k = 0; k < shape_.Count; ++k) a = a + shape_.Tables[k][i] / kFullScale;
    if (a > kMaxShape) a = kMaxShape;

    step_[i] = PhaseStep(g);
    volumeFactor_[i] = f;
    shapeValue_[i] = a;
    exponent_[i] = a / (2.0 - a);
    hold_[i] = calm && g == 0.0 ? 1 : 0;
  }
}

void OscillatorRenderer::AdvancePhases(const OscillatorParams& params, int32_t n) {
  double phi = params.Phase / kPhaseUnit * kTwoPi;
  for (int32_t i = 0; i < n; ++i) {
    phi = LiftPhase(phi + step_[i]);
    phase_[i] = phi;
  }
}

// Harmonic m's sine comes from the first one's by turning it m - 1 times further, instead of
// one sine per harmonic.
void OscillatorRenderer::HarmonicBlock(const OscillatorParams& params,
                                       const OscillatorInputs& inputs, BlockScratch& s,
                                       int32_t from, int32_t count) {
  const HarmonicList harmonics = AudibleHarmonics(params);
  const double* phi = &phase_[from];
  const double* b = &exponent_[from];
  double* sum = &wave_[from];
  std::fill_n(sum, count, 0.0);
  if (harmonics.Count == 0) return;
  const uint8_t wave = params.WaveType;
  const bool turning = wave == kWaveSin || wave == kWaveAbsSin;
  if (turning) {
    // |Sin| reads the sine at half the phase.
    const double scale = wave == kWaveAbsSin ? 0.5 : 1.0;
    for (int32_t j = 0; j < count; ++j) s.Argument[j] = phi[j] * scale;
    SinesAndCosines(s.Argument.data(), s.Sine1.data(), s.Cosine1.data(), count);
    std::copy_n(s.Sine1.begin(), count, s.Sine.begin());
    std::copy_n(s.Cosine1.begin(), count, s.Cosine.begin());
  }
  int32_t m = 1;
  for (int32_t k = 0; k < harmonics.Count; ++k) {
    const int32_t number = harmonics.Numbers[k];
    const double weight = harmonics.Weights[k];
    if (turning) {
      for (; m < number; ++m) {
        for (int32_t j = 0; j < count; ++j) {
          const double sine = s.Sine[j] * s.Cosine1[j] + s.Cosine[j] * s.Sine1[j];
          s.Cosine[j] = s.Cosine[j] * s.Cosine1[j] - s.Sine[j] * s.Sine1[j];
          s.Sine[j] = sine;
        }
      }
    }
    const double multiple = number;
    switch (wave) {
      case kWaveSin:
        std::copy_n(s.Sine.begin(), count, s.Wave.begin());
        break;
      case kWaveAbsSin:
        for (int32_t j = 0; j < count; ++j) s.Wave[j] = 2.0 * std::fabs(s.Sine[j]) - kAbsSineOffset;
        break;
      case kWaveSquare:
        // A square wave is +-1, which shaping leaves as it is.
        for (int32_t j = 0; j < count; ++j) {
          sum[j] += weight * (Frac(multiple * (phi[j] / kTwoPi)) < kHalfPeriod ? 1.0 : -1.0);
        }
        continue;
      default:
        for (int32_t j = 0; j < count; ++j) {
          s.Wave[j] = PeriodicWave(wave, 0.0, multiple * (phi[j] / kTwoPi), kHalfPeriod,
                                   kHarmonicCustomSpan, inputs.CustomWave);
        }
        break;
    }
    AccumulateShaped(s.Wave.data(), b, weight, sum, count);
  }
}

void OscillatorRenderer::SingleBlock(const OscillatorParams& params, const OscillatorInputs& inputs,
                                     BlockScratch& s, int32_t from, int32_t count) {
  const double* phi = &phase_[from];
  double* c = &wave_[from];
  std::fill_n(c, count, 0.0);
  switch (params.WaveType) {
    case kWaveSin:
      SinesAndCosines(phi, s.Wave.data(), nullptr, count);
      break;
    case kWaveSquare:
      for (int32_t j = 0; j < count; ++j) {
        c[j] = (Frac(phi[j] / kTwoPi) < shapeValue_[from + j] / 2.0 ? 1.0 : -1.0) * kFullScale;
      }
      return;
    default:
      for (int32_t j = 0; j < count; ++j) {
        // The Noise wave never comes here, so its held value does not matter.
        s.Wave[j] = SingleWave(params, inputs, phi[j], phi[j] / kTwoPi, shapeValue_[from + j], 0.0);
      }
      break;
  }
  AccumulateShaped(s.Wave.data(), &exponent_[from], kFullScale, c, count);
}

void OscillatorRenderer::ComputeWaves(const OscillatorParams& params,
                                      const OscillatorInputs& inputs, BlockScratch& scratch,
                                      int32_t from, int32_t to) {
  const bool harmonicMode = params.HarmonicsActive != 0;
  for (int32_t start = from; start < to; start += kBlock) {
    const int32_t count = std::min(kBlock, to - start);
    if (!harmonicMode) {
      SingleBlock(params, inputs, scratch, start, count);
    } else if (HasHarmonicForm(params.WaveType)) {
      HarmonicBlock(params, inputs, scratch, start, count);
    } else {
      std::fill_n(&wave_[start], count, 0.0);
    }
  }
}

void OscillatorRenderer::Integrate(SampleBuffer& buffer, bool calm) {
  double integrator = 0.0;
  double previousWave = 0.0;
  for (int32_t i = 0; i < buffer.Count; ++i) {
    if (hold_[i] != 0) integrator *= kCalmHoldDecay;
    if (calm) integrator *= kCalmPole;
    const double c = wave_[i];
    integrator = integrator + previousWave - c;
    previousWave = c;
    const double sample =
        Limit(buffer.Samples[i] + integrator * volumeFactor_[i], -kSampleLimit, kSampleLimit);
    buffer.Samples[i] = static_cast<int16_t>(RoundToInt(sample));
  }
}

void OscillatorRenderer::Render(SampleBuffer& buffer, int32_t masterVolume,
                                const OscillatorParams& params, const OscillatorInputs& inputs,
                                bool calm) {
  const int32_t n = buffer.Count;
  if (n <= 0) return;
  if (DrawsFromGenerator(params) || params.WaveType >= kWaveTypeCount) {
    RenderOscillator(buffer, masterVolume, params, inputs, calm);
    return;
  }
  frequency_ = Sources(params.FrequencyModulation, inputs, n);
  volume_ = Sources(params.VolumeModulation, inputs, n);
  shape_ = Sources(params.ShapeModulation, inputs, n);
  // 64 bits: a damaged preset's volume times the master volume can leave 32 bits.
  const double baseVolume =
      static_cast<double>(int64_t{params.Volume} * masterVolume) / kMasterVolumeUnit / kFullScale;

  auto controls = [&](int32_t part) {
    ComputeControls(params, baseVolume, calm, PartBegin(n, part), PartEnd(n, part));
  };
  workers_.Run(controls);
  AdvancePhases(params, n);
  auto waves = [&](int32_t part) {
    ComputeWaves(params, inputs, scratch_[part], PartBegin(n, part), PartEnd(n, part));
  };
  workers_.Run(waves);
  Integrate(buffer, calm);
}

}  // namespace murmitron
