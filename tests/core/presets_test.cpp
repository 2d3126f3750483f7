/*
 * Tests how the core saves, opens and resets preset records, and what the file dialogs around them
 * report to the window. Records are built byte by byte: PutInt32 writes little-endian 32-bit
 * fields, PutName writes a length-prefixed name, and WriteRecord puts a whole record or only its
 * first bytes on disk. Take gathers every parameter, every label, the captured record, slot 1's
 * samples, the selected oscillator and the play length into a Snapshot, so ExpectSame can prove a
 * command changed nothing. Each test runs in its own scratch directory, with the first default
 * sample written before the core starts, and FileCommands drives the dialog-based open and save
 * through the fake window.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/murmitron_core.h"
#include "core/sound_setup.h"
#include "core_probe.h"
#include "fakes.h"
#include "preset_offsets.h"
#include "scratch_files.h"

namespace murmitron::test {

namespace {

// One past the last byte of a full record: the default length for WriteRecord and the end of every
// whole-record comparison.
constexpr int32_t kEnd = kPresetRecordSize;

// Byte i takes bits 8*i to 8*i+7, so 20 is written as 20, 0, 0, 0 and -50 as 206, 255, 255, 255.
// Casting to uint32_t first keeps the shift of a negative value well defined. Nothing checks
// bounds, so offset + 3 must lie inside the record.
void PutInt32(PresetRecord& record, int32_t offset, int32_t value) {
  for (int32_t i = 0; i < 4; ++i) {
    record.Bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
  }
}

// The first byte holds the length and the characters follow, with no terminator. The length is
// cast to one byte, so names longer than 255 would not round-trip.
void PutName(PresetRecord& record, int32_t offset, const std::string& name) {
  record.Bytes[offset] = static_cast<uint8_t>(name.size());
  std::copy(name.begin(), name.end(), record.Bytes.begin() + offset + 1);
}

// Writing only the first size bytes lets a test make a file shorter than a preset, such as the
// 104-byte file in AShortFileChangesOnlyWhatItReaches.
void WriteRecord(const std::string& path, const PresetRecord& record, int32_t size = kEnd) {
  WriteBytes(path, std::vector<uint8_t>(record.Bytes.begin(), record.Bytes.begin() + size));
}

// Copies the half-open range [from, to), so parts of two records can be compared as plain vectors.
std::vector<uint8_t> Bytes(const PresetRecord& record, int32_t from, int32_t to) {
  return {record.Bytes.begin() + from, record.Bytes.begin() + to};
}

// Everything a preset command may change, to see that one changed nothing.
struct Snapshot {
  // One value per parameter, in ParamId order from 0 to kParamCount - 1.
  std::vector<int32_t> Values;
  std::vector<std::string> Labels;
  std::vector<uint8_t> Record;
  std::vector<int16_t> Slot1;
  int32_t Selected;
  int32_t PlayLength;
};

Snapshot Take(MurmitronCore& core) {
  Snapshot s;
  for (int32_t i = 0; i < kParamCount; ++i) s.Values.push_back(core.Store().Get(ParamId(i)));
  for (int32_t i = 0; i < kLabelCount; ++i) s.Labels.push_back(core.Label(LabelId(i)));
  PresetRecord record;
  // The captured record covers settings that are not parameters. A change a preset command makes
  // there shows up even when every control still reads the same.
  record = core.CapturePreset();
  s.Record = Bytes(record, 0, kEnd);
  // Slot 1's samples are copied because reloading a sample can change them without moving any
  // control.
  s.Slot1.assign(core.Slots().Samples(kSlot1).Samples,
                 core.Slots().Samples(kSlot1).Samples + core.Slots().Samples(kSlot1).Count);
  s.Selected = CoreProbe::Bank(core).Selected;
  s.PlayLength = core.Playback().PlayLength();
  return s;
}

// Parameters are compared one at a time, with the parameter's name attached, so a failure names
// the control that moved.
void ExpectSame(const Snapshot& before, const Snapshot& after) {
  for (int32_t i = 0; i < kParamCount; ++i) {
    EXPECT_EQ(before.Values[i], after.Values[i]) << kParamInfo[i].Name;
  }
  EXPECT_EQ(before.Labels, after.Labels);
  EXPECT_EQ(before.Record, after.Record);
  EXPECT_EQ(before.Slot1, after.Slot1);
  EXPECT_EQ(before.Selected, after.Selected);
  EXPECT_EQ(before.PlayLength, after.PlayLength);
}

// Starts in a scratch directory holding the first default sample (0x1234, 1) and not the
// second.
class PresetsTest : public ::testing::Test {
 protected:
  // The sample file must exist before Start so that start-up can load it. Its four bytes give slot
  // 1 the two samples the first test asserts.
  void SetUp() override {
    WriteBytes("16tone3.smp", {0x34, 0x12, 1, 0});
    core.Start();
  }

  // A preset that differs from the start-up one in the sound's length (20 K samples).
  PresetRecord LongPreset() {
    // Starting from the start-up record makes the silence length the only difference. A stored 20
    // there renders 20480 samples, against 10240 for the start-up value of 10.
    PresetRecord record = CoreProbe::StartupPreset(core);
    PutInt32(record, kSilenceLengthOffset, 20);
    return record;
  }

  // Members initialise in declaration order, so the scratch directory is entered before the core
  // is built and before any file is written.
  const std::shared_ptr<const std::string> scratch_ = EnterScratchDir();
  const std::string dir_ = *scratch_;
  FakeWaveOut wave;
  FakeWindow window;
  MurmitronCore core{{.WaveOut = &wave, .Window = &window}};
  FileCommands files{core, window, window};
};

TEST_F(PresetsTest, SavingRightAfterStartupAndOpeningAgainChangesNothing) {
  ASSERT_EQ(core.Slots().Samples(kSlot1).Count, 2);
  const Snapshot before = Take(core);

  // Each preset command returns an empty optional on success and an error with Text on failure.
  ASSERT_FALSE(core.SavePreset("start").has_value());
  const std::vector<uint8_t> file = ReadBytes("start.mrp");
  // 3967 is kPresetRecordSize: a save writes the whole record, byte for byte the start-up one.
  ASSERT_EQ(file.size(), 3967u);
  EXPECT_EQ(file, Bytes(CoreProbe::StartupPreset(core), 0, kEnd));
  // Half-open byte ranges that a save must leave zero.
  const std::pair<int32_t, int32_t> kReserved[] = {{0, 8}, {105, 108}, {121, 124}, {136, 140}};
  for (const auto& [from, to] : kReserved) {
    for (int32_t i = from; i < to; ++i) EXPECT_EQ(file[i], 0) << "reserved byte " << i;
  }

  // Reopening must restore everything Take sees. RenderSuppress returning to 0 shows that any hold
  // the open took on rendering was released.
  ASSERT_FALSE(core.OpenPreset("start").has_value());
  ExpectSame(before, Take(core));
  EXPECT_EQ(core.Store().RenderSuppress(), 0);
}

TEST_F(PresetsTest, AShortFileChangesOnlyWhatItReaches) {
  // Move away from the start-up state in places the file does not reach.
  WriteBytes("other.smp", {9, 9, 9, 9, 9, 9});
  CoreProbe::LoadSample(core, kSlot1, "other.smp");
  core.Store().UserSet(ParamId::CrossFaderBar, 100);
  core.Store().UserSet(ParamId::LFO1RandomRadioButton, 1);
  SetOscillator(core, 5, {{ParamId::SineGeneratorVolumeBar, 1}});

  PresetRecord source = CoreProbe::StartupPreset(core);
  // Fills 21 consecutive 32-bit fields from envelope 1's attack with the values 2 to 22. The last
  // one lands on Env3IterationsBar, which is checked for 22 below.
  for (int32_t i = 0; i < 21; ++i) PutInt32(source, kEnv1AttackOffset + 4 * i, 2 + i);
  PutInt32(source, kLfo1FrequencyOffset, 100);
  PutInt32(source, kLfo1FrequencyOffset + 4, -50);
  PutInt32(source, kLfo1FrequencyOffset + 8, 2000);
  // Only the first 104 bytes reach the file. Everything from byte 104 on, including the cross
  // fader, LFO1 kind, oscillator 5 and sample changes made above, must come back at start-up
  // values.
  WriteRecord("short.mrp", source, 104);

  ASSERT_FALSE(core.OpenPreset("short").has_value());
  PresetRecord after;
  after = core.CapturePreset();
  EXPECT_EQ(Bytes(after, 0, 104), Bytes(source, 0, 104));
  EXPECT_EQ(Bytes(after, 104, kEnd), Bytes(CoreProbe::StartupPreset(core), 104, kEnd));
  EXPECT_EQ(core.Store().Get(ParamId::Env3IterationsBar), 22);
  EXPECT_EQ(core.Label(LabelId::LFO1FrequencyLabel), "Frequency: 6.3Hz");
  EXPECT_EQ(core.Slots().Samples(kSlot1).Count, 2) << "the start-up sample is back";
  EXPECT_EQ(core.Label(LabelId::Sample1Name), "16tone3.smp");
}

// A file of another size than a preset's opens as it always did, and says so, naming the file
// and its size; a file of the right size says nothing.
TEST_F(PresetsTest, AFileOfAnotherSizeSaysSoWhenItOpens) {
  // Each case gives a file size and the note expected from it. Sizes 0 and 1000 fall short, 5000
  // overflows, and the exact size must give an empty note.
  const struct {
    size_t Size;
    std::string Note;
  } kCases[] = {
      {0,
       "cut.mrp holds 0 bytes, not the 3967 of a preset: the settings it does not reach were "
       "kept from the start-up values."},
      {1000,
       "cut.mrp holds 1000 bytes, not the 3967 of a preset: the settings it does not reach "
       "were kept from the start-up values."},
      {5000,
       "cut.mrp holds 5000 bytes, more than the 3967 of a preset: the bytes beyond them "
       "were left unread."},
      {kPresetRecordSize, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Size);
    // Built from the start-up record so that only the size differs. resize truncates it or pads it
    // with zeros.
    std::vector<uint8_t> bytes(CoreProbe::StartupPreset(core).Bytes.begin(),
                               CoreProbe::StartupPreset(core).Bytes.end());
    bytes.resize(c.Size, 0);
    WriteBytes("cut.mrp", bytes);
    // Cleared every round so that only this open's note is counted. The window gets a note only
    // when it is non-empty.
    window.Notes.clear();
    ASSERT_FALSE(core.OpenPreset("cut").has_value());
    EXPECT_EQ(core.PresetNote(), c.Note);
    EXPECT_EQ(window.Notes,
              c.Note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Note});
  }
}

TEST_F(PresetsTest, DamagedValuesAreClampedOrIgnoredAndSavedAsShown) {
  // Offset and width of the damaged field, the value stored there, the control that shows it, the
  // value that control must show, and the value a new save writes back.
  const struct {
    int32_t Offset;
    bool Int32;
    int32_t Stored;
    ParamId Control;
    int32_t Shown;
    int32_t SavedAgain;
  } kCases[] = {
      {kCrossFaderOffset, true, 300, ParamId::CrossFaderBar, 256, 256},
      {kCrossFaderOffset, true, -5, ParamId::CrossFaderBar, 0, 0},
      {kLfo1KindOffset, false, 3, ParamId::LFO1RandomRadioButton, 1, 5},
      {kLfo1KindOffset, false, 0, ParamId::LFO1SineRadioButton, 1, 0},
      {kLfo2KindOffset, false, 5, ParamId::LFO2RandomRadioButton, 1, 5},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(Info(c.Control).Name) + " " + std::to_string(c.Stored));
    // Re-selecting Random before each case makes the stored-0 case a real change to Sine.
    core.Store().UserSet(ParamId::LFO1RandomRadioButton, 1);
    PresetRecord record = CoreProbe::StartupPreset(core);
    if (c.Int32) {
      PutInt32(record, c.Offset, c.Stored);
    } else {
      record.Bytes[c.Offset] = static_cast<uint8_t>(c.Stored);
    }
    WriteRecord("damaged.mrp", record);

    ASSERT_FALSE(core.OpenPreset("damaged").has_value());
    EXPECT_EQ(core.Store().Get(c.Control), c.Shown);
    ASSERT_FALSE(core.SavePreset("again").has_value());
    const std::vector<uint8_t> saved = ReadBytes("again.mrp");
    // Four-byte fields are read back with Int32At and one-byte fields directly. A stored 3 is thus
    // saved as 5, the value the shown choice writes, not the stored one.
    EXPECT_EQ(c.Int32 ? Int32At(&saved[c.Offset]) : saved[c.Offset], c.SavedAgain);
  }
  EXPECT_EQ(core.Label(LabelId::CrossFaderLabel), "Cross Fader: [100/0]  ");
}

TEST_F(PresetsTest, AStoredSampleNotFoundIsLookedForUnderItsBareName) {
  WriteBytes("bass.smp", {7, 0, 8, 0, 9, 0});
  // A Windows-style path and a POSIX one must both fall back to bass.smp in the current directory.
  for (const std::string stored : {"C:\\old\\bass.smp", "/gone/dir/bass.smp"}) {
    SCOPED_TRACE(stored);
    PresetRecord record = CoreProbe::StartupPreset(core);
    PutName(record, kSample1NameOffset, stored);
    PutName(record, kSample2NameOffset, "/gone/dir/nothing.smp");
    WriteRecord("moved.mrp", record);

    ASSERT_FALSE(core.OpenPreset("moved").has_value());
    // The six bytes of bass.smp make three samples. The slot 2 name points nowhere, so that slot,
    // its label and its stored name come out empty.
    EXPECT_EQ(core.Slots().Samples(kSlot1).Count, 3);
    EXPECT_EQ(core.Label(LabelId::Sample1Name), "bass.smp");
    EXPECT_EQ(core.Slots().StoredName(kSlot1), "bass.smp");
    EXPECT_EQ(core.Slots().Samples(kSlot2).Count, 0);
    EXPECT_EQ(core.Label(LabelId::Sample2Name), "");
    EXPECT_EQ(core.Slots().StoredName(kSlot2), "");
  }
  EXPECT_TRUE(window.Errors.empty()) << "a missing sample is no error";
}

TEST_F(PresetsTest, AStoredByteSwapMarkSwapsTheReloadedSample) {
  PresetRecord record = CoreProbe::StartupPreset(core);
  // A mark of 1 makes the reload swap the bytes of each sample: 0x1234 becomes 0x3412 and 1
  // becomes 0x0100.
  record.Bytes[kSample1MarkOffset] = 1;
  WriteRecord("swapped.mrp", record);

  ASSERT_FALSE(core.OpenPreset("swapped").has_value());
  EXPECT_EQ(core.Slots().Samples(kSlot1).Samples[0], 0x3412);
  EXPECT_EQ(core.Slots().Samples(kSlot1).Samples[1], 0x0100);
  EXPECT_TRUE(core.Store().Checked(ParamId::Byteswapsample1));

  ASSERT_FALSE(core.SavePreset("swapped-again").has_value());
  EXPECT_EQ(ReadBytes("swapped-again.mrp")[kSample1MarkOffset], 1);
}

TEST_F(PresetsTest, OpenRendersOnlyThroughAutoRenderNewAlwaysRenders) {
  WriteRecord("long.mrp", LongPreset());
  // Applying a record sets values only, so the play length stays at the start-up 10240.
  CoreProbe::ApplyPreset(core, LongPreset());
  EXPECT_EQ(core.Playback().PlayLength(), 10240) << "an apply alone renders nothing";
  // Going back to the start-up record gives the following open something to change.
  CoreProbe::ApplyPreset(core, CoreProbe::StartupPreset(core));

  ASSERT_FALSE(core.OpenPreset("long").has_value());
  EXPECT_EQ(core.Playback().PlayLength(), 20480);
  EXPECT_TRUE(core.Store().Checked(ParamId::AutoRegenerateCheckBox));

  // With Auto Render off, New still renders, but opening only shows the new length. Auto Render
  // itself stays off after the open, so it is not taken from the file.
  core.Store().UserSet(ParamId::AutoRegenerateCheckBox, 0);
  core.NewPreset();
  EXPECT_EQ(core.Playback().PlayLength(), 10240) << "New renders with Auto Render off";
  EXPECT_EQ(core.Store().Get(ParamId::SilenceLengthScrollBar), 10);

  ASSERT_FALSE(core.OpenPreset("long").has_value());
  EXPECT_EQ(core.Store().Get(ParamId::SilenceLengthScrollBar), 20);
  EXPECT_EQ(core.Label(LabelId::SilenceLengthLabel), "Length: 0.454s, 20K    ");
  EXPECT_EQ(core.Playback().PlayLength(), 10240) << "shown, not rendered";
  EXPECT_FALSE(core.Store().Checked(ParamId::AutoRegenerateCheckBox));
}

TEST_F(PresetsTest, OpeningWhilePlayingStopsForTheApplyAndPlaysTheNewSoundAfter) {
  WriteRecord("long.mrp", LongPreset());
  core.Play();
  ASSERT_TRUE(core.Playback().Playing());
  int32_t changesWhilePlaying = 0;
  // Counts parameter changes made under suppression while the device is open. Zero means playback
  // stopped before the apply changed any value.
  core.Store().AddObserver([&](ParamId) {
    if (core.Store().RenderSuppress() > 0 && wave.IsOpen) ++changesWhilePlaying;
  });

  ASSERT_FALSE(core.OpenPreset("long").has_value());
  EXPECT_EQ(changesWhilePlaying, 0);
  EXPECT_TRUE(core.Playback().Playing());
  ASSERT_FALSE(wave.Submits.empty());
  // Two bytes per sample, less 4, the same relation the render tests use for a submitted buffer.
  EXPECT_EQ(wave.Submits.back().Bytes, 2 * 20480 - 4) << "the new sound plays";
}

TEST_F(PresetsTest, OpenCommandGoesToThePresetsFolderAndSetsTheSaveName) {
  const std::string folder = dir_ + "/presets";
  // mkdir returns 0 on success, and the test stops if the folder cannot be made.
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  WriteBytes(folder + "/kick.smp", {1, 0});
  PresetRecord record = CoreProbe::StartupPreset(core);
  // The stored path does not exist. The sample is found only because the open moves the current
  // directory into the preset's folder, as the next checks show.
  PutName(record, kSample1NameOffset, "/elsewhere/kick.smp");
  WriteRecord(folder + "/bass.mrp", record);

  // The answer has no extension, yet bass.mrp is opened.
  window.DialogAnswer = folder + "/bass";
  files.OpenPreset();

  EXPECT_TRUE(window.Errors.empty());
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder));
  EXPECT_EQ(core.Label(LabelId::Sample1Name), "kick.smp") << "found beside the preset";
  ASSERT_EQ(window.Dialogs.size(), 1u);
  // NextDialogStart returns the path the next dialog starts from: the open dialog gets the name as
  // answered, the save dialog the same name with .mrp.
  EXPECT_EQ(window.NextDialogStart([&] { files.OpenPreset(); }), folder + "/bass");
  EXPECT_EQ(window.NextDialogStart([&] { files.SavePreset(); }), folder + "/bass.mrp");
  EXPECT_EQ(window.Dialogs[0].first, FileDialogKind::kOpenPreset);
}

TEST_F(PresetsTest, APresetThatCannotBeReadChangesNothing) {
  window.DialogAnswer = "kept";
  // A successful save sets the name the save dialog starts from. That name must survive the failed
  // opens that follow.
  files.SavePreset();
  // Rendering first leaves the oscillators fresh, so the staleness check at the end can only fail
  // if the failed open touched them.
  core.RenderAll();
  const Snapshot before = Take(core);
  const int32_t drawsBefore = window.Draws;

  window.DialogAnswer = dir_ + "/missing";
  files.OpenPreset();
  EXPECT_EQ(window.Errors, (std::vector<std::string>{"File not found"}));
  // A directory named folder.mrp exists but cannot be read as a preset, so opening it gives
  // "Invalid filename" rather than "File not found".
  ASSERT_EQ(::mkdir("folder.mrp", 0700), 0);
  EXPECT_EQ(core.OpenPreset("folder").value().Text, "Invalid filename");

  ExpectSame(before, Take(core));
  EXPECT_EQ(window.Draws, drawsBefore) << "not even a redraw";
  EXPECT_TRUE(core.Store().Checked(ParamId::AutoRegenerateCheckBox));
  EXPECT_EQ(window.NextDialogStart([&] { files.SavePreset(); }), "kept");
  EXPECT_FALSE(CoreProbe::OscillatorsStale(core));
}

TEST_F(PresetsTest, AStepNoteChangedWithAutoRenderOffIsSaved) {
  core.Store().UserSet(ParamId::AutoRegenerateCheckBox, 0);
  // With Auto Render off the note change still has to reach the saved record.
  core.Store().UserSet(ParamId::Note1ComboBox, 7);

  ASSERT_FALSE(core.SavePreset("notes").has_value());
  EXPECT_EQ(Int32At(&ReadBytes("notes.mrp")[kPatternsOffset]), 7);
}

TEST_F(PresetsTest, OpeningShowsTheSelectedOscillatorsStoredValues) {
  CoreProbe::SelectOscillator(core, 6);
  core.Store().UserSet(ParamId::Harmonic1Bar, 77);
  // The modulation box takes a bit mask with one bit per source.
  core.Store().UserSet(ParamId::SineGeneratorVolumeModulationBox, 1 << kSourceLfo1);
  CoreProbe::SelectOscillator(core, 2);
  core.Store().UserSet(ParamId::Harmonic1Bar, 33);
  ASSERT_FALSE(core.SavePreset("bank").has_value());

  CoreProbe::SelectOscillator(core, 6);
  core.Store().UserSet(ParamId::Harmonic1Bar, 11);
  core.Store().UserSet(ParamId::SineGeneratorVolumeModulationBox, 1 << kSourceNone);
  // Opening brings back oscillator 6's harmonic and modulation as saved, not the values just set,
  // and keeps oscillator 6 selected.
  ASSERT_FALSE(core.OpenPreset("bank").has_value());

  EXPECT_EQ(CoreProbe::Bank(core).Selected, 6);
  EXPECT_EQ(core.Store().Get(ParamId::Harmonic1Bar), 77);
  EXPECT_EQ(core.Store().GetModulationSet(ParamId::SineGeneratorVolumeModulationBox),
            (ModulationSet{0, 0, 0, 0, 1}));
  // The unselected oscillator 2 keeps its own saved harmonic.
  EXPECT_EQ(CoreProbe::Bank(core).Oscillators[2].Harmonics[0], 33);
}

TEST_F(PresetsTest, SaveCommandAppendsTheExtensionAndReportsFailures) {
  // An empty answer counts as a cancel, so no file named only ".mrp" may appear.
  window.DialogAnswer = "";
  files.SavePreset();
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/.mrp")) << "cancelled";

  window.DialogAnswer = dir_ + "/song";
  files.SavePreset();
  EXPECT_EQ(ReadBytes(dir_ + "/song.mrp").size(), 3967u);
  // The next save dialog starts from the name as answered, without the extension the save
  // appended.
  EXPECT_EQ(window.NextDialogStart([&] { files.SavePreset(); }), dir_ + "/song");

  window.DialogAnswer = dir_ + "/no/such/folder/song";
  files.SavePreset();
  EXPECT_EQ(window.Errors, (std::vector<std::string>{"File not found"}));
  // Three dialogs ran: the cancelled one, the save of song, and the failed one. The failed save
  // started from the last good name.
  ASSERT_EQ(window.Dialogs.size(), 3u);
  EXPECT_EQ(window.Dialogs[2].first, FileDialogKind::kSavePreset);
  EXPECT_EQ(window.Dialogs[2].second, dir_ + "/song");
}

// The window keeps a list of the preset files used last: it hears of every one opened or saved,
// and of none that failed.
TEST_F(PresetsTest, TheDialogsReportTheFileTheyUsed) {
  // Saved under the name chosen, with the extension the save appends.
  window.DialogAnswer = dir_ + "/pad";
  // Only the two successful saves and opens reach UsedPresets. Each of the two failures reports
  // one error.
  files.SavePreset();
  EXPECT_EQ(window.UsedPresets, std::vector<std::string>{dir_ + "/pad.mrp"});

  window.DialogAnswer = dir_ + "/pad.mrp";
  files.OpenPreset();
  EXPECT_EQ(window.UsedPresets, (std::vector<std::string>{dir_ + "/pad.mrp", dir_ + "/pad.mrp"}));

  // Cancelled, missing, or in a folder that is not there: nothing to report.
  window.DialogAnswer.clear();
  files.OpenPreset();
  files.SavePreset();
  window.DialogAnswer = dir_ + "/missing.mrp";
  files.OpenPreset();
  window.DialogAnswer = dir_ + "/no/such/folder/pad";
  files.SavePreset();
  EXPECT_EQ(window.UsedPresets.size(), 2u);
  EXPECT_EQ(window.Errors.size(), 2u);
}

// A name typed without ".mrp" is asked about as the file it becomes; that file is left as it was
// unless the user agrees. The window hears which preset the settings now belong to.
TEST_F(PresetsTest, SavingOverAnExistingPresetAsksAboutTheNameWithTheExtension) {
  // A full-sized file of sevens, to tell whether the save overwrote it.
  const std::vector<uint8_t> victim(kPresetRecordSize, 7);
  WriteBytes("victim.mrp", victim);
  window.DialogAnswer = dir_ + "/victim";
  // The replace question names the file with .mrp appended. A refusal leaves the file as it was
  // and names no preset.
  files.SavePreset();
  EXPECT_EQ(window.ReplaceQuestions, std::vector<std::string>{dir_ + "/victim.mrp"});
  EXPECT_EQ(ReadBytes("victim.mrp"), victim);
  EXPECT_TRUE(window.NamedPresets.empty());

  window.ReplaceAnswer = true;
  // Once the user agrees, the file holds the current record and the window hears which file the
  // settings belong to.
  files.SavePreset();
  EXPECT_EQ(window.ReplaceQuestions.size(), 2u);
  const PresetRecord saved = core.CapturePreset();
  EXPECT_EQ(ReadBytes("victim.mrp"), std::vector<uint8_t>(saved.Bytes.begin(), saved.Bytes.end()));
  EXPECT_EQ(window.NamedPresets, std::vector<std::string>{dir_ + "/victim.mrp"});

  // A new name asks nothing; "New preset" belongs to no file.
  window.DialogAnswer = dir_ + "/fresh";
  files.SavePreset();
  // New reports an empty name, because the settings then belong to no file.
  core.NewPreset();
  EXPECT_EQ(window.ReplaceQuestions.size(), 2u);
  EXPECT_EQ(window.NamedPresets,
            (std::vector<std::string>{dir_ + "/victim.mrp", dir_ + "/fresh.mrp", ""}));
}

TEST_F(PresetsTest, APresetNamedFromOutsideIsReportedWhenItOpens) {
  ASSERT_FALSE(core.SavePreset("lead").has_value());
  EXPECT_TRUE(window.UsedPresets.empty()) << "saved without the dialog";

  // OpenNamedPreset returns its error instead of showing it. Only the successful open is reported
  // as used.
  EXPECT_FALSE(files.OpenNamedPreset("lead").has_value());
  EXPECT_EQ(files.OpenNamedPreset("gone").value().Text, "File not found");
  EXPECT_EQ(window.UsedPresets, std::vector<std::string>{"lead.mrp"});
  EXPECT_TRUE(window.Errors.empty()) << "the caller shows the error";
}

TEST_F(PresetsTest, NewPresetRestoresTheStartupRecordButNotTheChoices) {
  core.Store().UserSet(ParamId::Env2AttackBar, 99);
  core.Store().UserSet(ParamId::Note3ComboBox, 12);
  core.Store().UserSet(ParamId::SaveTypeWAVRadioButton, 1);
  CoreProbe::SelectOscillator(core, 4);
  core.Store().UserSet(ParamId::Oscillator5CheckBox, 1);
  // Swapping the bytes of slot 1 and loading slot 2 set up sample changes that New has to undo.
  core.ByteSwapSample(kSlot1);
  CoreProbe::LoadSample(core, kSlot2, "16tone3.smp");

  core.NewPreset();
  PresetRecord now;
  now = core.CapturePreset();
  // New leaves the captured record equal to the start-up record.
  EXPECT_EQ(Bytes(now, 0, kEnd), Bytes(CoreProbe::StartupPreset(core), 0, kEnd));
  // Slot 1 is reloaded without the swap, and slot 2, which start-up leaves empty, is cleared
  // again.
  EXPECT_EQ(core.Slots().Samples(kSlot1).Samples[0], 0x1234) << "reloaded unswapped";
  EXPECT_EQ(core.Slots().Samples(kSlot2).Count, 0);
  // The selected oscillator and the save type are choices outside the record, so New keeps them.
  EXPECT_EQ(CoreProbe::Bank(core).Selected, 4);
  EXPECT_TRUE(core.Store().Checked(ParamId::SaveTypeWAVRadioButton));
  EXPECT_EQ(core.Store().RenderSuppress(), 0);
}

}  // namespace
}  // namespace murmitron::test
