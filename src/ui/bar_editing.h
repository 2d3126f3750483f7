// Bars a user can read and type: each bar tells its value in its own unit (a tool tip while
// hovered or dragged, and its accessible description), a double-click on the bar or its value
// label opens a small editor for a typed value, Ctrl+double-click puts the start value back, and
// the right-click menu offers both. With Shift held, a drag moves one step per pixel.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <array>
#include <functional>

#include "core/murmitron_core.h"

class QAbstractSlider;
class QLabel;
class QLineEdit;

namespace murmitron {

class BarEditing : public QObject {
  Q_OBJECT

 public:
  // Sets a bar to a position as one change of the user's, named for the undo menu.
  using Apply = std::function<void(ParamId id, int32_t position, const QString& step)>;
  // A short message for the status line (a typed value held to the bar's range).
  using Note = std::function<void(const QString& text)>;

  BarEditing(MurmitronCore& core, Apply apply, Note note, QObject* parent);

  // Takes a bar, and its value label when it has one, into editing.
  void Watch(ParamId id, QAbstractSlider* bar, QLabel* label);
  // The bar's value changed: its tool tip and description follow, shown at once while dragged.
  void ShowValue(ParamId id);
  // The editor on the bar, holding its value, as a double-click opens it.
  void OpenEditor(ParamId id);
  // The editor open now, or null.
  QLineEdit* Editor() const { return editor_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAbstractSlider* Bar(ParamId id) const { return bars_[static_cast<size_t>(Index(id))]; }
  void ApplyTyped(ParamId id, const QString& text);
  void Reset(ParamId id);
  void ShowMenu(ParamId id, const QPoint& where);
  bool FineDrag(ParamId id, QEvent* event);
  void CloseEditor();

  MurmitronCore& core_;
  Apply apply_;
  Note note_;
  std::array<QAbstractSlider*, kParamCount> bars_{};
  QLineEdit* editor_ = nullptr;
  ParamId edited_ = ParamId::MainVolumeBar;  // the bar the editor was opened on
  // A drag with Shift: where it started and the position then.
  bool fine_ = false;
  QPoint fineFrom_;
  int32_t fineStart_ = 0;
};

}  // namespace murmitron
