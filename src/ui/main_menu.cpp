// The main menu: one table of items, each calling a command of the core or of the window.
#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QUndoStack>
#include <optional>
#include <utility>
#include <vector>

#include "ui/about_box.h"
#include "ui/help_form.h"
#include "ui/help_text.h"
#include "ui/main_window.h"
#include "ui/preset_browser_dock.h"

namespace murmitron {
namespace {

// Marks a control lit up after a variation, until its light goes out again.
constexpr char kFlashingProperty[] = "murmitronFlashing";
constexpr int kFlashLighter = 160;  // percent

struct MenuItem {
  const char* Text;  // nullptr: a separator
  QKeyCombination Shortcut;
  void (*Command)(MurmitronCore&);
  // The check mark the item shows, kept in the parameter store.
  std::optional<ParamId> Mark;
  // "Exit": the window closes (which stops playback and ends the program).
  bool ClosesWindow = false;
  // The settings are left behind: unsaved changes are asked about first.
  bool LeavesSettings = false;
  // A command of the window's rather than the core's, run instead of Command.
  void (*WindowCommand)(MainWindow&) = nullptr;
  const char* Name = nullptr;  // the item's objectName
};
constexpr QKeyCombination kNoKey = Qt::Key_unknown;
constexpr std::optional<ParamId> kNoMark = std::nullopt;
const MenuItem kSeparator{nullptr, kNoKey, nullptr, kNoMark};

// What the window adds to a menu after its items: submenus and items with state of their own.
enum class MenuExtra { kNone, kEdit, kRecentPresets, kKeyboard, kHelp };

struct Menu {
  const char* Title;
  std::vector<MenuItem> Items;
  MenuExtra Extra = MenuExtra::kNone;
};

const std::vector<Menu>& MenuTable() {
  static const std::vector<Menu> menus = {
      {"&File",
       {{"Open Sample &1", Qt::Key_F10,
         [](MurmitronCore& core) { core.ChooseAndLoadSample(kSlot1); }, kNoMark},
        {"Open Sample &2", Qt::Key_F12,
         [](MurmitronCore& core) { core.ChooseAndLoadSample(kSlot2); }, kNoMark},
        {"Import audio into sample 1...", kNoKey,
         [](MurmitronCore& core) { core.ChooseAndImportAudio(kSlot1); }, kNoMark},
        {"Import audio into sample 2...", kNoKey,
         [](MurmitronCore& core) { core.ChooseAndImportAudio(kSlot2); }, kNoMark},
        kSeparator,
        {"&Save sample", kNoKey, [](MurmitronCore& core) { core.SaveSound(); }, kNoMark},
        {"Export sound as...", kNoKey, [](MurmitronCore& core) { core.ChooseAndExportSound(); },
         kNoMark},
        kSeparator,
        {"E&xit", kNoKey, [](MurmitronCore&) {}, kNoMark, true}}},
      {"&Edit", {}, MenuExtra::kEdit},
      {"P&resets",
       {{"New preset", kNoKey, [](MurmitronCore& core) { core.NewPreset(); }, kNoMark, false, true},
        {"Open preset...", Qt::Key_F3, [](MurmitronCore& core) { core.ChooseAndOpenPreset(); },
         kNoMark, false, true},
        {"Save preset...", Qt::Key_F2, [](MurmitronCore& core) { core.ChooseAndSavePreset(); },
         kNoMark},
        kSeparator,
        {"Preset browser", Qt::CTRL | Qt::Key_B, nullptr, kNoMark, false, false,
         TogglePresetBrowser, "PresetBrowserItem"},
        {"Save to library...", kNoKey, nullptr, kNoMark, false, false, SaveToLibrary,
         "SaveToLibraryItem"}},
       MenuExtra::kRecentPresets},
      {"&Play",
       {{"&Play", Qt::Key_F5, [](MurmitronCore& core) { core.Play(); }, kNoMark},
        {"Play Once", Qt::Key_F6, [](MurmitronCore& core) { core.PlayOnce(); }, kNoMark},
        {"&Stop", Qt::Key_F8, [](MurmitronCore& core) { core.Stop(); }, kNoMark},
        {"Render", Qt::Key_F4, [](MurmitronCore& core) { core.RenderAll(); }, kNoMark}},
       MenuExtra::kKeyboard},
      {"&Convert",
       {{"Byte swap - sample 1", kNoKey, [](MurmitronCore& core) { core.ByteSwapSample(kSlot1); },
         ParamId::Byteswapsample1},
        {"Byte swap - sample 2", kNoKey, [](MurmitronCore& core) { core.ByteSwapSample(kSlot2); },
         ParamId::Byteswapsample2}}},
      {"&Help", {}, MenuExtra::kHelp},
  };
  return menus;
}

}  // namespace

void MainWindow::BuildMenu() {
  for (const Menu& entry : MenuTable()) {
    QMenu* menu = menuBar()->addMenu(QString::fromLatin1(entry.Title));
    for (const MenuItem& item : entry.Items) {
      if (item.Text == nullptr) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(QString::fromLatin1(item.Text));
      if (item.Shortcut != kNoKey) action->setShortcut(QKeySequence(item.Shortcut));
      if (item.Name != nullptr) action->setObjectName(QString::fromLatin1(item.Name));
      if (item.WindowCommand != nullptr) {
        const auto command = item.WindowCommand;
        connect(action, &QAction::triggered, this, [this, command] { command(*this); });
        continue;
      }
      const auto command = item.Command;
      const std::optional<ParamId> mark = item.Mark;
      const bool closes = item.ClosesWindow;
      const bool leaves = item.LeavesSettings;
      if (mark) widgets_.BindAction(*mark, action);
      // "Open preset..." is undone as "Undo Open preset".
      const StepName step{
          QString::fromLatin1(item.Text).remove(QLatin1Char('&')).remove(QStringLiteral("...")),
          StepName::Kind::kCommand};
      connect(action, &QAction::triggered, this, [this, command, mark, closes, leaves, step] {
        if (leaves && !MaySetSettingsAside()) return;
        Guarded([this, command] { command(core_); }, step);
        // The mark shows what the store holds, not what the click toggled.
        if (mark) widgets_.Reflect(*mark);
        if (closes) close();
      });
    }
    switch (entry.Extra) {
      case MenuExtra::kNone:
        break;
      case MenuExtra::kEdit:
        FillEditMenu(menu);
        break;
      case MenuExtra::kRecentPresets:
        AddRecentPresets(menu);
        break;
      case MenuExtra::kKeyboard:
        AddKeyboardItems(menu);
        break;
      case MenuExtra::kHelp:
        FillHelpMenu(menu);
        break;
    }
  }
}

void MainWindow::FillHelpMenu(QMenu* help) {
  QAction* manual = help->addAction(QStringLiteral("RTFM"));
  manual->setShortcut(QKeySequence(Qt::Key_F1));
  connect(manual, &QAction::triggered, this, [this] {
    if (helpForm_ != nullptr) helpForm_->exec();
  });
  help->addSeparator();
  QAction* about = help->addAction(QStringLiteral("About"));
  connect(about, &QAction::triggered, this, [this] {
    if (aboutBox_ != nullptr) aboutBox_->exec();
  });
}

void MainWindow::FillEditMenu(QMenu* edit) {
  QUndoStack& stack = history_.Stack();
  QAction* undo = edit->addAction(tr("&Undo"));
  undo->setObjectName(QStringLiteral("UndoAction"));
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = edit->addAction(tr("&Redo"));
  redo->setObjectName(QStringLiteral("RedoAction"));
  redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  // The items say what they would undo or redo, and are off when there is nothing.
  const auto show = [undo, redo, &stack] {
    undo->setEnabled(stack.canUndo());
    undo->setText(stack.canUndo() ? tr("&Undo %1").arg(stack.undoText()) : tr("&Undo"));
    redo->setEnabled(stack.canRedo());
    redo->setText(stack.canRedo() ? tr("&Redo %1").arg(stack.redoText()) : tr("&Redo"));
  };
  connect(&stack, &QUndoStack::indexChanged, this, show);
  connect(&stack, &QUndoStack::undoTextChanged, this, show);
  connect(&stack, &QUndoStack::redoTextChanged, this, show);
  show();
  connect(undo, &QAction::triggered, this,
          [this] { Guarded([this] { history_.Stack().undo(); }); });
  connect(redo, &QAction::triggered, this,
          [this] { Guarded([this] { history_.Stack().redo(); }); });

  // Variations of the page shown, each one step.
  edit->addSeparator();
  QAction* mutate = edit->addAction(tr("&Mutate"));
  mutate->setObjectName(QStringLiteral("MutateAction"));
  mutate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  connect(mutate, &QAction::triggered, this, [this] {
    Variation variation;
    Guarded([this,
             &variation] { variation = MutatePage(core_, ShownPageSettings(), strength_, dice_); },
            {tr("Mutate"), StepName::Kind::kCommand});
    ShowVariation(tr("Mutated %1 settings on %2"), variation);
  });
  QAction* randomize = edit->addAction(tr("Randomize page"));
  randomize->setObjectName(QStringLiteral("RandomizeAction"));
  randomize->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
  connect(randomize, &QAction::triggered, this, [this] {
    Variation variation;
    Guarded([this, &variation] { variation = RandomizePage(core_, ShownPageSettings(), dice_); },
            {tr("Randomize page"), StepName::Kind::kCommand});
    ShowVariation(tr("Randomized %1 settings on %2"), variation);
  });
  QMenu* strength = edit->addMenu(tr("Mutation strength"));
  auto* strengths = new QActionGroup(strength);
  for (const auto& [text, level] : {std::pair{"Subtle", MutationStrength::kSubtle},
                                    std::pair{"Medium", MutationStrength::kMedium},
                                    std::pair{"Wild", MutationStrength::kWild}}) {
    QAction* choice = strength->addAction(tr(text));
    choice->setObjectName(QStringLiteral("Mutation%1Action").arg(QString::fromLatin1(text)));
    choice->setCheckable(true);
    choice->setChecked(level == strength_);
    strengths->addAction(choice);
    connect(choice, &QAction::triggered, this, [this, level] { strength_ = level; });
  }
}

void MainWindow::ShowVariation(const QString& text, const Variation& variation) {
  const auto settings =
      static_cast<int>(variation.Changed.size()) + (variation.CurveChanged ? 1 : 0);
  ShowStatus(text.arg(settings).arg(tabs_->tabText(tabs_->currentIndex())));
  // The controls that moved light up for a moment, so the eye finds them.
  constexpr int kFlashMilliseconds = 1500;
  for (ParamId id : variation.Changed) {
    auto* widget = qobject_cast<QWidget*>(widgets_.Find(id));
    if (widget == nullptr || widget->property(kFlashingProperty).toBool()) continue;
    const QPalette normal = widget->palette();
    const bool filled = widget->autoFillBackground();
    QPalette lit = normal;
    lit.setColor(QPalette::Window, lit.color(QPalette::Highlight).lighter(kFlashLighter));
    lit.setColor(QPalette::Button, lit.color(QPalette::Window));
    widget->setProperty(kFlashingProperty, true);
    widget->setAutoFillBackground(true);
    widget->setPalette(lit);
    QTimer::singleShot(kFlashMilliseconds, widget, [widget, normal, filled] {
      widget->setPalette(normal);
      widget->setAutoFillBackground(filled);
      widget->setProperty(kFlashingProperty, false);
    });
  }
}

void MainWindow::CreateDialogs() {
  aboutBox_ = new AboutBox(this);
  helpForm_ = new HelpForm(this);
  const std::string error = helpForm_->ReadErrorText();
  if (!error.empty()) ShowFileError(error, kHelpFileName);
}

}  // namespace murmitron
