// The window a run opens with when it starts at a byte of the file: on that byte, in either
// form, as if the user had moved there in the portion that holds it.
#include <algorithm>

#include "state/window.h"

namespace vardex {

void OpenOnByte(ViewerState& state, std::span<const uint8_t> portion, uint32_t offset) {
  // Less than the portion unless the file shrank below the byte after it was measured.
  const uint16_t within = std::min<uint32_t>(offset % state.capacity, state.portionLen);
  const uint32_t line =
      1 + static_cast<uint32_t>(std::count(portion.begin(), portion.begin() + within, kLineFeed));
  // Both forms, each only as far down as its own last window, as its moves would take it.
  state.topLine = static_cast<uint16_t>(std::min<uint32_t>(line, LastTextTop(state)));
  state.hexTop = std::min<uint16_t>(within & ~uint16_t{0x0F}, LastHexTop(state));
}

}  // namespace vardex
