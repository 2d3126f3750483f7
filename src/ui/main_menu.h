// The window's menu bar, built from one table of items, each calling a command of the core or of
// the window; the Edit, Help, Generate, keyboard and recent presets parts come from the pieces
// that keep their state.
#pragma once

#include <QString>
#include <functional>

#include "core/mutation.h"

class QMenu;

namespace murmitron {

class AboutBox;
class HelpForm;
class KeyboardAndPresets;
class MainWindow;
class ParamWidgets;

class MainMenu {
 public:
  // Shows a short message in the window's status line.
  using ShowStatus = std::function<void(const QString&)>;

  MainMenu(MainWindow& window, ParamWidgets& widgets, KeyboardAndPresets& keys,
           ShowStatus showStatus);

  // Fills the window's menu bar.
  void Build();
  // The about box and the help window, made hidden; a manual that cannot be read is reported.
  void CreateDialogs();

 private:
  // The Edit menu's items: undo, redo, mutate; the Help menu's: the manual and the about box.
  void FillEditMenu(QMenu* edit);
  void FillHelpMenu(QMenu* help);
  // What a mutation or randomization did: "Mutated 23 settings on Oscillators" in the status
  // line (text with %1 for the count and %2 for the page), the changed controls lit up briefly.
  void ShowVariation(const QString& text, const Variation& variation);

  MainWindow& window_;
  ParamWidgets& widgets_;
  KeyboardAndPresets& keys_;
  ShowStatus showStatus_;
  MutationStrength strength_ = MutationStrength::kMedium;
  AboutBox* aboutBox_ = nullptr;
  HelpForm* helpForm_ = nullptr;
};

}  // namespace murmitron
