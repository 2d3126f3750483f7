// Every call murmitron-render makes into the program's core, in one place: the core's interface
// can change under the renderer with only this file to follow.
#pragma once

#include <memory>
#include <string>

#include "files/file_errors.h"
#include "files/sound_export.h"
#include "params/parameters.h"

namespace murmitron {
class MurmitronCore;
}

namespace murmitron::cli {

// The program without a window, as just started in the current directory: the default samples
// are read from there and the start-up preset is captured.
class HeadlessCore {
 public:
  HeadlessCore();
  ~HeadlessCore();
  HeadlessCore(const HeadlessCore&) = delete;
  HeadlessCore& operator=(const HeadlessCore&) = delete;

  // Checks one of the "Saving format" buttons.
  void CheckSaveFormat(ParamId button);
  // "Open preset..." once the name is chosen: reads the preset and renders it.
  FileResult OpenPreset(const std::string& path);
  // "Save": the sound under the first free "Snd" name in the current directory.
  SoundExport SaveSoundUnderFreeName();
  // The sound in the checked format at `path` itself, as WriteSoundFile writes it.
  FileResult SaveSoundAs(const std::string& path, bool replace, bool& taken);
  // "Save preset..." once the name is chosen; the file replaces one of its name.
  FileResult SavePreset(const std::string& path);

 private:
  std::unique_ptr<MurmitronCore> core_;
};

}  // namespace murmitron::cli
