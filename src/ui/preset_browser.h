// The preset browser's panel: a tab per source (Factory, User, Recent, Favourites), a search
// field that filters as the user types, the presets in a tree of categories, each with a star
// for the favourites, and a Generate button for the category in view. It only shows and
// chooses: what a chosen preset does is the window's business, told through the callbacks, and
// what Generate does is its actions'.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "ui/preset_listing.h"

class QAction;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTabBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace murmitron {

class PresetBrowser : public QWidget {
  Q_OBJECT

 public:
  struct Actions {
    std::function<void(const QString& path)> Chosen;  // a preset became the current one
    std::function<void()> Escaped;                    // Esc pressed in the panel
    std::function<void()> SaveToLibrary;              // its "Save to library..." button
  };
  // A preset selected is chosen once the events queued have been handled: a held arrow key
  // chooses the preset the selection rests on, not every one it passes.
  PresetBrowser(Actions actions, QWidget* parent);

  PresetSource Source() const;
  void SetSource(PresetSource source);
  // Reads the folders again, the search and the current preset kept.
  void Refresh();
  // The categories of the Factory and User presets, for a save into the library.
  QStringList Categories() const;
  // The preset shown as current, or empty.
  QString CurrentPath() const;
  // Shows the Generate button, offering these actions, one per category, each carrying its
  // category's name as its data. The button generates the category of the preset or category
  // selected in the tree, or the one last chosen from its menu.
  void OfferGenerating(const QList<QAction*>& actions);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Fill();
  void ChooseItem(QTreeWidgetItem* item);
  void ChooseLater(const QString& path);
  void ToggleStar(QTreeWidgetItem* item);
  void ShowStar(QTreeWidgetItem* item) const;
  void KeepExpanded() const;
  std::vector<library::PresetEntry> Listing(PresetSource source) const;
  // Under the category's item, or at the top without one.
  QTreeWidgetItem* AddPresetItem(const library::PresetEntry& entry, QTreeWidgetItem* category);
  static QString PathOf(const QTreeWidgetItem* item);
  void GenerateFor(QTreeWidgetItem* item);
  void SetGenerated(QAction* action);

  Actions actions_;
  library::Favourites favourites_;
  QTabBar* sources_ = nullptr;
  QLineEdit* search_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QPushButton* addFolder_ = nullptr;
  QToolButton* generate_ = nullptr;
  QList<QAction*> generateActions_;
  QAction* generated_ = nullptr;  // what the Generate button does
  // The tree is being filled: the items that come and go choose nothing.
  bool filling_ = false;
  // The preset selected last, chosen when the choosing timer runs out.
  QString selected_;
  QTimer* choosing_ = nullptr;
};

}  // namespace murmitron
