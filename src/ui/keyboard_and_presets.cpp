#include "ui/keyboard_and_presets.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <utility>

#include "ui/computer_keyboard.h"
#include "ui/preset_browser_dock.h"
#include "ui/preset_drop_target.h"

namespace murmitron {
namespace {

// A note-on on the first channel; the velocity is not looked at.
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kKeyboardVelocity = 100;

constexpr int kSemitonesPerOctave = 12;

// Named by its lowest note, as the value labels spell notes ("C-5" is MIDI key 60).
QString OctaveText(int octave) {
  const std::string lowest = NoteName(kSemitonesPerOctave * (octave + 1));
  return QObject::tr("Keyboard octave: %1 (Page Up/Down)").arg(QString::fromStdString(lowest));
}

}  // namespace

KeyboardAndPresets::KeyboardAndPresets(MurmitronCore& core, QWidget& window, OpenPreset open)
    : core_(core), window_(window), open_(std::move(open)) {}

// ---- Notes from the computer keyboard ----

void KeyboardAndPresets::AddKeyboardItems(QMenu* play) {
  keyboard_ = new ComputerKeyboard(
      &window_, [this](uint8_t key) { PlayKeyboardNote(key); },
      [this](int octave) { ShowKeyboardOctave(octave); });
  if (play == nullptr) return;
  play->addSeparator();
  QAction* plays = play->addAction(QObject::tr("Keyboard plays notes"));
  plays->setObjectName(QStringLiteral("KeyboardPlaysNotesItem"));
  plays->setCheckable(true);
  plays->setChecked(keyboard_->Enabled());
  QObject::connect(plays, &QAction::toggled, &window_,
                   [this](bool on) { keyboard_->SetEnabled(on); });
  // It only shows the octave: Page Up and Page Down change it.
  octaveItem_ = play->addAction(OctaveText(keyboard_->Notes().Octave()));
  octaveItem_->setObjectName(QStringLiteral("KeyboardOctaveItem"));
  octaveItem_->setEnabled(false);
}

// The key goes in as a MIDI keyboard's note-on: the core queues it and wakes the window, which
// retunes on the next turn of its event loop exactly as for a MIDI note, "Response to MIDI
// keyboard" and the undo step of a run of notes included.
void KeyboardAndPresets::PlayKeyboardNote(uint8_t key) {
  core_.ReceiveMidiMessage(kNoteOn, key, kKeyboardVelocity);
}

void KeyboardAndPresets::ShowKeyboardOctave(int octave) {
  if (octaveItem_ != nullptr) octaveItem_->setText(OctaveText(octave));
}

// ---- Recent presets ----

void KeyboardAndPresets::AddRecentPresets(QMenu* presets) {
  if (presets == nullptr) return;
  presets->addSeparator();
  recentMenu_ = presets->addMenu(QObject::tr("Recent presets"));
  recentMenu_->setObjectName(QStringLiteral("RecentPresetsMenu"));
  FillRecentPresets();
}

void KeyboardAndPresets::FillRecentPresets() {
  RecentPresetsChanged(window_);
  if (recentMenu_ == nullptr) return;
  recentMenu_->clear();
  const QStringList& paths = recent_.Paths();
  for (qsizetype i = 0; i < paths.size(); ++i) {
    const QString& path = paths[i];
    QString shown = QDir::toNativeSeparators(path);
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* item = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
    item->setData(path);
    QObject::connect(item, &QAction::triggered, &window_, [this, path] { OpenRecentPreset(path); });
  }
  if (!paths.isEmpty()) {
    recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(QObject::tr("Clear list"));
    QObject::connect(clear, &QAction::triggered, &window_, [this] {
      recent_.Clear();
      FillRecentPresets();
    });
  }
  recentMenu_->menuAction()->setEnabled(!paths.isEmpty());
}

void KeyboardAndPresets::OpenRecentPreset(const QString& path) {
  // Taken off first: an open that works puts it back at the top, one that fails (its error in the
  // box) leaves it off.
  recent_.Remove(path);
  open_(QFile::encodeName(path).toStdString());
  FillRecentPresets();
}

void KeyboardAndPresets::PresetFileUsed(const std::string& path) {
  // Made absolute now: the current directory may change before the list is next used.
  recent_.Add(QFile::decodeName(QByteArray::fromStdString(path)));
  FillRecentPresets();
}

// ---- Presets dropped on the window ----

void KeyboardAndPresets::InstallPresetDrops() {
  auto* target = new PresetDropTarget(
      &window_, [this](const QString& path) { open_(QFile::encodeName(path).toStdString()); });
  // A drag goes to the innermost part under it that takes drops: the window, or a part that
  // takes files of its own, such as the sample slots' page.
  const QList<QWidget*> takers = window_.findChildren<QWidget*>();
  target->Watch(&window_);
  for (QWidget* widget : takers) {
    if (widget->acceptDrops()) target->Watch(widget);
  }
}

}  // namespace murmitron
