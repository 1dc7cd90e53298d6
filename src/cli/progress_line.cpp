// The copy's progress line: "vardex: reading standard input: N bytes".
#include "cli/progress_line.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "host/whole_write.h"

namespace vardex {

void ProgressLine::Show(uint64_t bytesCopied) {
  char line[80];
  const int length = std::snprintf(
      line, sizeof line, "\rvardex: reading standard input: %" PRIu64 " bytes", bytesCopied);
  const size_t width = static_cast<size_t>(length) - 1;
  Write(line, static_cast<size_t>(length));
  width_ = std::max(width_, width);
}

void ProgressLine::Clear() {
  std::string blank(width_ + 2, ' ');
  blank.front() = '\r';
  blank.back() = '\r';
  Write(blank.data(), blank.size());
  width_ = 0;
}

// Progress is a courtesy: a line that cannot be written is left out.
void ProgressLine::Write(const char* text, size_t length) const {
  WriteWhole(descriptor_, {text, length});
}

}  // namespace vardex
