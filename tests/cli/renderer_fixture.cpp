/*
 * Runs murmitron-render in process: the arguments go to cli::RunCommandLine with two string
 * streams, and the status comes back with what each stream received. SetUp enters a fresh scratch
 * folder, copies the default samples into it and writes an empty kEmptyPreset. Every helper works
 * on that current folder. MakeStartupPresetWith relies on kEmptyPreset, so it must run after
 * SetUp.
 */
#include "renderer_fixture.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cli/render_command.h"
#include "files/preset_file.h"
#include "params/preset_record.h"
#include "scratch_files.h"

namespace murmitron::test {
namespace {

constexpr const char* kDefaultSamples[] = {"16tone3.smp", "16tone2.smp"};
constexpr char kSoundPrefix[] = "Snd";

}  // namespace

RunOutcome RunRenderer(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = cli::RunCommandLine(args, out, err);
  return {status, out.str(), err.str()};
}

std::vector<std::string> SoundFilesHere() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    // Any entry whose name starts with Snd counts, folders included; the sort removes the
    // iterator's unspecified order.
    if (name.starts_with(kSoundPrefix)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool IsSilent(const std::vector<uint8_t>& samples) {
  // An empty buffer counts as silent.
  return std::all_of(samples.begin(), samples.end(), [](uint8_t b) { return b == 0; });
}

void RendererTest::SetUp() {
  folder_ = EnterScratchDir();
  for (const char* sample : kDefaultSamples) {
    std::filesystem::copy_file(std::filesystem::path(MURMITRON_DATA_DIR) / sample, sample);
  }
  WriteBytes(kEmptyPreset, {});
}

void RendererTest::MakeStartupPresetWith(const std::string& name,
                                         const std::vector<std::pair<ParamId, int32_t>>& changes) {
  // startup.mrp is made only when absent, so later calls in the same folder reuse it; the sound
  // rendered with it is deleted so that no file stays.
  if (!FileExists(kStartupPreset)) {
    constexpr char kStartupSound[] = "startup.xi";
    const RunOutcome made =
        RunRenderer({kEmptyPreset, "--output", kStartupSound, "--save-preset", kStartupPreset});
    ASSERT_EQ(made.Status, kAllSaved) << made.Err;
    std::filesystem::remove(kStartupSound);
  }

  PresetRecord record;
  ASSERT_FALSE(LoadPresetFile(kStartupPreset, record));
  ParameterStore store;
  OscillatorBank bank;
  SequencerPatterns patterns;
  DrawnCurve waveForm, envelope;
  {
    RenderSuppressor suppress(store);
    ApplyPresetControls(record, {store, bank, patterns, waveForm, envelope});
  }
  ApplyPresetTail(record, store);
  for (const auto& [id, value] : changes) store.Set(id, value);
  const std::string name1 = StoredSampleName(record, 0), name2 = StoredSampleName(record, 1);
  PresetRecord changed;
  GetPreset({store, bank, patterns, waveForm.Curve(), envelope.Curve(), name1, name2}, changed);
  ASSERT_FALSE(SavePresetFile(name, changed));
}

}  // namespace murmitron::test
