// The window of the data area over the portion, as navigation and search both move it: its
// size in lines, columns and bytes, and where the last window starts.
#pragma once

#include <cstdint>
#include <span>

#include "state/viewer_state.h"

namespace vardex {

// The portion's length rounded up to whole rows of 16 bytes, where the last hex window ends.
inline uint16_t PortionLen16(const ViewerState& state) {
  const uint16_t length = state.portionLen;
  return (length & 0x0F) == 0 ? length : static_cast<uint16_t>((length / 16 + 1) * 16);
}

// The top line of the last text window; 1 while every line fits in one window.
inline uint16_t LastTextTop(const ViewerState& state) {
  return state.lineCount > kViewRows ? state.lineCount - (kViewRows - 1) : 1;
}

// The first offset of the last hex window; 0 while the portion fits in one window.
inline uint16_t LastHexTop(const ViewerState& state) {
  return state.portionLen > ViewerState::kHexWindowBytes
             ? PortionLen16(state) - ViewerState::kHexWindowBytes
             : 0;
}

// A left column for wide lines: the window stops where its last column is the last column of
// the widest line.
inline uint32_t StopAtWidestLine(uint32_t leftCol, uint16_t width) {
  constexpr uint32_t kToLastColumn = kScreenColumns - 1;
  if (width > kToLastColumn && leftCol + kToLastColumn > width) return width - kToLastColumn;
  return leftCol;
}

// Puts the window of both forms on the byte at a file offset, in the portion just read that
// holds it, as if the user had moved there.
void OpenOnByte(ViewerState& state, std::span<const uint8_t> portion, uint32_t offset);

}  // namespace vardex
