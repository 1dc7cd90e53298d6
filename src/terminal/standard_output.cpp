// Standard output written and flushed, its failures said.
#include "terminal/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vardex {

bool WriteStandardOutput(std::string_view text, bool quiet) {
  // Cleared so an error left by an earlier call is not reported as this one's.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // Buffered text may fail only here, as on a full disk.
  const bool flushed = std::fflush(stdout) == 0;
  if (written && flushed) return true;
  // A failure that left errno at 0 is reported as EIO.
  const int error = errno != 0 ? errno : EIO;
  if (!quiet) {
    std::fprintf(stderr, "vardex: cannot write to standard output: %s\n", std::strerror(error));
  }
  return false;
}

}  // namespace vardex
