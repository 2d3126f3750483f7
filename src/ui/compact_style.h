// The window's style: the platform's own look with less room around tab captions and between a
// check or radio box and its caption, so that ten pages of controls fit the window's start size.
#pragma once

#include <QProxyStyle>

class QWidget;

namespace murmitron {

class CompactStyle : public QProxyStyle {
  Q_OBJECT

 public:
  using QProxyStyle::QProxyStyle;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returned = nullptr) const override;

  // Gives every widget inside root this style, owned by root.
  static void Apply(QWidget* root);
};

}  // namespace murmitron
