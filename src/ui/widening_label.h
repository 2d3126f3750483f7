// A label for a value: sized for its text without the trailing blanks the label formats end in, and
// for the widest text it has shown so far, so that a moving bar beside it does not jump about.
#pragma once

#include <QLabel>

namespace murmitron {

class WideningLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  mutable int widest_ = 0;
};

}  // namespace murmitron
