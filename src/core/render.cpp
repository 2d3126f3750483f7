// The render: turns the controls, the oscillator bank and the two sample slots into the sound,
// stage by stage, then hands it to playback, the waveform view and the "Overdriven" lamp.
//
// The order of the stages is part of the sound: the noise, the Noise wave, the random sources
// and the reverb all draw from the one shared generator, so moving a stage changes the result.
// Nothing here allocates; every buffer was allocated when the core was built.
#include <algorithm>
#include <cstdint>

#include "core/murmitron_core.h"
#include "engine/arith.h"
#include "engine/filters.h"
#include "engine/oscillator.h"

namespace murmitron {
namespace {

// Positions of the progress bar as the render passes its stages.
enum RenderStage : int32_t {
  kStageStarted = 0,
  kStageMixed = 1,
  kStagePreRendered = 2,
  kStageFiltered = 3,
  kStageModulated = 4,
  kStageEffects = 5,
  kStageDone = 6,
};

// The items of SampleLengthComboBox.
enum SampleLengthItem : int32_t {
  kLengthSample1 = 0,
  kLengthSample2 = 1,
  kLengthCustom = 2,
};

// Control positions in engine units.
constexpr int32_t kCustomLengthUnit = 1024;      // SilenceLengthScrollBar, samples
constexpr int32_t kNoiseAmplitudeUnit = 128;     // NoiseVolumeBar
constexpr int32_t kOverdriveUnit = 16;           // Pre/PostOverdriveScrollBar, gain in 1/256
constexpr int32_t kResonanceFrequencyUnit = 16;  // ResonanceFrequencyBar
constexpr int32_t kFeedBackVolumeUnit = 128;     // FeedBackVolumeScrollBar
constexpr int32_t kFeedBackDelayUnit = 16;       // FeedBackDelayScrollBar, samples
constexpr int32_t kWrapOverdriveUnit = 8;        // WrapOverdriveScrollBar
// AdditionalSilenceScrollBar counts seconds in 1/128.
constexpr int32_t kSilenceSampleRate = 44100;
constexpr int32_t kSilenceSecondParts = 128;
// The two passes of the window filter keep 255/256 of their part.
constexpr int32_t kWindowPassWeight = 255;
// The volume stage moves the gain by 256 out of 32768 at most.
constexpr int32_t kVolumeModulationDepth = 256;

// The sample mix: slot gains in 1/256, a divisor of 255 (so full gain lifts a sample a little)
// and playback positions in 1/8192 sample. Positions are 64-bit: a slot near the buffer's
// capacity spans more than 2^31 position units.
constexpr int32_t kSampleGainUnity = 256;
constexpr int32_t kSampleMixDivisor = 255;
constexpr int64_t kPositionsPerSample = 8192;
constexpr int32_t kSampleStepUnit = 32;  // SampleFrequencyScrollBar, position units
// The mixing stages allow the whole 16-bit range.
constexpr int32_t kMixMin = -32768;
constexpr int32_t kMixMax = 32767;
// "Overdriven" lights at this level, either sign.
constexpr int32_t kPeakLevel = 32500;

// Runs action(i) for every item i of a modulation list that is selected, in item order.
template <typename Action>
void ForEachSelected(const ParameterStore& store, ParamId list, Action action) {
  for (int32_t i = 0; i < kModulationSourceCount; ++i) {
    if (store.ItemSelected(list, i)) action(i);
  }
}

// Moves a playback position by step and wraps it into the slot of c samples, with the same
// result as stepping back and forth by whole slots while the truncated sample number lies
// outside 0..c-1: a position just below 0 still reads sample 0. A modulo keeps it quick however
// far a step reaches.
int64_t AdvancePosition(int64_t position, int64_t step, int64_t c) {
  const int64_t span = c * kPositionsPerSample;
  position += step;
  if (position >= span) position %= span;
  if (position <= -kPositionsPerSample) {
    // Lands in -8191..span-8192, the range the step-by-step wrap stops in.
    const int64_t shifted = (position + kPositionsPerSample - 1) % span;
    position = (shifted < 0 ? shifted + span : shifted) - (kPositionsPerSample - 1);
  }
  return position;
}

// The sound's length from SampleLengthComboBox; with no item chosen the sound keeps its length.
int32_t SoundLength(MurmitronCore& core) {
  switch (core.Store.Get(ParamId::SampleLengthComboBox)) {
    case kLengthSample1:
      return core.Slot1().Count;
    case kLengthSample2:
      return core.Slot2().Count;
    case kLengthCustom:
      return core.Store.Get(ParamId::SilenceLengthScrollBar) * kCustomLengthUnit;
    default:
      return core.Sound().Count;
  }
}

// Renders every active oscillator whose "Filter" flag equals filtered into target.
void RenderOscillatorPass(MurmitronCore& core, SampleBuffer& target, bool filtered) {
  const OscillatorInputs inputs{&core.Slot1(), &core.Slot2(), &core.Modulators, &core.CustomWave,
                                &core.Random};
  const int32_t master = core.Store.Get(ParamId::OscillatorsVolumeScrollBar);
  const bool calm = core.Store.Checked(ParamId::OscillatorsCalmCheckBox);
  for (const OscillatorParams& oscillator : core.Bank.Oscillators) {
    if (oscillator.Active == 0 || (oscillator.Filtered != 0) != filtered) continue;
    if (core.StraightforwardRender) {
      RenderOscillator(target, master, oscillator, inputs, calm);
    } else {
      core.FastOscillators.Render(target, master, oscillator, inputs, calm);
    }
  }
  core.FastOscillators.Finish();
}

// The filtered oscillators and the noise, kept in the pre-render buffer until the re-render flag
// asks for them again.
void RenderPreRenderPass(MurmitronCore& core, int32_t n) {
  SampleBuffer& preRender = core.PreRender();
  preRender.Count = n;
  if (!core.OscillatorRerender) return;
  std::fill_n(preRender.Samples, n, int16_t{0});
  AddNoise(preRender, core.Store.Get(ParamId::NoiseVolumeBar) * kNoiseAmplitudeUnit, core.Random);
  RenderOscillatorPass(core, preRender, true);
  core.OscillatorRerender = false;
}

// Pre-overdrive, average, window and cut-off filters.
void RenderFilterStages(MurmitronCore& core) {
  const ParameterStore& store = core.Store;
  SampleBuffer& sound = core.Sound();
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
      ModulationInput input{ModulatorTable[i], &core.Modulators, &core.Random};
      if (input.Func != nullptr && !core.StraightforwardRender) {
        input.Values = core.FastOscillators.Values(i, core.Modulators, &core.Random, sound.Count);
      }
      ApplyCutOff(sound, store.Get(ParamId::CutOffBar), input);
    });
  }
}

