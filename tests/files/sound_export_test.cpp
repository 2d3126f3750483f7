/*
 * Checks how a 16-bit mono sound is encoded as WAV, as big- or little-endian raw PCM, or as an XI
 * instrument with delta-coded samples. It also checks how ExportSound picks the first free "SndN"
 * name for each extension and how WriteSoundFile writes a given path without replacing an existing
 * file. The helpers at the top decode bytes on their own, so a fault shared by the writer and the
 * checks cannot hide.
 */
#include "files/sound_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "scratch_files.h"

namespace murmitron::test {

namespace {

using Bytes = std::vector<uint8_t>;

// A reader of its own, written from the file layouts rather than from the writer.
uint32_t Number(const Bytes& b, size_t at, size_t size) {
  uint32_t value = 0;
  // This reads `size` bytes as little-endian, starting from the highest byte and shifting each one
  // in. Bytes 0x10,0x00 give 16. The i-- > 0 form counts down to index 0 without wrapping the
  // unsigned counter, and b.at throws if the read runs past the end.
  for (size_t i = size; i-- > 0;) value = value << 8 | b.at(at + i);
  return value;
}
std::string Text(const Bytes& b, size_t at, size_t size) {
  // NUL bytes are kept, which lets the checks compare zero padding as text.
  return std::string(b.begin() + at, b.begin() + at + size);
}
std::vector<int16_t> WordsLittleEndian(const Bytes& b, size_t at) {
  std::vector<int16_t> words;
  // The i + 1 < size bound skips an odd final byte.
  for (size_t i = at; i + 1 < b.size(); i += 2) words.push_back(int16_t(b[i] | b[i + 1] << 8));
  return words;
}

// Both a 3-sample and an empty sound must have the same 44-byte header layout. The RIFF size
// counts everything after its own field, so n = 3 gives 6 + 36 = 42.
TEST(SoundEncodingTest, WaveHeaderDescribesMono16Bit44100) {
  std::vector<int16_t> sound = {0x1234, -2, 32767};
  for (int32_t n : {3, 0}) {
    const Bytes b = EncodeSound(SaveFormat::Wav, {n, sound.data()});
    ASSERT_EQ(b.size(), 44u + 2 * n);
    EXPECT_EQ(Text(b, 0, 4), "RIFF");
    EXPECT_EQ(Number(b, 4, 4), 2u * n + 36);
    EXPECT_EQ(Text(b, 8, 4), "WAVE");
    EXPECT_EQ(Text(b, 12, 4), "fmt ");
    EXPECT_EQ(Number(b, 16, 4), 16u);
    EXPECT_EQ(Number(b, 20, 2), 1u);      // PCM
    EXPECT_EQ(Number(b, 22, 2), 1u);      // mono
    EXPECT_EQ(Number(b, 24, 4), 44100u);  // samples per second
    EXPECT_EQ(Number(b, 28, 4), 88200u);  // bytes per second
    // Bytes per sample frame is 2, and bits per sample is 16.
    EXPECT_EQ(Number(b, 32, 2), 2u);
    EXPECT_EQ(Number(b, 34, 2), 16u);
    EXPECT_EQ(Text(b, 36, 4), "data");
    EXPECT_EQ(Number(b, 40, 4), 2u * n);
    EXPECT_EQ(WordsLittleEndian(b, 44), std::vector<int16_t>(sound.begin(), sound.begin() + n));
  }
}

TEST(SoundEncodingTest, RawOrdersDifferOnlyInByteOrder) {
  std::vector<int16_t> sound = {0x1234, -2};
  // Big-endian order puts the high byte first, so 0x1234 is written 12 34 and -2 (0xFFFE) is
  // written FF FE.
  EXPECT_EQ(EncodeSound(SaveFormat::MotorolaPcm, {2, sound.data()}),
            (Bytes{0x12, 0x34, 0xFF, 0xFE}));
  EXPECT_EQ(EncodeSound(SaveFormat::IntelPcm, {2, sound.data()}), (Bytes{0x34, 0x12, 0xFE, 0xFF}));
  EXPECT_TRUE(EncodeSound(SaveFormat::IntelPcm, {0, sound.data()}).empty());
}

TEST(SoundEncodingTest, InstrumentHeaderAndDeltaCodedSample) {
  std::vector<int16_t> sound = {0, 100, -100, 32767, -32767};
  const std::vector<int16_t> before = sound;
  const Bytes b = EncodeSound(SaveFormat::Xi, {5, sound.data()});
  // Encoding must leave the caller's samples unchanged, even though XI stores differences.
  EXPECT_EQ(sound, before);
  ASSERT_EQ(b.size(), 338u + 10);

  // Every header byte that a check reads is marked here. All unmarked bytes must be zero.
  std::vector<bool> read(338, false);
  auto text = [&](size_t at, size_t size) {
    for (size_t i = at; i < at + size; ++i) read[i] = true;
    return Text(b, at, size);
  };
  auto number = [&](size_t at, size_t size) {
    for (size_t i = at; i < at + size; ++i) read[i] = true;
    return Number(b, at, size);
  };
  EXPECT_EQ(text(0, 21), "Extended Instrument: ");
  const std::string name = text(21, 22);
  for (char c : name) EXPECT_TRUE(c >= ' ' && c <= '~') << name;
  EXPECT_NE(name.front(), ' ');
  EXPECT_EQ(number(43, 1), 0x1Au);
  EXPECT_EQ(text(44, 20), "FastTracker v2.00   ");
  EXPECT_EQ(number(64, 2), 0x0102u);
  // Each envelope has 11 points of 4 bytes, an x then a y. Point p sits at x = 16 * p, with y 64
  // for volume and 32 for panning, although only 2 points are declared in use.
  for (size_t point = 0; point < 11; ++point) {
    EXPECT_EQ(number(162 + 4 * point, 2), 16 * point);
    EXPECT_EQ(number(164 + 4 * point, 2), 64u);
    EXPECT_EQ(number(210 + 4 * point, 2), 16 * point);
    EXPECT_EQ(number(212 + 4 * point, 2), 32u);
  }
  EXPECT_EQ(number(258, 1), 2u);           // volume envelope points
  EXPECT_EQ(number(259, 1), 2u);           // panning envelope points
  EXPECT_EQ(number(270, 1), 128u);         // vibrato depth
  EXPECT_EQ(number(296, 2), 1u);           // samples
  EXPECT_EQ(number(298, 4), 10u);          // sample length in bytes
  EXPECT_EQ(number(302, 4), 0u);           // loop start
  EXPECT_EQ(number(306, 4), 0u);           // loop length
  EXPECT_EQ(number(310, 1), 64u);          // volume
  EXPECT_EQ(int8_t(number(311, 1)), -28);  // finetune
  EXPECT_EQ(number(312, 1), 0x10u);        // 16-bit, no loop
  EXPECT_EQ(number(313, 1), 128u);         // panning
  EXPECT_EQ(number(314, 1), 5u);           // relative note
  EXPECT_EQ(number(315, 1), 17u);          // sample name length
  EXPECT_EQ(text(316, 22), std::string("GeneratedByMurmi!") + std::string(5, '\0'));
  for (size_t i = 0; i < read.size(); ++i) {
    if (!read[i]) {
      EXPECT_EQ(b[i], 0) << "byte " << i;
    }
  }

  // Each stored word is the sample minus the previous one, wrapped to 16 bits. The sequence is 0,
  // then 100, then -100 - 100 = -200 (0xFF38), then 32767 + 100 = 32867, which wraps to 0x8063,
  // then -32767 - 32767 = -65534, which wraps to 2.
  EXPECT_EQ(Bytes(b.begin() + 338, b.end()),
            (Bytes{0x00, 0x00, 0x64, 0x00, 0x38, 0xFF, 0x63, 0x80, 0x02, 0x00}));
  std::vector<int16_t> sum;
  int16_t running = 0;
  // A running 16-bit sum with the same wrapping undoes the deltas.
  for (int16_t d : WordsLittleEndian(b, 338)) sum.push_back(running = int16_t(running + d));
  EXPECT_EQ(sum, before);

  // An empty sound yields the header alone, with a sample length of 0.
  const Bytes empty = EncodeSound(SaveFormat::Xi, {0, sound.data()});
  ASSERT_EQ(empty.size(), 338u);
  EXPECT_EQ(Number(empty, 298, 4), 0u);
}

class SoundExportTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  SoundExport Export(SaveFormat format) { return ExportSound(dir_, format, {3, sound_.data()}); }

