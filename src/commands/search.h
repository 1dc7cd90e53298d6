// The finds: a text or byte string looked for in the portion held, from the window or from the
// last match, and the window moved so that the match is on screen for the next drawing to
// highlight. Each finishes Redraw on a match and with the not-found message otherwise.
#pragma once

#include <cstdint>
#include <span>

#include "state/ending.h"
#include "state/viewer_state.h"

namespace vardex {

// A new text find string (upper-cased under CASE U), looked for from the window's top.
Outcome StartTextFind(ViewerState& state, std::span<const uint8_t> portion,
                      std::span<const uint8_t> text);
// A new find string given as hex digit pairs; a bad pair leaves the string in force whole.
Outcome StartHexFind(ViewerState& state, std::span<const uint8_t> portion,
                     std::span<const uint8_t> digits);
// F9: the find string again, from just after the last match.
Outcome RepeatLastFind(ViewerState& state, std::span<const uint8_t> portion);

// Looks from a start position (a line and its first character in text mode, an offset in hex
// mode); on success the match is recorded and brought into view.
Outcome FindNext(ViewerState& state, std::span<const uint8_t> portion, uint16_t start,
                 uint16_t startColumn);

}  // namespace vardex
