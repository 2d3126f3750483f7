// Playback and MIDI: the transport commands, the wave-out device choice, and the retuning to
// each MIDI key.
#include <optional>
#include <string>

#include "core/murmitron_core.h"

namespace murmitron {

void MurmitronCore::ApplyPlaybackRate() {
  SetLabel(LabelId::FrequencyLabel, "Frequency: " + std::to_string(transport_.Rate()) + "Hz   ");
  if (transport_.Playing()) Play();
}

void MurmitronCore::Play() { transport_.Play(); }

void MurmitronCore::PlayOnce() { transport_.PlayOnce(); }

void MurmitronCore::Stop() { transport_.Stop(); }

void MurmitronCore::SelectWaveOutRow(int32_t row) {
  const std::vector<DeviceRow>& rows = session_.Devices.WaveOut;
  const bool listed = row >= 0 && row < static_cast<int32_t>(rows.size());
  transport_.ChooseDevice(listed ? rows[row].Number : kDefaultDevice);
}

void MurmitronCore::ProcessMidiKeys() {
  while (const std::optional<uint8_t> key = midiKeys_.Next()) RetuneToKey(*key);
}

void MurmitronCore::RetuneToKey(uint8_t key) {
  if (!store_.Checked(ParamId::SineGeneratorMidiThruCheckBox)) return;
  // Entry 0 of the note table is the rest, so key k sits at entry k + 1.
  const int32_t frequency = NoteFrequency(key + 1);
  for (OscillatorParams& oscillator : session_.Bank.Oscillators) oscillator.Frequency = frequency;
  ShowSelectedOscillator();
  MarkOscillatorsStale();
  Render();
}

}  // namespace murmitron
