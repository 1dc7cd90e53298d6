// The helpers that read command text: digits, decimal values, hexadecimal pairs and counts.
#include "commands/parsing.h"

#include <algorithm>

namespace vardex {

bool AllDigits(const uint8_t* text, uint16_t length) {
  return length >= 1 &&
         std::all_of(text, text + length, [](uint8_t c) { return c >= '0' && c <= '9'; });
}

uint32_t DecimalValue(const uint8_t* text, uint16_t length) {
  constexpr uint32_t kBeyond16Bits = 0x10000;
  uint32_t value = 0;
  for (uint16_t i = 0; i < length; ++i) {
    value = value * 10 + (text[i] - '0');
    // Stop before the value can overflow.
    if (value >= kBeyond16Bits) return kBeyond16Bits;
  }
  return value;
}

std::optional<uint8_t> HexPairToByte(uint8_t first, uint8_t second) {
  auto digit = [](uint8_t c) -> std::optional<uint8_t> {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    return std::nullopt;
  };
  const auto high = digit(first);
  const auto low = digit(second);
  if (!high || !low) return std::nullopt;
  return static_cast<uint8_t>(*high * 16 + *low);
}

uint16_t ParseCount(std::span<const uint8_t> digits, uint16_t lineCount) {
  // A number too large for 16 bits means the last line.
  const uint32_t value = DecimalValue(digits.data(), static_cast<uint16_t>(digits.size()));
  return value > 0xFFFF ? lineCount : static_cast<uint16_t>(value);
}

}  // namespace vardex
