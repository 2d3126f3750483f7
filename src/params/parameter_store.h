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

class ParameterStore {
 public:
  using Listener = std::function<void(ParamId)>;

  // Every control starts with its creation value.
  ParameterStore();
  // Every control back to its creation value and the render-suppress counter to 0, telling
  // nobody; the handler and the observers stay.
  void Reset();

  int32_t Get(ParamId id) const { return values_[Index(id)]; }
  bool Checked(ParamId id) const { return Get(id) != 0; }

  // A value set by the program:
  // - scroll bar: clamped into Min..Max; the handler runs only when the position moved;
  // - check box: non-zero is on; the handler runs only when the state changed;
  // - radio button: checking unchecks the rest of its group and runs the checked button's
  //   handler, unless it was checked already; unchecking runs nothing;
  // - drop-down list: an index outside the items leaves no selection (-1); no handler;
  // - modulation list, menu mark, progress bar: stored; no handler.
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

  std::array<int32_t, kParamCount> values_{};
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
