// The parameter copy: the modulation sources read only the engine's own records, so before every
// render and every drawing of the waveform view they are refreshed from the controls here.
#include <algorithm>
#include <cstdint>

#include "core/murmitron_core.h"
#include "engine/arith.h"

namespace murmitron {
namespace {

// Engine units per control step.
constexpr int32_t kEnvelopeLevelUnit = 32;  // Env amplitude and base bars
constexpr int32_t kRateAmplitudeUnit = 8;   // LFO and noise amplitude bars
constexpr int32_t kRateBaseUnit = 128;      // LFO and noise base bars
constexpr int32_t kSeqAmplitudeUnit = 128;  // SequencerAmplitudeScrollBar
constexpr int32_t kAttackLengthUnit = 128;  // SequencerAttackLengthScrollBar
constexpr int32_t kCustomWaveStep = 16;     // curve positions between custom wave entries

// One envelope field: its control for envelope 1 and the factor to engine units. The controls of
// envelopes 2 and 3 follow those of envelope 1 at a fixed distance.
struct EnvelopeField {
  ParamId Env1Control;
  int32_t Unit;
  int32_t EnvelopeParams::*Field;
};
constexpr EnvelopeField kEnvelopeFields[] = {
    {ParamId::Env1AttackBar, 1, &EnvelopeParams::Attack},
    {ParamId::Env1AmplitudeBar, kEnvelopeLevelUnit, &EnvelopeParams::Amplitude},
    {ParamId::Env1BaseBar, kEnvelopeLevelUnit, &EnvelopeParams::Base},
    {ParamId::Env1FadeOutBar, 1, &EnvelopeParams::FadeOut},
    {ParamId::Env1SustainBar, 1, &EnvelopeParams::Sustain},
    {ParamId::Env1ShapeBar, 1, &EnvelopeParams::Shape},
    {ParamId::Env1IterationsBar, 1, &EnvelopeParams::Iterations},
};
constexpr int32_t kEnvelopeStride = Index(ParamId::Env2AttackBar) - Index(ParamId::Env1AttackBar);
static_assert(Index(ParamId::Env3IterationsBar) ==
              Index(ParamId::Env1IterationsBar) + 2 * kEnvelopeStride);
constexpr int32_t kEnvelopeCount = 3;

// The frequency, amplitude and base bars of an LFO or the noise modulator stand in a row.
constexpr int32_t kAmplitudeOffset = 1;
constexpr int32_t kBaseOffset = 2;
static_assert(Offset(ParamId::LFO2FrequencyBar, kBaseOffset) == ParamId::LFO2BaseBar);
static_assert(Offset(ParamId::NoiseFrequencyScrollBar, kBaseOffset) == ParamId::NoiseBaseScrollBar);

template <typename Rate>
void CopyRate(const ParameterStore& store, ParamId frequencyBar, Rate& rate) {
  rate.Frequency = store.Get(frequencyBar);
  rate.Amplitude = store.Get(Offset(frequencyBar, kAmplitudeOffset)) * kRateAmplitudeUnit;
  rate.Base = store.Get(Offset(frequencyBar, kBaseOffset)) * kRateBaseUnit;
}

// "Sine" is tested before "Random"; with neither checked the kind stays as it was.
void CopyLfoKind(const ParameterStore& store, ParamId sine, ParamId random, LfoParams& lfo) {
  if (store.Checked(sine)) lfo.Kind = kLfoSine;
  if (store.Checked(random)) lfo.Kind = kLfoRandom;
}

}  // namespace

void MurmitronCore::InitEnvelopers() {
  for (int32_t k = 1; k <= kEnvelopeCount; ++k) {
    for (const EnvelopeField& field : kEnvelopeFields) {
      const ParamId control = Offset(field.Env1Control, (k - 1) * kEnvelopeStride);
      Modulators.Envelopes[k].*field.Field = Store.Get(control) * field.Unit;
    }
  }

  CopyRate(Store, ParamId::LFO1FrequencyBar, Modulators.Lfos[1]);
  CopyLfoKind(Store, ParamId::LFO1SineRadioButton, ParamId::LFO1RandomRadioButton,
              Modulators.Lfos[1]);
  CopyRate(Store, ParamId::LFO2FrequencyBar, Modulators.Lfos[2]);
  CopyLfoKind(Store, ParamId::LFO2SineRadioButton, ParamId::LFO2RandomRadioButton,
              Modulators.Lfos[2]);
  CopyRate(Store, ParamId::NoiseFrequencyScrollBar, Modulators.Noise);

  Modulators.Graph = &EnvelopeCurve;

  GetSequencerNotes(Patterns.Current);
  for (int32_t p = 0; p < kPatternCount; ++p) {
    std::copy(Patterns.Patterns[p].begin(), Patterns.Patterns[p].end(),
              Modulators.Steps.begin() + p * kPatternSteps);
  }

  // An order list without a selection reads -1 and so gives 0; the sequencer sources play such
  // a count as the nearest valid one.
  Modulators.PatternLength = Store.Get(ParamId::PatternLengthComboBox) + 1;
  Modulators.PatternCount = Store.Get(ParamId::NumberOfPatternsComboBox) + 1;
  Modulators.SeqAmplitude = Store.Get(ParamId::SequencerAmplitudeScrollBar) * kSeqAmplitudeUnit;
  Modulators.SustainAngle = Store.Get(ParamId::SequencerSustainScrollBar);
  Modulators.DecayAngle = Store.Get(ParamId::SequencerDecayScrollBar);
  Modulators.DecayStart = Store.Get(ParamId::SequencerDecayStartScrollBar);
  Modulators.AttackLength = Store.Get(ParamId::SequencerAttackLengthScrollBar) * kAttackLengthUnit;

  for (int32_t k = 0; k < kCustomWaveSize; ++k) {
    CustomWave[k] = Wrap16(WaveFormCurve.GetValue(k * kCustomWaveStep));
  }

  GetOscillatorParams();
  // The sources' values the quick render worked out belong to the parameters just replaced.
  FastOscillators.BeginRender();
}

}  // namespace murmitron
