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
// that has no value label (with the caption's own name where it has one).
struct PageItem {
  enum class Type : uint8_t { kParam, kLabel, kText };
  // Where the cell goes: its own grid column, or at the left or right end of the controls'
  // column (a caption under one end of the bar above it).
  enum class Place : uint8_t { kCell, kLeftEnd, kRightEnd };
  Type Kind = Type::kText;
  int32_t Id = 0;
  std::string_view Text;
  std::string_view Name;
  Place Where = Place::kCell;
};

constexpr PageItem P(ParamId id) { return {PageItem::Type::kParam, Index(id), {}, {}}; }
constexpr PageItem L(LabelId id, PageItem::Place where = PageItem::Place::kCell) {
  return {PageItem::Type::kLabel, static_cast<int32_t>(id), {}, {}, where};
}
constexpr PageItem T(std::string_view text, std::string_view name = {}) {
  return {PageItem::Type::kText, 0, text, name};
}

// A row's cells go into consecutive grid columns; the last one spans the rest of the row.
using PageRow = std::vector<PageItem>;

// Rows made only of check and radio boxes line up among themselves, apart from the grid of
// captions and bars around them. A caption or value label followed by a control stands on a line
// of its own above the control when LabelsAbove is set, so the control gets the group's width.
struct GroupSpec {
  std::string_view Title;
  std::vector<PageRow> Rows;
  bool LabelsAbove = false;
};

// Groups stacked top to bottom.
using GroupColumn = std::vector<GroupSpec>;

// Widgets a page holds besides its group boxes, built by the window itself.
enum class PageExtra : uint8_t {
  kNone,
  kWaveformEditor,
  kEnvelopeEditor,
  kSequencerSteps,
  kDeviceLists,
};

// A page: its own part on the left, then a group across the top, then columns of groups that
// share the width left and fill the height.
struct PageSpec {
  std::string_view Title;
  PageExtra Extra = PageExtra::kNone;
  std::vector<GroupSpec> Top;
  std::vector<GroupColumn> Columns;
};

// The ten pages in their order on the tab control.
const std::vector<PageSpec>& Pages();
inline constexpr int32_t kStartPage = 2;  // "Oscillators"

// Every group of a page, top first, then column by column.
std::vector<const GroupSpec*> GroupsOf(const PageSpec& page);

// The value label to the left of a control in its row, if it has one.
std::optional<LabelId> LabelBeside(ParamId id);

}  // namespace murmitron
