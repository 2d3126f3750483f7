#include "files/file_errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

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

namespace {

constexpr int32_t kTemporaryNameAttempts = 1000;
constexpr mode_t kPermissionBits = 0777;

// Makes a renamed file durable under its name; a failure here costs nothing but durability.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// Fills a file created a moment ago. A half-written sound is worth nothing, and the file is our
// own, so a failure removes it again.
FileResult WriteFirstFreeFile(const std::string& directory,
                              const std::function<std::string(int32_t)>& nameFor,
                              const std::vector<uint8_t>& content, std::string& written) {
  written.clear();
  const std::string prefix =
      directory.empty() || directory.back() == '/' ? directory : directory + "/";
  for (int32_t n = 0; n < std::numeric_limits<int32_t>::max(); ++n) {
    const std::string name = nameFor(n);
    const std::string path = prefix + name;
    FileDescriptor file;
    bool taken = false;
    if (FileResult error = CreateNewFile(path, file, taken)) {
      if (taken) continue;
      return error;
    }
    if (FileResult error = FillNewFile(path, file, content)) return error;
    written = name;
    return std::nullopt;
  }
  return FileErrorFromCode(kFileAccessDenied);
}

FileResult FillNewFile(const std::string& path, FileDescriptor& file,
                       const std::vector<uint8_t>& content) {
  FileResult error = WriteAll(file.Get(), content.data(), content.size());
  if (!error) error = SyncAndClose(file);
  if (error) {
    file.Reset(-1);
    ::unlink(path.c_str());
  }
  return error;
}

FileResult ReplaceFile(const std::string& path, const std::vector<uint8_t>& content) {
  std::error_code unresolved;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, unresolved);
  const std::string target = unresolved ? path : resolved.string();
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return FileErrorFromErrno(EISDIR);
  if (exists && !S_ISREG(existing.st_mode)) return FileErrorFromCode(kInvalidFilename);
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    return FileErrorFromErrno(errno);
  }
  for (int32_t attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    // Beside the target, so that the rename cannot cross file systems.
    const std::string temporary =
        std::filesystem::path(target)
            .replace_filename(".murmitron-save-" + std::to_string(::getpid()) + "-" +
                              std::to_string(attempt) + ".tmp")
            .string();
    FileDescriptor file;
    bool taken = false;
    if (FileResult error = CreateNewFile(temporary, file, taken)) {
      if (taken) continue;
      return error;
    }
    if (exists) ::fchmod(file.Get(), existing.st_mode & kPermissionBits);
    if (FileResult error = FillNewFile(temporary, file, content)) return error;
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
      const FileError error = FileErrorFromErrno(errno);
      ::unlink(temporary.c_str());
      return error;
    }
    SyncFolder(std::filesystem::path(target).parent_path().string());
    return std::nullopt;
  }
  return FileErrorFromErrno(EEXIST);
}

std::string CurrentDirectoryName() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string(".") : folder.string();
}

FileResult MakeFolderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) return std::nullopt;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return FileErrorFromErrno(error.value());
  return std::nullopt;
}

bool NameTaken(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace murmitron
