/*
 * Lists presets for the user to browse, star and open. Three sources of presets are shown: the
 * factory folder, the user folder with any added folders, and the recent list; a fourth tab lists
 * the starred favourites. Fill rebuilds the tree from Listing, filtered by the search text and,
 * except for the recent list, grouped under category items. A change of current item goes through
 * ChooseLater and a single-shot timer before actions_.Chosen receives the path. The flag filling_
 * keeps Fill's own selection and expansion changes from opening a preset or overwriting the kept
 * expansions. Program settings keep the source tab, each source's expanded categories and the
 * generate choice.
 */
#include "ui/preset_browser.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "library/categories.h"
#include "ui/program_settings.h"
#include "ui/recent_presets.h"

namespace murmitron {
namespace {

constexpr int kNameColumn = 0;
constexpr int kStarColumn = 1;
constexpr int kStarWidth = 22;
// Only preset items carry a path, so PathOf gives an empty string for a category item and nothing
// is opened or starred for it.
constexpr int kPathRole = Qt::UserRole;
// Both preset and category items carry a category; GenerateFor reads it from either kind.
constexpr int kCategoryRole = Qt::UserRole + 1;
const QString kStarred = QString(QChar(0x2605));    // a black star
const QString kUnstarred = QString(QChar(0x2606));  // a white star
const QString kSourceKey = QStringLiteral("PresetBrowser/Source");
// The argument is the source tab's index, so each source keeps its own set of open categories.
const QString kExpandedKey = QStringLiteral("PresetBrowser/Expanded%1");
const QString kGenerateKey = QStringLiteral("PresetBrowser/Generate");
// The tabs are added in this order and a tab's index is cast straight to PresetSource, so this
// order must match the enum.
const char* const kSourceTitles[kPresetSourceCount] = {"Factory", "User", "Recent", "Favourites"};

// The recent list stays flat, in the order RecentPresets gives its paths.
bool Grouped(PresetSource source) { return source != PresetSource::kRecent; }

}  // namespace

PresetBrowser::PresetBrowser(Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), favourites_(KeptFavourites()) {
  setObjectName(QStringLiteral("PresetBrowser"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  sources_ = new QTabBar(this);
  sources_->setObjectName(QStringLiteral("PresetSourceTabs"));
  sources_->setExpanding(false);
  sources_->setDrawBase(false);
  // The tab indices follow kSourceTitles, which is what Source relies on.
  for (const char* title : kSourceTitles) sources_->addTab(tr(title));
  // Four captions do not fit the panel's width: the favourites are a star.
  const int favourites = static_cast<int>(PresetSource::kFavourites);
  sources_->setTabText(favourites, kStarred);
  sources_->setTabToolTip(favourites, tr(kSourceTitles[favourites]));
  column->addWidget(sources_);

  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("PresetSearchField"));
  search_->setPlaceholderText(tr("Search presets"));
  search_->setClearButtonEnabled(true);
  search_->installEventFilter(this);
  column->addWidget(search_);

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("PresetTree"));
  tree_->setColumnCount(2);
  tree_->setHeaderHidden(true);
  tree_->setUniformRowHeights(true);
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
  tree_->header()->setSectionResizeMode(kStarColumn, QHeaderView::Fixed);
  tree_->header()->resizeSection(kStarColumn, kStarWidth);
  tree_->installEventFilter(this);
  column->addWidget(tree_, 1);

  generate_ = new QToolButton(this);
  generate_->setObjectName(QStringLiteral("GenerateButton"));
  // The button's main part runs the chosen generator; its arrow opens the menu of all of them.
  generate_->setPopupMode(QToolButton::MenuButtonPopup);
  generate_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  generate_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  generate_->setMenu(new QMenu(generate_));
  generate_->menu()->setObjectName(QStringLiteral("GenerateButtonMenu"));
  // Stays hidden until OfferGenerating is given at least one action.
  generate_->hide();
  column->addWidget(generate_);

  auto* buttons = new QHBoxLayout;
  addFolder_ = new QPushButton(tr("Add folder..."), this);
  addFolder_->setObjectName(QStringLiteral("AddPresetFolderButton"));
  auto* save = new QPushButton(tr("Save to library..."), this);
  save->setObjectName(QStringLiteral("SaveToLibraryButton"));
  buttons->addWidget(addFolder_);
  buttons->addWidget(save);
  buttons->addStretch();
  column->addLayout(buttons);

  // A source is kept as soon as it is picked, and Add folder only shows on the User tab.
  connect(sources_, &QTabBar::currentChanged, this, [this](int index) {
    ProgramSettings().setValue(kSourceKey, index);
    addFolder_->setVisible(Source() == PresetSource::kUser);
    Fill();
  });
  connect(search_, &QLineEdit::textChanged, this, [this] { Fill(); });
  // The generate button follows the category of the new current item before the item is queued to
  // open.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    GenerateFor(item);
    ChooseItem(item);
  });
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int clicked) {
    if (clicked == kStarColumn) ToggleStar(item);
  });
  connect(tree_, &QTreeWidget::itemExpanded, this, [this] { KeepExpanded(); });
  connect(tree_, &QTreeWidget::itemCollapsed, this, [this] { KeepExpanded(); });
  // The new folder's presets only show after Refresh rebuilds the tree.
  connect(addFolder_, &QPushButton::clicked, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Add preset folder"));
    if (folder.isEmpty()) return;
    AddUserFolder(folder);
    Refresh();
  });
  connect(generate_, &QToolButton::clicked, this, [this] {
    if (generated_ != nullptr) generated_->trigger();
  });
  // The action picked from the menu becomes the button's, and its data is kept so OfferGenerating
  // can pick it again later.
  connect(generate_->menu(), &QMenu::triggered, this, [this](QAction* action) {
    SetGenerated(action);
    ProgramSettings().setValue(kGenerateKey, action->data());
  });
  connect(save, &QPushButton::clicked, this, [this] {
    if (actions_.SaveToLibrary) actions_.SaveToLibrary();
  });
  choosing_ = new QTimer(this);
  choosing_->setSingleShot(true);
  choosing_->setInterval(0);
  connect(choosing_, &QTimer::timeout, this, [this] {
    // Taking the path out clears it, so one timeout opens a given selection once.
    const QString path = std::exchange(selected_, QString());
    if (!path.isEmpty() && actions_.Chosen) actions_.Chosen(path);
  });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Esc only acts while focus is inside the browser.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] {
    ChooseLater({});  // what was selected before Esc is not opened after it
    if (actions_.Escaped) actions_.Escaped();
  });

  // Until the user picks a source, the user's own presets come first once there are any.
  const PresetSource first =
      Listing(PresetSource::kUser).empty() ? PresetSource::kFactory : PresetSource::kUser;
  const int stored = ProgramSettings().value(kSourceKey, static_cast<int>(first)).toInt();
  // A stored index out of range is pulled into it: a stored 7 becomes 3, a stored -1 becomes 0.
  const int source = std::clamp(stored, 0, kPresetSourceCount - 1);
  // With the tab bar's signals blocked, its handler does not run, so nothing is written back to
  // the settings; the Add folder button and the first Fill are set up by hand below.
  const QSignalBlocker quiet(sources_);
  sources_->setCurrentIndex(source);
  addFolder_->setVisible(Source() == PresetSource::kUser);
  Fill();
}