void RenderResonanceStage(MurmitronCore& core) {
  const ParameterStore& store = core.Store;
  if (!store.Checked(ParamId::ResonanceActiveBox)) return;
  ForEachSelected(store, ParamId::ResonanceFrequencyModulationBox, [&](int32_t i) {
    core.FillModulationBuffer(i);
    ApplyResonance(core.Sound(), store.Get(ParamId::ResonanceVolumeBar),
                   store.Get(ParamId::ResonanceCalmingSpeedBar), core.ModulationBuffer(),
                   store.Get(ParamId::ResonanceDependenceScrollBar));
  });
}

void RenderVolumeModulationStage(MurmitronCore& core) {
  ForEachSelected(core.Store, ParamId::VolumeModulationBox, [&](int32_t i) {
    core.FillModulationBuffer(i);
    ModulateVolume(core.Sound(), core.ModulationBuffer(), kVolumeModulationDepth);
  });
}

// Feedback with its appended silence, then the reverb.
void RenderDelayStages(MurmitronCore& core) {
  const ParameterStore& store = core.Store;
  SampleBuffer& sound = core.Sound();
  if (store.Checked(ParamId::FeedBackActiveCheckBox)) {
    AppendSilence(sound, (store.Get(ParamId::AdditionalSilenceScrollBar) * kSilenceSampleRate) /
                             kSilenceSecondParts);
    ApplyFeedBack(sound, core.ModulationBuffer(),
                  store.Get(ParamId::FeedBackVolumeScrollBar) * kFeedBackVolumeUnit,
                  store.Get(ParamId::FeedBackDelayScrollBar) * kFeedBackDelayUnit,
                  store.Checked(ParamId::FeedBackCyclicCheckBox));
  }
  if (store.Checked(ParamId::ReverbActiveCheckBox)) {
    const int32_t volume = store.Get(ParamId::ReverbVolumeScrollBar);
    const int32_t length = store.Get(ParamId::ReverbLengthScrollBar);
    const int32_t attack = store.Get(ParamId::ReverbAttackScrollBar);
    const int32_t cutOff = store.Get(ParamId::ReverbCutOffScrollBar);
    if (core.StraightforwardRender) {
      ApplyReverb(sound, core.ModulationBuffer(), volume, length, attack, cutOff, core.Random);
    } else {
      core.Reverb.Apply(sound, core.ModulationBuffer(), volume, length, attack, cutOff,
                        core.Random);
    }
  }
}

