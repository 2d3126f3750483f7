// Setting up a sound through the program's own controls, as a user does, for the programs that
// build presets: the benchmarks' reference presets and the golden sounds.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/murmitron_core.h"
#include "core/sound_setup.h"

namespace murmitron {

using Settings = ControlValues;

// The items of SampleLengthComboBox.
inline constexpr int32_t kSample1LengthItem = 0;
inline constexpr int32_t kCustomLengthItem = 2;

// Modulation lists hold one bit per item.
constexpr int32_t Bit(ModulationSource s) { return SourceBit(s); }

ParamId WaveButton(WaveType wave);

// Shows oscillator index (0..9) in the editing controls, as its radio button does; renders
// nothing.
void ShowOscillator(MurmitronCore& core, int32_t index);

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

// Switches oscillator index on as v, then sets its further editing controls in more; the
// oscillator is shown afterwards.
void SetVoice(MurmitronCore& core, int32_t index, const Voice& v, const Settings& more = {});

// Writes count samples of a decaying two-partial tone at hz, the kind of sample a user mixes
// in, as a raw sample file. Returns an empty string, or what went wrong.
std::string WriteToneSample(const std::string& name, double hz, int32_t count);

// Replaces the curve by these points (positions on any scale, in ascending order).
void DrawCurve(DrawnCurve& curve, std::span<const std::pair<int32_t, int32_t>> points);

// Fills the step controls of pattern (0 or 1) and stores them in that pattern.
void SetPatternSteps(MurmitronCore& core, int32_t pattern,
                     std::span<const SequencerStep, kPatternSteps> steps);

// Builds one preset on a fresh core; returns an empty string, or what went wrong.
struct PresetBuild {
  std::string FileName;
  std::function<std::string(MurmitronCore&)> Build;
};

// The body of a program that saves presets with the program's own preset writer into the one
// folder named on its command line (made if missing, and the current directory while the
// presets are built, so that they name their samples relative to it). Returns the exit status.
int SavePresetsMain(int argc, char** argv, const std::vector<PresetBuild>& presets);

}  // namespace murmitron
