// Common audio files through the core: an import lands in the slot as a raw file loaded the way
// "Open Sample" loads it, a drop chooses between import and raw load, and the export writes the
// format of the dialog's filter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/murmitron_core.h"
#include "fakes.h"
#include "files/sound_export.h"
#include "scratch_files.h"
#include "slot_files.h"

namespace murmitron::test {
namespace {

class AudioFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core.Start();
    for (int i = 0; i < 1000; ++i) samples.push_back(static_cast<int16_t>(i * 37 - 18000));
  }

  // The samples as a 44-byte-header WAV: decoded by the audio library, read raw with its header
  // by "Open Sample".
  void WriteWav(const std::string& name) {
    const SampleBuffer sound{static_cast<int32_t>(samples.size()), samples.data()};
    WriteBytes(name, EncodeSound(SaveFormat::Wav, sound));
  }

  std::vector<int16_t> Slot(int32_t slot) const {
    const SampleBuffer& buffer = core.Slots().Samples(slot);
    return {buffer.Samples, buffer.Samples + buffer.Count};
  }

  const std::shared_ptr<const std::string> scratch_ = EnterScratchDir();
  const std::string dir_ = *scratch_;
  FakeWindow window;
  MurmitronCore core{{.Window = &window}};
  FileCommands files{core, window, window};
  std::vector<int16_t> samples;
};

TEST_F(AudioFilesTest, AnImportIsLoadedFromTheRawFileItWrote) {
  WriteWav("tone.wav");
  const AudioImport result = core.ImportAudio(kSlot2, "tone.wav");
  ASSERT_FALSE(result.Error) << result.Error->Text;
  EXPECT_EQ(Slot(kSlot2), samples);
  EXPECT_EQ(core.Slots().StoredName(kSlot2), dir_ + "/tone.smp");
  EXPECT_EQ(core.Label(LabelId::Sample2Name), "tone.smp");
  ASSERT_EQ(window.Notes.size(), 1u);
  EXPECT_EQ(window.Notes[0], "tone.wav imported as tone.smp (1000 samples at 44100 Hz).");
  EXPECT_TRUE(window.Errors.empty());

  // The menu command asks for the file first.
  window.DialogAnswer = dir_ + "/tone.wav";
  files.ImportAudio(kSlot1);
  EXPECT_EQ(window.Dialogs.back().first, FileDialogKind::kImportAudio);
  EXPECT_EQ(core.Slots().StoredName(kSlot1), dir_ + "/tone-1.smp");
  EXPECT_EQ(Slot(kSlot1), samples);
}

TEST_F(AudioFilesTest, AFileThatCannotBeDecodedChangesNothingAndIsNamed) {
  LoadSlot(core, kSlot1, {5, 6, 7});
  const std::string loaded = core.Slots().StoredName(kSlot1);
  WriteBytes("broken.flac", {'f', 'L', 'a', 'C', 0, 0, 0, 34, 1});
  const std::vector<std::string> before = FolderEntries(".");
  EXPECT_TRUE(core.ImportAudio(kSlot1, "broken.flac").Error);
  EXPECT_EQ(Slot(kSlot1), (std::vector<int16_t>{5, 6, 7}));
  EXPECT_EQ(core.Slots().StoredName(kSlot1), loaded);
  EXPECT_EQ(FolderEntries("."), before);
  ASSERT_EQ(window.Errors.size(), 1u);
  EXPECT_TRUE(window.Errors[0].starts_with("Cannot import broken.flac: ")) << window.Errors[0];
  EXPECT_TRUE(window.Notes.empty());

  // A header alone decodes to nothing: said so, and no empty raw file is written or loaded.
  WriteBytes("empty.wav", EncodeSound(SaveFormat::Wav, {0, nullptr}));
  const std::vector<std::string> withHeader = FolderEntries(".");
  EXPECT_TRUE(core.ImportAudio(kSlot1, "empty.wav").Error);
  EXPECT_EQ(Slot(kSlot1), (std::vector<int16_t>{5, 6, 7}));
  EXPECT_EQ(FolderEntries("."), withHeader);
  EXPECT_EQ(window.Errors, (std::vector<std::string>{window.Errors[0], "No audio in empty.wav"}));
}

TEST_F(AudioFilesTest, ADropImportsAudioAndLoadsRawFilesRaw) {
  WriteWav("drop.wav");
  WriteBytes("drop.smp", ReadBytes("drop.wav"));
  WriteBytes("plain", {1, 0, 2, 0});
  const size_t headerSamples = kWavHeaderSize / kBytesPerSample;
  const struct {
    const char* Name;
    size_t Count;
  } kCases[] = {
      {"drop.wav", samples.size()},                  // decoded: the samples alone
      {"drop.smp", samples.size() + headerSamples},  // raw: the header read as samples
      {"plain", 2},                                  // not audio to the library: raw
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Name);
    files.DropFileOnSlot(kSlot1, dir_ + "/" + c.Name);
    EXPECT_EQ(Slot(kSlot1).size(), c.Count);
  }
  EXPECT_EQ(Slot(kSlot1), (std::vector<int16_t>{1, 2}));
  EXPECT_TRUE(window.Errors.empty());
}

TEST_F(AudioFilesTest, TheExportWritesTheFormatOfTheChosenFilter) {
  RenderSound(core, samples);
  const struct {
    SaveFormat Format;
    std::string Answer, Written, Magic;
  } kCases[] = {
      {SaveFormat::Flac, "out", "out.flac", "fLaC"},
      {SaveFormat::Aiff, "out", "out.aiff", "FORM"},
      {SaveFormat::Ogg, "named.snd", "named.snd", "OggS"},
      {SaveFormat::WavLoop, "out", "out.wav", "RIFF"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Written);
    for (size_t i = 0; i < std::size(kSaveFormats); ++i) {
      if (kSaveFormats[i].Format == c.Format) window.ExportFilterAnswer = int32_t(i);
    }
    window.DialogAnswer = dir_ + "/" + c.Answer;
    files.ExportSound();
    const std::vector<uint8_t> bytes = ReadBytes(c.Written);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), c.Magic);
  }
  EXPECT_TRUE(window.Errors.empty());
  EXPECT_TRUE(window.ReplaceQuestions.empty());
  ASSERT_EQ(window.Notes.size(), std::size(kCases));
  EXPECT_EQ(window.Notes[0], "Exported " + dir_ + "/out.flac (FLAC, " +
                                 std::to_string(samples.size()) + " samples).");

  // An existing file is asked about under the name written, the extension appended or not, and
  // stays as it was until the user agrees.
  const std::vector<uint8_t> flac = ReadBytes("out.flac");
  window.ExportFilterAnswer = 0;
  ASSERT_EQ(kSaveFormats[0].Format, SaveFormat::Flac);
  RenderSound(core, {1, 2, 3, 4, 5, 6});
  for (const bool agree : {false, true}) {
    SCOPED_TRACE(agree);
    window.ReplaceAnswer = agree;
    window.ReplaceQuestions.clear();
    window.Notes.clear();
    window.DialogAnswer = dir_ + "/out";
    files.ExportSound();
    EXPECT_EQ(window.ReplaceQuestions, std::vector<std::string>{dir_ + "/out.flac"});
    EXPECT_EQ(ReadBytes("out.flac") == flac, !agree);
    EXPECT_EQ(window.Notes.size(), agree ? 1u : 0u);
  }
  EXPECT_TRUE(window.Errors.empty());
}

}  // namespace
}  // namespace murmitron::test
