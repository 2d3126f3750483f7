#include "library/factory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "library/generators.h"

namespace murmitron::library {
namespace {

using Nouns = std::array<std::string_view, kFactoryPresetsPerCategory>;

struct CategoryNouns {
  std::string_view Category;
  Nouns Words;
};

// What each preset is called after its measured character; in the categories' order.
constexpr CategoryNouns kNouns[] = {
    {"Kick", {"808", "Punch", "Thump", "Boom", "Knock", "Sub", "Club", "Stomp"}},
    {"Snare", {"Crack", "Snap", "Smack", "Body", "Rattle", "Pop", "Whip", "Slap"}},
    {"Clap", {"Flutter", "Slap", "Flam", "Burst", "Hands", "Spread", "Cluster", "Crowd"}},
    {"Hi-hat", {"Tick", "Chick", "Sizzle", "Shaker", "Hiss", "Spray", "Air", "Tsst"}},
    {"Tom-Percussion", {"Floor", "Rack", "Conga", "Bongo", "Log", "Wood", "Drop", "Pulse"}},
    {"Bass", {"Sub", "Growl", "Rubber", "Round", "Fat", "Foundation", "Pulse", "Low End"}},
    {"Lead", {"Solo", "Line", "Buzz", "Cry", "Hook", "Beam", "Ribbon", "Voice"}},
    {"Pad", {"Glass Choir", "Cloud", "Haze", "Dawn", "Velvet", "Ocean", "Halo", "Drift"}},
    {"Keys-Bell", {"Chime", "Glass", "Toy Piano", "Music Box", "Bell", "Tine", "Glock", "Temple"}},
    {"Pluck", {"Pick", "String", "Drip", "Pizz", "Harp", "Kalimba", "Dot", "Pop"}},
    {"Riser-Drop", {"Sweep", "Wave", "Tide", "Rush", "Swell", "Siren", "Slide", "Arc"}},
    {"Texture-Drone", {"Hum", "Drone", "Wind", "Engine", "Static", "Choir", "Cave", "Machine"}},
    {"Coin-Pickup", {"Double", "Pickup", "Gem", "Ring", "Bonus", "Collect", "Ding", "Sparkle"}},
    {"Laser-Shoot", {"Zap", "Pew", "Blaster", "Beam", "Ray", "Phaser", "Shot", "Bolt"}},
    {"Explosion", {"Blast", "Boom", "Rumble", "Crash", "Burst", "Detonation", "Debris", "Thunder"}},
    {"Power-up", {"Level Up", "Charge", "Boost", "Heal", "Shield", "Grow", "Magic", "Bonus"}},
    {"Hit-Hurt", {"Punch", "Ouch", "Thud", "Smack", "Crunch", "Bump", "Damage", "Knock"}},
    {"Jump", {"Hop", "Spring", "Bounce", "Leap", "Boing", "Skip", "Vault", "Flip"}},
    {"Blip-Select", {"Select", "Menu", "Cursor", "Confirm", "Tick", "Beep", "Click", "Ping"}},
};

// Each preset's seeds are searched from its own start, far from the others'.
constexpr uint64_t kSeedsPerPreset = 1000;
// A seed whose sound leaves the bounds is passed over; this many at most.
constexpr int32_t kSeedTries = 100;
// A character this many standard deviations from the category's presets' mean is worth a word.
constexpr double kMarked = 0.8;
// The lowest value a character's logarithm is taken of.
constexpr double kFloor = 0.001;

// What a preset's adjective may speak of, each read on a log scale: how bright it is, how long it
// sounds and, when pitched, how high.
struct Trait {
  std::string_view Low, High;
  std::optional<double> (*Read)(const Measured&);
};
constexpr Trait kTraits[] = {
    {"Dark", "Bright", [](const Measured& m) { return m.Description.Spectral.MeanCentroidHz; }},
    {"Short", "Long",
     [](const Measured& m) { return std::optional<double>(m.Description.AudibleSeconds); }},
    {"Deep", "High",
     [](const Measured& m) {
       return m.Description.Pitch ? std::optional<double>(m.Description.Pitch->Hz) : std::nullopt;
     }},
};

// The words for the presets of one category: each preset's most marked character among its
// siblings (its direction, for a sweep), or "Classic" when none stands out.
std::vector<std::string_view> Adjectives(const Category& category,
                                         const std::vector<Measured>& presets) {
  std::vector<std::string_view> words(presets.size(), "Classic");
  std::vector<double> marked(presets.size(), kMarked);
  for (const Trait& trait : kTraits) {
    std::vector<std::optional<double>> values;
    double sum = 0.0, squares = 0.0;
    int32_t count = 0;
    for (const Measured& preset : presets) {
      const std::optional<double> value = trait.Read(preset);
      values.push_back(value ? std::optional(std::log(std::max(*value, kFloor))) : std::nullopt);
      if (!values.back()) continue;
      sum += *values.back();
      squares += *values.back() * *values.back();
      ++count;
    }
    if (count < 2) continue;
    const double mean = sum / count;
    const double spread = std::sqrt(std::max(squares / count - mean * mean, 0.0));
    if (spread <= 0.0) continue;
    for (size_t k = 0; k < presets.size(); ++k) {
      if (!values[k]) continue;
      const double z = (*values[k] - mean) / spread;
      if (std::abs(z) < marked[k]) continue;
      marked[k] = std::abs(z);
      words[k] = z < 0 ? trait.Low : trait.High;
    }
  }
  for (size_t k = 0; k < presets.size(); ++k) {
    const auto& pitch = presets[k].Description.Pitch;
    if (category.Limits.Pitch == PitchRule::kGliding && pitch) {
      words[k] = pitch->Direction == analysis::Glide::kRising ? "Rising" : "Falling";
    }
  }
  return words;
}

Measured MeasureSoundOf(const MurmitronCore& core) {
  return MeasureSound({core.Sound().Samples, static_cast<size_t>(core.Sound().Count)});
}

// A preset's noise renders differently each time it is opened: its bounds are kept with this much
// room on either side, as a share of each limit.
constexpr double kRoom = 0.05;

Range WithRoom(const Range& range) { return {range.Low * (1 + kRoom), range.High * (1 - kRoom)}; }

Category WithRoom(const Category& category) {
  Category narrower = category;
  Bounds& b = narrower.Limits;
  for (Range* range : {&b.AudibleSeconds, &b.AttackSeconds, &b.DecaySeconds, &b.CentroidHz,
                       &b.Flatness, &b.LowShare}) {
    *range = WithRoom(*range);
  }
  if (b.PitchHz) b.PitchHz = WithRoom(*b.PitchHz);
  return narrower;
}

bool Keeps(const Category& category, const MurmitronCore& core, const Measured& sound) {
  return BoundsLeft(WithRoom(category), sound).empty() &&
         (category.Distorted || core.ControlValue(ParamId::PeakCheckButton) == 0);
}

// Whether the generated sound keeps its bounds, and keeps them rendered again with other noise,
// as the preset renders when it is opened after other sounds.
bool KeepsWhenOpened(const Category& category, MurmitronCore& core, const Measured& sound) {
  if (!Keeps(category, core, sound)) return false;
  core.RenderAll();
  return Keeps(category, core, MeasureSoundOf(core));
}

}  // namespace

void BuildFactory(MurmitronCore& core, const std::function<void(const FactoryPreset&)>& take) {
  const std::span<const Category> categories = Categories();
  for (size_t c = 0; c < categories.size(); ++c) {
    const Category& category = categories[c];
    std::vector<uint64_t> seeds;
    std::vector<Measured> measured;
    for (size_t k = 0; k < kFactoryPresetsPerCategory; ++k) {
      const uint64_t start = (c * kFactoryPresetsPerCategory + k) * kSeedsPerPreset;
      for (int32_t tries = 0; tries < kSeedTries; ++tries) {
        const uint64_t seed = start + static_cast<uint64_t>(tries);
        Generate(core, category, seed);
        Measured sound = MeasureSoundOf(core);
        if (KeepsWhenOpened(category, core, sound) || tries + 1 == kSeedTries) {
          seeds.push_back(seed);
          measured.push_back(std::move(sound));
          break;
        }
      }
    }
    const std::vector<std::string_view> adjectives = Adjectives(category, measured);
    for (size_t k = 0; k < kFactoryPresetsPerCategory; ++k) {
      Generate(core, category, seeds[k]);
      take(FactoryPreset{&category,
                         std::string(category.Short) + " - " + std::string(adjectives[k]) + " " +
                             std::string(kNouns[c].Words[k]),
                         seeds[k]});
    }
  }
}

std::string FactoryFile(const FactoryPreset& preset) {
  return std::string(preset.Kind->Name) + "/" + preset.Name + ".mrp";
}

}  // namespace murmitron::library
