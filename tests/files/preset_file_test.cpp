/*
 * Checks the preset file functions: how a name gets the ".mrp" extension, saving a record and
 * loading it back, how a file of any length overlays a loaded record, and failed loads. Each
 * fixture test works in its own folder from MakeScratchDir, and FolderEntries confirms that no
 * extra file is left behind.
 */
#include "files/preset_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "scratch_files.h"

namespace murmitron::test {

namespace {

using Bytes = std::vector<uint8_t>;

// A record whose every byte tells its position, different from Filled(1)'s.
PresetRecord Filled(int seed) {
  // Byte i becomes i * 7 + seed, wrapped to 8 bits. Seed 1 gives 1, 8, 15 and seed 2 gives 2, 9,
  // 16, so two seeds differ at every index.
  PresetRecord record;
  for (size_t i = 0; i < record.Bytes.size(); ++i) record.Bytes[i] = uint8_t(i * 7 + seed);
  return record;
}

Bytes BytesOf(const PresetRecord& record) {
  return Bytes(record.Bytes.begin(), record.Bytes.end());
}

// The ".mrp" match ignores case and counts only at the very end, so "song.mrp.txt" and "a.mrpx"
// gain one. "mrp" without a dot also gains one, while ".mrp" alone is kept.
TEST(PresetFileNameTest, TheExtensionIsAppendedUnlessPresent) {
  struct Case {
    const char* name;
    const char* file;
  };
  const Case cases[] = {
      {"song", "song.mrp"}, {"Song.Mrp", "Song.Mrp"}, {"song.mrp.txt", "song.mrp.txt.mrp"},
      {"x.MRP", "x.MRP"},   {".mrp", ".mrp"},         {"mrp", "mrp.mrp"},
      {"", ".mrp"},         {"a.mrpx", "a.mrpx.mrp"}, {"dir.mrp/bass", "dir.mrp/bass.mrp"}};
  for (const Case& c : cases) EXPECT_EQ(PresetFileName(c.name), c.file) << c.name;
}

class PresetFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  const std::shared_ptr<const std::string> scratch_ = MakeScratchDir();
  // Members initialise in declaration order, so scratch_ must stay above dir_, which copies it.
  const std::string dir_ = *scratch_;
};

TEST_F(PresetFileTest, ASavedRecordLoadsBackWhole) {
  const PresetRecord saved = Filled(1);
  // An empty FileResult means success.
  ASSERT_FALSE(SavePresetFile(Path("a.mrp"), saved).has_value());
  EXPECT_EQ(ReadBytes(Path("a.mrp")), BytesOf(saved));
  // Starting from a different record means any byte the load skipped would show up as a mismatch.
  PresetRecord loaded = Filled(2);
  ASSERT_FALSE(LoadPresetFile(Path("a.mrp"), loaded).has_value());
  EXPECT_EQ(loaded.Bytes, saved.Bytes);
  // The folder holds only the saved file.
  EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"a.mrp"});
}

TEST_F(PresetFileTest, AFileOverlaysTheStartOfTheRecordOnly) {
  const PresetRecord base = Filled(3);
  const Bytes file = BytesOf(Filled(4));
  struct Case {
    size_t size;
    size_t overlaid;
  };
  // A load takes at most 3967 bytes from the file, and the rest of the record keeps base's bytes.
  // A 4000-byte file overlays only its first 3967 bytes. An empty file still succeeds and changes
  // nothing.
  const Case cases[] = {{104, 104}, {0, 0}, {3967, 3967}, {4000, 3967}};
  for (const Case& c : cases) {
    Bytes content(file.begin(), file.begin() + std::min(c.size, file.size()));
    // Any length beyond the record is padded with 0xEE. If those bytes were loaded, they would
    // break the match.
    content.resize(c.size, 0xEE);
    WriteBytes(Path("p.mrp"), content);
    PresetRecord record = base;
    ASSERT_FALSE(LoadPresetFile(Path("p.mrp"), record).has_value()) << c.size;
    Bytes expected = BytesOf(base);
    std::copy(file.begin(), file.begin() + c.overlaid, expected.begin());
    EXPECT_EQ(BytesOf(record), expected) << c.size;
  }
}

// A folder with a preset name gives the "Invalid filename" case.
TEST_F(PresetFileTest, AFileThatCannotBeReadChangesNothing) {
  ::mkdir(Path("folder.mrp").c_str(), 0700);
  struct Case {
    std::string name;
    const char* text;
  };
  const Case cases[] = {{Path("missing.mrp"), "File not found"},
                        {Path("folder.mrp"), "Invalid filename"},
                        {Path("missing/a.mrp"), "File not found"}};
  for (const Case& c : cases) {
    PresetRecord record = Filled(5);
    const FileResult error = LoadPresetFile(c.name, record);
    ASSERT_TRUE(error.has_value()) << c.name;
    EXPECT_EQ(error->Text, c.text) << c.name;
    // On a failed load, every byte must still equal a fresh Filled(5).
    EXPECT_EQ(record.Bytes, Filled(5).Bytes);
  }
}

}  // namespace
}  // namespace murmitron::test
