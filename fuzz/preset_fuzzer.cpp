// Preset bytes from anywhere: opened over the start-up record as "Open preset..." does, applied,
// rendered at a short length, captured, saved and opened again. The capture must survive the
// round trip unchanged, and no step may crash or touch memory it does not own.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz_support.h"

namespace {

using murmitron::PresetRecord;

constexpr char kInputName[] = "input.mrp";
constexpr char kSavedName[] = "saved.mrp";

PresetRecord Capture(murmitron::MurmitronCore& core) {
  PresetRecord record;
  record = core.CapturePreset();
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  murmitron::fuzz::EnterScratchFolder();
  murmitron::fuzz::WriteFile(kInputName, data, size);
  murmitron::MurmitronCore& core = murmitron::fuzz::RestartedCore();
  // "Auto Render" is off: the open shows the preset without rendering it at its own length,
  // which can be seconds of sound; the render below uses the shortest one.

  MURMITRON_FUZZ_CHECK(!core.OpenPreset(kInputName).has_value());
  const PresetRecord opened = Capture(core);
  murmitron::fuzz::ChooseShortLength(core);
  murmitron::fuzz::RenderNow(core);

  const PresetRecord saved = Capture(core);
  MURMITRON_FUZZ_CHECK(!core.SavePreset(kSavedName).has_value());
  MURMITRON_FUZZ_CHECK(!core.OpenPreset(kSavedName).has_value());
  murmitron::fuzz::CheckSameRecord(saved, Capture(core), "saved and opened again");

  // Opening the same file again gives the same parameter set: nothing of the earlier state
  // leaks through. The saved file goes first, so that a sample named like it stays missing.
  std::filesystem::remove(kSavedName);
  MURMITRON_FUZZ_CHECK(!core.OpenPreset(kInputName).has_value());
  murmitron::fuzz::CheckSameRecord(opened, Capture(core), "opened twice");
  return 0;
}
