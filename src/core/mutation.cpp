#include "core/mutation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "core/core_inside.h"
#include "engine/note_table.h"

namespace murmitron {
namespace {

struct Strength {
  double Spread;       // a bar moves by about this part of its range
  double Probability;  // that a choice changes
};
constexpr Strength kStrengths[] = {{0.02, 0.05}, {0.06, 0.12}, {0.15, 0.3}};
// How far a list's choice moves at most (a note list's pitch moves by its own reach).
constexpr int32_t kListStep = 1;

// The length's source decides whether there is a sound at all: no variation changes it.
bool Varies(ParamId id) {
  const ParamKind kind = Info(id).Kind;
  return RoleOf(id) == ParamRole::kSound && id != ParamId::SampleLengthComboBox &&
         kind != ParamKind::kMenuMark && kind != ParamKind::kProgressBar;
}

int32_t Uniform(MutationDice& dice, int32_t low, int32_t high) {
  return std::uniform_int_distribution<int32_t>(low, high)(dice);
}
bool Chance(MutationDice& dice, double probability) {
  return std::uniform_real_distribution<double>(0.0, 1.0)(dice) < probability;
}
double Gauss(MutationDice& dice) { return std::normal_distribution<double>(0.0, 1.0)(dice); }

// The radio buttons of a group, in the table's order.
std::vector<ParamId> GroupMembers(ParamGroup group) {
  std::vector<ParamId> members;
  for (int32_t i = 0; i < kParamCount; ++i) {
    if (kParamInfo[i].Group == group) members.push_back(static_cast<ParamId>(i));
  }
  return members;
}

int32_t ClampToRange(ParamId id, int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, Info(id).Min, Info(id).Max));
}

// How a control holds a pitch, if it does.
enum class PitchKind { kNone, kHertz, kRatio, kNote };
PitchKind PitchOf(ParamId id) {
  if (id == ParamId::SineGeneratorFrequencyBar) return PitchKind::kHertz;
  if (id == ParamId::SineGeneratorRelativeFrequencyBar) return PitchKind::kRatio;
  if (Info(id).Group == ParamGroup::kItemsNotes) return PitchKind::kNote;
  return PitchKind::kNone;
}

constexpr double kCentsPerOctave = 1200;
constexpr int32_t kCentsPerSemitone = 100;
constexpr int32_t kRestItem = 0;  // a note list's "---"

bool IsOscillatorSwitch(ParamId id) {
  return Index(id) >= Index(ParamId::Oscillator1CheckBox) &&
         Index(id) <= Index(ParamId::Oscillator10CheckBox);
}

// A pitch held as a number proportional to its frequency, moved by `cents`: the nearest whole
// value that stays within `reach` cents of the old one, never 0 from a value above 0.
int32_t MovePitch(ParamId id, int32_t now, double cents, double reach) {
  if (now <= 0) return now;
  const double lowest = std::ceil(now * std::exp2(-reach / kCentsPerOctave));
  const double highest = std::floor(now * std::exp2(reach / kCentsPerOctave));
  const double moved = std::round(now * std::exp2(cents / kCentsPerOctave));
  const double kept = std::clamp(moved, std::max(lowest, 1.0), highest);
  return ClampToRange(id, std::max<int64_t>(1, static_cast<int64_t>(kept)));
}

// A variation whose level cannot be brought back (made far quieter than the gains at the end can
// make up, or clipping) is drawn again from the same start, this many times at most.
constexpr int32_t kDraws = 8;

// Runs the curve's change, then applies a value to every control of the page, each radio group
// once, then the finish; renders and brings the output level back to the level before. A draw
// whose level cannot be brought back is drawn again.
template <typename Choose>
Variation VaryControls(MurmitronCore& core, const PageSettings& page,
                       const std::function<void()>& curve, Choose choose,
                       const std::function<void()>& finish = {}) {
  ParameterStore& store = core.Store();
  const SoundLevel before = MeasureLevel(core.Sound());
  std::array<int32_t, kParamCount> was{};
  for (int32_t i = 0; i < kParamCount; ++i) was[i] = store.Get(static_cast<ParamId>(i));
  const SettingsSnapshot start = core.CaptureSettings();
  for (int32_t draw = 0; draw < kDraws; ++draw) {
    if (draw > 0) core.RestoreSettings(start);
    if (page.Curve) curve();
    {
      RenderSuppressor suppress(store);
      std::vector<ParamGroup> groupsDone;
      for (ParamId id : page.Controls) {
        if (!Varies(id)) continue;
        if (Info(id).Kind == ParamKind::kRadioButton) {
          const ParamGroup group = Info(id).Group;
          if (std::ranges::find(groupsDone, group) != groupsDone.end()) continue;
          groupsDone.push_back(group);
          const std::vector<ParamId> members = GroupMembers(group);
          const std::optional<int32_t> pick = choose(id, static_cast<int32_t>(members.size()));
          if (pick) store.UserSet(members[*pick], 1);
          continue;
        }
        if (const std::optional<int32_t> value = choose(id, 0)) store.UserSet(id, *value);
      }
      if (finish) finish();
    }
    CoreInside::Render(core, /*oscillatorsChanged=*/true);
    if (LevelLikeBefore(core, before)) break;
  }
  Variation variation;
  variation.CurveChanged = page.Curve.has_value();
  for (int32_t i = 0; i < kParamCount; ++i) {
    if (store.Get(static_cast<ParamId>(i)) != was[i]) {
      variation.Changed.push_back(static_cast<ParamId>(i));
    }
  }
  return variation;
}

