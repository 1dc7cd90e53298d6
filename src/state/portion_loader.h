// The loader's decisions: how many bytes a portion holds, and whether a further portion follows
// the one just read.
#pragma once

#include <cstdint>

namespace vardex {

// (bufferParas - 1) x 16 bytes, computed in 16 bits: the block keeps 16 bytes beyond a portion.
constexpr uint16_t PortionCapacity(uint16_t bufferParas) {
  return static_cast<uint16_t>((bufferParas - 1) * 16);
}

// The last portion the 16-bit portion number counts: it is taken to end the file, so NEXT then
// comes round to portion 1 and nothing past it is ever read or numbered.
inline constexpr uint16_t kLastPortion = 0xFFFF;

// A read that fills the buffer is followed by more of the file unless the whole file is exactly
// that long. fileSize is the directory's 32-bit size; a machine reports a file of 4 GiB or more
// as FFFFFFFFh, which never equals a count, so such a file is never taken to fit.
bool MoreDataFollows(uint16_t count, uint16_t capacity, uint32_t fileSize);

}  // namespace vardex
