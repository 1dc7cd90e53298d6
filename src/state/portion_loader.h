// The loader: finding and opening the file, reading it one portion at a time from the portion
// that holds the start offset, and the decisions of how much a portion holds and whether a
// further one follows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "pc/pc.h"
#include "state/viewer_state.h"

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

// A start-up text ("??" in it stands for the code) that a failed step leaves to be printed.
struct StartupText {
  const char* text;
  uint8_t code = 0;
};
// Success, or the start-up text of the failure.
using LoadResult = std::optional<StartupText>;

class PortionLoader {
 public:
  // startOffset: the file offset of the byte the viewer opens on (0: the start of the file).
  PortionLoader(Pc& pc, uint32_t startOffset) : pc_(pc), startOffset_(startOffset) {}

  uint32_t StartOffset() const { return startOffset_; }

  // Finds the file named in the state, notes its size and opens it.
  LoadResult FindAndOpen(ViewerState& state);
  // Moves the file pointer to the portion that holds the start offset, for the first read.
  LoadResult MoveToStartPortion(ViewerState& state);
  // Reads the next portion into the buffer; a failure leaves the portion held as it was.
  LoadResult ReadPortion(ViewerState& state, std::span<uint8_t> buffer);
  // NEXT: the following portion, or portion 1 again after the last. False with no text when
  // the whole file is held already.
  bool LoadNext(ViewerState& state, std::span<uint8_t> buffer, LoadResult& failure);

 private:
  Pc& pc_;
  const uint32_t startOffset_;
  std::array<uint8_t, kDiskTransferAreaBytes> transferArea_{};  // where find-first puts the entry
  uint16_t handle_ = 0;
  bool open_ = false;          // handle_ is open, whether or not a further portion is expected
  bool freshOpening_ = false;  // opened since the last read that delivered bytes
};

}  // namespace vardex
