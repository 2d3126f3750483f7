/*
 * Ties the window's edit history to its title and to the preset files. Guarded and GuardedLater
 * run each window command through the reporting function and then record an undo step. PresetNamed
 * arms markSaved_, and the next Guarded step then marks the history clean. ShowTitle redraws the
 * title whenever the stack's clean state changes, with the modified mark following the clean flag.
 */
#include "ui/history_binding.h"

#include <QFile>
#include <QFileInfo>
#include <QUndoStack>
#include <QWidget>
#include <utility>

#include "ui/qt_text.h"

namespace murmitron {

HistoryBinding::HistoryBinding(MurmitronCore& core, QWidget& window, Reporting reporting)
    : core_(core), window_(window), reporting_(std::move(reporting)), history_(core, &window) {
  ShowTitle();
  // The window is the context, so the destructor can disconnect by naming it as receiver.
  QObject::connect(&history_.Stack(), &QUndoStack::cleanChanged, &window_, [this] { ShowTitle(); });
}

HistoryBinding::~HistoryBinding() {
  // The undo stack tells its clean state once more as it goes, and the window's menu hears it
  // too: neither the title nor the menu must, once the window is being taken down.
  QObject::disconnect(&history_.Stack(), nullptr, &window_, nullptr);
}

void HistoryBinding::Guarded(const std::function<void()>& call, const StepName& step) {
  // These are two separate reporting runs. What the call threw is reported before the step is
  // taken, and the step is still recorded afterwards.
  reporting_([this, &call] {
    core_.CatchUp();
    history_.SoundRendered();
    call();
  });
  reporting_([this, &step] {
    history_.Record(step);
    history_.SoundRendered();
    // Set clean only after Record, so the clean index is the step that brought in the preset's
    // settings. GuardedLater never consumes markSaved_.
    if (markSaved_) history_.Stack().setClean();
    markSaved_ = false;
  });
}

void HistoryBinding::GuardedLater(const std::function<void()>& change, const StepName& step) {
  reporting_([this, &change] { core_.ChangeRenderingLater(change); });
  reporting_([this, &step] { history_.Record(step); });
}

QString HistoryBinding::ShownPresetName() const {
  if (presetPath_.empty()) return QObject::tr("Untitled");
  // The file name without its folder: "/presets/Warm.mur" shows as "Warm.mur".
  return QFileInfo(QFile::decodeName(QByteArray::fromStdString(presetPath_))).fileName();
}

void HistoryBinding::ShowTitle() {
  // Qt shows "[*]" as "*" only while the window is marked modified.
  window_.setWindowTitle(ShownPresetName() + QStringLiteral("[*] - ") + kProgramName);
  window_.setWindowModified(!history_.Stack().isClean());
}

void HistoryBinding::PresetNamed(const std::string& path) {
  presetPath_ = path;
  markSaved_ = true;
  ShowTitle();
}

void HistoryBinding::ReturnToPreset(const std::string& path, bool saved) {
  presetPath_ = path;
  if (saved) history_.Stack().setClean();
  ShowTitle();
}

}  // namespace murmitron
