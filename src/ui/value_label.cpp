/*
 * Sizes labels so that their width stays still. SteadyValueLabel measures its width once when
 * built and again on a font or style change. It takes the widest of its current text, its initial
 * caption and texts sampled across its control's range, with each digit replaced by the font's
 * widest digit, and both size hints report that width. ElidedLabel joins lines with blanks, keeps
 * the whole text as its tool tip, and cuts the middle again on every resize.
 */
#include "ui/value_label.h"

#include <QEvent>
#include <QSet>
#include <algorithm>

#include "core/murmitron_core.h"
#include "params/parameters.h"
#include "ui/qt_text.h"

namespace murmitron {
namespace {

// Positions tried across a control's range besides both ends; the digits of every text are then
// read as the widest digit, so that a handful of texts stand for all of them.
constexpr int32_t kProbes = 512;

QString WithoutTrailingBlanks(QString text) {
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  return text;
}

// Texts that differ only in their digits are as wide as each other once every digit is the
// widest one.
QString DigitShape(const QString& text, QChar widestDigit) {
  QString shape = text;
  for (QChar& c : shape) {
    if (c.isDigit()) c = widestDigit;
  }
  return shape;
}

QChar WidestDigit(const QFontMetrics& metrics) {
  QChar widest = QLatin1Char('0');
  // Ties keep the lower digit, since only a strictly wider advance replaces the current one.
  for (char digit = '1'; digit <= '9'; ++digit) {
    if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest)) {
      widest = QLatin1Char(digit);
    }
  }
  return widest;
}

}  // namespace

SteadyValueLabel::SteadyValueLabel(LabelId id, const QString& text, QWidget* parent)
    : QLabel(text, parent), id_(id) {
  widest_ = WidestText();
}

int SteadyValueLabel::WidestText() const {
  const QFontMetrics metrics = fontMetrics();
  const QChar digit = WidestDigit(metrics);
  // The set drops duplicate shapes, so texts that differ only in their digits are measured once.
  QSet<QString> shapes;
  shapes.insert(DigitShape(WithoutTrailingBlanks(text()), digit));
  shapes.insert(DigitShape(
      WithoutTrailingBlanks(FromView(kLabelInfo[static_cast<size_t>(id_)].InitialCaption)), digit));
  if (const std::optional<ParamId> control = LabelControl(id_)) {
    const ParamInfo& info = Info(*control);
    // Held in 64 bits, so Max minus Min and span * k do not overflow 32 bits. Example: with Min 0,
    // Max 1000 and 512 probes, k = 256 gives position 500, and 499 and 501 are tried too.
    const int64_t span = static_cast<int64_t>(info.Max) - info.Min;
    for (int32_t k = 0; k <= kProbes; ++k) {
      const auto position = static_cast<int32_t>(info.Min + span * k / kProbes);
      for (const int32_t p : {position - 1, position, position + 1}) {
        // At the ends of the range, the neighbours outside it are skipped.
        if (p < info.Min || p > info.Max) continue;
        shapes.insert(
            DigitShape(WithoutTrailingBlanks(QString::fromStdString(LabelTextAt(id_, p))), digit));
      }
    }
  }
  int widest = 0;
  for (const QString& shape : shapes) widest = std::max(widest, metrics.horizontalAdvance(shape));
  const QMargins margins = contentsMargins();
  // The contents margins and the label's own margin on both sides are added to the text's width.
  return widest + margins.left() + margins.right() + 2 * margin();
}

void SteadyValueLabel::changeEvent(QEvent* event) {
  // Another font or style measures differently.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    widest_ = WidestText();
    updateGeometry();
  }
  QLabel::changeEvent(event);
}

QSize SteadyValueLabel::sizeHint() const { return minimumSizeHint(); }

QSize SteadyValueLabel::minimumSizeHint() const {
  return {widest_, QLabel::minimumSizeHint().height()};
}

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  // Ignored horizontally, so the layout decides the width rather than the text length; the
  // vertical policy stays as it was.
  setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

void ElidedLabel::SetWholeText(const QString& text) {
  whole_ = text.split(QLatin1Char('\n')).join(QLatin1Char(' '));
  setToolTip(text);
  Elide();
}

QSize ElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void ElidedLabel::Elide() { setText(fontMetrics().elidedText(whole_, Qt::ElideMiddle, width())); }

}  // namespace murmitron
