// Saving presets and sounds where it cannot succeed (a folder without write access, a full disk,
// a folder that is a file) and under unusual names: every failure reaches the error box with the
// program's text, and every file already there stays byte for byte as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "core/murmitron_core.h"
#include "core_probe.h"
#include "fakes.h"
#include "full_disk.h"
#include "scratch_files.h"

namespace murmitron::test {

namespace {

using Lines = std::vector<std::string>;

class SaveFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core.Start();
    // Asked about old.mrp, the user agrees to replace it.
    window.ReplaceAnswer = true;
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // A preset and a sound saved earlier, which no failed save may touch.
  void WriteOldFiles(const std::string& folder) {
    WriteBytes(folder + "/old.mrp", std::vector<uint8_t>(kPresetRecordSize, 0x55));
    WriteBytes(folder + "/Snd0.xi", {1, 2, 3});
  }

  // The preset command saves over old.mrp and as new.mrp in folder, then the sound is saved in
  // the current directory; returns what the error box showed.
  Lines SaveEverything(const std::string& folder) {
    for (const char* name : {"/old", "/new"}) {
      window.DialogAnswer = folder + name;
      files.SavePreset();
    }
    const std::vector<int16_t> sound(core.Sound().Samples,
                                     core.Sound().Samples + core.Sound().Count);
    core.SaveSound();
    Lines lines = window.Errors;
    if (!std::equal(sound.begin(), sound.end(), core.Sound().Samples)) lines.push_back("changed");
    return lines;
  }

  const std::shared_ptr<const std::string> scratch_ = EnterScratchDir();
  const std::string dir_ = *scratch_;
  FakeWindow window;
  MurmitronCore core{{.Window = &window}};
  FileCommands files{core, window, window};
};

TEST_F(SaveFailureTest, WithoutWriteAccessEverySaveIsRefusedAndNothingChanges) {
  WriteOldFiles(dir_);
  const FolderBytes before = FolderContents(dir_);
  for (const auto& [name, bytes] : before) ::chmod(Path(name).c_str(), 0444);
  ::chmod(dir_.c_str(), 0555);

  // Over the old preset, as a new preset, and as the sound's first free name Snd1.xi.
  RunAsOrdinaryUser([&] { EXPECT_EQ(SaveEverything(dir_), Lines(3, "File access denied")); });
  ::chmod(dir_.c_str(), 0700);
  EXPECT_EQ(FolderContents(dir_), before);
}

TEST_F(SaveFailureTest, OnAFullDiskEverySaveSaysDiskFullAndNothingChanges) {
  const std::string disk = Path("disk");
  ASSERT_EQ(::mkdir(disk.c_str(), 0700), 0);
  RunInChildProcess([&] {
    if (!MountSmallDisk(disk)) GTEST_SKIP() << "cannot mount a small disk here";
    // The mount hides what the folder held; the current directory has to be entered again.
    std::filesystem::current_path(disk);
    WriteOldFiles(disk);
    FillDisk(disk + "/filler");
    const FolderBytes before = FolderContents(disk);
    EXPECT_EQ(SaveEverything(disk), Lines(3, "Disk full"));
    EXPECT_EQ(FolderContents(disk), before) << "the disk's files changed";
  });
}

TEST_F(SaveFailureTest, AFolderThatIsAFileIsAnInvalidName) {
  WriteOldFiles(dir_);
  const FolderBytes before = FolderContents(dir_);
  window.DialogAnswer = Path("old.mrp/new");
  files.SavePreset();
  EXPECT_EQ(window.Errors, Lines{"Invalid filename"});
  EXPECT_EQ(FolderContents(dir_), before);
}

TEST_F(SaveFailureTest, UnusualNamesSaveAndOpenAgain) {
  // A folder of blanks and non-ASCII bytes (UTF-8 and not), and a path of 120 characters.
  const std::string odd = Path("my presets \xC3\xA9\xFF");
  ASSERT_EQ(::mkdir(odd.c_str(), 0700), 0);
  const std::string deep = dir_ + "/" + std::string(120 - dir_.size() - 7, 'd');
  ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  const std::string names[] = {odd + "/bass line", odd + "/\xE2\x99\xAB", deep + "/x"};
  ASSERT_EQ(names[2].size() + 4, 120u) << "with .mrp";
  core.Store().UserSet(ParamId::Env1AttackBar, 77);
  PresetRecord saved;
  saved = core.CapturePreset();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    window.DialogAnswer = name;
    files.SavePreset();
    core.NewPreset();
    files.OpenPreset();
    EXPECT_TRUE(window.Errors.empty());
    EXPECT_EQ(ReadBytes(name + ".mrp"),
              std::vector<uint8_t>(saved.Bytes.begin(), saved.Bytes.end()));
    EXPECT_EQ(core.Store().Get(ParamId::Env1AttackBar), 77);
  }
  // The sound is saved into the current directory, whatever its name.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(deep));
  std::filesystem::current_path(odd);
  core.SaveSound();
  EXPECT_TRUE(window.Errors.empty());
  EXPECT_TRUE(FileExists(odd + "/Snd0.xi"));
}

// A sample path longer than the stored name keeps its first 100 characters. Opening the preset
// tries that cut path, then its last part in the current directory.
TEST_F(SaveFailureTest, ALongSamplePathIsStoredCutAndFoundByItsCutName) {
  const std::string file = "bass.smp";
  const std::string folder = dir_ + "/" + std::string(120 - dir_.size() - 2 - file.size(), 'f');
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  WriteBytes(folder + "/" + file, {1, 0, 2, 0});
  CoreProbe::LoadSample(core, kSlot1, folder + "/" + file);
  ASSERT_EQ(core.Slots().Samples(kSlot1).Count, 2);
  ASSERT_FALSE(core.SavePreset("long").has_value());

  // Opened from another folder, where the cut path names no file.
  const std::string cut = (folder + "/" + file).substr(0, kStoredNameLength);
  const std::string cutName = cut.substr(cut.rfind('/') + 1);
  ASSERT_EQ(::mkdir(Path("elsewhere").c_str(), 0700), 0);
  std::filesystem::current_path(Path("elsewhere"));
  WriteBytes(cutName, {9, 0, 9, 0, 9, 0});
  ASSERT_FALSE(core.OpenPreset(dir_ + "/long").has_value());
  EXPECT_EQ(core.Slots().Samples(kSlot1).Count, 3);
  EXPECT_EQ(core.Slots().StoredName(kSlot1), cutName);
  EXPECT_EQ(core.Label(LabelId::Sample1Name), cutName);
}

}  // namespace
}  // namespace murmitron::test
