/*
 * Lets a page accept one local file dragged onto one of several numbered areas. The constructor
 * turns on drops and filters the page's own events. Each drag enter or move asks DroppedFile and
 * SlotAt whether to accept, and a drop that passes both checks calls the handler with the slot and
 * path. Areas are measured from their widgets at every event.
 */
#include "ui/slot_drop_target.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QRect>
#include <QUrl>
#include <QWidget>

namespace murmitron {

SlotDropTarget::SlotDropTarget(QWidget* page, Areas areas, int margin, DropHandler drop)
    : QObject(page),
      page_(page),
      areas_(std::move(areas)),
      margin_(margin),
      drop_(std::move(drop)) {
  // Without this the page gets no drag events, so the filter would never see them.
  page_->setAcceptDrops(true);
  page_->installEventFilter(this);
}

std::optional<QString> SlotDropTarget::DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data->urls();
  // Two or more URLs, or a non-local one, give nothing, so a drag of several files is refused as a
  // whole.
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  return urls.front().toLocalFile();
}

std::optional<int32_t> SlotDropTarget::SlotAt(const QPoint& point) const {
  for (int32_t slot = 0; slot < kSampleSlotCount; ++slot) {
    QRect area;
    for (const QWidget* widget : areas_[slot]) {
      // Only widgets inside the page count, because mapTo needs the page as an ancestor.
      if (widget == nullptr || !page_->isAncestorOf(widget)) continue;
      area = area.united(QRect(widget->mapTo(page_, QPoint(0, 0)), widget->size()));
    }
    // An area with no usable widget stays an invalid rectangle and never matches. Slots are tried
    // in order, so where widened areas overlap, the lower slot wins. A margin of 4 lets a 100x20
    // area take points in a 108x28 one.
    if (area.isValid() && area.adjusted(-margin_, -margin_, margin_, margin_).contains(point)) {
      return slot;
    }
  }
  return std::nullopt;
}

bool SlotDropTarget::eventFilter(QObject* watched, QEvent* event) {
  if (watched != page_) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      const bool takes =
          DroppedFile(drag->mimeData()) && SlotAt(drag->position().toPoint()).has_value();
      if (takes) {
        drag->acceptProposedAction();
      } else {
        drag->ignore();
      }
      // Returning true keeps the page from handling the drag itself.
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const std::optional<QString> file = DroppedFile(drop->mimeData());
      const std::optional<int32_t> slot = SlotAt(drop->position().toPoint());
      if (!file || !slot) {
        drop->ignore();
        return true;
      }
      drop->acceptProposedAction();
      drop_(*slot, *file);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace murmitron
