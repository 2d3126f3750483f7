// Labels that keep the layout still: a value label as wide as its widest value, and a message
// line that shortens its text to fit.
//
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

// A one-line message that may be longer than its room: the middle gives way first, so the line
// keeps what it is about and how it ends (a count of clipped samples); the whole text stands in
// the tool tip. It never asks for more room than it has.
class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* parent);
  // Line breaks become blanks.
  void SetWholeText(const QString& text);
  const QString& WholeText() const { return whole_; }
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();
  QString whole_;
};

}  // namespace murmitron
