// The Mixer page's pictures of the two loaded samples: each slot's waveform, small, under its
// controls, with its file name and length in the tool tip, drawn again after every render.
#pragma once

#include <QWidget>
#include <cstdint>

#include "core/murmitron_core.h"

namespace murmitron {

class SoundViews;

class SamplePicture : public QWidget {
  Q_OBJECT

 public:
  SamplePicture(const MurmitronCore& core, int32_t slot, QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // Takes the slot's name and length into the tool tip and paints again.
  void Refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const MurmitronCore& core_;
  int32_t slot_;
};

// Puts a picture of each slot under the controls of the window's group that holds the slots'
// check boxes, both refreshed whenever the views draw the sound again.
void InstallSamplePictures(const MurmitronCore& core, SoundViews& views, QWidget* window);

}  // namespace murmitron
