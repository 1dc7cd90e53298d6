// Every number on screen goes through one formatter: a 9-character right-aligned field.
#pragma once

#include <cstdint>

namespace vardex {

// Writes value in decimal, right-aligned with leading blanks, into dest[0..8]; a value of
// 1,000,000,000 or more keeps its last nine digits.
void FormatDecimal9(uint32_t value, char* dest);

}  // namespace vardex
