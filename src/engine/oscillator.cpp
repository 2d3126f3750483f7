/*
 * Adds one oscillator into a buffer sample by sample, gathering the selected modulation sources
 * and audible harmonics once before the loop. Each sample adds frequency modulation, multiplies
 * volume modulation, adds shape modulation, advances the phase, then takes either the weighted
 * harmonic sum or one shaped wave. The wave's negation passes through an integrator before being
 * scaled and summed into the buffer.
 */
#include "engine/oscillator.h"

#include <cmath>

#include "engine/arith.h"
#include "engine/oscillator_waves.h"
#include "engine/vector_math.h"

namespace murmitron {
namespace {

using namespace oscillator_detail;

// Harmonic m reads the wave at m times the phase; attenuation 0 gives weight (256 - 0) × 128 =
// 32768, so the weights already carry full scale.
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

  // For example, Phase 64 starts a quarter period in, at pi/2 radians.
  double phi = params.Phase / kPhaseUnit * kTwoPi;
  double integrator = 0.0;
  double previousWave = 0.0;
  double noiseHold = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    double g = params.Frequency;
    for (int32_t k = 0; k < frequencySources.Count; ++k) {
      g = g + modulation(frequencySources.Sources[k], i) / kFrequencyModulationUnit;
    }
    // For example, 440 Hz with RelativeFrequency 500 gives 220 Hz; a modulation value of 160 first
    // adds 10 Hz.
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
    // For example, a of 1 gives b = 1, and a at kMaxShape gives b = 1999.
    const double b = a / (2.0 - a);

    const double previousPhi = phi;
    phi = LiftPhase(phi + PhaseStep(g));
    const double x = phi / kTwoPi;

    double c = 0.0;
    if (harmonicMode) {
      c = HarmonicSum(params, harmonics, inputs.CustomWave, phi, x, b);
    } else {
      // A new noise value each time the phase passes a multiple of pi.
      if (params.WaveType == kWaveNoise && std::trunc(phi / kPi) > previousPhi / kPi) {
        noiseHold = 2.0 * RandomReal(*inputs.Random) - 1.0;
      }
      // Single values are scaled to full scale here, matching the unit the harmonic weights give.
      c = Shaped(SingleWave(params, inputs, phi, x, a, noiseHold), b) * kFullScale;
    }

    // Without calm this is just -c; with it, -c through a one-pole high-pass.
    if (calm) integrator *= kCalmPole;
    integrator = integrator + previousWave - c;
    previousWave = c;

    // Adding into the existing samples lets several oscillators stack; limiting before rounding
    // keeps the int16 cast in range.
    const double sample = Limit(buffer.Samples[i] + integrator * f, -kSampleLimit, kSampleLimit);
    buffer.Samples[i] = static_cast<int16_t>(RoundToInt(sample));
  }
}

}  // namespace murmitron
