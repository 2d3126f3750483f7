// The preset browser's panel: a tab per source (Factory, User, Recent, Favourites), a search
// field that filters as the user types, and the presets in a tree of categories, each with a
// star for the favourites. It only shows and chooses: what a chosen preset does is the window's
// business, told through the callbacks.
#pragma once

#include <QWidget>
#include <functional>

#include "ui/preset_listing.h"

class QLineEdit;
class QPushButton;
class QTabBar;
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
  PresetBrowser(Actions actions, QWidget* parent);

  PresetSource Source() const;
  void SetSource(PresetSource source);
  // Reads the folders again, the search and the current preset kept.
  void Refresh();
  // The categories of the Factory and User presets, for a save into the library.
  QStringList Categories() const;
  // The preset shown as current, or empty.
  QString CurrentPath() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fill();
  void ChooseItem(QTreeWidgetItem* item);
  void ToggleStar(QTreeWidgetItem* item);
  void ShowStar(QTreeWidgetItem* item) const;
  void KeepExpanded() const;
  QList<PresetEntry> Listing(PresetSource source) const;
  static QString PathOf(const QTreeWidgetItem* item);

  Actions actions_;
  Favourites favourites_;
  QTabBar* sources_ = nullptr;
  QLineEdit* search_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QPushButton* addFolder_ = nullptr;
  // The tree is being filled: the items that come and go choose nothing.
  bool filling_ = false;
};

}  // namespace murmitron
