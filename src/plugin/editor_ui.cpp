// The plugin's editor is the Murmitron window itself, run as a program of its own: the host's
// "show" starts it on a copy of the plugin's sound (a preset file in a private folder), the
// window writes every change back to that file and the plugin follows it. Hiding or closing the
// editor in the host ends the window; closing the window tells the host the editor is hidden.
// Nothing of the toolkit is linked here, the window is another process.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "DistrhoUI.hpp"
#include "plugin/editor_link.h"

START_NAMESPACE_DISTRHO

namespace {

// The launcher runs the window in the user's working folder with the default samples and the
// manual beside it, as the desktop starts it; the window's program itself is the fallback (a
// build folder, or a launcher that is not installed).
constexpr const char* kPrograms[] = {"murmitron-launch", "murmitron"};
// How far above the plugin's file an installed "bin" folder is looked for.
constexpr int kFoldersUp = 5;
// The plugin renders the sound once before the file appears; past this it is not coming.
constexpr auto kLongestWaitForFile = std::chrono::seconds(20);

bool IsProgram(const std::filesystem::path& path) {
  std::error_code error;
  return ::access(path.c_str(), X_OK) == 0 && !std::filesystem::is_directory(path, error);
}

// The window's program: beside the plugin or in the "bin" folder of the prefix the plugin is
// installed under, else by name on the search path.
std::string WindowProgram() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&WindowProgram), &info) != 0 &&
      info.dli_fname != nullptr) {
    std::error_code error;
    const std::filesystem::path plugin = std::filesystem::weakly_canonical(info.dli_fname, error);
    for (const char* program : kPrograms) {
      std::filesystem::path folder = plugin.parent_path();
      for (int up = 0; up <= kFoldersUp && !folder.empty(); ++up) {
        if (IsProgram(folder / program)) return (folder / program).string();
        if (IsProgram(folder / "bin" / program)) return (folder / "bin" / program).string();
        if (folder == folder.parent_path()) break;
        folder = folder.parent_path();
      }
    }
  }
  for (const char* program : kPrograms) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
      const size_t end = std::min(folders.find(':', start), folders.size());
      const std::string folder = folders.substr(start, end - start);
      if (!folder.empty() && IsProgram(std::filesystem::path(folder) / program)) return program;
      start = end + 1;
    }
  }
  return kPrograms[1];
}

// A folder only this user can enter, in the session's runtime folder where there is one.
std::string MakeLinkFolder() {
  const char* base = std::getenv("XDG_RUNTIME_DIR");
  if (base == nullptr || *base == '\0') base = std::getenv("TMPDIR");
  if (base == nullptr || *base == '\0') base = "/tmp";
  std::string pattern = std::string(base) + "/murmitron-editor-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return "";
  return pattern;
}

}  // namespace

class MurmitronEditor : public UI {
 public:
  MurmitronEditor() : UI(1, 1) {}

  ~MurmitronEditor() override {
    // The host is going: the window goes with it. The plugin is not told, the host may be
    // past taking messages; the file it follows simply stops changing.
    EndWindow(false);
    if (!folder_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(folder_, ignored);
    }
  }

 protected:
  void parameterChanged(uint32_t, float) override {}
  void stateChanged(const char*, const char*) override {}

  void visibilityChanged(bool visible) override {
    if (visible) {
      AskForSound();
    } else {
      EndWindow(true);
    }
  }

  void uiIdle() override {
    if (waiting_) {
      std::error_code error;
      if (std::filesystem::exists(file_, error)) {
        waiting_ = false;
        StartWindow();
      } else if (std::chrono::steady_clock::now() - askedAt_ > kLongestWaitForFile) {
        d_stderr2("Murmitron: the plugin did not hand its sound to the editor");
        waiting_ = false;
        hide();
      }
    } else if (started_ && !isRunning()) {
      // The user closed the window: the editor is hidden as far as the host is concerned.
      started_ = false;
      Unlink();
      hide();
    }
  }

 private:
  // The plugin writes its sound to the file; the window starts once the file is there.
  void AskForSound() {
    if (started_ || waiting_) return;
    if (folder_.empty()) folder_ = MakeLinkFolder();
    if (folder_.empty()) {
      d_stderr2("Murmitron: no private folder for the editor's file");
      hide();
      return;
    }
    file_ = folder_ + "/" + murmitron::plugin::kLinkFileName;
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
    setState(murmitron::plugin::kEditorLinkKey, file_.c_str());
    askedAt_ = std::chrono::steady_clock::now();
    waiting_ = true;
  }

  void StartWindow() {
    const std::string program = WindowProgram();
    const char* arguments[] = {program.c_str(), "--link", file_.c_str(), nullptr};
    started_ = startExternalProcess(arguments);
    if (!started_) {
      d_stderr2("Murmitron: the window (%s) could not be started", program.c_str());
      Unlink();
      hide();
    }
  }

  void EndWindow(bool tellPlugin) {
    waiting_ = false;
    if (!started_) return;
    started_ = false;
    terminateAndWaitForExternalProcess();
    if (tellPlugin) Unlink();
  }

  void Unlink() { setState(murmitron::plugin::kEditorLinkKey, ""); }

  std::string folder_, file_;
  bool waiting_ = false;
  bool started_ = false;
  std::chrono::steady_clock::time_point askedAt_;

  DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MurmitronEditor)
};

UI* createUI() { return new MurmitronEditor(); }

END_NAMESPACE_DISTRHO
