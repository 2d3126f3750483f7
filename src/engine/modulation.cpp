#include "engine/modulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/arith.h"
#include "engine/note_table.h"
#include "engine/sample_buffer.h"
#include "engine/vector_level.h"
#include "engine/vector_math.h"

namespace murmitron {
namespace {

// The clocks of the LFOs and the noise modulator count seconds at the nominal sample rate.
// The nominal rate as a real, for the phase arithmetic.
constexpr double kRate = kSampleRate;
// The envelopes' ceiling; they have no floor below their base.
constexpr double kEnvelopeMax = 32767.0;
// Scale of the shape control, chosen so that its middle (256) is just short of a straight line.
constexpr double kShapeScale = 256.1;
// An exponent d is bent into d / (2 - d), which has no value at 2.
constexpr double kShapeBend = 2.0;
// Attack, sustain and fade-out are fractions of the cycle in 1/256.
constexpr int64_t kEnvelopeFraction = 256;
// The LFO frequency control counts in 1/16 Hz.
constexpr double kLfoFrequencyUnit = 16.0;
// Bounds of the LFO and noise values.
constexpr int32_t kModulationMax = 32767;
// Range of the draws that stir the generator before a random step's value is drawn.
constexpr int32_t kStirRange = std::numeric_limits<int32_t>::max();
// The noise modulator's steps come this many times more often than a random LFO's.
constexpr double kNoiseRateFactor = 5.0;
// The sequencer's pitch counts in 1/32 Hz.
constexpr int64_t kSeqFrequencyScale = 32;
// The sequencer envelope measures a step in 1/128 sample and its time in 1/32768 step.
constexpr int64_t kSubSample = 128;
constexpr int64_t kStepFraction = 256;
constexpr double kStepTime = 32768.0;
// Angle controls of 0..256 cover just under a right angle.
constexpr double kAngleScale = 257.0;
// Slope units of the sustain and decay angles, in amplitude per step time.
constexpr double kSustainSlopeUnit = 4096.0;
constexpr double kDecaySlopeUnit = 2048.0;
// DecayStart counts in 1/256 of a step, that is 128 step-time units each.
constexpr int32_t kDecayStartUnit = 128;
constexpr int32_t kPatternTableSize = kPatternSteps * kPatternCount;

// A stir step: how the saved state s0 joins each of the three draws.
enum Stir { kAddSeed, kSubtractSeed, kDrawOnly };
using StirPlan = std::array<Stir, 3>;
constexpr StirPlan kLfo1Stir = {kAddSeed, kSubtractSeed, kAddSeed};
constexpr StirPlan kPlainStir = {kAddSeed, kDrawOnly, kDrawOnly};

// i mod m with a result in 0..m-1 also for negative i, so a view asking left of the sound still
// lands inside a cycle. m must be above 0.
int64_t PositiveMod(int64_t i, int64_t m) {
  const int64_t r = i % m;
  return r < 0 ? r + m : r;
}

// A raw value plus its base, held to the range of the LFOs and the noise modulator.
int32_t LimitModulation(int32_t raw, int32_t base) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{raw} + base, -kModulationMax, kModulationMax));
}

// What an envelope's value needs that does not depend on the index: the shape's exponent, the
// cycle and the lengths of its segments.
struct EnvelopeCycle {
  double d;
  int64_t c, a, s, f;
};

EnvelopeCycle PlanEnvelope(const EnvelopeParams& e, int32_t n) {
  double d = e.Shape / kShapeScale;
  if (d != kShapeBend) d = d / (kShapeBend - d);
  // A cycle is at least one sample, whatever the count or a damaged iteration count says.
  const int64_t c = std::max<int64_t>(int64_t{n} / std::max(e.Iterations, 1) + 1, 1);
  return {d, c, e.Attack * c / kEnvelopeFraction, e.Sustain * c / kEnvelopeFraction,
          e.FadeOut * c / kEnvelopeFraction};
}

