#include "ui/compact_style.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace murmitron {
namespace {

constexpr int kTabCaptionSpace = 10;  // both sides of a tab's caption together
constexpr int kBoxCaptionSpace = 3;   // between a check or radio box and its caption

}  // namespace

int CompactStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returned) const {
  // A drop-down list opens as a list of its visible-item count under the box, not as a menu
  // as high as the screen.
  if (hint == SH_ComboBox_Popup) return 0;
  return QProxyStyle::styleHint(hint, option, widget, returned);
}

int CompactStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
  const int base = QProxyStyle::pixelMetric(metric, option, widget);
  switch (metric) {
    case PM_TabBarTabHSpace:
      return std::min(base, kTabCaptionSpace);
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
      return std::min(base, kBoxCaptionSpace);
    default:
      return base;
  }
}

void CompactStyle::Apply(QWidget* root) {
  // A proxy made without a base style proxies the application's current one.
  auto* style = new CompactStyle;
  style->setParent(root);
  for (QWidget* child : root->findChildren<QWidget*>()) child->setStyle(style);
}

}  // namespace murmitron
