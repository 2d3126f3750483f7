// Running part of a test in a child process, for what a test must not do to its own process:
// give up root's rights, mount a file system. Assertions in the child count as the test's own.
#pragma once

#include <sys/types.h>

#include <functional>

namespace murmitron::test {

// The ordinary user (and group) a child running as root becomes: nobody and nogroup.
inline constexpr uid_t kOrdinaryUserId = 65534;

// Runs body in a forked child and waits for it. Every failure the child records is reported in
// the calling test with its file and line, and a skip there skips the test; a child that ends
// by a signal or without its report fails the test. The child shares nothing with the test
// afterwards: its memory, its user and its mounts end with it. Only the calling thread lives on
// in the child, so body must not wait on another thread of the process.
void RunInChildProcess(const std::function<void()>& body);

// As RunInChildProcess, with the child giving up root's rights first (when the tests run as
// root) for those of kOrdinaryUserId, so that access bits decide for it as for any user. The
// folders and files body works in must be reachable by that user.
void RunAsOrdinaryUser(const std::function<void()>& body);

}  // namespace murmitron::test