PresetSource PresetBrowser::Source() const {
  return static_cast<PresetSource>(sources_->currentIndex());
}

void PresetBrowser::SetSource(PresetSource source) {
  sources_->setCurrentIndex(static_cast<int>(source));
}

void PresetBrowser::Refresh() { Fill(); }

void PresetBrowser::OfferGenerating(const QList<QAction*>& actions) {
  generateActions_ = actions;
  generate_->menu()->clear();
  // The menu is rebuilt from the new list each time.
  generate_->menu()->addActions(actions);
  generate_->setVisible(!actions.isEmpty());
  if (actions.isEmpty()) return;
  const QString kept = ProgramSettings().value(kGenerateKey).toString();
  // The kept choice is matched against each action's data; when none matches, as on first use, the
  // first action is taken.
  auto chosen = std::find_if(actions.begin(), actions.end(),
                             [&kept](const QAction* action) { return action->data() == kept; });
  SetGenerated(chosen != actions.end() ? *chosen : actions.front());
  GenerateFor(tree_->currentItem());
}

// A preset or a category in the tree that belongs to a generated category ("Laser-Shoot",
// "Pad/Warm") makes that category the button's.
void PresetBrowser::GenerateFor(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  // Only the top-level part of a category counts: "Pad/Warm" gives "Pad".
  const QString folder = item->data(kNameColumn, kCategoryRole).toString().section('/', 0, 0);
  const library::Category* category = library::FindCategory(folder.toStdString());
  if (category == nullptr) return;
  for (QAction* action : generateActions_) {
    // When no action's data names this category, the button keeps its current choice.
    if (action->data().toString().toStdString() == category->Name) SetGenerated(action);
  }
}

