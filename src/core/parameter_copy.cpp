// The parameter copy: the controls in engine units.
#include <algorithm>
#include <cstdint>

#include "core/render_pipeline.h"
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

void RenderPipeline::CopyParameters(const RenderInputs& inputs) {
  const ParameterStore& store = inputs.Store;
  for (int32_t k = 1; k <= kEnvelopeCount; ++k) {
    for (const EnvelopeField& field : kEnvelopeFields) {
      const ParamId control = Offset(field.Env1Control, (k - 1) * kEnvelopeStride);
      modulators_.Envelopes[k].*field.Field = store.Get(control) * field.Unit;
    }
  }

  CopyRate(store, ParamId::LFO1FrequencyBar, modulators_.Lfos[1]);
  CopyLfoKind(store, ParamId::LFO1SineRadioButton, ParamId::LFO1RandomRadioButton,
              modulators_.Lfos[1]);
  CopyRate(store, ParamId::LFO2FrequencyBar, modulators_.Lfos[2]);
  CopyLfoKind(store, ParamId::LFO2SineRadioButton, ParamId::LFO2RandomRadioButton,
              modulators_.Lfos[2]);
  CopyRate(store, ParamId::NoiseFrequencyScrollBar, modulators_.Noise);

  modulators_.Graph = &inputs.EnvelopeCurve;

  for (int32_t p = 0; p < kPatternCount; ++p) {
    const Pattern& pattern = inputs.Patterns.Patterns[p];
    std::copy(pattern.begin(), pattern.end(), modulators_.Steps.begin() + p * kPatternSteps);
  }

  // An order list without a selection reads -1 and so gives 0; the sequencer sources play such
  // a count as the nearest valid one.
  modulators_.PatternLength = store.Get(ParamId::PatternLengthComboBox) + 1;
  modulators_.PatternCount = store.Get(ParamId::NumberOfPatternsComboBox) + 1;
  modulators_.SeqAmplitude = store.Get(ParamId::SequencerAmplitudeScrollBar) * kSeqAmplitudeUnit;
  modulators_.SustainAngle = store.Get(ParamId::SequencerSustainScrollBar);
  modulators_.DecayAngle = store.Get(ParamId::SequencerDecayScrollBar);
  modulators_.DecayStart = store.Get(ParamId::SequencerDecayStartScrollBar);
  modulators_.AttackLength = store.Get(ParamId::SequencerAttackLengthScrollBar) * kAttackLengthUnit;

  for (int32_t k = 0; k < kCustomWaveSize; ++k) {
    customWave_[k] = Wrap16(inputs.WaveFormCurve.Value(k * kCustomWaveStep));
  }

  // The sources' values the quick render worked out belong to the parameters just replaced.
  path_->BeginRender();
}

}  // namespace murmitron
