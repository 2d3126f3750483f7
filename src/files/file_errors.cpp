#include "files/file_errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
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

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Gives the complete temporary file the name `target`, but only while nothing bears that name.
FileResult RenameNoReplace(const std::string& temporary, const std::string& target, bool& taken) {
  taken = false;
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    return std::nullopt;
  }
  // File systems without the no-replace rename still refuse a link over a taken name.
  if (errno == EINVAL || errno == ENOSYS) {
    if (::link(temporary.c_str(), target.c_str()) == 0) {
      ::unlink(temporary.c_str());
      return std::nullopt;
    }
  }
  taken = errno == EEXIST;
  return FileErrorFromErrno(errno);
}

// Whether an unnamed file can be given a name later: through its entry under /proc.
bool CanNameUnnamedFiles() {
  static const bool kProcMounted = ::access("/proc/self/fd", X_OK) == 0;
  return kProcMounted;
}

// A written file that bears no name of the user's until it is complete. Where the file system
// can, it is written without any name at all, so that even a killed process leaves nothing
// behind; elsewhere it is written under a passing hidden name that every failure removes.
class TemporaryFile {
 public:
  ~TemporaryFile() {
    if (!name_.empty()) ::unlink(name_.c_str());
  }

  // Creates, fills and syncs a new file in `folder` (the current one when empty), with the
  // given access rights when `rights` is set.
  FileResult Write(const std::string& folder, const std::vector<uint8_t>& content,
                   std::optional<mode_t> rights) {
    folder_ = folder;
    if (CanNameUnnamedFiles()) {
      const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                            kNewFileMode);
      // A file system without unnamed files (or a folder that cannot be written, which the
      // named attempt reports) goes the named way.
      if (fd >= 0) {
        unnamed_.Reset(fd);
        if (rights) ::fchmod(fd, *rights & kPermissionBits);
        if (FileResult error = WriteAll(fd, content.data(), content.size())) return error;
        if (::fsync(fd) != 0) return FileErrorFromErrno(errno);
        return std::nullopt;
      }
    }
    for (int32_t attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
      FileDescriptor file;
      bool taken = false;
      const std::string name = HiddenName(attempt);
      if (FileResult error = CreateNewFile(name, file, taken)) {
        if (taken) continue;
        return error;
      }
      name_ = name;
      if (rights) ::fchmod(file.Get(), *rights & kPermissionBits);
      if (FileResult error = WriteAll(file.Get(), content.data(), content.size())) return error;
      return SyncAndClose(file);
    }
    return FileErrorFromErrno(EEXIST);
  }

  // Gives the file the name `target`, but only while nothing bears that name (`taken` says when
  // something does).
  FileResult PlaceNew(const std::string& target, bool& taken) {
    taken = false;
    if (unnamed_.Get() >= 0) {
      if (::linkat(AT_FDCWD, ProcEntry().c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        taken = errno == EEXIST;
        return FileErrorFromErrno(errno);
      }
      return Placed();
    }
    if (FileResult error = RenameNoReplace(name_, target, taken)) return error;
    name_.clear();
    return Placed();
  }

  // Puts the file in the place of `target`, replacing what bears that name.
  FileResult Replace(const std::string& target) {
    // A name of its own first, beside the target, for the rename that replaces at once.
    for (int32_t attempt = 0; unnamed_.Get() >= 0; ++attempt) {
      if (attempt == kTemporaryNameAttempts) return FileErrorFromErrno(EEXIST);
      const std::string name = HiddenName(attempt);
      if (::linkat(AT_FDCWD, ProcEntry().c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        name_ = name;
        unnamed_.Reset(-1);
      } else if (errno != EEXIST) {
        return FileErrorFromErrno(errno);
      }
    }
    if (::rename(name_.c_str(), target.c_str()) != 0) return FileErrorFromErrno(errno);
    name_.clear();
    return Placed();
  }

 private:
  std::string HiddenName(int32_t attempt) const {
    const std::string prefix =
        folder_.empty() ? "" : folder_.back() == '/' ? folder_ : folder_ + "/";
    return prefix + ".murmitron-save-" + std::to_string(::getpid()) + "-" +
           std::to_string(attempt) + ".tmp";
  }
  std::string ProcEntry() const { return "/proc/self/fd/" + std::to_string(unnamed_.Get()); }
  // The file is under its own name: durable there, nothing to remove any more.
  FileResult Placed() {
    SyncFolder(folder_);
    unnamed_.Reset(-1);
    return std::nullopt;
  }

  std::string folder_;
  FileDescriptor unnamed_;  // the unnamed file, until it has a name
  std::string name_;        // the passing hidden name, while the file bears it
};

}  // namespace

FileResult WriteFirstFreeFile(const std::string& directory,
                              const std::function<std::string(int32_t)>& nameFor,
                              const std::vector<uint8_t>& content, std::string& written) {
  written.clear();
  const std::string prefix =
      directory.empty() || directory.back() == '/' ? directory : directory + "/";
  TemporaryFile temporary;
  if (FileResult error = temporary.Write(directory, content, std::nullopt)) return error;
  for (int32_t n = 0; n < std::numeric_limits<int32_t>::max(); ++n) {
    const std::string name = nameFor(n);
    bool taken = false;
    if (FileResult error = temporary.PlaceNew(prefix + name, taken)) {
      if (taken) continue;
      return error;
    }
    written = name;
    return std::nullopt;
  }
  return FileErrorFromCode(kFileAccessDenied);
}

FileResult WriteNewFile(const std::string& path, const std::vector<uint8_t>& content, bool& taken) {
  taken = false;
  // A name that is taken already is refused before anything is written.
  struct stat existing {};
  if (::lstat(path.c_str(), &existing) == 0) {
    taken = true;
    return FileErrorFromErrno(EEXIST);
  }
  const std::string folder = FolderOf(path);
  TemporaryFile temporary;
  if (FileResult error = temporary.Write(folder, content, std::nullopt)) return error;
  return temporary.PlaceNew(path, taken);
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
  // Beside the target, so that the rename cannot cross file systems.
  const std::string folder = FolderOf(target);
  TemporaryFile temporary;
  if (FileResult error = temporary.Write(
          folder, content, exists ? std::optional<mode_t>(existing.st_mode) : std::nullopt)) {
    return error;
  }
  return temporary.Replace(target);
}

void ReportWritesPastTheSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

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
