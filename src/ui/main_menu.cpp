/*
 * Builds the window's menu bar from a static table of menus. Each item names a shortcut and one of
 * three commands: a core command, a file command that opens a dialog, or a window command with an
 * optional check mark. Build walks the table in order and turns each item into a QAction whose
 * click runs through the window's Guarded, with an undo step named after the item. It then appends
 * each menu's extra part from the Edit, Help, Generate, keyboard or recent-presets code. The Edit
 * menu follows the undo stack's signals and runs mutate and randomize, whose result ShowVariation
 * reports and flashes.
 */
#include "ui/main_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ui/about_box.h"
#include "ui/generate_actions.h"
#include "ui/help_form.h"
#include "ui/help_text.h"
#include "ui/keyboard_and_presets.h"
#include "ui/main_window.h"
#include "ui/param_widgets.h"
#include "ui/preset_browser_dock.h"

namespace murmitron {
namespace {

// Marks a control lit up after a variation, until its light goes out again.
constexpr char kFlashingProperty[] = "murmitronFlashing";
// QColor::lighter takes a factor in percent, so 160 makes the highlight colour 60% brighter.
constexpr int kFlashLighter = 160;  // percent

// The older items fill the first fields by position, up to ClosesWindow and LeavesSettings. The
// window's own items use designated initializers and leave Command empty; Build never reads
// Command for them.
struct MenuItem {
  const char* Text;  // nullptr: a separator
  QKeyCombination Shortcut;
  // A command of the core, or one of the window's file commands (a dialog first).
  std::variant<void (*)(MurmitronCore&), void (*)(FileCommands&)> Command = {};
  // The check mark the item shows, kept in the parameter store.
  std::optional<ParamId> Mark = std::nullopt;
  // "Exit": the window closes (which stops playback and ends the program).
  bool ClosesWindow = false;
  // The settings are left behind: unsaved changes are asked about first.
  bool LeavesSettings = false;
  // A command of the window's rather than the core's, run instead of Command.
  void (*WindowCommand)(MainWindow&) = nullptr;
  const char* Name = nullptr;  // the item's objectName
  // A check mark the window's state decides (whether a panel shows), set again whenever the
  // menu opens and after the item's command.
  bool (*Checked)(const MainWindow&) = nullptr;
};
// Build compares each item's shortcut with this value and sets no shortcut when they match.
constexpr QKeyCombination kNoKey = Qt::Key_unknown;
constexpr std::optional<ParamId> kNoMark = std::nullopt;
// Its null Text is what Build turns into a separator.
const MenuItem kSeparator{nullptr, kNoKey, {}, kNoMark};

// What the window adds to a menu after its items: submenus and items with state of their own.
enum class MenuExtra { kNone, kEdit, kRecentPresets, kKeyboard, kGenerate, kHelp };

struct Menu {
  const char* Title;
  std::vector<MenuItem> Items;
  // Added after the table's items, so the Presets menu's recent submenu comes below "Save to
  // library...".
  MenuExtra Extra = MenuExtra::kNone;
};

const std::vector<Menu>& MenuTable() {
  // Built once, on the first call, and kept for the program's life; the Edit, Generate and Help
  // menus have no table items, only their extras.
  static const std::vector<Menu> menus = {
      {"&File",
       {{"Open Sample &1", Qt::Key_F10, [](FileCommands& files) { files.LoadSample(kSlot1); },
         kNoMark},
        {"Open Sample &2", Qt::Key_F12, [](FileCommands& files) { files.LoadSample(kSlot2); },
         kNoMark},
        {"Import audio into sample 1...", kNoKey,
         [](FileCommands& files) { files.ImportAudio(kSlot1); }, kNoMark},
        {"Import audio into sample 2...", kNoKey,
         [](FileCommands& files) { files.ImportAudio(kSlot2); }, kNoMark},
        kSeparator,
        {"&Save sample", kNoKey, [](MurmitronCore& core) { core.SaveSound(); }, kNoMark},
        {"Export sound as...", kNoKey, [](FileCommands& files) { files.ExportSound(); }, kNoMark},
        kSeparator,
        {"E&xit", kNoKey, [](MurmitronCore&) {}, kNoMark, true}}},
      {"&Edit", {}, MenuExtra::kEdit},
      {"P&resets",
       {{"New preset", kNoKey, [](MurmitronCore& core) { core.NewPreset(); }, kNoMark, false, true},
        {"Open preset...", Qt::Key_F3, [](FileCommands& files) { files.OpenPreset(); }, kNoMark,
         false, true},
        {"Save preset...", Qt::Key_F2, [](FileCommands& files) { files.SavePreset(); }, kNoMark},
        kSeparator,
        {.Text = "Preset browser",
         .Shortcut = Qt::CTRL | Qt::Key_B,
         .WindowCommand = TogglePresetBrowser,
         .Name = "PresetBrowserItem",
         .Checked = PresetBrowserShown},
        {.Text = "Save to library...",
         .Shortcut = kNoKey,
         .WindowCommand = SaveToLibrary,
         .Name = "SaveToLibraryItem"}},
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
      {"&Generate", {}, MenuExtra::kGenerate},
      {"&Help", {}, MenuExtra::kHelp},
  };
  return menus;
}

}  // namespace

MainMenu::MainMenu(MainWindow& window, ParamWidgets& widgets, KeyboardAndPresets& keys,
                   ShowStatus showStatus)
    : window_(window), widgets_(widgets), keys_(keys), showStatus_(std::move(showStatus)) {}

void MainMenu::Build() {
  for (const Menu& entry : MenuTable()) {
    // The '&' in a title marks the letter Alt opens it with.
    QMenu* menu = window_.menuBar()->addMenu(QString::fromLatin1(entry.Title));
    for (const MenuItem& item : entry.Items) {
      if (item.Text == nullptr) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(QString::fromLatin1(item.Text));
      if (item.Shortcut != kNoKey) action->setShortcut(QKeySequence(item.Shortcut));
      if (item.Name != nullptr) action->setObjectName(QString::fromLatin1(item.Name));
      // Window commands skip the undo step, the mark binding and the settings question that the
      // core and file commands get.
      if (item.WindowCommand != nullptr) {
        const auto command = item.WindowCommand;
        QObject::connect(action, &QAction::triggered, &window_,
                         [this, command] { command(window_); });
        if (item.Checked != nullptr) {
          action->setCheckable(true);
          const auto checked = item.Checked;
          // Clicking a checkable action flips its check mark by itself. The triggered connection
          // is made after the command's, so it runs after the command and puts back what the
          // window really shows; aboutToShow keeps the mark true when the panel changed some other
          // way.
          const auto showCheck = [this, action, checked] { action->setChecked(checked(window_)); };
          QObject::connect(menu, &QMenu::aboutToShow, action, showCheck);
          QObject::connect(action, &QAction::triggered, action, showCheck);
        }
        continue;
      }
      // Copied out of the table entry so the click lambda holds plain values. The inner lambda
      // uses command by reference, which is the outer lambda's own copy.
      const auto command = item.Command;
      const std::optional<ParamId> mark = item.Mark;
      const bool closes = item.ClosesWindow;
      const bool leaves = item.LeavesSettings;
      if (mark) widgets_.BindAction(*mark, action);
      // "Open preset..." is undone as "Undo Open preset".
      const StepName step{
          QString::fromLatin1(item.Text).remove(QLatin1Char('&')).remove(QStringLiteral("...")),
          StepName::Kind::kCommand};
      QObject::connect(
          action, &QAction::triggered, &window_, [this, command, mark, closes, leaves, step] {
            // Only New preset and Open preset set LeavesSettings. If the user keeps the unsaved
            // settings, nothing runs and no step is taken.
            if (leaves && !window_.MaySetSettingsAside()) return;
            window_.Guarded(
                [this, &command] {
                  if (const auto* onCore = std::get_if<void (*)(MurmitronCore&)>(&command)) {
                    (*onCore)(window_.Core());
                  } else {
                    std::get<void (*)(FileCommands&)>(command)(window_.Files());
                  }
                },
                step);
            // The mark shows what the store holds, not what the click toggled.
            if (mark) widgets_.Reflect(*mark);
            // Exit's core command does nothing; closing comes after Guarded, so its step is
            // recorded first.
            if (closes) window_.close();
          });
    }
    switch (entry.Extra) {
      case MenuExtra::kNone:
        break;
      case MenuExtra::kEdit:
        FillEditMenu(menu);
        break;
      case MenuExtra::kRecentPresets:
        keys_.AddRecentPresets(menu);
        break;
      case MenuExtra::kKeyboard:
        keys_.AddKeyboardItems(menu);
        break;
      case MenuExtra::kGenerate:
        AddGenerateItems(window_, menu);
        break;
      case MenuExtra::kHelp:
        FillHelpMenu(menu);
        break;
    }
  }
}

void MainMenu::FillHelpMenu(QMenu* help) {
  // The manual opens in F1's help form, which exists only after CreateDialogs; until then, this
  // item and About do nothing.
  QAction* manual = help->addAction(QStringLiteral("RTFM"));
  manual->setShortcut(QKeySequence(Qt::Key_F1));
  QObject::connect(manual, &QAction::triggered, &window_, [this] {
    if (helpForm_ != nullptr) helpForm_->exec();
  });
  help->addSeparator();
  QAction* about = help->addAction(QStringLiteral("About"));
  QObject::connect(about, &QAction::triggered, &window_, [this] {
    if (aboutBox_ != nullptr) aboutBox_->exec();
  });
}

void MainMenu::FillEditMenu(QMenu* edit) {
  QUndoStack& stack = window_.History().Stack();
  QAction* undo = edit->addAction(QObject::tr("&Undo"));
  undo->setObjectName(QStringLiteral("UndoAction"));
  // Undo takes the platform's standard key, while redo gets both common keys so either habit
  // works.
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = edit->addAction(QObject::tr("&Redo"));
  redo->setObjectName(QStringLiteral("RedoAction"));
  redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  // The items say what they would undo or redo, and are off when there is nothing.
  const auto show = [undo, redo, &stack] {
    undo->setEnabled(stack.canUndo());
    undo->setText(stack.canUndo() ? QObject::tr("&Undo %1").arg(stack.undoText())
                                  : QObject::tr("&Undo"));
    redo->setEnabled(stack.canRedo());
    redo->setText(stack.canRedo() ? QObject::tr("&Redo %1").arg(stack.redoText())
                                  : QObject::tr("&Redo"));
  };
  // indexChanged turns the items on and off; the two text signals keep the step names current.
  // Calling show once at the end sets the items before any signal arrives.
  QObject::connect(&stack, &QUndoStack::indexChanged, &window_, show);
  QObject::connect(&stack, &QUndoStack::undoTextChanged, &window_, show);
  QObject::connect(&stack, &QUndoStack::redoTextChanged, &window_, show);
  show();
  // Undo and redo run through the window's Guarded like the table's commands.
  QObject::connect(undo, &QAction::triggered, &window_,
                   [this] { window_.Guarded([this] { window_.History().Stack().undo(); }); });
  QObject::connect(redo, &QAction::triggered, &window_,
                   [this] { window_.Guarded([this] { window_.History().Stack().redo(); }); });

  // Variations of the page shown, each one step.
  edit->addSeparator();
  QAction* mutate = edit->addAction(QObject::tr("&Mutate"));
  mutate->setObjectName(QStringLiteral("MutateAction"));
  mutate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  QObject::connect(mutate, &QAction::triggered, &window_, [this] {
    // Declared outside the call so ShowVariation can read what changed once Guarded has returned.
    Variation variation;
    window_.Guarded(
        [this, &variation] {
          variation =
              MutatePage(window_.Core(), window_.ShownPageSettings(), strength_, window_.Dice());
        },
        {QObject::tr("Mutate"), StepName::Kind::kCommand});
    ShowVariation(QObject::tr("Mutated %1 settings on %2"), variation);
  });
  QAction* randomize = edit->addAction(QObject::tr("Randomize page"));
  randomize->setObjectName(QStringLiteral("RandomizeAction"));
  randomize->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
  QObject::connect(randomize, &QAction::triggered, &window_, [this] {
    Variation variation;
    window_.Guarded(
        [this, &variation] {
          variation = RandomizePage(window_.Core(), window_.ShownPageSettings(), window_.Dice());
        },
        {QObject::tr("Randomize page"), StepName::Kind::kCommand});
    ShowVariation(QObject::tr("Randomized %1 settings on %2"), variation);
  });
  QMenu* strength = edit->addMenu(QObject::tr("Mutation strength"));
  // A QActionGroup is exclusive by default, so exactly one strength stays checked; Medium starts
  // checked, matching strength_.
  auto* strengths = new QActionGroup(strength);
  for (const auto& [text, level] : {std::pair{"Subtle", MutationStrength::kSubtle},
                                    std::pair{"Medium", MutationStrength::kMedium},
                                    std::pair{"Wild", MutationStrength::kWild}}) {
    QAction* choice = strength->addAction(QObject::tr(text));
    // For example, "MutationWildAction".
    choice->setObjectName(QStringLiteral("Mutation%1Action").arg(QString::fromLatin1(text)));
    choice->setCheckable(true);
    choice->setChecked(level == strength_);
    strengths->addAction(choice);
    // The strength applies only to later mutations; Randomize page ignores it.
    QObject::connect(choice, &QAction::triggered, &window_, [this, level] { strength_ = level; });
  }
}

void MainMenu::ShowVariation(const QString& text, const Variation& variation) {
  // A changed curve counts as one more setting: 22 parameters plus a curve gives "Mutated 23
  // settings on ..." with the shown tab's text. The curve has no control to light up.
  const auto settings =
      static_cast<int>(variation.Changed.size()) + (variation.CurveChanged ? 1 : 0);
  const QTabWidget* tabs = window_.Tabs();
  showStatus_(text.arg(settings).arg(tabs->tabText(tabs->currentIndex())));
  // The controls that moved light up for a moment, so the eye finds them.
  constexpr int kFlashMilliseconds = 1500;
  for (ParamId id : variation.Changed) {
    auto* widget = qobject_cast<QWidget*>(widgets_.Find(id));
    // A control still lit from an earlier variation is skipped. Otherwise its lit palette would be
    // saved as "normal", and it would stay lit after both timers.
    if (widget == nullptr || widget->property(kFlashingProperty).toBool()) continue;
    const QPalette normal = widget->palette();
    const bool filled = widget->autoFillBackground();
    QPalette lit = normal;
    // The Window and Button roles both take the lightened highlight. autoFillBackground makes
    // plain widgets paint the Window colour at all.
    lit.setColor(QPalette::Window, lit.color(QPalette::Highlight).lighter(kFlashLighter));
    lit.setColor(QPalette::Button, lit.color(QPalette::Window));
    widget->setProperty(kFlashingProperty, true);
    widget->setAutoFillBackground(true);
    widget->setPalette(lit);
    // With the widget as context, the restore is dropped if the widget is destroyed first; the old
    // palette and fill are put back as they were.
    QTimer::singleShot(kFlashMilliseconds, widget, [widget, normal, filled] {
      widget->setPalette(normal);
      widget->setAutoFillBackground(filled);
      widget->setProperty(kFlashingProperty, false);
    });
  }
}

void MainMenu::CreateDialogs() {
  // Both are children of the window, which owns and deletes them.
  aboutBox_ = new AboutBox(&window_);
  helpForm_ = new HelpForm(&window_);
  const std::string error = helpForm_->ReadErrorText();
  // A manual that could not be read still leaves the form in place; the error names the manual's
  // file.
  if (!error.empty()) window_.ShowFileError(error, kHelpFileName);
}

}  // namespace murmitron
