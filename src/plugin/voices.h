// The notes being played, on the audio thread: each voice plays one key's sound from its start,
// then its loop until the note ends (or once), converted to the host's rate and transposed when
// the sound is a neighbour's. A key's own sound comes with its first pass converted already by
// the worker; only the passes after it, and a neighbour's sound, go through the kernel here.
// Nothing here allocates, locks or waits.
#pragma once

#include <array>
#include <cstdint>

#include "plugin/band_limited.h"
#include "plugin/key_bank.h"

namespace murmitron::plugin {

struct PlaySettings {
  bool Once = false;
  double ReleaseSeconds = 0.010;
  double VelocityCurve = 1.0;  // gain = (velocity / 127) ^ curve
};

class VoiceBank {
 public:
  static constexpr int32_t kPolyphony = 32;

  explicit VoiceBank(KeyBank& keys) : keys_(keys) {}
  ~VoiceBank() { Reset(); }
  VoiceBank(const VoiceBank&) = delete;
  VoiceBank& operator=(const VoiceBank&) = delete;

  // Also tells the worker, through the bank, which rate to convert new sounds to.
  // Allocates (the fixed ratio's table): not on the audio thread.
  void SetHostRate(double rate);
  // Returns false when no key has a sound yet (the note is not played).
  bool NoteOn(int32_t key, int32_t velocity, const PlaySettings& settings);
  void NoteOff(int32_t key, const PlaySettings& settings);
  void Sustain(bool down, const PlaySettings& settings);
  // Every note ends now, each sound given back.
  void Reset();
  // Writes `frames` samples of the sum of the voices.
  void Render(float* out, uint32_t frames);
  int32_t Sounding() const;

 private:
  enum class Stage : uint8_t { kFree, kHeld, kSustained, kReleasing };
  struct Voice {
    Stage What = Stage::kFree;
    KeySound* Sound = nullptr;
    int32_t Key = 0;
    bool Once = false;
    bool Exact = false;      // plays the samples as they are, one per frame
    bool Repeating = false;  // the loop has played once: its end precedes its start
    bool Fixed = false;      // reads at the host's own ratio, through fixed_ at Phase
    int32_t Phase = 0;
    int32_t Table = 0;
    double Step = 1.0;
    // The key's first pass already converted to the host's rate: copied until StraightFrames,
    // then read through the kernel from where it left off.
    const float* Straight = nullptr;
    int64_t StraightFrames = 0;
    int64_t Frame = 0;
    int64_t Index = 0;
    double Fraction = 0.0;
    float Gain = 1.0F;
    float Fade = 1.0F;      // the release or steal envelope's level
    float FadeStep = 0.0F;  // its fall per frame while releasing
    uint64_t Started = 0;
  };
  void Release(Voice& voice, double seconds);
  void Free(Voice& voice);
  void RenderVoice(Voice& voice, float* out, uint32_t frames);
  // Where the kernel takes over from the converted first pass.
  void LeaveStraight(Voice& voice) const;

  KeyBank& keys_;
  const BandLimitedReader& reader_ = BandLimitedReader::Shared();
  FixedRatioReader fixed_;  // from the sounds' rate to the host's
  // More places than notes, so that a stolen note fades out beside the one that took its place.
  std::array<Voice, kPolyphony + kPolyphony / 4> voices_{};
  double hostRate_ = 44100.0;
  uint64_t noteCount_ = 0;
  bool sustainDown_ = false;
};

}  // namespace murmitron::plugin
