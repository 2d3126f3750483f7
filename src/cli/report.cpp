#include "cli/report.h"

#include "cli/command_line.h"

namespace murmitron::cli {

void Report::Written(const std::string& path) { out_ << path << std::endl; }

void Report::FileProblem(const std::string& path, const FileError& error) {
  err_ << kProgramName << ": " << path << ": " << error.Text << ".\n";
}

void Report::Existing(const std::string& path) {
  err_ << kProgramName << ": " << path << ": the file exists; --force replaces it.\n";
}

void Report::Note(const std::string& text) { err_ << kProgramName << ": " << text << "\n"; }

void Report::WriteFailure(const std::string& path, const FileError& error, bool taken) {
  if (taken) {
    Existing(path);
  } else {
    FileProblem(path, error);
  }
}

void Report::UsageError(const std::string& problem) {
  err_ << kProgramName << ": " << problem << "\n" << UsageText();
}

void Report::Usage() { out_ << UsageText(); }

void Report::OutOfMemory() { err_ << kProgramName << ": Out of memory.\n"; }

}  // namespace murmitron::cli
