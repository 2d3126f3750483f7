#include "full_disk.h"

#include <sched.h>
#include <sys/mount.h>

#include <cstdio>
#include <vector>

namespace murmitron::test {
namespace {

// Small enough to fill in a moment, large enough for the files a test puts there first.
constexpr char kSmallDiskOptions[] = "size=64k";

}  // namespace

bool MountSmallDisk(const std::string& dir) {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, kSmallDiskOptions) == 0;
}

void FillDisk(const std::string& file) {
  FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return;
  const std::vector<char> block(512, 'f');
  // Unbuffered, so each write reaches the file system and the last one fails there.
  std::setvbuf(out, nullptr, _IONBF, 0);
  while (std::fwrite(block.data(), 1, block.size(), out) == block.size()) {
  }
  while (std::fputc('f', out) != EOF) {
  }
  std::fclose(out);
}

}  // namespace murmitron::test
