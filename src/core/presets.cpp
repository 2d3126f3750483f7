// The preset commands: capturing and applying the whole parameter set, "New preset", and
// opening and saving preset files by name (the window's file commands choose the name).
#include <string>

#include "core/murmitron_core.h"
#include "files/preset_file.h"
#include "files/sample_import.h"

namespace murmitron {
namespace {

constexpr std::array<ParamId, kSampleSlotCount> kByteSwapMarks = {ParamId::Byteswapsample1,
                                                                  ParamId::Byteswapsample2};

}  // namespace

// ---- The error box, shared with the sample commands ----

void MurmitronCore::ShowFileError(const FileResult& result, const std::string& file) {
  if (result && outside_.Window != nullptr) outside_.Window->ShowFileError(result->Text, file);
}

// ---- Capture and apply ----

PresetRecord MurmitronCore::CapturePreset() {
  PresetRecord record;
  GetPreset({store_, session_.Bank, session_.Patterns, waveFormCurve_.Curve(),
             envelopeCurve_.Curve(), slots_.StoredName(kSlot1), slots_.StoredName(kSlot2)},
            record);
  return record;
}

// A preset moved to another machine or folder usually travels with its samples: when the
// stored path leads nowhere, the file of the same name in the current directory is taken. A
// load succeeded when the slot keeps a name; an empty file loads as no samples, but it loads.
void MurmitronCore::ReloadSample(int32_t slot, const std::string& stored) {
  LoadSample(slot, stored);
  const std::string bare = BareFileName(stored);
  if (slots_.StoredName(slot).empty() && bare != stored) LoadSample(slot, bare);
}

void MurmitronCore::ApplyPreset(const PresetRecord& record) {
  const bool wasPlaying = transport_.Playing();
  Stop();
  ApplySettings(record, {murmitron::StoredSampleName(record, kSlot1),
                         murmitron::StoredSampleName(record, kSlot2)});
  if (wasPlaying) Play();
}

void MurmitronCore::ApplySettings(const PresetRecord& record,
                                  const std::array<std::string, kSampleSlotCount>& sampleNames) {
  {
    // Every control set below would render on its own; the caller renders once afterwards.
    RenderSuppressor suppress(store_);
    ApplyPresetControls(record,
                        {store_, session_.Bank, session_.Patterns, waveFormCurve_, envelopeCurve_});
    for (int32_t slot = 0; slot < kSampleSlotCount; ++slot) ReloadSample(slot, sampleNames[slot]);
    // A successful load has cleared the mark, so the swap leaves it set again. A failed load
    // leaves the mark of whatever the slot held before, and swapping would toggle that: the
    // empty slot takes the stored mark as it is, so that saving and opening again keeps it.
    for (int32_t slot = 0; slot < kSampleSlotCount; ++slot) {
      const bool stored = StoredByteSwap(record, slot);
      if (slots_.StoredName(slot).empty()) {
        store_.Set(kByteSwapMarks[slot], stored ? 1 : 0);
      } else if (stored) {
        ByteSwapSample(slot);
      }
    }
    ApplyPresetTail(record, store_);
  }
}

// ---- The "Presets" menu ----

void MurmitronCore::NewPreset() {
  ApplyPreset(session_.StartupPreset);
  RenderAll();
  if (outside_.Window != nullptr) outside_.Window->PresetNamed("");
}

FileResult MurmitronCore::OpenPreset(const std::string& name) {
  const std::string fileName = PresetFileName(name);
  // The file is read before anything changes, so a file that cannot be read leaves everything,
  // "Auto Render" included, as it was.
  PresetRecord record = session_.StartupPreset;
  int64_t size = 0;
  if (FileResult error = LoadPresetFile(fileName, record, &size)) return error;
  session_.PresetNote = PresetSizeNote(fileName, size);

  const bool autoRender = store_.Checked(ParamId::AutoRegenerateCheckBox);
  MarkOscillatorsStale();
  // With "Auto Render" off while the record is applied, the switch back on below renders the
  // new preset exactly once.
  store_.Set(ParamId::AutoRegenerateCheckBox, 0);
  ApplyPreset(record);
  store_.Set(ParamId::AutoRegenerateCheckBox, autoRender ? 1 : 0);
  if (!session_.PresetNote.empty() && outside_.Window != nullptr) {
    outside_.Window->ShowNote(session_.PresetNote);
  }
  return std::nullopt;
}

FileResult MurmitronCore::SavePreset(const std::string& name) {
  return SavePresetFile(PresetFileName(name), CapturePreset());
}

}  // namespace murmitron
