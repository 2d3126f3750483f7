#include "core/murmitron_core.h"

namespace murmitron {

MurmitronCore::MurmitronCore(CoreDevices devices) : devices_(devices) {
  for (int32_t i = 0; i < kLabelCount; ++i) labels_[i] = kLabelInfo[i].InitialCaption;
  wavePolyline_.reserve(kWaveViewWidth + 1);
  Modulators.Graph = &EnvelopeCurve;
  Store.SetHandler([this](ParamId id) { HandleControl(id); });
}

MurmitronCore::~MurmitronCore() { FormDestroy(); }

void MurmitronCore::SetLabel(LabelId id, std::string text) {
  std::string& label = labels_[static_cast<size_t>(id)];
  if (label == text) return;
  label = std::move(text);
  if (devices_.Window != nullptr) devices_.Window->LabelChanged(static_cast<int32_t>(id));
}

}  // namespace murmitron
