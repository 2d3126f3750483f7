/*
 * Checks the program's file layer. System error numbers and program codes map to the program's
 * texts. Opening for reading accepts only regular files, and creating never takes an existing
 * name. Writes either complete or report their error, and choosing a file moves the current
 * directory to its folder. A writer killed mid-write leaves only whole, visible files. The fixture
 * gives each test a scratch folder, kept alive by a shared pointer for the test's lifetime.
 */
#include "files/file_errors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "scratch_files.h"

namespace murmitron::test {

namespace {

// Related error numbers collapse into one program code. Any number not listed passes through as
// its own code, with the text "I/O error" followed by that number, as EIO, EFBIG and EINVAL show.
TEST(FileErrorsTest, SystemErrorsMapToTheProgramsTexts) {
  struct Case {
    int error_number;
    int32_t code;
    const char* text;
  };
  const Case cases[] = {
      {ENOENT, 2, "File not found"},
      {ENOTDIR, 3, "Invalid filename"},
      {ENAMETOOLONG, 3, "Invalid filename"},
      {EISDIR, 3, "Invalid filename"},
      {ELOOP, 3, "Invalid filename"},
      {EMFILE, 4, "Too many open files"},
      {ENFILE, 4, "Too many open files"},
      {EACCES, 5, "File access denied"},
      {EPERM, 5, "File access denied"},
      {EROFS, 5, "File access denied"},
      {EEXIST, 5, "File access denied"},
      {ENOSPC, 101, "Disk full"},
      {EDQUOT, 101, "Disk full"},
      {EIO, EIO, "I/O error 5"},
      {EFBIG, EFBIG, "I/O error 27"},
      {EINVAL, EINVAL, "I/O error 22"},
  };
  for (const Case& c : cases) {
    const FileError error = FileErrorFromErrno(c.error_number);
    EXPECT_EQ(error.Code, c.code) << c.error_number;
    EXPECT_EQ(error.Text, c.text) << c.error_number;
  }
}

// Codes without a text of their own, such as 103, get the generic "I/O error" text with the code.
TEST(FileErrorsTest, ProgramCodesHaveTheirTexts) {
  struct Case {
    int32_t code;
    const char* text;
  };
  const Case cases[] = {{2, "File not found"},
                        {3, "Invalid filename"},
                        {4, "Too many open files"},
                        {5, "File access denied"},
                        {100, "Read beyond end of file"},
                        {101, "Disk full"},
                        {106, "Invalid numeric input"},
                        {103, "I/O error 103"}};
  for (const Case& c : cases) EXPECT_EQ(FileErrorFromCode(c.code).Text, c.text) << c.code;
}

// dir_ is initialised from scratch_, so scratch_ must stay declared first; members initialise in
// declaration order.
class FileCallsTest : public ::testing::Test {
 protected:
  const std::shared_ptr<const std::string> scratch_ = MakeScratchDir();
  const std::string dir_ = *scratch_;
};

TEST_F(FileCallsTest, OnlyRegularFilesOpenForReading) {
  const std::string fifo = dir_ + "/pipe";
  // Opening a FIFO for reading would block until a writer appears, which would hang this test if
  // the open were not refused.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string name;
    const char* text;
  };
  // A 5000-character name is too long for the system, which maps to "Invalid filename" as in the
  // table above.
  const Case cases[] = {{dir_ + "/missing", "File not found"},
                        {dir_, "Invalid filename"},
                        {fifo, "Invalid filename"},  // refused at once, not waited on
                        {"/dev/null", "Invalid filename"},
                        {dir_ + "/missing/x", "File not found"},
                        {std::string(5000, 'a'), "Invalid filename"}};
  for (const Case& c : cases) {
    FileDescriptor file;
    const FileResult error = OpenRegularFile(c.name, file);
    ASSERT_TRUE(error.has_value()) << c.name;
    EXPECT_EQ(error->Text, c.text) << c.name;
  }
}

// taken is set only when the name already exists. The existing file is refused with "File access
// denied" and keeps its bytes.
TEST_F(FileCallsTest, CreatingNeverOpensAnExistingFile) {
  const std::string name = dir_ + "/taken";
  WriteBytes(name, {1, 2, 3});
  FileDescriptor file;
  bool taken = false;
  const FileResult error = CreateNewFile(name, file, taken);
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(taken);
  EXPECT_EQ(error->Text, "File access denied");
  EXPECT_EQ(ReadBytes(name), (std::vector<uint8_t>{1, 2, 3}));

  EXPECT_FALSE(CreateNewFile(dir_ + "/fresh", file, taken).has_value());
  EXPECT_FALSE(taken);
  // A missing folder is "File not found" and leaves taken false, so callers can tell it apart from
  // a name that is taken.
  EXPECT_EQ(CreateNewFile(dir_ + "/no/such/folder", file, taken).value().Text, "File not found");
  EXPECT_FALSE(taken);
}

// Writes to /dev/full fail as if the disk were full, so the error must map to kDiskFull.
TEST(FileCallsDeviceTest, AFullDeviceReportsDiskFull) {
  const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (fd < 0) GTEST_SKIP() << "no /dev/full here";
  const char data[16] = {};
  const FileResult error = WriteAll(fd, data, sizeof(data));
  ::close(fd);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Code, kDiskFull);
  EXPECT_EQ(error->Text, "Disk full");
}

