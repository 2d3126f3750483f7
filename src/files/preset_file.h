// Reading and writing preset files: one PresetRecord each, and nothing else.
#pragma once

#include <cstdint>
#include <string>

#include "files/file_errors.h"
#include "params/preset_record.h"

namespace murmitron {

inline constexpr char kPresetExtension[] = ".mrp";

// The dialog's name with ".mrp" appended, unless its last four characters already are that
// extension in any mix of case (only a to z count as letters). A shorter name always gets it.
std::string PresetFileName(const std::string& name);

// Writes the record's bytes under `name`, replacing a file of that name (the save dialog has
// asked). The bytes go into a temporary file in the same folder first, which replaces the old
// file only once it is complete on disk, so a failure leaves the old file as it was. A file that
// is write-protected for the user is not replaced; a symbolic link is written through.
FileResult SavePresetFile(const std::string& name, const PresetRecord& record);

// Reads the first min(kPresetRecordSize, file size) bytes of the file over the start of the
// record and leaves the rest of it as it was; `fileSize`, when given, receives the file's size.
// A file that cannot be opened or read (missing, a folder, no access) returns its error, and
// the record is left wholly unchanged.
FileResult LoadPresetFile(const std::string& name, PresetRecord& record,
                          int64_t* fileSize = nullptr);

// What to tell the user of a preset file of this size, read over the start-up values: empty for
// a file of the record's size.
std::string PresetSizeNote(const std::string& name, int64_t fileSize);

}  // namespace murmitron
