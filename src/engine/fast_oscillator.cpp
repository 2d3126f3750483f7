#include "engine/fast_oscillator.h"

#include <algorithm>
#include <cmath>
#include <thread>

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

using Lanes = OscillatorRenderer::Lanes;
using SourceValues = OscillatorRenderer::SourceValues;
using BlockScratch = OscillatorRenderer::BlockScratch;
constexpr int32_t kBlock = OscillatorRenderer::kBlock;
// Samples of the control lanes worked out at a time.
constexpr int32_t kControlBlock = 2048;
// Values of a source a thread takes at a time.
constexpr int32_t kSourceChunk = 2048;

// The loops below are compiled once per vector level: each body is inlined into a function
// built for that level, so the compiler may use the level's instructions on it. No level
// changes a result: every operation is the same IEEE operation on each, nothing is fused.
#define MURMITRON_HOT [[gnu::always_inline]] inline

// Frequency, volume and shape of each sample, in the straightforward renderer's order of
// operations.
MURMITRON_HOT void ControlsBody(const Lanes& lanes, const OscillatorParams& params,
                                const SourceValues& frequency, const SourceValues& volume,
                                const SourceValues& shape, double baseVolume, bool calm,
                                int32_t from, int32_t to) {
  // One pass per source over the range, so each pass is a plain loop over arrays. The step
  // lane holds the frequency until it becomes the step.
  double* g = lanes.Step;
  double* f = lanes.Volume;
  double* a = lanes.Shape;
  std::fill(g + from, g + to, static_cast<double>(params.Frequency));
  for (int32_t k = 0; k < frequency.Count; ++k) {
    const int32_t* values = frequency.Tables[k];
    for (int32_t i = from; i < to; ++i) g[i] = g[i] + values[i] / kFrequencyModulationUnit;
  }
  for (int32_t i = from; i < to; ++i)
    g[i] = params.RelativeFrequency * g[i] / kRelativeFrequencyUnit;
  const uint8_t held = calm ? 1 : 0;
  for (int32_t i = from; i < to; ++i) lanes.Hold[i] = g[i] == 0.0 ? held : 0;
  for (int32_t i = from; i < to; ++i) g[i] = PhaseStep(g[i]);

  std::fill(f + from, f + to, baseVolume);
  for (int32_t k = 0; k < volume.Count; ++k) {
    const int32_t* values = volume.Tables[k];
    for (int32_t i = from; i < to; ++i) f[i] = f[i] * values[i] / kFullScale;
  }

  std::fill(a + from, a + to, params.Shape / kShapeUnit);
  for (int32_t k = 0; k < shape.Count; ++k) {
    const int32_t* values = shape.Tables[k];
    for (int32_t i = from; i < to; ++i) a[i] = a[i] + values[i] / kFullScale;
  }
  for (int32_t i = from; i < to; ++i) {
    a[i] = std::min(a[i], kMaxShape);
    lanes.Exponent[i] = a[i] / (2.0 - a[i]);
  }
}

