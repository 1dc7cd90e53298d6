// Reading all of what was asked for, as far as a file has it: the one loop that goes on after an
// interruption or a part read, which the DOS files, the terminal's description and -F share.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace vardex {

struct WholeRead {
  size_t got = 0;  // the bytes read, up to the end or a failure
  int error = 0;   // the system's error of a read that failed; 0 when none did
};

// Reads size bytes into data with read(to, count, done), which returns as read(2) does and is
// told how many bytes came before, until all have come, the file ends or a read fails.
template <typename Byte, typename Read>
WholeRead ReadWhole(Byte* data, size_t size, Read read) {
  WholeRead result;
  while (result.got < size) {
    const ssize_t n = read(data + result.got, size - result.got, result.got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = errno;
      break;
    }
    if (n == 0) break;
    result.got += static_cast<size_t>(n);
  }
  return result;
}

}  // namespace vardex
