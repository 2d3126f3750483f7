// Start-up and teardown.
#include <array>
#include <string>
#include <utility>

#include "core/murmitron_core.h"

namespace murmitron {
namespace {

constexpr int32_t kFirstItem = 0;
constexpr int32_t kCustomLengthItem = 2;
// Found in the current directory; either may be missing, which leaves its slot empty.
constexpr char kDefaultSample1[] = "16tone3.smp";
constexpr char kDefaultSample2[] = "16tone2.smp";

// Lists created with nothing selected. The oscillator's volume list is left to the first
// oscillator's record, which selects None in it too.
constexpr std::array kNoneAtStartLists = {
    ParamId::CutOffModulationBox,
    ParamId::ResonanceFrequencyModulationBox,
    ParamId::SineGeneratorFrequencyModulationBox,
    ParamId::SineGeneratorShapeModulationBox,
    ParamId::SampleFrequencyModulationBox,
    ParamId::VolumeModulationBox,
};

ModulationSet NoneAlone() {
  ModulationSet set{};
  set[kSourceNone] = 1;
  return set;
}

std::vector<DeviceRow> RowsOf(std::vector<DeviceRow> rows) {
  for (DeviceRow& row : rows) row.Name = DeviceRowName(row.Name);
  return rows;
}

// A curve as made, keeping what the window hooked to it.
void ResetCurve(DrawnCurve& curve) {
  DrawnCurve fresh;
  fresh.OnRepaint = std::move(curve.OnRepaint);
  fresh.OnChange = std::move(curve.OnChange);
  curve = std::move(fresh);
}

}  // namespace

void MurmitronCore::FillDeviceLists() {
  SelectWaveOutRow(-1);
  DeviceCatalog* catalog = outside_.Catalog;
  if (catalog == nullptr) return;
  session_.Devices = {RowsOf(catalog->WaveOutDevices()), RowsOf(catalog->WaveInDevices()),
                  RowsOf(catalog->MidiOutDevices()), RowsOf(catalog->MidiInDevices())};
}

void MurmitronCore::Start() {
  slots_.Clear();
  pipeline_.Clear();
  transport_.Clear();

  session_.Bank.Selected = 0;
  session_.Patterns.Current = 0;

  for (ParamId list : kNoneAtStartLists) store_.SetModulationSet(list, NoneAlone());
  store_.Set(ParamId::PatternLengthComboBox, kFirstItem);
  store_.Set(ParamId::NumberOfPatternsComboBox, kFirstItem);
  store_.Set(ParamId::SampleLengthComboBox, kCustomLengthItem);

  FillDeviceLists();
  midiKeys_.Open();

  session_.Bank.Oscillators.fill(StartOscillatorParams());
  ShowSelectedOscillator();

  LoadSample(kSlot1, kDefaultSample1);
  LoadSample(kSlot2, kDefaultSample2);
  session_.ForceRender = true;
  Render();

  // "New preset" restores cleared patterns, whatever the step controls held at the first
  // render; nothing but the patterns changes between the two, so clearing them before the
  // capture is the same as clearing the record's copy after it.
  session_.Patterns.Patterns = SequencerPatterns{}.Patterns;
  session_.StartupPreset = CapturePreset();
  ApplyPreset(session_.StartupPreset);
}

void MurmitronCore::Restart() {
  Shutdown();
  store_.Reset();
  ResetCurve(waveFormCurve_);
  ResetCurve(envelopeCurve_);
  session_ = {};
  Start();
}

void MurmitronCore::Shutdown() {
  Stop();
  midiKeys_.Close();
}

}  // namespace murmitron