// Harmonic m's sine comes from the first one's by turning it m - 1 times further, instead of
// one sine per harmonic.
MURMITRON_HOT void HarmonicBody(const Lanes& lanes, const OscillatorParams& params,
                                const HarmonicList& harmonics, BlockScratch& s, int32_t from,
                                int32_t count) {
  const double* phi = lanes.Phase + from;
  const double* b = lanes.Exponent + from;
  double* sum = lanes.Wave + from;
  std::fill_n(sum, count, 0.0);
  const uint8_t wave = params.WaveType;
  const bool turning = wave == kWaveSin || wave == kWaveAbsSin;
  if (turning) {
    // |Sin| reads the sine at half the phase.
    const double scale = wave == kWaveAbsSin ? 0.5 : 1.0;
    for (int32_t j = 0; j < count; ++j) s.Argument[j] = phi[j] * scale;
    SinesAndCosines(s.Argument.data(), s.Sine1.data(), s.Cosine1.data(), count);
    std::copy_n(s.Sine1.begin(), count, s.Sine.begin());
    std::copy_n(s.Cosine1.begin(), count, s.Cosine.begin());
  } else {
    // The other waves read the phase in periods, once for all harmonics.
    for (int32_t j = 0; j < count; ++j) s.Argument[j] = phi[j] / kTwoPi;
  }
  const double* x = s.Argument.data();
  int32_t m = 1;
  for (int32_t k = 0; k < harmonics.Count; ++k) {
    const int32_t number = harmonics.Numbers[k];
    const double weight = harmonics.Weights[k];
    const double multiple = number;
    if (turning) {
      for (; m < number; ++m) {
        for (int32_t j = 0; j < count; ++j) {
          const double sine = s.Sine[j] * s.Cosine1[j] + s.Cosine[j] * s.Sine1[j];
          s.Cosine[j] = s.Cosine[j] * s.Cosine1[j] - s.Sine[j] * s.Sine1[j];
          s.Sine[j] = sine;
        }
      }
    }
    const double* u = s.Wave.data();
    switch (wave) {
      case kWaveSin:
        u = s.Sine.data();
        break;
      case kWaveAbsSin:
        for (int32_t j = 0; j < count; ++j) s.Wave[j] = AbsSineWave(s.Sine[j]);
        break;
      case kWaveSquare:
        // A square wave is +-1, which shaping leaves as it is.
        for (int32_t j = 0; j < count; ++j) {
          sum[j] += weight * SquareWave(multiple * x[j], kHalfPeriod);
        }
        continue;
      case kWaveTriangle:
        for (int32_t j = 0; j < count; ++j) {
          s.Wave[j] = TriangleWave(multiple * x[j]);
        }
        break;
      case kWaveSaw:
        for (int32_t j = 0; j < count; ++j) {
          s.Wave[j] = SawWave(multiple * x[j]);
        }
        break;
      default:
        CustomWaveValues(lanes.Custom, kHarmonicCustomSpan, multiple, x, s.Wave.data(), count);
        break;
    }
    AccumulateShaped(u, b, weight, sum, count);
  }
}

MURMITRON_HOT void SingleBody(const Lanes& lanes, const OscillatorParams& params,
                              const OscillatorInputs& inputs, BlockScratch& s, int32_t from,
                              int32_t count) {
  const double* phi = lanes.Phase + from;
  const double* a = lanes.Shape + from;
  double* c = lanes.Wave + from;
  std::fill_n(c, count, 0.0);
  switch (params.WaveType) {
    case kWaveSin:
      SinesAndCosines(phi, s.Wave.data(), nullptr, count);
      break;
    case kWaveSquare:
      // +-1 again, which shaping leaves as it is.
      for (int32_t j = 0; j < count; ++j) {
        c[j] = SquareWave(phi[j] / kTwoPi, a[j] / 2.0) * kFullScale;
      }
      return;
    case kWaveCustom:
      for (int32_t j = 0; j < count; ++j) s.Argument[j] = phi[j] / kTwoPi;
      CustomWaveValues(lanes.Custom, kSingleCustomSpan, 1.0, s.Argument.data(), s.Wave.data(),
                       count);
      break;
    default:
      for (int32_t j = 0; j < count; ++j) {
        // The Noise wave never comes here, so its held value does not matter.
        s.Wave[j] = SingleWave(params, inputs, phi[j], phi[j] / kTwoPi, a[j], 0.0);
      }
      break;
  }
  AccumulateShaped(s.Wave.data(), lanes.Exponent + from, kFullScale, c, count);
}

MURMITRON_HOT void WavesBody(const Lanes& lanes, const OscillatorParams& params,
                             const OscillatorInputs& inputs, BlockScratch& scratch, int32_t from,
                             int32_t to) {
  const bool harmonicMode = params.HarmonicsActive != 0;
  const HarmonicList harmonics =
      harmonicMode && HasHarmonicForm(params.WaveType) ? AudibleHarmonics(params) : HarmonicList{};
  for (int32_t start = from; start < to; start += kBlock) {
    const int32_t count = std::min(kBlock, to - start);
    if (harmonicMode) {
      HarmonicBody(lanes, params, harmonics, scratch, start, count);
    } else {
      SingleBody(lanes, params, inputs, scratch, start, count);
    }
  }
}

