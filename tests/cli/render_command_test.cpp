// Rendering presets and saving what they make: the "Snd" names, the formats, --output,
// --save-preset and --force, presets that cannot be read and files that cannot be written.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/sample_buffer.h"
#include "files/preset_file.h"
#include "files/sound_export.h"
#include "params/preset_record.h"
#include "renderer_fixture.h"
#include "scratch_files.h"

namespace murmitron::test {
namespace {

using Names = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// Raw sound files hold 16-bit samples as two bytes each, low byte first, and Encoded reads them in
// that order.
constexpr size_t kBytesPerSample = 2;
constexpr int kBitsPerByte = 8;
// Raw formats carry no header, so a raw file's size is the sound's bytes alone.
constexpr int32_t kNoHeader = 0;

// The file the program's own export makes of the sound stored in `littleEndian`.
Bytes Encoded(SaveFormat format, const Bytes& littleEndian) {
  std::vector<int16_t> samples(littleEndian.size() / kBytesPerSample);
  for (size_t i = 0; i < samples.size(); ++i) {
    const size_t at = i * kBytesPerSample;
    // Each pair becomes low | high << 8: bytes {0x34, 0x12} give 0x1234, and {0xFF, 0xFF} give
    // 0xFFFF, which the cast turns into -1. An odd trailing byte is dropped by the division above.
    samples[i] = static_cast<int16_t>(littleEndian[at] | littleEndian[at + 1] << kBitsPerByte);
  }
  // The program's own encoder is used, so the test never restates a format's header or byte order.
  return EncodeSound(format, {static_cast<int32_t>(samples.size()), samples.data()});
}

class Renderer : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    // A fatal failure while making the tone preset ends SetUp, and the test body then does not
    // run.
    ASSERT_NO_FATAL_FAILURE(MakeTonePreset());
  }

  // The tone rendered in the start-up format, where nothing else is.
  Bytes ToneSound() {
    // --output keeps the reference out of the Snd names, so the checks that count Snd files are
    // not disturbed.
    const RunOutcome run = RunRenderer({kTonePreset, "--output", "reference.xi"});
    EXPECT_EQ(run.Status, kAllSaved) << run.Err;
    return ReadBytes("reference.xi");
  }
};

TEST_F(Renderer, SoundsTakeTheFirstFreeNameAndEveryPresetStartsAfresh) {
  const RunOutcome first = RunRenderer({kTonePreset});
  EXPECT_EQ(first.Status, kAllSaved);
  EXPECT_EQ(first.Out, "Snd0.xi\n");
  EXPECT_EQ(first.Err, "");

  // Within one call too, no state of one preset reaches the next.
  const RunOutcome more = RunRenderer({kTonePreset, kEmptyPreset, kTonePreset});
  EXPECT_EQ(more.Status, kAllSaved);
  EXPECT_EQ(more.Out, "Snd1.xi\nSnd2.xi\nSnd3.xi\n");
  const Bytes tone = ReadBytes("Snd0.xi");
  // The header is skipped so that only the samples are checked for sound.
  EXPECT_FALSE(IsSilent(Bytes(tone.begin() + kXiHeaderSize, tone.end())));
  EXPECT_EQ(ReadBytes("Snd1.xi"), tone);
  EXPECT_EQ(ReadBytes("Snd3.xi"), tone);
  // The empty preset applies the start-up record, whose sound differs from the tone's.
  EXPECT_NE(ReadBytes("Snd2.xi"), tone);
}

TEST_F(Renderer, OutputWritesTheSoundThereInsteadOfUnderASndName) {
  const Bytes reference = ToneSound();
  const RunOutcome run = RunRenderer({kTonePreset, "--output", "new.xi"});
  EXPECT_EQ(run.Status, kAllSaved);
  EXPECT_EQ(run.Out, "new.xi\n");
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(ReadBytes("new.xi"), reference);
  EXPECT_EQ(SoundFilesHere(), Names{});
}

