// Taking the sound's settings and putting them back, for undo and redo.
#include "core/settings_snapshot.h"

#include <cctype>

#include "core/murmitron_core.h"

namespace murmitron {

bool IsSoundSetting(ParamId id) {
  switch (Info(id).Group) {
    case ParamGroup::kRadioOscillatorChoice:
    case ParamGroup::kRadioPatternChoice:
    case ParamGroup::kRadioSaveType:
    case ParamGroup::kRadioRenderingLamp:
    case ParamGroup::kRadioView:
      return false;
    default:
      break;
  }
  switch (id) {
    case ParamId::AutoRegenerateCheckBox:
    case ParamId::RenderProgressBar:
    case ParamId::PeakCheckButton:
    case ParamId::ViewTrackBar:
    case ParamId::SineGeneratorMidiThruCheckBox:
      return false;
    default:
      return true;
  }
}

std::string ControlTitle(ParamId id) {
  std::string_view name = Info(id).Name;
  // The kind of control is no part of what it sets.
  for (std::string_view kind : {"ScrollBar", "CheckButton", "RadioButton", "CheckBox", "ComboBox",
                                "Button", "Bar", "Box"}) {
    if (name.size() > kind.size() && name.ends_with(kind)) {
      name.remove_suffix(kind.size());
      break;
    }
  }
  std::string title;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '_') {
      title += ' ';
      continue;
    }
    const bool wordStart = i > 0 && std::isupper(static_cast<unsigned char>(c)) != 0 &&
                           (std::islower(static_cast<unsigned char>(name[i - 1])) != 0 ||
                            std::isdigit(static_cast<unsigned char>(name[i - 1])) != 0);
    if (wordStart && !title.ends_with(' ')) title += ' ';
    title += c;
  }
  return title;
}

std::optional<ParamId> ChangedSetting(const SettingsSnapshot& before,
                                      const SettingsSnapshot& after) {
  for (int32_t i = 0; i < kParamCount; ++i) {
    const auto id = static_cast<ParamId>(i);
    if (IsSoundSetting(id) && before.Values[i] != after.Values[i]) return id;
  }
  return std::nullopt;
}

// Taken from copies: taking a snapshot changes nothing, not even the bank's copy of the editing
// controls, which the render makes in its own time.
SettingsSnapshot MurmitronCore::CaptureSettings() {
  SettingsSnapshot snapshot;
  OscillatorBank bank = bank_;
  SequencerPatterns patterns = patterns_;
  GetSequencerNotes(store_, patterns, patterns.Current);
  GetPreset({store_, bank, patterns, waveFormCurve_.Curve(), envelopeCurve_.Curve(),
             slots_.StoredName(kSlot1), slots_.StoredName(kSlot2)},
            snapshot.Record);
  for (int32_t slot = 0; slot < kSampleSlotCount; ++slot) {
    snapshot.SampleNames[slot] = slots_.StoredName(slot);
  }
  snapshot.Oscillator = bank_.Selected;
  snapshot.Pattern = patterns_.Current;
  for (int32_t i = 0; i < kParamCount; ++i)
    snapshot.Values[i] = store_.Get(static_cast<ParamId>(i));
  snapshot.Labels = labels_;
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
