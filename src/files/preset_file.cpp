#include "files/preset_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace murmitron {
namespace {

constexpr size_t kExtensionLength = sizeof(kPresetExtension) - 1;
constexpr int32_t kTemporaryNameAttempts = 1000;
constexpr mode_t kPermissionBits = 0777;

char UpperLatin(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Saving through a symbolic link replaces the file it points to, not the link.
std::string ResolvedTarget(const std::string& name) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(name.c_str(), nullptr),
                                                       &std::free);
  return resolved ? std::string(resolved.get()) : name;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Makes the new file durable under its name; a failure here costs nothing but durability.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

FileResult WriteTemporary(const PresetRecord& record, const struct stat* existing,
                          FileDescriptor& file) {
  if (FileResult error = WriteAll(file.Get(), record.Bytes.data(), record.Bytes.size())) {
    return error;
  }
  // The replacement keeps the access rights the old file had.
  if (existing != nullptr) ::fchmod(file.Get(), existing->st_mode & kPermissionBits);
  return SyncAndClose(file);
}

}  // namespace

std::string PresetFileName(const std::string& name) {
  if (name.size() >= kExtensionLength) {
    const std::string tail = name.substr(name.size() - kExtensionLength);
    bool matches = true;
    for (size_t i = 0; i < kExtensionLength; ++i) {
      matches = matches && UpperLatin(tail[i]) == UpperLatin(kPresetExtension[i]);
    }
    if (matches) return name;
  }
  return name + kPresetExtension;
}

FileResult SavePresetFile(const std::string& name, const PresetRecord& record) {
  const std::string target = ResolvedTarget(name);
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return FileErrorFromErrno(EISDIR);
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    return FileErrorFromErrno(errno);
  }

  const std::string folder = FolderOf(target);
  for (int32_t attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    const std::string temporary =
        folder + ".mrp-save-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    FileDescriptor file;
    bool taken = false;
    if (FileResult error = CreateNewFile(temporary, file, taken)) {
      if (taken) continue;
      return error;
    }
    FileResult error = WriteTemporary(record, exists ? &existing : nullptr, file);
    if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) {
      error = FileErrorFromErrno(errno);
    }
    if (error) {
      file.Reset(-1);
      ::unlink(temporary.c_str());
      return error;
    }
    SyncFolder(folder);
    return std::nullopt;
  }
  return FileErrorFromErrno(EEXIST);
}

FileResult LoadPresetFile(const std::string& name, PresetRecord& record) {
  FileDescriptor file;
  if (FileResult error = OpenRegularFile(name, file)) return error;
  // Read aside first, so that a failure in the middle changes nothing.
  std::array<uint8_t, kPresetRecordSize> bytes{};
  size_t got = 0;
  if (FileResult error = ReadUpTo(file.Get(), bytes.data(), bytes.size(), got)) return error;
  std::memcpy(record.Bytes.data(), bytes.data(), got);
  return std::nullopt;
}

}  // namespace murmitron
