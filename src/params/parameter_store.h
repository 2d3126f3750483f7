// The parameter set as a store of named values, with the behaviour of each kind of control
// when the program or the user sets it. A window binds to it; the core registers the handlers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/modulation.h"
#include "params/parameters.h"

namespace murmitron {

// The store keeps the settings only. A status control shows the render's state, which lives
// beside the store (the core's RenderStatus), so it has no value here.
constexpr bool Stored(ParamId id) { return RoleOf(id) != ParamRole::kStatus; }

namespace store_slots {
inline constexpr int32_t kNone = -1;
// Each stored control's place among the store's values, in the table's order; kNone for a status.
inline constexpr std::array<int32_t, kParamCount> kOf = [] {
  std::array<int32_t, kParamCount> places{};
  int32_t next = 0;
  for (int32_t i = 0; i < kParamCount; ++i) {
    places[i] = Stored(static_cast<ParamId>(i)) ? next++ : kNone;
  }
  return places;
}();
inline constexpr int32_t kCount = [] {
  int32_t count = 0;
  for (int32_t slot : kOf) count += slot == kNone ? 0 : 1;
  return count;
}();
}  // namespace store_slots

class ParameterStore {
 public:
  using Listener = std::function<void(ParamId)>;

  // Every control starts with its creation value.
  ParameterStore();
  // Every control back to its creation value and the render-suppress counter to 0, telling
  // nobody; the handler and the observers stay.
  void Reset();

  // A status control reads as created: what it shows is the core's ControlValue.
  int32_t Get(ParamId id) const {
    const int32_t slot = store_slots::kOf[Index(id)];
    return slot == store_slots::kNone ? Info(id).Creation : values_[slot];
  }
  bool Checked(ParamId id) const { return Get(id) != 0; }

  // A value set by the program:
  // - scroll bar: clamped into Min..Max; the handler runs only when the position moved;
  // - check box: non-zero is on; the handler runs only when the state changed;
  // - radio button: checking unchecks the rest of its group and runs the checked button's
  //   handler, unless it was checked already; unchecking runs nothing;
  // - drop-down list: an index outside the items leaves no selection (-1); no handler;
  // - modulation list, menu mark, progress bar: stored; no handler.
  // A status control is not set here: nothing is stored and no handler runs.
  void Set(ParamId id, int32_t value);
  // A change made by the user: as Set, except that picking a drop-down item and clicking a
  // modulation list run the handler as well.
  void UserSet(ParamId id, int32_t value);

  ModulationSet GetModulationSet(ParamId list) const;
  void SetModulationSet(ParamId list, const ModulationSet& set);
  bool ItemSelected(ParamId list, int32_t item) const;

  // The change or click handler of every control (one dispatcher for all).
  void SetHandler(Listener handler) { handler_ = std::move(handler); }
  // Told after every change of a stored value, whoever made it; a window reflects it here.
  void AddObserver(Listener observer) { observers_.push_back(std::move(observer)); }

  // While above 0 the render and the oscillator store do nothing. Bulk updates of controls
  // raise it around their work; the brackets nest.
  int32_t RenderSuppress() const { return renderSuppress_; }
  void RaiseRenderSuppress() { ++renderSuppress_; }
  void LowerRenderSuppress() { --renderSuppress_; }

 private:
  // Stores value; returns whether it changed.
  bool Store(ParamId id, int32_t value);
  void RunHandler(ParamId id);

  std::array<int32_t, store_slots::kCount> values_{};
  Listener handler_;
  std::vector<Listener> observers_;
  int32_t renderSuppress_ = 0;
};

// Raises the render-suppress counter for its lifetime.
class RenderSuppressor {
 public:
  explicit RenderSuppressor(ParameterStore& store) : store_(store) { store_.RaiseRenderSuppress(); }
  ~RenderSuppressor() { store_.LowerRenderSuppress(); }
  RenderSuppressor(const RenderSuppressor&) = delete;
  RenderSuppressor& operator=(const RenderSuppressor&) = delete;

 private:
  ParameterStore& store_;
};

}  // namespace murmitron