TEST_F(Renderer, ExistingTargetsAreRefusedBeforeAnyRenderUnlessForced) {
  const Bytes reference = ToneSound();
  const Bytes old = {'o', 'l', 'd'};
  WriteBytes("taken.xi", old);
  WriteBytes("kept.mrp", old);
  const std::string takenXi = "murmitron-render: taken.xi: the file exists; --force replaces it.\n";
  const std::string keptMrp = "murmitron-render: kept.mrp: the file exists; --force replaces it.\n";
  const struct {
    Names Targets;
    std::string Refusals;
  } cases[] = {
      {{"--output", "taken.xi", "--save-preset", "free"}, takenXi},
      {{"--save-preset", "kept"}, keptMrp},
      {{"--save-preset", "kept.mrp", "--output", "taken.xi"}, takenXi + keptMrp},
  };
  // Each case has a taken target and no --force. The run must stop before rendering, so no Snd
  // file and no free.mrp appear even when only the sound's target is taken. In the third case
  // --save-preset comes first, yet the sound's refusal is reported first; "kept" and "kept.mrp"
  // name the same file.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Targets));
    Names args = {kTonePreset};
    args.insert(args.end(), c.Targets.begin(), c.Targets.end());
    const RunOutcome refused = RunRenderer(args);
    EXPECT_EQ(refused.Status, kNotAllSaved);
    EXPECT_EQ(refused.Out, "");
    EXPECT_EQ(refused.Err, c.Refusals);
    EXPECT_EQ(ReadBytes("taken.xi"), old);
    EXPECT_EQ(ReadBytes("kept.mrp"), old);
    EXPECT_EQ(SoundFilesHere(), Names{});
    EXPECT_FALSE(FileExists("free.mrp"));
  }

  // With --force both taken files are replaced: the sound matches the reference and the preset is
  // a full record.
  const RunOutcome forced =
      RunRenderer({kTonePreset, "--output", "taken.xi", "--save-preset", "kept", "--force"});
  EXPECT_EQ(forced.Status, kAllSaved);
  EXPECT_EQ(forced.Out, "taken.xi\nkept.mrp\n");
  EXPECT_EQ(ReadBytes("taken.xi"), reference);
  EXPECT_EQ(ReadBytes("kept.mrp").size(), static_cast<size_t>(kPresetRecordSize));
}

TEST_F(Renderer, SavedPresetRendersTheSameSoundAgain) {
  const RunOutcome saved =
      RunRenderer({kTonePreset, "--output", "first.xi", "--save-preset", "again"});
  EXPECT_EQ(saved.Status, kAllSaved);
  EXPECT_EQ(saved.Out, "first.xi\nagain.mrp\n");
  EXPECT_EQ(ReadBytes("again.mrp").size(), static_cast<size_t>(kPresetRecordSize));

  // Reopening the saved preset must give the same bytes as the first render.
  const RunOutcome again = RunRenderer({"again.mrp", "--output", "second.xi"});
  EXPECT_EQ(again.Status, kAllSaved);
  EXPECT_EQ(ReadBytes("second.xi"), ReadBytes("first.xi"));
  EXPECT_EQ(SoundFilesHere(), Names{});
}

