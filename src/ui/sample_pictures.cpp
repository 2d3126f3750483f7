/*
 * Draws a small waveform of each sample slot and adds the pictures to the group holding the slots'
 * check boxes. A SamplePicture reads its slot's samples and stored name from the core whenever it
 * paints or refreshes. Refresh updates the tool tip and schedules a repaint, and it is connected
 * to SoundViews::Drawn so the pictures follow each redraw. InstallSamplePictures finds the group
 * through the first slot's check box, appends the pictures as a new grid row, and gives that row
 * and the group the spare height.
 */
#include "ui/sample_pictures.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "files/sample_import.h"
#include "params/parameters.h"
#include "ui/qt_text.h"
#include "ui/sound_views.h"
#include "ui/time_marks.h"

namespace murmitron {
namespace {

constexpr int kHintWidth = 200;
constexpr int kHintHeight = 24;
constexpr int kSmallest = 12;
// A sample of this value reaches the picture's edge, since each value is drawn at value /
// kFullScale * reach.
constexpr double kFullScale = 32768.0;
const QColor kWaveColour(0, 70, 160);
const QColor kNameColour(110, 110, 110);

}  // namespace

SamplePicture::SamplePicture(const MurmitronCore& core, int32_t slot, QWidget* parent)
    : QWidget(parent), core_(core), slot_(slot) {
  // Slot 0 gets "Sample1Picture", because names and captions count from 1.
  setObjectName(QStringLiteral("Sample%1Picture").arg(slot + 1));
  // The picture expands both ways, so the stretch set up by InstallSamplePictures can grow it past
  // its hint.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  Refresh();
}

QSize SamplePicture::sizeHint() const { return {kHintWidth, kHintHeight}; }
QSize SamplePicture::minimumSizeHint() const { return {kSmallest, kSmallest}; }

void SamplePicture::Refresh() {
  const SampleBuffer& samples = core_.Slots().Samples(slot_);
  const QString name = QString::fromStdString(BareFileName(core_.Slots().StoredName(slot_)));
  if (samples.Count == 0) {
    setToolTip(tr("Sample %1: empty").arg(slot_ + 1));
  } else {
    setToolTip(tr("Sample %1: %2, %3 samples, %4")
                   .arg(slot_ + 1)
                   .arg(name.isEmpty() ? tr("no name") : name)
                   .arg(samples.Count)
                   .arg(SecondsText(samples.Count, samples.Count)));
  }
  update();
}

void SamplePicture::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.setBrush(palette().color(QPalette::Base));
  // The frame stays inside the widget at width()-1 and height()-1; the wave fills the width()-2
  // columns inside it, starting at x=1.
  painter.drawRect(0, 0, width() - 1, height() - 1);
  const SampleBuffer& samples = core_.Slots().Samples(slot_);
  const int inner = width() - 2;
  const int middle = height() / 2;
  // This is half the inner height, so a full-scale value lands 1 px inside the frame.
  const double reach = (height() - 2) / 2.0;
  if (samples.Count > 0 && inner > 0) {
    // Each column spans its share of the sample, its line from the lowest value to the highest.
    painter.setPen(kWaveColour);
    for (int x = 0; x < inner; ++x) {
      // For example, with 1000 samples over 100 columns, column 3 spans samples 30 to 39 (from 30,
      // to 40).
      const int64_t from = static_cast<int64_t>(x) * samples.Count / inner;
      // When there are fewer samples than columns, for example 50 over 100, a span could be empty;
      // from+1 keeps at least one sample, so neighbouring columns repeat it. Because x < inner,
      // from stays below Count, and min clamps to to Count.
      const int64_t to = std::max(from + 1, static_cast<int64_t>(x + 1) * samples.Count / inner);
      const auto [low, high] = std::minmax_element(
          samples.Samples + from, samples.Samples + std::min<int64_t>(to, samples.Count));
      // Screen y grows downward, so high values are subtracted to rise above the middle.
      painter.drawLine(1 + x, middle - static_cast<int>(*high / kFullScale * reach), 1 + x,
                       middle - static_cast<int>(*low / kFullScale * reach));
    }
  }
  if (samples.Count == 0) {
    painter.setPen(kNameColour);
    painter.drawText(rect(), Qt::AlignCenter, tr("Sample %1: empty").arg(slot_ + 1));
  }
}

void InstallSamplePictures(const MurmitronCore& core, SoundViews& views, QWidget* window) {
  // The group is found through the first slot's check box by its parameter name; without that box,
  // or without a grid layout, nothing is installed.
  auto* first = window->findChild<QWidget*>(FromView(Info(ParamId::Sample1CheckBox).Name));
  if (first == nullptr) return;
  auto* group = first->parentWidget();
  auto* grid = qobject_cast<QGridLayout*>(group->layout());
  if (grid == nullptr) return;
  auto* row = new QHBoxLayout;
  for (int32_t slot = 0; slot < kSampleSlotCount; ++slot) {
    auto* picture = new SamplePicture(core, slot, group);
    row->addWidget(picture);
    QObject::connect(&views, &SoundViews::Drawn, picture, &SamplePicture::Refresh);
  }
  // The pictures take the group's spare height, which stood empty below its rows.
  const int below = grid->rowCount();
  // Zeroing every existing row's stretch and giving the new row a stretch of 1 hands it all the
  // spare height; the row spans every column, and at least one.
  for (int r = 0; r < below; ++r) grid->setRowStretch(r, 0);
  grid->addLayout(row, below, 0, 1, std::max(1, grid->columnCount()));
  grid->setRowStretch(below, 1);
  // And the group takes the page's spare height from the groups under it.
  for (auto* column : group->parentWidget()->findChildren<QBoxLayout*>()) {
    if (column->indexOf(group) < 0) continue;
    for (int i = 0; i < column->count(); ++i) column->setStretch(i, 0);
    column->setStretchFactor(group, 1);
  }
}

}  // namespace murmitron
