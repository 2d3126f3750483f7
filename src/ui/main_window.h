// The main window: the ten parameter pages, the render controls and lamps, the waveform view,
// the transport buttons and the menu, bound to the core it owns. It is the core's CoreWindow,
// and asks its file commands' questions. Its parts are pieces of their own (the pages, the menu,
// the render row, the edit history's binding, the keyboard and recent presets); the window
// makes them and wires them together.
#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <functional>
#include <string>
#include <utility>

#include "core/murmitron_core.h"
#include "core/mutation.h"
#include "ui/edit_history.h"
#include "ui/file_commands.h"
#include "ui/history_binding.h"
#include "ui/keyboard_and_presets.h"
#include "ui/main_menu.h"
#include "ui/param_widgets.h"
#include "ui/window_pages.h"

class QCloseEvent;
class QLayout;
class QLabel;
class QTabWidget;

namespace murmitron {

class BarEditing;
class RenderRow;
class SoundViews;

class MainWindow : public QMainWindow, public CoreWindow, public FileQuestions {
  Q_OBJECT

 public:
  // The core is made here with the given devices and this window as its window.
  explicit MainWindow(CoreDevices devices, QWidget* parent = nullptr);
  ~MainWindow() override;

  MurmitronCore& Core() { return core_; }
  FileCommands& Files() { return files_; }
  QTabWidget* Tabs() const { return tabs_; }
  QLabel* ValueLabel(LabelId id) const { return pages_.ValueLabel(id); }
  const ParamWidgets& Widgets() const { return widgets_; }

  // Errors then go to sink instead of the error box, for runs without anyone to click it away.
  void SetErrorSink(std::function<void(const QString&)> sink) { errorSink_ = std::move(sink); }

  // Start-up once the window is bound: the core's creation, then the device lists.
  void Start();
  // Opens a preset as "Open preset..." does after the user picked it.
  void OpenPreset(const std::string& name);
  // Before the settings are left behind (a preset opened or made new, the window closed): when
  // they changed since they were last opened, saved or made new, asks "Save changes to NAME?".
  // False when the user cancels, or when the save the user chose did not happen.
  bool MaySetSettingsAside();
  // The preset file the settings were last opened from or saved to; empty: none.
  const std::string& PresetPath() const { return binding_.PresetPath(); }
  // The settings are back to those of an earlier preset (browsing undone); saved: as its file.
  void ReturnToPreset(const std::string& path, bool saved) { binding_.ReturnToPreset(path, saved); }

  // Runs a command: first the render a change left pending, then the call. What it throws goes
  // to the error box and the program goes on. When the call changed the sound's settings, that
  // is a step to undo, named by step.
  void Guarded(const std::function<void()>& call, const StepName& step = {}) {
    binding_.Guarded(call, step);
  }
  // Runs a change whose render may wait for the changes after it (a bar moved, a MIDI key).
  void GuardedLater(const std::function<void()>& change, const StepName& step = {}) {
    binding_.GuardedLater(change, step);
  }
  EditHistory& History() { return binding_.History(); }
  BarEditing* Bars() const { return barEditing_; }
  // The settings of the page shown, for "Mutate" and "Randomize page".
  PageSettings ShownPageSettings() const { return pages_.ShownPageSettings(); }
  // The next mutations draw from a generator started at seed.
  void SeedMutations(uint64_t seed) { dice_.seed(seed); }
  MutationDice& Dice() { return dice_; }

  // ---- CoreWindow ----
  void DrawWave() override;
  void LabelChanged(int32_t label) override;
  void ShowError(const std::string& text) override;
  void ShowFileError(const std::string& text, const std::string& file) override;
  void SoundSaved(const std::string& name) override;
  void ShowMessage(const std::string& text, const std::string& caption) override;
  void ShowNote(const std::string& text) override;
  void PresetNamed(const std::string& path) override;
  // A preset was opened or saved: it goes to the top of the recent presets.
  void PresetFileUsed(const std::string& path) override;
  void EnableCustomLength(bool enabled) override;
  void WakeForMidi() override;
  void RenderPending() override;

  // ---- FileQuestions ----
  bool RunFileDialog(FileDialogKind kind, std::string& fileName) override;
  bool RunExportDialog(std::string& fileName, int32_t& filter) override;
  bool ConfirmReplace(const std::string& file) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The modal boxes, kept apart so tests can record them instead of waiting for a click.
  virtual void ShowErrorBox(const QString& text, const QString& caption);
  // A question box with the program's name as caption; the button the user chose.
  virtual QMessageBox::StandardButton AskQuestion(const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton byDefault);

 private:
  void BuildShell(QWidget* client);
  QWidget* BuildWaveGroup(QWidget* client);
  QLayout* BuildTransport(QWidget* client);
  // A short message in the render row for a few seconds: a file just saved, what an import did.
  // Between messages the row tells how the playback rate changes what is heard, while it
  // differs from the sound's own.
  void ShowStatus(const QString& text);
  // Saves the settings to the preset they came from, or asks for a name when there is none.
  void SaveSettings();
  // Every bar tells its value and takes a typed one; every control has an accessible name.
  void InstallBarEditing();
  void OnStoreChange(ParamId id);
  // Runs the call, showing what it throws in the error box.
  void Reporting(const std::function<void()>& call);
  // The pending render, once the input that arrived during the last render is handled.
  void RenderWhenInputHandled();

  MurmitronCore core_;
  FileCommands files_{core_, *this, *this};
  HistoryBinding binding_;
  MutationDice dice_{std::random_device{}()};
  std::function<void(const QString&)> errorSink_;
  bool bound_ = true;  // false once teardown has begun
  ParamWidgets widgets_;
  WindowPages pages_;
  KeyboardAndPresets keys_;
  MainMenu menu_;
  QTabWidget* tabs_ = nullptr;
  SoundViews* soundViews_ = nullptr;
  RenderRow* renderRow_ = nullptr;
  BarEditing* barEditing_ = nullptr;
};

}  // namespace murmitron
