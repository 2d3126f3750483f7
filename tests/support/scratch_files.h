// Scratch folders and whole-file helpers shared by the tests that work with real files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace murmitron::test {

// A new empty folder under $TMPDIR (or /tmp), removed with its content, read-only folders
// included, when the last handle goes.
std::shared_ptr<const std::string> MakeScratchDir();
// As MakeScratchDir, and the folder is the current directory until the handle goes; then the
// previous current directory is back.
std::shared_ptr<const std::string> EnterScratchDir();

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);
bool FileExists(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::string& dir);
// Every entry of a folder with its bytes (a folder's entry with none).
using FolderBytes = std::map<std::string, std::vector<uint8_t>>;
FolderBytes FolderContents(const std::string& dir);
// The little-endian 32-bit integer at bytes, as the program's files hold them.
int32_t Int32At(const uint8_t* bytes);
// The body of a RIFF file's first chunk with this four-letter id, walked as a sampler walks it;
// null when there is none.
const uint8_t* RiffChunk(const std::vector<uint8_t>& content, const char* id);

// Runs body with the process's file size limited to limit bytes: a write past it fails with
// EFBIG, which stands in for a full disk even when the tests run as root.
void WithFileSizeLimit(size_t limit, const std::function<void()>& body);

}  // namespace murmitron::test
