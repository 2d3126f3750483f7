#include "files/file_errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace murmitron {
namespace {

struct CodeText {
  int32_t Code;
  const char* Text;
};

constexpr CodeText kCodeTexts[] = {
    {kFileNotFound, "File not found"},
    {kInvalidFilename, "Invalid filename"},
    {kTooManyOpenFiles, "Too many open files"},
    {kFileAccessDenied, "File access denied"},
    {kReadBeyondEndOfFile, "Read beyond end of file"},
    {kDiskFull, "Disk full"},
    {kInvalidNumericInput, "Invalid numeric input"},
};

struct ErrnoCode {
  int ErrorNumber;
  int32_t Code;
};

// A name that is taken (EEXIST) is an access problem: nothing may be written over it.
constexpr ErrnoCode kErrnoCodes[] = {
    {ENOENT, kFileNotFound},     {ENOTDIR, kInvalidFilename}, {ENAMETOOLONG, kInvalidFilename},
    {EISDIR, kInvalidFilename},  {ELOOP, kInvalidFilename},   {EMFILE, kTooManyOpenFiles},
    {ENFILE, kTooManyOpenFiles}, {EACCES, kFileAccessDenied}, {EPERM, kFileAccessDenied},
    {EROFS, kFileAccessDenied},  {EEXIST, kFileAccessDenied}, {ENOSPC, kDiskFull},
    {EDQUOT, kDiskFull},
};

// Files may be created by everybody the user's umask lets in, like any other program's files.
constexpr mode_t kNewFileMode = 0666;

}  // namespace

FileError FileErrorFromCode(int32_t code) {
  for (const CodeText& row : kCodeTexts) {
    if (row.Code == code) return {code, row.Text};
  }
  return {code, "I/O error " + std::to_string(code)};
}

FileError FileErrorFromErrno(int error_number) {
  for (const ErrnoCode& row : kErrnoCodes) {
    if (row.ErrorNumber == error_number) return FileErrorFromCode(row.Code);
  }
  return {error_number, "I/O error " + std::to_string(error_number)};
}

FileDescriptor::~FileDescriptor() { Reset(-1); }

void FileDescriptor::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

FileResult FileDescriptor::Close() {
  const int fd = fd_;
  fd_ = -1;
  // After a failed close the descriptor is gone all the same, so it is never closed again.
  if (fd >= 0 && ::close(fd) != 0) return FileErrorFromErrno(errno);
  return std::nullopt;
}

FileResult OpenRegularFile(const std::string& name, FileDescriptor& file) {
  // Non-blocking, so that opening a pipe cannot hang before it is refused below.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return FileErrorFromErrno(errno);
  file.Reset(fd);
  struct stat status {};
  if (::fstat(fd, &status) != 0) return FileErrorFromErrno(errno);
  if (S_ISDIR(status.st_mode)) return FileErrorFromErrno(EISDIR);
  if (!S_ISREG(status.st_mode)) return FileErrorFromCode(kInvalidFilename);
  return std::nullopt;
}

FileResult CreateNewFile(const std::string& name, FileDescriptor& file, bool& taken) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  taken = fd < 0 && errno == EEXIST;
  if (fd < 0) return FileErrorFromErrno(errno);
  file.Reset(fd);
  return std::nullopt;
}

FileResult ReadUpTo(int fd, void* data, size_t limit, size_t& got) {
  auto* bytes = static_cast<unsigned char*>(data);
  got = 0;
  while (got < limit) {
    const ssize_t n = ::read(fd, bytes + got, limit - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FileErrorFromErrno(errno);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return std::nullopt;
}

FileResult WriteAll(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FileErrorFromErrno(errno);
    if (n == 0) return FileErrorFromCode(kDiskFull);
    done += static_cast<size_t>(n);
  }
  return std::nullopt;
}

FileResult SyncAndClose(FileDescriptor& file) {
  if (::fsync(file.Get()) != 0) {
    const FileError error = FileErrorFromErrno(errno);
    file.Reset(-1);
    return error;
  }
  return file.Close();
}

FileResult ChangeToFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  // A file right under the root has "/" as its folder, not the empty name.
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  if (::chdir(folder.c_str()) != 0) return FileErrorFromErrno(errno);
  return std::nullopt;
}

}  // namespace murmitron
