/*
 * Supports the fuzz targets with an aborting check, a byte-by-byte record comparison, a
 * per-process scratch directory and one long-lived core that is reset before each input.
 * EnterScratchFolder must come before any file is written, because files land in the current
 * directory. RestartedCore restores the start-up preset and checks it against the first capture.
 * RenderNow pairs a render with the invariants that CheckRendered asserts.
 */
#include "fuzz_support.h"

#include "core_probe.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace murmitron::fuzz {
namespace {

constexpr int32_t kCustomLengthItem = 2;
constexpr int32_t kShortestCustomLength = 1;

// Uses /dev/shm when it is a writable directory, otherwise TMPDIR when it is set and non-empty,
// otherwise /tmp.
std::string ScratchRoot() {
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) {
    return "/dev/shm";
  }
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

// A function-local static, so EnterScratchFolder and the exit handler share the name without
// depending on static initialization order.
std::string& ScratchFolder() {
  static std::string folder;
  return folder;
}

void RemoveScratchFolder() {
  std::error_code ignored;
  // Leaves the folder before removing it. Errors are ignored because this runs at exit.
  std::filesystem::current_path("/", ignored);
  std::filesystem::remove_all(ScratchFolder(), ignored);
}

}  // namespace

void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

void CheckSameRecord(const PresetRecord& expected, const PresetRecord& actual, const char* what) {
  // actual is read in step with expected, so it must hold at least as many bytes; mismatch returns
  // the first differing pair.
  const auto [e, a] =
      std::mismatch(expected.Bytes.begin(), expected.Bytes.end(), actual.Bytes.begin());
  if (e == expected.Bytes.end()) return;
  std::fprintf(stderr, "%s: byte %td is %d, expected %d\n", what, e - expected.Bytes.begin(), *a,
               *e);
  std::abort();
}

void EnterScratchFolder() {
  // Only the first call creates the folder; later calls in the same process return at once.
  if (!ScratchFolder().empty()) return;
  std::string pattern = ScratchRoot() + "/murmitron-fuzz-XXXXXX";
  // mkdtemp fills in the XXXXXX in place, so pattern becomes the created path.
  MURMITRON_FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
  ScratchFolder() = pattern;
  std::filesystem::current_path(pattern);
  // Registered once, since only the first call reaches this point.
  std::atexit(RemoveScratchFolder);
}

void WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  MURMITRON_FUZZ_CHECK(out.good());
}

MurmitronCore& RestartedCore() {
  // Never destroyed: the process ends in libFuzzer's own time.
  static StartedCore* const started = new StartedCore;
  // Captured once, right after the fresh start, as the reference that every later restart must
  // reproduce.
  static const PresetRecord first = CoreProbe::StartupPreset(started->Core);
  MurmitronCore& core = started->Core;
  // First, so that nothing below renders the previous input's sound again.
  core.Store().Set(ParamId::AutoRegenerateCheckBox, 0);
  core.Store().Set(ParamId::DrawWaveRadioButton, 1);
  core.Store().Set(ParamId::ViewTrackBar, 0);
  core.Store().Set(ParamId::SaveTypeXIRadioButton, 1);
  CoreProbe::ApplyPreset(core, first);
  core.Start();
  // Aborts if this restart produced a start-up record that differs from the first one.
  CheckSameRecord(first, CoreProbe::StartupPreset(core), "start-up record after a restart");
  return core;
}

void ChooseShortLength(MurmitronCore& core) {
  core.Store().Set(ParamId::SampleLengthComboBox, kCustomLengthItem);
  core.Store().Set(ParamId::SilenceLengthScrollBar, kShortestCustomLength);
  core.Store().Set(ParamId::AdditionalSilenceScrollBar, 0);
}

void RenderNow(MurmitronCore& core) {
  core.RenderAll();
  CheckRendered(core);
}

void CheckRendered(MurmitronCore& core) {
  const SampleBuffer& sound = core.Sound();
  // The count must lie within 0..kBufferCapacity, and playback must hold exactly those samples.
  MURMITRON_FUZZ_CHECK(sound.Count >= 0 && sound.Count <= kBufferCapacity);
  MURMITRON_FUZZ_CHECK(core.Playback().PlayLength() == sound.Count);
  MURMITRON_FUZZ_CHECK(
      std::equal(sound.Samples, sound.Samples + sound.Count, core.Playback().PlayBuffer()));
  MURMITRON_FUZZ_CHECK(core.Waveform().Polyline().size() == size_t{kWaveViewWidth} + 1);
  MURMITRON_FUZZ_CHECK(core.Store().RenderSuppress() == 0);
}

}  // namespace murmitron::fuzz
