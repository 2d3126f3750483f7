// The main window: the ten parameter pages, the render controls and lamps, the waveform view,
// the transport buttons and the menu, bound to the core it owns. It is the core's CoreWindow.
#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <array>
#include <functional>
#include <string>
#include <utility>

#include "core/murmitron_core.h"
#include "core/mutation.h"
#include "ui/edit_history.h"
#include "ui/page_layouts.h"
#include "ui/param_widgets.h"
#include "ui/recent_presets.h"

class QAction;
class QCloseEvent;
class QLayout;
class QLabel;
class QListWidget;
class QMenu;
class QTabWidget;

namespace murmitron {
class AboutBox;
class BarEditing;
class ElidedLabel;
class ComputerKeyboard;
class SoundViews;
class HelpForm;
}  // namespace murmitron

namespace murmitron {

class MainWindow : public QMainWindow, public CoreWindow {
  Q_OBJECT

 public:
  // The core is made here with the given devices and this window as its window.
  explicit MainWindow(CoreDevices devices, QWidget* parent = nullptr);
  ~MainWindow() override;

  MurmitronCore& Core() { return core_; }
  QTabWidget* Tabs() const { return tabs_; }
  QLabel* ValueLabel(LabelId id) const { return labels_[static_cast<size_t>(id)]; }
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
  const std::string& PresetPath() const { return presetName_; }
  // The settings are back to those of an earlier preset (browsing undone); saved: as its file.
  void ReturnToPreset(const std::string& path, bool saved);

  // Runs a command: first the render a change left pending, then the call. What it throws goes
  // to the error box and the program goes on. When the call changed the sound's settings, that
  // is a step to undo, named by step.
  void Guarded(const std::function<void()>& call, const StepName& step = {});
  // Runs a change whose render may wait for the changes after it (a bar moved, a MIDI key).
  void GuardedLater(const std::function<void()>& change, const StepName& step = {});
  EditHistory& History() { return history_; }
  BarEditing* Bars() const { return barEditing_; }
  // The settings of the page shown, for "Mutate" and "Randomize page".
  PageSettings ShownPageSettings() const;
  // The next mutations draw from a generator started at seed.
  void SeedMutations(uint64_t seed) { dice_.seed(seed); }

  // ---- CoreWindow ----
  void DrawWave() override;
  void LabelChanged(int32_t label) override;
  void ShowError(const std::string& text) override;
  void ShowFileError(const std::string& text, const std::string& file) override;
  void SoundSaved(const std::string& name) override;
  void ShowMessage(const std::string& text, const std::string& caption) override;
  bool RunFileDialog(FileDialogKind kind, std::string& fileName) override;
  bool RunExportDialog(std::string& fileName, int32_t& filter) override;
  void ShowNote(const std::string& text) override;
  void PresetNamed(const std::string& path) override;
  bool ConfirmReplace(const std::string& file) override;
  void EnableCustomLength(bool enabled) override;
  void WakeForMidi() override;
  void RenderPending() override;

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
  // The transport buttons' commands.
  void PlayLoop();
  void StopPlaying();
  void Exit();
  void SaveSound();
  // A short message in the render row for a few seconds: a file just saved, what an import did.
  void ShowStatus(const QString& text);
  // The render row's standing text, between messages: how the playback rate changes what is
  // heard, while it differs from the sound's own.
  void ShowStandingStatus();
  // The preset's file name, or "Untitled", then the mark of unsaved changes.
  void ShowTitle();
  QString ShownPresetName() const;
  // Saves the settings to the preset they came from, or asks for a name when there is none.
  void SaveSettings();
  void BuildPages();
  QWidget* BuildPage(const PageSpec& entry);
  QWidget* BuildGroup(const GroupSpec& entry, QWidget* parent);
  QWidget* BuildItem(const PageItem& item, QWidget* parent);
  QWidget* BuildPageExtra(PageExtra extra, QWidget* parent);
  QWidget* BuildCurveEditor(CurveId curve, const QString& name, QWidget* parent);
  QWidget* BuildSequencerSteps(QWidget* parent);
  QWidget* BuildDeviceLists(QWidget* parent);
  QLabel* CreateLabel(LabelId id, QWidget* parent);
  void BuildMenu();
  // The Edit menu's items: undo, redo, mutate; the Help menu's: the manual and the about box.
  void FillEditMenu(QMenu* edit);
  void FillHelpMenu(QMenu* help);
  // What a mutation or randomization did: "Mutated 23 settings on Oscillators" in the status
  // line (text with %1 for the count and %2 for the page), the changed controls lit up briefly.
  void ShowVariation(const QString& text, const Variation& variation);
  // Audio files dropped on a sample slot's area of the Mixer page load into that slot.
  void InstallSlotDrops();
  // Every bar tells its value and takes a typed one; every control has an accessible name.
  void InstallBarEditing();
  // The about box and the help window, made hidden; a manual that cannot be read is reported.
  void CreateDialogs();
  void FillDeviceLists();
  void OnStoreChange(ParamId id);
  // Runs the call, showing what it throws in the error box.
  void Reporting(const std::function<void()>& call);
  // The pending render, once the input that arrived during the last render is handled.
  void RenderWhenInputHandled();

  MurmitronCore core_;
  EditHistory history_;
  MutationDice dice_{std::random_device{}()};
  MutationStrength strength_ = MutationStrength::kMedium;
  std::function<void(const QString&)> errorSink_;
  bool bound_ = true;  // false once teardown has begun
  // The preset file the settings were last opened from or saved to; empty: none.
  std::string presetName_;
  // The settings just became those of a preset file: the history marks them so once the step
  // that made them is recorded.
  bool markSaved_ = false;
  ParamWidgets widgets_;
  QTabWidget* tabs_ = nullptr;
  SoundViews* soundViews_ = nullptr;
  ElidedLabel* statusLine_ = nullptr;
  BarEditing* barEditing_ = nullptr;
  QTimer statusTimer_;
  AboutBox* aboutBox_ = nullptr;
  HelpForm* helpForm_ = nullptr;
  static constexpr size_t kDeviceListCount = 4;
  std::array<QLabel*, kLabelCount> labels_{};
  std::array<QListWidget*, kDeviceListCount> deviceLists_{};

  // ---- Notes from the computer keyboard, recent presets, presets dropped on the window
  // (keyboard_and_presets.cpp) ----
 public:
  // A preset was opened or saved: it goes to the top of the recent presets.
  void PresetFileUsed(const std::string& path) override;

 private:
  // "Keyboard plays notes" and the octave it plays, in the Play menu.
  void AddKeyboardItems(QMenu* play);
  void PlayKeyboardNote(uint8_t key);
  void ShowKeyboardOctave(int octave);
  // The "Recent presets" submenu of the Presets menu.
  void AddRecentPresets(QMenu* presets);
  void FillRecentPresets();
  void OpenRecentPreset(const QString& path);
  // After InstallSlotDrops: a preset dropped on a slot's area opens rather than loads as a sample.
  void InstallPresetDrops();

  ComputerKeyboard* keyboard_ = nullptr;
  QAction* octaveItem_ = nullptr;
  RecentPresets recent_;
  QMenu* recentMenu_ = nullptr;
};

}  // namespace murmitron
