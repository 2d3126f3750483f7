// The factory library as committed: what the command writes, file for file and byte for byte, and
// every preset a sound of its category at a level to start from.
#include "library/factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../cli/renderer_fixture.h"
#include "analysis/decibels.h"
#include "core/murmitron_core.h"
#include "library/categories.h"
#include "scratch_files.h"

namespace murmitron::library {
namespace {

namespace fs = std::filesystem;

constexpr size_t kLeastPresets = 150;
constexpr double kQuietestPeakDbfs = -6.0;
constexpr double kLoudestPeakDbfs = -0.5;

const fs::path kCommitted = fs::path(MURMITRON_DATA_DIR) / "presets";

// The preset files below a folder, by their path relative to it.
std::vector<std::string> PresetFiles(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).string());
  }
  std::ranges::sort(files);
  return files;
}

using FactoryTest = test::RendererTest;

TEST_F(FactoryTest, CommittedFilesAreWhatTheCommandWrites) {
  const test::RunOutcome run = test::RunRenderer({"--write-factory", "written"});
  ASSERT_EQ(run.Status, test::kAllSaved) << run.Err;
  const std::vector<std::string> written = PresetFiles("written");
  ASSERT_EQ(PresetFiles(kCommitted), written);
  for (const std::string& file : written) {
    EXPECT_EQ(test::ReadBytes("written/" + file), test::ReadBytes(kCommitted / file)) << file;
  }
  // A second run replaces nothing unless told to.
  const test::RunOutcome again = test::RunRenderer({"--write-factory", "written"});
  EXPECT_EQ(again.Status, test::kNotAllSaved);
  EXPECT_NE(again.Err.find("the file exists"), std::string::npos);
}

TEST_F(FactoryTest, EveryPresetIsASoundOfItsCategory) {
  const std::vector<std::string> files = PresetFiles(kCommitted);
  EXPECT_GE(files.size(), kLeastPresets);
  MurmitronCore core;
  core.Start();
  std::set<std::string> names;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const fs::path path(file);
    const Category* category = FindCategory(path.parent_path().string());
    ASSERT_NE(category, nullptr);
    const std::string name = path.stem().string();
    EXPECT_TRUE(name.starts_with(std::string(category->Short) + " - "));
    EXPECT_TRUE(names.insert(name).second) << "named twice";
    ASSERT_FALSE(core.OpenPreset((kCommitted / file).string()).has_value());
    // The default samples, as the start-up sound has them, and no sound depends on them.
    EXPECT_EQ(core.Slots().StoredName(kSlot1), "16tone3.smp");
    EXPECT_EQ(core.Slots().StoredName(kSlot2), "16tone2.smp");
    const SampleBuffer& sound = core.Sound();
    const Measured measured = MeasureSound({sound.Samples, static_cast<size_t>(sound.Count)});
    EXPECT_EQ(BoundsLeft(*category, measured), std::vector<std::string>{});
    ASSERT_TRUE(measured.Description.Level.PeakDbfs.has_value());
    EXPECT_GE(*measured.Description.Level.PeakDbfs, kQuietestPeakDbfs);
    EXPECT_LE(*measured.Description.Level.PeakDbfs, kLoudestPeakDbfs);
    if (!category->Distorted) {
      EXPECT_EQ(core.ControlValue(ParamId::PeakCheckButton), 0);
    }
  }
}

}  // namespace
}  // namespace murmitron::library
