// The window a run opens with when it starts at a byte of the file: on that byte, in either
// form, as if the user had moved there in the portion that holds it.
#include <algorithm>

#include "state/viewer.h"
#include "state/window.h"

namespace vardex {

namespace {

constexpr uint8_t kLineFeed = 0x0A;

}  // namespace

void Viewer::OpenOnStartByte() {
  SetPortionLen16(state);
  // Less than the portion unless the file shrank below the byte after it was measured.
  const uint16_t within = std::min<uint32_t>(startOffset_ % state.capacity, state.portionLen);
  const uint8_t* portion = Buffer().data();
  const uint32_t line = 1 + static_cast<uint32_t>(std::count(portion, portion + within, kLineFeed));
  // Both forms, each only as far down as its own last window, as its moves would take it.
  state.topLine = static_cast<uint16_t>(std::min<uint32_t>(line, LastTextTop(state)));
  state.hexTop = std::min<uint16_t>(within & ~uint16_t{0x0F}, LastHexTop(state));
}

}  // namespace vardex
