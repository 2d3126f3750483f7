#include "plugin/key_renderer.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/control_actions.h"
#include "core/murmitron_core.h"
#include "core/settings_snapshot.h"
#include "engine/note_table.h"
#include "files/preset_file.h"
#include "files/sample_import.h"

namespace murmitron::plugin {
namespace {

constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kFullVelocity = 0x7F;
constexpr char kFolderPattern[] = "/murmitron-plugin-XXXXXX";

std::string MakePrivateFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + kFolderPattern;
  if (::mkdtemp(pattern.data()) == nullptr) return "";
  return pattern;
}

}  // namespace

KeyRenderer::KeyRenderer()
    : core_(std::make_unique<MurmitronCore>()), folder_(MakePrivateFolder()) {
  core_->Start();
  const PresetRecord record = core_->CapturePreset();
  base_.Record.assign(record.Bytes.begin(), record.Bytes.end());
  Rebuild(base_);
}

KeyRenderer::~KeyRenderer() {
  core_.reset();
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

std::string KeyRenderer::OpenPresetFile(const std::string& path) {
  readyForKey_ = false;
  PresetRecord record;
  if (FileResult error = LoadPresetFile(PresetFileName(path), record)) return error->Text;
  // Only the settings and samples are taken from here; the sound is rendered once they are
  // rebuilt below.
  RestartWithAutoRenderOff();
  if (FileResult error = core_->OpenPreset(path)) return error->Text;
  // The window opens a preset from its folder (the dialog goes there); a host's working folder
  // is anybody's, so samples named without a folder are looked for beside the preset.
  SoundArchive base;
  const PresetRecord opened = core_->CapturePreset();
  base.Record.assign(opened.Bytes.begin(), opened.Bytes.end());
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    const std::string stored = murmitron::StoredSampleName(record, slot);
    if (core_->Slots().StoredName(slot).empty() && !stored.empty()) {
      core_->OpenSample(slot, SampleBesidePreset(path, stored));
      if (!core_->Slots().StoredName(slot).empty() && StoredByteSwap(record, slot)) {
        core_->ByteSwapSample(slot);
      }
    }
    const SampleBuffer& samples = core_->Slots().Samples(slot);
    base.Samples[slot].assign(samples.Samples, samples.Samples + samples.Count);
    base.SampleNames[slot] = stored;
  }
  return Rebuild(base);
}

void KeyRenderer::RestartWithAutoRenderOff() {
  core_->Restart();
  core_->Store().UserSet(ParamId::AutoRegenerateCheckBox, 0);
}

std::string KeyRenderer::WriteSampleFile(int32_t slot, const std::string& name,
                                         const std::vector<int16_t>& samples) {
  const std::string bare = BareFileName(name);
  const std::string file =
      folder_ + "/" + std::to_string(slot + 1) + "-" + (bare.empty() ? "sample" : bare);
  if (ReplaceFile(file, RawSampleBytes(samples))) return "";
  return file;
}

std::string KeyRenderer::OpenBase(const SoundArchive& base) {
  readyForKey_ = false;
  if (base.Record.size() != static_cast<size_t>(kPresetRecordSize)) {
    return "the sound's record has the wrong size";
  }
  std::array<std::string, kSlotCount> files;
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    files[slot] = WriteSampleFile(slot, base.SampleNames[slot], base.Samples[slot]);
    if (files[slot].empty()) return "the samples could not be written to " + folder_;
  }
  const std::string record = folder_ + "/sound.mrp";
  PresetRecord bytes;
  std::copy(base.Record.begin(), base.Record.end(), bytes.Bytes.begin());
  if (FileResult error = SavePresetFile(record, bytes)) return error->Text;
  // Opened with "Auto Render" off and switched on once the samples are in: one render of the
  // whole preset, as opening it renders.
  RestartWithAutoRenderOff();
  if (FileResult error = core_->OpenPreset(record)) return error->Text;
  // The samples come back as the program held them (already swapped where the preset said
  // so), whatever the stored names lead to on this machine.
  for (int32_t slot = 0; slot < kSlotCount; ++slot) core_->OpenSample(slot, files[slot]);
  core_->Store().UserSet(ParamId::AutoRegenerateCheckBox, 1);
  return "";
}

