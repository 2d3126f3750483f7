/*
 * Prints a run's paths and problems, and each printing method first takes its preset's turn, so on
 * several workers a preset's lines wait until every earlier preset has finished; Note alone prints
 * without taking the turn.
 */
#include "cli/report.h"

#include "cli/command_line.h"

namespace murmitron::cli {

void Report::TakeTurn() {
  // Without turns, or once held, it returns at once; the turn is kept for the rest of the report's
  // life, and Await throws RunStopped when the run was stopped.
  if (turns_ == nullptr || holdsTurn_) return;
  turns_->Await(preset_);
  holdsTurn_ = true;
}

void Report::Written(const std::string& path) {
  TakeTurn();
  out_ << pathPrefix_ << path << std::endl;
}

void Report::Lines(const std::string& text) {
  TakeTurn();
  out_ << text << std::flush;
}

void Report::FileProblem(const std::string& path, const FileError& error) {
  TakeTurn();
  err_ << kProgramName << ": " << path << ": " << error.Text << ".\n";
}

void Report::Problem(const std::string& text) {
  TakeTurn();
  err_ << kProgramName << ": " << text << ".\n";
}

void Report::Existing(const std::string& path) {
  TakeTurn();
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
  TakeTurn();
  err_ << kProgramName << ": " << problem << "\n" << UsageText();
}

void Report::Usage() {
  TakeTurn();
  out_ << UsageText();
}

void Report::OutOfMemory() {
  TakeTurn();
  err_ << kProgramName << ": Out of memory.\n";
}

}  // namespace murmitron::cli
