// A JACK server of the test's own, with the dummy driver (no sound card needed), and the
// test-side JACK helpers: connecting ports and a suite fixture that runs a server.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>

namespace murmitron {

// Long enough for a loaded machine; a hang guard, not a measure of speed.
inline constexpr std::chrono::seconds kHangGuard{20};

// Starts jackd under the tests' fixed server name and makes it this process's default server,
// so every client the test or the program opens goes there. The server is stopped by its
// process id when the guard goes, and by the kernel if the test process dies first.
class JackServer {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kShortPeriod = 256;

  // The period is the server's block of frames; the tests' default keeps latency short.
  explicit JackServer(int periodFrames = kShortPeriod);
  ~JackServer();
  JackServer(const JackServer&) = delete;
  JackServer& operator=(const JackServer&) = delete;

  // Whether the server accepts clients.
  bool Ready() const { return ready_; }

 private:
  bool WaitUntilReady();

  pid_t pid_ = -1;
  bool ready_ = false;
  int lock_ = -1;
};

// Connects the first port matching sourcePattern (an output) to the first matching
// destinationPattern (an input), both of the given JACK port type. A connection that exists
// already counts as made.
bool ConnectPorts(const std::string& sourcePattern, const std::string& destinationPattern,
                  const char* portType);

// A suite whose tests run against one JACK server, started once for the suite.
class JackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

 private:
  static std::unique_ptr<JackServer> server_;
};

}  // namespace murmitron
