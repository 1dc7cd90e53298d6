// Small helpers for reading command text: the digit test, decimal values and the hexadecimal
// digit pair of a hex find string.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vardex {

// True when length is at least 1 and every character is one of 0 to 9.
bool AllDigits(const uint8_t* text, uint16_t length);

// The value of an all-digit text, exact up to 65,536; any larger number gives 65,536, which
// already passes every limit a count is compared with.
uint32_t DecimalValue(const uint8_t* text, uint16_t length);

// Two hexadecimal digits (either case) as one byte, the first digit the high half; nullopt when
// either character is not a hexadecimal digit.
std::optional<uint8_t> HexPairToByte(uint8_t first, uint8_t second);

// The line a line-number command names: its all-digit value, or lineCount for a number too
// large for 16 bits.
uint16_t ParseCount(std::span<const uint8_t> digits, uint16_t lineCount);

}  // namespace vardex
