// The preset browser: the tree it shows and filters, the favourites it keeps, and presets
// auditioned from it through the window's own paths (one undo step, Esc back, unsaved changes asked
// about, saving into the library). Runs offscreen, with its settings and data in folders of its
// own.
#include "ui/preset_browser.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <memory>

#include "recording_window.h"
#include "ui/preset_auditions.h"
#include "ui/preset_browser_dock.h"
#include "ui/preset_listing.h"

using namespace murmitron;

namespace {

// A library as a sound designer files it, with things around it that are no presets.
const QStringList kLibraryFiles = {
    QStringLiteral("Kick/Kick - Deep 808.mrp"),
    QStringLiteral("Kick/kick - soft.mrp"),
    QStringLiteral("Laser/Laser - Zap.mrp"),
    QStringLiteral("Pad/Pad - Glass Choir.mrp"),
    QStringLiteral("Pad/Warm/Pad - Slow Tape.mrp"),
    QStringLiteral("Loose one.mrp"),
    QStringLiteral("Kick/notes.txt"),
    QStringLiteral("Kick/Kick - Deep 808.mrp~"),
};

// The title as shown, the mark of unsaved changes in place.
QString Title(const QWidget& window) {
  QString title = window.windowTitle();
  return title.replace(QStringLiteral("[*]"),
                       window.isWindowModified() ? QStringLiteral("*") : QString());
}

// The tree's rows top to bottom, presets indented under their category.
QStringList Rows(const QTreeWidget& tree) {
  QStringList rows;
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it != nullptr; ++it) {
    rows << ((*it)->parent() != nullptr ? QStringLiteral("  ") : QString()) + (*it)->text(0);
  }
  return rows;
}

}  // namespace

class PresetBrowserTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();

  void FavouritesAndAddedFoldersAreKept();
  void TheTreeFiltersAsTheUserTypes();

  void BrowsingWithArrowKeysIsOneStepAndEscReturns();
  void UnsavedChangesAreAskedAboutOnceAndStayUndoable();
  void AnotherChangeEndsTheRun();
  void SaveToLibraryFilesUnderTheCategoryAndAsksBeforeReplacing();
  void TheRecentTabFollowsOpensAndSaves();
  void TheKeyShowsAndHidesThePanelAndItIsKept();

 private:
  std::unique_ptr<RecordingWindow> MakeWindow();
  // The user's library as kLibraryFiles lays it out, each preset a sound of its own: its
  // Env1AttackBar is 10 times its place in the list, plus one.
  void WriteLibrary(MainWindow& window);
  static int32_t AttackOf(int file) { return 10 * file + 1; }
  static PresetBrowserDock* Dock(MainWindow& window) {
    return window.findChild<PresetBrowserDock*>();
  }
  // A key pressed, then the events it leaves handled, as the event loop would.
  static void Key(QWidget* widget, Qt::Key key) {
    widget->setFocus();
    QTest::keyClick(widget, key);
    QCoreApplication::processEvents();
  }

  std::unique_ptr<QTemporaryDir> settings_, data_;
  QString library_;
  int32_t startAttack_ = 0;
};

void PresetBrowserTest::initTestCase() {
  settings_ = std::make_unique<QTemporaryDir>();
  QVERIFY(settings_->isValid());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_->path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_->path());
}

void PresetBrowserTest::init() {
  QSettings(QStringLiteral("Murmitron"), QStringLiteral("Murmitron")).clear();
  data_ = std::make_unique<QTemporaryDir>();
  QVERIFY(data_->isValid());
  qputenv("XDG_DATA_HOME", QFile::encodeName(data_->path()));
  library_ = UserPresetFolder();
  QCOMPARE(library_, data_->filePath(QStringLiteral("Murmitron/presets")));
}

std::unique_ptr<RecordingWindow> PresetBrowserTest::MakeWindow() {
  auto window = std::make_unique<RecordingWindow>(CoreDevices{});
  window->Start();
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get())) qWarning("window not exposed");
  window->Boxes.clear();  // the manual and the default samples are not here
  return window;
}

void PresetBrowserTest::WriteLibrary(MainWindow& window) {
  startAttack_ = window.Core().Store().Get(ParamId::Env1AttackBar);
  for (int i = 0; i < kLibraryFiles.size(); ++i) {
    const QString path = QDir(library_).filePath(kLibraryFiles[i]);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    if (!path.endsWith(QStringLiteral(".mrp"))) {
      QFile other(path);
      QVERIFY(other.open(QIODevice::WriteOnly));
      continue;
    }
    window.Core().Store().Set(ParamId::Env1AttackBar, AttackOf(i));
    QVERIFY(!window.Core().SavePreset(QFile::encodeName(path).toStdString()));
  }
  window.Core().Store().Set(ParamId::Env1AttackBar, startAttack_);
}

