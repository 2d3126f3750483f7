#include "jack_server.h"

#include <fcntl.h>
#include <jack/jack.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

namespace murmitron {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPollInterval{20};
constexpr std::chrono::seconds kShutdownGrace{5};
constexpr int kExecFailed = 127;
constexpr char kServerName[] = "murmitron-test";
// Every test server of the machine, whichever build or checkout runs it, takes this lock first.
constexpr char kMachineLock[] = "/tmp/murmitron-test-jack.lock";
// How long the server waits for a slow client before it gives up on the period.
constexpr char kClientTimeoutMs[] = "5000";

// The server's command line: the dummy driver at the test rate with short periods. In
// synchronous mode every client finishes its period before the next begins, so a client slowed
// down (by a sanitizer, by a busy machine) delays the sound rather than tearing it.
void RunJackd(const std::string& name, int periodFrames) {
  const std::string rate = std::to_string(JackServer::kRate);
  const std::string period = std::to_string(periodFrames);
  execlp("jackd", "jackd", "--no-realtime", "--sync", "--timeout", kClientTimeoutMs, "--name",
         name.c_str(), "-d", "dummy", "-r", rate.c_str(), "-p", period.c_str(),
         static_cast<char*>(nullptr));
}

// Waits for the child to end, up to the grace period; true when it has.
bool Reaped(pid_t pid, Clock::duration grace) {
  const Clock::time_point deadline = Clock::now() + grace;
  for (;;) {
    const pid_t result = waitpid(pid, nullptr, WNOHANG);
    if (result == pid || (result < 0 && errno == ECHILD)) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

jack_client_t* OpenClient(const char* name) {
  return jack_client_open(name, JackNoStartServer, nullptr);
}

}  // namespace

JackServer::JackServer(int periodFrames) {
  // Test runs of other build folders use the same server name: one server at a time.
  lock_ = open(kMachineLock, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (lock_ >= 0) flock(lock_, LOCK_EX);
  // One name for every test server: JACK keeps a handful of registered servers per machine and
  // frees a dead one's entry only when a server of the same name starts again, so servers
  // killed with their test would otherwise lock later runs out. The tests' resource lock keeps
  // two of them from running at once.
  const std::string name = kServerName;
  setenv("JACK_DEFAULT_SERVER", name.c_str(), /*overwrite=*/1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // Killed with the test process, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(kExecFailed);
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    if (freopen("/dev/null", "w", stdout) == nullptr) _exit(kExecFailed);
    RunJackd(name, periodFrames);
    _exit(kExecFailed);
  }
  ready_ = pid_ > 0 && WaitUntilReady();
}

JackServer::~JackServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    if (!Reaped(pid_, kShutdownGrace)) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  if (lock_ >= 0) close(lock_);
}

bool JackServer::WaitUntilReady() {
  // Refused connections are expected while the server starts; they are not worth a line each.
  jack_set_error_function([](const char*) {});
  const Clock::time_point deadline = Clock::now() + kHangGuard;
  bool ready = false;
  while (!ready && Clock::now() < deadline) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;  // it has ended already: nothing to stop
      break;
    }
    if (jack_client_t* probe = OpenClient("murmitron-test-probe")) {
      jack_client_close(probe);
      ready = true;
    } else {
      std::this_thread::sleep_for(kPollInterval);
    }
  }
  jack_set_error_function(nullptr);
  return ready;
}

bool ConnectPorts(const std::string& sourcePattern, const std::string& destinationPattern,
                  const char* portType) {
  jack_client_t* client = OpenClient("murmitron-test-patchbay");
  if (client == nullptr) return false;
  const char** sources = jack_get_ports(client, sourcePattern.c_str(), portType, JackPortIsOutput);
  const char** destinations =
      jack_get_ports(client, destinationPattern.c_str(), portType, JackPortIsInput);
  bool connected = false;
  if (sources != nullptr && destinations != nullptr) {
    const int result = jack_connect(client, sources[0], destinations[0]);
    connected = result == 0 || result == EEXIST;
  }
  jack_free(sources);
  jack_free(destinations);
  jack_client_close(client);
  return connected;
}

std::unique_ptr<JackServer> JackTest::server_;

void JackTest::SetUpTestSuite() { server_ = std::make_unique<JackServer>(); }

void JackTest::TearDownTestSuite() { server_.reset(); }

void JackTest::SetUp() {
  ASSERT_NE(server_, nullptr);
  ASSERT_TRUE(server_->Ready()) << "jackd with the dummy driver did not start";
}

}  // namespace murmitron
