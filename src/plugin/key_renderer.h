// The one place the plugin talks to the program's core: a headless core that renders the sound
// per key exactly as the renderer's `--set ... --notes K` renders it, from a preset file or a
// host's saved state (the base) and the controls the host changed since (in the order changed).
// The renderer draws its noise on from one render to the next, so every key is rendered from
// the same point: the opening render is replayed before each key, then the changes are made.
// It belongs to the plugin's worker thread: nothing here is safe to call from the audio thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/control_actions.h"
#include "params/parameters.h"
#include "params/preset_record.h"

namespace murmitron {
struct SettingsSnapshot;
}

namespace murmitron::plugin {

inline constexpr int32_t kKeyCount = 128;
inline constexpr int32_t kSlotCount = 2;

// A control set to a value, as the renderer's --set NAME=VALUE names it.
struct ControlChange {
  std::string Name;
  int32_t Value = 0;
  bool operator==(const ControlChange&) const = default;
};

// The whole sound as a host's project keeps it: the preset record and both samples (their data
// as the program holds them and the names they came from), then the controls changed since.
struct SoundArchive {
  std::vector<uint8_t> Record;
  std::array<std::string, kSlotCount> SampleNames;
  std::array<std::vector<int16_t>, kSlotCount> Samples;
  std::vector<ControlChange> Changes;
};

// One key's sound up to the end of its play loop, and the rate it was rendered for.
struct KeySoundData {
  std::vector<int16_t> Samples;
  int32_t Rate = 0;
  bool FollowsKey = true;  // false when the sound ignores the key (MIDI thru is off)
};

class KeyRenderer {
 public:
  KeyRenderer();
  ~KeyRenderer();
  KeyRenderer(const KeyRenderer&) = delete;
  KeyRenderer& operator=(const KeyRenderer&) = delete;

  // Opens a preset file with its samples, as the window's "Open preset..." does, as the new
  // base with no changes. Returns the problem in the program's words, or empty; a file that
  // cannot be read changes nothing.
  std::string OpenPresetFile(const std::string& path);
  // Puts back a sound captured before; a record of the wrong size is refused, changing nothing.
  std::string Restore(const SoundArchive& archive);
  SoundArchive Capture() const { return base_; }
  // The settings as they stand after the base's changes, as a preset file holds them.
  PresetRecord CurrentRecord() const;

  // Controls changed as the user changes them (through their handlers), after those before.
  void ChangeControls(const std::vector<std::pair<ParamId, int32_t>>& changes);
  int32_t ControlValue(ParamId id) const;

  // The sound of `key` (0..127) as `murmitron-render --notes key` renders it.
  void RenderKey(int32_t key, KeySoundData& out);
  // The pitch a key's sound is tuned to, in Hz, as the note table spells it.
  static int32_t KeyFrequency(int32_t key);

 private:
  // Back to the start-up sound, then "Auto Render" off: a preset opened next and its samples
  // loaded render nothing until it is switched on again.
  void RestartWithAutoRenderOff();
  std::string WriteSampleFile(int32_t slot, const std::string& name,
                              const std::vector<int16_t>& samples);
  // From a fresh start: the base opened (one render), the changes made (one more render when
  // there are any), as the renderer does; the settings then are what each key starts from.
  std::string Rebuild(const SoundArchive& base);
  std::string OpenBase(const SoundArchive& base);
  // Back to the opened sound, then the base's changes made as a user makes them.
  void ReplayChanges();
  // The base's changes made on the core as it stands.
  void MakeChanges();

  std::unique_ptr<MurmitronCore> core_;
  std::string folder_;  // where restored samples are written for the core to read
  SoundArchive base_;
  std::unique_ptr<SettingsSnapshot> start_;  // the opened sound's settings and seed
  ControlActions changes_;                   // the base's changes, as actions
  bool readyForKey_ = false;                 // the core stands just after the changes
};

}  // namespace murmitron::plugin
