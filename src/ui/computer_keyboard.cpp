#include "ui/computer_keyboard.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>
#include <array>

namespace murmitron {
namespace {

constexpr int kSemitonesPerOctave = 12;

// In the order they play, a semitone apart.
constexpr std::array<Qt::Key, 25> kNoteKeys = {
    Qt::Key_Z, Qt::Key_S, Qt::Key_X, Qt::Key_D, Qt::Key_C, Qt::Key_V, Qt::Key_G,
    Qt::Key_B, Qt::Key_H, Qt::Key_N, Qt::Key_J, Qt::Key_M,  // the base octave
    Qt::Key_Q, Qt::Key_2, Qt::Key_W, Qt::Key_3, Qt::Key_E, Qt::Key_R, Qt::Key_5,
    Qt::Key_T, Qt::Key_6, Qt::Key_Y, Qt::Key_7, Qt::Key_U, Qt::Key_I,  // the octave above, and its
                                                                       // top
};

// With one of these held the key is a command (Ctrl+Z, Alt+P), or a shifted digit another
// character: it plays nothing.
constexpr Qt::KeyboardModifiers kCommandModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

std::optional<int> KeyboardNotes::SemitoneOf(int qtKey) {
  for (size_t i = 0; i < kNoteKeys.size(); ++i) {
    if (kNoteKeys[i] == qtKey) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::optional<uint8_t> KeyboardNotes::NoteOf(int qtKey) const {
  const std::optional<int> semitone = SemitoneOf(qtKey);
  if (!semitone) return std::nullopt;
  return static_cast<uint8_t>(kSemitonesPerOctave * (octave_ + 1) + *semitone);
}

bool KeyboardNotes::OctaveUp() {
  if (octave_ == kHighestOctave) return false;
  ++octave_;
  return true;
}

bool KeyboardNotes::OctaveDown() {
  if (octave_ == kLowestOctave) return false;
  --octave_;
  return true;
}

ComputerKeyboard::ComputerKeyboard(QWidget* window, PlayHandler play, OctaveHandler octaveChanged)
    : QObject(window),
      window_(window),
      play_(std::move(play)),
      octaveChanged_(std::move(octaveChanged)) {
  // The keys go to whichever control has the focus, and a bar or a button would take Page Up
  // or do nothing with a letter: the whole application's key presses are looked at first.
  QApplication::instance()->installEventFilter(this);
}

bool ComputerKeyboard::KeepsItsKeys(const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (qobject_cast<const QLineEdit*>(widget) != nullptr ||
        qobject_cast<const QComboBox*>(widget) != nullptr ||
        qobject_cast<const QAbstractItemView*>(widget) != nullptr ||
        qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
        qobject_cast<const QTextEdit*>(widget) != nullptr ||
        qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
        // After Alt alone the menu bar has the focus, and its letters open its menus.
        qobject_cast<const QMenuBar*>(widget) != nullptr) {
      return true;
    }
    if (widget->isWindow()) break;
  }
  return false;
}

bool ComputerKeyboard::eventFilter(QObject* watched, QEvent* event) {
  // A key press reaches the window's native window first, which hands it to the control with the
  // focus and, when that control leaves it, on to its parents: it is looked at once, there.
  if (!enabled_ || event->type() != QEvent::KeyPress || watched != window_->windowHandle()) {
    return false;
  }
  // An open menu or drop-down, or a control that has grabbed the keyboard, takes the keys.
  if (QApplication::activePopupWidget() != nullptr || QWidget::keyboardGrabber() != nullptr) {
    return false;
  }
  if (KeepsItsKeys(window_->focusWidget())) return false;
  const auto* press = static_cast<const QKeyEvent*>(event);
  if ((press->modifiers() & kCommandModifiers) != 0) return false;

  const int key = press->key();
  if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
    // Taken even at the end of the range, so that a focused bar does not jump instead. A held
    // key moves one octave, as a held note key plays once.
    if (press->isAutoRepeat()) return true;
    const bool moved = key == Qt::Key_PageUp ? notes_.OctaveUp() : notes_.OctaveDown();
    if (moved && octaveChanged_) octaveChanged_(notes_.Octave());
    return true;
  }
  const std::optional<uint8_t> note = notes_.NoteOf(key);
  if (!note) return false;
  if (!press->isAutoRepeat() && play_) play_(*note);
  return true;
}

}  // namespace murmitron