// ---- What the settings keep ----

void PresetBrowserTest::FavouritesAndAddedFoldersAreKept() {
  const QString a = QStringLiteral("/presets/\u00e9t\u00e9.mrp");  // not ASCII: kept as written
  const QString b = QStringLiteral("/presets/b.mrp");
  QVERIFY(KeptFavourites().Paths().empty());
  library::Favourites favourites;
  favourites.Toggle(ToPath(a).native());
  favourites.Toggle(ToPath(b).native());
  KeepFavourites(favourites);
  favourites.Toggle(ToPath(b).native());  // unstarred again, and kept so
  KeepFavourites(favourites);
  QCOMPARE(KeptFavourites().Paths(), std::set<std::string>{ToPath(a).native()});
  QCOMPARE(FromPath(*KeptFavourites().Paths().begin()), a);

  AddUserFolder(data_->filePath(QStringLiteral("more/../more")));
  AddUserFolder(data_->filePath(QStringLiteral("more")));
  QCOMPARE(AddedUserFolders(), QStringList{data_->filePath(QStringLiteral("more"))});
}

void PresetBrowserTest::TheTreeFiltersAsTheUserTypes() {
  std::unique_ptr<RecordingWindow> window = MakeWindow();
  WriteLibrary(*window);
  QStringList chosen;
  PresetBrowser browser({.Chosen = [&chosen](const QString& path) { chosen << path; },
                         .Escaped = {},
                         .SaveToLibrary = {}},
                        nullptr);
  // Never picked: the user's own presets come first, as there are some.
  QCOMPARE(browser.Source(), PresetSource::kUser);
  auto* search = browser.findChild<QLineEdit*>(QStringLiteral("PresetSearchField"));
  auto* tree = browser.findChild<QTreeWidget*>(QStringLiteral("PresetTree"));
  QCOMPARE(Rows(*tree),
           QStringList({QStringLiteral("Loose one"), QStringLiteral("Kick"),
                        QStringLiteral("  Kick - Deep 808"), QStringLiteral("  kick - soft"),
                        QStringLiteral("Laser"), QStringLiteral("  Laser - Zap"),
                        QStringLiteral("Pad"), QStringLiteral("  Pad - Glass Choir"),
                        QStringLiteral("Pad/Warm"), QStringLiteral("  Pad - Slow Tape")}));
  QTest::keyClicks(search, QStringLiteral("pa"));
  QCOMPARE(Rows(*tree),
           QStringList({QStringLiteral("Pad"), QStringLiteral("  Pad - Glass Choir"),
                        QStringLiteral("Pad/Warm"), QStringLiteral("  Pad - Slow Tape")}));
  QTest::keyClicks(search, QStringLiteral("d sl"));
  QCOMPARE(Rows(*tree),
           QStringList({QStringLiteral("Pad/Warm"), QStringLiteral("  Pad - Slow Tape")}));
  QVERIFY(chosen.isEmpty());  // typing opens nothing
  // Down goes to the first preset found, which is chosen; the search then widens around it.
  Key(search, Qt::Key_Down);
  QCOMPARE(chosen, QStringList{QDir(library_).filePath(kLibraryFiles[4])});
  search->clear();
  QCOMPARE(browser.CurrentPath(), chosen.last());
  QCOMPARE(chosen.size(), 1);

  // A star is kept, and the Favourites source lists what has one.
  Key(tree, Qt::Key_Space);
  browser.SetSource(PresetSource::kFavourites);
  QCOMPARE(Rows(*tree), QStringList({QStringLiteral("Warm"), QStringLiteral("  Pad - Slow Tape")}));
  QCOMPARE(tree->topLevelItem(0)->child(0)->text(1), QString(QChar(0x2605)));

  // Keys that come faster than presets open (a held arrow) choose where they stop, once.
  browser.SetSource(PresetSource::kUser);
  tree->expandAll();
  tree->setCurrentItem(tree->topLevelItem(0));
  QCoreApplication::processEvents();
  chosen.clear();
  for (int i = 0; i < 3; ++i) QTest::keyClick(tree, Qt::Key_Down);  // over "Kick" to "kick - soft"
  QVERIFY(chosen.isEmpty());
  QCoreApplication::processEvents();
  QCOMPARE(chosen, QStringList{QDir(library_).filePath(kLibraryFiles[1])});
  // Resting on a category, nothing opens.
  QTest::keyClick(tree, Qt::Key_Down);
  QTest::keyClick(tree, Qt::Key_Down);
  QTest::keyClick(tree, Qt::Key_Down);
  QCoreApplication::processEvents();
  QCOMPARE(chosen.size(), 1);
}

