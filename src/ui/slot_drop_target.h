// Makes a page take files dropped on given areas of it: each area is the rectangle around a few
// of the page's widgets, and a file dropped there is handed on with the area's number.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/sample_slots.h"

class QMimeData;
class QPoint;
class QWidget;

namespace murmitron {

class SlotDropTarget : public QObject {
  Q_OBJECT

 public:
  using Areas = std::array<std::vector<QWidget*>, kSampleSlotCount>;
  using DropHandler = std::function<void(int32_t slot, const QString& path)>;

  // Owned by page. The areas are measured at each drag, so they follow the page's layout.
  SlotDropTarget(QWidget* page, Areas areas, int margin, DropHandler drop);

  // The local file a drag carries: exactly one, or nothing.
  static std::optional<QString> DroppedFile(const QMimeData* data);
  // The slot whose area holds a point of the page.
  std::optional<int32_t> SlotAt(const QPoint& point) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* page_;
  Areas areas_;
  int margin_;
  DropHandler drop_;
};

}  // namespace murmitron