void PresetBrowser::SetGenerated(QAction* action) {
  generated_ = action;
  const library::Category* category =
      library::FindCategory(action->data().toString().toStdString());
  // The category's short word is used when the action names a known category; otherwise the
  // action's own text is used.
  const QString word = category != nullptr ? QString::fromLatin1(category->Short.data(),
                                                                 qsizetype(category->Short.size()))
                                           : action->text();
  generate_->setText(tr("Generate %1").arg(word));
}

QString PresetBrowser::CurrentPath() const { return PathOf(tree_->currentItem()); }

QStringList PresetBrowser::Categories() const {
  std::vector<library::PresetEntry> entries = Listing(PresetSource::kFactory);
  // Factory and user presets together give the categories that can be offered.
  std::ranges::move(Listing(PresetSource::kUser), std::back_inserter(entries));
  QStringList categories;
  for (const std::string& category : library::CategoriesOf(entries)) {
    categories.push_back(QString::fromStdString(category));
  }
  return categories;
}

std::vector<library::PresetEntry> PresetBrowser::Listing(PresetSource source) const {
  switch (source) {
    case PresetSource::kFactory:
      return library::ListPresetFolder(ToPath(FactoryPresetFolder()));
    case PresetSource::kUser: {
      std::vector<library::PresetEntry> entries =
          library::ListPresetFolder(ToPath(UserPresetFolder()));
      // Presets from added folders come after those in the user folder, in the order the folders
      // were added.
      for (const QString& folder : AddedUserFolders()) {
        std::ranges::move(library::ListPresetFolder(ToPath(folder)), std::back_inserter(entries));
      }
      return entries;
    }
    case PresetSource::kRecent: {
      const RecentPresets recent;
      std::vector<std::filesystem::path> paths;
      for (const QString& path : recent.Paths()) paths.push_back(ToPath(path));
      return library::ListPresetFiles(paths);
    }
    case PresetSource::kFavourites:
      return library::ListFavourites(favourites_);
  }
  // Reached only for a value outside the enum; it gives an empty list.
  return {};
}

// The tree is built anew for each source and search; the preset that was current stays so
// without being opened again.
void PresetBrowser::Fill() {
  // Read before clear, which deletes the items.
  const QString current = CurrentPath();
  const bool searching = !search_->text().trimmed().isEmpty();
  const QStringList expanded =
      ProgramSettings().value(kExpandedKey.arg(sources_->currentIndex())).toStringList();
  // Clearing and setting the current item below emit currentItemChanged, and setExpanded emits
  // itemExpanded; with this set, ChooseItem and KeepExpanded ignore them.
  filling_ = true;
  tree_->clear();
  QTreeWidgetItem* again = nullptr;
  const auto add = [this, &current, &again](const library::PresetEntry& entry,
                                            QTreeWidgetItem* category) {
    QTreeWidgetItem* item = AddPresetItem(entry, category);
    // If the same path appears twice, the last item added becomes current.
    if (PathOf(item) == current) again = item;
  };
  const std::vector<library::PresetEntry> entries =
      library::FilterPresets(Listing(Source()), search_->text().toStdString());
  if (!Grouped(Source())) {
    for (const library::PresetEntry& entry : entries) add(entry, nullptr);
  } else {
    for (const library::CategoryGroup& group : library::GroupByCategory(entries)) {
      QTreeWidgetItem* category = nullptr;
      // Presets with no category stand at the top level, without a category item.
      if (!group.Category.empty()) {
        const QString name = QString::fromStdString(group.Category);
        category = new QTreeWidgetItem(tree_, {name});
        // A category item is enabled but not selectable.
        category->setFlags(Qt::ItemIsEnabled);
        category->setData(kNameColumn, kCategoryRole, name);
      }
      for (const library::PresetEntry& entry : group.Entries) add(entry, category);
      if (category != nullptr) {
        // While searching, every category is opened so that all matches show.
        category->setExpanded(searching || expanded.contains(category->text(kNameColumn)));
      }
    }
  }
  if (again != nullptr) {
    // Its category is opened so that the current preset can be seen.
    if (again->parent() != nullptr) again->parent()->setExpanded(true);
    tree_->setCurrentItem(again);
  }
  filling_ = false;
}

