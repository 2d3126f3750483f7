// Playing notes from the computer keyboard: two rows of keys laid out like a piano's white and
// black keys, over two octaves from a base octave that Page Up and Page Down move.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace murmitron {

// Which key plays which MIDI key: the lower row Z S X D C V G B H N J M is the base octave, the
// upper row Q 2 W 3 E R 5 T 6 Y 7 U I goes on from the octave above, so the two rows span 25
// keys. Octave n starts at MIDI key 12 * (n + 1): octave 4 starts at 60.
class KeyboardNotes {
 public:
  static constexpr int kLowestOctave = -1;  // lower row from MIDI key 0
  static constexpr int kHighestOctave = 7;  // the top of the upper row at 120; 8 would pass 127
  static constexpr int kStartOctave = 4;    // the lower row from key 60 (262 Hz)

  // The semitone above the base octave's first key that a key plays (0..24), if it plays one.
  static std::optional<int> SemitoneOf(int qtKey);

  int Octave() const { return octave_; }
  // The MIDI key a key plays at the current octave, if it plays one.
  std::optional<uint8_t> NoteOf(int qtKey) const;
  // One octave up or down; false, changing nothing, at the end of the range.
  bool OctaveUp();
  bool OctaveDown();

 private:
  int octave_ = kStartOctave;
};

// While on, takes the note keys and Page Up / Page Down pressed anywhere in a window, unless the
// control with the focus is one that types or picks with those keys (a text field, a drop-down
// list, a list, a spin box, the menu bar reached with Alt). A key held down plays once: its repeats
// are swallowed.
class ComputerKeyboard : public QObject {
  Q_OBJECT

 public:
  using PlayHandler = std::function<void(uint8_t midiKey)>;
  using OctaveHandler = std::function<void(int octave)>;

  // Owned by window; watches the key presses of the whole application for those in window.
  ComputerKeyboard(QWidget* window, PlayHandler play, OctaveHandler octaveChanged);

  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }
  const KeyboardNotes& Notes() const { return notes_; }

  // Whether a widget keeps the note keys for itself when it has the focus.
  static bool KeepsItsKeys(const QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  PlayHandler play_;
  OctaveHandler octaveChanged_;
  KeyboardNotes notes_;
  bool enabled_ = false;
};

}  // namespace murmitron
