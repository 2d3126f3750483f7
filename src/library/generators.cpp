/*
 * Draws a fresh sound for each category. Each category has a recipe function that reads its ranges
 * through a Dice seeded by the caller and writes the result as a Patch of control changes.
 * kRecipes maps each category's name to its recipe. Generate resets the core to the start-up sound
 * with the default render seed, replays the Patch's actions, renders, and levels the peak. Every
 * value in a sound comes from the one Dice in call order, so adding, dropping or moving a draw in
 * a recipe changes what every later draw returns and so the sound an existing seed makes.
 */
#include "library/generators.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/mutation.h"
#include "core/settings_snapshot.h"
#include "core/sound_setup.h"
#include "engine/note_table.h"

namespace murmitron::library {
namespace {

constexpr int32_t kWhole = 256;  // an envelope's segments add up to this
// Each source's bit for the oscillators' modulation lists; a list joins several with |, as kEnv1 |
// kLfo1 does in Clap.
constexpr int32_t kEnv1 = SourceBit(kSourceEnv1);
constexpr int32_t kEnv2 = SourceBit(kSourceEnv2);
constexpr int32_t kEnv3 = SourceBit(kSourceEnv3);
constexpr int32_t kLfo1 = SourceBit(kSourceLfo1);
constexpr int32_t kSeq = SourceBit(kSourceSeq);
// The noise wave at this frequency, twice over, takes a new value at almost every sample: white.
constexpr int32_t kWhiteNoiseHz = 11000;
// A Relative of 2000 thousandths is twice the frequency: an octave up.
constexpr int32_t kDoubled = 2000;
constexpr int32_t kFull = 256;  // an oscillator's volume at its top

// The frequency of note key + 1 in the engine's table, used directly as an oscillator's Frequency.
int32_t KeyHz(int32_t key) { return NoteFrequency(key + 1); }

// An envelope that holds, then fades out to the end of the sound.
EnvelopeSetup Hold(int32_t attack, int32_t sustain, int32_t shape = 256) {
  // The fade takes what attack and sustain leave of kWhole, so the three segments fill the cycle:
  // Hold(0, 25) fades over 231 and Hold(10, 150) over 96.
  return {
      .Attack = attack, .Sustain = sustain, .FadeOut = kWhole - attack - sustain, .Shape = shape};
}
// A strike: at once at the top, then falling over `fade`, fast first when the shape is above 256.
EnvelopeSetup Strike(int32_t fade, int32_t shape) { return {.FadeOut = fade, .Shape = shape}; }
// A pitch sweep of `hz` over a base frequency, falling over `fade` (or rising over the whole
// sound).
EnvelopeSetup SweepDown(int32_t hz, int32_t fade, int32_t shape) {
  // The depth goes in as half of hz, rounded down by integer division: 280 sets an Amplitude of
  // 140, and 101 sets 50.
  return {.FadeOut = fade, .Amplitude = hz / 2, .Shape = shape};
}
EnvelopeSetup SweepUp(int32_t hz, int32_t shape) {
  // All of the cycle is attack and none is fade, so the pitch climbs across the whole sound with
  // no fall after it.
  return {.Attack = kWhole, .FadeOut = 0, .Amplitude = hz / 2, .Shape = shape};
}

// A body of 45..62 Hz pushed up by Env2 and falling back within 15..50 of 256 of the cycle, kept
// out of the filters; 13..26 steps is 13312..26624 samples at kLengthStep.
Patch Kick(Dice& d) {
  Patch p;
  p.Length(d.Between(13, 26));
  p.Envelope(1, Hold(0, d.Between(0, 25), d.Between(300, 400)));
  p.Envelope(2, SweepDown(d.Between(100, 280), d.Between(15, 50), d.Between(300, 450)));
  p.Oscillator(0, {.Frequency = d.Between(45, 62),
                   .Volume = kFull,
                   .Filtered = false,
                   .VolumeSources = kEnv1,
                   .FrequencySources = kEnv2});
  return p;
}

// Filtered noise under Env1 for the rattle, plus a tone of 160..240 Hz outside the filters, with
// its own shorter fade on Env2 and a small pitch drop on Env3; the tone is sine or triangle on a
// coin toss.
Patch Snare(Dice& d) {
  Patch p;
  p.Length(d.Between(8, 16));
  p.Envelope(1, Strike(d.Between(120, 220), d.Between(300, 420)));
  p.Envelope(2, Strike(d.Between(50, 110), d.Between(300, 420)));
  p.Envelope(3, SweepDown(d.Between(20, 80), d.Between(20, 60), 300));
  p.Oscillator(0, {.Wave = kWaveNoise,
                   .Frequency = d.Between(5000, 9000),
                   .Volume = kFull,
                   .VolumeSources = kEnv1});
  p.Oscillator(1, {.Wave = d.Chance(0.5) ? kWaveSin : kWaveTriangle,
                   .Frequency = d.Between(160, 240),
                   .Volume = d.Between(100, 200),
                   .Filtered = false,
                   .VolumeSources = kEnv2,
                   .FrequencySources = kEnv3});
  return p;
}

Patch Clap(Dice& d) {
  Patch p;
  p.Length(d.Between(10, 20));
  p.Envelope(1, Strike(d.Between(150, 230), d.Between(300, 380)));
  // The hand's flutter: the noise's level beats at twice the LFO's rate.
  p.Lfo(1, {.Frequency = 16 * d.Between(35, 60), .Amplitude = 4096});
  p.Oscillator(0, {.Wave = kWaveNoise,
                   .Frequency = d.Between(1500, 3500),
                   .Volume = kFull,
                   .VolumeSources = kEnv1 | kLfo1});
  p.LowPass(d.Between(100, 170));
  return p;
}

// Noise at kWhiteNoiseHz, doubled by Relative to 22000 Hz, through the moving-average high-pass
// with a window of only 1..3 samples.
Patch HiHat(Dice& d) {
  Patch p;
  p.Length(d.Between(3, 14));
  p.Envelope(1, Strike(d.Between(60, 200), d.Between(350, 480)));
  p.Oscillator(0, {.Wave = kWaveNoise,
                   .Frequency = kWhiteNoiseHz,
                   .Relative = kDoubled,
                   .Volume = kFull,
                   .VolumeSources = kEnv1});
  p.HighPass(d.Between(1, 3));
  return p;
}

// Built like Kick but higher, 70..300 Hz, with a shallower sweep; sine on about seven seeds in
// ten, triangle otherwise.
Patch Tom(Dice& d) {
  Patch p;
  p.Length(d.Between(10, 30));
  p.Envelope(1, Hold(0, d.Between(0, 20), d.Between(280, 380)));
  p.Envelope(2, SweepDown(d.Between(20, 80), d.Between(20, 60), 350));
  p.Oscillator(0, {.Wave = d.Chance(0.7) ? kWaveSin : kWaveTriangle,
                   .Frequency = d.Between(70, 300),
                   .Volume = kFull,
                   .Filtered = false,
                   .VolumeSources = kEnv1,
                   .FrequencySources = kEnv2});
  return p;
}

Patch Bass(Dice& d) {
  static constexpr WaveType kWaves[] = {kWaveSaw, kWaveSquare, kWaveDoubleSaw, kWaveTriangle};
  Patch p;
  p.Length(d.Between(18, 50));
  // One key drawn once feeds both oscillators, so the drawn wave and the sine under it play the
  // same frequency; only oscillator 0 passes the low-pass.
  const int32_t hz = KeyHz(d.Between(31, 45));
  p.Envelope(1, Hold(d.Between(0, 6), d.Between(60, 150)));
  p.Oscillator(0, {.Wave = d.Pick(kWaves), .Frequency = hz, .Volume = 200, .VolumeSources = kEnv1});
  p.Oscillator(
      1,
      {.Frequency = hz, .Volume = d.Between(100, 180), .Filtered = false, .VolumeSources = kEnv1});
  p.LowPass(d.Between(30, 80));
  return p;
}

Patch Lead(Dice& d) {
  static constexpr WaveType kWaves[] = {kWaveSaw, kWaveSquare, kWaveDoubleSaw};
  Patch p;
  p.Length(d.Between(26, 60));
  // Keys 58..79 sit above Bass's 31..45; oscillator 0 keeps OscillatorSetup's default Volume of
  // 128.
  const int32_t hz = KeyHz(d.Between(58, 79));
  const WaveType wave = d.Pick(kWaves);
  p.Envelope(1, Hold(d.Between(2, 10), d.Between(120, 180)));
  p.Oscillator(0, {.Wave = wave, .Frequency = hz, .VolumeSources = kEnv1});
  // An octave above, quieter: two voices that do not beat.
  p.Oscillator(1, {.Wave = wave,
                   .Frequency = hz,
                   .Relative = kDoubled,
                   .Volume = d.Between(40, 90),
                   .VolumeSources = kEnv1});
  p.LowPass(d.Between(120, 220));
  return p;
}

Patch Pad(Dice& d) {
  static constexpr WaveType kWaves[] = {kWaveSaw, kWaveTriangle, kWaveSquare};
  // Three copies of one wave at 0.996, 1.000 and 1.005 times the key: at 440 Hz about 438.2, 440
  // and 442.2 Hz, so the copies drift slowly against each other.
  static constexpr int32_t kDetune[] = {996, 1000, 1005};
  Patch p;
  p.Length(d.Between(90, 170));
  const int32_t hz = KeyHz(d.Between(45, 69));
  const int32_t attack = d.Between(50, 100);
  p.Envelope(1, {.Attack = attack, .Sustain = d.Between(60, 100), .FadeOut = d.Between(50, 90)});
  const WaveType wave = d.Pick(kWaves);
  for (int32_t n = 0; n < 3; ++n) {
    p.Oscillator(n, {.Wave = wave,
                     .Frequency = hz,
                     .Relative = kDetune[n],
                     .Volume = 90,
                     .VolumeSources = kEnv1});
  }
  p.LowPass(d.Between(60, 140));
  // Reverb on about half the seeds; this Chance is the last draw of a Pad, so it changes none of
  // the values drawn before it.
  if (d.Chance(0.5)) p.Reverb(d.Between(400, 1200), d.Between(100, 400));
  return p;
}

Patch Keys(Dice& d) {
  // Overtones at 2, 2.756, 3 or 3.5 times the key, on Env2, whose fade of 60..160 is shorter than
  // the body's 200..256.
  static constexpr int32_t kPartials[] = {2000, 2756, 3000, 3500};
  Patch p;
  p.Length(d.Between(40, 110));
  const int32_t hz = KeyHz(d.Between(60, 84));
  p.Envelope(1, Strike(d.Between(200, 256), d.Between(300, 400)));
  p.Envelope(2, Strike(d.Between(60, 160), d.Between(300, 450)));
  p.Oscillator(0, {.Frequency = hz, .Volume = kFull, .Filtered = false, .VolumeSources = kEnv1});
  p.Oscillator(1, {.Frequency = hz,
                   .Relative = d.Pick(kPartials),
                   .Volume = d.Between(40, 120),
                   .Filtered = false,
                   .VolumeSources = kEnv2});
  return p;
}

Patch Pluck(Dice& d) {
  static constexpr WaveType kWaves[] = {kWaveSaw, kWaveSquare, kWaveTriangle};
  Patch p;
  p.Length(d.Between(12, 35));
  p.Envelope(1, Strike(d.Between(120, 230), d.Between(330, 450)));
  p.Oscillator(0, {.Wave = d.Pick(kWaves),
                   .Frequency = KeyHz(d.Between(45, 81)),
                   .Volume = 200,
                   .VolumeSources = kEnv1});
  p.LowPass(d.Between(80, 180));
  return p;
}

Patch Riser(Dice& d) {
  static constexpr WaveType kWaves[] = {kWaveSaw, kWaveSquare, kWaveTriangle, kWaveSin};
  Patch p;
  p.Length(d.Between(45, 130));
  const bool rising = d.Chance(0.5);
  const int32_t sweep = d.Between(400, 1200);
  // Rising: the level climbs over 150..230 of 256 and fades over the rest while Env2 lifts the
  // pitch all cycle. Falling: level and pitch both fade from the top over the whole cycle. The
  // coin toss comes before both branches, and every draw after it depends on the branch taken.
  if (rising) {
    p.Envelope(1, Hold(d.Between(150, 230), 0));
    p.Envelope(2, SweepUp(sweep, d.Between(200, 300)));
  } else {
    p.Envelope(1, Strike(kWhole, d.Between(200, 300)));
    p.Envelope(2, SweepDown(sweep, kWhole, d.Between(200, 300)));
  }
  p.Oscillator(0, {.Wave = d.Pick(kWaves),
                   .Frequency = d.Between(100, 300),
                   .Volume = 200,
                   .VolumeSources = kEnv1,
                   .FrequencySources = kEnv2});
  p.LowPass(d.Between(140, 230));
  return p;
}

Patch Texture(Dice& d) {
  static constexpr WaveType kWaves[] = {kWaveSaw, kWaveTriangle, kWaveAbsSin, kWaveSquare};
  Patch p;
  p.Length(d.Between(90, 170));
  p.Envelope(1, Hold(d.Between(20, 80), d.Between(100, 150)));
  // A slow drift of the tone's shape.
  p.Lfo(1, {.Frequency = d.Between(2, 16), .Amplitude = d.Between(30, 80)});
  p.Oscillator(0, {.Wave = d.Pick(kWaves),
                   .Frequency = KeyHz(d.Between(33, 57)),
                   .Volume = 150,
                   .VolumeSources = kEnv1,
                   .ShapeSources = kLfo1});
  // Quiet noise of 200..2000 Hz under the tone, on the same envelope, so both fade together.
  p.Oscillator(1, {.Wave = kWaveNoise,
                   .Frequency = d.Between(200, 2000),
                   .Volume = d.Between(20, 80),
                   .VolumeSources = kEnv1});
  p.LowPass(d.Between(40, 120));
  if (d.Chance(0.5)) p.Reverb(d.Between(400, 1200), d.Between(200, 600));
  return p;
}

Patch Coin(Dice& d) {
  static constexpr WaveType kWaves[] = {kWaveSquare, kWaveSin, kWaveTriangle};
  static constexpr int32_t kSteps[] = {5, 7, 12};
  Patch p;
  p.Length(d.Between(6, 16));
  const int32_t first = d.Between(52, 61);
  // The first note is item 52..61 and the second 5, 7 or 12 items above it.
  const std::array<int32_t, 2> notes = {first, first + d.Pick(kSteps)};
  p.Steps(notes);
  p.Envelope(1, Hold(0, d.Between(60, 140)));
  // The sequencer's pitch is twice the note's: at four times the note, with no frequency of its
  // own, the oscillator plays two octaves up.
  p.Oscillator(0, {.Wave = d.Pick(kWaves),
                   .Frequency = 0,
                   .Relative = kDoubled,
                   .Volume = 200,
                   .VolumeSources = kEnv1,
                   .FrequencySources = kSeq});
  return p;
}

Patch Laser(Dice& d) {
  // A saw's aliasing blurs a fast sweep's pitch.
  static constexpr WaveType kWaves[] = {kWaveSquare, kWaveSin, kWaveTriangle};
  Patch p;
  p.Length(d.Between(8, 20));
  p.Envelope(1, Hold(0, d.Between(0, 60), d.Between(256, 350)));
  // A sweep of 400..1000 goes in as an Amplitude of 200..500 and falls over 200..256 of the cycle:
  // most or all of the sound.
  p.Envelope(2, SweepDown(d.Between(400, 1000), d.Between(200, 256), d.Between(240, 300)));
  p.Oscillator(0, {.Wave = d.Pick(kWaves),
                   .Frequency = d.Between(200, 600),
                   .Volume = 200,
                   .VolumeSources = kEnv1,
                   .FrequencySources = kEnv2});
  return p;
}

Patch Explosion(Dice& d) {
  Patch p;
  p.Length(d.Between(35, 100));
  p.Envelope(1, Strike(d.Between(200, 256), d.Between(330, 450)));
  p.Envelope(2, SweepDown(d.Between(40, 120), d.Between(60, 160), 350));
  p.Oscillator(0, {.Wave = kWaveNoise,
                   .Frequency = d.Between(300, 1500),
                   .Volume = kFull,
                   .VolumeSources = kEnv1});
  p.Oscillator(1, {.Frequency = d.Between(40, 60),
                   .Volume = d.Between(100, 200),
                   .Filtered = false,
                   .VolumeSources = kEnv1,
                   .FrequencySources = kEnv2});
  p.LowPass(d.Between(40, 100));
  // The gain is drawn only on seeds that pass the coin toss, after every other draw of the recipe.
  if (d.Chance(0.5)) p.WrapOverdrive(d.Between(36, 56));
  return p;
}

Patch PowerUp(Dice& d) {
  static constexpr WaveType kWaves[] = {kWaveSquare, kWaveTriangle, kWaveSaw};
  Patch p;
  p.Length(d.Between(16, 45));
  p.Envelope(1, Hold(0, d.Between(150, 220)));
  p.Envelope(2, SweepUp(d.Between(300, 1000), d.Between(200, 300)));
  // A fast warble on the way up.
  p.Lfo(1, {.Frequency = 16 * d.Between(8, 20), .Amplitude = d.Between(20, 80)});
  // Env2's climb and the LFO's warble both move the pitch, joined by |; the LFO at 16 * (8..20)
  // sixteenths of a hertz is 8..20 Hz.
  p.Oscillator(0, {.Wave = d.Pick(kWaves),
                   .Frequency = d.Between(200, 500),
                   .Volume = 200,
                   .VolumeSources = kEnv1,
                   .FrequencySources = kEnv2 | kLfo1});
  return p;
}

Patch Hit(Dice& d) {
  static constexpr WaveType kWaves[] = {kWaveSquare, kWaveSaw};
  Patch p;
  p.Length(d.Between(3, 10));
  p.Envelope(1, Strike(d.Between(150, 256), d.Between(300, 420)));
  p.Envelope(2, SweepDown(d.Between(100, 400), d.Between(100, 200), 300));
  p.Oscillator(0, {.Wave = d.Pick(kWaves),
                   .Frequency = d.Between(100, 300),
                   .Volume = 200,
                   .VolumeSources = kEnv1,
                   .FrequencySources = kEnv2});
  p.Oscillator(1, {.Wave = kWaveNoise,
                   .Frequency = d.Between(2000, 8000),
                   .Volume = d.Between(60, 160),
                   .VolumeSources = kEnv1});
  if (d.Chance(0.5)) p.WrapOverdrive(d.Between(36, 64));
  return p;
}

Patch Jump(Dice& d) {
  static constexpr WaveType kWaves[] = {kWaveSquare, kWaveTriangle, kWaveSin};
  Patch p;
  p.Length(d.Between(8, 20));
  p.Envelope(1, Hold(0, d.Between(60, 140)));
  p.Envelope(2, SweepUp(d.Between(200, 800), d.Between(150, 256)));
  p.Oscillator(0, {.Wave = d.Pick(kWaves),
                   .Frequency = d.Between(150, 400),
                   .Volume = 200,
                   .VolumeSources = kEnv1,
                   .FrequencySources = kEnv2});
  return p;
}

// The shortest sounds here: 1..6 steps, 1024..6144 samples.
Patch Blip(Dice& d) {
  static constexpr WaveType kWaves[] = {kWaveSquare, kWaveSin, kWaveTriangle};
  Patch p;
  p.Length(d.Between(1, 6));
  p.Envelope(1, Hold(0, d.Between(30, 150)));
  p.Oscillator(0, {.Wave = d.Pick(kWaves),
                   .Frequency = d.Between(600, 2000),
                   .Volume = 200,
                   .VolumeSources = kEnv1});
  return p;
}

// Category must equal a Category's Name byte for byte, case included, as Recipe compares them.
struct RecipeRow {
  std::string_view Category;
  Patch (*Draw)(Dice&);
};
// Recipe takes the first row whose name matches, so each name must appear only once for its recipe
// to be the one used.
constexpr RecipeRow kRecipes[] = {
    {"Kick", Kick},           {"Snare", Snare},
    {"Clap", Clap},           {"Hi-hat", HiHat},
    {"Tom-Percussion", Tom},  {"Bass", Bass},
    {"Lead", Lead},           {"Pad", Pad},
    {"Keys-Bell", Keys},      {"Pluck", Pluck},
    {"Riser-Drop", Riser},    {"Texture-Drone", Texture},
    {"Coin-Pickup", Coin},    {"Laser-Shoot", Laser},
    {"Explosion", Explosion}, {"Power-up", PowerUp},
    {"Hit-Hurt", Hit},        {"Jump", Jump},
    {"Blip-Select", Blip},
};

}  // namespace

// The span is worked out in 64 bits so the widest range fits: Between(INT32_MIN, INT32_MAX) is
// 2^32 values, more than int32_t holds. The raw output modulo the span is the offset from low:
// Between(13, 26) takes output % 14, 0..13, and returns 13..26.
int32_t Dice::Between(int32_t low, int32_t high) {
  const auto span = static_cast<uint64_t>(int64_t{high} - low + 1);
  return static_cast<int32_t>(low + static_cast<int64_t>(engine_() % span));
}

// The top 53 bits of the output, times 2^-53, give a double in [0, 1) with no bit lost, since a
// double holds 53 significant bits. Chance(0) is never true and Chance(1) always; Chance(0.5) is
// true exactly when the output's top bit is 0.
bool Dice::Chance(double probability) {
  constexpr double kUnit = 0x1p-53;
  return static_cast<double>(engine_() >> 11) * kUnit < probability;
}

// A fresh Dice for each call, so one seed gives the same Patch every time. A category with no row
// gets an empty Patch, which leaves the start-up sound unchanged.
Patch Recipe(const Category& category, uint64_t seed) {
  Dice dice(seed);
  for (const RecipeRow& row : kRecipes) {
    if (row.Category == category.Name) return row.Draw(dice);
  }
  return {};
}

void Generate(MurmitronCore& core, const Category& category, uint64_t seed) {
  // NewPreset comes first so that the settings captured next are the start-up sound's.
  core.NewPreset();
  // The start-up sound again with the shared generator where a fresh program has it, so that the
  // noise of the sound depends on the seed alone.
  SettingsSnapshot start = core.CaptureSettings();
  start.Seed = RenderSeed{};
  // Restored before the actions run, so every change and the render that follows start from the
  // default render seed.
  core.RestoreSettings(start);
  PerformActionsThenRender(core, Recipe(category, seed).Actions());
  // Levelled after the render, so the peak measured is the generated sound's.
  LevelLikeBefore(core, SoundLevel{.Peak = kGeneratedPeak, .Count = 1});
}

}  // namespace murmitron::library
