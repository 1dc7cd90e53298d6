// The key strings of the terminal description in use: the library's current one, or the
// built-in one.
#pragma once

#include <vector>

#include "terminal/keys/key_table.h"

namespace vardex {

// terminfo's standard key capabilities, then the extended key names that descriptions use
// (xterm's kUP5, kHOM5, ...), each asked for by name, in the order of a description's own
// table of them; capabilities without a string are left out.
std::vector<DescriptionKey> CurrentDescriptionKeys();

}  // namespace vardex
