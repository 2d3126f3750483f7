/*
 * Reports as its size hint the widest trimmed text measured so far, kept in a mutable field, so
 * the label's width only ever grows.
 */
#include "ui/widening_label.h"

#include <algorithm>

namespace murmitron {

QSize WideningLabel::sizeHint() const { return minimumSizeHint(); }

QSize WideningLabel::minimumSizeHint() const {
  QString shown = text();
  while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
  const QMargins margins = contentsMargins();
  widest_ = std::max(widest_, fontMetrics().horizontalAdvance(shown) + margins.left() +
                                  margins.right() + 2 * margin());
  return {widest_, QLabel::minimumSizeHint().height()};
}

}  // namespace murmitron
