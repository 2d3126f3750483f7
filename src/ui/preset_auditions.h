// Presets opened one after another from the browser, to hear them: each opens as "Open
// preset..." opens it (title, recent presets, a playing loop plays on), the whole run is one
// step to undo ("Browse presets"), and Esc brings back the sound from before the run, with its
// name and its saved or unsaved state. Unsaved changes are asked about once, at the run's start,
// with the question "Open preset..." asks; the run's step keeps them to undo in any case.
#pragma once

#include <QObject>
#include <QString>
#include <string>

namespace murmitron {

class MainWindow;

class PresetAuditions : public QObject {
  Q_OBJECT

 public:
  explicit PresetAuditions(MainWindow& window);

  // Opens the preset; false when it did not open (the user cancelled, or the file failed,
  // which the error box then says).
  bool Open(const QString& path);
  // Back to the settings from before the run, which ends. Nothing without a run.
  void ReturnToStart();
  // The next preset opened starts a new run.
  void End() { running_ = false; }
  bool Running() const { return running_; }

 private:
  MainWindow& window_;
  bool running_ = false;
  // While the run opens or returns, the history's moves are its own.
  bool busy_ = false;
  // The history's place, and the preset and its saved state, from before the run.
  int startIndex_ = 0;
  bool startSaved_ = false;
  std::string startPreset_;
};

}  // namespace murmitron