// The integrator and the sum into the sound run from the first sample to the last.
MURMITRON_HOT void IntegrateBody(const Lanes& lanes, SampleBuffer& buffer, bool calm) {
  double integrator = 0.0;
  double previousWave = 0.0;
  for (int32_t i = 0; i < buffer.Count; ++i) {
    if (lanes.Hold[i] != 0) integrator *= kCalmHoldDecay;
    if (calm) integrator *= kCalmPole;
    const double c = lanes.Wave[i];
    integrator = integrator + previousWave - c;
    previousWave = c;
    const double sample =
        Limit(buffer.Samples[i] + integrator * lanes.Volume[i], -kSampleLimit, kSampleLimit);
    buffer.Samples[i] = static_cast<int16_t>(RoundToInt(sample));
  }
}

#undef MURMITRON_HOT

}  // namespace

namespace {

// Where each table begins in the renderer's block. The source tables and the lanes of doubles
// fill a large page or more for the longest sounds, so each begins on a large page of its own
// (the gaps are address space only); the small hold lanes follow one another.
constexpr size_t kTableAlignment = 64;
constexpr size_t RoundUp(size_t bytes, size_t alignment) {
  return (bytes + alignment - 1) / alignment * alignment;
}
constexpr size_t TableBytes(size_t valueSize) {
  const size_t bytes = static_cast<size_t>(kBufferCapacity) * valueSize;
  return RoundUp(bytes, valueSize == sizeof(uint8_t) ? kTableAlignment : kLargePageBytes);
}
// The source tables, the eight lanes of doubles (four single, two pairs), the two hold lanes.
constexpr size_t kLanesOfDoubles = 8;
constexpr size_t kHoldLanes = 2;
constexpr size_t kRendererBytes = kModulationSourceCount * TableBytes(sizeof(int32_t)) +
                                  kLanesOfDoubles * TableBytes(sizeof(double)) +
                                  kHoldLanes * TableBytes(sizeof(uint8_t));

}  // namespace

OscillatorRenderer::OscillatorRenderer(WorkerPair& workers)
    : workers_(workers), memory_(kRendererBytes) {
  size_t offset = 0;
  auto place = [&]<typename T>(ZeroedSpan<T>& span) {
    span = ZeroedSpan<T>(memory_, offset);
    offset += TableBytes(sizeof(T));
  };
  for (SourceTable& table : tables_) place(table.Values);
  for (ZeroedSpan<double>* lane : {&step_, &phase_, &exponent_, &shapeValue_, &volumeFactor_[0],
                                   &volumeFactor_[1], &wave_[0], &wave_[1]}) {
    place(*lane);
  }
  for (ZeroedSpan<uint8_t>& hold : hold_) place(hold);
}

void OscillatorRenderer::BeginRender() {
  for (SourceTable& table : tables_) table.Valid = false;
}

