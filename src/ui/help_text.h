// The manual's plain text turned into paragraphs: lines are joined with single blanks, and a
// paragraph ends at an empty line or before a line indented with a blank. Each paragraph
// starts with the joining blank, so an indented one shows its indent after it.
#pragma once

#include <string>
#include <vector>

#include "files/file_errors.h"

namespace murmitron {

inline constexpr char kHelpFileName[] = "ReadThis.TXT";

struct HelpText {
  std::vector<std::string> Paragraphs;
  // The reading error; the paragraphs completed before it are kept.
  FileResult Error;
};

// Reads a manual file whole. Lines end at LF, CR LF or a lone CR.
HelpText ReadHelpText(const std::string& fileName);

}  // namespace murmitron
