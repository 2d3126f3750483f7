/*
 * Carries out the store's write rules. Set shapes a value by the control's kind and decides
 * whether the handler runs. Store writes the value into the control's slot and tells every
 * observer, but only when the value changed. RunHandler calls the one registered handler if there
 * is one. UserSet adds a handler call that program-set drop-down and modulation lists skip, and a
 * modulation list is kept as one int with bit i for item i.
 */
#include "params/parameter_store.h"

#include "engine/arith.h"

namespace murmitron {

ParameterStore::ParameterStore() { Reset(); }

// Status controls have no slot. Store is not used here, so no observer or handler hears of the
// reset.
void ParameterStore::Reset() {
  for (int32_t i = 0; i < kParamCount; ++i) {
    if (store_slots::kOf[i] != store_slots::kNone)
      values_[store_slots::kOf[i]] = kParamInfo[i].Creation;
  }
  renderSuppress_ = 0;
}

bool ParameterStore::Store(ParamId id, int32_t value) {
  // This check comes first because a status control's slot index is kNone, which is not a place in
  // values_.
  if (!Stored(id)) return false;
  int32_t& slot = values_[store_slots::kOf[Index(id)]];
  // An unchanged value returns false, and that is what keeps Set from running the handler.
  if (slot == value) return false;
  slot = value;
  for (const Listener& observer : observers_) observer(id);
  return true;
}

void ParameterStore::RunHandler(ParamId id) {
  if (handler_) handler_(id);
}

void ParameterStore::Set(ParamId id, int32_t value) {
  if (!Stored(id)) return;
  const ParamInfo& info = Info(id);
  switch (info.Kind) {
    case ParamKind::kScrollBar:
      if (Store(id, Limit(value, info.Min, info.Max))) RunHandler(id);
      return;
    case ParamKind::kCheckBox:
      if (Store(id, value != 0 ? 1 : 0)) RunHandler(id);
      return;
    case ParamKind::kRadioButton:
      if (value == 0) {
        Store(id, 0);
        return;
      }
      // Checking a button that is already checked stores nothing and runs no handler.
      if (Checked(id)) return;
      for (int32_t i = 0; i < kParamCount; ++i) {
        // Each button of the group that changes goes through Store, so its observers are told.
        if (kParamInfo[i].Group == info.Group && i != Index(id)) Store(ParamId(i), 0);
      }
      Store(id, 1);
      RunHandler(id);
      return;
    case ParamKind::kComboBox:
      Store(id, value >= info.Min && value <= info.Max ? value : -1);
      return;
    case ParamKind::kModList:
      // Max serves as the bit mask, so set bits above it are dropped.
      Store(id, value & info.Max);
      return;
    case ParamKind::kMenuMark:
      Store(id, value != 0 ? 1 : 0);
      return;
    case ParamKind::kProgressBar:
      Store(id, Limit(value, info.Min, info.Max));
      return;
  }
}

void ParameterStore::UserSet(ParamId id, int32_t value) {
  Set(id, value);
  const ParamKind kind = Info(id).Kind;
  if (kind == ParamKind::kComboBox || kind == ParamKind::kModList) RunHandler(id);
}

ModulationSet ParameterStore::GetModulationSet(ParamId list) const {
  ModulationSet set{};
  for (int32_t i = 0; i < kModulationSourceCount; ++i) set[i] = ItemSelected(list, i) ? 1 : 0;
  return set;
}

void ParameterStore::SetModulationSet(ParamId list, const ModulationSet& set) {
  int32_t bits = 0;
  for (int32_t i = 0; i < kModulationSourceCount; ++i) {
    if (set[i] != 0) bits |= 1 << i;
  }
  Set(list, bits);
}

bool ParameterStore::ItemSelected(ParamId list, int32_t item) const {
  return item >= 0 && item < kModulationSourceCount && ((Get(list) >> item) & 1) != 0;
}

}  // namespace murmitron
