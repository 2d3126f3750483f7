#include "files/preset_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "scratch_files.h"

namespace murmitron::test {

namespace {

using Bytes = std::vector<uint8_t>;

// A record whose every byte tells its position, different from Filled(1)'s.
PresetRecord Filled(int seed) {
  PresetRecord record;
  for (size_t i = 0; i < record.Bytes.size(); ++i) record.Bytes[i] = uint8_t(i * 7 + seed);
  return record;
}

Bytes BytesOf(const PresetRecord& record) {
  return Bytes(record.Bytes.begin(), record.Bytes.end());
}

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
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  const std::shared_ptr<const std::string> scratch_ = MakeScratchDir();
  const std::string dir_ = *scratch_;
};

TEST_F(PresetFileTest, ASavedRecordLoadsBackWhole) {
  const PresetRecord saved = Filled(1);
  ASSERT_FALSE(SavePresetFile(Path("a.mrp"), saved).has_value());
  EXPECT_EQ(ReadBytes(Path("a.mrp")), BytesOf(saved));
  PresetRecord loaded = Filled(2);
  ASSERT_FALSE(LoadPresetFile(Path("a.mrp"), loaded).has_value());
  EXPECT_EQ(loaded.Bytes, saved.Bytes);
  EXPECT_EQ(Entries(), std::vector<std::string>{"a.mrp"});
}

TEST_F(PresetFileTest, AFileOverlaysTheStartOfTheRecordOnly) {
  const PresetRecord base = Filled(3);
  const Bytes file = BytesOf(Filled(4));
  struct Case {
    size_t size;
    size_t overlaid;
  };
  const Case cases[] = {{104, 104}, {0, 0}, {3967, 3967}, {4000, 3967}};
  for (const Case& c : cases) {
    Bytes content(file.begin(), file.begin() + std::min(c.size, file.size()));
    content.resize(c.size, 0xEE);
    WriteBytes(Path("p.mrp"), content);
    PresetRecord record = base;
    ASSERT_FALSE(LoadPresetFile(Path("p.mrp"), record).has_value()) << c.size;
    Bytes expected = BytesOf(base);
    std::copy(file.begin(), file.begin() + c.overlaid, expected.begin());
    EXPECT_EQ(BytesOf(record), expected) << c.size;
  }
}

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
    EXPECT_EQ(record.Bytes, Filled(5).Bytes);
  }
}

TEST_F(PresetFileTest, SavingReplacesAnExistingFileAndKeepsItsRights) {
  WriteBytes(Path("a.mrp"), Bytes(5000, 1));
  ::chmod(Path("a.mrp").c_str(), 0640);
  ASSERT_FALSE(SavePresetFile(Path("a.mrp"), Filled(6)).has_value());
  EXPECT_EQ(ReadBytes(Path("a.mrp")), BytesOf(Filled(6)));
  struct stat status {};
  ASSERT_EQ(::stat(Path("a.mrp").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"a.mrp"});
}

TEST_F(PresetFileTest, SavingThroughALinkWritesTheFileItNames) {
  WriteBytes(Path("real.mrp"), Bytes(10, 1));
  ASSERT_EQ(::symlink("real.mrp", Path("link.mrp").c_str()), 0);
  ASSERT_FALSE(SavePresetFile(Path("link.mrp"), Filled(7)).has_value());
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.mrp")));
  EXPECT_EQ(ReadBytes(Path("real.mrp")), BytesOf(Filled(7)));
}

TEST_F(PresetFileTest, AFailedSaveLeavesTheOldFileWhole) {
  const Bytes old(3967, 0x55);
  WriteBytes(Path("a.mrp"), old);
  FileResult error;
  WithFileSizeLimit(100, [&] { error = SavePresetFile(Path("a.mrp"), Filled(8)); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Text, "I/O error " + std::to_string(EFBIG));
  EXPECT_EQ(ReadBytes(Path("a.mrp")), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"a.mrp"});
}

TEST_F(PresetFileTest, ANameThatCannotTakeAFileIsReported) {
  ::mkdir(Path("folder.mrp").c_str(), 0700);
  struct Case {
    std::string name;
    const char* text;
  };
  const Case cases[] = {{Path("folder.mrp"), "Invalid filename"},
                        {Path("missing/a.mrp"), "File not found"}};
  for (const Case& c : cases) {
    const FileResult error = SavePresetFile(c.name, Filled(9));
    ASSERT_TRUE(error.has_value()) << c.name;
    EXPECT_EQ(error->Text, c.text) << c.name;
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"folder.mrp"});
}

TEST_F(PresetFileTest, WithoutWriteAccessNothingIsReplaced) {
  // Root writes anywhere, so the saves run as an ordinary user.
  WriteBytes(Path("locked.mrp"), Bytes{1});
  ::chmod(Path("locked.mrp").c_str(), 0444);
  ::chmod(dir_.c_str(), 0777);
  RunAsOrdinaryUser([&] {
    EXPECT_EQ(SavePresetFile(Path("locked.mrp"), Filled(10)).value().Text, "File access denied");
  });
  EXPECT_EQ(ReadBytes(Path("locked.mrp")), Bytes{1});
  ::chmod(dir_.c_str(), 0555);
  RunAsOrdinaryUser([&] {
    EXPECT_EQ(SavePresetFile(Path("new.mrp"), Filled(10)).value().Text, "File access denied");
  });
  EXPECT_FALSE(std::filesystem::exists(Path("new.mrp")));
}

}  // namespace
}  // namespace murmitron::test
