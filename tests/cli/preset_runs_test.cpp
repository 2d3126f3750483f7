// Many presets in one run: one core serves them all, restarted for each, so each must sound as
// after a fresh start; several workers must write the very files and lines that one writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "renderer_fixture.h"
#include "scratch_files.h"

namespace murmitron::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

const fs::path kGoldenDir = fs::path(MURMITRON_SOURCE_DIR) / "tests/data/golden";
constexpr const char* kGoldenSamples[] = {"golden-sample1.smp", "golden-sample2.smp"};

// The golden presets (noise, random LFOs, sequences, curves, samples, reverb, feedback...),
// without their extension, in name order.
Names GoldenPresetNames() {
  Names names;
  for (const auto& entry : fs::directory_iterator(kGoldenDir)) {
    if (entry.path().extension() == ".mrp") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string SoundName(size_t n) { return "Snd" + std::to_string(n) + ".smp"; }

class PresetRuns : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    names_ = GoldenPresetNames();
    ASSERT_GE(names_.size(), 10u);
    for (const std::string& name : names_)
      fs::copy_file(kGoldenDir / (name + ".mrp"), name + ".mrp");
    for (const char* sample : kGoldenSamples) fs::copy_file(kGoldenDir / sample, sample);
  }

  Names names_;
};

// The golden sound of each preset is its sound after a fresh start (the golden tests hold it
// there); here every preset follows every other one in one run.
TEST_F(PresetRuns, EachPresetSoundsAsAfterAFreshStart) {
  Names presets;
  for (const std::string& name : names_) presets.push_back(name + ".mrp");
  for (auto name = names_.rbegin(); name != names_.rend(); ++name) presets.push_back(*name);
  Names args = presets;
  args.insert(args.end(), {"--format", "raw-le", "--jobs", "1"});
  const RunOutcome run = RunRenderer(args);
  ASSERT_EQ(run.Status, kAllSaved) << run.Err;
  std::string expectedOut;
  for (size_t i = 0; i < presets.size(); ++i) {
    const std::string name = fs::path(presets[i]).replace_extension().string();
    SCOPED_TRACE(name + " as preset " + std::to_string(i));
    EXPECT_EQ(ReadBytes(SoundName(i)), ReadBytes(kGoldenDir / (name + ".pcm")));
    expectedOut += SoundName(i) + "\n";
  }
  EXPECT_EQ(run.Out, expectedOut);
}

// Each worker count in a folder of its own holding the same files.
TEST_F(PresetRuns, SeveralWorkersWriteWhatOneWrites) {
  Names presets = names_;
  presets.insert(presets.begin() + 3, "missing.mrp");  // reported in its place, names no sound
  presets.push_back(kEmptyPreset);
  const fs::path here = fs::current_path();
  struct Written {
    RunOutcome Run;
    Names Files;
    std::vector<std::vector<uint8_t>> Contents;
  };
  auto runWith = [&](const std::string& jobs) {
    const fs::path folder = here / ("jobs" + jobs);
    fs::create_directory(folder);
    for (const auto& entry : fs::directory_iterator(here)) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), folder / entry.path().filename());
    }
    fs::current_path(folder);
    Names args = presets;
    args.insert(args.end(), {"--format", "wav", "--jobs", jobs});
    Written written{RunRenderer(args), SoundFilesHere(), {}};
    for (const std::string& file : written.Files) written.Contents.push_back(ReadBytes(file));
    fs::current_path(here);
    return written;
  };
  const Written one = runWith("1");
  EXPECT_EQ(one.Run.Status, kNotAllSaved);
  EXPECT_EQ(one.Run.Err,
            "murmitron-render: missing.mrp: File not found.\n"
            "murmitron-render: empty.mrp holds 0 bytes, not the 3967 of a preset: the settings it "
            "does not reach were kept from the start-up values.\n");
  EXPECT_EQ(one.Files.size(), presets.size() - 1);
  for (const char* jobs : {"2", "5"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    const Written several = runWith(jobs);
    EXPECT_EQ(several.Run.Status, one.Run.Status);
    EXPECT_EQ(several.Run.Out, one.Run.Out);
    EXPECT_EQ(several.Run.Err, one.Run.Err);
    EXPECT_EQ(several.Files, one.Files);
    EXPECT_TRUE(several.Contents == one.Contents);
  }
}

}  // namespace
}  // namespace murmitron::test
