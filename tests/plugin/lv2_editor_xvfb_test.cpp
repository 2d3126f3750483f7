// The editor as a host shows it: the plugin's LV2 editor loaded beside the plugin in the host of
// our own, on an X server of the test's own. "Show" starts the window on the plugin's sound, a
// change made in the window (Generate > Randomize page, Ctrl+Shift+M) reaches the next note,
// closing the window tells the host the editor is hidden, and the host ending the editor ends
// the window. Skipped when Xvfb or xdotool is missing.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/ui/ui.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "plugin_fixture.h"

extern char** environ;

namespace murmitron::plugin_test {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t kKey = 60;
constexpr char kWindowTitle[] = "Plugin sound.mrp - Murmitron";

bool OnPath(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// An X server of the test's own, its display in DISPLAY while it runs.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          "1280x1024x24", "-nolisten",  "tcp",      "-noreset", nullptr};
    if (::posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      pid_ = -1;
    }
    ::close(fds[1]);
    char number[16] = {};
    const ssize_t got = pid_ > 0 ? ::read(fds[0], number, sizeof number - 1) : -1;
    ::close(fds[0]);
    if (got > 0) {
      ::setenv("DISPLAY", (":" + std::string(number, std::strcspn(number, "\n"))).c_str(), 1);
    }
  }
  ~XServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  bool Up() const { return pid_ > 0 && std::getenv("DISPLAY") != nullptr; }

 private:
  pid_t pid_ = -1;
};

