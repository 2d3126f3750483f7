/*
 * Provides the file helpers the tests share. Each scratch folder comes from mkdtemp and is owned
 * by a shared_ptr whose deleter removes it, and in EnterScratchDir's case restores the earlier
 * working directory first. The byte helpers read and write whole files. Int32At decodes the
 * little-endian integers that RiffChunk uses to step from chunk to chunk. WithFileSizeLimit wraps
 * a test body in a lowered RLIMIT_FSIZE.
 */
#include "scratch_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace murmitron::test {
namespace {

std::string NewFolder() {
  // An unset or empty TMPDIR falls back to /tmp.
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/murmitron-test-XXXXXX";
  // mkdtemp overwrites the XXXXXX in place. If it fails, a test failure is recorded and the
  // pattern is returned with the Xs still in it.
  if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp: " << errno;
  return pattern;
}

// Every filesystem error is collected into `ignored`, so removal never throws.
void RemoveFolder(const std::string& dir) {
  std::error_code ignored;
  // Folders a test made read-only must become writable again to be emptied.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ignored)) {
    if (entry.is_directory(ignored)) ::chmod(entry.path().c_str(), 0700);
  }
  ::chmod(dir.c_str(), 0700);
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace

std::shared_ptr<const std::string> MakeScratchDir() {
  return {new std::string(NewFolder()), [](const std::string* dir) {
            RemoveFolder(*dir);
            delete dir;
          }};
}

std::shared_ptr<const std::string> EnterScratchDir() {
  const std::string dir = NewFolder();
  // The earlier directory is saved before the change, and the deleter goes back to it before
  // removing the folder, so the process is never left inside a folder that is being removed.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  return {new std::string(dir), [previous](const std::string* folder) {
            std::filesystem::current_path(previous);
            RemoveFolder(*folder);
            delete folder;
          }};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // ASSERT_TRUE returns only from this helper; the calling test goes on with the failure recorded.
  ASSERT_TRUE(out.good()) << path;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file opens as a failed stream and yields an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool FileExists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

std::vector<std::string> FolderEntries(const std::string& dir) {
  std::vector<std::string> names;
  // directory_iterator gives no fixed order, hence the sort below.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

FolderBytes FolderContents(const std::string& dir) {
  FolderBytes folder;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Entries that are not regular files get an empty vector. The map keeps the names sorted.
    folder[entry.path().filename().string()] =
        entry.is_regular_file() ? ReadBytes(entry.path().string()) : std::vector<uint8_t>{};
  }
  return folder;
}

int32_t Int32At(const uint8_t* bytes) {
  uint32_t u = 0;
  // Byte i sits at bits 8*i, so {0x10, 0x27, 0, 0} gives 10000 and four 0xFF bytes give -1.
  for (int32_t i = 0; i < 4; ++i) u |= uint32_t{bytes[i]} << (8 * i);
  return static_cast<int32_t>(u);
}

void WithFileSizeLimit(size_t limit, const std::function<void()>& body) {
  rlimit saved{};
  // If either ASSERT fails, this helper returns before body runs and the limit stays as it was.
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = limit;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // Past the limit a write fails with EFBIG instead of killing the process.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  body();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
}

const uint8_t* RiffChunk(const std::vector<uint8_t>& content, const char* id) {
  constexpr size_t kRiffHeader = 12;  // "RIFF", the size, "WAVE"
  constexpr size_t kChunkHeader = 8;
  size_t at = kRiffHeader;
  while (at + kChunkHeader <= content.size()) {
    const auto size = static_cast<uint32_t>(Int32At(&content[at + 4]));
    if (std::string(content.begin() + at, content.begin() + at + 4) == id) {
      return &content[at + kChunkHeader];
    }
    // Chunk bodies are padded to an even length, so a chunk of size 5 occupies 8 + 5 + 1 = 14
    // bytes.
    at += kChunkHeader + size + (size & 1);
  }
  return nullptr;
}

}  // namespace murmitron::test
