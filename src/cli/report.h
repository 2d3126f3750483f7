// What murmitron-render tells its user: each written path on the output stream, each problem on
// the error stream with the program's name and the file it concerns.
#pragma once

#include <ostream>
#include <string>

#include "files/file_errors.h"

namespace murmitron::cli {

class Report {
 public:
  Report(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  // On its own line, at once, so a caller reading the output sees each file as it lands.
  void Written(const std::string& path);
  // The program's error text with its full stop.
  void FileProblem(const std::string& path, const FileError& error);
  void Existing(const std::string& path);
  // A remark on what was done, on the error stream so that the output stays a list of paths.
  void Note(const std::string& text);
  // `taken`: the file was refused because it exists.
  void WriteFailure(const std::string& path, const FileError& error, bool taken);
  void UsageError(const std::string& problem);
  void Usage();
  void OutOfMemory();

 private:
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace murmitron::cli