TEST_F(Renderer, FilesThatCannotBeWrittenAreReportedAndLeaveNothing) {
  // A sound meant for the next Snd name that cannot be written is reported under the folder's
  // absolute path.
  const std::string folder = std::filesystem::current_path().string();
  constexpr size_t kTooSmallForASound = 100;
  RunOutcome unnamed, named;
  // Both runs happen in process under a 100-byte limit that neither sound fits.
  WithFileSizeLimit(kTooSmallForASound, [&] {
    unnamed = RunRenderer({kTonePreset});
    named = RunRenderer({kTonePreset, "--output", "big.wav", "--format", "wav"});
  });
  const std::string tooBig = "I/O error " + std::to_string(EFBIG) + ".\n";
  EXPECT_EQ(unnamed.Status, kNotAllSaved);
  EXPECT_EQ(unnamed.Out, "");
  EXPECT_EQ(unnamed.Err, "murmitron-render: " + folder + ": " + tooBig);
  EXPECT_EQ(named.Status, kNotAllSaved);
  EXPECT_EQ(named.Out, "");
  EXPECT_EQ(named.Err, "murmitron-render: big.wav: " + tooBig);
  // A failed write leaves no partial file under either name.
  EXPECT_EQ(SoundFilesHere(), Names{});
  EXPECT_FALSE(FileExists("big.wav"));

  // A folder for the preset that cannot be made is named before anything is written.
  WriteBytes("blocker", {1});
  // blocker is a plain file, so the folder blocker cannot be made; the message names it, and no
  // sound is rendered first.
  const RunOutcome preset = RunRenderer({kTonePreset, "--save-preset", "blocker/p"});
  EXPECT_EQ(preset.Status, kNotAllSaved);
  EXPECT_EQ(preset.Out, "");
  EXPECT_EQ(preset.Err, "murmitron-render: blocker: Invalid filename.\n");
  EXPECT_EQ(SoundFilesHere(), Names{});
}

// The name a preset is saved under is claimed first; when the preset then cannot be written, the
// claim goes again, and a file that --force was to replace stays as it was.
TEST_F(Renderer, APresetThatCannotBeWrittenLeavesNoFileBehind) {
  using enum ParamId;
  // The runs below expect Snd0.smp to be saved under the same limit, so this preset's raw sound
  // must fit in kPresetRecordSize - 1 bytes while its record cannot.
  ASSERT_NO_FATAL_FAILURE(MakeStartupPresetWith(
      "short.mrp",
      {{Oscillator1CheckBox, 1}, {SilenceLengthScrollBar, Info(SilenceLengthScrollBar).Min}}));
  constexpr size_t kTooSmallForAPreset = kPresetRecordSize - 1;
  const Bytes old = {'o', 'l', 'd'};
  WriteBytes("old.mrp", old);
  RunOutcome claimed, forced;
  WithFileSizeLimit(kTooSmallForAPreset, [&] {
    claimed = RunRenderer({"short.mrp", "--format", "raw-le", "--save-preset", "new"});
    // The first run's Snd0.smp is still there, so the forced run takes Snd1.smp; the sound is kept
    // although the preset fails.
    forced = RunRenderer({"short.mrp", "--format", "raw-le", "--save-preset", "old", "--force"});
  });
  const std::string tooBig = "I/O error " + std::to_string(EFBIG) + ".\n";
  EXPECT_EQ(claimed.Status, kNotAllSaved);
  EXPECT_EQ(claimed.Out, "Snd0.smp\n");
  EXPECT_EQ(claimed.Err, "murmitron-render: new.mrp: " + tooBig);
  EXPECT_FALSE(FileExists("new.mrp"));
  EXPECT_EQ(forced.Status, kNotAllSaved);
  EXPECT_EQ(forced.Out, "Snd1.smp\n");
  EXPECT_EQ(forced.Err, "murmitron-render: old.mrp: " + tooBig);
  EXPECT_EQ(ReadBytes("old.mrp"), old);
}