// ---- Auditioning through the window ----

void PresetBrowserTest::BrowsingWithArrowKeysIsOneStepAndEscReturns() {
  std::unique_ptr<RecordingWindow> window = MakeWindow();
  WriteLibrary(*window);
  QUndoStack& history = window->History().Stack();
  const int steps = history.count();
  const QString title = Title(*window);
  window->findChild<QAction*>(QStringLiteral("PresetBrowserItem"))->trigger();
  PresetBrowser* browser = Dock(*window)->Browser();
  browser->SetSource(PresetSource::kUser);
  auto* search = browser->findChild<QLineEdit*>(QStringLiteral("PresetSearchField"));
  auto* tree = browser->findChild<QTreeWidget*>(QStringLiteral("PresetTree"));
  QTest::keyClicks(search, QStringLiteral("kick"));
  Key(search, Qt::Key_Down);
  QCOMPARE(window->Core().Store().Get(ParamId::Env1AttackBar), AttackOf(0));
  Key(tree, Qt::Key_Down);
  QCOMPARE(window->Core().Store().Get(ParamId::Env1AttackBar), AttackOf(1));
  QVERIFY(Title(*window).startsWith(QStringLiteral("kick - soft.mrp - ")));
  QVERIFY(history.isClean());
  Key(tree, Qt::Key_Up);
  QCOMPARE(window->Core().Store().Get(ParamId::Env1AttackBar), AttackOf(0));
  QVERIFY(window->Questions.empty());
  QCOMPARE(history.count(), steps + 1);
  QCOMPARE(history.undoText(), QStringLiteral("Browse presets"));

  Key(tree, Qt::Key_Escape);
  QCOMPARE(window->Core().Store().Get(ParamId::Env1AttackBar), startAttack_);
  QCOMPARE(Title(*window), title);
  QVERIFY(history.isClean());
  QVERIFY(!Dock(*window)->Auditions()->Running());
  // The run can be had again.
  history.redo();
  QCOMPARE(window->Core().Store().Get(ParamId::Env1AttackBar), AttackOf(0));
  QVERIFY(window->Boxes.empty());
  // Esc before a preset selected opens: it does not open after.
  QTest::keyClick(tree, Qt::Key_Down);
  QTest::keyClick(tree, Qt::Key_Escape);
  QCoreApplication::processEvents();
  QCOMPARE(window->Core().Store().Get(ParamId::Env1AttackBar), AttackOf(0));
}

void PresetBrowserTest::UnsavedChangesAreAskedAboutOnceAndStayUndoable() {
  std::unique_ptr<RecordingWindow> window = MakeWindow();
  WriteLibrary(*window);
  constexpr int32_t kChanged = 77;
  window->Guarded([&window] { window->Core().Store().UserSet(ParamId::Env1AttackBar, kChanged); });
  QVERIFY(!window->History().Stack().isClean());
  PresetAuditions& auditions = *Dock(*window)->Auditions();
  const QString kick = QDir(library_).filePath(kLibraryFiles[0]);
  const QString soft = QDir(library_).filePath(kLibraryFiles[1]);

  window->Answers = {QMessageBox::Cancel};
  QVERIFY(!auditions.Open(kick));
  QCOMPARE(window->Core().Store().Get(ParamId::Env1AttackBar), kChanged);
  QCOMPARE(window->Questions.size(), size_t{1});
  QCOMPARE(window->Questions[0], QStringLiteral("Save changes to Untitled?"));

  window->Answers = {QMessageBox::Discard};
  QVERIFY(auditions.Open(kick));
  QVERIFY(auditions.Open(soft));
  QCOMPARE(window->Questions.size(), size_t{2});
  QCOMPARE(window->Core().Store().Get(ParamId::Env1AttackBar), AttackOf(1));
  // Discarded for the run, yet Esc brings the changes back, still unsaved.
  auditions.ReturnToStart();
  QCOMPARE(window->Core().Store().Get(ParamId::Env1AttackBar), kChanged);
  QVERIFY(!window->History().Stack().isClean());
  QVERIFY(Title(*window).startsWith(QStringLiteral("Untitled* - ")));
}