QTreeWidgetItem* PresetBrowser::AddPresetItem(const library::PresetEntry& entry,
                                              QTreeWidgetItem* category) {
  auto* item = category != nullptr
                   ? new QTreeWidgetItem(category, {QString::fromStdString(entry.Name)})
                   : new QTreeWidgetItem(tree_, {QString::fromStdString(entry.Name)});
  const QString path = FromPath(entry.Path);
  item->setData(kNameColumn, kPathRole, path);
  item->setData(kNameColumn, kCategoryRole, QString::fromStdString(entry.Category));
  item->setToolTip(kNameColumn, QDir::toNativeSeparators(path));
  ShowStar(item);
  return item;
}

void PresetBrowser::ChooseItem(QTreeWidgetItem* item) {
  // Choosing is skipped while the tree is being rebuilt, so keeping the current preset does not
  // open it again.
  if (!filling_) ChooseLater(PathOf(item));
}

// Each key a held arrow repeats is handled before the timer runs out, so only the preset the
// selection rests on opens; a category selected opens nothing.
void PresetBrowser::ChooseLater(const QString& path) {
  // Each call replaces the pending path and restarts the timer, so a burst of calls opens only the
  // last path; an empty path cancels whatever is pending.
  selected_ = path;
  if (path.isEmpty()) {
    choosing_->stop();
  } else {
    choosing_->start();
  }
}

void PresetBrowser::hideEvent(QHideEvent* event) {
  // A browser that is hidden opens nothing that was still pending.
  ChooseLater({});
  QWidget::hideEvent(event);
}

void PresetBrowser::ToggleStar(QTreeWidgetItem* item) {
  const QString path = PathOf(item);
  if (path.isEmpty()) return;
  // Favourites are kept by native path.
  favourites_.Toggle(ToPath(path).native());
  KeepFavourites(favourites_);
  // On the favourites tab the list itself changes, so it is rebuilt; elsewhere only this item's
  // star changes.
  if (Source() == PresetSource::kFavourites) {
    Fill();
  } else {
    ShowStar(item);
  }
}

void PresetBrowser::ShowStar(QTreeWidgetItem* item) const {
  const bool starred = favourites_.Contains(ToPath(PathOf(item)).native());
  item->setText(kStarColumn, starred ? kStarred : kUnstarred);
  item->setToolTip(kStarColumn, starred ? tr("A favourite: click or press Space to unstar")
                                        : tr("Click or press Space to star as a favourite"));
}

// Only what the user opened or closed is kept: the categories a search opened are not.
void PresetBrowser::KeepExpanded() const {
  // Only top-level items count, and only while the user, not a search or a rebuild, opens and
  // closes them.
  if (filling_ || !search_->text().trimmed().isEmpty()) return;
  QStringList expanded;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = tree_->topLevelItem(i);
    if (item->isExpanded()) expanded.push_back(item->text(kNameColumn));
  }
  ProgramSettings().setValue(kExpandedKey.arg(sources_->currentIndex()), expanded);
}

QString PresetBrowser::PathOf(const QTreeWidgetItem* item) {
  return item != nullptr ? item->data(kNameColumn, kPathRole).toString() : QString();
}

// From the search field, Down or Return goes to the first preset found; in the tree, Space
// stars the current preset.
bool PresetBrowser::eventFilter(QObject* watched, QEvent* event) {
  // Events other than key presses go on as usual.
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (watched == search_ && (key == Qt::Key_Down || key == Qt::Key_Return)) {
    tree_->setFocus();
    // The walk follows tree order, children of closed categories included, and skips category
    // items because they have no path.
    for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it) {
      if (!PathOf(*it).isEmpty()) {
        if ((*it)->parent() != nullptr) (*it)->parent()->setExpanded(true);
        tree_->setCurrentItem(*it);
        break;
      }
    }
    // The key is consumed even when no preset was found; focus has still moved to the tree.
    return true;
  }
  if (watched == tree_ && key == Qt::Key_Space) {
    ToggleStar(tree_->currentItem());
    // Consumed, so the tree's own handling of Space does not run.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace murmitron
