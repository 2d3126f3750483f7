// Replacing a named file, as the preset writer and the sound writer both do it: the new content
// goes into a file beside the old one, which takes the old one's place only when complete, so
// no failure ever costs the old file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "files/preset_file.h"
#include "files/sound_export.h"
#include "scratch_files.h"

namespace murmitron::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Names = std::vector<std::string>;

// Far below either writer's content, so that a write under this limit always fails midway.
constexpr size_t kSmallFileLimit = 100;
constexpr int32_t kSoundLength = 1000;

PresetRecord CountingRecord() {
  PresetRecord record;
  std::iota(record.Bytes.begin(), record.Bytes.end(), uint8_t{1});
  return record;
}

std::vector<int16_t> RampSound() {
  std::vector<int16_t> sound(kSoundLength);
  std::iota(sound.begin(), sound.end(), int16_t{-kSoundLength / 2});
  return sound;
}

// One writer that replaces a named file: what it writes, and how.
struct Writer {
  const char* Name;
  FileResult (*Write)(const std::string& path);
  Bytes (*Content)();
};

const Writer kWriters[] = {
    {"PresetFile", [](const std::string& path) { return SavePresetFile(path, CountingRecord()); },
     [] {
       const PresetRecord record = CountingRecord();
       return Bytes(record.Bytes.begin(), record.Bytes.end());
     }},
    {"SoundFile",
     [](const std::string& path) {
       std::vector<int16_t> sound = RampSound();
       bool taken = true;
       const FileResult result =
           WriteSoundFile(path, SaveFormat::Wav, {kSoundLength, sound.data()}, true, taken);
       EXPECT_FALSE(taken) << "a replace never finds its name taken";
       return result;
     },
     [] {
       std::vector<int16_t> sound = RampSound();
       return EncodeSound(SaveFormat::Wav, {kSoundLength, sound.data()});
     }},
};

class ReplaceFileTest : public ::testing::TestWithParam<Writer> {
 protected:
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  FileResult Write(const std::string& name) const { return GetParam().Write(Path(name)); }
  mode_t Rights(const std::string& name) const {
    struct stat status {};
    EXPECT_EQ(::stat(Path(name).c_str(), &status), 0) << name;
    return status.st_mode & 0777;
  }

  const std::shared_ptr<const std::string> scratch_ = MakeScratchDir();
  const std::string dir_ = *scratch_;
};

// A longer old file, so that a replace that only overwrote would leave its tail behind.
TEST_P(ReplaceFileTest, AnExistingFileIsReplacedWholeAndKeepsItsRights) {
  WriteBytes(Path("old"), Bytes(5000, 1));
  ::chmod(Path("old").c_str(), 0640);
  ASSERT_FALSE(Write("old").has_value());
  EXPECT_EQ(ReadBytes(Path("old")), GetParam().Content());
  EXPECT_EQ(Rights("old"), 0640u);
  EXPECT_EQ(FolderEntries(dir_), Names{"old"});
}

TEST_P(ReplaceFileTest, ThroughALinkTheFileItNamesIsReplaced) {
  WriteBytes(Path("real"), Bytes(10, 1));
  ::chmod(Path("real").c_str(), 0640);
  ASSERT_EQ(::symlink("real", Path("link").c_str()), 0);
  ASSERT_FALSE(Write("link").has_value());
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link")));
  EXPECT_EQ(ReadBytes(Path("real")), GetParam().Content());
  EXPECT_EQ(Rights("real"), 0640u);
  EXPECT_EQ(FolderEntries(dir_), (Names{"link", "real"}));
}

// A write that fails midway (the file size limit stands in for a full disk) and names that
// cannot take a file, whether writing would fail or not.
TEST_P(ReplaceFileTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  const Bytes old = {1, 2};
  WriteBytes(Path("old"), old);
  std::filesystem::create_directory(Path("folder"));
  struct Case {
    std::string name;
    bool limited;
    std::string text;
  };
  const Case cases[] = {
      {"old", true, "I/O error " + std::to_string(EFBIG)},
      {"folder", false, "Invalid filename"},
      {"folder", true, "Invalid filename"},
      {"gone/new", false, "File not found"},
      {"gone/new", true, "File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + (c.limited ? " with" : " without") + " a file size limit");
    FileResult error;
    if (c.limited) {
      WithFileSizeLimit(kSmallFileLimit, [&] { error = Write(c.name); });
    } else {
      error = Write(c.name);
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Text, c.text);
  }
  EXPECT_EQ(ReadBytes(Path("old")), old);
  EXPECT_EQ(FolderEntries(dir_), (Names{"folder", "old"}));
}

// Root may write anywhere, so the writer runs as an ordinary user.
TEST_P(ReplaceFileTest, WithoutWriteAccessNothingIsReplacedOrCreated) {
  const Bytes old = {1};
  WriteBytes(Path("locked"), old);
  ::chmod(Path("locked").c_str(), 0444);
  ::chmod(dir_.c_str(), 0777);
  RunAsOrdinaryUser([&] {
    const FileResult locked = Write("locked");
    ASSERT_TRUE(locked.has_value());
    EXPECT_EQ(locked->Text, "File access denied");
  });
  EXPECT_EQ(ReadBytes(Path("locked")), old);

  ::chmod(dir_.c_str(), 0555);
  RunAsOrdinaryUser([&] {
    const FileResult denied = Write("new");
    ASSERT_TRUE(denied.has_value());
    EXPECT_EQ(denied->Text, "File access denied");
  });
  EXPECT_EQ(FolderEntries(dir_), Names{"locked"});
}

// Failures show the writer by its name.
void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.Name; }

INSTANTIATE_TEST_SUITE_P(Writers, ReplaceFileTest, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace murmitron::test
