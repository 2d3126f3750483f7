// The preset commands: capturing and applying the whole parameter set, "New preset", and
// opening and saving preset files.
#include <array>
#include <string>

#include "core/murmitron_core.h"
#include "files/preset_file.h"
#include "files/sample_import.h"

namespace murmitron {
namespace {

// The commands of one sample slot that an apply runs.
struct SlotCommands {
  void (MurmitronCore::*Load)(const std::string&);
  void (MurmitronCore::*ByteSwap)();
  std::string MurmitronCore::*StoredName;  // empty after a failed load
  ParamId Mark;
};

constexpr std::array<SlotCommands, kSampleSlotCount> kSlotCommands = {{
    {&MurmitronCore::LoadSample1, &MurmitronCore::Byteswapsample1Click,
     &MurmitronCore::StoredSampleName1, ParamId::Byteswapsample1},
    {&MurmitronCore::LoadSample2, &MurmitronCore::Byteswapsample2Click,
     &MurmitronCore::StoredSampleName2, ParamId::Byteswapsample2},
}};

// A preset moved to another machine or folder usually travels with its samples: when the
// stored path leads nowhere, the file of the same name in the current directory is taken. A
// load succeeded when the slot keeps a name; an empty file loads as no samples, but it loads.
void ReloadSample(MurmitronCore& core, const SlotCommands& slot, const std::string& stored) {
  (core.*slot.Load)(stored);
  const std::string bare = BareFileName(stored);
  if ((core.*slot.StoredName).empty() && bare != stored) (core.*slot.Load)(bare);
}

}  // namespace

// ---- The file dialogs and the error box, shared with the sample commands ----

bool MurmitronCore::ChooseFile(FileDialogKind kind, std::string& remembered) {
  if (devices_.Window == nullptr) return false;
  std::string name = remembered;
  if (!devices_.Window->RunFileDialog(kind, name)) return false;
  remembered = name;
  // Going there is the dialog's own doing, so a folder that vanished meanwhile is no error of
  // the command: the command itself reports whatever then fails with the file.
  ChangeToFolderOf(name);
  return true;
}

void MurmitronCore::ShowFileError(const FileResult& result) {
  if (result && devices_.Window != nullptr) devices_.Window->ShowError(result->Text);
}

// ---- Capture and apply ----

void MurmitronCore::GetPreset(PresetRecord& record) {
  murmitron::GetPreset(
      {Store, Bank, Patterns, WaveFormCurve, EnvelopeCurve, StoredSampleName1, StoredSampleName2},
      record);
}

void MurmitronCore::SetPreset(const PresetRecord& record) {
  const bool wasPlaying = Playing();
  StopClick();
  {
    // Every control set below would render on its own; the caller renders once afterwards.
    RenderSuppressor suppress(Store);
    ApplyPresetControls(record, {Store, Bank, Patterns, WaveFormCurve, EnvelopeCurve});
    for (int32_t slot = 0; slot < kSampleSlotCount; ++slot) {
      ReloadSample(*this, kSlotCommands[slot], StoredSampleName(record, slot));
    }
    // A successful load has cleared the mark, so the swap leaves it set again. A failed load
    // leaves the mark of whatever the slot held before, and swapping would toggle that: the
    // empty slot takes the stored mark as it is, so that saving and opening again keeps it.
    for (int32_t slot = 0; slot < kSampleSlotCount; ++slot) {
      const SlotCommands& commands = kSlotCommands[slot];
      const bool stored = StoredByteSwap(record, slot);
      if ((this->*commands.StoredName).empty()) {
        Store.Set(commands.Mark, stored ? 1 : 0);
      } else if (stored) {
        (this->*commands.ByteSwap)();
      }
    }
    ApplyPresetTail(record, Store);
  }
  if (wasPlaying) PlayClick();
}

// ---- The "Presets" menu ----

void MurmitronCore::Newpreset1Click() {
  SetPreset(StartupPreset);
  ForceRender = true;
  OscillatorRerender = true;
  GenerateSoundBuf();
}

FileResult MurmitronCore::OpenPreset(const std::string& name) {
  const std::string fileName = PresetFileName(name);
  // The file is read before anything changes, so a file that cannot be read leaves everything,
  // "Auto Render" included, as it was.
  PresetRecord record = StartupPreset;
  if (FileResult error = LoadPresetFile(fileName, record)) return error;

  const bool autoRender = Store.Checked(ParamId::AutoRegenerateCheckBox);
  OscillatorRerender = true;
  // With "Auto Render" off while the record is applied, the switch back on below renders the
  // new preset exactly once.
  Store.Set(ParamId::AutoRegenerateCheckBox, 0);
  SavePresetDialogName = fileName;
  SetPreset(record);
  Store.Set(ParamId::AutoRegenerateCheckBox, autoRender ? 1 : 0);
  return std::nullopt;
}

FileResult MurmitronCore::SavePreset(const std::string& name) {
  PresetRecord record;
  GetPreset(record);
  return SavePresetFile(PresetFileName(name), record);
}

void MurmitronCore::Open1Click() {
  if (ChooseFile(FileDialogKind::kOpenPreset, OpenPresetDialogName)) {
    ShowFileError(OpenPreset(OpenPresetDialogName));
  }
}

void MurmitronCore::Savepreset1Click() {
  if (ChooseFile(FileDialogKind::kSavePreset, SavePresetDialogName)) {
    ShowFileError(SavePreset(SavePresetDialogName));
  }
}

}  // namespace murmitron
