// The instrument's editor link and its factory presets in the host of our own: the editor is
// handed the sound as a preset file with its samples (which renders as the plugin plays), the
// plugin follows what the window writes there until the editor goes, and the factory library
// comes as the bundle's presets, each giving the sound the renderer gives for its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/murmitron_core.h"
#include "plugin_fixture.h"

namespace murmitron::plugin_test {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t kKey = 60;

// Plays the key until it sounds as expected (the plugin looks at a followed file every few tens
// of milliseconds); false when it never does.
bool ComesToSound(Lv2Host& host, const std::vector<int16_t>& expected) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (!host.WaitForRenders()) return false;
    if (SameLoop(PlayHeld(host, kKey, expected.size()), expected)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

SavedState LinkState(Lv2Host& host, const std::string& file) {
  SavedState state;
  state.Values[host.EditorLinkKey()] = {
      host.StringType(), std::vector<uint8_t>(file.c_str(), file.c_str() + file.size() + 1)};
  return state;
}

class ScratchFolder {
 public:
  ScratchFolder()
      : path_(fs::temp_directory_path() / ("murmitron-editor-test-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchFolder() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The window's part, as it does it: the linked file opened (its samples beside it), a bar moved,
// the file written again (to `to`, when given, for the test to rename it over the file).
void ChangeAsTheWindowDoes(const fs::path& file, ParamId bar, int32_t value,
                           const fs::path& to = {}) {
  const fs::path before = fs::current_path();
  fs::current_path(file.parent_path());
  MurmitronCore window;
  window.Start();
  ASSERT_FALSE(window.OpenPreset(file.string()).has_value());
  window.Store().UserSet(bar, value);
  ASSERT_FALSE(window.SavePreset((to.empty() ? file : to).string()).has_value());
  fs::current_path(before);
}

TEST(PluginEditorLink, TheEditorGetsTheSoundAndThePluginFollowsItsChangesUntilItGoes) {
  ScratchFolder folder;
  const fs::path linked = folder.Path() / "Plugin sound.mrp";
  Lv2Host host(BundlePath(), kHostRate, kMaxBlock);
  // A sound with both samples, and a setting changed by automation since it was loaded.
  LoadPresetFile(host, GoldenPreset("samples.mrp"));
  host.SetControl("MainVolumeBar", 180.0F);
  ASSERT_TRUE(host.WaitForRenders());

  ASSERT_TRUE(host.Restore(LinkState(host, linked.string())));
  ASSERT_TRUE(fs::exists(linked));
  // The file and the samples beside it are the sound the plugin plays, automation included.
  const std::vector<int16_t> handed = PlayLoop(RenderedKey(linked.string(), kKey));
  EXPECT_EQ(handed,
            PlayLoop(RenderedKey(GoldenPreset("samples.mrp"), kKey, {"MainVolumeBar=180"})));
  EXPECT_TRUE(ComesToSound(host, handed));
  // The editor's file is no preset file of the project's.
  const SavedState saved = host.Save();
  const auto presetFile = saved.Values.find(host.PresetFileKey());
  EXPECT_TRUE(presetFile == saved.Values.end() || presetFile->second.second.size() <= 1);

  // Written aside and renamed over the file, as the window's save replaces it.
  const fs::path aside = folder.Path() / "aside.mrp";
  ChangeAsTheWindowDoes(linked, ParamId::Env1AttackBar, 40, aside);
  const std::vector<int16_t> changed = PlayLoop(RenderedKey(aside.string(), kKey));
  ASSERT_NE(changed, handed);
  fs::rename(aside, linked);
  EXPECT_TRUE(ComesToSound(host, changed));

  // The editor gone, the file is no longer followed: the sound stays as the editor left it.
  ASSERT_TRUE(host.Restore(LinkState(host, "")));
  ChangeAsTheWindowDoes(linked, ParamId::Env1AttackBar, 90);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(host.WaitForRenders());
  EXPECT_TRUE(SameLoop(PlayHeld(host, kKey, changed.size()), changed));
}

TEST(PluginPresets, TheFactoryLibraryIsOfferedAndAPresetSoundsAsItsFile) {
  const fs::path factory = fs::path(MURMITRON_FACTORY_DATA);
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(factory / "presets")) {
    files += entry.path().extension() == ".mrp" ? 1 : 0;
  }
  Lv2Host host(BundlePath(), kHostRate, kMaxBlock);
  const std::vector<std::string> labels = host.PresetLabels();
  EXPECT_EQ(labels.size(), files);
  const std::string name = "Kick - High 808";
  ASSERT_NE(std::find(labels.begin(), labels.end(), name), labels.end());

  // The renderer beside the library's samples, as the window finds them.
  ScratchFolder folder;
  const fs::path preset = folder.Path() / (name + ".mrp");
  fs::copy_file(factory / "presets/Kick" / (name + ".mrp"), preset);
  for (const auto& entry : fs::directory_iterator(factory)) {
    if (entry.path().extension() == ".smp") {
      fs::copy_file(entry.path(), folder.Path() / entry.path().filename());
    }
  }
  const std::vector<int16_t> expected = PlayLoop(RenderedKey(preset.string(), kKey));
  ASSERT_TRUE(host.LoadPreset(name));
  EXPECT_TRUE(ComesToSound(host, expected));
  EXPECT_EQ(host.Control("state_refused"), 0.0F);
}

}  // namespace
}  // namespace murmitron::plugin_test
