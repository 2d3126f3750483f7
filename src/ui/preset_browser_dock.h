// The preset browser as a panel at the window's left: shown and hidden with "Preset browser"
// (Ctrl+B), its width and whether it shows kept in the settings. Presets chosen in it are
// auditioned; "Save to library..." saves the settings into the user's library.
#pragma once

#include <QDockWidget>

namespace murmitron {

class MainWindow;
class PresetAuditions;
class PresetBrowser;

class PresetBrowserDock : public QDockWidget {
  Q_OBJECT

 public:
  explicit PresetBrowserDock(MainWindow& window);

  PresetBrowser* Browser() const { return browser_; }
  PresetAuditions* Auditions() const { return auditions_; }
  // Shows or hides the panel; shown, the search field has the keyboard.
  void Toggle();
  // Asks for a category and a name, then saves the settings as a preset there.
  void SaveToLibrary();
  // Saves the settings as NAME.mrp in the category's folder of the user's library, asking
  // before it replaces a file; the error box says what is wrong. True when saved.
  bool SaveToLibraryAs(const QString& category, const QString& name);
  // The recent presets changed: the Recent tab, when it shows, lists them again, except while
  // it is browsed itself, where it keeps its order so the arrow keys walk it.
  void RecentChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  MainWindow& window_;
  PresetBrowser* browser_ = nullptr;
  PresetAuditions* auditions_ = nullptr;
  bool browsing_ = false;  // a preset chosen in the browser is opening
};

// Made hidden, then shown when it showed when the program last ended.
void InstallPresetBrowser(MainWindow& window);
// The menu's commands; nothing when the window has no browser.
void TogglePresetBrowser(MainWindow& window);
bool PresetBrowserShown(const MainWindow& window);
void SaveToLibrary(MainWindow& window);
void RecentPresetsChanged(QWidget& window);

}  // namespace murmitron
