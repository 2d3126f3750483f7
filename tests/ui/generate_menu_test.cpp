// The "Generate" menu and the browser's Generate button through the window's own paths: an item
// per category, each press one step named after its category that makes the category's sound
// for the seed the window's dice draw, and undo that brings the sound before back. Runs
// offscreen.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <memory>

#include "fakes.h"
#include "library/categories.h"
#include "library/generators.h"
#include "scratch_files.h"
#include "ui/generate_actions.h"
#include "ui/main_window.h"
#include "ui/preset_browser.h"
#include "ui/preset_browser_dock.h"
#include "ui/program_settings.h"

using namespace murmitron;

namespace {

std::vector<int16_t> SoundOf(const MurmitronCore& core) {
  return {core.Sound().Samples, core.Sound().Samples + core.Sound().Count};
}

class GenerateMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void TheMenuListsEveryCategory();
  void APressIsOneStepOfTheDrawnSeed();
  void TheBrowsersButtonGeneratesTheCategoryInView();

 private:
  FakeWaveOut waveOut_;
  std::shared_ptr<const std::string> folder_;
  std::unique_ptr<MainWindow> window_;
  QStringList errors_;
};

void GenerateMenuTest::init() {
  ProgramSettings().clear();
  folder_ = test::EnterScratchDir();
  window_ = std::make_unique<MainWindow>(CoreDevices{&waveOut_, nullptr, nullptr, nullptr});
  window_->SetErrorSink([this](const QString& text) { errors_ << text; });
  window_->Start();
  errors_.clear();
}

void GenerateMenuTest::cleanup() {
  window_.reset();
  folder_.reset();
}

void GenerateMenuTest::TheMenuListsEveryCategory() {
  QMenu* generate = nullptr;
  for (QAction* entry : window_->menuBar()->actions()) {
    if (entry->text() == QStringLiteral("&Generate")) generate = entry->menu();
  }
  QVERIFY(generate != nullptr);
  QStringList shown, expected;
  for (QAction* item : generate->actions()) shown << item->text();
  for (const library::Category& category : library::Categories()) {
    expected << QString::fromLatin1(category.Name.data(), qsizetype(category.Name.size()));
  }
  QCOMPARE(shown, expected);
}

void GenerateMenuTest::APressIsOneStepOfTheDrawnSeed() {
  MurmitronCore& core = window_->Core();
  const std::vector<int16_t> before = SoundOf(core);
  QUndoStack& stack = window_->History().Stack();

  window_->SeedMutations(5);
  const uint64_t seed = MutationDice(5)();
  window_->findChild<QAction*>(QStringLiteral("GenerateLaserShootAction"))->trigger();
  QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
  QCOMPARE(stack.count(), 1);
  QCOMPARE(stack.undoText(), QStringLiteral("Generate Laser"));
  QVERIFY(!stack.isClean());  // saved nowhere: leaving it asks
  QVERIFY(window_->isWindowModified());
  const std::vector<int16_t> generated = SoundOf(core);

  // The same seed on a core of its own makes the same sound.
  MurmitronCore other;
  other.Start();
  library::Generate(other, *library::FindCategory("Laser-Shoot"), seed);
  QVERIFY(SoundOf(other) == generated);

  stack.undo();
  QVERIFY(SoundOf(core) == before);
  stack.redo();
  QVERIFY(SoundOf(core) == generated);
}

void GenerateMenuTest::TheBrowsersButtonGeneratesTheCategoryInView() {
  TogglePresetBrowser(*window_);
  PresetBrowser& browser = *window_->findChild<PresetBrowserDock*>()->Browser();
  auto* button = browser.findChild<QToolButton*>(QStringLiteral("GenerateButton"));
  QVERIFY(!button->isHidden());
  // The very actions of the "Generate" menu, not copies of them.
  QCOMPARE(button->menu()->actions(), GenerateActions(*window_));
  QCOMPARE(button->text(), QStringLiteral("Generate Kick"));  // the first, as none was chosen

  // A laser of the factory's selected: the button makes a laser.
  browser.SetSource(PresetSource::kFactory);
  auto* search = browser.findChild<QLineEdit*>(QStringLiteral("PresetSearchField"));
  QTest::keyClicks(search, QStringLiteral("laser"));
  QTest::keyClick(search, Qt::Key_Down);
  QTRY_VERIFY(!window_->PresetPath().empty());
  QCOMPARE(button->text(), QStringLiteral("Generate Laser"));
  MurmitronCore& core = window_->Core();
  const std::vector<int16_t> browsed = SoundOf(core);
  QUndoStack& stack = window_->History().Stack();
  const int steps = stack.count();
  button->click();
  QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
  QCOMPARE(stack.count(), steps + 1);
  QCOMPARE(stack.undoText(), QStringLiteral("Generate Laser"));
  QVERIFY(SoundOf(core) != browsed);
  stack.undo();
  QVERIFY(SoundOf(core) == browsed);

  // Chosen from a menu, another category is the button's from then on, in the next run too.
  QAction* coin = window_->findChild<QAction*>(QStringLiteral("GenerateCoinPickupAction"));
  coin->trigger();
  QCOMPARE(stack.undoText(), QStringLiteral("Generate Coin"));
  QCOMPARE(button->text(), QStringLiteral("Generate Coin"));
  search->clear();
  PresetBrowser again({}, nullptr);
  again.OfferGenerating(GenerateActions(*window_));
  QCOMPARE(again.findChild<QToolButton*>(QStringLiteral("GenerateButton"))->text(),
           QStringLiteral("Generate Coin"));
}

}  // namespace

QTEST_MAIN(GenerateMenuTest)
#include "generate_menu_test.moc"
