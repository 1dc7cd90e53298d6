// The key strings of the terminal description in use (the one setupterm made current).
#pragma once

#include <vector>

#include "terminal/key_table.h"

namespace vardex {

// terminfo's standard key capabilities, then those the description adds whose names start with
// k (xterm's kUP5, kHOM5, ...), as the terminal library binds them; capabilities without a
// string are left out.
std::vector<DescriptionKey> CurrentDescriptionKeys();

}  // namespace vardex
