// The hex view: 16 bytes a row with the file offset, four groups of digits and the bytes as
// characters, optionally through a printer-safe table.
#pragma once

#include <cstdint>
#include <span>

#include "screen/screen.h"
#include "state/viewer_state.h"

namespace vardex {

// Draws the portion's rows from hexTop into the data area.
void DrawHexView(Screen& screen, const ViewerState& state, std::span<const uint8_t> portion);

}  // namespace vardex