// An action may check another saving format than --format chose; it decides what is written, and
// an --output name whose extension says otherwise is warned of.
TEST_F(Renderer, ASavingFormatChangedByAnActionIsWarnedOfUnderAnotherExtension) {
  const RunOutcome run = RunRenderer(
      {kTonePreset, "--format", "wav", "--set", "SaveTypeXIRadioButton=1", "--output", "o.wav"});
  EXPECT_EQ(run.Status, kAllSaved);
  EXPECT_EQ(run.Out, "o.wav\n");
  EXPECT_EQ(run.Err,
            "murmitron-render: warning: o.wav is written as a \".xi\" file: the saving format was "
            "changed by an action\n");
  const std::vector<uint8_t> written = ReadBytes("o.wav");
  // "Extended Instrument: " is 21 characters long, the opening the check expects of an XI file.
  ASSERT_GE(written.size(), 21u);
  EXPECT_EQ(std::string(written.begin(), written.begin() + 21), "Extended Instrument: ");
  // Where the extension agrees, or no action changed the format, nothing is said.
  EXPECT_EQ(RunRenderer({kTonePreset, "--format", "wav", "--set", "SaveTypeXIRadioButton=1",
                         "--output", "o.xi"})
                .Err,
            "");
  // Here --format itself chose XI, so the mismatched extension is not warned of.
  EXPECT_EQ(RunRenderer({kTonePreset, "--format", "xi", "--output", "x.wav"}).Err, "");
}

// The folders --output and --save-preset name are made; one that cannot be is named.
TEST_F(Renderer, OutputFoldersAreMade) {
  const RunOutcome run = RunRenderer(
      {kTonePreset, "--output", "new/deeper/new.xi", "--save-preset", "presets/new"});
  EXPECT_EQ(run.Status, kAllSaved) << run.Err;
  // Paths are printed as given, with .mrp added to the preset's name.
  EXPECT_EQ(run.Out, "new/deeper/new.xi\npresets/new.mrp\n");
  EXPECT_TRUE(FileExists("new/deeper/new.xi"));
  EXPECT_TRUE(FileExists("presets/new.mrp"));

  WriteBytes("plain", {1});
  // plain is a file, so no folder plain can be made, and the message names plain alone.
  const RunOutcome blocked = RunRenderer({kTonePreset, "--output", "plain/new.xi"});
  EXPECT_EQ(blocked.Status, kNotAllSaved);
  EXPECT_EQ(blocked.Out, "");
  EXPECT_EQ(blocked.Err, "murmitron-render: plain: Invalid filename.\n");
}

// ---- Tables of cases, each row in a folder of its own ----

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  // The row's Name becomes the test's suffix, so it may hold only letters, digits and underscores.
  return info.param.Name;
}

// ---- Saving formats ----

struct FormatCase {
  const char* Name;
  std::vector<std::string> Arguments;
  const char* SavedAs;
  SaveFormat Format;
  // Bytes the format puts before the samples; a saved file is exactly this plus the raw sound.
  int32_t HeaderSize;
};

// A failing row is printed by this name instead of as the struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.Name; }

class SavingFormat : public Renderer, public testing::WithParamInterface<FormatCase> {};