  const std::shared_ptr<const std::string> scratch_ = MakeScratchDir();
  const std::string dir_ = *scratch_;
  std::vector<int16_t> sound_ = {1, -1, 0x1234};
};

TEST(SoundNamesTest, NumberedNamesPerExtension) {
  EXPECT_EQ(SoundFileName(0, SaveFormat::Xi), "Snd0.xi");
  EXPECT_EQ(SoundFileName(12, SaveFormat::Wav), "Snd12.wav");
  EXPECT_EQ(SoundFileName(3, SaveFormat::MotorolaPcm), "Snd3.smp");
  // Both raw byte orders share the ".smp" extension, so they share one numbering.
  EXPECT_EQ(SoundFileName(3, SaveFormat::IntelPcm), "Snd3.smp");
}

TEST_F(SoundExportTest, TheFirstFreeNameIsTakenAndNothingIsOverwritten) {
  struct Case {
    std::vector<std::string> present;
    SaveFormat format;
    const char* expected;
  };
  // Numbering counts only files with the same extension. Snd1.wav does not push a WAV export past
  // the free Snd0.wav, and Snd0.xi does not block it either.
  const Case cases[] = {
      {{}, SaveFormat::Xi, "Snd0.xi"},
      {{"Snd0.xi"}, SaveFormat::Xi, "Snd1.xi"},
      {{"Snd0.xi", "Snd1.xi", "Snd2.xi", "Snd3.xi"}, SaveFormat::Xi, "Snd4.xi"},
      {{"Snd1.wav", "Snd0.xi", "Snd0.smp"}, SaveFormat::Wav, "Snd0.wav"},
      {{"Snd0.smp"}, SaveFormat::IntelPcm, "Snd1.smp"},
      {{"Snd0.smp"}, SaveFormat::MotorolaPcm, "Snd1.smp"},
  };
  const Bytes old = {9, 8, 7};
  for (const Case& c : cases) {
    // Each case gets a fresh folder, so files from earlier cases cannot take a name.
    const std::shared_ptr<const std::string> scratch = MakeScratchDir();
    // The trailing "/" checks that a folder given with its separator still works.
    const std::string dir = *scratch + "/";
    for (const std::string& name : c.present) WriteBytes(dir + name, old);
    const SoundExport result = ExportSound(dir, c.format, {3, sound_.data()});
    ASSERT_FALSE(result.Error.has_value()) << c.expected;
    EXPECT_EQ(result.Name, c.expected);
    EXPECT_EQ(ReadBytes(dir + result.Name), EncodeSound(c.format, {3, sound_.data()}));
    // Files already present keep their content, so none of them was overwritten.
    for (const std::string& name : c.present) EXPECT_EQ(ReadBytes(dir + name), old) << name;
  }
}

TEST_F(SoundExportTest, AReadOnlyFileIsSkippedLikeAnyOther) {
  WriteBytes(Path("Snd0.xi"), {1});
  ::chmod(Path("Snd0.xi").c_str(), 0444);
  // A file that cannot be written still counts as taken, so the export moves on to Snd1.
  EXPECT_EQ(Export(SaveFormat::Xi).Name, "Snd1.xi");
  EXPECT_EQ(ReadBytes(Path("Snd0.xi")), Bytes{1});
}

TEST_F(SoundExportTest, SavingLeavesTheSoundAsItWas) {
  const std::vector<int16_t> before = sound_;
  const SoundExport first = Export(SaveFormat::Xi);
  const SoundExport second = Export(SaveFormat::Xi);
  EXPECT_EQ(sound_, before);
  EXPECT_EQ(first.Name, "Snd0.xi");
  EXPECT_EQ(second.Name, "Snd1.xi");
  // Two exports of the same sound take successive names and produce identical bytes.
  EXPECT_EQ(ReadBytes(Path(first.Name)), ReadBytes(Path(second.Name)));
}

TEST_F(SoundExportTest, AFailedWriteRemovesTheNewFileOnly) {
  WriteBytes(Path("Snd0.wav"), {1, 2});
  std::vector<int16_t> long_sound(1000, 5);
  SoundExport result;
  // A 1000-sample WAV is 2044 bytes, far over the 100-byte limit, so the write fails with EFBIG.
  WithFileSizeLimit(100, [&] {
    result = ExportSound(dir_, SaveFormat::Wav, {1000, long_sound.data()});
  });
  ASSERT_TRUE(result.Error.has_value());
  EXPECT_EQ(result.Error->Text, "I/O error " + std::to_string(EFBIG));
  // After a failure, Name is empty and the would-be Snd1.wav must not exist, while Snd0.wav keeps
  // its bytes.
  EXPECT_EQ(result.Name, "");
  EXPECT_EQ(ReadBytes(Path("Snd0.wav")), (Bytes{1, 2}));
  EXPECT_FALSE(std::filesystem::exists(Path("Snd1.wav")));
}

TEST_F(SoundExportTest, AFolderThatCannotTakeTheFileIsReported) {
  // A folder that does not exist reports "File not found".
  const SoundExport missing = ExportSound(Path("gone"), SaveFormat::Xi, {3, sound_.data()});
  ASSERT_TRUE(missing.Error.has_value());
  EXPECT_EQ(missing.Error->Text, "File not found");
  // Root writes into any folder; an ordinary user may not write into this one.
  ::chmod(dir_.c_str(), 0555);
  RunAsOrdinaryUser([&] {
    const SoundExport denied = Export(SaveFormat::Xi);
    ASSERT_TRUE(denied.Error.has_value());
    EXPECT_EQ(denied.Error->Text, "File access denied");
  });
}

// Replacing a given path is tested with the preset writer's in replace_file_test.cpp.
TEST_F(SoundExportTest, WithoutReplacingAGivenPathIsWrittenNewAndAnExistingFileRefused) {
  // With replacing off, a new path is written in full and taken comes back false. An existing path
  // is refused with taken set true.
  const Bytes encoded = EncodeSound(SaveFormat::Wav, {3, sound_.data()});
  auto write = [&](const std::string& name, bool& taken) {
    return WriteSoundFile(Path(name), SaveFormat::Wav, {3, sound_.data()}, false, taken);
  };
  // taken starts as true, so the call must clear it.
  bool taken = true;
  EXPECT_FALSE(write("new.wav", taken).has_value());
  EXPECT_FALSE(taken);
  EXPECT_EQ(ReadBytes(Path("new.wav")), encoded);

  WriteBytes(Path("old.wav"), {1, 2});
  const FileResult refused = write("old.wav", taken);
  ASSERT_TRUE(refused.has_value());
  EXPECT_TRUE(taken);
  EXPECT_EQ(refused->Text, "File access denied");
  EXPECT_EQ(ReadBytes(Path("old.wav")), (Bytes{1, 2}));
  // The refused write leaves no file besides the two that were meant to exist.
  EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"new.wav", "old.wav"}));
}

}  // namespace
}  // namespace murmitron::test
