// The copy's progress line: "vardex: reading standard input: N bytes".
#include "cli/progress_line.h"

#include <algorithm>
#include <string>

#include "host/whole_write.h"

namespace vardex {

void ProgressLine::Show(uint64_t bytesCopied) {
  const std::string line =
      "\rvardex: reading " + input_ + ": " + std::to_string(bytesCopied) + " bytes";
  Write(line.data(), line.size());
  width_ = std::max(width_, line.size() - 1);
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