void PresetBrowserTest::AnotherChangeEndsTheRun() {
  std::unique_ptr<RecordingWindow> window = MakeWindow();
  WriteLibrary(*window);
  QUndoStack& history = window->History().Stack();
  PresetAuditions& auditions = *Dock(*window)->Auditions();
  QVERIFY(auditions.Open(QDir(library_).filePath(kLibraryFiles[0])));
  window->Guarded([&window] { window->Core().Store().UserSet(ParamId::MainVolumeBar, 99); });
  QVERIFY(!auditions.Running());
  const int steps = history.count();
  auditions.ReturnToStart();  // nothing to return to
  QCOMPARE(history.count(), steps);
  QCOMPARE(window->Core().Store().Get(ParamId::MainVolumeBar), 99);
  // Browsing again is a step of its own, after the change; a file that fails is said.
  window->Answers = {QMessageBox::Discard};
  QVERIFY(auditions.Open(QDir(library_).filePath(kLibraryFiles[2])));
  QCOMPARE(history.count(), steps + 1);
  QVERIFY(!auditions.Open(QDir(library_).filePath(QStringLiteral("Kick/gone.mrp"))));
  QCOMPARE(window->Boxes.size(), size_t{1});
  QVERIFY(window->Boxes[0].Text.startsWith(QStringLiteral("File not found.")));
  QVERIFY(history.isClean());
  QCOMPARE(window->Core().Store().Get(ParamId::Env1AttackBar), AttackOf(2));
}

void PresetBrowserTest::SaveToLibraryFilesUnderTheCategoryAndAsksBeforeReplacing() {
  std::unique_ptr<RecordingWindow> window = MakeWindow();
  PresetBrowserDock& dock = *Dock(*window);
  window->Guarded([&window] { window->Core().Store().UserSet(ParamId::Env1AttackBar, 5); });
  const QString path = QDir(library_).filePath(QStringLiteral("Laser/Laser - Mine.mrp"));
  QVERIFY(dock.SaveToLibraryAs(QStringLiteral("Laser"), QStringLiteral("Laser - Mine")));
  QVERIFY(QFile::exists(path));
  QVERIFY(window->History().Stack().isClean());
  QVERIFY(Title(*window).startsWith(QStringLiteral("Laser - Mine.mrp - ")));
  QVERIFY(dock.Browser()->Categories().contains(QStringLiteral("Laser")));

  // Saved again under the same name: asked, and "No" leaves the file as it was.
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();
  window->Guarded([&window] { window->Core().Store().UserSet(ParamId::Env1AttackBar, 6); });
  window->Answers = {QMessageBox::No};
  QVERIFY(!dock.SaveToLibraryAs(QStringLiteral("Laser"), QStringLiteral("Laser - Mine")));
  QCOMPARE(window->Questions.size(), size_t{1});
  QVERIFY(window->Questions[0].endsWith(QStringLiteral("Do you want to replace it?")));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), before);

  // Names that would leave the library or hide in it are refused, with a reason.
  for (const auto& [category, name] : {std::pair{QStringLiteral("Laser"), QStringLiteral("../x")},
                                       std::pair{QStringLiteral(".."), QStringLiteral("x")},
                                       std::pair{QStringLiteral("Pad/../.."), QStringLiteral("x")},
                                       std::pair{QStringLiteral("Laser"), QString()}}) {
    window->Boxes.clear();
    QVERIFY(!dock.SaveToLibraryAs(category, name));
    QCOMPARE(window->Boxes.size(), size_t{1});
  }
  QCOMPARE(QDir(library_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
           QStringList{QStringLiteral("Laser")});

  // The dialog starts at the category and name of the preset the settings came from.
  QString shownCategory, shownName;
  QTimer::singleShot(0, [&shownCategory, &shownName] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    auto* category = dialog->findChild<QComboBox*>(QStringLiteral("LibraryCategoryBox"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("LibraryNameField"));
    shownCategory = category->currentText();
    shownName = name->text();
    name->setText(QStringLiteral("Laser - Other"));
    static_cast<QDialog*>(dialog)->accept();
  });
  dock.SaveToLibrary();
  QCOMPARE(shownCategory, QStringLiteral("Laser"));
  QCOMPARE(shownName, QStringLiteral("Laser - Mine"));
  QVERIFY(QFile::exists(QDir(library_).filePath(QStringLiteral("Laser/Laser - Other.mrp"))));

  // A category within a category is a folder within a folder.
  QVERIFY(dock.SaveToLibraryAs(QStringLiteral("Pad/Warm"), QStringLiteral("Pad - Mine")));
  QVERIFY(QFile::exists(QDir(library_).filePath(QStringLiteral("Pad/Warm/Pad - Mine.mrp"))));
}

