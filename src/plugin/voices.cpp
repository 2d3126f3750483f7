/*
 * Plays the notes on the audio thread from a fixed array of voice places, each holding one key's
 * sound, taken from the bank by NoteOn and given back by Free. NoteOn finds a place, stealing the
 * oldest held note or cutting the fade nearest its end. It also chooses how the voice reads
 * samples: one per frame, copied from the worker's converted first pass, through the fixed-ratio
 * reader, or through the shared band-limited reader. NoteOff and Sustain move voices to sustained
 * or releasing, and Render sums every voice that is not free. SetHostRate must come first, since
 * each voice's step and the fixed reader depend on hostRate_.
 */
#include "plugin/voices.h"

#include <algorithm>
#include <cmath>

namespace murmitron::plugin {
namespace {

constexpr double kStealSeconds = 0.003;
constexpr double kHighestVelocity = 127.0;
constexpr float kFullScale = 32768.0F;
// Every key's sound is rendered at the program's one rate.
constexpr double kSoundRate = 44100.0;

}  // namespace

// fixed_ is prepared only for kSoundRate to the host's rate, so only untransposed sounds at that
// rate can read through it.
void VoiceBank::SetHostRate(double rate) {
  hostRate_ = rate;
  keys_.SetHostRate(rate);
  fixed_.Prepare(kSoundRate, rate);
}

bool VoiceBank::NoteOn(int32_t key, int32_t velocity, const PlaySettings& settings) {
  // Refused keys return before any voice is touched, so a note that cannot play never steals one.
  if (key < 0 || key >= kKeyCount) return false;
  KeySound* sound = keys_.Acquire(key);
  if (sound == nullptr) return false;
  // The oldest note still held gives way when every note place is taken.
  int32_t holding = 0;
  Voice* oldest = nullptr;
  for (Voice& voice : voices_) {
    if (voice.What == Stage::kFree || voice.What == Stage::kReleasing) continue;
    ++holding;
    if (oldest == nullptr || voice.Started < oldest->Started) oldest = &voice;
  }
  // Only held and sustained notes count; the stolen one fades over 3 ms in its own place while the
  // extra places give the new note room.
  if (holding >= kPolyphony && oldest != nullptr) Release(*oldest, kStealSeconds);
  Voice* place = nullptr;
  for (Voice& voice : voices_) {
    if (voice.What == Stage::kFree) {
      place = &voice;
      break;
    }
  }
  if (place == nullptr) {
    // Every place is fading out: the one nearest its end stops at once.
    place = &*std::min_element(voices_.begin(), voices_.end(),
                               [](const Voice& a, const Voice& b) { return a.Fade < b.Fade; });
    Free(*place);
  }
  Voice& voice = *place;
  voice.What = Stage::kHeld;
  voice.Sound = sound;
  voice.Key = key;
  voice.Once = settings.Once;
  const KeySoundData& data = sound->Data;
  double pitch = 1.0;
  // A neighbour's sound that follows the key is transposed by the ratio of the two keys'
  // frequencies; one that does not follow plays at its own pitch.
  if (sound->Key != key && data.FollowsKey) {
    pitch = static_cast<double>(KeyRenderer::KeyFrequency(key)) /
            KeyRenderer::KeyFrequency(sound->Key);
  }
  // Source samples per output frame: a 44100 Hz sound at a 48000 Hz host, untransposed, steps
  // 0.91875.
  voice.Step = data.Rate / hostRate_ * pitch;
  voice.Exact = voice.Step == 1.0;
  voice.Table = reader_.TableFor(voice.Step);
  voice.Fixed = !voice.Exact && pitch == 1.0 && fixed_.Ready() && data.Rate == kSoundRate;
  voice.Phase = 0;
  voice.Straight = nullptr;
  voice.StraightFrames = 0;
  voice.Frame = 0;
  // The converted pass is used only when it was made for the current host rate; otherwise the
  // voice reads through the kernel from its first frame.
  if (!voice.Exact && pitch == 1.0 && sound->FirstPassRate == hostRate_ &&
      !sound->FirstPass.empty()) {
    voice.Straight = sound->FirstPass.data();
    voice.StraightFrames = static_cast<int64_t>(sound->FirstPass.size());
    if (settings.Once) {
      // Played once, the end is followed by silence, not the loop's start: only the frames
      // whose kernel stays inside the sound are the same either way.
      const double inside =
          static_cast<double>(data.Samples.size()) - BandLimitedReader::kHalfTaps - 1;
      // With inside at 100 and a step of 0.5, floor(200) + 1 = 201 frames stay copied, unless the
      // pass is shorter.
      voice.StraightFrames =
          inside < 0.0 ? 0
                       : std::min(voice.StraightFrames,
                                  static_cast<int64_t>(std::floor(inside / voice.Step)) + 1);
    }
  }
  voice.Index = 0;
  voice.Fraction = 0.0;
  const double level = std::clamp(velocity / kHighestVelocity, 0.0, 1.0);
  // Velocity 64 with a curve of 2 gives (64 / 127)^2, about 0.254.
  voice.Gain = static_cast<float>(std::pow(level, settings.VelocityCurve));
  voice.Fade = 1.0F;
  voice.FadeStep = 0.0F;
  // The counter only grows, so the smallest Started is the oldest note for stealing.
  voice.Started = ++noteCount_;
  return true;
}

void VoiceBank::NoteOff(int32_t key, const PlaySettings& settings) {
  for (Voice& voice : voices_) {
    if (voice.What != Stage::kHeld || voice.Key != key) continue;
    if (sustainDown_) {
      voice.What = Stage::kSustained;
    } else {
      Release(voice, settings.ReleaseSeconds);
    }
  }
}

void VoiceBank::Sustain(bool down, const PlaySettings& settings) {
  sustainDown_ = down;
  if (down) return;
  for (Voice& voice : voices_) {
    if (voice.What == Stage::kSustained) Release(voice, settings.ReleaseSeconds);
  }
}

void VoiceBank::Reset() {
  for (Voice& voice : voices_) Free(voice);
  sustainDown_ = false;
}

int32_t VoiceBank::Sounding() const {
  return static_cast<int32_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) {
    return v.What != Stage::kFree;
  }));
}

