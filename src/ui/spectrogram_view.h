// The sound's spectrogram: time across the stretch shown, frequency up a log axis from 20 Hz to
// 22050 Hz, level in colour, with the loop's end, the cursor and the playing position marked.
// The spectrogram itself is made off the window's thread; until it arrives, the last one stays.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "analysis/spectrogram.h"

namespace murmitron {

class SoundViews;

class SpectrogramView : public QWidget {
  Q_OBJECT

 public:
  SpectrogramView(SoundViews& views, QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // The picture of the stretch at the view's size, made again when either changed.
  const QImage& Picture();

  SoundViews& views_;
  QImage picture_;
  const analysis::Spectrogram* pictured_ = nullptr;
  int32_t picturedBegin_ = -1;
  int32_t picturedEnd_ = -1;
  QString pointerText_;
};

// The picture itself, for the view and its tests: width x height, time over the stretch
// [begin, end), colour from the loudest level down 90 dB.
QImage SpectrogramPicture(const analysis::Spectrogram& image, int32_t begin, int32_t end, int width,
                          int height);

}  // namespace murmitron
