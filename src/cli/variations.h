// The command line's variations and notes: --set, --press and --actions read into one list of
// control actions in command-line order, --notes into a list of keys, and the checks that need
// the whole request. Everything is checked here, before anything runs or is written.
#pragma once

#include <string>

#include "cli/command_line.h"

namespace murmitron::cli {

// Whether `option` ("--set", "--press", "--actions") is one of the action options.
bool IsActionOption(const std::string& option);
// Adds what the option says to the request's actions; an actions file is read here. The result
// is the usage error, empty when the option is fine.
std::string AddActions(const std::string& option, const std::string& value, RenderRequest& request);
// Reads "K1,K2,..." into the request's keys; the result is the usage error.
std::string ReadKeys(const std::string& value, RenderRequest& request);

// The saving-format button checked once the actions have run: the last one they click, or the
// one --format checks at start-up.
ParamId FinalSaveFormatButton(const RenderRequest& request);
// The checks of the keys against the format the sounds are saved in; the result is the usage
// error. An SFZ instrument's samples are WAV files, so no action may check another format.
std::string CheckKeys(const RenderRequest& request);

}  // namespace murmitron::cli
