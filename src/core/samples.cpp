// The two sample slots (loading, the open commands, the byte-swap commands) and saving the
// rendered sound.
#include <array>
#include <string>

#include "core/murmitron_core.h"
#include "files/sample_import.h"

namespace murmitron {
namespace {

// What belongs to one slot besides its samples.
struct SlotParts {
  std::string MurmitronCore::*StoredName;
  LabelId Label;
  ParamId Mark;
};

constexpr std::array<SlotParts, kSampleSlotCount> kSlotParts = {{
    {&MurmitronCore::StoredSampleName1, LabelId::Sample1Name, ParamId::Byteswapsample1},
    {&MurmitronCore::StoredSampleName2, LabelId::Sample2Name, ParamId::Byteswapsample2},
}};

constexpr int32_t kSlot1 = 0;
constexpr int32_t kSlot2 = 1;

SampleBuffer& SlotSamples(MurmitronCore& core, int32_t slot) {
  return slot == kSlot1 ? core.Slot1() : core.Slot2();
}

// A failed load keeps the byte-swap mark: it stays the mark of whatever was read last. The
// slot, its stored name and its label are empty then, and nobody is told.
void LoadSample(MurmitronCore& core, int32_t slot, const std::string& name) {
  const SlotParts& parts = kSlotParts[slot];
  const bool loaded = !LoadSampleFile(name, SlotSamples(core, slot)).has_value();
  if (loaded) core.Store.Set(parts.Mark, 0);
  core.*parts.StoredName = loaded ? StoredSampleName(name) : std::string();
  core.SetLabel(parts.Label, loaded ? BareFileName(name) : std::string());
}

// Oscillators may play a slot as their waveform, so every change of a slot's samples renders
// the filtered oscillators again.
void ByteSwapSample(MurmitronCore& core, int32_t slot) {
  ByteSwap(SlotSamples(core, slot));
  core.OscillatorRerender = true;
  const ParamId mark = kSlotParts[slot].Mark;
  core.Store.Set(mark, core.Store.Checked(mark) ? 0 : 1);
  core.GenerateSoundBuf();
}

void LoadChosenSample(MurmitronCore& core, int32_t slot) {
  LoadSample(core, slot, core.OpenSampleDialogName);
  core.OscillatorRerender = true;
  core.GenerateSoundBuf();
}

struct SaveChoice {
  ParamId Button;
  SaveFormat Format;
};

constexpr SaveChoice kSaveChoices[] = {
    {ParamId::SaveTypeMotorolaPCMRadioButton, SaveFormat::MotorolaPcm},
    {ParamId::SaveTypeIntelPCMRadioButton, SaveFormat::IntelPcm},
    {ParamId::SaveTypeWAVRadioButton, SaveFormat::Wav},
    {ParamId::SaveTypeXIRadioButton, SaveFormat::Xi},
};
// The format checked at start, also taken if a program setting has left none checked.
constexpr SaveFormat kStartSaveFormat = SaveFormat::Xi;

constexpr char kCurrentDirectory[] = ".";

}  // namespace

void MurmitronCore::LoadSample1(const std::string& name) { LoadSample(*this, kSlot1, name); }
void MurmitronCore::LoadSample2(const std::string& name) { LoadSample(*this, kSlot2, name); }

void MurmitronCore::OpenSample1Click() {
  if (ChooseFile(FileDialogKind::kOpenSample, OpenSampleDialogName))
    LoadChosenSample(*this, kSlot1);
}

void MurmitronCore::OpenSample2Click() {
  if (ChooseFile(FileDialogKind::kOpenSample, OpenSampleDialogName))
    LoadChosenSample(*this, kSlot2);
}

void MurmitronCore::Byteswapsample1Click() { ByteSwapSample(*this, kSlot1); }
void MurmitronCore::Byteswapsample2Click() { ByteSwapSample(*this, kSlot2); }

SaveFormat MurmitronCore::CheckedSaveFormat() const {
  for (const SaveChoice& choice : kSaveChoices) {
    if (Store.Checked(choice.Button)) return choice.Format;
  }
  return kStartSaveFormat;
}

// The export encodes into a copy, so the sound in memory is the same whatever happens.
SoundExport MurmitronCore::SaveSoundFile() {
  return ExportSound(kCurrentDirectory, CheckedSaveFormat(), Sound());
}

void MurmitronCore::SaveButtonClick() { ShowFileError(SaveSoundFile().Error); }

}  // namespace murmitron
