// Undo and redo of the sound's settings. After every command and every change the window handles,
// the settings are compared with those after the last step; when they moved, that is one step
// more, holding the settings before and after. A step that goes on the last one (a bar dragged or
// held down with a key, notes played one after another) joins it instead.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <memory>

#include "core/murmitron_core.h"

namespace murmitron {

// How a step is named and whether it joins the step before it.
struct StepName {
  // What the menu says after "Undo"; empty: the control that moved.
  QString Title;
  // Steps of one kind go on one another: the control dragged, notes played, presets browsed.
  enum class Kind { kCommand, kControl, kNotes, kBrowse } Joins = Kind::kControl;
};

class EditHistory : public QObject {
  Q_OBJECT

 public:
  // Steps kept; the oldest go first. A step holds two shared snapshots of a few kilobytes.
  static constexpr int kStepLimit = 1000;

  EditHistory(MurmitronCore& core, QObject* parent);

  QUndoStack& Stack() { return stack_; }
  // History starts from the settings as they stand, with nothing to undo.
  void Restart();
  // After a command or a change: one step when the settings moved.
  void Record(const StepName& name);
  // The sound last rendered belongs to the settings as they stand (no render is pending).
  void SoundRendered();

 private:
  class Step;
  using Snapshot = std::shared_ptr<SettingsSnapshot>;
  void Restore(const Snapshot& snapshot);

  MurmitronCore& core_;
  QUndoStack stack_;
  Snapshot current_;
  QElapsedTimer clock_;
};

}  // namespace murmitron
