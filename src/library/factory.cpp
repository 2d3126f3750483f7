#include "library/factory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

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
// A character nearer the middle of its category's range than this is not worth a word.
constexpr double kMarked = 0.2;
// The lowest frequency a position within a range of frequencies is read from.
constexpr double kLowestHz = 30.0;

// Where a value lies in a range, 0 at its low end and 1 at its high end; on a log scale.
double Position(double value, const Range& range, double floor) {
  const double low = std::log(std::max(range.Low, floor));
  const double high = std::log(range.High);
  return std::clamp((std::log(std::max(value, floor)) - low) / (high - low), 0.0, 1.0);
}

struct Trait {
  double Position;
  std::string_view Low, High;
};

// The word for the sound's most marked character within its category: its pitch, brightness
// or length; its direction for a sweep.
std::string_view Adjective(const Category& category, const Measured& sound) {
  const analysis::SoundDescription& d = sound.Description;
  if (category.Limits.Pitch == PitchRule::kGliding && d.Pitch) {
    return d.Pitch->Direction == analysis::Glide::kRising ? "Rising" : "Falling";
  }
  constexpr double kShortest = 0.01;
  std::vector<Trait> traits = {
      {Position(d.Spectral.MeanCentroidHz.value_or(kLowestHz), category.Limits.CentroidHz,
                kLowestHz),
       "Dark", "Bright"},
      {Position(d.AudibleSeconds, category.Limits.AudibleSeconds, kShortest), "Short", "Long"}};
  if (category.Limits.PitchHz && d.Pitch) {
    traits.push_back({Position(d.Pitch->Hz, *category.Limits.PitchHz, kLowestHz), "Deep", "High"});
  }
  const Trait& most = *std::ranges::max_element(traits, {}, [](const Trait& t) {
    return std::abs(t.Position - 0.5);
  });
  if (std::abs(most.Position - 0.5) < kMarked) return "Classic";
  return most.Position < 0.5 ? most.Low : most.High;
}

bool Keeps(const Category& category, const MurmitronCore& core, const Measured& sound) {
  return BoundsLeft(category, sound).empty() &&
         (category.Distorted || !core.Store().Checked(ParamId::PeakCheckButton));
}

}  // namespace

void BuildFactory(MurmitronCore& core, const std::function<void(const FactoryPreset&)>& take) {
  const std::span<const Category> categories = Categories();
  for (size_t c = 0; c < categories.size(); ++c) {
    const Category& category = categories[c];
    for (size_t k = 0; k < kFactoryPresetsPerCategory; ++k) {
      const uint64_t start = (c * kFactoryPresetsPerCategory + k) * kSeedsPerPreset;
      uint64_t seed = start;
      Measured measured;
      for (int32_t tries = 0; tries < kSeedTries; ++tries) {
        seed = start + static_cast<uint64_t>(tries);
        Generate(core, category, seed);
        const SampleBuffer& s = core.Sound();
        measured = MeasureSound({s.Samples, static_cast<size_t>(s.Count)});
        if (Keeps(category, core, measured)) break;
      }
      const std::string name = std::string(category.Short) + " - " +
                               std::string(Adjective(category, measured)) + " " +
                               std::string(kNouns[c].Words[k]);
      take(FactoryPreset{&category, name, seed});
    }
  }
}

std::string FactoryFile(const FactoryPreset& preset) {
  return std::string(preset.Kind->Name) + "/" + preset.Name + ".mrp";
}

}  // namespace murmitron::library
