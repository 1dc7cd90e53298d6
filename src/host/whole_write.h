// Writing all of a string to the terminal, as far as it takes it, in a loop that nothing in it
// allocates, so that a signal handler may use it as well as the display.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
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

// As WriteWhole, but never waiting on fd for more than milliseconds in all: what it has not
// taken by then is left unwritten (false). For the endings, which must not wait on a terminal
// that reads nothing. Only calls a signal handler may make; fd's flags are as they were after.
inline bool WriteWholeWithin(int fd, std::string_view bytes, int milliseconds) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags == -1) return false;
  const bool blocking = (flags & O_NONBLOCK) == 0;
  if (blocking && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == -1) return false;
  const auto now = [] {
    timespec clock{};
    ::clock_gettime(CLOCK_MONOTONIC, &clock);
    return int64_t{clock.tv_sec} * 1000 + clock.tv_nsec / 1000000;
  };
  const int64_t until = now() + milliseconds;
  const bool whole = WriteWhole(bytes, [&](const char* data, size_t size) -> ssize_t {
    for (;;) {
      const ssize_t written = ::write(fd, data, size);
      if (written >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return written;
      const int64_t left = until - now();
      if (left <= 0) return -1;  // errno is EAGAIN: not taken in time
      pollfd room{fd, POLLOUT, 0};
      ::poll(&room, 1, static_cast<int>(left));
    }
  });
  if (blocking) ::fcntl(fd, F_SETFL, flags);
  return whole;
}

}  // namespace vardex
