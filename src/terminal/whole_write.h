// Writing all of a string to the terminal, as far as it takes it, in a loop that nothing in it
// allocates, so that a signal handler may use it as well as the display.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace vardex {

// Writes bytes with write(data, size), which returns as write(2) does: on after an interruption
// or a part written, until all is written (true) or a write fails or takes nothing (false): a
// terminal that takes nothing of what it is given has gone, and is never asked again.
template <typename Write>
bool WriteWhole(std::string_view bytes, Write write) {
  while (!bytes.empty()) {
    const ssize_t written = write(bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
    } else if (written == 0 || errno != EINTR) {
      return false;
    }
  }
  return true;
}

inline bool WriteWhole(int fd, std::string_view bytes) {
  return WriteWhole(bytes, [fd](const char* data, size_t size) { return ::write(fd, data, size); });
}

}  // namespace vardex
