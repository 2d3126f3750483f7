#include "core/mutation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

namespace murmitron {
namespace {

struct Strength {
  double Spread;       // a bar moves by about this part of its range
  double Probability;  // that a choice changes
  int32_t ListStep;    // how far a list's choice moves at most (notes: semitones)
};
constexpr Strength kStrengths[] = {{0.02, 0.05, 1}, {0.06, 0.12, 2}, {0.15, 0.3, 7}};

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

// Applies a value to every control of the page, each radio group once, then the finish; renders
// once at the end.
template <typename Choose>
void VaryControls(MurmitronCore& core, const PageSettings& page, Choose choose,
                  const std::function<void()>& finish = {}) {
  ParameterStore& store = core.Store();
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
  core.MarkOscillatorsStale();
  core.Render();
}

int32_t ClampToRange(ParamId id, int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, Info(id).Min, Info(id).Max));
}

int32_t ClampToItems(ParamId id, int64_t value) {
  const auto items = static_cast<int64_t>(GroupItems(Info(id).Group).size());
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, items - 1));
}

constexpr int32_t kModulationItems = 10;

}  // namespace

void MutatePage(MurmitronCore& core, const PageSettings& page, MutationStrength strength,
                MutationDice& dice) {
  const Strength& s = kStrengths[static_cast<size_t>(strength)];
  const ParameterStore& store = core.Store();
  if (page.Curve) {
    GraphCurve curve = core.Curve(*page.Curve);
    for (int32_t i = 0; i < curve.Count; ++i) {
      GraphPoint& point = curve.Points[i];
      const auto moved =
          static_cast<int64_t>(std::lround(Gauss(dice) * s.Spread * 2 * kGraphMaxValue));
      point.Y = static_cast<int32_t>(
          std::clamp<int64_t>(point.Y + moved, -kGraphMaxValue, kGraphMaxValue));
    }
    DrawnCurve& drawn = core.EditCurve(*page.Curve);
    drawn.Load(curve);
    drawn.RequestRepaint();
  }
  VaryControls(core, page, [&](ParamId id, int32_t members) -> std::optional<int32_t> {
    const ParamInfo& info = Info(id);
    const int32_t now = store.Get(id);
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
        return Chance(dice, s.Probability) ? std::optional<int32_t>(Uniform(dice, 0, members - 1))
                                           : std::nullopt;
      case ParamKind::kComboBox:
        if (!Chance(dice, s.Probability)) return std::nullopt;
        return ClampToItems(id, int64_t{std::max(now, 0)} + Uniform(dice, -s.ListStep, s.ListStep));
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

void RandomizePage(MurmitronCore& core, const PageSettings& page, MutationDice& dice) {
  if (page.Curve) {
    DrawnCurve& drawn = core.EditCurve(*page.Curve);
    const int32_t points = Uniform(dice, 4, 16);
    drawn.Clear();
    for (int32_t i = 0; i < points; ++i) {
      drawn.AppendPoint(i * kGraphMaxPosition / (points - 1),
                        Uniform(dice, -kGraphMaxValue, kGraphMaxValue));
    }
    drawn.RequestRepaint();
  }
  VaryControls(
      core, page,
      [&](ParamId id, int32_t members) -> std::optional<int32_t> {
        const ParamInfo& info = Info(id);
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
          core.Store().UserSet(Offset(ParamId::Oscillator1CheckBox, core.Bank().Selected), 1);
        }
      });
}

}  // namespace murmitron