TEST_P(SavingFormat, SavesTheSoundInTheChosenFormat) {
  // The raw little-endian render is the sound every format is checked against.
  const RunOutcome le = RunRenderer({kTonePreset, "--format=raw-le", "--output", "le.raw"});
  ASSERT_EQ(le.Status, kAllSaved) << le.Err;
  const Bytes sound = ReadBytes("le.raw");
  ASSERT_FALSE(IsSilent(sound));

  std::vector<std::string> args = {kTonePreset};
  args.insert(args.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
  const RunOutcome run = RunRenderer(args);
  EXPECT_EQ(run.Status, kAllSaved);
  EXPECT_EQ(run.Out, std::string(GetParam().SavedAs) + "\n");
  const Bytes saved = ReadBytes(GetParam().SavedAs);
  // A raw row has HeaderSize 0, so its .smp must be exactly as long as le.raw.
  EXPECT_EQ(saved.size(), GetParam().HeaderSize + sound.size());
  EXPECT_EQ(saved, Encoded(GetParam().Format, sound));
}

// Both raw byte orders save as .smp; without --format the sound is XI, as with --format xi.
INSTANTIATE_TEST_SUITE_P(
    Formats, SavingFormat,
    testing::Values(
        FormatCase{"Default", {}, "Snd0.xi", SaveFormat::Xi, kXiHeaderSize},
        FormatCase{"Xi", {"--format", "xi"}, "Snd0.xi", SaveFormat::Xi, kXiHeaderSize},
        FormatCase{"Wav", {"--format=wav"}, "Snd0.wav", SaveFormat::Wav, kWavHeaderSize},
        FormatCase{"RawLe", {"--format", "raw-le"}, "Snd0.smp", SaveFormat::IntelPcm, kNoHeader},
        FormatCase{"RawBe", {"--format=raw-be"}, "Snd0.smp", SaveFormat::MotorolaPcm, kNoHeader}),
    CaseName<FormatCase>);

// ---- Presets that cannot be read ----

struct UnreadableCase {
  const char* Name;
  const char* Preset;
  bool IsFolder;
  const char* Problem;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.Name; }

class UnreadablePreset : public Renderer, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadablePreset, IsReportedAndTheOthersAreStillRendered) {
  // A folder under a preset's name is reported as an invalid filename.
  if (GetParam().IsFolder) std::filesystem::create_directory(GetParam().Preset);
  const Bytes reference = ToneSound();
  // The unreadable preset comes first and takes no Snd name: the tone after it still gets Snd0.xi.
  const RunOutcome run = RunRenderer({GetParam().Preset, kTonePreset});
  EXPECT_EQ(run.Status, kNotAllSaved);
  EXPECT_EQ(run.Out, "Snd0.xi\n");
  EXPECT_EQ(run.Err, std::string("murmitron-render: ") + GetParam().Problem + ".\n");
  EXPECT_EQ(ReadBytes("Snd0.xi"), reference);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadablePreset,
    testing::Values(UnreadableCase{"Missing", "missing", false, "missing.mrp: File not found"},
                    UnreadableCase{"Folder", "folder.mrp", true, "folder.mrp: Invalid filename"}),
    CaseName<UnreadableCase>);

// ---- Start-up samples ----

struct StartupSamplesCase {
  const char* Name;
  Names Removed;      // default samples taken out of the folder before the run
  Names StoredNames;  // the names the saved preset holds for slots 1 and 2
};

void PrintTo(const StartupSamplesCase& c, std::ostream* os) { *os << c.Name; }

// Derives from RendererTest, not Renderer: only the empty preset is rendered, so no tone preset is
// made.
class StartupSamples : public RendererTest,
                       public testing::WithParamInterface<StartupSamplesCase> {};

TEST_P(StartupSamples, AreReadFromTheCurrentFolderAndNamedInASavedPreset) {
  // Samples are removed from the current folder, where the renderer looks for them.
  for (const std::string& sample : GetParam().Removed) std::filesystem::remove(sample);
  const RunOutcome run = RunRenderer({kEmptyPreset, "--save-preset", "saved"});
  ASSERT_EQ(run.Status, kAllSaved) << run.Err;
  PresetRecord record;
  // LoadPresetFile returns false on success, as each load and save here is checked.
  ASSERT_FALSE(LoadPresetFile("saved.mrp", record));
  EXPECT_EQ((Names{StoredSampleName(record, 0), StoredSampleName(record, 1)}),
            GetParam().StoredNames);
}

// Slot 1 holds 16tone3.smp and slot 2 holds 16tone2.smp, so removing only 16tone2.smp empties slot
// 2 alone.
INSTANTIATE_TEST_SUITE_P(
    Folders, StartupSamples,
    testing::Values(StartupSamplesCase{"Both", {}, {"16tone3.smp", "16tone2.smp"}},
                    StartupSamplesCase{"FirstOnly", {"16tone2.smp"}, {"16tone3.smp", ""}},
                    StartupSamplesCase{"None", {"16tone3.smp", "16tone2.smp"}, {"", ""}}),
    CaseName<StartupSamplesCase>);

}  // namespace
}  // namespace murmitron::test
