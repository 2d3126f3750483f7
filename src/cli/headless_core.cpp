/*
 * Forwards each renderer call to one core that is created and started on construction. SaveSoundAs
 * alone skips a core save method: it hands the core's checked format and current sound to
 * WriteSoundFile.
 */
#include "cli/headless_core.h"

#include "core/murmitron_core.h"

namespace murmitron::cli {

HeadlessCore::HeadlessCore() : core_(std::make_unique<MurmitronCore>()) { core_->Start(); }

HeadlessCore::~HeadlessCore() = default;

// Checking a saving-format button means setting its parameter to 1.
void HeadlessCore::CheckSaveFormat(ParamId button) { core_->Store().Set(button, 1); }

FileResult HeadlessCore::OpenPreset(const std::string& path) { return core_->OpenPreset(path); }

SoundExport HeadlessCore::SaveSoundUnderFreeName() { return core_->WriteSound(); }

FileResult HeadlessCore::SaveSoundAs(const std::string& path, bool replace, bool& taken) {
  return WriteSoundFile(path, core_->CheckedSaveFormat(), core_->Sound(), replace, taken);
}

FileResult HeadlessCore::SavePreset(const std::string& path) { return core_->SavePreset(path); }

}  // namespace murmitron::cli
