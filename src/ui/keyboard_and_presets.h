// The window's quick ways to audition and to reach presets: notes played from the computer
// keyboard, the presets used last, and preset files dropped on the window.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "core/murmitron_core.h"
#include "ui/recent_presets.h"

class QAction;
class QMenu;
class QWidget;

namespace murmitron {

class ComputerKeyboard;

class KeyboardAndPresets {
 public:
  // Opens a preset file as "Open preset..." does after the user picked it.
  using OpenPreset = std::function<void(const std::string& path)>;

  // The keys are taken, and the presets dropped, anywhere in window.
  KeyboardAndPresets(MurmitronCore& core, QWidget& window, OpenPreset open);

  // "Keyboard plays notes" and the octave it plays, in the Play menu.
  void AddKeyboardItems(QMenu* play);
  // The "Recent presets" submenu of the Presets menu.
  void AddRecentPresets(QMenu* presets);
  // A preset was opened or saved: it goes to the top of the recent presets.
  void PresetFileUsed(const std::string& path);
  // Once the window's parts are made: a preset dropped on the window, or on a part that takes
  // files of its own (the sample slots' area), opens rather than loads as a sample.
  void InstallPresetDrops();

 private:
  void PlayKeyboardNote(uint8_t key);
  void ShowKeyboardOctave(int octave);
  void FillRecentPresets();
  void OpenRecentPreset(const QString& path);

  MurmitronCore& core_;
  QWidget& window_;
  OpenPreset open_;
  ComputerKeyboard* keyboard_ = nullptr;
  QAction* octaveItem_ = nullptr;
  RecentPresets recent_;
  QMenu* recentMenu_ = nullptr;
};

}  // namespace murmitron
