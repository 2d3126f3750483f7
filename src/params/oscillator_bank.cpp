#include "params/oscillator_bank.h"

namespace murmitron {
namespace {

// The volume bar shows the record's volume in steps of 128.
constexpr int32_t kVolumeStep = 128;

// The wave-type buttons lie in the table in the order of their numbers, starting with "Sin".
static_assert(Offset(ParamId::OscillatorSineRadioButton, kWaveDoubleSaw) ==
              ParamId::OscillatorDoubleSawRadioButton);

ParamId WaveButton(int32_t waveType) {
  return Offset(ParamId::OscillatorSineRadioButton, waveType);
}

// The order in which a store looks for the checked wave button. With one button checked the
// order does not matter; it decides which number is kept should several ever be checked.
constexpr std::array<WaveType, kWaveTypeCount> kWaveScanOrder = {
    kWaveSin,      kWaveAbsSin, kWaveSquare, kWaveSaw,     kWaveDoubleSaw,
    kWaveTriangle, kWaveNoise,  kWaveCustom, kWaveSample1, kWaveSample2,
};

constexpr ParamId kVolumeModulationList = ParamId::SineGeneratorVolumeModulationBox;
constexpr ParamId kFrequencyModulationList = ParamId::SineGeneratorFrequencyModulationBox;
constexpr ParamId kShapeModulationList = ParamId::SineGeneratorShapeModulationBox;

static_assert(Offset(ParamId::Harmonic1Bar, kHarmonicCount - 1) == ParamId::Harmonic16Bar);
static_assert(Offset(ParamId::Oscillator1CheckBox, kOscillatorCount - 1) ==
              ParamId::Oscillator10CheckBox);

ParamId HarmonicBar(int32_t m) { return Offset(ParamId::Harmonic1Bar, m); }
ParamId ActiveBox(int32_t k) { return Offset(ParamId::Oscillator1CheckBox, k); }

bool ValidSelection(const OscillatorBank& bank) {
  return bank.Selected >= 0 && bank.Selected < kOscillatorCount;
}

}  // namespace

// Every oscillator starts as the editing controls' start values in the parameter table say.
OscillatorParams StartOscillatorParams() {
  const auto start = [](ParamId id) { return Info(id).Start; };
  const auto startSet = [&](ParamId list) {
    ModulationSet set{};
    for (int32_t i = 0; i < kModulationSourceCount; ++i) set[i] = (start(list) >> i) & 1;
    return set;
  };
  OscillatorParams p;
  for (int32_t m = 0; m < kHarmonicCount; ++m) p.Harmonics[m] = start(HarmonicBar(m));
  p.Volume = start(ParamId::SineGeneratorVolumeBar) * kVolumeStep;
  p.Frequency = start(ParamId::SineGeneratorFrequencyBar);
  p.RelativeFrequency = start(ParamId::SineGeneratorRelativeFrequencyBar);
  p.Shape = start(ParamId::SineGeneratorShapeBar);
  p.Phase = start(ParamId::SineGeneratorPhaseBar);
  p.Active = 0;  // no oscillator plays after start-up
  p.HarmonicsActive = static_cast<uint8_t>(start(ParamId::HarmonicsActiveCheckBox));
  p.Filtered = static_cast<uint8_t>(start(ParamId::OscillatorFilteredCheckBox));
  p.VolumeModulation = startSet(kVolumeModulationList);
  p.FrequencyModulation = startSet(kFrequencyModulationList);
  p.ShapeModulation = startSet(kShapeModulationList);
  p.WaveType = kWaveSin;
  return p;
}

void GetOscillatorParams(ParameterStore& store, OscillatorBank& bank) {
  // A bulk update is under way: the controls may still show another oscillator.
  if (store.RenderSuppress() > 0 || !ValidSelection(bank)) return;
  OscillatorParams& p = bank.Oscillators[bank.Selected];
  for (int32_t m = 0; m < kHarmonicCount; ++m) p.Harmonics[m] = store.Get(HarmonicBar(m));
  p.Volume = store.Get(ParamId::SineGeneratorVolumeBar) * kVolumeStep;
  p.Frequency = store.Get(ParamId::SineGeneratorFrequencyBar);
  p.RelativeFrequency = store.Get(ParamId::SineGeneratorRelativeFrequencyBar);
  p.Shape = store.Get(ParamId::SineGeneratorShapeBar);
  p.Phase = store.Get(ParamId::SineGeneratorPhaseBar);
  p.HarmonicsActive = store.Checked(ParamId::HarmonicsActiveCheckBox) ? 1 : 0;
  p.Filtered = store.Checked(ParamId::OscillatorFilteredCheckBox) ? 1 : 0;
  for (int32_t k = 0; k < kOscillatorCount; ++k) {
    bank.Oscillators[k].Active = store.Checked(ActiveBox(k)) ? 1 : 0;
  }
  p.VolumeModulation = store.GetModulationSet(kVolumeModulationList);
  p.FrequencyModulation = store.GetModulationSet(kFrequencyModulationList);
  p.ShapeModulation = store.GetModulationSet(kShapeModulationList);
  for (const WaveType wave : kWaveScanOrder) {
    if (store.Checked(WaveButton(wave))) p.WaveType = wave;
  }
}

void SetOscillatorParams(ParameterStore& store, const OscillatorBank& bank) {
  if (!ValidSelection(bank)) return;
  // The handlers of the controls set here store and render; neither may happen half-way.
  RenderSuppressor suppress(store);
  const OscillatorParams& p = bank.Oscillators[bank.Selected];
  for (int32_t m = 0; m < kHarmonicCount; ++m) store.Set(HarmonicBar(m), p.Harmonics[m]);
  store.Set(ParamId::SineGeneratorVolumeBar, p.Volume / kVolumeStep);
  store.Set(ParamId::SineGeneratorFrequencyBar, p.Frequency);
  store.Set(ParamId::SineGeneratorRelativeFrequencyBar, p.RelativeFrequency);
  store.Set(ParamId::SineGeneratorShapeBar, p.Shape);
  store.Set(ParamId::SineGeneratorPhaseBar, p.Phase);
  store.Set(ParamId::HarmonicsActiveCheckBox, p.HarmonicsActive);
  store.Set(ParamId::OscillatorFilteredCheckBox, p.Filtered);
  for (int32_t k = 0; k < kOscillatorCount; ++k) {
    store.Set(ActiveBox(k), bank.Oscillators[k].Active);
  }
  store.SetModulationSet(kVolumeModulationList, p.VolumeModulation);
  store.SetModulationSet(kFrequencyModulationList, p.FrequencyModulation);
  store.SetModulationSet(kShapeModulationList, p.ShapeModulation);
  // A damaged record names no wave; the button checked before stays checked.
  if (p.WaveType < kWaveTypeCount) store.Set(WaveButton(p.WaveType), 1);
}

}  // namespace murmitron
