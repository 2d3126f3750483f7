#include "ui/preset_auditions.h"

#include <QFile>
#include <QUndoStack>

#include "ui/main_window.h"

namespace murmitron {

PresetAuditions::PresetAuditions(MainWindow& window) : QObject(&window), window_(window) {
  // Anything else that makes or takes back a step ends the run: Esc then has nothing to return
  // to, and the next preset browsed is a step of its own.
  connect(&window_.History().Stack(), &QUndoStack::indexChanged, this, [this](int index) {
    if (!busy_ && index != startIndex_ + 1) running_ = false;
  });
}

bool PresetAuditions::Open(const QString& path) {
  QUndoStack& stack = window_.History().Stack();
  if (!running_) {
    if (!window_.MaySetSettingsAside()) return false;
    running_ = true;
    startIndex_ = stack.index();
    startSaved_ = stack.isClean();
    startPreset_ = window_.PresetPath();
  }
  busy_ = true;
  // Each preset opened is saved as it stands, and the undo stack joins no step onto a saved
  // one: the run's step is unmarked until this preset is in.
  const bool saved = stack.isClean();
  if (saved && stack.index() == startIndex_ + 1) stack.resetClean();
  const std::string name = QFile::encodeName(path).toStdString();
  bool opened = false;
  window_.Guarded(
      [this, &name, &opened] {
        if (FileResult error = window_.Core().OpenNamedPreset(name)) {
          window_.ShowFileError(error->Text, name);
          return;
        }
        opened = true;
      },
      {tr("Browse presets"), StepName::Kind::kBrowse});
  if (!opened && saved && !stack.isClean()) stack.setClean();
  busy_ = false;
  return opened;
}

void PresetAuditions::ReturnToStart() {
  if (!running_) return;
  QUndoStack& stack = window_.History().Stack();
  busy_ = true;
  // The run's step is gone when the run came back to the settings it started from.
  if (stack.index() == startIndex_ + 1) window_.Guarded([&stack] { stack.undo(); });
  window_.ReturnToPreset(startPreset_, startSaved_);
  busy_ = false;
  running_ = false;
}

}  // namespace murmitron
