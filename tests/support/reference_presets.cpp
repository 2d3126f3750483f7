/*
 * Builds the two reference presets by driving a MurmitronCore through the shared preset helpers
 * (SetVoice, SetControls, DrawCurve, SetPatternSteps) rather than by writing bytes.
 * BuildHeavyPreset writes two tone sample files, loads them into slots 1 and 2 and checks their
 * lengths, and only then sets ten oscillators, the custom wave curve, a sequencer pattern and a
 * long list of controls. BuildTypicalPreset needs no files: it sets four oscillators and a few
 * controls and leaves everything else as the core already holds it.
 */
#include "reference_presets.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <utility>

#include "core_probe.h"
#include "preset_controls.h"

namespace murmitron {
namespace {

// BuildHeavyPreset sets this many oscillators, from index 0 upward.
constexpr int32_t kOscillatorsInHeavy = 10;

// Twelve points from x 0 to x 16384, starting and ending at 0 and crossing it at 8192, with values
// between -31000 and 30000; DrawCurve feeds them to the given curve in this order.
void DrawCustomWave(DrawnCurve& curve) {
  static constexpr std::pair<int32_t, int32_t> kPoints[] = {
      {0, 0},    {1200, 21000},  {2600, 30000},   {4000, 9000},   {5400, -4000},   {6800, 16000},
      {8192, 0}, {9600, -22000}, {11000, -31000}, {12400, -8000}, {14600, -15000}, {16384, 0}};
  DrawCurve(curve, kPoints);
}

// Fills the pattern the core currently shows, then sets the combo boxes and bars that play it.
void SetSequence(MurmitronCore& core) {
  static constexpr int32_t kNotes[kPatternSteps] = {34, 37, 41, 46, 0,  34, 39, 44,
                                                    46, 49, 41, 37, 34, 0,  29, 32};
  std::array<SequencerStep, kPatternSteps> steps;
  // Every third step, starting at step 0, has portamento (steps 0, 3, 6, …), and steps 1, 5, 9 and
  // 13 have sustain, so the two flags fall together on steps 9 and 21 at most.
  for (int32_t k = 0; k < kPatternSteps; ++k) {
    steps[k] = {.Note = kNotes[k],
                .Portamento = static_cast<uint8_t>(k % 3 == 0 ? 1 : 0),
                .Sustain = static_cast<uint8_t>(k % 4 == 1 ? 1 : 0)};
  }
  SetPatternSteps(core, CoreProbe::Patterns(core).Current, steps);
  // The length combo is set to item kPatternSteps - 1 and the pattern count combo to its first
  // item.
  SetControls(core, {{ParamId::PatternLengthComboBox, kPatternSteps - 1},
                     {ParamId::NumberOfPatternsComboBox, 0},
                     {ParamId::SequencerAttackLengthScrollBar, 16},
                     {ParamId::SequencerDecayScrollBar, 40}});
}

}  // namespace

// The mkdir result is not checked: a folder that already exists is fine, and any other failure
// shows up as WriteToneSample's error.
std::string BuildHeavyPreset(MurmitronCore& core, const std::string& folder) {
  ::mkdir(folder.c_str(), 0755);
  const std::string sample1 = folder + "/" + kHeavySample1Name;
  const std::string sample2 = folder + "/" + kHeavySample2Name;
  // 220 Hz into the first file and 331 Hz into the second, each kHeavySampleSlotLength (100000)
  // samples long; the first error ends the build with that message.
  for (const auto& [name, hz] : {std::pair{sample1, 220.0}, std::pair{sample2, 331.0}}) {
    const std::string error = WriteToneSample(name, hz, kHeavySampleSlotLength);
    if (!error.empty()) return error;
  }
  {
    // The suppressor lives only around the two loads and ends at the closing brace, before the
    // checks below run.
    RenderSuppressor quiet(core.Store());
    CoreProbe::LoadSample(core, kSlot1, sample1);
    CoreProbe::LoadSample(core, kSlot2, sample2);
  }
  // A load that failed or kept a different length leaves a different Count, and the build stops
  // rather than saving a preset without its samples.
  if (core.Slots().Samples(kSlot1).Count != kHeavySampleSlotLength ||
      core.Slots().Samples(kSlot2).Count != kHeavySampleSlotLength) {
    return "the heavy preset's samples did not load";
  }

  // Oscillator k takes wave k % 5, so oscillators 4 and 9 are custom and oscillator 7 is a
  // triangle at 55 * 8 = 440 Hz.
  static constexpr WaveType kWaves[] = {kWaveSin, kWaveSquare, kWaveTriangle, kWaveSaw,
                                        kWaveCustom};
  for (int32_t k = 0; k < kOscillatorsInHeavy; ++k) {
    SetVoice(core, k,
             {.Frequency = 55 * (k + 1),
              .Wave = kWaves[k % std::size(kWaves)],
              .Harmonics = true,
              .Shape = 1536,
              .VolumeList = Bit(kSourceEnv2),
              .FrequencyList = Bit(kSourceEnv1) | Bit(kSourceSeq),
              .ShapeList = Bit(kSourceLfo1)});
  }
  // Oscillator 0 is shown last, after all ten have been set.
  ShowOscillator(core, 0);
  DrawCustomWave(core.EditCurve(CurveId::kWaveForm));
  SetSequence(core);
  SetControls(core, {{ParamId::SampleLengthComboBox, kCustomLengthItem},
                     {ParamId::SilenceLengthScrollBar, 256},
                     {ParamId::Sample1CheckBox, 1},
                     {ParamId::Sample2CheckBox, 1},
                     {ParamId::SampleFrequencyModulationBox, Bit(kSourceNone)},
                     {ParamId::NoiseVolumeBar, 64},
                     {ParamId::Env1AmplitudeBar, 64},
                     {ParamId::Env2AttackBar, 20},
                     {ParamId::LFO1AmplitudeBar, 1024},
                     {ParamId::LFO2FrequencyBar, 100},
                     {ParamId::LFO2AmplitudeBar, 1024},
                     {ParamId::LFO2BaseBar, 160},
                     {ParamId::AverageFilterCheckBox, 1},
                     {ParamId::AverageFilterWindowWidthBar, 16},
                     {ParamId::AverageFilterTrebleVolumeBar, 128},
                     {ParamId::WindowFilterActiveBox, 1},
                     {ParamId::FW_WindowPosBar, 4},
                     {ParamId::FW_WindowWidthBar, 24},
                     {ParamId::CutOffActiveBox, 1},
                     {ParamId::CutOffBar, 200},
                     {ParamId::CutOffModulationBox, Bit(kSourceNone) | Bit(kSourceLfo2)},
                     {ParamId::ResonanceActiveBox, 1},
                     {ParamId::ResonanceVolumeBar, 128},
                     {ParamId::ResonanceFrequencyModulationBox, Bit(kSourceEnv3)},
                     {ParamId::VolumeModulationBox, Bit(kSourceLfo1)},
                     {ParamId::FeedBackActiveCheckBox, 1},
                     {ParamId::FeedBackCyclicCheckBox, 1},
                     {ParamId::FeedBackDelayScrollBar, 220},
                     {ParamId::FeedBackVolumeScrollBar, 160},
                     {ParamId::ReverbActiveCheckBox, 1},
                     {ParamId::ReverbLengthScrollBar, 2000},
                     {ParamId::ReverbAttackScrollBar, 15},
                     {ParamId::WrapOverdriveCheckBox, 1}});
  // An empty string means the preset was built.
  return {};
}

// Only oscillators 0 to 3 are set. The first two are a sine at 220 Hz and a saw at 221 Hz, both on
// Env1's volume, and every other oscillator keeps what the core held before.
void BuildTypicalPreset(MurmitronCore& core) {
  const Voice voices[] = {
      {.Frequency = 220,
       .Wave = kWaveSin,
       .Harmonics = false,
       .Shape = 1024,
       .VolumeList = Bit(kSourceEnv1),
       .FrequencyList = 0,
       .ShapeList = 0},
      {.Frequency = 221,
       .Wave = kWaveSaw,
       .Harmonics = false,
       .Shape = 1024,
       .VolumeList = Bit(kSourceEnv1),
       .FrequencyList = 0,
       .ShapeList = 0},
      {.Frequency = 110,
       .Wave = kWaveSquare,
       .Harmonics = false,
       .Shape = 1024,
       .VolumeList = 0,
       .FrequencyList = 0,
       .ShapeList = 0},
      {.Frequency = 440,
       .Wave = kWaveSin,
       .Harmonics = true,
       .Shape = 1300,
       .VolumeList = 0,
       .FrequencyList = 0,
       .ShapeList = 0},
  };
  // std::size is unsigned and is cast so that it compares with the int32_t index.
  for (int32_t k = 0; k < static_cast<int32_t>(std::size(voices)); ++k) {
    SetVoice(core, k, voices[k]);
  }
  ShowOscillator(core, 0);
  SetControls(core, {{ParamId::SampleLengthComboBox, kCustomLengthItem},
                     {ParamId::SilenceLengthScrollBar, 10},
                     {ParamId::CutOffActiveBox, 1},
                     {ParamId::CutOffBar, 160},
                     {ParamId::CutOffModulationBox, Bit(kSourceNone)},
                     {ParamId::ReverbActiveCheckBox, 1},
                     {ParamId::ReverbLengthScrollBar, 200}});
}

}  // namespace murmitron
