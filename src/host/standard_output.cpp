// Standard output written and flushed, its failures said.
#include "host/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace vardex {

namespace {

// Files and pipes take Unix text; a terminal takes DOS's line ends as they are.
std::string UnixText(std::string_view text) {
  std::string lines;
  lines.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lines += text[i];
  }
  return lines;
}

}  // namespace

bool WriteStandardOutput(std::string_view text, bool quiet) {
  std::string unixText;
  if (!::isatty(STDOUT_FILENO)) {
    unixText = UnixText(text);
    text = unixText;
  }
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  const bool flushed = std::fflush(stdout) == 0;
  if (written && flushed) return true;
  const int error = errno != 0 ? errno : EIO;
  if (!quiet) {
    std::fprintf(stderr, "vardex: cannot write to standard output: %s\n", std::strerror(error));
  }
  return false;
}

}  // namespace vardex
