// A file system with no room left, for tests of writes that fail on a full disk: mounted in a
// child process of the test (RunInChildProcess), so that the mount ends with the child.
#pragma once

#include <string>

namespace murmitron::test {

// Mounts a small empty file system over dir in a mount namespace of the calling process's own.
// Needs root (or the right to mount); false when it cannot be made here.
bool MountSmallDisk(const std::string& dir);
// Fills the disk that holds file up to its last byte, with the file.
void FillDisk(const std::string& file);

}  // namespace murmitron::test
