// The export formats' files as the user asked them finished (finishing.h): the one road from the
// rendered sound to a finished file's bytes, for the window's export and the renderer alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/note_table.h"
#include "engine/sample_buffer.h"
#include "files/file_errors.h"
#include "files/finishing.h"
#include "files/sound_export.h"

namespace murmitron {

// The content of a file of `format` for `sound`. A finishing that is off gives the bytes
// EncodeSoundFile gives; any other applies to the export formats only (the four saving formats
// refuse it) and tags the file with `title`, when not empty, and the program's name.
FileResult EncodeExportFile(SaveFormat format, const SampleBuffer& sound, const RootNote& root,
                            const ExportFinishing& finishing, const std::string& title,
                            std::vector<uint8_t>& content);

// The same written to `path`, as WriteSoundFile writes.
FileResult WriteExportFile(const std::string& path, SaveFormat format, const SampleBuffer& sound,
                           bool replace, bool& taken, const RootNote& root,
                           const ExportFinishing& finishing, const std::string& title);

}  // namespace murmitron
