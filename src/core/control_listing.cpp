/*
 * Writes the controls as text in two forms. ControlValueLines walks the parameter table and then
 * the label table, writing a line only where the given function answers. The core overload takes
 * those answers from the store and from its labels. ListControls writes the table itself, using
 * KindName and CaptionOrItems for the kind and last fields.
 */
#include "core/control_listing.h"

#include <string_view>

namespace murmitron {
namespace {

// The kind as the listing spells it; a kind not in the switch gives an empty field.
std::string_view KindName(ParamKind kind) {
  switch (kind) {
    case ParamKind::kScrollBar:
      return "scroll-bar";
    case ParamKind::kCheckBox:
      return "check-box";
    case ParamKind::kRadioButton:
      return "radio-button";
    case ParamKind::kComboBox:
      return "drop-down-list";
    case ParamKind::kModList:
      return "modulation-list";
    case ParamKind::kMenuMark:
      return "menu-mark";
    case ParamKind::kProgressBar:
      return "progress-bar";
  }
  return "";
}

std::string CaptionOrItems(const ParamInfo& info) {
  // Drop-down and modulation lists show their group's items in place of a caption, joined by
  // commas without spaces.
  if (info.Kind != ParamKind::kComboBox && info.Kind != ParamKind::kModList) {
    return std::string(info.Caption);
  }
  std::string items;
  for (std::string_view item : GroupItems(info.Group)) {
    if (!items.empty()) items += ',';
    items += item;
  }
  return items;
}

}  // namespace

std::string ControlValueLines(const ShownValue& value, const ShownLabel& label) {
  std::string text;
  for (int32_t i = 0; i < kParamCount; ++i) {
    // A control the function answers with nothing is left out entirely rather than written empty.
    if (const std::optional<int32_t> shown = value(static_cast<ParamId>(i))) {
      text.append(kParamInfo[i].Name).append("=").append(std::to_string(*shown)) += '\n';
    }
  }
  for (int32_t i = 0; i < kLabelCount; ++i) {
    if (const std::optional<std::string> shown = label(static_cast<LabelId>(i))) {
      text.append(kLabelInfo[i].Name).append("=").append(*shown) += '\n';
    }
  }
  return text;
}

std::string ControlValueLines(const MurmitronCore& core) {
  return ControlValueLines([&core](ParamId id) { return core.ControlValue(id); },
                           [&core](LabelId id) { return core.Label(id); });
}

std::string ListControls() {
  std::string text;
  // Six fields, each followed by a tab, then the caption or items and the newline: seven fields a
  // line.
  for (const ParamInfo& info : kParamInfo) {
    for (const std::string& field :
         {std::string(info.Name), std::string(KindName(info.Kind)), std::to_string(info.Min),
          std::to_string(info.Max), std::to_string(info.PageStep), std::to_string(info.Start)}) {
      text.append(field) += '\t';
    }
    text.append(CaptionOrItems(info)) += '\n';
  }
  return text;
}

}  // namespace murmitron