// Under a 100-byte size limit, the write stops at 100 bytes and reports EFBIG instead of passing
// silently. The file still closes cleanly with those 100 bytes.
TEST_F(FileCallsTest, WritesAreCompleteOrReported) {
  const std::string name = dir_ + "/limited";
  FileDescriptor file;
  bool taken = false;
  ASSERT_FALSE(CreateNewFile(name, file, taken).has_value());
  const std::vector<uint8_t> data(1000, 7);
  FileResult error;
  WithFileSizeLimit(100, [&] { error = WriteAll(file.Get(), data.data(), data.size()); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Text, "I/O error " + std::to_string(EFBIG));
  EXPECT_FALSE(SyncAndClose(file).has_value());
  EXPECT_EQ(ReadBytes(name).size(), 100u);
}

// The current directory is process-wide, so it is restored at the end for the tests that follow.
TEST_F(FileCallsTest, AChosenFilesFolderBecomesTheCurrentDirectory) {
  const std::filesystem::path before = std::filesystem::current_path();
  ASSERT_EQ(::mkdir((dir_ + "/sub").c_str(), 0700), 0);
  const std::filesystem::path sub = std::filesystem::canonical(dir_ + "/sub");

  EXPECT_FALSE(ChangeToFolderOf(dir_ + "/sub/bass.mrp").has_value());
  EXPECT_EQ(std::filesystem::current_path(), sub);
  // A bare name has no folder part, so the directory stays the same and no error is reported.
  EXPECT_FALSE(ChangeToFolderOf("bass.mrp").has_value()) << "no folder: stays";
  EXPECT_EQ(std::filesystem::current_path(), sub);
  // A missing folder reports "File not found" and leaves the directory where it was.
  EXPECT_EQ(ChangeToFolderOf(dir_ + "/gone/bass.mrp").value().Text, "File not found");
  EXPECT_EQ(std::filesystem::current_path(), sub);
  EXPECT_FALSE(ChangeToFolderOf("/bass.mrp").has_value());
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path("/"));

  std::filesystem::current_path(before);
}


// A process killed while it writes (the power cut short of a reboot) leaves complete files under
// their names and nothing else: no cut file, no hidden temporary for the user to find.
TEST_F(FileCallsTest, AProcessKilledWhileWritingLeavesNothingBehind) {
  // Skipped where the scratch file system cannot make unnamed files with O_TMPFILE.
  const int probe = ::open(dir_.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0) GTEST_SKIP() << "this file system has no unnamed files";
  ::close(probe);
  // 8 MiB per file makes each write long enough for the kill to land partway through it.
  const std::vector<uint8_t> content(8 << 20, 0x5A);
  for (const auto killAfter : {std::chrono::milliseconds(150), std::chrono::milliseconds(400)}) {
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    // The child writes forever, new numbered files and one replaced file in turn, until killed, so
    // it never runs the checks below.
    if (writer == 0) {
      for (int n = 0;; ++n) {
        bool taken = false;
        WriteNewFile(dir_ + "/new" + std::to_string(n), content, taken);
        ReplaceFile(dir_ + "/replaced", content);
      }
    }
    // Two kill times land the kill at different points within the writes.
    std::this_thread::sleep_for(killAfter);
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  }
  // Every entry left behind must have a visible name and the full 8 MiB; a cut file or a leftover
  // temporary would fail here.
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    EXPECT_NE(name.front(), '.') << name;
    EXPECT_EQ(std::filesystem::file_size(entry.path()), content.size()) << name;
  }
}

}  // namespace
}  // namespace murmitron::test