void PresetBrowserTest::TheRecentTabFollowsOpensAndSaves() {
  std::unique_ptr<RecordingWindow> window = MakeWindow();
  WriteLibrary(*window);
  window->findChild<QAction*>(QStringLiteral("PresetBrowserItem"))->trigger();
  PresetBrowser* browser = Dock(*window)->Browser();
  browser->SetSource(PresetSource::kRecent);
  auto* tree = browser->findChild<QTreeWidget*>(QStringLiteral("PresetTree"));
  QCOMPARE(Rows(*tree), QStringList());
  window->OpenPreset(QFile::encodeName(QDir(library_).filePath(kLibraryFiles[2])).toStdString());
  window->OpenPreset(QFile::encodeName(QDir(library_).filePath(kLibraryFiles[0])).toStdString());
  QCOMPARE(Rows(*tree),
           QStringList({QStringLiteral("Kick - Deep 808"), QStringLiteral("Laser - Zap")}));
  window->DialogAnswer = QDir(library_).filePath(QStringLiteral("Mine.mrp"));
  window->Files().SavePreset();
  QCOMPARE(Rows(*tree), QStringList({QStringLiteral("Mine"), QStringLiteral("Kick - Deep 808"),
                                     QStringLiteral("Laser - Zap")}));

  // Browsed itself, the tab keeps its order: Down and Down again walk down the list.
  tree->setCurrentItem(tree->topLevelItem(0));
  Key(tree, Qt::Key_Down);
  Key(tree, Qt::Key_Down);
  QCOMPARE(window->Core().Store().Get(ParamId::Env1AttackBar), AttackOf(2));
  QCOMPARE(browser->CurrentPath(), QDir(library_).filePath(kLibraryFiles[2]));
  // Hidden, it is listed again when it shows.
  window->findChild<QAction*>(QStringLiteral("PresetBrowserItem"))->trigger();
  window->OpenPreset(QFile::encodeName(QDir(library_).filePath(kLibraryFiles[3])).toStdString());
  window->findChild<QAction*>(QStringLiteral("PresetBrowserItem"))->trigger();
  QCOMPARE(Rows(*tree).first(), QStringLiteral("Pad - Glass Choir"));
  QVERIFY(window->Boxes.empty());
}

void PresetBrowserTest::TheKeyShowsAndHidesThePanelAndItIsKept() {
  {
    std::unique_ptr<RecordingWindow> window = MakeWindow();
    QVERIFY(Dock(*window)->isHidden());
    QCOMPARE(Dock(*window)->Browser()->Source(), PresetSource::kFactory);  // no user presets
    QCoreApplication::processEvents();
    const int pages = window->centralWidget()->width();
    QTest::keyClick(window.get(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(Dock(*window)->isVisible());
    QVERIFY(window->findChild<QAction*>(QStringLiteral("PresetBrowserItem"))->isChecked());
    // The window grew by the panel, so the pages kept their width.
    QCoreApplication::processEvents();
    QCOMPARE(window->centralWidget()->width(), pages);
    QCOMPARE(window->focusWidget(), Dock(*window)->Browser()->findChild<QLineEdit*>());
    Dock(*window)->Browser()->SetSource(PresetSource::kRecent);
  }
  {
    std::unique_ptr<RecordingWindow> window = MakeWindow();
    QVERIFY(Dock(*window)->isVisible());
    QCOMPARE(Dock(*window)->Browser()->Source(), PresetSource::kRecent);
    // The menu, opened, marks the panel shown since the start.
    auto* item = window->findChild<QAction*>(QStringLiteral("PresetBrowserItem"));
    auto* presets = qobject_cast<QMenu*>(item->associatedObjects().value(0));
    QVERIFY(presets != nullptr);
    emit presets->aboutToShow();
    QVERIFY(item->isChecked());
    QTest::keyClick(window.get(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(Dock(*window)->isHidden());
    QVERIFY(!item->isChecked());
    QCOMPARE(window->width(), window->minimumWidth());  // back to the start size
  }
  std::unique_ptr<RecordingWindow> window = MakeWindow();
  QVERIFY(Dock(*window)->isHidden());
}

QTEST_MAIN(PresetBrowserTest)
#include "preset_browser_test.moc"
