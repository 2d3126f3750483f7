// The sample slot commands (loading, the open commands, the byte-swap commands) and saving the
// rendered sound.
#include <array>
#include <string>

#include "core/murmitron_core.h"
#include "files/sample_import.h"

namespace murmitron {
namespace {

struct SlotView {
  LabelId Label;
  ParamId Mark;  // the byte-swap mark
};

constexpr std::array<SlotView, kSampleSlotCount> kSlotViews = {{
    {LabelId::Sample1Name, ParamId::Byteswapsample1},
    {LabelId::Sample2Name, ParamId::Byteswapsample2},
}};

constexpr char kCurrentDirectory[] = ".";

}  // namespace

// A failed load keeps the byte-swap mark: it stays the mark of whatever was read last. The
// slot, its stored name and its label are empty then, and nobody is told.
void MurmitronCore::LoadSample(int32_t slot, const std::string& name) {
  const bool loaded = slots_.Load(slot, name);
  if (loaded) store_.Set(kSlotViews[slot].Mark, 0);
  SetLabel(kSlotViews[slot].Label, loaded ? BareFileName(name) : std::string());
}

void MurmitronCore::OpenSample(int32_t slot, const std::string& name) {
  LoadSample(slot, name);
  MarkOscillatorsStale();
  Render();
}

// Oscillators may play a slot as their waveform, so every change of a slot's samples renders
// the filtered oscillators again.
void MurmitronCore::ByteSwapSample(int32_t slot) {
  slots_.ByteSwap(slot);
  MarkOscillatorsStale();
  const ParamId mark = kSlotViews[slot].Mark;
  store_.Set(mark, store_.Checked(mark) ? 0 : 1);
  Render();
}

SaveFormat CheckedSaveFormat(const ParameterStore& store) {
  for (const SaveFormatInfo& format : kSaveFormats) {
    if (format.Button && store.Checked(*format.Button)) return format.Format;
  }
  return kStartSaveFormat;
}

// The export encodes into a copy, so the sound in memory is the same whatever happens.
SoundExport MurmitronCore::WriteSound() {
  return ExportSound(kCurrentDirectory, CheckedSaveFormat(store_), Sound());
}

void MurmitronCore::SaveSound() {
  const SoundExport saved = WriteSound();
  if (saved.Error) {
    // Without a name the folder itself refused the file.
    ShowFileError(saved.Error, saved.Name.empty() ? CurrentDirectoryName() : saved.Name);
  } else if (outside_.Window != nullptr) {
    outside_.Window->SoundSaved(saved.Name);
  }
}

}  // namespace murmitron
