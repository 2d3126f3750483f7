/*
 * Builds presets through the program's own controls. SetVoice switches an oscillator on, writes
 * its editing controls and then shows it. SetPatternSteps selects a pattern, writes its eight
 * steps and copies the parameters so the pattern keeps them. WriteToneSample writes a sample file
 * for a preset to load. SavePresetsMain runs each build on a fresh core inside the target folder
 * and saves the result with the program's preset writer.
 */
#include "preset_controls.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "core_probe.h"
#include "engine/arith.h"
#include "files/sample_import.h"
#include "files/sound_export.h"

namespace murmitron {
namespace {

// Peak level before the decay: sin plus 0.3 times the overtone stays within 1.3, so samples stay
// under about 15600 and fit int16.
constexpr double kToneAmplitude = 12000.0;
// The tone's second partial: slightly off the third harmonic, so that it beats.
constexpr double kOvertoneRatio = 3.01;
constexpr double kOvertoneLevel = 0.3;
constexpr int32_t kVoiceVolume = 96;

}  // namespace

// Wave radio buttons follow WaveType order from the sine button, so wave k maps to the k-th button
// after it.
ParamId WaveButton(WaveType wave) { return Offset(ParamId::OscillatorSineRadioButton, wave); }

void ShowOscillator(MurmitronCore& core, int32_t index) {
  SetControls(core, {{Offset(ParamId::Oscillator1RadioButton, index), 1}});
}

void SetVoice(MurmitronCore& core, int32_t index, const Voice& v, const Settings& more) {
  Settings settings = {{Offset(ParamId::Oscillator1CheckBox, index), 1},
                       {ParamId::SineGeneratorFrequencyBar, v.Frequency},
                       {ParamId::SineGeneratorVolumeBar, kVoiceVolume},
                       {WaveButton(v.Wave), 1},
                       {ParamId::HarmonicsActiveCheckBox, v.Harmonics ? 1 : 0},
                       {ParamId::SineGeneratorShapeBar, v.Shape},
                       {ParamId::SineGeneratorVolumeModulationBox, v.VolumeList},
                       {ParamId::SineGeneratorFrequencyModulationBox, v.FrequencyList},
                       {ParamId::SineGeneratorShapeModulationBox, v.ShapeList},
                       {ParamId::OscillatorFilteredCheckBox, 1}};
  // The extra settings come after the defaults, so a control repeated in more is set last, as
  // BuildWaves does with OscillatorFilteredCheckBox 0.
  settings.insert(settings.end(), more.begin(), more.end());
  SetOscillator(core, index, settings);
  ShowOscillator(core, index);
}

std::string WriteToneSample(const std::string& name, double hz, int32_t count) {
  SampleStorage storage;
  SampleBuffer& sound = storage.Buffer();
  sound.Count = count;
  for (int32_t i = 0; i < sound.Count; ++i) {
    // Time in seconds at kSampleRate: at i equal to kSampleRate, t is 1 and exp(-t) has cut the
    // amplitude to about 37%.
    const double t = i / static_cast<double>(kSampleRate);
    const double v =
        std::sin(2 * kPi * hz * t) + kOvertoneLevel * std::sin(2 * kPi * kOvertoneRatio * hz * t);
    sound.Samples[i] = static_cast<int16_t>(RoundToInt(kToneAmplitude * v * std::exp(-t)));
  }
  bool taken = false;
  const FileResult result =
      WriteSoundFile(name, SaveFormat::IntelPcm, sound, /*replace=*/true, taken);
  // A non-empty FileResult carries the failure; its text is prefixed with the file name, while
  // success gives the empty string callers test for.
  return result ? name + ": " + result->Text : std::string{};
}

void DrawCurve(DrawnCurve& curve, std::span<const std::pair<int32_t, int32_t>> points) {
  curve.Clear();
  for (const auto& [x, y] : points) curve.AppendPoint(x, y);
  curve.RequestRepaint();
}

void SetPatternSteps(MurmitronCore& core, int32_t pattern,
                     std::span<const SequencerStep, kPatternSteps> steps) {
  SetControls(core, {{Offset(ParamId::Pattern1RadioButton, pattern), 1}});
  for (int32_t k = 0; k < kPatternSteps; ++k) {
    SetControls(core, {{Offset(ParamId::Note1ComboBox, k), steps[k].Note},
                       {Offset(ParamId::Note1PortamentoCheckBox, k), steps[k].Portamento},
                       {Offset(ParamId::Note1SustainCheckBox, k), steps[k].Sustain}});
  }
  // A user's step edits render, whose parameter copy stores them in the pattern; these were set
  // quietly.
  CoreProbe::CopyParameters(core);
}

int SavePresetsMain(int argc, char** argv, const std::vector<PresetBuild>& presets) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  ::mkdir(argv[1], 0755);
  if (::chdir(argv[1]) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  for (const PresetBuild& preset : presets) {
    // A fresh core for each preset, so no control carries over from the previous one; the first
    // failed build or save exits with status 1, and presets saved before it remain.
    MurmitronCore core;
    const std::string error = preset.Build(core);
    if (!error.empty()) {
      std::fprintf(stderr, "%s: %s\n", preset.FileName.c_str(), error.c_str());
      return 1;
    }
    if (const FileResult result = core.SavePreset(preset.FileName)) {
      std::fprintf(stderr, "%s: %s\n", preset.FileName.c_str(), result->Text.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace murmitron
