// Creation and teardown of the main window's state.
#include <algorithm>
#include <array>
#include <string>

#include "core/murmitron_core.h"

namespace murmitron {

namespace {

// Device descriptions hold at most this many characters of a product name.
constexpr size_t kMaxDeviceNameLength = 31;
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

// A UTF-8 continuation byte is 10xxxxxx.
constexpr unsigned char kUtf8TagMask = 0xC0;
constexpr unsigned char kUtf8ContinuationTag = 0x80;

bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & kUtf8TagMask) == kUtf8ContinuationTag;
}

// Cuts a name to the length a description holds, without leaving half a UTF-8 character.
std::string CutDeviceName(const std::string& name) {
  if (name.size() <= kMaxDeviceNameLength) return name;
  size_t end = kMaxDeviceNameLength;
  while (end > 0 && IsUtf8Continuation(name[end])) --end;
  return name.substr(0, end);
}

std::vector<DeviceRow> CutNames(std::vector<DeviceRow> rows) {
  for (DeviceRow& row : rows) row.Name = CutDeviceName(row.Name);
  return rows;
}

void ZeroBuffer(SampleStorage& storage) {
  SampleBuffer& buffer = storage.Buffer();
  std::fill(buffer.Samples, buffer.Samples + kBufferCapacity, int16_t{0});
  buffer.Count = 0;
}

}  // namespace

void MurmitronCore::FillDeviceLists() {
  SelectedWaveOutRow = -1;
  DeviceCatalog* catalog = devices_.Catalog;
  if (catalog == nullptr) return;
  WaveOutRows = CutNames(catalog->WaveOutDevices());
  WaveInRows = CutNames(catalog->WaveInDevices());
  MidiOutRows = CutNames(catalog->MidiOutDevices());
  MidiInRows = CutNames(catalog->MidiInDevices());
}

void MurmitronCore::FormCreate() {
  for (SampleStorage* storage : {&Slot1Storage, &Slot2Storage, &SoundStorage, &ModulationStorage,
                                 &PreRenderStorage, &PlayStorage}) {
    ZeroBuffer(*storage);
  }
  PlayLength = 0;

  Bank.Selected = 0;
  Patterns.Current = 0;

  for (ParamId list : kNoneAtStartLists) Store.SetModulationSet(list, NoneAlone());
  Store.Set(ParamId::PatternLengthComboBox, kFirstItem);
  Store.Set(ParamId::NumberOfPatternsComboBox, kFirstItem);
  Store.Set(ParamId::SampleLengthComboBox, kCustomLengthItem);

  FillDeviceLists();
  OpenMidi();

  Bank.Oscillators.fill(StartOscillatorParams());
  SetOscillatorParams();
  playing_ = false;

  LoadSample1(kDefaultSample1);
  LoadSample2(kDefaultSample2);
  ForceRender = true;
  GenerateSoundBuf();

  // "New preset" restores cleared patterns, whatever the step controls held at the first
  // render; nothing but the patterns changes between the two, so clearing them before the
  // capture is the same as clearing the record's copy after it.
  Patterns.Patterns = SequencerPatterns{}.Patterns;
  GetPreset(StartupPreset);
  SetPreset(StartupPreset);
}

void MurmitronCore::FormDestroy() {
  StopClick();
  CloseMidi();
}

}  // namespace murmitron
