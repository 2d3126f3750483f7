#include "ui/help_text.h"

#include <string_view>

namespace murmitron {
namespace {

constexpr size_t kReadChunk = 1 << 16;

// Builds paragraphs from lines as they arrive.
class ParagraphBuilder {
 public:
  void AddLine(std::string_view line) {
    if (line.empty() || line.front() == ' ') {
      paragraphs_.push_back(paragraph_);
      paragraph_.clear();
    }
    paragraph_ += ' ';
    paragraph_ += line;
  }
  // The paragraph in progress ends with the file.
  std::vector<std::string> Finish() {
    paragraphs_.push_back(paragraph_);
    return std::move(paragraphs_);
  }
  std::vector<std::string> Completed() { return std::move(paragraphs_); }

 private:
  std::vector<std::string> paragraphs_;
  std::string paragraph_;
};

// Feeds every line of text to the builder. Without endOfFile, a last line with no line break
// may be incomplete and is left out.
void SplitLines(std::string_view text, bool endOfFile, ParagraphBuilder& builder) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      if (endOfFile) builder.AddLine(text.substr(start));
      return;
    }
    builder.AddLine(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}

}  // namespace

HelpText ReadHelpText(const std::string& fileName) {
  HelpText result;
  FileDescriptor file;
  result.Error = OpenRegularFile(fileName, file);
  if (result.Error) return result;

  std::string text;
  for (;;) {
    const size_t old = text.size();
    text.resize(old + kReadChunk);
    size_t got = 0;
    result.Error = ReadUpTo(file.Get(), text.data() + old, kReadChunk, got);
    text.resize(old + got);
    if (result.Error || got < kReadChunk) break;
  }
  if (!result.Error) result.Error = file.Close();

  ParagraphBuilder builder;
  SplitLines(text, !result.Error, builder);
  result.Paragraphs = result.Error ? builder.Completed() : builder.Finish();
  return result;
}

}  // namespace murmitron