// The envelope's level before shaping at position pos (0..c-1) of its cycle.
double EnvelopeLevel(const EnvelopeCycle& cycle, int64_t pos) {
  const int64_t a = cycle.a;
  const int64_t s = cycle.s;
  const int64_t f = cycle.f;
  // Later rules override earlier ones where both apply: a zero fade-out ends the sustain at 0.
  double level = 0.0;
  if (pos < a) level = static_cast<double>(pos) / a;
  if (a <= pos && pos <= a + s) level = 1.0;
  if (a + s < pos && pos < a + s + f) level = static_cast<double>(a + s + f - pos) / f;
  if (pos >= a + s + f) level = 0.0;
  return level;
}

// The envelope at position pos (0..c-1) of its cycle.
int32_t EnvelopeAt(const EnvelopeParams& e, const EnvelopeCycle& cycle, int64_t pos) {
  double level = EnvelopeLevel(cycle, pos);
  if (level != 0.0) level = std::exp(cycle.d * std::log(level)) * e.Amplitude;
  return RoundToInt(std::min(level + e.Base, kEnvelopeMax));
}

int32_t EnvelopeValue(const EnvelopeParams& e, int32_t i, int32_t n) {
  const EnvelopeCycle cycle = PlanEnvelope(e, n);
  return EnvelopeAt(e, cycle, PositiveMod(i, cycle.c));
}

// Values of a source estimated at a time.
constexpr int32_t kEstimateBlock = 256;
// An estimate settles a value rounded to an integer where it lies at least this far inside a
// rounding interval: the exact value then rounds the same way. The estimates below differ from
// the exact values by far less (a few units in the last place of a cosine, or of a power whose
// exponent stays below a few thousand, scaled by at most 2^31), and an estimate so close to a
// boundary is rare enough that asking the exact value there costs nothing.
constexpr double kSettledMargin = 1.0 / 1024;
// Estimates are only kept below this size, and cosines only of angles below this size.
constexpr double kLargestSettled = 1 << 24;
constexpr double kLargestAngle = 1 << 20;

// RoundToInt of the exact value q, from an estimate of q, where the estimate settles it.
bool SettledRound(double estimate, int32_t& rounded) {
  if (!(std::fabs(estimate) < kLargestSettled)) return false;
  const double nearest = std::nearbyint(estimate);
  if (std::fabs(estimate - nearest) > 0.5 - kSettledMargin) return false;
  rounded = static_cast<int32_t>(nearest);
  return true;
}

// The envelope over from..to-1, its cycle worked out once and its position counted along; its
// powers estimated many at a time, and the exact one asked where the estimate does not settle
// the value.
void FillEnvelope(const EnvelopeParams& e, int32_t from, int32_t to, int32_t n, int32_t* values) {
  const EnvelopeCycle cycle = PlanEnvelope(e, n);
  int64_t pos = PositiveMod(from, cycle.c);
  std::array<double, kEstimateBlock> levels, powers;
  std::array<int64_t, kEstimateBlock> positions;
  // Where the level is 0 the envelope is its base, as EnvelopeAt gives it.
  const int32_t silent = RoundToInt(std::min(0.0 + e.Base, kEnvelopeMax));
  for (int32_t start = from; start < to; start += kEstimateBlock) {
    const int32_t count = std::min(kEstimateBlock, to - start);
    for (int32_t k = 0; k < count; ++k) {
      positions[k] = pos;
      levels[k] = EnvelopeLevel(cycle, pos);
      if (++pos == cycle.c) pos = 0;
    }
    EstimatePowers(levels.data(), cycle.d, powers.data(), count);
    // Built for the vector level in use, where rounding is one instruction rather than a call.
    AtActiveLevel([&]<VectorLevel>() MURMITRON_ALWAYS_INLINE {
      for (int32_t k = 0; k < count; ++k) {
        int32_t value = silent;
        if (levels[k] != 0.0) {
          // Below the ceiling min(q, 32767) rounds as q does; at or above it, to the ceiling.
          if (SettledRound(powers[k] * e.Amplitude + e.Base, value)) {
            value = std::min(value, static_cast<int32_t>(kEnvelopeMax));
          } else {
            value = EnvelopeAt(e, cycle, positions[k]);
          }
        }
        *values++ = value;
      }
    });
  }
}

