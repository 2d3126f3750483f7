/*
 * Holds the fixed table of sound kinds with their acoustic bounds, and checks a rendered sound
 * against one of them. MeasureSound takes the analysis layer's description of 16-bit samples and
 * adds the share of spectral power below kLowBandHz. BoundsLeft then compares that Measured value
 * with a category's Bounds and returns one text per bound it falls outside, or the single entry
 * "silent" when nothing is audible. FindCategory looks a kind up by its name or short word,
 * ignoring case. The table is a constant array in static storage, so the spans and pointers handed
 * out stay valid for the whole run.
 */
#include "library/categories.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "analysis/decibels.h"
#include "analysis/spectrum.h"
#include "engine/sample_buffer.h"

namespace murmitron::library {
namespace {

// Used as a range's lower end where a measure has no real floor: since Contains tests value >=
// Low, every value from zero upward passes that side.
constexpr double kNone = 0.0;

// clang-format off
// Name, short word, distorted, then the bounds: audible length, attack and decay (seconds),
// centroid (Hz), flatness, low share, pitch rule, pitch (Hz).
constexpr std::array kCategories = {
  Category{"Kick", "Kick", false,
           {{0.08, 0.8}, {kNone, 0.02}, {0.05, 0.8}, {kNone, 300}, {kNone, 0.2}, {0.5, 1},
            PitchRule::kNotRising, std::nullopt}},
  Category{"Snare", "Snare", false,
           {{0.08, 0.6}, {kNone, 0.02}, {0.04, 0.6}, {1500, 8000}, {0.1, 1}, {kNone, 0.3},
            PitchRule::kAny, std::nullopt}},
  Category{"Clap", "Clap", false,
           {{0.1, 0.7}, {kNone, 0.06}, {0.05, 0.7}, {800, 6000}, {0.002, 1}, {kNone, 0.2},
            PitchRule::kUnpitched, std::nullopt}},
  Category{"Hi-hat", "Hi-hat", false,
           {{0.005, 0.6}, {kNone, 0.01}, {0.005, 0.6}, {5000, 20000}, {0.2, 1}, {kNone, 0.05},
            PitchRule::kUnpitched, std::nullopt}},
  Category{"Tom-Percussion", "Tom", false,
           {{0.1, 1.0}, {kNone, 0.02}, {0.05, 1.0}, {60, 1200}, {kNone, 0.2}, {kNone, 1},
            PitchRule::kNotRising, Range{60, 600}}},
  Category{"Bass", "Bass", false,
           {{0.3, 1.8}, {kNone, 0.1}, {0.1, 1.8}, {kNone, 1200}, {kNone, 0.2}, {0.2, 1},
            PitchRule::kSteady, Range{40, 140}}},
  Category{"Lead", "Lead", false,
           {{0.4, 2.0}, {kNone, 0.15}, {0.1, 2.0}, {300, 6000}, {kNone, 0.2}, {kNone, 0.3},
            PitchRule::kSteady, Range{180, 1200}}},
  Category{"Pad", "Pad", false,
           {{1.5, 5.0}, {0.25, 3.0}, {0.3, 4.5}, {150, 4000}, {kNone, 0.2}, {kNone, 1},
            PitchRule::kAny, std::nullopt}},
  Category{"Keys-Bell", "Keys", false,
           {{0.4, 3.5}, {kNone, 0.03}, {0.3, 3.5}, {200, 6000}, {kNone, 0.2}, {kNone, 0.5},
            PitchRule::kAny, std::nullopt}},
  Category{"Pluck", "Pluck", false,
           {{0.1, 1.2}, {kNone, 0.02}, {0.05, 1.2}, {100, 6000}, {kNone, 0.2}, {kNone, 1},
            PitchRule::kPitched, Range{80, 1000}}},
  Category{"Riser-Drop", "Riser", false,
           {{0.8, 3.5}, {kNone, 3.0}, {kNone, 3.5}, {100, 8000}, {kNone, 0.4}, {kNone, 1},
            PitchRule::kGliding, std::nullopt}},
  Category{"Texture-Drone", "Texture", false,
           {{1.5, 5.0}, {kNone, 2.0}, {0.5, 5.0}, {50, 6000}, {kNone, 1}, {kNone, 1},
            PitchRule::kAny, std::nullopt}},
  Category{"Coin-Pickup", "Coin", false,
           {{0.08, 0.7}, {kNone, 0.02}, {0.02, 0.7}, {600, 8000}, {kNone, 0.3}, {kNone, 0.1},
            PitchRule::kRising, Range{400, 3000}}},
  Category{"Laser-Shoot", "Laser", false,
           {{0.08, 0.7}, {kNone, 0.02}, {0.02, 0.7}, {300, 10000}, {kNone, 0.3}, {kNone, 0.3},
            PitchRule::kFalling, std::nullopt}},
  Category{"Explosion", "Explosion", true,
           {{0.5, 3.0}, {kNone, 0.2}, {0.3, 3.0}, {kNone, 3000}, {kNone, 1}, {kNone, 1},
            PitchRule::kAny, std::nullopt}},
  Category{"Power-up", "Power-up", false,
           {{0.3, 1.5}, {kNone, 0.05}, {0.05, 1.5}, {300, 10000}, {kNone, 0.3}, {kNone, 0.3},
            PitchRule::kRising, std::nullopt}},
  Category{"Hit-Hurt", "Hit", true,
           {{0.03, 0.4}, {kNone, 0.05}, {0.01, 0.4}, {200, 8000}, {kNone, 1}, {kNone, 0.8},
            PitchRule::kAny, std::nullopt}},
  Category{"Jump", "Jump", false,
           {{0.1, 0.6}, {kNone, 0.02}, {0.02, 0.6}, {200, 10000}, {kNone, 0.3}, {kNone, 0.6},
            PitchRule::kRising, std::nullopt}},
  Category{"Blip-Select", "Blip", false,
           {{0.02, 0.2}, {kNone, 0.01}, {kNone, 0.2}, {400, 10000}, {kNone, 0.3}, {kNone, 0.3},
            PitchRule::kAny, std::nullopt}},
};
// clang-format on

bool SameText(std::string_view a, std::string_view b) {
  // std::ranges::equal first compares the lengths, so "kick" matches "Kick" but "Kic" does not;
  // each char is cast to unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Called only for a value outside the range, so anything not below Low is reported as above High,
// NaN included. For example, decay 1.2 against {0.05, 0.8} gives "decay 1.2 s above 0.8", since
// %.3g drops trailing zeros and the unit carries its own leading space.
std::string Outside(const char* what, double value, const Range& range, const char* unit) {
  // snprintf cuts anything longer than 127 characters, which the short names and %.3g numbers stay
  // well within.
  char text[128];
  if (value < range.Low) {
    std::snprintf(text, sizeof text, "%s %.3g%s below %.3g", what, value, unit, range.Low);
  } else {
    std::snprintf(text, sizeof text, "%s %.3g%s above %.3g", what, value, unit, range.High);
  }
  return text;
}

void Check(std::vector<std::string>& left, const char* what, double value, const Range& range,
           const char* unit) {
  // Appends only on failure, so `left` stays empty when every bound holds.
  if (!range.Contains(value)) left.push_back(Outside(what, value, range, unit));
}

std::string_view PitchRuleName(PitchRule rule) {
  switch (rule) {
    case PitchRule::kAny:
      return "any pitch";
    case PitchRule::kPitched:
      return "a pitch";
    case PitchRule::kSteady:
      return "a steady pitch";
    case PitchRule::kRising:
      return "a rising pitch";
    case PitchRule::kFalling:
      return "a falling pitch";
    case PitchRule::kGliding:
      return "a gliding pitch";
    case PitchRule::kNotRising:
      return "no rising pitch";
    case PitchRule::kUnpitched:
      return "no pitch";
  }
  // Reached only by a value outside the listed enumerators, which gets an empty name.
  return "";
}

bool KeepsPitchRule(PitchRule rule, const std::optional<analysis::Fundamental>& pitch) {
  using analysis::Glide;
  // The three rules that accept a missing pitch are decided first; every rule after the `!pitch`
  // test demands a detected pitch.
  if (rule == PitchRule::kAny) return true;
  if (rule == PitchRule::kNotRising) return !pitch || pitch->Direction != Glide::kRising;
  if (rule == PitchRule::kUnpitched) return !pitch;
  if (!pitch) return false;
  switch (rule) {
    case PitchRule::kSteady:
      return pitch->Direction == Glide::kSteady;
    case PitchRule::kRising:
      return pitch->Direction == Glide::kRising;
    case PitchRule::kFalling:
      return pitch->Direction == Glide::kFalling;
    case PitchRule::kGliding:
      return pitch->Direction != Glide::kSteady;
    // Only kPitched arrives here: any glide will do once a pitch exists.
    default:
      return true;
  }
}

}  // namespace

std::span<const Category> Categories() { return kCategories; }

// Returns the first match in table order, or nullptr when nothing matches.
const Category* FindCategory(std::string_view name) {
  for (const Category& category : kCategories) {
    if (SameText(category.Name, name) || SameText(category.Short, name)) return &category;
  }
  return nullptr;
}

Measured MeasureSound(std::span<const int16_t> sound) {
  Measured measured;
  measured.Description = analysis::DescribeSound(sound);
  const analysis::Levels& level = measured.Description.Level;
  // A silent sound keeps its description but skips the spectrum, leaving LowShare at 0.
  if (level.AudibleSamples == 0) return measured;
  std::vector<float> scaled(sound.size());
  std::ranges::transform(sound, scaled.begin(),
                         [](int16_t s) { return static_cast<float>(s / analysis::kFullScale); });
  const analysis::Spectrum spectrum = analysis::AverageSpectrum(
      scaled, level.AudibleBegin, int64_t{level.AudibleBegin} + level.AudibleSamples);
  double low = 0.0, all = 0.0;
  // Bin 0 is skipped, so a DC offset adds nothing to either sum. A bin counts as low when k *
  // BinHz < 200: with BinHz 20, bins 1 to 9 count and bin 10 does not.
  for (size_t k = 1; k < spectrum.Db.size(); ++k) {
    const double power = analysis::DbToAmplitude(spectrum.Db[k]);
    // The amplitude read from each bin's dB value is squared, so the share is one of power.
    const double p2 = power * power;
    all += p2;
    if (static_cast<double>(k) * spectrum.BinHz < kLowBandHz) low += p2;
  }
  // A spectrum with no energy gives a share of 0 rather than a division by zero.
  measured.LowShare = all > 0 ? low / all : 0.0;
  return measured;
}

std::vector<std::string> BoundsLeft(const Category& category, const Measured& sound) {
  const Bounds& b = category.Limits;
  const analysis::SoundDescription& d = sound.Description;
  std::vector<std::string> left;
  // A silent sound returns this single entry and checks no bound.
  if (d.Level.AudibleSamples == 0) return {"silent"};
  Check(left, "audible length", d.AudibleSeconds, b.AudibleSeconds, " s");
  Check(left, "attack", d.Envelope.AttackSeconds, b.AttackSeconds, " s");
  Check(left, "decay", d.Envelope.DecaySeconds, b.DecaySeconds, " s");
  // A missing centroid or flatness is read as 0, which passes only ranges that start at kNone.
  Check(left, "centroid", d.Spectral.MeanCentroidHz.value_or(0), b.CentroidHz, " Hz");
  Check(left, "flatness", d.Spectral.MeanFlatness.value_or(0), b.Flatness, "");
  Check(left, "low share", sound.LowShare, b.LowShare, "");
  // The pitch range is checked only when the rule is kept and a pitch was found. For example, a
  // Tom with no pitch keeps kNotRising and skips its 60 to 600 Hz check; a Coin with no pitch gets
  // "wants a rising pitch, has none".
  if (!KeepsPitchRule(b.Pitch, d.Pitch)) {
    left.push_back("wants " + std::string(PitchRuleName(b.Pitch)) + ", has " +
                   (d.Pitch ? std::string(analysis::GlideName(d.Pitch->Direction)) : "none"));
  } else if (b.PitchHz && d.Pitch) {
    Check(left, "pitch", d.Pitch->Hz, *b.PitchHz, " Hz");
  }
  return left;
}

}  // namespace murmitron::library
