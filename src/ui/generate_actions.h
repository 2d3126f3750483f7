// The "Generate" menu: one item per category of sound, each making a fresh sound of its kind
// as one step to undo ("Generate Laser"), drawn from the window's own dice.
#pragma once

class QMenu;

namespace murmitron {

class MainWindow;

void AddGenerateItems(MainWindow& window, QMenu* menu);

}  // namespace murmitron
