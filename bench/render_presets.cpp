/*
 * Builds the two reference presets for the benchmarks by driving a MurmitronCore through control
 * changes, as a user would, instead of reading a preset file. BuildHeavyPreset writes two
 * synthetic sample files into the given folder and loads them into slots 1 and 2. It then sets ten
 * oscillators, draws the custom wave, fills the sequencer pattern and switches on samples,
 * filters, feedback and reverb in one Configure call. BuildTypicalPreset sets four plain voices, a
 * cut-off and a short reverb, with no samples. StoreOscillatorControls and CopyParameters run only
 * after the RenderSuppressor groups before them have closed.
 */
#include "render_presets.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/arith.h"
#include "files/sample_import.h"
#include "files/sound_export.h"

namespace murmitron {
namespace {

using Settings = std::initializer_list<std::pair<ParamId, int32_t>>;

// The item index both presets pick in SampleLengthComboBox.
constexpr int32_t kCustomLengthItem = 2;
// With five entries in kWaves, ten oscillators use each wave twice.
constexpr int32_t kOscillatorsInHeavy = 10;

// Modulation lists hold one bit per item.
constexpr int32_t Bit(ModulationSource s) { return 1 << s; }

// Sets controls the way a bulk update does, so no handler renders in between.
void Configure(MurmitronCore& core, Settings settings) {
  // quiet stays in scope over the whole loop, so every value in settings is set under the same
  // suppressor.
  RenderSuppressor quiet(core.Store());
  for (const auto& [id, value] : settings) core.Store().Set(id, value);
}

// Offsets from the sine button by the WaveType value, so the radio buttons must lie in WaveType
// order.
ParamId WaveButton(WaveType wave) { return Offset(ParamId::OscillatorSineRadioButton, wave); }

// One oscillator through its editing controls, as a user sets it up.
struct Voice {
  int32_t Frequency;
  WaveType Wave;
  bool Harmonics;
  int32_t Shape;
  int32_t VolumeList;
  int32_t FrequencyList;
  int32_t ShapeList;
};

// The SineGenerator controls take no oscillator index, so SelectOscillator must run first; only
// the enable check box is picked per oscillator through Offset. Volume is fixed at 96, and every
// voice is marked filtered.
void SetVoice(MurmitronCore& core, int32_t index, const Voice& v) {
  {
    // Its own scope, so this suppressor has ended before Configure opens the next one and before
    // the store below.
    RenderSuppressor quiet(core.Store());
    core.SelectOscillator(index);
  }
  Configure(core, {{Offset(ParamId::Oscillator1CheckBox, index), 1},
                   {ParamId::SineGeneratorFrequencyBar, v.Frequency},
                   {ParamId::SineGeneratorVolumeBar, 96},
                   {WaveButton(v.Wave), 1},
                   {ParamId::HarmonicsActiveCheckBox, v.Harmonics ? 1 : 0},
                   {ParamId::SineGeneratorShapeBar, v.Shape},
                   {ParamId::SineGeneratorVolumeModulationBox, v.VolumeList},
                   {ParamId::SineGeneratorFrequencyModulationBox, v.FrequencyList},
                   {ParamId::SineGeneratorShapeModulationBox, v.ShapeList},
                   {ParamId::OscillatorFilteredCheckBox, 1}});
  // The controls go into the bank once no bulk update is under way.
  core.StoreOscillatorControls();
}

// A decaying two-partial tone, the kind of sample a user mixes in.
std::string WriteSampleFile(const std::string& name, double hz) {
  SampleStorage storage;
  SampleBuffer& sound = storage.Buffer();
  sound.Count = kHeavySampleSlotLength;
  for (int32_t i = 0; i < sound.Count; ++i) {
    const double t = i / 44100.0;
    // A fundamental plus a 0.3 partial at 3.01 times its frequency, so |v| never exceeds 1.3.
    const double v = std::sin(2 * kPi * hz * t) + 0.3 * std::sin(2 * kPi * 3.01 * hz * t);
    // A peak of 12000 × 1.3 = 15600 fits int16_t; exp(-t) brings it to about 37% after one second.
    sound.Samples[i] = static_cast<int16_t>(RoundToInt(12000.0 * v * std::exp(-t)));
  }
  bool taken = false;
  const FileResult result =
      WriteSoundFile(name, SaveFormat::IntelPcm, sound, /*replace=*/true, taken);
  // An empty string means success; otherwise this is the writer's error text, which
  // BuildHeavyPreset prefixes with the file name.
  return result ? result->Text : std::string{};
}

void DrawCustomWave(DrawnCurve& curve) {
  // X rises from 0 to 16384 with no repeats, and the curve is zero at 0, 8192 and 16384.
  static constexpr std::pair<int32_t, int32_t> kPoints[] = {
      {0, 0},    {1200, 21000},  {2600, 30000},   {4000, 9000},   {5400, -4000},   {6800, 16000},
      {8192, 0}, {9600, -22000}, {11000, -31000}, {12400, -8000}, {14600, -15000}, {16384, 0}};
  curve.Clear();
  for (const auto& [x, y] : kPoints) curve.AppendPoint(x, y);
  curve.RequestRepaint();
}

void SetSequence(MurmitronCore& core) {
  static constexpr int32_t kNotes[kPatternSteps] = {34, 37, 41, 46, 0,  34, 39, 44,
                                                    46, 49, 41, 37, 34, 0,  29, 32};
  // Portamento falls on steps 0, 3, 6, 9, 12 and 15, and sustain on steps 1, 5, 9 and 13; each
  // step's three controls go in as one quiet group.
  for (int32_t k = 0; k < kPatternSteps; ++k) {
    Configure(core, {{Offset(ParamId::Note1ComboBox, k), kNotes[k]},
                     {Offset(ParamId::Note1PortamentoCheckBox, k), k % 3 == 0 ? 1 : 0},
                     {Offset(ParamId::Note1SustainCheckBox, k), k % 4 == 1 ? 1 : 0}});
  }
  Configure(core, {{ParamId::PatternLengthComboBox, kPatternSteps - 1},
                   {ParamId::NumberOfPatternsComboBox, 0},
                   {ParamId::SequencerAttackLengthScrollBar, 16},
                   {ParamId::SequencerDecayScrollBar, 40}});
  // A user's step edits render, which stores them in the pattern; these were set quietly.
  core.CopyParameters();
}

}  // namespace

// Returns an empty string on success or a message naming what failed. The result of mkdir is
// ignored, so an existing folder is reused.
std::string BuildHeavyPreset(MurmitronCore& core, const std::string& folder) {
  ::mkdir(folder.c_str(), 0755);
  const std::string sample1 = folder + "/" + kHeavySample1Name;
  const std::string sample2 = folder + "/" + kHeavySample2Name;
  for (const auto& [name, hz] : {std::pair{sample1, 220.0}, std::pair{sample2, 331.0}}) {
    const std::string error = WriteSampleFile(name, hz);
    if (!error.empty()) return name + ": " + error;
  }
  {
    RenderSuppressor quiet(core.Store());
    core.LoadSample(kSlot1, sample1);
    core.LoadSample(kSlot2, sample2);
  }
  // Compares counts, so a load that left a slot short or empty stops the build with a message
  // instead of giving a preset without its samples.
  if (core.SampleSlot(kSlot1).Count != kHeavySampleSlotLength ||
      core.SampleSlot(kSlot2).Count != kHeavySampleSlotLength) {
    return "the heavy preset's samples did not load";
  }

  static constexpr WaveType kWaves[] = {kWaveSin, kWaveSquare, kWaveTriangle, kWaveSaw,
                                        kWaveCustom};
  // Frequencies run 55, 110, … 550 Hz; k = 7 gives 440 Hz with kWaves[7 % 5], the triangle.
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
  {
    RenderSuppressor quiet(core.Store());
    // Leaves oscillator 0 selected rather than the last one set up.
    core.SelectOscillator(0);
  }
  // Drawn after the voices; oscillators 4 and 9 were given kWaveCustom.
  DrawCustomWave(core.EditCurve(CurveId::kWaveForm));
  SetSequence(core);
  // A single quiet group for every remaining control; the reverb length of 2000 matches
  // kLongestReverbMs in the reverb benchmark.
  Configure(core, {{ParamId::SampleLengthComboBox, kCustomLengthItem},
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
  return {};
}

// Cannot report failure: it writes no files and loads no samples. The 220 and 221 Hz voices sit
// one hertz apart.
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
  for (int32_t k = 0; k < static_cast<int32_t>(std::size(voices)); ++k) {
    SetVoice(core, k, voices[k]);
  }
  {
    RenderSuppressor quiet(core.Store());
    core.SelectOscillator(0);
  }
  Configure(core, {{ParamId::SampleLengthComboBox, kCustomLengthItem},
                   {ParamId::SilenceLengthScrollBar, 10},
                   {ParamId::CutOffActiveBox, 1},
                   {ParamId::CutOffBar, 160},
                   {ParamId::CutOffModulationBox, Bit(kSourceNone)},
                   {ParamId::ReverbActiveCheckBox, 1},
                   {ParamId::ReverbLengthScrollBar, 200}});
}

}  // namespace murmitron
