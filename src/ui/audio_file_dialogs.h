// The window's file dialogs: opening a sample, a preset or an audio file, saving a preset, and
// exporting the sound with its finishing options.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "core/murmitron_core.h"
#include "ui/file_commands.h"

class QWidget;

namespace murmitron {

// The dialog of kind over parent, starting at fileName; true with the chosen name in fileName.
bool AskForFile(QWidget* parent, FileDialogKind kind, std::string& fileName);
// The export dialog, starting at fileName with the format of row filter in kSaveFormats; true
// with the chosen name and row. The finishing chosen goes to core with title, the name the
// files' tags give the sound (empty: none).
bool AskForExport(QWidget* parent, MurmitronCore& core, const QString& title, std::string& fileName,
                  int32_t& filter);

}  // namespace murmitron
