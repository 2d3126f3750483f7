// The instrument as the plugin framework sees it: parameters, state and the process call. The
// sound comes from the worker (sound_worker.h); the process call only plays what it handed over.
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DistrhoPlugin.hpp"
#include "extra/Base64.hpp"
#include "plugin/editor_link.h"
#include "plugin/host_parameters.h"
#include "plugin/key_bank.h"
#include "plugin/linked_sound.h"
#include "plugin/sound_archive.h"
#include "plugin/sound_worker.h"
#include "plugin/voices.h"

START_NAMESPACE_DISTRHO

namespace {

using murmitron::plugin::DecodeSoundArchive;
using murmitron::plugin::EncodeSoundArchive;
using murmitron::plugin::HostIndex;
using murmitron::plugin::HostParameter;
using murmitron::plugin::KeyBank;
using murmitron::plugin::OwnParameter;
using murmitron::plugin::PlaySettings;
using murmitron::plugin::SoundWorker;
using murmitron::plugin::VoiceBank;

// State indices as initState sees them; kStateCount must match, and any index past kSoundState is
// taken there as the editor link.
constexpr uint32_t kPresetFileState = 0;
constexpr uint32_t kSoundState = 1;
constexpr uint32_t kEditorLinkState = 2;
constexpr uint32_t kStateCount = 3;
constexpr char kPresetFileKey[] = "preset_file";
constexpr char kSoundKey[] = "sound";
constexpr double kMsPerSecond = 1000.0;

// Masks the channel out of a MIDI status byte, leaving the message kind to compare against
// kNoteOff, kNoteOn and kController.
constexpr uint8_t kStatusKind = 0xF0;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kController = 0xB0;
constexpr uint8_t kSustainPedal = 64;
constexpr uint8_t kAllSoundOff = 120;
constexpr uint8_t kAllNotesOff = 123;
// A pedal value of 64 or more counts as pressed, 63 or less as released.
constexpr uint8_t kPedalDown = 64;

class MurmitronPlugin : public Plugin {
 public:
  MurmitronPlugin()
      : Plugin(static_cast<uint32_t>(murmitron::plugin::HostParameterCount()), 0, kStateCount) {
    // The framework makes instances only to read the description; they never play.
    if (isDummyInstance()) return;
    // The bank is made first because the worker and the voices each keep a reference to it.
    bank_ = std::make_unique<KeyBank>(murmitron::plugin::kKeyCacheCapBytes);
    worker_ = std::make_unique<SoundWorker>(*bank_);
    voices_ = std::make_unique<VoiceBank>(*bank_);
    voices_->SetHostRate(getSampleRate());
  }

  ~MurmitronPlugin() override {
    // Voices give their sounds back before the bank that owns them goes.
    voices_.reset();
    // The worker's thread is stopped and joined here, while bank_ still exists for it to use.
    worker_.reset();
  }

 protected:
  const char* getLabel() const override { return "Murmitron"; }
  const char* getDescription() const override {
    return "The Murmitron sound, rendered per key and played polyphonically.";
  }
  const char* getMaker() const override { return "Murmitron"; }
  const char* getLicense() const override { return "GPL-3.0-or-later"; }
  uint32_t getVersion() const override { return d_version(0, 1, 0); }
  int64_t getUniqueId() const override { return d_cconst('M', 'r', 'm', 'i'); }

  void initAudioPort(bool input, uint32_t index, AudioPort& port) override {
    port.groupId = kPortGroupStereo;
    Plugin::initAudioPort(input, index, port);
  }

  void initParameter(uint32_t index, Parameter& parameter) override {
    const HostParameter p = murmitron::plugin::DescribeHostParameter(static_cast<int32_t>(index));
    // Output parameters are only reported to the host; every other one is automatable.
    parameter.hints = p.Output ? kParameterIsOutput : kParameterIsAutomatable;
    if (p.Integer) parameter.hints |= kParameterIsInteger;
    if (p.Boolean) parameter.hints |= kParameterIsBoolean;
    parameter.name = p.Title.c_str();
    parameter.symbol = p.Symbol.c_str();
    parameter.unit = p.Unit.c_str();
    parameter.ranges.min = p.Min;
    parameter.ranges.max = p.Max;
    parameter.ranges.def = p.Default;
    // Booleans get no value list; other parameters with texts become a restricted list, so the
    // host offers only those values.
    if (!p.ValueTexts.empty() && !p.Boolean) {
      parameter.enumValues.count = static_cast<uint8_t>(p.ValueTexts.size());
      parameter.enumValues.restrictedMode = true;
      parameter.enumValues.values = new ParameterEnumerationValue[p.ValueTexts.size()];
      for (size_t i = 0; i < p.ValueTexts.size(); ++i) {
        parameter.enumValues.values[i].value = p.ValueTexts[i].first;
        parameter.enumValues.values[i].label = p.ValueTexts[i].second.c_str();
      }
    }
  }

