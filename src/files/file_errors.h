// The program's file error texts, and the checked POSIX calls of the file layer that report in
// those terms. Nothing here throws: every operation returns a FileResult.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace murmitron {

// The program's own error codes, as the error box has always shown them.
inline constexpr int32_t kFileNotFound = 2;
inline constexpr int32_t kInvalidFilename = 3;
inline constexpr int32_t kTooManyOpenFiles = 4;
inline constexpr int32_t kFileAccessDenied = 5;
inline constexpr int32_t kReadBeyondEndOfFile = 100;
inline constexpr int32_t kDiskFull = 101;
inline constexpr int32_t kInvalidNumericInput = 106;

// Code is one of the codes above, or, for "I/O error %d", the system's error number, which may
// coincide with one of them (EIO is 5): compare Text, not Code, when the difference matters.
struct FileError {
  int32_t Code = 0;
  std::string Text;
};

// Empty on success.
using FileResult = std::optional<FileError>;

// The text of one of the program's codes; any other code gives "I/O error <code>".
FileError FileErrorFromCode(int32_t code);
// The program's error for a system error number (errno).
FileError FileErrorFromErrno(int error_number);

// An open file descriptor, closed when the owner goes; Close reports what closing reports.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  void Reset(int fd);
  FileResult Close();

 private:
  int fd_ = -1;
};

// Opens an existing regular file for reading. A folder or another kind of file (a pipe, a
// device) is refused as "Invalid filename", so nothing can block on it or read it endlessly.
FileResult OpenRegularFile(const std::string& name, FileDescriptor& file);
// Creates a file that does not exist yet. When the name is taken, whatever the existing file's
// access rights, it fails with "File access denied" and sets `taken`.
FileResult CreateNewFile(const std::string& name, FileDescriptor& file, bool& taken);
// Reads until `limit` bytes are in or the file ends; `got` tells how many arrived.
FileResult ReadUpTo(int fd, void* data, size_t limit, size_t& got);
// Writes all `size` bytes; a device that takes none of them is full.
FileResult WriteAll(int fd, const void* data, size_t size);
// Forces the data onto the disk and closes, so that a late failure is still reported.
FileResult SyncAndClose(FileDescriptor& file);

// Every file the programs write is written whole beside its place, synced, and only then given
// its name, so that a full disk, a size limit or a killed process never leaves a cut file under
// a user's name. It is written without a name where the file system allows (a killed process
// then leaves nothing), else under a hidden temporary name that a failure removes again.
//
// Writes content into a new file in `directory` (the current one when empty) under the first
// name nameFor(0), nameFor(1), ... that is free: an existing file is never written over, also
// when it appears between two attempts. `written` receives the name, without the folder.
FileResult WriteFirstFreeFile(const std::string& directory,
                              const std::function<std::string(int32_t)>& nameFor,
                              const std::vector<uint8_t>& content, std::string& written);
// Writes content under path, which must not exist: when the name is taken, whatever the existing
// file's access rights, it fails with "File access denied" and sets `taken`.
FileResult WriteNewFile(const std::string& path, const std::vector<uint8_t>& content, bool& taken);
// Writes content under path so that a failure never destroys a file already there: the new file
// is renamed over the old one, keeping the old file's access rights. A folder, another kind of
// file or a file we may not write is refused. Through a symbolic link the file it points to is
// replaced, not the link.
FileResult ReplaceFile(const std::string& path, const std::vector<uint8_t>& content);

// Past the file size limit (ulimit -f) the system kills a process that writes on; with this, the
// write fails with EFBIG instead and is reported like any other failed write. Call it once at
// the start of a program.
void ReportWritesPastTheSizeLimit();

// Makes the folder the file `path` lies in, and the folders above it, where they are missing.
FileResult MakeFolderOf(const std::string& path);

// Whether anything (a file, a folder, a dangling symbolic link) has this name.
bool NameTaken(const std::string& path);

// The current directory's full name, for messages; "." when it cannot be told.
std::string CurrentDirectoryName();

// Makes the folder of the file `path` the current directory, as confirming a file dialog does.
// A name without a folder is in the current directory already and changes nothing.
FileResult ChangeToFolderOf(const std::string& path);

}  // namespace murmitron