// Draws the value of the random step numbered by `step` (a real, truncated) and leaves the
// generator as it was, so a step gives the same value however often and in whatever order it
// is asked.
int32_t RandomStepValue(RandomGenerator& random, double step, const StirPlan& plan,
                        int32_t amplitude) {
  const uint32_t s0 = random.RandomSeed;
  random.RandomSeed = static_cast<uint32_t>(TruncToInt(step));
  for (Stir stir : plan) {
    const uint32_t draw = static_cast<uint32_t>(RandomInt(random, kStirRange));
    random.RandomSeed = stir == kAddSeed ? draw + s0 : stir == kSubtractSeed ? draw - s0 : draw;
  }
  const int32_t raw = RandomInt(random, 2 * amplitude) - amplitude;
  random.RandomSeed = s0;
  return raw;
}

int32_t LfoValue(const LfoParams& lfo, const StirPlan& plan, RandomGenerator& random, int32_t i) {
  int32_t raw = 0;
  if (lfo.Kind == kLfoRandom) {
    const double step = i / kRate * lfo.Frequency * 0.5 / kPi;
    raw = RandomStepValue(random, step, plan, lfo.Amplitude);
  } else {
    const double phase = 2.0 * kPi * (lfo.Frequency / kLfoFrequencyUnit) * i / kRate;
    raw = RoundToInt(std::cos(phase) * lfo.Amplitude);
  }
  return LimitModulation(raw, lfo.Base);
}

// A sine LFO over from..to-1, its cosines estimated many at a time, as FillEnvelope does.
void FillSineLfo(const LfoParams& lfo, RandomGenerator& random, int32_t from, int32_t to,
                 int32_t* values) {
  std::array<double, kEstimateBlock> phases, cosines;
  for (int32_t start = from; start < to; start += kEstimateBlock) {
    const int32_t count = std::min(kEstimateBlock, to - start);
    for (int32_t k = 0; k < count; ++k) {
      const int32_t i = start + k;
      phases[k] = 2.0 * kPi * (lfo.Frequency / kLfoFrequencyUnit) * i / kRate;
    }
    EstimateCosines(phases.data(), cosines.data(), count);
    AtActiveLevel([&]<VectorLevel>() MURMITRON_ALWAYS_INLINE {
      for (int32_t k = 0; k < count; ++k) {
        int32_t raw = 0;
        const bool settled =
            std::fabs(phases[k]) < kLargestAngle && SettledRound(cosines[k] * lfo.Amplitude, raw);
        *values++ =
            settled ? LimitModulation(raw, lfo.Base) : LfoValue(lfo, kPlainStir, random, start + k);
      }
    });
  }
}

// Where index i falls in the sequence: the sequence spans the count once and starts over, so
// i = n (the render's extra sample) and indexes outside 0..n-1 play the steps of 0..n-1 again.
struct SequencePlace {
  int64_t n;       // the count, at least 1
  int64_t steps;   // N = L * P
  int64_t index;   // i within 0..n-1
  int64_t step;    // play step s, 0..N-1
  int32_t length;  // L
};

SequencePlace PlaceInSequence(const ModulatorParams& params, int32_t i, int32_t count) {
  SequencePlace place{};
  // A damaged preset can leave no pattern length or count chosen; play the nearest valid one.
  place.length = std::clamp(params.PatternLength, 1, kPatternSteps);
  place.steps = int64_t{place.length} * std::clamp(params.PatternCount, 1, kPatternCount);
  place.n = std::max(count, 1);
  place.index = PositiveMod(i, place.n);
  place.step = place.index * place.steps / place.n;
  return place;
}

// The Steps entry of play step s: position s mod L of pattern s / L.
int64_t StepEntry(int64_t s, int32_t length) { return s / length * kPatternSteps + s % length; }

double AngleTangent(int32_t angle) {
  const double radians = angle / kAngleScale * kPi / 2.0;
  return std::sin(radians) / std::cos(radians);
}

}  // namespace

int32_t Env1Value(const ModulatorParams& params, RandomGenerator&, int32_t i, int32_t n) {
  return EnvelopeValue(params.Envelopes[1], i, n);
}

int32_t Env2Value(const ModulatorParams& params, RandomGenerator&, int32_t i, int32_t n) {
  return EnvelopeValue(params.Envelopes[2], i, n);
}

int32_t Env3Value(const ModulatorParams& params, RandomGenerator&, int32_t i, int32_t n) {
  return EnvelopeValue(params.Envelopes[3], i, n);
}

