// The instrument in a real host: jalv on a JACK server of the test's own (dummy driver) loads the
// LV2 bundle with a saved sound, a MIDI note sent through JACK plays, and the recording of its
// outputs is the renderer's sound for that key, sample for sample.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <rtmidi/RtMidi.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "jack_recorder.h"
#include "jack_server.h"
#include "plugin_fixture.h"

namespace murmitron::plugin_test {
namespace {

constexpr char kKeyboardClient[] = "murmitron-plugin-keyboard";
constexpr char kKeyboardPorts[] = "^murmitron-plugin-keyboard:";
constexpr char kJalvMidiIn[] = "^Murmitron:lv2_events_in";
constexpr uint8_t kKey = 64;
constexpr float kFullScale = 32768.0F;
// The background renders every middle key of a golden preset well within this.
constexpr auto kRenderTime = std::chrono::seconds(3);

// jalv as a child process, its console fed by a pipe the test holds open; stopped by its id.
class Jalv {
 public:
  Jalv(const std::string& stateFolder) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipeEnds[0], STDIN_FILENO);
      close(pipeEnds[1]);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      const std::string path = std::filesystem::path(BundlePath()).parent_path().string() +
                               ":/usr/lib/lv2";
      setenv("LV2_PATH", path.c_str(), 1);
      execlp("jalv", "jalv", "-n", "Murmitron", "-x", "-l", stateFolder.c_str(),
             "urn:murmitron:instrument", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeEnds[0]);
    console_ = pipeEnds[1];
  }
  ~Jalv() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (console_ >= 0) close(console_);
  }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  int console_ = -1;
};

void Send(RtMidiOut& keyboard, unsigned char status, unsigned char velocity) {
  const std::vector<unsigned char> message{status, kKey, velocity};
  keyboard.sendMessage(&message);
}

bool WaitForConnection(const std::string& from, const std::string& to, const char* type) {
  const auto end = std::chrono::steady_clock::now() + kHangGuard;
  while (std::chrono::steady_clock::now() < end) {
    if (ConnectPorts(from, to, type)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST(JalvHost, ANoteThroughJackSoundsAsTheRenderersKey) {
  // jalv is no sanitizer build: a sanitized plugin cannot load into it.
  if (kSanitized) GTEST_SKIP() << "jalv cannot load a sanitized plugin";
  const std::string preset = GoldenPreset("waves.mrp");
  std::vector<int16_t> expected = PlayLoop(RenderedKey(preset, kKey));
  // The recorder starts at the first sound it hears.
  const auto first = std::find_if(expected.begin(), expected.end(), [](int16_t s) { return s != 0; });
  expected.erase(expected.begin(), first);
  ASSERT_GT(expected.size(), 1000u);

  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("murmitron-jalv-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  {
    Lv2Host host(BundlePath(), JackServer::kRate, 1024);
    LoadPresetFile(host, preset);
    ASSERT_TRUE(host.SaveStateBundle(folder.string()));
  }
  JackServer server;
  ASSERT_TRUE(server.Ready());
  Jalv jalv(folder.string());
  ASSERT_TRUE(jalv.Started());
  RtMidiOut keyboard(RtMidi::UNIX_JACK, kKeyboardClient);
  keyboard.openVirtualPort("keys");
  ASSERT_TRUE(WaitForConnection(kKeyboardPorts, kJalvMidiIn, JACK_DEFAULT_MIDI_TYPE));
  // A first note asks for the key; the recording is of the second.
  Send(keyboard, 0x90, 127);
  Send(keyboard, 0x80, 0);
  std::this_thread::sleep_for(kRenderTime);

  JackRecorder recorder(expected.size() + 4096);
  ASSERT_TRUE(recorder.Active());
  ASSERT_TRUE(recorder.ListenToProgram());
  Send(keyboard, 0x90, 127);
  ASSERT_TRUE(recorder.WaitFor(expected.size()));
  Send(keyboard, 0x80, 0);
  for (size_t channel = 0; channel < JackRecorder::kChannels; ++channel) {
    const std::vector<float> heard = recorder.Recording(expected.size(), channel);
    size_t mismatches = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      if (heard[i] * kFullScale != expected[i]) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0u) << "channel " << channel;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace murmitron::plugin_test
