// The text view: 22 lines from a first line, cut to an 80-column window, tabs expanded, the
// last match in the bright attribute.
#pragma once

#include <cstdint>
#include <span>

#include "screen/screen.h"
#include "state/viewer_state.h"

namespace vardex {

// Whether the views expand tabs: not after TABS OFF, nor once a line was too wide to.
inline bool ExpandsTabs(const ViewerState& state) {
  return !state.tabsOff && !state.lines.TabsBlocked();
}

// Draws the portion's lines from firstLine and display column firstColumn into the data area,
// and clears matchShown.
void DrawTextView(Screen& screen, ViewerState& state, std::span<const uint8_t> portion,
                  uint16_t firstLine, uint16_t firstColumn);

}  // namespace vardex
