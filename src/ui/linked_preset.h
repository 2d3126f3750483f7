// The window as the editor of a sound that lives elsewhere (an instrument plugin in a host): it
// opens the linked preset file and writes the settings back to it shortly after every change, so
// that whoever follows the file hears each change as it is made.
#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "params/preset_record.h"

namespace murmitron {

class MainWindow;

class LinkedPreset : public QObject {
  Q_OBJECT

 public:
  // Quiet time after the last change before the file is written: a dragged bar writes once it
  // rests, not at every step, yet the follower still hears it well within a tenth of a second.
  static constexpr int kSettleMilliseconds = 50;

  LinkedPreset(MainWindow& window, std::string path);

  // Opens the file in the window, its samples looked for beside it. The problem, or empty.
  std::string Open();

 private:
  void WriteWhenChanged();
  // A sample named without its folder was read from the folder the window was in (beside a
  // preset opened there); the follower looks for it beside the linked file, so it is copied
  // there whenever what the slot holds changes. False, the user told, when a copy fails.
  bool CopySamplesBeside(const PresetRecord& record);
  std::vector<uint8_t> SampleBytes(const PresetRecord& record, int32_t slot) const;

  MainWindow& window_;
  std::string path_;
  QTimer settle_;
  PresetRecord written_;
  // What lies beside the linked file for each slot named without a folder.
  std::array<std::vector<uint8_t>, kSampleSlotCount> besides_;
};

}  // namespace murmitron
