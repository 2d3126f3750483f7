// What each tab page holds and how its group boxes are arranged: one table, read by the window
// when it builds the pages and by tests that look for the label beside a control.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/labels.h"
#include "params/parameters.h"

namespace murmitron {

// One cell of a group box's grid: a control, a value label, or a fixed caption for a control
// that has no value label.
struct PageItem {
  enum class Type : uint8_t { kParam, kLabel, kText };
  Type Kind = Type::kText;
  int32_t Id = 0;
  std::string_view Text;
};

constexpr PageItem P(ParamId id) { return {PageItem::Type::kParam, Index(id), {}}; }
constexpr PageItem L(LabelId id) { return {PageItem::Type::kLabel, static_cast<int32_t>(id), {}}; }
constexpr PageItem T(std::string_view text) { return {PageItem::Type::kText, 0, text}; }

// A row's cells go into consecutive grid columns; the last one spans the rest of the row.
using PageRow = std::vector<PageItem>;

// Rows made only of check and radio boxes line up among themselves, apart from the grid of
// captions and bars around them.
struct GroupSpec {
  std::string_view Title;
  std::vector<PageRow> Rows;
};

// Widgets a page holds besides its group boxes, built by the window itself.
enum class PageExtra : uint8_t {
  kNone,
  kWaveformEditor,
  kEnvelopeEditor,
  kSequencerSteps,
  kDeviceLists,
};

struct PageSpec {
  std::string_view Title;
  PageExtra Extra = PageExtra::kNone;
  // Group boxes stand in this many columns, group i at the foot of column i % GroupColumns.
  int32_t GroupColumns = 1;
  std::vector<GroupSpec> Groups;
};

// The ten pages in their order on the tab control.
const std::vector<PageSpec>& Pages();
inline constexpr int32_t kStartPage = 2;  // "Oscillators"

// The value label to the left of a control in its row, if it has one.
std::optional<LabelId> LabelBeside(ParamId id);

}  // namespace murmitron
