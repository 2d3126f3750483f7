/*
 * Tests the sample slots: loading files into a slot, byte-swapping a slot, the open-sample
 * command, and saving the rendered sound in each checked format. Each test runs a started core
 * with a fake window inside its own scratch directory, so relative file names resolve there and
 * file commands may move the current directory. Results are read from what the core exposes: the
 * sample count, the stored name, the slot's label and byte-swap mark, the window's draw count and
 * error list, and the oscillators' stale flag.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/murmitron_core.h"
#include "core/sound_setup.h"
#include "core_probe.h"
#include "fakes.h"
#include "scratch_files.h"
#include "slot_files.h"

namespace murmitron::test {

namespace {

class SamplesTest : public ::testing::Test {
 protected:
  void SetUp() override { core.Start(); }

  // Members start in declaration order, so the scratch directory is entered before the core below
  // is built; dir_ keeps its path so files can still be named there after a command has moved the
  // current directory.
  const std::shared_ptr<const std::string> scratch_ = EnterScratchDir();
  const std::string dir_ = *scratch_;
  FakeWindow window;
  MurmitronCore core{{.Window = &window}};
  FileCommands files{core, window, window};
};

// Builds 44 + 2 × samples bytes that begin with "RIFF" and are otherwise zero. For 100 that is 244
// bytes, and the cases below expect the loader to read all of them as 122 samples, header
// included.
std::vector<uint8_t> RiffHeaderAndSamples(int32_t samples) {
  std::vector<uint8_t> bytes = {'R', 'I', 'F', 'F'};
  bytes.resize(44 + 2 * samples, 0);
  return bytes;
}

// Every case starts from slot 1 holding seven.smp with its mark set, so a found file can be told
// apart from a failed load. A found file, even an empty one, sets the stored name and the label
// and clears the mark. A missing file, an empty name or a folder leaves the count at 0, the name
// and label empty, and the mark still set.
TEST_F(SamplesTest, LoadingSetsCountStoredNameLabelAndMark) {
  const std::string longName = std::string(120, 'n');
  ASSERT_EQ(::mkdir((dir_ + "/samples").c_str(), 0700), 0);
  WriteBytes("seven.smp", {1, 0, 2, 0, 3, 0, 4});
  WriteBytes("one.smp", {9});
  WriteBytes("empty.smp", {});
  WriteBytes("riff.wav", RiffHeaderAndSamples(100));
  WriteBytes(dir_ + "/samples/low.smp", {0, 1});
  WriteBytes(longName, {0, 1});
  // Seven bytes give 3 samples because the odd last byte is dropped, and one byte gives none. The
  // 120-character name is stored as its first 100 characters while the label keeps it whole, and a
  // path is labelled by its last part only.
  const struct {
    std::string Name;
    int32_t Count;
    std::string Stored, Label;
    bool MarkCleared;
  } kCases[] = {
      {"seven.smp", 3, "seven.smp", "seven.smp", true},
      {"one.smp", 0, "one.smp", "one.smp", true},
      {"empty.smp", 0, "empty.smp", "empty.smp", true},
      {"riff.wav", 122, "riff.wav", "riff.wav", true},
      {dir_ + "/samples/low.smp", 1, dir_ + "/samples/low.smp", "low.smp", true},
      {longName, 1, longName.substr(0, 100), longName, true},
      {"missing.smp", 0, "", "", false},
      {"", 0, "", "", false},
      {dir_ + "/samples", 0, "", "", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Name);
    // Reloading seven.smp and setting the mark again resets the slot, so no case depends on the
    // one before it.
    CoreProbe::LoadSample(core, kSlot1, "seven.smp");
    core.Store().Set(ParamId::Byteswapsample1, 1);

    CoreProbe::LoadSample(core, kSlot1, c.Name);
    EXPECT_EQ(core.Slots().Samples(kSlot1).Count, c.Count);
    EXPECT_EQ(core.Slots().StoredName(kSlot1), c.Stored);
    EXPECT_EQ(core.Label(LabelId::Sample1Name), c.Label);
    EXPECT_EQ(core.Store().Checked(ParamId::Byteswapsample1), !c.MarkCleared);
  }
  CoreProbe::LoadSample(core, kSlot1, "seven.smp");
  // Bytes 3,0 make the third sample 3, because samples are read little-endian.
  EXPECT_EQ(core.Slots().Samples(kSlot1).Samples[2], 3);
  CoreProbe::LoadSample(core, kSlot1, "riff.wav");
  // The header is not skipped: 'R','I' read little-endian give 0x4952, which is 18770.
  EXPECT_EQ(core.Slots().Samples(kSlot1).Samples[0], 18770) << "\"RI\" read as a number";
}

// The mark set first is cleared by the load. Swapping slot 2 turns its 0x0001 into 0x0100 while
// slot 1 keeps 1, so each slot has its own samples and its own mark.
TEST_F(SamplesTest, SlotsAreIndependentCopies) {
  WriteBytes("a.smp", {1, 0, 2, 0});
  core.Store().Set(ParamId::Byteswapsample1, 1);
  CoreProbe::LoadSample(core, kSlot1, "a.smp");
  CoreProbe::LoadSample(core, kSlot2, "a.smp");
  core.ByteSwapSample(kSlot2);

  EXPECT_EQ(core.Slots().Samples(kSlot1).Samples[0], 1);
  EXPECT_EQ(core.Slots().Samples(kSlot2).Samples[0], 0x0100);
  EXPECT_FALSE(core.Store().Checked(ParamId::Byteswapsample1));
  EXPECT_TRUE(core.Store().Checked(ParamId::Byteswapsample2));
  EXPECT_EQ(core.Label(LabelId::Sample2Name), "a.smp");
  EXPECT_EQ(core.Slots().StoredName(kSlot2), "a.smp");
}

TEST_F(SamplesTest, ByteSwapTwiceRestoresTheSamplesAndTheMark) {
  WriteBytes("a.smp", {0x34, 0x12, 0xFF, 0x7F});
  CoreProbe::LoadSample(core, kSlot1, "a.smp");
  const int32_t drawsBefore = window.Draws;

  // Bytes 34 12 load as 0x1234 and swap to 0x3412, and FF 7F loads as 0x7FFF and swaps to 0xFF7F,
  // which is negative as int16_t.
  core.ByteSwapSample(kSlot1);
  EXPECT_EQ(core.Slots().Samples(kSlot1).Samples[0], 0x3412);
  EXPECT_EQ(core.Slots().Samples(kSlot1).Samples[1], static_cast<int16_t>(0xFF7F));
  EXPECT_TRUE(core.Store().Checked(ParamId::Byteswapsample1));
  EXPECT_GT(window.Draws, drawsBefore) << "the command renders";
  EXPECT_FALSE(CoreProbe::OscillatorsStale(core)) << "set for the render, which used it up";

  // With "Auto Render" off the flag waits for the next render: oscillators may play the slot.
  core.Store().UserSet(ParamId::AutoRegenerateCheckBox, 0);
  core.ByteSwapSample(kSlot1);
  EXPECT_EQ(core.Slots().Samples(kSlot1).Samples[0], 0x1234);
  EXPECT_EQ(core.Slots().Samples(kSlot1).Samples[1], 0x7FFF);
  EXPECT_FALSE(core.Store().Checked(ParamId::Byteswapsample1));
  EXPECT_TRUE(CoreProbe::OscillatorsStale(core));
}

TEST_F(SamplesTest, OpenCommandLoadsTheChosenFileAndRenders) {
  ASSERT_EQ(::mkdir((dir_ + "/chosen").c_str(), 0700), 0);
  const std::string chosen = dir_ + "/chosen/x.smp";
  WriteBytes(chosen, {1, 0, 2, 0, 3, 0, 4, 0});
  core.Store().Set(ParamId::SampleLengthComboBox, 1);  // the sound takes slot 2's length

  // An empty answer acts as a cancelled dialog: the slot stays empty, and the dialog was offered
  // an empty name.
  window.DialogAnswer = "";
  files.LoadSample(kSlot2);
  EXPECT_EQ(core.Slots().Samples(kSlot2).Count, 0) << "cancelled";
  EXPECT_EQ(window.Dialogs.back().second, "");

  window.DialogAnswer = chosen;
  files.LoadSample(kSlot2);
  EXPECT_EQ(core.Slots().Samples(kSlot2).Count, 4);
  EXPECT_EQ(core.Playback().PlayLength(), 4) << "rendered with the new length";
  EXPECT_EQ(core.Label(LabelId::Sample2Name), "x.smp");
  // Loading through the dialog moves the current directory to the chosen file's folder.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir_ + "/chosen"));

  core.Store().UserSet(ParamId::AutoRegenerateCheckBox, 0);
  files.LoadSample(kSlot1);
  EXPECT_TRUE(CoreProbe::OscillatorsStale(core)) << "kept for the next render";
  // Three dialogs ran (cancelled, slot 2, slot 1). The third was offered the chosen path and,
  // answered with it again, loaded its 4 samples into slot 1.
  ASSERT_EQ(window.Dialogs.size(), 3u);
  EXPECT_EQ(window.Dialogs[2].first, FileDialogKind::kOpenSample);
  EXPECT_EQ(window.Dialogs[2].second, chosen) << "one dialog remembers the last name";
  EXPECT_EQ(core.Slots().Samples(kSlot1).Count, 4);
}

TEST_F(SamplesTest, SaveWritesTheNextFreeNameInTheCheckedFormat) {
  // Slot 1 mixed in unchanged, one sample ahead, is the sound; it is saved as last rendered,
  // whatever the controls say later.
  const std::vector<int16_t> sound = {0x1234, -1, 1};
  LoadSlot(core, kSlot1, {1, 0x1234, -1});
  SetControls(core, {{ParamId::SampleLengthComboBox, 0},
                     {ParamId::Sample1CheckBox, 1},
                     {ParamId::SamplesVolumeBar, 255},
                     {ParamId::VolumeModulationBox, 0}});
  CoreProbe::Render(core);
  ASSERT_EQ(std::vector<int16_t>(core.Sound().Samples, core.Sound().Samples + 3), sound);

  // Each size is the header (338 for XI, 44 for WAV, none for raw PCM) plus 3 samples of 2 bytes.
  // Free names are counted per extension: Intel PCM took Snd0.smp, so Motorola PCM gets Snd1.smp.
  const struct {
    ParamId Button;
    const char* Name;
    size_t Size;
  } kCases[] = {
      {ParamId::SaveTypeXIRadioButton, "Snd0.xi", 338 + 6},
      {ParamId::SaveTypeWAVRadioButton, "Snd0.wav", 44 + 6},
      {ParamId::SaveTypeIntelPCMRadioButton, "Snd0.smp", 6},
      {ParamId::SaveTypeMotorolaPCMRadioButton, "Snd1.smp", 6},
  };
  for (const auto& c : kCases) {
    core.Store().UserSet(c.Button, 1);
    core.SaveSound();
    EXPECT_EQ(ReadBytes(c.Name).size(), c.Size) << c.Name;
  }
  EXPECT_EQ(ReadBytes("Snd0.smp")[0], 0x34) << "little-endian";
  EXPECT_EQ(ReadBytes("Snd1.smp")[0], 0x12) << "big-endian";
  EXPECT_TRUE(window.Errors.empty());
  // Saving in four formats did not render again or change the sound.
  EXPECT_EQ(std::vector<int16_t>(core.Sound().Samples, core.Sound().Samples + 3), sound);

  // Unchecking the only checked button leaves none checked, which reads as XI. Snd0.xi already
  // exists, so the next name is Snd1.xi.
  core.Store().Set(ParamId::SaveTypeMotorolaPCMRadioButton, 0);
  EXPECT_EQ(CheckedSaveFormat(core.Store()), SaveFormat::Xi) << "none checked: the start format";
  const SoundExport second = CoreProbe::WriteSound(core);
  EXPECT_EQ(second.Name, "Snd1.xi");
  EXPECT_FALSE(second.Error.has_value());
}

TEST_F(SamplesTest, AFailedSaveReachesTheErrorBox) {
  // The current directory is gone: nothing can be created in it.
  ASSERT_EQ(::mkdir((dir_ + "/gone").c_str(), 0700), 0);
  // The test enters the folder and then removes it, so the process's current directory no longer
  // exists.
  std::filesystem::current_path(dir_ + "/gone");
  ASSERT_EQ(::rmdir((dir_ + "/gone").c_str()), 0);

  core.SaveSound();
  EXPECT_EQ(window.Errors, (std::vector<std::string>{"File not found"}));
  // The failed save did not create the folder again.
  EXPECT_FALSE(FileExists(dir_ + "/gone"));
}

}  // namespace
}  // namespace murmitron::test
