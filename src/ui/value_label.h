// A label for a value: as wide as the widest text its control can make it show, so that the bar
// beside it stays where it is while the value changes.
#pragma once

#include <QLabel>

#include "core/labels.h"

namespace murmitron {

class SteadyValueLabel : public QLabel {
  Q_OBJECT

 public:
  SteadyValueLabel(LabelId id, const QString& text, QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The widest of the initial caption and the texts of the control's whole range, without the
  // trailing blanks the formats end in.
  int WidestText() const;

  LabelId id_;
  int widest_ = 0;
};

}  // namespace murmitron
