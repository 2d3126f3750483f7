// The edit history bound to the window: every command and change the window runs is followed by a
// step when the sound's settings moved, the settings of a preset file just opened or saved are
// marked as saved, and the window's title names the preset with a mark for unsaved changes.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "core/murmitron_core.h"
#include "ui/edit_history.h"

class QWidget;

namespace murmitron {

class HistoryBinding {
 public:
  // Runs a call, turning what it throws into the window's error box.
  using Reporting = std::function<void(const std::function<void()>&)>;

  // The history is a child of window, whose title it keeps.
  HistoryBinding(MurmitronCore& core, QWidget& window, Reporting reporting);
  ~HistoryBinding();
  HistoryBinding(const HistoryBinding&) = delete;
  HistoryBinding& operator=(const HistoryBinding&) = delete;

  EditHistory& History() { return history_; }
  // Runs a command: first the render a change left pending, then the call. When the call changed
  // the sound's settings, that is a step to undo, named by step.
  void Guarded(const std::function<void()>& call, const StepName& step);
  // Runs a change whose render may wait for the changes after it (a bar moved, a MIDI key).
  void GuardedLater(const std::function<void()>& change, const StepName& step);

  // No change since the settings were last opened, saved or made new.
  bool Saved() { return history_.Stack().isClean(); }
  // The preset file the settings were last opened from or saved to; empty: none.
  const std::string& PresetPath() const { return presetPath_; }
  // Its file name, or "Untitled".
  QString ShownPresetName() const;
  // The settings became those of the preset file at path (opened or saved): once the step that
  // made them is recorded, the history marks them as saved.
  void PresetNamed(const std::string& path);
  // The settings are back to those of an earlier preset (browsing undone); saved: as its file.
  void ReturnToPreset(const std::string& path, bool saved);

 private:
  // The preset's file name, or "Untitled", then the mark of unsaved changes.
  void ShowTitle();

  MurmitronCore& core_;
  QWidget& window_;
  Reporting reporting_;
  std::string presetPath_;
  // The settings just became those of a preset file: the history marks them so once the step
  // that made them is recorded.
  bool markSaved_ = false;
  EditHistory history_;
};

}  // namespace murmitron