const int32_t* OscillatorRenderer::Values(int32_t source, const ModulatorParams& modulators,
                                          const RandomGenerator* random, int32_t n) {
  SourceTable& table = tables_[source];
  const bool seeded = ReadsGenerator(source, modulators);
  const uint32_t seed = random != nullptr ? random->RandomSeed : 0;
  if (table.Valid && table.Count == n && (!seeded || table.Seed == seed)) {
    return table.Values.data();
  }
  // Index n too: the stages after the oscillators read the render's extra sample.
  const int32_t count = std::min(n + 1, kBufferCapacity);
  table.Values.Prepare(count);
  // The random sources leave the generator as they found it; each thread asks its own copy.
  // A source can cost more in one part of the sound than in another (an envelope's fade
  // against its silence), so the chunks go to whichever thread is free.
  const int32_t chunks = (count + kSourceChunk - 1) / kSourceChunk;
  nextBlock_.store(0, std::memory_order_relaxed);
  auto fill = [&](int32_t) {
    RandomGenerator own{.RandomSeed = seed};
    for (int32_t c = nextBlock_.fetch_add(1, std::memory_order_relaxed); c < chunks;
         c = nextBlock_.fetch_add(1, std::memory_order_relaxed)) {
      const int32_t from = c * kSourceChunk;
      FillModulatorValues(source, modulators, own, from, std::min(count, from + kSourceChunk), n,
                          table.Values.data() + from);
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
    values.Tables[values.Count++] = Values(list.Sources[k], *inputs.Modulators, inputs.Random, n);
  }
  return values;
}

void OscillatorRenderer::Render(SampleBuffer& buffer, int32_t masterVolume,
                                const OscillatorParams& params, const OscillatorInputs& inputs,
                                bool calm) {
  const int32_t n = buffer.Count;
  if (n <= 0) return;
  if (DrawsFromGenerator(params) || params.WaveType >= kWaveTypeCount) {
    Finish();
    RenderOscillator(buffer, masterVolume, params, inputs, calm);
    return;
  }
  frequency_ = Sources(params.FrequencyModulation, inputs, n);
  volume_ = Sources(params.VolumeModulation, inputs, n);
  shape_ = Sources(params.ShapeModulation, inputs, n);
  // 64 bits: a damaged preset's volume times the master volume can leave 32 bits.
  const double baseVolume =
      static_cast<double>(int64_t{params.Volume} * masterVolume) / kMasterVolumeUnit / kFullScale;
  const bool overlap = pending_.Buffer != nullptr;
  const int32_t set = overlap ? 1 - pending_.Set : 0;
  PrepareLanes(set, n);
  const Lanes lanes = LanesOf(set);
  if (params.WaveType == kWaveCustom) {
    for (int32_t k = 0; k < kCustomWaveSize; ++k)
      customValues_[k] = CustomEntry(inputs.CustomWave, k);
  }

  // A few thousand samples at a time, so the passes over the lanes stay in the cache.
  auto controlParts = [&](int32_t part) {
    AtActiveLevel([&]<VectorLevel>() MURMITRON_ALWAYS_INLINE {
      const int32_t end = PartEnd(n, part);
      for (int32_t from = PartBegin(n, part); from < end; from += kControlBlock) {
        ControlsBody(lanes, params, frequency_, volume_, shape_, baseVolume, calm, from,
                     std::min(end, from + kControlBlock));
      }
    });
  };
  workers_.Run(controlParts);

  // The phase is a running sum, so one thread works it out from the first sample to the last,
  // telling after each block how far it has come, while the other finishes the last
  // oscillator. Then the wave blocks go to whichever thread is free; a block waits for its
  // phases, which only the first oscillator's blocks ever have to.
  const int32_t blocks = (n + kBlock - 1) / kBlock;
  nextBlock_.store(0, std::memory_order_relaxed);
  phaseReady_.store(0, std::memory_order_relaxed);
  auto waveParts = [&](int32_t part) {
    if (part == 0) {
      double phi = params.Phase / kPhaseUnit * kTwoPi;
      for (int32_t from = 0; from < n; from += kBlock) {
        const int32_t to = std::min(n, from + kBlock);
        for (int32_t i = from; i < to; ++i) {
          phi = LiftPhase(phi + step_[i]);
          phase_[i] = phi;
        }
        phaseReady_.store(to, std::memory_order_release);
      }
    } else if (overlap) {
      Finish();
    }
    for (int32_t b = nextBlock_.fetch_add(1, std::memory_order_relaxed); b < blocks;
         b = nextBlock_.fetch_add(1, std::memory_order_relaxed)) {
      const int32_t to = std::min(n, (b + 1) * kBlock);
      while (phaseReady_.load(std::memory_order_acquire) < to) std::this_thread::yield();
      AtActiveLevel([&]<VectorLevel>() MURMITRON_ALWAYS_INLINE {
        WavesBody(lanes, params, inputs, scratch_[part], b * kBlock, to);
      });
    }
  };
  workers_.Run(waveParts);
  pending_ = {&buffer, calm, set};
}

void OscillatorRenderer::Finish() {
  if (pending_.Buffer == nullptr) return;
  AtActiveLevel([&]<VectorLevel>() MURMITRON_ALWAYS_INLINE {
    IntegrateBody(LanesOf(pending_.Set), *pending_.Buffer, pending_.Calm);
  });
  pending_.Buffer = nullptr;
}

void OscillatorRenderer::PrepareLanes(int32_t set, int32_t n) {
  for (ZeroedSpan<double>* lane :
       {&step_, &phase_, &exponent_, &shapeValue_, &volumeFactor_[set], &wave_[set]}) {
    lane->Prepare(n);
  }
  hold_[set].Prepare(n);
}

OscillatorRenderer::Lanes OscillatorRenderer::LanesOf(int32_t set) {
  return {step_.data(),
          phase_.data(),
          exponent_.data(),
          shapeValue_.data(),
          volumeFactor_[set].data(),
          wave_[set].data(),
          hold_[set].data(),
          customValues_.data()};
}

}  // namespace murmitron