int32_t ClampToItems(ParamId id, int64_t value) {
  const auto items = static_cast<int64_t>(GroupItems(Info(id).Group).size());
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, items - 1));
}

constexpr int32_t kModulationItems = 10;
constexpr int32_t kLowestRandomKey = 36;
constexpr int32_t kHighestRandomKey = 96;

}  // namespace

PageSettings AllSoundSettings() {
  PageSettings all;
  for (int32_t i = 0; i < kParamCount; ++i) all.Controls.push_back(static_cast<ParamId>(i));
  return all;
}

SoundLevel MeasureLevel(const SampleBuffer& sound) {
  SoundLevel level;
  level.Count = sound.Count;
  for (int32_t i = 0; i < sound.Count; ++i) {
    const int32_t magnitude = std::abs(int32_t{sound.Samples[i]});
    level.Peak = std::max(level.Peak, magnitude);
    if (magnitude >= kSampleMax) ++level.FullScale;
  }
  return level;
}

bool LevelLikeBefore(MurmitronCore& core, const SoundLevel& before) {
  // The two gains at the end of the render: the post-overdrive in sixteenths (1 to 16), then the
  // main volume in 256ths (0 to 1). Attenuation goes to the main volume alone, after every stage
  // that clips, so that it scales the sound exactly; a boost goes to the post-overdrive, rounded
  // down so that it does not clip there.
  constexpr double kPostUnit = 16;
  constexpr double kMainUnit = 256;
  constexpr int32_t kRounds = 4;
  constexpr double kLevelTolerance = 1.0;  // dB
  // A peak that leaves the sample limit alone, when the sound before did not reach it.
  constexpr double kHighestUnclipped = kSampleMax * 0.944;  // -0.5 dB
  ParameterStore& store = core.Store();
  for (int32_t round = 0;; ++round) {
    const SoundLevel now = MeasureLevel(core.Sound());
    const bool clipsAnew = now.Clips() && !before.Clips();
    const bool levelMoved =
        before.Peak > 0 &&
        (now.Peak == 0 ||
         std::abs(20 * std::log10(static_cast<double>(now.Peak) / before.Peak)) > kLevelTolerance);
    if (!clipsAnew && !levelMoved) return true;
    if (round == kRounds || now.Peak == 0) return false;
    double target = before.Peak > 0 ? before.Peak : kHighestUnclipped;
    if (!before.Clips()) target = std::min(target, kHighestUnclipped);
    const double gain = store.Get(ParamId::PostOverdriveScrollBar) / kPostUnit *
                        store.Get(ParamId::MainVolumeBar) / kMainUnit * target / now.Peak;
    const int32_t post = ClampToRange(
        ParamId::PostOverdriveScrollBar,
        gain <= 1 ? static_cast<int64_t>(kPostUnit) : static_cast<int64_t>(gain * kPostUnit));
    const int32_t main = ClampToRange(
        ParamId::MainVolumeBar, gain <= 1 ? std::lround(gain * kMainUnit) : std::lround(kMainUnit));
    if (post == store.Get(ParamId::PostOverdriveScrollBar) &&
        main == store.Get(ParamId::MainVolumeBar)) {
      return false;
    }
    {
      RenderSuppressor suppress(store);
      store.UserSet(ParamId::PostOverdriveScrollBar, post);
      store.UserSet(ParamId::MainVolumeBar, main);
    }
    CoreInside::Render(core, /*oscillatorsChanged=*/false);
  }
}

