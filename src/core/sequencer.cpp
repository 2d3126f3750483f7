// The oscillator and sequencer commands: the transfers between the editing controls and the
// selected oscillator, the oscillator and pattern choices, transposition and the copy of the
// sequence into the graphic envelope.
#include <algorithm>
#include <cstdint>

#include "core/murmitron_core.h"

namespace murmitron {
namespace {

// The graphic envelope's sequence spans positions 0..1024 before the curve rescales them, and
// a note's value is its frequency on the sequencer source's scale.
constexpr int32_t kToGraphWidth = 1024;
constexpr int32_t kSeqValuePerHz = 32;
constexpr int32_t kRest = 0;

// A rest stays a rest going up; a note going down past the lowest becomes one. Going up stops at
// the top of the note list, which no note may leave.
int32_t TransposedNote(int32_t note, int32_t semitones) {
  if (semitones > 0 && note <= kRest) return note;
  const int64_t moved = static_cast<int64_t>(note) + semitones;
  return static_cast<int32_t>(std::clamp<int64_t>(moved, kRest, kHighestNote));
}

}  // namespace

void MurmitronCore::StoreOscillatorControls() { GetOscillatorParams(store_, session_.Bank); }

void MurmitronCore::ShowSelectedOscillator() { SetOscillatorParams(store_, session_.Bank); }

// Showing another oscillator changes no sound, so nothing renders: SetOscillatorParams holds the
// render back while the controls' handlers run, and those handlers cannot store the old
// oscillator's controls into the new one either.
void MurmitronCore::SelectOscillator(int32_t n) {
  if (n < 0 || n >= kOscillatorCount) return;
  StoreOscillatorControls();
  session_.Bank.Selected = n;
  ShowSelectedOscillator();
}

// Which pattern is shown changes no sound: the "P" and "S" boxes that flip while the other
// pattern is shown must not render.
void MurmitronCore::SelectPattern(int32_t n) {
  if (n < 0 || n >= kPatternCount) return;
  RenderSuppressor suppress(store_);
  GetSequencerNotes(store_, session_.Patterns, session_.Patterns.Current);
  session_.Patterns.Current = n;
  SetSequencerNotes(store_, session_.Patterns, n);
}

// Both patterns move, all 16 steps of each, whatever part of them the order plays. Nothing
// renders: the notes are heard from the next render on.
void MurmitronCore::Transpose(int32_t semitones) {
  GetSequencerNotes(store_, session_.Patterns, session_.Patterns.Current);
  for (Pattern& pattern : session_.Patterns.Patterns) {
    for (SequencerStep& step : pattern) step.Note = TransposedNote(step.Note, semitones);
  }
  SetSequencerNotes(store_, session_.Patterns, session_.Patterns.Current);
}

// A step without portamento is a level line over its length; a step with portamento is one point
// from which the curve slopes to the next step, and the last one slopes back to the first value.
void MurmitronCore::CopySequenceToGraph() {
  CopyParameters();
  const int32_t length = store_.Get(ParamId::PatternLengthComboBox) + 1;
  const int32_t steps = length * (store_.Get(ParamId::NumberOfPatternsComboBox) + 1);
  DrawnCurve& curve = envelopeCurve_;
  curve.Clear();
  for (int32_t s = 0; s < steps; ++s) {
    const SequencerStep& step = session_.Patterns.Patterns[s / length][s % length];
    const int32_t hz = static_cast<uint16_t>(NoteFrequency(step.Note));
    const int32_t y = hz * kSeqValuePerHz;
    curve.AppendPoint(s * kToGraphWidth / steps, y);
    const bool last = s == steps - 1;
    if (step.Portamento == 0 || last) {
      const int32_t endY = last && step.Portamento != 0 ? curve.Curve().Points[0].Y : y;
      curve.AppendPoint((s + 1) * kToGraphWidth / steps, endY);
    }
  }
  curve.RequestRepaint();
}

}  // namespace murmitron