  void initState(uint32_t index, State& state) override {
    if (index == kPresetFileState) {
      state.hints = kStateIsFilenamePath;
      state.key = kPresetFileKey;
      state.label = "Preset file";
      state.description = "A Murmitron preset (.mrp) the sound follows whenever it is saved again";
    } else if (index == kSoundState) {
      state.hints = kStateIsOnlyForDSP;
      state.key = kSoundKey;
      state.label = "Sound";
    } else {
      state.hints = kStateIsOnlyForDSP;
      state.key = murmitron::plugin::kEditorLinkKey;
      state.label = "Editor link";
    }
    state.defaultValue = "";
  }

  float getParameterValue(uint32_t index) const override {
    const auto i = static_cast<int32_t>(index);
    // Playing settings live in play_ and are answered without the worker; the sound's settings
    // come from it.
    if (i == HostIndex(OwnParameter::kPlayOnce)) return play_.Once ? 1.0F : 0.0F;
    if (i == HostIndex(OwnParameter::kReleaseMs)) {
      return static_cast<float>(play_.ReleaseSeconds * kMsPerSecond);
    }
    if (i == HostIndex(OwnParameter::kVelocityCurve)) return static_cast<float>(play_.VelocityCurve);
    if (i == HostIndex(OwnParameter::kStateRefused)) return stateRefused_ ? 1.0F : 0.0F;
    // A dummy instance has no worker, so it reports each parameter's default.
    if (worker_ == nullptr) return murmitron::plugin::DescribeHostParameter(i).Default;
    if (i == HostIndex(OwnParameter::kRendering)) return static_cast<float>(worker_->Waiting());
    return static_cast<float>(worker_->Setting(i));
  }

  void setParameterValue(uint32_t index, float value) override {
    const auto i = static_cast<int32_t>(index);
    if (i == HostIndex(OwnParameter::kPlayOnce)) {
      play_.Once = value >= 0.5F;
    } else if (i == HostIndex(OwnParameter::kReleaseMs)) {
      play_.ReleaseSeconds = value / kMsPerSecond;
    } else if (i == HostIndex(OwnParameter::kVelocityCurve)) {
      play_.VelocityCurve = value;
    } else if (i < HostIndex(OwnParameter::kPlayOnce) && worker_ != nullptr) {
      worker_->SetSetting(i, static_cast<int32_t>(std::lround(value)));
    }
  }

  String getState(const char* key) const override {
    if (worker_ == nullptr) return String();
    // The editor's file lasts as long as the editor: a project never keeps it.
    if (std::strcmp(key, murmitron::plugin::kEditorLinkKey) == 0) return String();
    if (std::strcmp(key, kPresetFileKey) == 0) {
      const std::string followed = worker_->PresetFile();
      std::lock_guard<std::mutex> lock(linkMutex_);
      // When the followed file is the editor's own, the project stores an empty path, so reloading
      // it does not follow a file that lasts only as long as the editor.
      return String(followed == link_ ? "" : followed.c_str());
    }
    // Any other key gets the whole sound: the worker's captured archive, encoded and then
    // base64'd.
    const std::vector<uint8_t> bytes = EncodeSoundArchive(worker_->Capture());
    return String::asBase64(bytes.data(), bytes.size());
  }

  void setState(const char* key, const char* value) override {
    if (worker_ == nullptr) return;
    if (std::strcmp(key, kPresetFileKey) == 0) {
      // An empty path stops following; a non-empty one makes the worker open the file.
      worker_->FollowPresetFile(value);
      return;
    }
    if (std::strcmp(key, murmitron::plugin::kEditorLinkKey) == 0) {
      Link(value);
      return;
    }
    // Unknown keys and an empty sound value leave the sound unchanged.
    if (std::strcmp(key, kSoundKey) != 0 || value[0] == '\0') return;
    const murmitron::plugin::DecodedArchive decoded =
        DecodeSoundArchive(d_getChunkFromBase64String(value));
    // Set before the check, so an accepted state clears an earlier refusal.
    stateRefused_.store(!decoded.Archive.has_value());
    if (!decoded.Archive) {
      d_stderr2("Murmitron: the saved sound was refused (%s); the sound stays as it was",
                decoded.Problem.c_str());
      return;
    }
    // Restore only queues the archive; the worker applies it on its own thread.
    worker_->Restore(std::move(*decoded.Archive));
  }