Variation MutatePage(MurmitronCore& core, const PageSettings& page, MutationStrength strength,
                     MutationDice& dice) {
  const Strength& s = kStrengths[static_cast<size_t>(strength)];
  const double reach = kPitchReachCents[static_cast<size_t>(strength)];
  const ParameterStore& store = core.Store();
  const auto curve = [&] {
    GraphCurve shape = core.EditCurve(*page.Curve).Curve();
    for (int32_t i = 0; i < shape.Count; ++i) {
      GraphPoint& point = shape.Points[i];
      const auto moved =
          static_cast<int64_t>(std::lround(Gauss(dice) * s.Spread * 2 * kGraphMaxValue));
      point.Y = static_cast<int32_t>(
          std::clamp<int64_t>(point.Y + moved, -kGraphMaxValue, kGraphMaxValue));
    }
    DrawnCurve& drawn = core.EditCurve(*page.Curve);
    drawn.Load(shape);
    drawn.RequestRepaint();
  };
  return VaryControls(
      core, page, curve, [&](ParamId id, int32_t members) -> std::optional<int32_t> {
        const ParamInfo& info = Info(id);
        const int32_t now = store.Get(id);
        // Pitches move by musical steps: cents at the subtlest, whole semitones beyond.
        const auto semitones = static_cast<int32_t>(reach) / kCentsPerSemitone;
        switch (PitchOf(id)) {
          case PitchKind::kHertz:
          case PitchKind::kRatio: {
            const double cents = semitones == 0
                                     ? std::uniform_real_distribution<double>(-reach, reach)(dice)
                                     : kCentsPerSemitone * Uniform(dice, -semitones, semitones);
            return MovePitch(id, now, cents, reach);
          }
          case PitchKind::kNote:
            if (semitones == 0 || now == kRestItem || !Chance(dice, s.Probability)) {
              return std::nullopt;
            }
            return std::clamp(now + Uniform(dice, -semitones, semitones), kRestItem + 1,
                              ClampToItems(id, info.Max));
          case PitchKind::kNone:
            break;
        }
        if (IsOscillatorSwitch(id) && strength != MutationStrength::kWild) return std::nullopt;
        switch (info.Kind) {
          case ParamKind::kScrollBar: {
            // Every bar moves, at least by one step.
            auto moved =
                static_cast<int64_t>(std::lround(Gauss(dice) * s.Spread * (info.Max - info.Min)));
            if (moved == 0) moved = Chance(dice, 0.5) ? 1 : -1;
            return ClampToRange(id, int64_t{now} + moved);
          }
          case ParamKind::kCheckBox:
            return Chance(dice, s.Probability) ? std::optional<int32_t>(now == 0 ? 1 : 0)
                                               : std::nullopt;
          case ParamKind::kRadioButton:
            return Chance(dice, s.Probability)
                       ? std::optional<int32_t>(Uniform(dice, 0, members - 1))
                       : std::nullopt;
          case ParamKind::kComboBox:
            if (!Chance(dice, s.Probability)) return std::nullopt;
            return ClampToItems(id,
                                int64_t{std::max(now, 0)} + Uniform(dice, -kListStep, kListStep));
          case ParamKind::kModList: {
            if (!Chance(dice, s.Probability)) return std::nullopt;
            const int32_t toggled = now ^ (1 << Uniform(dice, 0, kModulationItems - 1));
            return toggled == 0 ? 1 : toggled;  // nothing selected is "None"
          }
          default:
            return std::nullopt;
        }
      });
}

Variation RandomizePage(MurmitronCore& core, const PageSettings& page, MutationDice& dice) {
  const auto curve = [&] {
    DrawnCurve& drawn = core.EditCurve(*page.Curve);
    const int32_t points = Uniform(dice, 4, 16);
    drawn.Clear();
    for (int32_t i = 0; i < points; ++i) {
      drawn.AppendPoint(i * kGraphMaxPosition / (points - 1),
                        Uniform(dice, -kGraphMaxValue, kGraphMaxValue));
    }
    drawn.RequestRepaint();
  };
  return VaryControls(
      core, page, curve,
      [&](ParamId id, int32_t members) -> std::optional<int32_t> {
        const ParamInfo& info = Info(id);
        // An oscillator plays a note, from two octaves below middle C to three above.
        if (PitchOf(id) == PitchKind::kHertz) {
          return ClampToRange(
              id, NoteFrequency(Uniform(dice, kLowestRandomKey, kHighestRandomKey) + 1));
        }
        switch (info.Kind) {
          case ParamKind::kScrollBar: {
            if (!Info(info.Unit).Level) return Uniform(dice, info.Min, info.Max);
            // Levels stay near where a new preset has them: loud enough to hear, never deafening.
            const int32_t low = info.Start / 2;
            const int32_t high = info.Start == 0 ? info.Min + (info.Max - info.Min) / 4
                                                 : std::min(info.Max, 2 * info.Start);
            return ClampToRange(id, Uniform(dice, std::min(low, high), std::max(low, high)));
          }
          case ParamKind::kCheckBox:
            return Uniform(dice, 0, 1);
          case ParamKind::kRadioButton:
            return Uniform(dice, 0, members - 1);
          case ParamKind::kComboBox:
            return Uniform(dice, 0, static_cast<int32_t>(GroupItems(info.Group).size()) - 1);
          case ParamKind::kModList:
            return Chance(dice, 0.7) ? 1 : 1 << Uniform(dice, 1, kModulationItems - 1);
          default:
            return std::nullopt;
        }
      },
      // A page of oscillators with none active would be silent: the one shown plays.
      [&core, &page] {
        const bool oscillatorPage =
            std::ranges::find(page.Controls, ParamId::Oscillator1CheckBox) != page.Controls.end();
        bool any = false;
        for (int32_t n = 0; n < kOscillatorCount; ++n) {
          any = any || core.Store().Checked(Offset(ParamId::Oscillator1CheckBox, n));
        }
        if (oscillatorPage && !any) {
          core.Store().UserSet(
              Offset(ParamId::Oscillator1CheckBox, CoreInside::SelectedOscillator(core)), 1);
        }
      });
}

}  // namespace murmitron
