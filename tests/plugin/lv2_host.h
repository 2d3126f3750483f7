// A small LV2 host on liblilv, as a DAW hosts the instrument: it loads the built bundle, wires
// every port, sends MIDI at frames within a block, saves and restores state through the
// plugin's state interface, and reads and sets parameters by symbol.
#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace murmitron::plugin_test {

struct MidiAt {
  uint32_t Frame;
  uint8_t Bytes[3];
};

// What the plugin stored: key URI to (type URI, value bytes).
struct SavedState {
  std::map<std::string, std::pair<std::string, std::vector<uint8_t>>> Values;
};

class Lv2Host {
 public:
  Lv2Host(const std::string& bundle, double rate, uint32_t maxBlock);
  ~Lv2Host();
  Lv2Host(const Lv2Host&) = delete;
  Lv2Host& operator=(const Lv2Host&) = delete;

  // One block: the events go in at their frames; both outputs are appended to Left/Right.
  void Run(uint32_t frames, const std::vector<MidiAt>& events = {});
  std::vector<float> Left, Right;

  void SetControl(const std::string& symbol, float value);
  float Control(const std::string& symbol) const;
  bool HasControl(const std::string& symbol) const { return controls_.count(symbol) != 0; }
  // Runs blocks until the plugin reports no key renders waiting (or a long while passed).
  bool WaitForRenders();

  // What an editor sends the plugin (atom:eventTransfer to the event input), given to the plugin
  // at the start of the next run.
  void SendAtom(const void* atom, uint32_t size);
  // The host's features, also for an editor it instantiates (URID map, options).
  const LV2_Feature* const* Features() const { return features_.data(); }

  SavedState Save();
  // The plugin's state as a state bundle other hosts load (jalv -l DIR), without port values.
  bool SaveStateBundle(const std::string& folder);
  // Restores the values given; false when the plugin said the restore failed.
  bool Restore(const SavedState& state);
  // The labels of the presets the bundle offers for the plugin.
  std::vector<std::string> PresetLabels();
  // Restores the preset of that label through lilv, as a host's preset menu does; false when
  // there is none or lilv cannot read it.
  bool LoadPreset(const std::string& label);
  // Keys the plugin stores its state under.
  std::string PresetFileKey() const;
  std::string SoundKey() const { return "urn:distrho:sound"; }
  std::string EditorLinkKey() const { return "urn:distrho:editor_link"; }
  std::string PathType() const { return "http://lv2plug.in/ns/ext/atom#Path"; }
  std::string StringType() const { return "http://lv2plug.in/ns/ext/atom#String"; }

  // Counts the plugin's allocations (and other measures) only during Run.
  static thread_local bool InRun;

 private:
  struct Port {
    uint32_t Index;
    std::vector<float> Audio;
  };
  // Each preset's node and label.
  std::vector<std::pair<const LilvNode*, std::string>> Presets();
  static LV2_URID Map(LV2_URID_Map_Handle handle, const char* uri);
  static const char* Unmap(LV2_URID_Unmap_Handle handle, LV2_URID urid);

  std::vector<std::string> uris_;
  LV2_URID_Map map_{};
  LV2_URID_Unmap unmap_{};
  static LV2_Worker_Status Schedule(LV2_Worker_Schedule_Handle handle, uint32_t size,
                                    const void* data);
  // Work the plugin scheduled during a run, done after it as a host's worker would.
  void DoScheduledWork();

  LV2_Feature mapFeature_{}, unmapFeature_{}, optionsFeature_{}, workerFeature_{};
  int32_t blockLength_ = 0;
  float rate_ = 0.0F;
  std::vector<LV2_Options_Option> options_;
  LV2_Worker_Schedule schedule_{};
  std::vector<std::vector<uint8_t>> scheduled_;
  std::vector<const LV2_Feature*> features_;

  LilvWorld* world_ = nullptr;
  const LilvPlugin* plugin_ = nullptr;
  LilvInstance* instance_ = nullptr;
  LilvNodes* presets_ = nullptr;
  uint32_t maxBlock_;
  std::vector<Port> audioOut_;
  std::map<std::string, std::pair<uint32_t, std::unique_ptr<float>>> controls_;
  uint32_t eventIn_ = UINT32_MAX;
  std::vector<uint8_t> eventBuffer_;
  std::vector<std::vector<uint8_t>> pendingAtoms_;
  std::vector<std::vector<uint8_t>> otherAtoms_;
  std::vector<uint32_t> otherAtomPorts_;
  LV2_Atom_Forge forge_{};
};

}  // namespace murmitron::plugin_test
