/*
 * Checks loading any file into a sample slot as raw 16-bit little-endian signed samples, with no
 * parsing of the format. An odd last byte is dropped, a file larger than the slot is cut to
 * kBufferCapacity samples, and any failure to open or read the file sets Count to 0. It also
 * checks the name helpers: BareFileName strips folders and StoredSampleName cuts long paths to 100
 * characters.
 */
#include "files/sample_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "files/sound_export.h"
#include "scratch_files.h"

namespace murmitron::test {

namespace {

class SampleImportTest : public ::testing::Test {
 protected:
  // Count starts at 99, so a load that never sets Count cannot pass as an empty load.
  SampleImportTest() { slot_.Count = 99; }

  // Writes `bytes` under `name` in the scratch folder and loads it into the slot.
  FileResult Load(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteBytes(dir_ + "/" + name, bytes);
    return LoadSampleFile(dir_ + "/" + name, slot_);
  }

  const std::shared_ptr<const std::string> scratch_ = MakeScratchDir();
  const std::string dir_ = *scratch_;
  SampleStorage storage_;
  // slot_ binds to storage_'s buffer, so storage_ must be declared before it.
  SampleBuffer& slot_ = storage_.Buffer();
};

TEST_F(SampleImportTest, PairsOfBytesAreLittleEndianSignedSamples) {
  // The pairs decode as 0x34,0x12 to 0x1234, 0xFF,0xFF to -1, 0x00,0x80 to 0x8000 (-32768) and
  // 0xFF,0x7F to 32767.
  ASSERT_FALSE(Load("a.smp", {0x34, 0x12, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F}).has_value());
  ASSERT_EQ(slot_.Count, 4);
  EXPECT_EQ(slot_.Samples[0], 0x1234);
  EXPECT_EQ(slot_.Samples[1], -1);
  EXPECT_EQ(slot_.Samples[2], -32768);
  EXPECT_EQ(slot_.Samples[3], 32767);
}

TEST_F(SampleImportTest, AnOddLastByteIsIgnoredAndShortFilesLoadEmpty) {
  struct Case {
    size_t bytes;
    int32_t count;
  };
  // Samples are the byte count halved, rounded down. With 7 bytes valued 1 to 7, the seventh is
  // dropped, and sample 2 is built from bytes 5 and 6, giving 0x0605.
  const Case cases[] = {{7, 3}, {1, 0}, {0, 0}, {2, 1}};
  for (const Case& c : cases) {
    slot_.Count = 99;
    std::vector<uint8_t> bytes(c.bytes);
    for (size_t i = 0; i < c.bytes; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
    EXPECT_FALSE(Load("odd.smp", bytes).has_value()) << c.bytes;
    EXPECT_EQ(slot_.Count, c.count) << c.bytes;
    if (c.count == 3) {
      EXPECT_EQ(slot_.Samples[2], 0x0605);
    }
  }
}

TEST_F(SampleImportTest, AWaveFileLoadsWithItsHeaderAsSamples) {
  std::vector<int16_t> sound(100);
  for (int32_t i = 0; i < 100; ++i) sound[i] = static_cast<int16_t>(i * 300 - 15000);
  ASSERT_FALSE(Load("s.wav", EncodeSound(SaveFormat::Wav, {100, sound.data()})).has_value());
  // The 44-byte WAV header is loaded as 22 samples ahead of the 100 sound samples, giving 122.
  // Sample 0 is 'R' (0x52) as the low byte and 'I' (0x49) as the high byte, which is 0x4952.
  ASSERT_EQ(slot_.Count, 122);
  EXPECT_EQ(slot_.Samples[0], 18770);  // "RI"
  for (int32_t i = 0; i < 100; ++i) ASSERT_EQ(slot_.Samples[22 + i], sound[i]) << i;
}

TEST_F(SampleImportTest, AFileLongerThanTheSlotGivesItsFirstSamples) {
  // Sample i holds the low 16 bits of i. The five samples past capacity are dropped, so the last
  // kept sample equals its own index.
  const size_t samples = kBufferCapacity + 5;
  std::vector<uint8_t> bytes(samples * 2);
  for (size_t i = 0; i < samples; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(i);
    bytes[2 * i + 1] = static_cast<uint8_t>(i >> 8);
  }
  ASSERT_FALSE(Load("long.smp", bytes).has_value());
  ASSERT_EQ(slot_.Count, kBufferCapacity);
  const size_t last = kBufferCapacity - 1;
  EXPECT_EQ(slot_.Samples[last], static_cast<int16_t>(static_cast<uint16_t>(last)));
}

TEST_F(SampleImportTest, AFileThatCannotBeOpenedEmptiesTheSlot) {
  ::mkdir((dir_ + "/folder.smp").c_str(), 0700);
  struct Case {
    std::string name;
    const char* text;
  };
  // An empty name reports "File not found", and a folder reports "Invalid filename". In every case
  // Count must be reset from 99 to 0.
  const Case cases[] = {{dir_ + "/missing.smp", "File not found"},
                        {dir_ + "/folder.smp", "Invalid filename"},
                        {"", "File not found"}};
  for (const Case& c : cases) {
    slot_.Count = 99;
    const FileResult error = LoadSampleFile(c.name, slot_);
    ASSERT_TRUE(error.has_value()) << c.name;
    EXPECT_EQ(error->Text, c.text) << c.name;
    EXPECT_EQ(slot_.Count, 0) << c.name;
  }
}

TEST_F(SampleImportTest, AFileWithoutReadAccessEmptiesTheSlot) {
  // Mode 0 takes away read access from the file, while the 0755 folder still lets the ordinary
  // user reach it.
  WriteBytes(dir_ + "/locked.smp", {1, 2, 3, 4});
  ::chmod((dir_ + "/locked.smp").c_str(), 0);
  ::chmod(dir_.c_str(), 0755);
  // Root reads any file; an ordinary user may not read this one.
  RunAsOrdinaryUser([&] {
    const FileResult error = LoadSampleFile(dir_ + "/locked.smp", slot_);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Text, "File access denied");
    EXPECT_EQ(slot_.Count, 0);
  });
}

TEST_F(SampleImportTest, NamesWithBlanksAndNonAsciiBytesLoad) {
  // Blanks and bytes above 0x7F pass through both the load and BareFileName unchanged.
  const std::string name = "my bass \xC3\xA9\xFF .smp";
  ASSERT_FALSE(Load(name, {1, 0, 2, 0}).has_value());
  EXPECT_EQ(slot_.Count, 2);
  EXPECT_EQ(BareFileName(dir_ + "/" + name), name);
}

TEST(SampleNamesTest, FoldersAreStrippedAtEitherSeparator) {
  struct Case {
    const char* name;
    const char* bare;
  };
  // Both '\\' and '/' separate folders, and the last of either wins. A trailing separator leaves
  // an empty name.
  const Case cases[] = {{"C:\\samples\\bass\\low.smp", "low.smp"},
                        {"low.smp", "low.smp"},
                        {"/home/me/samples/low.smp", "low.smp"},
                        {"a\\b/c\\d.smp", "d.smp"},
                        {"folder/", ""},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(BareFileName(c.name), c.bare) << c.name;
}

TEST_F(SampleImportTest, ALongPathIsStoredCutAndRetriedWithoutFolders) {
  // One long folder makes the path 120 characters long, so the cut falls inside the folder.
  const std::string file = "bass.smp";
  // The test skips when the scratch path is so deep that fewer than ten folder characters would
  // fall within the first 100.
  if (dir_.size() + 2 + file.size() > 99) GTEST_SKIP() << "scratch folder too deep";
  // The folder is sized so that the full path is exactly 120 characters. With a 30-character dir_,
  // for example, the folder has 80 'f's.
  const std::string folder = dir_ + "/" + std::string(120 - dir_.size() - 2 - file.size(), 'f');
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string path = folder + "/" + file;
  ASSERT_EQ(path.size(), 120u);
  WriteBytes(path, {5, 0});
  ASSERT_FALSE(LoadSampleFile(path, slot_).has_value());

  const std::string stored = StoredSampleName(path);
  // Only the first 100 characters are stored, so the stored path ends partway through the folder
  // name, 69 'f's in the 30-character example.
  EXPECT_EQ(stored, path.substr(0, 100));
  EXPECT_EQ(StoredSampleName("short.smp"), "short.smp");
  // The cut path names nothing on disk, so loading it fails and empties the slot.
  EXPECT_TRUE(LoadSampleFile(stored, slot_).has_value());
  EXPECT_EQ(slot_.Count, 0);
  EXPECT_EQ(BareFileName(stored), std::string(100 - dir_.size() - 1, 'f'));
}

}  // namespace
}  // namespace murmitron::test