  void sampleRateChanged(double rate) override {
    if (voices_ != nullptr) voices_->SetHostRate(rate);
  }

  void deactivate() override {
    // Voices are cleared when processing stops, so nothing from before sounds when it starts
    // again.
    if (voices_ != nullptr) voices_->Reset();
  }

  void run(const float**, float** outputs, uint32_t frames, const MidiEvent* events,
           uint32_t eventCount) override {
    if (voices_ == nullptr) {
      std::memset(outputs[0], 0, sizeof(float) * frames);
      std::memset(outputs[1], 0, sizeof(float) * frames);
      return;
    }
    // EnterProcess and LeaveProcess bracket every use of the bank in this call.
    bank_->EnterProcess();
    uint32_t done = 0;
    for (uint32_t e = 0; e < eventCount; ++e) {
      // An event's frame past the block is clamped to its end, so rendering never runs past
      // frames.
      const uint32_t at = std::min(events[e].frame, frames);
      if (at > done) {
        // Audio up to each event is rendered before the event is handled, so a note starts at its
        // frame. With events at 0 and 100 in a 256-frame block, 0–99 is rendered at the second
        // event and 100–255 after the loop.
        voices_->Render(outputs[0] + done, at - done);
        done = at;
      }
      Handle(events[e]);
    }
    if (frames > done) voices_->Render(outputs[0] + done, frames - done);
    // Voices render mono into the left channel; the right is a copy.
    std::memcpy(outputs[1], outputs[0], sizeof(float) * frames);
    bank_->LeaveProcess();
  }

 private:
  // The editor hands over the file it opens: the sound as it stands goes there and is followed
  // from then on, in place of a preset file chosen before (the window edits the sound as it now
  // is). Empty: the editor is gone, following ends and the sound stays as it last was.
  void Link(const char* file) {
    // Held throughout, so concurrent Link calls and getState's read of link_ are serialized.
    std::lock_guard<std::mutex> lock(linkMutex_);
    if (file[0] == '\0') {
      // Following stops only if the worker still follows the editor's file; a preset file chosen
      // since then stays followed.
      if (!link_.empty() && worker_->PresetFile() == link_) worker_->FollowPresetFile("");
      link_.clear();
      return;
    }
    // Capture blocks until the worker has taken a snapshot, so the file holds the sound as it
    // stands now.
    const std::string problem = murmitron::plugin::WriteLinkedSound(worker_->Capture(), file);
    if (!problem.empty()) {
      d_stderr2("Murmitron: the sound could not be handed to the editor (%s)", problem.c_str());
      return;
    }
    link_ = file;
    worker_->FollowPresetFile(link_);
  }

  void Handle(const MidiEvent& event) {
    // Messages with fewer than three bytes, or more than the event's inline data holds, are
    // skipped.
    if (event.size < 3 || event.size > MidiEvent::kDataSize) return;
    const uint8_t kind = event.data[0] & kStatusKind;
    const uint8_t first = event.data[1];
    const uint8_t second = event.data[2];
    // A note-on with velocity 0 falls through to the note-off branch, as MIDI allows.
    if (kind == kNoteOn && second > 0) {
      voices_->NoteOn(first, second, play_);
      // The note starts at once; if its key's sound is not current, the worker is asked for that
      // key, which it renders ahead of its background order.
      if (!bank_->IsCurrent(first)) worker_->WantKey(first);
    } else if (kind == kNoteOff || kind == kNoteOn) {
      voices_->NoteOff(first, play_);
    } else if (kind == kController && first == kSustainPedal) {
      voices_->Sustain(second >= kPedalDown, play_);
    } else if (kind == kController && (first == kAllSoundOff || first == kAllNotesOff)) {
      // Both all-sound-off and all-notes-off reset every voice.
      voices_->Reset();
    }
  }

  std::unique_ptr<KeyBank> bank_;
  std::unique_ptr<SoundWorker> worker_;
  std::unique_ptr<VoiceBank> voices_;
  // Passed into each note and pedal call, and set only through setParameterValue.
  PlaySettings play_;
  // Set on the host's state thread, reported from the process call.
  std::atomic<bool> stateRefused_{false};
  // The file the editor edits, set and read on the host's state and editor threads.
  mutable std::mutex linkMutex_;
  std::string link_;

  DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MurmitronPlugin)
};

}  // namespace

Plugin* createPlugin() { return new MurmitronPlugin(); }

END_NAMESPACE_DISTRHO