void RenderOutputStages(MurmitronCore& core) {
  const ParameterStore& store = core.Store;
  SampleBuffer& sound = core.Sound();
  if (store.Checked(ParamId::WrapOverdriveCheckBox)) {
    const int32_t gain = store.Get(ParamId::WrapOverdriveScrollBar) * kWrapOverdriveUnit;
    if (core.StraightforwardRender) {
      ApplyWrapOverdrive(sound, gain);
    } else {
      ApplyWrapOverdriveQuick(sound, gain);
    }
  }
  ScaleVolume(sound, store.Get(ParamId::PostOverdriveScrollBar) * kOverdriveUnit);
  ScaleVolume(sound, store.Get(ParamId::MainVolumeBar));
}

}  // namespace

void MurmitronCore::GenerateSoundBuf() {
  if (Store.RenderSuppress() > 0) return;
  if (!Store.Checked(ParamId::AutoRegenerateCheckBox) && !ForceRender) {
    WavePaintBoxPaint();
    return;
  }
  ForceRender = false;
  const int32_t oldLength = PlayLength;
  Store.Set(ParamId::RenderingRadioButton, 1);
  Store.Set(ParamId::RenderProgressBar, kStageStarted);

  InitEnvelopers();
  const int32_t n = SoundLength(*this);
  Sound().Count = n;
  ModulationBuffer().Count = n;
  if (Store.Checked(ParamId::Sample1CheckBox) || Store.Checked(ParamId::Sample2CheckBox)) {
    MixSamples();
  } else {
    std::fill_n(Sound().Samples, n, int16_t{0});
  }
  Store.Set(ParamId::RenderProgressBar, kStageMixed);

  RenderPreRenderPass(*this, n);
  Store.Set(ParamId::RenderProgressBar, kStagePreRendered);

  MixSynthesized();
  RenderFilterStages(*this);
  Store.Set(ParamId::RenderProgressBar, kStageFiltered);

  RenderResonanceStage(*this);
  // The unfiltered oscillators join after the filters.
  RenderOscillatorPass(*this, Sound(), false);
  RenderVolumeModulationStage(*this);
  Store.Set(ParamId::RenderProgressBar, kStageModulated);

  RenderDelayStages(*this);
  Store.Set(ParamId::RenderProgressBar, kStageEffects);

  RenderOutputStages(*this);
  Store.Set(ParamId::RenderProgressBar, kStageDone);

  PublishSound(oldLength);
  WavePaintBoxPaint();
  CheckIfOverdriven();
  Store.Set(ParamId::RenderingRadioButton, 0);
}

void MurmitronCore::PublishSound(int32_t oldLength) {
  const SampleBuffer& sound = Sound();
  const bool lengthChanged = sound.Count != oldLength;
  bool restart = false;
  if (lengthChanged) {
    restart = Playing();
    StopClick();
  }
  // A device still playing reads this very block; it must not see a half-copied sound.
  WaveOutDevice* device = lengthChanged || !Playing() ? nullptr : devices_.WaveOut;
  if (device != nullptr) device->LockBlock();
  PlayLength = sound.Count;
  std::copy_n(sound.Samples, sound.Count, PlayBuffer());
  if (device != nullptr) device->UnlockBlock();
  if (restart) PlayClick();
}

