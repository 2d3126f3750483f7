// What murmitron-render tells its user: each written path on the output stream, each problem on
// the error stream with the program's name and the file it concerns.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "cli/preset_turns.h"
#include "files/file_errors.h"

namespace murmitron::cli {

class Report {
 public:
  Report(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  // The report of one preset of a run on several workers: it prints nothing before the turn of
  // its preset has come.
  Report(std::ostream& out, std::ostream& err, PresetTurns& turns, size_t preset)
      : out_(out), err_(err), turns_(&turns), preset_(preset) {}

  // Returns once the preset may write its files and lines; whatever writes a file calls it
  // first, so the "Snd" names are chosen in the order of the presets.
  void TakeTurn();

  // On its own line, at once, so a caller reading the output sees each file as it lands.
  void Written(const std::string& path);
  // From now on a written path is a comment line ("# PATH"), so that the output stays a script
  // of actions.
  void PathsAsComments() { pathPrefix_ = "# "; }
  // Text of whole lines on the output, as it is.
  void Lines(const std::string& text);
  // The program's error text with its full stop.
  void FileProblem(const std::string& path, const FileError& error);
  // A problem that names its file itself, with its full stop.
  void Problem(const std::string& text);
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
  PresetTurns* turns_ = nullptr;  // null: a run on one worker, where every turn comes at once
  size_t preset_ = 0;
  bool holdsTurn_ = false;
  std::string pathPrefix_;
};

}  // namespace murmitron::cli
