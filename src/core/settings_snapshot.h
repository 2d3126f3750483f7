// The sound's settings at one moment, as undo and redo keep them: every control of the preset,
// the oscillator bank, the patterns, both curves and the sample slots (by the file loaded, not its
// data), with the oscillator and pattern shown. What is not a setting of the sound (the view, the
// render switch, the saving format, the devices, the response to MIDI) is not kept.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/labels.h"
#include "core/render_pipeline.h"
#include "params/parameters.h"
#include "params/preset_record.h"

namespace murmitron {

struct SettingsSnapshot {
  PresetRecord Record;  // the preset, sample names cut to their stored length
  std::array<std::string, kSampleSlotCount> SampleNames;  // the slots' whole file names
  int32_t Oscillator = 0;                                 // shown in the editing controls
  int32_t Pattern = 0;                                    // shown in the step controls
  // Every control's value when taken, for naming what changed.
  std::array<int32_t, kParamCount> Values{};
  // The value labels as they read: a label keeps its first caption until its control moves, so
  // the texts come back as they were rather than as the controls would write them now.
  std::array<std::string, kLabelCount> Labels;
  // The render that made the sound of these settings, so that going back to them brings that
  // very sound back (MurmitronCore::RestoreSettings).
  RenderSeed Seed;

  // Whether the sound's settings differ: the control shown, the seed and the values of controls
  // that are no settings do not count.
  bool SameSettings(const SettingsSnapshot& other) const {
    return Record.Bytes == other.Record.Bytes && SampleNames == other.SampleNames;
  }
};

// What the user changed between two snapshots, for "Undo ...": the first setting whose value
// moved, in the table's order; none when only a curve or the bank changed.
std::optional<ParamId> ChangedSetting(const SettingsSnapshot& before,
                                      const SettingsSnapshot& after);

}  // namespace murmitron
