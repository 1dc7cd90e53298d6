// The command line as Linux tools read it: -h/--help, -V/--version, -o/--offset OFFSET,
// -F/--quit-if-one-screen, --mouse, "--" to end the options, then the file ("-", or none, for
// standard input). Parsing only: no output, no files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/start_offset.h"
#include "host/failure.h"

namespace vardex {

struct Options {
  enum class Action { View, Help, Version };
  Action action = Action::View;
  std::optional<StartOffset> offset;  // the last -o given
  bool quitIfOneScreen = false;       // -F: input that fits one screen is printed instead
  std::optional<std::string> file;    // the first operand
  bool mouse = false;                 // --mouse: the wheel scrolls, a click on a label is its key
  std::vector<std::string> ignored;   // operands after it
};

// Help and version win as soon as they are met, as does the first error: a command line that
// cannot be run, whose reason follows "vardex: ".
Result<Options> ParseOptions(const std::vector<std::string>& arguments);

}  // namespace vardex
