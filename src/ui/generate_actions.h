// Making a fresh sound of a category: one action per category, each press one step to undo
// ("Generate Laser") drawn from the window's own dice. The "Generate" menu and the browser's
// Generate button offer the same actions.
#pragma once

#include <QList>

class QAction;
class QMenu;

namespace murmitron {

class MainWindow;

// The window's actions, in the categories' order, made on the first call; each carries its
// category's name as its data.
QList<QAction*> GenerateActions(MainWindow& window);
void AddGenerateItems(MainWindow& window, QMenu* menu);

}  // namespace murmitron
