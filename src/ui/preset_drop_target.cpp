/*
 * Lets widgets take a dragged preset file through an event filter. Drags carrying one preset file
 * are accepted and consumed, while all others pass on to the widget and its other filters. A drop
 * hands its path to the open handler on a later turn of the event loop.
 */
#include "ui/preset_drop_target.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "ui/slot_drop_target.h"

namespace murmitron {
namespace {

const QString kPresetSuffix = QStringLiteral(".mrp");

// The preset file a drag carries, if it carries exactly one local file and that is a preset.
std::optional<QString> DroppedPreset(const QMimeData* data) {
  const std::optional<QString> file = SlotDropTarget::DroppedFile(data);
  // The suffix check ignores case, so "Pad.MRP" counts.
  if (!file || !PresetDropTarget::IsPresetFile(*file)) return std::nullopt;
  return file;
}

}  // namespace

PresetDropTarget::PresetDropTarget(QObject* parent, OpenHandler open)
    : QObject(parent), open_(std::move(open)) {}

void PresetDropTarget::Watch(QWidget* widget) {
  widget->setAcceptDrops(true);
  widget->installEventFilter(this);
}

bool PresetDropTarget::IsPresetFile(const QString& path) {
  return path.endsWith(kPresetSuffix, Qt::CaseInsensitive);
}

bool PresetDropTarget::eventFilter(QObject* /*watched*/, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      // Returning false lets a drag without a preset reach the widget's own handling and the
      // filters after this one.
      if (!DroppedPreset(drag->mimeData())) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const std::optional<QString> preset = DroppedPreset(drop->mimeData());
      if (!preset) return false;
      drop->acceptProposedAction();
      // The path is copied into the lambda because the drop event is gone when the timer fires;
      // with this as context, the call is dropped if the target is destroyed first.
      QTimer::singleShot(0, this, [this, path = *preset] { open_(path); });
      return true;
    }
    default:
      return false;
  }
}

}  // namespace murmitron
