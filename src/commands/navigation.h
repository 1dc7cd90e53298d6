// Moving the window over the portion, as rules over the state alone: each move changes the
// positions (and searchPos) or refuses, and returns the ending it finishes with.
#pragma once

#include <cstdint>

#include "state/ending.h"
#include "state/viewer_state.h"

namespace vardex {

// Text mode: whole lines and display columns.
Outcome TextTop(ViewerState& state);
Outcome TextBottom(ViewerState& state);
Outcome TextUp(ViewerState& state, uint32_t lines);
Outcome TextDown(ViewerState& state, uint32_t lines);
Outcome TextLeft(ViewerState& state, uint32_t columns);
Outcome TextRight(ViewerState& state, uint32_t columns);

// Hex mode: rows of 16 bytes.
Outcome HexStart(ViewerState& state);
Outcome HexEnd(ViewerState& state);
Outcome HexUp(ViewerState& state, uint32_t bytes);
Outcome HexDown(ViewerState& state, uint32_t bytes);

// Both forms back to their start (Home); never refuses.
Outcome GoHome(ViewerState& state);

// The key table's moves, which choose by mode: F1, F2 and End, F3, F4, the page and line keys.
Outcome KeyTop(ViewerState& state);
Outcome KeyBottom(ViewerState& state);
Outcome KeyLeft(ViewerState& state);
Outcome KeyRight(ViewerState& state);
Outcome KeyPageUp(ViewerState& state);
Outcome KeyPageDown(ViewerState& state);
Outcome KeyUp(ViewerState& state);
Outcome KeyDown(ViewerState& state);

// A find's match brought into view for the next drawing: where searchPos lies outside the
// window, the window moves so that the match stands on its 11th text row or 12th hex row, or as
// near as the portion's ends allow; in text mode the same for the match's display column.
void BringLineIntoView(ViewerState& state, uint32_t matchColumn);
void BringOffsetIntoView(ViewerState& state);

}  // namespace vardex
