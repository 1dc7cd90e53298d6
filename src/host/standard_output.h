// DOS standard output on POSIX: a write that is flushed at once and whose failure is said, in
// Unix text where it is not a terminal.
#pragma once

#include <string_view>

namespace vardex {

// Writes text to standard output and flushes it; where standard output is not a terminal, each
// CR LF of DOS is written as LF. False when it could not be written; then, unless quiet,
// "vardex: cannot write to standard output: ..." is said on standard error.
bool WriteStandardOutput(std::string_view text, bool quiet = false);

}  // namespace vardex