// xdotool's answer; empty when it found nothing or failed.
std::string Xdo(const std::string& arguments) {
  std::string out;
  FILE* pipe = ::popen(("xdotool " + arguments + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  ::pclose(pipe);
  return out;
}

std::string VisibleWindow() {
  return Xdo(std::string("search --onlyvisible --name '^") + kWindowTitle + "$'");
}

// The editor as the host loads it from the bundle, its messages going to the plugin.
class HostedEditor {
 public:
  explicit HostedEditor(Lv2Host& host) : host_(host) {
    library_ = ::dlopen((BundlePath() + "/murmitron_ui.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) return;
    const auto descriptorOf =
        reinterpret_cast<LV2UI_DescriptorFunction>(::dlsym(library_, "lv2ui_descriptor"));
    descriptor_ = descriptorOf != nullptr ? descriptorOf(0) : nullptr;
    if (descriptor_ == nullptr) return;
    LV2UI_Widget widget = nullptr;
    handle_ = descriptor_->instantiate(descriptor_, "urn:murmitron:instrument",
                                       (BundlePath() + "/").c_str(), &HostedEditor::Write, this,
                                       &widget, host_.Features());
    if (handle_ == nullptr) return;
    show_ = static_cast<const LV2UI_Show_Interface*>(
        descriptor_->extension_data(LV2_UI__showInterface));
    idle_ = static_cast<const LV2UI_Idle_Interface*>(
        descriptor_->extension_data(LV2_UI__idleInterface));
  }
  ~HostedEditor() {
    if (handle_ != nullptr) descriptor_->cleanup(handle_);
    if (library_ != nullptr) ::dlclose(library_);
  }
  bool Loaded() const { return show_ != nullptr && idle_ != nullptr; }
  void Show() { show_->show(handle_); }
  // One turn of the host's loop: the editor's idle call, then a block of sound. True while the
  // editor is shown.
  bool Turn() {
    const bool shown = idle_->idle(handle_) == 0;
    host_.Run(256);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return shown;
  }
  // Turns until `done` holds; false when it never does.
  bool TurnUntil(const std::function<bool()>& done) {
    for (int turn = 0; turn < 1000; ++turn) {
      if (done()) return true;
      Turn();
    }
    return false;
  }
  void Cleanup() {
    descriptor_->cleanup(handle_);
    handle_ = nullptr;
  }

 private:
  static void Write(LV2UI_Controller controller, uint32_t, uint32_t size, uint32_t,
                    const void* buffer) {
    static_cast<HostedEditor*>(controller)->host_.SendAtom(buffer, size);
  }

  Lv2Host& host_;
  void* library_ = nullptr;
  const LV2UI_Descriptor* descriptor_ = nullptr;
  LV2UI_Handle handle_ = nullptr;
  const LV2UI_Show_Interface* show_ = nullptr;
  const LV2UI_Idle_Interface* idle_ = nullptr;
};

TEST(PluginEditor, ShowsTheWindowWhoseChangesReachTheNotesAndEndsWithIt) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const fs::path scratch =
      fs::temp_directory_path() / ("murmitron-editor-" + std::to_string(::getpid()));
  fs::remove_all(scratch);
  const fs::path work = scratch / "work";
  fs::create_directories(work);
  fs::permissions(scratch, fs::perms::owner_all);  // a runtime folder is the user's alone
  // The window starts in the host's folder: here one with the data files, as the launcher gives.
  for (const auto& entry : fs::directory_iterator(MURMITRON_FACTORY_DATA)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), work / entry.path().filename());
  }
  const fs::path before = fs::current_path();
  fs::current_path(work);
  ::setenv("XDG_RUNTIME_DIR", scratch.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
  ::setenv("PATH", (std::string(MURMITRON_WINDOW_FOLDER) + ":" + std::getenv("PATH")).c_str(), 1);
  // The window's toolkit is not built for the race detector, so its threads' reports are not
  // this test's subject; the plugin, in this process, is still watched.
  ::setenv("TSAN_OPTIONS", "report_bugs=0", 1);
  XServer server;
  ASSERT_TRUE(server.Up());

  Lv2Host host(BundlePath(), kHostRate, kMaxBlock);
  LoadPresetFile(host, GoldenPreset("samples.mrp"));
  const std::vector<float> first = PlayHeld(host, kKey, 20000);
  {
    HostedEditor editor(host);
    ASSERT_TRUE(editor.Loaded());
    editor.Show();
    ASSERT_TRUE(editor.TurnUntil([] { return !VisibleWindow().empty(); }));
    fs::path linked;
    for (const auto& entry : fs::recursive_directory_iterator(scratch)) {
      if (entry.path().filename() == "Plugin sound.mrp") linked = entry.path();
    }
    ASSERT_FALSE(linked.empty());

    // A change in the window: the file is written again and the plugin plays it. "Randomize
    // page" draws at random, so once more when the key's sound did not change or has no loop.
    Xdo("windowfocus " + VisibleWindow().substr(0, VisibleWindow().find('\n')));
    std::vector<int16_t> expected;
    for (int attempt = 0; attempt < 5 && (expected.empty() || SameLoop(first, expected));
         ++attempt) {
      const fs::file_time_type written = fs::last_write_time(linked);
      Xdo("key ctrl+shift+m");
      ASSERT_TRUE(editor.TurnUntil([&] { return fs::last_write_time(linked) != written; }));
      expected = PlayLoop(RenderedKey(linked.string(), kKey));
    }
    ASSERT_FALSE(expected.empty());
    ASSERT_FALSE(SameLoop(first, expected));
    EXPECT_TRUE(editor.TurnUntil([&] {
      return host.WaitForRenders() && SameLoop(PlayHeld(host, kKey, expected.size()), expected);
    }));

    // Closed by the user (File > Exit): the editor is hidden as far as the host is concerned.
    Xdo("key alt+f");
    Xdo("key Up");
    Xdo("key Return");
    ASSERT_TRUE(editor.TurnUntil([&] { return !editor.Turn(); }));
    EXPECT_TRUE(VisibleWindow().empty());

    // Shown again, then the host ends the editor: the window goes with it.
    editor.Show();
    ASSERT_TRUE(editor.TurnUntil([] { return !VisibleWindow().empty(); }));
    editor.Cleanup();
    EXPECT_TRUE(VisibleWindow().empty());
  }
  fs::current_path(before);
  fs::remove_all(scratch);
}

}  // namespace
}  // namespace murmitron::plugin_test
