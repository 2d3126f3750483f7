// A sound written down as the changes a user makes to reach it from the start-up sound: the
// oscillators chosen and set through their editing controls, the envelopes, filters and length.
// The changes are control actions, so they run through the controls' own handlers and can be
// printed as an actions script.
#pragma once

#include <cstdint>
#include <span>

#include "core/control_actions.h"
#include "engine/modulation.h"
#include "engine/oscillator.h"

namespace murmitron::library {

// The sound's length is set in steps of this many samples (SilenceLengthScrollBar).
inline constexpr int32_t kLengthStep = 1024;

struct OscillatorSetup {
  WaveType Wave = kWaveSin;
  int32_t Frequency = 440;    // Hz
  int32_t Relative = 1000;    // in 1/1000 of the frequency
  int32_t Volume = 128;       // of 256
  int32_t Shape = 1024;       // 1024 is the straight wave
  int32_t Phase = 0;          // in 1/256 of a period
  bool Filtered = true;       // passes the filters
  bool Harmonics = false;     // built from the harmonics
  int32_t VolumeSources = 0;  // modulation lists, one bit per source (SourceBit)
  int32_t FrequencySources = 0;
  int32_t ShapeSources = 0;
};

struct EnvelopeSetup {
  int32_t Attack = 0;  // the segments in 1/256 of the envelope's cycle
  int32_t Sustain = 0;
  int32_t FadeOut = 180;
  int32_t Amplitude = 1024;
  int32_t Base = 0;
  int32_t Shape = 256;  // above 256 the fade falls fast first, below slow first
  int32_t Iterations = 1;
};

struct LfoSetup {
  int32_t Frequency = 32;  // in 1/16 Hz
  int32_t Amplitude = 256;
  int32_t Base = 0;
  bool Random = false;
};

class Patch {
 public:
  void Set(ParamId id, int32_t value);
  // Oscillator n (0..9) chosen, switched on and set up.
  void Oscillator(int32_t n, const OscillatorSetup& setup);
  // Envelope n (1..3), LFO n (1..2).
  void Envelope(int32_t n, const EnvelopeSetup& setup);
  void Lfo(int32_t n, const LfoSetup& setup);
  // The sound's own length, in steps of kLengthStep samples (1..256).
  void Length(int32_t steps);
  // The one-pole low-pass at a fixed setting (0..256, 256 leaves the sound alone).
  void LowPass(int32_t cutOff);
  // The moving-average filter keeping the part that differs from the average of `window`
  // samples: a high-pass.
  void HighPass(int32_t window);
  void Reverb(int32_t volume, int32_t lengthMs);
  void WrapOverdrive(int32_t gain);
  // Sequencer steps of the first pattern (note items, 0 a rest), played over the whole sound.
  void Steps(std::span<const int32_t> notes);

  const ControlActions& Actions() const { return actions_; }

 private:
  ControlActions actions_;
};

}  // namespace murmitron::library