int32_t Lfo1Value(const ModulatorParams& params, RandomGenerator& random, int32_t i, int32_t) {
  return LfoValue(params.Lfos[1], kLfo1Stir, random, i);
}

int32_t Lfo2Value(const ModulatorParams& params, RandomGenerator& random, int32_t i, int32_t) {
  return LfoValue(params.Lfos[2], kPlainStir, random, i);
}

int32_t NoiseValue(const ModulatorParams& params, RandomGenerator& random, int32_t i, int32_t) {
  const NoiseParams& noise = params.Noise;
  const double step = i / kRate * noise.Frequency * kNoiseRateFactor * 0.5 / kPi;
  const int32_t raw = RandomStepValue(random, step, kPlainStir, noise.Amplitude);
  return LimitModulation(raw, noise.Base);
}

int32_t GraphValue(const ModulatorParams& params, RandomGenerator&, int32_t i, int32_t n) {
  if (params.Graph == nullptr) return 0;
  const double position = static_cast<double>(i) * kGraphMaxPosition / std::max(n, 1);
  return params.Graph->Value(RoundToInt(position));
}

int32_t SeqValue(const ModulatorParams& params, RandomGenerator&, int32_t i, int32_t n) {
  const SequencePlace at = PlaceInSequence(params, i, n);
  const SequencerStep& step = params.Steps[StepEntry(at.step, at.length)];
  const int64_t y0 = NoteFrequency(step.Note) * kSeqFrequencyScale;
  if (step.Portamento == 0) return Saturate(y0);
  // Glide toward the next step, the first one after the last.
  const int64_t next = (at.step + 1) % at.steps;
  const int64_t y1 =
      NoteFrequency(params.Steps[StepEntry(next, at.length)].Note) * kSeqFrequencyScale;
  const int64_t start = at.step * at.n / at.steps;
  return Saturate(y0 + (at.index - start) * (y1 - y0) * at.steps / at.n);
}

int32_t SEnvValue(const ModulatorParams& params, RandomGenerator&, int32_t i, int32_t n) {
  const SequencePlace at = PlaceInSequence(params, i, n);
  const int64_t q = at.n * kSubSample / at.steps;
  const int64_t r = at.index * kSubSample % q;
  const double l = static_cast<double>(r * kStepFraction) / q * kSubSample;
  // A step marked sustain carries on the envelope of the step before it.
  double o = l;
  for (int64_t k = at.step; k > 0 && params.Steps[StepEntry(k, at.length)].Sustain != 0; --k) {
    o += kStepTime;
  }
  const double amplitude = params.SeqAmplitude;
  double t = amplitude;
  if (params.SustainAngle != 0) {
    t = amplitude - (amplitude / kSustainSlopeUnit) * o * AngleTangent(params.SustainAngle);
  }
  // A note followed by a continuing step does not decay; the table entry after the current one
  // decides, even where it is a step the pattern length leaves unplayed.
  const int64_t following = StepEntry(at.step, at.length) + 1;
  const bool continues = following < kPatternTableSize && params.Steps[following].Sustain != 0;
  const double decayTime = l - params.DecayStart * kDecayStartUnit;
  if (!continues && decayTime > 0) {
    t = t - decayTime * (amplitude / kDecaySlopeUnit) * AngleTangent(params.DecayAngle);
  }
  if (params.AttackLength > o) t = o * t / params.AttackLength;
  return RoundToInt(std::max(t, 0.0));
}

void FillModulatorValues(int32_t source, const ModulatorParams& params, RandomGenerator& random,
                         int32_t from, int32_t to, int32_t count, int32_t* values) {
  switch (source) {
    case kSourceEnv1:
    case kSourceEnv2:
    case kSourceEnv3:
      FillEnvelope(params.Envelopes[source], from, to, count, values);
      return;
    case kSourceLfo1:
    case kSourceLfo2: {
      const LfoParams& lfo = params.Lfos[source - kSourceLfo1 + 1];
      if (lfo.Kind == kLfoRandom) break;
      FillSineLfo(lfo, random, from, to, values);
      return;
    }
    default:
      break;
  }
  const ModulatorFunc func = ModulatorTable[source];
  for (int32_t i = from; i < to; ++i) *values++ = func(params, random, i, count);
}

}  // namespace murmitron
