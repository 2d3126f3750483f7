// The order of the stages is part of the sound: the noise, the Noise wave, the random sources
// and the reverb all draw from the one shared generator, so moving a stage changes the result.
#include "core/render_pipeline.h"

#include <algorithm>

#include "engine/arith.h"
#include "engine/filters.h"
#include "engine/sample_mix.h"

namespace murmitron {
namespace {


// The items of SampleLengthComboBox.
enum SampleLengthItem : int32_t {
  kLengthSample1 = 0,
  kLengthSample2 = 1,
  kLengthCustom = 2,
};

// Control positions in engine units.
constexpr int32_t kCustomLengthUnit = 1024;      // SilenceLengthScrollBar, samples
constexpr int32_t kNoiseAmplitudeUnit = 128;     // NoiseVolumeBar
constexpr int32_t kOverdriveUnit = kFullGain / kOverdriveStepsPerGain;  // Pre/PostOverdrive
constexpr int32_t kResonanceFrequencyUnit = kResonanceStep;               // ResonanceFrequencyBar
constexpr int32_t kFeedBackVolumeUnit = 128;     // FeedBackVolumeScrollBar
constexpr int32_t kFeedBackDelayUnit = kDelayStepSamples;           // FeedBackDelayScrollBar
constexpr int32_t kWrapOverdriveUnit = kFullGain / kWrapStepsPerGain;  // WrapOverdriveScrollBar
constexpr int32_t kSampleStepUnit = 32;          // SampleFrequencyScrollBar, position units
// The two passes of the window filter keep 255/256 of their part.
constexpr int32_t kWindowPassWeight = 255;
// The volume stage moves the gain by 256 out of 32768 at most.
constexpr int32_t kVolumeModulationDepth = 256;

// Runs action(i) for every item i of a modulation list that is selected, in item order.
template <typename Action>
void ForEachSelected(const ParameterStore& store, ParamId list, Action action) {
  for (int32_t i = 0; i < kModulationSourceCount; ++i) {
    if (store.ItemSelected(list, i)) action(i);
  }
}

}  // namespace

RenderPipeline::RenderPipeline() : path_(MakeQuickPath()) {}

void RenderPipeline::UseStraightforwardArithmetic(bool straightforward) {
  if (straightforward == straightforward_) return;
  straightforward_ = straightforward;
  path_ = straightforward ? MakeStraightforwardPath() : MakeQuickPath();
}

void RenderPipeline::Clear() {
  ResetRandom();
  seed_ = {};
  replay_.reset();
  modulators_ = {};
  customWave_ = {};
  oscillatorsStale_ = false;
  for (SampleStorage* storage : {&sound_, &modulation_, &preRender_}) storage->Clear();
}

// The sound's length from SampleLengthComboBox; with no item chosen the sound keeps its length.
int32_t RenderPipeline::SoundLength(const RenderInputs& inputs) const {
  switch (inputs.Store.Get(ParamId::SampleLengthComboBox)) {
    case kLengthSample1:
      return inputs.Slots.Samples(kSlot1).Count;
    case kLengthSample2:
      return inputs.Slots.Samples(kSlot2).Count;
    case kLengthCustom:
      return inputs.Store.Get(ParamId::SilenceLengthScrollBar) * kCustomLengthUnit;
    default:
      return Sound().Count;
  }
}

void RenderPipeline::Run(const RenderInputs& inputs, RenderProgress& progress) {
  const ParameterStore& store = inputs.Store;
  if (replay_) random_ = replay_->Start;
  seed_.Start = random_;
  progress.StageReached(kStageStarted);
  const int32_t n = SoundLength(inputs);
  // The stages write the buffers up to the sample after the sound.
  for (SampleStorage* storage : {&sound_, &modulation_, &preRender_}) storage->Prepare(n + 1);
  SampleBuffer& sound = sound_.Buffer();
  sound.Count = n;
  modulation_.Buffer().Count = n;
  if (store.Checked(ParamId::Sample1CheckBox) || store.Checked(ParamId::Sample2CheckBox)) {
    MixSamples(inputs);
  } else {
    std::fill_n(sound.Samples, n, int16_t{0});
  }
  progress.StageReached(kStageMixed);

  RenderPreRenderPass(inputs);
  progress.StageReached(kStagePreRendered);

  AddLimited(sound, preRender_.Buffer().Samples);
  RenderFilterStages(inputs);
  progress.StageReached(kStageFiltered);

  RenderResonanceStage(inputs);
  // The unfiltered oscillators join after the filters.
  RenderOscillatorPass(inputs, sound, false);
  RenderVolumeModulationStage(inputs);
  progress.StageReached(kStageModulated);

  RenderDelayStages(inputs);
  progress.StageReached(kStageEffects);

  RenderOutputStages(inputs);
  progress.StageReached(kStageDone);
  replay_.reset();
}

void RenderPipeline::MixSamples(const RenderInputs& inputs) {
  const ParameterStore& store = inputs.Store;
  const SampleGains gains = CrossFadedGains(
      store.Get(ParamId::SamplesVolumeBar), store.Get(ParamId::CrossFaderBar),
      store.Checked(ParamId::Sample1CheckBox), store.Checked(ParamId::Sample2CheckBox));
  SampleStep step{0, store.GetModulationSet(ParamId::SampleFrequencyModulationBox), &modulators_,
                  &random_};
  if (step.Sources[kSourceNone] != 0) {
    step.Base = int64_t{store.Get(ParamId::SampleFrequencyScrollBar)} * kSampleStepUnit;
  }
  MixSampleSlots(sound_.Buffer(), inputs.Slots.Samples(kSlot1), inputs.Slots.Samples(kSlot2), gains,
                 step);
}

// Renders every active oscillator whose "Filter" flag equals filtered into target.
void RenderPipeline::RenderOscillatorPass(const RenderInputs& inputs, SampleBuffer& target,
                                          bool filtered) {
  const OscillatorInputs oscillatorInputs{&inputs.Slots.Samples(kSlot1),
                                          &inputs.Slots.Samples(kSlot2), &modulators_, &customWave_,
                                          &random_};
  const int32_t master = inputs.Store.Get(ParamId::OscillatorsVolumeScrollBar);
  const bool calm = inputs.Store.Checked(ParamId::OscillatorsCalmCheckBox);
  for (const OscillatorParams& oscillator : inputs.Bank.Oscillators) {
    if (oscillator.Active == 0 || (oscillator.Filtered != 0) != filtered) continue;
    path_->AddOscillator(target, master, oscillator, oscillatorInputs, calm);
  }
  path_->FinishOscillators();
}

// The filtered oscillators and the noise, kept in the pre-render buffer until they are stale.
void RenderPipeline::RenderPreRenderPass(const RenderInputs& inputs) {
  SampleBuffer& preRender = preRender_.Buffer();
  preRender.Count = Sound().Count;
  seed_.PreRenderedHere = oscillatorsStale_;
  if (!oscillatorsStale_) return;
  // A replayed render whose pre-render was kept from an earlier one makes that pre-render again
  // from where the generator stood then, and goes on from where it stands now.
  const bool earlier = replay_ && !replay_->PreRenderedHere;
  const RandomGenerator now = random_;
  if (earlier) random_ = replay_->PreRenderStart;
  seed_.PreRenderStart = random_;
  std::fill_n(preRender.Samples, preRender.Count, int16_t{0});
  AddNoise(preRender, inputs.Store.Get(ParamId::NoiseVolumeBar) * kNoiseAmplitudeUnit, random_);
  RenderOscillatorPass(inputs, preRender, true);
  oscillatorsStale_ = false;
  if (earlier) {
    random_ = now;
    seed_.PreRenderedHere = false;
  }
}

// Pre-overdrive, average, window and cut-off filters.
void RenderPipeline::RenderFilterStages(const RenderInputs& inputs) {
  const ParameterStore& store = inputs.Store;
  SampleBuffer& sound = sound_.Buffer();
  ScaleVolume(sound, store.Get(ParamId::PreOverdriveScrollBar) * kOverdriveUnit);
  if (store.Checked(ParamId::AverageFilterCheckBox)) {
    ApplyAverageFilter(sound, store.Get(ParamId::AverageFilterWindowWidthBar),
                       store.Get(ParamId::AverageFilterTrebleVolumeBar),
                       store.Get(ParamId::AverageFilterBassVolumeBar));
  }
  if (store.Checked(ParamId::WindowFilterActiveBox)) {
    const int32_t position = store.Get(ParamId::FW_WindowPosBar);
    ApplyAverageFilter(sound, position + store.Get(ParamId::FW_WindowWidthBar), kWindowPassWeight,
                       0);
    ApplyAverageFilter(sound, position, 0, kWindowPassWeight);
  }
  if (store.Checked(ParamId::CutOffActiveBox)) {
    ForEachSelected(store, ParamId::CutOffModulationBox, [&](int32_t i) {
      ModulationInput input{ModulatorTable[i], &modulators_, &random_};
      if (input.Func != nullptr) {
        input.Values = path_->SourceValues(i, modulators_, random_, sound.Count);
      }
      ApplyCutOff(sound, store.Get(ParamId::CutOffBar), input);
    });
  }
}

void RenderPipeline::RenderResonanceStage(const RenderInputs& inputs) {
  const ParameterStore& store = inputs.Store;
  if (!store.Checked(ParamId::ResonanceActiveBox)) return;
  ForEachSelected(store, ParamId::ResonanceFrequencyModulationBox, [&](int32_t i) {
    FillModulationBuffer(store, i);
    ApplyResonance(sound_.Buffer(), store.Get(ParamId::ResonanceVolumeBar),
                   store.Get(ParamId::ResonanceCalmingSpeedBar), modulation_.Buffer(),
                   store.Get(ParamId::ResonanceDependenceScrollBar));
  });
}

void RenderPipeline::RenderVolumeModulationStage(const RenderInputs& inputs) {
  ForEachSelected(inputs.Store, ParamId::VolumeModulationBox, [&](int32_t i) {
    FillModulationBuffer(inputs.Store, i);
    ModulateVolume(sound_.Buffer(), modulation_.Buffer(), kVolumeModulationDepth);
  });
}

// Feedback with its appended silence, then the reverb.
void RenderPipeline::RenderDelayStages(const RenderInputs& inputs) {
  const ParameterStore& store = inputs.Store;
  SampleBuffer& sound = sound_.Buffer();
  if (store.Checked(ParamId::FeedBackActiveCheckBox)) {
    AppendSilence(sound, (store.Get(ParamId::AdditionalSilenceScrollBar) * kSampleRate) /
                             kSilenceSecondParts);
    ApplyFeedBack(sound, modulation_.Buffer(),
                  store.Get(ParamId::FeedBackVolumeScrollBar) * kFeedBackVolumeUnit,
                  store.Get(ParamId::FeedBackDelayScrollBar) * kFeedBackDelayUnit,
                  store.Checked(ParamId::FeedBackCyclicCheckBox));
  }
  if (store.Checked(ParamId::ReverbActiveCheckBox)) {
    path_->Reverb(sound, modulation_.Buffer(), store.Get(ParamId::ReverbVolumeScrollBar),
                  store.Get(ParamId::ReverbLengthScrollBar),
                  store.Get(ParamId::ReverbAttackScrollBar),
                  store.Get(ParamId::ReverbCutOffScrollBar), random_);
  }
}

void RenderPipeline::RenderOutputStages(const RenderInputs& inputs) {
  const ParameterStore& store = inputs.Store;
  SampleBuffer& sound = sound_.Buffer();
  if (store.Checked(ParamId::WrapOverdriveCheckBox)) {
    path_->WrapOverdrive(sound, store.Get(ParamId::WrapOverdriveScrollBar) * kWrapOverdriveUnit);
  }
  ScaleVolume(sound, store.Get(ParamId::PostOverdriveScrollBar) * kOverdriveUnit);
  ScaleVolume(sound, store.Get(ParamId::MainVolumeBar));
}

void RenderPipeline::FillModulationBuffer(const ParameterStore& store, int32_t source) {
  const int32_t n = Sound().Count;
  if (n == 0) return;
  // The value after the last sample is never read, and has no room in a buffer the sound fills.
  const int32_t last = std::min(n, kBufferCapacity - 1);
  int16_t* values = modulation_.Buffer().Samples;
  const ModulatorFunc func = ModulatorTable[source];
  if (func == nullptr) {
    const int16_t constant =
        Wrap16(store.Get(ParamId::ResonanceFrequencyBar) * kResonanceFrequencyUnit);
    std::fill_n(values, last + 1, constant);
    return;
  }
  const int32_t* worked = path_->SourceValues(source, modulators_, random_, n);
  for (int32_t j = 0; j <= last; ++j) {
    values[j] = Wrap16(worked != nullptr ? worked[j] : func(modulators_, random_, j, n));
  }
}

}  // namespace murmitron
