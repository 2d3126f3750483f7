// Taking the sound's settings and putting them back, for undo and redo.
#include "core/settings_snapshot.h"

#include "core/murmitron_core.h"

namespace murmitron {

std::optional<ParamId> ChangedSetting(const SettingsSnapshot& before,
                                      const SettingsSnapshot& after) {
  for (int32_t i = 0; i < kParamCount; ++i) {
    const auto id = static_cast<ParamId>(i);
    if (RoleOf(id) == ParamRole::kSound && before.Values[i] != after.Values[i]) return id;
  }
  return std::nullopt;
}

// Taken from copies: taking a snapshot changes nothing, not even the bank's copy of the editing
// controls, which the render makes in its own time.
SettingsSnapshot MurmitronCore::CaptureSettings() {
  SettingsSnapshot snapshot;
  OscillatorBank bank = session_.Bank;
  SequencerPatterns patterns = session_.Patterns;
  GetSequencerNotes(store_, patterns, patterns.Current);
  GetPreset({store_, bank, patterns, waveFormCurve_.Curve(), envelopeCurve_.Curve(),
             slots_.StoredName(kSlot1), slots_.StoredName(kSlot2)},
            snapshot.Record);
  for (int32_t slot = 0; slot < kSampleSlotCount; ++slot) {
    snapshot.SampleNames[slot] = slots_.StoredName(slot);
  }
  snapshot.Oscillator = session_.Bank.Selected;
  snapshot.Pattern = session_.Patterns.Current;
  for (int32_t i = 0; i < kParamCount; ++i)
    snapshot.Values[i] = store_.Get(static_cast<ParamId>(i));
  snapshot.Labels = session_.Labels;
  snapshot.Seed = pipeline_.Seed();
  return snapshot;
}

void MurmitronCore::RestoreSettings(const SettingsSnapshot& snapshot) {
  {
    RenderSuppressor suppress(store_);
    ApplySettings(snapshot.Record, snapshot.SampleNames);
    store_.Set(Offset(ParamId::Oscillator1RadioButton, snapshot.Oscillator), 1);
    store_.Set(Offset(ParamId::Pattern1RadioButton, snapshot.Pattern), 1);
    for (int32_t i = 0; i < kLabelCount; ++i) SetLabel(static_cast<LabelId>(i), snapshot.Labels[i]);
  }
  // The sound comes back as it was heard, noise and all, when it is rendered now.
  pipeline_.ReplayNextRender(snapshot.Seed);
  Render();
  pipeline_.ForgetReplay();
}

}  // namespace murmitron
