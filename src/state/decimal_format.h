// Every number on screen goes through one formatter: a 9-character right-aligned field, or the
// whole number in twelve where a field has room for it.
#pragma once

#include <cstdint>
#include <span>

namespace vardex {

// Writes value in decimal, right-aligned with leading blanks, into dest[0..11]; every 32-bit
// value fits whole.
void FormatDecimal12(uint32_t value, char* dest);

// Writes the last nine characters of FormatDecimal12(value) into dest[0..8]: a value of
// 1,000,000,000 or more keeps its last nine digits.
void FormatDecimal9(uint32_t value, char* dest);

// Writes the last field.size() characters of FormatDecimal9(value) into field, as every number
// slot on screen and in the start-up texts takes them; a field wider than nine is blank-filled
// on its left.
void FormatDecimalTail(uint32_t value, std::span<uint8_t> field);

}  // namespace vardex
