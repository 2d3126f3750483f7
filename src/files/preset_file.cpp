/*
 * Saving hands the record's bytes whole to ReplaceFile. Loading opens a regular file, takes its
 * size with fstat, reads at most one record's worth into a local array, and only then copies the
 * bytes it got over the start of the record. PresetSizeNote turns that size into a message for the
 * user. PresetFileName compares the name's tail with the extension letter by letter, folding case.
 */
#include "files/preset_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace murmitron {
namespace {

// sizeof counts the string's terminating zero, so one is taken off to leave the extension's own
// characters.
constexpr size_t kExtensionLength = sizeof(kPresetExtension) - 1;

// Only a to z are folded, so the comparison does not depend on the locale; every other byte must
// match exactly.
char UpperLatin(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string PresetFileName(const std::string& name) {
  // This guards the substr below: for a shorter name, size minus length would wrap around.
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
  return ReplaceFile(name, std::vector<uint8_t>(record.Bytes.begin(), record.Bytes.end()));
}

FileResult LoadPresetFile(const std::string& name, PresetRecord& record, int64_t* fileSize) {
  FileDescriptor file;
  if (FileResult error = OpenRegularFile(name, file)) return error;
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return FileErrorFromErrno(errno);
  // Read aside first, so that a failure in the middle changes nothing.
  std::array<uint8_t, kPresetRecordSize> bytes{};
  size_t got = 0;
  if (FileResult error = ReadUpTo(file.Get(), bytes.data(), bytes.size(), got)) return error;
  // Only `got` bytes are copied, so a short file overwrites just as many bytes of the record as it
  // holds.
  std::memcpy(record.Bytes.data(), bytes.data(), got);
  if (fileSize != nullptr) *fileSize = status.st_size;
  return std::nullopt;
}

std::string PresetSizeNote(const std::string& name, int64_t fileSize) {
  const std::string record = std::to_string(kPresetRecordSize);
  if (fileSize < kPresetRecordSize) {
    return name + " holds " + std::to_string(fileSize) + " bytes, not the " + record +
           " of a preset: the settings it does not reach were kept from the start-up values.";
  }
  if (fileSize > kPresetRecordSize) {
    return name + " holds " + std::to_string(fileSize) + " bytes, more than the " + record +
           " of a preset: the bytes beyond them were left unread.";
  }
  return "";
}

}  // namespace murmitron