void MurmitronCore::FillModulationBuffer(int32_t source) {
  const int32_t n = Sound().Count;
  if (n == 0) return;
  // The value after the last sample is never read, and has no room in a buffer the sound fills.
  const int32_t last = std::min(n, kBufferCapacity - 1);
  int16_t* values = ModulationBuffer().Samples;
  const ModulatorFunc func = ModulatorTable[source];
  if (func == nullptr) {
    const int16_t constant =
        Wrap16(Store.Get(ParamId::ResonanceFrequencyBar) * kResonanceFrequencyUnit);
    std::fill_n(values, last + 1, constant);
    return;
  }
  if (StraightforwardRender) {
    for (int32_t j = 0; j <= last; ++j) values[j] = Wrap16(func(Modulators, Random, j, n));
    return;
  }
  const int32_t* worked = FastOscillators.Values(source, Modulators, &Random, n);
  for (int32_t j = 0; j <= last; ++j) values[j] = Wrap16(worked[j]);
}

void MurmitronCore::MixSamples() {
  const int32_t volume = Store.Get(ParamId::SamplesVolumeBar);
  const int32_t fader = Store.Get(ParamId::CrossFaderBar);
  const auto gain = [&](ParamId box, int32_t g) { return Store.Checked(box) ? std::max(g, 0) : 0; };
  SampleGain1 =
      gain(ParamId::Sample1CheckBox, ((kSampleGainUnity - fader) * volume) / kSampleGainUnity);
  SampleGain2 = gain(ParamId::Sample2CheckBox, (volume * fader) / kSampleGainUnity);

  const ModulationSet sources = Store.GetModulationSet(ParamId::SampleFrequencyModulationBox);
  const int64_t baseStep =
      sources[kSourceNone] != 0
          ? int64_t{Store.Get(ParamId::SampleFrequencyScrollBar)} * kSampleStepUnit
          : 0;
  struct Voice {
    const SampleBuffer& slot;
    int32_t gain;
    int64_t position;
  };
  Voice voices[] = {{Slot1(), SampleGain1, 0}, {Slot2(), SampleGain2, 0}};

  SampleBuffer& sound = Sound();
  const int32_t n = sound.Count;
  for (int32_t i = 0; i < n; ++i) {
    int64_t step = baseStep;
    for (int32_t j = kSourceEnv1; j < kModulationSourceCount; ++j) {
      if (sources[j] != 0) step += ModulatorTable[j](Modulators, Random, i, n);
    }
    int64_t acc = 0;
    for (Voice& voice : voices) {
      const int64_t c = voice.slot.Count;
      if (c <= 0) continue;
      voice.position = AdvancePosition(voice.position, step, c);
      acc += int64_t{voice.slot.Samples[voice.position / kPositionsPerSample]} * voice.gain;
    }
    sound.Samples[i] =
        static_cast<int16_t>(std::clamp<int64_t>(acc / kSampleMixDivisor, kMixMin, kMixMax));
  }
}

void MurmitronCore::MixSynthesized() {
  SampleBuffer& sound = Sound();
  const int16_t* synthesized = PreRender().Samples;
  for (int32_t i = 0; i < sound.Count; ++i) {
    sound.Samples[i] =
        static_cast<int16_t>(Limit(sound.Samples[i] + synthesized[i], kMixMin, kMixMax));
  }
}

void MurmitronCore::CheckIfOverdriven() {
  const int16_t* samples = PlayBuffer();
  int32_t i = 0;
  while (i < PlayLength && samples[i] > -kPeakLevel && samples[i] < kPeakLevel) ++i;
  Store.Set(ParamId::PeakCheckButton, i < PlayLength ? 1 : 0);
}

void MurmitronCore::AutoRegenerateCheckBoxClick() { GenerateSoundBuf(); }

void MurmitronCore::RegenerateButtonClick() {
  ForceRender = true;
  OscillatorRerender = true;
  GenerateSoundBuf();
}

}  // namespace murmitron