void VoiceBank::Release(Voice& voice, double seconds) {
  // At least one frame, so a zero release still ends; 0.010 s at 48000 Hz is 480 frames, a fall of
  // about 0.00208 per frame.
  const double frames = std::max(1.0, seconds * hostRate_);
  const auto step = static_cast<float>(1.0 / frames);
  // A note already fading keeps the quicker of the two fades.
  if (voice.What == Stage::kReleasing && voice.FadeStep >= step) return;
  voice.What = Stage::kReleasing;
  voice.FadeStep = step;
}

void VoiceBank::Free(Voice& voice) {
  // Resetting to Voice{} makes the place free and clears Sound, so the sound is given back once.
  if (voice.Sound != nullptr) KeyBank::Release(voice.Sound);
  voice = Voice{};
}

// Turns the frames already copied into a source position; frame 100 at step 0.91875 gives index
// 91, fraction 0.875.
void VoiceBank::LeaveStraight(Voice& voice) const {
  voice.Straight = nullptr;
  if (voice.Fixed) {
    const int64_t at = voice.Frame * fixed_.Step();
    voice.Index = at / fixed_.Phases();
    voice.Phase = static_cast<int32_t>(at % fixed_.Phases());
    return;
  }
  const double at = static_cast<double>(voice.Frame) * voice.Step;
  const double whole = std::floor(at);
  voice.Index = static_cast<int64_t>(whole);
  voice.Fraction = at - whole;
}

void VoiceBank::Render(float* out, uint32_t frames) {
  // Cleared first because each voice adds into the buffer.
  std::fill(out, out + frames, 0.0F);
  for (Voice& voice : voices_) {
    if (voice.What != Stage::kFree) RenderVoice(voice, out, frames);
  }
}

void VoiceBank::RenderVoice(Voice& voice, float* out, uint32_t frames) {
  const std::vector<int16_t>& samples = voice.Sound->Data.Samples;
  const auto count = static_cast<int64_t>(samples.size());
  const int16_t* data = samples.data();
  for (uint32_t i = 0; i < frames; ++i) {
    const bool straight = voice.Frame < voice.StraightFrames;
    // Subtracting count rather than resetting to zero keeps how far a step overshot the end.
    if (!straight && voice.Index >= count) {
      if (voice.Once || count == 0) {
        Free(voice);
        return;
      }
      voice.Index -= count;
      voice.Repeating = true;
    }
    float value;
    if (straight) {
      value = voice.Straight[voice.Frame++];
      // The last copied frame hands the position to the kernel for the next one.
      if (voice.Frame == voice.StraightFrames) LeaveStraight(voice);
    } else if (voice.Exact) {
      value = static_cast<float>(data[voice.Index]) / kFullScale;
      ++voice.Index;
    } else if (voice.Fixed) {
      value = fixed_.Read(data, static_cast<int32_t>(count), !voice.Once, voice.Repeating,
                          voice.Index, voice.Phase);
      voice.Phase += fixed_.Step();
      // A step can exceed Phases, so the loop carries every whole sample.
      while (voice.Phase >= fixed_.Phases()) {
        voice.Phase -= fixed_.Phases();
        ++voice.Index;
      }
    } else {
      value = reader_.Read(data, static_cast<int32_t>(count), !voice.Once, voice.Repeating,
                           voice.Index, voice.Fraction, voice.Table);
      voice.Fraction += voice.Step;
      const double whole = std::floor(voice.Fraction);
      voice.Index += static_cast<int64_t>(whole);
      voice.Fraction -= whole;
    }
    // The fade falls after the read; reaching zero frees the voice before this frame is added.
    if (voice.What == Stage::kReleasing) {
      voice.Fade -= voice.FadeStep;
      if (voice.Fade <= 0.0F) {
        Free(voice);
        return;
      }
    }
    out[i] += value * voice.Gain * voice.Fade;
  }
}

}  // namespace murmitron::plugin
