// The value labels beside the controls: their ids and initial captions.
//
// X(Name, InitialCaption)
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// clang-format off
#define MURMITRON_LABELS(X) \
  X(SineGeneratorFrequencyLabel, "Frequency: ")
// clang-format on

namespace murmitron {

enum class LabelId : int32_t {
#define MURMITRON_LABEL_ID(name, caption) name,
  MURMITRON_LABELS(MURMITRON_LABEL_ID)
#undef MURMITRON_LABEL_ID
};

inline constexpr int32_t kLabelCount = 0
#define MURMITRON_LABEL_COUNT(...) +1
    MURMITRON_LABELS(MURMITRON_LABEL_COUNT)
#undef MURMITRON_LABEL_COUNT
    ;

struct LabelInfo {
  std::string_view Name;
  std::string_view InitialCaption;
};

inline constexpr std::array<LabelInfo, kLabelCount> kLabelInfo = {{
#define MURMITRON_LABEL_INFO(name, caption) {#name, caption},
    MURMITRON_LABELS(MURMITRON_LABEL_INFO)
#undef MURMITRON_LABEL_INFO
}};

}  // namespace murmitron