std::string KeyRenderer::Rebuild(const SoundArchive& base) {
  if (std::string problem = OpenBase(base); !problem.empty()) return problem;
  // The opening render made its own pre-render, so replaying it brings back the generator as
  // it stood after it, for the changes and the key to draw on from there.
  start_ = std::make_unique<SettingsSnapshot>(core_->CaptureSettings());
  base_ = base;
  MakeChanges();
  return "";
}

void KeyRenderer::ReplayChanges() {
  core_->RestoreSettings(*start_);
  MakeChanges();
}

void KeyRenderer::MakeChanges() {
  changes_.clear();
  for (const ControlChange& change : base_.Changes) {
    const std::optional<ParamId> id = FindParam(change.Name);
    if (!id) continue;
    ControlAction action;
    action.Control = *id;
    action.Value = change.Value;
    changes_.push_back(action);
  }
  PerformActionsThenRender(*core_, changes_);
  readyForKey_ = true;
}

std::string KeyRenderer::Restore(const SoundArchive& archive) {
  // The same preset and samples with other changes (a host sending its state again, an undo in
  // the host): the opened sound stands, only the changes are made again.
  if (archive.Record == base_.Record && archive.Samples == base_.Samples &&
      archive.SampleNames == base_.SampleNames) {
    base_.Changes = archive.Changes;
    ReplayChanges();
    return "";
  }
  const std::string problem = Rebuild(archive);
  // A sound that cannot be opened leaves the one before.
  if (!problem.empty()) Rebuild(base_);
  return problem;
}

void KeyRenderer::ChangeControls(const std::vector<std::pair<ParamId, int32_t>>& changes) {
  for (const auto& [id, value] : changes) {
    const std::string name(Info(id).Name);
    std::erase_if(base_.Changes, [&](const ControlChange& c) { return c.Name == name; });
    base_.Changes.push_back({name, value});
  }
  ReplayChanges();
}

PresetRecord KeyRenderer::CurrentRecord() const { return core_->CapturePreset(); }

int32_t KeyRenderer::ControlValue(ParamId id) const { return core_->Store().Get(id); }

void KeyRenderer::RenderKey(int32_t key, KeySoundData& out) {
  // Back to the opened sound and its noise, the changes again, then the note-on's retuning and
  // render: the renderer's steps for --set ... --notes key.
  // Just after the changes were made the core stands there already (the first key after a
  // restore, the one a waiting note wants): a render saved.
  if (!readyForKey_) {
    core_->RestoreSettings(*start_);
    PerformActionsThenRender(*core_, changes_);
  }
  readyForKey_ = false;
  core_->ReceiveMidiMessage(kNoteOn, static_cast<uint8_t>(key), kFullVelocity);
  core_->ProcessMidiKeys();
  // A note plays what "Play" loops: the sound up to its play loop's end, then that loop again.
  const SampleBuffer& sound = core_->Sound();
  const std::optional<PlayLoop> loop = PlayLoopOf(sound.Count);
  out.Samples.assign(sound.Samples, sound.Samples + (loop ? loop->Last + 1 : 0));
  // The sound's own rate, as every saved file states it; the window's playback-rate bar only
  // changes how fast the window plays it back.
  out.Rate = kSampleRate;
  out.FollowsKey = core_->Store().Checked(ParamId::SineGeneratorMidiThruCheckBox);
}

int32_t KeyRenderer::KeyFrequency(int32_t key) {
  // Entry 0 of the note table is the rest, so key k sits at entry k + 1.
  return NoteFrequency(key + 1);
}

}  // namespace murmitron::plugin
