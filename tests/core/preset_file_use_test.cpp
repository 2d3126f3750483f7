// The window hears of every preset file opened or saved, and of no file that failed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/murmitron_core.h"
#include "fakes.h"
#include "scratch_files.h"

namespace murmitron::test {
namespace {

using Names = std::vector<std::string>;

class PresetFileUseTest : public ::testing::Test {
 protected:
  void SetUp() override { core.Start(); }

  const std::shared_ptr<const std::string> scratch_ = EnterScratchDir();
  const std::string dir_ = *scratch_;
  FakeWindow window;
  MurmitronCore core{{.Window = &window}};
};

TEST_F(PresetFileUseTest, TheDialogsReportTheFileTheyUsed) {
  // Saved under the name chosen, with the extension the save appends.
  window.DialogAnswer = dir_ + "/pad";
  core.ChooseAndSavePreset();
  EXPECT_EQ(window.UsedPresets, Names{dir_ + "/pad.mrp"});

  window.DialogAnswer = dir_ + "/pad.mrp";
  core.ChooseAndOpenPreset();
  EXPECT_EQ(window.UsedPresets, (Names{dir_ + "/pad.mrp", dir_ + "/pad.mrp"}));

  // Cancelled, missing, or in a folder that is not there: nothing to report.
  window.DialogAnswer.clear();
  core.ChooseAndOpenPreset();
  core.ChooseAndSavePreset();
  window.DialogAnswer = dir_ + "/missing.mrp";
  core.ChooseAndOpenPreset();
  window.DialogAnswer = dir_ + "/no/such/folder/pad";
  core.ChooseAndSavePreset();
  EXPECT_EQ(window.UsedPresets.size(), 2u);
  EXPECT_EQ(window.Errors.size(), 2u);
}

TEST_F(PresetFileUseTest, APresetNamedFromOutsideIsReportedWhenItOpens) {
  ASSERT_FALSE(core.SavePreset("lead").has_value());
  EXPECT_TRUE(window.UsedPresets.empty()) << "saved without the dialog";

  EXPECT_FALSE(core.OpenNamedPreset("lead").has_value());
  EXPECT_EQ(core.OpenNamedPreset("gone").value().Text, "File not found");
  EXPECT_EQ(window.UsedPresets, Names{"lead.mrp"});
  EXPECT_TRUE(window.Errors.empty()) << "the caller shows the error";
}

}  // namespace
}  // namespace murmitron::test
